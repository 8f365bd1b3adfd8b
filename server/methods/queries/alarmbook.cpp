// The alarm book's kinds on the server: overdue bills (1164), partners over their limits (1143),
// orders due (1198), partner documents (30021) and certificates (3069) that expire, each listed
// as active alarms (list flag 0) or as the user's cancelled and delayed ones (flag 1), and the
// alarm states themselves (1049, SRV_AlarmDelay). An alarm is off while it is cancelled or
// delayed to the business date or later.
#include "server/core/Method.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"

#include <QDate>

namespace server {
namespace alarmbook {

namespace {

using md::kQueryProvider;
using md::requireDb;

constexpr int kExpiryWarningDays = 30;
// The alarm book's menu item (启动报警).
constexpr int kRightAlarmBook = 541;

QString alarmDay(const QString& text)
{
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(Qt::ISODate) : QDate::currentDate().toString(Qt::ISODate);
}

// Prepares the rows of one kind. `select` lists the row's columns, `object` names the record the
// alarm is about; `from` and `where` select the alarms with `binds`. Active alarms leave out
// those cancelled or delayed; the list of delay records joins them with their reason and date.
void prepareAlarms(Call& c, int kind, bool delayed, const QString& select, const QString& object, const QString& from,
                   const store::Sql& condition, const QString& today, const QString& order)
{
    store::Db& db = requireDb(c);
    const QString company = c.text(1);
    store::Sql sql;
    if (delayed) {
        sql = store::Sql(QStringLiteral("SELECT %1, D.IndexID AS DelayID, D.DelayMode, D.DelayDate FROM %2 "
                                        "JOIN SRV_AlarmDelay D ON D.Kind = ? AND D.ObjectID = CAST(%3 AS TEXT) AND D.CompanyID = ? WHERE ")
                             .arg(select, from, object),
                         kind, company)
              + condition + QStringLiteral(" ORDER BY ") + order;
    } else {
        sql = store::Sql(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(select, from)) + condition
              + store::Sql(QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM SRV_AlarmDelay D WHERE D.Kind = ? AND D.ObjectID = CAST(%1 AS TEXT) "
                                          "AND D.CompanyID = ? AND (D.Mode = 1 OR D.DelayDate >= ?)) ORDER BY %2")
                               .arg(object, order),
                           kind, company, today);
    }
    const int n = md::prepareRows(c, kQueryProvider, db.handle(), sql.text(), sql.values(), "alarm rows");
    c.setResult(n < 0 ? -1 : n);
}

// 1164 SrvOverdueBills: user, company, side ("S" sales, "B" purchases), settlement mode, list
// flag, business date, partner filter, var result: bills past their due date with money still
// owed on them (the bill's total less what was paid on it and what settling bills booked).
void overdueBills(Call& c)
{
    md::requireExactArgs(c, 8, "SrvOverdueBills");
    c.requireOwnUser(0);
    const bool sales = c.text(2) == QLatin1String("S");
    md::requireRight(c, sales ? 451 : 493, 1);
    const QString today = alarmDay(c.text(5));
    const QString owed = QStringLiteral(
        "(ABS(B.SumTo) - IFNULL((SELECT SUM(ABS(N.SumTo)) FROM AAAAAAN N WHERE N.BillID = B.BillID AND N.Orientation = 1010), 0) "
        "- IFNULL((SELECT SUM(ABS(L.SumTo)) FROM (SELECT BillID, GatheringBillID, SumTo, InvMode FROM AAAAADD UNION ALL "
        "SELECT BillID, GatheringBillID, SumTo, InvMode FROM AAAACDH) L JOIN AAAAABG G ON G.BillID = L.GatheringBillID "
        "WHERE L.BillID = B.BillID AND G.Draft = 2 AND G.BillID <> B.BillID AND IFNULL(L.InvMode, '') <> 'I'), 0))");
    store::Sql where(QStringLiteral("B.Draft = 2 AND B.BillType = ? AND B.ToDate IS NOT NULL AND date(B.ToDate) < ? "
                                    "AND (B.CompanyID = ? OR ? = '') AND %1 > 0.005").arg(owed),
                     sales ? 115 : 112, today, c.text(1), c.text(1));
    if (!c.text(6).isEmpty())
        where += store::Sql(QStringLiteral(" AND B.ClientID = ?"), c.text(6));
    prepareAlarms(c, sales ? 5 : 6, c.integer(4) == 1,
                  QStringLiteral("B.BillID, B.BillType, B.Number AS number, B.Number, IFNULL(P.LongName, '') AS LongName, "
                                 "ABS(B.SumTo) AS SumTo, date(B.ToDate) AS gatheringdate, date(B.ToDate) AS GatheringDate, "
                                 "%1 AS ReceiveSumTo").arg(owed),
                  QStringLiteral("B.BillID"), QStringLiteral("AAAAABG B LEFT JOIN AAAAABY P ON P.SelfID = B.ClientID"), where,
                  today, QStringLiteral("B.ToDate, B.BillID"));
}

// 1143 SrvPartnerLimitAlarm: user, company, list flag, side (0 receivable, 1 payable), business
// date, var result: partners whose balance in the company is above their limit.
void partnerLimitAlarm(Call& c)
{
    md::requireExactArgs(c, 6, "SrvPartnerLimitAlarm");
    c.requireOwnUser(0);
    md::requireRight(c, 438, 1);
    const bool receive = c.integer(3) == 0;
    const QString sum = receive ? QStringLiteral("ReceiveSumTo") : QStringLiteral("PayableSumTo");
    const QString limit = receive ? QStringLiteral("ReceiveLimit") : QStringLiteral("PayableLimit");
    prepareAlarms(c, receive ? 7 : 8, c.integer(2) == 1,
                  QStringLiteral("P.SelfID, P.CodeName, P.LongName, W.%1, W.%2").arg(sum, limit), QStringLiteral("P.SelfID"),
                  QStringLiteral("AAAAABW W JOIN AAAAABY P ON P.SelfID = W.ClientID"),
                  store::Sql(QStringLiteral("W.CompanyID = ? AND W.%1 > 0 AND W.%2 > W.%1").arg(limit, sum), c.text(1)),
                  alarmDay(c.text(4)), QStringLiteral("P.CodeName"));
}

// 1198 SrvDueOrders: user, company, list flag, kind (0 purchase orders, 1 sales orders, 2 shop
// requisitions), business date, var result: open orders due by the date.
void dueOrders(Call& c)
{
    md::requireExactArgs(c, 6, "SrvDueOrders");
    c.requireOwnUser(0);
    const int kind = int(c.integer(3));
    if (kind < 0 || kind > 2)
        return c.setResult(-1);
    const int billType = kind == 0 ? 111 : kind == 1 ? 114 : 220;
    if (kind < 2)
        md::requireRight(c, kind == 0 ? 459 : 460, 1);
    const QString today = alarmDay(c.text(4));
    prepareAlarms(c, 9 + kind, c.integer(2) == 1,
                  QStringLiteral("B.BillID, B.BillType, date(B.Date) AS Date, B.Number, IFNULL(P.CodeName, '') AS CodeName, "
                                 "IFNULL(P.LongName, '') AS BName, date(B.ToDate) AS ToDate, IFNULL(E.LongName, '') AS EName, "
                                 "IFNULL(B.summary, '') AS Summary"),
                  QStringLiteral("B.BillID"),
                  QStringLiteral("AAAAABJ B LEFT JOIN AAAAABY P ON P.SelfID = B.ClientID LEFT JOIN AAAAADG E ON E.SelfID = B.PersonID"),
                  store::Sql(QStringLiteral("B.BillType = ? AND IFNULL(B.Draft, 0) = 0 AND B.ToDate IS NOT NULL AND date(B.ToDate) <= ? "
                                            "AND IFNULL(B.OrderOver, 0) = 0 AND IFNULL(B.UserOver, 0) = 0 AND (B.CompanyID = ? OR ? = '')"),
                             billType, today, c.text(1), c.text(1)),
                  today, QStringLiteral("B.ToDate, B.BillID"));
}

// 30021 SrvPartnerDocExpiry: user, company, list flag, kind (0 licences, 1 business licences,
// 2 contracts), business date, var result: documents expired or expiring within 30 days.
void partnerDocExpiry(Call& c)
{
    md::requireExactArgs(c, 6, "SrvPartnerDocExpiry");
    c.requireOwnUser(0);
    const int kind = int(c.integer(3));
    if (kind < 0 || kind > 2)
        return c.setResult(-1);
    // The documents' alias is not D: the list of delay records joins those as D.
    const char* const present[] = {"IFNULL(PD.PermitNo, '') <> ''", "IFNULL(PD.BusinessNo, '') <> ''",
                                   "IFNULL(PD.ContractNo, '') <> '' OR IFNULL(PD.ContractName, '') <> ''"};
    const QString today = alarmDay(c.text(4));
    prepareAlarms(c, 12 + kind, c.integer(2) == 1,
                  QStringLiteral("PD.ClientID, IFNULL(P.LongName, '') AS ClientName, PD.PermitName, PD.PermitNo, PD.BusinessNo, "
                                 "PD.LegalPerson, PD.ContractName, PD.ContractNo, date(PD.ContractDate) AS ContractDate, "
                                 "date(PD.LicensingDate) AS LicensingDate, date(PD.ValidDate) AS ValidDate"),
                  QStringLiteral("PD.ClientID"), QStringLiteral("SRV_PartnerDocument PD LEFT JOIN AAAAABY P ON P.SelfID = PD.ClientID"),
                  store::Sql(QStringLiteral("(%1) AND PD.ValidDate IS NOT NULL AND date(PD.ValidDate) <= date(?, '+%2 days')")
                                 .arg(QLatin1String(present[kind]))
                                 .arg(kExpiryWarningDays),
                             today),
                  today, QStringLiteral("PD.ValidDate"));
}

// 3069 SrvCertificateExpiry: user, company, list flag, kind (16-29 partner certificates, 30-32
// goods approvals), business date, var result: those expired or expiring within 30 days. A
// certificate the set keeps no date of has no alarms.
void certificateExpiry(Call& c)
{
    md::requireExactArgs(c, 6, "SrvCertificateExpiry");
    c.requireOwnUser(0);
    const int kind = int(c.integer(3));
    static const char* const kPartnerDates[] = {"LicenceDate",   "EntrustDate",    "GSPBookDate",    "OrganiseDate",
                                                "ShopCardDate",  "QualityDate",    "GMPBookDate",    "NationTaxDate",
                                                "LandTaxDate",   "ProdRecordDate", "RunRecordDate",  "ElseBook1Date",
                                                "ElseBook2Date", "ElseBook3Date"};
    static const char* const kGoodsDates[] = {"RegNumDate", "PermitCodeDate", "GMPNumberDate"};
    if (kind < 16 || kind > 32)
        return c.setResult(-1);
    const bool goods = kind >= 30;
    const QString table = goods ? QStringLiteral("AAAAAFT") : QStringLiteral("AAAAABY");
    const QString column = QString::fromLatin1(goods ? kGoodsDates[kind - 30] : kPartnerDates[kind - 16]);
    store::Db& db = requireDb(c);
    if (!md::hasColumnCached(db, table, column)) {
        c.clearPrepared(kQueryProvider);
        return c.setResult(0);
    }
    // Every certificate column the set keeps, so that the list shows them beside the one due.
    QStringList columns{QStringLiteral("A.SelfID"), QStringLiteral("A.CodeName"), QStringLiteral("A.LongName")};
    const QStringList partnerPairs{"LicenceNumber", "LicenceDate", "EntrustNumber", "EntrustDate", "GSPBookNumber", "GSPBookDate",
                                   "OrganiseNumber", "OrganiseDate", "ShopCardNumber", "ShopCardDate", "QualityNumber",
                                   "QualityDate", "GMPBookNumber", "GMPBookDate", "NationTaxNumber", "NationTaxDate",
                                   "LandTaxNumber", "LandTaxDate", "ProdRecordNumber", "ProdRecordDate", "RunRecordNumber",
                                   "RunRecordDate", "ElseBook1Number", "ElseBook1Date", "ElseBook2Number", "ElseBook2Date",
                                   "ElseBook3Number", "ElseBook3Date"};
    const QStringList goodsPairs{"RegNum", "RegNumDate", "PermitCode", "PermitCodeDate", "GMPNumber", "GMPNumberDate"};
    for (const QString& col : goods ? goodsPairs : partnerPairs)
        columns << (md::hasColumnCached(db, table, col) ? QStringLiteral("A.%1").arg(col) : QStringLiteral("'' AS %1").arg(col));
    const QString today = alarmDay(c.text(4));
    prepareAlarms(c, kind, c.integer(2) == 1, columns.join(QStringLiteral(", ")), QStringLiteral("A.SelfID"),
                  table + QStringLiteral(" A"),
                  store::Sql(QStringLiteral("A.SelfID <> '00000' AND IFNULL(A.NodeSum, 0) = 0 AND IFNULL(A.deleted, 0) = 0 AND "
                                            "A.%1 IS NOT NULL AND A.%1 <> '' AND date(A.%1) <= date(?, '+%2 days')")
                                 .arg(column)
                                 .arg(kExpiryWarningDays),
                             today),
                  today, QStringLiteral("A.%1").arg(column));
}

// 1049 SrvAlarmState: user, company, operation, delay record, kind, record, mode, date, var
// result. Operation 0 sets the state of the kind's alarm about `record`; 1 changes the delay
// record; 2 removes it (the alarm is active again). Mode 1 cancels, 2 delays to `date`. The
// states are everybody's alarms: they need the alarm window's right.
void alarmState(Call& c)
{
    md::requireExactArgs(c, 9, "SrvAlarmState");
    const QString user = c.requireOwnUser(0);
    md::requireRight(c, kRightAlarmBook, 1);
    store::Db& db = requireDb(c);
    const int op = int(c.integer(2)), kind = int(c.integer(4)), mode = int(c.integer(6));
    const QString company = c.text(1);
    if (kind < 1 || kind > 32 || (op != 2 && mode != 1 && mode != 2))
        return c.setResult(-1);
    const QString reason = mode == 1 ? QStringLiteral("取消报警") : QStringLiteral("延期报警");
    const QString date = mode == 2 ? alarmDay(c.text(7)) : QString();
    bool ok = false;
    if (op == 0) {
        const QString object = c.text(5).trimmed();
        if (object.isEmpty())
            return c.setResult(-1);
        ok = md::runQuiet(db.handle(),
                          QStringLiteral("INSERT INTO SRV_AlarmDelay (CompanyID, Kind, ObjectID, Mode, DelayMode, DelayDate, UserID) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (CompanyID, Kind, ObjectID) DO UPDATE SET "
                                         "Mode = excluded.Mode, DelayMode = excluded.DelayMode, DelayDate = excluded.DelayDate, "
                                         "UserID = excluded.UserID"),
                          {company, kind, object, mode, reason, date, user});
    } else if (op == 1) {
        ok = md::runQuiet(db.handle(),
                          QStringLiteral("UPDATE SRV_AlarmDelay SET Mode = ?, DelayMode = ?, DelayDate = ?, UserID = ? "
                                         "WHERE IndexID = ? AND CompanyID = ?"),
                          {mode, reason, date, user, c.integer(3), company});
    } else if (op == 2) {
        ok = md::runQuiet(db.handle(), QStringLiteral("DELETE FROM SRV_AlarmDelay WHERE IndexID = ? AND CompanyID = ?"),
                          {c.integer(3), company});
    }
    c.setResult(ok ? 0 : -1);
}

// SrvDelayMemo: user, company, memo, date, var result: the due date of the user's memo moves.
void delayMemo(Call& c)
{
    md::requireExactArgs(c, 5, "SrvDelayMemo");
    const QString user = c.requireOwnUser(0);
    store::Db& db = requireDb(c);
    const QDate d = QDate::fromString(c.text(3).left(10), Qt::ISODate);
    if (!d.isValid())
        return c.setResult(-1);
    const bool ok = md::runQuiet(db.handle(),
                                 QStringLiteral("UPDATE AAAAADA SET MemoDate = ? WHERE SelfID = ? AND "
                                                "(IFNULL(Private, 0) = 0 OR IFNULL(PersonID, '') = ?)"),
                                 {d.toString(Qt::ISODate), c.text(2), user});
    c.setResult(ok ? 0 : -1);
}

} // namespace

} // namespace alarmbook

void registerAlarmBookMethods()
{
    Registry& r = Registry::instance();
    r.add({1164, QStringLiteral("SrvOverdueBills"), Access::Operator, Tx::None, alarmbook::overdueBills});
    r.add({1143, QStringLiteral("SrvPartnerLimitAlarm"), Access::Operator, Tx::None, alarmbook::partnerLimitAlarm});
    r.add({1198, QStringLiteral("SrvDueOrders"), Access::Operator, Tx::None, alarmbook::dueOrders});
    r.add({30021, QStringLiteral("SrvPartnerDocExpiry"), Access::Operator, Tx::None, alarmbook::partnerDocExpiry});
    r.add({3069, QStringLiteral("SrvCertificateExpiry"), Access::Operator, Tx::None, alarmbook::certificateExpiry});
    r.add({1049, QStringLiteral("SrvAlarmState"), Access::Operator, Tx::Write, alarmbook::alarmState});
    r.add({0, QStringLiteral("SrvDelayMemo"), Access::Operator, Tx::Write, alarmbook::delayMemo});
}

} // namespace server
