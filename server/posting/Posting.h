#pragma once
// Shared pieces of the bill methods: the stage of a bill being sent for posting, the line
// columns by call position, decimals and the posting engine. Only the bill_*.cpp files use it.
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
namespace store {
class Db;
class Stmt;
} // namespace store

namespace server::bills {

// Line-table columns in the order of the line call's positions (position = index + offset in
// kLinePositions).
const QStringList& lineColumns();
// The 1-based call position of each of lineColumns().
const std::vector<int>& linePositions();
int lineColumnIndex(const QString& column); // -1 when not a line column

// One line as sent: values aligned with lineColumns().
struct Line {
    qint64 detailId = 0;
    QVariantList values;
    // Its numbers passed the line check (and its rounding) when it was staged: the post does not
    // check them again.
    bool numbersChecked = false;
    QVariant get(const QString& column) const;
    double num(const QString& column) const { return get(column).toDouble(); }
    QString text(const QString& column) const { return get(column).toString(); }
    // By lineColumnIndex(), for loops that read the same columns of every line.
    QVariant get(int index) const { return index >= 0 && index < values.size() ? values[index] : QVariant(); }
    double num(int index) const { return get(index).toDouble(); }
    QString text(int index) const { return get(index).toString(); }
};

// A bill sent for posting whose lines wait in memory until its post call writes everything in
// one transaction; it belongs to the operator, so a reconnect continues it.
struct Stage {
    QString dbPath;
    qint64 billId = 0;
    QString owner;
    int billType = 0;
    // A member card's money bill: the card right it was staged under, which its post needs
    // instead of the bill type's (0: an ordinary bill).
    int cardRight = 0;
    bool failed = false;
    std::vector<Line> lines;
    // colour/size: quantities of the staged lines (by line ID), written at the post.
    struct ColorSizeRow {
        qint64 detailId = 0;
        QString colorId, sizeId;
        double quantity = 0;
    };
    std::vector<ColorSizeRow> colorSizes;
    // serials: each staged goods line's serials in the order sent, written at the post.
    struct SerialRow {
        qint64 detailId = 0;
        QString serial, memo;
    };
    std::vector<SerialRow> serials;
    // service bill: the sales bills it is booked against, written with the post.
    struct ServiceLink {
        qint64 sellId = 0;
        int serviceCount = 0, serviceDone = 0, sumServeCount = 0;
    };
    std::vector<ServiceLink> serviceLinks;
};

// Process-wide registry of open stages.
namespace stages {
void open(const Stage& s);
// A new stage without lines: a bill's master just stored for its post.
void openNew(const QString& dbPath, qint64 billId, const QString& owner, int billType, int cardRight = 0);
// Runs `fn` on the stage under the registry lock; false when there is no such stage.
bool with(const QString& dbPath, qint64 billId, const std::function<void(Stage&)>& fn);
bool take(const QString& dbPath, qint64 billId, Stage* out); // removes it
void drop(const QString& dbPath, qint64 billId);
} // namespace stages

// A line ID from the shared line sequence, reserved in blocks so that staged lines need no
// write of their own. -1 when the reservation fails.
qint64 nextLineId(store::Db& db);

// The bill `billId` made from the draft `draftId` (to be posted) is the same bill to whoever
// already holds the draft: it keeps the draft's origin, the first draft of its copies.
bool noteDraftOrigin(sqlite3* db, qint64 billId, qint64 draftId);

// Statements prepared once for the length of a post or a reversal: the same texts run for every
// line, and preparing them anew each time costs more than running them.
class StatementScope {
public:
    explicit StatementScope(sqlite3* h);
    // The statements are the connection's own kept ones (store::Db::cached), prepared once for
    // the connection's life; the scope resets them when it ends.
    explicit StatementScope(store::Db& db);
    ~StatementScope();
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

    struct Data;

private:
    std::unique_ptr<Data> d;
};
// The statement for `sql`, reset and ready to bind (bindings cleared for a connection's kept
// statement): from the innermost scope of this thread, or a fresh one kept until the thread's
// next call without a scope.
store::Stmt& cachedStmt(sqlite3* h, const QString& sql);
// Runs a kept statement with its values; false when it failed.
bool runCached(sqlite3* h, const QString& sql, const QVariantList& binds);

// Quantities and amounts closer than this count as equal.
inline constexpr double kEps = 1e-9;

// Inserts `rows` (each `columns` values) many to a statement, `chunk` at most: a statement's
// fixed cost is well above that of a row. `head` is "INSERT INTO t(columns) VALUES". On failure
// `failedAt` (when given) is the first row of the statement that failed.
bool insertRows(sqlite3* h, const QString& head, int columns, const std::vector<QVariantList>& rows, size_t chunk,
                QString* err, size_t* failedAt = nullptr);

// The account set's decimals: kind 1 quantities, 2 prices, 3 amounts.
struct Decimals {
    int qty = 4;
    int price = 4;
    int sum = 2;
    static Decimals read(sqlite3* db);
};
double roundTo(double v, int decimals);

QString param(sqlite3* db, const QString& name, const QString& fallback = QString());
bool option(sqlite3* db, int order); // AAAAAFQ.STATS == 1
// The opening period is over (`INIOVER` 1): business bills post, opening balances stay as they are.
bool booksOpen(sqlite3* db);
QString systemAccount(sqlite3* db, const QString& role);
// The expense and the gain item a bill books to where it names no account of its own (a stock
// bill without a difference account, a production's charges, a depreciation): the leaves under
// general expenses and other income, else those classes themselves, which the post then refuses.
QString otherExpenseAccount(sqlite3* db);
QString otherGainAccount(sqlite3* db);
// The account a bill's difference subject (master position 15) names, else `fallback`: the
// stock-check window sends the flag "1" there, which is no account.
QString differenceAccount(sqlite3* db, const QString& ifCheck, const QString& fallback);
// The first day a bill may be dated: the day after the last month close, else the books' start.
QString monthStart(sqlite3* db);
// Whether a bill of `date` may post: 0; -11 the books are not opened, -12 the date is before the
// current month's start, -13 outside the fiscal year.
int checkPostingPeriod(sqlite3* db, const QString& date);
// A master-data record (partner, warehouse ...) that exists, is not deleted and is no class.
bool leafExists(sqlite3* db, const QString& table, const QString& selfId);
// Right `function` used in way `kind` for the operator (the administrator holds every right).
bool holdsRight(const QString& userId, const QString& rights, int function, int kind);

// The outcome of a post or a reversal: the result code and the four values the client shows.
struct Outcome {
    int code = 0;
    QString goods, partner, account, warehouse;
    static Outcome fail(int c, QString g = {}, QString p = {}, QString a = {}, QString w = {})
    {
        return {c, std::move(g), std::move(p), std::move(a), std::move(w)};
    }
};

// Line columns the posts read or rewrite, looked up once rather than by name on every line.
struct LineCols {
    int ware, stock, quantity, orientation, sumTo, discountSumTo, account, unitRate, taxAtion, zeroCost, position, block,
        wareNumber, costPrice, sourceDetail, unit, price, discount, costSumTo, billType, company, position2, promote,
        oldBlock, tax, taxSumTo;
    // The columns whose sign follows the stock direction, and whether each is a quantity.
    std::vector<std::pair<int, bool>> signedCols;
    // "BillDetailID","BillID" and every line column, quoted, for the line insert.
    QString insertColumns;
};
const LineCols& lineCols();

// Posts the staged bill inside the caller's transaction; nothing is written when the code is
// negative (the caller rolls back).
Outcome postStaged(store::Db& db, const Stage& stage, const QString& userId, bool rightToWritePrice);
// Writes the red copy of a posted bill and the exact inverse of its effects.
Outcome redReverse(store::Db& db, qint64 billId, const QString& userId);

// How a bill type posts through 1033 (Families.cpp holds the one table): the trade path with its
// value and price changes, consignment and lent goods converted; the stock adjustments; the two
// grids; the service bill; the money bills; the voucher. None: the type posts nothing there.
enum class PostFamily {
    None,
    Trade,             // purchases, sales, distribution in and out, and their returns
    PriceTransfer,     // 137, 223: out of the sending warehouse at cost, in at the stated value
    CostAdjust,        // 138: the stock's value becomes the stated value, no quantity moves
    ExpenseAllocation, // 150: a supplier's charge added to the stock's value
    Consign,
    LendConvert,
    StockAdjust,
    Produce,
    Service,
    Money,
    Voucher,
};
PostFamily postFamily(int billType);
// Every type of the table, in its order.
std::vector<int> postedTypes();

// Trade bill types this engine posts (the trade path: trade, price transfer, cost adjustment,
// expense allocation, consignment, lent goods converted).
bool isTradeType(int billType);

// The first goods line of a trade bill whose amount, discounted amount, tax or tax-inclusive
// amount is not what its quantity, price, discount and tax rate give (-1099 naming the goods);
// code 0 when every line agrees. Each figure may differ by what rounding the others to the
// account set's decimals allows, so a typed amount or discounted amount passes.
Outcome checkLineAmounts(sqlite3* h, const Stage& stage, const Decimals& dec);

// stock adjustment bills (gifts, losses and gains, transfers, issues, lending and borrowing,
// repair goods, off-book and tool stock, batch changes, consignment price changes)
bool isStockAdjustType(int billType);
// Off-book and tool bills, which are never reversed.
bool isNeverReversedType(int billType);
// Posts a staged stock adjustment bill inside the caller's transaction (postStaged sends them here).
Outcome postStockStaged(store::Db& db, const Stage& stage, const QString& userId);
// Inside a red reversal: undoes one partner, off-book or consignment stock move (stock kind 1
// lent, borrowed and repair goods, 2 off-book and tools, 3 consignment) of posted bill lines, writing its journal row for the
// red copy. -1 when the stock it added has left since, -2 on a database failure.
int undoPartnerStockMove(sqlite3* h, qint64 redId, qint64 detailId, int billType, const QString& date, int stockKind,
                         qint64 rowId, double qty, double sum, const Decimals& dec);

// consignment: goods sent to an agent (151), settled (152) and returned (153); a principal's goods
// taken in (155), settled (156) and returned (157). They post as trade bills whose goods move
// through the consignment stock (AAAAAEK) per company, pseudo stock, partner and goods.
bool isConsignType(int billType);
// Lent goods turned into a sale (166) and borrowed goods into a purchase (163): trade bills whose
// goods leave the partner stock (AAAAAED) only.
bool isLendConvertType(int billType);
// The pseudo stock of our goods at an agent and of a principal's goods with us (the IDs the
// consignment openings use).
inline constexpr const char* kConsignOutStock = "9999900002";
inline constexpr const char* kConsignInStock = "9999900003";
// The pseudo stock of goods lent out and of goods borrowed.
inline constexpr const char* kLentStock = "9999999999";
inline constexpr const char* kBorrowedStock = "9999999998";
// The stock kinds of held stock in the stock journal (0 own, 1 lent, borrowed and repair goods,
// 2 off-book and tools, 3 consignment).
inline constexpr int kPartnerStockKind = 1;
inline constexpr int kConsignStockKind = 3;
// One row of a partner's held stock: quantity and the value it carries.
struct HeldStock {
    qint64 id = 0;
    double qty = 0, sum = 0;
};
// The partner (kPartnerStockKind) or consignment (kConsignStockKind) stock of a partner in a goods.
HeldStock readHeldStock(sqlite3* h, int stockKind, const QString& company, const QString& pseudo, const QString& partner,
                        const QString& ware);
// The value that `q` units take out of `held`: all of it when they empty it.
double heldValueOf(const HeldStock& held, double q, const Decimals& dec);
// Moves that stock by (dq, ds) with its stock-journal row; the row is made on first use.
bool moveHeldStock(sqlite3* h, int stockKind, qint64 billId, qint64 detailId, int billType, const QString& date,
                   const QString& company, const QString& pseudo, const QString& partner, const QString& ware,
                   const HeldStock& held, double dq, double ds, const Decimals& dec);

// production (135) and the purchase and sales exchanges (119, 120): two grids of goods
bool isProduceType(int billType);
// The table of a production's or an exchange's posted goods lines.
QString produceLineTable(int billType);
// Posts a staged production or exchange bill inside the caller's transaction (postStaged sends them here).
Outcome postProduceStaged(store::Db& db, const Stage& stage, const QString& userId);
namespace producepost {
// `total` split by `weights` at `sumDecimals`, the last share taking the rounding remainder.
std::vector<double> splitCost(double total, const std::vector<double>& weights, int sumDecimals);
}

// on-site service (179): materials issued at cost, money taken against service income, and the
// free services of the sales bills the bill is booked against
bool isServiceType(int billType);
// Posts a staged service bill inside the caller's transaction (postStaged sends it here).
Outcome postServiceStaged(store::Db& db, const Stage& stage, const QString& userId);
// Inside a red reversal: gives the sales bills back the services the post of `billId` used.
// 0, -2 on a database failure.
int reverseServiceUse(sqlite3* h, qint64 billId);

// money bills (171-178, 180, 182-194, 196, 197, 228, 229): the lines in their accounts'
// natural signs, the type's counter account balancing the bill; -8 when nothing can
bool isMoneyPostType(int billType);
// Posts a staged money bill inside the caller's transaction (postStaged sends them here).
Outcome postMoneyStaged(store::Db& db, const Stage& stage, const QString& userId);

// The accounting voucher (181): every line on its subject, balanced; -5002 a barred subject or
// none of the five classes, -161 a line of 0, -182 a partner-linked subject without partner,
// -137 debit and credit differ.
bool isVoucherType(int billType);
Outcome postVoucherStaged(store::Db& db, const Stage& stage, const QString& userId);

// member cards
// A card's member day today: whether its type's discount and price hold on member days only,
// and the points factor (the type's multiple on a member day, 0 where points wait for one).
struct MemberDayState {
    bool memberDay = false;
    double pointsFactor = 1.0;
    int discountRestricted = 0;
    int priceRestricted = 0;
};
MemberDayState memberDayState(sqlite3* h, qint64 cardId);
// Inside the post's transaction, once per bill (CardApplied): the stored value paid or given
// back, the points earned, the counted free items used. A refusal rolls the whole post back.
Outcome applyCardEffects(store::Db& db, const Stage& stage, const QString& userId);
// Inside the post of a member card's receipt or payment: the card's stored value moves by
// `value`, what the bill put on the holder's advance receipt, its gift part by `gift`, with one
// log row of `kind` (2 issue, 3 top-up, 4 withdrawal, 0 or 1 a voucher's spending or refund); -1099 when the card is not the partner's
// card in use or a withdrawal exceeds its balance and overdraft.
Outcome applyCardMoney(store::Db& db, qint64 billId, qint64 cardId, const QString& partner, int kind, double value, double gift,
                       const QString& userId);
// Inside a red reversal's transaction: takes back what posting the bill did to its card.
Outcome reverseCardEffects(store::Db& db, qint64 billId, const QString& userId);

// Raises the ToQuantity of the order and source lines the staged goods lines name (order
// positions 43-45, source positions 46-48) and marks orders delivered in full; inside the post.
// 0, -58 beyond an order with option 57, -2 on a database failure.
int applySourceLinks(sqlite3* h, const Stage& stage);
// The reversal of posted bill `billId` gives back what its lines took of their sources; -101
// when later bills took over its own lines, -2 on a database failure.
int undoSourceLinks(sqlite3* h, qint64 billId);

// Parts issue (141) and return (142) bills made for a repair order: inside the post, the posted
// lines join the order's issued parts at the order's price and its required parts' taken
// quantities follow; inside the red reversal, they leave it again. -1099 with the message when
// the order is gone or past the workshop, -2 on a database failure; nothing for other bills.
Outcome applyRepairIssue(sqlite3* h, qint64 billId, int billType);
Outcome undoRepairIssue(sqlite3* h, qint64 billId, int billType);
// The taken quantities of the order's required parts from the parts it holds: 0, -2 on failure.
int refreshTakenParts(sqlite3* h, qint64 orderId);

// colour/size: writes the staged colour/size rows into the colour/size table of the bill's line
// table, inside the post. 0; -140 when a line's rows do not sum to its base quantity; -2 on a
// database failure.
int writeStagedColorSizeRows(sqlite3* h, const Stage& stage);

// serials
struct SerialEntry {
    QString serial, memo;
};
// A line's serial text: pairs of lines (serial, memo), each ended by CR; blank serials skipped.
std::vector<SerialEntry> parseSerialText(const QString& text);
// A draft line's serials into the draft serial table, replacing that line's earlier ones. 0 / -1.
int storeDraftSerials(sqlite3* h, qint64 billId, qint64 detailId, const QString& text);
// Removes every serial row of a draft. 0 / -1.
int deleteDraftSerials(sqlite3* h, qint64 billId);
// Inside the post, before the stock moves: -53 when a strict-serial line's serials are not its base
// quantity, -52 an incoming serial already in that stock, -51 an outgoing one not there (the serial
// in the partner value of the outcome); then the
// bill's serial rows, the live serials moved and their movement rows. -2 on a database failure.
Outcome postStagedSerials(sqlite3* h, const Stage& stage, const QString& company, const QString& partner,
                          const QString& person, const QString& date);
// Inside a red reversal: the post's serial movements undone, last first, written for the red copy
// `redId` with its line IDs; -51 when a serial that came in has left, -52 when one that went out is back.
Outcome reverseSerials(sqlite3* h, qint64 billId, qint64 redId, const QHash<qint64, qint64>& newLineId);
// Inside a red reversal, after the stock moves are undone: the red copy `redId` gets the cells of
// posted bill `billId` negated under its new line IDs, and the lots' colour/size stock gives back
// what the post moved. 0, -2 on a database failure.
int reverseColorSizeRows(sqlite3* h, qint64 billId, qint64 redId, int billType, const QHash<qint64, qint64>& newLineId);

} // namespace server::bills
