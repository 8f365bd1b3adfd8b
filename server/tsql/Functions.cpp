/*
 * Gives a SQLite connection the SQL Server behaviour that SQLite lacks, and decides at compile
 * time what client statements may touch. Values pass through DateTime or numberOf on the way in
 * and leave as SQLite results, so date-times travel as plain text between functions. stateFor
 * registers the ycb_ functions and the authorizer once per connection and ties both to one
 * ConnState. ClientMode switches the checks on for its lifetime by writing to that state, which
 * authorize reads on each callback. Outside a ClientMode, or while it is suspended, the authorizer
 * lets everything through.
 */
#include "server/tsql/Functions.h"
#include "server/tsql/ClientGuard.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QTimeZone>
#include <sqlite3.h>

#include <cmath>
#include <utility>

namespace tsql {

// ---- date-times ----

qint64 daysFromCivil(int y, int m, int d)
{
    // The year is taken to begin on 1 March, so a leap day falls at its end and the month lengths
    // fit one formula. January and February therefore belong to the year before. For 1970-01-01:
    // year 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0, so day
    // 0 is 1970-01-01.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Negative years are shifted by 399 first because C++
    // division rounds toward zero, and yoe must stay within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

// Inverse of daysFromCivil, built on the same year from March: mp counts months from March = 0, so
// 10 and 11 are January and February, which belong to the next calendar year.
static void civilFromDays(qint64 z, int* y, int* m, int* d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The three corrections take out the leap days that a plain division by 365 would count as
    // part of a year, so the last day of a 4, 100 or 400 year cycle does not spill into the next
    // year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 yy = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = int(yy + (*m <= 2));
}

// Needs m from 1 to 12, since it indexes the table directly. Callers test the month first and rely
// on || stopping there.
static int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

// Reads exactly n digits at pos. The output is written only on full success, so a failed attempt
// leaves the caller's default standing; parseDateTime relies on this when a text turns out to be a
// time alone.
static bool digits(QStringView s, int pos, int n, int* out)
{
    if (pos + n > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[pos + i];
        if (!c.isDigit())
            return false;
        v = v * 10 + c.digitValue();
    }
    *out = v;
    return true;
}

// Reads 1 or 2 digits.
static bool shortNumber(QStringView s, int* pos, int* out)
{
    // On success *pos ends behind the number. A third digit is left unread and then fails the
    // caller's separator test, so "123:00" is refused.
    if (*pos >= s.size() || !s[*pos].isDigit())
        return false;
    int v = s[(*pos)++].digitValue();
    if (*pos < s.size() && s[*pos].isDigit())
        v = v * 10 + s[(*pos)++].digitValue();
    *out = v;
    return true;
}

// Reads "H:MM", optionally followed by seconds and a fraction. Fields are stored as they are read,
// so *dt may be half filled on failure; parseDateTime passes a local copy for that reason.
static bool parseTime(QStringView s, int pos, DateTime* dt)
{
    if (!shortNumber(s, &pos, &dt->hour) || pos >= s.size() || s[pos] != u':')
        return false;
    ++pos;
    if (!shortNumber(s, &pos, &dt->minute))
        return false;
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        if (!shortNumber(s, &pos, &dt->second))
            return false;
        if (pos < s.size() && (s[pos] == u'.' || s[pos] == u':')) {
            ++pos;
            int ms = 0, n = 0;
            // Digits past the third are consumed but dropped, so the fraction is cut to
            // milliseconds and not rounded: ".1234567" gives 123.
            while (pos < s.size() && s[pos].isDigit()) {
                if (n < 3) {
                    ms = ms * 10 + s[pos].digitValue();
                    ++n;
                }
                ++pos;
            }
            // Short fractions are scaled up: ".5" means 500 ms, not 5.
            while (n < 3) {
                ms *= 10;
                ++n;
            }
            dt->msec = ms;
        }
    }
    while (pos < s.size() && s[pos].isSpace())
        ++pos;
    if (pos < s.size()) {
        // AM/PM suffixes are not used by the client; a trailing zone marker is tolerated
        if (s.mid(pos) != u"Z")
            return false;
    }
    // Ranges are checked once here, for all fields together. The fields cannot be negative because
    // a sign is not a digit.
    return dt->hour < 24 && dt->minute < 60 && dt->second < 60;
}

// Accepts a date, a date with a time, or a time alone. *out is written only on success, while
// *hasDate may already be true when a bad time part makes the whole text fail.
bool parseDateTime(QStringView text, DateTime* out, bool* hasDate)
{
    QStringView s = text.trimmed();
    DateTime dt;
    if (hasDate)
        *hasDate = false;
    if (s.isEmpty())
        return false;
    int pos = 0;
    // Eight characters is the shortest date, as in "2024-1-5" or "20240105". A time such as
    // "12:30:45" is also that long, but its colon makes digits fail and sends it to the time
    // branch below.
    if (s.size() >= 8 && digits(s, 0, 4, &dt.year)) {
        pos = 4;
        if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'/' || s[pos] == u'.')) {
            const QChar sep = s[pos++];
            // The second separator must equal the first, so "2024-01/05" is refused.
            if (!shortNumber(s, &pos, &dt.month) || pos >= s.size() || s[pos] != sep)
                return false;
            ++pos;
            if (!shortNumber(s, &pos, &dt.day))
                return false;
        } else if (digits(s, 4, 2, &dt.month) && digits(s, 6, 2, &dt.day)) {
            pos = 8;
        } else {
            return false;
        }
        // This test has to come before daysInMonth is trusted with the month, and it rejects dates
        // such as 2023-02-29.
        if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > daysInMonth(dt.year, dt.month))
            return false;
        if (hasDate)
            *hasDate = true;
        if (pos == s.size()) {
            *out = dt;
            return true;
        }
        if (s[pos] != u' ' && s[pos] != u'T')
            return false;
        // Several blanks, or a T, may stand between date and time. A text that ends right after
        // the T fails in parseTime, which finds no hour.
        while (pos < s.size() && (s[pos] == u' ' || s[pos] == u'T'))
            ++pos;
        if (!parseTime(s, pos, &dt))
            return false;
        *out = dt;
        return true;
    }
    // a time alone stands for that time on 1900-01-01
    if (!parseTime(s, 0, &dt))
        return false;
    *out = dt;
    return true;
}

// Milliseconds are written only when there are some. Whole seconds thus keep the 19-character form
// that storedDateTime reads quickly, and texts in this form sort in time order.
QString formatDateTime(const DateTime& dt)
{
    char buf[32];
    if (dt.msec == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", dt.year, dt.month, dt.day, dt.hour, dt.minute,
                      dt.second, dt.msec);
    return QString::fromLatin1(buf);
}

namespace {

// Milliseconds since 1970-01-01 00:00, negative before that. No time zone takes part: the fields
// are counted as they stand.
qint64 toMs(const DateTime& dt)
{
    return ((daysFromCivil(dt.year, dt.month, dt.day) * 24 + dt.hour) * 60 + dt.minute) * 60000LL + dt.second * 1000LL + dt.msec;
}

DateTime fromMs(qint64 ms)
{
    DateTime dt;
    // Rounds days down, not toward zero, so that rest stays within one day and is not negative.
    // For ms = -1, days is -1 and rest is 86399999, which gives 1969-12-31 23:59:59.999.
    qint64 days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    qint64 rest = ms - days * 86400000;
    civilFromDays(days, &dt.year, &dt.month, &dt.day);
    dt.hour = int(rest / 3600000);
    rest %= 3600000;
    dt.minute = int(rest / 60000);
    rest %= 60000;
    dt.second = int(rest / 1000);
    dt.msec = int(rest % 1000);
    return dt;
}

// Division rounded down for b > 0: floorDiv(-1, 7) is -1 where plain division gives 0. Week and
// month arithmetic needs this for dates before 1970 and for negative totals.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A NULL value gives an empty text, so callers that must tell the two apart test the type first.
QString valueText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy; the byte array is gone as soon as this
    // function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& msg)
{
    const QByteArray u = msg.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

// The stored forms "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS", read from the bytes: date functions run
// once per row, and most of their arguments are column values in these forms.
bool storedDateTime(const unsigned char* p, int n, DateTime* dt)
{
    // A date alone has 10 bytes and is compared with just the first 10 characters of the shape.
    // Texts of another length or shape, for example with milliseconds, go back to the caller for
    // parseDateTime.
    if (n != 10 && n != 19)
        return false;
    static const char shape[] = "dddd-dd-dd dd:dd:dd";
    for (int i = 0; i < n; ++i)
        if (shape[i] == 'd' ? (p[i] < '0' || p[i] > '9') : p[i] != uchar(shape[i]))
            return false;
    const auto num = [p](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i)
            v = v * 10 + (p[at + i] - '0');
        return v;
    };
    DateTime d;
    d.year = num(0, 4);
    d.month = num(5, 2);
    d.day = num(8, 2);
    if (n == 19) {
        d.hour = num(11, 2);
        d.minute = num(14, 2);
        d.second = num(17, 2);
    }
    // The shape test lets "2024-02-30" through; this one does not. *dt stays untouched on refusal,
    // and the slower parser then gets the same text and refuses it too.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month) || d.hour > 23 || d.minute > 59
        || d.second > 59)
        return false;
    *dt = d;
    return true;
}

// A date-time argument: text in any accepted form, or a number of days since 1900-01-01.
bool dateArg(sqlite3_context* ctx, sqlite3_value* v, DateTime* dt)
{
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_TEXT && storedDateTime(sqlite3_value_text(v), sqlite3_value_bytes(v), dt))
        return true;
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        // Day 0 is 1900-01-01 and the fraction is the time of day, rounded to the millisecond: 1.5
        // becomes 1900-01-02 12:00:00.
        const double days = sqlite3_value_double(v);
        *dt = fromMs(daysFromCivil(1900, 1, 1) * 86400000LL + qint64(std::llround(days * 86400000.0)));
        return true;
    }
    const QString s = valueText(v);
    if (!parseDateTime(s, dt)) {
        resultError(ctx, QStringLiteral("Conversion failed when converting date and/or time from character string '%1'").arg(s));
        return false;
    }
    return true;
}

DateTime now(bool utc)
{
    const QDateTime n = utc ? QDateTime::currentDateTimeUtc() : QDateTime::currentDateTime();
    DateTime dt;
    dt.year = n.date().year();
    dt.month = n.date().month();
    dt.day = n.date().day();
    dt.hour = n.time().hour();
    dt.minute = n.time().minute();
    dt.second = n.time().second();
    return dt; // stored date-times carry whole seconds
}

void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, formatDateTime(now(false)));
}

void fnGetutcdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, formatDateTime(now(true)));
}

// Brings any accepted form to the stored one, so that values compare as text: '20240105' becomes
// '2024-01-05 00:00:00'.
void fnDatetime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateTime dt;
    if (dateArg(ctx, argv[0], &dt))
        resultText(ctx, formatDateTime(dt));
}

// Counts months from year 0 and splits the sum again, so a step across a year end in either
// direction needs no special case. The day is cut to the length of the new month: 2024-01-31 plus
// one month is total 24289, which is February 2024, and day 31 becomes 29.
DateTime addMonths(DateTime dt, qint64 months)
{
    qint64 total = qint64(dt.year) * 12 + (dt.month - 1) + months;
    dt.year = int(floorDiv(total, 12));
    dt.month = int(total - qint64(dt.year) * 12) + 1;
    dt.day = std::min(dt.day, daysInMonth(dt.year, dt.month));
    return dt;
}

// Arguments are part, amount, date. The part is compared byte by byte with full lower-case names,
// so an abbreviation or a capital letter ends in the error below.
void fnDateadd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QLatin1StringView part(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    DateTime dt;
    if (!dateArg(ctx, argv[2], &dt))
        return;
    const double n = sqlite3_value_double(argv[1]);
    // The amount is cut toward zero for every part except the day ones: 1.7 months adds one month,
    // and -1.7 takes one away.
    const qint64 whole = qint64(std::trunc(n));
    if (part == QLatin1String("year"))
        dt = addMonths(dt, whole * 12);
    else if (part == QLatin1String("quarter"))
        dt = addMonths(dt, whole * 3);
    else if (part == QLatin1String("month"))
        dt = addMonths(dt, whole);
    else {
        qint64 unit = 0;
        double amount = double(whole);
        if (part == QLatin1String("day") || part == QLatin1String("dayofyear") || part == QLatin1String("weekday")) {
            unit = 86400000;
            amount = n; // datetime + 1.5 adds a day and a half
        } else if (part == QLatin1String("week"))
            unit = 7 * 86400000LL;
        else if (part == QLatin1String("hour"))
            unit = 3600000;
        else if (part == QLatin1String("minute"))
            unit = 60000;
        else if (part == QLatin1String("second"))
            unit = 1000;
        else if (part == QLatin1String("millisecond"))
            unit = 1;
        else
            return resultError(ctx, QStringLiteral("unknown date part %1").arg(part));
        // Fixed-length units are added on the millisecond scale. Day with 1.5 adds 129600000 ms,
        // so 2024-01-05 00:00 becomes 2024-01-06 12:00.
        dt = fromMs(toMs(dt) + qint64(std::llround(amount * double(unit))));
    }
    resultText(ctx, formatDateTime(dt));
}

// SQL Server counts the boundaries crossed between the two dates.
void fnDatediff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QLatin1StringView part(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    DateTime a, b;
    // If the first date fails, the second is not converted, so the error names the first bad text.
    if (!dateArg(ctx, argv[1], &a) || !dateArg(ctx, argv[2], &b))
        return;
    // Day numbers underlie the units from day down to second, and fields smaller than the unit are
    // left out, which is what makes boundaries count. From 2023-12-31 23:59 to 2024-01-01 00:00
    // the year, month, day, hour and minute differences are each 1. For weeks, Saturday 2023-12-30
    // to Sunday 2023-12-31 also gives 1. The result is negative when the second date is the
    // earlier one.
    const qint64 da = daysFromCivil(a.year, a.month, a.day), db = daysFromCivil(b.year, b.month, b.day);
    qint64 r = 0;
    if (part == QLatin1String("year"))
        r = b.year - a.year;
    else if (part == QLatin1String("quarter"))
        r = (b.year * 4LL + (b.month - 1) / 3) - (a.year * 4LL + (a.month - 1) / 3);
    else if (part == QLatin1String("month"))
        r = (b.year * 12LL + b.month) - (a.year * 12LL + a.month);
    else if (part == QLatin1String("day") || part == QLatin1String("dayofyear") || part == QLatin1String("weekday"))
        r = db - da;
    else if (part == QLatin1String("week")) // weeks start on Sunday; 1970-01-04 was one
        r = floorDiv(db + 4, 7) - floorDiv(da + 4, 7);
    else if (part == QLatin1String("hour"))
        r = (db * 24 + b.hour) - (da * 24 + a.hour);
    else if (part == QLatin1String("minute"))
        r = ((db * 24 + b.hour) * 60 + b.minute) - ((da * 24 + a.hour) * 60 + a.minute);
    else if (part == QLatin1String("second"))
        r = (((db * 24 + b.hour) * 60 + b.minute) * 60 + b.second) - (((da * 24 + a.hour) * 60 + a.minute) * 60 + a.second);
    else if (part == QLatin1String("millisecond"))
        r = toMs(b) - toMs(a);
    else
        return resultError(ctx, QStringLiteral("unknown date part %1").arg(part));
    sqlite3_result_int64(ctx, r);
}

void fnDatepart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QLatin1StringView part(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    DateTime dt;
    if (!dateArg(ctx, argv[1], &dt))
        return;
    const qint64 days = daysFromCivil(dt.year, dt.month, dt.day);
    const qint64 jan1 = daysFromCivil(dt.year, 1, 1);
    // Adding 4 moves day 0, a Thursday, to 4 on a scale where Sunday is 0. For 2024-01-01, day
    // 19723, the sum 19727 leaves 1 over 7 * 2818, a Monday. The weekday part below uses the same
    // shift and adds 1.
    const int weekdayJan1 = int(floorDiv(jan1 + 4, 1) - floorDiv(jan1 + 4, 7) * 7); // 0 = Sunday
    // Week 1 holds 1 January, and a new week starts each Sunday. With weekdayJan1 = 1 in 2024, 6
    // January gives (5 + 1) / 7 + 1 = 1 and 7 January gives (6 + 1) / 7 + 1 = 2.
    qint64 r = 0;
    if (part == QLatin1String("year"))
        r = dt.year;
    else if (part == QLatin1String("quarter"))
        r = (dt.month - 1) / 3 + 1;
    else if (part == QLatin1String("month"))
        r = dt.month;
    else if (part == QLatin1String("day"))
        r = dt.day;
    else if (part == QLatin1String("dayofyear"))
        r = days - jan1 + 1;
    else if (part == QLatin1String("weekday"))
        r = (days + 4) - floorDiv(days + 4, 7) * 7 + 1; // Sunday = 1
    else if (part == QLatin1String("week"))
        r = (days - jan1 + weekdayJan1) / 7 + 1;
    else if (part == QLatin1String("hour"))
        r = dt.hour;
    else if (part == QLatin1String("minute"))
        r = dt.minute;
    else if (part == QLatin1String("second"))
        r = dt.second;
    else if (part == QLatin1String("millisecond"))
        r = dt.msec;
    else
        return resultError(ctx, QStringLiteral("unknown date part %1").arg(part));
    sqlite3_result_int64(ctx, r);
}

// The second argument is a Qt date format, not a style number. Text goes straight to parseDateTime
// instead of dateArg, because dateArg would raise an error where a text that is no date has to
// come back unchanged.
void fnFormatDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateTime dt;
    if (t == SQLITE_TEXT && !parseDateTime(valueText(argv[0]), &dt)) {
        // CONVERT(varchar, text, style) leaves a text as it is
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    if (t != SQLITE_TEXT && !dateArg(ctx, argv[0], &dt))
        return;
    QString fmt = valueText(argv[1]);
    // Quotes make Qt print the T as a literal character: "yyyy-MM-ddTHH:mm" becomes
    // "yyyy-MM-dd'T'HH:mm".
    fmt.replace(QLatin1String("T"), QLatin1String("'T'"));
    const QDateTime q(QDate(dt.year, dt.month, dt.day), QTime(dt.hour, dt.minute, dt.second, dt.msec));
    resultText(ctx, q.toString(fmt));
}

// On success *d holds the value in either case, while *i counts only when *isInt is true. NULL,
// blobs and texts that are not numbers, the empty text included, give false.
bool numberOf(sqlite3_value* v, bool* isInt, qint64* i, double* d)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *isInt = true;
        *i = sqlite3_value_int64(v);
        *d = double(*i);
        return true;
    case SQLITE_FLOAT:
        *isInt = false;
        *d = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        // Whole numbers are tried first so that '12' keeps integer arithmetic, while '12.0'
        // becomes a double.
        const QString s = valueText(v).trimmed();
        bool ok = false;
        *i = s.toLongLong(&ok);
        if (ok) {
            *isInt = true;
            *d = double(*i);
            return true;
        }
        *d = s.toDouble(&ok);
        *isInt = false;
        return ok;
    }
    default:
        return false;
    }
}

void resultNumber(sqlite3_context* ctx, bool isInt, qint64 i, double d)
{
    if (isInt)
        sqlite3_result_int64(ctx, i);
    else
        sqlite3_result_double(ctx, d);
}

// `+` where the operand types were not known when the text was translated: SQL Server adds
// numbers, joins texts, adds days to a date-time, and turns a text into a number beside a number.
void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (ta == SQLITE_BLOB || tb == SQLITE_BLOB)
        return resultError(ctx, QStringLiteral("binary values cannot be added"));
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        // Two texts are joined as bytes even if both look like numbers: '1' + '2' is '12'. Both
        // are already UTF-8, so no decoding is needed.
        const int na = sqlite3_value_bytes(argv[0]), nb = sqlite3_value_bytes(argv[1]);
        QByteArray r;
        r.reserve(na + nb);
        r.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), na);
        r.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), nb);
        sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        return;
    }
    if (ta == SQLITE_TEXT || tb == SQLITE_TEXT) {
        // The date may stand on either side of the plus, so the operands are sorted by type here
        // and not by position.
        sqlite3_value* text = ta == SQLITE_TEXT ? argv[0] : argv[1];
        sqlite3_value* num = ta == SQLITE_TEXT ? argv[1] : argv[0];
        DateTime dt;
        bool hasDate = false;
        // hasDate keeps a time alone from being taken as a moment on 1900-01-01. Such a text goes
        // on to the number rule and ends as a conversion error. '2024-01-05' + 1.5 gives
        // '2024-01-06 12:00:00'.
        if (parseDateTime(valueText(text), &dt, &hasDate) && hasDate) {
            const double days = sqlite3_value_double(num);
            resultText(ctx, formatDateTime(fromMs(toMs(dt) + qint64(std::llround(days * 86400000.0)))));
            return;
        }
    }
    bool ia = false, ib = false;
    qint64 xa = 0, xb = 0;
    double da = 0, db = 0;
    if (!numberOf(argv[0], &ia, &xa, &da) || !numberOf(argv[1], &ib, &xb, &db)) {
        // Asks again about the first operand to learn which one failed: if it converts, the second
        // is the culprit.
        const QString bad = numberOf(argv[0], &ia, &xa, &da) ? valueText(argv[1]) : valueText(argv[0]);
        return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to a number").arg(bad));
    }
    if (ia && ib) {
        qint64 r;
        // An integer sum that does not fit in 64 bits falls through to the double sum instead of
        // wrapping round.
        if (!__builtin_add_overflow(xa, xb, &r))
            return sqlite3_result_int64(ctx, r);
    }
    sqlite3_result_double(ctx, da + db);
}

// Two whole numbers divide as integers, cut toward zero: 7 / 2 is 3 and -7 / 2 is -3. One double
// operand makes it 3.5. Texts follow what numberOf makes of them, so '7' / 2 is 3 as well.
void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool ia = false, ib = false;
    qint64 xa = 0, xb = 0;
    double da = 0, db = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (!numberOf(argv[0], &ia, &xa, &da) || !numberOf(argv[1], &ib, &xb, &db))
        return resultError(ctx, QStringLiteral("division of a value that is not a number"));
    // Covers integers too, since numberOf fills the double for them, and must come before the
    // integer division, where a zero divisor is undefined behaviour.
    if (db == 0)
        return sqlite3_result_null(ctx); // as SQLite's own division: no error, no value
    // The smallest 64-bit value divided by -1 has no 64-bit result, so that one pair takes the
    // double path.
    if (ia && ib && !(xa == std::numeric_limits<qint64>::min() && xb == -1))
        return sqlite3_result_int64(ctx, xa / xb);
    sqlite3_result_double(ctx, da / db);
}

// SQLite has no exclusive-or operator of its own. Operands are read as 64-bit integers: 5 and 3
// give 6.
void fnBitxor(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) ^ sqlite3_value_int64(argv[1]));
}

// ROUND(x, n[, f]): half away from zero; f other than 0 truncates.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int digitsN = sqlite3_value_int(argv[1]);
    const bool truncate = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL && sqlite3_value_int64(argv[2]) != 0;
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
    if (!numberOf(argv[0], &isInt, &i, &d))
        return resultError(ctx, QStringLiteral("ROUND of a value that is not a number"));
    // A whole number has no decimals to round. Returning it here also keeps values beyond 2^53
    // exact, which a trip through double would not.
    if (isInt && digitsN >= 0)
        return sqlite3_result_int64(ctx, i);
    // Moves the wanted digit to the units place; a negative n works to the left of the point. For
    // 1250 and n = -2, y is 12.5, rounds to 13, and dividing by 0.01 gives 1300.
    const double p = std::pow(10.0, digitsN);
    const double y = d * p;
    double r;
    if (truncate) {
        // a value like 2.9999999999 that stands for 3 must not drop a unit
        const double near = std::round(y);
        r = std::fabs(y - near) < 1e-9 * std::max(1.0, std::fabs(y)) ? near : std::trunc(y);
    } else {
        const double f = std::floor(std::fabs(y));
        const double frac = std::fabs(y) - f;
        // Decimal halves are often stored a little low in binary. The tolerance, which grows with
        // the value, counts them as halves: 2.675 at two places gives 2.68 though the stored
        // double is slightly smaller.
        const double eps = 1e-9 * std::max(1.0, std::fabs(y));
        double a = frac + eps >= 0.5 ? f + 1 : f;
        // Rounding was done on the absolute value, so putting the sign back gives half away from
        // zero: -2.5 becomes -3.
        r = y < 0 ? -a : a;
    }
    r /= p;
    if (isInt)
        return sqlite3_result_int64(ctx, qint64(r));
    sqlite3_result_double(ctx, r);
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString s = valueText(argv[0]);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the right function"));
    // Comparing before the cast keeps a very large n from being cut down to int.
    resultText(ctx, n >= s.size() ? s : s.right(int(n)));
}

// CHARINDEX(find, text[, start]): compares without regard to case, as the server's collation did.
void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString find = valueText(argv[0]), s = valueText(argv[1]);
    // Positions are 1-based, and a start of zero or less means the beginning.
    qint64 start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1)
        start = 1;
    // Qt finds an empty text at the start position; the answer here has to be 0, not found.
    if (find.isEmpty())
        return sqlite3_result_int64(ctx, 0);
    // The position counts from the start of the whole text, not from start: 'a' in 'banana' from 3
    // is found at index 3 and returned as 4. A start past the end finds nothing and gives 0.
    const qsizetype at = s.indexOf(find, qsizetype(start - 1), Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnStuff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The fourth argument is left out of the NULL test on purpose: a NULL insertion counts as
    // empty, so the call just deletes.
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const QString s = valueText(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]), len = sqlite3_value_int64(argv[2]);
    if (start < 1 || start > s.size() || len < 0)
        return sqlite3_result_null(ctx);
    const QString ins = sqlite3_value_type(argv[3]) == SQLITE_NULL ? QString() : valueText(argv[3]);
    // STUFF('abcdef', 2, 3, 'X') keeps 'a', adds 'X' and goes on from index 4, giving 'aXef'. A
    // length that reaches past the end is cut there, so the whole tail goes.
    resultText(ctx, s.left(int(start - 1)) + ins + s.mid(int(std::min<qint64>(s.size(), start - 1 + len))));
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    // Limited to 8000 blanks, which also keeps the cast to int in range.
    resultText(ctx, QString(int(std::min<qint64>(n, 8000)), u' '));
}

void fnReplicate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    const QString s = valueText(argv[0]);
    // Past 8000 characters the text is repeated as many whole times as fit: three characters give
    // 2666 copies, 7998 characters in all.
    if (s.size() * n > 8000)
        return resultText(ctx, s.repeated(int(8000 / std::max<qsizetype>(1, s.size()))));
    resultText(ctx, s.repeated(int(n)));
}

void fnReverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = valueText(argv[0]);
    std::reverse(s.begin(), s.end());
    resultText(ctx, s);
}

// Whole numbers, and texts that hold one, come back as integers without a detour through double,
// so large values keep every digit.
void fnFloorCeil(sqlite3_context* ctx, sqlite3_value* v, bool ceil)
{
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (!numberOf(v, &isInt, &i, &d))
        return resultError(ctx, QStringLiteral("not a number"));
    if (isInt)
        return sqlite3_result_int64(ctx, i);
    sqlite3_result_double(ctx, ceil ? std::ceil(d) : std::floor(d));
}

void fnFloor(sqlite3_context* ctx, int, sqlite3_value** argv) { fnFloorCeil(ctx, argv[0], false); }
void fnCeiling(sqlite3_context* ctx, int, sqlite3_value** argv) { fnFloorCeil(ctx, argv[0], true); }

void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString s = valueText(argv[0]);
    // An empty text has no first character to index, so it gives NULL.
    if (s.isEmpty())
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, s[0].unicode());
}

// Counts bytes and not characters: in UTF-8 a letter such as é takes two.
void fnDatalength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
}

// Reduces a qualified or bracketed name to its last part: '[dbo].[T1]' and 'Master.dbo.T1' both
// give 'T1'.
void fnObjname(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString n = valueText(argv[0]).trimmed();
    n.remove(u'[').remove(u']');
    const qsizetype dot = n.lastIndexOf(u'.');
    resultText(ctx, dot >= 0 ? n.mid(dot + 1) : n);
}

// A table has an identity when its rowid column is declared AUTOINCREMENT.
void fnHasIdentity(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    int autoinc = 0;
    const char* table = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // Asking for "rowid" makes SQLite describe the INTEGER PRIMARY KEY column if the table has
    // one. With no database named, it searches the attached ones. An unknown table or a view is an
    // error there and counts as having no identity.
    if (sqlite3_table_column_metadata(sqlite3_context_db_handle(ctx), nullptr, table, "rowid", nullptr, nullptr, nullptr,
                                      nullptr, &autoinc) != SQLITE_OK)
        return sqlite3_result_int(ctx, 0);
    sqlite3_result_int(ctx, autoinc ? 1 : 0);
}

// The type codes of SQL Server's catalogue for a declared column type.
void fnXtype(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString t = valueText(argv[0]).toUpper();
    // The first match wins, so names that contain another must be tested before it: BIGINT,
    // SMALLINT and TINYINT before INT, NVARCHAR and NCHAR before CHAR. With INT first, SMALLINT
    // would give 56 instead of 52. A type that matches nothing, or NULL, keeps this default.
    int code = 167;
    if (t.contains(QLatin1String("BIGINT")))
        code = 127;
    else if (t.contains(QLatin1String("SMALLINT")))
        code = 52;
    else if (t.contains(QLatin1String("TINYINT")))
        code = 48;
    else if (t.contains(QLatin1String("INT")))
        code = 56;
    else if (t.contains(QLatin1String("BIT")) || t.contains(QLatin1String("BOOL")))
        code = 104;
    else if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        code = 61;
    else if (t.contains(QLatin1String("NVARCHAR")))
        code = 231;
    else if (t.contains(QLatin1String("NCHAR")))
        code = 239;
    else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        code = 167;
    else if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("IMAGE")) || t.contains(QLatin1String("BINARY")))
        code = 34;
    else if (t.contains(QLatin1String("MONEY")))
        code = 60;
    else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        code = 62;
    else if (t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")))
        code = 106;
    sqlite3_result_int(ctx, code);
}

void fnTypelen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString t = valueText(argv[0]).toUpper();
    const qsizetype open = t.indexOf(u'(');
    // For DECIMAL and NUMERIC the bracket holds precision and scale, not a length, so
    // DECIMAL(18,2) goes on to the fixed size below. VARCHAR(50) gives 50.
    if (open >= 0 && !t.contains(QLatin1String("DEC")) && !t.contains(QLatin1String("NUM"))) {
        const int n = t.mid(open + 1, t.indexOf(u')') - open - 1).section(u',', 0, 0).trimmed().toInt();
        // A bracket without a number, as in VARCHAR(MAX), converts to 0 and falls through to the
        // default length.
        if (n > 0)
            return sqlite3_result_int(ctx, n);
    }
    int len = 8000;
    if (t.contains(QLatin1String("BIGINT")))
        len = 8;
    else if (t.contains(QLatin1String("INT")))
        len = 4;
    else if (t.contains(QLatin1String("BIT")) || t.contains(QLatin1String("BOOL")))
        len = 1;
    else if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")) || t.contains(QLatin1String("REAL")) ||
             t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("MONEY")))
        len = 8;
    else if (t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")))
        len = 9;
    else if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("IMAGE")))
        len = 16;
    sqlite3_result_int(ctx, len);
}

void fnXmltext(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = valueText(argv[0]);
    if (s.contains(u'&') || s.contains(u'<') || s.contains(u'>')) {
        // The ampersand must go first; replaced later, it would escape the ones that the other two
        // replacements put in.
        s.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
        return resultText(ctx, s);
    }
    // With nothing to escape the value itself is returned, so a number keeps its type.
    sqlite3_result_value(ctx, argv[0]);
}

// ---- connection state and the authorizer ----

struct StateRegistry {
    QMutex mutex;
    QHash<sqlite3*, ConnState*> states;
};

// Never destroyed: a connection may close while the program exits (a session held by a static,
// the in-process server of the client), after the statics made later than it are gone, and
// SQLite hands its state back to destroyState then.
StateRegistry& registry()
{
    static StateRegistry* r = new StateRegistry;
    return *r;
}

} // namespace

// One per connection, shared by authorize and by every ClientMode on that connection. With active
// false, which is how it starts, the connection is the server's own and nothing is checked;
// suspended lifts the checks for a while without losing perm.
struct ConnState {
    sqlite3* db = nullptr;
    bool active = false;
    bool suspended = false;
    Permissions perm;
    QString refusal; // why the authorizer last refused
    int hiddenReads = 0; // columns the read rule gave as NULL, counted over the connection's life
};

namespace {

// Compares without regard to ASCII case, as SQLite matches names. A null pointer equals nothing,
// which matters because SQLite passes null for arguments an action does not use.
bool ieq(const char* a, const char* b)
{
    return a && b && sqlite3_stricmp(a, b) == 0;
}

bool startsWithSqlite(const char* t)
{
    return t && sqlite3_strnicmp(t, "sqlite_", 7) == 0;
}

bool catalogueMayWrite(const ConnState* s, const char* table)
{
    for (const QString& t : s->perm.catalogueWrites)
        if (t.compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// SQLite calls this while it compiles a statement, not once per row, and again if a schema change
// makes it recompile. What a1 and a2 mean depends on the action: table and column for reads and
// updates, while a function's name comes in a2. SQLITE_DENY fails the whole statement;
// SQLITE_IGNORE on a read puts NULL in place of the column. The refusal text explains the failure
// to whoever calls takeRefusal.
int authorize(void* p, int action, const char* a1, const char* a2, const char* dbName, const char* trigger)
{
    ConnState* s = static_cast<ConnState*>(p);
    if (!s->active || s->suspended)
        return SQLITE_OK;
    // Temporary tables live in the schema named temp, which is how the client's # tables are told
    // from those of the account set.
    const bool temp = ieq(dbName, "temp");
    // The secret parameters' table is the server's alone: no client statement reads, changes,
    // reshapes or shadows it.
    if (!s->perm.catalogue && (ieq(a1, "SRV_Secret") || (action != SQLITE_READ && ieq(a2, "SRV_Secret"))))
        return SQLITE_DENY;
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        s->refusal = QStringLiteral("databases are attached and detached by the server");
        return SQLITE_DENY;
    case SQLITE_PRAGMA:
        // only the read-only catalogue pragmas behind sysobjects/syscolumns (also as the table
        // functions pragma_table_info ..., whose reads run these)
        if ((ieq(a1, "table_info") || ieq(a1, "table_xinfo") || ieq(a1, "index_list") || ieq(a1, "index_info")) && trigger == nullptr)
            return SQLITE_OK;
        s->refusal = QStringLiteral("PRAGMA %1 is not available to client SQL").arg(QLatin1String(a1 ? a1 : ""));
        return SQLITE_DENY;
    case SQLITE_FUNCTION:
        if (ieq(a2, "load_extension") || ieq(a2, "readfile") || ieq(a2, "writefile") || ieq(a2, "edit") ||
            ieq(a2, "fts3_tokenizer")) {
            s->refusal = QStringLiteral("the function %1 is not available to client SQL").arg(QLatin1String(a2));
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    case SQLITE_READ:
        // the server's tables and SQLite's virtual tables are refused, password hashes read as NULL
        if (s->perm.catalogue || temp)
            return SQLITE_OK;
        // Also inside views, common table expressions and triggers (SQLite names each alike): a
        // change whose trigger would read a hidden column is refused with the change.
        if (const int rule = guard::checkRead(a1, a2, &s->refusal); rule != SQLITE_OK || !s->perm.mayRead)
            return rule;
        // Asked only after the guard has allowed the read, so the operator's rights can narrow the
        // guard's answer but not widen it.
        if (const int rule = s->perm.mayRead(a1, a2); rule != SQLITE_OK) {
            if (rule == SQLITE_DENY)
                s->refusal = QStringLiteral("the operator lacks the right to read %1").arg(QLatin1String(a1 ? a1 : ""));
            else if (rule == SQLITE_IGNORE)
                ++s->hiddenReads;
            return rule;
        }
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_DELETE:
    case SQLITE_UPDATE: {
        // Writes made by a trigger's body pass, since they come from the schema and not from the
        // client's text; the statement that fires the trigger has its own check. Reads have no
        // such exemption.
        if (temp || trigger)
            return SQLITE_OK;
        // In the catalogue just the tables listed in catalogueWrites may change, whatever the
        // console flag says.
        if (s->perm.catalogue)
            return catalogueMayWrite(s, a1) ? SQLITE_OK : SQLITE_DENY;
        // SQLite guards its schema table itself (and asks here while it reads it); the identity
        // counters and statistics are the server's
        if (ieq(a1, "sqlite_master") || ieq(a1, "sqlite_schema"))
            return SQLITE_OK;
        // Has to stay below the test for the schema table, whose name has the same prefix and
        // would otherwise be refused outside the console.
        if (startsWithSqlite(a1))
            return s->perm.console ? SQLITE_OK : SQLITE_DENY;
        // The operator's rights and the guard must both agree: this test can refuse, but passing
        // it still leads to checkWrite.
        if (s->perm.mayWrite && !s->perm.mayWrite(a1, action)) {
            s->refusal = QStringLiteral("the operator lacks the right to %1 %2")
                             .arg(QLatin1String(action == SQLITE_INSERT ? "add to" : action == SQLITE_DELETE ? "delete from" : "change"),
                                  QLatin1String(a1 ? a1 : ""));
            return SQLITE_DENY;
        }
        // the books, the server's tables, operators and rights: see the guard's table
        return guard::checkWrite(action, a1, action == SQLITE_UPDATE ? a2 : nullptr, s->perm, &s->refusal);
    }
    case SQLITE_CREATE_TEMP_TRIGGER:
        // a trigger of the connection would also fire on the server's own statements
        s->refusal = QStringLiteral("triggers are not created by client SQL");
        return SQLITE_DENY;
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
        // SQLite looks up an unqualified name in temp first, so a temporary table of the same name
        // would catch later statements on this connection, the server's included.
        if (guard::shadowsGuarded(a1)) {
            s->refusal = QStringLiteral("a temporary %1 would hide the table of the account set").arg(QLatin1String(a1));
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        // Changes to the permanent schema need the console and are refused in the catalogue even
        // there.
        return s->perm.console && !s->perm.catalogue ? SQLITE_OK : SQLITE_DENY;
    // A COMMIT or ROLLBACK from the client would end the server's savepoint in the middle of a
    // batch.
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        // the batch runs inside the server's own savepoint
        s->refusal = QStringLiteral("transactions are the server's");
        return SQLITE_DENY;
    // Actions without a case above pass, among them SELECT itself, recursive queries, and indexes
    // on or drops of temporary tables. What those statements read is still reported as
    // SQLITE_READ.
    default:
        return SQLITE_OK;
    }
}

// SQLite calls this when it lets go of ycb_add, the function that carries the state.
void destroyState(void* p)
{
    ConnState* s = static_cast<ConnState*>(p);
    {
        StateRegistry& r = registry();
        QMutexLocker lock(&r.mutex);
        auto it = r.states.find(s->db);
        // Erases the entry only if it is this very state, so another state kept under the same
        // handle would stay.
        if (it != r.states.end() && it.value() == s)
            r.states.erase(it);
    }
    delete s;
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

void add(sqlite3* db, const char* name, int argc, Fn fn, bool deterministic = true, void* app = nullptr,
         void (*destroy)(void*) = nullptr)
{
    // Deterministic functions may be evaluated once for constant arguments and used in indexes.
    // The two clock functions must not carry the flag, because their result changes between calls.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, argc, flags, app, fn, nullptr, nullptr, destroy);
}

// Returns the connection's one state and sets the connection up on first use. Later calls find the
// map entry and register nothing again, so the pointer stays the same until the connection closes.
ConnState* stateFor(sqlite3* db)
{
    StateRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.states.constFind(db);
    if (it != r.states.constEnd())
        return *it;
    ConnState* s = new ConnState;
    s->db = db;
    r.states.insert(db, s);
    // Released before calling into SQLite, since destroyState takes the same mutex and QMutex is
    // not recursive.
    lock.unlock();
    // The state lives as long as the connection: SQLite hands it back to destroyState on close.
    add(db, "ycb_add", 2, fnAdd, true, s, destroyState);
    add(db, "ycb_div", 2, fnDiv);
    add(db, "ycb_bitxor", 2, fnBitxor);
    add(db, "ycb_round", 2, fnRound);
    // SQLite tells functions apart by name and argument count, so an optional argument needs a
    // registration of its own.
    add(db, "ycb_round", 3, fnRound);
    add(db, "ycb_getdate", 0, fnGetdate, false);
    add(db, "ycb_getutcdate", 0, fnGetutcdate, false);
    add(db, "ycb_datetime", 1, fnDatetime);
    add(db, "ycb_dateadd", 3, fnDateadd);
    add(db, "ycb_datediff", 3, fnDatediff);
    add(db, "ycb_datepart", 2, fnDatepart);
    add(db, "ycb_format_date", 2, fnFormatDate);
    add(db, "ycb_right", 2, fnRight);
    add(db, "ycb_charindex", 2, fnCharindex);
    add(db, "ycb_charindex", 3, fnCharindex);
    add(db, "ycb_stuff", 4, fnStuff);
    add(db, "ycb_space", 1, fnSpace);
    add(db, "ycb_replicate", 2, fnReplicate);
    add(db, "ycb_reverse", 1, fnReverse);
    add(db, "ycb_floor", 1, fnFloor);
    add(db, "ycb_ceiling", 1, fnCeiling);
    add(db, "ycb_ascii", 1, fnAscii);
    add(db, "ycb_datalength", 1, fnDatalength);
    add(db, "ycb_objname", 1, fnObjname);
    add(db, "ycb_has_identity", 1, fnHasIdentity);
    add(db, "ycb_xtype", 1, fnXtype);
    add(db, "ycb_typelen", 1, fnTypelen);
    add(db, "ycb_xmltext", 1, fnXmltext);
    // A connection has a single authorizer, and setting another would replace this one and end the
    // checks. It stays installed for good; ClientMode turns it on and off through the state.
    sqlite3_set_authorizer(db, authorize, s);
    return s;
}

} // namespace

// Makes the functions available to the server's own statements as well, with the checks still off.
// Calling it twice does no harm.
void prepareConnection(sqlite3* db)
{
    stateFor(db);
}

// Saves the earlier settings and puts the client's in force until the destructor runs, so modes
// can nest if they end in reverse order. The connection must outlive the object, because m_state
// is freed when it closes. Statements have to be prepared inside the mode: one compiled before it
// was not checked against p.
ClientMode::ClientMode(sqlite3* db, const Permissions& p) : m_state(stateFor(db))
{
    m_prevActive = m_state->active;
    m_prevSuspended = m_state->suspended;
    m_prev = m_state->perm;
    m_state->active = true;
    // A mode opened while an outer one is suspended still checks its statements; the outer
    // suspension returns with the destructor.
    m_state->suspended = false;
    m_state->perm = p;
    m_state->refusal.clear();
}

// The refusal and the count of hidden reads are not rolled back, so an outer mode can still see
// what happened in an inner one.
ClientMode::~ClientMode()
{
    m_state->active = m_prevActive;
    m_state->suspended = m_prevSuspended;
    m_state->perm = m_prev;
}

// Changes the permissions in force now; the list goes away with this mode when the saved
// permissions return.
void ClientMode::setCatalogueWrites(const QStringList& tables)
{
    m_state->perm.catalogueWrites = tables;
}

// Lets the server prepare its own statements in the middle of a client's batch. It must be
// switched off again before the next client statement is compiled.
void ClientMode::suspend(bool on)
{
    m_state->suspended = on;
}

QString ClientMode::takeRefusal()
{
    // Empties the stored text while returning it, so a later error of another kind is not blamed
    // on an old refusal.
    return std::exchange(m_state->refusal, QString());
}

// The count runs over the whole life of the connection, so the figure for one statement is the
// difference between two readings.
int ClientMode::hiddenReads() const
{
    return m_state->hiddenReads;
}

} // namespace tsql
