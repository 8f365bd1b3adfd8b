// The numbers the books take: field kinds, bounds, signs per bill kind and the one check.
#include "server/posting/Numbers.h"

#include "server/posting/Posting.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace server::numbers {

namespace {

// The numeric columns of a bill line, and whether a goods line may hold a negative value there on
// the bills that adjust values rather than move goods (cost and consignment price changes,
// expense allocations).
struct LineField {
    // The spelling decides two things in checkBillLine: which value lineColumnIndex finds, and
    // which kind and so which bound and rounding kindOf gives. A name that is not a line column is
    // skipped there without a message.
    const char* column;
    // True is not enough by itself: adjustsValues must hold for the bill type as well. A goods
    // line with SumTo -5 passes on type 138 and is refused on type 171, while a negative UnitRate
    // is refused on both.
    bool adjustable;
};

// Checked in this order, and the first refusal ends the check, so the order decides which message
// the user sees when several columns are wrong.
const LineField kLineFields[] = {
    {"Quantity", true},      {"ReferQuantity", true}, {"ReferUnitRate", false}, {"UnitRate", false},
    {"Discount", false},     {"DiscountPrice", false}, {"CostPrice", false},    {"Price", false},
    {"TaxPrice", false},     {"RetailPrice", false},  {"TicketPrice", false},   {"Tax", false},
    {"SumTo", true},         {"DiscountSumTo", true}, {"TaxAtion", true},       {"TaxSumTo", true},
    {"CostSumTo", true},     {"InvoiceSumTo", true},  {"TicketQuantity", true}, {"TicketSumTo", true},
    {"WXCouponTotal", false}, {"FigureLength", false}, {"FigureWidth", false},  {"FigureHeight", false},
};

// Kinds that a name's ending does not tell.
const QHash<QString, Kind>& namedKinds()
{
    // Looked up by exact name before any ending is tried. Without its entry ServeCount would fall
    // through to Amount and be rounded to the sum decimals, and Tax would lose the digits a rate
    // keeps.
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("Discount"), Kind::Rate},       {QStringLiteral("Tax"), Kind::Rate},
        {QStringLiteral("UnitRate"), Kind::Rate},       {QStringLiteral("ReferUnitRate"), Kind::Rate},
        {QStringLiteral("CPayPPer"), Kind::Rate},       {QStringLiteral("ServeCount"), Kind::Quantity},
        {QStringLiteral("ServeDone"), Kind::Quantity},  {QStringLiteral("FigureLength"), Kind::Quantity},
        {QStringLiteral("FigureWidth"), Kind::Quantity}, {QStringLiteral("FigureHeight"), Kind::Quantity},
        {QStringLiteral("Points"), Kind::Points},       {QStringLiteral("IntegralSumTo"), Kind::Points},
    };
    return kinds;
}

// Value-adjusting bills: cost adjustment, expense allocation, consignment price changes.
bool adjustsValues(int billType)
{
    return billType == 138 || billType == 150 || billType == 154 || billType == 158;
}

// Amount leaves the switch and takes the last return. There is no default case, so a compiler that
// warns about unhandled enum values can point here when a Kind is added.
double largest(Kind k)
{
    switch (k) {
    case Kind::Quantity: return kLargestQuantity;
    case Kind::Price: return kLargestPrice;
    case Kind::Points: return kLargestPoints;
    case Kind::Rate: return kLargestRate;
    case Kind::Amount: break;
    }
    return kLargestAmount;
}

// Text of spaces only counts as blank, just like null. whyRefused reads a blank as 0 and rounded
// leaves it as it came, so both must use this same test.
bool blank(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

} // namespace

// The table wins over the endings, and the endings over Amount: Tax is a Rate by the table,
// TaxPrice a Price by its ending, TaxSumTo an Amount because nothing matches.
Kind kindOf(const QString& field)
{
    const auto it = namedKinds().constFind(field);
    if (it != namedKinds().constEnd())
        return *it;
    if (field.endsWith(QLatin1String("Quantity")) || field.endsWith(QLatin1String("Mileage")))
        return Kind::Quantity;
    if (field.endsWith(QLatin1String("Price")))
        return Kind::Price;
    return Kind::Amount;
}

QString whyRefused(const QVariant& value, Kind kind, Sign sign, double* out)
{
    // Stays 0 for a blank, so a blank passes Any and NotNegative but is refused where Positive or
    // Negative is asked.
    double d = 0;
    if (!blank(value)) {
        bool ok = false;
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            d = value.toDouble(&ok);
            break;
        default:
            d = value.toString().trimmed().toDouble(&ok);
            break;
        }
        // Infinity and NaN must stop here: a NaN makes every comparison false, so it would pass
        // both the bound and the NotNegative test below.
        if (!ok || !std::isfinite(d))
            return QStringLiteral("不是有效的数值");
    }
    // Set before the bound and sign tests, so the caller has the number even when one of those
    // refuses it. It stays untouched when the value is no number at all.
    if (out)
        *out = d;
    if (std::fabs(d) > largest(kind))
        return QStringLiteral("超出允许的范围（绝对值不超过%1）").arg(QString::number(largest(kind), 'f', 0));
    switch (sign) {
    case Sign::Any: break;
    case Sign::NotNegative:
        if (d < 0)
            return QStringLiteral("不能为负数");
        break;
    case Sign::Positive:
        if (!(d > 0))
            return QStringLiteral("必须大于零");
        break;
    case Sign::Negative:
        if (!(d < 0))
            return QStringLiteral("必须小于零");
        break;
    }
    return {};
}

// Call it only after whyRefused has accepted the value: a text that is no number would turn into 0
// here without a word.
QVariant rounded(const QVariant& value, Kind kind, const bills::Decimals& dec)
{
    // Integers are exact already and keep their type.
    if (blank(value) || kind == Kind::Rate || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return value;
    // Points have no decimals of their own and share those of the sums with Amount.
    const int decimals = kind == Kind::Quantity ? dec.qty : kind == Kind::Price ? dec.price : dec.sum;
    // A numeric text comes back as a double, so the variant's type changes here.
    return bills::roundTo(value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble() : value.toDouble(), decimals);
}

// A line column as the bill windows caption it; other names are already the user's words.
static QString fieldCaption(const QString& field)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("Quantity"), QStringLiteral("数量")},          {QStringLiteral("ReferQuantity"), QStringLiteral("辅助数量")},
        {QStringLiteral("ReferUnitRate"), QStringLiteral("辅助换算率")}, {QStringLiteral("UnitRate"), QStringLiteral("换算率")},
        {QStringLiteral("Discount"), QStringLiteral("折扣")},          {QStringLiteral("DiscountPrice"), QStringLiteral("折后单价")},
        {QStringLiteral("CostPrice"), QStringLiteral("成本价")},       {QStringLiteral("Price"), QStringLiteral("单价")},
        {QStringLiteral("TaxPrice"), QStringLiteral("含税单价")},      {QStringLiteral("RetailPrice"), QStringLiteral("零售价")},
        {QStringLiteral("TicketPrice"), QStringLiteral("开票单价")},   {QStringLiteral("Tax"), QStringLiteral("税率")},
        {QStringLiteral("SumTo"), QStringLiteral("金额")},             {QStringLiteral("DiscountSumTo"), QStringLiteral("折后金额")},
        {QStringLiteral("TaxAtion"), QStringLiteral("税额")},          {QStringLiteral("TaxSumTo"), QStringLiteral("价税合计")},
        {QStringLiteral("CostSumTo"), QStringLiteral("成本金额")},     {QStringLiteral("InvoiceSumTo"), QStringLiteral("开票金额")},
        {QStringLiteral("TicketQuantity"), QStringLiteral("开票数量")}, {QStringLiteral("TicketSumTo"), QStringLiteral("开票金额")},
        {QStringLiteral("WXCouponTotal"), QStringLiteral("优惠券金额")}, {QStringLiteral("FigureLength"), QStringLiteral("长")},
        {QStringLiteral("FigureWidth"), QStringLiteral("宽")},         {QStringLiteral("FigureHeight"), QStringLiteral("高")},
    };
    return captions.value(field, field);
}

QString refusal(int line, const QString& field, const QString& why)
{
    const QString name = fieldCaption(field);
    // The two-argument arg fills both places in one pass, so a "%1" inside the name or the reason,
    // which can carry a unit name from the database, is left as text and not filled in.
    return line > 0 ? QStringLiteral("第%1行 %2：%3").arg(line).arg(name, why) : QStringLiteral("%1：%2").arg(name, why);
}

// Compares the line's rate with the one its unit must have. The only value it ever writes to
// `rate` is the 1 for a blank base rate; an accepted rate stays exactly as the line brought it.
QString checkUnitRate(sqlite3* h, int line, const QString& ware, const QVariant& unitNo, QVariant& rate)
{
    double r = 0;
    if (const QString why = whyRefused(rate, Kind::Rate, Sign::NotNegative, &r); !why.isEmpty())
        return refusal(line, QStringLiteral("UnitRate"), why);
    // A blank or non-numeric unit number converts to 0 and so means the base unit.
    const qint64 row = unitNo.toLongLong();
    // Serves the base unit and also a unit row that the query does not find, which is how such a
    // line can pass with rate 1 only.
    double wanted = 1;
    QString unitName;
    if (row != 0) {
        // Should a goods have the same unit row twice, the one with the lowest IndexID gives the
        // rate.
        store::Stmt& q = bills::cachedStmt(h, QStringLiteral("SELECT UnitRate, IFNULL(UnitName, '') FROM AAAAADK WHERE WareID = ? "
                                                             "AND UnitRowNumber = ? ORDER BY IndexID LIMIT 1"));
        q.bind(1, ware);
        q.bind(2, row);
        if (q.step()) {
            wanted = q.real(0);
            unitName = q.text(1);
        }
        // The statement is cached and used again for later lines; SQLite refuses new bindings on a
        // statement that was stepped and not reset.
        q.reset();
    }
    // Only the base unit gets this default. A line naming unit row 2 with a blank rate goes on to
    // the comparison with r = 0 and is refused.
    if (row == 0 && r == 0) {
        rate = 1.0;
        return {};
    }
    // The tolerance is 1e-9 up to a rate of 1 and grows with the rate above it: for 12 it is
    // 1.2e-8, enough for a rate that went through text or arithmetic. A stored rate of 0 or less
    // matches nothing.
    if (wanted > 0 && std::fabs(r - wanted) <= 1e-9 * std::max(1.0, wanted))
        return {};
    const QString shown = QString::number(r, 'g', 10);
    if (row == 0)
        return refusal(line, QStringLiteral("UnitRate"), QStringLiteral("%1不是基本单位的换算率（基本单位为1）").arg(shown));
    if (unitName.isEmpty() && !(wanted > 0))
        return refusal(line, QStringLiteral("UnitRate"), QStringLiteral("商品没有第%1个辅助单位，换算率只能为1").arg(row));
    return refusal(line, QStringLiteral("UnitRate"),
                   QStringLiteral("%1不是单位“%2”的换算率（应为%3）").arg(shown, unitName, QString::number(wanted, 'g', 10)));
}

// A given ID is decisive: when no row has it the result is 0, and the rate is not tried instead.
// By rate, two units with the same rate give the lower row number.
int unitRowOf(sqlite3* h, const QString& ware, const QString& unitId, double rate)
{
    // The numbered parameters let one bound value stand in several places, so three binds fill all
    // the uses of ?1, ?2 and ?3.
    store::Stmt& q = bills::cachedStmt(h, QStringLiteral("SELECT UnitRowNumber FROM AAAAADK WHERE WareID = ?1 AND UnitRowNumber > 0 "
                                                         "AND ((?2 <> '' AND UnitID = ?2) OR (?2 = '' AND ABS(UnitRate - ?3) < 1e-9)) "
                                                         "ORDER BY UnitRowNumber LIMIT 1"));
    q.bind(1, ware);
    q.bind(2, unitId);
    q.bind(3, rate);
    const int row = q.step() ? int(q.integer(0)) : 0;
    q.reset();
    return row;
}

// Works through kLineFields first and the unit rate last. Values are rounded as the loop goes, so
// after a refusal the columns before the refused one are already changed.
QString checkBillLine(sqlite3* h, int billType, bool cardBill, int line, QVariantList& values, const bills::Decimals& dec)
{
    // The places are looked up once, on the first call, and kept for the life of the process, so
    // they rely on the line columns keeping their order.
    static const int wareAt = bills::lineColumnIndex(QStringLiteral("WareID"));
    static const int unitNoAt = bills::lineColumnIndex(QStringLiteral("UnitNo"));
    static const int unitRateAt = bills::lineColumnIndex(QStringLiteral("UnitRate"));
    static const int orientationAt = bills::lineColumnIndex(QStringLiteral("Orientation"));
    static const int sumAt = bills::lineColumnIndex(QStringLiteral("SumTo"));
    // A filled WareID makes it a goods line. A line without one, such as an account line of a
    // money bill, may hold negative numbers unless the card rule below applies.
    const bool goods = wareAt >= 0 && wareAt < values.size() && !values[wareAt].toString().trimmed().isEmpty();
    const int orientation = orientationAt >= 0 && orientationAt < values.size() ? values[orientationAt].toInt() : 0;
    for (const LineField& f : kLineFields) {
        const QString column = QString::fromLatin1(f.column);
        const int at = bills::lineColumnIndex(column);
        // A line may bring fewer values than there are columns; what it does not bring is not
        // checked.
        if (at < 0 || at >= values.size())
            continue;
        const Kind kind = kindOf(column);
        Sign sign = Sign::Any;
        if (goods)
            sign = f.adjustable && adjustsValues(billType) ? Sign::Any : Sign::NotNegative;
        // What a card takes in or gives out is the account line's amount; a gift goes with it.
        if (cardBill && !goods && at == sumAt)
            sign = Sign::NotNegative;
        // The value is tested as it came, before rounding.
        const QString why = whyRefused(values[at], kind, sign);
        if (!why.isEmpty())
            return refusal(line, column, why);
        values[at] = rounded(values[at], kind, dec);
    }
    // Runs after the loop, when the rate is known to be a finite number within its bound. Rates
    // are not rounded there, so the full digits are compared with the stored ones. A missing
    // UnitNo gives an invalid variant, read as unit 0, and the rate goes in by reference so that a
    // blank one becomes 1 in the line itself.
    if (goods && unitRateAt >= 0 && unitRateAt < values.size())
        if (const QString why = checkUnitRate(h, line, values[wareAt].toString().trimmed(), unitNoAt >= 0 ? values.value(unitNoAt) : QVariant(),
                                              values[unitRateAt]);
            !why.isEmpty())
            return why;
    return {};
}

// Adds up the 1001 and 1011 lines and leaves out other orientations such as 1010. An amount of 0
// with a gift of 50 gives 50 and passes; a bill with no such lines gives 0 and is refused.
QString checkCardMoney(const std::vector<bills::Line>& lines)
{
    static const int orientationAt = bills::lineColumnIndex(QStringLiteral("Orientation"));
    static const int sumAt = bills::lineColumnIndex(QStringLiteral("SumTo"));
    double moved = 0;
    for (const bills::Line& l : lines) {
        const int orientation = l.get(orientationAt).toInt();
        if (orientation == 1001 || orientation == 1011)
            moved += l.num(sumAt);
    }
    return moved > 0 ? QString() : refusal(0, QStringLiteral("SumTo"), QStringLiteral("必须大于零"));
}

namespace {
// The numbers of a bill master: their places among the master call's (1006) values.
const Arg kMasterFields[] = {
    {34, "InvoiceSumTo", Sign::Any},      {35, "SumTo", Sign::Any},         {39, "ServeCount", Sign::NotNegative},
    {40, "ServeDone", Sign::NotNegative}, {41, "ExchangeMargin", Sign::Any}, {56, "WXCouponTotal", Sign::NotNegative},
};

// Shared by checkBillMaster, which finds the value by position, and checkBill, which finds it by
// name, so both apply the same kind, sign and rounding.
QString checkMasterField(QVariant& value, const Arg& a, const bills::Decimals& dec)
{
    const QString field = QString::fromLatin1(a.field);
    const Kind kind = kindOf(field);
    if (const QString why = whyRefused(value, kind, a.sign); !why.isEmpty())
        return refusal(0, field, why);
    value = rounded(value, kind, dec);
    return {};
}
} // namespace

QString checkBillMaster(QVariantList& args, const bills::Decimals& dec)
{
    // A position past the end of a shorter argument list is skipped and not refused.
    for (const Arg& a : kMasterFields)
        if (a.index < args.size())
            if (const QString why = checkMasterField(args[a.index], a, dec); !why.isEmpty())
                return why;
    return {};
}

// The master is checked before the lines, so its refusal is the one reported when both have one.
// Card bills get only the per-line sign rule here; checkCardMoney is a separate call.
QString checkBill(sqlite3* h, int billType, bool cardBill, std::vector<bills::Line>& lines, const bills::Decimals& dec, const QStringList& masterNames,
                  QVariantList* masterValues)
{
    if (masterValues)
        for (const Arg& a : kMasterFields) {
            // Only the name and sign of the entry count here. Its index belongs to the 1006 call
            // and says nothing about the order of masterNames.
            const qsizetype at = masterNames.indexOf(QLatin1String(a.field), 0);
            if (at >= 0 && at < masterValues->size())
                if (const QString why = checkMasterField((*masterValues)[at], a, dec); !why.isEmpty())
                    return why;
        }
    // Rows are numbered from 1 in messages, and 0 would drop the row number.
    for (size_t n = 0; n < lines.size(); ++n)
        if (const QString why = checkBillLine(h, billType, cardBill, int(n) + 1, lines[n].values, dec); !why.isEmpty())
            return why;
    return {};
}

// The field name given in `list` is more than a label: kindOf picks the bound and the decimals
// from it. "Quantity" rounds to dec.qty, while a name it does not know is treated as an Amount and
// rounds to dec.sum.
QString checkArgs(QVariantList& args, std::initializer_list<Arg> list, const bills::Decimals& dec, int line)
{
    for (const Arg& a : list) {
        // An argument the caller did not send is passed over, even one marked Positive; a blank
        // that was sent counts as 0 and is refused there.
        if (a.index < 0 || a.index >= args.size())
            continue;
        const QString field = QString::fromLatin1(a.field);
        const Kind kind = kindOf(field);
        const QString why = whyRefused(args[a.index], kind, a.sign);
        if (!why.isEmpty())
            return refusal(line, field, why);
        args[a.index] = rounded(args[a.index], kind, dec);
    }
    return {};
}

} // namespace server::numbers
