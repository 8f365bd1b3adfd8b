// Serial numbers of bill lines: a draft keeps them in its serial table as soon as its line is
// stored; a post checks them against the live serials, writes the bill's serial rows and moves
// the live serials with their movement rows (AAAAABP, Tag above 0); a red reversal replays those
// movement rows backwards, so it gives back exactly what the post moved.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <cmath>
#include <sqlite3.h>

namespace server::bills {

namespace {


// The live serial tables: own warehouses, the pseudo stocks (lent, borrowed, repair goods) and
// consignment. A movement row's Tag is direction (1 in, 2 out) + 10 x the table's code.
enum LiveTable { Own = 0, Pseudo = 1, Consign = 2 };
const char* liveTableName(int t)
{
    switch (t) {
    case Pseudo: return "AAAACDT";
    case Consign: return "AAAACDV";
    default: return "AAAAAEW";
    }
}

// The stock ID of an effect that means the line's second warehouse (the sending one of a transfer).
const char kSecondStock[] = "=StockID2";

struct Effect {
    int table = Own;
    int dir = 1;          // +1 into the stock, -1 out of it
    const char* stockId;  // pseudo stock ID; null: the line's warehouse
    int stockType = 0;    // what the picker filters consignment stock by
};

// What a posted line of each type does to the serials, in the order it is applied; the stock
// effects of the same types follow the same table.
std::vector<Effect> effectsOf(int type)
{
    switch (type) {
    case 112: case 116: case 122: case 224: case 227:
        return {{Own, 1, nullptr, 0}};
    case 113: case 115: case 121: case 225: case 226:
        return {{Own, -1, nullptr, 0}};
    case 131: case 134: case 142: case 144: case 147: case 148:
        return {{Own, 1, nullptr, 0}};
    case 132: case 133: case 141: case 145: case 146: case 149: case 179:
        return {{Own, -1, nullptr, 0}};
    case 136: case 222: return {{Own, -1, kSecondStock, 0}, {Own, 1, nullptr, 0}};
    case 151: return {{Own, -1, nullptr, 0}, {Consign, 1, kConsignOutStock, 1}};
    case 152: return {{Consign, -1, kConsignOutStock, 1}};
    case 153: return {{Consign, -1, kConsignOutStock, 1}, {Own, 1, nullptr, 0}};
    case 155: return {{Own, 1, nullptr, 0}, {Consign, 1, kConsignInStock, 5}};
    case 156: return {{Consign, -1, kConsignInStock, 5}};
    case 157: return {{Consign, -1, kConsignInStock, 5}, {Own, -1, nullptr, 0}};
    case 161: return {{Own, 1, nullptr, 0}, {Pseudo, 1, "9999999998", 0}};
    case 162: return {{Pseudo, -1, "9999999998", 0}, {Own, -1, nullptr, 0}};
    case 163: return {{Pseudo, -1, "9999999998", 0}};
    case 164: return {{Own, -1, nullptr, 0}, {Pseudo, 1, "9999999999", 0}};
    case 165: return {{Pseudo, -1, "9999999999", 0}, {Own, 1, nullptr, 0}};
    case 166: return {{Pseudo, -1, "9999999999", 0}};
    case 167: return {{Pseudo, 1, "9999999996", 0}};
    case 168: return {{Pseudo, -1, "9999999996", 0}};
    case 169: return {{Pseudo, -1, "9999999996", 0}, {Pseudo, 1, "9999999997", 0}};
    case 170: return {{Pseudo, -1, "9999999997", 0}, {Pseudo, 1, "9999999996", 0}};
    default: return {};
    }
}

// The bill's own serial rows: beside the sales, purchase and retail lines in AAAAABN; the stock
// family's are its movement rows.
bool hasFamilyRows(int type)
{
    switch (type) {
    case 112: case 113: case 115: case 116: case 117: case 118: case 119: case 120: case 121: case 122: case 150:
    case 152: case 156: case 163: case 166: case 224: case 225: case 226: case 227: case 253:
        return true;
    default:
        return false;
    }
}

// One live serial: where it is and what the row holds.
struct Live {
    int table = Own;
    QString ware, stock, company, client, serial, memo;
    int stockType = 0;
};

// The row of a serial that an out-movement takes, or 0. Own stock is per company; rows written
// before companies were kept carry none and count for every company.
qint64 findLive(sqlite3* h, const Live& l, QString* memo)
{
    QString sql = QStringLiteral("SELECT IndexID, Memo FROM %1 WHERE WareID = ? AND StockID = ? AND SerialNo = ? "
                                 "AND (CompanyID = ? OR IFNULL(CompanyID, '') = '')")
                      .arg(QLatin1String(liveTableName(l.table)));
    QVariantList binds{l.ware, l.stock, l.serial, l.company};
    if (l.table != Own) {
        sql += QStringLiteral(" AND ClientID = ?");
        binds << l.client;
    }
    store::Stmt& q = cachedStmt(h, sql + QStringLiteral(" ORDER BY IndexID LIMIT 1"));
    q.bindAll(binds);
    qint64 id = 0;
    if (q.step()) {
        id = q.integer(0);
        if (memo)
            *memo = q.text(1);
    }
    q.reset();
    return id;
}

// Whether an in-movement would give the serial a second place: one unit is in one own warehouse,
// and in one place of each pseudo or consignment stock.
bool alreadyIn(sqlite3* h, const Live& l)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE WareID = ? AND SerialNo = ?").arg(QLatin1String(liveTableName(l.table)));
    QVariantList binds{l.ware, l.serial};
    if (l.table != Own) {
        sql += QStringLiteral(" AND StockID = ?");
        binds << l.stock;
    }
    store::Stmt& q = cachedStmt(h, sql + QStringLiteral(" LIMIT 1"));
    q.bindAll(binds);
    const bool found = q.step();
    q.reset();
    return found;
}

bool insertLive(sqlite3* h, const Live& l)
{
    return runCached(h,
               QStringLiteral("INSERT INTO %1(SerialNo, Memo, WareID, StockID, CompanyID, ClientID, StockType) "
                              "VALUES(?, ?, ?, ?, ?, ?, ?)")
                   .arg(QLatin1String(liveTableName(l.table))),
               {l.serial, l.memo, l.ware, l.stock, l.company, l.client, l.stockType});
}

bool deleteLive(sqlite3* h, int table, qint64 indexId)
{
    return runCached(h, QStringLiteral("DELETE FROM %1 WHERE IndexID = ?").arg(QLatin1String(liveTableName(table))), {indexId});
}

struct MovementHead {
    qint64 billId = 0;
    int billType = 0;
    QString date, client, person;
};

bool writeMovement(sqlite3* h, const MovementHead& m, qint64 lineId, const Live& l, int dir)
{
    const int tag = (dir > 0 ? 1 : 2) + 10 * l.table;
    // Own stock rows name the bill's partner for the movement queries; the partner stocks their own.
    return runCached(h,
               QStringLiteral("INSERT INTO AAAAABP(BillID, LineNumber, SerialNo, Memo, Tag, WareID, StockID, CompanyID, "
                              "BillDate, BillType, ClientID, PersonID) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {m.billId, lineId, l.serial, l.memo, tag, l.ware, l.stock, l.company, m.date, m.billType,
                l.table == Own ? m.client : l.client, m.person});
}

} // namespace

std::vector<SerialEntry> parseSerialText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList lines = t.split(QLatin1Char('\r'));
    std::vector<SerialEntry> out;
    for (int i = 0; i < lines.size(); i += 2) {
        const QString serial = lines[i].trimmed();
        if (serial.isEmpty())
            continue;
        out.push_back({serial, i + 1 < lines.size() ? lines[i + 1] : QString()});
    }
    return out;
}

int storeDraftSerials(sqlite3* h, qint64 billId, qint64 detailId, const QString& text)
{
    if (!runCached(h, QStringLiteral("DELETE FROM AAAAABN WHERE BillID = ? AND LineNumber = ?"), {billId, detailId}))
        return -1;
    for (const SerialEntry& s : parseSerialText(text))
        if (!runCached(h, QStringLiteral("INSERT INTO AAAAABN(BillID, LineNumber, SerialNo, Memo, Tag) VALUES(?, ?, ?, ?, 0)"),
                 {billId, detailId, s.serial, s.memo}))
            return -1;
    return 0;
}

int deleteDraftSerials(sqlite3* h, qint64 billId)
{
    return runCached(h, QStringLiteral("DELETE FROM AAAAABN WHERE BillID = ?"), {billId}) ? 0 : -1;
}

Outcome postStagedSerials(sqlite3* h, const Stage& stage, const QString& company, const QString& partner,
                          const QString& person, const QString& date)
{
    const int ware = lineColumnIndex(QStringLiteral("WareID"));
    const int stockCol = lineColumnIndex(QStringLiteral("StockID"));
    const int stock2Col = lineColumnIndex(QStringLiteral("StockID2"));
    const int quantity = lineColumnIndex(QStringLiteral("Quantity"));
    const int unitRate = lineColumnIndex(QStringLiteral("UnitRate"));
    QHash<qint64, std::vector<const Stage::SerialRow*>> byLine;
    for (const Stage::SerialRow& r : stage.serials)
        byLine[r.detailId].push_back(&r);

    // Strict-serial goods carry one serial per base unit; that check needs no stock.
    const Decimals dec = Decimals::read(h);
    QHash<QString, bool> strict;
    for (const Line& l : stage.lines) {
        const QString w = l.text(ware);
        if (w.isEmpty())
            continue;
        if (!strict.contains(w)) {
            // A kept statement: preparing this per goods cost more than the rest of the check.
            store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT IFNULL(StrictSerial, 0) FROM AAAAAFT WHERE SelfID = ?"));
            q.bind(1, w);
            strict.insert(w, q.step() && q.integer(0) == 1);
            q.reset();
        }
        if (!strict.value(w))
            continue;
        const double rate = std::fabs(l.num(unitRate)) < kEps ? 1.0 : l.num(unitRate);
        const double base = roundTo(std::fabs(l.num(quantity)) * rate, dec.qty);
        if (std::fabs(double(byLine.value(l.detailId).size()) - base) > kEps)
            return Outcome::fail(-53, w, {}, {}, l.text(stockCol));
    }
    if (stage.serials.empty())
        return {};

    const std::vector<Effect> effects = effectsOf(stage.billType);
    const MovementHead head{stage.billId, stage.billType, date, partner, person};
    for (const Line& l : stage.lines) {
        const auto rows = byLine.value(l.detailId);
        if (rows.empty() || l.text(ware).isEmpty())
            continue;
        for (const Stage::SerialRow* r : rows) {
            if (hasFamilyRows(stage.billType)
                && !runCached(h, QStringLiteral("INSERT INTO AAAAABN(BillID, LineNumber, SerialNo, Memo, Tag) VALUES(?, ?, ?, ?, 0)"),
                        {stage.billId, l.detailId, r->serial, r->memo}))
                return Outcome::fail(-2);
            // Each effect sees the ones before it, so a serial twice on a bill is refused too. The
            // refused serial goes back where the partner would, for the message that names it.
            for (const Effect& e : effects) {
                Live live;
                live.table = e.table;
                live.ware = l.text(ware);
                live.stock = e.stockId == kSecondStock ? l.text(stock2Col)
                             : e.stockId             ? QString::fromLatin1(e.stockId)
                                                     : l.text(stockCol);
                live.company = company;
                live.client = e.table == Own ? QString() : partner;
                live.serial = r->serial;
                live.memo = r->memo;
                live.stockType = e.stockType;
                if (e.dir > 0) {
                    if (alreadyIn(h, live))
                        return Outcome::fail(-52, live.ware, live.serial, {}, live.stock);
                    if (!insertLive(h, live))
                        return Outcome::fail(-2, live.ware);
                } else {
                    const qint64 id = findLive(h, live, &live.memo);
                    if (id == 0)
                        return Outcome::fail(-51, live.ware, live.serial, {}, live.stock);
                    if (!deleteLive(h, e.table, id))
                        return Outcome::fail(-2, live.ware);
                }
                if (!writeMovement(h, head, l.detailId, live, e.dir))
                    return Outcome::fail(-2, live.ware);
            }
        }
    }
    return {};
}

Outcome reverseSerials(sqlite3* h, qint64 billId, qint64 redId, const QHash<qint64, qint64>& newLineId)
{
    struct Move {
        qint64 line = 0;
        int tag = 0, billType = 0;
        Live live;
        QString date, client, person;
    };
    std::vector<Move> moves;
    {
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT LineNumber, Tag, SerialNo, Memo, WareID, StockID, CompanyID, "
                                                      "ClientID, BillDate, BillType, PersonID FROM AAAAABP "
                                                      "WHERE BillID = ? AND Tag > 0 ORDER BY ID DESC"));
        q.bind(1, billId);
        while (q.step()) {
            Move m;
            m.line = q.integer(0);
            m.tag = int(q.integer(1));
            m.live.table = m.tag / 10;
            m.live.serial = q.text(2);
            m.live.memo = q.text(3);
            m.live.ware = q.text(4);
            m.live.stock = q.text(5);
            m.live.company = q.text(6);
            m.client = q.text(7);
            m.live.client = m.live.table == Own ? QString() : m.client;
            m.date = q.text(8);
            m.billType = int(q.integer(9));
            m.person = q.text(10);
            moves.push_back(m);
        }
        q.reset();
    }
    for (const Move& m : moves) {
        Live live = m.live;
        const bool wentIn = m.tag % 10 == 1;
        for (const Effect& e : effectsOf(m.billType))
            if (e.table == live.table && (e.dir > 0) == wentIn)
                live.stockType = e.stockType;
        if (wentIn) {
            // A serial that came in must still be where it came: otherwise it has left since.
            const qint64 id = findLive(h, live, nullptr);
            if (id == 0)
                return Outcome::fail(-51, live.ware, live.serial, {}, live.stock);
            if (!deleteLive(h, live.table, id))
                return Outcome::fail(-2, live.ware);
        } else {
            if (alreadyIn(h, live))
                return Outcome::fail(-52, live.ware, live.serial, {}, live.stock);
            if (!insertLive(h, live))
                return Outcome::fail(-2, live.ware);
        }
        const MovementHead head{redId, m.billType, m.date, m.client, m.person};
        if (!writeMovement(h, head, newLineId.value(m.line, m.line), live, wentIn ? -1 : 1))
            return Outcome::fail(-2, live.ware);
    }
    // The red copy shows the original's serials on its own lines.
    std::vector<std::pair<qint64, SerialEntry>> rows;
    {
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT LineNumber, SerialNo, Memo FROM AAAAABN WHERE BillID = ? AND Tag = 0 "
                                                      "ORDER BY ID"));
        q.bind(1, billId);
        while (q.step())
            rows.push_back({q.integer(0), {q.text(1), q.text(2)}});
        q.reset();
    }
    for (const auto& [line, s] : rows)
        if (!runCached(h, QStringLiteral("INSERT INTO AAAAABN(BillID, LineNumber, SerialNo, Memo, Tag) VALUES(?, ?, ?, ?, 0)"),
                 {redId, newLineId.value(line, line), s.serial, s.memo}))
            return Outcome::fail(-2);
    return {};
}

} // namespace server::bills
