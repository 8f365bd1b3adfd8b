#pragma once
// TfrmQueryOrderBillSelect: the order picker. A bill built from one earlier order-type bill
// (inquiry, plan, quotation, order, distribution plan, shop request) picks that order here; the
// window lists the orders of one type, open ones unless "全部订单" is chosen, and returns the
// chosen order's ID and type. Finished orders can be seen but not chosen.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryOrderBillSelect : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryOrderBillSelect(QWidget* parent = nullptr);
    ~TfrmQueryOrderBillSelect() override;

    int OrderBillType = 0;
    QString ClientID;          // blank: any partner
    int PartnerKind = 0;       // narrows distribution plans and shop requests
    QString DeliveryFrom, DeliveryTo; // both or none filter by delivery date
    int ChosenBillID = 0;
    int ChosenBillType = 0;

    QLabel* lblFiltrate = nullptr; // "过滤条件："
    QComboBox* cbxFiltrate = nullptr; // "未完订单", "全部订单"
    QAction *tbSelect = nullptr, *tbDate = nullptr, *tbRefresh = nullptr, *tbExit = nullptr;

    // Caption, title, columns and the filter row for the order bill type.
    void SetupOrderType(int orderBillType);
    // The list anew from the server; the number of orders listed.
    int LoadOrderList();
    int ListedRows() const { return m_rows; }
    // 选择, Enter and a double click on the current row.
    void tbSelectClick();
    void tbDateClick();
    void UpdateSelectItem(int row);

    // The query window's steps: the list is loaded by LoadOrderList, the grid needs no fill.
    void DefineColumns() override;
    void BuildGrid() override;
    bool LoadData() override;
    int FillGrid() override;
    void OpenRow() override;

private:
    int m_rows = 0;
};

// 'E': picks an order of `orderBillType` for entry. `clientId` (blank for any) and
// `partnerKind` narrow the list. True when an order was chosen: `billId` and `billType` are
// its own. Otherwise `billId` is 0 and `billType` the requested type.
bool SelectOrderBill(QChar mode, int orderBillType, const QString& clientId, int partnerKind, int& billId,
                     int& billType);
