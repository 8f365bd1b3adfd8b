// What the grid paints: header groups, zebra rows and colours, the footer, and a bill screenshot.
#include "GridFixture.h"
#include "controls/grid/MoneyStyle.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Paints straight into an image of the viewport's size, so pixels can be read without waiting for
// a paint event. The image starts with undefined contents, so a test may read only pixels that the
// grid paints.
QImage render(TCustomExGrid* g)
{
    QImage img(g->viewport()->size(), QImage::Format_RGB32);
    QPainter p(&img);
    g->PaintGrid(p, img.rect());
    return img;
}

// A bill's goods lines: code, name, unit list, date, quantity and money under one group.
void makeBill(TStringExGrid* g)
{
    g->SetColCount(10);
    g->SetRowCount(8);
    g->SetHeaderHeight(40);
    g->SetDefaultRowHeight(22);
    g->SetDrawFooter(true);
    g->CaptionSumCol = 2;
    g->AutoNext = true;
    const struct {
        const char* caption;
        TDataTypePro type;
        TControlType control;
        int width;
    } cols[] = {
        {"序号", dpOrderNo, ctDefault, 36},       {"商品编码", dpCode, ctButton, 76},
        {"商品名称", dpString, ctDefault, 120},    {"单位", dpString, ctCombo, 44},
        {"交货日期", dpDate, ctDate, 86},          {"数量", dpQuantity, ctDefault, 56},
        {"单价", dpPrice, ctDefault, 60},          {"金额|折扣额", dpCurrency, ctCurrency, 100},
        {"金额|价税合计", dpCurrency, ctCurrency, 100}, {"赠品", dpString, ctCheck, 40},
    };
    for (int i = 0; i < 10; ++i) {
        TGridCol* c = g->GridCol(i);
        c->SetCaption(QString::fromUtf8(cols[i].caption));
        c->SetDataTypePro(cols[i].type);
        c->SetControlType(cols[i].control);
        g->SetColWidths(i, cols[i].width);
    }
    g->SetDecimalQTY(2);
    g->SetDecimalPRI(2);
    g->SetDecimalSUM(2);
    g->GridCol(3)->ComboItems = QStringList{"个", "箱", "件"};
    const char* lines[][8] = {
        {"A001", "六角螺栓 M8×30", "个", "2024-05-01", "120", "0.35", "2.00", "40.00"},
        {"B017", "平垫圈 Φ8", "箱", "2024-05-02", "3", "45", "0", "135"},
        {"C203", "机油滤清器", "件", "2024-05-03", "12.5", "28.8", "10.5", "349.50"},
        {"D550", "刹车片（前）", "套", "", "4", "186", "", "744.00"},
    };
    // The texts fill columns 1 to 8 of rows 1 to 4; column 0 is left out, and rows 5 to 7 stay
    // empty for tests that type into them.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            g->SetCells(c + 1, r + 1, QString::fromUtf8(lines[r][c]));
    g->SetCells(9, 2, "1");
}

} // namespace

using GridPaint = GridFixture;

TEST_F(GridPaint, HeaderGroupsShareOneUpperCell)
{
    letters(5);
    grid->SetHeaderHeight(36);
    gc(1)->SetCaption("金额|数量");
    gc(2)->SetCaption("金额|单价");
    gc(3)->SetCaption("金额|合计");
    gc(4)->SetCaption("单位|名称");
    grid->SetHeaderColor(QColor(255, 255, 0));
    // The header is 36 high and has two lines of 18, so 9 and 27 are the middles of the upper and
    // lower line.
    const int upperY = 9, lowerY = 27;
    // The last pixel of a column, where its right frame is drawn. It is worked out anew at each
    // call, because the positions change once column 2 is hidden.
    auto boundary = [&](int col) { return gc(col)->LeftPos + gc(col)->Width - 1; };
    QImage img = render(grid);
    const QColor head(255, 255, 0);
    // Inside the group the boundary between two columns is header background above, a frame below.
    EXPECT_EQ(QColor(img.pixel(boundary(1), upperY)), head);
    EXPECT_NE(QColor(img.pixel(boundary(1), lowerY)), head);
    EXPECT_NE(QColor(img.pixel(boundary(3), upperY)), head);  // the group ends at 合计
    // A width of -1 hides the column where it stands, while HideCol would move it to the end and
    // leave its neighbours adjacent.
    grid->SetColWidths(2, -1);  // hidden in place, between its neighbours
    img = render(grid);
    EXPECT_NE(QColor(img.pixel(boundary(1), upperY)), head);  // a hidden member splits the group
    // Each line is 18 high and the text 12, so the text starts (18 - 12) / 2 = 3 below the top of
    // its line: at 3 in the first and 18 + 3 = 21 in the second.
    EXPECT_EQ(TCustomExGrid::HeaderLineY(0, 36, 2, 1, 12), 3);
    EXPECT_EQ(TCustomExGrid::HeaderLineY(0, 36, 2, 2, 12), 21);
}

TEST_F(GridPaint, ZebraRowAndColumnColours)
{
    letters(4, 6);
    grid->SetColColor(2, Qt::cyan);
    grid->SetRowColor(3, Qt::magenta);
    grid->SetOptions(grid->Options() - goRangeSelect);
    // The current cell is put in row 5, away from the rows whose colours are read.
    grid->FocusCell(1, 5, true);
    const QImage img = render(grid);
    // Reads the background near the upper right corner, inside the frame and clear of the short
    // text.
    auto at = [&](int col, int row) {
        const QRect r = grid->CellRect(col, row);
        return QColor(img.pixel(r.right() - 1, r.top() + 1));
    };
    // These pairs fix the order of precedence: a row colour beats the zebra colour, which beats a
    // column colour, which beats the grid's own. Cell 2, 2 has both a column colour and zebra and
    // shows zebra; cell 2, 3 shows its row's magenta.
    EXPECT_EQ(at(1, 1), grid->Color);
    EXPECT_EQ(at(1, 2), grid->ZebraColor);
    EXPECT_EQ(at(1, 4), grid->ZebraColor);
    EXPECT_EQ(at(1, 3), QColor(Qt::magenta));
    EXPECT_EQ(at(2, 1), QColor(Qt::cyan));
    EXPECT_EQ(at(2, 2), grid->ZebraColor);
    EXPECT_EQ(at(2, 3), QColor(Qt::magenta));
    grid->SetOptions(grid->Options() + goMoreRowSelect + goRowSelect);
    // Row 2 is a zebra row, so this also shows that the mark is painted over the zebra colour.
    grid->SetRowSelected(2, true);
    const QImage marked = render(grid);
    const QRect r = grid->CellRect(3, 2);
    EXPECT_EQ(QColor(marked.pixel(r.right() - 1, r.top() + 1)), grid->palette().color(QPalette::Highlight));
}

TEST_F(GridPaint, FixedRowsZeroMakesRowZeroData)
{
    letters(3, 4);
    // Without a header, row 0 holds cell text instead of captions. It counts as an even row and so
    // gets the zebra colour.
    grid->SetFixedRows(0);
    grid->SetCells(1, 0, "data");
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("data"));
    const QImage img = render(grid);
    const QRect r = grid->CellRect(2, 0);
    EXPECT_EQ(QColor(img.pixel(r.right() - 1, r.top() + 1)), grid->ZebraColor);
}

TEST_F(GridPaint, FooterShowsTotalsAndNeverCoversTheCurrentRow)
{
    makeBill(grid);
    grid->SetRowCount(40);
    // The amounts add up as 40 + 135 + 349.5 + 744 = 1268.5 and the quantities as 120 + 3 + 12.5 +
    // 4 = 139.5. Unit prices are not summed, so their total is empty.
    EXPECT_EQ(grid->GetColSumText(8), QStringLiteral("1268.5"));
    EXPECT_EQ(grid->GetColSumText(5), QStringLiteral("139.5"));
    EXPECT_EQ(grid->GetColSumText(6), QString());
    const int withFooter = grid->VisibleRowCount();
    grid->SetDrawFooter(false);
    const int without = grid->VisibleRowCount();
    EXPECT_LT(withFooter, without);
    grid->SetDrawFooter(true);
    // Going to the last of the 40 rows makes the grid scroll, and the row must stop above the
    // footer, not behind it.
    grid->FocusCell(2, 39, true);
    const QRect r = grid->CellRect(2, 39);
    // An empty rectangle would pass the comparison below without the row being in view.
    ASSERT_FALSE(r.isEmpty());
    EXPECT_LE(r.bottom(), grid->viewport()->height() - grid->FooterHeight());
    const QImage img = render(grid);
    // The unit column has no total, so this pixel is plain footer background.
    EXPECT_EQ(QColor(img.pixel(grid->GridCol(3)->LeftPos + 3, grid->viewport()->height() - 3)), grid->FooterColor);
}

TEST_F(GridPaint, TypedQuantitiesReachTheFooterTotal)
{
    makeBill(grid);
    // Row 5 is the first empty one. Each Down key commits the typed text and moves on, so the
    // total becomes 139.5 + 2.5 + 7 = 149.
    grid->FocusCell(5, 5, true);
    type("2.5");
    key(Qt::Key_Down);
    type("7");
    key(Qt::Key_Down);
    EXPECT_EQ(grid->GetColSumText(5), QStringLiteral("149"));
}

// A cell written by the program (a computed column, a recalculated row) repaints its column's
// footer, not only the cell: the total shown follows without a scroll or a resize.
TEST_F(GridPaint, AWrittenCellRepaintsItsColumnsFooter)
{
    makeBill(grid);
    // Paints still pending from the setup are run first, or they would count as the repaint under
    // test.
    QApplication::processEvents();
    // Adds up the regions of the viewport's paint events; returning false lets the grid handle
    // them as usual.
    struct PaintWatch : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } watch;
    grid->viewport()->installEventFilter(&watch);
    // A small square inside the footer below column 8, well away from the written cell in row 1.
    const QRect footer(grid->GridCol(8)->LeftPos + 2, grid->viewport()->height() - grid->FooterHeight() + 2, 4, 4);
    grid->SetCells(8, 1, QStringLiteral("50.00"));
    // Repaints arrive through the event loop, so the test waits for one that covers the square.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.painted.contains(footer); }, 5000)) << "the footer of the written column";
    // The 40.00 of the first line became 50.00, so 1268.5 grows by 10.
    EXPECT_EQ(grid->GetColSumText(8), QStringLiteral("1278.5"));
    grid->viewport()->removeEventFilter(&watch);
}

TEST_F(GridPaint, CellTextRules)
{
    letters(4, 5);
    gc(1)->SetDataTypePro(dpPrice);
    gc(2)->SetDataTypePro(dpOrderNo);
    grid->SetCells(1, 1, "0");
    grid->SetCells(1, 2, "");
    grid->SetCells(1, 3, "1.5");
    grid->SetCells(2, 1, "junk");
    grid->FocusCell(1, 3, true);
    QImage blank(grid->viewport()->size(), QImage::Format_RGB32);
    QPainter p(&blank);
    grid->PaintGrid(p, blank.rect());
    // After painting, CurValue holds the text of the column's cell in the current row, here row 3.
    EXPECT_EQ(gc(1)->CurValue, QStringLiteral("1.5"));
    double v = -1;
    // The row comes first, then the column name. Row 0 is the header and has no value, and an
    // unknown name gives false instead of throwing.
    EXPECT_TRUE(grid->GetCellValueByColName(3, "B", v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(grid->GetCellValueByColName(0, "B", v));
    EXPECT_FALSE(grid->GetCellValueByColName(1, "nothing", v));
}

// Writes two pictures beside the test program, with the currency drawing on and off, for a person
// to look at. Only a failed save fails the test.
TEST_F(GridPaint, BillScreenshot)
{
    makeBill(grid);
    grid->CurrencyStyle()->SetShowHeader(true);
    grid->CurrencyStyle()->SetDrawCurrency(true);
    grid->FocusCell(2, 3, true);
    QApplication::processEvents();
    const QImage shot = grid->grab().toImage();
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/grid_bill.png");
    ASSERT_TRUE(shot.save(path));
    grid->CurrencyStyle()->SetDrawCurrency(false);
    QApplication::processEvents();
    ASSERT_TRUE(grid->grab().toImage().save(QCoreApplication::applicationDirPath() +
                                            QStringLiteral("/grid_bill_plain.png")));
}

// A grouped caption set by a window on its own (a report's "应收应付|累计应收款") gets a header
// of two lines, so that the group and its members read whole; a plain one keeps its height.
TEST_F(GridPaint, GroupedCaptionsGetAHeaderOfTwoLines)
{
    const int twoLines = 2 * grid->fontMetrics().height();
    letters(3);
    // The plain height must be below two lines of text, or the growth checked further down would
    // prove nothing.
    const int plain = grid->HeaderHeight();
    EXPECT_LT(plain, twoLines);
    gc(1)->SetCaption(QStringLiteral("应收应付|累计应收款"));
    gc(2)->SetCaption(QStringLiteral("应收应付|累计应付款"));
    EXPECT_GE(grid->HeaderHeight(), twoLines);
    // The height is only ever raised to fit two lines: 60 is already enough, so another grouped
    // caption leaves it.
    grid->SetHeaderHeight(60);
    gc(1)->SetCaption(QStringLiteral("预收预付|累计预收款"));
    EXPECT_EQ(grid->HeaderHeight(), 60) << "a taller header stays";
}
