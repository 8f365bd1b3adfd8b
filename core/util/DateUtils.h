#pragma once
// Dates as day numbers (day 1 is 1899-12-31, the day count the server's older data uses) and
// the calendar helpers of bills and queries.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

int DateToDayNumber(const QDate& date);
QDate DayNumberToDate(int day);
// Day count with the time as fraction, and back.
double DateTimeToDayValue(const QDateTime& dateTime);
QDateTime DayValueToDateTime(double value);

// "YYYY-MM-DD" to its day number; a blank or invalid text gives today (flag set) or day 1. Never 0.
int DateTextToDay(const QString& text, bool todayByDefault);
// The text "YYYY-MM-DD" as a date, independent of any locale; invalid when it does not convert.
QDate ParseDateText(const QString& text);
QString DateToText(const QDate& date); // "YYYY-MM-DD"

// Number of days of the month as two digits. Throws std::invalid_argument when the year or the
// month is not an integer.
QString GetDaysInMonthText(const QString& yearText, const QString& monthText);
QDate GetQuarterBeginDate(const QDate& date);
// The last moment (23:59:59.999) of the quarter's last day.
QDateTime GetQuarterEndDate(const QDate& date);
bool IsLeapYearNumber(int year);
int GetDaysPerMonth(int year, int month);
