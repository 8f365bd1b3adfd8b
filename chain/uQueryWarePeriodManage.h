#pragma once
// TfrmQueryWarePeriodManage (供应商进货周期设置 / 门店配送周期设置): the purchase cycles of
// suppliers (kind 1) or the delivery cycles of shops (kind 2), filtered on the client by partner
// and goods; TfrmEditWarePeriod adds and edits one setting.
#include "chain/ChainDialogs.h"
#include "forms/BaseQueryForm.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

class TfrmQueryWarePeriodManage : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWarePeriodManage(QWidget* parent = nullptr);

    int Kind = 2;
    QLabel *lblClient, *lblWare;
    TExEdit *edtClient, *edtWare;
    ycb::chain::ChainPickers* Pickers;

    void SetupQueryGrid() override;
    bool LoadWarePeriods();
    bool LoadData() override { return LoadWarePeriods(); }
    void ApplyGridFilter() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;

    void tbEditClick(bool adding);
    void tbDelClick();
    void ApplyEditRestrictions();
};

class TfrmEditWarePeriod : public ycb::chain::TChainRecordDialog {
    Q_OBJECT
public:
    TfrmEditWarePeriod(int kind, QWidget* parent = nullptr);

    int Kind;
    QLabel* lblClient;
    QLabel* lblSendWeek;
    TExEdit *edtClient, *edtWare;
    QLineEdit *edtPeriodCount, *edtSendCount, *edtMemo;
    std::array<QCheckBox*, 7> chkSendWeek{}, chkBillWeek{};

    void btnOKClick();
};

TfrmQueryWarePeriodManage* ShowWarePeriodManage(int rightNo, const QString& parentClass);
// The setting `indexId` (0: a new one) of `kind`, read back from the list's current row.
bool ShowWarePeriodEdit(int indexId, int kind, TStringExGrid* grid);
