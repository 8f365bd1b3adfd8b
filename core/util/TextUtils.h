#pragma once
// Text helpers shared by every area. "Bytes" count the way the peers' GBK code page does: an
// ASCII character is one byte, any other character two.
#include <QtCore/QString>
#include <QtCore/QVariant>

class QBuffer;

bool IsBlank(const QString& text);
QString RemoveSpaces(const QString& text);
QString CopyBefore(const QString& text, const QString& separator);
// Length of the text in GBK bytes.
int ByteLength(const QString& text);
// The first `bytes` bytes; one less when byte n would cut a double-byte character in half.
QString CopyLeftBytes(const QString& text, int bytes);
// True for a lead byte of a GBK double-byte character (0x81..0xFE).
bool IsLeadByteChar(char byte);
bool IsValidName(const QString& text);
// Items between one-character separators that are not blank.
int CountTextItems(const QString& text, QChar separator);
// The n-th non-blank item (from 1), untrimmed; empty when there is none.
QString GetTextItem(const QString& text, int n, QChar separator);
QString StripEnclosing(const QString& text, QChar first, QChar last);
bool IsMobileNumber(const QString& text);
QString PadTwoDigits(int value);

// Settings files and server parameters store booleans as "True"/"False"; only the exact text
// "True" is true.
QString BoolToText(bool value);
bool TextToBool(const QString& text);
QString BoolToYesNo(bool value);
int BoolToInt(bool value);
bool IntToBool(int value);

// Pictures and attachments travel as byte-array variants.
void VariantToStream(const QVariant& bytes, QBuffer& stream);
QVariant StreamToVariant(QBuffer& stream);
QByteArray StrToBytes(const QString& text);

// A text put inside client-built SQL: single quotes, embedded quotes doubled.
QString QuotedSql(const QString& text);

// Text in the Chinese workstations' code page (GBK), for files that outside programs read.
QByteArray GbkBytes(const QString& text);
// The head of `text` that fits in `width` GBK bytes; a double-byte character is never split.
QByteArray GbkHead(const QString& text, int width);
