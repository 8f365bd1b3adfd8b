// The rights catalogue and the rights editor: which rows each page shows, how the tick grids
// write the rights text, and what the editor keeps for the next time. The users list against an
// in-process server: operators from employees, passwords, rights edited and copied.
#include "admin/rights/BasicInfoRight.h"
#include "admin/rights/RightApply.h"
#include "admin/rights/RightsCatalogue.h"
#include "admin/rights/UserLimitQuery.h"
#include "admin/rights/UserMightLimit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseForm.h"
#include "forms/DateRangeDialog.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/store/Password.h"
#include "shell/MainWindow_QX.h"
#include "tests/support/InProcessLogin.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Page numbers index Pages[] and the tab order of the editor. They are also written as plain
// numbers further down, for instance FindRow(0, ...) for the bills and Pages[2] for the basic
// data, so the order must not change.
enum Page { Bills = 0, Reports = 1, Basic = 2, Other = 3, MiniApp = 4 };

// Every menu item the catalogue names, visible and captioned "菜单<name>", but those in `hidden`.
QList<TRightMenuItem> catalogueMenus(const QSet<QString>& hidden = {})
{
    QList<TRightMenuItem> out;
    // A menu name can stand in several catalogue rows and in both tables. The set lets the first
    // one through, so the menu list holds each name once.
    QSet<QString> seen;
    for (const QList<TRightItem>& table : {StandardRightItems(), RepairRightItems()})
        for (const TRightItem& item : table)
            if (item.Caption.startsWith(QLatin1Char('m')) && !seen.contains(item.Caption)) {
                seen.insert(item.Caption);
                // A hidden item stays in the list with its visible flag false; it is not left out.
                // The captions differ from the catalogue's own, so a test can see which of the two
                // a row took.
                out.append({item.Caption, QStringLiteral("菜单") + item.Caption, !hidden.contains(item.Caption), 0});
            }
    return out;
}

// Drives the editor with no server. The menu items, the reports, the login and the client's home
// directory are process-wide settings that SetUp and the tests set and TearDown puts back.
class RightsEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh directory for each test, so a group remembered by one test does not reach the
        // next.
        qputenv("YCB_HOME", home.path().toUtf8());
        LoginContext().UserID = QStringLiteral("00000");
        SetAccountDBCaption(QStringLiteral("汽修一店"));
        // The lambda reads `menus` each time it is called, so a test can assign another list after
        // SetUp, provided it does so before open().
        SetRightMenuSource([this] { return menus; });
    }
    void TearDown() override
    {
        // The source holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        SetRightMenuSource({});
        SetRightReportSource({});
        // Takes back option 163, which one test switches on and which would otherwise lock the
        // editors of later tests.
        ClearSysOptions();
        LoginContext() = TLoginContext();
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    }
    // An editor as the users list opens it, ready to be driven without its modal loop.
    std::unique_ptr<TfrmUserMightLimit> open(const QString& rights = {})
    {
        auto form = std::make_unique<TfrmUserMightLimit_VS>();
        form->BuildMenuLists(false);
        form->SetRights(rights);
        form->Prepare();
        return form;
    }
    // Captions of the rows of `right` on a page.
    static QStringList captionsOf(const TfrmUserMightLimit& f, int page, int right)
    {
        // Goes over the rows currently in the main grid, which depend on the selected group.
        // Column 0 is not used here; column 1 holds the caption. A right listed in two groups
        // gives two entries.
        QStringList out;
        for (int r = 0; r < f.RowCount(page); ++r)
            if (f.RowRight(page, r) == right)
                out << f.Pages[size_t(page)].MainGrid->item(r, 1)->text();
        return out;
    }
    static QSet<int> rightsOn(const TfrmUserMightLimit& f, int page)
    {
        // A set, because only the presence of a right matters to the callers and the same right
        // may have several rows.
        QSet<int> out;
        for (int r = 0; r < f.RowCount(page); ++r)
            out.insert(f.RowRight(page, r));
        return out;
    }
    static int groupRow(const TfrmUserMightLimit& f, int page, const QString& caption)
    {
        // Looks a group up by caption, since its row depends on which groups the page shows. The
        // result is -1 when there is no such group.
        const QTableWidget* left = f.Pages[size_t(page)].LeftGrid;
        for (int r = 0; r < left->rowCount(); ++r)
            if (left->item(r, 0)->text() == caption)
                return r;
        return -1;
    }

    QTemporaryDir home;
    // The auto-repair main window has no items 813 to 816 name.
    QList<TRightMenuItem> menus = catalogueMenus({QStringLiteral("menu_qx_2101"), QStringLiteral("menu_qx_2102"),
                                                  QStringLiteral("menu_qx_2103"), QStringLiteral("menu_qx_2104")});
};

TEST(RightsCatalogue, HoldsTheStandardAndAutoRepairTables)
{
    // The sizes are pinned on purpose: adding or dropping a catalogue row has to be matched here.
    EXPECT_EQ(StandardRightItems().size(), 321);
    EXPECT_EQ(RepairRightItems().size(), 201);
    const QList<TRightGroup> standard = StandardRightGroups(QStringLiteral("QX"));
    ASSERT_EQ(standard.size(), 20);
    EXPECT_EQ(standard[3].Caption, QStringLiteral("库存类单据"));
    // The remembered-group test expects the same 26 as a row count, so with the fixture's menus
    // every right of this group has its row.
    EXPECT_EQ(standard[3].Rights.size(), 26);
    // The only right of this group is the base number that user-defined reports are counted from:
    // offset 3 becomes right 1203.
    EXPECT_EQ(standard[15].Rights, QList<int>{1200});
    const QList<TRightGroup> repair = RepairRightGroups();
    ASSERT_EQ(repair.size(), 4);
    EXPECT_EQ(repair[1].Number, 101);
    // The duplicate belongs to the catalogue. The reports page shows a row for each of the two, so
    // removing one changes what the operator sees.
    EXPECT_EQ(repair[1].Rights.count(964), 2);
    EXPECT_EQ(repair[3].Rights, QList<int>{1014});
    for (const char* code : {"CY", "CL"}) {
        // For these two codes entry 8 is still in the list but empty, with its number kept. Code
        // that walks the groups has to expect a group without caption and rights.
        const TRightGroup repairGroup = StandardRightGroups(QLatin1String(code))[8];
        EXPECT_EQ(repairGroup.Number, 8);
        EXPECT_TRUE(repairGroup.Caption.isEmpty() && repairGroup.Rights.isEmpty()) << code;
    }
    // Every listed right has an item.
    QSet<int> items;
    // Both tables go into one set, so a group may name a right from either. Only this direction is
    // checked; an item that no group lists is allowed, and the next test names some.
    for (const QList<TRightItem>& t : {StandardRightItems(), RepairRightItems()})
        for (const TRightItem& i : t)
            items.insert(i.Right);
    for (const QList<TRightGroup>& gs : {standard, repair})
        for (const TRightGroup& g : gs)
            for (int r : g.Rights)
                EXPECT_TRUE(items.contains(r)) << r;
}

TEST_F(RightsEditor, PagesShowTheirGroupsAndRowsByTheCatalogue)
{
    // Opened without rights text, as UserID 00000. The row checks below run on the groups selected
    // at opening, until SelectGroup narrows the basic page.
    auto f = open();
    EXPECT_EQ(f->PageControl->count(), 5);
    EXPECT_EQ(f->PageControl->tabText(0), QStringLiteral("单据权限"));
    const QTableWidget* left = f->Pages[Bills].LeftGrid;
    ASSERT_EQ(left->rowCount(), 14) << "全部权限, twelve standard groups and the auto-repair one";
    EXPECT_EQ(left->item(0, 0)->text(), QStringLiteral("全部权限"));
    EXPECT_EQ(left->item(13, 0)->text(), QStringLiteral("汽修类单据"));
    // With one group there is no 全部权限 row on top, so a group's row number cannot be had by adding
    // one to its place in the catalogue.
    EXPECT_EQ(f->Pages[MiniApp].LeftGrid->rowCount(), 1) << "a single group is row 0";
    EXPECT_EQ(f->Pages[MiniApp].LeftGrid->item(0, 0)->text(), QStringLiteral("微信小程序"));

    // The rights no group lists never have a row.
    for (int p = 0; p < 5; ++p)
        for (int right : {0, 553, 559, 561, 574, 588})
            EXPECT_FALSE(rightsOn(*f, p).contains(right)) << p << " " << right;

    // Menu rows take the menu item's caption; 308 is listed in two groups and edits one place.
    EXPECT_EQ(captionsOf(*f, Basic, 308), (QStringList{QStringLiteral("菜单menu_bz_471"), QStringLiteral("菜单menu_bz_471")}));
    // 964 twice in its group, both with the first caption of the number.
    EXPECT_EQ(captionsOf(*f, Reports, 964), (QStringList(2, QStringLiteral("保险理赔查询"))));
    // Group 102: the four rows naming menu items the main window lacks are not shown.
    f->SelectGroup(Basic, groupRow(*f, Basic, QStringLiteral("汽修信息")));
    // RowCount follows the group selected just before, not the whole page. The fixture hides
    // menu_qx_2101 to menu_qx_2104, which takes the four rows away.
    EXPECT_EQ(f->RowCount(Basic), 15);
    // Which caption the shared mini-program and workflow numbers show: the standard one.
    EXPECT_EQ(captionsOf(*f, MiniApp, 1001), QStringList{QStringLiteral("公告通知管理")});

    // The columns each page hides from the start, their boxes with them.
    const struct {
        int page;
        // Kinds from 1 to 7, not grid columns: kind 2 sits in column 3.
        QList<int> hidden;
    } hiddenKinds[] = {{Bills, {}}, {Reports, {2, 3, 4}}, {Basic, {4}}, {Other, {2, 3, 4, 6, 7}}, {MiniApp, {2, 3, 4, 5, 6, 7}}};
    for (const auto& h : hiddenKinds)
        for (int k = 1; k <= 7; ++k) {
            // Columns 0 and 1 come before the kinds, hence k + 1. On the reports page the hidden
            // kinds 2, 3 and 4 are columns 3, 4 and 5.
            EXPECT_EQ(f->Pages[size_t(h.page)].MainGrid->isColumnHidden(k + 1), h.hidden.contains(k)) << h.page << " " << k;
            // Boxes is indexed by kind, unlike the column number that KindBoxClick takes.
            // isHidden() is asked because the form is not shown here, and isVisible() would be
            // false for every box.
            EXPECT_EQ(f->Pages[size_t(h.page)].Boxes[size_t(k)]->isHidden(), h.hidden.contains(k));
        }
    // The same kind has another caption on another page, so a kind is to be addressed by its
    // number and not by its text.
    EXPECT_EQ(f->Pages[Basic].Boxes[2]->text(), QStringLiteral("新增复制"));
    EXPECT_EQ(f->Pages[Other].Boxes[1]->text(), QStringLiteral("执行"));
}

TEST_F(RightsEditor, AHiddenMenuItemHidesItsRowUnlessAFixedCaptionCoversIt)
{
    // Replaces the fixture's list, so the four menu_qx_21xx items are visible in this test. It
    // must come before open(), which builds the rows from it.
    menus = catalogueMenus({QStringLiteral("menu_bz_384"), QStringLiteral("menu_bz_471"), QStringLiteral("menu_bz_194")});
    auto f = open();
    EXPECT_EQ(captionsOf(*f, Bills, 141), QStringList{QStringLiteral("领料单")})
        << "the auto-repair table's fixed caption";
    // Two rows remain for 308, one for each group listing it. With menu_bz_471 hidden, both take
    // the caption of another menu item instead of disappearing.
    EXPECT_EQ(captionsOf(*f, Basic, 308), (QStringList(2, QStringLiteral("菜单menu_qx_0100"))));
    EXPECT_TRUE(captionsOf(*f, Basic, 301).isEmpty()) << "地区资料 has no fixed caption";
    f->AllSelect(true);
    // Right 301 owns the seven characters from index 2107. They stay blank because AllSelect
    // writes through the rows, and this right has none.
    EXPECT_EQ(f->Rights().mid(301 * 7, 7), QString(7, QLatin1Char(' '))) << "so 全部选择 cannot grant it";
    EXPECT_EQ(f->Rights().mid(141 * 7, 7), QString(7, QLatin1Char('1')));
}

// The rights text holds seven characters for each right, so kind k of right r is at index r * 7 +
// k - 1. The test changes cells in several ways and reads the text back after each.
TEST_F(RightsEditor, CellsBoxesAndDoubleClicksWriteTheRightsText)
{
    // Shorter than a full text on purpose. The editor pads it to 10500 characters, which is room
    // for 1500 rights of seven kinds.
    QString rights(4000, QLatin1Char(' '));
    // Kind 2 of right 115 is index 115 * 7 + 2 - 1 = 806. The - 1 turns the one-based kind into a
    // zero-based index.
    rights[115 * 7 + 2 - 1] = QLatin1Char('1');
    auto f = open(rights);
    ASSERT_EQ(f->Rights().size(), 10500);
    const int row = f->FindRow(Bills, QStringLiteral("菜单menu_bz_303"));
    ASSERT_GE(row, 0);
    // KindCell gives the character from the rights text, while the grid shows a dot for a granted
    // kind. Kind 2 is drawn in column 3.
    EXPECT_EQ(f->KindCell(Bills, row, 2), QStringLiteral("1"));
    EXPECT_EQ(f->Pages[Bills].MainGrid->item(row, 3)->text(), QStringLiteral("●"));
    // A blank is a kind that was never set. It is distinct from '0' in the text, though flipping
    // treats both as not granted.
    EXPECT_EQ(f->KindCell(Bills, row, 1), QStringLiteral(" "));

    // A double-click on the caption flips every kind; on a kind cell only that one.
    f->MainGridDoubleClick(Bills, row, 1);
    // Each kind flips for itself and the row is not set as a whole: blank, 1, then five blanks
    // become 1, 0, then five ones.
    EXPECT_EQ(f->Rights().mid(115 * 7, 7), QStringLiteral("1011111"));
    // Column 2 is kind 1, so only the first character goes from 1 to 0.
    f->MainGridDoubleClick(Bills, row, 2);
    EXPECT_EQ(f->Rights().mid(115 * 7, 7), QStringLiteral("0011111"));

    // 全选 on the reports page sets the hidden kinds too.
    f->KindBoxClick(Reports, 1, true);
    // Kinds 2, 3 and 4 have no visible column on this page and are written all the same, so the
    // text can hold ticks the page does not show.
    EXPECT_EQ(f->Rights().mid(421 * 7, 7), QString(7, QLatin1Char('1')));
    // KindBoxClick counts in grid columns: 1 is the caption column with 全选, and column 7 stands
    // for kind 6, the sixth character.
    f->KindBoxClick(Reports, 7, false); // the box over column 7: kind 6, 导出
    EXPECT_EQ(f->Rights().mid(421 * 7, 7), QStringLiteral("1111101"));

    // 全部取消 clears every row of every page; what no row shows stays as it was.
    f->AllSelect(false);
    // Clearing writes '0' and not a blank, so a cleared right can be told from one that was never
    // touched.
    EXPECT_EQ(f->Rights().mid(115 * 7, 7), QString(7, QLatin1Char('0')));
    // Right 1025 was blank before and had not been edited. It turns to zeros because the clearing
    // is not limited to the page or group in view.
    EXPECT_EQ(f->Rights().mid(1025 * 7, 7), QString(7, QLatin1Char('0')));
    // Right 553 is in no group and so has no row. Its characters pass through the editor
    // unchanged.
    EXPECT_EQ(f->Rights().mid(553 * 7, 7), QString(7, QLatin1Char(' ')));
    EXPECT_EQ(f->Rights().size(), 10500);

    // 权限管理: only the administrator sees it; it writes position 4019.
    EXPECT_FALSE(f->cbAdmin->isHidden());
    f->cbAdmin->click();
    // Position 4019 counts from one and is index 574 * 7 = 4018, kind 1 of right 574. That right
    // has no row in the grids, so this box is how the editor reaches it.
    EXPECT_EQ(f->Rights().at(4019 - 1), QLatin1Char('1'));
    LoginContext().UserID = QStringLiteral("00001");
    // Whether the box is shown is settled while an editor is opened, so a new one is needed after
    // the change of user.
    EXPECT_TRUE(open()->cbAdmin->isHidden());
}

TEST_F(RightsEditor, ReturnsTheEditedTextOnOkAndNothingOnCancelOrInAuditMode)
{
    // Runs the real entry point with its modal loop. The hook has to be in place before the call,
    // because EditUserRights returns only once the dialog is finished. The cast expects the editor
    // to be the only dialog that opens.
    const auto edit = [](const QString& rights, const std::function<void(TfrmUserMightLimit&)>& act, QString& result) {
        ScopedModalHook hook([&](QDialog& d) { act(static_cast<TfrmUserMightLimit&>(d)); });
        return EditUserRights(QStringLiteral("张三"), rights, result);
    };
    QString result, title;
    // The input is one character long, so the result shows both the padding and that the character
    // already there survives.
    EXPECT_TRUE(edit(QStringLiteral("1"), [&](TfrmUserMightLimit& f) {
        title = f.windowTitle();
        // Column 2 is kind 1, which is why right 105 ends as a single 1 followed by six blanks.
        f.KindBoxClick(Bills, 2, true);
        f.OK_Button->click();
    }, result));
    EXPECT_EQ(title, QStringLiteral("用户【张三】权限设置"));
    EXPECT_EQ(result.size(), 10500);
    EXPECT_EQ(result.left(1), QStringLiteral("1"));
    EXPECT_EQ(result.mid(105 * 7, 7), QStringLiteral("1      "));

    // `result` still holds the text of the accepted edit above. Finding it empty afterwards shows
    // that cancelling clears it, so a caller cannot take an old text for a new one.
    EXPECT_FALSE(edit(QString(), [](TfrmUserMightLimit& f) {
        f.KindBoxClick(Bills, 2, true);
        f.Close_Button->click();
    }, result));
    EXPECT_TRUE(result.isEmpty());

    // With this option on, rights are not edited directly: OK is disabled and the red hint
    // appears.
    SetSysOption(163, true);
    // Both start at the opposite of what is expected, so the test fails if the hook does not run.
    bool okEnabled = true, hint = false;
    EXPECT_FALSE(edit(QString(), [&](TfrmUserMightLimit& f) {
        okEnabled = f.OK_Button->isEnabled();
        hint = !f.lblRedHint->isHidden();
        f.KindBoxClick(Bills, 2, true);
        f.AllSelect(true);
        f.MainGridDoubleClick(Bills, 1, 1);
        // In Qt, click() on a disabled button does nothing, so neither this nor the three edits
        // before it may produce a result.
        f.OK_Button->click();
    }, result));
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(hint);
    EXPECT_TRUE(result.isEmpty());
}

// The selected groups are kept in the client's ini under the account set's name, as a
// comma-separated list of captions in page order. The first entry belongs to the bills and the
// second to the reports.
TEST_F(RightsEditor, RemembersTheGroupOfEachPage)
{
    {
        // The inner scope destroys the first editor before the second one reads the file.
        auto f = open();
        f->SelectGroup(Bills, groupRow(*f, Bills, QStringLiteral("库存类单据")));
        EXPECT_EQ(f->RowCount(Bills), 26);
        // Leaving by cancel is enough to store the groups; only the rights text depends on OK.
        f->reject();
    }
    EXPECT_TRUE(ReadClientIni(QStringLiteral("汽修一店_SELECT"), QString(), QStringLiteral("LIMITSET"))
                    .startsWith(QStringLiteral("库存类单据,全部权限,")));
    auto again = open();
    // The row is looked up again in the new editor, since what is stored is a caption and not a
    // row number.
    EXPECT_EQ(again->Pages[Bills].LeftGrid->currentRow(), groupRow(*again, Bills, QStringLiteral("库存类单据")));
    // This text also has fewer entries than there are pages, and opening must cope with that as
    // well as with the unknown caption.
    WriteClientIni(QStringLiteral("汽修一店_SELECT"), QStringLiteral("旧分组,"), QStringLiteral("LIMITSET"));
    EXPECT_EQ(open()->Pages[Bills].LeftGrid->currentRow(), 0) << "a caption that no longer exists opens 全部权限";
}

TEST_F(RightsEditor, FindsItemsAndGroupsOrReportsTheMissingNumber)
{
    auto f = open();
    EXPECT_EQ(f->FindRightItem(1014).Caption, QStringLiteral("优惠券记录查询权限"));
    // Written out as try and catch because the text of the exception is checked too, which
    // EXPECT_THROW cannot do. ADD_FAILURE covers the case that nothing is thrown.
    try {
        f->FindRightItem(9999);
        ADD_FAILURE() << "no item";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (9999)");
    }
    EXPECT_THROW(f->FindRightGroup(55), std::out_of_range);

    // User-defined reports expand right 1200 into one row each.
    SetRightReportSource([] { return QList<TRightReport>{{QStringLiteral("月报"), 0}, {QStringLiteral("周报"), 3}}; });
    auto withReports = open();
    // The right of a report is 1200 plus its offset, so 周报 with offset 3 is 1203. The number comes
    // from the offset and not from the place in the list, where 周报 is second.
    EXPECT_EQ(captionsOf(*withReports, Reports, 1203), QStringList{QStringLiteral("周报")});
    EXPECT_EQ(captionsOf(*withReports, Reports, 1200), QStringList{QStringLiteral("月报")});
}

// The users list over a new account set with three employees, 张三 already an operator.
class UsersList : public testsupport::InProcessLogin {
protected:
    // The employees and the operator are written straight into the server's database, so a test
    // starts from known rows and not from what the windows under test can create.
    void SetUp() override
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        // A fatal failure inside a called function does not stop its caller by itself. The macro
        // makes SetUp return here, before db is used without a running server.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0001"), QStringLiteral("汽修一店")));
        LoginContext().UserName = QStringLiteral("系统管理员");
        for (const auto& [id, name] : {std::pair{"00101", "张三"}, {"00102", "李四"}, {"00103", "王五"}}) {
            store::Stmt e(db->handle(), QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum) "
                                                       "VALUES(?, '00000', ?, ?, 0)"));
            // The same value serves as SelfID and CodeName. The names need fromUtf8, as
            // QLatin1String would garble the Chinese characters.
            e.bindAll({QLatin1String(id), QLatin1String(id), QString::fromUtf8(name)});
            e.step();
            ASSERT_TRUE(e.error().isEmpty()) << e.error().toStdString();
        }
        // 100 ones cover rights 0 to 13 and the first two kinds of right 14 (14 * 7 + 2 = 100).
        // Rights such as 115 and 575 lie beyond them and are not granted.
        addOperator(QStringLiteral("00101"), QString(100, QLatin1Char('1')));
        SetRightMenuSource([] { return QList<TRightMenuItem>{{QStringLiteral("menu_bz_303"), QStringLiteral("销售出库单"), true, 0}}; });
    }
    void TearDown() override
    {
        // The window goes first, while the client it talks through still runs.
        list.reset();
        SetRightMenuSource({});
        SetRightReportSource({});
        stopClient();
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    }
    void addOperator(const QString& id, const QString& rights, const QString& password = QStringLiteral("pw"))
    {
        // "Limit" is quoted because it is also an SQL keyword. The password is stored as a hash,
        // so LoginOperator can later be called with the plain one.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\", SysID) VALUES(?, ?, ?, '')"));
        ins.bindAll({id, store::hashPassword(password), rights});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty());
    }
    void open()
    {
        list.reset(new TfrmUserLimitQuery);
        // The unique_ptr owns the window. If closing also deleted it, it would be freed twice.
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        // 574 is also the number of the right to work with this list; the test of an operator
        // holding that right sets exactly this one.
        list->ShowQuery(574, QString(), QString(), QStringLiteral("00000"));
    }
    // The row of an operator, selected; 0 when he is not listed.
    int select(const QString& id)
    {
        // Row 0 is the heading, so the search starts at 1 and 0 is free to mean that nobody was
        // found.
        for (int r = 1; r < list->MainGrid->RowCount(); ++r)
            if (list->MainGrid->LinkGrid()->Cells(TfrmUserLimitQuery::linkPersonID, r) == id) {
                // Moving the row and setting the buttons are two steps here. Without SetButtons a
                // test could read the state that belongs to the row before.
                list->MainGrid->SetRow(r);
                list->SetButtons();
                return r;
            }
        return 0;
    }
    QString stored(const QString& id, const char* column)
    {
        // Reads the database directly, past the list and the client. A missing row and an empty
        // value both give an empty string, so callers check the PersonID column, or the list, when
        // the difference matters. The column name is put into the text because SQL cannot bind it.
        return store::scalar(db->handle(), QStringLiteral("SELECT \"%1\" FROM AAAAACV WHERE PersonID = ?").arg(QLatin1String(column)),
                             {id})
            .toString();
    }
    QAction* item(const char* name) { return list->ToolItem(QLatin1String(name)); }

    QTemporaryDir home;
    std::unique_ptr<TfrmUserLimitQuery> list;
};

TEST_F(UsersList, ListsTheOperatorsWithoutPasswordsAndSetsTheButtonsByRow)
{
    open();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("权限配置"));
    // The grid has 28 rows although there are two operators, so the row count says nothing about
    // the number of operators and the searches go by ID.
    EXPECT_EQ(list->MainGrid->RowCount(), 28);
    // The second call leaves 张三's row selected, which is why the button checks below select their
    // row again.
    const int admin = select(QStringLiteral("00000")), clerk = select(QStringLiteral("00101"));
    ASSERT_GT(admin, 0);
    ASSERT_GT(clerk, 0);
    EXPECT_EQ(select(QStringLiteral("00102")), 0) << "an employee who is no operator";
    EXPECT_EQ(list->MainGrid->GetGridCell(TfrmUserLimitQuery::colUserName, clerk), QStringLiteral("张三"));
    EXPECT_EQ(list->MainGrid->GetGridCell(TfrmUserLimitQuery::colShortMessage, clerk), QStringLiteral("否"));
    // The rights text comes down with the list, the password does not: its hidden cell exists but
    // stays empty.
    EXPECT_EQ(list->MainGrid->LinkGrid()->Cells(TfrmUserLimitQuery::linkPassword, clerk), QString());
    EXPECT_EQ(list->MainGrid->LinkGrid()->Cells(TfrmUserLimitQuery::linkLimit, clerk), QString(100, QLatin1Char('1')));

    select(QStringLiteral("00000"));
    // The administrator's row offers the change of name and closes editing and copying; for an
    // operator it is the other way round for the name and the editing.
    EXPECT_TRUE(list->tbChange->isEnabled());
    EXPECT_FALSE(item("tbEdit")->isEnabled());
    EXPECT_FALSE(item("tbCopy")->isEnabled());
    select(QStringLiteral("00101"));
    EXPECT_FALSE(list->tbChange->isEnabled());
    EXPECT_TRUE(item("tbEdit")->isEnabled());

    // The administrator's row: neither deleted, nor edited, nor a supervisor.
    select(QStringLiteral("00000"));
    // The handlers are called through member pointers. tbEdit is disabled on this row, so
    // triggering its action would do nothing and the refusal inside the handler would not be
    // reached.
    const struct {
        void (TfrmUserLimitQuery::*click)();
        const char* message;
    } refusals[] = {{&TfrmUserLimitQuery::tbDelClick, "超级用户不能删除！"},
                    {&TfrmUserLimitQuery::tbEditClick, "超级用户具有全部权限！"},
                    {&TfrmUserLimitQuery::tbClientClick, "系统管理员不能被设为会计主管"}};
    for (const auto& r : refusals) {
        // A new collector for each handler, so that each list holds one message.
        ScopedMessageAnswers shown;
        (list.get()->*r.click)();
        EXPECT_EQ(shown.texts(), QStringList{QString::fromUtf8(r.message)});
    }
    EXPECT_EQ(stored(QStringLiteral("00000"), "Limit").size(), 10500);
}

TEST_F(UsersList, AddsAnEmployeeOnceAndDeletesAnOperatorAfterTheQuestion)
{
    open();
    // Returns the hook itself, and the caller must keep it in a variable while the dialog opens.
    // The name is captured by value because the hook outlives this call.
    const auto pick = [](const QString& name) {
        return ScopedModalHook([name](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            // An ASSERT in a lambda leaves only the lambda, not the test. Here that protects the
            // lines below from a null pointer.
            ASSERT_TRUE(s) << d.metaObject()->className();
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                if (s->MainGrid->GetGridCell(3, r) == name) {
                    s->MainGrid->SetRow(r);
                    // Return on the grid takes the current row, as a user at the keyboard would.
                    QTest::keyClick(s->MainGrid, Qt::Key_Return);
                    return;
                }
            ADD_FAILURE() << "no row " << name.toStdString();
        });
    };
    {
        // The block removes this hook before the next one is installed.
        auto hook = pick(QStringLiteral("李四"));
        item("tbAdd")->trigger();
    }
    EXPECT_GT(select(QStringLiteral("00102")), 0);
    // An empty rights text, not a full one of zeros. The row itself is proved by the check before,
    // since stored() alone would be empty for a missing row too.
    EXPECT_EQ(stored(QStringLiteral("00102"), "Limit"), QString());
    {
        // An employee who already is an operator is refused before any server call.
        QStringList texts;
        // One hook serves two dialogs: the selection, and the message that refuses the pick. It
        // has to tell them apart by type.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
                for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                    if (s->MainGrid->GetGridCell(3, r) == QStringLiteral("张三")) {
                        s->MainGrid->SetRow(r);
                        QTest::keyClick(s->MainGrid, Qt::Key_Return);
                    }
            } else if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                texts << m->Lines().join(QString());
                m->OkBtn->click();
            }
        });
        item("tbAdd")->trigger();
        EXPECT_EQ(texts, QStringList{QStringLiteral("该用户已经存在!")});
    }

    select(QStringLiteral("00102"));
    {
        // The answer is the name of the button to press, given before the question appears.
        ScopedMessageAnswers shown({QStringLiteral("mycancel")});
        item("tbDel")->trigger();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("是否删除\"李四\"这个用户！")});
    }
    EXPECT_FALSE(stored(QStringLiteral("00102"), "PersonID").isEmpty()) << "No keeps him";
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        item("tbDel")->trigger();
    }
    // A deleted operator stays an employee; it is his row among the operators that is gone.
    EXPECT_TRUE(stored(QStringLiteral("00102"), "PersonID").isEmpty());
    EXPECT_EQ(select(QStringLiteral("00102")), 0) << "the list is filled again";
}

TEST_F(UsersList, RightsAndPasswordsGoToTheServerAndCancelSendsNothing)
{
    open();
    select(QStringLiteral("00101"));
    // Taken from the database and not from the grid, so the comparison shows that nothing was
    // sent.
    const QString before = stored(QStringLiteral("00101"), "Limit");
    {
        ScopedModalHook hook([](QDialog& d) { static_cast<QDialog&>(d).reject(); });
        item("tbEdit")->trigger();
    }
    EXPECT_EQ(stored(QStringLiteral("00101"), "Limit"), before);
    {
        ScopedModalHook hook([](QDialog& d) {
            auto& f = static_cast<TfrmUserMightLimit&>(d);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("用户【张三】权限设置"));
            const int row = f.FindRow(0, QStringLiteral("销售出库单"));
            ASSERT_GE(row, 0);
            // Right 115 lies beyond the 100 stored characters and is blank, so flipping all its
            // kinds grants all seven.
            f.MainGridDoubleClick(0, row, 1);
            f.OK_Button->click();
        });
        item("tbEdit")->trigger();
    }
    const QString after = stored(QStringLiteral("00101"), "Limit");
    // Storing after an edit writes the padded text, so the length grows from 100 to 10500 even
    // though one row was changed.
    EXPECT_EQ(after.size(), 10500);
    EXPECT_EQ(after.mid(115 * 7, 7), QString(7, QLatin1Char('1')));
    // The row is searched again, because the list may have been filled anew after the edit.
    EXPECT_EQ(list->MainGrid->LinkGrid()->Cells(TfrmUserLimitQuery::linkLimit, select(QStringLiteral("00101"))), after)
        << "the list shows the stored text";

    // A password: the dialog starts empty, the server stores a salted hash.
    QString shownName, shownPassword = QStringLiteral("x");
    {
        // The text is read before the new password is entered. shownPassword starts as x, so the
        // empty value checked below can come only from the dialog.
        ScopedModalHook hook([&](QDialog& d) {
            auto& p = static_cast<TfrmUserPassWord&>(d);
            shownName = p.edtName->text();
            shownPassword = p.edtPassword->text();
            p.edtPassword->setText(QStringLiteral("新密码"));
            p.btnOK->click();
        });
        list->tbPassword->trigger();
    }
    EXPECT_EQ(shownName, QStringLiteral("张三"));
    EXPECT_EQ(shownPassword, QString());
    const QString hash = stored(QStringLiteral("00101"), "PassWord");
    EXPECT_FALSE(hash.contains(QStringLiteral("新密码")));
    // The salt makes each hash different, so comparing with a second hashPassword would fail.
    // verifyPassword is the way to check.
    EXPECT_TRUE(store::verifyPassword(QStringLiteral("新密码"), hash));
}

TEST_F(UsersList, CopiesRightsFromAnotherOperatorAndKeepsThePhoneAndMessageFlag)
{
    // The target's 50 zeros differ from the source's 100 ones in value and in length, so a copy
    // that only overwrote part of the text would be noticed.
    addOperator(QStringLiteral("00102"), QString(50, QLatin1Char('0')));
    open();
    select(QStringLiteral("00102"));
    QStringList offered;
    QString title;
    {
        ScopedMessageAnswers shown;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* copy = qobject_cast<TfrmSelectUserRightCopy*>(&d)) {
                title = copy->windowTitle();
                // This grid too is filled up with empty rows, and those have no item in column 2,
                // hence the null check.
                for (int r = 0; r < copy->Grid->rowCount(); ++r)
                    if (copy->Grid->item(r, 2))
                        offered << copy->Grid->item(r, 2)->text();
                EXPECT_EQ(copy->Grid->rowCount(), 28);
                // Row 0 is 张三, as he is the only one offered. The confirmation that follows is
                // answered by the other branch of the hook.
                copy->CopyFrom(0);
            } else {
                static_cast<TfrmMessageForm&>(d).OkBtn->click();
            }
        });
        item("tbCopy")->trigger();
    }
    EXPECT_EQ(title, QStringLiteral("复制所选择用户的权限"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("张三")}) << "neither the target nor the administrator";
    // The whole text is taken over, its length included; it is neither merged with the old one nor
    // padded.
    EXPECT_EQ(stored(QStringLiteral("00102"), "Limit"), stored(QStringLiteral("00101"), "Limit"));

    // 短信通知 flips the flag each way; 手机号 asks for the number.
    const int row = select(QStringLiteral("00102"));
    // He starts at 否, so three clicks give 1, 0, 1. The third shows that the flag can be set again
    // after being cleared.
    for (const auto& [shown, flag] : {std::pair{"是", 1}, {"否", 0}, {"是", 1}}) {
        list->tbCompareClick();
        EXPECT_EQ(list->MainGrid->GetGridCell(TfrmUserLimitQuery::colShortMessage, row), QString::fromUtf8(shown));
        // The flag belongs to the employee record and not to the operator record, and so does the
        // phone number below.
        EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT IsShortMessage FROM AAAAADG WHERE SelfID = '00102'")).toInt(),
                  flag);
    }
    {
        ScopedModalHook hook([](QDialog& d) {
            auto& box = static_cast<TfrmEditInputBox&>(d);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("修改手机号"));
            box.Edit1->setText(QStringLiteral("13900001111"));
            box.ok_button->click();
        });
        item("tbCommit")->trigger();
    }
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT MovePhone FROM AAAAADG WHERE SelfID = '00102'")).toString(),
              QStringLiteral("13900001111"));

    // The administrator renames himself.
    select(QStringLiteral("00000"));
    {
        ScopedModalHook hook([](QDialog& d) {
            auto& box = static_cast<TfrmEditInputBox&>(d);
            // The blanks around the name are there to show that it is trimmed before it is stored.
            box.Edit1->setText(QStringLiteral(" 老板 "));
            box.ok_button->click();
        });
        list->tbChange->trigger();
    }
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT LongName FROM AAAAADG WHERE SelfID = '00000'")).toString(),
              QStringLiteral("老板"));
}

TEST_F(UsersList, AnOperatorWithTheUsersRightDoesNotSeeTheAdministrator)
{
    QString rights(10500, QLatin1Char('0'));
    // Index 574 * 7 is kind 1 of the users right. The other characters are zero, so nothing else
    // can explain what he sees.
    rights[574 * 7] = QLatin1Char('1');
    addOperator(QStringLiteral("00103"), rights);
    // Logs in again on the connection opened in SetUp. LoginContext is set separately on the next
    // line, so that the server and the windows agree on who works.
    ASSERT_EQ(LoginOperator(QStringLiteral("00103"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00103");
    open();
    EXPECT_EQ(select(QStringLiteral("00000")), 0);
    EXPECT_GT(select(QStringLiteral("00101")), 0);
    // He does see himself; only the administrator is left out.
    EXPECT_GT(select(QStringLiteral("00103")), 0);
}

// Per-record rights of 张三 (00101) over the departments: 00001 (class) > 0000100001, 0000100002.
class RecordRightsWindows : public UsersList {
protected:
    void SetUp() override
    {
        // The base has to run first: it starts the server and opens the database that the
        // departments are written to.
        UsersList::SetUp();
        // The columns are SelfID, ParentID, NodeSum and LongName. A child's SelfID is its parent's
        // with five more digits, and the class has NodeSum 1.
        const char* const departments[][4] = {{"00001", "00000", "1", "销售部"}, {"0000100001", "00001", "0", "一组"},
                                              {"0000100002", "00001", "0", "二组"}};
        for (const auto& d : departments) {
            store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAABS(SelfID, ParentID, NodeSum, LongName) VALUES(?, ?, ?, ?)"));
            ins.bindAll({QLatin1String(d[0]), QLatin1String(d[1]), QString::fromLatin1(d[2]).toInt(), QString::fromUtf8(d[3])});
            ins.step();
            ASSERT_TRUE(ins.error().isEmpty());
        }
    }
    static int tableIndex(const char* table)
    {
        // SelectTable and cbxTable take an index into this list, so tests look it up by table name
        // and do not depend on the order. An unknown name gives -1.
        const QList<TRecordRightTable>& t = RecordRightTables();
        for (int i = 0; i < t.size(); ++i)
            if (t[i].Table == QLatin1String(table))
                return i;
        return -1;
    }
    // SelfID -> "QAMD" of 张三's department rows.
    QMap<QString, QString> rows()
    {
        QMap<QString, QString> out;
        // Joins the four flags into one string so a row compares at a glance. The fifth box, for
        // the stock, is not part of it, which is why the rows have four digits and boxes() gives
        // five.
        store::Stmt q(db->handle(), QStringLiteral("SELECT SelfID, CanQuery || CanAdd || CanModify || CanDelete FROM AAAAAAM "
                                                   "WHERE PersonID = '00101' AND TableName = 'AAAAABS'"));
        while (q.step())
            out.insert(q.text(0), q.text(1));
        return out;
    }
    static QString boxes(const TfrmBasicInfoRightSet& d)
    {
        QString out;
        for (const QCheckBox* b : d.Boxes)
            out += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
};

TEST_F(RecordRightsWindows, TheBoxesStoreAtOnceForTheNodeAndItsScope)
{
    TfrmBasicInfoRightSet d(QStringLiteral("00101"));
    ASSERT_TRUE(d.NameRead());
    EXPECT_EQ(d.lblName->text(), QStringLiteral("职员名称：张三"));
    {
        ScopedMessageAnswers shown;
        // A click before a table and a node are chosen has nothing to store to, so it is answered
        // with a message.
        d.Boxes[1]->click();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("请选择基本资料")});
    }
    d.SelectTable(tableIndex("AAAAABS"));
    EXPECT_EQ(d.lblHint->text(), QStringLiteral("提示：父类属性会影响子类，父类不显示，子类显示是无效的！"));
    EXPECT_TRUE(d.Boxes[4]->isHidden()) << "查看库存 is for warehouses";
    QTreeWidgetItem* sales = d.FindNode(QStringLiteral("00001"));
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->text(0), QStringLiteral("销售部"));
    EXPECT_EQ(sales->childCount(), 2);
    d.SelectNode(sales);
    // The table holds restrictions: a node without a row is allowed everything. The hidden fifth
    // box counts here as well.
    EXPECT_EQ(boxes(d), QStringLiteral("11111")) << "no row reads as all allowed";

    // Clearing 查看 clears the four others and limits the class and what is under it.
    d.Boxes[0]->click();
    EXPECT_EQ(boxes(d), QStringLiteral("00000"));
    using Rows = QMap<QString, QString>;
    // One click writes three rows, the class and its two children, each with all four flags off.
    EXPECT_EQ(rows(), (Rows{{QStringLiteral("00001"), QStringLiteral("0000")},
                            {QStringLiteral("0000100001"), QStringLiteral("0000")},
                            {QStringLiteral("0000100002"), QStringLiteral("0000")}}));
    d.SelectNode(d.FindNode(QStringLiteral("0000100002")));
    EXPECT_EQ(boxes(d).left(4), QStringLiteral("0000"));
    // Ticking 查看 on a child brings back all five boxes, the reverse of the clearing above.
    d.Boxes[0]->click();
    EXPECT_EQ(boxes(d), QStringLiteral("11111"));
    // The child's own row is removed, and so is that of the class, because a child of a hidden
    // class would stay hidden. The sibling 一组 keeps its restriction.
    EXPECT_EQ(rows(), (Rows{{QStringLiteral("0000100001"), QStringLiteral("0000")}})) << "the class's row goes with it";

    // A failed store says so.
    d.SelectNode(d.FindNode(QStringLiteral("0000100001")));
    // From here the session belongs to 张三. Right 575 starts at index 4025, far beyond his 100
    // characters, so the server refuses the store.
    LoginContext().UserID = QStringLiteral("00101");
    ASSERT_EQ(LoginOperator(QStringLiteral("00101"), QStringLiteral("pw")), 0);
    {
        ScopedMessageAnswers shown;
        d.Boxes[2]->click();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("设置失败，请检查数据库连接是否正常")}) << "without the right";
    }
    // The refusal must leave the stored row as it was, whatever the box shows.
    EXPECT_EQ(rows().value(QStringLiteral("0000100001")), QStringLiteral("0000"));
}

TEST_F(RecordRightsWindows, SearchFindsTheNextNodeAndTheWarehousesShowTheStockBox)
{
    TfrmBasicInfoRightSet d(QStringLiteral("00101"));
    d.SelectTable(tableIndex("AAAAABS"));
    // 组 is found inside the names and the blanks around it are dropped. The class 销售部 does not
    // match and is passed over.
    d.edtSearch->setText(QStringLiteral(" 组 "));
    d.Search();
    ASSERT_TRUE(d.Tree->currentItem());
    EXPECT_EQ(d.Tree->currentItem()->text(0), QStringLiteral("一组"));
    // Each search goes on after the current node, so repeating it steps through the matches.
    d.Search();
    EXPECT_EQ(d.Tree->currentItem()->text(0), QStringLiteral("二组"));
    d.Search();
    EXPECT_EQ(d.Tree->currentItem()->text(0), QStringLiteral("一组")) << "from the top again";

    d.SelectTable(tableIndex("AAAAAEO"));
    // The fifth box was hidden for the departments. Choosing the table decides it each time, so it
    // must come back here.
    EXPECT_FALSE(d.Boxes[4]->isHidden());
    d.SelectTable(tableIndex("AAAAACW"));
    EXPECT_EQ(d.lblHint->text(), QStringLiteral("提示：会员卡分类是读取的会员卡类型，不能保存和继承权限！"));
    EXPECT_EQ(RecordRightTables().last().Caption, QStringLiteral("维修车辆资料"));
}

TEST_F(RecordRightsWindows, TheListCopiesOneTablesRowsAndRestoresTheDefault)
{
    addOperator(QStringLiteral("00102"), QString());
    // One row in each of two tables, so the copy can be shown to take only the chosen one. The
    // four flags are left to the table's defaults.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID) VALUES('00101', 'AAAAABS', '00001'), "
                                        "('00101', 'AAAAAEO', '00000')")));
    std::unique_ptr<TfrmBasicInfoRight> w(new TfrmBasicInfoRight);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->ShowQuery(575, QString(), QString(), QStringLiteral("00000"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("基本信息权限设置"));
    // 0 is the heading row and so means not found.
    int row = 0;
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        if (w->MainGrid->LinkGrid()->Cells(TfrmBasicInfoRight::linkSelfID, r) == QStringLiteral("00102"))
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->MainGrid->GetGridCell(TfrmBasicInfoRight::colName, row), QStringLiteral("李四"));
    EXPECT_EQ(w->MainGrid->GetGridCell(13, row), QStringLiteral("在职"));
    w->MainGrid->SetRow(row);
    // The table chosen here decides what is copied, and it is also the one the dialog behind 权限
    // opens on.
    w->cbxTable->setCurrentIndex(tableIndex("AAAAABS"));
    QString title;
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* copy = qobject_cast<TfrmSelectUserRightCopy*>(&d)) {
                title = copy->windowTitle();
                // The copy dialog is the same class as in the users list; only the title, with the
                // table in brackets, tells the two uses apart.
                copy->CopyFrom(0);
            } else {
                static_cast<TfrmMessageForm&>(d).OkBtn->click();
            }
        });
        w->ToolItem(QStringLiteral("tbCopy"))->trigger();
    }
    EXPECT_EQ(title, QStringLiteral("复制所选择用户的权限 [部门资料]"));

    // 权限 on an employee opens his dialog on the selected table.
    QString opened;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto& set = static_cast<TfrmBasicInfoRightSet&>(d);
            opened = set.lblName->text() + QLatin1Char('|') + set.cbxTable->currentText();
            set.btnReturn->click();
        });
        w->tbRight->trigger();
    }
    EXPECT_EQ(opened, QStringLiteral("职员名称：李四|部门资料"));
    // group_concat puts all rows of the person into one string, so a copied row of AAAAAEO would
    // show up in it.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT group_concat(TableName || SelfID) FROM AAAAAAM WHERE PersonID = '00102'"))
                  .toString(),
              QStringLiteral("AAAAABS00001")) << "one table only";

    {
        ScopedMessageAnswers shown({QStringLiteral("mycancel")});
        w->tbRestore->trigger();
    }
    // scalar() gives an invalid value when no row is found, so isValid() asks whether the table
    // holds anything at all.
    EXPECT_TRUE(store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM AAAAAAM")).isValid());
    {
        // Two answers are needed, one for the question and one for the message of success.
        // value(1) is that second message and gives an empty string if it did not come.
        ScopedMessageAnswers shown({QStringLiteral("myok"), QStringLiteral("myok")});
        w->tbRestore->trigger();
        EXPECT_EQ(shown.texts().value(1), QStringLiteral("恢复基本信息权限成功！"));
    }
    // Restoring empties the table for everybody and for every kind of record, not only for the
    // selected employee, since no row means allowed.
    EXPECT_FALSE(store::scalar(db->handle(), QStringLiteral("SELECT 1 FROM AAAAAAM")).isValid());
}

TEST_F(RecordRightsWindows, AnEmployeeDroppedOnAClassMovesIntoIt)
{
    // NodeSum 1 makes this employee entry a class that others can be moved into.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum) "
                                        "VALUES('00104', '00000', '00104', '外勤', 1)")));
    std::unique_ptr<TfrmBasicInfoRight> w(new TfrmBasicInfoRight);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->ShowQuery(575, QString(), QString(), QStringLiteral("00000"));
    // Searches afresh on each call. The list is loaded again after a move, so a row number kept
    // from before would point at somebody else.
    const auto rowOf = [&w](const QString& id) {
        for (int r = 1; r < w->MainGrid->RowCount(); ++r)
            if (w->MainGrid->LinkGrid()->Cells(TfrmBasicInfoRight::linkSelfID, r) == id)
                return r;
        return 0;
    };
    QTreeWidgetItem* field = w->FindTreeNode(QStringLiteral("00104"), QStringLiteral("SelfID"));
    ASSERT_TRUE(field);
    ASSERT_GT(rowOf(QStringLiteral("00104")), 0);
    // In the grid a class is marked by an arrow at the end of column 0.
    EXPECT_EQ(w->MainGrid->GetGridCell(0, rowOf(QStringLiteral("00104"))).right(2), QStringLiteral(" ↓"));

    // The row being dragged is the class itself, which must not be moved. The call then returns
    // false after its message.
    w->MainGrid->SetRow(rowOf(QStringLiteral("00104")));
    {
        ScopedMessageAnswers shown;
        EXPECT_FALSE(w->TreeViewDragDrop(field));
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("已分类的基础资料不能移动！")});
    }
    w->MainGrid->SetRow(rowOf(QStringLiteral("00102")));
    EXPECT_TRUE(w->TreeViewDragDrop(field));
    // Looked up by name, so the check does not depend on which SelfID the moved employee carries.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT ParentID FROM AAAAADG WHERE LongName = '李四'")).toString(),
              QStringLiteral("00104"));
    EXPECT_EQ(rowOf(QStringLiteral("00102")), 0) << "the list is loaded again without him";
}

// Logs in but adds no employees, unlike UsersList, to reach the case in which the record-rights
// list has nobody to show.
class EmptyAccountSet : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0001"), QStringLiteral("汽修一店")));
    }
    void TearDown() override
    {
        stopClient();
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    }
    QTemporaryDir home;
};

TEST_F(EmptyAccountSet, TheRecordRightsListAsksForEmployeesFirst)
{
    ScopedMessageAnswers shown;
    // With no employees the function gives a message and returns null instead of a window, so its
    // callers have to allow for null.
    EXPECT_EQ(ShowBasicInfoRights(), nullptr);
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("请先录入职员基本信息和设置职员操作权限！")});
}

// Rights applications: 张三 applies, the administrator audits from the list.
class RightApplicationFlow : public UsersList {
protected:
    // The signature check is replaced by the switch `signs`. It is read when a signature is asked
    // for, so a test can change it while the dialog is open.
    void SetUp() override
    {
        UsersList::SetUp();
        SetRightSignatureCheck([this] { return signs; });
    }
    void TearDown() override
    {
        // The check refers to this fixture and has to be removed before it is destroyed.
        SetRightSignatureCheck({});
        UsersList::TearDown();
    }
    void loginAs(const QString& id, const QString& password, const QString& name)
    {
        // The server's session and the client's LoginContext are two things, and both must change.
        // RightsText is read from the database because a new application starts from it.
        ASSERT_EQ(LoginOperator(id, password), 0);
        LoginContext().UserID = id;
        LoginContext().UserName = name;
        LoginContext().RightsText = stored(id, "Limit");
    }
    // A new application from the menu with `act` driving the editor; the messages shown.
    QStringList apply(const std::function<void(TfrmUserMightLimit&)>& act)
    {
        QStringList texts;
        // Collects the messages and lets `act` drive the editor. Messages open on top of the
        // editor while `act` is still running, so the hook is entered again inside itself.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                texts << m->Lines().join(QString());
                m->OkBtn->click();
            } else {
                act(static_cast<TfrmUserMightLimit&>(d));
            }
        });
        // The leading 0 stands for an application that does not exist yet; a stored one has a
        // number above 0. The last argument is the text the editor starts from.
        EditRightApplication(0, 1, QString(), GetUserID(), GetUserName(), QString(), QString(), QString(), QString(), QString(),
                             LoginContext().RightsText);
        return texts;
    }
    std::unique_ptr<TfrmQueryUserLimitApplyBill> openList()
    {
        std::unique_ptr<TfrmQueryUserLimitApplyBill> w(new TfrmQueryUserLimitApplyBill);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // ShowQuery asks for the dates in a modal dialog first, so the hook must be in place
        // before it.
        ScopedModalHook hook([](QDialog& d) {
            auto& dates = static_cast<TfrmSelectDateWindow&>(d);
            // Starts a day early, so an application made just before midnight is still in the
            // range.
            dates.dtpStartDate->setDate(QDate::currentDate().addDays(-1));
            dates.dtpEndDate->setDate(QDate::currentDate());
            dates.btnOK->click();
        });
        w->ShowQuery(589, QString(), QString(), QStringLiteral("00000"));
        return w;
    }
    int rowOf(TfrmQueryUserLimitApplyBill& w, const QString& applicant)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.MainGrid->GetGridCell(TfrmQueryUserLimitApplyBill::colApplicant, r) == applicant) {
                // Also selects the row it finds, which the toolbar actions then work on. Callers
                // use it for that even when they do not need the number.
                w.MainGrid->SetRow(r);
                return r;
            }
        return 0;
    }
    // The table comes into being with the first application, so before that a test has to ask
    // sqlite_master instead.
    qint64 applications() { return store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM SRV_RightApply")).toLongLong(); }

    bool signs = true;
};

TEST_F(RightApplicationFlow, AnApplicationIsAuditedFromTheListAndTakesEffect)
{
    loginAs(QStringLiteral("00101"), QStringLiteral("pw"), QStringLiteral("张三"));
    QString title;
    bool auditHidden = false;
    EXPECT_EQ(apply([&](TfrmUserMightLimit& f) {
                  title = f.windowTitle();
                  auditHidden = f.cbxAuditState->isHidden() && f.edtAuditSign->isHidden() && f.edtAuditMemo->isHidden();
                  f.OK_Button->click();
                  EXPECT_TRUE(f.isVisible() || f.result() != QDialog::Accepted) << "the dialog stays";
                  // The refused OK leaves the editor open, so it has to be closed here to end its
                  // modal loop.
                  f.reject();
              }),
              QStringList{QStringLiteral("必须录入申请原因！")});
    EXPECT_EQ(title, QStringLiteral("用户【张三】权限申请"));
    EXPECT_TRUE(auditHidden);
    // A missing table counts as no applications; the count is asked only when the table exists.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'SRV_RightApply'")).toInt()
                  ? applications()
                  : 0,
              0) << "nothing is sent";

    EXPECT_EQ(apply([](TfrmUserMightLimit& f) {
                  f.edtApplyMemo->setText(QStringLiteral("要开销售单"));
                  const int row = f.FindRow(0, QStringLiteral("销售出库单"));
                  ASSERT_GE(row, 0);
                  f.MainGridDoubleClick(0, row, 1);
                  f.OK_Button->click();
              }),
              QStringList{QStringLiteral("权限申请成功，请等待审核员审核！")});
    EXPECT_EQ(applications(), 1);
    // The application carries its own copy of the rights, and the operator's text is the same 100
    // ones as before.
    EXPECT_EQ(stored(QStringLiteral("00101"), "Limit"), QString(100, QLatin1Char('1'))) << "not in effect before the audit";

    loginAs(QStringLiteral("00000"), QString(), QStringLiteral("系统管理员"));
    auto list = openList();
    EXPECT_TRUE(list->windowTitle().startsWith(QStringLiteral("权限审核查询【日期：")));
    const int row = rowOf(*list, QStringLiteral("张三"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(list->MainGrid->GetGridCell(TfrmQueryUserLimitApplyBill::colReason, row), QStringLiteral("要开销售单"));
    EXPECT_EQ(list->MainGrid->GetGridCell(TfrmQueryUserLimitApplyBill::colState, row), QStringLiteral("未审核"));

    // The audit's refusals keep the dialog open, each with its message, until all is given.
    QStringList texts;
    QString okCaption;
    {
        // The four presses of OK below get one message each, in the order of the checks: the tick,
        // the signature, the conclusion, and then success.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                texts << m->Lines().join(QString());
                m->OkBtn->click();
                return;
            }
            auto& f = static_cast<TfrmUserMightLimit&>(d);
            okCaption = f.OK_Button->text();
            // The conclusion is filled in but the tick is missing, so the refusal must come from
            // the tick.
            f.edtAuditMemo->setText(QStringLiteral("同意"));
            f.OK_Button->click();
            f.cbxAuditState->setChecked(true);
            // Now both the signature and the conclusion are missing. The message about the
            // signature shows which of them is checked first.
            f.edtAuditMemo->clear();
            f.OK_Button->click();
            // After signing only the conclusion is missing, and the third refusal names it.
            f.btnAuditSign->click();
            f.OK_Button->click();
            f.edtAuditMemo->setText(QStringLiteral("同意"));
            f.OK_Button->click();
        });
        list->tbAudit->trigger();
    }
    EXPECT_EQ(okCaption, QStringLiteral("审核"));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("必须勾选[通过审核]并签字才能审核完成！"), QStringLiteral("审核员必须签字,才能审核完成！"),
                                  QStringLiteral("审核结论不能为空！"), QStringLiteral("权限审核成功，权限设置已经生效！")}));
    const QString now = stored(QStringLiteral("00101"), "Limit");
    // The audit writes the proposed text as a whole, so the padding to 10500 characters arrives
    // with it.
    EXPECT_EQ(now.size(), 10500);
    EXPECT_EQ(now.mid(115 * 7, 7), QString(7, QLatin1Char('1')));

    // The approved application: looked at only, neither audited again nor deleted.
    const int approved = rowOf(*list, QStringLiteral("张三"));
    EXPECT_EQ(list->MainGrid->GetGridCell(TfrmQueryUserLimitApplyBill::colState, approved), QStringLiteral("已审核"));
    EXPECT_EQ(list->MainGrid->GetGridCell(TfrmQueryUserLimitApplyBill::colAuditor, approved), QStringLiteral("系统管理员"));
    {
        ScopedMessageAnswers shown;
        // Both actions stop at a message and open no editor, so no modal hook is needed here.
        list->tbAudit->trigger();
        list->ToolItem(QStringLiteral("tbDel"))->trigger();
        EXPECT_EQ(shown.texts(), (QStringList{QStringLiteral("该申请单据已经审核通过！"), QStringLiteral("已审核权限申请单不允许删除！")}));
    }
    bool locked = false, okEnabled = true;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto& f = static_cast<TfrmUserMightLimit&>(d);
            locked = f.Pages[0].Locked && f.Pages[3].Locked;
            okEnabled = f.OK_Button->isEnabled();
            // An edit on locked pages, followed by leaving without OK.
            f.AllSelect(true);
            f.reject();
        });
        ASSERT_TRUE(list->ToolItem(QStringLiteral("tbEdit"))->isEnabled());
        // A row must really be selected; otherwise the hook might not run and `locked` would fail
        // for another reason.
        ASSERT_GT(list->CurrentApplyID(), 0);
        list->ToolItem(QStringLiteral("tbEdit"))->trigger();
    }
    EXPECT_TRUE(locked);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(applications(), 1);
}

TEST_F(RightApplicationFlow, AnUnapprovedApplicationIsChangedOrDeletedAndNoSignatureWithoutThePassword)
{
    loginAs(QStringLiteral("00101"), QStringLiteral("pw"), QStringLiteral("张三"));
    // One message, the success, shows that an application with a reason but no changed right is
    // accepted.
    ASSERT_EQ(apply([](TfrmUserMightLimit& f) {
                  f.edtApplyMemo->setText(QStringLiteral("原因"));
                  f.OK_Button->click();
              }).size(),
              1);
    loginAs(QStringLiteral("00000"), QString(), QStringLiteral("系统管理员"));
    auto list = openList();
    ASSERT_GT(rowOf(*list, QStringLiteral("张三")), 0);
    {
        ScopedMessageAnswers shown;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                m->OkBtn->click();
                return;
            }
            auto& f = static_cast<TfrmUserMightLimit&>(d);
            // Switched off while the editor is open, just before the signature is asked for.
            signs = false;
            f.btnAuditSign->click();
            EXPECT_TRUE(f.edtAuditSign->text().isEmpty()) << "no password, no signature";
            f.edtApplyMemo->setText(QStringLiteral("新原因"));
            // Opened for editing and not for the audit, so OK stores the new reason without tick,
            // signature or conclusion.
            f.OK_Button->click();
        });
        list->ToolItem(QStringLiteral("tbEdit"))->trigger();
    }
    // rowOf runs again because the edit may have reloaded the list.
    EXPECT_EQ(list->MainGrid->GetGridCell(TfrmQueryUserLimitApplyBill::colReason, rowOf(*list, QStringLiteral("张三"))),
              QStringLiteral("新原因"));
    {
        ScopedMessageAnswers shown({QStringLiteral("mycancel")});
        list->ToolItem(QStringLiteral("tbDel"))->trigger();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("你确定要删除选中权限申请单吗？")});
    }
    EXPECT_EQ(applications(), 1);
    {
        ScopedMessageAnswers shown({QStringLiteral("myok")});
        list->ToolItem(QStringLiteral("tbDel"))->trigger();
    }
    EXPECT_EQ(applications(), 0);
    // The deleted application has to leave the list as well as the table.
    EXPECT_EQ(rowOf(*list, QStringLiteral("张三")), 0);
}

// From the main window's menu, as an operator holding the users right works: he takes a right
// from a clerk whose session is open elsewhere, and the server refuses it to that session at once.
TEST_F(UsersList, FromTheMenuARevokedRightIsRefusedInTheClerksOpenSession)
{
    // Full texts of zeros with one right each: 574 for the manager to open the users list, 575 for
    // the clerk to read the record rights.
    QString managerRights(10500, QLatin1Char('0')), clerkRights(10500, QLatin1Char('0'));
    managerRights[574 * 7] = QLatin1Char('1');
    clerkRights[575 * 7] = QLatin1Char('1');
    addOperator(QStringLiteral("00103"), managerRights);
    addOperator(QStringLiteral("00102"), clerkRights);

    // The clerk's own session, on another connection.
    wire::InProcessChannel clerk(srv->openInProcessSession());
    // Sends a request by name over the clerk's channel and gives back the whole answer, so the
    // test can read the error and the returned arguments.
    const auto named = [&clerk](const char* name, const QVariantList& args) {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = QLatin1String(name);
        q.args = args;
        return clerk.call(q);
    };
    // A call that needs right 575. It is made before and after the change on the same session, and
    // the error text tells allowed from refused.
    const auto recordTree = [&clerk] {
        wire::Request q;
        q.kind = wire::Request::Kind::Call;
        q.disp = 30543;
        q.args = {QString(), QString(), QStringLiteral("AAAAABS"), 0};
        return clerk.call(q);
    };
    // The order counts: connect, choose the account set, then log in, since the operators are
    // those of the account set.
    named("ConnectDb", {QStringLiteral("QX"), 0});
    named("ChangeDataBase", {QStringLiteral("TovraQX0001"), QString(), QString(), 0});
    // The result code comes back in the last argument, which was sent as 0. Zero means that the
    // login worked.
    ASSERT_EQ(named("LoginOperator", {QStringLiteral("00102"), QStringLiteral("pw"), 0}).args.last().toInt(), 0);
    ASSERT_TRUE(recordTree().error.isEmpty()) << "the clerk holds the record-rights right";

    // Two user-defined reports of the workstation, one of them under the rights.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Design")));
    // 增加权限 decides whether a report is put under the rights. One of each is written, so the editor
    // must show the first and leave out the second.
    for (const auto& [name, right] : {std::pair{"销售月报", "1"}, {"内部报表", "0"}}) {
        QFile ini(home.filePath(QStringLiteral("Design/%1.ini").arg(QString::fromUtf8(name))));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[权限]\r\n增加权限=%1\r\n").arg(QLatin1String(right)).toUtf8());
    }
    // The manager logs in on the client's own connection; the clerk's session is a separate one
    // and stays open.
    ASSERT_EQ(LoginOperator(QStringLiteral("00103"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00103");
    LoginContext().RightsText = managerRights;
    TfrmMainWindow_QX main;
    main.FormCreate();
    // The windows the menus open live in this main window's area only while it lives.
    struct ForgetArea {
        // Declared after `main`, so it is destroyed before it. The shared pointer to the area is
        // cleared while the window still exists, and later tests do not open windows in a dead
        // one.
        ~ForgetArea() { SetMainMdiArea(nullptr); }
    } forgetArea;
    QAction* usersItem = main.FindItem(QStringLiteral("menu_bz_89"));
    ASSERT_TRUE(usersItem);
    // The & marks the keyboard shortcut in a menu text and is not part of the caption.
    EXPECT_EQ(usersItem->text().remove(QLatin1Char('&')), QStringLiteral("用户权限设置"));
    main.RunItemCommand(QStringLiteral("menu_bz_89"));
    TfrmUserLimitQuery* shown = nullptr;
    // The command gives back no window, so it is looked for among the subwindows by type.
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
        if (auto* w = qobject_cast<TfrmUserLimitQuery*>(sub->widget()))
            shown = w;
    ASSERT_TRUE(shown) << "the menu item opens the users list";
    int row = 0;
    for (int r = 1; r < shown->MainGrid->RowCount(); ++r)
        if (shown->MainGrid->LinkGrid()->Cells(TfrmUserLimitQuery::linkPersonID, r) == QStringLiteral("00102"))
            row = r;
    ASSERT_GT(row, 0);
    shown->MainGrid->SetRow(row);
    shown->SetButtons();
    QString caption;
    QStringList reports;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto& f = static_cast<TfrmUserMightLimit&>(d);
            caption = f.Pages[2].LeftGrid->item(0, 0)->text();
            // Reports have rights from 1200 upwards, and the range picks out their rows among the
            // fixed ones of the page.
            for (int r = 0; r < f.RowCount(1); ++r)
                if (f.RowRight(1, r) >= 1200 && f.RowRight(1, r) < 1300)
                    reports << f.Pages[1].MainGrid->item(r, 1)->text();
            // Writes '0' for the clerk's right 575 along with the others that have a row.
            f.AllSelect(false);
            f.OK_Button->click();
        });
        shown->ToolItem(QStringLiteral("tbEdit"))->trigger();
    }
    EXPECT_EQ(caption, QStringLiteral("全部权限"));
    EXPECT_EQ(reports, QStringList{QStringLiteral("销售月报")}) << "the report under the rights has its row";
    // Index 575 * 7 is kind 1, the character set for the clerk at the start.
    EXPECT_EQ(stored(QStringLiteral("00102"), "Limit").at(575 * 7), QLatin1Char('0'));
    // The clerk has not logged in again. The server must therefore go by the rights as they now
    // stand and not by those read at his login.
    EXPECT_FALSE(recordTree().error.isEmpty()) << "refused to the session that is still open";
}

TEST_F(RightApplicationFlow, FromTheMenuAnOperatorAppliesWithHisCurrentRights)
{
    loginAs(QStringLiteral("00101"), QStringLiteral("pw"), QStringLiteral("张三"));
    TfrmMainWindow_QX main;
    main.FormCreate();
    // Same order as above: it is destroyed before `main` and clears the shared pointer first.
    struct ForgetArea {
        ~ForgetArea() { SetMainMdiArea(nullptr); }
    } forgetArea;
    QString title, proposed;
    QStringList texts;
    {
        ScopedModalHook hook([&](QDialog& d) {
            // The message appears while the editor's OK is still being handled, so the hook is
            // entered a second time and must leave before the cast below.
            if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                texts << m->Lines().join(QString());
                m->OkBtn->click();
                return;
            }
            auto& f = static_cast<TfrmUserMightLimit&>(d);
            title = f.windowTitle();
            // Read before anything is changed, so it is the text the application starts from.
            proposed = f.Rights();
            f.edtApplyMemo->setText(QStringLiteral("新岗位"));
            f.OK_Button->click();
        });
        main.RunItemCommand(QStringLiteral("menu_bz_360"));
    }
    EXPECT_EQ(title, QStringLiteral("用户【张三】权限申请"));
    // Only the first 100 characters are compared, because his stored text is no longer than that.
    EXPECT_EQ(proposed.left(100), QString(100, QLatin1Char('1'))) << "the application starts from his rights";
    EXPECT_EQ(texts, QStringList{QStringLiteral("权限申请成功，请等待审核员审核！")});
    EXPECT_EQ(applications(), 1);
    // The person and the reason are joined into one string, so a single comparison checks both
    // columns of the one application.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT ApplyPersonID || ApplyMemo FROM SRV_RightApply")).toString(),
              QStringLiteral("00101新岗位"));
}

} // namespace
