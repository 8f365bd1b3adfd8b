#pragma once
// The workshop's people and profit: the repair commission per employee with its detail per
// order of one employee (汽修提成统计, 汽修提成明细), the car-wash staff assessment (洗车人员考核)
// and the profit of each repair order (单车利润统计).
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class QLabel;
class QLineEdit;
class QGroupBox;
class QRadioButton;

class TfrmQueryAllotQuantityStat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAllotQuantityStat_QX(QWidget* parent = nullptr);

    QLabel* lblPrice;
    QLineEdit* edtPrice;
    QLabel* lblYuan;
    QGroupBox* rgpMode;
    QRadioButton* rbByAmount;
    QRadioButton* rbByRate;

    // "S" per employee, "D" per order of PersonID.
    QString Mode = QStringLiteral("S");
    QString PersonID;
    // The price of an assessed work hour; 1 until the user enters another.
    double Price = 1.0;

    // The item commission asked by hours (system parameter Repair_Sum_Allot_Mode not 0).
    static bool AllotByHours();
    // The frame's opening; a cancelled price box leaves the window closed.
    void ShowQuery(int rightNo);
    // Shows the price controls when the commission is allotted by hours.
    void SetupPriceControls();
    void DefineColumns() override;
    void ResetFilter() override;
    bool AskFilter() override;
    bool LoadData() override;
    int FillGrid() override;
    void rgpModeClick();
    void tbDetailClick();
    void MainGridDblClickAllot();

private:
    bool m_priceRefused = false;
};

class TfrmQueryRepairOperation_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairOperation_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
};

class TfrmQueryEachBillGainStat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryEachBillGainStat_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
};

TfrmQueryAllotQuantityStat_QX* ShowAllotQuantityStat_QX(int rightNo);
// The detail of one employee with the four condition values of the caller's list.
TfrmQueryAllotQuantityStat_QX* ShowAllotQuantityDetail_QX(int rightNo, const TSimpleSelectClass& conditions,
                                                           const QString& personId);
TfrmQueryRepairOperation_QX* ShowRepairOperation_QX(int rightNo);
TfrmQueryEachBillGainStat_QX* ShowEachBillGainStat_QX(int rightNo);
