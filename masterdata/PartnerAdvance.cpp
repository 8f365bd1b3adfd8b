/*
 * Sums till money still standing on partners' advances and words it for display. The query
 * function returns a map by partner ID; the text functions take one amount from it and add a note
 * only when that amount is not practically zero. Both sides use the same threshold, so an amount
 * kept in the map also produces a note.
 */
#include "masterdata/PartnerAdvance.h"

#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <cmath>

namespace {

QString sqlText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

QHash<QString, double> UnsettledTillAdvances(const QString& partnerId)
{
    QHash<QString, double> out;
    const QString advance = ycb::SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    // Without the advance account there is nothing to filter on, so no query is sent.
    if (advance.isEmpty())
        return out;
    // Completed till bills (Draft 3) not yet taken into a settlement's sales bill.
    QString sql = QStringLiteral("select J.ClientID AS ClientID, SUM(J.SumTo) AS TillSumTo from AAAAAAN J where J.AccountID=%1 "
                                 "and J.BillType in (117, 118) and J.BillID in (select K.BillID from AAAAABK K "
                                 "where K.Draft=3 and ISNULL(K.BakBillID, 0)=0)")
                      .arg(sqlText(advance));
    if (!partnerId.isEmpty())
        sql += QStringLiteral(" and J.ClientID=") + sqlText(partnerId);
    sql += QStringLiteral(" group by J.ClientID");
    TClientDataSet ds;
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active())
        return out;
    const TField* client = ds.FindField(QStringLiteral("ClientID"));
    const TField* sum = ds.FindField(QStringLiteral("TillSumTo"));
    // If either column is missing the loop does not start. Keys are trimmed, so look partners up
    // by trimmed ID.
    for (ds.First(); client && sum && !ds.Eof(); ds.Next())
        if (const double v = sum->AsFloat(); std::abs(v) > 0.000001)
            out.insert(client->AsString().trimmed(), v);
    return out;
}

QString UnsettledTillNote(double till)
{
    // The absolute value lets a negative balance show its note too.
    return std::abs(till) > 0.000001 ? QStringLiteral("含未结存零售单 %1 元").arg(RoundByKindText(dkAmount, till)) : QString();
}

QString AdvanceCellText(const QString& figure, double till)
{
    const QString note = UnsettledTillNote(till);
    return note.isEmpty() ? figure : figure + QStringLiteral("（") + note + QStringLiteral("）");
}
