#include "core/lookup/Lunar.h"

#include <gtest/gtest.h>

#include <QtCore/QList>
#include <QtCore/QPair>

#include <cstdlib>

using namespace ycb;

namespace {

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

} // namespace

TEST(LunarCalendar, CodesOfKnownDates)
{
    const struct {
        QDate date;
        int code;
        const char* text;
        const char* year;
    } cases[] = {
        {d(1901, 1, 1), 1111, "冬月十一", "1900"},   // first day of the table
        {d(1901, 2, 18), 1230, "腊月三十", "1900"},
        {d(1901, 2, 19), 101, "一月初一", "1901"},
        {d(2000, 1, 1), 1125, "冬月廿五", "1999"},
        {d(2000, 2, 4), 1229, "腊月廿九", "1999"},
        {d(2000, 2, 5), 101, "一月初一", "2000"},
        {d(2001, 5, 23), -401, "四月初一", "2001"},   // leap 4th month
        {d(2001, 6, 20), -429, "四月廿九", "2001"},
        {d(2020, 5, 22), 430, "四月三十", "2020"},
        {d(2020, 5, 23), -401, "四月初一", "2020"},
        {d(2020, 6, 20), -429, "四月廿九", "2020"},
        {d(2020, 6, 21), 501, "五月初一", "2020"},
        {d(2023, 3, 21), 230, "二月三十", "2023"},
        {d(2023, 3, 22), -201, "二月初一", "2023"},   // leap 2nd month
        {d(2023, 4, 19), -229, "二月廿九", "2023"},
        {d(2023, 4, 20), 301, "三月初一", "2023"},
        {d(2024, 2, 9), 1230, "腊月三十", "2023"},
        {d(2024, 2, 10), 101, "一月初一", "2024"},
        {d(2033, 12, 22), -1101, "冬月初一", "2033"}, // leap 11th month
        {d(2034, 1, 1), -1111, "冬月十一", "2033"},   // ... still running on 1 January
        {d(2034, 1, 19), -1129, "冬月廿九", "2033"},
        {d(2034, 1, 20), 1201, "腊月初一", "2033"},
        {d(2050, 1, 22), 1229, "腊月廿九", "2049"},
        {d(2050, 1, 23), 101, "一月初一", "2050"},
        {d(2050, 12, 31), 1118, "冬月十八", "2050"},  // last day of the table
    };
    for (const auto& c : cases) {
        const QString at = c.date.toString(Qt::ISODate);
        EXPECT_EQ(GetLunarDateCode(c.date), c.code) << at.toStdString();
        EXPECT_EQ(GetLunarDateText(c.date), QString::fromUtf8(c.text)) << at.toStdString();
        EXPECT_EQ(GetLunarYear(c.date), QLatin1String(c.year)) << at.toStdString();
    }
    EXPECT_EQ(GetLunarMonthName(d(2000, 1, 1)), QStringLiteral("冬月"));
    EXPECT_EQ(GetLunarDayName(d(2000, 1, 1)), QStringLiteral("廿五"));
    EXPECT_EQ(GetLunarMonthName(d(2001, 5, 23)), QStringLiteral("四月"));
}

TEST(LunarCalendar, OutsideTheTable)
{
    for (const QDate& date : {d(1900, 12, 31), d(2051, 1, 1), d(1800, 6, 1), QDate()}) {
        EXPECT_EQ(GetLunarDateCode(date), 0);
        EXPECT_EQ(GetLunarDateText(date), QStringLiteral("转换错误"));
        EXPECT_TRUE(GetLunarMonthName(date).isEmpty());
        EXPECT_TRUE(GetLunarDayName(date).isEmpty());
    }
}

TEST(LunarCalendar, DayOfYear)
{
    EXPECT_EQ(GetDayOfYear(d(2023, 1, 1)), 1);
    EXPECT_EQ(GetDayOfYear(d(2023, 12, 31)), 365);
    EXPECT_EQ(GetDayOfYear(d(2024, 3, 1)), 61);
    EXPECT_EQ(GetDayOfYear(d(2024, 12, 31)), 366);
}

TEST(LunarCalendar, SpringFestivals)
{
    const QDate festivals[] = {
        d(1901, 2, 19), d(1912, 2, 18), d(1949, 1, 29), d(1950, 2, 17), d(1976, 1, 31),
        d(1990, 1, 27), d(2000, 2, 5),  d(2008, 2, 7),  d(2010, 2, 14), d(2020, 1, 25),
        d(2021, 2, 12), d(2023, 1, 22), d(2024, 2, 10), d(2025, 1, 29), d(2033, 1, 31),
        d(2049, 2, 2),  d(2050, 1, 23),
    };
    for (const QDate& day : festivals) {
        EXPECT_EQ(GetLunarDateCode(day), 101) << day.toString(Qt::ISODate).toStdString();
        EXPECT_NE(GetLunarDateCode(day.addDays(-1)), 101);
    }
}

// Walks every day of the table: the codes must run day by day through months of 29 or 30
// days in calendar order, and the leap months must be those of the published calendar. A
// wrong byte of the table or a slip in decoding it breaks one of these.
TEST(LunarCalendar, EveryDayOfTheTableIsConsistent)
{
    QList<QPair<int, int>> leaps; // (solar year of its first day, month)
    int festivals = 0;
    int prev = GetLunarDateCode(d(1901, 1, 1));
    for (QDate day = d(1901, 1, 2); day <= d(2050, 12, 31); day = day.addDays(1)) {
        const int code = GetLunarDateCode(day);
        const std::string at = day.toString(Qt::ISODate).toStdString();
        ASSERT_NE(code, 0) << at;
        const int month = std::abs(code) / 100, dayNo = std::abs(code) % 100;
        const int prevMonth = std::abs(prev) / 100, prevDay = std::abs(prev) % 100;
        if (dayNo != 1) {
            ASSERT_EQ(code, prev < 0 ? prev - 1 : prev + 1) << at;
        } else {
            ASSERT_TRUE(prevDay == 29 || prevDay == 30) << at;
            if (code < 0) {
                ASSERT_EQ(month, prevMonth) << at; // a leap month repeats the month before
                ASSERT_GT(prev, 0) << at;
                leaps.append({day.year(), month});
            } else {
                ASSERT_EQ(month, prevMonth % 12 + 1) << at;
            }
            if (code == 101) {
                ++festivals;
                EXPECT_EQ(GetLunarYear(day), QString::number(day.year())) << at;
                EXPECT_EQ(GetLunarYear(day.addDays(-1)), QString::number(day.year() - 1)) << at;
            }
        }
        prev = code;
    }
    EXPECT_EQ(festivals, 150);
    const QList<QPair<int, int>> published = {
        {1903, 5}, {1906, 4}, {1909, 2}, {1911, 6}, {1914, 5}, {1917, 2}, {1919, 7},
        {1922, 5}, {1925, 4}, {1928, 2}, {1930, 6}, {1933, 5}, {1936, 3}, {1938, 7},
        {1941, 6}, {1944, 4}, {1947, 2}, {1949, 7}, {1952, 5}, {1955, 3}, {1957, 8},
        {1960, 6}, {1963, 4}, {1966, 3}, {1968, 7}, {1971, 5}, {1974, 4}, {1976, 8},
        {1979, 6}, {1982, 4}, {1984, 10}, {1987, 6}, {1990, 5}, {1993, 3}, {1995, 8},
        {1998, 5}, {2001, 4}, {2004, 2}, {2006, 7}, {2009, 5}, {2012, 4}, {2014, 9},
        {2017, 6}, {2020, 4}, {2023, 2}, {2025, 6}, {2028, 5}, {2031, 3}, {2033, 11},
        {2036, 6}, {2039, 5}, {2042, 2}, {2044, 7}, {2047, 5}, {2050, 3},
    };
    EXPECT_EQ(leaps, published);
}

TEST(LunarCalendar, LunarToSolar)
{
    const struct {
        const char* year;
        const char* month;
        const char* day;
        QDate expected;
    } cases[] = {
        {"2024", "腊月", "初八", d(2025, 1, 7)},
        {"2024", "蜡月", "初八", d(2025, 1, 7)},   // the common miswriting of 腊
        {"2023", "腊月", "初八", d(2024, 1, 18)},
        {"2025", "六月", "初一", d(2025, 6, 25)},  // the regular month, not the leap one after it
        {"2023", "二月", "十五", d(2023, 3, 6)},
        {"2020", "四月", "三十", d(2020, 5, 22)},
        {"2024", "一月", "初一", d(2024, 2, 10)},
        {"2000", "冬月", "廿五", d(2000, 12, 20)},
        {" 2033 ", "冬月", "初一", d(2033, 11, 22)},
        {"1901", "一月", "初一", d(1901, 2, 19)},
        {"1900", "一月", "初一", d(1901, 2, 19)},  // days before the table never match
    };
    for (const auto& c : cases) {
        const QDateTime got = LunarToSolarDate(QString::fromUtf8(c.year), QString::fromUtf8(c.month),
                                               QString::fromUtf8(c.day));
        EXPECT_EQ(got.date(), c.expected) << c.year << c.month << c.day;
        EXPECT_EQ(got.time(), QTime(0, 0)) << c.year << c.month << c.day;
    }
}

TEST(LunarCalendar, LunarToSolarFailuresGiveTheCurrentMoment)
{
    const struct {
        const char* year;
        const char* month;
        const char* day;
    } cases[] = {
        {"2024", "十三月", "初一"}, {"2024", "正月", "初一"}, {"2024", "一月", "三一"},
        {"abc", "一月", "初一"},    {"", "一月", "初一"},     {"2024", "二月", "三十"},
        {"2023", "二月", "廿九"},   {"2050", "腊月", "初八"}, // runs past the table's end
    };
    for (const auto& c : cases) {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime got = LunarToSolarDate(QString::fromUtf8(c.year), QString::fromUtf8(c.month),
                                               QString::fromUtf8(c.day));
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_TRUE(got >= before && got <= after) << c.year << c.month << c.day;
    }
}
