// The mall's windows opened the user's way from the main window: 公告通知管理, 专栏资料管理 and
// 商城多门店设置 list their records and 增加 opens each record dialog; 商城单门店设置 and
// 微信会员配置 open the WeChat mall settings on their own tab.
#include "app/MenuTargets.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/PickerField.h"
#include "masterdata/SelectHooks.h"
#include "online/cloud/uAppServerSynchro.h"
#include "online/mall/uWeiXinShopSetup.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Passes the dialogs a test's own hook does not answer to the message answers below it.
struct Forward {
    // May be empty: previous() tests it before the call, so with no earlier hook a dialog that the
    // test does not recognise is left unanswered.
    TModalHook hook;
    void previous(QDialog& d) const
    {
        if (hook)
            hook(d);
    }
};

// One record the picker stub can hand out. The kind is compared with the kind asked for; selfId is
// read as Latin-1, while code and name are read as UTF-8 and may hold Chinese text.
struct Seeded {
    QChar kind;
    const char* selfId;
    const char* code;
    const char* name;
};

// Gives each test a logged-in client, a shown main window and a picker stub that answers from
// seeded. The tests trigger real menu items and drive the dialogs from modal hooks, then check the
// result through SQL or GetSysParam.
class MallMenuTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Read before the next line overwrites it, so that TearDown can put it back. The temporary
        // directory is set ahead of startAndLogin, so the login already runs with it.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraMALL01"), QStringLiteral("商城")));
        InstallMessageForms();
        RegisterMenuTargets();
        // The picker answers with the record of the kind asked for, as if the user chose it.
        SetSelectBasicRecordsHandler([this](QChar kind, QChar, const QString&, const QString& root, quint16 flags, int filter,
                                            ycb::TBaseArray& picks) {
            // Each request is logged before any matching, even when nothing is picked. A goods
            // request reads P/00000/4129/0: kind, root, flags, filter.
            asked << QStringLiteral("%1/%2/%3/%4").arg(kind).arg(root).arg(flags).arg(filter);
            for (const Seeded& s : seeded)
                if (s.kind == kind && (kind != 'B' || filter == pickFilter)) {
                    // Reached for every seeded record of the kind, so one request can return
                    // several picks. The filter counts for kind B alone: with pickFilter 3, a B
                    // request with another filter gets nothing.
                    ycb::TBaseRecord r;
                    r.SelfID = QLatin1String(s.selfId);
                    r.CodeName = QString::fromUtf8(s.code);
                    r.LongName = QString::fromUtf8(s.name);
                    r.UnitID = QStringLiteral("U1");
                    r.UnitName = QStringLiteral("个");
                    picks << r;
                }
            // With no matching record the stub answers false, like a picker closed without a
            // choice.
            return !picks.isEmpty();
        });
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        window->Timer1->stop(); // logged in already
    }
    void TearDown() override
    {
        // A list window that outlived its test would be found by the next test's openList, which
        // takes the first one it meets. These are deleted while the main window and the client
        // still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBasicInfo*>(w))
                delete w;
        window.reset();
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        SetSelectBasicRecordsHandler({});
        stopClient();
        // qgetenv gives an empty array for an unset variable as well as for an empty one; in both
        // cases the home falls back to YCB_TEST_HOME.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Runs SQL straight on the test's database, bypassing the windows. The ASSERT leaves just this
    // helper: after a failed statement the test body goes on, already marked as failed.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // Triggers a menu item by its name and returns the first TfrmBasicInfo alive, or null when
    // there is none. It relies on one list window being open at a time.
    TfrmBasicInfo* openList(const char* item)
    {
        QAction* a = window->FindItem(QString::fromLatin1(item));
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (a)
            a->trigger();
        // Searches all widgets and not just the top-level ones, so a list embedded in the main
        // window is found too.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<TfrmBasicInfo*>(w))
                return l;
        return nullptr;
    }

    // Finds a dialog's widget by object name at any depth. The expectation prints the name, so a
    // renamed control shows up in the test output.
    template <class T>
    static T* child(QDialog& d, const char* name)
    {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // A dialog that refuses its input stays open after this click, which lets one hook try OK
    // several times with different values.
    static void ok(QDialog& d) { child<QPushButton>(d, "Ok_Button")->click(); }
    static void dblClick(QDialog& d, const char* field) { QTest::mouseDClick(child<QLineEdit>(d, field), Qt::LeftButton); }

    QByteArray savedHome;
    std::unique_ptr<TfrmMainWindow> window;
    // The stub reads this list at each request, so a test can change the picker's answer while a
    // dialog is open.
    QList<Seeded> seeded;
    int pickFilter = 0;
    QStringList asked;
};

// 公告通知管理 → 增加: a blank title is refused with the notice's message and nothing stored; the
// saved notice shows in the list and opens again for modification with its values.
TEST_F(MallMenuTest, NoticeFromTheMenu)
{
    TfrmBasicInfo* list = openList("menu_bz_111");
    ASSERT_TRUE(list);
    ScopedMessageAnswers messages;
    // Taken after messages is set up and before the test's own hook is installed. Taken later, it
    // would hold the test's hook itself, and forwarding a message box would recurse.
    const Forward answers{CurrentModalHook()};
    QStringList titles;
    {
        // Called for message boxes as well as for the notice dialog: the refusal raised inside
        // ok(d) re-enters this hook, is told apart by its window title and goes to the message
        // answers.
        ScopedModalHook hook([&](QDialog& d) {
            titles << d.windowTitle();
            if (d.windowTitle() != QStringLiteral("基本信息--通知公告"))
                return answers.previous(d);
            ok(d);
            EXPECT_NE(d.result(), QDialog::Accepted);
            child<QLineEdit>(d, "EditFull")->setText(QStringLiteral("国庆促销"));
            // setText does not emit editingFinished, so the signal is sent by hand; the
            // EditBopomofo text checked next depends on it.
            emit child<QLineEdit>(d, "EditFull")->editingFinished();
            EXPECT_FALSE(child<QLineEdit>(d, "EditBopomofo")->text().isEmpty());
            child<QLineEdit>(d, "edtNoticeSort")->setText(QStringLiteral("2"));
            child<QCheckBox>(d, "cbxIsExhibition")->setChecked(true);
            child<QCheckBox>(d, "cbxIsShopping")->setChecked(true);
            child<QPlainTextEdit>(d, "memTextContent")->setPlainText(QStringLiteral("全场八折"));
            ok(d);
        });
        list->tbAdd->trigger();
    }
    EXPECT_EQ(messages.texts().value(0), QStringLiteral("通知标题不能为空!"));
    // The row 00000 is left out of the count. Exactly one row shows that the refused first OK
    // stored nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACHG WHERE SelfID <> '00000'")).toInt(), 1);
    const QString id = scalar(QStringLiteral("SELECT SelfID FROM AAAACHG WHERE LongName = '国庆促销'")).toString();
    ASSERT_FALSE(id.isEmpty());
    // The columns are joined without separators: sort 2, exhibition 1, picture 0, shopping 1,
    // order goods 0, then the text, which gives 21010全场八折.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NoticeSort || IsExhibition || IsPicture || IsShopping || IsOrderGoods || TextContent "
                                    "FROM AAAACHG WHERE SelfID = '%1'")
                         .arg(id))
                  .toString(),
              QStringLiteral("21010全场八折"));
    // Row 0 is the header, so the search starts at 1, and a result of -1 means the title is in no
    // cell. All columns are searched, so the test does not depend on the column order.
    int row = -1;
    for (int r = 1; r < list->MainGrid->RowCount(); ++r)
        for (int c = 0; c < list->MainGrid->ColCount(); ++c)
            if (list->MainGrid->Cells(c, r) == QStringLiteral("国庆促销"))
                row = r;
    ASSERT_GT(row, 0);

    // The edit action works on the current row, so the row must be set before tbEdit is triggered.
    list->MainGrid->SetRow(row);
    QString content;
    {
        ScopedModalHook hook([&](QDialog& d) {
            content = child<QPlainTextEdit>(d, "memTextContent")->toPlainText();
            EXPECT_TRUE(child<QCheckBox>(d, "cbxIsShopping")->isChecked());
            child<QCheckBox>(d, "cbxIsOrderGoods")->setChecked(true);
            ok(d);
        });
        list->tbEdit->trigger();
    }
    EXPECT_EQ(content, QStringLiteral("全场八折"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsOrderGoods FROM AAAACHG WHERE SelfID = '%1'").arg(id)).toInt(), 1);
}

// 专栏资料管理 → 增加: the same goods and unit twice are refused; two picked goods fill the rows
// from the current one and are stored with their amounts; a special-price column needs prices.
TEST_F(MallMenuTest, ColumnWithItsGoodsFromTheMenu)
{
    // The picker stub answers from seeded and does not read these tables, so the IDs, names and
    // unit U1 must agree in both places.
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'P1', '苹果'), "
                        "('00002', '00000', 'P2', '香蕉')"));
    exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName) VALUES('00001', 'U1', '个'), ('00002', 'U1', '个')"));
    exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'E1', '张三')"));
    seeded = {{'P', "00001", "P1", "苹果"}, {'P', "00002", "P2", "香蕉"}, {'E', "00001", "E1", "张三"}};
    TfrmBasicInfo* list = openList("menu_bz_116");
    ASSERT_TRUE(list);
    ScopedMessageAnswers messages;
    const Forward answers{CurrentModalHook()};
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (d.windowTitle() != QStringLiteral("基本信息--专栏"))
                return answers.previous(d);
            child<QLineEdit>(d, "EditFull")->setText(QStringLiteral("水果专栏"));
            dblClick(d, "edtPersonName");
            EXPECT_EQ(child<QLineEdit>(d, "edtPersonName")->text(), QStringLiteral("张三"));
            auto* grid = child<QTableWidget>(d, "ColumnGrid");
            // The picks fill downwards from the current row, so row 0 has to be current before the
            // double click.
            grid->setCurrentCell(0, 1);
            emit grid->cellDoubleClicked(0, 1); // both goods, rows 1 and 2
            EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("香蕉"));
            // Column 4 is the quantity and column 5 the price; the stored sum is expected to be 3
            // × 2.5 = 7.5. The second row gets neither.
            grid->setItem(0, 4, new QTableWidgetItem(QStringLiteral("3")));
            grid->setItem(0, 5, new QTableWidgetItem(QStringLiteral("2.5")));
            child<QCheckBox>(d, "cbxIsSpecial")->setChecked(true);
            ok(d); // 香蕉 has no price
            child<QCheckBox>(d, "cbxIsSpecial")->setChecked(false);
            grid->setCurrentCell(2, 1);
            // The removals take 张三 and then 香蕉 off the end. The person was picked earlier, so that
            // record is no longer needed.
            seeded.removeLast();
            seeded.removeLast(); // only 苹果 now
            emit grid->cellDoubleClicked(2, 1);
            ok(d); // 苹果 twice in 个
            grid->setItem(2, 2, new QTableWidgetItem(QString())); // the row without a name is cleared on leaving
            // Moving the current cell off row 2 is what triggers the clearing. Without the move,
            // the row with its name blanked would still be there at the next OK.
            grid->setCurrentCell(3, 1);
            ok(d);
        });
        list->tbAdd->trigger();
    }
    // The whole list is compared, so it also proves that the third OK raised no message.
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("特价商品必须录入商品单价!"), QStringLiteral("有商品和单位都相同的重复行。请检查!")}));
    const QString column = scalar(QStringLiteral("SELECT SelfID FROM AAAACHI WHERE LongName = '水果专栏'")).toString();
    ASSERT_FALSE(column.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PersonName FROM AAAACHI WHERE SelfID = '%1'").arg(column)).toString(),
              QStringLiteral("张三"));
    // The rows are sorted in the subquery because group_concat has no order of its own here. RowNo
    // counts from 1, and the amounts left blank for 香蕉 are stored as 0.0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(WareID || ':' || Quantity || ':' || Price || ':' || SumTo || ':' || RowNo, ',') "
                                    "FROM (SELECT * FROM SRV_ColumnGoods WHERE ColumnID = '%1' ORDER BY RowNo)")
                         .arg(column))
                  .toString(),
              QStringLiteral("00001:3.0:2.5:7.5:1,00002:0.0:0.0:0.0:2"));
    EXPECT_TRUE(asked.contains(QStringLiteral("P/00000/4129/0")));
    EXPECT_TRUE(asked.contains(QStringLiteral("E/00000/272/0")));
}

// 商城多门店设置 → 增加: a store without a linked shop is refused even with a typed name; a picked
// shop saves with CardStatus -1, 36 months and no member type.
TEST_F(MallMenuTest, StoreFromTheMenu)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, isClient) VALUES('00001', '00000', 'S1', '城东门店', 4)"));
    seeded = {{'B', "00001", "S1", "城东门店"}};
    // The stub answers a shop request just when its filter equals this value, so it must be set
    // before edtLinkShopName is double-clicked.
    pickFilter = 3;
    TfrmBasicInfo* list = openList("menu_bz_148");
    ASSERT_TRUE(list);
    ScopedMessageAnswers messages;
    const Forward answers{CurrentModalHook()};
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (d.windowTitle() != QStringLiteral("基本信息--商城多门店"))
                return answers.previous(d);
            child<QLineEdit>(d, "edtLongName")->setText(QStringLiteral("城东店"));
            // The typed text is exactly the shop's name, yet OK is refused: the name alone does
            // not make a link. The double click below brings the ID 00001 with it.
            child<QLineEdit>(d, "edtLinkShopName")->setText(QStringLiteral("城东门店"));
            ok(d);
            EXPECT_FALSE(child<QWidget>(d, "gbMember")->isVisible());
            dblClick(d, "edtLinkShopName");
            ok(d);
        });
        list->tbAdd->trigger();
    }
    EXPECT_EQ(messages.texts().value(0), QStringLiteral("关联门店必须录入，不能为空!"));
    // Joining with || gives NULL if any one column is NULL, so this comparison also shows that all
    // five columns were filled.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LinkShopID || '|' || LinkShopName || '|' || CardStatus || '|' || ValidMonth || '|' || "
                                    "MemberTypeID FROM AAAACIM WHERE LongName = '城东店'"))
                  .toString(),
              QStringLiteral("00001|城东门店|-1|36|0"));
    EXPECT_TRUE(asked.contains(QStringLiteral("B/00000/1/3")));
}

// 商城单门店设置 shows only the mall tab; the department picked and the posting option are
// saved, and so are the member defaults loaded (36 months without a stored value). 微信会员配置
// shows only the member tab, with its warning when there are no card types.
TEST_F(MallMenuTest, WeChatSettingsFromTheMenu)
{
    exec(QStringLiteral("INSERT INTO AAAAABS(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'D1', '网店部')"));
    seeded = {{'D', "00001", "D1", "网店部"}};
    ScopedMessageAnswers messages;
    const Forward answers{CurrentModalHook()};
    {
        ScopedModalHook hook([&](QDialog& d) {
            // The message about missing card types passes through this hook too; the cast
            // separates it from the settings window.
            auto* w = qobject_cast<ycb::mall::TfrmWeiXinShopSetup*>(&d);
            if (!w)
                return answers.previous(d);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("商城单门店设置"));
            ASSERT_EQ(w->PageControl->count(), 1);
            EXPECT_EQ(w->PageControl->tabText(0), QStringLiteral("商城默认配置"));
            EXPECT_EQ(w->cbxValidMonth->currentText(), QStringLiteral("36"));
            // The double click goes to the line edit inside the picker field, and the stub answers
            // with 网店部.
            QTest::mouseDClick(w->edtBranch->Field, Qt::LeftButton);
            // Picks the button by its group id; the same 1 is expected back from
            // WEIXIN_ShopDefSaveType.
            w->rgSaveOption->button(1)->click();
            w->btnOK->click();
        });
        window->FindItem(QStringLiteral("menu_bz_128"))->trigger();
    }
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有录入会员卡的类型！")});
    EXPECT_EQ(GetSysParam(QStringLiteral("WEIXIN_ShopDefBranchID"), QString()), QStringLiteral("00001"));
    EXPECT_EQ(GetSysParam(QStringLiteral("WEIXIN_ShopDefSaveType"), QString()), QStringLiteral("1"));
    EXPECT_EQ(GetSysParam(QStringLiteral("WXVIP_ValidMonth"), QString()), QStringLiteral("36"));

    // The spaces around 金卡 are deliberate: the combo box is expected to show the name trimmed.
    exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeName) VALUES(' 金卡 '), ('银卡')"));
    QString branch, shown;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = qobject_cast<ycb::mall::TfrmWeiXinShopSetup*>(&d);
            if (!w)
                return answers.previous(d);
            ASSERT_EQ(w->PageControl->count(), 1);
            EXPECT_EQ(w->PageControl->tabText(0), QStringLiteral("微信会员配置"));
            // The mall tab is not shown this time, but its field is still loaded, here with the
            // department saved by the first opening.
            branch = w->edtBranch->Field->text();
            shown = w->cbxCardType->itemText(0);
            // A change made just before btnCancel, so that the last check can tell cancelling from
            // saving.
            w->cbxCardType->setCurrentIndex(1);
            w->edtBranch->Field->clear(); // the other tab's values are saved as loaded
            w->btnCancel->click();
        });
        window->FindItem(QStringLiteral("menu_bz_142"))->trigger();
    }
    EXPECT_EQ(branch, QStringLiteral("网店部"));
    EXPECT_EQ(shown, QStringLiteral("金卡"));
    EXPECT_EQ(GetSysParam(QStringLiteral("WXVIP_MemberTypeID"), QString()), QString()); // 退出 saves nothing
}

// APP数据同步 opens the synchronisation settings for a new account set: the switch, stored off,
// runs its check at once and says that no key works yet; the key field shows nothing.
TEST_F(MallMenuTest, SyncSettingsFromTheMenu)
{
    QAction* item = window->FindItem(QStringLiteral("menu_bz_367"));
    // Triggering a disabled action does nothing, so the enabled state is checked first.
    ASSERT_TRUE(item && item->isEnabled());
    ScopedMessageAnswers messages;
    const Forward answers{CurrentModalHook()};
    // The expectations inside the hook do not run if the window never appears; this flag makes
    // that case fail.
    bool opened = false;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = qobject_cast<ycb::cloud::TfrmAppServerSynchro*>(&d);
            if (!w)
                return answers.previous(d);
            opened = true;
            EXPECT_EQ(d.windowTitle(), QStringLiteral("手机APP数据同步"));
            EXPECT_TRUE(w->edtCompanyKey->text().isEmpty());
            EXPECT_FALSE(w->cbxAutoSynchro->isChecked());
            EXPECT_EQ(w->edtInterval->currentText(), QStringLiteral("10"));
            w->close();
        });
        item->trigger();
    }
    EXPECT_TRUE(opened);
    // Just the start of the message is compared, so further text may follow it. With no message at
    // all, value(0) is an empty string and the check fails without an index error.
    EXPECT_TRUE(messages.texts().value(0).startsWith(QStringLiteral("校检公司密匙失败，请录入正确的公司密匙!")));
    // The default passed is empty, so 10 can come just from a stored value: the interval shown in
    // the window has been saved by the time it is closed.
    EXPECT_EQ(GetSysParam(QStringLiteral("AppDownInterval"), QString()), QStringLiteral("10"));
}

} // namespace
