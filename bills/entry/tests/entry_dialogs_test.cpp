// The line-entry dialogs against an in-process account set: serial texts and their entry
// dialog (duplicates, count, length, view mode, serials picked from stock), the preset price
// and unit pickers, the stock batch list with its first-expiry question, and the picture fit
// and compression.
#include "bills/entry/EntryLinks.h"
#include "bills/entry/tests/EntryFixture.h"
#include "bills/entry/lines/uEditWareJobPrice.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/HideInColumnSetup.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/uQueryStockWare.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"

#include <QAction>
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Ends a line in the serial texts. A bill's text holds two lines for a serial, the number and its
// memo; a stock-taking text holds three, with a status of 0, 1 or 2 last.
const QChar CR(13);

// Ends each piece with CR, the last one too: {"A1", ""} becomes A1, CR, CR. The empty piece is the
// memo line and must be written out, because a serial without it is not counted.
QString serials(std::initializer_list<const char*> pairs)
{
    QString t;
    for (const char* p : pairs)
        t += QString::fromUtf8(p) + CR;
    return t;
}

// Prepares two warehouses and one goods with two units: the base unit U1 (瓶) and the box U2 (箱) at
// rate 12. The prices differ from one another within a unit, so a price that comes back tells
// which column it was read from.
class EntryDialogsTest : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0041"), QStringLiteral("录入")));
        warehouse = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K01"}, {"LongName", "总仓"}});
        other = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K02"}, {"LongName", "分仓"}});
        // The tests hand the costing mode to the batch list as an argument as well; 3 lists
        // batches there, while 0, weighted average, shows nothing.
        goods = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P001"},
                                                   {"LongName", "机油"},
                                                   {"UnitID", "U1"},
                                                   {"UnitName", "瓶"},
                                                   {"PriceRetail", 12.0},
                                                   {"prepPrice1", 10.0},
                                                   {"prepPrice2", 9.5},
                                                   {"IntoPrice", 6.0},
                                                   {"MemberPrice5", 15.0},
                                                   {"CostingMode", 3}});
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, PriceRetail, PrepPrice1, PrepPrice2, "
            "IntoPrice, BarCode) VALUES ('%1', 'U2', '箱', 1, 12, 140, 115, 110, 70, '6900000000012')")
                                 .arg(goods)));
    }

    // Adds a batch of the goods to the first warehouse, with SumTo kept at qty * price. The order
    // becomes WareOrder, the number by which a chosen batch is recognised afterwards. A null
    // overdue stores a batch without expiry.
    void lot(int order, const char* block, const char* overdue, double qty, double price)
    {
        // %5 stands without quotes in the statement because the argument brings its own: a date
        // arrives quoted, and a missing one as the bare word NULL.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEY(CompanyID, WareID, StockID, PositionID, WareOrder, "
                                            "BlockNumber, ProduceDate, OverdueDate, Quantity, SumTo, Price) VALUES "
                                            "('00001', '%1', '%2', '', %3, '%4', '2026-01-01', %5, %6, %7, %8)")
                                 .arg(goods, warehouse)
                                 .arg(order)
                                 .arg(QString::fromUtf8(block))
                                 .arg(overdue ? QStringLiteral("'%1'").arg(QString::fromUtf8(overdue)) : QStringLiteral("NULL"))
                                 .arg(qty)
                                 .arg(qty * price)
                                 .arg(price)));
    }

    QString warehouse, other, goods;
};

// ---- serial texts

TEST_F(EntryDialogsTest, SerialTextsAreCountedAndSearchedByTheirSerialLines)
{
    // The lines are read in pairs, so "note" in second place is a memo and is not found as a
    // serial. A lone A1 with one CR is found but counted as 0, since its memo line is missing. CR
    // LF, LF and CR each end a line. The search minds the case, unlike the duplicate check of the
    // entry dialog.
    struct Case {
        QString text;
        int count;
        QString probe;
        bool exists;
    } cases[] = {
        {QStringLiteral("A1") + CR, 0, QStringLiteral("A1"), true},
        {serials({"A1", ""}), 1, QStringLiteral("A1"), true},
        {serials({"A1", "note", "B2", ""}), 2, QStringLiteral("note"), false},
        {serials({"ab01", ""}), 1, QStringLiteral("AB01"), false},
        {QStringLiteral("A1\r\nm\nB2\r\r"), 2, QStringLiteral("B2"), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetSerialNoCount(c.text), c.count) << c.text.toStdString();
        EXPECT_EQ(SerialNoExists(c.text, c.probe), c.exists) << c.text.toStdString();
    }
    // Formatting drops empty memos, so S1, "", S2, m becomes S1|S2|m| and the result no longer
    // tells a memo from a serial. Parsing takes the pieces as serials and gives them empty memos.
    EXPECT_EQ(ycb::entry::FormatSerialNoText(serials({"S1", "", "S2", "m"})), QStringLiteral("S1|S2|m|"));
    EXPECT_EQ(ycb::entry::ParseSerialNoText(QStringLiteral("S1|S2|")), serials({"S1", "", "S2", ""}));
}

// The number is padded to the width of the longer end, so A9 to A10 starts with A09. Ends given in
// reverse are swapped: 1005 to 1001 lists 1001 first. Equal ends give one serial.
TEST_F(EntryDialogsTest, SerialRangesKeepThePrefixAndPadTheNumber)
{
    struct Case {
        const char *first, *last;
        QStringList list;
        // Null when the range is valid. Otherwise the list stays empty and the text says which end
        // has a tail that is not a number or does not match the other.
        const char* message;
    } cases[] = {
        {"SN0098", "SN0102", {"SN0098", "SN0099", "SN0100", "SN0101", "SN0102"}, nullptr},
        {"A9", "A10", {"A09", "A10"}, nullptr},
        {"1005", "1001", {"1001", "1002", "1003", "1004", "1005"}, nullptr},
        {"X7", "X7", {"X7"}, nullptr},
        {"Ax", "A10", {}, "输入的起始号后部分不是数字或不匹配！"},
        {"A1", "A1y", {}, "输入的结束号后部分不是数字或不匹配！"},
    };
    for (const Case& c : cases) {
        // Must exist before the call, as it takes the messages shown while it stands; a new one
        // for each case keeps the texts of earlier cases out.
        ScopedMessageAnswers answers;
        EXPECT_EQ(ycb::entry::BuildSerialRange(QString::fromUtf8(c.first), QString::fromUtf8(c.last)), c.list) << c.first;
        if (c.message)
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)});
        else
            EXPECT_TRUE(answers.texts().isEmpty()) << c.first;
    }
}

// The third line of a serial is its state: 0 unchanged, 1 lost, 2 gained. S2 came with 0 and is
// missing from the grid, so it turns to 1; S4 is missing too but was lost already. S9 stands in
// the grid alone and is appended with 2. S3 was a gain before and stays one.
TEST_F(EntryDialogsTest, StockTakingMergeMarksLostAndGainedSerials)
{
    const QString incoming = serials({"S1", "a", "0", "S2", "b", "0", "S3", "c", "2", "S4", "d", "1"});
    const QString grid = serials({"S1", "x", "", "S3", "", "2", "S9", "new", ""});
    // For a serial known on both sides the incoming memo wins: S1 keeps "a" and not "x", and S3
    // keeps "c" although the grid's memo is empty. S9 has no incoming line and brings its own.
    EXPECT_EQ(ycb::entry::MergeCheckSerials(incoming, grid),
              serials({"S1", "a", "0", "S2", "b", "1", "S3", "c", "2", "S4", "d", "1", "S9", "new", "2"}));
}

// ---- the serial entry dialog

struct SerialCase {
    const char* name;
    // With -1, standing for no bill, the limit of 10000 characters is not applied.
    int billId;
    // 0 is ordinary entry and 3 is viewing, in which the confirm action leaves the result refused.
    int mode;
    QStringList typed; // written into the grid rows from row 1
    const char* boxed; // then typed into the from-box with Enter
    QString preset;    // a text loaded as the line's serials
    bool accepted;
    // The number written back by the call; a refused entry gives 0 and not the number of serials
    // typed.
    int count;
    // A message does not imply refusal: the serial rejected in the box leaves the grid as it was,
    // and the entry is then accepted with the one serial it held.
    const char* message;
};

// Duplicates are caught on two paths. Cells written straight into the grid are compared when the
// entry is confirmed, while the from-box compares its serial with the grid before adding it. Both
// treat ab01 and AB01 as the same serial.
TEST_F(EntryDialogsTest, SerialEntryConfirmsRefusesDuplicatesAndOverlongLists)
{
    const QString longText = [] {
        // 10001 characters: 1000 serials of 8 characters, CR, CR, and one more character.
        QString t;
        // Six padded digits after SN keep each serial at 8 characters; with its two CRs it takes
        // 10, so 1000 serials fill exactly 10000. The Z typed into the box then takes the text
        // over the limit.
        for (int i = 0; i < 1000; ++i)
            t += QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0')) + CR + CR;
        return t;
    }();
    // Takes the last serial off and puts another of the same length in its place. The text stays
    // at 10000 characters, which shows that the limit itself is still accepted.
    const QString exact = longText.left(longText.size() - 10) + QStringLiteral("SN999999") + CR + CR; // 10000
    const SerialCase cases[] = {
        {"two typed serials", 7, 0, {"A1", "A2"}, nullptr, {}, true, 2, nullptr},
        {"duplicates in another case", 7, 0, {"ab01", "AB01"}, nullptr, {}, false, 0, "你录入了重复的序列号，请检查后重新录入！"},
        {"the box refuses a serial in the grid", 7, 0, {"ab01"}, "AB01", {}, true, 1, "你录入了重复的序列号，请检查后重新录入！"},
        {"view mode never confirms", 7, 3, {}, nullptr, serials({"A1", ""}), false, 0, nullptr},
        {"a list over 10000 characters", 7, 0, {}, "Z", longText, false, 0, "你录入的序号过多，不能保存，请分多个商品录入!"},
        {"exactly 10000 characters", 7, 0, {}, nullptr, exact, true, 1000, nullptr},
        {"any length without a bill", -1, 0, {}, "Z", longText, true, 1001, nullptr},
    };
    for (const SerialCase& c : cases) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmQuerySerialNoInput*>(&d);
            ASSERT_TRUE(f) << c.name;
            // Row 0 holds the headers, so the first typed serial goes to row 1; column 1 is the
            // serial.
            for (int i = 0; i < c.typed.size(); ++i)
                f->MainGrid->SetCells(1, i + 1, c.typed[i]);
            if (c.boxed) {
                f->edtFrom->setText(QString::fromUtf8(c.boxed));
                // Setting the text does not press Enter, so the handler is called directly.
                f->edtFromEnter();
            }
            f->tbSelect->trigger();
        });
        ScopedMessageAnswers answers;
        QString text = c.preset;
        // Starts at a value that no entry can give, so the 0 expected after a refusal proves that
        // the call has written it.
        double count = -1;
        const bool ok = InputBillSerialNo(QStringLiteral("StockWare"), 115, c.billId, text, count, goods, warehouse,
                                          QString(), 0, 0, false, c.mode);
        EXPECT_EQ(ok, c.accepted) << c.name;
        EXPECT_EQ(int(count), c.count) << c.name;
        // The text is both input and output. A refused entry must hand it back unchanged, or the
        // bill line would lose the serials it had.
        if (!ok)
            EXPECT_EQ(text, c.preset) << c.name;
        if (c.message)
            EXPECT_TRUE(answers.texts().contains(QString::fromUtf8(c.message))) << c.name;
        else
            EXPECT_TRUE(answers.texts().isEmpty()) << c.name << answers.texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(EntryDialogsTest, SerialEntryKeepsNotesAndAppendsARangeBelowAFullGrid)
{
    // Sixteen serials, F01 to F16, of which the first alone has a memo. They fill the rows of the
    // grid, so that the range below has to add rows of its own.
    QString preset;
    for (int i = 1; i <= 16; ++i)
        preset += QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')) + CR + (i == 1 ? QStringLiteral("首个") : QString()) + CR;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->MainGrid->RowCount(), 17); // no empty row below sixteen serials
        f->edtFrom->setText(QStringLiteral("F15"));
        f->edtTo->setText(QStringLiteral("F18"));
        // The range F15 to F18 gives four serials, of which F17 and F18 are new: 16 + 2 = 18.
        f->edtToEnter(); // F15, F16 stand already and are skipped
        f->tbSelect->trigger();
    });
    double count = 0;
    ASSERT_TRUE(InputBillSerialNo(QStringLiteral("StockWare"), 112, 3, preset, count, goods, warehouse, QString(), 0, 0,
                                  false, 0));
    EXPECT_EQ(count, 18);
    const QStringList lines = ycb::entry::SerialTextLines(preset);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"F01", QStringLiteral("首个")}));
    EXPECT_EQ(lines.mid(32, 4), (QStringList{"F17", "", "F18", ""}));
}

TEST_F(EntryDialogsTest, AnIssueTakesSerialsFromTheStockOfItsWarehouse)
{
    // SN-9 lies in the other warehouse and must not be offered; without it the test could not tell
    // whether the list is limited to the warehouse asked for.
    for (const auto& [serial, stock] : {std::pair{"SN-1", warehouse}, {"SN-2", warehouse}, {"SN-9", other}})
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEW(SerialNo, Memo, WareID, StockID, CompanyID) VALUES "
                                            "('%1', '在库', '%2', '%3', '00001')")
                                 .arg(QString::fromUtf8(serial), goods, stock)));
    QStringList listed;
    // One hook serves two dialogs. Triggering tbOpen runs the picker modally from inside this
    // handler, so the handler is entered a second time before that trigger returns. The picker is
    // therefore tested for first and leaves with its own return.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* pick = qobject_cast<TfrmQuerySerialNoSelect*>(&d)) {
            // The picker's grid can hold empty rows, so rows without a serial are passed over.
            for (int r = 1; r < pick->MainGrid->RowCount(); ++r)
                if (!pick->MainGrid->Cells(1, r).isEmpty())
                    listed << pick->MainGrid->Cells(1, r);
            pick->tbAll->trigger();
            pick->tbSelect->trigger();
            return;
        }
        auto* f = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        ASSERT_TRUE(f);
        f->edtFrom->setText(QStringLiteral("SN-1")); // typed first: the pick skips it
        f->edtFromEnter();
        f->tbOpen->trigger();
        f->tbSelect->trigger();
    });
    QString text;
    double count = 0;
    ASSERT_TRUE(InputBillSerialNo(QStringLiteral("StockWare"), 115, 5, text, count, goods, warehouse, QString(), 0, 0,
                                  true, 0));
    // SN-1 is still offered although it was typed before; it is skipped when the picked serials
    // are taken over, not when the list is filled.
    EXPECT_EQ(listed, (QStringList{"SN-1", "SN-2"}));
    EXPECT_EQ(count, 2);
    // SN-1 keeps the empty memo of the typed row, while SN-2 arrives with the memo stored in
    // stock.
    EXPECT_EQ(text, serials({"SN-1", "", "SN-2", "在库"}));
}

// The serial picker with 备注 hidden by the user through 自定义: at the next opening the saved
// layout hides it again (moving it to the end), the tick of a row shows under 选择, the serial
// under 序列号, and the chosen serial comes back with its memo.
TEST_F(EntryDialogsTest, TheSerialPickerShowsItsTicksPastAColumnTheUserHid)
{
    for (const char* serial : {"SN-1", "SN-2"})
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEW(SerialNo, Memo, WareID, StockID, CompanyID) VALUES "
                                            "('%1', '在库', '%2', '%3', '00001')")
                                 .arg(QString::fromUtf8(serial), goods, warehouse)));
    // Must stand through both passes of the loop, as the first one opens the column setup through
    // ShowColCustom.
    const gridtest::ScopedHideInColumnSetup hideInSetup(QStringLiteral("备注"));
    QStringList shown;
    QString result;
    // The first pass hides the column and leaves; the second opens the picker anew, so that it
    // works from the saved layout and not from the columns as designed.
    for (const bool hideFirst : {true, false}) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* pick = qobject_cast<TfrmQuerySerialNoSelect*>(&d);
            ASSERT_TRUE(pick);
            TStringExGrid* g = pick->MainGrid;
            if (hideFirst) {
                g->ShowColCustom();
                pick->tbExit->trigger();
                return;
            }
            pick->ToggleRow(2);
            for (const char* caption : {"序列号", "备注", "选择"}) {
                // The hidden column has moved to the end and the others have shifted, so positions
                // are looked up by caption. A column counts as not shown if it is missing or has
                // no width.
                const int pos = g->GetColByCaption(QString::fromUtf8(caption));
                shown << (pos < 0 || g->GetColWidths(pos) <= 0 ? QStringLiteral("not shown") : g->Cells(pos, 2));
            }
            // The current row is moved away from the ticked one and its selection removed. SN-2 in
            // the result can then come only from the tick, not from the cursor or a selected row.
            g->SetRow(1);
            g->SetRowSelected(1, false);
            pick->tbSelect->trigger();
        });
        result.clear();
        // The result is true in the first pass too, which leaves through tbExit, so here the
        // return value does not tell whether something was chosen; the returned text does.
        ASSERT_TRUE(ShowSerialNoSelect(QStringLiteral("StockWare"), 0, goods, warehouse, QString(), 0, 0, result, QString()));
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("SN-2"), QStringLiteral("not shown"), QStringLiteral("√")}));
    EXPECT_EQ(result, serials({"SN-2", "在库"}));
}

// An operator other than the administrator with the given rights (function, kind 1).
void operatorWithRights(std::initializer_list<int> functions)
{
    // The rights are a row of flags with seven places for a function. Its first place, kind 1,
    // lies at f * 7 in zero-based counting: 3647 for function 521 and 3703 for 529. A text of 5000
    // characters has room for functions up to 714.
    QString text(5000, QLatin1Char('0'));
    for (int f : functions)
        text[f * 7 + 1 - 1] = QLatin1Char('1');
    // Rights are tested under a user other than 00000, who is the administrator and would not be
    // limited by them.
    LoginContext().UserID = QStringLiteral("00009");
    LoginContext().RightsText = text;
}

TEST_F(EntryDialogsTest, PricesAnOperatorMayNotSeeReadAsDotsAndChooseAsZero)
{
    struct Case {
        const char* name;
        std::initializer_list<int> rights;
        int row;         // unit list row 2 (the box)
        // Columns are read by number with GetGridCell. Function 521 uncovers columns 3 and 4;
        // column 10 stays covered in both cases, as 529 is missing in both.
        QStringList masked;   // unit list columns shown as "..."
        QStringList visible;  // and shown as prices
    } cases[] = {
        {"neither 521 nor 529", {}, 2, {"3", "4", "10", "24"}, {"15"}},
        {"521 without 529", {521}, 2, {"10", "13", "17"}, {"3", "4", "14"}},
    };
    for (const Case& c : cases) {
        operatorWithRights(c.rights);
        // Collects just those listed columns that pass their test, so equality with the case's
        // lists means that none of the columns named there failed. Columns outside the lists are
        // not examined.
        QStringList masked, visible;
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmSelectPrePrice*>(&d);
            ASSERT_TRUE(f);
            for (const QString& col : c.masked)
                if (f->MainGrid->GetGridCell(col.toInt(), c.row) == QLatin1String("..."))
                    masked << col;
            for (const QString& col : c.visible)
                if (f->MainGrid->GetGridCell(col.toInt(), c.row) != QLatin1String("..."))
                    visible << col;
            f->Btn_Cancel->click();
        });
        int unitNo = 0;
        QString unitId, unitName, barcode;
        double rate = 1, price = 0, retail = 0, cost = 0;
        // The dialog is cancelled, so false is expected; this part is about what the grid shows
        // and not about the unit chosen.
        EXPECT_FALSE(SelectWareUnit(115, goods, QString(), unitNo, unitId, unitName, rate, price, retail, cost, barcode));
        EXPECT_EQ(masked, c.masked) << c.name;
        EXPECT_EQ(visible, c.visible) << c.name;
    }
    // With no rights left the other picker is tried. Here the covered price must not leak through
    // the result either: choosing the row gives 0 and not the stored 6.
    operatorWithRights({});
    QString shown;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmSelectPrePrice*>(&d);
        ASSERT_TRUE(f);
        f->MainGrid->SetRow(8); // 最近进价
        shown = f->MainGrid->Cells(2, 8);
        f->Btn_OK->click();
    });
    // Row 8 is 最近进价 in the longer list that option 50 gives; the preset price test picks the same
    // row and gets 6 for a user who may see it.
    SetSysOption(50, true);
    double price = -1;
    EXPECT_TRUE(SelectWarePrePrice(goods, warehouse, QStringLiteral("U1"), 0, price));
    SetSysOption(50, false);
    EXPECT_EQ(shown, QStringLiteral("..."));
    EXPECT_DOUBLE_EQ(price, 0);
    // LoginContext() is changed in place, so the administrator is put back by hand.
    LoginContext().UserID = QStringLiteral("00000");
}

TEST_F(EntryDialogsTest, StockTakingCountsTheSerialsThatAreNotLost)
{
    // Stock-taking texts have three lines for a serial. C2 arrives as lost already and is shown
    // with 报损 in column 3.
    QString text = serials({"C1", "", "0", "C2", "", "1", "C3", "", "0"});
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("盘点序列号录入"));
        EXPECT_EQ(f->MainGrid->Cells(3, 2), QStringLiteral("报损"));
        f->MainGrid->SetRow(3);
        // Deleting the row does not drop C3 from the result. The grid is merged with the incoming
        // text, and a serial missing from the grid is returned with state 1.
        f->tbDelClick();                          // C3 is no longer there: lost
        f->edtFrom->setText(QStringLiteral("C9")); // a new one: gained
        f->edtFromEnter();
        f->tbSelect->trigger();
    });
    int count = 0;
    // The count leaves out the lost serials, while the returned text still carries them with their
    // state; so four serials come back and the count is 2.
    ASSERT_TRUE(InputCheckSerialNo(text, count));
    EXPECT_EQ(count, 2); // C1 and C9; C2 stays lost
    EXPECT_EQ(text, serials({"C1", "", "0", "C2", "", "1", "C3", "", "1", "C9", "", "2"}));
}

TEST_F(EntryDialogsTest, LeavingARowWithARepeatedSerialClearsItAndStays)
{
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        ASSERT_TRUE(f);
        f->MainGrid->SetCells(1, 1, QStringLiteral("X1"));
        f->MainGrid->SetRow(2);
        // Blanks around the serial and a different case: both are ignored in the comparison, so
        // this repeats X1 of row 1.
        f->MainGrid->SetCells(1, 2, QStringLiteral(" x1 "));
        {
            ScopedMessageAnswers answers;
            // Writing a cell checks nothing yet; the check runs when the row is left. The answers
            // object stands before this step to receive the message.
            f->MainGrid->SetRow(3);
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("你录入了重复的序列号，请检查后重新录入！")});
        }
        // The move to row 3 is undone and the repeated serial emptied, so the user goes on typing
        // where the mistake was. The confirmation below then finds X1 alone.
        EXPECT_EQ(f->MainGrid->Row(), 2);
        EXPECT_TRUE(f->MainGrid->Cells(1, 2).isEmpty());
        f->tbSelect->trigger();
    });
    QString text;
    double count = 0;
    ASSERT_TRUE(InputBillSerialNo(QStringLiteral("StockWare"), 112, 1, text, count, goods, warehouse, QString(), 0, 0,
                                  false, 0));
    EXPECT_EQ(text, serials({"X1", ""}));
    EXPECT_EQ(count, 1);
}

TEST_F(EntryDialogsTest, SerialsAreImportedFromATextFileOrTheFirstSheetOfAWorkbook)
{
    const QString txt = dir.filePath(QStringLiteral("serials.txt"));
    {
        // The inner block closes the file and so flushes it before the import reads it. Its lines
        // end in CR LF and in LF, and both must be taken.
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("T1\r\nT2\nA1\n");
    }
    // The workbook's columns by their header, in another order than the grid's.
    TStringExGrid sheet;
    sheet.SetColCount(3);
    sheet.SetRowCount(3);
    sheet.SetFixedRows(1);
    // One header begins with the same characters as the serial's own header, so a search by the
    // beginning of the caption would pick the wrong column. The result below shows 序列号 read as the
    // serial and 序列号说明 as its memo.
    const QStringList head{QStringLiteral("备注"), QStringLiteral("序列号说明"), QStringLiteral("序列号")};
    for (int c = 0; c < 3; ++c) {
        // The caption is set on the column and written into row 0 as well, which is the fixed
        // header row of this grid.
        sheet.GridCol(c)->SetCaption(head[c]);
        sheet.SetCells(c, 0, head[c]);
        sheet.SetColWidths(c, 80);
    }
    sheet.SetCells(2, 1, QStringLiteral("W1"));
    sheet.SetCells(1, 1, QStringLiteral("第一"));
    sheet.SetCells(2, 2, QStringLiteral("W2"));
    const QString xlsx = dir.filePath(QStringLiteral("serials.xlsx"));
    ASSERT_TRUE(gridexport::WriteXlsx(sheet, xlsx, QStringLiteral("Sheet1"), false));

    QString text = serials({"A1", "old"});
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        ASSERT_TRUE(f);
        f->ImportSerialFile(txt); // A1 stands already: skipped
        // T1 and T2 join the A1 that the line already had.
        EXPECT_EQ(f->CountSerials(), 3);
        // The rows are replaced by position: W1 takes the place of A1 and W2 that of T1, while T2
        // in row 3 is not reached and stays. The old memo goes with A1.
        f->ImportSerialFile(xlsx); // a workbook overwrites the grid from row 1
        f->tbSelect->trigger();
    });
    double count = 0;
    ASSERT_TRUE(InputBillSerialNo(QStringLiteral("StockWare"), 112, 1, text, count, goods, warehouse, QString(), 0, 0,
                                  false, 0));
    // W2 has no text under 序列号说明 and comes back with an empty memo line, which keeps the pairs in
    // step.
    EXPECT_EQ(text, serials({"W1", "第一", "W2", "", "T2", ""}));
    EXPECT_EQ(count, 3);
}

// ---- price and unit pickers

TEST_F(EntryDialogsTest, PresetPricePickerHandsBackTheChosenPriceKind)
{
    struct Case {
        const char* name;
        // Decides the length of the list, 23 price rows with the option and 17 without. Row
        // numbers shift with it, so a case's row is valid for its own setting only.
        bool option50;
        int row;     // the grid row chosen; 0 cancels
        int rows;    // data rows of the list
        // The prices come from the goods prepared in SetUp: prepPrice1 is 10, IntoPrice 6 and
        // MemberPrice5 15.
        double price;
        bool chosen;
    } cases[] = {
        {"预设售价1 of the base unit", true, 2, 23, 10.0, true},
        {"最近进价 with the cost right", true, 8, 23, 6.0, true},
        {"市场价 after the extra levels are removed", false, 15, 17, 15.0, true},
        {"cancelled", true, 0, 23, 0, false},
    };
    for (const Case& c : cases) {
        SetSysOption(50, c.option50);
        int rows = 0;
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmSelectPrePrice*>(&d);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("请选择商品的售价"));
            // The header row is taken off, leaving the number of prices offered.
            rows = f->MainGrid->RowCount() - 1;
            if (c.row == 0) {
                f->Btn_Cancel->click();
                return;
            }
            f->MainGrid->SetRow(c.row);
            f->Btn_OK->click();
        });
        double price = -1;
        EXPECT_EQ(SelectWarePrePrice(goods, warehouse, QStringLiteral("U1"), 0, price), c.chosen) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
        // On cancel the test checks the return value and not the price, so nothing is promised
        // about the variable in that case.
        if (c.chosen)
            EXPECT_DOUBLE_EQ(price, c.price) << c.name;
    }
    // Set back before the remaining checks, which thereby run on the shorter list.
    SetSysOption(50, false);
    double price = 0;
    // Without a goods ID the picker answers false. No hook stands at this point to operate a
    // dialog.
    EXPECT_FALSE(SelectWarePrePrice(QString(), warehouse, QString(), 0, price));
    // Goods the server does not know: the list opens without values and OK gives 0.
    ScopedModalHook hook([](QDialog& d) {
        auto* f = qobject_cast<TfrmSelectPrePrice*>(&d);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->MainGrid->Cells(2, 2).isEmpty());
        f->MainGrid->SetRow(2);
        f->Btn_OK->click();
    });
    // A start value of -1 separates the 0 that OK writes from a price left untouched.
    price = -1;
    EXPECT_TRUE(SelectWarePrePrice(QStringLiteral("0000099999"), warehouse, QString(), 0, price));
    EXPECT_DOUBLE_EQ(price, 0);
}

TEST_F(EntryDialogsTest, CollectedOnBehalfBatchesComeBackWithoutOrderNumber)
{
    const QString partner = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C01"}, {"LongName", "客户甲"}});
    // Quantity 6, price 2 and amount 12 differ on purpose: the record's price below is 6, and with
    // equal figures nobody could see which column it came from.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEQ(WareID, ReplaceType, ClientID, CompanyID, Quantity, Price, SumTo, "
                                        "BlockNumber, ProduceDate, OverdueDate) VALUES ('%1', 1, '%2', '00001', 6, 2, 12, "
                                        "'D-1', '2026-02-01', '2027-02-01')")
                             .arg(goods, partner)));
    // As designed, then with 生产日期 hidden by the user through 自定义 (the saved layout moves it to
    // the end at the next opening): the same batch comes back.
    const gridtest::ScopedHideInColumnSetup hideInSetup(QStringLiteral("生产日期"));
    for (const bool userHid : {false, true}) {
        SCOPED_TRACE(userHid ? "生产日期 hidden" : "as designed");
        if (userHid) {
            // This hook lives in the inner block and is gone before the next one is made, so the
            // two openings are operated separately: the first hides the column and leaves, the
            // second chooses.
            ScopedModalHook hide([](QDialog& d) {
                auto* f = qobject_cast<TfrmQueryWareStockBlock*>(&d);
                ASSERT_TRUE(f);
                f->MainGrid->ShowColCustom();
                f->tbExit->trigger();
            });
            TStockBlockRecord none;
            // Leaving through tbExit chooses nothing, hence a record of its own that is not looked
            // at.
            EXPECT_FALSE(SelectWareStockBlock(goods, QString(), QString(), partner, 3, QLatin1Char('S'), QLatin1Char('D'),
                                              QStringLiteral("00001"), none));
        }
        ScopedModalHook hook([](QDialog& d) {
            auto* f = qobject_cast<TfrmQueryWareStockBlock*>(&d);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("代收代付批次表"));
            EXPECT_EQ(f->MainGrid->ColCount(), 6);
            EXPECT_EQ(f->Ktype_Label->text(), QStringLiteral("客户甲"));
            f->MainGrid->SetRow(1);
            f->tbSelect->trigger();
        });
        TStockBlockRecord b;
        // No warehouse is given for this kind; the partner takes its place and its name stands in
        // the label above the list.
        ASSERT_TRUE(SelectWareStockBlock(goods, QString(), QString(), partner, 3, QLatin1Char('S'), QLatin1Char('D'),
                                         QStringLiteral("00001"), b));
        // -9999 marks a batch that has no order number in stock; a batch newly entered while
        // choosing comes back with the same mark.
        EXPECT_EQ(b.WareOrder, -9999);
        EXPECT_EQ(b.BlockNumber, QStringLiteral("D-1"));
        // In the second round this column is hidden and has moved to the end. The date must still
        // arrive, so the record cannot depend on the column's original position.
        EXPECT_EQ(b.ProduceDate, QStringLiteral("2026-02-01"));
        EXPECT_EQ(b.OverdueDate, QStringLiteral("2027-02-01"));
        EXPECT_DOUBLE_EQ(b.Quantity, 6);
        EXPECT_DOUBLE_EQ(b.Price, 6); // the quantity, for this kind
    }
}

TEST_F(EntryDialogsTest, UnitPickerGivesTheUnitWithItsPriceByBillType)
{
    struct Case {
        const char* name;
        int billType;
        // The row is the position in the list, whereas unitNo in the result counts from 0: row 1
        // gives unit 0 and row 2 gives unit 1.
        int row;      // 1 base unit, 2 the box
        bool compute; // 计算单价
        double price;
    } cases[] = {
        {"sale takes 预设售价1 of the box", 115, 2, false, 115},
        {"purchase takes 最近进价 of the box", 112, 2, false, 70},
        {"retail takes 零售价", 117, 1, false, 12},
        {"计算单价 multiplies the base price by the rate", 115, 2, true, 30},
    };
    for (const Case& c : cases) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmSelectPrePrice*>(&d);
            ASSERT_TRUE(f);
            // Fatal on purpose: the next line reads row 2, which exists only if both units are
            // listed below the header.
            ASSERT_EQ(f->MainGrid->RowCount(), 3) << c.name;
            EXPECT_EQ(f->MainGrid->GetGridCell(1, 2), QStringLiteral("箱"));
            f->MainGrid->SetRow(c.row);
            (c.compute ? f->bbCalcPrice : f->Btn_OK)->click();
        });
        int unitNo = 0;
        QString unitId, unitName, barcode;
        // These are the caller's figures before the choice. 计算单价 works from them: 2.5 for a bottle
        // times 12 gives 30 for the box, while OK ignores the 2.5 and takes the stored price for
        // the bill type.
        double rate = 1, price = 2.5, retail = 3, cost = 4;
        ASSERT_TRUE(SelectWareUnit(c.billType, goods, QString(), unitNo, unitId, unitName, rate, price, retail, cost,
                                   barcode))
            << c.name;
        EXPECT_DOUBLE_EQ(price, c.price) << c.name;
        // Both ways of choosing the box hand back its number, ID, name, rate and barcode; they
        // differ in the prices alone. Retail and cost are replaced by 140 and 70 with OK and stay
        // at 3 and 4 with the calculation.
        if (c.row == 2) {
            EXPECT_EQ(unitNo, 1) << c.name;
            EXPECT_EQ(unitId, QStringLiteral("U2"));
            EXPECT_EQ(unitName, QStringLiteral("箱"));
            EXPECT_DOUBLE_EQ(rate, 12);
            EXPECT_EQ(barcode, QStringLiteral("6900000000012"));
            EXPECT_DOUBLE_EQ(retail, c.compute ? 3 : 140) << c.name; // 计算单价 keeps the caller's
            EXPECT_DOUBLE_EQ(cost, c.compute ? 4 : 70) << c.name;
        } else {
            EXPECT_EQ(unitNo, 0);
            EXPECT_EQ(unitId, QStringLiteral("U1"));
        }
    }
}

// ---- the stock batch list

TEST_F(EntryDialogsTest, BatchListAsksBeforeALaterExpiringBatchIsChosen)
{
    // The later expiry is entered first, so that order and expiry disagree. Row 1 is then the
    // batch that has to raise the question, and row 2 the one that should be sold first.
    ASSERT_NO_FATAL_FAILURE(lot(1, "B-LATE", "2099-12-31", 5, 10));
    ASSERT_NO_FATAL_FAILURE(lot(2, "B-EARLY", "2098-06-30", 4, 20));
    ASSERT_NO_FATAL_FAILURE(lot(3, "B-NONE", nullptr, 3, 30));
    ASSERT_NO_FATAL_FAILURE(lot(4, "B-OLD", "2000-01-01", 0, 30)); // used up: not listed
    const QString question = QStringLiteral("[机油]应该优先销售批号[B-EARLY]的库存批次，是否继续销售？");
    struct Case {
        const char* name;
        int row;
        // Scripted replies for the question, used by ScopedMessageAnswers; an empty list belongs
        // to the cases in which no question may come.
        QStringList answers;
        bool chosen;
        // The WareOrder of the chosen batch, or -1 when the record was left without one.
        int order;
        int questions;
    } cases[] = {
        {"the earliest batch asks nothing", 2, {}, true, 2, 0},
        {"a batch without expiry asks nothing", 3, {}, true, 3, 0},
        {"a later batch asked and refused stays open", 1, {"mycancel"}, false, -1, 1},
        {"a later batch asked and confirmed", 1, {"myok"}, true, 1, 1},
        {"the empty row below the batches is no batch", 4, {}, false, -1, 0},
    };
    for (const Case& c : cases) {
        int listed = 0;
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmQueryWareStockBlock*>(&d);
            ASSERT_TRUE(f) << c.name;
            EXPECT_EQ(f->windowTitle(), QStringLiteral("商品库存批次表"));
            // The grid is padded with empty rows to at least 28 including the header, so RowCount
            // does not give the number of batches; the filled cells of column 0 are counted.
            for (int r = 1; r < f->MainGrid->RowCount(); ++r)
                listed += f->MainGrid->Cells(0, r).isEmpty() ? 0 : 1;
            EXPECT_GE(f->MainGrid->RowCount(), 28);
            f->MainGrid->SetRow(c.row);
            f->tbSelect->trigger();
        });
        ScopedMessageAnswers answers(c.answers);
        TStockBlockRecord b;
        EXPECT_EQ(SelectWareStockBlock(goods, warehouse, QString(), QString(), 3, QLatin1Char('S'), QLatin1Char('G'),
                                       QStringLiteral("00001"), b),
                  c.chosen)
            << c.name;
        EXPECT_EQ(listed, 3) << c.name;
        EXPECT_EQ(b.WareOrder, c.order) << c.name;
        // Counting this exact text checks the goods and the batch named in it too: B-EARLY is
        // proposed, since B-NONE has no expiry and B-OLD no quantity left.
        EXPECT_EQ(answers.texts().count(question), c.questions) << c.name;
    }
    TStockBlockRecord b;
    {
        // The block ends this hook before the failing one below is installed, and the filled
        // record b stays for that last check.
        ScopedModalHook hook([](QDialog& d) {
            auto* f = qobject_cast<TfrmQueryWareStockBlock*>(&d);
            ASSERT_TRUE(f);
            f->MainGrid->SetRow(2);
            f->tbSelect->trigger();
        });
        ASSERT_TRUE(SelectWareStockBlock(goods, warehouse, QString(), QString(), 3, QLatin1Char('S'), QLatin1Char('G'),
                                         QStringLiteral("00001"), b));
    }
    EXPECT_EQ(b.BlockNumber, QStringLiteral("B-EARLY"));
    EXPECT_EQ(b.OverdueDate, QStringLiteral("2098-06-30"));
    EXPECT_EQ(b.ProduceDate, QStringLiteral("2026-01-01"));
    // The figures 20 and 4 belong to B-EARLY alone among the listed batches, so a value from a
    // neighbouring row would show.
    EXPECT_DOUBLE_EQ(b.Price, 20);
    EXPECT_DOUBLE_EQ(b.Quantity, 4);
    EXPECT_EQ(b.StockID, warehouse);

    // Weighted-average goods have no batches: nothing is shown.
    ScopedModalHook none([](QDialog& d) { ADD_FAILURE() << d.metaObject()->className(); });
    EXPECT_FALSE(SelectWareStockBlock(goods, warehouse, QString(), QString(), 0, QLatin1Char('S'), QLatin1Char('G'),
                                      QStringLiteral("00001"), b));
    // b still held batch 2 from the call before. The -1 shows that the record is reset even when
    // no list opens, so a caller cannot take an old batch for a new choice.
    EXPECT_EQ(b.WareOrder, -1);
}

TEST_F(EntryDialogsTest, ANewBatchEnteredWhileChoosingComesBackWithoutOrderNumber)
{
    ASSERT_NO_FATAL_FAILURE(lot(1, "B-OLD", "2099-12-31", 5, 10));
    // The shelf life in days comes from the goods. The batch dialog reads it and derives the
    // expiry from the date of production.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET UsefulLifeDay = 30 WHERE SelfID = '%1'").arg(goods)));
    const QString supplier = insert(QStringLiteral("AAAAABY"), {{"CodeName", "S01"}, {"LongName", "供应商乙"}});
    int shelfLife = -1;
    // tbAdd opens the batch dialog from within the list's handler, so this hook is entered again
    // while the first call is still running; the inner dialog is handled first and returns.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* job = qobject_cast<TfrmEditWareJobPrice*>(&d)) {
            EXPECT_EQ(job->windowTitle(), QStringLiteral("请输入信息"));
            shelfLife = job->UsefulDays;
            job->Edit1->setText(QStringLiteral("6"));
            job->Edit2->setText(QStringLiteral("2.5"));
            // Text set by the program does not move the focus, so the exit handlers are called as
            // if the user had left the field. ProduceDateExit must run before the confirmation,
            // because the expiry is worked out there.
            job->Edit2Exit();
            job->edtProduceDate->setText(QStringLiteral("2026-05-01"));
            job->ProduceDateExit();
            job->edtJobNumber->setText(QStringLiteral("B-NEW"));
            job->ClientID = supplier;
            job->Ok_Button->click();
            return;
        }
        auto* f = qobject_cast<TfrmQueryWareStockBlock*>(&d);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->tbAdd->isEnabled());
        EXPECT_FALSE(f->tbEdit->isVisible());
        // The list has a single batch, so row 2 is an empty row; adding must work from there as
        // well.
        f->MainGrid->SetRow(2);
        f->tbAdd->trigger();
    });
    ScopedMessageAnswers answers;
    TStockBlockRecord b;
    // Mode 'A' allows adding. A batch confirmed in the inner dialog ends the list as well and is
    // handed back as the choice, with no tbSelect needed.
    ASSERT_TRUE(SelectWareStockBlock(goods, warehouse, QString(), QString(), 3, QLatin1Char('A'), QLatin1Char('G'),
                                     QStringLiteral("00001"), b));
    EXPECT_EQ(shelfLife, 30);
    EXPECT_EQ(b.WareOrder, -9999);
    EXPECT_EQ(b.BlockNumber, QStringLiteral("B-NEW"));
    EXPECT_EQ(b.ProduceDate, QStringLiteral("2026-05-01"));
    // 2026-05-01 plus the 30 days of the goods; the date was not typed.
    EXPECT_EQ(b.OverdueDate, QStringLiteral("2026-05-31"));
    EXPECT_DOUBLE_EQ(b.Quantity, 6);
    EXPECT_DOUBLE_EQ(b.Price, 2.5);
    EXPECT_EQ(b.SupplierID, supplier);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();

    // Another company's batches are chosen from but not added to; a plain choice has no 增加.
    struct Case {
        const char* name;
        QChar mode;
        const char* company;
        QStringList messages;
    } cases[] = {
        {"another company", QLatin1Char('A'), "00002", {QStringLiteral("不可以操作其他公司资料，请选择本公司再试！")}},
        {"choosing only", QLatin1Char('S'), "00001", {}},
    };
    for (const Case& c : cases) {
        // tbAdd is triggered in both cases, hidden or not. In mode 'A' the other company's batch
        // is refused with a message; in mode 'S' nothing happens. If the batch dialog opened after
        // all, the cast would fail and report its class.
        ScopedModalHook list([&](QDialog& d) {
            auto* f = qobject_cast<TfrmQueryWareStockBlock*>(&d);
            ASSERT_TRUE(f) << c.name << d.metaObject()->className();
            EXPECT_EQ(f->tbAdd->isVisible(), c.mode == QLatin1Char('A')) << c.name;
            f->tbAdd->trigger();
            f->tbExit->trigger();
        });
        ScopedMessageAnswers shown;
        EXPECT_FALSE(SelectWareStockBlock(goods, warehouse, QString(), QString(), 3, c.mode, QLatin1Char('G'),
                                          QString::fromUtf8(c.company), b))
            << c.name;
        EXPECT_EQ(shown.texts(), c.messages) << c.name;
    }
}

// The opening batches (mode 'W'): 增加 / Insert, 修改 / Enter and 删除 / Delete each go through
// the batch line dialog or a question and are saved through the server at once; opened books
// keep them and say so.
TEST_F(EntryDialogsTest, OpeningBatchesAreAddedChangedAndDeletedThroughTheServer)
{
    // Reads the stored openings straight from the table, past the grid, so a change that reached
    // only the screen would be noticed. Quantity and amount are real numbers and print as 5.0 and
    // 20.0.
    auto opening = [&] {
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT BlockNumber || ':' || Quantity || ':' || SumTo FROM AAAAAFB "
                                                   "WHERE WareID = ? ORDER BY WareOrder"));
        s.bindAll({goods});
        while (s.step())
            out << s.value(0).toString();
        return out;
    };
    // The counterpart on the screen: batch and quantity of the filled rows, read by column number.
    // The two lists are compared separately because refused changes make them differ.
    auto listed = [](TfrmQueryWareStockBlock& f) {
        QStringList out;
        for (int r = 1; r < f.MainGrid->RowCount(); ++r)
            if (!f.MainGrid->Cells(0, r).trimmed().isEmpty())
                out << f.MainGrid->GetGridCell(7, r) + QLatin1Char(':') + f.MainGrid->GetGridCell(1, r);
        return out;
    };
    // The batch line dialog as the user fills it: quantity, price (the amount follows), batch.
    struct Typed {
        // An empty price or batch means that the field is left as the dialog opened it, which is
        // how the change below keeps its price.
        QString qty, price, block;
    };
    // One entry is used up by each batch dialog that opens. A dialog too many fails on the empty
    // list in the hook, and one too few is found by the last check on this list.
    QList<Typed> typing;
    QStringList opened; // the quantity each dialog opened with
    // Exchanged between the two runs while the hook stays the same, so it must be assigned before
    // runList() opens the list.
    std::function<void(TfrmQueryWareStockBlock&)> steps;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* job = qobject_cast<TfrmEditWareJobPrice*>(&d)) {
            opened << job->Edit1->text();
            ASSERT_FALSE(typing.isEmpty());
            const Typed t = typing.takeFirst();
            job->Edit1->setText(t.qty);
            // Quantity first, then price, each followed by its exit handler: the amount is worked
            // out there, 5 * 4 = 20 for the first batch.
            job->Edit1Exit();
            if (!t.price.isEmpty()) {
                job->Edit2->setText(t.price);
                job->Edit2Exit();
            }
            if (!t.block.isEmpty())
                job->edtJobNumber->setText(t.block);
            job->Ok_Button->click();
            return;
        }
        auto* f = qobject_cast<TfrmQueryWareStockBlock*>(&d);
        ASSERT_TRUE(f) << d.metaObject()->className();
        steps(*f);
        f->tbExit->trigger();
    });
    auto runList = [&] {
        TStockBlockRecord b;
        // Openings are edited and not chosen: the list is left through tbExit and answers false
        // although its changes have been saved.
        EXPECT_FALSE(SelectWareStockBlock(goods, warehouse, QString(), QString(), 3, QLatin1Char('W'), QLatin1Char('I'),
                                          QStringLiteral("00001"), b));
    };

    steps = [&](TfrmQueryWareStockBlock& f) {
        EXPECT_FALSE(f.tbSelect->isVisible());
        for (QAction* a : {f.tbAdd, f.tbEdit, f.tbDel})
            EXPECT_TRUE(a->isVisible() && a->isEnabled()) << a->objectName().toStdString();
        // Two entries for two dialogs: the Insert key uses the first and the toolbar action the
        // second.
        typing = {{"5", "4", "O-1"}, {"2", "3", "O-2"}};
        QTest::keyClick(f.MainGrid, Qt::Key_Insert);
        f.tbAdd->trigger();
        EXPECT_EQ(listed(f), (QStringList{QStringLiteral("O-1:5"), QStringLiteral("O-2:2")}));
        EXPECT_EQ(opening(), (QStringList{QStringLiteral("O-1:5.0:20.0"), QStringLiteral("O-2:2.0:6.0")}));

        // Enter on a batch changes it: the dialog opens with its values.
        typing = {{"6", QString(), QString()}};
        // Only the quantity is typed, so the price of 4 must have been loaded from the batch: 6 *
        // 4 = 24.
        f.MainGrid->SetRow(1);
        QTest::keyClick(f.MainGrid, Qt::Key_Return);
        EXPECT_EQ(opening(), (QStringList{QStringLiteral("O-1:6.0:24.0"), QStringLiteral("O-2:2.0:6.0")}));

        // Delete asks; No keeps the batch, Yes removes it.
        const int second = f.MainGrid->FindRowByText(f.MainGrid->GetColByColIndex(7), QStringLiteral("O-2"));
        // A failed search must stop here, or the deletion below would be tried on a wrong row.
        ASSERT_GT(second, 0);
        f.MainGrid->SetRow(second);
        {
            ScopedMessageAnswers answers({QStringLiteral("mycancel")});
            QTest::keyClick(f.MainGrid, Qt::Key_Delete);
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("确信真的要删除.")});
        }
        // Checked between the two answers, to show that the first deletion was asked about and
        // dropped without touching the table.
        EXPECT_EQ(opening().size(), 2);
        {
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            f.tbDel->trigger();
        }
        EXPECT_EQ(listed(f), QStringList{QStringLiteral("O-1:6")});
    };
    runList();
    const QString none = RoundByKindText(dkQuantity, 0);
    // Both additions open with the text for a zero quantity and the change opens with the 5 saved
    // before; the texts are built with RoundByKindText instead of being written out.
    EXPECT_EQ(opened, (QStringList{none, none, RoundByKindText(dkQuantity, 5)}));
    EXPECT_EQ(opening(), QStringList{QStringLiteral("O-1:6.0:24.0")});
    EXPECT_TRUE(typing.isEmpty());

    // Opened books: the change is refused with its message and the opening stays.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'")));
    QStringList refused;
    steps = [&](TfrmQueryWareStockBlock& f) {
        typing = {{"9", "1", "O-3"}};
        ScopedMessageAnswers answers;
        f.tbAdd->trigger();
        // Copied out because the answers object ends with this lambda, while the comparison
        // follows after the list has closed.
        refused = answers.texts();
        // O-1 and the refused O-3 are on the screen, but the table still holds O-1 alone, as the
        // last check shows.
        EXPECT_EQ(listed(f).size(), 2) << "the grid keeps what the user entered";
    };
    runList();
    EXPECT_EQ(refused, QStringList{QStringLiteral("期初建账已经完成，不能修改期初！")});
    EXPECT_EQ(opening(), QStringList{QStringLiteral("O-1:6.0:24.0")});
}

TEST_F(EntryDialogsTest, ExpiredAndNearlyExpiredBatchesAreColoured)
{
    // The warning period of the goods in days. An expiry 10 days from now falls within the 30 and
    // counts as nearly expired.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET AdjacentLifeDay = 30 WHERE SelfID = '%1'").arg(goods)));
    // Counted from today, since a fixed date would leave the warning period as time passes. The
    // byte array must outlive the call to lot(), which receives a plain pointer into it.
    const QByteArray soon = QDate::currentDate().addDays(10).toString(Qt::ISODate).toUtf8();
    ASSERT_NO_FATAL_FAILURE(lot(1, "OLD", "2001-01-01", 1, 1));
    ASSERT_NO_FATAL_FAILURE(lot(2, "SOON", soon.constData(), 1, 1));
    ASSERT_NO_FATAL_FAILURE(lot(3, "FAR", "2099-01-01", 1, 1));
    QList<QColor> colours;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmQueryWareStockBlock*>(&d);
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->tbSelect->isVisible()); // view mode
        // An invalid QColor stands for a row without a colour, so that the batch with a distant
        // expiry can be checked in the same list.
        for (int r = 1; r <= 3; ++r)
            colours << (f->MainGrid->HasRowColor(r) ? f->MainGrid->GetRowColor(r) : QColor());
    });
    TStockBlockRecord b;
    // Mode 'R' is for viewing: tbSelect is hidden, and the answer is false.
    EXPECT_FALSE(SelectWareStockBlock(goods, warehouse, QString(), QString(), 3, QLatin1Char('R'), QLatin1Char('G'),
                                      QStringLiteral("00001"), b));
    ASSERT_EQ(colours.size(), 3);
    EXPECT_EQ(colours[0], QColor(Qt::red));
    EXPECT_EQ(colours[1], tcolor(9948159));
    EXPECT_FALSE(colours[2].isValid());
}

// ---- pictures

TEST_F(EntryDialogsTest, PicturesAreFittedHeightFirstAndRecompressed)
{
    struct Case {
        // The size before and after, for a frame of 600 by 400. A height over 400 is brought down
        // and the width follows: 300x1200 becomes 100x400. The width is fitted only if the height
        // was within the frame: 1200x300 becomes 600x150, but 2000x500 ends at 1600x400.
        int w, h, nw, nh;
        bool fitted;
    } cases[] = {
        {1200, 300, 600, 150, true}, {300, 1200, 100, 400, true}, {2000, 500, 1600, 400, true}, {500, 300, 500, 300, false},
    };
    for (const Case& c : cases) {
        int nw = 0, nh = 0;
        // The size is handed back in the unchanged case as well, with false as the answer, so a
        // caller may use nw and nh either way.
        EXPECT_EQ(FitPictureSize(c.w, c.h, 600, 400, nw, nh), c.fitted) << c.w << "x" << c.h;
        EXPECT_EQ(nw, c.nw);
        EXPECT_EQ(nh, c.nh);
    }
    QImage big(1200, 300, QImage::Format_RGB32);
    big.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // Stored as BMP so that the first byte changes with the conversion: a JPEG file begins with
    // 0xFF.
    ASSERT_TRUE(big.save(&buf, "BMP"));
    ASSERT_TRUE(CompressPicture(bytes, 600, 400, 80));
    EXPECT_EQ(quint8(bytes[0]), 0xFF);
    EXPECT_EQ(PictureFromBytes(bytes).size(), QSize(600, 150));
    QByteArray notAPicture("GIF89a-not-really");
    // Bytes that cannot be read as a picture are refused and must stay as they were, because the
    // function works in place on the caller's data.
    EXPECT_FALSE(CompressPicture(notAPicture, 600, 400, 80));
    EXPECT_EQ(notAPicture, QByteArray("GIF89a-not-really"));
}

TEST_F(EntryDialogsTest, PictureDialogLoadsExportsClearsAndSavesIntoTheImage)
{
    QImage img(80, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString jpgFile = dir.filePath(QStringLiteral("p.jpg")), badFile = dir.filePath(QStringLiteral("bad.jpg"));
    ASSERT_TRUE(img.save(jpgFile, "JPG"));
    {
        QFile bad(badFile);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
    }
    QLabel image;
    // The height of 30 decides the size of the shown picture. The 80x40 picture is scaled to it
    // and the control widened to 60, whatever its width was before.
    image.resize(10, 30);
    // The steps build on one another through the image control: the second opens with the picture
    // saved by the first, and the third clears that same picture. Their order matters.
    struct Step {
        const char* name;
        std::function<void(TfrmBasicPicture&)> act;
        bool saved;
        QSize label; // the image control afterwards; empty: no picture
    } steps[] = {
        {"a file loaded and saved",
         [&](TfrmBasicPicture& f) {
             EXPECT_TRUE(f.LoadPictureFile(jpgFile));
             f.tbSave->trigger();
         },
         true, QSize(60, 30)},
        {"an unreadable file keeps the picture, leaving saves nothing",
         [&](TfrmBasicPicture& f) {
             ScopedMessageAnswers answers;
             EXPECT_FALSE(f.LoadPictureFile(badFile));
             EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("不支持这种格式的图片！")});
             // The dialog holds the picture at its full 80x40, although the control shows it at
             // 60x30; reopening therefore loses no detail.
             EXPECT_EQ(f.Picture().size(), QSize(80, 40));
             const QString out = dir.filePath(QStringLiteral("out.bmp"));
             EXPECT_TRUE(f.ExportPictureFile(out)); // a JPEG stays JPEG whatever the name
             QFile e(out);
             ASSERT_TRUE(e.open(QIODevice::ReadOnly));
             EXPECT_EQ(quint8(e.read(1)[0]), 0xFF);
             // Leaving without saving answers false and the control keeps the picture and size of
             // the first step.
             f.tbExit->trigger();
         },
         false, QSize(60, 30)},
        {"cleared and saved",
         [&](TfrmBasicPicture& f) {
             f.tbClearClick();
             f.tbSave->trigger();
         },
         true, QSize()},
    };
    for (const Step& st : steps) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmBasicPicture*>(&d);
            ASSERT_TRUE(f) << st.name;
            st.act(*f);
        });
        EXPECT_EQ(ShowBasicPicture(image, false), st.saved) << st.name;
        // A default QSize is empty and stands for a cleared control, for which the pixmap is
        // checked and not the size.
        if (st.label.isEmpty()) {
            EXPECT_TRUE(image.pixmap().isNull()) << st.name;
        } else {
            ASSERT_FALSE(image.pixmap().isNull()) << st.name;
            EXPECT_EQ(image.size(), st.label) << st.name;
        }
    }
}

TEST_F(EntryDialogsTest, StoredPictureOfARecordIsShownReadOnly)
{
    // Fails if a dialog opens for the blank ID or for goods without a picture. It still stands
    // when the second hook is installed further down, and that one then receives the dialogs.
    ScopedModalHook none([](QDialog& d) { ADD_FAILURE() << d.metaObject()->className(); });
    // An ID of blanks is treated as no record and answered without a message, unlike a known
    // record that has no picture.
    EXPECT_FALSE(ShowBasicInfoPicture(nullptr, QLatin1Char('P'), QStringLiteral("  ")));
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(ShowBasicInfoPicture(nullptr, QLatin1Char('P'), goods));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("该基本信息没有图片！")});
    }
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray jpg;
    QBuffer buf(&jpg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    // The picture is bound as a parameter, since its bytes could not be put into the statement as
    // text. The values are bound in the order of the question marks, the picture first.
    store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAAFT SET UserImage = ? WHERE SelfID = ?"));
    up.bindAll({jpg, goods});
    up.step();
    QStringList visible;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmBasicPicture*>(&d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Picture().size(), QSize(40, 20));
        for (QAction* a : f->Toolbar->actions())
            if (a->isVisible())
                visible << a->text();
        f->tbExit->trigger();
    });
    // Viewing changes nothing, so the answer is false even though the picture was shown.
    EXPECT_FALSE(ShowBasicInfoPicture(nullptr, QLatin1Char('P'), goods));
    // Loading, clearing and saving are missing from the visible actions; the record's picture can
    // be looked at and exported here, but not replaced.
    EXPECT_EQ(visible, (QStringList{"打开", "导出", "放大", "缩小", "退出"}));

    // A list's 图片 shows the picture of the goods in the current row.
    InstallBillEntryLinks();
    // The QPointer turns null if the report is deleted elsewhere, so the check below would not
    // read a dead window.
    QPointer<TfrmQueryStockWare> report = ShowStockStatus(421, true, QLatin1Char('K'), goods, QString(), QString());
    ASSERT_TRUE(report);
    // The picture action works on the current row, so the row must be the prepared goods before it
    // is triggered.
    ASSERT_EQ(report->CurrentGoodsID(), goods);
    QAction* picture = report->ToolItem(QStringLiteral("tbPicture"));
    ASSERT_TRUE(picture && picture->isVisible());
    // Emptied so that the five actions are counted anew; a dialog shown twice would leave ten
    // entries.
    visible.clear();
    picture->trigger();
    EXPECT_EQ(visible.size(), 5) << "the picture dialog was shown once";
    delete report.data();

    QStringList states;
    FillMallOrderStates(states);
    // The first entry is empty, so 待付款 stands at index 1 and 已评价 at index 5.
    EXPECT_EQ(states, (QStringList{"", "待付款", "待发货", "待收货", "待评价", "已评价"}));
}

} // namespace
