/*
 * Holds one constant table of bill types and turns its rows into what a statistics window needs:
 * title, menu right, masked columns, quantity filter and column definitions. Callers take a row
 * from BillStatTypes or FindBillStatType and pass it to BillStatTitle and DefineBillStatColumns,
 * while the other functions take the bare type number and answer without consulting the table.
 * DefineBillStatColumns asks BillStatMaskedColumns for indexes into the very layouts it builds, so
 * the two must change together. Nothing here keeps state that changes between calls.
 */
#include "queries/statistics/BillStatKinds.h"

#include "forms/BaseQueryForm.h"
#include "forms/UnitDisplay.h"

#include <algorithm>

namespace billstat {
namespace {

using L = TBillStatLayout;

// Most standard types: the data word, then "辅助数量", "参考" + word and the amount.
#define YCB_BS(type, title, cols, group, w8, w10, w11, kind, page, ledger)                                                   \
    TBillStatType { type, L::Standard, title, cols, group, {w8, "辅助数量", w10, w11}, kind, page, ledger, 0 }

// The macro fixes the second caption at 辅助数量, so type 145 is written out in full because its
// caption there is 出库辅助数量. Transfer rows leave group and words empty since that layout has fixed
// captions. `cols` must agree with what DefineBillStatColumns sets for the type: 12 stops after
// the amount, 14 adds two columns and 15 adds the three tax columns.
const QList<TBillStatType> kTypes = {
    YCB_BS(112, "进货入库单统计", 15, "进货数据", "进货数量", "参考进货数量", "进货金额", 'B', 1, 'I'),
    YCB_BS(113, "进货退货单统计", 15, "进货退货数据", "退货数量", "参考退货数量", "退货金额", 'B', 1, 'I'),
    YCB_BS(115, "销售出库单统计", 15, "销售数据", "销售数量", "参考销售数量", "销售金额", 'B', 1, 'S'),
    YCB_BS(116, "销售退货单统计", 15, "销售退货数据", "退货数量", "参考退货数量", "退货金额", 'B', 1, 'S'),
    YCB_BS(119, "进货换货单统计", 15, "进货换货数据", "换货数量", "参考换货数量", "换货金额", 'B', 1, 'I'),
    YCB_BS(120, "销售换货单统计", 15, "销售换货数据", "换货数量", "参考换货数量", "换货金额", 'B', 1, 'S'),
    YCB_BS(121, "销售组合单统计", 15, "销售数据", "销售数量", "参考销售数量", "销售金额", 'B', 1, 'S'),
    YCB_BS(122, "估价入库单统计", 15, "估价入库数据", "估价入库数量", "参考估价入库数量", "估价入库金额", 'B', 1, 'I'),
    YCB_BS(131, "获赠单统计", 14, "获赠数据", "获赠数量", "参考获赠数量", "获赠金额", 'B', 1, '2'),
    YCB_BS(132, "赠送单统计", 14, "赠送数据", "赠送数量", "参考赠送数量", "赠送金额", 'B', 1, '2'),
    YCB_BS(133, "报损单统计", 12, "报损数据", "报损数量", "参考报损数量", "报损金额", 'N', 1, '2'),
    YCB_BS(134, "报溢单统计", 12, "报溢数据", "报溢数量", "参考报溢数量", "报溢金额", 'N', 1, '2'),
    YCB_BS(138, "调价单统计", 14, "调价数据", "调价数量", "参考调价数量", "调价前金额", 'B', 1, 0),
    YCB_BS(141, "领料单统计", 14, "领料数据", "领料数量", "参考领料数量", "领料金额", 'B', 1, 0),
    YCB_BS(142, "退料单统计", 14, "退料数据", "退料数量", "参考退料数量", "退料金额", 'B', 1, 0),
    YCB_BS(144, "其它入库单统计", 12, "其它入库数据", "其它入库数量", "参考其它入库数量", "其它入库金额", 'B', 1, '2'),
    {145, L::Standard, "其它出库单统计", 12, "其它出库数据", {"其它出库数量", "出库辅助数量", "参考其它出库数量", "其它出库金额"}, 'B', 1, '2', 0},
    YCB_BS(146, "低值易耗品领用单统计", 12, "领用数据", "领用数量", "参考领用数量", "领用金额", 'B', 1, 0),
    YCB_BS(147, "低值易耗品退还单统计", 12, "退还数据", "退还数量", "参考退还数量", "退还金额", 'B', 1, 0),
    YCB_BS(148, "低值易耗赔偿单统计", 12, "赔偿数据", "赔偿数量", "参考赔偿数量", "赔偿金额", 'B', 1, 0),
    YCB_BS(149, "低值易耗报损单统计", 12, "报损数据", "报损数量", "参考报损数量", "报损金额", 'B', 1, 0),
    YCB_BS(150, "费用分摊单统计", 15, "分摊数据", "分摊数量", "参考分摊数量", "分摊金额", 'B', 1, 'I'),
    YCB_BS(161, "借进单统计", 12, "借进数据", "借进数量", "参考借进数量", "借进金额", 'B', 1, 0),
    YCB_BS(162, "借进还出单统计", 12, "借进还出数据", "还出数量", "参考还出数量", "还出金额", 'B', 1, 0),
    YCB_BS(163, "借进转进货单统计", 12, "借进转进货数据", "进货数量", "参考进货数量", "进货金额", 'B', 3, 0),
    YCB_BS(164, "借出单统计", 12, "借出数据", "借出数量", "参考借出数量", "借出金额", 'B', 1, 0),
    YCB_BS(165, "借出还回单统计", 12, "借出还回数据", "还回数量", "参考还回数量", "还回金额", 'B', 1, 0),
    YCB_BS(166, "借出转销售单统计", 12, "借出转销售数据", "销售数量", "参考销售数量", "销售金额", 'B', 3, 0),
    YCB_BS(167, "维修品入库单统计", 12, "维修数据", "入库数量", "参考入库数量", "入库金额", 'B', 0, 0),
    YCB_BS(168, "维修品出库单统计", 12, "维修数据", "出库数量", "参考出库数量", "出库金额", 'B', 0, 0),
    YCB_BS(169, "维修品返厂单统计", 12, "待修数据", "待修数量", "参考待修数量", "待修金额", 'B', 0, 0),
    YCB_BS(170, "厂商维修返回单统计", 12, "待修返回数据", "待修返回数量", "参考待修返回数量", "待修返回金额", 'B', 0, 0),
    YCB_BS(224, "配送入库单统计", 15, "配送入库数据", "配送入库数量", "参考配送入库数量", "配送入库金额", 'B', 1, 'I'),
    YCB_BS(225, "配送入库退货单统计", 15, "配送入库退货数据", "退货数量", "参考退货数量", "退货金额", 'B', 1, 'I'),
    YCB_BS(226, "配送出库单统计", 15, "配送出库数据", "配送出库数量", "配送出库参考数量", "配送出库金额", 'B', 1, 'S'),
    YCB_BS(227, "配送出库退货单统计", 15, "配送出库退货数据", "退货数量", "参考退货数量", "退货金额", 'B', 1, 'S'),
    {105, L::Order, "进货询价单统计", 18, "询价数据", {"询价进价", "询价数量", "参考询价数量", "询价金额"}, 'B', 1, 'Z', 0},
    {106, L::Order, "进货计划单统计", 18, "计划数据", {"计划进价", "计划数量", "参考计划数量", "计划金额"}, 'B', 1, 'Z', 0},
    {107, L::Order, "销售报价单统计", 18, "报价数据", {"报价进价", "报价数量", "参考报价数量", "报价金额"}, 'B', 1, 'Z', 0},
    {111, L::Order, "进货订货单统计", 18, "订货数据", {"订货进价", "订货数量", "参考订货数量", "订货金额"}, 'B', 1, 'Z', 2},
    {114, L::Order, "销售订货单统计", 18, "订货数据", {"订货售价", "订货数量", "参考订货数量", "订货金额"}, 'B', 1, 'Z', 2},
    {220, L::Order, "配送计划单统计", 18, "计划数据", {"计划进价", "计划数量", "参考计划数量", "计划金额"}, 'B', 1, 'Z', 0},
    {221, L::Order, "门店请货单统计", 18, "请货数据", {"请货进价", "请货数量", "参考请货数量", "请货金额"}, 'B', 1, 'Z', 0},
    {135, L::Transfer, "", 20, "", {}, 'B', 2, '2', 0},
    {136, L::Transfer, "同价调拨单统计", 20, "", {}, 'B', 2, 0, 0},
    {137, L::Transfer, "变价调拨单统计", 20, "", {}, 'B', 2, 0, 0},
    {143, L::Transfer, "", 20, "", {}, 'B', 4, 0, 0},
    {222, L::Transfer, "自营店同价配送单统计", 20, "", {}, 'B', 2, 0, 0},
    {223, L::Transfer, "自营店变价配送单统计", 20, "", {}, 'B', 2, 0, 0},
};

#undef YCB_BS

// N is deduced from the array argument, so a type can be added to a list below without keeping a
// length beside it.
template <size_t N>
bool among(const int (&list)[N], int v)
{
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace
} // namespace billstat

const QList<TBillStatType>& BillStatTypes() { return billstat::kTypes; }

// Linear search over the constant table. The pointer refers to the table's own row, so it stays
// usable after the call and must not be deleted; an unknown type gives null, which callers have to
// test before passing the row on.
const TBillStatType* FindBillStatType(int type)
{
    for (const TBillStatType& t : billstat::kTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

QString BillStatTitle(const TBillStatType& t, const QString& tradeCode, const QString& positionWord)
{
    const QString head = QStringLiteral("单据统计表-");
    // Types 135 and 143 have an empty title in the table and must be caught here, or only the head
    // would be returned.
    if (t.type == 135)
        return head + QStringLiteral("生产组装单") + QStringLiteral("统计");
    if (t.type == 143)
        return head + positionWord + QStringLiteral("调拨单统计");
    // Only these two trade codes replace the table's title; with another code type 107 falls
    // through and reads 单据统计表-销售报价单统计.
    if (t.type == 107 && (tradeCode == QLatin1String("YY") || tradeCode == QLatin1String("YX")))
        return head + QStringLiteral("处方单统计");
    return head + QString::fromUtf8(t.title);
}

// The default also answers for numbers absent from the table, so a result of 434 does not prove
// that the type exists.
int BillStatMenuRight(int type)
{
    switch (type) {
    case 105: case 106: case 111: return 459;
    case 107: case 114: return 460;
    case 221: return 481;
    default: return 434;
    }
}

// The indexes mean different things per layout: 11 is the amount in Standard and the incoming
// amount in Transfer, but a shipped quantity in Order, whose amounts start at 15. A type in none
// of the lists gets an empty list, and nothing is masked for it.
QList<int> BillStatMaskedColumns(int type)
{
    static const int kAmountOnly[] = {131, 132, 133, 134, 141, 142, 144, 145, 147, 148, 149, 164, 165, 166, 161, 162, 163};
    static const int kPurchase[] = {112, 113, 119, 122, 150, 224, 225};
    static const int kTransfer[] = {135, 136, 137, 143};
    if (billstat::among(kAmountOnly, type))
        return {11};
    // For these 15-column types this covers the amount, the tax-inclusive price and the total with
    // tax.
    if (billstat::among(kPurchase, type))
        return {11, 13, 14};
    // Type 138 shows the amount before and after the price change and their difference; each could
    // be worked out from the other two, so all three are listed.
    if (type == 138)
        return {11, 12, 13};
    // Price in column 8 and the three amounts in 15 to 17.
    if (type == 105 || type == 106)
        return {8, 15, 16, 17};
    // Incoming amount, outgoing amount and the difference between them.
    if (billstat::among(kTransfer, type))
        return {11, 16, 18};
    return {};
}

QString BillStatQuantityFilter(int type, int item)
{
    // Items other than 1 and 2 mean no restriction, so the filter text is empty.
    if (item != 1 && item != 2)
        return QString();
    static const int kBoth[] = {135, 136, 137, 143, 222, 223};
    static const int kIn[] = {138, 113, 116, 131, 132, 133, 141, 145, 147, 149, 225, 227};
    static const int kOrder[] = {105, 106, 107, 111, 114, 220, 221};
    static const int kOut[] = {162, 164, 168, 169};
    const bool zero = item == 1;
    // The two texts are exact opposites: "zero" needs both quantities to be 0, "not zero" needs
    // one that differs. A row with 0 in and 5 out therefore appears under item 2 and not under
    // item 1. The three order quantities below follow the same pattern.
    if (billstat::among(kBoth, type))
        return zero ? QStringLiteral("QUANTITYIN = 0 AND QUANTITYOUT = 0") : QStringLiteral("QUANTITYIN <> 0 OR QUANTITYOUT <> 0");
    if (billstat::among(kIn, type))
        return zero ? QStringLiteral("QUANTITYIN = 0") : QStringLiteral("QUANTITYIN <> 0");
    if (billstat::among(kOrder, type))
        return zero ? QStringLiteral("Quantity1 = 0 AND Quantity2 = 0 AND Quantity3 = 0")
                    : QStringLiteral("Quantity1 <> 0 OR Quantity2 <> 0 OR Quantity3 <> 0");
    if (billstat::among(kOut, type))
        return zero ? QStringLiteral("QUANTITYOUT = 0") : QStringLiteral("QUANTITYOUT <> 0");
    // Types in no list, such as 112, are filtered on the incoming quantity.
    return zero ? QStringLiteral("QuantityIn = 0") : QStringLiteral("QuantityIn <> 0");
}

// `cols` must have room for 20 entries whatever the type, because all 20 are reset before the
// layout is known. The order of work matters: the layout is set first, then masks and hidden flags
// are laid over it.
int DefineBillStatColumns(const TBillStatType& t, bool referQty, bool seesCost, int colorSizeMode, TQueryColumn* cols)
{
    using billstat::u8;
    // The `set` lambda writes only caption, field, data type and control type. Without this reset,
    // unit modes, masks and hidden flags from a previously shown type would survive in a reused
    // array.
    for (int i = 0; i < 20; ++i)
        cols[i] = TQueryColumn{};
    const auto set = [&](int i, const QString& caption, const char* field, TDataTypePro type = dpString, bool currency = false) {
        cols[i].ColCaption = caption;
        cols[i].ColField = QLatin1String(field);
        cols[i].ColDataType = type;
        cols[i].ColControlType = currency ? ctCurrency : ctDefault;
    };
    // Columns 0 to 7 are common to all layouts. The row number has no field, and both unit columns
    // read UnitName0; only the unit mode set on column 7 tells them apart.
    const char* const goods[][2] = {{"行号", ""},         {"商品编号", "CodeName"}, {"商品名称", "LongName"},  {"商品规格", "Standard"},
                                    {"商品型号", "WareType"}, {"商品产地", "ProducingArea"}, {"基本单位", "UnitName0"}, {"辅助单位", "UnitName0"}};
    for (int i = 0; i < 8; ++i)
        set(i, u8(goods[i][0]), goods[i][1]);
    cols[7].ColUnitMode = umRelation;
    // Captions are joined as group, bar, word: type 112 gives 进货数据|进货数量 for column 8. The Transfer
    // layout does not use this prefix.
    const QString group = u8(t.group) + QLatin1Char('|');
    int count = t.cols;
    switch (t.layout) {
    case TBillStatLayout::Standard: {
        // These four types take their figures from the outgoing fields. BillStatQuantityFilter
        // lists the same four in kOut; if the lists drift apart, the filter tests a different
        // quantity from the one displayed.
        const bool out = t.type == 162 || t.type == 164 || t.type == 168 || t.type == 169;
        set(8, group + u8(t.words[0]), out ? "QUANTITYOUT" : "QuantityIn", dpQuantity);
        set(9, group + u8(t.words[1]), out ? "QUANTITYOUT" : "QuantityIn");
        // Columns 8 and 9 read the same field; this mode is what makes column 9 differ as the
        // auxiliary quantity.
        cols[9].ColUnitMode = umQuantity;
        set(10, group + u8(t.words[2]), out ? "REFERQUANTITYOUT" : "ReferQuantityIn", dpQuantity);
        set(11, group + u8(t.words[3]), out ? "SumToOut" : "SumToIn", dpString, true);
        // The branches go from particular to general. Type 138 and the four retail types also have
        // more than 12 columns, so testing the count first would give them tax captions instead of
        // their own.
        if (t.type == 138) {
            // For 138 the amount before the change comes from the outgoing side and the one after
            // it from the incoming side, so the field set just above is replaced. The difference
            // in column 13 has no field.
            cols[11].ColField = QStringLiteral("SumToOut");
            set(12, group + QStringLiteral("调价后金额"), "SumToIn", dpString, true);
            set(13, group + QStringLiteral("调价差额"), "", dpString, true);
        } else if (t.type == 131 || t.type == 132 || t.type == 141 || t.type == 142) {
            set(12, group + QStringLiteral("零售单价"), "PriceRetail", dpPrice, true);
            set(13, group + QStringLiteral("零售金额"), "RetailSumTo", dpPrice, true);
        } else if (count > 12) {
            set(12, QStringLiteral("税额信息|税额"), "TaxAtion", dpPrice, true);
            set(13, QStringLiteral("税额信息|含税单价"), "", dpPrice, true);
            set(14, QStringLiteral("税额信息|价税合计"), "TaxSumTo", dpString, true);
        }
        break;
    }
    // Three quantities and three amounts run in parallel: field suffix 1 is the ordered figure, 2
    // the shipped and 3 the unshipped one. The fourth caption word lands in column 15 rather than
    // 11.
    case TBillStatLayout::Order: {
        set(8, group + u8(t.words[0]), "Price", dpPrice);
        set(9, group + u8(t.words[1]), "Quantity1", dpQuantity);
        set(10, group + u8(t.words[2]), "ReferQuantity1", dpQuantity);
        set(11, group + QStringLiteral("发货数量"), "Quantity2", dpQuantity);
        set(12, group + QStringLiteral("参考发货数量"), "ReferQuantity2", dpQuantity);
        set(13, group + QStringLiteral("未发货数量"), "Quantity3", dpQuantity);
        set(14, group + QStringLiteral("参考未发货数量"), "ReferQuantity3", dpQuantity);
        set(15, group + u8(t.words[3]), "SumTo1", dpString, true);
        set(16, group + QStringLiteral("发货金额"), "SumTo2", dpString, true);
        set(17, group + QStringLiteral("未发货金额"), "SumTo3", dpString, true);
        break;
    }
    case TBillStatLayout::Transfer: {
        set(8, QStringLiteral("入库数据|入库数量"), "QUANTITYIN", dpQuantity);
        set(9, QStringLiteral("入库数据|入库辅助数量"), "QUANTITYIN");
        // Here, as in column 14, the auxiliary quantity shares its field with the plain quantity
        // before it and differs by unit mode.
        cols[9].ColUnitMode = umQuantity;
        set(10, QStringLiteral("入库数据|参考入库数量"), "REFERQUANTITYIN", dpQuantity);
        set(11, QStringLiteral("入库数据|入库金额"), "SumToIn", dpString, true);
        set(12, QStringLiteral("入库数据|入库零售金额"), "RetailSumToIn", dpString, true);
        set(13, QStringLiteral("出库数据|出库数量"), "QUANTITYOUT", dpQuantity);
        set(14, QStringLiteral("出库数据|出库辅助数量"), "QUANTITYOUT");
        cols[14].ColUnitMode = umQuantity;
        set(15, QStringLiteral("出库数据|参考出库数量"), "REFERQUANTITYOUT");
        set(16, QStringLiteral("出库数据|出库金额"), "SumToOut", dpString, true);
        set(17, QStringLiteral("出库数据|出库零售金额"), "RetailSumToOut", dpString, true);
        set(18, QStringLiteral("调拨差额"), "AllotBalance", dpString, true);
        set(19, QStringLiteral("零售单价"), "PriceRetail");
        break;
    }
    }
    // The mask goes on after the switch because it marks finished columns. The check against
    // `count` keeps an index beyond the type's own columns from being marked; the highest one for
    // type 112 is 14 of 15 columns.
    if (!seesCost)
        for (int c : BillStatMaskedColumns(t.type))
            if (c < count)
                cols[c].ColMasked = true;
    // Column 10 is a reference quantity in all three layouts. Order has two more, for shipped and
    // unshipped goods, and Transfer one more on the outgoing side.
    if (!referQty) {
        cols[10].ColSystem = true;
        if (t.layout == TBillStatLayout::Order)
            cols[12].ColSystem = cols[14].ColSystem = true;
        if (t.layout == TBillStatLayout::Transfer)
            cols[15].ColSystem = true;
    }
    // Hides the shipped and unshipped quantities and amounts; the ordered quantity and amount
    // remain.
    if (t.layout == TBillStatLayout::Order && colorSizeMode > 1)
        for (int c : {11, 13, 16, 17})
            cols[c].ColSystem = true;
    // Hidden columns are still counted, so the indexes stay the same whatever the options are.
    return count;
}
