/*
 * Shows the bills of a chosen partner and date range with their transfer flag, and sets or clears
 * that flag for the marked rows by direct SQL updates. OpenAllotTaskList asks the conditions,
 * stores them in the fields LoadData sends, then fills the type box, the grid and the button
 * states in that order. ShowQueryData keeps type and record IDs in the link grid; the checks, the
 * flag updates and the opening of a bill all read them back through Link. The two combo boxes feed
 * BaseFilter, with index 0 meaning no condition.
 */
#include "chain/uQueryAllotTask.h"

#include "bills/framework/BillOpener.h"
#include "chain/ChainCalls.h"
#include "chain/ChainDialogs.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/statistics/uQuerySellBillCondition.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kTaskColCount = 12;
constexpr int kAllowCol = 1;
constexpr int kReasonCol = 11;
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// These types keep their header in AAAAABJ and their goods lines in AAAAAAX; the others use
// AAAAABG and AAAACAX. flagSql and CheckSelfBuiltRecords both depend on this split, so a new type
// of this kind has to be added here.
bool isOrderType(int t) { return t == 105 || t == 106 || t == 107 || t == 111 || t == 114 || t == 220 || t == 221; }

// Type 105 with bill 7 and flag 1 gives " Update AAAAABJ Set AllotFlag =1 Where BillID =7"; type
// 100 would address AAAAABG. Both inserted values are integers, so no quoting is needed.
QString flagSql(int billType, int billId, int flag)
{
    return (isOrderType(billType) ? QStringLiteral(" Update AAAAABJ Set AllotFlag =") : QStringLiteral(" Update AAAAABG Set AllotFlag ="))
           + QString::number(flag) + QStringLiteral(" Where BillID =") + QString::number(billId);
}

} // namespace

TfrmQueryAllotTask::TfrmQueryAllotTask(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    QHBoxLayout* row = ycb::chain::SetUpChainWindow(*this, "frmQueryAllotTask", QStringLiteral("数据传送任务"));
    lab_dw = new QLabel(pnlTitle);
    lab_dw->setObjectName(QStringLiteral("lab_dw"));
    cmbBillType = new QComboBox(pnlTitle);
    cmbBillType->setObjectName(QStringLiteral("cmbBillType"));
    CmbTaskState = new QComboBox(pnlTitle);
    CmbTaskState->setObjectName(QStringLiteral("CmbTaskState"));
    CmbTaskState->addItems({QStringLiteral("全部任务"), QStringLiteral("未完成任务"), QStringLiteral("已完成任务")});
    row->addWidget(lab_dw);
    row->addWidget(new QLabel(QStringLiteral("单据类型："), pnlTitle));
    row->addWidget(cmbBillType);
    row->addWidget(new QLabel(QStringLiteral("任务状态："), pnlTitle));
    row->addWidget(CmbTaskState);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so filling and
    // resetting the boxes in code does not redraw the grid; OpenAllotTaskList calls ShowQueryData
    // itself.
    connect(cmbBillType, &QComboBox::activated, this, [this] { ShowQueryData(); });
    connect(CmbTaskState, &QComboBox::activated, this, [this] { ShowQueryData(); });
    UseToolItems(*this, {{"tbBillMode", "单据", [this] { tbBillModeClick(); }},
                         {"tbAdd", "允许传送", [this] { tbAddClick(); }},
                         {"tbClear", "禁止传送", [this] { tbClearClick(); }}});
    // Multiple row selection is what ForChosenBills works from, and with editing off a double
    // click is free to start tbAddClick.
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect + goMoreRowSelect - goEditing);
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { UpdateAllotTaskButtons(row); };
    MainGrid->OnDblClick = [this](QObject*) { tbAddClick(); };
    LoadCompanySelector(QString());
}

QString TfrmQueryAllotTask::Link(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row) : QString();
}

// Acts when a data module exists and is not online. It disables buttons and never enables one, so
// it has to run after any code that enables them, as at the end of UpdateAllotTaskButtons.
void TfrmQueryAllotTask::LockAllotTaskButtons()
{
    if (!DataModule1 || DataModule1->IsOnline)
        return;
    for (const char* name : {"tbAdd", "tbEdit", "tbDel", "tbClear", "tbBillMode"})
        ToolItem(QLatin1String(name))->setEnabled(false);
}

void TfrmQueryAllotTask::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    TreeView->hide();
    QStringList captions{QStringLiteral("序号"),     QStringLiteral("允许传送"), QStringLiteral("单据日期"),     QStringLiteral("单据编号"),
                         QStringLiteral("单据类型"), QStringLiteral("往来单位"), QStringLiteral("仓库"),         QStringLiteral("经手人"),
                         QStringLiteral("最后传送时间"), QStringLiteral("传送次数"), QStringLiteral("目标门店"), QStringLiteral("失败原因")};
    QStringList names;
    for (int i = 0; i < kTaskColCount; ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(kTaskColCount, names, captions, {}, {}, {}, {}, {});
    MainGrid->SetCreateLinkGrid(true);
    // Columns 1 to 5 take bill type, bill ID, partner, warehouse and handler; column 0 is left
    // unfilled.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(6);
    MainGrid->SetRowCount(28);
    MainGrid->LoadColCustom(QString());
}

bool TfrmQueryAllotTask::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    int r = -1;
    {
        TStockWaitCursor cursor;
        try {
            r = ycb::chain::SrvListAllotTasks(GetSelectedCompanyID(), ClientID, ShopID, FromDate, ToDate, QueryDataSet);
        } catch (const std::exception&) {
            r = -1;
        }
    }
    // A negative result is told to the user but does not stop the caller: the method returns true,
    // so the window still opens, with an empty or unchanged grid area to look at.
    if (r < 0) {
        QString answer;
        ShowMessageForm(windowTitle(), QStringLiteral("没有符合条件的单据！"), QStringLiteral("myok"), answer);
    }
    return true;
}

// Every name added to the box gets its code added to BillTypeCodes in the same step, so one index
// serves both. Bills named A, B, A give the items 所有单据, A, B and three codes, the first empty.
// With no active dataset just the first entry remains.
void TfrmQueryAllotTask::FillAllotBillTypes()
{
    cmbBillType->clear();
    cmbBillType->addItem(QStringLiteral("所有单据"));
    BillTypeCodes = {QString()};
    if (!QueryDataSet.Active())
        return;
    // The filter is lifted first, as a filtered walk would miss the types of hidden bills.
    QueryDataSet.SetFiltered(false);
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        const QString name = QueryDataSet.FieldByName(QStringLiteral("BillName")).AsString();
        if (cmbBillType->findText(name) >= 0)
            continue;
        cmbBillType->addItem(name);
        BillTypeCodes << QueryDataSet.FieldByName(QStringLiteral("BillType")).AsString();
    }
}

// State 1 (未完成任务) selects bills whose flag is 1, state 2 those with 0. State 1 with a type whose
// code is 105 yields "AllotFlag='1' And BillType='105'"; with both boxes at index 0 the filter is
// empty. BaseFilter must be set before the base method is called.
void TfrmQueryAllotTask::ApplyGridFilter()
{
    QString f;
    if (CmbTaskState->currentIndex() == 1)
        f = QStringLiteral("AllotFlag='1'");
    else if (CmbTaskState->currentIndex() == 2)
        f = QStringLiteral("AllotFlag='0'");
    const int type = cmbBillType->currentIndex();
    if (type > 0) {
        const QString cond = QStringLiteral("BillType='") + BillTypeCodes.value(type) + u'\'';
        f = f.isEmpty() ? cond : f + QStringLiteral(" And ") + cond;
    }
    BaseFilter = f;
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryAllotTask::ShowQueryData()
{
    if (!TfrmBaseQueryForm::ShowQueryData())
        return false;
    // Main columns 2 to 10 follow the order of the first name list and must match the captions in
    // SetupQueryGrid. The link columns are read by number elsewhere: 1 and 2 identify the bill, 3
    // to 5 the records tested by CheckSelfBuiltRecords. The reason column is not filled from the
    // dataset; the two flag commands write it.
    return ycb::chain::FillRecordRows(*this, [this](int row, TStringExGrid& link, const ycb::chain::RecordField& f) {
        MainGrid->SetGridCell(0, row, QString::number(row));
        MainGrid->SetGridCell(kAllowCol, row, f("AllotFlag") == QLatin1String("1") ? kYes : kNo);
        int c = 2;
        for (const char* name : {"Date", "Number", "BillName", "ClientName", "StockName", "PersonName", "LastTransDate", "TransCount",
                                 "ToShopName"})
            MainGrid->SetGridCell(c++, row, f(name));
        c = 1;
        for (const char* name : {"BillType", "BillID", "ClientID", "StockID", "PersonID"})
            link.SetCells(c++, row, f(name));
    });
}

void TfrmQueryAllotTask::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

// Compares the cell's text, so a row without a bill, whose cell is neither 是 nor 否, leaves both
// buttons disabled.
void TfrmQueryAllotTask::UpdateAllotTaskButtons(int row)
{
    const QString allowed = MainGrid->GetGridCell(kAllowCol, row);
    ToolItem(QStringLiteral("tbClear"))->setEnabled(allowed == kYes);
    ToolItem(QStringLiteral("tbAdd"))->setEnabled(allowed == kNo);
    LockAllotTaskButtons();
}

QString TfrmQueryAllotTask::CheckSelfBuiltRecords(int row)
{
    QString reason;
    // Only a shop's own records are unknown elsewhere: at the head office every record is the
    // chain's, and the shops receive it.
    if (const QChar mode = AppInfo().DeployMode; mode != QLatin1Char('j') && mode != QLatin1Char('m'))
        return reason;
    const struct {
        const char* table;
        int link;
        const char16_t* text;
    } records[] = {{"AAAAABY", 3, u"往来单位为自建不能上传"}, {"AAAAAEO", 4, u"仓库为自建不能上传"}, {"AAAAADG", 5, u"经手人为自建不能上传"}};
    // Each entry pairs a table with the link column holding that record's ID. A result of 0 or
    // more is taken as a match, AllotRow=0 being the mark of a record made here; a blank ID is
    // passed over.
    for (const auto& r : records) {
        const QString id = Link(r.link, row);
        if (IsBlank(id))
            continue;
        if (SrvPrepareSQL(QStringLiteral("SELECT * FROM ") + QLatin1String(r.table) + QStringLiteral(" WHERE AllotRow=0 And SelfID=")
                          + QuotedSql(id))
            >= 0)
            reason = QString::fromUtf16(r.text);
    }
    // The goods are not in the grid, so they are looked up through the bill's lines. BillType is
    // part of the condition along with BillID. Because this test runs last, a bill with both a
    // self-built partner and self-built goods reports the goods.
    const int billType = ParseInt(Link(1, row)), billId = ParseInt(Link(2, row));
    if (billId > 0
        && SrvPrepareSQL(QStringLiteral("SELECT B.* FROM ") + (isOrderType(billType) ? QStringLiteral("AAAAAAX") : QStringLiteral("AAAACAX"))
                         + QStringLiteral(" A INNER JOIN AAAAAFT B ON A.WareID=B.SelfID Where B.AllotRow=0 AND A.BillID=")
                         + QString::number(billId) + QStringLiteral(" AND A.BillType=") + QString::number(billType))
               >= 0)
        reason = QStringLiteral("商品为自建不能上传");
    return reason;
}

// Data rows begin at 1. The grid is padded to at least 28 rows, and a marked row without a bill ID
// or type is skipped, so callers neither count nor update it.
void TfrmQueryAllotTask::ForChosenBills(const std::function<void(int row, int billType, int billId)>& each)
{
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!MainGrid->GetRowSelected(row))
            continue;
        const int billId = ParseInt(Link(2, row)), billType = ParseInt(Link(1, row));
        if (billId != 0 && billType != 0)
            each(row, billType, billId);
    }
}

void TfrmQueryAllotTask::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    QString answer;
    ShowMessageForm(QStringLiteral("确定"), QStringLiteral("允许传送所有选择的单据行吗？"), QStringLiteral("myokcancel"), answer);
    if (answer != QLatin1String("myok"))
        return;
    int ok = 0, failed = 0;
    ForChosenBills([&](int row, int billType, int billId) {
        // The check comes before the update, so a refused bill keeps its flag and gets just the
        // reason text. With three bills marked and one refused, the closing message shows 成功[2]
        // and 失败[1].
        const QString reason = CheckSelfBuiltRecords(row);
        if (!reason.isEmpty()) {
            MainGrid->SetGridCell(kReasonCol, row, reason);
            ++failed;
            return;
        }
        SrvPrepareSQL(flagSql(billType, billId, 1));
        MainGrid->SetGridCell(kAllowCol, row, kYes);
        MainGrid->SetGridCell(kReasonCol, row, QStringLiteral("成功"));
        ++ok;
    });
    // Nothing is reported when no marked row held a bill.
    if (ok + failed > 0)
        ShowMessageForm(QStringLiteral("系统提示"),
                        QStringLiteral("批量修改允许传送完成,成功[") + QString::number(ok) + QStringLiteral("]张,失败[") + QString::number(failed)
                            + QStringLiteral("]张,失败单据请查看失败原因！"),
                        QStringLiteral("myok"), answer);
    // The current row's flag may have just changed, and the enabled button has to follow it.
    UpdateAllotTaskButtons(MainGrid->Row());
}

void TfrmQueryAllotTask::tbClearClick()
{
    QString answer;
    ShowMessageForm(QStringLiteral("确定"), QStringLiteral("取消传送所有选择的单据行吗？"), QStringLiteral("myokcancel"), answer);
    if (answer != QLatin1String("myok"))
        return;
    int last = -1;
    bool any = false;
    // Forbidding needs no check of the records; the reason cell is emptied, since an earlier
    // result no longer applies.
    ForChosenBills([&](int row, int billType, int billId) {
        last = SrvPrepareSQL(flagSql(billType, billId, 0));
        any = true;
        MainGrid->SetGridCell(kAllowCol, row, kNo);
        MainGrid->SetGridCell(kReasonCol, row, QString());
    });
    if (any && last == 0)
        ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("批量修改禁止传送成功！"), QStringLiteral("myok"), answer);
    UpdateAllotTaskButtons(MainGrid->Row());
}

void TfrmQueryAllotTask::tbBillModeClick()
{
    const int row = MainGrid->Row();
    // A blank bill ID means the current row holds no bill to open.
    if (IsBlank(Link(2, row)))
        return;
    ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), ParseInt(Link(1, row)), ParseInt(Link(2, row)), QChar(QLatin1Char(' ')),
                             QChar(QLatin1Char('I')), 0, ycb::bills::BillChangeCallback{});
}

// Returns false when the condition dialog is refused, before any field but BillTypeCodes is
// touched. The title is set ahead of LoadData because LoadData uses it as the caption of its
// message.
bool TfrmQueryAllotTask::OpenAllotTaskList()
{
    BillTypeCodes.clear();
    QString partner, from, to;
    if (!SelectSellBillCondition(partner, from, to))
        return false;
    ClientID = partner;
    FromDate = from;
    ToDate = to;
    StartDateText = from;
    EndDateText = to;
    ShopID = GetShopID();
    setWindowTitle(QueryTitle + QStringLiteral("【日期:") + from + QStringLiteral("至") + to + QStringLiteral("】"));
    lab_dw->setText(IsBlank(partner) ? QStringLiteral("单位: 所有单位")
                                     : QStringLiteral("单位:") + ycb::GetLongNameByID(QStringLiteral("AAAAABY"), partner));
    // Lets the new title and partner label be painted before the server call blocks the thread;
    // user input is held back so that no click can start a command on the half-prepared window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!LoadData())
        return false;
    // Needs the freshly loaded dataset, and must come before ShowQueryData, whose filter looks up
    // the type code by the box's index.
    FillAllotBillTypes();
    cmbBillType->setCurrentIndex(0);
    CmbTaskState->setCurrentIndex(0);
    ShowQueryData();
    UpdateAllotTaskButtons(MainGrid->Row());
    return true;
}

bool ShowAllotTask(int rightNo, const QString& parentClass)
{
    // QPointer turns null if the window is destroyed while the condition dialog or the event
    // processing runs, which is why the failure branch tests it before closing.
    QPointer<TfrmQueryAllotTask> w = new TfrmQueryAllotTask;
    w->RightNo = rightNo;
    w->FilterField = QStringLiteral("SelfID");
    w->FilterValue = parentClass;
    w->LockAllotTaskButtons();
    // The columns and link grid must exist before OpenAllotTaskList fills them.
    w->SetupQueryGrid();
    if (!w->OpenAllotTaskList()) {
        if (w)
            w->close();
        return false;
    }
    w->ShowForm();
    return true;
}
