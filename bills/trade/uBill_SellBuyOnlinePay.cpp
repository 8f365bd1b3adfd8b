// The online payment items of the 移动支付 menu: each one charges the amount to pay through its
// payment dialog and books the result on the bill's payment edits; 联盟退款 refunds a barcode
// payment of a bill that is new, a draft or abolished.
#include "bills/trade/uBill_SellBuy.h"

#include "bills/framework/BillPayNumber.h"
#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditKanLinPay.h"
#include "online/pay/uEditQingKaPay.h"
#include "online/pay/uEditWeiXinPay.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

constexpr int kAmountKind = 3;

// The system account of a payment kind, or its documented default before the keys are loaded.
QString payAccount(const char* key, const char* fallback)
{
    // Only an empty lookup result selects the fallback, so callers always get an account id to
    // store or compare with.
    const QString id = ycb::SystemAccountID(QString::fromLatin1(key));
    return id.isEmpty() ? QString::fromLatin1(fallback) : id;
}

} // namespace

void TfrmBillSellBuy::InstallOnlinePayMenu()
{
    auto* menu = new QMenu(this);
    // Each action is stored in the form member passed as slot. The inner lambda copies handler
    // because that parameter is gone by the time the action fires.
    auto item = [&](QAction*& slot, const char* name, const QString& caption, void (TfrmBillSellBuy::*handler)()) {
        slot = menu->addAction(caption);
        slot->setObjectName(QString::fromLatin1(name));
        connect(slot, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    item(tbALiBaPay, "tbALiBaPay", QStringLiteral("支付宝支付"), &TfrmBillSellBuy::tbALiBaPayClick);
    item(tbWeiXinPay, "tbWeiXinPay", QStringLiteral("微信支付"), &TfrmBillSellBuy::tbWeiXinPayClick);
    item(tbBstPay, "tbBstPay", QStringLiteral("联盟支付"), &TfrmBillSellBuy::tbBstPayClick);
    item(tbKanLinPay, "tbKanLinPay", QStringLiteral("康邻支付"), &TfrmBillSellBuy::tbKanLinPayClick);
    item(tbQinKaPay, "tbQinKaPay", QStringLiteral("青卡支付"), &TfrmBillSellBuy::tbQinKaPayClick);
    item(tbBstRefund, "tbBstRefund", QStringLiteral("联盟退款"), &TfrmBillSellBuy::tbBstRefundClick);
    tbWebPay->setMenu(menu);
}

// Worked out afresh from the bill's current totals on each call, not from Money_edit: goods 500
// with tax, other income 20 and 30 off give 490.
double TfrmBillSellBuy::OnlinePayAmount() const
{
    return TotalWithTax + IncomeTotal - ParseFloat(Preferential_Edit->text());
}

// Called only after a payment dialog or library call has reported success. It replaces the id, the
// shown name and the amount together, so the header never pairs a new account with an old sum.
void TfrmBillSellBuy::SetOnlinePayAccount(const QString& accountId, double amount)
{
    AccountID = accountId;
    Account_edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAAMF()"), accountId));
    Money_edit->setText(RoundByKindText(kAmountKind, amount));
}

void TfrmBillSellBuy::tbALiBaPayClick()
{
    double amount = OnlinePayAmount();
    if (ShowAliBaPay(edtBillNumber->text(), amount))
        SetOnlinePayAccount(payAccount("ACCOUNT_ALIBA_ID", "000010000400501"), amount);
}

void TfrmBillSellBuy::tbWeiXinPayClick()
{
    // The sum asked for and the sum paid are separate here, and the one booked is paid.
    double paid = 0;
    if (ShowWeiXinPay(edtBillNumber->text(), paid, OnlinePayAmount()))
        SetOnlinePayAccount(payAccount("ACCOUNT_WEIXIN_ID", "000010000400502"), paid);
}

void TfrmBillSellBuy::tbBstPayClick()
{
    const double amount = OnlinePayAmount();
    // On failure the account, amount and comment edits stay as they were. On success NetPayNumber
    // has to be kept, since tbBstRefundClick needs it to refund.
    if (!ycb::PayByBarCode(edtBillNumber->text(), NetPayNumber, amount))
        return;
    SetOnlinePayAccount(payAccount("ACCOUNT_BSTPAY_ID", "000010000400503"), amount);
    comment_edit->setText(QStringLiteral("支付单号：") + NetPayNumber);
    // The amount is what the library charged; only its refund may change it.
    Account_edit->setEnabled(false);
    Money_edit->setEnabled(false);
}

void TfrmBillSellBuy::tbKanLinPayClick()
{
    double amount = 0;
    // The order number from an earlier round goes into the dialog, and the last line writes it
    // back whatever the result, so it is not lost when nothing was booked.
    QString payOrder = edt_MemoOne->text(), transaction;
    const bool refundOnly = BillType == 113 || BillType == 116;
    const int result = ShowKanLinPay(edtBillNumber->text(), refundOnly, amount, OnlinePayAmount(), payOrder,
                                     transaction, MethodPay);
    if (result > 0) {
        if (edtInvoiceNo)
            edtInvoiceNo->setText(transaction);
        SetOnlinePayAccount(payAccount("ACCOUNT_CONLIN_PAY_ID", "000010000400506"), amount);
        // The order number comes from the local payOrder because edt_MemoOne is updated only
        // below; the card number is the one already held in edt_MemoTwo.
        comment_edit->setText(QStringLiteral("支付单号：") + payOrder + QStringLiteral(" ") + QStringLiteral("青卡卡号：")
                              + edt_MemoTwo->text());
    }
    edt_MemoOne->setText(payOrder);
}

void TfrmBillSellBuy::tbQinKaPayClick()
{
    double amount = 0;
    QString card;
    const bool refundOnly = BillType == 113 || BillType == 116;
    const int result = ShowQingKaPay(edtBillNumber->text(), refundOnly, amount, OnlinePayAmount(), card);
    if (result > 0) {
        SetOnlinePayAccount(payAccount("ACCOUNT_WAIQINGKA_ID", "000010000400507"), amount);
        comment_edit->setText(QStringLiteral("支付单号：") + edt_MemoOne->text() + QStringLiteral(" ")
                              + QStringLiteral("青卡卡号：") + card);
    }
    // The card is kept for a zero result too, although nothing is booked then. A negative result
    // or an empty card leaves the earlier text alone.
    if (result >= 0 && !card.isEmpty())
        edt_MemoTwo->setText(card);
}

void TfrmBillSellBuy::tbBstRefundClick()
{
    // Any one condition is enough: BillID 0 passes in every state, while a stored bill, say BillID
    // 57, needs state B or RedDisplay.
    if (!(RedDisplay || BillID <= 0 || BillState == QLatin1Char('B'))) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("只有新开单据和草稿才能退款，过账单据请红冲后再退款！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    // Must use the same key and fallback as tbBstPayClick, or a bill paid there would not be
    // recognised here. A mismatch ends quietly, without a message.
    if (AccountID != payAccount("ACCOUNT_BSTPAY_ID", "000010000400503") || NetPayNumber.isEmpty())
        return;
    if (!ycb::RefundBarCodePay(NetPayNumber, ParseFloat(Money_edit->text())))
        return;
    // Built before NetPayNumber is cleared, because both the comment edit and the stored bill need
    // the refunded number in the text.
    const QString memo = QStringLiteral("支付已退款，单号:") + NetPayNumber;
    Account_edit->setEnabled(true);
    Money_edit->setEnabled(true);
    comment_edit->setText(memo);
    // With the number and account emptied, a second click stops at the account check above instead
    // of asking for another refund.
    NetPayNumber.clear();
    AccountID.clear();
    Account_edit->clear();
    Money_edit->clear();
    // A new bill has nothing stored yet; a stored one must not keep the refunded number.
    if (BillID > 0)
        ClearBillPayNumber(BillID, BillType, memo);
}
