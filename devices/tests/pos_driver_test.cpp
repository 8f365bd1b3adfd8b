// The till's display, port printer and drawer: the bytes they send, the ports they open and the
// line settings they apply, the drawer's four connection kinds and the rebuild after new settings.
#include "devices/PosDriver.h"
#include "devices/DevicePort.h"
#include "devices/tests/DeviceTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using devicetest::Answerer;
using devicetest::Pty;

// The devices under test are process-wide globals such as PosLineDisplay and PosCashBox, so
// whatever one test opens has to be gone before the next one starts.
class PosDriverTest : public devicetest::Workstation {
protected:
    // Devices are closed before the base class takes the workstation down. PosPortPrinter is then
    // deleted and set to null, so the next test cannot meet an old pointer; in tests where it is
    // null already, the delete does nothing.
    void TearDown() override
    {
        ClosePosDevices();
        delete PosPortPrinter;
        PosPortPrinter = nullptr;
        Workstation::TearDown();
    }
    // Writes the ini values only and opens nothing. Call it before the display is built or
    // reloaded, as every test here does, or the device will not see the new values.
    void display(const char* port, const char* baud, const char* parity)
    {
        ini("LineDisplay", "Type", QStringLiteral("PDVFD220"));
        ini("LineDisplay", "Port", QLatin1String(port));
        ini("LineDisplay", "Baud", QLatin1String(baud));
        ini("LineDisplay", "Parity", QLatin1String(parity));
    }
};

// Nothing is read from the pseudo-terminal until the devices are closed, so the golden file has to
// match the whole session in order: opening, four amounts, the drawer kick and closing.
TEST_F(PosDriverTest, TillSessionOnTheDisplayMatchesTheGoldenBytes)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    mapPort("Com1", pty.path());
    display("Com1", "2400", "1");
    ini("CashBox", "Port", QString::fromUtf16(kCashBoxByLineDisplay));
    OpenPosDevices();
    ASSERT_TRUE(PosLineDisplay->IsOpen());
    // The drawer hangs on the till's own display object and its open port.
    EXPECT_EQ(PosCashBox->LineDisplay, PosLineDisplay);
    // Taken while the display holds the port open, so these are the settings the driver applied
    // from baud "2400" and parity "1".
    const termios line = pty.settings();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B2400));
    // CSIZE masks a field of several bits, so the masked value is compared with CS8 instead of
    // being tested as a flag. The cast gives both sides the same unsigned type.
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    // A pseudo-terminal keeps no parity-enable bit, but the odd choice reaches the line.
    EXPECT_TRUE(line.c_cflag & PARODD);
    // A clear CSTOPB means one stop bit.
    EXPECT_FALSE(line.c_cflag & CSTOPB);

    EXPECT_TRUE(PosLineDisplay->ShowAmount(QStringLiteral("12.50"), 2));
    EXPECT_TRUE(PosLineDisplay->ShowAmount(QStringLiteral("20.00"), 3));
    EXPECT_TRUE(PosLineDisplay->ShowAmount(QStringLiteral("7.50"), 4));
    EXPECT_TRUE(PosLineDisplay->ShowAmount(QStringLiteral("0.00"), 10));
    EXPECT_TRUE(PosCashBox->OpenDrawer());
    ClosePosDevices();
    EXPECT_EQ(pty.read(), golden("display_till.bin"));
}

// Which ports open and whether their line settings are applied: only "Com" as the dialog writes
// it gets them; a device that is no serial line is written as it is.
TEST_F(PosDriverTest, PortsOpenByTheirNameAndSettings)
{
    // Opening and line settings are judged apart, because a port may open and still keep the speed
    // it had.
    struct Case {
        const char* port;
        const char* baud;
        const char* parity;
        const char* mapsTo; // "pty", "file", "missing" or "" (no mapping)
        bool opens;
        bool lineApplied;
    };
    // "Com1" and "COM1" lead to the same pseudo-terminal, yet only the first gets 9600 baud. Since
    // "Com1" does have its settings read, a bad one keeps it shut: "96a0", "x" and "7" each fail
    // although the device is there.
    const Case cases[] = {
        {"Com1", "9600", "1", "pty", true, true},
        {"LPT1", "9600", "0", "pty", true, false},
        {"COM1", "9600", "0", "pty", true, false},
        {"Com1", "96a0", "0", "pty", false, false},
        {"Com1", "9600", "x", "pty", false, false},
        {"Com1", "9600", "7", "pty", false, false},
        {"Com1", "9600", "0", "missing", false, false},
        {"Com1", "9600", "0", "file", true, false},
        {"   ", "9600", "0", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " baud " + c.baud + " parity " + c.parity + " " + c.mapsTo);
        // A new pseudo-terminal for each case, so a speed applied by an earlier row cannot pass
        // for one applied by this row.
        Pty pty;
        ASSERT_TRUE(pty.ok());
        const QString mapsTo = QLatin1String(c.mapsTo);
        const QString plain = file(QStringLiteral("port.txt"));
        // The file is removed first so that the "file" case starts from an empty one and its
        // contents are this case's bytes alone.
        QFile::remove(plain);
        if (mapsTo == QLatin1String("file")) {
            QFile f(plain);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString path = mapsTo == QLatin1String("pty") ? pty.path()
            : mapsTo == QLatin1String("file")              ? plain
                                                           : file(QStringLiteral("no-such-device"));
        // A blank name is no use as a mapping key, so Com1 is mapped in its place; the display
        // itself is still configured with the blanks.
        mapPort(QString::fromLatin1(c.port).trimmed().isEmpty() ? "Com1" : c.port, path);
        mapPort("COM1", path);
        display(c.port, c.baud, c.parity);
        {
            // The inner block destroys the display before the bytes are compared, because its last
            // byte, 0x0c, is sent as it goes.
            TLineDisplay device;
            EXPECT_EQ(device.IsOpen(), c.opens);
            EXPECT_EQ(device.ShowAmount(QStringLiteral("1.00"), 2), c.opens);
            const termios line = pty.settings();
            // This relies on a new pseudo-terminal not starting at 9600, otherwise the rows that
            // expect no settings could not be told from the others.
            EXPECT_EQ(cfgetospeed(&line) == speed_t(B9600), c.lineApplied);
        }
        // ShowAmount("1.00", 2) puts the amount between \x1bQA and \r, then sends \x1bs with the
        // digit 2. A refused port gets no byte at all, not even the closing one.
        const QByteArray expected = c.opens ? QByteArray("\x1bQA1.00\r\x1bs2\x0c") : QByteArray();
        EXPECT_EQ(mapsTo == QLatin1String("file") ? contents(plain) : pty.read(c.opens ? 1000 : 50), expected);
    }
}

// Display and port printer lines are set up once; only the drawer is rebuilt for each kind. Every
// case checks all three ways out, so a kick sent down the wrong one fails too.
TEST_F(PosDriverTest, DrawerOpensByItsConnectionKind)
{
    fakeLp();
    Pty displayPty, printerPty;
    mapPort("Com1", displayPty.path());
    mapPort("LPT1", printerPty.path());
    display("Com1", "2400", "0");
    ini("Printer", "Port", QStringLiteral("LPT1"));
    ini("RetailConfig", "RETAIL_PosPrInterPort_ID", QStringLiteral("till58"));
    // The length is given because the third byte is zero: built from the bare literal, the array
    // would end after two bytes.
    const QByteArray kick("\x1b\x70\x00\x3c\xff\x0d", 6);
    struct Case {
        const char16_t* kind;
        QByteArray onDisplay, onPrinter;
        int rawJobs;
    };
    // The host card and the unknown kind send nothing, yet OpenDrawer still returns true and shows
    // no message.
    const Case cases[] = {
        {kCashBoxByLineDisplay, "\x02M", {}, 0},
        {kCashBoxByPortPrinter, {}, kick, 0},
        {kCashBoxByHostCard, {}, {}, 0},
        {u"未知的连接", {}, {}, 0},
        {kCashBoxByWindowsPrinter, {}, {}, 1},
    };
    OpenPosDevices();
    // Takes the 0x0c that OpenPosDevices sends to the display, so that the first case reads only
    // its own bytes.
    ASSERT_EQ(displayPty.read(), QByteArray("\x0c"));
    for (const Case& c : cases) {
        const QString kind = QString::fromUtf16(c.kind);
        SCOPED_TRACE(kind.toStdString());
        ini("CashBox", "Port", kind);
        // The kind is in the ini before the new drawer is built. The replacement stays in the
        // global, where TearDown's ClosePosDevices finds it.
        delete PosCashBox;
        PosCashBox = new TCashBox;
        // Counted before the kick, so each case is judged by the jobs it adds and not by the
        // running total.
        const qsizetype jobsBefore = jobs().size();
        Answerer answers;
        EXPECT_TRUE(PosCashBox->OpenDrawer());
        EXPECT_TRUE(answers.shown().isEmpty());
        EXPECT_EQ(displayPty.read(c.onDisplay.isEmpty() ? 50 : 1000), c.onDisplay);
        EXPECT_EQ(printerPty.read(c.onPrinter.isEmpty() ? 50 : 1000), c.onPrinter);
        EXPECT_EQ(jobs().size() - jobsBefore, c.rawJobs);
        if (c.rawJobs) {
            EXPECT_EQ(jobs().last(), kick);
            EXPECT_EQ(contents(file(QStringLiteral("args.txt"))).trimmed(), QStringLiteral("-d till58 -o raw -t 零售单打印").toUtf8());
        }
        // The port printer is closed again after every kick.
        if (PosCashBox->PortPrinter)
            EXPECT_FALSE(PosCashBox->PortPrinter->IsOpen());
    }
}

// The spooler's exit code 3 turns up in the message, while OpenDrawer still returns true: a caller
// cannot learn of the refusal from the result.
TEST_F(PosDriverTest, RefusedRawKickIsReportedAndTheTillGoesOn)
{
    fakeLp();
    qputenv("LP_EXIT", "3");
    ini("CashBox", "Port", QString::fromUtf16(kCashBoxByWindowsPrinter));
    ini("RetailConfig", "RETAIL_PosPrInterPort_ID", QStringLiteral("gone"));
    TCashBox drawer;
    Answerer answers;
    EXPECT_TRUE(drawer.OpenDrawer());
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("API打印出错，错误代码:3")});
}

// With no port set the display object still exists, only closed, so callers may use it without a
// null check. A drawer that hangs on it returns false, unlike one of an unknown kind.
TEST_F(PosDriverTest, NoDisplayConfiguredMeansQuietFailures)
{
    ini("CashBox", "Port", QString::fromUtf16(kCashBoxByLineDisplay));
    Answerer answers;
    OpenPosDevices();
    ASSERT_NE(PosLineDisplay, nullptr);
    EXPECT_FALSE(PosLineDisplay->IsOpen());
    EXPECT_FALSE(PosLineDisplay->ShowAmount(QStringLiteral("1.00"), 2));
    EXPECT_FALSE(PosLineDisplay->Clear());
    EXPECT_FALSE(PosCashBox->OpenDrawer());
    EXPECT_TRUE(answers.shown().isEmpty());
}

// The drawer points at the display object, so a reload must renew both together; a drawer left
// from before would point at a deleted display.
TEST_F(PosDriverTest, ReloadMovesDisplayAndDrawerToTheNewPort)
{
    Pty oldPty, newPty;
    mapPort("Com1", oldPty.path());
    mapPort("Com2", newPty.path());
    display("Com1", "2400", "0");
    ini("CashBox", "Port", QString::fromUtf16(kCashBoxByLineDisplay));
    OpenPosDevices();
    // Empties the old port, so that the 0x0c read after the reload can only come from the old
    // display closing.
    ASSERT_EQ(oldPty.read(), QByteArray("\x0c"));

    display("Com2", "9600", "0");
    ReloadPosDevices();
    // The old display is blanked as it goes; absent devices stay absent.
    EXPECT_EQ(oldPty.read(), QByteArray("\x0c"));
    EXPECT_EQ(PosPortPrinter, nullptr);
    ASSERT_NE(PosLineDisplay, nullptr);
    ASSERT_NE(PosCashBox, nullptr);
    EXPECT_EQ(PosCashBox->LineDisplay, PosLineDisplay);
    const termios line = newPty.settings();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    EXPECT_TRUE(PosLineDisplay->ShowAmount(QStringLiteral("5.00"), 2));
    EXPECT_TRUE(PosCashBox->OpenDrawer());
    // The new port's bytes begin with the amount: a reload sends no 0x0c to the new display,
    // whereas OpenPosDevices does. The drawer's \x02M follows on the same port.
    EXPECT_EQ(newPty.read(), QByteArray("\x1bQA5.00\r\x1bs2\x02M"));
    EXPECT_EQ(oldPty.read(50), QByteArray());
}

} // namespace

// A port name from the ini names a device or a file inside the workstation folder: a path
// elsewhere, one that climbs out, or a link that leads out is refused before anything is opened.
TEST_F(PosDriverTest, PortNamesStayOnDevicesAndInsideTheWorkstationFolder)
{
    // A folder of its own outside the workstation's, so that the link and the Com7 mapping really
    // lead out of it.
    QTemporaryDir outside(devicetest::folderTemplate());
    const QString victim = outside.filePath(QStringLiteral("victim.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // The link's own name lies inside the folder, so checking the text of the path is not enough;
    // its target has to be looked at.
    ASSERT_TRUE(QFile::link(victim, file(QStringLiteral("link.txt"))));
    const QString home = QDir::cleanPath(dir.path());
    // An empty expected path means refusal. Accepted names show the rewriting: Com2 becomes ttyS1,
    // one lower, and "C:\Print.txt" loses its drive and lands in the workstation folder.
    const struct {
        const char* port;
        const char* mapsTo; // DevicePorts entry, or nullptr
        QString expected;
    } cases[] = {
        {"Com2", nullptr, QStringLiteral("/dev/ttyS1")},
        {"LPT1", nullptr, QStringLiteral("/dev/lp0")},
        {"USB", nullptr, QStringLiteral("/dev/ttyUSB0")},
        {"/dev/usb/lp0", nullptr, QStringLiteral("/dev/usb/lp0")},
        {"C:\\Print.txt", nullptr, home + QStringLiteral("/Print.txt")},
        {"print.txt", nullptr, home + QStringLiteral("/print.txt")},
        {"Com9", "/dev/pts/7", QStringLiteral("/dev/pts/7")},
        {"Com8", "labels.prn", home + QStringLiteral("/labels.prn")},
        {"/etc/passwd", nullptr, QString()},
        {"/dev/../etc/passwd", nullptr, QString()},
        {"..\\..\\victim.txt", nullptr, QString()},
        {"../outside.txt", nullptr, QString()},
        {"link.txt", nullptr, QString()},
        {"Com7", nullptr, QString()}, // mapped below to a file elsewhere
    };
    // A mapping is held to the same rule as a name: Com9 may lead to a device and Com8 to a file
    // inside, but Com7 to neither.
    mapPort("Com7", victim);
    for (const auto& c : cases) {
        if (c.mapsTo)
            mapPort(c.port, QString::fromLatin1(c.mapsTo));
        EXPECT_EQ(ResolveDevicePath(QString::fromLatin1(c.port)), c.expected) << c.port;
    }
    TDevicePort port;
    EXPECT_FALSE(port.Open(QStringLiteral("Com7"), nullptr));
    EXPECT_FALSE(port.Open(QStringLiteral("link.txt"), nullptr));
    // The old contents prove that neither attempt wrote to the file or truncated it.
    EXPECT_EQ(contents(victim), QByteArray("keep"));
}
