/*
 * Describes each stock adjustment bill type as data. StockChangeTypeOf finds the type's row in one
 * table, copies its labels and layout, and then adds the few settings that only some types have.
 * The yes/no questions at the end do not use the table but keep type lists of their own. A new
 * type therefore needs a table row and an entry in each list that applies to it.
 */
#include "bills/stock/StockChangeTypes.h"

#include <initializer_list>

namespace ycb::bills {

namespace {

bool oneOf(int t, std::initializer_list<int> types)
{
    for (int x : types)
        if (x == t)
            return true;
    return false;
}

// A null label becomes an empty text in StockChangeType, which there means a hidden field or, for
// the person, the default caption. The fields are filled by position, so their order has to match
// the table.
struct Row {
    int type;
    const char16_t* caption;
    const char16_t* partner;
    const char16_t* stock;
    const char16_t* person;
    int layout;
};

// Caption, partner label, warehouse label, handler label, layout.
const Row kRows[] = {
    {131, u"获 赠 单", u"往来单位", u"收货仓库", nullptr, shPartner},
    {132, u"赠 送 单", u"收货单位", u"发货仓库", nullptr, shPartner},
    {133, u"报 损 单", nullptr, u"发货仓库", nullptr, shNoPartner},
    {134, u"报 溢 单", nullptr, u"收货仓库", nullptr, shNoPartner},
    {136, u"同 价 调 拨 单", u"发货仓库", u"收货仓库", nullptr, shTwoStocks},
    {139, u"账外入库单", u"发货单位", u"库存类型", nullptr, shPartner},
    {140, u"账外出库单", u"收货单位", u"库存类型", nullptr, shPartner},
    {141, u"领 料 单", nullptr, u"发货仓库", u"领料人", shNoPartner},
    {142, u"退 料 单", nullptr, u"收货仓库", u"退料人", shNoPartner},
    {143, u"货位调拨单", nullptr, u"调整仓库", nullptr, shNoPartner},
    {144, u"其它入库单", u"往来单位", u"收货仓库", nullptr, shPartner},
    {145, u"其它出库单", u"收货单位", u"发货仓库", nullptr, shPartner},
    {146, u"低值易耗领用单", nullptr, u"领用仓库", u"领用人", shNoPartner},
    {147, u"低值易耗退还单", nullptr, u"退还仓库", u"退还人", shNoPartner},
    {148, u"低值易耗赔偿单", nullptr, u"收货仓库", u"赔偿人", shNoPartner},
    {149, u"低值易耗报损单", nullptr, u"发货仓库", u"报损人", shNoPartner},
    {154, u"委托调价单", u"代销单位", nullptr, nullptr, shPartner},
    {158, u"受托调价单", u"发货单位", nullptr, nullptr, shPartner},
    {161, u"借 进 单", u"发货单位", u"收货仓库", nullptr, shPartner},
    {162, u"借 进 还 出 单", u"收货单位", u"发货仓库", nullptr, shPartner},
    {164, u"借 出 单", u"收货单位", u"发货仓库", nullptr, shPartner},
    {165, u"借 出 还 回 单", u"交货单位", u"收货仓库", nullptr, shPartner},
    {167, u"维修品入库单", u"维修客户", u"收货仓库", nullptr, shPartner},
    {168, u"维修品出库单", u"维修客户", u"发货仓库", nullptr, shPartner},
    {169, u"维修品返厂单", u"生产厂商", u"发货仓库", nullptr, shPartner},
    {170, u"厂商维修返回单", u"生产厂商", u"收货仓库", nullptr, shPartner},
    {195, u"批号修改单", nullptr, u"仓　库", nullptr, shNoPartner},
    {222, u"自营店同价配送单", u"配送门店", u"收货仓库", nullptr, shShopTwoStocks},
    {231, u"工具借出单", u"借出单位", u"库存类型", nullptr, shPartner},
    {232, u"工具归还单", u"归还单位", u"库存类型", nullptr, shPartner},
    // Production types no opener routes here.
    {243, u"生产领料单", nullptr, u"发货仓库", u"领料人", shNoPartner},
    {244, u"生产退料单", nullptr, u"收货仓库", u"退料人", shNoPartner},
    {247, u"生产报损单", nullptr, u"发货仓库", nullptr, shNoPartner},
    {248, u"生产报溢单", nullptr, u"收货仓库", nullptr, shNoPartner},
    {251, u"委外领料单", nullptr, u"发货仓库", u"领料人", shNoPartner},
    {252, u"委外退料单", nullptr, u"收货仓库", u"退料人", shNoPartner},
};

QString text(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace

// For 141 the result has the caption "领 料 单", no partner label, "发货仓库", "领料人" and the layout
// shNoPartner; none of the later cases touches it.
StockChangeType StockChangeTypeOf(int billType)
{
    StockChangeType t;
    for (const Row& r : kRows) {
        if (r.type != billType)
            continue;
        t.billType = r.type;
        t.caption = text(r.caption);
        t.partnerLabel = text(r.partner);
        t.stockLabel = text(r.stock);
        t.personLabel = text(r.person);
        t.layout = r.layout;
        break;
    }
    // An unknown type leaves with the defaults. Its layout then reads shPartner like that of a
    // real type, so callers have to test billType first.
    if (t.billType == 0)
        return t;
    // The two types differ in the partner label: for 136 it already names the sending warehouse,
    // while 222 keeps the shop there and shows the second warehouse as well.
    t.secondStock = billType == 136 || billType == 222;
    // The warehouse label of these types is "库存类型": the field holds a fixed stock kind and no
    // warehouse the user picks. A lending bill 231 thus starts with "00002" and "工具库存".
    if (billType == 139 || billType == 140) {
        t.fixedStockKind = QStringLiteral("00001");
        t.fixedStockKindName = QStringLiteral("账外库存");
        t.hideDepartment = true;
    } else if (billType == 231 || billType == 232) {
        t.fixedStockKind = QStringLiteral("00002");
        t.fixedStockKindName = QStringLiteral("工具库存");
        t.hideDepartment = true;
    } else if (billType == 154 || billType == 158) {
        t.hideDepartment = true;
    }
    // An empty caption means that the column keeps its usual heading, so only the types that
    // differ are set here and below.
    if (billType == 164)
        t.priceCaption = QStringLiteral("成本单价");
    if (billType == 222)
        t.retailCaption = QStringLiteral("配送价");
    return t;
}

// Built on the first call and kept until the program ends, so the reference stays valid. It is
// narrower than the table: StockChangeTypeOf answers for 243, 244, 247, 248, 251 and 252, but they
// are not listed here.
const QList<int>& StockChangeBillTypes()
{
    static const QList<int> types{131, 132, 133, 134, 136, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148,
                                  149, 154, 158, 161, 162, 164, 165, 167, 168, 169, 170, 195, 222, 231, 232};
    return types;
}

// Of the table's types, 139, 140, 143, 154, 158, 162, 165, 195, 231 and 232 are not costed this
// way.
bool IsCostedStockRowType(int t)
{
    return oneOf(t, {131, 132, 133, 134, 136, 141, 142, 144, 145, 146, 147, 148, 149, 161, 164, 167, 168, 169, 170,
                     222, 243, 244, 247, 248, 251, 252});
}

// The costed types plus 143 and 195; a type added to the list above usually has to be considered
// here too.
bool SendsRetailPrice(int t)
{
    return oneOf(t, {131, 132, 133, 134, 136, 141, 142, 143, 144, 145, 146, 147, 148, 149, 161, 164, 167, 168, 169,
                     170, 195, 222, 243, 244, 247, 248, 251, 252});
}

// 154 and 158 also have no warehouse label in the table, and the two places have to agree. 163 and
// 166 have no table row, so this can be true for a type that StockChangeTypeOf does not know.
bool HasNoWarehouse(int t)
{
    return oneOf(t, {154, 158, 163, 166});
}

} // namespace ycb::bills
