#pragma once
// The till's devices are reached through this layer: a serial port (QSerialPort) with its line
// settings, a parallel port or any other device or plain file written as a file, and a CUPS raw
// queue fed through `lp`. Port names are the settings' own ("Com1", "LPT1", "USB", a file name);
// the workstation maps them to device paths in the client ini section `DevicePorts`.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>
#include <memory>

class QFile;
class QSerialPort;

// The device path of a port name: the `DevicePorts` entry of that name when there is one, an
// absolute path as it stands, "ComN" the N-th serial port, "LPTn" the n-th parallel port, "USB"
// the first USB serial adapter; anything else is a file in the workstation folder. Only a device
// under /dev or a file inside the workstation folder is answered; any other path gives "".
QString ResolveDevicePath(const QString& portName);

// The line settings applied to a serial port: baud, 8 data bits, parity 0 none, 1 odd, 2 even,
// 3 mark, 4 space, one stop bit.
struct TLineSettings {
    int baud = 9600;
    int parity = 0;
};

class TDevicePort {
public:
    TDevicePort();
    ~TDevicePort();
    TDevicePort(const TDevicePort&) = delete;
    TDevicePort& operator=(const TDevicePort&) = delete;

    // Opens an existing device for reading and writing. With line settings it is opened as a
    // serial port and they are applied (failing and closed again when they cannot be); a device
    // that is no serial line (a plain file) stays open with what it has. Without them it is
    // opened as a file.
    bool Open(const QString& portName, const TLineSettings* line);
    bool IsOpen() const;
    void Close();
    // One write of all the bytes; false only when the port is closed or refuses them.
    bool Write(const QByteArray& bytes);

private:
    std::unique_ptr<QSerialPort> m_serial;
    std::unique_ptr<QFile> m_file;
};

// The program that takes raw jobs: `lp` unless a test or the workstation names another. It is
// run as <program> -d <queue> -o raw -t <title> with the job on its standard input.
QString& RawPrintProgram();
// Sends the bytes as one raw job to the queue; false with the program's exit code (-1 when it
// could not be run) in `errorCode`.
bool SendRawJob(const QString& queue, const QString& title, const QByteArray& bytes, int& errorCode);

// Runs `job` on the user-interface thread and waits for it (at once when already there), so
// that a worker thread can ask the user.
void RunOnUiThread(const std::function<void()>& job);
// The system message box of the devices (through the modal hook), shown on the user-interface
// thread; returns the button pressed.
int ShowDeviceMessage(const QString& caption, const QString& text, int icon, int buttons = 0, int defaultButton = 0);

// The text as the devices take it (GBK).
QByteArray ToDeviceText(const QString& text);
QString FromDeviceText(const QByteArray& bytes);
