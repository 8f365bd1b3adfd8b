// The selection dialog for the kinds beside goods: payment accounts by the bill's account filter,
// bill types, serial numbers with their goods, colours of a goods with its sizes, and the column
// sets the system options choose for partners and carriers.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/SelectRules.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"
#include "forms/MessageForm.h"
#include "core/server/Calls.h"
#include "core/login/Rights.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

using ycb::TBaseArray;

namespace {

using Script = std::function<void(TfrmSelectBasic&)>;

// Drives the selection dialog in-process without a person at the screen. A test queues scripts,
// calls SelectBasic, and the modal hook hands the dialog it opens to the script at the front of
// the queue, which reads the grid or sends keys. The script stores what it saw in the test's
// locals, and the test compares them with the picks once SelectBasic has returned. Queue order
// must therefore match the order in which dialogs open. SetUp logs in against a home of its own,
// and TearDown puts the environment and the system options back.
class SelectKindsTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Kept so TearDown can put the variable back; the environment belongs to the whole
        // process, so a changed value would reach the tests that run afterwards.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        // A fatal assertion inside a helper leaves just that helper. The wrapper makes a failed
        // login end SetUp too, before the hook is installed on a half-started client.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0012"), QStringLiteral("种类")));
        InstallMessageForms();
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            // Counted ahead of the cast and the script lookup, so a dialog of another type or one
            // with no script waiting still shows up in the count.
            ++shown;
            auto* form = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(form);
            if (scripts.empty())
                return;
            // Copied out and removed before it runs: the queue is already in step if the script
            // itself causes another dialog to open, and the callable stays alive while it
            // executes.
            Script s = scripts.front();
            scripts.pop_front();
            s(*form);
        });
    }
    void TearDown() override
    {
        // The hook's callback captures this fixture, so it is released before the client it works
        // with is stopped.
        dialogs.reset();
        stopClient();
        ClearWareRember();
        // These are the options the tests below switch. They are set through a free function
        // rather than held in the fixture, so they are turned off here instead of carrying over
        // into the next test.
        for (int option : {26, 100, 155})
            SetSysOption(option, false);
        // qgetenv gives an empty array for an unset variable as well as an empty one; in both
        // cases the home falls back to YCB_TEST_HOME.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Inserts a tree row under the given parent and returns its new id, which the tests use as a
    // parent, a foreign key or an expected pick. A failed insert is reported with EXPECT because
    // ASSERT needs a function returning void; the test then carries on with whatever id was left.
    QString add(const QString& table, const QString& parent, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, parent, values, &id, &error), 0) << error.toStdString();
        return id;
    }
    // A failing statement is a fatal failure, but it returns from this helper alone; the calling
    // test continues and ends up marked as failed.
    void exec(const QString& sql)
    {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    }
    // The texts of `col` for every listed row, in row order.
    static QStringList listed(TfrmSelectBasic& d, int col = 3)
    {
        QStringList out;
        // Starts below row 0 and stops at the first row whose link cell in column 1 is empty. A
        // grid that keeps blank rows at its end therefore yields no empty strings, and an empty
        // list gives an empty result.
        for (int r = 1; r < d.MainGrid->RowCount() && !d.MainGrid->LinkGrid()->GetGridCell(1, r).isEmpty(); ++r)
            out << d.MainGrid->GetGridCell(col, r);
        return out;
    }
    // Returns the first row whose text equals the argument exactly, or -1. Unlike listed() it does
    // not stop at an empty link cell.
    static int rowOf(TfrmSelectBasic& d, const QString& text, int col = 3)
    {
        for (int r = 1; r < d.MainGrid->RowCount(); ++r)
            if (d.MainGrid->GetGridCell(col, r) == text)
                return r;
        return -1;
    }
    // Moves to the named row and presses Return on the grid. What follows depends on the row: a
    // class opens and the list changes, while an entry is chosen and ends the dialog. Scripts
    // therefore call listed() before this step when they need the list being left.
    static void enterOn(TfrmSelectBasic& d, const QString& text, int col = 3)
    {
        const int r = rowOf(d, text, col);
        ASSERT_GT(r, 0) << text.toStdString();
        d.MainGrid->SetRow(r);
        QTest::keyClick(d.MainGrid, Qt::Key_Return);
    }

    QByteArray savedHome;
    std::unique_ptr<ScopedModalHook> dialogs;
    // Scripts capture the test's locals by reference, so a script has to be consumed by the
    // SelectBasic call it was queued for. One left over would go to the next dialog, possibly
    // after those locals are gone.
    std::deque<Script> scripts;
    int shown = 0;
};

TEST_F(SelectKindsTest, PaymentAccountPickOffersTheAccountsOfTheBillsFilter)
{
    const QStringList cashAndBank{"现金", "银行存款", "支付宝", "微信支付", "条码支付", "聚合支付", "轻卡支付"};
    // The filter comes from bill type and flag; mode '2' adds a search by text. With "支付" five of
    // the seven names match, as 现金 and 银行存款 do not contain it. A text that matches nothing, quotes
    // included, is expected to give the same seven accounts as no search.
    struct Case {
        int billType, flag;
        bool prepaidOption;
        QChar mode;
        const char* text;
        QStringList expected;
    } cases[] = {
        {171, 1, true, '0', "", cashAndBank},
        {114, 0, true, '0', "", {"预收账款"}},
        {111, 0, true, '0', "", {"预付账款"}},
        {115, 0, true, '0', "", QStringList(cashAndBank) << "预收账款"},
        {115, 0, false, '0', "", cashAndBank}, // without option 155 the advance accounts stay out
        {171, 1, true, '2', "支付", {"支付宝", "微信支付", "条码支付", "聚合支付", "轻卡支付"}},
        {171, 1, true, '2', "无此科目", cashAndBank}, // nothing found: the whole list
        {171, 1, true, '2', "x' OR '1'='1", cashAndBank},
    };
    for (const Case& c : cases) {
        // Set before the filter is computed and the dialog opened. The two rows for bill type 115
        // differ in this option alone: on, the list has eight accounts ending in 预收账款; off, seven.
        SetSysOption(155, c.prepaidOption);
        QStringList names;
        QString caption;
        bool closedByEscape = false;
        scripts.push_back([&](TfrmSelectBasic& d) {
            names = listed(d);
            caption = d.windowTitle();
            // The dialog's state is read straight after the key, inside the script, so the test
            // shows that Esc itself closed it and not something that ran after the script
            // returned.
            QTest::keyClick(&d, Qt::Key_Escape);
            closedByEscape = !d.isVisible() && d.result() == QDialog::Rejected;
        });
        TBaseArray picks;
        const int filter = GetBillSelectFilter('A', c.billType, c.flag);
        EXPECT_FALSE(SelectBasic('A', c.mode, QString::fromUtf8(c.text), QStringLiteral("0000100004"), QString(), c.billType,
                                 0x0005, picks, filter));
        EXPECT_EQ(names, c.expected) << c.billType << " " << c.text;
        EXPECT_EQ(caption, "请选择现金银行科目：");
        EXPECT_TRUE(closedByEscape) << c.billType;
    }
}

// A class opened from the cash-and-bank list is left again the way it was entered: Esc or a
// right click on its rows brings the list back, and Esc there closes the picker.
TEST_F(SelectKindsTest, AClassOpenedFromTheCashAndBankListClimbsBackByEscOrRightClick)
{
    const QStringList cashAndBank{"现金", "银行存款", "支付宝", "微信支付", "条码支付", "聚合支付", "轻卡支付"};
    for (bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "right click" : "Esc");
        QStringList inside, back;
        bool closed = false;
        scripts.push_back([&](TfrmSelectBasic& d) {
            // Return on 银行存款 opens it as a class, so the next listing shows its contents. Its
            // difference from the starting list is asserted below; without that, finding the
            // starting list again would prove nothing.
            enterOn(d, QStringLiteral("银行存款"));
            inside = listed(d);
            // Qt delivers mouse events of a scrolling view to its viewport, and CellRect is used
            // in those coordinates, so the click goes there and lands in the middle of the name
            // cell of the first row.
            if (byMouse)
                QTest::mouseClick(d.MainGrid->viewport(), Qt::RightButton, {}, d.MainGrid->CellRect(3, 1).center());
            else
                QTest::keyClick(d.MainGrid, Qt::Key_Escape);
            back = listed(d);
            // The same key now has the other meaning: the first step back has returned to the
            // starting list, so this Esc closes the picker with no choice.
            QTest::keyClick(d.MainGrid, Qt::Key_Escape);
            closed = !d.isVisible() && d.result() == QDialog::Rejected;
        });
        TBaseArray picks;
        EXPECT_FALSE(SelectBasic('A', '0', QString(), QStringLiteral("0000100004"), QString(), 171, 0x0005, picks,
                                 GetBillSelectFilter('A', 171, 1)));
        EXPECT_NE(inside, cashAndBank) << "Enter opens the class";
        EXPECT_EQ(back, cashAndBank);
        EXPECT_TRUE(closed);
    }
}

TEST_F(SelectKindsTest, AccountPickFromTheTopBrowsesTheAccountClasses)
{
    QStringList top, assets;
    // No root and no account filter are passed, so the dialog starts at the top classes. Return is
    // pressed twice: on 资产 it opens a class, on 现金, which is an entry, it makes the choice and
    // ends the dialog.
    scripts.push_back([&](TfrmSelectBasic& d) {
        top = listed(d);
        enterOn(d, QStringLiteral("资产"));
        assets = listed(d);
        enterOn(d, QStringLiteral("现金"));
    });
    TBaseArray picks;
    // Fatal on failure, like the size check below it, because the following lines index into
    // picks.
    ASSERT_TRUE(SelectBasic('A', '0', QString(), QString(), QString(), 171, 0x0005, picks));
    EXPECT_TRUE(top.contains("资产") && top.contains("负债")) << top.join(',').toStdString();
    EXPECT_TRUE(assets.contains("银行存款"));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].SelfID, "0000100003");
}

TEST_F(SelectKindsTest, BillTypePickOffersGoodsBillsOrTheJournalsTypesAndReturnsTheType)
{
    // The flags and the root both shape the list. Rows one and two share root "00000" and differ
    // in bit 0x0040, which removes 收款单; row three uses root "Cour", where 付款单 is offered and 销售订货单
    // is not. A null absent means there is nothing to check for.
    struct Case {
        quint16 flags;
        const char* root;
        const char* present;
        const char* absent;
        const char* pick;
        int type;
    } cases[] = {
        {0x0001, "00000", "进货订货单", nullptr, "收款单", 171},
        {0x0041, "00000", "进货入库单", "收款单", "销售出库单", 115},  // goods bills only
        {0x0001, "Cour", "付款单", "销售订货单", "付款单", 172},        // orders never reach the journal
    };
    for (const Case& c : cases) {
        QStringList names;
        scripts.push_back([&](TfrmSelectBasic& d) {
            // For this kind the name to match stands in column 2, not in the default column 3,
            // both when listing and when choosing.
            names = listed(d, 2);
            enterOn(d, QString::fromUtf8(c.pick), 2);
        });
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic('I', '0', QString(), QString::fromUtf8(c.root), QString(), 0, c.flags, picks)) << c.pick;
        EXPECT_TRUE(names.contains(QString::fromUtf8(c.present))) << c.present;
        if (c.absent)
            EXPECT_FALSE(names.contains(QString::fromUtf8(c.absent))) << c.absent;
        ASSERT_EQ(picks.size(), 1);
        // The choice is carried by the numeric type in BillType; for example 收款单 comes back as
        // 171.
        EXPECT_EQ(picks[0].BillType, c.type);
        EXPECT_EQ(picks[0].LongName, QString::fromUtf8(c.pick));
    }
}

TEST_F(SelectKindsTest, SerialNumberPickListsSerialsWithTheirGoodsAndReturnsTheSerial)
{
    const QString phone = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                              {{"CodeName", "M01"}, {"LongName", "对讲机"}, {"StrictSerial", 1}});
    const QString radio = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                              {{"CodeName", "M02"}, {"LongName", "车载收音机"}, {"StrictSerial", 1}});
    // Two serials of the first goods lie in warehouse 00001 and one of the second in 00002, and
    // just one has a memo. The filters below can thus be told apart by which serials remain. The
    // two-argument arg() fills both places in one pass, repeated %1 included.
    exec(QStringLiteral("INSERT INTO AAAAAEW(SerialNo, Memo, WareID, StockID) VALUES('SN-100', '新到', '%1', '00001'), "
                        "('SN-200', '', '%1', '00001'), ('RX-300', '', '%2', '00002')")
             .arg(phone, radio));
    // Slot is the index in the filter box, and 0 leaves the list as it opened. Slot 1 is tried
    // twice: "RX-3" finds RX-300 by the start of its serial, "M01" finds both serials of the goods
    // with that code.
    struct Case {
        int slot;
        const char* text;
        const char* stock;
        QStringList serials;
    } cases[] = {
        {0, "", "", {"SN-100", "SN-200", "RX-300"}},
        {4, "SN-2", "", {"SN-200"}},           // the serial-number slot
        {1, "RX-3", "", {"RX-300"}},           // the code slot: a scanned serial number
        {1, "M01", "", {"SN-100", "SN-200"}},  // the code slot: the goods code
        {2, "收音", "", {"RX-300"}},           // the goods name
        {5, "新到", "", {"SN-100"}},           // the serial's memo
        {0, "", "00002", {"RX-300"}},          // serials held in the line's warehouse
    };
    for (const Case& c : cases) {
        QStringList serials;
        scripts.push_back([&](TfrmSelectBasic& d) {
            // The order follows a user's: choose the slot, type the text, then Return in the edit
            // box to apply the filter. The list read afterwards is the filtered one.
            if (c.slot > 0) {
                d.cbxFiltr->setCurrentIndex(c.slot);
                d.edtFiltrValue->setText(QString::fromUtf8(c.text));
                QTest::keyClick(d.edtFiltrValue, Qt::Key_Return);
            }
            serials = listed(d, 12);
        });
        TBaseArray picks;
        // The result is not checked because the script looks at the list without choosing; the
        // pick itself is tested after the loop.
        SelectBasic('Q', '0', QString(), QString(), QString::fromUtf8(c.stock), 115, 0x0005, picks);
        EXPECT_EQ(serials, c.serials) << c.text;
    }
    scripts.push_back([&](TfrmSelectBasic& d) { enterOn(d, QStringLiteral("SN-200"), 12); });
    TBaseArray picks;
    ASSERT_TRUE(SelectBasic('Q', '0', QString(), QString(), QString(), 115, 0x0005, picks));
    // Seven listing calls and one picking call make eight dialogs.
    EXPECT_EQ(shown, int(std::size(cases)) + 1); // a serial pick never returns without its window
    ASSERT_EQ(picks.size(), 1);
    // SelfID holds the id of the goods, not of the serial row; the chosen serial travels beside it
    // in SerialNo.
    EXPECT_EQ(picks[0].SelfID, phone);
    EXPECT_EQ(picks[0].CodeName, "M01");
    EXPECT_EQ(picks[0].SerialNo, "SN-200");
}

TEST_F(SelectKindsTest, ColourPickOfAGoodsShowsItsSizesAndTheStockOfEachCell)
{
    const QString red = add(QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{"CodeName", "R"}, {"LongName", "红"}});
    const QString blue = add(QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{"CodeName", "B"}, {"LongName", "蓝"}});
    add(QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{"CodeName", "G"}, {"LongName", "绿"}});
    const QString small = add(QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{"CodeName", "S"}, {"LongName", "S"}});
    const QString medium = add(QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{"CodeName", "M"}, {"LongName", "M"}});
    const QString shirt = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "T01"}, {"LongName", "工装"}});
    const QString plain = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "T02"}, {"LongName", "围裙"}});
    // Blue gets order 1 and red order 2, the reverse of the order in which they were created. The
    // expected 蓝, 红 therefore shows that ColOrder decides, and leaving out green shows that the
    // goods' own list is used.
    exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', 1), ('%1', '%3', 2)").arg(shirt, blue, red));
    exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', 1), ('%1', '%3', 2)").arg(shirt, small, medium));
    // IndexID 900 ties this stock row to the colour and size rows inserted next. Its quantity 7 is
    // split there into red S 3 and red M 4, and those parts are what the size cells must show.
    exec(QStringLiteral("INSERT INTO AAAAAEY(IndexID, WareID, StockID, CompanyID, Quantity) VALUES(900, '%1', '00001', '00001', 7)").arg(shirt));
    exec(QStringLiteral("INSERT INTO AAAAAFA(IndexID, ColorID, SizeID, Quantity) VALUES(900, '%1', '%2', 3), (900, '%1', '%3', 4)")
             .arg(red, small, medium));
    // Expected quantities go through RoundByKindText instead of being written as literals, so the
    // comparison does not fix a number of decimals. The goods without colours or sizes expects no
    // columns after the name and hence no quantities.
    struct Case {
        QString goods;
        QStringList captions;      // columns after the name
        QStringList colours;
        QStringList redQuantities; // the red row, one per size
    } cases[] = {
        {shirt, {"尺码|S", "尺码|M"}, {"蓝", "红"}, {RoundByKindText(dkQuantity, 3), RoundByKindText(dkQuantity, 4)}},
        {plain, {}, {"红", "蓝", "绿"}, {}}, // no colour list of its own: every colour
    };
    for (const Case& c : cases) {
        QStringList captions, colours, reds;
        scripts.push_back([&](TfrmSelectBasic& d) {
            // Size columns begin at 4, after the name in column 3. With no sizes the loop does not
            // run and the caption list stays empty, as the second case expects.
            for (int col = 4; col < d.MainGrid->ColCount(); ++col)
                captions << d.MainGrid->GridCol(col)->Caption();
            colours = listed(d);
            const int r = rowOf(d, QStringLiteral("红"));
            for (int col = 4; col < d.MainGrid->ColCount(); ++col)
                reds << d.MainGrid->GetGridCell(col, r);
            enterOn(d, QStringLiteral("红"));
        });
        TBaseArray picks;
        // The goods whose colours are wanted is the last argument, and 00001 is the warehouse of
        // the stock row above. The picked SelfID is that of the colour, in both cases red.
        ASSERT_TRUE(SelectBasic('L', '0', QString(), QString(), QStringLiteral("00001"), 115, 0x0025, picks, 0, QString(), c.goods));
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(reds, c.redQuantities);
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks[0].SelfID, red);
    }
}

TEST_F(SelectKindsTest, ChooseClassReturnsTheClassRowAndIgnoresEntries)
{
    const QString north = add(QStringLiteral("AAAAAAJ"), QStringLiteral("00000"), {{"CodeName", "N"}, {"LongName", "华北"}});
    // This child is what makes 华北 a class; 海南 has none and so stays an entry, though both sit side
    // by side at the top.
    add(QStringLiteral("AAAAAAJ"), north, {{"CodeName", "N1"}, {"LongName", "北京"}});
    add(QStringLiteral("AAAAAAJ"), QStringLiteral("00000"), {{"CodeName", "S"}, {"LongName", "海南"}});
    bool visible = false, openAfterEntry = false;
    scripts.push_back([&](TfrmSelectBasic& d) {
        visible = d.tbChooes->isVisible();
        // The row is selected without Return, which would open a class or choose an entry instead
        // of leaving the decision to the button.
        d.MainGrid->SetRow(rowOf(d, QStringLiteral("海南")));
        d.tbChooes->trigger(); // an entry is no class
        // Read between the two triggers: Chosen must still be false after the entry was refused,
        // since the second trigger on the class sets the final choice.
        openAfterEntry = !d.Chosen;
        d.MainGrid->SetRow(rowOf(d, QStringLiteral("华北")));
        d.tbChooes->trigger();
    });
    TBaseArray picks;
    ASSERT_TRUE(SelectBasic('Z', '0', QString(), QString(), QString(), 0, 0x0008, picks));
    EXPECT_TRUE(visible);
    EXPECT_TRUE(openAfterEntry);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].SelfID, north);
    EXPECT_EQ(picks[0].LongName, "华北");
}

TEST_F(SelectKindsTest, AddingFromThePickerOpensTheKindsDialogAndListsTheNewRecord)
{
    const QString parts = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "01"}, {"LongName", "配件"}});
    const QString empty = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "02"}, {"LongName", "空类"}});
    const QString filter = add(QStringLiteral("AAAAAFT"), parts, {{"CodeName", "P1"}, {"LongName", "机油滤清器"}});
    // A class whose one goods is stopped lists nothing.
    add(QStringLiteral("AAAAAFT"), empty, {{"CodeName", "S1"}, {"LongName", "停用商品"}, {"isStop", 1}});
    // What the picker passed to the record dialog: the id it is positioned by, the operation, the
    // extra mode and the text to start from. The list grows across the three passes, so each pass
    // checks the next index.
    struct Opened {
        QString position;
        QChar op;
        int mode = -1;
        QString preset;
    };
    QList<Opened> opened;
    QString addUnder; // the class the fake dialog files its record in
    // Stands in for the goods dialog. It notes its arguments, inserts a real row under addUnder
    // and hands the id back through newId; returning true reports a saved record. Because the row
    // exists in the database, the picker can list it or return it afterwards.
    RegisterBasicInfoEditor('P', [&](const QString& selfId, int, QChar op, const TRecordSavedEvent&, int, QString& newId,
                                     int extra, const QString& preset) {
        opened.append({selfId, op, extra, preset});
        newId = add(QStringLiteral("AAAAAFT"), addUnder, {{"CodeName", "N1"}, {"LongName", "新商品"}});
        return true;
    });

    // Into a class with entries: positioned by the current row, then the class again.
    addUnder = parts;
    QStringList after;
    scripts.push_back([&](TfrmSelectBasic& d) {
        enterOn(d, QStringLiteral("配件"));
        // Insert is sent to the dialog and starts an add just as the toolbar action does in the
        // next pass.
        QTest::keyClick(&d, Qt::Key_Insert);
        after = listed(d);
    });
    TBaseArray picks;
    // False although a record was added: inside an open picker adding only refreshes the list, and
    // the script chose nothing.
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0401, picks));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].position, filter);
    EXPECT_EQ(opened[0].op, QLatin1Char('A'));
    EXPECT_EQ(opened[0].mode, 1); // bit 0x0400: the goods dialog in its mode 1
    EXPECT_EQ(after, (QStringList{"机油滤清器", "新商品"}));

    // Into an empty class: the first entry, positioned by the class.
    addUnder = empty;
    scripts.push_back([&](TfrmSelectBasic& d) {
        enterOn(d, QStringLiteral("空类"));
        // Text standing in the filter box is handed to the record dialog as its preset, checked
        // below as "新".
        d.edtFiltrValue->setText(QStringLiteral("新"));
        d.tbAdd->trigger();
        after = listed(d);
    });
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0001, picks));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].position, empty);
    EXPECT_EQ(opened[1].op, QLatin1Char('F'));
    EXPECT_EQ(opened[1].preset, "新");
    // The stopped goods shares the class but stays hidden, so the new record is the single row.
    // The same hiding is why the add was positioned by the class and not by a row.
    EXPECT_EQ(after, QStringList{"新商品"});

    // Add first: the new record is the choice and no window opens.
    addUnder = parts;
    // Cleared because the two earlier passes opened dialogs; the zero expected below must speak
    // for the next call alone.
    shown = 0;
    ASSERT_TRUE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0801, picks));
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2].position, "00000");
    EXPECT_EQ(opened[2].op, QLatin1Char('F'));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].LongName, "新商品");
    // The parent is the class the record was filed in, not the "00000" the dialog was positioned
    // by. The pick is thus built from the saved record and not from the place where the add began.
    EXPECT_EQ(picks[0].ParentID, parts);
}

TEST_F(SelectKindsTest, AddIsRefusedWithoutTheKindsRightOrTheRecordRight)
{
    const QString parts = add(QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "01"}, {"LongName", "配件"}});
    add(QStringLiteral("AAAAAFT"), parts, {{"CodeName", "P1"}, {"LongName", "机油滤清器"}});
    int opened = 0;
    RegisterBasicInfoEditor('P', [&](const QString&, int, QChar, const TRecordSavedEvent&, int, QString&, int, const QString&) {
        ++opened;
        return false;
    });
    const QString clerk = QStringLiteral("00007");
    // One character per right, '1' meaning granted. Starting with everything granted lets the test
    // withdraw a single right and attribute the effect to it.
    QString rights(4000, QLatin1Char('1'));
    {
        // The block destroys the statement before the login below reads the same database. Limit
        // is quoted because it is an SQL keyword.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({clerk, store::hashPassword(QStringLiteral("pw")), rights});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
    }
    // Query, modify and delete stay granted on this class and just adding is withheld, so a
    // refusal can come from CanAdd alone.
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete) "
                        "VALUES('%1', 'AAAAAFT', '%2', 1, 0, 1, 1)").arg(clerk, parts));
    ASSERT_EQ(LoginOperator(clerk, QStringLiteral("pw")), 0);
    LoginContext().UserID = clerk;

    // Without the add right of the goods module (308) the item is off.
    rights[308 * 7 + 2 - 1] = QLatin1Char('0');
    LoginContext().RightsText = rights;
    // Starts as true so that the false expected below can come only from the script having read
    // the disabled action.
    bool enabled = true;
    scripts.push_back([&](TfrmSelectBasic& d) { enabled = d.tbAdd->isEnabled(); });
    TBaseArray picks;
    SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0001, picks);
    EXPECT_FALSE(enabled);

    // With it, the record right that refuses adding under the class still stops the dialog.
    rights[308 * 7 + 2 - 1] = QLatin1Char('1');
    LoginContext().RightsText = rights;
    // Answers the refusal message in place of the user and keeps its text for the check below.
    // Without the answer prepared, the message would have nobody to close it.
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    scripts.push_back([&](TfrmSelectBasic& d) {
        enabled = d.tbAdd->isEnabled();
        // The record right is stored on this class, so the picker has to stand inside it when the
        // add is triggered.
        enterOn(d, QStringLiteral("配件"));
        d.tbAdd->trigger();
    });
    SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0001, picks);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(answers.texts(), QStringList{"系统使用了基本信息权限管理，你没有增加该信息的权限！"});
    // Covers both passes: neither the disabled action nor the refused add may reach the record
    // dialog.
    EXPECT_EQ(opened, 0);
}

TEST_F(SelectKindsTest, EveryKindOpensOnItsOwnTableWithItsCaptionAndColumns)
{
    // The columns are the kind, the window caption, the caption of grid column 2 and the text of
    // the all-choice action. Several kinds share a code caption, such as 单位编号 for '3', 'B', 'C'
    // and 'F', so the window caption is what tells those apart.
    struct Case {
        char kind;
        const char* caption;
        const char* code;
        const char* all;
    } cases[] = {
        {'1', "颜色组选择框", "颜色组编号", "全部颜色组"}, {'2', "尺码组选择框", "尺码组编号", "全部尺码组"},
        {'3', "基本单位选择框", "单位编号", "全部单位"},   {'4', "车间选择框", "车间编号", "全部车间"},
        {'7', "充值方案选择框", "方案编号", "全部方案"},   {'A', "请选择科目", "科目编号", "全部科目"},
        {'B', "往来单位选择框", "单位编号", "全部单位"},   {'C', "分类客户选择框", "单位编号", "全部单位"},
        {'D', "部门选择框", "部门编号", "全部部门"},       {'E', "职员选择框", "职员编号", "全部职员"},
        {'F', "运输单位选择框", "单位编号", "全部单位"},   {'G', "分公司选择框", "分公司编号", "全部"},
        {'I', "请选择单据类型", "单据类型", "全部"},       {'K', "仓库选择框", "仓库编号", "全部仓库"},
        {'L', "颜色选择框", "颜色条码", "全部颜色"},       {'O', "货位选择框", "货位编号", "全部货位"},
        {'P', "库存商品选择框", "商品编号", "全部仓库"},   {'Q', "商品序列号选择框", "商品编号", "全部商品"},
        {'R', "服务区域选择框", "区域编号", "全部地区"},   {'S', "尺码选择框", "尺码条码", "全部尺码"},
        {'T', "代收代付选择框", "代收代付编号", "全部类型"}, {'U', "摘要选择框", "摘要编号", "全部摘要"},
        {'W', "请选择澄鉴账科目", "科目编号", "全部科目"}, {'Z', "地区选择框", "地区编号", "全部地区"},
        {'9', "选择基础信息", "", "全部"}, // no such kind: an empty dialog
    };
    for (const Case& c : cases) {
        QString caption, code, all;
        scripts.push_back([&](TfrmSelectBasic& d) {
            caption = d.windowTitle();
            // The unknown kind '9' may have no column 2; the guard then leaves the text empty,
            // which is what its table row expects, instead of asking for a column that does not
            // exist.
            code = d.MainGrid->ColCount() > 2 ? d.MainGrid->GridCol(2)->Caption() : QString();
            all = d.tbAll->text();
        });
        TBaseArray picks;
        EXPECT_NO_THROW(SelectBasic(QLatin1Char(c.kind), '0', QString(), QString(), QString(), 0, 0x0011, picks)) << c.kind;
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.kind;
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.kind;
        EXPECT_EQ(all, QString::fromUtf8(c.all)) << c.kind;
    }
}

TEST_F(SelectKindsTest, AllChoiceIsRefusedToAnOperatorWhoseRecordRightsRestrictTheKind)
{
    const QString clerk = QStringLiteral("00007");
    {
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({clerk, store::hashPassword(QStringLiteral("pw")), QString(4000, QLatin1Char('1'))});
        ins.step();
    }
    const QString north = add(QStringLiteral("AAAAAAJ"), QStringLiteral("00000"), {{"CodeName", "N"}, {"LongName", "华北"}});
    // A single row in AAAAAAM naming the partner table AAAAABY is what restricts this clerk for
    // kind 'B'. The module rights set below are all granted, so they cannot be the cause of the
    // refusal.
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete) "
                        "VALUES('%1', 'AAAAABY', '%2', 0, 0, 0, 0)").arg(clerk, north));
    ASSERT_EQ(LoginOperator(clerk, QStringLiteral("pw")), 0);
    LoginContext().UserID = clerk;
    LoginContext().RightsText = QString(4000, QLatin1Char('1'));
    struct Case {
        QChar kind;
        bool refused;
    } cases[] = {{'B', true}, {'Z', false}}; // rights kept on partners only
    for (const Case& c : cases) {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        bool open = false;
        scripts.push_back([&](TfrmSelectBasic& d) {
            d.tbAll->trigger();
            // A refused all-choice leaves the dialog open with Chosen false, and the script then
            // has to close it by Esc. When the choice is accepted the dialog is already finished
            // and gets no key.
            open = !d.Chosen;
            if (open)
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        TBaseArray picks;
        const bool chosen = SelectBasic(c.kind, '0', QString(), QString(), QString(), 0, 0x0010, picks);
        EXPECT_EQ(chosen, !c.refused) << c.kind.toLatin1();
        EXPECT_EQ(open, c.refused);
        // The message must appear exactly once when refused and not at all for kind 'Z', so an
        // accepted choice with a stray warning would fail as well.
        EXPECT_EQ(answers.texts(), c.refused ? QStringList{"系统使用了基本信息权限管理，你没有查看全部基本信息的权限！"} : QStringList{});
    }
}

TEST_F(SelectKindsTest, SystemOptionsChooseThePartnerAndCarrierColumnSets)
{
    struct Case {
        QChar kind;
        bool balances, compact;
        int columns;
        const char* sixth; // caption of column 6, when there is one
    } cases[] = {
        {'B', false, false, 6, nullptr},
        {'B', false, true, 4, nullptr},
        {'B', true, true, 10, "应收应付"}, // the balance set wins over the short one
        {'C', true, false, 6, nullptr},    // customer classes never show balances
        {'F', false, false, 9, "联系人"},
        {'F', false, true, 4, nullptr},
    };
    for (const Case& c : cases) {
        // Both options are written in every round, including the false ones, so a value from the
        // previous case cannot affect the column set of the next.
        SetSysOption(26, c.balances);
        SetSysOption(100, c.compact);
        int columns = 0;
        QString sixth;
        scripts.push_back([&](TfrmSelectBasic& d) {
            columns = d.MainGrid->ColCount();
            // Columns count from zero, so number 6 exists from seven columns up. The set with six
            // columns ends at index 5 and leaves the caption empty, which matches the null in the
            // table.
            if (columns > 6)
                sixth = d.MainGrid->GridCol(6)->Caption();
        });
        TBaseArray picks;
        SelectBasic(c.kind, '0', QString(), QString(), QString(), 0, 0x0005, picks);
        EXPECT_EQ(columns, c.columns) << c.kind.toLatin1() << c.balances << c.compact;
        EXPECT_EQ(sixth, c.sixth ? QString::fromUtf8(c.sixth) : QString()) << c.kind.toLatin1();
    }
}

} // namespace
