/*
 * Shows the consignment movements of one goods or class for a period as a ledger.
 * ShowConsignmentStockDetail fills the window's keys and dates first and then calls ShowQuery,
 * because DefineColumns and LoadData both depend on them. The movements come from one server call,
 * the closing balances from a second one made after the grid is filled. AfterFillGrid then walks
 * the rows from the last to the first to work out each running balance. The hidden link grid
 * carries the IDs of a row, which the balance walk and the opening of a bill read back.
 */
#include "queries/stock/uQueryConsignmentStockDetail.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/uQueryConsignmentStock.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

namespace {

// Positions in LinkField and, with the same numbers, columns of the link grid. DefineColumns names
// the field for a position and the later code reads the cell at it, so both sides must keep using
// these constants. Positions without a name here are left blank.
enum : int { cdlWareId = 1, cdlClientID = 3, cdlStockID = 4, cdlBillType = 19, cdlBillID = 20, cdlAbolish = 21, cdlLinkCount = 22 };
constexpr int kConsignLedgerCostRight = 529;

} // namespace

TfrmQueryConsignmentStockDetail::TfrmQueryConsignmentStockDetail(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryConsignmentStockDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("商品名称（分类）："), pnlTitle));
    EditWareInfoName = new QLabel(pnlTitle);
    EditWareInfoName->setObjectName(QStringLiteral("EditWareInfoName"));
    conditions->addWidget(EditWareInfoName);
    conditions->addWidget(new QLabel(QStringLiteral("此前余量："), pnlTitle));
    EditLift = new QLabel(pnlTitle);
    EditLift->setObjectName(QStringLiteral("EditLift"));
    conditions->addWidget(EditLift);
    conditions->addWidget(new QLabel(QStringLiteral("过滤："), pnlTitle));
    ComboBoxSet = new QComboBox(pnlTitle);
    ComboBoxSet->setObjectName(QStringLiteral("ComboBoxSet"));
    ComboBoxSet->addItems({QStringLiteral("全部显示"), QStringLiteral("不显示红冲")});
    conditions->addWidget(ComboBoxSet);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, conditions);
    // Connected after addItems on purpose: adding the first items to an empty combo box moves its
    // index from -1 to 0, which would call FillGrid while the window is still being built.
    connect(ComboBoxSet, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
    tbEdit = ToolItem(QStringLiteral("tbEdit"));
    tbEdit->setText(QStringLiteral("查看单据"));
    tbEdit->setVisible(true);
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryConsignmentStockDetail::tbEditClick);
}

// Needs Kind to be set already, since titles, captions and the cost decision depend on it. The
// base method runs last, when the columns and link fields are in place.
void TfrmQueryConsignmentStockDetail::DefineColumns()
{
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    // Kind 5 has no cost columns whatever the user's rights are; the right is checked for the
    // other kinds only.
    CostShown = Kind != 5 && CheckRight(kConsignLedgerCostRight, 1, false);
    QueryTitle = Kind == 5 ? QStringLiteral("受托收货库存明细") : Kind == 4 ? QStringLiteral("销售发货库存明细") : QStringLiteral("委托代销库存明细");
    // The cost columns stand last in the enum, so cutting the count at clCost drops exactly these
    // two: 11 columns without cost, 13 with it. A new column that everyone may see must therefore
    // go before clCost.
    DefColCount = CostShown ? clColCount : clCost;
    const QString move = Kind == 5 ? QStringLiteral("收货") : QStringLiteral("发货");
    const auto col = [this](int i, const QString& caption, const QString& field, TDataTypePro type = dpString,
                            TControlType control = ctDefault) {
        ClearColumnDef(i);
        TQueryColumn& c = Columns[size_t(i)];
        c.ColCaption = caption;
        c.ColField = field;
        c.ColDataType = type;
        c.ColControlType = control;
    };
    col(clRowNo, QStringLiteral("行号"), QString());
    col(clCode, QStringLiteral("商品编号"), QStringLiteral("CodeName"));
    col(clName, QStringLiteral("商品名称"), QStringLiteral("PName"));
    col(clClient, Kind == 5 ? QStringLiteral("供应商名称") : QStringLiteral("客户名称"), QStringLiteral("BName"));
    col(clNumber, QStringLiteral("单据编号"), QStringLiteral("Number"));
    col(clQuantity, QStringLiteral("数量|数量"), QStringLiteral("Quantity"), dpQuantity);
    col(clReferQty, QStringLiteral("数量|参考数量"), QStringLiteral("ReferQuantity"), dpQuantity);
    col(clQtyBalance, QStringLiteral("数量|结存数量"), QString(), dpQuantity);
    col(clReferBalance, QStringLiteral("数量|结存参考数量"), QString(), dpQuantity);
    Columns[clReferQty].ColSystem = Columns[clReferBalance].ColSystem = !SysOption(24);
    col(clAmount, move + QStringLiteral("金额|") + move + QStringLiteral("金额"), QStringLiteral("SumTo"), dpCurrency, ctCurrency);
    col(clAmountBalance, move + QStringLiteral("金额|结存") + move + QStringLiteral("金额"), QString(), dpCurrency, ctCurrency);
    if (CostShown) {
        col(clCost, QStringLiteral("成本金额|成本金额"), QStringLiteral("CostSumTo"), dpCurrency, ctCurrency);
        col(clCostBalance, QStringLiteral("成本金额|结存成本金额"), QString(), dpCurrency, ctCurrency);
    }
    LinkColCount = cdlLinkCount;
    // Clears the whole range first, so that positions not named below hold no field name from
    // earlier use.
    for (int i = 0; i < cdlLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[cdlWareId] = QStringLiteral("WareId");
    LinkField[cdlClientID] = QStringLiteral("ClientID");
    LinkField[cdlStockID] = QStringLiteral("StockID");
    LinkField[cdlBillType] = QStringLiteral("BillType");
    LinkField[cdlBillID] = QStringLiteral("BillID");
    LinkField[cdlAbolish] = QStringLiteral("Abolish");
    WareColAnchor = clNumber;
    TfrmBaseQueryForm::DefineColumns();
}

void TfrmQueryConsignmentStockDetail::BuildGrid()
{
    TfrmBaseQueryForm::BuildGrid();
    // Balances are no sums.
    for (int i : {clQtyBalance, clReferBalance, clAmountBalance, clCostBalance}) {
        // Without the cost right DefColCount is 11, so clCostBalance (12) is skipped because that
        // column was never defined.
        if (i >= DefColCount)
            continue;
        // The place of a column in the grid can differ from its enum number, so it is looked up; a
        // negative result means the grid does not have it.
        const int pos = MainGrid->GetColByColIndex(i);
        if (pos >= 0)
            MainGrid->GridCol(pos)->ColSumFooter = false;
    }
}

// Returns true only when the server reports a positive result. Zero, a negative code and an
// exception all end in the same message and false, which together with qoCloseOnLoadFail concerns
// the closing of the window.
bool TfrmQueryConsignmentStockDetail::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            // The % after WareID makes it a prefix pattern, so a class ID also covers the goods
            // whose IDs begin with it. The pseudo stock is derived from Kind, not chosen by the
            // user.
            return ResultCode(CallServer(1173, {GetUserID(), CompanyID, Kind, WareID + QLatin1Char('%'), ClientID,
                                                ycb::consign::PseudoStockOf(Kind), StartDateText, EndDateText, 0}));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    if (r > 0) {
        // Keeps at least 28 rows: 10 records still give 28, while 40 records give 42.
        MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
        return true;
    }
    QString answer;
    ShowMessageForm(windowTitle(), QStringLiteral("数据库未能查询到符合条件的记录！"), QStringLiteral("myok"), answer);
    return false;
}

void TfrmQueryConsignmentStockDetail::ApplyGridFilter()
{
    // BaseFilter has to be set before the base method runs. Index 1 keeps only records whose
    // OldAbolish is F; index 0 clears the filter.
    BaseFilter = ComboBoxSet->currentIndex() == 1 ? QStringLiteral("OldAbolish='F'") : QString();
    TfrmBaseQueryForm::ApplyGridFilter();
}

void TfrmQueryConsignmentStockDetail::AfterFillRow(int row, const QString& unitName, double rate)
{
    TfrmBaseQueryForm::AfterFillRow(row, unitName, rate);
    // Reads the current record of QueryDataSet, so the data set must stand on the record of this
    // row when the method is called. If the field is absent, the row counts as not red.
    const TField* old = QueryDataSet.FindField(QStringLiteral("OldAbolish"));
    const bool red = old && old->AsString() == QLatin1String("T");
    // Black is set explicitly too, so that a row coloured red by an earlier fill does not keep
    // that colour.
    MainGrid->SetRowFont(row, MainGrid->font(), red ? QColor(Qt::red) : QColor(Qt::black));
}

// Works backwards because the server gives the balance at the end of the period. With a closing
// quantity of 10 and movements of 5 and then -3, row 2 shows 10, row 1 shows 10 + 3 = 13, and 13 -
// 5 = 8 is left as the quantity before the first row.
void TfrmQueryConsignmentStockDetail::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Finds the last filled row by counting on from row 1 until the row number cell is blank,
    // since the grid usually has spare rows below the data.
    int last = 0;
    while (last + 1 < MainGrid->RowCount() && !MainGrid->GetGridCell(clRowNo, last + 1).trimmed().isEmpty())
        ++last;
    if (last == 0 || !link)
        return;
    double q = 0, c = 0, a = 0;
    try {
        // The three 0.0 arguments at positions 8, 9 and 10 are placeholders for quantity, cost and
        // amount, and the results are read back from the same positions. Note that cost comes
        // before amount. If the call throws, the balance cells and EditLift are left as they are.
        const QVariantList out = CallServer(1167, {GetUserID(), CompanyID, 0, WareID, ClientID, link->Cells(cdlStockID, last), EndDateText,
                                                   Kind, 0.0, 0.0, 0.0, 0});
        q = out.value(8).toDouble();
        c = out.value(9).toDouble();
        a = out.value(10).toDouble();
    } catch (const std::exception&) {
        return;
    }
    for (int row = last; row >= 1; --row) {
        // A row without a goods ID is no movement: it gets no balance and does not change the
        // running values.
        if (link->Cells(cdlWareId, row).trimmed().isEmpty())
            continue;
        // The balance is written before the row's own quantity is taken off, because it is the
        // balance after that movement. Amount and cost follow the same order.
        MainGrid->SetGridCell(clQtyBalance, row, RoundByKindText(dkQuantity, q));
        q -= ParseFloat(MainGrid->GetGridCell(clQuantity, row));
        MainGrid->SetGridCell(clAmountBalance, row, RoundByKindText(dkAmount, a));
        a -= ParseFloat(MainGrid->GetGridCell(clAmount, row));
        if (CostShown) {
            MainGrid->SetGridCell(clCostBalance, row, RoundByKindText(dkAmount, c));
            c -= ParseFloat(MainGrid->GetGridCell(clCost, row));
        }
    }
    // After row 1 has been taken off, q is the quantity held before the first movement shown.
    EditLift->setText(RoundByKindText(dkQuantity, q));
}

void TfrmQueryConsignmentStockDetail::OpenRow() { tbEditClick(); }

void TfrmQueryConsignmentStockDetail::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Row 0 is the heading, and a blank goods ID marks a spare row; neither has a bill to open.
    if (!link || row <= 0 || link->Cells(cdlWareId, row).trimmed().isEmpty())
        return;
    // OpenBillProc is a hook that may be unset, in which case the click does nothing.
    if (ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), ParseInt(link->Cells(cdlBillType, row)),
                                 ParseInt(link->Cells(cdlBillID, row)), QLatin1Char('D'), QLatin1Char('I'), 0,
                                 ycb::bills::BillChangeCallback{});
}

int ShowConsignmentStockDetail(int rightNo, const QString& kind, const QString& goodsId, const QString& clientId,
                               const QString& firstDate, const QString& lastDate, const QString& goodsName,
                               const QString& companyId)
{
    // The window deletes itself on close, and ShowQuery may close it when loading fails. The
    // QPointer then turns null, which the test after the call relies on.
    QPointer<TfrmQueryConsignmentStockDetail> w = new TfrmQueryConsignmentStockDetail;
    w->Kind = kind.toInt();
    w->WareID = goodsId;
    w->ClientID = clientId;
    w->CompanyID = companyId;
    w->StartDateText = firstDate;
    w->EndDateText = lastDate;
    w->EditWareInfoName->setText(goodsName);
    w->ShowQuery(rightNo, QString(), QString(), QStringLiteral("00000"));
    if (!w || !w->QueryDataSet.Active() || w->QueryDataSet.RecordCount() <= 0) {
        if (w)
            w->close();
        return 0;
    }
    if (!w->isVisible())
        w->ShowForm();
    return 1;
}
