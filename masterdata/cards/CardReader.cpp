/*
 * Checks a member card and moves its stored value, on the card in the reader and in what the
 * server records. A check covers the settings, the reader, the company's mark and the card's
 * active row in AAAAACW. That row decides whether a payment is covered, while the new balance
 * starts from what the card holds when one is used. ApplyIcCardPayment and WriteIcCardReversal
 * share writeCardChange and write the card alone; the two Update functions also report the new
 * balance to the server. Card access goes through the global component, which OpenCardReader must
 * have set up.
 */
#include "masterdata/cards/CardReader.h"

#include "masterdata/cards/CardComponent.h"
#include "masterdata/cards/MemberCardData.h"

#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <algorithm>
#include <stdexcept>

namespace ycb::members {

namespace storedvalue {

void warn(const QString& text, const QString& caption = QStringLiteral("警告！"))
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

struct TCardRow {
    qint64 cardId = 0;
    QString clientId;
    double balance = 0, overdraft = 0, spendTotal = 0;
    int usedCount = 0;
};

// False covers both a failed query and a card that is missing or not in CardState 0; row is then
// left as it was passed, all zeros for a fresh TCardRow.
bool activeRow(const QString& cardNo, TCardRow& row)
{
    TClientDataSet q;
    if (!OpenMemberDataSet(q, QStringLiteral("SELECT CardID, ClientID, BalanceMoney, LimitOverdrawMoney, NowSumTo, UsedCount "
                                             "FROM AAAAACW WHERE CardNo = %1 AND CardState = 0")
                                  .arg(CardSqlText(cardNo))) ||
        q.RecordCount() == 0)
        return false;
    row.cardId = q.FieldByName(QStringLiteral("CardID")).AsInteger();
    row.clientId = q.FieldByName(QStringLiteral("ClientID")).AsString();
    row.balance = q.FieldByName(QStringLiteral("BalanceMoney")).AsFloat();
    row.overdraft = q.FieldByName(QStringLiteral("LimitOverdrawMoney")).AsFloat();
    row.spendTotal = q.FieldByName(QStringLiteral("NowSumTo")).AsFloat();
    row.usedCount = int(q.FieldByName(QStringLiteral("UsedCount")).AsInteger());
    return true;
}

// The card table decides the cover, whichever medium holds the money.
bool covers(const TCardRow& row, double signedAmount)
{
    // signedAmount is negative for a payment: with a balance of 100 and an overdraft of 50, -150
    // leaves exactly 0 and passes, while -151 does not. The small margin keeps rounding in doubles
    // from refusing an exact fit.
    return row.balance + signedAmount + row.overdraft >= -1e-9;
}

bool coveredOrSay(const TCardRow& row, double signedAmount)
{
    if (covers(row, signedAmount))
        return true;
    warn(QStringLiteral("储值卡余额不足！"), QStringLiteral("系统提示！"));
    return false;
}

double applyOp(int op, double balance, double amount)
{
    if (IsSubtractingCardOp(op))
        return balance - amount;
    if (IsAddingCardOp(op))
        return balance + amount;
    return balance;
}

QString param(const char* name)
{
    return GetSysParam(QLatin1String(name), QString());
}

// The card's mark must be one the issuing company gave out.
bool companyMarkMatches(TRestaurantMember& card, const QString& company)
{
    const QString mark = card.ReadText(cfCompanyMark).trimmed();
    // contains is true for empty text, so the mark is tested for emptiness first, or an unmarked
    // card would pass. The setting may hold several marks: with "A1,B2" a card marked B2 matches.
    if (!mark.isEmpty() && company.contains(mark))
        return true;
    warn(QStringLiteral("会员卡验证失败，请察看会员卡和对卡设备！！"));
    return false;
}

// The balance the card medium now holds goes to the server, which keeps it beside the table's.
bool sendMediumBalance(const QString& cardNo, double balance)
{
    const QVariantList r = CallServerByName(QStringLiteral("SrvSetCardMediumBalance"), {cardNo, RoundByKind(3, balance), 0});
    if (ResultCode(r) == 0)
        return true;
    warn(QStringLiteral("卡余额同步失败！"), QStringLiteral("会员卡记录更新失败！"));
    return false;
}

bool needs(const char* name, const char* message)
{
    if (!param(name).trimmed().isEmpty())
        return true;
    warn(QString::fromUtf8(message));
    return false;
}

bool readerReadyOrSay()
{
    if (IsCardReaderReady())
        return true;
    warn(QStringLiteral("发卡设备或者IC卡没有就绪！！"));
    return false;
}

} // namespace storedvalue

// The op gives the direction and the amount is expected positive. A new op has to join one of the
// two lists: applyOp leaves the balance alone for a number in neither, and only ops listed here
// are checked for cover and counted as a use.
bool IsSubtractingCardOp(int op)
{
    return op == 4098 || op == 4099 || op == 4101 || op == 4102;
}

bool IsAddingCardOp(int op)
{
    return op == 4096 || op == 4097 || op == 4100 || op == 4103 || op == opRetailReturn;
}

bool IsCardReaderReady()
{
    TRestaurantMember* g = GlobalCardComponent();
    return g && g->CustomCard && g->CustomCard->Ready;
}

bool ReadIcCardBalance(double& balance, double& overdraft)
{
    using namespace storedvalue;
    balance = overdraft = 0;
    try {
        if (!needs("MemberCardPassword", "IC卡设备密码不能为空，请先初始化！") || !readerReadyOrSay())
            return false;
        TRestaurantMember& card = *GlobalCardComponent();
        card.VIPCardNO = card.ReadText(cfCardNo).trimmed();
        // A balance or overdraft that is not a number is a failure here, not 0, and the results
        // are set only when both could be read; otherwise both stay 0.
        bool ok1 = false, ok2 = false;
        const double b = card.ReadNumber(cfBalance).toDouble(&ok1);
        const double o = card.ReadNumber(cfOverdraft).toDouble(&ok2);
        if (!ok1 || !ok2)
            return false;
        balance = b;
        overdraft = o;
        return true;
    } catch (...) {
        return false;
    }
}

bool VerifyIcCard(const QString& cardNo)
{
    using namespace storedvalue;
    if (!CanUseMemberCard(true))
        return false;
    // With no card reader in use the card passes here, before its number or its row has been
    // looked at, so true does not prove that an active row exists.
    if (!IsCardReaderEnabled(true))
        return true;
    try {
        if (!needs("MemberCardPassword", "IC卡设备密码不能为空，请先初始化！") ||
            !needs("MemberCardCompanyID", "发卡单位必须标示必须填写！！"))
            return false;
        TClientDataSet q;
        if (!CheckMemberCardVisible(q, cardNo)) {
            warn(QStringLiteral("此卡已禁用或者停用！"));
            return false;
        }
        if (!readerReadyOrSay())
            return false;
        TRestaurantMember& card = *GlobalCardComponent();
        if (!companyMarkMatches(card, param("MemberCardCompanyID").trimmed()))
            return false;
        // Stops an operation meant for one card number from going through on a different card
        // lying in the reader.
        if (card.ReadText(cfCardNo).trimmed() != cardNo.trimmed()) {
            warn(QStringLiteral("输入的卡号与卡本身号码不符，请核对！"));
            return false;
        }
        TCardRow row;
        if (!activeRow(cardNo, row) || row.clientId.isEmpty()) {
            warn(QStringLiteral("持卡人身份验证失败，请核实！"));
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool ReadIcCardNo(QString& cardNo)
{
    TRestaurantMember* card = GlobalCardComponent();
    if (!card || !card->DetectCard())
        return false;
    const QString number = card->ReadText(cfCardNo).trimmed();
    if (!VerifyIcCard(number))
        return false;
    cardNo = number;
    return true;
}

bool UpdateIcCardBalance(TClientDataSet& ds, QString& clientId, int op, double amount)
{
    using namespace storedvalue;
    try {
        if (!needs("MemberCardPassword", "IC卡设备密码不能为空，请先初始化！") || !readerReadyOrSay() ||
            !needs("MemberCardCompanyID", "发卡单位必须标示必须填写！！"))
            return false;
        TRestaurantMember& card = *GlobalCardComponent();
        if (!companyMarkMatches(card, param("MemberCardCompanyID").trimmed()))
            return false;
        card.VIPCardNO = card.ReadText(cfCardNo).trimmed();
        if (!LoadMemberCard(ds, card.VIPCardNO))
            return false;
        TCardRow row;
        if (!activeRow(card.VIPCardNO, row)) {
            warn(QStringLiteral("此卡已禁用或者停用！"));
            return false;
        }
        if (row.clientId.isEmpty()) {
            warn(QStringLiteral("持卡人身份验证失败，请核实！"));
            return false;
        }
        clientId = row.clientId;
        if (op == opVerifyOnly)
            return true;
        card.BalanceMoney = ParseFloat(card.ReadNumber(cfBalance));
        card.UseCounter = int(ParseFloat(card.ReadNumber(cfUsedCount)));
        card.SumMoney = ParseFloat(card.ReadNumber(cfSpendTotal));
        // The new figures start from the card, but cover is judged by the table row. A payment of
        // 30 on a card holding 80, with 5 uses and 20 spent, gives 50, 6 and 50; adding ops change
        // the balance only.
        if (IsSubtractingCardOp(op)) {
            if (!coveredOrSay(row, -amount))
                return false;
            card.UseCounter += 1;
            card.SumMoney += amount;
        }
        card.BalanceMoney = applyOp(op, card.BalanceMoney, amount);
        // On other kinds the new count and total stay in the component's members and only the
        // balance is written.
        if (card.CustomCard->ReadICType == ReadICTypeSet::DH_MF_800) {
            card.WriteField(cfUsedCount, RoundByKindText(3, card.UseCounter));
            card.WriteField(cfSpendTotal, RoundByKindText(3, card.SumMoney));
        }
        // The card is written before the server is told, because the balance sent is the one the
        // card now holds. A false from the last step therefore comes after the card has changed.
        card.WriteField(cfBalance, RoundByKindText(3, card.BalanceMoney));
        return sendMediumBalance(card.VIPCardNO, card.BalanceMoney);
    } catch (...) {
        return false;
    }
}

bool UpdateCardNoBalance(TClientDataSet& ds, QString& clientId, int op, const QString& cardNo, double amount)
{
    using namespace storedvalue;
    if (!needs("MemberCardCompanyID", "发卡单位必须标示必须填写！！"))
        return false;
    if (!LoadMemberCard(ds, cardNo))
        return false;
    TCardRow row;
    const bool active = activeRow(cardNo, row);
    if (!active || row.clientId.isEmpty()) {
        warn(QStringLiteral("持卡人身份验证失败，请核实！"));
        return false;
    }
    clientId = row.clientId;
    if (op == opVerifyOnly)
        return true;
    if (IsSubtractingCardOp(op) && !coveredOrSay(row, -amount))
        return false;
    // No card is touched here: the new balance starts from the table's figure, and the server is
    // told the result.
    const double balance = applyOp(op, row.balance, amount);
    try {
        return sendMediumBalance(cardNo, balance);
    } catch (...) {
        // Unlike UpdateIcCardBalance, which turns exceptions into false, this raises again with a
        // text for the operator, so callers have to catch it.
        throw std::runtime_error(QStringLiteral("把数据保存到数据库时出错，请重试！").toStdString());
    }
}

bool CheckCardNoBalance(TClientDataSet& ds, const QString& cardNo, QString& clientId, int op, double amount)
{
    using namespace storedvalue;
    if (!LoadMemberCard(ds, cardNo))
        return false;
    clientId = ds.RecordCount() > 0 ? ds.FieldByName(QStringLiteral("ClientID")).AsString() : QString();
    ds.Close();
    if (IsSubtractingCardOp(op)) {
        TCardRow row;
        activeRow(cardNo, row); // no active row: nothing covers
        if (!coveredOrSay(row, -amount))
            return false;
    }
    return true;
}

namespace storedvalue {

// The card in the reader for `cardNo`: verified and this company's, its active row in `row`;
// `card` is null without a reader. False, after its own message, when the card cannot be used.
bool cardForWrite(const QString& cardNo, TCardRow& row, TRestaurantMember*& card)
{
    // Set before VerifyIcCard, whose ReadText calls use the card password; WriteField later takes
    // its key from the component's own two.
    CardPasswordText() = param("FactoryCardPassword");
    IssuePasswordText() = param("MemberCardPassword");
    if (TRestaurantMember* g = GlobalCardComponent()) {
        g->FactoryPassWord = CardPasswordText();
        g->WriteCardPassWord = IssuePasswordText();
    }
    if (!VerifyIcCard(cardNo))
        return false;
    // Needed after VerifyIcCard all the same: that one returns true early when no reader is in
    // use, and row has to be filled here in any case.
    if (!activeRow(cardNo, row)) {
        warn(QStringLiteral("会员卡") + cardNo + QStringLiteral("已被停用或删除！"));
        return false;
    }
    card = IsCardReaderEnabled(false) ? GlobalCardComponent() : nullptr;
    return true;
}

// Balance, spending total and count of uses as the card in the reader holds them.
bool readCardFigures(TRestaurantMember& card, TCardInfo& info)
{
    try {
        if (!card.CustomCard->Ready)
            throw std::runtime_error("reader not ready");
        info.BalanceMoney = ParseFloat(card.ReadNumber(cfBalance));
        info.NowSumTo = ParseFloat(card.ReadNumber(cfSpendTotal));
        bool ok = false;
        info.UsedCount = card.ReadNumber(cfUsedCount).toInt(&ok);
        if (!ok)
            info.UsedCount = 0;
    } catch (...) {
        warn(QStringLiteral("读取卡数据失败！！"));
        return false;
    }
    return true;
}

bool writeCardFigures(TRestaurantMember& card, const TCardInfo& info)
{
    try {
        if (IsRfKind(card.CustomCard->ReadICType)) {
            card.WriteField(cfUsedCount, RoundByKindText(3, info.UsedCount));
            card.WriteField(cfSpendTotal, RoundByKindText(3, info.NowSumTo));
        }
        card.WriteField(cfBalance, RoundByKindText(3, info.BalanceMoney));
    } catch (...) {
        warn(QStringLiteral("保存卡数据失败！！"));
        return false;
    }
    return true;
}

// The card in the reader moved by `change`. A payment (`reversal` false) must be covered by the
// card table and counts a use; a reversal the server has booked is taken as it is, and value
// given back takes back the use and the spending its payment wrote.
bool writeCardChange(const QString& cardNo, double change, bool reversal)
{
    TCardRow row;
    TRestaurantMember* card = nullptr;
    if (!cardForWrite(cardNo, row, card))
        return false;
    // With no reader in use there is no medium to write: a reversal succeeds at once, and a
    // payment only has its cover checked.
    if (!card)
        return reversal || coveredOrSay(row, change);
    // The table's figures only fill the record until readCardFigures replaces them with the card's
    // own, so the change is applied to what the card holds.
    TCardInfo info{row.cardId, cardNo, row.spendTotal, row.balance, row.usedCount};
    if (!readCardFigures(*card, info))
        return false;
    if (!reversal && !coveredOrSay(row, change))
        return false;
    info.BalanceMoney += change;
    // A payment of 30 turns a balance of 100, 4 uses and 200 spent into 70, 5 and 230; its
    // reversal with +30 restores all three. Other combinations move the balance only.
    if (!reversal && change < 0) {
        info.UsedCount += 1;
        info.NowSumTo += -change;
    } else if (reversal && change > 0) {
        // Held at zero: giving back 30 on a card with 20 spent leaves 0, not -10.
        info.UsedCount = std::max(info.UsedCount - 1, 0);
        info.NowSumTo = std::max(info.NowSumTo - change, 0.0);
    }
    return writeCardFigures(*card, info);
}

} // namespace storedvalue

bool ApplyIcCardPayment(const QString& cardNo, double signedAmount) { return storedvalue::writeCardChange(cardNo, signedAmount, false); }

// The card must still pass cardForWrite; a reversal is spared only the cover check.
bool WriteIcCardReversal(const QString& cardNo, double change) { return storedvalue::writeCardChange(cardNo, change, true); }

} // namespace ycb::members
