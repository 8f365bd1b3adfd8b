#include "core/lookup/Pinyin.h"

#include "core/lookup/PinyinData.h"

#include <algorithm>

namespace ycb {

namespace pd = pinyin_data;

namespace {

bool isHan(QChar ch)
{
    return ch.unicode() >= pd::kFirstHan && ch.unicode() <= pd::kLastHan;
}

const char* polyphoneLetters(QChar ch)
{
    const auto* end = pd::kPolyphones + pd::kPolyphoneCount;
    const auto* it = std::lower_bound(pd::kPolyphones, end, ch.unicode(),
        [](const pd::Polyphone& p, char16_t c) { return p.character < c; });
    return it != end && it->character == ch.unicode() ? it->letters : nullptr;
}

// Blank as the peers' Trim sees it: nothing but control characters and spaces.
bool isBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

} // namespace

QChar PinYinTableLetter(QChar ch)
{
    if (!isHan(ch))
        return {};
    return QChar::fromLatin1(pd::kInitials[ch.unicode() - pd::kFirstHan]);
}

QString PinYinPolyphoneLetters(QChar ch)
{
    const char* letters = isHan(ch) ? polyphoneLetters(ch) : nullptr;
    return letters ? QString::fromLatin1(letters) : QString();
}

QString GetPinYinInitials(const QString& text)
{
    if (isBlank(text))
        return {};
    QString out = text;
    for (QChar& ch : out) {
        if (!isHan(ch))
            continue;
        const char* letters = polyphoneLetters(ch);
        ch = letters ? QChar::fromLatin1(letters[0]) : PinYinTableLetter(ch);
    }
    return out;
}

QString GetPinYinCode(const QString& text)
{
    return GetPinYinInitials(text).toUpper().remove(QLatin1Char(' '));
}

QString GetPinYinVariants(const QString& text)
{
    if (isBlank(text))
        return {};
    QString base = text;
    for (QChar& ch : base) {
        if (isHan(ch))
            ch = PinYinTableLetter(ch);
    }
    const QString lineEnd = QStringLiteral("\r\n");
    QString out = base + lineEnd;
    // The working line is never reset: each variant keeps the letters set before it.
    QString work = base;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* letters = isHan(text[i]) ? polyphoneLetters(text[i]) : nullptr;
        for (; letters && *letters; ++letters) {
            const QChar letter = QChar::fromLatin1(*letters);
            if (letter == base[i])
                continue;
            work[i] = letter;
            out += work + lineEnd;
        }
    }
    return out;
}

} // namespace ycb
