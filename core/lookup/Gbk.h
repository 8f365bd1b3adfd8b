#pragma once
// Byte counts and cuts of texts as the GBK code page stores them (fixed-size record fields,
// server columns sized in bytes).
#include <QtCore/QString>

namespace ycb {

// Bytes of the text in GBK; a character GBK cannot hold counts as its replacement "?" (1).
int GbkByteLength(const QString& text);
// The longest head of the text that fits in maxBytes GBK bytes, never cutting a character.
QString GbkLeft(const QString& text, int maxBytes);

} // namespace ycb
