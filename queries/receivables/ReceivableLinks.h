#pragma once
// The receivables windows open one another through these slots, so that each unit includes only
// the entry it needs; InstallReceivableWindows fills them.
#include <QtCore/QString>
#include <functional>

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
