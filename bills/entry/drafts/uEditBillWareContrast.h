#pragma once
// TfrmEditBillWareContrast: the goods lines of two bills side by side ("单据明细对比"): per goods,
// colour and size the first bill's quantity, the second's and the difference, worked out by the
// server; differing lines are drawn red.
#include "forms/BaseForm.h"

class QPushButton;
class TStringExGrid;

class TfrmEditBillWareContrast : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditBillWareContrast(QWidget* parent = nullptr);

    TStringExGrid* MainGrid = nullptr;
    QPushButton* btnExit = nullptr;

    // The comparison of the two bills into the grid; a failed call leaves it empty.
    void LoadContrast(QChar firstKind, QChar secondKind, int firstId, int firstType, int secondId, int secondType);
};

// Kinds: 'D' posted, 'B' draft, or the open bill window's action letter. The modal result.
int ShowBillWareContrast(QChar firstKind, QChar secondKind, int firstId, int firstType, int secondId, int secondType);
// 单据对比 of a bill list: the first two marked rows with a bill (link `billLink`) and type
// (link `typeLink`), zeros for a missing one, both of the kind `kind`.
void CompareMarkedBills(const TStringExGrid& grid, int billLink, int typeLink, QChar kind);
