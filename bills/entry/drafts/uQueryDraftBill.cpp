#include "bills/entry/drafts/uQueryDraftBill.h"

#include "bills/entry/drafts/uSelectGetBillType.h"
#include "bills/entry/drafts/uSelectGetOperator.h"

#include "bills/entry/EntryCalls.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/PostErrors.h"
#include "core/login/AppInfo.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/MessageForm.h"
#include "core/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace {

const char* const kFields[23] = {nullptr,         "Date",         "CDJType",      "Number",       "ClientName",
                                 "StockName1",    "StockName2",   "PersonName",   "BranchName",   "PrintCount",
                                 "SumTo",         "Summary",      "Memo",         "MemoTwo",      "InvoiceType",
                                 "InvoiceNo",     "InvoiceSumTo", "InvoiceDate",  "AuditingName1", "AuditingName2",
                                 "AuditingName3", "AuditingName4", "AuditingName5"};
const char16_t* const kCaptions[23] = {u"行号",     u"日期",       u"单据名称",   u"单据编号",   u"往来单位",
                                       u"仓库1",    u"仓库2",      u"经手人",     u"部门",       u"打印次数",
                                       u"金额",     u"摘要",       u"附加说明",   u"其它备注",   u"发票类型",
                                       u"发票编号", u"发票金额",   u"发票日期",   u"制单人",     u"二级审核人",
                                       u"三级审核人", u"四级审核人", u"五级审核人"};
// Link columns: bill type, bill ID, shop, may edit and delete, employee, the draft's operator.
const char* const kLinks[7] = {nullptr, "BillType", "BillID", "ShopID", "CanEditDel", "PersonID", "AuditingMan"};
enum : int { lType = 1, lBill = 2, lCanEditDel = 4, lMaker = 6 };

QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

// What a refused post of a draft says; empty for the codes the posting error box explains.
QString draftPostMessage(int code)
{
    switch (code) {
    case 4:
    case -2: return QStringLiteral("操作失败");
    case -1: return QStringLiteral("库存数量不够");
    case -3: return QStringLiteral("数量为零");
    case -5: return QStringLiteral("没有成本价");
    case -8: return QStringLiteral("收付款金额不等");
    case -11: return QStringLiteral("没有开账");
    case -12: return QStringLiteral("在月结存日期之前");
    case -132: return QStringLiteral("商品已经删除");
    case -133: return QStringLiteral("单位已经删除");
    case -135: return QStringLiteral("仓库已经删除");
    default: return QString();
    }
}

} // namespace

TfrmQueryDraftBill::TfrmQueryDraftBill(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryDraftBill"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    RightNo = 401;
    QueryOptions = 0;
    FilterDataSet = &QueryDataSet;
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 0, 4, 0);
    Label3 = new QLabel(QStringLiteral("审核过滤："), bar);
    cbLevel = new QComboBox(bar);
    cbLevel->setObjectName(QStringLiteral("cbLevel"));
    lblInvoiceType = new QLabel(QStringLiteral("发货状态："), bar);
    cbxInvoiceType = new QComboBox(bar);
    cbxInvoiceType->setObjectName(QStringLiteral("cbxInvoiceType"));
    cbxAutoRefresh = new QCheckBox(QStringLiteral("自动刷新"), bar);
    cbxAutoRefresh->setObjectName(QStringLiteral("cbxAutoRefresh"));
    cbxCloseMessage = new QCheckBox(QStringLiteral("关闭批量过账错误提示"), bar);
    cbxCloseMessage->setObjectName(QStringLiteral("cbxCloseMessage"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, cbLevel, lblInvoiceType, cbxInvoiceType, cbxAutoRefresh,
                                                      cbxCloseMessage})
        h->addWidget(w);
    h->addStretch(1);
    if (auto* box = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        box->addWidget(bar);
    else
        bar->setParent(pnlTitle);
    TimerAutoRefresh = new QTimer(this);
    TimerAutoRefresh->setInterval(60000);
    connect(TimerAutoRefresh, &QTimer::timeout, this, [this] { tbRefreshClick(); });

    const QList<QPair<const char*, const char16_t*>> items{
        {"tbEdit", u"修改单据"}, {"tbDel", u"删除单据"}, {"tbCopy", u"复制单据"}, {"tbCommit", u"提交草稿"},
        {"tbJob", u"批量过账"},  {"tbCompare", u"单据对比"}, {"tbAnalyse", u"采集"}};
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.first));
        a->setText(QString::fromUtf16(it.second));
        a->setVisible(true);
    }
    // Comparing and collecting need the comparison and the statistics of chosen bills, which this
    // window does not carry yet.
    for (const char* name : {"tbCompare", "tbAnalyse"})
        ToolItem(QLatin1String(name))->setVisible(false);
    // The conditions dialog of the bill lists is not part of this window yet: no 查询.
    for (const char* name : {"tbRefresh", "tbExit"})
        ToolItem(QLatin1String(name))->setVisible(true);
    tbBacthPrint = new QAction(QStringLiteral("批量打印"), this);
    tbBacthPrint->setObjectName(QStringLiteral("tbBacthPrint"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbBacthPrint);

    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, [this] { tbEditClick(); });
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, [this] { tbDelClick(); });
    connect(tbBacthPrint, &QAction::triggered, this, [this] { tbBacthPrintClick(); });
    connect(ToolItem(QStringLiteral("tbJob")), &QAction::triggered, this, [this] { tbJobClick(); });
    connect(ToolItem(QStringLiteral("tbCommit")), &QAction::triggered, this, [this] { tbCommitClick(); });
    connect(ToolItem(QStringLiteral("tbCopy")), &QAction::triggered, this, [this] { tbCopyClick(); });
    connect(cbLevel, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbxInvoiceType, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    for (QCheckBox* b : {cbxAutoRefresh, cbxCloseMessage})
        connect(b, &QCheckBox::toggled, this, [this] {
            if (cbxAutoRefresh->isChecked())
                TimerAutoRefresh->start();
            else
                TimerAutoRefresh->stop();
        });
    connect(TimerTree, &QTimer::timeout, this, [this] { DraftTreeTimer(); });
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            tbEditClick();
        } else if (key == Qt::Key_Delete) {
            key = 0;
            tbDelClick();
        }
    };
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) { QTimer::singleShot(0, this, [this] { UpdateDraftButtons(); }); };

    // FormCreate of the window.
    LoadCompanySelector(QString());
    const bool audit = SysOption(40);
    Label3->setVisible(audit);
    cbLevel->setVisible(audit);
    const bool autoRefresh = ReadClientIni(QStringLiteral("DraftAutoRefresh"), QStringLiteral("False"),
                                           QStringLiteral("ClientConfig"))
                                 .compare(QLatin1String("True"), Qt::CaseInsensitive)
                             == 0;
    cbxAutoRefresh->setChecked(autoRefresh);
    if (autoRefresh)
        TimerAutoRefresh->start();
    QStringList states;
    FillMallOrderStates(states);
    cbxInvoiceType->addItems(states);
}

TfrmQueryDraftBill::~TfrmQueryDraftBill() = default;

int TfrmQueryDraftBill::DataColumns() const { return SysOption(40) ? 22 : 18; }

void TfrmQueryDraftBill::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    MainGrid->ClearAllRows();
    const int cols = DataColumns() + 1;
    DefColCount = cols;
    for (int c = 0; c < cols; ++c) {
        Columns[size_t(c)] = TQueryColumn();
        Columns[size_t(c)].ColCaption = QString::fromUtf16(kCaptions[c]);
        Columns[size_t(c)].ColField = c ? QString::fromLatin1(kFields[c]) : QString();
    }
    Columns[10].ColControlType = ctCurrency;
    if (GetSysParam(QStringLiteral("BillMasterInvoice"), QString()).trimmed() == QLatin1String("1")) {
        Columns[14].ColCaption = QStringLiteral("出库状态");
        Columns[15].ColCaption = QStringLiteral("货运单号");
        Columns[16].ColCaption = QStringLiteral("货运费用");
        Columns[17].ColCaption = QStringLiteral("发货日期");
    }
    LinkColCount = 7;
    QueryTitle = Mode == 2 ? QStringLiteral("多级审核报警") : QStringLiteral("查看草稿单据");
    BuildGrid();
    if (Mode == 2)
        for (const char* name : {"tbEdit", "tbDel", "tbCopy", "tbCommit", "tbJob"})
            ToolItem(QLatin1String(name))->setVisible(false);
    cbLevel->clear();
    if (Mode == 2) {
        cbLevel->addItem(QStringLiteral("已审核"), 1);
        cbLevel->addItem(QStringLiteral("未审核"), 0);
        cbLevel->setCurrentIndex(1);
    } else {
        cbLevel->addItem(QStringLiteral("[所有]"), 99);
        cbLevel->addItem(QStringLiteral("已审核"), 1);
        cbLevel->addItem(QStringLiteral("未审核"), 0);
        cbLevel->setCurrentIndex(0);
    }
    MainGrid->LoadColCustom(SysOption(40) ? QStringLiteral("1") : QStringLiteral("2"));
}

bool TfrmQueryDraftBill::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    const QString op = CheckRight(571, 1, false) ? QStringLiteral("00000") : GetUserID();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    const int level = cbLevel->currentData().toInt();
    // The list's own result is not tested: a failed call leaves the list empty.
    const TFilterRecord& f = Filter;
    if (Mode == 2 || (cbLevel->isVisible() && level != 99))
        ycb::entry::SrvQueryAuditDrafts(QueryDataSet, GetSelectedCompanyID(), level);
    else
        ycb::entry::SrvQueryBillList(QueryDataSet, GetSelectedCompanyID(),
                                     {f.BranchID, f.AccountID, dateText(f.BeginDate), dateText(f.EndDate), f.ClientID,
                                      f.PersonID, f.StockID, f.WareID, f.Summary, f.Explain, f.MemoOne, f.DetailMemo,
                                      f.InvoiceType, f.Number, QStringLiteral(" BillID "), 0, 1, QStringLiteral("nored"), op});
    const bool any = ShowQueryData();
    QueryDataSet.Close();
    return any;
}

QString TfrmQueryDraftBill::BuildDraftTypeFilter() const
{
    if (TreeLevel == 1) {
        // A group: every bill type below the chosen node.
        QStringList parts;
        if (QTreeWidgetItem* node = TreeView->currentItem())
            for (int i = 0; i < node->childCount(); ++i)
                parts << QStringLiteral("BillType = ") + QString::number(TreeRecord(node->child(i)).IndexID);
        if (!parts.isEmpty())
            return parts.join(QStringLiteral(" or "));
    }
    if (ChosenBillType == 0)
        return QString();
    return QStringLiteral("BillType = ") + QString::number(ChosenBillType);
}

void TfrmQueryDraftBill::DraftTreeTimer()
{
    QTreeWidgetItem* node = TreeView->currentItem();
    if (TreeView->isHidden() || TreeView->topLevelItemCount() == 0 || !node)
        return;
    const TTreeIDRec rec = TreeRecord(node);
    ChosenBillType = rec.IndexID;
    TreeLevel = rec.NodeIndex;
    LoadData();
}

void TfrmQueryDraftBill::ApplyGridFilter()
{
    QString f = BuildDraftTypeFilter();
    if (f.contains(QLatin1String(" or ")))
        f = QLatin1Char('(') + f + QLatin1Char(')');
    if (cbxInvoiceType->currentIndex() > 0) {
        if (!f.isEmpty())
            f += QStringLiteral(" AND ");
        f += QStringLiteral(" InvoiceType=") + QuotedSql(cbxInvoiceType->currentText());
    }
    BaseFilter = f;
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryDraftBill::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (link)
        link->ClearAllRows();
    int row = 0;
    if (QueryDataSet.Active()) {
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++row;
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 1);
            MainGrid->SetGridCell(0, row, QString::number(row));
            for (int c = 1; c <= DataColumns(); ++c)
                MainGrid->SetGridCell(c, row, FieldText(QueryDataSet, kFields[c]));
            // The bill-type name is the client's own table.
            if (MainGrid->GetGridCell(2, row).isEmpty())
                MainGrid->SetGridCell(2, row, ycb::GetBillTypeName(int(FieldText(QueryDataSet, "BillType").toInt())));
            MainGrid->SetGridCell(10, row, RoundByKindText(dkAmount, ParseFloat(FieldText(QueryDataSet, "SumTo"))));
            if (link)
                for (int k = 1; k <= 6; ++k)
                    link->SetCells(k, row, FieldText(QueryDataSet, kLinks[k]));
        }
    }
    MainGrid->SetRowCount(std::max(28, row + 1));
    if (row > 0)
        MainGrid->SetRow(1);
    UpdateDraftButtons();
    if (!CheckRight(455, 1, false))
        ycb::MaskGridColumn(*MainGrid, 10, 1);
    return row > 0;
}

void TfrmQueryDraftBill::RefreshMessage() { LoadData(); }

void TfrmQueryDraftBill::UpdateDraftButtons()
{
    const int row = MainGrid->Row();
    const bool own = row > 0 && MainGrid->LinkGrid() && !MainGrid->LinkGrid()->Cells(lBill, row).isEmpty()
                     && MainGrid->LinkGrid()->Cells(lCanEditDel, row).trimmed() == QLatin1String("0");
    ToolItem(QStringLiteral("tbDel"))->setEnabled(own);
    ToolItem(QStringLiteral("tbCopy"))->setEnabled(own);
}

bool BillListCompanyGuard(const QString& selectedCompanyId)
{
    if (GetUserID() == QLatin1String("00000") || selectedCompanyId == GetCompanyID())
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"),
                    answer);
    return false;
}

QList<int> MarkedListRows(const TStringExGrid& grid)
{
    QList<int> rows;
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.GetRowSelected(r))
            rows << r;
    // Without a multi-row selection the current row is the marked one.
    if (rows.isEmpty() && grid.Row() > 0)
        rows << grid.Row();
    return rows;
}

bool TfrmQueryDraftBill::CompanyGuard() { return BillListCompanyGuard(GetSelectedCompanyID()); }

QList<int> TfrmQueryDraftBill::markedRows() const { return MarkedListRows(*MainGrid); }

void TfrmQueryDraftBill::tbEditClick()
{
    if (!CompanyGuard())
        return;
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (row <= 0 || !link)
        return;
    const int billId = link->Cells(lBill, row).toInt();
    if (billId == 0)
        return;
    const bool maker = link->Cells(lMaker, row) == GetUserID();
    const QChar action = !CheckRight(572, 1, false) && GetUserID() != QLatin1String("00000") && !maker ? QLatin1Char('D')
                                                                                                       : QLatin1Char('E');
    QPointer<TfrmQueryDraftBill> self(this);
    // The stored bill is a draft: its lines are read from the draft tables.
    ycb::bills::OpenBillProc(this, link->Cells(lType, row).toInt(), billId, QLatin1Char('D'), action, 0,
                             [self]() {
                                 if (self)
                                     self->PostRefresh();
                             });
}

void TfrmQueryDraftBill::tbDelClick()
{
    if (!CheckRight(549, 1, true) || !CompanyGuard())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("是否确定删除选中的草稿单据？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    bool deleted = false;
    int count = 0;
    for (int row : markedRows()) {
        const int type = link->Cells(lType, row).toInt(), billId = link->Cells(lBill, row).toInt();
        if (type == 0 || billId == 0)
            continue;
        ++count;
        int levels = 1;
        TClientDataSet ds;
        if (PrepareSQLInto(ds, QStringLiteral("SELECT Auditing FROM AAAAAAL WHERE BillType = %1 GROUP BY Auditing").arg(type)) >= 0
            && ds.Active() && !ds.IsEmpty()) {
            ds.First();
            levels = int(ds.Fields(0).AsInteger());
        }
        bool audited = false;
        if (cbLevel->isVisible() && GetUserID() != QLatin1String("00000") && link->Cells(lMaker, row) != GetUserID())
            for (int k = 0; k < 4; ++k)
                if (!MainGrid->GetGridCell(19 + k, row).isEmpty() && levels >= 2 + k)
                    audited = true;
        if (audited) {
            ShowMessageForm(QString(),
                            QStringLiteral("选中的第%1张草稿已审核，不能删除！\r按确定键继续，或按取消键停止！").arg(count),
                            QStringLiteral("myokcancel"), answer, QStringLiteral("info"));
            if (answer == QLatin1String("myok"))
                continue;
            break;
        }
        if (ycb::entry::SrvDeleteDraft(type, billId) == 0) {
            WriteWorkLog(windowTitle(), QStringLiteral("删除单据"),
                         GetUserName() + QStringLiteral("删除单据") + QLatin1Char('[') + MainGrid->GetGridCell(3, row)
                             + QLatin1Char(']'));
            deleted = true;
        }
    }
    if (deleted && !LoadData())
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("草稿单据已全部删空, 请确认退出!"), QStringLiteral("myok"),
                        answer, QStringLiteral("info"));
}

void TfrmQueryDraftBill::tbBacthPrintClick()
{
    QString answer;
    const QList<int> rows = markedRows();
    bool any = false;
    for (int r : rows)
        any = any || !MainGrid->Cells(0, r).isEmpty();
    if (!any) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请先选中打印的单据，按Ctrl或Shift可以多选！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    if (SysOption(46)) {
        ShowMessageForm(QStringLiteral("提示信息"),
                        QStringLiteral("系统配置启用了打印单据之前必须审核单据，不能使用草稿批量打印功能！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int r : rows)
        if (const int billId = link->Cells(lBill, r).toInt())
            ycb::bills::OpenBillProc(this, link->Cells(lType, r).toInt(), billId, QLatin1Char('D'), QLatin1Char('P'), 0, {});
}

void TfrmQueryDraftBill::tbCopyClick()
{
    WriteWorkLog(windowTitle(), QStringLiteral("复制单据"), GetUserName() + QStringLiteral("复制单据"));
    if (!CompanyGuard())
        return;
    QString answer;
    if (markedRows().size() >= 2) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("每次只能选择一张草稿复制！"), QStringLiteral("myok"), answer, QStringLiteral("info"));
        return;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    const int billId = link->Cells(lBill, row).toInt();
    if (billId == 0)
        return;
    if (!IsBillTypeInCategory(QLatin1Char('G'), link->Cells(lType, row).toInt())) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该单据不是一张物流单据，不能复制！"), QStringLiteral("myok"), answer);
        return;
    }
    int target = 0;
    QString company;
    if (!SelectBillType(QLatin1Char('G'), target, company))
        return;
    // The copy's number is drawn when it is saved; the method keeps the draft's otherwise.
    CallServer(1021, {GetUserID(), company, billId, target, QString(), QString(), 0});
    LoadData();
}

void TfrmQueryDraftBill::tbCommitClick()
{
    if (!CompanyGuard())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("提交后删除草稿单据吗？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    const bool deleteOwn = answer == QLatin1String("myok");
    QString person;
    if (!SelectOperator(person))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    int count = 0;
    for (int row : markedRows()) {
        const int billId = link->Cells(lBill, row).toInt();
        if (billId == 0)
            continue;
        if (link->Cells(lMaker, row) != GetUserID()) {
            ShowMessageForm(QStringLiteral("错误"), QStringLiteral("该草稿是其他操作员录入的！不能提交？按确定键继续..."), QStringLiteral("myok"),
                            answer, QStringLiteral("error"));
            continue;
        }
        ++count;
        if (ResultCode(CallServer(1022, {GetUserID(), GetCompanyID(), billId, person, deleteOwn, 0})) != 0) {
            ShowMessageForm(QStringLiteral("错误"), QStringLiteral("第%1行草稿提交失败！继续提交吗？").arg(count), QStringLiteral("myyesno"),
                            answer);
            if (answer != QLatin1String("myok"))
                break;
        }
    }
    LoadData();
}

void TfrmQueryDraftBill::tbJobClick()
{
    QString answer;
    if (!CheckRight(415, 1, false)) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("你没有批量过帐的权限，请联系管理员！"), QStringLiteral("myok"), answer);
        return;
    }
    if (!CompanyGuard())
        return;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("是否将选中的草稿全部过账？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    const QList<int> rows = markedRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    bool deleteAfter = true;
    if (rows.size() == 1 && link && link->Cells(3, rows.first()) != GetShopID())
        deleteAfter = true;
    else if (SysOption(85)) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("过账后删除草稿单据吗？"), QStringLiteral("myyesno"), answer,
                        QStringLiteral("question"));
        deleteAfter = answer == QLatin1String("myok");
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int row : rows) {
        const int billId = link ? link->Cells(lBill, row).toInt() : 0;
        if (billId == 0)
            continue;
        if (CheckDraftForPosting(row, billId))
            PostDraft(row, link->Cells(lType, row).toInt(), deleteAfter);
    }
    QApplication::restoreOverrideCursor();
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("批量过账成功,请再检查一下相关数据！"), QStringLiteral("myok"), answer);
    LoadData();
}

bool TfrmQueryDraftBill::CheckDraftForPosting(int row, int billId)
{
    Q_UNUSED(billId);
    const int type = MainGrid->LinkGrid()->Cells(lType, row).toInt();
    if (!CheckRight(type, 3, false)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"),
                        QStringLiteral("您没有过账此张单据的权限！\r单据编号：") + MainGrid->GetGridCell(3, row), QStringLiteral("myok"),
                        answer);
        return false;
    }
    return true;
}

bool TfrmQueryDraftBill::PostDraft(int row, int billType, bool deleteAfter)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int draftId = link->Cells(lBill, row).toInt();
    QString answer;
    const int copy = ResultCode(CallServer(1021, {GetUserID(), GetSelectedCompanyID(), draftId, -99, QString(),
                                                  MainGrid->GetGridCell(3, row), 0}));
    if (copy <= 0) {
        ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("复制单据出错"), QStringLiteral("myok"), answer, QStringLiteral("warning"));
        return false;
    }
    const QVariantList r = CallServer(1033, {GetUserID(), GetSelectedCompanyID(), AppInfo().IndustryCode, copy, billType,
                                             CheckRight(590, 1, false) ? 1 : 0, 0, 0, QString(), QString(), QString(), QString()});
    const int code = r.value(7).toInt();
    if (!cbxCloseMessage->isChecked() && (code < 0 || code == 4)) {
        const QString text = draftPostMessage(code);
        if (!text.isEmpty())
            ShowMessageForm(QStringLiteral("系统提示"), text, QStringLiteral("myok"), answer, QStringLiteral("warning"));
        else
            ycb::bills::ShowPostError(code, r.value(8).toString(), r.value(9).toString(), r.value(11).toString(),
                                      r.value(10).toString());
    }
    if (code < 0)
        return false;
    if (deleteAfter && ycb::entry::SrvDeleteDraft(link->Cells(lType, row).toInt(), draftId) != 0)
        ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("删除原始单据失败"), QStringLiteral("myok"), answer, QStringLiteral("warning"));
    return true;
}

void TfrmQueryDraftBill::closeEvent(QCloseEvent* e)
{
    WriteClientIni(QStringLiteral("DraftAutoRefresh"), cbxAutoRefresh->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                   QStringLiteral("ClientConfig"));
    TfrmBaseQueryForm::closeEvent(e);
}

TfrmQueryDraftBill* ShowDraftBills(int rightNo, int mode, const TFilterRecord& filter, bool noFilter,
                                   const QString& filterValue)
{
    auto* w = new TfrmQueryDraftBill(QApplication::activeWindow());
    w->RightNo = rightNo;
    w->Mode = mode;
    w->FilterValue = filterValue;
    if (noFilter) {
        w->Filter = TFilterRecord();
        w->ChosenBillType = 0;
    } else {
        // A caller's conditions always look at the last 30 days up to the business date.
        w->Filter = filter;
        w->Filter.BeginDate = GetBusinessDate().addDays(-30);
        w->Filter.EndDate = GetBusinessDate();
        w->ChosenBillType = filter.BillType;
    }
    w->SetupQueryGrid();
    w->HiddenBillTypes = {3, 117, 118};
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('I'), QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    w->LoadData();
    w->Shown = true;
    w->MainGrid->setFocus();
    w->ShowForm();
    return w;
}
