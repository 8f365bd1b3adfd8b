/*
 * Sorts bill types into families and answers yes/no questions about them by testing the type
 * number against fixed ranges. The predicates keep their own lists and do not follow from the
 * family: 117 is in the Retail family yet passes IsTradeBillType, so a new type has to be checked
 * against each list. The overloads without an option argument read system option 55 and forward to
 * the ones that take it.
 */
#include "bills/framework/BillTypeFamilies.h"

#include "core/login/SysParams.h"

#include <initializer_list>

namespace ycb::bills {

namespace {

// Both ends belong to the range; a single type is written with equal ends, as {111, 111}.
struct Range {
    int from;
    int to;
};

bool inRanges(int t, std::initializer_list<Range> ranges)
{
    for (const Range& r : ranges)
        if (t >= r.from && t <= r.to)
            return true;
    return false;
}

} // namespace

// The families' ranges do not overlap, so the order of the tests does not affect the result. Types
// in no range, such as 241 to 255, give None.
BillFamily GetBillFamily(int t)
{
    using F = BillFamily;
    if (inRanges(t, {{105, 107}, {111, 111}, {114, 114}, {220, 221}, {300, 300}}))
        return F::Order;
    if (inRanges(t, {{117, 118}}))
        return F::Retail;
    if (inRanges(t, {{119, 120}, {135, 135}}))
        return F::Production;
    if (inRanges(t, {{112, 113}, {115, 116}, {121, 122}, {137, 138}, {150, 153}, {155, 157},
                     {163, 163}, {166, 166}, {223, 227}}))
        return F::Trade;
    if (inRanges(t, {{131, 134}, {136, 136}, {139, 149}, {154, 154}, {158, 158}, {161, 162},
                     {164, 165}, {167, 170}, {195, 195}, {222, 222}, {231, 232}}))
        return F::StockChange;
    if (t == 179)
        return F::Service;
    if (t == 181)
        return F::Voucher;
    if (inRanges(t, {{171, 178}, {180, 180}, {182, 194}, {196, 197}, {228, 229}}))
        return F::Money;
    return F::None;
}

QString BillFamilyFormClass(BillFamily family)
{
    // There is no default branch, so a compiler that checks enum switches can point out a newly
    // added family.
    switch (family) {
    case BillFamily::Order: return QStringLiteral("TfrmBillOrderForm");
    case BillFamily::Trade: return QStringLiteral("TfrmBillSellBuy");
    case BillFamily::Retail: return QStringLiteral("TfrmBillPosRetail");
    case BillFamily::Production: return QStringLiteral("TfrmBillProduce");
    case BillFamily::StockChange: return QStringLiteral("TfrmBillStockChange");
    case BillFamily::Money: return QStringLiteral("TfrmBillMoneyExes");
    case BillFamily::Service: return QStringLiteral("TfrmBillServiceCall");
    case BillFamily::Voucher: return QStringLiteral("TfrmBillAccountVoucher");
    case BillFamily::None: break;
    }
    return {};
}

// Covers the Trade family plus 117, 119, 120, 245 and 253.
bool IsTradeBillType(int t)
{
    return inRanges(t, {{112, 113}, {115, 117}, {119, 122}, {137, 138}, {150, 153}, {155, 157},
                        {163, 163}, {166, 166}, {223, 227}, {245, 245}, {253, 253}});
}

// Covers the StockChange family plus 243, 244, 247, 248, 251 and 252.
bool IsStockBillType(int t)
{
    return inRanges(t, {{131, 134}, {136, 136}, {139, 149}, {154, 154}, {158, 158}, {161, 162},
                        {164, 165}, {167, 170}, {195, 195}, {222, 222}, {231, 232}, {243, 244},
                        {247, 248}, {251, 252}});
}

// Covers the Money family plus 181, 246, 254 and 255.
bool IsMoneyBillType(int t)
{
    return inRanges(t, {{171, 178}, {180, 194}, {196, 197}, {228, 229}, {246, 246}, {254, 255}});
}

bool IsSaleBillType(int t) { return inRanges(t, {{115, 118}, {121, 121}, {226, 227}}); }

bool IsStockInCounterBill(int t, bool option55)
{
    if (!option55)
        return false;
    // Each type listed here also passes IsStockBillType.
    switch (t) {
    case 131: case 134: case 142: case 144: case 147: case 148: case 165: case 244: case 248:
    case 252:
        return true;
    default:
        return false;
    }
}

bool IsStockInCounterBill(int t) { return IsStockInCounterBill(t, SysOption(55)); }

bool IsBillTypeInGroup(int t, int gridNo, bool option55)
{
    if (inRanges(t, {{107, 107}, {113, 115}, {117, 117}, {121, 121}, {132, 133}, {136, 138},
                     {140, 141}, {143, 143}, {145, 146}, {149, 151}, {157, 157}, {162, 164},
                     {166, 166}, {168, 169}, {195, 195}, {220, 223}, {225, 226}, {241, 243},
                     {247, 247}, {249, 251}, {300, 300}}))
        return true;
    // With option 55 on, type 131 matches in any grid; with it off, 131 does not match at all.
    if (IsStockInCounterBill(t, option55))
        return true;
    // Only these three types depend on the grid: 119 and 135 match in grid 1, 120 in grid 2.
    if (gridNo == 1 && (t == 135 || t == 119))
        return true;
    return gridNo == 2 && t == 120;
}

bool IsBillTypeInGroup(int t, int gridNo) { return IsBillTypeInGroup(t, gridNo, SysOption(55)); }

int GetDraftAmountSign(QChar mode, int t)
{
    // Any mode other than 'D' keeps the sign, whatever the type.
    if (mode != QLatin1Char('D'))
        return 1;
    switch (t) {
    case 172: case 177: case 183: case 184: case 185: case 228:
        return -1;
    default:
        return 1;
    }
}

bool CanCreateBillType(int t, QChar deploymentMode)
{
    if (t == 221 || t == 227 || t == 229)
        return deploymentMode == QLatin1Char('m');
    return true;
}

QString BillLineTableOfTag(const QString& tag)
{
    static const struct {
        const char* tag;
        const char* table;
    } kTables[] = {
        {"<BILL_RETAIL>", "AAAAAAZ"}, {"<BILL_ORDER>", "AAAAAAX"}, {"<BILL_DRAFT>", "AAAAAAR"},
        {"<BILL_SALE>", "AAAAABB"},   {"<BILL_BUY>", "AAAAAAP"},   {"<BILL_STOCK>", "AAAAAAT"},
    };
    // The whole tag must match, angle brackets and case included.
    for (const auto& e : kTables)
        if (tag == QLatin1String(e.tag))
            return QString::fromLatin1(e.table);
    return {};
}

} // namespace ycb::bills
