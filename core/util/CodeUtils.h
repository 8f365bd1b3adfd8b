#pragma once
// Master-data code helpers and small per-run values.
#include <QtCore/QString>

// The code with its trailing number (at most 8 digits) increased by one, keeping its width:
// A099 -> A100, ABC -> ABC01, P99999999 -> P00000000.
QString IncrementCode(const QString& code);
int CountTrailingDigits(const QString& text);
QString PadZeroLeft(int width, const QString& text);
QString GetCommonPrefix(const QString& a, const QString& b);
// "NuboClientDesktop/" and a six-digit number drawn once per run.
QString GetTempDownloadFolder();
// Kinds 1 program folder, 2 image library, 3 "Skin", 4 "Report": installed with the program, so
// there is nothing to fetch.
void EnsureClientFiles(int kind);
