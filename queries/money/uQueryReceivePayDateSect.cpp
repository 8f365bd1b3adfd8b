/*
 * Shows partners with their balances around a period, using the class tree and row filling of the
 * receivables query it derives from. ShowClientTransactions prepares the grid and the tree first,
 * then asks for the period, loads and shows the window. LoadData has the server prepare the rows
 * for DateFrom to DateTo, goes back to the top level and calls ShowQueryData. The section table
 * feeds both the captions and the amount fields, which keeps the two in step.
 */
#include "queries/money/uQueryReceivePayDateSect.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

namespace datesections {
namespace {

constexpr int kSrvPartnerDateSections = 30015;

struct SectionCol {
    const char* caption;
    const char* field;
};
// The text before the bar is shared by neighbouring columns, as 期初 is by the first two. 超额应收款 must
// stay last, because ShowQueryData finds it as the last entry.
const SectionCol kSectionCols[] = {
    {"期初|期初应收", "InitReceiveSumTo"},   {"期初|期初应付", "InitPayableSumTo"},   {"此前|此前应收", "BeforeReceiveSumTo"},
    {"此前|此前应付", "BeforePayableSumTo"}, {"本期|本期增加", "BillReceiveSumTo"},   {"本期|本期减少", "BillPayableSumTo"},
    {"此后|此后应收", "LaterReceiveSumTo"},  {"此后|此后应付", "LaterPayableSumTo"},  {"期末|期末应收", "ReceiveSumTo"},
    {"期末|期末应付", "PayableSumTo"},       {"预收预付|预收款", "PreReceiveSumTo"}, {"预收预付|预付款", "PrePayableSumTo"},
    {"信用额度", "ReceiveLimit"},            {"超额应收款", "OverReceiveSumTo"},
};
// Columns 0 to 5 are the row number and five partner texts, so the 14 amounts take columns 6 to
// 19. The captions in SetupQueryGrid and the fields in ShowQueryData both depend on this number.
constexpr int kFirstAmountCol = 6;

} // namespace
} // namespace datesections

using namespace datesections;

TfrmQueryReceivePayDateSect::TfrmQueryReceivePayDateSect(QWidget* parent) : TfrmQueryClientReceivePay(parent)
{
    setObjectName(QStringLiteral("frmQueryReceivePayDateSect"));
    sbDataFind->hide();
    QAction* date = ToolItem(QStringLiteral("tbDate"));
    date->setText(QStringLiteral("日期"));
    // A cancelled period leaves both the dates and the loaded rows in place.
    connect(date, &QAction::triggered, this, [this] {
        if (AskPeriod())
            LoadData();
    });
}

bool TfrmQueryReceivePayDateSect::AskPeriod()
{
    QString from = DateFrom, to = DateTo;
    if (!SelectDateRange(QStringLiteral("请输入查询时间段"), from, to, false))
        return false;
    DateFrom = from.left(10);
    DateTo = to.left(10);
    // StartDateText and EndDateText are kept equal to the period that LoadData sends.
    StartDateText = DateFrom;
    EndDateText = DateTo;
    return true;
}

void TfrmQueryReceivePayDateSect::SetupQueryGrid()
{
    QStringList captions{QStringLiteral("行号"), QStringLiteral("单位编号"), QStringLiteral("单位全名"), QStringLiteral("电话"),
                         QStringLiteral("手机"), QStringLiteral("地址")};
    for (const SectionCol& c : kSectionCols)
        captions << QString::fromUtf8(c.caption);
    QStringList names;
    // The names follow the position, from Col0 to Col19, so inserting a column renames those after
    // it.
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int i = kFirstAmountCol; i < captions.size(); ++i) {
        TGridCol* c = MainGrid->GridCol(i);
        c->SetDataTypePro(dpCurrency);
        c->SetControlType(ctCurrency);
    }
    // The link grid is only ever widened here, to make sure that link columns 0 and 1 exist.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
    QueryTitle = QStringLiteral("单位往来查询");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    for (const char* name : {"tbSelect", "tbClient", "tbBalance", "tbCheck", "tbDetail", "tbMemo", "tbDate", "tbRefresh", "tbExit"})
        ToolItem(QLatin1String(name))->setVisible(true);
    for (const char* name : {"tbEdit", "tbAdd"})
        ToolItem(QLatin1String(name))->setVisible(false);
}

bool TfrmQueryReceivePayDateSect::LoadData()
{
    // The base query form is named directly, so a LoadData in TfrmQueryClientReceivePay is passed
    // over; the rows come from this class's own server call.
    TfrmBaseQueryForm::LoadData();
    try {
        QueryDataSet.Close();
        ComboBox1->setCurrentIndex(0);
        const QString company = GetSelectedCompanyID();
        const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvPartnerDateSections, {GetUserID(), company, DateFrom, DateTo, 0}));
        });
        // A negative code counts as failure. The data set and the grid are both emptied, so that
        // rows of the former period do not stand under the new dates.
        if (r < 0) {
            QueryDataSet.Close();
            MainGrid->ClearAllRows();
            return false;
        }
        // A new load starts at the top of the class walk: the level and the filter are reset
        // before the rows are shown, since the set may have been left inside a class.
        Level = 1;
        FilterTop();
        ShowQueryData();
        return true;
    } catch (const std::exception&) {
        QueryDataSet.Close();
        MainGrid->ClearAllRows();
        return false;
    }
}

bool TfrmQueryReceivePayDateSect::ShowQueryData()
{
    std::vector<const char*> amounts;
    for (const SectionCol& c : kSectionCols)
        amounts.push_back(c.field);
    const size_t over = amounts.size() - 1;
    // 超额应收款: only what is over the limit.
    return FillPartnerRows({"CodeName", "LongName", "Telephone", "MovePhone", "Address"}, amounts, kFirstAmountCol,
                           [over](size_t i, double v) { return i == over && v < 0 ? 0.0 : v; });
}

TfrmQueryReceivePayDateSect* ShowClientTransactions(int rightNo, const QString& focusPartnerID)
{
    QPointer<TfrmQueryReceivePayDateSect> w = new TfrmQueryReceivePayDateSect;
    // The filter has to be in place before LoadData runs further down.
    w->RightNo = rightNo;
    w->FilterValue = focusPartnerID;
    w->FilterField = QStringLiteral("SelfID");
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
    // Handling events here can close and destroy the window, so w is tested before it is used
    // again.
    QApplication::processEvents();
    if (!w)
        return nullptr;
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('B'), QString());
    ycb::StackGridPosition(*w->MainGrid, QStringLiteral("INIT"));
    if (!w->AskPeriod()) {
        w->close();
        w->deleteLater();
        return nullptr;
    }
    // The result is not tested: after a failed load the window still opens, with the grid that
    // LoadData emptied.
    w->LoadData();
    w->TreeReady = true;
    w->ShowForm();
    return w;
}
