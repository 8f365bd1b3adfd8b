#pragma once
// TfrmBillSellBuy: the window of the 22 trading bill types (purchase receipts and returns,
// sales issues and returns, consignment, distribution ...). Header and goods rows are entered
// here; the bill is checked, then posted or kept as a draft through the server.
#include "bills/framework/BaseBillForm.h"
#include "bills/trade/SellBuyBills.h"
#include "core/lookup/BaseRecord.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QEvent;
class QGridLayout;
class QToolButton;
class TPrintTable;

namespace ycb::bills {

// The property that carries a control's Delphi-style Tag (the base form's).
inline constexpr const char* kTagProperty = TfrmBaseBillForm::TagProperty;
struct SellBuyHeader;
struct GoodsLineCells;
struct LineContext;
}

// Logical columns of the detail grid (design indexes) that this window names.
namespace sbcol {
enum : int {
    Code = 1, Name = 2, Stock = 3, PosOut = 4, PosIn = 5, Barcode = 6, Standard = 7, Type = 8,
    Brand = 9, Area = 10, Unit = 11, ProduceDate = 12, Block = 13, AuxQty = 16, Qty = 17,
    Relation = 18, ReferQty = 19, Price = 20, Amount = 21, Discount = 22, DiscPrice = 23,
    DiscAmount = 24, TaxRate = 25, Tax = 26, TaxPrice = 27, TaxAmount = 28, InvoiceSum = 30,
    TicketQty = 31, TicketPrice = 32, TicketSum = 33, TicketDiff = 34, Retail = 35,
    RetailSum = 36, CostPrice = 37, CostSum = 38, Custom1 = 43, Custom2 = 44, Memo = 45,
    Eligible = 46, State = 47, StockQty = 48, VirtualQty = 49, LifeDays = 50, ValidDate = 51,
    Serial = 59, Last = 61
};
}

class TfrmBillSellBuy : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillSellBuy(QWidget* parent = nullptr);
    ~TfrmBillSellBuy() override;

    // Fields of this window.
    bool KeepOpen = false;
    int HeaderLayout = 0;
    QString PresetClientID;
    QString IncomeAccountClass;
    int ExpenseBillType = 0, ExpenseBillID = 0;
    bool RedDisplay = false;
    ycb::TBaseArray SelectedRecords;
    // The trading values of a row, kept in its row record.
    using RowExtra = ycb::bills::BillRowExtra;
    // Income rows of type 121 (account and amount by grid row).
    ycb::bills::BillRows MoneyRows;

    // ---- controls of this window
    QLabel *Label_Supplier = nullptr, *LabelClient = nullptr, *Label_Stock = nullptr,
           *Label_Stock2 = nullptr, *Label_Person = nullptr, *Label_Branch = nullptr,
           *Label_PayAccount = nullptr, *Label_PayTotal = nullptr, *LabelPayeeName = nullptr,
           *lblFreight = nullptr, *Label7 = nullptr, *lblPreferential = nullptr,
           *lblCarriage = nullptr, *lblDefDiscount = nullptr, *lblDefTaxRate = nullptr,
           *lblSummaryCaption = nullptr, *lblMemo = nullptr, *lbl_MemoOne = nullptr,
           *lbl_MemoTwo = nullptr, *lblLinkBillTotal = nullptr;
    TExEdit *Client_Edit = nullptr, *Payee_edit = nullptr, *begin_stock_edit = nullptr,
            *stock_edit = nullptr, *person_edit = nullptr, *project_edit = nullptr,
            *Freight_Edit = nullptr, *Account_edit = nullptr, *subject_edit = nullptr,
            *base_edit = nullptr, *comment_edit = nullptr, *edt_MemoOne = nullptr,
            *edt_MemoTwo = nullptr, *Money_edit = nullptr, *Preferential_Edit = nullptr,
            *edtPreferentialRate = nullptr, *edtCarriage = nullptr,
            *Edit_GatheringDate = nullptr, *edt_DefDiscount = nullptr,
            *edt_DefTaxRate = nullptr, *edtInvoiceNo = nullptr, *edtInvoiceSumTo = nullptr,
            *edtServeRate = nullptr, *edtServeCount = nullptr, *edtServeDone = nullptr,
            *edtCardOdd = nullptr, *jieSumTo = nullptr, *jiecostSumTo = nullptr,
            *jietax = nullptr;
    QCheckBox *cbxCarriage = nullptr, *cbxPricePursue = nullptr;
    QComboBox* cbxInvoiceType = nullptr;
    QDateEdit *dtpInvoiceDate = nullptr, *dtpServeTerm = nullptr;
    QFrame *pnlInvoicePlus = nullptr, *pnlCallService = nullptr, *jiepanel = nullptr,
           *pnlMoneyBottom = nullptr, *pnlPayment = nullptr;
    TStringExGrid* MoneyGrid = nullptr;
    QAction *tbProgress = nullptr, *tbAccount = nullptr, *tbBillGain = nullptr,
            *tbMultiNumber = nullptr, *tbWebPay = nullptr, *tbTaxExport = nullptr,
            *tbGiveLargess = nullptr, *tbChargePro = nullptr, *tbToBuy = nullptr,
            *tbCashBox = nullptr, *tbMemo = nullptr;

    // ---- hooks of the base form
    void SetupBillGridMode(int billType) override;
    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void SetupBillType(int billType) override;
    void SetBillReadOnly(bool readOnly) override;
    void InitBill(int billType, int billId, QChar state) override;
    void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind,
                           QWidget*& next) override;
    bool CheckBillBeforeSave(QChar saveKind) override;
    void RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col,
                       bool keepInvoice) override;
    void SumBillTotals(TStringExGrid* grid, ycb::bills::BillRows& rows) override;
    void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware) override;
    void AssignRowBatch(int row) override { PickRowBatch(row); }
    int AfterPostBill(int billId) override;
    void AfterInitBill(int billType) override;

    void EnableBillEdit() { SetBillReadOnly(false); }
    void FocusFirstHeaderEdit();
    void FormCreate() override;

    // ---- header entry
    void edtBillDateEnter(QWidget* sender);
    void edtBillDateDblClick(QWidget* sender);
    // True when the key was consumed.
    bool edtBillDateKeyDown(QWidget* sender, int key, Qt::KeyboardModifiers shift);
    void edtBillDateExit(QWidget* sender);
    void Label_PayAccountClick();
    void Preferential_EditExit();
    void edtPreferentialRateExit();
    // Payment from several accounts through the multi-account dialog.
    void sbMultiPayClick();
    QToolButton* sbMultiPay = nullptr;

    // ---- grid entry
    void MainGridDblClick();
    void MainGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void MainGridSelectCell(int col, int row, bool& canSelect);
    void MainGridExit();
    void NextEntryCell();
    void PickWaresIntoRows(QChar mode, QChar searchKind, int filterColumn);
    // The batch of a new line: the stock batch picker for a batch-costed ware leaving stock,
    // else the out-cost of its warehouse.
    void PickRowBatch(int row);
    // True when the user refuses a ware whose stock is past its warning limit.
    bool CheckStockAlarm(const QString& wareId, const QString& wareName);
    // 库存数量 and 虚拟库存 of every row from the stock of its warehouse.
    void ReadStockColumns();
    // Reads the grid into the row records; re-prices purchase rows unless skipped.
    void CollectRows(bool skipRepricing);
    // The reference purchase price of a ware: its IntoPrice, else its average stock cost.
    static double LookupReferencePrice(const QString& wareId);

    // ---- income grid (type 121)
    void MoneyGridDblClick();
    void MoneyGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void MoneyGridSelectCell(int col, int row);
    void MoneyGridExit();
    void MoneyGridMenuItem1Click();
    void FillIncomeRow(int row, const ycb::TBaseRecord& account);
    void CommitIncomeCell();
    double SumIncomeRows();
    void ReadIncomeRows();
    int IncomeRow = 0, IncomeCol = 0;
    QString IncomeCellText;

    // ---- commands
    double CalcBillCost();
    void tbBillGainClick();
    // Tag 1 by row, 2 by quantity.
    void tbChargeRowClick(int tag);
    void tbMultiNumberClick();
    void tbToBuyClick();
    static double GetClientServiceCharge(const QString& clientId);
    bool UpdateServiceCount();
    void sbShowMemoClick();
    // The memo book's picker: the chosen memo's partner, goods and content fill what the bill
    // does not have yet.
    void tbMemoClick();
    // The first grid row without a ware; 0 when every row holds one.
    int FindFirstFreeRow() const;
    void tbProgressClick();
    void tbAccountClick();
    // "科目：金额" of each account line of a posted bill.
    QStringList PostedAccountTexts;
    QAction *tbChargeRow = nullptr, *tbChargeQty = nullptr;
    QToolButton* sbShowMemo = nullptr;

    // ---- checks, saving and posting
    bool ConfirmStockAndCost();
    bool CheckMinimumPrices();
    bool CheckCardSpendLimits();
    // Action 0 post, 1 draft, 2 ask; true when the window may be left.
    bool SaveBill(int action);
    bool PostSellBuyBill();
    bool SaveSellBuyDraft();
    // 审核 (Tag 1) and 草稿 (Tag 2).
    void tbDraftClick(int tag);
    void tbSaveClick() override { tbDraftClick(1); }
    void tbDraftClick() override { tbDraftClick(2); }
    void ResetAfterSave();
    void SetRedDisplay(bool red);
    void Timer1Timer();

    // The records the next save sends, for the window and its tests.
    ycb::bills::SellBuyHeader CollectHeader(bool post);
    QList<QVariantList> BuildLineRecords(qint64 billId, bool post, QString* wareNames = nullptr);

    // Columns and rows by logical column (cells: the base form's Cell and SetCell).
    int GridRowCount() const;
    bool ColumnShown(int col) const;

    // promos: gift rows, timed promotions and the member card's free items
    void buildPromotionControls();
    // 设置为赠品 (F4 in the grid): the current row's price becomes 0 and the row a gift.
    void mnSetupGiveClick();
    // 促销: the amount off and the gift rows of the active timed promotions, afresh.
    void tbGiveLargessClick();
    void AddPromotionGifts();
    // The free-count goods of the bill's member card as gift rows.
    // 会员卡消费 (Tag 4) also brings the card's free items.
    void tbDiscountCardClick(int tag) override;
    void AddCardFreeItems();
    // The timed promotion's price, discount and unit on a freshly filled row; its discount, 0
    // when none applies.
    double ApplyTimePromotionPrice(int row);
    // After a row's recalculation: with option 170 a changed quantity re-runs 促销.
    void PromotionGiftsAfterQuantity(int col);
    QAction* mnSetupGive = nullptr;

    // member process: receipt/payment process, golden-tax export, default tax-rate picker,
    // barcode labels and the print sets with the save before printing
    void buildProcessControls();
    void tbTaxExportClick();
    // After the base form's print preparation: the save of options 46/48 and the print sets.
    bool PrintPopupMenuBeforePrint();
    void PrintPopupMenuAfterPrint(bool succeeded);
    bool pmBarCodeBeforePrint();
    void edt_DefTaxRateButtonClick();
    void cbx_DefTaxRateChange();
    void cbx_DefTaxRateExit();
    // Labels that open the master record behind a header value, and the linked expense bill.
    void LabelClientClick();
    void Label_PersonClick();
    void Label_StockClick();
    void Label_BranchClick();
    void lblFreightClick();
    void lblExpenseBillNoClick();
    QLabel* lblExpenseBillNo = nullptr;
    // 转进货 beside the bottom buttons; shown with its toolbar item.
    void bbToBuyClick();
    QPushButton* bbToBuy = nullptr;
    QComboBox* cbx_DefTaxRate = nullptr;
    TPrintPopupMenu* pmBarCode = nullptr;
    // The tables the print menus hand to the last run.
    std::vector<std::shared_ptr<TPrintTable>> PrintTables;

    // online payments
    // The 移动支付 menu under tbWebPay; called once while the toolbar is built.
    void InstallOnlinePayMenu();
    // The bill amount and the income, less the preferential amount.
    double OnlinePayAmount() const;
    void SetOnlinePayAccount(const QString& accountId, double amount);
    void tbALiBaPayClick();
    void tbWeiXinPayClick();
    void tbBstPayClick();
    void tbKanLinPayClick();
    void tbQinKaPayClick();
    void tbBstRefundClick();
    QAction *tbALiBaPay = nullptr, *tbWeiXinPay = nullptr, *tbBstPay = nullptr, *tbKanLinPay = nullptr,
            *tbQinKaPay = nullptr, *tbBstRefund = nullptr;

    // member entry: the line-entry dialogs opened from the grid (unit, preset price, batch,
    // serial numbers)
    void PickPresetPrice();
    void PickRowUnit();
    void mnOrderNoClick();
    // The stored picture of the current row's goods (显示商品图片, Ctrl+Q).
    void nMenuWarePictureClick();
    // Stock of a row's goods in a warehouse and position (a batch when the number is above 0),
    // in the row's unit.
    double RowStockQuantity(int row, const QString& stockId, const QString& positionId, int wareNumber) const;
    // "商品序列号" (F5) in the grid's pop-up menu.
    void buildEntryControls();
    void GridPopupMenuPopup();
    QAction* mnOrderNo = nullptr;
    QAction* nMenuWarePicture = nullptr;

    // colour/size (apparel profiles only; elsewhere each does nothing)
    // The grid mode of the bill type and N; the block sits after column 61.
    void SetupSellBuyColorSize(int billType);
    // The step after a colour or size pick (the shared colour/size handlers of the framework).
    void colorSizePicked(int) { NextEntryCell(); }
    // After the lines of a stored bill: their colour/size quantities and the columns.
    void LoadColorSizeRows(int billId);
    // Another grid mode for the bill's lines (through mode 1 between two other modes).
    void ChangeColorSizeGridMode(int newMode);

    // member cards
    // The card's member price and discount on a freshly filled row.
    void ApplyMemberCardToRow(int row);
    void FillMultiPayGrid() override;
    double CardExtraIncome() const override;
    // The card's part of the pay grid, signed for the card (negative pays from it).
    double CardPaymentAmount() const;
    // The 会员信息 print set of the bill's card; null without a card.
    std::unique_ptr<TPrintTable> CreateMemberCardPrintSet();
    // The stored-value card is charged before the post call and given back when it is refused.
    bool ChargeStoredValueCard(double& cardAmount);
    void RefundStoredValueCard(double cardAmount);
    // The card holder's notice of a posted card bill (sent only with its option on).
    void NotifyCardHolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HeaderEditEnter(QWidget* edit) override { edtBillDateEnter(edit); }
    void HeaderEditExit(QWidget* edit) override { edtBillDateExit(edit); }
    void HeaderEditDblClick(QWidget* edit) override { edtBillDateDblClick(edit); }
    bool HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers modifiers) override
    {
        return edtBillDateKeyDown(edit, key, modifiers);
    }
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void layoutHeaderForType();
    void setupGridColumns();
    void resetHeader();
    void loadStoredBill(int billId);
    void newBillDefaults();
    void applyPartnerPick(const ycb::TBaseRecord& rec, bool fullPick);
    void partnerFollowUps(bool fullPick);
    void ensureRows();
    RowExtra& extra(int row);
    bool isReferenceEdit(QWidget* w) const;
    QChar pickerKind(QWidget* w) const;
    bool refuse(const QString& text, bool beep = true);
    bool refuseRow(int row, const QString& text, bool beep = true);
    QString ask(const QString& caption, const QString& text, const QString& buttons,
                const QString& icon);
    bool sendLines(qint64 billId, bool post);
    bool saveChosen(int chosen, const std::function<void()>& backToEdit);
    void readCellsIntoRow(int row);
    // promos
    void deletePromotionRow(int row);

    QHash<QWidget*, QString> m_enterText;
    bool m_closing = false;
};

// The amount the pay grid holds for an account; 0 when none.
double GetMultiPayAmount(const TfrmBaseBillForm& form, const QString& accountId);

// Opens a trading bill window (bill type, bill id, 'B' or 'D', open mode, a partner to begin a
// new bill with, the opener's callback). The window frees itself when closed.
TfrmBillSellBuy* OpenSellBuyBill(int billType, int billId, QChar billState, QChar openMode,
                                 const QString& presetClientId = QString(),
                                 const TBillChangedEvent& onBillChanged = {});
