#pragma once
// Number texts of the grid and its editors: reading a text as a number and writing a number
// through a "0.00" / "0.##" picture.
#include <QString>
#include <QStringView>

namespace gridnum {

// The text as a number with "." as decimal separator and no thousands separators
// (blanks around it allowed); false when it does not read.
bool textToFloat(QStringView text, double& value);
double textToFloatDef(QStringView text, double def);

// The value through the picture "0." + n times "0" (fixed) or "#" (optional), with the program's
// FormatFloat (half away from zero on 15 digits); empty for a non-finite value.
QString formatDecimals(double value, int decimals, bool fixed);

// "0." followed by n characters, "0" with zero fill, else "#".
QString buildDecimalFormat(bool zeroFill, int n);

} // namespace gridnum
