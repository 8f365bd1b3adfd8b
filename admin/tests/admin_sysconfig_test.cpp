// The options dialog against a real server: ticked options reach the option table and the
// client's flags and survive a new login, option 100 turns 9 and 26 off, options the dialog does
// not write keep their stored state, bad fields stop the saving before anything is written, and
// the costing method goes through the server.
#include "OpeningSetFixture.h"
#include "admin/options/SystemConfig.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"
#include "core/login/AppInfo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

class SystemConfigDialog : public admintest::OpeningSetTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(admintest::OpeningSetTest::SetUp());
        ASSERT_TRUE(LoadSysOptions());
    }
    void TearDown() override
    {
        if (window)
            delete window.data();
        ClearSysOptions();
        admintest::OpeningSetTest::TearDown();
    }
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
                const int page = window->SetupIDGrid->item(r, 1)->text().toInt();
                const int row = window->SetupIDGrid->item(r, 2)->text().toInt() - 1;
                return {page >= 1 && page <= 3 ? window->OptionGrids[size_t(page - 1)] : nullptr, row};
            }
        return {nullptr, -1};
    }
    void tick(int n)
    {
        auto [grid, row] = rowOf(n);
        ASSERT_TRUE(grid) << "option " << n << " is on no page";
        window->ToggleOption(grid, row);
    }
    int stored(int n) { return scalar(QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE \"Order\" = %1").arg(n)).toInt(); }
    QPointer<TfrmSystemConfig> window;
};

TEST_F(SystemConfigDialog, TickedOptionsAreStoredReadBackAndSurviveANewLogin)
{
    exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0; UPDATE AAAAAFQ SET NUMBER = 1 WHERE \"Order\" IN (7, 9, 26, 100, 125); "
                        "UPDATE AAAAAFQ SET NUMBER = 2 WHERE \"Order\" = 161; "
                        "UPDATE AAAAAFQ SET NUMBER = 4, STATS = 1 WHERE \"Order\" = 95; UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 250"));
    ASSERT_TRUE(LoadSysOptions());
    open();
    EXPECT_EQ(window->ConBook->currentWidget(), window->tsSystem);
    EXPECT_TRUE(window->OK_Button->isEnabled());
    EXPECT_FALSE(rowOf(95).first) << "a row of page 4 is listed nowhere";
    for (int n : {7, 9, 26, 100, 125, 161})
        ASSERT_NO_FATAL_FAILURE(tick(n));
    {
        auto [grid, row] = rowOf(7);
        EXPECT_EQ(grid->item(row, 2)->text(), QStringLiteral("True"));
        window->ToggleOption(grid, grid->rowCount() - 1); // a blank row changes nothing
    }
    ScopedMessageAnswers shown;
    window->OK_Button->click();
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join(u'|').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "a saved dialog closes";

    struct Case {
        int option;
        int on;
        const char* why;
    };
    const Case cases[] = {{7, 1, "ticked"},           {161, 1, "ticked on another page"}, {100, 1, "ticked"},
                          {9, 0, "off with option 100"}, {26, 0, "off with option 100"},   {125, 0, "not written by the dialog"},
                          {95, 1, "kept as loaded"},   {250, 1, "not written by the dialog"}};
    for (const Case& k : cases) {
        EXPECT_EQ(stored(k.option), k.on) << "option " << k.option << ": " << k.why;
        EXPECT_EQ(SysOption(k.option), k.on == 1) << "option " << k.option << " in the client";
    }

    // A new login starts from cleared flags and loads them again.
    ClearSysOptions();
    stopClient();
    dm = std::make_unique<TDataModule1>();
    dm->ServerHost = QStringLiteral("本地计算机");
    dm->AccountDBName = QStringLiteral("TovraQX0001");
    dm->ComConnect.Port = testsupport::freePort();
    SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
    srv = std::make_unique<server::Server>(dir.path());
    ASSERT_TRUE(dm->Reconnect(false));
    ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    LoginContext().UserID = QStringLiteral("00000");
    LoginContext().CompanyID = QStringLiteral("00001");
    EXPECT_FALSE(SysOption(7));
    ASSERT_TRUE(LoadSysOptions());
    EXPECT_TRUE(SysOption(7));
    EXPECT_TRUE(SysOption(161));
    EXPECT_FALSE(SysOption(9));
}

TEST_F(SystemConfigDialog, BadFieldsStopTheSavingWithTheirMessageAndWriteNothing)
{
    exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0, NUMBER = 1 WHERE \"Order\" = 7"));
    ASSERT_TRUE(LoadSysOptions());
    struct Case {
        QLineEdit* TfrmSystemConfig::*edit;
        size_t decimal; // index into DecimalEdits when edit is null
        const char* text;
        const char* message;
    };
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
        window->CompanyEdits.first()->setText(QStringLiteral("不该写入"));
        ASSERT_NO_FATAL_FAILURE(tick(7));
        (k.edit ? window->*k.edit : window->DecimalEdits[k.decimal])->setText(QLatin1String(k.text));
        ScopedMessageAnswers shown;
        window->OK_Button->click();
        EXPECT_EQ(shown.texts(), QStringList{QString::fromUtf8(k.message)}) << k.text;
        ASSERT_TRUE(window) << "the dialog stays open";
        EXPECT_EQ(stored(7), 0) << k.message;
        EXPECT_NE(scalar(QStringLiteral("SELECT SubValue FROM AAAACHN WHERE SubName = 'CO_LongName'")).toString(), QStringLiteral("不该写入"));
        delete window.data();
    }
    const QString rows = param("BillRowCount");
    EXPECT_NE(rows, QStringLiteral("1000"));
}

TEST_F(SystemConfigDialog, FieldsAndTheCostingMethodAreWrittenAndReadBack)
{
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '' WHERE SubName = 'LastBakupDate'"));
    open();
    window->edtNetworkID->setText(QStringLiteral("007"));
    window->DecimalEdits[0]->setText(QStringLiteral("3"));
    window->DecimalEdits[1]->setText(QStringLiteral("5"));
    window->DecimalEdits[2]->setText(QStringLiteral("2"));
    window->CompanyEdits.first()->setText(QStringLiteral("汽修一店有限公司"));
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
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '255' WHERE SubName = 'SameCostingMode'"));
    ASSERT_TRUE(LoadSysParams());
    open();
    EXPECT_EQ(window->CostMode_Box->currentIndex(), -1) << "an unknown stored method selects nothing";
}

TEST_F(SystemConfigDialog, PageParametersAreWrittenInTheirFormAndPositionsFollowTheirSwitch)
{
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = 'False' WHERE SubName = 'UsePos'"));
    ASSERT_TRUE(LoadSysParams());
    open();
    auto* usePos = window->findChild<QCheckBox*>(QStringLiteral("UsePos"));
    auto* posName = window->findChild<QLineEdit*>(QStringLiteral("PosName"));
    auto* posMode = window->findChild<QComboBox*>(QStringLiteral("PosMode"));
    ASSERT_TRUE(usePos && posName && posMode);
    EXPECT_FALSE(posName->isEnabled()) << "positions not in use";
    usePos->setChecked(true);
    EXPECT_TRUE(posName->isEnabled());
    EXPECT_TRUE(posMode->isEnabled());
    posMode->setCurrentIndex(1);
    emit posMode->activated(1);
    EXPECT_EQ(posName->text(), QStringLiteral("供应商")) << "the mode names the positions";

    window->findChild<QLineEdit*>(QStringLiteral("ServeRate"))->setText(QStringLiteral("12.50"));
    window->findChild<QLineEdit*>(QStringLiteral("BuyOrderWarnDay"))->setText(QStringLiteral("x"));
    window->findChild<QLineEdit*>(QStringLiteral("PAY_WeiXinMchID"))->setText(QStringLiteral("1900000109"));
    window->findChild<QComboBox*>(QStringLiteral("BillFigureMode"))->setCurrentIndex(2);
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("UsePos"))->isEnabled());
    EXPECT_FALSE(window->findChild<QLineEdit*>(QStringLiteral("PosName"))->isEnabled());
    EXPECT_FALSE(window->CostMode_Box->isEnabled());
}

TEST_F(SystemConfigDialog, AChangedTradeKindResetsItsOptionsAndBackupChoicesBecomeNumbers)
{
    exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" IN (17, 24)"));
    ASSERT_TRUE(LoadSysOptions());
    open();
    EXPECT_FALSE(window->ConBook->isTabVisible(window->ConBook->indexOf(window->tsVocation))) << "the repair profile has no trade page";
    auto* backup = window->findChild<QComboBox*>(QStringLiteral("AutoBackupDay"));
    backup->setCurrentIndex(3);
    emit backup->activated(3);
    EXPECT_EQ(backup->currentText(), QStringLiteral("7"));
    auto* time = window->findChild<QLineEdit*>(QStringLiteral("AutoBackupTime"));
    {
        ScopedMessageAnswers shown;
        time->setText(QStringLiteral("25:70"));
        emit time->editingFinished();
        time->setText(QStringLiteral("17:00"));
        emit time->editingFinished();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("你所输入的时间格式不正确，请重新输入，正确的格式如[17:00]！")});
    }
    window->rgpVocation->button(2)->setChecked(true);
    {
        ScopedMessageAnswers shown;
        window->OK_Button->click();
    }
    EXPECT_EQ(param("AutoBackupDay"), QStringLiteral("7"));
    EXPECT_EQ(param("AutoBackupTime"), QStringLiteral("17:00"));
    EXPECT_EQ(stored(17) + stored(24), 2) << "the trade kind does not reset options outside its profiles";

    const QString profile = AppInfo().IndustryCode;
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
    window->rgpVocation->button(1)->setChecked(true);
    {
        ScopedMessageAnswers shown;
        window->OK_Button->click();
    }
    AppInfo().IndustryCode = profile;
    EXPECT_EQ(param("UseVocation"), QStringLiteral("2"));
    EXPECT_EQ(param("GridInputMode"), QStringLiteral("2"));
    EXPECT_EQ(stored(17), 1) << "the technology trade has the door-to-door service";
    EXPECT_EQ(stored(24), 0);
    EXPECT_TRUE(SysOption(17));
    EXPECT_FALSE(SysOption(24));
}

TEST_F(SystemConfigDialog, OfflineTheDialogCannotSaveAndAMissingBlockStopsTheSaving)
{
    dm->IsOnline = false;
    open();
    EXPECT_FALSE(window->OK_Button->isEnabled()) << "offline";
    dm->IsOnline = true;
    delete window.data();

    // The blocks before the missing one are written; the dialog stays open.
    exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0, NUMBER = 1 WHERE \"Order\" IN (7, 70); DELETE FROM AAAAAFQ WHERE \"Order\" BETWEEN 31 AND 60"));
    ASSERT_TRUE(LoadSysOptions());
    open();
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
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum, StockID) VALUES "
                        "('0000100001', '00000', 'HQ1', '无仓总部', 0, ''), ('0000100002', '00000', 'HQ2', '有仓总部', 0, '00001')"));
    open();
    ASSERT_TRUE(window->edtCenter->isVisibleTo(window));
    // Picks the partner of that name; the messages shown go to `texts`.
    QStringList texts;
    const auto pick = [&texts](const QString& name) {
        return ScopedModalHook([name, &texts](QDialog& d) {
            if (auto* m = qobject_cast<TfrmMessageForm*>(&d)) {
                texts << m->Lines().join(QString());
                m->OkBtn->click();
                return;
            }
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                for (int c = 0; c < s->MainGrid->ColCount(); ++c)
                    if (s->MainGrid->GetGridCell(c, r) == name) {
                        s->MainGrid->SetRow(r);
                        QTest::keyClick(s->MainGrid, Qt::Key_Return);
                        return;
                    }
            ADD_FAILURE() << "no row " << name.toStdString();
            d.reject();
        });
    };
    {
        auto hook = pick(QStringLiteral("无仓总部"));
        window->edtCenterButtonClick();
        EXPECT_EQ(texts, QStringList{QStringLiteral("往来单位[无仓总部]没有选择对应仓库，不能设置为总部仓库！")});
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
        auto hook = pick(QStringLiteral("有仓总部"));
        window->edtPhoneClientClassButtonClick();
        EXPECT_EQ(texts, QStringList{QStringLiteral("只能选择分类!")}) << "the quick-create default is a class";
        EXPECT_TRUE(window->PhoneCreateClientID.isEmpty());
    }
    EXPECT_EQ(window->AliBaAccountID, QStringLiteral("000010000400501")) << "the payment accounts' defaults";
    EXPECT_EQ(window->WeiXinAccountID, QStringLiteral("000010000400502"));
    window->edtCenter->setText(QStringLiteral("随便"));
    emit window->edtCenter->editingFinished();
    EXPECT_EQ(window->edtCenter->text(), QStringLiteral("有仓总部")) << "typing does not choose";
    ScopedMessageAnswers shown;
    window->OK_Button->click();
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

} // namespace
