// The numbering set-up of the bill types: a bill type's number style, and the running counters of
// a workstation prefix, reset or set by hand. Both need right 538; texts are bound, never
// spliced into the SQL.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <QDate>
#include <sqlite3.h>

namespace server::billnumbering {

namespace {

constexpr int kNumberingRight = 538;
constexpr int kMaxStyle = 255;

using md::runQuiet;

void requireNumberingCaller(Call& c, int count)
{
    if (c.count() < count)
        throw MethodError("malformed arguments: user, company, ..., result expected");
    md::requireDb(c);
    c.requireOwnUser(0);
    md::requireClientRight(c, kNumberingRight, 1);
}

bool setNumberingParam(sqlite3* h, const QString& name, const QString& value)
{
    if (!runQuiet(h, QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ?"), {value, name}))
        return false;
    return sqlite3_changes(h) > 0 || runQuiet(h, QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES(?, ?)"), {name, value});
}

// (by name) user, company, bill type, style (parts joined by character 13), var result: 0 written,
// -1 no such bill type, -2 a style too long.
void saveBillNumberStyle(Call& c)
{
    requireNumberingCaller(c, 5);
    sqlite3* h = c.handle();
    const QString style = c.text(3);
    if (style.size() > kMaxStyle)
        return c.setResult(-2);
    if (!runQuiet(h, QStringLiteral("UPDATE AAAAABQ SET SNFormat = ? WHERE BillType = ?"), {style, c.integer(2)}))
        return c.setResult(-1);
    c.setResult(sqlite3_changes(h) > 0 ? 0 : -1);
}

// (by name) user, company, workstation prefix, bill type, next number, var result. Next number 0
// resets: the type's counter of the prefix, or with type 0 every counter of every prefix, and
// the single series' counter. Otherwise the next bill gets that number.
void setBillCounter(Call& c)
{
    requireNumberingCaller(c, 6);
    sqlite3* h = c.handle();
    const QString prefix = c.text(2);
    const qint64 type = c.integer(3), next = c.integer(4);
    if (next < 0 || next > 999999999 || type < 0 || (type == 0 && next != 0))
        return c.setResult(-1);
    bool ok = true;
    if (next == 0) {
        ok = runQuiet(h, QStringLiteral("UPDATE AAAACEH SET CountMax = 0 WHERE (MachineNum = ? AND BillType = ?) OR ? = 0"),
                      {prefix, type, type})
             && setNumberingParam(h, QStringLiteral("BillNumberMaxInc"), QStringLiteral("0"));
    } else {
        ok = runQuiet(h, QStringLiteral("INSERT INTO AAAACEH(MachineNum, BillType, CountMax, CountDate) VALUES(?, ?, ?, ?) "
                                        "ON CONFLICT(MachineNum, BillType) DO UPDATE SET CountMax = excluded.CountMax, "
                                        "CountDate = excluded.CountDate"),
                      {prefix, type, next - 1, QDate::currentDate().toString(Qt::ISODate)});
    }
    c.setResult(ok ? 0 : -1);
}

} // namespace

} // namespace server::billnumbering

namespace server {

void registerBillNumberingMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvSaveBillNumberStyle"), Access::Operator, Tx::Write, billnumbering::saveBillNumberStyle});
    r.add({0, QStringLiteral("SrvSetBillCounter"), Access::Operator, Tx::Write, billnumbering::setBillCounter});
}

} // namespace server
