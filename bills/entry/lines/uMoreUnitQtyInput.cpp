/*
 * Lets a quantity be typed in several units of one goods and folds the rows into a total in base
 * units and a price per base unit. InputMoreUnitQty sets the dialog's public fields, then
 * LoadUnits builds the rows from them, so that order has to stay. Recompute refreshes SumQty and
 * BasePrice when a cell or the grid is left and again on confirming. Unit IDs sit in the grid's
 * link grid, on the same row numbers as the visible texts.
 */
#include "bills/entry/lines/uMoreUnitQtyInput.h"

#include "bills/entry/EntryCalls.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/ResultCode.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QColor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// The order matches the captions and widths in the constructor. The test c < ucQty there makes the
// columns before the quantity read-only, so a new column's place decides whether it can be typed
// in.
enum UnitQtyCol { ucKind = 0, ucName, ucRate, ucQty, ucPrice };
// LoadUnits has one name per unit row, so a larger value needs a longer names array there.
constexpr int kUnitRows = 4;

// The sale-side bill types, whose last price is the one sold at.
bool unitQtySaleSide(int billType)
{
    for (int t : {115, 116, 121, 151, 152, 153, 166, 226, 227})
        if (t == billType)
            return true;
    return false;
}

} // namespace

TfrmMoreUnitQtyInput::TfrmMoreUnitQtyInput(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmMoreUnitQtyInput"));
    setWindowTitle(QStringLiteral("多单位数量录入"));
    auto* v = new QVBoxLayout(this);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetColCount(5);
    MainGrid->SetRowCount(kUnitRows + 1);
    MainGrid->SetFixedRows(1);
    MainGrid->SetOptions(MainGrid->Options() + goEditing - goRowSelect);
    const char16_t* captions[] = {u"单位类型", u"单位名称", u"单位关系", u"数量", u"单价"};
    const int widths[] = {80, 80, 70, 90, 90};
    for (int c = 0; c < 5; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(QString::fromUtf16(captions[c]));
        col->Width = widths[c];
        MainGrid->SetColWidths(c, widths[c]);
        col->SetReadOnly(c < ucQty);
    }
    MainGrid->GridCol(ucQty)->SetDataTypePro(dpQuantity);
    MainGrid->GridCol(ucPrice)->SetDataTypePro(dpPrice);
    MainGrid->GridCol(ucQty)->Alignment = taRightJustify;
    MainGrid->GridCol(ucPrice)->Alignment = taRightJustify;
    MainGrid->SetColColor(ucName, QColor(255, 255, 225));
    MainGrid->SetColColor(ucRate, QColor(255, 255, 225));
    v->addWidget(MainGrid, 1);

    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("数量合计(基本单位)："), this));
    edtSumQty = new QLabel(this);
    edtSumQty->setObjectName(QStringLiteral("edtSumQty"));
    h->addWidget(edtSumQty);
    h->addStretch(1);
    bbYes = new QPushButton(QStringLiteral("确定"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbYes->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    h->addWidget(bbYes);
    h->addWidget(bbCancel);
    v->addLayout(h);

    connect(bbYes, &QPushButton::clicked, this, [this] {
        // The editor is closed before the sums are taken, and the sums are taken before accept(),
        // because the caller reads SumQty and BasePrice once the dialog returns.
        MainGrid->HideEditor();
        Recompute();
        accept();
    });
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The cell being left is still the current one while the move is asked for.
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) { LeaveCell(MainGrid->Col(), MainGrid->Row()); };
    MainGrid->OnExit = [this](QObject*) { Recompute(); };
    resize(430, 210);
    FormCreate();
}

// The row's unit ID has to be in the link grid already, since the price is asked for per unit.
// With option 8 off, or a last price within 0.00001 of zero, the price cell stays as it is.
void TfrmMoreUnitQtyInput::writeLastPrice(int row)
{
    if (!SysOption(8))
        return;
    double buy = 0, sale = 0;
    ycb::entry::SrvGetLastTradePrice(WareID, ClientID, MainGrid->LinkGrid()->Cells(1, row), buy, sale);
    const double last = unitQtySaleSide(BillType) ? sale : buy;
    if (std::abs(last) > 0.00001)
        MainGrid->SetCells(ucPrice, row, RoundByKindText(dkPrice, last));
}

void TfrmMoreUnitQtyInput::LoadUnits(double quantity, double price)
{
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(kUnitRows + 1);
    const char16_t* names[] = {u"基本单位", u"辅助单位一", u"辅助单位二", u"辅助单位三"};
    for (int r = 1; r <= kUnitRows; ++r)
        MainGrid->SetCells(ucKind, r, QString::fromUtf16(names[r - 1]));
    TStringExGrid* link = MainGrid->LinkGrid();
    int baseRow = 0;
    QString baseId, baseName;
    double baseRate = 1;
    ycb::GetWareBaseUnit(WareID, baseRow, baseId, baseName, baseRate);
    MainGrid->SetCells(ucName, 1, baseName);
    // The base unit's relation is 1, so Recompute adds its quantity unchanged.
    MainGrid->SetCells(ucRate, 1, QStringLiteral("1"));
    link->SetCells(1, 1, baseId);
    writeLastPrice(1);

    TClientDataSet units;
    const int rc = ycb::entry::SrvListWareUnits(units, WareID);
    if (rc < 0) {
        ShowResultCodeMessage(rc);
    } else if (units.Active()) {
        int row = 2;
        // Auxiliary units fill rows 2 to 4 in data set order; a fourth one and later ones are left
        // out.
        for (units.First(); !units.Eof() && row <= kUnitRows; units.Next(), ++row) {
            MainGrid->SetCells(ucName, row, FieldText(units, "UnitName"));
            MainGrid->SetCells(ucRate, row, RoundByKindText(dkConversionRate, units.FieldByName(QStringLiteral("UnitRate")).AsFloat()));
            link->SetCells(1, row, FieldText(units, "UnitID"));
            writeLastPrice(row);
        }
    }
    // The line's values go into its unit's row (the last that matches), else the base row.
    int target = 1;
    for (int r = 1; r <= kUnitRows; ++r)
        if (!link->Cells(1, r).isEmpty() && link->Cells(1, r) == UnitID)
            target = r;
    MainGrid->SetCells(ucQty, target, RoundByKindText(dkQuantity, quantity));
    // This replaces a last price already written to the target row. Other rows keep theirs but
    // have no quantity yet, so Recompute passes over them.
    MainGrid->SetCells(ucPrice, target, RoundByKindText(dkQuantity, price));
    MainGrid->SetRow(1);
    MainGrid->SetCol(ucQty);
    Recompute();
}

// With 3 in the base unit and 2 in a unit of relation 12, the total is 3 + 24 = 27; a price of 24
// in the second row gives 24 / 12 = 2 per base unit. If several rows have both price and quantity,
// the last one decides; if none has, BasePrice is 0.
void TfrmMoreUnitQtyInput::Recompute()
{
    double total = 0;
    BasePrice = 0;
    for (int r = 1; r <= kUnitRows && r < MainGrid->RowCount(); ++r) {
        const double rate = ParseFloat(MainGrid->Cells(ucRate, r));
        const double qty = ParseFloat(MainGrid->Cells(ucQty, r));
        total += rate * qty;
        // A zero relation cannot be divided by, and a row without quantity may still show a last
        // price that must not count.
        if (!MainGrid->Cells(ucPrice, r).trimmed().isEmpty() && rate != 0 && qty != 0)
            BasePrice = ParseFloat(MainGrid->Cells(ucPrice, r)) / rate;
    }
    SumQty = total;
    edtSumQty->setText(RoundByKindText(dkQuantity, total));
}

// Blanking the other prices leaves one row to decide BasePrice. Leaving an empty price cell clears
// nothing.
void TfrmMoreUnitQtyInput::LeaveCell(int col, int row)
{
    if (col == ucPrice && row >= 1 && !MainGrid->Cells(ucPrice, row).trimmed().isEmpty())
        for (int r = 1; r <= kUnitRows && r < MainGrid->RowCount(); ++r)
            if (r != row)
                MainGrid->SetCells(ucPrice, r, QString());
    Recompute();
}

bool InputMoreUnitQty(int billType, const QString& wareId, const QString& clientId, const QString& unitId,
                      double& quantity, double& price)
{
    TfrmMoreUnitQtyInput dlg(QApplication::activeWindow());
    dlg.BillType = billType;
    dlg.WareID = wareId;
    dlg.ClientID = clientId;
    dlg.UnitID = unitId;
    dlg.LoadUnits(quantity, price);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    // The figures change their unit here: 2 at 24 in a unit of relation 12 comes back as 24 at 2.
    quantity = dlg.SumQty;
    price = dlg.BasePrice;
    return true;
}
