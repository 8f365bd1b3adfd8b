// From the main window the user's way: 设置直连电子称 opens the scale's set-up window, whose
// 保存 stores the workstation's scale, and the bills then read that scale off its line.
#include "app/MenuTargets.h"
#include "bills/framework/BaseBillForm.h"
#include "core/forms/FormsSetup.h"
#include "retail/devices/uSetupElectronicScale.h"
#include "retail/devices/tests/DeviceTestSupport.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

using devicetest::Answerer;
using devicetest::Pty;

class DevicesMenuTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("devices"), QStringLiteral("外设")));
        InstallMessageForms();
        RegisterMenuTargets();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        window->Timer1->stop();
    }
    void TearDown() override
    {
        CloseScalePort();
        FreeElectronicScale();
        TfrmBaseBillForm::ScaleReader() = {};
        TfrmBaseBillForm::ScaleSetup() = {};
        window.reset();
        stopClient();
        if (savedHome.isEmpty())
            qunsetenv("YCB_HOME");
        else
            qputenv("YCB_HOME", savedHome);
    }
    QByteArray savedHome;
    std::unique_ptr<TfrmMainWindow> window;
};

TEST_F(DevicesMenuTest, ScaleSetUpFromTheMenuFeedsTheBillReadings)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    WriteClientIni(QStringLiteral("COM5"), pty.path(), QStringLiteral("DevicePorts"));
    QAction* item = window->FindItem(QStringLiteral("menu_bz_565"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("设置直连电子称"));
    ASSERT_TRUE(item->isEnabled());
    bool shown = false;
    Answerer answers({}, [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmSetupElectronicScale*>(&d);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->cbxFixAndType->setFocus();
        QTest::keyClick(dialog->cbxFixAndType, Qt::Key_Down);
        dialog->cbxFixPort->lineEdit()->selectAll();
        QTest::keyClicks(dialog->cbxFixPort->lineEdit(), QStringLiteral("COM5"));
        dialog->edtBaud->selectAll();
        QTest::keyClicks(dialog->edtBaud, QStringLiteral("2400"));
        dialog->chbAutoOpen->setFocus();
        QTest::keyClick(dialog->chbAutoOpen, Qt::Key_Space);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    item->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("电子称端口设置成功！")});
    EXPECT_EQ(ReadClientIni(QStringLiteral("ElectronicScaleType"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("1"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("ElectronicScalePort"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("COM5"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("ElectronicScaleBaud"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("2400"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("OpenElectronicScale"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("True"));

    // The bills' set-up item and readings go to the same scale.
    ASSERT_TRUE(TfrmBaseBillForm::ScaleSetup());
    ASSERT_TRUE(TfrmBaseBillForm::ScaleReader());
    double weight = 0, amount = 0;
    EXPECT_FALSE(TfrmBaseBillForm::ScaleReader()(weight, amount)) << "no frame yet: no weight";
    const termios line = pty.settings();
    EXPECT_EQ(cfgetispeed(&line), speed_t(B2400));
    pty.write(QByteArray("\x02+001875\x32" "00\x03"));
    QTRY_VERIFY(TfrmBaseBillForm::ScaleReader()(weight, amount));
    EXPECT_DOUBLE_EQ(weight, 18.75);
}

} // namespace
