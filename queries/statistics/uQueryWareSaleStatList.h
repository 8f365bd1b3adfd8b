#pragma once
// TfrmQueryWareSaleStatList (商品销售统计表): nine statistics by a mode letter: per goods the
// purchases ('B'), sales ('S'), purchases and sales by month ('J', 'M'), the combined summary
// ('A') and the borrowed-in ('1') and lent-out ('2') goods; per partner purchases ('I') and
// sales ('O'). Drills down to the ledger, the single-goods analysis, the monthly comparison and
// the lowest prices.
#include "forms/BaseQueryForm.h"

#include <array>

class QComboBox;
class QLabel;

class TfrmQueryWareSaleStatList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareSaleStatList(QWidget* parent = nullptr);

    QChar Mode = QLatin1Char('S');
    std::array<int, 9> BillTypes{};
    QString WareID, ClientID, EmployeeID, DepartmentID, StockID, SixthID;
    int LinkCol = 1; // the link column of the row's own ID
    TClientDataSet SubDataSet;

    QLabel* Label1;
    QComboBox* cbxFilter;
    QLabel* FareType_Label;
    QComboBox* CmbFareType;
    QLabel* lblPriceMode;
    QComboBox* cbxPriceMode;
    QLabel *Label_dw, *lab_dw, *Label_zy, *lab_zy, *Label_ck, *lab_ck, *Label_sp, *lab_sp, *Label_bm, *lab_bm;

    bool partnerRows() const { return Mode == QLatin1Char('I') || Mode == QLatin1Char('O'); }
    bool monthRows() const { return Mode == QLatin1Char('J') || Mode == QLatin1Char('M'); }
    QString ModeCode() const;
    QString RowID() const;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    bool CanOpenRow() override;
    void OpenRowDetail() override;
    void tbDetailClick();
    void tbJobClick();
    void tbGraphClick();
    void tbPriceClick();
    void tbQueryClick();
};

TfrmQueryWareSaleStatList* ShowWareSaleStatList(int rightNo, QChar mode, const QString& focusId);
