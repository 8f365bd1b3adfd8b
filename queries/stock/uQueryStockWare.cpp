/*
 * Shows the stock status of goods, current or at a past date, by class or as a search result.
 * AskQueryCondition settles warehouse, position and date, LoadData sends them to the server with
 * the class and search terms, and FillGrid shows the rows with the price and amount fields of the
 * chosen price mode. Toolbar actions either change one of these conditions and post a refresh, or
 * open another window for the current row, whose IDs come from the link grid. The price mode is
 * kept per user and written back once when the form goes.
 */
#include "queries/stock/uQueryStockWare.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "bills/framework/StockLinks.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "queries/stock/uQuerySingleWareAnaly.h"
#include "queries/stock/uQueryStockWareInfoEquip.h"
#include "queries/stock/uQueryWareInfoPositionEquip.h"
#include "queries/stock/uSelectGetPriceOption.h"
#include "forms/uSelectOneDate.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

// Right numbers for CheckRight: cost prices, opening on all warehouses, and serial numbers. The
// analysis right is handed to the analysis window instead.
constexpr int kCostRight = 529;
constexpr int kAllStockRight = 586;
constexpr int kSerialRight = 587;
constexpr int kAnalyseRight = 439;
const QString kPriceSection = QStringLiteral("STOCK_PRICE_SET");

// Takes the trade code from the data module when there is one, otherwise the industry code from
// AppInfo; FZ and MY count as colour/size trades.
bool colourSizeProfile()
{
    const QString& t = DataModule1 ? DataModule1->TradeCode : AppInfo().IndustryCode;
    return t == QLatin1String("FZ") || t == QLatin1String("MY");
}

// A price mode ties a caption to two dataset fields, the unit price and the amount reckoned at
// that price; both must change together.
struct PriceModeDef {
    const char* caption;
    const char* price;
    const char* amount;
};
// Mode n is entry n - 1, and the number is stored per user, so reordering the entries would change
// the meaning of saved settings. Mode 5, for example, reads PriceRetail and SumTo4.
const PriceModeDef kPriceModes[] = {
    {"成本均价", "CostPrice", "SumTo"},       {"预设售价1", "prepPrice1", "SumTo1"},
    {"预设售价2", "prepPrice2", "SumTo2"},    {"预设售价3", "prepPrice3", "SumTo3"},
    {"零售价", "PriceRetail", "SumTo4"},      {"最近折后进价", "IntoPrice", "SumTo5"},
};

} // namespace

// A mode outside 1 to 6 gives an empty string, here and in the two field lookups below.
QString TfrmQueryStockWare::PriceCaption(int mode)
{
    return mode >= 1 && mode <= 6 ? QString::fromUtf8(kPriceModes[mode - 1].caption) : QString();
}

QString TfrmQueryStockWare::PriceField(int mode)
{
    return mode >= 1 && mode <= 6 ? QLatin1String(kPriceModes[mode - 1].price) : QString();
}

QString TfrmQueryStockWare::AmountField(int mode)
{
    return mode >= 1 && mode <= 6 ? QLatin1String(kPriceModes[mode - 1].amount) : QString();
}

// The word for a position is a system parameter, so labels, captions and toolbar texts built on it
// must call this instead of writing the word out.
QString TfrmQueryStockWare::PositionWord() const { return GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位")); }

TfrmQueryStockWare::TfrmQueryStockWare(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryStockWare"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The warehouse and position in use, the zero filter and the history hint on the title panel.
    auto* conditions = new QHBoxLayout;
    lblStockTitle = new QLabel(QStringLiteral("仓库："), pnlTitle);
    lblStock = new QLabel(pnlTitle);
    lblStock->setObjectName(QStringLiteral("lblStock"));
    lblPositionTitle = new QLabel(PositionWord() + QStringLiteral("："), pnlTitle);
    lblPosition = new QLabel(pnlTitle);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    cbDisplayZero = new QComboBox(pnlTitle);
    cbDisplayZero->setObjectName(QStringLiteral("cbDisplayZero"));
    cbDisplayZero->addItems({QStringLiteral("只等于0的行"), QStringLiteral("不等于0的行"), QStringLiteral("全部显示行")});
    cbDisplayZero->setCurrentIndex(2);
    lblHint = new QLabel(QStringLiteral("提示:非加权平均法历史库存成本价仅供参考"), pnlTitle);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setStyleSheet(QStringLiteral("color: red;"));
    lblHint->hide();
    for (QWidget* w : {static_cast<QWidget*>(lblStockTitle), static_cast<QWidget*>(lblStock),
                       static_cast<QWidget*>(lblPositionTitle), static_cast<QWidget*>(lblPosition),
                       static_cast<QWidget*>(cbDisplayZero), static_cast<QWidget*>(lblHint)})
        conditions->addWidget(w);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, conditions);

    // The report's toolbar: the two distribution items sit after 仓库.
    tbDist1 = new QAction(QStringLiteral("库存分布"), this);
    tbDist1->setObjectName(QStringLiteral("tbDist1"));
    tbDist2 = new QAction(PositionWord() + QStringLiteral("分布"), this);
    tbDist2->setObjectName(QStringLiteral("tbDist2"));
    // Both are inserted before the same item, so they end up in the order of these two calls.
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbDistribution")), tbDist1);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbDistribution")), tbDist2);
    const struct {
        const char* name;
        QString caption;
    } items[] = {
        {"tbStock", QStringLiteral("仓库")},       {"tbClient", PositionWord()},
        {"tbJob", QStringLiteral("批次详情")},     {"tbPrice", QStringLiteral("价格方式")},
        {"tbDetail", QStringLiteral("明细账")},    {"tbList", QString()},
        {"tbMemo", QStringLiteral("备忘录")},      {"tbSerialNo", QString()},
        {"tbAnalyse", QStringLiteral("分析")},     {"tbQuery", QStringLiteral("搜索")},
        {"tbPicture", QString()},                   {"tbRefresh", QString()},
    };
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.name));
        // An empty caption in the table means that the item keeps the text it already has.
        if (!it.caption.isEmpty())
            a->setText(it.caption);
        a->setVisible(true);
    }
    connect(ToolItem(QStringLiteral("tbDate")), &QAction::triggered, this, &TfrmQueryStockWare::tbDateClick);
    connect(ToolItem(QStringLiteral("tbStock")), &QAction::triggered, this, &TfrmQueryStockWare::tbStockClick);
    connect(ToolItem(QStringLiteral("tbClient")), &QAction::triggered, this, &TfrmQueryStockWare::tbClientClick);
    connect(tbDist1, &QAction::triggered, this, &TfrmQueryStockWare::tbDist1Click);
    connect(tbDist2, &QAction::triggered, this, &TfrmQueryStockWare::tbDist2Click);
    connect(ToolItem(QStringLiteral("tbJob")), &QAction::triggered, this, &TfrmQueryStockWare::tbJobClick);
    connect(ToolItem(QStringLiteral("tbPrice")), &QAction::triggered, this, &TfrmQueryStockWare::tbPriceClick);
    connect(ToolItem(QStringLiteral("tbDetail")), &QAction::triggered, this, &TfrmQueryStockWare::tbDetailClick);
    connect(ToolItem(QStringLiteral("tbMemo")), &QAction::triggered, this, &TfrmQueryStockWare::tbMemoClick);
    connect(ToolItem(QStringLiteral("tbSerialNo")), &QAction::triggered, this, &TfrmQueryStockWare::tbSerialNoClick);
    connect(ToolItem(QStringLiteral("tbColorSize")), &QAction::triggered, this, &TfrmQueryStockWare::tbColorSizeClick);
    connect(ToolItem(QStringLiteral("tbAnalyse")), &QAction::triggered, this, &TfrmQueryStockWare::tbAnalyseClick);
    connect(ToolItem(QStringLiteral("tbQuery")), &QAction::triggered, this, &TfrmQueryStockWare::tbQueryClick);
    connect(cbDisplayZero, &QComboBox::currentIndexChanged, this, [this] { cbDisplayZeroChange(); });

    // Without positions kept the position item and labels go; colour/size profiles show 尺码
    // in place of the serial numbers.
    if (GetSysParam(QStringLiteral("UsePos"), QString()) != QLatin1String("True")) {
        ToolItem(QStringLiteral("tbClient"))->setVisible(false);
        lblPositionTitle->hide();
        lblPosition->hide();
    }
    if (colourSizeProfile()) {
        ToolItem(QStringLiteral("tbColorSize"))->setVisible(true);
        ToolItem(QStringLiteral("tbSerialNo"))->setVisible(false);
    }
    LoadCompanySelector(QString());
    // Connected after the selector is filled, so that filling it cannot post a refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Covers a form that is destroyed without being closed; after a close the call does nothing.
TfrmQueryStockWare::~TfrmQueryStockWare() { savePriceMode(); }

// ------------------------------------------------------------------------------------ hooks

void TfrmQueryStockWare::DefineColumns()
{
    // LoadData asks the server for one class at a time, hence the reload on a class move.
    QueryOptions = qoAskCondition | qoReloadOnClassMove | qoClassTree | qoUnitConvert | qoClassLike;
    LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    QueryTitle = Mode == QLatin1Char('H') ? QStringLiteral("历史库存状况表") : QStringLiteral("库存状况表");
    if (Mode == QLatin1Char('H')) {
        lblHint->show();
        ToolItem(QStringLiteral("tbDate"))->setVisible(true);
    }
    ColorSizeEnabled = true;
    // The change handler calls FillGrid, which must not run while the columns are still being
    // defined, so the signal is held back during the reset.
    cbDisplayZero->blockSignals(true);
    cbDisplayZero->setCurrentIndex(2);
    cbDisplayZero->blockSignals(false);
    // Must be read before the price columns are defined, since their caption, fields and masking
    // follow from it. A user without a saved mode starts with 1.
    PriceMode = ParseInt(ReadClientIni(GetUserID().trimmed(), QStringLiteral("1"), kPriceSection));

    DefColCount = swColCount;
    auto col = [this](int i, const QString& caption, const QString& field, TDataTypePro type = dpString,
                      TControlType control = ctDefault, int unitMode = 0) {
        TQueryColumn& c = Columns[size_t(i)];
        // Starts from a blank definition, so nothing is left from an earlier one. Flags such as
        // ColSystem and ColMasked therefore have to be set after the call to col.
        c = TQueryColumn();
        c.ColCaption = caption;
        c.ColField = field;
        c.ColDataType = type;
        c.ColControlType = control;
        c.ColUnitMode = unitMode;
    };
    col(swCode, QStringLiteral("商品编号"), QStringLiteral("CodeName"));
    col(swName, QStringLiteral("商品名称"), QStringLiteral("LongName"));
    col(swStandard, QStringLiteral("规格"), QStringLiteral("Standard"));
    col(swWareType, QStringLiteral("型号"), QStringLiteral("WareType"));
    col(swBrand, QStringLiteral("品牌"), QStringLiteral("BrandName"));
    col(swArea, QStringLiteral("产地"), QStringLiteral("ProducingArea"));
    col(swManufacture, QStringLiteral("生产企业\u3000"), QStringLiteral("Manufacture"));
    col(swPosition, QStringLiteral("简易货位"), QStringLiteral("PositionName"));
    col(swBarCode, QStringLiteral("条码"), QStringLiteral("BarCode"));
    col(swUnitName, QStringLiteral("数量|基本单位"), QStringLiteral("UnitName0"));
    // Unit name and quantity each appear twice from the same field; unit modes 1 and 2 turn the
    // second copy into the auxiliary unit display, using the names and rates in the link columns.
    col(swUnitRelation, QStringLiteral("数量|辅助单位"), QStringLiteral("UnitName0"), dpString, ctDefault, 1);
    col(swQuantity, QStringLiteral("数量|库存数量"), QStringLiteral("Quantity"), dpQuantity);
    col(swMixedQty, QStringLiteral("数量|辅助数量"), QStringLiteral("Quantity"), dpString, ctDefault, 2);
    col(swReferQty, QStringLiteral("数量|参考数量"), QStringLiteral("ReferQuantity"), dpQuantity);
    Columns[swReferQty].ColSystem = !SysOption(24);
    col(swPrice, PriceCaption(PriceMode), PriceField(PriceMode), dpPrice);
    col(swAmount, QStringLiteral("库存总额"), AmountField(PriceMode), dpCurrency, ctCurrency);
    // Modes 1 and 6 show the cost and the latest purchase price, which need the cost right; the
    // amount is masked as well, because price could be worked out from it and the quantity.
    // FillGrid repeats this test and must stay in line with it.
    const bool masked = (PriceMode == 1 || PriceMode == 6) && !CheckRight(kCostRight, 1, false);
    Columns[swPrice].ColMasked = masked;
    Columns[swAmount].ColMasked = masked;
    col(swRetailPrice, QStringLiteral("零售单价"), QStringLiteral("PriceRetail"), dpPrice);
    col(swRetailAmount, QStringLiteral("零售总额"), QStringLiteral("SumTo4"), dpCurrency, ctCurrency);

    LinkColCount = slLinkCount;
    for (int i = 0; i < slLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[slRecNo] = QStringLiteral("RecNo");
    LinkField[slSelfID] = QStringLiteral("SelfID");
    LinkField[slIndexID] = QStringLiteral("IndexID");
    // Positions 9 to 16: the four units' names and rates that the unit display modes read.
    for (int u = 0; u < 4; ++u) {
        // Name and rate alternate: unit 0 takes columns 9 and 10, unit 3 takes 15 and 16.
        LinkField[size_t(9 + 2 * u)] = QStringLiteral("UnitName%1").arg(u);
        LinkField[size_t(10 + 2 * u)] = QStringLiteral("UnitRate%1").arg(u);
    }
    LinkField[slNodeSum] = QStringLiteral("NodeSum");
    LinkField[slCostingMode] = QStringLiteral("CostingMode");
    LinkField[slParentID] = QStringLiteral("ParentID");
    LinkField[slWarningDown] = QStringLiteral("WarningDown");
    WareColAnchor = swName;

    // With this option on, the search box comes up while the form is opening. The answer is only
    // noted here and takes effect in BuildGrid; after a cancel the report opens by class.
    if (SysOption(137))
        m_searchListMode = askSearch();
    TfrmBaseQueryForm::DefineColumns();
    // The colour/size grid modes split the stock quantity and sum the price pairs.
    CSQtyCol = swQuantity;
    CSAuxQtyCol = swMixedQty;
    CSPriceCol = swPrice;
    CSAmountCol = swAmount;
    CSRetailPriceCol = swRetailPrice;
    CSRetailAmountCol = swRetailAmount;
}

// Switches to the list after the base has built the grid. With ClassMode off, LoadData asks for
// the whole list instead of one class.
void TfrmQueryStockWare::BuildGrid()
{
    TfrmBaseQueryForm::BuildGrid();
    // A search answered while the columns were defined lists the goods it found.
    if (m_searchListMode) {
        ClassMode = false;
        ResetListMode();
    }
}

// Settles the conditions before the first load; false stops the opening.
bool TfrmQueryStockWare::AskQueryCondition()
{
    // User 00000 needs no right to start on all warehouses. Others without it lose the flag and
    // have to pick a warehouse like anyone else.
    if (AllStockFlag && GetUserID() != QLatin1String("00000"))
        AllStockFlag = CheckRight(kAllStockRight, 1, false);
    if (AllStockFlag) {
        StockID = QStringLiteral("%");
        lblStock->setText(QStringLiteral("全部仓库"));
    } else if (!pickWarehouse()) {
        // Deletion on close is deferred, so the form can still exist when ShowStockStatus looks at
        // it; this flag tells it that the opening was given up.
        ClosedAtOpening = true;
        close();
        return false;
    }
    PositionID.clear();
    lblPosition->setText(QStringLiteral("全部") + PositionWord());
    if (Mode == QLatin1Char('H') && !SelectOneDate(HistoryDate))
        return false;
    return true;
}

// Turns the zero choice into a filter on Quantity, by the order in which the constructor adds the
// items. BaseFilter has to be set before the base method runs; the last item, or no choice, leaves
// it empty.
void TfrmQueryStockWare::ApplyGridFilter()
{
    switch (cbDisplayZero->currentIndex()) {
    case 0: BaseFilter = QStringLiteral(" Quantity = 0 "); break;
    case 1: BaseFilter = QStringLiteral(" Quantity <> 0 "); break;
    default: BaseFilter.clear(); break;
    }
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryStockWare::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // "ALL_LIST" stands in for the class ID when the report is a plain list.
    const QString classId = ClassMode ? CurClassID : QStringLiteral("ALL_LIST");
    // Closed and cleared before each request, so that no parameters of the previous one remain.
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    int r;
    // The history request takes the date where the current one takes the price mode; the other
    // conditions are the same.
    if (Mode == QLatin1Char('H'))
        r = SrvStockStatusHistory(GetUserID(), GetSelectedCompanyID(), CSGridMode, classId, StockID, PositionID,
                                  HistoryDate, Search, QueryDataSet);
    else
        r = SrvStockStatus(GetUserID(), GetSelectedCompanyID(), CSGridMode, classId, StockID, PositionID, PriceMode,
                           Search, QueryDataSet);
    // Zero counts as a failed load too, not only a negative code.
    return r > 0;
}

int TfrmQueryStockWare::FillGrid()
{
    // Colour or size columns inserted at the quantity move the price pair right.
    const int priceCol = swPrice + CSColCount, amountCol = swAmount + CSColCount;
    // Set again on each fill because the price mode or the number of inserted columns may have
    // changed since DefineColumns. With three size columns inserted, the price is found at swPrice
    // + 3.
    Columns[size_t(priceCol)].ColField = PriceField(PriceMode);
    Columns[size_t(amountCol)].ColField = AmountField(PriceMode);
    // Checked again because a change of price mode comes straight here: going from mode 5 to mode
    // 1 can mask the pair, and going back unmasks it.
    const bool masked = (PriceMode == 1 || PriceMode == 6) && !CheckRight(kCostRight, 1, false);
    Columns[size_t(priceCol)].ColMasked = masked;
    Columns[size_t(amountCol)].ColMasked = masked;
    // A column masked by an earlier fill gets its number kind back.
    for (int c : {priceCol, amountCol}) {
        // The column definitions and the grid are numbered separately; a negative position means
        // that the grid does not hold the column.
        const int pos = MainGrid->GetColByColIndex(c);
        if (pos >= 0)
            MainGrid->GridCol(pos)->SetDataTypePro(Columns[size_t(c)].ColDataType);
    }
    return TfrmBaseQueryForm::FillGrid();
}

// Colours a row red when its stock is below the lower warning limit. Limit and quantity come from
// the dataset's current record, so the dataset must still stand on the record of this row. A limit
// of 0 means no warning: with a limit of 10, a stock of 8 turns red and a stock of 10 stays black.
void TfrmQueryStockWare::AfterFillRow(int row, const QString& unitName, double rate)
{
    TfrmBaseQueryForm::AfterFillRow(row, unitName, rate);
    const TField* down = QueryDataSet.FindField(QStringLiteral("WarningDown"));
    const TField* qty = QueryDataSet.FindField(QStringLiteral("Quantity"));
    const double limit = down ? down->AsFloat() : 0;
    const bool alarm = limit != 0 && qty && limit > qty->AsFloat();
    // Black is set explicitly, so that a grid row used again after a refill does not keep its red.
    MainGrid->SetRowFont(row, MainGrid->GetRowFont(row), alarm ? QColor(Qt::red) : QColor(Qt::black));
}

// Moves the dataset to the record behind the grid row through its stored record number; a row
// without a positive number cannot be opened.
bool TfrmQueryStockWare::CanOpenRow()
{
    const int recNo = ParseInt(linkCell(slRecNo));
    if (recNo <= 0)
        return false;
    QueryDataSet.SetRecNo(recNo);
    return true;
}

void TfrmQueryStockWare::OpenRowDetail() { tbDetailClick(); }

void TfrmQueryStockWare::closeEvent(QCloseEvent* e)
{
    // Saved here and not just in the destructor, so the mode is written as soon as the form is
    // asked to close.
    savePriceMode();
    TfrmBaseQueryForm::closeEvent(e);
}

void TfrmQueryStockWare::savePriceMode()
{
    // closeEvent and the destructor both come here; the first call writes and the later one
    // returns.
    if (m_priceSaved)
        return;
    m_priceSaved = true;
    WriteClientIni(GetUserID().trimmed(), QString::number(PriceMode), kPriceSection);
}

// ---------------------------------------------------------------------------------- toolbar

QString TfrmQueryStockWare::linkCell(int col) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, MainGrid->Row()) : QString();
}

QString TfrmQueryStockWare::CurrentGoodsID() const { return linkCell(slSelfID).trimmed(); }

// Asks for a warehouse and stores it with its label. A blank ID or the root "00000" becomes "%",
// the mark for all warehouses that the other methods test for. Cancelling returns false and leaves
// the old choice, and the position is left for the caller to clear.
bool TfrmQueryStockWare::pickWarehouse()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), QString(), 0, 8, picks) || picks.isEmpty())
        return false;
    const QString id = picks[0].SelfID.trimmed();
    StockID = id.isEmpty() || id == QLatin1String("00000") ? QStringLiteral("%") : id;
    lblStock->setText(StockID == QLatin1String("%") ? QStringLiteral("全部仓库") : picks[0].LongName);
    return true;
}

void TfrmQueryStockWare::tbDateClick()
{
    if (Mode != QLatin1Char('H'))
        return;
    if (SelectOneDate(HistoryDate))
        PostRefresh();
}

void TfrmQueryStockWare::tbStockClick()
{
    if (!pickWarehouse())
        return;
    // A position is picked within a warehouse, so it no longer applies once the warehouse changes.
    PositionID.clear();
    lblPosition->setText(QStringLiteral("全部") + PositionWord());
    PostRefresh();
}

void TfrmQueryStockWare::tbClientClick()
{
    ycb::TBaseArray picks;
    // The position selection gets an empty string, not "%", when all warehouses are in use.
    const QString stock = StockID == QLatin1String("%") ? QString() : StockID;
    if (!SelectBasic(QLatin1Char('O'), QLatin1Char('0'), QString(), QString(), stock, 0, 272, picks) || picks.isEmpty())
        return;
    PositionID = picks[0].SelfID.trimmed();
    // Choosing the root means all positions, which the requests express as an empty ID.
    if (PositionID == QLatin1String("00000"))
        PositionID.clear();
    lblPosition->setText(PositionID.isEmpty() ? QStringLiteral("全部") + PositionWord() : picks[0].LongName);
    PostRefresh();
}

void TfrmQueryStockWare::tbDist1Click()
{
    const QString goods = CurrentGoodsID();
    if (goods.isEmpty())
        return;
    // Compares warehouses, so the chosen warehouse is not passed on; the position distribution
    // below does receive it.
    ShowWareStockByWarehouse(goods, MainGrid->GetGridCell(swName, MainGrid->Row()), QString(), linkCell(slParentID),
                             GetSelectedCompanyID());
}

void TfrmQueryStockWare::tbDist2Click()
{
    const QString goods = CurrentGoodsID();
    if (goods.isEmpty())
        return;
    ShowWareStockByPosition(StockID, goods, MainGrid->GetGridCell(swName, MainGrid->Row()), QString(),
                            linkCell(slParentID), GetSelectedCompanyID());
}

// Opens the batches of one goods in one warehouse. The checks run in order: a named row, a single
// warehouse, a goods and not a class, and a costing method that keeps batches.
void TfrmQueryStockWare::tbJobClick()
{
    const int row = MainGrid->Row();
    if (MainGrid->GetGridCell(swName, row).isEmpty())
        return;
    QString answer;
    if (StockID == QLatin1String("%")) {
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("当查看批次详情时，必须选择一个仓库！"), QStringLiteral("myok"),
                        answer, QStringLiteral("stop"));
        if (pickWarehouse()) {
            PositionID.clear();
            lblPosition->setText(QStringLiteral("全部") + PositionWord());
        }
        // Still "%" after a cancel as well as after choosing all warehouses again; both end here.
        if (StockID == QLatin1String("%"))
            return;
    }
    // Recognises a class by the arrow in its row number cell.
    if (MainGrid->GetGridCell(swRowNo, row).contains(QStringLiteral(" ↓"))) {
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("不能查看某类商品的批次详情！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    const int costing = ParseInt(linkCell(slCostingMode));
    // Costing mode 0 is the weighted average, which has no batches to show.
    if (costing == 0) {
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("该商品成本算法是加权平均法，不能查看批次！"), QStringLiteral("myok"),
                        answer, QStringLiteral("stop"));
        return;
    }
    if (const auto& open = StockReportLinks().SelectWareStockBlock)
        open(CurrentGoodsID(), StockID, PositionID, GetSelectedCompanyID(), QLatin1Char('G'), QLatin1Char('R'), costing);
}

void TfrmQueryStockWare::tbPriceClick()
{
    // The dialog gives 0 when no mode was chosen; that and the current mode change nothing.
    const int mode = SelectStockPriceMode(PriceMode);
    if (mode == 0 || mode == PriceMode)
        return;
    PriceMode = mode;
    Columns[size_t(swPrice + CSColCount)].ColCaption = PriceCaption(mode);
    // The grid column has a caption of its own, so the new one goes to the definition above and to
    // the visible column here.
    const int pos = MainGrid->GetColByColIndex(swPrice + CSColCount);
    if (pos >= 0)
        MainGrid->GridCol(pos)->SetCaption(PriceCaption(mode));
    // The rows already loaded are drawn again with the other price fields, without a new request.
    FillGrid();
}

void TfrmQueryStockWare::tbDetailClick()
{
    const QString goods = CurrentGoodsID();
    if (goods.isEmpty())
        return;
    // This window, like the batch, memo, serial number and colour/size ones, is reached through a
    // link that may be unset; the click then does nothing.
    if (const auto& open = StockReportLinks().ShowDetailAccountBook) {
        open(RightNo, QLatin1Char('P'), ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")), goods,
             StockID == QLatin1String("%") ? QStringLiteral("00000") : StockID,
             GetSysParam(QStringLiteral("PERIOD"), QString()), PositionID, GetSelectedCompanyID());
    }
}

void TfrmQueryStockWare::tbMemoClick()
{
    QString memo;
    if (const auto& open = StockReportLinks().SelectBasicInfoMemo)
        open(CurrentGoodsID(), memo);
}

void TfrmQueryStockWare::tbSerialNoClick()
{
    if (!CheckRight(kSerialRight, 1, true))
        return;
    // Gets StockID unchanged, so all warehouses arrive as "%", while the ledger gets "00000" for
    // them.
    if (const auto& open = StockReportLinks().ShowSerialNoSelect)
        open(QStringLiteral("StockWare"), CurrentGoodsID(), GetSelectedCompanyID(), StockID);
}

void TfrmQueryStockWare::tbColorSizeClick()
{
    // This window takes an empty warehouse to mean that none is chosen, so both marks for all
    // warehouses are turned into one.
    const QString stock = StockID == QLatin1String("%") || StockID == QLatin1String("00000") ? QString() : StockID;
    if (const auto& open = StockReportLinks().InputColorSizeQuantity)
        open(QLatin1Char('W'), 3, CurrentGoodsID(), stock);
}

void TfrmQueryStockWare::tbAnalyseClick()
{
    const QString goods = CurrentGoodsID();
    if (goods.isEmpty())
        return;
    // The right is not checked here; its number goes along with the call.
    ShowSingleWareAnalyse(kAnalyseRight, goods, GetSelectedCompanyID());
}

// Hands the fields of Search to the linked search box, or to the built-in one when no link is set.
// LoadData sends the same Search with its requests; false means that the user cancelled.
bool TfrmQueryStockWare::askSearch()
{
    TStockSearch& s = Search;
    if (const auto& box = StockReportLinks().ShowBasicInfoSearch)
        return box(QLatin1Char('P'), s.All, s.Code, s.Name, s.Barcode, s.Standard, s.Model, s.Supplier, s.Memo, false);
    return ShowStockSearchBox(QLatin1Char('P'), s.All, s.Code, s.Name, s.Barcode, s.Standard, s.Model, s.Supplier, s.Memo,
                              false);
}

void TfrmQueryStockWare::tbQueryClick()
{
    if (!askSearch())
        return;
    // ClassMode has to be off before the refresh, or LoadData would ask for the current class
    // instead of the list. A cancelled search returns earlier and keeps the present view.
    ClassMode = false;
    ResetListMode();
    PostRefresh();
}

// Filtering works on the loaded rows, so a refill is enough and no refresh is posted.
void TfrmQueryStockWare::cbDisplayZeroChange() { FillGrid(); }

// ------------------------------------------------------------------------------------ entry

TfrmQueryStockWare* ShowStockStatus(int rightNo, bool allStockFlag, QChar mode, const QString& focusGoodsId,
                                    const QString& goodsCode, const QString& goodsName)
{
    // The form deletes itself on close, so the QPointer shows whether it outlived ShowQuery.
    QPointer<TfrmQueryStockWare> w = new TfrmQueryStockWare;
    // Any letter other than H gives the current stock. Mode, flag and search terms are set before
    // ShowQuery, because the steps of the opening read them.
    w->Mode = mode == QLatin1Char('H') ? mode : QLatin1Char('K');
    w->AllStockFlag = allStockFlag;
    w->Search.Code = goodsCode;
    w->Search.Name = goodsName;
    w->ShowQuery(rightNo, focusGoodsId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    if (!w || w->ClosedAtOpening)
        return nullptr;
    // A stop after the conditions (a cancelled date, nothing found) leaves the window open and empty.
    if (!w->isVisible())
        w->ShowForm();
    // The window still deletes itself on close, so a caller must not delete it or rely on the
    // pointer after that.
    return w;
}
