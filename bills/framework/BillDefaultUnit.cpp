/*
 * Fills a bill row with the unit the server proposes and hands that unit's name and barcode back
 * through the reference parameters. Nothing is written to the row, the ware record or the two
 * strings until the reply has passed its checks, so a false return leaves them as they were. The
 * row must already carry its SelfID, which goes into the request.
 */
#include "bills/framework/BillDefaultUnit.h"
#include "bills/framework/BillRow.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <iterator>

namespace ycb::bills {

bool ReadDefaultTradeUnit(int billType, const QString& personId, const QString& stockId, const QString& clientId,
                          BillRow& r, ycb::TBaseRecord& w, QString& unitName, QString& barcode)
{
    TClientDataSet unit;
    const int code = PullPrepared(unit, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(30037, {GetUserID(), GetCompanyID(), billType, r.SelfID, personId, stockId, clientId, 0}));
    });
    if (code < 0 || !unit.Active() || unit.IsEmpty())
        return false;
    unit.First();
    auto f = [&](const char* name) { return unit.FieldByName(QString::fromLatin1(name)).AsFloat(); };
    r.UnitID = unit.FieldByName(QStringLiteral("UnitID")).AsString();
    r.UnitNo = int(unit.FieldByName(QStringLiteral("UnitRowNumber")).AsInteger());
    // A rate of 0 is stored as 1, so the row never gets a zero rate from here.
    r.UnitRate = f("UnitRate") != 0 ? f("UnitRate") : 1.0;
    unitName = unit.FieldByName(QStringLiteral("UnitName")).AsString();
    barcode = unit.FieldByName(QStringLiteral("BarCode")).AsString();
    r.BarCode = barcode.left(30);
    if (r.UnitNo > 0) {
        double* prices[] = {&w.PriceRetail, &w.PrepPrice1, &w.PrepPrice2, &w.PrepPrice3, &w.PrepPrice4, &w.PrepPrice5, &w.PrepPrice6,
                            &w.IntoPrice, &w.IntoPrice1, &w.IntoPrice2, &w.IntoPrice3, &w.AllotPrice, &w.StandardPrice};
        // Runs parallel to prices: entry i names the field read into entry i. Add or move entries
        // in both lists together, because the loop takes its length from prices alone.
        const char* names[] = {"PriceRetail", "PrepPrice1", "PrepPrice2", "PrepPrice3", "PrepPrice4", "PrepPrice5", "PrepPrice6",
                               "IntoPrice", "IntoPrice1", "IntoPrice2", "IntoPrice3", "AllotPrice", "StandardPrice"};
        for (size_t i = 0; i < std::size(prices); ++i)
            *prices[i] = f(names[i]);
    }
    return true;
}

} // namespace ycb::bills
