// The base unit the reports name for goods made the way the goods dialog and the import make
// them: the unit picked from the list, sent by its ID alone. Each window shows that unit's name,
// and the new name once the unit is renamed.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"

#include <QDate>

namespace goodsunitnamestest {

using posttest::BillClient;
using posttest::GoodsLine;

QString u(const char* s) { return QString::fromUtf8(s); }
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

class DialogGoodsUnit : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        md = posttest::seedAccountSet(*db, 1);
        admin = login(posttest::kAdmin, QString());
        unit = saveUnit(0, u("00000"), u("个"));
        ASSERT_FALSE(unit.isEmpty());
        goods = addGoods();
        ASSERT_FALSE(goods.isEmpty());
        client = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        ASSERT_TRUE(client->login());
        // Bought at 5 and sold below it, so the loss report lists the sale too.
        ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {GoodsLine{goods, 10, 5, 50}}).code, 0);
        ASSERT_EQ(client->sendBill(115, md.customer, md.warehouse, {GoodsLine{goods, 4, 3, 12}}).code, 0);
    }

    // The unit dialog's save (1338): new under `working`, or `working` itself renamed.
    QString saveUnit(int modify, const QString& working, const QString& name)
    {
        const wire::Reply r = call(*admin, 1338, {posttest::kAdmin, QString(), modify, working, name, u("U1"), QString(), QString(), 1,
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
        const char* keyField; // the goods' row
        const char* unitField;
    };

    QList<Window> windows() const
    {
        QVariantList billStat{posttest::kAdmin, QString(), 1, u("A"), 115};
        for (int i = 0; i < 8; ++i)
            billStat << 0;
        billStat << QString() << u("00000") << QString() << QString() << QString() << QString() << QString() << u("00000") << QString()
                 << today() << today() << -1 << 1 << 0;
        return {
            {"销售出库单统计", 1109, billStat, "QueryProvider", "SelfID", "UnitName0"},
            {"库存商品明细账", 1107,
             {posttest::kAdmin, QString(), u("P"), u("0"), QString(), goods, QString(), QString(), QString(), QString(), QString(), u("00000"),
              u("00000"), today(), today(), 0},
             "MemoProvider", "PLongName", "UnitName0"},
            {"供应商商品销售", 1321, {posttest::kAdmin, QString(), 1, md.supplier, today(), today(), 0}, "QueryProvider", "SelfID", "UNIT1"},
            {"销售亏损", 1329, {posttest::kAdmin, QString(), QString(), QString(), QString(), QString(), QString(), today(), today(), 0},
             "QueryProvider", "SelfID", "UNITname"},
        };
    }

    // The unit each window shows on the goods' rows; a window without them fails.
    void expectUnitShown(const QString& name)
    {
        for (const Window& w : windows()) {
            SCOPED_TRACE(w.name);
            const Rows r = withRows(*admin, call(*admin, w.disp, w.args), QLatin1String(w.provider));
            ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            ASSERT_GE(r.code, 0);
            const QString key = QLatin1String(w.keyField) == QLatin1String("PLongName") ? u("刹车片") : goods;
            int seen = 0;
            for (const QVariantMap& row : r.rows)
                if (row.value(QLatin1String(w.keyField)).toString() == key) {
                    ++seen;
                    EXPECT_EQ(row.value(QLatin1String(w.unitField)).toString(), name);
                }
            EXPECT_GT(seen, 0);
        }
    }

    posttest::MasterData md;
    QString unit, goods;
    std::unique_ptr<BillClient> client;
};

TEST_F(DialogGoodsUnit, WindowsNameTheUnitPickedAndFollowItsRename)
{
    ASSERT_NO_FATAL_FAILURE(expectUnitShown(u("个")));
    ASSERT_EQ(saveUnit(1, unit, u("只")), unit);
    ASSERT_NO_FATAL_FAILURE(expectUnitShown(u("只")));
}

// Merged into another unit, the goods take that unit's name with its ID.
TEST_F(DialogGoodsUnit, UnitMergedIntoAnotherIsNamedByTheOther)
{
    const wire::Reply r = call(*admin, 1338, {posttest::kAdmin, QString(), 0, u("00000"), u("件"), u("U2"), QString(), QString(), 1, QString(), 0});
    ASSERT_GE(code(r), 0);
    const QString other = r.args[9].toString();
    ASSERT_EQ(code(named(*admin, u("SrvMergeBasicRecords"), {posttest::kAdmin, QString(), unit, other, u("AAAAAFN"), 0})), 0);
    ASSERT_NO_FATAL_FAILURE(expectUnitShown(u("件")));
}

} // namespace goodsunitnamestest
