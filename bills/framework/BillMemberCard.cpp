// The member-card commands of the bill form: reading a card onto the bill, its discount and the
// stored-value payment through the multi-account pay grid.
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillGridColumns.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberInputBox.h"
#include "masterdata/cards/MemberPrices.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <cmath>

using ycb::bills::BillColumn;
namespace members = ycb::members;

namespace {

// Stored in AccountID in place of a single account while the payment is spread over the pay grid.
const QString kMultiAccount = QStringLiteral("00001Multi");

void say(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// Adds a caption and an empty value label to the strip and returns the value label, which the
// strip owns. Without a box layout the caption is left out, but the returned label still exists,
// so callers can set its text without a null check.
QLabel* stripLabel(QFrame* strip, const char* name, const QString& caption)
{
    auto* box = qobject_cast<QBoxLayout*>(strip->layout());
    if (box)
        box->addWidget(new QLabel(caption, strip));
    auto* l = new QLabel(strip);
    l->setObjectName(QLatin1String(name));
    if (box)
        box->addWidget(l);
    return l;
}

// A missing field counts as not set, as does any text other than "1" after trimming.
bool isFlag(const TField* f)
{
    return f && f->AsString().trimmed() == QLatin1String("1");
}

} // namespace

// Meant to run once per form: a second call would connect the actions twice and add another set of
// labels. The tags passed on are 4 for the discount card and 5 for the stored-value card.
void TfrmBaseBillForm::InstallMemberCardCommands()
{
    connect(tbDiscountCard, &QAction::triggered, this, [this] { tbDiscountCardClick(4); });
    connect(tbSaveValueCard, &QAction::triggered, this, [this] { tbDiscountCardClick(5); });
    tbMemberCard->setToolTip(QStringLiteral("会员卡管理"));
    // Index 0 puts the caption ahead of what the strip already holds.
    if (auto* box = qobject_cast<QBoxLayout*>(pnlCardInfo->layout()))
        box->insertWidget(0, new QLabel(QStringLiteral("卡号"), pnlCardInfo));
    lblCardBalance = stripLabel(pnlCardInfo, "lblCardBalance", QStringLiteral("余额"));
    lblCardDiscount = stripLabel(pnlCardInfo, "lblCardDiscount", QStringLiteral("折扣"));
    lblCardMode = stripLabel(pnlCardInfo, "lblCardMode", QStringLiteral("模式"));
    lblCardPoints = stripLabel(pnlCardInfo, "lblCardPoints", QStringLiteral("积分"));
    lblCardCount = stripLabel(pnlCardInfo, "lblCardCount", QStringLiteral("余次"));
    lblCardPeriodDiscount = stripLabel(pnlCardInfo, "lblCardPeriodDiscount", QStringLiteral("累计优惠"));
    lblCardBalance->setText(QStringLiteral("0"));
    // The hook is filled only while it is empty, so a lookup installed earlier stays in force.
    if (!MemberCardLookup())
        MemberCardLookup() = &TfrmBaseBillForm::LookupMemberCard;
}

// Reads a card without changing any bill. When the card is not found, the result is returned just
// as constructed, before any field is filled.
TfrmBaseBillForm::TCardInfo TfrmBaseBillForm::LookupMemberCard(const QString& cardNo)
{
    TCardInfo info;
    TClientDataSet ds;
    if (!members::LoadMemberCard(ds, cardNo) || ds.RecordCount() == 0)
        return info;
    info.found = true;
    info.storedValue = isFlag(ds.FindField(QStringLiteral("IsSaveCard")));
    info.balance = ds.FieldByName(QStringLiteral("BalanceMoney")).AsFloat();
    info.overdraft = ds.FieldByName(QStringLiteral("LimitOverdrawMoney")).AsFloat();
    info.holderClientId = ds.FieldByName(QStringLiteral("ClientID")).AsString();
    return info;
}

// Finds a card number from the reader or the input box, then lets LoadMemberCard put the card on
// the bill. Cancelling or giving an empty number returns before LoadMemberCard, so a card already
// on the bill stays.
void TfrmBaseBillForm::tbDiscountCardClick(int tag)
{
    QAction* item = tag == 5 ? tbSaveValueCard : tbDiscountCard;
    if (!tbMemberCard || !tbMemberCard->isEnabled() || !tbMemberCard->isVisible() || !item ||
        !item->isEnabled() || !item->isVisible())
        return;
    if (!members::CanUseMemberCard(true))
        return;
    QString cardNo;
    if (members::IsCardReaderEnabled(true)) {
        if (!members::ReadIcCardNo(cardNo))
            return;
    } else if (tag == 4) {
        // Row 0 is skipped, and a row without SelfID counts as blank. One row with goods is enough
        // to refuse the card.
        for (size_t r = 1; r < BillRows.size(); ++r) {
            if (!BillRows[r].SelfID.isEmpty()) {
                say(QStringLiteral("提示"), QStringLiteral("录入商品数据后，不能再刷打折卡，请先刷会员卡！"));
                return;
            }
        }
        if (!members::ShowMemberInputBox(4, 0, QStringLiteral("会员卡号录入"), QStringLiteral("请输入会员卡号："), cardNo))
            return;
    } else {
        // Starts from the number already on the bill, so the same card can go on to pay.
        cardNo = edtCardNO->text();
        if (!members::ShowMemberInputBox(4, 1, QStringLiteral("储值卡号录入"),
                                         QStringLiteral("使用储值卡后，不能再编辑商品数据，请输入储值卡号："), cardNo))
            return;
    }
    cardNo = cardNo.trimmed();
    if (cardNo.isEmpty())
        return;
    // LoadMemberCard can fail after it has filled the header and the pay grid, so a refusal has to
    // be followed by a clear.
    if (!LoadMemberCard(cardNo, tag == 5, true))
        ClearMemberCard();
}

// Puts the card's holder, balance, discount and, if asked, its payment on the bill. False can
// leave these partly set, since only the start of the method clears them; the caller must then
// call ClearMemberCard. Discounts here are percentages: 95 means paying 95%, and 100 means no
// reduction.
bool TfrmBaseBillForm::LoadMemberCard(const QString& cardNo, bool useStoredValue, bool askPassword)
{
    ClearMemberCard();
    TClientDataSet ds;
    if (!members::LoadMemberCard(ds, cardNo) || ds.RecordCount() == 0) {
        say(QStringLiteral("系统提示"), QStringLiteral("无此会员卡,请核实！"));
        return false;
    }
    const qint64 cardId = ds.FieldByName(QStringLiteral("CardID")).AsInteger();
    const QString holder = ds.FieldByName(QStringLiteral("ClientID")).AsString();
    const bool storedValueCard = isFlag(ds.FindField(QStringLiteral("IsSaveCard")));
    double discount = ds.FieldByName(QStringLiteral("Discount")).AsFloat();
    const double balance = ds.FieldByName(QStringLiteral("BalanceMoney")).AsFloat();
    const double overdraft = ds.FieldByName(QStringLiteral("LimitOverdrawMoney")).AsFloat();
    CardNowSumTo = ds.FieldByName(QStringLiteral("NowSumTo")).AsFloat();
    lblCardPoints->setText(RoundByKindText(3, ds.FieldByName(QStringLiteral("IntegralSumTo")).AsFloat()));
    lblCardCount->setText(QString::number(ds.FieldByName(QStringLiteral("UsedCount")).AsInteger()));
    lblCardPeriodDiscount->setText(RoundByKindText(3, ds.FieldByName(QStringLiteral("NowDiscountSumTo")).AsFloat()));
    {
        TClientDataSet type;
        if (members::OpenMemberDataSet(type, QStringLiteral("SELECT AutoDiscount FROM AAAAACZ WHERE MemberTypeID = %1")
                                                 .arg(ds.FieldByName(QStringLiteral("MemberTypeID")).AsInteger())) &&
            type.RecordCount() > 0)
            VIPAutoDiscount = std::lround(type.FieldByName(QStringLiteral("AutoDiscount")).AsFloat()) == 1;
    }
    // Locking the card and checking its password both take the number from this edit, so it must
    // be filled before the payment steps below.
    edtCardNO->setText(ds.FieldByName(QStringLiteral("CardNO")).AsString().trimmed());
    VIPCardID = QString::number(cardId);
    ClientID = holder;
    SetHeaderEditText(QStringLiteral("Client_Edit"), ycb::GetLongNameByID(QStringLiteral("AAAAABY"), holder));
    // The client is now the card's holder and cannot be changed by hand until ClearMemberCardView
    // enables the edit again.
    EnableHeaderEdit(QStringLiteral("Client_Edit"), false);

    // Both conditions are needed: a card without the stored-value flag is handled as a discount
    // card even when the stored-value command was used.
    if (storedValueCard && useStoredValue) {
        VIPSaveFlag = true;
        if (members::IsCardReaderEnabled(false)) {
            double onCard = 0, limit = 0;
            if (!members::ReadIcCardBalance(onCard, limit))
                return false;
            lblCardBalance->setText(RoundByKindText(3, onCard));
            // With CardLock set, a card holding 50 against a record of 45 is locked and refused.
            // The small tolerance keeps floating-point noise from locking a card.
            if (CardLock && std::fabs(onCard - balance) > 0.00001) {
                say(QStringLiteral("系统提示"), QStringLiteral("此会员的储值卡金额和数据库中不符,将被锁卡！"));
                members::LockMemberCard(edtCardNO->text());
                return false;
            }
            CardBalance = onCard;
            CardOverdraft = limit;
        } else {
            lblCardBalance->setText(RoundByKindText(3, balance));
            CardBalance = balance;
            CardOverdraft = overdraft;
        }
        double amount = TotalWithTax + CardExtraIncome();
        CardAvailable = balance + overdraft;
        // With a bill of 300, a balance of 200 and an overdraft of 50, 300 exceeds 250, so the
        // operator is asked for an amount, with 250 as the starting text. Any result other than 1
        // abandons the card.
        if (amount > CardAvailable + 0.00001) {
            QString text = RoundByKindText(3, CardAvailable);
            if (InputNumberBox(2, QStringLiteral("提示"),
                               QStringLiteral("储值卡余额不足，当前余额:") + RoundByKindText(3, CardAvailable) +
                                   QStringLiteral("元，请输入刷卡金额。"),
                               text) != 1)
                return false;
            amount = ParseFloat(text);
        }
        // The order matters: switching to multi-account pay finds the grid rows, the fill writes
        // the amount into them, and the password check reads that amount back from the grid.
        SetMultiAccountPay(true);
        FillStoredValuePayment(amount);
        if (askPassword) {
            if (!CheckStoredValuePassword())
                return false;
            // Goods can no longer change once the card pays for them.
            CanEditGrid = false;
            MainGrid->SetReadOnly(true);
        }
    } else {
        VIPDiscFlag = true;
        lblCardBalance->setText(QStringLiteral("0"));
        lblCardDiscount->setText(RoundByKindText(4, discount));
        const int t = BillType;
        // For these bill types, outside mode 'I', the server has a say in the discount. Code 0
        // keeps it, code 22 keeps it but blanks the period label, and any other code sets it to
        // 100 and shows a message. A reply too short to hold index 6 gives 0 there.
        if (OpenMode != QLatin1Char('I') && (t == 115 || t == 120 || t == 121)) {
            const QVariantList r = CallServer(1072, {GetUserID(), GetCompanyID(), cardId, TotalWithTax,
                                                     AmountTotal - DiscountedTotal, discount, 0.0, 0});
            const int code = ResultCode(r);
            if (code == 22) {
                lblCardPeriodDiscount->clear();
            } else if (code != 0) {
                discount = 100;
                members::ShowMemberCardCheckError(code, QStringLiteral(",会员卡折扣失效!"), r.value(6).toDouble());
            }
        }
        // ApplyTierDiscount compares the band's rate with VIPDisCount and may replace it, so the
        // value is stored before the call and read back after it.
        VIPDisCount = discount;
        if (VIPAutoDiscount)
            ApplyTierDiscount();
        discount = VIPDisCount;
    }
    // A discount of zero is taken as none. Left at 0 it would stand for paying 0% of the price.
    if (std::fabs(discount) < 0.00001)
        discount = 100;
    VIPDisCount = discount;
    VIPDefDiscount = discount;
    pnlCardInfo->show();
    lblCardDiscount->setText(RoundByKindText(4, discount) + QLatin1Char('%'));
    lblCardMode->setText(VIPDiscFlag && VIPSaveFlag ? QStringLiteral("折扣卡&储值卡")
                         : VIPDiscFlag              ? QStringLiteral("折扣卡")
                                                    : QStringLiteral("储值卡"));
    return true;
}

// Looks up the discount band for the bill's amount and re-prices the rows at its rate. Without a
// card, without automatic discount or without a matching band, the current discount stays.
void TfrmBaseBillForm::ApplyTierDiscount()
{
    if (CardID() <= 0 || !VIPAutoDiscount || ApplyingTierDiscount)
        return;
    // With option 150 on, the card's running sum counts too: a bill of 800 and a sum of 1500 look
    // for the band holding 2300. Both ends of a band are inclusive.
    double base = ParseFloat(RoundByKindText(4, AmountTotal));
    if (SysOption(150))
        base += CardNowSumTo;
    TClientDataSet q;
    // Fixed notation with six decimals keeps an exponent out of the SQL text, whatever the size of
    // the amount.
    const QString b = QString::number(base, 'f', 6);
    if (!members::OpenMemberDataSet(q, QStringLiteral("SELECT D.DiscountRate FROM AAAAACY D JOIN AAAAACW T ON T.MemberTypeID = "
                                                      "D.MemberTypeID WHERE T.CardID = %1 AND D.DiscountBegin <= %2 AND "
                                                      "D.DiscountEnd >= %2")
                                           .arg(CardID())
                                           .arg(b)) ||
        q.RecordCount() == 0)
        return;
    // The rate is a whole percentage; the conversion drops a fraction, so 92.7 becomes 92.
    const int rate = int(q.FieldByName(QStringLiteral("DiscountRate")).AsFloat());
    // The band only re-prices the rows when it changes; rows entered later take the rate.
    if (std::fabs(VIPDisCount - rate) < 0.00001 && std::fabs(VIPDefDiscount - rate) < 0.00001)
        return;
    VIPDisCount = rate;
    VIPDefDiscount = rate;
    lblCardDiscount->setText(QString::number(rate) + QLatin1Char('%'));
    // Keeps a call made while the rows and totals are being recalculated from starting a second
    // re-pricing; the check at the top of the method returns at once.
    ApplyingTierDiscount = true;
    // The band's percentage is passed as a fraction, so 90 becomes 0.9.
    ApplyMemberPrices(rate / 100.0, ParseFloat(GetHeaderEditText(QStringLiteral("edt_DefDiscount"))));
    ApplyingTierDiscount = false;
}

// Switches the header between one account and the pay grid. While on, account and money are closed
// to typing. Switching off empties both, so a caller must not do it when the operator's own
// entries should survive.
void TfrmBaseBillForm::SetMultiAccountPay(bool on)
{
    MultiPay = on;
    if (on) {
        FillMultiPayGrid();
        EnableHeaderEdit(QStringLiteral("Account_edit"), false);
        AccountID = kMultiAccount;
        SetHeaderEditText(QStringLiteral("Account_edit"), QStringLiteral("现金银行多账户"));
        EnableHeaderEdit(QStringLiteral("Money_edit"), false);
        // Looked up only after the grid has been filled, because the row numbers depend on its
        // contents.
        CashPayRow = FindCashPayRow();
        AdvanceReceiptRow = FindAdvanceReceiptRow();
    } else {
        AccountID.clear();
        EnableHeaderEdit(QStringLiteral("Account_edit"), true);
        SetHeaderEditText(QStringLiteral("Account_edit"), QString());
        EnableHeaderEdit(QStringLiteral("Money_edit"), true);
        SetHeaderEditText(QStringLiteral("Money_edit"), QString());
    }
}

// Books the card's share in the advance-receipt row and sets the cash row to zero. If either row
// is missing, nothing is written and PaidByStoredValue is not set, so SetMultiAccountPay must come
// first.
void TfrmBaseBillForm::FillStoredValuePayment(double amount)
{
    if (CashPayRow <= 0 || AdvanceReceiptRow <= 0)
        return;
    // The card never pays more than the bill: 500 offered on a bill of 300 books 300, while 250
    // books 250.
    const double paid = std::min(amount, TotalWithTax + CardExtraIncome());
    MultiPayGrid->SetCells(2, AdvanceReceiptRow, RoundByKindText(3, paid));
    MultiPayGrid->SetCells(2, CashPayRow, RoundByKindText(3, 0));
    // Adds up the whole amount column below the heading, so sums already entered for other
    // accounts are part of the header's money.
    double sum = 0;
    for (int r = 1; r < MultiPayGrid->RowCount(); ++r)
        sum += ParseFloat(MultiPayGrid->Cells(2, r));
    SetHeaderEditText(QStringLiteral("Money_edit"), RoundByKindText(3, sum));
    MultiPay = true;
    PaidByStoredValue = true;
}

// Checks the password first, then whether the booked amount fits the card. It needs the pay grid
// filled and CardBalance and CardOverdraft set.
bool TfrmBaseBillForm::CheckStoredValuePassword()
{
    TClientDataSet ds;
    if (!members::CheckMemberCardPassword(ds, edtCardNO->text())) {
        say(QStringLiteral("提示信息"), QStringLiteral("储值卡刷卡失败,请输入正确的密码！"));
        return false;
    }
    // Uses the booked amount, which may be one the operator typed: 280 against a balance of 200
    // and an overdraft of 50 is refused. Without an advance-receipt row the amount is 0. Bill
    // types 113 and 116 skip the limit.
    const double due = AdvanceReceiptRow > 0 ? ParseFloat(MultiPayGrid->Cells(2, AdvanceReceiptRow)) : 0.0;
    if (CardBalance + CardOverdraft < due - 0.00001 && BillType != 113 && BillType != 116) {
        say(QStringLiteral("提示信息"), QStringLiteral("超过储值卡的余额和透支额度！"));
        return false;
    }
    return true;
}

// Resets the card strip and the discount settings behind it. VIPSaveFlag and PaidByStoredValue are
// read but not reset here, so they must still describe the old card when this runs.
void TfrmBaseBillForm::ClearMemberCardView()
{
    // Only a stored-value payment is undone; otherwise an account and amount chosen by hand would
    // be wiped on each clear.
    if (VIPSaveFlag || PaidByStoredValue)
        SetMultiAccountPay(false);
    VIPDefDiscount = 100;
    VIPAutoDiscount = false;
    CardAvailable = CardNowSumTo = 0;
    // The null checks let this run before InstallMemberCardCommands has created the labels.
    for (QLabel* l : {lblCardDiscount, lblCardMode, lblCardPoints, lblCardCount, lblCardPeriodDiscount})
        if (l)
            l->clear();
    if (lblCardBalance)
        lblCardBalance->setText(QStringLiteral("0"));
    if (pnlCardInfo)
        pnlCardInfo->hide();
    EnableHeaderEdit(QStringLiteral("Client_Edit"), true);
}

// Checks first that this operator may see the card, then the rights. Either of the two rights is
// enough; the message appears only when both are missing.
void TfrmBaseBillForm::edtCardNOClick()
{
    TClientDataSet ds;
    if (!members::CheckMemberCardVisible(ds, edtCardNO->text())) {
        say(QStringLiteral("提示"), QStringLiteral("没有此会员卡或无查看权限,请核实！"));
        return;
    }
    // The card editor lives with the member cards' own windows; without a right nothing opens.
    if (!CheckRight(323, 2, false) && !CheckRight(323, 1, false))
        say(QStringLiteral("提示信息"), QStringLiteral("你没有查看会员卡资料的权限,请与管理员联系！"));
}

// Finds the edit by object name, ignoring case, and changes the first match. An unknown name does
// nothing, so a form without that edit can still use the card commands.
void TfrmBaseBillForm::EnableHeaderEdit(const QString& name, bool enabled)
{
    for (TExEdit* e : findChildren<TExEdit*>()) {
        if (e->objectName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Moves the focus on before disabling, so the keyboard is not left on an edit that no
        // longer takes input.
        if (!enabled && e->hasFocus() && e->nextInFocusChain())
            e->nextInFocusChain()->setFocus();
        e->setEnabled(enabled);
        return;
    }
}

void TfrmBaseBillForm::SetHeaderEditText(const QString& name, const QString& text)
{
    for (TExEdit* e : findChildren<TExEdit*>()) {
        if (e->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            e->setText(text);
            return;
        }
    }
}

// An edit that does not exist reads as empty text, just like one that is blank.
QString TfrmBaseBillForm::GetHeaderEditText(const QString& name) const
{
    for (TExEdit* e : findChildren<TExEdit*>())
        if (e->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e->text();
    return {};
}

void TfrmBaseBillForm::ApplyMemberPrices(double periodDiscount, double cardDiscount)
{
    const qint64 card = CardID();
    // The grid and BillRows share row numbers but may differ in length, so the loop stops at the
    // shorter one. Row 0 is skipped.
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < BillRows.size(); ++r) {
        ycb::bills::BillRow& row = BillRows[size_t(r)];
        if (row.SelfID.isEmpty() || row.SpecialPrice == 1)
            continue;
        const double price = members::GetMemberWarePrice(card, row.SelfID, row.UnitID, 0,
                                                         ParseFloat(MainGrid->GetGridCell(BillColumn(20), r)));
        double discount = MinNonZero(cardDiscount, MinNonZero(row.WareDiscount, periodDiscount));
        // Option 39 multiplies instead: 0.9 for the goods and 0.95 for the card give 0.855, and
        // periodDiscount plays no part.
        if (SysOption(39))
            discount = row.WareDiscount * cardDiscount;
        // Comes last so that goods marked as not discountable override either way of combining the
        // rates.
        if (SysOption(146) && row.NoDiscountMark > 0)
            discount = 1.0;
        MainGrid->SetGridCell(BillColumn(20), r, RoundByKindText(2, price));
        MainGrid->SetGridCell(BillColumn(22), r, RoundByKindText(4, discount));
        // CurRow and CellText belong to the form, so they are set for each row before it is
        // recalculated. CurRow ends on the last row re-priced.
        CurRow = r;
        CellText.clear();
        RecalcBillRow(MainGrid, BillRows, BillColumn(17), false);
    }
    // Totals are summed once, after all rows hold their new amounts.
    SumBillTotals(MainGrid, BillRows);
}

// Adds no rows here. SetMultiAccountPay looks for the cash and advance-receipt rows right after
// this call, so any filling must be complete on return.
void TfrmBaseBillForm::FillMultiPayGrid() {}

// Added to TotalWithTax wherever the amount for the card is worked out; at 0 the card pays for the
// bill's total alone.
double TfrmBaseBillForm::CardExtraIncome() const { return 0; }
