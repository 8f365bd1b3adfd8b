// From the main window the user's way: 设置直连电子称 opens the scale's set-up window, whose
// 保存 stores the workstation's scale, and the bills then read that scale off its line.
#include "app/MenuTargets.h"
#include "bills/framework/BaseBillForm.h"
#include "core/forms/FormsSetup.h"
#include "retail/devices/uSetupElectronicScale.h"
#include "retail/devices/uIncomingCall.h"
#include "retail/devices/uIncomingConfig.h"
#include "retail/devices/uTelBoxDriver.h"
#include "retail/devices/uScalePlu.h"
#include "bills/trade/uBill_SellBuy.h"
#include "core/login/AppInfo.h"
#include "core/server/ClientDataSet.h"
#include "controls/grid/StringExGrid.h"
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
#include <QtWidgets/QApplication>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace {

using devicetest::Answerer;
using devicetest::Pty;

// Each test runs against its own logged-in client with a shown main window. SetUp and TearDown
// mirror each other: the home directory is redirected before the login, and put back after the
// client has stopped.
class DevicesMenuTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        // A failed login returns from SetUp here, but gtest still runs TearDown, so window can be
        // null there; resetting a null unique_ptr does nothing.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("devices"), QStringLiteral("外设")));
        InstallMessageForms();
        RegisterMenuTargets();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        // Stopped so that its handler cannot run while a test spins the event loop in
        // QTest::qWaitFor.
        window->Timer1->stop();
    }
    void TearDown() override
    {
        // The port, the scale and the two bill hooks are reached through free functions and static
        // accessors, not through the window. They would outlive this test and reach the next one
        // unless they are dropped here.
        CloseScalePort();
        FreeElectronicScale();
        TfrmBaseBillForm::ScaleReader() = {};
        TfrmBaseBillForm::ScaleSetup() = {};
        window.reset();
        stopClient();
        // qgetenv gives an empty array for an unset variable and for an empty one, so both cases
        // end as unset.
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
    // Maps the port name to the pseudo-terminal's path, so the COM5 typed in the dialog below
    // leads to the line this test writes to.
    WriteClientIni(QStringLiteral("COM5"), pty.path(), QStringLiteral("DevicePorts"));
    QAction* item = window->FindItem(QStringLiteral("menu_bz_565"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("设置直连电子称"));
    ASSERT_TRUE(item->isEnabled());
    bool shown = false;
    // The callback drives the set-up window while it is open. A failed ASSERT in it leaves just
    // the lambda, which is why shown is tested again after the trigger.
    Answerer answers({}, [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmSetupElectronicScale*>(&d);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->cbxFixAndType->setFocus();
        // One step down from the initial entry gives the type that is expected as 1 in the client
        // settings.
        QTest::keyClick(dialog->cbxFixAndType, Qt::Key_Down);
        // Selecting the present text first makes the typed keys replace it instead of being added
        // to it. The baud field is handled the same way.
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
    // The reader reports a missing weight by returning false, not by a weight of zero.
    EXPECT_FALSE(TfrmBaseBillForm::ScaleReader()(weight, amount)) << "no frame yet: no weight";
    const termios line = pty.settings();
    EXPECT_EQ(cfgetispeed(&line), speed_t(B2400));
    // The literal is split because a hex escape takes in all hex digits that follow it, so \x3200
    // would be read as one value. \x32 is the character 2. The digits 001875 are expected back as
    // 18.75.
    pty.write(QByteArray("\x02+001875\x32" "00\x03"));
    // The bytes arrive through the event loop, so the reader is polled until it returns true, for
    // at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TfrmBaseBillForm::ScaleReader()(weight, amount); }, 20000));
    EXPECT_DOUBLE_EQ(weight, 18.75);
}

// The caller-ID windows from their menu items: the settings switch the black list on, the black
// list takes a partner, and in the manager that partner's call is stored and dropped while another
// caller pops up.
TEST_F(DevicesMenuTest, BlockedCallerNeverPopsUp)
{
    QString err;
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, Telephone) VALUES "
                                        "('00001', '00000', 'C1', '骚扰公司', '0755-1111'), ('00002', '00000', 'C2', '老客户', '0755-2222')"),
                         &err))
        << err.toStdString();
    // The state is shared between the test and the simulated box, so the test can queue events and
    // read the log after the box has been created and handed away.
    auto state = std::make_shared<TSimulatedTelBox::State>();
    state->channels = 2;
    // Taken as a copy, not a reference, because the next statement overwrites the binding in
    // place.
    const TTelBoxBinding saved = TelBoxBinding();
    TelBoxBinding() = {[] { return true; }, [state] { return std::make_unique<TSimulatedTelBox>(state); }};
    IncomingCallWait() = [](int) {};
    // The selection dialog's pick: the first partner.
    IncomingCallPicker() = [](QChar, QString& id, QString& name) {
        id = QStringLiteral("00001");
        name = QStringLiteral("骚扰公司");
        return true;
    };

    // Picks its clicks by the type of dialog. The settings window is saved and then closed with a
    // second button. An unexpected dialog is rejected so that it cannot hold up the test.
    Answerer answers({}, [&](QDialog& d) {
        if (auto* setup = qobject_cast<TfrmIncomingConfig*>(&d)) {
            setup->chkBlackList->setFocus();
            QTest::keyClick(setup->chkBlackList, Qt::Key_Space);
            QTest::mouseClick(setup->btnSave, Qt::LeftButton);
            QTest::mouseClick(setup->btnClose, Qt::LeftButton);
        } else if (auto* entry = qobject_cast<TfrmEditBlacklist*>(&d)) {
            QTest::mouseClick(entry->btnClient, Qt::LeftButton);
            QTest::mouseClick(entry->btnSave, Qt::LeftButton);
        } else {
            d.reject();
        }
    });
    // The black list is switched on and filled before the manager opens, so the first call already
    // meets both.
    window->FindItem(QStringLiteral("menu_bz_803"))->trigger();
    window->FindItem(QStringLiteral("menu_bz_804"))->trigger();
    auto* list = window->findChild<TfrmQueryBlackList*>();
    ASSERT_NE(list, nullptr);
    list->ToolItem(QStringLiteral("tbAdd"))->trigger();
    EXPECT_EQ(list->MainGrid->Cells(2, 1), QStringLiteral("骚扰公司"));
    window->FindItem(QStringLiteral("menu_bz_801"))->trigger();
    auto* manager = window->findChild<TfrmIncomingTelegramInfoForm*>();
    ASSERT_NE(manager, nullptr);
    // One message comes from saving the settings and one from saving the black list entry.
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("数据保存成功！"), QStringLiteral("数据保存成功！")}));

    // Counts visible pop-ups; the bool adds 0 or 1, so a pop-up that exists but is hidden does not
    // count.
    auto popups = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TfrmClueOnMsg*>(w) && w->isVisible();
        return n;
    };
    state->events[0] << TTelEvent{0, 30, 0, QStringLiteral("0755-1111")};
    // A blacklisted caller is hung up without a pop-up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->log.contains(QStringLiteral("HangUp 0")); }, 20000));
    EXPECT_EQ(popups(), 0);
    // The blocked call is dropped but still leaves its row, stored under the partner found for
    // 0755-1111.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACO WHERE ClientID = '00001'")).toInt(), 1);
    EXPECT_TRUE(state->log.contains(QStringLiteral("HangUp 0")));
    state->events[1] << TTelEvent{1, 30, 0, QStringLiteral("0755-2222")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return popups() == 1; }, 20000)) << popups();
    // The caller's business: 销售出库 opens a new sales-out bill for that partner.
    EXPECT_EQ(manager->ClientID, QStringLiteral("00002"));
    QTest::mouseClick(manager->BusinessButton(QStringLiteral("OutDepositoryBt")), Qt::LeftButton);
    // Looks through all widgets, not just top-level ones, so the bill is found even when it is
    // embedded in another window.
    TfrmBillSellBuy* bill = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<TfrmBillSellBuy*>(w))
            bill = b;
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->ClientID, QStringLiteral("00002"));
    delete bill;
    // topLevelWidgets() returns its list by value, so deleting a pop-up does not change the list
    // being walked.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmClueOnMsg*>(w))
            delete w;
    delete manager;
    delete list;
    IncomingCallPicker() = {};
    // The windows are gone by now. The driver is reset before the saved binding returns, so the
    // simulated box does not carry over into later tests.
    ResetTelBoxDriver();
    TelBoxBinding() = saved;
}

// A scale's chosen goods come from the server into the PLU file; the batch upload goes to every
// scale of the list and says which ones took it.
TEST_F(DevicesMenuTest, ScaleGoodsFileAndBatchUploadFromTheServer)
{
    QString err;
    // The goods refer to the scales as 1 and 2, the numbers the two inserted rows get in a fresh
    // table. Goods 8 has Choose 0, so it must be missing from the file of scale 1.
    ASSERT_TRUE(db->exec(QStringLiteral(
                             "INSERT INTO AAAACGU(ScaleType, ScaleName, ScaleIP) VALUES ('1', '一号秤', '10.0.0.1'), ('3', '二号秤', '10.0.0.2');"
                             "INSERT INTO AAAACGV(ScaleID, Choose, PLU_ID, CodeName, LongName, PriceRetail, UsefulLifeDay, NetworkID, TareWeight, Memo) VALUES "
                             "(1, 1, 7, '123', '苹果', 12.5, 5, '1', 0, ''), (1, 0, 8, '124', '梨', 3, 5, '1', 0, ''),"
                             "(2, 1, 9, '125', '香蕉', 0.29, 3, '2', 0, '')"),
                         &err))
        << err.toStdString();
    TClientDataSet goods;
    ASSERT_TRUE(ExportScaleGoodsFile(1, 1, goods));
    QFile f(ScaleGoodsFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line opens with PLU 7 as 0007, and the price 12.5 appears in hundredths as 1250. The
    // name stands between A and B in the device's encoding.
    EXPECT_EQ(f.readAll(), "000700012301250000501000000A" + ToDeviceText(QStringLiteral("苹果")) + "B\r\n");
    f.close();

    struct OneScaleOff : TScalePluSender {
        int dhSendPluDefault() override
        {
            QFile ip(QStringLiteral("dhIP.ini"));
            ip.open(QIODevice::ReadOnly);
            return ip.readAll().startsWith("10.0.0.2") ? -1 : 0;
        }
    };
    const QString here = QDir::currentPath();
    // dhIP.ini is opened by a relative path, so the test moves into its temporary directory and
    // returns at the end.
    QDir::setCurrent(dir.path());
    const TScalePluSenderLoader saved = ScalePluSenderLoader();
    ResetScalePluDriver();
    ScalePluSenderLoader() = [] { return std::make_unique<OneScaleOff>(); };
    QList<int> exported;
    Answerer answers;
    // The callback exports the goods of the scale it is given, and its result tells whether that
    // worked. The recorded numbers show that both scales were visited, in list order.
    const QString message = RunBatchScaleUpload([&](const TScaleEntry& s) {
        exported << s.IndexID;
        TClientDataSet rows;
        return ExportScaleGoodsFile(s.ScaleType, s.IndexID, rows);
    });
    EXPECT_EQ(message, QStringLiteral("上传成功IP:|10.0.0.1\r上传失败IP:|10.0.0.2"));
    EXPECT_EQ(answers.texts(), QStringList{message});
    EXPECT_EQ(exported, (QList<int>{1, 2}));
    ResetScalePluDriver();
    ScalePluSenderLoader() = saved;
    QDir::setCurrent(here);
}

} // namespace
