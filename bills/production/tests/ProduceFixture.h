#pragma once
// The trading fixture's account set (opened books, a warehouse, a customer, a supplier, three
// goods) with a second warehouse and the production window: the opening stock comes in by a
// purchase receipt typed into the trading window, the production and exchange bills are typed
// into theirs.
#include "bills/production/uBill_Produce.h"
#include "bills/trade/tests/TradeFixture.h"

namespace producetest {

class ProduceFixture : public tradetest::TradeFixture {
protected:
    void startProduce(const QString& set)
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(set));
        // The books are opened as the opening dialog opens them, through the server.
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
        const int year = QDate::currentDate().year();
        const QVariantList opened = CallServer(1035, {GetUserID(), GetCompanyID(), year, QStringLiteral("%1-01-01").arg(year), 1, -1});
        ASSERT_EQ(opened.value(5).toInt(), 0);
        InstallProduceBills();
        second = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K02"}, {"LongName", "分仓"}});
    }

    void TearDown() override
    {
        for (QPointer<TfrmBillProduce>& w : produceWindows)
            delete w.data();
        produceWindows.clear();
        tradetest::TradeFixture::TearDown();
    }

    // 10 x 8.00, 20 x 3.50 and 5 x 12.00 received into the main warehouse.
    void receiveOpeningStock()
    {
        TfrmBillSellBuy* in = open(112);
        ASSERT_TRUE(in);
        header(*in, QStringLiteral("S01"));
        goodsRow(*in, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("8"));
        goodsRow(*in, 2, goodsCode(1), QStringLiteral("20"), QStringLiteral("3.5"));
        goodsRow(*in, 3, goodsCode(2), QStringLiteral("5"), QStringLiteral("12"));
        ScopedMessageAnswers answers;
        in->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }

    TfrmBillProduce* openProduce(int billType, int billId = 0, QChar state = QLatin1Char('B'), QChar action = QLatin1Char('E'))
    {
        TfrmBillProduce* f = OpenProduceBill(billType, billId, state, action);
        if (f)
            produceWindows << QPointer<TfrmBillProduce>(f);
        return f;
    }

    // Enters a cell of grid `g`, types its text and leaves it for the memo column.
    static void typeCell(TfrmBillProduce& f, int g, int row, int col, const QString& text)
    {
        TStringExGrid* grid = f.GridOf(g);
        grid->SetRow(row);
        grid->SetColByColIndex(col);
        f.MainGridSelectCell(g, col, row);
        grid->SetGridCell(col, row, text);
        const int away = col == prdcol::Memo ? prdcol::Name : prdcol::Memo;
        grid->SetColByColIndex(away);
        f.MainGridSelectCell(g, away, row);
    }

    // The goods code typed and Enter (the picker takes the one goods of that code), then the
    // quantity and, unless null, the price.
    static void goodsLine(TfrmBillProduce& f, int g, int row, const QString& code, const QString& qty,
                          const QString& price = QString())
    {
        TStringExGrid* grid = f.GridOf(g);
        grid->SetRow(row);
        grid->SetColByColIndex(prdcol::Code);
        f.MainGridSelectCell(g, prdcol::Code, row);
        grid->SetGridCell(prdcol::Code, row, code);
        int key = Qt::Key_Return;
        f.MainGridKeyDown(g, key, Qt::NoModifier);
        typeCell(f, g, row, prdcol::Qty, qty);
        if (!price.isNull())
            typeCell(f, g, row, prdcol::Price, price);
    }

    struct Stock {
        double qty = 0, value = 0;
    };
    Stock stockOf(int goodsIndex, const QString& stock)
    {
        const QString where = QStringLiteral(" FROM AAAAAEY WHERE WareID = '%1' AND StockID = '%2'").arg(goods[goodsIndex], stock);
        return {one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0)") + where).toDouble(),
                one(QStringLiteral("SELECT IFNULL(ROUND(SUM(SumTo), 2), 0)") + where).toDouble()};
    }
    int lastPosted(int type)
    {
        return one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(type)).toInt();
    }
    int lastDraft(int type)
    {
        return one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG WHERE BillType = %1 AND Draft = 1").arg(type)).toInt();
    }
    // Everything a refused bill must leave untouched.
    QString books()
    {
        return QStringList{one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toString(),
                           one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAT")).toString(),
                           one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR")).toString(),
                           one(QStringLiteral("SELECT COUNT(*) FROM SRV_StockMove")).toString(),
                           one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY")).toString()}
            .join(QLatin1Char('|'));
    }

    QList<QPointer<TfrmBillProduce>> produceWindows;
    QString second;
};

} // namespace producetest
