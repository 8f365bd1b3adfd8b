/*
 * Shows a modal grid of colour rows by size columns and, after a save in mode 1, gives back the
 * entered quantities as a matrix with their sum. InputColorSizeQuantity drives it all: it sets the
 * public fields, then calls ApplyMode, BuildAxes and the fill methods, runs the dialog, and reads
 * the grids while the form still exists. ColorIDs and SizeIDs tie cells to data throughout: grid
 * row r stands for ColorIDs[r-1], column k for SizeIDs[k-1], and the column after the last size
 * holds the row total. BuildAxes must therefore run before any fill or sum.
 */
#include "masterdata/colorsize/uBillColorSizeInput.h"

#include "masterdata/colorsize/ColorSizeMatrix.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/lookup/WareLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using ycb::bills::ColorSizeCell;
using ycb::bills::ColorSizeMatrix;

#include <memory>

namespace {

// Serves both as the fixed height of the stock grid and as the amount by which the form grows or
// shrinks when that grid is switched.
constexpr int kStockGridHeight = 160;
const QString kShowStockKey = QStringLiteral("ColorSizeInputShowStock");
const QString kClientConfig = QStringLiteral("ClientConfig");

// A goods without colours or sizes has no open axis: an empty one, not a failure.
void readAxis(TClientDataSet* axis, QStringList& ids, QStringList& names)
{
    // Takes ownership of the dataset, so it is freed on each way out, including the early return
    // below.
    const std::unique_ptr<TClientDataSet> ds(axis);
    if (!ds || !ds->Active())
        return;
    // Both lists get one entry per row, so an ID and its name share the same index; buildAxes
    // relies on that.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ids << ds->FieldByName(QStringLiteral("SelfID")).AsString();
        names << ds->FieldByName(QStringLiteral("LongName")).AsString();
    }
}

} // namespace

TfrmBillColorSizeInput::TfrmBillColorSizeInput(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmBillColorSizeInput"));
    setWindowTitle(QStringLiteral("颜色尺码录入二维表"));
    auto* v = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    v->addWidget(splitter, 1);

    InputGrid = new TStringExGrid(splitter);
    InputGrid->setObjectName(QStringLiteral("InputGrid"));
    InputGrid->setToolTip(QStringLiteral("颜色尺码表格"));
    // The link grid is a companion to this one: the visible cells of column 0 show colour names,
    // while the link grid keeps the colour IDs for the same rows.
    InputGrid->SetCreateLinkGrid(true);
    splitter->addWidget(InputGrid);

    pnlBottom = new QWidget(splitter);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QVBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    sbTest = new QToolButton(pnlBottom);
    sbTest->setObjectName(QStringLiteral("sbTest"));
    sbTest->setAutoRaise(true);
    sbTest->hide();
    cbxShowStock = new QCheckBox(QStringLiteral("显示库存"), pnlBottom);
    cbxShowStock->setObjectName(QStringLiteral("cbxShowStock"));
    // Ticked before toggled is connected below, so no stock handler runs during construction.
    cbxShowStock->setChecked(true);
    bbYes = new QPushButton(QStringLiteral("保存(&S)"), pnlBottom);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbExit = new QPushButton(QStringLiteral("退出(&X)"), pnlBottom);
    bbExit->setObjectName(QStringLiteral("bbExit"));
    bar->addWidget(sbTest);
    bar->addWidget(cbxShowStock);
    bar->addStretch(1);
    bar->addWidget(bbYes);
    bar->addWidget(bbExit);
    bottom->addLayout(bar);
    StockGrid = new TStringExGrid(pnlBottom);
    StockGrid->setObjectName(QStringLiteral("StockGrid"));
    StockGrid->setToolTip(QStringLiteral("颜色尺码库存"));
    StockGrid->setFixedHeight(kStockGridHeight);
    bottom->addWidget(StockGrid);
    splitter->addWidget(pnlBottom);
    splitter->setStretchFactor(0, 1);

    setupGrid(InputGrid);
    setupGrid(StockGrid);
    StockGrid->SetReadOnly(true);

    connect(bbYes, &QPushButton::clicked, this, [this] { bbYesClick(); });
    connect(bbExit, &QPushButton::clicked, this, [this] { bbExitClick(); });
    connect(cbxShowStock, &QCheckBox::toggled, this, [this] { cbxShowStockClick(); });
    connect(sbTest, &QToolButton::clicked, this, [this] { sbTestClick(); });
    // The handler ignores the cell passed with the event and sums the row the grid reports as
    // current. OnExit does the same for the row in use when focus leaves the grid.
    InputGrid->OnSelectCell = [this](QObject*, int, int, bool&) { SumRow(InputGrid, InputGrid->Row()); };
    InputGrid->OnExit = [this](QObject*) { SumRow(InputGrid, InputGrid->Row()); };
    // Quantities are never negative here: the minus key does nothing.
    InputGrid->OnKeyPress = [](QObject*, QChar& key) {
        if (key == QLatin1Char('-'))
            key = QChar(0);
    };
    resize(560, 300);
    FormCreate();
}

TfrmBillColorSizeInput::~TfrmBillColorSizeInput() = default;

// Gives both grids the same look and a minimal 2 x 2 shape, one header row and one header column,
// until buildAxes sets the real size.
void TfrmBillColorSizeInput::setupGrid(TStringExGrid* grid)
{
    grid->DrawZebra = false;
    grid->SetDrawFooter(true);
    grid->SetFooterHeight(18);
    grid->SetColCount(2);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
}

// Needs Mode to be set. It runs before BuildAxes, which is harmless to the stock switch: a stored
// "False" unticks the box and only hides the stock grid, without a query.
void TfrmBillColorSizeInput::ApplyMode()
{
    if (Mode == 1) {
        sbTest->show();
        InputGrid->SetReadOnly(false);
        InputGrid->SetOptions(InputGrid->Options() + goEditing - goRowSelect);
    } else {
        // With this button hidden Saved stays false, so the caller's matrix is not replaced in
        // modes 2 and 3.
        bbYes->hide();
        InputGrid->SetReadOnly(true);
        InputGrid->SetOptions(InputGrid->Options() - goEditing);
        // In mode 3 the main grid itself holds the stock, so the switch for the lower grid has no
        // use.
        if (Mode == 3)
            cbxShowStock->hide();
    }
    const bool show = ReadClientIni(kShowStockKey, QStringLiteral("False"), kClientConfig)
                          .compare(QLatin1String("True"), Qt::CaseInsensitive)
                      == 0;
    // The box is ticked by design: only switching it off changes the form.
    cbxShowStock->setChecked(show);
}

// Lays out one grid as name column, sizes, total. With 3 colours and 4 sizes it gets 6 columns and
// 4 rows: sizes in columns 1 to 4, the total in column 5. ColorIDs must already match colorNames,
// as the link cells are taken from it by the same index.
void TfrmBillColorSizeInput::buildAxes(TStringExGrid* grid, const QStringList& colorNames, const QStringList& sizeNames)
{
    const int n = int(sizeNames.size());
    grid->SetColCount(n + 2);
    // At least one row remains under the header even for goods without colours; SumRow skips that
    // row because it has no entry in ColorIDs.
    grid->SetRowCount(std::max(2, int(colorNames.size()) + 1));
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->GridCol(0)->SetCaption(QStringLiteral("颜色\\尺码"));
    grid->GridCol(0)->SetReadOnly(true);
    for (int k = 1; k <= n; ++k) {
        TGridCol* col = grid->GridCol(k);
        col->SetCaption(sizeNames[k - 1]);
        col->SetDataTypePro(dpQuantity);
    }
    TGridCol* sum = grid->GridCol(n + 1);
    sum->SetCaption(QStringLiteral("合计"));
    sum->SetDataTypePro(dpQuantity);
    sum->SetReadOnly(true);
    sum->EditReadOnly = true;
    grid->SetColColor(n + 1, grid->FooterColor.isValid() ? grid->FooterColor : QColor(0xFF, 0xFF, 0xE1));
    for (int j = 0; j < colorNames.size(); ++j) {
        grid->SetCells(0, j + 1, colorNames[j]);
        // Only FillFromLine and SaveMatrix read these IDs, and neither is used in mode 3. The link
        // grid is enlarged first so that column 1 and the row exist.
        if (grid == InputGrid && Mode != 3 && grid->LinkGrid()) {
            TStringExGrid* link = grid->LinkGrid();
            if (link->ColCount() < 2)
                link->SetColCount(2);
            if (link->RowCount() < grid->RowCount())
                link->SetRowCount(grid->RowCount());
            link->SetCells(1, j + 1, ColorIDs[j]);
        }
    }
    grid->AutoFitColWidths();
}

void TfrmBillColorSizeInput::BuildAxes()
{
    // readAxis appends, so old IDs must go first or the indexes would no longer match the grid
    // rows and columns.
    ColorIDs.clear();
    SizeIDs.clear();
    QStringList colorNames, sizeNames;
    readAxis(ycb::LoadWareColors(WareID), ColorIDs, colorNames);
    readAxis(ycb::LoadWareSizes(WareID), SizeIDs, sizeNames);
    buildAxes(InputGrid, colorNames, sizeNames);
    buildAxes(StockGrid, colorNames, sizeNames);
}

// Puts the line's saved quantities into the entry grid, finding the row by the colour ID in the
// link grid and the column by SizeIDs. Cells whose colour or size is not on the axes are left out,
// as is everything if there is no link grid. A null matrix leaves the cells alone and only
// refreshes the totals.
void TfrmBillColorSizeInput::FillFromLine(const ColorSizeMatrix* cells)
{
    if (cells) {
        TStringExGrid* link = InputGrid->LinkGrid();
        for (const ColorSizeCell& c : cells->cells) {
            // Zero is shown as a blank cell; SaveMatrix still returns an entry for it.
            if (c.Quantity == 0)
                continue;
            int row = -1;
            for (int r = 1; link && r < InputGrid->RowCount() && r < link->RowCount(); ++r)
                if (link->Cells(1, r) == c.ColorID)
                    row = r; // the last one, should a colour stand twice
            const int k = int(SizeIDs.indexOf(c.SizeID));
            if (row > 0 && k >= 0)
                InputGrid->SetCells(k + 1, row, RoundByKindText(dkQuantity, c.Quantity));
        }
    }
    SumAllRows(InputGrid);
}

// Builds the grouped stock query from Kind, ignoring its case. Kind picks the two tables and which
// of the filters apply: 'W' uses StockID but not ClientID, 'E' the reverse. An empty ID drops its
// condition, so the sum then runs over all values of that column.
QString TfrmBillColorSizeInput::StockSql() const
{
    QString master, cells;
    bool byStock = false, byPartner = false, byType = false;
    switch (Kind.toUpper().unicode()) {
    case 'W': master = QStringLiteral("AAAAAEY"), cells = QStringLiteral("AAAAAFA"), byStock = true; break;
    case 'B': master = QStringLiteral("AAAAAED"), cells = QStringLiteral("AAAAAEE"), byStock = byPartner = true; break;
    case 'C': master = QStringLiteral("AAAAAEH"), cells = QStringLiteral("AAAAAEI"), byStock = true; break;
    case 'E': master = QStringLiteral("AAAAAEK"), cells = QStringLiteral("AAAAAEL"), byPartner = true; break;
    // For this kind StockID is compared with ReplaceType instead of the StockID column.
    case 'R': master = QStringLiteral("AAAAAEQ"), cells = QStringLiteral("AAAAAET"), byType = byPartner = true; break;
    default: return QString();
    }
    // The constant condition lets each optional filter start with "And", whichever of them is
    // present.
    QString sql = QStringLiteral("SELECT B.ColorID, B.SizeID, Sum(B.Quantity) as Quantity FROM ") + master
                  + QStringLiteral(" A INNER JOIN ") + cells + QStringLiteral(" B ON A.IndexID = B.IndexID where 1=1 ");
    if (!WareID.isEmpty())
        sql += QStringLiteral("And A.WareID=") + QuotedSql(WareID) + QLatin1Char(' ');
    if (byStock && !StockID.isEmpty())
        sql += QStringLiteral(" And A.StockID=") + QuotedSql(StockID) + QLatin1Char(' ');
    if (byType && !StockID.isEmpty())
        sql += QStringLiteral(" And ReplaceType=") + QuotedSql(StockID) + QLatin1Char(' ');
    if (byPartner && !ClientID.isEmpty())
        sql += QStringLiteral(" And A.ClientID=") + QuotedSql(ClientID) + QLatin1Char(' ');
    return sql + QStringLiteral(" Group By B.ColorID, B.SizeID ");
}

// Fills either grid: StockGrid below the entry grid, or InputGrid itself in mode 3. A kind without
// a query returns before anything is cleared or summed.
void TfrmBillColorSizeInput::FillStock(TStringExGrid* grid)
{
    const QString sql = StockSql();
    if (sql.isEmpty())
        return;
    // Clears old numbers first, since ticking the box again refills the same grid and the query
    // returns no row for cells without stock records.
    for (int r = 1; r < grid->RowCount(); ++r)
        for (int k = 1; k <= SizeCount(); ++k)
            grid->SetCells(k, r, QString());
    // A failed query leaves the cells empty.
    TClientDataSet ds;
    if (PrepareSQLInto(ds, sql) >= 0 && ds.Active()) {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int j = int(ColorIDs.indexOf(ds.FieldByName(QStringLiteral("ColorID")).AsString()));
            const int k = int(SizeIDs.indexOf(ds.FieldByName(QStringLiteral("SizeID")).AsString()));
            // Index 1 in ColorIDs and 2 in SizeIDs lands in column 3, row 2. Stock of a colour or
            // size not on the axes is skipped and so is missing from the totals too.
            if (j >= 0 && k >= 0)
                grid->SetCells(k + 1, j + 1, RoundByKindText(dkQuantity, ds.FieldByName(QStringLiteral("Quantity")).AsFloat()));
        }
    }
    SumAllRows(grid);
}

// Adds up the size columns of one row and writes the result to the total column. The header row,
// rows outside the grid and the spare row of goods without colours are ignored, so callers may
// pass the grid's current row unchecked.
void TfrmBillColorSizeInput::SumRow(TStringExGrid* grid, int row)
{
    const int n = SizeCount();
    if (row <= 0 || row >= grid->RowCount() || row > ColorIDs.size())
        return;
    QList<double> values;
    for (int k = 1; k <= n; ++k) {
        const QString text = grid->Cells(k, row).trimmed();
        if (!text.isEmpty())
            values << ParseFloat(text);
    }
    grid->SetCells(n + 1, row, RoundByKindText(dkQuantity, SumByKind(dkQuantity, values)));
}

void TfrmBillColorSizeInput::SumAllRows(TStringExGrid* grid)
{
    for (int r = 1; r <= ColorIDs.size() && r < grid->RowCount(); ++r)
        SumRow(grid, r);
}

// Reads the matrix back from the grid cells, so a pending edit must be written to its cell first,
// as bbYesClick does. Matrix indexes start at 0 and grid indexes at 1: at(0, 2) comes from column
// 3, row 1.
std::shared_ptr<ColorSizeMatrix> TfrmBillColorSizeInput::SaveMatrix() const
{
    auto m = std::make_shared<ColorSizeMatrix>(int(ColorIDs.size()), SizeCount());
    TStringExGrid* link = InputGrid->LinkGrid();
    for (int j = 0; j < m->colors; ++j) {
        for (int k = 0; k < m->sizes; ++k) {
            ColorSizeCell& c = m->at(j, k);
            // The ID comes from the link grid row beside the visible name; ColorIDs stands in when
            // that row does not exist.
            c.ColorID = link && j + 1 < link->RowCount() ? link->Cells(1, j + 1) : ColorIDs[j];
            c.SizeID = SizeIDs[k];
            c.ColorName = InputGrid->Cells(0, j + 1);
            c.SizeName = InputGrid->GridCol(k + 1)->Caption();
            c.Quantity = ParseFloat(InputGrid->Cells(k + 1, j + 1));
        }
    }
    return m;
}

// Adds the size cells themselves and not the total column, which is refreshed only when a cell is
// selected or the grid is left and may lag behind the last edit.
double TfrmBillColorSizeInput::Total() const
{
    QList<double> values;
    for (int j = 1; j <= ColorIDs.size() && j < InputGrid->RowCount(); ++j)
        for (int k = 1; k <= SizeCount(); ++k) {
            const QString text = InputGrid->Cells(k, j).trimmed();
            if (!text.isEmpty())
                values << ParseFloat(text);
        }
    return SumByKind(dkQuantity, values);
}

void TfrmBillColorSizeInput::bbYesClick()
{
    // Writes the text still in the cell editor to the grid; otherwise the last typed quantity
    // would be missing from SaveMatrix and Total.
    if (InputGrid->EditorMode())
        InputGrid->UpdateText();
    // InputColorSizeQuantity decides by this flag, not by the dialog's result.
    Saved = true;
    accept();
}

void TfrmBillColorSizeInput::bbExitClick() { reject(); }

// Runs only when the tick changes. Hiding asks for 160 less height but not below 120: a form 300
// high goes to 140 and back to 300, while one 250 high goes to 120 and then to 280.
void TfrmBillColorSizeInput::cbxShowStockClick()
{
    if (cbxShowStock->isChecked()) {
        StockGrid->show();
        resize(width(), height() + kStockGridHeight);
        if (!WareID.isEmpty())
            FillStock(StockGrid);
    } else {
        StockGrid->hide();
        resize(width(), std::max(120, height() - kStockGridHeight));
    }
}

// Fills each cell with its row plus column number: with 3 sizes, row 1 gets 2, 3, 4 and a total of
// 9. Existing entries are overwritten.
void TfrmBillColorSizeInput::sbTestClick()
{
    for (int r = 1; r <= ColorIDs.size() && r < InputGrid->RowCount(); ++r)
        for (int k = 1; k <= SizeCount(); ++k)
            InputGrid->SetCells(k, r, QString::number(r + k));
    SumAllRows(InputGrid);
}

void TfrmBillColorSizeInput::FormShow()
{
    TfrmBaseForm::FormShow();
    InputGrid->setFocus();
    // Opens the editor on the first size of the first colour, so typing can start at once. Without
    // sizes column 1 would be the total column, hence the check.
    if (!InputGrid->ReadOnly() && SizeCount() > 0 && !ColorIDs.isEmpty()) {
        InputGrid->SetCol(1);
        InputGrid->SetRow(1);
        InputGrid->SetEditorMode(true);
    }
}

bool InputColorSizeQuantity(QChar kind, int mode, const QString& wareId, const QString& stockId,
                            const QString& partnerId, double unitRate, std::shared_ptr<ColorSizeMatrix>& cells,
                            double& total)
{
    if (wareId.isEmpty())
        return false;
    // All fields are set before the calls below, since ApplyMode reads Mode, BuildAxes reads
    // WareID, and the stock query reads Kind and the three IDs.
    TfrmBillColorSizeInput f;
    f.Kind = kind;
    f.Mode = mode;
    f.WareID = wareId;
    f.StockID = stockId;
    f.ClientID = partnerId;
    // The rate belongs to the line's unit; the quantities stay in that unit.
    f.UnitRate = unitRate == 0 ? 1 : unitRate;
    f.ApplyMode();
    f.BuildAxes();
    if (mode == 3) {
        f.FillStock(f.InputGrid);
    } else {
        f.FillFromLine(cells.get());
        // The box starts out ticked, so a stored "True" changes nothing and fires no handler; the
        // first fill has to be done here.
        if (f.cbxShowStock->isChecked())
            f.FillStock(f.StockGrid);
    }
    ExecModal(f);
    // Stored however the dialog was closed. In mode 3 the hidden box keeps the state it was loaded
    // with.
    WriteClientIni(kShowStockKey, f.cbxShowStock->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                   kClientConfig);
    if (!f.Saved || mode != 1)
        return false;
    cells = f.SaveMatrix();
    total = f.Total();
    return true;
}
