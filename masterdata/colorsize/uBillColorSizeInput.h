#pragma once
// TfrmBillColorSizeInput: the colour x size quantities of one goods line, colours down, sizes
// across, a total per colour; entered (mode 1), viewed (mode 2) or, in place of the line, the
// stock of the goods (mode 3). Below it the stock of the same cells can be shown.
#include "forms/BaseForm.h"

#include <QtCore/QStringList>
#include <memory>

class QCheckBox;
class QPushButton;
class QToolButton;
class TStringExGrid;

namespace ycb::bills {
struct ColorSizeMatrix;
}

class TfrmBillColorSizeInput : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBillColorSizeInput(QWidget* parent = nullptr);
    ~TfrmBillColorSizeInput() override;

    TStringExGrid* InputGrid = nullptr;
    TStringExGrid* StockGrid = nullptr;
    QWidget* pnlBottom = nullptr;
    QPushButton* bbYes = nullptr;
    QPushButton* bbExit = nullptr;
    QCheckBox* cbxShowStock = nullptr;
    QToolButton* sbTest = nullptr;

    QChar Kind = QLatin1Char('W');
    int Mode = 1;
    QString WareID, StockID, ClientID;
    double UnitRate = 1;
    bool Saved = false;
    // Row order of the colours, column order of the sizes.
    QStringList ColorIDs, SizeIDs;

    // Mode 1 editable with the test button; 2 and 3 read-only without "保存(&S)"; 3 without the
    // stock switch. Then the stored stock switch.
    void ApplyMode();
    // The goods' colours and sizes into both grids.
    void BuildAxes();
    void FillFromLine(const ycb::bills::ColorSizeMatrix* cells);
    // The stock quantities of the goods by colour and size (table by kind) into `grid`.
    void FillStock(TStringExGrid* grid);
    QString StockSql() const; // empty for a kind without colour/size stock
    void SumRow(TStringExGrid* grid, int row);
    void SumAllRows(TStringExGrid* grid);
    // Every colour x size cell of the entry grid, empty ones with quantity 0.
    std::shared_ptr<ycb::bills::ColorSizeMatrix> SaveMatrix() const;
    double Total() const;

    void bbYesClick();
    void bbExitClick();
    void cbxShowStockClick();
    void sbTestClick();
    void FormShow() override;

    int SizeCount() const { return int(SizeIDs.size()); }

private:
    void setupGrid(TStringExGrid* grid);
    void buildAxes(TStringExGrid* grid, const QStringList& colorNames, const QStringList& sizeNames);
};

// The colour/size dialog of a line. True only after "保存(&S)" in mode 1: `cells` then holds a
// new matrix and `total` the sum of the entered quantities; otherwise both are left as they were.
// An empty goods ID returns false at once.
bool InputColorSizeQuantity(QChar kind, int mode, const QString& wareId, const QString& stockId,
                            const QString& partnerId, double unitRate,
                            std::shared_ptr<ycb::bills::ColorSizeMatrix>& cells, double& total);
