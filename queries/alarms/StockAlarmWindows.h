#pragma once
// The stock alarm windows: the limits set-up (商品数量报警设置), the goods beyond their limits with
// the replenishment draft (库存商品上限/下限报警) and the shelf-life query (库存商品保质期查询).
#include "forms/BaseQueryForm.h"

#include <array>
#include <memory>

class QComboBox;
class QLabel;

class TfrmQueryWareNumberWarnSetup : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareNumberWarnSetup(QWidget* parent = nullptr);
    ~TfrmQueryWareNumberWarnSetup() override;

    TStringExGrid* GridTemp; // the goods tree of the last load with the limits
    QLabel* lblStock;
    QString FocusID, CurClass = QStringLiteral("00000"), StockID;
    std::array<QString, 8> Search;
    bool Searched = false;

    // Loads the tree and the limits of a warehouse pattern; false after the failure message.
    bool LoadWarehouse(const QString& pattern);
    // The rows below `classId` (empty: every goods, flat, after a search).
    void ShowClass(const QString& classId);
    void tbSelectClick();
    void tbEditClick(bool fromButton = true);
    void tbAddClick();
    void tbStockClick();
    void tbQueryClick();
    void GoUp();
    void OpenRow() override;
    void ClassUp() override;

private:
    QString linkSelf(int row) const;
    int tempRowOf(const QString& selfId) const;
};
TfrmQueryWareNumberWarnSetup* ShowWareWarnSetup(int rightNo, const QString& focusId);

class TfrmQueryStockWarning : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryStockWarning(QWidget* parent = nullptr);
    int Side = 0; // 0 above the upper limit, 1 below the lower one
    QString StockID;
    QLabel* lblStock;

    void DefineColumns() override;
    bool LoadData() override;
    int FillGrid() override;
    void tbEditClick();
    void tbStockClick();
    void tbAnalyseClick();
    // The draft of the listed adjustments; the new draft's bill ID, or 0.
    int tbDraftClick();
};
TfrmQueryStockWarning* ShowStockWarning(int rightNo, QChar warehouseMode, int side, const QString& goodsId);

class TfrmQueryWareGoodMassDate : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareGoodMassDate(QWidget* parent = nullptr);
    QComboBox* cbxShowMode;
    QLabel *Label3, *Label4;
    int Mode = 1, WarnDays = 30;
    QString StockID, StockName, Today;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    int FillGrid() override;
    void tbSelectClick();
};
TfrmQueryWareGoodMassDate* ShowWareShelfLife(int rightNo, const QString& goodsId, int mode);
