// The base edit dialog (framed edits, renamed labels, the shown hook), the typed-edit look of
// plain windows, the system message pop-up against a real server and the design menu files.
#include "QueryFixture.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/CurrencyEntry.h"
#include "forms/BaseEditForm.h"
#include "forms/DesignMenu.h"
#include "forms/EditInputBox.h"
#include "forms/LookSettings.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/PopupSystemMessage.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QFile>
#include <QtCore/QLibrary>
#include <QtCore/QPointer>
#include <QtCore/QStringEncoder>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Gives a test an empty home folder of its own, deleted at the end. It must be created before
// anything that reads YCB_HOME, and stay alive as long as dialogs are meant to share what they
// store there.
struct HomeFolder {
    QTemporaryDir dir;
    HomeFolder() { qputenv("YCB_HOME", dir.path().toUtf8()); }
};

// Copies the shared look settings and puts them back on leaving the test, also when an assert ends
// it early.
struct LookGuard {
    TLookSettings saved = LookSettings();
    ~LookGuard() { LookSettings() = saved; }
};

// The class name is part of the key a renamed label is stored under, as the ReadLabelIni check
// below shows, so renaming this class changes that key.
class TfrmBasicInfoWare : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmBasicInfoWare(QChar kind = QLatin1Char('_'))
    {
        LongName_Label = new QLabel(u("商品名称"), this);
        LongName_Label->setObjectName(QStringLiteral("LongName_Label"));
        edtName = new TExEdit(this);
        edtMoney = new TExEdit(this);
        // Tag and children are in place before FormCreate, which goes over the controls that exist
        // at that moment.
        edtMoney->setProperty("Tag", 88);
        FormCreate();
        // The kind selects which stored captions apply. It may come after FormCreate because they
        // are read when the dialog is shown.
        EditLabelKind = kind;
    }
    QLabel* LongName_Label;
    TExEdit* edtName;
    TExEdit* edtMoney;
    int shownHooks = 0;
    void TimerShowModalTimer() override
    {
        // The base handler keeps doing its work; the counter just records that the hook was
        // reached.
        TfrmBaseEditForm::TimerShowModalTimer();
        ++shownHooks;
    }
};

// Answers the rename prompt with `text`, or cancels it when `text` is null.
struct RenameAnswer {
    // Null and empty differ: null cancels the prompt, an empty text is confirmed with OK.
    const char* text;
    QStringList captions;
    // Captures this, so the object must stay where it was created. It is declared last, after the
    // members it uses, and is therefore also destroyed first. Dialogs other than the rename prompt
    // are left alone.
    ScopedModalHook hook{[this](QDialog& d) {
        auto* box = dynamic_cast<TfrmEditInputBox*>(&d);
        if (!box)
            return;
        // Noted before the answer, so a cancelled prompt leaves its title too.
        captions << box->windowTitle();
        if (!text)
            return;
        box->Edit1->setText(u(text));
        box->ok_button->click();
    }};
};

TEST(BaseEditForm, LabelsRenamedPerClassAndKindAndKeptAcrossDialogs)
{
    // Outlives the first dialog, so the later ones read the caption it stored.
    HomeFolder home;
    {
        TfrmBasicInfoWare goods(QLatin1Char('P'));
        goods.show();
        // The spaces around the name are there to be trimmed: label and stored value must both be
        // 品名.
        RenameAnswer rename{"  品名  "};
        QTest::mouseDClick(goods.LongName_Label, Qt::LeftButton);
        EXPECT_EQ(rename.captions, QStringList{u("标签_商品名称")});
        EXPECT_EQ(goods.LongName_Label->text(), u("品名"));
        // The key joins class, kind and label name, which is what keeps the captions of different
        // kinds apart.
        EXPECT_EQ(ReadLabelIni(QStringLiteral("TfrmBasicInfoWare_P_LongName_Label"), {}, QStringLiteral("EditLabelConfig")),
                  u("品名"));
        // Shown again, the hint is the user's caption, so the next prompt shows it.
        goods.hide();
        goods.show();
        RenameAnswer cancel{nullptr};
        QTest::mouseDClick(goods.LongName_Label, Qt::LeftButton);
        EXPECT_EQ(cancel.captions, QStringList{u("标签_品名")});
        EXPECT_EQ(goods.LongName_Label->text(), u("品名"));
    }
    // Kind P sees its own caption, while the kinds _ and B of the same class still show the
    // designed one.
    const struct { char kind; const char* caption; } cases[] = {{'P', "品名"}, {'_', "商品名称"}, {'B', "商品名称"}};
    for (const auto& c : cases) {
        TfrmBasicInfoWare again{QLatin1Char(c.kind)};
        again.show();
        EXPECT_EQ(again.LongName_Label->text(), u(c.caption)) << c.kind;
    }
}

TEST(BaseEditForm, AnEmptyCaptionBlanksTheLabelUntilTheNextDialog)
{
    HomeFolder home;
    {
        TfrmBasicInfoWare goods;
        goods.show();
        // Confirms an empty text, which is not the same as cancelling.
        RenameAnswer rename{""};
        QTest::mouseDClick(goods.LongName_Label, Qt::LeftButton);
        EXPECT_EQ(goods.LongName_Label->text(), QString());
    }
    TfrmBasicInfoWare next;
    next.show();
    // An empty caption does not count as a rename when a dialog opens, so the designed text is
    // back and a label cannot stay blank for good.
    EXPECT_EQ(next.LongName_Label->text(), u("商品名称"));
}

TEST(BaseEditForm, EditsFramedWhateverTheLookAndTag88Tinted)
{
    LookGuard look;
    // Set before the dialog is built, because its constructor runs FormCreate, which settles the
    // look of the edits.
    LookSettings().EditFlatStyle = 1; // underline
    TfrmBasicInfoWare dialog;
    EXPECT_TRUE(dialog.edtName->BorderCtl3D());
    EXPECT_FALSE(dialog.edtName->ShowDownLine());
    EXPECT_EQ(dialog.edtName->FocusColor, QColor(0xFF, 0xF9, 0xF7));
    EXPECT_EQ(dialog.edtMoney->palette().color(QPalette::Base), QColor(0xEE, 0xFF, 0xF7));
    // The edit without the tag must not get the tint, so the colour really hangs on Tag 88.
    EXPECT_NE(dialog.edtName->palette().color(QPalette::Base), QColor(0xEE, 0xFF, 0xF7));

    // The counter-check: under the same settings an edit on an ordinary form does take the
    // underline, so the frame above comes from the edit dialog's base class.
    TfrmBaseForm plain;
    auto* underlined = new TExEdit(&plain);
    plain.FormCreate();
    EXPECT_TRUE(underlined->ShowDownLine());
}

TEST(BaseEditForm, ShownHookRunsOnceAfterEachShow)
{
    TfrmBasicInfoWare dialog;
    dialog.show();
    // The hook comes after show() has returned, so events have to be processed. The 20000 ms are
    // an upper limit, not a fixed wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.shownHooks == 1; }, 20000)) << dialog.shownHooks;
    // Leaves time for a second call, which a timer that keeps repeating would make.
    QTest::qWait(20);
    EXPECT_EQ(dialog.shownHooks, 1);
}

TEST(EditLook, BorderStyleDecimalsAndMoneyStyle)
{
    LookGuard look;
    // The first four columns are settings and design, the last three the result. Style 1 draws the
    // underline and leaves the border alone, 2 turns the border on, 0 and the unknown 7 remove
    // both. Money style survives if the settings allow it and the edit was designed with it.
    const struct { int flat; bool currency; bool designMoney; bool designBorder; bool border; bool downLine; bool money; } cases[] = {
        {0, false, true, true, false, false, false}, // amounts with the amount decimals, money style off
        {1, false, false, true, true, true, false},  // underline only: the border stays as designed
        {2, true, true, false, true, false, true},   // money style kept, two decimals
        {7, true, false, true, false, false, false}, // out of range: flat
    };
    // Three decimals, so that the amount setting can be told apart from the fixed two of the money
    // style.
    SetKindDecimals(dkAmount, 3);
    for (const auto& c : cases) {
        LookSettings().EditFlatStyle = c.flat;
        LookSettings().GridUseCurrency = c.currency;
        QWidget form;
        auto* e = new TExEdit(&form);
        e->SetBorderCtl3D(c.designBorder);
        e->Currency().DrawCurrency = c.designMoney;
        ApplyGridLook(&form);
        EXPECT_EQ(e->BorderCtl3D(), c.border) << c.flat;
        EXPECT_EQ(e->ShowDownLine(), c.downLine) << c.flat;
        EXPECT_EQ(e->Currency().DrawCurrency, c.money) << c.flat;
        // Rows one, two and four miss one of the two conditions and use the 3 amount decimals; the
        // third row meets both and gets 2.
        EXPECT_EQ(e->Currency().Digits(), c.currency && c.designMoney ? 2 : 3) << c.flat;
        EXPECT_EQ(e->Button().GlyphMode(), bmSEARCH);
    }
    // Put back to two, because the setting is shared with other tests.
    SetKindDecimals(dkAmount, 2);
}

// ---------------------------------------------------------------------- system message pop-up

class SystemMessages : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // against a server that did not start.
    void SetUp() override { ASSERT_TRUE(session.ready()) << session.seedError.toStdString(); }
    // Writes straight into the account set's database file and not through the server. False means
    // that the file did not open or the SQL failed.
    bool seed(const QString& sql)
    {
        QString error;
        auto db = store::Db::open(QDir(session.data.path()).filePath(queryfixture::kAccountSet + QStringLiteral(".db")), &error);
        return db && db->exec(sql, &error);
    }
    // Counts the unread messages of all persons, read through the server connection. A failed
    // query gives -1, which cannot be taken for an empty table.
    int unread()
    {
        TClientDataSet ds;
        ds.RemoteServer = &session.dm->ComConnect;
        if (PrepareSQLInto(ds, QStringLiteral("SELECT COUNT(*) AS N FROM AAAACGE WHERE IsRead = 0")) < 0)
            return -1;
        return int(ds.FieldByName(QStringLiteral("N")).AsInteger());
    }
    queryfixture::ServerSession session;
};

TEST_F(SystemMessages, ShowsTheLabelledLinesAndMarksReadOnClose)
{
    // The first message has no bill and a text under an empty label; the second belongs to bill 57
    // of type 11.
    ASSERT_TRUE(seed(QStringLiteral(
        "INSERT INTO AAAACGE (ToPersonID, IsRead, BillID, BillType, SoPersonName, SendDate, Label_1, TEXT_1, Label_2, "
        "TEXT_2, Label_3, TEXT_3) VALUES ('00000', 0, 0, 0, '张三', '2024-05-06 08:09:10', '客户', '李四', '', "
        "'不显示', '金额', '120');"
        "INSERT INTO AAAACGE (ToPersonID, IsRead, BillID, BillType, SoPersonName, Label_1, TEXT_1, Label_2, TEXT_2) "
        "VALUES ('00000', 0, 57, 11, '王五', '单号', 'XS-001', '门店', '一店');")));
    // The pop-up frees itself when closed, so it is held by a QPointer. A call shows one message,
    // and here the first one inserted comes first.
    QPointer<TfrmPopupSystemMessage> first = ShowSystemMessagePopup(QStringLiteral("00000"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->edtSoPersonName->text(), u("张三"));
    EXPECT_EQ(first->edtSendDateTime->text(), u("2024-05-06 08:09:10"));
    // 不显示 is missing because its label is empty. The remaining pairs keep their order, and a blank
    // line follows each of them.
    EXPECT_EQ(first->mMsgContent->toPlainText(), u("客户: 李四\n\n金额: 120\n\n"));
    EXPECT_FALSE(first->bbShowBill->isVisible()) << "no bill";
    EXPECT_TRUE(first->TimerClose->isActive());
    first->bbExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "freed when closed";
    // Closing marks the message that was shown and no other: of two unread one is left.
    EXPECT_EQ(unread(), 1);

    QList<QList<int>> opened;
    // Stands in for the program's bill window and notes what it is asked to open. It holds a
    // reference to `opened`, so it is removed again below while that list still exists.
    SetPopupBillOpener([&](QObject*, int type, int id, int flag, QChar action, QChar) {
        opened << QList<int>{type, id, flag, action.unicode()};
    });
    QPointer<TfrmPopupSystemMessage> second = ShowSystemMessagePopup(QStringLiteral("00000"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->bbShowBill->isVisible());
    EXPECT_EQ(second->bbShowBill->text(), u("审核"));
    second->bbShowBill->click();
    // Type 11, id 57, flag 0 and action I: type and id come from the message row.
    EXPECT_EQ(opened, (QList<QList<int>>{{11, 57, 0, 'I'}}));
    EXPECT_TRUE(second) << "opening the bill keeps the pop-up";
    // Left alone, it closes itself after ten seconds.
    second->TimerClose->setInterval(10);
    // Restarted with 10 ms so the test need not wait the full time.
    second->TimerClose->start();
    // The pop-up may already be deleted when the condition is checked, so the pointer is tested
    // before it is used.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second || !second->isVisible(); }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing by the timer marks the message as read just as the exit button does.
    EXPECT_EQ(unread(), 0);
    SetPopupBillOpener({});

    EXPECT_EQ(ShowSystemMessagePopup(QStringLiteral("00000")), nullptr) << "nothing unread";
}

TEST_F(SystemMessages, AnotherPersonsMessageIsNotShownAndAQuoteInTheIdIsHarmless)
{
    ASSERT_TRUE(seed(QStringLiteral("INSERT INTO AAAACGE (ToPersonID, IsRead, Label_1, TEXT_1) VALUES ('00001', 0, 'a', 'b');")));
    EXPECT_EQ(ShowSystemMessagePopup(QStringLiteral("00000")), nullptr);
    // The quote has to count as part of the id. Read as SQL, it would end the text, comment out
    // what follows and so match the message of 00001.
    EXPECT_FALSE(HasSystemMessage(QStringLiteral("00001'--")));
    // Neither call may mark a message it did not show.
    EXPECT_EQ(unread(), 1);
}

// ------------------------------------------------------------------------------- design menus

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders as well, since opening a file for writing does not.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Encodes text the way Chinese Windows ini files hold it, so the reader is tested on more than
// UTF-8.
QByteArray gbk(const char* utf8)
{
    QStringEncoder enc("GB18030");
    return enc.encode(u(utf8));
}

// Makes a menu comparable as text: a sub-menu becomes [title], an item its caption and the tag
// held in its data, such as 周报#1201.
QStringList entries(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->menu() ? u("[") + a->text() + u("]") : a->text() + u("#") + a->data().toString());
    return out;
}

TEST(DesignMenu, MissingFolderIsCreatedWithNoEntries)
{
    HomeFolder home;
    QObject owner;
    QMenu root, plugins;
    // The last two arguments are whether to append to the earlier lists and the first tag to give
    // out.
    BuildDesignMenu(&owner, &root, &plugins, QStringLiteral("Design"), {}, false, 1200);
    EXPECT_TRUE(QDir(home.dir.filePath(QStringLiteral("Design"))).exists());
    EXPECT_TRUE(root.actions().isEmpty());
    EXPECT_TRUE(DesignItemTags().isEmpty());
}

TEST(DesignMenu, GroupsPluginsRightsAndTags)
{
    HomeFolder home;
    const QString design = home.dir.filePath(QStringLiteral("Design"));
    writeFile(design + u("/库存/月报.ini"), gbk("[报表]\r\nSQL=select 1\r\n"));
    // An empty file is still an entry; its caption comes from the file name.
    writeFile(design + u("/库存/周报.ini"), QByteArray());
    // A DLL name makes this a plug-in, which is listed in the plug-in menu instead of its folder's
    // sub-menu.
    writeFile(design + u("/库存/工具.ini"), gbk("[模块]\r\nDLL名称=stocktool.so\r\n"));
    // Two folders deep, and with its right switched off: it gets a tag but no line in the rights
    // list.
    writeFile(design + u("/a/b/c.ini"), gbk("[权限]\r\n增加权限=0\r\n"));
    writeFile(design + u("/日报.ini"), "[\xe6\xa8\xa1\xe5\x9d\x97]\nDLL\xe5\x90\x8d\xe7\xa7\xb0 = daily.so\n"); // UTF-8
    // Not an ini file, so it must use up no tag.
    writeFile(design + u("/readme.txt"), "not a design file");
    QObject owner;
    QMenu root, plugins;
    QStringList clicked;
    BuildDesignMenu(&owner, &root, &plugins, QStringLiteral("Design"),
                    [&](QAction* a) { clicked << a->statusTip() + u("/") + a->text(); }, false, 1200);
    // Sub-folders first (a/b/c, then 库存's files), the folder's own files last.
    EXPECT_EQ(entries(&root), (QStringList{u("[a]"), u("[库存]")}));
    QMenu* a = root.actions()[0]->menu();
    QMenu* stock = root.actions()[1]->menu();
    // Menus go one level deep; the deeper folder becomes part of the caption.
    EXPECT_EQ(entries(a), QStringList{u("b\\c#1200")});
    // Files in name order: 周报, 工具, 月报; the plug-in still made its group's sub-menu.
    EXPECT_EQ(entries(stock), (QStringList{u("周报#1201"), u("月报#1203")}));
    EXPECT_EQ(entries(&plugins), (QStringList{u("工具#1202"), u("日报#1204")}));
    // Tags are given without gaps across folders and plug-ins alike, starting from the 1200 passed
    // in.
    EXPECT_EQ(DesignItemTags(), (QList<quint16>{1200, 1201, 1202, 1203, 1204}));
    // Runs in step with the tags: position 2 belongs to tag 1202. Entries that are no plug-in hold
    // an empty text, which keeps the positions aligned.
    EXPECT_EQ(DesignDllNames(), (QStringList{{}, {}, u("stocktool.so"), {}, u("daily.so")}));
    EXPECT_EQ(DesignRightItems(), u("周报\r\n工具\r\n月报\r\n日报")) << "b\\c asks for no right";
    EXPECT_EQ(stock->objectName(), u("DesignSubMenu_Design1"));
    // The number at the end matches the distance from the first tag: 1202 less 1200 is 2.
    EXPECT_EQ(plugins.actions()[0]->objectName(), u("DesignMenu_Design2"));
    // The handler gets the action itself, with the folder in its status tip and the file's name as
    // its text.
    stock->actions()[1]->trigger();
    EXPECT_EQ(clicked, QStringList{u("库存/月报")});
}

TEST(DesignMenu, AppendingContinuesTheTagsAndTheRightsList)
{
    HomeFolder home;
    const QString design = home.dir.filePath(QStringLiteral("Design"));
    writeFile(design + u("/甲.ini"), QByteArray());
    writeFile(design + u("/乙.ini"), gbk("[模块]\r\nDLL名称=b.so\r\n"));
    QObject owner;
    QMenu root, plugins;
    BuildDesignMenu(&owner, &root, &plugins, QStringLiteral("Design"), {}, false, 1200);
    // Appending: although 1200 is passed again, the new entries take 1202 and 1203, so no tag is
    // given out twice.
    BuildDesignMenu(&owner, &root, &plugins, QStringLiteral("Design"), {}, true, 1200);
    EXPECT_EQ(DesignItemTags(), (QList<quint16>{1200, 1201, 1202, 1203}));
    EXPECT_EQ(entries(&plugins), (QStringList{u("乙#1200"), u("乙#1202")}));
    // The names are added again without removing duplicates.
    EXPECT_EQ(DesignRightItems(), u("乙\r\n甲\r\n乙\r\n甲"));
    // A new build starts the lists again.
    BuildDesignMenu(&owner, &root, &plugins, QStringLiteral("Design"), {}, false, 1200);
    EXPECT_EQ(DesignItemTags(), (QList<quint16>{1200, 1201}));
    EXPECT_EQ(DesignRightItems(), u("乙\r\n甲"));
}

TEST(DesignMenu, IniValuesInAnyCaseAndEncoding)
{
    HomeFolder home;
    const QString file = home.dir.filePath(QStringLiteral("x.ini"));
    // The key also stands in [Other] with another value, so the section has to be respected. The
    // spaces around key and value must be dropped.
    writeFile(file, gbk("; comment\r\n[Other]\r\nKey=no\r\n[SECTION]\r\n  key = 值 \r\n"));
    EXPECT_EQ(ReadIniFileString(file, QStringLiteral("section"), QStringLiteral("KEY"), u("d")), u("值"));
    // A missing key and, below, a missing file both give the caller's default.
    EXPECT_EQ(ReadIniFileString(file, QStringLiteral("section"), QStringLiteral("missing"), u("d")), u("d"));
    EXPECT_EQ(ReadIniFileString(file + u(".none"), QStringLiteral("section"), QStringLiteral("key"), u("d")), u("d"));
}

TEST(DesignMenu, PluginGetsTheHostRecordAndAFailedLoadGivesAMessage)
{
    HomeFolder home;
    // QFile::copy does not create folders, so the target folder has to be there first.
    QDir().mkpath(home.dir.filePath(QStringLiteral("Design")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(YCB_DESIGN_PLUGIN_FIXTURE), home.dir.filePath(QStringLiteral("Design/tool.so"))));
    LoginContext().UserID = QStringLiteral("00007");
    LoginContext().UserName = QString(60, QChar(0x4E00)); // 180 bytes: cut to 99, whole characters
    // Collects the messages that would otherwise wait for a user, so their number and caption can
    // be checked afterwards.
    ScopedMessageAnswers answers;
    ASSERT_TRUE(OpenDesignPlugin(QStringLiteral("tool.so")));
    // Loading the same path again gives the library that is already in the process, so its
    // variables still hold what the call above left there.
    QLibrary lib(home.dir.filePath(QStringLiteral("Design/tool.so")));
    ASSERT_TRUE(lib.load());
    using Text = const char* (*)();
    EXPECT_EQ(reinterpret_cast<int (*)()>(lib.resolve("FixtureCalls"))(), 1);
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<Text>(lib.resolve("FixtureUserID"))()), u("00007"));
    // The character takes 3 bytes in UTF-8, so 99 bytes hold exactly 33 of them.
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<Text>(lib.resolve("FixtureUserName"))()), QString(33, QChar(0x4E00)));
    EXPECT_EQ(reinterpret_cast<QCoreApplication* (*)()>(lib.resolve("FixtureApplication"))(), QCoreApplication::instance());
    EXPECT_TRUE(answers.texts().isEmpty());

    // One file that exists but is no library and one that does not exist: both must return false
    // with a message.
    writeFile(home.dir.filePath(QStringLiteral("Design/broken.so")), "not a library");
    EXPECT_FALSE(OpenDesignPlugin(QStringLiteral("broken.so")));
    EXPECT_FALSE(OpenDesignPlugin(QStringLiteral("missing.so")));
    // An assert, because the next line reads the first message.
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[0].caption, u("错误"));
}

} // namespace

#include "EditForms_test.moc"
