#pragma once
// TfrmBillOrderForm: the window of the bills that plan or agree a business without moving
// stock (inquiries, plans, quotations, purchase and sales orders, distribution plans, shop
// requisitions, stock-taking lists). Its rows later feed trading bills, which raise the
// delivered quantity (到货数量) of each order line; an order with deliveries is not stored
// again. "保存" stores the order, "存模版" a template of it.
#include "bills/framework/BaseBillForm.h"
#include "bills/order/OrderTypes.h"
#include "bills/trade/SellBuyPayload.h"
#include "core/lookup/BaseRecord.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QEvent;
class QToolButton;
class TPrintTable;

// Logical columns of the detail grid that this window names.
namespace ordcol {
enum : int {
    Code = 1, Name = 2, Stock = 3, Pos = 4, Barcode = 6, Standard = 7, Type = 8, Brand = 9, Area = 10, Unit = 11,
    ProduceDate = 12, Block = 13, AuxQty = 16, Qty = 17, Relation = 18, ReferQty = 19, Price = 20, Amount = 21,
    Discount = 22, DiscPrice = 23, DiscAmount = 24, TaxRate = 25, Tax = 26, TaxPrice = 27, TaxAmount = 28,
    Delivered = 29, TicketQty = 31, TicketPrice = 32, TicketSum = 33, TicketDiff = 34, Retail = 35, CostPrice = 37,
    FigureLength = 39, FigureColor = 42, Custom1 = 43, Custom2 = 44, Memo = 45, StockQty = 48, VirtualQty = 49,
    LifeDays = 50, ValidDate = 51, Germ = 52, Inspect = 53, Sampling = 54, Issuing = 55, MinQty = 57,
    UnitRelations = 58, Serial = 59, Coupon = 60, CouponSum = 61
};
}

class TfrmBillOrderForm : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillOrderForm(QWidget* parent = nullptr);
    ~TfrmBillOrderForm() override;

    ycb::TBaseArray SelectedRecords;
    bool TypeSetupPending = false;
    bool KeepOpen = false;
    QChar PartnerKind = QLatin1Char('B');
    int HeaderLayout = 0;
    ycb::bills::OrderType TypeSetup;

    // ---- header controls (Tag: 1 second warehouse, 2 partner, 3 warehouse, 4 handler,
    // 5 prepaid account, 7 department, 8 carrier, 9 settlement partner, 11 auditor)
    QLabel *Label_Supplier = nullptr, *Label_Stock2 = nullptr, *Label_Stock = nullptr, *Label_Person = nullptr,
           *Label_Branch = nullptr, *lblFreight = nullptr, *LabelPayeeName = nullptr, *lblAuditorMan = nullptr,
           *Label7 = nullptr, *Label_Summary = nullptr, *Label_Memo = nullptr, *lbl_MemoOne = nullptr,
           *lbl_MemoTwo = nullptr, *lblDefDiscount = nullptr, *lblDefTaxRate = nullptr,
           *Label_PayAccount = nullptr, *Label_PayTotal = nullptr, *lblPreferential = nullptr,
           *lblPreferentialRate = nullptr, *lblCarriage = nullptr, *lblMoneyHint = nullptr;
    TExEdit *Client_Edit = nullptr, *begin_stock_edit = nullptr, *stock_edit = nullptr, *person_edit = nullptr,
            *project_edit = nullptr, *Freight_Edit = nullptr, *Payee_edit = nullptr, *edtAuditorMan = nullptr,
            *Edit_ToDate = nullptr, *base_edit = nullptr, *comment_edit = nullptr, *edt_MemoOne = nullptr,
            *edt_MemoTwo = nullptr, *edt_DefDiscount = nullptr, *edt_DefTaxRate = nullptr, *account_edit = nullptr,
            *money_edit = nullptr, *Preferential_Edit = nullptr, *edtPreferentialRate = nullptr,
            *edtCarriage = nullptr, *edtCardOdd = nullptr;
    QComboBox* cbx_DefTaxRate = nullptr;
    // The delivery date's drop-down calendar (Tag 99), kept behind Edit_ToDate.
    QDateEdit* DateTodate = nullptr;
    QCheckBox *cbxCheckOver = nullptr, *cbxPricePursue = nullptr;
    QToolButton* sbShowMemo = nullptr;
    QAction *tbMemo = nullptr, *mnOrderNo = nullptr;

    // ---- hooks of the base form
    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void InitBill(int billType, int billId, QChar state) override;
    void SetBillReadOnly(bool readOnly) override;
    bool CheckBillBeforeSave(QChar saveKind) override;
    void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware) override;
    // The row's number chain after `col` changed (the framework's line rules).
    void RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice) override;
    // The set hides the tax columns: its lines are priced and stored without tax.
    bool TaxHidden();
    void FormCreate() override;
    // The apparel profiles' grid mode of the bill type; the colour/size block after column 61.
    void SetupBillGridMode(int billType) override;
    void EnableBillEdit() { SetBillReadOnly(false); }
    void FocusFirstHeaderEdit();

    // ---- header entry
    void edtBillDateEnter(QWidget* sender);
    void edtBillDateExit(QWidget* sender);
    bool edtBillDateKeyDown(QWidget* sender, int key); // true when the key was consumed
    void edtBillDateDblClick(QWidget* sender);
    void sbShowMemoClick(bool fromUser = true);
    void Label_PayAccountDblClick();
    void edtPreferentialRateExit();
    void Preferential_EditExit();
    void cbx_DefTaxRateChange();
    // The button of 交货日期 drops the calendar down; a day picked there becomes the date.
    void Edit_ToDateButtonClick();
    void DateTodateChange();
    // 备忘: a memo of the memo book into the bill (partner, goods row, summary).
    void tbMemoClick();
    // Printing: the print data sets; with options 46 and 48 the order is stored first.
    bool PrintPopupMenuBeforePrint();
    void PrintPopupMenuAfterPrint(bool succeeded);
    std::vector<std::shared_ptr<TPrintTable>> PrintTables;

    // ---- grid entry
    void MainGridDblClick();
    void MainGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void MainGridSelectCell(int col, int row);
    void MainGridExit();
    void PickWares(QChar multi, QChar searchField, int searchColumn);
    void MoveToNextCell();
    void mnOrderNoClick();
    void GridPopupMenuPopup();
    // True when the user declines to go on after a stock warning.
    bool CheckOrderStockAlarm(const QString& wareId, const QString& wareName);
    // The stock lot of a batch-costed row leaving stock (any batch-costed row of a stock-taking
    // list), else the row's unit cost.
    void PickRowBatch(int row);
    // 货位 of a row with goods: a position of the row's warehouse; by Enter the cell's text
    // searches.
    void PickRowPosition(int row, bool byEnter);

    // ---- saving: mode 0 post, 1 template, 2 ask; true when the window may be left
    bool SaveOrderBill(int mode);
    bool PostOrderBill();
    bool SaveOrderTemplate();
    void tbSaveClick() override;
    void tbDraftClick() override;
    void Timer1Timer();

    // The records the next store sends (draft 0 order, 8 template), for the window and its tests.
    QVariantList BuildOrderMaster(bool asTemplate);
    QList<QVariantList> BuildOrderLines(qint64 billId, bool asTemplate);
    QList<QVariantList> BuildOrderMoneyLines(qint64 billId, bool asTemplate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HeaderEditEnter(QWidget* edit) override { edtBillDateEnter(edit); }
    void HeaderEditExit(QWidget* edit) override { edtBillDateExit(edit); }
    void HeaderEditDblClick(QWidget* edit) override { edtBillDateDblClick(edit); }
    bool HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers) override { return edtBillDateKeyDown(edit, key); }
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // A click on a header label opens the record behind its value; true when handled.
    bool labelClicked(QObject* watched, QEvent* event);
    void installPrintHooks();
    void setupType();
    void loadStoredBill(int billId);
    void newBillDefaults();
    void partnerHandler();
    void applyBillDiscount(double discount);
    bool refuse(const QString& text, bool beep, QWidget* focus = nullptr);
    QChar pickerKind(QWidget* edit) const;
    QString* headerId(QWidget* edit);
    void applyHeaderPick(QWidget* edit, const ycb::TBaseRecord& rec);
    // The pharmacy profiles' refusals of a picked partner, handler or auditor, with their message.
    bool headerPickRefused(QWidget* edit, const ycb::TBaseRecord& rec, bool byEnter);
    QWidget* nextHeaderEdit(QWidget* edit) const;
    bool storeLines(qint64 billId, bool asTemplate);
    bool storeMoneyLines(qint64 billId, bool asTemplate);
    void trackPrice(int row, ycb::bills::BillRow& r);
    void pickRowUnit(int row);
    void saveAndBeginNew(int mode);
    ycb::bills::LineContext orderLineContext(qint64 billId) const;

    QHash<QWidget*, QString> m_enterText;
    bool m_closing = false;
};

// Opens an order bill window (bill type, bill ID, state letter, open-mode letter, the callback
// after a successful store). Null when the window closed itself.
TfrmBillOrderForm* OpenOrderBill(int billType, int billId, QChar billState, QChar openMode,
                                 const TBillChangedEvent& onBillChanged = {});
