#pragma once
// TfrmQueryFareCourse: the journal of posted bills ("经营历程查询"), an MDI window listing the
// posted bills and orders of a period by a TFilterRecord, from which bills are opened, printed,
// copied into drafts, completed, reversed by a red copy and, once reversed, deleted.
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "forms/BaseQueryForm.h"

class QCheckBox;
class QMenu;
class QComboBox;
class QTimer;

class TfrmQueryFareCourse : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryFareCourse(QWidget* parent = nullptr);
    ~TfrmQueryFareCourse() override;

    QComboBox *cbRed = nullptr, *cbxFiltrate = nullptr, *cbxInvoiceType = nullptr;
    QCheckBox* cbxAutoRefresh = nullptr;
    QTimer* TimerAutoRefresh = nullptr;
    QAction *tbBacthPrint = nullptr, *tbSummary = nullptr, *tbRetail = nullptr, *tbGsp = nullptr, *tbTax = nullptr,
            *tbUpload = nullptr, *tbAccounting = nullptr;

    TFilterRecord Filter;
    bool AskFirst = false;
    // Picking a bill: a double-click or Enter stores the row's bill and closes with OK.
    bool SelectMode = false;
    int ChosenBillId = 0, ChosenBillType = 0;
    QString RedKeyword = QStringLiteral("All");
    int NodeNumber = 0, NodeLevel = 0;

    // Companion columns of MainGrid's link grid.
    enum : int { lBill = 1, lType = 2, lPerson = 3, lBranch = 4, lRed = 5, lAbolish = 6, lABill = 7, lShop = 8,
                 lClass = 9, lRetail = 10, lBack = 11, lFreight = 12, lShopState = 13 };

    void SetupQueryGrid() override;
    void ApplyGridFilter() override;
    void RefreshMessage() override;

    // The list from the server by the filter (asking for it first when the flag is set and no
    // sender is given); false when nothing came.
    bool LoadJournal(bool fromSelector);
    void ReloadJournal();
    // The client filter of the tree and the combo boxes on the pulled rows.
    QString JournalFilterText() const;
    // The rows the user may see into the grid; true when one was written.
    bool FillJournalGrid();
    void UpdateJournalButtons();
    bool IsOrderRow(int row) const;
    bool CompanyGuard();
    // Some goods of the order were delivered already (true too for a row without a bill).
    bool IsOrderExecuted(int row);

    void tbOpenClick();
    void tbEditClick();
    void tbCopyClick();
    void tbCommitClick();
    void tbRedClick();
    void tbDelClick();
    void tbQueryClick();
    void tbBacthPrintClick();
    void tbSummaryClick();
    // The retail bill behind a sales bill or a sales return made by the till.
    void tbRetailClick();
    // 生成GSP: every marked bill opened with the bill window's GSP action.
    void tbGspClick();
    // 航天金穗: the current posted sales issue exported for the golden-tax system (right 548).
    void tbTaxClick();
    // 转澄鉴账 opens AccountingMenu: 选中转财务 sends the marked bills to the accounting package,
    // 批量转财务 the bills of one type over a period.
    QMenu* AccountingMenu = nullptr;
    // 上传监管码: the current bill's supervision codes to the platform; "是" in 是否上传 once accepted.
    void tbUploadClick();
    TClientDataSet UpLoadDataSet;
    void TransferMarkedToAccounting();
    void TransferPeriodToAccounting();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The list into QueryDataSet, its first rows alone when it is long and the window does not
    // filter it; the result code.
    int QueryJournal(const QString& op);
    // A list that came in two parts: the rows of the whole, the marks of each and its fetch.
    int ListedRows = -1;
    QByteArray ListedMarks;
    std::function<std::shared_ptr<const wire::RowSet>()> ListedFetch;
    void chooseRow();
    // The marked rows' bills opened with `action`; `noneMarked` when no marked row is filled.
    void openMarkedRows(QChar action, const QString& noneMarked);
    QList<int> markedRows() const;
    QString linkCell(int col, int row) const;
    int rowBillId(int row) const;
};

// How many rows of a long journal come first (0: the whole list at once).
int& FareCourseFirstRows();

// Opens the journal (right number, mode 'O', the caller's conditions, ask first, filter value).
TfrmQueryFareCourse* ShowFareCourse(int rightNo, QChar mode, const TFilterRecord& filter, bool askFirst,
                                    const QString& filterValue = QString());
// The same list shown modally to pick one posted bill (the tree only for all bill types); true
// with its ID and type when the user chose one.
bool SelectFareCourseBill(int rightNo, QChar mode, const TFilterRecord& filter, bool askFirst, int& billId, int& billType);
