// The table of the money bill types.
#include "bills/money/MoneyBillTypes.h"

#include <QtCore/QHash>
#include <cmath>
#include <initializer_list>

namespace ycb::bills {

namespace {

// A plain linear search over a brace list. The classification functions below test their types
// with it, so a type absent from the lists of a function falls through to that function's last
// return.
bool moneyTypeIn(int t, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == t)
            return true;
    return false;
}

// These role keys are copied into the table on its first lookup, so that lookup has to come after
// static initialisation has built them. MoneyAccountDefault spells the same texts out again as its
// keys; a changed key must be changed in both places.
const QString kCashBank = QStringLiteral("ACCOUNT_CASH_BANK_ID");
const QString kExpenseSum = QStringLiteral("ACCOUNT_EXPENSE_SUM_ID");
const QString kOtherIncome = QStringLiteral("ACCOUNT_OTHER_INCOME_ID");
const QString kFixedAsset = QStringLiteral("ACCOUNT_FIXED_ASSET_ID");
const QString kRootIncome = QStringLiteral("ACCOUNT_ROOT_INCOME_ID");
const QString kRootOutlay = QStringLiteral("ACCOUNT_ROOT_OUTLAY_ID");
const QString kRootDebt = QStringLiteral("ACCOUNT_ROOT_DEBT_ID");

// Groups the three grid captions so that a table row can pass them as one braced argument.
struct Columns {
    const char* c1;
    const char* c2;
    const char* c3;
};

// Builds the part every type has. The flags settle, settleMode, onlinePay and invoice stay false
// and the settlement captions stay empty until settling(), receiving() or the table code sets
// them.
MoneyBillType row(int type, const char* caption, int kind, const char* letter, const QString& rowClass, const char* partner,
                  Columns cols, const char* account = "", const char* amount = "")
{
    MoneyBillType m;
    m.type = type;
    m.caption = QString::fromUtf8(caption);
    m.headerKind = kind;
    m.settleLetter = QString::fromUtf8(letter);
    m.rowClassRole = rowClass;
    m.partnerLabel = QString::fromUtf8(partner);
    m.col1 = QString::fromUtf8(cols.c1);
    m.col2 = QString::fromUtf8(cols.c2);
    m.col3 = QString::fromUtf8(cols.c3);
    m.accountLabel = QString::fromUtf8(account);
    m.amountLabel = QString::fromUtf8(amount);
    return m;
}

// Takes the row by value and returns the changed copy, so the calls can be nested inside one
// another. onlinePay is switched on together with settle; `mode` false, as for 180, gives the
// settlement panel without the by-bill / by-goods choice.
MoneyBillType settling(MoneyBillType m, bool mode, const char* arAp, const char* prepare)
{
    m.settle = true;
    m.settleMode = mode;
    m.onlinePay = true;
    m.arApLabel = QString::fromUtf8(arAp);
    m.prepareLabel = QString::fromUtf8(prepare);
    return m;
}

// Sets the two captions only and leaves the settlement flags alone. Rows that are not wrapped in
// it, such as 176, keep both captions empty.
MoneyBillType receiving(MoneyBillType m, bool receive)
{
    m.receiveLabel = receive ? QStringLiteral("应收款") : QStringLiteral("应付款");
    m.preReceiveLabel = receive ? QStringLiteral("预收款") : QStringLiteral("预付款");
    return m;
}

QHash<int, MoneyBillType> buildMoneyTypes()
{
    const Columns account{"账户编号", "账户名称", "金额"};
    const Columns expense{"费用编号", "费用名称", "金额"};
    const Columns income{"收入编号", "收入名称", "金额"};
    QList<MoneyBillType> all;
    all << receiving(settling(row(171, "收 款 单", 3, "M", kCashBank, "付款单位", account), true, "应收金额", "预收款单"), true);
    all << receiving(settling(row(172, "付 款 单", 3, "M", kCashBank, "收款单位", account), true, "应付金额", "预付款单"), false);
    all << receiving(row(173, "现 金 费 用 单", 1, "", kExpenseSum, "", expense), false);
    all << receiving(row(174, "一 般 费 用 单", 0, "", kExpenseSum, "往来单位", expense, "付款账户", "实付金额"), false);
    all << receiving(row(175, "其 它 收 入", 0, "", kOtherIncome, "付款单位", {"收入编号", "收入名称", "收入金额"}, "收款账户", "实收金额"), true);
    all << row(176, "银行存取款单", 2, "", kCashBank, "", {"账户编号", "账户名称", "收款金额"}, "付款账户", "实付金额");
    // 177 and 178 get their arApLabel by hand because settling() would also turn on the settlement
    // panel and onlinePay for them.
    MoneyBillType lend = receiving(row(177, "职员借款单", 3, "M", kCashBank, "借款职员", account), false);
    lend.arApLabel = QStringLiteral("应付金额");
    all << lend;
    MoneyBillType repay = receiving(row(178, "职员还款单", 3, "M", kCashBank, "还款职员", account), true);
    repay.arApLabel = QStringLiteral("应收金额");
    all << repay;
    all << receiving(settling(row(180, "代收货款单", 3, "M", kCashBank, "付款单位", account), false, "应收金额", "预收款单"), true);
    all << row(182, "固 定 资 产 购 置", 0, "", kFixedAsset, "供货单位", {"编号", "名称", "金额"}, "付款账户", "实付金额");
    all << row(183, "固 定 资 产 变 卖", 0, "", kFixedAsset, "收购单位", {"编号", "名称", "金额"}, "收款账户", "实收金额");
    all << row(184, "固 定 资 产 折 旧", 1, "", kFixedAsset, "", {"编号", "名称", "折旧金额"});
    all << row(185, "待 摊 费 用 发 生", 1, "", kCashBank, "", {"账户编号", "账户名称", "支款金额"});
    all << row(186, "待 摊 费 用 摊 销", 1, "", kExpenseSum, "", {"费用编号", "摊销费名称", "金额"});
    all << row(187, "调 账-应 收 款 增 加", 3, "", kRootIncome, "往来单位", {"收入编号", "收入名称", "增加金额"});
    all << row(188, "调 账-应 收 款 减 少", 3, "", kRootOutlay, "往来单位", {"费用编号", "费用名称", "减少金额"});
    all << row(189, "调 账-应 付 款 增 加", 3, "", kRootOutlay, "往来单位", {"费用编号", "费用名称", "增加金额"});
    all << row(190, "调 账-应 付 款 减 少", 3, "", kRootIncome, "往来单位", {"收入编号", "收入名称", "减少金额"});
    all << row(191, "调 账-资 金 增 加", 2, "", kOtherIncome, "", income, "收款账户", "实收金额");
    all << row(192, "调 账-资 金 减 少", 2, "", kExpenseSum, "", expense, "付款账户", "实付金额");
    all << row(193, "支付工资单", 2, "", kRootDebt, "", {"科目编号", "科目名称", "支付金额"}, "付款账户", "实付金额");
    all << row(194, "工资费用分配", 2, "", kExpenseSum, "", expense, "工资账户", "工资金额");
    // The invoices keep settle false although MoneySettleDirection gives 2 for 196 and 1 for 197;
    // their settlement is marked by `invoice` and the letter "I" instead.
    for (int t : {196, 197}) {
        MoneyBillType m = row(t, t == 196 ? "进货发票" : "销售发票", 3, "I", kCashBank, "开票单位", account);
        m.invoice = true;
        all << m;
    }
    all << receiving(settling(row(228, "配送付款单", 3, "M", kCashBank, "付款门店", account), true, "应付金额", "预付款单"), false);
    all << receiving(settling(row(229, "配送收款单", 3, "M", kCashBank, "付款门店", account), true, "应收金额", "预收款单"), true);
    // The hash is keyed by type number, and insert replaces an equal key: a number listed twice
    // above would keep its later row only.
    QHash<int, MoneyBillType> out;
    for (const MoneyBillType& m : all)
        out.insert(m.type, m);
    return out;
}

} // namespace

// The table is built once, on the first call, and never changed afterwards, so the returned
// reference stays valid until the program shuts down. An unknown type gets the shared empty row,
// not null.
const MoneyBillType& MoneyBillTypeOf(int billType)
{
    static const QHash<int, MoneyBillType> types = buildMoneyTypes();
    static const MoneyBillType none;
    // constFind reaches the stored row itself; value() would return a temporary, which cannot be
    // handed out by reference.
    const auto it = types.constFind(billType);
    return it == types.constEnd() ? none : *it;
}

QString MoneyAccountDefault(const QString& roleKey)
{
    // The codes are hierarchical, five characters first for the root class. "000010000400501"
    // starts with "0000100004", the cash and bank default, and so lies below it.
    static const QHash<QString, QString> defaults{
        {QStringLiteral("ACCOUNT_CASH_BANK_ID"), QStringLiteral("0000100004")},
        {QStringLiteral("ACCOUNT_CASH_MONEY_ID"), QStringLiteral("0000100003")},
        {QStringLiteral("ACCOUNT_EXPENSE_SUM_ID"), QStringLiteral("0000400003")},
        {QStringLiteral("ACCOUNT_OTHER_INCOME_ID"), QStringLiteral("0000300003")},
        {QStringLiteral("ACCOUNT_FIXED_ASSET_ID"), QStringLiteral("0000100002")},
        {QStringLiteral("ACCOUNT_ROOT_INCOME_ID"), QStringLiteral("00003")},
        {QStringLiteral("ACCOUNT_ROOT_OUTLAY_ID"), QStringLiteral("00004")},
        {QStringLiteral("ACCOUNT_ROOT_DEBT_ID"), QStringLiteral("00002")},
        {QStringLiteral("ACCOUNT_SHOULD_WAGE_ID"), QStringLiteral("0000200006")},
        {QStringLiteral("ACCOUNT_PREFERENTIAL_ID"), QStringLiteral("000040000300006")},
        {QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"), QStringLiteral("0000200001")},
        {QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"), QStringLiteral("0000100005")},
        {QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"), QStringLiteral("0000100011")},
        {QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"), QStringLiteral("0000200007")},
        {QStringLiteral("ACCOUNT_ALIBA_ID"), QStringLiteral("000010000400501")},
        {QStringLiteral("ACCOUNT_WEIXIN_ID"), QStringLiteral("000010000400502")},
        {QStringLiteral("ACCOUNT_BSTPAY_ID"), QStringLiteral("000010000400503")},
    };
    return defaults.value(roleKey);
}

// Works because no table row uses type 0, the number of the empty row.
bool IsMoneyBillWindowType(int billType) { return MoneyBillTypeOf(billType).type != 0; }

// These are exactly the types whose table row has the letter "M". Neither list is derived from the
// other, so they have to be kept in step by hand.
bool AllowsNonPositiveMoneyAmount(int t) { return moneyTypeIn(t, {171, 172, 177, 178, 180, 228, 229}); }

// For example, a detail amount of 250 on a 172 bill is stored as -250 once posted, while on a 171
// bill it stays 250. Unknown types give 1.
int PostedMoneyAmountSign(int t) { return moneyTypeIn(t, {172, 177, 183, 184, 185, 228}) ? -1 : 1; }

// Narrower than the sign above: 183, 184 and 185 store negated amounts but leave the discount as
// it is.
bool NegatesPostedDiscount(int t) { return moneyTypeIn(t, {172, 177, 228}); }

// 177 and 178 give 0 in spite of their letter "M".
int MoneySettleDirection(int t)
{
    if (moneyTypeIn(t, {171, 180, 197, 229}))
        return 1;
    if (moneyTypeIn(t, {172, 196, 228}))
        return 2;
    return 0;
}

// Not the same as the table's settle flag: 196 and 197 are true here and false there.
bool HasSettlementGrid(int t) { return MoneySettleDirection(t) != 0; }

// `prepare` matters only for the settling types: 171 gives 3, or 0 with the advance box checked,
// whereas 175 gives 3 either way. The sets do not overlap, so their order is free.
int MoneyAccountFilter(int t, bool prepare)
{
    if (moneyTypeIn(t, {171, 180, 229}))
        return prepare ? 0 : 3;
    if (moneyTypeIn(t, {175, 183}))
        return 3;
    if (moneyTypeIn(t, {172, 228}))
        return prepare ? 0 : 4;
    if (moneyTypeIn(t, {174, 182}))
        return 4;
    return 0;
}

// The two store types 228 and 229 share one filter whatever their direction, unlike 171 and 172.
int MoneyPartnerFilter(int t)
{
    if (t == 171 || t == 180)
        return 1;
    if (t == 172)
        return 2;
    if (t == 228 || t == 229)
        return 5;
    return 0;
}

// "0000400003" is cut to "00004" and gives "支出类". An ID shorter than five characters matches
// nothing and gives an empty text.
QString GetSubjectClassName(const QString& subjectId)
{
    static const QHash<QString, QString> names{{QStringLiteral("00001"), QStringLiteral("资产类")},
                                               {QStringLiteral("00002"), QStringLiteral("负债类")},
                                               {QStringLiteral("00003"), QStringLiteral("收入类")},
                                               {QStringLiteral("00004"), QStringLiteral("支出类")},
                                               {QStringLiteral("00005"), QStringLiteral("权益类")}};
    return names.value(subjectId.left(5));
}

// "0000100004" gives 1 and "0000200001" gives -1. The roots are the same five as in
// GetSubjectClassName, so 0 comes back exactly where that name is empty.
int GetSubjectClassSign(const QString& subjectId)
{
    const QString root = subjectId.left(5);
    if (root == QLatin1String("00001") || root == QLatin1String("00004"))
        return 1;
    if (root == QLatin1String("00002") || root == QLatin1String("00003") || root == QLatin1String("00005"))
        return -1;
    return 0;
}

// Compares the whole ID, not a prefix: only these four subjects themselves are barred, not those
// below them.
bool IsSubjectAllowed(const QString& subjectId)
{
    static const QStringList barred{QStringLiteral("0000100001"), QStringLiteral("0000100006"), QStringLiteral("0000200002"),
                                    QStringLiteral("0000500002")};
    return !barred.contains(subjectId);
}

// The four are the defaults of the receivable, payable, prepaid and pre-received role keys in
// MoneyAccountDefault, written here as fixed codes and not looked up by role.
bool IsPartnerLinkedSubject(const QString& subjectId)
{
    static const QStringList linked{QStringLiteral("0000100005"), QStringLiteral("0000200001"), QStringLiteral("0000100011"),
                                    QStringLiteral("0000200007")};
    return linked.contains(subjectId);
}

// The 0.001 tolerance absorbs rounding of doubles: a total of 100 with 100.0004 settled fits, with
// 100.01 it does not. A negative total such as -50 fits with any settled sum.
bool SettlementFits(double billTotal, double settled)
{
    const double free = billTotal - settled;
    return !(free < 0 && std::fabs(free) >= 0.001 && billTotal >= 0 && settled != 0);
}

} // namespace ycb::bills
