#pragma once
// Chinese lunar calendar for 1901..2050: members' lunar birthdays shown and turned back into
// this year's solar date.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace ycb {

int GetDayOfYear(const QDate& date);
// month * 100 + day, negated in a leap month; 0 outside 1901..2050.
int GetLunarDateCode(const QDate& date);
// The lunar year as decimal text: the solar year, less 1 before the lunar new year.
QString GetLunarYear(const QDate& date);
// "冬月", "腊月", "一月" ...; empty outside the supported years.
QString GetLunarMonthName(const QDate& date);
// "初一" ... "三十"; empty outside the supported years.
QString GetLunarDayName(const QDate& date);
// Month and day name ("腊月初八"); "转换错误" outside the supported years.
QString GetLunarDateText(const QDate& date);
// The first solar date from year-month-day onward whose lunar text is the month and day name
// ("蜡月" read as "腊月"); the current moment when it cannot be found by the end of 2050.
QDateTime LunarToSolarDate(const QString& lunarYear, const QString& monthName,
                           const QString& dayName);

} // namespace ycb
