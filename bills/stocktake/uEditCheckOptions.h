#pragma once
// TfrmEditCheckOptions (盘点选项): which warehouse, employee and position a count covers, up to
// which end date, and whether the sheet opens with the whole stock; it also discards stored
// counted rows. ClearStockCheckData is that discard, shared with the sheet's 清空.
#include "forms/BaseForm.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class TfrmEditCheckOptions : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditCheckOptions(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* edtPickEdit1;
    QToolButton* btnPickStock;
    QLabel* Label2;
    QLineEdit* PersonEdit;
    QToolButton* btnPickPerson;
    QLabel* Label3;
    QLineEdit* PositionEdit;
    QToolButton* btnPickPosition;
    QLabel* Label4;
    QLineEdit* DateEdit;
    QDateEdit* DateTimePicker1;
    QCheckBox* cbAll;
    QPushButton* btnClear;
    QMenu* PopupMenuClear;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QPushButton* bbYes;
    QPushButton* CancelBtn;

    QString StockID, StockName;
    QString PersonID, PersonName;
    QString PositionID, PositionName;
    bool ViewMode = false;
    bool Accepted = false;

    QString EndDate() const;
    bool AllGoods() const;

    void PickStock();
    void PickPerson();
    void PickPosition();
    void DateEditExit();
    void ClearMenuClick(int item); // 1, 2, 3: the items N1, N2, N3
    void bbYesClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookUpCheckDate();
};

// Asks first ("%" for all employees or all warehouses); true when the user confirmed, whatever
// the server answered.
bool ClearStockCheckData(const QString& personId, const QString& stockId);
