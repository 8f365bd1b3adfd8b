#pragma once
// TfrmBaseBillForm: the MDI child every bill window derives from. It owns the header panel, the
// detail grid over the row records, the edit lock, the bill number and the work log, and calls
// the family's hooks in a fixed order when a bill opens and when it is saved.
#include "bills/framework/BillRow.h"
#include "bills/framework/BillRowOps.h"
#include "forms/BaseForm.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TClientDataSet;
class QLineEdit;
class TExEdit;
class TPrintPopupMenu;
class TPrintServer;
class TStringExGrid;
class TfrmBaseBillForm;

// The inspection report of one bill line: its header values from the line's cells and the key
// its pictures are kept under (the temporary bill ID and grid row until the bill is saved).
struct TBillInspectionLine {
    QString WareName, InspectNO, BlockNumber, SamplingDate, IssuingDate, ProduceDate, Memo;
    int BillID = 0, BillType = 0, BillDetailID = 0;
    bool ReadOnly = false;
};

namespace ycb {
struct TBaseRecord;
}
namespace ycb::bills {
struct BillGridColumnSet;
}

// The opener's callers learn of a post or draft through this: the form, the bill type, the id
// the window was opened with and the save action (1 post, 2 draft or template).
using TBillChangedEvent =
    std::function<void(TfrmBaseBillForm* sender, int billType, int openedBillId, int saveAction)>;

class TfrmBaseBillForm : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBaseBillForm(QWidget* parent = nullptr);
    ~TfrmBaseBillForm() override;

    // ---- state of the open bill
    int BillType = 0;
    int BillID = 0;          // 0 until the bill is saved
    int OpenedBillID = 0;    // the draft or source id the window was opened with
    int EditLockID = 0;      // negative while held
    QString EditLockHolder;  // the operator whose window holds this bill (option 25), else empty
    QChar BillState = QLatin1Char('B'); // 'B' new or draft, 'D' posted, 'O' filled from an order
    QChar OpenMode = QLatin1Char('E');  // 'E', 'I', 'P', 'G', 'T'
    QChar RequestedMode = QLatin1Char('E'); // the letter the window was opened with
    int SaveAction = 0;      // 0 none, 1 post, 2 draft or template, 3 discard
    int ClientPriceMode = 0;
    int GridMode = 1;        // 1 merged quantity, 2 sizes as columns, 3 colours as columns, 4 detail
    int SizeHeaderMode = 1;
    int SizeColorColumnCount = 0; // N colour/size columns of the current layout
    QString BillNumberFormat;
    int BillNumberEffect = 0;
    int BillNumberNewBill = 0;
    QString BillNumberPrefix;
    QStringList SourceBillIDs;
    int FamilyArgument = 0;  // the family's extra open argument

    // Edit permissions; all on after InitBill, the families clear some for posted bills.
    bool CanEditHead = true;
    bool CanEditGrid = true;
    bool CanEditQty = true;
    bool CanEditPrice = true;
    bool CanEditPosition = true;
    bool CostHidden = false; // the user may not see prices and amounts
    int AuditLock = 0;       // 0, 1 or 999
    // Multi-level audit (option 40): the strip of five levels under the grid, set up for the
    // current bill; the lock it gives (0, 1 or 999) is the families' AuditLock.
    int LoadBillAuditState();
    // Whether the bill may be posted as far as auditing goes.
    bool IsAuditComplete();
    // Whether no level above the first is signed (or auditing does not lock the bill).
    bool IsUnaudited() const;
    // The sign button of a level: signs it, or takes back the operator's own signature.
    void btnInput1Click(int level);
    QLabel* LabelInput[5] = {};
    QLabel* edtCheckInput[5] = {};
    QPushButton* btnInput[5] = {};
    bool SuspendRecalc = false;
    bool InitDone = false;   // Esc closes the window only once set
    bool PositionsChecked = false;

    // Header ids (the edits only display their names).
    QString ClientID, PayeeID, PersonID, StockID, StockID2, AccountID, ifcheck, projectid,
        FreightID, ShopID, AuditingMan, AuditingMan1;

    // Member card.
    QString VIPCardID;
    double VIPDisCount = 1.0;
    bool VIPDiscFlag = false;
    bool VIPSaveFlag = false;
    double CardBalance = 0;
    double CardOverdraft = 0;
    bool PaidByStoredValue = false;
    bool CardLock = false;

    // Payment.
    bool MultiPay = false;
    int IsMobileBill = 0;
    int MethodPay = 0;
    QString NetPayNumber, WXCouponNumber;
    double WXCouponTotal = 0;
    int CashPayRow = -1;
    int AdvanceReceiptRow = -1;

    // Totals of the logical columns 21, 24 and 28.
    double AmountTotal = 0;
    double DiscountedTotal = 0;
    double TotalWithTax = 0;
    double IncomeTotal = 0;
    int PostedAccountLines = 0;

    // Entry state of the detail grid.
    bool BillChanged = false;
    int CurRow = 0;
    int CurCol = 0;          // logical column
    QString CellText;        // the cell's text when it was entered, to undo a refused edit
    QString EnterText;
    QWidget* FocusAfterError = nullptr;
    int PickerOptions = 0;
    int RowCapacity = 50;    // usable rows; the grid has one more
    bool RowsAllocated = false;
    QString AnnexKey;
    QStringList WorkList;

    // Record r belongs to grid row r; record 0 is never used.
    ycb::bills::BillRows BillRows;

    TBillChangedEvent OnBillChanged;
    // The opener's plain notice (BillOpenRequest::onChange) as this form's callback.
    void SetBillChangeCallback(const std::function<void()>& onChange);

    // ---- controls
    QToolBar* TBToolbar1 = nullptr;
    QMenu* tbOpenBillMenu = nullptr;
    QAction *tbOpenBill = nullptr, *tbOpen = nullptr, *tbCopyBill = nullptr, *tbLast = nullptr,
            *tbNext = nullptr, *tbLastDraft = nullptr, *tbNextDraft = nullptr, *tbAdd = nullptr,
            *tbEdit = nullptr, *tbDel = nullptr, *tbClear = nullptr, *tbInputBill = nullptr,
            *tbInputBarCode = nullptr, *tbDraft = nullptr, *tbSave = nullptr,
            *tbAnnexFile = nullptr, *tbOtherButton = nullptr, *tbExport = nullptr,
            *tbPrint = nullptr, *tbBarCode = nullptr, *tbExit = nullptr, *tbVoucher = nullptr,
            *tbMemberCard = nullptr, *tbDiscountCard = nullptr, *tbSaveValueCard = nullptr;
    QMenu* tbInputBillMenu = nullptr;
    QMenu* PopupGridExport = nullptr;
    QMenu* GridPopupMenu = nullptr;
    QAction *nMenuDeleteRow = nullptr, *nMenuInsertRow = nullptr;

    QFrame* pnlTop = nullptr;
    QFrame* pnlTopBottom = nullptr; // the family's header edits go here
    QLabel* lblCaption = nullptr;
    QLabel* lblAuditingPic = nullptr; // "已过账"
    QLabel* lblVoucherNo = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel *lblBillDate = nullptr, *lblBillNumber = nullptr, *lblOperatorName = nullptr,
           *lblSaveTimes = nullptr;
    TExEdit *edtBillDate = nullptr, *edtBillDateTime = nullptr, *edtBillNumber = nullptr,
            *edtOperatorName = nullptr, *edtSaveTimes = nullptr;
    QFrame* pnlPlusInfo = nullptr;
    QLabel *lblReceive = nullptr, *lblPreReceive = nullptr;
    TExEdit *edtReceive = nullptr, *edtPreReceive = nullptr, *edtPrintCount = nullptr,
            *edtLinkBillTotal = nullptr;
    QFrame* pnlCardInfo = nullptr;
    TExEdit* edtCardNO = nullptr;

    QFrame* pnlClient = nullptr;
    TStringExGrid* MainGrid = nullptr;
    TStringExGrid* MultiPayGrid = nullptr;
    TStringExGrid* MemoTextGrid = nullptr;
    QFrame* pnlCheckBottom = nullptr;
    QFrame* pnlBillPicture = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton *bbExit = nullptr, *bbSave = nullptr, *bbVoucher = nullptr;
    QLabel* lblSummary = nullptr; // the bill's summary text
    QTimer* Timer1 = nullptr;     // 100 ms, the timed edit mode 'T'

    // ---- header and toolbar controls the families add
    // The property that carries a control's Tag.
    static constexpr char TagProperty[] = "ycbTag";
    // An edit of the family's header, filtered by the form; with a tag >= 0 (its Tag) the edit's
    // button picks through `onPick`.
    TExEdit* NewHeaderEdit(QWidget* parent, const char* name, int tag, const std::function<void(TExEdit*)>& onPick);
    static QLabel* NewHeaderLabel(QWidget* parent, const char* name, const QString& caption);
    // The grid of the header panel (pnlTopBottom, else the form) with the bill date and number
    // in place: made here when the base has none, else filtered by the form.
    QGridLayout* NewHeaderGrid();
    // An item of TBToolbar1 (the bar made here when the base has none), unless `slot` holds one.
    QAction* AddToolbarItem(QAction*& slot, const char* name, const QString& caption);

    // ---- the hook table, in slot order
    virtual void SetupBillGridMode(int billType);
    virtual void SetupBillType(int billType);
    virtual void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& key, QWidget*& next);
    virtual void SumBillTotals(TStringExGrid* grid, ycb::bills::BillRows& rows);
    virtual void SetupLabelPopups();
    // 'A' post, 'P' draft; true stops the save.
    virtual bool CheckBillBeforeSave(QChar saveKind);
    virtual bool CanSaveBill();
    virtual void InitBill(int billType, int billId, QChar state);
    virtual void AfterInitBill(int billType);
    virtual void SetBillReadOnly(bool readOnly);
    virtual void OpenBill(int billType, int billId, QChar state, QChar mode);
    virtual void LoadBillExtras(int billId);
    virtual void LoadRowMemoFields(TStringExGrid* grid, ycb::bills::BillRows& rows, int row,
                                   TClientDataSet& lines);
    virtual void LoadRowExtras(TStringExGrid* grid, ycb::bills::BillRows& rows, int billId,
                               int orientation);
    virtual void SaveBillExtras(int billId);
    virtual int RekeyRowAttachments(int billId, int lineId, int row, int flag,
                                    ycb::bills::BillRows& rows);
    virtual int AfterSaveBill(int billId);
    virtual int AfterPostBill(int billId);
    // The extension memo grid of a stored bill into MemoTextGrid (1); stored again under the
    // saved bill's id (rows whose first cell is empty are dropped).
    int LoadMemoGrid(int billId);
    void SaveMemoGrid(int billId);
    // ---- the bill's five pictures and its lines' custom fields
    // The picture panel (pages 图片1 to 图片5 of pcBillPicture) shows for a bill type as the
    // operator left it through 单据图片 (client ini ClientConfig "BillPicture_" + type).
    QTabWidget* pcBillPicture = nullptr;
    QLabel* imgBillImage[5] = {};
    TExEdit* edtPageName = nullptr;
    QMenu* pmBillImage = nullptr;
    QAction *nBillImageItem1 = nullptr, *nBillImageItem2 = nullptr, *tbBillPicture = nullptr, *nBillMemoField = nullptr;
    // Builds the picture panel and the items above; called once by the constructor.
    void InstallBillExtras();
    // A new or reopened bill: the pictures emptied, the panel shown as set for `billType`.
    void ResetBillPictures(int billType);
    void tbBillPictureClick(bool shown);
    // A click on image k (0-4): the picture dialog, read-only in view mode 'I'.
    void imgBillImageClick(int k);
    // 载入文件图 and 高拍仪拍照 into the active page's image.
    void nBillImageItem1Click();
    void nBillImageItem2Click();
    // The pictures of a stored bill (3059); false when the server refused them. The five are
    // stored with the saved bill (3058); with cloud pictures (option 180) each new one goes to the
    // object storage and only its address is sent.
    bool LoadBillPictures(int billId);
    void SaveBillPictures(int billId);
    // 行自定义字段: the current line's ten custom fields (EditBillLineCustomFields).
    void nBillMemoFieldClick();
    // Option 161: a goods picked again for another row than `row` (0: any row) asks whether to go
    // to the row that holds it (its quantity column); true when the pick stops there.
    bool AskGoToExistingWareRow(const QString& wareId, int row, int qtyColumn);
    virtual int OnPostFailed(int code);
    // The four values are the ware, partner, warehouse ids and an account id (or the server's
    // own text for -1099).
    virtual void ShowBillPostError(int code, const QString& wareId, const QString& partnerId,
                                   const QString& warehouseId, const QString& fifth);
    virtual bool SelectSourceRows();
    virtual void BeginImportSourceRows(TClientDataSet& dataSet);
    virtual void ImportSourceRow(TStringExGrid* grid, ycb::bills::BillRows& rows,
                                 const QVariantList& values, int row);
    virtual void RecalcBillRow(TStringExGrid* grid, ycb::bills::BillRows& rows, int col,
                               bool keepInvoice);
    virtual void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware);

    // ---- a post refused for goods without a cost (-5)
    // Asks the cost price of `wareId` and gives it to every row of that ware (cost price, cost
    // amount, zero cost confirmed at 0); `alsoOnRow` follows on each such row. False when the
    // operator cancels.
    bool AskAndApplyWareCost(const QString& wareId, const std::function<void(int row, double cost)>& alsoOnRow);

    // ---- save-row helpers
    // Discards the partly saved bill (kind 'B' draft, 'O' order, 'R' retail) and shows why.
    void ShowSaveRowError(QChar kind, int billType, int billId, int code, const QString& wareName);
    // Colour/size quantities of one row; without the colour/size profiles returns `code`.
    int SaveBillRowColorSize(QChar kind, int gridMode, int billId, int lineId, int row,
                             TStringExGrid* grid, ycb::bills::BillRows& rows, int code);

    // ---- other operations of the base form
    int FindCashPayRow() const;
    int FindAdvanceReceiptRow() const;
    QString GetCaptionBase() const;
    static void CopyMenuItems(QMenu* target, QMenu* source);
    // The related-report menus: for the goods cell of grid row `row`, or for the header edit of
    // tag 2 (partner), 3 (warehouse), 4 (handler) or 7 (department); null for other tags.
    // Rebuilt on each call into RelatedReportMenu.
    QMenu* WareReportMenu(int row);
    QMenu* HeaderReportMenu(int headerTag);
    QMenu* RelatedReportMenu = nullptr;
    // A right click on the detail grid: the goods report menu on the code and name cells, the
    // grid's row menu elsewhere (and there while no report is installed).
    void MainGridContextMenu(const QPoint& pos);
    // Lays out the detail grid's columns for the bill type and grid mode.
    void InitBillGridColumns(int billType);
    // Between computing the column set and applying it: captions, flags and editors of the
    // form's own columns (BillExtraColumnCount). The set is by design index.
    virtual void SetupExtraBillColumns(int billType, ycb::bills::BillGridColumnSet& set);
    // The detail grid as the row operations see it.
    ycb::bills::BillRowGrid& RowGrid();
    void ClearAllBillRows();
    // Grid row `row` holds goods (its record names a ware).
    bool RowHasWare(int row) const;
    // Row `row` holds goods counted by serial number only (strict serials, not serial mode 4):
    // its quantity follows the serials and is not typed.
    bool RowCountsBySerial(int row) const;
    // Serials `text` entered for row `row` (`count` of them): into its record and serial cell
    // (59); a strict-serial line takes their count as its quantity (17) and is recalculated, with
    // `anySerialMode` also under serial mode 4.
    void ApplyRowSerials(int row, const QString& text, double count, bool anySerialMode);
    // 序列号 of the grid's menu: shown where the bill type keeps serials, usable on a goods row.
    void ShowRowSerialItem(QAction* item);
    // The detail grid takes no entry keys: view mode 'I', a read-only grid or row selection.
    bool GridRefusesEntry() const;
    // The cell entered last (CurCol, CurRow) is left: the bill counts as changed when its text
    // differs from CellText, and its row is recalculated (only then with `onlyWhenChanged`),
    // with `sumTotals` the totals too. False when no cell of a row was entered.
    bool LeaveEnteredCell(bool onlyWhenChanged, bool sumTotals);
    // Cell (`col`, `row`) becomes the entered one and its text the one to compare with.
    void EnterCell(int col, int row);
    // The grid's current cell becomes the entered one. Whatever fills rows without the user's
    // moves (imports, loading a stored bill) ends with it: typing into the cell the grid stands
    // on selects no cell, so the next edit is compared with this text.
    void TakeGridCell();
    // A date cell whose text is no yyyy-MM-dd date: "日期输入错误，正确格式应该是：2000-01-01", and
    // the cell is emptied.
    void ClearBadDateCell(int col, int row);
    // Cells of the detail grid by logical column; a column the layout lacks is left alone.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    bool IsReadOnlyMode() const { return OpenMode == QLatin1Char('I'); }
    // Tells the opener's caller (after a successful post or draft).
    void NotifyBillChanged(int saveAction);
    // The summary text of the bill (Part of the header strip); recomputed from the header ids.
    void UpdateBillSummary();

    // Navigation over the stored bills of the type: -1 previous, 1 next; drafts with `drafts`.
    // False when there is no further bill (the window keeps its bill).
    bool StepBill(int direction, bool drafts);
    // Opens the stored bill found by navigation; the families reload through InitBill.
    virtual void ReopenBill(int billId, QChar state);

    // ---- opening
    // The base form's part of opening (TfrmBaseForm look); the controls exist after the
    // constructor, so a family calls it once its own controls are built.
    void FormCreate() override;
    // The whole opening protocol as the opener's family routine runs it: SetupBillGridMode,
    // then OpenBill. False when the window closed itself ('P', 'G', no row buffer).
    bool OpenBillWindow(int billType, int billId, QChar state, QChar mode);
    // The family's OpenBill tail (after its right test, SetupBillType and the grid columns):
    // the mode letter decides the InitBill / SetBillReadOnly steps, the timer of 'T', the grid's
    // read-only state; 'P' prints. False when the window must close afterwards ('P', 'G').
    bool OpenBillByMode(int billType, int billId, QChar state, QChar mode);
    // Grid and toolbar follow the open mode ('I' refuses every cell edit).
    void ApplyOpenModeToGrid();
    // A window the opener made goes into the main window's MDI area (deleted when its sub-window
    // closes), or shows on its own without one.
    void ShowInMdiArea();

    // ---- the family's header edits (its TExEdits, not the grid)
    // Focus in and out, double click and keys of one edit; nothing in the base.
    virtual void HeaderEditEnter(QWidget* edit);
    virtual void HeaderEditExit(QWidget* edit);
    virtual void HeaderEditDblClick(QWidget* edit);
    // True when the key was consumed.
    virtual bool HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers modifiers);
    // The event of a header edit to the hooks above; true when it was consumed. In view mode 'I'
    // the edit is left without HeaderEditExit unless `exitWhenViewing`.
    bool FilterHeaderEditEvent(QObject* watched, QEvent* event, bool exitWhenViewing);

    // ---- loading a stored bill (for the families' InitBill)
    // 1092 into VchDataSet; the common header ids and edits are taken from its row. False
    // when the bill is gone.
    bool LoadBillMasterRow(int billId);
    // 1093 of the bill's table tag: goods lines (1001) into the row records and the cells of
    // the common columns, LoadRowMemoFields per line, LoadRowExtras, SumBillTotals. The count.
    int LoadBillLineRows(int billId, QChar state);
    TClientDataSet* VchDataSet = nullptr;
    // The ids, lot fields, unit, serial and cost of the current stored goods line of `lines` into
    // its row record, as the families' own loaders read them.
    static void ReadStoredLineRecord(ycb::bills::BillRow& r, TClientDataSet& lines);
    // The edit permissions of a stored master row: a flag of 0, or none, allows the edit.
    void ReadStoredEditFlags(TClientDataSet& master);
    // With option 4 the caption names the operator who saved the bill, after any earlier name.
    void ShowSavingOperator(const QString& auditingMan);
    // An editable bill keeps its date and number read-only without right 552 (the administrator
    // "00000" excepted).
    void LockDateAndNumberWithoutRight(bool readOnly);
    // Option 41, for all but the administrator "00000": the operator is the bill's handler and
    // his edit is locked.
    static bool HandlerIsOperator();
    // A stored master row just read into `master` made current; false after "这张单据不存在,
    // 可能已经被其他用户删除！" (the window then closes).
    static bool StoredMasterFound(TClientDataSet& master);
    // A new bill under option 41: the operator as its handler in `personEdit`, locked; with
    // option 89 his department too. False when option 41 does not apply.
    bool SetOperatorAsHandler(TExEdit* personEdit, TExEdit* projectEdit, bool clearDepartmentWhenNone);
    // The department of the handler PersonID into projectid and `projectEdit`. A handler
    // without one clears them with `clearWhenNone`, else leaves them; a failed query changes
    // nothing.
    void FillHandlerDepartment(TExEdit* projectEdit, bool clearWhenNone);

    // ---- checks and navigation
    // Empty kind before a post, "B" before a draft; true means go on. Order types pass.
    bool CheckBeforePost(const QString& kind);
    // True (and said) when a goods line holds a number the books cannot take.
    bool RefuseLineNumbers();
    // 打开单据 (tag 0) and 复制单据 (tag 100).
    void tbOpenClick(int tag);
    // 前一张 1, 后一张 0, 前一张草稿 3, 后一张草稿 2.
    void tbLastClick(int tag);
    // "00000" with right 558, else the user's own id.
    static QString OperatorFilter();
    // The posted-bill journal picker of the open command; 0 when nothing is picked.
    static std::function<int(TfrmBaseBillForm* form, int billType)>& PostedBillPicker();

    // ---- saving: the base keeps the order of the hooks; the family supplies the calls
    struct TBillSaveSteps {
        // The master record; the new bill id or a negative code (after its own message).
        std::function<int(int saveAction)> saveMaster;
        // One used row; the stored line id or a negative code.
        std::function<int(int billId, int row)> saveLine;
        // The post; the result code and the four values of a refusal.
        std::function<int(int billId, QStringList& values)> post;
        QChar discardKind = QLatin1Char('B'); // how ShowSaveRowError discards a partial bill
    };
    // The save action SaveBill runs for the command's `action`: 1 post (0, or any in the timed
    // mode 'T'), 2 draft (1), asked through AskBillSaveAction(`askKind`) for 2; -1 for any other.
    int ChooseSaveAction(int action, QChar askKind);
    // The save `chosen` (1 post, 2 draft, 3 discard, else nothing): CheckBillBeforeSave, then
    // `post` or `draft`; a refused post goes back to editing in mode 'E', a refused draft as it
    // is; `stored(action)` follows a stored bill. False when nothing was stored.
    bool RunChosenSave(int chosen, const std::function<bool()>& post, const std::function<bool()>& draft,
                       const std::function<void(int action)>& stored, const std::function<void()>& backToEdit);
    // Runs one save; a server call that throws (refused, connection lost) keeps the bill on the
    // screen: edit mode 'E', the message, then `backToEdit`.
    bool RunGuardedSave(const std::function<bool()>& save, const std::function<void()>& backToEdit);
    // The control FocusAfterError names gets the focus back after a refused save.
    void FocusAfterSaveError();
    // The master save of a draft stored before (BillState 'B', BillID set) answered `result`:
    // -5 it was posted meanwhile ("该单据已经过账不能再保存草稿，请退出！", Stop), -1 it was
    // deleted (asked whether to store a new draft: Retry with BillID 0, else Stop); else Proceed.
    enum class DraftOverwrite { Proceed, Retry, Stop };
    DraftOverwrite AnswerDraftOverwrite(int result);
    // A stored draft's old lines once its new header is taken: `cleared` is the clearing's answer
    // (1060). False, after the message saying what stands, when they were not cleared.
    bool StoredDraftLinesCleared(int cleared);
    // Runs CheckBillBeforeSave, CheckBeforePost, the master, SaveBillExtras, the lines with
    // RekeyRowAttachments, AfterSaveBill, the post with AfterPostBill or OnPostFailed and
    // ShowBillPostError, then NotifyBillChanged. The saved bill id, or a negative code.
    int RunSaveProtocol(int saveAction, const TBillSaveSteps& steps);
    // Option 13 after a post: whether the type's number counter is rebuilt. It is under effect 1
    // with BillNumberNewBill 0, for a new bill under effect 2 with BillNumberNewBill 0 (any with
    // `anyNewBill`), and for a stored bill under effect 2 with a number and BillNumberNewBill 1.
    bool PostedBillNumberCounts(bool anyNewBill) const;
    // A save command's tail: unless the bill is posted ('D'), `save` stores it and a new bill
    // begins (InitBill). False when nothing was stored.
    bool SaveAndBeginNewBill(const std::function<bool()>& save);
    // The row numbers of column 0, from 1.
    static void NumberGridRows(TStringExGrid* grid);
    // The family's save commands (审核, 草稿); nothing in the base.
    virtual void tbSaveClick();
    virtual void tbDraftClick();

    // ---- toolbar commands
    void tbFindClick();
    void tbFiltrateClick();
    void tbSetupClick();
    // The exports return the file written (empty when refused or nothing was written); the
    // HTML export asks for the file through a save dialog unless it is given one.
    QString mSaveToExcelClick();
    // 从EXCEL导入: rows of Sheet1 of a workbook become bill rows (right 570; a stock-taking bill
    // needs its warehouse first).
    void nExcelToInputClick();
    void ImportBillRowsFromExcel(TStringExGrid* grid, ycb::bills::BillRows& rows);
    QString mSaveToDocClick();
    QString mSaveToHTMLClick(const QString& fileName = QString());
    void nMenuDeleteRowClick();
    void tbPrintClick();
    // The print right and print identification; false refuses the print.
    bool PrintPopupMenuBeforePrint();
    // Options 46 (post) and 48 (draft): the bill is stored before it prints, so the print shows
    // the stored bill. `save(post)` stores it, true when it was; colour/size layouts are then
    // shown again from the stored bill in `postedState` or `draftState`. False stops the print.
    bool SaveBeforePrint(const std::function<bool(bool post)>& save, QChar postedState, QChar draftState);
    // After a print of options 46/48 that went through: a new bill. True when one was begun.
    bool NewBillAfterSavedPrint(bool succeeded);
    void bbVoucherClick();
    TPrintPopupMenu* PrintPopupMenu = nullptr;
    // The server connection of the window's print menus (null without a data module).
    TPrintServer* PrintServer() const;
    QAction *mSaveToExcel = nullptr, *mSaveToDoc = nullptr, *mSaveToHTML = nullptr, *nExcelToInput = nullptr,
            *tbFind = nullptr, *tbFiltrate = nullptr, *tbSetup = nullptr, *tbHelp = nullptr;

    // ---- member card of the stored-value checks
    struct TCardInfo {
        bool found = false;
        bool storedValue = false;
        double balance = 0;
        double overdraft = 0;
        QString holderClientId;
    };
    static std::function<TCardInfo(const QString& cardNo)>& MemberCardLookup();
    void ClearMemberCard();

    // The edit lock drawn at InitBill: between -109,998 and -100,000.
    static int NewBillEditLockId();

    // 附件: the dialog of the bill's attachment folder (AnnexKey; a new bill draws its "#"
    // folder the first time), the folder's rename once the bill is saved and its removal when a
    // bill never saved is left. Put in by the bill entry area.
    struct TAnnexServices {
        std::function<void(const QString& folder)> show;
        std::function<void(const QString& from, const QString& to)> rename;
        std::function<void(const QString& folder)> drop;
    };
    static TAnnexServices& AnnexServices();
    // After a post the bill goes to the cloud upload (which leaves a bill that came from the
    // mobile app alone) and to the WeChat notice, also when its draft was not deleted. Put in by
    // the program's online services.
    struct TPostedBillServices {
        std::function<void(int billId, int billType, int isMobileBill)> upload;
        std::function<void(int billId, int billType)> notify;
    };
    static TPostedBillServices& PostedBillServices();
    void tbAnnexFileClick();
    // 录入商品检验报告 (option 25): the inspection report of the current line; true when saved,
    // and the header values then go back into the line's cells.
    static std::function<bool(TBillInspectionLine& line)>& InspectionReportEditor();
    void nMenuInspectReportClick();
    QAction* nMenuInspectReport = nullptr;
    // The line reports the bill entry area puts in: the inspection-report or enhanced goods
    // pictures of the bill's goods ('B' stock row IDs, 'P' quoted goods IDs) and the mall's
    // reviews of a posted line.
    // Beside them the bill commands that reach other areas: picking a posted bill of any type,
    // comparing two bills, the SMS window over the grid and the workstation's cash drawer.
    struct TLineReportServices {
        std::function<void(QChar mode, const QString& ids, const QString& billNumber)> examiningPictures;
        std::function<void(int billId, int billType, int billDetailId)> reviews;
        std::function<bool(int& billId, int& billType)> pickBill;
        std::function<void(QChar firstKind, QChar secondKind, int firstId, int firstType, int secondId, int secondType)> compare;
        std::function<void(QWidget* form, TStringExGrid* grid, const QString& partnerId)> sms;
        std::function<void()> cashDrawer;
    };
    static TLineReportServices& LineReportServices();
    // 打印本单检验报告: the stock rows of the used lines' batches in the bill's warehouse (the
    // second one for types 136, 137 and 223).
    void nMenuPrintReportClick();
    // 打印商品增强图片: the goods of the used lines.
    void nMenuPrintWarePicClick();
    // 查看商城评价: the reviews of the current line, once it is stored.
    void nWeiXinReviewsClick();
    QAction *nMenuPrintReport = nullptr, *nMenuPrintWarePic = nullptr, *nWeiXinReviews = nullptr;
    // 单据对比: a posted bill picked to compare with this one, once this one is stored.
    void tbBillContrastClick();
    // 短信 (Alt+M): the SMS window over the lines, to the bill's partner.
    void tbSmallClick();
    // 钱箱: opens the workstation's cash drawer (the families that have the item).
    void tbCashBoxClick();
    QAction *tbBillContrast = nullptr, *tbSmall = nullptr;
    // The IndexID of the stock row of a goods, warehouse and batch order; -1 for none.
    static int GetStockWareIndexID(const QString& wareId, const QString& stockId, int wareOrder);
    // 查看商品信息 (F8) of the grid menu: the goods record of the current row, for modification
    // or read-only as the rights allow. A family with two grids takes the one in use.
    virtual void nMenuWareInfoClick();
    QAction* nMenuWareInfo = nullptr;
    // 备忘 of the bill windows: the memos of the bill's partner and the current row's goods (a
    // viewed bill lists them and takes nothing). A memo chosen in an editable bill gives a bill
    // without a partner its partner (into ClientID and `partnerEdit`), its goods name to the name
    // cell (`nameCol`) of the first row without goods, where `pickByName` searches it, and its text
    // to an empty `summaryEdit`. True when the partner was taken.
    bool TakeBillMemo(QLineEdit* partnerEdit, QLineEdit* summaryEdit, int nameCol, const std::function<void()>& pickByName);
    // 成本单价 (F6) of the trade bills, with right 529: the current row's stock cost price (book
    // amount over quantity in the row's warehouse) shown for a moment below the pointer.
    void ActionCostPriceExecute();
    QAction* ActionCostPrice = nullptr;
    // By grid row, the (bill, detail) key a line's pictures were kept under when the save began;
    // the lines take new IDs before RekeyRowAttachments moves the pictures.
    std::vector<std::pair<int, int>> PictureKeys;

    // source-bill import
    // The items of 调单据 (Tags 101-107, 201-204, 301-306), made once and hidden; a family shows
    // the ones its bill type offers (tbInputBill with them, or hidden when none).
    void ShowSourceBillItems(const QList<int>& tags);
    QAction* SourceBillItem(int tag) const;
    // The line-import prefix of an item's Tag ("JHD", "STOCK" ...); empty for any other Tag.
    static QString SourceBillPrefix(int tag);
    // Open lines of stored bills chosen in the source-bill picker into the free rows.
    void tbInputBuyInClick(int tag);
    // The order type an item imports whole (Tags 101-107); 0 for any other Tag.
    static int WholeBillSourceType(int tag);
    // One order chosen in the order picker into the rows after the last used one: its header
    // where the bill has none, its open goods lines linked to their order lines, its payment.
    void tbInputBuyConsultClick(int tag);
    // 查看原始订单: the source (else the order) of the current row, view-only.
    void nMenuSourceBillClick();
    QAction* nMenuSourceBill = nullptr;
    // What SelectSourceRows is asked for and what it answers: the ids go straight into the
    // header ids whose edits are empty, the names into those edits.
    struct TSourceRowsPick {
        QString prefix;
        TStringExGrid* grid = nullptr; // the hand-over rows, from row 1
        QString billIds, billNumbers;
        QString clientId, clientName, payeeId, payeeName, personId, personName, freightId, freightName,
            stockId, stockName, branchId, branchName, summary, memo, additionalNote;
        // Carried through to the form unchanged.
        QString couponNumber;
        double couponTotal = 0;
        int shopState = 0;
        int gridMode = 1;
        int sourceBillType = 0;
    };
    TSourceRowsPick SourceRowsPick;

    // member cards
    // 会员卡消费 (Tag 4) and 储值卡消费 (Tag 5). Families extend it (free items of the card).
    virtual void tbDiscountCardClick(int tag);
    // Connects the card commands and builds the card strip; called once by the constructor.
    void InstallMemberCardCommands();
    // Reads the card onto the bill: its holder becomes the partner, its discount prices the
    // rows, and with `useStoredValue` its balance pays the bill. False leaves no card.
    bool LoadMemberCard(const QString& cardNo, bool useStoredValue, bool askPassword);
    // The discount band of the card type for the bill's amount (cards with automatic discount).
    void ApplyTierDiscount();
    // Switches the header between one account and the multi-account pay grid.
    void SetMultiAccountPay(bool on);
    bool CheckStoredValuePassword();
    // The advance-receipt pay row takes what the card pays (at most the bill), cash 0.
    void FillStoredValuePayment(double amount);
    // The card strip back to no card; ClearMemberCard calls it first.
    void ClearMemberCardView();
    void edtCardNOClick();
    // Header edits by name, without regard to case.
    void EnableHeaderEdit(const QString& name, bool enabled);
    void SetHeaderEditText(const QString& name, const QString& text);
    QString GetHeaderEditText(const QString& name) const;
    // Family hooks: every used row re-priced for the card; the pay grid filled for the bill
    // type's accounts without showing the dialog; income lines the card also pays.
    virtual void ApplyMemberPrices(double periodDiscount, double cardDiscount);
    virtual void FillMultiPayGrid();
    virtual double CardExtraIncome() const;
    qint64 CardID() const { return VIPCardID.toLongLong(); }
    double VIPDefDiscount = 100;
    bool VIPAutoDiscount = false;
    double CardAvailable = 0;
    double CardNowSumTo = 0;
    bool ApplyingTierDiscount = false; // re-pricing sums the totals again
    QLabel *lblCardBalance = nullptr, *lblCardDiscount = nullptr, *lblCardMode = nullptr,
           *lblCardPoints = nullptr, *lblCardCount = nullptr, *lblCardPeriodDiscount = nullptr;
    // Card lookup answers for the stored-value check before saving.
    static TCardInfo LookupMemberCard(const QString& cardNo);

    // colour/size
    // A form whose code reads its logical columns at fixed design indexes keeps them there and
    // puts the N colour/size columns after column 61 (shown after column 15).
    bool ColorSizeBlockAtEnd = false;
    // In the apparel profiles: the grid mode of the bill type (parameter GridInputMode, the
    // client ini) and N from it; elsewhere nothing.
    void SetupColorSizeGridMode(int billType);
    // N and the place of the colour/size block for `gridMode`.
    void ApplyColorSizeLayout(int gridMode);
    // After InitBillGridColumns: the colour/size columns of modes 2 and 3.
    void BuildColorSizeColumns();

    // grid events (BillGridEvents.cpp)
    // The four grid-mode buttons (shown in the apparel profiles), 库存数量 (Alt+T) and 按分组排序
    // on the toolbar, label renaming by double click and the column layout of the window when it
    // is activated; a family calls it once its controls stand.
    void InstallGridEvents();
    QToolButton *sbStandardGrid = nullptr, *sbMoreSizeGrid = nullptr, *sbMoreColorGrid = nullptr,
                *sbColorSzieGrid = nullptr;
    QAction *tbQuantityCol = nullptr, *tbClassGroupSort = nullptr;
    // The family's reading of one row's cells into its record around a grid-mode switch; empty:
    // ReadGridIntoRows reads them all before the switch.
    std::function<void(int row)> RowCellsReader;
    // The grid-mode buttons (Tag 1-4): colours across need a colour on every goods, leaving the
    // merged mode needs a quantity on every line; then the lines are shown in the new mode.
    void sbStandardGridClick(int tag);
    // Mode 4: colour, size and colour/size barcode of every line; else column 6 := its barcode.
    void FillRowBarcodes(TStringExGrid* grid, ycb::bills::BillRows& rows);
    // A double click on a header label: its new caption, kept per form class and bill type.
    void AllLabelDBClick(QLabel* label);
    // 库存数量: stock and available quantity of every line into columns 48 and 49.
    void tbQuantityColClick();
    void tbClassGroupSortClick();
    // The grid's header menu: the exports need right kind 6 of the bill type, 自定义 kind 7.
    void MainGridClickMenuEvent(QObject* item, bool& allowed);
    // The grid takes the focus: recalculation on again, the current cell and its text remembered.
    void MainGridEnter();
    // 默认单头: the default header of the bill type edited, applied at once when saved; 库存检查
    // (Alt+Q): the lines beside the stock at their place. A family may make the items itself.
    QAction *tbDefaultBill = nullptr, *tbCheckQty = nullptr;
    void tbDefaultBillClick();
    // The stored default header of the bill type over the header's values (partner, carrier,
    // warehouses, handler, department, account); a default partner also sets its price mode.
    void ApplyDefaultHeader();
    void tbCheckQtyClick();

    // promos: a ware put into the rows
    // The first record of `wares` goes into the first free row, or with option 147 onto the row
    // of the same ware, unit and batch unless `noMerge`. `zeroPrice` makes a free line (prices
    // and amounts 0, GiftFlag and GiftFlag2 set); `memberGift` keeps the card's free count
    // `giftNumber` in 剩余次数 with "会员赠送" in 备注. `serialText` holds scanned serials
    // separated by "|". False when the ware could not be placed (grid full, serial already on
    // the row, merged-quantity mode); `silent` shows no message then.
    bool AddWareToBill(TStringExGrid* grid, ycb::bills::BillRows& rows, const QList<ycb::TBaseRecord>& wares,
                       double quantity, bool noMerge, bool zeroPrice, bool memberGift, int giftNumber,
                       const QString& serialText, bool silent);

    // The goods' own cells of a new line: code, name, barcode, standard, type, brand, area, life
    // days, stock and available quantities and `retail`; the price cleared, the cost price with
    // `withCost`.
    void FillRowWareCells(int row, const ycb::TBaseRecord& ware, double retail, bool withCost);
    // A new line's warehouse and position: `stockId` (`stockName`) when the line has none; with
    // `defaultStock`, options 10 and 188 and a column `stockCol` that holds no system id, the
    // goods' own warehouse; then the goods' position there into `posCol` (its id kept with the
    // simple positions 1 and 2).
    void FillRowStockAndPosition(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware, int stockCol, int posCol,
                                 const QString& stockId, const QString& stockName, bool defaultStock);

    // A new line of an outgoing bill: the stock batch its scanned UDI data, serial or batch
    // number names; AssignRowBatch when there is none.
    void FindRowStockBatch(TStringExGrid* grid, ycb::bills::BillRows& rows, int row, const ycb::TBaseRecord& ware);
    // The family's own batch choice for a new line (the stock batch picker for costing mode 3);
    // the base chooses none.
    virtual void AssignRowBatch(int row);

    // row commands
    // Connects 条码, 插入一新行, 合并相同行 and the scale items; called once by the constructor.
    void InstallRowCommands();
    // 条码 (F3): the barcode input window of the bill; each code scanned there goes in through
    // AddWareByCode.
    void tbInputBarCodeClick();
    // The barcode entry box 条码 opens with the window and its bill type; the plain input window
    // below when none is installed.
    static std::function<void(TfrmBaseBillForm* form, int billType)>& BarCodeInputBox();
    // The goods a scanned or typed code names (a serial number is kept on the row) in `quantity`
    // through AddWareToBill; false after "没有找到该商品！" or AddWareToBill's own message.
    bool AddWareByCode(const QString& code, double quantity);
    void nMenuInsertRowClick();
    void tbUniteSameRowClick();
    // 读取毛重 (1), 读取皮重 (2), 读取净重 (3) from the connected scale into the current row.
    void tbElectronicScale3Click(int tag);
    // The connected scale: weight and amount; false when it cannot be read (none by default).
    static std::function<bool(double& weight, double& amount)>& ScaleReader();
    // Ctrl+Enter in a colour/size quantity column moves on to the price; true when it did.
    bool JumpOutOfColorSizeColumns(int key, Qt::KeyboardModifiers modifiers);
    // Puts the jump in front of the grid's key handler the family installed; once, on opening.
    void ChainRowKeys();
    bool RowKeysChained = false;
    // The edited cells of every line into its record (prices only when the user may see them).
    void ReadGridIntoRows();
    // The header warehouse into every line (asked first on a bill of several warehouses).
    void SetRowsStock(int warehouseDesignColumn, const QString& stockId, const QString& stockName);
    // With positions in use (UsePos, PosMode): asks whether goods whose position differs from
    // the supplier's take the supplier; false when the operator cancels the save.
    bool CheckWareSupplierPositions(const QString& supplierId, bool& writeBack);
    void UpdateWareSupplier(const QString& supplierId);
    // 录入辅助数量 (F9): the line's quantity entered in several of its units; the line then
    // counts in the base unit.
    void nMoreUnitQtyInputClick();
    // 设置直连电子称: the connected scale's set-up window, once the device drivers install one.
    void tbSetElectronicScaleClick();
    static std::function<void(QWidget* owner)>& ScaleSetup();
    // 标签 › TSC打印一行 (tag 1), TSC打印全部 (2), TSC打印设置 (10): the bill's goods labels on
    // the TSC printer.
    void mBarTSCPrint1Click(int tag);
    QAction *tbUniteSameRow = nullptr, *tbScaleGross = nullptr, *tbScaleTare = nullptr, *tbScaleNet = nullptr,
            *nMoreUnitQtyInput = nullptr, *tbSetElectronicScale = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void ReleaseEditLock();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The posting messages and the discard of a partly saved bill, for bills posted before any bill
// window has opened (the member-card bills); the first bill window installs them too.
void InstallBillErrorHooks();
