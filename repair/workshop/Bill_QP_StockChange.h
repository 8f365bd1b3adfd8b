#pragma once
// The auto-parts stock adjustment bill: the stock adjustment window with the auto-parts header
// fields beside the bill. Its two own types tie a stock movement to a repair order in the
// workshop: 141 issues parts to it (汽配维修出库单), 142 takes them back (汽配维修退货单); the
// header then names the order with its car, the salesperson and, on returns, the return type, and
// the bill cannot be saved without the order and the salesperson. The extra fields are stored
// beside the bill after each save and read back when it opens.
#include "bills/stock/uBill_StockChange.h"

#include <QList>
#include <QString>
#include <functional>

class QLabel;
class TExEdit;

// The extra header values of an auto-parts bill.
struct TBillMasterRecord_PM {
    int QXBillID = 0;
    int QX_CarID = 0;
    QString QX_OwnNumber, QX_ServiceTypeName, WorkerID, CurrencyCode, CurrencyName, ExtraText;
    double ExtraValue = 0;
    QString BackType, BackReason;
    int QP_CarID = 0;
    QString QP_OwnNumber;
};

// One header field: its kind (0 display of the order's car, 1 repair order, 2 salesperson,
// 6 return type) and name; its controls are "QP_" + name + "_Label" / "_Value".
struct TQPHeadField {
    int Kind = 0;
    QString Name;
};

// The header fields of the bill type, in table order; none for most types.
QList<TQPHeadField> PartsHeadFields_QP(int billType);
// The caption of the auto-parts form of a stock adjustment type; empty where it keeps the standard one.
QString PartsStockCaption_QP(int billType);

class TfrmBill_QP_StockChange : public TfrmBillStockChange {
    Q_OBJECT
public:
    explicit TfrmBill_QP_StockChange(QWidget* parent = nullptr);

    TBillMasterRecord_PM Record;
    QList<TQPHeadField> HeadFields;
    QString RememberedText;

    // The value control of a header field, or null.
    TExEdit* HeadValue(const QString& name) const;
    QLabel* HeadLabel(const QString& name) const;
    void LoadHeadControl(int billType);
    // Places the fields of the table in rows of four after the form's own header rows, shows them
    // and hides the others.
    void LayoutHeadFields();
    // The header from the repair order (its number, car and service type).
    void FillHeadFieldsFromRepairOrder(int repairOrderId);
    // True when a field blocks the save, after its message.
    bool CheckHeadFields();
    // The picker of the field behind the value control: 0 picked or nothing to pick, -1 cancelled.
    int PickHeadField(TExEdit* value);
    void ExitHeadField(TExEdit* value);

    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void InitBill(int billType, int billId, QChar state) override;
    bool CheckBillBeforeSave(QChar saveKind) override;
    void LoadBillExtras(int billId) override;
    void SaveBillExtras(int billId) override;
    void ShowBillPostError(int code, const QString& wareId, const QString& partnerId, const QString& stockId,
                           const QString& fifth) override;
    void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next) override;

    // The header controls' handlers; the auto-parts fields first, the form's own edits after.
    void HeaderEditEnter(QWidget* edit) override;
    void HeaderEditExit(QWidget* edit) override;
    void HeaderEditDblClick(QWidget* edit) override;
    bool HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers modifiers) override;

private:
    int headKindOf(QWidget* control) const;
    void fillCarFields(int carId, const QString& ownNumber, const QString& serviceType);
    int m_baseRows = 0;
};

// Opens the auto-parts stock adjustment window (bill type, bill id 0 new, state 'B' or 'D',
// action letter, the callback after a save, a repair order to take the header from). Null when
// the window closed itself.
TfrmBill_QP_StockChange* OpenStockChangeBill_QP(int billType, int billId, QChar state, QChar action,
                                                const std::function<void()>& onSaved = {}, int repairOrderId = 0);
// Registers the form as the auto-parts variant of the stock adjustment family and as the
// workshop board's material requisition and return.
void InstallPartsBills();
