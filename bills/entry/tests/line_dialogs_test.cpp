// The quantity dialogs of a bill line against an in-process account set: quantities per unit
// summed into base units with one price, the batch line dialog keeping quantity, price, amount
// and dates consistent and refusing bad values, a range of serials entered whole, and the memo
// picker and memo dialog saving through the server.
#include "bills/entry/lines/uEditWareJobPrice.h"
#include "bills/entry/lines/uMoreUnitQtyInput.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/entry/tests/EntryFixture.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "server/store/Password.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace linedialogs {

// Gives each test a partner and goods with three units: base unit U1, box U2 of 12 and case U3 of
// 48. The dialogs are modal, so a test installs a hook first, calls the function that opens the
// dialog, and the hook fills it in and closes it. The function's results and the database are
// checked afterwards. The expected totals and prices follow from the rates 12 and 48.
class LineDialogsTest : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0043"), QStringLiteral("明细")));
        // The ids come back from the insert and are kept for the SQL and the dialog calls.
        partner = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C01"}, {"LongName", "客户甲"}});
        goods = insert(QStringLiteral("AAAAAFT"),
                       {{"CodeName", "P001"}, {"LongName", "机油"}, {"UnitID", "U1"}, {"UnitName0", "瓶"}});
        // A box of 12 and a case of 48.
        for (const char* sql : {"INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES ('%1', 'U2', '箱', 1, 12)",
                                "INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES ('%1', 'U3', '件', 2, 48)"})
            ASSERT_TRUE(db->exec(QString::fromUtf8(sql).arg(goods)));
    }

    // Stores the last price of one unit for this partner and these goods. Side 2 is the selling
    // price and side 1 the buying price, as the cases that use it show.
    void lastPrice(const char* unit, int side, double price)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO SRV_PriceTrack(WareID, ClientID, UnitID, Side, Price) VALUES "
                                            "('%1', '%2', '%3', %4, %5)")
                                 .arg(goods, partner, QString::fromUtf8(unit))
                                 .arg(side)
                                 .arg(price)));
    }

    QString partner, goods;
};

// ---- quantities in several units

TEST_F(LineDialogsTest, QuantitiesPerUnitAddUpInBaseUnitsWithThePriceOfOneUnit)
{
    // In the first case 5 + 3 × 12 = 41. In the second a box at 24 gives 24 ÷ 12 = 2 a piece. In
    // the last 1 + 12 + 48 = 61 pieces, and the case's 96 ÷ 48 = 2 replaces the 3 typed for the
    // base unit.
    struct Case {
        const char* name;
        // quantity and price typed per row (base, box, case); empty leaves the cell
        const char *qty[3], *price[3];
        double total, basePrice;
    } cases[] = {
        {"3 boxes and 5 pieces", {"5", "3", ""}, {"", "", ""}, 41, 0},
        {"24 a box with boxes", {"", "2", ""}, {"", "24", ""}, 24, 2},
        {"a price without a quantity is ignored", {"6", "", ""}, {"", "24", ""}, 6, 0},
        {"the last priced row wins", {"1", "1", "1"}, {"3", "", "96"}, 61, 2},
    };
    for (const Case& c : cases) {
        // The hook lives for one round, so its reference to the current case stays valid.
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmMoreUnitQtyInput*>(&d);
            ASSERT_TRUE(f) << c.name;
            EXPECT_EQ(f->windowTitle(), QStringLiteral("多单位数量录入"));
            EXPECT_EQ(f->MainGrid->Cells(1, 1), QStringLiteral("瓶"));
            EXPECT_EQ(f->MainGrid->Cells(1, 2), QStringLiteral("箱"));
            EXPECT_EQ(f->MainGrid->Cells(1, 3), QStringLiteral("件"));
            // The goods have three units, so the fourth row must have no unit name.
            EXPECT_TRUE(f->MainGrid->Cells(1, 4).isEmpty());
            for (int r = 0; r < 3; ++r) {
                // Column 3 takes the quantity and column 4 the price; row 0 is the heading, hence
                // r + 1.
                f->MainGrid->SetCells(3, r + 1, QString::fromUtf8(c.qty[r]));
                f->MainGrid->SetCells(4, r + 1, QString::fromUtf8(c.price[r]));
            }
            f->bbYes->click();
        });
        // Both start at 0, so the expected price of 0 means that no row supplied one.
        double qty = 0, price = 0;
        ASSERT_TRUE(InputMoreUnitQty(115, goods, partner, QString(), qty, price)) << c.name;
        EXPECT_DOUBLE_EQ(qty, c.total) << c.name;
        EXPECT_DOUBLE_EQ(price, c.basePrice) << c.name;
    }
    // Cancelled, the line's values stay.
    ScopedModalHook hook([](QDialog& d) {
        auto* f = qobject_cast<TfrmMoreUnitQtyInput*>(&d);
        ASSERT_TRUE(f);
        // Nine boxes would make 108 pieces; after the cancel neither that nor a changed price may
        // reach the caller.
        f->MainGrid->SetCells(3, 2, QStringLiteral("9"));
        f->bbCancel->click();
    });
    double qty = 7, price = 3;
    EXPECT_FALSE(InputMoreUnitQty(115, goods, partner, QString(), qty, price));
    EXPECT_DOUBLE_EQ(qty, 7);
    EXPECT_DOUBLE_EQ(price, 3);
}

TEST_F(LineDialogsTest, TheLinesValuesStandInItsUnitsRowAndLastPricesAreOffered)
{
    lastPrice("U1", 2, 1.5);  // sold at
    lastPrice("U2", 2, 17);
    lastPrice("U2", 1, 11);   // bought at
    // Bill type 115 offers the selling prices and 112 the buying price. Just the box has a buying
    // price, so the base cell stays blank on a purchase.
    struct Case {
        const char* name;
        bool option8;
        int billType;
        const char* unit;
        int row;                 // where the line's values stand
        const char *base, *box;  // the price cells shown of the base unit and the box
    } cases[] = {
        {"the box line on a sale", true, 115, "U2", 2, "1.5", "17"},
        {"a purchase shows the bought price", true, 112, "U2", 2, "", "11"},
        {"a unit the goods lacks goes to the base row", true, 115, "U9", 1, "1.5", "17"},
        {"no last prices without option 8", false, 115, "U3", 3, "", ""},
    };
    for (const Case& c : cases) {
        // Set in each round, because the setting would otherwise carry over from the case before.
        option(8, c.option8);
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmMoreUnitQtyInput*>(&d);
            ASSERT_TRUE(f);
            TStringExGrid* g = f->MainGrid;
            EXPECT_DOUBLE_EQ(ParseFloat(g->Cells(3, c.row)), 2) << c.name;
            // The incoming price is shown with the quantity decimals.
            EXPECT_EQ(g->Cells(4, c.row), RoundByKindText(dkQuantity, 4.125)) << c.name;
            // The line's own row shows the line's price instead of a last price, so it is left out
            // here.
            for (int r = 1; r <= 3; ++r) {
                if (r == c.row)
                    continue;
                // No price was stored for the case, so row 3 is expected blank whenever the line
                // itself does not stand there.
                const char* shown = r == 1 ? c.base : r == 2 ? c.box : "";
                EXPECT_DOUBLE_EQ(ParseFloat(g->Cells(4, r)), ParseFloat(QString::fromUtf8(shown))) << c.name << " row " << r;
                // Emptiness is checked apart from the number, since a cell showing 0 is not the
                // same as a blank one.
                EXPECT_EQ(g->Cells(4, r).isEmpty(), !*shown) << c.name << " row " << r;
            }
            f->bbCancel->click();
        });
        double qty = 2, price = 4.125;
        EXPECT_FALSE(InputMoreUnitQty(c.billType, goods, partner, QString::fromUtf8(c.unit), qty, price));
    }

    // A price typed for the box clears the last price loaded into the base row.
    option(8);
    // Option 8 is set again just before this, as the last case turned it off.
    ScopedModalHook hook([](QDialog& d) {
        auto* f = qobject_cast<TfrmMoreUnitQtyInput*>(&d);
        ASSERT_TRUE(f);
        TStringExGrid* g = f->MainGrid;
        // The base row must hold a loaded price at this point, or finding it empty later would
        // prove nothing.
        ASSERT_FALSE(g->Cells(4, 1).isEmpty());
        g->SetCells(3, 1, QStringLiteral("4"));
        g->SetCells(3, 2, QStringLiteral("1"));
        g->SetCells(4, 2, QStringLiteral("30"));
        // The handler for leaving a cell is called by hand after the cells are filled. It clears
        // the base price and refreshes the sum: 4 + 1 × 12 = 16.
        f->LeaveCell(4, 2);
        EXPECT_TRUE(g->Cells(4, 1).isEmpty());
        EXPECT_EQ(f->edtSumQty->text(), RoundByKindText(dkQuantity, 16));
        f->bbYes->click();
    });
    double qty = 0, price = 0;
    ASSERT_TRUE(InputMoreUnitQty(115, goods, partner, QString(), qty, price));
    EXPECT_DOUBLE_EQ(qty, 16);
    // The box price alone counts now: 30 ÷ 12 = 2.5, not the 1.5 that had been loaded for the base
    // unit.
    EXPECT_DOUBLE_EQ(price, 2.5);
}

// ---- the batch line dialog

struct JobCase {
    // One step in the batch line dialog: what the three boxes hold, which box is left, and the
    // price and amount expected after that.
    const char* name;
    const char *qty, *price, *amount;  // typed before the box is left
    int leave;                         // 1 quantity, 2 price, 3 amount
    double wantPrice, wantAmount;
};

TEST_F(LineDialogsTest, BatchLineKeepsQuantityPriceAndAmountTogether)
{
    // When the quantity is left with both other boxes filled, the price wins: 4 × 2 = 8 replaces
    // the typed 99. When the amount is left, the amount wins: 12 ÷ 5 = 2.4 replaces the price of
    // 1. Without a quantity nothing can be multiplied or divided, so the amount takes the price as
    // it stands.
    const JobCase cases[] = {
        {"price left: amount = quantity × price", "3", "2.5", "", 2, 2.5, 7.5},
        {"quantity left with an amount: the price follows", "4", "", "10", 1, 2.5, 10},
        {"quantity left with a price: the amount follows", "4", "2", "99", 1, 2, 8},
        {"amount left: price = amount ÷ quantity", "5", "1", "12", 3, 2.4, 12},
        {"no quantity: price and amount are the same", "", "6", "", 2, 6, 6},
    };
    for (const JobCase& c : cases) {
        // A new dialog for each case, opened without a modal loop, so no value is left over from
        // the case before.
        TfrmEditWareJobPrice f;
        f.Open({}, false);
        f.Edit1->setText(QString::fromUtf8(c.qty));
        f.Edit2->setText(QString::fromUtf8(c.price));
        f.Edit3->setText(QString::fromUtf8(c.amount));
        // Setting the text does not move the focus, so the exit handler of the chosen box is
        // picked and called directly.
        void (TfrmEditWareJobPrice::*leave)() = c.leave == 1   ? &TfrmEditWareJobPrice::Edit1Exit
                                                : c.leave == 2 ? &TfrmEditWareJobPrice::Edit2Exit
                                                               : &TfrmEditWareJobPrice::Edit3Exit;
        (f.*leave)();
        EXPECT_DOUBLE_EQ(ParseFloat(f.Edit2->text()), c.wantPrice) << c.name;
        EXPECT_DOUBLE_EQ(ParseFloat(f.Edit3->text()), c.wantAmount) << c.name;
    }
}

TEST_F(LineDialogsTest, BatchLineRefusesBadValuesAndNormalisesTheDates)
{
    struct Case {
        const char* name;
        bool zeroValues; // option 18
        const char *qty, *price, *amount, *produce, *overdue;
        const char* message; // nullptr: accepted
        // The date and price expected in the caller's record, also after a refusal: the price of 2
        // typed beside a quantity of 0 comes back although the function returns false.
        const char* produceBack;
        double priceBack;
    } cases[] = {
        {"no quantity", false, "0", "2", "2", "", "", "数量输入非法!", "", 2},
        {"a price of 0", false, "2", "0", "5", "", "", "单价输入非法!", "", 0},
        {"no amount", false, "2", "3", "0", "", "", "金额输入非法!", "", 3},
        {"option 18 lets price and amount be 0", true, "2", "", "0", "", "", nullptr, "", 0},
        {"option 18 with a blank price takes amount ÷ quantity", true, "4", "", "10", "", "", nullptr, "", 2.5},
        {"slashes become the system separator", false, "1", "2", "2", "2024/03/05", "", nullptr, "2024-03-05", 2},
        {"month 13", false, "1", "2", "2", "2024-13-01", "", "日期输入错误!正确格式 : 2000-01-30", "2024-13-01", 2},
        {"a bad expiry date", false, "1", "2", "2", "", "2024-02-30", "日期输入错误!正确格式 : 2000-01-30", "", 2},
    };
    for (const Case& c : cases) {
        // Option 18 decides whether a price or amount of 0 is accepted; a quantity of 0 is refused
        // in the case that runs without it.
        option(18, c.zeroValues);
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmEditWareJobPrice*>(&d);
            ASSERT_TRUE(f) << c.name;
            f->Edit1->setText(QString::fromUtf8(c.qty));
            f->Edit2->setText(QString::fromUtf8(c.price));
            f->Edit3->setText(QString::fromUtf8(c.amount));
            f->edtProduceDate->setText(QString::fromUtf8(c.produce));
            f->edtOverdueDate->setText(QString::fromUtf8(c.overdue));
            f->Ok_Button->click();
            // A refused dialog stays open and would keep the modal call waiting, so it is
            // cancelled. An accepted one has already closed itself.
            if (f->isVisible())
                f->Cancel_Button->click();
        });
        ScopedMessageAnswers answers;
        TWareJobValues v;
        // The result tells whether the dialog was accepted, so it is true exactly for the cases
        // without a message.
        const bool ok = EditWareJobPrice(goods, QString(), 0, v, QStringLiteral("NEW"), false);
        EXPECT_EQ(ok, !c.message) << c.name;
        if (c.message)
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        else
            EXPECT_TRUE(answers.texts().isEmpty()) << c.name << answers.texts().join(QLatin1Char('|')).toStdString();
        // The slashes of 2024/03/05 come back as dashes, while the refused 2024-13-01 comes back
        // as it was typed.
        EXPECT_EQ(v.ProduceDate, QString::fromUtf8(c.produceBack)) << c.name;
        EXPECT_DOUBLE_EQ(v.Price, c.priceBack) << c.name;
    }
    // Quantity and amount of different signs.
    option(18, false);
    ScopedModalHook hook([](QDialog& d) {
        auto* f = qobject_cast<TfrmEditWareJobPrice*>(&d);
        ASSERT_TRUE(f);
        f->Ok_Button->click();
        if (f->isVisible())
            f->Cancel_Button->click();
    });
    ScopedMessageAnswers answers;
    TWareJobValues v;
    // The amount of 3 differs from 2 × 1. Pressing OK without leaving a box must not recalculate
    // it, so 3 is what comes back.
    v.Quantity = 2;
    v.Price = 1;
    v.Amount = 3;
    // Opened with values: they are shown and come back.
    EXPECT_TRUE(EditWareJobPrice(goods, QString(), 0, v, QStringLiteral("MOD"), false));
    EXPECT_DOUBLE_EQ(v.Amount, 3);
}

TEST_F(LineDialogsTest, BatchLineDerivesAMissingDateFromTheShelfLife)
{
    // With 30 days, 2024-03-01 leads to 2024-03-31 and the same step leads back. The calculation
    // fills an empty box but does not overwrite a date that is already there, and 0 days gives it
    // nothing to work with.
    struct Case {
        const char* name;
        int days;
        const char *produce, *overdue;
        bool leaveProduce;
        const char *wantProduce, *wantOverdue;
    } cases[] = {
        {"expiry from production", 30, "2024-03-01", "", true, "2024-03-01", "2024-03-31"},
        {"production from expiry", 30, "", "2024-03-31", false, "2024-03-01", "2024-03-31"},
        {"no shelf life fills nothing", 0, "2024-03-01", "", true, "2024-03-01", ""},
        {"a given expiry stays", 30, "2024-03-01", "2025-01-01", true, "2024-03-01", "2025-01-01"},
    };
    for (const Case& c : cases) {
        TfrmEditWareJobPrice f;
        f.UsefulDays = c.days;
        f.Open({}, false);
        f.edtProduceDate->setText(QString::fromUtf8(c.produce));
        f.edtOverdueDate->setText(QString::fromUtf8(c.overdue));
        // Each case leaves one date box, and it is the other box that may be filled from it.
        c.leaveProduce ? f.ProduceDateExit() : f.OverdueDateExit();
        EXPECT_EQ(f.edtProduceDate->text(), QString::fromUtf8(c.wantProduce)) << c.name;
        EXPECT_EQ(f.edtOverdueDate->text(), QString::fromUtf8(c.wantOverdue)) << c.name;
    }
    // A picker writes its date into its box.
    TfrmEditWareJobPrice f;
    f.Open({}, false);
    // The date is set on the picker alone; the text box beside it has to follow in year-month-day
    // form.
    f.dtpOverdueDate->setDate(QDate(2027, 5, 6));
    EXPECT_EQ(f.edtOverdueDate->text(), QStringLiteral("2027-05-06"));
}

TEST_F(LineDialogsTest, StrictSerialBatchTakesItsQuantityFromTheSerialsOrTheUnits)
{
    // Five serials typed as a range set the quantity the box may not be typed into.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* serials = qobject_cast<TfrmQuerySerialNoInput*>(&d)) {
            serials->edtFrom->setText(QStringLiteral("B001"));
            serials->edtTo->setText(QStringLiteral("B005"));
            // Stands for pressing Enter in the second box, which turns the range B001 to B005 into
            // rows; the select action then closes the dialog with them.
            serials->edtToEnter();
            serials->tbSelect->trigger();
            return;
        }
        auto* f = qobject_cast<TfrmEditWareJobPrice*>(&d);
        ASSERT_TRUE(f);
        // The last argument of the call below is true, which locks the quantity box: the number
        // has to come from the serials.
        EXPECT_TRUE(f->Edit1->isReadOnly());
        f->InputSerials();
        EXPECT_DOUBLE_EQ(ParseFloat(f->Edit1->text()), 5);
        f->Edit2->setText(QStringLiteral("4"));
        // Leaving the price multiplies it by the number of serials: 5 × 4 = 20.
        f->Edit2Exit();
        EXPECT_DOUBLE_EQ(ParseFloat(f->Edit3->text()), 20);
        f->Ok_Button->click();
    });
    TWareJobValues v;
    ASSERT_TRUE(EditWareJobPrice(goods, QString(), 0, v, QStringLiteral("NEW"), true));
    EXPECT_DOUBLE_EQ(v.Quantity, 5);
    // The serials travel in one text. Its count must agree with the quantity, and B003, which was
    // not typed, must be in it.
    EXPECT_EQ(GetSerialNoCount(v.SerialText), 5);
    EXPECT_TRUE(SerialNoExists(v.SerialText, QStringLiteral("B003")));

    // 辅助数量: two boxes at 36 give 24 pieces at 3, the amount following.
    ScopedModalHook units([&](QDialog& d) {
        if (auto* u = qobject_cast<TfrmMoreUnitQtyInput*>(&d)) {
            // The base row is emptied first so that nothing standing there adds to the two boxes.
            u->MainGrid->SetCells(3, 1, QString());
            u->MainGrid->SetCells(4, 1, QString());
            u->MainGrid->SetCells(3, 2, QStringLiteral("2"));
            u->MainGrid->SetCells(4, 2, QStringLiteral("36"));
            u->bbYes->click();
            return;
        }
        auto* f = qobject_cast<TfrmEditWareJobPrice*>(&d);
        ASSERT_TRUE(f);
        // The click returns after the units dialog has closed, so the quantity and price are in
        // place when OK is pressed.
        f->bbUnitGrid->click();
        f->Ok_Button->click();
    });
    TWareJobValues w;
    ASSERT_TRUE(EditWareJobPrice(goods, QString(), 0, w, QStringLiteral("NEW"), false));
    // 2 × 12 = 24 pieces at 36 ÷ 12 = 3 each, which makes the amount 72.
    EXPECT_DOUBLE_EQ(w.Quantity, 24);
    EXPECT_DOUBLE_EQ(w.Price, 3);
    EXPECT_DOUBLE_EQ(w.Amount, 72);
}

// ---- a range of serials

TEST_F(LineDialogsTest, ARangeOfAHundredSerialsGivesAHundredRows)
{
    ScopedModalHook hook([](QDialog& d) {
        auto* f = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        ASSERT_TRUE(f);
        f->edtFrom->setText(QStringLiteral("SN0001"));
        f->edtTo->setText(QStringLiteral("SN0100"));
        // Both ends belong to the range, so SN0001 to SN0100 makes 100 serials with their leading
        // zeros kept.
        f->edtToEnter();
        // The same range again adds nothing: every serial stands already.
        f->edtToEnter();
        f->tbSelect->trigger();
    });
    ScopedMessageAnswers answers;
    QString text;
    double count = 0;
    ASSERT_TRUE(InputBillSerialNo(QStringLiteral("StockWare"), 112, 4, text, count, goods, QString(), QString(), 0, 0,
                                  false, 0));
    // The count stays 100 although the range was entered twice.
    EXPECT_EQ(count, 100);
    EXPECT_EQ(GetSerialNoCount(text), 100);
    EXPECT_TRUE(SerialNoExists(text, QStringLiteral("SN0001")));
    EXPECT_TRUE(SerialNoExists(text, QStringLiteral("SN0100")));
    EXPECT_FALSE(SerialNoExists(text, QStringLiteral("SN0101")));
    // The repeated range is skipped silently, without a message about duplicates.
    EXPECT_TRUE(answers.texts().isEmpty());
}

// ---- memos

class MemoDialogTest : public LineDialogsTest {
protected:
    // A memo saved the user's way, through the edit dialog's add.
    QString addMemo(const QString& content, bool isPrivate = true, bool executed = false)
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
            ASSERT_TRUE(f);
            f->Edit_Content->setPlainText(content);
            f->cbx_Private->setChecked(isPrivate);
            f->cbx_Execute->setChecked(executed);
            f->bbYes->click();
        });
        QString id;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The id
        // 00000 with operation A asks for a new memo, and the new record's id comes back in the
        // last argument.
        EXPECT_TRUE(EditBasicInfoMemo(QStringLiteral("00000"), 0, QLatin1Char('A'), 1, {}, id));
        return id;
    }

    // Links a stored memo to the partner and goods (the pickers are the selection dialog's).
    void link(const QString& id)
    {
        // Ids and names are both written, because the picker is later expected to hand back both.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAADA SET ClientID = '%1', ClientName = '客户甲', WareID = '%2', "
                                            "WareName = '机油' WHERE SelfID = '%3'")
                                 .arg(partner, goods, id)));
    }

    // Reads one column of a memo straight from the database, so a test sees what was saved and not
    // what a dialog shows.
    QString stored(const QString& id, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM AAAAADA WHERE SelfID = '%2'").arg(QLatin1String(column), id)).toString();
    }

    // Leaves out row 00000, so the number is that of the memos a test has added.
    int memoCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADA WHERE SelfID <> '00000'")).toInt(); }
};

TEST_F(MemoDialogTest, EditDialogSavesANewMemoAndRefusesUnpickedLinks)
{
    QString rowContent;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("基本信息--备忘录录入框"));
        // The first page holds the memo list, which has no use when a single memo is edited, so
        // its tab is hidden.
        EXPECT_FALSE(f->PageControl1->isTabVisible(0));
        EXPECT_EQ(f->bbYes->text(), QStringLiteral("保存(&S)"));
        EXPECT_TRUE(f->cbx_Private->isChecked());
        EXPECT_FALSE(f->cbx_Execute->isChecked());
        // Two spaces count as empty content. A client or goods name that was typed and not picked
        // has no record behind it and is refused with its own message.
        struct Refusal {
            const char *content, *client, *ware, *message;
        } refusals[] = {
            {"  ", "", "", "备忘内容不能为空！"},
            {"回访", "手写客户", "", "请选择正确的客户！"},
            {"回访", "", "手写商品", "请选择正确的商品！"},
        };
        for (const Refusal& r : refusals) {
            // A new collector in each round, so the comparison sees the message of this refusal
            // alone.
            ScopedMessageAnswers answers;
            f->Edit_Content->setPlainText(QString::fromUtf8(r.content));
            f->Edit_Client->setText(QString::fromUtf8(r.client));
            f->Edit_Ware->setText(QString::fromUtf8(r.ware));
            f->bbYes->click();
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(r.message)});
            EXPECT_TRUE(f->isVisible());
        }
        // The last refusal left an unpicked goods name in the box; it would block the save that
        // follows.
        f->Edit_Ware->clear();
        f->Edit_Content->setPlainText(QStringLiteral("周五回访客户甲"));
        f->date_MemoDate->setDate(QDate(2026, 4, 3));
        f->cbx_Private->setChecked(false);
        f->bbYes->click();
    });
    QString id;
    ASSERT_TRUE(EditBasicInfoMemo(QStringLiteral("00000"), 0, QLatin1Char('A'), 1,
                                  [&](QChar op, const QString&, const TRowValueFunc& value) {
                                      EXPECT_EQ(op, QLatin1Char('A'));
                                      // The callback lets the caller refresh its own row after a
                                      // save. Column 6 is asked for here and holds the content,
                                      // the same column the picker test reads.
                                      value(false, 6, rowContent);
                                  },
                                  id));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(memoCount(), 1);
    EXPECT_EQ(stored(id, "Content"), QStringLiteral("周五回访客户甲"));
    // Just the first ten characters are compared, so a time stored after the date does not matter.
    EXPECT_EQ(stored(id, "MemoDate").left(10), QStringLiteral("2026-04-03"));
    EXPECT_EQ(stored(id, "Private"), QStringLiteral("0"));
    EXPECT_EQ(rowContent, QStringLiteral("周五回访客户甲"));
}

TEST_F(MemoDialogTest, ViewedMemoCannotBeSavedAndAModifiedOneKeepsItsID)
{
    const QString id = addMemo(QStringLiteral("原文"));
    ASSERT_FALSE(id.isEmpty());
    ScopedModalHook view([](QDialog& d) {
        auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Edit_Content->toPlainText(), QStringLiteral("原文"));
        // Operation R shows the memo with its text locked and the save button disabled, so
        // cancelling is the way out and the call returns false.
        EXPECT_TRUE(f->Edit_Content->isReadOnly());
        EXPECT_FALSE(f->bbYes->isEnabled());
        f->bbCancel->click();
    });
    QString newId;
    EXPECT_FALSE(EditBasicInfoMemo(id, 0, QLatin1Char('R'), 1, {}, newId));

    ScopedModalHook modify([](QDialog& d) {
        auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
        ASSERT_TRUE(f);
        f->Edit_Content->setPlainText(QStringLiteral("改后"));
        f->cbx_Execute->setChecked(true);
        f->bbYes->click();
    });
    ASSERT_TRUE(EditBasicInfoMemo(id, 0, QLatin1Char('M'), 1, {}, newId));
    // Operation M hands back the id it was given, and the count of 1 confirms that no copy was
    // made.
    EXPECT_EQ(newId, id);
    EXPECT_EQ(memoCount(), 1);
    EXPECT_EQ(stored(id, "Content"), QStringLiteral("改后"));
    EXPECT_EQ(stored(id, "Execute"), QStringLiteral("1"));
}

TEST_F(MemoDialogTest, PickerListsThePartnersMemosAndHandsTheChosenOneBack)
{
    // Three memos: one linked to the partner, one linked to nobody, and one linked but already
    // executed. By default the picker should list the first alone.
    const QString linked = addMemo(QStringLiteral("给客户甲送货"));
    link(linked);
    addMemo(QStringLiteral("无关的"));
    const QString done = addMemo(QStringLiteral("已送"), true, true);
    link(done);

    QStringList listed, withExecuted;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->bbYes->text(), QStringLiteral("选择(&Y)"));
        EXPECT_FALSE(f->cbxShowExec->isHidden());
        // Collects the content column from row 1 down and passes over blank rows, as the grid has
        // more rows than memos.
        auto contents = [f] {
            QStringList out;
            for (int r = 1; r < f->MainGrid->RowCount(); ++r)
                if (!f->MainGrid->GetGridCell(6, r).isEmpty())
                    out << f->MainGrid->GetGridCell(6, r);
            return out;
        };
        listed = contents();
        f->cbxShowExec->click();
        withExecuted = contents();
        // The second click hides the executed memo again, so the choice below is made from the
        // default list.
        f->cbxShowExec->click();
        // An empty row chooses nothing.
        f->MainGrid->SetRow(5);
        f->bbYes->click();
        // Choosing on the empty row must leave the dialog open. A closed dialog would make the
        // next steps meaningless, hence the assertion.
        ASSERT_TRUE(f->isVisible());
        f->MainGrid->SetRow(1);
        f->bbYes->click();
    });
    TMemoReturn memo;
    // Old content is put in first to show that the picker overwrites the record and does not
    // merely leave it alone.
    memo.Content = QStringLiteral("stale");
    ASSERT_TRUE(SelectBasicInfoMemo(partner, QString(), QString(), memo));
    EXPECT_EQ(listed, QStringList{QStringLiteral("给客户甲送货")});
    EXPECT_EQ(withExecuted, (QStringList{QStringLiteral("给客户甲送货"), QStringLiteral("已送")}));
    EXPECT_EQ(memo.ClientID, partner);
    EXPECT_EQ(memo.ClientName, QStringLiteral("客户甲"));
    EXPECT_EQ(memo.WareID, goods);
    EXPECT_EQ(memo.WareName, QStringLiteral("机油"));
    EXPECT_EQ(memo.Content, QStringLiteral("给客户甲送货"));

    // Cancelled: nothing chosen, and the record stays emptied.
    ScopedModalHook cancel([](QDialog& d) { qobject_cast<TfrmBasicInfoMemo*>(&d)->bbCancel->click(); });
    memo.Content = QStringLiteral("stale");
    EXPECT_FALSE(SelectBasicInfoMemo(partner, QString(), QString(), memo));
    // The record is emptied even when the user cancels, so a caller must not expect its earlier
    // content to survive.
    EXPECT_TRUE(memo.Content.isEmpty());
}

TEST_F(MemoDialogTest, PickerOpensAMemoOnTheEditPageAndSavesTheChange)
{
    const QString id = addMemo(QStringLiteral("初稿"));
    link(id);
    ScopedModalHook hook([](QDialog& d) {
        auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
        ASSERT_TRUE(f);
        // Without a memo in the current row the list page stays.
        f->MainGrid->SetRow(4);
        // Changing the page is what loads the memo for editing. On an empty row the change is
        // undone and the list stays in front.
        f->PageControl1->setCurrentWidget(f->TabSheet2);
        ASSERT_TRUE(f->OnListPage());
        f->MainGrid->SetRow(1);
        f->PageControl1->setCurrentWidget(f->TabSheet2);
        ASSERT_FALSE(f->OnListPage());
        // The button follows the page: it chooses on the list page and saves on the edit page.
        EXPECT_EQ(f->bbYes->text(), QStringLiteral("保存(&S)"));
        EXPECT_EQ(f->Edit_Client->text(), QStringLiteral("客户甲"));
        EXPECT_EQ(f->Edit_Content->toPlainText(), QStringLiteral("初稿"));
        f->Edit_Content->setPlainText(QStringLiteral("定稿"));
        f->bbYes->click();
    });
    TMemoReturn memo;
    // The goods act as the filter here, with no partner given. Saving from the edit page also ends
    // the call with true.
    EXPECT_TRUE(SelectBasicInfoMemo(QString(), goods, QString(), memo));
    EXPECT_EQ(memoCount(), 1);
    EXPECT_EQ(stored(id, "Content"), QStringLiteral("定稿"));
    // Just the text was changed; the link to the partner has to survive the save.
    EXPECT_EQ(stored(id, "ClientID"), partner);
}

TEST_F(MemoDialogTest, AnOperatorIsToldWhenTheMemoMayNotBeSavedAndNothingChanges)
{
    // Saved as not private, because another operator has to find it in the list below.
    const QString notice = addMemo(QStringLiteral("管理员的公告"), false);
    const QString clerk = QStringLiteral("00009");
    struct Case {
        const char* name;
        // Pairs of function number and kind of right that the clerk is given.
        QList<QPair<int, int>> rights;
        const char* message;
    } cases[] = {
        {"no right to change memos", {{318, 1}}, "您没有使用此项功能的权限！"},
        {"another operator's memo", {{318, 1}, {318, 2}, {318, 3}}, "数据库操作失败！"},
    };
    for (const Case& c : cases) {
        QString rights(8000, QLatin1Char('0'));
        for (const auto& [function, kind] : c.rights)
            rights[function * 7 + kind - 1] = QLatin1Char('1');
        // Replacing lets the second case give the same clerk a different set of rights.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({clerk, store::hashPassword(QStringLiteral("pw")), rights});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        ASSERT_EQ(LoginOperator(clerk, QStringLiteral("pw")), 0) << c.name;
        // The login changes the operator at the server; the program's own login context is set by
        // hand to the same person and rights.
        LoginContext().UserID = clerk;
        LoginContext().RightsText = rights;
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
            ASSERT_TRUE(f) << c.name;
            f->MainGrid->SetRow(1);
            f->PageControl1->setCurrentWidget(f->TabSheet2);
            ASSERT_FALSE(f->OnListPage()) << c.name;
            f->Edit_Content->setPlainText(QStringLiteral("职员改的"));
            // Lives inside the hook so that it collects the messages of the save alone; they are
            // copied out before it goes.
            ScopedMessageAnswers answers;
            f->bbYes->click();
            shown = answers.texts();
            // A failed save keeps the dialog open with the typed text, so it has to be cancelled
            // for the call to return.
            EXPECT_TRUE(f->isVisible()) << c.name;
            f->bbCancel->click();
        });
        TMemoReturn memo;
        EXPECT_FALSE(SelectBasicInfoMemo(QString(), QString(), QString(), memo)) << c.name;
        // Without the change right the memo is refused for lack of permission. With it the attempt
        // goes further, but the save of another operator's memo fails and a different message
        // appears.
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_EQ(stored(notice, "Content"), QStringLiteral("管理员的公告")) << c.name;
    }
    EXPECT_EQ(memoCount(), 1);
}

TEST_F(MemoDialogTest, PickedPartnerGoodsAndSupplierComeFromTheSelection)
{
    // One request to the selection dialog: the kind of record, the way it was asked for and the
    // text passed along.
    struct Asked {
        QChar kind, mode;
        QString text;
        bool operator==(const Asked&) const = default;
    };
    QList<Asked> asked;
    // Stands in for the selection dialog and answers at once: the goods for kind P, the partner
    // for any other kind. Returning true means that a record was picked.
    SetSelectBasicHandler([&](QChar kind, QChar mode, const QString& text, int, QString& id, QString& name) {
        asked << Asked{kind, mode, text};
        id = kind == QLatin1Char('P') ? goods : partner;
        name = kind == QLatin1Char('P') ? QStringLiteral("机油") : QStringLiteral("客户甲");
        return true;
    });
    ScopedModalHook hook([&](QDialog& d) {
        // The same hook serves the memo dialog and later the batch line dialog, which asks for its
        // partner through the same handler.
        if (auto* job = qobject_cast<TfrmEditWareJobPrice*>(&d)) {
            job->edtClient->setText(QStringLiteral("客"));
            job->PickClient(true);
            job->Edit1->setText(QStringLiteral("1"));
            job->Edit2->setText(QStringLiteral("1"));
            job->Edit3->setText(QStringLiteral("1"));
            job->Ok_Button->click();
            return;
        }
        auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
        ASSERT_TRUE(f);
        f->Edit_Content->setPlainText(QStringLiteral("带关联"));
        f->Edit_Client->setText(QStringLiteral("客"));
        f->Edit_Client->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key goes to the dialog and not to the box, so it is the dialog that has to see which
        // box has the focus; that is why the focus is set first.
        QApplication::sendEvent(f, &enter);
        EXPECT_EQ(f->Edit_Client->text(), QStringLiteral("客户甲"));
        f->Edit_Ware->OnButtonClick(f->Edit_Ware);
        f->bbYes->click();
    });
    QString id;
    ASSERT_TRUE(EditBasicInfoMemo(QStringLiteral("00000"), 0, QLatin1Char('A'), 1, {}, id));
    EXPECT_EQ(stored(id, "ClientID"), partner);
    EXPECT_EQ(stored(id, "WareName"), QStringLiteral("机油"));
    TWareJobValues v;
    ASSERT_TRUE(EditWareJobPrice(goods, QString(), 0, v, QStringLiteral("NEW"), false));
    EXPECT_EQ(v.ClientID, partner);
    // The handler refers to local variables of this test, so it is removed before they go out of
    // scope.
    SetSelectBasicHandler({});
    // Enter searches by the typed text, the button shows the whole list.
    EXPECT_EQ(asked, (QList<Asked>{{QLatin1Char('B'), QLatin1Char('2'), QStringLiteral("客")},
                                   {QLatin1Char('P'), QLatin1Char('0'), QString()},
                                   {QLatin1Char('B'), QLatin1Char('0'), QStringLiteral("客")}}));
}

TEST_F(MemoDialogTest, EscAsksWhetherToSaveUnlessTheMemoIsOnlyViewed)
{
    const QString viewed = addMemo(QStringLiteral("只读"));
    struct Case {
        const char* name;
        QChar op;
        QString selfId;
        // The answers given to the question in advance: myok for yes and mycancel for no. A viewed
        // memo needs none.
        QStringList answers;
        bool saved;
        int questions;
    } cases[] = {
        {"yes saves and closes", QLatin1Char('A'), QStringLiteral("00000"), {QStringLiteral("myok")}, true, 1},
        {"no closes without saving", QLatin1Char('A'), QStringLiteral("00000"), {QStringLiteral("mycancel")}, false, 1},
        {"a viewed memo closes at once", QLatin1Char('R'), viewed, {}, false, 0},
    };
    for (const Case& c : cases) {
        // The count grows with the cases, so each one is compared with its own starting number.
        const int before = memoCount();
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmBasicInfoMemo*>(&d);
            ASSERT_TRUE(f) << c.name;
            // A viewed memo is read-only, so text is entered just where the operation allows it.
            if (c.op != QLatin1Char('R'))
                f->Edit_Content->setPlainText(QStringLiteral("按Esc"));
            ScopedMessageAnswers answers(c.answers);
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(f, &esc);
            // Counts this one question among the messages, so the viewed memo must produce none
            // and the other two exactly one.
            EXPECT_EQ(answers.texts().count(QStringLiteral("是：保存基本信息，继续录入。\r否：不保存基本信息，并退出。")), c.questions)
                << c.name;
            EXPECT_FALSE(f->isVisible()) << c.name;
        });
        QString id;
        // True is returned for the saved memo alone; a refused save and a viewed memo both give
        // false and leave the count as it was.
        EXPECT_EQ(EditBasicInfoMemo(c.selfId, 0, c.op, 1, {}, id), c.saved) << c.name;
        EXPECT_EQ(memoCount(), before + (c.saved ? 1 : 0)) << c.name;
    }
}

} // namespace linedialogs
