#pragma once
// TfrmQueryWareSaleQtyLimit (商品销售限量设置): the sales quantity limits of one bill kind per goods
// and customer, which the retail, sales and distribution bills check when a line is saved;
// settings added, edited, deleted and imported from a workbook.
#include "forms/BaseQueryForm.h"

#include <functional>

class QComboBox;
class QLabel;
class QMenu;

class TfrmQueryWareSaleQtyLimit : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareSaleQtyLimit(QWidget* parent = nullptr);

    QString WareID, ClientID;
    QLabel* lblBillType;
    QComboBox* cbxBillType;
    QMenu* pmDelete;
    QAction *tbDeletePrice, *nSelectWare, *nSelectClient, *nSelectRow;

    // 0 retail, 1 sales, 2 distribution transfer bills.
    int BillKind() const;
    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    int FillGrid() override;
    void OpenRow() override;

    void LoadList();
    void tbAddClick();
    void tbEditClick();
    void nSelectWareClick();
    void nSelectClientClick();
    void nSelectRowClick();
    void tbCommitClick();
    // The rows of a sheet (header first) written as settings of the selected bill kind; answers
    // how many were stored. The list is loaded again afterwards.
    int ImportLimitRows(const QList<QStringList>& rows);
    int RowTotal() const;

private:
    QString linkCell(int col, int row) const;
    bool deleteRow(int row);
    bool deleteRowsWhere(const std::function<bool(int row)>& marked);
};

TfrmQueryWareSaleQtyLimit* ShowWareSaleLimit(int rightNo, const QString& goodsId);
