/*
 * Drives contact chip cards, radio cards and magnetic stripes through one interface, TCardLibrary,
 * and keeps the card's fields in IOList as lines of the form offset:length:value. ReadICType
 * selects the branch in the card methods. Open loads the library, connects and selects the card;
 * field methods parse a line, fit its text to a byte length and go through the block methods;
 * Close releases everything. Negative library results mostly become a TCardError through checked
 * and checkedNonZero.
 */
#include "masterdata/cards/MemoryCard.h"

#include "masterdata/cards/SimulatedCard.h"

#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/lookup/Gbk.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

namespace ycb::members {

namespace cardio {

// Field texts travel to the card as the GBK bytes the holder names take there.
QByteArray toBytes(const QString& text)
{
    // Lengths on the card count these bytes, not characters: a Chinese character takes two.
    QStringEncoder gbk("GBK");
    return gbk.encode(text);
}

QString fromBytes(const QByteArray& bytes)
{
    QStringDecoder gbk("GBK");
    return gbk.decode(bytes);
}

// The text fitted to exactly `length` bytes: cut on a character, padded with spaces.
QByteArray fitBytes(const QString& text, int length)
{
    // With a length of 5, three Chinese characters (6 bytes) shrink to two plus one space, so no
    // half character reaches the card. A negative length counts as 0.
    QByteArray b = toBytes(GbkLeft(text, qMax(0, length)));
    if (b.size() < length)
        b.append(QByteArray(length - b.size(), ' '));
    return b;
}

// Returns the text as the card will hold it, padding included, so that IOList and card agree after
// a write.
QString fitText(const QString& text, int length)
{
    return fromBytes(fitBytes(text, length));
}

// One parsed IOList line. For radio cards offset is a block number. parts tells a missing value
// from an empty one: "32:10" has two parts, "32:10:" has three.
struct Line {
    bool ok = false; // offset and length present
    int offset = 0, length = 0, parts = 0;
    QString value;
};

// An index outside the list or a line without a length gives ok = false, so callers need no range
// check of their own. ok doesn't promise valid numbers.
Line parseLine(const QStringList& list, int index)
{
    Line l;
    if (index < 0 || index >= list.size())
        return l;
    const QStringList p = list.at(index).split(QLatin1Char(':'));
    l.parts = int(p.size());
    if (p.size() < 2)
        return l;
    l.offset = p.at(0).trimmed().toInt();
    l.length = p.at(1).trimmed().toInt(); // not a number counts as 0
    l.value = p.size() > 2 ? p.at(2) : QString();
    l.ok = true;
    return l;
}

bool isHexText(const QString& text)
{
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

// The first 2n hexadecimal digits as n bytes, short texts padded with zero bytes.
QByteArray hexBytes(const QString& text, int n)
{
    // "12AB" with n = 3 gives the bytes 12 AB 00; digits beyond 2n are ignored.
    QByteArray b = QByteArray::fromHex(text.left(2 * n).toLatin1());
    if (b.size() < n)
        b.append(QByteArray(n - b.size(), '\0'));
    return b.left(n);
}

// Narrower than QChar::isDigit, which also accepts full-width and other Unicode digits.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits pass in any case and allowed names the extra characters: with "-." the text "约12.50元"
// becomes "12.50".
QString keepChars(const QString& text, const QString& allowed)
{
    QString out;
    for (QChar c : text)
        if (isAsciiDigit(c) || allowed.contains(c))
            out += c;
    return out;
}

void warnMag(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告！"), text, QStringLiteral("myok"), answer);
}

QString magPortSpec(const QString& portName, int speed)
{
    return portName + QStringLiteral(": baud=") + QString::number(speed);
}

bool isMwMemory(ReadICTypeSet k)
{
    return k == ReadICTypeSet::MW_4428 || k == ReadICTypeSet::MW_4442;
}

bool isMwRf(ReadICTypeSet k)
{
    return k == ReadICTypeSet::MW_RF_EYE || k == ReadICTypeSet::MW_RF_35;
}

bool isLk(ReadICTypeSet k)
{
    return k == ReadICTypeSet::LK481_4442 || k == ReadICTypeSet::LK481_4428;
}

// The length of the card password: 4442 cards take 3 bytes (6 hexadecimal digits), the other
// memory cards 2 bytes (4 digits).
int passwordBytes(ReadICTypeSet k)
{
    return Is4442Kind(k) ? 3 : 2;
}

// A negative library result raises; the result otherwise.
int checked(int result)
{
    if (result < 0)
        RaiseCardError(result);
    return result;
}

// For calls where 0 is the only success. A positive result raises here, while checked lets it pass
// as a handle or a count.
int checkedNonZero(int result)
{
    if (result != 0)
        RaiseCardError(result);
    return result;
}

struct KindInfo {
    ReadICTypeSet kind;
    const char* name;
    const char* longName;
    const char* library;
};

// kindInfo uses the enum value as index, so the rows must stand in the order of ReadICTypeSet. A
// new kind needs its row at the matching place.
const KindInfo kKinds[] = {
    {ReadICTypeSet::DC_4428, "DC_4428", nullptr, "Dcic32.dll"},
    {ReadICTypeSet::MW_4428, "MW_4428", nullptr, "Mwic_32.dll"},
    {ReadICTypeSet::DC_4442, "DC_4442", nullptr, "Dcic32.dll"},
    {ReadICTypeSet::MW_4442, "MW_4442", nullptr, "Mwic_32.dll"},
    {ReadICTypeSet::LK481_4442, "LK481_4442", nullptr, "Lkic32.dll"},
    {ReadICTypeSet::LK481_4428, "LK481_4428", nullptr, "Lkic32.dll"},
    {ReadICTypeSet::LK60X_MAG, "LK60X_MAG", nullptr, "Lk60xWIN.dll"},
    {ReadICTypeSet::DH_MF_800, "DH_MF_800", "达华读卡器_DH_MF_800", "MasterRD.dll"},
    {ReadICTypeSet::MW_RF_EYE, "MW_RF_EYE", "明华读卡器_MW_RF_EYE", "mwrf32.dll"},
    {ReadICTypeSet::MW_RF_35, "MW_RF_35", "明华读卡器_MW_RF_35", "mwrf32.dll"},
};

const KindInfo& kindInfo(ReadICTypeSet k)
{
    return kKinds[int(k)];
}

// Looks up a client setting named after the library without its extension, such as "Dcic32". Only
// the value "simulated", in any case, yields a library. An unreadable setting gives null like an
// absent one, and LoadDriver turns that into error 17.
std::unique_ptr<TCardLibrary> defaultLoader(ReadICTypeSet kind)
{
    QString key = QString::fromLatin1(kindInfo(kind).library);
    key.chop(4); // ".dll"
    QString setting;
    try {
        setting = ReadClientIni(key, QString(), QStringLiteral("Library")).trimmed();
    } catch (const std::exception&) {
        return nullptr;
    }
    if (setting.compare(QLatin1String("simulated"), Qt::CaseInsensitive) == 0)
        return CreateSimulatedCardLibrary(kind);
    return nullptr; // the vendors ship Windows libraries only
}

QByteArray swapBlock(const QByteArray& bytes, char pad);

// The static inside the function is built on first use, so a loader can be set before other
// globals exist. While it is empty, LoadDriver uses defaultLoader.
TCardLibraryLoader& loader()
{
    static TCardLibraryLoader l;
    return l;
}

} // namespace cardio

bool ReadICTypeFromText(const QString& text, ReadICTypeSet& kind)
{
    const QString t = text.trimmed();
    for (const cardio::KindInfo& k : cardio::kKinds) {
        // Short names are plain ASCII; the long ones contain Chinese and must be read as UTF-8.
        // The comparison is case-sensitive, and kind stays unchanged when nothing matches.
        if (t == QLatin1String(k.name) || (k.longName && t == QString::fromUtf8(k.longName))) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

QString ReadICTypeName(ReadICTypeSet kind)
{
    return QLatin1String(cardio::kindInfo(kind).name);
}

QString CardLibraryName(ReadICTypeSet kind)
{
    return QLatin1String(cardio::kindInfo(kind).library);
}

// Rests on the enum order: the memory kinds come first and end with LK481_4428. A kind inserted
// among them counts as a memory card.
bool IsMemoryCardKind(ReadICTypeSet kind)
{
    return int(kind) <= int(ReadICTypeSet::LK481_4428);
}

bool Is4442Kind(ReadICTypeSet kind)
{
    return kind == ReadICTypeSet::DC_4442 || kind == ReadICTypeSet::MW_4442 || kind == ReadICTypeSet::LK481_4442;
}

// The radio kinds run from DH_MF_800 to the end of the enum. LK60X_MAG lies between the groups and
// belongs to neither.
bool IsRfKind(ReadICTypeSet kind)
{
    return int(kind) >= int(ReadICTypeSet::DH_MF_800);
}

// what() carries the message as UTF-8, while code keeps the library's number with its sign.
TCardError::TCardError(int c, const QString& text) : std::runtime_error(text.toStdString()), code(c) {}

QString CardErrorText(int code)
{
    // The sign is dropped, so a library's -1 and 1 give the same text and the message shows the
    // positive number.
    const int a = code < 0 ? -code : code;
    const char* text = nullptr;
    switch (a) {
    case 1: text = "错误%1,未找到读卡器或没有插入会员卡!"; break;
    case 2: text = "错误%1,不支持该函数"; break;
    case 3: text = "错误%1,函数使用不符错误"; break;
    case 17:
        // Returned directly because this text has no place for the number.
        return QStringLiteral("读卡器初始化失败，请检查是否正确连接读卡器或正确设置参数,如果不使用硬件读卡器。请更改会员配置。");
    case 128: text = "错误%1,读错误"; break;
    case 129: text = "错误%1,写错误"; break;
    case 130: text = "错误%1,通讯错误"; break;
    case 131: text = "错误%1,异或和检验错误"; break;
    case 132: text = "错误%1,通讯超时"; break;
    case 133: text = "错误%1,校验密码错误"; break;
    case 134: text = "错误%1,无卡错误"; break;
    case 135: text = "错误%1,函数参数格式错误"; break;
    default: text = "错误:%1,其它错误"; break;
    }
    return QString::fromUtf8(text).arg(a);
}

void RaiseCardError(int code)
{
    throw TCardError(code, CardErrorText(code));
}

void ShowCardError(int code)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), CardErrorText(code), QStringLiteral("myok"), answer);
}

void SetCardLibraryLoader(TCardLibraryLoader l)
{
    cardio::loader() = std::move(l);
}

// The block form is its own inverse: bytes reversed, each byte's two hexadecimal digits swapped.
QByteArray cardio::swapBlock(const QByteArray& bytes, char pad)
{
    // pad matters only for input shorter than 16 bytes: encoding fills up with spaces, decoding
    // with zero bytes.
    QByteArray t = bytes.left(16);
    if (t.size() < 16)
        t.append(QByteArray(16 - t.size(), pad));
    QByteArray out(16, '\0');
    for (int i = 0; i < 16; ++i) {
        // Unsigned, so that the right shift brings in zeros. The byte B0 gives B00 | 0B = B0B,
        // which the cast cuts to 0B. A first byte of 41 ends up as the last byte, 14.
        const auto c = quint8(t.at(15 - i));
        out[i] = char(quint8((c << 4) | (c >> 4)));
    }
    return out;
}

QByteArray EncodeM1Block(const QByteArray& text16)
{
    return cardio::swapBlock(text16, ' ');
}

QByteArray DecodeM1Block(const QByteArray& block)
{
    return cardio::swapBlock(block, '\0');
}

// A sector key has 6 bytes, written as 12 hexadecimal digits; a shorter key is filled with zero
// bytes.
QByteArray CardKeyBytes(const QString& key)
{
    return cardio::hexBytes(key, 6);
}

// ---------------------------------------------------------------------------------------------

TSZDCMemoryCard::TSZDCMemoryCard() = default;

TSZDCMemoryCard::~TSZDCMemoryCard()
{
    // Close raises when the library reports an error, and an exception leaving a destructor would
    // end the program, so it is swallowed here.
    if (Opened) {
        try {
            Close();
        } catch (...) {
        }
    }
}

void TSZDCMemoryCard::LoadDriver()
{
    // A loaded library is kept and not chosen again, so ReadICType has to be set before the first
    // call that loads it.
    if (library)
        return;
    library = cardio::loader() ? cardio::loader()(ReadICType) : cardio::defaultLoader(ReadICType);
    if (!library)
        RaiseCardError(17);
}

// Only the DC and LK memory readers are told the card type; for the other kinds there is nothing
// to set. Failure comes as an exception, not as a false result.
int TSZDCMemoryCard::initCardType()
{
    if (IsMemoryCardKind(ReadICType) && !cardio::isMwMemory(ReadICType)) {
        cardio::checked(library->InitType(device, qint16(CardType)));
        return true;
    }
    return true;
}

// Connects in the way of the reader kind and then sets the three states in order: Opened, TypeSet,
// Ready. A failed connection isn't raised in every branch, so callers must look at Opened or Ready
// and not only at the result. A second call while open returns 0 and leaves the device alone.
int TSZDCMemoryCard::Open()
{
    LoadDriver();
    if (Opened)
        return 0;
    using K = ReadICTypeSet;
    int result = 0;
    const K k = ReadICType;
    if (IsMemoryCardKind(k)) {
        result = library->InitComm(qint16(port), Baud);
        // A result of 0 or more is the device handle for all later calls. A negative one is
        // returned to the caller and Opened stays false.
        if (result >= 0) {
            device = result;
            // LK readers detect the card type themselves; initCardType passes this value on, so it
            // has to be read first.
            if (cardio::isLk(k))
                CardType = library->WhatIsType(device);
            Opened = true;
        }
    } else if (k == K::LK60X_MAG) {
        // A stripe reader has no connection to hold: each track call names the port itself.
        Opened = TypeSet = Ready = true;
        return 0;
    } else if (k == K::DH_MF_800) {
        device = library->RfInit(port, Baud);
        // No card on the reader raises here, before Opened is set.
        cardio::checkedNonZero(library->RfCard(0));
        Opened = true;
    } else {
        const int p = port < 0 ? 0 : port;
        result = library->RfInit(qint16(p), Baud);
        device = result;
        // Loads the key for all 16 sectors into the reader up front. That is why ReadRFBlock and
        // authenticate pass an empty key for these kinds.
        for (int sector = 0; sector < 16; ++sector)
            library->RfLoadKey(device, sector, CardKeyBytes(FactoryPassword));
        const int card = library->RfCard(device);
        // Shown instead of raised: the box appears, Opened stays false, and RequestCard can select
        // a card later.
        if (card != 0)
            ShowCardError(card);
        else
            Opened = true;
    }
    if (Opened) {
        // An exception from these two calls leaves Opened true and Ready false, so the destructor
        // still closes the port.
        TypeSet = initCardType() != 0;
        if (TypeSet && GetStatus() >= 0)
            Ready = true;
    }
    return result;
}

int TSZDCMemoryCard::GetStatus()
{
    // Radio and stripe kinds report 1 without asking the device, which lets Open set Ready for
    // them.
    if (!IsMemoryCardKind(ReadICType))
        return 1;
    return cardio::checked(library->Status(device));
}

// Selects the card again on an open radio reader. It doesn't load the library itself and touches
// neither TypeSet nor Ready.
int TSZDCMemoryCard::RequestCard()
{
    if (!library)
        return 0;
    if (ReadICType == ReadICTypeSet::DH_MF_800) {
        cardio::checkedNonZero(library->RfCard(0));
        Opened = true;
    } else if (cardio::isMwRf(ReadICType)) {
        cardio::checkedNonZero(library->RfCard(device));
        Opened = true;
    }
    return 0;
}

// Memory cards only; other kinds return 0, which callers read as passed. The library must already
// be loaded, since it is used here without a test.
int TSZDCMemoryCard::CheckPassword(const QString& password)
{
    if (!IsMemoryCardKind(ReadICType))
        return 0;
    return cardio::checked(library->CheckPass(device, cardio::hexBytes(password, cardio::passwordBytes(ReadICType))));
}

int TSZDCMemoryCard::ChangePassword(const QString& password)
{
    if (!IsMemoryCardKind(ReadICType))
        return 0;
    return cardio::checked(library->ChangePass(device, cardio::hexBytes(password, cardio::passwordBytes(ReadICType))));
}

bool TSZDCMemoryCard::ReplacePassword(const QString& oldPassword, const QString& newPassword)
{
    if (!cardio::isHexText(oldPassword) || !cardio::isHexText(newPassword))
        throw std::runtime_error(QStringLiteral("销售点码错误").toStdString());
    // The card must accept the old password before it takes a new one. checked raises on a
    // negative result, so a refusal arrives as an exception rather than as false.
    return CheckPassword(oldPassword) >= 0 && ChangePassword(newPassword) >= 0;
}

int TSZDCMemoryCard::ReadErrorCount()
{
    // The 0 for other kinds means nothing was counted; WriteAllFields treats it as too few
    // attempts.
    if (!IsMemoryCardKind(ReadICType))
        return 0;
    return cardio::checked(library->ReadCount(device));
}

// offset and length are bytes on a memory card. On radio cards offset is the block number and
// length is ignored, since a whole block is read.
QByteArray TSZDCMemoryCard::ReadBlock(int offset, int length, const QString& key)
{
    if (IsMemoryCardKind(ReadICType)) {
        QByteArray out;
        cardio::checked(library->ReadBytes(device, offset, length, out));
        return out;
    }
    if (ReadICType == ReadICTypeSet::DH_MF_800)
        return ReadM1Block(offset, key);
    if (cardio::isMwRf(ReadICType))
        return ReadRFBlock(offset);
    return {};
}

QByteArray TSZDCMemoryCard::ReadM1Block(int block, const QString& key)
{
    // The block has to be unlocked with its key before the read. This reader is addressed as
    // device 0, not by the handle from Open.
    cardio::checkedNonZero(library->RfAuthenticate(0, block, CardKeyBytes(key)));
    QByteArray raw;
    cardio::checkedNonZero(library->RfRead(0, block, raw));
    return DecodeM1Block(raw);
}

QByteArray TSZDCMemoryCard::ReadRFBlock(int block)
{
    cardio::checkedNonZero(library->RfAuthenticate(device, block, QByteArray()));
    QByteArray raw;
    cardio::checked(library->RfRead(device, block, raw));
    // Blocks of the MW radio readers are used as they come, without the swap that ReadM1Block
    // undoes; WriteBlock keeps the same difference.
    return raw.left(16);
}

// Does not authenticate: callers check the password or unlock the block first. Radio blocks are
// filled to 16 bytes whatever length says, and DH_MF_800 blocks are also swapped. Stripe kinds get
// -1, which is returned and not raised.
int TSZDCMemoryCard::WriteBlock(int offset, int length, const QString& text)
{
    if (IsMemoryCardKind(ReadICType))
        return cardio::checked(library->WriteBytes(device, offset, cardio::fitBytes(text, length)));
    if (ReadICType == ReadICTypeSet::DH_MF_800)
        return cardio::checked(library->RfWrite(0, offset, EncodeM1Block(cardio::fitBytes(text, 16))));
    if (cardio::isMwRf(ReadICType))
        return cardio::checked(library->RfWrite(device, offset, cardio::fitBytes(text, 16)));
    return -1;
}

// Each failure gives an empty text, so a caller can't tell an unreadable field from a blank one.
QString TSZDCMemoryCard::ReadField(int index, const QString& key)
{
    const cardio::Line l = cardio::parseLine(IOList, index);
    if (!l.ok || !library)
        return {};
    try {
        QByteArray bytes;
        if (IsMemoryCardKind(ReadICType)) {
            bytes = ReadBlock(l.offset, l.length, key).left(l.length);
            // The text ends at the first zero byte; spaces added by fitBytes are removed by the
            // trim below.
            const int zero = bytes.indexOf('\0');
            if (zero >= 0)
                bytes.truncate(zero);
        } else if (ReadICType == ReadICTypeSet::DH_MF_800) {
            bytes = ReadM1Block(l.offset, key);
        } else if (cardio::isMwRf(ReadICType)) {
            bytes = ReadRFBlock(l.offset);
        }
        return cardio::fromBytes(bytes).trimmed();
    } catch (...) {
        return {};
    }
}

QString TSZDCMemoryCard::ReadDateField(int index)
{
    const QString t = cardio::keepChars(ReadField(index, QString::fromLatin1(kCardDeliveryKey)), QStringLiteral("-"));
    // Only the length is tested: "2024-05-01" has 10 characters. A blank or unreadable field gives
    // the fixed date, so callers get a date text in either case.
    return t.size() == 10 ? t : QStringLiteral("2001-01-01");
}

QString TSZDCMemoryCard::ReadNumberField(int index)
{
    const QString t = cardio::keepChars(ReadField(index, QString::fromLatin1(kCardDeliveryKey)), QStringLiteral("-."));
    // "0" keeps a blank or unreadable field usable as a number.
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Changes the list only, not the card. Offset and length are kept and everything after them is
// replaced.
void TSZDCMemoryCard::SetFieldValue(int index, const QString& value)
{
    const cardio::Line l = cardio::parseLine(IOList, index);
    if (!l.ok)
        return;
    const QStringList p = IOList.at(index).split(QLatin1Char(':'));
    IOList[index] = p.at(0) + QLatin1Char(':') + p.at(1) + QLatin1Char(':') + value;
}

// Returns the library's code without raising, so the caller decides what a failure means. Memory
// cards return 0, as their password is checked once for the whole card.
int TSZDCMemoryCard::authenticate(int block, const QString& key)
{
    if (ReadICType == ReadICTypeSet::DH_MF_800)
        return library->RfAuthenticate(0, block, CardKeyBytes(key));
    if (cardio::isMwRf(ReadICType))
        return library->RfAuthenticate(device, block, QByteArray());
    return 0;
}

// password is the card password for a memory card and the block key for a radio card. The driver
// is loaded here, but the port must already be open.
void TSZDCMemoryCard::WriteField(int index, const QString& password, const QString& value)
{
    if (IOList.isEmpty())
        return;
    LoadDriver();
    if (IsMemoryCardKind(ReadICType))
        CheckPassword(password);
    const cardio::Line l = cardio::parseLine(IOList, index);
    if (!l.ok)
        return;
    const QString fitted = cardio::fitText(value, l.length);
    // The list takes the value before the card does, so after a failed write IOList already holds
    // the new text.
    SetFieldValue(index, fitted);
    if (IsRfKind(ReadICType))
        cardio::checkedNonZero(authenticate(l.offset, password));
    // On a radio card a 10-byte field is padded a second time, to the 16 bytes of a block.
    WriteBlock(l.offset, l.length, fitted);
}

// For memory cards only: other kinds count 0 attempts and are refused below; they go through
// WriteAllFieldsByKey. A failed write raises, and the fields before it stay written.
void TSZDCMemoryCard::WriteAllFields(const QString& password)
{
    if (IOList.isEmpty())
        return;
    LoadDriver();
    const int left = ReadErrorCount();
    // Three attempts left are needed to go on, so a wrong password here still leaves two.
    if (left <= 2)
        throw std::runtime_error(
            (QStringLiteral("销售点码核对次数受限，请与软件开发商联系 剩于核对数") + QString::number(left)).toStdString());
    CheckPassword(password);
    for (int i = 0; i < IOList.size(); ++i) {
        const cardio::Line l = cardio::parseLine(IOList, i);
        // A line without a value part is left as it is on the card, while one with an empty value
        // is overwritten with spaces.
        if (l.ok && l.parts >= 3)
            WriteBlock(l.offset, l.length, cardio::fitText(l.value, l.length));
    }
}

void TSZDCMemoryCard::WriteAllFieldsByKey(const QString& key)
{
    if (IOList.isEmpty())
        return;
    LoadDriver();
    for (int i = 0; i < IOList.size(); ++i) {
        const cardio::Line l = cardio::parseLine(IOList, i);
        if (!l.ok || l.parts < 3)
            continue;
        // The key is presented anew for each block, right before its write, because the fields may
        // lie in different sectors.
        authenticate(l.offset, key);
        WriteBlock(l.offset, l.length, cardio::fitText(l.value, l.length));
    }
}

// Works without Open, since the port and speed travel with the call.
QString TSZDCMemoryCard::ReadMagTrack()
{
    LoadDriver();
    return ReadMagCard(*library, sPort, Baud);
}

bool TSZDCMemoryCard::WriteMagTrack(const QString& text)
{
    LoadDriver();
    return WriteMagCard(*library, sPort, Baud, text);
}

void TSZDCMemoryCard::Beep()
{
    if (!library)
        return;
    if (cardio::isMwMemory(ReadICType))
        library->Beep(device, 5);
    else if (cardio::isMwRf(ReadICType))
        library->Beep(device, 20);
}

int TSZDCMemoryCard::PowerDown()
{
    if (!library)
        return 1;
    const ReadICTypeSet k = ReadICType;
    // The LK kinds are not included: like the kinds without a power-down they fall through to 1,
    // without a library call.
    if (k == ReadICTypeSet::DC_4428 || k == ReadICTypeSet::DC_4442 || cardio::isMwMemory(k))
        return cardio::checked(library->PowerDown(device));
    if (cardio::isMwRf(k))
        return library->RfHalt(device);
    return 1;
}

// Ends the connection and drops the library, so the next Open loads one for the kind set by then.
// Stripe readers hold no connection and return at once.
int TSZDCMemoryCard::Close()
{
    const ReadICTypeSet k = ReadICType;
    if (k == ReadICTypeSet::LK60X_MAG)
        return 1;
    int result = 0;
    if (library) {
        if (IsMemoryCardKind(k)) {
            // A negative result raises before the states below are reset, so the object still
            // counts as open afterwards.
            result = cardio::checked(library->ExitComm(device));
        } else if (k == ReadICTypeSet::DH_MF_800) {
            library->RfHalt(0);
            result = cardio::checked(library->RfExit(device));
        } else {
            library->RfHalt(device);
            result = cardio::checked(library->RfExit(device));
        }
    }
    Opened = TypeSet = Ready = false;
    device = -1;
    library.reset();
    return result;
}

// ---------------------------------------------------------------------------------------------

QString ReadMagCard(TCardLibrary& library, const QString& portName, int speed)
{
    QByteArray buffer;
    const int r = library.MagRead(cardio::magPortSpec(portName, speed), buffer);
    const char* failure = nullptr;
    switch (r) {
    case -1: failure = "所选串口打不开"; break;
    case -2:
    case -3: failure = "串口设置错误"; break;
    case -4: failure = "读卡错误"; break;
    case -5: failure = "用户退出"; break;
    default: break;
    }
    if (failure) {
        cardio::warnMag(QString::fromUtf8(failure));
        return {};
    }
    const QString data = QString::fromLatin1(buffer.left(300));
    // Takes the characters between a track's start mark and the next "?", or up to the end when
    // that is missing. "%AB?;123?+45?" gives AB, 123 and 45.
    auto track = [&data](QChar start) {
        const int from = data.indexOf(start);
        if (from < 0)
            return QString();
        const int to = data.indexOf(QLatin1Char('?'), from + 1);
        return data.mid(from + 1, to < 0 ? -1 : to - from - 1);
    };
    const QString t1 = track(QLatin1Char('%')), t2 = track(QLatin1Char(';')), t3 = track(QLatin1Char('+'));
    const char* bad = nullptr;
    // Tracks 1 and 3 are checked although only track 2 is returned, so an error in either rejects
    // the whole swipe. The first error found is the one shown.
    if (t1.size() > 76)
        bad = "一道数据读取错误，字符数大于76";
    else if (t2.size() > 37)
        bad = "二道数据读取错误，字符数大于37";
    else if (t3.size() > 104)
        bad = "三道数据读取错误，字符数大于104";
    for (QChar c : t1) {
        if (bad)
            break;
        if (c > QLatin1Char('z'))
            bad = "一道数据读取错误，值应为数字或字母";
        else if (!(cardio::isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            bad = "一道数据读取错误，应为数字或字母";
    }
    for (QChar c : t2)
        if (!bad && !cardio::isAsciiDigit(c))
            bad = "二道数据读取错误，应为数字";
    for (QChar c : t3)
        if (!bad && !cardio::isAsciiDigit(c))
            bad = "三道数据读取错误，应为数字";
    if (bad) {
        cardio::warnMag(QString::fromUtf8(bad));
        return {};
    }
    return t2;
}

// Applies the limits ReadMagCard enforces, at most 37 digits, so that a written track can be read
// back.
bool WriteMagCard(TCardLibrary& library, const QString& portName, int speed, const QString& text)
{
    if (text.size() > 37) {
        cardio::warnMag(QStringLiteral("二道数据输入错误，字符数不能大于37"));
        return false;
    }
    for (QChar c : text) {
        if (!cardio::isAsciiDigit(c)) {
            cardio::warnMag(QStringLiteral("二道数据输入错误，输入值应为数字"));
            return false;
        }
    }
    // Adds the marks ReadMagCard looks for: "12345" goes out as ";12345?".
    const int r = library.MagWrite(cardio::magPortSpec(portName, speed), (QLatin1Char(';') + text + QLatin1Char('?')).toLatin1());
    QString failure;
    switch (r) {
    case -5: failure = QStringLiteral("用户退出!"); break;
    case -4: failure = QStringLiteral("写入失败!"); break;
    case -3:
    case -2: failure = QStringLiteral("串口设置错误"); break;
    case -1: failure = portName + QStringLiteral("打不开"); break;
    default: return true;
    }
    cardio::warnMag(failure);
    return false;
}

} // namespace ycb::members
