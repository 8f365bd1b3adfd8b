/*
 * Shows how the stock of each goods is spread over the warehouses, as a class tree or as a flat
 * list. LoadData fetches the goods list and the value rows and joins them into one table, with
 * class totals already summed. The tree window and the list window both draw from that table
 * through the same column setup and row filling, and the list shares the tree's table instead of
 * loading again. Columns must be set up for a table before its rows are filled. Going up a level
 * relies on class IDs growing by five characters per level.
 */
#include "queries/stock/uQueryStockWareDistribute.h"
#include "queries/stock/uSelectAccountType.h"

#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cmath>

namespace {

// Columns 0 to 8 are fixed, value k stands in column 9 + k, and the index just past the last value
// means the goods ID.
constexpr int kFixedCols = 9;

// The order of the entries matters: the combo's index is passed as zeroFilter to
// FillDistributionRows, where 0 keeps all rows, 1 the zero rows and 2 the others.
QComboBox* zeroCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cbDisplayZero"));
    combo->addItems({QStringLiteral("全部显示行"), QStringLiteral("只等于0的行"), QStringLiteral("不等于0的行")});
    return combo;
}

void addTitleWidget(TfrmBaseQueryForm* w, QWidget* widget)
{
    // If the title panel has another kind of layout, the widget is not placed in it.
    if (auto* title = qobject_cast<QHBoxLayout*>(w->pnlTitle->layout()))
        title->insertWidget(1, widget);
}

// The goods list and the stock rows into one table; each value goes to its goods and every
// class above it, found by the ParentIndexID chain. The goods' texts stay in the list's rows
// until shown.
std::shared_ptr<TDistributionTable> buildTable(TClientDataSet& goods, TClientDataSet& values)
{
    auto t = std::make_shared<TDistributionTable>();
    // The first two fields are not values. Field 0 is the goods index that the join below uses, so
    // value k is field k + 2.
    for (int i = 2; i < values.FieldCount(); ++i)
        t->ValueNames << values.Fields(i).FieldName();
    // indexOf gives -1 for a total the reply lacks; distributionCellText tests for that before it
    // divides.
    t->QtyCol = int(t->ValueNames.indexOf(QStringLiteral("合计数量")));
    t->AvgCol = int(t->ValueNames.indexOf(QStringLiteral("成本均价")));
    t->AmountCol = int(t->ValueNames.indexOf(QStringLiteral("合计金额")));
    const size_t n = size_t(t->ValueNames.size());
    const int count = goods.RecordCount();
    std::vector<qint64> parentIndex, ownIndex;
    t->Rows.reserve(size_t(count));
    parentIndex.reserve(size_t(count));
    ownIndex.reserve(size_t(count));
    TField& selfId = goods.FieldByName(QStringLiteral("SelfID"));
    TField& parentId = goods.FieldByName(QStringLiteral("ParentID"));
    TField& indexId = goods.FieldByName(QStringLiteral("IndexID"));
    TField& parentIdx = goods.FieldByName(QStringLiteral("ParentIndexID"));
    TField& nodeSum = goods.FieldByName(QStringLiteral("NodeSum"));
    t->GoodsRows = goods.Rows();
    // The order must follow the GoodsText values, because k is used as one. The six texts also
    // fill grid columns 1 to 6 in this order, and the two prices come last.
    const char* const texts[] = {"CodeName", "LongName", "STANDARD", "WareTYPE", "ProducingArea", "BarCode", "PriceRetail", "IntoPrice"};
    for (int k = 0; k < TDistributionTable::gtCount; ++k)
        if (const TField* f = goods.FindField(QString::fromLatin1(texts[k])))
            t->GoodsColumns[k] = f->Index();
    // The numbers read from the reply's bytes: a value made for each would be kept with the list.
    const auto number = [](const TField& f) { return qint64(std::nearbyint(f.AsFloat())); };
    qint64 highest = 0;
    bool dense = true;
    for (goods.First(); !goods.Eof(); goods.Next()) {
        TDistributionTable::Row& r = t->Rows.emplace_back();
        r.SelfID = selfId.AsString();
        r.ParentID = parentId.AsString();
        r.NodeSum = int(number(nodeSum));
        r.Record = goods.CurrentRow();
        r.Values.assign(n, 0.0);
        ownIndex.push_back(number(indexId));
        parentIndex.push_back(number(parentIdx));
        highest = std::max(highest, ownIndex.back());
        // One negative ID is enough to rule out the array, since it could not be used as a
        // position.
        dense = dense && ownIndex.back() >= 0;
    }
    // The rows by IndexID: an array where the IDs are about as many as the rows, else a hash.
    dense = dense && highest <= qint64(count) * 4 + 1024;
    std::vector<int> rowAt(dense ? size_t(highest) + 1 : 0, -1);
    QHash<qint64, int> rowOf;
    // If two rows carry the same IndexID, the later one wins in both forms.
    for (size_t i = 0; i < ownIndex.size(); ++i)
        if (dense)
            rowAt[size_t(ownIndex[i])] = int(i);
        else
            rowOf.insert(ownIndex[i], int(i));
    // Gives -1 for an index that has no row. This ends the climb in the summing loop, and it also
    // drops value rows whose goods are not in the list.
    const auto rowOfIndex = [&](qint64 index) {
        if (!dense)
            return rowOf.value(index, -1);
        return index >= 0 && index <= highest ? rowAt[size_t(index)] : -1;
    };
    // Without value rows the goods still come back, with their values at zero.
    if (!values.Active())
        return t;
    // Each row's parent row once, not once per value row and level.
    std::vector<int> parentRow(parentIndex.size());
    for (size_t i = 0; i < parentIndex.size(); ++i) {
        const int p = rowOfIndex(parentIndex[i]);
        // A row that names itself as parent is treated as a top row; otherwise the climb below
        // would never leave it.
        parentRow[i] = p == int(i) ? -1 : p;
    }
    std::vector<TField*> fields;
    for (int i = 2; i < values.FieldCount(); ++i)
        fields.push_back(&values.Fields(i));
    TField& valueIndex = values.Fields(0);
    std::vector<double> v(n);
    // Each value row is read once into v and then added to its goods and every ancestor. With
    // goods row 7 under class row 3 under class row 0, a quantity of 5 adds 5 to rows 7, 3 and 0.
    // Average prices are summed as well, which has no meaning for a class, so distributionCellText
    // works the average out again.
    for (values.First(); !values.Eof(); values.Next()) {
        for (size_t k = 0; k < n; ++k)
            v[k] = fields[k]->AsFloat();
        for (int row = rowOfIndex(number(valueIndex)); row >= 0; row = parentRow[size_t(row)]) {
            // The pointer stays good because no row or value is added to the table during this
            // loop.
            double* target = t->Rows[size_t(row)].Values.data();
            for (size_t k = 0; k < n; ++k)
                target[k] += v[k];
        }
    }
    return t;
}

// The text of column `col` of a shown row: the fixed columns, the values, then the goods ID
// (the link grid's).
QString distributionCellText(const TDistributionTable& table, const TDistributionTable::Row& r, int rowNo, int col)
{
    switch (col) {
    case 0:
        // The arrow is more than decoration: CurrentIsClass looks for it in column 0 to tell a
        // class from a goods.
        return QString::number(rowNo) + (r.NodeSum > 0 ? QStringLiteral(" ↓") : QString());
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return table.Text(r, TDistributionTable::GoodsText(col - 1));
    case 7:
        return FloatToStr(table.Price(r, TDistributionTable::gtRetail));
    case 8:
        return FloatToStr(table.Price(r, TDistributionTable::gtInto));
    default:
        break;
    }
    // The link grid asks for column 9 + n, which gives k = n, past the last value, and so gets the
    // goods ID.
    const int k = col - kFixedCols;
    if (k >= int(r.Values.size()))
        return r.SelfID;
    double v = r.Values[size_t(k)];
    // The average is total amount over total quantity. Goods with 10 pieces for 50 and 30 pieces
    // for 210 give their class 260 / 40 = 6.5, where the summed averages would give 5 + 7 = 12. A
    // quantity of practically zero skips the division.
    if (k == table.AvgCol && table.QtyCol >= 0 && table.AmountCol >= 0 && std::abs(r.Values[size_t(table.QtyCol)]) > 1e-12)
        v = r.Values[size_t(table.AmountCol)] / r.Values[size_t(table.QtyCol)];
    return RoundByKindText(dkQuantity, v);
}

// The shown rows' cells made when first read: ten thousand goods of a dozen numbers each.
class DistributionCells final : public TGridCellSource {
public:
    // Shares ownership of the table, because the pointers in rows point into its Rows and would
    // dangle without it.
    std::shared_ptr<const TDistributionTable> table;
    std::vector<const TDistributionTable::Row*> rows; // record i is grid row i + 1
    QString CellText(int col, int record) const override
    {
        return distributionCellText(*table, *rows[size_t(record)], record + 1, col);
    }
};

} // namespace

// A row has one of two sources: its own text members when it has no record number or the table has
// no goods rows, else the cell of the goods list. A field the list lacks reads as empty text.
QString TDistributionTable::Text(const Row& r, GoodsText t) const
{
    if (r.Record < 0 || !GoodsRows) {
        // Same order as the GoodsText values. The test against gtRetail keeps the index within
        // these six; the two prices are numbers and are formatted instead.
        const QString* own[] = {&r.CodeName, &r.LongName, &r.Standard, &r.WareType, &r.ProducingArea, &r.BarCode};
        return t < gtRetail ? *own[t] : FloatToStr(t == gtRetail ? r.PriceRetail : r.IntoPrice);
    }
    return GoodsColumns[t] < 0 ? QString() : TField::ValueText(GoodsRows->cell(r.Record, GoodsColumns[t]));
}

double TDistributionTable::Price(const Row& r, GoodsText t) const
{
    if (r.Record < 0 || !GoodsRows)
        return t == gtRetail ? r.PriceRetail : r.IntoPrice;
    // The list's price is parsed from its text, so both kinds of row give a number.
    return ParseFloat(Text(r, t));
}

void SetupDistributionColumns(TStringExGrid& grid, const TDistributionTable& table)
{
    const int n = int(table.ValueNames.size());
    QStringList captions{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格"),
                         QStringLiteral("型号"), QStringLiteral("产地"), QStringLiteral("条码"), QStringLiteral("零售价"),
                         QStringLiteral("最近进价")},
        names;
    static const QStringList totals{QStringLiteral("合计数量"), QStringLiteral("成本均价"), QStringLiteral("合计金额"),
                                    QStringLiteral("合计参考数量")};
    // With more than one value column, the warehouse columns get the group prefix and the totals
    // keep their plain names. A single value column gets no prefix.
    for (const QString& name : table.ValueNames)
        captions << (n > 1 && !totals.contains(name) ? QStringLiteral("分仓库数据|") + name : name);
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    grid.SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    // The goods ID lives in link column 1, so the link grid needs at least two columns.
    grid.SetCreateLinkGrid(true);
    if (TStringExGrid* link = grid.LinkGrid(); link && link->ColCount() < 2)
        link->SetColCount(2);
    grid.GridCol(7)->SetDataTypePro(dpPrice);
    grid.GridCol(8)->SetDataTypePro(dpPrice);
    // The kind of a column follows from words in its name, tested in this order: quantity, average
    // price, amount. A name with none of them keeps the default format.
    for (int k = 0; k < n; ++k) {
        TGridCol* col = grid.GridCol(kFixedCols + k);
        const QString& name = table.ValueNames[k];
        if (name.contains(QStringLiteral("数量")))
            col->SetDataTypePro(dpQuantity);
        else if (name.contains(QStringLiteral("均价")))
            col->SetDataTypePro(dpPrice);
        else if (name.contains(QStringLiteral("金额")))
            col->SetControlType(ctCurrency);
    }
}

// Fills the grid from the table and returns the number of goods or class rows shown, without the
// blank filler rows. The grid's columns must have been set up for the same table. With lazy the
// cells are made when read; otherwise all texts are written at once.
int FillDistributionRows(TStringExGrid& grid, std::shared_ptr<const TDistributionTable> tablePtr, int zeroFilter,
                         bool classMode, const QString& classId, bool lazy)
{
    const TDistributionTable& table = *tablePtr;
    grid.BeginUpdate();
    grid.ClearAllRows();
    TStringExGrid* link = grid.LinkGrid();
    // The sources of the previous fill are taken off first, so neither grid goes on reading the
    // old records while the rows are rebuilt.
    grid.SetCellSource(nullptr);
    if (link)
        link->SetCellSource(nullptr);
    std::vector<const TDistributionTable::Row*> kept;
    for (const TDistributionTable::Row& r : table.Rows) {
        if (IsBlank(r.SelfID))
            continue;
        // Class mode keeps the direct children of classId, both classes and goods. List mode drops
        // the classes and keeps goods at any depth below it by the prefix of ParentID: for class
        // 00001, a goods with parent 0000100002 is kept. The root takes all goods.
        if (classMode ? r.ParentID != classId
                      : r.NodeSum > 0 || (classId != kStockRoot && !r.ParentID.startsWith(classId)))
            continue;
        // Only the first value column decides, after rounding as for a quantity, so a tiny
        // remainder that rounds away counts as zero.
        const double first = r.Values.empty() ? 0 : RoundByKind(dkQuantity, r.Values[0]);
        if ((zeroFilter == 1 && first != 0) || (zeroFilter == 2 && first == 0))
            continue;
        kept.push_back(&r);
    }
    // One row is the heading and there are at least 28 in all: 5 kept rows give 28, 40 give 41.
    // The filler rows have no goods ID, which the click handlers rely on.
    grid.SetRowCount(qMax(int(kept.size()) + 1, 28));
    const int n = int(table.ValueNames.size());
    const int width = kFixedCols + n;
    int row = 0;
    if (lazy) {
        auto source = std::make_shared<DistributionCells>();
        // The source takes over this share of the table. The reference `table` and the pointers in
        // `kept` still point to the same object, which now lives as long as the source, even if
        // the window loads a new table.
        source->table = std::move(tablePtr);
        source->rows = kept;
        // Columns past the values have no source column and are set to -1.
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.SetColumnSource(c, c < width ? c : -1);
        grid.SetCellSource(source);
        if (link) {
            for (int c = 0; c < link->ColCount(); ++c)
                link->SetColumnSource(c, c == 1 ? width : -1);
            link->SetCellSource(source);
        }
        for (row = 1; row <= int(kept.size()); ++row) {
            // Records count from 0 and grid rows from 1; CellText adds the 1 back for the row
            // number.
            grid.SetRowRecord(row, row - 1);
            if (link)
                link->SetRowRecord(row, row - 1);
        }
        row = int(kept.size());
    } else {
        QStringList cells;
        for (const TDistributionTable::Row* r : kept) {
            ++row;
            cells.clear();
            for (int c = 0; c < width; ++c)
                cells << distributionCellText(table, *r, row, c);
            grid.SetRows(row, cells);
            if (link)
                link->SetCells(1, row, r->SelfID);
        }
    }
    // Without the cost right, the last purchase price in column 8 and every average and amount
    // column are masked. The retail price in column 7 stays readable. This comes after the filling
    // so that it covers both ways of filling.
    if (!CheckRight(kStockCostRight, 1, false)) {
        ycb::MaskGridColumn(grid, 8, 1);
        for (int k = 0; k < n; ++k)
            if (table.ValueNames[k].contains(QStringLiteral("均价")) || table.ValueNames[k].contains(QStringLiteral("金额")))
                ycb::MaskGridColumn(grid, kFixedCols + k, 1);
    }
    grid.EndUpdate();
    return row;
}

// ------------------------------------------------------------------------------ distribution

TfrmQueryStockWareDistribute::TfrmQueryStockWareDistribute(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryStockWareDistribute"));
    // Closing the window also destroys it, which is why ShowStockWareDistribute holds it in a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    cbDisplayZero = zeroCombo(pnlTitle);
    addTitleWidget(this, cbDisplayZero);
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbList", "列表", [this] { tbListChoiceClick(); }},
                         {"tbMemo", "备忘录", [this] { OpenGoodsMemo(CurrentSelfID()); }},
                         {"tbSerialNo", nullptr, [this] { OpenGoodsSerials(CurrentSelfID(), GetSelectedCompanyID()); }},
                         {"tbQuery", "查询", [this] { tbQueryClick(); }},
                         {"tbRefresh", nullptr, {}}});
    // Another zero filter gives other rows, so the saved row positions no longer fit; they are
    // dropped and the view starts again at the root.
    connect(cbDisplayZero, &QComboBox::currentIndexChanged, this, [this] {
        m_saved.clear();
        Level = 0;
        ShowClass(kStockRoot);
    });
    MainGrid->OnDblClick = [this](QObject*) { openRow(); };
    MainGrid->OnClick = [this](QObject*) {
        const bool id = !CurrentSelfID().isEmpty();
        ToolItem(QStringLiteral("tbDetail"))->setEnabled(id);
        ToolItem(QStringLiteral("tbList"))->setEnabled(id);
    };
    OnGridKeys(*MainGrid, [this] { openRow(); }, [this] { levelUp(); });
    // The company box is filled before its signal is connected, so filling it doesn't set off a
    // refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Runs from LoadData once the new table is in place, since the columns depend on its value names.
// The saved positions belong to the old rows and are cleared.
void TfrmQueryStockWareDistribute::SetupQueryGrid()
{
    QueryTitle = Kind == QLatin1Char('I') ? QStringLiteral("期初商品库存分布表") : QStringLiteral("商品库存分布表");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    if (Table)
        SetupDistributionColumns(*MainGrid, *Table);
    MainGrid->AutoFitColWidths();
    m_saved.clear();
}

// Both failures return before Table is replaced, so a window that already shows data keeps its old
// table. The messages are shown here, and callers need only test the result.
bool TfrmQueryStockWareDistribute::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    const QString company = GetSelectedCompanyID();
    // In focus mode FilterValue holds the one goods to load; otherwise the search narrows the
    // list.
    const QString focus = FocusMode ? FilterValue : QString();
    if (SrvLoadBasicTreeList(GetUserID(), company, QStringLiteral("AAAAAFT"), 0, Search, focus, BaseBasicDataSet) != 0) {
        StockReportMessage(QStringLiteral("错误"), QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), QStringLiteral("stop"));
        return false;
    }
    const QString owner = StockOwner();
    const QString source = Kind == QLatin1Char('I') ? QStringLiteral("F_BZ_StockWareDataInitEx('") + owner + QStringLiteral("')")
                                                    : QStringLiteral("AAAACGL('") + owner + QStringLiteral("')");
    SrvStockDistribution(owner, company, source, QueryDataSet);
    // The first two fields are not values, so a reply with no more than these has no warehouse
    // column to show.
    if (!QueryDataSet.Active() || QueryDataSet.FieldCount() <= 2) {
        StockReportMessage(QStringLiteral("提示"), QStringLiteral("当前没有设置仓库！"), QStringLiteral("information"));
        return false;
    }
    Table = buildTable(BaseBasicDataSet, QueryDataSet);
    // The values have been summed into the table, so the reply is no longer needed.
    QueryDataSet.Close();
    SetupQueryGrid();
    return true;
}

// Shows one class without touching Level or m_saved; callers must keep those in step. In focus
// mode the table is shown as a flat list, so the goods appears without its classes.
void TfrmQueryStockWareDistribute::ShowClass(const QString& classId)
{
    CurClassID = classId;
    if (!Table)
        return;
    const int rows = FillDistributionRows(*MainGrid, Table, cbDisplayZero->currentIndex(), !FocusMode, classId);
    ToolItem(QStringLiteral("tbDetail"))->setEnabled(rows > 0);
    ToolItem(QStringLiteral("tbList"))->setEnabled(rows > 0);
}

void TfrmQueryStockWareDistribute::RefreshMessage()
{
    // After a failed load the rows on screen and the current level stay as they are.
    if (LoadData()) {
        Level = 0;
        ShowClass(kStockRoot);
    }
}

QString TfrmQueryStockWareDistribute::CurrentSelfID() const { return CurrentLinkID(*MainGrid); }

bool TfrmQueryStockWareDistribute::CurrentIsClass() const
{
    const int row = MainGrid->Row();
    return row > 0 && MainGrid->Cells(0, row).contains(QStringLiteral("↓"));
}

// A class row opens its children and a goods row opens its ledger; a filler row has no ID and does
// nothing.
void TfrmQueryStockWareDistribute::openRow()
{
    const QString id = CurrentSelfID();
    if (id.isEmpty())
        return;
    if (!CurrentIsClass())
        return tbDetailClick();
    // The position must be saved before ShowClass, which refills the grid. levelUp takes it back
    // from the end of the list.
    m_saved.push_back({MainGrid->Row(), MainGrid->TopRow()});
    ++Level;
    ShowClass(id);
    MainGrid->SetRow(1);
}

void TfrmQueryStockWareDistribute::levelUp()
{
    if (FocusMode || CurClassID == kStockRoot)
        return;
    // The parent's ID is the class ID without its last five characters: 0000100002 goes up to
    // 00001, and an ID of five characters or fewer goes up to the root.
    const QString parent = CurClassID.size() <= 5 ? kStockRoot : CurClassID.left(CurClassID.size() - 5);
    ShowClass(parent.size() < 5 ? kStockRoot : parent);
    --Level;
    if (!m_saved.empty()) {
        const Saved s = m_saved.back();
        m_saved.pop_back();
        // The saved row is used only if the refilled grid still has it.
        if (s.row < MainGrid->RowCount()) {
            MainGrid->SetRow(s.row);
            MainGrid->SetTopRow(s.top);
        }
    }
}

void TfrmQueryStockWareDistribute::tbDetailClick()
{
    QString stock, name;
    // Cancelling the warehouse choice opens nothing.
    if (!AskWarehouse(stock, name, GetSelectedCompanyID()))
        return;
    OpenGoodsLedger(RightNo, CurrentSelfID(), stock, GetSelectedCompanyID());
}

void TfrmQueryStockWareDistribute::tbListChoiceClick()
{
    const QString id = CurrentSelfID();
    if (id.isEmpty() || !Table)
        return;
    const int row = MainGrid->Row();
    // 1 lists everything and 2 only the current row's class; any other answer does nothing. Both
    // hand over the loaded table, so the list shows the same figures as this window without asking
    // the server.
    const int choice = SelectQueryOption(2, QStringLiteral("请选择列表方式: "), QStringLiteral("全部列表"),
                                         QStringLiteral("部分列表（") + MainGrid->GetGridCell(2, row) + QStringLiteral("）"), QString());
    if (choice == 1) {
        ShowStockDistributeList(RightNo, Table, GetSelectedCompanyID(), kStockRoot);
    } else if (choice == 2) {
        if (!CurrentIsClass()) {
            StockReportMessage(QStringLiteral("错误"), QStringLiteral("对不起，只能对商品分类进行列表显示！"), QString());
            return;
        }
        ShowStockDistributeList(RightNo, Table, GetSelectedCompanyID(), id);
    }
}

void TfrmQueryStockWareDistribute::tbQueryClick()
{
    if (AskGoodsSearch(Search, false))
        RefreshMessage();
}

TfrmQueryStockWareDistribute* ShowStockWareDistribute(int rightNo, QChar kind, const QString& focusGoodsId)
{
    // The pointer turns null if the window is destroyed while the search box or a message is open,
    // so it is tested again before use.
    QPointer<TfrmQueryStockWareDistribute> w = new TfrmQueryStockWareDistribute;
    w->RightNo = rightNo;
    w->Kind = kind == QLatin1Char('I') ? kind : QLatin1Char('P');
    w->FilterValue = focusGoodsId;
    w->FilterField = QStringLiteral("SelfID");
    // A given goods needs no search box. These fields must be set before LoadData, which reads
    // Kind, FocusMode and FilterValue.
    w->FocusMode = !focusGoodsId.trimmed().isEmpty();
    if (!w->FocusMode && !AskGoodsSearch(w->Search, false)) {
        w->close();
        return nullptr;
    }
    if (!w || !w->LoadData()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowClass(kStockRoot);
    w->ShowForm();
    return w;
}

// ------------------------------------------------------------------------------------- list

TfrmQueryStockWareDistributeList::TfrmQueryStockWareDistributeList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryStockWareDistributeList"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryTitle = QStringLiteral("商品库存分布列表");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    cbDisplayZero = zeroCombo(pnlTitle);
    addTitleWidget(this, cbDisplayZero);
    // All tools are hidden first, then the ledger and exit buttons are shown again.
    for (QAction* a : TBToolbar1->actions())
        a->setVisible(false);
    QAction* detail = ToolItem(QStringLiteral("tbDetail"));
    detail->setText(QStringLiteral("明细账"));
    detail->setVisible(true);
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    connect(detail, &QAction::triggered, this, &TfrmQueryStockWareDistributeList::tbDetailClick);
    // The list has no levels, so a change of the filter just fills the rows again.
    connect(cbDisplayZero, &QComboBox::currentIndexChanged, this, [this] { ShowRows(); });
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    MainGrid->OnClick = [this](QObject*) {
        ToolItem(QStringLiteral("tbDetail"))->setEnabled(!CurrentLinkID(*MainGrid).isEmpty());
    };
    OnGridKeys(*MainGrid, [this] { tbDetailClick(); }, [this] { close(); });
}

void TfrmQueryStockWareDistributeList::ShowRows()
{
    // Always list mode: goods without their classes, below ClassID or all of them for the root.
    if (Table)
        FillDistributionRows(*MainGrid, Table, cbDisplayZero->currentIndex(), false, ClassID);
}

void TfrmQueryStockWareDistributeList::tbDetailClick()
{
    // Passes the root as warehouse, where the tree window asks for one. The company is the one
    // chosen when the list was opened.
    OpenGoodsLedger(RightNo, CurrentLinkID(*MainGrid), kStockRoot, CompanyID);
}

// The table must not be null, as it is read at once for the columns. The list keeps its own share,
// so it goes on showing these figures after the tree window reloads or closes.
TfrmQueryStockWareDistributeList* ShowStockDistributeList(int rightNo, std::shared_ptr<const TDistributionTable> table,
                                                          const QString& companyId, const QString& classId)
{
    auto* w = new TfrmQueryStockWareDistributeList;
    w->RightNo = rightNo;
    w->Table = std::move(table);
    w->ClassID = classId;
    w->CompanyID = companyId;
    SetupDistributionColumns(*w->MainGrid, *w->Table);
    w->MainGrid->AutoFitColWidths();
    w->ShowRows();
    w->ShowForm();
    return w;
}
