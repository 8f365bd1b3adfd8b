#pragma once
// The caller-ID telephone box: the vendor driver's calls behind an interface of our own. The
// binding finds and loads a driver (a shared library where a workstation has one, or the
// simulated box of the tests and demos); the callers then poll events, take and release lines,
// dial and record through it. Also the key of this PC under which the line settings are kept.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <memory>

// One event of a channel, as the 64-byte event record carries it.
struct TTelEvent {
    int channel = 0;
    int type = 0;
    int value = 0;
    QString text; // the caller's number for types 30 and 32
};
// The record: channel at 0 (1 byte), type at 4, value at 8 (32-bit signed, little-endian),
// 46 bytes of ANSI text at 12, trimmed of blanks and control characters.
TTelEvent ParseTelEventRecord(const QByteArray& record);
QByteArray MakeTelEventRecord(const TTelEvent& event);

class TTelBoxDriver {
public:
    virtual ~TTelBoxDriver() = default;
    virtual int TV_Initialize() = 0;
    virtual void TV_Disable() = 0;
    virtual short TV_GetChannels() = 0;
    // Above 0 when an event of that channel was taken into `record` (64 bytes).
    virtual int TV_GetEvent(int channel, QByteArray& record) = 0;
    virtual bool TV_IsTalkState(int channel) = 0;
    virtual void TV_OffHookCtrl(int channel) = 0;
    virtual void TV_HangUpCtrl(int channel) = 0;
    virtual int TV_IsDeviceBusy(int channel) = 0;
    virtual int TV_StartDial(int channel, const QByteArray& number, int mode) = 0;
    virtual void TV_StopDial(int channel) = 0;
    virtual void TV_OpenLinePlay(int channel) = 0;
    virtual void TV_StartRecordFile(int channel, const QByteArray& path, int a, int b) = 0;
    virtual void TV_StopRecordFile(int channel, int a, int b) = 0;
    virtual bool TV_GetInitState(int channel) = 0;
    virtual bool TV_ReInit(int channel) = 0;
    virtual quint32 TV_GetSerial(int channel) = 0;
};

// How the program finds and loads the driver; tests and demos put the simulated box here.
struct TTelBoxBinding {
    std::function<bool()> exists;
    std::function<std::unique_ptr<TTelBoxDriver>()> load;
};
TTelBoxBinding& TelBoxBinding();

bool TelBoxDriverExists();
// Loads (again) and keeps the driver; false when it cannot be loaded.
bool LoadTelBoxDriver();
// The loaded driver; null before LoadTelBoxDriver succeeded.
TTelBoxDriver* TelBox();
void ResetTelBoxDriver();

// The volume serial number of the system disk; 0 when it cannot be read.
quint32 GetVolumeSerialKey();
// 10 upper-case hexadecimal digits.
QString FormatTelSerial(quint64 serial);
QString PcKey();

// A box of our own for tests and demos: events are queued per channel, every driver call is
// written to `log`, and busy channels, dial results and serials are set by the test.
class TSimulatedTelBox : public TTelBoxDriver {
public:
    struct State {
        int initialize = 1;
        short channels = 1;
        std::map<int, QList<TTelEvent>> events;
        std::map<int, bool> talking, busy, initState, reInit;
        std::map<int, int> dialResult; // default 1
        std::map<int, quint32> serials;
        QStringList log;
    };
    explicit TSimulatedTelBox(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    int TV_Initialize() override;
    void TV_Disable() override;
    short TV_GetChannels() override;
    int TV_GetEvent(int channel, QByteArray& record) override;
    bool TV_IsTalkState(int channel) override;
    void TV_OffHookCtrl(int channel) override;
    void TV_HangUpCtrl(int channel) override;
    int TV_IsDeviceBusy(int channel) override;
    int TV_StartDial(int channel, const QByteArray& number, int mode) override;
    void TV_StopDial(int channel) override;
    void TV_OpenLinePlay(int channel) override;
    void TV_StartRecordFile(int channel, const QByteArray& path, int a, int b) override;
    void TV_StopRecordFile(int channel, int a, int b) override;
    bool TV_GetInitState(int channel) override;
    bool TV_ReInit(int channel) override;
    quint32 TV_GetSerial(int channel) override;

private:
    std::shared_ptr<State> m_state;
};

// This PC's lines (client ini EquipmentConfig, keys ending in the PC key), by line number - 1.
// Each line is kept under its own number and POST_COUNT_ holds how many were saved; readers look
// at every one of the eight numbers, so lines other than 线路1 … 线路k are found too, and a save
// blanks the lines it no longer lists.
struct TCallerLine {
    int n = 0;
    QString line, serial, telephone;
};
QList<TCallerLine> ReadCallerLines();
void WriteCallerLines(const QList<TCallerLine>& lines);
