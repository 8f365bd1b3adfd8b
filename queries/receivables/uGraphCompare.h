#pragma once
// 图形界面比较框: the twelve months of one object over the fiscal year side by side, the month's
// movement in a grid and as bars, for the statements' 每月比较.
#include "core/forms/BaseForm.h"

class TStringExGrid;

class TfrmGraphCompare : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmGraphCompare(QWidget* parent = nullptr);
    TStringExGrid* MainGrid;
    QWidget* Chart;
    QList<double> Months;
    bool LoadMonths(QChar kind, const QString& objectId, const QString& companyId);
};

// Kind 'A' an account; the four further IDs of the callers are all "00000" and not used here.
void ShowGraphCompare(QChar kind, const QString& objectId, const QString& companyId);
