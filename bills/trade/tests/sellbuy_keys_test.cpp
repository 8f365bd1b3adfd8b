// The trading bill window typed into as a user does, key by key and with the mouse, on a shown
// window: the goods code and Enter, the quantity, a price typed into 单价 and Tab, the preset
// price picked on 单价 with a double click, F2 in the goods column; what the server stores
// after posting is what was typed.
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/trade/tests/TradeFixture.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "masterdata/select/uSelectBasic.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

using namespace tradetest;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class SellBuyKeysTest : public TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0061"))); }

    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }

    // A new bill in a shown, active window, its partner and warehouse typed into the header.
    TfrmBillSellBuy* openShown(int billType, const QString& partner)
    {
        TfrmBillSellBuy* f = open(billType);
        if (!f)
            return nullptr;
        f->resize(1200, 700);
        f->show();
        activate(*f);
        typeInto(f->Client_Edit, partner);
        typeInto(f->stock_edit, QStringLiteral("K01"));
        return f;
    }
    // A modal dialog closed by a test hook leaves no active window behind.
    static void activate(TfrmBillSellBuy& f)
    {
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }
    static void typeInto(QWidget* edit, const QString& text)
    {
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        for (QChar c : text)
            QTest::keyClicks(edit, QString(c));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : windows.last().data(); }
    // Key by key; a character outside ASCII comes as a key press with its text only, as an
    // input method hands it over (QTest knows ASCII keys only).
    void keys(const QString& text)
    {
        for (QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClicks(focus(), QString(c));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(focus(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(focus(), &release);
        }
        QApplication::processEvents();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(focus(), k);
        QApplication::processEvents();
    }
    static QPoint cellCentre(TfrmBillSellBuy& f, int col, int row)
    {
        return f.MainGrid->CellRect(f.MainGrid->GetColByColIndex(col), row).center();
    }
    static void clickCell(TfrmBillSellBuy& f, int col, int row)
    {
        QTest::mouseClick(f.MainGrid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(f, col, row));
        QApplication::processEvents();
    }
    // A double click lands on the cell editor when it stands over the cell.
    static void doubleClickCell(TfrmBillSellBuy& f, int col, int row)
    {
        TInplaceEdit* e = f.MainGrid->InplaceEditor();
        const QPoint at = cellCentre(f, col, row);
        if (e && e->isVisible() && e->geometry().contains(at))
            QTest::mouseDClick(e, Qt::LeftButton, Qt::NoModifier, e->mapFrom(f.MainGrid->viewport(), at));
        else
            QTest::mouseDClick(f.MainGrid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    // Goods by code in the row's 商品编号 cell, Enter, then the quantity into 数量 (where Enter
    // leaves the current cell) and Enter.
    void goodsByKeys(TfrmBillSellBuy& f, int row, const QString& code, const QString& qty)
    {
        clickCell(f, sbcol::Code, row);
        keys(code);
        key(Qt::Key_Return);
        ASSERT_EQ(f.MainGrid->GetCurColIndex(), sbcol::Qty) << "Enter on the code moves to 数量";
        keys(qty);
        key(Qt::Key_Return);
    }
    void post(TfrmBillSellBuy& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    int lastBill(int type)
    {
        return one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(type)).toInt();
    }
    // Price and amount of the posted line of goods `i` (sales lines stand in AAAAABB with negative
    // amounts, purchase lines in AAAAAAP).
    QString postedLine(int billType, int i)
    {
        const QString table = billType == 112 ? QStringLiteral("AAAAAAP") : QStringLiteral("AAAAABB");
        return one(QStringLiteral("SELECT Price || '/' || ABS(SumTo) FROM %1 WHERE BillID = %2 AND WareID = '%3'")
                       .arg(table)
                       .arg(lastBill(billType))
                       .arg(goods[i]))
            .toString();
    }
    // Goods with a retail price, a wholesale (sale level 1) price and a purchase price.
    void priceGoods()
    {
        exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 20, PrepPrice1 = 12, IntoPrice = 9 WHERE SelfID = '%1'")
                 .arg(goods[0]));
        exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 30, PrepPrice1 = 22, IntoPrice = 16 WHERE SelfID = '%1'")
                 .arg(goods[1]));
    }
};

// A price typed into 单价 is the price posted: reached by a click or by the arrow key, the
// first row and a later one, left by Tab (out of the grid) or by a click on another row.
TEST_F(SellBuyKeysTest, APriceTypedInto单价IsThePricePosted)
{
    priceGoods();
    option(1); // the purchase price proposed for a new row is typed over
    struct Line {
        int goods;
        const char *qty, *price;
        bool byArrow; // 数量 → 单价 with Right, else a click
        Qt::Key leave;
        const char* posted;
    };
    const struct {
        int billType;
        const char* partner;
        QList<Line> lines;
    } bills[] = {
        {112, "S01", {{0, "3", "15", false, Qt::Key_Tab, "15.0/45.0"}, {1, "2", "7.5", true, Qt::Key_Tab, "7.5/15.0"}}},
        {115, "C01", {{0, "1", "25", true, Qt::Key_Down, "25.0/25.0"}, {1, "4", "8", false, Qt::Key_Tab, "8.0/32.0"}}},
    };
    for (const auto& b : bills) {
        SCOPED_TRACE(b.billType);
        TfrmBillSellBuy* f = openShown(b.billType, QString::fromUtf8(b.partner));
        ASSERT_TRUE(f);
        int row = 0;
        for (const Line& l : b.lines) {
            ++row;
            SCOPED_TRACE(row);
            ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, row, goodsCode(l.goods), QString::fromUtf8(l.qty)));
            if (l.byArrow)
                key(Qt::Key_Right);
            else
                clickCell(*f, sbcol::Price, row);
            ASSERT_EQ(f->MainGrid->GetCurColIndex(), sbcol::Price);
            keys(QString::fromUtf8(l.price));
            EXPECT_EQ(f->Cell(sbcol::Price, row), QString::fromUtf8(l.price)) << "while typing";
            key(l.leave);
            EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Price, row)), ParseFloat(QString::fromUtf8(l.price)));
        }
        ASSERT_NO_FATAL_FAILURE(post(*f));
        int i = 0;
        for (const Line& l : b.lines)
            EXPECT_EQ(postedLine(b.billType, l.goods), QString::fromUtf8(l.posted)) << "line " << ++i;
        // Opened again from the server the bill shows the typed price.
        TfrmBillSellBuy* view = OpenSellBuyBill(b.billType, lastBill(b.billType), QLatin1Char('D'), QLatin1Char('I'));
        ASSERT_TRUE(view);
        windows << QPointer<TfrmBillSellBuy>(view);
        EXPECT_DOUBLE_EQ(ParseFloat(view->Cell(sbcol::Price, 1)), ParseFloat(QString::fromUtf8(b.lines[0].price)));
    }
}

// The price a new row takes, by bill type and options: a purchase never takes the retail price.
TEST_F(SellBuyKeysTest, ANewRowTakesThePriceOfItsBillSide)
{
    priceGoods();
    const struct {
        int billType;
        const char* partner;
        int option; // 0: none
        const char* price;
    } cases[] = {
        {112, "S01", 0, ""},   // no automatic price: 单价 stays empty for the user
        {112, "S01", 2, ""},   // the sale option does not price a purchase
        {112, "S01", 1, "9"},  // 最近进价
        {115, "C01", 0, ""},
        {115, "C01", 1, ""},   // the purchase option does not price a sale
        {115, "C01", 2, "12"}, // the sale price level's price (预设售价1), not 零售价
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.billType) + " option " + std::to_string(c.option));
        if (c.option)
            option(c.option);
        TfrmBillSellBuy* f = openShown(c.billType, QString::fromUtf8(c.partner));
        ASSERT_TRUE(f);
        ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, 1, goodsCode(0), QStringLiteral("2")));
        const QString price = f->Cell(sbcol::Price, 1);
        EXPECT_DOUBLE_EQ(ParseFloat(price), ParseFloat(QString::fromUtf8(c.price))) << price.toStdString();
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Retail, 1)), 20) << "零售价 shows beside it";
        if (c.option)
            SetSysOption(c.option, false);
        delete f;
    }
}

// With 价格跟踪 ticked a new row takes the partner's last price of the goods, on the sale the last
// sale price and on the purchase the last purchase price; a partner without one keeps the price
// the bill side gives. Option 8 only ticks the box as the bill opens: ticked by hand in a set
// without it the box tracks the same, unticked it leaves the bill side's price.
TEST_F(SellBuyKeysTest, ANewRowTakesThePartnersLastPrice)
{
    priceGoods();
    option(1);
    option(2);
    const struct {
        int billType;
        const char* partner;
        bool option8, ticked;
        const char *lastPrice, *expected;
    } cases[] = {
        {112, "S01", true, true, "8.5", "8.5"},
        {115, "C01", true, true, "2.4", "2.4"},
        {115, "C01", false, true, "5", "5"},
        {112, "S01", false, true, "7.5", "7.5"},
        {115, "C01", true, false, "4.5", "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.billType) + (c.option8 ? " option 8" : "") + (c.ticked ? " ticked" : ""));
        SetSysOption(8, c.option8);
        TfrmBillSellBuy* f = openShown(c.billType, QString::fromUtf8(c.partner));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->cbxPricePursue->isChecked(), c.option8);
        ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, 1, goodsCode(0), QStringLiteral("2")));
        clickCell(*f, sbcol::Price, 1);
        keys(QString::fromUtf8(c.lastPrice));
        key(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(post(*f));
        TfrmBillSellBuy* g = openShown(c.billType, QString::fromUtf8(c.partner));
        ASSERT_TRUE(g);
        if (g->cbxPricePursue->isChecked() != c.ticked)
            QTest::mouseClick(g->cbxPricePursue, Qt::LeftButton, Qt::NoModifier, QPoint(4, g->cbxPricePursue->height() / 2));
        ASSERT_EQ(g->cbxPricePursue->isChecked(), c.ticked);
        ASSERT_NO_FATAL_FAILURE(goodsByKeys(*g, 1, goodsCode(0), QStringLiteral("1")));
        EXPECT_DOUBLE_EQ(ParseFloat(g->Cell(sbcol::Price, 1)), ParseFloat(QString::fromUtf8(c.expected)));
        // Another goods has no history with the partner: the bill side's price.
        ASSERT_NO_FATAL_FAILURE(goodsByKeys(*g, 2, goodsCode(1), QStringLiteral("1")));
        EXPECT_DOUBLE_EQ(ParseFloat(g->Cell(sbcol::Price, 2)), c.billType == 112 ? 16 : 22);
    }
    SetSysOption(8, false);
}

// The unit cell takes no typed text: the row keeps its unit, which the unit picker alone changes.
TEST_F(SellBuyKeysTest, TheUnitCellTakesNoTypedText)
{
    option(29);
    TfrmBillSellBuy* f = openShown(115, QStringLiteral("C01"));
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, 1, goodsCode(0), QStringLiteral("2")));
    const QString unit = f->Cell(sbcol::Unit, 1);
    const QString unitId = f->BillRows[1].UnitID;
    clickCell(*f, sbcol::Unit, 1);
    keys(QStringLiteral("box"));
    key(Qt::Key_Tab);
    EXPECT_EQ(f->Cell(sbcol::Unit, 1), unit);
    EXPECT_EQ(f->BillRows[1].UnitID, unitId);
}

// A double click on 单价 opens the price kinds; the one clicked and confirmed with 确定 is the
// row's price, also over a price being typed, and is posted.
TEST_F(SellBuyKeysTest, ThePricePickedOn单价IsThePricePosted)
{
    priceGoods();
    const struct {
        int billType;
        const char* partner;
        bool typedFirst; // digits typed into 单价 before the double click
        const char* kind;
        const char* posted;
    } cases[] = {
        {112, "S01", false, "预设售价1", "12.0/36.0"},
        {112, "S01", true, "零售价", "20.0/60.0"},
        {115, "C01", true, "预设售价1", "12.0/36.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.billType) + " " + c.kind);
        TfrmBillSellBuy* f = openShown(c.billType, QString::fromUtf8(c.partner));
        ASSERT_TRUE(f);
        ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, 1, goodsCode(0), QStringLiteral("3")));
        clickCell(*f, sbcol::Price, 1);
        if (c.typedFirst)
            keys(QStringLiteral("4"));
        int shown = 0;
        {
            ScopedModalHook hook([&](QDialog& d) {
                auto* picker = qobject_cast<TfrmSelectPrePrice*>(&d);
                ASSERT_TRUE(picker) << d.metaObject()->className();
                ++shown;
                const int row = picker->MainGrid->FindRowByText(1, QString::fromUtf8(c.kind));
                ASSERT_GT(row, 0);
                QTest::mouseClick(picker->MainGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  picker->MainGrid->CellRect(1, row).center());
                QTest::mouseClick(picker->Btn_OK, Qt::LeftButton, Qt::NoModifier);
            });
            doubleClickCell(*f, sbcol::Price, 1);
        }
        EXPECT_EQ(shown, 1);
        activate(*f);
        const double picked = ParseFloat(QString::fromUtf8(c.posted).section(QLatin1Char('/'), 0, 0));
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Price, 1)), picked);
        clickCell(*f, sbcol::Code, 2);
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Price, 1)), picked) << "after leaving the cell";
        key(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(post(*f));
        EXPECT_EQ(postedLine(c.billType, 0), QString::fromUtf8(c.posted));
    }
}

// F2 in the goods column opens the goods picker, before editing (the editor opens, F2 again)
// and with a code being typed, also when the window has F2 as a command shortcut.
TEST_F(SellBuyKeysTest, F2InTheGoodsColumnOpensThePicker)
{
    TfrmBillSellBuy* f = openShown(112, QStringLiteral("S01"));
    ASSERT_TRUE(f);
    int shortcut = 0;
    auto* calculator = new QAction(f);
    calculator->setShortcut(QKeySequence(Qt::Key_F2));
    f->addAction(calculator);
    QObject::connect(calculator, &QAction::triggered, [&] { ++shortcut; });
    QStringList filters;
    ScopedModalHook hook([&](QDialog& d) {
        auto* picker = qobject_cast<TfrmSelectBasic*>(&d);
        ASSERT_TRUE(picker) << d.metaObject()->className();
        filters << f->Cell(f->MainGrid->GetCurColIndex(), f->MainGrid->Row());
    });
    const struct {
        int col, row;
    } cells[] = {{sbcol::Code, 1}, {sbcol::Name, 3}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.col);
        filters.clear();
        clickCell(*f, c.col, c.row + 1);
        clickCell(*f, c.col, c.row);
        key(Qt::Key_F2); // the editor opens
        key(Qt::Key_F2);
        activate(*f);
        clickCell(*f, c.col, c.row + 1);
        clickCell(*f, c.col, c.row);
        keys(QStringLiteral("P0"));
        key(Qt::Key_F2);
        activate(*f);
        EXPECT_EQ(filters, (QStringList{QString(), QStringLiteral("P0")}));
    }
    EXPECT_EQ(shortcut, 0);
}


// Each refusal names its own fault, and no question comes before a refusal its answer cannot
// change.
TEST_F(SellBuyKeysTest, EachRefusalNamesItsFaultAndNoQuestionComesBeforeIt)
{
    priceGoods();
    // 2 of goods 0 in stock at 9; goods 1 is issued first in, first out.
    exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, WareOrder) "
                        "VALUES ('00001', '%1', '%2', '00000', 2, 18, 9, 1)")
             .arg(goods[0], warehouse));
    exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 1 WHERE SelfID = '%1'").arg(goods[1]));
    option(83); // negative stock allowed for moving-average goods (as in a new account set)
    const QString negative = QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：P001\r商品全名：机油滤清器\r当前库存：2");
    const QString prefix = QStringLiteral("在过账时发生下列错误，不能过账。\r错误类型：");
    const struct {
        const char* what;
        int billType;
        const char* partner;
        int goods;
        const char *qty, *price;
        bool booksOpen;
        QStringList answers;
        QStringList shown;
        bool posted;
    } cases[] = {
        {"negative quantity", 112, "S01", 0, "-2", "10", true, {}, {QStringLiteral("第 1 行数量录入错误!")}, false},
        {"no price", 112, "S01", 0, "3", "", true, {}, {QStringLiteral("第 1 行单价或金额录入错误!")}, false},
        {"books not opened", 115, "C01", 0, "5", "10", false, {},
         {prefix + QStringLiteral("期初建账没有完成，请到期初建账..开账中进行“开账”处理，再过账!")}, false},
        {"beyond stock, confirmed", 115, "C01", 0, "5", "10", true, {QStringLiteral("myok")}, {negative}, true},
        {"beyond the stock of a FIFO ware", 115, "C01", 1, "5", "10", true, {},
         {prefix + QStringLiteral("库存数量不够\r商品编号：P002\r商品全名：刹车片")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '%1' WHERE SubName = 'INIOVER'").arg(c.booksOpen ? 1 : 0));
        TfrmBillSellBuy* f = openShown(c.billType, QString::fromUtf8(c.partner));
        ASSERT_TRUE(f);
        ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, 1, goodsCode(c.goods), QString::fromUtf8(c.qty)));
        key(Qt::Key_Right);
        keys(QString::fromUtf8(c.price));
        key(Qt::Key_Tab);
        const int before = lastBill(c.billType);
        {
            ScopedMessageAnswers answers(c.answers);
            f->tbSave->trigger();
            EXPECT_EQ(answers.texts(), c.shown);
        }
        EXPECT_EQ(lastBill(c.billType) > before, c.posted);
        f->BillChanged = false;
        delete f;
    }
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
}

// The stock question counts a line in its unit's base quantity: 1 箱 of 12 against 9 个 in
// stock asks before it posts, as the till does; 1 个 does not. With the second unit off the
// line counts in 个 whatever was typed.
TEST_F(SellBuyKeysTest, StockQuestionCountsALineInBaseUnits)
{
    priceGoods();
    exec(QStringLiteral("UPDATE AAAAAFT SET UnitID = 'U1', UnitName = '个' WHERE SelfID = '%1'").arg(goods[0]));
    exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, PrepPrice1) "
                        "VALUES ('%1', 'U2', '箱', 1, 12, 130)")
             .arg(goods[0]));
    option(83);
    const QString negative = QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：P001\r商品全名：机油滤清器\r当前库存：9");
    const struct {
        const char* what;
        bool secondUnit, cases;
        const char* answer;
        bool asked, posted;
        double rate;
    } cases[] = {
        {"1 箱, declined", true, true, "mycancel", true, false, 12},
        {"1 箱, confirmed", true, true, "myok", true, true, 12},
        {"1 个", true, false, nullptr, false, true, 1},
        {"second unit off", false, false, nullptr, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetSysOption(29, c.secondUnit);
        exec(QStringLiteral("DELETE FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0]));
        exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, WareOrder) "
                            "VALUES ('00001', '%1', '%2', '00000', 9, 81, 9, 1)")
                 .arg(goods[0], warehouse));
        TfrmBillSellBuy* f = openShown(115, QStringLiteral("C01"));
        ASSERT_TRUE(f);
        ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, 1, goodsCode(0), QStringLiteral("1")));
        if (c.cases) {
            ScopedModalHook hook([&](QDialog& d) {
                auto* picker = qobject_cast<TfrmSelectPrePrice*>(&d);
                ASSERT_TRUE(picker) << d.metaObject()->className();
                picker->MainGrid->SetRow(2);
                picker->Btn_OK->click();
            });
            clickCell(*f, sbcol::Unit, 1);
            doubleClickCell(*f, sbcol::Unit, 1);
            activate(*f);
        } else {
            key(Qt::Key_Right);
            keys(QStringLiteral("12"));
            key(Qt::Key_Tab);
        }
        ASSERT_DOUBLE_EQ(f->BillRows[1].UnitRate, c.rate);
        const int before = lastBill(115);
        {
            ScopedMessageAnswers answers(c.answer ? QStringList{QString::fromLatin1(c.answer)} : QStringList{});
            f->tbSave->trigger();
            EXPECT_EQ(answers.texts(), c.asked ? QStringList{negative} : QStringList{});
        }
        EXPECT_EQ(lastBill(115) > before, c.posted);
        if (c.posted) {
            EXPECT_EQ(one(QStringLiteral("SELECT -Quantity || '*' || UnitRate FROM AAAAABB WHERE BillID = %1").arg(lastBill(115))).toString(),
                      QStringLiteral("1.0*%1.0").arg(c.rate));
        }
        f->BillChanged = false;
        delete f;
    }
}

// With sorting allowed on unposted bills, a click on a column header sorts the rows; each row's
// goods keep their own quantity and price when the bill is posted.
TEST_F(SellBuyKeysTest, RowsSortedByAHeaderClickPostWithTheirOwnGoods)
{
    option(58);
    TfrmBillSellBuy* f = openShown(112, QStringLiteral("S01"));
    ASSERT_TRUE(f);
    const struct {
        int goods;
        const char *qty, *price;
    } lines[] = {{0, "3", "15"}, {1, "2", "7.5"}, {2, "1", "9"}};
    int row = 0;
    for (const auto& l : lines) {
        ++row;
        ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, row, goodsCode(l.goods), QString::fromUtf8(l.qty)));
        key(Qt::Key_Right);
        keys(QString::fromUtf8(l.price));
        key(Qt::Key_Tab);
    }
    TStringExGrid* g = f->MainGrid;
    const QRect header = g->CellRect(g->GetColByColIndex(sbcol::Price), 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, header.center());
    QApplication::processEvents();
    // Ascending by price: 7.5, 9, 15.
    const QStringList codes{goodsCode(1), goodsCode(2), goodsCode(0)};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(f->Cell(sbcol::Code, r), codes[r - 1]) << "row " << r;
        EXPECT_EQ(f->BillRows[size_t(r)].SelfID, goods[codes[r - 1].right(1).toInt() - 1]) << "row " << r;
    }
    ASSERT_NO_FATAL_FAILURE(post(*f));
    EXPECT_EQ(postedLine(112, 0), QStringLiteral("15.0/45.0"));
    EXPECT_EQ(postedLine(112, 1), QStringLiteral("7.5/15.0"));
    EXPECT_EQ(postedLine(112, 2), QStringLiteral("9.0/9.0"));
}

// Whatever editable cell a row's text is typed into keeps it, the first key included; the row
// follows the cell typed last.
TEST_F(SellBuyKeysTest, EveryEditableCellKeepsWhatWasTyped)
{
    TfrmBillSellBuy* f = openShown(112, QStringLiteral("S01"));
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(goodsByKeys(*f, 1, goodsCode(0), QStringLiteral("4")));
    const struct {
        int col;
        const char* typed;
        int other;
        const char* otherAfter; // the cell the row computes from the typed one
    } cells[] = {
        {sbcol::Qty, "12", sbcol::Amount, "0"},
        {sbcol::Price, "2.5", sbcol::Amount, "30"},
        {sbcol::Amount, "45", sbcol::Price, "3.75"},
        {sbcol::Memo, "急件", sbcol::Qty, "12"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.typed);
        clickCell(*f, c.col, 1);
        keys(QString::fromUtf8(c.typed));
        key(Qt::Key_Tab);
        EXPECT_EQ(f->Cell(c.col, 1), QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(c.other, 1)), ParseFloat(QString::fromUtf8(c.otherAfter)));
    }
    ASSERT_NO_FATAL_FAILURE(post(*f));
    EXPECT_EQ(postedLine(112, 0), QStringLiteral("3.75/45.0"));
}

// A line taken from an order is worked out again on every edit, as a typed line is: the quantity
// typed over in the cell the import left the grid on, the same price typed again; the post takes
// the amounts shown and delivers that much of the order.
TEST_F(SellBuyKeysTest, ALineFromAnOrderIsWorkedOutAgainOnEveryEdit)
{
    const struct {
        int orderType, billType, tag;
        const char* partner;
    } kinds[] = {{111, 112, 103, "S01"}, {114, 115, 105, "C01"}};
    const double ordered = 150, price = 2.5;
    int n = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.billType);
        const QString partner = k.orderType == 114 ? customer : supplier;
        const qint64 order = storeOrder(k.orderType, partner, QStringLiteral("DD-%1").arg(++n), {{0, ordered, price}});
        TfrmBillSellBuy* f = openShown(k.billType, QString::fromUtf8(k.partner));
        ASSERT_TRUE(f);
        importThrough(*f, k.tag);
        activate(*f);
        ASSERT_EQ(f->BillRows[1].SelfID, goods[0]);
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), ordered * price);

        const double qty = 90;
        clickCell(*f, sbcol::Qty, 1);
        keys(QStringLiteral("90"));
        key(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 1)), qty);
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), qty * price);
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::DiscAmount, 1)), qty * price);

        clickCell(*f, sbcol::Price, 1);
        keys(QStringLiteral("2.5"));
        key(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), qty * price);

        ASSERT_NO_FATAL_FAILURE(post(*f));
        EXPECT_EQ(postedLine(k.billType, 0), QStringLiteral("%1/%2").arg(price, 0, 'f', 1).arg(qty * price, 0, 'f', 1));
        EXPECT_DOUBLE_EQ(delivered(order, 0), qty);
    }
}

} // namespace
