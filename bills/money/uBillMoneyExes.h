#pragma once
// TfrmBillMoneyExes: the one window of the money bills (receipts and payments, expenses, other
// income, bank moves, staff loans, fixed assets, prepaid expenses, account adjustments,
// salaries, invoices, distribution receipts and payments). It shapes itself per bill type;
// receipts and payments settle against the partner's open bills in the settlement grid.
#include <vector>
#include "bills/framework/BaseBillForm.h"
#include "bills/money/MoneyBillTypes.h"
#include "bills/money/MoneyBills.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QEvent;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TPrintTable;

// Design columns of the detail grid.
namespace mncol {
enum : int { No = 0, Code = 1, Name = 2, Amount = 3, Memo = 4 };
}
// Design columns of the settlement grid by bill.
namespace stlcol {
enum : int { No = 0, Type = 1, Number = 2, Date = 3, Person = 4, Freight = 5, Summary = 6, Amount = 7, Convey = 8,
             Balance = 9, Settled = 10, Rest = 11, Memo = 12, RowMemo = 13 };
}

class TfrmBillMoneyExes : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillMoneyExes(QWidget* parent = nullptr);
    ~TfrmBillMoneyExes() override;

    // ---- state beside the base form's
    ycb::bills::MoneyBillType TypeSetup;
    int HeaderKind = 0;
    QString SettleLetter;
    QString RowClass;
    int RelateBillID = 0;
    double BillAmountTotal = 0;
    double MonthSalaryTotal = 0;
    bool PrepareFlag = false;
    bool Abolished = false;
    bool SettleChanged = false;
    bool SalaryFlag = false;
    bool Ready = false;
    QStringList AccountLines; // "科目：金额" of a posted bill's lines
    TBillChangedEvent FOnBillSaved;
    QWidget* LastEntered = nullptr;
    int LastSavedMoneyBillID = 0; // the bill the last post saved

    // ---- header
    QLabel *Panel3 = nullptr, *Panel4 = nullptr, *Label8 = nullptr, *lblFreight = nullptr, *LabelPayeeName = nullptr,
           *lblRelateBill = nullptr, *Panel6 = nullptr, *Panel5 = nullptr, *lbl_MemoOne = nullptr, *lbl_MemoTwo = nullptr,
           *lblWageYear = nullptr, *lblWageMonth = nullptr, *lblPersonLend = nullptr;
    TExEdit *Client_Edit = nullptr, *person_edit = nullptr, *project_edit = nullptr, *Freight_Edit = nullptr,
            *Payee_edit = nullptr, *edtRelateBill = nullptr, *base_edit = nullptr, *comment_edit = nullptr,
            *edt_MemoOne = nullptr, *edt_MemoTwo = nullptr, *edtCardOdd = nullptr;
    QToolButton* sbShowMemo = nullptr;
    QSpinBox *SpinEditYear = nullptr, *SpinEditMonth = nullptr;
    QFrame* pnlInvoicePlus = nullptr;
    QComboBox *cbxInvoiceType = nullptr, *cbxInvoiceMode = nullptr;
    TExEdit *edtInvoiceNo = nullptr, *edtInvoiceSumTo = nullptr;
    QDateEdit* dtpInvoiceDate = nullptr;

    // ---- bottom: payment and settlement
    QFrame* pnlClientBottom = nullptr;
    QLabel *Panel7 = nullptr, *panel8 = nullptr, *Label9 = nullptr, *lblArAp = nullptr, *Labelno = nullptr;
    TExEdit *account_edit = nullptr, *money_edit = nullptr, *Preferential_Edit = nullptr, *ArAPSumTo = nullptr;
    QCheckBox* cbxIsPrepare = nullptr;
    QFrame* JiePanel = nullptr;
    TStringExGrid* JieSuanGrid = nullptr;
    QGroupBox* rgBalanceBWMode = nullptr;
    QRadioButton *rbByBill = nullptr, *rbByGoods = nullptr;
    QAction *tbAutoAssign = nullptr, *tbRecast = nullptr, *tbBalance = nullptr, *tbAccount = nullptr, *tbMemo = nullptr,
            *tbBstPay = nullptr, *tbBstRefund = nullptr, *tbALiBaPay = nullptr, *tbWeiXinPay = nullptr;
    QMenu* tbWebPay = nullptr;
    QAction* tbWebPayItem = nullptr;

    // A system account by key: the server's mapping, else the built-in default.
    static QString MoneyAccount(const QString& roleKey);
    int BalanceMode() const;
    void SetBalanceMode(int index);

    // ---- hooks of the base form
    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void SetupBillType(int billType) override;
    void InitBill(int billType, int billId, QChar state) override;
    void SetBillReadOnly(bool readOnly) override;
    void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next) override;
    void SumBillTotals(TStringExGrid* grid, ycb::bills::BillRows& rows) override;
    bool CheckBillBeforeSave(QChar saveKind) override;
    void RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col, bool keepInvoice) override;
    void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware) override;

    // ---- added hooks
    virtual void SetupSettleGridColumns(int mode, int billType, TStringExGrid* grid);
    virtual void LoadSettleRowExtras(const QString& source, TStringExGrid* grid, TClientDataSet& data, int row);
    virtual bool LoadSettleRows(const QString& partnerId, const QString& source, int billId);
    virtual bool SaveSettleRows(const QString& operation, int kind, int billId);

    // ---- operations
    void LoadPartnerSettlement();
    double FillMonthSalary(int year, int month);
    void SetAbolishedLook(bool abolished);
    bool ShowDistributable();
    double SettledTotal() const;
    double OpenTotal() const;
    void StoreRowAmounts();
    bool SaveBill(int request);
    bool PostBill();
    bool SaveDraft();
    QVariantList BuildMaster(bool post);
    QList<QVariantList> BuildLines(qint64 billId, bool post);

    // ---- online payments and printing
    // What the payments collect: the sum of the detail amounts.
    double OnlinePayAmount() const;
    // The row a payment of `accountId` goes into: the first row holding it, else the first free row.
    int OnlinePayRow(const QString& accountId) const;
    void SetOnlinePayRow(const QString& accountId, double amount);
    void tbALiBaPayClick();
    void tbWeiXinPayClick();
    void tbBstPayClick();
    void tbBstRefundClick();
    // The settlement grid's rows grouped by the column captioned `keyCaption`, for the print
    // job; null when no column carries that caption.
    std::unique_ptr<TPrintTable> BuildMergedSettlePrint(const TStringExGrid& grid, const QString& keyCaption) const;
    bool PrintPopupMenuBeforePrint();
    void PrintPopupMenuAfterPrint(bool succeeded);
    std::vector<std::shared_ptr<TPrintTable>> PrintTables;

    // ---- events
    void edtBillDateEnter(QWidget* sender);
    void edtBillDateExit(QWidget* sender);
    bool edtBillDateKeyDown(QWidget* sender, int key);
    void edtBillDateDblClick(QWidget* sender);
    void HeaderEditEnter(QWidget* edit) override { edtBillDateEnter(edit); }
    void HeaderEditExit(QWidget* edit) override { edtBillDateExit(edit); }
    void HeaderEditDblClick(QWidget* edit) override { edtBillDateDblClick(edit); }
    bool HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers) override { return edtBillDateKeyDown(edit, key); }
    void MainGridDblClick();
    void MainGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void MainGridSelectCell(int col, int row);
    void MainGridExit();
    void JieSuanGridSelectCell(int col, int row);
    void JieSuanGridDblClick();
    void tbAutoAssignClick();
    // The first settlement row settled beyond what its bill has open (the server's bound); 0 when none.
    int overSettledRow() const;
    // The settlement rows in the order their links are sent to the server.
    std::vector<int> settleSendOrder(int settledCol) const;
    void tbRecastClick();
    void tbBalanceClick();
    void tbAccountClick();
    void tbMemoClick();
    void cbxIsPrepareClick();
    void Panel7DblClick();
    void sbShowMemoClick(bool fromUser = true);
    void rgBalanceBWModeClick();
    void cbxInvoiceModeChange();
    void SpinEditYearChange();
    // 审核 (Tag 1) and 草稿 (Tag 2).
    void tbDraftClick(int tag);
    void tbSaveClick() override { tbDraftClick(1); }
    void tbDraftClick() override { tbDraftClick(2); }
    void Timer1Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHeader();
    void buildBottom();
    void buildCommands();
    void buildDetailGrid();
    void loadStoredBill(int billId);
    // The commands, stamp and status label of a posted (or unposted) bill.
    void showPosted(bool posted);
    // The loaded bill is a posted one (its master row's Draft is 2).
    bool StoredPosted = false;
    void newBillDefaults();
    void applyHeaderPick(QWidget* edit, const ycb::TBaseRecord& rec, bool partnerFollowUps);
    void partnerFollowUps();
    QChar pickerKind(QWidget* edit) const;
    QString pickerRoot(QWidget* edit) const;
    void focusNext(QWidget* next);
    bool refuse(const QString& text, QWidget* focus = nullptr);
    bool isPayAccount(const QString& accountId) const;
    void pickRowAccount(int row, QChar searchMode, const QString& text, int filter);
    void autoAssignByBill(double amount);
    void autoAssignByGoods(double amount);
    void fillGoodsSettleRow(int row, bool open, TClientDataSet& data);
    void writeSettleLines(bool posting, qint64 billId, QList<QVariantList>& out);
    bool sendLines(qint64 billId, bool post);
    int lastDetailRow() const;

    QHash<QWidget*, QString> m_enterText;
    int m_cellRow = 1, m_cellCol = mncol::Code;
    QString m_cellText;
    int m_settleRow = 1, m_settleCol = stlcol::Settled;
    bool m_closing = false;
    bool m_keepOpen = false;
};

// The position of the first column whose caption (row 0) is `title`, letter case aside; -1 for
// an empty title or none.
int FindGridColByTitle(const TStringExGrid& grid, const QString& title);

// Opens a money bill window (bill type, bill id, state letter 'B' or 'D', action letter, the
// callback after a successful post). Null when the window closed itself.
TfrmBillMoneyExes* OpenMoneyBill(int billType, int billId, QChar state, QChar action, const TBillChangedEvent& onBillSaved = {});
