// The options dialog against a real server: ticked options reach the option table and the
// client's flags and survive a new login, option 100 turns 9 and 26 off, options the dialog does
// not write keep their stored state, bad fields stop the saving before anything is written, and
// the costing method goes through the server.
#include "OpeningSetFixture.h"
#include "admin/options/SystemConfig.h"
#include "online/pay/tests/FakeGateway.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditWeiXinPay.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"
#include "core/login/AppInfo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// The shared state of these tests: each one prepares rows by SQL, opens the dialog, drives its
// widgets directly, then reads the tables through stored(), param() or scalar(). The client keeps
// options and parameters in memory, so after an UPDATE by SQL a test calls LoadSysOptions() or
// LoadSysParams() before open(); otherwise the dialog would work from the old state.
class SystemConfigDialog : public admintest::OpeningSetTest {
protected:
    // The base set-up runs first because the options are loaded through the connection it makes.
    // ASSERT_NO_FATAL_FAILURE stops here if it failed, as a fatal failure inside a called function
    // only leaves that function.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(admintest::OpeningSetTest::SetUp());
        ASSERT_TRUE(LoadSysOptions());
    }
    // Takes things down in the reverse order: the dialog goes while the data module and the option
    // flags still exist, then the flags are cleared so that the next test does not inherit them.
    void TearDown() override
    {
        // A dialog that a test deleted, or that deleted itself after saving, has already turned
        // the QPointer to null, so nothing is deleted twice.
        if (window)
            delete window.data();
        ClearSysOptions();
        admintest::OpeningSetTest::TearDown();
    }
    // Replaces the tracked pointer without touching the dialog it held before. A test that opens a
    // second dialog therefore deletes the first one, or lets its deferred deletion run, if it must
    // be gone by then.
    void open()
    {
        window = new TfrmSystemConfig;
        window->ShowForm();
        window->Execute();
    }
    // The grid and row that list option n.
    std::pair<QTableWidget*, int> rowOf(int n)
    {
        for (int r = 0; r < window->SetupIDGrid->rowCount(); ++r)
            if (window->SetupIDGrid->item(r, 0)->text().toInt() == n) {
                // Column 0 of SetupIDGrid holds the option number, column 1 the page and column 2
                // the row, both counted from 1. Cells 7, 2 and 5 would mean row 4 of
                // OptionGrids[1].
                const int page = window->SetupIDGrid->item(r, 1)->text().toInt();
                const int row = window->SetupIDGrid->item(r, 2)->text().toInt() - 1;
                // The page is checked before it is used as an index. An option on a page outside 1
                // to 3 gives a null grid, as does an option that is not listed, so callers need to
                // test only the grid.
                return {page >= 1 && page <= 3 ? window->OptionGrids[size_t(page - 1)] : nullptr, row};
            }
        return {nullptr, -1};
    }
    // Changes option n the way the grid does. The tests set STATS to 0 beforehand, so one call
    // leaves the option ticked. The assertion only leaves this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void tick(int n)
    {
        auto [grid, row] = rowOf(n);
        ASSERT_TRUE(grid) << "option " << n << " is on no page";
        window->ToggleOption(grid, row);
    }
    // Reads the table itself and not the client's flags, so a test can tell what was saved from
    // what is merely held in memory. Order is an SQL keyword and has to stay quoted.
    int stored(int n) { return scalar(QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = %1").arg(n)).toInt(); }
    QPointer<TfrmSystemConfig> window;
};

TEST_F(SystemConfigDialog, TickedOptionsAreStoredReadBackAndSurviveANewLogin)
{
    // NUMBER decides the page an option is listed on. Everything starts at 0 except 95, put on
    // page 4, and 250; these two start at 1 so that a saving which cleared unlisted options would
    // show.
    exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0; UPDATE AAAAAFQ SET NUMBER = 1 WHERE \"Order\" IN (7, 9, 26, 100, 125); "
                        "UPDATE AAAAAFQ SET NUMBER = 2 WHERE \"Order\" = 161; "
                        "UPDATE AAAAAFQ SET NUMBER = 4, STATS = 1 WHERE \"Order\" = 95; UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 250"));
    ASSERT_TRUE(LoadSysOptions());
    open();
    EXPECT_EQ(window->ConBook->currentWidget(), window->tsSystem);
    EXPECT_TRUE(window->OK_Button->isEnabled());
    EXPECT_FALSE(rowOf(95).first) << "a row of page 4 is listed nowhere";
    // 9, 26 and 125 are ticked as well. Only then does the 0 expected for them after saving prove
    // that they were dropped, not that they were never set.
    for (int n : {7, 9, 26, 100, 125, 161})
        ASSERT_NO_FATAL_FAILURE(tick(n));
    {
        auto [grid, row] = rowOf(7);
        EXPECT_EQ(grid->item(row, 2)->text(), QStringLiteral("True"));
        // The last row of the grid is taken to be a blank one, below the listed options.
        window->ToggleOption(grid, grid->rowCount() - 1); // a blank row changes nothing
    }
    // Has to exist before the click: it collects the texts of the messages shown while it lives,
    // and an empty list means the saving met no objection.
    ScopedMessageAnswers shown;
    window->OK_Button->click();
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join(u'|').toStdString();
    // The test runs no event loop of its own here, so a deletion posted by deleteLater() would
    // stay pending. Sending these events by hand lets it happen, and only then does the QPointer
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "a saved dialog closes";

    struct Case {
        int option;
        int on;
        const char* why;
    };
    // Each option is checked twice, in the table and in the client's flag, and both must agree.
    // 125, for example, was ticked above and still has to read 0 and false.
    const Case cases[] = {{7, 1, "ticked"},           {161, 1, "ticked on another page"}, {100, 1, "ticked"},
                          {9, 0, "off with option 100"}, {26, 0, "off with option 100"},   {125, 0, "not written by the dialog"},
                          {95, 1, "kept as loaded"},   {250, 1, "not written by the dialog"}};
    for (const Case& k : cases) {
        EXPECT_EQ(stored(k.option), k.on) << "option " << k.option << ": " << k.why;
        EXPECT_EQ(SysOption(k.option), k.on == 1) << "option " << k.option << " in the client";
    }

    // A new login starts from cleared flags and loads them again.
    ClearSysOptions();
    // The old client is stopped and a new data module and server are built over the same data
    // directory, so whatever is read afterwards can come only from what was stored.
    stopClient();
    dm = std::make_unique<TDataModule1>();
    dm->ServerHost = QStringLiteral("本地计算机");
    dm->AccountDBName = QStringLiteral("TovraQX0001");
    dm->ComConnect.Port = testsupport::refusedPort();
    // The lambda reads srv when it is called, not when it is set, so it may be installed before
    // the new server exists. The server must be in place by the time Reconnect() wants a session.
    SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
    srv = std::make_unique<server::Server>(dir.path());
    ASSERT_TRUE(dm->Reconnect(false));
    ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    // The test fills in the user and company itself, as no login window runs here.
    LoginContext().UserID = QStringLiteral("00000");
    LoginContext().CompanyID = QStringLiteral("00001");
    // Logging in alone does not bring the flags back; they stay cleared until LoadSysOptions() has
    // run.
    EXPECT_FALSE(SysOption(7));
    ASSERT_TRUE(LoadSysOptions());
    EXPECT_TRUE(SysOption(7));
    EXPECT_TRUE(SysOption(161));
    EXPECT_FALSE(SysOption(9));
}

// The options that price a new bill line, give it a unit of its own or let a payment settle single
// bills stand under what they do, so that they can be found.
TEST_F(SystemConfigDialog, TheOptionsOfTheTradingBillsSayWhatTheyDo)
{
    open();
    // Only a word of each caption is required, so the rest of the wording may change freely. Each
    // of these options must be listed on one of the three pages.
    const struct {
        int option;
        const char* word;
    } cases[] = {{1, "进价"}, {2, "售价"}, {8, "价格跟踪"}, {47, "折扣"}, {29, "双单位"}, {136, "按单结算"}, {28, "限额"}};
    for (const auto& c : cases) {
        auto [grid, row] = rowOf(c.option);
        ASSERT_TRUE(grid) << "option " << c.option << " is on no page";
        const QString caption = grid->item(row, 1)->text();
        EXPECT_TRUE(caption.contains(QString::fromUtf8(c.word))) << c.option << ": " << caption.toStdString();
    }
}

// Each case opens a fresh dialog, gives the checked fields acceptable values and then spoils
// exactly one, so the single message expected can only belong to that field.
TEST_F(SystemConfigDialog, BadFieldsStopTheSavingWithTheirMessageAndWriteNothing)
{
    exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0, NUMBER = 1 WHERE \"Order\" = 7"));
    ASSERT_TRUE(LoadSysOptions());
    struct Case {
        // A pointer to member, so the table can name an edit before any dialog exists. It is
        // applied to the current window inside the loop.
        QLineEdit* TfrmSystemConfig::*edit;
        size_t decimal; // index into DecimalEdits when edit is null
        const char* text;
        const char* message;
    };
    // The numeric cases lie just past their limits: 1000 against 999, 9 against 8 and 11 against
    // 10. The others are an empty text and one that is no number.
    const Case cases[] = {
        {&TfrmSystemConfig::edtBillRowCount, 0, "1000", "主表格录入行数必须在2-999之间"},
        {&TfrmSystemConfig::edtBillRowCount, 0, "", "主表格录入行数必须在2-999之间"},
        {nullptr, 2, "9", "金额自定义小数位数0-8之间"},
        {nullptr, 4, "x", "税率自定义小数位数0-8之间"},
        {&TfrmSystemConfig::edtNetworkID, 0, "1000", "网点ID数必须是在1-999之间"},
        {&TfrmSystemConfig::edtBarCutRight, 0, "11", "条码扫描去尾数必须在0-10之间"},
    };
    for (const Case& k : cases) {
        open();
        for (QLineEdit* e : window->DecimalEdits)
            e->setText(QStringLiteral("2"));
        window->edtBillRowCount->setText(QStringLiteral("20"));
        window->edtNetworkID->setText(QString());
        window->edtBarCutRight->setText(QStringLiteral("0"));
        // The company name and the tick of option 7 are valid changes made beside the bad field.
        // Finding neither in the tables shows that checking is finished before the first write.
        window->CompanyEdits.first()->setText(QStringLiteral("不该写入"));
        ASSERT_NO_FATAL_FAILURE(tick(7));
        (k.edit ? window->*k.edit : window->DecimalEdits[k.decimal])->setText(QLatin1String(k.text));
        ScopedMessageAnswers shown;
        window->OK_Button->click();
        EXPECT_EQ(shown.texts(), QStringList{QString::fromUtf8(k.message)}) << k.text;
        // Must be fatal: the next case and the deletion below work on this same dialog.
        ASSERT_TRUE(window) << "the dialog stays open";
        EXPECT_EQ(stored(7), 0) << k.message;
        EXPECT_NE(scalar(QStringLiteral("SELECT SubValue FROM AAAACHN WHERE SubName = 'CO_LongName'")).toString(), QStringLiteral("不该写入"));
        // A refused dialog stays open, and open() would lose track of it, so it is removed before
        // the next case.
        delete window.data();
    }
    const QString rows = param("BillRowCount");
    EXPECT_NE(rows, QStringLiteral("1000"));
}

TEST_F(SystemConfigDialog, FieldsAndTheCostingMethodAreWrittenAndReadBack)
{
    // Emptied so that the value expected further down must have been put there by the saving.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '' WHERE SubName = 'LastBakupDate'"));
    open();
    // The field is stored as a number, so 007 comes back as 7.
    window->edtNetworkID->setText(QStringLiteral("007"));
    window->DecimalEdits[0]->setText(QStringLiteral("3"));
    window->DecimalEdits[1]->setText(QStringLiteral("5"));
    window->DecimalEdits[2]->setText(QStringLiteral("2"));
    window->CompanyEdits.first()->setText(QStringLiteral("汽修一店有限公司"));
    // The position in the box is not the stored value: index 2 is written as 1. Reopening has to
    // turn the 1 back into index 2.
    window->CostMode_Box->setCurrentIndex(2);
    ScopedMessageAnswers shown;
    window->OK_Button->click();
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join(u'|').toStdString();
    EXPECT_EQ(param("NetworkID"), QStringLiteral("7"));
    EXPECT_EQ(param("SameCostingMode"), QStringLiteral("1"));
    EXPECT_EQ(param("LastBakupDate"), QStringLiteral("2026-12-15"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAACHN WHERE SubName = 'CO_LongName'")).toString(), QStringLiteral("汽修一店有限公司"));
    EXPECT_DOUBLE_EQ(SessionSettings().ZeroTolerance, 0.000001) << "the new decimals are applied at once";

    open();
    EXPECT_EQ(window->CostMode_Box->currentIndex(), 2);
    EXPECT_EQ(window->DecimalEdits[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(window->CompanyEdits.first()->text(), QStringLiteral("汽修一店有限公司"));
    delete window.data();
    // Stores a method the box has no entry for. The parameters are reloaded next because the SQL
    // went past the client's copy.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '255' WHERE SubName = 'SameCostingMode'"));
    ASSERT_TRUE(LoadSysParams());
    open();
    EXPECT_EQ(window->CostMode_Box->currentIndex(), -1) << "an unknown stored method selects nothing";
}

TEST_F(SystemConfigDialog, PageParametersAreWrittenInTheirFormAndPositionsFollowTheirSwitch)
{
    // Starts with positions switched off, so the edits must be disabled on opening and become
    // enabled only through the check box.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = 'False' WHERE SubName = 'UsePos'"));
    ASSERT_TRUE(LoadSysParams());
    open();
    // The page widgets carry the name of the parameter they edit as object name, which is how the
    // tests find them. A renamed widget gives null, hence the assertion before they are used.
    auto* usePos = window->findChild<QCheckBox*>(QStringLiteral("UsePos"));
    auto* posName = window->findChild<QLineEdit*>(QStringLiteral("PosName"));
    auto* posMode = window->findChild<QComboBox*>(QStringLiteral("PosMode"));
    ASSERT_TRUE(usePos && posName && posMode);
    EXPECT_FALSE(posName->isEnabled()) << "positions not in use";
    usePos->setChecked(true);
    EXPECT_TRUE(posName->isEnabled());
    EXPECT_TRUE(posMode->isEnabled());
    posMode->setCurrentIndex(1);
    // Qt emits activated() only when a user picks an entry, not on setCurrentIndex(), so the
    // signal is sent by hand to run the handler that fills in the name.
    emit posMode->activated(1);
    EXPECT_EQ(posName->text(), QStringLiteral("供应商")) << "the mode names the positions";

    // The texts are chosen to show the conversion on saving: 12.50 loses its trailing zero and
    // becomes 12.5, and a day count of x, which is no number, becomes 0.
    window->findChild<QLineEdit*>(QStringLiteral("ServeRate"))->setText(QStringLiteral("12.50"));
    window->findChild<QLineEdit*>(QStringLiteral("BuyOrderWarnDay"))->setText(QStringLiteral("x"));
    window->findChild<QLineEdit*>(QStringLiteral("PAY_WeiXinMchID"))->setText(QStringLiteral("1900000109"));
    window->findChild<QComboBox*>(QStringLiteral("BillFigureMode"))->setCurrentIndex(2);
    // Typed into the edit of the box and not picked from its list, so the text itself has to be
    // what is stored.
    window->findChild<QComboBox*>(QStringLiteral("WeiXinOrderTimeLimit"))->setEditText(QStringLiteral("6"));
    ScopedMessageAnswers shown;
    window->OK_Button->click();
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join(u'|').toStdString();
    const std::pair<const char*, const char*> want[] = {{"UsePos", "True"},       {"PosMode", "1"},          {"PosName", "供应商"},
                                                        {"ServeRate", "12.5"},    {"BuyOrderWarnDay", "0"},  {"PAY_WeiXinMchID", "1900000109"},
                                                        {"BillFigureMode", "2"},  {"WeiXinOrderTimeLimit", "6"},
                                                        {"PAY_AliBaKeyFile", "rsa_private_key.pem"}};
    for (const auto& [key, value] : want)
        EXPECT_EQ(param(key), QString::fromUtf8(value)) << key;
    EXPECT_EQ(SessionSettings().PosName, QStringLiteral("供应商")) << "the session takes the new term";
    EXPECT_EQ(SessionSettings().BillFigureMode, 2);

    // Once the books are open the positions and the costing are fixed.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
    ASSERT_TRUE(LoadSysParams());
    // Lets the saved dialog go before the next one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("UsePos"))->isEnabled());
    // UsePos was saved as True above, so this edit would be enabled by the switch. That it is not
    // comes from INIOVER alone.
    EXPECT_FALSE(window->findChild<QLineEdit*>(QStringLiteral("PosName"))->isEnabled());
    EXPECT_FALSE(window->CostMode_Box->isEnabled());
}

TEST_F(SystemConfigDialog, AChangedTradeKindResetsItsOptionsAndBackupChoicesBecomeNumbers)
{
    // Both options start on, so a reset by the trade kind would be visible as a 0.
    exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" IN (17, 24)"));
    ASSERT_TRUE(LoadSysOptions());
    open();
    EXPECT_FALSE(window->ConBook->isTabVisible(window->ConBook->indexOf(window->tsVocation))) << "the repair profile has no trade page";
    auto* backup = window->findChild<QComboBox*>(QStringLiteral("AutoBackupDay"));
    backup->setCurrentIndex(3);
    // Sent by hand, as choosing an index in code does not emit it. The handler replaces the chosen
    // entry, here the one at index 3, by its plain number 7.
    emit backup->activated(3);
    EXPECT_EQ(backup->currentText(), QStringLiteral("7"));
    auto* time = window->findChild<QLineEdit*>(QStringLiteral("AutoBackupTime"));
    {
        ScopedMessageAnswers shown;
        // setText() does not emit editingFinished(), so the signal follows each text. Hour 25 and
        // minute 70 are refused, 17:00 is accepted, and exactly one message must result.
        time->setText(QStringLiteral("25:70"));
        emit time->editingFinished();
        time->setText(QStringLiteral("17:00"));
        emit time->editingFinished();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("你所输入的时间格式不正确，请重新输入，正确的格式如[17:00]！")});
    }
    // The page is hidden in this profile, yet its button can still be set in code. The saving must
    // leave options 17 and 24 alone all the same.
    window->rgpVocation->button(2)->setChecked(true);
    {
        ScopedMessageAnswers shown;
        window->OK_Button->click();
    }
    EXPECT_EQ(param("AutoBackupDay"), QStringLiteral("7"));
    EXPECT_EQ(param("AutoBackupTime"), QStringLiteral("17:00"));
    // Each value is 0 or 1, so the sum is 2 only when both are still on.
    EXPECT_EQ(stored(17) + stored(24), 2) << "the trade kind does not reset options outside its profiles";

    // The profile and the brand are shared by the whole process, so they are remembered here and
    // put back once the last dialog has been saved.
    const QString profile = AppInfo().IndustryCode;
    const int brand = Brand().BrandKind;
    Brand().BrandKind = 1; // the own brand: the other kinds have no trade page
    AppInfo().IndustryCode = QStringLiteral("BZ");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    EXPECT_TRUE(window->ConBook->isTabVisible(window->ConBook->indexOf(window->tsVocation)));
    window->rgpVocation->button(1)->setChecked(true);
    {
        ScopedMessageAnswers shown;
        window->OK_Button->click();
    }
    EXPECT_EQ(param("UseVocation"), QStringLiteral("1"));

    // The garment profile keeps its own trade whatever the group shows.
    AppInfo().IndustryCode = QStringLiteral("FZ");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    EXPECT_TRUE(window->gbxGridInputMode->isVisibleTo(window));
    EXPECT_EQ(window->cbxGridInputMode->currentText(), QStringLiteral("尺码多列"));
    // Button 1 is chosen on purpose: the saving has to store kind 2 for this profile in spite of
    // it.
    window->rgpVocation->button(1)->setChecked(true);
    {
        ScopedMessageAnswers shown;
        window->OK_Button->click();
    }
    AppInfo().IndustryCode = profile;
    Brand().BrandKind = brand;
    EXPECT_EQ(param("UseVocation"), QStringLiteral("2"));
    EXPECT_EQ(param("GridInputMode"), QStringLiteral("2"));
    // Both options were on at the start and two savings have run since, one with kind 1 and one
    // with kind 2. Only the state after the second is checked.
    EXPECT_EQ(stored(17), 1) << "the technology trade has the door-to-door service";
    EXPECT_EQ(stored(24), 0);
    EXPECT_TRUE(SysOption(17));
    EXPECT_FALSE(SysOption(24));
}

TEST_F(SystemConfigDialog, OfflineTheDialogCannotSaveAndAMissingBlockStopsTheSaving)
{
    // Set before opening, because the button is checked on a dialog that was opened offline. The
    // connection is marked online again before the second half, which has to save.
    dm->IsOnline = false;
    open();
    EXPECT_FALSE(window->OK_Button->isEnabled()) << "offline";
    dm->IsOnline = true;
    delete window.data();

    // The blocks before the missing one are written; the dialog stays open.
    exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0, NUMBER = 1 WHERE \"Order\" IN (7, 70); DELETE FROM AAAAAFQ WHERE \"Order\" BETWEEN 31 AND 60"));
    ASSERT_TRUE(LoadSysOptions());
    open();
    // One option is ticked on each side of the gap from 31 to 60. The saving writes 7, meets the
    // missing rows and stops before 70, and what was already written is not taken back.
    ASSERT_NO_FATAL_FAILURE(tick(7));
    ASSERT_NO_FATAL_FAILURE(tick(70));
    ScopedMessageAnswers shown;
    window->OK_Button->click();
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("数据库中无记录！")});
    EXPECT_TRUE(window && window->isVisible());
    EXPECT_EQ(stored(7), 1);
    EXPECT_EQ(stored(70), 0);
}

TEST_F(SystemConfigDialog, AHeadOfficeWithoutWarehouseIsRefusedAndOneWithItIsStoredForCentreAndShop)
{
    // Two partners that differ in what matters here: the first has an empty StockID, the second
    // has warehouse 00001.
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum, StockID) VALUES "
                        "('0000100001', '00000', 'HQ1', '无仓总部', 0, ''), ('0000100002', '00000', 'HQ2', '有仓总部', 0, '00001')"));
    open();
    ASSERT_TRUE(window->edtCenter->isVisibleTo(window));
    // Picks the partner of that name; the messages shown go to `texts`.
    QStringList texts;
    // Builds a hook that acts as the user in every modal dialog opened while it lives. The name is
    // captured by value because the hook outlives this call; texts is captured by reference and
    // must outlive the hook.
    const auto pick = [&texts](const QString& name) {
        return ScopedModalHook([name, &texts](QDialog& d) {
            // Messages come through the same hook as the selection window, so they are recognised
            // first, noted and confirmed.
            if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                texts << m->Lines().join(QString());
                m->OkBtn->click();
                return;
            }
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            // Rows count from 1 because row 0 of the grid holds the headings. GetGridCell() takes
            // the column before the row.
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                for (int c = 0; c < s->MainGrid->ColCount(); ++c)
                    if (s->MainGrid->GetGridCell(c, r) == name) {
                        s->MainGrid->SetRow(r);
                        QTest::keyClick(s->MainGrid, Qt::Key_Return);
                        // Leaves at once, since the key may already have closed the window whose
                        // grid is being searched.
                        return;
                    }
            ADD_FAILURE() << "no row " << name.toStdString();
            // Closes the selection after a failed search; without it the modal loop would wait for
            // a user and the test would hang.
            d.reject();
        });
    };
    {
        // Each hook lives only to the end of its block, so it cannot answer the dialogs of a later
        // step.
        auto hook = pick(QStringLiteral("无仓总部"));
        window->edtCenterButtonClick();
        EXPECT_EQ(texts, QStringList{QStringLiteral("往来单位[无仓总部]没有选择对应仓库，不能设置为总部仓库！")});
        // A refused partner leaves the previous choice as it was, which here is none.
        EXPECT_TRUE(window->CenterID.isEmpty());
    }
    texts.clear();
    {
        auto hook = pick(QStringLiteral("有仓总部"));
        window->edtCenterButtonClick();
    }
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(window->CenterID, QStringLiteral("0000100002"));
    {
        // The same partner that is valid as head office is refused here, because this field takes
        // a class and not a single partner.
        auto hook = pick(QStringLiteral("有仓总部"));
        window->edtPhoneClientClassButtonClick();
        EXPECT_EQ(texts, QStringList{QStringLiteral("只能选择分类!")}) << "the quick-create default is a class";
        EXPECT_TRUE(window->PhoneCreateClientID.isEmpty());
    }
    EXPECT_EQ(window->AliBaAccountID, QStringLiteral("000010000400501")) << "the payment accounts' defaults";
    EXPECT_EQ(window->WeiXinAccountID, QStringLiteral("000010000400502"));
    // The edit only displays the name; the choice itself is kept in CenterID. Any other text is
    // replaced by the name of the chosen partner when editing ends.
    window->edtCenter->setText(QStringLiteral("随便"));
    emit window->edtCenter->editingFinished();
    EXPECT_EQ(window->edtCenter->text(), QStringLiteral("有仓总部")) << "typing does not choose";
    ScopedMessageAnswers shown;
    window->OK_Button->click();
    // One choice is written under two parameters, CenterID and ShopID.
    EXPECT_EQ(param("CenterID"), QStringLiteral("0000100002"));
    EXPECT_EQ(param("ShopID"), QStringLiteral("0000100002"));
    EXPECT_EQ(param("PAY_WeiXinAccountID"), QStringLiteral("000010000400502"));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(LoadSysParams());
    open();
    EXPECT_EQ(window->edtCenter->text(), QStringLiteral("有仓总部"));
    window->edtCenter->clear();
    emit window->edtCenter->editingFinished();
    EXPECT_TRUE(window->CenterID.isEmpty()) << "an emptied edit clears the choice";
}

TEST_F(SystemConfigDialog, TheDecimalUpDownsPutTheirPositionIntoTheirEdits)
{
    // The UPDATE covers a row that exists and the INSERT one that does not, so the parameter is 2
    // in either case.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '2' WHERE SubName = 'Qty_CustomDecimal'"));
    exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) SELECT 'Qty_CustomDecimal', '2' WHERE NOT EXISTS "
                        "(SELECT 1 FROM AAAAAFH WHERE SubName = 'Qty_CustomDecimal')"));
    open();
    QLineEdit* qty = window->DecimalEdits[0];
    QSpinBox* upDown = window->DecimalUpDowns[0];
    ASSERT_EQ(qty->text(), QStringLiteral("2"));
    // The cases share one dialog, so each starts where the last ended: 2 goes to 3, then 13 is cut
    // to 8; a typed 5 goes to 4; a typed 0 stays 0; x is ignored, so the step runs from 0 to 1.
    // Changing the order changes the expected values.
    const struct {
        const char* typed; // nullptr: the edit as it is
        int steps;
        const char* shown;
    } cases[] = {
        {nullptr, 1, "3"},  // from the loaded value
        {nullptr, 10, "8"}, // no further than 8
        {"5", -1, "4"},     // from what was typed
        {"0", -3, "0"},     // no lower than 0
        {"x", 1, "1"},      // a text that is no number leaves the position where it was
    };
    for (const auto& c : cases) {
        if (c.typed)
            qty->setText(QString::fromLatin1(c.typed));
        upDown->stepBy(c.steps);
        EXPECT_EQ(qty->text(), QString::fromLatin1(c.shown)) << c.typed << " " << c.steps;
    }
    window->DecimalUpDowns[3]->stepBy(4);
    EXPECT_EQ(window->DecimalEdits[3]->text(), QString::number(window->DecimalUpDowns[3]->value())) << "each up-down has its own edit";
    ScopedMessageAnswers shown;
    window->OK_Button->click();
    // The last case above left 1 in the edit, and that is what the saving has to store.
    EXPECT_EQ(param("Qty_CustomDecimal"), QStringLiteral("1"));
}

TEST_F(SystemConfigDialog, TheTradePageShowsForItsProfilesAndOwnBrandWithThePanelOfTheChosenKind)
{
    const QString profile = AppInfo().IndustryCode;
    const int brand = Brand().BrandKind;
    // The page needs both conditions: profile BZ or CM, and brand kind 1. The last four rows each
    // break one of them.
    const struct {
        const char* profile;
        int brand;
        bool shown;
    } cases[] = {
        {"BZ", 1, true}, {"CM", 1, true}, {"BZ", 2, false}, {"CM", 3, false}, {"BZ", 4, false}, {"QX", 1, false},
    };
    for (const auto& c : cases) {
        AppInfo().IndustryCode = QString::fromLatin1(c.profile);
        Brand().BrandKind = c.brand;
        open();
        EXPECT_EQ(window->ConBook->isTabVisible(window->ConBook->indexOf(window->tsVocation)), c.shown) << c.profile << c.brand;
        delete window.data();
    }
    AppInfo().IndustryCode = profile;
    Brand().BrandKind = brand;

    exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) SELECT 'UseVocation', '2' WHERE NOT EXISTS "
                        "(SELECT 1 FROM AAAAAFH WHERE SubName = 'UseVocation')"));
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '2' WHERE SubName = 'UseVocation'"));
    open();
    EXPECT_EQ(window->PnlMemos->currentWidget()->objectName(), QStringLiteral("PnlMemo2")) << "the loaded kind's panel";
    // The loaded kind is 2, so the order 1, 0, 2 makes each click a real change. click() is used
    // because it also emits the clicked signals that setChecked() would not.
    for (int kind : {1, 0, 2}) {
        window->rgpVocation->button(kind)->click();
        EXPECT_EQ(window->PnlMemos->currentWidget()->objectName(), QStringLiteral("PnlMemo%1").arg(kind));
    }
}

TEST_F(SystemConfigDialog, TheOptionGridsKeepTheColumnLayoutsSetByHand)
{
    QTemporaryDir home;
    const QByteArray saved = qgetenv("YCB_HOME");
    // The layout file is kept under YCB_HOME, so pointing it at a temporary directory gives the
    // test an empty start and keeps its widths away from other tests.
    qputenv("YCB_HOME", home.path().toUtf8());
    const QString file = home.filePath(QStringLiteral("WinGrid.Dat"));
    open();
    // The width before any change, kept to prove later that altering grids 1 and 2 did not reach
    // grid 0.
    const int designed = window->OptionGrids[0]->columnWidth(1);
    // The layout is saved when the dialog is destroyed, so each deletion in this test is a step
    // under test, and the file is looked for only after it.
    delete window.data();
    EXPECT_FALSE(QFile::exists(file)) << "an unchanged layout writes nothing";

    open();
    // Two grids are changed in different ways, a width in one and a hidden column plus a width in
    // the other, so that mixed-up keys or columns would show on reopening.
    window->OptionGrids[1]->horizontalHeader()->resizeSection(1, 222);
    window->OptionGrids[2]->setColumnHidden(0, true);
    window->OptionGrids[2]->horizontalHeader()->resizeSection(2, 77);
    delete window.data();
    ASSERT_TRUE(QFile::exists(file));

    open();
    EXPECT_EQ(window->OptionGrids[0]->columnWidth(1), designed) << "each grid under its own key";
    EXPECT_EQ(window->OptionGrids[1]->columnWidth(1), 222);
    EXPECT_TRUE(window->OptionGrids[2]->isColumnHidden(0));
    EXPECT_EQ(window->OptionGrids[2]->columnWidth(2), 77);
    EXPECT_FALSE(window->OptionGrids[1]->isColumnHidden(0));
    delete window.data();
    // The temporary directory disappears with this test, so the variable must not go on naming it.
    // If it was empty before, it falls back to the home set for the test run.
    if (saved.isEmpty())
        qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
    else
        qputenv("YCB_HOME", saved);
}

// The payment tests run with the identifiers typed on the payment page, against the gateways the
// account set names (here a local fake), for 0.01 under a test order number.
class SystemConfigPayTest : public SystemConfigDialog {
protected:
    // Sets a parameter through a server call. The last value of the answer is its status, and
    // anything but 0 fails the test; callers wrap it in ASSERT_NO_FATAL_FAILURE so that they stop
    // as well.
    void serverParam(const QString& name, const QString& value)
    {
        ASSERT_EQ(CallServer(1214, {name, value, QString(), 0}).last().toInt(), 0) << name.toStdString();
    }
    // Fills the edit whose object name is the parameter name. A missing edit fails here by name
    // instead of crashing on a null pointer.
    void type(const char* key, const QString& text)
    {
        auto* edit = window->findChild<QLineEdit*>(QLatin1String(key));
        ASSERT_TRUE(edit) << key;
        edit->setText(text);
    }
    // Googletest builds a new fixture for each test, so the list of requests starts empty and a
    // test can count on its own request being number 0.
    paytest::FakeGateway gw;
};

TEST_F(SystemConfigPayTest, TheWeChatTestPaysACentWithTheIdentifiersTyped)
{
    // The address and the timeout are set before the button is pressed, so the payment goes to the
    // local fake.
    ASSERT_NO_FATAL_FAILURE(serverParam(QStringLiteral("PAY_WeiXinApiUrl"), gw.url()));
    ASSERT_NO_FATAL_FAILURE(serverParam(QStringLiteral("PAY_HttpTimeout"), QStringLiteral("2")));
    open();
    ASSERT_NO_FATAL_FAILURE(type("PAY_WeiXinAppID", QStringLiteral("wx-typed")));
    ASSERT_NO_FATAL_FAILURE(type("PAY_WeiXinKeyID", QStringLiteral("typed-merchant-key")));
    ASSERT_NO_FATAL_FAILURE(type("PAY_WeiXinMchID", QStringLiteral("1900000999")));
    gw.handler = [](const paytest::FakeRequest&) -> std::optional<paytest::FakeAnswer> {
        // Signed with the key typed: the server signs with what the button wrote.
        return paytest::FakeAnswer{200, paytest::weChatSigned(QStringLiteral("<result_code>SUCCESS</result_code>"), QStringLiteral("typed-merchant-key")),
                                   "text/xml"};
    };
    QString status;
    // Runs while the payment dialog is modal, that is, inside the click on Button1 below. The
    // status is copied out here because the dialog may be gone once that click returns.
    ScopedModalHook dialogs([&status](QDialog& d) {
        auto* pay = qobject_cast<ycb::pay::TfrmEditWeiXinPay*>(&d);
        ASSERT_TRUE(pay) << d.windowTitle().toStdString();
        pay->edtAuthCode->setText(QStringLiteral("134567890123456789"));
        pay->btnPay->click();
        // Keeps events running until the dialog's timer has stopped, for at most three seconds.
        // Reading the status earlier could catch an unfinished payment.
        QTest::qWaitFor([pay] { return !pay->TmrGet->isActive(); }, 3000);
        status = pay->lbl_status->toPlainText();
    });
    ScopedMessageAnswers shown;
    window->Button1->click();
    EXPECT_EQ(status, QStringLiteral("支付成功")) << shown.texts().join(u'|').toStdString();
    // Fatal, because the lines below index the first request.
    ASSERT_EQ(gw.requests.size(), 1);
    QHash<QString, QString> sent;
    ASSERT_TRUE(ycb::pay::ParseWeChatReply(QString::fromUtf8(gw.requests[0].body), sent));
    EXPECT_EQ(sent.value(QStringLiteral("appid")), QStringLiteral("wx-typed"));
    EXPECT_EQ(sent.value(QStringLiteral("mch_id")), QStringLiteral("1900000999"));
    // WeChat Pay counts total_fee in fen, so 1 stands for 0.01 yuan.
    EXPECT_EQ(sent.value(QStringLiteral("total_fee")), QStringLiteral("1"));
    // The order number is WX followed by exactly 14 digits, 16 characters in all.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^WX\\d{14}$")).match(sent.value(QStringLiteral("out_trade_no"))).hasMatch())
        << sent.value(QStringLiteral("out_trade_no")).toStdString();
    EXPECT_EQ(param("PAY_WeiXinAppID"), QStringLiteral("wx-typed")) << "written before the test, without 确定";
    EXPECT_EQ(param("PAY_WeiXinMchID"), QStringLiteral("1900000999"));
}

TEST_F(SystemConfigPayTest, TheAlipayTestSendsACentUnderItsOrderNumberAndShowsTheGatewaysRefusal)
{
    // The merchant's signing key and the gateway's public key, both kept by the server.
    EVP_PKEY* merchant = EVP_RSA_gen(2048);
    EVP_PKEY* gateway = EVP_RSA_gen(2048);
    // Returns one half of a key pair as PEM text, the private or the public one, by writing it to
    // a memory BIO.
    auto pemOf = [](EVP_PKEY* key, bool privateHalf) {
        BIO* bio = BIO_new(BIO_s_mem());
        if (privateHalf)
            PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        else
            PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        // BIO_get_mem_data() only points into the buffer of the BIO and the data has no closing
        // zero. The text is therefore copied with its length, and before BIO_free().
        const long size = BIO_get_mem_data(bio, &data);
        const QString text = QString::fromLatin1(data, int(size));
        BIO_free(bio);
        return text;
    };
    // Both texts are made before the keys are freed. Of the gateway's pair only the public half is
    // handed over.
    const QString privateKey = pemOf(merchant, true), gatewayKey = pemOf(gateway, false);
    EVP_PKEY_free(merchant);
    EVP_PKEY_free(gateway);
    ASSERT_NO_FATAL_FAILURE(serverParam(QStringLiteral("PAY_AliBaPrivateKey"), privateKey));
    ASSERT_NO_FATAL_FAILURE(serverParam(QStringLiteral("PAY_AliBaPublicKey"), gatewayKey));
    ASSERT_NO_FATAL_FAILURE(serverParam(QStringLiteral("PAY_AliBaGateway"), gw.url(QStringLiteral("/gateway.do"))));
    ASSERT_NO_FATAL_FAILURE(serverParam(QStringLiteral("PAY_HttpTimeout"), QStringLiteral("2")));
    open();
    ASSERT_NO_FATAL_FAILURE(type("PAY_AliBaAppID", QStringLiteral("2016000000000777")));
    ASSERT_NO_FATAL_FAILURE(type("PAY_AliBaKeyFile", QStringLiteral("typed_key.pem")));
    gw.handler = [](const paytest::FakeRequest&) -> std::optional<paytest::FakeAnswer> {
        // The refusal is encoded in GBK, as its content type says, so the Chinese text reaches the
        // status line intact only if the answer is decoded by that charset.
        return paytest::FakeAnswer{200, QStringEncoder("GBK").encode(QStringLiteral(R"({"alipay_trade_pay_response":{"code":"40004","sub_msg":"支付码无效"}})")),
                                   "application/json;charset=GBK"};
    };
    QString status;
    ScopedModalHook dialogs([&status](QDialog& d) {
        auto* pay = qobject_cast<ycb::pay::TfrmEditAliBaPay*>(&d);
        ASSERT_TRUE(pay) << d.windowTitle().toStdString();
        pay->edtAuthCode->setText(QStringLiteral("281234567890"));
        pay->btnPay->click();
        // Read straight after the click, without waiting for a timer as the WeChat test does: the
        // refusal must already be on display.
        status = pay->lbl_status->toPlainText();
    });
    ScopedMessageAnswers shown;
    window->Button2->click();
    EXPECT_EQ(status, QStringLiteral("支付码无效")) << shown.texts().join(u'|').toStdString();
    ASSERT_EQ(gw.requests.size(), 1);
    QString appId, biz;
    // The form values are still raw GBK bytes, so the two that matter are decoded before they are
    // compared.
    for (const auto& [name, value] : paytest::formFields(gw.requests[0].body)) {
        if (name == "app_id")
            appId = QStringDecoder("GBK").decode(value);
        if (name == "biz_content")
            biz = QStringDecoder("GBK").decode(value);
    }
    EXPECT_EQ(appId, QStringLiteral("2016000000000777"));
    // Anchored at the start, so out_trade_no has to be the first member of biz_content, with ALi
    // and 14 digits as its value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{\"out_trade_no\":\"ALi\\d{14}\"")).match(biz).hasMatch()) << biz.toStdString();
    // Here the amount is written in yuan, as 0.01, where the WeChat request carries 1.
    EXPECT_TRUE(biz.contains(QStringLiteral("\"total_amount\":\"0.01\""))) << biz.toStdString();
    // The test button has to store the typed values itself, as OK_Button is not clicked here.
    EXPECT_EQ(param("PAY_AliBaAppID"), QStringLiteral("2016000000000777"));
    EXPECT_EQ(param("PAY_AliBaKeyFile"), QStringLiteral("typed_key.pem"));
}

} // namespace
