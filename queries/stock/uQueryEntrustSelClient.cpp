/*
 * Lists the partners of one consignment business kind with their amounts and, if permitted, costs.
 * ShowConsignmentClients checks the kind and starts the query; DefineColumns then sets up columns
 * and link fields from Kind, and LoadData fetches the figures for the selected company. The show
 * mode only changes the filter on the loaded data, whereas a change of company posts a refresh.
 * Opening a row or using either ledger button ends in OpenPartnerLedger, which takes the partner
 * from the hidden link grid.
 */
#include "queries/stock/uQueryEntrustSelClient.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Link grid columns that are read back after the fill: the record number to find the data set
// record, the partner ID for the ledger, and NodeSum to tell a filled row from a blank one.
enum : int { eclRecNo = 0, eclSelfID = 3, eclNodeSum = 19, eclLinkCount = 20 };
constexpr int kEntrustCostRight = 529;

} // namespace

TfrmQueryEntrustSelClient::TfrmQueryEntrustSelClient(int kind, QWidget* parent) : TfrmBaseQueryForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmQueryEntrustSelClient"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("显示方式："), pnlTitle));
    cmbShowMode = new QComboBox(pnlTitle);
    cmbShowMode->setObjectName(QStringLiteral("cmbShowMode"));
    cmbShowMode->addItems({QStringLiteral("显示全部"), QStringLiteral("未结算金额<>0"), QStringLiteral("未结算金额 =0")});
    conditions->addWidget(cmbShowMode);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, conditions);
    // Connected after addItems, which would otherwise fire the signal and call FillGrid during
    // construction.
    connect(cmbShowMode, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
    tbDetail = ToolItem(QStringLiteral("tbDetail"));
    tbAnalyse = ToolItem(QStringLiteral("tbAnalyse"));
    tbAnalyse->setText(QStringLiteral("结算明细"));
    tbDetail->setVisible(true);
    // Only kind 5 offers the settlement ledger as a button.
    tbAnalyse->setVisible(kind == 5);
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    connect(tbDetail, &QAction::triggered, this, [this] { OpenPartnerLedger(false); });
    connect(tbAnalyse, &QAction::triggered, this, [this] { OpenPartnerLedger(true); });
    LoadCompanySelector(QString());
    // Connected after LoadCompanySelector, so that filling the selector does not itself post a
    // refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryEntrustSelClient::DefineColumns()
{
    QueryOptions = qoAskCondition | qoClassTree;
    LoadClassTree(QStringLiteral("00000"), QLatin1Char('B'), QString());
    cmbShowMode->setCurrentIndex(0);
    QueryTitle = Kind == 5 ? QStringLiteral("受托收货供应商资料查询") : Kind == 4 ? QStringLiteral("销售发货客户资料查询")
                                                                                   : QStringLiteral("委托代销客户资料查询");
    CostShown = Kind != 5 && CheckRight(kEntrustCostRight, 1, false);
    // The five cost columns stand last in the enum. Without the right the count stops at
    // ecInitCost, giving 9 columns instead of 14, and the loop below skips their definitions.
    DefColCount = CostShown ? ecColCount : ecInitCost;
    const struct {
        int col;
        const char* caption;
        const char* field;
    } cols[] = {
        {ecCode, Kind == 5 ? "供应商编号" : "客户编号", "CodeName"}, {ecName, Kind == 5 ? "供应商名称" : "客户名称", "LongName"},
        {ecInit, "期初金额", "InitTaxSumTo"},           {ecSend, "发货金额", "SendTaxSumTo"},
        {ecCheck, "结算金额", "CheckSumTo"},            {ecQuit, "退货金额", "QuitSumTo"},
        {ecAdjust, "调价金额", "AdjustSumTo"},          {ecNotCheck, "未结算金额", "NotCheckOutSumTo"},
        {ecInitCost, "期初成本金额", "InitCostSumTo"},  {ecSendCost, "发货成本金额", "SendCostSumTo"},
        {ecQuitCost, "退货成本金额", "QuitCostSumTo"},  {ecCheckCost, "已结算成本金额", "CheckOutCostSumTo"},
        {ecNotCheckCost, "未结算成本金额", "NotCheckOutCostSumTo"},
    };
    ClearColumnDef(ecRowNo);
    Columns[ecRowNo].ColCaption = QStringLiteral("行号");
    for (const auto& c : cols) {
        if (c.col >= DefColCount)
            continue;
        ClearColumnDef(c.col);
        TQueryColumn& q = Columns[size_t(c.col)];
        // The captions are Chinese text in narrow literals and must be read as UTF-8; the field
        // names are plain ASCII, so Latin-1 is enough.
        q.ColCaption = QString::fromUtf8(c.caption);
        q.ColField = QString::fromLatin1(c.field);
        // Relies on the enum order: from ecInit on, each column is a money column, while code and
        // name before it stay text.
        if (c.col >= ecInit) {
            q.ColDataType = dpCurrency;
            q.ColControlType = ctCurrency;
        }
    }
    LinkColCount = eclLinkCount;
    for (int i = 0; i < eclLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[eclRecNo] = QStringLiteral("RecNo");
    LinkField[eclSelfID] = QStringLiteral("SelfID");
    LinkField[eclNodeSum] = QStringLiteral("NodeSum");
    TfrmBaseQueryForm::DefineColumns();
}

// Returns the result of the base method, not that of the server call. A negative code brings up
// the message but does not turn the result into false.
bool TfrmQueryEntrustSelClient::LoadData()
{
    const bool base = TfrmBaseQueryForm::LoadData();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(1177, {GetUserID(), GetSelectedCompanyID(), Kind, 0}));
        });
    } catch (const std::exception&) {
        r = 0; // a failed call opens the window with what came back: nothing
    }
    // Restored before the message, which would otherwise appear under the wait cursor. The catch
    // above makes sure that this line is also reached when the call throws.
    QApplication::restoreOverrideCursor();
    if (r < 0) {
        QString answer;
        ShowMessageForm(windowTitle(), QStringLiteral("导入数据失败,请先添加商品！"), QStringLiteral("myok"), answer);
    }
    return base;
}

void TfrmQueryEntrustSelClient::ApplyGridFilter()
{
    // The comparison value goes through the amount rounding, so the filter text has the same
    // precision as other amounts. 0.00001 is far below a cent and stands for zero.
    const QString v = RoundByKindText(dkAmount, 0.00001);
    switch (cmbShowMode->currentIndex()) {
    case 1: BaseFilter = QStringLiteral("NotCheckOutSumTo<>") + v; break;
    case 2: BaseFilter = QStringLiteral("NotCheckOutSumTo=") + v; break;
    default: BaseFilter.clear(); break;
    }
    TfrmBaseQueryForm::ApplyGridFilter();
}

// Besides answering the question, this moves QueryDataSet to the record of the row. It uses the
// stored record number because a filtered grid row need not have the same number as its record. A
// number of 0 means there is no record, and the row is refused.
bool TfrmQueryEntrustSelClient::CanOpenRow()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int recNo = link ? ParseInt(link->Cells(eclRecNo, MainGrid->Row())) : 0;
    if (recNo == 0)
        return false;
    QueryDataSet.SetRecNo(recNo);
    return true;
}

void TfrmQueryEntrustSelClient::OpenRowDetail() { OpenPartnerLedger(false); }

void TfrmQueryEntrustSelClient::OpenPartnerLedger(bool settlements)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Rows without a NodeSum text hold no partner, so no ledger is opened for them.
    if (!link || link->Cells(eclNodeSum, row).trimmed().isEmpty())
        return;
    TLedgerRequest request;
    request.RightNo = RightNo;
    // The settlement flag wins over the kind: kind 5 gives N with it and R without it. Kind 4
    // gives C, and the remaining kind 1 gives W.
    request.Kind = settlements ? QLatin1Char('N') : Kind == 5 ? QLatin1Char('R') : Kind == 4 ? QLatin1Char('C') : QLatin1Char('W');
    request.Value = 0;
    request.PartnerID = link->Cells(eclSelfID, row).trimmed();
    request.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(request);
}

// Accepts kinds 1, 4 and 5 only and returns 0 for others before a window is created. Otherwise it
// returns the result of ShowQuery, whether or not the window had to be shown here.
int ShowConsignmentClients(int rightNo, int kind, const QString& focusId)
{
    if (kind != 1 && kind != 4 && kind != 5)
        return 0;
    // The window deletes itself on close, so the QPointer tells whether it still exists after
    // ShowQuery.
    QPointer<TfrmQueryEntrustSelClient> w = new TfrmQueryEntrustSelClient(kind);
    const int r = w->ShowQuery(rightNo, focusId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return r;
}
