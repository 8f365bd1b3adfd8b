/*
 * Serves two stock reports from one window, the virtual stock and the sales discount statistics,
 * with IsVirtual choosing between them at each step. An opening function sets the mode and
 * filters, SetupQueryGrid lays out the columns, and ShowQueryData runs the matching fill. A fill
 * fetches the report, hands its rows to a cell source that makes the texts when the grid reads
 * them, and closes the dataset. The layout has to come before the fill, because the fill ties
 * source columns to grid columns that already exist. The warehouse columns and an edited formula
 * are written later as plain cells over that base.
 */
#include "queries/stock/uQueryOrderStockRep.h"

#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/QueryCellSource.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockCalls.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uEditCommExpression.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Virtual stock columns before the warehouse columns, and after them (offset by the count).
enum : int { vRowNo, vCode, vName, vStandard, vModel, vBarcode, vFirstDist };
// Numbered as if there were no warehouse columns, which is why vQty equals vFirstDist; col() adds
// the shift. With three warehouses these take columns 6 to 8 and vQty moves to 9. The eight values
// from vQty to vSaleRefer follow the order of the figure fields in FillVirtualStock.
enum : int { vQty = 6, vRefer, vDraft, vDraftRefer, vPurchase, vPurchaseRefer, vSale, vSaleRefer, vSaleable, vFormula, vCount };
// Sales discount columns.
enum : int {
    // The values are the positions of the captions in SetupQueryGrid. dCode to dUnit also run
    // parallel to the first six fields of DiscountCells, so a column put among them needs its
    // field at the same place.
    dRowNo, dCode, dName, dStandard, dModel, dArea, dUnit, dQty, dRefer, dPrice, dAmount, dDiscPrice, dDiscAmount,
    dDiscount, dTax, dTaxSum, dCost, dProfit, dSaleShare, dProfitShare, dCount
};

// The formula's result for a row's four figures (as the grid shows them): rows of the same
// figures share one reading, as most goods have no drafts or orders and reading the formula
// costs more than the rest of the row.
class FormulaResults {
public:
    explicit FormulaResults(const QString& formula) : formula_(formula) {}
    // The reference points into the hash and may not survive the next call, which can insert and
    // move the entries; callers copy it at once.
    const QString& of(const QString (&cells)[4])
    {
        key_.clear();
        for (const QString& c : cells) {
            key_ += c;
            // The separator keeps different figures apart: without it 1 and 23 would give the same
            // key as 12 and 3.
            key_ += QLatin1Char('\x1f');
        }
        auto it = results_.constFind(key_);
        if (it == results_.constEnd()) {
            QString expr = formula_;
            // Puts the numbers in place of the terms, wherever they occur in the formula. No term
            // is contained in another, so the order of replacement does not matter. With figures
            // 10, 2, 5 and 4 the default formula becomes 10 + 2 + 5 - 4 and gives 13.
            for (int k = 0; k < 4; ++k)
                expr.replace(TfrmQueryOrderStockRep::FormulaTerms()[k], RoundByKindText(dkQuantity, ParseFloat(cells[k])));
            it = results_.insert(key_, RoundByKindText(dkQuantity, EvaluateFormula(expr)));
        }
        return *it;
    }

private:
    QString formula_;
    QHash<QString, QString> results_;
    QString key_;
};

// The virtual stock's cells, made when first read: of twenty thousand goods a screen shows a
// few dozen, and the footers read the figures alone. Grid row i + 1 shows record records[i].
class VirtualStockCells final : public TGridCellSource {
public:
    // CellText tells texts from figures by range, so the order counts: five texts from sText,
    // eight figures from sFigure, then the single columns.
    enum : int { sRowNo, sText, sFigure = sText + 5, sSaleable = sFigure + 8, sFormula, sQuantity, sIndexID };
    // Shared ownership keeps the rows for later reads after FillVirtualStock has closed the
    // dataset.
    std::shared_ptr<const wire::RowSet> rows;
    std::vector<int> records;
    // Field indexes in the rows; -1 marks a field the report did not return, whose text is then
    // blank and whose figure is zero.
    int texts[5] = {-1, -1, -1, -1, -1};
    int figures[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int indexId = -1;

    explicit VirtualStockCells(const QString& formula) : formula_(formula), zero_(RoundByKindText(dkQuantity, 0.0)) {}

    QString CellText(int sourceCol, int pos) const override
    {
        // Rows past the last record, such as the padding of a short list, read as blank.
        if (!rows || pos < 0 || pos >= int(records.size()))
            return QString();
        const int record = records[size_t(pos)];
        const auto text = [&](int field) { return field < 0 ? QString() : TField::ValueText(rows->cell(record, field)); };
        // A number read from the kept bytes, with no value made and kept for it: the footers read
        // every figure of the list.
        const auto value = [&](int k) {
            if (figures[k] < 0)
                return 0.0;
            double d = 0;
            return rows->cellNumber(record, figures[k], &d) ? FigureOfValue(QVariant(d)) : FigureOfValue(rows->cell(record, figures[k]));
        };
        if (sourceCol == sRowNo)
            return QString::number(pos + 1);
        if (sourceCol < sFigure)
            return text(texts[sourceCol - sText]).trimmed();
        if (sourceCol < sSaleable)
            return figure(value(sourceCol - sFigure));
        // The figures alternate between a quantity and its reference quantity, so the even indexes
        // are stock, draft, purchase orders and sales orders. Stock 8, no draft, 5 on order and 3
        // sold on order give 10.
        if (sourceCol == sSaleable)
            return figure(value(0) + value(2) + value(4) - value(6));
        if (sourceCol == sFormula) {
            // Worked out only for a goods whose stock has a text, as the link grid holds it.
            if (IsBlank(text(figures[0])))
                return QString();
            // The formula gets the rounded texts and not the raw values, as in
            // ComputeFormulaColumn, so both ways give the same result for the same formula.
            const QString shown[4] = {figure(value(0)), figure(value(2)), figure(value(4)), figure(value(6))};
            return formula_.of(shown);
        }
        return text(sourceCol == sQuantity ? figures[0] : indexId);
    }

private:
    // Most figures are zero: its text made once.
    QString figure(double x) const { return x == 0 && !std::signbit(x) ? zero_ : RoundByKindText(dkQuantity, x); }
    // Mutable because CellText is const while the result cache grows as cells are read.
    mutable FormulaResults formula_;
    QString zero_;
};

// A sales discount row's cells by design column, made when first read from the rows as the
// fill saw them; each record's figures read once by the fill, which adds up the totals the
// shares need over every row.
class DiscountCells final : public TRowsCellSource {
public:
    explicit DiscountCells(const TClientDataSet& ds)
    {
        rows = ds.Rows();
        int i = 0;
        // The order is fixed by two enums: the first six names follow dCode to dUnit, the other
        // seven follow kQty to kTaxSum.
        for (const char* name : {"CodeName", "LongName", "Standard", "WareType", "ProducingArea", "UnitName", "Quantity", "SumTo",
                                 "DiscountSumTo", "CostSumTo", "ReferQuantity", "TaxAtion", "TaxSumTo"}) {
            const TField* f = ds.FindField(QLatin1String(name));
            fields_[size_t(i++)] = f ? f->Index() : -1;
        }
        // Indexed by the record's number in the rows, not by its place in the list, since
        // RecordText is asked by record number.
        figures_.resize(size_t(rows ? rows->size() : 0));
    }
    // The record listed next, as row `row`.
    void add(int record, int row)
    {
        // Call this once for each listed record before any share is read: the totals grow here,
        // and a share read earlier would be divided by a partial total.
        Figures& f = figures_[size_t(record)];
        f.row = row;
        for (size_t i = 0; i < f.v.size(); ++i)
            f.v[i] = fields_[kTexts + i] < 0 ? 0.0 : FigureOfValue(rows->cell(record, fields_[kTexts + i]));
        // The profit is rounded before it is added, so the total is the sum of the rounded row
        // profits. A row sold for 120 after discount at a cost of 90 adds 30.
        f.profit = RoundByKind(dkAmount, f.v[kDisc] - f.v[kCost]);
        totalSales_ += f.v[kDisc];
        totalProfit_ += f.profit;
    }

protected:
    QString RecordText(int record, int col) const override
    {
        const Figures& f = figures_[size_t(record)];
        if (col == dRowNo)
            return QString::number(f.row);
        if (col >= dCode && col < dQty)
            return fields_[size_t(col - dCode)] < 0 ? QString() : TField::ValueText(rows->cell(record, fields_[size_t(col - dCode)])).trimmed();
        const double qty = f.v[kQty], amount = f.v[kAmount], disc = f.v[kDisc];
        // A part of 25 in a total of 200 gives 12.5 percent. A zero total or a negligible part
        // gives the fixed zero text, which also avoids a division by zero. Signs are kept: a loss
        // of 10 against a total profit of 40 gives -25.
        const auto share = [](double part, double total) {
            return std::abs(part) >= 0.00001 && total != 0 ? RoundByKindText(dkAmount, part / total * 100) + QStringLiteral("％")
                                                           : QStringLiteral("0.00％");
        };
        switch (col) {
        case dQty: return RoundByKindText(dkQuantity, qty);
        case dRefer: return RoundByKindText(dkQuantity, f.v[kRefer]);
        // The unit price is derived from the sum, so 120 for 8 pieces gives 15. A row with no
        // quantity shows 0 instead of being divided.
        case dPrice: return std::abs(amount) >= 0.00001 && qty != 0 ? RoundByKindText(dkPrice, amount / qty) : QStringLiteral("0");
        case dAmount: return RoundByKindText(dkAmount, amount);
        case dDiscPrice: return std::abs(disc) >= 0.00001 && qty != 0 ? RoundByKindText(dkPrice, disc / qty) : QStringLiteral("0");
        case dDiscAmount: return RoundByKindText(dkAmount, disc);
        case dDiscount: return RoundByKindText(dkAmount, amount - disc);
        case dTax: return RoundByKindText(dkAmount, f.v[kTax]);
        case dTaxSum: return RoundByKindText(dkAmount, f.v[kTaxSum]);
        case dCost: return RoundByKindText(dkAmount, f.v[kCost]);
        case dProfit: return RoundByKindText(dkAmount, f.profit);
        case dSaleShare: return share(disc, totalSales_);
        case dProfitShare: return share(f.profit, totalProfit_);
        default: return QString();
        }
    }

private:
    // The fields: six texts, then the figures.
    static constexpr size_t kTexts = 6;
    // Positions in Figures::v. Adding kTexts gives the place in fields_: kCost is 3, so its field
    // is number 9, CostSumTo.
    enum : size_t { kQty, kAmount, kDisc, kCost, kRefer, kTax, kTaxSum };
    struct Figures {
        std::array<double, 7> v{};
        double profit = 0;
        int row = 0;
    };
    std::array<int, 13> fields_{};
    std::vector<Figures> figures_;
    double totalSales_ = 0, totalProfit_ = 0;
};

} // namespace

const QStringList& TfrmQueryOrderStockRep::FormulaTerms()
{
    // FormulaResults replaces the terms by position, so this order must match the four cells its
    // callers pass: stock, draft, purchase, sales. The words also stand in the user's saved
    // formula, and a renamed term would no longer be found there.
    static const QStringList terms{QStringLiteral("当前库存"), QStringLiteral("草稿库存"), QStringLiteral("进货订货数量"),
                                   QStringLiteral("销售订货数量")};
    return terms;
}

// Used wherever Formula is blank. It adds up the same four figures as the saleable column.
QString TfrmQueryOrderStockRep::DefaultFormula() { return QStringLiteral(" 当前库存 + 草稿库存 + 进货订货数量 - 销售订货数量 "); }

TfrmQueryOrderStockRep::TfrmQueryOrderStockRep(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryOrderStockRep"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* row = new QHBoxLayout;
    cbxShowAll = new QComboBox(pnlTitle);
    cbxShowAll->setObjectName(QStringLiteral("cbxShowAll"));
    cbxShowAll->addItems({QStringLiteral("只显虚拟商品"), QStringLiteral("显示所有商品")});
    row->addWidget(new QLabel(QStringLiteral("库存显示"), pnlTitle));
    row->addWidget(cbxShowAll);
    // The labels stay hidden until FillFilterLabels has texts for them.
    for (QLabel** l : {&lab_dw, &lab_zy, &lab_ck, &lab_sp}) {
        *l = new QLabel(pnlTitle);
        (*l)->hide();
        row->addWidget(*l);
    }
    lab_dw->setObjectName(QStringLiteral("lab_dw"));
    lab_zy->setObjectName(QStringLiteral("lab_zy"));
    lab_ck->setObjectName(QStringLiteral("lab_ck"));
    lab_sp->setObjectName(QStringLiteral("lab_sp"));
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, row);
    UseToolItems(*this, {{"tbEdit", "计算公式", [this] { tbEditClick(); }},
                         {"tbDistribution", "库存分布", [this] { tbDistributionClick(); }},
                         {"tbQuery", "查询", [this] { tbQueryClick(); }},
                         {"tbRefresh", nullptr, {}}});
    // The choice is an argument of the server report, so a change fetches the report again instead
    // of filtering the rows at hand.
    connect(cbxShowAll, &QComboBox::currentIndexChanged, this, [this] { ShowQueryData(); });
    LoadCompanySelector(QString());
    // Connected after the selector is loaded, so that filling it does not post a refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryOrderStockRep::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    const bool virt = IsVirtual();
    QueryTitle = virt ? QStringLiteral("虚拟库存状况") : QStringLiteral("销售折扣统计");
    // The title may already carry the date range added by AskDiscountConditions; a title that
    // begins with the report's name is left alone.
    if (!windowTitle().startsWith(QueryTitle))
        setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    ToolItem(QStringLiteral("tbEdit"))->setVisible(virt);
    ToolItem(QStringLiteral("tbQuery"))->setVisible(!virt);
    ToolItem(QStringLiteral("tbDistribution"))->setVisible(virt);
    const bool refer = SysOption(24);
    QStringList captions;
    QList<int> referCols;
    if (virt) {
        captions << QStringLiteral("行号") << QStringLiteral("商品编号") << QStringLiteral("商品名称") << QStringLiteral("规格")
                 << QStringLiteral("型号") << QStringLiteral("条码");
        // One column per warehouse between the barcode and the quantities. The loop adds nothing
        // until tbDistributionClick has filled DistNames.
        for (const QString& n : DistNames)
            captions << QStringLiteral("库存分布|") + n;
        for (const char* c : {"数量|当前库存", "数量|当前参考库存", "数量|草稿库存", "数量|草稿参考库存", "数量|进货订货数量",
                              "数量|进货订货参考数量", "数量|销售订货未供数量", "数量|销售订货未供参考数量", "数量|可售数量",
                              "数量|公式数量"})
            captions << QString::fromUtf8(c);
        referCols = {col(vRefer), col(vDraftRefer), col(vPurchaseRefer), col(vSaleRefer)};
    } else {
        for (const char* c : {"行号", "商品编号", "商品名称", "规格", "型号", "产地", "单位", "销售数据|数量", "销售数据|参考数量",
                              "销售数据|单价", "销售数据|金额", "销售数据|折后单价", "销售数据|折后金额", "销售数据|折扣额",
                              "销售数据|税额", "销售数据|价税合计", "销售数据|成本", "销售数据|利润", "销售数据|销售比重",
                              "销售数据|利润比重"})
            captions << QString::fromUtf8(c);
        referCols = {dRefer};
    }
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    // The set-up names the columns by position, and a rebuild (库存分布, refresh) finds the hidden
    // reference columns moved to the end: it starts from fresh columns.
    MainGrid->ClearAllRows();
    MainGrid->ResetCols();
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    MainGrid->SetCreateLinkGrid(true);
    // The virtual stock uses link columns 1 and 2, for the quantity text and the IndexID, so at
    // least three columns are needed.
    if (TStringExGrid* link = MainGrid->LinkGrid(); link && link->ColCount() < 3)
        link->SetColCount(3);
    if (virt) {
        // From the first warehouse column to the formula column, the virtual stock holds nothing
        // but quantities.
        for (int c = vFirstDist; c < col(vCount); ++c)
            MainGrid->GridCol(c)->SetDataTypePro(dpQuantity);
    } else {
        for (int c : {dQty, dRefer})
            MainGrid->GridCol(c)->SetDataTypePro(dpQuantity);
        for (int c : {dPrice, dDiscPrice, dDiscount, dTax, dCost, dProfit})
            MainGrid->GridCol(c)->SetDataTypePro(dpPrice);
        for (int c : {dAmount, dDiscAmount, dTaxSum})
            MainGrid->GridCol(c)->SetControlType(ctCurrency);
    }
    if (!refer)
        for (int c : referCols)
            HideDesignCol(*MainGrid, c);
    MainGrid->SetRowCount(28);
}

bool TfrmQueryOrderStockRep::ShowQueryData()
{
    // The fill for the current report follows whatever the base returned, and the base's result is
    // passed on unchanged.
    const bool r = TfrmBaseQueryForm::ShowQueryData();
    if (IsVirtual())
        FillVirtualStock();
    else
        FillSalesDiscount();
    return r;
}

void TfrmQueryOrderStockRep::RefreshMessage()
{
    // A refresh takes the warehouse columns away again. The count and the names are cleared
    // together, and the grid is rebuilt before the fill, since col() and the captions depend on
    // them.
    DistCount = 0;
    DistNames.clear();
    if (IsVirtual())
        SetupQueryGrid();
    ShowQueryData();
}

void TfrmQueryOrderStockRep::FillVirtualStock()
{
    TStockWaitCursor cursor;
    TNamedReportArgs a;
    a.ReportName = QStringLiteral("VirtualInventory");
    a.ShowIndex = cbxShowAll->currentIndex();
    const int r = SrvNamedReport(GetUserID(), GetSelectedCompanyID(), CSGridMode, a, QueryDataSet);
    // One repaint at the end rather than one per written cell of the shown grid.
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    // The former sources are dropped before the result is looked at, so a failed report leaves an
    // empty grid and not the rows of the last one.
    MainGrid->SetCellSource(nullptr);
    if (link)
        link->SetCellSource(nullptr);
    int row = 0;
    if (r >= 0 && QueryDataSet.Active()) {
        // Each field found once, not by name for every record.
        const auto field = [this](const char* name) {
            const TField* f = QueryDataSet.FindField(QString::fromLatin1(name));
            return f ? f->Index() : -1;
        };
        auto cells = std::make_shared<VirtualStockCells>(IsBlank(Formula) ? DefaultFormula() : Formula);
        cells->rows = QueryDataSet.Rows();
        const char* texts[] = {"CodeName", "LongName", "Standard", "WareType", "BarCode"};
        for (int i = 0; i < 5; ++i)
            cells->texts[i] = field(texts[i]);
        const char* figures[] = {"Quantity",       "ReferQuantity",       "DraftQuantity",  "DraftReferQuantity",
                                 "JExistQuantity", "JExistReferQuantity", "XExistQuantity", "XExistReferQuantity"};
        for (int i = 0; i < 8; ++i)
            cells->figures[i] = field(figures[i]);
        cells->indexId = field("IndexID");
        const TField* selfId = QueryDataSet.FindField(QStringLiteral("SelfID"));
        // With a focus goods, only records whose SelfID equals it are listed. If the report has no
        // SelfID field, nothing matches and the list is empty.
        const bool focus = !IsBlank(FilterValue);
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
            if (!focus || (selfId ? selfId->AsString() : QString()) == FilterValue)
                cells->records.push_back(QueryDataSet.CurrentRow());
        row = int(cells->records.size());
        MainGrid->SetRowCount(qMax(28, row + 1));
        // Columns start without a source. The warehouse columns stay that way, as
        // tbDistributionClick writes their cells directly.
        for (int c = 0; c < MainGrid->ColCount(); ++c)
            MainGrid->SetColumnSource(c, -1);
        // Looks up where a design column stands now, as columns can be moved or hidden; one that
        // is not found gets no source.
        const auto source = [this](int design, int sourceCol) {
            if (const int pos = MainGrid->GetColByColIndex(design); pos >= 0)
                MainGrid->SetColumnSource(pos, sourceCol);
        };
        using C = VirtualStockCells;
        source(vRowNo, C::sRowNo);
        const int textCols[] = {vCode, vName, vStandard, vModel, vBarcode};
        for (int i = 0; i < 5; ++i)
            source(textCols[i], C::sText + i);
        for (int i = 0; i < 8; ++i)
            source(col(vQty + i), C::sFigure + i);
        source(col(vSaleable), C::sSaleable);
        // The grid is given list positions, not record numbers; CellText translates them. If the
        // focus left records 4 and 9, grid row 2 asks for position 1 and gets record 9.
        std::vector<int> records(static_cast<size_t>(row));
        for (int i = 0; i < row; ++i)
            records[size_t(i)] = i;
        if (link) {
            source(col(vFormula), C::sFormula);
            for (int c = 0; c < link->ColCount(); ++c)
                link->SetColumnSource(c, c == 1 ? C::sQuantity : c == 2 ? C::sIndexID : -1);
            // Both grids share one source object. The link grid has to get its copy first, because
            // the pointer is moved away into the main grid below.
            link->SetCellSource(cells);
            link->SetRowRecords(1, records);
        }
        MainGrid->SetCellSource(std::move(cells));
        MainGrid->SetRowRecords(1, records);
        QueryDataSet.Close();
    }
    MainGrid->SetRowCount(qMax(28, row + 1));
    MainGrid->EndUpdate();
}

void TfrmQueryOrderStockRep::ComputeFormulaColumn()
{
    // Works the formula column out again and writes it as cells, without fetching the report. It
    // is needed after the formula changes, since the cell source keeps the formula it was made
    // with.
    FormulaResults formula(IsBlank(Formula) ? DefaultFormula() : Formula);
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int cols[] = {col(vQty), col(vDraft), col(vPurchase), col(vSale)};
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        // Skips the padding rows, which have no row number, and goods whose Quantity was blank in
        // the report, the same case CellText leaves blank.
        if (IsBlank(MainGrid->GetGridCell(vRowNo, r)) || !link || IsBlank(link->Cells(1, r)))
            continue;
        QString cells[4];
        for (int k = 0; k < 4; ++k)
            cells[k] = MainGrid->GetGridCell(cols[k], r);
        MainGrid->SetGridCell(col(vFormula), r, formula.of(cells));
    }
}

void TfrmQueryOrderStockRep::FillSalesDiscount()
{
    // Without two valid dates nothing is fetched and the grid keeps what it shows.
    if (IsInvalidDateText(FromDate) || IsInvalidDateText(ToDate))
        return;
    TStockWaitCursor cursor;
    TNamedReportArgs a{FromDate, ToDate, QStringLiteral("SalesDiscount"), PartnerID, EmployeeID, DepartmentID, StockID, 0};
    const int r = SrvNamedReport(GetUserID(), GetSelectedCompanyID(), CSGridMode, a, QueryDataSet);
    MainGrid->ClearAllRows();
    std::vector<int> records;
    std::shared_ptr<DiscountCells> source;
    if (r >= 0 && QueryDataSet.Active()) {
        // Made while the dataset is open, because the constructor looks the fields up by name;
        // afterwards it works from its own hold on the rows.
        source = std::make_shared<DiscountCells>(QueryDataSet);
        records.reserve(size_t(QueryDataSet.RecordCount()));
        // The shares need the totals of every row; the cells wait until they are read.
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const int record = QueryDataSet.CurrentRow();
            records.push_back(record);
            // The size is taken after the push, so the first record gets row number 1.
            source->add(record, int(records.size()));
        }
        QueryDataSet.Close();
    }
    MainGrid->SetRowCount(qMax(28, int(records.size()) + 1));
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        MainGrid->SetColumnSource(c, -1);
    if (source)
        for (int c = 0; c < dCount; ++c)
            MainGrid->SetColumnSource(MainGrid->GetColByColIndex(c), c);
    // After a failed report the source is null, which also releases the one of the previous fill.
    MainGrid->SetCellSource(source);
    MainGrid->SetRowRecords(1, records);
    // Without the cost right the profit columns are masked along with the cost: a sale of 120 with
    // a visible profit of 30 would give away the cost of 90.
    if (!CheckRight(kStockCostRight, 1, false))
        for (int c : {dCost, dProfit, dProfitShare})
            ycb::MaskGridColumn(*MainGrid, c, 1);
}

void TfrmQueryOrderStockRep::FillFilterLabels()
{
    // The ids go into GetFilterNames and the names come back in the same variables, so copies are
    // passed and the filter members keep their ids. A blank id is shown as the text for all.
    QString account, ware = GoodsID, client = PartnerID, employee = EmployeeID, branch = DepartmentID, stock = StockID;
    ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
    lab_dw->setText(QStringLiteral("单位：") + (IsBlank(PartnerID) ? QStringLiteral("所有单位") : client));
    lab_zy->setText(QStringLiteral("职员：") + (IsBlank(EmployeeID) ? QStringLiteral("所有职员") : employee));
    lab_ck->setText(QStringLiteral("仓库：") + (IsBlank(StockID) ? QStringLiteral("所有仓库") : stock));
    lab_sp->setText(QStringLiteral("商品：") + (IsBlank(GoodsID) ? QStringLiteral("所有商品") : ware));
    for (QLabel* l : {lab_dw, lab_zy, lab_ck, lab_sp})
        l->show();
}

bool TfrmQueryOrderStockRep::AskDiscountConditions()
{
    // The dialog works on copies, so a cancelled choice leaves the former dates in place.
    QString from = FromDate, to = ToDate;
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), from, to, false))
        return false;
    FromDate = from;
    ToDate = to;
    setWindowTitle(QueryTitle + QStringLiteral("【") + FromDate + QStringLiteral(" 至 ") + ToDate + QStringLiteral("】"));
    if (!SelectQueryFilter(QLatin1Char('P'), QLatin1Char('B'), GoodsID, PartnerID, EmployeeID, DepartmentID, StockID, InStockID, 1))
        return false;
    FillFilterLabels();
    return true;
}

void TfrmQueryOrderStockRep::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    if (!IsVirtual())
        return;
    // The editor starts from the formula in force. An empty accepted text counts as cancelled and
    // changes nothing.
    QString formula = IsBlank(Formula) ? DefaultFormula() : Formula, accepted;
    ShowFormulaEditor(FormulaTerms(), formula, accepted);
    if (accepted.trimmed().isEmpty())
        return;
    Formula = accepted;
    ComputeFormulaColumn();
    // Stored under the name that ShowVirtualStock reads when the report is next opened.
    SetSysParam(QStringLiteral("Expression1"), Formula, QStringLiteral("虚拟库存计算公式"));
}

void TfrmQueryOrderStockRep::tbDistributionClick()
{
    SrvStockDistribution(GetUserID(), GetSelectedCompanyID(), QStringLiteral("AAAAAEY"), SQLDataSet);
    // The first two fields are not warehouses, so a reply with fewer than three fields has no
    // warehouse to show.
    if (!SQLDataSet.Active() || SQLDataSet.FieldCount() < 3) {
        StockReportMessage(QStringLiteral("提示"), QStringLiteral("当前没有设置仓库！"), QStringLiteral("information"));
        return;
    }
    DistNames.clear();
    QList<int> fields;
    for (int i = 2; i < SQLDataSet.FieldCount(); ++i) {
        const QString name = SQLDataSet.Fields(i).FieldName();
        if (name.compare(QLatin1String("IndexID"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("ParentIndexID"), Qt::CaseInsensitive) == 0)
            continue;
        // The field names become the column captions, and fields remembers where each was found;
        // the two lists must stay in step, as skipped id fields shift the positions.
        DistNames << name;
        fields << i;
    }
    // Has to be set before the grid is rebuilt, as col() moves the quantity columns by this count.
    // The rebuild empties the grid, so the stock is filled again before the warehouse cells are
    // written.
    DistCount = int(DistNames.size());
    MainGrid->BeginUpdate();
    SetupQueryGrid();
    FillVirtualStock();
    // Finds the grid row of a goods by its IndexID, read from link column 2, so the distribution
    // rows may come in any order. Goods not listed, for instance because of a focus, are passed
    // over below.
    QHash<qint64, int> rowOfIndex;
    if (const TStringExGrid* link = MainGrid->LinkGrid())
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            if (!IsBlank(link->Cells(2, r)))
                rowOfIndex.insert(ParseInt(link->Cells(2, r)), r);
    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
        const int row = rowOfIndex.value(ParseInt(FieldText(SQLDataSet, "IndexID")), -1);
        if (row < 0)
            continue;
        for (int k = 0; k < fields.size(); ++k)
            MainGrid->SetGridCell(vFirstDist + k, row, SQLDataSet.Fields(fields[k]).AsString());
    }
    SQLDataSet.Close();
    MainGrid->EndUpdate();
    ComputeFormulaColumn();
}

void TfrmQueryOrderStockRep::tbQueryClick()
{
    if (IsVirtual())
        return;
    if (AskDiscountConditions())
        ShowQueryData();
}

TfrmQueryOrderStockRep* ShowVirtualStock(int rightNo, const QString& focusGoodsId)
{
    auto* w = new TfrmQueryOrderStockRep;
    w->RightNo = rightNo;
    // Mode and filters come before SetupQueryGrid, which lays out one report or the other, and the
    // saved formula is fetched before ShowQueryData, whose fill copies it into the cell source.
    // The goods id is set twice: FilterValue limits the rows, GoodsID feeds the label.
    w->ReportMode = 1;
    w->FilterValue = focusGoodsId;
    w->FilterField = QStringLiteral("SelfID");
    w->GoodsID = focusGoodsId;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    w->Formula = FetchSysParam(QStringLiteral("Expression1")).toString();
    w->FillFilterLabels();
    w->ShowQueryData();
    w->ShowForm();
    return w;
}

TfrmQueryOrderStockRep* ShowSaleDiscountStat(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryOrderStockRep> w = new TfrmQueryOrderStockRep;
    w->RightNo = rightNo;
    w->ReportMode = 2;
    w->FilterValue = focusId;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    // The window can be closed and deleted while the dialogs are open, so the guarded pointer is
    // tested before close. Cancelling either dialog discards the window, and the caller gets null.
    if (!w->AskDiscountConditions()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowQueryData();
    w->ShowForm();
    return w;
}
