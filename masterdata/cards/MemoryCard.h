#pragma once
// The card reader object: one reader of one kind, over the kind's vendor library. The reader
// hides the differences of the ten kinds (contact memory cards SLE4428 and SLE4442, contactless
// MIFARE-type cards, magnetic stripes) behind one set of operations; its layout list says where
// each on-card field sits. Vendor libraries are Windows DLLs that this platform has none of: a
// kind's library is the simulated device when the client ini says so (section "Library", the
// library's name, e.g. "Dcic32", = "simulated"), or what SetCardLibraryLoader installs.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace ycb::members {

enum class ReadICTypeSet : int {
    DC_4428,
    MW_4428,
    DC_4442,
    MW_4442,
    LK481_4442,
    LK481_4428,
    LK60X_MAG,
    DH_MF_800,
    MW_RF_EYE,
    MW_RF_35,
};

// The kind's name as the ini stores it ("DC_4428" ...); false for a text outside the list. The
// RF kinds are also known by their long names ("明华读卡器_MW_RF_EYE").
bool ReadICTypeFromText(const QString& text, ReadICTypeSet& kind);
QString ReadICTypeName(ReadICTypeSet kind);
// "Dcic32.dll", "Mwic_32.dll", ...
QString CardLibraryName(ReadICTypeSet kind);
bool IsMemoryCardKind(ReadICTypeSet kind); // DC, MW and LK kinds
bool Is4442Kind(ReadICTypeSet kind);
bool IsRfKind(ReadICTypeSet kind);

// The card makers' common delivery key of contactless cards.
inline constexpr const char* kCardDeliveryKey = "FFFFFFFFFFFF";

// A reader error: the library's code and its text.
struct TCardError : std::runtime_error {
    TCardError(int code, const QString& text);
    int code;
};
QString CardErrorText(int code);
[[noreturn]] void RaiseCardError(int code);
void ShowCardError(int code);

// One loaded vendor library, as the reader calls it. Results follow the vendors: negative is an
// error for the memory-card, mwrf and magnetic calls; the MasterRD-style RF calls of DH_MF_800
// treat any non-zero result as an error (but RfWrite, where only a negative one is).
class TCardLibrary {
public:
    virtual ~TCardLibrary() = default;
    // Contact memory cards.
    virtual int InitComm(int port, int baud) = 0; // device handle, or a negative error
    virtual int ExitComm(int device) = 0;
    virtual int Status(int device) = 0;
    virtual int InitType(int device, int cardType) = 0;
    virtual int WhatIsType(int device) = 0;
    virtual int ReadBytes(int device, int offset, int length, QByteArray& out) = 0;
    virtual int WriteBytes(int device, int offset, const QByteArray& data) = 0;
    virtual int ReadCount(int device) = 0; // password attempts left
    virtual int CheckPass(int device, const QByteArray& password) = 0;
    virtual int ChangePass(int device, const QByteArray& password) = 0;
    virtual int PowerDown(int device) = 0;
    virtual int Beep(int device, int duration) = 0;
    // Contactless cards.
    virtual int RfInit(int port, int baud) = 0;
    virtual int RfCard(int device) = 0; // request, anticollision and select
    virtual int RfLoadKey(int device, int sector, const QByteArray& key) = 0;
    // An empty key authenticates with the key loaded for the block's sector.
    virtual int RfAuthenticate(int device, int block, const QByteArray& key) = 0;
    virtual int RfRead(int device, int block, QByteArray& out) = 0;
    virtual int RfWrite(int device, int block, const QByteArray& data) = 0;
    virtual int RfHalt(int device) = 0;
    virtual int RfExit(int device) = 0;
    // Magnetic reader-writer; the port text reads like "COM1: baud=9600".
    virtual int MagRead(const QString& portSpec, QByteArray& buffer) = 0;
    virtual int MagWrite(const QString& portSpec, const QByteArray& data) = 0;
};

// Loads the library of a kind; null when it cannot be loaded. Null restores the default loader.
using TCardLibraryLoader = std::function<std::unique_ptr<TCardLibrary>(ReadICTypeSet kind)>;
void SetCardLibraryLoader(TCardLibraryLoader loader);

// The reader. Operations that "fail" raise TCardError; ReadField and its typed forms never raise.
class TSZDCMemoryCard {
public:
    TSZDCMemoryCard();
    ~TSZDCMemoryCard(); // closes an opened reader
    TSZDCMemoryCard(const TSZDCMemoryCard&) = delete;
    TSZDCMemoryCard& operator=(const TSZDCMemoryCard&) = delete;

    int port = 32767;
    QString sPort;
    int CardType = 32767;
    ReadICTypeSet ReadICType = ReadICTypeSet::DC_4428;
    int Baud = 9600;
    // One "offset:length:value:name" line per on-card field.
    QStringList IOList;
    QString FactoryPassword = QString::fromLatin1(kCardDeliveryKey);

    bool Opened = false, TypeSet = false, Ready = false;

    void LoadDriver();
    int Open();
    int GetStatus();
    int RequestCard();
    int CheckPassword(const QString& password);
    int ChangePassword(const QString& password);
    bool ReplacePassword(const QString& oldPassword, const QString& newPassword);
    int ReadErrorCount();
    QByteArray ReadBlock(int offset, int length, const QString& key);
    QByteArray ReadM1Block(int block, const QString& key);
    QByteArray ReadRFBlock(int block);
    int WriteBlock(int offset, int length, const QString& text);
    QString ReadField(int index, const QString& key);
    QString ReadDateField(int index);
    QString ReadNumberField(int index);
    void SetFieldValue(int index, const QString& value);
    void WriteField(int index, const QString& password, const QString& value);
    void WriteAllFields(const QString& password);
    void WriteAllFieldsByKey(const QString& key);
    QString ReadMagTrack();
    bool WriteMagTrack(const QString& text);
    void Beep();
    int PowerDown();
    int Close();

private:
    int initCardType();
    int authenticate(int block, const QString& key);
    int device = -1;
    std::unique_ptr<TCardLibrary> library;
};

// The magnetic reader-writer: track 2 of a swiped card, or writes one; every failure is shown
// in a message box ("警告！") and answers empty / false.
QString ReadMagCard(TCardLibrary& library, const QString& portName, int speed);
bool WriteMagCard(TCardLibrary& library, const QString& portName, int speed, const QString& text);

// The DH_MF_800 block form of a field text: fitted to 16 bytes, reversed, each byte with its two
// hexadecimal digits swapped; and back.
QByteArray EncodeM1Block(const QByteArray& text16);
QByteArray DecodeM1Block(const QByteArray& block);
// Key text to the 6 key bytes (the first 12 hexadecimal digits, two by two).
QByteArray CardKeyBytes(const QString& key);

} // namespace ycb::members
