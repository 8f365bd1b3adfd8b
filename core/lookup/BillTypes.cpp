#include "core/lookup/BillTypes.h"

#include "core/util/NumberUtils.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace ycb {

namespace {

struct TypeName {
    int type;
    const char16_t* name;
};

const TypeName kNames[] = {
    {105, u"进货询价单"}, {106, u"进货计划单"}, {107, u"销售报价单"}, {111, u"进货订货单"},
    {112, u"进货入库单"}, {113, u"进货退货单"}, {114, u"销售订货单"}, {115, u"销售出库单"},
    {116, u"销售退货单"}, {117, u"零售(POS)单"}, {118, u"零售退货单"}, {119, u"进货换货单"},
    {120, u"销售换货单"}, {121, u"销售组合单"}, {122, u"估价入库单"}, {131, u"获 赠 单"},
    {132, u"赠 送 单"}, {133, u"报 损 单"}, {134, u"报 溢 单"}, {135, u"生产组装单"},
    {136, u"同价调拨"}, {137, u"变价调拨单"}, {138, u"商品调价单"}, {139, u"账外入库单"},
    {140, u"账外出库单"}, {141, u"领料单"}, {142, u"退料单"}, {143, u"货位调拨单"},
    {144, u"其它入库单"}, {145, u"其它出库单"}, {146, u"低值易耗领用单"},
    {147, u"低值易耗退还单"}, {148, u"低值易耗赔偿单"}, {149, u"低值易耗报损单"},
    {150, u"费用分摊单"}, {151, u"委托发货单"}, {152, u"委托发货结算单"},
    {153, u"委托代销退货单"}, {154, u"委托调价"}, {155, u"受托收货单"},
    {156, u"受托收货结算单"}, {157, u"受托代销退货单"}, {158, u"受托调价"}, {161, u"借进单"},
    {162, u"借进还回单"}, {163, u"借转进货单"}, {164, u"借出单"}, {165, u"借出还回单"},
    {166, u"借转销售单"}, {167, u"维修品入库单"}, {168, u"维修品出库单"},
    {169, u"维修品返厂单"}, {170, u"厂商维修返回单"}, {171, u"收款单"}, {172, u"付款单"},
    {173, u"现金费用单"}, {174, u"一般费用单"}, {175, u"其它收入单"}, {176, u"银行存取款单"},
    {177, u"职员借款单"}, {178, u"职员还款单"}, {179, u"上门服务单"}, {180, u"代收货款单"},
    {181, u"会计凭证"}, {182, u"固定资产增加"}, {183, u"固定资产减少"},
    {184, u"固定资产折旧"}, {185, u"待摊费用发生"}, {186, u"待摊费用摊销"},
    {187, u"调账:应收款增加"}, {188, u"调账:应收款减少"}, {189, u"调账:应付款增加"},
    {190, u"调账:应付款减少"}, {191, u"调账:资金增加"}, {192, u"调账:资金减少"},
    {193, u"工资支付"}, {194, u"工资费用分配"}, {195, u"批号修改单"}, {219, u"退货申请单"},
    {220, u"配送计划单"}, {221, u"要货申请单"}, {222, u"自营店同价配送单"},
    {223, u"自营店变价配送单"}, {224, u"配送入库单"}, {225, u"配送入库退货单"},
    {226, u"配送出库单"}, {227, u"配送出库退货单"}, {228, u"配送付款单"}, {229, u"配送收款单"},
    {231, u"工具借出单"}, {232, u"工具归还单"}, {240, u"MRP分析单"}, {241, u"生产计划单"},
    {242, u"生产任务单"}, {243, u"生产领料单"}, {244, u"生产退料单"}, {245, u"完工验收单"},
    {246, u"费用分配单"}, {247, u"生产报损单"}, {248, u"生产报溢单"},
    {249, u"委外生产计划单"}, {250, u"委外生产加工单"}, {251, u"委外领料单"},
    {252, u"委外退料单"}, {253, u"委外完工验收单"}, {254, u"委外加工费用单"},
    {255, u"委外费用结算单"}, {256, u"委外费用分配单"}, {300, u"新版盘点单"},
};

// A set of types written as single types and inclusive ranges.
using Ranges = std::initializer_list<std::pair<int, int>>;

bool inRanges(int type, Ranges ranges)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [type](const auto& r) { return type >= r.first && type <= r.second; });
}

QString formatCounter(const QString& numberPattern, quint32 value)
{
    return FormatFloat(numberPattern, double(value));
}

// The peers' date-time pattern. Letters are case-insensitive; an "m" whose last letter token
// was an hour is minutes; quoted text is copied without the quotes.
class DateTimeFormatter {
public:
    DateTimeFormatter(const QString& pattern, const QDateTime& moment)
        : p_(pattern), date_(moment.date()), time_(moment.time())
    {
        twelveHour_ = hasAmPm(0);
    }

    QString run()
    {
        QChar last;
        while (i_ < p_.size()) {
            const QChar c = p_[i_];
            const QChar up = c.toUpper();
            if (c == u'"' || c == u'\'') {
                const qsizetype end = p_.indexOf(c, i_ + 1);
                const qsizetype stop = end < 0 ? p_.size() : end;
                out_ += p_.mid(i_ + 1, stop - i_ - 1);
                i_ = end < 0 ? p_.size() : end + 1;
                continue;
            }
            if (up == u'A' && ampm())
                continue;
            if (up >= u'A' && up <= u'Z') {
                const QChar token = up == u'M' && last == u'H' ? QChar(u'N') : up;
                last = up;
                letter(token, c);
                continue;
            }
            ++i_;
            if (c == u'/')
                out_ += u'-';
            else
                out_ += c;
        }
        return out_;
    }

private:
    int count(QChar up)
    {
        int n = 0;
        while (i_ < p_.size() && p_[i_].toUpper() == up) {
            ++n;
            ++i_;
        }
        return n;
    }

    void number(int value, int width) { out_ += QString::number(value).rightJustified(width, u'0'); }

    QString shortDate() const { return date_.toString(QStringLiteral("yyyy-MM-dd")); }
    QString longTime() const { return time_.toString(QStringLiteral("HH:mm:ss")); }

    void letter(QChar token, QChar original)
    {
        const int n = count(original.toUpper());
        const QLocale zh(QLocale::Chinese, QLocale::China);
        switch (token.unicode()) {
        case u'Y':
            if (n <= 2)
                number(date_.year() % 100, 2);
            else
                number(date_.year(), 4);
            break;
        case u'M':
            if (n <= 2)
                number(date_.month(), n);
            else
                out_ += zh.monthName(date_.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'D':
            if (n <= 2)
                number(date_.day(), n);
            else if (n <= 4)
                out_ += zh.dayName(date_.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else if (n == 5)
                out_ += shortDate();
            else
                out_ += date_.toString(QStringLiteral("yyyy'年'M'月'd'日'"));
            break;
        case u'H': {
            int hour = time_.hour();
            if (twelveHour_) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            number(hour, n == 1 ? 1 : 2);
            break;
        }
        case u'N':
            number(time_.minute(), n == 1 ? 1 : 2);
            break;
        case u'S':
            number(time_.second(), n == 1 ? 1 : 2);
            break;
        case u'Z':
            number(time_.msec(), n == 1 ? 1 : 3);
            break;
        case u'T':
            out_ += n == 1 ? time_.toString(QStringLiteral("HH:mm")) : longTime();
            break;
        case u'C':
            out_ += shortDate();
            if (time_ != QTime(0, 0))
                out_ += u' ' + longTime();
            for (int k = 1; k < n; ++k)
                out_ += shortDate();
            break;
        default:
            out_ += QString(n, original);
            break;
        }
    }

    bool startsAt(qsizetype pos, QLatin1StringView word) const
    {
        return p_.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0;
    }

    bool hasAmPm(qsizetype from) const
    {
        for (qsizetype k = from; k < p_.size(); ++k) {
            if (startsAt(k, QLatin1StringView("am/pm")) || startsAt(k, QLatin1StringView("a/p"))
                || startsAt(k, QLatin1StringView("ampm")))
                return true;
        }
        return false;
    }

    bool ampm()
    {
        const bool pm = time_.hour() >= 12;
        if (startsAt(i_, QLatin1StringView("am/pm"))) {
            out_ += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            i_ += 5;
        } else if (startsAt(i_, QLatin1StringView("a/p"))) {
            out_ += pm ? u'P' : u'A';
            i_ += 3;
        } else if (startsAt(i_, QLatin1StringView("ampm"))) {
            out_ += pm ? QStringLiteral("下午") : QStringLiteral("上午");
            i_ += 4;
        } else {
            return false;
        }
        return true;
    }

    const QString& p_;
    QDate date_;
    QTime time_;
    bool twelveHour_ = false;
    qsizetype i_ = 0;
    QString out_;
};

} // namespace

QString GetBillTypeName(int billType)
{
    const auto* end = std::end(kNames);
    const auto* it = std::find_if(std::begin(kNames), end,
                                  [billType](const TypeName& t) { return t.type == billType; });
    return it != end ? QString::fromUtf16(it->name) : QString();
}

bool IsShopBillType(int billType)
{
    return inRanges(billType, {{105, 107}, {111, 122}, {131, 137}, {141, 154}, {171, 172},
                               {174, 176}, {180, 180}, {195, 195}, {220, 229}, {300, 300}});
}

bool IsBuyBillType(int billType)
{
    return inRanges(billType, {{105, 106}, {111, 113}, {119, 119}, {122, 122}, {155, 157},
                               {163, 163}, {224, 225}});
}

int GetSerialNoMode(int billType)
{
    if (inRanges(billType, {{105, 106}, {111, 112}, {116, 116}, {118, 118}, {122, 122},
                            {131, 131}, {134, 134}, {142, 142}, {144, 144}, {147, 148},
                            {153, 153}, {155, 156}, {161, 161}, {163, 163}, {165, 165},
                            {167, 167}, {170, 170}, {221, 221}, {224, 224}, {227, 227}}))
        return snmEnterNew;
    if (inRanges(billType, {{119, 120}, {132, 133}, {135, 138}, {143, 143}, {150, 150},
                            {195, 195}, {222, 223}}))
        return snmPickStock3;
    if (inRanges(billType, {{139, 140}, {154, 154}, {158, 158}, {171, 194}, {196, 199},
                            {231, 232}}))
        return snmNone;
    return snmPickStock;
}

QString GetBillTableTag(const QString& state, int billType)
{
    if (billType == 117 || billType == 118)
        return QStringLiteral("<BILL_RETAIL>");
    if (inRanges(billType, {{105, 107}, {111, 111}, {114, 114}, {220, 221}, {300, 300}}))
        return QStringLiteral("<BILL_ORDER>");
    if (state != QLatin1String("D"))
        return QStringLiteral("<BILL_DRAFT>");
    if (inRanges(billType, {{115, 116}, {120, 121}, {152, 152}, {166, 166}, {226, 227}}))
        return QStringLiteral("<BILL_SALE>");
    if (inRanges(billType, {{112, 113}, {119, 119}, {122, 122}, {150, 150}, {156, 156},
                            {163, 163}, {224, 225}, {253, 253}}))
        return QStringLiteral("<BILL_BUY>");
    if (inRanges(billType, {{131, 149}, {151, 151}, {153, 155}, {157, 158}, {161, 162},
                            {164, 165}, {167, 170}, {179, 179}, {195, 195}, {222, 223},
                            {231, 232}, {243, 245}, {247, 248}, {251, 252}}))
        return QStringLiteral("<BILL_STOCK>");
    if (inRanges(billType, {{171, 178}, {180, 194}, {228, 229}, {246, 246}, {254, 256}}))
        return QStringLiteral("<BILL_ACC>");
    if (inRanges(billType, {{241, 242}, {249, 250}}))
        return QStringLiteral("<BILL_ORDER>");
    return QStringLiteral("<BILL_ALL>");
}

QString MakeBillNumberPrefix(int billNumberFrontNum, const QString& machineNumber,
                             int lastIpOctet)
{
    switch (billNumberFrontNum) {
    case 1:
        return machineNumber;
    case 2:
        return FormatFloat(QStringLiteral("000"), double(lastIpOctet));
    default:
        return {};
    }
}

QString FormatBillNumber(int lastCounter, const QString& pattern, const QDateTime& date)
{
    return FormatBillNumberAt(lastCounter, pattern,
                              QDateTime(date.date(), QTime::currentTime()));
}

QString FormatBillNumberAt(int lastCounter, const QString& pattern, const QDateTime& moment)
{
    QString clean = pattern;
    clean.remove(QLatin1Char('\r'));
    QString text = DateTimeFormatter(clean, moment).run();
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']');
    if (open < 0 || close <= open)
        return text;
    const quint32 next = quint32(lastCounter) + 1u;
    const QString counter = formatCounter(text.mid(open + 1, close - open - 1), next);
    return text.left(open) + counter + text.mid(close + 1);
}

} // namespace ycb
