#pragma once
// TfrmEditAccountAgingOption (账龄分析): the conditions of the aging analysis — the cut-off date,
// the partners or goods to include (records or whole classes), the warehouse of the stock age —
// and the day groups, which it keeps on the server for the operator, company and kind.
#include "forms/BaseForm.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TStringExGrid;

class TfrmEditAccountAgingOption : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditAccountAgingOption(int kind, QWidget* parent = nullptr);

    int Kind;
    bool OK = false;
    QString WarehouseID;
    QDateEdit* Date1;
    QLabel* lblUnit;
    TStringExGrid* GridUnit;
    QPushButton* bbSelect;
    QPushButton* bbDel;
    QPushButton* bbClear;
    QGroupBox* pnlTitle;
    TStringExGrid* GridTitle;
    QPushButton* bbAddDay;
    QPushButton* bbDelDay;
    QLabel* lblStock;
    QLineEdit* edtStockName;
    QToolButton* btnStock;
    QPushButton* bbYesClick;
    QPushButton* bbExitClick;

    void LoadAgingGroups();
    // The captions from the day counts; false after refusing an over-large count.
    bool RefreshAgingCaptions();
    void ChooseUnit();
    void DeleteUnitRow();
    void ClearUnits();
    void UpdateUnitButtons();
    void ChooseWarehouse();
    void bbYesClickClick();
    QString IdList() const;
    QString ClassCondition() const;

private:
    void normalizeDayRow(int row);
    int m_dayRow = 1;
};

// The modal option dialog; true only through 确   定. The four texts are written back in every
// case: the cut-off date "YYYY-MM-DD", the chosen IndexIDs joined with ",", the class conditions
// joined with " OR ", the warehouse SelfID.
bool AskAgingOption(int kind, QString& cutOffDate, QString& idList, QString& classCondition, QString& warehouseID);

// The from-date of a section that ends on `toDate` and lasts `days` days, "YYYY-MM-DD".
QString AgingSectionFrom(const QString& toDate, int days);
