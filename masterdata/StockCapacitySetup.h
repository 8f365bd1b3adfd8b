#pragma once
// "货架位置设置": a warehouse's shelf grid of rows (Y) by columns (X), drawn as cells, and the
// grid sizes of all warehouses.
#include "forms/BaseQueryForm.h"

class QFrame;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class TStringExGrid;

// The warehouse tree's node data: the record's SelfID and its NodeSum (above 0 for a class).
inline constexpr int kWarehouseSelfRole = Qt::UserRole + 11;
inline constexpr int kWarehouseNodeSumRole = Qt::UserRole + 12;

class TfrmQueryStockCapacitySetup : public TfrmBaseQueryForm {
public:
    explicit TfrmQueryStockCapacitySetup(int rightsModule, QWidget* parent = nullptr);

    QLabel *Label3, *lbStock, *Label1, *Label2, *lblHint;
    QLineEdit *edtHeight, *edtWidth;
    QScrollArea* ScrollBox;
    QAction *tbDetail, *tbSave;
    // The cells of the grid on screen, row by row ("pl" + k).
    QList<QFrame*> Cells;
    int CellSize = 60;
    bool Saved = false;

    void tbSaveClick();
    void tbDetailClick();

private:
    void ApplyShelfRights();
    void TreeChosen();
    bool AskUnsaved();
    void LoadShelfSize();
    void BuildCells(int height, int width);
    void FreeCells();
    void SizeEdited();
    void ShowCapacityList();
    bool SaveFailed(const QString& text, const QString& caption);
    void selectCell(QFrame* cell);

    int m_module;
    QString m_currentId;
    QString m_currentName;
    bool m_isWarehouse = false;
    bool m_listShown = false;
    int m_loadedHeight = 0, m_loadedWidth = 0;
    QFrame* m_selected = nullptr;
    QWidget* m_cellHost = nullptr;
    QTreeWidgetItem* m_shownNode = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void ShowStockCapacitySetup(int rightsModule, QWidget* mdiParent = nullptr);
TfrmQueryStockCapacitySetup* CreateStockCapacitySetup(int rightsModule);

// The position term of the account set (parameter PosName, "货位" when empty).
QString PositionTerm();
// The warehouses the operator may see (AAAAANN) as a tree, the first node expanded and the node
// of `selectId` (else the first) current, without change signals; null when the server gave none.
QTreeWidgetItem* FillWarehouseTree(QTreeWidget& tree, const QString& selectId);
// A window's warehouse tree as it opens: shown (and marked shown in the client ini) and filled
// unless the workstation hides the class trees.
QTreeWidgetItem* ShowWarehouseTree(TfrmBaseQueryForm& form, const QString& selectId);
// The grid sizes of every warehouse that is not a class, six columns with footer totals; a failed
// read leaves the grid as it was.
void FillCapacityList(TStringExGrid& grid);
