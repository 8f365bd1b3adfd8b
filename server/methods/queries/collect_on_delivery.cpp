// The payments carriers collect on delivery (1312): the posted, unreversed sales bills marked
// for collection on delivery with their carrier, what is to be collected and what has come in.
// The report right is decided here; every value is bound.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/queries/SalesStatSql.h"
#include "server/store/Db.h"

namespace server {
namespace collectondelivery {

// user, company, first day, last day, customer, carrier, var result. Per bill on QueryProvider:
// BillID, BILLTYPE, ClientCode, ClientName, FreightCode, FreightName, FreightDate (the bill's
// day), BillNumber, ReplaceSumTo (the goods with tax), Carriage (the freight advanced for the
// customer), SumTo (both), Gathering (paid with the bill and settled by posted receipts),
// NotGathering (what is still open).
void collectionOnDelivery(Call& c)
{
    md::requireArgs(c, 7, "SrvCollectionOnDelivery");
    store::Db& db = md::requireDb(c);
    c.requireOwnUser(0);
    if (!salestatsmore::salesStatDate(c.text(2)) || !salestatsmore::salesStatDate(c.text(3))) {
        c.clearPrepared(md::kQueryProvider);
        return c.setResult(-1);
    }
    md::requireRight(c, 563, 1);
    store::Sql w(QStringLiteral("M.Draft = 2 AND M.StageID IS NULL AND IFNULL(M.OldAbolish, 'F') NOT IN ('T', '1') AND IFNULL(M.IsConveyBill, 0) = 1 "
                                "AND IFNULL(M.FreightID, '') <> '' AND M.Date >= ? AND M.Date < ?"),
                 c.text(2).trimmed().left(10), salestatsmore::salesStatDayAfter(c.text(3)));
    w += salestatsmore::salesStatPrefix("M.CompanyID", c.text(1));
    w += salestatsmore::salesStatPrefix("M.ClientID", c.text(4));
    w += salestatsmore::salesStatPrefix("M.FreightID", c.text(5));
    const store::Sql sql = store::Sql::fill(
        QStringLiteral("WITH B AS (SELECT M.BillID AS id, M.BillType AS type, M.ClientID AS partner, M.FreightID AS carrier, "
                       "substr(M.Date, 1, 10) AS day, IFNULL(M.Number, '') AS number FROM AAAAABG M WHERE %1), "
                       "G AS (SELECT B.id AS id, "
                       "0.0 - IFNULL((SELECT SUM(L.TaxSumTo) FROM AAAAABB L WHERE L.BillID = B.id AND IFNULL(L.WareID, '') <> ''), 0) AS goods, "
                       "0.0 + IFNULL((SELECT SUM(ABS(N.SumTo)) FROM AAAAAAN N WHERE N.BillID = B.id AND N.Orientation = 1014), 0) AS carriage, "
                       "0.0 + IFNULL((SELECT SUM(ABS(N.SumTo)) FROM AAAAAAN N WHERE N.BillID = B.id AND N.Orientation = 1010), 0) "
                       "+ IFNULL((SELECT SUM(D.SumTo) FROM AAAAADD D JOIN AAAAABG R ON R.BillID = D.GatheringBillID WHERE D.BillID = B.id "
                       "AND IFNULL(D.InvMode, '') IN ('M', '') AND R.Draft = 2 AND IFNULL(R.OldAbolish, 'F') NOT IN ('T', '1')), 0) AS got FROM B) "
                       "SELECT B.id AS BillID, B.type AS BILLTYPE, IFNULL(P.CodeName, '') AS ClientCode, IFNULL(P.LongName, '') AS ClientName, "
                       "IFNULL(F.CodeName, '') AS FreightCode, IFNULL(F.LongName, '') AS FreightName, B.day AS FreightDate, B.number AS BillNumber, "
                       "G.goods AS ReplaceSumTo, G.carriage AS Carriage, G.goods + G.carriage AS SumTo, G.got AS Gathering, "
                       "G.goods + G.carriage - G.got AS NotGathering FROM B JOIN G ON G.id = B.id LEFT JOIN AAAAABY P ON P.SelfID = B.partner "
                       "LEFT JOIN AAAAACL F ON F.SelfID = B.carrier ORDER BY B.day, B.number, B.id"),
        w);
    c.setResult(md::prepareRowsOrThrow(c, md::kQueryProvider, db.handle(), sql.text(), sql.values()));
}

} // namespace collectondelivery

void registerCollectOnDeliveryMethods()
{
    Registry::instance().add({1312, QStringLiteral("SrvCollectionOnDelivery"), Access::Operator, Tx::None,
                              collectondelivery::collectionOnDelivery});
}

} // namespace server
