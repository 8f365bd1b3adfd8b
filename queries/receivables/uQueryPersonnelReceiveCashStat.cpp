/*
 * Shows what each cashier collected, in a table whose value columns come from the server's answer.
 * LoadData fetches the data, takes ValueFields from the field names and rebuilds the grid columns;
 * ShowQueryData then writes the rows and therefore has to follow a successful LoadData. The
 * toolbar and the combo boxes change the period, bill family or settle state and ask for a reload
 * through PostRefresh. ShowPersonnelReceiveCashStat first asks for a bill family for kind P, or
 * for a period for the other kinds.
 */
#include "queries/receivables/uQueryPersonnelReceiveCashStat.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uQueryDetailGathering.h"
#include "queries/receivables/uSelectEtypeCashDate.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {
enum : int { kSrvCashCollectionStat = 1316, kSrvEmployeeCashStat = 1146, kMaxValueCols = 80 };

// Sales is the default title; ShowPersonnelReceiveCashStat lets through only R, S, X and P, so in
// practice the default stands for S.
QString statTitle(QChar kind)
{
    switch (kind.toLatin1()) {
    case 'R': return QStringLiteral("零售收款统计表");
    case 'X': return QStringLiteral("汽修收款统计表");
    case 'P': return QStringLiteral("职员现金收款统计");
    default: return QStringLiteral("销售收款统计表");
    }
}
} // namespace

TfrmQueryPersonnelReceiveCashStat::TfrmQueryPersonnelReceiveCashStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryPersonnelReceiveCashStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    FilterDataSet = &QueryDataSet;
    FilterField = QStringLiteral("SelfID");
    lblSettle = new QLabel(QStringLiteral("结存类型："), pnlTitle);
    cbxSettle = new QComboBox(pnlTitle);
    cbxSettle->setObjectName(QStringLiteral("cbxSettle"));
    cbxSettle->addItems({QStringLiteral("全　部"), QStringLiteral("未结存"), QStringLiteral("已结存")});
    auto* filterCaption = new QLabel(QStringLiteral("数据过滤："), pnlTitle);
    cbxDataFilter = new QComboBox(pnlTitle);
    cbxDataFilter->setObjectName(QStringLiteral("cbxDataFilter"));
    cbxDataFilter->addItems({QStringLiteral("全部显示"), QStringLiteral("只显示有数据的职员"), QStringLiteral("不显示有数据的职员")});
    auto* timeCaption = new QLabel(QStringLiteral("时间："), pnlTitle);
    lblPeriod = new QLabel(pnlTitle);
    lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        for (QWidget* w : {static_cast<QWidget*>(lblSettle), static_cast<QWidget*>(cbxSettle), static_cast<QWidget*>(filterCaption),
                           static_cast<QWidget*>(cbxDataFilter), static_cast<QWidget*>(timeCaption), static_cast<QWidget*>(lblPeriod)})
            row->addWidget(w);
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbSelect", "单据", [this] { tbSelectClick(); }},
                         {"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    MainGrid->OnDblClick = [this](QObject*) {
        if (!IsBlank(MainGrid->Cells(0, MainGrid->Row())))
            tbDetailClick();
    };
    LoadCompanySelector(QString());
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbxDataFilter, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    // The combo index is translated into the state code sent to the server: 0 gives 0, 1 gives 3
    // and 2 gives -100. qBound keeps the index inside the table.
    connect(cbxSettle, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        static const int states[] = {0, 3, -100};
        SettleState = states[qBound(0, i, 2)];
        PostRefresh();
    });
}

// Gives the grid its three leading columns before there is any data; LoadData later replaces them
// with the full set.
void TfrmQueryPersonnelReceiveCashStat::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    MainGrid->SetupGridCols(3, {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2")},
                            {QStringLiteral("行号"), QStringLiteral("收银员编号"), QStringLiteral("收银员")}, {}, {}, {}, {}, {});
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
}

void TfrmQueryPersonnelReceiveCashStat::ShowPeriod() { lblPeriod->setText(DateFrom + QStringLiteral(" 至 ") + DateTo); }

bool TfrmQueryPersonnelReceiveCashStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor wait;
    // Without right 456 a cashier sees only his own collections.
    CashierFilter = CheckRight(456, 1, false) ? QString() : GetUserID();
    QueryDataSet.Close();
    const bool employeeKind = Kind == QLatin1Char('P');
    int r = -1;
    try {
        // The two calls take different arguments: P sends the chosen Family, while R, S and X send
        // Kind, SettleState and the index of the data filter.
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            if (employeeKind)
                return ResultCode(CallServer(kSrvEmployeeCashStat, {GetUserID(), GetSelectedCompanyID(), QString(Family), CashierFilter, DateFrom, DateTo, 0}));
            return ResultCode(CallServer(kSrvCashCollectionStat, {GetUserID(), GetSelectedCompanyID(), QString(Kind), SettleState, CashierFilter,
                                                                  DateFrom, DateTo, cbxDataFilter->currentIndex(), 0}));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    if (!ShowResultCodeMessage(r) || !QueryDataSet.Active())
        return false;
    const int fields = QueryDataSet.FieldCount();
    // The first three fields are not value columns. An answer of 15 fields gives 12 values and 15
    // grid columns; one of 100 fields is cut to 80 values and 83 columns.
    const int values = qBound(0, fields - 3, int(kMaxValueCols));
    const int cols = qMin(fields, int(kMaxValueCols) + 3);
    ValueFields.clear();
    QStringList names, captions{QStringLiteral("行号"), QStringLiteral("收银员编号"), QStringLiteral("收银员")};
    // Value j is dataset field j + 2 and also grid column j + 2, so the first value sits at index
    // 3 in both. The field name itself serves as the caption.
    for (int j = 1; j <= values; ++j) {
        const QString name = QueryDataSet.Fields(j + 2).FieldName();
        ValueFields << name;
        captions << name;
    }
    for (int i = 0; i < cols; ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(cols, names, captions, {}, {}, {}, {}, {});
    bool twoLevels = false;
    for (int j = 1; j <= values; ++j) {
        TGridCol* c = MainGrid->GridCol(j + 2);
        // The format follows from the field name: a name containing 次数 is a count and gets the
        // quantity type, the others are shown as money.
        if (ValueFields[j - 1].contains(QStringLiteral("次数"))) {
            c->SetDataTypePro(dpQuantity);
        } else {
            c->SetDataTypePro(dpCurrency);
            c->SetControlType(ctCurrency);
        }
        // One name with a bar is enough to treat the captions as two-level, and the header is then
        // made taller for the whole grid.
        twoLevels = twoLevels || ValueFields[j - 1].contains(QLatin1Char('|'));
    }
    if (twoLevels)
        MainGrid->SetHeaderHeight(40);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
    return true;
}

bool TfrmQueryPersonnelReceiveCashStat::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    if (!QueryDataSet.Active())
        return false;
    TStringExGrid* link = MainGrid->LinkGrid();
    // The fields are looked up once, not per row. A name that is not found leaves a null entry,
    // which the loop shows as zero, so the columns stay aligned with ValueFields.
    std::vector<TField*> values;
    for (const QString& name : ValueFields)
        values.push_back(QueryDataSet.FindField(name));
    TCachedFields f(QueryDataSet);
    int n = 0;
    MainGrid->SetRowCount(qMax(28, QueryDataSet.RecordCount() + 2));
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++n;
        MainGrid->SetCells(0, n, QString::number(n));
        MainGrid->SetCells(1, n, f.text("CodeName"));
        MainGrid->SetCells(2, n, f.text("LongName"));
        for (size_t j = 0; j < values.size(); ++j)
            MainGrid->SetCells(int(j) + 3, n, RoundByKindText(3, values[j] ? values[j]->AsFloat() : 0.0));
        // The link grid carries the cashier's SelfID beside the visible row; tbDetailClick reads
        // it from the same row number.
        if (link) {
            link->SetCells(0, n, QString::number(n));
            link->SetCells(1, n, f.text("SelfID"));
        }
    }
    // The height is set again from the rows really written, so it no longer depends on
    // RecordCount: 10 rows give the minimum of 28, 30 give 32.
    MainGrid->SetRowCount(qMax(28, n + 2));
    MainGrid->InvalidateTotals();
    return true;
}

void TfrmQueryPersonnelReceiveCashStat::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

void TfrmQueryPersonnelReceiveCashStat::tbDateClick()
{
    // The dialog works on copies, so cancelling leaves the period and the shown data as they were.
    QString from = DateFrom, to = DateTo;
    if (!SelectDateRange(QStringLiteral("请选择统计时间"), from, to, true))
        return;
    DateFrom = from;
    DateTo = to;
    ShowPeriod();
    PostRefresh();
}

void TfrmQueryPersonnelReceiveCashStat::tbSelectClick()
{
    int family = 1;
    if (!AskCashBillFamily(family))
        return;
    // An answer of 2 selects R; every other confirmed answer selects S.
    Family = family == 2 ? QLatin1Char('R') : QLatin1Char('S');
    PostRefresh();
}

void TfrmQueryPersonnelReceiveCashStat::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Row 0 is the header, and the filler rows below the data have a blank column 0; neither has a
    // cashier to open.
    if (!link || row < 1 || IsBlank(MainGrid->Cells(0, row)))
        return;
    // This overwrites the filter only until the next LoadData, which sets it again from the user's
    // right.
    CashierFilter = link->Cells(1, row);
    ShowDetailGathering(RightNo, Kind, SettleState, CashierFilter, DateFrom, DateTo, QString());
}

TfrmQueryPersonnelReceiveCashStat* ShowPersonnelReceiveCashStat(int rightNo, QChar kind, const QString& focusId)
{
    // An unknown kind creates no window. Null also comes back after a cancelled dialog or a failed
    // load, so callers have to expect it.
    if (QStringLiteral("RSXP").indexOf(kind) < 0)
        return nullptr;
    QPointer<TfrmQueryPersonnelReceiveCashStat> w = new TfrmQueryPersonnelReceiveCashStat;
    w->Kind = kind;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->QueryTitle = statTitle(kind);
    w->setWindowTitle(w->QueryTitle);
    w->lblCaption->setText(w->QueryTitle);
    w->SetupQueryGrid();
    // P starts on the business day without asking for dates; the other kinds only offer that day
    // as the default in the date dialog.
    w->DateFrom = w->DateTo = GetBusinessDate().toString(Qt::ISODate);
    if (kind == QLatin1Char('P')) {
        w->ToolItem(QStringLiteral("tbDetail"))->setVisible(false);
        w->lblSettle->hide();
        w->cbxSettle->hide();
        int family = 1;
        const bool chosen = AskCashBillFamily(family);
        // The window may have been closed and deleted while the dialog was open; the QPointer is
        // null then, and even close() must not be called.
        if (!w)
            return nullptr;
        if (!chosen) {
            w->close();
            return nullptr;
        }
        w->Family = family == 2 ? QLatin1Char('R') : QLatin1Char('S');
    } else {
        w->ToolItem(QStringLiteral("tbSelect"))->setVisible(false);
        w->SettleState = 0;
        w->cbxSettle->setCurrentIndex(0);
        // Only retail lets the user choose a settle state. For S and X the combo box is hidden, so
        // SettleState stays at the 0 set above.
        w->lblSettle->setVisible(kind == QLatin1Char('R'));
        w->cbxSettle->setVisible(kind == QLatin1Char('R'));
        QString from = w->DateFrom, to = w->DateTo;
        const bool ok = SelectDateRange(QStringLiteral("请选择统计时间"), from, to, true);
        if (!w)
            return nullptr;
        if (!ok) {
            w->close();
            return nullptr;
        }
        w->DateFrom = from;
        w->DateTo = to;
    }
    w->ShowPeriod();
    if (!w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->ShowQueryData();
    // LoadData has just rebuilt the columns, so the user's column settings are applied after it;
    // applied earlier, they would meet only the three provisional columns.
    w->MainGrid->LoadColCustom();
    // Handling pending events can close and delete the window, hence the further test of w before
    // it is shown.
    QApplication::processEvents();
    if (!w)
        return nullptr;
    w->ShowForm();
    return w;
}
