/*
 * Sends control bytes to the customer display, the port printer and the cash drawer, with the
 * settings taken from the client ini. The display and the printer read their section and open
 * their port in the constructor; later writes go through WriteText, which answers false while the
 * port is closed. The drawer opens no port of its own: it kicks through a printer or display
 * object, or sends a raw job to a CUPS queue. It copies the shared pointers when it is built, so
 * the shared devices have to exist before it and it has to be rebuilt after them.
 */
#include "devices/PosDriver.h"

#include "core/login/Settings.h"

#include <QtWidgets/QMessageBox>

TLineDisplay* PosLineDisplay = nullptr;
TPrinter* PosPortPrinter = nullptr;
TCashBox* PosCashBox = nullptr;

// The length is given because the third byte is zero: measured as a C string, the pulse would end
// after two bytes.
QByteArray DrawerKickBytes() { return QByteArray("\x1b\x70\x00\x3c\xff\x0d", 6); }

TPortBase::TPortBase() = default;
TPortBase::~TPortBase() = default;

bool TPortBase::ReadSettings(const QString& section)
{
    Type = ReadClientIni(QStringLiteral("Type"), QString(), section);
    Port = ReadClientIni(QStringLiteral("Port"), QString(), section);
    Baud = ReadClientIni(QStringLiteral("Baud"), QString(), section);
    Parity = ReadClientIni(QStringLiteral("Parity"), QStringLiteral("0"), section);
    return true;
}

bool TPortBase::OpenPort()
{
    if (Handle.IsOpen())
        return true;
    const QString port = Port.trimmed();
    if (port.isEmpty())
        return false;
    // Only "Com" as the dialog writes it: "COM1" typed by hand is used as the system has it.
    if (!port.startsWith(QLatin1String("Com")))
        return Handle.Open(port, nullptr);
    // Text that is no number keeps the port closed. An empty Baud fails here, while a missing
    // Parity key has already become "0".
    bool baudOk = false, parityOk = false;
    TLineSettings line;
    line.baud = Baud.trimmed().toInt(&baudOk);
    line.parity = Parity.trimmed().toInt(&parityOk);
    if (!baudOk || !parityOk)
        return false;
    return Handle.Open(port, &line);
}

bool TPortBase::ClosePort()
{
    Handle.Close();
    return true;
}

bool TPortBase::WriteText(const QByteArray& bytes)
{
    if (!Handle.IsOpen())
        return false;
    Handle.Write(bytes);
    return true;
}

TLineDisplay::TLineDisplay()
{
    ReadSettings(QStringLiteral("LineDisplay"));
    OpenPort();
}

TLineDisplay::~TLineDisplay()
{
    Clear();
    ClosePort();
}

bool TLineDisplay::Clear() { return WriteText(QByteArray("\x0c")); }

// For "12.50" and indicator 2 the display gets ESC Q A 12.50 CR, then ESC s 2. With the port
// closed nothing is sent.
bool TLineDisplay::ShowAmount(const QString& text, int indicator)
{
    if (!WriteText(QByteArray("\x1bQA") + ToDeviceText(text) + '\r'))
        return false;
    return WriteText(QByteArray("\x1bs") + QByteArray::number(indicator));
}

bool TLineDisplay::KickDrawer() { return WriteText(QByteArray("\x02M")); }

TPrinter::TPrinter()
{
    ReadSettings(QStringLiteral("Printer"));
    OpenPort();
}

TPrinter::~TPrinter() { ClosePort(); }

bool TPrinter::KickDrawer()
{
    // The first kick finds the port still open from the constructor; after the close below, a
    // later kick opens it again.
    if (!OpenPort() || !WriteText(DrawerKickBytes()))
        return false;
    return ClosePort();
}

TCashBox::TCashBox()
{
    ReadSettings(QStringLiteral("CashBox"));
    if (Port == QString::fromUtf16(kCashBoxByPortPrinter)) {
        // A shared printer is borrowed and never freed here. One made for lack of it belongs to
        // the drawer and goes with it.
        if (!PosPortPrinter)
            m_ownPrinter = std::make_unique<TPrinter>();
        PortPrinter = PosPortPrinter ? PosPortPrinter : m_ownPrinter.get();
    } else if (Port == QString::fromUtf16(kCashBoxByLineDisplay)) {
        if (!PosLineDisplay)
            m_ownDisplay = std::make_unique<TLineDisplay>();
        LineDisplay = PosLineDisplay ? PosLineDisplay : m_ownDisplay.get();
    }
}

TCashBox::~TCashBox() { ClosePort(); }

bool TCashBox::OpenDrawer()
{
    const QString kind = Port.trimmed();
    if (kind == QString::fromUtf16(kCashBoxByWindowsPrinter)) {
        PrintRawToPrinter(ReadClientIni(QStringLiteral("RETAIL_PosPrInterPort_ID"), QString(), QStringLiteral("RetailConfig")),
                          DrawerKickBytes());
        return true;
    }
    if (kind == QString::fromUtf16(kCashBoxByPortPrinter))
        return PortPrinter && PortPrinter->KickDrawer();
    if (kind == QString::fromUtf16(kCashBoxByLineDisplay))
        return LineDisplay && LineDisplay->KickDrawer();
    return true;
}

bool PrintRawToPrinter(const QString& printerName, const QByteArray& bytes)
{
    int code = 0;
    if (SendRawJob(printerName, QStringLiteral("零售单打印"), bytes, code))
        return true;
    ShowDeviceMessage(QStringLiteral("提示"), QStringLiteral("API打印出错，错误代码:") + QString::number(code),
                      QMessageBox::Critical);
    return false;
}

void ReloadPosDevices()
{
    // The old object goes first, so its port is free when the new one opens it.
    if (PosLineDisplay) {
        delete PosLineDisplay;
        PosLineDisplay = new TLineDisplay;
    }
    if (PosPortPrinter) {
        delete PosPortPrinter;
        PosPortPrinter = new TPrinter;
    }
    // The drawer comes last: one kept from before would still point at the display or printer just
    // deleted.
    if (PosCashBox) {
        delete PosCashBox;
        PosCashBox = new TCashBox;
    }
}

void OpenPosDevices()
{
    // The display is created before the drawer, so a drawer connected through it borrows this one
    // and does not open the port a second time.
    if (!PosLineDisplay) {
        PosLineDisplay = new TLineDisplay;
        PosLineDisplay->Clear();
    }
    if (!PosCashBox)
        PosCashBox = new TCashBox;
}

void ClosePosDevices()
{
    delete PosCashBox;
    PosCashBox = nullptr;
    delete PosLineDisplay;
    PosLineDisplay = nullptr;
}
