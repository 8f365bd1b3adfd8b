/*
 * Books money movements on member cards as server bills. A bill takes separate calls in a fixed
 * order: the header, whose reply ends with the bill id, then the lines that carry this id, then
 * the post. Until the post answers 0 the bill is a draft, and a failed post has that draft
 * deleted. Issue bills share postIssueBill, differ only in the lines they supply, and show the
 * posting error themselves; SaveCardMoneyBill handles consumption, top-up and withdrawal, and
 * reports through its return value.
 */
#include "members/cards/CardMoneyBills.h"

#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberPrices.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/PostErrors.h"
#include "core/server/ClientDataSet.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QDateTime>
#include <exception>
#include <functional>
#include <iterator>

namespace ycb::members {

namespace cardmoney {
namespace {

// The position is the kind number that CardLogKindText looks up: 0 is 【刷卡消费】, 3 is 【充值】 and 15 is
// 【清空积分】. Inserting or reordering entries would relabel existing kinds.
const char* const kLogKinds[] = {"【刷卡消费】",     "【退货返款】",       "【购卡初始金额】",   "【充值】",
                                 "【支取现金】",     "【数据同步增】",     "【数据同步减】",     "【卡金额调整减少】",
                                 "【卡金额调整增加】", "【购卡费用】",       "【积分初始化】",     "【刷卡消费积分增加】",
                                 "【处理积分减少】", "【调整积分增加】",   "【调整积分减少】",   "【清空积分】"};

// The header of a card bill: the constants every bill of the family sends, then its own values.
QVariantList billHeader(int billType, const QString& number, const QString& summary, const QString& partnerId,
                        const QString& employeeId, int cardId, double total, const QString& departmentId = {},
                        bool storedValue = false, int lineFlag = 1, int headerTwenty = 2)
{
    // The header is positional: 60 slots, each given a value of a definite type by the two loops
    // or the assignments, so none goes out as an invalid QVariant. The loops must come first, as
    // slot 25 gets an empty text there and the department later.
    QVariantList h(60);
    for (int i : {2, 5, 21, 22, 24, 29, 34, 37, 41, 46, 47, 50, 53, 56, 57, 58, 39, 40, 42, 43, 44})
        h[i] = 0;
    for (int i : {8, 12, 13, 15, 17, 23, 25, 31, 32, 33, 36, 38, 48, 49, 52, 54, 55})
        h[i] = QString();
    h[0] = GetUserID();
    h[1] = GetCompanyID();
    // The business date at midnight, not the clock time of the call.
    h[3] = GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    h[4] = number;
    h[6] = billType;
    h[7] = summary;
    h[9] = partnerId;
    h[10] = partnerId;
    h[11] = employeeId;
    h[14] = QStringLiteral("1");
    h[16] = QStringLiteral("1");
    h[18] = GetUserID();
    h[19] = headerTwenty;
    h[20] = QStringLiteral("F");
    h[25] = departmentId;
    h[26] = cardId;
    h[27] = false;
    h[28] = storedValue;
    h[30] = 0.0;
    h[35] = total;
    h[45] = lineFlag;
    h[51] = GetShopID();
    h[59] = 0;
    return h;
}

QVariantList billLine(int billId, int billType, const QString& accountId, const QString& partnerId, const QString& employeeId,
                      double amount, int kind, double second, int origin = 1, const QString& departmentId = {})
{
    QVariantList l(72);
    // Zero goes everywhere first, then empty text into the text slots, then the real values. The
    // order matters: slots 3, 4, 5 and 58 are in the text list and are overwritten below.
    for (int i = 0; i < 72; ++i)
        l[i] = 0;
    for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 18, 22, 23, 24, 25, 28, 35, 40, 55, 56, 57, 58, 66, 68, 69})
        l[i] = QString();
    l[0] = GetUserID();
    l[1] = GetCompanyID();
    l[2] = billId;
    l[3] = accountId;
    l[4] = partnerId;
    l[5] = employeeId;
    l[21] = amount;
    l[29] = GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd"));
    l[30] = kind;
    l[34] = second;
    l[36] = origin;
    l[37] = billType;
    l[41] = 1;
    l[58] = departmentId;
    l[60] = 1;
    return l;
}

// A system account of the login, else its default.
QString cardSystemAccount(const char* key, const char* fallback)
{
    const QString id = SystemAccountID(QString::fromLatin1(key));
    return id.isEmpty() ? QString::fromLatin1(fallback) : id;
}

// Its result is not tested, nor a refusal: the bill is left to the server's stage timeout.
void deleteDraft(int billType, int billId)
{
    // Callers are already on their way out with an error of their own, so an exception here must
    // not replace it.
    try {
        CallServer(1054, {GetUserID(), GetCompanyID(), GetMachineTag(), billType, billId, 0});
    } catch (const std::exception&) {
    }
}

QString nextBillNumber(int billType)
{
    const QString prefix = bills::frame::BillNumberPrefix();
    return FormatBillNumber(bills::frame::LastBillCounter(prefix, billType), bills::frame::BillNumberFormat(billType),
                            QDateTime(GetBusinessDate(), QTime(0, 0)));
}

// The issue bills: header, lines (their results are the post's to judge), post. On failure the
// draft and the card row just issued go and the posting error is shown.
bool postIssueBill(CardIssueBill& card, int billType, const QString& summary, double total, int lineFlag, int headerTwenty,
                   const std::function<QList<QVariantList>(int billId)>& linesOf)
{
    // Declared outside the try block because the error display at the end reads slots 8 to 11. If
    // the post was never reached they are simply empty texts.
    QVariantList post;
    int code = -1;
    card.billId = -1;
    try {
        const QVariantList head = CallServer(1006, billHeader(billType, nextBillNumber(billType), summary, card.partnerId, card.employeeId,
                                                              card.cardId, total, card.departmentId, card.storedValueType, lineFlag,
                                                              headerTwenty));
        // The last value of the reply is the bill id; an empty reply counts as -1.
        card.billId = head.isEmpty() ? -1 : head.last().toInt();
        // A negative id doubles as the error code. If the reply ends in -5, no lines are sent, and
        // -5 is what ShowPostError gets. With a valid id the post's result replaces this value.
        code = card.billId;
        if (card.billId >= 0) {
            // The lines are built only now, because each one has to carry the id that the header
            // call returned.
            for (const QVariantList& line : linesOf(card.billId))
                CallServer(1007, line);
            post = CallServer(1033, {GetUserID(), GetCompanyID(), AppInfo().IndustryCode, card.billId, billType,
                                     CheckRight(590, 1, false) ? 1 : 0, 0, -9999, QString(), QString(), QString(), QString()});
            // Slot 7 holds the post's result, and 0 is the only success. A reply too short to have
            // that slot becomes -9999, so it cannot pass for a posted bill.
            code = post.size() > 7 ? post.value(7).toInt() : -9999;
        }
    } catch (const std::exception&) {
        // Also reached when a line or the post throws after the header was stored; card.billId
        // then still names the draft to delete.
        code = -1;
    }
    if (code == 0)
        return true;
    deleteDraft(billType, card.billId);
    TClientDataSet ds;
    try {
        // The card is removed by its number, so it must already have been stored when this
        // function is called. An exception here is swallowed, so that the posting error is still
        // shown.
        DeleteMemberCard(ds, card.cardNo);
    } catch (const std::exception&) {
    }
    bills::ShowPostError(code, post.value(8).toString(), post.value(9).toString(), post.value(11).toString(), post.value(10).toString());
    return false;
}

} // namespace
} // namespace cardmoney

// The gift is booked on a line of its own and is not part of the header's total. With amount 100,
// gift 20 and lineFlag 0 the lines are 100 of kind 1001, 100 of kind 1010 and 20 of kind 1011,
// under a total of 100. With lineFlag 1 the 1010 line is left out.
bool SaveCardDepositBill(CardIssueBill& card, const QString& accountId, const QString& summary, int billType, double amount,
                         double gift, int lineFlag, int headerTwenty)
{
    using namespace cardmoney;
    return postIssueBill(card, billType, summary, amount, lineFlag, headerTwenty, [&](int billId) {
        QList<QVariantList> lines;
        lines << billLine(billId, billType, accountId, card.partnerId, card.employeeId, amount, 1001, amount, 2, card.departmentId);
        if (lineFlag == 0)
            lines << billLine(billId, billType, cardSystemAccount("ACCOUNT_CASH_MONEY_ID", "0000100003"), card.partnerId,
                              card.employeeId, amount, 1010, amount, 2, card.departmentId);
        // A gift of zero or less adds no line. This line names the logged-in user in place of the
        // card's employee, and no department.
        if (gift > 0)
            lines << billLine(billId, billType, cardSystemAccount("ACCOUNT_PREFERENTIAL_ID", "000040000300006"), card.partnerId,
                              GetUserID(), gift, 1011, gift, 1);
        return lines;
    });
}

// Takes the same parameters as SaveCardDepositBill, but the unnamed one has no effect. Both lines
// are sent whatever `lineFlag` is; the flag only goes into the header.
bool SaveCardFeeBill(CardIssueBill& card, const QString& accountId, const QString& summary, int billType, double amount,
                     double /*unused*/, int lineFlag, int headerTwenty)
{
    using namespace cardmoney;
    return postIssueBill(card, billType, summary, amount, lineFlag, headerTwenty, [&](int billId) {
        return QList<QVariantList>{
            billLine(billId, billType, accountId, card.partnerId, card.employeeId, amount, 1001, amount, 2, card.departmentId),
            billLine(billId, billType, cardSystemAccount("ACCOUNT_CASH_MONEY_ID", "0000100003"), card.partnerId, card.employeeId,
                     amount, 1010, amount, 2, card.departmentId)};
    });
}

// Any mode other than consumption and top-up gets the withdrawal text. A top-up of 100 with a gift
// of 20 reads 充值100.00元，赠送20.00元 when amounts have two decimals.
QString CardMoneyBillSummary(int mode, const QString& cardNo, double amount, double gift)
{
    // The summary shows every amount decimal (100.00), not the shortest text of the amount.
    auto money = [](double v) { return QString::number(RoundByKind(3, v), 'f', GetKindDecimals(3)); };
    const QString a = money(amount), g = money(gift);
    if (mode == CardConsumption)
        return QStringLiteral("【会员消费收款】，为卡号：[") + cardNo + QStringLiteral("]消费") + a + QStringLiteral("元，赠送") + g +
               QStringLiteral("元");
    if (mode == CardTopUp)
        return QStringLiteral("【会员卡充值】收款，为卡号：[") + cardNo + QStringLiteral("]充值") + a + QStringLiteral("元，赠送") + g +
               QStringLiteral("元");
    return QStringLiteral("【会员卡取款】支出，从卡号：[") + cardNo + QStringLiteral("]取款") + a + QStringLiteral("元，扣赠") + g +
           QStringLiteral("元");
}

// Returns 0 once the bill is posted and the counter advanced; any other value is a failure, and no
// message is shown here. `billType` and `billId` are results, but they stay untouched when the
// account check at the top fails.
int SaveCardMoneyBill(TClientDataSet& ds, int cardId, const QString& cardNo, const QString& employeeId,
                      const QString& partnerId, const QString& accountId, double amount, double gift, int mode, int& billType,
                      int& billId)
{
    using namespace cardmoney;
    if (!CheckCardMoneyAccounts(ds))
        return -1;
    // Consumption is 181, top-up 171, and every other mode is booked as a withdrawal, 172.
    billType = mode == CardConsumption ? 181 : mode == CardTopUp ? 171 : 172;
    const QString prefix = bills::frame::BillNumberPrefix();
    const int counter = bills::frame::LastBillCounter(prefix, billType);
    const QString number =
        FormatBillNumber(counter, bills::frame::BillNumberFormat(billType), QDateTime(GetBusinessDate(), QTime(0, 0)));
    // A refused call (a right the operator lacks) stores nothing beyond a draft, which goes.
    billId = -1;
    try {
        const QVariantList head = CallServer(1006, billHeader(billType, number, CardMoneyBillSummary(mode, cardNo, amount, gift),
                                                              partnerId, employeeId, cardId, amount));
        billId = head.isEmpty() ? -1 : head.last().toInt();
    } catch (const std::exception&) {
        return -1;
    }
    // A refused header stops here; the draft delete is asked for all the same.
    if (billId < 0) {
        deleteDraft(billType, billId);
        return billId;
    }
    QList<QVariantList> lines;
    lines << billLine(billId, billType, accountId, partnerId, employeeId, amount, 1001, 0);
    // Consumption needs a counter-entry: spending 50 puts 50 on the given account and -50 on the
    // prepaid one, so the two lines add up to zero.
    if (mode == CardConsumption)
        lines << billLine(billId, billType, cardSystemAccount("ACCOUNT_PREPARE_RECEIVE_ID", "0000200007"), partnerId, employeeId,
                          -amount, 1001, 0);
    if (gift > 0)
        lines << billLine(billId, billType, cardSystemAccount("ACCOUNT_PREFERENTIAL_ID", "000040000300006"), partnerId, employeeId, gift,
                          1011, gift);
    int posted = -9999;
    try {
        for (const QVariantList& line : lines) {
            // Unlike in postIssueBill, each line's result counts here. The first negative one
            // stops the bill before the post, and its code is returned.
            const int r = ResultCode(CallServer(1007, line));
            if (r < 0) {
                deleteDraft(billType, billId);
                return r;
            }
        }
        const QVariantList post = CallServer(1033, {GetUserID(), GetCompanyID(), AppInfo().IndustryCode, billId, billType,
                                                    CheckRight(590, 1, false) ? 1 : 0, 0, -9999, QString(), QString(), QString(),
                                                    QString()});
        posted = post.size() > 7 ? post.value(7).toInt() : -9999;
    } catch (const std::exception&) {
        posted = -1;
    }
    if (posted != 0) {
        deleteDraft(billType, billId);
        return posted;
    }
    // The counter moves on only after a successful post, so a failed attempt does not use up a
    // bill number.
    try {
        // The prefix comes from the workstation's settings; quoted all the same.
        SrvPrepareSQL(QStringLiteral("update AAAACEH set CountMax=CountMax+1 where MachineNum = %1 And BillType=%2")
                          .arg(CardSqlText(prefix))
                          .arg(billType));
    } catch (const std::exception&) {
        deleteDraft(billType, billId);
        return -99;
    }
    return 0;
}

// The arguments are positional, so their order must match what call 1346 expects. The last value
// of the reply is the result, and an empty reply gives -1. Exceptions are not caught here and
// reach the caller.
qint64 SrvMemberCardTransaction(const CardTransaction& t)
{
    const QVariantList r = CallServer(
        1346, {GetUserID(), GetCompanyID(), GetShopID(), t.kind, t.billType, t.billId, QString(), t.cardId, t.partnerId, t.accountId,
               t.employeeId, GetUserID(), 0, 0, t.points, t.gift, t.change, GetBusinessDateText(), 1, t.payerName, t.payerIdentity,
               t.payerMemo, 0});
    return r.isEmpty() ? -1 : r.last().toLongLong();
}

QString CardLogKindText(int kind)
{
    // Valid kinds are 0 to 15. Anything else gives an empty text instead of reading past the
    // table, and the cast keeps the comparison signed.
    if (kind < 0 || kind >= int(std::size(cardmoney::kLogKinds)))
        return {};
    return QString::fromUtf8(cardmoney::kLogKinds[kind]);
}

} // namespace ycb::members
