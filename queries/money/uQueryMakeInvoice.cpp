/*
 * Runs a query window that lists invoicing or settlement links in a grid, for a period or for one
 * given bill. ShowInvoiceDetail stores kind, mode, bill ID and bill type on the new window before
 * ShowQuery, because DefineColumns, AskQueryCondition and LoadData read them. LoadData pulls the
 * rows into SQLDataSet and FillGrid brings them to the grid. tbEditClick then reads the row's link
 * values to open its bill, so its link numbers must match the order set in DefineColumns.
 */
#include "queries/money/uQueryMakeInvoice.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QPointer>

namespace makeinvoice {
namespace {

// The order here gives the column numbers, counted from 1: 开票金额 is 16 and 未开票金额 is 17.
// DefineColumns tests for those two numbers, so an entry inserted before them would move the
// currency format to the wrong columns.
const char* const kBillColumns[][2] = {
    {"开票单编号", "Number"},      {"开票日期", "Date"},         {"开票人编号", "ECodeName"},   {"开票人全名", "ELongName"},
    {"发票号", "InvoiceNo"},       {"收付款日期", "InvoiceDate"}, {"发票类型", "InvoiceType"},  {"开票方式", "InvoiceModeName"},
    {"单据日期", "SaleDate"},      {"单据编号", "SaleNumber"},   {"单据类型", "SaleBillType"}, {"开票单位编号", "BCodeName"},
    {"开票单位全名", "BLongName"}, {"价税合计", "SaleSumTo"},    {"应开票金额", "SaleSumTo"},  {"开票金额", "YesTotal"},
    {"未开票金额", "NoTotal"},     {"开票备注", "InvoiceMemo"},
};
const char* const kWareColumns[][2] = {
    {"商品编号", "WCodeName"},    {"商品全名", "WLongName"}, {"计量单位", "UnitName"},    {"批号", "BlockNumber"}, {"生产日期", "ProduceDate"},
    {"保质期", "OverdueDate"},    {"数量", "SaleQuantity"},  {"开票数量", "YesQuantity"}, {"含税单价", "SalePrice"}, {"开票单价", "YesPrice"},
};

} // namespace
} // namespace makeinvoice

TfrmQueryMakeInvoice::TfrmQueryMakeInvoice(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryMakeInvoice"));
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    // LoadData fills SQLDataSet, so the filter has to point at that set and not at QueryDataSet.
    FilterDataSet = &SQLDataSet;
    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    edit->setText(QStringLiteral("开票单据"));
    edit->setVisible(true);
    connect(edit, &QAction::triggered, this, [this] { tbEditClick(); });
    QAction* date = ToolItem(QStringLiteral("tbDate"));
    date->setText(QStringLiteral("日期"));
    connect(date, &QAction::triggered, this, [this] { tbDateClick(); });
    for (const char* name : {"tbRefresh", "tbExit"})
        ToolItem(QLatin1String(name))->setVisible(true);
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbSmall"})
        ToolItem(QLatin1String(name))->setVisible(false);
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
}

void TfrmQueryMakeInvoice::DefineColumns()
{
    using namespace makeinvoice;
    const bool invoicing = Kind == QLatin1Char('I'), byWare = Mode == QLatin1Char('W');
    QueryTitle = invoicing ? (byWare ? QStringLiteral("按商品开票明细查询") : QStringLiteral("按整单开票明细查询"))
                           : (byWare ? QStringLiteral("按商品结算明细查询") : QStringLiteral("按单结算明细查询"));
    // With a bill ID above 0 no period is asked, so the date action is offered only for the period
    // query.
    ToolItem(QStringLiteral("tbDate"))->setVisible(BillID <= 0);
    int n = 1;
    const auto add = [this, &n](const char* caption, const char* field, TControlType control) {
        ClearColumnDef(n);
        Columns[size_t(n)].ColCaption = QString::fromUtf8(caption);
        Columns[size_t(n)].ColField = QLatin1String(field);
        Columns[size_t(n)].ColControlType = control;
        ++n;
    };
    // n is read before add raises it, so the test sees the number of the column being defined.
    for (const auto& c : kBillColumns)
        add(c[0], c[1], n == 16 || n == 17 ? ctCurrency : ctDefault);
    if (byWare)
        for (const auto& c : kWareColumns)
            add(c[0], c[1], ctDefault);
    // n now stands one past the last column: 18 bill columns give 19, and the 10 goods columns
    // raise that to 29.
    DefColCount = n;
    LinkColCount = 6;
    // Index 0 stays empty, and so does index 5 in whole-bill mode; without the clearing they could
    // keep a name set earlier.
    for (QString& f : LinkField)
        f.clear();
    LinkField[1] = QStringLiteral("SaleBillID");
    LinkField[2] = QStringLiteral("SaleBillType");
    LinkField[3] = QStringLiteral("BillID");
    LinkField[4] = QStringLiteral("BillType");
    if (byWare)
        LinkField[5] = QStringLiteral("WareID");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryMakeInvoice::AskQueryCondition()
{
    if (BillID > 0)
        return true;
    // Only an ID of 0 leads on to the period question; a negative one ends like a cancelled
    // dialog.
    if (BillID < 0)
        return false;
    // The dialog gets copies, so cancelling leaves the period in use unchanged.
    QString from = StartDateText, to = EndDateText;
    if (!SelectDateRange(QStringLiteral("请输入开票时间段"), from, to, false))
        return false;
    StartDateText = from.left(10);
    EndDateText = to.left(10);
    return true;
}

bool TfrmQueryMakeInvoice::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    SQLDataSet.Close();
    // The links are read with bound values by the server rather than from SQL text made here.
    PullPrepared(SQLDataSet, QStringLiteral("QueryProvider2"), [&] {
        return ResultCode(CallServerByName(QStringLiteral("SrvSettlementDetails"),
                                           {GetUserID(), GetSelectedCompanyID(), QString(Kind), QString(Mode), BillID, BillType, StartDateText,
                                            EndDateText, 0}));
    });
    return true;
}

void TfrmQueryMakeInvoice::RefreshMessage()
{
    if (LoadData())
        FillGrid();
}

void TfrmQueryMakeInvoice::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Link columns 3 and 4 are BillID and BillType; 1 and 2 belong to the trade bill (SaleBillID,
    // SaleBillType) and are not used here. A row lacking either value opens nothing.
    if (!link || link->Cells(3, row).trimmed().isEmpty() || link->Cells(4, row).trimmed().isEmpty())
        return;
    ycb::bills::OpenBillByType(this, ParseInt(link->Cells(4, row)), ParseInt(link->Cells(3, row)), QLatin1Char('I'), QLatin1Char(' '), 0, {});
}

void TfrmQueryMakeInvoice::tbDateClick()
{
    if (AskQueryCondition())
        PostRefresh();
}

TfrmQueryMakeInvoice* ShowInvoiceDetail(int rightNo, QChar kind, QChar mode, const QString& focusID, int billID, int billType)
{
    // The pointer turns null if the window is destroyed while ShowQuery runs, hence the test of w
    // below. It does not own the window, so a visible one lives on after the return.
    QPointer<TfrmQueryMakeInvoice> w = new TfrmQueryMakeInvoice;
    // Other letters fall back to a default, so a kind of 'X' becomes 'M' and a mode of 'X' becomes
    // 'B'.
    w->Kind = kind == QLatin1Char('I') ? kind : QLatin1Char('M');
    w->Mode = mode == QLatin1Char('W') ? mode : QLatin1Char('B');
    w->BillID = billID;
    w->BillType = billType;
    w->ShowQuery(rightNo, focusID, QString(), QStringLiteral("00000"));
    // A window that ShowQuery left hidden is closed and deleted from the event loop, and the
    // caller gets null.
    if (w && !w->isVisible()) {
        w->close();
        w->deleteLater();
        return nullptr;
    }
    return w;
}
