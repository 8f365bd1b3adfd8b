/*
 * Lists one supplier's goods sales as grid rows that point at records instead of holding copies of
 * their values. LoadData pulls the rows into QueryDataSet, SetupQueryGrid builds the columns, and
 * FillRows picks the records that pass the quantity filter and ties each grid row to its record. A
 * cell source shared by the visible grid and the link grid then makes most texts on demand. The
 * filter only refills from the loaded rows, while a refresh runs all three steps again. A double
 * click takes the goods' ID from the link grid and opens the ledger.
 */
#include "queries/statistics/uQueryProvideClientSell.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/QueryCellSource.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/StatisticsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <cmath>

namespace {
constexpr int kSrvSupplierWareSale = 1321;


// The goods' own texts (with the units and, for the link grid, the goods' ID and class flag)
// and their figures, made when first read from the rows as pulled: the fill would round nine
// numbers of every row, most of them never shown.
class TSupplierSaleCellSource final : public TRowsCellSource {
public:
    // The source columns: the plain fields first, then the figures of grid columns 9 to 17.
    enum : int { kUnit1 = 5, kUnit2, kSelfId, kNodeSum, kFigures };
    // Dataset field index for each plain source column. 0 to 4 are the goods' texts of grid
    // columns 1 to 5, then come 5 and 6 for the units, 7 for the ID and 8 for the class flag,
    // which makes kFigures 9.
    int plain[kFigures] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Dataset field indexes the figures are worked out from. FillRows sets them all before it ties
    // the first row to a record.
    int quantity = -1, refer = -1, sum = -1, tax = -1, taxSum = -1, rate = -1;

protected:
    // Plain columns return the field's text as it is; the figures are computed from the record's
    // fields and rounded by their kind at each call.
    QString RecordText(int record, int sourceCol) const override
    {
        if (sourceCol < kFigures)
            return TField::ValueText(rows->cell(record, plain[sourceCol]));
        const auto value = [&](int field) { return TField::ValueFloat(rows->cell(record, field)); };
        const double q = value(quantity);
        // Turns the source column back into the grid column number, the reverse of the binding in
        // FillRows. Grid column 12 is bound as 9 + 12 - 9 = 12 and comes back as 12; with one more
        // plain field it would be bound as 13 and still come back as 12.
        switch (sourceCol - kFigures + 9) {
        case 9: return RoundByKindText(dkQuantity, value(rate));
        case 10: return RoundByKindText(dkQuantity, q);
        case 11: return RoundByKindText(dkQuantity, value(refer));
        // Average price: an amount of 250 for a quantity of 20 gives 12.5. With quantity zero the
        // amount itself is shown, which avoids the division.
        case 12: return RoundByKindText(dkPrice, q != 0 ? value(sum) / q : value(sum));
        case 13: return RoundByKindText(dkAmount, value(sum));
        case 14: return RoundByKindText(dkAmount, value(tax));
        case 15: return RoundByKindText(dkPrice, q != 0 ? value(taxSum) / q : value(taxSum));
        case 16: return RoundByKindText(dkAmount, value(taxSum));
        // Profit is the rate's percentage of SumTo: 2000 at a rate of 15 gives 300.
        case 17: return RoundByKindText(dkAmount, value(sum) * value(rate) / 100.0);
        default: return QString();
        }
    }
};
} // namespace

TfrmQueryProvideClientSell::TfrmQueryProvideClientSell(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryProvideClientSell"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    UseToolItems(*this, {{"tbExit", "退出", [this] { close(); }}});
    for (const char* name : {"tbRefresh", "tbSmall"})
        ToolItem(QLatin1String(name))->setVisible(false);
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    Label1 = new QLabel(QStringLiteral("过滤"), pnlTitle);
    cbxFilter = new QComboBox(pnlTitle);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    cbxFilter->addItems({QStringLiteral("全部显示"), QStringLiteral("数量为0"), QStringLiteral("数量不为0")});
    // The index is used directly as FilterMode, so the order of the three entries is fixed by the
    // tests in FillRows. Index 2 matches the field's initial value.
    cbxFilter->setCurrentIndex(2);
    if (title) {
        title->insertWidget(1, Label1);
        title->insertWidget(2, cbxFilter);
    }
    connect(cbxFilter, &QComboBox::activated, this, [this](int i) {
        FilterMode = i;
        FillRows();
    });
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    LoadCompanySelector(QString());
}

// Needs BeginDate and EndDate already set, as the title shows them. It drops the rows, so FillRows
// has to follow.
void TfrmQueryProvideClientSell::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    setWindowTitle(QStringLiteral("供应商商品销售统计表【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    lblCaption->setText(QStringLiteral("供应商商品销售统计表"));
    const char* const captions[] = {"行号", "商品编号", "商品名称", "商品规格", "商品型号", "商品产地", "商品单位", "辅助单位", "单位关系",
                                    "倒扣率(%)", "销售数据|销售数量", "销售数据|参考销售数量", "销售数据|销售均价", "销售数据|销售金额",
                                    "销售数据|税额", "销售数据|含税单价", "销售数据|价税合计", "销售数据|销售利润"};
    QStringList names, caps;
    // A caption's place in the list is the column number used everywhere else: in RecordText, in
    // the position table of FillRows and in the format and mask lists. Moving a caption means
    // changing all of these.
    for (int i = 0; i < 18; ++i) {
        names << QStringLiteral("C%1").arg(i);
        caps << QString::fromUtf8(captions[i]);
    }
    // The set-up names the columns by position, and a refresh finds the hidden reference column
    // moved to the end: it starts from fresh columns.
    MainGrid->ClearAllRows();
    MainGrid->ResetCols();
    MainGrid->SetupGridCols(18, names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    // Plain numbers do here because the columns are fresh and in design order; once the saved
    // layout is loaded, FillRows has to look up their places.
    for (int c : {12, 15})
        MainGrid->GridCol(c)->SetDataTypePro(dpPrice);
    for (int c : {13, 14, 16, 17})
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
    // Link columns: 0 record number, 1 goods' ID, 2 class flag.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
    MainGrid->LoadColCustom(QString());
    // Reference quantities stay hidden without their option, whatever layout was saved.
    if (!SysOption(24))
        HideDesignCol(*MainGrid, 11);
}

// Uses SupplierID and the two dates, so they must be set before the call. Only the dataset is
// filled; the grid keeps its rows until it is set up or filled again.
bool TfrmQueryProvideClientSell::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    return PullStatRows(kSrvSupplierWareSale, {GetUserID(), GetSelectedCompanyID(), CSGridMode, SupplierID, BeginDate, EndDate, 0},
                        QueryDataSet);
}

// Can be run again at any time on the loaded rows. If the dataset is not active, the result is an
// empty grid of 28 rows.
void TfrmQueryProvideClientSell::FillRows()
{
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    // Sized once for every record: a grid grown row by row repaints and relayouts each time.
    MainGrid->BeginUpdate();
    // Room for every record, before the filter is known; the count is cut to the rows really used
    // at the end. With 500 records of which 60 pass, it is 502 here and 62 there.
    MainGrid->SetRowCount(MaxInteger(28, (QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0) + 2));
    if (QueryDataSet.Active()) {
        // The fields looked up once, not once per row.
        const auto field = [this](const char* name) { return &QueryDataSet.FieldByName(QLatin1String(name)); };
        TField* const fQuantity = field("Quantity");
        TField* const fNodeSum = field("NodeSum");
        TField* const fSumTo = field("SumTo");
        TField* const fTaxSumTo = field("TaxSumTo");
        TField* const fDeductRate = field("DeductRate");
        TField* const fUnit1 = field("UNIT1");
        TField* const fUnit2 = field("UNIT2");
        TField* const fCodeName = field("CodeName");
        TField* const fLongName = field("LongName");
        TField* const fStandard = field("STANDARD");
        TField* const fWareType = field("WareTYPE");
        TField* const fArea = field("ProducingArea");
        TField* const fUnitRate = field("UNITRATE1");
        TField* const fReferQuantity = field("ReferQuantity");
        TField* const fTaxAtion = field("TaxAtion");
        TField* const fSelfId = field("SelfID");
        int pos[18];
        // Design number to present place, looked up anew at each fill because the layout can move
        // columns. A negative place means the column is not there, hence the checks before each
        // use.
        for (int c = 0; c < 18; ++c)
            pos[c] = MainGrid->GetColByColIndex(c);
        // The goods' own texts and the figures are made when first read, from the rows as pulled.
        auto source = std::make_shared<TSupplierSaleCellSource>();
        // The same rows that CurrentRow counts in below, so a record number given to SetRowRecord
        // finds its own values. Each fill makes a new source, so no field index from an earlier
        // load is carried over.
        source->rows = QueryDataSet.Rows();
        MainGrid->SetCellSource(source);
        const TField* const sourced[] = {fCodeName, fLongName, fStandard, fWareType, fArea};
        for (int c = 1; c <= 5; ++c) {
            // Source columns count from 0 and grid columns from 1, so grid column 3 reads source
            // column 2.
            source->plain[c - 1] = sourced[c - 1]->Index();
            if (pos[c] >= 0)
                MainGrid->SetColumnSource(pos[c], c - 1);
        }
        const struct {
            int sourceCol;
            const TField* field;
        } more[] = {{TSupplierSaleCellSource::kUnit1, fUnit1},
                    {TSupplierSaleCellSource::kUnit2, fUnit2},
                    {TSupplierSaleCellSource::kSelfId, fSelfId},
                    {TSupplierSaleCellSource::kNodeSum, fNodeSum}};
        for (const auto& m : more)
            source->plain[m.sourceCol] = m.field->Index();
        for (int c : {6, 7})
            if (pos[c] >= 0)
                MainGrid->SetColumnSource(pos[c], c == 6 ? TSupplierSaleCellSource::kUnit1 : TSupplierSaleCellSource::kUnit2);
        // The link grid reads the ID and class flag through the same source; only its column 0 is
        // written as text.
        if (link) {
            link->SetCellSource(source);
            link->SetColumnSource(1, TSupplierSaleCellSource::kSelfId);
            link->SetColumnSource(2, TSupplierSaleCellSource::kNodeSum);
        }
        source->quantity = fQuantity->Index();
        source->refer = fReferQuantity->Index();
        source->sum = fSumTo->Index();
        source->tax = fTaxAtion->Index();
        source->taxSum = fTaxSumTo->Index();
        source->rate = fDeductRate->Index();
        for (int c = 9; c <= 17; ++c)
            if (pos[c] >= 0)
                MainGrid->SetColumnSource(pos[c], TSupplierSaleCellSource::kFigures + c - 9);
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const double q = fQuantity->AsFloat();
            // Mode 0 lets every record pass. The raw quantity is tested, not the rounded text, so
            // a very small quantity counts as not zero even if it is displayed as 0.
            if ((FilterMode == 1 && q != 0) || (FilterMode == 2 && q == 0))
                continue;
            const int row = ++n;
            // A NodeSum of 1 or more marks a class; it gets an arrow after its number and no unit
            // relation.
            const bool cls = fNodeSum->AsInteger() >= 1;
            const QString unit1 = fUnit1->AsString(), unit2 = fUnit2->AsString();
            // With the filter on, grid row and record differ: the fifth record may stand in row 2.
            // This tie tells the source which record to read, and the link grid needs the same
            // one.
            MainGrid->SetRowRecord(row, QueryDataSet.CurrentRow());
            if (pos[0] >= 0)
                MainGrid->SetCells(pos[0], row, QString::number(row) + (cls ? QStringLiteral(" ↓") : QString()));
            // For example UNIT1 个, UNIT2 箱 and a rate of 12 give 1箱=12个. Without both units the
            // cell stays empty.
            if (pos[8] >= 0 && !cls && !unit1.isEmpty() && !unit2.isEmpty())
                MainGrid->SetCells(pos[8], row, QStringLiteral("1") + unit2 + QLatin1Char('=') + fUnitRate->AsString() + unit1);
            if (link) {
                link->SetRowRecord(row, QueryDataSet.CurrentRow());
                link->SetCells(0, row, QString::number(QueryDataSet.RecNo()));
            }
        }
    }
    MainGrid->SetRowCount(MaxInteger(28, n + 2));
    if (!CheckRight(529, 1, false))
        for (int c : {12, 13, 14, 15, 16})
            ycb::MaskGridColumn(*MainGrid, c, 1);
    MainGrid->EndUpdate();
}

// Loads before touching the grid and closes the window if that fails. The columns are then
// rebuilt, which also applies the saved layout again, and the rows filled last because they depend
// on the column places.
void TfrmQueryProvideClientSell::RefreshMessage()
{
    TStockWaitCursor wait;
    if (!LoadData()) {
        close();
        return;
    }
    SetupQueryGrid();
    FillRows();
}

void TfrmQueryProvideClientSell::MainGridDblClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Filled rows carry a number in column 0 and padding rows do not, so a double click on padding
    // does nothing. Class rows are not excluded and pass their own ID.
    if (!link || MainGrid->GetGridCell(0, row).trimmed().isEmpty())
        return;
    TLedgerRequest req;
    req.RightNo = RightNo;
    req.Kind = QLatin1Char('S');
    req.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    req.GoodsID = link->Cells(1, row);
    req.PositionID = QStringLiteral("00000");
    req.DepartmentID = QStringLiteral("00000");
    req.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(req);
}

// Returns null when the date choice is cancelled or the load fails. The caller does not own the
// window: it deletes itself on close, so close is the only clean-up on the early returns.
TfrmQueryProvideClientSell* ShowSupplierWareSaleStat(int rightNo, const QString& supplierId, const QString& focusId)
{
    QPointer<TfrmQueryProvideClientSell> w = new TfrmQueryProvideClientSell;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->SupplierID = supplierId;
    if (!SelectDateRange(QStringLiteral("请输入统计时间段"), w->StartDateText, w->EndDateText, false)) {
        w->close();
        return nullptr;
    }
    // The title and the server call read these two, so they are copied before the set-up and the
    // load.
    w->BeginDate = w->StartDateText;
    w->EndDate = w->EndDateText;
    w->SetupQueryGrid();
    TStockWaitCursor wait;
    if (!w->LoadData()) {
        // The QPointer is null if the window has been deleted in the meantime, so it is checked
        // before the call.
        if (w)
            w->close();
        return nullptr;
    }
    // Taken from the box so that the first fill agrees with the filter the user sees.
    w->FilterMode = w->cbxFilter->currentIndex();
    w->FillRows();
    w->ShowForm();
    return w;
}
