#pragma once
// TfrmQueryBalanceAccordBill (按单结算查询 / 按整单开票状况查询): the trade bills of a period with
// their settled ('M') or invoiced ('I') amounts; a bill row unfolds into the bills that settled
// it, with a running balance.
#include "forms/BaseQueryForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TfrmQueryBalanceAccordBill : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryBalanceAccordBill(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('M');
    QString PartnerID, EmployeeID, DateFrom, DateTo;
    int BillTypeIndex = 0;
    // What 结算 recorded: the row's balance and bill ID.
    double PickedBalance = 0;
    int PickedBillID = 0;

    QLabel* lblBillType;
    QComboBox* cbBillType;
    QLineEdit* edtClient;
    QLineEdit* edtEmployee;
    QCheckBox* cbUnfinished;
    QAction* acUnfold;
    QAction* acUnfoldAll;
    QAction* acFold;
    QAction* acFoldAll;

    void SetupQueryGrid() override;
    bool LoadData() override;
    int FillGrid() override;
    void RefreshMessage() override;
    void ApplyBillFilter();
    // The settlement rows of bill row `row` below it; false when nothing was unfolded.
    bool UnfoldRow(int row);
    void FoldRow(int row);
    void UnfoldAll();
    void FoldAll();
    void tbEditClick();
    void tbDetailClick();
    void tbCommitClick();
    void PickPartner(QChar kind);
    void ShowNames();

private:
    TClientDataSet m_rows; // the settlement rows of the last unfolded bill
    // A list pulled in part: per bill of the whole list 1 when it has settlement rows.
    QByteArray m_marks;
};

// The bill-type number behind index `index` of 单据类型 (0 for all).
int SettleBillTypeOfIndex(int index);
// How a settlement row of type `rowType` counts under a bill of type `billType`.
int SettleRowSign(int billType, int rowType);

double ShowSettleByBill(int rightNo, const QString& partnerID, const QString& employeeID, int billTypeIndex, int unfinishedMode,
                        const QString& focusID, const QString& kind);
