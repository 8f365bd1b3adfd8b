#include "masterdata/BasicInfoSimpleList.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/server/WindowMessage.h"
#include "core/util/TextUtils.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/RecordEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

namespace {

constexpr int kSimpleMergeMsg = 1125;
const QString kSimpleRoot = QStringLiteral("00000");
const QString kClassMark = QStringLiteral(" ↓");

struct SimpleListKind {
    char kind;
    const char* caption;
    const char* code;
    const char* name;
    bool hideMerge, hideClass, hideStop;
};

const SimpleListKind kSimpleListKinds[] = {
    {'1', "基本信息-颜色组", "颜色组编号", "颜色组全名", true, true, false},
    {'2', "基本信息-尺码组", "尺码组编号", "尺码组全名", true, true, false},
    {'3', "基本信息-商品单位资料", "单位编号", "单位名称", false, false, false},
    {'4', "基本信息-车间资料", "车间编号", "车间全名", false, false, false},
    {'7', "基本信息-充值方案", "方案编号", "方案全名", false, false, false},
    {'D', "基本信息-公司部门", "部门编号", "部门全名", false, false, false},
    {'G', "基本信息-分公司资料", "分公司编号", "分公司全名", false, false, false},
    {'L', "基本信息-颜色", "颜色条码", "颜色全名", true, true, false},
    {'R', "基本信息-服务区域", "区域编号", "区域全名", false, false, false},
    {'S', "基本信息-尺码", "尺码条码", "尺码全名", true, true, false},
    {'T', "基本信息-代收代付类型", "代收代付编号", "代收代付全名", false, false, false},
    {'U', "基本信息-摘要", "摘要编号", "摘要全名", false, false, false},
    {'V', "基本信息-商品分类", "分类编号", "分类全名", true, false, true},
    {'X', "基本信息-单位分类", "分类编号", "分类全名", true, false, true},
    {'Z', "基本信息-地区", "地区编号", "地区全名", false, false, false},
};

const SimpleListKind* simpleListKind(QChar k)
{
    for (const SimpleListKind& s : kSimpleListKinds)
        if (QLatin1Char(s.kind) == k)
            return &s;
    return nullptr;
}

// The columns after 状态 (design index 4 on) by kind, as (caption, field); 备注 closes each list.
QList<QPair<QString, QString>> simpleListExtraColumns(QChar kind)
{
    switch (kind.unicode()) {
    case 'R': return {{QStringLiteral("收费标准"), QStringLiteral("SvrCharge")}, {QStringLiteral("备注"), QStringLiteral("Memo")}};
    case 'T': return {{QStringLiteral("允许负库存"), QStringLiteral("NEGATIVE")}, {QStringLiteral("备注"), QStringLiteral("Memo")}};
    case 'G':
        return {{QStringLiteral("分公司简名"), QStringLiteral("ShortName")}, {QStringLiteral("联系人"), QStringLiteral("LinkMan")},
                {QStringLiteral("电话"), QStringLiteral("Telephone")},     {QStringLiteral("手机"), QStringLiteral("MovePhone")},
                {QStringLiteral("邮编"), QStringLiteral("PostalCode")},    {QStringLiteral("电子邮箱"), QStringLiteral("Email")},
                {QStringLiteral("传真号"), QStringLiteral("Faxes")},       {QStringLiteral("税号"), QStringLiteral("TaxNumber")},
                {QStringLiteral("开户行及账号"), QStringLiteral("BankACount")}, {QStringLiteral("主页"), QStringLiteral("HTTP")},
                {QStringLiteral("分公司地址"), QStringLiteral("Address")}, {QStringLiteral("备注"), QStringLiteral("Memo")},
                {QString(), QString()}};
    default: return {{QStringLiteral("备注"), QStringLiteral("Memo")}};
    }
}

} // namespace

TfrmBasicInfoSimpleList* ShowBasicInfoSimpleList(int rightsModule, QChar kind, const QString& rootId, QWidget* parent)
{
    auto* w = new TfrmBasicInfoSimpleList(rightsModule, kind, rootId, parent);
    if (!w->OpenList()) {
        delete w;
        return nullptr;
    }
    w->ShowForm();
    return w;
}

TfrmBasicInfoSimpleList::TfrmBasicInfoSimpleList(int rightsModule, QChar kind, const QString& rootId, QWidget* parent)
    : TfrmBaseQueryForm(parent), m_module(rightsModule), m_kind(kind), m_table(GetBasicInfoTable(kind)),
      m_rootId(rootId.isEmpty() ? kSimpleRoot : rootId), m_currentClass(m_rootId),
      m_data(std::make_unique<TClientDataSet>())
{
    m_data->ProviderName = QStringLiteral("BasicProvider");
    setObjectName(QStringLiteral("frmBasicInfoSimpleList"));
    setWindowTitle(QStringLiteral("简单基本信息"));
    RightNo = rightsModule;
    // The base form writes the work-log line of 增加, 修改, 删除 and 分类 before these run.
    auto item = [this](const char* name, const QString& text, void (TfrmBasicInfoSimpleList::*slot)()) {
        QAction* a = ToolItem(QLatin1String(name));
        a->setText(text);
        a->setVisible(true);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tbAdd = item("tbAdd", QStringLiteral("增加"), &TfrmBasicInfoSimpleList::tbAddClick);
    tbEdit = item("tbEdit", QStringLiteral("修改"), &TfrmBasicInfoSimpleList::tbEditClick);
    tbDel = item("tbDel", QStringLiteral("删除"), &TfrmBasicInfoSimpleList::tbDelClick);
    tbClass = item("tbClass", QStringLiteral("分类"), &TfrmBasicInfoSimpleList::tbClassClick);
    tbClass->setShortcut(QKeySequence()); // Alt+S is 保存's here
    tbCommit = item("tbCommit", QStringLiteral("停用"), &TfrmBasicInfoSimpleList::tbCommitClick);
    tbBalance = item("tbBalance", QStringLiteral("合并"), &TfrmBasicInfoSimpleList::tbBalanceClick);
    tbSave = item("tbSave", QStringLiteral("保存"), &TfrmBasicInfoSimpleList::tbSaveClick);
    tbConversion = item("tbConversion", QStringLiteral("导入"), &TfrmBasicInfoSimpleList::tbConversionClick);
    tbPrint = ToolItem(QStringLiteral("tbPrint"));
    tbExit = ToolItem(QStringLiteral("tbExit"));
    MainGrid->SetOptions(MainGrid->Options() + goMoreRowSelect + goRangeSelect + goRowMoving);
    MainGrid->SetDrawFooter(false);
    // The rows keep the server's order, which 保存 stores as the order.
    MainGrid->SortOptions.CanSort = false;
    PopupMouseRight = new QMenu(this);
    nRightAdd = PopupMouseRight->addAction(QStringLiteral("增加"), this, [this] { tbAdd->trigger(); });
    nRightEdit = PopupMouseRight->addAction(QStringLiteral("修改"), this, [this] { tbEdit->trigger(); });
    nRightDel = PopupMouseRight->addAction(QStringLiteral("删除"), this, [this] { tbDel->trigger(); });
    nRightClass = PopupMouseRight->addAction(QStringLiteral("分类"), this, [this] { tbClass->trigger(); });
    nRightReturn = PopupMouseRight->addAction(QStringLiteral("返回上级"), this, [this] { GoUpOneLevel(); });
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMouseRight->popup(MainGrid->mapToGlobal(p)); });
    // The right button opens the pop-up menu here instead of going up a class.
    MainGrid->OnMouseDown = {};

    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { RowChanged(row); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers mods) {
        if (mods != Qt::NoModifier)
            return;
        const int k = key;
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Insert || k == Qt::Key_Delete)
            key = 0;
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            EnterCurrentRow();
        else if (k == Qt::Key_Escape)
            ClassUp();
        else if (k == Qt::Key_Insert && tbAdd->isVisible() && tbAdd->isEnabled())
            tbAdd->trigger();
        else if (k == Qt::Key_Delete && tbDel->isVisible() && tbDel->isEnabled())
            tbDel->trigger();
    };
    // A moved row renumbers the rows, keeping the class mark.
    MainGrid->OnRowMoved = [this](QObject*, int, int) {
        int n = 0;
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            if (!MainGrid->LinkGrid()->GetGridCell(0, r).trimmed().isEmpty())
                MainGrid->SetGridCell(0, r, QString::number(++n) + (IsClassRow(r) ? kClassMark : QString()));
    };
    ApplyCommandVisibility();
    SetupKindColumns();
    // Each kind keeps its own saved layout: the key is the window caption.
    MainGrid->LoadColCustom(QString());
}

TfrmBasicInfoSimpleList::~TfrmBasicInfoSimpleList() = default;

QString TfrmBasicInfoSimpleList::RowSelfID(int row) const
{
    if (MainGrid->LinkGrid()->GetGridCell(0, row).trimmed().isEmpty())
        return {};
    return MainGrid->LinkGrid()->GetGridCell(2, row);
}

QString TfrmBasicInfoSimpleList::Cell(int column, int row) const
{
    return MainGrid->GetGridCell(column, row);
}

int TfrmBasicInfoSimpleList::FilledRows() const
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        n += RowSelfID(r).isEmpty() ? 0 : 1;
    return n;
}

bool TfrmBasicInfoSimpleList::IsClassRow(int row) const
{
    return Cell(0, row).endsWith(kClassMark);
}

bool TfrmBasicInfoSimpleList::ReadOnlyMode() const
{
    const QChar mode = AppInfo().DeployMode;
    return mode == 'm' || (mode == 'j' && m_kind == 'G');
}

QString TfrmBasicInfoSimpleList::Ask(const QString& caption, const QString& text, const QString& buttons,
                                     const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

void TfrmBasicInfoSimpleList::OpenRow()
{
    // A double-click on an empty row adds.
    if (RowSelfID(MainGrid->Row()).isEmpty())
        tbAdd->trigger();
    else
        EnterCurrentRow();
}

void TfrmBasicInfoSimpleList::ClassUp() { GoUpOneLevel(); }

void TfrmBasicInfoSimpleList::ApplyCommandVisibility()
{
    const bool offline = DataModule1 && !DataModule1->IsOnline;
    if (ReadOnlyMode() || offline)
        for (QAction* a : {tbAdd, tbEdit, tbDel, tbClass, tbCommit, tbBalance, tbConversion})
            a->setVisible(false);
    if (!CheckRight(m_module, 2, false)) {
        tbAdd->setVisible(false);
        tbClass->setVisible(false);
    }
    if (!CheckRight(m_module, 3, false)) {
        tbEdit->setVisible(false);
        tbDel->setVisible(false);
    }
    if (!CheckRight(m_module, 5, false))
        tbPrint->setVisible(false);
    nRightAdd->setVisible(tbAdd->isVisible());
    nRightEdit->setVisible(tbEdit->isVisible());
    nRightDel->setVisible(tbDel->isVisible());
    nRightClass->setVisible(tbClass->isVisible());
}

void TfrmBasicInfoSimpleList::SetupKindColumns()
{
    const SimpleListKind* k = simpleListKind(m_kind);
    const auto extra = simpleListExtraColumns(m_kind);
    MainGrid->LinkGrid()->SetColCount(3);
    MainGrid->SetColCount(4 + int(extra.size()));
    MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
    MainGrid->GridCol(1)->SetCaption(k ? QString::fromUtf8(k->code) : QStringLiteral("编号"));
    MainGrid->GridCol(2)->SetCaption(k ? QString::fromUtf8(k->name) : QStringLiteral("全名"));
    MainGrid->GridCol(3)->SetCaption(QStringLiteral("状态"));
    for (int i = 0; i < extra.size(); ++i)
        MainGrid->GridCol(4 + i)->SetCaption(extra[i].first);
    const QString caption = k ? QString::fromUtf8(k->caption) : QStringLiteral("简单基本信息");
    lblCaption->setText(caption);
    setWindowTitle(caption);
    QueryTitle = caption;
    pnlStatus->hide(); // no class path
    if (k) {
        if (k->hideMerge)
            tbBalance->setVisible(false);
        if (k->hideClass) {
            tbClass->setVisible(false);
            nRightClass->setVisible(false);
        }
        if (k->hideStop)
            tbCommit->setVisible(false);
    }
}

bool TfrmBasicInfoSimpleList::OpenList()
{
    ycb::StackGridPosition(*MainGrid, QStringLiteral("INIT"));
    if (!LoadClass()) {
        if (!tbAdd->isVisible() || !tbAdd->isEnabled() || !RunRecordCommand('F')) {
            close();
            return false;
        }
    }
    RefreshCommandStates(1);
    return true;
}

bool TfrmBasicInfoSimpleList::LoadClass()
{
    MainGrid->ClearAllRows();
    m_data->Close();
    const QString owner = CheckRight(553, 1, false) ? QString() : GetUserID();
    const int r = SrvListBasicClass(m_kind, m_currentClass, owner, *m_data);
    if (!ShowResultCodeMessage(r))
        return false;
    TClientDataSet& ds = *m_data;
    const int n = ds.Active() ? ds.RecordCount() : 0;
    const int rows = std::max(18, n + 2);
    MainGrid->SetRowCount(rows);
    MainGrid->LinkGrid()->SetRowCount(rows);
    const auto extra = simpleListExtraColumns(m_kind);
    auto text = [&ds](const QString& field) {
        TField* f = field.isEmpty() ? nullptr : ds.FindField(field);
        return f ? f->AsString() : QString();
    };
    int row = 1;
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
            const QString self = text(QStringLiteral("SelfID"));
            m_rowId = self;
            MainGrid->LinkGrid()->SetGridCell(0, row, QString::number(row));
            MainGrid->LinkGrid()->SetGridCell(2, row, self);
            const bool isClass = text(QStringLiteral("NodeSum")).toInt() > 0;
            MainGrid->SetGridCell(0, row, QString::number(row) + (isClass ? kClassMark : QString()));
            MainGrid->SetGridCell(1, row, text(QStringLiteral("CodeName")));
            MainGrid->SetGridCell(2, row, text(QStringLiteral("LongName")));
            MainGrid->SetGridCell(3, row, text(QStringLiteral("isStop")).toInt() == 1 ? QStringLiteral("停用") : QString());
            for (int i = 0; i < extra.size(); ++i) {
                QString v = text(extra[i].second);
                if (extra[i].second == QLatin1String("NEGATIVE"))
                    v = v.toInt() == 1 ? QStringLiteral("允许") : QStringLiteral("不允许");
                MainGrid->SetGridCell(4 + i, row, v);
            }
        }
    return true;
}

int TfrmBasicInfoSimpleList::LocateRecord(const QString& selfId) const
{
    TClientDataSet& ds = *m_data;
    if (!ds.Active() || selfId.isEmpty())
        return 0;
    int n = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++n;
        if (ds.FieldByName(QStringLiteral("SelfID")).AsString() == selfId)
            return n;
    }
    return 0;
}

void TfrmBasicInfoSimpleList::RefreshCommandStates(int row)
{
    const QString self = RowSelfID(row);
    if (self.isEmpty()) {
        for (QAction* a : {tbEdit, tbBalance, tbDel, tbCommit, tbClass})
            a->setEnabled(false);
    } else if (IsClassRow(row)) {
        tbEdit->setEnabled(true);
        for (QAction* a : {tbBalance, tbDel, tbCommit, tbClass})
            a->setEnabled(false);
    } else {
        for (QAction* a : {tbEdit, tbDel, tbCommit})
            a->setEnabled(true);
        tbBalance->setEnabled(!m_mergeArmed);
        tbCommit->setText(Cell(3, row).isEmpty() ? QStringLiteral("停用") : QStringLiteral("启用"));
        tbClass->setEnabled(self.size() < 25 || m_kind == 'V' || m_kind == 'X');
    }
    nRightAdd->setEnabled(tbAdd->isEnabled());
    nRightEdit->setEnabled(tbEdit->isEnabled());
    nRightDel->setEnabled(tbDel->isEnabled());
    nRightClass->setEnabled(tbClass->isEnabled());
}

void TfrmBasicInfoSimpleList::SelectRow(int row)
{
    if (row < 1)
        return;
    if (MainGrid->Row() != row)
        MainGrid->SetRow(row); // the grid's cell selection runs RowChanged
    else
        RowChanged(row);
}

void TfrmBasicInfoSimpleList::RowChanged(int row)
{
    if (row < 1)
        return;
    RefreshCommandStates(row);
    const QString self = RowSelfID(row);
    if (self.isEmpty())
        return;
    if (!m_mergeArmed) {
        m_mergeSource = self;
        m_mergeName = Cell(2, row);
    } else if (self != m_mergeSource) {
        PostWindowMessage(this, kSimpleMergeMsg, row);
    }
}

bool TfrmBasicInfoSimpleList::event(QEvent* e)
{
    if (e->type() == TWindowMessageEvent::typeOf(kSimpleMergeMsg)) {
        MergeMessage(int(static_cast<TWindowMessageEvent*>(e)->wParam()));
        return true;
    }
    return TfrmBaseQueryForm::event(e);
}

// ---- entering and leaving classes ---------------------------------------------------------------

void TfrmBasicInfoSimpleList::EnterCurrentRow()
{
    const int row = MainGrid->Row();
    const QString self = RowSelfID(row);
    const int recNo = LocateRecord(self);
    if (recNo < 1)
        return;
    TClientDataSet& ds = *m_data;
    ds.SetRecNo(recNo);
    if (ds.FieldByName(QStringLiteral("NodeSum")).AsInteger() > 0) {
        const QString previous = m_currentClass;
        m_currentClass = self;
        if (!LoadClass()) {
            m_currentClass = previous;
            return;
        }
        RefreshCommandStates(1);
        ycb::StackGridPosition(*MainGrid, QStringLiteral("PUSH"));
        MainGrid->SetRow(1);
        return;
    }
    m_currentClass = ds.FieldByName(QStringLiteral("ParentID")).AsString();
    if (CheckRight(m_module, 3, true))
        RunRecordCommand(ReadOnlyMode() ? 'R' : 'M');
}

void TfrmBasicInfoSimpleList::GoUpOneLevel()
{
    TClientDataSet& ds = *m_data;
    if (!ds.Active()) {
        close();
        return;
    }
    int level = 0;
    QString self = m_rowId, parent = m_currentClass;
    if (!ds.IsEmpty()) {
        ds.First();
        level = ds.FieldByName(QStringLiteral("NodeIndex")).AsInteger();
        self = ds.FieldByName(QStringLiteral("SelfID")).AsString();
        parent = ds.FieldByName(QStringLiteral("ParentID")).AsString();
    }
    if (parent == m_rootId)
        return;
    m_currentClass = level > 2 ? self.left(self.size() - 10) : kSimpleRoot;
    if (!LoadClass()) {
        close();
        return;
    }
    RefreshCommandStates(1);
    ycb::StackGridPosition(*MainGrid, QStringLiteral("POP"));
}

// ---- record commands ----------------------------------------------------------------------------

void TfrmBasicInfoSimpleList::tbAddClick()
{
    RunRecordCommand('A');
}

void TfrmBasicInfoSimpleList::tbEditClick()
{
    if (CheckRight(m_module, 3, true))
        RunRecordCommand('M');
}

void TfrmBasicInfoSimpleList::tbClassClick()
{
    if (CheckRight(m_module, 3, true))
        RunRecordCommand('S');
}

void TfrmBasicInfoSimpleList::tbDelClick()
{
    if (CheckRight(m_module, 3, true))
        RunRecordCommand('D');
}

bool TfrmBasicInfoSimpleList::RunRecordCommand(QChar op)
{
    const int remembered = std::max(1, MainGrid->Row());
    int recNo = LocateRecord(RowSelfID(remembered));
    if (recNo < 1)
        recNo = 1;
    int copyFlag = 1;
    if (AppInfo().DeployMode == 'm' || (AppInfo().DeployMode == 'j' && m_kind == 'G')) {
        if (op == 'A' || op == 'S' || op == 'D' || op == 'F')
            return false;
        if (op == 'M')
            op = 'R';
    }
    QString newId;
    if (op == 'F') {
        if (m_currentClass.isEmpty() || m_currentClass == kSimpleRoot) {
            const bool saved = EditBasicInfoRecord(this, kSimpleRoot, 0, m_kind, 'F', {}, 0, newId);
            if (saved && !LoadClass())
                close();
            return saved;
        }
        if (!EditBasicInfoRecord(this, m_currentClass, 1, m_kind, 'F', {}, 0, newId))
            return false;
        if (!LoadClass())
            return false;
        op = 'A'; // a continuous add after the first entry
        recNo = 1;
    }
    const bool emptyRow = RowSelfID(remembered).isEmpty();
    if (emptyRow) {
        if (op != 'A')
            return false;
        recNo = 1;
        copyFlag = 0;
    }
    const bool ran = RunOperation(op, copyFlag, recNo);
    if (!ran) {
        if (op == 'A')
            return RunRecordCommand('F');
        return false;
    }
    if (op == 'D') {
        m_currentClass = m_currentClass.size() <= 5 ? m_rootId : m_currentClass.left(m_currentClass.size() - 5);
        if (!LoadClass()) {
            close();
            return false;
        }
    } else if (!LoadClass()) {
        return false;
    }
    if (op == 'A' || op == 'M' || op == 'D')
        MainGrid->SetRow(std::min(remembered, MainGrid->RowCount() - 1));
    RefreshCommandStates(std::max(1, MainGrid->Row()));
    return true;
}

bool TfrmBasicInfoSimpleList::RunOperation(QChar op, int copyFlag, int recNo)
{
    TClientDataSet& ds = *m_data;
    if (!ds.Active() || ds.IsEmpty() || recNo > ds.RecordCount())
        return false;
    ds.SetRecNo(recNo);
    m_workingId = ds.FieldByName(QStringLiteral("SelfID")).AsString();
    m_rowId = (op == 'D' || op == 'S') ? m_workingId : ds.FieldByName(QStringLiteral("ParentID")).AsString();
    QString newId;
    switch (op.unicode()) {
    case 'A': {
        int rowNo = MainGrid->LinkGrid()->GetGridCell(0, MainGrid->Row()).toInt();
        QString on = m_workingId;
        while (EditBasicInfoRecord(this, on, copyFlag, m_kind, 'A', {}, rowNo, newId)) {
            on = newId;
            if (rowNo > 0)
                ++rowNo;
        }
        return true;
    }
    case 'M':
    case 'R':
        EditBasicInfoRecord(this, m_workingId, copyFlag, m_kind, op, {}, 0, newId);
        return true;
    case 'S':
        if (!ShowResultCodeMessage(SrvCheckBasicReclass(m_kind, m_rowId)))
            return true;
        if (EditBasicInfoRecord(this, m_workingId, copyFlag, m_kind, 'S', {},
                                MainGrid->LinkGrid()->GetGridCell(0, MainGrid->Row()).toInt(), newId))
            m_currentClass = m_workingId;
        return true;
    case 'D': return DeleteRows();
    default: return false;
    }
}

bool TfrmBasicInfoSimpleList::DeleteRows()
{
    if (Ask(QStringLiteral("提示信息"), QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("myokcancel"))
        != QLatin1String("myok"))
        return false;
    const int current = MainGrid->Row();
    QString systemText = QStringLiteral("此记录为系统会计科目，不能删除！");
    if (m_kind == 'G')
        systemText = QStringLiteral("此记录为总公司，不能删除！");
    else if (m_kind == 'T')
        systemText = QStringLiteral("此记录为系统信息，不能删除！");
    const QHash<int, QString> messages{{-11, QStringLiteral("此记录为系统预制数据，不能删除！")},
                                       {-8, QStringLiteral("该基本信息已经使用，不能删除或分类！")},
                                       {-5, QStringLiteral("此记录已经使用，不能删除！")},
                                       {-4, QStringLiteral("此记录为一个结点，不能删除！")},
                                       {-3, systemText},
                                       {-2, QStringLiteral("此记录还有相关数据，不能删除！")},
                                       {-1, QStringLiteral("数据库删除失败！")}};
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r) {
        if (!MainGrid->GetRowSelected(r) && r != current)
            continue;
        const QString self = RowSelfID(r);
        if (self.isEmpty() || IsClassRow(r))
            continue;
        const int code = SrvDeleteBasicRecords(self, m_table);
        if (messages.contains(code)) {
            Ask(QStringLiteral("提示信息"), messages.value(code), QStringLiteral("myok"));
            break;
        }
        MainGrid->DeleteRow(r);
    }
    return true;
}

// ---- stop, merge, order -------------------------------------------------------------------------

void TfrmBasicInfoSimpleList::tbCommitClick()
{
    if (!CheckRight(m_module, 3, true))
        return;
    const int row = MainGrid->Row();
    const QString self = RowSelfID(row);
    if (self.isEmpty())
        return;
    const int value = Cell(3, row) == QStringLiteral("停用") ? 0 : 1;
    if (SrvPrepareSQL(QStringLiteral("UPDATE %1 SET isStop = %2 WHERE SelfID = %3").arg(m_table).arg(value).arg(QuotedSql(self)))
            == 0
        && LoadClass())
        RefreshCommandStates(row);
}

void TfrmBasicInfoSimpleList::tbBalanceClick()
{
    if (!CheckRight(m_module, 3, true) || m_mergeSource.isEmpty())
        return;
    if (Ask(QStringLiteral("提示"), QStringLiteral("您确定要将【") + m_mergeName + QStringLiteral("】合并到其他资料中吗？"),
            QStringLiteral("myyesno"), QStringLiteral("question"))
        != QLatin1String("myok"))
        return;
    m_mergeArmed = true;
    tbBalance->setEnabled(false);
}

void TfrmBasicInfoSimpleList::MergeMessage(int row)
{
    const QString target = RowSelfID(row);
    if (!m_mergeArmed || target.isEmpty())
        return;
    if (Ask(QStringLiteral("提示"),
            QStringLiteral("您确定要将【") + m_mergeName + QStringLiteral("】合并到【") + Cell(2, row) + QStringLiteral("】？"),
            QStringLiteral("myyesno"), QStringLiteral("question"))
        != QLatin1String("myok")) {
        m_mergeArmed = false;
        tbBalance->setEnabled(true);
        m_mergeSource = target;
        m_mergeName = Cell(2, row);
        return;
    }
    if (CheckBasicInfoRecordRight(m_table, m_mergeSource, 2)) {
        Ask(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有修改该信息的权限！"),
            QStringLiteral("myok"));
        return;
    }
    const int code = SrvMergeBasicRecords(m_mergeSource, target, m_table);
    m_mergeArmed = false;
    tbBalance->setEnabled(true);
    m_mergeSource.clear();
    if (code == -4 || code == -1) {
        Ask(QStringLiteral("提示信息"),
            code == -4 ? QStringLiteral("一个商品不能设置相同的单位，不能合并！")
                       : QStringLiteral("数据库未能查询到符合条件的记录，不能合并！"),
            QStringLiteral("myok"));
        return;
    }
    if (code == 0)
        Ask(QStringLiteral("提示信息"), QStringLiteral("合并基本信息成功！"), QStringLiteral("myok"));
    LoadClass();
    RefreshCommandStates(std::max(1, MainGrid->Row()));
}

void TfrmBasicInfoSimpleList::tbSaveClick()
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString self = RowSelfID(r);
        if (!self.isEmpty())
            SrvPrepareSQL(QStringLiteral("UPDATE %1 SET OrderNo = %2 WHERE SelfID = %3").arg(m_table).arg(++n).arg(QuotedSql(self)));
    }
}
