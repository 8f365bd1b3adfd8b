// The row commands of the base bill form: the barcode input window (条码, F3), inserting a row,
// merging same rows, the scale readings, the Ctrl+Enter jump out of the colour/size columns and
// the bill-wide row updates that ask the user; with the audit-done check and date-text expansion.
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillPayNumber.h"
#include "bills/framework/BillRowChecks.h"
#include "bills/framework/BillRowMerge.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/entry/lines/uMoreUnitQtyInput.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "devices/uTSCPrintSetup.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <stdexcept>

namespace {

using ycb::bills::BillColumn;

// The message has a single button, so the answer that ShowMessageForm hands back is not looked at.
void rowCommandWarn(const QString& text, const QString& caption = QStringLiteral("提示"))
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("warning"));
}

// The barcode input window: one code per Enter, in the quantity shown beside it.
class TfrmBillBarCodeInput final : public QDialog {
public:
    // The form is both the Qt parent and the receiver of the codes. The window deletes itself on
    // closing, so reopening starts again with an empty code and quantity 1.
    explicit TfrmBillBarCodeInput(TfrmBaseBillForm* form) : QDialog(form), form_(form)
    {
        // tbInputBarCodeClick finds an open window by this object name; changing it in one place
        // alone would open a second window per click.
        setObjectName(QStringLiteral("frmBillBarCodeInput"));
        setWindowTitle(QStringLiteral("条码录入"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* grid = new QGridLayout(this);
        edtBarCode = new QLineEdit(this);
        edtBarCode->setObjectName(QStringLiteral("edtBarCode"));
        edtBarCode->setMaxLength(120);
        edtQuantity = new QLineEdit(QStringLiteral("1"), this);
        edtQuantity->setObjectName(QStringLiteral("edtQuantity"));
        lblLast = new QLabel(this);
        lblLast->setObjectName(QStringLiteral("lblLast"));
        auto* close = new QPushButton(QStringLiteral("关闭"), this);
        close->setObjectName(QStringLiteral("bbClose"));
        // In a QDialog, Enter also presses an auto-default button. Without this line the Enter
        // that ends a code could close the window.
        close->setAutoDefault(false);
        grid->addWidget(new QLabel(QStringLiteral("条码"), this), 0, 0);
        grid->addWidget(edtBarCode, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("数量"), this), 1, 0);
        grid->addWidget(edtQuantity, 1, 1);
        grid->addWidget(lblLast, 2, 0, 1, 2);
        grid->addWidget(close, 3, 1);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        connect(edtBarCode, &QLineEdit::returnPressed, this, [this] { enterCode(); });
    }

    QLineEdit *edtBarCode = nullptr, *edtQuantity = nullptr;
    QLabel* lblLast = nullptr;

private:
    void enterCode()
    {
        const QString code = edtBarCode->text().trimmed();
        if (code.isEmpty())
            return;
        // A quantity of zero counts as 1, so an emptied field does not add a line without
        // quantity. A negative number such as -2 is passed on as it is.
        double qty = ParseFloat(edtQuantity->text());
        if (std::abs(qty) < 1e-12)
            qty = 1;
        // The name (column 2) and quantity (column 17) are read back from CurRow, so the label
        // depends on which row the add leaves current. After a refused code the label keeps the
        // previous entry.
        if (form_->AddWareByCode(code, qty))
            lblLast->setText(form_->Cell(2, form_->CurRow) + QStringLiteral("  ") + form_->Cell(BillColumn(17), form_->CurRow));
        // The code is emptied after a failure too, ready for the next scan. The quantity stays as
        // typed and applies to the following codes until it is changed.
        edtBarCode->clear();
        edtBarCode->setFocus();
    }

    // Never null or dangling in use: the form owns this window as its Qt parent and destroys it
    // along with itself.
    TfrmBaseBillForm* form_;
};

} // namespace

// Meant to run once per form, after tbInputBarCode, nMenuInsertRow, tbInputBill, TBToolbar1 and
// GridPopupMenu exist. A second call would create the actions again and connect the two existing
// ones twice, so one click would run their command two times.
void TfrmBaseBillForm::InstallRowCommands()
{
    connect(tbInputBarCode, &QAction::triggered, this, [this] { tbInputBarCodeClick(); });
    connect(nMenuInsertRow, &QAction::triggered, this, [this] { nMenuInsertRowClick(); });
    tbUniteSameRow = new QAction(QStringLiteral("合并相同行"), this);
    tbUniteSameRow->setObjectName(QStringLiteral("tbUniteSameRow"));
    connect(tbUniteSameRow, &QAction::triggered, this, [this] { tbUniteSameRowClick(); });
    TBToolbar1->insertAction(tbInputBill, tbUniteSameRow);
    // `slot` is a reference to the form's own action pointer, so the loop below fills
    // tbScaleGross, tbScaleTare and tbScaleNet directly.
    struct Scale {
        QAction*& slot;
        const char* name;
        const char16_t* caption;
        const char* keys;
        int tag;
    };
    for (const Scale& s : {Scale{tbScaleGross, "tbElectronicScale1", u"读取毛重", "Alt+W", 1},
                           Scale{tbScaleTare, "tbElectronicScale2", u"读取皮重", "Alt+E", 2},
                           Scale{tbScaleNet, "tbElectronicScale3", u"读取净重", "Alt+D", 3}}) {
        s.slot = new QAction(QString::fromUtf16(s.caption), this);
        s.slot->setObjectName(QLatin1String(s.name));
        s.slot->setShortcut(QKeySequence(QLatin1String(s.keys)));
        // This context limits the shortcut to the time when the focus is in the form or one of its
        // children, so two open bills do not compete for the same keys. It takes effect through
        // addAction on the form below.
        s.slot->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Copied to a local because the table entry is gone once the loop ends, while the lambda
        // runs on a later click.
        const int tag = s.tag;
        connect(s.slot, &QAction::triggered, this, [this, tag] { tbElectronicScale3Click(tag); });
        addAction(s.slot);
    }
    nMoreUnitQtyInput = new QAction(QStringLiteral("录入辅助数量"), this);
    nMoreUnitQtyInput->setObjectName(QStringLiteral("nMoreUnitQtyInput"));
    nMoreUnitQtyInput->setShortcut(QKeySequence(Qt::Key_F9));
    nMoreUnitQtyInput->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(nMoreUnitQtyInput, &QAction::triggered, this, [this] { nMoreUnitQtyInputClick(); });
    addAction(nMoreUnitQtyInput);
    // The scale's own set-up window comes with the device drivers; until one is installed the
    // item stays disabled.
    tbSetElectronicScale = new QAction(QStringLiteral("设置直连电子称"), this);
    tbSetElectronicScale->setObjectName(QStringLiteral("tbSetElectronicScale"));
    // The state is taken once, while the form is being set up. A set-up function installed later
    // does not enable the item on a form that already exists.
    tbSetElectronicScale->setEnabled(bool(ScaleSetup()));
    connect(tbSetElectronicScale, &QAction::triggered, this, [this] { tbSetElectronicScaleClick(); });
    GridPopupMenu->addAction(nMoreUnitQtyInput);
    GridPopupMenu->addAction(tbUniteSameRow);
    GridPopupMenu->addSeparator();
    GridPopupMenu->addActions({tbScaleGross, tbScaleTare, tbScaleNet, tbSetElectronicScale});
}

// Puts the Ctrl+Enter jump in front of the grid's present key handler. Call it after that handler
// is set: one assigned later would replace the whole chain, and the jump with it.
void TfrmBaseBillForm::ChainRowKeys()
{
    if (RowKeysChained)
        return;
    // Without this flag a repeated call would take the wrapper itself as the family handler and
    // nest it one level deeper.
    RowKeysChained = true;
    // The family's own key handler, set when it was built, runs after the jump.
    auto family = MainGrid->OnKeyDown;
    MainGrid->OnKeyDown = [this, family](QObject* sender, int& key, Qt::KeyboardModifiers modifiers) {
        if (JumpOutOfColorSizeColumns(key, modifiers)) {
            // The key is passed by reference, so zero tells the caller that it has been used up.
            // The family handler is skipped for this key press.
            key = 0;
            return;
        }
        if (family)
            family(sender, key, modifiers);
    };
}

// One slot shared by the whole program, not one per form. The caller installs a function by
// assigning to the returned reference; until then the slot is empty and tests false.
std::function<void(QWidget* owner)>& TfrmBaseBillForm::ScaleSetup()
{
    static std::function<void(QWidget*)> setup;
    return setup;
}

// Collects the bill's header and the whole grid as text for the label printer. Tag 10 opens the
// set-up window with the current row, tag 1 prints with the current row, and other tags pass 0 in
// place of a row.
void TfrmBaseBillForm::mBarTSCPrint1Click(int tag)
{
    TTscBillHeader header;
    // Keeps the part of the window title before the first 【, so 销售单【123】 gives 销售单. A title
    // without that bracket is used whole.
    header.LabelName = windowTitle().section(QStringLiteral("【"), 0, 0);
    header.BillID = BillID;
    header.BillType = BillType;
    header.BillNumber = edtBillNumber ? edtBillNumber->text() : QString();
    header.BillDate = edtBillDate ? edtBillDate->text() : QString();
    header.PartnerID = ClientID;
    header.WarehouseID = StockID;
    header.HandlerID = PersonID;
    // A form without an edit of that name yields an empty text instead of failing.
    const auto editText = [this](const char* name) {
        const auto* e = findChild<QLineEdit*>(QLatin1String(name));
        return e ? e->text() : QString();
    };
    header.PartnerName = editText("Client_Edit");
    // A typed name without a master record only.
    if (StockID.isEmpty())
        header.WarehouseName = editText("stock_edit");
    if (PersonID.isEmpty())
        header.HandlerName = editText("person_edit");
    header.Summary = editText("comment_edit");
    TTscBillGrid grid;
    const int cols = ycb::bills::BillColumnCount();
    // Walks the design columns rather than the displayed order, so caption c and cell c belong
    // together even if columns were moved. A column that is not in the grid still gets an empty
    // caption, which keeps the later indexes in step.
    for (int c = 0; c < cols; ++c) {
        const int pos = MainGrid->GetColByColIndex(c);
        const TGridCol* col = pos >= 0 ? MainGrid->GridCol(pos) : nullptr;
        grid.captions << (col && !col->Caption().isEmpty() ? col->Caption() : pos >= 0 ? MainGrid->GetCells(pos, 0) : QString());
    }
    // Row 0 is added as blank cells so that the index in `cells` equals the grid row, and the row
    // number passed on below fits without an offset.
    for (int r = 0; r < MainGrid->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c)
            cells << (r == 0 ? QString() : MainGrid->GetGridCell(c, r));
        grid.cells << cells;
        // The grid may have more rows than BillRows; the extra ones get an empty serial text, so
        // both lists keep the same length.
        grid.serials << (r < int(BillRows.size()) ? BillRows[size_t(r)].SerialText : QString());
    }
    grid.goodsNameCol = ycb::bills::BillColumn(2);
    grid.quantityCol = ycb::bills::BillColumn(17);
    const int row = MainGrid->Row();
    if (tag == 10)
        ShowTSCPrintSetup(header, grid, row);
    else
        PrintTSCLabels(header, grid, tag == 1 ? row : 0, false);
}

void TfrmBaseBillForm::tbSetElectronicScaleClick()
{
    // Tested again because the function can be removed after the action was enabled.
    if (ScaleSetup())
        ScaleSetup()(this);
}

// Lets the user enter the quantity through the ware's auxiliary units, then writes quantity and
// price back and recalculates the line. When InputMoreUnitQty returns false, neither the row nor
// the grid has been touched.
void TfrmBaseBillForm::nMoreUnitQtyInputClick()
{
    const int row = MainGrid->Row();
    if (IsReadOnlyMode() || !RowHasWare(row))
        return;
    ycb::bills::BillRow& r = BillRows[size_t(row)];
    double quantity = ParseFloat(Cell(BillColumn(17), row));
    double price = ParseFloat(Cell(BillColumn(20), row));
    if (!InputMoreUnitQty(BillType, r.SelfID, ClientID, r.UnitID, quantity, price))
        return;
    CurRow = row;
    // Taken before the cell is overwritten, so CellText holds the previous quantity while
    // RecalcBillRow runs. Swapping these two steps would lose the old value.
    CellText = Cell(BillColumn(17), row);
    SetCell(BillColumn(17), row, RoundByKindText(dkQuantity, quantity));
    SetCell(BillColumn(20), row, RoundByKindText(dkPrice, price));
    int unitNo = 0;
    QString unitId, unitName;
    double rate = 1;
    // The line is switched to the ware's base unit. The shown name, UnitNo, UnitID and UnitRate
    // must change together, and before RecalcBillRow, which receives these rows. If the lookup
    // fails, the line keeps its former unit.
    if (ycb::GetWareBaseUnit(r.SelfID, unitNo, unitId, unitName, rate)) {
        SetCell(BillColumn(11), row, unitName);
        r.UnitNo = unitNo;
        r.UnitID = unitId;
        r.UnitRate = rate;
    }
    RecalcBillRow(MainGrid, BillRows, BillColumn(17), false);
    BillChanged = true;
    CurCol = 17;
    // Read again after the recalculation, so CellText matches what the quantity cell now shows.
    CellText = Cell(BillColumn(17), row);
    MainGrid->InvalidateTotals();
    MainGrid->update();
}

// An installed BarCodeInputBox takes over completely; the built-in window is the fallback. That
// window is not modal and is reused while it is open.
void TfrmBaseBillForm::tbInputBarCodeClick()
{
    if (!tbInputBarCode->isVisible() || !tbInputBarCode->isEnabled() || IsReadOnlyMode())
        return;
    if (BarCodeInputBox()) {
        BarCodeInputBox()(this, BillType);
        return;
    }
    // The search covers direct children alone and goes by object name, so a bill form finds its
    // own window and not one deeper in the tree.
    auto* window = findChild<TfrmBillBarCodeInput*>(QStringLiteral("frmBillBarCodeInput"), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new TfrmBillBarCodeInput(this);
    window->show();
    window->raise();
    window->activateWindow();
    window->edtBarCode->setFocus();
}

// Looks the code up and adds the ware found to the bill. False means either that no ware was
// found, which is reported here, or that AddWareToBill refused.
bool TfrmBaseBillForm::AddWareByCode(const QString& code, double quantity)
{
    QList<ycb::TBaseRecord> wares;
    if (!ycb::bills::LoadWareIntoRow(BillType, QString(), code, StockID, 1, wares)) {
        rowCommandWarn(QStringLiteral("没有找到该商品！"));
        return false;
    }
    // first() needs a filled list, so this must stay behind the successful LoadWareIntoRow.
    return AddWareToBill(MainGrid, BillRows, wares, quantity, false, false, false, 0, wares.first().SerialNo, false);
}

void TfrmBaseBillForm::nMenuInsertRowClick()
{
    // Row 0 holds the captions and is ruled out along with the unused rows. The size test has to
    // precede the access to BillRows, as the grid can be longer than the list.
    const int row = MainGrid->Row();
    if (IsReadOnlyMode() || row < 1 || size_t(row) >= BillRows.size() || !BillRows[size_t(row)].isUsed())
        return;
    ycb::bills::InsertBillRow(BillRows, RowGrid(), row);
    // The remembered text belonged to the cell before the rows moved, so it is dropped.
    CellText.clear();
    MainGrid->InvalidateTotals();
    MainGrid->update();
}

// Merges equal lines over the whole bill without asking first. The bill counts as changed
// afterwards even if no two lines matched.
void TfrmBaseBillForm::tbUniteSameRowClick()
{
    if (IsReadOnlyMode())
        return;
    ycb::bills::MergeSettings settings;
    settings.dropZeroLines = SysOption(173);
    settings.measureColumns = SessionSettings().BillFigureMode == 2;
    // Holds back grid updates while rows are merged. EndUpdate must follow before the totals are
    // formed and the grid is repainted.
    MainGrid->BeginUpdate();
    ycb::bills::MergeSameBillRows(RowGrid(), BillRows, settings);
    MainGrid->EndUpdate();
    BillChanged = true;
    SumBillTotals(MainGrid, BillRows);
    MainGrid->InvalidateTotals();
    MainGrid->update();
}

// Program-wide slot like ScaleSetup. Once filled, it replaces the built-in barcode window for
// every bill form, and receives the form and its bill type.
std::function<void(TfrmBaseBillForm* form, int billType)>& TfrmBaseBillForm::BarCodeInputBox()
{
    static std::function<void(TfrmBaseBillForm*, int)> box;
    return box;
}

// Program-wide slot for the scale driver. The function fills weight and amount and returns false
// when the reading failed; an empty slot is reported to the user in the same way.
std::function<bool(double& weight, double& amount)>& TfrmBaseBillForm::ScaleReader()
{
    static std::function<bool(double&, double&)> reader;
    return reader;
}

// Writes a scale reading into the current goods line. Tag 1 fills column 39 (gross), tag 2 column
// 40 (tare) and tag 3 the quantity in column 17.
void TfrmBaseBillForm::tbElectronicScale3Click(int tag)
{
    const int row = MainGrid->Row();
    if (IsReadOnlyMode() || !RowHasWare(row))
        return;
    double weight = 0, amount = 0;
    if (!ScaleReader() || !ScaleReader()(weight, amount)) {
        rowCommandWarn(QStringLiteral("读取电子称数量失败，请检查电子称是否正确连接!"));
        return;
    }
    // The price is derived from the reading: weight 2.5 and amount 20 give 8. With a weight of
    // zero the amount itself serves as the price, which avoids the division.
    const double price = std::abs(weight) > 1e-12 ? amount / weight : amount;
    CurRow = row;
    const int target = tag == 1 ? 39 : tag == 2 ? 40 : 17;
    CellText = Cell(BillColumn(target), row);
    SetCell(BillColumn(target), row, RoundByKindText(dkQuantity, weight));
    // The net weight is the quantity itself; gross and tare go through the weight columns.
    RecalcBillRow(MainGrid, BillRows, BillColumn(tag == 3 ? 17 : 39), false);
    // Mode 0, which is also the default when the setting is missing, takes amount and price from
    // the scale as well. In other modes the scale supplies just the weight, and the price comes
    // from the line.
    if (ReadClientIni(QStringLiteral("ElectronicScaleMode"), QStringLiteral("0"), QStringLiteral("ClientConfig")).trimmed()
        == QLatin1String("0")) {
        SetCell(BillColumn(21), row, RoundByKindText(dkAmount, amount));
        // The old price is kept in CellText before the new one is written, then the line is
        // recalculated a second time, now starting from the price column.
        CellText = Cell(BillColumn(20), row);
        SetCell(BillColumn(20), row, RoundByKindText(dkPrice, price));
        RecalcBillRow(MainGrid, BillRows, BillColumn(20), false);
    }
    BillChanged = true;
    MainGrid->InvalidateTotals();
    MainGrid->update();
}

// Ctrl+Enter inside the colour/size block moves on to the price column. True means the key was
// used; false leaves it to the family's handler.
bool TfrmBaseBillForm::JumpOutOfColorSizeColumns(int key, Qt::KeyboardModifiers modifiers)
{
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !(modifiers & Qt::ControlModifier))
        return false;
    const int n = SizeColorColumnCount;
    const int col = MainGrid->GetCurColIndex();
    // The block starts at design column 16 or, when placed at the end, at its own first column.
    // With three columns from 16 on, the jump works in 16, 17 and 18 but not in 19.
    const int first = ColorSizeBlockAtEnd ? ycb::bills::ColorSizeColumn(1) : 16;
    if (n <= 0 || col < first || col >= first + n)
        return false;
    MainGrid->SetColByColIndex(BillColumn(20));
    return true;
}

void TfrmBaseBillForm::ReadGridIntoRows()
{
    ycb::bills::ReadGridIntoRows(BillType, RowGrid(), BillRows, CostHidden);
}

void TfrmBaseBillForm::SetRowsStock(int warehouseDesignColumn, const QString& stockId, const QString& stockName)
{
    // The question is handed over as a callback, so the row code decides whether it needs asking.
    // An answer other than "myok", such as cancelling, counts as no.
    ycb::bills::SetRowsStock(RowGrid(), BillRows, warehouseDesignColumn, stockId, stockName, [] {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("当前启用了多仓库，是否改变所有行的仓库！"), QStringLiteral("myokcancel"),
                        answer);
        return answer == QLatin1String("myok");
    });
    MainGrid->update();
}

// The return value says whether the caller may go on; writeBack says whether the supplier is to be
// written to the goods records. This method only asks and does not write anything itself.
bool TfrmBaseBillForm::CheckWareSupplierPositions(const QString& supplierId, bool& writeBack)
{
    writeBack = false;
    // The check runs only with UsePos exactly "True" and a PosMode other than 0. A missing PosMode
    // defaults to 0 and so switches it off.
    if (GetSysParam(QStringLiteral("UsePos"), QString()) != QLatin1String("True")
        || GetSysParam(QStringLiteral("PosMode"), QStringLiteral("0")).trimmed() == QLatin1String("0"))
        return true;
    const QString position = ycb::GetFieldBySelfID(QStringLiteral("AAAAABY"), supplierId, QStringLiteral("PositionID"));
    const QStringList names = ycb::bills::WaresOffSupplierPosition(RowGrid(), BillRows, position, [](const QString& ware) {
        return ycb::GetFieldBySelfID(QStringLiteral("AAAAAFT"), ware, QStringLiteral("PositionID"));
    });
    if (names.isEmpty())
        return true;
    QApplication::beep();
    const QString word = GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位"));
    // Answer 1 goes on with writing back, answer 2 goes on without it, and any other answer stops
    // the caller.
    switch (AskYesNoCancel(this, QStringLiteral("提示"),
                           QStringLiteral("以下商品的") + word + QStringLiteral("和当前供应商不同，\r\n是否将当前供应商反写到商品资料库中？\r\n\r\n")
                               + names.join(QStringLiteral("\r\n")))) {
    case 1: writeBack = true; return true;
    case 2: return true;
    default: return false;
    }
}

// True has two sources: the user went to the existing line, or chose to ignore. The cursor moves
// only in the first case, so a caller cannot tell them apart by the result. False means no
// duplicate, option 161 off, or another answer.
bool TfrmBaseBillForm::AskGoToExistingWareRow(const QString& wareId, int row, int qtyColumn)
{
    if (!SysOption(161))
        return false;
    const int existing = ycb::bills::FindBillWareRow(RowGrid(), BillRows, wareId);
    // Zero or less means not found, and a hit on the row being edited is no duplicate.
    if (existing <= 0 || existing == row)
        return false;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("录入的商品已经存在，是否转到该商品行！"), QStringLiteral("myyesnoignore"),
                    answer);
    if (answer == QLatin1String("myok")) {
        MainGrid->SetRow(existing);
        MainGrid->SetColByColIndex(qtyColumn);
        return true;
    }
    return answer == QLatin1String("myignore");
}

void TfrmBaseBillForm::UpdateWareSupplier(const QString& supplierId)
{
    // Without a supplier or without goods there is nothing to update, and the server is not
    // called. The ids travel as one text, separated by line feeds.
    QStringList wares;
    ycb::bills::ListBillWareIds(RowGrid(), BillRows, wares);
    if (supplierId.isEmpty() || wares.isEmpty())
        return;
    // Refusals are not the save's business: the bill is posted already.
    CallServerByName(QStringLiteral("UpdateWareSupplier"), {supplierId, wares.join(QLatin1Char('\n')), 0});
}

namespace ycb::bills {

bool CheckBillAuditDone(const QString& companyId, int billType, int billId, const QString& billNumber)
{
    // Option 40 is not tested here; the decision rests wholly with BillAuditLevelsSigned.
    if (BillAuditLevelsSigned(companyId, billType, billId))
        return true;
    QApplication::beep();
    QString answer;
    ShowMessageForm(QStringLiteral("错误"),
                    QStringLiteral("编号为:[") + billNumber + QStringLiteral("]的单据启用了多级审核，该张单据未审核完成！"),
                    QStringLiteral("myok"), answer, QStringLiteral("stop"));
    return false;
}

namespace rowchecks {

// Joined from three parts so that the separator is never read as part of a date format. Month and
// day get two digits: 5 March 2024 gives 2024-03-05.
QString formatDay(const QDate& date, QChar sep)
{
    return date.toString(QStringLiteral("yyyy")) + sep + date.toString(QStringLiteral("MM")) + sep
           + date.toString(QStringLiteral("dd"));
}

// Year, month and day parts to a date; parts that make no date give today.
QDate partsToDay(const QStringList& parts)
{
    // Three readable numbers are not enough, they must also form a real day: 2024, 2, 30 fails
    // isValid and falls through to today.
    if (parts.size() == 3) {
        bool a = false, b = false, c = false;
        const QDate d(parts[0].toInt(&a), parts[1].toInt(&b), parts[2].toInt(&c));
        if (a && b && c && d.isValid())
            return d;
    }
    return QDate::currentDate();
}

// Returns the day part as text: for 2024 and 02 it is 01, or 29 with endOfMonth.
QString dayOfMonth(const QString& year, const QString& month, bool endOfMonth)
{
    return endOfMonth ? GetDaysInMonthText(year, month) : QStringLiteral("01");
}

} // namespace rowchecks

bool CheckGridDateCell(BillRowGrid& grid, int row, int designColumn)
{
    const QString text = grid.cell(designColumn, row);
    if (text.trimmed().isEmpty())
        return true;
    if (IsInvalidDateText(text)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("日期输入错误，正确格式应该是：2000-01-01"), QStringLiteral("myok"),
                        answer);
        grid.setCell(designColumn, row, QString());
        return false;
    }
    // The fifth character of a yyyy-MM-dd text, which is the hyphen.
    const QChar sep = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).at(4);
    // Rebuilt by position, so the typed separators are replaced whatever they were: 2024/03/15
    // becomes 2024-03-15. This relies on a four-digit year and two-digit month, hence the validity
    // test must come first.
    QString fixed = text.mid(0, 4) + sep + text.mid(5, 2);
    // Ten characters or more include a day. A shorter text such as 2024/03 stays a year and month,
    // 2024-03.
    if (text.size() >= 10)
        fixed += sep + text.mid(8, 2);
    grid.setCell(designColumn, row, fixed);
    return true;
}

QString ExpandDateText(const QString& text, bool endOfMonth, QChar sep)
{
    const int len = int(text.size());
    // A complete, valid date is returned as typed; its separator is not changed to `sep`.
    if (len == 10 && !IsInvalidDateText(text))
        return text;
    if (len < 6)
        return QString();
    QString result;
    // If converting the parts throws invalid_argument, the text counts as unusable and the caller
    // receives an empty one instead of the exception.
    try {
        if (text.contains(sep)) {
            if (len == 7 && text.startsWith(QLatin1Char('2'))) {
                const QString y = text.mid(0, 4), m = text.mid(5, 2);
                // 2024-02 gives 2024-02-01, or 2024-02-29 with endOfMonth; with option 167 it
                // stays 2024-02.
                result = SysOption(167) ? y + sep + m : y + sep + m + sep + rowchecks::dayOfMonth(y, m, endOfMonth);
            } else {
                // Also completes single digits: 2024-3-5 is split into three parts and comes back
                // as 2024-03-05.
                result = rowchecks::formatDay(rowchecks::partsToDay(text.split(sep)), sep);
            }
        } else {
            QStringList parts;
            if (len == 8) {
                parts = {text.mid(0, 4), text.mid(4, 2), text.mid(6, 2)};
            } else if (len == 6 && text.startsWith(QLatin1Char('2'))) {
                parts = {text.mid(0, 4), text.mid(4, 2), rowchecks::dayOfMonth(text.mid(0, 4), text.mid(4, 2), endOfMonth)};
            } else if (len == 6) {
                bool ok = false;
                // Two-digit years below 50 belong to the 2000s, the others to the 1900s: 150315
                // gives 2015-03-15 and 991231 gives 1999-12-31.
                const int yy = text.mid(0, 2).toInt(&ok);
                parts = {ok ? QString::number(yy < 50 ? 2000 + yy : 1900 + yy) : text.mid(0, 2), text.mid(2, 2), text.mid(4, 2)};
            }
            result = rowchecks::formatDay(rowchecks::partsToDay(parts), sep);
        }
    } catch (const std::invalid_argument&) {
        return QString();
    }
    // Last gate for the assembled text, needed above all for the year-month branch, which joins
    // its pieces without building a QDate.
    return IsInvalidDateText(result) ? QString() : result;
}

} // namespace ycb::bills
