/*
 * Two-step modal picker: a list of source bills, then a list of the goods lines on the chosen
 * bills, both served by one dialog class whose Mode text is SELECT_BILL or SELECT_WARE.
 * SelectSourceBills runs the first step, and its select action either closes with the bill data
 * alone or opens a second instance through SelectSourceWares. The goods step copies ticked lines
 * into the caller's HandOverGrid. In both steps MainGrid holds what the user sees, while its link
 * grid holds IDs and raw values under the same row numbers. Confirmed is what tells the callers
 * that a pick was made.
 */
#include "bills/source/uQueryCommBuyAndSals.h"

#include "bills/source/SourceBillCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// The kinds handled as orders: for these the delivery date column is filled and, with option 40
// on, the audit check in tbSelectClick runs. The list is a function-local static, so it is built
// on first call and allKinds can rely on it whatever the initialisation order.
const QStringList& orderKinds()
{
    static const QStringList k{QStringLiteral("JHX"), QStringLiteral("JHJ"), QStringLiteral("JHD"),
                               QStringLiteral("SHB"), QStringLiteral("SHD"), QStringLiteral("PSJH")};
    return k;
}

// Built from orderKinds plus the other kinds, so a kind added to the order list is accepted by
// IsSourceBillKind as well.
const QStringList& allKinds()
{
    static const QStringList k = orderKinds() + QStringList{
        QStringLiteral("SELL"), QStringLiteral("STOCK"), QStringLiteral("PSRK"), QStringLiteral("PSCK"),
        QStringLiteral("CON"), QStringLiteral("SON"), QStringLiteral("BORROW"), QStringLiteral("LEND"),
        QStringLiteral("WEIXIUIN"), QStringLiteral("WEIXIUOUT"), QStringLiteral("SMFW")};
    return k;
}

// Hand-over columns of the line step (1-based as the callers read them).
enum HandOver : int {
    // Callers read these columns by number, so a new entry belongs just before hoColumns;
    // inserting one earlier would shift the later ones. hoColumns comes out as 44, which makes
    // room for index 0 and the values 1 to 43.
    hoWare = 1, hoStock, hoQty, hoDiscount, hoCostPrice, hoPrice, hoDiscPrice, hoTaxPrice, hoBlock, hoProduce,
    hoOverdue, hoGerm, hoInspect, hoTaxSum, hoCostingName, hoTaxRate, hoMemo, hoBillId, hoBillType, hoDetailId,
    hoPosition, hoReferRate, hoReferQty, hoCostingMode, hoWareNumber, hoFigureLength, hoFigureWidth,
    hoFigureHeight, hoFigureColor, hoFigureCustom1, hoFigureCustom2, hoUnitNo, hoUnitId, hoUnitName, hoUnitRate,
    hoCouponNo, hoCouponSum, hoTicketQty, hoTicketPrice, hoTicketSum, hoTicketDiff, hoPromote, hoRetail,
    hoColumns
};

// The line list's link grid: the values the hand-over needs beyond the shown columns.
enum LineLink : int {
    // Numbering runs from llWare = 1 to llRetail = 30, and llColumns is fixed at 40, so a few
    // entries can be added without raising it. The six llFigure entries must stay adjacent and in
    // the same order as the hoFigure ones, because tbOpenClick copies them by offset.
    llWare = 1, llStock, llBillId, llBillType, llDetailId, llPosition, llReferRate, llReferQty, llUnitNo, llUnitId,
    llUnitRate, llCostPrice, llCostingMode, llWareNumber, llFigureLength, llFigureWidth, llFigureHeight,
    llFigureColor, llFigureCustom1, llFigureCustom2, llDiscPrice, llTaxPrice, llCouponNo, llCouponSum, llPromote,
    llTicketQty, llTicketPrice, llTicketSum, llTicketDiff, llRetail, llColumns = 40
};

// Link columns of the bill list. The numbers are written out and index 2 is not assigned;
// blColumns must stay above the highest index in use, now 18.
enum BillLink : int {
    blBillId = 1, blClient = 3, blPerson = 4, blStock = 5, blBranch = 6, blServeRequire = 7, blServeMethod = 8,
    blCustomerIdea = 9, blServeMemo = 10, blBillType = 11, blFreight = 12,
    blFreightName = 13, blCouponNo = 14, blCouponSum = 15, blShopState = 16, blGridMode = 17, blPayee = 18,
    blColumns = 21
};

// The tick is stored as cell text, so the same constant has to be used for writing and for
// comparing.
const QString kTick = QStringLiteral("√");

// A column absent from the result set reads as empty text instead of failing, so the loaders can
// ask for fields that not every query delivers.
QString field(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

// Same tolerance as field, with 0.0 for an absent column; a caller cannot tell that apart from a
// stored zero.
double number(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsFloat() : 0.0;
}

// Keeps the first ten characters, so a text laid out as yyyy-MM-dd HH:mm:ss loses its time part.
// Shorter or empty text passes through unchanged.
QString dateText(TClientDataSet& ds, const char* name) { return field(ds, name).left(10); }

// Sizes the grid from the captions, so the position in the list becomes the design index used by
// the loaders. A column without a matching width gets 80.
void setupColumns(TStringExGrid* g, const QStringList& captions, const QList<int>& widths)
{
    g->SetColCount(captions.size());
    for (int c = 0; c < captions.size(); ++c) {
        TGridCol* col = g->GridCol(c);
        col->SetCaption(captions[c]);
        // The width is set on the column object and on the grid itself, so that both hold the same
        // value.
        col->Width = widths.value(c, 80);
        g->SetColWidths(c, col->Width);
        col->SetReadOnly(true);
    }
}

// Builds the four settings names for a window position, for example SELBILL_LEFT_SHB for kind SHB.
// Mode is not part of the name, so the bill step and the goods step of one kind share a stored
// position, and the one that closes last sets it.
void iniKeys(const QString& kind, QString keys[4])
{
    keys[0] = QStringLiteral("SELBILL_LEFT_") + kind;
    keys[1] = QStringLiteral("SELBILL_TOP_") + kind;
    keys[2] = QStringLiteral("SELBILL_WIDTH_") + kind;
    keys[3] = QStringLiteral("SELBILL_HEIGHT_") + kind;
}

} // namespace

// Normalises like the two entry functions do, so " shb " is accepted as SHB.
bool IsSourceBillKind(const QString& kind) { return allKinds().contains(kind.trimmed().toUpper()); }

TfrmQueryCommBuyAndSals::TfrmQueryCommBuyAndSals(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmQueryCommBuyAndSals"));
    auto* v = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    auto item = [this](const char* name, const QString& caption) {
        QAction* a = ToolBar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    tbDate = item("tbDate", QStringLiteral("时间段"));
    tbSelect = item("tbSelect", QStringLiteral("选择"));
    tbOpen = item("tbOpen", QStringLiteral("确定"));
    tbAll = item("tbAll", QStringLiteral("全选"));
    tbDel = item("tbDel", QStringLiteral("全清"));
    tbExit = item("tbExit", QStringLiteral("退出"));
    v->addWidget(ToolBar);

    auto* filters = new QHBoxLayout;
    lblWareName = new QLabel(QStringLiteral("包含商品"), this);
    lblWareName->setObjectName(QStringLiteral("lblWareName"));
    edtWareName = new TExEdit(this);
    edtWareName->setObjectName(QStringLiteral("edtWareName"));
    lblOverFilter = new QLabel(QStringLiteral("单据过滤"), this);
    cbxOverFilter = new QComboBox(this);
    cbxOverFilter->setObjectName(QStringLiteral("cbxOverFilter"));
    cbxOverFilter->addItems({QStringLiteral("未完成单据"), QStringLiteral("所有的单据")});
    filters->addWidget(lblWareName);
    filters->addWidget(edtWareName, 1);
    filters->addWidget(lblOverFilter);
    filters->addWidget(cbxOverFilter);
    v->addLayout(filters);

    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The link grid has to exist before the column setup and the loaders call LinkGrid().
    MainGrid->SetCreateLinkGrid(true);
    v->addWidget(MainGrid, 1);

    connect(tbDate, &QAction::triggered, this, [this] { tbDateClick(); });
    connect(tbSelect, &QAction::triggered, this, [this] { tbSelectClick(); });
    connect(tbOpen, &QAction::triggered, this, [this] { tbOpenClick(); });
    connect(tbAll, &QAction::triggered, this, [this] { tbAllClick(); });
    connect(tbDel, &QAction::triggered, this, [this] { tbDelClick(); });
    connect(tbExit, &QAction::triggered, this, [this] { tbExitClick(); });
    // Connected after addItems, because filling an empty combo box moves its index from -1 to 0
    // and emits this signal. The Mode test keeps the goods step from loading bills into its grid.
    connect(cbxOverFilter, &QComboBox::currentIndexChanged, this, [this] {
        if (Mode == QLatin1String("SELECT_BILL"))
            LoadSourceBills();
    });
    edtWareName->OnButtonClick = [this](QObject*) { LoadSourceBills(edtWareName->text()); };
    // A double click ticks a line in the goods step, but picks the bill and moves on in the bill
    // step.
    MainGrid->OnDblClick = [this](QObject*) {
        if (Mode == QLatin1String("SELECT_WARE"))
            ToggleTick(MainGrid->Row());
        else
            tbSelectClick();
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Setting the key to 0 marks it as used, so the grid does not also act on Enter.
            key = 0;
            Mode == QLatin1String("SELECT_WARE") ? tbOpenClick() : tbSelectClick();
        } else if (key == Qt::Key_Space && Mode == QLatin1String("SELECT_WARE")) {
            key = 0;
            ToggleTick(MainGrid->Row());
        }
    };
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) { UpdateToolbar(); };
    resize(820, 480);
    FormCreate();
}

TfrmQueryCommBuyAndSals::~TfrmQueryCommBuyAndSals() = default;

bool TfrmQueryCommBuyAndSals::orderKind() const { return orderKinds().contains(SourceKind); }

// True only for kind SHB in the two industries YY and YX. SetupBillColumns and LoadSourceBills
// both ask this, which keeps the ten extra columns and the data written to them in step.
bool TfrmQueryCommBuyAndSals::prescriptions() const
{
    const QString industry = AppInfo().IndustryCode;
    return SourceKind == QLatin1String("SHB") && (industry == QLatin1String("YY") || industry == QLatin1String("YX"));
}

// Needs SourceKind set beforehand, since prescriptions() decides whether columns 12 to 21 are
// added. It must also run before LoadSourceBills, which writes by these column numbers.
void TfrmQueryCommBuyAndSals::SetupBillColumns()
{
    setWindowTitle(QStringLiteral("选择单据列表"));
    setupColumns(MainGrid,
                 {QStringLiteral("行号"), QStringLiteral("单据编号"), QStringLiteral("日期"), QStringLiteral("单位"),
                  QStringLiteral("经手人"), QStringLiteral("仓库"), QStringLiteral("部门"), QStringLiteral("交货日期"),
                  QStringLiteral("结算单位"), QStringLiteral("附加说明"), QStringLiteral("摘要"), QStringLiteral("备注")},
                 {40, 130, 90, 160, 80, 100, 80, 90, 120, 120, 120, 120});
    if (prescriptions()) {
        const QStringList more{QStringLiteral("科别"), QStringLiteral("处方来源"), QStringLiteral("处方医生"),
                               QStringLiteral("患者姓名"), QStringLiteral("患者证件号"), QStringLiteral("患者年龄"),
                               QStringLiteral("患者性别"), QStringLiteral("患者电话"), QStringLiteral("患者住址"),
                               QStringLiteral("处方类型")};
        // The fixed list fills columns 0 to 11, so the extra ones start at 12 and the count
        // becomes 22. LoadSourceBills lists its ten field names in the same order as these
        // captions.
        MainGrid->SetColCount(12 + more.size());
        for (int i = 0; i < more.size(); ++i) {
            TGridCol* col = MainGrid->GridCol(12 + i);
            col->SetCaption(more[i]);
            col->Width = 90;
            MainGrid->SetColWidths(12 + i, 90);
            col->SetReadOnly(true);
        }
    }
    MainGrid->LinkGrid()->SetColCount(blColumns);
    // Confirming and ticking belong to the goods step; here tbSelect does the picking.
    tbOpen->setVisible(false);
    tbAll->setVisible(false);
    tbDel->setVisible(false);
}

// Lays out the goods step. SourceKind must be set first because it decides which columns are
// hidden, and the order of the captions fixes the column numbers used by LoadSourceLines and
// tbOpenClick.
void TfrmQueryCommBuyAndSals::SetupLineColumns()
{
    setWindowTitle(QStringLiteral("选择商品列表"));
    setupColumns(MainGrid,
                 {QStringLiteral("行号"), QStringLiteral("选中"), QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                  QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("单位"), QStringLiteral("数量"),
                  QStringLiteral("折扣率"), QStringLiteral("成本单价"), QStringLiteral("单价"), QStringLiteral("批号"),
                  QStringLiteral("生产日期"), QStringLiteral("含税金额"), QStringLiteral("成本方式"), QStringLiteral("税额"),
                  QStringLiteral("备注"), GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位")),
                  QStringLiteral("保质期"), QStringLiteral("批号I"), QStringLiteral("批号II")},
                 {40, 40, 100, 160, 80, 80, 50, 70, 60, 70, 70, 80, 90, 80, 70, 50, 100, 80, 90, 80, 80});
    MainGrid->LinkGrid()->SetColCount(llColumns);
    // A hidden column moves to the end: the columns are found, written and read by design index.
    if (SourceKind == QLatin1String("CON") || SourceKind == QLatin1String("SON"))
        for (int c : {5, 6, 10, 12})
            MainGrid->HideCol(MainGrid->GetColByColIndex(c));
    // Period, selection and filters act on the bill list, so the goods step does without them.
    tbDate->setVisible(false);
    tbSelect->setVisible(false);
    lblWareName->hide();
    edtWareName->hide();
    lblOverFilter->hide();
    cbxOverFilter->hide();
}

// Rebuilds the list from the current filters, period and optional goods name. Both grids are
// cleared first, since leftover link IDs would make blank rows look like bills.
void TfrmQueryCommBuyAndSals::LoadSourceBills(const QString& wareName)
{
    MainGrid->ClearAllRows();
    MainGrid->LinkGrid()->ClearAllRows();
    ycb::source::TSourceBillFilter f;
    f.kind = SourceKind;
    f.companyId = CompanyID;
    // Entry 0 of the combo box means unfinished bills only, so the order of its two items matters.
    f.openOnly = cbxOverFilter->currentIndex() == 0;
    f.clientId = ClientFilter;
    f.personId = PersonFilter;
    f.stockId = StockFilter;
    f.dateFrom = DateFrom;
    f.dateTo = DateTo;
    f.wareName = wareName;
    TClientDataSet ds;
    const int code = ycb::source::SrvSourceBillList(f, ds);
    int row = 0;
    // A result of -2 or a closed data set is treated as an empty list; no message is shown here.
    if (code != -2 && ds.Active()) {
        TStringExGrid* link = MainGrid->LinkGrid();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // Row 0 is the header, so the first record goes to row 1 and the grid must hold row +
            // 1 rows before the cells are written.
            ++row;
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 1);
            MainGrid->SetGridCell(0, row, QString::number(row));
            MainGrid->SetGridCell(1, row, field(ds, "Number"));
            MainGrid->SetGridCell(2, row, dateText(ds, "Date"));
            MainGrid->SetGridCell(3, row, field(ds, "szClientName"));
            MainGrid->SetGridCell(4, row, field(ds, "szPersonName"));
            MainGrid->SetGridCell(5, row, field(ds, "szStockName"));
            MainGrid->SetGridCell(6, row, field(ds, "szBranchName"));
            if (orderKind())
                MainGrid->SetGridCell(7, row, dateText(ds, "ToDate"));
            MainGrid->SetGridCell(8, row, field(ds, "szPayeeName"));
            MainGrid->SetGridCell(9, row, field(ds, "Memo"));
            MainGrid->SetGridCell(10, row, field(ds, "summary"));
            MainGrid->SetGridCell(11, row, field(ds, "MemoOne"));
            if (prescriptions()) {
                const char* more[] = {"PrescribeClass", "PrescribeSource", "PrescribeDoctor", "PatientName", "PatientIdent",
                                      "PatientAge", "PatientSex", "PatientPhone", "PatientAddress", "PrescribeType"};
                for (int i = 0; i < 10; ++i)
                    MainGrid->SetGridCell(12 + i, row, field(ds, more[i]));
            }
            // The link cells go into the same row number as the visible ones. Later code finds the
            // bill of a row by that number alone, and an empty blBillId marks a row without a
            // bill.
            link->SetCells(blBillId, row, field(ds, "BillID"));
            link->SetCells(blClient, row, field(ds, "ClientID"));
            link->SetCells(blPerson, row, field(ds, "PersonID"));
            link->SetCells(blStock, row, field(ds, "StockID"));
            link->SetCells(blBranch, row, field(ds, "BranchID"));
            link->SetCells(blServeRequire, row, field(ds, "ServeRequire"));
            link->SetCells(blServeMethod, row, field(ds, "ServeMethod"));
            link->SetCells(blCustomerIdea, row, field(ds, "CustomerIdea"));
            link->SetCells(blServeMemo, row, field(ds, "ServeMemo"));
            link->SetCells(blBillType, row, field(ds, "BillType"));
            link->SetCells(blFreight, row, field(ds, "FreightID"));
            link->SetCells(blFreightName, row, field(ds, "szFreightName"));
            link->SetCells(blCouponNo, row, field(ds, "WXCouponNumber"));
            link->SetCells(blCouponSum, row, field(ds, "WXCouponTotal"));
            link->SetCells(blShopState, row, field(ds, "ShopBgState"));
            link->SetCells(blGridMode, row, field(ds, "SizeGridMode"));
            link->SetCells(blPayee, row, field(ds, "PayeeID"));
        }
        ds.Close();
    }
    m_rows = row;
    // Pads the grid to at least 28 rows: 3 bills leave rows 4 to 27 blank, while 40 bills give 41
    // rows. Code that walks the rows therefore has to skip blank ones.
    MainGrid->SetRowCount(qMax(28, row + 1));
    if (row > 0)
        MainGrid->SetRow(1);
    UpdateToolbar();
}

// Loads the lines of the bills in BillIDs, a comma-separated list, so one list can mix lines of
// several bills. llBillId and llDetailId keep track of where a line came from.
void TfrmQueryCommBuyAndSals::LoadSourceLines()
{
    MainGrid->ClearAllRows();
    MainGrid->LinkGrid()->ClearAllRows();
    TClientDataSet ds;
    const int code = ycb::source::SrvSourceBillLines(SourceKind, CompanyID, BillIDs, ShowAllLines != 0, ds);
    int row = 0;
    if (code != -2 && ds.Active()) {
        TStringExGrid* link = MainGrid->LinkGrid();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++row;
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 1);
            MainGrid->SetGridCell(0, row, QString::number(row));
            MainGrid->SetGridCell(2, row, field(ds, "CodeName"));
            MainGrid->SetGridCell(3, row, field(ds, "LongName"));
            MainGrid->SetGridCell(4, row, field(ds, "Standard"));
            MainGrid->SetGridCell(5, row, field(ds, "WareType"));
            MainGrid->SetGridCell(6, row, field(ds, "UnitName"));
            // Quantity, discount and prices are shown as text rounded by their number kind, and
            // tbOpenClick hands several of them on in that form.
            MainGrid->SetGridCell(7, row, RoundByKindText(dkQuantity, number(ds, "Quantity")));
            MainGrid->SetGridCell(8, row, RoundByKindText(dkDiscount, number(ds, "Discount")));
            MainGrid->SetGridCell(9, row, RoundByKindText(dkPrice, number(ds, "CostPrice")));
            MainGrid->SetGridCell(10, row, RoundByKindText(dkPrice, number(ds, "Price")));
            MainGrid->SetGridCell(11, row, field(ds, "BlockNumber"));
            MainGrid->SetGridCell(12, row, dateText(ds, "ProduceDate"));
            MainGrid->SetGridCell(13, row, RoundByKindText(dkAmount, number(ds, "TaxSumTo")));
            MainGrid->SetGridCell(14, row, GetCostingMethodName(int(number(ds, "CostingMode"))));
            // The stored rate is a fraction and is shown as a percentage, so 0.13 appears as 13;
            // the hand-over carries the percentage too.
            MainGrid->SetGridCell(15, row, RoundByKindText(dkTaxRate, number(ds, "Tax") * 100));
            MainGrid->SetGridCell(16, row, field(ds, "Memo"));
            MainGrid->SetGridCell(17, row, field(ds, "PositionName"));
            MainGrid->SetGridCell(18, row, dateText(ds, "OverdueDate"));
            MainGrid->SetGridCell(19, row, field(ds, "GermNumber"));
            MainGrid->SetGridCell(20, row, field(ds, "InspectNO"));
            // Pairs a link column with its field name, so a new hidden value needs an enum entry
            // and a pair here. The values are stored as the field's own text, without the rounding
            // used for display.
            const std::pair<int, const char*> links[] = {
                {llWare, "SelfID"}, {llStock, "StockID"}, {llBillId, "BillID"}, {llBillType, "BillType"},
                {llDetailId, "BillDetailID"}, {llPosition, "PositionID"}, {llReferRate, "ReferUnitRate"},
                {llReferQty, "ReferQuantity"}, {llUnitNo, "UnitNo"}, {llUnitId, "UnitID"}, {llUnitRate, "UnitRate"},
                {llCostPrice, "CostPrice"}, {llCostingMode, "CostingMode"}, {llWareNumber, "WareNumber"},
                {llFigureLength, "FigureLength"}, {llFigureWidth, "FigureWidth"}, {llFigureHeight, "FigureHeight"},
                {llFigureColor, "FigureColor"}, {llFigureCustom1, "FigureCustom1"}, {llFigureCustom2, "FigureCustom2"},
                {llDiscPrice, "DiscountPrice"}, {llTaxPrice, "TaxPrice"}, {llCouponNo, "WXCouponNumber"},
                {llCouponSum, "WXCouponTotal"}, {llPromote, "PromoteID"}, {llTicketQty, "TicketQuantity"},
                {llTicketPrice, "TicketPrice"}, {llTicketSum, "TicketSumTo"}, {llTicketDiff, "TicketDifference"},
                {llRetail, "RetailPrice"}};
            for (const auto& [col, name] : links)
                link->SetCells(col, row, field(ds, name));
        }
        ds.Close();
    }
    m_rows = row;
    MainGrid->SetRowCount(qMax(18, row + 1));
    if (row > 0) {
        MainGrid->SetRow(1);
        // Without this right the cost price column is masked from row 1 down, and for three of the
        // order kinds the price and the tax-inclusive amount as well. It has to follow the fill,
        // which would otherwise write the figures back.
        if (!CheckRight(529, 1, false)) {
            ycb::MaskGridColumn(*MainGrid, 9, 1);
            if (SourceKind == QLatin1String("JHX") || SourceKind == QLatin1String("JHJ")
                || SourceKind == QLatin1String("JHD")) {
                ycb::MaskGridColumn(*MainGrid, 10, 1);
                ycb::MaskGridColumn(*MainGrid, 13, 1);
            }
        }
    }
    UpdateToolbar();
}

// Picking is possible only while the current row carries a bill ID, so blank padding rows disable
// the button. In the goods step nothing changes.
void TfrmQueryCommBuyAndSals::UpdateToolbar()
{
    if (Mode == QLatin1String("SELECT_BILL"))
        tbSelect->setEnabled(!MainGrid->LinkGrid()->Cells(blBillId, MainGrid->Row()).isEmpty());
}

// Reloads only when the period dialog is confirmed.
void TfrmQueryCommBuyAndSals::tbDateClick()
{
    if (SelectDateRange(QStringLiteral("请输入统计时间段"), DateFrom, DateTo, false))
        LoadSourceBills();
}

// Collects the highlighted bills plus the current row, fills the header data for the caller and
// decides whether a goods step follows. The result is built in a local object and stored in Chosen
// after the loop, so a refused mix of clients leaves the earlier state untouched.
void TfrmQueryCommBuyAndSals::tbSelectClick()
{
    if (Mode != QLatin1String("SELECT_BILL"))
        return;
    QStringList ids, numbers;
    TSourceBillPick c;
    TStringExGrid* link = MainGrid->LinkGrid();
    QString previousClient;
    bool any = false;
    const bool service = SourceKind == QLatin1String("SMFW");
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString id = link->Cells(blBillId, r);
        // The current row counts even when it is not highlighted, so a plain click followed by
        // Enter is enough.
        if (id.isEmpty() || !(MainGrid->GetRowSelected(r) || r == MainGrid->Row()))
            continue;
        const QString client = link->Cells(blClient, r);
        // Each picked bill is compared with the one before it, which is enough to ensure that all
        // share one client. The any flag is needed because an empty client ID is a possible value
        // too.
        if (any && client != previousClient) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("不能将不同单位的订单合并，请重新选择。"),
                            QStringLiteral("myok"), answer);
            return;
        }
        any = true;
        previousClient = client;
        ids << id;
        numbers << MainGrid->GetGridCell(1, r);
        // These fields are overwritten on every pass, so with several bills the header data comes
        // from the lowest picked row, while IDs and numbers are accumulated.
        c.clientId = client;
        c.clientName = MainGrid->GetGridCell(3, r);
        c.personId = link->Cells(blPerson, r);
        c.personName = MainGrid->GetGridCell(4, r);
        c.stockId = link->Cells(blStock, r);
        c.stockName = MainGrid->GetGridCell(5, r);
        c.branchId = link->Cells(blBranch, r);
        c.branchName = MainGrid->GetGridCell(6, r);
        c.payeeId = link->Cells(blPayee, r);
        c.payeeName = MainGrid->GetGridCell(8, r);
        c.additionalNote = MainGrid->GetGridCell(9, r);
        c.summary = MainGrid->GetGridCell(10, r);
        c.memo = MainGrid->GetGridCell(11, r);
        c.sourceBillType = link->Cells(blBillType, r).toInt();
        c.freightId = link->Cells(blFreight, r);
        c.freightName = link->Cells(blFreightName, r);
        c.couponNumber = link->Cells(blCouponNo, r);
        c.couponTotal = ParseFloat(link->Cells(blCouponSum, r));
        c.shopState = link->Cells(blShopState, r).toInt();
        // An empty or non-numeric cell converts to 0 and is raised to 1, so the caller receives at
        // least 1.
        c.gridMode = qMax(1, link->Cells(blGridMode, r).toInt());
        if (service) {
            // A service record takes the service bill's request, method, opinion and memo.
            c.stockId = link->Cells(blServeRequire, r);
            c.stockName = link->Cells(blServeMethod, r);
            c.additionalNote = link->Cells(blCustomerIdea, r);
            c.summary = link->Cells(blServeMemo, r);
            break; // and belongs to one service bill
        }
    }
    if (ids.isEmpty())
        return;
    // Bills 12 and 15 become "12,15"; numbers are joined in the same order, so positions in both
    // texts match.
    c.billIds = ids.join(u',');
    c.billNumbers = numbers.join(u',');
    Chosen = c;
    BillIDs = c.billIds;
    // Service bills and BillsOnly 2 end here: the caller gets header data and IDs, and
    // HandOverGrid is not filled.
    if (service || BillsOnly == 2) {
        Confirmed = true;
        accept();
        return;
    }
    // For order kinds under option 40, the query looks for bills whose type asks for audit level 1
    // to 5 while the auditor field of that level is empty. Only the field of the required level is
    // tested: for level 3 that is AuditingMan3.
    if (orderKind() && SysOption(40)) {
        // The IDs are the list's own numbers, so the text holds nothing typed by the user.
        const int waiting = SrvPrepareSQL(
            QStringLiteral("SELECT * FROM AAAAABJ D INNER JOIN AAAAAAL I ON D.BillType = I.BillType WHERE D.BillID In (")
            + BillIDs
            + QStringLiteral(") And ((I.Auditing = 1) AND (D.AuditingMan = '') OR (I.Auditing = 2) AND (D.AuditingMan2 = '') OR "
                             "(I.Auditing = 3) AND (D.AuditingMan3 = '') OR (I.Auditing = 4) AND (D.AuditingMan4 = '') OR "
                             "(I.Auditing = 5) AND (D.AuditingMan5 = ''))"));
        // Stopping here keeps the bill list open, so the user can pick another bill; Chosen and
        // BillIDs are simply replaced by the next pick.
        if (waiting == 0) {
            QString answer;
            const QString industry = AppInfo().IndustryCode;
            if (industry == QLatin1String("YY") || industry == QLatin1String("YX"))
                ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该处方单未审核完成，请先联系审核员！"),
                                QStringLiteral("myok"), answer);
            else
                ShowMessageForm(QStringLiteral("错误"), QStringLiteral("该单据启用了多级审核，该张单据未审核完成！"),
                                QStringLiteral("myok"), answer, QStringLiteral("stop"));
            return;
        }
    }
    // The goods step runs as a nested modal dialog. If it is cancelled, or no hand-over grid was
    // given, this dialog stays open and unconfirmed. The combo index is passed as showAll, so the
    // "all bills" choice also shows all lines.
    if (HandOverGrid
        && SelectSourceWares(RightNumber, BillIDs, SourceKind, *HandOverGrid, cbxOverFilter->currentIndex(), CompanyID)) {
        Confirmed = true;
        accept();
    }
}

// Flips the tick of one line. The header, rows out of range and padding rows are ignored; a row
// counts as a line when its goods name in column 3 is not empty.
void TfrmQueryCommBuyAndSals::ToggleTick(int row)
{
    if (row <= 0 || row >= MainGrid->RowCount() || MainGrid->GetGridCell(3, row).isEmpty())
        return;
    MainGrid->SetGridCell(1, row, MainGrid->GetGridCell(1, row) == kTick ? QString() : kTick);
}

// Uses the same goods name test as ToggleTick, since a ticked padding row would be handed over as
// an empty line.
void TfrmQueryCommBuyAndSals::tbAllClick()
{
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->GetGridCell(3, r).isEmpty())
            MainGrid->SetGridCell(1, r, kTick);
}

void TfrmQueryCommBuyAndSals::tbDelClick()
{
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        MainGrid->SetGridCell(1, r, QString());
}

// Rewrites the caller's grid with the ticked lines, packed from row 1: ticks in rows 2 and 5 end
// up in rows 1 and 2. Whatever the grid held before is dropped at the start, even if nothing turns
// out to be ticked.
void TfrmQueryCommBuyAndSals::tbOpenClick()
{
    if (Mode != QLatin1String("SELECT_WARE") || !HandOverGrid)
        return;
    TStringExGrid& h = *HandOverGrid;
    h.ClearAllRows();
    h.SetColCount(hoColumns);
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (MainGrid->GetGridCell(1, r) != kTick)
            continue;
        ++n;
        if (n >= h.RowCount())
            h.SetRowCount(n + 1);
        // The three helpers work on the current pair of rows: put writes to row n of the hand-over
        // grid, shown reads the visible cell and linked the hidden one of source row r.
        auto put = [&](int col, const QString& text) { h.SetCells(col, n, text); };
        auto shown = [&](int col) { return MainGrid->GetGridCell(col, r); };
        auto linked = [&](int col) { return link->Cells(col, r); };
        put(hoWare, linked(llWare));
        put(hoStock, linked(llStock));
        put(hoQty, shown(7));
        put(hoDiscount, shown(8));
        // Taken from the link grid, so the value is the loaded one and not the rounded or masked
        // text of column 9.
        put(hoCostPrice, linked(llCostPrice));
        // A price displayed as "..." is passed on as empty text, so the placeholder does not reach
        // the caller as a price.
        put(hoPrice, shown(10) == QLatin1String("...") ? QString() : shown(10));
        put(hoDiscPrice, linked(llDiscPrice));
        put(hoTaxPrice, linked(llTaxPrice));
        put(hoBlock, shown(11));
        put(hoProduce, shown(12));
        put(hoOverdue, shown(18));
        put(hoGerm, shown(19));
        put(hoInspect, shown(20));
        put(hoTaxSum, shown(13));
        put(hoCostingName, shown(14));
        put(hoTaxRate, shown(15));
        put(hoMemo, shown(16));
        put(hoBillId, linked(llBillId));
        put(hoBillType, linked(llBillType));
        put(hoDetailId, linked(llDetailId));
        put(hoPosition, linked(llPosition));
        put(hoReferRate, linked(llReferRate));
        put(hoReferQty, linked(llReferQty));
        put(hoCostingMode, linked(llCostingMode));
        put(hoWareNumber, linked(llWareNumber));
        // Copies the six figure values by offset: link columns 15 to 20 go to hand-over columns 26
        // to 31.
        for (int i = 0; i < 6; ++i)
            put(hoFigureLength + i, linked(llFigureLength + i));
        put(hoUnitNo, linked(llUnitNo));
        put(hoUnitId, linked(llUnitId));
        put(hoUnitName, shown(6));
        put(hoUnitRate, linked(llUnitRate));
        put(hoCouponNo, linked(llCouponNo));
        put(hoCouponSum, linked(llCouponSum));
        put(hoTicketQty, linked(llTicketQty));
        put(hoTicketPrice, linked(llTicketPrice));
        put(hoTicketSum, linked(llTicketSum));
        put(hoTicketDiff, linked(llTicketDiff));
        put(hoPromote, linked(llPromote));
        put(hoRetail, linked(llRetail));
    }
    // Trims the grid to the header plus n lines, so callers can take RowCount() - 1 as the number
    // of lines.
    h.SetRowCount(n + 1);
    if (n == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请你选择一条或多条商品！"), QStringLiteral("myok"),
                        answer);
        return;
    }
    Confirmed = true;
    accept();
}

// Clears Confirmed before closing, because the entry functions look at that flag and not at the
// dialog result.
void TfrmQueryCommBuyAndSals::tbExitClick()
{
    Confirmed = false;
    reject();
}

// Handles Escape and Enter for the whole window and returns without calling the base class, so no
// default dialog action follows. Enter in the goods name box searches; elsewhere it does what
// Enter does in the grid.
void TfrmQueryCommBuyAndSals::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        tbExitClick();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (focusWidget() == edtWareName)
            LoadSourceBills(edtWareName->text());
        else if (Mode == QLatin1String("SELECT_WARE"))
            tbOpenClick();
        else
            tbSelectClick();
        return;
    }
    TfrmBaseEditForm::keyPressEvent(event);
}

// Restores the stored position for this kind. The current geometry serves as the default for each
// value, so a first use keeps the window where it is.
void TfrmQueryCommBuyAndSals::showEvent(QShowEvent* event)
{
    TfrmBaseEditForm::showEvent(event);
    if (Mode == QLatin1String("SELECT_WARE"))
        move(x() + 60, y() + 20);
    QString keys[4];
    iniKeys(SourceKind, keys);
    const QString section = QStringLiteral("ClientConfig");
    const int left = ReadClientIni(keys[0], QString::number(x()), section).toInt();
    const int top = ReadClientIni(keys[1], QString::number(y()), section).toInt();
    const int width = ReadClientIni(keys[2], QString::number(this->width()), section).toInt();
    const int height = ReadClientIni(keys[3], QString::number(this->height()), section).toInt();
    // Unreadable settings convert to 0 and fail this test, so the window cannot come up with no
    // usable size.
    if (width > 100 && height > 100)
        setGeometry(left, top, width, height);
    MainGrid->LoadColCustom();
}

// Accepting and rejecting both pass through here, so position and column layout are saved on
// cancel too. This happens before the base class closes the window.
void TfrmQueryCommBuyAndSals::done(int result)
{
    QString keys[4];
    iniKeys(SourceKind, keys);
    const QString section = QStringLiteral("ClientConfig");
    WriteClientIni(keys[0], QString::number(x()), section);
    WriteClientIni(keys[1], QString::number(y()), section);
    WriteClientIni(keys[2], QString::number(width()), section);
    WriteClientIni(keys[3], QString::number(height()), section);
    MainGrid->SaveColCustom();
    TfrmBaseEditForm::done(result);
}

// Runs the goods step on its own, for callers that already know the bill IDs. The grid is used by
// pointer while the dialog runs. On false its content should not be relied on, since an attempt to
// confirm without ticks already clears it.
bool SelectSourceWares(int rightNumber, const QString& billIds, const QString& kind, TStringExGrid& handOver,
                       int showAll, const QString& companyId)
{
    TfrmQueryCommBuyAndSals dlg(QApplication::activeWindow());
    dlg.Mode = QStringLiteral("SELECT_WARE");
    dlg.RightNumber = rightNumber;
    dlg.BillIDs = billIds;
    dlg.SourceKind = kind.trimmed().toUpper();
    dlg.HandOverGrid = &handOver;
    dlg.ShowAllLines = showAll;
    dlg.CompanyID = companyId;
    // The properties above must be set first: the setup reads SourceKind, and the load reads the
    // IDs, company and ShowAllLines. Columns come before data because the loader writes by column
    // number.
    dlg.SetupLineColumns();
    dlg.LoadSourceLines();
    ExecModal(dlg);
    return dlg.Confirmed;
}

// Uses pick for both request and result: client, person and stock go in as filters and come back
// as the chosen bill's values. The bill IDs, numbers and type are reset at once, so they are empty
// after a cancel, while the filters stay as given.
bool SelectSourceBills(TSourceBillPick& pick)
{
    pick.billNumbers.clear();
    pick.billIds.clear();
    pick.sourceBillType = 0;
    TfrmQueryCommBuyAndSals dlg(QApplication::activeWindow());
    dlg.Mode = QStringLiteral("SELECT_BILL");
    dlg.RightNumber = pick.rightNumber;
    dlg.BillsOnly = pick.mode;
    dlg.SourceKind = pick.kind.trimmed().toUpper();
    dlg.CompanyID = pick.companyId;
    dlg.HandOverGrid = pick.handOver;
    dlg.ClientFilter = pick.clientId;
    dlg.PersonFilter = pick.personId;
    dlg.StockFilter = pick.stockId;
    dlg.SetupBillColumns();
    // With askPeriod 1 the period is asked before the first load; cancelling that question ends
    // the whole pick without showing the list.
    if (pick.askPeriod == 1
        && !SelectDateRange(QStringLiteral("请输入统计时间段"), dlg.DateFrom, dlg.DateTo, false))
        return false;
    dlg.LoadSourceBills();
    ExecModal(dlg);
    if (!dlg.Confirmed)
        return false;
    // Chosen holds only bill data, so the request fields are copied back in before pick is
    // replaced as a whole. A new request field in TSourceBillPick has to be added here, or it is
    // lost after a successful pick.
    TSourceBillPick c = dlg.Chosen;
    c.rightNumber = pick.rightNumber;
    c.mode = pick.mode;
    c.askPeriod = pick.askPeriod;
    c.kind = pick.kind;
    c.companyId = pick.companyId;
    c.handOver = pick.handOver;
    pick = c;
    return true;
}
