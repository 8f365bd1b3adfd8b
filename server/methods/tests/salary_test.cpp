// The salary methods: items and formula items, the formula check and the expression the sheet
// evaluates through client SQL, the monthly rows with the server's totals, the copy of the month
// before, the salary payment's month total, and the rights each needs.
#include "MethodsFixture.h"
#include "server/store/Password.h"

#include <QRegularExpression>

namespace {

using methodtest::SessionTest;

const QString kBase = QStringLiteral("基本工资");
const QString kDuty = QStringLiteral("岗位津贴");
const QString kBonus = QStringLiteral("奖金");
const QString kTax = QStringLiteral("个税");

class SalaryMethods : public SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("salary")));
        admin = login(QStringLiteral("00000"), QString());
        ASSERT_EQ(add(kDuty, 1), 0);
        ASSERT_EQ(add(kBonus, 1), 0);
        ASSERT_EQ(add(kTax, 0), 0);
        ASSERT_EQ(code(call(*admin, 1288, {QString(), QString(), kBonus, QString(), 1, 0})), 0);
        ASSERT_EQ(code(call(*admin, 1288, {QString(), QString(), kTax, QString(), 1, 0})), 0);
    }

    qint64 add(const QString& name, int kind, wire::Channel* ch = nullptr)
    {
        return code(call(ch ? *ch : *admin, 1284, {QString(), QString(), name, kind, 0, QString(), QStringLiteral("2026-12-01"), 1, 0}));
    }
    qint64 saveFormula(const QString& item, const QString& text)
    {
        return code(call(*admin, 1296, {QString(), QString(), item, text, 0}));
    }
    qint64 checkFormula(const QString& item, const QString& text)
    {
        return code(call(*admin, 1297, {QString(), QString(), text, item, 0}));
    }
    QString field(const QString& item)
    {
        return scalar(QStringLiteral("SELECT OtherSalary FROM AAAAADP WHERE DeleteFlag = 0 AND ItemName = ?"), {item}).toString();
    }
    // The item's expression with the values put in as the sheet puts them, asked of the server
    // as the sheet asks it; an invalid QVariant when the request fails or gives no value.
    QVariant evaluate(const QString& item, const QHash<QString, double>& values)
    {
        if (code(call(*admin, 1291, {QString(), QString(), field(item), 0})) < 0)
            return {};
        const wire::Reply p = pull(*admin, QStringLiteral("QueryProvider2"));
        QString e = p.packet->rows.value(0).value(0).toString();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const QString n = QString::number(it.value(), 'f', 4);
            e.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(it.key())), it.value() < 0 ? u'(' + n + u')' : n);
        }
        if (code(call(*admin, 1223, {QStringLiteral("Select ") + e, 0})) < 0)
            return {};
        const wire::Reply r = pull(*admin, QStringLiteral("QueryProvider2"));
        const QVariant v = r.packet ? r.packet->rows.value(0).value(0) : QVariant();
        return v.isNull() ? QVariant() : v;
    }
    void addEmployee(const QString& selfId, const QString& code, double wage, int left = 0)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum, BasicWage, Abdicate) "
                                                     "VALUES (?, '00000', ?, ?, 0, ?, ?)"));
        ins.bindAll({selfId, code, code, wage, left});
        ASSERT_TRUE(ins.step() || ins.error().isEmpty()) << ins.error().toStdString();
    }
    // 30 slot values, the first ones given.
    QVariantList row(int year, int month, const QString& employee, const QVariantList& slotValues, double gross = 0, double deduct = 0,
                     double net = 0)
    {
        QVariantList a{QString(), QString(), year, month, employee, gross, deduct, net};
        for (int k = 0; k < 30; ++k)
            a << (k < slotValues.size() ? slotValues[k] : QVariant());
        a << 0;
        return a;
    }
    std::unique_ptr<wire::Channel> clerk(const QString& id, const QList<QPair<int, int>>& rights)
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({id, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText(rights)});
        ins.step();
        return login(id, QStringLiteral("pw"));
    }
};

// The formula language: precedence, decimals, blocks, and what the check refuses. Each case is
// saved on 奖金 and, when accepted, evaluated with 基本工资 3000, 岗位津贴 500, 应发合计 3600 and
// 实发合计 3400 as the sheet evaluates it.
TEST_F(SalaryMethods, FormulasAreCheckedStoredAndEvaluatedOnTheServer)
{
    const struct {
        const char* what;
        const char* text;
        qint64 code;
        double value;
    } cases[] = {
        {"* before +", "[基本工资]+[岗位津贴]*2", 0, 4000},
        {"parentheses first", "([基本工资]+[岗位津贴])*2", 0, 7000},
        {"- left to right", "[基本工资]-[岗位津贴]-100", 0, 2400},
        {"/ left to right", "[基本工资]/4/3", 0, 250},
        {"whole numbers divide as decimals", "10/4", 0, 2.5},
        {"unary minus", "-[岗位津贴]+1000", 0, 500},
        {"a negative value put in is no comment", "[基本工资]-(-[岗位津贴])", 0, 3500},
        {"the totals", "[应发合计]-[实发合计]", 0, 200},
        {"condition true", "开始\r\n如果  [基本工资]>2000 则\r\n[基本工资]*0.1\r\n否则\r\n   0\r\n结束\r\n", 0, 300},
        {"condition false", "开始\r\n如果 [基本工资]>=5000 则\r\n1\r\n否则\r\n2\r\n结束\r\n", 0, 2},
        {"并且 before 或者", "开始\r\n如果 [基本工资]>5000 或者 [岗位津贴]=500 并且 [基本工资]<>0 则\r\n1\r\n否则\r\n2\r\n结束", 0, 1},
        {"first branch that holds, no 否则 gives 0", "开始\r\n如果 [基本工资]<1 则\r\n1\r\n如果 [基本工资]<=3000 则\r\n7\r\n结束", 0, 7},
        {"no branch holds, no 否则", "开始\r\n如果 [基本工资]<1 则\r\n1\r\n结束", 0, 0},
        {"a block inside arithmetic", "100+开始 如果 ([岗位津贴]<600) 则 50 否则 0 结束*2", 0, 200},
        {"division by 0", "[基本工资]/0", -2, 0},
        {"division by a constant 0", "[基本工资]/(2-2)", -2, 0},
        {"refers to itself", "[奖金]+1", -1, 0},
        {"unknown item", "[加班费]*2", -3, 0},
        {"a condition is no value", "[基本工资]>1", -2, 0},
        {"a value is no condition", "开始\r\n如果 1 则\r\n2\r\n结束", -2, 0},
        {"the button's template left", "开始\r\n如果     则\r\n...\r\n结束", -2, 0},
        {"an operator without operand", "[基本工资]+", -2, 0},
        {"a bracket not closed", "([基本工资]", -2, 0},
        {"an item not closed", "[基本工资+1", -2, 0},
        {"a block not ended", "开始 如果 [基本工资]>1 则 2", -2, 0},
        {"a stray character", "[基本工资]%2", -2, 0},
    };
    const QHash<QString, double> values{{QStringLiteral("BaseSalary"), 3000},
                                        {field(kDuty), 500},
                                        {QStringLiteral("ShouldSalary"), 3600},
                                        {QStringLiteral("ActualSalary"), 3400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(checkFormula(kBonus, text), c.code);
        EXPECT_EQ(saveFormula(kBonus, text), c.code);
        if (c.code != 0) {
            EXPECT_NE(scalar(QStringLiteral("SELECT Formula FROM AAAAADO WHERE ItemName = ?"), {kBonus}).toString(), text) << "refused, not stored";
            continue;
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT Formula FROM AAAAADO WHERE ItemName = ?"), {kBonus}).toString(), text) << "stored as typed";
        const QVariant v = evaluate(kBonus, values);
        ASSERT_TRUE(v.isValid());
        EXPECT_DOUBLE_EQ(v.toDouble(), c.value);
    }

    // A divisor that is 0 only in the month's values gives no value: the sheet leaves the item.
    ASSERT_EQ(saveFormula(kBonus, QStringLiteral("[基本工资]/[岗位津贴]")), 0);
    EXPECT_FALSE(evaluate(kBonus, {{QStringLiteral("BaseSalary"), 3000}, {field(kDuty), 0}}).isValid());
    EXPECT_DOUBLE_EQ(evaluate(kBonus, values).toDouble(), 6);

    // Through another formula: 个税 names 奖金, so 奖金 may not name 个税.
    ASSERT_EQ(saveFormula(kTax, QStringLiteral("[奖金]*0.1")), 0);
    EXPECT_EQ(checkFormula(kBonus, QStringLiteral("[个税]+1")), -1);
    EXPECT_EQ(saveFormula(kBonus, QStringLiteral("[岗位津贴]+[个税]")), -1);
    // A blank text is stored without a check and takes the formula away.
    EXPECT_EQ(saveFormula(kBonus, QStringLiteral("  \r\n")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT HaveFormula FROM AAAAADP WHERE ItemName = ?"), {kBonus}).toInt(), 0);
    ASSERT_EQ(code(call(*admin, 1291, {QString(), QString(), field(kBonus), 0})), 0);
    EXPECT_EQ(pull(*admin, QStringLiteral("QueryProvider2")).packet->rows.value(0).value(0).toString(), QString());
    // An item without a formula item has no expression.
    EXPECT_LT(code(call(*admin, 1291, {QString(), QString(), field(kDuty), 0})), 0);
}

// Adding, renaming, moving and deleting items: the refusals the dialog reports and what they
// leave stored.
TEST_F(SalaryMethods, ItemsKeepUniqueNamesThirtySlotsAndRefuseChangesWhileInUse)
{
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADP")).toInt();
    const struct {
        const char* what;
        QString name;
        int kind;
        qint64 code;
    } bad[] = {
        {"empty", QString(), 1, -3},
        {"blanks", QStringLiteral("   "), 1, -3},
        {"over-long", QString(51, u'薪'), 1, -3},
        {"a bracket, which formulas could not name", QStringLiteral("补[贴]"), 1, -3},
        {"a kind that is neither add nor deduct", QStringLiteral("餐补"), 3, -3},
        {"the name of a live item", kDuty, 1, -2},
        {"a server item's name", kBase, 0, -2},
        {"a name differing by trailing blanks", kDuty + QStringLiteral("  "), 1, -2},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(add(b.name, b.kind), b.code);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADP")).toInt(), before) << "nothing stored";

    // A quote is an ordinary character of a name.
    EXPECT_EQ(add(QStringLiteral("餐补'A"), 1), 0);
    for (int i = 5; i <= 30; ++i)
        ASSERT_EQ(add(QStringLiteral("项目%1").arg(i), i % 2), 0) << i;
    EXPECT_EQ(add(QStringLiteral("第31项"), 1), -1);
    const QStringList values_ = [&] {
        QStringList s;
        store::Stmt q(db->handle(), QStringLiteral("SELECT OtherSalary FROM AAAAADP WHERE DeleteFlag = 0 AND ComputeFlag IN (0, 1)"));
        while (q.step())
            s << q.text(0);
        return s;
    }();
    EXPECT_EQ(QSet<QString>(values_.begin(), values_.end()).size(), 30) << "each item its own column";

    // Deleting frees the slot for the next item.
    EXPECT_EQ(code(call(*admin, 1293, {QString(), QString(), QStringLiteral("项目30"), 0})), 0);
    EXPECT_EQ(add(QStringLiteral("第31项"), 1), 0);

    // Kind and position alone; a rename onto a live name is refused; a fixed item is not changed.
    const auto update = [&](const QString& from, const QString& to, int kind, int position) {
        return code(call(*admin, 1285, {QString(), QString(), from, to, kind, QStringLiteral("2026-12-01"), position, 0}));
    };
    EXPECT_EQ(update(kDuty, kDuty, 0, 40), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ComputeFlag || '/' || LabelID FROM AAAAADP WHERE ItemName = ?"), {kDuty}).toString(), QStringLiteral("0/40"));
    EXPECT_EQ(update(kDuty, kBonus, 0, 40), -2);
    EXPECT_EQ(update(kBase, QStringLiteral("底薪"), 1, 1), -1);
    EXPECT_EQ(update(kDuty, QString(), 1, 1), -4);
    // A rename takes the formula item along.
    EXPECT_EQ(update(kBonus, QStringLiteral("绩效奖金"), 1, 6), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADO WHERE DeleteFlag = 0 AND ItemName = '绩效奖金'")).toInt(), 1);

    // Named by a formula: in use, so neither renamed, changed in kind nor deleted; moved it may be.
    ASSERT_EQ(saveFormula(QStringLiteral("绩效奖金"), QStringLiteral("[岗位津贴]*2")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UsedFlag FROM AAAAADP WHERE ItemName = ?"), {kDuty}).toInt(), 1);
    EXPECT_EQ(update(kDuty, QStringLiteral("岗贴"), 0, 40), -3);
    EXPECT_EQ(update(kDuty, kDuty, 1, 40), -3);
    EXPECT_EQ(update(kDuty, kDuty, 0, 3), 0);
    EXPECT_EQ(code(call(*admin, 1293, {QString(), QString(), kDuty, 0})), -1);
    EXPECT_EQ(code(call(*admin, 1293, {QString(), QString(), kBase, 0})), -1) << "a server item";
    // Once the formula goes, so does the use.
    ASSERT_EQ(code(call(*admin, 1294, {QString(), QString(), QStringLiteral("绩效奖金"), 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UsedFlag FROM AAAAADP WHERE ItemName = ?"), {kDuty}).toInt(), 0);
    EXPECT_EQ(code(call(*admin, 1293, {QString(), QString(), kDuty, 0})), 0);

    // The picker list leaves out the server's items and the items with a formula item.
    ASSERT_EQ(code(call(*admin, 1287, {QString(), QString(), 0, 0})), 0);
    QStringList picker;
    const wire::Reply list = pull(*admin);
    for (const QVariantList& r : list.packet->rows)
        picker << r.value(0).toString();
    EXPECT_FALSE(picker.contains(kBase));
    EXPECT_FALSE(picker.contains(kTax));
    EXPECT_TRUE(picker.contains(QStringLiteral("绩效奖金")));
    EXPECT_EQ(code(call(*admin, 1288, {QString(), QString(), kTax, QString(), 1, 0})), -2) << "a second formula item";
    EXPECT_EQ(code(call(*admin, 1288, {QString(), QString(), kBase, QString(), 1, 0})), -1) << "a server item";
}

// A month's rows: the server's totals, the sheet's field order, nothing for a bad row, the copy
// of the month before and the salary payment's month total.
TEST_F(SalaryMethods, MonthlyRowsStoreTheServersTotalsAndCopyIntoTheNextMonth)
{
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100001"), QStringLiteral("E01"), 3000));
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100002"), QStringLiteral("E02"), 2000));
    // Slots in sheet order: 岗位津贴, 奖金 (add), 个税 (deduct). The sheet's totals are wrong on
    // purpose: the server keeps its own.
    ASSERT_EQ(code(call(*admin, 1242, row(2026, 11, QStringLiteral("0000100001"), {500, 250.5, 120}, 1, 2, 3))), 0);
    ASSERT_EQ(code(call(*admin, 1242, row(2026, 11, QStringLiteral("0000100002"), {QVariant(), QString(), 50}))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShouldSalary || '/' || ShouldDeduct || '/' || ActualSalary FROM AAAAADQ WHERE EemployeeID = '0000100001'"))
                  .toString(),
              QStringLiteral("3750.5/120.0/3630.5"));
    // Saved again: one row a month, replaced.
    ASSERT_EQ(code(call(*admin, 1242, row(2026, 11, QStringLiteral("0000100001"), {500, 250, 100}))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADQ")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UsedFlag FROM AAAAADP WHERE ItemName = ?"), {kDuty}).toInt(), 1) << "a stored value puts it in use";

    const struct {
        const char* what;
        QVariantList args;
        qint64 code;
    } bad[] = {
        {"month 13", row(2026, 13, QStringLiteral("0000100001"), {1}), -1},
        {"month 0", row(2026, 0, QStringLiteral("0000100001"), {1}), -1},
        {"a slot that is no number", row(2026, 10, QStringLiteral("0000100001"), {QStringLiteral("abc")}), -1},
        {"a slot out of range", row(2026, 10, QStringLiteral("0000100001"), {1e12}), -1},
        {"a total that is no number", row(2026, 10, QStringLiteral("0000100001"), {1}, std::nan("")), -1},
        {"no such employee", row(2026, 10, QStringLiteral("0000199999"), {1}), -2},
        {"a class", row(2026, 10, QStringLiteral("00000"), {1}), -2},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(code(call(*admin, 1242, b.args)), b.code);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADQ WHERE SalaryMonth <> 11")).toInt(), 0);

    // The sheet's fields: nine leading, then the items and totals in sheet order, then one.
    ASSERT_EQ(code(call(*admin, 1290, {QString(), QString(), 2026, 11, 2026, 12, 1, QStringLiteral("All"), 0})), 0);
    const wire::Reply p = pull(*admin);
    QStringList names;
    for (const wire::Field& f : p.packet->fields)
        names << f.name;
    EXPECT_EQ(names.mid(0, 2), (QStringList{QStringLiteral("IndexID"), QStringLiteral("BasicWage")}));
    EXPECT_EQ(names.mid(9), (QStringList{field(kDuty), field(kBonus), QStringLiteral("ShouldSalary"), field(kTax), QStringLiteral("ShouldDeduct"),
                                         QStringLiteral("ActualSalary"), QStringLiteral("SaveDate")}));
    ASSERT_EQ(p.packet->rows.size(), 2);
    EXPECT_EQ(p.packet->rows[0].value(names.indexOf(QStringLiteral("ActualSalary"))).toDouble(), 3650);

    // The month before is copied into a month without rows, once.
    EXPECT_EQ(code(call(*admin, 1289, {QString(), QString(), 2026, 12, 0})), 2);
    EXPECT_EQ(code(call(*admin, 1289, {QString(), QString(), 2026, 12, 0})), 0) << "nothing left to copy";
    EXPECT_EQ(scalar(QStringLiteral("SELECT Salary1 FROM AAAAADQ WHERE SalaryMonth = 12 AND EemployeeID = '0000100001'")).toDouble(), 500);
    // January takes December of the year before.
    EXPECT_EQ(code(call(*admin, 1289, {QString(), QString(), 2027, 1, 0})), 2);
    EXPECT_EQ(code(call(*admin, 1289, {QString(), QString(), 2026, 13, 0})), -1);

    // What a salary payment may pay: the month's net pay.
    const wire::Reply total = call(*admin, 1243, {QString(), QString(), 2026, 11, 0.0});
    EXPECT_DOUBLE_EQ(total.args.value(4).toDouble(), 3650 + 1950);
    EXPECT_DOUBLE_EQ(call(*admin, 1243, {QString(), QString(), 2026, 10, 0.0}).args.value(4).toDouble(), 0);
}

// Items and formulas are right 554's, the month's rows right 555's; reading takes either.
TEST_F(SalaryMethods, TheRightsAreDecidedOnTheServer)
{
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100001"), QStringLiteral("E01"), 3000));
    auto sheetClerk = clerk(QStringLiteral("00001"), {{555, 1}});
    EXPECT_FALSE(call(*sheetClerk, 1284, {QString(), QString(), QStringLiteral("餐补"), 1, 0, QString(), QString(), 1, 0}).error.isEmpty());
    EXPECT_FALSE(call(*sheetClerk, 1296, {QString(), QString(), kBonus, QStringLiteral("1"), 0}).error.isEmpty());
    EXPECT_FALSE(call(*sheetClerk, 1293, {QString(), QString(), kDuty, 0}).error.isEmpty());
    EXPECT_EQ(code(call(*sheetClerk, 1287, {QString(), QString(), 1, 0})), 0);
    EXPECT_EQ(code(call(*sheetClerk, 1242, row(2026, 11, QStringLiteral("0000100001"), {1}))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADP WHERE ItemName = '餐补'")).toInt(), 0);

    store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = '00001'"));
    up.bindAll({methodtest::rightsText({{554, 1}})});
    up.step();
    auto itemsClerk = login(QStringLiteral("00001"), QStringLiteral("pw"));
    EXPECT_EQ(add(QStringLiteral("餐补"), 1, itemsClerk.get()), 0);
    EXPECT_FALSE(call(*itemsClerk, 1242, row(2026, 11, QStringLiteral("0000100001"), {2})).error.isEmpty());
    EXPECT_FALSE(call(*itemsClerk, 1289, {QString(), QString(), 2026, 12, 0}).error.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Salary1 FROM AAAAADQ")).toDouble(), 1);

    auto nobody = clerk(QStringLiteral("00002"), {});
    EXPECT_FALSE(call(*nobody, 1290, {QString(), QString(), 2026, 11, 2026, 11, 1, QStringLiteral("All"), 0}).error.isEmpty());
}

// Base salaries are right 559's and only numbers in range are stored; the staff structure and
// the printed views are right 468's.
TEST_F(SalaryMethods, BaseSalariesAreCheckedAndTheStaffCountedByEducation)
{
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100001"), QStringLiteral("E01"), 3000));
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100002"), QStringLiteral("E02"), 2000));
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100003"), QStringLiteral("E03"), 2000));
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100004"), QStringLiteral("E04"), 2000, 1));
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAADG SET Learning = '本科' WHERE SelfID IN ('0000100001', '0000100002', '0000100004')")));
    const auto save = [&](wire::Channel& ch, const QString& who, const QVariant& amount) {
        return code(call(ch, 1295, {QString(), QString(), who, amount, 0}));
    };
    const auto wage = [&](const char* who) {
        return scalar(QStringLiteral("SELECT BasicWage FROM AAAAADG WHERE SelfID = ?"), {QString::fromLatin1(who)}).toDouble();
    };
    EXPECT_EQ(save(*admin, QStringLiteral("0000100001"), 4500.5), 0);
    EXPECT_DOUBLE_EQ(wage("0000100001"), 4500.5);
    EXPECT_EQ(save(*admin, QStringLiteral("0000100001"), 0), 0) << "a blank base salary is 0";
    EXPECT_DOUBLE_EQ(wage("0000100001"), 0);
    const struct {
        const char* what;
        QString who;
        QVariant amount;
        qint64 code;
    } bad[] = {
        {"no number", QStringLiteral("0000100002"), QStringLiteral("abc"), -1},
        {"not finite", QStringLiteral("0000100002"), std::nan(""), -1},
        {"negative", QStringLiteral("0000100002"), -1, -1},
        {"too large", QStringLiteral("0000100002"), 1e12, -1},
        {"no such employee", QStringLiteral("0000199999"), 1, -2},
        {"the root", QStringLiteral("00000"), 1, -2},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(save(*admin, b.who, b.amount), b.code);
    }
    EXPECT_DOUBLE_EQ(wage("0000100002"), 2000);
    auto sheetClerk = clerk(QStringLiteral("00001"), {{555, 1}});
    EXPECT_FALSE(call(*sheetClerk, 1295, {QString(), QString(), QStringLiteral("0000100002"), 1, 0}).error.isEmpty());
    EXPECT_FALSE(call(*sheetClerk, 1286, {QString(), QString(), 0}).error.isEmpty());
    EXPECT_FALSE(call(*sheetClerk, 1290, {QString(), QString(), 2026, 11, 2026, 11, 2, QStringLiteral("All"), 0}).error.isEmpty());
    EXPECT_DOUBLE_EQ(wage("0000100002"), 2000);

    // Those on duty only: two of three with 本科, one without a level.
    ASSERT_EQ(code(call(*admin, 1286, {QString(), QString(), 0})), 0);
    const wire::Reply p = pull(*admin);
    ASSERT_EQ(p.packet->rows.size(), 2);
    EXPECT_EQ(p.packet->rows[0].value(0).toString(), QStringLiteral("本科"));
    EXPECT_EQ(p.packet->rows[0].value(1).toInt(), 2);
    EXPECT_DOUBLE_EQ(p.packet->rows[0].value(2).toDouble(), 66.67);
    EXPECT_EQ(p.packet->rows[1].value(0).toString(), QString());
    EXPECT_DOUBLE_EQ(p.packet->rows[1].value(2).toDouble(), 33.33);
}

// The printed views: the strips of one month, the payment sheet of a range month by month, and
// the summary per department, each with its fields where the window reads them.
TEST_F(SalaryMethods, PrintedViewsGiveTheirFieldsWhereTheWindowReadsThem)
{
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100001"), QStringLiteral("E01"), 3000));
    ASSERT_NO_FATAL_FAILURE(addEmployee(QStringLiteral("0000100002"), QStringLiteral("E02"), 2000));
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAADG SET BranchName = CASE SelfID WHEN '0000100001' THEN '维修部' ELSE '前台' END")));
    ASSERT_EQ(code(call(*admin, 1242, row(2026, 11, QStringLiteral("0000100001"), {500, 0, 100}))), 0);
    ASSERT_EQ(code(call(*admin, 1242, row(2026, 12, QStringLiteral("0000100001"), {300, 0, 50}))), 0);
    ASSERT_EQ(code(call(*admin, 1242, row(2026, 12, QStringLiteral("0000100002"), {0, 0, 20}))), 0);
    const auto load = [&](int y, int m, int y2, int m2, int kind) {
        EXPECT_EQ(code(call(*admin, 1290, {QString(), QString(), y, m, y2, m2, kind, QStringLiteral("All"), 0})), 0);
        return pull(*admin);
    };
    const auto names = [](const wire::Reply& p) {
        QStringList out;
        for (const wire::Field& f : p.packet->fields)
            out << f.name;
        return out;
    };
    const QStringList values{field(kDuty), field(kBonus), QStringLiteral("ShouldSalary"), field(kTax), QStringLiteral("ShouldDeduct"),
                             QStringLiteral("ActualSalary")};
    // Strips: eight leading fields, the values, one trailing; the stored rows of the month only.
    const wire::Reply strips = load(2026, 12, 2026, 12, 2);
    ASSERT_TRUE(strips.packet);
    EXPECT_EQ(names(strips).mid(0, 2), (QStringList{QStringLiteral("IndexID"), QStringLiteral("BasicWage")}));
    EXPECT_EQ(names(strips).mid(8, 6), values);
    EXPECT_EQ(names(strips).size(), 15);
    EXPECT_EQ(strips.packet->rows.size(), 2);
    // The payment sheet: ten leading fields, the values to the last; November then December.
    const wire::Reply sheet = load(2026, 11, 2026, 12, 3);
    ASSERT_TRUE(sheet.packet);
    EXPECT_EQ(names(sheet).mid(10), values);
    ASSERT_EQ(sheet.packet->rows.size(), 3);
    EXPECT_DOUBLE_EQ(sheet.packet->rows[0].value(10).toDouble(), 500);
    // The summary: 部门名称, 基本工资, then the values, summed over the range per department.
    const wire::Reply summary = load(2026, 11, 2026, 12, 4);
    ASSERT_TRUE(summary.packet);
    EXPECT_EQ(names(summary).mid(2), values);
    ASSERT_EQ(summary.packet->rows.size(), 2);
    EXPECT_EQ(summary.packet->rows[1].value(0).toString(), QStringLiteral("维修部"));
    EXPECT_DOUBLE_EQ(summary.packet->rows[1].value(1).toDouble(), 6000);
    EXPECT_DOUBLE_EQ(summary.packet->rows[1].value(2).toDouble(), 800);
    EXPECT_DOUBLE_EQ(summary.packet->rows[1].value(7).toDouble(), 6000 + 800 - 150);
    // A range that ends before it begins, or a kind of none, is refused.
    EXPECT_EQ(code(call(*admin, 1290, {QString(), QString(), 2026, 12, 2026, 11, 3, QStringLiteral("All"), 0})), -1);
    EXPECT_EQ(code(call(*admin, 1290, {QString(), QString(), 2026, 12, 2026, 12, 5, QStringLiteral("All"), 0})), -1);
}

} // namespace
