// The class walk of the salary windows over their pool of employees and classes.
#include "admin/salary/SalaryTree.h"

#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QScopedValueRollback>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QTreeWidget>

namespace {
// Column numbers in PoolGrid; they must match the order in which the windows fill the pool.
enum TreePoolCol { tpSelf = 3, tpNodeSum = 5, tpParent = 6 };
} // namespace

TfrmSalaryTreeQuery::TfrmSalaryTreeQuery(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    PoolGrid = new TStringExGrid(this);
    PoolGrid->setObjectName(QStringLiteral("PoolGrid"));
    PoolGrid->hide();
    QAction* list = ToolItem(QStringLiteral("tbList"));
    // Drops handlers already connected to this window, so that a click runs only the one below.
    disconnect(list, &QAction::triggered, this, nullptr);
    connect(list, &QAction::triggered, this, [this, list] {
        const bool toList = !ListMode;
        ShowClassRows(toList ? QString() : QStringLiteral("00000"), toList);
        Level = 0;
        // The button names the mode the next click leads to, not the current one.
        list->setText(toList ? QStringLiteral("标准") : QStringLiteral("列表"));
    });
    // A class chosen in the tree shows its children, at the node's depth.
    disconnect(TimerTree, &QTimer::timeout, this, nullptr);
    connect(TimerTree, &QTimer::timeout, this, [this] {
        TimerTree->stop();
        if (QTreeWidgetItem* node = TreeView->currentItem()) {
            const QString self = TreeRecord(node).SelfID;
            int depth = 0;
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
                ++depth;
            ShowClassRows(self, false);
            // Level indexes the six-element LevelRow and LevelTop, so deeper nodes are held at 5.
            Level = qBound(0, depth, 5);
        }
    });
}

void TfrmSalaryTreeQuery::ShowClassRows(const QString& classId, bool listMode)
{
    // Restores the previous value, not false, so a caller that has set the flag itself keeps it
    // set after this returns.
    const QScopedValueRollback<bool> quiet(m_refilling, true);
    ListMode = listMode;
    if (!listMode)
        ClassID = classId;
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    // Room for the largest possible result before filling; the count is cut afterwards to the rows
    // used, with at least 28 including the header: 3 shown rows leave 28, 40 leave 41.
    MainGrid->SetRowCount(qMax(28, PoolGrid->RowCount()));
    for (int r = 1; r < PoolGrid->RowCount(); ++r) {
        const QString self = PoolGrid->Cells(tpSelf, r);
        if (self.isEmpty())
            continue;
        const bool isClass = ParseFloat(PoolGrid->Cells(tpNodeSum, r)) > 0;
        // List mode skips classes wherever they are; otherwise only direct children of classId
        // pass.
        if (listMode ? isClass : PoolGrid->Cells(tpParent, r) != classId)
            continue;
        ++n;
        MainGrid->SetCells(0, n, QString::number(n) + (isClass ? QStringLiteral(" ↓") : QString()));
        FillShownRow(n, r);
        if (link) {
            link->SetCells(1, n, self);
            link->SetCells(2, n, QString::number(r));
            link->SetCells(3, n, PoolGrid->Cells(tpNodeSum, r));
        }
    }
    MainGrid->SetRowCount(qMax(28, n + 1));
    // An empty class disables the switch, but list mode keeps it enabled even without rows, or
    // there would be no way back by this button.
    if (QAction* list = ToolItem(QStringLiteral("tbList")))
        list->setEnabled(n > 0 || listMode);
}

bool TfrmSalaryTreeQuery::IsEmployeeRow(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || row < 1 || row >= MainGrid->RowCount() || link->Cells(1, row).trimmed().isEmpty())
        return false;
    const int pool = PoolRow(row);
    return pool > 0 && ParseFloat(PoolGrid->Cells(tpNodeSum, pool)) <= 0;
}

// Pool row 0 is the header, so 0 can stand for none; a blank link cell also converts to 0.
int TfrmSalaryTreeQuery::PoolRow(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int pool = link ? link->Cells(2, row).toInt() : 0;
    return pool > 0 && pool < PoolGrid->RowCount() ? pool : 0;
}

void TfrmSalaryTreeQuery::openClass(int row)
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int pool = PoolRow(row);
    if (!link || pool <= 0 || ParseFloat(PoolGrid->Cells(tpNodeSum, pool)) <= 0 || Level >= 5)
        return;
    // The place is stored under the level being left, before the increment. Opening row 7 at level
    // 0 sets LevelRow[0] = 7 and Level = 1; GoUpClass steps back to 0 and reads that entry.
    LevelRow[size_t(Level)] = row;
    LevelTop[size_t(Level)] = MainGrid->TopRow();
    ++Level;
    // Must be read before ShowClassRows, which rewrites the link columns.
    const QString self = link->Cells(1, row).trimmed();
    const QScopedValueRollback<bool> quiet(m_refilling, true);
    ShowClassRows(self, false);
    MainGrid->SetRow(1);
    if (QTreeWidgetItem* node = FindTreeNode(self, QStringLiteral("SelfID"))) {
        // The tree only follows the grid here; its selection signals stay silent so that they
        // don't trigger another refill.
        const QSignalBlocker block(TreeView);
        TreeView->setCurrentItem(node);
    }
}

void TfrmSalaryTreeQuery::OpenRow()
{
    openClass(MainGrid->Row());
}

void TfrmSalaryTreeQuery::GoUpClass()
{
    if (ListMode || ClassID == QLatin1String("00000") || ClassID.isEmpty())
        return;
    const QScopedValueRollback<bool> quiet(m_refilling, true);
    // Each level of an id takes five characters, so the parent is the id without its last five:
    // "0000100001" goes to "00001", and "00001" to the root "00000".
    ShowClassRows(ClassID.size() <= 5 ? QStringLiteral("00000") : ClassID.left(ClassID.size() - 5), false);
    Level = qMax(0, Level - 1);
    const int row = LevelRow[size_t(Level)];
    // The remembered row may not fit the rows now shown; row 1 is used when it is unset or past
    // the end.
    MainGrid->SetRow(row > 0 && row < MainGrid->RowCount() ? row : 1);
    MainGrid->SetTopRow(qMax(1, LevelTop[size_t(Level)]));
}

void TfrmSalaryTreeQuery::ClassUp()
{
    GoUpClass();
}

void TfrmSalaryTreeQuery::closeEvent(QCloseEvent* e)
{
    if (Modified) {
        const int answer = AskYesNoCancel(this, QStringLiteral("提示"),
                                          QStringLiteral("你录入的数据还未保存，请确定是否保存数据？\r[是] 保存退出，[否] 不保存退出。"));
        // Answer 0 keeps the window open with its edits still marked; 1 saves first, and other
        // answers close without saving.
        if (answer == 0) {
            e->ignore();
            return;
        }
        if (answer == 1)
            SaveOnClose();
        Modified = false;
    }
    TfrmBaseQueryForm::closeEvent(e);
}
