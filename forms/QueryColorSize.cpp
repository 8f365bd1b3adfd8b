// The query windows' goods columns of the trade profile, the unit menu and unit display, and
// the four colour/size grid modes of the colour/size profiles.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "forms/ColorSize.h"
#include "forms/MessageForm.h"
#include "forms/UnitDisplay.h"
#include "core/login/AppInfo.h"
#include "core/lookup/WareLookups.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

QString tradeCode() { return DataModule1 ? DataModule1->TradeCode : AppInfo().IndustryCode; }

bool isColorSizeTrade()
{
    const QString t = tradeCode();
    return t == QLatin1String("FZ") || t == QLatin1String("MY");
}

// One goods column: header text, dataset field and whether it shows as a check box. The tables are
// read in order, so their order is the column order.
struct WareCol {
    const char* caption; // null: the registration-number term
    const char* field;
    bool check;
};

const WareCol kAutoPartsCols[] = {
    {"原厂编码", "oCodeName", false},     {"商品图号", "TrueCode", false},
    {"商品厂牌", "FactoryName", false},   {"适用车型", "CarTypeName", false},
    {"配件属性", "PartTypeName", false},  {"商品来源", "WareSourceCode", false},
    {"通用件号", "CurrencyCode", false},  {"通用车型", "CurrencyCarType", false},
};

// Positions matter here. kPharmaShort picks entries by index, and the two PharmaWareColumns
// functions walk exactly 25 entries, so inserting or removing one means changing those places too.
const WareCol kPharmaCols[] = {
    {"商品种类", "DrugClassName", false},  {"剂型", "DrugTypeName", false},
    {"通用名", "AliasName", false},        {"批准文号", "PermitCode", false},
    {"注册商标", "TradeMark", false},      {"首营商品", "FirstCheck", true},
    {"有效检查", "ValidCheck", true},      {"处方药", "OtcFlag", true},
    {"GSP属性", "GSPAttribName", false},   {"化学名", "ChemName", false},
    {"本位码", "LatinName", false},        {"养护类型", "MaintainTypeName", false},
    {"养护天数", "MaintainDay", false},    {"非处方药类型", "OTCTypeName", false},
    {"GMP达标", "GMPFlag", true},          {"装箱规格", "PackStd", false},
    {"包装规格", "PackageStd", false},     {"储藏条件", "StorageCon", false},
    {"管理类别", "ManageType", false},     {"生产企业", "Manufacture", false},
    {nullptr, "RegNum", false},            {"上市许可持有人", "AuthorizeHolder", false},
    {"最小制剂单位", "MinPrepareUnit", false}, {"最小包装数量", "MinPackageQty", false},
    {"医保代码", "TrueCode", false},
};

// The short pharmacy set: the full set's entries by offset.
const int kPharmaShort[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20};

// The term is looked up when a header is built, so a changed PharmaRegNumTerm reaches headers
// built afterwards and not those already in a grid.
QString wareCaption(const WareCol& c)
{
    return c.caption ? QString::fromUtf8(c.caption) : PharmaRegNumTerm();
}

bool isPharmaTrade()
{
    const QString t = tradeCode();
    return t == QLatin1String("YY") || t == QLatin1String("YX");
}

// The part of a caption before its first "|".
QString groupTitle(const QString& caption)
{
    const int bar = caption.indexOf(QLatin1Char('|'));
    return bar < 0 ? caption : caption.left(bar);
}

// Joins two header levels with "|". With the title "数量" and the word "颜色" the result is "数量|颜色"; a
// blank title gives just "颜色", without a leading bar.
QString titled(const QString& title, const char* word)
{
    const QString w = QString::fromUtf8(word);
    return IsBlank(title) ? w : title + QLatin1Char('|') + w;
}

} // namespace

// Returns a reference to the one shared string, so a caller can assign to it to change the term
// for the whole program.
QString& PharmaRegNumTerm()
{
    static QString term = QStringLiteral("注册证号或备案凭证号");
    return term;
}

// ------------------------------------------------------------------- goods columns of the trade

void TfrmBaseQueryForm::appendEditionWareColumns()
{
    // The anchor acts only as a switch here: the columns go to the end of the definitions, not to
    // the anchor's position.
    if (IsBlank(LinkField[1]) || WareColAnchor <= 0)
        return;
    const QString t = tradeCode();
    // Stays empty for a trade without its own set, and the loop below then adds nothing.
    std::vector<const WareCol*> cols;
    if (t == QLatin1String("QX") || t == QLatin1String("QP")) {
        for (const WareCol& c : kAutoPartsCols)
            cols.push_back(&c);
    } else if (t == QLatin1String("YY")) {
        for (const WareCol& c : kPharmaCols)
            cols.push_back(&c);
    } else if (t == QLatin1String("YX")) {
        for (int i : kPharmaShort)
            cols.push_back(&kPharmaCols[i]);
    }
    for (const WareCol* c : cols) {
        // A full table cuts the set short without an error; the columns already added stay.
        if (DefColCount >= kMaxQueryColumns)
            break;
        // The slot may hold values of an earlier layout. Clearing it first means that the
        // properties not set below start from their cleared state.
        ClearColumnDef(DefColCount);
        TQueryColumn& e = Columns[size_t(DefColCount)];
        e.ColCaption = wareCaption(*c);
        e.ColField = QString::fromUtf8(c->field);
        if (c->check)
            e.ColControlType = ctCheck;
        ++DefColCount;
    }
}

// Writes the full pharmacy set straight into the grid, bypassing Columns. Both pharmacy trades get
// 25 columns here, whereas appendEditionWareColumns gives YX the 18 of kPharmaShort.
void AddPharmaWareColumns(TfrmBaseQueryForm* window, int firstCol)
{
    if (!window || !isPharmaTrade() || firstCol < 0)
        return;
    TStringExGrid* grid = window->MainGrid;
    // Sets the total rather than adding to it: with firstCol 12 the grid ends up with 37 columns,
    // 12 to 36 being the pharmacy ones.
    grid->SetColCount(firstCol + 25);
    for (int i = 0; i < 25; ++i) {
        grid->SetCells(firstCol + i, 0, wareCaption(kPharmaCols[i]));
        if (kPharmaCols[i].check)
            grid->GridCol(firstCol + i)->SetControlType(ctCheck);
    }
}

// Fills one row from the current record. firstCol must be the value given to AddPharmaWareColumns,
// since both count through kPharmaCols from there.
void FillPharmaWareColumns(TfrmBaseQueryForm* window, TClientDataSet& dataSet, int firstCol, int row)
{
    if (!window || !isPharmaTrade())
        return;
    for (int i = 0; i < 25; ++i) {
        const TField& f = dataSet.FieldByName(QLatin1String(kPharmaCols[i].field));
        // A null field leaves the cell as it is instead of writing an empty text.
        if (!f.IsNull())
            window->MainGrid->SetCells(firstCol + i, row, f.AsString());
    }
}

// ------------------------------------------------------------------------------------- units

bool TfrmBaseQueryForm::BuildUnitMenu()
{
    try {
        PopupUnit->clear();
        for (int tag = 0; tag <= 3; ++tag) {
            QAction* a = PopupUnit->addAction(tag == 0 ? QStringLiteral("基本单位")
                                                       : QStringLiteral("辅助单位%1").arg(tag));
            a->setObjectName(QStringLiteral("mUnit%1").arg(tag));
            // The tag is the unit number that PopupUnitClick reads back: 0 for the base unit, 1 to
            // 3 for the auxiliary ones.
            a->setData(tag);
            a->setCheckable(true);
            a->setChecked(tag == 0);
            connect(a, &QAction::triggered, this, [this, a] { PopupUnitClick(a); });
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TfrmBaseQueryForm::PopupUnitClick(QObject* sender)
{
    if (!hasOption(qoUnitConvert))
        return;
    const auto* item = qobject_cast<QAction*>(sender);
    // The toolbar item itself carries no unit: a click on it chooses the base unit.
    UnitNo = item && PopupUnit->actions().contains(const_cast<QAction*>(item)) ? qBound(0, item->data().toInt(), 3) : 0;
    // Qt toggles a checkable action on a click, so choosing the current unit again would untick
    // it. Setting the whole menu from UnitNo keeps exactly one tick.
    for (QAction* a : PopupUnit->actions())
        a->setChecked(a->data().toInt() == UnitNo);
    // Only the display depends on the unit, so the grid is refilled without LoadData.
    FillGrid();
}

// Out-of-range units are clamped, so 5 is read as 3. Both outputs are written in any case; without
// a link grid they come from a default TRowUnit.
bool TfrmBaseQueryForm::GetRowUnit(int row, int unit, double& rate, QString& name) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    unit = qBound(0, unit, 3);
    // The units lie in pairs of link columns: unit 0 in 9 and 10, unit 1 in 11 and 12, up to unit
    // 3 in 15 and 16. FormatUnitQty relies on the same layout.
    const TRowUnit u = link ? MakeRowUnit(link->Cells(9 + 2 * unit, row), link->Cells(10 + 2 * unit, row))
                            : TRowUnit();
    name = u.Name;
    rate = u.Rate;
    return u.Exists;
}

// Works from the row's link cells and the window's UnitNo. The unit name and rate arguments are
// ignored, and a mode other than the two tested returns the quantity text unchanged.
QString TfrmBaseQueryForm::FormatUnitQty(TStringExGrid* grid, int row, int mode, const QString&, double,
                                         const QString& qtyText) const
{
    if (mode != umRelation && mode != umQuantity)
        return qtyText;
    TRowUnits units;
    if (TStringExGrid* link = grid ? grid->LinkGrid() : nullptr)
        for (int i = 0; i < 4; ++i)
            units[size_t(i)] = MakeRowUnit(link->Cells(9 + 2 * i, row), link->Cells(10 + 2 * i, row));
    // The leading "::" selects the free function; without it the name would resolve to this
    // member.
    return ::FormatUnitQty(units, UnitNo, mode, qtyText);
}

// -------------------------------------------------------------------------- colour/size modes

void TfrmBaseQueryForm::buildGridModeButtons()
{
    struct Def {
        QToolButton** button;
        const char* name;
        const char* hint;
    };
    // The order gives the tags 1 to 4, and a clicked tag becomes CSGridMode, so these entries must
    // stay in the order of the mode values.
    const Def defs[] = {
        {&sbStandardGrid, "sbStandardGrid", "合并数量模式"},
        {&sbMoreSizeGrid, "sbMoreSizeGrid", "尺码多列模式"},
        {&sbMoreColorGrid, "sbMoreColorGrid", "颜色多列模式"},
        {&sbColorSzieGrid, "sbColorSzieGrid", "颜色尺码明细模式"},
    };
    auto* layout = qobject_cast<QBoxLayout*>(pnlTitle->layout());
    int tag = 1;
    for (const Def& d : defs) {
        auto* b = new QToolButton(pnlTitle);
        b->setObjectName(QLatin1String(d.name));
        // No pictures ship with the program: the button reads as its hint.
        b->setToolTip(QString::fromUtf8(d.hint));
        b->setText(QString::fromUtf8(d.hint));
        b->setAutoRaise(true);
        b->setProperty("tag", tag);
        b->setEnabled(tag != CSGridMode);
        b->hide();
        // Index tag places the buttons after the layout's first item, in the order of defs.
        if (layout)
            layout->insertWidget(tag, b);
        connect(b, &QToolButton::clicked, this, [this, b] { sbStandardGridClick(b); });
        *d.button = b;
        ++tag;
    }
}

namespace {

// The button of the current mode is the disabled one, which shows the mode and stops it from being
// chosen again.
void pressGridModeButton(const std::array<QToolButton*, 4>& buttons, int mode)
{
    for (QToolButton* b : buttons)
        b->setEnabled(b->property("tag").toInt() != mode);
}

} // namespace

// Serves the four mode buttons alike; the mode comes from the tag of the sender.
void TfrmBaseQueryForm::sbStandardGridClick(QObject* sender)
{
    const auto* pressed = qobject_cast<QToolButton*>(sender);
    if (!pressed)
        return;
    const std::array<QToolButton*, 4> buttons{sbStandardGrid, sbMoreSizeGrid, sbMoreColorGrid, sbColorSzieGrid};
    const int previous = CSGridMode;
    // DefColCount still covers the columns inserted for the old mode, so these are cleared too
    // before the grid is defined anew. The flag is reset first, so that its value afterwards
    // belongs to this rebuild.
    auto rebuild = [this] {
        for (int i = 0; i < DefColCount; ++i)
            ClearColumnDef(i);
        m_csAborted = false;
        RedefineGrid();
    };
    CSGridMode = qBound(1, pressed->property("tag").toInt(), 4);
    pressGridModeButton(buttons, CSGridMode);
    rebuild();
    if (m_csAborted) {
        // The mode cannot be shown: the window goes back to the mode it had, with the rows it
        // had loaded.
        CSGridMode = previous;
        pressGridModeButton(buttons, CSGridMode);
        rebuild();
        FillGrid();
        return;
    }
    // A new mode needs freshly loaded rows. When loading fails the grid is not filled.
    if (LoadData())
        FillGrid();
}

// Expects the base definitions in Columns and inserts the current mode's extra ones. CSColCount
// ends as the number inserted, 0 in the standard mode or after a refusal.
void TfrmBaseQueryForm::SetupColorSizeColumns()
{
    CSColCount = 0;
    if (CSQtyCol <= 0)
        return;
    // Tells the user and raises m_csAborted, by which sbStandardGridClick knows to restore the
    // previous mode. The definitions have not been touched at this point.
    auto tooMany = [this](const char* text) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误！"), QString::fromUtf8(text), QStringLiteral("myok"), answer);
        CSColCount = 0;
        m_csAborted = true;
    };
    switch (CSGridMode) {
    case csmMoreSize:
    case csmMoreColor: {
        const bool sizes = CSGridMode == csmMoreSize;
        // The extra one is the column naming the other dimension: with at most 6 sizes, 7 columns
        // are inserted, one for the colour and six for the sizes.
        CSColCount = (sizes ? ycb::GetMaxSizeCount() : ycb::GetMaxColorCount()) + 1;
        // The table of 100 entries must also hold the window's own columns.
        if (CSColCount > 100 || DefColCount + CSColCount > kMaxQueryColumns) {
            tooMany(sizes ? "商品合计后尺码列太多。不能使用该模式！" : "商品合计后颜色列太多。不能使用该模式！");
            return;
        }
        InsertColorSizeColumns(CSGridMode, CSQtyCol, CSColCount);
        break;
    }
    case csmDetail:
        if (DefColCount + 2 > kMaxQueryColumns) {
            tooMany("商品合计后颜色列太多。不能使用该模式！");
            return;
        }
        CSColCount = 2;
        InsertColorSizeDetailColumns(CSQtyCol, 2);
        break;
    default:
        break;
    }
    MainGrid->SetColCount(1);
    // Set after the insertion because ShiftColumnDefs needs the old count to find the last
    // definition.
    DefColCount = BaseColCount + CSColCount;
}

// Opens a gap of count entries at position at. The gap still holds the old definitions until the
// caller overwrites them, and DefColCount is left to the caller.
void TfrmBaseQueryForm::ShiftColumnDefs(int at, int count)
{
    if (at < 0 || count <= 0)
        return;
    // Runs from the end so that no entry is overwritten before it is copied: at 5, count 2 and 8
    // definitions move 7 to 9, 6 to 8 and 5 to 7. The qMin keeps the highest target at
    // kMaxQueryColumns - 1.
    for (int i = qMin(DefColCount, kMaxQueryColumns - count) - 1; i >= at; --i)
        Columns[size_t(i + count)] = Columns[size_t(i)];
}

// With at 5 and count 7, column 5 names the colour (or size), 6 to 11 take CS_Detail_1 to
// CS_Detail_6, and 12, where the quantity column was moved, becomes the total.
void TfrmBaseQueryForm::InsertColorSizeColumns(int mode, int at, int count)
{
    if (at <= 0 || count <= 0 || at + count >= kMaxQueryColumns)
        return;
    const QString word = ColorSizeWord(mode);
    // Must be read before the new entry at this position replaces the quantity caption.
    const QString title = groupTitle(Columns[size_t(at)].ColCaption);
    ShiftColumnDefs(at, count);
    auto entry = [this](int i, const QString& caption, const QString& field, TDataTypePro type, int unitMode) {
        ClearColumnDef(i);
        TQueryColumn& c = Columns[size_t(i)];
        c.ColCaption = caption;
        c.ColField = field;
        c.ColDataType = type;
        c.ColUnitMode = unitMode;
    };
    if (mode == csmMoreSize)
        entry(at, titled(title, "颜色"), QStringLiteral("CS_ColorName"), dpString, 0);
    else
        entry(at, titled(title, "尺码"), QStringLiteral("CS_SizeName"), dpString, 0);
    for (int k = 1; k < count; ++k)
        entry(at + k, word + QLatin1Char('|'), QStringLiteral("CS_Detail_%1").arg(k), dpQuantity, 0);
    entry(at + count, word + QStringLiteral("|合计"), QStringLiteral("CS_Detail_Sum"), dpQuantity, 0);
    // The auxiliary quantity has moved by count as well. It is a string column because it shows
    // unit text made by FormatUnitQty.
    if (CSAuxQtyCol > 0 && CSAuxQtyCol + count < kMaxQueryColumns)
        entry(CSAuxQtyCol + count, word + QStringLiteral("|辅助"), QStringLiteral("CS_Detail_Sum2"), dpString, umQuantity);

    // Entry 0, the naming column, is included so that list index and column offset agree, but its
    // caption is not written back.
    QStringList captions;
    for (int k = 0; k < count; ++k)
        captions << Columns[size_t(at + k)].ColCaption;
    const int groups = LoadColorSizeHeaderNames(mode, captions);
    // Without header names the columns keep the bare "word|" captions and the header height stays
    // unchanged.
    if (groups > 0) {
        for (int k = 1; k < count; ++k)
            Columns[size_t(at + k)].ColCaption = captions[k];
        MainGrid->SetHeaderHeight(ColorSizeHeaderHeight(groups));
    }
}

// One row per colour and size: with the quantity at 5, colour goes to 5, size to 6, and the
// quantity definition moved to 7 is replaced by CS_Quantity.
void TfrmBaseQueryForm::InsertColorSizeDetailColumns(int at, int count)
{
    if (at <= 0 || count < 2 || at + count >= kMaxQueryColumns)
        return;
    const QString title = groupTitle(Columns[size_t(at)].ColCaption);
    ShiftColumnDefs(at, count);
    auto entry = [this](int i, const QString& caption, const char* field, TDataTypePro type, int unitMode) {
        ClearColumnDef(i);
        TQueryColumn& c = Columns[size_t(i)];
        c.ColCaption = caption;
        c.ColField = QLatin1String(field);
        c.ColDataType = type;
        c.ColUnitMode = unitMode;
    };
    entry(at, titled(title, "颜色"), "CS_ColorName", dpString, 0);
    entry(at + 1, titled(title, "尺码"), "CS_SizeName", dpString, 0);
    entry(CSQtyCol + count, titled(title, "数量"), "CS_Quantity", dpQuantity, 0);
    if (CSAuxQtyCol > 0 && CSAuxQtyCol + count < kMaxQueryColumns)
        entry(CSAuxQtyCol + count, title + QStringLiteral("|辅助数量"), "CS_Quantity", dpString, umQuantity);
}

namespace {

// A missing field counts as 0, so the same sums can run over queries that return different sets of
// fields.
double fieldValue(TClientDataSet& ds, const QString& name)
{
    const TField* f = IsBlank(name) ? nullptr : ds.FindField(name);
    return f ? f->AsFloat() : 0.0;
}

bool nullOrZero(const TField* f) { return !f || f->IsNull() || f->AsFloat() == 0; }

} // namespace

// Returns true when it has moved the dataset past the records it used. On false the cursor is
// where it was, both for an unusable record and after a detail row, so the caller has to advance
// itself.
bool TfrmBaseQueryForm::FillColorSizeGroup(int mode, TClientDataSet& ds, double, const QString& unitName, int row)
{
    const int shift = CSColCount;
    double q = 0, amount = 0, discount = 0, tax = 0, retail = 0, giftQty = 0, giftSell = 0, giftRetail = 0;
    // The definition was shifted with the others, hence the added shift; its field is the one to
    // sum, with SumTo as the fallback.
    const QString amountField = CSAmountCol > 0 && !IsBlank(Columns[size_t(CSAmountCol + shift)].ColField)
                                    ? Columns[size_t(CSAmountCol + shift)].ColField
                                    : QStringLiteral("SumTo");
    auto addSums = [&] {
        amount += fieldValue(ds, amountField);
        discount += fieldValue(ds, QStringLiteral("DiscountSumTo"));
        tax += fieldValue(ds, QStringLiteral("TaxSumTo"));
        retail += fieldValue(ds, QStringLiteral("RetailSumTo")) + fieldValue(ds, QStringLiteral("SumTo4"));
        giftQty += fieldValue(ds, QStringLiteral("ZPQuantity"));
        giftSell += fieldValue(ds, QStringLiteral("ZPSellSumTo"));
        giftRetail += fieldValue(ds, QStringLiteral("ZPRetailSumTo"));
    };
    // The field objects are looked up once and give the values of whichever record is current as
    // the cursor moves.
    const TField* index = ds.FindField(QStringLiteral("IndexID"));
    bool moved = false;
    if (mode == csmMoreSize || mode == csmMoreColor) {
        const TField* order = ds.FindField(mode == csmMoreSize ? QStringLiteral("CS_SizeOrder") : QStringLiteral("CS_ColorOrder"));
        // The two orders swap roles: in the size mode the size chooses the column and the colour
        // the row, in the colour mode the reverse.
        const TField* group = ds.FindField(mode == csmMoreSize ? QStringLiteral("CS_ColorOrder") : QStringLiteral("CS_SizeOrder"));
        const TField* qty = ds.FindField(QStringLiteral("CS_Quantity"));
        const TField* bill = CSByBill ? ds.FindField(QStringLiteral("BillID")) : nullptr;
        if (nullOrZero(index) || nullOrZero(group) || !order)
            return false;
        // The keys are copied as text before the loop, because after Next the fields already
        // belong to another record.
        const QString indexId = index->AsString();
        const QString groupValue = group->AsString();
        const QString billId = bill ? bill->AsString() : QString();
        // Merges adjacent records, so the data must arrive ordered by goods, row dimension and,
        // where used, bill. A key that comes back later starts another row.
        while (!ds.Eof() && index->AsString() == indexId && group->AsString() == groupValue
               && (!bill || bill->AsString() == billId)) {
            const double v = qty ? qty->AsFloat() : 0.0;
            const int k = int(order->AsInteger());
            // Offset 0 is the naming column and offset shift the total. With shift 7 the orders 1
            // to 6 get a cell; a record outside them still counts in the total.
            if (k >= 1 && k < shift)
                MainGrid->SetGridCell(CSQtyCol + k, row, RoundByKindText(dkQuantity, v));
            q += v;
            addSums();
            ds.Next();
        }
        moved = true;
    } else if (mode == csmDetail) {
        const TField* color = ds.FindField(QStringLiteral("CS_ColorOrder"));
        const TField* size = ds.FindField(QStringLiteral("CS_SizeOrder"));
        if (nullOrZero(index) || !color || color->IsNull() || !size || size->IsNull())
            return false;
        // The cell's quantity serves when the dataset has no CS_Quantity field.
        q = ParseFloat(MainGrid->GetGridCell(CSQtyCol + shift, row));
        if (const TField* qty = ds.FindField(QStringLiteral("CS_Quantity")))
            q = qty->AsFloat();
        addSums();
    } else {
        return false;
    }

    // A position of 0 or less means that the window lacks this column.
    auto put = [&](int pos, int kind, double v) {
        if (pos > 0 && pos + shift < kMaxQueryColumns)
            MainGrid->SetGridCell(pos + shift, row, RoundByKindText(kind, v));
    };
    // The price is the average over the group: amounts of 10 and 20 for 3 and 2 pieces give 30 / 5
    // = 6. A zero quantity leaves the price cell alone instead of dividing.
    auto putPrice = [&](int pos, double sum) {
        if (q != 0)
            put(pos, dkAmount, sum / q);
    };
    put(CSQtyCol, dkQuantity, q);
    put(CSAmountCol, dkAmount, amount);
    putPrice(CSPriceCol, amount);
    put(CSDiscAmountCol, dkAmount, discount);
    putPrice(CSDiscPriceCol, discount);
    put(CSTaxAmountCol, dkAmount, tax);
    putPrice(CSTaxPriceCol, tax);
    put(CSRetailAmountCol, dkAmount, retail);
    putPrice(CSRetailPriceCol, retail);
    put(CSGiftQtyCol, dkAmount, giftQty);
    put(CSGiftSellAmountCol, dkAmount, giftSell);
    put(CSGiftRetailAmountCol, dkAmount, giftRetail);
    if (CSAuxQtyCol > 0 && CSAuxQtyCol + shift < kMaxQueryColumns)
        MainGrid->SetGridCell(CSAuxQtyCol + shift, row,
                              FormatUnitQty(MainGrid, row, umQuantity, unitName, 1, FloatToStr(q)));
    return moved;
}
