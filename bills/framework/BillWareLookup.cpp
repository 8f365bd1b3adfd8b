/*
 * Reads goods, units, stock, client balances, audit signatures and stock batches from the server
 * and puts them into records, grid rows or output parameters. The longest path is LoadWareIntoRow:
 * it fetches the goods row, copies its fields, asks for the stock in the goods' own unit and only
 * then lets GetBillDefaultUnit switch to the unit preferred by the bill type. Fields are read
 * through small helpers that turn a missing column into an empty text or 0. Text values placed in
 * SQL go through sqlText.
 */
#include "bills/framework/BillWareLookup.h"

#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillRow.h"

#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <cmath>

namespace ycb::bills {

namespace {

// A missing column reads like an empty one. Code that has to tell the two apart asks FindField
// first, as takeUnit does.
QString str(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}
double real(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QLatin1String(name));
    return f ? f->AsFloat() : 0.0;
}
// Goes through double, and the cast drops any fraction towards zero.
int num(const TClientDataSet& ds, const char* name) { return int(real(ds, name)); }

// Doubles embedded quotes, so O'Neil becomes 'O''Neil'. The signs % and _ are left as they are and
// keep their wildcard meaning in a LIKE, which LoadStockBatchIntoRow uses to match any stock.
QString sqlText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Prices of a unit row, each only when the row has it.
void takeUnit(const TClientDataSet& ds, TBaseRecord& r)
{
    // Id and name are taken together, so a row without UnitID cannot leave one unit's name beside
    // another unit's id.
    if (ds.FindField(QStringLiteral("UnitID"))) {
        r.UnitID = str(ds, "UnitID");
        r.UnitName = str(ds, "UnitName");
    }
    // Unlike the prices, a missing rate does not keep the old value but becomes 1, and so does 0,
    // because quantities are divided by the rate.
    r.UnitRate = ds.FindField(QStringLiteral("UnitRate")) ? real(ds, "UnitRate") : 1.0;
    if (r.UnitRate == 0)
        r.UnitRate = 1.0;
    struct Price {
        const char* field;
        double TBaseRecord::*member;
    };
    // The null member marks UnitRowNumber, which is not a double like the prices; the loop's else
    // branch stores it.
    static const Price prices[] = {
        {"UnitRowNumber", nullptr},          {"PriceRetail", &TBaseRecord::PriceRetail},
        {"PrepPrice1", &TBaseRecord::PrepPrice1}, {"PrepPrice2", &TBaseRecord::PrepPrice2},
        {"PrepPrice3", &TBaseRecord::PrepPrice3}, {"PrepPrice4", &TBaseRecord::PrepPrice4},
        {"PrepPrice5", &TBaseRecord::PrepPrice5}, {"PrepPrice6", &TBaseRecord::PrepPrice6},
        {"ShopPrice", &TBaseRecord::ShopPrice},   {"AllotPrice", &TBaseRecord::AllotPrice},
        {"IntoPrice", &TBaseRecord::IntoPrice},   {"IntoPrice1", &TBaseRecord::IntoPrice1},
        {"IntoPrice2", &TBaseRecord::IntoPrice2}, {"IntoPrice3", &TBaseRecord::IntoPrice3},
        {"StandardPrice", &TBaseRecord::StandardPrice},
    };
    for (const Price& p : prices) {
        // An absent column keeps the price already in the record, while a column that is present
        // overwrites it even with 0.
        if (!ds.FindField(QLatin1String(p.field)))
            continue;
        if (p.member)
            r.*p.member = real(ds, p.field);
        else
            r.UnitRowNumber = num(ds, p.field);
    }
}

} // namespace

// Returns false without touching `records` when there is nothing to search for or the server finds
// nothing.
bool LoadWareIntoRow(int billType, const QString& wareId, const QString& code, const QString& stockId, int mode,
                     QList<TBaseRecord>& records)
{
    // An empty code with an id given is searched by id whatever `mode` says; otherwise the code is
    // used unless `mode` asks for the id.
    const bool byId = mode == kWareById || (code.isEmpty() && !wareId.isEmpty());
    const QString text = (byId ? wareId : code).trimmed();
    if (text.isEmpty())
        return false;
    TClientDataSet ds;
    const int result = PullPrepared(ds, QStringLiteral("QueryProvider"), [&] {
        // Id and code travel in separate arguments, with the unused one sent empty, and the mode
        // sent always agrees with the one that is filled.
        return ResultCode(CallServer(1327, {GetUserID(), GetCompanyID(), AppInfo().IndustryCode, byId ? kWareById : mode,
                                            byId ? text : QString(), byId ? QString() : text, 0}));
    });
    if (result < 0 || !ds.Active() || ds.IsEmpty())
        return false;
    // Only the first row is used, even if the search found several.
    ds.First();
    TBaseRecord r;
    r.SelfID = str(ds, "SelfID").trimmed();
    r.ParentID = str(ds, "ParentID");
    r.Barcode = str(ds, "BarCode");
    r.IndexID = num(ds, "IndexID");
    r.LongName = str(ds, "LongName");
    r.CodeName = str(ds, "CodeName");
    r.Standard = str(ds, "Standard");
    r.WareType = str(ds, "WareType");
    r.BrandName = str(ds, "BrandName");
    r.ProducingArea = str(ds, "ProducingArea");
    r.CostingMode = num(ds, "CostingMode");
    r.BuyDiscount = real(ds, "BuyDiscount");
    r.SaleDiscount = real(ds, "SaleDiscount");
    r.OutTaxRate = real(ds, "OutTaxRate");
    r.ComeTaxRate = real(ds, "ComeTaxRate");
    r.StrictSerial = num(ds, "StrictSerial");
    r.SpecialPrice = num(ds, "SpecialPrice");
    r.IsServiceWare = num(ds, "IsServiceWare");
    r.StrictReferQty = num(ds, "StrictReferQty");
    r.ReferQtyRate = real(ds, "ReferQtyRate");
    r.DefaultStockID = str(ds, "DefaultStockID");
    r.ColorID = str(ds, "ColorID");
    r.SizeID = str(ds, "SizeID");
    r.SizeOrder = num(ds, "S_ColOrder");
    r.ColorOrder = num(ds, "C_ColOrder");
    r.UsefulLifeDay = num(ds, "UsefulLifeDay");
    // Commas separate entries in these fields; each entry gets its own line, so "a,b" turns into
    // two lines.
    r.CustomField1 = str(ds, "CustomField1").replace(QLatin1Char(','), QStringLiteral("\r\n"));
    r.CustomField2 = str(ds, "CustomField2").replace(QLatin1Char(','), QStringLiteral("\r\n"));
    r.UDIBarCodeID = num(ds, "UDIBarCodeID");
    // The goods row itself is its base unit with the goods' own prices.
    takeUnit(ds, r);
    // Has to follow takeUnit, which may have read a row number from the data. Row 0 stands for the
    // base unit until GetBillDefaultUnit picks another.
    r.UnitRowNumber = 0;
    // For these two results the code that was searched for is itself kept in the record, as serial
    // number or as block number, cut to 50 characters.
    if (result == 999999979)
        r.SerialNo = code.left(50);
    else if (result == 999999956)
        r.BlockNumber = code.left(50);
    // Stock in the goods' own unit, before the bill type's default unit replaces it.
    GetWareStockQuantities(r.SelfID, stockId, QString(), 0, 0, 0, r.UnitRate, r.StockQuantity, r.AvailableQuantity);
    // May replace unit, rate, row number and prices, but does not convert the stock quantities
    // filled just before; those stay in the goods' own unit.
    GetBillDefaultUnit(billType, r.SelfID, r);
    // Runs after both sources have written, so the texts of the default unit pass through it too.
    CutToCapacity(r);
    // Replaces the caller's list with this single record.
    records = {r};
    return true;
}

void GetBillDefaultUnit(int billType, const QString& wareId, TBaseRecord& record)
{
    if (billType == 0)
        return;
    QString list;
    // The list holds the BillDefault values that qualify: a unit marked 3 is taken for type 112
    // but not for 115, while one marked 1 is taken for every type named here.
    switch (billType) {
    case 105: case 106: case 111: case 112: case 113: case 119: list = QStringLiteral("1,3"); break;
    case 107: case 114: case 115: case 116: case 120: list = QStringLiteral("1,2"); break;
    case 300: list = QStringLiteral("1,4"); break;
    default: return; // no unit qualifies: the goods keeps its own
    }
    // If several units qualify, the lowest UnitRowNumber wins. The left join keeps a unit that is
    // missing from the unit list, and NullIf makes an empty name there fall back to the unit row's
    // own. On failure or no match the record keeps its unit.
    TClientDataSet ds;
    // The goods editor keeps the units with their own names; the unit list names them when it can.
    if (PrepareSQLInto(ds, QStringLiteral("Select Top 1 A.UnitID, IsNull(NullIf(B.LongName, ''), A.UnitName) As UnitName, "
                                          "A.UnitRate, A.UnitRowNumber, A.PriceRetail, A.PrepPrice1, A.PrepPrice2, "
                                          "A.PrepPrice3, A.PrepPrice4, A.PrepPrice5, A.PrepPrice6, A.ShopPrice, A.AllotPrice, "
                                          "A.IntoPrice, A.IntoPrice1, A.IntoPrice2, A.IntoPrice3, A.StandardPrice "
                                          "From AAAAADK A LEFT JOIN AAAAAFN B On A.UnitID = B.SelfID where A.BillDefault in (")
                               + list + QStringLiteral(") And A.WareID= ") + sqlText(wareId)
                               + QStringLiteral(" Order By A.UnitRowNumber"))
            < 0
        || !ds.Active() || ds.IsEmpty())
        return;
    ds.First();
    // The query selects every column that takeUnit looks for, so no price of the former unit
    // survives next to the new rate.
    takeUnit(ds, record);
}

bool GetWareStockQuantities(const QString& wareId, const QString& stockId, const QString& extra, int a, int b, int c,
                            double unitRate, double& stockQty, double& availableQty)
{
    // Cleared before the first exit, so a caller that ignores the result, as LoadWareIntoRow does,
    // sees 0 and not old figures.
    stockQty = 0;
    availableQty = 0;
    // With option 172 off the server is not asked at all.
    if (!SysOption(172))
        return false;
    TClientDataSet ds;
    const int result = PullPrepared(ds, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(30038, {GetUserID(), GetCompanyID(), wareId, stockId, extra, a, b, c, 3, 0}));
    });
    if (result < 0 || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    // A rate of practically 0 counts as 1 to keep the divisions below defined.
    const double rate = std::abs(unitRate) < 1e-12 ? 1.0 : unitRate;
    stockQty = real(ds, "Quantity") / rate;
    // Drafts are added with their own sign. A quantity of 24, no drafts, 12 in JExistQuantity and
    // 6 in XExistQuantity make 30, which at rate 12 gives 2.5 available against a stock of 2.
    availableQty = (real(ds, "Quantity") + real(ds, "DraftQuantity") + real(ds, "JExistQuantity") - real(ds, "XExistQuantity")) / rate;
    return true;
}

QString GetAuxQuantityText(const QString& wareId, int unitRowNumber, double quantity)
{
    const QVariantList out = CallServer(1356, {GetUserID(), GetCompanyID(), wareId, unitRowNumber, quantity, QString(), 0});
    // The text is the next to last element of the reply, hence the size test; a result other than
    // 0 gives an empty text.
    return ResultCode(out) == 0 && out.size() >= 2 ? out[out.size() - 2].toString() : QString();
}

// Unit 0 is the base unit, whose rate is fixed at 1 and not read from the data. `name` and `rate`
// are set even when the result is false.
bool GetWareUnitNameAndRate(const TClientDataSet& units, int n, QString& name, double& rate)
{
    if (n <= 0) {
        name = str(units, "UnitName0");
        rate = 1.0;
    } else {
        name = str(units, QStringLiteral("UnitName%1").arg(n).toLatin1().constData());
        rate = real(units, QStringLiteral("UnitRate%1").arg(n).toLatin1().constData());
    }
    // Has to be decided before the rate is replaced by 1 below, otherwise a unit with rate 0 would
    // count as valid.
    const bool valid = std::abs(rate) > 1e-12 && !name.trimmed().isEmpty();
    if (std::abs(rate) < 1e-12)
        rate = 1.0;
    return valid;
}

QString GetWareUnitRelationText(const QString& wareId)
{
    TClientDataSet ds;
    const int result = PullPrepared(ds, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(30036, {GetUserID(), GetCompanyID(), wareId, 0}));
    });
    if (result < 0 || !ds.Active() || ds.IsEmpty())
        return QString();
    ds.First();
    QString name;
    double rate = 1;
    double largest = 1;
    // Takes the rate of the highest-numbered valid unit as the largest, which relies on the rates
    // rising with the unit number.
    for (int n = 3; n >= 0; --n)
        if (GetWareUnitNameAndRate(ds, n, name, rate)) {
            largest = rate;
            break;
        }
    QString text;
    // Walks from the base unit up and prepends, so the biggest unit ends up in front. Rates 1, 12
    // and 24 give the numbers 24, 2 and 1, read as 1 of the biggest = 2 of the middle = 24 of the
    // base unit.
    for (int n = 0; n <= 3; ++n) {
        if (!GetWareUnitNameAndRate(ds, n, name, rate))
            continue;
        if (!text.trimmed().isEmpty())
            text.prepend(QLatin1Char('='));
        text.prepend(RoundByKindText(dkQuantity, largest / rate) + name);
    }
    return text;
}

// Both figures are net, so a negative one means that the payable side is larger. A query without
// rows still returns true, with both at 0.
bool GetClientBalances(const QString& clientId, double& receivable, double& advance)
{
    receivable = 0;
    advance = 0;
    QString sql = QStringLiteral("SELECT SUM(ReceiveSumTo - PayableSumTo) ReceiveSumTo, SUM(PreReceiveSumTo - PrePayableSumTo) "
                                 "PreReceiveSumTo FROM AAAAABW WHERE ClientID = ")
                  + sqlText(clientId);
    // Company 00000 gets no filter and sums over all companies. Any other id works as a prefix and
    // also takes in companies whose longer ids begin with it.
    if (GetCompanyID() != QLatin1String("00000"))
        sql += QStringLiteral(" AND CompanyID LIKE ") + sqlText(GetCompanyID() + QLatin1Char('%'));
    TClientDataSet ds;
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active())
        return false;
    if (!ds.IsEmpty()) {
        ds.First();
        receivable = real(ds, "ReceiveSumTo");
        advance = real(ds, "PreReceiveSumTo");
    }
    return true;
}

bool BillAuditLevelsSigned(const QString& companyId, int billType, int billId)
{
    // With option 40 off every bill counts as signed.
    if (!SysOption(40))
        return true;
    // The third argument selects the question: 1 for the number of levels, 2 for the signers. A
    // reply too short to hold a level count is taken as no levels, so the bill counts as signed.
    const QVariantList levels = CallServer(1067, {GetUserID(), companyId, 1, billType, billId, 0, QString(), QString(),
                                                  QString(), QString(), QString(), 0});
    if (levels.size() < 12)
        return true;
    // The limit of 5 also keeps the index 6 + level below at 10 or less, inside the 12 elements
    // checked for.
    const int count = levels[5].toInt();
    if (count < 1 || count > 5)
        return true;
    const QVariantList signers = CallServer(1067, {GetUserID(), companyId, 2, billType, billId, 0, QString(), QString(),
                                                   QString(), QString(), QString(), 0});
    if (signers.size() < 12)
        return false;
    // Every level needs a signer that is not blank; with three levels, elements 6, 7 and 8 are
    // checked.
    for (int level = 0; level < count; ++level)
        if (signers[6 + level].toString().trimmed().isEmpty())
            return false;
    return true;
}

bool LoadStockBatchIntoRow(QChar by, const QString& stockId, const QString& wareId, double& quantity, BillRows& rows,
                           BillRowGrid& grid, int row, const QString& overdueDate, const QString& produceDate,
                           const QString& number)
{
    // Row 0 is refused, and the row has to exist in both `rows` and the grid. Testing row < 1
    // first keeps a negative number away from the size_t cast. Only goods with CostingMode 3 are
    // handled.
    if (row < 1 || size_t(row) >= rows.size() || row >= grid.rowCount() || rows[size_t(row)].CostingMode != 3)
        return false;
    // A blank stock id becomes the wildcard, so the batch is looked for in every stock.
    const QString stock = stockId.trimmed().isEmpty() ? QStringLiteral("%") : stockId;
    QString sql;
    switch (by.unicode()) {
    case 'S':
        // The serial number is in the joined table; goods, stock and IndexID together lead from it
        // to the batch row.
        sql = QStringLiteral("SELECT A.* FROM AAAAAEY A INNER JOIN AAAAAEW B ON A.WareID = B.WareID AND A.StockID = B.StockID "
                             "AND A.IndexID = B.IndexID WHERE A.StockID Like ")
              + sqlText(stock) + QStringLiteral(" And A.WareID=") + sqlText(wareId) + QStringLiteral(" And B.SerialNo=")
              + sqlText(number);
        break;
    case 'B':
    case 'U':
        sql = QStringLiteral("SELECT * FROM AAAAAEY WHERE StockID Like ") + sqlText(stock) + QStringLiteral(" And WareID=")
              + sqlText(wareId) + QStringLiteral(" And BlockNumber=") + sqlText(number);
        // 'B' matches on the batch number alone, 'U' also requires both dates to agree.
        if (by == QLatin1Char('U'))
            sql += QStringLiteral(" And ProduceDate=") + sqlText(produceDate) + QStringLiteral(" And OverdueDate=")
                   + sqlText(overdueDate);
        break;
    default: return false;
    }
    TClientDataSet ds;
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    // Keeps ten characters, the length of a yyyy-mm-dd date, and so drops a time part behind it.
    const auto day = [&](const char* name) { return str(ds, name).left(10); };
    // From here on the row is changed; each earlier exit leaves the row, the grid and `quantity`
    // as they were.
    BillRow& r = rows[size_t(row)];
    r.WareNumber = num(ds, "WareOrder");
    r.ProduceDate = day("ProduceDate");
    r.OverdueDate = day("OverdueDate");
    r.BlockNumber = str(ds, "BlockNumber");
    r.CostPrice = real(ds, "Price");
    // Columns 12, 13 and 51 repeat what the row now holds, while 52 to 55 are written to the grid
    // only.
    const struct {
        int column;
        QString text;
    } cells[] = {{12, r.ProduceDate},          {13, r.BlockNumber},       {51, r.OverdueDate},
                 {52, str(ds, "GermNumber")},  {53, str(ds, "InspectNO")}, {54, day("SamplingDate")},
                 {55, day("IssuingDate")}};
    for (const auto& c : cells)
        if (grid.hasColumn(BillColumn(c.column)))
            grid.setCell(BillColumn(c.column), row, c.text);
    // Only a lookup by batch number with option 164 on replaces the caller's quantity, with the
    // full quantity of the batch. The caller receives it unrounded; the cell shows it rounded.
    if (SysOption(164) && by == QLatin1Char('B')) {
        quantity = real(ds, "Quantity");
        if (grid.hasColumn(BillColumn(17)))
            grid.setCell(BillColumn(17), row, RoundByKindText(dkQuantity, quantity));
    }
    return true;
}

} // namespace ycb::bills
