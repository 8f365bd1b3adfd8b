#pragma once
// The till's port devices: the customer pole display, the port receipt printer (used here to
// kick the drawer) and the cash drawer. Each reads its section of the client ini file and only
// ever writes to its port.
#include "devices/DevicePort.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <memory>

// The drawer's connection kinds as stored in `CashBox` / Port.
inline constexpr char16_t kCashBoxByPortPrinter[] = u"通过端口打印机连接";
inline constexpr char16_t kCashBoxByLineDisplay[] = u"通过顾客显示屏连接";
inline constexpr char16_t kCashBoxByHostCard[] = u"通过主机连接卡连接";
inline constexpr char16_t kCashBoxByWindowsPrinter[] = u"通过万能打印机连接";

// ESC p 0 60 255 CR: the drawer pulse of ESC/POS printers.
QByteArray DrawerKickBytes();

class TPortBase {
public:
    TPortBase();
    virtual ~TPortBase();
    TPortBase(const TPortBase&) = delete;
    TPortBase& operator=(const TPortBase&) = delete;

    QString Type, Port, Baud, Parity;

    bool ReadSettings(const QString& section);
    // Line settings are applied only to ports named "Com..." as the settings dialog writes them.
    bool OpenPort();
    bool ClosePort();
    bool WriteText(const QByteArray& bytes);
    bool IsOpen() const { return Handle.IsOpen(); }

protected:
    TDevicePort Handle;
};

class TLineDisplay : public TPortBase {
public:
    // Reads `LineDisplay` and opens the port.
    TLineDisplay();
    // Blanks the display before closing.
    ~TLineDisplay() override;
    bool Clear();
    // The amount already formatted by the caller; indicator 2 total, 3 received, 4 change.
    bool ShowAmount(const QString& text, int indicator);
    bool KickDrawer();
};

class TPrinter : public TPortBase {
public:
    // Reads `Printer` and opens the port.
    TPrinter();
    ~TPrinter() override;
    // Opens, kicks and closes again, so the port is free between kicks.
    bool KickDrawer();
};

class TCashBox : public TPortBase {
public:
    // Reads `CashBox`; hangs on the shared port printer or display when they exist.
    TCashBox();
    ~TCashBox() override;
    bool OpenDrawer();

    TPrinter* PortPrinter = nullptr;
    TLineDisplay* LineDisplay = nullptr;

private:
    std::unique_ptr<TPrinter> m_ownPrinter;
    std::unique_ptr<TLineDisplay> m_ownDisplay;
};

// The till's devices, each null when not created.
extern TLineDisplay* PosLineDisplay;
extern TPrinter* PosPortPrinter;
extern TCashBox* PosCashBox;

// One raw job "零售单打印" to the CUPS queue; a queue that cannot take it shows
// "API打印出错，错误代码:" and the code, and the result is false.
bool PrintRawToPrinter(const QString& printerName, const QByteArray& bytes);
// Rebuilds the devices that exist from the current settings; absent ones stay absent.
void ReloadPosDevices();
// What the main window does when it opens (display created and cleared, drawer created) and
// when it closes (both freed).
void OpenPosDevices();
void ClosePosDevices();
