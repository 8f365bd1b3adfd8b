#pragma once
// TfrmQuerySalsInvoiceStat (销售开票统计, 进货开票统计): per trade bill line of one side the invoice,
// the goods, the bill total and the invoiced and open amounts, for one customer or all in a
// period, with an invoice-state filter and a red-reversal filter. TfrmFilterInvoiceQueryTerm
// (开票查询条件) asks the customer and the invoice state.
#include "forms/BaseForm.h"
#include "forms/BaseQueryForm.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TfrmFilterInvoiceQueryTerm : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterInvoiceQueryTerm(QWidget* parent = nullptr);

    QString CustomerID;
    QLineEdit* edtClient;
    QToolButton* btnClient;
    QButtonGroup* rgState;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void PickClient();
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The period ("开票查询"), then the customer and the invoice state; false when either is cancelled.
bool AskInvoiceQueryTerm(QString& customerID, QString& dateFrom, QString& dateTo, int& invoiceState);

class TfrmQuerySalsInvoiceStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySalsInvoiceStat(QWidget* parent = nullptr);

    int Side = 1; // 1 sales, 2 purchases
    QString CustomerID, DateFrom, DateTo;
    int InvoiceState = 0;
    bool Reload = true;
    QLabel* lab_dw;
    QLabel* lblState;
    QComboBox* cbInvoiceState;
    QLabel* lblRed;
    QComboBox* cbx_hcgl;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    void AfterFillGrid() override;
    void RefreshMessage() override;
    void OpenRowBill();
    void tbQueryClick();

private:
    void setPeriodCaption();
    int m_stateIndex = 0, m_redIndex = 0;
};

// Opens the statistics of a side after its conditions; returns false as the menus expect.
bool ShowInvoiceStat(int rightNo, int side, const QString& focusID);
