#pragma once
// Pinyin initials of Chinese text, for the quick-search codes stored with master records and
// the grid filter's match against every reading of a polyphone.
#include <QtCore/QString>

namespace ycb {

// One character per character: a Chinese character's initial (a polyphone's first reading),
// anything else unchanged. Empty for blank text.
QString GetPinYinInitials(const QString& text);
// The initials upper-cased without spaces: the quick-search code.
QString GetPinYinCode(const QString& text);
// The initials under each reading, one line each, every line ending in "\r\n". The first line
// uses the initials table; each polyphone reading that differs from it adds a line. Empty for
// blank text.
QString GetPinYinVariants(const QString& text);

// The letter of the initials table, or a null QChar outside U+4E00..U+9FA5.
QChar PinYinTableLetter(QChar ch);
// The polyphone's letters, or empty when the character is not a polyphone.
QString PinYinPolyphoneLetters(QChar ch);

} // namespace ycb
