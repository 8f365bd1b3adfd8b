/*
 * Runs the counting sheet of one warehouse and employee over two grids with common row numbers:
 * hidden GridTemp holds the data, visible MainGrid shows it, and each has a link grid with the
 * units of its rows. Loading fills GridTemp, RefreshSheetView copies it into MainGrid, and
 * RecalcCheckRow works out the differences. Typed counts travel back through LeaveCell, and
 * SaveCheckSheet reads GridTemp. Code that adds or removes rows must therefore change GridTemp
 * first and then refresh. ShowStockCheckSheet asks the options, sets the fields and opens the
 * sheet for counting or for viewing.
 */
#include "bills/stocktake/uQueryStockCheckedBill.h"

#include "bills/stocktake/StocktakeCalls.h"
#include "bills/stocktake/uEditCheckOptions.h"
#include "bills/stocktake/uStockCheckNumber.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/UnitDisplay.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "forms/uSelectOneDate.h"

#include <QtCore/QDate>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace chk;

namespace {

// The sheet's right is a start value that ShowStockCheckSheet replaces with the caller's number.
constexpr int kSheetRight = 424;
// RefreshSheetView tests this right to decide whether the price and both amount columns show
// numbers or a mask.
constexpr int kCostRight = 529;
const char* const kLostConnection = "连接服务器失败，请检查网络是否正确连接。";
const char* const kSaveFailed = "保存数据失败，请检查网络是否正确连接。";

// An absent field reads as empty text just like a null one, so a single column table can serve
// result sets that differ in their fields.
QString sheetField(TClientDataSet& ds, const QString& name)
{
    TField* f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Follows the rule of sheetField with 0 in place of empty text, so a null quantity enters the
// arithmetic as zero.
double sheetNumber(TClientDataSet& ds, const QString& name)
{
    TField* f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Backing columns and the fields that fill them: from the stored rows, from the whole-stock and
// uncounted lists, and from the stock lines of an added goods. Numbers carry their rounding kind.
struct SheetSource {
    int col;
    // A null name means that this source has no such field. The counted quantity, for one, comes
    // with stored rows but not with the two other sources.
    const char* stored;
    const char* list;
    const char* added;
    int kind; // 0 text, 1 quantity, 2 price, 3 amount
};
// Each entry names its target column, so the order is free. The row number, the warehouse, the
// serial text and the two mixed quantities are not listed because LoadCheckRows sets them itself.
// A name that the result set lacks gives an empty cell or a zero and no error.
const SheetSource kSources[] = {
    {bWare, "SelfID", "SelfID", "SelfID", 0},
    {bPrice, "单价", "Price", nullptr, 2},
    {bRetail, "PriceRetail", "PriceRetail", "零售价", 2},
    {bBook, "库存量", "Quantity", "库存量", 1},
    {bReferBook, "参考库存量", "ReferQuantity", "参考库存量", 1},
    {bAmount, "金额", "SumTo", "金额", 3},
    {bCounted, "盘点数量", nullptr, nullptr, 1},
    {bReferCounted, "参考盘点数量", nullptr, nullptr, 1},
    {bCode, "CodeName", "CodeName", "CodeName", 0},
    {bName, "LongName", "LongName", "LongName", 0},
    {bBarcode, "BarCode", "BarCode", "BarCode", 0},
    {bStandard, "standard", "Standard", "规格", 0},
    {bModel, "WareType", "WareType", "型号", 0},
    {bOrigin, "ProducingArea", "ProducingArea", "ProducingArea", 0},
    {bUnit, "UnitName0", "UnitName0", "UnitName0", 0},
    {bBatch, "批次", "WareOrder", "WareOrder", 0},
    {bStoredId, "GoodIndexID", nullptr, nullptr, 0},
    {bCosting, "成本算法", "CostingMode", "CostingMode", 0},
    {bStoredDate, "日期", nullptr, nullptr, 0},
    {bBook2, "库存量1", nullptr, nullptr, 1},
    {bReferBook2, "参考库存量1", nullptr, nullptr, 1},
    {bBatchCode, "批号", "BlockNumber", "BlockNumber", 0},
    {bProduceDate, "出厂日期", "ProduceDate", "ProduceDate", 0},
    {bExpiry, "保质日期", "OverdueDate", "OverdueDate", 0},
    {bSerial, "StrictSerial", "StrictSerial", "StrictSerial", 0},
    {bPosition, "货位编号", "PositionID", "PositionID", 0},
    {bPositionName, "货位名称", "PositionName", "PositionName", 0},
};

// Visible columns: caption, data type, the backing column copied in (-1 computed).
struct SheetViewCol {
    const char* caption;
    TDataTypePro type;
    int back;
};
// The position of an entry is its column index, so the order must agree with the v constants, and
// the profile columns start right after the last entry. Of the columns marked -1, RefreshSheetView
// fills the row number and RecalcCheckRow the others. The empty caption at the end is replaced in
// the constructor by the configured word for a position.
const SheetViewCol kViewCols[] = {
    {"序号", dpString, -1},
    {"商品编码", dpString, bCode},
    {"商品名称", dpString, bName},
    {"商品条码", dpString, bBarcode},
    {"库存信息|库存量", dpQuantity, bBook},
    {"库存信息|辅助数量", dpString, bBookMixed},
    {"库存信息|参考库存量", dpQuantity, bReferBook},
    {"库存信息|单价", dpPrice, bPrice},
    {"库存信息|金额", dpCurrency, bAmount},
    {"盘点信息|盘点数量", dpQuantity, bCounted},
    {"盘点信息|盘点辅助数量", dpString, -1},
    {"盘点信息|参考盘点数量", dpQuantity, bReferCounted},
    {"盘点信息|盈亏数量", dpQuantity, -1},
    {"盘点信息|盈亏辅助数量", dpString, -1},
    {"盘点信息|参考盈亏数量", dpQuantity, -1},
    {"盘点信息|盈亏金额", dpCurrency, -1},
    {"零售价", dpPrice, bRetail},
    {"批次", dpString, bBatch},
    {"批号", dpString, bBatchCode},
    {"出厂日期", dpString, bProduceDate},
    {"保质日期", dpString, bExpiry},
    {"规格", dpString, bStandard},
    {"型号", dpString, bModel},
    {"产地", dpString, bOrigin},
    {"基本单位", dpString, bUnit},
    {"", dpString, bPositionName},
};

// Extra columns that depend on the industry. Entry i lies at bProfile + i in the backing grid and
// at vProfile + i in the visible one.
struct SheetProfileCol {
    const char* caption;
    const char* field;
};
const SheetProfileCol kPartsProfile[] = {
    {"原厂编码", "oCodeName"}, {"商品图号", "TrueCode"}, {"商品厂牌", "FactoryName"}, {"适用车型", "CarTypeName"},
    {"配件属性", "PartTypeName"}, {"商品来源", "WareSourceCode"}, {"通用件号", "CurrencyCode"}, {"通用车型", "CurrencyCarType"},
};
const SheetProfileCol kPharmacyProfile[] = {
    {"商品种类", "DrugClassName"}, {"剂型", "DrugTypeName"}, {"通用名", "AliasName"}, {"注册商标", "TradeMark"},
    {"批准文号", "PermitCode"}, {"是否为处方药", "OtcFlag"}, {"GSP属性", "GSPAttribName"}, {"装箱规格", "PackStd"},
    {"储藏条件", "StorageCon"},
};

// Other industry codes give an empty list and so no extra columns. The list is built anew at each
// call, and the column counts rely on the code staying the same while a sheet is open.
QList<SheetProfileCol> sheetProfile()
{
    const QString p = AppInfo().IndustryCode;
    if (p == QLatin1String("QX") || p == QLatin1String("QP"))
        return QList<SheetProfileCol>(std::begin(kPartsProfile), std::end(kPartsProfile));
    if (p == QLatin1String("YY") || p == QLatin1String("YX"))
        return QList<SheetProfileCol>(std::begin(kPharmacyProfile), std::end(kPharmacyProfile));
    return {};
}

QString positionTerm()
{
    return GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位"));
}

void sheetMessage(const QString& caption, const QString& text, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

} // namespace

TfrmQueryStockCheckedBill::TfrmQueryStockCheckedBill(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryStockCheckedBill"));
    QueryTitle = QStringLiteral("库存商品盘点单");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    RightNo = kSheetRight;

    auto* header = new QHBoxLayout;
    // The value label comes back through the reference and the caption label as the result,
    // because two of the captions are needed again later.
    const auto pair = [this, header](const QString& caption, QLabel*& value, const char* name) {
        auto* l = new QLabel(caption, pnlTitle);
        value = new QLabel(pnlTitle);
        value->setObjectName(QLatin1String(name));
        header->addWidget(l);
        header->addWidget(value);
        return l;
    };
    pair(QStringLiteral("仓库名称："), lblStock, "lblStock");
    pair(QStringLiteral("盘点日期："), lblCheckDate, "lblCheckDate");
    Label_Position = pair(positionTerm() + QStringLiteral("："), lblPosition, "lblPosition");
    lblPersonCaption = pair(QStringLiteral("职员名称："), lblPerson, "lblPerson");
    lblPersonCaption->installEventFilter(this);
    header->addWidget(new QLabel(QStringLiteral("数量过滤："), pnlTitle));
    cbxStockNumber = new QComboBox(pnlTitle);
    cbxStockNumber->setObjectName(QStringLiteral("cbxStockNumber"));
    header->addWidget(cbxStockNumber);
    cbxShowSecquantity = new QCheckBox(QStringLiteral("计算辅助数量"), pnlTitle);
    cbxShowSecquantity->setObjectName(QStringLiteral("cbxShowSecquantity"));
    header->addWidget(cbxShowSecquantity);
    header->addStretch();
    if (auto* box = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        box->addLayout(header);
    else
        (new QVBoxLayout(pnlTitle))->addLayout(header);

    tbAdd = ToolItem(QStringLiteral("tbAdd"));
    tbDel = ToolItem(QStringLiteral("tbDel"));
    tbSerialNo = ToolItem(QStringLiteral("tbSerialNo"));
    tbAll = ToolItem(QStringLiteral("tbAll"));
    tbClear = ToolItem(QStringLiteral("tbClear"));
    tbNoCheck = ToolItem(QStringLiteral("tbNoCheck"));
    tbCheck = ToolItem(QStringLiteral("tbCheck"));
    tbDraft = ToolItem(QStringLiteral("tbDraft"));
    tbConversion = ToolItem(QStringLiteral("tbConversion"));
    tbDate = ToolItem(QStringLiteral("tbDate"));
    tbSave = ToolItem(QStringLiteral("tbSave"));
    tbAdd->setText(QStringLiteral("增加"));
    tbAll->setText(QStringLiteral("全部商品"));
    tbNoCheck->setText(QStringLiteral("未盘商品"));
    tbCheck->setText(QStringLiteral("已盘商品"));
    tbDraft->setText(QStringLiteral("生成草稿"));
    // All of them are shown here, and SetupSheet later hides those that a view does not offer.
    for (QAction* a : {tbAdd, tbDel, tbSerialNo, tbAll, tbClear, tbNoCheck, tbCheck, tbDraft, tbConversion, tbDate, tbSave})
        a->setVisible(true);
    // The base form writes the work-log line of 增加 and 删除.
    connect(tbAdd, &QAction::triggered, this, [this] {
        // LoadCheckRows and the opening disable tbCheck, so adding works on a freshly loaded sheet
        // and does nothing while that button is enabled.
        if (!tbCheck->isEnabled())
            AddCheckWareByPick();
    });
    connect(tbDel, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbDelClick);
    connect(tbSerialNo, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbSerialNoClick);
    connect(tbAll, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbAllClick);
    connect(tbClear, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbClearClick);
    connect(tbNoCheck, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbNoCheckClick);
    connect(tbCheck, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbCheckClick);
    connect(tbDraft, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbDraftClick);
    connect(tbConversion, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbConversionClick);
    connect(tbDate, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbDateClick);
    connect(tbSave, &QAction::triggered, this, &TfrmQueryStockCheckedBill::tbSaveClick);
    // activated fires for a choice by the user and not for setCurrentIndex, so setting the filter
    // from code neither reloads the sheet nor brings up the notice.
    connect(cbxStockNumber, qOverload<int>(&QComboBox::activated), this, [this](int) { cbxStockNumberChange(); });

    GridTemp = new TStringExGrid(this);
    GridTemp->setObjectName(QStringLiteral("GridTemp"));
    GridTemp->hide();
    WareJobGrid = new TStringExGrid(this);
    WareJobGrid->setObjectName(QStringLiteral("WareJobGrid"));
    WareJobGrid->hide();
    // Each grid gets a link grid for the unit names and rates of its rows. Whoever changes the row
    // count of one must see to the other as well.
    for (TStringExGrid* g : {GridTemp, WareJobGrid, MainGrid}) {
        g->SetCreateLinkGrid(true);
        g->LinkGrid()->SetColCount(tTwinCount);
    }
    GridTemp->SetColCount(BackColCount());
    WareJobGrid->SetColCount(BackColCount());

    // The visible grid: captions, types and what may be edited.
    const QList<SheetProfileCol> profile = sheetProfile();
    QStringList captions, names;
    for (const SheetViewCol& v : kViewCols)
        captions << QString::fromUtf8(v.caption);
    captions[vPositionName] = positionTerm() + QStringLiteral("全名");
    captions[vExpiry] = GetSysParam(QStringLiteral("OverdueName"), QStringLiteral("保质日期"));
    for (const SheetProfileCol& p : profile)
        captions << QString::fromUtf8(p.caption);
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int i = 0; i < MainGrid->ColCount(); ++i) {
        // A column index is fixed, but the position of a column changes when columns are moved or
        // hidden, so the position is looked up each time.
        TGridCol* c = MainGrid->GridCol(MainGrid->GetColByColIndex(i));
        if (!c)
            continue;
        // Columns beyond the fixed table are the industry ones, and they hold text.
        c->SetDataTypePro(i < int(std::size(kViewCols)) ? kViewCols[i].type : dpString);
        if (i == vCode || i == vName)
            c->SetControlType(ctButton);
        else if (i == vAmount || i == vDiffAmount)
            c->SetControlType(ctCurrency);
        // Code, name and the two counts are open for input at first. EnterCell narrows the counts
        // row by row, and SetupSheet closes all four in a view.
        c->SetReadOnly(!(i == vCode || i == vName || i == vCounted || i == vReferCounted));
    }
    if (!TextToBool(GetSysParam(QStringLiteral("UsePos"), QStringLiteral("False")))) {
        // Marked before it is hidden: hiding moves it to the end, and a column marked so is
        // hidden again by the saved layout.
        const int pos = MainGrid->GetColByColIndex(vPositionName);
        MainGrid->GridCol(pos)->IsSystemID = true;
        MainGrid->HideCol(pos);
        Label_Position->hide();
        lblPosition->hide();
    }
    if (!SysOption(24)) {
        for (int col : {vReferDiff, vReferCounted, vReferBook}) {
            // Looked up inside the loop, because hiding one column shifts the positions of those
            // behind it.
            const int pos = MainGrid->GetColByColIndex(col);
            MainGrid->GridCol(pos)->IsSystemID = true;
            MainGrid->HideCol(pos);
        }
    }
    // The same minimum as in RefreshSheetView, so an empty sheet looks alike before and after a
    // load.
    MainGrid->SetRowCount(28);
    // The grid's current cell is still the old one at this point. Its count has to be stored by
    // LeaveCell before EnterCell changes the read-only state of the columns for the new row.
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool& canSelect) {
        canSelect = true;
        const int from = MainGrid->GetCurColIndex();
        const int fromRow = MainGrid->Row();
        LeaveCell(from, fromRow);
        // The event gives a column position, while EnterCell compares fixed column indexes, so it
        // is translated first.
        EnterCell(MainGrid->GridCol(col) ? MainGrid->GridCol(col)->ColIndex : col, row);
    };
    // A count still in its cell when 保存, 生成草稿 or a print is chosen counts as typed.
    MainGrid->OnEditCommitted = [this](QObject*) { LeaveCell(MainGrid->GetCurColIndex(), MainGrid->Row()); };
    MainGrid->OnDblClick = [this](QObject*) { ActivateCell(MainGrid->GetCurColIndex(), MainGrid->Row()); };
    MainGrid->OnButtonClick = [this](QObject*) { ActivateCell(MainGrid->GetCurColIndex(), MainGrid->Row()); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int col = MainGrid->GetCurColIndex();
            // The reference count is not in this list, so Enter there is left to the grid. For the
            // other three the key is set to 0 once it has been used.
            if (col == vCode || col == vName || col == vCounted) {
                ActivateCell(col, MainGrid->Row());
                key = 0;
            }
        }
    };
    // Read under the form's caption, where closeEvent writes the state back.
    cbxShowSecquantity->setChecked(
        TextToBool(ReadClientIni(GetBaseCaption(), QStringLiteral("False"), QStringLiteral("ShowSecquantity"))));
}

int TfrmQueryStockCheckedBill::ProfileColCount() const
{
    return int(sheetProfile().size());
}

// The industry columns come last in the backing grid, so their start index plus their number is
// the full width. ViewColCount follows the same rule for the visible grid.
int TfrmQueryStockCheckedBill::BackColCount() const
{
    return bProfile + ProfileColCount();
}

int TfrmQueryStockCheckedBill::ViewColCount() const
{
    return vProfile + ProfileColCount();
}

// The goods ID alone decides whether a row is filled. The header row and rows out of range give
// false, so callers need no bounds check of their own.
bool TfrmQueryStockCheckedBill::IsFilledRow(int row) const
{
    return row > 0 && row < GridTemp->RowCount() && !GridTemp->Cells(bWare, row).trimmed().isEmpty();
}

// ViewMode must be set before the call, since the toolbar, the filter entries and the edit mode
// all follow from it.
void TfrmQueryStockCheckedBill::SetupSheet()
{
    cbxStockNumber->clear();
    const QList<QAction*> viewOnly{ToolItem(QStringLiteral("tbRefresh")), ToolItem(QStringLiteral("tbFiltrate"))};
    if (ViewMode) {
        // LoadCheckRows goes by the index of these entries: 1 leaves out rows without a
        // difference, 2 leaves out rows with one. Their order must not change without it.
        cbxStockNumber->addItems({QStringLiteral("显示全部商品"), QStringLiteral("不显示盈亏为零"), QStringLiteral("只显示盈亏为零")});
        for (QAction* a : {tbAdd, tbDel, tbSerialNo, tbAll, tbClear, tbCheck, tbNoCheck, tbSave})
            a->setVisible(false);
        for (QAction* a : viewOnly)
            a->setVisible(true);
        lblSpeedFind->setVisible(true);
        edtSpeedFind->setVisible(true);
        // The constructor ran before ViewMode was known and left some of these columns open for
        // input, so they are closed here.
        for (int col : {vCode, vName, vBarcode, vCounted, vCountedMixed, vReferCounted})
            MainGrid->GridCol(MainGrid->GetColByColIndex(col))->SetReadOnly(true);
    } else {
        ToolItem(QStringLiteral("tbFiltrate"))->setVisible(false);
        lblSpeedFind->setVisible(false);
        edtSpeedFind->setVisible(false);
        tbConversion->setEnabled(false);
        // While counting, the same three indexes stand for a filter on the book quantity of goods
        // still to be added; rows already counted are not affected.
        cbxStockNumber->addItems({QStringLiteral("全部的库存商品"), QStringLiteral("库存数量不为零"), QStringLiteral("库存数量等于零")});
    }
    cbxStockNumber->setCurrentIndex(0);
    setEditorMode(!ViewMode);
}

// Swaps row selection for the always open editor and back. goEditing is added for a count but not
// taken away for a view, so there the read-only columns keep the cells closed.
void TfrmQueryStockCheckedBill::setEditorMode(bool counted)
{
    TGridOptions o = MainGrid->Options();
    if (counted) {
        o -= goRowSelect;
        o += goEditing;
        o += goAlwaysShowEditor;
    } else {
        o += goRowSelect;
        o -= goAlwaysShowEditor;
    }
    MainGrid->SetOptions(o);
}

void TfrmQueryStockCheckedBill::ApplyPositionLabel()
{
    lblStock->setText(StockName);
    // An empty ID and "00000" both stand for all positions and show the general wording in place
    // of a name.
    lblPosition->setText(PositionID.isEmpty() || PositionID == QLatin1String("00000") ? QStringLiteral("全部") + positionTerm()
                                                                                      : PositionName);
}

// ---- loading ----------------------------------------------------------------------------------

void TfrmQueryStockCheckedBill::ReloadCheckSheet(const QString& personId, const QString& stockId, const QString& positionId)
{
    WholeStockShown = false;
    MainGrid->ClearAllRows();
    // After a refused load both grids are already empty, while the labels still show the state
    // before.
    if (!LoadCheckRows(GridTemp, personId, stockId, positionId))
        return;
    RefreshSheetView();
    lblPerson->setText(PersonName);
    ApplyPositionLabel();
}

// Writes four units as pairs of name and rate starting at tUnitName0: unit 2 has its name at
// offset 4 and its rate at offset 5. The link grid is enlarged when the row lies beyond its end,
// and it is not shrunk here.
void TfrmQueryStockCheckedBill::writeTwin(TStringExGrid* grid, int row, TClientDataSet& ds) const
{
    TStringExGrid* twin = grid->LinkGrid();
    if (twin->RowCount() <= row)
        twin->SetRowCount(row + 1);
    twin->SetCells(tWare, row, sheetField(ds, QStringLiteral("SelfID")));
    for (int u = 0; u < 4; ++u) {
        twin->SetCells(tUnitName0 + 2 * u, row, sheetField(ds, QStringLiteral("UnitName%1").arg(u)));
        twin->SetCells(tUnitName0 + 2 * u + 1, row, sheetField(ds, QStringLiteral("UnitRate%1").arg(u)));
    }
}

void TfrmQueryStockCheckedBill::writeProfile(TStringExGrid* grid, int row, TClientDataSet& ds) const
{
    const QList<SheetProfileCol> profile = sheetProfile();
    for (int i = 0; i < profile.size(); ++i)
        grid->SetCells(bProfile + i, row, sheetField(ds, QString::fromUtf8(profile[i].field)));
}

// Fills the given backing grid from the stored rows. It returns false when the server refuses, and
// throws on a lost connection after telling the user. No stored rows is a success and leaves the
// grid with the header and one empty row.
bool TfrmQueryStockCheckedBill::LoadCheckRows(TStringExGrid* grid, const QString& personId, const QString& stockId,
                                              const QString& positionId)
{
    grid->ClearAllRows();
    QueryDataSet.Close();
    int rc = 0;
    try {
        rc = ycb::stocktake::SrvLoadCheckRows(QueryDataSet, CSGridMode, personId, stockId, positionId);
    } catch (const ServerConnectionError&) {
        sheetMessage(QStringLiteral("错误"), QString::fromUtf8(kLostConnection), QStringLiteral("stop"));
        // Thrown on so that no caller goes on with the emptied grid as if the count had no rows.
        throw;
    }
    grid->SetRowCount(10);
    // -100 is the one negative code that goes on. A data set that is not active then counts as
    // zero records.
    if (rc < 0 && rc != -100)
        return false;
    const int records = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    // Sized for all records first and cut down after the loop to the rows that the filter let
    // through.
    grid->SetRowCount(records + 1);
    grid->SetColCount(BackColCount());
    grid->LinkGrid()->SetRowCount(records + 1);
    int row = 0;
    QString lastDate;
    if (records > 0) {
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const double diff = sheetNumber(QueryDataSet, QStringLiteral("盘点数量")) - sheetNumber(QueryDataSet, QStringLiteral("库存量"));
            // Read before the filter below, so the check date is known even when the filter drops
            // every row.
            lastDate = sheetField(QueryDataSet, QStringLiteral("日期"));
            // The difference comes from floating-point numbers, so it is held against 1e-9 and not
            // against zero. Counted 5 with book 5 is dropped under filter 1, counted 7 with book 5
            // under filter 2. The row number rises after this test, so the rows kept are numbered
            // without gaps.
            if (ViewMode && ((cbxStockNumber->currentIndex() == 1 && std::fabs(diff) < 1e-9) ||
                             (cbxStockNumber->currentIndex() == 2 && std::fabs(diff) >= 1e-9)))
                continue;
            ++row;
            grid->SetCells(bRow, row, QString::number(row));
            for (const SheetSource& s : kSources) {
                if (!s.stored)
                    continue;
                const QString name = QString::fromUtf8(s.stored);
                // Kind 0 takes the text as it is. The other kinds are rounded on the way in, so
                // later calculations start from the figures that are shown.
                grid->SetCells(s.col, row, s.kind ? RoundByKindText(s.kind, sheetNumber(QueryDataSet, name)) : sheetField(QueryDataSet, name));
            }
            grid->SetCells(bStock, row, sheetField(QueryDataSet, QStringLiteral("仓库编号")));
            // The units must be in the link grid before the two mixed quantities below are formed,
            // because FormatCheckUnitQty reads them from there.
            writeTwin(grid, row, QueryDataSet);
            grid->SetCells(bBookMixed, row, FormatCheckUnitQty(grid, row, grid->Cells(bBook, row)));
            grid->SetCells(bCountedMixed, row, FormatCheckUnitQty(grid, row, grid->Cells(bCounted, row)));
            writeProfile(grid, row, QueryDataSet);
            // Goods with the flag 1 have serial numbers, which are stored apart and fetched with
            // the ID of the stored row, one call for each such row.
            if (grid->Cells(bSerial, row).trimmed() == QLatin1String("1")) {
                const auto [ok, text] = LoadSavedSerials(grid->Cells(bStoredId, row));
                grid->SetCells(bSerialText, row, ok ? text : QString());
            }
        }
        tbNoCheck->setEnabled(true);
        tbCheck->setEnabled(false);
        if (!lastDate.trimmed().isEmpty()) {
            // The date of the last record replaces the one chosen in the options, so a count that
            // has been started keeps its own date. Text that is no date leaves CheckDate empty.
            const QDate d = QDate::fromString(lastDate.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
            CheckDate = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        }
    }
    // The header and at least one empty row remain: 0 kept rows give 2, 5 give 6.
    grid->SetRowCount(qMax(2, row + 1));
    lblCheckDate->setText(CheckDate);
    // A check date closes both buttons, whether it came from the rows or was already set by the
    // options. With no date both are open.
    tbDate->setEnabled(CheckDate.isEmpty());
    tbAll->setEnabled(tbDate->isEnabled());
    QueryDataSet.Close();
    return true;
}

// Gives empty text while the box is off, so callers can write the result without testing it. The
// box is read at the moment of the call, and cells already written keep their text until their row
// is computed again.
QString TfrmQueryStockCheckedBill::FormatCheckUnitQty(TStringExGrid* grid, int row, const QString& qtyText) const
{
    if (!cbxShowSecquantity->isChecked())
        return QString();
    TStringExGrid* twin = grid->LinkGrid();
    TRowUnits units;
    for (int u = 0; u < 4; ++u)
        units[size_t(u)] = MakeRowUnit(twin->Cells(tUnitName0 + 2 * u, row), twin->Cells(tUnitName0 + 2 * u + 1, row));
    return ::FormatUnitQty(units, 0, umQuantity, qtyText);
}

void TfrmQueryStockCheckedBill::RefreshSheetView()
{
    // Counts up to the first empty row, so the filled rows must follow one another from row 1.
    // Rows behind a gap would not be shown.
    int filled = 0;
    for (int r = 1; r < GridTemp->RowCount(); ++r)
        if (IsFilledRow(r))
            ++filled;
        else
            break;
    // At least 28 rows, and one spare row after the last filled one: 5 filled rows give 28, 40
    // give 41. All four grids get the same count because they are addressed with the same row
    // number.
    const int rows = qMax(28, filled + 1);
    MainGrid->SetRowCount(rows);
    MainGrid->LinkGrid()->SetRowCount(rows);
    GridTemp->SetRowCount(rows);
    GridTemp->LinkGrid()->SetRowCount(rows);
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(rows);
    const int profile = ProfileColCount();
    // Checked once for each refresh and kept in a member, so that a later recalculation of a
    // single row masks its amount in the same way.
    m_costMasked = !CheckRight(kCostRight, 1, false);
    for (int r = 1; r <= filled; ++r) {
        GridTemp->SetCells(bRow, r, QString::number(r));
        MainGrid->SetGridCell(vRow, r, QString::number(r));
        // Column 0 is the row number just written. Columns without a backing column are left to
        // RecalcCheckRow at the end of the loop.
        for (int v = 1; v < int(std::size(kViewCols)); ++v)
            if (kViewCols[v].back >= 0)
                MainGrid->SetGridCell(v, r, GridTemp->Cells(kViewCols[v].back, r));
        for (int i = 0; i < profile; ++i)
            MainGrid->SetGridCell(vProfile + i, r, GridTemp->Cells(bProfile + i, r));
        TStringExGrid* from = GridTemp->LinkGrid();
        TStringExGrid* to = MainGrid->LinkGrid();
        to->SetCells(tWare, r, from->Cells(tWare, r));
        // Eight cells, four pairs of name and rate. They must be in place before RecalcCheckRow,
        // which forms the mixed quantities from the link grid of MainGrid.
        for (int c = tUnitName0; c < tUnitName0 + 8; ++c)
            to->SetCells(c, r, from->Cells(c, r));
        RecalcCheckRow(r);
    }
    // Done after the loop, because the copying puts the real price and amount into the visible
    // cells. GridTemp keeps the real figures, so calculating and saving do not suffer from the
    // mask.
    if (m_costMasked)
        for (int col : {vPrice, vAmount, vDiffAmount})
            ycb::MaskGridColumn(*MainGrid, col, 1);
    // The editor shows the refilled cell; left stale, it would write its old text back.
    if (TInplaceEdit* editor = MainGrid->InplaceEditor())
        editor->UpdateContents();
}

// Derives the differences of a visible row from its book and counted quantities. Book 10, counted
// 8 and price 2.5 give a difference of -2 and an amount of -5.
void TfrmQueryStockCheckedBill::RecalcCheckRow(int row)
{
    // A row without a number is a spare one and stays blank.
    if (row <= 0 || row >= MainGrid->RowCount() || MainGrid->GetGridCell(vRow, row).trimmed().isEmpty())
        return;
    const double b = ParseFloat(MainGrid->GetGridCell(vBook, row));
    const double rb = ParseFloat(MainGrid->GetGridCell(vReferBook, row));
    // Taken from GridTemp, since the visible price may be masked and would not parse as a number.
    const double p = ParseFloat(GridTemp->Cells(bPrice, row));
    const double c = ParseFloat(MainGrid->GetGridCell(vCounted, row));
    const double rc = ParseFloat(MainGrid->GetGridCell(vReferCounted, row));
    MainGrid->SetGridCell(vCounted, row, RoundByKindText(1, c));
    MainGrid->SetGridCell(vCountedMixed, row, FormatCheckUnitQty(MainGrid, row, MainGrid->GetGridCell(vCounted, row)));
    MainGrid->SetGridCell(vReferCounted, row, RoundByKindText(1, rc));
    // Uses the rounded count and not the typed one, so the difference agrees with the count that
    // the row shows.
    const double d = ParseFloat(RoundByKindText(1, c)) - b;
    MainGrid->SetGridCell(vDiff, row, RoundByKindText(1, d));
    MainGrid->SetGridCell(vDiffMixed, row, FormatCheckUnitQty(MainGrid, row, MainGrid->GetGridCell(vDiff, row)));
    MainGrid->SetGridCell(vReferDiff, row, RoundByKindText(1, rc - rb));
    // Without the cost right the amount stays masked as the refresh left it.
    MainGrid->SetGridCell(vDiffAmount, row, m_costMasked ? QStringLiteral("...") : RoundByKindText(3, d * p));
}

// The first value tells whether the key is still free, not whether it was found: {true, 0} means
// no such row, and {false, 3} means that row 3 already holds it.
std::pair<bool, int> TfrmQueryStockCheckedBill::FindCheckRow(TStringExGrid* grid, const int (&cols)[5],
                                                             const QString (&values)[5]) const
{
    // A third column of 0 or less shortens the key to the first two columns; otherwise all five
    // must agree. Cells are compared as exact text, so "1" and "1.0" are different keys.
    const int keys = cols[2] > 0 ? 5 : 2;
    for (int r = 1; r < grid->RowCount(); ++r) {
        bool same = true;
        for (int k = 0; k < keys && same; ++k)
            same = grid->Cells(cols[k], r) == values[k];
        if (same)
            return {false, r};
    }
    return {true, 0};
}

// ---- editing ----------------------------------------------------------------------------------

void TfrmQueryStockCheckedBill::LeaveCell(int col, int row)
{
    // A view has nothing to store, and a spare row has no backing data to store it in.
    if (ViewMode || row <= 0 || MainGrid->GetGridCell(vRow, row).trimmed().isEmpty())
        return;
    if (col == vCounted || col == vReferCounted) {
        // Comes first because it rewrites the typed text in rounded form, and the backing row
        // should receive that form.
        RecalcCheckRow(row);
        GridTemp->SetCells(bCounted, row, MainGrid->GetGridCell(vCounted, row));
        GridTemp->SetCells(bReferCounted, row, MainGrid->GetGridCell(vReferCounted, row));
    } else if (col == vName && MainGrid->GetGridCell(vName, row).trimmed().isEmpty()) {
        // Emptying the name is the way to remove goods by keyboard. The refresh then closes the
        // gap and numbers the rows anew.
        GridTemp->DeleteRow(row);
        RefreshSheetView();
    }
}

// Read-only is a property of the whole column, so it is set again for every row that is entered
// while counting.
void TfrmQueryStockCheckedBill::EnterCell(int col, int row)
{
    const bool serial = row > 0 && row < GridTemp->RowCount() && GridTemp->Cells(bSerial, row).trimmed() == QLatin1String("1");
    tbSerialNo->setEnabled(serial);
    if (ViewMode || row <= 0)
        return;
    // The count of goods with serial numbers can't be typed; ActivateCell calls tbSerialNoClick
    // for such a cell instead.
    if (col == vCounted && !MainGrid->GetGridCell(vRow, row).trimmed().isEmpty())
        MainGrid->GridCol(MainGrid->GetColByColIndex(vCounted))->SetReadOnly(serial);
    if (col == vReferCounted) {
        // Open on a spare row, and for goods without serial numbers whose costing mode is 0. An
        // empty costing text converts to 0 and so counts as that mode.
        const bool editable = !IsFilledRow(row) || (!serial && GridTemp->Cells(bCosting, row).trimmed().toInt() == 0);
        MainGrid->GridCol(MainGrid->GetColByColIndex(vReferCounted))->SetReadOnly(!editable);
    }
}

// Double-click, the cell button and Enter all end here. For code and name a numbered row goes to
// tbEditClick, while a spare row adds new goods.
void TfrmQueryStockCheckedBill::ActivateCell(int col, int row)
{
    if (ViewMode || row <= 0)
        return;
    const bool numbered = !MainGrid->GetGridCell(vRow, row).trimmed().isEmpty();
    if (col == vCounted && numbered && GridTemp->Cells(bSerial, row).trimmed() == QLatin1String("1"))
        tbSerialNoClick();
    else if (col == vCode || col == vName)
        numbered ? tbEditClick() : (void)AddCheckWareByPick();
    else if (col == vCounted)
        tbSerialNoClick();
}

void TfrmQueryStockCheckedBill::tbDelClick()
{
    const int row = MainGrid->Row();
    if (row <= 0 || MainGrid->GetGridCell(vRow, row).trimmed().isEmpty())
        return;
    // Takes the row out of the sheet alone. What the server has stored for it stays until the next
    // save replaces the stored rows.
    GridTemp->DeleteRow(row);
    RefreshSheetView();
}

void TfrmQueryStockCheckedBill::tbClearClick()
{
    if (!ClearStockCheckData(PersonID, StockID))
        return;
    // The stored rows are discarded, so the sheet follows: header and one empty row remain, and
    // the refresh fills the grids up to 28 rows again.
    GridTemp->ClearAllRows();
    GridTemp->SetRowCount(2);
    RefreshSheetView();
    // With the stored rows discarded nothing ties the count to its date, so the date and the whole
    // stock can be chosen again.
    tbDate->setEnabled(true);
    tbAll->setEnabled(true);
}

void TfrmQueryStockCheckedBill::tbSaveClick()
{
    // After a successful save the sheet is read back, so the backing rows carry the IDs of the
    // newly stored ones. After a failure the typed rows stay untouched for another try.
    if (SaveCheckSheet())
        ReloadCheckSheet(PersonID, StockID, PositionID);
}

void TfrmQueryStockCheckedBill::tbDateClick()
{
    // The choice works on a copy, so a cancelled one leaves CheckDate alone.
    QString date = CheckDate;
    if (!SelectOneDate(date))
        return;
    CheckDate = date;
    lblCheckDate->setText(CheckDate);
    // The same rule as after a load: with a check date set, the whole stock can't be fetched.
    tbAll->setEnabled(false);
}

void TfrmQueryStockCheckedBill::cbxStockNumberChange()
{
    // In a view the filter works during loading, so the rows are read again. A count is not
    // reloaded, since that would drop counts not yet saved.
    if (ViewMode) {
        ReloadCheckSheet(PersonID, StockID, PositionID);
        return;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该过滤条件不影响已盘商品，新增盘点商品时按此规则过滤。"), QStringLiteral("myok"), answer,
                    QStringLiteral("j"));
}

void TfrmQueryStockCheckedBill::RefreshMessage()
{
    // While counting a refresh does nothing, for the same reason as in cbxStockNumberChange.
    if (ViewMode)
        ReloadCheckSheet(PersonID, StockID, PositionID);
}

// ---- saving -----------------------------------------------------------------------------------

bool TfrmQueryStockCheckedBill::SaveCheckSheet()
{
    // One tag for the whole save, the server's: its rows replace the stored ones only once all
    // are written, and a refused row takes the rows of its save back (and no other save's), so
    // the stored count stays as it was.
    const auto quoted = [](QString s) { return s.replace(QLatin1Char('\''), QLatin1String("''")); };
    try {
        const int tag = ycb::stocktake::SrvNewCheckSaveTag();
        // Nothing has been written yet, so there is nothing to take back.
        if (tag <= 0) {
            sheetMessage(QStringLiteral("错误"), QString::fromUtf8(kSaveFailed), QStringLiteral("stop"));
            return false;
        }
        for (int r = 1; GridTemp->RowCount() >= 2 && r < GridTemp->RowCount(); ++r) {
            if (!IsFilledRow(r))
                continue;
            // All values come from GridTemp. A count just typed is part of the save because
            // LeaveCell has copied it there.
            ycb::stocktake::TCheckRowValues v;
            v.personId = PersonID;
            v.stockId = StockID;
            // The position is taken from the row, whereas employee and warehouse are those of the
            // sheet, so one sheet can hold rows of several positions.
            v.positionId = GridTemp->Cells(bPosition, r);
            v.wareId = GridTemp->Cells(bWare, r);
            v.counted = ParseFloat(GridTemp->Cells(bCounted, r));
            v.referCounted = ParseFloat(GridTemp->Cells(bReferCounted, r));
            v.wareOrder = GridTemp->Cells(bBatch, r).trimmed().toInt();
            v.costingMode = GridTemp->Cells(bCosting, r).trimmed().toInt();
            v.checkDate = CheckDate;
            v.book = ParseFloat(GridTemp->Cells(bBook, r));
            v.referBook = ParseFloat(GridTemp->Cells(bReferBook, r));
            v.updateTag = tag;
            v.blockNumber = GridTemp->Cells(bBatchCode, r);
            v.produceDate = GridTemp->Cells(bProduceDate, r);
            v.overdueDate = GridTemp->Cells(bExpiry, r);
            v.amount = ParseFloat(GridTemp->Cells(bAmount, r));
            v.serials = GridTemp->Cells(bSerialText, r);
            if (ycb::stocktake::SrvSaveCheckRow(v) < 0) {
                // The negative tag takes back the rows already written by this save. With tag 7
                // the call passes -7, and the rows of the earlier count remain.
                ycb::stocktake::SrvPurgeCheckRows(PersonID, StockID, -tag);
                return false;
            }
        }
        // Kept beside the sheet's rows (after a conversion): the stored rows take the same tag.
        if (!ReplaceOnSave)
            SrvPrepareSQL(QStringLiteral("update AAAAAEH set UpdateTag= %1 where StockID='%2' AND CompanyID ='%3' AND PersonID ='%4'")
                              .arg(tag)
                              .arg(quoted(StockID), quoted(GetCompanyID()), quoted(PersonID)));
        // With the positive tag the purge removes the rows of this employee and warehouse that
        // carry another tag. With tag 7 the rows marked 7 stay and those of the earlier save go.
        // It has to be the last step, since up to here the earlier count is still complete.
        if (ycb::stocktake::SrvPurgeCheckRows(PersonID, StockID, tag) < 0) {
            sheetMessage(QStringLiteral("错误"), QString::fromUtf8(kSaveFailed), QStringLiteral("stop"));
            return false;
        }
    } catch (const ServerError&) {
        // Ends like a refusal. PendingSave stays as it was, so closing a sheet with unsaved counts
        // still asks.
        sheetMessage(QStringLiteral("错误"), QString::fromUtf8(kSaveFailed), QStringLiteral("stop"));
        return false;
    }
    // A save of an empty sheet does not clear PendingSave, so closing asks once more.
    bool any = false;
    for (int r = 1; r < GridTemp->RowCount() && !any; ++r)
        any = IsFilledRow(r);
    if (any)
        PendingSave = false;
    // Keeping the stored rows holds for one save. From here on a save replaces them again.
    ReplaceOnSave = true;
    return true;
}

void TfrmQueryStockCheckedBill::closeEvent(QCloseEvent* event)
{
    if (!ViewMode && PendingSave) {
        QString answer;
        ShowMessageForm(QStringLiteral("盘点"), QStringLiteral("是否保存当前仓库的盘点数据？"), QStringLiteral("myyesnoignore"), answer,
                        QStringLiteral("info"));
        // This answer keeps the window open. "myok" saves before closing, and other answers close
        // without saving.
        if (answer == QLatin1String("myignore")) {
            event->ignore();
            return;
        }
        if (answer == QLatin1String("myok"))
            SaveCheckSheet();
    }
    TfrmBaseQueryForm::closeEvent(event);
    // Reached when the window really goes on to close, as the cancelled case has returned above.
    // The constructor reads the value back.
    WriteClientIni(GetBaseCaption(), BoolToText(cbxShowSecquantity->isChecked()), QStringLiteral("ShowSecquantity"));
}

// ---- opening ----------------------------------------------------------------------------------

TfrmQueryStockCheckedBill* ShowStockCheckSheet(int rightNo, int viewMode, const QString& focusId)
{
    // The answers are copied into locals because the options dialog ends with its block, before
    // the sheet is built.
    QString stockId, stockName, personId, personName, positionId, positionName, endDate;
    bool allGoods = false;
    {
        TfrmEditCheckOptions options;
        options.ViewMode = viewMode == 1;
        options.Accepted = false;
        ExecModal(options);
        // A cancelled dialog gives a null result, so callers have to test the pointer.
        if (!options.Accepted)
            return nullptr;
        stockId = options.StockID;
        stockName = options.StockName;
        personId = options.PersonID;
        personName = options.PersonName;
        positionId = options.PositionID;
        positionName = options.PositionName;
        endDate = options.EndDate();
        allGoods = options.AllGoods();
    }
    if (stockId.isEmpty())
        return nullptr;
    auto* sheet = new TfrmQueryStockCheckedBill;
    // The sheet deletes itself when it is closed. The returned pointer is good for as long as the
    // window is open.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->RightNo = rightNo;
    sheet->FilterValue = focusId;
    // Must come before SetupSheet, which reads it.
    sheet->ViewMode = viewMode == 1;
    sheet->SetupSheet();
    // Set from the start, so closing a counting sheet asks about saving even when nothing was
    // typed. In a view closeEvent does not look at it.
    sheet->PendingSave = true;
    sheet->ReplaceOnSave = true;
    // Without an end date the count is dated today. Stored rows, once loaded, put their own date
    // in its place.
    sheet->CheckDate = endDate.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : endDate;
    sheet->StockID = stockId;
    sheet->StockName = stockName;
    sheet->PositionID = positionId;
    sheet->PositionName = positionName;
    sheet->PersonID = personId;
    sheet->PersonName = personName;
    sheet->lblPerson->setText(personName);
    sheet->lblCheckDate->setText(sheet->CheckDate);
    sheet->tbCheck->setEnabled(false);
    sheet->MainGrid->LoadColCustom();
    sheet->ShowForm();
    // Gives the window a chance to paint before the server calls below, which may take a while.
    QApplication::processEvents();
    // For the whole stock the stored rows are not loaded, and tbAllClick further down is called
    // instead.
    if (!allGoods)
        sheet->ReloadCheckSheet(personId, stockId, positionId);
    sheet->ApplyPositionLabel();
    if (allGoods && !endDate.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("您选择了结束日期并选择全部商品，若商品数量太多时速度较慢."), QStringLiteral("myok"),
                        answer, QStringLiteral("info"));
    }
    if (allGoods && !sheet->ViewMode) {
        // The filter must be set before tbAllClick runs. Setting it from code does not fire
        // activated, so the notice of cbxStockNumberChange does not appear.
        sheet->cbxStockNumber->setCurrentIndex(AskStockQuantityFilter());
        sheet->tbAllClick();
    }
    return sheet;
}
