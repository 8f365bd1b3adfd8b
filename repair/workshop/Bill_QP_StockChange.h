#pragma once
// The auto-parts stock adjustment bill: the stock adjustment window with the auto-parts header
// fields beside the bill. Its two own types tie a stock movement to a repair order in the
// workshop: 141 issues parts to it (汽配维修出库单), 142 takes them back (汽配维修退货单); the
// header then names the order with its car, the salesperson and, on returns, the return type, and
// the bill cannot be saved without the order and the salesperson.
#include "bills/stock/uBill_StockChange.h"
#include "repair/workshop/BillPublic_QP.h"

#include <QString>
#include <functional>

// The caption of the auto-parts form of a stock adjustment type; empty where it keeps the standard one.
QString PartsStockCaption_QP(int billType);

class TfrmBill_QP_StockChange : public TPartsBillForm_QP<TfrmBillStockChange> {
    Q_OBJECT
public:
    explicit TfrmBill_QP_StockChange(QWidget* parent = nullptr);

    TBillMasterRecord_PM& Record() { return Head->Record; }
    TExEdit* HeadValue(const QString& name) const { return Head->Value(name); }
    bool CheckHeadFields() { return Head->Check(); }

    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void ShowBillPostError(int code, const QString& wareId, const QString& partnerId, const QString& stockId,
                           const QString& fifth) override;
    void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next) override;
    // 接　车　单 on a return: the lines the order holds, ticked in the parts-issue list.
    bool SelectSourceRows() override;
    // A line taken back from the parts-issue list keeps the account class it was issued under.
    void ImportSourceRow(TStringExGrid* grid, ycb::bills::BillRows& rows, const QVariantList& values, int row) override;
    void tbInputRepairClick();
    // A new issue for a repair order starts with the order's required parts not yet taken.
    void TakeRequiredParts();

private:
    enum class RepairImport { None, Issued, Required };
    RepairImport m_repairImport = RepairImport::None;
};

// Opens the auto-parts stock adjustment window (bill type, bill id 0 new, state 'B' or 'D',
// action letter, the callback after a save, a repair order to take the header from). Null when
// the window closed itself.
TfrmBill_QP_StockChange* OpenStockChangeBill_QP(int billType, int billId, QChar state, QChar action,
                                                const std::function<void()>& onSaved = {}, int repairOrderId = 0);
// Registers the auto-parts windows as the variants of their families and the stock adjustment
// one as the workshop board's material requisition and return.
void InstallPartsBills();
