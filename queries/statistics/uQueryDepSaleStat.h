#pragma once
// TfrmQueryDepSaleStat (部门销售统计): the sales of a period per department, with a row "其他" for
// the lines without one, each department's share of the profit and its detail ledger.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryDepSaleStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryDepSaleStat(QWidget* parent = nullptr);

    QString BeginDate, EndDate;
    QLabel* lblFiltrate;
    QComboBox* cbxFiltrate; // 显示全部 / 显示销售<>0 / 显示销售= 0

    void SetupQueryGrid() override;
    void ApplyGridFilter() override;
    bool ShowQueryData() override;
    // The company selector and 刷新: the kept period again.
    void RefreshMessage() override;
    // Asks the server for the period's rows into SQLDataSet; a refusal leaves it empty.
    void LoadDepartmentSales(const QString& first, const QString& last);
    // 明细账: the department ledger of the current row, not for a row whose quantity reads "0".
    void tbDetailClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

TfrmQueryDepSaleStat* ShowDepartmentSaleStat(int rightNo, const QString& focusId);
