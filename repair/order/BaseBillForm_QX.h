#pragma once
// TfrmBaseBillForm_QX: the common base of the repair-order windows (types 251 to 255). It owns
// the toolbar and its commands, the browse/edit state and the read-only switch of the header
// controls and grids, the table of detail grids by grid kind, the order's master record, the
// caption with the order's step, printing, export, keys and closing. Header controls are known by
// their tag (1001 to 1091): loading fills them from the order's master row, leaving them writes
// the master record, and their pickers fill them. The windows register their grids and header
// controls and override the hooks.
#include "forms/BaseForm.h"
#include "repair/order/RepairMaster_QX.h"

#include <QDateTime>
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class TExComboBox;
class TExEdit;
class TGridHelper;
struct TRepairRowContext;
class TStringExGrid;

class TfrmBaseBillForm_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBaseBillForm_QX(QWidget* parent = nullptr);
    ~TfrmBaseBillForm_QX() override;

    static constexpr int kGridSlots = 30;
    // The property that carries a header control's tag.
    static constexpr char TagProperty[] = "ycbTag";

    // ---- state
    int BillID = 0;   // 0: a new order not saved yet
    int BillType = 0; // 251 to 255
    QChar OpenMode = QLatin1Char('E');
    int EditState = 0; // 0 browse, 1 edit
    bool ReadOnlyState = true;
    TBillMasterRecord Master;
    std::array<bool, kGridSlots> GridModified{};
    std::array<QStringList, kGridSlots> GridRowLists;
    TStringExGrid* CurGrid = nullptr;
    int CurCol = 0, CurRow = 0;
    QString CellTextAtEnter;
    QString EditTextAtEnter;
    QWidget* LastEnteredEdit = nullptr;
    QDateTime ServerTimeAtLoad;
    QString BillNumberText;
    int NumberAtSave = 0;
    int NumberEffect = 0;
    int CardDiscountSaved = 0;
    bool LoadDone = false;
    bool FirstLoad = true;
    // The opener's change callback; called with the form, the type, 0 and the order's id when the
    // window goes away.
    std::function<void(TfrmBaseBillForm_QX*, int billType, int zero, int billId)> CloseCallback;

    // ---- controls
    QToolBar* TBToolbar1 = nullptr;
    QAction *tbAdd = nullptr, *tbOver = nullptr, *tbSettle = nullptr, *tbPay = nullptr, *tbOut = nullptr,
            *tbEdit = nullptr, *tbSave = nullptr, *tbClear = nullptr, *tbDel = nullptr, *tbOpen = nullptr,
            *tbLast = nullptr, *tbNext = nullptr, *tbDraft = nullptr, *tbQueryInFactoryItem = nullptr,
            *tbFind = nullptr, *tbSetup = nullptr, *tbUniteSameRow = nullptr, *tbHelp = nullptr,
            *tbExport = nullptr, *tbPrint = nullptr, *tbExit = nullptr;
    QMenu* PopupGridExport = nullptr;
    QAction *mSaveToExcel = nullptr, *mSaveToDoc = nullptr, *mSaveToHTML = nullptr;
    QFrame* pnlTop = nullptr;
    QGridLayout* HeaderGrid = nullptr;
    QFrame* pnlCardInfo = nullptr;
    QLabel *edtCardNO = nullptr, *edtCardOdd = nullptr, *edtCardDis = nullptr, *edtCardType = nullptr;
    QLabel *edtCardIntegral = nullptr, *edtMemberType = nullptr;
    QLabel* edtPrintCount = nullptr; // tag 1091
    QFrame* pnlClient = nullptr;
    QTabWidget* PageDetail = nullptr;
    QFrame* pnlBottom = nullptr;
    // The drop-down helpers of the detail grids, each with its grid kind.
    QList<TGridHelper*> GridHelpers;

    // ---- building a window
    // A captioned header control at (row, column pair) of the header grid, with its tag.
    TExEdit* AddHeaderEdit(int tag, const QString& caption, int row, int col, bool withButton = false);
    TExComboBox* AddHeaderCombo(int tag, const QString& caption, int row, int col);
    QDateTimeEdit* AddHeaderDate(int tag, const QString& caption, int row, int col);
    QCheckBox* AddHeaderCheck(int tag, const QString& caption, int row, int col);
    QWidget* HeaderControl(int tag) const;
    QString HeaderText(int tag) const;
    void SetHeaderText(int tag, const QString& text);
    // A page of PageDetail holding a new grid of the kind (its Tag); the grid is registered.
    TStringExGrid* AddDetailPage(int gridKind, const QString& caption);
    void RegisterGrid(int gridKind, TStringExGrid* grid);
    TStringExGrid* Grid(int gridKind) const { return Master.Grid(gridKind); }

    // ---- hooks, in slot order
    virtual bool GetGridModified(int kind) const;
    virtual void SetGridModified(int kind, bool value);
    virtual QStringList& GetGridRowList(int kind);
    virtual void SetEditState(int state);
    virtual void SetBillReadOnly(bool readOnly);
    virtual void ClearGrid(int kind);
    virtual void LoadGrid(int kind);
    virtual void ClearBill();
    virtual void EnableBillEdit();
    virtual void SetupGridsAndMenus();
    virtual int GetBillStatus() const;
    virtual void SetBillStatus(int step);
    virtual void ShowBillStatus(int step);
    // True when the window shows the order (or a new one); false after its message, the window
    // then closes.
    virtual bool LoadBill(int billId, int billType, QChar mode);
    virtual void ShowMemberCardInfo(int billId, int billType, QChar mode);

    virtual void LoadCarInfo(int carId);
    // A picked car with an order of this type still in the workshop: offers that order and
    // opens it on yes (true); false when the car has none or the user keeps the new order.
    bool CheckCarInFactory(int carId);
    virtual bool ConfirmSaveBeforeLeave();
    virtual bool HasBillContent() const;
    virtual void AssignGrids();
    // The save of the order with its grids (RepairOrderSave_QX); false keeps the window in edit
    // state with the input.
    virtual bool SaveBill();
    virtual bool SaveGridRows(int newBillId, int kind);
    // What a window keeps with the order beyond its grids (the car-body marks), sent after the
    // grids' rows into the same stage; false stops the save.
    virtual bool SaveOwnRows(int) { return true; }
    virtual bool CheckAllGrids();
    virtual bool CheckGridRows(int billId, int kind);
    virtual bool SaveCommand();
    virtual bool EditCommand();
    virtual bool CancelCommand();
    virtual bool DeleteCommand();
    virtual bool PrevBillCommand();
    virtual bool NextBillCommand();
    virtual bool OpenCommand();
    virtual bool RefreshCommand();
    // Whether the list of stored orders is offered by the open command.
    virtual bool HasStoredOrderCommands() const { return false; }

    // ---- toolbar commands
    // The commands 修改, 保存, 取消, 删除, 前单, 后单, 打开 and 刷新; a window may guard them.
    virtual void EditClick(QAction* sender);
    void tbFindClick();
    void tbSetupClick();
    QString mSaveToExcelClick();
    QString mSaveToDocClick();
    QString mSaveToHTMLClick(const QString& fileName = QString());
    void tbHelpClick();
    void tbUniteSameRowClick();
    // The print right and the options that need a settled or saved order; false refuses.
    bool PrintPopupMenuBeforePrint();
    // The print count one up, on the window and on the server.
    void PrintPopupMenuAfterPrint();
    // The base form's look, the toolbar's text mode and the branding's bottom bar.
    void FormCreate() override;
    void tbPrintClick();
    void PageDetailChange(int index);

    // ---- header and grid input
    void AllEditEnter(QWidget* control);
    void AllEditExit(QWidget* control);
    void AllEditDblClick(QWidget* control);
    void AllEditKeyDown(QWidget* control, int key);
    void AllBeforLoadData(TExComboBox* combo);
    void AllGridEnter(TStringExGrid* grid);
    void AllGridSelectCell(TStringExGrid* grid, int col, int row);
    void AllGridExit(TStringExGrid* grid);
    void AllGridKeyDown(TStringExGrid* grid, int& key);
    void AllGridDblClick(TStringExGrid* grid);
    // What the row arithmetic needs of the order: the member card's parts discount.
    TRepairRowContext RowContext() const;
    void AllHelperLoadData(TGridHelper* helper, TStringExGrid* grid, TExComboBox* combo);
    void AllHelperSelectedData(TGridHelper* helper, TStringExGrid* grid, TExComboBox* combo);

    // The pickers of the header, replaceable by tests: a car ('Y') by plate or VIN, an employee
    // ('E') or partner ('B'). True with the picked record's id and name.
    struct TPicked {
        QString id, name;
        int carId = 0;
    };
    static std::function<bool(QChar kind, const QString& search, TPicked& picked)>& HeaderPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSkeleton();
    void watchHeaderControl(QWidget* control, int tag);
    void wireGrid(TStringExGrid* grid);
    void fillHeaderFromRow(const class TClientDataSet& row);
    bool applyCellChangeRule();
    void afterCellValueSet(TStringExGrid* grid);
    QList<QWidget*> m_headerControls;
    bool m_closing = false;
    // What the fields and grids held when the editing began: leaving with the same asks nothing.
    QString m_contentAtEdit;
};
