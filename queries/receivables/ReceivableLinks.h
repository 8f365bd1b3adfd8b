#pragma once
// The receivables windows open one another through these slots, so that each unit includes only
// the entry it needs; InstallReceivableWindows fills them.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <functional>

class QVariant;

class TClientDataSet;
class TField;
class TfrmBaseQueryForm;

struct TReceivableLinks {
    // The partner reconciliation statement: right, partner (empty: ask), company, filter value.
    std::function<void(int right, const QString& partnerId, const QString& companyId, const QString& filterValue)>
        ShowComeAndGoClientCollate;
    // The monthly comparison chart of an account (kind 'A') over the fiscal year.
    std::function<void(QChar kind, const QString& objectId, const QString& companyId)> ShowGraphCompare;
    // The department operations table of two account roots.
    std::function<void(const QString& rootA, const QString& rootB, const QString& title, const QString& companyId)> ShowDeptManageList;
};

TReceivableLinks& ReceivableLinks();

// 明细账 of a partner row: asks which of its four ledgers (named after `partnerName`) and opens it
// for the company; nothing when cancelled.
void OpenPartnerLedger(int right, const QString& partnerId, const QString& partnerName, const QString& companyId);

// Esc in the grid closes the window; the other keys keep the query window's meaning.
void CloseOnEscape(TfrmBaseQueryForm* window);

// The fields of a dataset looked up by name once per fill rather than once per cell; a field the
// rows lack reads as empty text or 0.
class TCachedFields {
public:
    explicit TCachedFields(TClientDataSet& dataSet) : m_dataSet(dataSet) {}
    QString text(const char* name);
    double real(const char* name);

private:
    TField* field(const char* name);
    TClientDataSet& m_dataSet;
    QHash<const char*, TField*> m_fields;
};

// A value of the rows as TField::AsFloat reads it, and as its text (TField::ValueText) reads with
// QString::toInt: for cells made from the rows without a current record.
double ReceivableValueFloat(const QVariant& value);
int ReceivableValueInt(const QVariant& value);

// A message box of the money reports: `caption`, the text, the one button "myok" and `icon`.
void MoneyMessage(const char* caption, const QString& text, const char* icon = "");
