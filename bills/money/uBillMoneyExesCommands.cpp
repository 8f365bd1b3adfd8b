// The money bill window's online payments (Alipay, WeChat, the union bar-code payment and its
// refund) and its print job.
#include "bills/money/uBillMoneyExes.h"

#include "bills/framework/BillPayNumber.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "core/forms/MessageForm.h"
#include "core/gridutil/PrintDataSets.h"
#include "core/login/Settings.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditWeiXinPay.h"

#include <QtWidgets/QMenu>

using namespace ycb::bills;

double TfrmBillMoneyExes::OnlinePayAmount() const
{
    double sum = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        sum += ParseFloat(Cell(mncol::Amount, r));
    return sum;
}

int TfrmBillMoneyExes::OnlinePayRow(const QString& accountId) const
{
    // The first row of the channel's account, else the first free row: the scan ends there.
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
        const QString& acc = BillRows[size_t(r)].AccountID;
        if (acc == accountId || acc.isEmpty())
            return r;
    }
    return -1;
}

void TfrmBillMoneyExes::SetOnlinePayRow(const QString& accountId, double amount)
{
    const int row = OnlinePayRow(accountId);
    if (row < 1)
        return;
    BillRows[size_t(row)].AccountID = accountId;
    SetCell(mncol::Code, row, ycb::GetCodeNameByID(QStringLiteral("AAAAAMF()"), accountId));
    SetCell(mncol::Name, row, ycb::GetLongNameByID(QStringLiteral("AAAAAMF()"), accountId));
    SetCell(mncol::Amount, row, RoundByKindText(3, amount));
    BillChanged = true;
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillMoneyExes::tbALiBaPayClick()
{
    double amount = OnlinePayAmount();
    if (ShowAliBaPay(edtBillNumber->text(), amount))
        SetOnlinePayRow(MoneyAccount(QStringLiteral("ACCOUNT_ALIBA_ID")), amount);
}

void TfrmBillMoneyExes::tbWeiXinPayClick()
{
    double paid = 0;
    if (ShowWeiXinPay(edtBillNumber->text(), paid, OnlinePayAmount()))
        SetOnlinePayRow(MoneyAccount(QStringLiteral("ACCOUNT_WEIXIN_ID")), paid);
}

void TfrmBillMoneyExes::tbBstPayClick()
{
    const double amount = OnlinePayAmount();
    if (!ycb::PayByBarCode(edtBillNumber->text(), NetPayNumber, amount))
        return;
    SetOnlinePayRow(MoneyAccount(QStringLiteral("ACCOUNT_BSTPAY_ID")), amount);
    comment_edit->setText(QStringLiteral("支付单号：") + NetPayNumber);
}

void TfrmBillMoneyExes::tbBstRefundClick()
{
    if (!(Abolished || BillID <= 0 || BillState == QLatin1Char('B'))) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("只有新开单据和草稿才能退款，过账单据请红冲后再退款！"), QStringLiteral("myok"), answer);
        return;
    }
    // The union payment sits in the detail rows of its account: those rows are what is refunded.
    const QString account = MoneyAccount(QStringLiteral("ACCOUNT_BSTPAY_ID"));
    double refund = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r)
        if (BillRows[size_t(r)].AccountID == account)
            refund += ParseFloat(Cell(mncol::Amount, r));
    if (NetPayNumber.isEmpty() || refund <= 0 || !ycb::RefundBarCodePay(NetPayNumber, refund))
        return;
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r)
        if (size_t(r) < BillRows.size() && BillRows[size_t(r)].AccountID == account)
            ClearBillRow(BillRows, RowGrid(), r);
    comment_edit->setText(QStringLiteral("支付已退款，单号:") + NetPayNumber);
    NetPayNumber.clear();
    ClearBillPayNumber(BillID, BillType, comment_edit->text());
    SumBillTotals(MainGrid, BillRows);
}

bool TfrmBillMoneyExes::PrintPopupMenuBeforePrint()
{
    if (!TfrmBaseBillForm::PrintPopupMenuBeforePrint())
        return false;
    if (OpenMode != QLatin1Char('I') &&
        !SaveBeforePrint([this](bool post) { return SaveBill(post ? 0 : 1) && BillID > 0; }, QLatin1Char('D'), QLatin1Char('B')))
        return false;
    PrintTables.clear();
    std::vector<TPrintDataSet>& sets = PrintPopupMenu->PrintDataSets;
    sets.clear();
    if (auto shop = ycb::CreateClientPrintSet(ShopID)) {
        PrintTables.emplace_back(std::move(shop));
        sets.push_back({PrintTables.back().get(), QStringLiteral("门店信息")});
    }
    return true;
}

void TfrmBillMoneyExes::PrintPopupMenuAfterPrint(bool succeeded)
{
    if (OpenMode == QLatin1Char('I'))
        return;
    NewBillAfterSavedPrint(succeeded);
}
