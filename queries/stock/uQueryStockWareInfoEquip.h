#pragma once
// Where one goods is stocked: TfrmQueryStockWareInfoEquip walks the warehouse class tree with a
// totals row at the root (库存商品分布表); TfrmQueryWareInfoPositionEquip (its own unit) walks
// the positions of a warehouse. Both are modal, show current stock or, with a mode text, the
// opening stock, and share the class navigation of TfrmWareStockTree.
#include "forms/BaseForm.h"
#include "core/server/ClientDataSet.h"

class QLabel;
class QPushButton;
class TStringExGrid;

class TfrmWareStockTree : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmWareStockTree(QWidget* parent = nullptr);

    QLabel* lblName;
    TStringExGrid* MainGrid;
    QPushButton* btnExit;
    TClientDataSet StockDataSet;

    QString GoodsID;
    QString GoodsName;
    QString ModeText;
    QString CompanyID;
    QString CurClassID = QStringLiteral("00000");

    // Shows the members of `classId` (the root gets the totals row where the window has one).
    void ShowLevel(const QString& classId);
    // Enter or a double-click on a class row opens it.
    void OpenCurrentRow();
    // One level up: a long class loses its last 5 characters, a top class goes to the root.
    void LevelUp();

protected:
    // Design columns: names, quantities and the amount; set by each window.
    int NameCols = 1;         // name columns after the row number
    bool TotalsRow = false;   // the root level starts with "1 ☆ 全部仓库"
    int MinRows = 7;          // the grid never has fewer rows
    int ExtraRows = 1;        // rows beyond the last written one
    void SetupColumns(const QStringList& captions);
    void keyPressEvent(QKeyEvent* e) override;
};

class TfrmQueryStockWareInfoEquip : public TfrmWareStockTree {
    Q_OBJECT
public:
    explicit TfrmQueryStockWareInfoEquip(QWidget* parent = nullptr);
    // Fetches the goods' rows and sets the captions; false when the fetch failed.
    bool LoadStock();
};

// The modal per-warehouse stock of one goods; the class text is not used.
void ShowWareStockByWarehouse(const QString& goodsId, const QString& goodsName, const QString& modeText,
                              const QString& classText, const QString& companyId);
// The same rows into another form's grid (root level with the totals row), without a window.
void LoadWareStockByWarehouse(const QString& goodsId, const QString& goodsName, const QString& modeText,
                              const QString& classText, TStringExGrid* grid, const QString& companyId);

// 1100 and 1298: the rows of one goods per warehouse / per position of a warehouse ("%" or
// empty: all), pulled from QueryProvider.
int SrvWareStockByWarehouse(const QString& userId, const QString& companyId, const QString& goodsId,
                            const QString& modeText, TClientDataSet& dataSet);
int SrvWareStockByPosition(const QString& userId, const QString& companyId, const QString& stockId,
                           const QString& goodsId, const QString& modeText, TClientDataSet& dataSet);
