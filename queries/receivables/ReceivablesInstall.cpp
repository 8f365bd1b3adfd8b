// The links between the receivables windows.
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uQueryClientReceivePay.h"
#include "queries/receivables/uQueryComeAndGoClientCollate.h"
#include "queries/receivables/uQueryDeptManageList.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/uSelectAccountType.h"

#include <limits>

// Joins the receivables windows through one shared table of callbacks and gives them common
// helpers for ledgers, keys, field reads and messages. InstallReceivableWindows must run before a
// slot it fills is called, since calling an empty std::function throws. The table is a local
// static, built on first use, so start-up order does not matter.
TReceivableLinks& ReceivableLinks()
{
    static TReceivableLinks links;
    return links;
}

void InstallReceivableWindows()
{
    ReceivableLinks().ShowComeAndGoClientCollate = [](int right, const QString& partner, const QString& company, const QString& filter) {
        ShowComeAndGoClientCollate(right, partner, company, filter);
    };
    ReceivableLinks().ShowDeptManageList = [](const QString& a, const QString& b, const QString& title, const QString& company) {
        ShowDeptManageList(a, b, title, company);
    };
}

void OpenPartnerLedger(int right, const QString& partnerId, const QString& partnerName, const QString& companyId)
{
    // Indexed by the 1-based choice minus one: choice 3 takes ACCOUNT_PREPARE_RECEIVE_ID. The
    // range check below keeps the index inside the array.
    static const char* const roles[] = {"ACCOUNT_SHOULD_RECEIVE_ID", "ACCOUNT_PAYOUT_ARREAR_ID", "ACCOUNT_PREPARE_RECEIVE_ID",
                                        "ACCOUNT_PREPARE_PAYOUT_ID"};
    const int choice = SelectQueryOptionByKind(1, partnerName);
    if (choice < 1 || choice > 4)
        return;
    TLedgerRequest q;
    q.RightNo = right;
    q.Kind = QLatin1Char('B');
    q.AccountID = ycb::SystemAccountID(QLatin1String(roles[choice - 1]));
    q.PartnerID = partnerId;
    q.Selector1.clear();
    q.Selector2.clear();
    q.CompanyID = companyId;
    ShowDetailAccountBook(q);
}

void CloseOnEscape(TfrmBaseQueryForm* window)
{
    // The handler holds a bare pointer, so the window must outlive it. Escape is zeroed and
    // returns early, so it never reaches MainGridKeyDown.
    window->MainGrid->OnKeyDown = [window](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) {
            key = 0;
            window->close();
            return;
        }
        window->MainGridKeyDown(key);
    };
}

TField* TCachedFields::field(const char* name)
{
    // The hash compares pointer addresses, not text, so pass string literals; a reused buffer
    // would return the field of its earlier name. A missing field is cached as null and not
    // searched again.
    auto it = m_fields.find(name);
    if (it == m_fields.end())
        it = m_fields.insert(name, m_dataSet.FindField(QLatin1String(name)));
    return *it;
}

QString TCachedFields::text(const char* name)
{
    const TField* f = field(name);
    return f ? f->AsString() : QString();
}

double TCachedFields::real(const char* name)
{
    const TField* f = field(name);
    return f ? f->AsFloat() : 0.0;
}

double ReceivableValueFloat(const QVariant& v) { return TField::ValueFloat(v); }

int ReceivableValueInt(const QVariant& v)
{
    // A whole number needs no text: toInt of its text is the number where it fits an int.
    if (!TField::ValueIsNull(v) && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)) {
        const qint64 x = v.toLongLong();
        // Out of range gives 0, as toInt does on such text: 3000000000 becomes 0 rather than a
        // wrapped negative.
        return x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max() ? int(x) : 0;
    }
    return TField::ValueText(v).toInt();
}

void MoneyMessage(const char* caption, const QString& text, const char* icon)
{
    QString answer;
    ShowMessageForm(QString::fromUtf8(caption), text, QStringLiteral("myok"), answer, QString::fromUtf8(icon));
}
