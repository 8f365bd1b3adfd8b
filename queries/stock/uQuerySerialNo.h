#pragma once
// TfrmQuerySerialNo: the serial numbers of the stock in three modes: 1 the serials in the
// warehouses now, 2 their movements with the bills that moved them (past years' rows can be
// deleted), 5 the drug supervision codes of the bills, exported to XML files or uploaded to the
// supervision platform.
#include "forms/BaseQueryForm.h"
#include "bills/framework/SupervisionCodes.h"
#include "queries/stock/uEditConditionInput.h"

class QAction;
class QLabel;

class TfrmQuerySerialNo : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySerialNo(QWidget* parent = nullptr);

    int Mode = 1;
    TConditionInfo Conditions;
    QLabel *LblStock, *LblWare, *LblClient, *LblOperator, *LblStart, *LblEnd;
    QComboBox* cbxIsUpState;
    QAction *tbQuery, *tbDel, *tbEdit, *tbAll, *tbClear, *tbConversion, *tbTaxExport;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void OpenRow() override;

    // Asks the conditions; true when 确定 closed the dialog (the labels then show them).
    bool AskConditions();
    void tbQueryClick();
    void tbDelClick();
    void tbEditClick();
    void tbAllClick();
    void tbClearClick();
    void tbConversionClick();
    void tbTaxExportClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QList<int> checkedRows() const;
    TSupervisionRow rowOf(int row) const;
    void setChecks(const QString& value);
};

void ShowSerialNoStatus(int rightNo, int mode, const QString& focusGoodsId);

