#pragma once
// What the auto-repair master-data handlers share: the table and right of each kind letter, the
// positional argument specs their saves read, and the reading of the filter texts the client's
// pickers send (parsed into bound conditions, never pasted into SQL).
#include "server/store/Sql.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

namespace store { class Db; }

namespace server {

class Call;

namespace repairsrv {

// Right numbers of the kinds (add: kind 2, modify: kind 3, view: kind 1).
constexpr int kRightCar = 809;
constexpr int kRightRepairItem = 803;
constexpr int kRightFault = 804;
constexpr int kRightPlusItem = 805;
constexpr int kRightPackage = 807;
constexpr int kRightStandard = 811;
constexpr int kRightPlan = 812;
// The repair order's view right: the order forms read vehicles and items through 10000 too.
constexpr int kRightRepairOrder = 251;

// Result codes the dialogs map to messages: -1 database failure, -4 code or name empty or taken.
constexpr qint64 kFailed = -1;
constexpr qint64 kCodeTaken = -4;
constexpr qint64 kNothingFound = -109;

// The table of a kind letter ('Y' cars, 'J' repair items, ...); empty for letters without one.
QString tableOfKind(QChar kind);
int rightOfKind(QChar kind);

enum class Arg { Text, Int, Real, Bytes };
struct ArgField {
    int pos;             // 0-based argument position
    QString column;      // column written
    Arg type;
    int maxLength;       // texts: longest accepted (0: the default of 200)
};
using ArgSpec = std::vector<ArgField>;

// Reads the arguments of `spec` into column values; false (and nothing read) when a text is too
// long, a number argument holds no number, or a picture is neither JPEG nor a bitmap.
bool readArgs(const Call& c, const ArgSpec& spec, QVariantMap* values);

// Inserts (`id` 0) or updates row `id` of a plain table with `values`; the row's IndexID, or -1.
qint64 upsert(store::Db& db, const QString& table, qint64 id, const QVariantMap& values);
bool rowExists(store::Db& db, const QString& table, qint64 id);

// Add or modify right of the kind, decided by whether `id` is 0.
void requireSaveRight(Call& c, int right, qint64 id);

// The filter text of the pickers and lists: conditions each beginning with AND, over the
// columns `alias.column` (alias A the kind's table, C the car owner) with =, <>, <, >, <=, >= or
// LIKE against a quoted text or a number, grouped with brackets and OR. Gives the SQL with its
// values; false for anything else.
bool parseFilter(store::Db& db, QChar kind, const QString& text, store::Sql* filter);

} // namespace repairsrv
} // namespace server
