// The claim bills of the workshop, by kind letter 'B' (insurance claims, bill type 254) or 'S'
// (warranty claims, 253): the claim bills with their repair order, car and state (10179) and the
// repair orders whose insurer or claim payer has no claim bill of that kind yet (10178). Every
// result goes out on QueryProvider; conditions are bound values, and an empty text or a zero id
// leaves its condition out.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"

namespace server {

namespace repairclaimstat {

using repairstat::kRepairInDay;
using repairstat::kRepairLive;
using RcWhere = repairstat::RepairWhere;

// The claim type of a kind letter, 0 for a letter the method does not know; its right too.
int rcClaimType(const QString& letter) { return letter == QLatin1String("B") ? 254 : letter == QLatin1String("S") ? 253 : 0; }
int rcRight(int claimType) { return claimType == 254 ? 964 : 965; }

// The kind letter of argument 2; refuses an unknown letter. The right is that of the kind.
int rcBegin(Call& c, int args, const char* method)
{
    const int type = rcClaimType(c.text(2).trimmed().toUpper());
    repairstat::beginRepairStat(c, args, method, rcRight(type ? type : 254));
    if (!type)
        repairstat::refuseRepairStat(c);
    return type;
}

// (10179) kind, car, VIN, brand, claim number, order number, claim dates, two unused texts,
// sold here (1), claim state, report number, insured person: the live claim bills of the kind.
void claimBillList(Call& c)
{
    const int type = rcBegin(c, 17, "SrvClaimBillList");
    if (!type)
        return;
    RcWhere w;
    w.company(c.text(1));
    w.id("Y.CarID", c.integer(3));
    w.like("CAR.VINNumber", c.text(4));
    w.text("CAR.BrandName", c.text(5));
    w.like("B.Number", c.text(6));
    w.like("SB.Number", c.text(7));
    w.range("B.Date", c.text(8), c.text(9));
    if (c.integer(12) == 1)
        w.add(QStringLiteral("IFNULL(CAR.IsSelfSale, 0) <> 0"));
    w.text("Y.InsureState", c.text(13));
    w.like("Y.WarnNo", c.text(14));
    w.text("Y.InsurePersonID", c.text(15));
    // The claim's payer: the insurer of an insurance claim, the claim payer of a warranty claim.
    const char* payer = type == 254 ? "Y.PClientID" : "Y.WClientID";
    const store::Sql sql =
        store::Sql(QStringLiteral(
            "SELECT B.BillID AS BillID, B.BillType AS BillType, IFNULL(Y.BillStep, 0) AS BillStep, IFNULL(B.Number, '') AS BXNumber, "
            "IFNULL(SB.Number, '') AS WXNumber, IFNULL(CAR.LongName, '') AS QCLongName, IFNULL(CAR.CarTypeName, '') AS CarTypeName, "
            "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(Y.WarnNo, '') AS WarnNO, IFNULL(Y.ConfirmSumTo, 0) AS ConfirmSumTo, "
            "IFNULL(PC.LongName, '') AS CLongName, COALESCE(NULLIF(Y.InsureNo, ''), IFNULL(CAR.InsureNo, '')) AS InsureNo, "
            "IFNULL(Y.InsureAdventDate, '') AS InsureAdventDate, IFNULL(Y.SenderName, '') AS SenderName, "
            "COALESCE(NULLIF(IP.LongName, ''), IFNULL(CAR.InsurePersonName, '')) AS InsurePersonName, "
            "IFNULL(AD.LongName, '') AS PLongName, IFNULL(Y.InsureState, '') AS InsureState, IFNULL(Y.WarnDate, '') AS WarnDate, "
            "IFNULL(Y.ConfirmDate, '') AS ConfirmDate, IFNULL(Y.RepairPoint, '') AS RepairPoint "
            "FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
            "LEFT JOIN AAAAABG SB ON SB.BillID = Y.RepairBillID LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
            "LEFT JOIN AAAAABY PC ON PC.SelfID = %1 LEFT JOIN AAAAABY IP ON IP.SelfID = Y.InsurePersonID "
            "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID WHERE B.BillType = ? AND B.StageID IS NULL "
            "AND IFNULL(B.Abolish, 'F') <> 'T' AND IFNULL(B.OldAbolish, 'F') <> 'T'")
                .arg(QLatin1String(payer)),
            type) +
        w.sql + QStringLiteral(" ORDER BY B.Date, B.BillID");
    repairstat::prepareRepairStat(c, sql);
}

// (10178) kind, in-dates, completion dates, maker, car: the live repair orders with an amount
// for the insurer ('B') or the claim payer ('S') and no live claim bill of the kind made from
// them; the amount is the one to be claimed.
void ordersWithoutClaimList(Call& c)
{
    const int type = rcBegin(c, 10, "SrvOrdersWithoutClaimList");
    if (!type)
        return;
    RcWhere w;
    w.company(c.text(1));
    w.range(kRepairInDay, c.text(3), c.text(4));
    w.range("Y.CheckOverDate", c.text(5), c.text(6));
    w.text("CAR.FactoryName", c.text(7));
    w.id("Y.CarID", c.integer(8));
    const char* amount = type == 254 ? "IFNULL(Y.PSumTo, 0)" : "IFNULL(Y.WSumTo, 0)";
    const store::Sql sql =
        QStringLiteral(
            "SELECT B.BillID AS BillID, B.BillType AS BillType, IFNULL(B.Number, '') AS Number, %1 AS InDate, "
            "IFNULL(Y.OutDate, '') AS OutDate, IFNULL(CAR.LongName, '') AS QCLongName, IFNULL(CAR.VINNumber, '') AS VINNumber, "
            "IFNULL(Y.ServiceType, '') AS ServiceType, IFNULL(Y.RepairType, '') AS RepairType, %2 AS ConfirmSumTo, "
            "IFNULL(CAR.BrandName, '') AS BrandName, IFNULL(Y.SenderName, '') AS SenderName, IFNULL(AD.LongName, '') AS PLongName "
            "FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
            "LEFT JOIN AAAAADG AD ON AD.SelfID = B.PersonID WHERE B.BillType IN (251, 255) AND ")
            .arg(QLatin1String(kRepairInDay), QLatin1String(amount)) +
        QLatin1String(kRepairLive) + QStringLiteral(" AND %1 > 0").arg(QLatin1String(amount)) +
        // The orders claims were made from, read once: asked per order, the claims were read
        // again for every live bill.
        store::Sql(QStringLiteral(" AND B.BillID NOT IN (SELECT CY.RepairBillID FROM AAAAABG CB JOIN AAAABYW CY ON CY.STBillID = CB.BillID "
                                  "WHERE CB.BillType = ? AND CY.RepairBillID IS NOT NULL AND IFNULL(CB.Abolish, 'F') <> 'T' "
                                  "AND IFNULL(CB.OldAbolish, 'F') <> 'T')"),
                   type) +
        w.sql + QStringLiteral(" ORDER BY %1, B.BillID").arg(QLatin1String(kRepairInDay));
    repairstat::prepareRepairStat(c, sql);
}

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10178, QStringLiteral("SrvOrdersWithoutClaimList"), Access::Operator, Tx::None, ordersWithoutClaimList});
    r.add({10179, QStringLiteral("SrvClaimBillList"), Access::Operator, Tx::None, claimBillList});
}

} // namespace repairclaimstat

void registerRepairClaimStatMethods() { repairclaimstat::registerMethods(); }

} // namespace server
