#pragma once
// The trading fixture's account set (opened books, a warehouse, a customer, a supplier, three
// goods) with a second warehouse, for a bill window typed into after the trading window: the
// opening stock comes in by a purchase receipt typed there. The windows a test keeps are closed
// at its end.
#include "bills/trade/tests/TradeFixture.h"

namespace billtest {

template <class Window>
class OpenedBooksFixture : public tradetest::TradeFixture {
protected:
    // `installBills` puts in the window family's opener.
    void startOpenedBooks(const QString& set, void (*installBills)())
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(set));
        // The books are opened as the opening dialog opens them, through the server.
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
        const int year = QDate::currentDate().year();
        const QVariantList opened = CallServer(1035, {GetUserID(), GetCompanyID(), year, QStringLiteral("%1-01-01").arg(year), 1, -1});
        ASSERT_EQ(opened.value(5).toInt(), 0);
        installBills();
        second = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K02"}, {"LongName", "分仓"}});
    }

    void TearDown() override
    {
        for (QPointer<Window>& w : billWindows)
            delete w.data();
        billWindows.clear();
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

    // A window the opener returned, closed at the end of the test.
    Window* keepWindow(Window* f)
    {
        if (f)
            billWindows << QPointer<Window>(f);
        return f;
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

    QList<QPointer<Window>> billWindows;
    QString second;
};

} // namespace billtest
