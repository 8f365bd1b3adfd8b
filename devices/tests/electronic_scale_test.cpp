// The directly connected scale: XK3190-A9 frames read off a serial line, the PS1X kind through
// its library, and the rule that a garbled frame or text never becomes a weight.
#include "devices/uSetupElectronicScale.h"
#include "devices/tests/DeviceTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

using devicetest::Answerer;
using devicetest::Pty;

// Builds a 12-byte frame: STX, seven characters of sign and digits, one decimal-count character,
// two zeros, and ETX at index 11. The weight must be exactly seven characters long, or the ETX
// moves and the case tests something else.
QByteArray frame(const char* weight, char decimals)
{
    return QByteArray("\x02") + weight + decimals + "00" + '\x03';
}

TEST(ScaleFrame, WeightOnlyFromAWholeWellFormedFrame)
{
    // A weight of nullopt means that the block gives no weight at all, which is a different answer
    // from a weight of zero.
    struct Case {
        const char* name;
        QByteArray block;
        std::optional<QString> weight;
    };
    const QByteArray good = frame("+001234", '2');
    // The digits are divided by ten to the decimal count: "+001234" with '2' gives 12.34. The
    // result is compared as text, so trailing zeros count, as in "-0.500". In the case with a
    // broken frame first, the first STX is at index 0, so ETX is looked for at index 11, where the
    // second frame has its digit '3'; the block is refused.
    const Case cases[] = {
        {"two decimals", good, QStringLiteral("12.34")},
        {"negative, three decimals", frame("-000500", '3'), QStringLiteral("-0.500")},
        {"four decimals", frame("+000007", '4'), QStringLiteral("0.0007")},
        {"no decimals", frame("+001234", '0'), QStringLiteral("1234")},
        {"decimal count out of range", frame("+001234", '7'), QStringLiteral("1234")},
        {"decimal count not a digit", frame("+001234", 'x'), QStringLiteral("1234")},
        {"noise before the frame", QByteArray("\x11\x13zz") + good, QStringLiteral("12.34")},
        {"more after the frame", good + "\x02+9", QStringLiteral("12.34")},
        {"first 8 bytes only", good.left(8), std::nullopt},
        {"11 bytes", good.left(11), std::nullopt},
        {"no ETX where it belongs", good.left(11) + "!", std::nullopt},
        // Only the first STX counts, even when a whole frame follows.
        {"broken frame, good one later", good.left(5) + good, std::nullopt},
        {"garbled digit", frame("+00a234", '2'), std::nullopt},
        {"garbled sign", frame(" 001234", '2'), std::nullopt},
        {"digit lost in the sign", frame("0001234", '2'), std::nullopt},
        {"no STX", QByteArray("+001234200\x03xx"), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) {
        // Puts the case name into a failure message, since all cases share the same check.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaleFrameWeight(c.block), c.weight);
    }
}

// Fixture for the scale tests. The prepared scale and the library loader are reached through free
// functions and outlive a test, so each test has to leave them as it found them.
class ScaleTest : public devicetest::Workstation {
protected:
    // Closes the port before freeing the scale, and puts the loader back last, because a test may
    // have installed a lambda that refers to its own locals. Tests that have already closed and
    // freed the scale come through here too, so both calls must bear repeating.
    void TearDown() override
    {
        CloseScalePort();
        FreeElectronicScale();
        ScaleLibraryLoader() = savedLoader;
        Workstation::TearDown();
    }
    // Writes the settings that InitElectronicScale works from, so call it first. Type "1" is the
    // serial scale, "0" the one behind a library.
    void scale(const char* type, const QString& port, const char* baud = "9600")
    {
        ini("ClientConfig", "ElectronicScaleType", QLatin1String(type));
        ini("ClientConfig", "ElectronicScalePort", port);
        ini("ClientConfig", "ElectronicScaleBaud", QLatin1String(baud));
    }
    // Initialised when the fixture is built, before the test body can replace the loader.
    TScaleLibraryLoader savedLoader = ScaleLibraryLoader();
};

TEST_F(ScaleTest, SerialScaleWeighsFromItsFramesAndNeverFromGarbage)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    // The configured name COM3 now leads to the pseudo-terminal, so what the test writes to the
    // pty arrives as if from the scale.
    mapPort("COM3", pty.path());
    scale("1", QStringLiteral("COM3"), "4800");
    InitElectronicScale();
    Answerer answers;
    ASSERT_TRUE(OpenScalePort());
    EXPECT_TRUE(answers.shown().isEmpty());
    // The baud rate is read back from the terminal itself. 4800 is used because it differs from
    // the usual 9600, so a setting that was ignored would show. Software flow control must be on
    // in both directions.
    const termios line = pty.settings();
    EXPECT_EQ(cfgetispeed(&line), speed_t(B4800));
    EXPECT_TRUE(line.c_iflag & IXON);
    EXPECT_TRUE(line.c_iflag & IXOFF);

    double weight = 0, amount = 0;
    EXPECT_FALSE(ReadScale(weight, amount)) << "no frame seen yet";
    pty.write(frame("+001234", '2'));
    // The wait keeps the event loop running while the bytes arrive and ends as soon as a weight is
    // there; the 20 seconds are only an upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadScale(weight, amount); }, 20000));
    EXPECT_DOUBLE_EQ(weight, 12.34);
    // The serial frame carries a weight and no amount, so the amount reads as zero.
    EXPECT_DOUBLE_EQ(amount, 0);
    EXPECT_DOUBLE_EQ(GetScaleWeight(), 12.34);

    // A frame hit by line noise clears the weight instead of giving a wrong one.
    pty.write(frame("+0?1234", '2'));
    // The weight was 12.34 before the noisy frame, so reaching zero proves that the old value was
    // dropped and not kept.
    EXPECT_TRUE(QTest::qWaitFor([] { return GetScaleWeight() == 0.0; }, 20000));
    EXPECT_FALSE(ReadScale(weight, amount));

    // A good frame after a bad one must weigh again: 500 with three decimals and a minus sign is
    // -0.5.
    pty.write(frame("-000500", '3'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadScale(weight, amount); }, 20000));
    EXPECT_DOUBLE_EQ(weight, -0.5);

    // A frame cut in two by a pause is two blocks, neither of them a weight.
    pty.write(frame("+000900", '1').left(6));
    // The pause makes the first six bytes a block of their own. Joined, the halves would read
    // 90.0; apart, the first is too short and the second has no STX, and the earlier -0.5 must be
    // gone as well.
    QTest::qWait(150);
    pty.write(frame("+000900", '1').mid(6));
    QTest::qWait(150);
    EXPECT_FALSE(ReadScale(weight, amount));

    CloseScalePort();
    EXPECT_EQ(GetScaleWeight(), 0.0);
}

TEST_F(ScaleTest, SerialScaleThatCannotOpenSaysSoOnce)
{
    scale("1", file(QStringLiteral("no-such-port")));
    // Preparing comes before the Answerer exists, so the single message collected below belongs to
    // opening the port.
    InitElectronicScale();
    Answerer answers;
    // For a serial scale the result is true even though the port could not be opened. A caller
    // learns of the failure from the message and from ReadScale, not from this value.
    EXPECT_TRUE(OpenScalePort());
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("初始化电子称失败，请关闭设置直连电子称中的自动启动电子称!")});
    double weight = 0, amount = 0;
    EXPECT_FALSE(ReadScale(weight, amount));
    EXPECT_EQ(GetScaleWeight(), 0.0);
}

// A simulated PS1X: the texts its library gives.
class SimulatedPs1 : public TScaleLibrary {
public:
    // Lives in the test and not in the simulated library, so that the test can look at it while
    // the scale code owns the library object.
    struct Log {
        QByteArray port;
        int baud = 0;
        int created = 0;
    };
    // A nullopt text stands for a library that returns nothing, as opposed to one that returns
    // unreadable text.
    SimulatedPs1(std::optional<QByteArray> weight, std::optional<QByteArray> total, Log* log)
        : m_weight(std::move(weight)), m_total(std::move(total)), m_log(log)
    {
    }
    void CreateComm() override { ++m_log->created; }
    void destoryComm() override {}
    // Keeps the port and baud exactly as they arrive, which shows what the settings were turned
    // into.
    bool openport(const QByteArray& port, int baud) override
    {
        m_log->port = port;
        m_log->baud = baud;
        return true;
    }
    // Leaves the log alone: after a failed assertion the scale is closed from TearDown, when the
    // test's local log no longer exists.
    void closeport() override {}
    std::optional<QByteArray> GetWeight() override { return m_weight; }
    std::optional<QByteArray> GetTotalValue() override { return m_total; }

private:
    std::optional<QByteArray> m_weight, m_total;
    // Not owned. The log has to outlive the calls that write to it, CreateComm and openport.
    Log* m_log;
};

TEST_F(ScaleTest, LibraryScaleReadsItsTexts)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> weight, total;
        bool reads;
        double expectedWeight, expectedAmount;
    };
    // Weight and total are judged separately. "1,25kg" without its two unit characters is "1,25",
    // read as 1.25. A bad weight makes the whole reading fail but the total of 3 is still kept; a
    // bad total only turns the amount into 0 and the reading succeeds.
    const Case cases[] = {
        {"comma decimals, two unit characters", QByteArray("1,25kg"), QByteArray("3,75"), true, 1.25, 3.75},
        {"point decimals", QByteArray("0.500kg"), QByteArray("6"), true, 0.5, 6},
        {"no weight text", std::nullopt, QByteArray("3"), false, 0, 3},
        {"garbled weight", QByteArray("1?25kg"), QByteArray("3"), false, 0, 3},
        {"garbled total", QByteArray("2,00kg"), QByteArray("x"), true, 2, 0},
        {"only the unit", QByteArray("kg"), std::nullopt, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedPs1::Log log;
        // Captures the case and the log by reference, so the loader may run only within this pass
        // of the loop. InitElectronicScale calls it, as the created count of 1 right afterwards
        // shows.
        ScaleLibraryLoader() = [&] { return std::make_unique<SimulatedPs1>(c.weight, c.total, &log); };
        // "96x" is not a number, and the library must then be opened with 9600.
        scale("0", QStringLiteral("USB"), "96x");
        InitElectronicScale();
        EXPECT_EQ(log.created, 1);
        ASSERT_TRUE(OpenScalePort());
        EXPECT_EQ(log.port, QByteArray("USB"));
        EXPECT_EQ(log.baud, 9600);
        // Starts from -1, a value no case expects, so a successful reading has to write both
        // variables, even when the amount is 0.
        double weight = -1, amount = -1;
        EXPECT_EQ(ReadScale(weight, amount), c.reads);
        EXPECT_DOUBLE_EQ(GetScaleWeight(), c.expectedWeight);
        EXPECT_DOUBLE_EQ(GetScaleAmount(), c.expectedAmount);
        // After a failed reading the two variables are not checked, and callers should not rely on
        // them.
        if (c.reads) {
            EXPECT_DOUBLE_EQ(weight, c.expectedWeight);
            EXPECT_DOUBLE_EQ(amount, c.expectedAmount);
        }
        // The scale is freed before the next pass, which installs a new library and expects
        // exactly one creation in a new log.
        CloseScalePort();
        FreeElectronicScale();
    }
}

TEST_F(ScaleTest, MissingLibraryOrPreparationGivesNoWeight)
{
    double weight = 0, amount = 0;
    EXPECT_FALSE(ReadScale(weight, amount)) << "never prepared";
    // An empty pointer from the loader means that the library could not be loaded.
    ScaleLibraryLoader() = [] { return std::unique_ptr<TScaleLibrary>(); };
    scale("0", QStringLiteral("USB"));
    InitElectronicScale();
    Answerer answers;
    // Unlike the serial scale with a missing port, a missing library makes OpenScalePort return
    // false, along with the same message.
    EXPECT_FALSE(OpenScalePort());
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("初始化电子称失败，请关闭设置直连电子称中的自动启动电子称!")});
    EXPECT_FALSE(ReadScale(weight, amount));
    EXPECT_EQ(GetScaleWeight(), 0.0);
    // A kind the program does not know does nothing.
    scale("5", QStringLiteral("USB"));
    InitElectronicScale();
    EXPECT_FALSE(OpenScalePort());
    EXPECT_FALSE(ReadScale(weight, amount));
}

TEST_F(ScaleTest, SetupDialogLoadsChecksAndSavesTheFiveKeys)
{
    // Three of the five keys are stored. The baud rate and the automatic start are left out, so
    // the dialog must show its defaults for them: 9600 and unchecked.
    ini("ClientConfig", "ElectronicScaleType", QStringLiteral("1"));
    ini("ClientConfig", "ElectronicScalePort", QStringLiteral("/dev/ttyACM0"));
    ini("ClientConfig", "ElectronicScaleMode", QStringLiteral("1"));
    {
        TfrmSetupElectronicScale dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置电子称硬件参数"));
        EXPECT_EQ(dialog.cbxFixAndType->currentText(), QStringLiteral("XK3190-A9"));
        EXPECT_EQ(dialog.cbxFixPort->currentText(), QStringLiteral("/dev/ttyACM0"));
        EXPECT_EQ(dialog.cbxFixPort->count(), 21);
        EXPECT_EQ(dialog.edtBaud->text(), QStringLiteral("9600"));
        EXPECT_TRUE(dialog.rbReadQuantity->isChecked());
        EXPECT_FALSE(dialog.chbAutoOpen->isChecked());
    }
    struct Case {
        const char* port;
        const char* baud;
        const char* message;
        bool saved;
    };
    // The order matters: the refused inputs come first, while the keys still hold the values
    // stored above, and the accepted one comes last because it overwrites them.
    const Case cases[] = {
        {"  ", "9600", "电子称端口输入不正确！", false},
        {"COM2", "", "电子称波特率输入不正确！", false},
        {"COM2", "19200", "电子称端口设置成功！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TfrmSetupElectronicScale dialog;
        // The type, port, mode and automatic start chosen here differ from what is stored, so a
        // dialog that wrote some keys before refusing the input would be caught.
        dialog.cbxFixAndType->setCurrentIndex(0);
        dialog.cbxFixPort->setEditText(QLatin1String(c.port));
        dialog.edtBaud->setText(QLatin1String(c.baud));
        dialog.rbReadAll->setChecked(true);
        dialog.chbAutoOpen->setChecked(true);
        Answerer answers;
        dialog.btnOK->click();
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(iniValue("ClientConfig", "ElectronicScalePort"), c.saved ? QStringLiteral("COM2") : QStringLiteral("/dev/ttyACM0"));
        EXPECT_EQ(iniValue("ClientConfig", "ElectronicScaleType"), c.saved ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(iniValue("ClientConfig", "ElectronicScaleBaud"), c.saved ? QStringLiteral("19200") : QStringLiteral("<none>"));
        EXPECT_EQ(iniValue("ClientConfig", "ElectronicScaleMode"), c.saved ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(iniValue("ClientConfig", "OpenElectronicScale"), c.saved ? QStringLiteral("True") : QStringLiteral("<none>"));
    }
}

TEST_F(ScaleTest, SetupTestOpensThePreparedScale)
{
    Pty pty;
    mapPort("COM4", pty.path());
    scale("1", QStringLiteral("COM4"));
    InitElectronicScale();
    TfrmSetupElectronicScale dialog;
    {
        // Kept in its own block so that these texts do not mix with those of the later clicks.
        Answerer answers;
        dialog.sbTextOpen->click();
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("打开串口成功!"), QStringLiteral("读取数量0")}));
    }
    pty.write(frame("+000250", '2'));
    EXPECT_TRUE(QTest::qWaitFor([] { return GetScaleWeight() == 2.5; }, 20000)) << GetScaleWeight();
    // The test reopens the port, which starts from no weight again.
    Answerer answers;
    // The last weight was 2.5, so a quantity of 0 in the second text shows that opening again
    // forgets it. value(1) gives an empty string if there is no second text, so the check fails
    // without an index error.
    dialog.sbTextOpen->click();
    EXPECT_EQ(answers.texts().value(1), QStringLiteral("读取数量0"));

    // The serial scale is freed before the kind changes. The dialog stays open and its fields are
    // not touched: the button works on the prepared scale, not on what the dialog shows.
    FreeElectronicScale();
    ScaleLibraryLoader() = [] { return std::unique_ptr<TScaleLibrary>(); };
    scale("0", QStringLiteral("USB"));
    InitElectronicScale();
    Answerer failed;
    dialog.sbTextOpen->click();
    // Checks the second text because OpenScalePort reports a missing library with a message of its
    // own.
    EXPECT_EQ(failed.texts().value(1), QStringLiteral("打开串口失败!"));
}

} // namespace
