/*
 * Converts solar dates to Chinese lunar ones from a table with one entry per solar year, and
 * searches for the way back. monthsOf unpacks an entry, GetLunarDateCode counts days through it
 * and packs month and day into one signed number, and the name functions drop the sign and take
 * that number apart. LunarToSolarDate walks forward day by day until the texts agree.
 */
#include "core/lookup/Lunar.h"

#include "core/lookup/LunarData.h"

#include <cstdlib>

namespace ycb {

namespace ld = lunar_data;

namespace {

const char16_t* const kMonthNames[12] = {u"一", u"二", u"三", u"四", u"五", u"六",
                                         u"七", u"八", u"九", u"十", u"冬", u"腊"};
const char16_t* const kDigits[10] = {u"", u"一", u"二", u"三", u"四",
                                     u"五", u"六", u"七", u"八", u"九"};

QString monthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(kMonthNames[month - 1]) + u'月'
                                     : QString();
}

QString dayName(int day)
{
    if (day < 1 || day > 30)
        return {};
    // The round tens need their own text because digit 0 is empty; other days join two parts, so
    // 21 gives 廿 and 一.
    if (day == 10)
        return QStringLiteral("初十");
    if (day == 20)
        return QStringLiteral("二十");
    if (day == 30)
        return QStringLiteral("三十");
    static const char16_t* const kTens[3] = {u"初", u"十", u"廿"};
    return QString::fromUtf16(kTens[day / 10]) + QString::fromUtf16(kDigits[day % 10]);
}

// Month i (0..15) counted from the one running on 1 January: its number (negative for a leap
// month after 1 January) and length.
struct YearMonths {
    int number[16];
    int length[16];
};

YearMonths monthsOf(const unsigned char* entry)
{
    YearMonths m{};
    // Sixteen length bits, the highest for month 0: set means 30 days, clear 29.
    const int mask = (entry[1] << 8) | entry[2];
    const int leap = entry[3];
    m.number[0] = (entry[0] & 0x80) ? 12 : 11;
    for (int i = 0; i < 16; ++i) {
        m.length[i] = (mask >> (15 - i)) & 1 ? 30 : 29;
        if (i == 0)
            continue;
        // The month after the leap number repeats it negated, and counting goes on from the
        // absolute value: with leap 4 the run is 4, -4, 5. After 12 comes 1.
        const int prev = m.number[i - 1];
        if (prev > 0 && prev == leap)
            m.number[i] = -prev;
        else
            m.number[i] = std::abs(prev) % 12 + 1;
    }
    return m;
}

} // namespace

int GetDayOfYear(const QDate& date)
{
    return date.dayOfYear();
}

int GetLunarDateCode(const QDate& date)
{
    if (!date.isValid() || date.year() < ld::kFirstYear || date.year() > ld::kLastYear)
        return 0;
    const unsigned char* entry = ld::kYears[date.year() - ld::kFirstYear];
    const YearMonths months = monthsOf(entry);
    const int firstDay = entry[0] & 0x7F;
    const int n = date.dayOfYear() - 1;
    // Days left in month 0 after 1 January. If it has 30 days and 1 January is its day 11, total
    // is 19: n = 19 gives day 30, and n = 20 falls to the loop as day 1 of month 1.
    int total = months.length[0] - firstDay;
    if (n <= total) {
        const int month = months.number[0];
        // monthsOf leaves month 0 positive, so its leap state is taken from the last day of the
        // year before. That day lies far past its own month 0, so the call recurses only once.
        const bool leap = date.year() > ld::kFirstYear
            && GetLunarDateCode(QDate(date.year() - 1, 12, 31)) < 0;
        const int code = month * 100 + n + firstDay;
        return leap ? -code : code;
    }
    for (int i = 1; i < 16; ++i) {
        if (n <= total + months.length[i]) {
            const int month = months.number[i];
            const int code = std::abs(month) * 100 + (n - total);
            return month < 0 ? -code : code;
        }
        total += months.length[i];
    }
    return 0; // a year cannot run past 16 months
}

QString GetLunarYear(const QDate& date)
{
    // A lunar month number above the solar one means the lunar new year is still ahead: month 11
    // or 12 in January belongs to the year before.
    const int month = std::abs(GetLunarDateCode(date)) / 100;
    return QString::number(month > date.month() ? date.year() - 1 : date.year());
}

QString GetLunarMonthName(const QDate& date)
{
    return monthName(std::abs(GetLunarDateCode(date)) / 100);
}

QString GetLunarDayName(const QDate& date)
{
    return dayName(std::abs(GetLunarDateCode(date)) % 100);
}

QString GetLunarDateText(const QDate& date)
{
    const int code = std::abs(GetLunarDateCode(date));
    if (code == 0)
        return QStringLiteral("转换错误");
    return monthName(code / 100) + dayName(code % 100);
}

QDateTime LunarToSolarDate(const QString& lunarYear, const QString& monthNameText,
                           const QString& dayNameText)
{
    bool ok = false;
    const int year = lunarYear.trimmed().toInt(&ok);
    const QString wantedMonth =
        monthNameText == QStringLiteral("蜡月") ? QStringLiteral("腊月") : monthNameText;
    int month = 0;
    for (int m = 1; m <= 12 && !month; ++m) {
        if (monthName(m) == wantedMonth)
            month = m;
    }
    int day = 0;
    for (int d = 1; d <= 30 && !day; ++d) {
        if (dayName(d) == dayNameText)
            day = d;
    }
    // The lunar numbers serve as the solar date to start from: 腊月初八 starts at 8 December, and the
    // walk may cross into the next year.
    QDate date = ok && month && day ? QDate(year, month, day) : QDate();
    if (!date.isValid())
        return QDateTime::currentDateTime();
    // Days before the table never match; the search ends with the table.
    const QDate first(ld::kFirstYear, 1, 1);
    const QDate last(ld::kLastYear, 12, 31);
    if (date < first)
        date = first;
    const QString wanted = wantedMonth + dayNameText;
    for (; date <= last; date = date.addDays(1)) {
        if (GetLunarDateText(date) == wanted)
            return QDateTime(date, QTime(0, 0));
    }
    return QDateTime::currentDateTime();
}

} // namespace ycb
