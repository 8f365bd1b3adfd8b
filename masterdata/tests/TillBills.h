#pragma once
// A partner's till bills booked on its advance receipts as the till leaves them: a sale and a
// return completed and not yet settled, a sale settled into a sales bill and a parked one. The
// tests of the windows that show the advance seed them alike.
#include "server/store/Db.h"

#include <QtCore/QString>

namespace tillbills {

// Seeds them for `client`; what they leave unsettled on its advance (a sale less a return).
inline double seedTillBills(store::Db& db, const QString& client)
{
    store::Stmt account(db.handle(), QStringLiteral("SELECT AccountID FROM AAAAAAF WHERE LongName = 'ACCOUNT_PREPARE_RECEIVE_ID'"));
    const QString advance = account.step() ? account.text(0) : QString();
    const struct {
        int type, draft;
        qint64 settledInto;
        double booked;
    } bills[] = {{117, 3, 0, 28.5}, {118, 3, 0, -9.5}, {117, 3, 99, 40}, {117, 4, 0, 50}};
    double open = 0;
    for (const auto& b : bills) {
        store::Stmt bill(db.handle(), QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, ClientID, BakBillID) VALUES(?, ?, ?, ?)"));
        bill.bindAll({b.type, b.draft, client, b.settledInto});
        bill.step();
        store::Stmt line(db.handle(), QStringLiteral("INSERT INTO AAAAAAN(BillID, BillType, AccountID, ClientID, SumTo) VALUES(?, ?, ?, ?, ?)"));
        line.bindAll({db.lastInsertRowId(), b.type, advance, client, b.booked});
        line.step();
        if (b.draft == 3 && b.settledInto == 0)
            open += b.booked;
    }
    return open;
}

} // namespace tillbills
