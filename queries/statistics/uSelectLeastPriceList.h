#pragma once
// TfrmSelectLeastPriceList (最低进价列表 / 最低售价列表): up to five lowest purchase or sales
// prices of one goods with the bill of each; 查看凭证 opens the bill.
#include "forms/BaseForm.h"

class QAction;
class TClientDataSet;
class TStringExGrid;

class TfrmSelectLeastPriceList : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectLeastPriceList(QWidget* parent = nullptr);

    TStringExGrid* MainGrid;
    QAction* tbEdit;
    QAction* tbExit;
    QChar Kind;

    // The columns of the kind, then the rows of `dataSet`: at most five, a price equal to the
    // one before (the first compared with 0) skipped.
    void FillPrices(QChar kind, TClientDataSet& dataSet);
    void tbEditClick();
};

void SelectLeastPriceList(QChar kind, TClientDataSet& dataSet);
