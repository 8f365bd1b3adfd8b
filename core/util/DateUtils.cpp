#include "core/util/DateUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace {
const QDate kDayZero(1899, 12, 30);
}

int DateToDayNumber(const QDate& date) { return int(kDayZero.daysTo(date)); }
QDate DayNumberToDate(int day) { return kDayZero.addDays(day); }

double DateTimeToDayValue(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    const double frac = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    const int day = DateToDayNumber(d);
    // Before day zero the fraction counts away from zero, as the older data stores it.
    return day >= 0 ? day + frac : day - frac;
}

QDateTime DayValueToDateTime(double value)
{
    double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    int ms = int(std::llround(frac * 86400000.0));
    if (ms >= 86400000)
        ms = 86400000 - 1;
    return QDateTime(DayNumberToDate(int(whole)), QTime::fromMSecsSinceStartOfDay(ms));
}

QDate ParseDateText(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString DateToText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

int DateTextToDay(const QString& text, bool todayByDefault)
{
    const int fallback = todayByDefault ? DateToDayNumber(QDate::currentDate()) : 1;
    int day = fallback;
    if (!text.isEmpty()) {
        const QDate d = ParseDateText(text);
        if (d.isValid())
            day = DateToDayNumber(d);
    }
    return day == 0 ? 1 : day;
}

QString GetDaysInMonthText(const QString& yearText, const QString& monthText)
{
    bool okYear = false, okMonth = false;
    const int year = yearText.trimmed().toInt(&okYear);
    const int month = monthText.trimmed().toInt(&okMonth);
    if (!okYear)
        throw std::invalid_argument(("'" + yearText + "' is not a valid integer value").toStdString());
    if (!okMonth)
        throw std::invalid_argument(("'" + monthText + "' is not a valid integer value").toStdString());
    return PadTwoDigits(GetDaysPerMonth(year, month));
}

QDate GetQuarterBeginDate(const QDate& date)
{
    return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
}

QDateTime GetQuarterEndDate(const QDate& date)
{
    const int lastMonth = (date.month() - 1) / 3 * 3 + 3;
    const QDate last(date.year(), lastMonth, GetDaysPerMonth(date.year(), lastMonth));
    return QDateTime(last, QTime(23, 59, 59, 999));
}

bool IsLeapYearNumber(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int GetDaysPerMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1] + (month == 2 && IsLeapYearNumber(year) ? 1 : 0);
}
