#pragma once
// The statement pieces the sales statistics share: the posted, unreversed sales lines of a
// period and their conditions (server/methods/queries/sales_stats_more.cpp).
#include "server/methods/MasterDataCommon.h"
#include "server/store/Sql.h"

#include <QString>
#include <QVariantList>

namespace server {
namespace salestatsmore {

// The sales bill types the statistics count.
extern const char* const kSalesStatTypes;
// The department of a line `L` of bill `M`: its own, else the master call's, else the bill's.
extern const char* const kSalesStatDepartment;
// "", "00000" and the dialogs' texts for all give an empty condition.
QString salesStatCond(const QString& id);
// A "YYYY-MM-DD" date (a time of day may follow).
bool salesStatDate(const QString& d);
// The day after the day `d` begins with, "YYYY-MM-DD": a period's end bound that holds its last
// day whatever time of day is stored.
QString salesStatDayAfter(const QString& d);
// The condition on lines `L` of bills `M`: posted, not reversed, sales types, goods lines, the
// period (both days included) and the company with the companies below it.
store::Sql salesStatLines(const QString& company, const QString& begin, const QString& end);
// The goods lines `L` salesStatLines counts, read from the line alone: a line of kind 1002 finds
// its bill's type in the list of the exchange bills.
extern const char* const kSalesStatLineSide;
// The conditions of salesStatLines split by side, for a statement that sums each bill's lines in
// the bill index's order and then reads the bills: `lines` on L alone, `bills` on M alone.
struct SalesStatSides {
    store::Sql lines, bills;
};
SalesStatSides salesStatSides(const QString& company, const QString& begin, const QString& end);
// "(SELECT L.BillID AS bill, <sums> FROM AAAAABB L WHERE <lines> GROUP BY L.BillID) <alias>
// CROSS JOIN AAAAABG M ON M.BillID = <alias>.bill": each passing bill once with its lines' sums.
store::Sql salesStatBillSums(const SalesStatSides& s, const QString& sums, const char* alias);
// " AND <column> >= from AND <column> < to" for the bounds that are not null.
store::Sql rangeCondition(const char* column, const QVariant& from, const QVariant& to);
// The bound `i` of `parts` ranges that split `span`: null, unbounded, for the first range's start
// and the last one's end, so that the ranges hold every ID whatever the span's ends were.
QVariant rangeBound(const md::IdSpan& span, int i, int parts);
// " AND <column> begins with id" unless the ID means all.
store::Sql salesStatPrefix(const char* column, const QString& id);

} // namespace salestatsmore
} // namespace server
