/*
 * Shows one kind of master data as a class tree beside a grid of records, and runs the commands on
 * them. The kind letter picks the table, the columns and the commands on offer, and missing rights
 * then hide more of those. Data takes one path: LoadAndFillClass fetches into m_data and
 * FillKindRows writes the visible grid together with a link grid that holds ids, levels and child
 * counts under the same row numbers. Commands find their record through the link grid, so both
 * grids must stay in step. What is fetched depends on m_currentClass, m_classNav (class by class
 * or flat list) and m_search.
 */
#include "masterdata/BasicInfoList.h"

#include "masterdata/PartnerAdvance.h"

#include "controls/grid/StringExGrid.h"
#include "controls/grid/GridCol.h"
#include "controls/print/PrintMenu.h"
#include "forms/EditInputBox.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/util/NumberUtils.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/WindowMessage.h"
#include "core/util/TextUtils.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/PartnerDocs.h"
#include "masterdata/PositionEdit.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/uBasicInfoSearchBox.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// RowChanged posts this message when a merge target is picked, and event() answers it by calling
// MergeBasicInfo.
constexpr int kMsgMerge = 1125;
// SelfID of the root class. Other ids grow by five characters a level, so cutting the last five
// gives the parent: "0000100002" lies in "00001". First-level ids are five characters long
// themselves and do not start with the root's id, so code that climbs or filters treats the root
// as a special case.
const QString kRoot = QStringLiteral("00000");
// Columns of the link grid. FillKindRows writes lSelf to lAllot by position from its linkFields
// array, so the two orders must stay equal. lDelete is a scratch mark used during a deletion, and
// lPic is filled for kinds P, N and H alone.
enum Link { lRow = 0, lSelf, lIndex, lLevel, lSum, lParent, lAllot, lDelete, lPic };
// A grid row dragged onto the class tree carries its SelfID under this type.
const QString kRowMime = QStringLiteral("application/x-ycb-basicinfo-row");
} // namespace

// Returns null when the first load fails. The window is then not deleted here: ShowBasicInfoData
// has already closed it, and the delete-on-close attribute, which must therefore be set before the
// load, disposes of it.
TfrmBasicInfo* ShowBasicInfoList(int rightsModule, QChar kind, const QString& rootId, int extra, QWidget* parent)
{
    auto* w = new TfrmBasicInfo(rightsModule, kind, rootId, extra, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!w->ShowBasicInfoData())
        return nullptr;
    w->show();
    return w;
}

// Builds the widgets and applies kind and rights, but loads no records; ShowBasicInfoData does
// that. An empty rootId means the whole table. m_currentClass is copied from m_rootId, so m_rootId
// has to be declared before it in the class, because members are initialised in declaration order.
TfrmBasicInfo::TfrmBasicInfo(int rightsModule, QChar kind, const QString& rootId, int extra, QWidget* parent)
    : QWidget(parent), m_module(rightsModule), m_kind(kind), m_extra(extra), m_table(GetBasicInfoTable(kind)),
      m_rootId(rootId.isEmpty() ? kRoot : rootId), m_currentClass(m_rootId), m_data(std::make_unique<TClientDataSet>())
{
    m_data->ProviderName = QStringLiteral("BasicProvider");
    // tbQueryClick hands out entries 0 to 7 by index, so the list must keep its eight slots even
    // while no search has been made.
    SearchCriteria = QStringList(8, QString());
    auto* layout = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    auto act = [this](const QString& text, const QKeySequence& key, void (TfrmBasicInfo::*slot)()) {
        QAction* a = ToolBar->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tbAdd = act(QStringLiteral("增加"), QKeySequence(Qt::Key_Insert), &TfrmBasicInfo::tbAddClick);
    tbCopyAdd = act(QStringLiteral("复制"), QKeySequence(QStringLiteral("Alt+C")), &TfrmBasicInfo::tbCopyAddClick);
    tbEdit = act(QStringLiteral("修改"), QKeySequence(QStringLiteral("Alt+E")), &TfrmBasicInfo::tbEditClick);
    tbDel = act(QStringLiteral("删除"), QKeySequence(Qt::Key_Delete), &TfrmBasicInfo::tbDelClick);
    tbClass = act(QStringLiteral("分类"), QKeySequence(QStringLiteral("Alt+B")), &TfrmBasicInfo::tbClassClick);
    tbCut = act(QStringLiteral("剪切"), QKeySequence(QStringLiteral("Alt+X")), &TfrmBasicInfo::tbCutClick);
    tbPaste = act(QStringLiteral("粘贴"), QKeySequence(QStringLiteral("Alt+V")), &TfrmBasicInfo::tbPasteClick);
    tbBalance = act(QStringLiteral("合并"), QKeySequence(QStringLiteral("Alt+M")), &TfrmBasicInfo::tbBalanceClick);
    tbCommit = act(QStringLiteral("停用"), QKeySequence(QStringLiteral("Alt+G")), &TfrmBasicInfo::tbCommitClick);
    tbSave = act(QStringLiteral("保存顺序"), QKeySequence(QStringLiteral("Alt+S")), &TfrmBasicInfo::tbSaveClick);
    tbList = act(QStringLiteral("列表"), QKeySequence(QStringLiteral("Alt+L")), &TfrmBasicInfo::tbListClick);
    tbQuery = act(QStringLiteral("搜索"), QKeySequence(QStringLiteral("Alt+Q")), &TfrmBasicInfo::tbQueryClick);
    btnBatchCreate = act(QStringLiteral("批量生成"), QKeySequence(), &TfrmBasicInfo::btnBatchCreateClick);
    // The visibility set here depends on the kind. The setup functions called at the end of the
    // constructor can hide more commands but show none, so a command hidden here stays hidden.
    btnBatchCreate->setVisible(m_kind == 'O');
    tbBatchDiscount = act(QStringLiteral("批量修改"), QKeySequence(), &TfrmBasicInfo::tbBatchDiscountClick);
    tbBatchDiscount->setToolTip(QStringLiteral("批量修改指定分类下所有商品售价折扣"));
    tbBatchDiscount->setVisible(m_kind == 'P');
    tbSmall = act(QStringLiteral("群发"), QKeySequence(), &TfrmBasicInfo::tbSmallClick);
    tbSmall->setVisible(m_kind == 'B' || m_kind == 'C' || m_kind == 'E' || m_kind == 'F');
    tbTaxExport = act(QStringLiteral("上传档案"), QKeySequence(), &TfrmBasicInfo::tbTaxExportClick);
    tbTaxExport->setVisible(m_kind == 'P'
                            && (AppInfo().IndustryCode == QLatin1String("QX") || AppInfo().IndustryCode == QLatin1String("QP")));
    tbCompare = act(QStringLiteral("医保对码"), QKeySequence(), &TfrmBasicInfo::tbCompareClick);
    tbCompare->setObjectName(QStringLiteral("tbCompare"));
    tbCompare->setVisible(m_kind == 'P'
                          && (AppInfo().IndustryCode == QLatin1String("YY") || AppInfo().IndustryCode == QLatin1String("YX")));
    // Created without the act helper, which takes slots returning void, while tbCopyClick returns
    // the number of copied records. It is connected further down through a lambda that drops the
    // result.
    tbCopy = ToolBar->addAction(QStringLiteral("复制"));
    tbCopy->setObjectName(QStringLiteral("tbCopy"));
    tbCopy->setToolTip(QStringLiteral("复制到往来单位中"));
    tbCopy->setVisible(m_kind == 'C');
    tbDevolve = act(QStringLiteral("转出"), QKeySequence(), &TfrmBasicInfo::tbDevolveClick);
    tbDevolve->setObjectName(QStringLiteral("tbDevolve"));
    tbDevolve->setToolTip(QStringLiteral("将当前客户转给他人"));
    tbDevolve->setVisible(m_kind == 'C');
    {
        const QString e = AppInfo().IndustryCode;
        const bool permits = e == QLatin1String("SP") || e == QLatin1String("NZ") || e == QLatin1String("YY") || e == QLatin1String("YX");
        // Makes a licence command for the partner on the current row. The action is created for
        // other kinds too, merely hidden, so that SetupBasicInfoToolbar can use the three pointers
        // without a null check. The row is raised to at least 1 to stay off the header, and the
        // number and date handed back are not used here.
        const auto licence = [&](const char* name, const QString& text, bool shown,
                                 std::function<void(const QString&, QString&, QString&)> open) {
            QAction* a = ToolBar->addAction(text);
            a->setObjectName(QLatin1String(name));
            a->setVisible(m_kind == 'B' && shown);
            connect(a, &QAction::triggered, this, [this, open = std::move(open)] {
                QString number, validDate;
                open(LinkCell(lSelf, std::max(1, MainGrid->Row())), number, validDate);
            });
            return a;
        };
        tbBusiness = licence("tbBusiness", QStringLiteral("营业执照"), true, EditBusinessLicense);
        tbApprobate = licence("tbApprobate", QStringLiteral("许可证"), permits,
                              [](const QString& id, QString& n, QString& d) { EditApprobateLicense(0, id, n, d); });
        tbAuthorize = licence("tbAuthorize", QStringLiteral("委托书"), permits, EditAuthorizeLicense);
    }
    // 条码: a click prints the labels with the default style, its arrow offers the styles.
    pmBarCode = new TPrintPopupMenu(this);
    pmBarCode->setObjectName(QStringLiteral("pmBarCode"));
    pmBarCode->OnBeforePrint = [this](QObject*, bool& canPrint) { pmBarCodeBeforePrint(canPrint); };
    tbBarCode = ToolBar->addAction(QStringLiteral("条码"));
    tbBarCode->setObjectName(QStringLiteral("tbBarCode"));
    tbBarCode->setMenu(pmBarCode);
    tbBarCode->setVisible(m_kind == 'P');
    connect(tbBarCode, &QAction::triggered, this, [this] { pmBarCode->PrintMenuClick(nullptr); });
    PrintPopupMenu = new TPrintPopupMenu(this);
    PrintPopupMenu->setObjectName(QStringLiteral("PrintPopupMenu"));
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { PrintPopupMenuBeforePrint(canPrint); };
    tbPrint = ToolBar->addAction(QStringLiteral("打印"));
    tbPrint->setObjectName(QStringLiteral("tbPrint"));
    tbPrint->setMenu(PrintPopupMenu);
    connect(tbPrint, &QAction::triggered, this, [this] { PrintPopupMenu->PrintMenuClick(nullptr); });
    tbConversion = act(QStringLiteral("导入"), QKeySequence(), &TfrmBasicInfo::tbConversionClick);
    tbConversion->setObjectName(QStringLiteral("tbConversion"));
    tbConversion->setVisible(QStringLiteral("BCEOP").contains(m_kind));
    tbExit = ToolBar->addAction(QStringLiteral("退出"));
    tbExit->setObjectName(QStringLiteral("tbExit"));
    connect(tbExit, &QAction::triggered, this, &QWidget::close);
    connect(tbCopy, &QAction::triggered, this, [this] { tbCopyClick(); });
    // Stays off until tbCutClick has put something into m_cutList.
    tbPaste->setEnabled(false);
    layout->addWidget(ToolBar);
    lblCaption = new QLabel(this);
    layout->addWidget(lblCaption);
    lblStatus = new QLabel(QStringLiteral("分类路径："), this);
    layout->addWidget(lblStatus);
    auto* body = new QHBoxLayout;
    TreeView = new QTreeWidget(this);
    TreeView->setHeaderHidden(true);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setAcceptDrops(true);
    TreeView->viewport()->setAcceptDrops(true);
    // Qt delivers drag and drop events of an item view to its viewport, so the filter is installed
    // there and not on the tree itself.
    TreeView->viewport()->installEventFilter(this);
    body->addWidget(TreeView, 1);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // LinkCell and the filling code go through LinkGrid(), so the link grid is requested before
    // anything touches a row.
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect + goMoreRowSelect + goRowMoving + goColSizing + goColMoving);
    MainGrid->SetDrawFooter(false);
    body->addWidget(MainGrid, 4);
    layout->addLayout(body, 1);
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { RowChanged(row); };
    // A double click or Enter opens the row (a class, or the record's dialog); Esc goes up.
    MainGrid->OnDblClick = [this](QObject*) { OpenCurrentRow(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers mods) {
        if (mods != Qt::NoModifier)
            return;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            OpenCurrentRow();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            GoUpOneClass();
        }
    };
    // After a row is dragged, numbers the filled rows 1, 2, 3 again from the top and puts the
    // class arrow back. Rows with an empty first cell take no number. The new order is display
    // only until tbSaveClick writes it.
    MainGrid->OnRowMoved = [this](QObject*, int, int) {
        int n = 0;
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            if (!Cell(0, r).isEmpty())
                MainGrid->SetGridCell(0, r, QString::number(++n) + (IsClassRow(r) ? QStringLiteral(" ↓") : QString()));
    };
    connect(TreeView, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { SelectClass(item->data(0, Qt::UserRole).toString()); });
    // A click on a class of the tree lists that class, as choosing it with the keys does.
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // A click on the class already shown is ignored to spare a server call, whereas activating
        // the item reloads it.
        const QString selfId = item->data(0, Qt::UserRole).toString();
        if (!selfId.isEmpty() && selfId != m_currentClass)
            SelectClass(selfId);
    });
    MainGrid->viewport()->installEventFilter(this);
    // The kind goes first because it creates the columns and sets the window title that the saved
    // layout is looked up by. The rights then take commands away.
    SetupBasicInfoKind();
    SetupBasicInfoToolbar();
    // Each kind keeps its own saved layout: the key is the window caption.
    MainGrid->LoadColCustom(QString());
}

// Defined in this file because the unique_ptr holding m_data needs the complete TClientDataSet
// type in order to delete it.
TfrmBasicInfo::~TfrmBasicInfo() = default;

// Reads the identity cells of a row; column is one of the Link values and row is the row number of
// the visible grid.
QString TfrmBasicInfo::LinkCell(int column, int row) const
{
    return MainGrid->LinkGrid()->GetGridCell(column, row);
}

// Column 0 is the row number, so entry i of m_layout.columns is found at column i + 1.
QString TfrmBasicInfo::Cell(int column, int row) const
{
    return MainGrid->GetGridCell(column, row);
}

// RowCount() cannot be used for this, since the grid is padded with blank rows up to at least 28.
int TfrmBasicInfo::FilledRows() const
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        n += RowHasEntry(r) ? 1 : 0;
    return n;
}

// Returns the name of the pressed button. Agreement comes back as "myok" for the yes/no set as
// well as for ok/cancel, so callers compare with that one value.
QString TfrmBasicInfo::Ask(const QString& caption, const QString& text, const QString& buttons, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

void TfrmBasicInfo::Say(const QString& caption, const QString& text, const QString& icon)
{
    Ask(caption, text, QStringLiteral("myok"), icon);
}

// Mode 'm' makes each kind read-only, while mode 'j' does so for kind G alone.
bool TfrmBasicInfo::ReadOnlyMode() const
{
    const QChar mode = AppInfo().DeployMode;
    return mode == 'm' || (mode == 'j' && m_kind == 'G');
}

// Resets the merge and search state, lays out the columns for the kind and withdraws the commands
// that have no place in it. Opening is also written to the work log here, because the caption is
// known only after DefineKindColumns.
void TfrmBasicInfo::SetupBasicInfoKind()
{
    m_recordCount = 0;
    m_mergePending = false;
    m_search = false;
    m_layout = DefineKindColumns(m_kind, AppInfo().IndustryCode);
    if (m_kind == 'A' && m_rootId != kRoot) {
        tbList->setVisible(false);
        tbQuery->setVisible(false);
    }
    if (m_kind == 'M')
        for (QAction* a : {tbClass, tbCut, tbPaste, tbList, tbSave, tbQuery})
            a->setVisible(false);
    if (m_kind == 'A' || m_kind == '8')
        tbBalance->setVisible(false);
    if (m_kind == 'A' || m_kind == 'N')
        tbCommit->setVisible(false);
    if (m_kind == '8')
        tbClass->setVisible(false);
    // One column for each Link value, lRow to lPic; adding a value means raising this number.
    MainGrid->LinkGrid()->SetColCount(9);
    MainGrid->SetColCount(int(m_layout.columns.size()) + 1);
    MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
    MainGrid->SetColWidths(0, 41);
    for (int i = 0; i < m_layout.columns.size(); ++i)
        MainGrid->GridCol(i + 1)->SetCaption(m_layout.columns[i].header);
    // Without the extended prices, preset prices 4 to 6 are system columns a saved layout cannot show.
    if (m_kind == 'P' && !SysOption(50))
        for (int c : {23, 24, 25}) {
            // The numbers count the row-number column as 0, so 23 is layout entry 22. The position
            // is looked up because a column's place can differ from its index. IsSystemID also
            // keeps these prices off the barcode labels, since pmBarCodeBeforePrint skips such
            // columns.
            const int pos = MainGrid->GetColByColIndex(c);
            MainGrid->GridCol(pos)->IsSystemID = true;
            MainGrid->HideCol(pos);
        }
    lblCaption->setText(m_layout.caption);
    setWindowTitle(m_layout.caption);
    WriteWorkLog(m_layout.caption, QStringLiteral("打开"), GetUserName() + QStringLiteral("打开") + m_layout.caption);
}

// Hides what the mode and the user's rights do not allow. It never shows anything again, so it can
// be run repeatedly, as UpdateCommandState does on row changes.
void TfrmBasicInfo::SetupBasicInfoToolbar()
{
    const bool ro = ReadOnlyMode();
    auto hide = [](std::initializer_list<QAction*> list) {
        for (QAction* a : list)
            a->setVisible(false);
    };
    if (ro)
        hide({tbAdd, tbCopyAdd, tbEdit, tbDel, tbClass, tbCut, tbPaste, tbBalance, tbCommit, btnBatchCreate,
              tbBatchDiscount, tbCopy, tbDevolve, tbConversion});
    // The licence commands are missing from the list above, so in read-only mode they stay in view
    // but cannot be used.
    if (ro)
        for (QAction* a : {tbBusiness, tbApprobate, tbAuthorize})
            a->setEnabled(false);
    // Merging and stopping appear under both rights, so a user needs right 2 and right 3 to keep
    // them.
    if (!CheckRight(m_module, 2, false))
        hide({tbAdd, tbCopyAdd, tbClass, tbCut, tbPaste, tbBalance, tbCommit, btnBatchCreate, tbCopy, tbDevolve});
    // This takes away the button alone. A double click still reaches tbEditClick, which then asks
    // for operation 'R' in place of 'M'.
    if (!CheckRight(m_module, 3, false))
        hide({tbEdit, tbDel, tbBalance, tbCommit});
}

// Rebuilds the tree from the database and makes selectId current if it has a node. When the query
// fails the tree is left empty.
void TfrmBasicInfo::LoadClassTree(const QString& selectId)
{
    TreeView->clear();
    TClientDataSet ds;
    // Takes the records that have children, plus the root of this view even if it has none. For
    // the whole table the pattern is just "%", since first-level ids do not begin with the root's
    // id; for a root such as "00001" it is "00001%". Sorting by SelfID puts a class before its
    // subclasses, because the parent's id is a prefix of theirs, and the loop below relies on
    // that.
    if (PrepareBasicSQL(ds, QStringLiteral("SELECT SelfID, ParentID, LongName, NodeIndex FROM %1 WHERE deleted = 0 AND "
                                          "(NodeSum > 0 OR SelfID = %2) AND SelfID LIKE %3 ORDER BY SelfID")
                               .arg(m_table, QuotedSql(m_rootId),
                                    QuotedSql((m_rootId == kRoot ? QString() : m_rootId) + QStringLiteral("%"))))
        < 0)
        return;
    QHash<QString, QTreeWidgetItem*> items;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString id = ds.FieldByName(QStringLiteral("SelfID")).AsString();
        auto* item = new QTreeWidgetItem({ds.FieldByName(QStringLiteral("LongName")).AsString()});
        // The node carries its SelfID in UserRole and its level in UserRole + 1. Dropping, pasting
        // and the depth limit for classifying read the level from there.
        item->setData(0, Qt::UserRole, id);
        item->setData(0, Qt::UserRole + 1, ds.FieldByName(QStringLiteral("NodeIndex")).AsInteger());
        // A node whose parent has not been read, as with the root of a partial view, goes to the
        // top level instead of being lost.
        QTreeWidgetItem* parent = items.value(ds.FieldByName(QStringLiteral("ParentID")).AsString());
        if (parent && id != m_rootId)
            parent->addChild(item);
        else
            TreeView->addTopLevelItem(item);
        items.insert(id, item);
    }
    TreeView->expandAll();
    // Setting the current item does not list the class, because only activation and clicks are
    // connected to SelectClass. A tree reload therefore triggers no second load of the grid.
    if (QTreeWidgetItem* sel = FindTreeNode(selectId))
        TreeView->setCurrentItem(sel);
}

// Walks the whole tree and returns null when the id has no node, which is normal for a record
// without children.
QTreeWidgetItem* TfrmBasicInfo::FindTreeNode(const QString& selfId) const
{
    const auto found = TreeView->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem* i : found)
        if (i->data(0, Qt::UserRole).toString() == selfId)
            return i;
    return nullptr;
}

// Climbs from the node to the top, putting each name in front: node B under A gives "\A\B". A null
// node gives an empty path.
QString TfrmBasicInfo::ClassPath(QTreeWidgetItem* node) const
{
    QString path;
    for (; node; node = node->parent())
        path.prepend(QLatin1Char('\\') + node->text(0));
    return path;
}

// Starts afresh in class-by-class mode with an empty cut list. After a false result the window has
// been closed, so the caller must not go on using it.
bool TfrmBasicInfo::ShowBasicInfoData()
{
    m_classNav = true;
    m_cutList.clear();
    LoadClassTree(m_currentClass);
    // These kinds can be too many to list: the user starts from a search, or from nothing.
    if ((m_kind == 'B' || m_kind == 'P') && SysOption(137)) {
        // RunSearch fills the grid if the user confirms. The result is true even after a cancelled
        // search, so the window opens with an empty list.
        tbQueryClick();
        UpdateCommandState(1);
        return true;
    }
    if (LoadAndFillClass(true)) {
        UpdateCommandState(1);
        return true;
    }
    close();
    return false;
}

// Fetches into m_data without touching the grid. A failure is reported to the user here, so
// callers only have to stop.
bool TfrmBasicInfo::LoadBasicInfoClass()
{
    // The user's own id is sent as owner for kind M, and for other kinds when right 553 is
    // missing. Otherwise the owner is left empty.
    const QString owner = m_kind == 'M' || !CheckRight(553, 1, false) ? GetUserID() : QString();
    int r;
    // A search wins over both listing modes. Without one, the flat list asks with an empty class
    // id, and class-by-class mode with the current class.
    if (m_search)
        r = SrvSearchBasicInfo(m_kind, SearchCriteria, *m_data);
    else
        r = SrvListBasicClass(m_kind, m_classNav ? m_currentClass : QString(), owner, *m_data);
    if (!ShowResultCodeMessage(r))
        return false;
    // Counts what the server returned, before FillKindRows drops the rows outside the root.
    // RunRecordOperation uses it to keep the last line of a partial chart.
    m_recordCount = m_data->Active() ? m_data->RecordCount() : 0;
    return true;
}

// Clears the grid before the fetch, so a failed load leaves no rows of the previous class behind.
// Passing false refills from the m_data already held. Painting is held back while the cells are
// written.
bool TfrmBasicInfo::LoadAndFillClass(bool reload)
{
    MainGrid->ClearAllRows();
    if (reload && !LoadBasicInfoClass())
        return false;
    MainGrid->setUpdatesEnabled(false);
    FillKindRows();
    MainGrid->setUpdatesEnabled(true);
    return true;
}

// Writes m_data into both grids, row for row. Field positions are looked up once before the loop
// instead of by name for each cell, and a field missing from the result gives -1 and blank cells.
void TfrmBasicInfo::FillKindRows()
{
    TClientDataSet& ds = *m_data;
    if (!ds.Active()) {
        MainGrid->SetRowCount(28);
        return;
    }
    const int n = ds.RecordCount();
    // Two more than the records: one for the header and one for a blank last row, on which a
    // double click adds a record.
    MainGrid->SetRowCount(std::max(28, n + 2));
    MainGrid->LinkGrid()->SetRowCount(std::max(28, n + 2));
    // The slots follow the Link enumeration. Slot 0 is empty because lRow is numbered by hand, not
    // read from a field.
    static const char* const linkFields[] = {"", "SelfID", "IndexID", "NodeIndex", "NodeSum", "ParentID", "AllotRow"};
    int linkIdx[7];
    for (int i = 1; i < 7; ++i) {
        TField* f = ds.FindField(QLatin1String(linkFields[i]));
        linkIdx[i] = f ? f->Index() : -1;
    }
    QList<int> colIdx;
    QList<int> extraIdx;
    // PercentAgeType is handed to KindCellText beside the value of whichever column is being
    // formatted. When the result has no such field, an empty variant is passed.
    TField* percent = ds.FindField(QStringLiteral("PercentAgeType"));
    for (const TKindColumn& c : m_layout.columns) {
        TField* f = c.field.isEmpty() ? nullptr : ds.FindField(c.field);
        colIdx.append(f ? f->Index() : -1);
        extraIdx.append(percent ? percent->Index() : -1);
    }
    TField* pic = ds.FindField(QStringLiteral("OssPicUrl"));
    // A partner's 预收 says how much of it is till money not yet settled, as the cashier does.
    int advanceCol = -1;
    for (int c = 0; m_kind == 'B' && c < m_layout.columns.size(); ++c)
        if (m_layout.columns[c].field == QLatin1String("PreReceiveSumTo"))
            advanceCol = c;
    // Asked for once, and only when the advance column is on display, so the other kinds do not
    // pay for the lookup.
    const QHash<QString, double> till = advanceCol >= 0 ? UnsettledTillAdvances() : QHash<QString, double>();
    // The prefix test below would reject nearly the whole table for the root "00000", as "00001"
    // does not start with it. It is applied only to a view opened on a subtree.
    const bool everything = m_rootId == kRoot;
    int row = 1;
    TStringExGrid* link = MainGrid->LinkGrid();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString self = ds.currentValue(linkIdx[1]).toString();
        if (!everything && !self.startsWith(m_rootId))
            continue;
        // Numbers the rows kept, not the records read, so rows dropped by the filter leave no
        // gaps.
        const QString num = QString::number(row);
        link->SetGridCell(lRow, row, num);
        for (int i = 1; i < 7; ++i)
            link->SetGridCell(i, row, linkIdx[i] >= 0 ? ds.currentValue(linkIdx[i]).toString() : QString());
        if (pic && (m_kind == 'P' || m_kind == 'N' || m_kind == 'H'))
            link->SetGridCell(lPic, row, ds.currentValue(pic->Index()).toString());
        // A record with children counts as a class and gets the arrow after its number, for
        // example "3 ↓".
        const bool isClass = linkIdx[4] >= 0 && ds.currentValue(linkIdx[4]).toInt() > 0;
        MainGrid->SetGridCell(0, row, isClass ? num + QStringLiteral(" ↓") : num);
        for (int c = 0; c < m_layout.columns.size(); ++c) {
            const QVariant v = colIdx[c] >= 0 ? ds.currentValue(colIdx[c]) : QVariant();
            const QVariant extra = extraIdx[c] >= 0 ? ds.currentValue(extraIdx[c]) : QVariant();
            const QString cell = KindCellText(m_layout.columns[c], v, extra);
            // A partner without till advances is not in the hash and gets 0.
            MainGrid->SetGridCell(c + 1, row, c == advanceCol ? AdvanceCellText(cell, till.value(self.trimmed())) : cell);
        }
        ++row;
    }
    // Rows a user may not see money in.
    auto mask = [&](std::initializer_list<int> columns) {
        for (int c : columns)
            for (int r = 1; r < row; ++r)
                MainGrid->SetGridCell(c, r, QStringLiteral("..."));
    };
    // The numbers are grid columns with the row number as 0, so they have to be adjusted when
    // DefineKindColumns changes its order. The dots replace only the displayed text; m_data keeps
    // the amounts.
    if (m_kind == 'B') {
        if (!CheckRight(470, 1, false))
            mask({16, 18});
        if (!CheckRight(471, 1, false))
            mask({17, 19});
    }
    // Column 26 is left out of the first list because it has a right of its own.
    if (m_kind == 'P') {
        if (!CheckRight(521, 1, false))
            mask({19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30});
        if (!CheckRight(529, 1, false))
            mask({26});
    }
    // The filter may have dropped records, so the size is set again from the rows written. With 40
    // of them row is 41 and the count becomes 42, leaving row 41 blank.
    MainGrid->SetRowCount(std::max(28, row + 1));
}

// Enables commands for one of three cases: a blank row, a plain record or a class. In read-only
// mode all are switched off before the row is looked at.
void TfrmBasicInfo::UpdateCommandState(int row)
{
    const QList<QAction*> rowCommands{tbEdit, tbDel, tbClass, tbBalance, tbCommit};
    if (ReadOnlyMode()) {
        for (QAction* a : {tbAdd, tbCopyAdd, tbEdit, tbDel, tbClass, tbBalance, tbCommit})
            a->setEnabled(false);
        return;
    }
    // On a blank row there is nothing to edit, delete, classify, merge or stop. Adding is left as
    // it was, since that is how the first record gets in.
    if (!RowHasEntry(row)) {
        for (QAction* a : rowCommands)
            a->setEnabled(false);
        return;
    }
    if (!IsClassRow(row)) {
        for (QAction* a : {tbAdd, tbCopyAdd, tbEdit, tbDel, tbClass, tbCommit})
            a->setEnabled(true);
        tbBalance->setEnabled(!m_mergePending);
        // Finds the status column by its header, because its place depends on the layout; -1 means
        // this kind has none.
        const int stopCol = [this] {
            for (int i = 0; i < m_layout.columns.size(); ++i)
                if (m_layout.columns[i].header == QStringLiteral("状态"))
                    return i + 1;
            return -1;
        }();
        // The button offers the opposite of the present state: any text in the status cell turns
        // it into the command that enables the record again.
        tbCommit->setText(stopCol > 0 && !Cell(stopCol, row).isEmpty() ? QStringLiteral("启用") : QStringLiteral("停用"));
    } else {
        for (QAction* a : {tbAdd, tbCopyAdd, tbEdit})
            a->setEnabled(true);
        for (QAction* a : {tbDel, tbClass, tbBalance, tbCommit})
            a->setEnabled(false);
    }
    QTreeWidgetItem* node = TreeView->currentItem();
    // A class at level 4 or deeper may not be divided further, and in the flat list no class is
    // entered at all.
    if ((node && node->data(0, Qt::UserRole + 1).toInt() >= 4) || !m_classNav)
        tbClass->setEnabled(false);
    SetupBasicInfoToolbar();
}

// Choosing the row that is already current raises no selection event in the grid, so RowChanged is
// called directly. Either way it runs for the row asked for.
void TfrmBasicInfo::SelectRow(int row)
{
    if (row < 1)
        return;
    if (MainGrid->Row() != row)
        MainGrid->SetRow(row); // the grid's cell selection runs RowChanged
    else
        RowChanged(row);
}

// Runs for each row selection. Besides refreshing commands and path it feeds the merge, for which
// this selection is the only input: it supplies first the source and then the target.
void TfrmBasicInfo::RowChanged(int row)
{
    if (row < 1)
        return;
    UpdateRowInfo(row);
    // The merge part: an entry becomes the source, or the target while a merge is pending.
    if (!RowHasEntry(row) || IsClassRow(row))
        return;
    const QString self = LinkCell(lSelf, row);
    // Outside a merge the last plain record visited is remembered, and that is what tbBalanceClick
    // offers to merge.
    if (!m_mergePending) {
        m_mergeSource = self;
        m_mergeName = Cell(2, row);
    } else if (self != m_mergeSource) {
        // Posted, not called, so that the grid finishes its selection before MergeBasicInfo opens
        // a dialog. Picking the source itself is ignored.
        PostWindowMessage(this, kMsgMerge, row);
    }
}

// While a class is listed the path belongs to the class and SelectClass has set it. In the flat
// list or a search each row can lie elsewhere, so the server is asked for its path.
void TfrmBasicInfo::UpdateRowInfo(int row)
{
    UpdateCommandState(row);
    if ((m_classNav && !m_search) || !RowHasEntry(row))
        return;
    QString path;
    // The parent of the row is remembered so that tbListClick can return to it: leaving the flat
    // list opens the class of the record last looked at. If the path cannot be had, the root takes
    // its place.
    if (SrvGetClassPath(m_kind, LinkCell(lSelf, row), path) == 0) {
        lblStatus->setText(path);
        m_rememberedClass = LinkCell(lParent, row);
    } else {
        lblStatus->setText(QStringLiteral("\\"));
        m_rememberedClass = m_rootId;
    }
}

bool TfrmBasicInfo::event(QEvent* e)
{
    if (e->type() == TWindowMessageEvent::typeOf(kMsgMerge)) {
        MergeBasicInfo(int(static_cast<TWindowMessageEvent*>(e)->wParam()));
        return true;
    }
    return QWidget::event(e);
}

// ---- record operations --------------------------------------------------------------------------

void TfrmBasicInfo::LogCommand(const QAction* item)
{
    WriteWorkLog(windowTitle(), item->text(), GetUserName() + item->text());
}

void TfrmBasicInfo::tbAddClick()
{
    LogCommand(tbAdd);
    RunRecordOperation('A', 0);
}
// Flag 1 asks for a copy of the current record. PrepareRecordOperation sets it back to 0 on a
// blank row, where there is nothing to copy.
void TfrmBasicInfo::tbCopyAddClick() { RunRecordOperation('A', 1); }
void TfrmBasicInfo::tbEditClick()
{
    LogCommand(tbEdit);
    // Opens the record as 'R' instead of refusing, both in mode 'm' and for a user without right
    // 3. A double click in the grid comes through here too.
    RunRecordOperation(AppInfo().DeployMode == 'm' || !CheckRight(m_module, 3, false) ? 'R' : 'M', 0);
}
void TfrmBasicInfo::tbDelClick()
{
    RunRecordOperation('D', 0);
    LoadClassTree(m_currentClass);
}
// After a successful classification m_currentClass is the record just divided. The tree is read
// again so that it gets a node and is selected.
void TfrmBasicInfo::tbClassClick()
{
    LogCommand(tbClass);
    RunRecordOperation('S', 1);
    LoadClassTree(m_currentClass);
}

// Turns the current row into the ids and numbers the operation works with: m_curRow, m_refId,
// m_workId, m_level and m_nodeSum. Both arguments are references and may be changed. A false
// result means the operation must not go on.
bool TfrmBasicInfo::PrepareRecordOperation(QChar& op, int& copyFlag)
{
    m_curRow = std::max(1, MainGrid->Row());
    m_curRowNo = RowHasEntry(m_curRow) ? LinkCell(lRow, m_curRow).toInt() : 1;
    if (ReadOnlyMode()) {
        // In read-only mode an edit is turned into 'R', which stays allowed; the remaining
        // operations are refused with a message.
        if (op == 'M')
            op = 'R';
        else if (op != 'R') {
            Say(QStringLiteral("提示"), QStringLiteral("门店版、查询版中不能新增或修改基础信信息！"), QStringLiteral("info"));
            return false;
        }
    }
    // 'F' saves the first entry of an empty class, where no row exists to take a parent from, so
    // the class itself serves as the reference.
    if (op == 'F') {
        QString newId;
        if (m_currentClass.isEmpty() || m_currentClass == kRoot)
            return EditBasicInfoRecord(this, m_rootId, 0, m_kind, 'F',
                                       [this](QChar o, const QString& s, const TRowValueFunc& f) { UpdateListRow(o, s, f); },
                                       0, newId, m_extra);
        if (!EditBasicInfoRecord(this, m_currentClass, copyFlag, m_kind, 'F',
                                 [this](QChar o, const QString& s, const TRowValueFunc& f) { UpdateListRow(o, s, f); }, 0,
                                 newId, m_extra))
            return false;
        // Gives the new first row its parent, because later additions take their class from this
        // link cell and GoUpOneClass reads it to see where it is.
        MainGrid->LinkGrid()->SetGridCell(lParent, 1, m_currentClass);
    }
    // A blank row can only start an addition, and a plain one.
    if (!RowHasEntry(m_curRow)) {
        if (op != 'A')
            return false;
        m_curRowNo = 1;
        copyFlag = 0;
    }
    // Nothing is listed. For 'A' this false result leads RunRecordOperation to try again as 'F'.
    if (!RowHasEntry(1))
        return false;
    // An addition begun on a blank row takes the first row as its reference, since that row lies
    // in the same class.
    m_refId = RowHasEntry(m_curRow) ? LinkCell(lSelf, m_curRow) : LinkCell(lSelf, 1);
    const int r = RowHasEntry(m_curRow) ? m_curRow : 1;
    // Deleting and classifying work on the record itself. Adding and editing work on its parent,
    // which is the class whose rights AddRecords checks.
    m_workId = (op == 'D' || op == 'S') ? LinkCell(lSelf, r) : op == 'F' ? m_rootId : LinkCell(lParent, r);
    m_level = LinkCell(lLevel, r).toInt();
    m_nodeSum = LinkCell(lSum, r).toInt();
    return true;
}

// Runs one operation from start to end: prepare, carry out, then bring grid and commands up to
// date. Adding, editing and deleting change the grid rows directly, so a reload is needed only
// after classifying.
void TfrmBasicInfo::RunRecordOperation(QChar op, int copyFlag)
{
    if (!PrepareRecordOperation(op, copyFlag)) {
        if (op == 'A' && !ReadOnlyMode()) {
            // Variables, because PrepareRecordOperation takes both by reference and can change
            // them.
            QChar f = 'F';
            int c = 1;
            // The saved first entry is the current row now: its commands follow it.
            if (PrepareRecordOperation(f, c) && LoadAndFillClass(true))
                UpdateCommandState(std::max(1, MainGrid->Row()));
        }
        return;
    }
    bool ok = true;
    switch (op.unicode()) {
    case 'A': ok = AddRecords(copyFlag); break;
    case 'D':
        if (m_kind == 'A' && m_rootId != kRoot && m_recordCount == 1) {
            Say(QStringLiteral("提示"), QStringLiteral("该基础信息必须保留至少一行，请先增加一行再作删除！"), QStringLiteral("info"));
            return;
        }
        ok = DeleteBasicInfoRows();
        break;
    case 'M': case 'R': ok = ModifyRecord(op); break;
    case 'S': ok = ClassifyRecord(); break;
    default: break;
    }
    if (!ok)
        return;
    // Classifying has moved m_currentClass down to the divided record, so this load lists its new
    // children.
    bool reloaded = true;
    if (op == 'S')
        reloaded = LoadAndFillClass(true);
    // Reached when the reload failed or the grid has become empty, as after the last record of a
    // class was deleted.
    if (!reloaded || !RowHasEntry(1)) {
        if (op == 'D') {
            // Goes up one class by cutting five characters: "0000100002" becomes "00001", and
            // "00001" becomes the root of this view. The search flag is cleared next, or the old
            // search would run in place of the parent class.
            m_currentClass = m_currentClass.size() <= 5 ? m_rootId : m_currentClass.left(m_currentClass.size() - 5);
            m_search = false;
            if (!LoadAndFillClass(true)) {
                close();
                return;
            }
            UpdateCommandState(1);
        } else if (!reloaded) {
            close();
            return;
        }
    }
    if (op == 'A' || op == 'M' || op == 'D') {
        // A deletion shortens the grid, so the old row is limited to the last one present.
        MainGrid->SetRow(std::min(m_curRow, MainGrid->RowCount() - 1));
        UpdateCommandState(MainGrid->Row());
    }
}

// Keeps opening the dialog for further records until it returns false. The rows are already in the
// grid through UpdateListRow, so the result is true even if nothing was saved.
bool TfrmBasicInfo::AddRecords(int copyFlag)
{
    // A true result means refusal. The last argument is the action: 1 for adding below the given
    // id, 2 for changing it and 3 for deleting it.
    if (CheckBasicInfoRecordRight(m_table, m_workId, 1)) {
        Say(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有增加该信息的权限！"));
        return false;
    }
    int n = LinkCell(lRow, m_curRow).toInt();
    QString ref = m_refId;
    for (;;) {
        QString newId;
        if (!EditBasicInfoRecord(this, ref, copyFlag, m_kind, 'A',
                                 [this](QChar o, const QString& s, const TRowValueFunc& f) { UpdateListRow(o, s, f); }, n,
                                 newId, m_extra))
            break;
        // The record just saved becomes the reference for the next one. The number moves along
        // with it, unless it began at 0 on a blank row.
        ref = newId;
        if (n > 0)
            ++n;
    }
    return true;
}

// Serves 'M' and 'R' alike, so the record right is tested for viewing as well. The grid row is
// changed through the callback when the dialog saves.
bool TfrmBasicInfo::ModifyRecord(QChar op)
{
    if (CheckBasicInfoRecordRight(m_table, m_refId, 2)) {
        Say(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有修改该信息的权限！"));
        return false;
    }
    QString newId;
    return EditBasicInfoRecord(this, m_refId, 0, m_kind, op,
                               [this](QChar o, const QString& s, const TRowValueFunc& f) { UpdateListRow(o, s, f); }, 0,
                               newId, m_extra);
}

// Callback of the record dialog. values(true, c, t) asks for link column c and values(false, c, t)
// for visible column c; a false answer leaves the cell as it is. Other operations, such as 'S',
// are ignored because a reload follows them.
void TfrmBasicInfo::UpdateListRow(QChar op, const QString&, const std::function<bool(bool, int, QString&)>& values)
{
    if (op != 'A' && op != 'F' && op != 'M')
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = MainGrid->Row();
    // An edit goes back into the current row. A new record goes into the first blank row, wherever
    // the cursor stands.
    if (op != 'M') {
        row = 1;
        while (row < MainGrid->RowCount() && RowHasEntry(row))
            ++row;
        // Grows both grids together so that a blank row remains below the new one: filling row 27
        // of 28 raises the count to 29.
        if (row >= MainGrid->RowCount() - 1) {
            MainGrid->SetRowCount(row + 2);
            link->SetRowCount(row + 2);
        }
        MainGrid->SetGridCell(0, row, QString::number(row));
        link->SetGridCell(lRow, row, QString::number(row));
        // Starts at 1, since lRow was numbered just above.
        for (int c = 1; c < link->ColCount(); ++c) {
            QString t;
            if (values(true, c, t))
                link->SetGridCell(c, row, t);
        }
    }
    for (int c = 1; c < MainGrid->ColCount(); ++c) {
        QString t;
        if (values(false, c, t))
            MainGrid->SetGridCell(c, row, t);
    }
    // The current row may have just received its entry.
    UpdateCommandState(std::max(1, MainGrid->Row()));
}

// Deletes the current row and the selected ones, one server call each. The first refusal ends the
// run with false, and rows deleted before it stay deleted.
bool TfrmBasicInfo::DeleteBasicInfoRows()
{
    if (Ask(QStringLiteral("提示信息"), QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("myokcancel"))
        != QLatin1String("myok"))
        return false;
    if (CheckBasicInfoRecordRight(m_table, m_refId, 3)) {
        Say(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有删除该信息的权限！"));
        return false;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    int last = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (RowHasEntry(r))
            last = r;
    // The choice is written into the link grid before anything is removed, because the selection
    // may no longer match once rows have been taken out.
    for (int r = last; r >= 1; --r)
        link->SetGridCell(lDelete, r, BoolToText(MainGrid->GetRowSelected(r) || r == m_curRow));
    const QHash<int, QString> fixed{
        {-112, QStringLiteral("此记录存在期初辅助核算信息，不能删除！")}, {-8, QStringLiteral("该基本信息已经使用，不能删除或分类！")},
        {-7, QStringLiteral("此记录存在草搞单据，不能删除！")},           {-6, QStringLiteral("此记录已被门店接收，不能删除！")},
        {-5, QStringLiteral("此记录已经过账，不能删除！")},               {-4, QStringLiteral("此记录为一个结点，不能删除！")},
        {-1, QStringLiteral("数据库删除失败！")}};
    const QHash<QChar, QString> systemRow{{'A', QStringLiteral("此记录为系统会计科目，不能删除！")},
                                          {'B', QStringLiteral("此记录为系统单位，不能删除！")},
                                          {'K', QStringLiteral("此记录为系统仓库，不能删除！")},
                                          {'P', QStringLiteral("此记录为系统商品，不能删除！")}};
    const QHash<QChar, QString> holding{{'A', QStringLiteral("此记录还有会计金额，不能删除！")},
                                        {'B', QStringLiteral("此记录还有应收应付，不能删除！")},
                                        {'E', QStringLiteral("此记录还有相关数据存在，不能删除！")},
                                        {'K', QStringLiteral("此记录还有库存商品，不能删除！")},
                                        {'O', QStringLiteral("此记录还有库存商品，不能删除！")},
                                        {'P', QStringLiteral("此记录还有库存数量，不能删除！")}};
    // Runs from the bottom up, so removing a row does not shift the ones still to be visited.
    // Classes and blank rows are passed over even when marked.
    for (int r = last; r >= 1; --r) {
        if (link->GetGridCell(lDelete, r) != QLatin1String("True") || !RowHasEntry(r) || IsClassRow(r))
            continue;
        m_workId = LinkCell(lSelf, r);
        const int code = SrvDeleteBasicRecords(m_workId, m_table);
        QString message = fixed.value(code);
        // The wording for -3 and -2 depends on the kind. A kind without an entry gets an empty
        // text, and the deletion then stops without a message.
        if (code == -3)
            message = systemRow.value(m_kind);
        if (code == -2)
            message = holding.value(m_kind);
        if (code == -112 || code == -8 || code == -7 || code == -6 || code == -5 || code == -4 || code == -3
            || code == -2 || code == -1) {
            if (!message.isEmpty())
                Say(QStringLiteral("提示信息"), message);
            return false;
        }
        // The name is read from the row, so the log entry has to be written before the row is
        // removed.
        WriteWorkLog(windowTitle(), tbDel->text(),
                     GetUserName() + QStringLiteral("删除[") + Cell(2, r) + QLatin1Char(']'));
        MainGrid->DeleteRow(r);
    }
    return true;
}

// Turns a plain record into a class by creating its first child with operation 'S' and copy flag
// 1. The server must first agree that the record may be divided.
bool TfrmBasicInfo::ClassifyRecord()
{
    // Ends without a message when the record lies too deep (above level 4) or already has
    // children.
    if (m_level > 4 || m_nodeSum > 0)
        return false;
    const QString self = LinkCell(lSelf, m_curRow);
    if (CheckBasicInfoRecordRight(m_table, self, 1)) {
        Say(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有分类该信息的权限！"));
        return false;
    }
    // ShowResultCodeMessage tells the user about a bad code itself, so no further message is
    // needed.
    if (!ShowResultCodeMessage(SrvCheckBasicReclass(m_kind, self)))
        return false;
    QString newId;
    if (!EditBasicInfoRecord(this, self, 1, m_kind, 'S',
                             [this](QChar o, const QString& s, const TRowValueFunc& f) { UpdateListRow(o, s, f); }, 0, newId,
                             m_extra))
        return false;
    // The record is now the class to show; the reload in RunRecordOperation and the tree reload in
    // tbClassClick both start from here.
    m_currentClass = self;
    return true;
}

// ---- classes ------------------------------------------------------------------------------------

void TfrmBasicInfo::OpenCurrentRow()
{
    const int row = MainGrid->Row();
    // A double click on a blank row adds a record.
    if (!RowHasEntry(row)) {
        tbAddClick();
        return;
    }
    // In the flat list no class is entered, so a class opens its own dialog there like any other
    // record.
    if (!m_classNav) {
        tbEditClick();
        return;
    }
    if (LinkCell(lSum, row).toInt() == 0) {
        tbEditClick();
        return;
    }
    SelectClass(LinkCell(lSelf, row));
}

// Leaves any search and lists the class. A class without a tree node is still listed, but the path
// label then keeps its old text.
void TfrmBasicInfo::SelectClass(const QString& selfId)
{
    m_currentClass = selfId;
    m_search = false;
    if (QTreeWidgetItem* node = FindTreeNode(selfId)) {
        TreeView->setCurrentItem(node);
        lblStatus->setText(ClassPath(node));
    }
    if (LoadAndFillClass(true)) {
        MainGrid->SetRow(1);
        UpdateCommandState(1);
    }
}

// Works out the grandparent class from the first row. It does nothing in the flat list or when the
// root is already shown.
void TfrmBasicInfo::GoUpOneClass()
{
    if (!m_classNav)
        return;
    QString parent;
    int level;
    QString ref;
    if (!RowHasEntry(1)) {
        QTreeWidgetItem* node = TreeView->currentItem();
        level = node ? node->data(0, Qt::UserRole + 1).toInt() + 1 : 1;
        ref = m_workId;
        parent = m_currentClass;
    } else {
        level = LinkCell(lLevel, 1).toInt();
        ref = LinkCell(lSelf, 1);
        parent = LinkCell(lParent, 1);
    }
    if (parent == m_rootId)
        return;
    // Cuts two steps off a record id, one for the record and one for the class being left:
    // "000010000200003" in class "0000100002" leads to "00001". At level 2 the cut would leave
    // nothing, so the root of the view is used.
    m_currentClass = level == 2 ? m_rootId : ref.left(ref.size() - 10);
    SelectClass(m_currentClass);
}

// Switches between the class tree and the flat list of the whole kind. The mode flag is changed
// before loading because LoadBasicInfoClass reads it, and is put back if the load fails.
void TfrmBasicInfo::tbListClick()
{
    if (m_classNav) {
        m_rememberedClass = m_currentClass;
        m_classNav = false;
        if (!LoadAndFillClass(true)) {
            m_classNav = true;
            return;
        }
        TreeView->hide();
        for (QAction* a : {tbClass, tbCut, tbPaste, tbSave})
            a->setEnabled(false);
        tbList->setText(QStringLiteral("标准"));
    } else {
        // UpdateRowInfo may have replaced the remembered class by the parent of the row last
        // visited, so the return can lead to another class than the one left.
        m_currentClass = m_rememberedClass.isEmpty() ? m_rootId : m_rememberedClass;
        m_classNav = true;
        m_search = false;
        if (!LoadAndFillClass(true)) {
            m_classNav = false;
            return;
        }
        TreeView->show();
        for (QAction* a : {tbClass, tbCut, tbSave})
            a->setEnabled(true);
        // Paste comes back only if a cut is still waiting.
        tbPaste->setEnabled(!m_cutList.isEmpty());
        tbList->setText(QStringLiteral("列表"));
    }
    SetupBasicInfoToolbar();
}

namespace {
// The handler lives in a function-local static, which is built on first use, so it can be
// registered before the other statics of this file exist. The two holders further down work the
// same way. While a holder is empty its command does nothing.
TBatchDiscountEditor& basicInfoBatchDiscountEditor()
{
    static TBatchDiscountEditor editor;
    return editor;
}
} // namespace

void SetBatchDiscountEditor(TBatchDiscountEditor editor) { basicInfoBatchDiscountEditor() = std::move(editor); }

// Joins the individually marked rows with the rectangle of the cell selection, both ends included,
// from top to bottom. Blank rows can be among them, so callers have to skip those without an id.
QList<int> TfrmBasicInfo::SelectedRows() const
{
    const QRect selection = MainGrid->Selection();
    QList<int> rows;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->GetRowSelected(r) || (r >= selection.top() && r <= selection.bottom()))
            rows << r;
    return rows;
}

// Classes are handed over by SelfID and single records by IndexID, in two separate lists, so the
// editor can tell a whole class from one article.
void TfrmBasicInfo::tbBatchDiscountClick()
{
    QStringList classIds, indexIds;
    for (int r : SelectedRows()) {
        if (LinkCell(lSelf, r).trimmed().isEmpty())
            continue;
        if (IsClassRow(r))
            classIds << LinkCell(lSelf, r);
        else
            indexIds << LinkCell(lIndex, r);
    }
    if (basicInfoBatchDiscountEditor())
        basicInfoBatchDiscountEditor()(classIds, indexIds);
}

namespace {
TBasicInfoGroupSms& basicInfoGroupSms()
{
    static TBasicInfoGroupSms sender;
    return sender;
}
TBasicInfoPartUpload& basicInfoPartUpload()
{
    static TBasicInfoPartUpload upload;
    return upload;
}
} // namespace

void SetBasicInfoGroupSms(TBasicInfoGroupSms sender) { basicInfoGroupSms() = std::move(sender); }
void SetBasicInfoPartUpload(TBasicInfoPartUpload upload) { basicInfoPartUpload() = std::move(upload); }

void TfrmBasicInfo::tbSmallClick()
{
    if (basicInfoGroupSms())
        basicInfoGroupSms()(MainGrid);
}

void TfrmBasicInfo::tbCompareClick()
{
    // The matching rewrites the goods' codes and names: the class is read again.
    if (ycb::MatchInsuranceDrugCodes())
        LoadAndFillClass(true);
}

// Calls the registered upload once for each selected record; classes and blank rows are left out.
void TfrmBasicInfo::tbTaxExportClick()
{
    if (!basicInfoPartUpload())
        return;
    for (int r : SelectedRows())
        if (!IsClassRow(r) && !LinkCell(lSelf, r).trimmed().isEmpty())
            basicInfoPartUpload()(LinkCell(lSelf, r));
}

// Decides whether printing may go on and gives the menu its rights and record numbers. The list
// holds IndexID values joined by commas, as in "12,15", and not SelfIDs.
void TfrmBasicInfo::PrintPopupMenuBeforePrint(bool& canPrint)
{
    canPrint = CheckRight(m_module, 5, false);
    TPrintIDInfo info;
    info.OperatorName = GetUserName().left(25);
    info.CanDesign = CheckRight(550, 1, false);
    info.CanRestore = CheckRight(560, 1, false);
    // Every row of the grid, not only the selected ones.
    QStringList ids;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!LinkCell(lSelf, r).trimmed().isEmpty())
            ids << NormalizeIntText(LinkCell(lIndex, r));
    info.WareIDs = ids.join(QLatin1Char(','));
    PrintPopupMenu->SetPrintIDInfo(info);
}

// Asks for the number of copies and builds the data set the label is printed from. Cancelling sets
// canPrint to false and leaves the earlier labels alone.
void TfrmBasicInfo::pmBarCodeBeforePrint(bool& canPrint)
{
    QString copiesText = QStringLiteral("1");
    canPrint = InputNumberBox(2, QStringLiteral("提示"), QStringLiteral("请输入当前选中的商品需要打印条码的次数！"), copiesText) == 1;
    if (!canPrint)
        return;
    bool isNumber = false;
    // Text that is not a number counts as one copy; zero or less gives no label records, because
    // the copy loop does not run.
    int copies = copiesText.trimmed().toInt(&isNumber);
    if (!isNumber)
        copies = 1;
    // Kept in a member because the print menu receives a bare pointer to it and uses it after this
    // function has returned.
    m_labels = ycb::CreateDataSetFromGrid(*MainGrid);
    if (!m_labels)
        return;
    QList<int> rows = SelectedRows();
    if (rows.isEmpty() && MainGrid->Row() >= 1)
        rows << MainGrid->Row();
    for (int r : rows) {
        // A row whose first three data cells are all empty is taken as padding and gets no label.
        if (Cell(1, r).trimmed().isEmpty() && Cell(2, r).trimmed().isEmpty() && Cell(3, r).trimmed().isEmpty())
            continue;
        // A copy is a record of its own: two articles with three copies each give six records.
        for (int n = 0; n < copies; ++n) {
            const int rec = m_labels->AppendRecord();
            for (int c = 1; c < MainGrid->ColCount(); ++c) {
                const TGridCol* col = MainGrid->GridCol(c);
                // The field is named after the lower caption, or the main caption when there is
                // none. Columns with a blank name and system columns are not part of the label
                // data.
                const QString lower = col->Caption2().isEmpty() ? col->Caption() : col->Caption2();
                if (lower.trimmed().isEmpty() || col->IsSystemID)
                    continue;
                const QString text = Cell(c, r);
                // These columns can share their captions, so the field name is the upper caption
                // plus an occurrence number, and the value is stored as a number. Of the other
                // columns only quantities, prices and amounts become numbers.
                if (!col->SaveColCustom)
                    m_labels->SetValue(rec, col->Caption1() + QString::number(ycb::GetColumnOccurrence(*MainGrid, col->Caption1(), lower)),
                                       ParseFloat(text));
                else if (col->DataTypePro() == dpQuantity || col->DataTypePro() == dpPrice || col->DataTypePro() == dpCurrency)
                    m_labels->SetValue(rec, lower, ParseFloat(text));
                else
                    m_labels->SetValue(rec, lower, text);
            }
        }
    }
    pmBarCode->PrintDataSets = {TPrintDataSet{m_labels.get(), QStringLiteral("商品条码打印")}};
}

namespace {
QString askQuestion(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
    return answer;
}
} // namespace

// Copies the selected customers into the partner table under a class the user picks, and returns
// how many were saved. Cancelling either dialog gives 0.
int TfrmBasicInfo::tbCopyClick()
{
    LogCommand(tbCopy);
    if (askQuestion(QStringLiteral("你确定要复制所有选中的客户到基础信息中的往来单位里吗？")) != QLatin1String("myok"))
        return 0;
    QString target, name;
    if (!SelectBasicRecord('B', '0', QString(), 9, target, name) || target.trimmed().isEmpty())
        return 0;
    static const QHash<int, QString> messages{
        {-8, QStringLiteral("此记录已经过账，不能再分类！")}, {-5, QStringLiteral("已经完成开账，不能修改应收应付！")},
        {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")}, {-3, QStringLiteral("父亲ID号不存在！")},
        {-2, QStringLiteral("此记录还有应付款或草稿中有数据,不能再分类！")}, {-1, QStringLiteral("数据库操作失败！")}};
    int copied = 0, last = -1;
    TClientDataSet& ds = *m_data;
    for (int r : SelectedRows()) {
        const QString self = LinkCell(lSelf, r).trimmed();
        // Locate moves m_data to the customer, and f and amount below read from that position. A
        // row whose record is not found there is skipped.
        if (self.isEmpty() || IsClassRow(r) || !ds.Active() || !ds.Locate(QStringLiteral("SelfID"), self))
            continue;
        // A field missing from the result yields an empty text, and an amount yields 0, so the
        // list below keeps its length.
        auto f = [&ds](const char* col) {
            TField* fld = ds.FindField(QLatin1String(col));
            return fld ? fld->AsString() : QString();
        };
        auto amount = [&ds](const char* col) {
            TField* fld = ds.FindField(QLatin1String(col));
            return fld ? fld->AsFloat() : 0.0;
        };
        // The server reads this list by position, so nothing may be inserted or left out: 30
        // values here, nine zeros for places 31 to 39 counted from one, then nine more, 48 in all.
        QVariantList a{GetUserID(), GetCompanyID(), AppInfo().IndustryCode, 0, target, QStringLiteral("AAAAABY"),
                       f("LongName"), f("ShortName"), f("CodeName"), f("Telephone"), f("MovePhone"), f("Address"),
                       f("PostalCode"), f("Linkman"), f("TAXNUMBER"), f("BankAcount"), f("QQNumber"), f("EMail"),
                       f("HTTP"), amount("ReceiveSumTo"), amount("PayableSumTo"), 0, 0, f("Memo"), f("Bopomofo"), 1,
                       QString(), f("AreaID"), QString(), f("Faxes")};
        for (int i = 31; i <= 39; ++i)
            a << 0;
        a << QString() << QString() << 0 << QString() << QString() << -1 << QString() << QString() << QString();
        QString newId;
        last = SrvSaveBasicRecord(1001, a, newId);
        // One failed customer does not stop the rest; those with a known code are reported one by
        // one.
        if (last < 0) {
            QString answer;
            if (messages.contains(last))
                ShowMessageForm(QStringLiteral("提示信息"), messages.value(last), QStringLiteral("myok"), answer, QString());
            continue;
        }
        ++copied;
    }
    // Success is announced only if something was copied and the last customer tried was saved too.
    if (copied > 0 && last >= 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("当前客户复制到基础信息中的往来单位中成功！"), QStringLiteral("myok"),
                        answer, QString());
    }
    return copied;
}

void TfrmBasicInfo::tbDevolveClick()
{
    LogCommand(tbDevolve);
    if (askQuestion(QStringLiteral("你确定要转出选中的所有客户吗？转出后你将不能再管理这些客户！")) != QLatin1String("myok"))
        return;
    QString employee, name;
    if (!SelectBasicRecord('E', '0', QString(), 1, employee, name) || employee.trimmed().isEmpty())
        return;
    QStringList ids;
    // Padding rows are dropped, and the remaining ids go to the server as one list in a single
    // call.
    for (int r : SelectedRows())
        if (!LinkCell(lSelf, r).trimmed().isEmpty())
            ids << LinkCell(lSelf, r).trimmed();
    CallServer(30635, {GetUserID(), GetCompanyID(), employee, ids, 0});
}

void TfrmBasicInfo::btnBatchCreateClick()
{
    // The new positions go under the class of the current row, or under the root when the row has
    // no parent. Afterwards tree and grid are both read again.
    const QString parent = LinkCell(lParent, std::max(1, MainGrid->Row()));
    if (ShowBatchPosition(parent.isEmpty() ? kRoot : parent, MainGrid->Row()))
        ShowBasicInfoData();
}

void TfrmBasicInfo::tbQueryClick()
{
    // A reference to the member, because LoadBasicInfoClass sends these same eight values while
    // m_search is set.
    QStringList& c = SearchCriteria;
    if (ShowBasicInfoSearch(m_kind, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], m_kind == 'P'))
        RunSearch();
}

// Moves the record of the current grid row into the class it was dropped on and returns true if
// the server accepted. The id comes from the grid, not from the dragged data. A drop beside the
// nodes gives a null target and is refused.
bool TfrmBasicInfo::TreeViewDragDrop(QTreeWidgetItem* target)
{
    if (ReadOnlyMode() || !target || m_table.isEmpty())
        return false;
    const int row = MainGrid->Row();
    const QString id = LinkCell(lSelf, row);
    if (id.isEmpty())
        return false;
    if (LinkCell(lSum, row).toInt() > 0) {
        Say(QStringLiteral("提示"), QStringLiteral("已分类的基础资料不能移动！"));
        return false;
    }
    // Kind A needs the server's consent before a record may change its class; tbCutClick makes the
    // same check.
    if (m_kind == 'A' && SrvCheckBasicReclass(m_kind, id) < 0)
        return false;
    const QString to = target->data(0, Qt::UserRole).toString();
    const int level = target->data(0, Qt::UserRole + 1).toInt();
    if (SrvMoveBasicRecords(m_table, to, m_currentClass, id, level) < 0)
        return false;
    // If the class left behind can no longer be listed, the view climbs one class and rebuilds the
    // tree there.
    if (!LoadAndFillClass(true)) {
        QTreeWidgetItem* node = TreeView->currentItem();
        const QString self = node ? node->data(0, Qt::UserRole).toString() : m_currentClass;
        m_currentClass = self.size() <= 5 ? kRoot : self.left(self.size() - 5);
        LoadClassTree(m_currentClass);
        LoadAndFillClass(true);
    }
    return true;
}

// Starts a drag from the grid and receives it on the tree. Mouse presses are passed on, so the
// grid still makes the pressed row current, and that row is the one dragged.
bool TfrmBasicInfo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == MainGrid->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint cell = MainGrid->MouseCoord(int(m->position().x()), int(m->position().y()));
            // A start point is kept only for a left press on a data cell, leaving header and
            // row-number column to the grid's own dragging. The point (-1, -1) means no drag can
            // begin.
            m_dragStart = m->button() == Qt::LeftButton && cell.x() > 0 && cell.y() > 0 ? m->position().toPoint()
                                                                                       : QPoint(-1, -1);
        } else if (e->type() == QEvent::MouseMove && m_dragStart.x() >= 0) {
            auto* m = static_cast<QMouseEvent*>(e);
            if ((m->buttons() & Qt::LeftButton)
                && (m->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared first because exec() runs until the drop and takes the mouse release
                // with it; otherwise the next move would start another drag.
                m_dragStart = QPoint(-1, -1);
                auto* mime = new QMimeData;
                mime->setData(kRowMime, LinkCell(lSelf, MainGrid->Row()).toUtf8());
                auto* drag = new QDrag(MainGrid);
                drag->setMimeData(mime);
                drag->exec(Qt::MoveAction);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_dragStart = QPoint(-1, -1);
        }
    } else if (watched == TreeView->viewport()) {
        // A drop arrives only if these events are accepted. A drag-enter event derives from the
        // move event, so one cast serves both. Returning true keeps the tree's own handling from
        // turning down the row format.
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (d->mimeData() && d->mimeData()->hasFormat(kRowMime)) {
                d->acceptProposedAction();
                return true;
            }
        } else if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->mimeData() && d->mimeData()->hasFormat(kRowMime)) {
                d->acceptProposedAction();
                // Runs after the event has been accepted, so the outcome of the move does not
                // reach the drag source.
                TreeViewDragDrop(TreeView->itemAt(d->position().toPoint()));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}

// The flag has to be set before the load, which reads it to choose between search and listing. The
// path of the current row is shown afterwards, since hits can come from different classes.
void TfrmBasicInfo::RunSearch()
{
    m_search = true;
    LoadAndFillClass(true);
    UpdateRowInfo(std::max(1, MainGrid->Row()));
}

// Only remembers the ids and the class they come from; the records move when they are pasted. A
// new cut replaces the previous one.
void TfrmBasicInfo::tbCutClick()
{
    LogCommand(tbCut);
    m_cutList.clear();
    QList<int> rows;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->GetRowSelected(r))
            rows.append(r);
    if (rows.isEmpty())
        rows.append(MainGrid->Row());
    // One row that may not be moved empties the list and ends the loop, so a cut takes all the
    // chosen rows or none.
    for (int r : rows) {
        if (!RowHasEntry(r))
            continue;
        if (LinkCell(lSum, r).toInt() > 0) {
            Say(QStringLiteral("提示"), QStringLiteral("商品") + Cell(2, r) + QStringLiteral("已分类的基础资料不能移动！"));
            m_cutList.clear();
            break;
        }
        if (LinkCell(lAllot, r) == QLatin1String("1")) {
            Say(QStringLiteral("提示"), QStringLiteral("此记录为总部基本信息，不能进行此操作！"));
            m_cutList.clear();
            break;
        }
        if (m_kind == 'A' && SrvCheckBasicReclass(m_kind, LinkCell(lSelf, r)) < 0) {
            m_cutList.clear();
            break;
        }
        m_cutList.append(LinkCell(lSelf, r));
    }
    tbPaste->setEnabled(!m_cutList.isEmpty());
    // Paste names this class to the server as the origin and compares it with the target.
    m_cutSource = m_currentClass;
}

// Moves the cut records into the class selected in the tree or, in the flat list where the tree is
// hidden, into the current class.
void TfrmBasicInfo::tbPasteClick()
{
    LogCommand(tbPaste);
    if (!CheckRight(m_module, 3, true) || m_cutList.isEmpty() || m_table.isEmpty())
        return;
    QString target;
    int level;
    QTreeWidgetItem* node = TreeView->isVisible() || !TreeView->isHidden() ? TreeView->currentItem() : nullptr;
    if (node) {
        target = node->data(0, Qt::UserRole).toString();
        level = node->data(0, Qt::UserRole + 1).toInt();
    } else {
        if (!RowHasEntry(1))
            return;
        target = m_currentClass;
        // The listed rows lie one level below their class, hence minus 1.
        level = LinkCell(lLevel, 1).toInt() - 1;
    }
    if (target == m_cutSource)
        return;
    // The first refused move ends the paste with the cut list kept; records ahead of it have
    // already been moved.
    for (const QString& id : m_cutList)
        if (!id.isEmpty() && SrvMoveBasicRecords(m_table, target, m_cutSource, id, level) < 0)
            return;
    m_cutList.clear();
    tbPaste->setEnabled(false);
    if (!LoadAndFillClass(true)) {
        m_currentClass = m_currentClass.size() <= 5 ? kRoot : m_currentClass.left(m_currentClass.size() - 5);
        LoadClassTree(m_currentClass);
        LoadAndFillClass(true);
    }
    // Moving records can change which ones have children, so the tree is read again at the end.
    LoadClassTree(m_currentClass);
}

// First half of a merge. It confirms the source that RowChanged remembered and then waits: the
// next plain record selected becomes the target and leads to MergeBasicInfo.
void TfrmBasicInfo::tbBalanceClick()
{
    if (!CheckRight(m_module, 3, true) || m_mergeSource.isEmpty())
        return;
    if (Ask(QStringLiteral("提示"), QStringLiteral("您确定要将【") + m_mergeName + QStringLiteral("】合并到其他资料中吗？"),
            QStringLiteral("myyesno"), QStringLiteral("question"))
        != QLatin1String("myok"))
        return;
    m_mergePending = true;
    tbBalance->setEnabled(false);
}

void TfrmBasicInfo::MergeBasicInfo(int row)
{
    // The message was posted, so by the time it arrives the merge may have ended or the row may be
    // blank.
    if (!m_mergePending || !RowHasEntry(row))
        return;
    const QString target = LinkCell(lSelf, row);
    if (Ask(QStringLiteral("提示"),
            QStringLiteral("您确定要将【") + m_mergeName + QStringLiteral("】合并到【") + Cell(2, row) + QStringLiteral("】？"),
            QStringLiteral("myyesno"), QStringLiteral("question"))
        != QLatin1String("myok")) {
        // Declining ends the merge, and the row refused as target becomes the source for a next
        // attempt, just as if it had been selected normally.
        m_mergePending = false;
        tbBalance->setEnabled(true);
        m_mergeSource = target;
        m_mergeName = Cell(2, row);
        return;
    }
    if (CheckBasicInfoRecordRight(m_table, m_mergeSource, 2)) {
        Say(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有修改该信息的权限！"));
        return;
    }
    const int code = SrvMergeBasicRecords(m_mergeSource, target, m_table);
    // The merge is closed before any result is shown, whatever the code. With the source cleared,
    // tbBalanceClick does nothing until another record is selected.
    m_mergePending = false;
    tbBalance->setEnabled(true);
    m_mergeSource.clear();
    const QHash<int, QString> messages{
        {-9, QStringLiteral("合并的商品的颜色组或尺码组不同，不能合并！")},
        {-8, QStringLiteral("目标商品不是加权平均法，不能合并！")},
        {-7, QStringLiteral("原商品不是加权平均法，不能合并！")},
        {-5, QStringLiteral("库中的两种商品有相同序列号，不能合并！")},
        {-1, QStringLiteral("数据库未能查询到符合条件的记录，不能合并！")}};
    // A code with a text is a refusal, so the list is left as it is. Success, and any code not in
    // the table, reads the class again.
    if (code == 0) {
        Say(QStringLiteral("提示信息"), QStringLiteral("合并基本信息成功！"));
        LoadAndFillClass(true);
    } else if (messages.contains(code)) {
        Say(QStringLiteral("提示信息"), messages.value(code));
    } else {
        LoadAndFillClass(true);
    }
}

// Switches the record between active and stopped. The state is taken from the text in grid column
// 3, and that cell is rewritten only after the server has returned 0, so no reload is needed.
void TfrmBasicInfo::tbCommitClick()
{
    if (!CheckRight(m_module, 3, true))
        return;
    const int row = MainGrid->Row();
    if (!RowHasEntry(row))
        return;
    const bool stopped = Cell(3, row) == QStringLiteral("停用");
    const int value = stopped ? 0 : 1;
    if (SrvPrepareSQL(QStringLiteral("UPDATE %1 SET isStop = %2 WHERE SelfID = %3")
                          .arg(m_table)
                          .arg(value)
                          .arg(QuotedSql(LinkCell(lSelf, row))))
        == 0) {
        MainGrid->SetGridCell(3, row, value ? QStringLiteral("停用") : QString());
        UpdateCommandState(row);
    }
}

// Stores the order now shown, with one update per record. Blank rows take no number, so the stored
// numbers run 1, 2, 3 without gaps.
void TfrmBasicInfo::tbSaveClick()
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString self = LinkCell(lSelf, r);
        if (self.isEmpty())
            continue;
        SrvPrepareSQL(QStringLiteral("UPDATE %1 SET OrderNo = %2 WHERE SelfID = %3").arg(m_table).arg(++n).arg(QuotedSql(self)));
    }
}
