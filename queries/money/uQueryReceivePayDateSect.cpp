#include "queries/money/uQueryReceivePayDateSect.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/DateRangeDialog.h"
#include "core/gridutil/GridFunctions.h"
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
const SectionCol kSectionCols[] = {
    {"期初|期初应收", "InitReceiveSumTo"},   {"期初|期初应付", "InitPayableSumTo"},   {"此前|此前应收", "BeforeReceiveSumTo"},
    {"此前|此前应付", "BeforePayableSumTo"}, {"本期|本期增加", "BillReceiveSumTo"},   {"本期|本期减少", "BillPayableSumTo"},
    {"此后|此后应收", "LaterReceiveSumTo"},  {"此后|此后应付", "LaterPayableSumTo"},  {"期末|期末应收", "ReceiveSumTo"},
    {"期末|期末应付", "PayableSumTo"},       {"预收预付|预收款", "PreReceiveSumTo"}, {"预收预付|预付款", "PrePayableSumTo"},
    {"信用额度", "ReceiveLimit"},            {"超额应收款", "OverReceiveSumTo"},
};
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
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int i = kFirstAmountCol; i < captions.size(); ++i) {
        TGridCol* c = MainGrid->GridCol(i);
        c->SetDataTypePro(dpCurrency);
        c->SetControlType(ctCurrency);
    }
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
    TfrmBaseQueryForm::LoadData();
    try {
        QueryDataSet.Close();
        ComboBox1->setCurrentIndex(0);
        const QString company = GetSelectedCompanyID();
        const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvPartnerDateSections, {GetUserID(), company, DateFrom, DateTo, 0}));
        });
        if (r < 0) {
            QueryDataSet.Close();
            MainGrid->ClearAllRows();
            return false;
        }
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
    BaseFilter = m_listFilter;
    TfrmBaseQueryForm::ShowQueryData();
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    g->ClearAllRows();
    if (!QueryDataSet.Active())
        return false;
    const char* const texts[] = {"CodeName", "LongName", "Telephone", "MovePhone", "Address"};
    std::vector<TField*> textFields, amountFields;
    for (const char* t : texts)
        textFields.push_back(QueryDataSet.FindField(QLatin1String(t)));
    for (const SectionCol& c : kSectionCols)
        amountFields.push_back(QueryDataSet.FindField(QLatin1String(c.field)));
    TField* self = QueryDataSet.FindField(QStringLiteral("SelfID"));
    TField* nodeSum = QueryDataSet.FindField(QStringLiteral("NodeSum"));
    g->SetRowCount(qMax(20, QueryDataSet.RecordCount() + 2));
    int n = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++n;
        if (n >= g->RowCount())
            g->SetRowCount(n + 2);
        const bool isClass = nodeSum && nodeSum->AsFloat() > 0;
        g->SetCells(0, n, QString::number(n) + (isClass ? QStringLiteral(" ↓") : QString()));
        for (size_t i = 0; i < textFields.size(); ++i)
            g->SetCells(int(i) + 1, n, textFields[i] ? textFields[i]->AsString() : QString());
        for (size_t i = 0; i < amountFields.size(); ++i) {
            double v = amountFields[i] ? amountFields[i]->AsFloat() : 0.0;
            // 超额应收款: only what is over the limit.
            if (i + 1 == amountFields.size() && v < 0)
                v = 0;
            g->SetCells(kFirstAmountCol + int(i), n, RoundByKindText(3, v));
        }
        if (link) {
            link->SetCells(0, n, self ? self->AsString() : QString());
            link->SetCells(1, n, nodeSum ? nodeSum->AsString() : QString());
        }
    }
    g->SetRowCount(qMax(19, n + 1) + 1);
    g->InvalidateTotals();
    return n > 0;
}

TfrmQueryReceivePayDateSect* ShowClientTransactions(int rightNo, const QString& focusPartnerID)
{
    QPointer<TfrmQueryReceivePayDateSect> w = new TfrmQueryReceivePayDateSect;
    w->RightNo = rightNo;
    w->FilterValue = focusPartnerID;
    w->FilterField = QStringLiteral("SelfID");
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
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
    w->LoadData();
    w->TreeReady = true;
    w->ShowForm();
    return w;
}
