// The layout generated from a window when it has no template.
#include <gtest/gtest.h>

#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"
#include "PrintTestSupport.h"

namespace {

// The generated layout of a window, with the rows of the control list.
struct Generated {
    // Builds the layout in the constructor, without a server, so that a test can go straight to
    // the finished report.
    TFormPrintClass run;
    Generated(const TPrintFormData& f, TFormMode mode, TTitleMode title = tmStandard)
        : run(f, paDesign, 1, mode, title, nullptr, {}, {})
    {
        run.BuildDefaultLayout();
    }
    TReport& r() { return run.Report(); }
    // Finds the first line with a cell of exactly this text, or -1. Tests locate the grid's data
    // line by its field reference, because the number of lines above it depends on the window.
    int lineWith(const QString& text)
    {
        for (int l = 0; l < r().LineCount(); ++l)
            for (int c = 0; c < r().CellCount(l); ++c)
                if (r().Cell(c, l).Text == text)
                    return l;
        return -1;
    }
};

// The tops of 12 and 10 put the label and the fields on one visual line although they are not
// level, and the caption carries a bracketed status that the title must drop.
TPrintFormData headerOnly()
{
    TPrintFormData f;
    f.Caption = QStringLiteral("客户资料【编辑】");
    f.Controls.push_back(label(QStringLiteral("Label1"), QStringLiteral("单据编号："), 10, 12, 60));
    f.Controls.push_back(edit(QStringLiteral("edtNo"), QStringLiteral("1"), 72, 10));
    f.Controls.push_back(edit(QStringLiteral("edtLonely"), QStringLiteral("2"), 300, 10));  // no label
    TPrintControl check = edit(QStringLiteral("cbx"), QStringLiteral("已审核"), 400, 10, 60, 20,
                               TPrintControlKind::CheckBox);
    f.Controls.push_back(check);
    return f;
}

}  // namespace

TEST(DefaultLayout, VisualLinesByCentreAndParent)
{
    // Controls share a line when their centres are at most 5 apart and they have the same parent.
    // The first centre is 10 + 20 / 2 = 20; a second top of 15 gives 25 and joins, 16 gives 26 and
    // does not, and the same holds upwards for 5 and 4. The last case has equal tops but another
    // parent.
    struct Case {
        int secondTop;
        quintptr secondParent;
        bool sameLine;
    } cases[] = {{15, 1, true}, {16, 1, false}, {5, 1, true}, {4, 1, false}, {10, 2, false}};
    for (const auto& c : cases) {
        TPrintFormData f;
        f.Caption = QStringLiteral("单据");
        f.Controls.push_back(label(QStringLiteral("A"), QStringLiteral("甲"), 10, 10, 30, 20));
        TPrintControl b = label(QStringLiteral("B"), QStringLiteral("乙"), 100, c.secondTop, 30, 20);
        if (c.secondParent != 1) {
            b.ParentKey = c.secondParent;
            b.ParentName = QStringLiteral("Panel2");
        }
        f.Controls.push_back(b);
        TFormPrintClass run(f, paDesign, 1, fmQuery, tmStandard, nullptr, {}, {});
        const auto list = run.BuildControlList();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].Row == list[1].Row, c.sameLine) << c.secondTop;
    }
}

TEST(DefaultLayout, HeaderLinesTitleAndPageNumbers)
{
    Generated g(headerOnly(), fmBill);
    TReport& r = g.r();
    EXPECT_EQ(r.Cell(0, 0).Text, QStringLiteral("客户资料"));
    EXPECT_EQ(r.Cell(0, 0).FontSize, 16);
    EXPECT_TRUE(r.Cell(0, 0).Bold);
    EXPECT_EQ(r.Layout().Lines[0].Height, 30);
    ASSERT_EQ(r.CellCount(1), 3) << "check boxes are not in the layout";
    EXPECT_EQ(r.Cell(0, 1).Text, QStringLiteral("单据编号："));
    // The five full-width characters count two bytes each.
    EXPECT_EQ(r.Cell(0, 1).Width, 72);  // 10 bytes * 6 + 12
    EXPECT_EQ(r.Cell(1, 1).Text, QStringLiteral("=主项数据.单据编号："));
    // A field without a label still gets its cell, with the name after the table left empty.
    EXPECT_EQ(r.Cell(2, 1).Text, QStringLiteral("=主项数据."));
    EXPECT_EQ(r.Cell(1, 1).Borders[bsLeft], (TCellBorder{1, TPenKind::Solid}));
    // A rule, then the page numbers.
    const int pages = r.LineCount() - 1;
    EXPECT_EQ(r.Cell(0, pages - 1).Borders[bsTop].Pen, TPenKind::Solid);
    QStringList texts;
    std::vector<int> widths;
    for (int c = 0; c < r.CellCount(pages); ++c) {
        texts << r.Cell(c, pages).Text;
        widths.push_back(r.Cell(c, pages).Width);
    }
    EXPECT_EQ(texts, (QStringList{"", "第", "=页码#", "页　共", "=总页数#", "页"}));
    // Text cells follow the byte rule: 2 * 6 + 12 = 24 for one character, 6 * 6 + 12 = 48 for
    // three. The two number cells are 30 wide, not the 48 their formula text would give, and the
    // empty first cell gets no width at all.
    EXPECT_EQ(widths, (std::vector<int>{0, 24, 30, 48, 30, 24}));
    EXPECT_EQ(r.Layout().Style, TReportStyle::List);
    EXPECT_EQ(r.Layout().PageHead, 0);
    EXPECT_EQ(r.Layout().Detail, -1) << "no grid: only the page head is set";

    Generated query(headerOnly(), fmQuery);
    // The same window as a query has no frame around the value, so the border belongs to the bill
    // mode and not to the control.
    EXPECT_EQ(query.r().Cell(1, 1).Borders[bsLeft].Pen, TPenKind::None);
    Generated info(headerOnly(), fmInfo);
    EXPECT_EQ(info.r().Layout().Style, TReportStyle::Label);
}

TEST(DefaultLayout, GridBandBordersTotalsAndRoles)
{
    // The mode changes the lines between the cells; the outer edges stay solid in both cases.
    struct Case {
        TFormMode mode;
        TPenKind inner;
    } cases[] = {{fmBill, TPenKind::Dot}, {fmQuery, TPenKind::Solid}};
    for (const auto& c : cases) {
        Generated g(billForm(2), c.mode);
        TReport& r = g.r();
        const int data = g.lineWith(QStringLiteral("=明细数据.商品名称"));
        // The header line is read at data - 1, so the data line must not be the first.
        ASSERT_GT(data, 0);
        ASSERT_EQ(r.CellCount(data), 4);  // five columns of positive width less the fixed one
        EXPECT_EQ(r.Cell(0, data - 1).Text, QStringLiteral("商品名称"));
        EXPECT_EQ(r.Cell(0, data - 1).Fill, QColor(216, 224, 224));
        EXPECT_EQ(r.Cell(1, data).Borders[bsLeft].Pen, c.inner);
        EXPECT_EQ(r.Cell(3, data).Borders[bsRight].Pen, TPenKind::Solid);
        EXPECT_EQ(r.Cell(0, data).Borders[bsLeft].Pen, TPenKind::Solid);
        const int total = data + 1;
        EXPECT_EQ(r.Cell(0, total).Text, QStringLiteral("合　计"));
        EXPECT_EQ(r.Cell(1, total).Text, QStringLiteral("=sum(明细数据,明细数据.数量)"));
        EXPECT_EQ(r.Cell(2, total).Text, QString()) << "prices are not totalled";
        EXPECT_EQ(r.Cell(3, total).Text, QStringLiteral("=sum(明细数据,明细数据.金额)"));
        EXPECT_EQ(r.Cell(3, total).Fill, QColor(200, 224, 224));
        // The roles tell the renderer which line to repeat for the rows of the detail table and
        // which one closes the report.
        EXPECT_EQ(r.Layout().Detail, data);
        EXPECT_EQ(r.Layout().ReportFoot, total);
        EXPECT_EQ(r.Layout().DetailTable, QStringLiteral("明细数据"));
    }
}

TEST(DefaultLayout, TotalsTextMovesToTheSecondCellAndCombinedNamesMatch)
{
    TPrintFormData f = billForm(1);
    auto& cols = f.Grids[0].Columns;
    cols[0].Type = TPrintColumnType::Integer;  // position 0 is no text, position 1 is
    // With tmCombine the bar disappears and both parts form one name, so the data reference and
    // the sum must both say 金额本币. If they differed, one would point to a field that is not there.
    cols[4] = column(QStringLiteral("金额|本币"), TPrintColumnType::Currency);
    Generated g(f, fmQuery, tmCombine);
    TReport& r = g.r();
    const int data = g.lineWith(QStringLiteral("=明细数据.金额本币"));
    ASSERT_GT(data, 0);
    // The second cell holds the quantity's total, so the caption takes the first free cell.
    EXPECT_EQ(r.Cell(1, data + 1).Text, QStringLiteral("=sum(明细数据,明细数据.数量)"));
    EXPECT_EQ(r.Cell(0, data + 1).Text, QStringLiteral("合　计"));
    EXPECT_EQ(r.Cell(3, data + 1).Text, QStringLiteral("=sum(明细数据,明细数据.金额本币)"));

    cols[2].Type = TPrintColumnType::Price;  // a column with no total: the caption goes there
    Generated free(f, fmQuery, tmCombine);
    // The index data comes from the first layout. It still fits because only a column's type
    // changed, which adds or removes no line.
    EXPECT_EQ(free.r().Cell(1, data + 1).Text, QStringLiteral("合　计"));
    EXPECT_EQ(free.r().Cell(0, data + 1).Text, QString());
}

TEST(DefaultLayout, DoubleHeaderMergesAndNamesTheSizes)
{
    TPrintFormData f = billForm(1);
    auto& g = f.Grids[0];
    // The bar separates the upper header text from the lower one, and the semicolon marks a line
    // break. The first column is the fixed one and is not printed, so cell 0 belongs to the second
    // column.
    g.Columns = {column(QStringLiteral("序号"), TPrintColumnType::String),
                 column(QStringLiteral("商品名称"), TPrintColumnType::String),
                 column(QStringLiteral("尺码|S"), TPrintColumnType::Decimal),
                 column(QStringLiteral("尺码|M"), TPrintColumnType::Decimal),
                 column(QStringLiteral("价格|单;价"), TPrintColumnType::Price)};
    // This marks the two size columns. Their fields are then numbered 尺码1 and 尺码2 instead of using
    // the captions S and M.
    g.Columns[2].SaveColCustom = g.Columns[3].SaveColCustom = false;
    Generated gen(f, fmBill);
    TReport& r = gen.r();
    const int data = gen.lineWith(QStringLiteral("=明细数据.商品名称"));
    // Two header lines are read above the data line, with the title still above them.
    ASSERT_GT(data, 2);
    const int h1 = data - 2, h2 = data - 1;
    // A column without an upper text spans both header lines.
    EXPECT_EQ(r.Cell(0, h1).Text, QStringLiteral("商品名称"));
    EXPECT_EQ(r.Cell(0, h1).RowSpan, 2);
    EXPECT_TRUE(r.Cell(0, h2).Covered);
    EXPECT_EQ(r.Cell(0, h1).Borders[bsBottom].Pen, TPenKind::Dot);
    // The size columns share one upper cell; their lower cells come from the size header.
    EXPECT_EQ(r.Cell(1, h1).Text, QStringLiteral("尺码"));
    EXPECT_EQ(r.Cell(1, h1).ColSpan, 2);
    EXPECT_TRUE(r.Cell(2, h1).Covered);
    EXPECT_EQ(r.Cell(1, h2).Text, QStringLiteral("=尺码表头.尺码1"));
    EXPECT_EQ(r.Cell(2, h2).Text, QStringLiteral("=尺码表头.尺码2"));
    EXPECT_EQ(r.Cell(1, data).Text, QStringLiteral("=明细数据.尺码1"));
    EXPECT_EQ(r.Cell(3, h1).Text, QStringLiteral("价格"));
    EXPECT_EQ(r.Cell(3, h2).Text, QStringLiteral("单\n价"));
    EXPECT_EQ(r.Cell(3, h2).VAlign, TVAlign::Top);
    // The field name takes the lower text alone and drops the semicolon that breaks the line in
    // the header.
    EXPECT_EQ(r.Cell(3, data).Text, QStringLiteral("=明细数据.单价"));
}

TEST(DefaultLayout, BarcodeLabel)
{
    TPrintFormData f;
    f.Caption = QStringLiteral("商品条码");
    TFormPrintClass run(f, paDesign, 1, fmBarCode, tmStandard, nullptr, {}, {});
    // The label has its own builder, and the window needs neither controls nor a grid: one cell
    // makes up the whole layout.
    run.BuildBarcodeLayout();
    TReport& r = run.Report();
    ASSERT_EQ(r.LineCount(), 1);
    ASSERT_EQ(r.CellCount(0), 1);
    const TReportCell& c = r.Cell(0, 0);
    EXPECT_EQ(c.Text, QStringLiteral("=商品条码打印.商品条码"));
    EXPECT_TRUE(c.Barcode);
    EXPECT_EQ(c.Width, 178);
    EXPECT_EQ(r.Layout().Lines[0].Height, 82);
    EXPECT_EQ(r.Layout().Style, TReportStyle::Label);
    EXPECT_EQ(r.Layout().MarginLeft, 1);
    EXPECT_EQ(r.Layout().MarginBottom, 1);
}
