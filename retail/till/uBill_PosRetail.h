#pragma once
// The retail till `TfrmBillPosRetail` ("零售单"): one full-screen modal window for retail sales
// (117) and retail returns (118): its header, the goods entry bar, the goods grid, the totals
// with discount and rounding (抹零), and the save that keeps the bill as a retail bill.
#include "bills/framework/BillRow.h"
#include "core/lookup/BaseRecord.h"
#include "retail/till/TillCalc.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QBoxLayout;
class QComboBox;
class QMenu;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class TExEdit;
class TPrintPopupMenu;
class TPrintTable;
class TStringExGrid;
class TClientDataSet;
class TPosPrinter;

class TfrmBillPosRetail;
// Called by saving with the form, the bill type, the save kind and the opened bill's ID.
using RetailChangeCallback = std::function<void(TfrmBillPosRetail*, int billType, int saveKind, int billId)>;

class TfrmBillPosRetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBillPosRetail(QWidget* parent = nullptr);
    ~TfrmBillPosRetail() override;

    // Runs the till for a bill (modal unless `modal` is off, for tests); false when the bill
    // was not shown.
    bool OpenBill(int billType, int billId, QChar state, QChar action, bool modal = true);
    void ReadRetailSettings();
    void InitBill(int billType, int billId, QChar state, bool asReturnSource);
    void SetBillReadOnly(bool readOnly);

    // Goods entry.
    bool FindRetailWare(const QString& text, int searchMode, bool weighed, ycb::TBaseArray& found);
    void EditNameEnter(); // Enter, double-click or the button of the input box
    void AddScannedWare();
    void FillRowFromWare(int row, const ycb::TBaseRecord& ware);
    void PresetEntryFromWare(ycb::TBaseRecord& ware);
    void RecalcRetailRow(int row, bool byDiscountedPrice);
    // A batch-costed goods leaving stock takes the batch the cashier chooses.
    void PickRowBatch(int row);
    void LoadRowIntoEntryBoxes(int row);
    void EditBoxEnter(TExEdit* box); // Enter in quantity, price, discounted price, discount, amount
    // Leaving a box: dates re-read, unconfirmed header text dropped, numbers re-formatted.
    void edtBillDateExit(TExEdit* box);
    bool NormalizeNumberBox(TExEdit* box);

    // Totals, discounts, rounding and change.
    void RecalcRetailTotals();
    void UpdateReceivedAndChange();
    void RasureBoxExit();
    void WholeBillDiscountEnter();
    // The discount permission (letter Y) and "取消密码卡权限 ALT+W".
    void DiscountPermission();
    void tbiCancelRightCardPasswordClick();

    // The pay grid: one row per till account; the default row takes what is still due.
    void BuildPayGrid();
    void LoadRetailPayLines(qint64 billId);
    int FindPayRowByAccount(const QString& accountId) const;
    double SumPayGrid() const;
    double FillDefaultPayRow(bool write);
    // The cash still due: the money handed over pays it, the other rows are paid apart.
    double CashDue();
    // Another row's amount changed: the default row and 收款 take what is left for cash.
    void PayRowsChanged();
    void MultiPayGridSetEditText(int row);
    // A paid online row keeps its amount; the card row takes one only with a card on the bill.
    void MultiPayGridSelectCell(int row);
    // The card row's amount from the stored-value card on the bill (set by loading the card).
    void AutoFillStoredValuePayment(const QString& cardNo);
    void sbMultiPayClickClick();
    bool LockGoodsAfterPayment();
    // A double-click on a pay row runs that account's online payment.
    void OnlinePayClick(const QString& accountId);
    void tbBstPayClick();
    void tbBstRefundClick();
    void tbKanLinPayClick();
    void tbQingKaPayClick();
    void tbCashBoxClick();
    QList<QVariantList> SaveRetailPayLines(qint64 billId, int billType, int state, const QString& date) const;

    // The receipt: drawer and the workstation's printer kind (1 port, 2 Windows printer).
    void tbPrintClick();
    void nPostPrintClick();
    void tbChangeAutoPrintClick();
    void PortPrintRetailBill(int kind);
    void FillReceipt(TPosPrinter& printer, TClientDataSet& rows, int kind) const;
    QString ReceiptTemplatePath() const;
    int PrinterKind() const;
    // Driver printing (printer kind 0): the print menu of the print framework with the till's
    // data sets, built before every print; false when the operator may not print.
    bool PrintPopupMenuBeforePrint();
    // 端口打印设计: the text template of the port receipt in the template editor.
    void N3Click();
    TPrintPopupMenu* PrintPopupMenu = nullptr;

    // Checks before saving; true when the bill must not be saved.
    bool ValidateRetailBill(QChar kind);
    bool CheckRetailBillNumber();
    bool CheckRetailPrices();

    // Saving.
    void tbSaveClick();
    int SaveRetailBill();
    bool PostRetailBill(qint64& billId);

    // Member cards: read by number or from the reader, the card's discount, amount bands and
    // free items, the stored value that pays through the pay grid, and the card tools.
    void tbDiscountCardClick(bool storedValue);
    bool LoadMemberCardOnTill(const QString& cardNo, bool storedValue, bool askPassword);
    void ClearMemberCardOnTill();
    void ApplyCardAmountBandDiscount();
    // Member prices and discounts over every goods row (card discount and the second discount
    // as fractions).
    void ApplyTillMemberPrices(double cardDiscount, double secondDiscount);
    void AddMemberFreeItems();
    // A row from a goods record that was not scanned: a card's free item or a promotion gift.
    // A member gift carries its free count; false when the grid has no empty row.
    bool AddWareRow(const ycb::TBaseRecord& ware, bool noMerge, const QString& serialText, int freeCount, bool memberGift,
                    bool zeroPrice, double quantity);
    // The apparel profiles' colour and size of a goods row: the goods' only one or the one picked.
    void PickRowColorSize(int row);
    void edtCardNOClick();
    void tbVipIntegralDisposeClick();
    void tbiAlterMemberPasswordClick();
    // The card password and whether balance and overdraft cover the card row; false refuses.
    bool CheckStoredValuePayment();
    // The spending and discount limits of the card; false stops the save.
    bool CheckMemberCardLimits();
    // The stored-value card read again before saving; its holder may become the buyer. True
    // when the save must stop.
    bool CheckStoredValueHolder();
    bool HasCardOnBill() const { return VIPCardID > 0 && (MemberCard || StoredValueCard); }

    // Row commands, the promotion gifts and the letter commands.
    void ClearBillOrDeleteRow(bool newBill);
    void mDeleteRowClick();
    void GridPopupMenuPopup();
    void SetupReportMenus();
    void mEditRowMemoClick();
    // A return's batch-costed row: its batch, dates, quantity, price and amount in the batch dialog.
    void mEditRowDataClick();
    void nSetGiveWareClick();
    void mnOrderNoClick();
    void EditQuantityDblClick();
    void nMenuWareInfoClick();
    // 自定义字段: the current row's ten custom fields, the row above offered to copy; true when saved.
    bool nBillMemoFieldClick();
    // A pharmacy's real-name goods (1123): its buyer registered in the row's custom fields.
    bool AskRowRealNameRegister(int row);
    // A row just filled with a goods: its serials when it is sold by serial only; on a sale the
    // buyer of a real-name goods, else the pharmacy's register check.
    void AskNewRowSerialsAndBuyer(int row);
    void tbBillQtyDoubleClick();
    void ClassGroupSortClick();
    // 零售配置 (right 410): the retail configuration, then the settings again.
    void tbRetailSetupClick();
    // 读取直连电子称(O): the scale's weight (and amount and price) into the current row.
    void tbElectronicScaleClick();
    // 电子秤商品库: the weighed goods into the program folder's workbook.
    void tbCreateElecBarFileClick();
    // The workbook's path and its rows; false when the goods could not be read or written.
    bool ExportScaleGoods(QString& path);
    void ApplyTimePromotionGifts();
    void SelectRowUnit();
    // Letters 'A' to 'Z' with the Ctrl state: a pay row by its pinyin letter, then the command
    // of the letter; every such key is consumed (true).
    bool HandleLetterShortcut(int key, bool ctrl);

    // The form's keys, seen before the focused box; true when the key was consumed.
    bool HandleTillKey(const QKeyEvent& event);
    // The price box, or the price permission password; true when the key is taken.
    bool PricePermission();
    void tbExitBillClick();
    void tbLockWorkStationClick();
    void tbiShotDownClick();
    void ShowPosShortcutKeys();
    // The shortcut list, one line a command.
    static QStringList PosShortcutLines();

    // Parked bills: 挂单 and 提单.
    void tbHangUpClick();
    bool SaveRetailHangUp(bool report, qint64& billId);
    void tbOpenClick();

    // Goods from other bills: the source-bill picker's lines (by the item's tag) and a posted
    // retail sale as the source of the bill.
    void tbInputOrderBillClick(int tag);
    void tbInputBillClick();
    bool FillImportedRow(const QString& wareId, int row);
    QString SourceKeyText;

    int CountParkedBills(int billType);
    bool DeleteParkedBill(qint64 billId);
    int LoadRowMemoFields(int row, const TClientDataSet& lines);

    // Cells by logical column.
    QString cell(int logical, int row) const;
    void setCell(int logical, int row, const QString& text);
    double num(int logical, int row) const;
    bool hasColumn(int logical) const;
    int lastGoodsRow() const;

    TExEdit *edtBillDate = nullptr, *edtBillNumber = nullptr, *Client_Edit = nullptr, *stock_edit = nullptr,
            *person_edit = nullptr, *Branch_Edit = nullptr, *comment_edit = nullptr;
    TExEdit *EditName = nullptr, *EditQuantity = nullptr, *EditPrice = nullptr, *EditDisPrice = nullptr,
            *EditDiscount = nullptr, *pnlSumTo = nullptr;
    TExEdit *edt_DefDiscount = nullptr, *edtRasureChiao = nullptr, *money_edit = nullptr;
    TStringExGrid* MainGrid = nullptr;
    QLabel *lblQuantity = nullptr, *lblSumTo = nullptr, *lblPreferential = nullptr, *lblRealSumTo = nullptr,
           *lblChange = nullptr, *lblFactSumTo = nullptr, *lblAuditingPic = nullptr, *pnlPrintState = nullptr,
           *Label10 = nullptr, *Label3 = nullptr, *Label5 = nullptr, *Lable_FactSumTo = nullptr;
    QToolButton *tbSave = nullptr, *tbPrint = nullptr, *tbExitBill = nullptr, *tbNewBill = nullptr;
    QToolButton *sbMultiPay = nullptr, *tbCashBox = nullptr, *tbWebPay = nullptr;
    QAction *tbBstPay = nullptr, *tbBstRefund = nullptr, *tbALiBaPay = nullptr, *tbWeiXinPay = nullptr,
            *tbKanLinPay = nullptr, *tbQingKaPay = nullptr;
    QToolButton *tbDiscountCard = nullptr, *tbSaveValueCard = nullptr, *tbVipIntegralDispose = nullptr,
                *tbiAlterMemberPassword = nullptr;
    QFrame* pnlCardInfo = nullptr;
    QMenu *GridPopupMenu = nullptr, *OtherMenu = nullptr;
    QAction *mDeleteRow = nullptr, *mEditRowData = nullptr, *nSetGiveWare = nullptr, *mnOrderNo = nullptr, *nMenuWareInfo = nullptr,
            *mEditRowMemo = nullptr, *nBillMemoField = nullptr;
    QAction *tbDel = nullptr, *tbiCancelRightCardPassword = nullptr, *tbInputOrderBill = nullptr, *tbInputBill = nullptr,
            *tbBillQtyDouble = nullptr, *tbChangeAutoPrint = nullptr, *ClassGroupSort = nullptr, *tbCreateElecBarFile = nullptr,
            *tbSetElectronicScale = nullptr, *tbElectronicScale = nullptr, *tbShortCutView = nullptr, *tbSetup = nullptr,
            *tbiShotDown = nullptr, *tbHelp = nullptr;
    QToolButton *tbOpen = nullptr, *tbHangUp = nullptr, *tbGiveLargess = nullptr, *tbRetailSetup = nullptr, *TBSubmenuItem1 = nullptr,
                *tbLockWorkStation = nullptr, *tbExit = nullptr;
    QComboBox* cbxIsShortLetter = nullptr;
    QLabel* lblShortPlus = nullptr;
    QLabel *edtCardNO = nullptr, *edtCardOdd = nullptr, *edtCardDis = nullptr, *edtCardType = nullptr, *edtCardIntegral = nullptr,
           *edtHolderName = nullptr, *edtHolderTel = nullptr, *edtMemberTypeName = nullptr, *edtValidDATE = nullptr,
           *edtLastCount = nullptr, *edtPeriodDiscSum = nullptr;
    TStringExGrid* MultiPayGrid = nullptr;
    std::vector<QString> PayAccounts; // account ID by pay-grid row (row 0 the captions)
    int DefaultPayRow = -1, StoredValuePayRow = -1;

    // Bill header values.
    int BillType = 117;
    int BillID = 0;
    int SourceAwareBillID = 0;
    qint64 SavedBillID = 0;
    int OpenedBillType = 117, OpenedBillID = 0;
    QChar EditMode = QLatin1Char('E'), ActionLetter = QLatin1Char('E'), StateLetter = QLatin1Char('B'),
          PrevStateLetter = QLatin1Char('B');
    QString ClientID, StockID, StockID2, BranchID, PersonID, ShopID, CashAccountID = QStringLiteral("0000100003");
    int ClientPriceMode = -1;
    int MethodPay = 0, IsMobileBill = 0;
    QString InvoiceNo, NetPayNumber, MemoOne, MemoTwo;
    QString SourceNumber, SourceNetPayNumber, SourceMemoOne, SourceMemoTwo;
    int VIPCardID = 0, VIPDiscount = 0, CurrentDiscount = 100;
    bool MemberCard = false, StoredValueCard = false;
    double AvailableStoredValue = 0, CardBalance = 0, CardOverdraft = 0;
    bool CardAutoDiscount = false, CardBalanceLock = false;
    double CardPoints = 0, CardMaxDiscountSum = 0, CardNowSumTo = 0;
    double CardPerMoney = 0, CardPerPoints = 0, CardBaseMoney = 0; // the points rule, shown only
    QString BillNumberFormat, BillNumberPrefix;
    int BillNumberEffect = 0, BillNumberNewBill = 0;
    int SaveKind = 0;
    int SaveOption = 0;
    bool Ready = false;
    bool ColumnsBuilt = true;
    bool ClearHeaderOnNewBill = true;
    bool PromotionRunning = false;
    bool Live = false;
    bool Saving = false;
    bool WeighedFlag = false;
    int SearchMode = 3, SortGroupMode = 0;
    int ColorSizeGridMode = 1; // 4 in the apparel profiles: colour and size columns
    double NetTotal = 0;
    ycb::TBaseArray FoundWares;
    ycb::retail::ScaleBarcodeLayout ScaleLayout;
    std::vector<ycb::bills::BillRow> Rows; // record i belongs to grid row i
    RetailChangeCallback OnChange;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<std::shared_ptr<TPrintTable>> m_printTables; // what the print menu's data sets point at
    void buildForm();
    void layoutGridColumns();
    void clearBill();
    bool loadStoredBill(int billId, bool asReturnSource);
    bool pickHeader(TExEdit* box, bool byEnter);
    bool rowIsSpecial(int row) const;
    int insertUnderClass(const QString& classId, int freeRow);
    // The goods lines to send; `lineRows` takes the grid row of each.
    QList<QVariantList> goodsLines(qint64 billId, int state, const QString& date, std::vector<int>* lineRows = nullptr) const;
    QVariantList moneyLine(qint64 billId, const QString& account, double amount, int orientation, int state,
                           const QString& date) const;
    void askToSaveOnClose(QCloseEvent* event);
    bool sendRetailBill(qint64& billId);
    bool sendSalesBill(qint64& billId);
    bool onlinePayOpen() const;
    double onlineAmountDue() const;
    void takeNextBillNumber();
    void setOnlineRow(int row, double amount);
    void setPayCellReadOnly(int row);
    bool askCostAndSaveAgain(const QString& wareId, qint64& billId);
    void buildCardPanel(QBoxLayout* tools, QBoxLayout* root);
    void buildCommands(QBoxLayout* tools, QBoxLayout* root);
    void buildRowMenu(QBoxLayout* root);
    void afterRowChange();
    void deleteGoodsRow(int row);
    bool writeStoredValueToCard(qint64 billId, bool reverse);
    void sendCardNotice();
    void showCardDiscount(double discount);
    bool m_banding = false;
    bool m_reportsAdded = false;
    qint64 sendMaster(int storedType, int arg3, int state, qint64 linkedId);
    bool sendLines(qint64 id, int storedType, int state, QChar removeAs);
    QString m_billNumberMax;
    QHash<QObject*, QString> m_enterText;
    QHash<QObject*, QString> m_pickedId;
    bool m_gridLink = true;
    std::vector<char> m_present; // by logical column: in this grid
};

// The entry point of the bill openers for 117 and 118; returns when the till has closed.
void OpenRetailBill(int billType, int billId, QChar action, QChar state, const RetailChangeCallback& onChange);
// Runs `form` (a till or a till of an edition) as OpenRetailBill runs its own, and frees it.
void RunRetailBill(TfrmBillPosRetail* form, int billType, int billId, QChar action, QChar state,
                   const RetailChangeCallback& onChange);
