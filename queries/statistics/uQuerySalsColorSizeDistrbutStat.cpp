/*
 * Shows sold quantities per goods, colour and size, with one column for each warehouse the
 * operator's query returns. SetupQueryGrid reads the warehouses and fixes the number of columns,
 * so it must run before FillRows, which places the quantities by position. AskPeriod and AskSearch
 * collect the conditions: the period goes to the server in LoadData, while the search yields a set
 * of goods ids that FillRows uses to leave rows out. Reload ties loading and filling together,
 * because FillRows closes the dataset it has read.
 */
#include "queries/statistics/uQuerySalsColorSizeDistrbutStat.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "masterdata/uBasicInfoSearchBox.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>

namespace {
constexpr int kSrvSaleColorSizeDistribution = 3081;
}

TfrmQuerySalsColorSizeDistrbutStat::TfrmQuerySalsColorSizeDistrbutStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySalsColorSizeDistrbutStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售分布统计II"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbQuery", "查询条件", [this] {
                              if (AskSearch())
                                  Reload();
                          }},
                         {"tbDate", "日期", [this] {
                              if (AskPeriod())
                                  Reload();
                          }},
                         {"tbExit", "退出", [this] { close(); }}});
    ToolItem(QStringLiteral("tbSetup"))->setVisible(false);
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
}

void TfrmQuerySalsColorSizeDistrbutStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("销售分布统计II"));
    QStringList caps{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("颜色尺码|颜色"),
                     QStringLiteral("颜色尺码|尺码"), QStringLiteral("总销售数量"), QStringLiteral("借转销售"), QStringLiteral("委托销售")};
    // One column is added per warehouse, in SelfID order. If the query fails, the eight fixed
    // columns remain and StockCount becomes 0.
    if (PrepareSQLInto(SQLDataSet, QStringLiteral("Select LongName from AAAAANN('") + GetUserID()
                                       + QStringLiteral("') where deleted=0 and NodeSum=0  AND isStop = 0 order by SelfID")) >= 0
        && SQLDataSet.Active())
        for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next())
            caps << QStringLiteral("仓库|") + SQLDataSet.FieldByName(QStringLiteral("LongName")).AsString().trimmed();
    SQLDataSet.Close();
    // cFirstStock must equal the number of fixed captions above; with 11 captions in all, 11 - 8 =
    // 3 warehouses.
    StockCount = int(caps.size()) - cFirstStock;
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    MainGrid->SetHeaderHeight(36);
    for (int c = 5; c < caps.size(); ++c)
        MainGrid->GridCol(c)->SetDataTypePro(dpQuantity);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(2);
    // Fitting comes first, since it could otherwise undo the fixed width of the quantity columns.
    MainGrid->AutoFitColWidths();
    for (int c = 5; c < caps.size(); ++c)
        MainGrid->SetColWidths(c, 60);
}

bool TfrmQuerySalsColorSizeDistrbutStat::AskPeriod()
{
    if (!SelectDateRange(QStringLiteral("请选择查询日期范围"), StartDateText, EndDateText, false))
        return false;
    // LoadData sends BeginDate and EndDate, which change after a confirmed dialog, so a cancel
    // leaves the reported period as it was.
    BeginDate = StartDateText;
    EndDate = EndDateText;
    setWindowTitle(QStringLiteral("销售分布统计【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    return true;
}

bool TfrmQuerySalsColorSizeDistrbutStat::AskSearch()
{
    if (!ShowBasicInfoSearch(QLatin1Char('P'), AllField, CodeName, LongName, BarCode, Standard, WareType, SupplierID, Memo, false))
        return false;
    // The previous search is dropped first, so confirming with blank texts brings back the rows of
    // all goods.
    m_found.clear();
    m_searched = false;
    for (const QString* t : {&AllField, &CodeName, &LongName, &BarCode, &Standard, &WareType, &Memo})
        m_searched = m_searched || !t->trimmed().isEmpty();
    if (m_searched) {
        // The goods the texts find; the rows of other goods are left out.
        TClientDataSet& found = AttachToServer(BaseBasicDataSet);
        // The ids are tested against WareID in FillRows. When the request fails or finds nothing,
        // m_found stays empty while m_searched is true, and a fill then shows no rows.
        if (PullReportRows(kSrvSearchWareTree,
                           {GetUserID(), GetSelectedCompanyID(), QString(), QStringLiteral("AAAAAFT"), 0, AllField, CodeName, LongName,
                            BarCode, Standard, WareType, SupplierID, Memo, QString(), 0},
                           found, QStringLiteral("BasicProvider"))
                >= 0
            && found.Active())
            for (found.First(); !found.Eof(); found.Next())
                m_found.insert(found.FieldByName(QStringLiteral("SelfID")).AsString());
        found.Close();
    }
    return true;
}

bool TfrmQuerySalsColorSizeDistrbutStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    const int r = PullReportRows(kSrvSaleColorSizeDistribution, {GetUserID(), GetSelectedCompanyID(), BeginDate, EndDate, 0}, QueryDataSet);
    // A result of -100 means no sales in the period; other negative values are errors, of which
    // -9999 passes without a message here.
    if (r == -100)
        StockReportMessage(QStringLiteral("提示"), QStringLiteral("在你所选择的日期范围内，无销售记录。"), QStringLiteral("warning"));
    else if (r < 0 && r != -9999)
        StockReportMessage(QStringLiteral("错误"), QStringLiteral("连接服务器出错。请检查网络！"), QStringLiteral("error"));
    // An empty result also counts as false, so callers skip FillRows.
    return r >= 0 && QueryDataSet.Active() && QueryDataSet.RecordCount() > 0;
}

void TfrmQuerySalsColorSizeDistrbutStat::FillRows()
{
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Sized for the full dataset, as the number of rows the search leaves out isn't known yet; the
    // count is cut back after the loop.
    MainGrid->SetRowCount(MaxInteger(12, QueryDataSet.RecordCount() + 1));
    std::vector<int> stockFields;
    // Warehouse quantities are found by field name, in dataset order. The k-th match goes to the
    // k-th warehouse column with no comparison of names, so the server's field order has to agree
    // with the SelfID order of SetupQueryGrid. jzxQuantity and wdQuantity lack the searched word
    // and have their own columns.
    for (int i = 1; i < QueryDataSet.FieldCount(); ++i)
        if (QueryDataSet.Fields(i).FieldName().contains(QStringLiteral("数量")))
            stockFields.push_back(i);
    int n = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const QString ware = QueryDataSet.FieldByName(QStringLiteral("WareID")).AsString();
        if (m_searched && !m_found.contains(ware))
            continue;
        const int row = ++n;
        if (link)
            link->SetCells(1, row, ware);
        const auto text = [this](const char* name) { return QueryDataSet.FieldByName(QLatin1String(name)).AsString(); };
        const QString cells[] = {QString::number(row), text("CodeName"), text("LongName"), text("CS_ColorName"), text("CS_SizeName")};
        for (int c = 0; c < 5; ++c)
            MainGrid->SetGridCell(c, row, cells[c]);
        MainGrid->SetGridCell(6, row, text("jzxQuantity"));
        MainGrid->SetGridCell(7, row, text("wdQuantity"));
        double sum = 0;
        // Both limits matter: surplus fields have no column and stay out of the total, and surplus
        // columns get no value.
        for (size_t k = 0; k < stockFields.size() && int(k) < StockCount; ++k) {
            const double q = QueryDataSet.Fields(stockFields[k]).AsFloat();
            MainGrid->SetGridCell(cFirstStock + int(k), row, RoundByKindText(dkQuantity, q));
            sum += q;
        }
        // The total sums the warehouse values before rounding, so 3, 0 and 2 give 5; columns 6 and
        // 7 aren't added in.
        MainGrid->SetGridCell(5, row, RoundByKindText(dkQuantity, sum));
    }
    MainGrid->SetRowCount(MaxInteger(12, n + 1));
    QueryDataSet.Close();
    MainGrid->EndUpdate();
}

void TfrmQuerySalsColorSizeDistrbutStat::Reload()
{
    if (LoadData())
        FillRows();
}

void TfrmQuerySalsColorSizeDistrbutStat::tbDetailClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || row < 1 || MainGrid->GetGridCell(2, row).isEmpty())
        return;
    ycb::TBaseArray picks;
    // A grid row spans all warehouses, so one has to be picked for the ledger; the first pick is
    // used.
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.empty())
        return;
    TLedgerRequest req = GoodsSalesLedger(*this, QLatin1Char('S'), link->Cells(1, row));
    req.StockID = picks[0].SelfID;
    req.Selector1.clear();
    req.Selector2.clear();
    ShowDetailAccountBook(req);
}

TfrmQuerySalsColorSizeDistrbutStat* ShowSaleColorSizeDistribute(int rightNo, const QString& focusId)
{
    QPointer<TfrmQuerySalsColorSizeDistrbutStat> w = new TfrmQuerySalsColorSizeDistrbutStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->SetupQueryGrid();
    // The period is asked before the search, and cancelling either one closes the window and
    // returns null.
    if (!w->AskPeriod() || !w->AskSearch()) {
        w->close();
        return nullptr;
    }
    // With nothing to list the window still opens, and another period or search can be chosen
    // there.
    if (w->LoadData())
        w->FillRows();
    w->ShowForm();
    return w;
}
