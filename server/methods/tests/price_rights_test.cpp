// Goods prices and purchase costs reach an operator only with their rights: every registered
// method is called as an operator without rights 521 and 529, and nothing it prepares or answers
// carries a price of the goods.
#include "MethodsFixture.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

using methodtest::rightsText;

const QString kGoods = QStringLiteral("0000100001");
const QString kUnit = QStringLiteral("0000100002");
const QString kClerk = QStringLiteral("00001");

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
                                             "|| '/' || (SELECT COUNT(*) || ':' || IFNULL(SUM(PriceRetail + IntoPrice), 0) FROM AAAAADK WHERE WareID = '%1')")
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
        found.removeDuplicates();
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

    EXPECT_EQ(sweep({}, 0).join(QLatin1Char('\n')).toStdString(), "") << "without rights 521 and 529";
    EXPECT_EQ(sweep({{521, 1}, {521, 3}}, 529).join(QLatin1Char('\n')).toStdString(), "") << "with right 521 only: no purchase price";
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

} // namespace
