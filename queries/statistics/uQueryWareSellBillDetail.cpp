/*
 * Shows one row per goods record the server returns for a selection key, with unit prices worked
 * out here from amounts and quantity. ShowWareSellBillDetail stores the key, partner and dates,
 * then builds the grid and only then loads it, because LoadData writes into columns and link cells
 * that SetupQueryGrid lays out. The key picks the data; the dates appear just in the window title.
 * A failed or empty first load closes the window and yields null, while RefreshMessage reloads in
 * place and ignores the result.
 */
#include "queries/statistics/uQueryWareSellBillDetail.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/UnitDisplay.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/SalesReportsCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <cmath>

namespace {
constexpr int kSrvInvoiceGoodsSummary = 1303;
}

TfrmQueryWareSellBillDetail::TfrmQueryWareSellBillDetail(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareSellBillDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("商品明细汇总表"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbRefresh", nullptr, [this] { PostRefresh(); }}, {"tbExit", "退出", [this] { close(); }}});
    Label_dw = AddTitleLabel(*this, "Label_dw", "单位");
    lab_dw = AddTitleLabel(*this, "lab_dw", "");
    LoadCompanySelector(QString());
    // Connected after the selector is filled, so filling it posts no refresh before the grid is
    // set up.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryWareSellBillDetail::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(windowTitle());
    const QStringList caps{QStringLiteral("行号"),     QStringLiteral("商品名称"), QStringLiteral("商品规格"), QStringLiteral("商品型号"),
                           QStringLiteral("基本单位"), QStringLiteral("辅助数量"), QStringLiteral("数量"),     QStringLiteral("单价"),
                           QStringLiteral("金额"),     QStringLiteral("税额"),     QStringLiteral("含税单价"), QStringLiteral("含税金额")};
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    // The set-up leaves the fixed column's caption to the window.
    MainGrid->GridCol(0)->SetCaption(caps[0]);
    MainGrid->GridCol(MainGrid->GetColByColIndex(6))->SetDataTypePro(dpQuantity);
    for (int c : {7, 8, 9, 10, 11}) {
        TGridCol* g = MainGrid->GridCol(MainGrid->GetColByColIndex(c));
        g->SetControlType(ctCurrency);
        // Unit prices are not summed in the footer.
        g->ColSumFooter = c != 7 && c != 10;
    }
    MainGrid->SetDrawFooter(true);
    // LoadData writes the goods ID to link column 1 and four unit name and rate pairs to columns 9
    // to 16, which the 19 columns (0 to 18) cover.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(19);
}

bool TfrmQueryWareSellBillDetail::LoadData()
{
    MainGrid->ClearAllRows();
    const int r = PullReportRows(kSrvInvoiceGoodsSummary, {GetUserID(), GetCompanyID(), SelectionKey, 0}, QueryDataSet);
    // -9999 ends the load without a message here; other nonzero codes, and a zero code with no
    // open dataset, get the error box.
    if (r == -9999)
        return false;
    if (r != 0 || !QueryDataSet.Active()) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("读取数据出错!"), QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return false;
    }
    // Data starts at row 1, so two extra rows leave one blank line below the goods: 40 records
    // give 42 rows, while 26 or fewer stay at 28.
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    TStringExGrid* link = MainGrid->LinkGrid();
    const auto num = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsFloat(); };
    const auto text = [this](const QString& f) { return QueryDataSet.FieldByName(f).AsString().trimmed(); };
    int row = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++row;
        if (link) {
            link->SetCells(1, row, text(QStringLiteral("SelfID")));
            // Unit u goes to link columns 9 + 2u and 10 + 2u, so unit 3 lands in 15 and 16. They
            // are stored before FormatUnitQty runs for this row, which is passed the grid and row
            // but no unit names or rates.
            for (int u = 0; u < 4; ++u) {
                link->SetCells(9 + 2 * u, row, text(QStringLiteral("UnitName%1").arg(u)));
                link->SetCells(10 + 2 * u, row, text(QStringLiteral("UnitRate%1").arg(u)));
            }
        }
        const double qty = num("Quantity");
        // Average over the summed quantity: amount 113 with quantity 10 gives 11.3 before
        // rounding. A quantity of practically zero shows 0 instead of dividing.
        const auto unitPrice = [&](double amount) { return std::fabs(qty) < 1e-12 ? QStringLiteral("0") : RoundByKindText(2, amount / qty); };
        const QString qtyText = RoundByKindText(1, qty);
        const QString cells[] = {QString::number(row),
                                 text(QStringLiteral("LongName")),
                                 text(QStringLiteral("Standard")),
                                 text(QStringLiteral("WareType")),
                                 text(QStringLiteral("UnitName0")),
                                 FormatUnitQty(MainGrid, row, umQuantity, QString(), 1, qtyText),
                                 qtyText,
                                 unitPrice(num("DiscountSumTo")),
                                 RoundByKindText(3, num("DiscountSumTo")),
                                 RoundByKindText(3, num("TaxAtion")),
                                 unitPrice(num("TaxSumTo")),
                                 RoundByKindText(3, num("TaxSumTo"))};
        for (int c = 0; c < 12; ++c)
            MainGrid->SetGridCell(c, row, cells[c]);
    }
    return row > 0;
}

void TfrmQueryWareSellBillDetail::RefreshMessage()
{
    LoadData();
}

TfrmQueryWareSellBillDetail* ShowWareSellBillDetail(int rightNo, const QString& startDate, const QString& endDate, const QString& partnerName,
                                                     int selectionKey)
{
    QPointer<TfrmQueryWareSellBillDetail> w = new TfrmQueryWareSellBillDetail;
    w->RightNo = rightNo;
    w->lab_dw->setText(partnerName);
    w->SelectionKey = selectionKey;
    w->BeginDate = startDate;
    w->EndDate = endDate;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    if (!w->LoadData()) {
        // LoadData may have shown a message box, and the window can be closed and deleted while it
        // is open; the QPointer is then null.
        if (w)
            w->close();
        return nullptr;
    }
    // Built from lblCaption, which SetupQueryGrid copied from the plain title; running the set-up
    // after this line would put the dates into the caption too.
    w->setWindowTitle(w->lblCaption->text() + QStringLiteral("【日期:") + startDate + QStringLiteral("至") + endDate + QStringLiteral("】"));
    w->ShowForm();
    return w;
}
