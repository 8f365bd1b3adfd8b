#pragma once
// The repair-order windows of types 251 to 255 on the common base: each type's header fields
// and detail pages, the car picked into the header, and the create function the bill opener
// calls for these types.
#include "repair/order/BaseBillForm_QX.h"

#include <functional>
#include <initializer_list>
#include <vector>

class QLabel;
class QMenu;
class TPrintPopupMenu;
struct TPrintDataSet;

class TfrmRepairOrder_QX : public TfrmBaseBillForm_QX {
    Q_OBJECT
public:
    explicit TfrmRepairOrder_QX(int billType, QWidget* parent = nullptr);

    void AssignGrids() override;
    void LoadCarInfo(int carId) override;
    // The pop-up menus as they show for a right-click on the header label or the detail grid;
    // null when no item applies.
    QMenu* HeaderMenu(QObject* label);
    QMenu* RowCommandMenu(TStringExGrid* grid);
    QMenu* mnHeader = nullptr;
    QMenu* mnDetail = nullptr;
    bool HasStoredOrderCommands() const override;
    // 打开: an order of the type at the window's step, chosen in the step list, is loaded.
    bool OpenCommand() override;

    // A header field of a window's own: 'e' an edit, 'p' an edit with a picker, 'l' a drop-down
    // list (the oil level and the sender's sex with their fixed items, other tags their lookup
    // list), 'c' a check box, 'd' a date picker; an empty caption leaves the label out.
    struct THeaderFieldSpec {
        int tag;
        const char* caption;
        char kind;
    };
    // The fields four to a row from `firstRow`.
    void AddHeaderFields(std::initializer_list<THeaderFieldSpec> fields, int firstRow);

protected:
    // 打印 through a print menu: the base form's checks, the order's ids, then `build` fills the
    // menu's data sets; every run counts.
    TPrintPopupMenu* InstallOrderPrintMenu(std::function<void(std::vector<TPrintDataSet>&)> build);

    // The order's grand total as its grids show it: the items' discounted labour, the issued
    // parts' discounted amounts and the extra items' amounts.
    double GrandTotal() const;

private:
    void BuildPopupMenus();
    // The default print's last header line, "总金额" and the grand total: two labels the window
    // keeps hidden and places below its pages for the print to find them there.
    void PlacePrintedTotal();
    QLabel* m_printedTotal[2] = {};

    std::array<TStringExGrid*, kGridSlots> m_grids{};
    QObject* m_menuSender = nullptr;
    TStringExGrid* m_menuGrid = nullptr;
    QAction* m_packageItem = nullptr;
    QAction* m_packageSeparator = nullptr;
};

// The row commands another area supplies to the order windows; an unset one does nothing.
struct TRepairRowCommands {
    // 合并相同行 on the grid of the kind; absorbed stored rows join `deleted`. True when merged.
    std::function<bool(TStringExGrid* grid, int gridKind, QStringList& deleted)> merge;
    // The source-order button of a claim or reimbursement: the bill extracted from the picked
    // order (0: none), by the header edit's tag and the typed number.
    std::function<int(int editTag, const QString& typedNumber)> extract;
    // 领用配件: the required-parts row into a new issued-parts row. True when one was added.
    std::function<bool(TStringExGrid* required, int billId, int billType, const TBillMasterRecord& master, int row)> issue;
    // 从套餐提取: a package picked and its items or parts added to the grid; the rows added.
    std::function<int(TStringExGrid* grid, int billType, int gridKind, const TBillMasterRecord& master)> package;
    // After a repair item was filled with the hours of its price row: that row's parts offered as
    // required parts of the order; the number of rows added.
    std::function<int(int billType, int priceRowId, const TBillMasterRecord& master)> offerParts;
};
TRepairRowCommands& RepairRowCommands();

// Creates the window of the type and loads the order (bill id 0: a new one, then in edit state
// unless `action` is a view). The window when it shows the order, else null (it has closed).
TfrmRepairOrder_QX* OpenRepairBill(int billType, int billId, QChar action, const std::function<void()>& onChange = {});
// Registers OpenRepairBill for the five types with the auto-repair bill opener.
void InstallRepairOrderWindows();

// What the order windows open of the repair queries, which install it; an unset one leaves its
// command disabled.
struct TRepairOrderQueries {
    // 打开: the orders of the type at a step, one chosen by the user; its bill id, or 0.
    std::function<int(int billType, int step)> pickStored;
    // 维修项目查询: the repair-item lines in the workshop of the car.
    std::function<void(int carId)> showWorkshopItems;
    // 车辆历史查询: the car's earlier orders; 项目历史信息: the repair-item history of the order.
    std::function<void(int carId)> carHistory;
    std::function<void(int billId)> itemHistory;
};
TRepairOrderQueries& RepairOrderQueries();
