// The stock-check sheet as a user works it, through the in-process server: the options dialog
// picks the warehouse, goods are added by their code, counts typed into the grid, the count
// saved and reopened under its check date; the whole, counted and uncounted lists and the
// conversion; the loss and gain drafts of the differences, which, once posted in the stock
// adjustment window, leave the book stock equal to the counted stock.
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/stock/tests/StockFixture.h"
#include "bills/stocktake/uEditCheckOptions.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "bills/stocktake/uStockCheckNumber.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "core/login/SysParams.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "masterdata/select/uSelectBasic.h"
#include "forms/uSelectOneDate.h"
#include "server/store/Db.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QToolBar>

using namespace stocktest;
using namespace chk;

namespace {

// The figures in these tests rest on the opening stock received in SetUp: goods 0 has 10 pieces at
// 8, goods 1 has 20 at 3.5 and goods 2 has 5. Changing that stock changes the expected books,
// differences and amounts below.
class StocktakeSheetTest : public StockFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startStock(QStringLiteral("TovraSE0060")));
        InstallSelectBasic();
        ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    }
    void TearDown() override
    {
        // A QPointer turns null once its sheet is gone, so a sheet that was closed and destroyed
        // during the test is skipped here. The remaining ones have to go before the base TearDown
        // ends the session they work on.
        for (QPointer<TfrmQueryStockCheckedBill>& s : sheets)
            if (s) {
                s->PendingSave = false;
                delete s.data();
            }
        sheets.clear();
        StockFixture::TearDown();
    }

    // The options dialog answered: the warehouse picked from its list (row `stockRow`), then
    // `more` on the open dialog, then 确定; pickers answer with their first row.
    TfrmQueryStockCheckedBill* openSheet(int mode = 0, int stockRow = 1,
                                         const std::function<void(TfrmEditCheckOptions&)>& more = {})
    {
        // One hook serves nested dialogs: the click on btnPickStock opens the warehouse picker,
        // which comes back into this same lambda while the options branch is still running. The
        // hook must therefore stay alive until ShowStockCheckSheet returns.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* o = qobject_cast<TfrmEditCheckOptions*>(&d)) {
                // stockRow applies to the warehouse picker alone. Back at 1, pickRow lets a picker
                // opened later, by `more` for instance, take its first row.
                pickRow = stockRow;
                o->btnPickStock->click();
                pickRow = 1;
                if (more)
                    more(*o);
                o->bbYes->click();
            } else if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
                s->MainGrid->SetRow(pickRow);
                QTest::keyClick(s->MainGrid, Qt::Key_Return);
            } else if (auto* n = qobject_cast<TfrmStockCheckNumber*>(&d)) {
                // This dialog asks which quantities a whole-stock list should include; filterItem
                // is the id of the button to choose.
                n->rgpNumberItems->button(filterItem)->setChecked(true);
                n->bbYes->click();
            }
        });
        TfrmQueryStockCheckedBill* s = ShowStockCheckSheet(424, mode, QString());
        if (s)
            sheets << QPointer<TfrmQueryStockCheckedBill>(s);
        return s;
    }

    // A text typed into a cell: into its editor when the grid shows one there.
    static void type(TfrmQueryStockCheckedBill& s, int col, int row, const QString& text)
    {
        TStringExGrid* g = s.MainGrid;
        g->SetRow(row);
        g->SetColByColIndex(col);
        // The text goes into the cell and, if an editor is open there, into the editor too. The
        // two then agree, whichever of them the sheet reads when the cell is left or Enter is
        // handled.
        g->SetGridCell(col, row, text);
        if (TInplaceEdit* e = g->InplaceEditor(); e && g->EditorMode())
            e->setText(text);
    }
    // The goods code typed into the first empty row and Enter: the picker takes the goods.
    static void addByCode(TfrmQueryStockCheckedBill& s, const QString& code)
    {
        // Row 0 holds the captions, so the search starts at 1. It relies on filled rows standing
        // without gaps: the first unfilled row is the end of the list.
        int row = 1;
        while (s.IsFilledRow(row))
            ++row;
        type(s, vCode, row, code);
        int key = Qt::Key_Return;
        s.MainGrid->KeyDown(key, Qt::NoModifier);
    }
    // Returns 0 for a goods that is not on the sheet, which cannot be mistaken for a hit because
    // row 0 is the caption row. For such a goods cell() reads from row 0, so use rowOf itself to
    // check for absence.
    static int rowOf(TfrmQueryStockCheckedBill& s, const QString& code)
    {
        for (int r = 1; r < s.MainGrid->RowCount(); ++r)
            if (s.MainGrid->GetGridCell(vCode, r) == code)
                return r;
        return 0;
    }
    // The count typed into its cell and the cell left.
    static void count(TfrmQueryStockCheckedBill& s, const QString& code, const QString& qty)
    {
        const int row = rowOf(s, code);
        ASSERT_GT(row, 0) << code.toStdString();
        type(s, vCounted, row, qty);
        // Moving to another column is what makes the sheet take over the count and work out the
        // difference; without it a check of vDiff would come too early.
        s.MainGrid->SetColByColIndex(vRetail);
    }
    QString cell(TfrmQueryStockCheckedBill& s, const QString& code, int col) { return s.MainGrid->GetGridCell(col, rowOf(s, code)); }

    int storedRows() { return one(QStringLiteral("SELECT COUNT(*) FROM AAAAAEH")).toInt(); }
    double storedCount(int goodsIndex)
    {
        // SUM over no rows is NULL, which becomes -1 here. A goods without a stored row can so be
        // told from one stored with a count of 0.
        return one(QStringLiteral("SELECT IFNULL(SUM(CheckedNumber), -1) FROM AAAAAEH WHERE WareID = '%1'").arg(goods[goodsIndex])).toDouble();
    }
    // Opens a draft in the stock adjustment window and posts it with 审核.
    void postDraft(int billType, int billId)
    {
        TfrmBillStockChange* f = openStock(billType, billId, QLatin1Char('B'), QLatin1Char('E'));
        ASSERT_TRUE(f);
        // No answers are prepared because posting a draft should ask nothing; a message that does
        // appear is recorded and fails the check below.
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }

    QList<QPointer<TfrmQueryStockCheckedBill>> sheets;
    int pickRow = 1;
    // Button id for the quantity filter: 0 lists everything, 1 leaves out goods at zero, 2 lists
    // just those at zero.
    int filterItem = 0;
};

// Follows one count through its whole life: entered, saved, reopened, turned into drafts and
// posted. The steps build on each other, so a changed count early on shifts the expected figures
// of the later ones.
TEST_F(StocktakeSheetTest, CountsSavedReopenedAndTheirDraftsPostTheBookToTheCount)
{
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->StockID, warehouse);
    EXPECT_EQ(s->lblStock->text(), QStringLiteral("总仓"));
    EXPECT_EQ(s->CheckDate, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_FALSE(s->tbCheck->isEnabled());
    EXPECT_FALSE(s->tbDate->isEnabled()) << "a check date is set at opening";

    addByCode(*s, goodsCode(0));
    addByCode(*s, goodsCode(1));
    addByCode(*s, goodsCode(2));
    ASSERT_EQ(cell(*s, goodsCode(0), vBook), QStringLiteral("10"));
    EXPECT_EQ(cell(*s, goodsCode(0), vCounted), QStringLiteral("10")) << "a new line starts at its book quantity";
    EXPECT_EQ(cell(*s, goodsCode(1), vPrice), QStringLiteral("3.5"));
    // Adding a goods already on the sheet moves to it and adds nothing.
    addByCode(*s, goodsCode(1));
    EXPECT_EQ(s->MainGrid->Row(), rowOf(*s, goodsCode(1)));
    EXPECT_FALSE(s->IsFilledRow(4));

    // Goods 0 goes from 10 to 7, a loss of 3 worth 3 * 8 = 24. Goods 1 goes from 20 to 23, a gain
    // of 3. Goods 2 is left at its book of 5, so the sheet holds a loss, a gain and a row without
    // difference.
    count(*s, goodsCode(0), QStringLiteral("7"));
    count(*s, goodsCode(1), QStringLiteral("23"));
    EXPECT_EQ(cell(*s, goodsCode(0), vDiff), QStringLiteral("-3"));
    EXPECT_EQ(cell(*s, goodsCode(0), vDiffAmount), QStringLiteral("-24"));
    EXPECT_EQ(cell(*s, goodsCode(1), vDiff), QStringLiteral("3"));
    EXPECT_EQ(cell(*s, goodsCode(2), vDiff), QStringLiteral("0"));

    {
        ScopedMessageAnswers answers;
        s->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(storedRows(), 3);
    EXPECT_DOUBLE_EQ(storedCount(0), 7);
    EXPECT_DOUBLE_EQ(storedCount(1), 23);
    EXPECT_FALSE(s->PendingSave);
    {
        ScopedMessageAnswers answers;
        s->close();
        EXPECT_TRUE(answers.texts().isEmpty()) << "nothing unsaved, no question";
    }

    // Reopened, the sheet shows the stored count; the options keep its check date.
    bool dateFree = true, allFree = true;
    // The controls are read while the options dialog is open, as it is finished once openSheet
    // returns. Both flags start as true, the value rejected below, so a callback that did not run
    // would fail the test.
    s = openSheet(0, 1, [&](TfrmEditCheckOptions& o) {
        dateFree = o.DateEdit->isEnabled();
        allFree = o.cbAll->isEnabled();
    });
    ASSERT_TRUE(s);
    EXPECT_FALSE(dateFree);
    EXPECT_FALSE(allFree);
    EXPECT_EQ(cell(*s, goodsCode(0), vCounted), QStringLiteral("7"));
    EXPECT_EQ(cell(*s, goodsCode(1), vDiff), QStringLiteral("3"));
    EXPECT_TRUE(s->tbNoCheck->isEnabled());

    {
        // The first answer confirms the question and the second closes the report, which is why
        // the report is texts()[1]. Two drafts are expected, one for the loss and one for the
        // gain; goods 2 has no difference and adds none.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        s->tbDraft->trigger();
        ASSERT_EQ(answers.texts().size(), 2);
        EXPECT_EQ(answers.texts()[1], QStringLiteral("当前仓库的盘点数据成功生成草稿！共2张。"));
    }
    // Type 133 carries the losses and 134 the gains. MAX gives the newest draft, and IFNULL turns
    // a missing one into 0, which the assertions below refuse.
    const int loss = one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG WHERE BillType = 133 AND Draft = 1")).toInt();
    const int gain = one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG WHERE BillType = 134 AND Draft = 1")).toInt();
    ASSERT_GT(loss, 0);
    ASSERT_GT(gain, 0);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 10) << "drafts move nothing";

    ASSERT_NO_FATAL_FAILURE(postDraft(133, loss));
    ASSERT_NO_FATAL_FAILURE(postDraft(134, gain));
    // Posting brings the book to the count: 10 - 3 = 7 pieces, worth 7 * 8 = 56, and 20 + 3 = 23.
    // Goods 2 was in neither draft and keeps its 5.
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 7);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).value, 56);
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, 23);
    EXPECT_DOUBLE_EQ(stockOf(2, warehouse).qty, 5);
}

// The whole stock listed: a count typed into the cell's editor and 保存 clicked while the editor is
// still open is saved as typed; a goods nobody counted stays at its book quantity, so the drafts
// make no difference of it and its stock stays as it was.
// The sheet as it opens, with and without reference quantities: the reference columns and the
// position hidden, every other column shown with its own figure under its caption and painted.
TEST_F(StocktakeSheetTest, TheSheetShowsEachColumnWithItsFigureWhateverItHides)
{
    // Option 24 is kept outside the sheet, so its value is remembered here and put back after both
    // rounds. It has to be set before openSheet, because the test looks at the columns as the
    // sheet opens.
    const bool referBefore = SysOption(24);
    for (const bool referOn : {false, true}) {
        SCOPED_TRACE(referOn ? "reference quantities on" : "reference quantities off");
        SetSysOption(24, referOn);
        TfrmQueryStockCheckedBill* s = openSheet();
        ASSERT_TRUE(s);
        addByCode(*s, goodsCode(0));
        addByCode(*s, goodsCode(1));
        count(*s, goodsCode(0), QStringLiteral("7"));
        TStringExGrid* g = s->MainGrid;
        const int row = rowOf(*s, goodsCode(0));
        g->SetRow(rowOf(*s, goodsCode(1))); // the row looked at painted dark on white
        // A column counts as hidden when its caption is not found or when its width is 0.
        // GetColByCaption yields the column's position in the grid, which GetColWidths and Cells
        // expect, whereas the v constants are column indexes and go through GetColByColIndex or
        // GetGridCell.
        const auto shown = [g](const char* caption) {
            const int pos = g->GetColByCaption(QString::fromUtf8(caption));
            return pos >= 0 && g->GetColWidths(pos) > 0;
        };
        // The figures belong to goods 0 counted 7 against a book of 10 at 8: amount 10 * 8 = 80,
        // difference -3, difference amount -24. A null text stands for the goods code, which is
        // fetched at run time.
        const struct {
            const char* caption;
            const char* text;
        } figures[] = {{"商品编码", nullptr},   {"库存信息|库存量", "10"},     {"库存信息|单价", "8"},
                       {"库存信息|金额", "80"}, {"盘点信息|盈亏数量", "-3"}, {"盘点信息|盈亏金额", "-24"}};
        for (const auto& f : figures) {
            SCOPED_TRACE(f.caption);
            ASSERT_TRUE(shown(f.caption));
            const int pos = g->GetColByCaption(QString::fromUtf8(f.caption));
            EXPECT_EQ(g->Cells(pos, row), f.text ? QString::fromUtf8(f.text) : goodsCode(0));
            // The right text in a cell does not prove that it can be seen, so the painted pixels
            // are checked as well.
            EXPECT_GT(gridalltexts::inkPixels(g, pos, row), 0);
        }
        for (const char* c : {"库存信息|参考库存量", "盘点信息|参考盘点数量", "盘点信息|参考盈亏数量"})
            EXPECT_EQ(shown(c), referOn) << c;
        EXPECT_FALSE(g->GetColWidths(g->GetColByColIndex(vPositionName)) > 0) << "no positions kept";
        // The count was typed just for display; with PendingSave cleared, close() does not stop to
        // ask about saving it.
        s->PendingSave = false;
        s->close();
    }
    SetSysOption(24, referBefore);
}

TEST_F(StocktakeSheetTest, ACountStillInItsEditorIsSavedAndAGoodsNobodyCountedKeepsItsStock)
{
    // Ticking cbAll makes the sheet list the whole stock, and filterItem is still 0, so goods at
    // any quantity are let in.
    TfrmQueryStockCheckedBill* s = openSheet(0, 1, [](TfrmEditCheckOptions& o) { o.cbAll->setChecked(true); });
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->WholeStockShown);
    s->show();
    TStringExGrid* g = s->MainGrid;
    const int row = rowOf(*s, goodsCode(0));
    ASSERT_GT(row, 0);
    EXPECT_EQ(cell(*s, goodsCode(1), vCounted), cell(*s, goodsCode(1), vBook)) << "not counted: no count of zero";
    const QRect r = g->CellRect(g->GetColByColIndex(vCounted), row);
    ASSERT_FALSE(r.isEmpty());
    // A real click and key press are used instead of type(), since the test is about text that so
    // far exists in the editor alone. The key replaces the old content: the editor must read 7,
    // not 107.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::keyClick(g, Qt::Key_7);
    TInplaceEdit* editor = g->InplaceEditor();
    ASSERT_TRUE(editor && g->EditorMode());
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    // Looks for the toolbar button that belongs to the action, passing over the sheet itself and
    // any menu. Clicking that button, unlike trigger(), sends mouse events past the open editor,
    // as a user's click does.
    QWidget* save = nullptr;
    for (QObject* o : s->tbSave->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != s && !qobject_cast<QMenu*>(w))
            save = w;
    ASSERT_TRUE(save);
    {
        ScopedMessageAnswers answers;
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_DOUBLE_EQ(storedCount(0), 7);
    // Goods 1 was listed but not touched, so it is stored at its book of 20. Its difference is
    // then 0, and the loss of goods 0 remains the one thing to draft: a single draft, and no bill
    // of type 134.
    EXPECT_DOUBLE_EQ(storedCount(1), 20);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        s->tbDraft->trigger();
        ASSERT_EQ(answers.texts().size(), 2);
        EXPECT_EQ(answers.texts()[1], QStringLiteral("当前仓库的盘点数据成功生成草稿！共1张。"));
    }
    const int loss = one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG WHERE BillType = 133 AND Draft = 1")).toInt();
    ASSERT_GT(loss, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 134")).toInt(), 0);
    ASSERT_NO_FATAL_FAILURE(postDraft(133, loss));
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 7);
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, 20);
    EXPECT_DOUBLE_EQ(stockOf(2, warehouse).qty, 5);
}

TEST_F(StocktakeSheetTest, SavingReplacesTheStoredCountAndAnEmptySheetDiscardsIt)
{
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, goodsCode(0));
    addByCode(*s, goodsCode(1));
    s->tbSave->trigger();
    ASSERT_EQ(storedRows(), 2);

    // A refused row (a count below zero) stores nothing of its save: the stored count stays.
    count(*s, goodsCode(1), QStringLiteral("-4"));
    // SaveCheckSheet is called directly here to see its result. Goods 0 was acceptable in this
    // save and goods 1 was not; two stored rows with goods 1 still at 20 show that nothing was
    // replaced by half.
    EXPECT_FALSE(s->SaveCheckSheet());
    EXPECT_EQ(storedRows(), 2);
    EXPECT_DOUBLE_EQ(storedCount(1), 20);
    // The refused count has to be put right first, or the saves further down would be refused as
    // well.
    count(*s, goodsCode(1), QStringLiteral("20"));

    // A deleted row is gone from the stored count after the next save.
    s->MainGrid->SetRow(rowOf(*s, goodsCode(0)));
    // tbDel works on the current row, hence the SetRow before it. Goods 1 then moves up from row 2
    // and must be numbered 1.
    s->tbDel->trigger();
    EXPECT_EQ(rowOf(*s, goodsCode(0)), 0);
    EXPECT_EQ(s->MainGrid->GetGridCell(vRow, 1), QStringLiteral("1")) << "rows stay numbered without gaps";
    s->tbSave->trigger();
    EXPECT_EQ(storedRows(), 1);
    // -1 means that no row is stored for goods 0, not that its count is 0.
    EXPECT_DOUBLE_EQ(storedCount(0), -1);

    // Clearing the name of a row and leaving the cell deletes the row.
    const int row = rowOf(*s, goodsCode(1));
    type(*s, vName, row, QString());
    s->MainGrid->SetColByColIndex(vRetail);
    EXPECT_FALSE(s->IsFilledRow(1));
    s->tbSave->trigger();
    EXPECT_EQ(storedRows(), 0) << "saving an empty sheet discards the stored rows";
}

TEST_F(StocktakeSheetTest, UncountedGoodsConvertBesideTheStoredCount)
{
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, goodsCode(0));
    count(*s, goodsCode(0), QStringLiteral("9"));
    {
        // Leaving for the uncounted list asks and saves first.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        s->tbNoCheck->trigger();
        ASSERT_EQ(answers.texts().size(), 1);
    }
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("库存商品盘点【未盘点商品】"));
    // The list now holds what the stored count lacks: goods 0 has just been saved and is absent,
    // goods 1 and 2 are present. Adding by hand is off in this list and converting is on.
    EXPECT_EQ(rowOf(*s, goodsCode(0)), 0);
    EXPECT_GT(rowOf(*s, goodsCode(1)), 0);
    EXPECT_GT(rowOf(*s, goodsCode(2)), 0);
    EXPECT_FALSE(s->tbAdd->isEnabled());
    EXPECT_TRUE(s->tbConversion->isEnabled());
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        s->tbConversion->trigger();
    }
    // One row stored by hand and two converted make three. Goods 0 keeps its 9, which shows that
    // the conversion adds to the stored count and does not replace it.
    EXPECT_EQ(storedRows(), 3);
    EXPECT_DOUBLE_EQ(storedCount(0), 9) << "the stored count remains";
    EXPECT_DOUBLE_EQ(storedCount(1), 20) << "converted at its book quantity";
    EXPECT_DOUBLE_EQ(storedCount(2), 5);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("库存商品盘点【已盘点商品】"));
    EXPECT_TRUE(s->tbAdd->isEnabled());
    // Nothing left uncounted.
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        s->tbNoCheck->trigger();
        EXPECT_TRUE(answers.texts().contains(QStringLiteral("无未盘点商品")));
    }
}

TEST_F(StocktakeSheetTest, TheWholeStockListFiltersByQuantityAndCarriesStoredCounts)
{
    // Goods 2 sold out: a line at zero.
    TfrmBillSellBuy* out = open(115);
    ASSERT_TRUE(out);
    header(*out, QStringLiteral("C01"));
    // Selling the whole 5 pieces leaves goods 2 with a stock line at zero, the case that separates
    // the three filters.
    goodsRow(*out, 1, goodsCode(2), QStringLiteral("5"), QStringLiteral("20"));
    {
        ScopedMessageAnswers answers;
        out->tbSave->trigger();
    }
    ASSERT_DOUBLE_EQ(stockOf(2, warehouse).qty, 0);

    struct Case {
        int filter;
        QStringList codes;
    };
    // Filter 0 shows the three goods, filter 1 drops goods 2 with its zero stock, and filter 2
    // shows goods 2 alone. The codes are sorted before comparing, so the order of the list is not
    // tested.
    for (const Case& k : QList<Case>{{0, {goodsCode(0), goodsCode(1), goodsCode(2)}}, {1, {goodsCode(0), goodsCode(1)}}, {2, {goodsCode(2)}}}) {
        filterItem = k.filter;
        ScopedMessageAnswers answers;
        TfrmQueryStockCheckedBill* s = openSheet(0, 1, [](TfrmEditCheckOptions& o) { o.cbAll->setChecked(true); });
        ASSERT_TRUE(s) << k.filter;
        EXPECT_TRUE(s->WholeStockShown);
        QStringList shown;
        for (int r = 1; s->IsFilledRow(r); ++r)
            shown << s->MainGrid->GetGridCell(vCode, r);
        shown.sort();
        EXPECT_EQ(shown, k.codes) << k.filter;
        s->PendingSave = false;
        s->close();
    }
}

TEST_F(StocktakeSheetTest, OptionsNeedAWarehouseAndDiscardStoredCounts)
{
    {
        // No warehouse: the message, and the dialog stays open until cancelled.
        QStringList seen;
        // openSheet would pick a warehouse, so this case brings its own hook that leaves it empty.
        // Cancelling at the end is necessary: the refused 确定 keeps the dialog open, and
        // ShowStockCheckSheet would not return.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* o = qobject_cast<TfrmEditCheckOptions*>(&d)) {
                ScopedMessageAnswers answers;
                o->bbYes->click();
                seen = answers.texts();
                EXPECT_TRUE(o->isVisible());
                o->CancelBtn->click();
            }
        });
        EXPECT_EQ(ShowStockCheckSheet(424, 0, QString()), nullptr);
        EXPECT_EQ(seen, QStringList{QStringLiteral("必需输入仓库名称！")});
    }
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, goodsCode(0));
    s->tbSave->trigger();
    ASSERT_EQ(storedRows(), 1);
    s->close();

    bool freeAfter = false;
    QString dateBefore;
    // N1 discards the stored count from within the options dialog. It is triggered twice, first
    // answered with no and then with yes, and the state is read before openSheet presses 确定.
    s = openSheet(0, 1, [&](TfrmEditCheckOptions& o) {
        dateBefore = o.DateEdit->text();
        ScopedMessageAnswers no({QStringLiteral("mycancel")});
        o.N1->trigger();
        EXPECT_EQ(storedRows(), 1) << "answered no: nothing discarded";
        // The earlier `no` is still in scope here, so the test relies on the newest
        // ScopedMessageAnswers being the one that replies.
        ScopedMessageAnswers yes({QStringLiteral("myok")});
        o.N1->trigger();
        // With nothing stored any more, the date field is empty and both it and the whole-stock
        // box can be used again. The sheet that opens afterwards has no filled row.
        freeAfter = o.DateEdit->isEnabled() && o.cbAll->isEnabled() && o.DateEdit->text().isEmpty();
    });
    EXPECT_EQ(dateBefore, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(freeAfter);
    EXPECT_EQ(storedRows(), 0);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->IsFilledRow(1));
}

// Drafts hold at most the row limit less one rows: the limit is BillRowCount, at least 6, 50
// when it is no number.
TEST_F(StocktakeSheetTest, DraftsSplitAtTheRowLimit)
{
    QStringList codes;
    // These goods exist in the master data but have no stock, so a count of 1 gives each a gain of
    // 1 and the seven rows belong in drafts of type 134.
    for (int i = 1; i <= 7; ++i) {
        codes << QStringLiteral("G0%1").arg(i);
        insert(QStringLiteral("AAAAAFT"), {{"CodeName", codes.last()}, {"LongName", QStringLiteral("找到的配件%1").arg(i)}});
    }
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    for (const QString& c : codes) {
        addByCode(*s, c);
        ASSERT_EQ(cell(*s, c, vBook), QStringLiteral("0")) << "a goods the warehouse does not hold comes at zero";
        count(*s, c, QStringLiteral("1"));
    }
    struct Case {
        const char* rowCount;
        QList<int> rowsPerDraft;
    };
    // The parameter is placed in the last slot of the cache and blanked after the loop, so that
    // the limit does not carry over into other tests.
    const int slot = kSysParamCacheSize - 1;
    // "3" is raised to 6, which leaves 5 rows per draft, so 7 rows split into 5 and 2. "x" is no
    // number and becomes 50, so one draft holds them. "8" leaves exactly 7, the edge where a
    // second draft is not yet needed.
    for (const Case& k : QList<Case>{{"3", {5, 2}}, {"x", {7}}, {"8", {7}}}) {
        SetSysParamEntry(slot, QStringLiteral("BillRowCount"), QLatin1String(k.rowCount));
        // Drafts of earlier rounds stay in the table. Taking the highest id beforehand lets the
        // query below count just the drafts made in this round, in the order of their ids.
        const int before = one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG")).toInt();
        {
            ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
            s->tbDraft->trigger();
            EXPECT_EQ(answers.texts().value(1), QStringLiteral("当前仓库的盘点数据成功生成草稿！共%1张。").arg(k.rowsPerDraft.size())) << k.rowCount;
        }
        QList<int> rows;
        store::Stmt q(db->handle(), QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAAAR l WHERE l.BillID = m.BillID) FROM AAAAABG m "
                                                   "WHERE m.BillID > ? AND m.BillType = 134 AND m.Draft = 1 ORDER BY m.BillID"));
        q.bind(1, before);
        while (q.step())
            rows << int(q.integer(0));
        EXPECT_EQ(rows, k.rowsPerDraft) << k.rowCount;
    }
    SetSysParamEntry(slot, QString(), QString());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 133")).toInt(), 0) << "nothing was short";
}

TEST_F(StocktakeSheetTest, TheProfitAndLossViewFiltersByTheDifference)
{
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, goodsCode(0));
    addByCode(*s, goodsCode(1));
    count(*s, goodsCode(0), QStringLiteral("7"));
    s->tbSave->trigger();
    s->close();

    // Mode 1 opens the stored count as a view: saving and adding are hidden, while drafting is
    // still offered.
    TfrmQueryStockCheckedBill* view = openSheet(1);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->tbSave->isVisible());
    EXPECT_FALSE(view->tbAdd->isVisible());
    EXPECT_TRUE(view->tbDraft->isVisible());
    EXPECT_EQ(view->cbxStockNumber->itemText(1), QStringLiteral("不显示盈亏为零"));
    struct Case {
        int filter;
        QStringList codes;
    };
    // Goods 0 differs by -3 and goods 1 by 0. Filter 1 hides the rows without a difference and
    // leaves goods 0; filter 2 is the reverse and leaves goods 1.
    for (const Case& k : QList<Case>{{0, {goodsCode(0), goodsCode(1)}}, {1, {goodsCode(0)}}, {2, {goodsCode(1)}}}) {
        view->cbxStockNumber->setCurrentIndex(k.filter);
        view->cbxStockNumberChange();
        QStringList shown;
        for (int r = 1; !view->MainGrid->GetGridCell(vRow, r).isEmpty(); ++r) {
            EXPECT_EQ(view->MainGrid->GetGridCell(vRow, r), QString::number(r)) << "numbered without gaps";
            // Shown and backing rows must stay in step under a filter, otherwise an action on row
            // k would work with the figures of another goods.
            EXPECT_EQ(view->MainGrid->GetGridCell(vCode, r), view->GridTemp->Cells(bCode, r)) << "row k shows backing row k";
            shown << view->MainGrid->GetGridCell(vCode, r);
        }
        EXPECT_EQ(shown, k.codes) << k.filter;
    }
    // Only rows without a difference are shown: there is nothing to draft.
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    // The loop ended on filter 2, so goods 1 with its difference of 0 is what the view shows. The
    // loss of goods 0 is hidden and must not be drafted; the refusal is the second text, after the
    // confirmed question.
    view->tbDraft->trigger();
    EXPECT_EQ(answers.texts().value(1), QStringLiteral("盈亏数量为0，不能生成草稿"));
}

TEST_F(StocktakeSheetTest, ClosingWithUnsavedCountsAsks)
{
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, goodsCode(0));
    {
        // The three answers to the closing question are myignore to stay, mycancel to close
        // without saving and myok to save and close. Adding a goods is enough to raise the
        // question, even with its count left at the book quantity.
        ScopedMessageAnswers answers({QStringLiteral("myignore")});
        s->close();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("是否保存当前仓库的盘点数据？")});
    }
    ASSERT_TRUE(sheets.last()) << "cancel keeps the window";
    EXPECT_TRUE(s->isVisible());
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        s->close();
    }
    EXPECT_EQ(storedRows(), 0) << "no: closed without saving";
    s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, goodsCode(1));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        s->close();
    }
    EXPECT_DOUBLE_EQ(storedCount(1), 20) << "yes: saved, then closed";
}

// A serial-managed goods is counted by its serials: typing a count is refused, the serial
// entry gives the count, the serials are stored with the row and the found ones become a gain.
TEST_F(StocktakeSheetTest, SerialGoodsAreCountedSerialBySerial)
{
    insert(QStringLiteral("AAAAAFT"), {{"CodeName", "S01"}, {"LongName", "轮胎"}, {"StrictSerial", 1}});
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, QStringLiteral("S01"));
    const int row = rowOf(*s, QStringLiteral("S01"));
    ASSERT_GT(row, 0);
    s->MainGrid->SetRow(row);
    // The serial button is checked with the count cell of the serial goods selected, so row and
    // column are set first.
    s->MainGrid->SetColByColIndex(vCounted);
    EXPECT_TRUE(s->tbSerialNo->isEnabled());
    EXPECT_TRUE(s->MainGrid->GridCol(s->MainGrid->GetColByColIndex(vCounted))->ReadOnly()) << "no typed count";
    {
        ScopedModalHook hook([](QDialog& d) {
            if (auto* in = qobject_cast<TfrmQuerySerialNoInput*>(&d)) {
                // Enters two serials one after the other, as if Enter followed each, then accepts
                // the entry. The count cell receives the number of serials, 2, and against a book
                // of 0 the difference is 2 as well.
                for (const char* sn : {"SN1", "SN2"}) {
                    in->edtFrom->setText(QLatin1String(sn));
                    in->edtFromEnter();
                }
                in->tbSelect->trigger();
            }
        });
        s->tbSerialNo->trigger();
    }
    EXPECT_EQ(cell(*s, QStringLiteral("S01"), vCounted), QStringLiteral("2"));
    EXPECT_EQ(cell(*s, QStringLiteral("S01"), vDiff), QStringLiteral("2"));
    s->tbSave->trigger();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAEJ WHERE Status = '2'")).toInt(), 2) << "both found";
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        s->tbDraft->trigger();
        EXPECT_EQ(answers.texts().value(1), QStringLiteral("当前仓库的盘点数据成功生成草稿！共1张。"));
    }
    // The draft is checked by its quantity: both serials together make 2 pieces, summed over the
    // lines of the gain draft.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(l.Quantity) FROM AAAAAAR l JOIN AAAAABG m ON m.BillID = l.BillID "
                                        "WHERE m.BillType = 134 AND m.Draft = 1")).toDouble(),
                     2);
    // Reopened, the row brings its stored serials back.
    s->close();
    s = openSheet();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->GridTemp->Cells(bSerialText, 1).contains(QStringLiteral("SN2")));
}

// An end date takes the book figures back to it: what was booked after the date is taken off.
TEST_F(StocktakeSheetTest, AnEndDateTakesTheBookBackAndClearingFreesTheDate)
{
    TfrmBillSellBuy* out = open(115);
    ASSERT_TRUE(out);
    header(*out, QStringLiteral("C01"));
    goodsRow(*out, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("20"));
    {
        ScopedMessageAnswers answers;
        out->tbSave->trigger();
    }
    ASSERT_DOUBLE_EQ(stockOf(0, warehouse).qty, 7);

    struct Case {
        QDate end;
        QString book;
    };
    // Everything came in and went out today: counted as of yesterday there was nothing yet.
    for (const Case& k : QList<Case>{{QDate::currentDate(), QStringLiteral("7")}, {QDate::currentDate().addDays(-1), QStringLiteral("0")}}) {
        TfrmQueryStockCheckedBill* s = openSheet(0, 1, [&](TfrmEditCheckOptions& o) {
            // The date is typed with slashes and without leading zeros, and CheckDate must still
            // come out as yyyy-MM-dd. DateEditExit is called by hand because setting the text does
            // not leave the field.
            o.DateEdit->setText(k.end.toString(QStringLiteral("yyyy/M/d")));
            o.DateEditExit();
        });
        ASSERT_TRUE(s);
        EXPECT_EQ(s->CheckDate, k.end.toString(QStringLiteral("yyyy-MM-dd")));
        addByCode(*s, goodsCode(0));
        EXPECT_EQ(cell(*s, goodsCode(0), vBook), k.book) << k.end.toString().toStdString();
        EXPECT_EQ(cell(*s, goodsCode(0), vCounted), k.book) << "counted at the book of the date";
        // Nothing may be stored in this round: a stored count would fix the date, and the next
        // round could not set its own.
        s->PendingSave = false;
        s->close();
    }

    // A stored count fixes the date until 清空 discards it; 日期 then sets another.
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, goodsCode(1));
    s->tbSave->trigger();
    EXPECT_FALSE(s->tbDate->isEnabled());
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        s->tbClear->trigger();
    }
    EXPECT_EQ(storedRows(), 0);
    EXPECT_FALSE(s->IsFilledRow(1));
    EXPECT_TRUE(s->tbDate->isEnabled());
    EXPECT_TRUE(s->tbAll->isEnabled());
    const QDate picked = QDate::currentDate().addDays(-3);
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* one = qobject_cast<TfrmSelectOneDate*>(&d)) {
                one->dtpDate->setDate(picked);
                one->btnOK->click();
            }
        });
        s->tbDate->trigger();
    }
    EXPECT_EQ(s->lblCheckDate->text(), picked.toString(QStringLiteral("yyyy-MM-dd")));
    // Choosing a check date locks the whole-stock list again, which clearing had just made
    // available.
    EXPECT_FALSE(s->tbAll->isEnabled());
}

// A goods code typed over a numbered row changes its goods.
TEST_F(StocktakeSheetTest, TypingAnotherCodeOverARowChangesItsGoods)
{
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    addByCode(*s, goodsCode(0));
    addByCode(*s, goodsCode(2));
    // addByCode goes to the first empty row, so the code is typed over row 1 directly. Row 1 must
    // take the new goods with its own book of 20, and row 2 must not move.
    type(*s, vCode, 1, goodsCode(1));
    int key = Qt::Key_Return;
    s->MainGrid->KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(rowOf(*s, goodsCode(0)), 0);
    EXPECT_EQ(rowOf(*s, goodsCode(1)), 1);
    EXPECT_EQ(cell(*s, goodsCode(1), vBook), QStringLiteral("20"));
    EXPECT_EQ(rowOf(*s, goodsCode(2)), 2) << "the next row stays where it was";
    // Changing to a goods already on the sheet moves there.
    type(*s, vCode, 1, goodsCode(2));
    // The key is assigned again so that this call does not depend on what the previous KeyDown
    // left in the variable.
    s->MainGrid->KeyDown(key = Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(s->MainGrid->Row(), 2);
}

// Without right 529 the sheet shows "..." for the unit price, book amount and difference amount.
TEST_F(StocktakeSheetTest, WithoutTheCostRightPricesAndAmountsAreMasked)
{
    // The login context is shared state, so a copy is taken here and written back once the sheet
    // is closed.
    const TLoginContext saved = LoginContext();
    QString rights(8000, QLatin1Char('0'));
    // The index is 424 * 7 + 1 - 1 = 2968, the single '1' in a string of zeros. 424 is also the
    // number openSheet passes to ShowStockCheckSheet, so the sheet opens while the right to see
    // costs stays off.
    rights[424 * 7 + 1 - 1] = QLatin1Char('1');
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = rights;
    TfrmQueryStockCheckedBill* s = openSheet();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->PersonID, QStringLiteral("00001")) << "the operator counts";
    addByCode(*s, goodsCode(0));
    count(*s, goodsCode(0), QStringLiteral("9"));
    for (int col : {vPrice, vAmount, vDiffAmount})
        EXPECT_EQ(cell(*s, goodsCode(0), col), QStringLiteral("...")) << col;
    // The quantity difference, 9 - 10 = -1, is not masked. Masking concerns the display: GridTemp
    // still holds the price of 8 for the calculations.
    EXPECT_EQ(cell(*s, goodsCode(0), vDiff), QStringLiteral("-1"));
    EXPECT_EQ(s->GridTemp->Cells(bPrice, 1), QStringLiteral("8")) << "the figures stay behind the mask";
    s->PendingSave = false;
    s->close();
    LoginContext() = saved;
}

// The serials of a row go to the draft kind their status asks for.
TEST(StocktakeSerials, PickedByStatus)
{
    // The text is made of groups of three fields, each closed by a carriage return, with the
    // status in third place. Status 1 goes to type 133 (A1 and A3), status 2 to type 134 (A2), and
    // status 0 to neither. The result keeps the first two fields, so the empty one of A2 remains
    // as a bare carriage return.
    const QString text = QStringLiteral("A1\r甲\r1\rA2\r\r2\rA3\r丙\r1\rA4\r丁\r0\r");
    struct Case {
        int billType;
        int count;
        QString pairs;
    };
    for (const Case& k : QList<Case>{{133, 2, QStringLiteral("A1\r甲\rA3\r丙\r")}, {134, 1, QStringLiteral("A2\r\r")}, {135, 0, QString()}}) {
        const auto [n, pairs] = TfrmQueryStockCheckedBill::PickSerialsByStatus(text, k.billType);
        EXPECT_EQ(n, k.count) << k.billType;
        EXPECT_EQ(pairs, k.pairs) << k.billType;
    }
    // This group ends before its status field, so it cannot be assigned to a draft and the count
    // stays 0.
    EXPECT_EQ(TfrmQueryStockCheckedBill::PickSerialsByStatus(QStringLiteral("A1\r甲\r"), 133).first, 0) << "an unfinished group counts not";
}

} // namespace
