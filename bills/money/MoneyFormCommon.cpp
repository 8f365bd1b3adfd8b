/*
 * Holds the steps that money bill windows share, as free functions working on the base bill form.
 * A draft goes through StoreDraft, which checks rights and audit, saves the header, clears the old
 * lines, lets the caller store the new ones and then counts the bill number. Posting is split into
 * MayPostBill, SavePostedMaster and PostStoredBill, which the window calls around its own line
 * saving. The rest prepares the form, wires its grid and shows its state. Failures of a header
 * save or a post are reported to the user here, so callers only have to stop.
 */
#include "bills/money/MoneyFormCommon.h"
#include "core/server/Connection.h"

#include "bills/framework/BaseBillForm.h"
#include "bills/framework/PostErrors.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/server/ClientDataSet.h"
#include "forms/MessageForm.h"
#include "core/login/SysParams.h"
#include "core/login/Settings.h"

#include <QtGui/QAction>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace ycb::bills::money {

// The buttons are looked up by object name, and a form without one of them is simply skipped.
void PrepareMoneyForm(TfrmBaseBillForm& form)
{
    for (const char* name : {"sbStandardGrid", "sbMoreSizeGrid", "sbMoreColorGrid", "sbColorSzieGrid"})
        if (QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
    // toInt gives 0 for a text that is no number, so a bad or non-positive setting falls back to
    // 50 rows.
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt();
    form.RowCapacity = capacity > 0 ? capacity : 50;
    // One entry more than the capacity, so that with 50 rows index 50 is still valid. The list is
    // only ever enlarged.
    if (form.BillRows.size() < size_t(form.RowCapacity + 1))
        form.BillRows.resize(size_t(form.RowCapacity + 1));
    form.RowsAllocated = true;
}

// The form judges the result first and may ask about overwriting; only when it says Proceed is a
// negative result treated as a failed save. Retry means that the header must be sent again.
DraftMaster CheckDraftMasterResult(TfrmBaseBillForm& form, int result)
{
    switch (form.AnswerDraftOverwrite(result)) {
    case TfrmBaseBillForm::DraftOverwrite::Stop:
        return DraftMaster::Stop;
    case TfrmBaseBillForm::DraftOverwrite::Retry:
        return DraftMaster::Retry;
    case TfrmBaseBillForm::DraftOverwrite::Proceed:
        break;
    }
    if (result < 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), WithServerRefusal(QStringLiteral("数据保存失败，请稍候重试！")), QStringLiteral("myok"),
                        answer);
        return DraftMaster::Stop;
    }
    return DraftMaster::Saved;
}

// For a draft the number counts only with option 13 on, in a new bill whose number takes effect at
// mode 2; a reopened bill (OpenedBillID not 0) does not use up another one.
void CountSavedBillNumber(TfrmBaseBillForm& form, bool posted)
{
    const bool counts = posted ? form.PostedBillNumberCounts(false)
                               : SysOption(13) && form.BillNumberNewBill == 0 && form.BillNumberEffect == 2 && form.OpenedBillID == 0;
    if (counts)
        SrvBillNumber(form.BillNumberPrefix, 4, form.BillType);
}

// `billId` receives the raw server result and is a usable ID only when Saved is returned.
// SaveBillExtras runs before that check, so it is also called with a negative result.
DraftMaster SaveDraftMaster(TfrmBaseBillForm& form, const QVariantList& master, int& billId)
{
    ClearServerRefusal(); // a refusal after this is the header's own
    billId = SrvSaveBillMaster(master);
    form.SaveBillExtras(billId);
    return CheckDraftMasterResult(form, billId);
}

// `master` is a function, not a list, so that each retry collects the header values afresh from
// the caller. `storeLines` gets the ID of the header just saved.
bool StoreDraft(TfrmBaseBillForm& form, bool auditLock, const std::function<QVariantList()>& master,
                const std::function<bool(int billId)>& storeLines)
{
    for (;;) {
        if (!MayStoreDraft(form, auditLock))
            return false;
        int billId = 0;
        const DraftMaster checked = SaveDraftMaster(form, master(), billId);
        if (checked == DraftMaster::Retry)
            continue;
        if (checked == DraftMaster::Stop)
            return false;
        // form.BillID is still the ID from the earlier save here. Its lines go before the new ones
        // are stored, since otherwise a second save would add to them; a first save has no ID and
        // skips this.
        if (form.BillID > 0 && !form.StoredDraftLinesCleared(SrvDeleteBillLines(QStringLiteral("AAAAAAR"), form.BillID)))
            return false;
        if (!storeLines(billId))
            return false;
        // Reached only after header and lines are stored, so a failed save neither uses up a
        // number nor changes form.BillID.
        CountSavedBillNumber(form, false);
        form.BillID = billId;
        return true;
    }
}

// On failure the form's OnPostFailed runs before the error is shown. The server's texts are passed
// on in the order 0, 1, 3, 2, and any that are missing arrive as empty strings.
bool PostStoredBill(TfrmBaseBillForm& form, int billId, int mobile)
{
    QStringList values;
    const int result = SrvPostBill(billId, form.BillType, CheckRight(590, 1, false), mobile, values);
    if (result != 0) {
        form.OnPostFailed(billId);
        form.ShowBillPostError(result, values.value(0), values.value(1), values.value(3), values.value(2));
        return false;
    }
    form.AfterPostBill(billId);
    return true;
}

bool MayPostBill(TfrmBaseBillForm& form)
{
    if (!CheckRight(form.BillType, 3, true) || !CheckRight(404, 1, true))
        return false;
    // Multi-level audit (option 40): every level of the strip signed before the post.
    if (!form.IsAuditComplete()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！"), QStringLiteral("myok"), answer);
        return false;
    }
    // Only the first ten characters are compared, so a time behind the date does not matter.
    // Declining sets the date to the business date but still returns false: the user has to start
    // the post again.
    if (SysOption(37) && form.edtBillDate->text().left(10) != GetBusinessDateText()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？"), QStringLiteral("myokcancel"),
                        answer, QStringLiteral("warning"));
        if (answer != QLatin1String("myok")) {
            form.edtBillDate->setText(GetBusinessDateText());
            return false;
        }
    }
    return true;
}

// True leaves Enter to the caller. Insert is dealt with here through the menu action and gives
// false, and in open mode 'I' every key is ignored.
bool GridEntryKey(TfrmBaseBillForm& form, int key)
{
    if (form.OpenMode == QLatin1Char('I'))
        return false;
    if (key == Qt::Key_Insert) {
        if (form.nMenuInsertRow)
            form.nMenuInsertRow->trigger();
        return false;
    }
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Black is set as explicitly as red, so that a window reused for a valid bill loses the red of an
// abolished one. Spin boxes are coloured only on request.
void PaintAbolished(TfrmBaseBillForm& form, bool abolished, bool spinBoxes)
{
    const QColor colour = abolished ? Qt::red : Qt::black;
    for (QWidget* e : form.findChildren<QWidget*>()) {
        if (!qobject_cast<TExEdit*>(e) && !(spinBoxes && qobject_cast<QSpinBox*>(e)))
            continue;
        QPalette p = e->palette();
        p.setColor(QPalette::Text, colour);
        e->setPalette(p);
    }
    QPalette gp = form.MainGrid->palette();
    gp.setColor(QPalette::Text, colour);
    form.MainGrid->setPalette(gp);
}

// The handlers hold copies of `events`, so the caller's struct may go away, but the form and
// whatever the callbacks refer to must live as long as the grid can fire.
void ConnectDetailGrid(TfrmBaseBillForm& form, const DetailGridEvents& events)
{
    TStringExGrid* grid = form.MainGrid;
    grid->OnKeyDown = [events](QObject*, int& key, Qt::KeyboardModifiers shift) { events.keyDown(key, shift); };
    grid->OnDblClick = [events](QObject*) { events.dblClick(); };
    grid->OnButtonClick = [events](QObject*) { events.dblClick(); };
    grid->OnExit = [events](QObject*) { events.exit(); };
    // Translates the shown column into the column's ColIndex, so the callback does not depend on
    // the display order: a column shown at 3 with ColIndex 5 is reported as 5. Outside the grid's
    // columns the number is passed unchanged.
    grid->OnSelectCell = [grid, events](QObject*, int col, int row, bool&) {
        const TGridCol* c = col >= 0 && col < grid->ColCount() ? grid->GridCol(col) : nullptr;
        events.selectCell(c ? c->ColIndex : col, row);
    };
    grid->OnSetEditText = [&form](QObject*, int, int, const QString&) { form.BillChanged = true; };
}

// bbSave and lblStatus are optional in a form; the two tool buttons and the audit picture must
// exist.
void ShowPostedState(TfrmBaseBillForm& form, bool posted)
{
    form.tbDraft->setEnabled(!posted);
    form.tbSave->setEnabled(!posted);
    if (form.bbSave)
        form.bbSave->setEnabled(!posted);
    form.lblAuditingPic->setVisible(posted);
    if (form.lblStatus)
        form.lblStatus->setText(posted ? QStringLiteral("已过账") : QStringLiteral("未过账"));
}

// A field missing from the data set reads as empty text, the same as an empty value.
QString FieldText(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

// The table tag depends on form.BillState, which must therefore be set before the call. The index
// puts the rows in the order of their detail IDs.
void LoadStoredLines(TfrmBaseBillForm& form, int billId, TClientDataSet& lines)
{
    SrvLoadBillLines(ycb::GetBillTableTag(QString(form.BillState), form.BillType), billId, lines);
    lines.SetIndexFieldNames(QStringLiteral("BillDetailID"));
}

// The result is always true and means "refused", so a check can return it directly. The focus
// moves only after the message, to the field to be corrected.
bool Refuse(const QString& text, QWidget* focus)
{
    QApplication::beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
    if (focus)
        focus->setFocus();
    return true;
}

// The button's tag keeps the user's choice: 2 is open, anything else closed, and a click turns 0
// or 1 into 2 and 2 into 1. With `allowed` false the lines are hidden but the tag stays, so they
// reappear once allowed again.
void ShowMemoLines(QToolButton* button, bool fromUser, bool allowed, std::initializer_list<QWidget*> lines)
{
    const char* tag = TfrmBaseBillForm::TagProperty;
    if (fromUser)
        button->setProperty(tag, button->property(tag).toInt() == 2 ? 1 : 2);
    const bool shown = button->property(tag).toInt() == 2 && allowed;
    for (QWidget* w : lines)
        w->setVisible(shown);
}

bool MayStoreDraft(TfrmBaseBillForm& form, bool auditLock)
{
    if (!CheckRight(form.BillType, 4, true) || !CheckRight(401, 1, true))
        return false;
    if (auditLock && !form.IsUnaudited()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据已经审核过，不能修改！"), QStringLiteral("myok"), answer);
        return false;
    }
    // The number check runs only for a new bill with BillNumberEffect 2; for the others the &&
    // stops before CheckBeforePost is called.
    return !(form.BillNumberEffect == 2 && form.OpenedBillID == 0 && !form.CheckBeforePost(QStringLiteral("B")));
}

// Unlike the draft path there is no overwrite question: any negative result is reported and
// returned as -1, and 0 or above is passed back as the bill ID.
int SavePostedMaster(TfrmBaseBillForm& form, const QVariantList& master)
{
    const int billId = SrvSaveBillMaster(master);
    form.SaveBillExtras(billId);
    if (billId >= 0)
        return billId;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), WithServerRefusal(QStringLiteral("过账失败，请稍候重试！")), QStringLiteral("myok"), answer);
    return -1;
}

} // namespace ycb::bills::money
