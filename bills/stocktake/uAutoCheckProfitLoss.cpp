/*
 * Shows stock-taking bills in a query grid, with Mode 0 for the bills still to be processed and
 * Mode 1 for the history. ShowAutoCheckProfitLoss sets Mode before it starts the query, because
 * the toolbar, the date fields and the server call all depend on it. AskQueryCondition fills the
 * warehouse and dates that LoadData sends to the server. The toolbar handlers take the bill's ID
 * from link columns of the selected row, and those that change something refresh the list
 * afterwards.
 */
#include "bills/stocktake/uAutoCheckProfitLoss.h"

#include "bills/framework/BillOpener.h"
#include "bills/stocktake/StocktakeCalls.h"
#include "bills/stocktake/uCreateProfitLossOption.h"
#include "bills/stocktake/uFilterAutoCheckProfitLoss.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// One grid column: its heading and the data field that fills it. The row number column has an
// empty field, as it comes from no field of the data.
struct CheckListCol {
    const char* caption;
    const char* field;
};
const CheckListCol kCheckListCols[] = {
    {"行号", ""},         {"单据编号", "Number"}, {"仓库名称", "kLongName"}, {"部门名称", "mLongName"}, {"制单日期", "Date"},
    {"盘点日期", "TODATE"}, {"经手人", "eLongName"}, {"盘点状态", "CheckState"}, {"摘要", "SUMMARY"},   {"说明", "Memo"},
};

// Returns the name of the button pressed. The answer starts empty, so a form closed without one
// never equals "myok" and counts as a refusal.
QString checkListAsk(const QString& caption, const QString& text, const QString& buttons, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

} // namespace

TfrmAutoCheckProfitLoss::TfrmAutoCheckProfitLoss(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmAutoCheckProfitLoss"));
    // This object lives only as long as the constructor, so the pointers to its widgets are copied
    // into members; AskQueryCondition later bundles them again.
    TCheckConditionLabels labels;
    labels.Add(pnlTitle);
    lblStock = labels.lblStock;
    edtStock = labels.edtStock;
    lblStartDate = labels.lblStartDate;
    edtStartDate = labels.edtStartDate;
    lblEndDate = labels.lblEndDate;
    edtEndDate = labels.edtEndDate;
    // The handlers carry the names of the toolbar buttons, not of what they do here: tbDraft
    // processes bills, tbCommit reopens one, and tbNoCheck and tbCheck show the loss and the gain
    // bill. DefineColumns sets the matching captions.
    connect(ToolItem(QStringLiteral("tbAdd")), &QAction::triggered, this, &TfrmAutoCheckProfitLoss::tbAddClick);
    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, &TfrmAutoCheckProfitLoss::tbEditClick);
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, &TfrmAutoCheckProfitLoss::tbDelClick);
    connect(ToolItem(QStringLiteral("tbDraft")), &QAction::triggered, this, &TfrmAutoCheckProfitLoss::tbDraftClick);
    connect(ToolItem(QStringLiteral("tbCommit")), &QAction::triggered, this, &TfrmAutoCheckProfitLoss::tbCommitClick);
    connect(ToolItem(QStringLiteral("tbNoCheck")), &QAction::triggered, this, &TfrmAutoCheckProfitLoss::tbNoCheckClick);
    connect(ToolItem(QStringLiteral("tbCheck")), &QAction::triggered, this, &TfrmAutoCheckProfitLoss::tbCheckClick);
    connect(ToolItem(QStringLiteral("tbQuery")), &QAction::triggered, this, &TfrmAutoCheckProfitLoss::tbQueryClick);
}

void TfrmAutoCheckProfitLoss::DefineColumns()
{
    QueryTitle = Mode == 0 ? QStringLiteral("自动盘盈盘亏查询") : QStringLiteral("盘盈盘亏历史查询");
    QAction* add = ToolItem(QStringLiteral("tbAdd"));
    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    QAction* del = ToolItem(QStringLiteral("tbDel"));
    QAction* draft = ToolItem(QStringLiteral("tbDraft"));
    QAction* commit = ToolItem(QStringLiteral("tbCommit"));
    QAction* lossBills = ToolItem(QStringLiteral("tbNoCheck"));
    QAction* gainBills = ToolItem(QStringLiteral("tbCheck"));
    draft->setText(QStringLiteral("处理盘点单"));
    commit->setText(QStringLiteral("重盘"));
    lossBills->setText(QStringLiteral("查看报损单"));
    gainBills->setText(QStringLiteral("查看报溢单"));
    add->setText(QStringLiteral("新增"));
    ToolItem(QStringLiteral("tbQuery"))->setVisible(true);
    if (Mode == 0) {
        for (QAction* a : {add, edit, del, draft})
            a->setVisible(true);
        for (QAction* a : {lossBills, gainBills, commit})
            a->setVisible(false);
        // Mode 0 works with a single date, so the start date is hidden and the end date is
        // relabelled as the stock-taking date.
        lblStartDate->hide();
        edtStartDate->hide();
        lblEndDate->setText(QStringLiteral("盘点日期"));
    } else {
        for (QAction* a : {add, del, draft})
            a->setVisible(false);
        // The edit button serves both modes, but in the history it is captioned as viewing, and
        // tbEditClick opens the bill accordingly.
        edit->setVisible(true);
        edit->setText(QStringLiteral("查看单据"));
        for (QAction* a : {commit, lossBills, gainBills})
            a->setVisible(true);
    }
    int i = 0;
    for (const CheckListCol& c : kCheckListCols) {
        // Cleared first, so that a column keeps no setting from an earlier definition.
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = QString::fromUtf8(c.caption);
        Columns[size_t(i)].ColField = QString::fromLatin1(c.field);
        ++i;
    }
    DefColCount = i;
    // 23 covers the indexes 0 to 22; the four fields the handlers look up take the last four.
    // RowLinkAt searches by name and stops at this count, so a link field added beyond it would
    // not be found.
    LinkColCount = 23;
    LinkField[19] = QStringLiteral("BillID");
    LinkField[20] = QStringLiteral("BillType");
    LinkField[21] = QStringLiteral("LoseBillTag");
    LinkField[22] = QStringLiteral("SpillBillTag");
    // Called last so that the base class works with the columns and links set above.
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmAutoCheckProfitLoss::AskQueryCondition()
{
    TCheckConditionLabels labels{lblStock, edtStock, lblStartDate, edtStartDate, lblEndDate, edtEndDate};
    // The flag is true only in the history, the mode that shows a start date.
    return labels.Ask(Mode == 1, StockID, StartDate, EndDate);
}

bool TfrmAutoCheckProfitLoss::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // The cursor is pushed on a stack and must be popped again on every path. Catching ServerError
    // ensures that a failed call still reaches the restore, and the earlier Close keeps the
    // previous result from passing for the new one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QueryDataSet.Close();
    try {
        ycb::stocktake::SrvLoadStockCheckBills(QueryDataSet, GetSelectedCompanyID(), StartDate, EndDate, StockID, Mode,
                                               CheckRight(558, 1, false) ? QStringLiteral("00000") : GetUserID());
    } catch (const ServerError&) {
    }
    QApplication::restoreOverrideCursor();
    return true;
}

QString TfrmAutoCheckProfitLoss::RowLink(const QString& field) const
{
    return RowLinkAt(MainGrid->Row(), field);
}

// Gives an empty text when there is no link grid, no data row is selected or the field is unknown.
// toInt() turns that into 0, so a caller's single test for a positive ID covers all these cases.
QString TfrmAutoCheckProfitLoss::RowLinkAt(int row, const QString& field) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int i = 0; link && row > 0 && i < LinkColCount; ++i)
        if (LinkField[size_t(i)] == field)
            return link->Cells(i, row).trimmed();
    return QString();
}

void TfrmAutoCheckProfitLoss::OpenRowDetail()
{
    tbEditClick();
}

void TfrmAutoCheckProfitLoss::BillClosed()
{
    PostRefresh();
}

void TfrmAutoCheckProfitLoss::tbAddClick()
{
    if (Mode != 0)
        return;
    // The bill may be closed after this list is gone. The QPointer is null by then and the
    // callback does nothing, where a plain this would dangle.
    QPointer<TfrmAutoCheckProfitLoss> self(this);
    ycb::bills::OpenBillByType(this, 300, 0, QLatin1Char('B'), QLatin1Char('E'), 0, [self] {
        if (self)
            self->BillClosed();
    });
}

void TfrmAutoCheckProfitLoss::tbEditClick()
{
    const int billId = RowLink(QStringLiteral("BillID")).toInt();
    if (billId <= 0)
        return;
    QPointer<TfrmAutoCheckProfitLoss> self(this);
    // The type comes from the row. The history passes 'I', as the loss and gain bills do, and Mode
    // 0 passes 'E', as a new bill does.
    ycb::bills::OpenBillByType(this, RowLink(QStringLiteral("BillType")).toInt(), billId, QLatin1Char('O'),
                               Mode == 0 ? QLatin1Char('E') : QLatin1Char('I'), 0, [self] {
                                   if (self)
                                       self->BillClosed();
                               });
}

void TfrmAutoCheckProfitLoss::tbDelClick()
{
    // The ID is read before the question is shown, so the answer applies to the bill that was
    // selected when the button was pressed.
    const int billId = RowLink(QStringLiteral("BillID")).toInt();
    if (Mode != 0 || billId <= 0)
        return;
    if (checkListAsk(QStringLiteral("询问"), QStringLiteral("选中盘点单删除后将不能被恢复，确定要删除吗？"), QStringLiteral("myokcancel"),
                     QStringLiteral("question")) != QLatin1String("myok"))
        return;
    // Only a result of 0 refreshes; after any other the list stays as it was.
    if (ycb::stocktake::SrvDeleteBill(GetSelectedCompanyID(), billId) == 0)
        RefreshMessage();
}

void TfrmAutoCheckProfitLoss::tbDraftClick()
{
    // Mode is tested first, so the dialog never opens in the history. It gets the warehouse and
    // end date of the current query.
    if (Mode == 0 && CreateProfitLossBillsDialog(StockID, EndDate))
        RefreshMessage();
}

void TfrmAutoCheckProfitLoss::tbCommitClick()
{
    const int billId = RowLink(QStringLiteral("BillID")).toInt();
    if (Mode != 1 || billId <= 0)
        return;
    if (checkListAsk(QStringLiteral("询问"), QStringLiteral("确定要把选中盘点单恢复到未处理状态吗？"), QStringLiteral("myokcancel"),
                     QStringLiteral("question")) != QLatin1String("myok"))
        return;
    if (ycb::stocktake::SrvSetBillState(GetSelectedCompanyID(), billId) == 0)
        RefreshMessage();
}

void TfrmAutoCheckProfitLoss::tbNoCheckClick()
{
    const int tag = RowLink(QStringLiteral("LoseBillTag")).toInt();
    // A tag below 1, or no selected row, means there is no loss bill to open; otherwise the tag is
    // the bill's ID.
    if (tag < 1) {
        checkListAsk(QStringLiteral("提示"), QStringLiteral("该盘点单没有生成相应的报损单！"), QStringLiteral("myok"));
        return;
    }
    ycb::bills::OpenBillByType(this, 133, tag, QLatin1Char('O'), QLatin1Char('I'), 0, {});
}

void TfrmAutoCheckProfitLoss::tbCheckClick()
{
    const int tag = RowLink(QStringLiteral("SpillBillTag")).toInt();
    if (tag < 1) {
        checkListAsk(QStringLiteral("提示"), QStringLiteral("该盘点单没有生成相应的报溢单！"), QStringLiteral("myok"));
        return;
    }
    // The counterpart of tbNoCheckClick, with type 134 in place of 133. The empty callback means
    // that closing the bill does not refresh the list.
    ycb::bills::OpenBillByType(this, 134, tag, QLatin1Char('O'), QLatin1Char('I'), 0, {});
}

void TfrmAutoCheckProfitLoss::tbQueryClick()
{
    // A cancelled condition leaves the list untouched.
    if (AskQueryCondition())
        PostRefresh();
}

TfrmAutoCheckProfitLoss* ShowAutoCheckProfitLoss(int rightNo, const QString& parentClassId, int mode)
{
    // The window deletes itself on closing, which may happen during ShowQuery. The QPointer then
    // turns null, the check below skips ShowForm, and callers must expect a null result.
    QPointer<TfrmAutoCheckProfitLoss> w = new TfrmAutoCheckProfitLoss;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Any value other than 1 falls back to Mode 0, so the handlers meet only these two.
    w->Mode = mode == 1 ? 1 : 0;
    w->ShowQuery(rightNo, parentClassId, QStringLiteral("SelfID"), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
