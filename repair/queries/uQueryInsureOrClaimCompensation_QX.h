#pragma once
// The workshop's claim bills by kind letter, 'B' insurance claims (保险理赔) and 'S' warranty
// claims (三包索赔): the claim bill query, narrowed on the screen to confirmed or unconfirmed
// bills, and the repair orders without a claim bill of the kind.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class QComboBox;
class QLabel;

class TfrmQueryInsureOrClaimCompensation_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryInsureOrClaimCompensation_QX(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('B');
    QLabel* lblFiltrate;
    QComboBox* cbxFiltrate;

    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    int FillGrid() override;
    void ApplyGridFilter() override;
    void cbxFiltrateChange();
    void tbOpenClick();
    void MainGridDblClickClaim();
};

class TfrmQueryRepairIsDoInsureOrClaim_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairIsDoInsureOrClaim_QX(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('B');

    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
};

TfrmQueryInsureOrClaimCompensation_QX* ShowInsureOrClaimQuery_QX(int rightNo, QChar kind);
TfrmQueryRepairIsDoInsureOrClaim_QX* ShowRepairIsDoInsureOrClaim_QX(int rightNo, QChar kind);
