#pragma once
// TfrmQueryDraftBill: the list of draft bills ("草稿单据查询"), an MDI window in which a user
// finds drafts and opens, deletes or prints them; in the second mode ("多级审核报警") it lists
// the user's drafts by their multi-level audit state.
#include "forms/BaseQueryForm.h"

#include <QtCore/QDate>

class QComboBox;
class QLabel;

// The conditions of a bill list, sent value by value to the list method.
struct TFilterRecord {
    QDate BeginDate, EndDate; // a null date: no bound
    QString BranchID, AccountID, ClientID, PersonID, StockID, WareID, Summary, Explain, MemoOne, DetailMemo,
        InvoiceType, Number;
    int BillType = 0;
    // The names shown for the IDs above; for display only, no list is filtered by them.
    QString ClientName, PersonName, WareName, StockName, BranchName, AccountName, BillTypeName;
};

class TfrmQueryDraftBill : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryDraftBill(QWidget* parent = nullptr);
    ~TfrmQueryDraftBill() override;

    QLabel *Label3 = nullptr, *lblInvoiceType = nullptr;
    QComboBox *cbLevel = nullptr, *cbxInvoiceType = nullptr;
    QCheckBox *cbxAutoRefresh = nullptr, *cbxCloseMessage = nullptr;
    QTimer* TimerAutoRefresh = nullptr;
    QAction* tbBacthPrint = nullptr;

    int Mode = 1; // 1 drafts, 2 multi-level audit alarm
    TFilterRecord Filter;
    bool Shown = false;
    int ChosenBillType = 0;
    int TreeLevel = 0;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void ApplyGridFilter() override;
    void RefreshMessage() override;

    // The bill-type condition of the chosen type or tree group.
    QString BuildDraftTypeFilter() const;
    // A bill type chosen in the class tree reloads the list for it.
    void DraftTreeTimer();
    void UpdateDraftButtons();
    // The company chosen in the window is the login company (or the user is the administrator).
    bool CompanyGuard();
    void tbEditClick();
    void tbDelClick();
    void tbBacthPrintClick();
    // 批量过账: each marked draft checked, copied for its post, posted and (when asked) removed;
    // a draft that fails stays as it was and the run goes on.
    void tbJobClick();
    // 提交草稿: the user's marked drafts handed to an operator picked from the company's.
    void tbCommitClick();
    // 复制单据: one logistics draft copied into a draft of the type (and company) picked.
    void tbCopyClick();
    bool CheckDraftForPosting(int row, int billId);
    bool PostDraft(int row, int billType, bool deleteAfter);
    int DataColumns() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QList<int> markedRows() const;
};

class TStringExGrid;
// The bill lists' company guard: the chosen company is the login company, or the user is the
// administrator; otherwise the refusal is shown.
bool BillListCompanyGuard(const QString& selectedCompanyId);
// The rows the user marked, from the top; the current row when none is.
QList<int> MarkedListRows(const TStringExGrid& grid);

// Opens the draft list (right number, mode 1 or 2, the caller's conditions, no-filter flag).
TfrmQueryDraftBill* ShowDraftBills(int rightNo, int mode, const TFilterRecord& filter, bool noFilter,
                                   const QString& filterValue = QString());
