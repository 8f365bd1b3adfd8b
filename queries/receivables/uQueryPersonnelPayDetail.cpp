/*
 * Lists the partners whose receivables one employee carries, with the amounts, for a period the
 * user picks. ShowPersonnelPayDetail copies the identifiers into a new window and calls
 * AskAndLoad, which asks for the dates and then runs LoadData; the window is shown only when both
 * succeed. A refresh also goes through AskAndLoad, so the period is asked again each time.
 */
#include "queries/receivables/uQueryPersonnelPayDetail.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

namespace {
constexpr int kSrvEmployeeReceivableDetail = 1121;
}

TfrmQueryPersonnelPayDetail::TfrmQueryPersonnelPayDetail(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryPersonnelPayDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    QueryTitle = QStringLiteral("职员回款详情表");
    setWindowTitle(QueryTitle);
    UseToolItems(*this, {{"tbRefresh", nullptr, {}}, {"tbExit", "退出", [this] { close(); }}});
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(5, names,
                            {QStringLiteral("行号"), QStringLiteral("单位编号"), QStringLiteral("单位全名"), QStringLiteral("联系电话"),
                             QStringLiteral("应收款金额")},
                            {}, {}, {}, {}, {});
    MainGrid->GridCol(4)->SetDataTypePro(dpCurrency);
    MainGrid->GridCol(4)->SetControlType(ctCurrency);
    // LoadData keeps each partner's SelfID in column 1 of the link grid, so that grid needs at
    // least two columns.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
    CloseOnEscape(this);
}

// The list has one level and no parent class to return to, so going up leaves the window.
void TfrmQueryPersonnelPayDetail::ClassUp() { close(); }

bool TfrmQueryPersonnelPayDetail::AskAndLoad()
{
    // The window deletes itself on close, which may happen while the date dialog is open; self is
    // then null and no member may be touched.
    QPointer<TfrmQueryPersonnelPayDetail> self(this);
    // The first call offers the inherited StartDateText and EndDateText, later calls the period
    // accepted last.
    QString from = DateFrom.isEmpty() ? StartDateText : DateFrom, to = DateTo.isEmpty() ? EndDateText : DateTo;
    const bool ok = SelectDateRange(QStringLiteral("全部单据查询"), from, to, false);
    if (!self)
        return false;
    if (!ok) {
        close();
        return false;
    }
    DateFrom = from;
    DateTo = to;
    if (!LoadData()) {
        close();
        return false;
    }
    return true;
}

bool TfrmQueryPersonnelPayDetail::LoadData()
{
    MainGrid->ClearAllRows();
    QueryDataSet.Close();
    int r = -1;
    try {
        const QVariantList args{GetUserID(), CompanyID, EmployeeID, DateFrom, DateTo, 0};
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] { return ResultCode(CallServer(kSrvEmployeeReceivableDetail, args)); });
    } catch (const std::exception&) {
        r = -1;
    }
    // An exception has become -1 by now, so a failed call and a nonzero answer end alike: message,
    // false, and AskAndLoad closes the window.
    if (r != 0) {
        MoneyMessage("错误", EmployeeName + QStringLiteral("没有应收应付款明细，按确认后退出"), "stop");
        return false;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    // Data starts at row 1, and 28 rows is the minimum: 5 records give 28 rows, 40 give 42.
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    TCachedFields f(QueryDataSet);
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++n;
        MainGrid->SetGridCell(0, n, QString::number(n));
        MainGrid->SetGridCell(1, n, f.text("CodeName"));
        MainGrid->SetGridCell(2, n, f.text("LongName"));
        MainGrid->SetGridCell(3, n, f.text("Address"));
        MainGrid->SetGridCell(4, n, RoundByKindText(3, f.real("SumTo")));
        if (link)
            link->SetCells(1, n, f.text("SelfID"));
    }
    MainGrid->InvalidateTotals();
    return true;
}

void TfrmQueryPersonnelPayDetail::RefreshMessage() { AskAndLoad(); }

TfrmQueryPersonnelPayDetail* ShowPersonnelPayDetail(int rightNo, const QString& employeeId, const QString& employeeName,
                                                    const QString& companyId)
{
    QPointer<TfrmQueryPersonnelPayDetail> w = new TfrmQueryPersonnelPayDetail;
    w->RightNo = rightNo;
    w->EmployeeID = employeeId;
    w->EmployeeName = employeeName;
    w->CompanyID = companyId;
    w->setWindowTitle(QStringLiteral("职员应收款详情【") + employeeName + QStringLiteral("】"));
    w->lblCaption->setText(QStringLiteral("职员应收款详情"));
    w->MainGrid->LoadColCustom();
    // On false the window is closed or already gone, so w is not used again.
    if (!w->AskAndLoad())
        return nullptr;
    w->ShowForm();
    return w;
}
