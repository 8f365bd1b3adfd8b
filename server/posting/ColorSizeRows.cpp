// Colour/size quantities of a posted bill: the rows staged with its lines go into the colour/size
// table beside the bill's line table once the post has passed its checks, and move the colour/size
// stock of what the line's stock moves touched (AAAAAFA per lot; the partner, off-book and
// consignment stock rows in their own cell tables), each side of a transfer taking the cells; a
// red reversal gives the same amounts back and writes the red copy's cells.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace server::bills {

namespace {


// The same split as the line tables of the post: the sales side beside AAAAABB.
QString colorSizeTableFor(int billType)
{
    const bool sales = billType == 115 || billType == 116 || billType == 121 || billType == 152 || billType == 166 || billType == 226 ||
                       billType == 227;
    // Service bills keep their material lines beside the stock bills' and their cells with them;
    // production and exchange bills keep their cells beside the lines of their own line table.
    if (isStockAdjustType(billType) || isServiceType(billType) || (isConsignType(billType) && billType != 152 && billType != 156))
        return QStringLiteral("AAAAAAU");
    if (isProduceType(billType)) {
        const QString lines = produceLineTable(billType);
        return lines == QLatin1String("AAAAAAT") ? QStringLiteral("AAAAAAU")
               : lines == QLatin1String("AAAAABB") ? QStringLiteral("AAAAABC")
                                                    : QStringLiteral("AAAAAAQ");
    }
    return sales ? QStringLiteral("AAAAABC") : QStringLiteral("AAAAAAQ");
}

struct Move {
    qint64 lotId = 0; // the lot, or the row of the partner, off-book or consignment stock
    double qty = 0;   // signed: + into the lot
    int kind = 0;     // the stock kind of the journal row
};

// The cells of each stock kind's rows: lots, lent, borrowed and repair goods, off-book stock,
// consignment.
const char* cellTableOf(int kind)
{
    switch (kind) {
    case 1: return "AAAAAEE";
    case 2: return "AAAAAET";
    case 3: return "AAAAAEL";
    default: return "AAAAAFA";
    }
}

struct Cell {
    QString colorId, sizeId;
    double quantity = 0; // base units, as stored with the line
};

// The stock moves of each line of a bill, in the order they were written.
QHash<qint64, std::vector<Move>> movesOf(sqlite3* h, qint64 billId)
{
    QHash<qint64, std::vector<Move>> moves;
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillDetailID, LotID, Quantity, StockKind FROM SRV_StockMove WHERE BillID = ? "
                                                  "ORDER BY IndexID"));
    q.bind(1, billId);
    while (q.step())
        moves[q.integer(0)].push_back({q.integer(1), q.real(2), int(q.integer(3))});
    q.reset();
    return moves;
}

bool addToLotCell(sqlite3* h, const QString& table, qint64 lotId, const QString& color, const QString& size, double delta,
                  int qtyDecimals)
{
    store::Stmt& up = cachedStmt(h, QStringLiteral("UPDATE %1 SET Quantity = ROUND(Quantity + ?, %2) WHERE IndexID = ? "
                                                   "AND ColorID = ? AND SizeID = ?")
                                        .arg(table)
                                        .arg(qtyDecimals));
    up.bindAll({delta, lotId, color, size});
    up.step();
    if (!up.error().isEmpty())
        return false;
    if (sqlite3_changes(h) > 0) {
        // A cell given back to nothing goes, so that a reversal leaves the lot as it was.
        store::Stmt& del = cachedStmt(h, QStringLiteral("DELETE FROM %1 WHERE IndexID = ? AND ColorID = ? AND SizeID = ? "
                                                        "AND ABS(Quantity) < 1e-9")
                                             .arg(table));
        del.bindAll({lotId, color, size});
        del.step();
        return del.error().isEmpty();
    }
    store::Stmt& ins = cachedStmt(h, QStringLiteral("INSERT INTO %1(IndexID, ColorID, SizeID, Quantity) VALUES(?, ?, ?, ?)").arg(table));
    ins.bindAll({lotId, color, size, roundTo(delta, qtyDecimals)});
    ins.step();
    return ins.error().isEmpty();
}

// Spreads a line's cells over the lots its stock moves touched, the cells in their order filling
// each move in turn, so that each lot's cells move by what its quantity moved. The split depends
// only on the stored moves and cells: the reversal repeats it exactly with the sign turned.
bool moveLotCells(sqlite3* h, const QString& table, const std::vector<Move>& moves, const std::vector<Cell>& cells, int sign,
                  int qtyDecimals)
{
    if (moves.empty())
        return true;
    size_t m = 0;
    double room = std::fabs(moves[0].qty);
    for (const Cell& c : cells) {
        double left = std::fabs(c.quantity);
        while (left > kEps) {
            while (room <= kEps && m + 1 < moves.size())
                room = std::fabs(moves[++m].qty);
            const bool last = m + 1 == moves.size();
            const double part = last ? left : std::min(left, room);
            const double dir = moves[m].qty < 0 ? -1.0 : 1.0;
            if (!addToLotCell(h, table, moves[m].lotId, c.colorId, c.sizeId, roundTo(sign * dir * part, qtyDecimals), qtyDecimals))
                return false;
            left -= part;
            room -= part;
        }
    }
    return true;
}

// Each side of a line's stock moves takes the line's cells: what left one stock and what came
// into another (a transfer, goods lent or consigned), each kind of stock in its own cell table.
bool moveLineCells(sqlite3* h, const std::vector<Move>& moves, const std::vector<Cell>& cells, int sign, int qtyDecimals)
{
    std::vector<std::pair<int, std::vector<Move>>> sides; // (kind × 2 + out, its moves) in the order first met
    for (const Move& mv : moves) {
        const int side = mv.kind * 2 + (mv.qty < 0 ? 1 : 0);
        auto it = std::find_if(sides.begin(), sides.end(), [side](const auto& s) { return s.first == side; });
        if (it == sides.end())
            it = sides.insert(sides.end(), {side, {}});
        it->second.push_back(mv);
    }
    for (const auto& [side, group] : sides)
        if (!moveLotCells(h, QLatin1String(cellTableOf(side / 2)), group, cells, sign, qtyDecimals))
            return false;
    return true;
}

} // namespace

int writeStagedColorSizeRows(sqlite3* h, const Stage& stage)
{
    if (stage.colorSizes.empty())
        return 0;
    const Decimals dec = Decimals::read(h);
    // Base quantity of each goods line; the cells of a line must add up to it.
    const int ware = lineColumnIndex(QStringLiteral("WareID"));
    const int quantity = lineColumnIndex(QStringLiteral("Quantity"));
    const int unitRate = lineColumnIndex(QStringLiteral("UnitRate"));
    QHash<qint64, double> base, cells;
    for (const Line& l : stage.lines) {
        if (l.text(ware).isEmpty())
            continue;
        const double rate = std::fabs(l.num(unitRate)) < kEps ? 1.0 : l.num(unitRate);
        base.insert(l.detailId, roundTo(std::fabs(l.num(quantity)) * rate, dec.qty));
    }
    std::vector<QVariantList> rows;
    rows.reserve(stage.colorSizes.size());
    for (const Stage::ColorSizeRow& r : stage.colorSizes) {
        if (!base.contains(r.detailId))
            return -2; // a row of a line that is not part of the bill
        cells[r.detailId] += r.quantity;
        rows.push_back({stage.billId, r.detailId, r.colorId, r.sizeId, roundTo(r.quantity, dec.qty), 0});
    }
    const double tolerance = std::pow(10.0, -dec.qty) / 2;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (std::fabs(std::fabs(it.value()) - base.value(it.key())) > tolerance)
            return -140;
    QString err;
    const QString head = QStringLiteral("INSERT INTO ") + colorSizeTableFor(stage.billType)
                         + QStringLiteral("(BillID, DetailID, ColorID, SizeID, Quantity, ToQuantity) VALUES");
    if (!insertRows(h, head, 6, rows, 32, &err))
        return -2;

    // The colour/size stock of the lots the lines moved; the stock moves are written by now.
    const QHash<qint64, std::vector<Move>> moves = movesOf(h, stage.billId);
    QHash<qint64, std::vector<Cell>> byLine;
    std::vector<qint64> order;
    for (const Stage::ColorSizeRow& r : stage.colorSizes) {
        if (!byLine.contains(r.detailId))
            order.push_back(r.detailId);
        byLine[r.detailId].push_back({r.colorId, r.sizeId, roundTo(r.quantity, dec.qty)});
    }
    for (qint64 line : order)
        if (!moveLineCells(h, moves.value(line), byLine.value(line), 1, dec.qty))
            return -2;
    return 0;
}

int reverseColorSizeRows(sqlite3* h, qint64 billId, qint64 redId, int billType, const QHash<qint64, qint64>& newLineId)
{
    const Decimals dec = Decimals::read(h);
    const QString table = colorSizeTableFor(billType);
    QHash<qint64, std::vector<Cell>> byLine;
    std::vector<qint64> order;
    {
        store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT DetailID, ColorID, SizeID, Quantity FROM %1 WHERE BillID = ? "
                                                      "ORDER BY rowid")
                                           .arg(table));
        q.bind(1, billId);
        while (q.step()) {
            const qint64 line = q.integer(0);
            if (!byLine.contains(line))
                order.push_back(line);
            byLine[line].push_back({q.text(1), q.text(2), q.real(3)});
        }
        q.reset();
    }
    if (order.empty())
        return 0;
    std::vector<QVariantList> rows;
    for (qint64 line : order)
        for (const Cell& c : byLine.value(line))
            rows.push_back({redId, newLineId.value(line, line), c.colorId, c.sizeId, roundTo(-c.quantity, dec.qty), 0});
    QString err;
    const QString head = QStringLiteral("INSERT INTO ") + table
                         + QStringLiteral("(BillID, DetailID, ColorID, SizeID, Quantity, ToQuantity) VALUES");
    if (!insertRows(h, head, 6, rows, 32, &err))
        return -2;
    // The original's moves, not the red copy's: the split is repeated on the same lots.
    const QHash<qint64, std::vector<Move>> moves = movesOf(h, billId);
    for (qint64 line : order)
        if (!moveLineCells(h, moves.value(line), byLine.value(line), -1, dec.qty))
            return -2;
    return 0;
}

} // namespace server::bills
