/*
 * Turns login settings, server rows and scanned or typed text into values for goods records and
 * forms. A price goes from the operator's level to a column name and from there to a member of the
 * record, so the level switches and priceOf must use the same names. A UDI scan goes from a rule
 * row through slices of the code into the record, and a missing production or validity date is
 * worked out from the shelf life. Lookups and conversions mostly report failure by an empty text,
 * 0 or false, though FindSelfIDByCode throws when there is no data module. The range guards also
 * show the message themselves.
 */
#include "core/lookup/WareUtils.h"

#include "core/lookup/Gbk.h"
#include "core/lookup/LookupCalls.h"
#include "core/lookup/LookupSql.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"
#include "core/util/DateUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QObject>

namespace ycb {

namespace {

// Matches the column name, case included, against a table of member pointers. An unknown name
// gives a price of 0, not an error, so a column added to the level switches needs a row here too.
double priceOf(const TBaseRecord& w, const QString& field)
{
    const struct {
        const char* name;
        double TBaseRecord::*member;
    } columns[] = {
        {"PriceRetail", &TBaseRecord::PriceRetail}, {"PrepPrice1", &TBaseRecord::PrepPrice1},
        {"PrepPrice2", &TBaseRecord::PrepPrice2},   {"PrepPrice3", &TBaseRecord::PrepPrice3},
        {"PrepPrice4", &TBaseRecord::PrepPrice4},   {"PrepPrice5", &TBaseRecord::PrepPrice5},
        {"PrepPrice6", &TBaseRecord::PrepPrice6},
    };
    for (const auto& c : columns)
        if (field == QLatin1String(c.name))
            return w.*c.member;
    return 0;
}

// "YYYY-MM" or "YYYY-MM-DD"; `month` tells which.
QDate parseDayOrMonth(const QString& text, bool* month)
{
    // Seven characters after trimming count as a month, read as its first day: "2026-02" is parsed
    // as 2026-02-01. The flag comes from the length alone, so callers still test the date for
    // validity.
    const QString t = text.trimmed();
    *month = t.size() == 7;
    return ParseDateText(*month ? t + QStringLiteral("-01") : t);
}

// "YYMMDD" as "20YY-MM-DD"; empty for anything else.
QString udiDate(const QString& digits)
{
    // "260615" becomes "2026-06-15". Only the length is tested, so the result is text and not yet
    // a proven date.
    if (digits.size() != 6)
        return {};
    return QStringLiteral("20") + digits.left(2) + QLatin1Char('-') + digits.mid(2, 2) + QLatin1Char('-') + digits.mid(4, 2);
}

// Values fill the marks by position: the first goes to %0:s, the second to %1:d. The capital form
// %0:S is turned into the small one first, because the replacement is case-sensitive.
QString formatted(QString pattern, const QStringList& values)
{
    static const char* const marks[] = {"%0:s", "%1:d"};
    pattern.replace(QStringLiteral("%0:S"), QStringLiteral("%0:s"));
    for (int i = 0; i < values.size() && i < 2; ++i)
        pattern.replace(QLatin1String(marks[i]), values[i]);
    return pattern;
}

// Empty text, letters and numbers too big for an int all give 0. The callers rely on that: 0 is no
// valid month, day, start or length, so their range tests catch it.
int toNumber(const QString& digits)
{
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

QString RetailPriceFieldOfLevel(int level)
{
    switch (level) {
    case 2: return QStringLiteral("PrepPrice1");
    case 3: return QStringLiteral("PrepPrice2");
    case 4: return QStringLiteral("PrepPrice3");
    case 5: return QStringLiteral("PrepPrice4");
    case 6: return QStringLiteral("PrepPrice5");
    case 7: return QStringLiteral("PrepPrice6");
    default: return QStringLiteral("PriceRetail");
    }
}

// One step ahead of the retail scale: level 2 is PrepPrice2 here but PrepPrice1 there. Level 7
// therefore has no PrepPrice left and takes PriceRetail, while level 1 and unknown levels take
// PrepPrice1.
QString SalePriceFieldOfLevel(int level)
{
    switch (level) {
    case 2: return QStringLiteral("PrepPrice2");
    case 3: return QStringLiteral("PrepPrice3");
    case 4: return QStringLiteral("PrepPrice4");
    case 5: return QStringLiteral("PrepPrice5");
    case 6: return QStringLiteral("PrepPrice6");
    case 7: return QStringLiteral("PriceRetail");
    default: return QStringLiteral("PrepPrice1");
    }
}

QString GetRetailPriceField()
{
    return RetailPriceFieldOfLevel(LoginContext().RetailPriceLevel);
}

QString GetSalePriceField()
{
    return SalePriceFieldOfLevel(LoginContext().SalePriceLevel);
}

double GetRetailPrice(const TBaseRecord& ware)
{
    return priceOf(ware, GetRetailPriceField());
}

double GetSalePrice(const TBaseRecord& ware)
{
    return priceOf(ware, GetSalePriceField());
}

// The server call must return 1 before the row is pulled through BasicProvider. The output is
// written only when a row arrives, so on false the caller's selfId keeps its old value.
bool FindSelfIDByCode(const QString& table, const QString& code, QChar kind, QString& selfId)
{
    if (code.trimmed().isEmpty())
        return false;
    if (!DataModule1)
        throw ServerConnectionError("the data module does not exist");
    // This dataset is shared through the data module, so parameters and rows of an earlier use are
    // dropped first, and it is closed again at the end. A caller can't keep its own rows open in
    // it across this call.
    TClientDataSet& ds = DataModule1->BasicDataSet;
    ds.Params.Clear();
    ds.Close();
    if (SrvFindBasicByCode(GetUserID(), GetCompanyID(), table, kind, code) != 1)
        return false;
    bool found = false;
    if (ds.pullFrom(QStringLiteral("BasicProvider"))) {
        ds.First();
        if (!ds.Eof()) {
            selfId = lookup::fieldText(ds, QStringLiteral("SelfID"));
            found = true;
        }
    }
    ds.Close();
    return found;
}

// Only a NULL falls back to the card type's count: a card count of 0 beside a type count of 5
// gives 0. The count also stays 0 when no row comes back, as the callback then doesn't run.
int GetCardFreeItemCount(qint64 cardId, const QString& wareId)
{
    int count = 0;
    try {
        lookup::queryFirstRow(
            QStringLiteral(" SELECT (CASE WHEN D.FreeCount IS NULL THEN A.FreeCount ELSE D.FreeCount END) As FreeCount "
                           " FROM AAAAACW C INNER JOIN  AAAACFF A ON C.CardID =%1 AND C.MemberTypeID = A.CardTypeID LEFT JOIN "
                           " AAAACFG D ON C.CardID = D.VipCardID  WHERE (A.WareID=%2) ")
                .arg(cardId)
                .arg(QuotedSql(wareId)),
            [&](TClientDataSet& ds) { count = int(ds.FieldByName(QStringLiteral("FreeCount")).AsInteger()); });
    } catch (const DataSetError&) {
        return 0;
    }
    return count;
}

QString CalcValidDate(const QString& produceDate, int days)
{
    // With the option on the argument is ignored, even an empty one, and the result takes its day
    // or month form from the business date text.
    const QString start = SysOption(151) ? GetBusinessDateText() : produceDate;
    if (start.trimmed().isEmpty() || days == 0)
        return {};
    bool month = false;
    const QDate d = parseDayOrMonth(start, &month);
    if (!d.isValid())
        return {};
    // "2026-01-31" and 30 days give "2026-03-02". A month counts from its first day, so "2026-01"
    // and 30 days stay in "2026-01", while 31 days reach "2026-02".
    const QString text = DateToText(d.addDays(days));
    return month ? text.left(7) : text;
}

QString CalcProduceDate(const QString& validDate, int days)
{
    if (validDate.trimmed().isEmpty() || days == 0)
        return {};
    bool month = false;
    QDate d = parseDayOrMonth(validDate, &month);
    if (!d.isValid())
        return {};
    // A month-only validity runs to the month's end: "2026-02" less 20 days is February 8, so
    // "2026-02"; from the first day it would fall in January. As CalcValidDate starts from the
    // first day, the two don't always undo each other: "2026-02" plus 28 days is "2026-03", and 28
    // days back from there is still "2026-03".
    if (month)
        d = QDate(d.year(), d.month(), d.daysInMonth());
    const QString text = DateToText(d.addDays(-days));
    return month ? text.left(7) : text;
}

bool ParseUdiCode(int ruleId, const QString& code, TUdiCodeInfo& info)
{
    // Cleared before any test, so a false result never leaves elements of an earlier scan behind.
    info = TUdiCodeInfo();
    if (ruleId <= 0)
        return false;
    QHash<QString, QString> rule;
    const bool found = lookup::queryFirstRow(QStringLiteral("SELECT * FROM AAAACIL WHERE IndexID=%1").arg(ruleId),
                                             [&](TClientDataSet& ds) {
                                                 // Keys are lower-cased to make the lookups below
                                                 // independent of the case in which the server names
                                                 // its columns.
                                                 for (int i = 0; i < ds.FieldCount(); ++i)
                                                     rule.insert(ds.Fields(i).FieldName().toLower(), ds.Fields(i).AsString());
                                             });
    if (!found)
        return false;
    // Each element has two rule columns, its name plus "b" for the 1-based start and plus "e" for
    // the number of characters. Start 3 and length 14 take code.mid(2, 14). A missing or
    // non-numeric column counts as 0 and leaves the element empty. The capacity is applied
    // afterwards, in GBK bytes.
    const auto element = [&](const char* name, int capacity) {
        const int start = toNumber(rule.value(QString::fromLatin1(name).toLower() + QLatin1Char('b')));
        const int count = toNumber(rule.value(QString::fromLatin1(name).toLower() + QLatin1Char('e')));
        if (count <= 0 || start <= 0)
            return QString();
        return GbkLeft(code.mid(start - 1, count), capacity);
    };
    info.WareCode = element("WareCode", 120);
    // A date slice has to be exactly six characters; a rule that cuts any other length leaves the
    // date empty.
    info.ProduceDate = udiDate(element("ProduceDate", 12));
    info.ValidityDate = udiDate(element("ValidityDate", 12));
    info.BatchNumber = element("BatchNumber", 30);
    info.SerialNumber = element("SerialNumber", 30);
    info.DisinfectSN = element("DisinfectSN", 30);
    return true;
}

// The record is untouched until the code has been parsed. After that its code, batch, serial and
// date fields are all overwritten, with empty texts too where the rule gives nothing.
bool ApplyUdiBarcode(TBaseRecord& ware)
{
    TUdiCodeInfo info;
    if (!ware.HasUdiCode || !ParseUdiCode(ware.UDIBarCodeID, ware.UdiCode, info))
        return false;
    // Only a single missing date is filled in; when the code carries both, they stay as scanned.
    if (ware.UsefulLifeDay != 0) {
        if (!info.ProduceDate.isEmpty() && info.ValidityDate.isEmpty())
            info.ValidityDate = CalcValidDate(info.ProduceDate, ware.UsefulLifeDay);
        else if (info.ProduceDate.isEmpty() && !info.ValidityDate.isEmpty())
            info.ProduceDate = CalcProduceDate(info.ValidityDate, ware.UsefulLifeDay);
    }
    ware.UdiWareCode = info.WareCode;
    ware.BlockNumber = info.BatchNumber;
    ware.ProduceDate = info.ProduceDate;
    ware.OverdueDate = info.ValidityDate;
    ware.SerialNo = info.SerialNumber;
    // The parser's capacities are not the record's: a code of up to 120 bytes goes into a field
    // with its own limit, so the record is cut once more.
    CutToCapacity(ware);
    return true;
}

QString CheckIDCardNumber(const QString& number)
{
    const int length = int(number.size());
    if (length != 15 && length != 18)
        return formatted(QStringLiteral("身份证号不是15位或18位(%0:s, 实际位数:%1:d)"), {number, QString::number(length)});
    QString yearText, monthText, dayText;
    if (length == 18) {
        const QString century = number.mid(6, 2);
        if (century != QLatin1String("18") && century != QLatin1String("19") && century != QLatin1String("20"))
            return formatted(QStringLiteral("身份证号码无效:18位证号的年份前两位必须在18-20之间(%0:S)"), {century});
        yearText = number.mid(6, 4);
        monthText = number.mid(10, 2);
        dayText = number.mid(12, 2);
    } else {
        // The 15-digit form has a two-digit year and no check character, so the century is taken
        // as 19 and the last test below is skipped.
        yearText = QStringLiteral("19") + number.mid(6, 2);
        monthText = number.mid(8, 2);
        dayText = number.mid(10, 2);
    }
    const int month = toNumber(monthText);
    if (month < 1 || month > 12)
        return formatted(QStringLiteral("身份证号码无效:月份必须在01-12之间(%0:s)"), {monthText});
    const int day = toNumber(dayText);
    int last = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        last = 30;
    else if (month == 2)
        last = IsLeapYearNumber(toNumber(yearText)) ? 29 : 28;
    if (day < 1 || day > last)
        return formatted(QStringLiteral("身份证号码无效:日期无效,不能为零或超出当月最大值(%0:s)"), {dayText});
    // The comparison is case-sensitive, so a small x is refused. Letters among the first 17
    // characters make the expected character empty, which never equals the one here.
    if (length == 18 && number.mid(17, 1) != IDCardCheckChar(number.left(17)))
        return formatted(QStringLiteral("身份证号码无效:校验位(第18位)错:(%0:s)"), {number});
    return {};
}

QString IDCardCheckChar(const QString& first17)
{
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    if (first17.size() < 17)
        return {};
    // The weighted sum modulo 11 picks the character: a 1 followed by sixteen zeros sums to 7 and
    // gives "5", and a remainder of 2 gives "X".
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        const QChar c = first17[i];
        if (c < u'0' || c > u'9')
            return {};
        sum += (c.unicode() - u'0') * weights[i];
    }
    return QString(QLatin1Char(checks[sum % 11]));
}

bool IsInputOutOfRange(double a, double b)
{
    const auto out = [](double v) { return v < -99999999.9999 || v > 99999999.9999; };
    if (!out(a) && !out(b))
        return false;
    PromptMessage(QStringLiteral("错误"), QStringLiteral("输入的数据太大, 超出系统允许范围!"), QStringLiteral("myok"),
                  QStringLiteral("stop"));
    return true;
}

bool IsResultOutOfRange(double value)
{
    // Tests for being inside, so a NaN, which fails both comparisons, is reported. The limits
    // themselves are allowed and lie a hundred times wider than those for input.
    if (value >= -9999999999.9999 && value <= 9999999999.9999)
        return false;
    PromptMessage(QStringLiteral("错误"), QStringLiteral("运算结果太大, 超出系统允许范围!"), QStringLiteral("myok"),
                  QStringLiteral("stop"));
    return true;
}

bool IsIPAddress(const QString& text)
{
    return text.count(u'.') == 3;
}

bool IsToolItemSender(const QObject* sender, const QObject* item)
{
    if (!sender || !item)
        return false;
    if (sender == item)
        return true;
    const QString s = sender->objectName();
    const QString i = item->objectName();
    if (s == QLatin1String("bbSave") && i == QLatin1String("tbSave"))
        return true;
    // For an item named "tbPrint" the senders "bb_tbPrint" and "PopMenu_tbPrint" match. Save is
    // handled above because its button breaks this pattern. A nameless item matches by identity
    // alone, or a sender called just "bb_" would fit it.
    return !i.isEmpty() && (s == QLatin1String("bb_") + i || s == QLatin1String("PopMenu_") + i);
}

void DeleteBaseArrayItem(TBaseArray& items, int index)
{
    if (index >= 0 && index < items.size())
        items.removeAt(index);
}

bool CanReorganizeBasicInfo()
{
    return true;
}

bool ShowBillVoucher(const QObject*)
{
    return true;
}

} // namespace ycb
