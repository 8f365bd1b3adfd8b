#pragma once
// The TSC label printer: the maker's call set (openport, setup, barcode, windowsfont, ...) behind
// an interface of our own, bound on the first label call and kept until the program ends. The
// default binding turns the calls into TSPL command lines and sends them as one job to the port
// the printer name resolves to (client ini `DevicePorts`); tests put a recorder in its place.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>
#include <memory>

class TTscLibrary {
public:
    virtual ~TTscLibrary() = default;
    // False when the printer cannot be reached.
    virtual bool openport(const QByteArray& printerName) = 0;
    virtual void closeport() = 0;
    virtual void sendcommand(const QByteArray& command) = 0;
    virtual void setup(const QByteArray& width, const QByteArray& height, const QByteArray& speed, const QByteArray& density,
                       const QByteArray& sensor, const QByteArray& gap, const QByteArray& gapOffset) = 0;
    virtual void barcode(const QByteArray& x, const QByteArray& y, const QByteArray& type, const QByteArray& height,
                         const QByteArray& readable, const QByteArray& rotation, const QByteArray& narrow,
                         const QByteArray& wide, const QByteArray& data) = 0;
    virtual void clearbuffer() = 0;
    virtual void printlabel(const QByteArray& sets, const QByteArray& copies) = 0;
    virtual void nobackfeed() = 0;
    virtual void windowsfont(int x, int y, int height, int rotation, int style, int underline, const QByteArray& face,
                             const QByteArray& content) = 0;
};

// Makes the binding; null when no printer library is available (every wrapper then does nothing).
using TTscLibraryLoader = std::function<std::unique_ptr<TTscLibrary>()>;
TTscLibraryLoader& TscLibraryLoader();
// Drops the bound library so that the loader runs again (tests).
void ResetTscLibrary();
// The TSPL binding over a device port.
std::unique_ptr<TTscLibrary> MakeTsplPortLibrary();

bool TscOpenPort(const QString& printerName);
void TscClosePort();
void TscSendCommand(const QString& command);
void TscSetup(const QString& width, const QString& height, const QString& speed, const QString& density,
              const QString& sensor, const QString& gap, const QString& gapOffset);
void TscBarcode(const QString& x, const QString& y, const QString& type, const QString& height, const QString& readable,
                const QString& rotation, const QString& narrow, const QString& wide, const QString& data);
void TscClearBuffer();
void TscPrintLabel(const QString& sets, const QString& copies);
void TscNoBackFeed();
void TscWindowsFont(int x, int y, int height, int rotation, int style, int underline, const QString& face,
                    const QString& content);

// Command texts sent through sendcommand.
void TscDirection(int n);
void TscReference(int x, int y);
void TscFeed(int n);
void TscQrCode(int x, int y, const QString& eccLevel, int cellWidth, int rotation, const QString& model,
               const QString& mask, const QString& content);
QString TscQrCodeCommand(int x, int y, const QString& eccLevel, int cellWidth, int rotation, const QString& model,
                         const QString& mask, const QString& content);
