/*
 * Lets an administrator set, employee by employee, which records of the basic data tables may be
 * viewed, added, changed or deleted. A list window shows the employees by class and hands the
 * selected row and table to a modal dialog. The dialog loads that table as a tree, reads the
 * rights of the current node and writes them back at each click on a box, with no separate save
 * step. Both windows index one shared table list, so a combo position means the same table in
 * each. A ServerError becomes the result -1, which the callers test.
 */
#include "admin/rights/BasicInfoRight.h"

#include "admin/rights/RightsCalls.h"
#include "admin/rights/UserLimitQuery.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/util/TextUtils.h"
#include "masterdata/MasterCalls.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QString kEmployeeRoot = QStringLiteral("00000");
const QString kCardTableCode = QStringLiteral("AAAAACW");
const QString kWarehouseTable = QStringLiteral("AAAAAEO");
const QString kEmployeeTable = QStringLiteral("AAAAADG");
// An employee row dragged onto the class tree carries its SelfID under this type.
const QString kEmployeeRowMime = QStringLiteral("application/x-ycb-employee-row");
constexpr int kNodeIdRole = Qt::UserRole;
constexpr int kNodeSumRole = Qt::UserRole + 1;
constexpr int kMinListRows = 28;

// Shows a plain notice with one button; the answer is needed by the call but tells nothing here.
void warnRecordRights(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("系统提示"), text, QStringLiteral("myok"), answer, QStringLiteral("j"));
}

// Runs a server call and turns a ServerError into -1, so that callers handle a thrown failure and
// a negative result code in one test. Other exceptions pass through.
template <typename F>
int recordCall(F&& f)
{
    try {
        return f();
    } catch (const ServerError&) {
        return -1;
    }
}

// Adds the tables in list order, because the combo index is later used directly as an index into
// RecordRightTables().
void fillTableCombo(QComboBox* combo)
{
    for (const TRecordRightTable& t : RecordRightTables())
        combo->addItem(t.Caption, t.Table);
}

} // namespace

// The order matters beyond display: an index chosen in the list window's combo is passed to the
// dialog and looked up here again.
const QList<TRecordRightTable>& RecordRightTables()
{
    // Built once, when the list first opens, and shared by both windows.
    static const QList<TRecordRightTable> tables = [] {
        QList<TRecordRightTable> t{{QStringLiteral("商品资料"), QStringLiteral("AAAAAFT")},
                                   {QStringLiteral("仓库资料"), QStringLiteral("AAAAAEO")},
                                   {QStringLiteral("往来单位"), QStringLiteral("AAAAABY")},
                                   {QStringLiteral("职员资料"), QStringLiteral("AAAAADG")},
                                   {QStringLiteral("地区资料"), QStringLiteral("AAAAAAJ")},
                                   {QStringLiteral("部门资料"), QStringLiteral("AAAAABS")},
                                   {QStringLiteral("会计科目"), QStringLiteral("AAAAAAC")},
                                   {QStringLiteral("运输单位"), QStringLiteral("AAAAACL")},
                                   {QStringLiteral("CRM客户信息"), QStringLiteral("AAAAACG")},
                                   {QStringLiteral("代收代付"), QStringLiteral("AAAAADM")},
                                   {QStringLiteral("摘要资料"), QStringLiteral("AAAAAFF")},
                                   {QStringLiteral("分公司资料"), QStringLiteral("AAAAACD")},
                                   {QStringLiteral("会员卡资料"), QStringLiteral("AAAAACW")}};
        // Appended last, so the positions of the 13 tables above are the same in every industry;
        // here the extra one gets index 13. The industry code is read once, at the first call, and
        // a later change has no effect.
        if (AppInfo().IndustryCode == QLatin1String("QX"))
            t.append({QStringLiteral("维修车辆资料"), QStringLiteral("AAAABZI")});
        return t;
    }();
    return tables;
}

// ---- the employee list ------------------------------------------------------------------------

TfrmBasicInfoRight::TfrmBasicInfoRight(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoRight"));
    // The window deletes itself on close, so a pointer to it may dangle after any call that can
    // close it; ShowBasicInfoRights holds a QPointer for that reason.
    setAttribute(Qt::WA_DeleteOnClose);
    // qoCloseOnLoadFail goes with LoadData returning false.
    QueryOptions = qoAskCondition | qoClassTree | qoReloadOnClassMove | qoCloseOnLoadFail;
    cbxTable = new QComboBox(pnlTitle);
    fillTableCombo(cbxTable);
    lblHint = new QLabel(QStringLiteral("提示：会计科目只能控制单据收款科目选择"), pnlTitle);
    if (auto* title = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        title->addWidget(new QLabel(QStringLiteral("基本资料选择"), pnlTitle));
        title->addWidget(cbxTable);
        title->addWidget(lblHint);
    }
    tbRight = new QAction(QStringLiteral("权限"), this);
    tbRestore = new QAction(QStringLiteral("恢复默认"), this);
    // Both actions are inserted before tbExit, which leaves them in the order of these two lines
    // with the exit button last.
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbRight);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbRestore);
    if (QAction* copy = ToolItem(QStringLiteral("tbCopy"))) {
        copy->setText(QStringLiteral("复制权限"));
        copy->setVisible(true);
        copy->setEnabled(true);
        connect(copy, &QAction::triggered, this, &TfrmBasicInfoRight::tbCopyClick);
    }
    if (QAction* list = ToolItem(QStringLiteral("tbList")))
        list->setVisible(true);
    connect(tbRight, &QAction::triggered, this, [this] { OpenRow(); });
    connect(tbRestore, &QAction::triggered, this, &TfrmBasicInfoRight::tbRestoreClick);
    // The handler already set is kept and called first, so the grid's own click behaviour survives
    // the replacement.
    const auto click = MainGrid->OnClick;
    MainGrid->OnClick = [this, click](QObject* sender) {
        if (click)
            click(sender);
        ShowRowPath();
    };
    // The mouse and drop events of a scrolling view arrive at its viewport, so the filters sit
    // there and not on the grid or the tree.
    MainGrid->viewport()->installEventFilter(this);
    TreeView->setAcceptDrops(true);
    TreeView->viewport()->setAcceptDrops(true);
    TreeView->viewport()->installEventFilter(this);
}

// Turns a press and pull on a grid row into a drag, and a drop on the class tree into a move.
// Handled events return true; the others go on to the base class.
bool TfrmBasicInfoRight::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == MainGrid->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            // A negative x means that no drag is armed. Only a left press arms one, so pulling
            // with another button does nothing.
            m_dragStart = m->button() == Qt::LeftButton ? m->position().toPoint() : QPoint(-1, -1);
        } else if (e->type() == QEvent::MouseMove && m_dragStart.x() >= 0) {
            auto* m = static_cast<QMouseEvent*>(e);
            // The distance keeps a slightly shaky click from becoming a drag: with a start
            // distance of 10, a move of 4 right and 5 down is 9 and stays a click. Without an
            // employee in the row there is nothing to drag.
            if ((m->buttons() & Qt::LeftButton)
                && (m->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()
                && !CurrentEmployeeID().isEmpty()) {
                // Disarmed before exec(), which runs until the drop; the release belongs to the
                // drag and may never reach this filter.
                m_dragStart = QPoint(-1, -1);
                auto* mime = new QMimeData;
                mime->setData(kEmployeeRowMime, CurrentEmployeeID().toUtf8());
                auto* drag = new QDrag(MainGrid);
                drag->setMimeData(mime);
                drag->exec(Qt::MoveAction);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_dragStart = QPoint(-1, -1);
        }
    } else if (watched == TreeView->viewport()) {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // A drag-enter event derives from the drag-move event, so one cast serves both. Only
            // the employee row type is accepted, and other drags fall through to the base class.
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (d->mimeData() && d->mimeData()->hasFormat(kEmployeeRowMime)) {
                d->acceptProposedAction();
                return true;
            }
        } else if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->mimeData() && d->mimeData()->hasFormat(kEmployeeRowMime)) {
                d->acceptProposedAction();
                // The drop takes the employee from the grid's current row; the dragged data serves
                // only to recognise the drag. itemAt gives null for a drop below the last node,
                // and the move is then refused.
                TreeViewDragDrop(TreeView->itemAt(d->position().toPoint()));
                return true;
            }
        }
    }
    return TfrmBaseQueryForm::eventFilter(watched, e);
}

// Moves the current employee into the class of target. Returns true once the server has moved it,
// even if the reload that follows fails, and false if nothing was moved.
bool TfrmBasicInfoRight::TreeViewDragDrop(QTreeWidgetItem* target)
{
    const int row = MainGrid->Row();
    const QString id = CurrentEmployeeID();
    if (!target || id.isEmpty())
        return false;
    // A row with children of its own is a class, and moving it is refused before the server is
    // asked.
    if (MainGrid->LinkGrid()->Cells(linkNodeSum, row).toInt() > 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("已分类的基础资料不能移动！"), QStringLiteral("myok"), answer,
                        QStringLiteral("j"));
        return false;
    }
    const TTreeIDRec to = TreeRecord(target);
    const QString from = MainGrid->LinkGrid()->Cells(linkParentID, row);
    if (recordCall([&] { return SrvMoveBasicRecords(kEmployeeTable, to.SelfID, from, id, to.IndexID); }) < 0)
        return false;
    // The grid is filled only from a successful load; on a failure it keeps its old rows.
    if (LoadData())
        FillGrid();
    return true;
}

// Shows the class path of the clicked employee in the status label. In class mode the tree already
// shows where the row belongs, so the server is not asked.
void TfrmBasicInfoRight::ShowRowPath()
{
    const QString id = CurrentEmployeeID();
    if (ClassMode || id.isEmpty())
        return;
    QString path;
    if (recordCall([&] { return SrvGetClassPath(QLatin1Char('E'), id, path); }) == 0)
        lblStatus->setText(path);
}

// The hidden link columns carry what the row actions need: SelfID to name the employee, NodeSum to
// recognise classes, ParentID as the source of a move. Dropping one would break those actions
// without any visible change in the grid.
void TfrmBasicInfoRight::DefineColumns()
{
    DefineAdminListColumns(*this, QStringLiteral("基本信息权限设置"),
                           {{"行号", ""}, {"职员编号", "CodeName"}, {"职员全名", "LongName"}, {"所属部门", "BranchNAME"},
                            {"性别", "Sex"}, {"学历", "Learning"}, {"出生日期", "BIRTHDAY"}, {"入职日期", "WorkDate"},
                            {"电话", "Telephone"}, {"移动电话", "MovePhone"}, {"电子邮件", "EMail"}, {"地址", "ADDRESS"},
                            {"备注", "Memo"}, {"离职", "Abdicate"}},
                           {QStringLiteral("RecNo"), QStringLiteral("SelfID"), QStringLiteral("NodeSum"), QStringLiteral("ParentID")});
    TfrmBaseQueryForm::DefineColumns();
    // The columns can be defined again while the tree stays, so it is loaded only the first time.
    if (!TreeLoaded)
        LoadClassTree(kEmployeeRoot, QLatin1Char('E'), kEmployeeRoot);
}

// Pulls the employees of the current class, or sends an empty class outside class mode. Returns
// false after a message when the call fails or when the first load finds nobody.
bool TfrmBasicInfoRight::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    const QString cls = ClassMode ? CurClassID : QString();
    const int code = recordCall([&] {
        return PullPrepared(QueryDataSet, QStringLiteral("BasicProvider"), [&] {
            return ResultCode(CallServer(1088, {GetUserID(), GetCompanyID(), QStringLiteral("E"), cls, GetUserID(), 0}));
        });
    });
    // A set without employees has nothing to limit yet.
    if (code < 0 || (!m_loadedOnce && ClassMode && QueryDataSet.IsEmpty())) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请先录入职员基本信息和设置职员操作权限！"), QStringLiteral("myok"),
                        answer, QStringLiteral("info"));
        return false;
    }
    m_loadedOnce = true;
    return true;
}

// Finishes the rows just filled. It expects the raw field values: run twice on the same cells, it
// would no longer recognise 离职 as the stored 1 and would turn it into 在职.
void TfrmBasicInfoRight::AfterFillGrid()
{
    int used = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (MainGrid->LinkGrid()->Cells(linkSelfID, r).isEmpty())
            continue;
        used = r;
        // The position of 离职 in DefineColumns, counting 行号 as 0; it has to follow when columns are
        // added before it.
        const int col = 13;
        const QString left = MainGrid->GetGridCell(col, r).trimmed().toLower();
        MainGrid->SetGridCell(col, r, left == QLatin1String("1") || left == QLatin1String("true") ? QStringLiteral("离职")
                                                                                                : QStringLiteral("在职"));
        // Marks a row that has children, so row 3 shows "3 ↓".
        if (MainGrid->LinkGrid()->Cells(linkNodeSum, r).toInt() >= 1)
            MainGrid->SetGridCell(0, r, QString::number(r) + QStringLiteral(" ↓"));
    }
    // Row 0 is the header, so 40 employees need 41 rows; with 5 the grid is still padded to 28.
    // The padding rows have no SelfID, which is why the row actions test for an empty ID.
    MainGrid->SetRowCount(qMax(kMinListRows, used + 1));
}

// Returns an empty text for the header and for padding rows; callers take that as "no employee
// selected".
QString TfrmBasicInfoRight::CurrentEmployeeID() const
{
    const int row = MainGrid->Row();
    return row > 0 ? MainGrid->LinkGrid()->Cells(linkSelfID, row).trimmed() : QString();
}

// Passes the combo's index on, so the dialog opens on the table chosen in the list.
void TfrmBasicInfoRight::OpenRowDetail()
{
    const QString id = CurrentEmployeeID();
    if (!id.isEmpty())
        ShowBasicInfoRightSet(id, cbxTable->currentIndex());
}

void TfrmBasicInfoRight::tbRestoreClick()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"),
                    QStringLiteral("恢复后所有职员拥有所有基本信息的权限，你确定要恢复基本信息权限吗？"),
                    QStringLiteral("myokcancel"), answer);
    // Any other answer, including a closed message, leaves the rights as they are, since the reset
    // covers all employees and not just the selected row.
    if (answer != QLatin1String("myok"))
        return;
    if (recordCall([] { return SrvRestoreRecordRights(); }) >= 0) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("恢复基本信息权限成功！"), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
    }
}

// Hands the copy window the table chosen in the combo and the current employee. It needs both, so
// an empty row or an empty combo ends the call quietly.
void TfrmBasicInfoRight::tbCopyClick()
{
    const QString id = CurrentEmployeeID();
    const int index = cbxTable->currentIndex();
    if (id.isEmpty() || index < 0)
        return;
    const TRecordRightTable& t = RecordRightTables().at(index);
    ShowUserRightCopy(2, t.Table, t.Caption, id);
}

// Opens the list window and returns it, or null when it did not load.
TfrmBasicInfoRight* ShowBasicInfoRights()
{
    // ShowQuery may close the window after a failed load, and closing deletes it; the QPointer
    // then turns null, which each test below checks before using it.
    QPointer<TfrmBasicInfoRight> w = new TfrmBasicInfoRight;
    w->ShowQuery(575, QString(), QString(), kEmployeeRoot);
    if (w && !w->Loaded()) {
        w->close();
        return nullptr;
    }
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}

// ---- the dialog -------------------------------------------------------------------------------

TfrmBasicInfoRightSet::TfrmBasicInfoRightSet(const QString& employeeID, QWidget* parent)
    : QDialog(parent), m_employee(employeeID)
{
    setObjectName(QStringLiteral("frmBasicInfoRightSet"));
    setWindowTitle(QStringLiteral("基本信息权限设置"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    cbxTable = new QComboBox(this);
    fillTableCombo(cbxTable);
    // Filling an empty combo selects its first entry; this takes that back, so the combo names no
    // table while m_table is still empty.
    cbxTable->setCurrentIndex(-1);
    lblName = new QLabel(this);
    lblHint = new QLabel(this);
    edtSearch = new QLineEdit(this);
    auto* searchButton = new QPushButton(QStringLiteral("搜索"), this);
    top->addWidget(new QLabel(QStringLiteral("基本资料选择"), this), 0, 0);
    top->addWidget(cbxTable, 0, 1);
    top->addWidget(lblName, 0, 2);
    top->addWidget(lblHint, 1, 0, 1, 3);
    top->addWidget(edtSearch, 2, 0, 1, 2);
    top->addWidget(searchButton, 2, 2);
    layout->addLayout(top);
    Tree = new QTreeWidget(this);
    Tree->setHeaderHidden(true);
    Tree->setStyleSheet(QStringLiteral("QTreeWidget::item:selected { background: lightgray; color: black; }"));
    layout->addWidget(Tree, 1);
    auto* boxes = new QHBoxLayout;
    const char* const captions[] = {"查看", "增加", "修改", "删除", "查看库存"};
    for (int i = 0; i < 5; ++i) {
        // The order of the boxes is fixed: showRight and BoxClick pair index 0 to 4 with Query,
        // Add, Modify, Delete and Data.
        Boxes[size_t(i)] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        boxes->addWidget(Boxes[size_t(i)]);
        // clicked comes only from the user and not from setChecked, so showing the rights of a
        // node does not write them back to the server.
        connect(Boxes[size_t(i)], &QCheckBox::clicked, this, [this, i] { BoxClick(i); });
    }
    btnReturn = new QPushButton(QStringLiteral("返回"), this);
    boxes->addStretch();
    boxes->addWidget(btnReturn);
    layout->addLayout(boxes);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::accept);
    // activated is likewise sent only for a user's choice, so the setCurrentIndex inside
    // SelectTable does not call it again.
    connect(cbxTable, &QComboBox::activated, this, &TfrmBasicInfoRightSet::SelectTable);
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (now != before)
            showRight(now);
    });
    connect(edtSearch, &QLineEdit::returnPressed, this, &TfrmBasicInfoRightSet::Search);
    connect(searchButton, &QPushButton::clicked, this, &TfrmBasicInfoRightSet::Search);

    TClientDataSet name;
    AttachToServer(name);
    if (recordCall([&] {
            return PrepareSQLInto(name, QStringLiteral("SELECT LongName FROM AAAAAND(%1) WHERE SelfID = %2")
                                            .arg(QuotedSql(GetUserID()), QuotedSql(m_employee)));
        }) == 0
        && name.Active() && !name.IsEmpty()) {
        // Set only when the query succeeded and returned a row. ShowBasicInfoRightSet does not
        // open the dialog without it.
        m_nameRead = true;
        lblName->setText(QStringLiteral("职员名称：") + name.FieldByName(QStringLiteral("LongName")).AsString());
    }
}

// Switches the dialog to another table: sets the hint, shows the stock box for warehouses only,
// rebuilds the tree and shows the rights of its first node. An index outside the list is ignored
// and the current table stays.
void TfrmBasicInfoRightSet::SelectTable(int index)
{
    if (index < 0 || index >= RecordRightTables().size())
        return;
    cbxTable->setCurrentIndex(index);
    m_table = RecordRightTables().at(index).Table;
    lblHint->setText(m_table == kCardTableCode ? QStringLiteral("提示：会员卡分类是读取的会员卡类型，不能保存和继承权限！")
                                               : QStringLiteral("提示：父类属性会影响子类，父类不显示，子类显示是无效的！"));
    Boxes[4]->setVisible(m_table == kWarehouseTable);
    // Held to the end of the method: clearing the tree and setting the current item would
    // otherwise each call showRight, with a request to the server for every change.
    const QSignalBlocker block(Tree);
    Tree->clear();
    TClientDataSet rows;
    AttachToServer(rows);
    if (recordCall([&] { return SrvListRecordRightTree(rows, m_table); }) >= 0 && rows.Active()) {
        QHash<QString, QTreeWidgetItem*> nodes;
        QList<QPair<QTreeWidgetItem*, QString>> parents;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            auto* node = new QTreeWidgetItem({rows.FieldByName(QStringLiteral("LongName")).AsString()});
            const QString id = rows.FieldByName(QStringLiteral("SelfID")).AsString();
            node->setData(0, kNodeIdRole, id);
            node->setData(0, kNodeSumRole, rows.FieldByName(QStringLiteral("NodeSum")).AsInteger());
            nodes.insert(id, node);
            parents.append({node, rows.FieldByName(QStringLiteral("ParentID")).AsString()});
        }
        // Linked in a second pass because a child may come before its parent in the rows. If 00001
        // with parent 00000 arrives first, 00000 is not in the hash until the first pass has
        // ended.
        for (const auto& [node, parentId] : parents) {
            QTreeWidgetItem* parent = nodes.value(parentId);
            // A row whose parent is not in the set, or that names itself as parent, becomes a
            // top-level node; otherwise it would never appear in the tree.
            if (parent && parent != node)
                parent->addChild(node);
            else
                Tree->addTopLevelItem(node);
        }
    }
    if (QTreeWidgetItem* first = Tree->topLevelItem(0)) {
        first->setExpanded(true);
        Tree->setCurrentItem(first);
    }
    // Called by hand because the tree's signals are still blocked. With an empty tree the node is
    // null and the boxes get the default rights.
    showRight(Tree->currentItem());
}

// Reads the rights of the node for this employee and table and puts them into the boxes. Without a
// node or a table nothing is asked and a default TRecordRight is shown.
void TfrmBasicInfoRightSet::showRight(QTreeWidgetItem* node)
{
    TRecordRight right;
    if (node && !m_table.isEmpty()) {
        if (recordCall([&] { return SrvGetRecordRight(m_employee, m_table, node->data(0, kNodeIdRole).toString(), right); }) == -1)
            return; // a failed read leaves the boxes as they were
    }
    const bool flags[] = {right.Query, right.Add, right.Modify, right.Delete, right.Data};
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker block(Boxes[size_t(i)]);
        Boxes[size_t(i)]->setChecked(flags[i]);
    }
}

void TfrmBasicInfoRightSet::SelectNode(QTreeWidgetItem* node) { Tree->setCurrentItem(node); }

// Stores the state of all five boxes for the current node after each click, so every click is one
// call to the server.
void TfrmBasicInfoRightSet::BoxClick(int i)
{
    // The view box leads the others: ticking it ticks all five and unticking it clears them. A
    // click on another box changes that box alone.
    if (i == 0)
        for (int k = 1; k < 5; ++k) {
            const QSignalBlocker block(Boxes[size_t(k)]);
            Boxes[size_t(k)]->setChecked(Boxes[0]->isChecked());
        }
    if (m_table.isEmpty()) {
        warnRecordRights(QStringLiteral("请选择基本资料"));
        return;
    }
    const QTreeWidgetItem* node = Tree->currentItem();
    if (!node) {
        warnRecordRights(QStringLiteral("没有记录被选中"));
        return;
    }
    const TRecordRight right{Boxes[0]->isChecked(), Boxes[1]->isChecked(), Boxes[2]->isChecked(), Boxes[3]->isChecked(),
                             Boxes[4]->isChecked()};
    if (recordCall([&] { return SrvSetRecordRights(m_employee, m_table, node->data(0, kNodeIdRole).toString(), right); }) < 0)
        warnRecordRights(QStringLiteral("设置失败，请检查数据库连接是否正常"));
}

// Walks the whole tree, including collapsed branches, and returns the node with this SelfID, or
// null.
QTreeWidgetItem* TfrmBasicInfoRightSet::FindNode(const QString& selfId) const
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if ((*it)->data(0, kNodeIdRole).toString() == selfId)
            return *it;
    return nullptr;
}

// Goes to the next node whose name contains the text, so repeated searches step through the
// matches.
void TfrmBasicInfoRightSet::Search()
{
    const QString text = edtSearch->text().trimmed();
    if (text.isEmpty())
        return;
    QList<QTreeWidgetItem*> all;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        all << *it;
    // Gives -1 when no node is current, and the first step below then lands on index 0.
    const qsizetype start = all.indexOf(Tree->currentItem());
    for (qsizetype n = 1; n <= all.size(); ++n) {
        // Starts after the current node and wraps round. With 5 nodes and the current one at 3,
        // the order is 4, 0, 1, 2, 3; the current node comes last and is found again if it is the
        // only match. An empty tree never enters the loop.
        QTreeWidgetItem* node = all.at((start + n) % all.size());
        if (node->text(0).contains(text)) {
            if (node->parent())
                node->parent()->setExpanded(true);
            Tree->setCurrentItem(node);
            return;
        }
    }
}

// Runs the dialog for one employee and returns when it is closed. If the name cannot be read,
// nothing opens.
void ShowBasicInfoRightSet(const QString& employeeID, int tableIndex)
{
    TfrmBasicInfoRightSet dialog(employeeID, QApplication::activeWindow());
    if (!dialog.NameRead())
        return;
    // Done before the dialog is shown, so it appears with its tree and boxes already filled.
    dialog.SelectTable(tableIndex);
    ExecModal(dialog);
}
