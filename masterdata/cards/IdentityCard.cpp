/*
 * Reads an identity card through a replaceable library object and turns its fixed-position UTF-16
 * text into a record. ReadIdentityCard gets the library from the installed loader or the client
 * ini, then finds the device, finds the card, selects it and reads it, in that order, and decodes
 * only after the last step succeeds. The installed loader and the simulated reader are
 * function-local statics shared by the whole process, so a change to either affects later reads.
 * IdentityCardText writes the same offsets that DecodeIdentityText reads; the two must stay in
 * step.
 */
#include "masterdata/cards/IdentityCard.h"

#include "forms/MessageForm.h"
#include "core/login/Settings.h"

#include <exception>

namespace ycb::members {

namespace identitycard {
namespace {

constexpr int kTextBytes = 256;

TIdentityLibraryLoader& installedLoader()
{
    static TIdentityLibraryLoader l;
    return l;
}

// Answers with the result codes ReadIdentityCard tests, taken from the shared simulated state at
// the time of each call. Changing that state therefore steers a read to a chosen step: no card
// gives 128 at the search, and no fingerprint gives 33, which leads to the plain read.
class SimulatedIdentityLibrary : public TIdentityCardLibrary {
public:
    int GetSAMIDToStr(int) override { return SimulatedIdentityReader().attached ? 144 : 1; }
    int StartFindIDCard(int) override { return SimulatedIdentityReader().cardPresent ? 159 : 128; }
    int SelectIDCard(int) override { return 144; }
    int ReadBaseFPMsg(int port, QByteArray& text) override
    {
        if (!SimulatedIdentityReader().fingerprint)
            return 33;
        return ReadBaseMsg(port, text);
    }
    int ReadBaseMsg(int, QByteArray& text) override
    {
        text = SimulatedIdentityReader().text;
        return 144;
    }
};

std::unique_ptr<TIdentityCardLibrary> loadLibrary()
{
    // An installed loader wins over the ini, even when it returns null.
    if (installedLoader())
        return installedLoader()();
    try {
        if (ReadClientIni(QStringLiteral("sdtapi"), QString(), QStringLiteral("Library")).trimmed().compare(
                QLatin1String("simulated"), Qt::CaseInsensitive) == 0)
            return std::make_unique<SimulatedIdentityLibrary>();
    } catch (const std::exception&) {
    }
    return nullptr; // the maker ships a Windows library only
}

// `bytes` bytes of UTF-16 text from `offset`, up to the first zero character.
QString utf16At(const QByteArray& text, int offset, int bytes)
{
    // QByteArray::mid stops at the end of the data, so a text shorter than the layout gives short
    // or empty fields instead of a read past the buffer.
    const QByteArray part = text.mid(offset, bytes);
    QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(part.constData()), part.size() / 2);
    const int zero = s.indexOf(QChar(0));
    return zero >= 0 ? s.left(zero) : s;
}

void putUtf16(QByteArray& text, int offset, int bytes, const QString& value)
{
    const QByteArray raw(reinterpret_cast<const char*>(value.utf16()), qsizetype(value.size()) * 2);
    // A value longer than its field is cut, so it cannot run into the next one; a shorter one
    // leaves the zeros of the buffer, at which utf16At stops.
    for (int i = 0; i < bytes && i < raw.size(); ++i)
        text[offset + i] = raw[i];
}

void sayIdentity(const QString& text)
{
    QString answer;
    ShowMessageForm(QString(), text, QStringLiteral("myok"), answer);
}

} // namespace
} // namespace identitycard

void SetIdentityLibraryLoader(TIdentityLibraryLoader loader)
{
    identitycard::installedLoader() = std::move(loader);
}

TSimulatedIdentityReader& SimulatedIdentityReader()
{
    static TSimulatedIdentityReader r;
    return r;
}

QByteArray IdentityCardText(const QString& name, const QString& sexCode, const QString& birthDigits, const QString& number,
                            bool permanence)
{
    using namespace identitycard;
    QByteArray t(kTextBytes, '\0');
    // Blank-filled fields, as the card stores them.
    if (permanence) {
        putUtf16(t, 0, 120, name.leftJustified(60));
        putUtf16(t, 120, 2, sexCode);
        putUtf16(t, 220, 16, birthDigits);
        putUtf16(t, 122, 30, number);
        // This mark at byte 248 is what DecodeIdentityText uses to choose the layout; without it
        // the card would be decoded with the other offsets.
        putUtf16(t, 248, 2, QStringLiteral("I"));
    } else {
        putUtf16(t, 0, 30, name.leftJustified(15));
        putUtf16(t, 30, 2, sexCode);
        putUtf16(t, 36, 16, birthDigits);
        putUtf16(t, 122, 36, number);
    }
    return t;
}

void DecodeIdentityText(const QByteArray& text, TIdentityRecord& record)
{
    using namespace identitycard;
    const bool permanence = text.size() >= 250 && text[248] == 'I' && text[249] == '\0';
    const QString name = permanence ? utf16At(text, 0, 120) : utf16At(text, 0, 30);
    const QString sex = permanence ? utf16At(text, 120, 2) : utf16At(text, 30, 2);
    const QString birth = permanence ? utf16At(text, 220, 16) : utf16At(text, 36, 16);
    const QString number = permanence ? utf16At(text, 122, 30) : utf16At(text, 122, 36);
    record.identityNumber = number.trimmed().left(36);
    record.name = name.trimmed().left(30);
    record.sex = sex.trimmed() == QLatin1String("1") ? QStringLiteral("男") : QStringLiteral("女");
    // The edit mask 0000-00-00 over the eight digits.
    const QString d = birth.trimmed();
    // "19900307" becomes "1990-03-07"; fewer than eight characters are kept as they are.
    record.birthDate = d.size() >= 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2) : d;
}

bool ReadIdentityCard(int port, TIdentityRecord& record)
{
    using namespace identitycard;
    const std::unique_ptr<TIdentityCardLibrary> lib = loadLibrary();
    // Without a library the code is 0, which fails the next test, so lib is not used below when it
    // is null.
    const int sam = lib ? lib->GetSAMIDToStr(port) : 0;
    if (sam != 144) {
        sayIdentity(QStringLiteral("没有找到身份证读卡设备.ErrCode = ") + QString::number(sam));
        return false;
    }
    if (const int r = lib->StartFindIDCard(port); r != 159) {
        sayIdentity(QStringLiteral("寻卡失败.ErrCode = ") + QString::number(r));
        return false;
    }
    if (const int r = lib->SelectIDCard(port); r != 144) {
        sayIdentity(QStringLiteral("选卡失败.ErrCode = ") + QString::number(r));
        return false;
    }
    QByteArray text;
    int r = lib->ReadBaseFPMsg(port, text);
    // 33 means only that the card has no fingerprint data, so the plain read is tried before the
    // result counts as a failure.
    if (r == 33)
        r = lib->ReadBaseMsg(port, text);
    if (r != 144) {
        sayIdentity(QStringLiteral("读取身份信息失败.ErrCode = ") + QString::number(r));
        return false;
    }
    DecodeIdentityText(text, record);
    return true;
}

} // namespace ycb::members
