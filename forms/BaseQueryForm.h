#pragma once
// TfrmBaseQueryForm: the base of the list, query and statistics windows. A subclass defines
// its columns, asks for its conditions and loads its rows; the base builds the grid, fills it
// by design column index, filters it by class, walks the class tree, refreshes on request and
// offers the common toolbar, export and printing.
#include "controls/grid/GridTypes.h"
#include "forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QStringList>
#include <array>
#include <functional>
#include <utility>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TPrintPopupMenu;
class TPrintServer;
class TPrintTable;
class TStringExGrid;

enum TQueryOption : int {
    qoAskCondition = 0x01,
    qoCloseOnLoadFail = 0x02,
    qoReloadOnClassMove = 0x04,
    qoModal = 0x08,
    qoClassTree = 0x10,
    qoUnitConvert = 0x20,
    qoClassLike = 0x40,
};

// A window asks itself for a refresh by posting this message.
inline constexpr int kMsgQueryRefresh = 1124;
inline constexpr int kMaxQueryColumns = 100;

struct TQueryColumn {
    bool ColSystem = false;
    bool ColMasked = false;
    QString ColCaption; // "|" separates the two lines of a double header
    QString ColField;   // empty: the subclass fills the column
    TControlType ColControlType = ctDefault;
    TDataTypePro ColDataType = dpString;
    int ColUnitMode = 0;
};

// What each node of the class tree carries.
struct TTreeIDRec {
    QString SelfID;
    QString ParentID;
    int NodeIndex = 0;
    int IndexID = 0; // the bill type in a bill-type tree
    int ParentIndexID = 0;
};
Q_DECLARE_METATYPE(TTreeIDRec)

class TfrmBaseQueryForm : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBaseQueryForm(QWidget* parent = nullptr);
    ~TfrmBaseQueryForm() override;

    // ---- components
    QWidget* pnlTitle;
    QLabel* lblCaption;
    QLabel* lblCompany;
    QComboBox* cbxCompany;
    QLabel* lblSpeedFind;
    QLineEdit* edtSpeedFind;
    QCheckBox* cbxShowPicture;
    QToolBar* TBToolbar1;
    QSplitter* SplitterTree;
    QTreeWidget* TreeView;
    TStringExGrid* MainGrid;
    QLabel* GridImage;
    QTimer* TimerTree;
    QWidget* pnlStatus;
    QLabel* lblStatus;
    QWidget* pnlButtomBar;
    QMenu* PopupGridExport;
    QMenu* PopupUnit;
    TPrintPopupMenu* PrintPopupMenu;
    // Colour/size grid modes on the title panel, tag = mode.
    QToolButton* sbStandardGrid;
    QToolButton* sbMoreSizeGrid;
    QToolButton* sbMoreColorGrid;
    QToolButton* sbColorSzieGrid;

    // Toolbar items by name ("tbList", "tbPrint", ...); null for an unknown name.
    QAction* ToolItem(const QString& name) const;

    TClientDataSet QueryDataSet;      // QueryProvider; the default dataset of the fill
    TClientDataSet SQLDataSet;        // QueryProvider2; side queries
    TClientDataSet BaseBasicDataSet;  // BasicProvider; pictures
    TQueryDataSet QueryMedExDataSet;  // DataSetProvider

    // ---- fields
    int RightNo = 0;
    QString QueryTitle;
    int QueryOptions = qoAskCondition;
    bool ShownByShowQuery = false;
    TClientDataSet* FilterDataSet = nullptr;
    QString BaseFilter;
    QString FilterField;
    QString FilterValue;
    bool ClassMode = true;
    QString ParentField = QStringLiteral("ParentID");
    QString SelfField = QStringLiteral("SelfID");
    QString NodeSumField = QStringLiteral("NodeSum");
    QString RootClassID = QStringLiteral("00000");
    QString CurClassID = QStringLiteral("00000");
    int UnitNo = 0;
    int WareColAnchor = 0;
    int DefColCount = 0;
    int BaseColCount = 0;
    std::array<TQueryColumn, kMaxQueryColumns> Columns;
    int LinkColCount = 0;
    std::array<QString, kMaxQueryColumns> LinkField;
    bool ColorSizeEnabled = false;
    int CSGridMode = 1;
    int CSColCount = 0;
    bool CSByBill = false;
    // Colour/size cell positions: design indexes of the table before the colour/size columns
    // are inserted, 0 for none. DefineColumns of the base clears them; a subclass sets them
    // after calling it.
    int CSQtyCol = 0;
    int CSAuxQtyCol = 0;
    int CSAmountCol = 0;
    int CSPriceCol = 0;
    int CSDiscAmountCol = 0;
    int CSDiscPriceCol = 0;
    int CSTaxAmountCol = 0;
    int CSTaxPriceCol = 0;
    int CSRetailAmountCol = 0;
    int CSRetailPriceCol = 0;
    int CSGiftQtyCol = 0;
    int CSGiftSellAmountCol = 0;
    int CSGiftRetailAmountCol = 0;
    std::array<int, 3> CSSpareCol{};
    bool TreeLoaded = false;
    bool TreeReady = false;
    QString TreeRootID;
    QChar TreeKind;
    QString TreeSelectID;
    bool ForceTree = false;
    QList<int> HiddenBillTypes;
    QString StartDateText;
    QString EndDateText;
    std::unique_ptr<QStringList> CompanyIDs;
    // A list pulled by PullQueryList in part: how to pull it whole, the whole list's sum per
    // field, and the columns whose footers show those sums.
    std::function<bool(TClientDataSet&)> PullWholeList;
    QVariantList WholeListSums;
    std::vector<int> FixedSumCols;
    // Column `col`'s footer shows `sum` (in its pattern) instead of its cells' total, until
    // ReleaseColSums: the footer of rows not yet fetched.
    void FixColSum(int col, double sum);
    // The same with a footer that is no single number (a total per unit).
    void FixColSumText(int col, const QString& text);
    void ReleaseColSums();
    // The sum of field `name` in WholeListSums (0 without it).
    double WholeListSum(const char* name) const;

    bool hasOption(int bit) const { return (QueryOptions & bit) != 0; }
    // The fill leaves its cells to be made when first read (painting, Cells, exports, sorting);
    // off, every cell is written at once. A window with an OnFormatCell hook is always filled at
    // once, so its hook sees every cell.
    bool LazyCells = true;
    // A long list may come in two parts: the dataset holds its first rows, `ListRows` counts the
    // whole list and `FetchWholeList` pulls all of it (the same fields in the same order) when a
    // cell beyond the first rows is first read: scrolling to it, sorting, exports, a walk over
    // the rows. Only a fill made when first read over the unfiltered, unsorted dataset lists rows
    // it has not got, so a window asks for the first rows alone only then. -1: the dataset holds
    // the whole list.
    int ListRows = -1;
    std::function<std::shared_ptr<const wire::RowSet>()> FetchWholeList;
    // Runs `call` and pulls what it prepares on `provider` into QueryDataSet: a list longer than
    // QueryListFirstRows() comes its first rows first, with the whole list's column totals, and
    // the rest as above; a fill that cannot list rows it has not got (filtered, sorted, written
    // at once) pulls the whole list first. `call` runs again for the whole list: it takes what
    // it sends by value.
    int PullQueryList(const QString& provider, std::function<int()> call);
    // A list pulled in part comes whole now (a fill that lists only rows it has): through
    // PullWholeList, into QueryDataSet or the data set it came in.
    void TakeWholeList() { TakeWholeList(QueryDataSet); }
    void TakeWholeList(TClientDataSet& into);
    // How to pull a list whole into a data set: `call(0)` prepares all of it on `provider`; false
    // when that fails, throws or leaves the data set closed.
    static std::function<bool(TClientDataSet&)> WholeListPull(const QString& provider,
                                                              std::function<int(int firstRows)> call);
    // The same with a method that can prepare a list's first rows alone: `call` gets how many
    // (0 for the whole list).
    int PullQueryList(const QString& provider, std::function<int(int firstRows)> call);

    // ---- hooks
    // A window's own text for a filled cell: it writes the cell and sets `handled`, or leaves the
    // fill's text.
    std::function<void(int col, int row, bool& handled, const QString& text, double rate, const QString& unitName)>
        OnFormatCell;
    virtual void AfterFillRow(int row, const QString& unitName, double rate);
    virtual void AfterFillGrid();
    // The rows of a list pulled in part came whole (PullQueryList): those from `from` on were
    // not filled, and get here what AfterFillRow gives a filled row.
    virtual void AfterFetchWholeList(const wire::RowSet& rows, int from) { Q_UNUSED(rows); Q_UNUSED(from); }
    virtual int ShowQuery(int rightNo, const QString& filterValue, const QString& filterField,
                          const QString& rootClassId);
    virtual void ApplyGridFilter();
    virtual bool AskQueryCondition();
    virtual void DefineColumns();
    virtual void SetupColorSizeColumns();
    virtual void SetupQueryGrid();
    virtual void BuildGrid();
    // DefineColumns and BuildGrid again, for a switch that changes the columns: the title keeps
    // what the window added to the plain one (the period asked).
    void RedefineGrid();
    virtual bool LoadData();
    virtual bool ShowQueryData();
    virtual int FillGrid();
    virtual void ClassUp();
    virtual void OpenRow();
    virtual bool CanOpenRow();
    virtual void OpenRowDetail();
    virtual void FillFareTypeCombo(QComboBox* combo);
    virtual void RefreshMessage();

    QString GetBaseCaption() const;
    void ClearColumnDef(int i);
    // Posts the refresh message to the window itself.
    void PostRefresh();

    // ---- units and colour/size modes
    bool BuildUnitMenu();
    void PopupUnitClick(QObject* sender);
    // The row's unit `unit` (0..3) from the LinkGrid columns 9 to 16; a rate of 0 reads as 1.
    bool GetRowUnit(int row, int unit, double& rate, QString& name) const;
    // The unit display of a quantity text from the row's LinkGrid units and UnitNo.
    QString FormatUnitQty(TStringExGrid* grid, int row, int mode, const QString& unitName, double rate,
                          const QString& qtyText) const;
    void sbStandardGridClick(QObject* sender);
    void ShiftColumnDefs(int at, int count);
    void InsertColorSizeColumns(int mode, int at, int count);
    void InsertColorSizeDetailColumns(int at, int count);
    // Fills the colour/size cells of `row`; true when it moved `dataSet` past the run it used.
    bool FillColorSizeGroup(int mode, TClientDataSet& dataSet, double rate, const QString& unitName, int row);

    // ---- class tree, navigation, company selector
    void LoadClassTree(const QString& rootId, QChar kindLetter, const QString& selectId);
    bool IsBillTypeHidden(int billType) const;
    QTreeWidgetItem* FindTreeNode(const QString& id, const QString& fieldName);
    QString GetClassPath() const;
    void ResetListMode();
    void LoadCompanySelector(const QString& selectId);
    QString GetSelectedCompanyID() const;
    static TTreeIDRec TreeRecord(const QTreeWidgetItem* node);

    // ---- window events
    void TreeViewChange();
    void TimerTreeTimer();
    void tbTreeClick(QObject* sender);
    void tbListClick();
    void MainGridKeyDown(int& key);
    void MainGridMouseDown(Qt::MouseButton button, int x, int y);

    void tbWorkLogClick(QAction* item);
    void tbFindClick();
    void tbFiltrateClick();
    void tbSetupClick();
    void tbRefreshClick();
    void mSaveToExcelClick();
    void mSaveToDocClick();
    void mSaveToHTMLClick();
    void tbPrintClick();
    // 短信: the SMS window over the main grid, through the sender the SMS area installs.
    void tbSmallClick();
    void PrintPopupMenuBeforePrint(bool& canPrint);
    void edtSpeedFindEnter();
    void MainGridClickMenuEvent(QObject* menuItem, bool& canEvent);
    void MainGridClick();
    void cbxShowPictureClick();
    // 图片: the stored picture of the current row's goods (LinkGrid column 1).
    void tbPictureClick();

    // The print data "日期条件" of the last print.
    const TPrintTable* PrintDateTable() const { return m_printDates.get(); }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void FormShow() override;

private:
    void buildToolbar();
    void buildGridModeButtons();
    void appendEditionWareColumns();
    void bindDataSets();
    void writeItemLog(const QString& caption);

    QHash<QString, QAction*> m_items;
    std::unique_ptr<TPrintTable> m_printDates;
    std::unique_ptr<TPrintServer> m_printServer;
    bool m_csAborted = false; // the colour/size mode asked for cannot be shown
};

// The rows PullQueryList pulls first (tests shorten it, for the lifetime of the scoped one).
int& QueryListFirstRows();
struct ScopedQueryListFirstRows {
    explicit ScopedQueryListFirstRows(int rows) : saved(std::exchange(QueryListFirstRows(), rows)) {}
    ~ScopedQueryListFirstRows() { QueryListFirstRows() = saved; }
    ScopedQueryListFirstRows(const ScopedQueryListFirstRows&) = delete;
    ScopedQueryListFirstRows& operator=(const ScopedQueryListFirstRows&) = delete;
    const int saved;
};

// The registration-number column's caption of the pharmacy goods columns.
QString& PharmaRegNumTerm();
// Shows a master record's stored picture (owner, kind letter, SelfID); the picture dialog's area
// installs it at start. Without it 图片 does nothing.
using TRecordPictureViewer = std::function<void(QWidget* owner, QChar kind, const QString& selfId)>;
void SetRecordPictureViewer(TRecordPictureViewer viewer);
// Opens the SMS window for a query window's grid; the SMS area installs it at start. Without it
// 短信 does nothing.
using TQuerySmsSender = std::function<void(TfrmBaseQueryForm& window)>;
void SetQuerySmsSender(TQuerySmsSender sender);
// Older windows: the 25 pharmacy goods column headers in MainGrid from `firstCol` on, and the
// values of the dataset's current record into `row` (a null leaves its cell as it was). Both
// do nothing outside the pharmacy trade codes YY and YX.
void AddPharmaWareColumns(TfrmBaseQueryForm* window, int firstCol);
void FillPharmaWareColumns(TfrmBaseQueryForm* window, TClientDataSet& dataSet, int firstCol, int row);

// The class tree of a master-data kind below `rootId` (1205, pulled through `dataSet`) into
// `tree`, the node of `selectId` (else the first) current; a bill-type tree leaves out the
// types `hiddenBillType` names. The server's result (-1: no tree).
int FillClassTree(QTreeWidget& tree, TClientDataSet& dataSet, const QString& rootId, QChar kindLetter,
                  const QString& selectId, const std::function<bool(int billType)>& hiddenBillType = {});
// The first node, in tree order, whose record has that SelfID (or ParentID).
QTreeWidgetItem* FindClassTreeNode(const QTreeWidget& tree, const QString& id, bool byParent);
// "\class\subclass" of the current node; empty while the tree is hidden.
QString ClassTreePath(const QTreeWidget& tree);
