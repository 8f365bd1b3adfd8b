// A chain's busy year as one account set: master data written straight into the set, the books
// opened and a year of bills of every family sent through the server's own methods on one
// in-process session, so that the books are what opening and posting make of them. Generated once into a file outside the
// repository (see setPath()) and copied into each benchmark's server.
#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;
namespace server { class Server; }

namespace benchset {

struct Options {
    qint64 lines = 1000000; // bill lines in total, of every family
    int goodsClasses = 200, goodsPerClass = 100;
    int partnerClasses = 50, partnersPerClass = 100;
    int warehouses = 10, employees = 50, vehicles = 10000, cards = 2000;
    quint32 seed = 20261;
    bool progress = true; // a line on stderr every simulated month
};

// $YCB_BENCH_SET, else /work/bench-data/set1m.db.
QString setPath();
// The same generator's 100,000 lines (bench_set --lines 100000), to measure how a figure grows
// with the data: $YCB_BENCH_SET100K, else /work/bench-data/set100k.db.
QString smallSetPath();

// Makes the set at `path` (replaced when it exists); false and the reason on failure.
bool generate(const QString& path, const Options& options, QString* error);

// What the books must satisfy: stock = opening + movements (quantity and value per goods and
// location), each posted bill's journal sums to zero, account, partner and card caches equal
// their rows. One text per broken identity (at most a few of each kind); empty when all hold.
QStringList checkInvariants(sqlite3* db);

// The set's figures for the benchmarks' counters.
struct Counts {
    qint64 bills = 0, lines = 0, stockMoves = 0, journalRows = 0, goods = 0;
};
Counts counts(sqlite3* db);

// Copies the set at `setPath` into `srv` as account set `name`, checks its invariants once per
// process and answers whether it is ready; `error` says why not (the file missing above all).
bool installCopy(server::Server& srv, const QString& name, const QString& setPath, QString* error);

} // namespace benchset
