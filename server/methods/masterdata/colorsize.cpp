// Colour/size quantities: one cell of a bill line (1504) and one cell of an opening or stock
// record (30008). A line of a bill being sent for posting keeps its cells in the stage until the
// post writes them; a draft's, an order's or a till line's cells are stored at once.
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

namespace server::bills {

namespace {

bool exists(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    store::Stmt& q = cachedStmt(h, sql);
    q.bindAll(binds);
    const bool found = q.step();
    q.reset();
    return found;
}

bool insertCell(sqlite3* h, const QString& sql, const QVariantList& binds)
{
    store::Stmt& ins = cachedStmt(h, sql);
    ins.bindAll(binds);
    ins.step();
    return ins.error().isEmpty();
}

// (1504) user, company, bill ID, line ID, colour, size, quantity, state letter, var result.
void saveColorSizeRow(Call& c)
{
    if (c.count() < 9)
        throw MethodError("malformed arguments: 9 values expected");
    const QString user = c.requireOwnUser(0);
    const qint64 billId = c.integer(2);
    const qint64 lineId = c.integer(3);
    const QString color = c.text(4).trimmed();
    const QString size = c.text(5).trimmed();
    const QString letter = c.text(7).trimmed().toUpper();
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    StatementScope scope(db);
    // A cell holds part of its line's quantity: a number within range and none below zero.
    if (const QString refused = numbers::checkArgs(c.args(), {{6, "Quantity", numbers::Sign::NotNegative}}, Decimals::read(h));
        !refused.isEmpty()) {
        stages::with(db.path(), billId, [&](Stage& s) {
            if (s.owner == user)
                s.failed = true;
        });
        c.refuse(-1, refused);
        return;
    }
    const double quantity = c.real(6);
    if (color.isEmpty() || size.isEmpty() || lineId <= 0
        || !exists(h, QStringLiteral("SELECT 1 FROM AAAAACC WHERE SelfID = ?"), {color})
        || !exists(h, QStringLiteral("SELECT 1 FROM AAAAAEC WHERE SelfID = ?"), {size})) {
        c.setResult(-1);
        return;
    }

    bool inStage = false, mine = false, known = false;
    stages::with(db.path(), billId, [&](Stage& s) {
        inStage = true;
        mine = s.owner == user;
        if (!mine)
            return;
        for (const Line& l : s.lines)
            known = known || l.detailId == lineId;
        if (known)
            s.colorSizes.push_back({lineId, color, size, quantity});
    });
    if (inStage) {
        c.setResult(mine && known ? 0 : -1);
        return;
    }

    // Stored at once: the line must belong to the bill, and a draft to its operator.
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    QString lineTable, cellTable;
    if (letter == QLatin1String("R")) {
        lineTable = QStringLiteral("AAAAAAZ");
        cellTable = QStringLiteral("AAAAABA");
    } else if (letter == QLatin1String("O")) {
        lineTable = QStringLiteral("AAAAAAX");
        cellTable = QStringLiteral("AAAAAAY");
    } else {
        lineTable = QStringLiteral("AAAAAAR");
        cellTable = QStringLiteral("AAAAAAS");
        store::Stmt& m = cachedStmt(h, QStringLiteral("SELECT Draft, StageID IS NOT NULL, AuditingMan FROM AAAAABG WHERE BillID = ?"));
        m.bind(1, billId);
        const bool found = m.step();
        const bool draft = found && m.integer(0) == 1 && m.integer(1) == 0;
        const QString owner = found ? m.text(2) : QString();
        m.reset();
        if (!draft || (owner != user && user != QLatin1String("00000"))) {
            c.setResult(-1);
            return;
        }
    }
    if (!exists(h, QStringLiteral("SELECT 1 FROM %1 WHERE BillID = ? AND BillDetailID = ?").arg(lineTable), {billId, lineId})) {
        c.setResult(-1);
        return;
    }
    const bool ok = insertCell(h, QStringLiteral("INSERT INTO %1(BillID, DetailID, ColorID, SizeID, Quantity, ToQuantity) "
                                                 "VALUES(?, ?, ?, ?, ?, 0)")
                                      .arg(cellTable),
                               {billId, lineId, color, size, quantity});
    c.setResult(ok && tx.commit() ? 0 : -1);
}

// (30008) user, company, kind letter, record ID, colour, size, quantity, var result.
void saveStockColorSizeRow(Call& c)
{
    if (c.count() < 8)
        throw MethodError("malformed arguments: 8 values expected");
    c.requireOwnUser(0);
    const QString kind = c.text(2).trimmed().toUpper();
    const qint64 recordId = c.integer(3);
    const QString color = c.text(4).trimmed();
    const QString size = c.text(5).trimmed();
    static const struct {
        const char* kind;
        const char* master;
        const char* cells;
    } kinds[] = {{"W", "AAAAAFB", "AAAAAFC"}, {"B", "AAAAAEF", "AAAAAEG"}, {"E", "AAAAAEM", "AAAAAEN"},
                 {"R", "AAAAAEU", "AAAAAEV"}, {"C", "AAAAAEH", "AAAAAEI"}};
    QString master, cells;
    for (const auto& k : kinds)
        if (kind == QLatin1String(k.kind)) {
            master = QString::fromLatin1(k.master);
            cells = QString::fromLatin1(k.cells);
        }
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    StatementScope scope(db);
    if (master.isEmpty() || color.isEmpty() || size.isEmpty()
        || !exists(h, QStringLiteral("SELECT 1 FROM %1 WHERE IndexID = ?").arg(master), {recordId})) {
        c.setResult(-1);
        return;
    }
    const bool ok = insertCell(h, QStringLiteral("INSERT INTO %1(IndexID, ColorID, SizeID, Quantity) VALUES(?, ?, ?, ?)").arg(cells),
                               {recordId, color, size, c.real(6)});
    c.setResult(ok ? 0 : -1);
}

} // namespace

} // namespace server::bills

namespace server {

void registerColorSizeMethods()
{
    Registry& r = Registry::instance();
    // A staged line's cells wait in memory: the handler opens its own transaction only to store.
    r.add({1504, QStringLiteral("SrvColorSizeRows"), Access::Operator, Tx::None, bills::saveColorSizeRow});
    r.add({30008, QStringLiteral("SrvStockColorSizeRows"), Access::Operator, Tx::Write, bills::saveStockColorSizeRow});
}

} // namespace server
