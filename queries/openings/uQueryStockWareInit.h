#pragma once
// TfrmQueryStockWareInit (期初库存状况表): the opening stock of every goods per warehouse and
// position. While the opening is pending one goods line is entered or corrected here, the
// opening batches of a batch-costed goods are edited, and the grid entry window takes many lines
// of one warehouse; once the books are opened it only shows.
#include "forms/BaseQueryForm.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;

// Design columns of the list.
enum TStockInitCol : int {
    siRowNo = 0, siCode, siName, siStandard, siWareType, siArea, siBarCode, siUnitName, siUnitRelation,
    siQuantity, siMixedQty, siPrice, siAmount, siColCount
};
enum TStockInitLink : int { silRecNo = 0, silSelfID = 1, silIndexID = 2, silCostingMode = 19, silQuantity = 20,
                            silReferQuantity = 21, silLinkCount = 22 };

class TfrmQueryStockWareInit : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryStockWareInit(QWidget* parent = nullptr);

    QLabel *Label1 = nullptr, *LabelCk = nullptr, *Label3 = nullptr, *LabelPos = nullptr;
    QComboBox* cbDisplayZero = nullptr;
    QCheckBox* cbxThenRefresh = nullptr;
    QAction *tbAdd = nullptr, *tbEdit = nullptr, *tbStock = nullptr, *tbClient = nullptr, *tbDistribution = nullptr,
            *tbBalance = nullptr, *tbJob = nullptr, *tbBillMode = nullptr, *tbSerialNo = nullptr, *tbQuery = nullptr;

    QString StockID = QStringLiteral("%");
    QString PositionID = QStringLiteral("%");
    bool ShowAll = true;
    bool OpeningPending = false;
    QString All, Code, Name, Barcode, Standard, Model, Supplier, Memo;
    bool ClosedAtOpening = false;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    int FillGrid() override;
    void ApplyGridFilter() override;
    bool CanOpenRow() override;
    void OpenRowDetail() override;
    void AfterFillRow(int row, const QString& unitName, double rate) override;

    // 导入: opening lines of the chosen warehouse from Sheet1 of a workbook, all or none.
    void tbAddClick();
    void tbEditClick();
    void tbStockClick();
    void tbClientClick();
    void tbDistributionClick();
    void tbBalanceClick();
    void tbJobClick();
    void tbBillModeClick();
    void tbSerialNoClick();
    void tbQueryClick();

    QString CurrentGoodsID() const;

private:
    bool pickWarehouse();
    // The company selector must show the login company (the administrator may look elsewhere).
    bool ownCompany();
    void followWarehouse();
    QString linkCell(int col) const;
    void saveLine();
};

// Opens the list as an MDI child (the caller tested right `rightNo`); null when the warehouse
// choice before the first load was cancelled.
TfrmQueryStockWareInit* ShowOpeningStock(int rightNo, bool showAll, const QString& parentClassId);
