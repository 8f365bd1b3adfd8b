#pragma once
// Numbers as the bills and grids store them: every value is first reduced to 15 significant
// digits (removing binary noise), then rounded half away from zero on that decimal value.
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QList>

// Decimal kinds: what a value is. Kind 6 always follows kind 1; any other kind uses 4 decimals.
enum DecimalKind : int {
    dkQuantity = 1,
    dkPrice = 2,
    dkAmount = 3,
    dkDiscount = 4,
    dkTaxRate = 5,
    dkConversionRate = 6,
};

// The largest quantity, price or amount (absolute) the server takes into the books; it refuses
// any beyond with the same words as TooLargeForTheBooks.
inline constexpr double kLargestBookNumber = 999999999.9999;
// Empty when `value` is a finite number within kLargestBookNumber, else why not, as the server
// says it: "超出允许的范围（绝对值不超过1000000000）".
QString TooLargeForTheBooks(double value);

// Process-wide decimals of kinds 1..5 (4, 4, 2, 2, 2 at start). A count outside 0..8 or a kind
// outside 1..5 is ignored.
void SetKindDecimals(int kind, int decimals);
int GetKindDecimals(int kind);
// "0." followed by the kind's decimal count of zeros.
QString GetKindPattern(int kind);
// Back to the start values (used when the account set changes).
void ResetKindDecimals();

// Number picture formatting: "0" required digit, "#" optional digit, the first "." the decimal
// point, "," anywhere in the integer part for thousands separators, "E+00"/"E-00" exponent,
// quoted text literal, up to three sections "positive;negative;zero". Rounds half away from
// zero on the 15-digit decimal value; never prints "-" for a value that rounds to zero.
QString FormatFloat(const QString& pattern, double value);
// General form with 15 significant digits: fixed while the integer part has at most 15 digits
// and the value is at least 0.00001, else "1.5E20" / "1E-5".
QString FloatToStr(double value);

double RoundByKind(int kind, double value);
QString RoundByKindText(int kind, double value);
// Truncated toward zero at the kind's decimals after the value is taken as a 4-decimal currency.
double TruncByKind(int kind, double value);
double RoundToDigits(int digits, double value);
double TruncFloat(double value);
int GetIntPart(double value);
int MaxInteger(int a, int b);
double MinNonZero(double a, double b);

// The exact sum of the values, each first rounded by the kind; no drift over many rows.
double SumByKind(int kind, const QList<double>& values);

// Leading number of the text ("  12.5kg" -> 12.5); 0 for blank or foreign text.
double ParseFloat(const QString& text);
// Only a text that is an integer as a whole; anything else gives 0.
int ParseInt(const QString& text);
QString NormalizeIntText(const QString& text);
double VariantToFloat(const QVariant& value);
// Four operators with precedence, no brackets, at most ten numbers. A division by zero or too
// many numbers gives 0 and clears *ok.
double CalcExpression(const QString& text, bool* ok = nullptr);

// Name of a goods record's costing method; empty for an unknown number.
QString GetCostingMethodName(int method);

