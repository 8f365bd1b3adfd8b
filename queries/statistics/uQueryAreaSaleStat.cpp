/*
 * Sums the sales of a period per area and opens the partner list behind a chosen row. LoadData
 * first fetches the areas into BasicDataSet and then the partner sales into SaleRows.
 * ShowQueryData joins the two by area id and adds a last row for partners without an area.
 * tbListClick finds the area of the current row again and passes SaleRows on, so the detail window
 * needs no load of its own. BeginDate and EndDate keep the accepted period for later refreshes.
 */
#include "queries/statistics/uQueryAreaSaleStat.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/statistics/uQueryAreaSaleClientStat.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>

namespace areasalestat {
constexpr int kSrvListBasicClass = 1088;
// Serves as the row's caption and also as the mark by which tbListClick recognises that row, so
// both uses must share this text.
const char* const kOtherAreas = "其它地区";
} // namespace areasalestat

TfrmQueryAreaSaleStat::TfrmQueryAreaSaleStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAreaSaleStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("地区销售统计"));
    QueryOptions = 0;
    FilterDataSet = &BasicDataSet;
    UseToolItems(*this, {{"tbList", "详情", [this] { tbListClick(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    OnGridKeys(*MainGrid, [this] { tbListClick(); }, [this] { close(); });
    MainGrid->OnDblClick = [this](QObject*) { tbListClick(); };
    // The selector is filled before the signal is connected, so filling it does not start a
    // refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryAreaSaleStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("地区销售统计"));
    SetupAreaSaleGrid(*this, {QStringLiteral("行号"), QStringLiteral("地区编号"), QStringLiteral("地区名称"), QStringLiteral("销售数据|销售数量"),
                              QStringLiteral("销售数据|参考销售数量"), QStringLiteral("销售数据|销售金额"), QStringLiteral("销售数据|税额"),
                              QStringLiteral("销售数据|价税合计"), QStringLiteral("销售数据|成本金额"), QStringLiteral("销售数据|利润"),
                              QStringLiteral("销售数据|利润比重")});
}

bool TfrmQueryAreaSaleStat::LoadAreaList()
{
    BasicDataSet.Close();
    // A filter left from an earlier display would hide areas of the new list, so it is removed
    // before the load.
    BasicDataSet.SetFilter(QString());
    BasicDataSet.SetFiltered(false);
    BasicDataSet.Params.Clear();
    int r = -1;
    try {
        // Every area of the kind (an empty class: the whole list, not one level).
        r = PullPrepared(BasicDataSet, QStringLiteral("BasicProvider"), [&] {
            return ResultCode(CallServer(areasalestat::kSrvListBasicClass,
                                         {GetUserID(), GetSelectedCompanyID(), QStringLiteral("Z"), QString(), QString(), 0}));
        });
    } catch (...) {
        // Leaves the set closed on an exception, so a later ShowQueryData skips the area loop,
        // then lets the caller see the error.
        BasicDataSet.Close();
        throw;
    }
    // Only -1 brings up the message. Other negative results also fail, but without one.
    if (r == -1) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据库未能查询到符合条件的记录！"), QStringLiteral("myok"), answer);
        return false;
    }
    return r >= 0;
}

bool TfrmQueryAreaSaleStat::LoadAreaSales()
{
    // The server reads these by position. There are 27 values: the goods account stands at index
    // 13 and the two dates at 22 and 23, so the filler loops must keep their lengths.
    QVariantList args{GetUserID(), GetSelectedCompanyID(), CSGridMode, QStringLiteral("Z")};
    for (int i = 0; i < 9; ++i)
        args << 0;
    args << ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    for (int i = 0; i < 6; ++i)
        args << QStringLiteral("00000");
    args << QString() << QStringLiteral("00000") << BeginDate << EndDate << -1 << 0 << 0;
    const bool ok = SalesStatPull(QStringLiteral("SrvAreaSaleStat"), args, QueryDataSet, QStringLiteral("QueryProvider"));
    // A failed call empties SaleRows, so partners of an earlier period are not shown under the new
    // one.
    SaleRows = ok ? ReadAreaSaleRows(QueryDataSet) : std::vector<TAreaSaleRow>{};
    return ok;
}

bool TfrmQueryAreaSaleStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    // The sales are not requested when the area list fails.
    return LoadAreaList() && LoadAreaSales();
}

bool TfrmQueryAreaSaleStat::ShowQueryData()
{
    const bool result = TfrmBaseQueryForm::ShowQueryData();
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    // The partners' sums per area, added once.
    QHash<QString, std::array<double, 7>> perArea;
    for (const TAreaSaleRow& r : SaleRows) {
        // A new key starts with seven zeros, and each partner adds to its area: amounts of 100 and
        // 50 give 150. Partners without an area gather under the empty key.
        std::array<double, 7>& s = perArea[r.AreaID];
        for (size_t i = 0; i < 7; ++i)
            s[i] += r.Sums[i];
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    int r = 1;
    // Room for the header, the areas, the row of other areas and one spare row: 30 areas give 33.
    // The count set after the loop comes to the same number.
    MainGrid->SetRowCount(MaxInteger(28, (BasicDataSet.Active() ? BasicDataSet.RecordCount() : 0) + 3));
    if (BasicDataSet.Active()) {
        TField& self = BasicDataSet.FieldByName(QStringLiteral("SelfID"));
        TField& code = BasicDataSet.FieldByName(QStringLiteral("CodeName"));
        TField& name = BasicDataSet.FieldByName(QStringLiteral("LongName"));
        for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next(), ++r) {
            const QString id = self.AsString().trimmed();
            // An area without sales is not in the hash. value() then returns zeros, so the area
            // still gets its row.
            WriteAreaSaleRow(*this, r, code.AsString(), name.AsString(), perArea.value(id));
            // The link grid keeps the area id of the row, which the visible columns do not show.
            if (link)
                link->SetCells(0, r, id);
        }
    }
    // Written even when there are no areas, so row 1 exists when it is selected below.
    WriteAreaSaleRow(*this, r, QString(), QString::fromUtf8(areasalestat::kOtherAreas), perArea.value(QString()));
    ++r;
    MainGrid->SetRowCount(MaxInteger(28, r + 1));
    // r has moved one past the last written row, so r - 1 is the number of filled rows, the row of
    // other areas included.
    FinishAreaSaleGrid(*this, r - 1);
    MainGrid->SetRow(1);
    MainGrid->EndUpdate();
    return result;
}

void TfrmQueryAreaSaleStat::SetPeriodCaption()
{
    setWindowTitle(QStringLiteral("地区销售统计【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
}

void TfrmQueryAreaSaleStat::RefreshMessage()
{
    // After a failed load neither the caption nor the grid is built from the new data.
    if (!LoadData())
        return;
    SetPeriodCaption();
    ShowQueryData();
}

void TfrmQueryAreaSaleStat::tbListClick()
{
    TfrmBaseQueryForm::tbListClick();
    const int row = MainGrid->Row();
    // Filler rows below the data have no row number, and row 0 is the header.
    if (row < 1 || IsBlank(MainGrid->GetGridCell(0, row)))
        return;
    if (ParseFloat(MainGrid->GetGridCell(3, row)) == 0 && ParseFloat(MainGrid->GetGridCell(5, row)) == 0)
        return;
    const QString name = MainGrid->GetGridCell(2, row);
    // This row has no area record to look up, so it is handled before the search and opens the
    // list with kind 'O'.
    if (name == QString::fromUtf8(areasalestat::kOtherAreas)) {
        ShowAreaSaleClientStat(QLatin1Char('O'), QString(), SaleRows);
        return;
    }
    // The area by its code and name, as the row shows them.
    const QString code = MainGrid->GetGridCell(1, row);
    // A closed set has no records to search.
    if (!BasicDataSet.Active())
        return;
    TField& self = BasicDataSet.FieldByName(QStringLiteral("SelfID"));
    TField& codeField = BasicDataSet.FieldByName(QStringLiteral("CodeName"));
    TField& nameField = BasicDataSet.FieldByName(QStringLiteral("LongName"));
    // Both code and name must match the cells. The first matching record supplies the id, and the
    // search ends there.
    for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next())
        if (codeField.AsString() == code && nameField.AsString() == name) {
            ShowAreaSaleClientStat(QLatin1Char('B'), self.AsString().trimmed(), SaleRows);
            return;
        }
}

TfrmQueryAreaSaleStat* ShowAreaSaleStat(int rightNo, const QString& focusId)
{
    // The window deletes itself on close, and the QPointer turns null if that happens before the
    // end of this function.
    QPointer<TfrmQueryAreaSaleStat> w = new TfrmQueryAreaSaleStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterDataSet = &w->BasicDataSet;
    // The grid is set up before the period is asked for, so the window has its headings even if
    // nothing is loaded.
    w->SetupQueryGrid();
    // A refused period or a failed load leaves the window open and empty.
    if (SelectDateRange(QStringLiteral("请选择排行比较时间"), w->StartDateText, w->EndDateText, true)) {
        // Copied once the dialog is accepted, because LoadAreaSales and the caption read these two
        // fields and not the dialog's texts.
        w->BeginDate = w->StartDateText;
        w->EndDate = w->EndDateText;
        if (w->LoadData()) {
            w->SetPeriodCaption();
            w->ShowQueryData();
        }
    }
    if (w)
        w->ShowForm();
    return w;
}
