#pragma once
// TfrmQueryOrderSee: the order inquiry (询价订货查询). It lists the stored orders, plans,
// quotations, requisitions and distribution plans or their templates by delivery date, opens
// one in its bill window, starts a new bill from a template, marks orders completed by hand or
// reopens them, and deletes orders.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;
class TExEdit;

class TfrmQueryOrderSee : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryOrderSee(QWidget* parent = nullptr);
    ~TfrmQueryOrderSee() override;

    QChar ModeLetter = QLatin1Char('Q');
    int BillType = 0;       // 0 every order type
    QString DateFrom, DateTo; // the delivery-date period
    QString FilterText;
    QString PartnerID;
    QString PresetID;
    int RowCount = 0;

    QLabel *lblFiltrate = nullptr, *lblBillType = nullptr, *lblIsTemplate = nullptr, *lblIsMobileBill = nullptr,
           *lblMoneySpareOver = nullptr, *lblCllientName = nullptr;
    QComboBox *cbxFiltrate = nullptr, *cbxBillType = nullptr, *cbxIsTemplate = nullptr, *cbxIsMobileBill = nullptr,
              *cbxMoneySpareOver = nullptr;
    TExEdit* edtCllientName = nullptr;
    QAction* sbStartQuery = nullptr;

    // False when the period dialog was cancelled (the window closes).
    bool InitOrderInquiry();
    void SetupQueryGrid() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;

    // The list text as prepared through SrvPrepareSQL.
    QString BuildOrderListSQL() const;
    void PrepareOrderStates();
    bool OrderHasDeliveries();
    void UpdateOrderButtons(int row);
    bool CompanyGuard();

    void cbxFiltrateChange();
    void edtCllientNameButtonClick();
    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    // complete: 完成 (true) or 反完成 (false).
    void tbCommitClick(bool complete);
    void tbDateClick();

private:
    QList<int> markedRows() const;
    int currentLink(int column) const;
};

// Opens the inquiry (right number, mode letter, bill type 0 or one order type, view, preset ID,
// flag, filter value); 0.
int ShowOrderInquiry(int rightNo, QChar mode, int billType, int view, const QString& presetId, int flag,
                     const QString& filterValue);
