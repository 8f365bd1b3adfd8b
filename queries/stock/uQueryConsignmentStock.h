#pragma once
// TfrmQueryConsignmentStock: the consignment stock per partner and goods for one business kind
// (1 consigned out, 4 sales delivery, 5 consigned in), with the goods class tree, the partner
// filter, the ledger of a row and the stock-check list.
#include "forms/BaseQueryForm.h"

class QAction;
class QComboBox;
class QLabel;
class TExEdit;

namespace ycb::consign {
// The pseudo stock of a kind: 4 "9999900001", 1 "9999900002", 5 "9999900003".
QString PseudoStockOf(int kind);
// The right of a kind's windows: 450 for kind 5, else 449.
int KindRight(int kind);
// The check-list word of a kind: "委托业务库存", "发货业务库存", "受托业务库存".
QString StockWordOf(int kind);
// Asks the period ("请选择明细发生期间：") into the window's dates; true when confirmed.
bool AskLedgerPeriod(TfrmBaseQueryForm& window);
} // namespace ycb::consign

enum TConsignStockCol : int { csRowNo = 0, csClient, csCode, csName, csStandard, csWareType, csArea, csUnit, csAuxUnit, csQuantity,
                              csAuxQuantity, csReferQty, csAmount, csCost, csColCount };

class TfrmQueryConsignmentStock : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryConsignmentStock(int kind, QWidget* parent = nullptr);

    int Kind;
    QString ClientID; // empty: all partners
    QLabel* lblClient = nullptr;
    TExEdit* EditClient = nullptr;
    QComboBox* cmbShowMode = nullptr;
    QAction *tbDetail = nullptr, *tbQuery = nullptr, *tbSerialNo = nullptr, *tbColorSize = nullptr;

    void DefineColumns() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    bool CanOpenRow() override;
    void OpenRowDetail() override;

    // The partner picker; the window refreshes when the partner changed.
    void EditClientButtonClick();
    void tbDetailClick();
    void tbQueryClick();
    void tbSerialNoClick();

private:
    QString linkCell(int col) const;
};

int ShowConsignmentStock(int rightNo, int kind, const QString& focusGoodsId);
