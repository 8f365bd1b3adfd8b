/*
 * Lists the partners one employee collected money from in a given period, and opens the ledger of
 * the partner in the selected row. ShowPersonnelReceiveDetail stores the identifiers and dates,
 * looks up the employee's name and loads the rows before the window is shown; if the name or the
 * load fails, it closes the window and returns null. A refresh repeats LoadData for the same
 * employee and period. Partner IDs stay in the link grid, from which tbDetailClick reads them.
 */
#include "queries/receivables/uQueryPersonnelReceiveDetail.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {
constexpr int kSrvEmployeeCollectionDetail = 1184;
}

TfrmQueryPersonnelReceiveDetail::TfrmQueryPersonnelReceiveDetail(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryPersonnelReceiveDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    QueryTitle = QStringLiteral("职员回款详情");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    auto* caption = new QLabel(QStringLiteral("经手人："), pnlTitle);
    LB_Recorder = new QLabel(pnlTitle);
    LB_Recorder->setObjectName(QStringLiteral("LB_Recorder"));
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(caption);
        row->addWidget(LB_Recorder);
    }
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }}, {"tbRefresh", nullptr, {}}, {"tbExit", "退出", [this] { close(); }}});
    MainGrid->SetupGridCols(4, {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")},
                            {QStringLiteral("序号"), QStringLiteral("单位编号"), QStringLiteral("单位名称"), QStringLiteral("金额")}, {}, {}, {}, {},
                            {});
    MainGrid->GridCol(3)->SetDataTypePro(dpCurrency);
    MainGrid->GridCol(3)->SetControlType(ctCurrency);
    // Column 1 of the link grid holds the partner's SelfID, so two columns are the minimum.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    CloseOnEscape(this);
}

bool TfrmQueryPersonnelReceiveDetail::LoadData()
{
    QueryDataSet.Close();
    // A filter still set on the dataset would hide some of the new records, so it is removed
    // before each load.
    QueryDataSet.SetFilter(QString());
    QueryDataSet.SetFiltered(false);
    int r = -1;
    try {
        const QVariantList args{GetUserID(), CompanyID, EmployeeID, DateFrom, DateTo, 0};
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] { return ResultCode(CallServer(kSrvEmployeeCollectionDetail, args)); });
    } catch (const std::exception&) {
        r = -1;
    }
    // Only -1 is a failure; any other answer shows what was prepared.
    if (r == -1) {
        MoneyMessage("错误", QStringLiteral("打开数据库失败！"));
        return false;
    }
    // The old rows are cleared only once the call has not failed; after a failure they are still
    // in the grid when LoadData returns false.
    MainGrid->ClearAllRows();
    // An answer other than -1 may still leave the dataset closed. The count is then 0, and the
    // grid shows 18 empty rows instead of an error.
    const int count = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    MainGrid->SetRowCount(qMax(18, count + 2));
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    if (QueryDataSet.Active()) {
        TCachedFields f(QueryDataSet);
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++n;
            MainGrid->SetGridCell(0, n, QString::number(n));
            MainGrid->SetGridCell(1, n, f.text("CodeName"));
            MainGrid->SetGridCell(2, n, f.text("LongName"));
            MainGrid->SetGridCell(3, n, f.text("s"));
            if (link)
                link->SetCells(1, n, f.text("SelfID"));
        }
    }
    MainGrid->InvalidateTotals();
    return true;
}

// Unlike the first load, a refresh has no caller to close the window, so it does that itself when
// the load fails.
void TfrmQueryPersonnelReceiveDetail::RefreshMessage()
{
    if (!LoadData())
        close();
}

void TfrmQueryPersonnelReceiveDetail::tbDetailClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Skips the header and the filler rows, whose column 0 is blank; the double-click handler
    // relies on this test, having none of its own.
    if (row < 1 || IsBlank(MainGrid->GetGridCell(0, row)) || !link)
        return;
    TLedgerRequest q;
    q.RightNo = RightNo;
    q.Kind = QLatin1Char('E');
    q.AccountID = QStringLiteral("9999999999");
    q.GoodsID = QStringLiteral("00000");
    // Only the partner comes from the selected row. Employee and company are the window's own, and
    // the remaining IDs are the same for every row.
    q.PartnerID = link->Cells(1, row);
    q.EmployeeID = EmployeeID;
    q.StockID = QStringLiteral("00000");
    q.DepartmentID = QStringLiteral("00000");
    q.Selector1 = QStringLiteral("00000");
    q.Selector2 = QStringLiteral("00000");
    q.CompanyID = CompanyID;
    ShowDetailAccountBook(q);
}

TfrmQueryPersonnelReceiveDetail* ShowPersonnelReceiveDetail(int rightNo, const QString& employeeId, const QString& dateFrom,
                                                            const QString& dateTo, const QString& companyId)
{
    QPointer<TfrmQueryPersonnelReceiveDetail> w = new TfrmQueryPersonnelReceiveDetail;
    w->RightNo = rightNo;
    w->EmployeeID = employeeId;
    w->DateFrom = dateFrom;
    w->DateTo = dateTo;
    w->CompanyID = companyId;
    // The constructor has already set up the columns and LoadData does not rebuild them, so the
    // column settings can be applied before any data arrives.
    w->MainGrid->LoadColCustom();
    const QString name = ycb::GetLongNameByID(QStringLiteral("AAAAADG"), employeeId);
    // An empty name is taken to mean that the employee does not exist; testing it here avoids
    // asking the server for that ID's collections.
    if (name.isEmpty()) {
        MoneyMessage("错误", QStringLiteral("当前系统中没有此操作员！"));
        w->close();
        return nullptr;
    }
    w->LB_Recorder->setText(name);
    if (!w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
