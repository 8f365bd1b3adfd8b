// Posted lines that name an order line or an earlier posted line deliver that much of it, in the
// source line's own unit; a line naming the same source twice counts once; a reversal gives it
// back, and the order's delivered quantity always equals what its non-reversed lines took.
#include "PostingFixture.h"

#include "server/core/Log.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace posttest;

namespace {

class SourceLinks : public PostingFixture {
protected:
    void SetUp() override
    {
        startServer(2);
        // Goods 0 comes in 箱 of 12 beside its base unit.
        store::Stmt u(db->handle(), QStringLiteral("INSERT INTO AAAAADK(WareID, UnitName, UnitRowNumber, UnitRate) VALUES(?, '箱', 1, 12)"));
        u.bind(1, md.goods[0]);
        u.step();
    }

    // A purchase order of one line of goods 0: `qty` in a unit of `unitRate` base units.
    qint64 orderLine(double qty, double unitRate, qint64* orderId)
    {
        store::Stmt m(db->handle(), QStringLiteral("INSERT INTO AAAAABJ (BillType, Draft, Number, Date, CompanyID, ClientID) "
                                                   "VALUES (111, 0, 'JHD', date('now'), ?, ?)"));
        m.bindAll({kCompany, md.supplier});
        m.step();
        *orderId = db->lastInsertRowId();
        store::Stmt l(db->handle(), QStringLiteral("INSERT INTO AAAAAAX (BillID, BillType, WareID, Quantity, UnitRate, Orientation) "
                                                   "VALUES (?, 111, ?, ?, ?, 1001)"));
        l.bindAll({*orderId, md.goods[0], qty, unitRate});
        l.step();
        return db->lastInsertRowId();
    }

    // A purchase receipt of one line linked to `detailId` through the order positions, the
    // source positions or both; its result code.
    PostResult receive(double qty, double unitRate, qint64 orderId, qint64 detailId, bool orderPositions, bool sourcePositions,
                       qint64* billId = nullptr)
    {
        const qint64 id = client->saveMaster(112, 3, md.supplier, md.warehouse, qty * 5);
        if (billId)
            *billId = id;
        GoodsLine g{md.goods[0], qty, 5, qty * 5};
        QVariantList a = client->goodsLineArgs(id, 112, md.supplier, md.warehouse, g);
        a[39] = unitRate == 1 ? 0 : 1;
        a[41] = unitRate;
        if (orderPositions) {
            a[42] = 111;
            a[43] = orderId;
            a[44] = detailId;
        }
        if (sourcePositions) {
            a[45] = 111;
            a[46] = orderId;
            a[47] = detailId;
        }
        const qint64 code = client->call(1007, a).value(71).toLongLong();
        if (code < 0)
            return {code};
        return client->post(id, 112);
    }

    double delivered(qint64 detailId)
    {
        return store::scalar(db->handle(), QStringLiteral("SELECT ToQuantity FROM AAAAAAX WHERE BillDetailID = ?"), {detailId}).toDouble();
    }

};

TEST_F(SourceLinks, DeliveryCountsInTheOrderLinesUnitAndOnce)
{
    const struct {
        const char* name;
        double orderQty, orderRate, qty, rate;
        bool orderPositions, sourcePositions;
        double expected;
    } cases[] = {
        {"same unit, source positions", 10, 1, 4, 1, false, true, 4},
        {"same unit, order positions", 10, 1, 4, 1, true, false, 4},
        {"both positions name the line: once", 10, 1, 4, 1, true, true, 4},
        {"base units against a box of 12", 3, 12, 24, 1, false, true, 2},
        {"boxes against base units", 36, 1, 2, 12, false, true, 24},
    };
    for (const auto& c : cases) {
        qint64 order = 0;
        const qint64 line = orderLine(c.orderQty, c.orderRate, &order);
        ASSERT_EQ(receive(c.qty, c.rate, order, line, c.orderPositions, c.sourcePositions).code, 0) << c.name;
        EXPECT_DOUBLE_EQ(delivered(line), c.expected) << c.name;
    }
}

TEST_F(SourceLinks, ReversalGivesBackAndTheOrderOpensAgain)
{
    qint64 order = 0;
    const qint64 line = orderLine(6, 1, &order);
    qint64 first = 0, second = 0;
    ASSERT_EQ(receive(2, 1, order, line, false, true, &first).code, 0);
    ASSERT_EQ(receive(4, 1, order, line, false, true, &second).code, 0);
    EXPECT_DOUBLE_EQ(delivered(line), 6);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT OrderOver FROM AAAAABJ WHERE BillID = ?"), {order}).toInt(), 1);
    ASSERT_EQ(client->reverse(second).code, 0);
    EXPECT_DOUBLE_EQ(delivered(line), 2);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT OrderOver FROM AAAAABJ WHERE BillID = ?"), {order}).toInt(), 0);
    // Delivered = what the lines that are not reversed took.
    const double taken = store::scalar(db->handle(), QStringLiteral("SELECT SUM(ABS(Quantity)) FROM AAAAAAP WHERE SourceDetailID = ? "
                                                                    "AND OldAbolish = 'F'"),
                                       {line})
                             .toDouble();
    EXPECT_DOUBLE_EQ(delivered(line), taken);
}

} // namespace
