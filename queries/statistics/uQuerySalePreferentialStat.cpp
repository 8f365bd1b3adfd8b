/*
 * Totals sales, preferential and receivable amounts per partner, employee, warehouse or
 * department, one grid row per entry, and opens the matching ledger for a row. Kind picks the
 * grouping and steers the caption, the server request and the ledger filter. LoadData copies the
 * server's rows into Infos and closes the dataset; ShowQueryData fills the grid from Infos alone,
 * so it must follow a successful load. ShowSalePreferentialStat asks for conditions and period
 * first and sets Kind before SetupQueryGrid, which derives the caption from it.
 */
#include "queries/statistics/uQuerySalePreferentialStat.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <vector>

namespace {
constexpr int kSrvSalePreferentialStat = 1197;

QString kindCaption(const QString& kind)
{
    if (kind == QLatin1String("B"))
        return QStringLiteral("单位销售优惠统计");
    if (kind == QLatin1String("E"))
        return QStringLiteral("职员销售优惠统计");
    if (kind == QLatin1String("K"))
        return QStringLiteral("仓库销售优惠统计");
    // Any kind other than B, E and K counts as department, as it does in tbDetailClick.
    return QStringLiteral("部门销售优惠统计");
}
} // namespace

TfrmQuerySalePreferentialStat::TfrmQuerySalePreferentialStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySalePreferentialStat"));
    setWindowTitle(QStringLiteral("销售优惠统计"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    UseToolItems(*this, {{"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    lblClientInfo = AddTitleLabel(*this, "lblClientInfo", "单  位：");
    lblEType = AddTitleLabel(*this, "lblEType", "职  员：");
    lblKType = AddTitleLabel(*this, "lblKType", "仓  库：");
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    OnGridKeys(*MainGrid, [this] { tbDetailClick(); }, [this] { close(); });
    // Filled before the signal is connected, so that setting up the list can't trigger a refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQuerySalePreferentialStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    setWindowTitle(kindCaption(Kind));
    lblCaption->setText(windowTitle());
    const QStringList captions = {QStringLiteral("行号"),          QStringLiteral("编号"),          QStringLiteral("全名"),
                                  QStringLiteral("金额|含税金额"), QStringLiteral("金额|优惠金额"), QStringLiteral("金额|应收金额")};
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    for (int c : {3, 4, 5})
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
    MainGrid->SetDrawFooter(true);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(2);
}

void TfrmQuerySalePreferentialStat::ShowConditions()
{
    const auto named = [](const QString& n) { return n.isEmpty() ? QStringLiteral("(所有)") : n; };
    lblClientInfo->setText(QStringLiteral("单  位：") + named(Conditions.ClientName));
    lblEType->setText(QStringLiteral("职  员：") + named(Conditions.ETypeName));
    lblKType->setText(QStringLiteral("仓  库：") + named(Conditions.KTypeName));
    for (QLabel* l : {lblClientInfo, lblEType, lblKType})
        l->setVisible(true);
    // Built from lblCaption, which holds the bare title, and not from the window title, so a
    // second call replaces the old period instead of adding another behind it.
    QString caption = lblCaption->text();
    if (!StartDateText.isEmpty() && !EndDateText.isEmpty())
        caption += QStringLiteral("【日期:") + StartDateText + QStringLiteral("至") + EndDateText + QStringLiteral("】");
    setWindowTitle(caption);
}

bool TfrmQuerySalePreferentialStat::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    TStockWaitCursor wait;
    // Emptied before the request, so a failed load doesn't leave the entries of an earlier query
    // behind.
    Infos.clear();
    const int r = PullReportRows(kSrvSalePreferentialStat,
                                 {GetUserID(), GetSelectedCompanyID(), Kind, Conditions.ClientID, Conditions.ETypeID, Conditions.KTypeID,
                                  StartDateText, EndDateText, 0},
                                 QueryDataSet);
    // A result other than 0 counts as a failure: the detail button is disabled, and the false
    // return keeps callers from going on to ShowQueryData.
    if (r != 0) {
        // A refusal of the server has been told already.
        if (r != -9999)
            StockReportMessage(QStringLiteral("错误"), QStringLiteral("查询销售优惠信息发生错误，请与开发商联系！"), QStringLiteral("stop"));
        NoRows = true;
        ToolItem(QStringLiteral("tbDetail"))->setEnabled(false);
        return false;
    }
    // The filter has to be in place before the loop, as the rows copied are the ones the dataset
    // then steps through.
    ApplyGridFilter();
    const auto field = [this](const char* name) { return &QueryDataSet.FieldByName(QLatin1String(name)); };
    TField* const fSelf = field("SelfID");
    TField* const fCode = field("CodeName");
    TField* const fName = field("LongName");
    TField* const fTax = field("TaxAtion");
    TField* const fPref = field("PreferentialSumTo");
    TField* const fRecv = field("ReceiveSumTo");
    // The braces fill TSPInfo by member order: id, code, name, then the three amounts. Reordering
    // the struct's fields without this line would swap values without a compile error, as the
    // three texts share one type and the three numbers another.
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
        Infos.push_back({fSelf->AsString(), fCode->AsString(), fName->AsString(), fTax->AsFloat(), fPref->AsFloat(), fRecv->AsFloat()});
    NoRows = Infos.empty();
    ToolItem(QStringLiteral("tbDetail"))->setEnabled(!NoRows);
    QueryDataSet.Close();
    return true;
}

bool TfrmQuerySalePreferentialStat::ShowQueryData()
{
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    for (size_t i = 0; i < Infos.size(); ++i) {
        const int row = int(i) + 1;
        const TSPInfo& s = Infos[i];
        // The order follows the captions in SetupQueryGrid. Infos keeps the amounts as loaded;
        // they are rounded here for display.
        const QString cells[6] = {QString::number(row),
                                  s.CodeName,
                                  s.LongName,
                                  RoundByKindText(dkAmount, s.TaxAtion),
                                  RoundByKindText(dkAmount, s.PreferentialSumTo),
                                  RoundByKindText(dkAmount, s.ReceiveSumTo)};
        if (MainGrid->RowCount() <= row)
            MainGrid->SetRowCount(row + 1);
        for (int c = 0; c < 6; ++c)
            MainGrid->SetCells(MainGrid->GetColByColIndex(c), row, cells[c]);
        if (link)
            link->SetCells(1, row, s.SelfID);
    }
    ToolItem(QStringLiteral("tbDetail"))->setEnabled(!Infos.empty());
    // One row for the heading plus the entries, padded to 28: 3 entries give 28 rows, 40 give 41.
    MainGrid->SetRowCount(std::max(28, int(Infos.size()) + 1));
    MainGrid->EndUpdate();
    return true;
}

void TfrmQuerySalePreferentialStat::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

void TfrmQuerySalePreferentialStat::tbQueryClick()
{
    // The conditions start blank while the dates start from the current period. Both are held in
    // locals, so a cancel in the second dialog also discards the choice made in the first.
    TSPConditions next;
    QString start = StartDateText, end = EndDateText;
    if (!SelectPreferentialCondition(Kind, next) || !SelectDateRange(QStringLiteral("请选择查询时间段"), start, end, false))
        return;
    Conditions = next;
    StartDateText = start;
    EndDateText = end;
    ShowConditions();
    if (LoadData())
        ShowQueryData();
}

void TfrmQuerySalePreferentialStat::tbDetailClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Double click and the grid key come here too, past the button itself, so its enabled state is
    // tested as the sign that there are entries.
    if (!link || row < 1 || row >= MainGrid->RowCount() || !ToolItem(QStringLiteral("tbDetail"))->isEnabled())
        return;
    const QString id = link->Cells(1, row);
    TLedgerRequest req;
    req.RightNo = RightNo;
    // The ledger starts with the report's own conditions, and the branch below then overwrites the
    // one that the row stands for. With Kind E and a warehouse condition, EmployeeID becomes the
    // row's id while StockID keeps the chosen warehouse. For a department none of the three is
    // overwritten; DepartmentID is set beside them.
    req.PartnerID = Conditions.ClientID;
    req.EmployeeID = Conditions.ETypeID;
    req.StockID = Conditions.KTypeID;
    req.Selector1.clear();
    req.Selector2.clear();
    req.CompanyID = GetSelectedCompanyID();
    if (Kind == QLatin1String("B")) {
        req.Kind = QLatin1Char('F');
        req.PartnerID = id;
    } else if (Kind == QLatin1String("E")) {
        req.Kind = QLatin1Char('M');
        req.EmployeeID = id;
    } else if (Kind == QLatin1String("K")) {
        req.Kind = QLatin1Char('H');
        req.StockID = id;
    } else {
        req.Kind = QLatin1Char('J');
        req.DepartmentID = id;
    }
    ShowDetailAccountBook(req);
}

TfrmQuerySalePreferentialStat* ShowSalePreferentialStat(int rightNo, const QString& kind, const QString& focusId)
{
    // Both dialogs run before the window exists, so a cancel has nothing to close.
    TSPConditions conditions;
    QString start, end;
    if (!SelectPreferentialCondition(kind, conditions) || !SelectDateRange(QStringLiteral("请选择查询时间段"), start, end, false))
        return nullptr;
    QPointer<TfrmQuerySalePreferentialStat> w = new TfrmQuerySalePreferentialStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->StartDateText = start;
    w->EndDateText = end;
    w->Kind = kind;
    w->Conditions = conditions;
    w->SetupQueryGrid();
    w->ShowConditions();
    w->MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents();
    // Events may have closed and deleted the window, so w is tested before LoadData; the second
    // test tells that case from a failed load, where the window still has to be closed.
    if (!w || !w->LoadData()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowQueryData();
    w->ShowForm();
    return w;
}
