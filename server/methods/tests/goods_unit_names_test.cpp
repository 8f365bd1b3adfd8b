// The base unit the windows name for goods made either way: by the goods dialog or the import,
// the unit picked from the list and sent by its ID alone, or holding the unit's name alone as
// generated sets and older imports do. Each window shows that name, and a renamed unit's new one.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"

#include <QDate>

namespace goodsunitnamestest {

using posttest::BillClient;
using posttest::GoodsLine;

QString u(const char* s) { return QString::fromUtf8(s); }
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

class GoodsUnitNames : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 1);
        admin = login(posttest::kAdmin, QString());
        unit = saveUnit(0, u("00000"), u("个"));
        ASSERT_FALSE(unit.isEmpty());
        dialogGoods = addGoods();
        ASSERT_FALSE(dialogGoods.isEmpty());
        // As the generated sets and older imports hold goods: the unit's name alone.
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), u("00000"),
                              {{QStringLiteral("LongName"), u("机油")}, {QStringLiteral("CodeName"), u("JY01")}, {QStringLiteral("UnitName0"), u("瓶")}},
                              &namedGoods);
        ASSERT_FALSE(namedGoods.isEmpty());
        // Short of stock for the parts shortage list.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET WarningDown = 1000 WHERE SelfID IN ('%1', '%2')").arg(dialogGoods, namedGoods)));
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        // Bought at 5 and sold below it, so the loss report lists the sales too.
        for (const QString& g : {dialogGoods, namedGoods}) {
            ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {GoodsLine{g, 10, 5, 50}}).code, 0);
            ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {GoodsLine{g, 4, 3, 12}}).code, 0);
        }
    }

    // The unit dialog's save (1338): new under `working`, or `working` itself renamed.
    QString saveUnit(int modify, const QString& working, const QString& name, const QString& codeText = u("U1"))
    {
        const wire::Reply r = call(*admin, 1338, {posttest::kAdmin, QString(), modify, working, name, codeText, QString(), QString(), 1,
                                                  QString(), 0});
        return code(r) >= 0 ? r.args[9].toString() : QString();
    }

    // The goods dialog's 44 values with the unit picked from the list: its ID alone.
    QString addGoods()
    {
        QVariantList a{posttest::kAdmin, u("00001"), u("QX"), 0, u("00000"), u("AAAAAFT"), u("刹车片"), u("刹车片"), u("SC01")};
        while (a.size() < 44)
            a << 0;
        for (int i : {9, 10, 11, 12, 13, 14, 23, 24, 25, 36, 37, 39, 42})
            a[i] = QString();
        a[15] = unit;
        a[16] = u("0");
        a[31] = QVariant();
        const wire::Reply r = call(*admin, 1002, a);
        return code(r) >= 0 ? r.args[42].toString() : QString();
    }

    struct Window {
        const char* name;
        int disp;
        QVariantList args;
        const char* provider;
        const char* keyField; // with `key`, the goods' rows
        QString key;
        const char* unitField;
    };

    QList<Window> windows(const QString& goods, const QString& name, const QString& code) const
    {
        QVariantList billStat{posttest::kAdmin, QString(), 1, u("A"), 115};
        for (int i = 0; i < 8; ++i)
            billStat << 0;
        billStat << QString() << u("00000") << QString() << QString() << QString() << QString() << QString() << u("00000") << QString()
                 << today() << today() << -1 << 1 << 0;
        return {
            {"销售出库单统计", 1109, billStat, "QueryProvider", "SelfID", goods, "UnitName0"},
            {"库存商品明细账", 1107,
             {posttest::kAdmin, QString(), u("P"), u("0"), QString(), goods, QString(), QString(), QString(), QString(), QString(), u("00000"),
              u("00000"), today(), today(), 0},
             "MemoProvider", "PLongName", name, "UnitName0"},
            {"供应商商品销售", 1321, {posttest::kAdmin, QString(), 1, md.supplier, today(), today(), 0}, "QueryProvider", "SelfID", goods, "UNIT1"},
            {"销售亏损", 1329, {posttest::kAdmin, QString(), QString(), QString(), QString(), QString(), QString(), today(), today(), 0},
             "QueryProvider", "SelfID", goods, "UNITname"},
            {"配件短缺分析", 10165, {posttest::kAdmin, QString(), QString(), QString(), QString(), 0, 0}, "QueryProvider", "CodeName", code,
             "UnitName"},
            {"商品单位与价格", 1355, {posttest::kAdmin, QString(), 2, goods, QString(), QString(), 0}, "QueryProvider", "UnitRowNumber", u("0"),
             "UnitName"},
        };
    }

    // The unit each window shows on the goods' rows; a window without them fails.
    void expectUnitShown(const QString& goods, const QString& name, const QString& code, const QString& unitName)
    {
        for (const Window& w : windows(goods, name, code)) {
            SCOPED_TRACE(w.name);
            const Rows r = withRows(*admin, call(*admin, w.disp, w.args), QLatin1String(w.provider));
            ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            ASSERT_GE(r.code, 0);
            int seen = 0;
            for (const QVariantMap& row : r.rows)
                if (row.value(QLatin1String(w.keyField)).toString() == w.key) {
                    ++seen;
                    EXPECT_EQ(row.value(QLatin1String(w.unitField)).toString(), unitName);
                }
            EXPECT_GT(seen, 0);
        }
    }
    void expectDialogGoodsUnit(const QString& unitName) { expectUnitShown(dialogGoods, u("刹车片"), u("SC01"), unitName); }

    posttest::MasterData md;
    QString unit, dialogGoods, namedGoods;
    std::unique_ptr<BillClient> client;
};

TEST_F(GoodsUnitNames, WindowsNameTheUnitPickedAndFollowItsRename)
{
    ASSERT_NO_FATAL_FAILURE(expectDialogGoodsUnit(u("个")));
    ASSERT_EQ(saveUnit(1, unit, u("只")), unit);
    ASSERT_NO_FATAL_FAILURE(expectDialogGoodsUnit(u("只")));
}

// Merged into another unit, the goods take that unit's name with its ID.
TEST_F(GoodsUnitNames, UnitMergedIntoAnotherIsNamedByTheOther)
{
    const QString other = saveUnit(0, u("00000"), u("件"), u("U2"));
    ASSERT_FALSE(other.isEmpty());
    ASSERT_EQ(code(named(*admin, u("SrvMergeBasicRecords"), {posttest::kAdmin, QString(), unit, other, u("AAAAAFN"), 0})), 0);
    ASSERT_NO_FATAL_FAILURE(expectDialogGoodsUnit(u("件")));
}

TEST_F(GoodsUnitNames, WindowsNameTheUnitOfGoodsHoldingItsNameAlone)
{
    ASSERT_NO_FATAL_FAILURE(expectUnitShown(namedGoods, u("机油"), u("JY01"), u("瓶")));
}

} // namespace goodsunitnamestest
