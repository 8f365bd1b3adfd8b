/*
 * Collects the data of one repair order into named tables for printing. BuildRepairPrintSets_QX is
 * the entry: it forms one-record tables from the master record and the car, reads the payment
 * lines from the server, and turns the two detail grids into tables with RepairGridPrintTable_QX.
 * FoldLabourIntoParts_QX then moves the labour of repair items into the parts rows that belong to
 * them. `tables` owns the results and `sets` only points into it, so `tables` must stay alive and
 * unchanged while the sets are in use.
 */
#include "repair/order/RepairPrint_QX.h"

#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintTypes.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairMaster_QX.h"

#include <QStringList>

namespace repairprint {

// Values go to the fields by position. Missing values leave their fields unset and surplus ones
// are ignored; an empty list still gives one record.
std::unique_ptr<TPrintTable> oneRecord(const std::vector<std::pair<QString, TPrintFieldType>>& fields,
                                       const QVariantList& values)
{
    auto t = std::make_unique<TPrintTable>();
    for (const auto& [name, type] : fields)
        t->AddField(name, type, type == TPrintFieldType::Text ? 50 : 0);
    const int row = t->AppendRecord();
    for (int i = 0; i < int(values.size()) && i < t->FieldCount(); ++i)
        t->SetValue(row, i, values[i]);
    return t;
}

// A blank id gives an empty name without a lookup.
QString employeeName(const QString& id)
{
    return id.trimmed().isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAADG"), id);
}

// The same rounding kind as for the sums in FoldLabourIntoParts_QX, so the amounts of all tables
// are rounded alike.
double amountOf(double v)
{
    return RoundByKind(3, v);
}

// Payers as the print names them, with their letters' index in C, I, W, P.
struct PrintPayer {
    // cashierName starts the field names of 收银信息, chargeName those of 费用信息; index selects the
    // payer in the due, paid and charges arrays.
    const char* cashierName;
    const char* chargeName;
    int index;
};
// The printing order differs from the index order: 保险账 is printed second but has index 3, so it
// reads the P amounts.
constexpr PrintPayer kPrintPayers[] = {{"客账", "客账", 0}, {"保险账", "保险", 3}, {"索赔账", "索赔", 2}, {"内部账", "内部", 1}};
// Must stay in the column order of `charges` below, as both are read with the same index.
const char* const kPrintKinds[] = {"工时费", "零件费", "外进货费", "物料费", "外加工费", "其它费"};

} // namespace repairprint

using namespace repairprint;

// Every field becomes text, so later arithmetic has to parse the values. If the grid can't be
// copied, the result is a table without fields or records.
std::unique_ptr<TPrintTable> RepairGridPrintTable_QX(const TStringExGrid& grid)
{
    auto t = std::make_unique<TPrintTable>();
    std::unique_ptr<TClientDataSet> ds = CopyGridToDataSet_QX(grid);
    if (!ds)
        return t;
    for (int f = 0; f < ds->FieldCount(); ++f)
        t->AddField(ds->Fields(f).FieldName(), TPrintFieldType::Text, 50);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int row = t->AppendRecord();
        for (int f = 0; f < ds->FieldCount(); ++f)
            t->SetValue(row, f, ds->Fields(f).AsString());
    }
    return t;
}

namespace repairprint {

// The table's field of a design column of the grid (the fields follow the design order).
int fieldOfDesign(const TStringExGrid& grid, int design)
{
    int field = 0;
    for (int c = 1; c < grid.ColCount(); ++c) {
        // Design columns without a position in the grid have no field and are not counted. If
        // column 2 of columns 1 to 3 is such a one, design column 3 is field 1.
        if (grid.GetColByColIndex(c) < 0)
            continue;
        if (c == design)
            return field;
        ++field;
    }
    // Also reached when the wanted column itself has no position; the caller must check for -1.
    return -1;
}

} // namespace repairprint

// The grids supply only ids and column positions; the amounts are read and changed in the tables.
// This needs record n - 1 of a table to be row n of its grid, so it must run before records are
// removed or reordered. Example: a part with quantity 2 and sum 100 whose item has labour 50
// prints with sum 150 and price 75, and the item leaves `repairs`.
void FoldLabourIntoParts_QX(const TStringExGrid& repairGrid, const TStringExGrid& partsGrid, TPrintTable& repairs,
                            TPrintTable& parts)
{
    const TStringExGrid* repairLink = repairGrid.LinkGrid();
    const TStringExGrid* partsLink = partsGrid.LinkGrid();
    if (!repairLink || !partsLink)
        return;
    const int labour = fieldOfDesign(repairGrid, 8), labourAfter = fieldOfDesign(repairGrid, 12);
    const int quantity = fieldOfDesign(partsGrid, 14), price = fieldOfDesign(partsGrid, 15), sum = fieldOfDesign(partsGrid, 16);
    const int priceAfter = fieldOfDesign(partsGrid, 18), sumAfter = fieldOfDesign(partsGrid, 19);
    // All columns are checked before anything is changed: if one is missing, both tables stay as
    // they were.
    if (labour < 0 || labourAfter < 0 || quantity < 0 || price < 0 || sum < 0 || priceAfter < 0 || sumAfter < 0)
        return;
    const auto number = [](const TPrintTable& t, int row, int field) { return ParseFloat(t.Value(row, field).toString()); };
    // From the last item up: the records still to visit keep the numbers of their grid rows.
    std::vector<int> folded;
    for (int n = repairs.RecordCount(); n >= 1; --n) {
        const QString id = repairLink->GetGridCell(0, n).trimmed();
        // An item without an id can't be referred to. Without this check its blank id would match
        // parts rows whose link cell is blank too.
        if (ParseInt(id) == 0)
            continue;
        int k = 0;
        // Stops at the first parts row whose link column 8 names the item, so the labour is added
        // once even when several parts belong to it.
        for (int r = 1; r <= parts.RecordCount() && k == 0; ++r)
            if (partsLink->GetGridCell(8, r).trimmed() == id)
                k = r;
        if (k <= 0)
            continue;
        // Grid rows count from 1 because of the heading row, table records from 0.
        const int p = k - 1, i = n - 1;
        const double q = number(parts, p, quantity);
        const double s = RoundByKind(3, number(parts, p, sum) + number(repairs, i, labour));
        parts.SetValue(p, sum, RoundByKindText(3, s));
        const double sa = RoundByKind(3, number(parts, p, sumAfter) + number(repairs, i, labourAfter));
        parts.SetValue(p, sumAfter, RoundByKindText(3, sa));
        // With quantity 0 the sums still take the labour, but the unit prices stay, as there is
        // nothing to divide by.
        if (q != 0) {
            parts.SetValue(p, price, RoundByKindText(2, s / q));
            parts.SetValue(p, priceAfter, RoundByKindText(2, sa / q));
        }
        folded.push_back(i);
    }
    if (folded.empty())
        return;
    // The folded items leave the repair-item table.
    TPrintTable kept;
    // The same fields in the same order, so field indexes into the old table also hold for the new
    // one.
    for (const TPrintField& f : repairs.Fields())
        kept.AddField(f.Name, f.Type, f.Size);
    for (int r = 0; r < repairs.RecordCount(); ++r) {
        // `folded` holds record numbers counted from 0, not grid rows.
        if (std::find(folded.begin(), folded.end(), r) != folded.end())
            continue;
        const int row = kept.AppendRecord();
        for (int f = 0; f < repairs.FieldCount(); ++f)
            kept.SetValue(row, f, repairs.Value(r, f));
    }
    // Assigned into the caller's object, so pointers and references to that table remain valid.
    repairs = kept;
}

// Both output vectors are emptied first, which destroys the tables of an earlier run and with them
// whatever earlier sets pointed to. The order in which tables are added must match the list of
// names at the end.
void BuildRepairPrintSets_QX(int billId, const TBillMasterRecord& m, const TStringExGrid* repairGrid,
                             const TStringExGrid* partsGrid, std::vector<std::unique_ptr<TPrintTable>>& tables,
                             std::vector<TPrintDataSet>& sets, const QByteArray& carPicture)
{
    tables.clear();
    sets.clear();
    using F = TPrintFieldType;
    // The names and the values are two parallel lists; a new field needs its value at the same
    // position.
    tables.push_back(oneRecord({{QStringLiteral("结算人"), F::Text}, {QStringLiteral("收银员"), F::Text},
                                {QStringLiteral("试车员"), F::Text}, {QStringLiteral("总检完工时间"), F::Text},
                                {QStringLiteral("总检完工人"), F::Text}, {QStringLiteral("进厂里程"), F::Float},
                                {QStringLiteral("出厂日期"), F::Text}, {QStringLiteral("出厂里程"), F::Float},
                                {QStringLiteral("出厂操作员"), F::Text}, {QStringLiteral("保险公司"), F::Text},
                                {QStringLiteral("保险单号"), F::Text}, {QStringLiteral("车辆图片"), F::Picture}},
                               {employeeName(m.CheckOuterID), employeeName(m.AccounterID), employeeName(m.TesterID),
                                m.CheckOverDate, employeeName(m.CheckOverID), m.InMileage, m.OutDate, m.OutMileage,
                                employeeName(m.OuterID),
                                m.PClientID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), m.PClientID),
                                m.InsureNo, carPicture}));

    // 收银信息: due, paid, open and the write-off mark of each account.
    const double due[4] = {m.CSumTo, m.ISumTo, m.WSumTo, m.PSumTo};
    // Only the customer's paid amount is made up of two values; the other payers have one each.
    const double paid[4] = {m.CPaySumTo + m.CBillPaySumTo, m.IPaySumTo, m.WPaySumTo, m.PPaySumTo};
    std::vector<std::pair<QString, F>> cashierFields;
    QVariantList cashierValues;
    for (const PrintPayer& p : kPrintPayers) {
        const QString a = QString::fromUtf8(p.cashierName);
        // Rounded before they are compared and subtracted, so a difference below the rounding
        // doesn't show as open.
        const double d = amountOf(due[p.index]), pd = amountOf(paid[p.index]);
        cashierFields.insert(cashierFields.end(), {{a + QStringLiteral("应收金额"), F::Float}, {a + QStringLiteral("已收金额"), F::Float},
                                                   {a + QStringLiteral("未收金额"), F::Float}, {a + QStringLiteral("核销标记"), F::Text}});
        // Due 300 and paid 300 gives 0 open and 完成. Due 0 leaves the mark blank, although paid is
        // not less than due.
        cashierValues << d << pd << amountOf(d - pd) << (pd >= d && d != 0 ? QStringLiteral("完成") : QString());
    }
    tables.push_back(oneRecord(cashierFields, cashierValues));

    // 费用信息: the charges of each account by kind, then the settlement values.
    double TBillMasterRecord::*const charges[4][6] = {
        {&TBillMasterRecord::CRepairSumTo, &TBillMasterRecord::CPartSumTo, &TBillMasterRecord::COutBuySumTo,
         &TBillMasterRecord::CMaterialSumTo, &TBillMasterRecord::CEntrustSumTo, &TBillMasterRecord::COtherSumTo},
        {&TBillMasterRecord::IRepairSumTo, &TBillMasterRecord::IPartSumTo, &TBillMasterRecord::IOutBuySumTo,
         &TBillMasterRecord::IMaterialSumTo, &TBillMasterRecord::IEntrustSumTo, &TBillMasterRecord::IOtherSumTo},
        {&TBillMasterRecord::WRepairSumTo, &TBillMasterRecord::WPartSumTo, &TBillMasterRecord::WOutBuySumTo,
         &TBillMasterRecord::WMaterialSumTo, &TBillMasterRecord::WEntrustSumTo, &TBillMasterRecord::WOtherSumTo},
        {&TBillMasterRecord::PRepairSumTo, &TBillMasterRecord::PPartSumTo, &TBillMasterRecord::POutBuySumTo,
         &TBillMasterRecord::PMaterialSumTo, &TBillMasterRecord::PEntrustSumTo, &TBillMasterRecord::POtherSumTo}};
    std::vector<std::pair<QString, F>> chargeFields;
    QVariantList chargeValues;
    for (const PrintPayer& p : kPrintPayers)
        for (int k = 0; k < 6; ++k) {
            // Name and value are appended in the same pass, which keeps the 24 charge fields and
            // their values in step.
            chargeFields.emplace_back(QString::fromUtf8(p.chargeName) + QString::fromUtf8(kPrintKinds[k]), F::Float);
            chargeValues << amountOf(m.*charges[p.index][k]);
        }
    for (const char* name : {"合计金额", "杂费", "管理费", "折让金额", "总计金额", "应收"})
        chargeFields.emplace_back(QString::fromUtf8(name), F::Float);
    // 合计金额 is worked back from the amount due. With CSumTo 1000, CPayPSumTo 100, IncSumTo 50,
    // ManageSumTo 30, DeductionSumTo 20 and BookSumTo 10 the bracket is 150 and the result 850;
    // 总计金额 is then 1010 and 应收 1000.
    chargeValues << amountOf(m.CSumTo - (m.CPayPSumTo + m.IncSumTo + m.ManageSumTo - m.DeductionSumTo - m.BookSumTo))
                 << amountOf(m.IncSumTo) << amountOf(m.ManageSumTo) << amountOf(m.DeductionSumTo)
                 << amountOf(m.CSumTo + m.BookSumTo) << amountOf(m.CSumTo);
    for (const char* name : {"发票类型", "发票号码", "支付方式", "保险客付比例", "结算时间", "收银时间", "出厂时间"})
        chargeFields.emplace_back(QString::fromUtf8(name), F::Text);
    // The empty string holds the place of 支付方式; without it the values after it would move one
    // field forward.
    chargeValues << m.InvoiceType << m.InvoiceNo << QString() << RoundByKindText(4, m.CPayPPer) + QLatin1Char('%')
                 << m.CheckOutDate << m.AccountDate << m.OutDate;
    tables.push_back(oneRecord(chargeFields, chargeValues));

    // 客账信息 and 内部信息: the payment lines; a line on the advance receipt (the card) negative.
    auto customerLines = std::make_unique<TPrintTable>();
    auto internalLines = std::make_unique<TPrintTable>();
    for (TPrintTable* t : {customerLines.get(), internalLines.get()}) {
        t->AddField(QStringLiteral("账户名称"), F::Text, 50);
        t->AddField(QStringLiteral("账户金额"), F::Float);
    }
    // Bill id 0 has no stored payments to read; the two tables then keep their fields but have no
    // records.
    if (billId != 0) {
        const QString advance = ycb::SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
        TClientDataSet ds;
        // The LEFT JOIN keeps a payment whose account isn't found, with an empty name, and a null
        // OldAbolish counts as 'F'. Quotes in the account id are doubled because it stands inside
        // an SQL string. If the query fails, both tables stay empty and the print goes on.
        if (PrepareSQLInto(ds, QStringLiteral("SELECT A.Memo AS AccountCode, ISNULL(B.LongName, '') AS AccountName, CASE WHEN "
                                              "A.AccountID = '%1' THEN -1 ELSE 1 END * A.SumTo AS SumTo FROM AAAABXI A LEFT JOIN "
                                              "AAAAAAC B ON A.AccountID = B.SelfID WHERE A.BillID = %2 AND A.Orientation = 9 "
                                              "AND ISNULL(A.OldAbolish, 'F') = 'F' ORDER BY A.BillDetailID")
                                   .arg(QString(advance).replace(QLatin1Char('\''), QStringLiteral("''")))
                                   .arg(billId)) >= 0 &&
            ds.Active())
            for (ds.First(); !ds.Eof(); ds.Next()) {
                TPrintTable* t = ds.Fields(0).AsString() == QLatin1String("I") ? internalLines.get() : customerLines.get();
                const int row = t->AppendRecord();
                t->SetValue(row, 0, ds.Fields(1).AsString());
                t->SetValue(row, 1, ParseFloat(ds.Fields(2).AsString()));
            }
    }
    tables.push_back(std::move(customerLines));
    tables.push_back(std::move(internalLines));

    // A missing grid still gives an empty table, so the tables after it keep their position and
    // thus their name.
    auto parts = partsGrid ? RepairGridPrintTable_QX(*partsGrid) : std::make_unique<TPrintTable>();
    auto repairs = repairGrid ? RepairGridPrintTable_QX(*repairGrid) : std::make_unique<TPrintTable>();
    // Has to happen before the tables are moved into `tables`, since the two pointers are null
    // afterwards.
    if (repairGrid && partsGrid)
        FoldLabourIntoParts_QX(*repairGrid, *partsGrid, *repairs, *parts);
    tables.push_back(std::move(parts));
    tables.push_back(std::move(repairs));

    // 车辆信息: the car's record.
    TCarInfoRecord car;
    // Without a car, or when its record can't be loaded, the table still has its one record, with
    // no values set.
    const bool found = m.CarID != 0 && LoadCarInfoRecord(m.CarID, car);
    tables.push_back(oneRecord({{QStringLiteral("车牌号"), F::Text}, {QStringLiteral("VIN码"), F::Text},
                                {QStringLiteral("车型"), F::Text}, {QStringLiteral("车主"), F::Text},
                                {QStringLiteral("发动机号"), F::Text}, {QStringLiteral("车主电话"), F::Text},
                                {QStringLiteral("车主手机"), F::Text}},
                               found ? QVariantList{car.LongName, car.VinNumber, car.CarTypeName, car.cLongName, car.EngineNo,
                                                    car.Telephone, car.Movephone}
                                     : QVariantList{}));
    const char* const names[] = {"其它信息",  "收银信息", "费用信息", "客账信息", "内部信息", "明细数据_配件整合信息",
                                 "明细数据_维修项目整合信息", "车辆信息"};
    // Names are given by position: eight tables, eight names. A table added above needs its name
    // at the same place in the list, or the later ones get the wrong name and the last index runs
    // past the end.
    for (size_t i = 0; i < tables.size(); ++i)
        sets.push_back({tables[i].get(), QString::fromUtf8(names[i])});
}
