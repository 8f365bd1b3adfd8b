#pragma once
// TfrmQueryGraphPositionCapacity: a warehouse drawn as its shelf grid of positions (rows by
// columns), each cell naming the goods stored at its coordinates; a class of warehouses drawn one
// below the other; a double-click opens the goods of the cell. A second view lists the grid sizes
// of every warehouse.
#include "forms/BaseQueryForm.h"

class QFrame;
class QScrollArea;

class TfrmQueryGraphPositionCapacity : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryGraphPositionCapacity(QWidget* parent = nullptr);

    // One drawn cell: its panel ("pl<k>_<warehouse>"), its coordinates and the goods labels.
    struct TPositionCell {
        QFrame* Panel = nullptr;
        QString StockID;
        int X = 0, Y = 0;
        QLabel* Goods = nullptr; // the first goods' name
        QLabel* More = nullptr;  // "..." for further goods
    };

    QCheckBox* chkAllStock;
    QLabel* lbStock;
    QScrollArea* ScrollBox;
    QAction* tbDetail;
    QList<TPositionCell> Cells; // in drawing order, row by row, warehouse after warehouse
    bool ClassView = false;
    QString CurrentStockID; // the warehouse, or in the class view the class, drawn now

    void TreeChosen();
    void RefreshMessage() override;
    void tbDetailClick();
    // The cell that a panel or one of its labels belongs to; -1 for none.
    int CellOf(const QObject* o) const;
    void SelectCell(int index);
    void OpenCell(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Redraw();
    void FreeCells();
    void DrawStock(const QString& stockId);
    void DrawClass(const QString& classId);
    // The grid of one warehouse below what is drawn, then its goods.
    void DrawGrid(const QString& stockId, int height, int width);
    QString CompanyPattern() const;

    QWidget* m_host = nullptr;
    int m_drawnHeight = 0, m_drawnWidth = 0; // pixels
    int m_selected = -1;
    bool m_listShown = false;
    bool m_isClass = false;
};

// 货位图形查询 from the menu: the window, empty until a warehouse is chosen in its tree.
TfrmQueryGraphPositionCapacity* ShowPositionStockGraph(int rightNo, const QString& focusId);
