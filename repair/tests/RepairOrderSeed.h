#pragma once
// Stored repair orders for the tests and the benchmark: the bill row, its extension row and the
// lines of each grid kind, written as the order's save leaves them.
#include "server/methods/repair/repair_order.h"
#include "server/store/Db.h"

#include <QStringList>
#include <QVariantMap>
#include <stdexcept>

namespace repairseed {

inline qint64 insertRow(store::Db& db, const QString& table, const QVariantMap& values)
{
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << QLatin1Char('"') + it.key() + QLatin1Char('"');
        marks << QStringLiteral("?");
        binds << it.value();
    }
    store::Stmt s(db.handle(), QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                   .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    s.bindAll(binds);
    s.step();
    // A seed that does not fit the schema stops the test or benchmark at once.
    if (!s.error().isEmpty())
        throw std::runtime_error((table + QStringLiteral(": ") + s.error()).toStdString());
    return db.lastInsertRowId();
}

// The bill row (BillType and the given columns) and its extension row; the order's BillID.
inline qint64 addOrder(store::Db& db, int billType, QVariantMap bill, QVariantMap extension)
{
    bill.insert(QStringLiteral("BillType"), billType);
    const qint64 id = insertRow(db, QStringLiteral("AAAAABG"), bill);
    extension.insert(QStringLiteral("STBillID"), id);
    insertRow(db, QStringLiteral("AAAABYW"), extension);
    return id;
}

inline qint64 addLine(store::Db& db, int gridKind, qint64 billId, QVariantMap values)
{
    values.insert(QStringLiteral("BillID"), billId);
    return insertRow(db, server::repairorder::lineTableOfKind(gridKind), values);
}

} // namespace repairseed
