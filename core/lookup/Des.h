#pragma once
// Deciphering of settings kept as DES-enciphered hexadecimal text (ECB, text key).
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace ycb {

// Hex digits (pairs, high digit first; an odd last digit is ignored) deciphered with the first
// 8 bytes of the key text (GBK, zero-padded); whole blocks only, trailing zero bytes removed,
// the result read as GBK. Throws std::invalid_argument("Error: not a Hex String").
QString DecryptDesHex(const QString& hexText, const QString& key);

// The deciphered bytes, with the key given as its bytes.
QByteArray DecryptDesHexBytes(const QString& hexText, const QByteArray& keyBytes);

} // namespace ycb
