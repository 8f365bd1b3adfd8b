/*
 * Shows the stock of one consignment kind, 1, 4 or 5, in a query window, optionally for a single
 * partner. DefineColumns lays out the visible columns and the link columns that carry record keys,
 * LoadData fetches the rows for Kind, ClientID and the selected company, and ApplyGridFilter
 * narrows them by quantity. The toolbar actions read the current row's keys through linkCell and
 * pass them on with the same kind, partner and company. Changing partner or company posts a
 * refresh, while the display mode only refills the grid.
 */
#include "queries/stock/uQueryConsignmentStock.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/uQueryConsignmentStockDetail.h"
#include "queries/stock/uQueryOutAccountStockChecked.h"
#include "queries/stock/uSelectCheckedType.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace ycb::consign {

// Gives the fixed stock ID that tbSerialNoClick passes in place of a real warehouse. Kind 1 has no
// case of its own and takes the default, 9999900002.
QString PseudoStockOf(int kind)
{
    switch (kind) {
    case 4: return QStringLiteral("9999900001");
    case 5: return QStringLiteral("9999900003");
    default: return QStringLiteral("9999900002");
    }
}

// Kinds 1 and 4 share right 449; only kind 5 has its own.
int KindRight(int kind) { return kind == 5 ? 450 : 449; }

QString StockWordOf(int kind)
{
    switch (kind) {
    case 4: return QStringLiteral("发货业务库存");
    case 5: return QStringLiteral("受托业务库存");
    default: return QStringLiteral("委托业务库存");
    }
}

bool AskLedgerPeriod(TfrmBaseQueryForm& window)
{
    // The dialog works on copies, so cancelling leaves the window's period unchanged. A confirmed
    // period is stored in the window and offered again next time.
    QString from = window.StartDateText, to = window.EndDateText;
    if (!SelectDateRange(QStringLiteral("请选择明细发生期间："), from, to, false))
        return false;
    window.StartDateText = from;
    window.EndDateText = to;
    return true;
}

} // namespace ycb::consign

namespace {

// Column numbers in the link grid. Numbers 3 to 18 are unused here and get empty field names in
// DefineColumns, yet they count towards the 20 columns.
enum : int { cslRecNo = 0, cslSelfID = 1, cslIndexID = 2, cslNodeSum = 19, cslLinkCount = 20 };
constexpr int kConsignSerialRight = 587;
constexpr int kConsignCostRight = 529;

} // namespace

TfrmQueryConsignmentStock::TfrmQueryConsignmentStock(int kind, QWidget* parent) : TfrmBaseQueryForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmQueryConsignmentStock"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* conditions = new QHBoxLayout;
    lblClient = new QLabel(kind == 5 ? QStringLiteral("供 货 商：") : QStringLiteral("客户名称："), pnlTitle);
    EditClient = new TExEdit(pnlTitle);
    EditClient->setObjectName(QStringLiteral("EditClient"));
    auto* modeLabel = new QLabel(QStringLiteral("显示方式："), pnlTitle);
    cmbShowMode = new QComboBox(pnlTitle);
    cmbShowMode->setObjectName(QStringLiteral("cmbShowMode"));
    cmbShowMode->addItems({QStringLiteral("全部显示"), QStringLiteral("库存<>0的商品"), QStringLiteral("库存 =0的商品")});
    conditions->addWidget(lblClient);
    conditions->addWidget(EditClient);
    conditions->addWidget(modeLabel);
    conditions->addWidget(cmbShowMode);
    // Position 1 puts the conditions after the first item of the title bar. With any other kind of
    // layout the insertion is skipped.
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, conditions);
    connect(EditClient, &TExEdit::returnPressed, this, [this] { EditClientButtonClick(); });
    EditClient->OnButtonClick = [this](QObject*) { EditClientButtonClick(); };
    // Connected after addItems, since adding the first item changes the index and would call
    // FillGrid during construction. The display mode is not sent to the server, so no new query is
    // needed for it.
    connect(cmbShowMode, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
    tbDetail = ToolItem(QStringLiteral("tbDetail"));
    tbQuery = ToolItem(QStringLiteral("tbQuery"));
    tbQuery->setText(QStringLiteral("库存列表"));
    tbSerialNo = ToolItem(QStringLiteral("tbSerialNo"));
    tbColorSize = ToolItem(QStringLiteral("tbColorSize"));
    for (QAction* a : {tbDetail, tbQuery, tbSerialNo, ToolItem(QStringLiteral("tbRefresh"))})
        a->setVisible(true);
    // The colour and size table of consignment stock is not built; the item stays hidden.
    tbColorSize->setVisible(false);
    connect(tbDetail, &QAction::triggered, this, &TfrmQueryConsignmentStock::tbDetailClick);
    connect(tbQuery, &QAction::triggered, this, &TfrmQueryConsignmentStock::tbQueryClick);
    connect(tbSerialNo, &QAction::triggered, this, &TfrmQueryConsignmentStock::tbSerialNoClick);
    LoadCompanySelector(QString());
    // Connected only after LoadCompanySelector has filled the list, so the filling itself does not
    // post a refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryConsignmentStock::DefineColumns()
{
    QueryOptions = qoAskCondition | qoClassTree | qoUnitConvert;
    LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    cmbShowMode->setCurrentIndex(0);
    QueryTitle = Kind == 5 ? QStringLiteral("受托收货库存状况") : Kind == 4 ? QStringLiteral("销售发货库存状况") : QStringLiteral("委托代销库存状况");
    // Using csCost as the count cuts the columns off just before the cost column, which matches
    // the kind 5 branch below that leaves it undefined.
    DefColCount = Kind == 5 ? csCost : csColCount;
    const bool costs = CheckRight(kConsignCostRight, 1, false);
    // Each definition is cleared first, so nothing from an earlier run of DefineColumns survives
    // in fields not set here.
    const auto col = [this](int i, const char* caption, const QString& field, TDataTypePro type = dpString, TControlType control = ctDefault,
                            int unitMode = 0) {
        ClearColumnDef(i);
        TQueryColumn& c = Columns[size_t(i)];
        c.ColCaption = QString::fromUtf8(caption);
        c.ColField = field;
        c.ColDataType = type;
        c.ColControlType = control;
        c.ColUnitMode = unitMode;
    };
    col(csRowNo, "行号", QString());
    col(csClient, "单位名称", QStringLiteral("ClientName"));
    col(csCode, "商品编号", QStringLiteral("CodeName"));
    col(csName, "商品名称", QStringLiteral("LongName"));
    col(csStandard, "规格", QStringLiteral("Standard"));
    col(csWareType, "型号", QStringLiteral("WareType"));
    col(csArea, "产地", QStringLiteral("ProducingArea"));
    col(csUnit, "基本单位", QStringLiteral("UnitName"));
    // Base and auxiliary columns read the same field and differ only in unit mode: 0 for the base
    // columns, 1 for the auxiliary unit and 2 for the auxiliary quantity.
    col(csAuxUnit, "辅助单位", QStringLiteral("UnitName"), dpString, ctDefault, 1);
    col(csQuantity, "数量", QStringLiteral("数量"), dpQuantity);
    col(csAuxQuantity, "辅助数量", QStringLiteral("数量"), dpQuantity, ctDefault, 2);
    col(csReferQty, "参考数量", QStringLiteral("参考数量"), dpQuantity);
    Columns[csReferQty].ColSystem = !SysOption(24);
    col(csAmount, "结算金额", QStringLiteral("结算金额"), dpCurrency, ctCurrency);
    // Right 529 governs the settlement amount as well as the cost. Without it the columns remain
    // in the grid but are masked.
    Columns[csAmount].ColMasked = !costs;
    if (Kind != 5) {
        col(csCost, "成本金额", QStringLiteral("成本金额"), dpCurrency, ctCurrency);
        Columns[csCost].ColMasked = !costs;
    }
    LinkColCount = cslLinkCount;
    for (int i = 0; i < cslLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[cslRecNo] = QStringLiteral("RecNo");
    LinkField[cslSelfID] = QStringLiteral("SelfID");
    LinkField[cslIndexID] = QStringLiteral("IndexID");
    LinkField[cslNodeSum] = QStringLiteral("NodeSum");
    WareColAnchor = csArea;
    // The base class runs last, when the columns, link fields and counts it is to work with are
    // complete.
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryConsignmentStock::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(1172, {GetUserID(), GetSelectedCompanyID(), Kind, ClientID, 0}));
        });
    } catch (const std::exception&) {
        // Turning the exception into -1 lets control reach the line that restores the cursor;
        // otherwise the wait cursor would stay on.
        r = -1;
    }
    QApplication::restoreOverrideCursor();
    // Only a result above 0 counts as loaded. Zero, a negative code and a caught exception all
    // show the same message and return false.
    if (r > 0)
        return true;
    QString answer;
    ShowMessageForm(windowTitle(), QStringLiteral("商品信息记录数为零，请先添加商品信息！"), QStringLiteral("myok"), answer);
    return false;
}

void TfrmQueryConsignmentStock::ApplyGridFilter()
{
    // The filter text has to be set before the base class applies it. Index 1 gives "[数量] <> 0",
    // and an index outside 1 and 2 removes the condition.
    switch (cmbShowMode->currentIndex()) {
    case 1: BaseFilter = QStringLiteral("[数量] <> 0"); break;
    case 2: BaseFilter = QStringLiteral("[数量] = 0"); break;
    default: BaseFilter.clear(); break;
    }
    TfrmBaseQueryForm::ApplyGridFilter();
}

// Reads a key of the current grid row. Without a link grid the result is empty text, on which
// tbDetailClick stops.
QString TfrmQueryConsignmentStock::linkCell(int col) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, MainGrid->Row()) : QString();
}

// Besides answering, this moves QueryDataSet to the record behind the current row. The stored
// record number is used because a filtered grid row need not have the same position as its record.
bool TfrmQueryConsignmentStock::CanOpenRow()
{
    const int recNo = ParseInt(linkCell(cslRecNo));
    if (recNo == 0)
        return false;
    QueryDataSet.SetRecNo(recNo);
    return true;
}

void TfrmQueryConsignmentStock::OpenRowDetail() { tbDetailClick(); }

void TfrmQueryConsignmentStock::EditClientButtonClick()
{
    ycb::TBaseArray picks;
    // The search text is passed empty, so whatever was typed into the edit does not narrow the
    // selection.
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 1, picks, 0, QString(), QString(), QString(),
                     GetSelectedCompanyID())
        || picks.isEmpty()) {
        // Nothing chosen: an emptied edit keeps the partner it filtered by.
        return;
    }
    EditClient->setText(picks[0].LongName);
    const QString id = EditClient->text().trimmed().isEmpty() ? QString() : picks[0].SelfID.trimmed();
    // Picking the same partner again only rewrites the name and saves a reload.
    if (id == ClientID)
        return;
    ClientID = id;
    PostRefresh();
}

void TfrmQueryConsignmentStock::tbDetailClick()
{
    const int row = MainGrid->Row();
    const QString goods = linkCell(cslSelfID).trimmed();
    // The goods test comes first, so a row without an ID does not open the period dialog. The
    // ledger then gets the dates AskLedgerPeriod stored in the window.
    if (goods.isEmpty() || !ycb::consign::AskLedgerPeriod(*this))
        return;
    QString name = MainGrid->GetGridCell(csName, row);
    ShowConsignmentStockDetail(RightNo, QString::number(Kind), goods, ClientID, StartDateText, EndDateText, name,
                               GetSelectedCompanyID());
}

void TfrmQueryConsignmentStock::tbQueryClick()
{
    const int row = MainGrid->Row();
    const QString name = MainGrid->GetGridCell(csName, row);
    bool whole = true;
    if (!SelectCheckScope(name, whole))
        return;
    const QString word = ycb::consign::StockWordOf(Kind);
    bool shown = false;
    // The whole scope passes empty goods and name but still keeps the partner, kind and company.
    // Otherwise the check is limited to the current row's goods.
    if (whole)
        shown = ShowOffBookStockCheck(QString(), QString(), QString(), ClientID, Kind, GetSelectedCompanyID());
    else
        shown = ShowOffBookStockCheck(linkCell(cslSelfID).trimmed(), name, QString(), ClientID, Kind, GetSelectedCompanyID());
    if (shown)
        return;
    QString answer;
    // The text combines kind and scope: kind 4 with the whole scope gives 发货业务库存无商品！, kind 1 with
    // one goods item gives 委托业务库存无该类商品！.
    ShowMessageForm(QStringLiteral("商品盘点"), word + (whole ? QStringLiteral("无商品！") : QStringLiteral("无该类商品！")),
                    QStringLiteral("myok"), answer, QStringLiteral("info"));
}

void TfrmQueryConsignmentStock::tbSerialNoClick()
{
    if (!CheckRight(kConsignSerialRight, 1, true))
        return;
    QString chosen;
    // The selection is opened for viewing only: the serial it returns in chosen is not used.
    ShowSerialNoSelect(QStringLiteral("StockEntrust"), 1, linkCell(cslSelfID).trimmed(), ycb::consign::PseudoStockOf(Kind), ClientID, 0,
                       Kind, chosen, GetSelectedCompanyID());
}

int ShowConsignmentStock(int rightNo, int kind, const QString& focusGoodsId)
{
    // Other kinds are refused before a window is created, and the caller gets 0.
    if (kind != 1 && kind != 4 && kind != 5)
        return 0;
    // The window deletes itself when closed, which may happen while ShowQuery runs. The QPointer
    // then becomes null, and the test below avoids touching a deleted window.
    QPointer<TfrmQueryConsignmentStock> w = new TfrmQueryConsignmentStock(kind);
    const int r = w->ShowQuery(rightNo, focusGoodsId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return r;
}
