/*
 * Builds a stock movement report: for goods and goods classes it gives opening stock, the period's
 * receipts and issues by bill type, and closing stock, each as quantity, reference quantity and
 * amount. LoadData reads the goods tree into m_rows, then adds two passes of movement rows to each
 * goods and its ancestors, and works the opening stock back from the closing. ShowLevel draws from
 * m_rows alone, so walking the tree or changing the zero filter needs no reload. Handlers that
 * jump to the root reset Level and m_stack together, since these two hold the way back up.
 */
#include "queries/stock/uQueryWareSelAndBuyChangeList.h"
#include "queries/stock/uSelectAccountType.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <array>
#include <cmath>

namespace {


// One block of three columns: its header, the lower captions, the bill type that feeds it (0 for
// none, -1 for a total or the stock) and which sign of a two-way type lands here (1 above 0,
// -1 zero or below, 0 any).
struct Block {
    const char* header;
    const char* qty;
    const char* refer;
    const char* amount;
    int billType;
    int sign;
};

// The position in this table is the block number, and block b fills grid columns 10 + 3b to 12 +
// 3b: purchases, block 1, take columns 13 to 15. Receipts are blocks 1 to 27 with their total in
// 28, issues 29 to 55 with their total in 56, and closing stock is 57. LoadData sums fixed block
// ranges, so inserting or moving a row means adjusting those ranges and the column constants too.
const Block kBlockDefs[TfrmQueryWareSelAndBuyChangeList::kBlocks] = {
    {"上期存", "上期数量", "上期参考数量", "上期金额", -1, 0},
    {"本期入库", "进货数量", "进货参考数量", "进货金额", 112, 0},
    {"本期入库", "估价入库数量", "估价入库参考数量", "估价入库金额", 122, 0},
    {"本期入库", "销售退货数量", "销售退货参考数量", "销售退货金额", 116, 0},
    {"本期入库", "生产入库数量", "生产入库参考数量", "生产入库金额", 135, 1},
    {"本期入库", "报溢数量", "报溢参考数量", "报溢金额", 134, 0},
    {"本期入库", "易耗品赔偿数量", "易耗品赔偿参考数量", "易耗品赔偿金额", 148, 0},
    {"本期入库", "退料数量", "退料参考数量", "退料金额", 142, 0},
    {"本期入库", "同价调拨入库数量", "同价调拨入库参考数量", "同价调拨入库金额", 136, 1},
    {"本期入库", "变价调拨入库数量", "变价调拨入库参考数量", "变价调拨入库金额", 137, 1},
    {"本期入库", "自营店同价配送入库数量", "自营店同价配送入库参考数量", "自营店同价配送入库金额", 222, 1},
    {"本期入库", "自营店变价配送入库数量", "自营店变价配送入库参考数量", "自营店变价配送入库金额", 223, 1},
    {"本期入库", "委托代销退货数量", "委托代销退货参考数量", "委托代销退货金额", 153, 0},
    {"本期入库", "受托收货数量", "受托收货参考数量", "受托收货金额", 155, 0},
    {"本期入库", "获赠数量", "获赠参考数量", "获赠金额", 131, 0},
    {"本期入库", " 其它入库数量 ", "其它入库参考数量", " 其它入库金额 ", 144, 0},
    {"本期入库", "易耗品退还数量", "易耗品退还参考数量", "易耗品退还金额", 147, 0},
    {"本期入库", "发货退货数量", "发货退货参考数量", "发货退货金额", 0, 0},
    {"本期入库", "调价入库数量", "调价入库参考数量", "调价入库金额", 138, 1},
    {"本期入库", "借进数量", "借进参考数量", "借进金额", 161, 0},
    {"本期入库", "借出还回数量", "借出还回参考数量", "借出还回金额", 165, 0},
    {"本期入库", "维修入库数量", "维修入库参考数量", "维修入库金额", 167, 0},
    {"本期入库", "维修返回数量", "维修返回参考数量", "维修返回金额", 170, 0},
    {"本期入库", "进货换货入库数量", "进货换货入库参考数量", "进货换货入库金额", 119, 1},
    {"本期入库", "销售换货入库数量", "销售换货入库参考数量", "销售换货入库金额", 120, 1},
    {"本期入库", "配送入库数量", "配送入库参考数量", "配送入库金额", 224, 0},
    {"本期入库", "配送出库退货数量", "配送出库退货参考数量", "配送出库退货金额", 227, 0},
    {"本期入库", "其它入库数量　", "其它入库参考数量　", "其它入库金额　", 0, 0},
    {"本期入库", "合计入库数量", "合计入库参考数量", "合计入库金额", -1, 0},
    {"本期出库", "销售数量", "销售参考数量", "销售金额", 115, 0},
    {"本期出库", "配件数量", "配件参考数量", "配件金额", 121, 0},
    {"本期出库", "进货退货数量", "进货退货参考数量", "进货退货金额", 113, 0},
    {"本期出库", "生产出库数量", "生产出库参考数量", "生产出库金额", 135, -1},
    {"本期出库", "报损数量", "报损参考数量", "报损金额", 133, 0},
    {"本期出库", "易耗品报损数量", "易耗品报损参考数量", "易耗品报损金额", 149, 0},
    {"本期出库", "领料数量", "领料参考数量", "领料金额", 141, 0},
    {"本期出库", "同价调拨出库数量", "同价调拨出库参考数量", "同价调拨出库金额", 136, -1},
    {"本期出库", "变价调拨出库数量", "变价调拨出库参考数量", "变价调拨出库金额", 137, -1},
    {"本期出库", "自营店同价配送出库数量", "自营店同价配送出库参考数量", "自营店同价配送出库金额", 222, -1},
    {"本期出库", "自营店变价配送出库数量", "自营店变价配送出库参考数量", "自营店变价配送出库金额", 223, -1},
    {"本期出库", "销售发货数量", "销售发货参考数量", "销售发货金额", 0, 0},
    {"本期出库", "委托代销数量", "委托代销参考数量", "委托代销金额", 151, 0},
    {"本期出库", "受托退货数量", "受托退货参考数量", "受托退货金额", 157, 0},
    {"本期出库", "赠送数量", "赠送参考数量", "赠送金额", 132, 0},
    {"本期出库", "其它出库数量", "其它出库参考数量", "其它出库金额", 145, 0},
    {"本期出库", "易耗品领用数量", "易耗品领用参考数量", "易耗品领用金额", 146, 0},
    {"本期出库", "调价出库数量", "调价出库参考数量", "调价出库金额", 138, -1},
    {"本期出库", "借进还出数量", "借进还出参考数量", "借进还出金额", 162, 0},
    {"本期出库", "借出数量", "借出参考数量", "借出金额", 164, 0},
    {"本期出库", "维修出库数量", "维修出库参考数量", "维修出库金额", 168, 0},
    {"本期出库", "维修返厂数量", "维修返厂参考数量", "维修返厂金额", 169, 0},
    {"本期出库", "进货换货出库数量", "进货换货出库参考数量", "进货换货出库金额", 119, -1},
    {"本期出库", "销售换货出库数量", "销售换货出库参考数量", "销售换货出库金额", 120, -1},
    {"本期出库", "配送入库退货数量", "配送入库退货参考数量", "配送入库退货出库金额", 225, 0},
    {"本期出库", "配送出库数量", "配送出库参考数量", "配送出库金额", 226, 0},
    {"本期出库", "其它出库数量　", "其它出库参考数量　", "其它出库金额　", 0, 0},
    {"本期出库", "合计出库数量", "合计出库参考数量", "合计出库金额", -1, 0},
    {"本期存", "本期数量", "本期参考数量", "本期金额", -1, 0},
};

// The block a movement of `billType` with `qty` lands in; -1 for a type outside the table.
int blockOf(int billType, double qty)
{
    // Built once on first use. The key is the bill type times 4 plus the sign moved to 0, 1 or 2,
    // so one type can own two blocks. Entries with type 0 or -1 are left out, so no movement can
    // land in them directly.
    static const QHash<qint64, int> index = [] {
        QHash<qint64, int> h;
        for (int b = 0; b < TfrmQueryWareSelAndBuyChangeList::kBlocks; ++b)
            if (kBlockDefs[b].billType > 0)
                h.insert(qint64(kBlockDefs[b].billType) * 4 + (kBlockDefs[b].sign + 1), b);
        return h;
    }();
    // A block that takes any sign wins first: type 112 gives key 449 and block 1 whatever the
    // quantity. Type 135 has no such entry, so a quantity of 5 gives key 542 and block 4, while -5
    // gives key 540 and block 32. Zero goes with the negative side.
    const auto any = index.constFind(qint64(billType) * 4 + 1);
    if (any != index.cend())
        return *any;
    return index.value(qint64(billType) * 4 + (qty > 0 ? 2 : 0), -1);
}

// Issue columns run from the first issue block through the issue total, up to but not including
// closing stock. ShowLevel turns their sign around for display.
bool isOutColumn(int col) { return col >= TfrmQueryWareSelAndBuyChangeList::kOutFirst && col < TfrmQueryWareSelAndBuyChangeList::kClosing; }

} // namespace

TfrmQueryWareSelAndBuyChangeList::TfrmQueryWareSelAndBuyChangeList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareSelAndBuyChangeList"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryTitle = QStringLiteral("商品进销存变动表");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    auto* row = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("全部仓库"), pnlTitle);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbDisplayZero = new QComboBox(pnlTitle);
    cbDisplayZero->setObjectName(QStringLiteral("cbDisplayZero"));
    // ShowLevel reads the choice by index: 0 shows everything, 1 hides rows without closing
    // quantity, 2 hides rows without movement. The order of the items therefore matters. They are
    // added before the signal is connected, because filling an empty box changes its index and
    // would draw a grid that has no columns yet.
    cbDisplayZero->addItems({QStringLiteral("显示全部"), QStringLiteral("显示不为零"), QStringLiteral("显示有变动")});
    row->addWidget(new QLabel(QStringLiteral("查询仓库："), pnlTitle));
    row->addWidget(Label2);
    row->addWidget(new QLabel(QStringLiteral("条件过滤："), pnlTitle));
    row->addWidget(cbDisplayZero);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, row);
    // 列表 here switches between the tree and the list of goods, not the base's list mode.
    UseToolItems(*this, {{"tbStock", "仓库", [this] { tbStockClick(); }},
                         {"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbQuery", "查询", [this] { tbQueryClick(); }},
                         {"tbList", "列表", [this] { tbListModeClick(); }},
                         {"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbRefresh", nullptr, {}}});
    connect(cbDisplayZero, &QComboBox::currentIndexChanged, this, [this] {
        // The filter only picks among rows already in m_rows, so a redraw is enough. The view
        // returns to the root because a saved row position may not fit the newly filtered list.
        ShowLevel(kStockRoot);
        Level = 1;
        m_stack.clear();
    });
    MainGrid->OnDblClick = [this](QObject*) { openRow(); };
    OnGridKeys(*MainGrid, [this] { openRow(); }, [this] { levelUp(); });
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) {
        // The base check runs first and may refuse the print by itself. The column limit is tested
        // only when it agrees, so the user does not get a second message.
        PrintPopupMenuBeforePrint(canPrint);
        if (canPrint && MainGrid->VisibleColCount() > 50) {
            StockReportMessage(QStringLiteral("错误"),
                               QStringLiteral("需要打印的列过多，您的打印机不支持超过50列的表格，请点配置按钮来选择所需要打印的列！"),
                               QStringLiteral("error"));
            canPrint = false;
        }
    };
    LoadCompanySelector(QString());
    // Connected after LoadCompanySelector, so setting up the box does not ask for a refresh while
    // the form is still being built.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryWareSelAndBuyChangeList::SetupQueryGrid()
{
    QStringList names, captions{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("产地"),
                                QStringLiteral("单位"), QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("条码"),
                                QStringLiteral("品牌"), QStringLiteral("备注")};
    // Captions are added in block order, three to a block, which gives each figure its column
    // number. The part before the bar is the shared heading and the part after it the lower
    // caption.
    for (const Block& b : kBlockDefs)
        for (const char* lower : {b.qty, b.refer, b.amount})
            captions << QString::fromUtf8(b.header) + QLatin1Char('|') + QString::fromUtf8(lower);
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(kColCount, names, captions, {}, {}, {}, {}, {});
    MainGrid->SetCreateLinkGrid(true);
    // ShowLevel writes the goods id to link column 1 and the index id to link column 2, so at
    // least three columns are needed.
    if (TStringExGrid* link = MainGrid->LinkGrid(); link && link->ColCount() < 3)
        link->SetColCount(3);
    const bool refer = SysOption(24);
    // The format follows the caption text. Reference captions also contain 数量, so they are
    // formatted as quantities too; a new figure column needs 数量 or 金额 in its caption to get a
    // format.
    for (int c = 10; c < kColCount; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        const QString caption = col->Caption();
        if (caption.contains(QStringLiteral("数量")))
            col->SetDataTypePro(dpQuantity);
        if (caption.contains(QStringLiteral("金额")))
            col->SetControlType(ctCurrency);
    }
    // Reference quantities are hidden and not removed, so the rule of three columns per block
    // holds whether the option is on or off.
    if (!refer)
        for (int c = 11; c < kColCount; c += 3)
            HideDesignCol(*MainGrid, c);
    MainGrid->SetRowCount(28);
}

void TfrmQueryWareSelAndBuyChangeList::addToTree(int row, int firstCol, double qty, double refer, double sum, double sign)
{
    // Adds one movement to the goods and then to each class above it, so a class row holds the sum
    // of its goods. If a goods in row 2 has parent row 1, whose parent is row 0, a quantity of 5
    // is added to rows 2, 1 and 0. ParentRow is smaller than the row's own index or -1, so the
    // walk must end.
    for (int r = row; r >= 0; r = m_rows[size_t(r)].ParentRow) {
        double* v = m_rows[size_t(r)].Values + (firstCol - 10);
        v[0] += sign * qty;
        v[1] += sign * refer;
        v[2] += sign * sum;
    }
}

bool TfrmQueryWareSelAndBuyChangeList::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // Rows and their source records are dropped together, because each row's Record is an index
    // into m_goodsRows. If the goods list then fails to load, both stay empty and ShowLevel draws
    // an empty grid.
    m_rows.clear();
    m_goodsRows.reset();
    const QString company = GetSelectedCompanyID();
    const QString focus = IsBlank(FilterValue) ? QString() : FilterValue;
    TClientDataSet& goods = BaseBasicDataSet;
    if (SrvLoadBasicTreeList(GetUserID(), company, QStringLiteral("AAAAAFT"), 1, Search, focus, goods) != 0 || !goods.Active())
        return false;
    m_rows.reserve(size_t(goods.RecordCount()));
    // Holds the latest row seen at each tree level, from which a row gets its parent without a
    // search. This needs the list in tree order, with a class before its contents. For levels 1,
    // 2, 3, 2 the parents are none, row 0, row 1 and row 0.
    std::vector<int> lastAtLevel(32, -1);
    // Each field is found once per list, not by name for every record.
    const auto field = [](const TClientDataSet& ds, const char* name) { return ds.FindField(QString::fromLatin1(name)); };
    const auto textOf = [](const TField* f) { return f ? f->AsString() : QString(); };
    static const char* const cols[] = {nullptr, "CodeName", "LongName", "ProducingArea", "UNITNAME", "STANDARD", "WareTYPE", "BarCode",
                                       "BrandName", "Memo"};
    // The form keeps hold of the record rows, so cellText can fetch texts when a row is drawn and
    // they need not be copied into m_rows. A missing field is stored as -1 and shows as empty.
    m_goodsRows = goods.Rows();
    for (int i = 1; i < 10; ++i) {
        const TField* f = field(goods, cols[i]);
        m_cellColumns[i] = f ? f->Index() : -1;
    }
    const TField* selfId = field(goods, "SelfID");
    const TField* parentId = field(goods, "ParentID");
    const TField* nodeSum = field(goods, "NodeSum");
    const TField* indexId = field(goods, "IndexID");
    const TField* nodeIndex = field(goods, "NodeIndex");
    for (goods.First(); !goods.Eof(); goods.Next()) {
        // Made in place: a row is 1.7 KB, mostly figures, and ten thousand copies cost their pages twice.
        TRow& r = m_rows.emplace_back();
        r.Record = goods.CurrentRow();
        r.SelfID = textOf(selfId);
        r.ParentID = textOf(parentId);
        r.NodeSum = int(ParseInt(textOf(nodeSum)));
        r.IndexID = ParseInt(textOf(indexId));
        // The level is held within 0 to 31, the size of lastAtLevel. Rows at level 0 or 1 get no
        // parent, and a level 0 row is never recorded as one.
        const int level = qBound(0, int(ParseInt(textOf(nodeIndex))), 31);
        r.ParentRow = level > 1 ? lastAtLevel[size_t(level - 1)] : -1;
        if (level > 0)
            lastAtLevel[size_t(level)] = int(m_rows.size()) - 1;
    }
    // The movement rows come in goods order, so each is found by a forward search.
    struct Figures {
        double q = 0, r = 0, s = 0;
        int billType = 0;
    };
    TClientDataSet& moves = QueryDataSet;
    auto walk = [&](const std::function<void(int row, const Figures& f)>& apply) {
        const TField* id = field(moves, "WareID");
        const TField* q = field(moves, "Quantity");
        const TField* refer = field(moves, "ReferQuantity");
        const TField* sum = field(moves, "SumTo");
        const TField* type = field(moves, "BILLTYPE");
        // The search starts at the last goods found, so repeated movements of one goods match at
        // once. With rows A, B, C and movements B, B, D, C, B is found twice at 1, D is not listed
        // and is skipped without moving the start, and C is found at 2. Movements in another order
        // would miss goods that lie before the start.
        size_t pos = 0;
        for (moves.First(); !moves.Eof(); moves.Next()) {
            const QString goodsId = textOf(id);
            size_t p = pos;
            while (p < m_rows.size() && m_rows[p].SelfID != goodsId)
                ++p;
            if (p == m_rows.size())
                continue;
            pos = p;
            // The lambda returns a reference, so a missing field needs an empty value that
            // outlives the call.
            static const QVariant none;
            const auto value = [](const TField* f) -> const QVariant& { return f ? f->Value() : none; };
            apply(int(p), {FigureOfValue(value(q)), FigureOfValue(value(refer)), FigureOfValue(value(sum)), IntegerOfValue(value(type))});
        }
    };
    // The first pass spreads the period's movements over the blocks by type and sign. It must be
    // walked before the closing load below, which reuses the same data set; walk looks its fields
    // up anew for each load.
    if (SrvLoadWareMovements(GetUserID(), company, 1, StartDate, EndDate, StockID, moves) >= 0 && moves.Active())
        walk([&](int row, const Figures& f) {
            const int block = blockOf(f.billType, f.q);
            if (block >= 0)
                addToTree(row, 10 + 3 * block, f.q, f.r, f.s, 1);
        });
    // The closing stock: every move up to the end day, in one pass over the journal.
    if (SrvLoadWareMovements(GetUserID(), company, 1, QString(), EndDate, StockID, moves) >= 0 && moves.Active())
        walk([&](int row, const Figures& f) { addToTree(row, kClosing, f.q, f.r, f.s, 1); });
    moves.Close();
    // Issues are held with their negative sign, so closing = opening + in + out and opening is
    // found by subtracting both. With closing 12, receipts 5 and issues -3, opening is 12 - 5 + 3
    // = 10. Blocks 27 and 55 are left out of the sums because no bill type feeds them. Class rows
    // already contain their goods' figures, so the same sums hold for them.
    for (TRow& r : m_rows) {
        for (int k = 0; k < 3; ++k) {
            double in = 0, out = 0;
            for (int b = 1; b <= 26; ++b)
                in += r.Values[3 * b + k];
            for (int b = 29; b <= 54; ++b)
                out += r.Values[3 * b + k];
            r.Values[kInTotal - 10 + k] = in;
            r.Values[kOutTotal - 10 + k] = out;
            r.Values[kOpening - 10 + k] = r.Values[kClosing - 10 + k] - in - out;
        }
    }
    return true;
}

QString TfrmQueryWareSelAndBuyChangeList::cellText(const TRow& r, int col) const
{
    // Gives an empty text for a field the list lacks, for a row without a record, and when no
    // goods list is held.
    const int field = m_cellColumns[col];
    return field < 0 || r.Record < 0 || !m_goodsRows ? QString() : TField::ValueText(m_goodsRows->cell(r.Record, field));
}

void TfrmQueryWareSelAndBuyChangeList::ShowLevel(const QString& classId)
{
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    // The filter and the cost right are read once per redraw and apply to all rows drawn in it.
    const int filter = cbDisplayZero->currentIndex();
    const bool seesCost = CheckRight(kStockCostRight, 1, false);
    int shown = 0;
    std::vector<const TRow*> kept;
    for (const TRow& r : m_rows) {
        if (IsBlank(r.SelfID))
            continue;
        // Figures are sums of floating point values, so anything below 1e-9 counts as zero. The
        // test looks at the quantity alone; a row with zero quantity but a remaining amount is
        // hidden too.
        if (filter == 1 && std::abs(r.value(kClosing)) < 1e-9)
            continue;
        if (filter == 2 && std::abs(r.value(kInTotal)) < 1e-9 && std::abs(r.value(kOutTotal)) < 1e-9)
            continue;
        // Tree mode shows the direct children of the class. List mode shows only goods without
        // children, at any depth, whose id begins with the class id; for class "00001" that takes
        // in "0000100002" but not "00003". The root is tested separately and lets all of them
        // through.
        if (TreeMode) {
            if (r.ParentID != classId)
                continue;
        } else if (r.NodeSum >= 1 || (classId != kStockRoot && !r.SelfID.startsWith(classId))) {
            continue;
        }
        kept.push_back(&r);
    }
    // One row more than the goods kept, for the heading, and at least 28 so that a short list
    // still fills the grid. The size is known only after filtering, which is why the rows are
    // gathered first.
    MainGrid->SetRowCount(qMax(28, int(kept.size()) + 1));
    for (const TRow* r : kept) {
        const int row = ++shown;
        // The arrow marks a class that can be opened. openRow and tbDetailClick decide by this
        // text, so it has to stay the same in all three places.
        MainGrid->SetCells(0, row, QString::number(row) + (TreeMode && r->NodeSum >= 1 ? QStringLiteral(" ↓") : QString()));
        for (int c = 1; c < 10; ++c)
            MainGrid->SetGridCell(c, row, cellText(*r, c));
        for (int c = 10; c < kColCount; ++c) {
            // In each group of three columns the last is the amount: column 12 gives 2, while 10
            // and 11 give 0 and 1.
            const bool amount = (c - 10) % 3 == 2;
            // An issue held as -3 is shown as 3. Only the display changes; m_rows keeps the sign
            // that the opening stock depends on.
            const double v = isOutColumn(c) ? -r->value(c) : r->value(c);
            MainGrid->SetGridCell(c, row, ReportValueText(amount ? dkAmount : dkQuantity, v));
        }
        if (link) {
            link->SetCells(1, row, r->SelfID);
            link->SetCells(2, row, QString::number(r->IndexID));
        }
    }
    // Without the cost right the amount columns 12, 15, 18 and so on are masked. This comes after
    // the fill because each redraw writes the amounts again.
    if (!seesCost)
        for (int c = 12; c < kColCount; c += 3)
            ycb::MaskGridColumn(*MainGrid, c, 1);
    MainGrid->EndUpdate();
    m_shownClass = classId;
}

void TfrmQueryWareSelAndBuyChangeList::updateCaption()
{
    setWindowTitle(QueryTitle + QStringLiteral("【日期:") + StartDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
}

void TfrmQueryWareSelAndBuyChangeList::RefreshMessage()
{
    // The result is not tested: after a failed goods list m_rows is empty and the grid is simply
    // drawn without rows.
    LoadData();
    ShowLevel(kStockRoot);
    Level = 1;
    m_stack.clear();
    updateCaption();
}

QString TfrmQueryWareSelAndBuyChangeList::CurrentSelfID() const { return CurrentLinkID(*MainGrid); }

void TfrmQueryWareSelAndBuyChangeList::openRow()
{
    const int row = MainGrid->Row();
    if (row <= 0)
        return;
    // Only tree mode writes the arrow, so in list mode a row with goods opens the ledger. The row
    // and scroll position are saved before ShowLevel clears the grid, and levelUp takes them back.
    if (MainGrid->Cells(0, row).contains(QStringLiteral("↓"))) {
        m_stack.push_back({row, MainGrid->TopRow()});
        ++Level;
        ShowLevel(CurrentSelfID());
        MainGrid->SetRow(1);
        return;
    }
    tbDetailClick();
}

void TfrmQueryWareSelAndBuyChangeList::levelUp()
{
    if (Level <= 1)
        return;
    --Level;
    // The parent class is worked out from the first row shown, whose id grows by five characters
    // per level. With "000010000200003" at Level 3, Level becomes 2 and dropping ten characters
    // leaves "00001", whose children are then shown. Back at Level 1 the root is used directly.
    QString cls = MainGrid->LinkGrid() ? MainGrid->LinkGrid()->Cells(1, 1) : QString();
    cls = Level == 1 ? kStockRoot : cls.left(qMax(0, int(cls.size()) - 10));
    ShowLevel(cls);
    if (!m_stack.empty()) {
        const Saved s = m_stack.back();
        m_stack.pop_back();
        // The saved row is restored only if the redrawn grid still has it.
        if (s.row < MainGrid->RowCount())
            MainGrid->SetRow(s.row);
        MainGrid->SetTopRow(s.top);
    }
}

void TfrmQueryWareSelAndBuyChangeList::tbDetailClick()
{
    const int row = MainGrid->Row();
    const QString no = row > 0 ? MainGrid->Cells(0, row) : QString();
    // Rows that only pad the grid have no number, and classes end in the arrow; neither has a
    // ledger to open.
    if (IsBlank(no) || no.endsWith(QStringLiteral("↓")))
        return;
    OpenGoodsLedger(RightNo, CurrentSelfID(), StockID, GetSelectedCompanyID());
}

void TfrmQueryWareSelAndBuyChangeList::tbListModeClick()
{
    // The button names the mode it switches to: 列表 while the tree is shown and 树型 while the list
    // is. Going back to the tree asks nothing and starts at the root.
    QAction* list = ToolItem(QStringLiteral("tbList"));
    if (!TreeMode) {
        TreeMode = true;
        list->setText(QStringLiteral("列表"));
        ShowLevel(kStockRoot);
        Level = 1;
        m_stack.clear();
        return;
    }
    const int row = MainGrid->Row();
    const QString name = row > 0 ? MainGrid->GetGridCell(2, row) : QString();
    const int choice = SelectQueryOption(2, QStringLiteral("请选择列表方式"), QStringLiteral("全部列表"),
                                         QStringLiteral("部分列表(") + name + QLatin1Char(')'), QString());
    // 0 means cancelled, 1 lists all goods and 2 only those under the current row. If that row is
    // itself a goods, the list holds just that goods, as its id begins with itself.
    if (choice == 0)
        return;
    QString cls = kStockRoot;
    if (choice == 2) {
        cls = CurrentSelfID();
        if (IsBlank(cls)) {
            StockReportMessage(QStringLiteral("错误"), QStringLiteral("没有选择商品，不能查看部分列表！"), QStringLiteral("error"));
            return;
        }
    }
    // Set before ShowLevel, which chooses its rows by this flag. Level goes to 1 even for a
    // partial list, so levelUp does nothing there.
    TreeMode = false;
    list->setText(QStringLiteral("树型"));
    ShowLevel(cls);
    Level = 1;
    m_stack.clear();
}

void TfrmQueryWareSelAndBuyChangeList::tbDateClick()
{
    // The dialog works on copies, so cancelling leaves the period and the figures on screen in
    // agreement.
    QString start = StartDate, end = EndDate;
    if (!SelectDateRange(QStringLiteral("确定时间段"), start, end, false))
        return;
    StartDate = start;
    EndDate = end;
    LoadData();
    ShowLevel(kStockRoot);
    Level = 1;
    m_stack.clear();
    updateCaption();
}

void TfrmQueryWareSelAndBuyChangeList::tbStockClick()
{
    QString id, name;
    if (!AskWarehouse(id, name, GetSelectedCompanyID()))
        return;
    // The same StockID limits both movement loads and is passed on to the ledger, so a change of
    // warehouse needs a full reload and not only a redraw.
    StockID = id;
    Label2->setText(name);
    LoadData();
    ShowLevel(kStockRoot);
    Level = 1;
    m_stack.clear();
}

void TfrmQueryWareSelAndBuyChangeList::tbQueryClick()
{
    if (!AskGoodsSearch(Search, false))
        return;
    // A search result is shown as a flat list, and the button text is changed with the flag to
    // match.
    TreeMode = false;
    ToolItem(QStringLiteral("tbList"))->setText(QStringLiteral("树型"));
    PostRefresh();
}

TfrmQueryWareSelAndBuyChangeList* ShowWareChangeList(int rightNo, const QString& focusGoodsId)
{
    QPointer<TfrmQueryWareSelAndBuyChangeList> w = new TfrmQueryWareSelAndBuyChangeList;
    w->RightNo = rightNo;
    w->FilterValue = focusGoodsId;
    w->FilterField = QStringLiteral("SelfID");
    // The columns are created before the user's own column settings are loaded onto them, and both
    // come before the first ShowLevel writes cells.
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    QString id, name;
    // The dialogs run while the form already exists and it may be deleted meanwhile, so the
    // pointer is tested again. Cancelling any of the three questions closes the form, which
    // deletes it, and the caller gets null.
    if (!AskWarehouse(id, name) || !w) {
        if (w)
            w->close();
        return nullptr;
    }
    w->StockID = id;
    w->Label2->setText(name);
    if (!SelectDateRange(QStringLiteral("确定时间段"), w->StartDate, w->EndDate, false) || !AskGoodsSearch(w->Search, false)) {
        if (w)
            w->close();
        return nullptr;
    }
    if (!w)
        return nullptr;
    w->LoadData();
    w->ShowLevel(QStringLiteral("00000"));
    w->updateCaption();
    w->ShowForm();
    return w;
}
