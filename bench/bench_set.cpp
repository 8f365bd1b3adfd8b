// Makes the chain's year (see BenchSet.h) by hand:
//   bench_set [--lines N] [--out FILE]      (default 1,000,000 lines into $YCB_BENCH_SET or
//                                            /work/bench-data/set1m.db)
//   bench_set --check FILE                  checks the invariants of a set made before
#include "bench/BenchSet.h"

#include "server/store/Db.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchset::Options options;
    QString out = benchset::setPath(), check;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--lines"))
            options.lines = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
        else if (args[i] == QLatin1String("--check"))
            check = args[i + 1];
    }
    QElapsedTimer clock;
    clock.start();
    QString error;
    // A check takes precedence: once a file is named here the program returns below and generates
    // nothing, whatever --lines or --out say.
    if (!check.isEmpty()) {
        auto db = store::Db::open(check, &error);
        // A set that cannot be opened counts as one broken entry holding the open error, so it is
        // printed and exits with 1 just as a failed invariant does.
        const QStringList broken = db ? benchset::checkInvariants(db->handle()) : QStringList{error};
        for (const QString& b : broken)
            fprintf(stderr, "%s\n", qPrintable(b));
        const benchset::Counts n = db ? benchset::counts(db->handle()) : benchset::Counts{};
        fprintf(stderr, "%s: %lld bills, %lld lines, %lld stock moves, %lld journal rows; checked in %.1f s\n",
                broken.isEmpty() ? "invariants hold" : "invariants broken", n.bills, n.lines, n.stockMoves, n.journalRows,
                clock.elapsed() / 1000.0);
        return broken.isEmpty() ? 0 : 1;
    }
    if (!benchset::generate(out, options, &error)) {
        fprintf(stderr, "bench_set: %s\n", qPrintable(error));
        return 1;
    }
    fprintf(stderr, "generated in %.0f s\n", clock.elapsed() / 1000.0);
    return 0;
}
