// The workshop's insurance work and repair items: the agency insurance records (10200), the
// repairs, hours and amounts per repair item of one kind (10201), the loss assessments per
// insurer (10203), the accidents per car (10204) and the closing state of the insurance claims
// (10205). An insurance claim is a bill of type 254 made from a repair order. Every result goes
// out on QueryProvider; conditions are bound values, and an empty text or a zero id leaves its
// condition out.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/RepairStatWhere.h"

#include <QStringList>

namespace server {

namespace repairinsurestat {

using RiWhere = repairstat::RepairWhere;

// A live bill of the alias `b`: posted, not staged, neither deleted nor reversed.
QString riLive(const char* b)
{
    return QStringLiteral("%1.StageID IS NULL AND IFNULL(%1.Abolish, 'F') <> 'T' AND IFNULL(%1.OldAbolish, 'F') <> 'T'")
        .arg(QLatin1String(b));
}

// The live insurance claims B with their extension Y, car, insurer PC and repair order SB.
const char* const kRiClaimFrom =
    " FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
    "LEFT JOIN AAAAABY PC ON PC.SelfID = Y.PClientID LEFT JOIN AAAAABG SB ON SB.BillID = Y.RepairBillID AND SB.BillType IN (251, 255) "
    "WHERE B.BillType = 254 AND ";

// (10200) insurance type, signing dates, client settlement dates, insurer settlement dates: the
// agency insurance records with their car, client, insured person, insurer and salesman.
void agencyInsuranceList(Call& c)
{
    repairstat::beginRepairStat(c, 10, "SrvAgencyInsuranceList", 970);
    RiWhere w;
    w.text("Z.TypeName", c.text(2));
    w.range("Z.SignDate", c.text(3), c.text(4));
    w.range("Z.CCheckOutDate", c.text(5), c.text(6));
    w.range("Z.PCheckOutDate", c.text(7), c.text(8));
    // The record's own values; its dates go out as day texts, empty when not set, so the window
    // can tell settled from not.
    QStringList fields{QStringLiteral("Z.IndexID")};
    for (const char* f : {"RecordNo", "ConstInsureNumber", "BusinessInsureNumber", "WasteBookNo", "WastePerson", "CarID", "TypeName",
                          "InsurePersonID", "SendContent", "InsureID", "ConstInsureNo", "BusinessInsureNo", "ServicerID", "Memo",
                          "DefaultCount", "PreferentialDiscount", "ClientReturnPer", "GatheringSumTo", "DefaultSum", "BreakInsureSumTo",
                          "ThirdInsureSumTo", "ConstInsureSumTo", "LoseInsureSumTo", "OtherInsureSumTo", "StealInsureSumTo",
                          "DriverInsureSumTo", "PasserInsureSumTo", "GlassInsureSumTo", "MarkInsureSumTo", "NatureInsureSumTo",
                          "AvertInsureSumTo", "EngineInsureSumTo", "PlusInsureSumTo", "InsureSumTo", "InsureDiscountSumTo", "GivePSumTo",
                          "PorcedurePer", "PorcedureSumTo", "ServicerSumTo"})
        fields << QStringLiteral("Z.%1").arg(QLatin1String(f));
    repairstat::prepareRepairStat(c,
              QStringLiteral(
                  "SELECT %1, substr(IFNULL(Z.SignDate, ''), 1, 10) AS SignDate, substr(IFNULL(Z.ActiveDate, ''), 1, 10) AS ActiveDate, "
                  "substr(IFNULL(Z.ToDate, ''), 1, 10) AS ToDate, substr(IFNULL(Z.FirstDate, ''), 1, 10) AS FirstDate, "
                  "substr(IFNULL(Z.CCheckOutDate, ''), 1, 10) AS CCheckOutDate, substr(IFNULL(Z.PCheckOutDate, ''), 1, 10) AS PCheckOutDate, "
                  "IFNULL(CAR.VINNumber, '') AS VINNumber, IFNULL(CAR.LongName, '') AS CarPlateNo, "
                  "IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(CAR.FactoryName, '') AS FactoryName, "
                  "IFNULL(CAR.CarClassName, '') AS CarClassName, IFNULL(CAR.CarKindName, '') AS CarKindName, "
                  "IFNULL(CAR.EngineNo, '') AS EngineNo, IFNULL(CAR.CarColorName, '') AS CarColorName, IFNULL(CAR.UseFor, '') AS UseFor, "
                  "IFNULL(CAR.LinkMan, '') AS LinkMan, IFNULL(CAR.LinkManTelephone, '') AS LinkManTelePhone, "
                  "IFNULL(CAR.LinkManMovePhone, '') AS LinkManMovePhone, IFNULL(C.CodeName, '') AS ClientCode, "
                  "IFNULL(C.LongName, IFNULL(CAR.cLongName, '')) AS ClientName, IFNULL(P.LongName, '') AS InsurePersonName, "
                  "IFNULL(P.IdentityNumber, '') AS InsurePersonIDNumber, IFNULL(S.LongName, '') AS InsureName, "
                  "IFNULL(E.LongName, '') AS ServicerName FROM AAAABZM Z LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Z.CarID AS INTEGER) "
                  "LEFT JOIN AAAAABY C ON C.SelfID = CAR.ClientID LEFT JOIN AAAAABY P ON P.SelfID = Z.InsurePersonID "
                  "LEFT JOIN AAAAABY S ON S.SelfID = Z.InsureID LEFT JOIN AAAAADG E ON E.SelfID = Z.ServicerID WHERE 1 = 1")
                      .arg(fields.join(QStringLiteral(", "))) +
                  w.sql + QStringLiteral(" ORDER BY Z.SignDate, Z.IndexID"));
}

// (10201) item type (0 the repair orders' items, 1 those of insurance claims, 2 of warranty
// claims, 3 the members' free items), bill dates: per repair item the lines, hours and amount.
void repairItemCountStat(Call& c)
{
    repairstat::beginRepairStat(c, 6, "SrvRepairItemCountStat", 969);
    const qint64 type = c.integer(2);
    if (type < 0 || type > 3) {
        repairstat::refuseRepairStat(c);
        return;
    }
    RiWhere w;
    w.company(c.text(1));
    w.range("B.Date", c.text(3), c.text(4));
    static const char* const bills[] = {"B.BillType IN (251, 255)", "B.BillType = 254", "B.BillType = 253", "B.BillType IN (251, 255)"};
    // The lines are summed per item and name first (the free items keep no name of their own),
    // the names read once per item after. The bills lead, by their type and date, each bill's
    // lines following from the lines' bill index: led by the lines, every line sought its bill at
    // random among all the bills of the set.
    const bool free = type == 3;
    const QString table = free ? QStringLiteral("AAAABXY") : QStringLiteral("AAAABXQ");
    repairstat::prepareRepairStat(c,
              QStringLiteral("WITH G AS (SELECT L.RepairID AS RepairID, %3 AS RepairName, COUNT(*) AS Lines, "
                             "SUM(IFNULL(L.Quantity, 0)) AS Quantity, SUM(IFNULL(L.DiscountSumTo, 0)) AS Amount "
                             "FROM AAAAABG B CROSS JOIN %1 L ON L.BillID = B.BillID "
                             "WHERE L.BillID > 0 AND IFNULL(L.OldAbolish, 'F') <> 'T' AND %2 AND ")
                      .arg(table, QLatin1String(bills[type]), free ? QStringLiteral("''") : QStringLiteral("L.RepairName")) +
                  riLive("B") + w.sql +
                  QStringLiteral(" GROUP BY L.RepairID%1) SELECT COALESCE(NULLIF(R.LongName, ''), IFNULL(G.RepairName, '')) AS LongName, "
                                 "MAX(IFNULL(R.CodeName, '')) AS CodeName, SUM(G.Lines) AS RepairCount, "
                                 "ROUND(SUM(G.Quantity), 2) AS Quantity, ROUND(SUM(G.Amount), 2) AS DiscountSumTo "
                                 "FROM G LEFT JOIN AAAACAI R ON R.IndexID = G.RepairID GROUP BY 1 ORDER BY RepairCount DESC, LongName")
                      .arg(free ? QString() : QStringLiteral(", L.RepairName")));
}

// (10203) insurer, assessment dates: per insurer the cars and claims assessed, the amounts
// assessed for this workshop's orders and for repairs elsewhere, their averages and what of it
// is settled; 备注 is the insurer's own memo.
void lossAssessmentStat(Call& c)
{
    repairstat::beginRepairStat(c, 6, "SrvLossAssessmentStat", 974);
    RiWhere w;
    w.company(c.text(1));
    w.text("Y.PClientID", c.text(2));
    w.range("Y.InsureReceiverDate", c.text(3), c.text(4));
    repairstat::prepareRepairStat(c,
              QStringLiteral("WITH A AS (SELECT IFNULL(Y.PClientID, '') AS InsureID, IFNULL(PC.LongName, '') AS InsureName, IFNULL(PC.Memo, '') AS InsureMemo, "
                             "CAST(Y.CarID AS INTEGER) AS CarID, IFNULL(Y.ShouldSumTo, 0) AS ShouldSumTo, "
                             "CASE WHEN SB.BillID IS NOT NULL THEN 1 ELSE 0 END AS Inside, "
                             "CASE WHEN IFNULL(Y.CheckOutDate, '') <> '' THEN 1 ELSE 0 END AS Settled") +
                  QLatin1String(kRiClaimFrom) + riLive("B") + w.sql +
                  QStringLiteral(
                      "), G AS (SELECT InsureID, MAX(InsureName) AS InsureName, MAX(InsureMemo) AS Memo, COUNT(DISTINCT CarID) AS CarCount, COUNT(*) AS BillCount, "
                      "SUM(ShouldSumTo) AS ShouldSumTo, SUM(CASE WHEN Inside = 1 THEN ShouldSumTo ELSE 0 END) AS InsideShouldSumTo, "
                      "SUM(CASE WHEN Inside = 0 THEN ShouldSumTo ELSE 0 END) AS OuterShouldSumTo, "
                      "SUM(CASE WHEN Settled = 1 THEN ShouldSumTo ELSE 0 END) AS CheckShouldSumTo FROM A GROUP BY InsureID) "
                      "SELECT InsureID, InsureName, CarCount, BillCount, ROUND(ShouldSumTo, 2) AS ShouldSumTo, "
                      "ROUND(InsideShouldSumTo, 2) AS InsideShouldSumTo, ROUND(OuterShouldSumTo, 2) AS OuterShouldSumTo, "
                      "ROUND(ShouldSumTo / BillCount, 2) AS BillAvgSumto, "
                      "ROUND(CASE WHEN CarCount > 0 THEN ShouldSumTo / CarCount ELSE 0 END, 2) AS CarAvgSumto, "
                      "ROUND(CheckShouldSumTo, 2) AS CheckShouldSumTo, Memo FROM G ORDER BY InsureName, InsureID"));
}

// (10204) from, to (the accident days, else the claims' dates), partner (the car's owner), car:
// per car its insurance claims.
void accidentCountStat(Call& c)
{
    repairstat::beginRepairStat(c, 7, "SrvAccidentCountStat", 972);
    RiWhere w;
    w.company(c.text(1));
    w.range("COALESCE(NULLIF(Y.InsureAdventDate, ''), B.Date)", c.text(2), c.text(3));
    w.text("CAR.ClientID", c.text(4));
    w.id("Y.CarID", c.integer(5));
    repairstat::prepareRepairStat(c,
              QStringLiteral("SELECT CAST(Y.CarID AS INTEGER) AS CarID, MAX(IFNULL(CAR.LongName, '')) AS CarName, "
                             "MAX(IFNULL(CAR.VINNumber, '')) AS VINNumber, COUNT(*) AS PCount, MAX(IFNULL(M.LongName, '')) AS ClientName "
                             "FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                             "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) LEFT JOIN AAAAABY M ON M.SelfID = CAR.ClientID "
                             "WHERE B.BillType = 254 AND ") +
                  riLive("B") + w.sql + QStringLiteral(" GROUP BY CAST(Y.CarID AS INTEGER) ORDER BY PCount DESC, CarName"));
}

// (10205) assessment dates, settlement dates, claim state: the insurance claims with their
// repair order, the amounts due, confirmed and received, and the costs of the order's parts and
// additional items. Costs go out only to an operator who may see them (right 529).
void claimCloseList(Call& c)
{
    repairstat::beginRepairStat(c, 8, "SrvClaimCloseList", 973);
    RiWhere w;
    w.company(c.text(1));
    w.range("Y.InsureReceiverDate", c.text(2), c.text(3));
    w.range("Y.CheckOutDate", c.text(4), c.text(5));
    w.text("Y.InsureState", c.text(6));
    const bool costs = md::holdsRight(c, 529, 1);
    const auto cost = [costs](const char* table) {
        return costs ? QStringLiteral("IFNULL((SELECT ROUND(SUM(IFNULL(CL.CostSumTo, 0)), 2) FROM %1 CL WHERE CL.BillID = SB.BillID "
                                      "AND IFNULL(CL.OldAbolish, 'F') <> 'T'), 0)")
                           .arg(QLatin1String(table))
                     : QStringLiteral("NULL");
    };
    repairstat::prepareRepairStat(c,
              QStringLiteral(
                  "SELECT B.BillID AS BillID, B.BillType AS BillType, IFNULL(SB.BillID, 0) AS RepairBillID, "
                  "IFNULL(SB.BillType, 0) AS RepairBillType, IFNULL(SB.Number, '') AS RepairNumber, IFNULL(B.Number, '') AS Number, "
                  "IFNULL(SY.InDate, '') AS InDate, IFNULL(PC.LongName, '') AS PClientName, IFNULL(Y.PClientID, '') AS ClientID, "
                  "IFNULL(Y.WarnNo, '') AS WarnNo, IFNULL(Y.InsurePersonID, '') AS InsurePersonID, "
                  "COALESCE(NULLIF(IP.LongName, ''), IFNULL(CAR.InsurePersonName, '')) AS InsurePersonName, "
                  "IFNULL(Y.DriverName, '') AS DriverName, IFNULL(CAR.CarTypeName, '') AS CarTypeName, IFNULL(CAR.LongName, '') AS CarName, "
                  "CAST(Y.CarID AS INTEGER) AS CarID, IFNULL(Y.InsureReceiverID, '') AS InsureReceiverID, "
                  "IFNULL(IR.LongName, '') AS InsureReceiver, IFNULL(Y.InsureReceiverDate, '') AS InsureReceiverDate, "
                  "IFNULL(Y.CheckOutDate, '') AS CheckOutDate, IFNULL(Y.ShouldSumTo, 0) AS ShouldSumTo, "
                  "IFNULL(Y.ConfirmSumTo, 0) AS VchSumTo, IFNULL(Y.PPaySumTo, 0) AS GatheringSumTo, "
                  "ROUND(IFNULL(Y.ConfirmSumTo, 0) - IFNULL(Y.PPaySumTo, 0), 2) AS BalanceSumTo, "
                  "ROUND(IFNULL(Y.ShouldSumTo, 0) - IFNULL(Y.ConfirmSumTo, 0), 2) AS MarginSumTo, "
                  "IFNULL(Y.InsureOddsReason, '') AS InsureOddsReason, %1 AS PartCostSumTo, %2 AS PlusCostSumTo, "
                  "IFNULL(B.Memo, '') AS Memo, IFNULL(Y.InsureState, '') AS InsureState, IFNULL(Y.InsureAdventDate, '') AS InsureAdventDate, "
                  "IFNULL(Y.BreakSite, '') AS BreakSite, IFNULL(Y.WarnDate, '') AS WarnDate, IFNULL(Y.ConfirmDate, '') AS ConfirmDate, "
                  "IFNULL(B.PersonID, '') AS PersonID")
                      .arg(cost("AAAABYC"), cost("AAAABYG")) +
                  QStringLiteral(" FROM AAAAABG B JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                                 "LEFT JOIN AAAABZI CAR ON CAR.IndexID = CAST(Y.CarID AS INTEGER) "
                                 "LEFT JOIN AAAAABY PC ON PC.SelfID = Y.PClientID LEFT JOIN AAAAABY IP ON IP.SelfID = Y.InsurePersonID "
                                 "LEFT JOIN AAAAADG IR ON IR.SelfID = Y.InsureReceiverID "
                                 "LEFT JOIN AAAAABG SB ON SB.BillID = Y.RepairBillID AND SB.BillType IN (251, 255) "
                                 "LEFT JOIN AAAABYW SY ON SY.STBillID = SB.BillID WHERE B.BillType = 254 AND ") +
                  riLive("B") + w.sql + QStringLiteral(" ORDER BY B.Date, B.BillID"));
}

void registerMethods()
{
    Registry& r = Registry::instance();
    r.add({10200, QStringLiteral("SrvAgencyInsuranceList"), Access::Operator, Tx::None, agencyInsuranceList});
    r.add({10201, QStringLiteral("SrvRepairItemCountStat"), Access::Operator, Tx::None, repairItemCountStat});
    r.add({10203, QStringLiteral("SrvLossAssessmentStat"), Access::Operator, Tx::None, lossAssessmentStat});
    r.add({10204, QStringLiteral("SrvAccidentCountStat"), Access::Operator, Tx::None, accidentCountStat});
    r.add({10205, QStringLiteral("SrvClaimCloseList"), Access::Operator, Tx::None, claimCloseList});
}

} // namespace repairinsurestat

void registerRepairInsureStatMethods() { repairinsurestat::registerMethods(); }

} // namespace server
