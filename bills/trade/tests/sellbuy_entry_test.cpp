// The line-entry dialogs as the trading bill window opens them: the batch list on a sale of a
// batch-costed ware (the chosen lot's cost is taken and that lot's stock falls when posted),
// the unit picker on 单位, the preset price on 单价, the serial dialog of a serial ware, the
// list of the drafts the window saved, the goods picture of a line (Ctrl+Q), and the memo book's
// picker on 备忘.
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/framework/BillWareLookup.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"
#include "core/lookup/BaseRecord.h"
#include "bills/trade/tests/MemoPick.h"
#include "bills/trade/tests/TradeFixture.h"

#include <QAction>
#include <QMessageBox>
#include <QBuffer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <tuple>

using namespace tradetest;

namespace {

// Drives TfrmBillSellBuy windows with the fixture's open, header, goodsRow and type helpers and
// checks the outcome in BillRows, in the grid cells and in the tables behind db. A modal dialog
// blocks the call that opens it, so a test installs its ScopedModalHook or ScopedMessageAnswers
// first, and the dialog is filled and closed while the triggering action is still running. Stock a
// sale needs is brought in by posting receipts earlier in the same test, unless the test writes it
// by SQL. The login context and OpenBillProc are shared beyond one window, so the tests that
// replace them put the former value back.
class SellBuyEntryTest : public TradeFixture {
protected:
    // A fatal failure inside startTrade only returns from startTrade. The wrapper passes it on,
    // and a fatal failure in SetUp makes googletest skip the test body.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0051"))); }

    // The ASSERT leaves only this helper when the SQL fails; the test itself goes on with the
    // failure recorded. The statement text is printed because the values are already spliced into
    // it.
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }

    // Posts through the toolbar action and treats each message as a failure, so a bill expected to
    // ask or refuse something has to trigger tbSave itself. It returns void because ASSERT needs
    // that, and callers wrap it in ASSERT_NO_FATAL_FAILURE to stop on a failed post.
    void post(TfrmBillSellBuy& f)
    {
        // Must exist before the trigger: messages raised during the save are collected here, and
        // the texts are read while the object is still alive.
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }

    // Two receipts bring in two lots of the batch-costed first ware: B-10 at 10 and B-20 at 20,
    // five of each.
    void receiveTwoLots()
    {
        // Set before the first receipt, so that both receipts are posted with the ware already
        // costed by batch.
        exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 3 WHERE SelfID = '%1'").arg(goods[0]));
        const struct {
            const char *block, *price;
        } receipts[] = {{"B-10", "10"}, {"B-20", "20"}};
        // One bill for each lot. The quantities are equal and only the prices differ, so a cost of
        // 20 found later can come from B-20 alone.
        for (const auto& rc : receipts) {
            TfrmBillSellBuy* in = open(112);
            header(*in, QStringLiteral("S01"));
            goodsRow(*in, 1, goodsCode(0), QStringLiteral("5"), QString::fromUtf8(rc.price));
            // Typed after goodsRow, because the batch number belongs to the ware that goodsRow has
            // just put into row 1.
            type(*in, 1, sbcol::Block, QString::fromUtf8(rc.block));
            ASSERT_NO_FATAL_FAILURE(post(*in));
        }
        // Two rows prove that the receipts were not merged into one lot. With a single row there
        // would be nothing to choose from in the batch list.
        ASSERT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toInt(), 2);
    }

    // Answers the batch list with the lot B-20; `listed` gets the batch numbers it offered.
    static void chooseLotB20(QDialog& d, QStringList& listed)
    {
        // The cast gives null for any other kind of dialog, and the assertion then prints the
        // class of the one that did open.
        auto* list = qobject_cast<TfrmQueryWareStockBlock*>(&d);
        ASSERT_TRUE(list) << d.metaObject()->className();
        // Row 0 is the heading, so the walk starts at 1, and blank cells are passed over. The
        // numbers are appended to what listed already holds, so a list that opened twice would
        // leave four entries and fail the callers' comparison with two.
        for (int r = 1; r < list->MainGrid->RowCount(); ++r)
            if (!list->MainGrid->GetGridCell(7, r).isEmpty())
                listed << list->MainGrid->GetGridCell(7, r);
        // GetGridCell takes the column index 7 itself, while FindRowByText is given the result of
        // GetColByColIndex, which turns that index into the grid's own column.
        const int row = list->MainGrid->FindRowByText(list->MainGrid->GetColByColIndex(7), QStringLiteral("B-20"));
        // A row of 0 would be the heading and not a lot, so the row found has to be above it.
        ASSERT_GT(row, 0);
        // The select action works on the current row, so the row is set before the trigger.
        list->MainGrid->SetRow(row);
        list->tbSelect->trigger();
    }

    double lotQty(const char* block)
    {
        // Neither sums nor filters by warehouse, so it relies on each lot having a single AAAAAEY
        // row. receiveTwoLots has checked that by counting two rows for two lots.
        return one(QStringLiteral("SELECT Quantity FROM AAAAAEY WHERE WareID = '%1' AND BlockNumber = '%2'")
                       .arg(goods[0], QString::fromUtf8(block)))
            .toDouble();
    }

    // Double-clicks a cell of the grid.
    static void dblClick(TfrmBillSellBuy& f, int row, int col)
    {
        // The handler is called directly, without a mouse event, and takes its target from the
        // grid's current cell. Row and column must therefore be set first, the column by its sbcol
        // index and not by its place on screen.
        f.MainGrid->SetRow(row);
        f.MainGrid->SetColByColIndex(col);
        f.MainGridDblClick();
    }
};

// Sells 2 of B-20 at 30. The cost follows the lot and not the selling price: 2 × 20 = 40. B-20
// goes from 5 to 3 and B-10 stays at 5.
TEST_F(SellBuyEntryTest, SaleOfABatchCostedWareTakesTheChosenLotAndItsStockFalls)
{
    ASSERT_NO_FATAL_FAILURE(receiveTwoLots());

    QStringList listed;
    // Installed before goodsRow, since entering the ware code is what opens the batch list. listed
    // is declared earlier because the lambda keeps a reference to it.
    ScopedModalHook hook([&](QDialog& d) { chooseLotB20(d, listed); });
    TfrmBillSellBuy* out = open(115);
    header(*out, QStringLiteral("C01"));
    goodsRow(*out, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("30"));
    // Filled while goodsRow was running. The comparison shows that both lots were offered, in this
    // order, and that the list opened once.
    EXPECT_EQ(listed, (QStringList{"B-10", "B-20"}));
    const auto& row = out->BillRows[1];
    EXPECT_GT(row.WareNumber, 0);
    EXPECT_EQ(row.BlockNumber, QStringLiteral("B-20"));
    // The cost of the chosen lot, 20. The row's price is 30 and the other lot costs 10, so neither
    // can be mistaken for it.
    EXPECT_DOUBLE_EQ(row.CostPrice, 20);
    EXPECT_EQ(out->Cell(sbcol::Block, 1), QStringLiteral("B-20"));
    // Cells hold text, so the number is parsed before comparing. This checks that the grid shows
    // the same cost as the row record behind it.
    EXPECT_DOUBLE_EQ(ParseFloat(out->Cell(sbcol::CostPrice, 1)), 20);
    ASSERT_NO_FATAL_FAILURE(post(*out));

    EXPECT_DOUBLE_EQ(lotQty("B-10"), 5);
    EXPECT_DOUBLE_EQ(lotQty("B-20"), 3);
    // ABS makes the sum independent of the sign the entries carry. The receipts were worth 5 × 10
    // + 5 × 20 = 150, so a total of 40 also shows that no receipt cost is counted here.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(ABS(CostSumTo)) FROM AAAAABB WHERE WareID = '%1'").arg(goods[0])).toDouble(),
                     40);
}

// A scanned code adds the line through the base form, which hands a line
// without a batch of its own to the window's batch choice: the batch list opens once and the
// sale leaves from the chosen lot.
TEST_F(SellBuyEntryTest, ScannedBatchCostedWareOnASaleTakesItsLotFromTheBatchList)
{
    ASSERT_NO_FATAL_FAILURE(receiveTwoLots());
    QStringList listed;
    // The same answer as in the typed sale, so the two ways of entering a line can be compared by
    // their results.
    ScopedModalHook hook([&](QDialog& d) { chooseLotB20(d, listed); });
    TfrmBillSellBuy* out = open(115);
    header(*out, QStringLiteral("C01"));
    ASSERT_TRUE(out->AddWareByCode(goodsCode(0), 2)); // what the barcode window does with each code
    // A second opening would have appended B-10 and B-20 again, giving four entries.
    EXPECT_EQ(listed, (QStringList{"B-10", "B-20"})) << "the batch list opened once";
    const auto& row = out->BillRows[1];
    EXPECT_EQ(row.BlockNumber, QStringLiteral("B-20"));
    EXPECT_DOUBLE_EQ(row.CostPrice, 20);
    EXPECT_EQ(out->Cell(sbcol::Block, 1), QStringLiteral("B-20"));
    // The price is typed by hand after the scan. The lot chosen before has to survive this edit,
    // which the stock check after the post confirms.
    type(*out, 1, sbcol::Price, QStringLiteral("30"));
    ASSERT_NO_FATAL_FAILURE(post(*out));
    EXPECT_DOUBLE_EQ(lotQty("B-10"), 5);
    // The 2 passed to AddWareByCode is the quantity: 5 - 2 = 3.
    EXPECT_DOUBLE_EQ(lotQty("B-20"), 3);
}

// With shelf positions in use a purchase names the goods that sit elsewhere than the supplier's
// position before it is saved; Yes writes the supplier into them once the bill is posted, No
// posts and leaves them, Cancel keeps the bill open unposted. A sale asks nothing.
TEST_F(SellBuyEntryTest, PurchaseOffersTheSupplierToGoodsOffItsPositionAndWritesItBackAfterThePost)
{
    const QString shelf = insert(QStringLiteral("AAAAADI"), {{"CodeName", "H01"}, {"LongName", "一号货架"}});
    const QString other = insert(QStringLiteral("AAAAADI"), {{"CodeName", "H02"}, {"LongName", "二号货架"}});
    // The supplier sits on H01. The first ware goes to H02 and the second to H01, so just one of
    // the two goods on the bill is off the supplier's position.
    exec(QStringLiteral("UPDATE AAAAABY SET PositionID = '%1' WHERE SelfID = '%2'").arg(shelf, supplier));
    exec(QStringLiteral("UPDATE AAAAAFT SET PositionID = '%1' WHERE SelfID = '%2'").arg(other, goods[0]));
    exec(QStringLiteral("UPDATE AAAAAFT SET PositionID = '%1' WHERE SelfID = '%2'").arg(shelf, goods[1]));
    // The upsert works whether or not the setting already has a row, so the test doesn't depend on
    // what the new database contains.
    for (const char* sql : {"INSERT INTO AAAAAFH(SubName, SubValue) VALUES('UsePos', 'True') "
                            "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue",
                            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('PosMode', '1') "
                            "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue"})
        exec(QString::fromUtf8(sql));
    // The settings were written by SQL behind the program's back. They have to be loaded again
    // before a window is opened that is to follow them.
    ASSERT_TRUE(LoadSysParams());
    // Joins supplier and position into one text, so a single comparison covers both. IFNULL is
    // needed because in SQL a NULL joined with || makes the whole result NULL.
    auto goodsSupplier = [&] {
        return one(QStringLiteral("SELECT IFNULL(ClientID, '') || '/' || IFNULL(PositionID, '') FROM AAAAAFT WHERE SelfID = '%1'")
                       .arg(goods[0]))
            .toString();
    };
    const QString before = goodsSupplier();
    // The starting count of posted lines. Each bill below has two, so the expected totals are
    // lines + 0 after cancel, lines + 2 after no and lines + 4 after yes.
    const int lines = count(QStringLiteral("AAAAAAP"));

    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        bool posted, written;
    };
    // The order matters: yes comes last because it changes the goods record. After cancel and no
    // the goods must still read as before, so the same question comes up again in the next case.
    const Case cases[] = {{"cancel", QMessageBox::Cancel, false, false},
                          {"no", QMessageBox::No, true, false},
                          {"yes", QMessageBox::Yes, true, true}};
    int posted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        // The question is a real QMessageBox with three buttons, so it is answered by clicking the
        // button of the case. The texts are collected to check that it was asked once.
        ScopedModalHook hook([&](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            ASSERT_TRUE(box) << d.metaObject()->className();
            asked << box->text();
            box->button(c.answer)->click();
        });
        TfrmBillSellBuy* f = open(112);
        header(*f, QStringLiteral("S01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("10"));
        goodsRow(*f, 2, goodsCode(1), QStringLiteral("1"), QStringLiteral("10"));
        ScopedMessageAnswers answers;
        // Triggered directly and not through post, because in the cancel case the bill is meant to
        // stay unposted.
        f->tbSave->trigger();
        // Only the first ware is named. The second is on the bill too, but it already sits on the
        // supplier's position.
        EXPECT_EQ(asked, QStringList{QStringLiteral("以下商品的货位和当前供应商不同，\r\n是否将当前供应商反写到商品资料库中？\r\n\r\n机油滤清器")});
        posted += c.posted ? 1 : 0;
        EXPECT_EQ(count(QStringLiteral("AAAAAAP")), lines + 2 * posted);
        // After yes the record holds the supplier and also the supplier's position H01 in place of
        // H02. In the other cases both parts must be untouched.
        EXPECT_EQ(goodsSupplier(), c.written ? supplier + QLatin1Char('/') + shelf : before);
    }
    EXPECT_EQ(one(QStringLiteral("SELECT IFNULL(ClientID, '') FROM AAAAAFT WHERE SelfID = '%1'").arg(goods[1])).toString(),
              QString())
        << "goods on the supplier's position are left alone";

    // A sale of goods off the customer's position asks nothing (the fixture refuses any dialog).
    exec(QStringLiteral("UPDATE AAAAAFT SET PositionID = '%1' WHERE SelfID = '%2'").arg(other, goods[0]));
    // Only the position was moved back to H02; the supplier written by the yes case is still
    // there. The final check therefore expects the supplier together with H02.
    TfrmBillSellBuy* sale = open(115);
    header(*sale, QStringLiteral("C01"));
    goodsRow(*sale, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("30"));
    ASSERT_NO_FATAL_FAILURE(post(*sale));
    EXPECT_EQ(goodsSupplier(), supplier + QLatin1Char('/') + other);
}

// The price comes from the second unit's own row: 100 and not its retail price 130, nor 9 × 12 =
// 108 worked out from the first unit.
TEST_F(SellBuyEntryTest, UnitPickerWritesTheUnitItsRateAndItsPriceIntoTheRow)
{
    // The ware's own unit and price. The second unit is stored separately in AAAAADK with its rate
    // of 12, and the figures differ so that the source of each result can be told.
    exec(QStringLiteral("UPDATE AAAAAFT SET UnitID = 'U1', UnitName = '个', prepPrice1 = 9 WHERE SelfID = '%1'").arg(goods[1]));
    exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, PriceRetail, PrepPrice1, "
                        "BarCode) VALUES ('%1', 'U2', '盒', 1, 12, 130, 100, '6901')")
             .arg(goods[1]));
    // Switched on before the window opens, so that the window is built with the column.
    option(29); // double units: the 单位 column is shown
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    // No price is given here, so the price found at the end is the one the picker wrote.
    goodsRow(*f, 1, goodsCode(1), QStringLiteral("2"), QString());
    // With double units switched off the picker is not offered.
    SetSysOption(29, false);
    {
        // No picker hook is installed yet, so a picker opening in this block would not be
        // answered. The block also ends the message capture before the picker is tried.
        ScopedMessageAnswers answers;
        dblClick(*f, 1, sbcol::Unit);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("系统配置中没有启动双单位功能！")});
    }
    // Back on before the second double-click, which now has to reach the picker.
    SetSysOption(29, true);
    ScopedModalHook hook([&](QDialog& d) {
        auto* picker = qobject_cast<TfrmSelectPrePrice*>(&d);
        ASSERT_TRUE(picker) << d.metaObject()->className();
        // Row 2 is the line of U2, as the unit, rate and price checked below confirm.
        picker->MainGrid->SetRow(2);
        picker->Btn_OK->click();
    });
    dblClick(*f, 1, sbcol::Unit);
    const auto& row = f->BillRows[1];
    EXPECT_EQ(row.UnitNo, 1);
    EXPECT_DOUBLE_EQ(row.UnitRate, 12);
    EXPECT_EQ(row.UnitID, QStringLiteral("U2"));
    EXPECT_EQ(f->Cell(sbcol::Unit, 1), QStringLiteral("盒"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Price, 1)), 100);
    // 2 × 100: choosing a unit recalculates the amount without the quantity being typed again.
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), 200);
    // The quantity in the ware's own unit: 2 × 12 = 24. The quantity cell itself goes on counting
    // in the chosen unit.
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(57, 1)), 24);
}

// The line starts at 4 × 9 = 36. Taking the second preset price must change both the price cell
// and the amount, to 4 × 8.5 = 34.
TEST_F(SellBuyEntryTest, PresetPriceOnThePriceCellReplacesThePrice)
{
    // The two preset prices differ, and the typed price equals the first one. Only the second,
    // 8.5, can therefore prove that the picker's choice reached the cell.
    exec(QStringLiteral("UPDATE AAAAAFT SET prepPrice1 = 9, prepPrice2 = 8.5 WHERE SelfID = '%1'").arg(goods[1]));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(1), QStringLiteral("4"), QStringLiteral("9"));
    int shown = 0;
    ScopedModalHook hook([&](QDialog& d) {
        auto* picker = qobject_cast<TfrmSelectPrePrice*>(&d);
        ASSERT_TRUE(picker) << d.metaObject()->className();
        ++shown;
        picker->MainGrid->SetRow(3); // 预设售价2
        picker->Btn_OK->click();
    });
    dblClick(*f, 1, sbcol::Price);
    // The count shows that one double-click opens the picker exactly once; the price alone would
    // not reveal a second opening.
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Price, 1)), 8.5);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), 34);
    EXPECT_TRUE(f->BillChanged);
}

// The quantity is not typed anywhere: two serials give the quantity 2, and 2 × 50 gives the amount
// 100.
TEST_F(SellBuyEntryTest, SerialWareTakesItsSerialsFromStockAndItsQuantityFromTheirCount)
{
    // Double-clicking the quantity of a line with this ware is expected to open the serial dialog,
    // which this setting calls for.
    exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(goods[2]));
    // The serials are written straight into stock, in the same warehouse, so the picker has
    // exactly two to offer.
    for (const char* s : {"SN-1", "SN-2"})
        exec(QStringLiteral("INSERT INTO AAAAAEW(SerialNo, Memo, WareID, StockID, CompanyID) VALUES ('%1', '', '%2', '%3', "
                            "'00001')")
                 .arg(QString::fromUtf8(s), goods[2], warehouse));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    // The quantity is left empty on purpose, so that the value checked later can come from the
    // serial count alone.
    goodsRow(*f, 1, goodsCode(2), QString(), QStringLiteral("50"));
    bool pickerShown = false;
    // The hook is entered twice, one call inside the other: tbOpen in the entry dialog opens the
    // picker while the first call is still running. The picker branch has to return, or the picker
    // would fall through to the check for the entry dialog.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* pick = qobject_cast<TfrmQuerySerialNoSelect*>(&d)) {
            pickerShown = true;
            pick->tbAll->trigger();
            pick->tbSelect->trigger();
            return;
        }
        auto* entry = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        ASSERT_TRUE(entry) << d.metaObject()->className();
        EXPECT_TRUE(entry->tbOpen->isVisible());
        // SN-1 is entered by hand before the picker takes everything. If the picker added it
        // again, the row would hold three serials with quantity 3 and amount 150.
        entry->edtFrom->setText(QStringLiteral("SN-1"));
        entry->edtFromEnter();
        entry->tbOpen->trigger(); // SN-1 stands already; SN-2 is added
        // Accepts the serials into the row. It runs after the nested picker has closed, so SN-2 is
        // already in the dialog.
        entry->tbSelect->trigger();
    });
    dblClick(*f, 1, sbcol::Qty);
    EXPECT_TRUE(pickerShown); // a sale takes its serials out of stock
    const auto& row = f->BillRows[1];
    // Counts the serials in the row's stored text, and the check below looks for the one that only
    // the picker could have supplied.
    EXPECT_EQ(GetSerialNoCount(row.SerialText), 2);
    EXPECT_TRUE(SerialNoExists(row.SerialText, QStringLiteral("SN-2")));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Qty, 1)), 2);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), 100);
    // The pop-up item offers the same dialog on a row with a ware only.
    ASSERT_TRUE(f->mnOrderNo);
    // Row 2 has no ware. The item states are set by GridPopupMenuPopup for the current row, so the
    // handler is called again after each change of row.
    f->MainGrid->SetRow(2);
    f->GridPopupMenuPopup();
    EXPECT_TRUE(f->mnOrderNo->isVisible());
    EXPECT_FALSE(f->mnOrderNo->isEnabled());
    f->MainGrid->SetRow(1);
    f->GridPopupMenuPopup();
    EXPECT_TRUE(f->mnOrderNo->isEnabled());
}

// Saves one sale and one purchase as drafts, then checks the list's filters, its tree, opening a
// draft, the right to delete by owner, and the deletion itself.
TEST_F(SellBuyEntryTest, DraftListShowsOpensAndDeletesTheSavedDrafts)
{
    // Filled in the order of the loop: drafts[0] is the sale and drafts[1] the purchase. The
    // checks below rely on these positions.
    QList<int> drafts;
    for (const auto& [type, partner] : {std::pair{115, "C01"}, {112, "S01"}}) {
        TfrmBillSellBuy* f = open(type);
        header(*f, QString::fromUtf8(partner));
        goodsRow(*f, 1, goodsCode(1), QStringLiteral("3"), QStringLiteral("7"));
        ScopedMessageAnswers answers;
        // The argument 1 saves a draft. Unlike a post it leaves the bill in the window, so BillID
        // can be read afterwards. Each draft is worth 3 × 7 = 21.
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
        drafts << f->BillID;
    }
    // Another operator's draft is listed for the administrator but stays theirs.
    exec(QStringLiteral("UPDATE AAAAABG SET AuditingMan = '00009' WHERE BillID = %1").arg(drafts[1]));

    struct Opened {
        int type, id;
        QChar state, mode;
    };
    QList<Opened> opened;
    // OpenBillProc is global. The replacement holds a reference to the local list opened, so the
    // saved one must be back in place before this test returns.
    const auto savedProc = ycb::bills::OpenBillProc;
    // Records what the list asks to open without opening a window. Returning true reports the
    // opening as done.
    ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar state, QChar mode, int,
                                   const ycb::bills::BillChangeCallback&) {
        opened.append({type, id, state, mode});
        return true;
    };

    // The unfiltered case lists both drafts although its filter also has a start date. The
    // filtered one keeps only the sale, by its bill type.
    struct Case {
        const char* name;
        bool noFilter;
        int billType;
        QList<int> listed;
    } cases[] = {
        {"every draft", true, 0, {drafts[0], drafts[1]}},
        {"the sales drafts of the last 30 days", false, 115, {drafts[0]}},
    };
    for (const Case& c : cases) {
        TFilterRecord filter;
        filter.BillType = c.billType;
        filter.BeginDate = QDate(2000, 1, 1); // replaced by the last 30 days
        // A QPointer turns null when the window is destroyed, so a window that closes itself is
        // noticed by the assertion and doesn't leave a dangling pointer.
        QPointer<TfrmQueryDraftBill> w = ShowDraftBills(401, 1, filter, c.noFilter);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("查看草稿单据"));
        QList<int> listed;
        // The bill ids are read from the linked grid's column 2. An empty cell converts to 0,
        // which the condition drops, so blank rows are not counted.
        for (int r = 1; r < w->MainGrid->RowCount(); ++r)
            if (const int id = w->MainGrid->LinkGrid()->Cells(2, r).toInt())
                listed << id;
        EXPECT_EQ(listed, c.listed) << c.name;
        // The sale is on row 1 in both cases: first of two rows without the filter, the only one
        // with it. The amount below is its 3 × 7 = 21.
        EXPECT_EQ(w->MainGrid->GetGridCell(4, 1), QStringLiteral("客户甲")) << c.name;
        EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->GetGridCell(10, 1)), 21) << c.name;
        delete w.data();
    }

    // One list with both drafts, used by all the remaining steps of the test, which therefore
    // depend on each other's order.
    QPointer<TfrmQueryDraftBill> w = ShowDraftBills(401, 1, TFilterRecord(), true);
    ASSERT_TRUE(w);
    // A bill type chosen in the tree lists its drafts only; the tree leaves the till bills out.
    {
        QTreeWidgetItem* receipts = nullptr;
        bool till = false;
        // The iterator walks the nested nodes of the tree as well, so a till bill type would be
        // found at any depth.
        for (QTreeWidgetItemIterator it(w->TreeView); *it; ++it) {
            const int type = TfrmBaseQueryForm::TreeRecord(*it).IndexID;
            till = till || type == 117 || type == 118;
            if (type == 112)
                receipts = *it;
        }
        EXPECT_FALSE(till);
        ASSERT_TRUE(receipts);
        w->TreeView->setCurrentItem(receipts);
        // Called directly, so the test needn't wait for the timer before the list follows the new
        // tree choice.
        w->DraftTreeTimer();
        EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(2, 1).toInt(), drafts[1]);
        // The first row is the purchase draft and the second is empty, so the sale has been left
        // out.
        EXPECT_TRUE(w->MainGrid->LinkGrid()->Cells(2, 2).isEmpty());
        // Clears the tree's choice and loads again, because the steps below expect the sale on row
        // 1 and the purchase on row 2.
        w->ChosenBillType = 0;
        w->TreeLevel = 0;
        w->LoadData();
    }
    // Row 1 is the user's own sale: it opens for editing and may be deleted.
    w->MainGrid->SetRow(1);
    // The button state depends on the draft in the current row, so it is brought up to date after
    // each SetRow before it is checked.
    w->UpdateDraftButtons();
    EXPECT_TRUE(w->ToolItem(QStringLiteral("tbDel"))->isEnabled());
    // Goes through the replaced OpenBillProc, so the call appears in opened and no window has to
    // be closed.
    w->tbEditClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].type, 115);
    EXPECT_EQ(opened[0].id, drafts[0]);
    EXPECT_EQ(opened[0].state, QLatin1Char('B')) << "a draft opens as a draft";
    EXPECT_EQ(opened[0].mode, QLatin1Char('E'));
    // The administrator may delete another operator's draft; that operator may not delete ours.
    w->MainGrid->SetRow(2);
    w->UpdateDraftButtons();
    EXPECT_TRUE(w->ToolItem(QStringLiteral("tbDel"))->isEnabled());
    {
        // From here the user is the operator who was given the purchase draft above. Ownership is
        // now reversed: row 1 is someone else's draft and row 2 their own.
        LoginContext().UserID = QStringLiteral("00009");
        // One character for each position, all refused but one. The position granted, 571 * 7 =
        // 3997, lies within the 5000 characters.
        QString rights(5000, QLatin1Char('0'));
        rights[571 * 7] = QLatin1Char('1'); // sees every operator's drafts
        LoginContext().RightsText = rights;
        // The list is loaded anew for the changed user before the rows are used. Both drafts must
        // still be there, or row 2 would not be the purchase.
        w->LoadData();
        w->MainGrid->SetRow(1);
        w->UpdateDraftButtons();
        EXPECT_FALSE(w->ToolItem(QStringLiteral("tbDel"))->isEnabled());
        w->MainGrid->SetRow(2);
        w->UpdateDraftButtons();
        EXPECT_TRUE(w->ToolItem(QStringLiteral("tbDel"))->isEnabled());
        // The login is shared, so the first user and the empty rights text are put back, and the
        // list is loaded for them before the deletion.
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().RightsText.clear();
        w->LoadData();
    }

    w->MainGrid->SetRow(1);
    {
        // Cancel at the question must leave both drafts, which the count of 2 after this block
        // confirms.
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        w->tbDelClick();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("是否确定删除选中的草稿单据？")});
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")).toInt(), 2);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbDelClick();
    }
    // The bill must be gone from AAAAABG and its lines from AAAAAAR, so that no lines are left
    // without a bill.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = %1").arg(drafts[0])).toInt(), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(drafts[0])).toInt(), 0);
    // The list reloads itself after the deletion: the purchase has moved up from row 2 to row 1.
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(2, 1).toInt(), drafts[1]);
    delete w.data();
    ycb::bills::OpenBillProc = savedProc;
}

// The stock figures of a goods with option 172: what is in the warehouse, and what is available
// once drafts and open orders are counted, in the unit asked for.
TEST_F(SellBuyEntryTest, StockQuantitiesCountDraftsAndOpenOrders)
{
    TfrmBillSellBuy* in = open(112);
    header(*in, QStringLiteral("S01"));
    goodsRow(*in, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("5"));
    // The purchase is posted, so these 10 are real stock. The sale that follows is only a draft
    // and may lower the available figure but not the stock.
    ASSERT_NO_FATAL_FAILURE(post(*in));
    TfrmBillSellBuy* draft = open(115);
    header(*draft, QStringLiteral("C01"));
    goodsRow(*draft, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("9"));
    {
        // Takes the message that follows saving a draft; its wording doesn't matter here.
        ScopedMessageAnswers answers;
        draft->tbDraft->trigger();
    }
    ASSERT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 1")).toInt(), 1);
    // A purchase order with 6 still to come (8 less 2 received) and a sales order of 2 to go.
    for (const auto& [type, qty, received] : {std::tuple{111, 8, 2}, std::tuple{114, 2, 0}}) {
        // The bill is inserted first, because the line below finds its id with MAX(BillID), which
        // is right only while this is the newest row.
        exec(QStringLiteral("INSERT INTO AAAAABJ (BillType, Draft, Date, CompanyID) VALUES (%1, 0, date('now'), '00001')").arg(type));
        exec(QStringLiteral("INSERT INTO AAAAAAX (BillID, BillType, WareID, StockID, Quantity, ToQuantity, UnitRate, Orientation) "
                            "VALUES ((SELECT MAX(BillID) FROM AAAAABJ), %1, '%2', '%3', %4, %5, 1, 1001)")
                 .arg(type)
                 .arg(goods[0], warehouse)
                 .arg(qty)
                 .arg(received));
    }

    // Starting at -1 shows that the call really writes both values: with option 172 off it returns
    // false and sets them to 0.
    double stock = -1, available = -1;
    EXPECT_FALSE(ycb::bills::GetWareStockQuantities(goods[0], warehouse, QString(), 0, 0, 0, 1, stock, available));
    EXPECT_DOUBLE_EQ(stock, 0);
    EXPECT_DOUBLE_EQ(available, 0);

    // Switched on only now, after the call above has been checked with the option off.
    option(172);
    QList<ycb::TBaseRecord> records;
    ASSERT_TRUE(ycb::bills::LoadWareIntoRow(115, goods[0], QString(), warehouse, ycb::bills::kWareById, records));
    EXPECT_DOUBLE_EQ(records.value(0).StockQuantity, 10);
    EXPECT_DOUBLE_EQ(records.value(0).AvailableQuantity, 11); // 10 - 3 + 6 - 2
    // The argument 2 before the results is the unit rate, and both figures are divided by it: 10 /
    // 2 = 5 and 11 / 2 = 5.5.
    ASSERT_TRUE(ycb::bills::GetWareStockQuantities(goods[0], warehouse, QString(), 0, 0, 0, 2, stock, available));
    EXPECT_DOUBLE_EQ(stock, 5);
    EXPECT_DOUBLE_EQ(available, 5.5);
    // No warehouse is named and the rate is 0. The result is the full 10, so a zero rate leaves
    // the figure undivided.
    ASSERT_TRUE(ycb::bills::GetWareStockQuantities(goods[0], QString(), QString(), 0, 0, 0, 0, stock, available));
    EXPECT_DOUBLE_EQ(stock, 10);
}

TEST_F(SellBuyEntryTest, CtrlQOnALineShowsItsGoodsPictureReadOnly)
{
    // JPEG changes colours slightly but keeps the dimensions, so the test recognises the picture
    // by its unequal sides, 40 by 20.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray jpg;
    QBuffer buf(&jpg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    // The picture is bound as a parameter because its raw bytes can't be spliced into the SQL text
    // as the other values are.
    store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAAFT SET UserImage = ? WHERE SelfID = ?"));
    up.bindAll({jpg, goods[1]});
    up.step();

    TfrmBillSellBuy* f = open(112);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("5"));
    // The ware with the picture is on row 2 and the one without on row 1, so showing the wrong
    // line's goods would be noticed.
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("1"), QStringLiteral("5"));
    ASSERT_TRUE(f->GridPopupMenu->actions().contains(f->nMenuWarePicture));
    QList<QSize> shown;
    ScopedModalHook hook([&](QDialog& d) {
        auto* p = qobject_cast<TfrmBasicPicture*>(&d);
        ASSERT_TRUE(p) << d.metaObject()->className();
        shown << p->Picture().size();
        EXPECT_FALSE(p->tbSave->isVisible());
        p->tbExit->trigger();
    });
    // The key press must reach the shortcut, and Qt fires a window's shortcuts only while that
    // window is active. Hence the wait and the focus before the key is sent.
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->MainGrid->setFocus();
    f->MainGrid->SetRow(2);
    QTest::keyClick(f->MainGrid, Qt::Key_Q, Qt::ControlModifier);
    // keyClick returns only after the dialog it opened has been closed by the hook, so the list is
    // complete here.
    EXPECT_EQ(shown, QList<QSize>{QSize(40, 20)});

    // A goods without a picture says so; an empty line opens nothing.
    ScopedMessageAnswers answers;
    // Row 1 gives the one message expected and the empty row 3 gives none, so the check for a
    // single text covers both. The size of shown proves that no dialog was opened either.
    f->MainGrid->SetRow(1);
    QTest::keyClick(f->MainGrid, Qt::Key_Q, Qt::ControlModifier);
    f->MainGrid->SetRow(3);
    f->nMenuWarePicture->trigger();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("该基本信息没有图片！")});
    EXPECT_EQ(shown.size(), 1);
}

// Takes an empty purchase through a cancelled pick, a real pick, the post and a view of the posted
// bill.
TEST_F(SellBuyEntryTest, MemoButtonFillsAnEmptyPurchaseFromTheChosenMemoAndThePostedBillKeepsIt)
{
    writeMemo(QStringLiteral("向乙方进刹车片"), QStringLiteral("S01"), goodsCode(1));
    writeMemo(QStringLiteral("客户甲来电"), QStringLiteral("C01"), QString());
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f->tbMemo->isVisible());

    {   // Cancelled: the bill stays as it was.
        // A null text chooses nothing. Each MemoPick lives in its own block, so that the former
        // one is gone before the next answers the picker.
        MemoPick pick{QString()};
        f->tbMemo->trigger();
        // The bill has neither partner nor ware yet, so nothing narrows the list and both memos
        // are offered.
        EXPECT_EQ(pick.listed, (QStringList{QStringLiteral("向乙方进刹车片"), QStringLiteral("客户甲来电")}));
        EXPECT_TRUE(f->ClientID.isEmpty());
        EXPECT_FALSE(f->RowHasWare(1));
        EXPECT_TRUE(f->base_edit->text().isEmpty());
    }
    {
        MemoPick pick{QStringLiteral("向乙方进刹车片")};
        f->tbMemo->trigger();
        // The memo has goods, so a second picker opens and lists them.
        EXPECT_EQ(pick.goodsListed, QStringList{QStringLiteral("刹车片")});
    }
    EXPECT_EQ(f->ClientID, supplier);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("供应商乙"));
    ASSERT_TRUE(f->RowHasWare(1));
    EXPECT_EQ(f->BillRows[1].SelfID, goods[1]);
    EXPECT_EQ(f->MainGrid->GetGridCell(sbcol::Code, 1), goodsCode(1));
    EXPECT_EQ(f->base_edit->text(), QStringLiteral("向乙方进刹车片"));

    // The memo gives partner, ware and summary. Warehouse, quantity and price are entered by hand
    // before the bill can be posted.
    pick(f->stock_edit, QStringLiteral("K01"));
    type(*f, 1, sbcol::Qty, QStringLiteral("2"));
    type(*f, 1, sbcol::Price, QStringLiteral("15"));
    ASSERT_NO_FATAL_FAILURE(post(*f));
    // The shared end of the queries on the posted bill. Draft = 2 marks a posted bill, and this
    // test posts only one of type 112.
    const QString bill = QStringLiteral("FROM AAAAABG WHERE BillType = 112 AND Draft = 2");
    EXPECT_EQ(one(QStringLiteral("SELECT ClientID ") + bill).toString(), supplier);
    EXPECT_EQ(one(QStringLiteral("SELECT Summary ") + bill).toString(), QStringLiteral("向乙方进刹车片"));
    // The memo's goods came into stock.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[1])).toDouble(), 2);

    // The posted bill, viewed, lists its memos but takes nothing from them.
    TfrmBillSellBuy* viewed =
        OpenSellBuyBill(112, one(QStringLiteral("SELECT BillID ") + bill).toInt(), QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(viewed);
    // This window was not made by open, so it is added to windows by hand.
    windows << QPointer<TfrmBillSellBuy>(viewed);
    // The current line and the partner narrow the list on the posted bill too: the customer's memo
    // is no longer offered.
    viewed->MainGrid->SetRow(1);
    {
        MemoPick pick{QStringLiteral("向乙方进刹车片")};
        viewed->tbMemo->trigger();
        EXPECT_EQ(pick.listed, QStringList{QStringLiteral("向乙方进刹车片")});
        EXPECT_TRUE(pick.goodsListed.isEmpty());
    }
    EXPECT_FALSE(viewed->RowHasWare(2));
}

TEST_F(SellBuyEntryTest, MemoButtonListsThePartnersMemosOfTheCurrentWareAndKeepsWhatTheBillHas)
{
    // Four memos, so that each condition has something to leave out: one of the partner for the
    // line's ware, one for another ware, one of another partner for the same ware, and one without
    // goods.
    writeMemo(QStringLiteral("再订一批滤清器"), QStringLiteral("C01"), goodsCode(0));
    writeMemo(QStringLiteral("火花塞缺货"), QStringLiteral("C01"), goodsCode(2));
    writeMemo(QStringLiteral("乙方的滤清器"), QStringLiteral("S01"), goodsCode(0));
    writeMemo(QStringLiteral("只记客户甲"), QStringLiteral("C01"), QString());
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    // Set before the picks, so that a memo overwriting an existing summary would be noticed.
    f->base_edit->setText(QStringLiteral("已有摘要"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("8"));

    const struct {
        const char* name;
        int currentRow;
        const char* choose;
        QStringList listed;
        QStringList goodsListed; // by the goods picker
        QStringList waresAfter;  // the codes of rows 1.. after the pick
    } cases[] = {
        // On a line of 机油滤清器 only the partner's memos of that goods are listed; its goods go to
        // the first free row.
        {"on a goods line", 1, "再订一批滤清器", {QStringLiteral("再订一批滤清器")},
         {QStringLiteral("机油滤清器")}, {goodsCode(0), goodsCode(0)}},
        // On an empty line every memo of the partner is listed; one without goods adds no line.
        {"on an empty line", 3, "只记客户甲",
         {QStringLiteral("再订一批滤清器"), QStringLiteral("火花塞缺货"), QStringLiteral("只记客户甲")},
         {}, {goodsCode(0), goodsCode(0)}},
    };
    // The cases share one bill and must run in this order. The first adds the ware again on row 2,
    // so row 3 is the first empty line when the second case starts.
    for (const auto& c : cases) {
        f->MainGrid->SetRow(c.currentRow);
        {
            MemoPick pick{QString::fromUtf8(c.choose)};
            f->tbMemo->trigger();
            EXPECT_EQ(pick.listed, c.listed) << c.name;
            EXPECT_EQ(pick.goodsListed, c.goodsListed) << c.name;
        }
        QStringList wares;
        // Stops at the first row without a ware, so the list is the unbroken run of lines from row
        // 1.
        for (int r = 1; f->RowHasWare(r); ++r)
            wares << f->MainGrid->GetGridCell(sbcol::Code, r);
        EXPECT_EQ(wares, c.waresAfter) << c.name;
        // The partner and the summary were there before the pick, and both must survive it in each
        // case.
        EXPECT_EQ(f->ClientID, customer) << c.name;
        EXPECT_EQ(f->base_edit->text(), QStringLiteral("已有摘要")) << c.name;
    }
}

} // namespace

// 草稿 on a sale says the draft was saved; the draft list opens it as the draft it is, and 批量过账
// of that one draft posts it: the stock falls, the draft leaves the list, and the closing message
// says so.
TEST_F(SellBuyEntryTest, ADraftSavedWithTheDraftCommandIsPostedByTheDraftList)
{
    TfrmBillSellBuy* in = open(112);
    header(*in, QStringLiteral("S01"));
    goodsRow(*in, 1, goodsCode(1), QStringLiteral("10"), QStringLiteral("5"));
    ASSERT_NO_FATAL_FAILURE(post(*in));
    TfrmBillSellBuy* sale = open(115);
    header(*sale, QStringLiteral("C01"));
    // The draft asks for 3 of the 10 just received. Until it is posted it may not change the
    // stock.
    goodsRow(*sale, 1, goodsCode(1), QStringLiteral("3"), QStringLiteral("9"));
    {
        ScopedMessageAnswers answers;
        sale->tbDraft->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("草稿保存成功！")});
    }
    ASSERT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 1")).toInt(), 1);
    // Read after the draft was saved, so the drop of 3 checked at the end can come only from
    // posting it.
    const double stockBefore = one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[1])).toDouble();

    QPointer<TfrmQueryDraftBill> w = ShowDraftBills(401, 1, TFilterRecord(), true);
    ASSERT_TRUE(w);
    w->MainGrid->SetRow(1);
    // 修改单据 opens the draft as the unposted bill it is, with its lines.
    TfrmBillSellBuy* opened = nullptr;
    const auto savedProc = ycb::bills::OpenBillProc;
    // Opens the real bill window with exactly the state and mode the list passes, and hands it out
    // through opened.
    ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar state, QChar mode, int,
                                   const ycb::bills::BillChangeCallback&) {
        opened = OpenSellBuyBill(type, id, state, mode);
        return opened != nullptr;
    };
    w->tbEditClick();
    // Put back straight after the click, since the replacement refers to the local variable opened
    // and the assertion below may leave the test.
    ycb::bills::OpenBillProc = savedProc;
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->BillState, QLatin1Char('B'));
    EXPECT_FALSE(opened->lblAuditingPic->isVisibleTo(opened)) << "a draft is not posted";
    EXPECT_DOUBLE_EQ(ParseFloat(opened->Cell(sbcol::Qty, 1)), 3);
    // The window on the draft is closed before the list posts that same draft.
    delete opened;
    // The batch post works on selected rows, so making row 1 the current row would not be enough.
    w->MainGrid->SetRowSelected(1, true);
    {
        // Three answers are supplied, but exactly two messages are expected: the question and the
        // closing report.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
        w->tbJobClick();
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("是否将选中的草稿全部过账？"),
                                                QStringLiteral("批量过账成功,请再检查一下相关数据！")}));
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 1")).toInt(), 0);
    // The amount taken is the draft's quantity: 10 in stock less 3 leaves 7.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[1])).toDouble(),
                     stockBefore - 3);
    delete w.data();
}

// With automatic numbers a new sale and a new purchase show their numbers by the type's style,
// and the posted bills keep them; a later sale has a later number.
TEST_F(SellBuyEntryTest, NewBillsShowTheirNumbersAndThePostedBillsKeepThem)
{
    // Switched on before the windows are opened, because the number is already there when a new
    // window is first read.
    option(13);
    QStringList numbers;
    for (const auto& [type, partner] : {std::pair{112, "S01"}, {115, "C01"}, {115, "C01"}}) {
        TfrmBillSellBuy* f = open(type);
        // Read before the post and kept, because after it the stored bill is compared with what
        // the user was shown.
        const QString number = f->edtBillNumber->text();
        EXPECT_TRUE(number.startsWith(QString::number(type) + QLatin1Char('-'))) << number.toStdString();
        header(*f, QString::fromUtf8(partner));
        goodsRow(*f, 1, goodsCode(1), QStringLiteral("1"), QStringLiteral("5"));
        ASSERT_NO_FATAL_FAILURE(post(*f));
        // The highest BillID among the posted bills is the one just posted, so no other key is
        // needed.
        EXPECT_EQ(one(QStringLiteral("SELECT Number FROM AAAAABG WHERE Draft = 2 ORDER BY BillID DESC LIMIT 1")).toString(), number);
        numbers << number;
    }
    // Entries 1 and 2 are the two sales; entry 0 is the purchase. QString compares character by
    // character, so this order holds while the running parts of the numbers have the same width.
    EXPECT_LT(numbers[1], numbers[2]) << "each sale its own number, the later the higher";
}
