/*
 * Turns the bill grid, or any dataset, into print tables that the caller owns. The merged table
 * works on the grid's texts alone: it sorts them and sums neighbouring lines. The two label
 * builders walk grid rows and row records side by side under the same index, append one record per
 * piece, and query the goods record for the first piece of a run only; the other pieces copy those
 * values. Columns are addressed by logical number and looked up at their present position and
 * caption, so moved or renamed columns are still found.
 */
#include "bills/framework/BillPrintData.h"

#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillGridModeConvert.h"
#include "bills/framework/BillRow.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintTypes.h"
#include "core/login/AppInfo.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <optional>
#include <cmath>

namespace ycb::bills {

namespace {

using FT = TPrintFieldType;

// Doubles every single quote so that the value stays one SQL literal: A'1 becomes 'A''1'. Ids put
// into the queries below have to pass through here.
QString quoted(const QString& v)
{
    QString s = v;
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Label and merged sums are money-like values kept to four places.
QVariant money(double v) { return RoundToDigits(4, v); }

// Translates the logical column number into its present grid position; a column the grid does not
// hold reads as empty text, which the number parsers and text fields below then receive.
QString cellOf(const TStringExGrid& grid, int logical, int row)
{
    const int pos = grid.GetColByColIndex(BillColumn(logical));
    return pos >= 0 ? grid.GetCells(pos, row) : QString();
}

// The caption the grid shows for a logical column now (the user may have renamed it).
QString captionOf(const TStringExGrid& grid, int logical)
{
    const int pos = grid.GetColByColIndex(BillColumn(logical));
    if (pos >= 0 && !grid.GridCol(pos)->Caption().isEmpty())
        return grid.GridCol(pos)->Caption();
    // Reached when the column is not in the grid or has an empty caption. The result also serves
    // as a field name in the label tables, so it must not be blank.
    return BillColumnDefaultCaption(logical, BillGridSettings::FromSession());
}

void addFields(TPrintTable& t, std::initializer_list<std::pair<const char*, int>> textFields)
{
    for (const auto& [name, size] : textFields)
        t.AddField(QString::fromUtf8(name), FT::Text, size);
}

void addFloats(TPrintTable& t, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        t.AddField(QString::fromUtf8(n), FT::Float);
}

// One query's row by field name; empty when it failed or found nothing.
struct WareRow {
    // Set by queryWare only, after a row has been reached; the fill functions leave the record
    // alone while it is false.
    bool found = false;
    TClientDataSet ds;
    // A column the query did not return counts as 0, and as empty text in text() below, so a
    // misspelt name shows up as a blank value and not as an error.
    double num(const char* f) const { const TField* x = ds.FindField(QString::fromLatin1(f)); return x ? x->AsFloat() : 0; }
    QString text(const char* f) const { const TField* x = ds.FindField(QString::fromLatin1(f)); return x ? x->AsString() : QString(); }
};

void queryWare(WareRow& w, const QString& sql)
{
    // A negative result, a closed dataset and an empty one all count as not found; callers cannot
    // tell them apart.
    if (PrepareSQLInto(w.ds, sql) >= 0 && w.ds.Active() && !w.ds.IsEmpty()) {
        w.ds.First();
        w.found = true;
    }
}

// Shared by the plain and the barcode fill, so both queries have to select PriceRetail, prepPrice1
// to 6 and CustomField1 to 10; a column left out of a query would print as 0 or empty.
void fillPricesAndCustom(TPrintTable& t, int rec, const WareRow& w)
{
    t.SetValue(rec, QStringLiteral("零售价"), money(w.num("PriceRetail")));
    // For i = 3 the field 预设售价3 takes prepPrice3. The temporary byte array behind constData()
    // lives until the end of the full statement, so the pointer is valid during the call; it must
    // not be stored.
    for (int i = 1; i <= 6; ++i)
        t.SetValue(rec, QStringLiteral("预设售价%1").arg(i), money(w.num(QStringLiteral("prepPrice%1").arg(i).toLatin1().constData())));
    for (int i = 1; i <= 10; ++i)
        t.SetValue(rec, QStringLiteral("自定义%1").arg(i), w.text(QStringLiteral("CustomField%1").arg(i).toLatin1().constData()));
}

} // namespace

// Works on a text copy of the lines: sorts it by key and unit, then makes one pass that adds each
// line to the open group or closes that group and starts the next. Lines (A, box, 2), (B, box, 1),
// (A, pcs, 5), (A, box, 3) become the records A/box 5, A/pcs 5 and B/box 1.
std::unique_ptr<TPrintTable> BuildMergedPrintData(const TStringExGrid& grid, const QString& caption)
{
    // The header texts by position, as the printed grid shows them.
    const int cols = grid.ColCount();
    QStringList header;
    for (int c = 0; c < cols; ++c)
        header << grid.GridCol(c)->Caption();
    // Case is ignored and the leftmost match wins when two columns share a caption; -1 means none.
    const auto find = [&](const QString& text) {
        for (int c = 0; c < cols; ++c)
            if (header[c].compare(text, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    const int g = find(caption);
    if (g < 0)
        return nullptr;
    // A column missing from the grid gives -1, which at() reads as empty text and ParseFloat then
    // receives. Without a unit column all units are equal and the lines group by key alone.
    const int spec = find(captionOf(grid, 7)), model = find(captionOf(grid, 8)), unit = find(captionOf(grid, 11)),
              qty = find(captionOf(grid, 17)), amount = find(captionOf(grid, 21)), disc = find(captionOf(grid, 24)),
              withTax = find(captionOf(grid, 28));
    // Also guards against a row list shorter than the header.
    const auto at = [](const QStringList& r, int c) { return c >= 0 && c < r.size() ? r[c] : QString(); };

    std::vector<QStringList> rows;
    for (int r = 1; r < grid.RowCount(); ++r)
        rows.push_back(grid.GetRows(r));
    // By key and then unit, so that every line of one key and unit lands in one group however
    // the units alternate in the bill.
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
        // The key decides and the unit breaks ties. Lines equal in both keep their bill order
        // because the sort is stable, so spec and model of a group are those of its first line in
        // the bill.
        const int k = at(a, g).compare(at(b, g));
        return k != 0 ? k < 0 : at(a, unit) < at(b, unit);
    });

    auto t = std::make_unique<TPrintTable>();
    // The grouping field bears the caller's caption. close() below writes by position, 0 for the
    // key up to 7 for the tax-inclusive amount, so the order of these fields must match it.
    t->AddField(caption, FT::Text, 100);
    addFields(*t, {{"规格", 50}, {"型号", 50}, {"单位", 50}});
    addFloats(*t, {"数量", "金额", "折后金额", "含税金额"});
    // Grouping by the first grid column yields the fields without records, unlike an unknown
    // caption, which yields null.
    if (g == 0)
        return t;

    struct Group {
        QString key, spec, model, unit;
        double sums[4] = {0, 0, 0, 0};
    };
    // Holds the group being summed; empty until the first line with a key arrives.
    std::optional<Group> open;
    // Rounding to four places happens here, once per finished sum, so the rounding of single lines
    // does not add up.
    const auto close = [&] {
        const int rec = t->AppendRecord();
        t->SetValue(rec, 0, open->key);
        t->SetValue(rec, 1, open->spec);
        t->SetValue(rec, 2, open->model);
        t->SetValue(rec, 3, open->unit);
        for (int i = 0; i < 4; ++i)
            t->SetValue(rec, 4 + i, money(open->sums[i]));
    };
    for (const QStringList& r : rows) {
        const QString key = at(r, g);
        // Lines without a key belong to no group and are missing from the sums.
        if (key.isEmpty())
            continue;
        const double values[4] = {ParseFloat(at(r, qty)), ParseFloat(at(r, amount)), ParseFloat(at(r, disc)),
                                  ParseFloat(at(r, withTax))};
        // Comparing with the open group alone is enough because the sort has put equal keys and
        // units next to each other.
        if (open && open->key == key && open->unit == at(r, unit)) {
            for (int i = 0; i < 4; ++i)
                open->sums[i] += values[i];
            continue;
        }
        if (open)
            close();
        open = Group{key, at(r, spec), at(r, model), at(r, unit), {values[0], values[1], values[2], values[3]}};
    }
    // The last group has no following line to close it. A bill without keyed lines leaves nothing
    // open and gives no records.
    if (open)
        close();
    return t;
}

// Lays out the fields first, then appends the labels of each used row. Grid values are written on
// each label, while goods values are queried on the first label of a row and copied to the rest.
std::unique_ptr<TPrintTable> BuildBarcodeLabelData(const TStringExGrid& grid, const BillRows& rows)
{
    auto t = std::make_unique<TPrintTable>();
    addFields(*t, {{"商品名称", 100}, {"商品条码", 100}, {"商品编号", 60}, {"规格", 120}, {"型号", 120}, {"品牌", 60},
                   {"产地", 100}, {"单位", 50}, {"生产日期", 50}});
    // Read once and kept, since the same texts name the fields here and address them when the
    // values are set.
    const QString c51 = captionOf(grid, 51), c52 = captionOf(grid, 52), c53 = captionOf(grid, 53);
    t->AddField(c51, FT::Text, 20);
    t->AddField(c52, FT::Text, 20);
    t->AddField(c53, FT::Text, 50);
    addFields(*t, {{"抽样日期", 50}, {"签发日期", 50}});
    // The print tables know no integer type: whole numbers travel as floats.
    addFloats(*t, {"保质天数", "剩余次数"});
    addFields(*t, {{"批号", 50}});
    addFloats(*t, {"数量", "单价", "折扣", "折后单价", "税率", "含税单价"});
    addFields(*t, {{"商品图号", 30}});
    addFloats(*t, {"零售价", "预设售价1", "预设售价2", "预设售价3", "预设售价4", "预设售价5", "预设售价6", "会员价1", "会员价2",
                   "会员价3", "会员价4", "市场价"});
    const QString serialField = captionOf(grid, 59);
    t->AddField(serialField, FT::Text, 50);
    addFields(*t, {{"序列备注", 50}, {"备注", 255}});
    for (int i = 1; i <= 10; ++i)
        t->AddField(QStringLiteral("自定义%1").arg(i), FT::Text, 100);
    const bool drugs = AppInfo().IndustryCode == QLatin1String("YY");
    if (drugs)
        addFields(*t, {{"商品种类", 100}, {"剂型", 100}, {"通用名", 100}, {"注册商标", 100}, {"批准文号", 100},
                       {"是否处方药", 100}, {"GSP属性", 100}, {"装箱规格", 100}, {"储藏条件", 100}});

    // Pairs each label field with its logical grid column; cellOf finds the present position, so
    // the user's column order does not matter.
    const struct {
        const char* field;
        int column;
    } texts[] = {{"商品名称", 2}, {"商品条码", 6}, {"商品编号", 1}, {"规格", 7},  {"型号", 8},     {"品牌", 9},
                 {"产地", 10},   {"单位", 11},   {"生产日期", 12}, {"抽样日期", 54}, {"签发日期", 55}, {"批号", 13},
                 {"备注", 45}},
      floats[] = {{"数量", 17}, {"单价", 20}, {"折扣", 22}, {"折后单价", 23}, {"税率", 25}, {"含税单价", 27}};
    // Indexes of the fields that the goods and drug queries fill. Drug fields are absent outside
    // the profile YY, get a negative index and are dropped. A field added to those fill functions
    // belongs in this list too, otherwise it is filled on the first label of a row only.
    QList<int> wareFields;
    for (const char* name : {"商品图号", "零售价", "预设售价1", "预设售价2", "预设售价3", "预设售价4", "预设售价5", "预设售价6",
                             "会员价1", "会员价2", "会员价3", "会员价4", "市场价", "自定义1", "自定义2", "自定义3", "自定义4",
                             "自定义5", "自定义6", "自定义7", "自定义8", "自定义9", "自定义10", "商品种类", "剂型", "通用名",
                             "注册商标", "批准文号", "是否处方药", "GSP属性", "装箱规格", "储藏条件"})
        if (const int f = t->FieldIndex(QString::fromUtf8(name)); f >= 0)
            wareFields << f;
    // The two-character line end stands first so that it counts as one break; taken as two, it
    // would insert empty lines and shift serials against memos.
    const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // Grid row r and rows[r] describe the same line; the loop stops at the shorter of the two and
    // starts at 1, so index 0 is not printed.
    for (int r = 1; r < grid.RowCount() && size_t(r) < rows.size(); ++r) {
        const BillRow& row = rows[size_t(r)];
        if (!row.isUsed() || row.SelfID.isEmpty())
            continue;
        const double qty = ParseFloat(cellOf(grid, 17, r));
        if (qty == 0)
            continue;
        // A quantity of 2.7 gives 2 labels; 0.5 passes the zero test above but gives none.
        const int labels = int(std::trunc(std::fabs(qty)));
        // Lines alternate between a serial and its memo. Empty lines are kept by the split, so a
        // serial without a memo needs a blank line after it to keep the pairs aligned.
        const QStringList serials = row.SerialText.trimmed().isEmpty() ? QStringList() : row.SerialText.split(lineBreak);
        for (int j = 0; j < labels; ++j) {
            const int rec = t->AppendRecord();
            for (const auto& f : texts)
                t->SetValue(rec, QString::fromUtf8(f.field), cellOf(grid, f.column, r));
            t->SetValue(rec, c51, cellOf(grid, 51, r));
            t->SetValue(rec, c52, cellOf(grid, 52, r));
            t->SetValue(rec, c53, cellOf(grid, 53, r));
            t->SetValue(rec, QStringLiteral("保质天数"), double(ParseInt(cellOf(grid, 50, r))));
            t->SetValue(rec, QStringLiteral("剩余次数"), double(ParseInt(cellOf(grid, 56, r))));
            // Every label carries the quantity of its whole line, sign included, not 1.
            for (const auto& f : floats)
                t->SetValue(rec, QString::fromUtf8(f.field), money(ParseFloat(cellOf(grid, f.column, r))));
            if (2 * j < serials.size())
                t->SetValue(rec, serialField, serials[2 * j]);
            if (2 * j + 1 < serials.size())
                t->SetValue(rec, QStringLiteral("序列备注"), serials[2 * j + 1]);
            // Records of one row are appended one after another, so rec - j is the row's first
            // label: with the first at 10, piece 2 sits at 12 and copies from 10. Appending other
            // records inside this loop would break that.
            if (j == 0) {
                FillBarcodeLabelWareFields(*t, rec, row.SelfID);
                if (drugs)
                    FillDrugLabelFields(*t, rec, row.SelfID);
            } else {
                // The goods do not change between the labels of one line: no query per piece.
                for (int f : wareFields)
                    t->SetValue(rec, f, t->Value(rec - j, f));
            }
        }
    }
    return t;
}

// Fills a table of fixed layout through one helper, append, that the grid modes feed differently:
// modes 1 and 4 per matrix cell, modes 2 and 3 per size or colour column. Any other mode returns
// the fields without records.
std::unique_ptr<TPrintTable> BuildColorSizeLabelData(const TStringExGrid& grid, const BillRows& rows, int gridMode)
{
    auto t = std::make_unique<TPrintTable>();
    addFields(*t, {{"商品名称", 100}, {"商品条码", 100}, {"商品编号", 60}, {"规格", 120}, {"型号", 120}, {"品牌", 60},
                   {"产地", 100}, {"单位", 50}, {"生产日期", 50}});
    const QString c51 = captionOf(grid, 51), c52 = captionOf(grid, 52), c53 = captionOf(grid, 53);
    t->AddField(c51, FT::Text, 20);
    t->AddField(c52, FT::Text, 20);
    t->AddField(c53, FT::Text, 50);
    addFields(*t, {{"抽样日期", 50}, {"签发日期", 50}, {"批号", 50}, {"颜色", 50}, {"尺码", 50}});
    addFloats(*t, {"数量", "单价", "折扣", "折后单价", "税率", "含税单价", "零售价", "预设售价1", "预设售价2", "预设售价3",
                   "预设售价4", "预设售价5", "预设售价6"});
    addFields(*t, {{"备注", 255}});
    for (int i = 1; i <= 10; ++i)
        t->AddField(QStringLiteral("自定义%1").arg(i), FT::Text, 100);

    // The barcode is not in this list because it depends on colour and size and comes in as an
    // argument. The retail price starts with grid column 35 and is replaced by the goods record's
    // price when the goods query finds a row.
    const struct {
        const char* field;
        int column;
    } texts[] = {{"商品名称", 2}, {"商品编号", 1}, {"规格", 7},      {"型号", 8},      {"品牌", 9},  {"产地", 10},
                 {"单位", 11},   {"生产日期", 12}, {"抽样日期", 54}, {"签发日期", 55}, {"批号", 13}, {"备注", 45}},
      floats[] = {{"数量", 17}, {"单价", 20}, {"折扣", 22}, {"折后单价", 23}, {"税率", 25}, {"含税单价", 27}, {"零售价", 35}};
    // One record as every mode fills it, then the goods values; the copies of one colour and
    // size take the first one's goods values instead of asking again.
    const auto append = [&](int r, const QString& ware, const QString& barcode, const QString& color, const QString& size,
                            int count) {
        // Record index of the run's first label, -1 until it exists. A count of 0 appends nothing
        // and runs no query.
        int first = -1;
        for (int n = 0; n < count; ++n) {
            const int rec = t->AppendRecord();
            for (const auto& f : texts)
                t->SetValue(rec, QString::fromUtf8(f.field), cellOf(grid, f.column, r));
            t->SetValue(rec, c51, cellOf(grid, 51, r));
            t->SetValue(rec, c52, cellOf(grid, 52, r));
            t->SetValue(rec, c53, cellOf(grid, 53, r));
            for (const auto& f : floats)
                t->SetValue(rec, QString::fromUtf8(f.field), money(ParseFloat(cellOf(grid, f.column, r))));
            t->SetValue(rec, QStringLiteral("商品条码"), barcode);
            t->SetValue(rec, QStringLiteral("颜色"), color);
            t->SetValue(rec, QStringLiteral("尺码"), size);
            if (first < 0) {
                first = rec;
                FillLabelWareFields(*t, rec, ware);
            } else {
                // The same fields that FillLabelWareFields writes; the two have to stay in step,
                // or later copies differ from the first.
                for (const char* f : {"零售价", "预设售价1", "预设售价2", "预设售价3", "预设售价4", "预设售价5", "预设售价6",
                                      "自定义1", "自定义2", "自定义3", "自定义4", "自定义5", "自定义6", "自定义7", "自定义8",
                                      "自定义9", "自定义10"})
                    t->SetValue(rec, QString::fromUtf8(f), t->Value(first, QString::fromUtf8(f)));
            }
        }
    };

    for (int r = 1; r < grid.RowCount() && size_t(r) < rows.size(); ++r) {
        const BillRow& row = rows[size_t(r)];
        if (!row.isUsed() || row.SelfID.isEmpty())
            continue;
        if (gridMode == 1 || gridMode == 4) {
            // A row without a matrix gives no labels in these modes, whatever its quantity column
            // says.
            if (!row.SizeColorCells)
                continue;
            for (const ColorSizeCell& cell : row.SizeColorCells->cells) {
                if (cell.Quantity == 0)
                    continue;
                // Mode 4 takes both names from the row's own cells, while mode 1 looks them up by
                // the ids of the matrix cell. The barcode comes from the ids in either case.
                const QString color = gridMode == 4 ? cellOf(grid, 14, r) : GetLongNameByID(QStringLiteral("AAAAACC"), cell.ColorID);
                const QString size = gridMode == 4 ? cellOf(grid, 15, r) : GetLongNameByID(QStringLiteral("AAAAAEC"), cell.SizeID);
                append(r, row.SelfID, GetColorSizeBarcode(row.SelfID, cell.ColorID, cell.SizeID), color, size,
                       int(std::trunc(std::fabs(cell.Quantity))));
            }
        } else if (gridMode == 2 || gridMode == 3) {
            const int n = ColorSizeBlockCount();
            if (n <= 0)
                continue;
            // Mode 2 spreads sizes over the columns and mode 3 colours, so the matching list of
            // the goods is loaded once per row and released at the end of it.
            std::unique_ptr<TClientDataSet> list(gridMode == 2 ? LoadWareSizes(row.SelfID) : LoadWareColors(row.SelfID));
            // Stays 0 when the list could not be loaded, which keeps SetRecNo below from being
            // called on it.
            const int listed = list && list->Active() ? list->RecordCount() : 0;
            // Block column j belongs to record j of the list, both counted from 1, so the list has
            // to come in the order of the grid columns.
            for (int j = 1; j <= n; ++j) {
                const int pos = grid.GetColByColIndex(ColorSizeColumn(j));
                const int count = pos >= 0 ? ParseInt(grid.GetCells(pos, r).trimmed()) : 0;
                // Blank, zero and negative cells give no labels here.
                if (count <= 0)
                    continue;
                QString id, name;
                // With 2 listed sizes and a number in column 3, id and name stay empty for that
                // column.
                if (j <= listed) {
                    list->SetRecNo(j);
                    id = list->FieldByName(QStringLiteral("SelfID")).AsString();
                    name = list->FieldByName(QStringLiteral("LongName")).AsString();
                }
                // Column 15 holds the part that is the same for the whole row: the colour in mode
                // 2, the size in mode 3. The two calls below therefore swap name and fixed.
                const QString fixed = cellOf(grid, 15, r);
                if (gridMode == 2)
                    append(r, row.SelfID, GetColorSizeBarcode(row.SelfID, row.ColorID, id), fixed, name, count);
                else
                    append(r, row.SelfID, GetColorSizeBarcode(row.SelfID, id, row.SizeID), name, fixed, count);
            }
        }
    }
    return t;
}

// When the goods are not found the record keeps what it had, for instance the retail price already
// taken from the grid.
void FillLabelWareFields(TPrintTable& table, int record, const QString& wareId)
{
    WareRow w;
    queryWare(w, QStringLiteral("SELECT PriceRetail,prepPrice1,prepPrice2,prepPrice3,prepPrice4,prepPrice5,prepPrice6,"
                                "CustomField1,CustomField2,CustomField3,CustomField4,CustomField5,CustomField6,"
                                "CustomField7,CustomField8,CustomField9,CustomField10 FROM AAAAAFT WHERE SelfID = ")
                     + quoted(wareId));
    if (w.found)
        fillPricesAndCustom(table, record, w);
}

// Does what FillLabelWareFields does and adds the drawing number, the member prices and the market
// price, so the table needs those fields as well.
void FillBarcodeLabelWareFields(TPrintTable& table, int record, const QString& wareId)
{
    WareRow w;
    queryWare(w, QStringLiteral("SELECT TrueCode, PriceRetail,prepPrice1,prepPrice2,prepPrice3,prepPrice4,prepPrice5,"
                                "prepPrice6,MemberPrice1,MemberPrice2,MemberPrice3,MemberPrice4,MemberPrice5,"
                                "CustomField1,CustomField2,CustomField3,CustomField4,CustomField5,CustomField6,"
                                "CustomField7,CustomField8,CustomField9,CustomField10 FROM AAAAAFT WHERE SelfID = ")
                     + quoted(wareId));
    if (!w.found)
        return;
    table.SetValue(record, QStringLiteral("商品图号"), w.text("TrueCode"));
    fillPricesAndCustom(table, record, w);
    for (int i = 1; i <= 4; ++i)
        table.SetValue(record, QStringLiteral("会员价%1").arg(i), money(w.num(QStringLiteral("MemberPrice%1").arg(i).toLatin1().constData())));
    // The fifth member price is printed as the market price, which is why the loop above stops at
    // 4.
    table.SetValue(record, QStringLiteral("市场价"), money(w.num("MemberPrice5")));
}

void FillDrugLabelFields(TPrintTable& table, int record, const QString& wareId)
{
    WareRow w;
    queryWare(w, QStringLiteral("SELECT * FROM AAAAANW('00000') WHERE SelfID = ") + quoted(wareId));
    if (!w.found)
        return;
    // Label field on the left, result column on the right. A column the query does not return
    // leaves empty text.
    const struct {
        const char* field;
        const char* column;
    } map[] = {{"商品种类", "DrugClassName"}, {"剂型", "DrugTypeName"},   {"通用名", "AliasName"},
               {"注册商标", "TradeMark"},     {"批准文号", "PermitCode"},   {"是否处方药", "OtcFlag"},
               {"GSP属性", "GSPAttribName"},  {"装箱规格", "PackStd"},      {"储藏条件", "StorageCon"}};
    for (const auto& m : map)
        table.SetValue(record, QString::fromUtf8(m.field), w.text(m.column));
}

// Builds the fields from the dataset's own, in the same order, so index f means the same field on
// both sides. It walks the dataset to its end, so the caller's current record is lost.
std::unique_ptr<TPrintTable> PrintTableFromDataSet(TClientDataSet& data)
{
    auto table = std::make_unique<TPrintTable>();
    for (int f = 0; f < data.FieldCount(); ++f) {
        const TField& field = data.Fields(f);
        // Integers become floats as well. Blobs become pictures, and the remaining types are
        // printed as text.
        const bool number = field.DataType() == wire::FieldType::Float || field.DataType() == wire::FieldType::Integer;
        const bool picture = field.DataType() == wire::FieldType::Blob;
        table->AddField(field.FieldName(), number ? TPrintFieldType::Float : picture ? TPrintFieldType::Picture : TPrintFieldType::Text,
                        number || picture ? 0 : 100);
    }
    for (data.First(); !data.Eof(); data.Next()) {
        const int row = table->AppendRecord();
        for (int f = 0; f < data.FieldCount(); ++f) {
            const TField& field = data.Fields(f);
            // Left unset, so that a null stays distinct from 0 and from empty text.
            if (field.IsNull())
                continue;
            // Follows the type chosen for the print field above, so the stored value fits it.
            switch (table->Field(f).Type) {
            case TPrintFieldType::Float: table->SetValue(row, f, field.AsFloat()); break;
            case TPrintFieldType::Picture: table->SetValue(row, f, field.Value().toByteArray()); break;
            default: table->SetValue(row, f, field.AsString()); break;
            }
        }
    }
    return table;
}

} // namespace ycb::bills
