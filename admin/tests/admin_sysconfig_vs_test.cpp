// The auto-repair options dialog against a real server: the page 汽修 after the system page, its
// pickers and parameters written and read back as stored, the region's application ID, the
// commission mode fixed once the books are open, and the record platforms' buttons where the
// region has no platform address.
#include "OpeningSetFixture.h"
#include "admin/options/SystemConfig_VS.h"
#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "repair/tests/RepairClientFixture.h"
#include "server/schema/Schema.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

namespace {

QString vsText(const char* s) { return QString::fromUtf8(s); }

class SystemConfigVsDialog : public admintest::OpeningSetTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(admintest::OpeningSetTest::SetUp());
        InstallMessageForms();
        exec(QStringLiteral("INSERT INTO AAAACAI(CodeName, LongName) VALUES('R01', '普通洗车')"));
        washId = scalar(QStringLiteral("SELECT IndexID FROM AAAACAI WHERE CodeName = 'R01'")).toLongLong();
        QString err;
        EXPECT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                                        {{QStringLiteral("CodeName"), QStringLiteral("C01")}, {QStringLiteral("LongName"), vsText("散客")}},
                                        &owner, &err),
                  0)
            << err.toStdString();
    }
    void TearDown() override
    {
        if (window)
            delete window.data();
        admintest::OpeningSetTest::TearDown();
    }
    void open()
    {
        if (window)
            delete window.data();
        window = new TfrmSystemConfig_VS;
        window->ShowForm();
        window->Execute();
    }
    // The picker's dialog answered by choosing the row that shows `name`.
    void pickInto(TExEdit* edit, const QString& name)
    {
        ScopedModalHook hook([name](QDialog& d) { repairtest::pick(name)(d); });
        edit->Button().Button()->click();
    }
    qint64 washId = 0;
    QString owner;
    QPointer<TfrmSystemConfig_VS> window;
};

TEST_F(SystemConfigVsDialog, TheRepairPageIsWrittenAndReadBackAsStored)
{
    WriteClientIni(QStringLiteral("AppIDSichuan"), QStringLiteral("0123456789abcdef0123456789ABCDEF"), QStringLiteral("CarRecord"));
    open();
    const int system = window->ConBook->indexOf(window->tsSystem);
    EXPECT_EQ(window->ConBook->tabText(system + 1), vsText("汽修"));
    pickInto(window->edtRepairWash, vsText("普通洗车"));
    EXPECT_EQ(window->RepairWashID, QString::number(washId));
    pickInto(window->edtDefaultCarMaster, vsText("散客"));
    EXPECT_EQ(window->DefaultCarMasterID, owner);
    window->RemindDayEdits[0]->setText(QStringLiteral("7"));
    window->RemindDayEdits[2]->setText(QStringLiteral(" 30"));
    window->RemindDayEdits[3]->setText(QStringLiteral("30天")); // no number: 0
    window->cbxAllotMode->setCurrentIndex(1);
    window->cbxAutoUpTime->setCurrentText(QStringLiteral("60"));
    window->cbxDefaultRegister->setEditText(vsText("粤B"));
    // A region of the second dialect brings its application ID; the password keeps its case.
    window->cbxCompanyCity->setCurrentIndex(17);
    EXPECT_EQ(window->edtApplicationID->text(), QStringLiteral("0123456789abcdef0123456789ABCDEF"));
    EXPECT_TRUE(window->SecondDialect());
    window->edtCompanyPassword->setText(QStringLiteral("PaSs9"));
    window->rgpAutoUpRepairBill->button(2)->setChecked(true);
    {
        ScopedMessageAnswers shown;
        window->OK_Button->click();
        EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join(u'|').toStdString();
    }
    const std::pair<const char*, QString> want[] = {
        {"REPAIR_WASH_ID", QString::number(washId)}, {"PlanMaintain_RemindDay", QStringLiteral("7")},
        {"PlanFirst_RemindDay", QStringLiteral("30")}, {"PlanYear_RemindDay", QStringLiteral("0")}, {"Repair_Sum_Allot_Mode", QStringLiteral("1")},
        {"QX_Default_CarMaster_ID", owner},           {"QX_Default_Register_ID", vsText("粤B")},
        {"QX_AutoUp_QX_WWW_Time", QStringLiteral("60")}, {"QX_CompanyCity", QStringLiteral("17")},
        {"QX_CompanyPassword", QStringLiteral("PaSs9")}, {"QX_ApplicationID", QStringLiteral("0123456789abcdef0123456789ABCDEF")},
        {"QX_AutoUpRepairBill", QStringLiteral("2")},  {"REPAIR_DEFAULT_ID", QString()}};
    for (const auto& [key, value] : want)
        EXPECT_EQ(param(key), value) << key;
    // The unique code's hint is no code.
    EXPECT_EQ(param("QX_CompanyUniqueCode"), QString());
    // The car-record upload reads the settings from the parameter cache at once.
    EXPECT_EQ(GetSysParam(QStringLiteral("QX_CompanyCity"), QString()), QStringLiteral("17"));

    open();
    EXPECT_EQ(window->edtRepairWash->text(), vsText("普通洗车"));
    EXPECT_EQ(window->edtDefaultCarMaster->text(), vsText("散客"));
    EXPECT_EQ(window->RemindDayEdits[2]->text(), QStringLiteral("30"));
    EXPECT_EQ(window->RemindDayEdits[3]->text(), QStringLiteral("0"));
    EXPECT_EQ(window->cbxCompanyCity->currentIndex(), 17);
    EXPECT_EQ(window->edtCompanyPassword->text(), QStringLiteral("PaSs9"));
    EXPECT_EQ(window->rgpAutoUpRepairBill->checkedId(), 2);
    EXPECT_TRUE(window->cbxAllotMode->isEnabled());
    // Emptying a picker drops its item; typed text is no pick and the name comes back.
    const auto visit = [](QWidget* edit, const std::function<void()>& typing) {
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &in);
        typing();
        QApplication::sendEvent(edit, &out);
    };
    visit(window->edtDefaultCarMaster, [this] { window->edtDefaultCarMaster->setText(vsText("别人")); });
    EXPECT_EQ(window->edtDefaultCarMaster->text(), vsText("散客"));
    EXPECT_EQ(window->DefaultCarMasterID, owner);
    visit(window->edtRepairWash, [this] { window->edtRepairWash->clear(); });
    EXPECT_TRUE(window->RepairWashID.isEmpty());
}

TEST_F(SystemConfigVsDialog, ThePlatformButtonsSayWhatTheRegionAllowsAndStoreNothingOnARefusal)
{
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = 'KEEP1' WHERE SubName = 'QX_CompanyUniqueCode'"));
    exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) SELECT 'QX_CompanyUniqueCode', 'KEEP1' WHERE NOT EXISTS "
                        "(SELECT 1 FROM AAAAAFH WHERE SubName = 'QX_CompanyUniqueCode')"));
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
    ASSERT_TRUE(LoadSysParams());
    open();
    EXPECT_FALSE(window->cbxAllotMode->isEnabled()) << "the commission mode is fixed once the books are open";
    window->cbxCompanyCity->setCurrentIndex(24); // 上海: no registration address
    ScopedMessageAnswers shown;
    window->bbCarRepairRegClick();
    window->bbLoginTestClick();
    window->sbUploadPicClick();
    EXPECT_EQ(shown.texts(), (QStringList{vsText("返回信息: 该地区无需注册"), vsText("返回信息: 该地区无需注册"),
                                          vsText("该功能只能四川地区使用！")}));
    EXPECT_TRUE(window->memJson->toPlainText().contains(QStringLiteral("\"companycode\":\"KEEP1\"")));
    EXPECT_EQ(param("QX_CompanyUniqueCode"), QStringLiteral("KEEP1"));
}

// The dialog in the main window's area of a 1600x1000 and of a 1366x768 screen: the tall system
// page scrolls, and the dialog with its buttons stays inside the area.
TEST_F(SystemConfigVsDialog, TheDialogAndItsButtonsStayInsideTheMainWindowsArea)
{
    for (const QSize areaSize : {QSize(1600, 860), QSize(1366, 630)}) {
        QMdiArea area;
        area.resize(areaSize);
        area.show();
        SetMainMdiArea(&area);
        open();
        QMdiSubWindow* frame = window->SubWindow();
        ASSERT_TRUE(frame);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        const QRect room = area.viewport()->rect();
        EXPECT_TRUE(room.contains(frame->geometry())) << areaSize.height();
        for (const QWidget* b : {static_cast<QWidget*>(window->OK_Button), static_cast<QWidget*>(window->Close_Button)})
            EXPECT_TRUE(room.contains(QRect(b->mapTo(area.viewport(), QPoint(0, 0)), b->size()))) << areaSize.height();
        // The fields of the two tall pages are all there, on the pages' scrolled contents.
        const auto scrolled = [](const QWidget* w) {
            for (; w; w = w->parentWidget())
                if (qobject_cast<const QScrollArea*>(w))
                    return true;
            return false;
        };
        for (const QWidget* w : {static_cast<QWidget*>(window->edtNetworkID), static_cast<QWidget*>(window->gbxGridInputMode),
                                 window->findChild<QWidget*>(QStringLiteral("ServeRate")), window->tsCompany,
                                 static_cast<QWidget*>(window->edtPostalCode)})
            EXPECT_TRUE(w && scrolled(w)) << areaSize.height();
        delete window.data();
        SetMainMdiArea(nullptr);
    }
}

} // namespace
