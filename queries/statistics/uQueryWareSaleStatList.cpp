/*
 * Shows purchase, sale, summary and borrowing statistics in one window whose columns, toolbar and
 * server call depend on Mode, which must be set before ShowQuery. DefineColumns lays out the table
 * and the defaults, AskQueryCondition collects the filters, LoadData sends them to the server, and
 * ApplyGridFilter narrows the rows by quantity. In partner tables the class tree drives ClientID,
 * in the others WareID, and the methods have to agree on this. Row actions get their ID through
 * RowID, which reads the link grid, so they do not depend on the visible columns.
 */
#include "queries/statistics/uQueryWareSaleStatList.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "forms/UnitDisplay.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/statistics/uQueryDrawBarCompare.h"
#include "queries/statistics/uSelectBuySaleVch.h"
#include "queries/statistics/uSelectLeastPriceList.h"
#include "queries/stock/uSelectAccountType.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"
#include "queries/stock/uQuerySingleWareAnaly.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace waresalestat {
namespace {

// Serves the modes without month columns and receives ModeCode(); the month function below
// receives the bare Mode character and a different argument list.
constexpr int kSrvWareTradeStat = 1109;
constexpr int kSrvWareMonthStat = 30046;
constexpr int kSrvLeastPriceList = 1147;
constexpr int kWareStatCostRight = 529;

// A column of the tables: caption, field and a format letter: q quantity, u quantity in mixed
// units, p price, a amount, t text; `ref` hides it without reference quantities, `mask` fills it
// with "..." without the cost right.
struct StatCol {
    const char* caption;
    const char* field;
    char format;
    bool ref = false;
    bool mask = false;
};

// These eleven entries take columns 1 to 11, so the first figure after them stands in column 12,
// the number given to CSQtyCol. The letter r, used for the auxiliary unit, makes the column show
// the unit relation.
const StatCol kGoodsInfo[] = {{"商品编号", "CodeName", 't'},   {"商品名称", "LongName", 't'},   {"商品规格", "STANDARD", 't'},
                              {"商品型号", "WareType", 't'},   {"条码", "BarCode", 't'},        {"品牌", "BrandName", 't'},
                              {"供应商编号", "SupplyCode", 't'}, {"供应商名称", "SupplyName", 't'}, {"商品产地", "ProducingArea", 't'},
                              {"基本单位", "UnitName", 't'},   {"辅助单位", "UNIT2", 'r'}};

// Quantity is listed twice, once as a plain number and once in mixed units. The eight entries take
// columns 12 to 19, and the CS numbers at the end of DefineColumns depend on this order.
const StatCol kBuyCols[] = {{"进货数据|进货数量", "Quantity", 'q'},           {"进货数据|进货辅助数量", "Quantity", 'u'},
                            {"进货数据|参考进货数量", "ReferQuantity", 'q', true}, {"进货数据|进货均价", "Price", 'p', false, true},
                            {"进货数据|进货金额", "SumTo", 'a', false, true},     {"进货数据|税额", "TaxAtion", 'a', false, true},
                            {"进货数据|含税单价", "TaxPrice", 'p', false, true},  {"进货数据|价税合计", "TaxSumTo", 'a', false, true}};

// The first eight entries keep the positions of the purchase table, 12 to 19; retail and gift
// figures follow in 20 to 24. No entry carries mask, so the cost right does not affect this table.
const StatCol kSaleCols[] = {{"销售数据|销售数量", "Quantity", 'q'},          {"销售数据|销售辅助数量", "Quantity", 'u'},
                             {"销售数据|参考销售数量", "ReferQuantity", 'q', true}, {"销售数据|销售均价", "Price", 'p'},
                             {"销售数据|销售金额", "SumTo", 'a'},             {"销售数据|税额", "TaxAtion", 'a'},
                             {"销售数据|含税单价", "TaxPrice", 'p'},          {"销售数据|价税合计", "TaxSumTo", 'a'},
                             {"销售数据|零售价", "PriceRetail", 'p'},         {"销售数据|零售金额", "RetailSumTo", 'a'},
                             {"赠品数据|赠品数量", "ZPQuantity", 'q'},        {"赠品数据|赠品金额", "ZPSellSumTo", 'a'},
                             {"赠品数据|赠品零售额", "ZPRetailSumTo", 'a'}};

// For mode A. A prefix such as Buy, Sale or Stock keeps the fields of the groups apart. Purchase
// prices, sale cost, profit and stock values carry mask, while sale prices and amounts stay
// readable without the cost right.
const StatCol kSummaryCols[] = {
    {"进货数据|进货数量", "BuyQuantity", 'q'},
    {"进货数据|进货辅助数量", "BuyQuantity", 'u'},
    {"进货数据|参考进货数量", "BuyReferQuantity", 'q', true},
    {"进货数据|进货均价", "BuyPrice", 'p', false, true},
    {"进货数据|进货金额", "BuySumTo", 'a', false, true},
    {"进货数据|进货税额", "BuyTaxAtion", 'a', false, true},
    {"进货数据|进货含税单价", "BuyTaxPrice", 'p', false, true},
    {"进货数据|进货价税合计", "BuyTaxSumTo", 'a', false, true},
    {"销售数据|销售数量", "SaleQuantity", 'q'},
    {"销售数据|销售辅助数量", "SaleQuantity", 'u'},
    {"销售数据|参考销售数量", "SaleReferQuantity", 'q', true},
    {"销售数据|销售均价", "SalePrice", 'p'},
    {"销售数据|销售金额", "SaleSumTo", 'a'},
    {"销售数据|销售税额", "SaleTaxAtion", 'a'},
    {"销售数据|销售含税单价", "SaleTaxPrice", 'p'},
    {"销售数据|销售价税合计", "SaleTaxSumTo", 'a'},
    {"销售数据|销售成本", "SaleCostSumTo", 'a', false, true},
    {"销售数据|销售利润", "SaleProfit", 'p', false, true},
    {"本期库存变动|本期数量", "HisStockQuantity", 'q'},
    {"本期库存变动|本期辅助数量", "HisStockQuantity", 'u'},
    {"本期库存变动|本期参考数量", "HisStockReferQuantity", 'q', true},
    {"本期库存变动|本期均价", "HisStockPrice", 'p', false, true},
    {"本期库存变动|本期金额", "HisStockSumTo", 'a', false, true},
    {"当前库存余额|库存数量", "StockQuantity", 'q'},
    {"当前库存余额|库存辅助数量", "StockQuantity", 'u'},
    {"当前库存余额|参考库存数量", "StockReferQuantity", 'q', true},
    {"当前库存余额|成本均价", "StockPrice", 'p', false, true},
    {"当前库存余额|库存金额", "StockSumTo", 'a', false, true},
    {"期初库存|期初数量", "InitStockQuantity", 'q'},
    {"期初库存|期初辅助数量", "InitStockQuantity", 'u'},
    {"期初库存|期初参考数量", "InitStockReferQuantity", 'q', true},
    {"期初库存|期初均价", "InitStockPrice", 'p', false, true},
    {"期初库存|期初金额", "InitStockSumTo", 'a', false, true},
    {"领料数据|领料数量", "ReceiveQuantity", 'q'},
    {"领料数据|领料辅助数量", "ReceiveQuantity", 'u'},
    {"领料数据|参考领料数量", "ReceiveReferQuantity", 'q'},
    {"领料数据|领料均价", "ReceivePrice", 'p'},
    {"领料数据|领料金额", "ReceiveSumTo", 'a'},
};

QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace
} // namespace waresalestat

using waresalestat::StatCol;

// Creates the widgets for every mode, because Mode is assigned after construction; DefineColumns
// later hides what the mode does not use.
TfrmQueryWareSaleStatList::TfrmQueryWareSaleStatList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareSaleStatList"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("商品销售统计表"));
    UseToolItems(*this, {{"tbJob", "单品分析", [this] { tbJobClick(); }},
                         {"tbPrice", "价格分析", [this] { tbPriceClick(); }},
                         {"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbList", "列表", [this] { tbListClick(); }},
                         {"tbGraph", "图形", [this] { tbGraphClick(); }},
                         {"tbQuery", "选择条件", [this] { tbQueryClick(); }},
                         {"tbPicture", nullptr, [this] { tbPictureClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    Label1 = new QLabel(QStringLiteral("过滤"), pnlTitle);
    cbxFilter = new QComboBox(pnlTitle);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    cbxFilter->addItems({QStringLiteral("全部显示"), QStringLiteral("数量为0"), QStringLiteral("数量不为0")});
    FareType_Label = new QLabel(QStringLiteral("经营方式"), pnlTitle);
    CmbFareType = new QComboBox(pnlTitle);
    lblPriceMode = new QLabel(QStringLiteral("金额模式："), pnlTitle);
    cbxPriceMode = new QComboBox(pnlTitle);
    cbxPriceMode->setObjectName(QStringLiteral("cbxPriceMode"));
    cbxPriceMode->addItems({QStringLiteral("折后金额"), QStringLiteral("税后金额")});
    lblPriceMode->setVisible(false);
    cbxPriceMode->setVisible(false);
    if (title) {
        // Starting at 1 keeps the first item of the title row in front; the widgets follow it in
        // the listed order.
        int at = 1;
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, cbxFilter, FareType_Label, CmbFareType, lblPriceMode, cbxPriceMode})
            title->insertWidget(at++, w);
    }
    AddStatLabelPair(*this, Label_dw, lab_dw, "Label_dw", "lab_dw", "单位");
    AddStatLabelPair(*this, Label_zy, lab_zy, "Label_zy", "lab_zy", "职员");
    AddStatLabelPair(*this, Label_ck, lab_ck, "Label_ck", "lab_ck", "仓库");
    AddStatLabelPair(*this, Label_sp, lab_sp, "Label_sp", "lab_sp", "商品");
    AddStatLabelPair(*this, Label_bm, lab_bm, "Label_bm", "lab_bm", "部门");
    // The company selector and the 经营方式 combo are filled before the connections below.
    // currentIndexChanged also fires for changes made by code, so connecting earlier could ask for
    // a refresh while the form is still being built.
    LoadCompanySelector(QString());
    FillFareTypeCombo(CmbFareType);
    // The quantity filter needs no new read: it runs FillGrid without LoadData. The amount mode
    // further down does load again, because its index is an argument of the month call.
    connect(cbxFilter, &QComboBox::activated, this, [this] { FillGrid(); });
    connect(CmbFareType, &QComboBox::activated, this, [this] { PostRefresh(); });
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(cbxPriceMode, &QComboBox::activated, this, [this] {
        if (LoadData())
            FillGrid();
    });
}

// Translates Mode for the trade function: A becomes ALL, 1 becomes AB, 2 becomes AL, and the other
// characters go out unchanged.
QString TfrmQueryWareSaleStatList::ModeCode() const
{
    switch (Mode.toLatin1()) {
    case 'A': return QStringLiteral("ALL");
    case '1': return QStringLiteral("AB");
    case '2': return QStringLiteral("AL");
    default: return QString(Mode);
    }
}

// Sets up all that depends on Mode: toolbar and combos, default IDs and bill types, columns, link
// fields, and after the base call the CS column numbers. The columns are appended through the
// running index n, so their order in the tables decides their grid position.
void TfrmQueryWareSaleStatList::DefineColumns()
{
    QueryOptions |= qoReloadOnClassMove | qoClassTree;
    cbxFilter->setCurrentIndex(0);
    const char m = char(Mode.toLatin1());
    if (QByteArray("BSJMA").contains(m))
        QueryOptions |= qoUnitConvert;
    LoadClassTree(QStringLiteral("00000"), partnerRows() ? QLatin1Char('B') : QLatin1Char('P'), QString());
    QAction* price = ToolItem(QStringLiteral("tbPrice"));
    switch (m) {
    case 'B': price->setText(QStringLiteral("进价分析")); ToolItem(QStringLiteral("tbJob"))->setVisible(false); break;
    case 'S': price->setText(QStringLiteral("售价分析")); break;
    case 'J': case 'M': price->setText(QStringLiteral("价格分析")); break;
    case 'A': price->setText(QStringLiteral("最低售价")); ToolItem(QStringLiteral("tbGraph"))->setVisible(false); break;
    case '1': case '2': price->setVisible(false); ToolItem(QStringLiteral("tbGraph"))->setVisible(false); break;
    default:
        for (const char* n : {"tbPrice", "tbGraph", "tbJob"})
            ToolItem(QLatin1String(n))->setVisible(false);
        FareType_Label->setVisible(false);
        CmbFareType->setVisible(false);
        break;
    }
    lblPriceMode->setVisible(monthRows());
    cbxPriceMode->setVisible(monthRows());
    ColorSizeEnabled = QByteArray("BSJM").contains(m);
    // The ID that the rows stand for starts at the root 00000; LoadData replaces it with the class
    // chosen in the tree.
    if (partnerRows())
        ClientID = QStringLiteral("00000");
    else
        WareID = QStringLiteral("00000");
    // Modes 1 and 2 each work on a fixed stock ID. AskQueryCondition assigns the same two values
    // after its filter dialog, so both places must change together.
    if (m == '1')
        StockID = QStringLiteral("9999999998");
    else if (m == '2')
        StockID = QStringLiteral("9999999999");
    static const int kBuy[9] = {122, 112, 113, 163, 156, 119, 224, 225, 150};
    static const int kSale[9] = {115, 116, 166, 152, 121, 120, 226, 227, 0};
    const int* types = m == 'B' || m == 'I' ? kBuy : kSale;
    // Modes A, 1 and 2 get zero in all nine slots, and AskQueryCondition does not ask them for
    // bill types. LoadData sends the slots in every mode, so the argument positions after them
    // stay fixed.
    for (int i = 0; i < 9; ++i)
        BillTypes[size_t(i)] = QByteArray("BISJMO").contains(m) ? types[i] : 0;

    // The option and the cost right are read once here; a later change shows when the columns are
    // defined again.
    const bool refer = SysOption(24), cost = CheckRight(waresalestat::kWareStatCostRight, 1, false);
    int n = 1;
    // Appends one column at n, which starts at 1 because column 0 is not taken from the tables.
    // The slot is reset first, so nothing of an earlier layout remains. The mask flag takes effect
    // where the caller passes maskIt and the cost right is missing; ref depends on the option
    // alone.
    const auto add = [&](const StatCol& c, bool maskIt) {
        TQueryColumn& col = Columns[size_t(n++)];
        col = TQueryColumn{};
        col.ColCaption = waresalestat::u8(c.caption);
        col.ColField = QLatin1String(c.field);
        switch (c.format) {
        case 'q': col.ColDataType = dpQuantity; break;
        case 'p': col.ColDataType = dpPrice; break;
        case 'a': col.ColControlType = ctCurrency; break;
        case 'u': col.ColUnitMode = umQuantity; break;
        case 'r': col.ColUnitMode = umRelation; break;
        default: break;
        }
        col.ColSystem = c.ref && !refer;
        col.ColMasked = maskIt && c.mask && !cost;
    };
    const auto addAll = [&](const StatCol* begin, const StatCol* end, bool maskIt) {
        for (const StatCol* c = begin; c != end; ++c)
            add(*c, maskIt);
    };
    QStringList titleOf{QStringLiteral("商品进货统计表"), QStringLiteral("商品销售统计表"), QStringLiteral("商品进货月分析"),
                        QStringLiteral("商品销售月分析"), QStringLiteral("商品综合统计表"), QStringLiteral("借进单综合统计"),
                        QStringLiteral("借出单综合统计"), QStringLiteral("单位进货统计表"), QStringLiteral("单位销售统计表")};
    // The position of the mode in this string picks the title: M stands at 3 and gives 商品销售月分析. A
    // character outside it would give -1, for which value() returns an empty title.
    QueryTitle = titleOf.value(int(QByteArray("BSJMA12IO").indexOf(m)));
    if (QByteArray("BSA12").contains(m)) {
        addAll(std::begin(waresalestat::kGoodsInfo), std::end(waresalestat::kGoodsInfo), false);
        if (m == 'A') {
            Columns[3].ColCaption = QStringLiteral("规格");
            Columns[4].ColCaption = QStringLiteral("型号");
        }
        if (m == 'B')
            addAll(std::begin(waresalestat::kBuyCols), std::end(waresalestat::kBuyCols), true);
        else if (m == 'S')
            addAll(std::begin(waresalestat::kSaleCols), std::end(waresalestat::kSaleCols), false);
        else if (m == 'A')
            addAll(std::begin(waresalestat::kSummaryCols), std::end(waresalestat::kSummaryCols), true);
        else {
            // The borrow and lend tables have the same shape, so captions and fields are composed.
            // For mode 1 the fields are QuantityBorrow, QuantityBorrowBack and QuantityBorrowBuy;
            // for mode 2 the last one is QuantityLendSell. ApplyGridFilter spells out the same
            // names and must follow any change.
            const bool lend = m == '2';
            const QString word = lend ? QStringLiteral("Lend") : QStringLiteral("Borrow");
            const QString groups[3][2] = {{lend ? QStringLiteral("借出") : QStringLiteral("借进"), word},
                                          {lend ? QStringLiteral("借出还回") : QStringLiteral("借进还出"), word + QStringLiteral("Back")},
                                          {lend ? QStringLiteral("借转销售") : QStringLiteral("借转采购"), word + (lend ? QStringLiteral("Sell") : QStringLiteral("Buy"))}};
            for (const auto& g : groups) {
                const QString grp = g[0] + QLatin1Char('|');
                // StatCol holds bare pointers, so these byte arrays have to live until the add
                // calls that use them have returned.
                const QByteArray q = (QStringLiteral("Quantity") + g[1]).toLatin1(), rq = (QStringLiteral("ReferQuantity") + g[1]).toLatin1(),
                                 s = (QStringLiteral("SumTo") + g[1]).toLatin1();
                const QByteArray c1 = (grp + g[0] + QStringLiteral("数量")).toUtf8(), c2 = (grp + g[0] + QStringLiteral("辅助数量")).toUtf8(),
                                 c3 = (grp + QStringLiteral("参考") + g[0] + QStringLiteral("数量")).toUtf8(),
                                 c4 = (grp + g[0] + QStringLiteral("金额")).toUtf8();
                add({c1.constData(), q.constData(), 'q'}, false);
                add({c2.constData(), q.constData(), 'u'}, false);
                add({c3.constData(), rq.constData(), 'q', true}, false);
                add({c4.constData(), s.constData(), 'a', false, true}, true);
            }
            const QByteArray q = (QStringLiteral("Quantity") + word + QStringLiteral("Stock")).toLatin1(),
                             s = (QStringLiteral("SumTo") + word + QStringLiteral("Stock")).toLatin1();
            add({"剩余库存", q.constData(), 'q'}, false);
            add({"剩余金额", s.constData(), 'a'}, false);
        }
        WareColAnchor = 9;
    } else if (partnerRows()) {
        const bool sale = m == 'O';
        const QString grp = sale ? QStringLiteral("销售数据|") : QStringLiteral("进货数据|");
        const StatCol info[] = {{"单位编号", "CodeName", 't'}, {"单位全名", "LongName", 't'},   {"单位电话", "Telephone", 't'},
                                {"单位邮编", "PostalCode", 't'}, {"单位联系人", "Linkman", 't'}, {"单位税号", "TAXNUMBER", 't'},
                                {"单位开户行", "BankAcount", 't'}};
        addAll(std::begin(info), std::end(info), false);
        // Each entry holds the purchase caption, the sale caption, the field and a letter. Two
        // letters are special to this table: r is a reference quantity, and A is an amount that is
        // not masked.
        const char* words[][4] = {{"进货数量", "销售数量", "Quantity", "q"},       {"参考进货数量", "参考销售数量", "ReferQuantity", "r"},
                                  {"进货均价", "销售均价", "Price", "p"},           {"进货金额", "销售金额", "SumTo", "a"},
                                  {"税额", "税额", "TaxAtion", "a"},               {"含税单价", "含税单价", "TaxPrice", "p"},
                                  {"价税合计", "价税合计", "TaxSumTo", "a"},         {"抽成额", "抽成额", "LevyRateSumTo", "A"},
                                  {"进货次数", "销售次数", "NCOUNT", "q"}};
        for (const auto& w : words) {
            const QByteArray caption = (grp + QString::fromUtf8(w[sale ? 1 : 0])).toUtf8();
            const char f = w[3][0];
            // Examples: ReferQuantity with r becomes format q with ref set, Price with p keeps p
            // and gets mask, LevyRateSumTo with A becomes a without mask. The last argument lets
            // masks count in the purchase table and not in the sale table.
            add({caption.constData(), w[2], f == 'r' ? 'q' : f == 'A' ? 'a' : f, f == 'r', f == 'p' || f == 'a'}, !sale);
        }
        WareColAnchor = 0;
    } else {
        const StatCol info[] = {{"商品信息|商品编号", "CodeName", 't'}, {"商品信息|商品全名", "LongName", 't'}, {"商品信息|规格", "Standard", 't'},
                                {"商品信息|型号", "WareType", 't'},     {"商品信息|产地", "ProducingArea", 't'}, {"商品信息|单位", "UnitName", 't'},
                                {"本年总额|数量", "Quantity", 'q'},     {"本年总额|金额", "SumTo", 'a', false, true}};
        // The yearly amount carries mask, but it takes effect for J alone; M shows its amounts
        // without the cost right.
        addAll(std::begin(info), std::end(info), m == 'J');
        static const char* const months[] = {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"};
        // Eight fixed columns come first, so month i has its quantity in column 7 + 2i and its
        // amount in 8 + 2i: January is 9 and 10, December 31 and 32. The fields run from Qty1 and
        // Total1 to Qty12 and Total12.
        for (int i = 1; i <= 12; ++i) {
            const QByteArray cq = (waresalestat::u8(months[i - 1]) + QStringLiteral("|数量%1").arg(i)).toUtf8();
            const QByteArray ca = (waresalestat::u8(months[i - 1]) + QStringLiteral("|金额%1").arg(i)).toUtf8();
            const QByteArray fq = QStringLiteral("Qty%1").arg(i).toLatin1(), fa = QStringLiteral("Total%1").arg(i).toLatin1();
            add({cq.constData(), fq.constData(), 'q'}, false);
            add({ca.constData(), fa.constData(), 'a', false, true}, m == 'J');
        }
        WareColAnchor = 6;
    }
    // n is one past the last column and so equals the count including column 0: mode B gives 1 +
    // 11 + 8 = 20.
    DefColCount = n;
    LinkColCount = 20;
    // Clearing all link fields first keeps the slots that are not assigned below empty.
    for (QString& f : LinkField)
        f.clear();
    LinkField[0] = QStringLiteral("RecNo");
    LinkField[2] = QStringLiteral("IndexID");
    LinkField[19] = QStringLiteral("NodeSum");
    // SelfID goes to link column 3 for partners and 1 for goods. LinkCol remembers which, so RowID
    // needs no test of the mode.
    LinkCol = partnerRows() ? 3 : 1;
    LinkField[size_t(LinkCol)] = QStringLiteral("SelfID");
    if (QByteArray("BSA12").contains(m)) {
        const char* const units[] = {"UnitName0", "UnitRate0", "UnitName1", "UnitRate1", "UnitName2", "UnitRate2", "UnitName3", "UnitRate3"};
        // Four pairs of unit name and rate fill slots 9 to 16, from UnitName0 in 9 to UnitRate3 in
        // 16.
        for (int i = 0; i < 8; ++i)
            LinkField[size_t(9 + i)] = QLatin1String(units[i]);
    }
    TfrmBaseQueryForm::DefineColumns();
    // These numbers follow the layout of modes B and S: eleven goods columns, then quantity 12,
    // mixed units 13, reference 14, price 15, amount 16. Adding an entry to kGoodsInfo, or in
    // front of one of these in kBuyCols or kSaleCols, shifts them all.
    CSQtyCol = 12;
    CSAuxQtyCol = 13;
    CSPriceCol = 15;
    CSAmountCol = 16;
    CSTaxPriceCol = 18;
    CSTaxAmountCol = 19;
    if (m == 'S') {
        // The retail price is the ninth entry of kSaleCols, hence 11 + 9 = 20. The purchase table
        // ends at 19 and has none of these columns.
        CSRetailPriceCol = 20;
        CSRetailAmountCol = 21;
        CSGiftQtyCol = 22;
        CSGiftSellAmountCol = 23;
        CSGiftRetailAmountCol = 24;
    }
}

// Runs up to three dialogs and answers false at the first one that is cancelled. The IDs, dates
// and bill types they leave in the members are what LoadData sends.
bool TfrmQueryWareSaleStatList::AskQueryCondition()
{
    if (!SelectQueryFilter(partnerRows() ? QLatin1Char('B') : QLatin1Char('P'), QLatin1Char('B'), WareID, ClientID, EmployeeID,
                           DepartmentID, StockID, SixthID, 1))
        return false;
    // The class tree decides the ID on the row side, so whatever the filter dialog left there goes
    // back to the root. The fixed stock IDs of modes 1 and 2 likewise replace a stock picked in
    // the dialog.
    if (partnerRows())
        ClientID = QStringLiteral("00000");
    else
        WareID = QStringLiteral("00000");
    if (Mode == QLatin1Char('1'))
        StockID = QStringLiteral("9999999998");
    else if (Mode == QLatin1Char('2'))
        StockID = QStringLiteral("9999999999");
    // Month tables ask for no period, because their server call carries no dates, and their window
    // title gets no date range.
    if (!monthRows() && !SelectDateRange(QStringLiteral("请输入统计时间段"), StartDateText, EndDateText, true))
        return false;
    if (!QByteArray("12A").contains(char(Mode.toLatin1())) && !SelectStatBillTypes(Mode, BillTypes))
        return false;
    if (!monthRows())
        setWindowTitle(QueryTitle + QStringLiteral("【日期:") + StartDateText + QStringLiteral("至") + EndDateText + QStringLiteral("】"));
    for (QLabel* l : {lab_dw, Label_dw, lab_zy, Label_zy, lab_ck, Label_ck, lab_sp, Label_sp, lab_bm, Label_bm})
        l->setVisible(true);
    // GetFilterNames returns the names in the variables that brought the IDs. It therefore works
    // on copies, and the members keep the IDs for the server calls.
    QString account = QStringLiteral("00000"), goods = WareID, partner = ClientID, employee = EmployeeID, department = DepartmentID,
            stock = StockID;
    try {
        ycb::GetFilterNames(account, goods, partner, employee, department, stock, QLatin1Char('N'));
    } catch (const std::exception&) {
        // A failed name lookup costs labels and not the query: the answer is still true and the
        // load goes on.
        for (QLabel* l : {lab_zy, lab_ck, lab_dw, lab_bm, Label_dw, Label_ck, Label_zy, Label_bm})
            l->setVisible(false);
        return true;
    }
    // An empty ID or the root 00000 means no restriction and shows the text for all; any other ID
    // shows the name that was looked up.
    const auto orAll = [](const QString& id, const QString& name, const char* all) {
        const QString t = id.trimmed();
        return t.isEmpty() || t == QLatin1String("00000") ? QString::fromUtf8(all) : name;
    };
    lab_dw->setText(orAll(ClientID, partner, "所有单位"));
    lab_zy->setText(orAll(EmployeeID, employee, "所有职员"));
    lab_bm->setText(orAll(DepartmentID, department, "所有部门"));
    lab_ck->setText(orAll(StockID, stock, "所有仓库"));
    lab_sp->setText(orAll(WareID, goods, "所有商品"));
    return true;
}

bool TfrmQueryWareSaleStatList::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    // CurClassID, the class chosen in the tree, becomes the ID on the row side; the remaining IDs
    // are those from the filter dialog.
    if (partnerRows())
        ClientID = CurClassID;
    else
        WareID = CurClassID;
    TStockWaitCursor wait;
    const int flat = ClassMode ? 0 : 1;
    QVariantList args;
    if (monthRows()) {
        // The arguments are positional and differ from the trade call. The month function takes
        // the goods ID twice and the index of the amount mode, but no dates and no department.
        args = {GetUserID(), GetSelectedCompanyID(), CSGridMode, QString(Mode), flat};
        for (int t : BillTypes)
            args << t;
        args << WareID << WareID << ClientID << EmployeeID << StockID << cbxPriceMode->currentIndex() << 0;
        return PullStatRows(waresalestat::kSrvWareMonthStat, args, QueryDataSet);
    }
    args = {GetUserID(), GetSelectedCompanyID(), CSGridMode, ModeCode()};
    for (int t : BillTypes)
        args << t;
    // The 经营方式 index goes out as -1 while its combo is not visible, which keeps that case apart
    // from the first entry, index 0.
    args << ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")) << WareID << ClientID << EmployeeID << DepartmentID << StockID
         << QStringLiteral("00000") << QStringLiteral("00000") << QString() << StartDateText << EndDateText
         << (CmbFareType->isVisible() ? CmbFareType->currentIndex() : -1) << flat << 0;
    return PullStatRows(waresalestat::kSrvWareTradeStat, args, QueryDataSet);
}

// Within a mode the two filters are opposites: zero joins its tests with AND, nonzero joins the
// reverse tests with OR. In mode S a row with Quantity 0 and ZPQuantity 3 appears under 数量不为0 and
// not under 数量为0. Item 0 leaves the filter empty and shows every row.
void TfrmQueryWareSaleStatList::ApplyGridFilter()
{
    const int item = cbxFilter->currentIndex();
    BaseFilter.clear();
    if (item == 1 || item == 2) {
        const bool zero = item == 1;
        switch (Mode.toLatin1()) {
        case 'S':
            BaseFilter = zero ? QStringLiteral("Quantity = 0 And ZPQuantity =0") : QStringLiteral("Quantity <> 0 Or ZPQuantity<>0");
            break;
        case 'A':
            BaseFilter = zero ? QStringLiteral("BuyQuantity = 0 AND SaleQuantity = 0 AND StockQuantity = 0")
                              : QStringLiteral("BuyQuantity <> 0 OR SaleQuantity <> 0 OR StockQuantity <> 0");
            break;
        case '1':
            BaseFilter = zero ? QStringLiteral("QuantityBorrow = 0 AND QuantityBorrowBack = 0 AND QuantityBorrowBuy = 0")
                              : QStringLiteral("QuantityBorrow <> 0 OR QuantityBorrowBack <> 0 OR QuantityBorrowBuy <> 0");
            break;
        case '2':
            BaseFilter = zero ? QStringLiteral("QuantityLend = 0 AND QuantityLendBack = 0 AND QuantityLendSell = 0")
                              : QStringLiteral("QuantityLend <> 0 OR QuantityLendBack <> 0 OR QuantityLendSell <> 0");
            break;
        default: BaseFilter = zero ? QStringLiteral("Quantity = 0") : QStringLiteral("Quantity <> 0"); break;
        }
    }
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryWareSaleStatList::CanOpenRow() { return StatPositionOnRow(*this); }

// Answers empty text without a link grid or when column 0 of the current row is blank, which means
// that no record stands there. The toolbar actions that use it then do nothing.
QString TfrmQueryWareSaleStatList::RowID() const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || MainGrid->GetGridCell(0, row).trimmed().isEmpty())
        return QString();
    return link->Cells(LinkCol, row).trimmed();
}

void TfrmQueryWareSaleStatList::OpenRowDetail() { tbDetailClick(); }

// Builds the ledger request from the current row and the filters in force. The values set before
// the switch take the row as goods; the cases then choose the kind of ledger and correct the
// account and IDs where the mode differs.
void TfrmQueryWareSaleStatList::tbDetailClick()
{
    const QString id = RowID();
    if (id.isEmpty())
        return;
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Value = 0;
    req.CompanyID = GetSelectedCompanyID();
    req.PositionID = QStringLiteral("00000");
    req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    req.GoodsID = id;
    req.PartnerID = ClientID;
    req.EmployeeID = EmployeeID;
    req.StockID = StockID;
    req.DepartmentID = DepartmentID;
    switch (Mode.toLatin1()) {
    case 'B': case 'J': req.Kind = QLatin1Char('I'); break;
    case 'S': case 'M': req.Kind = QLatin1Char('S'); break;
    // The summary and the two borrowing tables open ledgers on accounts of their own and leave
    // partner and employee out of the request.
    case 'A':
        req.Kind = QLatin1Char('P');
        req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
        req.PartnerID.clear();
        req.EmployeeID.clear();
        break;
    case '1': case '2':
        req.Kind = QLatin1Char('L');
        req.AccountID = ycb::SystemAccountID(Mode == QLatin1Char('1') ? QStringLiteral("ACCOUNT_BORROWIN_GOODS_ID")
                                                                       : QStringLiteral("ACCOUNT_LENDOUT_GOODS_ID"));
        req.PartnerID.clear();
        req.EmployeeID.clear();
        break;
    default:
        req.Kind = Mode == QLatin1Char('I') ? QLatin1Char('I') : QLatin1Char('S');
        req.GoodsID = WareID;
        req.PartnerID = id;
        break;
    }
    ShowDetailAccountBook(req);
}

void TfrmQueryWareSaleStatList::tbJobClick()
{
    const QString id = RowID();
    // 439 is both the right tested here and the right number handed to the analysis window.
    if (!id.isEmpty() && CheckRight(439, 1, true))
        ShowSingleWareAnalyse(439, id, GetSelectedCompanyID());
}

void TfrmQueryWareSaleStatList::tbGraphClick()
{
    const QString id = RowID();
    if (id.isEmpty())
        return;
    QString name;
    // The name column is found by its caption in header row 0 and not by number. The name is used
    // in the dialog text alone; the comparison itself works with the ID.
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        if (MainGrid->Cells(c, 0) == QStringLiteral("商品名称")) {
            name = MainGrid->Cells(c, MainGrid->Row());
            break;
        }
    const int choice = SelectQueryOption(2, QStringLiteral("请选择图形比较方式"), QStringLiteral("全部商品"),
                                         QStringLiteral("当前商品(【") + name + QStringLiteral("】)"), QString());
    if (choice == 0)
        return;
    // Choice 1 compares all goods by passing the root 00000; the other choice passes the ID of the
    // current row. Partner, employee and the rest are not taken from the filters but passed as
    // 00000.
    ShowGraphCompare(Mode, QStringLiteral("00000"), choice == 1 ? QStringLiteral("00000") : id, QStringLiteral("00000"),
                     QStringLiteral("00000"), QStringLiteral("00000"), GetSelectedCompanyID());
}

void TfrmQueryWareSaleStatList::tbPriceClick()
{
    const QString id = RowID();
    if (id.isEmpty())
        return;
    // The summary table has no price kind of its own, so mode A asks for the sale prices, S.
    const QChar kind = Mode == QLatin1Char('A') ? QLatin1Char('S') : Mode;
    // The prices go into SubDataSet, which leaves QueryDataSet, the source of the main table,
    // untouched. A failed read opens no list.
    if (PullStatRows(waresalestat::kSrvLeastPriceList, {GetUserID(), GetSelectedCompanyID(), QString(kind), id, StartDateText, EndDateText, 0},
                     SubDataSet, QStringLiteral("SubProvider")))
        SelectLeastPriceList(kind, SubDataSet);
}

// A cancelled dialog starts no read, and a failed read does not refill the grid.
void TfrmQueryWareSaleStatList::tbQueryClick()
{
    if (!AskQueryCondition())
        return;
    if (LoadData())
        FillGrid();
}

// Admits the nine modes that DefineColumns can lay out; any other character gets null before a
// window is created.
TfrmQueryWareSaleStatList* ShowWareSaleStatList(int rightNo, QChar mode, const QString& focusId)
{
    if (!QByteArray("BSJMA12IO").contains(char(mode.toLatin1())))
        return nullptr;
    // The form deletes itself on close, which can happen while ShowQuery runs. The QPointer turns
    // null then, so the test below and the return value do not use a destroyed window.
    QPointer<TfrmQueryWareSaleStatList> w = new TfrmQueryWareSaleStatList;
    // Mode has to be set before ShowQuery, because the columns, the class tree and the server call
    // are all chosen by it.
    w->Mode = mode;
    w->ShowQuery(rightNo, focusId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    // A refused condition leaves the window open and empty; 选择条件 asks again.
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
