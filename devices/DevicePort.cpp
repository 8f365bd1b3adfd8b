/*
 * Gives the program its access to tills' devices: ports and files, raw print jobs, message boxes
 * and the devices' text encoding. A configured name goes through ResolveDevicePath to a path,
 * which TDevicePort opens as a serial line or as a plain file; Write then sends to whichever of
 * the two is held. Print jobs bypass the port class and are piped into an external program.
 * RunOnUiThread lets code on another thread show a message and wait for the answer.
 */
#include "devices/DevicePort.h"

#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/util/IniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtCore/QThread>
#include <QtSerialPort/QSerialPort>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

namespace {
// A path the devices may open: a device under /dev, or a file inside the workstation folder
// (also where its links lead). Anything else is refused with an empty path, so that a name in the
// ini cannot have a till overwrite another file of the user.
QString confinedDevicePath(const QString& path)
{
    // System calls end a path at a null character, so the name checked and the name opened could
    // differ.
    if (path.contains(QChar(0)))
        return {};
    const QString clean = QDir::cleanPath(path);
    // The raw path is tested for ".." as well, so "/dev/a/../b" is refused although it cleans to
    // "/dev/b".
    if (clean.startsWith(QLatin1String("/dev/")) && !path.contains(QLatin1String("..")))
        return clean;
    const QString folder = QDir::cleanPath(GetWorkstationFolder());
    // The added slash keeps out a sibling that merely starts alike: with folder "/ws", "/ws2/x"
    // does not match.
    const auto inside = [&folder](const QString& p) { return p.startsWith(folder + QLatin1Char('/')); };
    if (!inside(clean))
        return {};
    // The real place of what exists of the path, the file itself or its folder.
    const QFileInfo file(clean);
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    // A canonical path is empty for something that does not exist, so for a new file its folder is
    // resolved instead. For a file directly in the workstation folder that equals realFolder,
    // hence the equality test below.
    const QString real = file.exists() ? file.canonicalFilePath() : QFileInfo(file.absolutePath()).canonicalFilePath();
    if (!real.isEmpty() && !realFolder.isEmpty() && real != realFolder && !real.startsWith(realFolder + QLatin1Char('/')))
        return {};
    return clean;
}
} // namespace

// The first match wins: an ini entry, an absolute path, a COM or LPT number, "USB", then a file
// name. An empty result means there is nothing to open.
QString ResolveDevicePath(const QString& portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty())
        return {};
    // Looked up before the built-in names, so an entry for COM1 replaces its default device.
    const QString mapped = ReadClientIni(name, QString(), QStringLiteral("DevicePorts")).trimmed();
    if (!mapped.isEmpty())
        return confinedDevicePath(mapped.startsWith(QLatin1Char('/')) ? mapped : GetWorkstationFolder() + mapped);
    if (name.startsWith(QLatin1Char('/')))
        return confinedDevicePath(name);
    static const QRegularExpression numbered(QStringLiteral("^(COM|LPT)(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = numbered.match(name); m.hasMatch()) {
        // Numbers shift from 1-based to 0-based: COM1 is /dev/ttyS0, LPT2 is /dev/lp1. COM0, or a
        // number too large for an int (read as 0), is treated as a file name.
        const int n = m.captured(2).toInt();
        if (n >= 1) {
            const bool serial = m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0;
            return (serial ? QStringLiteral("/dev/ttyS") : QStringLiteral("/dev/lp")) + QString::number(n - 1);
        }
    }
    if (name.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/dev/ttyUSB0");
    // A Windows file name ("C:\Print.txt") keeps its own name in the workstation folder.
    QString file = name;
    // Must come before the drive is removed, because the pattern takes just forward slashes after
    // the colon.
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/*"));
    file.remove(drive);
    return confinedDevicePath(GetWorkstationFolder() + file);
}

TDevicePort::TDevicePort() = default;
TDevicePort::~TDevicePort() { Close(); }

bool TDevicePort::Open(const QString& portName, const TLineSettings* line)
{
    // An open port stays as it is, and the new name and settings are ignored; call Close first to
    // switch.
    if (IsOpen())
        return true;
    const QString path = ResolveDevicePath(portName);
    if (path.isEmpty())
        return false;
    // Without line settings the serial attempt is skipped and the path is opened as a file.
    if (line) {
        auto serial = std::make_unique<QSerialPort>();
        serial->setPortName(path);
        if (serial->open(QIODevice::ReadWrite)) {
            static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                           QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                           QSerialPort::SpaceParity};
            // The range check stands first because parity indexes the table. Eight data bits and
            // one stop bit are fixed.
            const bool applied = line->parity >= 0 && line->parity <= 4 && line->baud > 0
                && serial->setBaudRate(line->baud) && serial->setDataBits(QSerialPort::Data8)
                && serial->setParity(parities[line->parity]) && serial->setStopBits(QSerialPort::OneStop);
            // Rejected settings end the attempt without falling back to a file; the serial object
            // closes as it is destroyed.
            if (!applied)
                return false;
            m_serial = std::move(serial);
            return true;
        }
        // A device that is not a serial line keeps the settings it has.
        if (!QFile::exists(path))
            return false;
    }
    auto file = std::make_unique<QFile>(path);
    // An absent file is not created and an existing one is not truncated. Unbuffered hands the
    // bytes on at the write itself.
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    m_file = std::move(file);
    return true;
}

// At most one of the two is set, since Open returns early while either is held.
bool TDevicePort::IsOpen() const { return m_serial || m_file; }

void TDevicePort::Close()
{
    if (m_serial)
        m_serial->close();
    m_serial.reset();
    m_file.reset();
}

bool TDevicePort::Write(const QByteArray& bytes)
{
    if (m_file)
        return m_file->write(bytes) >= 0;
    if (!m_serial)
        return false;
    if (m_serial->write(bytes) < 0)
        return false;
    // No event loop need run for the bytes to leave: the display is written between key presses.
    m_serial->flush();
    // Waits up to half a second for what flush left over. The outcome is not checked, so true
    // means the bytes were accepted, not that they have left.
    if (m_serial->bytesToWrite() > 0)
        m_serial->waitForBytesWritten(500);
    return true;
}

// Returned by reference, so assigning to it changes the program that later SendRawJob calls start.
QString& RawPrintProgram()
{
    static QString program = QStringLiteral("lp");
    return program;
}

// On failure errorCode is the program's own exit code if it ended normally, otherwise -1: not
// started, timed out or crashed.
bool SendRawJob(const QString& queue, const QString& title, const QByteArray& bytes, int& errorCode)
{
    errorCode = 0;
    QProcess lp;
    // The arguments go as a list without a shell, so blanks in the queue or title need no quoting.
    lp.start(RawPrintProgram(), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"),
                                 QStringLiteral("-t"), title});
    if (!lp.waitForStarted(10000)) {
        errorCode = -1;
        return false;
    }
    lp.write(bytes);
    // Marks the end of the input; a program reading to the end would otherwise wait until the
    // timeout.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000)) {
        lp.kill();
        // Gives the killed process a moment to end before the QProcess object is destroyed.
        lp.waitForFinished(1000);
        errorCode = -1;
        return false;
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        errorCode = lp.exitStatus() == QProcess::NormalExit ? lp.exitCode() : -1;
        return false;
    }
    return true;
}

// Returns after the job has run, so the job may capture the caller's locals by reference. The
// caller must not hold a lock the UI thread needs.
void RunOnUiThread(const std::function<void()>& job)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the current thread would deadlock, so the job then runs directly,
    // as it does without an application object.
    if (!app || QThread::currentThread() == app->thread()) {
        job();
        return;
    }
    QMetaObject::invokeMethod(app, job, Qt::BlockingQueuedConnection);
}

// The numbers are QMessageBox enum values. Zero buttons means OK, and a zero default leaves the
// choice to Qt.
int ShowDeviceMessage(const QString& caption, const QString& text, int icon, int buttons, int defaultButton)
{
    int answer = QMessageBox::NoButton;
    RunOnUiThread([&] {
        QMessageBox box(QMessageBox::Icon(icon), caption, text,
                        buttons ? QMessageBox::StandardButtons(buttons) : QMessageBox::StandardButtons(QMessageBox::Ok));
        if (defaultButton)
            box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
        ExecModal(box);
        // The answer comes from the button, not from ExecModal; without a clicked button it is
        // NoButton.
        QAbstractButton* clicked = box.clickedButton();
        answer = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    });
    return answer;
}

QByteArray ToDeviceText(const QString& text)
{
    QStringEncoder gbk("GBK");
    return gbk.encode(text);
}

// A new decoder per call keeps no state, so a two-byte character split across two calls is not
// joined.
QString FromDeviceText(const QByteArray& bytes)
{
    QStringDecoder gbk("GBK");
    return gbk.decode(bytes);
}
