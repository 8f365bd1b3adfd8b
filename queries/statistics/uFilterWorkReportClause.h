#pragma once
// TfrmFilterWorkReportClause (销售年月日表条件): the month or day of the business analysis and its
// partner, employee and warehouse, each picked from its list.
#include "forms/BaseForm.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TExEdit;

class TfrmFilterWorkReportClause : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterWorkReportClause(QChar kind, QWidget* parent = nullptr);

    QChar Kind;
    QLabel* Label4;
    QDateEdit* DateTimePicker1;
    QComboBox* cbxMonth;
    TExEdit* edtPickEdit1; // 单位
    TExEdit* edtPickEdit2; // 职员
    TExEdit* edtPickEdit3; // 仓库
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QString DateText, ClientID, EmployeeID, StockID, ClientName, EmployeeName, StockName;

    void btnOKClick();
    void Pick(TExEdit* edit, QChar kind, QString& id, QString& name);
};

bool SelectSalePeriodCondition(QChar kind, QString& dateText, QString& clientId, QString& employeeId, QString& stockId,
                               QString& clientName, QString& employeeName, QString& stockName);
