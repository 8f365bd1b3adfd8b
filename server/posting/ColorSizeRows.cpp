// Colour/size quantities of a posted bill: the rows staged with its lines go into the colour/size
// table beside the bill's line table once the post has passed its checks, and move the colour/size
// stock (AAAAAFA, per lot) of the lots the line's stock moves touched; a red reversal gives the
// same amounts back and writes the red copy's cells.
#include "server/posting/Posting.h"

#include "server/store/Db.h"

#include <QHash>
#include <cmath>
#include <sqlite3.h>

namespace server::bills {

namespace {


// The same split as the line tables of the post: the sales side beside AAAAABB.
QString colorSizeTableFor(int billType)
{
    const bool sales = billType == 115 || billType == 116 || billType == 121 || billType == 152 || billType == 226 || billType == 227;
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
    qint64 lotId = 0;
    double qty = 0; // signed: + into the lot
};

struct Cell {
    QString colorId, sizeId;
    double quantity = 0; // base units, as stored with the line
};

// The own-stock moves of each line of a bill, in the order they were written; the partner,
// off-book and consignment moves name rows of their own tables, not lots.
QHash<qint64, std::vector<Move>> movesOf(sqlite3* h, qint64 billId)
{
    QHash<qint64, std::vector<Move>> moves;
    store::Stmt& q = cachedStmt(h, QStringLiteral("SELECT BillDetailID, LotID, Quantity FROM SRV_StockMove WHERE BillID = ? "
                                                  "AND StockKind = 0 ORDER BY IndexID"));
    q.bind(1, billId);
    while (q.step())
        moves[q.integer(0)].push_back({q.integer(1), q.real(2)});
    q.reset();
    return moves;
}

bool addToLotCell(sqlite3* h, qint64 lotId, const QString& color, const QString& size, double delta, int qtyDecimals)
{
    store::Stmt& up = cachedStmt(h, QStringLiteral("UPDATE AAAAAFA SET Quantity = ROUND(Quantity + ?, %1) WHERE IndexID = ? "
                                                   "AND ColorID = ? AND SizeID = ?")
                                        .arg(qtyDecimals));
    up.bindAll({delta, lotId, color, size});
    up.step();
    if (!up.error().isEmpty())
        return false;
    if (sqlite3_changes(h) > 0) {
        // A cell given back to nothing goes, so that a reversal leaves the lot as it was.
        store::Stmt& del = cachedStmt(h, QStringLiteral("DELETE FROM AAAAAFA WHERE IndexID = ? AND ColorID = ? AND SizeID = ? "
                                                        "AND ABS(Quantity) < 1e-9"));
        del.bindAll({lotId, color, size});
        del.step();
        return del.error().isEmpty();
    }
    store::Stmt& ins = cachedStmt(h, QStringLiteral("INSERT INTO AAAAAFA(IndexID, ColorID, SizeID, Quantity) VALUES(?, ?, ?, ?)"));
    ins.bindAll({lotId, color, size, roundTo(delta, qtyDecimals)});
    ins.step();
    return ins.error().isEmpty();
}

// Spreads a line's cells over the lots its stock moves touched, the cells in their order filling
// each move in turn, so that each lot's cells move by what its quantity moved. The split depends
// only on the stored moves and cells: the reversal repeats it exactly with the sign turned.
bool moveLotCells(sqlite3* h, const std::vector<Move>& moves, const std::vector<Cell>& cells, int sign, int qtyDecimals)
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
            if (!addToLotCell(h, moves[m].lotId, c.colorId, c.sizeId, roundTo(sign * dir * part, qtyDecimals), qtyDecimals))
                return false;
            left -= part;
            room -= part;
        }
    }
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
        if (!moveLotCells(h, moves.value(line), byLine.value(line), 1, dec.qty))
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
        if (!moveLotCells(h, moves.value(line), byLine.value(line), -1, dec.qty))
            return -2;
    return 0;
}

} // namespace server::bills
