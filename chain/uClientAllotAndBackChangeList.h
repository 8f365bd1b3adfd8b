#pragma once
// TfrmClientAllotAndBackChangeList (加盟店库存状况表): per goods a franchise shop's opening,
// what was delivered to it and taken back, what it sold, lost and found in the range, and the
// closing quantity, average cost and amount worked out here.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmClientAllotAndBackChangeList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmClientAllotAndBackChangeList(QWidget* parent = nullptr);

    QLabel* lblShop;
    QString ShopID, ShopName, FromDate, ToDate;

    void SetupQueryGrid() override;
    bool LoadData() override;
    void RefreshMessage() override;

    // False (and the window closed) when no shop was picked.
    bool PickShop();
    void OpenFranchiseStockList();
    void tbClientClick();
    void tbDateClick();
};

void ShowClientAllotAndBackChange(int rightNo, const QString& parentClass);
