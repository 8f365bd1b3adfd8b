// Serial ranges the user's way through the trading bill window and the in-process server: a
// purchase line whose serials are typed as a range of a hundred puts a hundred serials into
// stock, a sale takes a range of them out, and a serial typed twice or not in stock is refused
// without anything moving.
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/trade/tests/TradeFixture.h"

#include <QAction>
#include <QLineEdit>

namespace serialflow {

using namespace tradetest;

class SerialFlowTest : public TradeFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0044")));
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(goods[2])));
    }

    // A bill of one line of the serial goods; `enter` types into the line's serial dialog.
    TfrmBillSellBuy* bill(int type, const QString& partner, const std::function<void(TfrmQuerySerialNoInput&)>& enter,
                          QStringList* shown = nullptr)
    {
        TfrmBillSellBuy* f = open(type);
        header(*f, partner);
        goodsRow(*f, 1, goodsCode(2), QString(), QStringLiteral("50"));
        ScopedModalHook hook([&](QDialog& d) {
            auto* entry = qobject_cast<TfrmQuerySerialNoInput*>(&d);
            ASSERT_TRUE(entry) << d.metaObject()->className();
            ScopedMessageAnswers answers;
            enter(*entry);
            if (shown)
                *shown = answers.texts();
            if (entry->isVisible())
                entry->tbExit->trigger();
        });
        f->MainGrid->SetRow(1);
        f->MainGrid->SetColByColIndex(sbcol::Qty);
        f->MainGridDblClick();
        return f;
    }

    static void range(TfrmQuerySerialNoInput& entry, const QString& first, const QString& last)
    {
        entry.edtFrom->setText(first);
        entry.edtTo->setText(last);
        entry.edtToEnter();
        entry.tbSelect->trigger();
    }

    QStringList post(TfrmBillSellBuy& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        return answers.texts();
    }

    int inStock() { return one(QStringLiteral("SELECT COUNT(*) FROM AAAAAEW WHERE WareID = '%1'").arg(goods[2])).toInt(); }
    bool serialInStock(const char* serial)
    {
        return one(QStringLiteral("SELECT COUNT(*) FROM AAAAAEW WHERE WareID = '%1' AND SerialNo = '%2'")
                       .arg(goods[2], QString::fromUtf8(serial)))
                   .toInt()
               == 1;
    }
};

TEST_F(SerialFlowTest, ARangeOfAHundredEntersAHundredSerialsAndASaleTakesARangeOut)
{
    TfrmBillSellBuy* in = bill(112, QStringLiteral("S01"), [](TfrmQuerySerialNoInput& e) {
        range(e, QStringLiteral("SN0001"), QStringLiteral("SN0100"));
    });
    EXPECT_DOUBLE_EQ(ParseFloat(in->Cell(sbcol::Qty, 1)), 100);
    ASSERT_EQ(post(*in), QStringList());
    EXPECT_EQ(inStock(), 100);
    EXPECT_TRUE(serialInStock("SN0001"));
    EXPECT_TRUE(serialInStock("SN0100"));

    TfrmBillSellBuy* out = bill(115, QStringLiteral("C01"), [](TfrmQuerySerialNoInput& e) {
        range(e, QStringLiteral("SN0091"), QStringLiteral("SN0100"));
    });
    EXPECT_DOUBLE_EQ(ParseFloat(out->Cell(sbcol::Qty, 1)), 10);
    ASSERT_EQ(post(*out), QStringList());
    EXPECT_EQ(inStock(), 90);
    EXPECT_FALSE(serialInStock("SN0095"));
}

TEST_F(SerialFlowTest, ARepeatedSerialOrOneNotInStockIsRefusedAndNothingMoves)
{
    TfrmBillSellBuy* in = bill(112, QStringLiteral("S01"), [](TfrmQuerySerialNoInput& e) {
        range(e, QStringLiteral("A01"), QStringLiteral("A05"));
    });
    ASSERT_EQ(post(*in), QStringList());
    ASSERT_EQ(inStock(), 5);

    // Typed twice (in another case) on a sale: the dialog refuses to hand the list back.
    QStringList shown;
    TfrmBillSellBuy* twice = bill(
        115, QStringLiteral("C01"),
        [](TfrmQuerySerialNoInput& e) {
            e.MainGrid->SetCells(1, 1, QStringLiteral("A01"));
            e.MainGrid->SetCells(1, 2, QStringLiteral("a01"));
            e.tbSelect->trigger();
        },
        &shown);
    EXPECT_EQ(shown, QStringList{QStringLiteral("你录入了重复的序列号，请检查后重新录入！")});
    EXPECT_TRUE(twice->BillRows[1].SerialText.isEmpty());

    // A range reaching past the stock: the sale is refused naming the serial, and stays a draft.
    TfrmBillSellBuy* past = bill(115, QStringLiteral("C01"), [](TfrmQuerySerialNoInput& e) {
        range(e, QStringLiteral("A04"), QStringLiteral("A06"));
    });
    const QStringList refused = post(*past);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(QStringLiteral("A06"))) << refused[0].toStdString();
    EXPECT_EQ(inStock(), 5);
    EXPECT_TRUE(serialInStock("A04"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115")).toInt(), 0);
}

} // namespace serialflow
