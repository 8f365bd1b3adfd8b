#pragma once

class QString;
class QVariant;
class TField;

// The number a query cell of a number column rounds from. A field holding a finite number gives
// its own value, which is exactly what its text would parse back to (the text carries the same
// 15 significant digits the rounding keeps), so the fill skips the trip through text. Anything
// else (a null, a text, a boolean, a date, a non-finite or subnormal number) parses `text`.
double QueryCellNumber(const TField* field, const QString& text);
double QueryCellNumber(const QVariant* value, const QString& text);

// The whole number of an integer column's cell, as ParseInt would give it from `text`.
int QueryCellInteger(const TField* field, const QString& text);
int QueryCellInteger(const QVariant* value, const QString& text);

// True when the value alone gives the cell's number (a finite normal double, a zero or an
// integer): then its text is not needed.
bool QueryValueNumber(const QVariant& value, double& number);
bool QueryValueInteger(const QVariant& value, int& number);
