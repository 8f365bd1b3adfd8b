// The selection dialog picked through as a bill cell does, against an in-process server logged in
// as "00000" with two goods classes, a few goods and partners: by class, by search text, barcode
// and pinyin initials, several at once, and the typed code that returns without a window.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/Pinyin.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "tests/support/InProcessLogin.h"
#include "masterdata/tests/TillBills.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QScopeGuard>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using ycb::TBaseArray;
using ycb::TBaseRecord;

namespace {

const QString kSet = QStringLiteral("TovraQX0011");

using Script = std::function<void(TfrmSelectBasic&)>;

// Gives each test a freshly seeded server and a queue of scripts. SelectBasic runs its dialog
// modally, so a test queues what the user does first and calls SelectBasic afterwards; the hook
// plays one script for each dialog that opens, in the order queued. A script that chooses nothing
// makes SelectBasic return false. Scripts capture the test's locals by reference, which holds
// because they run before SelectBasic returns.
class SelectBasicTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The old YCB_HOME is kept for TearDown, and the variable points to the fixture's own
        // directory before the login, so that what follows already sees the new value.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        // A failed start or login ends SetUp here. Without the macro the failure would be recorded
        // but seed() would still run against a server that isn't there.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("选择")));
        InstallMessageForms();
        // Installed after the login, so `shown` counts the dialogs of the test itself. It also
        // counts a dialog for which no script is queued; tests use that to tell whether a window
        // opened at all.
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            ++shown;
            auto* form = qobject_cast<TfrmSelectBasic*>(&d);
            // A dialog of another class fails the test at this point. A test that expects one,
            // such as the package question of a combo goods, must put its own hook in front while
            // the box is open.
            ASSERT_TRUE(form);
            if (scripts.empty())
                return;
            // The script is copied out and removed before it runs: pop_front destroys the queued
            // one, and a dialog opened from within it must not get the same script again.
            Script s = scripts.front();
            scripts.pop_front();
            s(*form);
        });
        seed();
    }
    void TearDown() override
    {
        // The hook goes first, as it refers to this fixture. The handler, the remembered rows and
        // the system option outlive a fixture, so they are put back for the next test of the
        // process.
        dialogs.reset();
        stopClient();
        SetSelectBasicHandler({});
        ClearWareRember();
        SetSysOption(22, false);
        // qgetenv gives an empty value for an unset variable, and in that case the home falls back
        // to YCB_TEST_HOME.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Writes a goods row straight into the table and returns its new ID, which can serve as
    // `parent` of later rows; that is how the two classes get their members. A failed insert is
    // recorded but doesn't stop the test, and the ID may then be empty.
    QString goods(const QString& parent, const QVariantMap& values)
    {
        QVariantMap v = values;
        // The initials are stored with the row, because the insert bypasses the dialogs and the
        // search for JYLQQ needs them. They replace a Bopomofo passed in `values`.
        v.insert(QStringLiteral("Bopomofo"), ycb::GetPinYinCode(v.value(QStringLiteral("LongName")).toString()));
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), parent, v, &id, &error), 0) << error.toStdString();
        return id;
    }

    // Saves a partner through the server's own save call rather than by SQL, so it needs the login
    // to be done. The 48 arguments go by position: unnamed ones stay empty strings, and those
    // listed in the loop are sent as the number 0.
    QString partner(const QString& name, const QString& code, const QString& mobile)
    {
        QVariantList a(48, QString());
        a[0] = QStringLiteral("00000");
        a[1] = QStringLiteral("00001");
        a[2] = QStringLiteral("QX");
        a[3] = 0;
        a[4] = QStringLiteral("00000");
        a[5] = QStringLiteral("AAAAABY");
        a[6] = name;
        a[7] = name;
        a[8] = code;
        a[10] = mobile;
        for (int i : {19, 20, 21, 22, 25, 30, 32, 33, 34, 35, 36, 37, 38, 41})
            a[i] = 0;
        a[24] = ycb::GetPinYinCode(name);
        QString id;
        EXPECT_GE(SrvSaveBasicRecord(1001, a, id), 0) << name.toStdString();
        return id;
    }

    // The order of these calls is part of the expected results, since several tests compare whole
    // lists without sorting them. The oils class, for instance, is expected as Y0001, Y0002,
    // S0001, Y0003, Y0004, which is the order of insertion and not that of the codes. A row added
    // here turns up in those lists and in the searches for 机油.
    void seed()
    {
        parts = goods(QStringLiteral("00000"), {{"CodeName", "01"}, {"LongName", "配件"}});
        oils = goods(QStringLiteral("00000"), {{"CodeName", "02"}, {"LongName", "油品"}});
        // This goods fills every field that the first test reads back. Its unit and its price of
        // 35.5 serve the test on bill sides, and its two comma-separated custom values show how
        // they are split into lines.
        filter = goods(parts, {{"CodeName", "P0001"}, {"LongName", "机油滤清器"}, {"BarCode", "6901234500011"},
                               {"Standard", "M20"}, {"WareType", "JX0810"}, {"BrandName", "曼牌"},
                               {"ProducingArea", "德国"}, {"CustomField1", "前轴,后轴"},
                               {"UnitName0", "个"}, {"PriceRetail", 35.5}});
        pads = goods(parts, {{"CodeName", "P0002"}, {"LongName", "刹车片"}, {"BarCode", "6901234500028"},
                             {"Standard", "前"}});
        oil = goods(oils, {{"CodeName", "Y0001"}, {"LongName", "全合成机油"}, {"BarCode", "6920000000017"},
                           {"Standard", "5W-30"}});
        combo = goods(oils, {{"CodeName", "Y0002"}, {"LongName", "保养套餐"}, {"IsComboWare", 1}});
        // Neither the combo nor the service has a barcode, so the barcode searches don't meet
        // them. Their flags are what makes them behave differently from the other goods when
        // picked.
        service = goods(oils, {{"CodeName", "S0001"}, {"LongName", "更换机油"}, {"IsServiceWare", 1}});
        // Two goods share a barcode: typing it names no single record.
        goods(oils, {{"CodeName", "Y0003"}, {"LongName", "机油一升装"}, {"BarCode", "6920000000099"}});
        goods(oils, {{"CodeName", "Y0004"}, {"LongName", "机油四升装"}, {"BarCode", "6920000000099"}});
        // One partner has a mobile number and the other has none. Only the first one's ID is kept,
        // as the tests compare no other.
        huaxin = partner(QStringLiteral("华新汽修"), QStringLiteral("C001"), QStringLiteral("13800000001"));
        partner(QStringLiteral("东方物流"), QStringLiteral("C002"), QString());
    }

    // Finds the first row whose name equals `name`, or gives -1. Row 0 holds the captions, so a
    // found row is at least 1, and callers test for a value above 0.
    static int rowOf(TfrmSelectBasic& d, const QString& name)
    {
        for (int r = 1; r < d.MainGrid->RowCount(); ++r)
            if (d.MainGrid->GetGridCell(3, r) == name)
                return r;
        return -1;
    }
    static QStringList names(TfrmSelectBasic& d)
    {
        QStringList out;
        // Ends at the first blank name as well as at the last row, so a grid that keeps an empty
        // row with nothing listed gives an empty list.
        for (int r = 1; r < d.MainGrid->RowCount() && !d.MainGrid->GetGridCell(3, r).isEmpty(); ++r)
            out << d.MainGrid->GetGridCell(3, r);
        return out;
    }
    // Makes the row of `name` current and presses Enter in the grid.
    static void enterOn(TfrmSelectBasic& d, const QString& name)
    {
        // On a class row Enter opens the class, on an entry it takes the entry and ends the
        // dialog. The ASSERT leaves this helper only: after a missing name the failure is
        // recorded, but the calling script goes on with its next line.
        const int r = rowOf(d, name);
        ASSERT_GT(r, 0) << name.toStdString();
        d.MainGrid->SetRow(r);
        QTest::keyClick(d.MainGrid, Qt::Key_Return);
    }

    QByteArray savedHome;
    std::unique_ptr<ScopedModalHook> dialogs;
    // Scripts not yet played, oldest first. One that is left over because a dialog didn't open
    // stays in the queue and would be played by the next dialog.
    std::deque<Script> scripts;
    // Dialogs the hook has seen since SetUp, or since a test last set it to 0.
    int shown = 0;
    QString parts, oils, filter, pads, oil, combo, service, huaxin;
};

// Follows one pick from the top of the tree to the returned record. The lists are taken before and
// after the class is opened, because the second Enter ends the dialog and the grid can't be asked
// later.
TEST_F(SelectBasicTest, GoodsPickedByOpeningTheirClassCarryTheFieldsBillsRead)
{
    QStringList top, inClass;
    scripts.push_back([&](TfrmSelectBasic& d) {
        top = names(d);
        enterOn(d, QStringLiteral("配件"));
        inClass = names(d);
        enterOn(d, QStringLiteral("机油滤清器"));
    });
    TBaseArray picks;
    ASSERT_TRUE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks));
    EXPECT_EQ(top, (QStringList{"配件", "油品"}));
    EXPECT_EQ(inClass, (QStringList{"机油滤清器", "刹车片"}));
    ASSERT_EQ(picks.size(), 1);
    const TBaseRecord& r = picks[0];
    // The IDs are compared with those the seed got from the server, so a record built from the
    // wrong row fails even if its texts are right.
    EXPECT_EQ(r.SelfID, filter);
    EXPECT_EQ(r.ParentID, parts);
    EXPECT_EQ(r.CodeName, "P0001");
    EXPECT_EQ(r.Barcode, "6901234500011");
    EXPECT_EQ(r.Standard, "M20");
    EXPECT_EQ(r.WareType, "JX0810");
    EXPECT_EQ(r.BrandName, "曼牌");
    EXPECT_EQ(r.ProducingArea, "德国");
    // Stored as 前轴,后轴: the comma comes back as a line break of both characters, \r\n, and not as
    // \n alone.
    EXPECT_EQ(r.CustomField1, "前轴\r\n后轴");
    EXPECT_GT(r.IndexID, 0);
}

// Runs one search per case through the filter box and its edit. The last case needs the seeded
// barcodes: 6901234500011 contains 50, so if the percent sign worked as a wildcard, the text 50%
// would find goods instead of none. The two 刹车 cases show that the slot matters: slot 0 finds the
// name, slot 1 looks at codes and finds nothing.
TEST_F(SelectBasicTest, SearchSlotsFindGoodsByCodeNameBarcodeStandardAndPinyinInitials)
{
    struct Case {
        int slot;
        const char* text;
        QStringList expected;
    } cases[] = {
        {0, "JYLQQ", {"机油滤清器"}},            // pinyin initials of the name
        {0, "jylqq", {"机油滤清器"}},            // typed in lower case
        {0, "0000000017", {"全合成机油"}},       // part of a barcode
        {0, "刹车", {"刹车片"}},
        {1, "P000", {"机油滤清器", "刹车片"}},   // code slot
        {1, "刹车", {}},                         // a name is no code
        {2, "机油", {"机油滤清器", "全合成机油", "更换机油", "机油一升装", "机油四升装"}},
        {4, "5W-30", {"全合成机油"}},            // standard (规格) slot
        {0, "50%", {}},                          // wildcards in the text are literal
    };
    for (const Case& c : cases) {
        QStringList found;
        scripts.push_back([&](TfrmSelectBasic& d) {
            d.cbxFiltr->setCurrentIndex(c.slot);
            d.edtFiltrValue->setText(QString::fromUtf8(c.text));
            QTest::keyClick(d.edtFiltrValue, Qt::Key_Return);
            // Both sides are sorted, since this test is about which goods are found and not about
            // their order.
            found = names(d);
            found.sort();
        });
        TBaseArray picks;
        // The script only searches, so nothing is chosen and the result must be false even when
        // the search found a single row.
        EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks));
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(found, expected) << "slot " << c.slot << " text " << c.text;
    }
}

// Here the text comes with the call and the list is expected to be filled as soon as the script
// starts. The order of the rows counts, as nothing is sorted. 6901234500 begins two barcodes and
// therefore lists both goods instead of returning one.
TEST_F(SelectBasicTest, InitialSearchTextOpensOnItsMatchesAndAChosenRowComesBack)
{
    struct Case {
        QChar kind, mode;
        const char* text;
        QStringList listed;
        const char* pick;
    } cases[] = {
        {'P', '8', "JYL", {"机油滤清器"}, "机油滤清器"},
        {'P', '8', "6901234500", {"机油滤清器", "刹车片"}, "刹车片"},
        {'P', '2', "机油", {"机油滤清器", "全合成机油", "更换机油", "机油一升装", "机油四升装"}, "全合成机油"},
        {'B', '2', "华新", {"华新汽修"}, "华新汽修"},
        // Nothing found: the dialog browses the top of the kind instead.
        {'P', '2', "无此商品", {"配件", "油品"}, nullptr},
    };
    for (const Case& c : cases) {
        QStringList listed;
        scripts.push_back([&](TfrmSelectBasic& d) {
            listed = names(d);
            // Without a pick the script leaves the dialog as it opened, and SelectBasic has to
            // report false.
            if (c.pick)
                enterOn(d, QString::fromUtf8(c.pick));
        });
        TBaseArray picks;
        const bool chosen = SelectBasic(c.kind, c.mode, QString::fromUtf8(c.text), QString(), QString(), 0, 0x0027, picks);
        EXPECT_EQ(listed, c.listed) << c.text;
        EXPECT_EQ(chosen, c.pick != nullptr) << c.text;
        // The ASSERT on the size protects picks[0]; the check of `chosen` before it avoids a
        // second failure for the same cause.
        if (c.pick && chosen) {
            ASSERT_EQ(picks.size(), 1);
            EXPECT_EQ(picks[0].LongName, QString::fromUtf8(c.pick));
        }
    }
}

// Ticks belong to the dialog and not to the list shown: the tick set in one class must survive the
// change to another. 刹车片 is ticked twice and must be gone, so of four toggles two goods remain.
TEST_F(SelectBasicTest, SeveralGoodsTickedAcrossClassesComeBackTogether)
{
    scripts.push_back([&](TfrmSelectBasic& d) {
        enterOn(d, QStringLiteral("配件"));
        d.ToggleTick(rowOf(d, QStringLiteral("机油滤清器")));
        d.ToggleTick(rowOf(d, QStringLiteral("刹车片")));
        d.ToggleTick(rowOf(d, QStringLiteral("刹车片"))); // unticked again
        // Escape goes up from 配件 to the top here, where 油品 can be opened; it doesn't close the
        // dialog as long as a class is open.
        QTest::keyClick(&d, Qt::Key_Escape);
        enterOn(d, QStringLiteral("油品"));
        d.ToggleTick(rowOf(d, QStringLiteral("全合成机油")));
        d.tbSelect->trigger();
    });
    TBaseArray picks;
    ASSERT_TRUE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks));
    QStringList ids;
    for (const TBaseRecord& r : picks)
        ids << r.SelfID;
    EXPECT_EQ(ids, (QStringList{filter, oil}));
}

// The bill windows' Ctrl+Insert sends 2087: multi-select together with the add-first bit. The
// list opens with its tick column and the ticked goods come back, no new record first.
TEST_F(SelectBasicTest, SeveralGoodsPickOfTheBillsOpensTheTickList)
{
    // 2087 is 0x0827, the 0x0027 of the other tests with 0x0800 added. The width is read inside
    // the class, where the goods to be ticked are listed.
    bool ticks = false;
    scripts.push_back([&](TfrmSelectBasic& d) {
        enterOn(d, QStringLiteral("配件"));
        ticks = d.MainGrid->GetColWidths(1) > 0;
        d.ToggleTick(rowOf(d, QStringLiteral("机油滤清器")));
        d.ToggleTick(rowOf(d, QStringLiteral("刹车片")));
        d.tbSelect->trigger();
    });
    TBaseArray picks;
    ASSERT_TRUE(SelectBasic('P', '0', QString(), QString(), QString(), 115, 2087, picks));
    // A single dialog was seen, and the hook accepts nothing but the selection dialog, so no
    // record window can have come first.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ticks);
    QStringList ids;
    for (const TBaseRecord& r : picks)
        ids << r.SelfID;
    // Sorted on both sides, because the generated IDs need not follow the order of the ticks.
    ids.sort();
    QStringList want{filter, pads};
    want.sort();
    EXPECT_EQ(ids, want);
}

// Ticking a class row must have no effect in either place that holds ticks: the dialog's Picked
// list stays empty and the cell keeps its 0. The same column has no width when the dialog opens
// with 0x0005.
TEST_F(SelectBasicTest, TickColumnOnlyInMultiSelectGoodsAndClassRowsCannotBeTicked)
{
    scripts.push_back([&](TfrmSelectBasic& d) {
        const int row = rowOf(d, QStringLiteral("配件"));
        d.ToggleTick(row);
        EXPECT_TRUE(d.Picked.isEmpty());
        EXPECT_EQ(d.MainGrid->GetGridCell(1, row), "0");
        EXPECT_GT(d.MainGrid->GetColWidths(1), 0);
    });
    TBaseArray picks;
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks));
    scripts.push_back([&](TfrmSelectBasic& d) { EXPECT_EQ(d.MainGrid->GetColWidths(1), 0); });
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0005, picks));
}

// Each case sends a text and tells whether the window stays away. A direct hit returns true with
// one record and `shown` at 0. Otherwise the window opens once, the hook finds no script for it,
// and nothing is chosen. The mode decides as much as the text: 机油滤清器 as a whole name is taken
// directly in mode N but opens the list in mode 2.
TEST_F(SelectBasicTest, TypedTextNamingOneRecordReturnsWithoutAWindow)
{
    struct Case {
        QChar kind, mode;
        const char* text;
        int billType;
        bool direct;
    } cases[] = {
        {'P', '1', "P0001", 0, true},          // a goods code
        {'P', '8', "6920000000017", 0, true},  // a whole barcode
        {'P', '1', " P0002 ", 0, true},        // blanks around the code
        {'P', '8', "6920000000099", 0, false}, // a barcode of two goods
        {'P', '1', "P000", 0, false},          // part of a code
        {'P', '1', "Y0002", 0, false},         // combo goods go through the window
        {'P', '1', "S0001", 0, true},          // a service in a bill that takes services
        {'P', '1', "S0001", 11, false},        // a service in a sales bill
        {'P', '1', "01", 0, false},            // a class is no record
        {'B', '1', "C001", 0, true},
        {'B', '8', "13800000001", 0, true},    // a partner's mobile number
        // A name typed into a picker box: the whole name of one record is that record.
        {'B', 'N', "华新汽修", 0, true},
        {'P', 'N', " 机油滤清器 ", 0, true},    // blanks around it
        {'P', 'N', "机油", 0, false},          // part of names
        {'P', 'N', "油品", 0, false},          // the name of a class
        {'P', '2', "机油滤清器", 0, false},     // a name searched for in a bill opens the list on it
    };
    for (const Case& c : cases) {
        // Set back for each case, since the fixture's counter would otherwise add up the windows
        // of the earlier ones.
        shown = 0;
        TBaseArray picks;
        const bool chosen = SelectBasic(c.kind, c.mode, QString::fromUtf8(c.text), QString(), QString(), c.billType,
                                        0x0027, picks);
        EXPECT_EQ(chosen, c.direct) << c.text;
        EXPECT_EQ(shown, c.direct ? 0 : 1) << c.text;
        if (c.direct)
            EXPECT_EQ(picks.size(), 1) << c.text;
    }
    // The loop checks the number of records only, so one direct hit is made again here to look
    // into the record itself.
    TBaseArray picks;
    ASSERT_TRUE(SelectBasic('B', '1', QStringLiteral("C001"), QString(), QString(), 0, 0x0027, picks));
    EXPECT_EQ(picks[0].SelfID, huaxin);
    EXPECT_EQ(picks[0].LongName, "华新汽修");
    EXPECT_EQ(picks[0].PayeeSetID, huaxin); // no payee of its own: it settles itself
}

// The two Escapes mean different things: the first leaves the class and lists the top again, the
// second finds no class above and closes the dialog. The array starts with two records to show
// that a cancelled dialog neither empties nor shortens it.
TEST_F(SelectBasicTest, EscapeClimbsOneClassAndClosesAtTheTopLeavingTheCallersArray)
{
    QStringList afterUp;
    scripts.push_back([&](TfrmSelectBasic& d) {
        enterOn(d, QStringLiteral("油品"));
        QTest::keyClick(&d, Qt::Key_Escape);
        afterUp = names(d);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    TBaseArray picks(2);
    picks[0].SelfID = QStringLiteral("keep");
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks));
    EXPECT_EQ(afterUp, (QStringList{"配件", "油品"}));
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[0].SelfID, "keep");
}

// The fourth argument names the class to open, so the first list already shows its members. The
// record passed in has two old values with different fates: SizeID, which the pick doesn't set,
// survives, while SerialNo is emptied so that the number of an earlier goods can't stay on the new
// one.
TEST_F(SelectBasicTest, OpeningClassListsItsMembersAndFieldsTheDialogLeavesKeepTheCallersValues)
{
    scripts.push_back([&](TfrmSelectBasic& d) {
        EXPECT_EQ(names(d), (QStringList{"机油滤清器", "刹车片"}));
        enterOn(d, QStringLiteral("刹车片"));
    });
    TBaseArray picks(1);
    picks[0].SizeID = QStringLiteral("S1");
    picks[0].SerialNo = QStringLiteral("old");
    ASSERT_TRUE(SelectBasic('P', '0', QString(), parts, QString(), 0, 0x0027, picks));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].SelfID, pads);
    EXPECT_EQ(picks[0].SizeID, "S1");
    EXPECT_TRUE(picks[0].SerialNo.isEmpty());
}

TEST_F(SelectBasicTest, SerialOrBatchNumberNamesItsGoodsAndComesBackInTheRecord)
{
    // An ASSERT needs a function without a result and leaves only that function, so a failed
    // insert ends this lambda and the test goes on.
    auto exec = [this](const QString& sql) {
        QString error;
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    };
    exec(QStringLiteral("INSERT INTO AAAAAEW(SerialNo, WareID, StockID) VALUES('SN-778', '%1', '00001')").arg(filter));
    exec(QStringLiteral("INSERT INTO AAAAAEY(BlockNumber, WareID, StockID) VALUES('B2026-01', '%1', '00001')").arg(oil));
    // One batch number held by two goods names neither.
    exec(QStringLiteral("INSERT INTO AAAAAEY(BlockNumber, WareID, StockID) VALUES('B-SHARED', '%1', '00001')").arg(oil));
    exec(QStringLiteral("INSERT INTO AAAAAEY(BlockNumber, WareID, StockID) VALUES('B-SHARED', '%1', '00001')").arg(pads));
    // An empty `ware` stands for two expectations at once: SelectBasic returns false and there is
    // no record to check. An empty `stock` asks for no particular warehouse, so SN-778 is found
    // without one and with 00001, where it lies, but not with 00002.
    struct Case {
        const char* text;
        const char* stock;
        QString ware; // empty: the window opens
        const char* serial;
        const char* batch;
    } cases[] = {
        {"SN-778", "", filter, "SN-778", ""},
        {"SN-778", "00001", filter, "SN-778", ""},
        {"SN-778", "00002", {}, "", ""}, // held in another warehouse
        {"B2026-01", "", oil, "", "B2026-01"},
        {"B-SHARED", "", {}, "", ""},
    };
    for (const Case& c : cases) {
        shown = 0;
        TBaseArray picks;
        const bool chosen = SelectBasic('P', '8', QString::fromUtf8(c.text), QString(), QString::fromUtf8(c.stock), 0,
                                        0x0027, picks);
        EXPECT_EQ(chosen, !c.ware.isEmpty()) << c.text << " " << c.stock;
        if (!chosen)
            continue;
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks[0].SelfID, c.ware) << c.text;
        // Each number must come back in its own field and leave the other empty: a serial number
        // gives no batch, and a batch no serial number.
        EXPECT_EQ(picks[0].SerialNo, QString::fromUtf8(c.serial)) << c.text;
        EXPECT_EQ(picks[0].BlockNumber, QString::fromUtf8(c.batch)) << c.text;
    }
}

// The list's shown columns are as wide as their captions and the widest value listed, at once:
// a long partner name or a goods name is read whole.
TEST_F(SelectBasicTest, EachShownColumnFitsItsCaptionAndItsWidestValueWhenListed)
{
    // The long name is what makes the check mean something: a fixed width that suits the seeded
    // names of four characters would be too narrow for it.
    partner(QStringLiteral("上海浦东新区汽车配件贸易有限公司"), QStringLiteral("C003"), QString());
    const struct {
        char kind;
        const char* openClass; // the class opened first; the list is checked there
        const char* pick;
    } cases[] = {
        {'B', nullptr, "华新汽修"},
        {'P', "配件", "机油滤清器"},
    };
    for (const auto& c : cases) {
        QStringList narrow;
        int checked = 0;
        // Measures inside the running dialog and collects all columns that are too narrow, so that
        // a failure names each with its width and its need instead of stopping at the first.
        scripts.push_back([&](TfrmSelectBasic& d) {
            if (c.openClass)
                enterOn(d, QString::fromUtf8(c.openClass));
            TStringExGrid* g = d.MainGrid;
            // The grid's own font gives the same measure as the grid uses, whatever fonts the
            // machine has.
            const QFontMetrics fm(g->font());
            // Starts at 2 to pass over the first column and the tick column. The upper bound takes
            // the smaller of two counts, because GridCol(col) needs a column definition as well as
            // a grid column.
            for (int col = 2; col < g->ColCount() && col < g->GridCols().Count(); ++col) {
                if (g->GetColWidths(col) <= 0)
                    continue;
                // Captions may have several levels joined by |, and the last one stands directly
                // above the cells: for A|B the width of B is what counts.
                const QString caption = g->GridCol(col)->Caption().section(QLatin1Char('|'), -1);
                int need = fm.horizontalAdvance(caption);
                for (int r = 1; r < g->RowCount() && !g->GetGridCell(3, r).isEmpty(); ++r)
                    need = std::max(need, fm.horizontalAdvance(g->GetGridCell(col, r)));
                ++checked;
                if (g->GetColWidths(col) < need)
                    narrow << QStringLiteral("%1 %2<%3").arg(caption).arg(g->GetColWidths(col)).arg(need);
            }
            enterOn(d, QString::fromUtf8(c.pick));
        });
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic(QChar::fromLatin1(c.kind), '0', QString(), QString(), QString(), 0, 0x0027, picks)) << c.kind;
        // Guards against an empty success: with all columns hidden, `narrow` would be empty too.
        EXPECT_GT(checked, 1) << c.kind;
        EXPECT_TRUE(narrow.isEmpty()) << c.kind << ": " << narrow.join(QStringLiteral(", ")).toStdString();
    }
}

// The balances are differences of two sums. For company 00001 the receivable is 100 - 30 = 70 and
// the advance 5 - 2 = 3; for 00002 they are 999 and 0. A company without a row gives 0 and still
// returns the partner.
TEST_F(SelectBasicTest, PartnerBalancesAreThoseOfTheListedCompany)
{
    QString error;
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID, ReceiveSumTo, PayableSumTo, PreReceiveSumTo, "
                                        "PrePayableSumTo) VALUES('%1', '00001', 100, 30, 5, 2), ('%1', '00002', 999, 0, 0, 0)")
                             .arg(huaxin),
                         &error))
        << error.toStdString();
    struct Case {
        const char* company;
        bool throughWindow;
        double receivable, prepaid;
    } cases[] = {
        {"", false, 70, 3},       // the login's company
        {"00002", false, 999, 0},
        {"00003", false, 0, 0},   // no balance row there
        {"", true, 70, 3},
    };
    // One case goes through the window instead of the typed code, so that both ways to a record
    // are held to the same figures.
    for (const Case& c : cases) {
        if (c.throughWindow)
            scripts.push_back([&](TfrmSelectBasic& d) { enterOn(d, QStringLiteral("华新汽修")); });
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic('B', c.throughWindow ? '0' : '1', c.throughWindow ? QString() : QStringLiteral("C001"),
                                QString(), QString(), 0, 0x0027, picks, 0, {}, {}, {}, QString::fromUtf8(c.company)));
        EXPECT_DOUBLE_EQ(picks[0].ReceivableBalance, c.receivable) << c.company;
        EXPECT_DOUBLE_EQ(picks[0].PrepaidBalance, c.prepaid) << c.company;
    }
}

// The picker's 预收预付 of a partner whose advance holds till money not yet settled says how much,
// as the repair cashier says it beside the advance; another partner's figure stands alone.
TEST_F(SelectBasicTest, APartnersAdvanceNamesTheUnsettledTillMoneyInIt)
{
    // The helper puts the till bills in and returns the amount that is still open, so the expected
    // text is built from its result and not from a fixed number.
    const double open = tillbills::seedTillBills(*db, huaxin);
    SetSysOption(26, true);
    // The guard switches the option off on each way out, including a failed ASSERT. TearDown
    // resets option 22 but not this one.
    const auto restore = qScopeGuard([] { SetSysOption(26, false); });
    QStringList advances;
    scripts.push_back([&](TfrmSelectBasic& d) {
        // The column is looked up by its caption, so the test doesn't depend on where it stands.
        // Both cells are read before Enter, which ends the dialog.
        const int col = d.MainGrid->GetColByCaption(QStringLiteral("预收预付"));
        ASSERT_GE(col, 0);
        for (const char* name : {"华新汽修", "东方物流"})
            advances << d.MainGrid->Cells(col, rowOf(d, QString::fromUtf8(name)));
        enterOn(d, QStringLiteral("华新汽修"));
    });
    TBaseArray picks;
    ASSERT_TRUE(SelectBasic('B', '0', QString(), QString(), QString(), 0, 0x0027, picks));
    ASSERT_EQ(advances.size(), 2);
    // The end of the text is compared, as the amount of the advance in front of it isn't the
    // subject here. The other partner's text must lack the note altogether.
    EXPECT_TRUE(advances[0].endsWith(QStringLiteral("（含未结存零售单 %1 元）").arg(open))) << advances[0].toStdString();
    EXPECT_FALSE(advances[1].contains(QStringLiteral("含"))) << advances[1].toStdString();
}

// Eleven digits with a mobile prefix that match no partner bring up a question. With a yes the new
// partner is returned without the window; with a no, or for a text that isn't such a number, the
// window opens as for other unknown text. Each case has its own number, so the count in the table
// can't be disturbed by an earlier case.
TEST_F(SelectBasicTest, UnknownMobileNumberInAPartnerCellOffersANewPartner)
{
    const QString question = QStringLiteral("没有查询到该手机客户，是否新增！");
    struct Case {
        const char* text;
        const char* answer; // nullptr: no question expected
        bool created;
    } cases[] = {
        {"13912345678", "myok", true},
        {"15912345678", "mycancel", false},
        {"1391234567", nullptr, false},  // ten digits
        {"16912345678", nullptr, false}, // not a mobile prefix
    };
    for (const Case& c : cases) {
        const QString number = QString::fromUtf8(c.text);
        shown = 0;
        // Lives for one case and answers its question in place of the user. With an empty list no
        // question is expected, and texts() shows below whether one was asked all the same.
        ScopedMessageAnswers answers(c.answer ? QStringList{QString::fromUtf8(c.answer)} : QStringList{});
        TBaseArray picks;
        const bool chosen = SelectBasic('B', '8', number, QString(), QString(), 0, 0x0027, picks);
        EXPECT_EQ(answers.texts(), c.answer ? QStringList{question} : QStringList{}) << c.text;
        EXPECT_EQ(chosen, c.created) << c.text;
        EXPECT_EQ(shown, c.created ? 0 : 1) << c.text;
        // Counts a row only if the number is its mobile number, code and name at once and it lies
        // at the top of the tree, so a partner saved half filled gives 0.
        const int stored = store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE MovePhone = '%1' "
                                                                      "AND CodeName = '%1' AND LongName = '%1' "
                                                                      "AND ParentID = '00000'").arg(number)).toInt();
        EXPECT_EQ(stored, c.created ? 1 : 0) << c.text;
        if (chosen) {
            ASSERT_EQ(picks.size(), 1);
            EXPECT_EQ(picks[0].LongName, number);
            // A new partner settles itself, as the seeded one without a payee does.
            EXPECT_EQ(picks[0].PayeeSetID, picks[0].SelfID);
        }
    }
}

// The size is changed in the first dialog and must be in the settings once SelectBasic has
// returned. The key ends in the kind, so goods write theirs while the key of kind B still gives
// the default `none`. The results of the calls don't matter and aren't checked.
TEST_F(SelectBasicTest, EachKindKeepsItsOwnWindowGeometry)
{
    scripts.push_back([](TfrmSelectBasic& d) { d.resize(640, 410); });
    TBaseArray picks;
    SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks);
    const QString section = QStringLiteral("ClientConfig");
    EXPECT_EQ(ReadClientIni(QStringLiteral("SELECT_WIDTH_P"), QString(), section), "640");
    EXPECT_EQ(ReadClientIni(QStringLiteral("SELECT_HEIGHT_P"), QString(), section), "410");
    EXPECT_EQ(ReadClientIni(QStringLiteral("SELECT_WIDTH_B"), QStringLiteral("none"), section), "none");
    QSize reopened;
    scripts.push_back([&](TfrmSelectBasic& d) { reopened = d.size(); });
    SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks);
    EXPECT_EQ(reopened, QSize(640, 410));
}

// The same goods is typed for two bill types. With 0, outside a bill, unit, price and rate stay
// empty or 0; with 11 they are filled, and the rate is 1 although the seed sets none.
TEST_F(SelectBasicTest, UnitAndPricesComeOnlyForABillSide)
{
    struct Case {
        int billType;
        const char* unit;
        double retail;
        double rate;
    } cases[] = {{0, "", 0, 0}, {11, "个", 35.5, 1}};
    for (const Case& c : cases) {
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic('P', '1', QStringLiteral("P0001"), QString(), QString(), c.billType, 0x0027, picks));
        EXPECT_EQ(picks[0].UnitName, QString::fromUtf8(c.unit)) << c.billType;
        EXPECT_DOUBLE_EQ(picks[0].PriceRetail, c.retail) << c.billType;
        EXPECT_DOUBLE_EQ(picks[0].UnitRate, c.rate) << c.billType;
    }
}

// With 0x0010 the dialog shows the button for all. Its record has the ID of the root, 00000, and
// the name of the kind, so a caller gets one record and no list of the goods or partners.
TEST_F(SelectBasicTest, AllChoiceReturnsOneRecordStandingForTheKind)
{
    struct Case {
        QChar kind;
        const char* name;
    } cases[] = {{'P', "库存商品"}, {'B', "往来单位"}};
    for (const Case& c : cases) {
        bool visible = false;
        scripts.push_back([&](TfrmSelectBasic& d) {
            visible = d.tbAll->isVisible();
            d.tbAll->trigger();
        });
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic(c.kind, '0', QString(), QString(), QString(), 0, 0x0010, picks));
        EXPECT_TRUE(visible);
        ASSERT_EQ(picks.size(), 1);
        EXPECT_EQ(picks[0].SelfID, "00000");
        EXPECT_EQ(picks[0].LongName, QString::fromUtf8(c.name));
    }
}

// Three things decide where a dialog opens: the row stored by the last pick, the kind it was
// stored for, and option 22. Each is changed in turn, with the full list as the evidence.
TEST_F(SelectBasicTest, NextPickOfAKindReopensAtTheLastChosenRowUntilSignOff)
{
    struct Opening {
        QStringList listed;
        QString current;
    };
    // Chooses 全合成机油 by way of its class, which leaves the class and the row to be remembered.
    auto pickOil = [&] {
        scripts.push_back([&](TfrmSelectBasic& d) {
            enterOn(d, QStringLiteral("油品"));
            enterOn(d, QStringLiteral("全合成机油"));
        });
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks));
    };
    // Opens a dialog, notes its list and its current row, and chooses nothing, so it doesn't
    // replace what is remembered. It returns a value and therefore can't use ASSERT, which needs a
    // function without one.
    auto open = [&](QChar kind) {
        Opening o;
        scripts.push_back([&](TfrmSelectBasic& d) {
            o.listed = names(d);
            o.current = d.MainGrid->GetGridCell(3, d.MainGrid->Row());
        });
        TBaseArray picks;
        SelectBasic(kind, '0', QString(), QString(), QString(), 0, 0x0027, picks);
        return o;
    };
    // These two local lists hold names; `oils` hides the fixture's member of that name, which is
    // the ID of the class.
    const QStringList oils{"全合成机油", "保养套餐", "更换机油", "机油一升装", "机油四升装"};
    const QStringList top{"配件", "油品"};

    SetSysOption(22, true);
    pickOil();
    Opening again = open('P');
    EXPECT_EQ(again.listed, oils);
    EXPECT_EQ(again.current, "全合成机油");
    EXPECT_EQ(open('B').listed, (QStringList{"华新汽修", "东方物流"})); // another kind keeps its own
    ClearWareRember();
    EXPECT_EQ(open('P').listed, top);

    SetSysOption(22, false); // stored but not restored
    pickOil();
    EXPECT_EQ(open('P').listed, top);
}

// The rights row names the class 配件 alone, yet its members must disappear as well: from the list,
// from the search and from the typed code. A second goods outside the class shows that the
// operator can still pick.
TEST_F(SelectBasicTest, AnOperatorNeverSeesGoodsOfAClassHisRightsHide)
{
    const QString clerk = QStringLiteral("00007");
    {
        // The operator needs a row with a hashed password before he can log in. The values are
        // bound rather than written into the text, so the hash needs no quoting.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({clerk, store::hashPassword(QStringLiteral("pw")), QString(8000, QLatin1Char('0'))});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
    }
    QString error;
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, "
                                        "CanDelete) VALUES('%1', 'AAAAAFT', '%2', 0, 0, 0, 0)")
                             .arg(clerk, parts),
                         &error))
        << error.toStdString();
    ASSERT_EQ(LoginOperator(clerk, QStringLiteral("pw")), 0);
    // The login changes the session on the server; the client sends the ID from its context with
    // each call, so both have to name the same operator.
    LoginContext().UserID = clerk;

    QStringList top, found;
    scripts.push_back([&](TfrmSelectBasic& d) {
        top = names(d);
        d.cbxFiltr->setCurrentIndex(0);
        d.edtFiltrValue->setText(QStringLiteral("P000"));
        QTest::keyClick(d.edtFiltrValue, Qt::Key_Return);
        found = names(d);
    });
    TBaseArray picks;
    // P0001 was a direct hit for the first operator. Here it finds nothing, the window opens, and
    // the script that was queued above runs in it.
    EXPECT_FALSE(SelectBasic('P', '1', QStringLiteral("P0001"), QString(), QString(), 0, 0x0027, picks));
    EXPECT_EQ(shown, 1); // the hidden goods' code names nothing
    EXPECT_EQ(top, QStringList{"油品"});
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(SelectBasic('P', '1', QStringLiteral("Y0001"), QString(), QString(), 0, 0x0027, picks));

    // The server takes the session's operator, not the one a call names.
    EXPECT_ANY_THROW(CallServer(1081, {QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("AAAAAFT"),
                                       QStringLiteral("1"), QStringLiteral("P0001"), 0, QString(), 0}));
}

// The service is picked in the window, so the wider list of IsServiceGoodsBillType applies: 153 is
// allowed although a typed code wouldn't be taken there. 112, 226 and 168 carry goods lines but
// are refused.
TEST_F(SelectBasicTest, AServiceIsChosenOnlyOnTheBillsThatSellServices)
{
    const QString refusal = QStringLiteral("只有销售类单据才能选择劳务商品!");
    struct Case {
        int billType;
        bool chosen;
    } cases[] = {{0, true}, {107, true}, {153, true}, {112, false}, {226, false}, {168, false}};
    for (const Case& c : cases) {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        bool stillOpen = false;
        scripts.push_back([&](TfrmSelectBasic& d) {
            enterOn(d, QStringLiteral("油品"));
            enterOn(d, QStringLiteral("更换机油"));
            // After a refusal the dialog must still be open with nothing chosen, so that the user
            // can take another row. Reading Chosen tells this before the script ends it.
            stillOpen = !d.Chosen;
            if (stillOpen)
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        TBaseArray picks;
        SelectBasic('P', '0', QString(), QString(), QString(), c.billType, 0x0025, picks);
        // Size and ID are tested together, and the size first, so that picks[0] isn't touched when
        // the array is empty.
        EXPECT_EQ(picks.size() == 1 && picks[0].SelfID == service, c.chosen) << c.billType;
        EXPECT_EQ(stillOpen, !c.chosen) << c.billType;
        EXPECT_EQ(answers.texts(), c.chosen ? QStringList{} : QStringList{refusal}) << c.billType;
    }
}

// The keys are sent to the grid, not to the edit. The text has a blank in it, and the test only
// asks that it begin with P0 and that the search still find both goods whose codes begin with
// P000.
TEST_F(SelectBasicTest, TypingOnTheGridFillsTheSearchEditAndEnterSearches)
{
    QString typed;
    QStringList found;
    scripts.push_back([&](TfrmSelectBasic& d) {
        d.cbxFiltr->setCurrentIndex(1);
        d.MainGrid->setFocus();
        QTest::keyClicks(d.MainGrid, QStringLiteral("P0 0"));
        typed = d.edtFiltrValue->text();
        QTest::keyClick(d.edtFiltrValue, Qt::Key_Return);
        found = names(d);
    });
    TBaseArray picks;
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0025, picks));
    EXPECT_TRUE(typed.startsWith("P0")) << typed.toStdString();
    EXPECT_EQ(found, (QStringList{"机油滤清器", "刹车片"}));
}

// The keys and the mouse take a row as 选择 does: Enter where the focus is when the list opens,
// a double click on the row, and Enter in the search edit while its text is what was listed.
TEST_F(SelectBasicTest, EnterOrADoubleClickTakesTheRowWithoutTheSelectButton)
{
    const auto enterWhereTheFocusIs = [](TfrmSelectBasic& d) {
        QWidget* focus = d.focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key_Return);
    };
    const auto doubleClick = [](TfrmSelectBasic& d) {
        // CellRect wants the position of the column on the screen, and GetColByColIndex gives that
        // for the name column, index 3. The click before the double click is what a real mouse
        // sends too.
        const QRect r = d.MainGrid->CellRect(d.MainGrid->GetColByColIndex(3), d.MainGrid->Row());
        QTest::mouseClick(d.MainGrid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(d.MainGrid->viewport(), Qt::LeftButton, {}, r.center());
    };
    // The edit is empty and so was the text of the list shown, so Enter has nothing new to search
    // for and takes the current row.
    const auto enterInTheSearchEdit = [](TfrmSelectBasic& d) {
        QTest::mouseClick(d.edtFiltrValue, Qt::LeftButton);
        QTest::keyClick(d.edtFiltrValue, Qt::Key_Return);
    };
    struct Case {
        const char* how;
        std::function<void(TfrmSelectBasic&)> act;
    } cases[] = {
        {"Enter on opening", enterWhereTheFocusIs},
        {"double click", doubleClick},
        {"Enter in the untouched search edit", enterInTheSearchEdit},
    };
    for (const Case& c : cases) {
        scripts.push_back([&](TfrmSelectBasic& d) {
            // The second partner is used on purpose: if an action fell back to the first row, the
            // name would be wrong.
            const int r = rowOf(d, QStringLiteral("东方物流"));
            ASSERT_GT(r, 0);
            d.MainGrid->SetRow(r);
            c.act(d);
        });
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic('B', '0', QString(), QString(), QString(), 0, 0x0005, picks)) << c.how;
        ASSERT_EQ(picks.size(), 1) << c.how;
        EXPECT_EQ(picks[0].LongName, QStringLiteral("东方物流")) << c.how;
    }
}

// The first case marks the lower row first and expects the upper one first, so the order of
// marking can't pass for the order of rows. The current row is set to the last one marked, as a
// user's click would leave it.
TEST_F(SelectBasicTest, RowsMarkedInTheMultipleModeComeBackInRowOrder)
{
    struct Case {
        QStringList marked; // in the order of marking
        QStringList expected; // empty: the dialog stays open
    } cases[] = {
        {{"东方物流", "华新汽修"}, {"华新汽修", "东方物流"}},
        {{"华新汽修"}, {"华新汽修"}}, // one marked row is the current one
    };
    for (const Case& c : cases) {
        scripts.push_back([&](TfrmSelectBasic& d) {
            for (const QString& name : c.marked)
                d.MainGrid->SetRowSelected(rowOf(d, name), true);
            d.MainGrid->SetRow(rowOf(d, c.marked.last()));
            d.tbSelect->trigger();
        });
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic('B', '0', QString(), QString(), QString(), 0, 0x0021, picks));
        QStringList got;
        for (const TBaseRecord& r : picks)
            got << r.LongName;
        EXPECT_EQ(got, c.expected);
    }
    // A class among several marked rows blocks the choice.
    bool open = false;
    // Two things are checked after the button: nothing is chosen, and the list is still the top,
    // so the button hasn't opened one of the marked classes either.
    scripts.push_back([&](TfrmSelectBasic& d) {
        d.MainGrid->SetRowSelected(rowOf(d, QStringLiteral("配件")), true);
        d.MainGrid->SetRowSelected(rowOf(d, QStringLiteral("油品")), true);
        d.tbSelect->trigger();
        open = !d.Chosen && names(d) == QStringList{"配件", "油品"};
    });
    TBaseArray picks;
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0021, picks));
    EXPECT_TRUE(open);
}

// Under option 15 the list follows the typing without Enter. Clearing the edit brings the top
// back, so the second text starts from a fresh state. Enter then doesn't search again: Y0001 is
// already what is listed, and its row is taken.
TEST_F(SelectBasicTest, InstantSearchFollowsEachKeyAndEnterTakesTheRow)
{
    SetSysOption(15, true);
    QStringList afterTyping, afterClear;
    scripts.push_back([&](TfrmSelectBasic& d) {
        d.cbxFiltr->setCurrentIndex(0);
        QTest::keyClicks(d.edtFiltrValue, QStringLiteral("P0002"));
        afterTyping = names(d);
        d.sbClear->click();
        afterClear = names(d);
        QTest::keyClicks(d.edtFiltrValue, QStringLiteral("Y0001"));
        QTest::keyClick(d.edtFiltrValue, Qt::Key_Return);
    });
    TBaseArray picks;
    const bool chosen = SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0025, picks);
    // Switched off before the first ASSERT, which could leave the test and pass the option on to
    // the next one.
    SetSysOption(15, false);
    EXPECT_EQ(afterTyping, QStringList{"刹车片"});
    EXPECT_EQ(afterClear, (QStringList{"配件", "油品"}));
    ASSERT_TRUE(chosen);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].SelfID, oil);
}

// The fields of the panel narrow together: P000 alone gives two goods, with M20 only the one of
// that standard. For partners the text in the standard field must be ignored, as otherwise 无关
// would leave no row.
TEST_F(SelectBasicTest, SearchPanelNarrowsByEveryFieldOfTheGoodsAndOnlyCodeAndNameElsewhere)
{
    struct Case {
        QChar kind;
        const char* code;
        const char* name;
        const char* standard;
        QStringList expected;
    } cases[] = {
        {'P', "P000", "", "", {"机油滤清器", "刹车片"}},
        {'P', "P000", "", "M20", {"机油滤清器"}},     // both fields narrow
        {'P', "", "机油", "5W", {"全合成机油"}},
        {'B', "C00", "", "无关", {"华新汽修", "东方物流"}}, // partners have no standard field
    };
    for (const Case& c : cases) {
        QStringList found;
        bool specEnabled = false;
        scripts.push_back([&](TfrmSelectBasic& d) {
            d.sbMoreFiltr->click();
            d.edtFiltrValue->setText(QString::fromUtf8(c.code));
            d.edtFiltrValue1->setText(QString::fromUtf8(c.name));
            d.edtFiltrValue2->setText(QString::fromUtf8(c.standard));
            specEnabled = d.edtFiltrValue2->isEnabled();
            // Enter walks code, name, standard, model, origin and then searches.
            QTest::keyClick(d.edtFiltrValue, Qt::Key_Return);
            // The search starts at the last field that is enabled, so goods need Enter in the
            // origin field and partners already in the name field.
            QLineEdit* last = specEnabled ? d.edtFiltrValue4 : d.edtFiltrValue1;
            QTest::keyClick(last, Qt::Key_Return);
            found = names(d);
        });
        TBaseArray picks;
        SelectBasic(c.kind, '0', QString(), QString(), QString(), 0, 0x0025, picks);
        EXPECT_EQ(specEnabled, c.kind == QLatin1Char('P'));
        EXPECT_EQ(found, c.expected) << c.code << c.name << c.standard;
    }
}

// Uses 15 goods more than the first screen holds, so the rest has to arrive later. Their numbers
// are padded to three digits, which makes H01 match exactly H010 to H019. The first screen must
// reach past 火花塞010, since that row is ticked before the rest is in.
TEST_F(SelectBasicTest, ALargeSearchShowsItsFirstScreenAndTheRestKeepsTheRowTheTicksAndTheChoice)
{
    const int total = TfrmSelectBasic::FirstScreenRows + 15;
    QStringList plugs;
    for (int i = 0; i < total; ++i)
        plugs << goods(parts, {{"CodeName", QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0'))},
                               {"LongName", QStringLiteral("火花塞%1").arg(i, 3, 10, QLatin1Char('0'))}});
    const QString nameOf10 = QStringLiteral("火花塞010");
    // With and without the stock figures (system option 9), the goods come from different calls.
    for (const bool withStock : {false, true}) {
        SetSysOption(9, withStock);
        // Each starting value is one that fails its check below, so a script that never ran can't
        // pass.
        int firstScreen = -1, afterRest = -1, rowAfterRest = -1, staleRows = -1;
        bool pendingFirst = false, pendingAfter = true, tickKept = false;
        QString firstName, lastName;
        scripts.push_back([&](TfrmSelectBasic& d) {
            d.cbxFiltr->setCurrentIndex(0);
            d.edtFiltrValue->setText(QStringLiteral("火花塞"));
            d.SearchNow();
            firstScreen = int(names(d).size());
            firstName = names(d).value(0);
            pendingFirst = d.RestPending();
            // The user acts on the first screen before the rest is in.
            d.ToggleTick(rowOf(d, nameOf10));
            // Row 5 is neither the first row nor the ticked one. If the arriving rest rebuilt the
            // list without care, the current row would show it.
            d.MainGrid->SetRow(5);
            // The rest comes in through the event loop, so events have to be processed for
            // RestPending to turn false.
            while (d.RestPending())
                QCoreApplication::processEvents();
            pendingAfter = d.RestPending();
            afterRest = int(names(d).size());
            lastName = names(d).value(afterRest - 1);
            rowAfterRest = d.MainGrid->Row();
            tickKept = d.MainGrid->GetGridCell(1, rowOf(d, nameOf10)) == QLatin1String("1");
            // A search typed before the rest of the previous one arrived is not overwritten by it.
            d.edtFiltrValue->setText(QStringLiteral("火花塞"));
            // This search still has its rest to come when the next one replaces it. The two rounds
            // of events after that give a late rest the chance to arrive; with the wrong rows
            // added the count would be above 10.
            d.SearchNow();
            d.edtFiltrValue->setText(QStringLiteral("H01"));
            d.SearchNow();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            staleRows = int(names(d).size());
            // The ticked goods is expected and not the current row. Its tick has by then outlived
            // the rest of the first search and two further searches.
            d.tbSelect->trigger();
        });
        TBaseArray picks;
        ASSERT_TRUE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0027, picks)) << withStock;
        EXPECT_EQ(firstScreen, TfrmSelectBasic::FirstScreenRows) << withStock;
        EXPECT_EQ(firstName, QStringLiteral("火花塞000")) << withStock;
        EXPECT_TRUE(pendingFirst) << withStock;
        EXPECT_FALSE(pendingAfter) << withStock;
        EXPECT_EQ(afterRest, total) << withStock;
        EXPECT_EQ(lastName, QStringLiteral("火花塞%1").arg(total - 1, 3, 10, QLatin1Char('0'))) << withStock;
        EXPECT_EQ(rowAfterRest, 5) << withStock;
        EXPECT_TRUE(tickKept) << withStock;
        EXPECT_EQ(staleRows, 10) << withStock; // H010 to H019
        ASSERT_EQ(picks.size(), 1) << withStock;
        EXPECT_EQ(picks[0].SelfID, plugs[10]) << withStock;
    }
    SetSysOption(9, false);
    // The text a picker cell opens the dialog with lists the same way: the whole result in the end.
    int openingAll = -1;
    // No search is typed here: the text passed to SelectBasic starts it, and after the wait all
    // rows must be there.
    scripts.push_back([&](TfrmSelectBasic& d) {
        while (d.RestPending())
            QCoreApplication::processEvents();
        openingAll = int(names(d).size());
    });
    TBaseArray picks;
    EXPECT_FALSE(SelectBasic('P', '8', QStringLiteral("火花塞"), QString(), QString(), 0, 0x0027, picks));
    EXPECT_EQ(openingAll, total);
}

// Once installed, the dialog answers the picker fields through the handler. A typed code is
// resolved without a window, giving ID and name. TearDown removes the handler again.
TEST_F(SelectBasicTest, InstalledHandlerServesTheMasterDataPickerFields)
{
    InstallSelectBasic();
    QString id, name;
    ASSERT_TRUE(SelectBasicRecord('B', '1', QStringLiteral("C001"), 0, id, name));
    EXPECT_EQ(id, huaxin);
    EXPECT_EQ(name, "华新汽修");
    EXPECT_EQ(shown, 0);
}

} // namespace

namespace {

// A combo goods is asked for its number of packages and comes back as its parts, each with the
// package's quantity times that number and the combo's name; a cancelled question chooses nothing.
TEST_F(SelectBasicTest, AComboGoodsComesBackAsItsPartsForTheNumberOfPackages)
{
    // Two parts with different traps: the oil has a unit rate of 0, which must count as 1, and a
    // quantity above 1 in each package.
    QString error;
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACWC(ParentWareID, WareID, UnitRate, Quantity, Price, RowNo) VALUES"
                                        "('%1', '%2', 1, 1, 35, 1), ('%1', '%3', 0, 4, 8.5, 2)")
                             .arg(combo, filter, oil),
                         &error))
        << error.toStdString();
    // Makes a script that opens the combo and answers the question for the number of packages.
    // Both values are captured by copy, because the script runs long after this function has
    // returned.
    const auto answer = [](const QString& typed, bool confirm) {
        return [typed, confirm](TfrmSelectBasic& d) {
            // Stands in front of the fixture's hook while it lives, and has to exist before Enter
            // is pressed on the combo, since the question opens during that key press.
            ScopedModalHook box([&](QDialog& q) {
                auto* input = qobject_cast<TfrmEditInputBox*>(&q);
                ASSERT_TRUE(input);
                EXPECT_EQ(input->Label1->text(), QStringLiteral("请输入套餐数量？"));
                input->Edit1->setText(typed);
                (confirm ? input->ok_button : input->cancel_button)->click();
            });
            enterOn(d, QStringLiteral("油品"));
            enterOn(d, QStringLiteral("保养套餐"));
            // After a cancelled question the dialog is still open and must be closed here; after a
            // confirmed one it has already gone.
            if (d.isVisible())
                d.reject();
        };
    };
    TBaseArray picks;
    scripts.push_back(answer(QStringLiteral("2"), true));
    ASSERT_TRUE(SelectBasic('P', '0', QString(), QString(), QString(), 115, 0x0025, picks));
    ASSERT_EQ(picks.size(), 2);
    // For two packages: the filter 1 x 2 = 2 at 35, amount 70, and the oil 4 x 2 = 8 at 8.5,
    // amount 68. This local hides the fixture's `parts`.
    const struct {
        QString self, name;
        double qty, price, rate;
        int unitRow;
    } parts[] = {{filter, QStringLiteral("机油滤清器"), 2, 35, 1, 0}, {oil, QStringLiteral("全合成机油"), 8, 8.5, 1, 0}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picks[i].SelfID, parts[i].self);
        EXPECT_EQ(picks[i].LongName, parts[i].name);
        EXPECT_EQ(picks[i].IsComboLine, 1);
        EXPECT_DOUBLE_EQ(picks[i].ComboQuantity, parts[i].qty);
        EXPECT_DOUBLE_EQ(picks[i].ComboPrice, parts[i].price);
        EXPECT_DOUBLE_EQ(picks[i].ComboAmount, parts[i].qty * parts[i].price);
        EXPECT_DOUBLE_EQ(picks[i].UnitRate, parts[i].rate) << "a rate of 0 counts as 1";
        EXPECT_EQ(picks[i].UnitRowNumber, parts[i].unitRow);
        EXPECT_EQ(picks[i].ComboName, QStringLiteral("保养套餐"));
    }
    // Cancelled: nothing is chosen and the caller's array stays.
    scripts.push_back(answer(QStringLiteral("3"), false));
    // The array still holds the two parts of the first pick, which is what shows that cancelling
    // leaves it alone.
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 115, 0x0025, picks));
    EXPECT_EQ(picks.size(), 2);
}

// 查看 opens the record under the cursor in its dialog; 分类 turns an entry into a class, enters its
// first member and lists it, and is off on a class row; a class picked in the tree is listed.
TEST_F(SelectBasicTest, ViewClassifyAndTheClassTreeActOnTheListedClass)
{
    struct Opened {
        QString self;
        QChar op;
        int extra;
    };
    QList<Opened> opened;
    // Stands in for the goods dialog and notes how it is called. For S it behaves like a user who
    // saves a first member under the given goods and reports the new ID; for other operations it
    // returns false, as if nothing had been saved.
    RegisterBasicInfoEditor('P', [&](const QString& selfId, int, QChar op, const TRecordSavedEvent&, int, QString& newId,
                                     int extra, const QString&) {
        opened.append({selfId, op, extra});
        if (op != QLatin1Char('S'))
            return false;
        newId = goods(selfId, {{"CodeName", "P0002-1"}, {"LongName", "前刹车片"}});
        return true;
    });
    // The registered function refers to `opened`, a local. The guard is declared after it and so
    // runs before it is destroyed, which removes the function in time.
    const auto restore = qScopeGuard([] { RegisterBasicInfoEditor('P', {}); });
    bool classOffOnClass = false, classOnEntry = false, treeShown = false;
    QStringList afterClass, afterTree;
    scripts.push_back([&](TfrmSelectBasic& d) {
        const int partsRow = rowOf(d, QStringLiteral("配件"));
        ASSERT_GT(partsRow, 0);
        d.MainGrid->SetRow(partsRow);
        // The state of the button is asked for the given row directly, both here on a class and
        // below on an entry, so that the two answers can be compared.
        d.UpdateClassButton(partsRow);
        classOffOnClass = !d.tbClass->isEnabled();
        enterOn(d, QStringLiteral("配件"));
        d.MainGrid->SetRow(rowOf(d, QStringLiteral("机油滤清器")));
        d.tbEdit->trigger();
        d.MainGrid->SetRow(rowOf(d, QStringLiteral("刹车片")));
        d.UpdateClassButton(d.MainGrid->Row());
        classOnEntry = d.tbClass->isEnabled();
        // Turning 刹车片 into a class calls the editor with S, which inserts 前刹车片 below it. The
        // dialog then has to stand in the new class, with that one member listed.
        d.tbClass->trigger();
        afterClass = names(d);
        // The tree: the oils class chosen there is listed a moment later.
        treeShown = d.TreeView->isVisible();
        // The node is looked up by its text, and the ASSERT below keeps a missing one from being
        // made current.
        QTreeWidgetItem* oilsNode = nullptr;
        for (QTreeWidgetItemIterator it(d.TreeView); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("油品"))
                oilsNode = *it;
        ASSERT_TRUE(oilsNode);
        d.TreeView->setCurrentItem(oilsNode);
        // The list follows the tree with a delay, so the test waits for a known oil to appear, up
        // to 20 seconds, instead of reading the grid at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return names(d).contains(QStringLiteral("全合成机油")); }, 20000));
        afterTree = names(d);
        d.reject();
    });
    TBaseArray picks;
    EXPECT_FALSE(SelectBasic('P', '0', QString(), QString(), QString(), 0, 0x0401, picks));
    EXPECT_TRUE(classOffOnClass);
    EXPECT_TRUE(classOnEntry);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].self, filter);
    // Either operation is accepted for the view button; what matters is that it isn't S and that
    // the record is the one under the cursor.
    EXPECT_TRUE(opened[0].op == QLatin1Char('M') || opened[0].op == QLatin1Char('R'));
    EXPECT_EQ(opened[0].extra, 1) << "bit 0x0400: the goods dialog in its mode 1";
    EXPECT_EQ(opened[1].self, pads);
    EXPECT_EQ(opened[1].op, QLatin1Char('S'));
    EXPECT_EQ(afterClass, QStringList{QStringLiteral("前刹车片")});
    EXPECT_TRUE(treeShown);
    EXPECT_TRUE(afterTree.contains(QStringLiteral("全合成机油")));
    // The list of the chosen class must replace the earlier one: a goods of the other class may
    // not remain in it.
    EXPECT_FALSE(afterTree.contains(QStringLiteral("机油滤清器")));
}

} // namespace
