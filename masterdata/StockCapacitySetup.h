#pragma once
// "货架位置设置": a warehouse's shelf grid of rows (Y) by columns (X), drawn as cells, and the
// grid sizes of all warehouses.
#include "forms/BaseQueryForm.h"

class QFrame;
class QScrollArea;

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

    void LoadWarehouseTree(const QString& selectId);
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
