#pragma once
// TfrmBillManage_QX, "车间管理": the foreman's board over the repair orders in the workshop. The
// list of orders above, the current order's repair items, the item panel (progress, planned
// time, begin and finish, the job allotment of up to three groups with a main and three assistant
// mechanics and their shares), the issued parts and the additional items below, each section
// saved on its own. From the list the order opens in its window and is completed; its vehicle
// progress is set from a drop-down.
#include "forms/BaseForm.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/queries/uFnostrum_QX.h"

#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class TExEdit;
class TExComboBox;
class TGridHelper;
class TStringExGrid;

class TfrmBillManage_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBillManage_QX(QWidget* parent = nullptr);
    ~TfrmBillManage_QX() override;

    static constexpr int kGridSlots = 30;

    // ---- state
    int LastListRow = 0;
    int BillID = 0;
    int CurBillType = 0;
    int RightsNumber = 1003;
    int BillType = 251;
    TBillMasterRecord Master;
    std::array<bool, kGridSlots> GridModified{};
    std::array<QStringList, kGridSlots> DeletedLines;
    // The remembered cell: its grid, design column, row and text when it was selected.
    TStringExGrid* CellGrid = nullptr;
    int CellCol = 0, CellRow = 0;
    QString CellText;
    QString PanelTextAtEnter;
    QWidget* ActiveControl = nullptr;
    // The board sets the bill type and the step, the repair-order filter of 查询 the rest.
    TFilterRecord_QX Filter;
    TStringExGrid* PopupOwner = nullptr;

    // ---- controls
    QToolBar* Toolbar = nullptr;
    QAction *tbQuery = nullptr, *tbCarStep = nullptr, *tbTree = nullptr, *tbMemo = nullptr, *tbLog = nullptr,
            *tbBillMode = nullptr, *tbCompare = nullptr, *tbShow = nullptr, *tbRefresh = nullptr, *tbExit = nullptr;
    QMenu* CarStepMenu = nullptr;
    QMenu* ShowMenu = nullptr;
    std::array<QAction*, 4> ShowItems{}; // 维修项目, 项目状态, 领用配件, 附加项目
    QMenu* mnDetail = nullptr;
    QAction* mnDeleteRow = nullptr;
    QSplitter* Splitter = nullptr;
    TStringExGrid* MainGrid = nullptr;
    TStringExGrid* RepairGrid = nullptr;
    TStringExGrid* PartGrid = nullptr;
    TStringExGrid* PlusGrid = nullptr;
    TGridHelper* RepairHelper = nullptr;
    std::array<QFrame*, 4> Sections{}; // in the order of ShowItems
    QPushButton *btnRepairSave = nullptr, *btnRepairClear = nullptr, *btnReairAdd = nullptr, *brnReairDel = nullptr;
    QPushButton *btnPartSave = nullptr, *btnPartClear = nullptr, *btnPartGet = nullptr, *btnPartBack = nullptr;
    QPushButton *btnPlusSave = nullptr, *btnPlusClear = nullptr;

    // ---- item panel
    QGroupBox* ItemPanel = nullptr;
    TExEdit* cbRepairStep = nullptr;
    QComboBox* cbGroup = nullptr;
    TExEdit* cbGroupName = nullptr;
    TExEdit *edtPlanOverDate = nullptr, *edtPlanQuantity = nullptr, *edtStartDate = nullptr, *edtOverDate = nullptr,
            *edtUseQuantity = nullptr, *edtMemo = nullptr;
    QCheckBox* cbxReRepair = nullptr;
    std::array<TExEdit*, 4> edtWork{};
    std::array<TExEdit*, 4> edtWorkQuantity{};
    QPushButton *btStart = nullptr, *btOver = nullptr, *btSave = nullptr;
    bool ReRepairArmed = false;

    // ---- the board
    void SetupWorkshopBoard();
    bool LoadWorkshopOrders(bool askFilter);
    void FillWorkshopBoard();
    bool LoadCurrentOrder(int row);
    void ClearCurrentOrder();
    void ClearDetailGrid(TStringExGrid* grid, int kind);
    void SetDetailReadOnly(bool readOnly);
    void UpdateCommandStates(int row);
    void RefreshBoard();
    // Whether the grid of the kind takes edits now: an order in the workshop, and for the issued
    // parts system option 201.
    bool DetailEditable(int kind) const;
    TStringExGrid* DetailGrid(int kind) const;

    void MainGridSelectCell(int row);
    void DetailSelectCell(TStringExGrid* grid, int col, int row);
    void DetailExit(TStringExGrid* grid);
    void DetailDblClick(TStringExGrid* grid);
    void DetailKeyDown(TStringExGrid* grid, int& key);
    void DetailContextPopup(TStringExGrid* grid);
    void DeleteRowClick();
    void MainGridDblClick();

    bool planTimesValid(TStringExGrid* grid);
    bool SaveDetailGrid(TStringExGrid* grid, int kind);
    void SaveSectionClick(int kind);
    void CancelSectionClick(int kind);
    void AddRepairRowClick();
    void StockBillClick(int billType);
    void tbTreeClick();
    void CarStepMenuClick(const QString& caption);
    void tbMemoClick();
    void ShowSectionClick(int index);
    void ArrangePanels(bool equalize);
    void LoadPanelLayout();
    void SavePanelLayout();

    // ---- the item panel
    void ClearItemPanel();
    void ShowItemPanel(int row);
    // The repair grid's current row when it is a saved item of the current order, else 0.
    int PanelRow() const;
    void PanelEnter(QWidget* control);
    void PanelExit(QWidget* control);
    void PanelDblClick(TExEdit* edit);
    void PanelKeyDown(TExEdit* edit, int key);
    void cbGroupChange();
    // A group name chosen from the work-group list: written, then the allotment rule picked.
    void cbGroupNameSelectedData(const QString& name);
    void AllBtClick(QPushButton* button);
    void cbxReRepairClick();

    // The grid cells of the selected group's fields (group 0 A, 1 B, 2 C; mechanic 1 main, 2-4
    // the assistants).
    QString GroupField(int row, int group, char what, int mechanic = 1) const;
    void SetGroupField(int row, int group, char what, int mechanic, const QString& text);

    // What the board opens in other areas; an unset entry leaves its command disabled.
    struct THooks {
        // A new material requisition (141) or return (142) of the order; `onClose` when it closes.
        std::function<void(int billType, int repairOrderId, std::function<void()> onClose)> openStockBill;
    };
    static THooks& Hooks();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildForm();
    QFrame* addSection(const QString& caption, TStringExGrid*& grid, int kind, QList<QPushButton*> buttons);
    void buildItemPanel(QFrame* host);
    void wireDetailGrid(TStringExGrid* grid);
    void rememberCell(TStringExGrid* grid, int col, int row);
    void applyCellChange(TStringExGrid* grid);
    void postRefresh();
    bool requireOrder();
    void setRowCell(int col, int row, const QString& text);
    void setLinkCell(int col, int row, const QString& text);
    void syncPlan(bool fromQuantity);
};

// Creates the board, loads the orders in the workshop and shows it; null without the right.
TfrmBillManage_QX* ShowBillManage_QX(int rightsNumber, int billType);
