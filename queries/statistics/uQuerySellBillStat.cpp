#include "queries/statistics/uQuerySellBillStat.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/statistics/uQuerySellBillCondition.h"
#include "queries/statistics/uQueryWareSellBillDetail.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <cmath>

namespace {

constexpr int kSrvSaleBillSettleList = 1301;
constexpr int kSrvMarkInvoiceBill = 1302;
constexpr int kTickCol = 11;
constexpr double kSettled = 0.00001;

void stop(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

} // namespace

TfrmQuerySellBillStat::TfrmQuerySellBillStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySellBillStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售单据统计"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbEdit", "查看凭证", [this] { tbEditClick(); }},
                         {"tbCommit", "明细汇总", [this] { tbCommitClick(); }},
                         {"tbQuery", "查询条件", [this] { AskSellBillCondition(); }},
                         {"tbRefresh", nullptr, [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    const auto add = [this](QWidget* w) { AddTitleWidget(*this, w); };
    const auto label = [this](const char* name, const char* text) { return AddTitleLabel(*this, name, text); };
    Label1 = label("Label1", "单据状态：");
    cbInvoiceState = new QComboBox(pnlTitle);
    cbInvoiceState->setObjectName(QStringLiteral("cbInvoiceState"));
    cbInvoiceState->addItems({QStringLiteral("全部单据"), QStringLiteral("未结清单据"), QStringLiteral("已结清单据")});
    add(cbInvoiceState);
    Label2 = label("Label2", "选择：");
    cbSelect = new QComboBox(pnlTitle);
    cbSelect->setObjectName(QStringLiteral("cbSelect"));
    cbSelect->addItems({QStringLiteral("全选"), QStringLiteral("全清"), QStringLiteral("反选")});
    add(cbSelect);
    Label_dw = label("Label_dw", "单位");
    lab_dw = label("lab_dw", "所有单位");
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(cbInvoiceState, &QComboBox::activated, this, [this](int i) {
        if (i != StateFilter) {
            StateFilter = i;
            ShowQueryData();
        }
    });
    connect(cbSelect, &QComboBox::activated, this, [this](int i) { cbSelectChange(i); });
    MainGrid->OnDblClick = [this](QObject*) { ToggleTick(MainGrid->Row()); };
    MainGrid->OnKeyPress = [this](QObject*, QChar& key) {
        if (key == QLatin1Char('\r')) {
            ToggleTick(MainGrid->Row());
            key = QChar();
        }
    };
}

void TfrmQuerySellBillStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    lblCaption->setText(QStringLiteral("销售单据统计"));
    const QStringList caps{QStringLiteral("行号"),     QStringLiteral("单据编号"),     QStringLiteral("单据日期"),  QStringLiteral("单据摘要"),
                           QStringLiteral("单据备注"), QStringLiteral("单据金额"),     QStringLiteral("其它收入金额"), QStringLiteral("费用单金额"),
                           QStringLiteral("优惠金额"), QStringLiteral("已结金额"),     QStringLiteral("未结金额"),  QStringLiteral("选择")};
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    // The set-up leaves the fixed column's caption to the window.
    MainGrid->GridCol(0)->SetCaption(caps[0]);
    for (int c = 5; c <= 10; ++c)
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctCurrency);
    MainGrid->GridCol(MainGrid->GetColByColIndex(kTickCol))->SetControlType(ctCheck);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
}

bool TfrmQuerySellBillStat::AskSellBillCondition()
{
    QString partner = PartnerID, begin = BeginDate, end = EndDate;
    if (!SelectSellBillCondition(partner, begin, end))
        return false;
    PartnerID = partner;
    BeginDate = StartDateText = begin;
    EndDate = EndDateText = end;
    if (PartnerID.isEmpty()) {
        lab_dw->setText(QStringLiteral("所有单位"));
    } else {
        QString account = QStringLiteral("00000"), ware = account, client = PartnerID, employee = account, branch = account, stock = account;
        try {
            ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
        } catch (const std::exception&) {
            return false;
        }
        lab_dw->setText(client);
    }
    StateFilter = 0;
    cbInvoiceState->setCurrentIndex(0);
    LoadData();
    setWindowTitle(lblCaption->text() + QStringLiteral("【日期:") + BeginDate + QStringLiteral("至") + EndDate + QStringLiteral("】"));
    return true;
}

bool TfrmQuerySellBillStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // The result is not tested: a failed preparation gives an empty grid.
    PullReportRows(kSrvSaleBillSettleList, {GetUserID(), GetSelectedCompanyID(), PartnerID, BeginDate, EndDate, 0}, QueryDataSet);
    return ShowQueryData();
}

bool TfrmQuerySellBillStat::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    if (!QueryDataSet.Active())
        return false;
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    TStringExGrid* link = MainGrid->LinkGrid();
    const auto num = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsFloat(); };
    const auto text = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    int row = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const bool open = std::fabs(num("BalanceSumTo")) > kSettled;
        if ((StateFilter == 1 && !open) || (StateFilter == 2 && open))
            continue;
        ++row;
        const QString cells[] = {QString::number(row), text("Number"), text("Date"), text("Summary"), text("Memo"),
                                 RoundByKindText(3, num("VchSumTo")), RoundByKindText(3, num("InComeSumTo")),
                                 RoundByKindText(3, num("ExpenseSumTo")), RoundByKindText(3, num("IgnoreSumTo")),
                                 RoundByKindText(3, num("GatheringSumTo") - num("IgnoreSumTo")), RoundByKindText(3, num("BalanceSumTo")),
                                 QStringLiteral("0")};
        for (int c = 0; c <= kTickCol; ++c)
            MainGrid->SetGridCell(c, row, cells[c]);
        if (link) {
            link->SetCells(1, row, text("BillType"));
            link->SetCells(2, row, text("BillID"));
        }
    }
    return row > 0;
}

void TfrmQuerySellBillStat::RefreshMessage()
{
    LoadData();
}

void TfrmQuerySellBillStat::ToggleTick(int row)
{
    if (row < 1 || row >= MainGrid->RowCount())
        return;
    MainGrid->SetGridCell(kTickCol, row, MainGrid->GetGridCell(kTickCol, row) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
}

void TfrmQuerySellBillStat::cbSelectChange(int item)
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    for (int r = 1; link && r < MainGrid->RowCount(); ++r) {
        if (link->Cells(2, r).trimmed().isEmpty())
            continue;
        const bool ticked = MainGrid->GetGridCell(kTickCol, r) == QLatin1String("1");
        const bool on = item == 0 || (item == 2 && !ticked);
        MainGrid->SetGridCell(kTickCol, r, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TfrmQuerySellBillStat::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    const int row = MainGrid->Row();
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || row < 1 || IsBlank(MainGrid->GetGridCell(2, row)))
        return;
    ycb::bills::OpenBillByType(nullptr, ParseInt(link->Cells(1, row)), ParseInt(link->Cells(2, row)), QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

int TfrmQuerySellBillStat::tbCommitClick()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"),
                    QStringLiteral("汇总当前选择的单据信息。\r\n在同一时刻系统只允许一人做开票！\r\n您确实要继续吗？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("info"));
    if (answer != QLatin1String("myok"))
        return 0;
    const int key = int(QRandomGenerator::global()->bounded(10000));
    const auto mark = [&](double bill) {
        try {
            return ResultCode(CallServer(kSrvMarkInvoiceBill, {GetUserID(), GetCompanyID(), key, bill, 0}));
        } catch (const std::exception&) {
            return -1;
        }
    };
    // The key starts empty: what an earlier run recorded under it is not this run's.
    if (mark(0) != 0) {
        stop(QStringLiteral("开票发生错误!"));
        return 0;
    }
    const TStringExGrid* link = MainGrid->LinkGrid();
    int recorded = 0;
    for (int r = 1; link && r < MainGrid->RowCount(); ++r) {
        if (MainGrid->GetGridCell(kTickCol, r) != QLatin1String("1") || link->Cells(2, r).trimmed().isEmpty())
            continue;
        if (mark(ParseFloat(link->Cells(2, r))) != 0) {
            stop(QStringLiteral("开票发生错误!"));
            return recorded;
        }
        ++recorded;
    }
    if (recorded > 0)
        ShowWareSellBillDetail(RightNo, BeginDate, EndDate, lab_dw->text(), key);
    else
        stop(QStringLiteral("请选择单据再试!"));
    return recorded;
}

TfrmQuerySellBillStat* ShowSellBillStat(int rightNo, const QString& focusId)
{
    QPointer<TfrmQuerySellBillStat> w = new TfrmQuerySellBillStat;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom(QString());
    if (!w->AskSellBillCondition()) {
        if (w)
            w->close();
        return nullptr;
    }
    w->ShowForm();
    return w;
}
