#pragma once
// TfrmQueryReadShopData (读取门店业务到总部): the head office's register of shops with the number
// of bills each has waiting, registering and deleting shops, and loading the waiting bills of
// one shop or of all into head-office drafts and orders.
#include "forms/BaseQueryForm.h"

class TfrmQueryReadShopData : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryReadShopData(QWidget* parent = nullptr);

    void LoadShopList();
    void tbAddClick();
    void tbDelClick();
    // "00000" loads every shop's bills; a blank ID does nothing.
    void LoadShopBusinessData(const QString& selfId);
    void RefreshMessage() override;
};

TfrmQueryReadShopData* ShowReadShopData();
