// The class tree beside the grid of a query window, the drill-down through class levels in
// the grid, the list/standard toggle and the company selector.
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "forms/FormCalls.h"
#include "forms/LookSettings.h"
#include "core/login/CoreCalls.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace {

// Column 0 of a tree node carries its TTreeIDRec under this role; FillClassTree writes it and
// TreeRecord reads it back.
constexpr int kRecordRole = Qt::UserRole + 1;

// Grid positions pushed on entering a class and popped on leaving it, shared by all grids.
struct GridPosition {
    // Turns null when the grid is destroyed, so a stale entry matches no living grid.
    QPointer<TStringExGrid> grid;
    int row = 1;
    int topRow = 1;
};
QList<GridPosition>& positionStack()
{
    static QList<GridPosition> stack;
    return stack;
}

// Keeps the five newest positions; a sixth push drops the oldest, so after a deep descent the
// outermost levels have no position to return to.
void pushGridPosition(TStringExGrid* grid)
{
    QList<GridPosition>& s = positionStack();
    s.append({grid, grid->Row(), grid->TopRow()});
    while (s.size() > 5)
        s.removeFirst();
}

// Takes the newest entry off even when it belongs to another grid, in which case nothing is
// restored. A saved row that no longer exists is ignored too: row 12 is not restored in a grid
// refilled with 10 rows.
void popGridPosition(TStringExGrid* grid)
{
    QList<GridPosition>& s = positionStack();
    if (s.isEmpty())
        return;
    const GridPosition p = s.takeLast();
    if (p.grid != grid)
        return;
    if (p.row > 0 && p.row < grid->RowCount()) {
        grid->SetTopRow(qMin(p.topRow, grid->RowCount() - 1));
        grid->SetRow(p.row);
    }
}

// Depth-first step: the first child, else the next sibling, else the next sibling of the nearest
// ancestor that has one. For A with children A1 and A2, then B, the order is A, A1, A2, B, and
// null after B.
QTreeWidgetItem* nextInTreeOrder(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (item->childCount() > 0)
        return item->child(0);
    while (item) {
        QTreeWidgetItem* parent = item->parent();
        const int index = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        if (index + 1 < count)
            return parent ? parent->child(index + 1) : tree->topLevelItem(index + 1);
        item = parent;
    }
    return nullptr;
}

} // namespace

// A null node gives a default record, so callers can pass the current item unchecked.
TTreeIDRec TfrmBaseQueryForm::TreeRecord(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kRecordRole).value<TTreeIDRec>() : TTreeIDRec();
}

void TfrmBaseQueryForm::LoadClassTree(const QString& rootId, QChar kindLetter, const QString& selectId)
{
    // Kept before the early returns, because tbTreeClick uses them to load a tree that was hidden
    // at this point.
    TreeRootID = rootId;
    TreeKind = kindLetter;
    TreeSelectID = selectId;
    if (LookSettings().NoBaseTree && !ForceTree) {
        TreeView->hide();
        return;
    }
    const QString key = GetBaseCaption();
    // The present width serves as the default, and qMax keeps a stored zero or negative value from
    // collapsing the pane.
    const int width = qMax(1, ParseInt(ReadClientIni(key, QString::number(TreeView->width()), QStringLiteral("TreeViewWidth"))));
    const bool shown = ReadClientIni(key, QStringLiteral("True"), QStringLiteral("TreeViewConfig")) == QLatin1String("True");
    TreeView->setVisible(shown);
    if (!shown)
        return;
    QList<int> sizes = SplitterTree->sizes();
    if (sizes.size() >= 2) {
        // The sum of the two panes stays the same: 900 in total with a stored width of 250 becomes
        // 250 and 650.
        const int total = sizes[0] + sizes[1];
        sizes[0] = width;
        sizes[1] = qMax(1, total - width);
        SplitterTree->setSizes(sizes);
    }
    // While this is false TreeViewChange just updates the path label, so the selection made during
    // the fill does not start TimerTree.
    TreeReady = false;
    const int r = FillClassTree(*TreeView, QueryDataSet, rootId, kindLetter, selectId,
                                [this](int billType) { return IsBillTypeHidden(billType); });
    // TreeLoaded is not set here, so showing the tree again through tbTreeClick can retry the
    // load.
    if (r == -1)
        return;
    TreeLoaded = true;
    TreeReady = TreeView->topLevelItemCount() > 0;
}

// Replaces the tree's content and uses dataSet as a work area: its filter and parameters are
// dropped and it is closed after the rows are read. Rows must come with parents before their
// children, since a row whose parent has not been seen becomes a top-level node. Returns the
// server's result, with -1 leaving the tree empty.
int FillClassTree(QTreeWidget& tree, TClientDataSet& dataSet, const QString& rootId, QChar kindLetter,
                  const QString& selectId, const std::function<bool(int billType)>& hiddenBillType)
{
    tree.clear();
    dataSet.Close();
    dataSet.SetFilter(QString());
    dataSet.Params.Clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r = SrvLoadClassTree(GetUserID(), GetCompanyID(), rootId, kindLetter, dataSet);
    QApplication::restoreOverrideCursor();
    if (r == -1)
        return r;
    if (!dataSet.Active() || dataSet.IsEmpty()) {
        dataSet.Close();
        return r;
    }
    const bool billTypes = kindLetter == QLatin1Char('I');
    // SelfID, ParentID and LongName are required. The columns fetched by FindField may be missing
    // and then read as 0.
    TField& self = dataSet.FieldByName(QStringLiteral("SelfID"));
    TField& parent = dataSet.FieldByName(QStringLiteral("ParentID"));
    TField* nodeIndex = dataSet.FindField(QStringLiteral("NodeIndex"));
    TField& longName = dataSet.FieldByName(QStringLiteral("LongName"));
    TField* indexId = dataSet.FindField(billTypes ? QStringLiteral("BillType") : QStringLiteral("IndexID"));
    TField* parentIndex = dataSet.FindField(QStringLiteral("ParentIndexID"));
    QHash<QString, QTreeWidgetItem*> bySelf;
    QString lastParentId;
    QTreeWidgetItem* lastParent = nullptr;
    bool first = true;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        TTreeIDRec rec;
        rec.SelfID = self.AsString();
        rec.ParentID = parent.AsString();
        rec.NodeIndex = nodeIndex ? int(nodeIndex->AsInteger()) : 0;
        rec.IndexID = indexId ? int(indexId->AsInteger()) : 0;
        rec.ParentIndexID = billTypes || !parentIndex ? 0 : int(parentIndex->AsInteger());
        if (billTypes && hiddenBillType && hiddenBillType(rec.IndexID))
            continue;
        // Consecutive siblings share one lookup: the parent is searched again when ParentID
        // changes. A parent that is not found stays null and puts the row at the top level.
        if (first || rec.ParentID != lastParentId) {
            lastParentId = rec.ParentID;
            lastParent = bySelf.value(rec.ParentID);
            first = false;
        }
        auto* node = lastParent ? new QTreeWidgetItem(lastParent) : new QTreeWidgetItem(&tree);
        node->setText(0, longName.AsString());
        node->setData(0, kRecordRole, QVariant::fromValue(rec));
        // With a duplicate SelfID the first node keeps the children; the later one is still shown,
        // but gets none.
        if (!bySelf.contains(rec.SelfID))
            bySelf.insert(rec.SelfID, node);
    }
    dataSet.Close();
    if (QTreeWidgetItem* top = tree.topLevelItem(0))
        top->setExpanded(true);
    // A blank or unknown selectId selects the first top-level node; in an empty tree that is null
    // and nothing is selected.
    QTreeWidgetItem* select = !IsBlank(selectId) ? FindClassTreeNode(tree, selectId, false) : nullptr;
    if (!select)
        select = tree.topLevelItem(0);
    tree.setCurrentItem(select);
    return r;
}

// With byParent the match is on ParentID, so the result is the first node in tree order that lies
// under that ID, not the node of the ID itself.
QTreeWidgetItem* FindClassTreeNode(const QTreeWidget& tree, const QString& id, bool byParent)
{
    // The cast serves the non-const item calls; the search changes nothing in the tree.
    auto* t = const_cast<QTreeWidget*>(&tree);
    for (QTreeWidgetItem* n = t->topLevelItem(0); n; n = nextInTreeOrder(t, n)) {
        const TTreeIDRec rec = TfrmBaseQueryForm::TreeRecord(n);
        if ((byParent ? rec.ParentID : rec.SelfID) == id)
            return n;
    }
    return nullptr;
}

QString ClassTreePath(const QTreeWidget& tree)
{
    if (tree.isHidden())
        return {};
    QString path;
    // Walks from the current node up to its root and prepends, so Tea under Food under Goods reads
    // "\Goods\Food\Tea".
    for (QTreeWidgetItem* n = tree.currentItem(); n; n = n->parent())
        path.prepend(QLatin1Char('\\') + n->text(0));
    return path;
}

bool TfrmBaseQueryForm::IsBillTypeHidden(int billType) const
{
    // An empty set hides nothing, not even the fixed types below; those add to a non-empty set for
    // the two trade codes.
    if (HiddenBillTypes.isEmpty())
        return false;
    const QString trade = DataModule1 ? DataModule1->TradeCode : QString();
    if (trade == QLatin1String("CY") || trade == QLatin1String("CL")) {
        static const int always[] = {10, 167, 168, 169, 170, 179};
        for (int t : always)
            if (t == billType)
                return true;
    }
    return HiddenBillTypes.contains(billType);
}

QTreeWidgetItem* TfrmBaseQueryForm::FindTreeNode(const QString& id, const QString& fieldName)
{
    if (TreeView->topLevelItemCount() == 0)
        return nullptr;
    // Dropped so that the caller can select the found node without TreeViewChange starting a
    // reload. The caller sets it back to true after the selection; OpenRow and ClassUp do so.
    TreeReady = false;
    return FindClassTreeNode(*TreeView, id, fieldName.compare(QLatin1String("ParentID"), Qt::CaseInsensitive) == 0);
}

QString TfrmBaseQueryForm::GetClassPath() const
{
    return ClassTreePath(*TreeView);
}

void TfrmBaseQueryForm::ResetListMode()
{
    if (!hasOption(qoClassTree))
        return;
    popGridPosition(MainGrid);
    QAction* list = ToolItem(QStringLiteral("tbList"));
    // The caption names the mode a click leads to, not the present one, so ClassMode must already
    // hold its new value here.
    list->setText(ClassMode ? QStringLiteral("列表") : QStringLiteral("标准"));
    if (TreeLoaded || !TreeKind.isNull())
        TreeView->setVisible(ClassMode && !(LookSettings().NoBaseTree && !ForceTree));
}

void TfrmBaseQueryForm::TreeViewChange()
{
    // A running timer is not restarted. Quick moves through the tree end in one reload, which
    // reads the node current when the timer fires.
    if (TreeReady && !TimerTree->isActive())
        TimerTree->start();
    lblStatus->setText(GetClassPath());
}

void TfrmBaseQueryForm::TimerTreeTimer()
{
    // Stopped first, so one selection change gives one reload.
    TimerTree->stop();
    MainGrid->NeedRowSnapshot = true;
    if (!hasOption(qoClassTree))
        return;
    QTreeWidgetItem* node = TreeView->currentItem();
    if (TreeView->isHidden() || TreeView->topLevelItemCount() == 0 || !node)
        return;
    CurClassID = TreeRecord(node).SelfID;
    // Without qoReloadOnClassMove the grid is filled directly; with it LoadData runs first, and a
    // failed load leaves the grid as it was.
    if (!(hasOption(qoReloadOnClassMove) && !LoadData()))
        FillGrid();
    lblStatus->setText(GetClassPath());
}

void TfrmBaseQueryForm::tbTreeClick(QObject* sender)
{
    if (!isVisible())
        return;
    TreeView->setVisible(TreeView->isHidden());
    QAction* item = ToolItem(QStringLiteral("tbTree"));
    // The choice is stored when it comes from the tool item or its button; another sender, or
    // null, toggles the pane without storing. Storing must precede the load below, because
    // LoadClassTree reads this setting and would hide the tree again on "False".
    if (sender == item || (sender && sender->objectName() == QLatin1String("bb_tbTree")))
        WriteClientIni(GetBaseCaption(), TreeView->isVisible() ? QStringLiteral("True") : QStringLiteral("False"),
                       QStringLiteral("TreeViewConfig"));
    if (TreeView->isVisible() && !TreeLoaded)
        LoadClassTree(TreeRootID, TreeKind, TreeSelectID);
}

void TfrmBaseQueryForm::tbListClick()
{
    if (!hasOption(qoClassTree))
        return;
    // Flipped before ResetListMode, which derives the caption and the tree's visibility from it.
    ClassMode = !ClassMode;
    ResetListMode();
    if (hasOption(qoReloadOnClassMove) && !LoadData())
        return;
    if (ShownByShowQuery)
        FillGrid();
    else
        ShowQueryData();
}

void TfrmBaseQueryForm::OpenRow()
{
    if (!hasOption(qoClassTree))
        return;
    const int row = MainGrid->Row();
    if (IsBlank(MainGrid->GetGridCell(0, row)))
        return;
    if (!CanOpenRow())
        return;
    TClientDataSet* ds = FilterDataSet;
    TField* nodeSum = ds && ds->Active() ? ds->FindField(NodeSumField) : nullptr;
    // A row with a non-zero node sum is a class and is entered; in list mode, without that field
    // or with a sum of 0, the row's detail opens instead.
    if (ClassMode && nodeSum && ParseInt(nodeSum->AsString()) != 0) {
        // Read before the reload below, which can replace the rows it comes from.
        CurClassID = ds->FieldByName(SelfField).AsString();
        if (!(hasOption(qoReloadOnClassMove) && !LoadData()))
            FillGrid();
        pushGridPosition(MainGrid);
        if (QTreeWidgetItem* n = FindTreeNode(CurClassID, QStringLiteral("SelfID")))
            TreeView->setCurrentItem(n);
        lblStatus->setText(GetClassPath());
        TreeReady = true;
        return;
    }
    OpenRowDetail();
}

void TfrmBaseQueryForm::ClassUp()
{
    if (!hasOption(qoClassTree) || !ClassMode || CurClassID == RootClassID)
        return;
    // An ID grows by five characters per level. With root "00000", "0000100002" goes up to
    // "00001"; that is no longer than the root's ID, so the next step goes to the root itself.
    if (CurClassID.size() > RootClassID.size())
        CurClassID.chop(5);
    else
        CurClassID = RootClassID;
    if (!(hasOption(qoReloadOnClassMove) && !LoadData()))
        FillGrid();
    // Comes after the fill, because the saved row is checked against the new row count.
    popGridPosition(MainGrid);
    if (QTreeWidgetItem* n = FindTreeNode(CurClassID, QStringLiteral("SelfID")))
        TreeView->setCurrentItem(n);
    lblStatus->setText(GetClassPath());
    TreeReady = true;
}

// A handled key is set to 0 through the reference; other keys keep their value.
void TfrmBaseQueryForm::MainGridKeyDown(int& key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenRow();
        key = 0;
        break;
    case Qt::Key_Escape:
        ClassUp();
        key = 0;
        break;
    case Qt::Key_F5:
        PostRefresh();
        key = 0;
        break;
    default:
        break;
    }
}

void TfrmBaseQueryForm::MainGridMouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::RightButton)
        return;
    const QPoint cell = MainGrid->MouseCoord(x, y);
    // Row 0 is left out, so a right click on the top row does not leave the class.
    if (cell.y() >= 1)
        ClassUp();
}

// Fills CompanyIDs and cbxCompany in step: the same index must mean the same company in both,
// because GetSelectedCompanyID goes from one to the other.
void TfrmBaseQueryForm::LoadCompanySelector(const QString& selectId)
{
    if (!CompanyIDs)
        CompanyIDs = std::make_unique<QStringList>();
    TClientDataSet* basic = DataModule1 ? &DataModule1->BasicDataSet : nullptr;
    if (!basic)
        return;
    basic->Params.Clear();
    const QString user = GetUserID();
    const int r = SrvQueryBasicTable(user, GetCompanyID(),
                                     QStringLiteral(" AAAAAMT(") + QuotedSql(user)
                                         + QStringLiteral(") Where (SelfID <> '00000') And (Deleted = 0)"),
                                     *basic);
    basic->SetFilter(QString());
    if (r >= 0 && basic->Active()) {
        // With a single company the selector is not shown, though its entry is still added below.
        if (basic->RecordCount() > 1) {
            lblCompany->show();
            cbxCompany->show();
            // The entry for all companies is offered to a head-office login, carries an empty ID
            // and is added before the rows, so it is the default when selectId is blank.
            if (GetCompanyID() == GetHQCompanyID()) {
                CompanyIDs->append(QString());
                cbxCompany->addItem(QStringLiteral("全部公司"));
            }
        }
        TField& self = basic->FieldByName(QStringLiteral("SelfID"));
        TField& name = basic->FieldByName(QStringLiteral("LongName"));
        for (basic->First(); !basic->Eof(); basic->Next()) {
            CompanyIDs->append(self.AsString());
            cbxCompany->addItem(name.AsString());
        }
        basic->Close();
    }
    // An unknown selectId gives index -1, so nothing is selected and GetSelectedCompanyID falls
    // back to the login company.
    if (IsBlank(selectId))
        cbxCompany->setCurrentIndex(cbxCompany->count() > 0 ? 0 : -1);
    else
        cbxCompany->setCurrentIndex(int(CompanyIDs->indexOf(selectId)));
}

// An empty result is a valid choice: it stands for all companies, not for a missing selection.
QString TfrmBaseQueryForm::GetSelectedCompanyID() const
{
    if (CompanyIDs && !CompanyIDs->isEmpty()) {
        const int i = cbxCompany->currentIndex();
        // Nothing selected (a SelectID that was not in the list): the login company.
        if (i >= 0 && i < CompanyIDs->size())
            return CompanyIDs->at(i);
    }
    return GetCompanyID();
}
