/*
 * Draws warehouses as grids of cells, one per storage position, and writes the goods found there
 * into them. Choosing a tree node starts a short timer; TreeChosen then records what is selected
 * and draws one warehouse or, if the box is ticked, those directly under a class. DrawGrid adds
 * the panels to a shared list, and the mouse handling finds its cell through that list. Before a
 * new drawing FreeCells must empty the list and reset the drawn size, since grids are stacked
 * below what is already there. A button switches between the drawing and a capacity list in the
 * main grid.
 */
#include "queries/stock/uQueryGraphPositionCapacity.h"

#include "controls/grid/StringExGrid.h"
#include "forms/LookSettings.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"
#include "masterdata/StockCapacitySetup.h"
#include "queries/stock/uQueryPositionWareDetail.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <tuple>

namespace {

const QString kRootClass = QStringLiteral("00000");
const QString kCellStyle = QStringLiteral("background: #3a6ea5; color: white;");
const QString kSelectedStyle = QStringLiteral("background: blue; color: white;");

QString graphCaption() { return PositionTerm() + QStringLiteral("库存图形查询"); }

} // namespace

TfrmQueryGraphPositionCapacity::TfrmQueryGraphPositionCapacity(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryGraphPositionCapacity"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    const QString term = PositionTerm();
    setWindowTitle(graphCaption());
    lblCaption->setText(graphCaption());
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbExport", "tbSmall", "tbTree"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(false);
    tbDetail = ToolItem(QStringLiteral("tbDetail"));
    tbDetail->setText(QStringLiteral("容量明细"));
    tbDetail->setVisible(true);
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    connect(tbDetail, &QAction::triggered, this, &TfrmQueryGraphPositionCapacity::tbDetailClick);

    // The cast is unchecked: the title panel must have a QHBoxLayout.
    auto* title = static_cast<QHBoxLayout*>(pnlTitle->layout());
    lbStock = new QLabel(pnlTitle);
    lbStock->setObjectName(QStringLiteral("lbStock"));
    chkAllStock = new QCheckBox(QStringLiteral("显示父类包含的所有仓库") + term, pnlTitle);
    chkAllStock->setObjectName(QStringLiteral("chkAllStock"));
    title->insertWidget(1, lbStock);
    title->insertWidget(2, chkAllStock);
    lblSpeedFind->hide();
    edtSpeedFind->hide();

    ScrollBox = new QScrollArea(SplitterTree);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setToolTip(QStringLiteral("双击查看") + term + QStringLiteral("商品明细"));
    // The host has no layout. The cells are placed by coordinates, so DrawGrid has to resize the
    // host itself for the scroll area to know its extent.
    m_host = new QWidget;
    m_host->setObjectName(QStringLiteral("CellHost"));
    ScrollBox->setWidget(m_host);
    MainGrid->hide();
    SplitterTree->setStretchFactor(SplitterTree->indexOf(ScrollBox), 1);

    // Each change of node restarts the 200 ms wait, so moving quickly through the tree with the
    // arrow keys draws only the node where the user stops.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { TimerTree->start(200); });
    connect(TimerTree, &QTimer::timeout, this, &TfrmQueryGraphPositionCapacity::TreeChosen);
    // The box matters only for a class, so ticking it on a single warehouse does not draw that
    // warehouse again.
    connect(chkAllStock, &QCheckBox::toggled, this, [this] {
        if (const QTreeWidgetItem* node = TreeView->currentItem();
            node && (node->data(0, kWarehouseNodeSumRole).toLongLong() > 0 || node->data(0, kWarehouseSelfRole).toString() == kRootClass))
            TreeChosen();
    });

    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    ShowWarehouseTree(*this, QString());
    // Cancels a drawing that filling the tree may have started, so the window opens without one.
    TimerTree->stop();
}

// No company or the root gives %, which matches all of them. DrawGrid adds another %, so a company
// ID becomes a prefix, while %% still matches everything.
QString TfrmQueryGraphPositionCapacity::CompanyPattern() const
{
    const QString company = GetSelectedCompanyID();
    return company.isEmpty() || company == kRootClass ? QStringLiteral("%") : company;
}

// Three cases: a single warehouse is drawn, a class with the box ticked draws its warehouses, and
// a class without it leaves the area empty. The state is stored in members so that Redraw can
// repeat the same choice later.
void TfrmQueryGraphPositionCapacity::TreeChosen()
{
    // Stops the timer so that one choice leads to one drawing.
    TimerTree->stop();
    const QTreeWidgetItem* node = TreeView->currentItem();
    if (!node)
        return;
    const QString id = node->data(0, kWarehouseSelfRole).toString();
    // The root counts as a class even if its NodeSum is 0.
    const bool isClass = node->data(0, kWarehouseNodeSumRole).toLongLong() > 0 || id == kRootClass;
    FreeCells();
    CurrentStockID = id;
    m_isClass = isClass;
    ClassView = isClass && chkAllStock->isChecked();
    lbStock->setText(node->text(0));
    if (!isClass)
        DrawStock(id);
    else if (ClassView)
        DrawClass(id);
}

// A refresh repeats the drawing from the stored state and does not read the tree again.
void TfrmQueryGraphPositionCapacity::RefreshMessage() { Redraw(); }

void TfrmQueryGraphPositionCapacity::Redraw()
{
    FreeCells();
    if (CurrentStockID.isEmpty())
        return;
    if (ClassView)
        DrawClass(CurrentStockID);
    else if (!m_isClass)
        DrawStock(CurrentStockID);
}

// Deleting a panel also deletes its labels, which are its children. The selected index must be
// reset along with the list, because it would otherwise point to a cell that is gone or to a
// different one in the next drawing.
void TfrmQueryGraphPositionCapacity::FreeCells()
{
    for (const TPositionCell& c : Cells)
        delete c.Panel;
    Cells.clear();
    m_selected = -1;
    m_drawnHeight = m_drawnWidth = 0;
    m_host->resize(0, 0);
}

// If the query fails or finds no warehouse, the area stays empty, as the callers have already
// freed the cells.
void TfrmQueryGraphPositionCapacity::DrawStock(const QString& stockId)
{
    TClientDataSet ds;
    if (PrepareSQLInto(AttachToServer(ds), QStringLiteral("SELECT PositionHeight, PositionWidth, LongName FROM AAAAAEO WHERE SelfID = %1")
                                               .arg(QuotedSql(stockId)))
            != 0
        || !ds.Active() || ds.IsEmpty())
        return;
    ds.First();
    // Replaces the text of the tree node with the name from the database.
    lbStock->setText(ds.FieldByName(QStringLiteral("LongName")).AsString());
    DrawGrid(stockId, int(ds.FieldByName(QStringLiteral("PositionHeight")).AsInteger()),
             int(ds.FieldByName(QStringLiteral("PositionWidth")).AsInteger()));
}

// Takes only direct children of the class, in the order of their IDs. Children without a height
// and width are passed over by DrawGrid.
void TfrmQueryGraphPositionCapacity::DrawClass(const QString& classId)
{
    TClientDataSet ds;
    if (PrepareSQLInto(AttachToServer(ds), QStringLiteral("SELECT * FROM AAAAANN(%1) WHERE ParentID = %2 AND deleted = 0 ORDER BY SelfID")
                                               .arg(QuotedSql(GetUserID()), QuotedSql(classId)))
            != 0
        || !ds.Active())
        return;
    // The list is read completely before drawing starts, because DrawGrid runs a query of its own
    // for each warehouse.
    QList<std::tuple<QString, int, int>> stocks;
    for (ds.First(); !ds.Eof(); ds.Next())
        stocks.append({ds.FieldByName(QStringLiteral("SelfID")).AsString(), int(ds.FieldByName(QStringLiteral("PositionHeight")).AsInteger()),
                       int(ds.FieldByName(QStringLiteral("PositionWidth")).AsInteger())});
    for (const auto& [id, height, width] : stocks)
        DrawGrid(id, height, width);
}

// Appends one warehouse below those already drawn. The panels are created first and the goods
// filled in afterwards, so that empty positions show as cells too.
void TfrmQueryGraphPositionCapacity::DrawGrid(const QString& stockId, int height, int width)
{
    if (height <= 0 || width <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Up to 8 by 8 the cells are 60 pixels wide; 9 in either direction makes them 40.
    const int size = height <= 8 && width <= 8 ? 60 : 40;
    // Index of this warehouse's first cell; it is above 0 when other warehouses were drawn before
    // it.
    const int first = int(Cells.size());
    for (int i = 1; i <= height; ++i) {
        for (int j = 1; j <= width; ++j) {
            auto* panel = new QFrame(m_host);
            panel->setObjectName(QStringLiteral("pl%1_%2").arg(Cells.size()).arg(stockId));
            // j runs to the right and i downwards, both from 1. In a first grid with 60 pixel
            // cells, j = 3 and i = 2 give x = 120 and y = 60.
            panel->setGeometry((j - 1) * size, m_drawnHeight + (i - 1) * size, size, size);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setAutoFillBackground(true);
            panel->setStyleSheet(kCellStyle);
            panel->setFocusPolicy(Qt::ClickFocus);
            panel->setToolTip(QStringLiteral("(%1,%2)").arg(j).arg(i));
            // The mouse and focus handling of the cells runs through this window's eventFilter.
            panel->installEventFilter(this);
            panel->show();
            Cells.append({panel, stockId, j, i});
        }
    }
    // The next warehouse starts at this height: 3 rows of 60 pixels move it down by 180. The width
    // follows the widest grid so far.
    m_drawnHeight += height * size;
    m_drawnWidth = std::max(m_drawnWidth, width * size);
    m_host->resize(m_drawnWidth, m_drawnHeight);

    // Empty lots stay behind in the stock table once their goods went out; they are not drawn.
    TClientDataSet ds;
    // The grouping gives one row per goods and position, so several lots of the same goods do not
    // look like different goods in the cell.
    const int r = PrepareSQLInto(AttachToServer(ds),
                                 QStringLiteral("SELECT WareID,W.Longname,W.PositionID,CapacityX,CapacityY FROM AAAAAEY SW, AAAAADI P,AAAAAFT W "
                                                "WHERE SW.PositionID=P.SelfID And SW.WareID=W.SelfID and SW.StockID=%1 and SW.CompanyID "
                                                "LIKE %2 and SW.Quantity<>0 group by WareID,W.Longname,W.PositionID,CapacityX,CapacityY "
                                                "order by CapacityX,CapacityY")
                                     .arg(QuotedSql(stockId), QuotedSql(CompanyPattern() + QLatin1Char('%'))));
    if (r == 0 && ds.Active()) {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int x = int(ds.FieldByName(QStringLiteral("CapacityX")).AsFloat());
            const int y = int(ds.FieldByName(QStringLiteral("CapacityY")).AsFloat());
            // Goods placed outside the warehouse's dimensions are skipped. Their index would fall
            // into a cell of another row or beyond the list.
            if (x < 1 || x > width || y < 1 || y > height)
                continue;
            // Cells were appended row by row, which this index depends on. With first = 0 and a
            // width of 5, x = 3 and y = 2 give 0 + 3 + 5 - 1 = 7, the third cell of the second
            // row.
            TPositionCell& cell = Cells[first + x + (y - 1) * width - 1];
            const QString name = ds.FieldByName(QStringLiteral("Longname")).AsString();
            const QString where = QStringLiteral("(%1,%2)").arg(x).arg(y);
            // The panel must be the direct parent of the label, since CellOf recognises a label by
            // its parent. The event filter makes clicks on the text work like clicks on the cell.
            auto label = [&](const QString& text, const QString& hint, int pixels) {
                auto* l = new QLabel(text, cell.Panel);
                l->setObjectName(QStringLiteral("lb%1_%2").arg(&cell - Cells.data()).arg(stockId));
                l->setToolTip(hint);
                QFont f = l->font();
                f.setPixelSize(pixels);
                l->setFont(f);
                l->installEventFilter(this);
                l->show();
                return l;
            };
            // The first goods of a cell is shown by name and the second only adds the dots;
            // further ones change nothing. In a 60 pixel cell the name fills the upper part down
            // to 40, where the dots begin.
            if (!cell.Goods) {
                cell.Goods = label(name, where + name, size / 4);
                cell.Goods->setWordWrap(true);
                cell.Goods->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                cell.Goods->setGeometry(2, 2, size - 4, size * 2 / 3 - 2);
            } else if (!cell.More) {
                cell.More = label(QStringLiteral("..."), where + QStringLiteral("双击查看货位商品明细"), size / 6);
                cell.More->setGeometry(8, size * 2 / 3, size - 10, size / 3 - 2);
            }
        }
    }
    QApplication::restoreOverrideCursor();
}

// Accepts a panel or a direct child of one and returns -1 for other objects, including null.
int TfrmQueryGraphPositionCapacity::CellOf(const QObject* o) const
{
    for (int i = 0; i < Cells.size(); ++i)
        if (o && (o == Cells[i].Panel || o->parent() == Cells[i].Panel))
            return i;
    return -1;
}

// The index must be valid, as it is not checked here; eventFilter passes only what CellOf found.
// The previous cell gets its normal colours back, so one cell at most is highlighted.
void TfrmQueryGraphPositionCapacity::SelectCell(int index)
{
    if (m_selected >= 0 && m_selected < Cells.size() && m_selected != index)
        Cells[m_selected].Panel->setStyleSheet(kCellStyle);
    Cells[index].Panel->setStyleSheet(kSelectedStyle);
    m_selected = index;
}

void TfrmQueryGraphPositionCapacity::OpenCell(int index)
{
    const TPositionCell& c = Cells[index];
    // Uses the company selected at the time of the double click, with the position and warehouse
    // stored in the cell.
    ShowPositionWareDetail(c.X, c.Y, c.StockID, GetSelectedCompanyID());
}

bool TfrmQueryGraphPositionCapacity::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Tests the event type first, so that the search through the cells is not run for the many
    // other events, such as painting.
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick || t == QEvent::FocusOut) {
        const int i = CellOf(watched);
        if (i >= 0) {
            QFrame* panel = Cells[i].Panel;
            if (t == QEvent::MouseButtonPress) {
                panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            } else if (t == QEvent::MouseButtonRelease) {
                panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
                SelectCell(i);
            } else if (t == QEvent::MouseButtonDblClick) {
                OpenCell(i);
                // Only the double click ends here; the other events go on to the base class after
                // the panel was changed.
                return true;
            } else if (watched == panel && i == m_selected) {
                panel->setStyleSheet(kCellStyle);
                m_selected = -1;
            }
        }
    }
    return TfrmBaseQueryForm::eventFilter(watched, event);
}

// Only hides and shows widgets, so the drawn cells and the selection state survive a visit to the
// list.
void TfrmQueryGraphPositionCapacity::tbDetailClick()
{
    m_listShown = !m_listShown;
    const bool list = m_listShown;
    for (QWidget* w : std::initializer_list<QWidget*>{ScrollBox, lbStock, chkAllStock})
        w->setVisible(!list);
    // On the way back to the drawing the tree stays hidden if the look settings ask for no tree.
    TreeView->setVisible(!list && !LookSettings().NoBaseTree);
    lblSpeedFind->setVisible(list);
    edtSpeedFind->setVisible(list);
    MainGrid->setVisible(list);
    const QString caption = list ? QStringLiteral("仓库容量明细") : graphCaption();
    setWindowTitle(caption);
    lblCaption->setText(caption);
    tbDetail->setText(list ? QStringLiteral("图形") : QStringLiteral("容量明细"));
    // The list is filled anew each time it is shown, and not when returning to the drawing.
    if (list)
        FillCapacityList(*MainGrid);
}

// The second argument is not used. The window is shown directly, without ShowQuery, and deletes
// itself on close, so a caller must not keep the returned pointer beyond that.
TfrmQueryGraphPositionCapacity* ShowPositionStockGraph(int rightNo, const QString&)
{
    auto* w = new TfrmQueryGraphPositionCapacity;
    w->RightNo = rightNo;
    w->ShowForm();
    return w;
}
