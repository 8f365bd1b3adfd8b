#pragma once
// What the grid keeps of its rows while a filter is in force, and the filter's condition lists.
#include <QColor>
#include <QFont>
#include <QStringList>
#include <array>

struct TRowSnapshot {
    int Row = 0;
    QStringList Cells;
    QColor Color;        // invalid: the row had no colour of its own
    bool HasFont = false;
    QFont Font;
    QColor FontColor;
    unsigned char Marked = 0;
    // Pinyin initials per column, worked out on first need and kept for later filters.
    mutable QStringList Pinyin;
};

// Entries 1 to 20 hold a condition each: relation, column caption, operator, value.
using TFilterConditions = std::array<QStringList, 21>;

namespace gridfilter {
inline const QString And = QStringLiteral("并且");
inline const QString Or = QStringLiteral("或者");
inline const QString Contains = QStringLiteral("包含");
inline const QString NotContains = QStringLiteral("不包含");
}
