#pragma once
// What the money bill window and the accounting voucher share: the set-up after their controls
// exist, the steps of their saves and posts, and a few looks of the window.
#include <QtCore/QVariantList>
#include <QtCore/qnamespace.h>

#include <functional>
#include <initializer_list>

class QToolButton;
class QWidget;
class TClientDataSet;
class TfrmBaseBillForm;

namespace ycb::bills::money {

// Hides the colour/size mode buttons (neither window has such columns) and sizes the row
// records by the parameter BillRowCount.
void PrepareMoneyForm(TfrmBaseBillForm& form);

enum class DraftMaster { Saved, Stop, Retry };
// The result of a draft's master save: -5 and -1 of a stored draft with their messages (Retry
// after "yes": the draft is saved anew), any other negative result "数据保存失败，请稍候重试！".
DraftMaster CheckDraftMasterResult(TfrmBaseBillForm& form, int result);
// Saves a draft's master and its extras into `billId` and answers as above.
DraftMaster SaveDraftMaster(TfrmBaseBillForm& form, const QVariantList& master, int& billId);

// A draft's whole save: MayStoreDraft, the master from `master()` (built again when a deleted
// draft is stored anew), the stored draft's old lines dropped, `storeLines(billId)` for the new
// ones and what follows them, the number counter; BillID then names the draft.
bool StoreDraft(TfrmBaseBillForm& form, bool auditLock, const std::function<QVariantList()>& master,
                const std::function<bool(int billId)>& storeLines);

// Option 13 after a save: the type's number counter moves on for a post as the base form
// decides, for a draft only when it is a new bill under effect 2 with BillNumberNewBill 0.
void CountSavedBillNumber(TfrmBaseBillForm& form, bool posted);

// The rights to post (the type's 3 and 404) and, with option 37, the operator's consent to a
// bill dated other than the business date (refused: the business date goes into the bill).
bool MayPostBill(TfrmBaseBillForm& form);

// A key of the detail grid: false when the window has nothing more to do with it (view mode
// 'I', Insert inserts a row, any key but Enter).
bool GridEntryKey(TfrmBaseBillForm& form, int key);

// An abolished bill's look: its header edits (with `spinBoxes` the spin boxes too) and the
// detail grid in red, else black.
void PaintAbolished(TfrmBaseBillForm& form, bool abolished, bool spinBoxes);

// The detail grid's events to the window: its keys, a double click or cell button, leaving the
// grid, the selection of a cell by its logical column, and any edit marks the bill changed.
struct DetailGridEvents {
    std::function<void(int& key, Qt::KeyboardModifiers shift)> keyDown;
    std::function<void()> dblClick;
    std::function<void()> exit;
    std::function<void(int col, int row)> selectCell;
};
void ConnectDetailGrid(TfrmBaseBillForm& form, const DetailGridEvents& events);

// A stored or new bill's commands and marks: a posted one ('D') can be neither saved nor kept as
// a draft, and shows the posted picture and "已过账" (else "未过账").
void ShowPostedState(TfrmBaseBillForm& form, bool posted);

// A field of a stored bill's data set as text; empty when the set lacks it.
QString FieldText(const TClientDataSet& ds, const char* name);
// The lines of stored bill `billId` in the table of the window's state and type, by line ID.
void LoadStoredLines(TfrmBaseBillForm& form, int billId, TClientDataSet& lines);

// A refused check: a beep, `text` in a stop box, the focus to `focus` when given. True, as the
// windows' checks answer a refusal.
bool Refuse(const QString& text, QWidget* focus);

// The memo lines' button: a click by the user flips its tag between 1 and 2; the lines show
// under tag 2 when `allowed`.
void ShowMemoLines(QToolButton* button, bool fromUser, bool allowed, std::initializer_list<QWidget*> lines);

// The rights to store a draft (the type's 4 and 401), with `auditLock` the refusal of a bill
// audited already, and under effect 2 the number check of a new bill.
bool MayStoreDraft(TfrmBaseBillForm& form, bool auditLock);

// The master of a post and its extras; a failed save "过账失败，请稍候重试！" and -1.
int SavePostedMaster(TfrmBaseBillForm& form, const QVariantList& master);

// Posts the stored bill (`mobile` the mobile-bill flag of the call); a refusal runs OnPostFailed
// and shows its error, false.
bool PostStoredBill(TfrmBaseBillForm& form, int billId, int mobile);

} // namespace ycb::bills::money
