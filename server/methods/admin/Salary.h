#pragma once
// What the salary methods share with the salary payment and the tests: the sheet's item columns
// and the translation of a typed formula into the expression the sheet evaluates.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace server::salary {

struct ColumnItem {
    QString name;
    QString field; // the value-field name (AAAAADP.OtherSalary), the month row's column
    bool add = true;
};

// The add items, then the deduct items, each in list order; 30 at most.
QList<ColumnItem> sheetColumns(sqlite3* h);

// The typed formula ([item] references, numbers, + - * /, comparisons, parentheses, 开始 如果 则
// 否则 结束 blocks, 并且 或者) as an SQL expression of value-field names and decimal numbers
// (CASE WHEN ... THEN ... ELSE ... END, AND, OR). `field` gives an item's value-field name, empty
// for none. False, with the reason, for a text that is no single number or divides by a constant 0.
bool translateFormula(const QString& text, const std::function<QString(const QString&)>& field, QString* expression,
                      QStringList* refs, QString* error);

} // namespace server::salary
