/*
 * Merges master records and per-record amounts from the server into a hidden grid, then shows one
 * class level of it or a flat list of the members. The two open functions ask the period through
 * OpenTreeWindow and call LoadData, which hands LoadTree the record table and the amount call to
 * make. LoadTree leaves its result in GridTemp, and ShowLevel copies matching rows to MainGrid, so
 * changing level needs no server call. ShowLevel also keeps the row's SelfID in the link grid and
 * marks a class with an arrow in the number cell; OpenRow and the detail methods depend on these
 * two.
 */
#include "queries/receivables/uQueryComeClientReceiveAnalyse.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uQueryPersonnelPayDetail.h"
#include "queries/receivables/uQueryPersonnelReceiveDetail.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace receivetree {
namespace {

enum : int { kSrvListBasicRecords = 1127, kSrvCollectionTotals = 1117, kSrvEmployeeReceivableTotals = 1118 };
// The id of the root class. It goes to the server as the start of the tree, and ShowLevel compares
// it with the parent ids in GridTemp to list the top level.
const char* const kTop = "00000";

// The opening steps both tree windows share: right, focus, columns, layout and the period; false
// (the window gone) when the period is cancelled.
template <class W>
bool OpenTreeWindow(QPointer<W>& w, int rightNo, const QString& focusId)
{
    // The pointer is taken by reference and tested again after the event loop has run, because the
    // user can close the window meanwhile and WA_DeleteOnClose then destroys it. The columns are
    // set up before LoadColCustom, which works on columns that exist.
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
    QApplication::processEvents();
    if (!w)
        return false;
    QString from = w->StartDateText, to = w->EndDateText;
    const bool ok = SelectDateRange(QStringLiteral("全部单据查询"), from, to, false);
    if (!w)
        return false;
    if (!ok) {
        // Closing is enough to free the window here, since the base constructor sets
        // WA_DeleteOnClose; the caller must not touch it after a false result.
        w->close();
        return false;
    }
    w->DateFrom = from;
    w->DateTo = to;
    return true;
}

QString treeTitle(QChar kind) { return kind == QLatin1Char('B') ? QStringLiteral("往来单位回款分析") : QStringLiteral("职员回款分析"); }

} // namespace
} // namespace receivetree

using namespace receivetree;

TfrmQueryTreeTotals::TfrmQueryTreeTotals(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    // GridTemp is never shown: it is the store that LoadTree fills and ShowLevel reads. As a child
    // of the form it is destroyed along with it.
    GridTemp = new TStringExGrid(this);
    GridTemp->setObjectName(QStringLiteral("GridTemp"));
    GridTemp->hide();
    BasicDataSet.RemoteServer = QueryDataSet.RemoteServer;
    // The filter is aimed at the master records, not at the amounts, with SelfID as its field;
    // LoadTree applies it after both sets have been pulled.
    FilterDataSet = &BasicDataSet;
    FilterField = QStringLiteral("SelfID");
    LoadCompanySelector(QString());
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
}

void TfrmQueryTreeTotals::SetupColumns(const QString& codeCaption, const QString& nameCaption, const QString& amountCaption)
{
    MainGrid->SetupGridCols(4, {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")},
                            {QStringLiteral("行号"), codeCaption, nameCaption, amountCaption}, {}, {}, {}, {}, {});
    // Column 3 holds the amount, typed as currency. The link grid needs at least two columns
    // because its column 1 carries the SelfID of the row; a wider one is left as it is.
    TGridCol* amount = MainGrid->GridCol(3);
    amount->SetDataTypePro(dpCurrency);
    amount->SetControlType(ctCurrency);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
}

bool TfrmQueryTreeTotals::LoadTree(const QString& table, const std::function<int()>& valueCall)
{
    // The qualified call is needed: LoadData is overridden in both windows and those overrides
    // call LoadTree, so an unqualified call would recurse without end.
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    AttachToServer(BasicDataSet);
    BasicDataSet.Close();
    // On a refresh the filter of the previous load may still be set. It is taken off both sets
    // before new rows arrive and put back by ApplyGridFilter below.
    BasicDataSet.SetFilter(QString());
    BasicDataSet.SetFiltered(false);
    // A result other than 0 and an exception end the same way: the message is shown and GridTemp
    // keeps what it held, since it is filled only at the end.
    int r = -1;
    try {
        const QVariantList args{GetUserID(), GetSelectedCompanyID(), QLatin1String(kTop), table, 0, QString(), QString(), QString(),
                                QString(), QString(), QString(), QString(), QString(), FilterValue, 0};
        r = PullPrepared(BasicDataSet, QStringLiteral("BasicProvider"), [&] { return ResultCode(CallServer(kSrvListBasicRecords, args)); });
    } catch (const std::exception&) {
        r = -1;
    }
    if (r != 0) {
        MoneyMessage("错误", QStringLiteral("系统提取数据失败，可能是服务器连接上的问题！"), "stop");
        return false;
    }
    QueryDataSet.SetFilter(QString());
    QueryDataSet.SetFiltered(false);
    QueryDataSet.Close();
    // The amounts' result is not tested: a failure shows zero totals.
    try {
        PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), valueCall);
    } catch (const std::exception&) {
    }
    ApplyGridFilter();
    // Joins the two sets: SumTo from QueryDataSet is the one amount field asked for, and a Kind
    // other than 'B' is treated as 'E'. This must follow both pulls and the filter.
    ycb::FillBasicTreeGrid(Kind == QLatin1Char('B') ? QLatin1Char('B') : QLatin1Char('E'), BasicDataSet, QueryDataSet, *GridTemp, 1,
                           {QStringLiteral("SumTo")}, 0, false);
    return true;
}

// Copies rows out of GridTemp. Its cells 1 and 2 are the shown code and name, 3 is the SelfID, 5
// is above zero for a class, 6 is the parent class and 18 the amount. In tree mode the rows whose
// parent is `classId` are taken; in list mode `classId` has no effect and the rows that are not
// classes are taken from the whole tree.
void TfrmQueryTreeTotals::ShowLevel(const QString& classId)
{
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    // Made large enough for the whole tree first, then cut to the rows used: 40 shown rows give
    // 42, while 3 give the minimum of 28.
    MainGrid->SetRowCount(qMax(28, GridTemp->RowCount() + 1));
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    for (int b = 1; b < GridTemp->RowCount(); ++b) {
        const QString id = GridTemp->Cells(3, b);
        if (id.isEmpty())
            continue;
        const bool isClass = ParseInt(GridTemp->Cells(5, b)) > 0;
        if (ListMode ? isClass : GridTemp->Cells(6, b) != classId)
            continue;
        ++n;
        // The number restarts at 1 in each level. The arrow is more than decoration, as OpenRow
        // opens a level on finding it and the employee detail refuses such a row; list mode has no
        // classes and so no arrows.
        MainGrid->SetGridCell(0, n, QString::number(n) + (isClass && !ListMode ? QStringLiteral(" ↓") : QString()));
        MainGrid->SetGridCell(1, n, GridTemp->Cells(1, b));
        MainGrid->SetGridCell(2, n, GridTemp->Cells(2, b));
        MainGrid->SetGridCell(3, n, RoundByKindText(3, ParseFloat(GridTemp->Cells(18, b))));
        MainGrid->SetRowColor(n, palette().color(QPalette::Window));
        if (link)
            link->SetCells(1, n, id);
    }
    // The level is remembered in tree mode alone, so a flat list does not change the place ClassUp
    // starts from.
    if (!ListMode)
        CurrentClass = classId;
    MainGrid->SetRowCount(qMax(28, n + 2));
    MainGrid->SetRow(1);
    MainGrid->EndUpdate();
    MainGrid->InvalidateTotals();
}

void TfrmQueryTreeTotals::ShowList()
{
    ListMode = true;
    ShowLevel(CurrentClass);
}

// Returns an empty string for the header row, when there is no link grid, or for a row without an
// id; callers take that as nothing to open.
QString TfrmQueryTreeTotals::RowSelfID(int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link && row >= 1 ? link->Cells(1, row) : QString();
}

void TfrmQueryTreeTotals::OpenRow()
{
    const int row = MainGrid->Row();
    const QString id = RowSelfID(row);
    if (id.isEmpty())
        return;
    if (MainGrid->GetGridCell(0, row).contains(QStringLiteral(" ↓")))
        return ShowLevel(id);
    RowDetail();
}

void TfrmQueryTreeTotals::ClassUp()
{
    if (CurrentClass.isEmpty() || CurrentClass == QLatin1String(kTop)) {
        close();
        return;
    }
    // Ids grow by five characters a level, so the parent is the id without its last five:
    // 0000100002 goes up to 00001. A five-character id has the root as parent, which is written
    // 00000 and not as an empty string.
    ShowLevel(CurrentClass.size() == 5 ? QLatin1String(kTop) : CurrentClass.left(CurrentClass.size() - 5));
}

void TfrmQueryTreeTotals::RefreshMessage()
{
    // A refresh returns to the top level, since the class that was open may be gone from the new
    // records. When loading fails the rows on screen stay.
    if (LoadData())
        ShowLevel(QLatin1String(kTop));
}

// ---- collections

TfrmQueryComeClientReceiveAnalyse::TfrmQueryComeClientReceiveAnalyse(QWidget* parent) : TfrmQueryTreeTotals(parent)
{
    setObjectName(QStringLiteral("frmQueryComeClientReceiveAnalyse"));
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { RowDetail(); }},
                         {"tbList", "列表", [this] { tbListClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
}

void TfrmQueryComeClientReceiveAnalyse::SetupQueryGrid()
{
    // Kind has to be set before this runs, because the title and the captions are chosen from it.
    TfrmBaseQueryForm::SetupQueryGrid();
    QueryTitle = treeTitle(Kind);
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    if (Kind == QLatin1Char('B'))
        SetupColumns(QStringLiteral("单位编号"), QStringLiteral("单位全名"), QStringLiteral("回款总数"));
    else
        SetupColumns(QStringLiteral("职员编号"), QStringLiteral("职员全名"), QStringLiteral("回款总数"));
}

bool TfrmQueryComeClientReceiveAnalyse::LoadData()
{
    // LoadTree runs the lambda before it returns, so capturing `args` by reference holds. The
    // table asked for and the kind sent with the amounts must name the same sort of record, or the
    // amounts would not match the ids.
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), QLatin1String(kTop), DateFrom, DateTo, QString(Kind), 0};
    return LoadTree(Kind == QLatin1Char('B') ? QStringLiteral("AAAAABY") : QStringLiteral("AAAAADG"),
                    [&] { return ResultCode(CallServer(kSrvCollectionTotals, args)); });
}

void TfrmQueryComeClientReceiveAnalyse::RowDetail()
{
    const QString id = RowSelfID(MainGrid->Row());
    if (id.isEmpty())
        return;
    // An employee opens the collection detail for the window's period; a partner opens the account
    // ledger through a request of kind 'B'.
    if (Kind == QLatin1Char('E')) {
        ShowPersonnelReceiveDetail(RightNo, id, DateFrom, DateTo, GetSelectedCompanyID());
        return;
    }
    TLedgerRequest q;
    q.RightNo = RightNo;
    q.Kind = QLatin1Char('B');
    q.PartnerID = id;
    q.Selector1.clear();
    q.Selector2.clear();
    q.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(q);
}

void TfrmQueryComeClientReceiveAnalyse::tbListClick()
{
    QAction* list = ToolItem(QStringLiteral("tbList"));
    // The button's text names what the next click does, not the present state. ListMode is changed
    // before ShowLevel is called, because ShowLevel chooses its rows by it.
    if (!ListMode) {
        ShowList();
        list->setText(QStringLiteral("树型"));
        return;
    }
    ListMode = false;
    ShowLevel(QLatin1String(kTop));
    list->setText(QStringLiteral("列表"));
}

TfrmQueryComeClientReceiveAnalyse* ShowClientReceiveAnalyse(int rightNo, QChar kind, const QString& focusId)
{
    if (kind != QLatin1Char('B') && kind != QLatin1Char('E'))
        return nullptr;
    QPointer<TfrmQueryComeClientReceiveAnalyse> w = new TfrmQueryComeClientReceiveAnalyse;
    w->Kind = kind;
    if (!OpenTreeWindow(w, rightNo, focusId))
        return nullptr;
    // The period goes into the title only now, as SetupQueryGrid had set the bare title before the
    // dates were asked.
    w->setWindowTitle(w->windowTitle() + QStringLiteral("【日期: ") + w->DateFrom + QStringLiteral(" 至 ") + w->DateTo + QStringLiteral(" 】"));
    w->ShowForm();
    // The form is already on screen when loading starts, so after a failed load it stays open and
    // is still returned, and can be refreshed.
    if (w->LoadData()) {
        w->ShowLevel(QStringLiteral("00000"));
        w->raise();
    }
    return w;
}

// ---- employee receivables

TfrmQueryPersonnelPanAndReceive::TfrmQueryPersonnelPanAndReceive(QWidget* parent) : TfrmQueryTreeTotals(parent)
{
    setObjectName(QStringLiteral("frmQueryPersonnelPanAndReceive"));
    Kind = QLatin1Char('E');
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { RowDetail(); }}, {"tbRefresh", nullptr, {}}, {"tbExit", "退出", [this] { close(); }}});
}

void TfrmQueryPersonnelPanAndReceive::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    QueryTitle = QStringLiteral("职员应收应付");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    SetupColumns(QStringLiteral("职员编号"), QStringLiteral("职员全名"), QStringLiteral("应收款合计"));
}

bool TfrmQueryPersonnelPanAndReceive::LoadData()
{
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), QLatin1String(kTop), DateFrom, DateTo, 0};
    return LoadTree(QStringLiteral("AAAAADG"), [&] { return ResultCode(CallServer(kSrvEmployeeReceivableTotals, args)); });
}

void TfrmQueryPersonnelPanAndReceive::RowDetail()
{
    // The toolbar can bring a class row here without passing through OpenRow, so the arrow is
    // tested again: the detail is for a single employee.
    const int row = MainGrid->Row();
    const QString id = RowSelfID(row);
    if (id.isEmpty())
        return;
    if (MainGrid->GetGridCell(0, row).contains(QStringLiteral(" ↓"))) {
        MoneyMessage("错误", QStringLiteral("不能查看某类职员的详情！"), "stop");
        return;
    }
    ShowPersonnelPayDetail(RightNo, id, MainGrid->GetGridCell(2, row), GetSelectedCompanyID());
}

TfrmQueryPersonnelPanAndReceive* ShowPersonnelReceivePay(int rightNo, const QString& focusEmployeeId)
{
    QPointer<TfrmQueryPersonnelPanAndReceive> w = new TfrmQueryPersonnelPanAndReceive;
    if (!OpenTreeWindow(w, rightNo, focusEmployeeId))
        return nullptr;
    w->setWindowTitle(QStringLiteral("职员应收应付【日期:") + w->DateFrom + QStringLiteral("至") + w->DateTo + QStringLiteral("】"));
    // Unlike the collection window, this one loads before it is shown; a failure closes it and the
    // caller gets null.
    if (!w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->ShowForm();
    w->ShowLevel(QStringLiteral("00000"));
    w->raise();
    return w;
}
