#pragma once
// TfrmFilterSalePreferentialCon (条件选择): the partner, employee and warehouse of the sales
// preferential statistics, each empty for all; the row of the report's own kind is hidden.
#include "forms/BaseForm.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class TExEdit;

// The conditions: the IDs (empty for all) and the names of partner, employee and warehouse.
struct TSPConditions {
    QString ClientID, ETypeID, KTypeID;
    QString ClientName, ETypeName, KTypeName;
};

class TfrmFilterSalePreferentialCon : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterSalePreferentialCon(const QString& kind, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel *lblClientInfo, *lblEType, *lblKType;
    TExEdit *edtClientInfo = nullptr, *edtEType = nullptr, *edtKType = nullptr;
    QPushButton *btnOK, *btnCancel;
    TSPConditions Conditions;
    bool Confirmed = false;

    // The pick of edit 0 (partner), 1 (employee) or 2 (warehouse) with the condition's name as
    // search text; a refused pick leaves the condition empty (all).
    void PickCondition(int which);
    void btnOKClick();
    void btnCancelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<TExEdit*, 3> edits() const { return {edtClientInfo, edtEType, edtKType}; }
};

// The dialog for `kind` ("B", "E", "K" or "D"); the conditions are written only when confirmed.
bool SelectPreferentialCondition(const QString& kind, TSPConditions& conditions);
