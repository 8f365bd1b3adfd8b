// Payment of a trading bill from several accounts: the pay grid is edited in the multi-account
// dialog and the header shows either the one account used or the pseudo account of a split.
#include "bills/trade/uBill_SellBuy.h"

#include "bills/trade/uBillMultiPayMode.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"

#include <cmath>

namespace {
const QString kMultiAccount = QStringLiteral("00001Multi");
}

double GetMultiPayAmount(const TfrmBaseBillForm& form, const QString& accountId)
{
    const TStringExGrid* g = form.MultiPayGrid;
    if (!g || !g->LinkGrid())
        return 0;
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->LinkGrid()->Cells(1, r) == accountId)
            return ParseFloat(g->Cells(2, r));
    return 0;
}

void TfrmBillSellBuy::sbMultiPayClick()
{
    TStringExGrid* g = MultiPayGrid;
    if (!MultiPay) {
        g->ClearAllRows();
        g->SetRowCount(2);
        if (g->FixedRows() == 0)
            g->SetFixedRows(1);
        if (!AccountID.isEmpty()) {
            g->SetCells(1, 1, AccountID);
            g->LinkGrid()->SetCells(1, 1, AccountID);
            g->SetCells(2, 1, Money_edit->text());
            g->SetCells(3, 1, Account_edit->text());
        }
    }
    if (!EditBillMultiPay(GetBillSelectFilter(QLatin1Char('A'), BillType, 0), OpenMode == QLatin1Char('E'), true, *g))
        return;
    // The dialog lists every allowed account in a split; only those given an amount are used.
    QList<int> rows;
    for (int r = 1; r < g->RowCount(); ++r)
        if (!g->Cells(1, r).trimmed().isEmpty() && std::abs(ParseFloat(g->Cells(2, r))) > 0.00001)
            rows << r;
    if (rows.size() >= 2) {
        double sum = 0;
        for (int r : rows)
            sum += ParseFloat(g->Cells(2, r));
        MultiPay = true;
        AccountID = kMultiAccount;
        Account_edit->setText(QStringLiteral("现金银行多账户"));
        Money_edit->setText(RoundByKindText(dkAmount, sum));
        Account_edit->setEnabled(false);
        Money_edit->setEnabled(false);
    } else {
        MultiPay = false;
        Account_edit->setEnabled(true);
        Money_edit->setEnabled(true);
        if (rows.size() == 1) {
            AccountID = g->Cells(1, rows[0]).trimmed();
            Money_edit->setText(g->Cells(2, rows[0]));
            Account_edit->setText(g->Cells(3, rows[0]));
        } else {
            AccountID.clear();
            Money_edit->clear();
            Account_edit->clear();
        }
    }
    m_enterText[Account_edit] = Account_edit->text();
    BillChanged = true;
    CashPayRow = FindCashPayRow();
    AdvanceReceiptRow = FindAdvanceReceiptRow();
}
