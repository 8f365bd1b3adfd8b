// Methods of the receipt/payment process of a posted bill (1162): the bill's header and every
// money movement settled against it — the payment taken on the bill itself and the receipt or
// payment bills linked to it by settlement.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <sqlite3.h>

#include <cmath>

namespace server::billprocess {

namespace {

using md::requireArgs;

QString dayText(const QString& stored) { return stored.left(10); }

// Header columns first, then one voucher per row; the header repeats on every row so that the
// first one always carries it.
wire::Packet processPacket()
{
    wire::Packet p;
    const auto text = [&](const char* name, int size) { p.fields.append({QString::fromLatin1(name), wire::FieldType::Text, size}); };
    const auto num = [&](const char* name, wire::FieldType t) { p.fields.append({QString::fromLatin1(name), t, 0}); };
    text("PayeeName", 100);
    text("VchDate", 10);
    text("VchNumber", 30);
    text("Summary", 255);
    num("VchSumTo", wire::FieldType::Float);
    text("GatheringNumber", 30);
    text("GatheringDate", 10);
    num("GatheringSumTo", wire::FieldType::Float);
    num("CurrSumTo", wire::FieldType::Float);
    num("GatheringType", wire::FieldType::Integer);
    num("BillID", wire::FieldType::Integer);
    num("GatheringBillID", wire::FieldType::Integer);
    return p;
}

// 1162 SrvLoadGatheringProcess (user ID, company ID, "", bill ID, var result): 0 with the rows
// on QueryProvider; -2 when no posted bill of that id belongs to the company.
void loadGatheringProcess(Call& c)
{
    requireArgs(c, 5);
    c.requireOwnUser(0);
    const QString company = c.text(1);
    const qint64 billId = c.integer(3);
    c.clearPrepared(md::kQueryProvider);
    sqlite3* h = c.handle();

    store::Stmt head(h, QStringLiteral(
        "SELECT b.BillType, b.Number, b.Date, b.summary, b.SumTo, "
        "COALESCE(NULLIF(p.LongName, ''), cl.LongName, '') "
        "FROM AAAAABG b LEFT JOIN AAAAABY p ON p.SelfID = b.PayeeID LEFT JOIN AAAAABY cl ON cl.SelfID = b.ClientID "
        "WHERE b.BillID = ? AND b.Draft = 2 AND (? = '' OR b.CompanyID = ?)"));
    head.bindAll({billId, company, company});
    if (!head.step()) {
        if (!head.error().isEmpty())
            throw MethodError(head.error().toStdString());
        c.setResult(-2);
        return;
    }
    const int billType = int(head.integer(0));
    const QString number = head.text(1);
    const QString date = dayText(head.text(2));
    const QVariantList header{head.text(5), date, number, head.text(3), head.real(4)};

    wire::Packet p = processPacket();
    const auto add = [&](const QString& vNumber, const QString& vDate, double vTotal, double settled, int vType,
                         qint64 vId) {
        QVariantList row = header;
        row << vNumber << vDate << vTotal << settled << vType << billId << vId;
        p.rows.append(row);
    };

    // Money taken or paid on the bill itself: its payment lines in the account journal. Its
    // type is the bill's own, which the window does not open again.
    const double paidHere = store::scalar(h,
        QStringLiteral("SELECT COALESCE(SUM(ABS(SumTo)), 0) FROM AAAAAAN WHERE BillID = ? AND Orientation = 1010"),
        {billId}).toDouble();
    if (std::fabs(paidHere) > 0.00001)
        add(number, date, paidHere, paidHere, billType, billId);

    // Settling bills: links by bill and by goods line, summed per posted settling bill, oldest
    // first. Invoicing links ('I') are not money.
    store::Stmt links(h, QStringLiteral(
        "SELECT g.BillID, g.BillType, g.Number, g.Date, g.SumTo, SUM(l.SumTo) FROM ("
        "  SELECT GatheringBillID, SumTo, InvMode FROM AAAAADD WHERE BillID = ?"
        "  UNION ALL SELECT GatheringBillID, SumTo, InvMode FROM AAAACDH WHERE BillID = ?) l "
        "JOIN AAAAABG g ON g.BillID = l.GatheringBillID "
        "WHERE g.Draft = 2 AND g.BillID <> ? AND IFNULL(l.InvMode, '') <> 'I' "
        "GROUP BY g.BillID, g.BillType, g.Number, g.Date, g.SumTo ORDER BY g.Date, g.BillID"));
    links.bindAll({billId, billId, billId});
    while (links.step())
        add(links.text(2), dayText(links.text(3)), std::fabs(links.real(4)), std::fabs(links.real(5)),
            int(links.integer(1)), links.integer(0));
    if (!links.error().isEmpty())
        throw MethodError(links.error().toStdString());

    c.prepare(md::kQueryProvider, std::move(p));
    c.setResult(0);
}

} // namespace

} // namespace server::billprocess

namespace server {

void registerBillProcessMethods()
{
    Registry::instance().add({1162, QStringLiteral("SrvLoadGatheringProcess"), Access::Operator, Tx::None,
                              billprocess::loadGatheringProcess});
}

} // namespace server
