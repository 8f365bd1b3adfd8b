#include "devices/uTelBoxDriver.h"

#include "core/login/Settings.h"
#include "devices/DevicePort.h"

#include <QtCore/QLibrary>
#include <QtCore/QtEndian>
#include <sys/statvfs.h>

namespace telbox {

qint32 readInt(const QByteArray& r, int at)
{
    return r.size() >= at + 4 ? qFromLittleEndian<qint32>(r.constData() + at) : 0;
}

// The vendor library where the workstation has one (libTmA4DrvM.so); its calls are those of the
// driver table, by name.
class LibraryTelBox : public TTelBoxDriver {
public:
    static std::unique_ptr<TTelBoxDriver> load()
    {
        auto lib = std::make_unique<QLibrary>(QStringLiteral("TmA4DrvM"));
        if (!lib->load())
            return nullptr;
        auto box = std::make_unique<LibraryTelBox>();
        const char* names[] = {"TV_Initialize", "TV_Disable", "TV_GetChannels", "TV_GetEvent", "TV_IsTalkState",
                               "TV_OffHookCtrl", "TV_HangUpCtrl", "TV_IsDeviceBusy", "TV_StartDial", "TV_StopDial",
                               "TV_OpenLinePlay", "TV_StartRecordFile", "TV_StopRecordFile", "TV_GetInitState",
                               "TV_ReInit", "TV_GetSerial"};
        for (const char* n : names) {
            QFunctionPointer f = lib->resolve(n);
            if (!f)
                return nullptr;
            box->m_fn[n] = f;
        }
        box->m_lib = std::move(lib);
        return box;
    }
    int TV_Initialize() override { return call<int (*)()>("TV_Initialize")(); }
    void TV_Disable() override { call<void (*)()>("TV_Disable")(); }
    short TV_GetChannels() override { return call<short (*)()>("TV_GetChannels")(); }
    int TV_GetEvent(int channel, QByteArray& record) override
    {
        record = QByteArray(64, '\0');
        return call<int (*)(int, char*)>("TV_GetEvent")(channel, record.data());
    }
    bool TV_IsTalkState(int channel) override { return call<unsigned char (*)(int)>("TV_IsTalkState")(channel) != 0; }
    void TV_OffHookCtrl(int channel) override { call<void (*)(int)>("TV_OffHookCtrl")(channel); }
    void TV_HangUpCtrl(int channel) override { call<void (*)(int)>("TV_HangUpCtrl")(channel); }
    int TV_IsDeviceBusy(int channel) override { return call<int (*)(int)>("TV_IsDeviceBusy")(channel); }
    int TV_StartDial(int channel, const QByteArray& number, int mode) override
    {
        return call<int (*)(int, const char*, int)>("TV_StartDial")(channel, number.constData(), mode);
    }
    void TV_StopDial(int channel) override { call<void (*)(int)>("TV_StopDial")(channel); }
    void TV_OpenLinePlay(int channel) override { call<void (*)(int)>("TV_OpenLinePlay")(channel); }
    void TV_StartRecordFile(int channel, const QByteArray& path, int a, int b) override
    {
        call<void (*)(int, const char*, int, int)>("TV_StartRecordFile")(channel, path.constData(), a, b);
    }
    void TV_StopRecordFile(int channel, int a, int b) override { call<void (*)(int, int, int)>("TV_StopRecordFile")(channel, a, b); }
    bool TV_GetInitState(int channel) override { return call<unsigned char (*)(int)>("TV_GetInitState")(channel) != 0; }
    bool TV_ReInit(int channel) override { return call<unsigned char (*)(int)>("TV_ReInit")(channel) != 0; }
    quint32 TV_GetSerial(int channel) override { return call<quint32 (*)(int)>("TV_GetSerial")(channel); }

private:
    template <typename F>
    F call(const char* name) const
    {
        return reinterpret_cast<F>(m_fn.at(name));
    }
    std::unique_ptr<QLibrary> m_lib;
    std::map<std::string, QFunctionPointer> m_fn;
};

std::unique_ptr<TTelBoxDriver>& driver()
{
    static std::unique_ptr<TTelBoxDriver> d;
    return d;
}

} // namespace telbox

TTelEvent ParseTelEventRecord(const QByteArray& record)
{
    TTelEvent e;
    e.channel = record.isEmpty() ? 0 : quint8(record.at(0));
    e.type = telbox::readInt(record, 4);
    e.value = telbox::readInt(record, 8);
    QByteArray text = record.mid(12, 46);
    // Blanks, zero bytes and other control characters around the number go.
    int b = 0, end = int(text.size());
    while (b < end && quint8(text.at(b)) <= 32)
        ++b;
    while (end > b && quint8(text.at(end - 1)) <= 32)
        --end;
    e.text = FromDeviceText(text.mid(b, end - b));
    return e;
}

QByteArray MakeTelEventRecord(const TTelEvent& e)
{
    QByteArray r(64, '\0');
    r[0] = char(e.channel);
    qToLittleEndian<qint32>(e.type, r.data() + 4);
    qToLittleEndian<qint32>(e.value, r.data() + 8);
    const QByteArray text = ToDeviceText(e.text).left(46);
    r.replace(12, text.size(), text);
    return r;
}

TTelBoxBinding& TelBoxBinding()
{
    static TTelBoxBinding b{[] { return QLibrary(QStringLiteral("TmA4DrvM")).load(); },
                            [] { return telbox::LibraryTelBox::load(); }};
    return b;
}

bool TelBoxDriverExists() { return TelBoxBinding().exists && TelBoxBinding().exists(); }

bool LoadTelBoxDriver()
{
    if (!TelBoxBinding().load)
        return false;
    auto d = TelBoxBinding().load();
    if (!d)
        return false;
    telbox::driver() = std::move(d);
    return true;
}

TTelBoxDriver* TelBox() { return telbox::driver().get(); }

void ResetTelBoxDriver() { telbox::driver().reset(); }

quint32 GetVolumeSerialKey()
{
    struct statvfs st {};
    if (statvfs("/", &st) != 0)
        return 0;
    return quint32(st.f_fsid);
}

QString FormatTelSerial(quint64 serial) { return QStringLiteral("%1").arg(serial, 10, 16, QLatin1Char('0')).toUpper().right(10); }

QString PcKey() { return FormatTelSerial(GetVolumeSerialKey()); }

// ---- the simulated box

int TSimulatedTelBox::TV_Initialize()
{
    m_state->log << QStringLiteral("Initialize");
    return m_state->initialize;
}
void TSimulatedTelBox::TV_Disable() { m_state->log << QStringLiteral("Disable"); }
short TSimulatedTelBox::TV_GetChannels() { return m_state->channels; }
int TSimulatedTelBox::TV_GetEvent(int channel, QByteArray& record)
{
    QList<TTelEvent>& queue = m_state->events[channel];
    if (queue.isEmpty())
        return 0;
    record = MakeTelEventRecord(queue.takeFirst());
    return 1;
}
bool TSimulatedTelBox::TV_IsTalkState(int channel) { return m_state->talking[channel]; }
void TSimulatedTelBox::TV_OffHookCtrl(int channel) { m_state->log << QStringLiteral("OffHook %1").arg(channel); }
void TSimulatedTelBox::TV_HangUpCtrl(int channel) { m_state->log << QStringLiteral("HangUp %1").arg(channel); }
int TSimulatedTelBox::TV_IsDeviceBusy(int channel) { return m_state->busy[channel] ? 1 : 0; }
int TSimulatedTelBox::TV_StartDial(int channel, const QByteArray& number, int mode)
{
    m_state->log << QStringLiteral("Dial %1 %2 %3").arg(channel).arg(QString::fromLatin1(number)).arg(mode);
    const auto it = m_state->dialResult.find(channel);
    return it == m_state->dialResult.end() ? 1 : it->second;
}
void TSimulatedTelBox::TV_StopDial(int channel) { m_state->log << QStringLiteral("StopDial %1").arg(channel); }
void TSimulatedTelBox::TV_OpenLinePlay(int channel) { m_state->log << QStringLiteral("LinePlay %1").arg(channel); }
void TSimulatedTelBox::TV_StartRecordFile(int channel, const QByteArray& path, int, int)
{
    m_state->log << QStringLiteral("Record %1 %2").arg(channel).arg(FromDeviceText(path));
}
void TSimulatedTelBox::TV_StopRecordFile(int channel, int, int) { m_state->log << QStringLiteral("StopRecord %1").arg(channel); }
bool TSimulatedTelBox::TV_GetInitState(int channel)
{
    const auto it = m_state->initState.find(channel);
    return it == m_state->initState.end() || it->second;
}
bool TSimulatedTelBox::TV_ReInit(int channel) { return m_state->reInit[channel]; }
quint32 TSimulatedTelBox::TV_GetSerial(int channel) { return m_state->serials[channel]; }

namespace telbox {
const QString kLineSection = QStringLiteral("EquipmentConfig");
constexpr int kLineNumbers = 8;
QString lineKey(const char* name, int n) { return QStringLiteral("%1_%2_").arg(QLatin1String(name)).arg(n) + PcKey(); }
} // namespace telbox

QList<TCallerLine> ReadCallerLines()
{
    using namespace telbox;
    const int count = ReadClientIni(QStringLiteral("POST_COUNT_") + PcKey(), QStringLiteral("0"), kLineSection).toInt();
    QList<TCallerLine> out;
    for (int n = 0; n < std::max(count, kLineNumbers); ++n) {
        TCallerLine l{n, ReadClientIni(lineKey("Line", n), QString(), kLineSection),
                      ReadClientIni(lineKey("SerialNo", n), QString(), kLineSection),
                      ReadClientIni(lineKey("Tel", n), QString(), kLineSection)};
        if (!l.line.trimmed().isEmpty() || !l.serial.isEmpty() || !l.telephone.isEmpty())
            out << l;
    }
    return out;
}

void WriteCallerLines(const QList<TCallerLine>& lines)
{
    using namespace telbox;
    for (int n = 0; n < kLineNumbers; ++n) {
        const auto it = std::find_if(lines.begin(), lines.end(), [n](const TCallerLine& l) { return l.n == n; });
        const TCallerLine l = it == lines.end() ? TCallerLine{n, {}, {}, {}} : *it;
        WriteClientIni(lineKey("Line", n), l.line, kLineSection);
        WriteClientIni(lineKey("SerialNo", n), l.serial, kLineSection);
        WriteClientIni(lineKey("Tel", n), l.telephone, kLineSection);
    }
    WriteClientIni(QStringLiteral("POST_COUNT_") + PcKey(), QString::number(lines.size()), kLineSection);
}
