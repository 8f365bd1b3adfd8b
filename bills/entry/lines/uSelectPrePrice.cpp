/*
 * Shows a grid in one of two layouts, the price kinds of one unit or the units of one goods, and
 * hands back the row the operator takes. The two free functions at the end drive it: they set the
 * IDs, build the grid, load it from the server, set the starting row and run the dialog. The build
 * step has to come before the load step, because loading fills rows and columns that building laid
 * out. OK turns the current row into the public result fields, reading prices back from the cell
 * texts, so what a missing right masks also comes back as 0. The dialog opens itself a second time
 * in names mode to edit the price names, and the client ini carries those names between the two
 * windows.
 */
#include "bills/entry/lines/uSelectPrePrice.h"

#include "bills/entry/EntryCalls.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// Ini section of the names given to the price kinds; the keys are "PriceGrid" plus the number from
// column 0, such as PriceGrid8.
const QString kNamesSection = QStringLiteral("PriceGridConfig");

// Grid row r reads entry r - 1 of the table below, and that position is also the number in the ini
// key. An entry inserted in the middle would move the operators' stored names to other prices and
// upset the numbers in isExtraLevelRow.
struct PriceKind {
    const char16_t* name;
    const char* field;
    // Without the right the cell shows "...", which OK reads as 0.
    bool costRight; // shown only with right 529
};

// Rows 1..23 of the price-kind list.
const PriceKind kPriceKinds[23] = {
    {u"零售价", "PriceRetail", false},     {u"预设售价1", "PrepPrice1", false}, {u"预设售价2", "PrepPrice2", false},
    {u"预设售价3", "PrepPrice3", false},   {u"预设售价4", "PrepPrice4", false}, {u"预设售价5", "PrepPrice5", false},
    {u"预设售价6", "PrepPrice6", false},   {u"最近进价", "IntoPrice", true},    {u"最近进价1", "IntoPrice1", true},
    {u"最近进价2", "IntoPrice2", true},    {u"最近进价3", "IntoPrice3", true},  {u"最近售价", "PrepPrice1", false},
    {u"进价限额", "InLimitPrice", false},  {u"最低售价", "minPrice", false},    {u"标准进价", "StandardPrice", true},
    {u"成本价", "CostPrice", true},        {u"会员价1", "MemberPrice1", false}, {u"会员价2", "MemberPrice2", false},
    {u"会员价3", "MemberPrice3", false},   {u"会员价4", "MemberPrice4", false}, {u"市场价", "MemberPrice5", false},
    {u"自营配送价", "ShopPrice", false},   {u"加盟配送价", "AllotPrice", false},
};

// Rows of the price-kind list that only exist with option 50 (the extra price levels).
bool isExtraLevelRow(int number) { return (number >= 5 && number <= 7) || (number >= 9 && number <= 11); }

// The position in the table below is the column number plus one less: column c reads entry c - 1.
// Those column numbers are written out in isExtraLevelColumn, in the masking of LoadUnitList and
// in the price choice of Btn_OKClick, so a new entry belongs at the end unless all of these are
// changed with it.
struct UnitColumn {
    const char16_t* caption;
    const char* field;
};

// Columns 1..24 of the unit list.
const UnitColumn kUnitColumns[24] = {
    {u"单位", "UnitName"},        {u"换算率", "UnitRate"},       {u"零售价", "PriceRetail"},
    {u"预设售价1", "PrepPrice1"}, {u"预设售价2", "PrepPrice2"},  {u"预设售价3", "PrepPrice3"},
    {u"预设售价4", "PrepPrice4"}, {u"预设售价5", "PrepPrice5"},  {u"预设售价6", "PrepPrice6"},
    {u"最近进价", "IntoPrice"},   {u"最近进价1", "IntoPrice1"},  {u"最近进价2", "IntoPrice2"},
    {u"最近进价3", "IntoPrice3"}, {u"最近售价", "PrepPrice1"},   {u"进价限额", "InLimitPrice"},
    {u"最低售价", "minPrice"},    {u"标准进价", "StandardPrice"}, {u"会员价1", "MemberPrice1"},
    {u"会员价2", "MemberPrice2"}, {u"会员价3", "MemberPrice3"},  {u"会员价4", "MemberPrice4"},
    {u"市场价", "MemberPrice5"},  {u"自营配送价", "ShopPrice"},  {u"加盟配送价", "AllotPrice"},
};

// The same price levels as in isExtraLevelRow, two places further on because unit and rate come
// first: row 5 (预设售价4) is column 7 here, row 9 (最近进价1) is column 11.
bool isExtraLevelColumn(int col) { return (col >= 7 && col <= 9) || (col >= 11 && col <= 13); }

// A field the server did not send counts as 0, so the grid shows a zero price instead of failing.
double fieldValue(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsFloat() : 0.0;
}

bool inList(int v, std::initializer_list<int> l)
{
    for (int x : l)
        if (x == v)
            return true;
    return false;
}

} // namespace

// Builds the window for both kinds; the columns come later from BuildPriceList or BuildUnitList.
// The grid gets a link grid because the unit list keeps unit ID, unit number and barcode beside
// its visible cells.
TfrmSelectPrePrice::TfrmSelectPrePrice(int kind, bool namesMode, QWidget* parent)
    : TfrmBaseForm(parent), Kind(kind), NamesMode(namesMode)
{
    setObjectName(QStringLiteral("frmSelectPrePrice"));
    auto* v = new QVBoxLayout(this);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    v->addWidget(MainGrid, 1);
    auto* h = new QHBoxLayout;
    bbCalcPrice = new QPushButton(QStringLiteral("计算单价"), this);
    bbCalcPrice->setObjectName(QStringLiteral("bbCalcPrice"));
    // Only SelectWareUnit shows this button again, since only the unit picker is given a price per
    // base unit to calculate from.
    bbCalcPrice->hide();
    Btn_OK = new QPushButton(QStringLiteral("确定"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(QStringLiteral("取消"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    h->addWidget(bbCalcPrice);
    h->addStretch(1);
    h->addWidget(Btn_OK);
    h->addWidget(Btn_Cancel);
    v->addLayout(h);

    GridMenu = new QMenu(this);
    mnEditPriceName = GridMenu->addAction(QStringLiteral("编辑售价名称"));
    mnEditPriceName->setObjectName(QStringLiteral("mnEditPriceName"));
    mnDefPriceName = GridMenu->addAction(QStringLiteral("恢复默认名称"));
    mnDefPriceName->setObjectName(QStringLiteral("mnDefPriceName"));
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { GridMenu->popup(MainGrid->mapToGlobal(p)); });
    connect(mnEditPriceName, &QAction::triggered, this, [this] { mnEditPriceNameClick(); });
    connect(mnDefPriceName, &QAction::triggered, this, [this] { mnDefPriceNameClick(); });
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbCalcPrice, &QPushButton::clicked, this, [this] { bbCalcPriceClick(); });
    // In names mode a double click belongs to editing the cell, so it must not close the window.
    MainGrid->OnDblClick = [this](QObject*) {
        if (!NamesMode)
            Btn_OKClick();
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { keyOnGrid(key); };
    FormCreate();
}

// Setting key to 0 marks it as used up. In names mode every key is left alone, so that digits and
// Enter reach the cell being edited.
void TfrmSelectPrePrice::keyOnGrid(int& key)
{
    if (NamesMode)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        Btn_OKClick();
    } else if (Kind == 1 && key >= Qt::Key_1 && key <= Qt::Key_9) {
        // The digit names the grid row, not the number shown in column 0.
        const int row = key - Qt::Key_0;
        // Without option 50 the rows numbered 5 to 7 and 9 to 11 are gone, so key 5 takes the
        // fifth row, which shows number 8 (最近进价). A digit beyond the last row is passed on unused.
        if (row < MainGrid->RowCount()) {
            MainGrid->SetRow(row);
            key = 0;
            Btn_OKClick();
        }
    }
}

// Lays out the header and all 23 kinds with default names and empty prices. It also restores the
// rows an earlier LoadPriceList deleted, which is why it has to run before each load.
void TfrmSelectPrePrice::BuildPriceList()
{
    MainGrid->SetColCount(3);
    MainGrid->SetRowCount(24);
    MainGrid->SetFixedRows(1);
    const char16_t* captions[] = {u"行号", u"价格类型", u"单价"};
    const int widths[] = {40, 100, 70};
    for (int c = 0; c < 3; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(QString::fromUtf16(captions[c]));
        col->Width = widths[c];
        MainGrid->SetColWidths(c, widths[c]);
        // Only the name column can be typed in, and only in names mode; number and price stay
        // fixed.
        col->SetReadOnly(!(NamesMode && c == 1));
    }
    MainGrid->GridCol(2)->Alignment = taRightJustify;
    TGridOptions o = MainGrid->Options();
    // Row selection and cell editing are switched against each other: choosing works on whole
    // rows, naming on single cells.
    if (NamesMode)
        o = o - goRowSelect + goEditing;
    else
        o = o + goRowSelect - goEditing;
    MainGrid->SetOptions(o);
    for (int r = 1; r <= 23; ++r) {
        // This number is the identity of the row from here on. After rows are deleted, the names
        // and the option 50 test go by it and not by the row's position.
        MainGrid->SetCells(0, r, QString::number(r));
        MainGrid->SetCells(1, r, QString::fromUtf16(kPriceKinds[r - 1].name));
        MainGrid->SetCells(2, r, QString());
    }
}

// Fills column 2 from the first record for the unit, drops the extra levels when option 50 is off,
// and then puts the stored names over the defaults.
void TfrmSelectPrePrice::LoadPriceList()
{
    const bool sees529 = CheckRight(529, 1, false);
    QueryDataSet.Close();
    const int rc = ycb::entry::SrvListUnitPrices(QueryDataSet, 1, WareID, UnitID, StockID);
    // When the call fails or finds nothing, the price cells stay empty and a row taken by OK gives
    // price 0.
    if (rc >= 0 && QueryDataSet.Active() && !QueryDataSet.IsEmpty()) {
        QueryDataSet.First();
        // Row and table entry are matched by position, which holds only while all 23 rows are
        // there; the deletion below must therefore stay after this loop.
        for (int r = 1; r <= 23; ++r) {
            const PriceKind& k = kPriceKinds[r - 1];
            MainGrid->SetCells(2, r, k.costRight && !sees529 ? QStringLiteral("...")
                                                               : RoundByKindText(dkPrice, fieldValue(QueryDataSet, k.field)));
        }
    }
    // Runs from the bottom up because deleting a row moves the later ones up; going down, the row
    // that slips into the gap would be passed over.
    if (!SysOption(50))
        for (int r = MainGrid->RowCount() - 1; r >= 1; --r)
            if (isExtraLevelRow(ParseInt(MainGrid->Cells(0, r))))
                MainGrid->DeleteRow(r);
    ReadPriceNames();
}

// Replaces the names only and leaves the prices alone, so it can run by itself after the names
// window was accepted.
void TfrmSelectPrePrice::ReadPriceNames()
{
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const QString number = MainGrid->Cells(0, r);
        const int n = ParseInt(number);
        if (n <= 0)
            continue;
        // An empty entry means the default name. An operator who clears a name in names mode
        // therefore gets the default back.
        const QString name = ReadClientIni(QStringLiteral("PriceGrid") + number, QString(), kNamesSection);
        MainGrid->SetCells(1, r, name.isEmpty() ? QString::fromUtf16(kPriceKinds[n - 1].name) : name);
    }
}

// Column 0 is a narrow strip without caption, so the design columns 1 to 24 match the unit table.
// The two rows are a start only; LoadUnitList sets the real number.
void TfrmSelectPrePrice::BuildUnitList()
{
    MainGrid->SetColCount(25);
    MainGrid->SetRowCount(2);
    MainGrid->SetFixedRows(1);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    TGridCol* first = MainGrid->GridCol(0);
    first->SetCaption(QString());
    first->Width = 5;
    MainGrid->SetColWidths(0, 5);
    for (int c = 1; c <= 24; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(QString::fromUtf16(kUnitColumns[c - 1].caption));
        col->SetReadOnly(true);
        col->Width = c == 1 ? 60 : 70;
        MainGrid->SetColWidths(c, col->Width);
        if (c >= 2)
            col->Alignment = taRightJustify;
    }
    if (!SysOption(50))
        for (int c = 1; c <= 24; ++c)
            if (isExtraLevelColumn(c)) {
                // Hiding moves a column to the end: it is found by its design index.
                const int pos = MainGrid->GetColByColIndex(c);
                MainGrid->GridCol(pos)->IsSystemID = true;
                MainGrid->HideCol(pos);
            }
}

// Asks for every unit of the goods, which is why unit and stock IDs are passed empty. A failed
// call leaves the empty grid that BuildUnitList made.
void TfrmSelectPrePrice::LoadUnitList()
{
    const bool sees529 = CheckRight(529, 1, false);
    QueryDataSet.Close();
    const int rc = ycb::entry::SrvListUnitPrices(QueryDataSet, 2, WareID, QString(), QString());
    if (rc < 0 || !QueryDataSet.Active())
        return;
    // The records are counted in a first pass, because the row count has to be set before rows are
    // addressed by their unit number in the second.
    int units = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
        ++units;
    MainGrid->SetRowCount(units + 1);
    TStringExGrid* link = MainGrid->LinkGrid();
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        // The unit number counts from 0, so unit 0 goes to row 1 and unit 2 to row 3. With three
        // units the grid has four rows, and a record numbered 3 would need row 4 and is skipped.
        const int row = int(fieldValue(QueryDataSet, "UnitRowNumber")) + 1;
        if (row < 1 || row >= MainGrid->RowCount())
            continue;
        // Column 1 is text, column 2 is rounded as a conversion rate, and the others as prices.
        // Without right 529 the purchase prices in 10 to 13 and the standard price in 17 are
        // written as "...".
        for (int c = 1; c <= 24; ++c) {
            const char* f = kUnitColumns[c - 1].field;
            QString text;
            if (c == 1)
                text = FieldText(QueryDataSet, f);
            else if (c == 2)
                text = RoundByKindText(dkConversionRate, fieldValue(QueryDataSet, f));
            else if (!sees529 && (c >= 10 && c <= 13 || c == 17))
                text = QStringLiteral("...");
            else
                text = RoundByKindText(dkPrice, fieldValue(QueryDataSet, f));
            MainGrid->SetGridCell(c, row, text);
        }
        // The link columns carry what OK and 计算单价 return without showing it: 1 unit number, 2 unit
        // ID, 3 barcode, 4 latest purchase price. Column 4 gets the number even where visible
        // column 10 shows "...".
        link->SetCells(1, row, QString::number(int(fieldValue(QueryDataSet, "UnitRowNumber"))));
        link->SetCells(2, row, FieldText(QueryDataSet, "UnitID"));
        link->SetCells(3, row, FieldText(QueryDataSet, "BarCode"));
        link->SetCells(4, row, RoundByKindText(dkPrice, fieldValue(QueryDataSet, "IntoPrice")));
    }
    // Lacking right 521 masks every price column except 15 (进价限额). That already covers the columns
    // of right 529, so those are handled only in the other branch.
    if (!CheckRight(521, 1, false)) {
        for (int c = 3; c <= 24; ++c)
            if (c != 15)
                ycb::MaskGridColumn(*MainGrid, c, 1);
    } else if (!sees529) {
        for (int c : {10, 11, 12, 13, 17})
            ycb::MaskGridColumn(*MainGrid, c, 1);
    }
    MainGrid->AutoFitColWidths();
    MainGrid->LoadColCustom(QStringLiteral("Unit"));
}

// Call it after loading, when the row count is final. An InitRow of 0 or past the end falls back
// to the first row: with four rows, 3 is taken and 7 becomes 1.
void TfrmSelectPrePrice::FocusInitRow()
{
    if (InitRow > 0 && InitRow < MainGrid->RowCount())
        MainGrid->SetRow(InitRow);
    else if (MainGrid->RowCount() > 1)
        MainGrid->SetRow(1);
}

// Serves three cases: names mode stores the names, kind 1 returns just a price, kind 2 returns the
// unit with a price chosen by bill type. A header or missing row leaves the dialog open.
void TfrmSelectPrePrice::Btn_OKClick()
{
    const int row = MainGrid->Row();
    if (NamesMode) {
        MainGrid->HideEditor();
        // Only the rows present are written, so without option 50 the stored names of the extra
        // levels survive.
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            if (ParseInt(MainGrid->Cells(0, r)) > 0)
                WriteClientIni(QStringLiteral("PriceGrid") + MainGrid->Cells(0, r), MainGrid->Cells(1, r), kNamesSection);
        accept();
        return;
    }
    if (row <= 0 || row >= MainGrid->RowCount())
        return;
    if (Kind == 1) {
        Price = ParseFloat(MainGrid->Cells(2, row)); // "..." and empty read as 0
        accept();
        return;
    }
    // The value comes from the cell text, so it has the rounding shown on screen.
    auto col = [&](int c) { return ParseFloat(MainGrid->GetGridCell(c, row)); };
    const int t = BillType;
    // These bill types take the latest purchase price, column 10, whatever price level is set.
    if (inList(t, {105, 106, 111, 112, 113, 119, 122})) {
        Price = col(10);
    } else if (t == 117 || t == 118) {
        // Levels 2 to 7 lead to 预设售价1 to 预设售价6 in columns 4 to 9: level 5 gives 4 + 5 - 2 = 7,
        // 预设售价4. Any other level takes the retail price in column 3.
        const int m = LoginContext().RetailPriceLevel;
        Price = m >= 2 && m <= 7 ? col(4 + m - 2) : col(3);
    } else {
        int priceCol = 4;
        // Stays 0 when the partner is not found or the query fails, and then the login's price
        // level decides below.
        int partnerMode = 0;
        if (SysOption(2)) {
            TClientDataSet ds;
            if (ycb::entry::PrepareEntrySQL(ds, QStringLiteral("Select ApplyPriceMode From AAAAABY where [SelfID]= ")
                                                    + QuotedSql(ClientID))
                    >= 0
                && ds.Active() && !ds.IsEmpty()) {
                ds.First();
                partnerMode = int(ds.Fields(0).AsInteger());
            }
        }
        // With option 2 off, neither partner nor login has a say and 预设售价1 in column 4 applies.
        if (!SysOption(2)) {
            priceCol = 4;
        } else if (partnerMode == 1 || (partnerMode >= 3 && partnerMode <= 7)) {
            // Mode 1 is the retail price; modes 3 to 7 are 预设售价2 to 预设售价6. Mode 5 gives 5 + 5 - 3
            // = 7, 预设售价4.
            priceCol = partnerMode == 1 ? 3 : 5 + (partnerMode - 3);
        } else {
            const int m = LoginContext().SalePriceLevel;
            // The login's level is numbered differently from the partner's mode: 2 to 6 lead to
            // columns 5 to 9, 7 to the retail price, and the rest to 预设售价1. Level 4 gives 5 + 4 -
            // 2 = 7.
            priceCol = m >= 2 && m <= 6 ? 5 + (m - 2) : m == 7 ? 3 : 4;
        }
        Price = col(priceCol);
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    RetailPrice = col(3);
    // Taken from the link grid, because visible column 10 may hold "..." instead of a number.
    CostPrice = ParseFloat(link->GetGridCell(4, row));
    UnitNo = ParseInt(link->GetGridCell(1, row));
    UnitID = link->GetGridCell(2, row);
    UnitName = MainGrid->GetGridCell(1, row);
    Rate = col(2);
    BarCode = link->GetGridCell(3, row);
    accept();
}

// Takes the unit of the current row but works the price out from the caller's own: 2.5 per base
// unit and a rate of 12 give 30. No price column of the grid is used.
void TfrmSelectPrePrice::bbCalcPriceClick()
{
    const int row = MainGrid->Row();
    if (row <= 0 || row >= MainGrid->RowCount())
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    UnitNo = ParseInt(link->GetGridCell(1, row));
    UnitID = link->GetGridCell(2, row);
    UnitName = MainGrid->GetGridCell(1, row);
    Rate = ParseFloat(MainGrid->GetGridCell(2, row));
    BarCode = link->GetGridCell(3, row);
    Price = InPrice * Rate;
    // Tells SelectWareUnit to keep this price and not put the partner's last price over it.
    PriceComputed = true;
    accept();
}

// For units this opens the grid's column settings. For price kinds it runs a second window of this
// class in names mode, with the same goods and unit so that the prices stand beside the names.
void TfrmSelectPrePrice::mnEditPriceNameClick()
{
    if (Kind == 2) {
        MainGrid->ShowColCustom();
        return;
    }
    TfrmSelectPrePrice names(1, true, this);
    names.setWindowTitle(QStringLiteral("编辑表格列名称"));
    names.WareID = WareID;
    names.StockID = StockID;
    names.UnitID = UnitID;
    names.InitRow = InitRow;
    names.BuildPriceList();
    names.LoadPriceList();
    names.FocusInitRow();
    names.resize(235, 480);
    // The second window wrote the names to the ini, so reading them again is enough; the prices
    // here have not changed.
    if (ExecModal(names) == QDialog::Accepted)
        ReadPriceNames();
}

void TfrmSelectPrePrice::mnDefPriceNameClick()
{
    // All 23 names are blanked, including those of extra levels not listed at present, and
    // ReadPriceNames takes blank as the default.
    for (int n = 1; n <= 23; ++n)
        WriteClientIni(QStringLiteral("PriceGrid") + QString::number(n), QString(), kNamesSection);
    BuildPriceList();
    LoadPriceList();
}

// The IDs must be set before LoadPriceList, which sends them to the server, and the row is set
// last because loading may delete rows. On false the caller's price is untouched.
bool SelectWarePrePrice(const QString& wareId, const QString& stockId, const QString& unitId, int initRow,
                        double& price)
{
    if (wareId.isEmpty())
        return false;
    TfrmSelectPrePrice dlg(1, false, QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("请选择商品的售价"));
    dlg.WareID = wareId;
    dlg.StockID = stockId;
    dlg.UnitID = unitId;
    dlg.InitRow = initRow;
    dlg.BuildPriceList();
    dlg.LoadPriceList();
    dlg.resize(235, 480);
    dlg.FocusInitRow();
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    price = dlg.Price;
    return true;
}

// The reference arguments are also inputs: unitNo gives the starting row and price is the base for
// 计算单价. They are written only after OK, so cancelling leaves the bill line as it was.
bool SelectWareUnit(int billType, const QString& wareId, const QString& clientId, int& unitNo, QString& unitId,
                    QString& unitName, double& rate, double& price, double& retailPrice, double& costPrice,
                    QString& barcode)
{
    if (wareId.isEmpty())
        return false;
    TfrmSelectPrePrice dlg(2, false, QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("请选择商品的计量单位"));
    dlg.BillType = billType;
    dlg.WareID = wareId;
    dlg.ClientID = clientId;
    dlg.InPrice = price;
    // 计算单价 keeps the retail and cost prices the caller had.
    dlg.RetailPrice = retailPrice;
    dlg.CostPrice = costPrice;
    dlg.InitRow = unitNo;
    dlg.bbCalcPrice->show();
    dlg.BuildUnitList();
    dlg.LoadUnitList();
    dlg.resize(800, 198);
    dlg.FocusInitRow();
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    double chosen = dlg.Price;
    const int t = billType;
    // Price tracking applies with option 8, a known partner and one of these bill types, and never
    // to a calculated price.
    if (!dlg.PriceComputed && SysOption(8) && !clientId.isEmpty()
        && inList(t, {107, 112, 113, 114, 115, 116, 121, 122, 151, 152, 153, 155, 156, 157, 163, 166, 224, 225, 226,
                      227})) {
        double buy = 0, sale = 0;
        ycb::entry::SrvGetLastTradePrice(wareId, clientId, dlg.UnitID, buy, sale);
        // The purchase price is the starting value, and the sale types replace it below. For type
        // 107 with last prices 8 bought and 12 sold, 12 is used.
        double last = buy;
        // Without right 529 the last purchase price is dropped, so the price from the picker
        // stays.
        if (inList(t, {105, 106, 111, 112, 113, 119, 122, 224, 225}) && !CheckRight(529, 1, false))
            last = 0;
        if (inList(t, {107, 114, 115, 116, 121, 151, 152, 153, 166, 226, 227}))
            last = sale;
        // Zero means no usable last price. The small tolerance keeps a rounding remainder from
        // replacing the picker's price.
        if (std::abs(last) > 0.00001)
            chosen = last;
    }
    unitNo = dlg.UnitNo;
    unitId = dlg.UnitID;
    unitName = dlg.UnitName;
    rate = dlg.Rate;
    price = chosen;
    retailPrice = dlg.RetailPrice;
    costPrice = dlg.CostPrice;
    barcode = dlg.BarCode;
    return true;
}
