#pragma once
// Stock lots and costing of bill lines: what an issue takes from which lot at what value, and
// the writes of receipts, issues and their reversal with the stock journal.
#include "server/posting/Posting.h"

#include <memory>

namespace store { class Stmt; }

namespace server::bills {

struct GoodsInfo {
    int nodeSum = 0;
    bool deleted = false;
    int costingMode = 0; // 0 moving average, 1 FIFO, 2 LIFO, 3 by batch
    double intoPrice = 0;
};
bool readGoods(sqlite3* h, const QString& wareId, GoodsInfo* out);

// Where a line's stock sits: company, goods, warehouse, and the lot fields the line names.
struct LotKey {
    QString company, ware, stock, position, block;
    int wareNumber = 0;
};

// A quantity and value taken from (or added to) one lot; lotId 0 makes a new lot.
struct LotTake {
    qint64 lotId = 0;
    double qty = 0;
    double sum = 0;
};

struct OutPlan {
    std::vector<LotTake> takes;
    double cost = 0;
    double stockBefore = 0;
    bool noBasis = false; // average goods issued at no stock: the caller chooses the cost
    void setCostOfNegative(double c)
    {
        cost = c;
        if (!takes.empty())
            takes.front().sum = c;
    }
};

// Plans the issue of base quantity q: -1 when the stock is short and may not go negative, else 0.
int planOut(sqlite3* h, const LotKey& key, int mode, double q, bool allowNegative, const Decimals& dec, OutPlan* plan);
std::vector<LotTake> planIn(sqlite3* h, const LotKey& key, int mode, double q, double value);
// A return naming the line that brought its goods in: the issue of q from the lot that line made,
// at that lot's price, when the lot is still in the warehouse with q of the goods; false (and
// the plan untouched) otherwise, and always for moving-average goods, whose lots are pooled.
bool planOutOfSourceLot(sqlite3* h, const LotKey& key, int mode, qint64 sourceDetailId, double q, const Decimals& dec, OutPlan* plan);

// The recorded cost of base quantity q of a posted sales line, whatever unit either line is in;
// 0 when there is none.
double sourceLineCost(sqlite3* h, qint64 sourceDetailId, double q, const Decimals& dec);
// Σ value ÷ Σ quantity of the goods in the warehouse, 0 at no stock.
double currentAverage(sqlite3* h, const LotKey& key);
// Σ quantity of the goods in the warehouse.
double currentStock(sqlite3* h, const LotKey& key);
// The value of q units coming in: `stated`, else at the warehouse's current average, else at the
// purchase price; 0 when there is none.
double incomingValue(sqlite3* h, const LotKey& key, double stated, double q, double intoPrice, const Decimals& dec);

class StockWriter {
public:
    StockWriter(sqlite3* h, const Decimals& dec);
    ~StockWriter();
    // dir +1 receipt, -1 issue; every take gets one journal row. The journal rows wait for
    // finish(), which the caller must reach before it commits.
    bool apply(qint64 billId, qint64 detailId, int billType, const QString& date, const LotKey& key,
               const std::vector<LotTake>& takes, int dir, QString* err);
    // Undoes one journal row on its lot: -1 when that would leave too little stock.
    int undo(qint64 billId, qint64 detailId, int billType, const QString& date, const QString& company,
             const QString& ware, const QString& stock, const QString& position, qint64 lotId, double qty,
             double sum, int costingMode, bool allowNegative, QString* err);
    // Writes the journal rows of every apply() and undo() so far, in their order.
    bool finish(QString* err);

private:
    bool journal(qint64 billId, qint64 detailId, int billType, const QString& date, const QString& company,
                 const QString& ware, const QString& stock, const QString& position, qint64 lotId, double qty,
                 double sum, QString* err);
    sqlite3* m_h;
    Decimals m_dec;
    std::vector<QVariantList> m_moves;
};

// ---- the goods lines as both posts check and store them
// The checks before any stock moves, so that a refusal names the first faulty line: every ware
// a goods leaf that is not deleted (-132), its warehouse a leaf (-135) when `needsStock`, its
// quantity not zero (-3) when `needsQuantity`. The goods read go into `goods`.
Outcome checkStagedGoods(sqlite3* h, const Stage& stage, bool needsStock, bool needsQuantity,
                         QHash<QString, GoodsInfo>* goods);
// Where a goods line's stock sits: its ware, warehouse, position, batch and lot number in `company`.
LotKey lineLotKey(const Line& l, const QString& company);
// The stored row of a posted goods line: line id, bill id, then its columns with quantities and
// amounts signed by `dir`, the cost amount `cost` × `dir`, the cost price per line unit, the type
// and the company.
QVariantList postedLineRow(const Line& l, qint64 billId, int type, const QString& company, int dir, double cost,
                           const Decimals& dec);
// Writes the posted goods lines (`wares` their goods, for the refusal) into `table`, then the
// stock journal of `writer`, the source-line links and the colour/size rows of the stage.
Outcome writePostedLines(sqlite3* h, const Stage& stage, const QString& table, const std::vector<QVariantList>& rows,
                         const std::vector<QString>& wares, StockWriter& writer);

} // namespace server::bills
