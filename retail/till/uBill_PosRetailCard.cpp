// Member cards at the till: reading a card onto the bill (typed or from the reader), its
// discount, the amount bands and member prices, the card type's free items, the stored value
// that pays through the pay grid with the card password, the checks of the card's limits and
// holder before saving, the card panel and the card tools.
#include "retail/till/uBill_PosRetail.h"

#include "bills/framework/BillWareLookup.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberInputBox.h"
#include "masterdata/cards/MemberPrices.h"
#include "retail/till/RetailTill.h"
#include "retail/till/uAlterMemberCardPassword.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace tillcard {

namespace members = ycb::members;

// Free-item rows carry this plus the free count left in their member-gift value.
constexpr int kFreeItemMark = 10000000;

// Shows a message with a single OK button. The answer is read and dropped, so use this where
// nothing depends on it; questions call ShowMessageForm directly and test the answer.
void say(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// Gives the trimmed text of a column. A column that the data set lacks reads as an empty text, the
// same as an empty value, so callers need no null check.
QString field(TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsString().trimmed() : QString();
}

// Parses the trimmed text of the column, so an absent column is parsed as an empty text.
double number(TClientDataSet& ds, const char* name) { return ParseFloat(field(ds, name)); }

// Holds the callback that opens the card editor. It starts empty and is filled by
// InstallTillCardWindows, so test it before calling. The static lives inside the function and is
// created on first use, whatever the start order of other globals.
TillCardEditorWindow& editorWindow()
{
    static TillCardEditorWindow w;
    return w;
}

// The points window's callback, kept in the same way as the editor's.
TillPointsWindow& pointsWindow()
{
    static TillPointsWindow w;
    return w;
}

// Adds a caption and, after it, the value label that is returned. The tillCardValue property marks
// the value labels, and buildCardPanel uses it to tell them from the captions.
QLabel* valueLabel(QFrame* panel, QBoxLayout* box, const char* name, const QString& caption)
{
    box->addWidget(new QLabel(caption, panel));
    auto* l = new QLabel(panel);
    l->setObjectName(QString::fromLatin1(name));
    l->setProperty("tillCardValue", true);
    l->setCursor(Qt::PointingHandCursor);
    box->addWidget(l);
    return l;
}

} // namespace tillcard

// Creates the card buttons in the tool bar and the panel with the card's data. It must run before
// a card is loaded or cleared, because those methods write to these labels without testing the
// pointers.
void TfrmBillPosRetail::buildCardPanel(QBoxLayout* tools, QBoxLayout* root)
{
    using tillcard::valueLabel;
    const auto toolButton = [this, tools](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        // Without focus on click, the cursor stays in the box where the cashier is typing.
        b->setFocusPolicy(Qt::NoFocus);
        tools->addWidget(b);
        return b;
    };
    tbDiscountCard = toolButton("tbDiscountCard", QStringLiteral("会员卡(F4)"), QStringLiteral("会员卡消费(F4)"));
    tbSaveValueCard = toolButton("tbSaveValueCard", QStringLiteral("储值卡(F5)"), QStringLiteral("储值卡消费(F5)"));
    tbVipIntegralDispose = toolButton("tbVipIntegralDispose", QStringLiteral("会员积分"), QStringLiteral("会员积分"));
    tbiAlterMemberPassword =
        toolButton("tbiAlterMemberPassword", QStringLiteral("修改会员卡密码"), QStringLiteral("修改会员卡密码 ALT+S"));
    tbDiscountCard->setProperty("Tag", 4);
    tbSaveValueCard->setProperty("Tag", 5);
    connect(tbDiscountCard, &QToolButton::clicked, this, [this] { tbDiscountCardClick(false); });
    connect(tbSaveValueCard, &QToolButton::clicked, this, [this] { tbDiscountCardClick(true); });
    connect(tbVipIntegralDispose, &QToolButton::clicked, this, [this] { tbVipIntegralDisposeClick(); });
    connect(tbiAlterMemberPassword, &QToolButton::clicked, this, [this] { tbiAlterMemberPasswordClick(); });

    pnlCardInfo = new QFrame(this);
    pnlCardInfo->setObjectName(QStringLiteral("pnlCardInfo"));
    auto* box = new QHBoxLayout(pnlCardInfo);
    edtCardNO = valueLabel(pnlCardInfo, box, "edtCardNO", QStringLiteral("卡号"));
    edtCardOdd = valueLabel(pnlCardInfo, box, "edtCardOdd", QStringLiteral("余额"));
    edtCardDis = valueLabel(pnlCardInfo, box, "edtCardDis", QStringLiteral("折扣"));
    edtCardType = valueLabel(pnlCardInfo, box, "edtCardType", QStringLiteral("模式"));
    edtCardIntegral = valueLabel(pnlCardInfo, box, "edtCardIntegral", QStringLiteral("积分"));
    edtHolderName = valueLabel(pnlCardInfo, box, "edtHolderName", QStringLiteral("姓名"));
    edtHolderTel = valueLabel(pnlCardInfo, box, "edtHolderTel", QStringLiteral("电话"));
    edtMemberTypeName = valueLabel(pnlCardInfo, box, "edtMemberTypeName", QStringLiteral("类型"));
    edtValidDATE = valueLabel(pnlCardInfo, box, "edtValidDATE", QStringLiteral("到期"));
    edtLastCount = valueLabel(pnlCardInfo, box, "edtLastCount", QStringLiteral("余次"));
    edtPeriodDiscSum = valueLabel(pnlCardInfo, box, "edtPeriodDiscSum", QStringLiteral("累计优惠"));
    box->addStretch();
    // A QLabel has no click signal, so the form watches the value labels through its eventFilter.
    // findChildren also returns the captions, which the property test leaves out.
    for (QLabel* l : pnlCardInfo->findChildren<QLabel*>())
        if (l->property("tillCardValue").toBool())
            l->installEventFilter(this);
    // The panel stays hidden until LoadMemberCardOnTill has accepted a card.
    pnlCardInfo->hide();
    root->addWidget(pnlCardInfo);
}

// Takes a percentage, not a fraction. Zero means that no discount is set and is shown as 100,
// while 95 stays 95. The entry bar's discount box gets the same value as the panel.
void TfrmBillPosRetail::showCardDiscount(double discount)
{
    if (std::abs(discount) < 0.00001)
        discount = 100;
    edtCardDis->setText(RoundByKindText(4, discount) + QLatin1Char('%'));
    EditDiscount->setText(RoundByKindText(4, discount));
}

// Gets a card number, loads the card and, for the member button, adds the card type's free items.
// Nothing happens when the button is disabled, the bill is in mode 'I' or member cards may not be
// used. Cancelling the number input leaves a card already on the bill untouched, since clearing
// starts only in LoadMemberCardOnTill.
void TfrmBillPosRetail::tbDiscountCardClick(bool storedValue)
{
    QToolButton* item = storedValue ? tbSaveValueCard : tbDiscountCard;
    if (!item->isEnabled() || EditMode == QLatin1Char('I') || !ycb::members::CanUseMemberCard(true))
        return;
    QString cardNo;
    if (ycb::members::IsCardReaderEnabled(false)) {
        if (!ycb::members::ReadIcCardNo(cardNo))
            return;
    } else if (!storedValue) {
        if (!ycb::members::ShowMemberInputBox(4, 0, QStringLiteral("会员卡号录入"), QStringLiteral("请输入会员卡号："), cardNo))
            return;
    } else {
        // A card already on the bill is used again without asking for its number. The copy is
        // needed because loading clears this label first.
        cardNo = edtCardNO->text().trimmed();
        if (cardNo.isEmpty()
            && !ycb::members::ShowMemberInputBox(4, 1, QStringLiteral("储值卡号录入"), QStringLiteral("请输入储值卡号："), cardNo))
            return;
    }
    cardNo = cardNo.trimmed();
    if (cardNo.isEmpty())
        return;
    // Loading can fail after the card ID, the buyer and the flags have been set, for example on a
    // wrong password. Clearing here removes that half-loaded card.
    if (!LoadMemberCardOnTill(cardNo, storedValue, true)) {
        ClearMemberCardOnTill();
        return;
    }
    // Loading itself adds no free items, so this step follows it. The totals are then recalculated
    // to take in the new rows.
    if (!storedValue && HasCardOnBill()) {
        AddMemberFreeItems();
        RecalcRetailTotals();
    }
}

// Puts a card on the bill in a fixed order: clear the old card, check the new one, fill the panel
// and buyer, apply the discount, then set up the stored-value payment. On false, fields may
// already be partly set, and the caller has to call ClearMemberCardOnTill.
bool TfrmBillPosRetail::LoadMemberCardOnTill(const QString& cardNo, bool storedValue, bool askPassword)
{
    using tillcard::field;
    using tillcard::number;
    using tillcard::say;
    namespace members = ycb::members;
    // The card type and points rule below write their fields only when a row is found. This reset
    // keeps values of the previous card from surviving, but it takes effect only in mode 'E'.
    ClearMemberCardOnTill();
    TClientDataSet card;
    if (!members::LoadMemberCard(card, cardNo) || card.RecordCount() == 0) {
        say(QStringLiteral("系统提示"), QStringLiteral("无此会员卡,请核实！"));
        return false;
    }
    // Cut to the date part, so that a time of day does not affect the comparison. An empty date
    // means that the card does not expire, and mode 'I' skips the check.
    const QString valid = field(card, "ValidDate").left(10);
    // The dates compare as texts: a card that runs out today still sells today.
    if (EditMode != QLatin1Char('I') && !valid.isEmpty() && valid < edtBillDate->text().trimmed().left(10)) {
        say(QStringLiteral("系统提示"), QStringLiteral("会员已经过期,请核实！过期时间:") + valid + QStringLiteral("..."));
        return false;
    }
    const qint64 cardId = field(card, "CardID").toLongLong();
    const bool saveCard = field(card, "IsSaveCard") == QLatin1String("1");
    double discount = number(card, "Discount");
    {
        TClientDataSet type;
        if (members::OpenMemberDataSet(type, QStringLiteral("SELECT AutoDiscount, MaxDiscountSum FROM AAAAACZ WHERE MemberTypeID = %1")
                                                 .arg(field(card, "MemberTypeID").toLongLong()))
            && type.RecordCount() > 0) {
            CardAutoDiscount = std::lround(number(type, "AutoDiscount")) == 1;
            CardMaxDiscountSum = number(type, "MaxDiscountSum");
        }
        TClientDataSet rule;
        if (members::OpenMemberDataSet(rule, QStringLiteral("SELECT PerMoney, Integral, BaseMoney FROM AAAAACS WHERE MemberTypeID = %1")
                                                 .arg(field(card, "MemberTypeID").toLongLong()))
            && rule.RecordCount() > 0) {
            CardPerMoney = number(rule, "PerMoney");
            CardPerPoints = number(rule, "Integral");
            CardBaseMoney = number(rule, "BaseMoney");
        }
    }
    // Set before any pricing, because ApplyTillMemberPrices and HasCardOnBill both depend on this
    // ID.
    VIPCardID = int(cardId);
    CardNowSumTo = number(card, "NowSumTo");
    CardPoints = number(card, "IntegralSumTo");
    CardBalance = number(card, "BalanceMoney");
    CardOverdraft = number(card, "LimitOverdrawMoney");
    edtCardNO->setText(field(card, "CardNo"));
    // The balance shows as zero until the stored-value branch below fills it, so a card used just
    // for its discount does not show its money.
    edtCardOdd->setText(RoundByKindText(3, 0));
    // Points are the opening points plus those gained minus those used, for example 100 + 50 - 30
    // = 120.
    edtCardIntegral->setText(RoundByKindText(3, number(card, "IntegralFirst") + number(card, "IntegralIncSumTo")
                                                     - number(card, "IntegralDecSumTo")));
    edtHolderName->setText(field(card, "HolderName"));
    edtHolderTel->setText(field(card, "HolderTel"));
    edtMemberTypeName->setText(field(card, "MemberTypeName"));
    edtValidDATE->setText(valid);
    edtLastCount->setText(QString::number(field(card, "UsedCount").toInt()));
    edtPeriodDiscSum->setText(RoundByKindText(3, number(card, "NowDiscountSumTo")));
    // The holder buys: the buyer box shows him and stays shut while the card is on the bill.
    ClientID = field(card, "ClientID");
    Client_Edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ClientID));
    Client_Edit->setEnabled(false);
    bool ok = false;
    // A buyer without a numeric price mode gets -1.
    const int mode = ycb::GetFieldByID(QStringLiteral("AAAAABY"), ClientID, QStringLiteral("ApplyPriceMode")).toInt(&ok);
    ClientPriceMode = ok ? mode : -1;

    // Reached by the member button with any card, and by the stored-value button when the card is
    // not a stored-value card or carries a real discount. A stored-value card at 95 thus becomes
    // both kinds, while one at 0 or 100 skips this branch and just pays.
    if (!saveCard || !storedValue || (discount > 0 && std::abs(discount - 100) > 0.00001)) {
        // Must be set before the amount bands are applied, since HasCardOnBill needs one of the
        // two flags and the band step returns early without it.
        MemberCard = true;
        if (!storedValue)
            StoredValueCard = false;
        if (std::abs(discount) < 0.00001)
            discount = 100;
        showCardDiscount(discount);
        // On a sale the server checks the card against the bill's current totals. Code 22 keeps
        // the discount and empties the accumulated figure; any other code but 0 drops the discount
        // to 100, yet the card stays on the bill.
        if (BillType == 117 && EditMode != QLatin1Char('I')) {
            const QVariantList r = CallServer(1072, {GetUserID(), GetCompanyID(), cardId, ParseFloat(lblSumTo->text()),
                                                     ParseFloat(lblPreferential->text()), 0, 0.0, 0});
            const int code = ResultCode(r);
            if (code == 22) {
                edtPeriodDiscSum->clear();
            } else if (code != 0) {
                discount = 100;
                members::ShowMemberCardCheckError(code, QStringLiteral(",会员卡折扣失效!"), r.value(6).toDouble());
            }
        }
        CurrentDiscount = int(std::lround(discount));
        VIPDiscount = CurrentDiscount;
        if (CardAutoDiscount)
            ApplyCardAmountBandDiscount();
        else
            ApplyTillMemberPrices(discount / 100.0, 1);
        // The amount band may have replaced the card's own rate. With a card at 95 and a band of
        // 90, 90 is carried on to the final display below.
        discount = CurrentDiscount;
        RecalcRetailTotals();
    }
    if (saveCard && storedValue) {
        StoredValueCard = true;
        if (members::IsCardReaderEnabled(false)) {
            double onCard = 0, limit = 0;
            if (!members::ReadIcCardBalance(onCard, limit))
                return false;
            edtCardOdd->setText(RoundByKindText(3, onCard));
            // CardBalance still holds the database amount here. With the lock setting on, 120 on
            // the card against 100 in the database locks the card and refuses it; with it off, the
            // card's own amount is taken over below.
            if (CardBalanceLock && std::abs(onCard - CardBalance) > 0.00001) {
                say(QStringLiteral("系统提示"), QStringLiteral("此会员的储值卡金额和数据库中不符,将被锁卡！"));
                members::LockMemberCard(edtCardNO->text());
                return false;
            }
            CardBalance = onCard;
            CardOverdraft = limit;
        } else {
            // Without a reader, the card is read again so that the balance dates from after the
            // server check and the re-pricing.
            TClientDataSet again;
            if (!members::LoadMemberCard(again, cardNo) || again.RecordCount() == 0)
                return false;
            CardBalance = number(again, "BalanceMoney");
            CardOverdraft = number(again, "LimitOverdrawMoney");
            edtCardOdd->setText(RoundByKindText(3, CardBalance));
        }
        // The money that can be spent is balance plus overdraft, for example 100 + 50 = 150. It
        // comes from the record read at the start, not from the balance just taken from a reader.
        AvailableStoredValue = number(card, "BalanceMoney") + number(card, "LimitOverdrawMoney");
        if (!MemberCard)
            discount = 100;
        // The grid is rebuilt first, then the card's row is filled, then the change is updated and
        // the goods lock is set. The password check comes last because it reads the amount from
        // the card's row.
        BuildPayGrid();
        AutoFillStoredValuePayment(edtCardNO->text());
        UpdateReceivedAndChange();
        LockGoodsAfterPayment();
        if (askPassword && !CheckStoredValuePayment())
            return false;
    }
    // CheckStoredValuePayment can return true and still switch StoredValueCard off when the
    // balance does not cover the amount. A card that was to pay and gives no discount then has no
    // role left and is refused here.
    if (!MemberCard && !StoredValueCard)
        return false;
    // Both fields hold whole percentages, and zero is stored as 100 so that later steps can use it
    // as a rate.
    VIPDiscount = CurrentDiscount = int(std::lround(std::abs(discount) < 0.00001 ? 100 : discount));
    pnlCardInfo->show();
    showCardDiscount(discount);
    edtCardType->setText(MemberCard && StoredValueCard ? QStringLiteral("折扣卡&储值卡")
                         : MemberCard                ? QStringLiteral("折扣卡")
                                                     : QStringLiteral("储值卡"));
    return true;
}

// Takes the card off the bill and puts back the till's default buyer and cash account. It acts
// only in mode 'E'; in other modes the card's values stay as they are.
void TfrmBillPosRetail::ClearMemberCardOnTill()
{
    if (EditMode != QLatin1Char('E'))
        return;
    // Both states are noted first because the reset below wipes them, and the last two steps
    // depend on them.
    const bool hadCard = VIPCardID > 0;
    const bool paidByCard = StoredValueCard;
    if (MemberCard)
        EditDiscount->setText(QString::number(VIPDiscount == 0 ? 100 : VIPDiscount));
    EditName->clear();
    EditQuantity->setText(QStringLiteral("1"));
    edtCardNO->clear();
    for (QLabel* l : {edtCardOdd, edtCardIntegral, edtLastCount, edtPeriodDiscSum})
        l->setText(QStringLiteral("0"));
    for (QLabel* l : {edtCardDis, edtCardType, edtHolderName, edtHolderTel, edtMemberTypeName, edtValidDATE})
        l->clear();
    pnlCardInfo->hide();
    MemberCard = StoredValueCard = CardAutoDiscount = false;
    VIPCardID = 0;
    VIPDiscount = CurrentDiscount = 100;
    AvailableStoredValue = CardBalance = CardOverdraft = CardPoints = CardMaxDiscountSum = CardNowSumTo = 0;
    CardPerMoney = CardPerPoints = CardBaseMoney = 0;
    // The defaults return only if a card was on the bill. Otherwise a buyer chosen by the cashier
    // would be lost each time a card is looked up. The settings section contains the database
    // name, so each set of accounts has its own defaults.
    if (hadCard) {
        const QString section = QStringLiteral("Retail") + GetAccountDBName();
        ClientID = ReadClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), QString(), section);
        Client_Edit->setText(ClientID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ClientID));
        // The card had shut the buyer box; option 102 decides whether it opens again.
        Client_Edit->setEnabled(SysOption(102));
        bool ok = false;
        const int mode = ycb::GetFieldByID(QStringLiteral("AAAAABY"), ClientID, QStringLiteral("ApplyPriceMode")).toInt(&ok);
        ClientPriceMode = ok ? mode : -1;
        CashAccountID = ReadClientIni(QStringLiteral("RETAIL_Accountinfo_ID"), QStringLiteral("0000100003"), section);
        if (CashAccountID.isEmpty())
            CashAccountID = QStringLiteral("0000100003");
    }
    // A card that no longer pays leaves nothing in its pay row, and the goods open again.
    if (paidByCard && StoredValuePayRow > 0) {
        MultiPayGrid->SetCells(1, StoredValuePayRow, QString());
        PayRowsChanged();
        LockGoodsAfterPayment();
    }
}

// Adds up the filled goods rows, finds the card type's band for that amount and re-prices the rows
// with its rate. If no band matches, the present rate stays.
void TfrmBillPosRetail::ApplyCardAmountBandDiscount()
{
    if (m_banding || !HasCardOnBill() || !CardAutoDiscount)
        return;
    double amount = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (!Rows[size_t(r)].SelfID.isEmpty())
            amount += num(21, r);
    // Written in fixed notation, since this text goes straight into the SQL and a large sum must
    // not appear with an exponent.
    const QString sum = QString::number(RoundByKind(3, amount), 'f', 4);
    // With option 150, earlier spending counts too. With 800 spent before and 300 on this bill,
    // 1100 is compared; without the option, 300.
    const QString compared = SysOption(150) ? QStringLiteral("T.NowSumTo + ") + sum : sum;
    TClientDataSet band;
    // Both band limits are inclusive. If an amount fits two bands, the first row returned decides,
    // as the query sets no order.
    if (!ycb::members::OpenMemberDataSet(
            band, QStringLiteral("select D.*,T.CardID,T.CardNO,T.CardState,T.HolderName,T.HolderTel,T.HolderBirth, T.HolderAdd from  AAAAACY D , "
                                 "AAAAACW T where D.MemberTypeID=T.MemberTypeID  And T.CardID = %1 And D.DiscountBegin<=%2 And D.DiscountEnd>=  %2")
                      .arg(VIPCardID)
                      .arg(compared))
        || band.RecordCount() == 0)
        return;
    const int rate = int(tillcard::number(band, "DiscountRate"));
    // The band re-prices the rows only when it changes; rows entered later take the rate.
    if (rate == CurrentDiscount && rate == VIPDiscount)
        return;
    CurrentDiscount = VIPDiscount = rate;
    edtCardDis->setText(QString::number(rate) + QLatin1Char('%'));
    EditDiscount->setText(QString::number(rate));
    // Re-pricing recalculates the totals. The flag makes a call that comes back here during that
    // work return at once, so it cannot loop.
    m_banding = true;
    ApplyTillMemberPrices(rate / 100.0, 1);
    m_banding = false;
}

// Writes price and discount of the filled goods rows, then recalculates them and the totals. Both
// arguments are fractions, so 95 percent is 0.95. Rows with a special price and gift rows keep
// their values.
void TfrmBillPosRetail::ApplyTillMemberPrices(double cardDiscount, double secondDiscount)
{
    // The promotion flag is off while the rows change and gets its former value back before the
    // totals are recalculated. A return added inside the loop would have to restore it as well.
    const bool promotion = PromotionRunning;
    PromotionRunning = false;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r) {
        ycb::bills::BillRow& b = Rows[size_t(r)];
        if (b.SelfID.isEmpty() || b.SpecialPrice == 1 || b.GiftFlag == 1)
            continue;
        if (VIPCardID > 0)
            setCell(20, r, RoundByKindText(2, ycb::members::GetMemberWarePrice(VIPCardID, b.SelfID, b.UnitID, 0, num(20, r))));
        if (hasColumn(22)) {
            // A goods without a discount of its own counts as 1, so it does not alter the product
            // below.
            const double base = b.WareDiscount > 0 ? b.WareDiscount : 1;
            double d = MinNonZero(cardDiscount, MinNonZero(base, secondDiscount));
            // With option 39 the discounts multiply, so a card at 0.9 and a goods at 0.95 give
            // 0.855, and secondDiscount plays no part. Option 146 comes last and overrides both
            // ways: a row in a promotion gets no member discount.
            if (SysOption(39))
                d = cardDiscount * base;
            if (SysOption(146) && b.Extra.PromotionIndex > 0)
                d = 1;
            setCell(22, r, RoundByKindText(4, d));
        }
        // Runs after both cells are written, because the row is worked out from them.
        RecalcRetailRow(r, false);
    }
    PromotionRunning = promotion;
    RecalcRetailTotals();
}

// Adds one row for each free goods that the card still has a right to. A count stored for the card
// itself takes precedence over that of its type: with 3 for the type and 1 for the card, 1 is
// left; with 0 for the card, the goods is not offered.
void TfrmBillPosRetail::AddMemberFreeItems()
{
    if (VIPCardID <= 0)
        return;
    TClientDataSet items;
    if (!ycb::members::OpenMemberDataSet(
            items, QStringLiteral(" SELECT DISTINCT A.WareID, (CASE WHEN D.FreeCount IS NULL THEN A.FreeCount ELSE D.FreeCount END) As FreeCount "
                                  "FROM AAAAACW C INNER JOIN  AAAACFF A ON C.CardID =%1 AND C.MemberTypeID = A.CardTypeID LEFT JOIN "
                                  " AAAACFG D ON C.CardID = D.VipCardID AND A.WareID=D.WareID "
                                  " WHERE ((CASE WHEN D.FreeCount IS NULL THEN A.FreeCount ELSE D.FreeCount END) > 0) ")
                       .arg(VIPCardID)))
        return;
    for (items.First(); !items.Eof(); items.Next()) {
        QList<ycb::TBaseRecord> found;
        // A goods that cannot be loaded is skipped and the next ones are still added.
        if (!ycb::bills::LoadWareIntoRow(BillType, tillcard::field(items, "WareID"), QString(), StockID, ycb::bills::kWareById, found)
            || found.isEmpty())
            continue;
        ycb::TBaseRecord w = found.front();
        // The unit is reset to the base unit at rate 1, so the quantity of 1 means one base unit
        // and not, say, a whole box.
        w.UnitID.clear();
        w.UnitName.clear();
        w.UnitRate = 1;
        w.UnitRowNumber = 0;
        // The row has zero price, is not merged with an equal goods and carries the free count.
        // False means that the grid has no empty row, so further items would fail too.
        if (!AddWareRow(w, true, QString(), int(tillcard::number(items, "FreeCount")), true, true, 1))
            break;
    }
}

// Opens the card's record. Level 2 of right 323 is tried first and opens it with 'M', level 1 with
// 'R'. The order matters, as an operator with both must get 'M'. If no editor is installed, the
// click does nothing.
void TfrmBillPosRetail::edtCardNOClick()
{
    TClientDataSet ds;
    const QString cardNo = edtCardNO->text().trimmed();
    if (!ycb::members::CheckMemberCardVisible(ds, cardNo)) {
        tillcard::say(QStringLiteral("提示"), QStringLiteral("没有此会员卡或无查看权限,请核实！"));
        return;
    }
    const TillCardEditorWindow& editor = tillcard::editorWindow();
    if (CheckRight(323, 2, false)) {
        if (editor)
            editor(cardNo, QLatin1Char('M'));
    } else if (CheckRight(323, 1, false)) {
        if (editor)
            editor(cardNo, QLatin1Char('R'));
    } else
        tillcard::say(QStringLiteral("提示信息"), QStringLiteral("你没有查看会员卡资料的权限,请与管理员联系！"));
}

void TfrmBillPosRetail::tbVipIntegralDisposeClick()
{
    if (!CheckRight(325, 1, true))
        return;
    if (tillcard::pointsWindow())
        tillcard::pointsWindow()(1, QString());
}

// Connects the till to the card editor and the points window. Until it has run, or when it is
// given empty callbacks, the clicks that open them do nothing.
void InstallTillCardWindows(TillCardEditorWindow editor, TillPointsWindow points)
{
    tillcard::editorWindow() = std::move(editor);
    tillcard::pointsWindow() = std::move(points);
}

void TfrmBillPosRetail::tbiAlterMemberPasswordClick() { ShowCardPasswordChange(); }

// False means that the password check failed. Too little money is handled here and still returns
// true, so a caller that needs the card to pay must test StoredValueCard afterwards.
bool TfrmBillPosRetail::CheckStoredValuePayment()
{
    const double amount = StoredValuePayRow > 0 ? ParseFloat(MultiPayGrid->Cells(1, StoredValuePayRow)) : 0.0;
    TClientDataSet ds;
    if (!ycb::members::CheckMemberCardPassword(ds, edtCardNO->text().trimmed())) {
        tillcard::say(QStringLiteral("提示信息"), QStringLiteral("储值卡刷卡失败,请输入正确的密码！"));
        return false;
    }
    // The limit is balance plus overdraft: with 100 and 50, an amount of 150 passes and 160 does
    // not. Both sides are rounded, and the small margin absorbs floating-point noise. Returns are
    // not held to it.
    if (BillType == 117 && RoundByKind(3, amount) > RoundByKind(3, CardBalance + CardOverdraft) + 0.00001) {
        tillcard::say(QStringLiteral("提示信息"), QStringLiteral("超过储值卡的余额和透支额度！"));
        // The row is emptied and the flag dropped before PayRowsChanged, so that the amount due is
        // shared out again without the card.
        MultiPayGrid->SetCells(1, StoredValuePayRow, QStringLiteral("0"));
        StoredValueCard = false;
        PayRowsChanged();
        LockGoodsAfterPayment();
    }
    return true;
}

// Asks the server whether this sale takes the card over its spending or discount limit. True lets
// the save go on, the opposite of CheckStoredValueHolder.
bool TfrmBillPosRetail::CheckMemberCardLimits()
{
    if (BillType != 117)
        return true;
    const double net = ParseFloat(lblRealSumTo->text());
    const double given = ParseFloat(lblPreferential->text());
    const QVariantList r = CallServer(1079, {GetUserID(), GetCompanyID(), VIPCardID, net, given, 0.0, 0.0, 0.0, 0.0, 0});
    const auto amount = [&r](int i) { return RoundByKindText(3, r.value(i).toDouble()); };
    // The excess is the used amount minus the limit: 1100 used with a limit of 1000 gives 100. The
    // limit's index comes first in the call.
    const auto over = [&r](int limit, int used) { return RoundByKindText(3, r.value(used).toDouble() - r.value(limit).toDouble()); };
    QString text;
    // Codes -1 and -3 leave the decision to the cashier and -2 refuses the card. Codes not listed
    // let the save go on.
    switch (ResultCode(r)) {
    case 0: return true;
    case -1:
        text = QStringLiteral("该会员卡已经超出其最高消费限额,确定继续！\r  最高限额：") + amount(5) + QStringLiteral("\r  累计消费：") + amount(6)
               + QStringLiteral("\r  本次消费：") + RoundByKindText(3, net) + QStringLiteral("\r  超额    ：") + over(5, 6);
        break;
    case -3:
        text = QStringLiteral("该会员卡已经超出其最高优惠限额,确定继续！\r  最高优惠限额：") + amount(7) + QStringLiteral("\r  累计优惠：") + amount(8)
               + QStringLiteral("\r  本次优惠：") + RoundByKindText(3, given) + QStringLiteral("\r  超额    ：") + over(7, 8);
        break;
    case -2:
        tillcard::say(QStringLiteral("系统提示"), QStringLiteral("该会员卡为非法卡！如有疑问，请与会员卡管理中心联系！"));
        return false;
    default: return true;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myokcancel"), answer, QStringLiteral("question"));
    // Any answer but OK stops the save.
    return answer == QLatin1String("myok");
}

// Reads the card's holder again and compares him with the buyer on the bill. A failed read or a
// declined change of buyer stops the save, since the bill would otherwise draw on another person's
// card.
bool TfrmBillPosRetail::CheckStoredValueHolder()
{
    namespace members = ycb::members;
    TClientDataSet ds;
    QString holder;
    if (members::IsCardReaderEnabled(false)) {
        if (!members::UpdateIcCardBalance(ds, holder, 0, 0)) {
            tillcard::say(QStringLiteral("提示信息"), QStringLiteral("储值卡刷卡失败,请检查储值卡是否正确插入！"));
            return true;
        }
    } else if (!members::CheckCardNoBalance(ds, edtCardNO->text().trimmed(), holder, 0, 0)) {
        return true;
    }
    if (holder == ClientID)
        return false;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息？"), QStringLiteral("储值卡持卡人和刷卡的往来单位不相同,是否改写为持卡人！"), QStringLiteral("myyesno"),
                    answer, QStringLiteral("Question"));
    // A yes in this dialog also comes back as "myok".
    if (answer != QLatin1String("myok"))
        return true;
    // Focus leaves the buyer box before its text is replaced, so that the box's exit handling runs
    // on the old content and cannot undo the new name.
    if (Client_Edit->hasFocus())
        stock_edit->setFocus();
    ClientID = holder;
    Client_Edit->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), holder));
    Client_Edit->setEnabled(false);
    if (MemberCard) {
        edtCardDis->setText(RoundByKindText(4, VIPDiscount) + QLatin1Char('%'));
        EditDiscount->setText(RoundByKindText(4, VIPDiscount));
    } else if (StoredValueCard) {
        edtCardDis->setText(QStringLiteral("100"));
    }
    return false;
}
