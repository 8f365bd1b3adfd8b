// The tables a run builds from a window: header values, grid rows, size headers, extra tables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/Report.h"
#include "core/util/IniFile.h"
#include "PrintTestSupport.h"

namespace {

// A null table gives an empty list, so a missing table shows up as a failed comparison of names
// and not as a crash.
QStringList fieldNames(const TPrintTable* t)
{
    QStringList out;
    if (t)
        for (const auto& f : t->Fields())
            out << f.Name;
    return out;
}

// A null table gives a marker text instead of an empty string, so a test can tell a table that was
// not built from a field that is blank.
QString value(const TPrintTable* t, int row, const char* field)
{
    return t ? t->Value(row, QString::fromUtf8(field)).toString() : QStringLiteral("<no table>");
}

// A bill grid: a fixed number column, text, quantity, price, amount, two long captions, a
// hidden ID and two generated size columns.
void fillGrid(TStringExGrid& g)
{
    g.setObjectName(QStringLiteral("BillGrid"));
    // The tests fetch the grid's table under this same text, so it has to match the name they pass
    // to Table().
    g.setToolTip(QStringLiteral("明细数据"));
    g.SetColCount(10);
    // Row 0 is left to the captions; the data goes into rows 1 to 6.
    g.SetRowCount(7);
    // The array index is the grid position, so the flags set below for positions 7, 8 and 9 depend
    // on this order. The two long captions agree in their first 13 characters and differ from the
    // 14th on.
    struct Col {
        const char* caption;
        TDataTypePro type;
    } cols[] = {{"序号", dpString},    {"商品名称", dpString}, {"数量", dpQuantity}, {"单价", dpPrice},
                {"金额", dpCurrency},  {"这是一个非常非常长的列标题甲乙丙丁戊", dpString},
                {"这是一个非常非常长的列标题子丑寅卯辰", dpString}, {"ID", dpInteger},
                {"尺码|S;小", dpDecimal}, {"尺码|M", dpDecimal}};
    for (int p = 0; p < 10; ++p) {
        g.GridCol(p)->SetCaption(QString::fromUtf8(cols[p].caption));
        g.GridCol(p)->SetDataTypePro(cols[p].type);
    }
    // With this flag the column must not become a field, although row 1 has the value 77 in it.
    g.GridCol(7)->IsSystemID = true;
    // Turned off for both size columns. They are expected under the running names 尺码1 and 尺码2,
    // with their captions moved to the separate size header table.
    g.GridCol(8)->SaveColCustom = false;
    g.GridCol(9)->SaveColCustom = false;
    // Fills a row from position 0 on. A list shorter than ten leaves the remaining cells unset,
    // which is how the rows below stay partly empty.
    auto row = [&](int r, std::initializer_list<const char*> cells) {
        int p = 0;
        for (const char* c : cells)
            g.SetCells(p++, r, QString::fromUtf8(c));
    };
    row(1, {"1", "机油", "2", "12.50", "25", "甲", "乙", "77", "1", "1"});
    // Row 2 empty; row 3 only a price that is no whole number and a zero amount: both skipped.
    row(3, {"3", "", "", "12.50", "0"});
    row(4, {"4", "", "0"});  // a quantity 0 counts as filled
    // Expected to be skipped as well: neither the line number at position 0 nor a value in a size
    // column makes a row count as filled.
    row(5, {"5", "", "", "", "", "", "", "", "", "9"});  // only position 9 is filled
    // Kept for its name and quantity. The price "abc" is there to show what a text that is no
    // number turns into in a Float field.
    row(6, {"6", "滤芯", "1", "abc", "x", "", "", "", "2.5", ""});
}

}  // namespace

// Checks the limits by which a label is taken as the caption of an edit. Gaps 0 and 4 are
// accepted, -1 and 5 refused; a centre offset of 1 either way is accepted, 2 refused. The last
// three cases keep a good position and break one other condition each: tag, parent, printable.
TEST(PrintData, CaptionLabelMustEndJustLeftAndBeCentred)
{
    struct Case {
        int gap, dy;        // candidate left minus the label's right edge; centre offset
        int tag;
        bool sameParent;
        bool printable;
        const char* name;
    } cases[] = {
        {0, 0, 0, true, true, "单号"},   {4, 0, 0, true, true, "单号"},   {5, 0, 0, true, true, ""},
        {-1, 0, 0, true, true, ""},      {2, 1, 0, true, true, "单号"},   {2, -1, 0, true, true, "单号"},
        {2, 2, 0, true, true, ""},       {2, 0, 1013, true, true, ""},    {2, 0, 0, false, true, ""},
        {2, 0, 0, true, false, ""},
    };
    for (const auto& c : cases) {
        TPrintFormData f;
        f.Caption = QStringLiteral("单据");
        // The right edge is 10 + 50 = 60, and the edit below starts at 60 + gap. The blanks around
        // the caption must be gone from the result.
        TPrintControl l = label(QStringLiteral("L"), QStringLiteral(" 单号 "), 10, 20, 50, 16);
        l.Tag = c.tag;
        l.Printable = c.printable;
        if (!c.sameParent)
            l.ParentKey = 2;
        // The edit's centre is Top + 10; the label's Top + 8, shifted by dy.
        TPrintControl e = edit(QStringLiteral("E"), QStringLiteral("v"), 60 + c.gap, 18 + c.dy, 100, 20);
        // The order matters: the edit is at index 1, the number passed to FindCaptionLabel.
        f.Controls = {l, e};
        TFormPrintClass run(f, paPreview, 1, fmBill, tmStandard, nullptr, {}, {});
        EXPECT_EQ(run.FindCaptionLabel(1), QString::fromUtf8(c.name)) << c.gap << "," << c.dy << "," << c.tag;
    }
}

// Lays out real widgets, collects them and checks which ones become header fields, under which
// name and with what value. The form is never shown.
TEST(PrintData, HeaderTableFromLiveControls)
{
    TempHome home;
    QWidget form;
    form.setWindowTitle(QStringLiteral("销售出库单"));
    // Sets the parent first, so the geometry is relative to the panel when one is given, and
    // returns the widget so that a call can be chained to it. The parent then owns the widget and
    // deletes it.
    auto place = [&](QWidget* w, const char* name, int x, int y, int width, int height, QWidget* parent = nullptr) {
        if (parent)
            w->setParent(parent);
        else
            w->setParent(&form);
        w->setObjectName(QString::fromUtf8(name));
        w->setGeometry(x, y, width, height);
        return w;
    };
    // This pair fits the caption rule: the label ends at 10 + 60 = 70 and the edit starts at 72, a
    // gap of 2; the centres are 12 + 8 and 10 + 10, both 20. The other label and value pairs are
    // laid out in the same way.
    place(new QLabel(QStringLiteral("单据编号：")), "Label1", 10, 12, 60, 16);
    place(new QLineEdit(QStringLiteral("XS-001")), "edtNo", 72, 10, 100, 20);
    place(new QLabel(QStringLiteral("日期：")), "Label2", 200, 12, 40, 16);
    auto* date = new QDateEdit(QDate(2024, 5, 6));
    place(date, "dtpDate", 242, 10, 100, 20);
    place(new QLabel(QStringLiteral("仓库：")), "Label3", 10, 42, 40, 16);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("总仓"), QStringLiteral("分仓")});
    // Selects the second entry, so the expected value shows that the current item is printed and
    // not the first one.
    combo->setCurrentIndex(1);
    place(combo, "cbStore", 52, 40, 100, 20);
    // A check box needs no label beside it: its own text is the field name, and its state gives
    // the value.
    auto* on = new QCheckBox(QStringLiteral("已审核"));
    place(on, "cbxAudit", 200, 40, 80, 20);
    on->setChecked(true);
    place(new QCheckBox(QStringLiteral("加急")), "cbxFast", 290, 40, 80, 20);
    // A value label: its caption is the value.
    place(new QLabel(QStringLiteral("金额：")), "Label4", 10, 72, 40, 16);
    auto* amount = new QLabel(QStringLiteral("1,250.00"));
    // The tag marks this label as a value. Without such a mark a label serves as the caption of
    // its neighbour.
    amount->setProperty("Tag", 88);
    place(amount, "lblAmount", 52, 72, 80, 16);
    // Left out: a hidden edit, an edit in a panel tagged 99, an edit tagged 500.
    place(new QLabel(QStringLiteral("隐藏：")), "Label5", 10, 102, 40, 16);
    // As the form is never shown, no child is visible on screen; the explicit hide() is what sets
    // this edit apart from the others.
    place(new QLineEdit(QStringLiteral("no")), "edtHidden", 52, 100, 80, 20)->hide();
    auto* panel = new QWidget;
    place(panel, "Panel9", 0, 130, 400, 60);
    panel->setProperty("Tag", 99);
    place(new QLabel(QStringLiteral("内部：")), "Label6", 10, 12, 40, 16, panel);
    place(new QLineEdit(QStringLiteral("no")), "edtInner", 52, 10, 80, 20, panel);
    // ... but a Tag 102 forces a control in, even inside the tagged panel.
    place(new QLabel(QStringLiteral("备注：")), "Label7", 150, 12, 40, 16, panel)->setProperty("Tag", 102);
    place(new QLineEdit(QStringLiteral("急件")), "edtMemo", 192, 10, 80, 20, panel)->setProperty("Tag", 102);

    TPrintIDInfo info;
    // The text has 19 characters. At two bytes each, 12 of them take 24 bytes and a 13th would
    // need 26, so the limit of 25 must end after 12 whole characters and never split one.
    info.OperatorName = QStringLiteral("一个非常长的操作员名字超过二十五个字节");
    TFormPrintClass run(CollectPrintForm(&form), paPreview, 1, fmBill, tmStandard, nullptr, info, {});
    run.BindTables();
    const TPrintTable* m = run.Table(QStringLiteral("主项数据"));
    ASSERT_NE(m, nullptr);
    // Names taken from labels keep their colon, and the check boxes give their own texts. The
    // operator has no control on the form; it comes from the ID info and stands last.
    EXPECT_EQ(fieldNames(m), (QStringList{"单据编号：", "日期：", "仓库：", "已审核", "加急", "金额：", "备注：", "操作员"}));
    ASSERT_EQ(m->RecordCount(), 1);
    EXPECT_EQ(value(m, 0, "单据编号："), QStringLiteral("XS-001"));
    EXPECT_EQ(value(m, 0, "日期："), QStringLiteral("2024-05-06"));
    EXPECT_EQ(value(m, 0, "仓库："), QStringLiteral("分仓"));
    EXPECT_EQ(value(m, 0, "已审核"), QStringLiteral("√"));
    // An unchecked box gives a full-width blank and not an empty string.
    EXPECT_EQ(value(m, 0, "加急"), QStringLiteral("　"));
    // The text is passed on as it stands; the thousands separator shows that it is not turned into
    // a number.
    EXPECT_EQ(value(m, 0, "金额："), QStringLiteral("1,250.00"));
    EXPECT_EQ(value(m, 0, "备注："), QStringLiteral("急件"));
    // The operator is cut to 25 bytes when the record is copied.
    EXPECT_EQ(value(m, 0, "操作员"), QStringLiteral("一个非常长的操作员名字超"));
}

// Follows the grid from fillGrid through collecting and binding, then checks the fields, their
// types, the rows kept and the size header table.
TEST(PrintData, GridRowsFieldsAndSizeHeaderFromTheStringGrid)
{
    TempHome home;
    QWidget form;
    form.setWindowTitle(QStringLiteral("销售出库单"));
    auto* grid = new TStringExGrid(&form);
    fillGrid(*grid);
    const TPrintFormData data = CollectPrintForm(&form);
    ASSERT_EQ(data.Grids.size(), 1u);

    TFormPrintClass run(data, paPreview, 1, fmBill, tmStandard, nullptr, {}, {});
    run.BindTables();
    const TPrintTable* t = run.Table(QStringLiteral("明细数据"));
    ASSERT_NE(t, nullptr);
    // Ten columns give eight fields: the number column at position 0 and the ID column drop out. A
    // long caption is cut to 14 characters and gets ~ with a running number, so the names stay
    // distinct and bounded.
    EXPECT_EQ(fieldNames(t), (QStringList{"商品名称", "数量", "单价", "金额", "这是一个非常非常长的列标题甲~1",
                                          "这是一个非常非常长的列标题子~2", "尺码1", "尺码2"}));
    EXPECT_EQ(t->Field(1).Type, TPrintFieldType::Text);  // quantities stay text
    EXPECT_EQ(t->Field(2).Type, TPrintFieldType::Float);
    // Field 6 is the first size column: the fields are counted after the two columns are dropped,
    // not by grid position.
    EXPECT_EQ(t->Field(6).Type, TPrintFieldType::Float);
    ASSERT_EQ(t->RecordCount(), 3);  // rows 1, 4 and 6
    EXPECT_EQ(value(t, 0, "商品名称"), QStringLiteral("机油"));
    EXPECT_EQ(t->Value(0, QStringLiteral("单价")).toDouble(), 12.5);
    // Record 1 is grid row 4, the one kept just for its quantity of 0.
    EXPECT_EQ(value(t, 1, "数量"), QStringLiteral("0"));
    EXPECT_EQ(t->Value(2, QStringLiteral("单价")).toDouble(), 0.0);  // "abc" prints as 0
    EXPECT_EQ(t->Value(2, QStringLiteral("尺码1")).toDouble(), 2.5);

    const TPrintTable* sizes = run.Table(QStringLiteral("尺码表头"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(fieldNames(sizes), (QStringList{"尺码1", "尺码2"}));
    // The part before the bar is dropped, and the semicolon becomes a line break inside the header
    // cell.
    EXPECT_EQ(value(sizes, 0, "尺码1"), QStringLiteral("S\r\n小"));
    EXPECT_EQ(value(sizes, 0, "尺码2"), QStringLiteral("M"));
}

// Runs the same form data with different title and form modes, then with tables handed in by the
// caller.
TEST(PrintData, TitleModesBarcodeModeAndCallerTables)
{
    TempHome home;
    TPrintFormData f = billForm(2);
    // A two-level caption: the combine mode joins both parts to 数量单价, the standard mode keeps the
    // last part, 单价.
    f.Grids[0].Columns[2] = column(QStringLiteral("数量|单价"), TPrintColumnType::Price);
    {
        TFormPrintClass run(f, paPreview, 1, fmQuery, tmCombine, nullptr, {}, {});
        run.BindTables();
        EXPECT_TRUE(fieldNames(run.Table(QStringLiteral("明细数据"))).contains(QStringLiteral("数量单价")));
    }
    {
        TFormPrintClass run(f, paPreview, 1, fmQuery, tmStandard, nullptr, {}, {});
        run.BindTables();
        EXPECT_TRUE(fieldNames(run.Table(QStringLiteral("明细数据"))).contains(QStringLiteral("单价")));
    }
    {
        TFormPrintClass run(f, paPreview, 1, fmBarCode, tmStandard, nullptr, {}, {});
        run.BindTables();
        // In barcode mode the header table is still built, but the grid gives no detail table.
        EXPECT_EQ(run.Table(QStringLiteral("明细数据")), nullptr);
        EXPECT_NE(run.Table(QStringLiteral("主项数据")), nullptr);
    }
    // Declared before the run, so it is destroyed after it; the run hands out this very object and
    // not a copy.
    TPrintTable mine;
    mine.AddField(QStringLiteral("自己的"), TPrintFieldType::Text, 10);
    // One name is also that of the table built from the grid, and there the caller's table wins.
    // The other name is new and is simply added. The same table may stand under both.
    TFormPrintClass run(f, paPreview, 1, fmBill, tmStandard, nullptr, {},
                        {{&mine, QStringLiteral("明细数据")}, {&mine, QStringLiteral("应收应付")}});
    run.BindTables();
    EXPECT_EQ(run.Table(QStringLiteral("明细数据")), &mine);
    EXPECT_EQ(run.Table(QStringLiteral("应收应付")), &mine);
}

// Checks the company and partner tables for four situations: amount allowed, amount not allowed,
// partner query failing, and no server at all.
TEST(PrintData, ExtraTablesComeFromTheServer)
{
    TempHome home;
    struct Case {
        bool server;
        bool payable;
        int partnerResult;
        const char* receivable;  // 应收应付, "" when not set, "-" when no record
    } cases[] = {
        {true, true, 0, "300"}, {true, false, 0, ""}, {true, true, -1, "-"}, {false, true, 0, "-"},
    };
    for (const auto& c : cases) {
        // A new server for each case, so no setting carries over to the next one.
        FakePrintServer server;
        server.payable = c.payable;
        server.partnerResult = c.partnerResult;
        TPrintIDInfo info;
        info.PartnerID = QStringLiteral("00001");
        TFormPrintClass run(billForm(1), paPreview, 1, fmBill, tmStandard, c.server ? &server : nullptr, info, {});
        run.BindTables();
        const TPrintTable* company = run.Table(QStringLiteral("公司信息"));
        const TPrintTable* partner = run.Table(QStringLiteral("单位信息"));
        EXPECT_EQ(run.Table(QStringLiteral("职员信息")), nullptr);
        // Without a server the tables are missing altogether, which differs from the failed query
        // below, where the partner table exists but has no record.
        if (!c.server) {
            EXPECT_EQ(company, nullptr);
            EXPECT_EQ(partner, nullptr);
            continue;
        }
        ASSERT_NE(company, nullptr);
        EXPECT_EQ(value(company, 0, "公司全名"), QStringLiteral("易车宝汽车服务有限公司"));
        EXPECT_EQ(value(company, 0, "公司税号"), QString());
        ASSERT_NE(partner, nullptr);
        // Checked before the failure case leaves the loop: the 18 fields are there even when the
        // query brings no record.
        EXPECT_EQ(partner->FieldCount(), 18);
        // Wrapped in a QByteArray so that the characters are compared and not the two pointers.
        if (QByteArray(c.receivable) == "-") {
            EXPECT_EQ(partner->RecordCount(), 0);
            continue;
        }
        ASSERT_EQ(partner->RecordCount(), 1);
        EXPECT_EQ(value(partner, 0, "单位全名"), QStringLiteral("华南汽配商行有限公司"));
        EXPECT_EQ(value(partner, 0, "应收款"), QStringLiteral("500"));
        // When payable is off, the record stays and this one field is blank; 应收款 above still has
        // its 500.
        EXPECT_EQ(value(partner, 0, "应收应付"), QString::fromUtf8(c.receivable));
    }
}

TEST(PrintData, GoodsFieldsOnlyWithWareIDsAndTheSwitch)
{
    TempHome home;
    // Has to be in the file before LoadPrintSettings runs in the loop below.
    TIniFile(WinPrintFileName()).WriteInteger(QStringLiteral("打印公用设置"), QStringLiteral("BillShowWareInfo"), 1);
    TPrintFormData f = billForm(2);
    // The linked grid adds a column to the bill's rows. Its row 0 holds captions, and rows 1 and 2
    // carry the IDs 7 and 8 for the two bill rows.
    auto link = std::make_shared<TPrintGridData>();
    link->PrintFlag = 1;
    link->Columns = {column(QString(), TPrintColumnType::String), column(QString(), TPrintColumnType::String),
                     column(QStringLiteral("IndexID"), TPrintColumnType::Integer)};
    link->Columns[2].PrintFlag = 1;
    link->Cells = {{"", "", "IndexID"}, {"", "", "7"}, {"", "", "8"}};
    f.Grids[0].LinkGrid = link;
    FakePrintServer server;
    server.goods.AddField(QStringLiteral("IndexID"), TPrintFieldType::Text, 10);
    server.goods.AddField(QStringLiteral("BarCode"), TPrintFieldType::Text, 120);
    server.goods.AddField(QStringLiteral("UserImage"), TPrintFieldType::Picture);
    // There is a record for ID 7 but none for 8, so the second bill row has nothing to match.
    const int g = server.goods.AppendRecord();
    server.goods.SetValue(g, 0, QStringLiteral("7"));
    server.goods.SetValue(g, 1, QStringLiteral("6901234567890"));
    server.goods.SetValue(g, 2, QByteArray("png"));

    TPrintIDInfo info;
    for (const char* ids : {"", "7,8"}) {
        // The switches are shared state that outlives a run. They are reset before the settings
        // are loaded, so the second pass does not depend on what the first one left behind.
        GoodsInfoSwitches() = {};
        info.WareIDs = QString::fromUtf8(ids);
        TFormPrintClass run(f, paPreview, 1, fmBill, tmStandard, &server, info, {});
        // Must come before BindTables, because the switch read here decides whether the goods
        // fields are added.
        run.LoadPrintSettings();
        run.BindTables();
        const TPrintTable* t = run.Table(QStringLiteral("明细数据"));
        ASSERT_NE(t, nullptr);
        const bool on = *ids != 0;
        EXPECT_EQ(t->FieldIndex(QStringLiteral("W商品条码")) >= 0, on) << ids;
        EXPECT_GE(t->FieldIndex(QStringLiteral("IndexID")), 0) << "link-grid field";
        if (!on)
            continue;
        EXPECT_EQ(value(t, 0, "W商品条码"), QStringLiteral("6901234567890"));
        EXPECT_TRUE(t->Value(0, QStringLiteral("W商品图片")).isNull()) << "photo switch off";
        EXPECT_EQ(value(t, 1, "W商品条码"), QString()) << "no record for 8";
    }
    // Two passes but one call: with an empty ID list the server is not asked, even though the
    // switch is on.
    EXPECT_EQ(server.goodsCalls, 1);
}
