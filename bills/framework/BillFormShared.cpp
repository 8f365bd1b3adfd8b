// The steps every bill window repeats, kept once in the base form; the windows pass what differs.
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/NegativeStock.h"
#include "bills/framework/PostErrors.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTypes.h"
#include "controls/print/PrintMenu.h"
#include "forms/BillMessageBox.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>

// The base form's MDI showing: its frame follows the form, so a bill left by 退出 or Esc does not
// leave its frame behind empty.
void TfrmBaseBillForm::ShowInMdiArea()
{
    FormStyle = fsMDIChild;
    ShowForm();
}

// The base versions do nothing, and the key handler answers false, which FilterHeaderEditEvent
// hands on to mean the key was not used.
void TfrmBaseBillForm::HeaderEditEnter(QWidget*) {}
void TfrmBaseBillForm::HeaderEditExit(QWidget*) {}
void TfrmBaseBillForm::HeaderEditDblClick(QWidget*) {}
bool TfrmBaseBillForm::HeaderEditKeyDown(QWidget*, int, Qt::KeyboardModifiers) { return false; }

// Sorts the events of header edits to the four hooks above; widgets other than TExEdit, and the
// main grid, are left alone. True means the event is used up, false lets the edit handle it as
// well.
bool TfrmBaseBillForm::FilterHeaderEditEvent(QObject* watched, QEvent* event, bool exitWhenViewing)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w == MainGrid || !qobject_cast<TExEdit*>(w))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        HeaderEditEnter(w);
        break;
    case QEvent::FocusOut:
        // While a bill is only viewed (mode 'I') the exit hook is skipped unless the window asks
        // for it. Focus changes still return false, because the edit needs them for its own cursor
        // and repainting.
        if (exitWhenViewing || OpenMode != QLatin1Char('I'))
            HeaderEditExit(w);
        break;
    case QEvent::MouseButtonDblClick:
        HeaderEditDblClick(w);
        return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        return HeaderEditKeyDown(w, k->key(), k->modifiers());
    }
    default:
        break;
    }
    return false;
}

// True means printing may go on, which includes the case where nothing had to be saved: a viewed
// bill, or options 46 and 48 both off. Option 46 saves by posting and wins when both are on; with
// 48 alone, save(false) keeps a draft.
bool TfrmBaseBillForm::SaveBeforePrint(const std::function<bool(bool post)>& save, QChar postedState, QChar draftState)
{
    if (OpenMode == QLatin1Char('I') || !(SysOption(46) || SysOption(48)))
        return true;
    const bool post = SysOption(46);
    if (!save(post))
        return false;
    // Grid modes 2 and 3 reopen the bill under the state it was just saved in, so after
    // save(false) it comes back with draftState.
    if (GridMode == 2 || GridMode == 3)
        InitBill(BillType, BillID, post ? postedState : draftState);
    // BillID is read only now, after the save and the reload, so the print menu gets the ID the
    // bill has at this point. The info is copied, changed and put back so that its other fields
    // survive.
    TPrintIDInfo info = PrintPopupMenu->PrintIDInfo();
    info.BillID = BillID;
    PrintPopupMenu->SetPrintIDInfo(info);
    return true;
}

// Repeats the conditions of SaveBeforePrint, so a blank bill replaces the printed one only where
// the options called for a save first. The ID 0 asks InitBill for a new bill.
bool TfrmBaseBillForm::NewBillAfterSavedPrint(bool succeeded)
{
    if (OpenMode == QLatin1Char('I') || !succeeded || !(SysOption(46) || SysOption(48)))
        return false;
    InitBill(BillType, 0, QLatin1Char('B'));
    return true;
}

// User "00000" is exempt: with option 41 on, that user still chooses the handler freely.
bool TfrmBaseBillForm::HandlerIsOperator() { return SysOption(41) && GetUserID() != QLatin1String("00000"); }

// Leaves the dataset on its first record when true, so the caller can read fields at once. A
// closed dataset counts as a missing bill, and the user has already been told when false comes
// back.
bool TfrmBaseBillForm::StoredMasterFound(TClientDataSet& master)
{
    if (!master.Active() || master.IsEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这张单据不存在,可能已经被其他用户删除！"),
                        QStringLiteral("myok"), answer);
        return false;
    }
    master.First();
    return true;
}

// Returns false and touches nothing when the handler is free to choose. PersonID has to be set
// before FillHandlerDepartment runs, since the department query is built from it.
bool TfrmBaseBillForm::SetOperatorAsHandler(TExEdit* personEdit, TExEdit* projectEdit, bool clearDepartmentWhenNone)
{
    if (!HandlerIsOperator())
        return false;
    personEdit->setEnabled(false);
    PersonID = GetUserID();
    personEdit->setText(GetUserName());
    if (SysOption(89))
        FillHandlerDepartment(projectEdit, clearDepartmentWhenNone);
    return true;
}

// Looks up the department of the current PersonID. A failed query leaves the department as it was,
// even with clearWhenNone; only a query that ran and gave no row clears it.
void TfrmBaseBillForm::FillHandlerDepartment(TExEdit* projectEdit, bool clearWhenNone)
{
    TClientDataSet ds;
    const QString sql = QStringLiteral("select d.SelfID,d.LongName from AAAAABS d,AAAAADG e where d.SelfID = "
                                       "e.BranchID and e.SelfID =%1")
                            .arg(QuotedSql(PersonID));
    if (PrepareSQLInto(AttachToServer(ds), sql) != 0)
        return;
    if (ds.Active() && !ds.IsEmpty()) {
        ds.First();
        projectid = ds.FieldByName(QStringLiteral("SelfID")).AsString();
        projectEdit->setText(ds.FieldByName(QStringLiteral("LongName")).AsString());
    } else if (clearWhenNone) {
        projectid.clear();
        projectEdit->clear();
    }
}

// Turns the save setting into the number RunChosenSave expects: 1 posts, 2 saves a draft, -1 does
// neither. The two scales are one apart, so action 0 gives 1 and action 1 gives 2. Mode 'T' posts
// whatever the setting, so there action 1 also gives 1.
int TfrmBaseBillForm::ChooseSaveAction(int action, QChar askKind)
{
    if (OpenMode == QLatin1Char('T') || action == 0)
        return 1;
    if (action == 1)
        return 2;
    if (action == 2)
        return AskBillSaveAction(askKind);
    return -1;
}

// Turns an exception from the save into a message and a false result. OpenMode goes back to 'E'
// before backToEdit is called, so the callback already sees an editable bill. Exceptions not
// derived from std::exception pass through.
bool TfrmBaseBillForm::RunGuardedSave(const std::function<bool()>& save, const std::function<void()>& backToEdit)
{
    try {
        return save();
    } catch (const std::exception& e) {
        // A refused or lost server call: the bill stays on the screen, nothing is posted.
        OpenMode = QLatin1Char('E');
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QString::fromUtf8(e.what()), QStringLiteral("myok"), answer);
        backToEdit();
        return false;
    }
}

void TfrmBaseBillForm::FocusAfterSaveError()
{
    if (FocusAfterError)
        FocusAfterError->setFocus();
}

// Judges the server's answer to saving over a stored draft. It speaks up only for state 'B' with a
// real ID, and only for -5 and -1; every other case returns Proceed.
TfrmBaseBillForm::DraftOverwrite TfrmBaseBillForm::AnswerDraftOverwrite(int result)
{
    if (BillState != QLatin1Char('B') || BillID < 1)
        return DraftOverwrite::Proceed;
    QString answer;
    if (result == -5) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("该单据已经过账不能再保存草稿，请退出！"),
                        QStringLiteral("myok"), answer);
        return DraftOverwrite::Stop;
    }
    if (result == -1) {
        // A header the server refused names its reason: the stored draft is there and stays as it was.
        if (const QString why = TakeServerRefusal(); !why.isEmpty()) {
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据保存失败！\n") + why, QStringLiteral("myok"), answer);
            return DraftOverwrite::Stop;
        }
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("保存草稿失败,该单据可能已经删除,保存为新的草稿单？"),
                        QStringLiteral("myyesno"), answer, QStringLiteral("question"));
        if (answer != QLatin1String("myok"))
            return DraftOverwrite::Stop;
        // With the ID at 0 the retry saves a new draft, and a further call here returns Proceed at
        // the first test as long as the ID stays 0, so the question is not asked twice.
        BillID = 0;
        return DraftOverwrite::Retry;
    }
    return DraftOverwrite::Proceed;
}

// Zero passes, since a draft without stored lines has nothing to clear; only a negative code stops
// the save.
bool TfrmBaseBillForm::StoredDraftLinesCleared(int cleared)
{
    if (cleared >= 0)
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), ycb::bills::DraftLinesNotClearedText(cleared), QStringLiteral("myok"), answer);
    return false;
}

// False means the window keeps its present bill: either the state is 'D' or the save did not
// succeed. On success a blank bill is always opened.
bool TfrmBaseBillForm::SaveAndBeginNewBill(const std::function<bool()>& save)
{
    if (BillState == QLatin1Char('D'))
        return false;
    // Cleared first so that a 2 left by an earlier save cannot bring up the draft message after
    // this one.
    SaveAction = 0;
    if (!save())
        return false;
    // Read before InitBill sets the form up for the next bill.
    const bool draft = SaveAction == 2;
    InitBill(BillType, 0, QLatin1Char('B'));
    // A posted bill shows in the journal; a draft leaves the window without a trace otherwise.
    if (draft) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("草稿保存成功！"), QStringLiteral("myok"), answer);
    }
    return true;
}

// Column 0 gets the row's own index, so the numbers run from 1 without gaps; row 0 is left alone.
void TfrmBaseBillForm::NumberGridRows(TStringExGrid* grid)
{
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->SetCells(0, r, QString::number(r));
}

// True when the row's quantity follows from its serial numbers. RowHasWare is tested before
// BillRows is read, and serial mode 4 switches the rule off for the whole bill type.
bool TfrmBaseBillForm::RowCountsBySerial(int row) const
{
    return RowHasWare(row) && BillRows[size_t(row)].StrictSerial == 1 && ycb::GetSerialNoMode(BillType) != 4;
}

bool TfrmBaseBillForm::GridRefusesEntry() const
{
    return OpenMode == QLatin1Char('I') || MainGrid->ReadOnly() || MainGrid->Options().has(goRowSelect);
}

// Compares the cell with the text EnterCell stored, so EnterCell must have run for it. False means
// there was no valid cell to leave, not that nothing changed; column 0 and row 0 never count as
// cells.
bool TfrmBaseBillForm::LeaveEnteredCell(bool onlyWhenChanged, bool sumTotals)
{
    if (CurRow <= 0 || CurRow >= MainGrid->RowCount() || CurCol <= 0)
        return false;
    const bool changed = Cell(CurCol, CurRow) != CellText;
    if (changed)
        BillChanged = true;
    // With onlyWhenChanged off the row is recalculated even for untouched text, but BillChanged is
    // still set only by a real difference.
    if (changed || !onlyWhenChanged) {
        RecalcBillRow(MainGrid, BillRows, CurCol, false);
        if (sumTotals)
            SumBillTotals(MainGrid, BillRows);
    }
    return true;
}

// Keeps the cell's text as the mark LeaveEnteredCell compares against. A row outside the grid is
// remembered with empty text and never read; LeaveEnteredCell turns such a row away.
void TfrmBaseBillForm::EnterCell(int col, int row)
{
    CurRow = row;
    CurCol = col;
    CellText = row > 0 && row < MainGrid->RowCount() ? Cell(col, row) : QString();
}

void TfrmBaseBillForm::TakeGridCell() { EnterCell(MainGrid->GetCurColIndex(), MainGrid->Row()); }

// An empty cell is allowed. Other text must be a real calendar date, so 2000-02-30 is refused
// although its shape is right, and the cell is emptied after the message.
void TfrmBaseBillForm::ClearBadDateCell(int col, int row)
{
    const QString text = Cell(col, row).trimmed();
    if (text.isEmpty() || QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), QStringLiteral("日期输入错误，正确格式应该是：2000-01-01"), QStringLiteral("myok"),
                    answer, QStringLiteral("stop"));
    SetCell(col, row, QString());
}

// Settles the row's stock first and the position last, because the position is looked up for the
// stock the row ends up with. A stock already in the row wins over stockId.
void TfrmBaseBillForm::FillRowStockAndPosition(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware, int stockCol,
                                               int posCol, const QString& stockId, const QString& stockName, bool defaultStock)
{
    ycb::bills::BillRow& r = BillRows[size_t(row)];
    if (r.StockID.isEmpty()) {
        r.StockID = stockId;
        SetCell(stockCol, row, stockName);
    }
    // The ware's own default stock replaces even a stock the row already had, but only with both
    // options on.
    if (defaultStock && SysOption(10) && SysOption(188) && !ware.DefaultStockID.isEmpty()) {
        // stockCol is a column index, not a place in the grid, so it is translated first. When the
        // grid lacks the column or holds it as a system column, the default is not applied.
        const int pos = grid->GetColByColIndex(stockCol);
        if (pos >= 0 && !grid->GridCol(pos)->IsSystemID) {
            r.StockID = ware.DefaultStockID;
            SetCell(stockCol, row, ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), ware.DefaultStockID));
        }
    }
    QString positionId, positionName;
    if (ycb::GetWarePosition(r.StockID, ware.SelfID, positionId, positionName) && !positionId.isEmpty()) {
        // Only simple modes 1 and 2 store the position's ID in the row; in other modes just its
        // name appears.
        const int simple = SessionSettings().PosSimpleMode;
        if (simple == 1 || simple == 2)
            r.PositionID = positionId;
        SetCell(posCol, row, positionName);
    }
}

// Copies the ware's data into the row by column number. The price in column 20 is emptied first so
// that the previous ware's price does not stay behind. A shelf life of 0 days shows as blank, and
// without withCost column 37 keeps its content.
void TfrmBaseBillForm::FillRowWareCells(int row, const ycb::TBaseRecord& ware, double retail, bool withCost)
{
    SetCell(20, row, QString());
    SetCell(1, row, ware.CodeName);
    SetCell(2, row, ware.LongName);
    SetCell(6, row, ware.Barcode);
    SetCell(7, row, ware.Standard);
    SetCell(8, row, ware.WareType);
    SetCell(9, row, ware.BrandName);
    SetCell(10, row, ware.ProducingArea);
    SetCell(50, row, ware.UsefulLifeDay ? QString::number(ware.UsefulLifeDay) : QString());
    SetCell(48, row, RoundByKindText(dkQuantity, ware.StockQuantity));
    SetCell(49, row, RoundByKindText(dkQuantity, ware.AvailableQuantity));
    SetCell(35, row, RoundByKindText(dkPrice, retail));
    if (withCost)
        SetCell(37, row, RoundByKindText(dkPrice, ware.IntoPrice));
}

// Decides from two settings and whether a stored bill is open. With BillNumberNewBill 1 and
// BillNumberEffect 2, a new bill counts only if anyNewBill is set, while an opened bill, say ID
// 57, counts when its number is not empty. With BillNumberNewBill 0 and effect 1 it counts for
// both.
bool TfrmBaseBillForm::PostedBillNumberCounts(bool anyNewBill) const
{
    if (!SysOption(13))
        return false;
    const bool newUnderEffect2 = BillNumberEffect == 2 && OpenedBillID == 0;
    if (BillNumberNewBill == 0 && (BillNumberEffect == 1 || newUnderEffect2))
        return true;
    if (anyNewBill && newUnderEffect2)
        return true;
    return !edtBillNumber->text().isEmpty() && BillNumberNewBill == 1 && BillNumberEffect == 2 && OpenedBillID > 0;
}

// Only ever locks the two fields, never unlocks them, so a form that was locked before has to
// release them itself.
void TfrmBaseBillForm::LockDateAndNumberWithoutRight(bool readOnly)
{
    if (readOnly || GetUserID() == QLatin1String("00000") || CheckRight(552, 1, false))
        return;
    edtBillDate->setReadOnly(true);
    edtBillNumber->setReadOnly(true);
}

// The row keeps the serial numbers as given, while column 59 shows them formatted. For a ware with
// strict serials the quantity then becomes the count; anySerialMode lets this happen in serial
// mode 4 too, unlike in RowCountsBySerial.
void TfrmBaseBillForm::ApplyRowSerials(int row, const QString& text, double count, bool anySerialMode)
{
    ycb::bills::BillRow& r = BillRows[size_t(row)];
    r.SerialText = text;
    SetCell(59, row, ycb::entry::FormatSerialNoText(text));
    if (r.StrictSerial == 1 && (anySerialMode || ycb::GetSerialNoMode(BillType) != 4)) {
        SetCell(17, row, RoundByKindText(dkQuantity, count));
        // RecalcBillRow is given a column but no row, so CurRow is set first. CellText is renewed
        // afterwards so that LeaveEnteredCell does not take the new quantity for typed input when
        // column 17 is current.
        CurRow = row;
        RecalcBillRow(MainGrid, BillRows, 17, false);
        CellText = Cell(17, row);
    }
}

// Serial mode 4 hides the item; otherwise it stays visible and is greyed on a row without a ware.
void TfrmBaseBillForm::ShowRowSerialItem(QAction* item)
{
    const bool serials = ycb::GetSerialNoMode(BillType) != 4;
    item->setVisible(serials);
    item->setEnabled(serials && RowHasWare(MainGrid->Row()));
}

// Carries out the number from ChooseSaveAction. CheckBillBeforeSave answers true when the bill
// must not be saved, and then post or draft is not called at all. The stored callback runs only
// after a successful save.
bool TfrmBaseBillForm::RunChosenSave(int chosen, const std::function<bool()>& post, const std::function<bool()>& draft,
                                     const std::function<void(int action)>& stored, const std::function<void()>& backToEdit)
{
    switch (chosen) {
    case 1:
        if (CheckBillBeforeSave(QLatin1Char('A')) || !post()) {
            OpenMode = QLatin1Char('E');
            backToEdit();
            return false;
        }
        stored(1);
        return true;
    case 2:
        if (CheckBillBeforeSave(QLatin1Char('P')) || !draft()) {
            backToEdit();
            return false;
        }
        stored(2);
        return true;
    // Choice 3 counts as settled without saving: the caller gets true, but stored is not called.
    case 3:
        return true;
    default:
        backToEdit();
        return false;
    }
}

// Supplies the message box as the question callback; anything but the OK answer, such as closing
// the box, counts as a refusal.
bool ycb::bills::AskNegativeStock(const QList<TStockOutLine>& lines)
{
    return ConfirmNegativeStock(lines, [](const QString& question) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), question, QStringLiteral("myokcancel"), answer);
        return answer == QLatin1String("myok");
    });
}
