#pragma once
// TfrmQuerySalsOrderList (销售排行榜): posted sales ranked by goods ('P'), customers ('B'),
// employees ('E'), warehouses ('K'), member cards ('C') or suppliers ('G'), and the settlement
// tables of joint-sales ('T') and commissioned ('S') suppliers: the server orders the rows, the
// window numbers them, adds profit and each row's share of the amount and of the profit, and
// walks the class levels of the basis.
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

// A row's share of a total as the window writes it: "0.00%" for an amount within 0.00001 of 0,
// the amount itself when the total is exactly 0, else the percentage with two decimals.
QString SaleRankingShare(double amount, double total);

class TfrmQuerySalsOrderList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySalsOrderList(QWidget* parent = nullptr);

    QChar Basis = QLatin1Char('P');
    QString WareID, ClientID, EmployeeID, DepartmentID, StockID, Stock2ID;
    QString BeginDate, EndDate;
    int TaxMode = 0, QtyOption = 0, ListFlag = 0;
    // Design indexes of the basis's data columns.
    int ColQty = 0, ColSum = 0, ColTaxSum = 0, ColCost = 0, ColTax = 0, ColSaleShare = 0, ColProfit = 0, ColProfitShare = 0;
    int ColLevy = 0, ColProfitBounty = 0, ColSaleBounty = 0, ColDeduct = 0, ColPayable = 0, ColPaid = 0, ColUnpaid = 0, ColDiscount = 0;
    int SavedTopRow = 1, SavedRow = 1;
    double TotalSum = 0, TotalProfit = 0;

    QLabel *Label_TC, *Label_Dtype, *Dtype_Label, *Label2, *Label1;
    QComboBox *cbxTcPrice, *cbx_gl, *cbx_hs;
    QLabel *Label_Client, *ClientInfo_Label, *Label_Etype, *Etype_Label, *Label_Ktype, *Ktype_Label, *Label_Ware, *WareInfo_Label;

    // The basis's own filter ID (the level shown).
    QString& OwnID();
    void SetupQueryGrid() override;
    bool AskConditions();
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void OpenRankRow();
    void GoUp();
    void DetailOfRow();
    void TreeTimerFired();
    void tbListToggle();
    void tbQueryClick();
    void tbSellDetailClick();
    void tbPayDetailClick();
    void tbEditClick();
    void tbPriceClick();
};

TfrmQuerySalsOrderList* ShowSaleRanking(int rightNo, QChar basis, const QString& focusId);
