/*
 * Turns label calls into TSPL command lines and sends them to the printer's port as one job. The
 * free Tsc functions convert their texts to device bytes and forward them to a library that is
 * created on first use and then shared by all of them. In the default library commands gather in
 * memory between openport and closeport, and closing is what writes them out. A label therefore
 * needs the port opened first, then setup and drawing, then the print command, then the close.
 */
#include "devices/uTSCLibFunction.h"

#include "devices/DevicePort.h"

namespace tsclib {

// TSPL has no escape but \["] for a quote inside a text.
QByteArray quoted(const QByteArray& text)
{
    // Inner quotes are replaced before the outer pair is added, or the outer ones would be escaped
    // too. The text 5"A becomes "5\["]A".
    QByteArray out = text;
    out.replace('"', QByteArrayLiteral("\\[\"]"));
    return '"' + out + '"';
}

class TsplPortLibrary : public TTscLibrary {
public:
    bool openport(const QByteArray& printerName) override
    {
        // Starts from an empty job, so nothing left from an earlier label can get into this one.
        m_job.clear();
        return m_port.Open(FromDeviceText(printerName), nullptr);
    }
    void closeport() override
    {
        // The job is written while the port is still open. An empty job is not sent, and the text
        // is dropped afterwards either way.
        if (m_port.IsOpen() && !m_job.isEmpty())
            m_port.Write(m_job);
        m_job.clear();
        m_port.Close();
    }
    void sendcommand(const QByteArray& command) override { line(command); }
    void setup(const QByteArray& width, const QByteArray& height, const QByteArray& speed, const QByteArray& density,
               const QByteArray& sensor, const QByteArray& gap, const QByteArray& gapOffset) override
    {
        line("SIZE " + width + " mm, " + height + " mm");
        line("SPEED " + speed);
        line("DENSITY " + density);
        // Sensor 1 selects black mark media and 2 continuous media, where gap and offset are
        // ignored and sent as zero. Any other value, an empty one included, means labels with a
        // gap.
        if (sensor == "1")
            line("BLINE " + gap + " mm, " + gapOffset + " mm");
        else if (sensor == "2")
            line("GAP 0,0");
        else
            line("GAP " + gap + " mm, " + gapOffset + " mm");
    }
    void barcode(const QByteArray& x, const QByteArray& y, const QByteArray& type, const QByteArray& height,
                 const QByteArray& readable, const QByteArray& rotation, const QByteArray& narrow, const QByteArray& wide,
                 const QByteArray& data) override
    {
        line("BARCODE " + x + ',' + y + ',' + quoted(type) + ',' + height + ',' + readable + ',' + rotation + ',' + narrow
             + ',' + wide + ',' + quoted(data));
    }
    void clearbuffer() override { line("CLS"); }
    void printlabel(const QByteArray& sets, const QByteArray& copies) override { line("PRINT " + sets + ',' + copies); }
    void nobackfeed() override { line("SET TEAR OFF"); }
    // The face is taken as a font the printer holds; bold styles (2, 3) are struck twice one dot
    // apart, as the printer has no bold of its own.
    void windowsfont(int x, int y, int height, int rotation, int style, int underline, const QByteArray& face,
                     const QByteArray& content) override
    {
        // The same height is sent for both directions, so the characters are scaled evenly.
        const QByteArray h = QByteArray::number(height);
        auto text = [&](int atX) {
            line("TEXT " + QByteArray::number(atX) + ',' + QByteArray::number(y) + ',' + quoted(face) + ','
                 + QByteArray::number(rotation) + ',' + h + ',' + h + ',' + quoted(content));
        };
        text(x);
        if (style == 2 || style == 3)
            text(x + 1);
        // The underline is a bar 2 dots thick right below the text. Its width counts half the
        // height per byte: height 24 and 10 bytes give 24 * 10 / 2 = 120 dots, so a two-byte
        // character counts as wide as it is high.
        if (underline)
            line("BAR " + QByteArray::number(x) + ',' + QByteArray::number(y + height) + ','
                 + QByteArray::number(height * content.size() / 2) + ",2");
    }

private:
    // Adds one command with its line end to the job. Without an open port the command is dropped,
    // so calls made before openport or after a failed one leave no trace.
    void line(const QByteArray& command)
    {
        if (m_port.IsOpen())
            m_job += command + "\r\n";
    }
    TDevicePort m_port;
    QByteArray m_job;
};

struct Binding {
    // Kept apart from the pointer so that a loader that returned null is remembered and not run
    // again on each call.
    bool tried = false;
    std::unique_ptr<TTscLibrary> library;
};
Binding& binding()
{
    static Binding b;
    return b;
}
TTscLibrary* lib()
{
    Binding& b = binding();
    if (!b.tried) {
        b.tried = true;
        // An empty loader is skipped, as calling it would throw. The library then stays null and
        // the wrappers do nothing.
        if (TscLibraryLoader())
            b.library = TscLibraryLoader()();
    }
    return b.library.get();
}
QByteArray text(const QString& s) { return ToDeviceText(s); }

} // namespace tsclib

std::unique_ptr<TTscLibrary> MakeTsplPortLibrary() { return std::make_unique<tsclib::TsplPortLibrary>(); }

// Assigning through the reference changes which library is made, but one already bound stays in
// use until ResetTscLibrary.
TTscLibraryLoader& TscLibraryLoader()
{
    static TTscLibraryLoader loader = [] { return MakeTsplPortLibrary(); };
    return loader;
}

// The library is destroyed without a closeport, so commands still waiting in a job are not
// written. Close the port first if they matter.
void ResetTscLibrary()
{
    tsclib::binding().tried = false;
    tsclib::binding().library.reset();
}

bool TscOpenPort(const QString& printerName)
{
    TTscLibrary* l = tsclib::lib();
    // Without a library nothing happens, and nothing is reported either.
    return !l || l->openport(tsclib::text(printerName));
}

void TscClosePort()
{
    if (TTscLibrary* l = tsclib::lib())
        l->closeport();
}

// The text goes out as given: the caller writes the full command with its quotes, and the default
// library adds the line end.
void TscSendCommand(const QString& command)
{
    if (TTscLibrary* l = tsclib::lib())
        l->sendcommand(tsclib::text(command));
}

void TscSetup(const QString& width, const QString& height, const QString& speed, const QString& density,
              const QString& sensor, const QString& gap, const QString& gapOffset)
{
    using tsclib::text;
    if (TTscLibrary* l = tsclib::lib())
        l->setup(text(width), text(height), text(speed), text(density), text(sensor), text(gap), text(gapOffset));
}

void TscBarcode(const QString& x, const QString& y, const QString& type, const QString& height, const QString& readable,
                const QString& rotation, const QString& narrow, const QString& wide, const QString& data)
{
    using tsclib::text;
    if (TTscLibrary* l = tsclib::lib())
        l->barcode(text(x), text(y), text(type), text(height), text(readable), text(rotation), text(narrow), text(wide),
                   text(data));
}

void TscClearBuffer()
{
    if (TTscLibrary* l = tsclib::lib())
        l->clearbuffer();
}

void TscPrintLabel(const QString& sets, const QString& copies)
{
    if (TTscLibrary* l = tsclib::lib())
        l->printlabel(tsclib::text(sets), tsclib::text(copies));
}

void TscNoBackFeed()
{
    if (TTscLibrary* l = tsclib::lib())
        l->nobackfeed();
}

void TscWindowsFont(int x, int y, int height, int rotation, int style, int underline, const QString& face,
                    const QString& content)
{
    if (TTscLibrary* l = tsclib::lib())
        l->windowsfont(x, y, height, rotation, style, underline, tsclib::text(face), tsclib::text(content));
}

void TscDirection(int n)
{
    // Any other value sends nothing, so the printer keeps the direction it has.
    if (n == 0 || n == 1)
        TscSendCommand(QStringLiteral("DIRECTION %1").arg(n));
}

void TscReference(int x, int y) { TscSendCommand(QStringLiteral("REFERENCE %1,%2").arg(x).arg(y)); }

void TscFeed(int n)
{
    // Zero and negative lengths are ignored.
    if (n > 0)
        TscSendCommand(QStringLiteral("FEED %1").arg(n));
}

QString TscQrCodeCommand(int x, int y, const QString& eccLevel, int cellWidth, int rotation, const QString& model,
                         const QString& mask, const QString& content)
{
    // Only the first letter of the error correction level is used, so "High" is sent as H. The
    // last three texts are filled in by one arg call: separate calls would take a %7 or %8 inside
    // the model or mask for a placeholder.
    return QStringLiteral("QRCODE %1,%2,%3,%4,A,%5,%6,%7,\"%8\"")
        .arg(x)
        .arg(y)
        .arg(eccLevel.left(1))
        .arg(cellWidth)
        .arg(rotation)
        .arg(model, mask, content);
}

void TscQrCode(int x, int y, const QString& eccLevel, int cellWidth, int rotation, const QString& model,
               const QString& mask, const QString& content)
{
    TscSendCommand(TscQrCodeCommand(x, y, eccLevel, cellWidth, rotation, model, mask, content));
}
