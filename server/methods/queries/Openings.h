#pragma once
// The opening balances that other opening writes share: the subjects whose opening the opening
// stock, consignment and lent/borrowed lines make up follow those lines.
#include <QList>
#include <QPair>
#include <QString>

struct sqlite3;

namespace server {
class Call;
}

namespace server::openings {

// The opening of the stock goods subject for `company` becomes the sum of its opening stock
// lines. False when a write failed.
bool syncStockAccount(sqlite3* h, const QString& company);

// The lines an entry window stored under a save tag that was never bound to its partner: they
// go before the opening lines become live stock. False when a delete failed.
bool DropUnboundLines(sqlite3* h);

// "serial CR memo CR" pairs of a line's serial text; a trailing half pair keeps an empty memo.
QList<QPair<QString, QString>> SerialPairs(const QString& text);

// (1032 for a subject) the opening amount of one subject of the company.
void saveAccountOpening(server::Call& c);

} // namespace server::openings
