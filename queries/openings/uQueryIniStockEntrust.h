#pragma once
// TfrmQueryIniStockEntrust: the opening consignment stock, goods consigned to clients (kind 1)
// or held on consignment from suppliers (kind 5), per goods for one partner or all; one goods
// line of one partner is entered while the opening is pending.
#include "forms/BaseQueryForm.h"

class QAction;
class QComboBox;
class TExEdit;

enum TEntrustInitCol : int { eiRowNo = 0, eiCode, eiName, eiStandard, eiWareType, eiArea, eiUnit, eiQuantity, eiReferQty, eiAmount,
                             eiCost, eiColCount };

class TfrmQueryIniStockEntrust : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmQueryIniStockEntrust(int kind, QWidget* parent = nullptr);

    int Kind;
    QString ClientID = QStringLiteral("%");
    bool OpeningPending = false;
    TExEdit* edtClientInfo = nullptr;
    QComboBox* cmbShowMode = nullptr;
    QAction *tbEdit = nullptr, *tbSerialNo = nullptr;

    void DefineColumns() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    bool CanOpenRow() override;
    void OpenRowDetail() override;

    // The partner filter's picker; true when one was picked (the list reloads).
    bool PickPartner();
    void tbEditClick();
    void tbSerialNoClick();

private:
    QString linkCell(int col) const;
};

TfrmQueryIniStockEntrust* ShowOpeningConsignmentStock(int rightNo, int kind, const QString& parentClassId);
