/*
 * Base of the query windows: it lays out the toolbar, title bar, class tree, grid and status line,
 * turns the column definitions into grid columns and fills the grid from a dataset. ShowQuery
 * drives a run: DefineColumns, then BuildGrid, then, if the window asks for a condition, LoadData
 * and FillGrid. Columns are addressed by design index in the definitions and by position in the
 * grid, and GetColByColIndex maps one to the other. PullQueryList may load just the first rows of
 * a long list; ListRows, FetchWholeList, PullWholeList and WholeListSums carry that state to
 * FillGrid, which either shows such a list in two parts or pulls it whole.
 */
#include "forms/BaseQueryForm.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/NumberText.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/FormPrint.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/LookSettings.h"
#include "forms/ModalHook.h"
#include "forms/QueryCellNumber.h"
#include "forms/QueryCellSource.h"
#include "forms/UnitDisplay.h"
#include "core/login/Settings.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/server/WindowMessage.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QCoreApplication>
#include <cmath>
#include <limits>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Restores the cursor, painting and the grid update on every way out of a fill.
class FillGuard {
public:
    // Holds plain pointers and owns neither object, so both must outlive the guard. FillGrid
    // creates it first, which keeps the wait cursor and the frozen painting in force until its
    // last cell is written.
    FillGuard(QWidget* form, TStringExGrid* grid) : m_form(form), m_grid(grid)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_form->setUpdatesEnabled(false);
        m_grid->BeginUpdate();
    }
    // Undoes the constructor's steps in reverse order. The grid is scrolled back to column 1 while
    // its update is still open, and the form paints again only once the grid has finished.
    ~FillGuard()
    {
        m_grid->SetLeftCol(1);
        m_grid->EndUpdate();
        m_form->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }

private:
    QWidget* m_form;
    TStringExGrid* m_grid;
};

// Override cursors form a stack in Qt, so each set needs exactly one restore. A FillGuard inside a
// CursorGuard, as when ShowQuery calls FillGrid, therefore leaves the outer wait cursor in place.
struct CursorGuard {
    CursorGuard() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorGuard() { QApplication::restoreOverrideCursor(); }
};

// The code comes from the data module when there is one, else from the application info.
// BuildGrid, DefineColumns and the unit menu all branch on this answer: the two codes get the
// colour/size set-up and no unit conversion.
bool isTradeFzOrMy()
{
    const QString& t = DataModule1 ? DataModule1->TradeCode : AppInfo().IndustryCode;
    return t == QLatin1String("FZ") || t == QLatin1String("MY");
}

} // namespace

// Children are built top to bottom into the root layout, then the signals are connected, then the
// toolbar is built. FormCreate comes after that because it works on controls that must already
// exist.
TfrmBaseQueryForm::TfrmBaseQueryForm(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmBaseQueryForm"));
    setWindowTitle(QStringLiteral("通用进销存查询"));
    FormStyle = fsMDIChild;
    resize(1024, 693);
    // Filters and fills go through this pointer and not through QueryDataSet itself. FillGrid
    // compares the two, since a list loaded in part can only be shown in two parts from
    // QueryDataSet.
    FilterDataSet = &QueryDataSet;
    QueryDataSet.Name = QStringLiteral("QueryDataSet");
    QueryDataSet.ProviderName = QStringLiteral("QueryProvider");
    SQLDataSet.Name = QStringLiteral("SQLDataSet");
    SQLDataSet.ProviderName = QStringLiteral("QueryProvider2");
    BaseBasicDataSet.Name = QStringLiteral("BaseBasicDataSet");
    BaseBasicDataSet.ProviderName = QStringLiteral("BasicProvider");
    QueryMedExDataSet.Name = QStringLiteral("QueryMedExDataSet");
    QueryMedExDataSet.ProviderName = QStringLiteral("DataSetProvider");
    bindDataSets();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    TBToolbar1 = new QToolBar(QStringLiteral("功能按钮窗口"), this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    TBToolbar1->setFloatable(false);
    TBToolbar1->setMovable(false);
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    root->addWidget(TBToolbar1);

    pnlTitle = new QWidget(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFixedHeight(49);
    pnlTitle->setAutoFillBackground(true);
    pnlTitle->setStyleSheet(QStringLiteral("#pnlTitle { background: white; }"));
    auto* title = new QHBoxLayout(pnlTitle);
    lblCaption = new QLabel(pnlTitle);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont capFont = lblCaption->font();
    capFont.setPointSize(14);
    capFont.setBold(true);
    lblCaption->setFont(capFont);
    title->addWidget(lblCaption);
    title->addStretch();
    auto* right = new QVBoxLayout;
    auto* companyRow = new QHBoxLayout;
    lblCompany = new QLabel(QStringLiteral("选择公司"), pnlTitle);
    cbxCompany = new QComboBox(pnlTitle);
    cbxCompany->setObjectName(QStringLiteral("cbxCompany"));
    lblCompany->hide();
    cbxCompany->hide();
    companyRow->addWidget(lblCompany);
    companyRow->addWidget(cbxCompany);
    auto* findRow = new QHBoxLayout;
    lblSpeedFind = new QLabel(QStringLiteral("快速过滤"), pnlTitle);
    edtSpeedFind = new QLineEdit(pnlTitle);
    edtSpeedFind->setObjectName(QStringLiteral("edtSpeedFind"));
    cbxShowPicture = new QCheckBox(QStringLiteral("点击显示图片"), pnlTitle);
    cbxShowPicture->hide();
    findRow->addWidget(lblSpeedFind);
    findRow->addWidget(edtSpeedFind);
    findRow->addWidget(cbxShowPicture);
    right->addLayout(companyRow);
    right->addLayout(findRow);
    title->addLayout(right);
    root->addWidget(pnlTitle);

    SplitterTree = new QSplitter(Qt::Horizontal, this);
    SplitterTree->setObjectName(QStringLiteral("SplitterTree"));
    TreeView = new QTreeWidget(SplitterTree);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setRootIsDecorated(false);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->resize(148, TreeView->height());
    TreeView->hide();
    MainGrid = new TStringExGrid(SplitterTree);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect + goColSizing + goColMoving);
    MainGrid->SetDrawFooter(true);
    MainGrid->SortOptions.CanSort = true;
    MainGrid->SortOptions.SortStyle = ssCustom;
    MainGrid->AutoColWidth = true;
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->setToolTip(QStringLiteral("明细数据"));
    MainGrid->BusinessMode = bmQueryGrid;
    // The link grid runs beside the main one with the same row numbers and keeps the keys of each
    // row. Columns 1 and 2 have fixed headings, so it needs at least three columns; BuildGrid
    // keeps to the same minimum.
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        if (link->ColCount() < 3)
            link->SetColCount(3);
        link->SetCells(1, 0, QStringLiteral("商品ID"));
        link->SetCells(2, 0, QStringLiteral("IndexID"));
        link->PrintFlag = 1;
        link->GridCol(2)->PrintFlag = 1;
    }
    GridImage = new QLabel(SplitterTree);
    GridImage->setObjectName(QStringLiteral("GridImage"));
    GridImage->setFixedWidth(200);
    GridImage->setAlignment(Qt::AlignCenter);
    GridImage->setCursor(Qt::PointingHandCursor);
    GridImage->hide();
    // A splitter numbers its children in the order they were created: tree 0, grid 1, picture 2.
    // Index 1 gives the spare width to the grid, so creating another child before it would stretch
    // the wrong one.
    SplitterTree->setStretchFactor(1, 1);
    root->addWidget(SplitterTree, 1);

    pnlButtomBar = new QWidget(this);
    pnlButtomBar->setObjectName(QStringLiteral("pnlButtomBar"));
    pnlButtomBar->setFixedHeight(32);
    pnlButtomBar->hide();
    root->addWidget(pnlButtomBar);

    pnlStatus = new QWidget(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    auto* status = new QHBoxLayout(pnlStatus);
    status->setContentsMargins(4, 2, 4, 2);
    status->addWidget(new QLabel(QStringLiteral("分类路径："), pnlStatus));
    lblStatus = new QLabel(pnlStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    status->addWidget(lblStatus, 1);
    root->addWidget(pnlStatus);

    TimerTree = new QTimer(this);
    TimerTree->setObjectName(QStringLiteral("TimerTree"));
    TimerTree->setInterval(200);
    TimerTree->setSingleShot(false);
    connect(TimerTree, &QTimer::timeout, this, &TfrmBaseQueryForm::TimerTreeTimer);
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { TreeViewChange(); });
    // Starting a running timer would begin its 200 ms again, so a double click starts it only when
    // it is idle. Before TreeReady is set, a double click does nothing.
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (TreeReady && !TimerTree->isActive())
            TimerTree->start();
    });

    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { MainGridKeyDown(key); };
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        MainGridMouseDown(b, x, y);
    };
    MainGrid->OnDblClick = [this](QObject*) { OpenRow(); };
    MainGrid->OnClick = [this](QObject*) { MainGridClick(); };
    MainGrid->OnClickMenuEvent = [this](QObject* item, bool& can) { MainGridClickMenuEvent(item, can); };
    MainGrid->OnHeaderDblClick = [](int, bool& canLock) { canLock = true; };
    connect(edtSpeedFind, &QLineEdit::returnPressed, this, &TfrmBaseQueryForm::edtSpeedFindEnter);
    connect(cbxShowPicture, &QCheckBox::clicked, this, &TfrmBaseQueryForm::cbxShowPictureClick);

    // The toolbar comes before everything below that looks at its actions or calls ToolItem and
    // uses the result at once.
    buildToolbar();
    buildGridModeButtons();
    FormCreate();

    // The look of the query windows after the base creation step.
    lblStatus->clear();
    const int mode = LookSettings().ToolShowMode;
    // Icon-only mode also blanks the item texts, besides changing the button style. Separators are
    // left alone.
    for (QAction* a : TBToolbar1->actions()) {
        if (a->isSeparator())
            continue;
        if (mode == 2)
            a->setText(QString());
    }
    TBToolbar1->setToolButtonStyle(mode == 1 ? Qt::ToolButtonTextOnly
                                   : mode == 2 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    // The bottom bar is built last, when the texts and the visibility of the toolbar items are
    // settled for this workstation.
    const int brand = Brand().BrandKind;
    if (brand == 2 || brand == 4) {
        pnlTitle->setStyleSheet(QStringLiteral("#pnlTitle { background: rgb(216, 225, 234); }"));
        if (brand == 2) {
            ToolItem(QStringLiteral("tbHelp"))->setVisible(false);
            ToolItem(QStringLiteral("tbMemo"))->setVisible(false);
        }
        BuildBottomButtons(pnlButtomBar, TBToolbar1);
    }
}

TfrmBaseQueryForm::~TfrmBaseQueryForm() = default;

// Without a data module the datasets get a null connection. The constructor calls this, and
// ShowQuery calls it again, so a window created before the data module existed is connected by the
// time it queries.
void TfrmBaseQueryForm::bindDataSets()
{
    TSocketConnection* c = DataModule1 ? &DataModule1->ComConnect : nullptr;
    // The braces need one pointer type for all entries, hence the cast of the last one.
    for (TClientDataSet* ds : {&QueryDataSet, &SQLDataSet, &BaseBasicDataSet,
                               static_cast<TClientDataSet*>(&QueryMedExDataSet)})
        ds->RemoteServer = c;
}

// A name that was not registered gives null. Several callers here use the result without a check,
// so the names tbHelp, tbMemo, tbTree and tbUnit must stay registered.
QAction* TfrmBaseQueryForm::ToolItem(const QString& name) const { return m_items.value(name); }

// Posts a message to this window itself; event() takes it and calls RefreshMessage, which loads
// and fills again.
void TfrmBaseQueryForm::PostRefresh() { PostWindowMessage(this, kMsgQueryRefresh, 0); }

bool TfrmBaseQueryForm::event(QEvent* e)
{
    if (e->type() == TWindowMessageEvent::typeOf(kMsgQueryRefresh)) {
        RefreshMessage();
        return true;
    }
    return TfrmBaseForm::event(e);
}

// A modal window lets Esc through to the base class, where a dialog closes on it. Any other window
// accepts the key here, so that the dialog never sees it.
void TfrmBaseQueryForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        ToolItem(QStringLiteral("tbHelp"))->trigger();
        return;
    }
    // Esc belongs to the grid's class navigation, not to closing the window.
    if (e->key() == Qt::Key_Escape && !isModal()) {
        e->accept();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

void TfrmBaseQueryForm::FormShow()
{
    TfrmBaseForm::FormShow();
    // Runs after the inherited step on each show, so the item is hidden again even if something
    // made it visible in between.
    ToolItem(QStringLiteral("tbTree"))->setVisible(false);
}

void TfrmBaseQueryForm::closeEvent(QCloseEvent* e)
{
    // The width is saved only while the tree can be seen, so a window closed without its tree
    // keeps the width stored before. The key is the caption without its bracketed part, so all
    // variants of one window's title share a width.
    if (TreeView->isVisible())
        WriteClientIni(GetBaseCaption(), QString::number(TreeView->width()), QStringLiteral("TreeViewWidth"));
    CompanyIDs.reset();
    WriteWorkLog(windowTitle(), QStringLiteral("打开"), GetUserName() + QStringLiteral("打开") + windowTitle());
    TfrmBaseForm::closeEvent(e);
}

// ---------------------------------------------------------------------------------- hooks

void TfrmBaseQueryForm::AfterFillRow(int, const QString&, double) {}
// Called at the end of FillGrid even when there was no active dataset, so an override can't count
// on rows being there. Masked columns are overwritten only after it has run.
void TfrmBaseQueryForm::AfterFillGrid() {}
// Asked by ShowQuery under qoAskCondition; false ends ShowQuery before any data is loaded and
// before the window is shown.
bool TfrmBaseQueryForm::AskQueryCondition() { return true; }
bool TfrmBaseQueryForm::CanOpenRow() { return true; }
void TfrmBaseQueryForm::OpenRowDetail() {}

// Returns 1 on every path, also when the condition is declined or the load fails, so the result
// does not tell whether the window was shown. The filter pair and the class must be stored before
// BuildGrid, which derives ClassMode from the filter. Without qoAskCondition nothing is loaded
// here.
int TfrmBaseQueryForm::ShowQuery(int rightNo, const QString& filterValue, const QString& filterField,
                                 const QString& rootClassId)
{
    CursorGuard cursor;
    bindDataSets();
    RightNo = rightNo;
    FilterValue = filterValue;
    FilterField = filterField;
    ShownByShowQuery = true;
    RootClassID = rootClassId;
    CurClassID = rootClassId;
    DefineColumns();
    BuildGrid();
    // Lets pending paints and other events run before the query starts, while clicks and keys stay
    // queued, so that the user can't act on a half-prepared window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    WriteWorkLog(QueryTitle, QStringLiteral("打开"), GetUserName() + QStringLiteral("打开") + QueryTitle);
    if (hasOption(qoAskCondition)) {
        if (!AskQueryCondition())
            return 1;
        if (LoadData()) {
            FillGrid();
        } else {
            // A failed load leaves before ShowForm and ExecModal. The window is closed only when
            // its options ask for it; otherwise it stays as it is.
            if (hasOption(qoCloseOnLoadFail))
                close();
            return 1;
        }
    }
    if (hasOption(qoModal)) {
        setModal(true);
        ExecModal(*this);
    } else {
        MainGrid->setFocus();
        ShowForm();
    }
    return 1;
}

void TfrmBaseQueryForm::SetupQueryGrid()
{
    if (hasOption(qoClassTree)) {
        // Class browsing is on when either half of the filter pair is blank. With both given, the
        // window lists matching rows across the classes instead.
        ClassMode = IsBlank(FilterField) || IsBlank(FilterValue);
        ResetListMode();
    }
}

// Sets the column state that BuildGrid reads next. The colour/size mode buttons show only for the
// two trade codes with ColorSizeEnabled on.
void TfrmBaseQueryForm::DefineColumns()
{
    const bool gridModes = isTradeFzOrMy() && ColorSizeEnabled;
    for (QToolButton* b : {sbStandardGrid, sbMoreSizeGrid, sbMoreColorGrid, sbColorSzieGrid})
        b->setVisible(gridModes);
    appendEditionWareColumns();
    // Taken after the edition's columns were appended, so it counts them too, and before
    // BuildGrid, where the colour/size step may add its own.
    BaseColCount = DefColCount;
    CSColCount = 0;
    // Every colour/size position goes back to 0, the place of the row-number column, so that none
    // left by an earlier definition points at a column that has since moved or gone.
    for (int* pos : {&CSQtyCol, &CSAuxQtyCol, &CSAmountCol, &CSPriceCol, &CSDiscAmountCol, &CSDiscPriceCol,
                     &CSTaxAmountCol, &CSTaxPriceCol, &CSRetailAmountCol, &CSRetailPriceCol, &CSGiftQtyCol,
                     &CSGiftSellAmountCol, &CSGiftRetailAmountCol})
        *pos = 0;
    CSSpareCol.fill(0);
}

// Rebuilds the columns without losing an addition to the title. With QueryTitle 库存查询 and the title
// 库存查询【总仓】, BuildGrid leaves 库存查询; the old title starts with that, so it is put back. A title with
// a different start is not restored.
void TfrmBaseQueryForm::RedefineGrid()
{
    const QString before = windowTitle();
    DefineColumns();
    BuildGrid();
    // BuildGrid puts the plain title up: the rest of the one before goes back after it.
    if (before.startsWith(windowTitle()))
        setWindowTitle(before);
}

// Empties the grid and sets up its columns from Columns, in this order: colour/size columns,
// earlier hidden columns back in place, captions and names, types, hiding, and the user's layout.
// The data rows are gone afterwards, so a fill has to follow.
void TfrmBaseQueryForm::BuildGrid()
{
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    MainGrid->ClearAllRows();
    Columns[0].ColCaption = QStringLiteral("行号");
    if (isTradeFzOrMy()) {
        // The flag is cleared before the call so that only this run can set it. If it is set
        // afterwards, the method leaves before BeginUpdate, so no grid update stays open; the
        // title is already set and the rows are cleared.
        m_csAborted = false;
        SetupColorSizeColumns();
        if (m_csAborted)
            return;
    }
    // Keeps every index below inside the column definitions and leaves at least the row-number
    // column, even if a descendant set a count of 0.
    DefColCount = qBound(1, DefColCount, kMaxQueryColumns);
    MainGrid->BeginUpdate();
    // A hidden system column stands last: back to its place, so that the columns are set up in
    // their design order.
    for (int pos = 0; pos < MainGrid->ColCount() && pos < MainGrid->GridCols().Count();) {
        TGridCol* c = MainGrid->GridCol(pos);
        if (!c->IsSystemID) {
            ++pos;
            continue;
        }
        c->IsSystemID = false;
        MainGrid->ShowCol(pos); // moves it: the columns from its place on are looked at again
        // ShowCol shifts the columns between the old and the new place, so the scan starts over.
        // It still ends: each restart has cleared one IsSystemID flag, and nothing in the loop
        // sets one.
        pos = 0;
    }
    QStringList captions, names;
    for (int i = 0; i < DefColCount; ++i) {
        captions << Columns[size_t(i)].ColCaption;
        // A column without a field gets a name from its index, so that every column has one: index
        // 5 becomes Col5.
        names << (Columns[size_t(i)].ColField.isEmpty() ? QStringLiteral("Col%1").arg(i) : Columns[size_t(i)].ColField);
    }
    MainGrid->SetupGridCols(DefColCount, names, captions, {}, {}, {}, {}, {});
    // A grouped caption ("数量|库存数量") needs a header of two text lines.
    const int twoLines = 2 * MainGrid->fontMetrics().height();
    if (!captions.filter(QStringLiteral("|")).isEmpty() && MainGrid->HeaderHeight() < twoLines)
        MainGrid->SetHeaderHeight(twoLines + 6);
    if (MainGrid->ColCount() > 0)
        MainGrid->GridCol(0)->SetCaption(Columns[0].ColCaption);
    // The definition index is not the grid position once columns have moved, so each one is looked
    // up, and a column the grid does not have is skipped.
    for (int i = 0; i < DefColCount; ++i) {
        const int pos = MainGrid->GetColByColIndex(i);
        if (pos < 0)
            continue;
        TGridCol* c = MainGrid->GridCol(pos);
        c->SetDataTypePro(Columns[size_t(i)].ColDataType);
        c->SetControlType(Columns[size_t(i)].ColControlType);
        if (isTradeFzOrMy())
            c->DoubleHeaderHeight = 14;
    }
    // HideCol moves the column, so the position is looked up afresh in every round. The column
    // pointer is taken before the move: afterwards pos may belong to a neighbour, and the flag
    // would land on the wrong column. Index 0, the row number, is never hidden here.
    for (int j = DefColCount - 1; j >= 1; --j) {
        const int pos = MainGrid->GetColByColIndex(j);
        if (pos < 0)
            continue;
        TGridCol* c = MainGrid->GridCol(pos);
        if (Columns[size_t(j)].ColSystem) {
            MainGrid->HideCol(pos);
            c->IsSystemID = true;
        } else if (c->IsSystemID) {
            MainGrid->ShowCol(pos);
            c->IsSystemID = false;
        }
    }
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(qMax(3, LinkColCount));
    if (hasOption(qoClassTree)) {
        ClassMode = IsBlank(FilterField) || IsBlank(FilterValue);
        ResetListMode();
    }
    if (hasOption(qoUnitConvert) && !isTradeFzOrMy()) {
        ToolItem(QStringLiteral("tbUnit"))->setVisible(true);
        BuildUnitMenu();
    }
    // The mode number is the key, so each grid mode can have a column layout of its own. It is
    // loaded last, since the steps above would otherwise move and hide columns over it.
    MainGrid->LoadColCustom(QString::number(CSGridMode));
    MainGrid->EndUpdate();
}

// The base version only empties the grid and reports success. A descendant that fetches data
// returns false to stop the fill that would follow in ShowQuery and RefreshMessage.
bool TfrmBaseQueryForm::LoadData()
{
    MainGrid->ClearAllRows();
    return true;
}

// Applies the filter and turns an exception from it into false; the grid itself is not filled
// here.
bool TfrmBaseQueryForm::ShowQueryData()
{
    try {
        ApplyGridFilter();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Joins up to three conditions with AND: BaseFilter, the class and the filter pair. With class
// 00001, class mode asks for rows whose parent field equals it. List mode takes rows with a node
// sum of 0 and, under qoClassLike, a parent field beginning with 00001; a blank class or 00000
// adds no such limit. If nothing was joined, filtering is switched off.
void TfrmBaseQueryForm::ApplyGridFilter()
{
    QString f = BaseFilter;
    if (hasOption(qoClassTree)) {
        if (!IsBlank(f))
            f += QStringLiteral(" AND ");
        if (ClassMode) {
            f += ParentField + QLatin1Char('=') + QuotedSql(CurClassID);
        } else {
            f += NodeSumField + QStringLiteral("=0");
            if (hasOption(qoClassLike) && !IsBlank(CurClassID) && CurClassID != QLatin1String("00000"))
                f += QStringLiteral(" AND ") + ParentField + QStringLiteral(" LIKE ") + QuotedSql(CurClassID + QLatin1Char('%'));
        }
    }
    if (!IsBlank(FilterField) && !IsBlank(FilterValue)) {
        if (!IsBlank(f))
            f += QStringLiteral(" AND ");
        f += FilterField + QLatin1Char('=') + QuotedSql(FilterValue);
    }
    if (!FilterDataSet)
        return;
    FilterDataSet->SetFilter(f);
    FilterDataSet->SetFiltered(!IsBlank(f));
}

// Gives a number straight from the value, sparing the trip through text. False means the caller
// has to parse the text instead, as for strings, infinities, NaN and doubles too small to be
// normal.
bool QueryValueNumber(const QVariant& v, double& number)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d == 0) {
            number = 0.0; // a negative zero reads as "0"
            return true;
        }
        if (std::isnormal(d)) {
            number = d;
            return true;
        }
        return false;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        number = double(v.toLongLong());
        return true;
    default:
        return false;
    }
}

// A 64-bit value outside the range of int counts as read and gives 0: 3000000000 yields 0 and
// true, so the text is not parsed after it.
bool QueryValueInteger(const QVariant& v, int& number)
{
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int)
        return false;
    const qint64 n = v.toLongLong();
    number = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int(n) : 0;
    return true;
}

// The value is used only while the text is not empty, so a cell whose text was emptied is not
// brought back by the number behind it. With no value, or one that is not a number, the text is
// parsed.
double QueryCellNumber(const QVariant* value, const QString& text)
{
    double d = 0;
    if (value && !text.isEmpty() && QueryValueNumber(*value, d))
        return d;
    return ParseFloat(text);
}

double QueryCellNumber(const TField* field, const QString& text)
{
    return QueryCellNumber(field ? &field->Value() : nullptr, text);
}

int QueryCellInteger(const QVariant* value, const QString& text)
{
    int n = 0;
    if (value && !text.isEmpty() && QueryValueInteger(*value, n))
        return n;
    return ParseInt(text);
}

int QueryCellInteger(const TField* field, const QString& text)
{
    return QueryCellInteger(field ? &field->Value() : nullptr, text);
}

namespace basequeryfill {

// How a column's text is made from the field's text.
enum CellFormat : char { cfText, cfInteger, cfQuantity, cfPrice, cfAmount, cfUnits };

// The data type decides first. Only a type not listed falls to the default, where a currency
// control makes an amount and a unit mode other than umText makes a unit column.
CellFormat formatOf(const TQueryColumn& c)
{
    switch (c.ColDataType) {
    case dpInteger: return cfInteger;
    case dpQuantity: return cfQuantity;
    case dpPrice: return cfPrice;
    case dpCurrency: return cfAmount;
    default:
        if (c.ColControlType == ctCurrency)
            return cfAmount;
        return c.ColUnitMode != umText ? cfUnits : cfText;
    }
}

// Any format other than quantity or price gets the amount's decimals, so it is meant for those
// three number formats only.
int decimalKindOf(CellFormat f)
{
    return f == cfQuantity ? dkQuantity : f == cfPrice ? dkPrice : dkAmount;
}

// The cell's text from the hook's text; `number` is the value that text was made from (null
// when it was not made from a number). The unit columns need their row's unit and are not here.
QString formatted(CellFormat f, const QVariant* number, const QString& text)
{
    switch (f) {
    case cfInteger: return QString::number(QueryCellInteger(number, text));
    case cfQuantity:
    case cfPrice:
    case cfAmount: return RoundByKindText(decimalKindOf(f), QueryCellNumber(number, text));
    default: return text;
    }
}

// The text a field's value gives the hook: a bill type's name, else the field's own text.
QString hookText(const QVariant& v, bool billType)
{
    if (TField::ValueIsNull(v))
        return QString();
    if (!billType)
        return TField::ValueText(v);
    // A type number of 0 or less, or a text that parses to one, gives an empty cell and no name
    // lookup.
    const int type = ParseInt(TField::ValueText(v));
    return type > 0 ? ycb::GetBillTypeName(type) : QString();
}

// The fill's cells made when first read, from the rows as the fill saw them: the same text the
// fill would have written at once.
class QueryCellSource final : public TRowsCellSource {
public:
    // One entry per bound column. Its index in the list is the source column number that
    // SetColumnSource gives the grid, so entries may only be appended while a fill is binding
    // columns.
    struct Column {
        int field = -1; // -1: the row number of a list in two parts, its record + 1
        bool billType = false;
        CellFormat format = cfText;
    };
    std::vector<Column> columns;

protected:
    QString RecordText(int record, int sourceCol) const override
    {
        if (sourceCol >= int(columns.size()))
            return QString();
        const Column& c = columns[size_t(sourceCol)];
        // Records count from 0 and rows from 1: record 1000 shows 1001.
        if (c.field < 0)
            return QString::number(record + 1);
        const QVariant& v = rows->cell(record, c.field);
        if (!c.billType && !TField::ValueIsNull(v)) {
            // A number the value alone gives needs no text of its own first.
            double d = 0;
            int n = 0;
            if (c.format == cfInteger && QueryValueInteger(v, n))
                return QString::number(n);
            if (c.format != cfText && c.format != cfInteger && QueryValueNumber(v, d))
                return RoundByKindText(decimalKindOf(c.format), d);
            return formatted(c.format, &v, TField::ValueText(v));
        }
        // Nulls and bill types come here. No number goes along, because the text of a bill type is
        // its name and not the value; a null passes as empty text through the same formatting as
        // in a direct fill.
        return formatted(c.format, nullptr, hookText(v, c.billType));
    }
};

} // namespace basequeryfill

// A negative field index, meaning no such field, gives 0. A cell that has no ready number is
// converted from its value.
double TRowsCellSource::FieldNumber(int record, int field) const
{
    double d = 0;
    if (field < 0 || rows->cellNumber(record, field, &d))
        return d;
    return TField::ValueFloat(rows->cell(record, field));
}

QString TRowsCellSource::FieldText(int record, int field) const
{
    return field < 0 ? QString() : TField::ValueText(rows->cell(record, field));
}

QString TFieldTextCellSource::RecordText(int record, int sourceCol) const
{
    return sourceCol < int(fields_.size()) ? TField::ValueText(rows->cell(record, fields_[size_t(sourceCol)]))
                                           : QString();
}

// Returns a reference to one static value, so an assignment through it changes the limit for every
// query window from the next pull on.
int& QueryListFirstRows()
{
    static int rows = 1000;
    return rows;
}

// For calls that take no row limit: the limit is dropped and the same call runs for the first rows
// and for the whole list.
int TfrmBaseQueryForm::PullQueryList(const QString& provider, std::function<int()> call)
{
    return PullQueryList(provider, std::function<int(int)>([call = std::move(call)](int) { return call(); }));
}

// Loads the first rows into QueryDataSet and notes whether there are more. With a limit of 1000
// and 2500 rows in all, 1000 are loaded, ListRows becomes 2500 and the two pull functions are set.
// If all rows came at once, or the call failed, ListRows stays -1 and the sums are dropped. The
// result is that of the first call.
int TfrmBaseQueryForm::PullQueryList(const QString& provider, std::function<int(int firstRows)> call)
{
    // State from an earlier list is cleared before the call, so that a failure or exception can't
    // leave the old list's pull functions attached to new rows.
    ListRows = -1;
    FetchWholeList = {};
    PullWholeList = {};
    int whole = -1;
    const int firstRows = QueryListFirstRows();
    const int r = PullFirstRows(QueryDataSet, provider, [&] { return call(firstRows); }, firstRows, &whole, &WholeListSums);
    if (r < 0 || !QueryDataSet.Active() || whole <= QueryDataSet.RecordCount()) {
        WholeListSums.clear();
        return r;
    }
    ListRows = whole;
    PullWholeList = WholeListPull(provider, std::move(call));
    // Pulls into a dataset of its own, so QueryDataSet and its current record stay untouched. It
    // keeps its own copy of the pull function, which still works after the members are cleared,
    // and a guarded pointer to the window, whose hook is skipped if the window is gone. A failed
    // pull gives null.
    FetchWholeList = [pull = PullWholeList, self = QPointer<TfrmBaseQueryForm>(this), loaded = QueryDataSet.RecordCount()]()
        -> std::shared_ptr<const wire::RowSet> {
        TClientDataSet all;
        if (!pull(all))
            return nullptr;
        if (self && all.Rows())
            self->AfterFetchWholeList(*all.Rows(), loaded);
        return all.Rows();
    };
    return r;
}

// The function returned depends on no window: it carries the provider and the call with it. It
// passes 0 as the row limit, and a negative result, an inactive dataset or an exception all come
// back as false.
std::function<bool(TClientDataSet&)> TfrmBaseQueryForm::WholeListPull(const QString& provider,
                                                                    std::function<int(int firstRows)> call)
{
    return [provider, call = std::move(call)](TClientDataSet& into) {
        try {
            return PullPrepared(into, provider, [&] { return call(0); }) >= 0 && into.Active();
        } catch (const std::exception&) {
            return false;
        }
    };
}

// Ends the two-part state and then pulls the complete list into the given dataset. The member is
// emptied before the function runs, so each list is pulled this way once at most; with nothing to
// pull, the dataset is left as it is.
void TfrmBaseQueryForm::TakeWholeList(TClientDataSet& into)
{
    ListRows = -1;
    FetchWholeList = {};
    WholeListSums.clear();
    if (PullWholeList)
        std::exchange(PullWholeList, {})(into);
}

// Writes the sum with the decimals the column itself uses, so that a fixed footer looks like one
// the grid adds up.
void TfrmBaseQueryForm::FixColSum(int col, double sum)
{
    if (col < 0 || col >= MainGrid->ColCount())
        return;
    int decimals = 0;
    bool fixed = false;
    MainGrid->ColumnPattern(col, decimals, fixed);
    FixColSumText(col, gridnum::formatDecimals(sum, decimals, fixed));
}

// Takes a grid position, not a definition index, and ignores one outside the grid. The position is
// remembered so that ReleaseColSums can free the column before the next fill.
void TfrmBaseQueryForm::FixColSumText(int col, const QString& text)
{
    if (col < 0 || col >= MainGrid->ColCount())
        return;
    MainGrid->GridCol(col)->FixColSumValue = true;
    MainGrid->GridCol(col)->ColSumValue = text;
    FixedSumCols.push_back(col);
}

// Lets the grid add up these footers itself again. The list is emptied as it is read, and a
// position beyond the present column count, possible after a rebuild with fewer columns, is
// skipped.
void TfrmBaseQueryForm::ReleaseColSums()
{
    for (int p : std::exchange(FixedSumCols, {}))
        if (p < MainGrid->ColCount())
            MainGrid->GridCol(p)->FixColSumValue = false;
}

// The sums are keyed by field index. An unknown field, or one without a sum, gives 0.
double TfrmBaseQueryForm::WholeListSum(const char* name) const
{
    const TField* f = QueryDataSet.FindField(QLatin1String(name));
    return f ? WholeListSums.value(f->Index()).toDouble() : 0.0;
}

// Writes the rows of FilterDataSet into the main grid and the row keys into the link grid. Columns
// that need neither a hook nor a unit are bound to a cell source and made when read; the rest are
// written in the row loop. Always returns 1, also when no dataset is active and the old rows stay.
int TfrmBaseQueryForm::FillGrid()
{
    FillGuard guard(this, MainGrid);
    ApplyGridFilter();
    TClientDataSet* ds = FilterDataSet;
    // A two-part list needs cells made on reading, rows straight from QueryDataSet, and no filter
    // or sort, since those would act on the loaded rows alone. If one of these is missing, the
    // whole list is pulled and the filter applied again to the new rows. A ListRows of -1 never
    // enters here.
    const bool lazyFill = LazyCells && !(CSGridMode >= 2 && CSGridMode <= 4) && !OnFormatCell;
    if (ListRows > QueryDataSet.RecordCount() &&
        (!lazyFill || ds != &QueryDataSet || ds->Filtered() || !ds->IndexFieldNames().isEmpty())) {
        // This fill lists only rows it has: the list comes whole first.
        TakeWholeList();
        ApplyGridFilter();
        ds = FilterDataSet;
    }
    ReleaseColSums();
    if (ds && ds->Active()) {
        MainGrid->ClearAllRows();
        ds->First();
        // Positions and fields are looked up once per fill, not once per cell.
        std::vector<int> pos(size_t(DefColCount), -1);
        std::vector<TField*> fields(size_t(DefColCount), nullptr);
        std::vector<int> billTypeField(size_t(DefColCount), 0);
        for (int j = 1; j < DefColCount; ++j) {
            pos[size_t(j)] = MainGrid->GetColByColIndex(j);
            const QString& name = Columns[size_t(j)].ColField;
            if (!IsBlank(name) && !name.contains(QLatin1String("CS_Detail_")))
                fields[size_t(j)] = ds->FindField(name);
            billTypeField[size_t(j)] = name.compare(QLatin1String("BillType"), Qt::CaseInsensitive) == 0
                                           || name.compare(QLatin1String("SaleBillType"), Qt::CaseInsensitive) == 0;
        }
        TStringExGrid* link = MainGrid->LinkGrid();
        enum LinkKind : char { lkNone, lkRecNo, lkRowNo, lkField };
        std::vector<TField*> linkFields(size_t(qMax(0, LinkColCount)), nullptr);
        std::vector<char> linkKinds(size_t(qMax(0, LinkColCount)), lkNone);
        for (int i = 0; i < LinkColCount; ++i) {
            const QString& lf = LinkField[size_t(i)];
            if (IsBlank(lf))
                continue;
            if (lf == QLatin1String("RecNo")) {
                linkKinds[size_t(i)] = lkRecNo;
            } else if (lf == QLatin1String("RowNo")) {
                linkKinds[size_t(i)] = lkRowNo;
            } else {
                linkKinds[size_t(i)] = lkField;
                linkFields[size_t(i)] = ds->FindField(lf);
            }
        }
        TField* nodeSum = hasOption(qoClassTree) && ClassMode ? ds->FindField(NodeSumField) : nullptr;
        const int posZero = MainGrid->GetColByColIndex(0);
        // Units are looked up by row through the link grid, so without a field for link column 1
        // no row unit is asked for.
        const bool rowUnits = hasOption(qoUnitConvert) && !IsBlank(LinkField[1]);
        const bool colorSizeCells = CSGridMode >= 2 && CSGridMode <= 4;
        // Cells the window's hook does not see are made when first read. A colour/size run
        // spans several records in one row, so those fills write every cell at once.
        const bool lazy = LazyCells && !colorSizeCells && !OnFormatCell;
        const int loaded = ds->RecordCount();
        const bool parted = lazy && ListRows > loaded && FetchWholeList && !ds->Filtered() && ds->IndexFieldNames().isEmpty();
        // Two rows more than the list, and never fewer than 28: 10 records give 28 rows, 100 give
        // 102. A two-part list gets its full length now, before the rest is fetched.
        MainGrid->SetRowCount(qMax(28, (parted ? ListRows : loaded) + 2));
        std::vector<char> lazyCol(size_t(DefColCount), 0);
        std::vector<char> lazyLink(size_t(qMax(0, LinkColCount)), 0);
        // Drops the bindings of the previous fill in both grids. Otherwise a column written
        // directly this time would still read from an old source column.
        for (int c = 0; c < MainGrid->ColCount(); ++c)
            MainGrid->SetColumnSource(c, -1);
        if (link)
            for (int c = 0; c < link->ColCount(); ++c)
                link->SetColumnSource(c, -1);
        if (lazy) {
            auto source = std::make_shared<basequeryfill::QueryCellSource>();
            source->rows = ds->Rows();
            for (int j = 1; j < DefColCount; ++j) {
                const TQueryColumn& c = Columns[size_t(j)];
                const basequeryfill::CellFormat format = basequeryfill::formatOf(c);
                if (!fields[size_t(j)] || pos[size_t(j)] < 0 || IsBlank(c.ColField) || format == basequeryfill::cfUnits)
                    continue;
                lazyCol[size_t(j)] = 1;
                // The size of the list before the append is the index of the entry added on the
                // next line, so these two steps must keep their order.
                MainGrid->SetColumnSource(pos[size_t(j)], int(source->columns.size()));
                source->columns.push_back({fields[size_t(j)]->Index(), bool(billTypeField[size_t(j)]), format});
            }
            if (link) {
                for (int i = 0; i < LinkColCount && i < link->ColCount(); ++i) {
                    if (linkKinds[size_t(i)] != lkField || !linkFields[size_t(i)])
                        continue;
                    lazyLink[size_t(i)] = 1;
                    link->SetColumnSource(i, int(source->columns.size()));
                    source->columns.push_back({linkFields[size_t(i)]->Index(), false, basequeryfill::cfText});
                }
                // Both grids share one source. The link grid gets its copy here, because the
                // pointer is moved into the main grid further down.
                link->SetCellSource(source);
            }
            if (parted) {
                // The rows not yet fetched are numbered by their records, the others as written.
                if (posZero >= 0) {
                    MainGrid->SetColumnSource(posZero, int(source->columns.size()));
                    source->columns.push_back({-1, false, basequeryfill::cfText});
                }
                // Gives the source the means to get the remaining rows when one of them is needed.
                // A fill that has all its rows leaves this unset.
                source->fetchWhole = FetchWholeList;
                // The footers of the rows not yet fetched: the whole list's sums.
                for (int j = 1; j < DefColCount && !WholeListSums.isEmpty(); ++j) {
                    const int p = pos[size_t(j)];
                    // Only columns read from the source get a fixed footer, and only if a sum came
                    // for their field; an invalid value leaves the footer to the grid.
                    const QVariant sum = lazyCol[size_t(j)] ? WholeListSums.value(fields[size_t(j)]->Index()) : QVariant();
                    if (sum.isValid())
                        FixColSum(p, sum.toDouble());
                }
            }
            MainGrid->SetCellSource(std::move(source));
        } else {
            MainGrid->SetCellSource(nullptr);
            if (link)
                link->SetCellSource(nullptr);
        }
        if (lazy) {
            // One record a row: every row's record given at once, before the rows are written.
            std::vector<int> records;
            records.reserve(size_t(parted ? ListRows : loaded));
            // With 1000 rows loaded of 2500, the walk collects the loaded records and the loop
            // after it adds 1000 to 2499, so grid row 1001 stands for record 1000. The walk ends
            // at Eof, so the dataset has to go back to its first record or the row loop would do
            // nothing.
            for (; !ds->Eof(); ds->Next())
                records.push_back(ds->CurrentRow());
            for (int r = loaded; parted && r < ListRows; ++r)
                records.push_back(r);
            ds->First();
            MainGrid->SetRowRecords(1, records);
            if (link)
                link->SetRowRecords(1, records);
        }
        int row = 1;
        // Also runs when cells are made on reading, for the row numbers, the unit columns and
        // AfterFillRow. In a two-part list it covers the loaded rows only.
        while (!ds->Eof()) {
            QString unitName;
            double rate = 1;
            if (link) {
                for (int i = 0; i < LinkColCount; ++i) {
                    if (lazyLink[size_t(i)])
                        continue;
                    QString v;
                    switch (linkKinds[size_t(i)]) {
                    // This continue goes on to the next link column, so a column without a field
                    // is not written at all.
                    case lkNone: continue;
                    case lkRecNo: v = QString::number(ds->RecNo()); break;
                    case lkRowNo: v = QString::number(row); break;
                    default:
                        if (TField* f = linkFields[size_t(i)])
                            v = f->AsString(); // empty for a null
                        break;
                    }
                    link->SetCells(i, row, v);
                }
            }
            // The link cells of this row had to be written or bound before this, since the unit
            // belongs to the item named there. A row without a unit falls back to a blank name and
            // a rate of 1.
            if (rowUnits && !GetRowUnit(row, UnitNo, rate, unitName)) {
                unitName.clear();
                rate = 1;
            }
            QString rowNo = QString::number(row);
            // In class mode the arrow marks a row whose node sum is not 0: row 3 then reads 3 ↓.
            if (nodeSum && ParseInt(nodeSum->AsString()) != 0)
                rowNo += QStringLiteral(" ↓");
            MainGrid->SetCells(posZero, row, rowNo);
            for (int j = 1; j < DefColCount; ++j) {
                if (lazyCol[size_t(j)])
                    continue;
                const TQueryColumn& c = Columns[size_t(j)];
                TField* f = fields[size_t(j)];
                QString text;
                // The field whose value the text is, for number columns to round from directly.
                const TField* numberField = nullptr;
                if (f) {
                    text = basequeryfill::hookText(f->Value(), billTypeField[size_t(j)]);
                    // A bill type shows its name, which the number behind it must not replace, and
                    // a null has no number to round.
                    if (!billTypeField[size_t(j)] && !f->IsNull())
                        numberField = f;
                }
                bool handled = false;
                // The hook is called for every column not bound to the source, even one with no
                // field or no place in the grid. It may set the text or report the cell as
                // handled, and then nothing is written here.
                if (OnFormatCell)
                    OnFormatCell(j, row, handled, text, rate, unitName);
                if (IsBlank(c.ColField) || handled || pos[size_t(j)] < 0)
                    continue;
                const basequeryfill::CellFormat format = basequeryfill::formatOf(c);
                if (format == basequeryfill::cfUnits)
                    text = FormatUnitQty(MainGrid, row, c.ColUnitMode, unitName, rate, text);
                else
                    text = basequeryfill::formatted(format, numberField ? &numberField->Value() : nullptr, text);
                MainGrid->SetCells(pos[size_t(j)], row, text);
            }
            // A colour/size run spans several records; the step then leaves the dataset on the
            // first record after it.
            const bool moved = colorSizeCells && FillColorSizeGroup(CSGridMode, *ds, rate, unitName, row);
            AfterFillRow(row, unitName, rate);
            ++row;
            // Stepping again after a colour/size run would skip the first record of the next one.
            if (!moved)
                ds->Next();
        }
    }
    AfterFillGrid();
    // Runs after the hooks, so nothing they wrote stays in a masked column. The type becomes
    // string because the dots are not a number, and every row below the header gets them, blank
    // ones included.
    for (int j = DefColCount - 1; j >= 1; --j) {
        if (!Columns[size_t(j)].ColMasked)
            continue;
        const int p = MainGrid->GetColByColIndex(j);
        if (p < 0)
            continue;
        MainGrid->GridCol(p)->SetDataTypePro(dpString);
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            MainGrid->SetCells(p, r, QStringLiteral("..."));
    }
    return 1;
}

// Reached through PostRefresh and event(). If the load reports false, the grid is not filled.
void TfrmBaseQueryForm::RefreshMessage()
{
    if (LoadData())
        FillGrid();
}

void TfrmBaseQueryForm::FillFareTypeCombo(QComboBox* combo)
{
    SQLDataSet.Close();
    SQLDataSet.SetFilter(QString());
    SQLDataSet.Params.Clear();
    // On a failed query the combo keeps the items it had; it is cleared only once the answer is
    // in.
    const int r = PrepareSQLInto(SQLDataSet, QStringLiteral("Select * From AAAAADX Where TableName = 'FareTypeInfo' "));
    if (r < 0 || !combo)
        return;
    combo->clear();
    // The blank first entry lets the user choose no type, and it is there even when the table
    // gives no rows.
    combo->addItem(QString());
    if (SQLDataSet.Active()) {
        // The field is looked up once, and its text follows the dataset's current record through
        // the loop.
        TField& name = SQLDataSet.FieldByName(QStringLiteral("LongName"));
        for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next())
            combo->addItem(name.AsString());
    }
}

// Cuts the title at the first bracket: 库存查询【总仓】 gives 库存查询. A title without one is returned whole.
QString TfrmBaseQueryForm::GetBaseCaption() const
{
    const QString caption = windowTitle();
    const int i = caption.indexOf(QStringLiteral("【"));
    return i < 0 ? caption : caption.left(i);
}

// Puts one definition back to its defaults and ignores an index outside the array. The grid keeps
// its columns until BuildGrid runs again.
void TfrmBaseQueryForm::ClearColumnDef(int i)
{
    if (i >= 0 && i < kMaxQueryColumns)
        Columns[size_t(i)] = TQueryColumn();
}
