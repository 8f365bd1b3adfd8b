#pragma once
// TfrmEditBillDetailReviews (单据明细评价表): the online mall's reviews of one posted bill line,
// read only, in their display order.
#include "forms/BaseForm.h"

class QToolBar;
class TStringExGrid;

class TfrmEditBillDetailReviews : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmEditBillDetailReviews(int billId, int billType, int billDetailId, QWidget* parent = nullptr);
    QToolBar* TBToolbar1;
    QAction *tbPrint, *tbExit;
    TStringExGrid* MainGrid;
    int BillID, BillType, BillDetailID;
    // The reviews of the line into the grid; the number listed.
    int LoadReviews();
};

void ShowBillDetailReviews(int billId, int billType, int billDetailId);
