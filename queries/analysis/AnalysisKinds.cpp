/*
 * Holds the table of 35 report kinds and, from a kind's letter, derives its grid columns, number
 * types, subtotal columns and masked columns. FindAnalyseKind looks the letter up in a list built
 * on first use, and AnalyseLayout then builds the columns in order before typing them by position.
 * Column positions count from 1, while the QList behind them counts from 0, so lookups subtract
 * one. The positions are written out as literals in several places: inserting or moving a column
 * means adjusting the typing calls, the summed list and MaskedColumns together. Distributions get
 * no columns from AnalyseLayout; their captions come from DistributionCaptions once the objects
 * are known.
 */
#include "queries/analysis/AnalysisKinds.h"

#include "controls/grid/GridTypes.h"

namespace {

QString t(const char* s) { return QString::fromUtf8(s); }

// Partner, employee and warehouse give 2 + 4 + 8 = 14. The goods bit is not part of it, which is
// why kind 'K' adds arGoods and arCard itself and reaches 31.
constexpr int kPGEW = arPartner | arEmployee | arWarehouse;
constexpr int kGEW = arGoods | arEmployee | arWarehouse;
constexpr int kGPW = arGoods | arPartner | arWarehouse;
constexpr int kGPE = arGoods | arPartner | arEmployee;

using F = TAnalyseFamily;
using D = TAnalyseDim;

QList<TAnalyseKind> buildKinds()
{
    // A plain mirror of TAnalyseKind with raw literals, so that the table can stay a constant
    // array; the loop below converts it to Qt types.
    struct Row {
        char letter;
        const char* title;
        int right;
        F family;
        D dim;
        bool sales;
        int rows;
    };
    // The letter is the key and must stay unique, because FindAnalyseKind returns the first match.
    // The right cannot serve as a key: 477, for instance, is shared by '0', '4', '9' and 'V'. For
    // distributions the dimension is Goods, the rows, and the condition bit names the column
    // object, which has to agree with TAnalyseKind::objects().
    const Row rows[] = {
        {'0', "商品进货明细汇总表", 477, F::Detail, D::Goods, false, kGEW},
        {'1', "职员进货退货统计", 475, F::Statistics, D::Employee, false, kGPW},
        {'2', "仓库进货退货统计", 475, F::Statistics, D::Warehouse, false, kGPE},
        {'3', "仓库销售退货统计", 474, F::Statistics, D::Warehouse, true, kGPE},
        {'4', "单位进货明细汇总表", 477, F::Detail, D::Partner, false, kPGEW},
        {'5', "职员进货分布", 432, F::Distribution, D::Goods, false, arEmployee},
        {'6', "职员销售明细汇总表", 478, F::Detail, D::Employee, true, kPGEW},
        {'7', "仓库销售明细汇总表", 478, F::Detail, D::Warehouse, true, kPGEW},
        {'8', "职员销售分布", 495, F::Distribution, D::Goods, true, arEmployee},
        {'9', "职员进货明细汇总表", 477, F::Detail, D::Employee, false, kPGEW},
        {'A', "单位进货退货统计", 475, F::Statistics, D::Partner, false, kGEW},
        {'B', "商品进货退货统计", 475, F::Statistics, D::Goods, false, kPGEW},
        {'C', "仓库销售分布", 495, F::Distribution, D::Goods, true, arWarehouse},
        {'D', "商品智能补货计划", 480, F::Stock, D::None, false, arWarehouse},
        {'E', "库存积压统计", 479, F::Stock, D::None, false, arWarehouse},
        {'F', "单位销售分布", 495, F::Distribution, D::Goods, true, arPartner},
        {'G', "商品换货统计", 476, F::Statistics, D::Goods, true, arPartner},
        {'H', "仓库进货分布", 432, F::Distribution, D::Goods, false, arWarehouse},
        {'I', "职员进货类型分析", 473, F::Statistics, D::Employee, false, kGPW},
        {'J', "单位进货分布", 432, F::Distribution, D::Goods, false, arPartner},
        {'K', "会员卡销售明细汇总表", 478, F::Detail, D::None, true, arGoods | kPGEW | arCard},
        {'L', "单位销售类型分析", 472, F::Statistics, D::Partner, true, kGEW},
        {'M', "商品销售明细汇总表", 478, F::Detail, D::Goods, true, kGEW},
        {'N', "单位销售明细汇总表", 478, F::Detail, D::Partner, true, kPGEW},
        {'P', "职员换货统计", 476, F::Statistics, D::Employee, true, kGPW},
        {'Q', "单位换货统计", 476, F::Statistics, D::Partner, true, kGEW},
        {'R', "仓库换货统计", 476, F::Statistics, D::Warehouse, true, kGPE},
        {'S', "商品销售类型分析", 472, F::Statistics, D::Goods, true, kPGEW},
        {'T', "单位销售退货统计", 474, F::Statistics, D::Partner, true, kGEW},
        {'U', "单位进货类型分析", 473, F::Statistics, D::Partner, false, kGEW},
        {'V', "仓库进货明细汇总表", 477, F::Detail, D::Warehouse, false, kPGEW},
        {'W', "商品销售退货统计", 474, F::Statistics, D::Goods, true, kPGEW},
        {'X', "商品进货类型分析", 473, F::Statistics, D::Goods, false, kPGEW},
        {'Y', "职员销售退货统计", 474, F::Statistics, D::Employee, true, kGPW},
        {'Z', "职员销售类型分析", 472, F::Statistics, D::Employee, true, kGPW},
    };
    QList<TAnalyseKind> out;
    for (const Row& r : rows)
        out.append({QLatin1Char(r.letter), t(r.title), r.right, r.family, r.dim, r.sales, r.rows});
    return out;
}

TAnalyseColumn text(const char* caption, const char* field) { return {t(caption), QLatin1String(field)}; }
// The round argument is the decimal kind, not a digit count. It is independent of dataType and
// currency, which setTypes and setTripleTypes fill in later.
TAnalyseColumn number(const QString& caption, const char* field, int round, bool negate = false)
{
    return {caption, QLatin1String(field), round, negate};
}

// The group words of the type analyses with their field prefixes.
struct Group {
    // Put in front of "Quantity", "ReferQuantity" or an amount field to form the field name: "XT"
    // with "SumJe" gives "XTSumJe".
    const char* prefix;
    const char* word;
};
// The order here is the column order. Kind 'S' has 5 text columns, 3 totals and 9 groups of three,
// which makes 35 columns.
const Group kSalesGroups[] = {{"S", "批发"},    {"L", "零售"},     {"D", "委托代销"}, {"J", "借转销售"},     {"Z", "组合销售"},
                              {"H", "换货销售"}, {"XT", "销售退货"}, {"PC", "配送出库"}, {"PCT", "配送出库退货"}};
// Prefixes repeat between the tables with other meanings: "S", "J" and "H" also occur among the
// sales groups. A kind therefore has to take its prefixes from the table of its own side.
const Group kPurchaseGroups[] = {{"R", "进货入库"}, {"S", "受托结算"}, {"J", "借进转进货"}, {"H", "进货换货"},
                                 {"CT", "进货退货"}, {"PR", "配送入库"}, {"PRT", "配送入库退货"}};
const Group kExchangeGroups[] = {{"B", "销售换入"}, {"C", "销售换出"}, {"D", "进货换入"}, {"E", "进货换出"},
                                 {"BD", "换入*合计"}, {"CE", "换出*合计"}};

// Three columns: quantity, reference quantity, amount; "*" in the word stands where the
// measure goes ("换入数量合计").
void addTriple(QList<TAnalyseColumn>& cols, const QString& word, const QString& prefix, const char* amountField,
               const QString& amountWord = t("金额"))
{
    const auto caption = [&](const QString& measure) {
        // A word without "*" gets the measure appended, so "批发" becomes "批发数量". The replacement
        // works on a copy because word is used again for the other two captions.
        return word.contains(QLatin1Char('*')) ? QString(word).replace(QLatin1Char('*'), measure) : word + measure;
    };
    // The order quantity, reference quantity, amount is what setTripleTypes and the modulo tests
    // in MaskedColumns count on.
    cols << TAnalyseColumn{caption(t("数量")), prefix + QStringLiteral("Quantity"), 1}
         << TAnalyseColumn{caption(t("参考数量")), prefix + QStringLiteral("ReferQuantity"), 1}
         << TAnalyseColumn{caption(amountWord), prefix + QLatin1String(amountField), 3};
}

// The detail layouts: A lists the partner of each line, B the goods.
QList<TAnalyseColumn> detailColumns(QChar k, bool sales)
{
    const QString w = sales ? t("销售") : t("进货");
    QList<TAnalyseColumn> c{text("单据日期", "SellDATE"), text("单据编号", "Number"), text("单据类型", "")};
    // Kinds grouped by goods show two partner columns here; the others show four goods columns.
    // That shifts everything after them by two: the quantity is column 10 for '0' and 'M', and
    // column 12 for the rest.
    if (k == QLatin1Char('0') || k == QLatin1Char('M'))
        c << text("单位名称", "ClientLongName") << text("单位编号", "ClientCodeName");
    else
        c << text("商品名称", "WareLongName") << text("商品编号", "WareCodeName") << text("规格", "Standard") << text("型号", "WareType");
    // From here to the tax amount the columns are the same for all detail kinds. Quantities and
    // amounts are marked for negation but unit prices and the discount are not, so on a negated
    // line quantity times price still agrees with the amount in sign.
    c << text("经手人", "PersonLongName") << text("仓库", "StockLongName") << text("部门", "BranchLongName") << text("单位", "UnitName")
      << number(w + t("数量"), "Quantity", 1, true) << number(w + t("参考数量"), "ReferQuantity", 1, true)
      << number(t("不含税单价"), "Price", 2) << number(t("不含税金额"), "SumTo", 3, true) << number(t("折扣"), "Discount", 4)
      << number(t("折后单价"), "DiscountPrice", 2) << number(t("折后金额"), "DiscountSumTo", 3, true)
      << number(t("含税单价"), "TaxPrice", 2) << number(t("含税金额"), "TaxSumTo", 3, true);
    if (k == QLatin1Char('K'))
        c << number(t("折扣优惠金额"), "SumTo-DiscountSumTo", 3, true);
    // These text columns come last so that they do not shift the numbered positions before them;
    // for 'K' they start at 22, otherwise at 21.
    if (k != QLatin1Char('0') && k != QLatin1Char('M'))
        c << text("自定义1", "FigureCustom1") << text("自定义2", "FigureCustom2") << text("备注", "Memo");
    return c;
}

// Marks columns by their position from 1. Calls add up, since nothing is reset: a second call for
// one more column keeps the earlier marks. Amounts set only the currency flag and leave dataType
// as it was.
void setTypes(TAnalyseLayout& l, std::initializer_list<int> quantities, std::initializer_list<int> amounts,
              std::initializer_list<int> prices = {}, std::initializer_list<int> discounts = {})
{
    // A position outside the list yields null and is skipped silently, so a wrong number, or a
    // call made before the columns are appended, leaves columns untyped without any error.
    const auto at = [&](int i) -> TAnalyseColumn* { return i >= 1 && i <= l.columns.size() ? &l.columns[i - 1] : nullptr; };
    for (int i : quantities)
        if (auto* c = at(i))
            c->dataType = dpQuantity;
    for (int i : amounts)
        if (auto* c = at(i))
            c->currency = true;
    for (int i : prices)
        if (auto* c = at(i))
            c->dataType = dpPrice;
    for (int i : discounts)
        if (auto* c = at(i))
            c->dataType = dpDiscount;
}

// Columns from `first` on in groups of three: two quantities and an amount.
void setTripleTypes(TAnalyseLayout& l, int first)
{
    for (int i = first; i <= l.columns.size(); ++i) {
        // Counting from first, remainders 0 and 1 are the quantities and 2 is the amount. With
        // first = 6, columns 6 and 7 become quantities and 8 an amount. Everything from first to
        // the end must consist of complete triples.
        if ((i - first) % 3 == 2)
            l.columns[i - 1].currency = true;
        else
            l.columns[i - 1].dataType = dpQuantity;
    }
}

// Both ends are included; the result is empty when from is greater than to, as can happen with a
// very small grid.
QList<int> span(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

} // namespace

const QList<TAnalyseKind>& AnalyseKinds()
{
    // Built once, on the first call, and never changed afterwards. The pointers FindAnalyseKind
    // hands out point into this list and rely on that.
    static const QList<TAnalyseKind> kinds = buildKinds();
    return kinds;
}

const TAnalyseKind* FindAnalyseKind(QChar letter)
{
    // The comparison is exact, so a lower-case letter finds nothing and callers must be ready for
    // null.
    for (const TAnalyseKind& k : AnalyseKinds())
        if (k.letter == letter)
            return &k;
    return nullptr;
}

QChar TAnalyseKind::treeKind() const
{
    // Detail and stock kinds stop here even when they have a dimension: '0' is grouped by goods
    // yet has no tree.
    if (!navigates())
        return {};
    switch (dim) {
    case TAnalyseDim::Goods: return QLatin1Char('P');
    case TAnalyseDim::Employee: return QLatin1Char('E');
    case TAnalyseDim::Partner: return QLatin1Char('B');
    case TAnalyseDim::Warehouse: return QLatin1Char('K');
    case TAnalyseDim::None: break;
    }
    return {};
}

TAnalyseDim TAnalyseKind::objects() const
{
    if (!isDistribution())
        return TAnalyseDim::None;
    // The six distributions are '5', '8', 'C', 'F', 'H' and 'J'. The first two spread over
    // employees, 'C' and 'H' over warehouses, and the remaining 'F' and 'J' over partners. A new
    // distribution not named here would be taken for a partner one.
    const QString l(letter);
    if (l == QLatin1String("5") || l == QLatin1String("8"))
        return TAnalyseDim::Employee;
    if (l == QLatin1String("C") || l == QLatin1String("H"))
        return TAnalyseDim::Warehouse;
    return TAnalyseDim::Partner;
}

TAnalyseLayout AnalyseLayout(QChar letter)
{
    TAnalyseLayout l;
    const TAnalyseKind* kind = FindAnalyseKind(letter);
    // An unknown letter gives an empty layout with footer false, whereas a distribution gives
    // empty columns with footer true.
    if (!kind)
        return l;
    // Nothing is lost in the conversion, because a letter that was found is an ASCII digit or
    // capital.
    const char k = char(letter.toLatin1());
    l.footer = !kind->isDetail();
    if (kind->isDetail()) {
        l.columns = detailColumns(letter, kind->sales);
        // Must name the same kinds as the test in detailColumns, since it decides which of the two
        // numberings below applies.
        const bool a = k == '0' || k == 'M';
        switch (kind->dim) {
        case TAnalyseDim::Goods: l.groupField = QStringLiteral("WareID"), l.titleField = QStringLiteral("WareLongName"); break;
        case TAnalyseDim::Partner: l.groupField = QStringLiteral("ClientID"), l.titleField = QStringLiteral("ClientLongName"); break;
        case TAnalyseDim::Employee: l.groupField = QStringLiteral("PersonID"), l.titleField = QStringLiteral("PersonLongName"); break;
        case TAnalyseDim::Warehouse: l.groupField = QStringLiteral("StockID"), l.titleField = QStringLiteral("StockLongName"); break;
        // 'K' is the one detail kind without a dimension, so None stands for grouping by member
        // card here.
        case TAnalyseDim::None: l.groupField = QStringLiteral("VipCardID"), l.titleField = QStringLiteral("CardName"); break;
        }
        if (a) {
            setTypes(l, {10, 11, 14}, {12, 13, 15, 16, 17, 18});
            // Quantity, reference quantity and the three amounts are summed; prices and the
            // discount are left out, as adding them up has no meaning.
            l.summed = {10, 11, 13, 16, 18};
        } else {
            // Sales lists give unit prices and the discount their own types. Purchase lists treat
            // the prices 14, 17 and 19 as currency and the discount 16 as a quantity.
            if (kind->sales)
                setTypes(l, {12, 13}, {15, 18, 20}, {14, 17, 19}, {16});
            else
                setTypes(l, {12, 13, 16}, {14, 15, 17, 18, 19, 20});
            l.summed = {12, 13, 15, 18, 20};
            if (k == 'K') {
                setTypes(l, {}, {21});
                l.summed << 21;
            }
        }
        return l;
    }
    // A reference into the layout, so that setTypes, which receives l, sees the columns appended
    // through c. In each case the columns have to be appended before they are typed.
    QList<TAnalyseColumn>& c = l.columns;
    const auto amount = [](const char* caption, const char* field) { return number(t(caption), field, 3); };
    const auto quantity = [](const char* caption, const char* field) { return number(t(caption), field, 1); };
    switch (k) {
    case '1':
    case 'Y': {
        const bool s = k == 'Y';
        c << text("职员编号", "CodeName") << text("职员名称", "LongName") << text("职员部门", s ? "BLongName" : "BranchLongName")
          << amount(s ? "销售金额" : "进货金额", s ? "CSumTo" : "BSumTo") << amount("退货金额", s ? "DSumTo" : "TSumTo")
          << amount("退货差额", "CJSumTo") << amount("退货金额比率%", "Proportion");
        // Column 7 is the ratio. It is written with the decimal kind of an amount but typed as a
        // quantity, so it does not get the currency flag.
        setTypes(l, {7}, {4, 5, 6});
        break;
    }
    case '2':
    case '3': {
        const bool s = k == '3';
        c << text("仓库编号", "CodeName") << text("仓库名称", "LongName") << amount(s ? "销售金额" : "进货金额", s ? "CSumTo" : "BSumTo")
          << amount("退货金额", s ? "DSumTo" : "TSumTo") << amount("退货差额", "CJSumTo") << amount("退货金额比率%", "Proportion");
        setTypes(l, {6}, {3, 4, 5});
        break;
    }
    case 'T':
        c << text("单位编号", "CodeName") << text("单位名称", "LongName") << amount("销售金额", "SSumTo") << amount("退货金额", "TSumTo")
          << amount("退货差额", "CJSumTo") << amount("退货金额比率", "Proportion");
        setTypes(l, {6}, {3, 4, 5});
        break;
    case 'A':
        c << text("单位全名", "LongName") << text("单位地址", "Address") << text("电话", "Telephone") << text("开户行及账号", "BankACount")
          << amount("供货金额", "BSumTo") << amount("退货金额", "TSumTo") << amount("退货差额", "CJSumTo")
          << amount("退货金额比率", "Proportion");
        setTypes(l, {8}, {5, 6, 7});
        break;
    case 'B':
        c << text("商品编号", "CodeName") << text("商品名称", "LongName") << text("单位", "UnitName") << text("规格", "Standard")
          << text("型号", "WareType") << quantity("进货数量", "BQuantity") << quantity("进货参考数量", "BReferQuantity")
          << amount("进货金额", "BTaxSumTo") << quantity("退货数量", "TQuantity") << quantity("退货参考数量", "TReferQuantity")
          << amount("退货金额", "TTaxSumTo") << amount("退货差额", "CJSumTo") << amount("数量退货率%", "QProportion")
          << amount("金额退货率%", "TProportion");
        setTypes(l, {6, 7, 9, 10, 13, 14}, {8, 11, 12});
        break;
    case 'W':
        c << text("商品编号", "CodeName") << text("商品名称", "LongName") << text("规格", "Standard") << text("型号", "WareType")
          << text("产地", "ProducingArea") << text("单位", "UnitName") << quantity("销售出库数量", "SQuantity")
          << quantity("销售出库参考数量", "SReferQuantity") << amount("销售出库金额", "STaxSumTo") << quantity("销售退货数量", "TQuantity")
          << quantity("销售退货参考数量", "TReferQuantity") << amount("销售退货金额", "TTaxSumTo") << amount("退货差额", "CJSumTo")
          << amount("数量退货率%", "QProportion") << amount("金额退货率%", "TProportion");
        setTypes(l, {7, 8, 10, 11}, {9, 12, 13});
        break;
    case 'I':
    case 'U':
    case 'Z':
    case 'L': {
        const bool s = k == 'Z' || k == 'L';
        if (k == 'I' || k == 'Z')
            c << text("职员编号", "CodeName") << text("职员全名", "LongName") << text("职员部门", "BLongName");
        else
            c << text("单位编号", "CodeName") << text("单位名称", "LongName");
        // Taken after the text columns: 4 for 'I' and 'Z', 3 for 'U' and 'L'. MaskedColumns
        // repeats these numbers as literals for 'I' and 'U'.
        const int first = int(c.size()) + 1;
        c << number(s ? t("销售价税合计") : t("进货价税合计"), "TOSumJe", 3);
        if (s)
            for (const Group& g : kSalesGroups)
                c << TAnalyseColumn{t(g.word) + t("金额"), QLatin1String(g.prefix) + QStringLiteral("SumJe"), 3};
        else
            for (const Group& g : kPurchaseGroups)
                c << TAnalyseColumn{t(g.word) + t("金额"), QLatin1String(g.prefix) + QStringLiteral("SumJe"), 3};
        // The total and all group columns hold amounts, so there are no triples to tell apart.
        for (int i = first; i <= c.size(); ++i)
            c[i - 1].currency = true;
        break;
    }
    case 'S':
    case 'X': {
        const bool s = k == 'S';
        c << text("商品编号", "CodeName") << text("商品名称", "LongName") << text("单位", "UnitName") << text("规格", "Standard")
          << text("型号", "WareType");
        c << TAnalyseColumn{s ? t("销售数量合计") : t("进货数量合计"), QStringLiteral("TOQuantity"), 1}
          << TAnalyseColumn{s ? t("销售参考数量合计") : t("进货参考数量合计"), QStringLiteral("TOReferQuantity"), 1}
          << TAnalyseColumn{s ? t("销售价税合计") : t("进货价税合计"), QStringLiteral("TOSumJe"), 3};
        if (s)
            for (const Group& g : kSalesGroups)
                addTriple(c, t(g.word), QLatin1String(g.prefix), "SumJe");
        else
            for (const Group& g : kPurchaseGroups)
                addTriple(c, t(g.word), QLatin1String(g.prefix), "SumJe");
        // Five text columns precede, so the totals form the first triple at 6 to 8 and the groups
        // follow from 9.
        setTripleTypes(l, 6);
        break;
    }
    case 'G':
    case 'P':
    case 'Q':
    case 'R': {
        if (k == 'G')
            c << text("商品编号", "CodeName") << text("商品名称", "LongName") << text("商品规格", "Standard") << text("商品型号", "WareType")
              << text("商品产地", "ProducingArea") << text("基本单位", "UnitName") << text("辅助单位", "Unit2");
        else if (k == 'P')
            c << text("职员编号", "CodeName") << text("职员名称", "PersonLongName") << text("职员部门", "BranchLongName");
        else if (k == 'Q')
            c << text("单位编号", "CodeName") << text("单位名称", "LongName") << text("电话", "Telephone");
        else
            c << text("仓库编号", "CodeName") << text("仓库名称", "LongName");
        // The text columns differ in number, so the start is computed: 8 for 'G', 4 for 'P' and
        // 'Q', 3 for 'R'. With six groups of three, 'G' ends at column 25.
        const int first = int(c.size()) + 1;
        for (const Group& g : kExchangeGroups)
            addTriple(c, t(g.word), QLatin1String(g.prefix), "TaxSumTo");
        setTripleTypes(l, first);
        break;
    }
    case 'D':
        c << text("商品编号", "WareCodename") << text("商品名称", "WareLongname") << text("商品规格", "Standard") << text("商品型号", "WareType")
          << text("仓库编号", "StockCodename") << text("仓库全名", "StockLongname") << text("单位", "UnitName")
          << quantity("库存数量", "Quantity") << quantity("库存参考数量", "ReferQuantity") << quantity("需求量", "NeedQuantity")
          << quantity("计划补货量", "PlanQuantity") << amount("预计资金", "PlanMoney");
        // 'D' and 'E' both have seven text columns, then four quantities and one amount, hence the
        // same positions in both.
        setTypes(l, {8, 9, 10, 11}, {12});
        break;
    case 'E':
        c << text("仓库编号", "SCodename") << text("仓库全名", "SLongname") << text("商品编号", "WCodename") << text("商品名称", "WLongname")
          << text("规格", "Standard") << text("型号", "WareType") << text("单位", "UnitName") << quantity("库存数量", "Quantity")
          << quantity("库存参考数量", "ReferQuantity") << quantity("积压基数", "BaseQuantity") << quantity("积压量", "OverStockQuantity")
          << amount("积压金额", "OverStockMoney");
        setTypes(l, {8, 9, 10, 11}, {12});
        break;
    default:
        // Distributions end up here, since their number of columns depends on the objects chosen.
        break;
    }
    return l;
}

QStringList DistributionCaptions(const QStringList& objects)
{
    // Two fixed columns, then three per object, then three each for "合计" and "总计". Two objects
    // give 2 + 4 * 3 = 14 captions; no objects give 8. DistributionIsAmount depends on this
    // arrangement.
    QStringList c{t("商品信息|商品全名"), t("商品信息|商品编号")};
    for (const QString& name : objects + QStringList{t("合计"), t("总计")})
        c << name + t("|数量") << name + t("|参考数量") << name + t("|金额");
    return c;
}

// Column 3 is a quantity, 4 a reference quantity and 5 an amount, then the pattern repeats. The
// lower bound is needed because column 2, the goods number, also leaves remainder 2.
bool DistributionIsAmount(int designIndex) { return designIndex >= 3 && designIndex % 3 == 2; }

QList<int> MaskedColumns(QChar letter, int colCount)
{
    // colCount includes the grid's column 0, so a count of 15 means design columns 1 to 14. Kinds
    // with fixed positions ignore it.
    const int last = colCount - 1;
    switch (letter.toLatin1()) {
    case '0': return span(12, 18);
    case '4':
    case '9':
    case 'V': return span(13, 20);
    case '1': return span(4, 7);
    case '2': return span(3, 6);
    case 'A': return span(5, 8);
    // The two amounts, the difference and both return rates are covered; the quantities in 6, 7, 9
    // and 10 stay readable.
    case 'B': return {8, 11, 12, 13, 14};
    case 'E': return {12};
    case 'I': return span(4, last);
    case 'U': return span(3, last);
    case 'X': {
        QList<int> out;
        // The first triple starts at 6, so the amounts are 8, 11, 14 and so on, all with remainder
        // 2. Quantities stay visible.
        for (int c = 6; c <= last; ++c)
            if (c % 3 == 2)
                out << c;
        return out;
    }
    case '5':
    case 'H':
    case 'J': {
        QList<int> out;
        for (int c = 3; c <= last; ++c)
            if (DistributionIsAmount(c))
                out << c;
        return out;
    }
    // An empty list means nothing is masked, which is the answer for sales kinds such as 'M' as
    // well as for unknown letters.
    default: return {};
    }
}

QString ParentClassID(const QString& classId)
{
    // Each class level adds five characters, so the parent is the ID without its last five:
    // "000010000200003" gives "0000100002". IDs of five characters or fewer give the root, and the
    // root is its own parent, so a loop climbing upwards must stop at "00000" itself.
    return classId.size() <= 5 ? QStringLiteral("00000") : classId.left(classId.size() - 5);
}
