#pragma once
// The two dialogs the sales and purchase analysis asks before its rows: the condition dialog
// "过滤条件" (goods, partner, employee, warehouse and, for member-card sales, the card number)
// and the plan set-up of the replenishment plan ('D') and the overstock statistics ('E').
#include "forms/BaseForm.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// One master-data row of the condition dialog: an edit showing the name, a pick button, the
// picked ID and name, and the text that stands for all.
struct TAnalyseConditionRow {
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QToolButton* button = nullptr;
    QChar kind;
    QString allText;
    QString id, name;
};

class TfrmQueryAnalyseSellAndBuySelect : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQueryAnalyseSellAndBuySelect(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    TAnalyseConditionRow Ware, Client, Person, Stock;
    QLabel* lblCardNo;
    QLineEdit* edtCardNo;
    QPushButton* bbGetIdentity;
    QPushButton* Bit_OK;
    QPushButton* Bit_Cancel;
    QString CardNo;
    bool Confirmed = false;

    // Shows the rows the kind asks and hides the others.
    void ArrangeConditionRows(QChar kind);
    // The row's selection dialog, with `search` as its search text.
    void PickRow(TAnalyseConditionRow& row, const QString& search);
    // Leaving an edit: an emptied edit clears the row, any other text gives way to the name.
    void LeaveRow(TAnalyseConditionRow& row);
    void bbGetIdentityClick();

private:
    void setupRow(TAnalyseConditionRow& row, int line, const char* label, const char* name, QChar kind, const char* allText);
};

// Asks the conditions; the IDs, names and card number are written back in both cases (an empty
// ID and name for the text for all or the root class); true on 确定(&A).
bool SelectSellBuyCondition(QChar kind, QString& stockId, QString& wareId, QString& personId, QString& clientId,
                            QString& clientName, QString& personName, QString& stockName, QString& wareName, QString& cardNo);

class TfrmEditWareSupplyPlanSetup : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditWareSupplyPlanSetup(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* edtStock;
    QToolButton* btnStock;
    QLabel* Label2;
    QComboBox* ComboBox1;
    QLabel* Label3;
    QLineEdit* edtSupplyWarePlan;
    QLabel* Label4;
    QLabel* Label5;
    QDateEdit* DateTimePicker1;
    QLabel* Label6;
    QLineEdit* edtBaseValue;
    QPushButton* Bit_OK;
    QPushButton* Bit_Cancel;
    QChar Kind;
    QString StockID, StockName;
    bool Confirmed = false;

    // Fills the list and the inputs of the kind.
    void PrepareSupplyPlanSetup(QChar kind, const QString& basis, int planNumber);
    void ComboBox1Change();
    void PickStock(const QString& search);
};

// Asks the plan set-up of 'D' or 'E'; the values are written back whichever button closed it.
bool SelectSupplyPlanSetup(QChar kind, QString& stockId, QString& stockName, int& planNumber, QString& planBasis,
                           QString& planDate);
