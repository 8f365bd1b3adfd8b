// Goods prices and purchase costs reach an operator only with their rights: every registered
// method is called as an operator without rights 521 and 529, and nothing it prepares or answers
// carries a price of the goods.
#include "MethodsFixture.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using methodtest::rightsText;

const QString kGoods = QStringLiteral("0000100001");
const QString kUnit = QStringLiteral("0000100002");
const QString kClerk = QStringLiteral("00001");
const QString kPart = QStringLiteral("0000100003"); // the goods' one component as a combo

// The goods' and its unit's prices, each a figure no other value of the set takes. Sale prices
// need right 521, purchase prices right 529; the market price is nobody's secret.
struct Price {
    const char* column;
    int right; // 0: shown to every operator
};
const Price kPrices[] = {
    {"PriceRetail", 521},  {"PrepPrice1", 521},   {"PrepPrice2", 521},   {"PrepPrice3", 521},   {"PrepPrice4", 521},
    {"PrepPrice5", 521},   {"PrepPrice6", 521},   {"MemberPrice1", 521}, {"MemberPrice2", 521}, {"MemberPrice3", 521},
    {"MemberPrice4", 521}, {"ShopPrice", 521},    {"AllotPrice", 521},   {"MinPrice", 521},     {"InLimitPrice", 521},
    {"IntoPrice", 529},    {"IntoPrice1", 529},   {"IntoPrice2", 529},   {"IntoPrice3", 529},   {"StandardPrice", 529},
    {"MemberPrice5", 0},
};

double figure(int table, int i) { return 7000 + table * 100 + i + 0.37; }

// What client SQL finds beside the goods: an employee's base pay (a salary right) and a bill
// line's costs (529), seeded for the doors of client SQL alone.
const QString kEmployee = QStringLiteral("0000100009");
struct Figure {
    const char* column;
    int right;
    double value;
};
const Figure kOtherFigures[] = {{"BasicWage", 555, 6111.37}, {"CostPrice", 529, 6222.37}, {"CostSumTo", 529, 6333.37}};
// A scale's goods and a combo's components at their sale prices (521), and the stock's value
// (529) in each table of client SQL that keeps one: batches, off-book, opening, lent, consigned,
// counted stock.
struct KeptFigure {
    const char* table;
    const char* column;
    int right;
    double value;
};
const KeptFigure kKeptFigures[] = {
    {"AAAACGV", "PriceRetail", 521, 6401.37}, {"AAAACWC", "Price", 521, 6402.37},       {"AAAACWC", "PriceRetail", 521, 6403.37},
    {"AAAACWC", "SumTo", 521, 6404.37},       {"AAAAAEY", "Price", 529, 6405.37},       {"AAAAAEY", "SumTo", 529, 6406.37},
    {"AAAAAEQ", "Price", 529, 6407.37},       {"AAAAAEQ", "SumTo", 529, 6408.37},       {"AAAAAFB", "Price", 529, 6409.37},
    {"AAAAAFB", "SumTo", 529, 6410.37},       {"AAAAAED", "SumTo", 529, 6411.37},       {"AAAAAEF", "SumTo", 529, 6412.37},
    {"AAAAAEH", "SumTo", 529, 6413.37},       {"AAAAAEK", "SumTo", 529, 6414.37},       {"AAAAAEM", "SumTo", 529, 6415.37},
    {"AAAAAEM", "TaxSumTo", 529, 6416.37},   
};

// Methods whose answers to a bill or the till carry the goods' prices: bills are entered at
// them, and what a bill shows of them is the bill's own right (455), decided with the bill.
const QSet<int> kBillPriceMethods = {
    1327,  // the bill's goods lookup by code or ID
    30037, // the bill's default unit of the goods with its prices
};
// The stock status shows its price modes of preset and retail prices to every operator; only
// its costs need their right.
const QSet<int> kSalePricesShown = {1201, 1309};
// Calls that would end the sweep's session, and the password checks, slowed down on purpose.
const QStringList kNotSwept = {QStringLiteral("ConnectDb"), QStringLiteral("ChangeDataBase"), QStringLiteral("LoginOperator"),
                               QStringLiteral("SrvSwitchDatabase"), QStringLiteral("SrvSignOff"),
                               QStringLiteral("SrvCheckSqlAdmin"), QStringLiteral("CheckOperatorPassword")};

class PriceRights : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("prices")));
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        ASSERT_NO_FATAL_FAILURE(seed());
        admin = login(QStringLiteral("00000"), QString());
    }

    // The goods and its unit with every price column of theirs at its own figure; seeded again
    // only when a call changed them.
    void seed()
    {
        const QString check = QStringLiteral("SELECT (SELECT COUNT(*) || ':' || IFNULL(SUM(PriceRetail + IntoPrice), 0) FROM AAAAAFT WHERE SelfID = '%1') "
                                             "|| '/' || (SELECT COUNT(*) || ':' || IFNULL(SUM(PriceRetail + IntoPrice), 0) FROM AAAAADK WHERE WareID = '%1') "
                                             "|| '/' || (SELECT COUNT(*) || ':' || IFNULL(group_concat(Price || ',' || PriceRetail || ',' || SumTo), '') FROM AAAACWC WHERE ParentWareID = '%1')")
                                  .arg(kGoods);
        if (!m_seeded.isEmpty() && scalar(check).toString() == m_seeded)
            return;
        exec(QStringLiteral("DELETE FROM AAAAAFT WHERE SelfID = '%1'").arg(kGoods));
        exec(QStringLiteral("DELETE FROM AAAAADK WHERE WareID = '%1'").arg(kGoods));
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, BARCODE) "
                            "VALUES('%1', '00000', 'G1', '机油', '6900000000017')")
                 .arg(kGoods));
        exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, BillDefault) "
                            "VALUES('%1', '%2', '箱', 1, 12, 1)")
                 .arg(kGoods, kUnit));
        setPrices(QStringLiteral("AAAAAFT"), 0);
        setPrices(QStringLiteral("AAAAADK"), 1);
        // The goods is a combo too, of a part at the combo's prices (the figures the kept combo
        // rows of client SQL carry).
        exec(QStringLiteral("DELETE FROM AAAACWC WHERE ParentWareID = '%1'").arg(kGoods));
        exec(QStringLiteral("DELETE FROM AAAAAFT WHERE SelfID = '%1'").arg(kPart));
        exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, UnitID) VALUES('%1', '00000', 'G2', '滤芯', '%2')")
                 .arg(kPart, kUnit));
        exec(QStringLiteral("INSERT INTO AAAACWC(ParentWareID, WareID, UnitID, UnitRate, Quantity, Price, PriceRetail, SumTo, RowNo) "
                            "VALUES('%1', '%2', '%3', 12, 1, %4, %5, %6, 1)")
                 .arg(kGoods, kPart, kUnit)
                 .arg(kKeptFigures[1].value)
                 .arg(kKeptFigures[2].value)
                 .arg(kKeptFigures[3].value));
        m_seeded = scalar(check).toString();
    }

    void setPrices(const QString& table, int t)
    {
        QSet<QString> columns;
        store::Stmt info(db->handle(), QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        info.bindAll({table});
        while (info.step())
            columns << info.value(0).toString().toLower();
        QStringList sets;
        for (int i = 0; i < int(std::size(kPrices)); ++i)
            if (columns.contains(QString::fromLatin1(kPrices[i].column).toLower()))
                sets << QStringLiteral("\"%1\" = %2").arg(QLatin1String(kPrices[i].column)).arg(figure(t, i));
        exec(QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", "))));
    }

    QString m_seeded;

    void exec(const QString& sql)
    {
        store::Stmt st(db->handle(), sql);
        st.step();
        ASSERT_TRUE(st.error().isEmpty()) << sql.toStdString() << ": " << st.error().toStdString();
    }

    std::unique_ptr<wire::Channel> clerkWith(const QList<QPair<int, int>>& rights)
    {
        exec(QStringLiteral("DELETE FROM AAAAACV WHERE PersonID = '%1'").arg(kClerk));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(QStringLiteral("pw")), rightsText(rights)});
        ins.step();
        return login(kClerk, QStringLiteral("pw"));
    }

    // The price columns whose figures the value holds ("PriceRetail" ...), as "name (right)".
    static QStringList pricesIn(const QVariant& v, int withoutRight)
    {
        QStringList out;
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (!ok)
            return out;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < int(std::size(kPrices)); ++i)
                if (kPrices[i].right != 0 && (withoutRight == 0 || kPrices[i].right == withoutRight)
                    && std::abs(d - figure(t, i)) < 1e-6)
                    out << QStringLiteral("%1 (%2)").arg(QLatin1String(kPrices[i].column)).arg(kPrices[i].right);
        for (const Figure& f : kOtherFigures)
            if ((withoutRight == 0 || f.right == withoutRight) && std::abs(d - f.value) < 1e-6)
                out << QStringLiteral("%1 (%2)").arg(QLatin1String(f.column)).arg(f.right);
        for (const KeptFigure& f : kKeptFigures)
            if ((withoutRight == 0 || f.right == withoutRight) && std::abs(d - f.value) < 1e-6)
                out << QStringLiteral("%1.%2 (%3)").arg(QLatin1String(f.table), QLatin1String(f.column)).arg(f.right);
        return out;
    }

    // What of the goods' prices one call hands the channel: in its answer and on every provider
    // whose rows it changed (`before` holds each provider's rows as the last call left them).
    static QStringList leaks(wire::Channel& ch, const wire::Reply& r, int withoutRight, QHash<QString, QList<QVariantList>>* before = nullptr)
    {
        QStringList out;
        for (const QVariant& a : r.args)
            for (const QString& p : pricesIn(a, withoutRight))
                out << QStringLiteral("answer: ") + p;
        static const QStringList providers{QStringLiteral("QueryProvider"), QStringLiteral("QueryProvider2"),
                                           QStringLiteral("BasicProvider"), QStringLiteral("SubProvider"),
                                           QStringLiteral("MemoProvider"),  QStringLiteral("VchProvider"),
                                           QStringLiteral("dspExecSQL"),    QStringLiteral("InsertProvider"),
                                           QStringLiteral("DataSetProvider")};
        for (const QString& provider : providers) {
            const wire::Reply p = pull(ch, provider);
            if (!p.packet)
                continue;
            if (before) {
                if (before->value(provider) == p.packet->rows)
                    continue;
                before->insert(provider, p.packet->rows);
            }
            for (const QVariantList& row : p.packet->rows)
                for (int i = 0; i < row.size() && i < p.packet->fields.size(); ++i)
                    for (const QString& price : pricesIn(row[i], withoutRight))
                        out << QStringLiteral("%1.%2: %3").arg(provider, p.packet->fields[i].name, price);
        }
        out.removeDuplicates();
        return out;
    }

    // Every registered method, called in a few shapes of arguments that name the goods (and its
    // kind, table and unit) the way the methods take them; the first shape that is not refused
    // for its count of arguments is the one kept, with the count the method asked for.
    QStringList sweep(const QList<QPair<int, int>>& rights, int withoutRight)
    {
        QStringList found;
        static const QRegularExpression count(QStringLiteral("(\\d+) expected|takes (\\d+)"));
        const QList<QStringList> shapes = {
            {kClerk, QStringLiteral("00001"), QStringLiteral("P"), kGoods},
            {kClerk, QStringLiteral("00001"), kGoods},
            {kGoods},
            {QString(), QString(), QStringLiteral("AAAAAFT WHERE SelfID = '%1'").arg(kGoods)},
            {kClerk, QStringLiteral("00001"), QStringLiteral("AAAAAFT"), kGoods},
        };
        auto ch = clerkWith(rights);
        QHash<QString, QList<QVariantList>> before;
        for (const server::MethodInfo* m : server::Registry::instance().all()) {
            if (kNotSwept.contains(m->name, Qt::CaseInsensitive) || kBillPriceMethods.contains(m->disp))
                continue;
            for (const QStringList& shape : shapes) {
                // The goods go back before each call that changed or removed them.
                seed();
                int n = 8;
                for (int attempt = 0; attempt < 2; ++attempt) {
                    QVariantList args;
                    for (int i = 0; i < n - 1; ++i)
                        args << (i < shape.size() ? shape[i] : shape.last());
                    args << 0;
                    wire::Request q;
                    q.kind = m->disp ? wire::Request::Kind::Call : wire::Request::Kind::CallByName;
                    q.disp = m->disp;
                    q.name = m->name;
                    q.args = args;
                    const wire::Reply r = ch->call(q);
                    const QRegularExpressionMatch asked = count.match(r.error);
                    if (asked.hasMatch() && attempt == 0) {
                        n = std::max(asked.captured(1).toInt(), asked.captured(2).toInt());
                        continue;
                    }
                    for (const QString& leak : leaks(*ch, r, kSalePricesShown.contains(m->disp) ? 529 : withoutRight, &before))
                        found << QStringLiteral("%1 %2 %3").arg(m->disp).arg(m->name, leak);
                    break;
                }
                if (!pull(*ch, QStringLiteral("BasicProvider")).error.isEmpty()) {
                    ch = login(kClerk, QStringLiteral("pw")); // the call ended the session
                    before.clear();
                }
            }
        }
        found << doorLeaks(*ch, withoutRight);
        found.removeDuplicates();
        return found;
    }

    // The doors of client SQL, each given a SELECT text.
    struct Door {
        const char* name;
        std::function<wire::Reply(wire::Channel&, const QString&)> send;
    };
    static const QList<Door>& doors()
    {
        static const QList<Door> list{
            {"1223", [](wire::Channel& ch, const QString& sql) { return call(ch, 1223, {sql, 0}); }},
            {"ExecuteSQL", [](wire::Channel& ch, const QString& sql) { return named(ch, QStringLiteral("ExecuteSQL"), {sql, 0}); }},
            {"SrvUserReportQuery",
             [](wire::Channel& ch, const QString& sql) {
                 return named(ch, QStringLiteral("SrvUserReportQuery"), {QString(), sql, QStringList(), QStringList(), 0});
             }},
            {"1091", [](wire::Channel& ch, const QString& sql) { return call(ch, 1091, {QString(), QString(), QStringLiteral("(%1) q").arg(sql), 0}); }},
            {"execute",
             [](wire::Channel& ch, const QString& sql) {
                 wire::Request q;
                 q.kind = wire::Request::Kind::Execute;
                 q.provider = QStringLiteral("QueryProvider");
                 q.command = sql;
                 return ch.call(q);
             }},
        };
        return list;
    }

    // Texts that take the hidden figures in every form a text can: every column, an alias, an
    // expression, a subquery, a derived table, a union, a join, a view of the schema.
    static const QStringList& hiddenSelects()
    {
        static const QStringList list{
            QStringLiteral("SELECT * FROM AAAAAFT"),
            QStringLiteral("SELECT PriceRetail AS a, PrepPrice1 b, IntoPrice * 1 AS c, ShopPrice + 0 AS d, MinPrice / 1 AS e FROM AAAAAFT"),
            QStringLiteral("SELECT (SELECT MAX(IntoPrice2) FROM AAAAAFT) AS x, (SELECT MIN(MemberPrice1) FROM AAAAADK) AS y"),
            QStringLiteral("SELECT v FROM (SELECT StandardPrice AS v FROM AAAAAFT) p WHERE v IS NOT NULL"),
            QStringLiteral("SELECT LongName FROM AAAAAFT UNION ALL SELECT PrepPrice3 FROM AAAAAFT"),
            QStringLiteral("SELECT g.LongName, u.* FROM AAAAAFT g JOIN AAAAADK u ON u.WareID = g.SelfID"),
            QStringLiteral("SELECT CAST(AllotPrice AS varchar(20)) AS t, ROUND(IntoPrice3, 2) AS r FROM AAAAAFT"),
            QStringLiteral("SELECT * FROM AAAAADG"),
            QStringLiteral("SELECT e.BasicWage * 2 / 2 AS w FROM AAAAADG e"),
            QStringLiteral("SELECT CostPrice, CostSumTo AS s FROM AAAACAX"),
        };
        static const QStringList withKept = [] {
            QStringList l = list;
            for (const KeptFigure& f : kKeptFigures)
                if (!l.contains(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(f.table))))
                    l << QStringLiteral("SELECT * FROM %1").arg(QLatin1String(f.table));
            return l;
        }();
        return withKept;
    }

    // What each door hands the channel of the hidden figures, with an employee and a bill line
    // seeded for the time of the calls.
    QStringList doorLeaks(wire::Channel& ch, int withoutRight)
    {
        exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, BasicWage) VALUES('%1', '00000', 'E9', '职员', %2)")
                 .arg(kEmployee)
                 .arg(kOtherFigures[0].value));
        exec(QStringLiteral("INSERT INTO AAAAABB(BillID, BillType, WareID, Quantity, CostPrice, CostSumTo) VALUES(900, 11, '%1', 1, %2, %3)")
                 .arg(kGoods)
                 .arg(kOtherFigures[1].value)
                 .arg(kOtherFigures[2].value));
        for (const KeptFigure& f : kKeptFigures)
            exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(QLatin1String(f.table), QLatin1String(f.column)).arg(f.value));
        QStringList found;
        for (const Door& door : doors())
            for (const QString& sql : hiddenSelects()) {
                // The door's providers first hold rows of no figure, so that only what this text
                // prepared counts.
                QHash<QString, QList<QVariantList>> before;
                leaks(ch, door.send(ch, QStringLiteral("SELECT 0 AS z")), withoutRight, &before);
                for (const QString& leak : leaks(ch, door.send(ch, sql), withoutRight, &before))
                    found << QStringLiteral("%1 [%2]: %3").arg(QLatin1String(door.name), sql, leak);
            }
        QHash<QString, QList<QVariantList>> before;
        leaks(ch, wire::Reply(), withoutRight, &before);
        for (const char* table : {"AAAAAFT", "AAAAADK", "AAAAADG", "AAAAABB", "AAAAAEY", "AAAAAEQ", "AAAAAFB"})
            for (const QString& leak :
                 leaks(ch, named(ch, QStringLiteral("SrvOfflineTableRows"), {QString(), QLatin1String(table), 0}), withoutRight, &before))
                found << QStringLiteral("SrvOfflineTableRows [%1]: %2").arg(QLatin1String(table), leak);
        exec(QStringLiteral("DELETE FROM AAAAADG WHERE SelfID = '%1'").arg(kEmployee));
        exec(QStringLiteral("DELETE FROM AAAAABB WHERE BillID = 900"));
        for (const KeptFigure& f : kKeptFigures)
            exec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(QLatin1String(f.table), QLatin1String(f.column)).arg(f.value));
        return found;
    }
};

TEST_F(PriceRights, NoMethodSendsTheGoodsPricesWithoutTheirRights)
{
    // The sweep finds what it looks for: the administrator reads both kinds of price.
    const wire::Reply listed = call(*admin, 1088, {QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("P"), QString(), QString(), 0});
    ASSERT_EQ(code(listed), 0);
    const QStringList seen = leaks(*admin, listed, 0);
    EXPECT_TRUE(seen.contains(QStringLiteral("BasicProvider.PriceRetail: PriceRetail (521)"))) << seen.join('\n').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("BasicProvider.IntoPrice: IntoPrice (529)"))) << seen.join('\n').toStdString();

    // Each door hands the administrator what every text takes.
    const QStringList opened = doorLeaks(*admin, 0);
    for (const Door& door : doors())
        for (const QString& sql : hiddenSelects())
            EXPECT_TRUE(std::any_of(opened.begin(), opened.end(),
                                    [&](const QString& l) { return l.startsWith(QStringLiteral("%1 [%2]").arg(QLatin1String(door.name), sql)); }))
                << door.name << " " << sql.toStdString();
    EXPECT_TRUE(opened.contains(QStringLiteral("SrvOfflineTableRows [AAAAADG]: QueryProvider2.BasicWage: BasicWage (555)"))) << opened.join('\n').toStdString();

    EXPECT_EQ(sweep({}, 0).join(QLatin1Char('\n')).toStdString(), "") << "without rights 521 and 529";
    EXPECT_EQ(sweep({{521, 1}, {521, 3}}, 529).join(QLatin1Char('\n')).toStdString(), "") << "with right 521 only: no purchase price";
}

TEST_F(PriceRights, ClientSqlReadsHiddenPricesAsNullAndRefusesChangesThatReadThem)
{
    // Sale prices and the goods and partners lists' writes, no purchase prices.
    auto ch = clerkWith({{521, 1}, {308, 3}, {304, 2}});
    const auto price = [](const char* column) {
        const auto it = std::find_if(std::begin(kPrices), std::end(kPrices), [&](const Price& p) { return qstrcmp(p.column, column) == 0; });
        return figure(0, int(it - std::begin(kPrices)));
    };
    const QList<QVariantMap> rows = pulledRows(
        *ch,
        call(*ch, 1223, {QStringLiteral("SELECT PriceRetail, IntoPrice, IntoPrice * 1 AS x, MemberPrice5, "
                                        "(SELECT COUNT(*) FROM AAAAAFT WHERE IntoPrice > 0) AS n FROM AAAAAFT WHERE SelfID = '%1'")
                             .arg(kGoods),
                         0}),
        nullptr, QStringLiteral("QueryProvider2"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("PriceRetail")).toDouble(), price("PriceRetail"));
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("MemberPrice5")).toDouble(), price("MemberPrice5"));
    EXPECT_TRUE(rows[0].value(QStringLiteral("IntoPrice")).isNull());
    EXPECT_TRUE(rows[0].value(QStringLiteral("x")).isNull());
    EXPECT_EQ(rows[0].value(QStringLiteral("n")).toInt(), 0) << "a condition learns nothing of a hidden price";

    const QString snapshot = QStringLiteral("SELECT (SELECT group_concat(LongName || PrepPrice1 || IntoPrice) FROM AAAAAFT) || '/' "
                                            "|| (SELECT COUNT(*) FROM AAAAABY)");
    const QVariant before = scalar(snapshot);
    const QString changes[] = {
        QStringLiteral("UPDATE AAAAAFT SET PrepPrice1 = IntoPrice WHERE SelfID = '%1'").arg(kGoods),
        QStringLiteral("UPDATE AAAAAFT SET LongName = 'x' WHERE IntoPrice > 0"),
        QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, LongName) SELECT '0000100077', '00000', CAST(IntoPrice AS varchar(20)) FROM AAAAAFT"),
        QStringLiteral("UPDATE AAAAAFT SET LongName = 'y'; UPDATE AAAAAFT SET PrepPrice2 = IntoPrice1 + 1"),
    };
    for (const QString& sql : changes) {
        EXPECT_EQ(code(call(*ch, 1223, {sql, 0})), -1) << sql.toStdString();
        EXPECT_EQ(scalar(snapshot), before) << sql.toStdString();
    }
    // A change that reads nothing hidden runs; the administrator's hidden reads do too.
    EXPECT_EQ(code(call(*ch, 1223, {QStringLiteral("UPDATE AAAAAFT SET LongName = PriceRetail WHERE SelfID = '%1'").arg(kGoods), 0})), 0);
    EXPECT_EQ(code(call(*admin, 1223, {changes[0], 0})), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PrepPrice1 FROM AAAAAFT WHERE SelfID = '%1'").arg(kGoods)).toDouble(), price("IntoPrice"));
}

TEST_F(PriceRights, TheGoodsListShowsTheMarketPriceAndThePricesOfEachRight)
{
    const auto row = [&](const QList<QPair<int, int>>& rights) {
        auto ch = clerkWith(rights);
        const QList<QVariantMap> rows =
            pulledRows(*ch, call(*ch, 1088, {kClerk, QStringLiteral("00001"), QStringLiteral("P"), QString(), QString(), 0}), nullptr,
                       QStringLiteral("BasicProvider"));
        QVariantMap lower;
        if (!rows.isEmpty())
            for (auto it = rows.first().begin(); it != rows.first().end(); ++it)
                lower.insert(it.key().toLower(), it.value());
        return lower;
    };
    const auto price = [](const char* column) { return QVariant(figure(0, int(std::find_if(std::begin(kPrices), std::end(kPrices), [&](const Price& p) { return qstrcmp(p.column, column) == 0; }) - std::begin(kPrices)))); };
    struct Case {
        QList<QPair<int, int>> rights;
        QStringList shown, masked;
    } cases[] = {
        {{}, {"MemberPrice5"}, {"PriceRetail", "PrepPrice1", "PrepPrice6", "MemberPrice1", "MemberPrice4", "IntoPrice"}},
        {{{521, 1}}, {"PriceRetail", "PrepPrice1", "PrepPrice6", "MemberPrice4", "MemberPrice5"}, {"IntoPrice"}},
        {{{529, 1}}, {"IntoPrice", "MemberPrice5"}, {"PriceRetail", "PrepPrice2"}},
    };
    for (const Case& k : cases) {
        const QVariantMap r = row(k.rights);
        ASSERT_FALSE(r.isEmpty());
        for (const QString& f : k.shown)
            EXPECT_DOUBLE_EQ(r.value(f.toLower()).toDouble(), price(f.toLatin1().constData()).toDouble()) << f.toStdString();
        for (const QString& f : k.masked)
            EXPECT_TRUE(r.value(f.toLower()).isNull()) << f.toStdString() << " " << r.value(f.toLower()).toString().toStdString();
    }
}

// The combo window (3073) lists a combo's components with their wholesale price, retail price and
// amount: sale prices, sent with right 521 or to an operator who enters bills with goods lines (the
// bill windows pick combos at them, as client SQL reads them), the components themselves to
// everyone who may see the goods. The window saves its rows back (3072)
// as it shows them: what it could not show stays as stored, what an operator of the price right
// changed is stored.
TEST_F(PriceRights, TheComboWindowSendsItsComponentsPricesWithTheirRightOnly)
{
    const struct {
        const char* who;
        QList<QPair<int, int>> rights;
        bool admin, price, retail;
    } cases[] = {
        {"the administrator", {}, true, true, true},
        {"an operator without rights", {{308, 2}}, false, false, false},
        {"an operator with the price right", {{308, 2}, {521, 1}}, false, true, true},
        {"an operator with the cost right only", {{308, 2}, {529, 1}}, false, false, false},
        {"a cashier", {{308, 2}, {117, 1}}, false, true, true},
        {"a clerk of the sales bills, who picks combos into them", {{308, 2}, {115, 1}}, false, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.who);
        seed();
        std::unique_ptr<wire::Channel> clerk = k.admin ? nullptr : clerkWith(k.rights);
        wire::Channel& ch = k.admin ? *admin : *clerk;
        const QString user = k.admin ? QStringLiteral("00000") : kClerk;
        const QList<QVariantMap> rows = pulledRows(ch, call(ch, 3073, {user, QStringLiteral("00001"), kGoods, 0}), nullptr, QStringLiteral("QueryProvider"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(QStringLiteral("PLongName")).toString(), QStringLiteral("滤芯"));
        EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("Quantity")).toDouble(), 1);
        EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("UnitRate")).toDouble(), 12);
        const struct {
            const char* column;
            double value;
            bool shown;
        } figures[] = {{"Price", kKeptFigures[1].value, k.price}, {"PriceRetail", kKeptFigures[2].value, k.retail}, {"SumTo", kKeptFigures[3].value, k.price}};
        for (const auto& f : figures) {
            const QVariant v = rows[0].value(QLatin1String(f.column));
            if (f.shown)
                EXPECT_DOUBLE_EQ(v.toDouble(), f.value) << f.column;
            else
                EXPECT_TRUE(v.isNull()) << f.column << " " << v.toString().toStdString();
        }
        // Saved back as shown (a blank figure goes as 0), a seen wholesale price raised by 1.
        const QVariantMap& r = rows[0];
        const double raise = k.price ? 1 : 0;
        const double price = r.value(QStringLiteral("Price")).toDouble() + raise;
        ASSERT_EQ(code(call(ch, 3072, {user, QStringLiteral("00001"), QStringLiteral("D"), kGoods, QString(), QString(), 0.0, 0.0, 0.0, 0.0, 0.0,
                                       QString(), 0, 0})),
                  0);
        ASSERT_EQ(code(call(ch, 3072, {user, QStringLiteral("00001"), QStringLiteral("I"), kGoods, kPart, kUnit, 12.0, 1.0, price,
                                       r.value(QStringLiteral("PriceRetail")).toDouble(), price, QString(), 1, 0})),
                  0);
        const QString stored = QStringLiteral("SELECT %1 FROM AAAACWC WHERE ParentWareID = '%2'");
        EXPECT_DOUBLE_EQ(scalar(stored.arg(QStringLiteral("Price"), kGoods)).toDouble(), kKeptFigures[1].value + raise);
        EXPECT_DOUBLE_EQ(scalar(stored.arg(QStringLiteral("PriceRetail"), kGoods)).toDouble(), kKeptFigures[2].value);
        EXPECT_NEAR(scalar(stored.arg(QStringLiteral("SumTo"), kGoods)).toDouble(), kKeptFigures[1].value + raise, 0.006);
    }
}

} // namespace

TEST_F(PriceRights, TheScaleWindowsRightReadsTheScalesPricesOnly)
{
    // The scale window reads its goods back and saves them whole: its operator needs their
    // retail prices, not the goods list's.
    exec(QStringLiteral("INSERT INTO AAAACGV(ScaleID, WareID, PriceRetail) VALUES(1, '%1', 12.5)").arg(kGoods));
    const QString sql = QStringLiteral("SELECT S.PriceRetail AS scale, G.PriceRetail AS goods FROM AAAACGV S JOIN AAAAAFT G ON G.SelfID = S.WareID");
    const struct {
        const char* who;
        QList<QPair<int, int>> rights;
        bool scale;
    } cases[] = {{"the scale window's operator", {{308, 1}}, true}, {"an operator of neither", {{304, 1}}, false}};
    for (const auto& k : cases) {
        auto ch = clerkWith(k.rights);
        const QList<QVariantMap> rows = pulledRows(*ch, call(*ch, 1223, {sql, 0}), nullptr, QStringLiteral("QueryProvider2"));
        ASSERT_EQ(rows.size(), 1) << k.who;
        EXPECT_EQ(rows[0].value(QStringLiteral("scale")).isNull(), !k.scale) << k.who;
        if (k.scale)
            EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("scale")).toDouble(), 12.5) << k.who;
        EXPECT_TRUE(rows[0].value(QStringLiteral("goods")).isNull()) << k.who;
    }
}
