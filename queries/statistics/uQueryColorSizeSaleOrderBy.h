#pragma once
// TfrmQueryColorSizeSaleOrderBy (商品销售排行榜 and its colour and size bases): the quantities
// sold in a period ranked by goods, colour, size or their combinations; the goods basis adds
// amounts, tax, cost and profit, the class list and the goods' sales ledger.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryColorSizeSaleOrderBy : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryColorSizeSaleOrderBy(QWidget* parent = nullptr);

    QString Basis; // "P", "C", "S", "CS", "PC", "PS" or "PCS"
    QString WareID, ClientID, EmployeeID, DepartmentID, StockID;
    int ListFlag = 0;
    QLabel *Label2, *Label1, *Label_Client, *ClientInfo_Label, *Label_Etype, *Etype_Label, *Label_Ktype, *Ktype_Label;
    QComboBox *cbx_gl, *cbx_hs;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    void tbQueryClick();
    void tbDetailClick();
    void tbListToggle();
    void Reload();
};

TfrmQueryColorSizeSaleOrderBy* ShowColorSizeSaleRanking(int rightNo, const QString& focusId, const QString& basis);
