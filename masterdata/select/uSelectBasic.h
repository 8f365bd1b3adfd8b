#pragma once
// TfrmSelectBasic: the dialog through which bills, queries and edit forms pick master data. A
// caller names the kind by its letter and gets the chosen records back; a typed text that names
// exactly one record returns it without showing the window.
#include "core/lookup/BaseRecord.h"

#include <QtWidgets/QDialog>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class TClientDataSet;
class TStringExGrid;

class TfrmSelectBasic : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectBasic(QWidget* parent = nullptr);
    ~TfrmSelectBasic() override;

    bool Inidata(QChar kind, QChar searchMode, const QString& searchText, const QString& rootClassId,
                 const QString& stockId, quint16 selectFlags);
    // The exact-match shortcut, else the columns, the first listing and the modal window.
    bool RunSelectDialog();
    bool TakeExactMatch(const QString& table, const QString& text, ycb::TBaseArray& picks, QChar mode);
    bool TakeTheOneNamed(const QString& text);
    void SetupColumns();
    void LoadFirstList();
    void FillSelectGrid();
    bool IsPicked(const QString& selfId) const;
    // Lists the members of `classId` one level further down.
    void OpenClass(const QString& classId);
    void GoUpLevel();
    // Searches the filter slot of cbxFiltr for edtFiltrValue, or the panel's fields in their fixed
    // slots; empty texts list the class again. A large result shows its first screen at once and
    // the rest from the event loop right after (RestPending until then).
    void SearchNow();
    bool RestPending() const { return m_restPending; }
    static constexpr int FirstScreenRows = 60;
    void sbMoreFiltrClick();
    // Enter and the select item: a class row opens, a record row (or the ticked rows) is chosen.
    void tbSelectClick();
    // The window caption and the rights module of the kind; adding needs right kind 2 of it.
    void SetupCaptionAndRights(QChar kind);
    int RightsModule = 0;
    // "增加" and Insert: a new record of the kind positioned by the current row, then the list of
    // the class that owns the current record again.
    void tbAddClick();
    QString GetOwnClassID(const QString& table, const QString& selfId);
    // "查看": the record under the cursor, to modify or to look at as the rights allow.
    void tbEditClick();
    // "分类": the entry under the cursor becomes a class (its first member is entered at once)
    // and is listed; refused on a class row and at the fifth level.
    void tbClassClick();
    // 分类 is on for an entry row, off for a class row or an empty one.
    void UpdateClassButton(int row);
    // The class tree of the kinds kept in classes, as the workstation shows trees; a class
    // chosen in it is listed after TimerTree.
    bool HasTree() const;
    void LoadTree();
    void TimerTreeTimer();
    // "选择类": the class row under the cursor is the choice.
    void tbChooesClick();
    // The tick column of multi-select goods, as a click in it does.
    void ToggleTick(int row);
    // The "all" choice: one record standing for the whole kind, refused to an operator whose
    // record rights restrict the kind.
    void FillAllRecord();
    void tbAllClick();
    bool HasBasicInfoRights() const;
    // The kind's last chosen position, when the system keeps it (option 22).
    void RestoreRememberedPosition();
    // The window's geometry per kind, kept in the client ini.
    void FormShow();
    void FormClose();
    // Position pickers holding stock: all positions ("全部") or only those with the goods ("库存").
    void tbJobClick();
    void tbDistributionClick();
    void tbColorSizeClick();
    // Goods with stock figures, warehouses with the line's lots and positions with the goods'
    // stock are listed by the stock listing; every other kind by the class and text searches.
    bool UsesStockList() const;
    // The bill-type rows a pick offers: shop types only in the shop and franchise modes, goods
    // bill types only with bit 0x0040.
    bool OffersBillType(int billType) const;

    // Dialog state.
    QChar Kind;
    QChar SearchMode = QLatin1Char('0');
    QString SearchText;
    bool PendingSearch = false;
    quint16 SelectFlags = 0;
    QString CompanyID;
    QString RootClassID;
    std::array<QString, 5> ClassPath;
    int Level = 0;
    QString ListClassID;
    QString CurrentID;
    QString TableName;
    int RememberSlot = -1;
    std::array<int, 5> LevelRow{};
    std::array<int, 5> LevelTopRow{};
    bool ListedFromRoot = false;
    ycb::TBaseArray Picked;
    bool Chosen = false;
    // The search text is a name typed into a picker box: naming one record, it is the choice.
    bool TakeNamed = false;
    QString StockID;
    int FilterMode = 0;
    QString LinkID, LinkExtra, LinkExtra2;
    int BillType = 0;
    int ExtraMode = 0;
    bool ShowStock = false;          // goods with stock figures (system option 9)
    bool UsePos = false;             // shelf positions are kept (parameter UsePos)
    bool CompactColumns = false;     // short column sets (system option 100)
    bool ShowPartnerBalance = false; // partners with balances (system option 26)

    TStringExGrid* MainGrid = nullptr;
    QWidget* pnlTitle = nullptr;
    QComboBox* cbxFiltr = nullptr;
    QLineEdit* edtFiltrValue = nullptr;
    QLineEdit* edtFiltrValue1 = nullptr; // the panel's name field, then standard, model, origin
    QLineEdit* edtFiltrValue2 = nullptr;
    QLineEdit* edtFiltrValue3 = nullptr;
    QLineEdit* edtFiltrValue4 = nullptr;
    QWidget* pnlMore = nullptr;
    QToolButton* sbMoreFiltr = nullptr; // switches between the one-line search and the panel
    QToolButton* sbFind = nullptr;  // "查找"
    QToolButton* sbClear = nullptr; // "清空": empties the search text and lists again
    bool InstantSearch = false;     // system option 15: every edit of the text searches
    QLabel* lblHint = nullptr;
    QAction* tbSelect = nullptr;
    QAction* tbAll = nullptr;
    QAction* tbChooes = nullptr;
    QAction* tbAdd = nullptr;
    QAction* tbJob = nullptr;
    QAction* tbDistribution = nullptr; // 货位分布: the goods' stock per position
    QAction* tbColorSize = nullptr;    // 尺码: the goods' stock per colour and size
    QAction* tbEdit = nullptr;
    QAction* tbClass = nullptr;
    QTreeWidget* TreeView = nullptr;
    QTimer* TimerTree = nullptr;
    std::unique_ptr<TClientDataSet> BasicDataSet;

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool multiGoods() const;
    void listClass(const QString& classId, int searchFlag = 0);
    int search(int slot, const QString& text, int firstRows = 0);
    int searchSlots(QStringList filterSlots, int firstRows = 0);
    int stockList(const QString& parent, const QStringList& filterSlots, int searchFlag, int firstRows = 0);
    void cancelRest();
    void restLater(const QStringList& filterSlots);
    void loadRest(const QStringList& filterSlots);
    int m_listing = 0;         // bumped by every listing: a pending rest belongs to one search
    bool m_restPending = false;
    // The search text the list last followed: Enter on the same text takes the row.
    QString m_listedText;
    int m_mouseRow = -1; // the row of the last mouse press on the grid
    void loadAccounts();
    void fillTree(const QString& rootId, const QString& selectId);
    // The parts of a combo goods (3073) for `packages` packages of it, named by the combo.
    ycb::TBaseArray comboParts(const QString& comboId, const QString& comboName, double packages);
    void maskColumns(int rows);
    QStringList m_colFields;   // source column of each further grid column (from column 4)
    QList<int> m_colFormats;   // how the source value is shown
    QString linkCell(int col, int row) const;
    void copyRecord(int recNo, ycb::TBaseRecord& rec);
    bool createPartnerFromMobile(const QString& mobile);
    QString m_caption;
    bool m_flatCashBank = false; // the cash-and-bank accounts listed flat at the top level
    bool m_treeReady = false; // the tree's own changes list nothing
    bool m_colourRetry = true; // a colour listing of a goods without colours offers every colour
};

// The one entry: true when the user (or the exact-match shortcut) chose; `picks` is then
// resized to the choice and left untouched otherwise.
bool SelectBasic(QChar kind, QChar searchMode, const QString& searchText, const QString& rootClassId,
                 const QString& stockId, int billType, quint16 selectFlags, ycb::TBaseArray& picks, int filterMode = 0,
                 const QString& linkId = QString(), const QString& linkExtra = QString(),
                 const QString& linkExtra2 = QString(), const QString& companyId = QString());

// Forgets every kind's last chosen position (the operator signs off).
void ClearWareRember();

// Puts SelectBasic behind the master-data dialogs' picker fields.
void InstallSelectBasic();
