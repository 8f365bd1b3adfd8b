/*
 * Lets the user set how many shelf positions a warehouse has in height and width, draws them as a
 * grid of cells, and lists the figures of all warehouses in a second view. A tree selection starts
 * a short timer; when it fires, unsaved sizes of the warehouse being left are offered for saving,
 * then the new one is loaded and drawn. Typing redraws the cells at once, but only the save button
 * writes to the server. The last loaded or saved sizes are kept beside the typed ones, and
 * comparing the two decides whether there is anything to save.
 */
#include "masterdata/StockCapacitySetup.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/LookSettings.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kSelfRole = kWarehouseSelfRole;
constexpr int kNodeSumRole = kWarehouseNodeSumRole;
// SelfID of the tree's root, which stands for all warehouses and cannot be given a size.
const QString kAllStocks = QStringLiteral("00000");

// Returns the answer the message form fills in, such as "myok"; it stays empty if the form sets
// none.
QString ask(const QString& caption, const QString& text, const QString& buttons, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

// Blank and "0" count as no value; "00" is a value (saved as 0).
bool noValue(const QString& text) { return text.trimmed().isEmpty() || text.trimmed() == QLatin1String("0"); }

} // namespace

TfrmQueryStockCapacitySetup::TfrmQueryStockCapacitySetup(int rightsModule, QWidget* parent)
    : TfrmBaseQueryForm(parent), m_module(rightsModule)
{
    setObjectName(QStringLiteral("frmQueryStockCapacitySetup"));
    setWindowTitle(QStringLiteral("货架位置设置"));
    QueryOptions = 0;
    RightNo = rightsModule;
    // Tool items are looked up by name and skipped when absent.
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbExport", "tbSmall", "tbHelp", "tbTree"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(false);
    tbDetail = ToolItem(QStringLiteral("tbDetail"));
    tbDetail->setText(QStringLiteral("容量明细"));
    tbDetail->setVisible(true);
    tbSave = ToolItem(QStringLiteral("tbSave"));
    tbSave->setVisible(true);
    connect(tbDetail, &QAction::triggered, this, &TfrmQueryStockCapacitySetup::tbDetailClick);
    connect(tbSave, &QAction::triggered, this, &TfrmQueryStockCapacitySetup::tbSaveClick);

    lblCaption->setText(QStringLiteral("货架位置设置"));
    lblSpeedFind->hide();
    edtSpeedFind->hide();
    auto* title = static_cast<QHBoxLayout*>(pnlTitle->layout());
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, pnlTitle);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label3 = label("Label3", QStringLiteral("仓库："));
    lbStock = label("lbStock", QStringLiteral("全部仓库"));
    Label1 = label("Label1", QStringLiteral("Y："));
    Label2 = label("Label2", QStringLiteral("X："));
    lblHint = label("lblHint", QStringLiteral("选择左边具体的仓库才能编辑"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(pnlTitle);
        e->setObjectName(QLatin1String(name));
        e->setToolTip(QStringLiteral("先选择左边的仓库再编辑"));
        // Two digits at most: a grid of up to 99 by 99 cells stays usable.
        e->setMaxLength(2);
        e->setFixedWidth(48);
        e->installEventFilter(this);
        // textChanged fires for setText and clear as well as for typing, which is why the loading
        // code blocks the edits' signals.
        connect(e, &QLineEdit::textChanged, this, [this] { SizeEdited(); });
        return e;
    };
    edtHeight = edit("edtHeight");
    edtWidth = edit("edtWidth");
    // Starts at 1 so that the item already first in the title layout stays in front.
    int at = 1;
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, lbStock, Label1, edtHeight, Label2, edtWidth, lblHint})
        title->insertWidget(at++, w);

    // Shares the splitter with the tree and MainGrid. Just one of ScrollBox and MainGrid is
    // visible at a time; tbDetailClick swaps them.
    ScrollBox = new QScrollArea(SplitterTree);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    m_cellHost = new QWidget;
    ScrollBox->setWidget(m_cellHost);
    MainGrid->hide();
    SplitterTree->setStretchFactor(SplitterTree->indexOf(ScrollBox), 1);

    // Each selection restarts the 200 ms wait, so walking quickly through the tree loads only the
    // node it stops on. A double-click on the current node emits no change signal and needs its
    // own connection to reload it.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { TimerTree->start(200); });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { TimerTree->start(200); });
    connect(TimerTree, &QTimer::timeout, this, &TfrmQueryStockCapacitySetup::TreeChosen);

    // The root is selected but not opened: the timer is stopped, and the edits and the save button
    // stay off until the user picks a node.
    m_shownNode = ShowWarehouseTree(*this, kAllStocks);
    TimerTree->stop();
    edtHeight->setEnabled(false);
    edtWidth->setEnabled(false);
    tbSave->setEnabled(false);
    ApplyShelfRights();
}

// Only ever disables, so it has to run after code that enables the save button, or a user without
// right 2 would get the button back.
void TfrmQueryStockCapacitySetup::ApplyShelfRights()
{
    if (!CheckRight(m_module, 2, false))
        tbSave->setEnabled(false);
    if (QAction* print = ToolItem(QStringLiteral("tbPrint")); print && !CheckRight(m_module, 5, false))
        print->setEnabled(false);
}

// Before leaving a warehouse with typed sizes: asks to save them; false when that save failed.
bool TfrmQueryStockCapacitySetup::AskUnsaved()
{
    // By now the tree already points at the new node, while m_currentName, m_isWarehouse and the
    // loaded sizes still describe the one being left. With 5 by 8 loaded and 6 by 8 typed, the
    // question is asked.
    QTreeWidgetItem* node = TreeView->currentItem();
    const int h = ParseInt(edtHeight->text()), w = ParseInt(edtWidth->text());
    if (!m_isWarehouse || !node || m_currentName == node->text(0) || (h == m_loadedHeight && w == m_loadedWidth))
        return true;
    if (ask(QStringLiteral("系统消息"), QStringLiteral("要保存%1的高度和宽度吗？").arg(m_currentName), QStringLiteral("myyesno"),
            QStringLiteral("Question"))
        != QLatin1String("myok"))
        return true;
    // Reset first because tbSaveClick returns nothing and sets Saved only on success. Answering no
    // counts as permission to leave and drops the typed sizes.
    Saved = false;
    tbSaveClick();
    return Saved;
}

void TfrmQueryStockCapacitySetup::TreeChosen()
{
    TimerTree->stop();
    QTreeWidgetItem* node = TreeView->currentItem();
    if (!node)
        return;
    // A node with children is a class without shelves of its own. The root is tested separately
    // because it may have no children.
    const bool isClass = node->data(0, kNodeSumRole).toLongLong() > 0 || node->data(0, kSelfRole).toString() == kAllStocks;
    edtHeight->setEnabled(false);
    edtWidth->setEnabled(false);
    tbSave->setEnabled(!isClass);
    // Must run before m_currentId changes below, since tbSaveClick stores the sizes under that ID.
    if (!AskUnsaved()) {
        // Puts the selection back on the warehouse whose save failed. Without the blocker this
        // would start the timer again and repeat the question.
        const QSignalBlocker block(TreeView);
        TreeView->setCurrentItem(m_shownNode);
        tbSave->setEnabled(true);
        edtHeight->setEnabled(true);
        edtWidth->setEnabled(true);
        return;
    }
    FreeCells();
    m_shownNode = node;
    m_currentId = node->data(0, kSelfRole).toString();
    m_currentName = node->text(0);
    lbStock->setText(m_currentName);
    m_isWarehouse = !isClass;
    if (isClass) {
        // A class shows empty edits and no cells. Its loaded sizes are zeroed so that nothing of
        // the previous warehouse remains to compare with.
        const QSignalBlocker bh(edtHeight), bw(edtWidth);
        edtHeight->clear();
        edtWidth->clear();
        m_loadedHeight = m_loadedWidth = 0;
        return;
    }
    LoadShelfSize();
    BuildCells(m_loadedHeight, m_loadedWidth);
    edtHeight->setEnabled(true);
    edtWidth->setEnabled(true);
    ApplyShelfRights();
}

void TfrmQueryStockCapacitySetup::LoadShelfSize()
{
    TClientDataSet ds;
    PrepareSQLInto(AttachToServer(ds), QStringLiteral("SELECT PositionHeight, PositionWidth, LongName FROM AAAAAEO WHERE SelfID = %1")
                                           .arg(QuotedSql(m_currentId)));
    // Zeroed before reading, so a failed query or a missing row shows 0 by 0 and not the previous
    // warehouse's size.
    m_loadedHeight = m_loadedWidth = 0;
    if (ds.Active() && !ds.IsEmpty()) {
        ds.First();
        lbStock->setText(ds.FieldByName(QStringLiteral("LongName")).AsString());
        m_loadedHeight = int(ds.FieldByName(QStringLiteral("PositionHeight")).AsInteger());
        m_loadedWidth = int(ds.FieldByName(QStringLiteral("PositionWidth")).AsInteger());
    }
    // Keeps the two setText calls from reaching SizeEdited; TreeChosen draws the cells itself once
    // both sizes are known.
    const QSignalBlocker bh(edtHeight), bw(edtWidth);
    edtHeight->setText(QString::number(m_loadedHeight));
    edtWidth->setText(QString::number(m_loadedWidth));
}

void TfrmQueryStockCapacitySetup::FreeCells()
{
    qDeleteAll(Cells);
    Cells.clear();
    // Points into the cells just deleted, so it must be cleared with them, or selectCell would
    // restyle a freed frame.
    m_selected = nullptr;
    m_cellHost->resize(0, 0);
}

// Replaces all the cells. A zero or negative size leaves the area empty.
void TfrmQueryStockCapacitySetup::BuildCells(int height, int width)
{
    FreeCells();
    if (height <= 0 || width <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Large cells are used only if both sides are at most 8: 8 by 8 takes 480 pixels each way,
    // while 9 by 8 drops to 40-pixel cells.
    CellSize = height <= 8 && width <= 8 ? 60 : 40;
    for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c) {
            // Numbers the cells row by row from 0. With width 5, row 2 and column 3 give 5 + 2 =
            // 7, so the frame is "pl7", its label reads X3,Y2, and at size 60 it sits at 120,60.
            const int k = (r - 1) * width + (c - 1);
            auto* cell = new QFrame(m_cellHost);
            cell->setObjectName(QStringLiteral("pl%1").arg(k));
            cell->setGeometry((c - 1) * CellSize, (r - 1) * CellSize, CellSize, CellSize);
            cell->setFrameStyle(QFrame::Panel | QFrame::Raised);
            cell->setAutoFillBackground(true);
            cell->setStyleSheet(QStringLiteral("background: #3a6ea5; color: white;"));
            cell->setToolTip(QStringLiteral("%1,%2").arg(c).arg(r));
            auto* text = new QLabel(QStringLiteral("X%1,Y%2").arg(c).arg(r), cell);
            text->setObjectName(QStringLiteral("lb%1").arg(k));
            text->setGeometry(3, 2, CellSize, CellSize / 2);
            QFont f = text->font();
            f.setPixelSize(CellSize / 5);
            text->setFont(f);
            cell->installEventFilter(this);
            // A child added to a parent that is already visible stays hidden until it is shown.
            cell->show();
            Cells << cell;
        }
    }
    // The cells are placed by hand without a layout, so the host must be given its size for the
    // scroll area to know how far to scroll.
    m_cellHost->resize(width * CellSize, height * CellSize);
    QApplication::restoreOverrideCursor();
}

void TfrmQueryStockCapacitySetup::selectCell(QFrame* cell)
{
    if (m_selected && m_selected != cell)
        m_selected->setStyleSheet(QStringLiteral("background: #3a6ea5; color: white;"));
    cell->setStyleSheet(QStringLiteral("background: blue; color: white;"));
    m_selected = cell;
}

bool TfrmQueryStockCapacitySetup::eventFilter(QObject* watched, QEvent* event)
{
    // Labels and many other widgets are QFrames too, so membership in Cells decides, not the cast
    // alone.
    if (auto* cell = qobject_cast<QFrame*>(watched); cell && Cells.contains(cell)) {
        if (event->type() == QEvent::MouseButtonPress)
            cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (event->type() == QEvent::MouseButtonRelease) {
            cell->setFrameStyle(QFrame::Panel | QFrame::Raised);
            selectCell(cell);
        }
        return false;
    }
    if ((watched == edtHeight || watched == edtWidth) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Keys without text, such as the arrows, and the listed editing keys pass through. Other
        // keys must produce a single digit; if not, returning true swallows the key after the
        // message.
        const bool control = t.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab
            || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
        if (!control && !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9')) {
            ask(QString(), QStringLiteral("此处只能输入数字"), QStringLiteral("myok"), QString());
            return true;
        }
    }
    return TfrmBaseQueryForm::eventFilter(watched, event);
}

// Redraws after each keystroke: with width 5, typing 12 as the height draws 1 by 5 and then 12 by
// 5. While either box has no value the last drawing stays, and "00" passes as a value of 0 and
// empties it.
void TfrmQueryStockCapacitySetup::SizeEdited()
{
    if (!edtHeight->isEnabled() || !edtWidth->isEnabled() || noValue(edtHeight->text()) || noValue(edtWidth->text()))
        return;
    BuildCells(ParseInt(edtHeight->text()), ParseInt(edtWidth->text()));
}

// Call it only with the wait cursor set, since it takes one cursor off Qt's stack. The edits are
// enabled before setFocus because a disabled widget cannot take focus, and TreeChosen may have
// disabled them. The result is always false.
bool TfrmQueryStockCapacitySetup::SaveFailed(const QString& text, const QString& caption)
{
    QApplication::restoreOverrideCursor();
    ask(caption, text, QStringLiteral("myok"), QStringLiteral("Warning"));
    edtHeight->setEnabled(true);
    edtWidth->setEnabled(true);
    edtHeight->setFocus();
    return false;
}

void TfrmQueryStockCapacitySetup::tbSaveClick()
{
    // Each way out must restore this cursor exactly once: the checks do it through SaveFailed, the
    // server call through the line after the try block.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString term = PositionTerm();
    if (noValue(edtHeight->text()))
        return void(SaveFailed(QStringLiteral("请输入%1的高度！").arg(term), QStringLiteral("系统提示")));
    if (noValue(edtWidth->text()))
        return void(SaveFailed(QStringLiteral("请输入%1的宽度！").arg(term), QStringLiteral("系统提示")));
    if (m_currentId.isEmpty())
        return void(SaveFailed(QStringLiteral("请选择仓库！"), QStringLiteral("系统提示")));
    if (m_currentId == kAllStocks)
        return void(SaveFailed(QStringLiteral("不能设置全部仓库的容量！"), QStringLiteral("系统提示")));
    const int h = ParseInt(edtHeight->text()), w = ParseInt(edtWidth->text());
    int code = -1;
    try {
        code = ResultCode(CallServer(30632, {GetUserID(), GetCompanyID(), m_currentId, h, w, 0}));
    } catch (const ServerError&) {
        // A server error is treated like a negative result, so both end in the same message.
        code = -1;
    }
    QApplication::restoreOverrideCursor();
    if (code < 0) {
        ask(QStringLiteral("系统消息"), QStringLiteral("数据库操作失败！"), QStringLiteral("myok"), QStringLiteral("stop"));
        return;
    }
    // The saved sizes become the new basis for comparison, so AskUnsaved does not ask about them
    // again.
    m_loadedHeight = h;
    m_loadedWidth = w;
    ask(QStringLiteral("系统消息"), QStringLiteral("仓库容量保存成功！"), QStringLiteral("myok"), QStringLiteral("Warning"));
    Saved = true;
}

// Switches between drawing and list by showing one set of widgets and hiding the other. The list
// is queried again each time it appears, so sizes saved in between are included.
void TfrmQueryStockCapacitySetup::tbDetailClick()
{
    const bool toList = !m_listShown;
    m_listShown = toList;
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, lbStock, Label1, edtHeight, Label2, edtWidth, lblHint})
        w->setVisible(!toList);
    tbSave->setVisible(!toList);
    lblSpeedFind->setVisible(toList);
    edtSpeedFind->setVisible(toList);
    ScrollBox->setVisible(!toList);
    MainGrid->setVisible(toList);
    TreeView->setVisible(!toList);
    const QString caption = toList ? QStringLiteral("仓库容量明细") : QStringLiteral("货架位置设置");
    lblCaption->setText(caption);
    setWindowTitle(caption);
    tbDetail->setText(toList ? QStringLiteral("图形") : QStringLiteral("容量明细"));
    if (toList)
        ShowCapacityList();
}

void TfrmQueryStockCapacitySetup::ShowCapacityList() { FillCapacityList(*MainGrid); }

// The window deletes itself when closed, so a caller must not use the pointer after that.
TfrmQueryStockCapacitySetup* CreateStockCapacitySetup(int rightsModule)
{
    auto* w = new TfrmQueryStockCapacitySetup(rightsModule);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

void ShowStockCapacitySetup(int rightsModule, QWidget* mdiParent)
{
    TfrmQueryStockCapacitySetup* w = CreateStockCapacitySetup(rightsModule);
    // setParent hides a widget, so show has to come afterwards.
    if (mdiParent)
        w->setParent(mdiParent);
    w->show();
}

// The word for a shelf position used in messages and column captions comes from a system
// parameter, with a built-in word when that is empty.
QString PositionTerm()
{
    const QString t = GetSysParam(QStringLiteral("PosName"), QString());
    return t.isEmpty() ? QStringLiteral("货位") : t;
}

// Returns the selected node, or null when the settings hide the tree; the tree is then not filled
// at all.
QTreeWidgetItem* ShowWarehouseTree(TfrmBaseQueryForm& form, const QString& selectId)
{
    WriteClientIni(form.GetBaseCaption(), QStringLiteral("True"), QStringLiteral("TreeViewConfig"));
    // The base form keeps its tree hidden until a class tree is loaded into it.
    const bool shown = !LookSettings().NoBaseTree;
    form.TreeView->setVisible(shown);
    return shown ? FillWarehouseTree(*form.TreeView, selectId) : nullptr;
}

// Rebuilds the tree with its signals blocked, so neither clearing nor selecting looks like a
// user's choice. clear() deletes the old items, so node pointers kept from an earlier fill become
// invalid.
QTreeWidgetItem* FillWarehouseTree(QTreeWidget& tree, const QString& selectId)
{
    const QSignalBlocker block(&tree);
    tree.clear();
    TClientDataSet ds;
    const int r = PrepareSQLInto(AttachToServer(ds), QStringLiteral("SELECT * FROM AAAAANN(%1) WHERE deleted = 0 ORDER BY SelfID")
                                                         .arg(QuotedSql(GetUserID())));
    if (r < 0 || !ds.Active())
        return nullptr;
    QHash<QString, QTreeWidgetItem*> nodes;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString self = ds.FieldByName(QStringLiteral("SelfID")).AsString();
        const QString parent = ds.FieldByName(QStringLiteral("ParentID")).AsString();
        // Finds only parents already read, so the SelfID order must bring a parent before its
        // children; a row whose parent is not yet known becomes a top-level node. The root is top
        // level whatever its ParentID says.
        QTreeWidgetItem* up = self == kAllStocks ? nullptr : nodes.value(parent);
        auto* node = up ? new QTreeWidgetItem(up) : new QTreeWidgetItem(&tree);
        node->setText(0, ds.FieldByName(QStringLiteral("LongName")).AsString());
        node->setData(0, kSelfRole, self);
        node->setData(0, kNodeSumRole, ds.FieldByName(QStringLiteral("NodeSum")).AsInteger());
        nodes.insert(self, node);
    }
    if (tree.topLevelItemCount() > 0)
        tree.topLevelItem(0)->setExpanded(true);
    // An unknown selectId falls back to the first top-level node. With no rows at all that is
    // null, and so is the result.
    QTreeWidgetItem* current = nodes.value(selectId, tree.topLevelItem(0));
    tree.setCurrentItem(current);
    return current;
}

void FillCapacityList(TStringExGrid& grid)
{
    const QString term = PositionTerm();
    const QStringList captions{QStringLiteral("行号"), QStringLiteral("仓库编号"), QStringLiteral("仓库全名"),
                               term + QStringLiteral("数量（高）"), term + QStringLiteral("数量（宽）"), term + QStringLiteral("总数")};
    grid.SetColCount(captions.size());
    for (int c = 0; c < captions.size(); ++c) {
        grid.SetCells(c, 0, captions[c]);
        if (c >= 3)
            grid.GridCol(c)->SetDataTypePro(dpQuantity);
    }
    grid.SetDrawFooter(true);
    TClientDataSet ds;
    // ISNULL turns a missing size into 0, so the product is 0 and not NULL; 6 high by 8 wide gives
    // 48. Classes are left out by nodesum = 0.
    const int r = PrepareSQLInto(AttachToServer(ds), QStringLiteral("SELECT *, ISNULL(PositionHeight,0)*ISNULL(PositionWidth,0) AS "
                                                                     "SumPositionCount FROM AAAAAEO WHERE nodesum = 0 AND deleted = 0"));
    if (r != 0 || !ds.Active())
        return;
    // Cleared only after the query has succeeded, so a failed refresh leaves the earlier rows in
    // place.
    grid.ClearAllRows();
    // Room for the header, the records and one more row, but at least 28: 10 records give 28 rows,
    // 40 give 42.
    grid.SetRowCount(std::max(28, ds.RecordCount() + 2));
    int row = 1;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        grid.SetCells(0, row, QString::number(row));
        grid.SetCells(1, row, ds.FieldByName(QStringLiteral("CodeName")).AsString());
        grid.SetCells(2, row, ds.FieldByName(QStringLiteral("LongName")).AsString());
        // The field order in this loop must match the last three captions, which start at column
        // 3.
        int c = 3;
        for (const char* f : {"PositionHeight", "PositionWidth", "SumPositionCount"})
            grid.SetCells(c++, row, RoundByKindText(0, ds.FieldByName(QLatin1String(f)).AsFloat()));
    }
    grid.AutoFitColWidths();
}
