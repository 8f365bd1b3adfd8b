/*
 * Loads the stock of one goods per warehouse in a single call and shows it as a tree, one level at
 * a time. The fetched rows stay in StockDataSet, so moving down or up only changes the ParentID
 * filter and rewrites the grid, with no further server call. The link grid keeps the SelfID of
 * each written row, and opening a row reads it back from there. Columns must be set up before a
 * level is written, and masking comes last because it overwrites written texts. The same helpers
 * also fill a grid owned by another form.
 */
#include "queries/stock/uQueryStockWareInfoEquip.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
enum : int { kSrvWareStockByWarehouse = 1100, kSrvWareStockByPosition = 1298 };
// The ParentID of the top classes. Each deeper level adds 5 characters to the id, which is what
// LevelUp relies on when it cuts them off.
const QString kRoot = QStringLiteral("00000");

// The grid position of the k-th value column (quantity, reference quantity, amount): hiding a
// column moves it to the end, so the value columns are found by name.
int valueCol(const TStringExGrid* grid, int nameCols, int k)
{
    // The names are those setupGrid gives: "Col" and the design index. With one name column, k =
    // 0, 1, 2 finds Col2, Col3 and Col4, wherever they now stand.
    return grid->GetColByColName(QStringLiteral("Col%1").arg(nameCols + 1 + k));
}

// Writes one level of `ds` into `grid`: `nameCols` name columns from `CodeName`/`LongName`,
// then quantity, reference quantity and amount; returns the last row written.
int writeLevel(TStringExGrid* grid, TClientDataSet& ds, const QString& classId, int nameCols, bool totalsRow)
{
    // The filter leaves only the direct members of the class, so both loops below see one level.
    // It stays set on return, and the next level replaces it.
    ds.SetFilter(QStringLiteral("ParentID = ") + QuotedSql(classId));
    ds.SetFiltered(true);
    const int qtyCol = valueCol(grid, nameCols, 0);
    const int referCol = valueCol(grid, nameCols, 1);
    const int sumCol = valueCol(grid, nameCols, 2);
    int row = 1;
    // The unrounded figures of the top rows are summed and rounded once at the end. The totals
    // take row 1, so the members start at row 2.
    if (totalsRow && classId == kRoot) {
        double qty = 0, refer = 0, sum = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            qty += ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
            refer += ds.FieldByName(QStringLiteral("ReferQuantity")).AsFloat();
            sum += ds.FieldByName(QStringLiteral("SumTo")).AsFloat();
        }
        grid->SetCells(0, row, QStringLiteral("1 ☆"));
        grid->SetCells(nameCols, row, QStringLiteral("全部仓库"));
        grid->SetCells(qtyCol, row, RoundByKindText(dkQuantity, qty));
        grid->SetCells(referCol, row, RoundByKindText(dkQuantity, refer));
        grid->SetCells(sumCol, row, RoundByKindText(dkAmount, sum));
        ++row;
    }
    TStringExGrid* link = grid->LinkGrid();
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        QString no = QString::number(row);
        // The arrow is more than a hint: OpenCurrentRow looks for this very text to decide whether
        // a row can be opened, so the two must change together.
        if (ds.FieldByName(QStringLiteral("NodeSum")).AsInteger() > 0)
            no += QStringLiteral(" ↓");
        grid->SetCells(0, row, no);
        // With two name columns the code goes to column 1 and the name to column 2; with one, the
        // name itself takes column 1.
        if (nameCols == 2)
            grid->SetCells(1, row, ds.FieldByName(QStringLiteral("CodeName")).AsString());
        grid->SetCells(nameCols, row, ds.FieldByName(QStringLiteral("LongName")).AsString());
        grid->SetCells(qtyCol, row, RoundByKindText(dkQuantity, ds.FieldByName(QStringLiteral("Quantity")).AsFloat()));
        grid->SetCells(referCol, row, RoundByKindText(dkQuantity, ds.FieldByName(QStringLiteral("ReferQuantity")).AsFloat()));
        grid->SetCells(sumCol, row, RoundByKindText(dkAmount, ds.FieldByName(QStringLiteral("SumTo")).AsFloat()));
        // Stored under the same row number as the visible row, so the two grids must not be sorted
        // or shifted apart.
        if (link)
            link->SetCells(1, row, ds.FieldByName(QStringLiteral("SelfID")).AsString());
    }
    // The loop ends one row past the last written: an empty level returns 0, or 1 when only the
    // totals row was written.
    return row - 1;
}

// Replaces what the operator may not see with "...": right 306 covers the names, 421 both
// quantities, 529 the amount. It works on finished cells, so it must run again after each
// writeLevel.
void maskColumns(TStringExGrid* grid, int nameCols)
{
    auto mask = [grid](int col) {
        // The column becomes text first, since "..." is not a number.
        grid->GridCol(col)->SetDataTypePro(dpString);
        // A filled row number marks a row in use, so blank filler rows stay blank. Column 0 itself
        // is never masked, which keeps this test valid for the later columns.
        for (int r = 1; r < grid->RowCount(); ++r)
            if (!grid->Cells(0, r).isEmpty())
                grid->SetCells(col, r, QStringLiteral("..."));
    };
    if (!CheckRight(306, 1, false))
        for (int c = 1; c <= nameCols; ++c)
            mask(c);
    if (!CheckRight(421, 1, false)) {
        mask(valueCol(grid, nameCols, 0));
        mask(valueCol(grid, nameCols, 1));
    }
    if (!CheckRight(529, 1, false))
        mask(valueCol(grid, nameCols, 2));
}

// Expects the captions in the order row number, `nameCols` names, quantity, reference quantity,
// amount, so there must be nameCols + 4 of them.
void setupGrid(TStringExGrid* grid, const QStringList& captions, int nameCols)
{
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    grid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    // Types are set by position here, which holds only until HideCol below moves a column.
    grid->GridCol(nameCols + 1)->SetDataTypePro(dpQuantity);
    grid->GridCol(nameCols + 2)->SetDataTypePro(dpQuantity);
    grid->GridCol(nameCols + 3)->SetDataTypePro(dpCurrency);
    grid->GridCol(nameCols + 3)->SetControlType(ctCurrency);
    // Without option 24 the reference quantity is hidden. With one name column it leaves position
    // 3 for the end and the amount moves from 4 to 3; writeLevel still fills both by name.
    if (!SysOption(24))
        grid->HideCol(nameCols + 2);
    // Column 1 of the link grid takes the SelfID, so it must exist before the first level is
    // written.
    if (TStringExGrid* link = grid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
}

} // namespace

int SrvWareStockByWarehouse(const QString& userId, const QString& companyId, const QString& goodsId,
                            const QString& modeText, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvWareStockByWarehouse, {userId, companyId, goodsId, modeText, 0}));
    });
}

int SrvWareStockByPosition(const QString& userId, const QString& companyId, const QString& stockId,
                           const QString& goodsId, const QString& modeText, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(kSrvWareStockByPosition, {userId, companyId, stockId, goodsId, modeText, 0}));
    });
}

// Builds the parts common to the tree windows but no columns: NameCols and the other layout fields
// get their values only in the derived constructor, which must then call SetupColumns.
TfrmWareStockTree::TfrmWareStockTree(QWidget* parent) : TfrmBaseForm(parent)
{
    resize(560, 400);
    auto* root = new QVBoxLayout(this);
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    root->addWidget(lblName);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect);
    MainGrid->SetCreateLinkGrid(true);
    root->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    buttons->addWidget(btnExit);
    root->addLayout(buttons);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    StockDataSet.Name = QStringLiteral("StockDataSet");
    StockDataSet.ProviderName = QStringLiteral("QueryProvider");
    StockDataSet.RemoteServer = DataModule1 ? &DataModule1->ComConnect : nullptr;
    MainGrid->OnDblClick = [this](QObject*) { OpenCurrentRow(); };
    // The key comes by reference and is set to 0 once handled, so no key is left for the grid to
    // act on.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenCurrentRow();
            key = 0;
        } else if (key == Qt::Key_Escape) {
            LevelUp();
            key = 0;
        }
    };
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        // A right click goes up one level from any place below the heading, row 0.
        if (b == Qt::RightButton && MainGrid->MouseCoord(x, y).y() >= 1)
            LevelUp();
    };
}

void TfrmWareStockTree::SetupColumns(const QStringList& captions) { setupGrid(MainGrid, captions, NameCols); }

void TfrmWareStockTree::keyPressEvent(QKeyEvent* e)
{
    // Esc belongs to the level navigation; 退出 closes.
    if (e->key() == Qt::Key_Escape) {
        LevelUp();
        e->accept();
        // QDialog closes on Esc by default, so the key must not reach the base handler.
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

// Also works without an active data set: the grid is then only cleared and brought to its minimum
// size.
void TfrmWareStockTree::ShowLevel(const QString& classId)
{
    CurClassID = classId;
    int members = 0;
    if (StockDataSet.Active()) {
        StockDataSet.SetFilter(QStringLiteral("ParentID = ") + QuotedSql(classId));
        StockDataSet.SetFiltered(true);
        members = StockDataSet.RecordCount();
    }
    // The row count includes the heading. With MinRows 7 and ExtraRows 1, nine warehouses and the
    // totals row give last = 10 and 11 grid rows; three warehouses give 5, raised to 7.
    const int last = members + (TotalsRow && classId == kRoot ? 1 : 0);
    MainGrid->SetRowCount(qMax(MinRows, last + ExtraRows));
    // Rows left from a deeper level are cleared.
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        for (int c = 0; c < MainGrid->ColCount(); ++c)
            MainGrid->SetCells(c, r, QString());
        // The link ids are cleared as well, or a blank row could still carry the id of a class
        // shown earlier.
        if (link && r < link->RowCount())
            link->SetCells(1, r, QString());
    }
    if (StockDataSet.Active())
        writeLevel(MainGrid, StockDataSet, classId, NameCols, TotalsRow);
    maskColumns(MainGrid, NameCols);
}

// The SelfID of the row becomes the ParentID of the next level. Rows without the arrow, among them
// the totals row and blank rows, do nothing.
void TfrmWareStockTree::OpenCurrentRow()
{
    const int row = MainGrid->Row();
    if (!MainGrid->Cells(0, row).contains(QStringLiteral(" ↓")))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    const QString id = link ? link->Cells(1, row) : QString();
    if (!id.isEmpty())
        ShowLevel(id);
}

void TfrmWareStockTree::LevelUp()
{
    // "0000100002" becomes "00001", and from there the next step is the root, which is not a
    // prefix of its members and so needs its own branch. At the root nothing happens.
    if (CurClassID.size() > 5)
        ShowLevel(CurClassID.left(CurClassID.size() - 5));
    else if (CurClassID != kRoot)
        ShowLevel(kRoot);
}

TfrmQueryStockWareInfoEquip::TfrmQueryStockWareInfoEquip(QWidget* parent) : TfrmWareStockTree(parent)
{
    setObjectName(QStringLiteral("frmQueryStockWareInfoEquip"));
    // These fields must be set before SetupColumns, which reads NameCols; one name column matches
    // the five captions.
    NameCols = 1;
    TotalsRow = true;
    MinRows = 7;
    ExtraRows = 1;
    SetupColumns({QStringLiteral("行号"), QStringLiteral("仓库名称"), QStringLiteral("库存数量"), QStringLiteral("参考库存数量"),
                  QStringLiteral("库存金额")});
    FormCreate();
}

// Success is judged by the data set being active, not by the code of the call. ShowLevel runs
// either way, so a failed fetch leaves an empty grid.
bool TfrmQueryStockWareInfoEquip::LoadStock()
{
    SrvWareStockByWarehouse(GetUserID(), CompanyID, GoodsID, ModeText, StockDataSet);
    setWindowTitle(ModeText.isEmpty() ? QStringLiteral("库存商品分布表") : QStringLiteral("期初库存商品分布表"));
    lblName->setText(QStringLiteral("商品名称：【") + GoodsName + QStringLiteral("】           "));
    ShowLevel(QStringLiteral("00000"));
    return StockDataSet.Active();
}

void ShowWareStockByWarehouse(const QString& goodsId, const QString& goodsName, const QString& modeText,
                              const QString&, const QString& companyId)
{
    TfrmQueryStockWareInfoEquip w;
    w.GoodsID = goodsId;
    w.GoodsName = goodsName;
    w.ModeText = modeText;
    w.CompanyID = companyId;
    // Loaded before the modal loop starts, so the window opens with its root level already in
    // place.
    w.LoadStock();
    ExecModal(w);
    w.StockDataSet.SetFilter(QString());
    w.StockDataSet.Close();
}

// Uses a local data set that is gone on return, so the grid gets the root level only and cannot be
// walked from here. A null grid returns before the server is asked.
void LoadWareStockByWarehouse(const QString& goodsId, const QString&, const QString& modeText, const QString&,
                              TStringExGrid* grid, const QString& companyId)
{
    if (!grid)
        return;
    TClientDataSet ds;
    ds.ProviderName = QStringLiteral("QueryProvider");
    ds.RemoteServer = DataModule1 ? &DataModule1->ComConnect : nullptr;
    SrvWareStockByWarehouse(GetUserID(), companyId, goodsId, modeText, ds);
    setupGrid(grid, {QStringLiteral("行号"), QStringLiteral("仓库名称"), QStringLiteral("库存数量"), QStringLiteral("参考库存数量"),
                     QStringLiteral("库存金额")},
              1);
    grid->ClearAllRows();
    int last = 0;
    if (ds.Active()) {
        // No filter is set yet, so RecordCount covers all levels and is an upper bound; the 2 are
        // the heading and the totals row. With 12 records, 8 of them at the top, this makes 14
        // rows; writeLevel returns 9 and the grid is cut to 10 below.
        grid->SetRowCount(qMax(7, ds.RecordCount() + 2));
        last = writeLevel(grid, ds, QStringLiteral("00000"), 1, true);
    }
    // With a failed fetch `last` is 0 and the grid keeps 7 blank rows.
    grid->SetRowCount(qMax(7, last + 1));
    maskColumns(grid, 1);
}
