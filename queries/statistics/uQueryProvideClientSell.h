#pragma once
// TfrmQueryProvideClientSell (供应商商品销售统计表): for one supplier and a period the sales of the
// supplier's goods, with the profit the goods' deduction rate leaves.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryProvideClientSell : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryProvideClientSell(QWidget* parent = nullptr);

    QString SupplierID, BeginDate, EndDate;
    int FilterMode = 2;
    QLabel* Label1;
    QComboBox* cbxFilter; // 全部显示 / 数量为0 / 数量不为0

    void SetupQueryGrid() override;
    bool LoadData() override;
    void RefreshMessage() override;
    // The rows of the dataset by the quantity filter, renumbered; no server call.
    void FillRows();
    void MainGridDblClick();
};

TfrmQueryProvideClientSell* ShowSupplierWareSaleStat(int rightNo, const QString& supplierId, const QString& focusId);
