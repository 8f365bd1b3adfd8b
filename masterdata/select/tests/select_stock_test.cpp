// The selection dialog's stock figures read what posting wrote: purchase receipts into two
// warehouses and a sale out of one are posted through the bill methods, then the goods, warehouse
// and position pickers are opened as a bill line opens them.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "masterdata/SelectHooks.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

using ycb::TBaseArray;

namespace {

using Script = std::function<void(TfrmSelectBasic&)>;

// Runs a server and a logged-in client in this process. SelectBasic opens its dialog modally, so a
// test first queues a script. The modal hook runs that script on the open dialog, and the test
// checks what it collected once SelectBasic has returned.
class SelectStockTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The variable is redirected to the test directory before the server starts, so the old
        // value has to be saved here for TearDown.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, QStringLiteral("库存选择")));
        InstallMessageForms();
        // The assertion returns from this handler alone, so a dialog of another class fails the
        // test without using up a script.
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            auto* form = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(form);
            if (scripts.empty())
                return;
            // The script is copied and removed before it runs, so a dialog opened from inside a
            // script would take the next entry instead of running the same one again.
            Script s = scripts.front();
            scripts.pop_front();
            s(*form);
        });
        ASSERT_NO_FATAL_FAILURE(seed());
    }
    void TearDown() override
    {
        // The hook goes first because its handler points at this fixture. The bill client's
        // session then ends before stopClient.
        dialogs.reset();
        bills.reset();
        stopClient();
        ClearWareRember();
        ClearSysParamCache();
        for (int option : {9, 24, 148})
            SetSysOption(option, false);
        // qgetenv gives an empty array for an unset variable as well as for an empty one. In both
        // cases the home falls back to YCB_TEST_HOME.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Returns the new row's id, which seed passes on as the parent of deeper rows or as goods on
    // bill lines. The check is an EXPECT because gtest's ASSERT macros need a void function, so
    // after a failed insert the caller goes on with whatever id was left.
    QString add(const QString& table, const QString& parent, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, parent, values, &id, &error), 0) << error.toStdString();
        return id;
    }
    // A failed statement ends exec but not its caller. SetUp still stops, because
    // ASSERT_NO_FATAL_FAILURE around seed also notices fatal failures from nested calls.
    void exec(const QString& sql)
    {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    }

    // Builds the figures the tests expect. The main warehouse receives 10 filters and sells 4,
    // leaving 6, and the second one receives 5, so the total is 11. The 27 bottles of oil lie in
    // the main warehouse, and the brake pads are never posted and stay at 0.
    void seed()
    {
        md = posttest::seedAccountSet(*db, 0);
        second = add(QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{"LongName", "分仓"}});
        parts = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "01"}, {"LongName", "配件"}});
        oils = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "02"}, {"LongName", "油品"}});
        filter = add(QStringLiteral("AAAAAFT"), parts, {{"CodeName", "P0001"}, {"LongName", "机油滤清器"},
                                                        {"UnitName0", "个"}, {"prepPrice1", 40}, {"PriceRetail", 45},
                                                        {"IntoPrice", 21}, {"StandardPrice", 20}});
        pads = add(QStringLiteral("AAAAAFT"), parts, {{"CodeName", "P0002"}, {"LongName", "刹车片"}, {"UnitName0", "副"}});
        oil = add(QStringLiteral("AAAAAFT"), oils, {{"CodeName", "Y0001"}, {"LongName", "全合成机油"}, {"UnitName0", "瓶"}});
        // A case of oil holds twelve bottles.
        exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES('%1', '', '箱', 1, 12)")
                 .arg(oil));

        // The bills go through a session of their own, which needs its own login before the first
        // bill is sent.
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        // A bill line holds goods, quantity, price and amount, so the amount has to match: 10 x 20
        // = 200 and 27 x 30 = 810. The receipts come before the sale that draws on them.
        ASSERT_EQ(bills->sendBill(112, md.supplier, md.warehouse, {{filter, 10, 20, 200}, {oil, 27, 30, 810}}).code, 0);
        ASSERT_EQ(bills->sendBill(112, md.supplier, second, {{filter, 5, 22, 110}}).code, 0);
        ASSERT_EQ(bills->sendBill(115, md.customer, md.warehouse, {{filter, 4, 35, 140}}).code, 0);
    }

    // Starts at row 1 because row 0 is the header. Returns the first match, or -1 when the name is
    // not listed.
    static int rowOf(TfrmSelectBasic& d, const QString& name, int col = 3)
    {
        for (int r = 1; r < d.MainGrid->RowCount(); ++r)
            if (d.MainGrid->GetGridCell(col, r) == name)
                return r;
        return -1;
    }
    // Return on a class row opens the class, and on a goods or warehouse row it picks the row. A
    // missing name fails the test but ends just this helper, so the calling script runs on.
    static void enterOn(TfrmSelectBasic& d, const QString& name)
    {
        const int r = rowOf(d, name);
        ASSERT_GT(r, 0) << name.toStdString();
        d.MainGrid->SetRow(r);
        QTest::keyClick(d.MainGrid, Qt::Key_Return);
    }
    // Name (column 3) -> the text of `col` for every listed row.
    static QMap<QString, QString> column(TfrmSelectBasic& d, int col)
    {
        QMap<QString, QString> out;
        // The first row without an id in the link grid ends the list, which keeps blank grid rows
        // out of the map. Rows sharing a name would collapse into one entry, the last.
        for (int r = 1; r < d.MainGrid->RowCount() && !d.MainGrid->LinkGrid()->GetGridCell(1, r).isEmpty(); ++r)
            out.insert(d.MainGrid->GetGridCell(3, r), d.MainGrid->GetGridCell(col, r));
        return out;
    }
    // Expected quantities get the quantity rounding of RoundByKindText, so they can be compared
    // with the cell text as strings.
    static QString qty(double v) { return RoundByKindText(dkQuantity, v); }

    QByteArray savedHome;
    std::unique_ptr<ScopedModalHook> dialogs;
    std::unique_ptr<posttest::BillClient> bills;
    // Scripts capture locals of the test by reference, so they must run while those locals are
    // still in scope, that is, within the SelectBasic call that follows the push.
    std::deque<Script> scripts;
    posttest::MasterData md;
    QString second, parts, oils, filter, pads, oil;
};

// A class row shows the sum of its goods, so 配件 equals filters plus pads: 11 + 0 over both
// warehouses, 6 + 0 in the main one and 5 + 0 in the second. With 12 bottles to a case, 27 bottles
// read as 2 cases and 3 bottles, while no stock gives an empty text rather than a zero.
TEST_F(SelectStockTest, GoodsListedWithStockShowWhatPostingLeftInTheBillsWarehouse)
{
    SetSysOption(9, true);
    struct Case {
        QString stock;
        double parts, oils, filter, pads;
        const char* oilCases; // the oil in cases and bottles
    } cases[] = {
        {QString(), 11, 27, 11, 0, "2箱3瓶"}, // every warehouse
        {md.warehouse, 6, 27, 6, 0, "2箱3瓶"},
        {second, 5, 0, 5, 0, ""},
    };
    for (const Case& c : cases) {
        QMap<QString, QString> top, inParts, oilRow, unitQty;
        QString caption;
        // Escape inside a class goes back up one level, and at the top it closes the dialog
        // without a pick. That is why the script ends with two of them and SelectBasic returns
        // false.
        scripts.push_back([&](TfrmSelectBasic& d) {
            caption = d.MainGrid->GridCol(4)->Caption();
            top = column(d, 4);
            enterOn(d, QStringLiteral("配件"));
            inParts = column(d, 4);
            QTest::keyClick(&d, Qt::Key_Escape);
            enterOn(d, QStringLiteral("油品"));
            unitQty = column(d, 5);
            QTest::keyClick(&d, Qt::Key_Escape);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        TBaseArray picks;
        EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), c.stock, 115, 0x0027, picks, GetBillStockKind(115)));
        const std::string at = c.stock.toStdString();
        EXPECT_EQ(caption, "库存余量");
        EXPECT_EQ(top.value("配件"), qty(c.parts)) << at;
        EXPECT_EQ(top.value("油品"), qty(c.oils)) << at;
        EXPECT_EQ(inParts.value("机油滤清器"), qty(c.filter)) << at;
        EXPECT_EQ(inParts.value("刹车片"), qty(c.pads)) << at;
        EXPECT_EQ(unitQty.value("全合成机油"), QString::fromUtf8(c.oilCases)) << at;
    }
}

// The same filter shows 11 or 0 depending on the stock kind, because the seeded receipts and sale
// moved own stock and nothing else. A zero appears as a formatted quantity, not as a blank.
TEST_F(SelectStockTest, StockColumnNamesTheStockKindOfTheBill)
{
    SetSysOption(9, true);
    struct Case {
        int billType;
        const char* caption;
        double filterQty;
    } cases[] = {
        {115, "库存余量", 11},
        {156, "受托库存余量", 0}, // nothing consigned to us yet
        {165, "借出数量", 0},
    };
    for (const Case& c : cases) {
        QString caption;
        QMap<QString, QString> listed;
        scripts.push_back([&](TfrmSelectBasic& d) {
            caption = d.MainGrid->GridCol(4)->Caption();
            enterOn(d, QStringLiteral("配件"));
            listed = column(d, 4);
        });
        TBaseArray picks;
        SelectBasic('P', '0', QString(), QString(), QString(), c.billType, 0x0027, picks, GetBillStockKind(c.billType));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.billType;
        EXPECT_EQ(listed.value("机油滤清器"), qty(c.filterQty)) << c.billType;
    }
}

TEST_F(SelectStockTest, SearchWithStockSpansEveryClassAndStillCarriesTheQuantities)
{
    SetSysOption(9, true);
    QMap<QString, QString> found;
    // The search starts inside 配件 yet must also find the oil, which belongs to 油品. The blanks
    // around the search text must not count, since neither name contains them.
    scripts.push_back([&](TfrmSelectBasic& d) {
        enterOn(d, QStringLiteral("配件"));
        d.cbxFiltr->setCurrentIndex(2);
        d.edtFiltrValue->setText(QStringLiteral(" 机油 "));
        QTest::keyClick(d.edtFiltrValue, Qt::Key_Return);
        found = column(d, 4);
        enterOn(d, QStringLiteral("全合成机油"));
    });
    TBaseArray picks;
    ASSERT_TRUE(SelectBasic('P', '0', QString(), QString(), md.warehouse, 115, 0x0027, picks));
    // Comparing the whole map also proves that the brake pads are left out. The quantities are
    // those of the main warehouse, 6 and 27, not the totals.
    EXPECT_EQ(found, (QMap<QString, QString>{{"机油滤清器", qty(6)}, {"全合成机油", qty(27)}}));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].SelfID, oil);
    // The pick carries the base unit of the goods, although a case unit exists for this oil.
    EXPECT_EQ(picks[0].UnitName, "瓶");
}

TEST_F(SelectStockTest, ColumnsAnOperatorMayNotSeeShowDots)
{
    SetSysOption(9, true);
    const QString dots = QStringLiteral("...");
    // Builds a rights text that grants everything but the given functions. Each function owns
    // seven characters, and the first one is cleared: function 421 gives index 421 x 7 = 2947. The
    // 1 added and taken away turns a one-based position into a zero-based index. The text must
    // stay longer than the highest index used, here 529 x 7 = 3703.
    auto rightsWithout = [](QList<int> functions) {
        QString text(4000, QLatin1Char('1'));
        for (int f : functions)
            text[f * 7 + 1 - 1] = QLatin1Char('0');
        return text;
    };
    // Refusing 521 hides columns 7 to 10, which include the two that 529 hides. Neither touches
    // the quantity columns, and 421 leaves the prices readable.
    struct Case {
        QList<int> refused;
        QList<int> maskedCols;
    } cases[] = {
        {{}, {}},
        {{421}, {4, 5, 6}},      // stock quantities
        {{529}, {9, 10}},        // purchase prices
        {{521}, {7, 8, 9, 10}},  // every price
    };
    for (const Case& c : cases) {
        // The rights are set before the dialog opens, under a user other than 00000, which is put
        // back after the loop.
        LoginContext().UserID = QStringLiteral("00007");
        LoginContext().RightsText = rightsWithout(c.refused);
        QList<int> masked;
        scripts.push_back([&](TfrmSelectBasic& d) {
            enterOn(d, QStringLiteral("配件"));
            const int r = rowOf(d, QStringLiteral("机油滤清器"));
            for (int col = 4; col <= 10; ++col)
                if (d.MainGrid->GetGridCell(col, r) == dots)
                    masked << col;
            // The name must stay readable in all cases, which also shows that the masked cells
            // were read from the right row.
            EXPECT_EQ(d.MainGrid->GetGridCell(3, r), "机油滤清器");
        });
        TBaseArray picks;
        SelectBasic('P', '0', QString(), QString(), QString(), 115, 0x0027, picks);
        EXPECT_EQ(masked, c.maskedCols) << c.refused.value(0);
    }
    LoginContext().UserID = QStringLiteral("00000");
}

TEST_F(SelectStockTest, WarehousePickOfALineShowsTheGoodsLotsPerWarehouse)
{
    QStringList captions;
    QMap<QString, QString> quantities, prices;
    bool batchItem = false;
    scripts.push_back([&](TfrmSelectBasic& d) {
        for (int col = 4; col <= 7; ++col)
            captions << d.MainGrid->GridCol(col)->Caption();
        quantities = column(d, 4);
        prices = column(d, 5);
        batchItem = d.tbJob->isVisible();
        enterOn(d, QStringLiteral("分仓"));
    });
    TBaseArray picks;
    // The trailing goods id and "0" turn the warehouse list into a lot list. Although the main
    // warehouse is passed as the bill's stock, both warehouses are listed.
    ASSERT_TRUE(SelectBasic('K', '0', QString(), QString(), md.warehouse, 115, 0x0007, picks, 0, filter, QStringLiteral("0")));
    EXPECT_EQ(captions, (QStringList{"数量", "单价", "批号", "生产日期"}));
    EXPECT_EQ(quantities, (QMap<QString, QString>{{"总仓", qty(6)}, {"分仓", qty(5)}}));
    // 22 is the price of the receipt into the second warehouse. The goods record holds 21 and 20,
    // so a price taken from there would fail. It is compared as a number, which makes the cell's
    // decimals irrelevant.
    EXPECT_DOUBLE_EQ(prices.value("分仓").toDouble(), 22);
    EXPECT_TRUE(batchItem);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].SelfID, second);

    // Without the line's lot the warehouses come as a plain list.
    int columns = 0;
    scripts.push_back([&](TfrmSelectBasic& d) { columns = d.MainGrid->ColCount(); });
    SelectBasic('K', '0', QString(), QString(), md.warehouse, 115, 0x0007, picks, 0, filter);
    // Four columns end at the name in column 3, so the quantity, price, batch and date columns are
    // gone.
    EXPECT_EQ(columns, 4);
}

TEST_F(SelectStockTest, PositionPickListsThePositionsHoldingTheGoodsOrAllOfThem)
{
    SetSysParamEntry(0, QStringLiteral("UsePos"), QStringLiteral("True"));
    const QString shelfA = add(QStringLiteral("AAAAADI"), QStringLiteral("00000"), {{"CodeName", "A1"}, {"LongName", "一号架"}});
    add(QStringLiteral("AAAAADI"), QStringLiteral("00000"), {{"CodeName", "A2"}, {"LongName", "二号架"}});
    // Writes a lot of 4 at 20, worth 80, straight into the stock table because the seeded bills
    // name no position. The second shelf gets no lot, which makes it the one that tells the two
    // listings apart.
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareOrder, WareID, StockID, PositionID, CompanyID, BlockNumber, Price, Quantity, SumTo) "
                        "VALUES(7, '%1', '%2', '%3', '00001', 'B-7', 20, 4, 80)")
             .arg(filter, md.warehouse, shelfA));
    // Mode 0 lists positions that hold the goods, and mode 1 adds the empty ones with quantity 0.
    // Toggling from mode 0 must end in the same list as mode 1. The button's caption names the
    // listing now shown, not the one a click would bring.
    struct Case {
        int filterMode;
        bool toggle;
        QMap<QString, QString> listed; // name -> quantity
        const char* jobCaption;
    } cases[] = {
        {0, false, {{"一号架", qty(4)}}, "库存"},
        {1, false, {{"一号架", qty(4)}, {"二号架", qty(0)}}, "全部"},
        {0, true, {{"一号架", qty(4)}, {"二号架", qty(0)}}, "全部"}, // switched to every position
    };
    for (const Case& c : cases) {
        QMap<QString, QString> listed;
        QString caption, batch;
        scripts.push_back([&](TfrmSelectBasic& d) {
            // The toggle comes first, so that caption and rows are read from the switched listing.
            if (c.toggle)
                d.tbJobClick();
            caption = d.tbJob->text();
            // In this picker the quantity stands in column 7 and the batch number in column 4,
            // where the goods picker has its quantity.
            listed = column(d, 7);
            batch = d.MainGrid->GetGridCell(4, rowOf(d, QStringLiteral("一号架")));
        });
        TBaseArray picks;
        // The argument that carries the stock kind for a goods pick carries the listing mode here.
        SelectBasic('O', '0', QString(), QString(), md.warehouse, 115, 0x0005, picks, c.filterMode, filter);
        EXPECT_EQ(listed, c.listed) << c.filterMode << c.toggle;
        EXPECT_EQ(caption, QString::fromUtf8(c.jobCaption)) << c.filterMode << c.toggle;
        EXPECT_EQ(batch, "B-7");
    }
}

// 货位分布 shows where positions are kept and opens the goods' stock per position in the bill's
// warehouse; 尺码 of the colour/size editions opens the goods' colour/size stock (mode 3).
TEST_F(SelectStockTest, PositionAndColourSizeStockOfTheGoodsUnderTheCursor)
{
    QStringList viewed;
    // The viewer writes into a local of this test, so it must be removed before that local dies.
    SetWareStockByPositionViewer([&viewed](const QString& stock, const QString& goods, const QString& name, const QString& company) {
        viewed << QStringList{stock, goods, name, company}.join(QLatin1Char('|'));
    });
    // Declared after the captured list, so it runs before the list is destroyed, on any way out of
    // the test. It also resets the edition for the tests that follow.
    const auto restore = qScopeGuard([] {
        SetWareStockByPositionViewer({});
        AppInfo().IndustryCode = QStringLiteral("QX");
    });
    // The distribution button follows the UsePos parameter, in either edition. The colour/size
    // button appears with edition FZ.
    struct Case {
        const char* usePos;
        const char* edition;
        bool distribution, colourSize;
    } cases[] = {{"False", "QX", false, false}, {"True", "QX", true, false}, {"True", "FZ", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // Parameter and edition are set before the dialog opens, since the script reads the button
        // states as soon as it starts.
        SetSysParamEntry(0, QStringLiteral("UsePos"), QString::fromLatin1(c.usePos));
        AppInfo().IndustryCode = QString::fromLatin1(c.edition);
        bool shown = false, sizeShown = false;
        QString caption;
        QStringList sizeDialogs;
        viewed.clear();
        scripts.push_back([&](TfrmSelectBasic& d) {
            shown = d.tbDistribution->isVisible();
            sizeShown = d.tbColorSize->isVisible();
            caption = d.tbDistribution->text();
            enterOn(d, QStringLiteral("配件"));
            const int r = rowOf(d, QStringLiteral("机油滤清器"));
            ASSERT_GT(r, 0);
            // Both buttons act on the goods under the cursor. Moving the row without pressing
            // Return keeps the goods from being picked, which would close the dialog.
            d.MainGrid->SetRow(r);
            if (shown)
                d.tbDistribution->trigger();
            if (sizeShown) {
                // A second hook handles the dialog that the button opens, because the fixture's
                // handler accepts nothing but TfrmSelectBasic. It must exist before the trigger,
                // and rejecting the dialog lets the modal call return.
                ScopedModalHook sizes([&sizeDialogs](QDialog& s) {
                    sizeDialogs << QString::fromLatin1(s.metaObject()->className());
                    s.reject();
                });
                d.tbColorSize->trigger();
            }
            QTest::keyClick(&d, Qt::Key_Escape);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        TBaseArray picks;
        SelectBasic('P', '0', QString(), QString(), md.warehouse, 115, 0x0027, picks, GetBillStockKind(115));
        EXPECT_EQ(shown, c.distribution);
        EXPECT_EQ(sizeShown, c.colourSize);
        EXPECT_EQ(caption, QStringLiteral("货位分布"));
        // The viewer gets warehouse, goods id, goods name and the login's company, in that order.
        // Comparing the whole list also proves that it was called once, or not at all while the
        // button is hidden.
        const QString expected = QStringList{md.warehouse, filter, QStringLiteral("机油滤清器"), LoginContext().CompanyID}.join(QLatin1Char('|'));
        EXPECT_EQ(viewed, c.distribution ? QStringList{expected} : QStringList());
        EXPECT_EQ(sizeDialogs, c.colourSize ? QStringList{QStringLiteral("TfrmBillColorSizeInput")} : QStringList());
    }
}

} // namespace
