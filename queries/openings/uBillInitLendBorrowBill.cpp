/*
 * Runs the entry window for one partner's opening goods lent, borrowed or under repair, kept under
 * one of four pseudo partner IDs. OpenOpeningLendBorrowBill sets the IDs, LoadLines fills the
 * Lines vector from the server, and ShowLines draws it so that grid row r stands for Lines[r - 1].
 * Edits are made in the grid and reach Lines through LeaveCell, which the cell-change, Enter,
 * quantity-entry and save-button paths call. SaveLines reads Lines and not the grid, so a figure
 * that exists only in a cell is not sent. It sends the lines one by one under a shared tag and
 * then finishes that tag with one closing call.
 */
#include "queries/openings/uBillInitLendBorrowBill.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillColorSize.h"
#include "queries/openings/OpeningCalls.h"
#include "queries/openings/OpeningFrame.h"
#include "queries/openings/OpeningShared.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/WareLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <cmath>

namespace {

using LendBill = TfrmBillInitLendBorrowBill;

void tellLendFailure(const QString& text)
{
    // The message form needs somewhere to put its answer; with a single OK button there is nothing
    // to decide, so the answer is dropped.
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("error"));
}

} // namespace

// Doubles as the check that an ID belongs to this window: an ID outside the four gives an empty
// string, which OpenOpeningLendBorrowBill takes as a refusal.
QString TfrmBillInitLendBorrowBill::CaptionOf(const QString& id)
{
    if (id == QLatin1String("9999999999"))
        return QStringLiteral("期初建账【借出商品】");
    if (id == QLatin1String("9999999998"))
        return QStringLiteral("期初建账【借进商品】");
    if (id == QLatin1String("9999999996"))
        return QStringLiteral("期初建账【客户维修品】");
    if (id == QLatin1String("9999999997"))
        return QStringLiteral("期初建账【客户返厂待修品】");
    return QString();
}

TfrmBillInitLendBorrowBill::TfrmBillInitLendBorrowBill(QWidget* parent) : TfrmBaseBillForm(parent)
{
    setObjectName(QStringLiteral("frmBillInitLendBorrowBill"));
    setWindowTitle(QStringLiteral("录入期初借进借出数据"));
    ycb::openings::KeepBillFrameOnly(*this, {tbAdd, tbDel, tbSave, tbExit});
    tbSave->setText(QStringLiteral("保存"));
    // The inherited handlers must go before the new ones are connected: disconnect(this) drops
    // every connection from the action to this window, so called later it would remove the lambda
    // below as well.
    tbAdd->disconnect(this);
    tbDel->disconnect(this);
    connect(tbAdd, &QAction::triggered, this, [this] {
        AddGoods(MainGrid->GetCurColIndex(), MainGrid->GetGridCell(MainGrid->GetCurColIndex(), MainGrid->Row()).trimmed());
    });
    connect(tbDel, &QAction::triggered, this, &LendBill::DeleteLine);
    edtClient = ycb::openings::AddPartnerHeader(*this);
    mnOrderNo = new QAction(QStringLiteral("商品") + ycb::openings::SerialTerm(), this);
    mnOrderNo->setObjectName(QStringLiteral("mnOrderNo"));
    mnOrderNo->setShortcut(QKeySequence(Qt::Key_F3));
    GridPopupMenu->addAction(mnOrderNo);
    connect(mnOrderNo, &QAction::triggered, this, [this] { EnterQuantity(MainGrid->Row()); });
    nMenuDeleteRow->disconnect(this);
    connect(nMenuDeleteRow, &QAction::triggered, this, &LendBill::DeleteLine);

    const QStringList captions{QStringLiteral("行号"), QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("商品规格"),
                               QStringLiteral("商品型号"), QStringLiteral("期初数量"), QStringLiteral("期初参考数量"), QStringLiteral("成本单价"),
                               QStringLiteral("期初金额")};
    // These vectors are indexed by Col and need cCount entries, so a new column must be added to
    // the enum and to the captions in the same position.
    std::vector<int> shown(cCount, 1), system(cCount, 0), readOnly(cCount, 0), fixed(cCount, 0);
    readOnly[cStandard] = readOnly[cWareType] = readOnly[cAmount] = 1;
    // Option 24 switches the reference quantity on. The column is set up and hidden by the same
    // option here, and SaveLines sends 0 for it when the option is off.
    system[cReferQty] = SysOption(24) ? 0 : 1;
    MainGrid->SetupGridCols(cCount, QStringList(), captions, {}, shown, system, readOnly, fixed);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    // Two numberings are in play: Col values name a column, while GridCol and HideCol take its
    // position in the grid. GetColByColIndex converts from the first to the second; cell reads and
    // writes use Col values directly.
    for (int c : {int(cCode), int(cName), int(cQuantity)})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctButton);
    MainGrid->GridCol(MainGrid->GetColByColIndex(cQuantity))->SetDataTypePro(dpQuantity);
    MainGrid->GridCol(MainGrid->GetColByColIndex(cReferQty))->SetDataTypePro(dpQuantity);
    MainGrid->GridCol(MainGrid->GetColByColIndex(cPrice))->SetDataTypePro(dpPrice);
    MainGrid->GridCol(MainGrid->GetColByColIndex(cAmount))->SetDataTypePro(dpCurrency);
    if (!SysOption(24))
        MainGrid->HideCol(MainGrid->GetColByColIndex(cReferQty));
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { gridKey(key); };
    // Shared by double click and the cell button: the code and name columns open the goods picker,
    // the quantity column opens quantity entry, and other columns do nothing.
    const auto pick = [this](QObject*) {
        const int col = MainGrid->GetCurColIndex();
        if (col == cCode || col == cName)
            AddGoods(col, MainGrid->GetGridCell(col, MainGrid->Row()).trimmed());
        else if (col == cQuantity)
            EnterQuantity(MainGrid->Row());
    };
    MainGrid->OnDblClick = pick;
    MainGrid->OnButtonClick = pick;
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        // The grid still reports the old cell as current at this point, so this stores the cell
        // being left; col and row are the cell being entered.
        LeaveCell(MainGrid->GetCurColIndex(), MainGrid->Row());
        // A strict-serial line's quantity comes from its serial numbers, a colour/size line's
        // from its cells: no typing there.
        const int qtyPos = MainGrid->GetColByColIndex(cQuantity);
        if (col == qtyPos) {
            const int i = lineOfRow(row);
            // The read-only flag belongs to the whole column, not to a cell, so it is worked out
            // again on each entry for the line in the target row. A row without a line leaves the
            // column editable unless the colour/size profile is on.
            MainGrid->GridCol(qtyPos)->SetReadOnly(ycb::openings::ColourSizeProfile() || (i >= 0 && Lines[size_t(i)].StrictSerial == 1));
        }
    };
    InitDone = true;
}

TfrmBillInitLendBorrowBill::~TfrmBillInitLendBorrowBill()
{
    ycb::openings::RestoreBillRowCount(MainGrid);
}

bool TfrmBillInitLendBorrowBill::LoadLines()
{
    // CompanyID, ClientID and PseudoID must be set before this call, as they select the rows.
    TClientDataSet rows;
    int r = 0;
    try {
        r = ycb::openings::SrvPrepareLendBorrowLines(rows, CompanyID, ClientID, PseudoID);
    } catch (...) {
        tellLendFailure(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"));
        return false;
    }
    if (r == -100) {
        tellLendFailure(QStringLiteral("参数类型不正确。"));
        return false;
    }
    // Cleared only after the fetch has passed both checks, so a failed load leaves the previous
    // lines in place.
    Lines.clear();
    const auto text = [&rows](const char* f) { return rows.FieldByName(QLatin1String(f)).AsString(); };
    for (rows.First(); !rows.Eof(); rows.Next()) {
        Line l;
        l.ClientID = text("ClientID"), l.WareID = text("WareID"), l.ClientName = text("ClientName"), l.WareName = text("WareName");
        l.Quantity = text("Quantity"), l.ReferQuantity = text("ReferQuantity"), l.Standard = text("Standard"), l.WareType = text("WareType");
        l.Price = text("Price"), l.Amount = text("SumTo"), l.WareCode = text("WareCode");
        l.StrictSerial = text("StrictSerial").toInt();
        // Serial numbers come from a separate lookup per ware and partner. Cells is not loaded
        // here and stays null, and SaveLines sends colour/size quantities only for lines where it
        // is set.
        ycb::LoadStockSerialNos(QStringLiteral("StockBorrow"), 0, PseudoID, l.WareID, l.ClientID, 0, CompanyID, 0, l.SerialText);
        Lines.push_back(l);
    }
    return true;
}

// Rebuilds the whole grid from Lines, so cell text not yet stored by LeaveCell is lost, and the
// cursor moves to the last line.
void TfrmBillInitLendBorrowBill::ShowLines()
{
    MainGrid->ClearAllRows();
    // Row 0 is the heading, so lines + 2 leaves one blank row for the next entry: 27 lines give 29
    // rows, while 3 lines still get the minimum of 28.
    MainGrid->SetRowCount(std::max(28, int(Lines.size()) + 2));
    for (size_t i = 0; i < Lines.size(); ++i) {
        const Line& l = Lines[i];
        const int row = int(i) + 1;
        MainGrid->SetGridCell(cRowNo, row, QString::number(row));
        MainGrid->SetGridCell(cCode, row, l.WareCode);
        MainGrid->SetGridCell(cName, row, l.WareName);
        MainGrid->SetGridCell(cStandard, row, l.Standard);
        MainGrid->SetGridCell(cWareType, row, l.WareType);
        MainGrid->SetGridCell(cQuantity, row, l.Quantity);
        MainGrid->SetGridCell(cReferQty, row, l.ReferQuantity);
        MainGrid->SetGridCell(cAmount, row, l.Amount);
        // The price shown is derived from amount and quantity, not taken from l.Price: an amount
        // of 120 over a quantity of 4 shows 30. A zero quantity shows 0, which avoids the
        // division.
        const double qty = ParseFloat(l.Quantity);
        MainGrid->SetGridCell(cPrice, row, qty != 0 ? RoundByKindText(dkPrice, ParseFloat(l.Amount) / qty) : QStringLiteral("0"));
    }
    // With no lines the cursor goes to row 1, since row 0 is the fixed heading.
    MainGrid->SetRow(std::max<int>(1, int(Lines.size())));
    MainGrid->SetColByColIndex(cCode);
}

// Maps a grid row to its index in Lines, or -1 for the heading and the blank rows. With 3 lines,
// row 3 gives 2 and row 4 gives -1. Callers must test for -1 before indexing.
int TfrmBillInitLendBorrowBill::lineOfRow(int row) const
{
    return row >= 1 && row <= int(Lines.size()) ? row - 1 : -1;
}

void TfrmBillInitLendBorrowBill::AddGoods(int col, const QString& text)
{
    if (col != cCode && col != cName)
        return;
    const QChar mode = text.isEmpty() ? QLatin1Char('0') : (col == cCode ? QLatin1Char('1') : QLatin1Char('2'));
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), mode, col == cName ? text : QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    // Only the first picked record is used, even if the picker returns several.
    const ycb::TBaseRecord& g = picks[0];
    // A ware already listed is not added twice; the cursor jumps to its line instead.
    for (size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].WareID == g.SelfID.trimmed()) {
            MainGrid->SetRow(int(i) + 1);
            MainGrid->SetColByColIndex(cName);
            return;
        }
    Line l;
    l.ClientID = ClientID, l.ClientName = ClientName, l.WareID = g.SelfID.trimmed(), l.WareName = g.LongName;
    l.Standard = g.Standard, l.WareType = g.WareType, l.WareCode = g.CodeName;
    l.StrictSerial = ycb::IsStrictSerialWare(l.WareID) ? 1 : 0;
    // The figures start as "0" rather than empty, so LeaveCell can calculate at once, and
    // SaveLines refuses the line until they are filled in.
    l.Quantity = l.ReferQuantity = l.Price = l.Amount = QStringLiteral("0");
    Lines.push_back(l);
    // Hidden during the redraw, so the rows are not seen being cleared and refilled; focus is then
    // given back to the grid.
    MainGrid->hide();
    ShowLines();
    MainGrid->show();
    MainGrid->setFocus();
}

// Changes Lines and the grid only; nothing is sent to the server from here.
void TfrmBillInitLendBorrowBill::DeleteLine()
{
    const int row = MainGrid->Row();
    // ShowLines writes a row number only for rows that have a line, so an empty one means there is
    // nothing to delete.
    if (MainGrid->GetGridCell(cRowNo, row).trimmed().isEmpty())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("警告"), QStringLiteral("删除后不能恢复, 是否删除？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("warning"));
    if (answer != QLatin1String("myok"))
        return;
    const QString name = MainGrid->GetGridCell(cName, row);
    for (auto it = Lines.begin(); it != Lines.end(); ++it)
        if (it->WareName == name) {
            Lines.erase(it);
            break;
        }
    ShowLines();
}

// The one place where grid figures are copied into Lines. Code that writes a quantity into the
// grid itself, as EnterQuantity does, must call this afterwards or the line keeps its old figures.
void TfrmBillInitLendBorrowBill::LeaveCell(int col, int row)
{
    if (col == cQuantity || col == cPrice) {
        const QString t = MainGrid->GetGridCell(col, row).trimmed();
        // The sign is dropped before rounding, so a typed -3 becomes 3. An empty cell is left
        // empty and stops the calculation further down.
        if (!t.isEmpty())
            MainGrid->SetGridCell(col, row, RoundByKindText(col == cQuantity ? dkQuantity : dkPrice, std::abs(ParseFloat(t))));
    }
    if (MainGrid->GetGridCell(cRowNo, row).trimmed().isEmpty())
        return;
    const int i = lineOfRow(row);
    // Leaving the code column where the row has no matching line redraws the grid from Lines,
    // which discards the stray text.
    if (col == cCode && (i < 0 || Lines[size_t(i)].WareName != MainGrid->GetGridCell(cName, row))) {
        ShowLines();
        return;
    }
    if (i < 0)
        return;
    const QString qty = MainGrid->GetGridCell(cQuantity, row), price = MainGrid->GetGridCell(cPrice, row);
    if (qty.trimmed().isEmpty() || price.trimmed().isEmpty())
        return;
    // The amount always follows from price and quantity, so 2 at 15 gives 30. It is written to the
    // grid first and read back below, so the line stores the rounded text the user sees.
    MainGrid->SetGridCell(cAmount, row, RoundByKindText(dkAmount, ParseFloat(price) * ParseFloat(qty)));
    Line& l = Lines[size_t(i)];
    l.Quantity = qty;
    l.ReferQuantity = MainGrid->GetGridCell(cReferQty, row);
    l.Price = price;
    l.Amount = MainGrid->GetGridCell(cAmount, row);
}

// Gets the quantity from a dialog: the colour/size cells when that profile is on, otherwise the
// serial numbers. Cancelling either one leaves the quantity cell as it was.
void TfrmBillInitLendBorrowBill::EnterQuantity(int row)
{
    const int i = lineOfRow(row);
    if (i < 0)
        return;
    Line& l = Lines[size_t(i)];
    if (ycb::openings::ColourSizeProfile()) {
        ycb::bills::LoadStockColorSizes(QLatin1Char('B'), PseudoID, ClientID, l.Cells, l.WareID);
        double total = 0;
        if (!InputColorSizeQuantity(QLatin1Char('B'), 1, l.WareID, QString(), ClientID, 1, l.Cells, total))
            return;
        MainGrid->SetGridCell(cQuantity, row, RoundByKindText(dkQuantity, total));
        // A total built from colour/size cells carries no reference quantity, so an earlier one is
        // reset before LeaveCell stores the line.
        MainGrid->SetGridCell(cReferQty, row, QStringLiteral("0"));
        LeaveCell(cQuantity, row);
        return;
    }
    // Passed in as the current quantity and read back after the dialog, so it carries the count in
    // both directions.
    double count = ParseFloat(MainGrid->GetGridCell(cQuantity, row));
    if (!InputBillSerialNo(QStringLiteral("StockBorrow"), 0, 0, l.SerialText, count, l.WareID, PseudoID, ClientID, 0, 0, true, 0))
        return;
    MainGrid->SetGridCell(cQuantity, row, RoundByKindText(dkQuantity, count));
    LeaveCell(cQuantity, row);
}

void TfrmBillInitLendBorrowBill::gridKey(int& key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Zeroing the key stops the grid from handling Enter as well, leaving the cursor moves to the
    // code below.
    key = 0;
    // Taken before LeaveCell, which may redraw the grid and move the cursor to another row.
    const int row = MainGrid->Row(), col = MainGrid->GetCurColIndex();
    LeaveCell(col, row);
    if (col == cCode || col == cName) {
        if (lineOfRow(row) < 0)
            AddGoods(col, MainGrid->GetGridCell(col, row).trimmed());
        // Applies to the row that is current by now: AddGoods may have moved to the new line or to
        // the existing line of the same ware.
        MainGrid->SetColByColIndex(cQuantity);
    } else if (col == cQuantity) {
        EnterQuantity(row);
        MainGrid->SetColByColIndex(col + 1);
    } else if (col >= cReferQty) {
        // On the last row the grid grows by one, but only if that row holds a line; otherwise
        // Enter stops here, so blank rows don't pile up.
        if (row == MainGrid->RowCount() - 1) {
            if (!MainGrid->GetGridCell(cRowNo, row).trimmed().isEmpty())
                MainGrid->SetRowCount(MainGrid->RowCount() + 1);
            else
                return;
        }
        MainGrid->SetRow(row + 1);
        MainGrid->SetColByColIndex(cCode);
    } else {
        MainGrid->SetColByColIndex(col + 1);
    }
}

// Returns false without a message when there is nothing to save, and after a message for the other
// failures.
bool TfrmBillInitLendBorrowBill::SaveLines()
{
    if (Lines.empty() || Lines.front().ClientID.isEmpty())
        return false;
    // A full pass of checks before the first send, so a zero quantity, price or amount in the last
    // line stops the save before any line has gone out.
    for (const Line& l : Lines) {
        if (l.WareID.isEmpty())
            continue;
        if (ParseFloat(l.Quantity) == 0) {
            tellLendFailure(QStringLiteral("商品的期初数量不能为零。"));
            return false;
        }
        if (ParseFloat(l.Price) == 0) {
            tellLendFailure(QStringLiteral("商品的期初单价不能为零。"));
            return false;
        }
        if (ParseFloat(l.Amount) == 0) {
            tellLendFailure(QStringLiteral("商品的期初金额不能为零。"));
            return false;
        }
    }
    const QString tag = ycb::openings::NewSaveTag();
    const bool referShown = SysOption(24);
    int n = 0;
    for (const Line& l : Lines) {
        // Counted before the skip, so the number in the messages matches the row number in the
        // grid even after a line without a ware.
        ++n;
        if (l.WareID.isEmpty())
            continue;
        ycb::openings::TLendBorrowLine s;
        s.CompanyID = CompanyID;
        s.ClientID = l.ClientID;
        s.WareID = l.WareID;
        s.Quantity = ParseFloat(l.Quantity);
        s.ReferQuantity = referShown ? ParseFloat(l.ReferQuantity) : 0.0;
        s.Amount = l.Amount;
        s.Price = l.Price;
        s.Place = tag;
        s.SerialText = l.SerialText;
        const int r = ycb::openings::SrvSaveLendBorrowLine(s);
        if (r == -130) {
            ycb::openings::TellError(QStringLiteral("第%1行的商品不可以使用参考数量功能！").arg(n));
            return false;
        }
        if (r == -52) {
            ycb::openings::TellError(QStringLiteral("第%1行的商品%2重复！").arg(n).arg(ycb::openings::SerialTerm()));
            return false;
        }
        // A positive result is handed on as the key for the colour/size quantities. Any other
        // negative result, or a failure to save those quantities, ends the save.
        if (r < 0 || (r > 0 && ycb::openings::ColourSizeProfile() && l.Cells
                      && ycb::bills::SaveStockColorSizes(QLatin1Char('B'), r, l.Cells.get()) < 0)) {
            tellLendFailure(QStringLiteral("保存数据失败，请检查网络是否正确连接。"));
            return false;
        }
    }
    // Reached only when all lines have been accepted; a failure in the loop returns earlier and
    // leaves the tag unfinished. The next attempt takes a new tag.
    if (ycb::openings::SrvFinishLendBorrowBill(CompanyID, ClientID, PseudoID, tag) < 0) {
        tellLendFailure(QStringLiteral("保存数据失败，请检查网络是否正确连接。"));
        return false;
    }
    return true;
}

void TfrmBillInitLendBorrowBill::tbSaveClick()
{
    // The cell being edited has not been left yet, so its value must be stored before SaveLines
    // reads Lines.
    LeaveCell(MainGrid->GetCurColIndex(), MainGrid->Row());
    if (!SaveLines())
        return;
    // Set before close(), because closeEvent reads it to skip the question about unsaved data.
    Saved = true;
    close();
}

void TfrmBillInitLendBorrowBill::closeEvent(QCloseEvent* event)
{
    const auto mayClose = [this] {
        // A window without lines closes without asking. Otherwise MayCloseUnsaved decides, with
        // SaveLines handed over as the way to save.
        const bool empty = Lines.empty() || Lines.front().ClientID.isEmpty();
        return empty || Saved || ycb::openings::MayCloseUnsaved(this, windowTitle(), [this] { return SaveLines(); });
    };
    if (ycb::openings::AllowClose(event, mayClose, m_closing, OnClosed))
        TfrmBaseBillForm::closeEvent(event);
}

TfrmBillInitLendBorrowBill* OpenOpeningLendBorrowBill(const QString& clientName, const QString& clientId, const QString& pseudoId,
                                                      const QString& companyId, std::function<void()> onClosed)
{
    auto* w = new TfrmBillInitLendBorrowBill;
    w->CompanyID = companyId;
    w->OnClosed = std::move(onClosed);
    w->PseudoID = pseudoId;
    w->ClientID = clientId;
    w->ClientName = clientName;
    const QString caption = TfrmBillInitLendBorrowBill::CaptionOf(pseudoId);
    // The caption is tested first, so an unknown pseudo ID makes no server call. The window has no
    // parent and must be deleted here by hand; the callback is cleared beforehand to keep it out
    // of this path, and the caller gets null.
    if (caption.isEmpty() || !w->LoadLines()) {
        w->OnClosed = nullptr;
        delete w;
        return nullptr;
    }
    w->setWindowTitle(caption);
    w->lblCaption->setText(caption);
    QCoreApplication::processEvents();
    w->edtClient->setText(clientName);
    w->ShowLines();
    w->ShowForm();
    return w;
}
