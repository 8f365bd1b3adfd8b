// From the main window the user's way: 设置直连电子称 opens the scale's set-up window, whose
// 保存 stores the workstation's scale, and the bills then read that scale off its line.
#include "app/MenuTargets.h"
#include "bills/framework/BaseBillForm.h"
#include "forms/FormsSetup.h"
#include "devices/uSetupElectronicScale.h"
#include "devices/uIncomingCall.h"
#include "devices/uIncomingConfig.h"
#include "devices/uTelBoxDriver.h"
#include "devices/uScalePlu.h"
#include "devices/uSetupElectronicText.h"
#include "devices/uBasicWareBarcodePrint.h"
#include "retail/till/uEditRetailConfigDlg.h"
#include "masterdata/select/uSelectBasic.h"
#include "controls/edit/ExEdit.h"
#include "controls/print/PrintTypes.h"
#include "forms/EditInputBox.h"
#include "core/login/SysParams.h"
#include "core/server/DataModule.h"
#include "bills/trade/uBill_SellBuy.h"
#include "core/login/AppInfo.h"
#include "core/server/ClientDataSet.h"
#include "controls/grid/StringExGrid.h"
#include "devices/tests/DeviceTestSupport.h"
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
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

namespace {

using devicetest::Answerer;
using devicetest::Pty;

// Runs the real main window after an in-process login. YCB_HOME points at the fixture's own folder
// for the length of a test, so the client ini a test writes is not the one of the surrounding run.
class DevicesMenuTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        // A failed ASSERT inside a called function leaves just that function. The wrapper makes
        // SetUp stop too, so no main window is built without a login.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("devices"), QStringLiteral("外设")));
        InstallMessageForms();
        RegisterMenuTargets();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        // The tests spin the event loop while they wait; a timer left running could fire in the
        // middle of a step.
        window->Timer1->stop();
    }
    void TearDown() override
    {
        // The scale's port and the two bill hooks are static state that outlives the window. They
        // are released and emptied here, so the next test does not start with a scale that this
        // one set up.
        CloseScalePort();
        FreeElectronicScale();
        TfrmBaseBillForm::ScaleReader() = {};
        TfrmBaseBillForm::ScaleSetup() = {};
        // The window goes while the client is still running, because its forms may use the
        // connection as they are destroyed.
        window.reset();
        stopClient();
        // qgetenv gives an empty array for an unset variable as well, and in that case the folder
        // of the whole test run is put back.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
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
    // A `DevicePorts` entry takes precedence over the built-in meaning of a port name, so typing
    // COM5 in the dialog leads to the pseudo-terminal and not to a real serial port.
    WriteClientIni(QStringLiteral("COM5"), pty.path(), QStringLiteral("DevicePorts"));
    QAction* item = window->FindItem(QStringLiteral("menu_bz_565"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("设置直连电子称"));
    ASSERT_TRUE(item->isEnabled());
    bool shown = false;
    // Has to exist before the menu item is triggered: the dialog is modal, so this function plays
    // the user while trigger() waits. Message boxes are answered by the Answerer itself and do not
    // reach the function.
    Answerer answers({}, [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmSetupElectronicScale*>(&d);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->cbxFixAndType->setFocus();
        // One step down the list; the choice is stored below as type 1.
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
    // An ASSERT inside the dialog function leaves only that function, and a dialog that never
    // opened would not run it at all. This check makes either case end the test here.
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
    // The pseudo-terminal was set to 1200 when it was made, so 2400 can only come from the baud
    // typed in the dialog and applied to the line.
    EXPECT_EQ(cfgetispeed(&line), speed_t(B2400));
    // The literal is split because a hex escape takes in every hex digit that follows: joined,
    // \x3200 would be one oversized escape, not the character 2 and two zeros. The digits 001875
    // in the frame come out as 18.75 below.
    pty.write(QByteArray("\x02+001875\x32" "00\x03"));
    // The bytes arrive some time after the write, so the reader is asked again until it has a
    // weight. The call that succeeds leaves its value in `weight` for the next check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TfrmBaseBillForm::ScaleReader()(weight, amount); }, 20000));
    EXPECT_DOUBLE_EQ(weight, 18.75);
}

// The caller-ID windows from their menu items: the settings switch the black list on, the black
// list takes a partner, and in the manager that partner's call is stored and dropped while another
// caller pops up.
TEST_F(DevicesMenuTest, BlockedCallerNeverPopsUp)
{
    // The telephone numbers are what ties a call to a partner: the calls queued further down carry
    // 0755-1111 for the first and 0755-2222 for the second.
    QString err;
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, Telephone) VALUES "
                                        "('00001', '00000', 'C1', '骚扰公司', '0755-1111'), ('00002', '00000', 'C2', '老客户', '0755-2222')"),
                         &err))
        << err.toStdString();
    // Shared between the test and the simulated box: the test puts calls into `events` and reads
    // from `log` what the program did with the box.
    auto state = std::make_shared<TSimulatedTelBox::State>();
    state->channels = 2;
    const TTelBoxBinding saved = TelBoxBinding();
    // Replaced before a window is opened, so that the manager gets the simulated box. The saved
    // binding is put back at the end of the test.
    TelBoxBinding() = {[] { return true; }, [state] { return std::make_unique<TSimulatedTelBox>(state); }};
    IncomingCallWait() = [](int) {};
    // The selection dialog's pick: the first partner.
    IncomingCallPicker() = [](QChar, QString& id, QString& name) {
        id = QStringLiteral("00001");
        name = QStringLiteral("骚扰公司");
        return true;
    };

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
            // A dialog the test does not expect is dismissed; left open, it would block the
            // trigger() that showed it and the test would hang.
            d.reject();
        }
    });
    // The order matters: the black list is switched on and filled before the manager opens, so the
    // first call already meets both the setting and the entry.
    window->FindItem(QStringLiteral("menu_bz_803"))->trigger();
    window->FindItem(QStringLiteral("menu_bz_804"))->trigger();
    auto* list = window->findChild<TfrmQueryBlackList*>();
    ASSERT_NE(list, nullptr);
    // Opens the entry dialog, where the function above picks the partner and saves. By the time
    // trigger() returns, the new row can be checked in the grid.
    list->ToolItem(QStringLiteral("tbAdd"))->trigger();
    EXPECT_EQ(list->MainGrid->Cells(2, 1), QStringLiteral("骚扰公司"));
    window->FindItem(QStringLiteral("menu_bz_801"))->trigger();
    auto* manager = window->findChild<TfrmIncomingTelegramInfoForm*>();
    ASSERT_NE(manager, nullptr);
    // One message comes from saving the settings, the other from saving the black list entry.
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("数据保存成功！"), QStringLiteral("数据保存成功！")}));

    auto popups = [] {
        int n = 0;
        // The cast and the visibility test give a bool, so a visible pop-up adds 1 and any other
        // window 0. Hidden pop-ups are not counted.
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TfrmClueOnMsg*>(w) && w->isVisible();
        return n;
    };
    state->events[0] << TTelEvent{0, 30, 0, QStringLiteral("0755-1111")};
    // A blacklisted caller is hung up without a pop-up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->log.contains(QStringLiteral("HangUp 0")); }, 20000));
    // Looked at only after the hang-up is in the log. Earlier, a count of zero would prove
    // nothing, as the call might not have been handled yet.
    EXPECT_EQ(popups(), 0);
    // Dropping the call must not lose it: one stored record carries the blocked partner's id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACO WHERE ClientID = '00001'")).toInt(), 1);
    EXPECT_TRUE(state->log.contains(QStringLiteral("HangUp 0")));
    // The second number is not on the black list, so the same manager must show exactly one pop-up
    // for it.
    state->events[1] << TTelEvent{1, 30, 0, QStringLiteral("0755-2222")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return popups() == 1; }, 20000)) << popups();
    // The caller's business: 销售出库 opens a new sales-out bill for that partner.
    EXPECT_EQ(manager->ClientID, QStringLiteral("00002"));
    QTest::mouseClick(manager->BusinessButton(QStringLiteral("OutDepositoryBt")), Qt::LeftButton);
    TfrmBillSellBuy* bill = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<TfrmBillSellBuy*>(w))
            bill = b;
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->ClientID, QStringLiteral("00002"));
    // The windows are deleted before the picker, the driver and the binding are put back, so that
    // none of them is still at work with the simulated box when it goes.
    delete bill;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmClueOnMsg*>(w))
            delete w;
    delete manager;
    delete list;
    IncomingCallPicker() = {};
    ResetTelBoxDriver();
    TelBoxBinding() = saved;
}

// A scale's chosen goods come from the server into the PLU file; the batch upload goes to every
// scale of the list and says which ones took it.
TEST_F(DevicesMenuTest, ScaleGoodsFileAndBatchUploadFromTheServer)
{
    QString err;
    // Goods 8 belongs to the first scale but has Choose 0, so it must be missing from that scale's
    // file. Goods 9 belongs to the second scale and must not appear there either.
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
    // One line for the one chosen goods: PLU 7 leads it as 0007, the price 12.5 appears as the
    // digits 1250, and the name stands in GBK between A and B. Comparing the whole file also shows
    // that goods 8 and 9 were left out.
    EXPECT_EQ(f.readAll(), "000700012301250000501000000A" + ToDeviceText(QStringLiteral("苹果")) + "B\r\n");
    f.close();

    // Stands for two scales of which the second cannot be reached. The call has no address
    // argument, so the sender learns from dhIP.ini which scale is meant, and answers 0 for taken
    // or -1 for failed.
    struct OneScaleOff : TScalePluSender {
        int dhSendPluDefault() override
        {
            QFile ip(QStringLiteral("dhIP.ini"));
            ip.open(QIODevice::ReadOnly);
            return ip.readAll().startsWith("10.0.0.2") ? -1 : 0;
        }
    };
    const QString here = QDir::currentPath();
    // dhIP.ini is opened by a relative name, so the working directory is moved into the test's
    // folder and set back at the end.
    QDir::setCurrent(dir.path());
    const TScalePluSenderLoader saved = ScalePluSenderLoader();
    ResetScalePluDriver();
    ScalePluSenderLoader() = [] { return std::make_unique<OneScaleOff>(); };
    QList<int> exported;
    Answerer answers;
    // Called with a scale of the list to write its goods file before the upload. The ids are noted
    // to show which scales were visited and in what order.
    const QString message = RunBatchScaleUpload([&](const TScaleEntry& s) {
        exported << s.IndexID;
        TClientDataSet rows;
        return ExportScaleGoodsFile(s.ScaleType, s.IndexID, rows);
    });
    EXPECT_EQ(message, QStringLiteral("上传成功IP:|10.0.0.1\r上传失败IP:|10.0.0.2"));
    EXPECT_EQ(answers.texts(), QStringList{message});
    // Both scales were served: the failure of one upload did not keep the other from being
    // exported.
    EXPECT_EQ(exported, (QList<int>{1, 2}));
    ResetScalePluDriver();
    ScalePluSenderLoader() = saved;
    QDir::setCurrent(here);
}

// 修改零售配置 in a new account set: the defaults shown, a barcode prefix too long reset, drafts
// refused while the account set forbids them, a warehouse not for retail refused; OK stores every
// store, Cancel none.
TEST_F(DevicesMenuTest, RetailConfigurationFromTheMenu)
{
    // The one warehouse in the account set is not for retail, so whichever row the selection
    // dialog offers first leads to the refusal tested below.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName, NodeSum, ForRetail) "
                                        "VALUES ('00001', '00000', 'K1', '总仓', 0, 0)")));
    // Option 125 lies outside the range the dialog's list stores. It is switched on beforehand to
    // show that OK leaves it alone, and the options are loaded again so the program knows the
    // changed row.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 125")));
    ASSERT_TRUE(LoadSysOptions());
    QAction* item = window->FindItem(QStringLiteral("menu_bz_566"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    // Cancel stores nothing.
    {
        // Lives only inside these braces, so its hook is gone before the second Answerer is
        // installed and the next opening of the dialog is not cancelled too.
        Answerer answers({}, [](QDialog& d) {
            auto* c = qobject_cast<TfrmEditRetailConfigDlg*>(&d);
            ASSERT_NE(c, nullptr);
            c->clbCFG->item(0)->setCheckState(Qt::Checked);
            QTest::mouseClick(c->CancelBtn, Qt::LeftButton);
        });
        item->trigger();
    }
    EXPECT_FALSE(SysOption(101));
    // The fallback "none" comes back only when the key is absent, which tells a key never written
    // from one stored empty.
    EXPECT_EQ(ReadClientIni(QStringLiteral("POS_BAR_CODE_HEAD"), QStringLiteral("none"), QStringLiteral("RetailConfig")), QStringLiteral("none"));

    QStringList shown;
    bool seen = false;
    Answerer answers({}, [&](QDialog& d) {
        // The warehouse field opens this selection while the configuration dialog is still being
        // worked on below, so the function is entered a second time from inside itself. This
        // branch serves the inner call.
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            s->MainGrid->SetRow(1);
            QTest::keyClick(s->MainGrid, Qt::Key_Return);
            return;
        }
        auto* c = qobject_cast<TfrmEditRetailConfigDlg*>(&d);
        ASSERT_NE(c, nullptr);
        seen = true;
        EXPECT_EQ(c->windowTitle(), QStringLiteral("零售单配置"));
        EXPECT_EQ(c->PageControl1->tabText(c->PageControl1->currentIndex()), QStringLiteral("默认选项"));
        // Taken before the first edit, so the list holds the defaults of a new account set. It is
        // compared after the dialog has closed.
        shown = {c->edtBarEle->text(), c->edtBarLength->text(), c->edtWeightLength->text(), c->edtTotalLength->text(), c->edtCheck->text(),
                 c->edtDecimals->text(), c->cbxDataStandard->currentText(), c->cbxPosPrinterPort->currentText(), c->edtSumFullZero->text(),
                 c->edtPrintDeal->text(), c->rdgPrinterType->checkedButton()->text(), c->AccountID, c->edtClient->text()};
        c->PageControl1->setCurrentIndex(2);
        QApplication::setActiveWindow(c);
        // Focus moves are delivered only in an active window, and the check of the prefix below
        // depends on the field losing its focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->isActiveWindow(); }, 5000));
        c->edtBarEle->setFocus();
        c->edtBarEle->selectAll();
        QTest::keyClicks(c->edtBarEle, QStringLiteral("123"));
        // Leaving the prefix field sets off its check: 123 is refused with a message and 27 comes
        // back.
        c->edtCheck->setFocus();
        EXPECT_EQ(c->edtBarEle->text(), QStringLiteral("27"));
        c->cbxDataStandard->setFocus();
        c->cbxDataStandard->setCurrentIndex(1);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user. It is emitted by hand so that the dialog reacts as it would to a click.
        emit c->cbxDataStandard->activated(1);
        c->PageControl1->setCurrentIndex(1);
        // The third button asks for drafts, which are refused, and the first button is checked
        // again. The second is then accepted and is stored as RETAIL_SAVE_OPTION 1.
        c->rgSaveoption->button(2)->click();
        EXPECT_TRUE(c->rgSaveoption->button(0)->isChecked()) << "option 97 is off";
        c->rgSaveoption->button(1)->click();
        c->edtStock->setFocus();
        // Return opens the selection dialog, answered in the branch above. The picked warehouse is
        // refused, so StockID stays empty.
        QTest::keyClick(c->edtStock, Qt::Key_Return);
        EXPECT_EQ(c->StockID, QString());
        // Item n of the list is option 101 + n: items 0 and 8 switch on 101 and 109, which the
        // query after OK finds next to the untouched 125.
        c->clbCFG->item(0)->setCheckState(Qt::Checked);
        c->clbCFG->item(8)->setCheckState(Qt::Checked);
        c->chkNoLed->setChecked(true);
        c->edtPrice->setText(QStringLiteral("654321"));
        QTest::mouseClick(c->OKBtn, Qt::LeftButton);
    });
    item->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("27"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("1"),
                                  QStringLiteral("2"), QStringLiteral("取得金额"), QStringLiteral("LPT1"), QStringLiteral("2"),
                                  QStringLiteral("1"), QStringLiteral("驱动打印"), QStringLiteral("0000100003"), QString()}));
    // The messages follow the order of the edits: the prefix, the drafts, the warehouse.
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("数量过大，请重新输入!"), QStringLiteral("不允许零售单保存为草稿，请修改系统配置！"),
                                            QStringLiteral("必须选择仓库资料中设置为零售可用的仓库!")}));
    const auto ini = [](const char* key, const char* section) {
        return ReadClientIni(QLatin1String(key), QStringLiteral("none"), QLatin1String(section));
    };
    EXPECT_EQ(ini("POS_BAR_CODE_HEAD", "RetailConfig"), QStringLiteral("27"));
    EXPECT_EQ(ini("POS_WareinfoWeight", "RetailConfig"), QStringLiteral("5"));
    EXPECT_EQ(ini("POS_WareinfoTotal", "RetailConfig"), QStringLiteral("0"));
    EXPECT_EQ(ini("POS_TotalDecimals", "RetailConfig"), QStringLiteral("3"));
    EXPECT_EQ(ini("POS_WareinfoBarType", "RetailConfig"), QStringLiteral("1"));
    EXPECT_EQ(ini("RETAIL_PosPrInterPort_ID", "RetailConfig"), QStringLiteral("LPT1"));
    EXPECT_EQ(ini("NoLed", "LineDisplay"), QStringLiteral("1"));
    EXPECT_EQ(ini("Parity", "LineDisplay"), QStringLiteral("-1"));
    EXPECT_EQ(ini("Type", "LineDisplay"), QString());
    // The account is kept in a section that carries the name of the account set's database, so two
    // account sets on one workstation do not share it.
    EXPECT_EQ(ReadClientIni(QStringLiteral("RETAIL_ACCOUNTINFO_ID"), QString(), QStringLiteral("Retail") + GetAccountDBName()),
              QStringLiteral("0000100003"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(\"Order\") FROM AAAAAFQ WHERE STATS = 1 AND \"Order\" BETWEEN 101 AND 130")).toString(),
              QStringLiteral("101,109,125"))
        << "options past 121 go back as they were";
    EXPECT_EQ(GetSysParam(QStringLiteral("RETAIL_SAVE_OPTION"), QString()), QStringLiteral("1"));
    EXPECT_EQ(GetSysParam(QStringLiteral("RightCardForPricePassWord"), QString()), QStringLiteral("654321"));
    // The discount password was not touched in the dialog and keeps its default, while the price
    // password takes the typed 654321.
    EXPECT_EQ(GetSysParam(QStringLiteral("RightCardForDiscountPassWord"), QString()), QStringLiteral("000000"));
    EXPECT_EQ(GetSysParam(QStringLiteral("RETAIL_SearchMode_ID"), QString()), QStringLiteral("3"));
}

// A simulated scale that takes every upload and keeps the PLU file it was sent.
struct TakingScale : TScalePluSender {
    explicit TakingScale(QList<QByteArray>* sent) : sent(sent) {}
    int dhSendPluDefault() override
    {
        // The file is read at the moment of sending, so `sent` holds what this upload carried even
        // if a later export overwrites the file.
        QFile plu(ScaleGoodsFilePath());
        plu.open(QIODevice::ReadOnly);
        *sent << plu.readAll();
        return 0;
    }
    // Not owned: the list belongs to the fixture and has to outlive the sender.
    QList<QByteArray>* sent;
};

// Adds to the menu fixture one weighed goods, a working directory in the test's folder, a
// simulated scale, and a text viewer that only notes the path it is given.
class ScaleWindowsTest : public DevicesMenuTest {
protected:
    void SetUp() override
    {
        DevicesMenuTest::SetUp();
        QString err;
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, PriceRetail, UsefulLifeDay, "
                                            "IsWeighWare, BarCode, UnitName0) VALUES ('00001', '00000', 'A01', '猪肉', 0, 25.5, 3, 1, '2100001', 'kg')"),
                             &err))
            << err.toStdString();
        here = QDir::currentPath();
        QDir::setCurrent(dir.path());
        savedLoader = ScalePluSenderLoader();
        ResetScalePluDriver();
        ScalePluSenderLoader() = [this] { return std::make_unique<TakingScale>(&sent); };
        savedViewer = TextFileViewer();
        // Keeps the tests from starting an outside program when the export offers to open its
        // file.
        TextFileViewer() = [this](const QString& path) { viewed << path; };
    }
    void TearDown() override
    {
        // The sender points at this fixture's `sent`, so it is dropped first, before the loader is
        // put back and long before the list is destroyed.
        ResetScalePluDriver();
        ScalePluSenderLoader() = savedLoader;
        TextFileViewer() = savedViewer;
        QDir::setCurrent(here);
        DevicesMenuTest::TearDown();
    }
    // The selection dialog takes its first row.
    static bool pickFirst(QDialog& d)
    {
        auto* s = qobject_cast<TfrmSelectBasic*>(&d);
        // False means the dialog is of another kind, and the calling function goes on to try its
        // own.
        if (!s)
            return false;
        s->MainGrid->SetRow(1);
        QTest::keyClick(s->MainGrid, Qt::Key_Return);
        return true;
    }
    QString here;
    TScalePluSenderLoader savedLoader;
    std::function<void(const QString&)> savedViewer;
    QList<QByteArray> sent;
    QStringList viewed;
};

// 大华电子称设置: a scale is added (a bad and a repeated address refused), its goods are picked and
// saved, and its PLU file is written, shown and uploaded.
TEST_F(ScaleWindowsTest, ScaleListAndItsGoodsFromTheMenu)
{
    QAction* item = window->FindItem(QStringLiteral("menu_bz_569"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool listShown = false, goodsShown = false;
    // The dialogs are nested: the scale list opens the goods window, and that opens the selection.
    // This function is therefore entered again for the inner ones while the outer call still waits
    // at its click, and the branches tell them apart by type.
    Answerer answers({}, [&](QDialog& d) {
        if (pickFirst(d))
            return;
        if (auto* goods = qobject_cast<TfrmSetElectronicScaleWare*>(&d)) {
            goodsShown = true;
            EXPECT_EQ(goods->windowTitle(), QStringLiteral("电子称商品设置"));
            goods->MainGrid->setCurrentCell(0, 3);
            // Return in this cell opens the selection dialog. Its first row fills the line, so the
            // name, code and price can be checked right after.
            QTest::keyClick(goods->MainGrid, Qt::Key_Return);
            EXPECT_EQ(goods->MainGrid->item(0, 4)->text(), QStringLiteral("猪肉"));
            EXPECT_EQ(goods->MainGrid->item(0, 2)->text(), QStringLiteral("A01")) << "编号代替PLU";
            EXPECT_DOUBLE_EQ(goods->MainGrid->item(0, 7)->text().toDouble(), 25.5);
            // 称重方式 is chosen from its two modes.
            EXPECT_EQ(goods->MainGrid->item(0, 8)->text(), QStringLiteral("称重"));
            goods->MainGrid->setCurrentCell(0, 8);
            // The combo box exists only while the cell is being edited, so the editor has to be
            // opened before it can be looked up.
            goods->MainGrid->editItem(goods->MainGrid->item(0, 8));
            auto* mode = goods->MainGrid->findChild<QComboBox*>();
            ASSERT_NE(mode, nullptr);
            EXPECT_EQ(mode->count(), 2);
            EXPECT_EQ(mode->itemText(1), QStringLiteral("计件"));
            mode->setCurrentIndex(1);
            // Moving to another cell closes the editor and writes the chosen mode back into the
            // item, which the next check reads.
            goods->MainGrid->setCurrentCell(0, 9);
            EXPECT_EQ(goods->MainGrid->item(0, 8)->text(), QStringLiteral("计件"));
            QTest::mouseClick(goods->bbSave, Qt::LeftButton);
            QTest::mouseClick(goods->bbExportTxt, Qt::LeftButton);
            QTest::mouseClick(goods->bbUpScale, Qt::LeftButton);
            QTest::mouseClick(goods->bbExit, Qt::LeftButton);
            return;
        }
        auto* list = qobject_cast<TfrmSetupElectronicText*>(&d);
        ASSERT_NE(list, nullptr);
        listShown = true;
        const auto add = [&](const QString& ip) {
            list->edtIPAddress->setFocus();
            list->edtIPAddress->selectAll();
            QTest::keyClicks(list->edtIPAddress, ip);
            QTest::mouseClick(list->bbAdd, Qt::LeftButton);
        };
        // The second mode puts the goods code in place of a PLU number. It is why the goods window
        // shows A01 in that column, and it is stored as ScalePluMode 1.
        list->cbxPluMode->setCurrentIndex(1);
        add(QStringLiteral("scale-1"));
        add(QStringLiteral("10.0.0.9"));
        add(QStringLiteral("10.0.0.9"));
        ASSERT_EQ(list->ScaleGrid->item(0, 2)->text(), QStringLiteral("10.0.0.9"));
        EXPECT_EQ(list->ScaleGrid->item(0, 3)->text(), QStringLiteral("编号代替PLU"));
        // Three tries leave one row: the malformed and the repeated address must not have begun a
        // second.
        EXPECT_EQ(list->ScaleGrid->item(1, 0), nullptr);
        list->ScaleGrid->setCurrentCell(0, 1);
        QTest::mouseClick(list->bbSave, Qt::LeftButton);
        QTest::mouseClick(list->bbSetScaleWare, Qt::LeftButton);
        QTest::mouseClick(list->bbClose, Qt::LeftButton);
    });
    item->trigger();
    ASSERT_TRUE(listShown);
    ASSERT_TRUE(goodsShown);
    const QString file = ScaleGoodsFilePath();
    // In the order of the clicks: two refused addresses and the saved list, then the goods
    // window's save, export and upload.
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("请输入正确的ip地址！"), QStringLiteral("ip地址重复，请检查！"),
                                            QStringLiteral("生成表格选中电子称INI配置文件成功！"), QStringLiteral("保存成功，可以开始上传！"),
                                            QStringLiteral("导出商品库完成，是否打开文件查看！\r") + file,
                                            QStringLiteral("上传商品到电子称成功！")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '|' || MAX(ScaleIP) || '|' || MAX(ScalePluMode) FROM AAAACGU")).toString(),
              QStringLiteral("1|10.0.0.9|1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WareID || '|' || PLU_ID || '|' || PriceRetail || '|' || Choose FROM AAAACGV")).toString(),
              QStringLiteral("00001|A01|25.5|1"));
    // The expected line is built by the program's own formatter, so this test checks which values
    // reach the file. The layout itself is compared with literal text in the batch upload test.
    TScalePluValues v;
    v.PluNumber = QStringLiteral("A01");
    v.GoodsCode = QStringLiteral("A01");
    v.GoodsName = QStringLiteral("猪肉");
    v.UnitPrice = 25.5;
    v.ShelfLifeDays = QStringLiteral("3");
    const QByteArray line = FormatScalePluLine(1, v) + "\r\n";
    EXPECT_EQ(viewed, QStringList{file});
    EXPECT_EQ(sent, QList<QByteArray>{line}) << "the scale got the saved goods";
}

// 电子称商品下发: the chosen goods with their own PLU number typed by hand (a repeated number
// refused), the PLU file written in the chosen format and uploaded to the typed address.
TEST_F(ScaleWindowsTest, ScaleDownloadWindowSetsPluNumbersAndUploads)
{
    // This goods holds PLU 7 but is not marked as weighed, so the window does not list it. A clash
    // with its number can be found only on the server.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, PriceRetail, WeighPluID) "
                                        "VALUES ('00002', '00000', 'B01', '牛肉', 0, 40, '7')")));
    WriteClientIni(QStringLiteral("CreatePlu"), QStringLiteral("3"), QStringLiteral("WareBarcodePrint"));
    WriteClientIni(QStringLiteral("ExportType"), QStringLiteral("0"), QStringLiteral("WareBarcodePrint"));
    // One number for each double-click below: 7 is refused because it is taken, 12 is accepted.
    QStringList typed{QStringLiteral("7"), QStringLiteral("12")};
    Answerer answers({}, [&](QDialog& d) {
        if (pickFirst(d))
            return;
        if (auto* box = qobject_cast<TfrmEditInputBox*>(&d)) {
            box->Edit1->setText(typed.takeFirst());
            box->ok_button->click();
        }
    });
    QAction* item = window->FindItem(QStringLiteral("menu_bz_568"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    // This window is not modal: trigger() returns with it open, and the test works it directly.
    // Only the dialogs it opens go through the Answerer.
    auto* w = window->findChild<TfrmBasicWareBarcodePrint*>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("电子称商品下发"));
    ASSERT_EQ(w->MainGrid->Cells(3, 1), QStringLiteral("A01"));
    EXPECT_EQ(w->MainGrid->Cells(1, 1), QStringLiteral("1")) << "a weighed goods is ticked";
    EXPECT_EQ(w->MainGrid->Cells(2, 1), QString()) << "no PLU number of its own yet";

    w->MainGrid->SetRow(1);
    w->MainGridDblClick();
    EXPECT_EQ(w->MainGrid->Cells(2, 1), QString()) << "only one goods listed: 7 is free here, but taken on the server";
    w->MainGridDblClick();
    EXPECT_EQ(w->MainGrid->Cells(2, 1), QStringLiteral("12"));
    // The number is on the server as soon as it has been accepted, with no separate save step.
    EXPECT_EQ(scalar(QStringLiteral("SELECT WeighPluID FROM AAAAAFT WHERE SelfID = '00001'")).toString(), QStringLiteral("12"));

    w->edtIPAddress->setText(QStringLiteral("10.0.0.7"));
    w->ToolItem(QStringLiteral("tbConversion"))->trigger();
    w->ToolItem(QStringLiteral("tbBalance"))->trigger();
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("保存商品PLU码失败！"), QStringLiteral("上传商品到电子称成功！"),
                                            QStringLiteral("导出商品库完成，是否打开文件查看！\r") + w->edtExportFile->text()}));
    TScalePluValues v;
    v.PluNumber = QStringLiteral("12");
    v.GoodsCode = QStringLiteral("A01");
    v.GoodsName = QStringLiteral("猪肉");
    v.UnitPrice = 25.5;
    v.ShelfLifeDays = QStringLiteral("3");
    EXPECT_EQ(sent, QList<QByteArray>{FormatScalePluLine(1, v) + "\r\n"});
    // The upload leaves the address in the working directory, which SetUp moved into the test's
    // folder.
    QFile ip(QStringLiteral("dhIP.ini"));
    ASSERT_TRUE(ip.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ip.readAll().contains("10.0.0.7"));
    w->close();
    EXPECT_EQ(ReadClientIni(QStringLiteral("IPAddress"), QString(), QStringLiteral("WareBarcodePrint")), QStringLiteral("10.0.0.7"));
}

// 商品条码打印: two marked lines printed three times make six label records, the first line's
// copies first; a line whose first cells are empty adds none.
TEST_F(ScaleWindowsTest, BarcodePrintingRepeatsEachMarkedLine)
{
    // A class with two goods under it. The fixture's own goods lies outside the class and must not
    // be among the lines.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, PriceRetail, BarCode) "
                                        "VALUES ('00003', '00000', 'C', '肉类', 2, 0, ''), ('0000300001', '00003', 'C01', '牛排', 0, 40, '2100003'), "
                                        "('0000300002', '00003', 'C02', '猪排', 0, 30, '2100002')")));
    Answerer answers({}, [&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            // The class: every goods under it.
            s->Picked.resize(1);
            s->Picked[0].SelfID = QStringLiteral("00003");
            s->Chosen = true;
            s->accept();
        }
    });
    window->FindItem(QStringLiteral("menu_bz_609"))->trigger();
    auto* w = window->findChild<TfrmBasicWareBarcodePrint*>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("商品条码打印"));
    ASSERT_EQ(w->MainGrid->Cells(2, 1), QStringLiteral("牛排"));
    ASSERT_EQ(w->MainGrid->Cells(2, 2), QStringLiteral("猪排"));
    EXPECT_EQ(w->MainGrid->Cells(14, 2), QStringLiteral("2100002"));
    w->MainGrid->SetRowSelected(1, true);
    w->MainGrid->SetRowSelected(2, true);
    const std::unique_ptr<TPrintTable> labels = w->BuildBarcodeRecords(3);
    // Two marked lines times three copies. Records 0 to 2 belong to the first line and 3 to 5 to
    // the second, so the checks look at both ends of each group.
    ASSERT_EQ(labels->RecordCount(), 6);
    EXPECT_EQ(labels->Value(0, QStringLiteral("商品名称")).toString(), QStringLiteral("牛排"));
    EXPECT_EQ(labels->Value(2, QStringLiteral("商品名称")).toString(), QStringLiteral("牛排"));
    EXPECT_EQ(labels->Value(3, QStringLiteral("商品名称")).toString(), QStringLiteral("猪排"));
    EXPECT_DOUBLE_EQ(labels->Value(5, QStringLiteral("零售价")).toDouble(), 30);
    // The marks stay after the records are built. Left on, these two lines would add four records
    // to the next count.
    w->MainGrid->SetRowSelected(1, false);
    w->MainGrid->SetRowSelected(2, false);
    // Row 4 lies below the two goods, so it is marked but has nothing in it.
    w->MainGrid->SetRowSelected(4, true);
    EXPECT_EQ(w->BuildBarcodeRecords(2)->RecordCount(), 0) << "an empty line";
    w->close();
}

} // namespace
