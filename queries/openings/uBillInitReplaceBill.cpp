/*
 * Loads, edits and saves the opening off-book stock lines of one partner in a grid window, and
 * edits a single such line in a dialog. Lines is the working copy and the grid its view: ShowLines
 * rewrites the cells from Lines, and LeaveCell carries typed text back. OpenInitReplaceBill sets
 * the IDs first, since LoadLines asks the server with them. Saving runs CheckLines, sends the
 * lines under one tag and then commits that tag. The dialog keeps its own copy of the values,
 * which reaches the caller only when it is accepted.
 */
#include "queries/openings/uBillInitReplaceBill.h"

#include "bills/entry/EntryCalls.h"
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
#include "core/lookup/WareUtils.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

using ReplaceBill = TfrmBillInitReplaceBill;
const QString kReplaceCaption = QStringLiteral("期初建账【账外商品】");

// The message form hands back the pressed button through answer; a plain notice has no use for it.
void tellReplaceError(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("error"));
}

} // namespace

// Gives an empty string when the query fails, finds no record or the record lacks the field.
// Callers refuse a negative quantity only on "0", so an empty flag refuses nothing. The company
// argument takes no part in the lookup.
QString StockTypeNegativeFlag(const QString&, const QString& typeId)
{
    TClientDataSet row;
    if (ycb::entry::SrvQueryBasicRecord(row, QLatin1Char('T'), typeId) < 0 || !row.Active() || row.IsEmpty())
        return QString();
    const TField* f = row.FindField(QStringLiteral("negative"));
    return f ? f->AsString().trimmed() : QString();
}

TfrmBillInitReplaceBill::TfrmBillInitReplaceBill(QWidget* parent) : TfrmBaseBillForm(parent)
{
    setObjectName(QStringLiteral("frmBillInitReplaceBill"));
    setWindowTitle(QStringLiteral("录入期初借进借出数据"));
    ycb::openings::KeepBillFrameOnly(*this, {tbAdd, tbDel, tbSave, tbExit});
    tbSave->setText(QStringLiteral("保存"));
    // Drops the connections the base class made from these actions to this window; otherwise a
    // click would run the base handler as well as the one connected below. Saving needs no such
    // step, because tbSaveClick is overridden.
    tbAdd->disconnect(this);
    tbDel->disconnect(this);
    connect(tbAdd, &QAction::triggered, this, [this] { PickForColumn(MainGrid->GetCurColIndex(), MainGrid->Row()); });
    connect(tbDel, &QAction::triggered, this, &ReplaceBill::DeleteLine);
    nMenuDeleteRow->disconnect(this);
    connect(nMenuDeleteRow, &QAction::triggered, this, &ReplaceBill::DeleteLine);
    edtClient = ycb::openings::AddPartnerHeader(*this);

    const QStringList captions{QStringLiteral("序号"), QStringLiteral("商品名称"), QStringLiteral("商品编号"), QStringLiteral("生产日期"),
                               QStringLiteral("批号"), QStringLiteral("库存类型"), QStringLiteral("参考数量"), QStringLiteral("数量")};
    // One flag per column, addressed by the Col values, so the vectors must keep the length
    // cCount.
    std::vector<int> shown(cCount, 1), system(cCount, 0), readOnly(cCount, 0), fixed(cCount, 0);
    system[cReferQty] = SysOption(24) ? 0 : 1;
    const bool apparel = ycb::openings::ColourSizeProfile();
    // With colour/size profiles the quantities are totals worked out by mnOrderNoClick, so typing
    // into them is barred.
    readOnly[cReferQty] = readOnly[cQuantity] = apparel ? 1 : 0;
    MainGrid->SetupGridCols(cCount, QStringList(), captions, {}, shown, system, readOnly, fixed);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    // Col values are column indexes, while GridCol and HideCol take what GetColByColIndex returns
    // for them. Passing a Col value straight in would rely on the two being equal.
    for (int c : {int(cName), int(cCode), int(cType)})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctButton);
    TGridCol* date = MainGrid->GridCol(MainGrid->GetColByColIndex(cProduced));
    date->SetControlType(ctDate);
    date->SetDataTypePro(dpDate);
    for (int c : {int(cReferQty), int(cQuantity)})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetDataTypePro(dpQuantity);
    if (apparel)
        MainGrid->GridCol(MainGrid->GetColByColIndex(cQuantity))->SetControlType(ctButton);
    if (!SysOption(24))
        MainGrid->HideCol(MainGrid->GetColByColIndex(cReferQty));
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { gridKey(key); };
    // Shared by double click and cell button. A quantity cell leads to the colour/size entry,
    // which returns at once when the profile is off; date, batch and reference quantity do nothing
    // here.
    const auto pick = [this](QObject*) {
        const int col = MainGrid->GetCurColIndex();
        if (col == cName || col == cCode || col == cType)
            PickForColumn(col, MainGrid->Row());
        else if (col == cQuantity)
            mnOrderNoClick(MainGrid->Row());
    };
    auto* colorSize = new QAction(QStringLiteral("商品") + ycb::openings::SerialTerm(), this);
    colorSize->setObjectName(QStringLiteral("mnOrderNo"));
    colorSize->setShortcut(QKeySequence(Qt::Key_F3));
    colorSize->setVisible(false);
    addAction(colorSize);
    connect(colorSize, &QAction::triggered, this, [this] { mnOrderNoClick(MainGrid->Row()); });
    MainGrid->OnDblClick = pick;
    MainGrid->OnButtonClick = pick;
    // The target cell passed in is ignored. The grid's own column and row still name the cell
    // being left, and that is the one whose text must be stored.
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) { LeaveCell(MainGrid->GetCurColIndex(), MainGrid->Row()); };
    InitDone = true;
}

TfrmBillInitReplaceBill::~TfrmBillInitReplaceBill()
{
    ycb::openings::RestoreBillRowCount(MainGrid);
}

// Needs CompanyID and ClientID. Lines is cleared only after the call has returned and the dataset
// is active, so a failed load leaves the earlier lines as they were.
bool TfrmBillInitReplaceBill::LoadLines()
{
    TClientDataSet rows;
    int r = 0;
    try {
        r = ycb::openings::SrvPrepareOffBookStock(rows, CompanyID, ClientID);
    } catch (...) {
        tellReplaceError(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"));
        return false;
    }
    if (r == -100) {
        tellReplaceError(QStringLiteral("参数类型不正确。"));
        return false;
    }
    if (!rows.Active())
        return false;
    Lines.clear();
    const auto text = [&rows](const char* f) { return rows.FieldByName(QString::fromUtf8(f)).AsString(); };
    // The values are placed by position and must follow the member order of Line: eight texts,
    // then B_ID into ClientID, P_ID into WareID, R_ID into TypeID, then the negative flag. All are
    // strings, so the compiler would not notice two of them swapped. Cells is left out and starts
    // null.
    for (rows.First(); !rows.Eof(); rows.Next())
        Lines.push_back({text("单位名称"), text("商品名称"), text("商品编号"), text("生产日期"), text("批号"), text("库存类型"),
                         text("参考数量"), text("数量"), text("B_ID"), text("P_ID"), text("R_ID"), text("negative")});
    return true;
}

void TfrmBillInitReplaceBill::ShowLines()
{
    MainGrid->ClearAllRows();
    // Row 0 is the header, so n lines need n + 1 rows, and one more stays blank for the next
    // goods. With 3 lines the result is max(28, 5) = 28; with 30 lines it is 32, where rows 1 to
    // 30 are filled and row 31 is free.
    MainGrid->SetRowCount(std::max(28, int(Lines.size()) + 2));
    for (size_t i = 0; i < Lines.size(); ++i) {
        const Line& l = Lines[i];
        const int row = int(i) + 1;
        MainGrid->SetGridCell(cRowNo, row, QString::number(row));
        MainGrid->SetGridCell(cName, row, l.WareName);
        MainGrid->SetGridCell(cCode, row, l.WareCode);
        MainGrid->SetGridCell(cProduced, row, l.ProduceDate);
        MainGrid->SetGridCell(cBatch, row, l.BlockNumber);
        MainGrid->SetGridCell(cType, row, l.TypeName);
        MainGrid->SetGridCell(cReferQty, row, l.ReferQuantity);
        MainGrid->SetGridCell(cQuantity, row, l.Quantity);
    }
    // Line n sits in row n, so this selects the last line, which after a goods pick is the one
    // just added.
    if (!Lines.empty())
        MainGrid->SetRow(int(Lines.size()));
    MainGrid->SetColByColIndex(cName);
}

void TfrmBillInitReplaceBill::PickForColumn(int col, int row)
{
    ycb::TBaseArray picks;
    if (col == cName || col == cCode) {
        const QString text = MainGrid->GetGridCell(col, row).trimmed();
        const QChar mode = text.isEmpty() ? QLatin1Char('0') : (col == cName ? QLatin1Char('1') : QLatin1Char('2'));
        if (!SelectBasic(QLatin1Char('P'), mode, col == cCode ? text : QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
            return;
        const ycb::TBaseRecord& g = picks[0];
        // A goods may appear once in this window: picking one that is already listed ends here
        // without a message. Only the goods ID is compared, not batch, date or stock type.
        for (const Line& l : Lines)
            if (l.WareID == g.SelfID.trimmed())
                return;
        Line l;
        // The new line is appended whatever row was current. Its stock type and quantity start
        // empty, and CheckLines will not let it through without a stock type.
        l.PartnerName = ClientName, l.WareName = g.LongName, l.WareCode = g.CodeName, l.ClientID = ClientID, l.WareID = g.SelfID.trimmed();
        Lines.push_back(l);
    } else if (col == cType) {
        const int i = lineOfRow(row);
        if (i < 0)
            return;
        if (!SelectBasic(QLatin1Char('T'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
            return;
        Line& l = Lines[size_t(i)];
        l.TypeName = picks[0].LongName;
        l.TypeID = picks[0].SelfID.trimmed();
        // The flag is kept with the line, so that CheckLines can judge a negative quantity without
        // asking the server again. It must change together with TypeID.
        l.Negative = StockTypeNegativeFlag(CompanyID, l.TypeID);
    } else {
        return;
    }
    // Hiding the grid spares the repainting of each cell while it is refilled. A hidden widget
    // loses the keyboard focus, hence the setFocus at the end.
    MainGrid->hide();
    ShowLines();
    MainGrid->show();
    MainGrid->setFocus();
}

// Removes the line from the working copy only; no server call is made here. Rows without a line,
// such as the header and the blank ones, are ignored.
void TfrmBillInitReplaceBill::DeleteLine()
{
    const int i = lineOfRow(MainGrid->Row());
    if (i < 0)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("警告"), QStringLiteral("删除后不能恢复, 是否删除？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("warning"));
    // The yes button of a "myyesno" form also answers "myok"; every other answer keeps the line.
    if (answer != QLatin1String("myok"))
        return;
    Lines.erase(Lines.begin() + i);
    // A full redraw is needed because the lines below move up by one, and with them their row
    // numbers.
    ShowLines();
}

void TfrmBillInitReplaceBill::LeaveCell(int col, int row)
{
    // Quantities are normalised as the cell is left: the sign is dropped and the value rounded as
    // a quantity, so a typed -3 turns into 3. A blank cell stays blank.
    if (col == cQuantity || col == cReferQty) {
        const QString t = MainGrid->GetGridCell(col, row).trimmed();
        if (!t.isEmpty())
            MainGrid->SetGridCell(col, row, RoundByKindText(dkQuantity, std::abs(ParseFloat(t))));
    }
    const int i = lineOfRow(row);
    if (i < 0)
        return;
    Line& l = Lines[size_t(i)];
    // The name belongs to the goods ID that was picked, so typed text may not replace it.
    // Redrawing from Lines puts the old name back, and the return keeps the rest of the row from
    // being copied.
    if (col == cName && l.WareName != MainGrid->GetGridCell(cName, row)) {
        ShowLines();
        return;
    }
    // These four cells are copied whichever column was left. Name, code and stock type are not,
    // since they change only through a picker that also sets their IDs.
    l.ProduceDate = MainGrid->GetGridCell(cProduced, row);
    l.BlockNumber = MainGrid->GetGridCell(cBatch, row);
    l.ReferQuantity = MainGrid->GetGridCell(cReferQty, row);
    l.Quantity = MainGrid->GetGridCell(cQuantity, row);
}

// Makes Enter walk through the line: goods, date, batch, stock type, quantities, next row. Setting
// key to 0 marks the key as used up, and LeaveCell runs first so that the typed text is stored
// before the cursor moves.
void TfrmBillInitReplaceBill::gridKey(int& key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    const int row = MainGrid->Row(), col = MainGrid->GetCurColIndex();
    LeaveCell(col, row);
    if (col == cName || col == cCode) {
        // Only a row without a line opens the goods picker; on a filled row Enter just moves on to
        // the date.
        if (lineOfRow(row) < 0)
            PickForColumn(col, row);
        MainGrid->SetColByColIndex(cProduced);
    } else if (col == cProduced || col == cBatch) {
        // Relies on cProduced, cBatch and cType being neighbours in Col: 3 leads to 4, and 4 to 5.
        MainGrid->SetColByColIndex(col + 1);
    } else if (col == cType) {
        if (lineOfRow(row) >= 0)
            PickForColumn(col, row);
        MainGrid->SetColByColIndex(cReferQty);
    } else {
        if (col == cQuantity)
            mnOrderNoClick(row);
        // On the last row a new one is added only if the current row holds a line, so repeated
        // Enter cannot pile up blank rows.
        if (row == MainGrid->RowCount() - 1) {
            if (lineOfRow(row) < 0)
                return;
            MainGrid->SetRowCount(MainGrid->RowCount() + 1);
        }
        MainGrid->SetRow(row + 1);
        MainGrid->SetColByColIndex(cName);
    }
}

void TfrmBillInitReplaceBill::mnOrderNoClick(int row)
{
    const int i = lineOfRow(row);
    if (i < 0 || !ycb::openings::ColourSizeProfile())
        return;
    Line& l = Lines[size_t(i)];
    ycb::bills::LoadStockColorSizes(QLatin1Char('R'), l.TypeID, ClientID, l.Cells, l.WareID);
    double total = 0;
    // When the entry is not confirmed, the line's quantity and both cells stay as they were.
    if (!InputColorSizeQuantity(QLatin1Char('R'), 1, l.WareID, l.TypeID, ClientID, 1, l.Cells, total))
        return;
    l.Quantity = RoundByKindText(dkQuantity, total);
    l.ReferQuantity = QStringLiteral("0");
    // The cells must be written along with the line: LeaveCell later copies the cells back into
    // Lines, and stale text would overwrite the new total.
    MainGrid->SetGridCell(cQuantity, row, l.Quantity);
    MainGrid->SetGridCell(cReferQty, row, l.ReferQuantity);
}

// Stops at the first line that breaks a rule and shows one message for it. An empty list is
// refused without a message.
bool TfrmBillInitReplaceBill::CheckLines()
{
    if (Lines.empty())
        return false;
    for (const Line& l : Lines) {
        // Rounding comes before the zero test, so an amount too small to survive it counts as
        // zero.
        const double qty = RoundByKind(dkQuantity, ParseFloat(l.Quantity));
        if (l.TypeID.isEmpty()) {
            tellReplaceError(QStringLiteral("【库存类型】不能为空。"));
            return false;
        }
        if (qty == 0) {
            tellReplaceError(QStringLiteral("商品的【期初数量】不能为零。"));
            return false;
        }
        // Only the flag "0" forbids a negative quantity; an empty flag lets it pass.
        if (qty < 0 && l.Negative == QLatin1String("0")) {
            tellReplaceError(QStringLiteral("本【库存类型】不允许【期初数量】为负数。"));
            return false;
        }
    }
    return true;
}

bool TfrmBillInitReplaceBill::SaveLines()
{
    if (!CheckLines())
        return false;
    // All lines of this save carry the same tag, and the commit at the end names them by that tag
    // alone.
    const QString tag = ycb::openings::NewSaveTag();
    int n = 0;
    for (const Line& l : Lines) {
        // Counts from 1 to match the row numbers in the grid, as the message below quotes it.
        ++n;
        const ycb::openings::TOffBookKey key{QString(), l.WareID, l.TypeID, l.ProduceDate, l.BlockNumber};
        const int r = ycb::openings::SrvSaveOffBookLine(CompanyID, key, tag, ParseFloat(l.Quantity), ParseFloat(l.ReferQuantity));
        if (r == -130) {
            ycb::openings::TellError(QStringLiteral("第%1行的商品不可以使用参考数量功能！").arg(n));
            return false;
        }
        if (r < 0)
            return false;
        // A positive result serves as the key under which the line's colour/size quantities are
        // stored, so they can be saved only after the line itself. Lines whose Cells is null have
        // nothing to add.
        if (r > 0 && ycb::openings::ColourSizeProfile() && l.Cells)
            ycb::bills::SaveStockColorSizes(QLatin1Char('R'), r, l.Cells.get());
    }
    // This step binds the tagged lines to the partner. Each early return above skips it, leaving
    // the tag uncommitted.
    if (ycb::openings::SrvCommitOffBookLines(CompanyID, ClientID, tag) < 0) {
        tellReplaceError(QStringLiteral("保存数据失败，请检查网络是否正确连接。"));
        return false;
    }
    return true;
}

void TfrmBillInitReplaceBill::tbSaveClick()
{
    // A toolbar click need not leave the current cell, so its text is stored here before the lines
    // are checked.
    LeaveCell(MainGrid->GetCurColIndex(), MainGrid->Row());
    if (!SaveLines())
        return;
    // Must be set before close, because closeEvent reads it to decide whether to ask about unsaved
    // lines.
    Saved = true;
    close();
}

void TfrmBillInitReplaceBill::closeEvent(QCloseEvent* event)
{
    const auto mayClose = [this] {
        // The tests run left to right: with no lines or after a save there is nothing to ask, and
        // only otherwise does the question appear, with SaveLines as the action for saving.
        return Lines.empty() || Saved || ycb::openings::MayCloseUnsaved(this, windowTitle(), [this] { return SaveLines(); });
    };
    if (ycb::openings::AllowClose(event, mayClose, m_closing, OnClosed))
        TfrmBaseBillForm::closeEvent(event);
}

// Returns null if the lines cannot be loaded; the window is then deleted without having been
// shown.
TfrmBillInitReplaceBill* OpenInitReplaceBill(const QString& clientName, const QString& clientId, const QString& companyId,
                                             std::function<void()> onClosed)
{
    auto* w = new TfrmBillInitReplaceBill;
    w->CompanyID = companyId;
    w->OnClosed = std::move(onClosed);
    w->ClientID = clientId;
    w->ClientName = clientName;
    if (!w->LoadLines()) {
        // Cleared before the delete, so that a window which never opened cannot report itself as
        // closed.
        w->OnClosed = nullptr;
        delete w;
        return nullptr;
    }
    w->setWindowTitle(kReplaceCaption);
    w->lblCaption->setText(kReplaceCaption);
    QCoreApplication::processEvents();
    w->edtClient->setText(clientName);
    w->ShowLines();
    w->ShowForm();
    return w;
}

// ---------------------------------------------------------------------------------- the line editor

TfrmEditReplaceIniStock::TfrmEditReplaceIniStock(const TReplaceLineEdit& v, QWidget* parent) : TfrmBaseForm(parent), Values(v)
{
    setObjectName(QStringLiteral("frmEditReplaceIniStock"));
    setWindowTitle(QStringLiteral("修改期初账外库存"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Each entry points at the member to fill, so one loop can create all seven edits. The order
    // matters: the tag counted along gives the object name, the grid row (tag - 1) and the value
    // that eventFilter tests.
    const struct {
        TExEdit** edit;
        const char* caption;
    } fields[] = {{&Edit1, "往来单位："}, {&Edit2, "商品全名："}, {&Edit3, "库存类型："}, {&Edit4, "生产日期："},
                  {&Edit5, "批    号："}, {&Edit6, "期初数量："}, {&Edit7, "参考数量："}};
    int tag = 1;
    for (const auto& f : fields) {
        auto* label = new QLabel(QString::fromUtf8(f.caption), this);
        *f.edit = new TExEdit(this);
        (*f.edit)->setObjectName(QStringLiteral("Edit%1").arg(tag));
        (*f.edit)->setProperty("ycbTag", tag);
        (*f.edit)->installEventFilter(this);
        grid->addWidget(label, tag - 1, 0);
        grid->addWidget(*f.edit, tag - 1, 1);
        // The seventh caption is kept because it has to be hidden together with its edit.
        if (tag == 7)
            Label7 = label;
        ++tag;
    }
    Edit4->setInputMask(QStringLiteral("9999-99-99"));
    Edit1->OnButtonClick = [this](QObject*) { PickPartner(); };
    Edit2->OnButtonClick = [this](QObject*) { PickGoods(); };
    Edit3->OnButtonClick = [this](QObject*) { PickStockType(); };
    Edit6->OnButtonClick = [this](QObject*) { PickQuantity(); };
    Edit1->setText(v.ClientName);
    Edit2->setText(v.WareName);
    Edit3->setText(v.StockTypeName);
    // A line without a date opens with today's, in the year-month-day form that fits the mask.
    // Clearing the field gives an empty date again on confirmation.
    Edit4->setText(v.ProduceDate.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : v.ProduceDate);
    Edit5->setText(v.BlockNumber);
    Edit6->setText(RoundByKindText(dkQuantity, v.Quantity));
    Edit7->setText(RoundByKindText(dkQuantity, v.ReferQuantity));
    // With colour/size profiles the figure is the total from PickQuantity and is not typed.
    Edit6->setReadOnly(ycb::openings::ColourSizeProfile());
    // The hidden edit keeps its text, and btnOKClick still reads it, so an existing reference
    // quantity survives the edit.
    if (!SysOption(24)) {
        Label7->hide();
        Edit7->hide();
    }
    ycb::openings::AddDialogButtons(this, layout, QStringLiteral("确认"), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditReplaceIniStock::btnOKClick);
}

// Starts a chain: partner, goods, stock type, then the focus goes to the date. Cancelling a picker
// ends the chain there and keeps what was chosen before it. The chosen IDs go into the New fields,
// so the caller can still see the original ones.
void TfrmEditReplaceIniStock::PickPartner()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    Edit1->setText(picks[0].LongName);
    Values.NewClientID = picks[0].SelfID.trimmed();
    PickGoods();
}

void TfrmEditReplaceIniStock::PickGoods()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    Edit2->setText(picks[0].LongName);
    Values.NewWareID = picks[0].SelfID.trimmed();
    PickStockType();
}

void TfrmEditReplaceIniStock::PickStockType()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('T'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    Edit3->setText(picks[0].LongName);
    Values.NewStockTypeID = picks[0].SelfID.trimmed();
    // Must follow the newly chosen type, as btnOKClick tests this flag against the quantity.
    Values.Negative = StockTypeNegativeFlag(QString(), Values.NewStockTypeID);
    Edit4->setFocus();
}

void TfrmEditReplaceIniStock::PickQuantity()
{
    if (!ycb::openings::ColourSizeProfile())
        return;
    double total = 0;
    if (InputColorSizeQuantity(QLatin1Char('R'), 1, Values.WareID, Values.StockTypeID, Values.ClientID, 1, Values.Cells, total))
        Edit6->setText(RoundByKindText(dkQuantity, total));
}

// Every refusal returns before accept, so the dialog stays open with the typed text. Values may
// already hold the new quantities by then, which does no harm to the caller, who receives them
// only after acceptance.
void TfrmEditReplaceIniStock::btnOKClick()
{
    const double refer = ParseFloat(Edit7->text()), qty = ParseFloat(Edit6->text());
    if (ycb::IsInputOutOfRange(refer, qty))
        return;
    Values.Quantity = RoundByKind(dkQuantity, qty);
    Values.ReferQuantity = RoundByKind(dkQuantity, refer);
    if (Values.Quantity == 0)
        return tellReplaceError(QStringLiteral("【期初数量】不能为零!"));
    if (Values.Quantity < 0 && Values.Negative == QLatin1String("0"))
        return tellReplaceError(QStringLiteral("本【库存类型】不允许【期初数量】为负数!"));
    // The mask leaves its dashes in an empty date.
    const QString date = Edit4->text().trimmed();
    Values.ProduceDate = date.contains(QRegularExpression(QStringLiteral("\\d"))) ? date : QString();
    Values.BlockNumber = Edit5->text().trimmed();
    accept();
}

// Double click opens the picker of fields 1, 2, 3 and 6. Enter does so for the first three only
// and otherwise moves to the next field.
bool TfrmEditReplaceIniStock::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<TExEdit*>(watched);
    if (edit && event->type() == QEvent::MouseButtonDblClick) {
        if (edit == Edit1)
            PickPartner();
        else if (edit == Edit2)
            PickGoods();
        else if (edit == Edit3)
            PickStockType();
        else if (edit == Edit6)
            PickQuantity();
    } else if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int tag = edit->property("ycbTag").toInt();
            if (tag == 1)
                PickPartner();
            else if (tag == 2)
                PickGoods();
            else if (tag == 3)
                PickStockType();
            else
                focusNextChild();
            // Enter ends here; passed on, it could reach the dialog and press its default button.
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Leaves v untouched and returns false when the dialog is cancelled.
bool EditInitReplaceStockLine(TReplaceLineEdit& v)
{
    TfrmEditReplaceIniStock dlg(v);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    v = dlg.Values;
    return true;
}
