#pragma once
// What the money bill window and the accounting voucher share: the set-up after their controls
// exist, and the answer to a draft's master save.
class TfrmBaseBillForm;

namespace ycb::bills::money {

// Hides the colour/size mode buttons (neither window has such columns) and sizes the row
// records by the parameter BillRowCount.
void PrepareMoneyForm(TfrmBaseBillForm& form);

enum class DraftMaster { Saved, Stop, Retry };
// The result of a draft's master save: -5 and -1 of a stored draft with their messages (Retry
// after "yes": the draft is saved anew), any other negative result "数据保存失败，请稍候重试！".
DraftMaster CheckDraftMasterResult(TfrmBaseBillForm& form, int result);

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

} // namespace ycb::bills::money
