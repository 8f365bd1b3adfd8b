/*
 * Shows the opening stock of goods for one warehouse or for all, and lets a goods line be
 * corrected while the opening is pending. StockID and PositionID hold the current choice, with "%"
 * standing for all; picking another one asks for a refresh, and LoadData turns both, with the
 * class or search fields, into one server query. The keys and raw figures of the current row come
 * from the link grid through linkCell. DefineColumns reads OpeningPending, which has to be known
 * before followWarehouse sets the buttons. An edit runs from tbEditClick to saveLine, or to
 * tbJobClick for goods costed by batch.
 */
#include "queries/openings/uQueryStockWareInit.h"

#include "bills/entry/checks/uEditCustomerPriceModify.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/framework/BillColorSize.h"
#include "queries/openings/OpeningCalls.h"
#include "queries/openings/OpeningFrame.h"
#include "queries/openings/OpeningShared.h"
#include "queries/openings/uBillInitStockWareBill.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "queries/stock/uQueryStockWareInfoEquip.h"
#include "queries/stock/uQueryWareInfoPositionEquip.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

// Without this right the average cost and the stock total are masked; the rows themselves still
// show.
constexpr int kStockInitCostRight = 529;
// Needed by users other than 00000 to start with the totals of all warehouses; without it a
// warehouse has to be picked first.
constexpr int kStockInitAllStockRight = 586;
// Tested on the click in tbSerialNoClick, so the button stays visible to users who lack the right.
constexpr int kStockInitSerialRight = 587;

} // namespace

TfrmQueryStockWareInit::TfrmQueryStockWareInit(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryStockWareInit"));
    // Closing deletes the form, so code that may run after a close holds it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("期初库存状况表"));
    const QString term = ycb::openings::PositionTerm();

    auto* conditions = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("当前仓库："), pnlTitle);
    LabelCk = new QLabel(pnlTitle);
    LabelCk->setObjectName(QStringLiteral("LabelCk"));
    Label3 = new QLabel(QStringLiteral("当前") + term + QStringLiteral("："), pnlTitle);
    LabelPos = new QLabel(QStringLiteral("全部") + term, pnlTitle);
    LabelPos->setObjectName(QStringLiteral("LabelPos"));
    cbDisplayZero = new QComboBox(pnlTitle);
    cbDisplayZero->setObjectName(QStringLiteral("cbDisplayZero"));
    cbDisplayZero->addItems({QStringLiteral("只等于0的行"), QStringLiteral("不等于0的行"), QStringLiteral("全部显示行")});
    // Set before the signal is connected further down, so that this does not start a FillGrid on a
    // form that has no columns yet.
    cbDisplayZero->setCurrentIndex(2);
    cbxThenRefresh = new QCheckBox(QStringLiteral("修改库存时及时刷新"), pnlTitle);
    cbxThenRefresh->setObjectName(QStringLiteral("cbxThenRefresh"));
    // A braced list in a range-for needs one element type, hence the casts to QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(LabelCk), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(LabelPos), static_cast<QWidget*>(cbDisplayZero), static_cast<QWidget*>(cbxThenRefresh)})
        conditions->addWidget(w);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, conditions);

    // Each entry pairs a member pointer with the name of its toolbar item, so the loop fills the
    // members and sets the captions in one pass. The members stay null until then, and the
    // connects below depend on them.
    const struct {
        QAction** slot;
        const char* name;
        QString caption;
    } items[] = {
        {&tbAdd, "tbAdd", QStringLiteral("导入")},           {&tbEdit, "tbEdit", QStringLiteral("修改期初")},
        {&tbStock, "tbStock", QStringLiteral("仓库")},       {&tbClient, "tbClient", term},
        {&tbDistribution, "tbDistribution", QStringLiteral("商品分布")}, {&tbBalance, "tbBalance", term + QStringLiteral("分布")},
        {&tbJob, "tbJob", QStringLiteral("批次详情")},       {&tbBillMode, "tbBillMode", QStringLiteral("单据方式")},
        {&tbSerialNo, "tbSerialNo", QString()},              {&tbQuery, "tbQuery", QStringLiteral("搜索")},
    };
    for (const auto& it : items) {
        *it.slot = ToolItem(QLatin1String(it.name));
        // An empty caption, as for tbSerialNo, leaves the text the item already has.
        if (!it.caption.isEmpty())
            (*it.slot)->setText(it.caption);
        (*it.slot)->setVisible(true);
    }
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    tbAdd->setEnabled(false);
    connect(tbAdd, &QAction::triggered, this, &TfrmQueryStockWareInit::tbAddClick);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryStockWareInit::tbEditClick);
    connect(tbStock, &QAction::triggered, this, &TfrmQueryStockWareInit::tbStockClick);
    connect(tbClient, &QAction::triggered, this, &TfrmQueryStockWareInit::tbClientClick);
    connect(tbDistribution, &QAction::triggered, this, &TfrmQueryStockWareInit::tbDistributionClick);
    connect(tbBalance, &QAction::triggered, this, &TfrmQueryStockWareInit::tbBalanceClick);
    connect(tbJob, &QAction::triggered, this, &TfrmQueryStockWareInit::tbJobClick);
    connect(tbBillMode, &QAction::triggered, this, &TfrmQueryStockWareInit::tbBillModeClick);
    connect(tbSerialNo, &QAction::triggered, this, &TfrmQueryStockWareInit::tbSerialNoClick);
    connect(tbQuery, &QAction::triggered, this, &TfrmQueryStockWareInit::tbQueryClick);
    connect(cbDisplayZero, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });

    // Without positions in use, the position picker and its two labels are hidden and PositionID
    // stays at "%".
    if (GetSysParam(QStringLiteral("UsePos"), QString()) != QLatin1String("True")) {
        tbClient->setVisible(false);
        Label3->hide();
        LabelPos->hide();
    }
    if (ycb::openings::PharmacyProfile())
        tbBillMode->setVisible(false);
    // The selector is filled before its signal is connected, so filling it does not ask for a
    // refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryStockWareInit::DefineColumns()
{
    QueryOptions = qoAskCondition | qoReloadOnClassMove | qoClassTree | qoUnitConvert;
    PositionID = QStringLiteral("%");
    // The index change is wired to FillGrid. Blocking the signal lets the filter go back to "all
    // rows" before the columns below are defined.
    cbDisplayZero->blockSignals(true);
    cbDisplayZero->setCurrentIndex(2);
    cbDisplayZero->blockSignals(false);
    // Kept for followWarehouse. tbEditClick asks again before an edit, because the books may be
    // opened while this list is on screen.
    OpeningPending = IsOpeningPending();
    tbBillMode->setEnabled(OpeningPending);
    LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    QueryTitle = QStringLiteral("期初库存状况表");

    DefColCount = siColCount;
    // unitMode lets two columns share one field: UnitName0 feeds the base unit with mode 0 and the
    // auxiliary units with mode 1, and Quantity feeds the plain number with mode 0 and the
    // mixed-unit text with mode 2.
    auto col = [this](int i, const QString& caption, const QString& field, TDataTypePro type = dpString,
                      TControlType control = ctDefault, int unitMode = 0) {
        ycb::openings::SetQueryColumn(Columns[size_t(i)], caption, field, type, control, unitMode);
    };
    col(siRowNo, QStringLiteral("行号"), QString());
    col(siCode, QStringLiteral("商品编号"), QStringLiteral("CodeName"));
    col(siName, QStringLiteral("商品名称"), QStringLiteral("LongName"));
    col(siStandard, QStringLiteral("规格"), QStringLiteral("Standard"));
    col(siWareType, QStringLiteral("型号"), QStringLiteral("WareType"));
    col(siArea, QStringLiteral("产地"), QStringLiteral("ProducingArea"));
    col(siBarCode, QStringLiteral("条码"), QStringLiteral("BarCode"));
    col(siUnitName, QStringLiteral("数量|基本单位"), QStringLiteral("UnitName0"));
    col(siUnitRelation, QStringLiteral("数量|辅助单位"), QStringLiteral("UnitName0"), dpString, ctDefault, 1);
    col(siQuantity, QStringLiteral("数量|库存数量"), QStringLiteral("Quantity"), dpQuantity);
    col(siMixedQty, QStringLiteral("数量|辅助数量"), QStringLiteral("Quantity"), dpString, ctDefault, 2);
    col(siPrice, QStringLiteral("成本均价"), QStringLiteral("Price"), dpPrice);
    col(siAmount, QStringLiteral("库存总额"), QStringLiteral("SumTo"), dpCurrency, ctCurrency);
    const bool masked = !CheckRight(kStockInitCostRight, 1, false);
    Columns[siPrice].ColMasked = masked;
    Columns[siAmount].ColMasked = masked;

    LinkColCount = silLinkCount;
    // Slots 3 to 8, 17 and 18 get no field below, so all are cleared first to leave no name from
    // an earlier definition.
    for (int i = 0; i < silLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[silRecNo] = QStringLiteral("RecNo");
    LinkField[silSelfID] = QStringLiteral("SelfID");
    LinkField[silIndexID] = QStringLiteral("IndexID");
    // Names and rates of the four units alternate from slot 9 on: unit 0 takes 9 and 10, unit 1
    // takes 11 and 12, and unit 3 ends at 15 and 16. The silXxx values that follow start at 19,
    // clear of this block.
    for (int u = 0; u < 4; ++u) {
        LinkField[size_t(9 + 2 * u)] = QStringLiteral("UnitName%1").arg(u);
        LinkField[size_t(10 + 2 * u)] = QStringLiteral("UnitRate%1").arg(u);
    }
    LinkField[silCostingMode] = QStringLiteral("CostingMode");
    LinkField[silQuantity] = QStringLiteral("Quantity");
    LinkField[silReferQuantity] = QStringLiteral("ReferQuantity");
    WareColAnchor = siBarCode;
    TfrmBaseQueryForm::DefineColumns();
    CSQtyCol = siQuantity;
    CSAuxQtyCol = siMixedQty;
}

bool TfrmQueryStockWareInit::AskQueryCondition()
{
    // The request for all warehouses is dropped, not refused: a user without the right goes on to
    // the warehouse picker below.
    if (ShowAll && GetUserID() != QLatin1String("00000"))
        ShowAll = CheckRight(kStockInitAllStockRight, 1, false);
    if (ShowAll) {
        StockID = QStringLiteral("%");
    } else if (!pickWarehouse()) {
        // close() deletes the form only later, through the event loop, so ShowOpeningStock cannot
        // rely on its pointer being null already and tests this flag as well.
        ClosedAtOpening = true;
        close();
        return false;
    }
    followWarehouse();
    return true;
}

bool TfrmQueryStockWareInit::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    ycb::openings::TOpeningStockQuery q;
    q.CompanyID = GetSelectedCompanyID();
    q.GridMode = CSGridMode;
    // In class mode the current class limits the query; after a search, ClassMode is false and the
    // fixed word ALL_LIST goes out with List set. The search fields are sent in both modes.
    q.ClassID = ClassMode ? CurClassID : QStringLiteral("ALL_LIST");
    q.List = !ClassMode;
    q.StockID = StockID;
    q.PositionID = PositionID;
    q.All = All, q.Code = Code, q.Name = Name, q.Barcode = Barcode, q.Standard = Standard, q.Model = Model,
    q.Supplier = Supplier, q.Memo = Memo;
    // A negative result from the server call counts as a failed load.
    return ycb::openings::SrvPrepareOpeningStock(QueryDataSet, q) >= 0;
}

int TfrmQueryStockWareInit::FillGrid()
{
    const int n = TfrmBaseQueryForm::FillGrid();
    // AskQueryCondition can set StockID to "%" without touching the label, so the label is brought
    // in line here after each fill.
    if (StockID == QLatin1String("%"))
        LabelCk->setText(QStringLiteral("全部仓库"));
    return n;
}

void TfrmQueryStockWareInit::AfterFillRow(int, const QString&, double) {}

void TfrmQueryStockWareInit::ApplyGridFilter()
{
    // The cases follow the order of the items added to cbDisplayZero in the constructor;
    // reordering them there changes the filter here. BaseFilter must be set before the base method
    // runs.
    switch (cbDisplayZero->currentIndex()) {
    case 0: BaseFilter = QStringLiteral(" Quantity = 0 "); break;
    case 1: BaseFilter = QStringLiteral(" Quantity <> 0 "); break;
    default: BaseFilter.clear(); break;
    }
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryStockWareInit::CanOpenRow()
{
    // RecNo is the row's record number in QueryDataSet, and 0 means there is no record to open.
    // The dataset is moved to that record, so it and the grid point at the same goods.
    const int recNo = ParseInt(linkCell(silRecNo));
    if (recNo == 0)
        return false;
    QueryDataSet.SetRecNo(recNo);
    return true;
}

// A row opened from the grid bypasses the enabled state of tbEdit, which is why tbEditClick makes
// its own checks.
void TfrmQueryStockWareInit::OpenRowDetail() { tbEditClick(); }

QString TfrmQueryStockWareInit::linkCell(int col) const
{
    // With no link grid the result is empty text, which callers treat as no goods or no record.
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, MainGrid->Row()) : QString();
}

QString TfrmQueryStockWareInit::CurrentGoodsID() const { return linkCell(silSelfID).trimmed(); }

bool TfrmQueryStockWareInit::pickWarehouse()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), QString(), 0, 8, picks) || picks.isEmpty())
        return false;
    const QString id = picks[0].SelfID.trimmed();
    // An empty id or the root 00000 means the user chose everything, which is stored as "%". The
    // buttons are not touched here: a caller has to run followWarehouse after a successful pick.
    // On cancel the old choice stays.
    StockID = id.isEmpty() || id == QLatin1String("00000") ? QStringLiteral("%") : id;
    LabelCk->setText(StockID == QLatin1String("%") ? QStringLiteral("全部仓库") : picks[0].LongName);
    return true;
}

// One warehouse: editing follows the opening; all warehouses: nothing is edited per line and the
// position falls back to all.
void TfrmQueryStockWareInit::followWarehouse()
{
    const bool one = StockID != QLatin1String("%");
    tbAdd->setEnabled(one && OpeningPending);
    tbEdit->setEnabled(one && OpeningPending);
    tbJob->setEnabled(one);
    tbClient->setEnabled(one);
    if (!one) {
        PositionID = QStringLiteral("%");
        LabelPos->setText(QStringLiteral("全部") + ycb::openings::PositionTerm());
    }
}

bool TfrmQueryStockWareInit::ownCompany()
{
    // User 00000 passes for any company; others pass only while the selector shows their login
    // company.
    if (GetUserID() == QLatin1String("00000") || GetSelectedCompanyID() == GetCompanyID())
        return true;
    ycb::openings::TellOtherCompany();
    return false;
}

void TfrmQueryStockWareInit::tbStockClick()
{
    if (!pickWarehouse())
        return;
    followWarehouse();
    PostRefresh();
}

void TfrmQueryStockWareInit::tbClientClick()
{
    ycb::TBaseArray picks;
    // The picker is limited to the current warehouse only when PosMode is "0" and one warehouse is
    // chosen; otherwise the empty text leaves it unlimited.
    const QString stock = GetSysParam(QStringLiteral("PosMode"), QStringLiteral("0")) != QLatin1String("0") || StockID == QLatin1String("%")
                              ? QString()
                              : StockID;
    if (!SelectBasic(QLatin1Char('O'), QLatin1Char('0'), QString(), QString(), stock, 0, 272, picks) || picks.isEmpty())
        return;
    const QString id = picks[0].SelfID.trimmed();
    PositionID = id.isEmpty() || id == QLatin1String("00000") ? QStringLiteral("%") : id;
    LabelPos->setText(picks[0].LongName);
    PostRefresh();
}

void TfrmQueryStockWareInit::tbEditClick()
{
    if (!ownCompany())
        return;
    if (CurrentGoodsID().isEmpty())
        return;
    QString answer;
    // A row of all warehouses is a sum and has no single line to save. The user is sent to the
    // warehouse picker and has to start the edit again on the reloaded list.
    if (StockID == QLatin1String("%")) {
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("现在为所有仓库合计值, 请先选择某一仓库!"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        tbStockClick();
        return;
    }
    // A costing mode other than 0 means the goods are kept in batches, so the figures are edited
    // in the batch window and not as one line. Under the colour and size profile nothing opens for
    // such goods.
    if (ParseInt(linkCell(silCostingMode)) != 0) {
        if (!ycb::openings::ColourSizeProfile())
            tbJobClick();
        return;
    }
    // Asked afresh, since the value from DefineColumns may be out of date. When the books have
    // been opened meanwhile, the flag and the three buttons are switched off to match.
    if (!IsOpeningPending()) {
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("系统期初建账已经完成，不能再修改期初了！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        OpeningPending = false;
        tbAdd->setEnabled(false);
        tbEdit->setEnabled(false);
        tbBillMode->setEnabled(false);
        return;
    }
    saveLine();
}

void TfrmQueryStockWareInit::saveLine()
{
    // Reached only from tbEditClick, which has made sure that one warehouse is chosen, the row has
    // goods with costing mode 0, and the opening is pending.
    const int row = MainGrid->Row();
    const QString goods = CurrentGoodsID();
    double qty = ParseFloat(linkCell(silQuantity)), refer = ParseFloat(linkCell(silReferQuantity));
    // CSColCount shifts the columns behind the quantity: siPrice is 11, so with five extra columns
    // the price is read from column 16. The quantities come from the link grid, whose slots do not
    // shift.
    double price = ParseFloat(MainGrid->GetGridCell(siPrice + CSColCount, row));
    double amount = ParseFloat(MainGrid->GetGridCell(siAmount + CSColCount, row));
    const bool strict = ycb::IsStrictSerialWare(goods);
    QString serials;
    // Serial numbers and size cells are loaded before the dialog so that it starts from what is
    // stored; it may change them through the same variables.
    ycb::LoadStockSerialNos(QStringLiteral("StockWare"), 0, StockID, goods, QString(), 0, GetSelectedCompanyID(), 0, serials);
    std::shared_ptr<ycb::bills::ColorSizeMatrix> cells;
    if (ycb::openings::ColourSizeProfile())
        ycb::bills::LoadStockColorSizes(QLatin1Char('W'), StockID, QString(), cells, goods);
    double unused = 0;
    if (!EditOpeningBalance(QLatin1Char('P'), goods, StockID, qty, refer, unused, amount, price, strict, serials, cells))
        return;
    ycb::openings::TOpeningBalance b;
    b.CompanyID = GetSelectedCompanyID();
    b.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    b.WareID = goods;
    b.StockID = StockID;
    // "%" is only a query wildcard. The saved line carries an empty position when none is chosen.
    b.PositionID = PositionID == QLatin1String("%") || PositionID == QLatin1String("00000") ? QString() : PositionID;
    b.Quantity = qty, b.ReferQuantity = refer, b.Price = price, b.Amount = amount;
    b.SerialText = serials;
    int r = ycb::openings::SaveOpeningBalance(b);
    // The balance goes first because its result r is the key under which the colour and size cells
    // are stored. With no cells loaded, the second save is skipped.
    if (r >= 0 && ycb::openings::ColourSizeProfile() && cells && ycb::bills::SaveStockColorSizes(QLatin1Char('W'), r, cells.get()) < 0) {
        ycb::openings::TellStockLineFailure(-2);
        return;
    }
    if (r < 0) {
        ycb::openings::TellStockLineFailure(r);
        return;
    }
    // With the box unticked the grid keeps the old figures until the next refresh, which spares a
    // reload after each of many edits.
    if (cbxThenRefresh->isChecked())
        PostRefresh();
}

void TfrmQueryStockWareInit::tbJobClick()
{
    if (!ownCompany())
        return;
    const int row = MainGrid->Row();
    if (MainGrid->GetGridCell(siName, row).isEmpty())
        return;
    QString answer;
    // Returns nothing, so the checks below can report and leave in one statement.
    const auto refuse = [&answer](const char* text) {
        ShowMessageForm(QStringLiteral("错误"), QString::fromUtf8(text), QStringLiteral("myok"), answer, QStringLiteral("stop"));
    };
    if (StockID == QLatin1String("%"))
        return refuse("当查看批次详情时，必须选择一个仓库！");
    // A down arrow in the row number marks a class row, which has no batches of its own.
    if (MainGrid->GetGridCell(siRowNo, row).contains(QStringLiteral(" ↓")))
        return refuse("不能查看某类商品的批次详情！");
    // Mode 0 is weighted average, where no batches exist; other modes are handed on to the batch
    // window.
    const int costing = ParseInt(linkCell(silCostingMode));
    if (costing == 0)
        return refuse("该商品成本算法是加权平均法，不能查看批次！");
    if (ycb::openings::ApparelProfile())
        return refuse("服装版的商品，期初库存只能合并录入一个批次！");
    const bool pending = IsOpeningPending();
    TStockBlockRecord block;
    // The batches open for editing with 'W' while the opening is pending and for reading with 'R'
    // afterwards. The record returned in block is not used; only changes made inside the window
    // count, hence the refresh below.
    SelectWareStockBlock(CurrentGoodsID(), StockID, PositionID == QLatin1String("%") ? QString() : PositionID, QString(), costing,
                         pending ? QLatin1Char('W') : QLatin1Char('R'), QLatin1Char('I'), GetSelectedCompanyID(), block);
    if (pending && cbxThenRefresh->isChecked())
        PostRefresh();
}

void TfrmQueryStockWareInit::tbDistributionClick()
{
    const QString goods = CurrentGoodsID();
    if (goods.isEmpty())
        return;
    ShowWareStockByWarehouse(goods, MainGrid->GetGridCell(siName, MainGrid->Row()), QStringLiteral("I"), CurClassID,
                             GetSelectedCompanyID());
}

void TfrmQueryStockWareInit::tbBalanceClick()
{
    const QString goods = CurrentGoodsID();
    if (goods.isEmpty())
        return;
    ShowWareStockByPosition(StockID, goods, MainGrid->GetGridCell(siName, MainGrid->Row()), QStringLiteral("Init"), QString(),
                            GetSelectedCompanyID());
}

void TfrmQueryStockWareInit::tbSerialNoClick()
{
    if (!CheckRight(kStockInitSerialRight, 1, true))
        return;
    QString chosen;
    ShowSerialNoSelect(QStringLiteral("StockWare"), 1, CurrentGoodsID(), StockID == QLatin1String("%") ? QString() : StockID,
                       QString(), 0, 0, chosen, GetSelectedCompanyID());
}

void TfrmQueryStockWareInit::tbBillModeClick()
{
    if (!ownCompany())
        return;
    // The entry window may call back after this list was closed and deleted; the QPointer is then
    // null and the refresh is skipped.
    QPointer<TfrmQueryStockWareInit> self(this);
    OpenOpeningStockEntry(QLatin1Char('P'), GetSelectedCompanyID(), [self] {
        if (self)
            self->PostRefresh();
    });
}

void TfrmQueryStockWareInit::tbQueryClick()
{
    if (!ShowStockSearchBox(QLatin1Char('P'), All, Code, Name, Barcode, Standard, Model, Supplier, Memo, false))
        return;
    // Class mode has to be off before the refresh, or LoadData would still limit the search to the
    // current class.
    ClassMode = false;
    ResetListMode();
    PostRefresh();
}

TfrmQueryStockWareInit* ShowOpeningStock(int rightNo, bool showAll, const QString& parentClassId)
{
    QPointer<TfrmQueryStockWareInit> w = new TfrmQueryStockWareInit;
    // Must be set before ShowQuery, since AskQueryCondition decides by it whether to ask for a
    // warehouse.
    w->ShowAll = showAll;
    w->ShowQuery(rightNo, parentClassId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    // Covers both ends of a cancelled choice: the form already deleted, or closed and still
    // waiting for deletion.
    if (!w || w->ClosedAtOpening)
        return nullptr;
    if (!w->isVisible())
        w->ShowForm();
    return w;
}
