// Serial numbers of a strict-serial ware through the trading bill window: typed into the serial
// dialog of a purchase they enter the stock, picked on a sale they leave it, a serial that is not
// in stock refuses the sale with the message that names it, and a posted bill shows its serials
// again when it is opened.
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/trade/tests/TradeFixture.h"

#include <QAction>
#include <QLineEdit>

using namespace tradetest;

namespace {

class SellBuySerialTest : public TradeFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0052")));
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(goods[2])));
    }

    // A bill of one line of the serial ware whose serials are typed into the serial dialog.
    TfrmBillSellBuy* bill(int type, const QString& partner, const QStringList& serials)
    {
        TfrmBillSellBuy* f = open(type);
        header(*f, partner);
        goodsRow(*f, 1, goodsCode(2), QString(), QStringLiteral("50"));
        ScopedModalHook hook([&](QDialog& d) {
            auto* entry = qobject_cast<TfrmQuerySerialNoInput*>(&d);
            ASSERT_TRUE(entry) << d.metaObject()->className();
            for (const QString& s : serials) {
                entry->edtFrom->setText(s);
                entry->edtFromEnter();
            }
            entry->tbSelect->trigger();
        });
        f->MainGrid->SetRow(1);
        f->MainGrid->SetColByColIndex(sbcol::Qty);
        f->MainGridDblClick();
        return f;
    }

    // Posts the window; the messages it showed.
    QStringList post(TfrmBillSellBuy& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        return answers.texts();
    }

    QStringList inStock()
    {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT SerialNo FROM AAAAAEW WHERE WareID = ? AND StockID = ? ORDER BY SerialNo"));
        q.bindAll({goods[2], warehouse});
        while (q.step())
            out << q.text(0);
        return out;
    }
};

TEST_F(SellBuySerialTest, PurchaseAndSaleMoveTheSerialsAndThePostedSaleShowsThem)
{
    TfrmBillSellBuy* in = bill(112, QStringLiteral("S01"), {"SN-1", "SN-2", "SN-3"});
    EXPECT_DOUBLE_EQ(ParseFloat(in->Cell(sbcol::Qty, 1)), 3);
    ASSERT_EQ(post(*in), QStringList());
    EXPECT_EQ(inStock(), (QStringList{"SN-1", "SN-2", "SN-3"}));

    TfrmBillSellBuy* out = bill(115, QStringLiteral("C01"), {"SN-1", "SN-3"});
    ASSERT_EQ(post(*out), QStringList());
    EXPECT_EQ(inStock(), QStringList{"SN-2"});
    const int id = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABN n JOIN AAAAABB l ON l.BillDetailID = n.LineNumber "
                                 "WHERE n.BillID = %1 AND l.BillID = %1")
                      .arg(id))
                  .toInt(),
              2);

    TfrmBillSellBuy* g = OpenSellBuyBill(115, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_EQ(GetSerialNoCount(g->BillRows[1].SerialText), 2);
    EXPECT_TRUE(SerialNoExists(g->BillRows[1].SerialText, QStringLiteral("SN-3")));
    EXPECT_EQ(g->Cell(sbcol::Serial, 1), QStringLiteral("SN-1|SN-3|"));
}

// Serials scanned one by one onto a sale merge into one line whose cell reads as the serial
// dialog and the posted bill show it; posting takes those serials out of stock.
TEST_F(SellBuySerialTest, ScannedSerialsShowAsTheSerialDialogShowsThem)
{
    TfrmBillSellBuy* in = bill(112, QStringLiteral("S01"), {"SN-1", "SN-2", "SN-3"});
    ASSERT_EQ(in->Cell(sbcol::Serial, 1), QStringLiteral("SN-1|SN-2|SN-3|"));
    ASSERT_EQ(post(*in), QStringList());

    option(147); // same goods merge into one line
    TfrmBillSellBuy* out = open(115);
    header(*out, QStringLiteral("C01"));
    for (const char* code : {"SN-1", "SN-3"})
        ASSERT_TRUE(out->AddWareByCode(QString::fromUtf8(code), 1)) << code; // each code the barcode window takes
    EXPECT_EQ(out->Cell(sbcol::Serial, 1), QStringLiteral("SN-1|SN-3|"));
    EXPECT_DOUBLE_EQ(ParseFloat(out->Cell(sbcol::Qty, 1)), 2);
    type(*out, 1, sbcol::Price, QStringLiteral("60"));
    ASSERT_EQ(post(*out), QStringList());
    EXPECT_EQ(inStock(), QStringList{"SN-2"});

    const int id = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    ASSERT_GT(id, 0);
    TfrmBillSellBuy* g = OpenSellBuyBill(115, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_EQ(g->Cell(sbcol::Serial, 1), QStringLiteral("SN-1|SN-3|"));
}

TEST_F(SellBuySerialTest, SaleOfASerialNotInStockIsRefusedAndMovesNothing)
{
    TfrmBillSellBuy* in = bill(112, QStringLiteral("S01"), {"SN-1"});
    ASSERT_EQ(post(*in), QStringList());
    TfrmBillSellBuy* out = bill(115, QStringLiteral("C01"), {"SN-9"});
    const QStringList shown = post(*out);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("不存在!"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("SN-9"))) << shown[0].toStdString();
    EXPECT_EQ(inStock(), QStringList{"SN-1"});
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115")).toInt(), 0);
}

} // namespace
