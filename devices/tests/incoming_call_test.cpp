// The caller-ID box and the incoming-call manager over an in-process server: event records and
// the PC key, and calls from a simulated box stored, identified, blocked, answered or popped up,
// dialled back, completed and deleted as the operator does it.
#include "forms/FormsSetup.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "controls/grid/StringExGrid.h"
#include "devices/tests/DeviceTestSupport.h"
#include "devices/uIncomingCall.h"
#include "devices/uIncomingConfig.h"
#include "forms/DateRangeDialog.h"
#include "devices/uTelBoxDriver.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

TEST(TelBoxRecord, EventTextAndPcKey)
{
    // The serial is written as ten upper-case hexadecimal digits, padded with zeros on the left:
    // 0xABCD has four digits and gets six zeros. 0xFFFFFFFF must stay positive and give two zeros,
    // not a sign-extended value.
    const std::pair<quint64, const char*> keys[] = {{0xABCD, "000000ABCD"}, {0xFFFFFFFF, "00FFFFFFFF"}, {0x1A2B3C4D, "001A2B3C4D"}, {0, "0000000000"}};
    for (const auto& [serial, key] : keys)
        EXPECT_EQ(FormatTelSerial(serial), QLatin1String(key));
    // The record has 64 bytes: the channel starts at byte 0, the type at byte 4, and the text
    // takes the 46 bytes from 12 to 57.
    QByteArray record(64, '\0');
    record[0] = 3;
    record[4] = 30;
    // Fills the text field to its last byte, so the number has no terminator inside the field and
    // its length must come from the field size.
    record.replace(12, 46, QByteArray(46, '7'));
    record[60] = 'x'; // the driver's own value is not part of the number
    TTelEvent e = ParseTelEventRecord(record);
    EXPECT_EQ(e.channel, 3);
    EXPECT_EQ(e.type, 30);
    EXPECT_EQ(e.text, QString(46, QLatin1Char('7')));
    // The length 6 is given because the literal contains zero bytes, where the text would
    // otherwise end. With the 40 zeros it replaces exactly 46 bytes, so the record keeps its size.
    // Blanks alone count as no number.
    record.replace(12, 46, QByteArray("  \t\0\0 ", 6) + QByteArray(40, '\0'));
    EXPECT_TRUE(ParseTelEventRecord(record).text.isEmpty());
    // Building a record and parsing it again returns the number without its surrounding blanks.
    EXPECT_EQ(ParseTelEventRecord(MakeTelEventRecord({1, 1, 1, QStringLiteral(" 010-123 ")})).text, QStringLiteral("010-123"));
}

// Fixture that joins a logged-in client, its server's database and a simulated box. The test and
// the box share one state object: the test queues events and sets channel counts there, and reads
// back a log of what the box was told to do.
class IncomingCallTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The home folder is switched to a temporary one before the login, so that recordings land
        // there; the old value is kept for TearDown.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        // A fatal assertion inside a helper leaves only that helper. The macro makes SetUp stop as
        // well, instead of going on without a login.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("calls"), QStringLiteral("来电")));
        InstallMessageForms();
        // Master data of the fixture: a partner, a CRM customer with the same office number.
        QString err;
        for (const char* sql :
             {"INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, Telephone, MovePhone, LinkMan, isClient) "
              "VALUES('00001', '00000', 'C1', '华北汽配', '010-5550000', '13912345678', '王经理', 1)",
              "INSERT INTO AAAAACG(SelfID, ParentID, CodeName, LongName, Telephone, LinkMan) "
              "VALUES('00001', '00000', 'K1', '潜在客户乙', '010-5550000', '赵先生')",
              "INSERT INTO AAAAACG(SelfID, ParentID, CodeName, LongName, Telephone, LinkMan) "
              "VALUES('00002', '00000', 'K2', '推销公司', '021-7770000', '钱')"})
            ASSERT_TRUE(db->exec(QString::fromUtf8(sql), &err)) << err.toStdString();
        // Held by a shared pointer, so the state can still be read and changed after the manager
        // has taken its box, and survives the deletion of that box.
        box = std::make_shared<TSimulatedTelBox::State>();
        savedBinding = TelBoxBinding();
        // The first function tells whether the box's library is there, the second creates the box.
        // Each box made during a test works on the same state.
        TelBoxBinding() = {[] { return true; }, [this] { return std::make_unique<TSimulatedTelBox>(box); }};
        // Replaces the real pause with a log entry. The tests run without delay and can still
        // check where the wait falls between lifting and hanging up.
        IncomingCallWait() = [this](int ms) { box->log << QStringLiteral("Wait %1").arg(ms); };
    }
    void TearDown() override
    {
        // Pop-ups are windows of their own, so they are deleted one by one. topLevelWidgets
        // returns a list by value, which makes deleting during the loop possible.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmClueOnMsg*>(w))
                delete w;
        // The windows and the driver go before the binding is restored and the client is stopped.
        // If the manager is already gone, its QPointer is null and the delete does nothing.
        delete manager.data();
        ResetTelBoxDriver();
        TelBoxBinding() = savedBinding;
        stopClient();
        // With no earlier value, YCB_HOME is set to the test home and not left pointing at this
        // test's temporary folder.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }
    // Stores the call settings on the server. Mode 1 shows a pop-up for a call, mode 0 answers by
    // itself; the other two switch recording and the black list. The tests call it before opening
    // the manager.
    void settings(int mode, int record, int blackList)
    {
        ASSERT_EQ(ResultCode(CallServer(1351, {QStringLiteral("00000"), QStringLiteral("00001"), 0, mode, record, blackList, QString(), 0})), 0);
    }
    // Contains fatal assertions, so callers wrap it in ASSERT_NO_FATAL_FAILURE to avoid going on
    // with a null manager.
    void open()
    {
        manager = ShowIncomingCallManager(486);
        ASSERT_TRUE(manager);
    }
    // Queues an incoming-call event, type 30, and calls the timer's handler directly, so no test
    // waits for the timer. Channels count from 0 here, while stored lines and window titles count
    // from 1.
    void ring(int channel, const QString& number)
    {
        box->events[channel] << TTelEvent{channel, 30, 0, number};
        manager->GetEventTimerTimer();
        QCoreApplication::processEvents();
    }
    // Counts visible windows only, so a pop-up that is closed but not yet deleted does not appear.
    static QList<TfrmClueOnMsg*> popups()
    {
        QList<TfrmClueOnMsg*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfrmClueOnMsg*>(w); p && p->isVisible())
                out << p;
        return out;
    }
    qint64 storedCalls() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACO")).toLongLong(); }

    QTemporaryDir home;
    QByteArray savedHome;
    std::shared_ptr<TSimulatedTelBox::State> box;
    TTelBoxBinding savedBinding;
    // Becomes null when the window is destroyed, whether by the test or by the window itself, so
    // TearDown can delete it without keeping track.
    QPointer<TfrmIncomingTelegramInfoForm> manager;
};

TEST_F(IncomingCallTest, BlockedCallerIsStoredAndDroppedWithoutPopUp)
{
    // Pop-up mode with the black list on. The blocked call below must still show nothing, so the
    // list takes precedence over the mode.
    settings(1, 0, 1);
    // Puts the CRM customer 00002 on the black list, the one with the number 021-7770000 that
    // rings below.
    ASSERT_EQ(ResultCode(CallServer(1354, {QStringLiteral("00000"), QStringLiteral("00001"), 0, QStringLiteral("A"), 2,
                                           QStringLiteral("00002"), QStringLiteral("推销"), 0})),
              0);
    box->channels = 2;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(manager->GetEventTimer->isActive());
    // Drops what opening the manager wrote, so that the log holds only the reaction to the call.
    box->log.clear();
    ring(1, QStringLiteral("021-7770000"));
    EXPECT_EQ(storedCalls(), 1);
    EXPECT_TRUE(popups().isEmpty());
    EXPECT_EQ(box->log, (QStringList{QStringLiteral("OffHook 1"), QStringLiteral("Wait 1000"), QStringLiteral("HangUp 1")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientName || '|' || Line FROM AAAAACO")).toString(), QStringLiteral("推销公司|2"));

    // A caller who is not listed pops up on a two-channel box; 接听 takes the line.
    box->log.clear();
    ring(0, QStringLiteral("010-5550000"));
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(popups().size(), 1);
    TfrmClueOnMsg* p = popups().front();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("来电提示【线路：1】"));
    // The partner and a CRM customer share this number. The partner's name and type must win.
    EXPECT_EQ(p->lblClientName->text(), QStringLiteral("华北汽配"));
    EXPECT_EQ(p->lblClientType->text(), QStringLiteral("正式单位"));
    EXPECT_EQ(p->lblLinkMan->text(), QStringLiteral("王经理"));
    p->btnAnswer->click();
    // Two passes, so that work queued during the first one is also done before the pop-ups are
    // counted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(popups().isEmpty());
    EXPECT_EQ(box->log, QStringList{QStringLiteral("OffHook 0")});
    EXPECT_EQ(storedCalls(), 2);
    // The newest call is row 1 and shows in the edit panel with the partner's data.
    EXPECT_EQ(manager->MainGrid->Cells(2, 1), QStringLiteral("010-5550000"));
    EXPECT_EQ(manager->MainGrid->Cells(2, 2), QStringLiteral("021-7770000"));
    EXPECT_EQ(manager->edtClientName->text(), QStringLiteral("华北汽配"));
    // The expected text has a full-width space between its two characters; an ordinary space would
    // not match.
    EXPECT_EQ(manager->ClientField(QStringLiteral("isClient"))->text(), QStringLiteral("客　户"));
    EXPECT_EQ(manager->ClientField(QStringLiteral("MovePhone"))->text(), QStringLiteral("13912345678"));
}

TEST_F(IncomingCallTest, WhoCallsAndHowTheCallIsTaken)
{
    // typeText is compared only when a pop-up is expected, and log only when none is.
    struct Case {
        const char* name;
        int mode;
        short channels;
        const char* number;
        bool stored, popup;
        const char* typeText;
        QStringList log;
    };
    // Numbers match on a part: "12345678" lies within 13912345678, and "5550000" within the number
    // shared by the partner and a CRM customer. A single character is too short even to be stored.
    // Automatic mode lifts the receiver by itself on a box with one channel, but asks first when
    // there are two.
    const Case cases[] = {
        {"one character", 1, 1, "5", false, false, "", {}},
        {"two characters, unknown", 1, 1, "99", true, true, "未知单位", {}},
        {"part of a mobile number", 1, 1, "12345678", true, true, "正式单位", {}},
        {"partner before CRM", 1, 1, "5550000", true, true, "正式单位", {}},
        {"CRM customer", 1, 1, "021-7770000", true, true, "潜在单位", {}},
        {"automatic on one channel", 0, 1, "021-7770000", true, false, "", {QStringLiteral("OffHook 0")}},
        {"automatic asks on two channels", 0, 2, "021-7770000", true, true, "潜在单位", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.mode, 0, 0);
        box->channels = c.channels;
        ASSERT_NO_FATAL_FAILURE(open());
        // Calls from earlier cases stay in the database, so each case checks the increase and not
        // the total.
        const qint64 before = storedCalls();
        box->log.clear();
        ring(0, QLatin1String(c.number));
        EXPECT_EQ(storedCalls() - before, c.stored ? 1 : 0);
        const QList<TfrmClueOnMsg*> shown = popups();
        ASSERT_EQ(shown.size(), c.popup ? 1 : 0);
        if (c.popup) {
            EXPECT_EQ(shown.front()->lblClientType->text(), QString::fromUtf8(c.typeText));
            shown.front()->btnRefuse->click();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            // Refusing a call gives the same sequence as a blocked caller: lift, wait, hang up.
            EXPECT_EQ(box->log, (QStringList{QStringLiteral("OffHook 0"), QStringLiteral("Wait 1000"), QStringLiteral("HangUp 0")}));
        } else {
            EXPECT_EQ(box->log, c.log);
        }
        // The manager is closed after each case, so that the next one opens with its own mode and
        // channel count.
        delete manager.data();
    }
    // An earlier call that was completed with a client names the caller the next time.
    settings(1, 0, 0);
    ASSERT_NO_FATAL_FAILURE(open());
    // This number belongs to nobody in the master data, so when it rings again the name can come
    // only from the call completed here.
    ring(0, QStringLiteral("0771-999"));
    // The name, the ID and the client kind together make up the choice of a client. ID 00002 means
    // the CRM customer only because the potential-client button is set as well.
    manager->edtClientName->setText(QStringLiteral("推销公司"));
    manager->ClientID = QStringLiteral("00002");
    manager->rbPotential->setChecked(true);
    devicetest::Answerer answers;
    manager->UpdateBt->click();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("修改数据信息成功！")});
    // The first call's pop-up is still open. It is closed so that the single pop-up expected below
    // is surely the second call's.
    for (TfrmClueOnMsg* p : popups())
        p->close();
    ring(0, QStringLiteral("0771-999"));
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(popups().front()->lblClientName->text(), QStringLiteral("推销公司"));
    EXPECT_EQ(popups().front()->lblClientType->text(), QStringLiteral("潜在单位"));
}

TEST_F(IncomingCallTest, EditingRecordingAndDialling)
{
    settings(0, 1, 0);
    ASSERT_NO_FATAL_FAILURE(open());
    // Answered at once and recorded into the caller's folder.
    box->log.clear();
    ring(0, QStringLiteral("13912345678"));
    // Fatal, because the lines below index into the log.
    ASSERT_EQ(box->log.size(), 4);
    EXPECT_EQ(box->log[1], QStringLiteral("Initialize"));
    EXPECT_EQ(box->log[2], QStringLiteral("StopRecord 0"));
    // Any running recording on the channel is stopped before a new one starts. The folder is named
    // after the caller and the number; only the start of the path is compared, which leaves the
    // file name open.
    EXPECT_TRUE(box->log[3].startsWith(QStringLiteral("Record 0 ") + home.filePath(QStringLiteral("Sound/华北汽配-13912345678/"))))
        << box->log[3].toStdString();
    // Events end and start recordings; event 31 closes the pop-up of its channel.
    box->log.clear();
    // Handed straight to the manager, past the box's queue. This event ends the call: the line is
    // hung up, the box is initialised again and the recording stopped.
    manager->HandleEvent({0, 12, 0, QString()});
    EXPECT_EQ(box->log, (QStringList{QStringLiteral("HangUp 0"), QStringLiteral("Initialize"), QStringLiteral("StopRecord 0")}));

    // A new call while a record is being edited saves that record first, silently.
    manager->edtRemark->setText(QStringLiteral("回电报价"));
    // The new call becomes the current row, so the remark typed for the earlier one would be lost
    // if it were not saved first. The query finds the earlier call by its number.
    ring(0, QStringLiteral("66"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Remark FROM AAAAACO WHERE TelePhone = '13912345678'")).toString(), QStringLiteral("回电报价"));
    // Saving without a client says so and stores nothing; deleting removes the row.
    {
        devicetest::Answerer answers;
        // The current row is the call from "66", an unknown caller, so it has no client and cannot
        // be saved.
        manager->UpdateBt->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请选择单位名称！")});
        manager->DeleteBt->click();
        EXPECT_EQ(answers.texts().last(), QStringLiteral("删除数据信息成功！"));
        // The second press finds nothing to delete and reports a failure. It must not take the
        // next row instead: one call is still stored afterwards.
        manager->DeleteBt->click();
        EXPECT_EQ(answers.texts().last(), QStringLiteral("写入数据信息失败！！"));
    }
    EXPECT_EQ(storedCalls(), 1);
    EXPECT_EQ(manager->MainGrid->Cells(2, 1), QStringLiteral("13912345678"));

    // Dialling back: the first free channel that dials; every channel busy reports it.
    box->channels = 2;
    // Channel 0 is busy, so the call has to go out on channel 1.
    box->busy[0] = true;
    manager->MainGrid->SetRow(1);
    box->log.clear();
    manager->DialBackClick();
    // Only the first four entries are compared; what follows them is left open.
    EXPECT_EQ(box->log.mid(0, 4), (QStringList{QStringLiteral("OffHook 1"), QStringLiteral("Wait 1000"),
                                              QStringLiteral("Dial 1 13912345678 1"), QStringLiteral("LinePlay 1")}));
    box->log.clear();
    // Stopping acts on the channel that dialled, here 1, and not on the first one.
    manager->StopDialClick();
    EXPECT_EQ(box->log, (QStringList{QStringLiteral("StopDial 1"), QStringLiteral("HangUp 1")}));
    // Now neither channel is free, so dialling ends with the message.
    box->busy[1] = true;
    devicetest::Answerer answers;
    manager->DialBackClick();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("拨号失败,请检查电话号码是否正确或线路是否畅通！")});
    manager->close();
    QCoreApplication::processEvents();
}

TEST_F(IncomingCallTest, WithoutTheBoxTheManagerEditsRecordsOnly)
{
    // The second function is left empty, so the manager must not ask for a box after the first has
    // answered no.
    TelBoxBinding() = {[] { return false; }, {}};
    {
        devicetest::Answerer answers;
        ASSERT_NO_FATAL_FAILURE(open());
        // A missing library is reported, yet the window opens. The timer stays off and dialling
        // back is disabled, since both need the box.
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("加载动态连接库失败！")});
    }
    EXPECT_FALSE(manager->GetEventTimer->isActive());
    EXPECT_FALSE(manager->miDialBack->isEnabled());
    // The open manager is removed first, so that the next call has to start a new one with the new
    // binding.
    delete manager.data();
    // A box that is not ready keeps the window closed.
    TelBoxBinding() = {[] { return true; }, [this] { return std::make_unique<TSimulatedTelBox>(box); }};
    // Here the library is present but the box does not start. That is treated more strictly than a
    // missing library: there is a message and no window.
    box->initialize = 0;
    devicetest::Answerer answers;
    EXPECT_EQ(ShowIncomingCallManager(486), nullptr);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("设备初始化失败！")});
}

TEST_F(IncomingCallTest, SettingsDialogStoresTheModeAndThisPcsLines)
{
    {
        // Nothing stored: saving at once stores the pop-up mode without recording or black list.
        TfrmIncomingConfig dialog;
        // Stored values are shown only after Load, so the dialog needs this call before it is read
        // or saved.
        dialog.Load();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("电话盒设置"));
        EXPECT_TRUE(dialog.rbPopup->isChecked());
        devicetest::Answerer answers;
        dialog.btnSave->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("数据保存成功！")});
        // The three columns are joined into one text: "100" is mode 1, no recording and no black
        // list.
        EXPECT_EQ(scalar(QStringLiteral("SELECT IncomingConfigID || AutoRecord || AAAAABR FROM SRV_IncomingConfig")).toString(),
                  QStringLiteral("100"));
        dialog.rbAutoAnswer->click();
        dialog.chkBlackList->click();
        dialog.btnSave->click();
    }
    // A new dialog, so the values checked below come from storage and not from widgets that were
    // just clicked.
    TfrmIncomingConfig dialog;
    dialog.Load();
    EXPECT_TRUE(dialog.rbAutoAnswer->isChecked());
    EXPECT_TRUE(dialog.chkBlackList->isChecked());
    EXPECT_FALSE(dialog.chkAutoRecord->isChecked());

    // Lines: a repeated line is cleared; the serial comes from the box; faults stop the save.
    QTableWidget* g = dialog.LineGrid;
    ASSERT_EQ(g->rowCount(), 1);
    // Gives the line selector in column 1 of a row. The row must exist, because cellWidget returns
    // null otherwise and callers use the result at once.
    auto line = [&](int row) { return static_cast<QComboBox*>(g->cellWidget(row, 1)); };
    dialog.miAddLine->trigger();
    line(0)->setCurrentText(QStringLiteral("线路3"));
    line(1)->setCurrentText(QStringLiteral("线路3"));
    {
        devicetest::Answerer answers;
        // Reports a choice in row 1. The row chosen last loses its line, while row 0 keeps its
        // own.
        dialog.LineChosen(1);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("设备线路不允许重复！")});
    }
    EXPECT_TRUE(line(1)->currentText().isEmpty());
    // 线路3 is channel 2 in the box, since channels count from 0. Its serial 0xABCD is what the
    // button must bring.
    box->serials[2] = 0xABCD;
    // The button fills the serial of the current row, so the row is selected first.
    g->setCurrentCell(0, 2);
    dialog.btnSerial->click();
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("000000ABCD"));
    {
        devicetest::Answerer answers;
        // The chosen line has no phone number yet. The save stops as a whole, and no line is
        // stored.
        dialog.btnSaveLines->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("电话号不能为空！")});
    }
    EXPECT_EQ(ReadCallerLines().size(), 0);
    // The table takes ownership of the item.
    g->setItem(0, 3, new QTableWidgetItem(QStringLiteral("010-5550000")));
    {
        devicetest::Answerer answers;
        dialog.btnSaveLines->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("设置保存成功！")});
    }
    const QString key = PcKey();
    // Two rows are in the grid, but the one whose line was cleared is not counted. The other keys
    // carry the channel number 2, not the row number, and end in this PC's key.
    EXPECT_EQ(ReadClientIni(QStringLiteral("POST_COUNT_") + key, QString(), QStringLiteral("EquipmentConfig")), QStringLiteral("1"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("Line_2_") + key, QString(), QStringLiteral("EquipmentConfig")), QStringLiteral("线路3"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("SerialNo_2_") + key, QString(), QStringLiteral("EquipmentConfig")), QStringLiteral("000000ABCD"));
    // The manager finds 线路3 although it is not the first line: its channel's calls carry the line's number.
    box->channels = 3;
    settings(1, 0, 0);
    ASSERT_NO_FATAL_FAILURE(open());
    // A channel with a stored line shows its phone number; channel 0 has none and falls back to
    // its number counted from 1.
    EXPECT_EQ(manager->LineLabel(2), QStringLiteral("010-5550000"));
    EXPECT_EQ(manager->LineLabel(0), QStringLiteral("1"));
    // A channel that cannot be initialised clears its serial.
    box->initState[2] = false;
    devicetest::Answerer answers;
    // Row 0 is still current and holds a serial from before. After the failure it must be emptied,
    // so that an old serial is not taken for a fresh one.
    dialog.btnSerial->click();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("设备初始化失败,不能取得板卡序列号！")});
    EXPECT_TRUE(g->item(0, 2)->text().isEmpty());
}

TEST_F(IncomingCallTest, BlackListWindowAndEntryDialog)
{
    // The ID alone does not identify a client: 00001 is listed once as a partner, type 1, and once
    // as a CRM customer, type 2.
    for (const auto& [type, id] : {std::pair{1, "00001"}, std::pair{2, "00001"}, std::pair{2, "00002"}})
        ASSERT_EQ(ResultCode(CallServer(1354, {QStringLiteral("00000"), QStringLiteral("00001"), 0, QStringLiteral("A"), type,
                                               QLatin1String(id), QString(), 0})),
                  0);
    QPointer<TfrmQueryBlackList> list = ShowCallBlackList(489);
    ASSERT_TRUE(list);
    // The grid has 28 rows although three clients are listed, so its row count says nothing about
    // the number of entries; row 4 is the first empty one.
    EXPECT_EQ(list->MainGrid->RowCount(), 28);
    EXPECT_EQ(list->MainGrid->Cells(2, 1), QStringLiteral("华北汽配"));
    EXPECT_EQ(list->MainGrid->Cells(1, 3), QStringLiteral("分类客户"));
    EXPECT_TRUE(list->MainGrid->Cells(2, 4).isEmpty());

    // 增加: a blank client is refused; a picked CRM customer is listed (already listed: failure shown).
    IncomingCallPicker() = [](QChar kind, QString& id, QString& name) {
        // Returns the listed CRM customer for kind C and the partner for any other kind.
        id = kind == QLatin1Char('C') ? QStringLiteral("00002") : QStringLiteral("00001");
        name = QStringLiteral("picked");
        return true;
    };
    QStringList seen;
    // Drives the dialog that tbAddClick opens. Any other dialog is rejected, so that the test does
    // not hang on it.
    devicetest::Answerer answers({}, [&](QDialog& d) {
        auto* e = qobject_cast<TfrmEditBlacklist*>(&d);
        if (!e)
            return d.reject();
        // Saves before a client is chosen. The dialog must stay open after the refusal, because
        // the steps below go on in it.
        e->btnSave->click();
        seen << QStringLiteral("blank");
        e->rbSorted->setChecked(true);
        // With the sorted-client button set, the picker is asked for kind C and returns 00002,
        // which is already on the list. The second save therefore fails and the table keeps its
        // three rows.
        e->btnClient->click();
        e->mmRemark->setPlainText(QStringLiteral("  again  "));
        e->btnSave->click();
    });
    list->tbAddClick();
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("请选择要加入黑名单的往来单位！"), QStringLiteral("数据保存失败！")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABR")).toInt(), 3);

    // 删除 takes the current row off without asking.
    list->MainGrid->SetRow(1);
    list->tbDelClick();
    EXPECT_EQ(answers.texts().last(), QStringLiteral("数据删除成功！"));
    // Row 1 was the partner. After the deletion the first CRM entry moves up into its place.
    EXPECT_EQ(list->MainGrid->Cells(1, 1), QStringLiteral("分类客户"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABR WHERE ClientType = 1")).toInt(), 0);
    // The picker is a shared hook that TearDown does not reset, so it is cleared here.
    IncomingCallPicker() = {};
    delete list.data();
}

TEST_F(IncomingCallTest, CallQueryCountsTheChosenDays)
{
    // Two calls on 5 March and one on the 6th. This call returns a positive code on success, where
    // the settings and black-list calls return 0.
    for (const char* when : {"2024-03-05 09:00:00", "2024-03-05 18:00:00", "2024-03-06 08:00:00"})
        ASSERT_GT(ResultCode(CallServer(1348, {QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("A"), 0, QLatin1String(when),
                                               QStringLiteral("010-5550000"), QStringLiteral("1"), QStringLiteral("00001"), QString(),
                                               QString(), QString(), QString(), 1, 0})),
                  0);
    // Must exist before the query is opened, because the query asks for its dates in a dialog
    // first.
    devicetest::Answerer answers({}, [](QDialog& d) {
        auto* w = qobject_cast<TfrmSelectDateWindow*>(&d);
        if (!w)
            return d.reject();
        // The same day at both ends covers that whole day: the calls at 09:00 and 18:00 are
        // counted, and the one on the next morning is not.
        w->dtpStartDate->setDate(QDate(2024, 3, 5));
        w->dtpEndDate->setDate(QDate(2024, 3, 5));
        w->btnOK->click();
    });
    QPointer<TfrmIncomingTelegramStat> q = ShowIncomingCallQuery(487);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->windowTitle(), QStringLiteral("来电查询【日期:2024-03-05至2024-03-05】"));
    EXPECT_EQ(q->MainGrid->Cells(2, 1), QStringLiteral("华北汽配"));
    EXPECT_EQ(q->MainGrid->Cells(3, 1), QStringLiteral("2"));
    EXPECT_EQ(q->MainGrid->RowCount(), 28);
    EXPECT_EQ(q->DateStatGrid->item(0, 1)->text(), QStringLiteral("2024-03-05"));
    // A cell that was never filled has no item, so null means that there is no second date.
    EXPECT_EQ(q->DateStatGrid->item(1, 1), nullptr);
    delete q.data();
}

} // namespace
