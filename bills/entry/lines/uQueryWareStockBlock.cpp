/*
 * Lists the stock batches of one ware in a modal window, so that a bill line can take one of them
 * or the opening batches can be edited. SelectWareStockBlock copies the filters into the form,
 * then calls SetupWindow, which picks the table and the columns, and LoadBlocks, which fills the
 * grid from the server. Each batch occupies the same row number in the visible grid and in its
 * link grid, which holds ids, the price and serials that the other methods read back. Choosing a
 * row copies it into Result and sets Chosen. Adding and editing pass through the EditWareJobPrice
 * dialog and putJobValues; for opening batches SaveBlocks then clears the server's batches, writes
 * the grid rows again and reloads.
 */
#include "bills/entry/lines/uQueryWareStockBlock.h"

#include "bills/entry/lines/uEditWareJobPrice.h"

#include "bills/entry/EntryCalls.h"
#include "bills/entry/pictures/uEditStockBatchPicture.h"
#include "bills/framework/BillGridColumns.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// Logical columns of the batch grid (kinds 'G' and 'I').
enum : int {
    // These are design indexes, so the captions in setupColumns must stand in this same order. The
    // four figure columns are consecutive, 14 to 17, and the code reaches the middle two as
    // cFigure1 + 1 and cFigure1 + 2.
    cBatch = 0, cQty = 1, cPrice = 2, cAmount = 3, cProduce = 4, cLifeDays = 5, cOverdue = 6, cBlock = 7,
    cGerm = 8, cInspect = 9, cSupplier = 10, cBuyDate = 11, cArea = 12, cMaker = 13, cFigure1 = 14, cFigure4 = 17
};
// Link columns.
enum : int { lSerial = 1, lIndex = 2, lStock = 3, lPosition = 4, lPrice = 5, lOrder = 6, lSupplier = 7 };

// Used by both the legend and the rows in LoadBlocks, so the two match.
const unsigned kNearExpiryColour = 9948159;

// The parent owns the label, so the form keeps plain pointers and deletes none of them.
QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Gives an empty text when the result set has no such column, so a cell stays blank instead of the
// load failing.
QString field(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

// As field(), with 0 for an absent column; a result without ColorStatus therefore leaves its rows
// uncoloured.
double number(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsFloat() : 0.0;
}

} // namespace

// Builds the widgets and handlers only. Mode, Kind and the filters are assigned after
// construction, so whatever depends on them belongs in SetupWindow, and the handlers read Mode
// when they run.
TfrmQueryWareStockBlock::TfrmQueryWareStockBlock(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareStockBlock"));
    auto* v = new QVBoxLayout(this);
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("TBToolbar1"));
    auto item = [&](const char* name, const QString& caption) {
        QAction* a = Toolbar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    tbSelect = item("tbSelect", QStringLiteral("确定"));
    tbAdd = item("tbAdd", QStringLiteral("增加"));
    tbEdit = item("tbEdit", QStringLiteral("修改"));
    tbDel = item("tbDel", QStringLiteral("删除"));
    tbGraph = item("tbGraph", QStringLiteral("批次图片"));
    tbExit = item("tbExit", QStringLiteral("退出"));
    v->addWidget(Toolbar);

    auto* head = new QGridLayout;
    PName_Label = label(this, QStringLiteral("PName_Label"), QStringLiteral("商  品："));
    WareInfo_Label = label(this, QStringLiteral("WareInfo_Label"), QString());
    KName_Label = label(this, QStringLiteral("KName_Label"), QString());
    Ktype_Label = label(this, QStringLiteral("Ktype_Label"), QString());
    Label1 = label(this, QStringLiteral("Label1"), QString());
    Pos_Label = label(this, QStringLiteral("Pos_Label"), QString());
    lblProducingArea = label(this, QStringLiteral("lblProducingArea"), QStringLiteral("产　地："));
    ProducingArea_Label = label(this, QStringLiteral("ProducingArea_Label"), QString());
    head->addWidget(PName_Label, 0, 0);
    head->addWidget(WareInfo_Label, 0, 1);
    head->addWidget(KName_Label, 0, 2);
    head->addWidget(Ktype_Label, 0, 3);
    head->addWidget(Label1, 1, 0);
    head->addWidget(Pos_Label, 1, 1);
    head->addWidget(lblProducingArea, 1, 2);
    head->addWidget(ProducingArea_Label, 1, 3);
    auto* legend = new QHBoxLayout;
    auto* expired = label(this, QStringLiteral("shpExpired"), QStringLiteral("已过期"));
    expired->setStyleSheet(QStringLiteral("QLabel { border-left: 14px solid red; padding-left: 4px; }"));
    auto* near = label(this, QStringLiteral("shpNearExpiry"), QStringLiteral("近效期"));
    near->setStyleSheet(QStringLiteral("QLabel { border-left: 14px solid %1; padding-left: 4px; }")
                            .arg(tcolor(kNearExpiryColour).name()));
    legend->addWidget(expired);
    legend->addWidget(near);
    legend->addStretch(1);
    head->addLayout(legend, 2, 0, 1, 4);
    v->addLayout(head);

    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The link grid carries what is not shown, such as the batch index and the supplier id. Code
    // that moves or clears a row has to keep both grids in step.
    MainGrid->SetCreateLinkGrid(true);
    // The whole row is the selection and cells cannot be typed into; values change only through
    // the dialogs.
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    MainGrid->SetReadOnly(true);
    v->addWidget(MainGrid, 1);

    connect(tbSelect, &QAction::triggered, this, [this] { tbSelectClick(); });
    connect(tbAdd, &QAction::triggered, this, [this] { tbAddClick(); });
    connect(tbEdit, &QAction::triggered, this, [this] { tbEditClick(); });
    connect(tbDel, &QAction::triggered, this, [this] { tbDelClick(); });
    connect(tbExit, &QAction::triggered, this, &QDialog::reject);
    connect(tbGraph, &QAction::triggered, this, [this] {
        // A blank index cell converts to 0, so a row without a batch opens no picture.
        const int index = MainGrid->LinkGrid()->GetCells(lIndex, MainGrid->Row()).toInt();
        if (index > 0)
            ShowStockBlockPicture(index);
    });
    // Choosing is tested before editing, so in modes 'S' and 'A' a double click takes the batch
    // and only otherwise opens the editor.
    MainGrid->OnDblClick = [this](QObject*) {
        if (Mode == QLatin1Char('S') || Mode == QLatin1Char('A'))
            tbSelectClick();
        else if (editsOpening())
            tbEditClick();
    };
    // The key arrives by reference and is set to 0 before the action runs, the VCL way to mark a
    // key as used. Keys that match no branch keep their value.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (Mode == QLatin1Char('S') || Mode == QLatin1Char('A'))) {
            key = 0;
            tbSelectClick();
        } else if (enter && editsOpening()) {
            key = 0;
            // Insert and Delete follow the enabled state of the buttons, so SetupWindow decides
            // for the keyboard as well as for the toolbar.
            tbEditClick();
        } else if (key == Qt::Key_Insert && tbAdd->isEnabled()) {
            key = 0;
            tbAddClick();
        } else if (key == Qt::Key_Delete && tbDel->isEnabled()) {
            key = 0;
            tbDelClick();
        }
    };
    resize(900, 420);
    FormCreate();
}

// Needs the filters, Mode and Kind to be set, and must run before LoadBlocks, which depends on the
// BlockTable and the columns prepared here.
void TfrmQueryWareStockBlock::SetupWindow()
{
    // Kept in a field because tbSelectClick quotes it in the expiry question.
    WareName = ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), WareID);
    WareInfo_Label->setText(WareName);
    if (batchKind()) {
        setWindowTitle(QStringLiteral("商品库存批次表"));
        // LoadBlocks passes this name to the server, so the kind alone decides which table is
        // listed.
        BlockTable = Kind == QLatin1Char('I') ? QStringLiteral("AAAAAFB") : QStringLiteral("AAAAAEY");
        KName_Label->setText(QStringLiteral("仓  库："));
        Ktype_Label->setText(ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), StockID));
        ProducingArea_Label->setText(ycb::GetWareField(WareID, QStringLiteral("ProducingArea")));
    } else {
        setWindowTitle(QStringLiteral("代收代付批次表"));
        BlockTable = QStringLiteral("AAAAAEQ");
        KName_Label->setText(QStringLiteral("单  位："));
        Ktype_Label->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), Partner));
        lblProducingArea->hide();
        ProducingArea_Label->hide();
    }
    // The word for a position is a system parameter. With the default term and an empty or "00000"
    // PositionID, the head reads "货位：" followed by "全部货位".
    const QString posTerm = GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位"));
    Label1->setText(posTerm + QStringLiteral("："));
    Pos_Label->setText(PositionID.isEmpty() || PositionID == QLatin1String("00000")
                           ? QStringLiteral("全部") + posTerm
                           : ycb::GetLongNameByID(QStringLiteral("AAAAADI"), PositionID));
    // Only the exact text "True" keeps the position shown; a parameter that is not set yields an
    // empty text and hides both labels.
    if (GetSysParam(QStringLiteral("UsePos"), QString()) != QLatin1String("True")) {
        Label1->hide();
        Pos_Label->hide();
    }
    setupColumns();

    // The toolbar by mode. A new batch is entered while choosing (mode 'A'); the opening batches
    // are edited in mode 'W' (kind 'D' only chooses there).
    const bool choose = Mode == QLatin1Char('S') || Mode == QLatin1Char('A') || (!batchKind() && Mode == QLatin1Char('W'));
    // Buttons are disabled as well as hidden, because the key handler and tbAddClick test the
    // enabled state and not the visibility.
    tbSelect->setEnabled(choose);
    tbSelect->setVisible(choose);
    for (QAction* a : {tbEdit, tbDel}) {
        a->setEnabled(editsOpening());
        a->setVisible(editsOpening());
    }
    // Mode 'S' gets no add button: there an existing batch can only be chosen.
    const bool add = Mode == QLatin1Char('A') || editsOpening();
    tbAdd->setEnabled(add);
    tbAdd->setVisible(add);
    // The inspection report belongs to a stock row (its receipt line); opening rows have none.
    tbGraph->setEnabled(Kind == QLatin1Char('G'));
    tbGraph->setVisible(Kind == QLatin1Char('G'));
}

// Gives each kind its own column layout. LoadBlocks and tbSelectClick address the cells by these
// positions, so a column added or moved here has to be followed there.
void TfrmQueryWareStockBlock::setupColumns()
{
    if (batchKind()) {
        MainGrid->SetColCount(18);
        QStringList captions{QStringLiteral("批次"),     QStringLiteral("数量"),         QStringLiteral("单价"),
                             QStringLiteral("金额"),     QStringLiteral("生产日期"),     QStringLiteral("保质期（天）"),
                             QStringLiteral("失效日期"), QStringLiteral("批号"),         QStringLiteral("批号I"),
                             QStringLiteral("批号II"),   QStringLiteral("供应商"),       QStringLiteral("采购日期"),
                             QStringLiteral("产地"),     QStringLiteral("生产企业")};
        // Each branch must add exactly four captions: 14 fixed ones and these make the 18 that the
        // loop below indexes. Only mode 4 also changes the content, as LoadBlocks computes the
        // last column there and otherwise fills it from FigureColor.
        switch (SessionSettings().BillFigureMode) {
        case 2: captions << QStringLiteral("毛重") << QStringLiteral("皮重") << QStringLiteral("扣率％") << QStringLiteral("扣重"); break;
        case 3: captions << QStringLiteral("材料数量") << QStringLiteral("损耗I") << QStringLiteral("损耗II") << QStringLiteral("颜色　"); break;
        case 4: captions << QStringLiteral("长度") << QStringLiteral("宽度") << QStringLiteral("高度") << QStringLiteral("份数"); break;
        default: captions << QStringLiteral("长度") << QStringLiteral("宽度") << QStringLiteral("高度") << QStringLiteral("颜色　"); break;
        }
        for (int c = 0; c < 18; ++c) {
            TGridCol* col = MainGrid->GridCol(c);
            col->SetCaption(captions[c]);
            col->SetReadOnly(true);
            col->Width = c == 0 ? 40 : 80;
            MainGrid->SetColWidths(c, col->Width);
        }
        MainGrid->GridCol(cQty)->SetDataTypePro(dpQuantity);
        MainGrid->GridCol(cPrice)->SetDataTypePro(dpPrice);
        MainGrid->GridCol(cAmount)->SetControlType(ctCurrency);
    } else {
        // This layout has no named indexes; the numbers 0 to 5 are used directly in LoadBlocks and
        // tbSelectClick.
        MainGrid->SetColCount(6);
        const QStringList captions{QStringLiteral("行号"),     QStringLiteral("数量"),     QStringLiteral("生产日期"),
                                   QStringLiteral("批号"),     QStringLiteral("到期日期"), QStringLiteral("代收代付类型")};
        for (int c = 0; c < 6; ++c) {
            TGridCol* col = MainGrid->GridCol(c);
            col->SetCaption(captions[c]);
            col->SetReadOnly(true);
            col->Width = c == 0 ? 40 : 90;
            MainGrid->SetColWidths(c, col->Width);
        }
        MainGrid->GridCol(1)->SetDataTypePro(dpQuantity);
    }
    // Row 0 holds the captions and data starts at row 1, which is why the loops over batches begin
    // at 1.
    MainGrid->SetRowCount(2);
    MainGrid->SetFixedRows(1);
}

// Fills both grids from the server. False means that the call returned a negative code or left the
// data set closed; an empty list is a success and shows a blank grid.
bool TfrmQueryWareStockBlock::LoadBlocks()
{
    // Both grids are emptied before the query, so a shorter or failed reload leaves no ids of
    // earlier batches behind.
    MainGrid->SetRowCount(2);
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    link->ClearAllRows();
    QueryDataSet.Close();
    if (ycb::entry::SrvListStockBlocks(QueryDataSet, CompanyID, QLatin1Char('R'), BlockTable, WareID, Partner, StockID, PositionID) < 0
        || !QueryDataSet.Active())
        return false;
    int row = 0;
    const int figureMode = SessionSettings().BillFigureMode;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++row;
        // Keeps one spare row below the record being written. Record 1 finds 2 rows and makes them
        // 3; record 2 finds 3 and makes them 4.
        if (row + 1 >= MainGrid->RowCount())
            MainGrid->SetRowCount(row + 2);
        if (batchKind()) {
            const double qty = number(QueryDataSet, "Quantity");
            // The same price text goes to the visible grid and to the link grid. The link copy
            // stays readable when the visible column is masked further down.
            const QString price = RoundByKindText(dkPrice, number(QueryDataSet, "CalcPrice"));
            MainGrid->SetGridCell(cBatch, row, QString::number(row));
            MainGrid->SetGridCell(cQty, row, RoundByKindText(dkQuantity, qty));
            MainGrid->SetGridCell(cPrice, row, price);
            MainGrid->SetGridCell(cAmount, row, RoundByKindText(dkAmount, number(QueryDataSet, "SumTo")));
            MainGrid->SetGridCell(cProduce, row, field(QueryDataSet, "ProduceDate"));
            // A shelf life of 0 days is shown as a blank cell; the three figures below treat zero
            // in the same way.
            const int life = int(number(QueryDataSet, "UsefulLifeDay"));
            MainGrid->SetGridCell(cLifeDays, row, life ? QString::number(life) : QString());
            MainGrid->SetGridCell(cOverdue, row, field(QueryDataSet, "OverdueDate"));
            MainGrid->SetGridCell(cBlock, row, field(QueryDataSet, "BlockNumber"));
            MainGrid->SetGridCell(cGerm, row, field(QueryDataSet, "GermNumber"));
            MainGrid->SetGridCell(cInspect, row, field(QueryDataSet, "InspectNO"));
            MainGrid->SetGridCell(cSupplier, row, field(QueryDataSet, "SupplierName"));
            MainGrid->SetGridCell(cBuyDate, row, field(QueryDataSet, "BuyInputDate"));
            MainGrid->SetGridCell(cArea, row, field(QueryDataSet, "ProducingArea"));
            MainGrid->SetGridCell(cMaker, row, field(QueryDataSet, "Manufacture"));
            const double l = number(QueryDataSet, "FigureLength"), w = number(QueryDataSet, "FigureWidth"),
                         h = number(QueryDataSet, "FigureHeight");
            auto figure = [](double x) { return x != 0 ? RoundByKindText(dkQuantity, x) : QString(); };
            MainGrid->SetGridCell(cFigure1, row, figure(l));
            MainGrid->SetGridCell(cFigure1 + 1, row, figure(w));
            MainGrid->SetGridCell(cFigure1 + 2, row, figure(h));
            if (figureMode == 4) {
                // The number of pieces is the quantity divided by the volume of one piece. A
                // quantity of 48 with figures 2, 3 and 4 has a volume of 24 and gives 2. When a
                // figure is 0 the divisor becomes 1, which avoids the division by zero and shows
                // the rounded quantity itself.
                const double volume = l * w * h;
                MainGrid->SetGridCell(cFigure4, row, RoundByKindText(dkQuantity, std::round(qty / (volume != 0 ? volume : 1.0))));
            } else {
                MainGrid->SetGridCell(cFigure4, row, field(QueryDataSet, "FigureColor"));
            }
            // The ids are stored under the same row number as the visible cells; tbSelectClick,
            // tbEditClick and openingLine find them by it.
            link->SetCells(lIndex, row, field(QueryDataSet, "IndexID"));
            link->SetCells(lStock, row, field(QueryDataSet, "StockID"));
            link->SetCells(lPosition, row, field(QueryDataSet, "PositionID"));
            link->SetCells(lPrice, row, price);
            link->SetCells(lOrder, row, field(QueryDataSet, "WareOrder"));
            link->SetCells(lSupplier, row, field(QueryDataSet, "SupplierID"));
        } else {
            MainGrid->SetGridCell(0, row, QString::number(row));
            MainGrid->SetGridCell(1, row, RoundByKindText(dkQuantity, number(QueryDataSet, "Quantity")));
            MainGrid->SetGridCell(2, row, field(QueryDataSet, "ProduceDate"));
            MainGrid->SetGridCell(3, row, field(QueryDataSet, "BlockNumber"));
            MainGrid->SetGridCell(4, row, field(QueryDataSet, "OverdueDate"));
            MainGrid->SetGridCell(5, row, field(QueryDataSet, "LongName"));
            // Column 6 is the one that batch kinds use as lOrder. The value equals the fallback in
            // tbSelectClick, so a choice of this kind carries the order -9999.
            link->SetCells(6, row, QStringLiteral("-9999"));
        }
        // The server decides the expiry state: 2 paints the row red, 1 paints it in the
        // near-expiry colour, and other values leave it plain. No date is compared here.
        const int status = int(number(QueryDataSet, "ColorStatus"));
        if (status == 2)
            MainGrid->SetRowColor(row, Qt::red);
        else if (status == 1)
            MainGrid->SetRowColor(row, tcolor(kNearExpiryColour));
    }
    // Pads a short list with blank rows and keeps the caption row plus a spare one on a long list.
    // For a batch kind, 3 batches give 28 rows and 40 batches give 42.
    MainGrid->SetRowCount(std::max(batchKind() ? 28 : 12, row + 2));
    // Without the right, prices and amounts are masked in the visible grid. Mode 'W' is exempt,
    // and has to be, since rowJobValues reads the amount back from the visible cell when opening
    // batches are saved.
    if (batchKind() && Mode != QLatin1Char('W') && !CheckRight(529, 1, false)) {
        ycb::MaskGridColumn(*MainGrid, cPrice, 1);
        ycb::MaskGridColumn(*MainGrid, cAmount, 1);
    }
    if (row > 0)
        MainGrid->SetRow(1);
    return true;
}

// Turns the current row into Result and closes the form. It returns without closing when the row
// holds no batch or the user declines to sell out of expiry order.
void TfrmQueryWareStockBlock::tbSelectClick()
{
    const int row = MainGrid->Row();
    if (row <= 0 || row >= MainGrid->RowCount())
        return;
    // A row without a batch is no batch to take stock out of, in the choosing mode too: a line
    // handed an empty batch would leave stock it does not have.
    if (MainGrid->GetGridCell(0, row).trimmed().isEmpty())
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    TStockBlockRecord r;
    if (batchKind()) {
        // The batch that expires first should be sold first; the first of equal dates wins.
        int earliest = 0;
        QString earliestBlock;
        bool any = false;
        // Looks through all the rows, the current one included, and passes over blank rows and
        // batches without an expiry date.
        for (int k = 1; k < MainGrid->RowCount(); ++k) {
            const QString overdue = MainGrid->GetGridCell(cOverdue, k).trimmed();
            if (MainGrid->GetGridCell(0, k).trimmed().isEmpty() || overdue.isEmpty())
                continue;
            const int day = DateTextToDay(overdue, true);
            if (!any || day < earliest) {
                earliest = day;
                earliestBlock = MainGrid->GetGridCell(cBlock, k);
                any = true;
            }
        }
        const QString mine = MainGrid->GetGridCell(cOverdue, row).trimmed();
        // Day numbers are compared, so another batch with the same date raises no question. With
        // batches expiring on 1 March and 1 May, picking the May one asks and names the March
        // block number. A chosen batch without an expiry date is taken without asking.
        if (any && !mine.isEmpty() && DateTextToDay(mine, true) != earliest) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"),
                            QStringLiteral("[") + WareName + QStringLiteral("]应该优先销售批号[") + earliestBlock
                                + QStringLiteral("]的库存批次，是否继续销售？"),
                            QStringLiteral("myyesno"), answer, QStringLiteral("stop"));
            // Any answer except "myok" stops here, also an answer left empty, and the form stays
            // open for another choice.
            if (answer != QLatin1String("myok"))
                return;
        }
        bool ok = false;
        // A blank or non-numeric order cell leaves ok false and yields -9999, not the 0 that toInt
        // returns on failure.
        const int order = link->GetCells(lOrder, row).trimmed().toInt(&ok);
        r.WareOrder = ok ? order : -9999;
        // The texts are cut to the lengths given here; shorter ones pass unchanged.
        r.BlockNumber = MainGrid->GetGridCell(cBlock, row).left(30);
        r.ProduceDate = MainGrid->GetGridCell(cProduce, row).left(12);
        r.OverdueDate = MainGrid->GetGridCell(cOverdue, row).left(12);
        r.GermNumber = MainGrid->GetGridCell(cGerm, row).left(20);
        r.InspectNO = MainGrid->GetGridCell(cInspect, row).left(50);
        // Read from the link grid because the visible price may be masked for this user.
        r.Price = ParseFloat(link->GetCells(lPrice, row));
        r.Quantity = ParseFloat(MainGrid->GetGridCell(cQty, row));
        r.StockID = link->GetCells(lStock, row).left(25);
        r.PositionID = link->GetCells(lPosition, row).left(25);
        r.SupplierID = link->GetCells(lSupplier, row).left(25);
        r.FigureLength = ParseFloat(MainGrid->GetGridCell(cFigure1, row));
        r.FigureWidth = ParseFloat(MainGrid->GetGridCell(cFigure1 + 1, row));
        r.FigureHeight = ParseFloat(MainGrid->GetGridCell(cFigure1 + 2, row));
        // In figure mode 4 the last column shows the computed number of pieces, so that text is
        // what arrives in FigureColor.
        r.FigureColor = MainGrid->GetGridCell(cFigure4, row).left(50);
    } else {
        // Here only the order, the batch texts and the amounts are filled; the stock, position and
        // supplier ids keep the defaults of a new record.
        bool ok = false;
        const int order = link->GetCells(6, row).trimmed().toInt(&ok);
        r.WareOrder = ok ? order : -9999;
        // By design index: the saved layout may have hidden or moved a column.
        r.BlockNumber = MainGrid->GetGridCell(3, row).left(30);
        r.ProduceDate = MainGrid->GetGridCell(2, row).left(12);
        r.OverdueDate = MainGrid->GetGridCell(4, row).left(12);
        r.Price = r.Quantity = ParseFloat(MainGrid->GetGridCell(1, row));
    }
    // Result and Chosen must be set before accept(), since SelectWareStockBlock reads them as soon
    // as the modal loop ends.
    Result = r;
    Chosen = true;
    accept();
}

// Guards the changes to batches. It shows its own message on refusal, so callers simply return.
bool TfrmQueryWareStockBlock::ownCompany()
{
    if (CompanyID == GetCompanyID())
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"),
                    answer, QStringLiteral("info"));
    return false;
}

// Writes the values of the edit dialog into one row of both grids, in the places where
// rowJobValues reads them back. Nothing is sent to the server here.
void TfrmQueryWareStockBlock::putJobValues(int row, const TWareJobValues& v)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const QString price = RoundByKindText(dkPrice, v.Price);
    // A filled first cell is what marks a row as a batch: SaveBlocks and tbSelectClick pass over
    // rows where it is blank. An existing batch keeps its number.
    if (MainGrid->GetGridCell(cBatch, row).trimmed().isEmpty())
        MainGrid->SetGridCell(cBatch, row, QString::number(row));
    MainGrid->SetGridCell(cQty, row, RoundByKindText(dkQuantity, v.Quantity));
    MainGrid->SetGridCell(cPrice, row, price);
    MainGrid->SetGridCell(cAmount, row, RoundByKindText(dkAmount, v.Amount));
    MainGrid->SetGridCell(cProduce, row, v.ProduceDate);
    MainGrid->SetGridCell(cOverdue, row, v.OverdueDate);
    MainGrid->SetGridCell(cBlock, row, v.JobNumber);
    MainGrid->SetGridCell(cGerm, row, v.GermNumber);
    MainGrid->SetGridCell(cInspect, row, v.InspectNO);
    // The visible cell shows the supplier's name and the link grid keeps the id; without an id
    // there is no lookup.
    MainGrid->SetGridCell(cSupplier, row,
                          v.ClientID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), v.ClientID));
    MainGrid->SetGridCell(cBuyDate, row, QString());
    link->SetCells(lSerial, row, v.SerialText);
    // An edited batch stays at its own position, while a new one takes the position the form was
    // opened for. That may be "%" or "00000", which openingLine turns into an empty position.
    if (link->GetCells(lPosition, row).isEmpty())
        link->SetCells(lPosition, row, PositionID);
    link->SetCells(lPrice, row, price);
    link->SetCells(lSupplier, row, v.ClientID);
    // An entered or edited row no longer carries the order that was loaded with it.
    link->SetCells(lOrder, row, QStringLiteral("-9999"));
}

void TfrmQueryWareStockBlock::tbAddClick()
{
    // The batches of the collected-on-behalf kind are never edited here.
    if (!tbAdd->isEnabled() || !batchKind() || !ownCompany())
        return;
    // Starts from empty values; cancelling the dialog leaves the grid as it was.
    TWareJobValues v;
    if (!EditWareJobPrice(WareID, StockID, ycb::GetWareUsefulLifeDays(WareID), v, QStringLiteral("MOD"),
                          ycb::IsStrictSerialWare(WareID)))
        return;
    int row = MainGrid->Row();
    // An opening batch goes into the first row without a batch number, whichever row is selected,
    // and is saved at once. With 28 rows all filled, the search ends at row 28 and the grid grows
    // to 29.
    if (editsOpening()) {
        row = 1;
        while (row < MainGrid->RowCount() && !MainGrid->GetGridCell(cBatch, row).trimmed().isEmpty())
            ++row;
        if (row >= MainGrid->RowCount())
            MainGrid->SetRowCount(row + 1);
        putJobValues(row, v);
        SaveBlocks();
        return;
    }
    // In mode 'A' the values go into the current row of the grid only and are chosen straight
    // away; this path does not call SaveBlocks.
    if (row < 1 || row >= MainGrid->RowCount())
        row = 1;
    putJobValues(row, v);
    // tbSelectClick works on the current row, so the row has to be selected first.
    MainGrid->SetRow(row);
    tbSelectClick();
}

// Changes an opening batch: the row is read into the dialog's values, edited, written back, and
// then the whole list is saved.
void TfrmQueryWareStockBlock::tbEditClick()
{
    if (!editsOpening() || !ownCompany())
        return;
    const int row = MainGrid->Row();
    if (row < 1 || row >= MainGrid->RowCount())
        return;
    // A row without a quantity is a new batch.
    if (MainGrid->GetGridCell(cQty, row).trimmed().isEmpty()) {
        tbAddClick();
        return;
    }
    // LoadBlocks does not fill the serial cell, so the serials are fetched by the batch index of
    // the row. When the call fails or finds none, the text from the link grid is kept.
    TWareJobValues v = rowJobValues(row);
    QString serials;
    if (ycb::LoadStockSerialNos(QStringLiteral("StockWare"), 0, StockID, WareID, QString(), 0, CompanyID,
                                MainGrid->LinkGrid()->GetCells(lIndex, row).toInt(), serials)
        && !serials.isEmpty())
        v.SerialText = serials;
    if (!EditWareJobPrice(WareID, StockID, ycb::GetWareUsefulLifeDays(WareID), v, QStringLiteral("MOD"),
                          ycb::IsStrictSerialWare(WareID)))
        return;
    putJobValues(row, v);
    SaveBlocks();
}

// Removes an opening batch after a confirmation, first by sending an emptied line for it and then
// by saving the remaining rows.
void TfrmQueryWareStockBlock::tbDelClick()
{
    if (!editsOpening() || !ownCompany())
        return;
    const int row = MainGrid->Row();
    if (row < 1 || row >= MainGrid->RowCount() || MainGrid->GetGridCell(cBatch, row).trimmed().isEmpty())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("确信真的要删除."), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    // Taken before ClearRow, because openingLine reads the cells. The line keeps its ware, stock,
    // position and supplier, while its amounts become 0 and its batch and serial texts empty.
    ycb::entry::TOpeningLine gone = openingLine(row);
    gone.Quantity = gone.Price = gone.Amount = 0;
    gone.BlockNumber = gone.ProduceDate = gone.OverdueDate = gone.GermNumber = gone.InspectNO = gone.SerialText = QString();
    ycb::entry::SrvSaveOpeningLine(gone);
    // With the first cell blank, SaveBlocks skips this row and writes the others.
    MainGrid->ClearRow(row);
    SaveBlocks();
}

// The counterpart of putJobValues. The price and the ids come from the link grid, the amount and
// the texts from the visible cells.
TWareJobValues TfrmQueryWareStockBlock::rowJobValues(int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    TWareJobValues v;
    v.Quantity = ParseFloat(MainGrid->GetGridCell(cQty, row));
    v.Price = ParseFloat(link->GetCells(lPrice, row));
    v.Amount = ParseFloat(MainGrid->GetGridCell(cAmount, row));
    v.ProduceDate = MainGrid->GetGridCell(cProduce, row);
    v.OverdueDate = MainGrid->GetGridCell(cOverdue, row);
    v.JobNumber = MainGrid->GetGridCell(cBlock, row);
    v.GermNumber = MainGrid->GetGridCell(cGerm, row);
    v.InspectNO = MainGrid->GetGridCell(cInspect, row);
    v.ClientID = link->GetCells(lSupplier, row);
    v.SerialText = link->GetCells(lSerial, row);
    return v;
}

// Combines the row's values with the ware, stock and costing mode of the form into the record the
// server stores.
ycb::entry::TOpeningLine TfrmQueryWareStockBlock::openingLine(int row) const
{
    const QString position = MainGrid->LinkGrid()->GetCells(lPosition, row);
    const TWareJobValues v = rowJobValues(row);
    ycb::entry::TOpeningLine l;
    l.CostingMode = CostingMode;
    l.WareID = WareID;
    l.StockID = StockID;
    // "%" and "00000" both stand for no particular position and are sent as an empty one.
    l.PositionID = position == QLatin1String("%") || position == QLatin1String("00000") ? QString() : position;
    l.Quantity = v.Quantity;
    l.Price = v.Price;
    l.Amount = v.Amount;
    l.BlockNumber = v.JobNumber;
    l.ProduceDate = v.ProduceDate;
    l.OverdueDate = v.OverdueDate;
    l.GermNumber = v.GermNumber;
    l.InspectNO = v.InspectNO;
    l.SupplierID = v.ClientID;
    l.SerialText = v.SerialText;
    return l;
}

// Replaces the opening batches on the server with the rows of the grid: first the clearing call,
// then one call for each filled row. Outside opening editing it does nothing and returns true. The
// first failing row ends the loop with a message and false.
bool TfrmQueryWareStockBlock::SaveBlocks()
{
    if (!editsOpening())
        return true;
    const QString position = PositionID == QLatin1String("%") || PositionID == QLatin1String("00000") ? QString() : PositionID;
    auto tell = [](const QString& text) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
    };
    // Opened books keep their openings: saying so instead of listing the old batches as if saved.
    const int cleared = ycb::entry::SrvClearOpeningBatches(WareID, Partner, StockID, position);
    // A refused clearing ends the save before any row is written. The code -100 has its own
    // message about the finished opening; other negative codes get the general one.
    if (cleared < 0) {
        tell(cleared == -100 ? QStringLiteral("期初建账已经完成，不能修改期初！") : QStringLiteral("failure！"));
        return false;
    }
    // Filled rows need not be adjacent, so the gap left by a deletion does no harm.
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (MainGrid->GetGridCell(cBatch, row).trimmed().isEmpty())
            continue;
        // Only the codes listed here stop the save; with any other result the loop goes on to the
        // next row.
        switch (ycb::entry::SrvSaveOpeningLine(openingLine(row))) {
        case -1: tell(QStringLiteral("库存数量不够！")); return false;
        case -2: tell(QStringLiteral("failure！")); return false;
        case -3: tell(QStringLiteral("数量为零！")); return false;
        // A repeated serial is reported with the session's own word for serials, and the list is
        // reloaded to show what the server holds. The three failures above leave the entered rows
        // on screen.
        case -52:
            tell(ycb::bills::BillGridSettings::FromSession().serialWord + QStringLiteral("重复！"));
            LoadBlocks();
            return false;
        default: break;
        }
    }
    // Reloading numbers the rows from 1 without gaps and brings the index ids that the serial
    // lookup of tbEditClick needs.
    LoadBlocks();
    return true;
}

// Runs the window from start to end and returns true only when a batch was chosen. A false result
// does not undo opening edits, as SaveBlocks has already sent them by then.
bool SelectWareStockBlock(const QString& wareId, const QString& stockId, const QString& positionId,
                          const QString& partner, int costingMode, QChar mode, QChar kind, const QString& companyId,
                          TStockBlockRecord& block)
{
    // Reset first, so that each false return leaves the caller with an empty record and not an
    // earlier batch.
    block = TStockBlockRecord();
    // With costing mode 0 no window opens and nothing is queried.
    if (costingMode == 0)
        return false;
    TfrmQueryWareStockBlock dlg(QApplication::activeWindow());
    dlg.WareID = wareId;
    dlg.StockID = stockId;
    dlg.PositionID = positionId;
    dlg.Partner = partner;
    dlg.CostingMode = costingMode;
    // Mode and Kind are compared with capital letters throughout, so a lower-case argument is
    // raised here.
    dlg.Mode = mode.toUpper();
    dlg.Kind = kind.toUpper();
    dlg.CompanyID = companyId;
    dlg.SetupWindow();
    if (!dlg.LoadBlocks())
        return false;
    // Applied after the columns exist and the rows are loaded. The saved layout may move or hide
    // columns, hence the reading of cells by design index elsewhere.
    dlg.MainGrid->LoadColCustom();
    if (ExecModal(dlg) != QDialog::Accepted || !dlg.Chosen)
        return false;
    block = dlg.Result;
    return true;
}
