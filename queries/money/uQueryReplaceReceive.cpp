/*
 * Lists the amounts that carriers collect on delivery and narrows them to cleared or open bills
 * through a combo box. ShowCollectionOnDelivery directs the start itself: it builds the window,
 * asks for the conditions, loads, fills and shows. Later refreshes go through RefreshMessage,
 * which fills the grid only after LoadData has succeeded. The conditions stay in DateFrom, DateTo,
 * ClientID and FreightID, so a refresh repeats the last query.
 */
#include "queries/money/uQueryReplaceReceive.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/money/uFilterReplaceReceive.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Entry i becomes column i + 1. The amounts start at entry 6, 代收货款, and run to the end;
// DefineColumns relies on both that start and the count of 11.
const char* const kReplaceColumns[][2] = {
    {"客户编号", "ClientCode"}, {"客户名称", "ClientName"}, {"运输单位编号", "FreightCode"}, {"运输单位", "FreightName"},
    {"托运日期", "FreightDate"}, {"单据编号", "BillNumber"}, {"代收货款", "ReplaceSumTo"}, {"代垫运费", "Carriage"},
    {"合计代收款", "SumTo"},     {"已收金额", "Gathering"},  {"未收金额", "NotGathering"},
};

} // namespace

TfrmQueryReplaceReceive::TfrmQueryReplaceReceive(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryReplaceReceive"));
    // Closing destroys the window, which is why ShowCollectionOnDelivery calls only close() after
    // a failed load.
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition;
    FilterDataSet = &QueryDataSet;
    const auto item = [this](const char* name, const char* caption, std::function<void()> f) {
        QAction* a = ToolItem(QLatin1String(name));
        if (caption)
            a->setText(QString::fromUtf8(caption));
        a->setVisible(true);
        // Handlers already tied to the action are removed first; otherwise one click would run the
        // old handler as well as the new one. A null caption, as for tbRefresh, keeps the present
        // text.
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, std::move(f));
    };
    item("tbEdit", "查看单据", [this] { tbEditClick(); });
    item("tbQuery", "查询条件", [this] {
        if (AskQueryCondition())
            PostRefresh();
    });
    item("tbRefresh", nullptr, [this] { PostRefresh(); });
    item("tbExit", "退出", [this] { close(); });
    lblShowMode = new QLabel(QStringLiteral("过滤选项："), pnlTitle);
    cbxShowMode = new QComboBox(pnlTitle);
    cbxShowMode->setObjectName(QStringLiteral("cbxShowMode"));
    cbxShowMode->addItems({QStringLiteral("全部"), QStringLiteral("已清"), QStringLiteral("未清")});
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout())) {
        // Positions 1 and 2 put the label and its box right behind the first item of the title
        // row.
        title->insertWidget(1, lblShowMode);
        title->insertWidget(2, cbxShowMode);
    }
    connect(cbxShowMode, &QComboBox::activated, this, [this] { PostRefresh(); });
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
}

void TfrmQueryReplaceReceive::DefineColumns()
{
    QueryTitle = QStringLiteral("代收货款查询表");
    // The count includes index 0, which is cleared but gets no caption or field: 11 columns at 1
    // to 11 make 12.
    DefColCount = 12;
    for (int i = 0; i < DefColCount; ++i)
        ClearColumnDef(i);
    for (int i = 0; i < 11; ++i) {
        TQueryColumn& c = Columns[size_t(i + 1)];
        c.ColCaption = QString::fromUtf8(kReplaceColumns[i][0]);
        c.ColField = QLatin1String(kReplaceColumns[i][1]);
        if (i >= 6)
            c.ColControlType = ctCurrency;
    }
    LinkColCount = 3;
    LinkField[0].clear();
    LinkField[1] = QStringLiteral("BillID");
    LinkField[2] = QStringLiteral("BILLTYPE");
    TfrmBaseQueryForm::DefineColumns();
}

void TfrmQueryReplaceReceive::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    // Before the first confirmed question DateFrom is empty and the title is plain; afterwards it
    // carries the period. QueryTitle is set by DefineColumns, which must have run by then.
    setWindowTitle(DateFrom.isEmpty() ? QueryTitle
                                      : QueryTitle + QStringLiteral("【日期:") + DateFrom + QStringLiteral("至") + DateTo + QStringLiteral("】"));
}

bool TfrmQueryReplaceReceive::AskQueryCondition()
{
    if (!AskReplaceReceiveTerm(DateFrom, DateTo, ClientID, FreightID))
        return false;
    // The grid is set up again so that the window title takes in the new period.
    SetupQueryGrid();
    return true;
}

bool TfrmQueryReplaceReceive::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // Override cursors are stacked, so this one needs exactly one restore on either way out. On an
    // exception it is taken back before the message, so that the user does not answer it under a
    // wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(1312, {GetUserID(), GetSelectedCompanyID(), DateFrom, DateTo, ClientID, FreightID, 0}));
        });
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QString::fromUtf8(e.what()), QStringLiteral("myok"), answer);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return ShowResultCodeMessage(r);
}

void TfrmQueryReplaceReceive::ApplyGridFilter()
{
    const int i = cbxShowMode->currentIndex();
    // The filter works on the rows already loaded. Of 500 to collect, 500 received leaves 0 and
    // passes 已清; 300 received leaves 200 and passes 未清. Index 0, or no choice, sets no filter.
    // BaseFilter is set before the base method runs, so that it meets the current choice.
    BaseFilter = i == 1 ? QStringLiteral("NotGathering = 0") : i == 2 ? QStringLiteral("NotGathering > 0") : QString();
    TfrmBaseQueryForm::ApplyGridFilter();
}

void TfrmQueryReplaceReceive::RefreshMessage()
{
    if (LoadData())
        FillGrid();
}

void TfrmQueryReplaceReceive::tbEditClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Row 0 and rows with a blank first cell stand for no bill.
    if (!link || row < 1 || IsBlank(MainGrid->GetGridCell(0, row)))
        return;
    const int billId = ParseInt(link->Cells(1, row)), billType = ParseInt(link->Cells(2, row));
    // OpenBillProc is a replaceable function, so it is tested for null before the call. An ID or
    // type that is not above 0 opens nothing.
    if (billId > 0 && billType > 0 && ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(this, billType, billId, QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

TfrmQueryReplaceReceive* ShowCollectionOnDelivery(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryReplaceReceive> w = new TfrmQueryReplaceReceive;
    w->cbxShowMode->setCurrentIndex(0);
    // User input is held back, so a click cannot reach the half-built window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The constructor's ask option is cleared before ShowQuery, because this function asks for the
    // conditions itself below; with the option kept the user could be asked twice.
    w->QueryOptions = 0;
    w->ShowQuery(rightNo, focusId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    // The window destroys itself on close, so it may be gone after ShowQuery.
    if (!w)
        return nullptr;
    // Cancelled: the empty window stays open; 查询条件 asks again.
    if (!w->AskQueryCondition()) {
        w->ShowForm();
        return w;
    }
    if (!w->LoadData()) {
        w->close();
        return nullptr;
    }
    w->FillGrid();
    w->ShowForm();
    return w;
}
