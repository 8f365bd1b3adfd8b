#pragma once
// TfrmQueryAllotAssistManage (商品协配管理): the records saying for which supplier, shop and
// goods the head office orders on a shop's behalf, filtered on the client; TfrmEditAllotAssist
// (协配编辑) adds and edits one.
#include "chain/ChainDialogs.h"
#include "forms/BaseQueryForm.h"

class TfrmQueryAllotAssistManage : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAllotAssistManage(QWidget* parent = nullptr);

    TExEdit *edtClient, *edtShop, *ExEdit1;
    ycb::chain::ChainPickers* Pickers;

    void SetupQueryGrid() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;

    void tbEditClick(bool adding);
    void tbDelClick();
    int CurrentIndexID() const;
};

class TfrmEditAllotAssist : public ycb::chain::TChainRecordDialog {
    Q_OBJECT
public:
    explicit TfrmEditAllotAssist(QWidget* parent = nullptr);

    TExEdit *edtClient, *edtShop, *edtWare;

    void btnOKClick();
};

TfrmQueryAllotAssistManage* ShowAllotAssistManage(int rightNo, const QString& parentClass);
// The record `indexId` (0: a new one), read back from the list's current row.
bool ShowAllotAssistEdit(int indexId, TStringExGrid* grid);
