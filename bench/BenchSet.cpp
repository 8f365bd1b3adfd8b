/*
 * Builds an account set holding a simulated shop year up to today, checks its books, and installs
 * copies of it for benchmarks. generate runs a server in a temporary folder, writes the master
 * data straight into the database as SQL, opens the books and lets Year post bills day by day
 * through a BillClient. The finished file is copied to its path and tested by checkInvariants,
 * which compares cached balances with journals. installCopy puts such a file under a server's set
 * name, upgrades its schema and tests it again. Refusals travel up as non-zero codes and end as
 * error text.
 */
#include "bench/BenchSet.h"

#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/posting/Posting.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <sqlite3.h>

#include <cmath>
#include <unistd.h>
#include <random>

namespace benchset {

namespace {

using posttest::BillClient;
using posttest::GoodsLine;
using posttest::kAdmin;
using posttest::kCash;
using posttest::kCompany;

const QString kGenSet = QStringLiteral("demo"); // the name BillClient logs in to
// The SQL inserts this class under IndexID 5, and repairOrder books about one in ten of a paying
// customer's repair items on it.
constexpr int kOwnCustomerClass = 5; // the chain's own customer account class, beside the four a set brings
// Sets both the rows written to AAAACAE and the range repairOrder draws from, so the charge
// numbers run from 1 to 10 in both places.
constexpr int kPlusItems = 10;       // additional charges of the repair desk
// Compared with the first five digits of a goods number, so class 50 is matched as 00050. A set
// with fewer than 50 goods classes has no goods sold by serial number.
constexpr int kSerialClass = 50;     // the goods class sold by serial number
constexpr int kColourClass = 60;     // the goods class received by colour and size
// Bills draw numbers from 1 up to these limits, and flatId turns them into the ids that the SQL
// wrote for the same limits.
constexpr int kDepartments = 10, kColours = 4, kSizes = 5;
// The agents are the 20 customers after the first one, so the set needs at least 21 customers.
constexpr int kAgents = 20;          // customers that sell on consignment

// The books open on 1 January and the bills run up to the current date, so the number of days in a
// set depends on when it is made.
QDate yearStart() { return QDate(QDate::currentDate().year(), 1, 1); }

// The end of the opening period as the user ends it: the openings' capital checked (and booked to
// the paid-in capital when it does not balance), then the books opened on the year's first day,
// which makes the openings the live balances and lets bills post. The result code, 0 when open.
qint64 openBooks(BillClient& c)
{
    // A negative answer to 3064 leads to the 3065 call; with any other answer that step is
    // skipped. A non-zero result of 3065 ends the opening here, before the books are opened on
    // capital that was refused.
    if (c.call(3064, {kAdmin, kCompany, 0}).last().toLongLong() < 0)
        if (const qint64 code = c.call(3065, {kAdmin, kCompany, 0}).last().toLongLong(); code != 0)
            return code;
    const QDate first = yearStart();
    // The year goes in twice, as a number and within the ISO date, both from one QDate so that
    // they agree.
    return c.call(1035, {kAdmin, kCompany, first.year(), first.toString(Qt::ISODate), 1, 0}).last().toLongLong();
}

// Classes and goods, partners, warehouses, employees, vehicles, member cards and repair items:
// master data, which no posting writes.
QString masterDataSql(const Options& o)
{
    // The SQL and Year share one layout: the first fifth of the partners, by integer division, are
    // suppliers and the rest customers. With 500 partners, indexes 0 to 99 supply and 100 to 499
    // buy. Card i belongs to partner 100 + i, so there must be fewer cards than customers. At
    // least five partners are needed, or the modulo terms have no divisor.
    const int goods = o.goodsClasses * o.goodsPerClass, partners = o.partnerClasses * o.partnersPerClass;
    // Named marks rather than arg(): printf's %05d would read as a mark.
    return QStringLiteral(
               "UPDATE AAAAAEO SET NodeSum = {WAREHOUSES} WHERE SelfID = '00000';"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {WAREHOUSES}) "
               "INSERT INTO AAAAAEO (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
               "SELECT printf('%05d', i), '00000', 'K' || i, '门店仓' || i, 0, 1 FROM n;"
               "UPDATE AAAAAFT SET NodeSum = {GOODSCLASSES} WHERE SelfID = '00000';"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {GOODSCLASSES}) "
               "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
               "SELECT printf('%05d', i), '00000', 'C' || i, '品类' || i, {PERCLASS}, 1 FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {GOODS} - 1) "
               "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, Bopomofo, BarCode, UnitName0, NodeSum, NodeIndex, "
               "PriceRetail, IntoPrice, CostingMode) "
               "SELECT printf('%05d%05d', i / {PERCLASS} + 1, i % {PERCLASS} + 1), printf('%05d', i / {PERCLASS} + 1), 'G' || i, '商品' || i, 'SP' || i, "
               "printf('69%011d', i), '个', 0, 2, 10 + i % 90, 6 + (i % 90) * 0.6, 0 FROM n;"
               "UPDATE AAAAAFT SET ParentIndexID = (SELECT p.IndexID FROM AAAAAFT p WHERE p.SelfID = AAAAAFT.ParentID);"
               "UPDATE AAAAABY SET NodeSum = {PARTNERCLASSES} WHERE SelfID = '00000';"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {PARTNERCLASSES}) "
               "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
               "SELECT printf('%05d', i), '00000', 'P' || i, '往来类' || i, {PERPARTNERCLASS}, 1 FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {PARTNERS} - 1) "
               "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
               "SELECT printf('%05d%05d', i / {PERPARTNERCLASS} + 1, i % {PERPARTNERCLASS} + 1), printf('%05d', i / {PERPARTNERCLASS} + 1), 'U' || i, "
               "CASE WHEN i < {PARTNERS} / 5 THEN '供应商' ELSE '客户' END || i, 0, 2 FROM n;"
               "UPDATE AAAAABY SET ParentIndexID = (SELECT p.IndexID FROM AAAAABY p WHERE p.SelfID = AAAAABY.ParentID);"
               "UPDATE AAAAADG SET NodeSum = {EMPLOYEES} WHERE SelfID = '00000';"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {EMPLOYEES}) "
               "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
               "SELECT printf('%05d', i), '00000', 'E' || i, '职员' || i, 0, 1 FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {VEHICLES}) "
               "INSERT INTO AAAABZI (SelfID, ParentID, CodeName, LongName, ClientID, VINNumber, NodeSum, NodeIndex) "
               "SELECT printf('%05d', i), '00000', printf('京A%05d', i), '车辆' || i, "
               "printf('%05d%05d', ({PARTNERS} / 5 + i % ({PARTNERS} - {PARTNERS} / 5)) / {PERPARTNERCLASS} + 1, ({PARTNERS} / 5 + i % ({PARTNERS} - {PARTNERS} / 5)) % {PERPARTNERCLASS} + 1), "
               "printf('LVIN%013d', i), 0, 1 FROM n;"
               "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(1, '储值卡', 100, 1);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {CARDS}) "
               "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney) "
               "SELECT i, 1, printf('V%06d', i), 0, printf('%05d%05d', ({PARTNERS} / 5 + i) / {PERPARTNERCLASS} + 1, ({PARTNERS} / 5 + i) % {PERPARTNERCLASS} + 1), 0 FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
               "INSERT INTO AAAACAI(CodeName, LongName) SELECT 'J' || i, '维修项目' || i FROM n;"
               "INSERT INTO AAAABXD(IndexID, CodeName, LongName, AccountCode) VALUES({OWNCLASS}, 'KH', '客户账', 'C');"
               "UPDATE AAAAABS SET NodeSum = {DEPARTMENTS} WHERE SelfID = '00000';"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {DEPARTMENTS}) "
               "INSERT INTO AAAAABS (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
               "SELECT printf('%05d', i), '00000', 'D' || i, '部门' || i, 0, 1 FROM n;"
               "UPDATE AAAAACC SET NodeSum = {COLOURS} WHERE SelfID = '00000';"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {COLOURS}) "
               "INSERT INTO AAAAACC (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
               "SELECT printf('%05d', i), '00000', 'Y' || i, '颜色' || i, 0, 1 FROM n;"
               "UPDATE AAAAAEC SET NodeSum = {SIZES} WHERE SelfID = '00000';"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {SIZES}) "
               "INSERT INTO AAAAAEC (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
               "SELECT printf('%05d', i), '00000', 'M' || i, '尺码' || i, 0, 1 FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {PLUSITEMS}) "
               "INSERT INTO AAAACAE(IndexID, CodeName, LongName, CostPrice, Price, Unit, deleted) "
               "SELECT i, 'F' || i, '附加费' || i, 5 * i, 10 * i, '次', 0 FROM n;"
               // Stock limits on one goods in eight: the parts assays find some beyond them.
               "UPDATE AAAAAFT SET WarningDown = CASE WHEN IndexID % 16 = 0 THEN 1000 ELSE 0 END, "
               "WarningUP = CASE WHEN IndexID % 16 = 8 THEN 1 ELSE 0 END WHERE NodeSum = 0;"
               // The cars' insurance runs a year from a day of the last year, with an insurer of
               // the suppliers; they run 1,000 to 3,000 km a month.
               "UPDATE AAAABZI SET InsureID = printf('%05d%05d', (IndexID % ({PARTNERS} / 5)) / {PERPARTNERCLASS} + 1, "
               "(IndexID % ({PARTNERS} / 5)) % {PERPARTNERCLASS} + 1), InsureNo = printf('BD%08d', IndexID), "
               "InsureBDate = date('now', 'start of year', '-1 year', '+' || (IndexID % 365) || ' days'), "
               "InsureEDate = date('now', 'start of year', '+' || (IndexID % 365) || ' days'), "
               "MileagePerMonth = 1000 + IndexID % 2001, MonthMileage = 1000 + IndexID % 2001, MileageOnSale = 0, "
               "SaleDate = date('now', 'start of year', '-1 year', '+' || (IndexID % 365) || ' days') WHERE SelfID <> '00000';"
               // The maintenance standard: every 5,000 km or 180 days, whichever comes first.
               "INSERT INTO AAAABZO(IndexID, AllFit, RepairID, rCodeName, rLongName, BreakMileage, BreakTime, SumTo, Quantity, "
               "WorkTypeName, ExeStandard, deleted) VALUES(1, 1, 1, 'J1', '维修项目1', 5000, '180', 300, 1, '保养', '2', 0);")
        .replace(QStringLiteral("{WAREHOUSES}"), QString::number(o.warehouses))
        .replace(QStringLiteral("{GOODSCLASSES}"), QString::number(o.goodsClasses))
        .replace(QStringLiteral("{PERCLASS}"), QString::number(o.goodsPerClass))
        .replace(QStringLiteral("{GOODS}"), QString::number(goods))
        .replace(QStringLiteral("{PARTNERCLASSES}"), QString::number(o.partnerClasses))
        .replace(QStringLiteral("{PERPARTNERCLASS}"), QString::number(o.partnersPerClass))
        .replace(QStringLiteral("{PARTNERS}"), QString::number(partners))
        .replace(QStringLiteral("{EMPLOYEES}"), QString::number(o.employees))
        .replace(QStringLiteral("{VEHICLES}"), QString::number(o.vehicles))
        .replace(QStringLiteral("{CARDS}"), QString::number(o.cards))
        .replace(QStringLiteral("{OWNCLASS}"), QString::number(kOwnCustomerClass))
        .replace(QStringLiteral("{PLUSITEMS}"), QString::number(kPlusItems))
        .replace(QStringLiteral("{DEPARTMENTS}"), QString::number(kDepartments))
        .replace(QStringLiteral("{COLOURS}"), QString::number(kColours))
        .replace(QStringLiteral("{SIZES}"), QString::number(kSizes));
}

// Turns an index from 0 into a two-level id: five digits for the class and five for the place in
// it, both counted from 1. With 100 per class, index 205 gives 0000300006. The result must equal
// the printf in the SQL, since bills name the master rows by this id.
QString treeId(int index, int perClass) { return QStringLiteral("%1%2").arg(index / perClass + 1, 5, 10, QLatin1Char('0')).arg(index % perClass + 1, 5, 10, QLatin1Char('0')); }
// Takes a number from 1, unlike treeId: 7 becomes 00007. The id 00000 belongs to the root rows, so
// 0 is not a usable number here.
QString flatId(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

// One simulated shop day after another: bills of every family, each sent as the window sends it.
class Year {
public:
    // Keeps references to the client and the options, so both must outlive this object. The seed
    // fixes the series of draws; adding or moving one draw shifts those after it and so changes
    // the rest of the year.
    Year(BillClient& c, const Options& o) : c(c), o(o), rng(o.seed) {}

    bool run(QString* error);
    // run compares lines with its daily target to know when a day is full, so a bill method that
    // stores lines has to raise it.
    qint64 lines = 0, bills = 0;

private:
    // Gives 0 to n - 1, so n must be at least 1. Callers that pick from a list test first that it
    // holds something.
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }
    // Both ends are included: between(1, 6) can give 1 as well as 6.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Popular goods sell more: a skewed pick over the catalogue.
    QString goods()
    {
        const int n = o.goodsClasses * o.goodsPerClass;
        // Squaring an even draw crowds the picks towards the low indexes. With 1,000 goods a draw
        // of 0.5 gives index 250, so half of the picks fall on the first quarter of the catalogue.
        // The remainder keeps the index below n should rounding reach it.
        const double u = std::uniform_real_distribution<double>(0, 1)(rng);
        return treeId(int(std::pow(u, 2.0) * n) % n, o.goodsPerClass);
    }
    // Prices are worked out from the goods number instead of being read from the database, so both
    // formulas must stay equal to PriceRetail and IntoPrice in the SQL. Index 95 gives 10 + 5 = 15
    // for retail and 6 + 5 * 0.6 = 9 for buying.
    double retailPrice(const QString& g) const { return 10 + goodsIndex(g) % 90; }
    double buyPrice(const QString& g) const { return 6 + (goodsIndex(g) % 90) * 0.6; }
    // The reverse of treeId: with 100 goods per class, 0000300006 gives (3 - 1) * 100 + 6 - 1 =
    // 205.
    int goodsIndex(const QString& g) const { return (g.left(5).toInt() - 1) * o.goodsPerClass + g.mid(5).toInt() - 1; }
    int partnerCount() const { return o.partnerClasses * o.partnersPerClass; }
    // Draws from the first fifth of the partners, and customer() starts right behind it, so the
    // two cannot give the same partner. This is the split the master data uses for its names.
    QString supplier() { return treeId(pick(partnerCount() / 5), o.partnersPerClass); }
    QString customer() { return treeId(partnerCount() / 5 + pick(partnerCount() - partnerCount() / 5), o.partnersPerClass); }
    QString warehouse() { return flatId(1 + pick(o.warehouses)); }
    QString employee() { return flatId(1 + pick(o.employees)); }

    QList<GoodsLine> goodsLines(int n, bool buying)
    {
        QList<GoodsLine> out;
        // Each line is drawn on its own, so one bill may name the same goods twice; takeSerials
        // allows for that. Tax is 0, which makes the amount plain quantity times price.
        for (int i = 0; i < n; ++i) {
            const QString g = goods();
            const double q = between(1, buying ? 40 : 5);
            const double p = buying ? buyPrice(g) : retailPrice(g);
            // A return's cost when it names no source line: the purchase price.
            out.append({g, q, p, q * p, 0, buyPrice(g)});
        }
        return out;
    }

    // Master, its lines and the post in two round trips; the post's code.
    // The goods lines' serial texts (serial, CR, memo, CR for each), by line; `send` takes them.
    QStringList lineSerials;

    // Master, its lines and the post in two round trips; the post's code. A draft (`post`
    // false) is stored as the window saves one, and not posted.
    qint64 send(int type, const QString& partner, const QString& stock, const QList<GoodsLine>& goodsLines,
                const QList<QVariantList>& moreLines = {}, const QString& stock2 = QString(), double total = 0, bool post = true)
    {
        // Taken and cleared in one step, so the serials belong to this bill alone and a refused
        // master leaves none behind for the next one.
        const QStringList serials = std::exchange(lineSerials, {});
        // The total argument is a starting value. Money bills have no goods lines and pass their
        // amount in; the others start at 0 and gather it here. Payment lines in moreLines are not
        // added.
        for (const GoodsLine& g : goodsLines)
            total += g.amount + g.tax;
        // Both fields stay in the client from bill to bill, so they are set anew here; without a
        // second warehouse stock2 becomes empty again.
        c.stock2 = stock2;
        c.person = employee();
        // A bill to be posted is stored with state 3 and a draft with 1. The master and its goods
        // lines get the same value.
        const int state = post ? 3 : 1;
        // The master goes alone and first, because its reply holds the bill id that the lines and
        // the post have to name.
        const qint64 id = c.call(1006, c.masterArgs(type, state, partner, stock, total, 0, day)).last().toLongLong();
        if (id <= 0)
            return id;
        QList<std::pair<int, QVariantList>> batch;
        for (int i = 0; i < goodsLines.size(); ++i) {
            QVariantList a = c.goodsLineArgs(id, type, partner, stock, goodsLines[i], state);
            // Position 35 of a line's arguments takes the serial text. A line without serials
            // keeps what goodsLineArgs put there, and a bill may come with no serial entries at
            // all.
            if (i < serials.size() && !serials[i].isEmpty())
                a[35] = serials[i];
            batch.append({1007, a});
        }
        for (QVariantList l : moreLines) {
            // These lines were built before the bill existed and carry 0 as their bill; position 2
            // is where the real id goes.
            l[2] = id;
            batch.append({1007, l});
        }
        const QList<std::pair<QString, QString>> cells = std::exchange(lineCells, {});
        const QVariantList postArgs{kAdmin, kCompany, QStringLiteral("QX"), id, type, 1, 0, -9999, QString(), QString(), QString(), QString()};
        // Colour/size cells name their line: the lines go first, the cells and the post after.
        const bool split = post && !cells.isEmpty();
        // Without cells the post closes the same batch as the lines, which is what keeps the bill
        // to two round trips.
        if (post && !split)
            batch.append({1033, postArgs});
        QList<QVariantList> r = c.callBatch(batch);
        // Checks the line replies and leaves out the post's reply when it is in this batch. For
        // three goods lines, one payment and the post there are five replies, and i runs from 0 to
        // 3. A negative value at position 71 is a refused line.
        for (int i = 0; i + (post && !split ? 1 : 0) < r.size(); ++i)
            if (r[i].value(71).toLongLong() < 0)
                return r[i].value(71).toLongLong();
        lastBill = id;
        lastLines.clear();
        // The goods lines were put in the batch before the extra lines, so reply i belongs to
        // goods line i; position 70 is the id of the stored line.
        for (int i = 0; i < goodsLines.size(); ++i)
            lastLines << r[i].value(70).toLongLong();
        // A draft leaves before the counters, so it does not fill the day's target.
        if (!post)
            return 0;
        if (split) {
            QList<std::pair<int, QVariantList>> more;
            // lineCells runs parallel to the goods lines and holds an empty pair where a line has
            // no colour and size. Those are skipped, while the index keeps pointing at the right
            // line id and quantity.
            for (int i = 0; i < cells.size() && i < goodsLines.size(); ++i)
                if (!cells[i].first.isEmpty())
                    more.append({1504, {kAdmin, kCompany, id, lastLines[i], cells[i].first, cells[i].second, goodsLines[i].qty, QString(), 0}});
            more.append({1033, postArgs});
            r = c.callBatch(more);
            // The last reply is the post's and is read below. A cell answers 0 when it is
            // accepted, so any other value ends the bill, whereas the line replies above count as
            // refused only when negative.
            for (int i = 0; i + 1 < r.size(); ++i)
                if (const qint64 code = r[i].last().toLongLong(); code != 0)
                    return code;
        }
        // Payment and product lines count towards the target just as goods lines do.
        lines += goodsLines.size() + moreLines.size();
        ++bills;
        // The post is the last command of whichever batch was sent last, so its reply is the last
        // one in both cases, with the code at position 7.
        return r.last().value(7).toLongLong();
    }
    // Valid until the next send, so callers that need the bill or its lines read them right after
    // their own call.
    qint64 lastBill = 0;      // the bill `send` stored last
    QList<qint64> lastLines;  // and its goods lines
    QList<std::pair<QString, QString>> lineCells; // the goods lines' colour and size, by line; `send` takes them

    // The goods of one class carry serial numbers: each unit received gets one, a sale takes
    // the warehouse's oldest ones (a line of more units than the warehouse holds serials of sells
    // what it holds).
    bool serialGoods(const QString& g) const { return g.left(5) == flatId(kSerialClass); }
    QString serialKey(const QString& stock, const QString& g) const { return stock + u'|' + g; }
    // The memo stays empty, so each serial is followed by two carriage returns: two serials give
    // SN000000001, CR, CR, SN000000002, CR, CR. purchase splits the text at the same pair to get
    // the list back.
    static QString serialText(const QStringList& serials)
    {
        QString t;
        for (const QString& s : serials)
            t += s + QStringLiteral("\r\r");
        return t;
    }
    void newSerials(const QList<GoodsLine>& g)
    {
        // Adds an entry for each line, an empty one for goods without serials, because send
        // matches texts to lines by index.
        for (const GoodsLine& l : g) {
            QStringList s;
            if (serialGoods(l.ware))
                for (int i = 0; i < int(l.qty); ++i)
                    s << QStringLiteral("SN%1").arg(++serialCount, 9, 10, QLatin1Char('0'));
            lineSerials << serialText(s);
        }
    }
    QList<QStringList> takeSerials(const QString& stock, QList<GoodsLine>& g)
    {
        QList<QStringList> taken;
        QHash<QString, int> used;
        for (GoodsLine& l : g) {
            QStringList s;
            if (serialGoods(l.ware)) {
                // The stock list is not shortened here; used remembers how many serials earlier
                // lines of this bill have claimed. With 4 in stock and two lines of 3, the first
                // takes 3 and the second min(3, 4 - 3) = 1.
                const QStringList& live = liveSerials[serialKey(stock, l.ware)];
                int& from = used[l.ware];
                const int n = std::min(int(l.qty), int(live.size()) - from);
                if (n > 0) {
                    s = live.mid(from, n);
                    from += n;
                    // Quantity and amount are cut to the serials found, since a line must not sell
                    // more units than it names. A line that finds none is left as drawn and goes
                    // without serials.
                    l.qty = n;
                    l.amount = l.qty * l.price;
                }
            }
            taken << s;
            lineSerials << serialText(s);
        }
        return taken;
    }

    QVariantList money(int type, int orientation, const QString& account, const QString& partner, double amount)
    {
        // The bill is passed as 0 because the line is built before its master is stored; send,
        // cardTopUp and tillSale write the id into position 2 afterwards. The date comes from the
        // day being simulated.
        QVariantList a = c.moneyLineArgs(0, type, orientation, account, partner, amount);
        a[29] = day;
        return a;
    }

    // A trade bill of goods lines `g` with `p`, paid in cash (`share` of its amount) when `pays`.
    qint64 trade(int type, const QString& p, const QList<GoodsLine>& g, bool pays, double share, const QString& stock)
    {
        double total = 0;
        for (const GoodsLine& l : g)
            total += l.amount;
        QList<QVariantList> pay;
        // Rounded to cents, because shares and sums of prices such as 3 * 6.6 leave binary tails
        // that would go into the payment.
        if (pays)
            pay.append(money(type, 1010, kCash, p, std::round(total * share * 100) / 100));
        return send(type, p, stock, g, pay);
    }

    qint64 sale(int type)
    {
        const QString p = customer();
        QList<GoodsLine> g = goodsLines(type == 115 ? between(1, 6) : between(1, 2), false);
        // Only type 115 can be paid at once. Two in three are, and half of those pay half, so a
        // third are paid in full, a third by half and a third not at all.
        const bool pays = type == 115 && pick(3) > 0;
        const double share = pays && pick(2) == 0 ? 0.5 : 1.0;
        const QString stock = warehouse();
        // Has to run before trade, since it shortens quantities and fills lineSerials, which send
        // takes.
        const QList<QStringList> sold = type == 115 ? takeSerials(stock, g) : QList<QStringList>{};
        const qint64 code = trade(type, p, g, pays, share, stock);
        // A wholly unpaid sale becomes a debt that moneyBill may settle. It is recorded after the
        // post has succeeded and before another send replaces lastBill and lastLines. The amounts
        // are those left after takeSerials.
        if (code == 0 && type == 115 && !pays && !g.isEmpty())
            openSales.append({p, lastBill, lastLines.value(0), g[0].amount, total(g)});
        // The serials leave the stock list only once the post has gone through, so a refused sale
        // does not use them up.
        if (code == 0)
            for (int i = 0; i < sold.size(); ++i)
                if (!sold[i].isEmpty()) {
                    QStringList& live = liveSerials[serialKey(stock, g[i].ware)];
                    for (const QString& s : sold[i])
                        live.removeOne(s);
                }
        return code;
    }

    // A sales bill the shop keeps as a draft for its prices to be set: the last two days'.
    qint64 saleDraft()
    {
        const QString p = customer();
        // Stored with post set to false, so it takes no serials and leaves the lists of stock and
        // open sales alone.
        return send(115, p, warehouse(), goodsLines(between(1, 6), false), {}, QString(), 0, false);
    }

    // A receipt (112) into a warehouse, or a return (113) of goods a receipt once brought into
    // the same warehouse: goods go back only from where they came in.
    qint64 purchase(int type)
    {
        const QString p = supplier(), stock = warehouse();
        QList<GoodsLine> g = goodsLines(type == 112 ? between(3, 12) : between(1, 3), true);
        // A reference into the hash that is used until the end of the method, so nothing in
        // between may insert another warehouse into received.
        Received& came = received[stock];
        // A return picks among goods received in this warehouse. When there are none yet, an
        // ordinary receipt is made instead, with a supplier and warehouse drawn afresh.
        if (type == 113) {
            if (came.goods.isEmpty())
                return purchase(112);
            for (GoodsLine& l : g) {
                // Changing the goods makes the price, amount and cost of the drawn line stale, so
                // all three are worked out again; only the quantity is kept.
                l.ware = came.goods.at(pick(int(came.goods.size())));
                l.price = buyPrice(l.ware);
                l.amount = l.qty * l.price;
                l.costPrice = l.price;
            }
        }
        if (type == 112) {
            newSerials(g);
            // One pair for each line, empty outside the colour class, in the order send expects.
            // Only receipts fill it, so other bills find it empty and post in one batch.
            for (const GoodsLine& l : g)
                lineCells.append(l.ware.left(5) == flatId(kColourClass)
                                     ? std::pair{flatId(1 + pick(kColours)), flatId(1 + pick(kSizes))}
                                     : std::pair<QString, QString>{});
        }
        // send empties lineSerials, so a copy is kept here to enter the new serials in stock after
        // the post.
        const QStringList serials = lineSerials;
        // Half of the receipts are paid in cash in full; returns carry no payment.
        const qint64 code = trade(type, p, g, type == 112 && pick(2) > 0, 1.0, stock);
        if (code == 0 && type == 112)
            for (int i = 0; i < g.size(); ++i) {
                const GoodsLine& l = g[i];
                // seen keeps a goods number from entering the list twice, so repeated receipts do
                // not raise its chance of being picked for a return.
                if (!came.seen.contains(l.ware)) {
                    came.seen.insert(l.ware);
                    came.goods.append(l.ware);
                }
                // Appended at the end, which keeps the list in order of receipt; takeSerials reads
                // it from the front and so sells the oldest first.
                if (!serials[i].isEmpty())
                    liveSerials[serialKey(stock, l.ware)] << serials[i].split(QStringLiteral("\r\r"), Qt::SkipEmptyParts);
            }
        return code;
    }

    qint64 transfer()
    {
        const QString from = warehouse();
        QString to = warehouse();
        // Moves on to the next warehouse and wraps at the last one: with three warehouses, 3
        // becomes 3 % 3 + 1 = 1. With a single warehouse both ends stay the same.
        if (to == from)
            to = flatId(from.toInt() % o.warehouses + 1);
        // 136: the sending warehouse is the second one, the goods arrive in the first.
        return send(136, QString(), to, goodsLines(between(2, 8), false), {}, from);
    }

    qint64 production()
    {
        const QString w = warehouse();
        QList<GoodsLine> materials = goodsLines(2, true);
        QList<QVariantList> product;
        // The product has price and amount 0, so the bill's total comes from the materials alone.
        GoodsLine made{goods(), double(between(1, 3)), 0, 0, 0};
        QVariantList a = c.goodsLineArgs(0, 135, QString(), w, made);
        // Position 30 is what sets the product line apart from the two material lines, which keep
        // the value goodsLineArgs gives them. The line's bill id is still 0 and is filled in by
        // send.
        a[30] = 1002;
        product.append(a);
        return send(135, QString(), w, materials, product, w);
    }

    static double total(const QList<GoodsLine>& g)
    {
        // Includes the tax, as send does when it adds up the master's total, so an open sale is
        // remembered with the amount on its bill.
        double t = 0;
        for (const GoodsLine& l : g)
            t += l.amount + l.tax;
        return t;
    }

    // A receipt or a payment. Half the receipts come from a customer owing for a sale on credit,
    // and settle part of it: by the bill, or by its first goods line.
    qint64 moneyBill()
    {
        const bool receipt = pick(2) == 0;
        const int type = receipt ? 171 : 172;
        const bool settles = receipt && !openSales.isEmpty() && pick(2) == 0;
        // The sale is taken off the list when it is chosen, so it is settled at most once, even if
        // only in part.
        const OpenSale open = settles ? openSales.takeAt(pick(int(openSales.size()))) : OpenSale{};
        const QString p = settles ? open.partner : receipt ? customer() : supplier();
        // The receipt's amount is drawn without regard to the debt; the part that settles it is
        // worked out below.
        const double amount = between(50, 3000);
        if (const qint64 code = send(type, p, QString(), {}, {money(type, 1001, kCash, p, amount)}, QString(), amount); code != 0 || !settles)
            return code;
        const bool byLine = pick(2) == 0;
        // Settles half the debt in whole units, but no more than was received. A debt of 75 gives
        // floor(37.5) = 37, which leaves 38 open. A result below 1 settles nothing, and the
        // receipt stands on its own.
        const double settled = std::min(amount, std::floor((byLine ? open.lineAmount : open.amount) / 2));
        if (settled < 1)
            return 0;
        // The two calls have different layouts: by line, the goods line and the type 115 are named
        // as well. Both need lastBill, the receipt just posted, and both pass the settled part
        // together with what remains.
        const QVariantList args = byLine ? QVariantList{kAdmin, kCompany, QStringLiteral("M"), 1, p, open.bill, open.line, 115, QString(), lastBill,
                                                        0.0, settled, 0.0, open.lineAmount - settled, 1, QString(), 0}
                                         : QVariantList{kAdmin, kCompany, QStringLiteral("M"), 1, p, open.bill, lastBill, settled,
                                                        open.amount - settled, 1, QString(), 0};
        return c.call(byLine ? 30018 : 1019, args).last().toLongLong();
    }

    // A cash expense of a department.
    qint64 expense()
    {
        const double amount = between(20, 800);
        // The department is client state that send does not reset, so it is cleared below;
        // otherwise the bills that follow would carry it too.
        c.department = flatId(1 + pick(kDepartments));
        // Two lines of one amount, the expense account with 1001 and the cash account with 1010.
        // There are no goods lines, so the amount is also handed over as the bill's total.
        const qint64 code = send(173, QString(), QString(), {}, {money(173, 1001, expenseAccount, QString(), amount), money(173, 1010, kCash, QString(), amount)},
                                 QString(), amount);
        c.department.clear();
        return code;
    }

    // Goods sent to an agent on consignment (151), or what an agent holds settled as sold (152).
    qint64 consignment()
    {
        const QString agent = treeId(partnerCount() / 5 + 1 + pick(kAgents), o.partnersPerClass);
        // A reference into the hash, created empty for an agent met for the first time; such an
        // agent is sent goods before anything can be settled.
        QList<std::pair<QString, double>>& holds = consigned[agent];
        if (holds.isEmpty() || pick(2) == 0) {
            const QList<GoodsLine> g = goodsLines(between(1, 4), false);
            const qint64 code = send(151, agent, warehouse(), g);
            // The goods count as held by the agent only after the post has succeeded.
            if (code == 0)
                for (const GoodsLine& l : g)
                    holds.append({l.ware, l.qty});
            return code;
        }
        const int i = pick(int(holds.size()));
        const auto [ware, held] = holds.takeAt(i);
        // Settles half of what is held, in whole units and at least one: 5 held gives 2 and puts 3
        // back, while 1 held is settled completely and leaves the list.
        const double q = std::max(1.0, std::floor(held / 2)), price = retailPrice(ware);
        if (q < held)
            holds.append({ware, held - q});
        return send(152, agent, QString(), {{ware, q, price, q * price, 0, buyPrice(ware)}});
    }

    // A top-up of a member card: the card dialog's money bill, then its card transaction.
    qint64 cardTopUp()
    {
        const int card = 1 + pick(o.cards);
        // Must follow the rule by which the SQL gives card i its ClientID, partner a fifth of the
        // count plus i, so that the bill names the card's own holder.
        const QString holder = treeId(partnerCount() / 5 + card, o.partnersPerClass);
        const double amount = between(1, 10) * 100;
        // This bill does not go through send: its master has state 2 instead of 3 and names the
        // card at position 26.
        QVariantList m = c.masterArgs(171, 2, holder, QString(), amount, 0, day);
        m[26] = card;
        m[45] = 1;
        const qint64 id = c.call(1006, m).last().toLongLong();
        if (id <= 0)
            return id;
        QVariantList l = money(171, 1001, kCash, holder, amount);
        l[2] = id;
        // The post follows the line in the same batch. The two replies are judged differently, the
        // line by position 71 and the post by position 7.
        const QList<QVariantList> r = c.callBatch(
            {{1007, l},
             {1033, {kAdmin, kCompany, QStringLiteral("QX"), id, 171, 1, 0, -9999, QString(), QString(), QString(), QString()}}});
        if (r[0].value(71).toLongLong() < 0)
            return r[0].value(71).toLongLong();
        if (const qint64 code = r[1].value(7).toLongLong(); code != 0)
            return code;
        // Sent only after the money bill has posted, because it names that bill by its id.
        // checkInvariants later compares each card's balance with its latest log row.
        const qint64 log = c.call(1346, {kAdmin, kCompany, QString(), 3, 171, id, QString(), card, holder, kCash, kAdmin, kAdmin, 0, 0,
                                         0, 0, amount, day, 1, QStringLiteral("持卡人"), QString(), QStringLiteral("柜台"), 0})
                               .last()
                               .toLongLong();
        ++bills;
        ++lines;
        // This call answers with a number above 0 when it succeeds, while run takes anything but 0
        // as a refusal, so success is turned into 0 here.
        return log > 0 ? 0 : log;
    }

    // A till sale kept by the till (mode 0): master, lines and cash in one round trip with the
    // completion; the day's till sales are settled into sales bills at the day's end.
    qint64 tillSale()
    {
        const QList<GoodsLine> g = goodsLines(between(1, 5), false);
        double total = 0;
        for (const GoodsLine& l : g)
            total += l.amount;
        const QString stock = flatId(1 + pick(o.warehouses));
        // The till sales of one run all go to the single retail partner that run draws at its
        // start.
        QVariantList m = c.masterArgs(117, 3, retailPartner, stock, total, -100, day);
        const qint64 id = c.call(1006, m).last().toLongLong();
        if (id <= 0)
            return id;
        QList<std::pair<int, QVariantList>> batch;
        for (const GoodsLine& l : g)
            batch.append({1007, c.goodsLineArgs(id, 117, retailPartner, stock, l)});
        // The cash line covers the whole total. Like the others it is built without a bill id, and
        // gets it on the next line.
        QVariantList cash = money(117, 1010, kCash, retailPartner, total);
        cash[2] = id;
        batch.append({1007, cash});
        // These two follow the lines and the cash, so the whole content of the bill is stored
        // before they act on it.
        batch.append({3052, {kAdmin, kCompany, 117, id, 0}});
        batch.append({1046, {kAdmin, kCompany, id, 117, 0}});
        const QList<QVariantList> r = c.callBatch(batch);
        // Counted from the end because the number of lines varies: the reply to 3052 is the one
        // tested, with that of 1046 behind it. Another command added to the batch would move this
        // position.
        if (const qint64 code = r[r.size() - 2].last().toLongLong(); code != 0)
            return code;
        lines += g.size() + 1;
        ++bills;
        return 0;
    }

    qint64 settleTill()
    {
        // Covers the current day alone, so run has to call it before the date moves on.
        return c.call(1042, {kAdmin, kCompany, day, day, 0, day, 0, 0, 0, 0, 0, QString(), QString(), QString(), QString(), 0})
            .last()
            .toLongLong();
    }

    QVariantList repairArgs(int count, std::initializer_list<std::pair<int, QVariant>> set)
    {
        // Builds a long argument list from its few filled positions and leaves the rest as empty
        // text. repairArgs(7, {{2, stage}, {3, 50}}) gives user, company, stage, 50, two blanks
        // and 0. Positions must be below count.
        QVariantList a;
        for (int i = 0; i < count; ++i)
            a << QString();
        for (const auto& s : set)
            a[s.first] = s.second;
        // Written after the caller's values, so the first two positions and the last one are fixed
        // whatever the set contains.
        a[0] = kAdmin;
        a[1] = kCompany;
        a[count - 1] = 0;
        return a;
    }

    // Who pays a repair order's charges: the customer (7 of 10, one item in ten on the chain's own
    // customer class), the own fleet (1 in 10, a quarter of it rework), the maker's warranty or an
    // insurer (1 in 10 each).
    struct Payer {
        // Runs from 1 to 4 and is used as the account class of the items, charges and parts of the
        // order.
        int accountType;
        // At most one of these is filled: iClient for type 2, wClient for type 3 and pClient for
        // type 4. The order data sends the car's owner where pClient is empty.
        QString iClient, wClient, pClient;
        bool rework;
    };
    Payer payer(const QString& owner)
    {
        // One draw decides: 7, 8 and 9 are the three special payers, and 0 to 6 fall through to
        // the customer.
        const int k = pick(10);
        if (k == 7)
            return {2, owner, QString(), QString(), pick(4) == 0};
        if (k == 8)
            return {3, QString(), supplier(), QString(), false};
        if (k == 9)
            return {4, QString(), QString(), supplier(), false};
        return {1, QString(), QString(), QString(), false};
    }

    // A repair order of a vehicle: header, order data, check-in state, repair items of the
    // payer's account class (a car wash among them on one order in eight), on one in five an
    // additional charge, on half of them parts issued from a warehouse, on one in ten a part
    // requested and still wanting; committed. The order then goes as far as its workshop takes it.
    qint64 repairOrder()
    {
        const int car = 1 + pick(o.vehicles);
        // Read from the database so that the order names the owner the SQL gave the car. The order
        // data needs the car's IndexID, which is a different key from its SelfID.
        const QString owner = store::scalar(db, QStringLiteral("SELECT ClientID FROM AAAABZI WHERE SelfID = ?"), {flatId(car)}).toString();
        const qint64 carIndex = store::scalar(db, QStringLiteral("SELECT IndexID FROM AAAABZI WHERE SelfID = ?"), {flatId(car)}).toLongLong();
        const QString when = day + QStringLiteral(" 09:00:00");
        const QString worker = employee();
        const Payer p = payer(owner);
        // Of 20 orders 4 stay checked in, 2 completed, 2 settled and 1 paid but not released.
        static const int kLastStep[20] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
        // Drawn before the repair items, because an item gets its completion time only if the
        // order will reach step 1.
        const int last = kLastStep[pick(20)];
        // The reply gives the id of the stage record. Everything in the batch below hangs on that
        // id, so this call has to go out by itself.
        const qint64 stage = c.call(10051, repairArgs(21, {{2, when}, {3, QStringLiteral("WX%1").arg(++repairs, 7, 10, QLatin1Char('0'))},
                                                           {4, 251}, {7, owner}, {8, worker}, {9, 12}}))
                                 .last()
                                 .toLongLong();
        if (stage <= 0)
            return stage;
        QList<std::pair<int, QVariantList>> batch;
        batch.append({10010, repairArgs(60, {{2, stage}, {3, when}, {5, 2}, {6, carIndex}, {7, QStringLiteral("在修")}, {13, owner},
                                             {14, p.iClient}, {15, 10000 + pick(90000)}, {19, QStringLiteral("保养")}, {26, p.wClient},
                                             {37, p.pClient.isEmpty() ? owner : p.pClient}})});
        batch.append({10207, repairArgs(7, {{2, stage}, {3, between(10, 90)}, {5, QStringLiteral("正常")}})});
        // Two to six items; when the order includes a car wash, the first item is the one replaced
        // by it.
        const int items = between(2, 6);
        const bool wash = pick(8) == 0;
        for (int i = 0; i < items; ++i) {
            const double price = between(20, 400);
            // Only orders paid by the customer can have items on class 5; fleet, warranty and
            // insurance orders keep their own type throughout.
            const int type = p.accountType == 1 && pick(10) == 0 ? kOwnCustomerClass : p.accountType;
            const bool washing = wash && i == 0;
            // Planned to be done by 17:00; one completed item in five is late.
            const QString done = last >= 1 ? day + (pick(5) == 0 ? QStringLiteral(" 18:00:00") : QStringLiteral(" 15:00:00")) : QString();
            batch.append({10012, repairArgs(61, {{2, 0}, {3, stage}, {4, 0}, {6, 1 + pick(40)},
                                                 {7, washing ? QStringLiteral("洗车") : QStringLiteral("维修项目")}, {9, type},
                                                 {10, washing ? QStringLiteral("洗车") : QStringLiteral("机修")}, {17, 1.0}, {18, price},
                                                 {19, price}, {20, 1.0}, {21, price}, {22, price}, {23, 1},
                                                 {27, p.rework ? QStringLiteral("T") : QString()}, {29, when},
                                                 {30, day + QStringLiteral(" 17:00:00")}, {31, done}, {35, worker}})});
        }
        if (pick(5) == 0) {
            const int plus = 1 + pick(kPlusItems);
            // Follows the SQL, where charge i costs 5 * i and sells at 10 * i: charge 3 is 30 with
            // a cost of 15, which is price / 2.
            const double price = 10 * plus;
            batch.append({10014, repairArgs(21, {{2, 0}, {3, stage}, {4, 0}, {6, plus}, {7, p.accountType}, {8, 1.0}, {9, price / 2},
                                                 {10, price / 2}, {11, 1.0}, {12, price}, {13, price}, {14, worker}, {16, QStringLiteral("次")}})});
        }
        if (pick(2) == 0) {
            const int parts = between(1, 3);
            // Drawn once, so all the parts of an order come from one warehouse.
            const QString stock = warehouse();
            for (int i = 0; i < parts; ++i) {
                const QString g = goods();
                const double q = between(1, 4), price = retailPrice(g);
                batch.append({10029, repairArgs(32, {{2, 0}, {3, stage}, {4, 0}, {6, 0}, {8, g}, {10, p.accountType}, {13, q},
                                                     {14, price}, {15, q * price}, {16, 1.0}, {17, price}, {18, q * price}, {19, stock},
                                                     {21, 0}, {25, buyPrice(g)}, {28, 1.0}})});
            }
        }
        if (pick(10) == 0) {
            const QString g = goods();
            // The wanted part is a fixed quantity of 2, so the sums are twice the retail price. No
            // warehouse is named, unlike for the issued parts.
            batch.append({10013, repairArgs(33, {{2, 0}, {3, stage}, {4, 0}, {7, g}, {9, p.accountType}, {10, worker}, {11, day},
                                                 {12, 2.0}, {17, 0.0}, {21, 1.0}, {22, retailPrice(g)}, {23, retailPrice(g)},
                                                 {24, 2 * retailPrice(g)}, {25, 2 * retailPrice(g)}, {29, 1.0}})});
        }
        // Must stay last: it commits what was gathered under the stage, and its reply is read as
        // the order's number.
        batch.append({10018, repairArgs(10, {{2, stage}, {3, 0}, {4, 1}})});
        const QList<QVariantList> r = c.callBatch(batch);
        // The replies before the commit are refusals only when negative.
        for (int i = 0; i + 1 < r.size(); ++i)
            if (r[i].last().toLongLong() < 0)
                return r[i].last().toLongLong();
        const qint64 order = r.last().last().toLongLong();
        // An order number of 0 is a failure too, but returned as it is it would look like success
        // to run; taking off 1 makes it -1.
        if (order <= 0)
            return order - 1;
        // Three commands are not lines: the order data, the check-in state and the commit. Four
        // items, one charge and two parts give ten replies and count as seven lines.
        lines += r.size() - 3;
        ++bills;
        // An insurance order leaves the customer none of the insurance account; the others pass
        // 100. The claim letter is W for warranty and P for insurance, and a null character means
        // there is no claim.
        return finishRepair(order, owner, worker, last, p.accountType == 4 ? 0.0 : 100.0,
                            p.accountType == 3 ? QLatin1Char('W') : p.accountType == 4 ? QLatin1Char('P') : QChar());
    }

    // The order completed (steps 1 on), its dues settled onto their payers (2; `share` % of the
    // insurance account is the customer's), the customer's due paid in cash (3) and the car
    // released (4), up to step `last`.
    qint64 finishRepair(qint64 order, const QString& owner, const QString& worker, int last, double share, QChar claim)
    {
        const auto step = [&](int disp, const QVariantList& args) { return c.call(disp, args).last().toLongLong(); };
        // The steps are stamped 15, 16, 17 and 18 o'clock, so their times rise in the order they
        // are carried out.
        const QString at = day + QStringLiteral(" %1:00:00");
        if (last < 1)
            return 0;
        // A refusal and a planned stop leave by the same return: code is 0 in the second case,
        // which the caller reads as success.
        if (const qint64 code = step(10019, {kAdmin, kCompany, order, at.arg(15), worker, worker, 1, 0}); code != 0 || last < 2)
            return code;
        if (const qint64 code = step(10021, {kAdmin, kCompany, order, 0, QString(), 0, QString(), share, 0.0, 0.0, 0.0, 0.0, worker,
                                             at.arg(16), QStringLiteral("+"), QString(), QString(), 0});
            code != 0)
            return code;
        // Four settled warranty or insurance orders in five become a claim on the maker or the insurer.
        if (!claim.isNull() && pick(5) > 0) {
            // A claim follows the settlement, and is made even for an order that stops at step 2.
            // It needs an id above 0; a result of 0 is turned into -1 so that it counts as
            // refused.
            const qint64 id = step(10041, {kAdmin, kCompany, order, QString(claim), QStringLiteral("SP%1").arg(++claims, 7, 10, QLatin1Char('0')), 0});
            if (id <= 0)
                return id - 1;
            ++bills;
        }
        if (last < 3)
            return 0;
        // The sum is read from the journal after the settlement has written it there. It is
        // limited to this order, the receivables account and the owner, so amounts due from other
        // payers do not count.
        const double due = store::scalar(db, QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE BillID = ? AND AccountID = ? "
                                                            "AND ClientID = ?"),
                                         {order, receivable, owner})
                               .toDouble();
        // An order the customer owes nothing of goes out settled.
        if (due >= 0.005) {
            // Both calls carry the due just read, so the payment matches what the journal shows as
            // owed. A refusal of the first keeps the second from being sent.
            if (const qint64 code = step(10027, {kAdmin, kCompany, 0, order, 1, 0, QStringLiteral("C"), at.arg(17), kCash, owner, worker, due, 251, 9, 0}))
                return code;
            if (const qint64 code = step(10022, {kAdmin, kCompany, order, QString(), QStringLiteral("人民币"), due, worker, at.arg(17), QString(), owner,
                                                 QString(), QString(), QString(), due, 0, 0, 0.0, 0.0, QStringLiteral("+"), QString(), 0, 0, 0, 100, 0});
                code != 0 || last < 4)
                return code;
        } else if (last < 4) {
            // An order that owes nothing and was to stop at step 3 ends here unreleased; with last
            // at 4 it goes on to the release without a payment.
            return 0;
        }
        return step(10023, {kAdmin, kCompany, order, 251, at.arg(18), 10000.0 + pick(90000), worker, QString(), QStringLiteral("好"), 0});
    }

    // One car in three whose insurance ends today renews it through the shop's agency.
    qint64 insuranceRecords()
    {
        store::Stmt q(db, QStringLiteral("SELECT IndexID, InsureID, ClientID FROM AAAABZI WHERE SelfID <> '00000' AND InsureEDate = ?"));
        // Both sides are ISO dates as text, so plain equality finds the cars whose insurance ends
        // on the simulated day.
        q.bind(1, day);
        QList<QVariantList> cars;
        // The rows are gathered first, so the query has run to its end before the server is asked
        // to write renewals.
        while (q.step())
            cars.append({q.value(0), q.value(1), q.value(2)});
        for (const QVariantList& car : cars) {
            if (pick(3) != 0)
                continue;
            // Fifty positions, blank unless set below. The client comes from the car's owner, and
            // the insurer is the one the car already has.
            QVariantList a(50);
            for (QVariant& v : a)
                v = QString();
            const double premium = between(20, 80) * 100;
            a[0] = kAdmin;
            a[1] = kCompany;
            a[2] = 0;
            a[4] = QStringLiteral("BX%1").arg(++insured, 7, 10, QLatin1Char('0'));
            a[10] = day;
            a[15] = car[0];
            a[16] = QStringLiteral("商业险");
            a[17] = car[2];
            // The same premium goes into two positions and lies between 2,000 and 8,000 in steps
            // of 100.
            a[34] = premium;
            a[35] = premium;
            a[37] = car[1];
            a[40] = day;
            // The new term runs one year from the day the old one ends. Qt turns 29 February into
            // 28 February when the next year has no such day.
            a[41] = QDate::fromString(day, Qt::ISODate).addYears(1).toString(Qt::ISODate);
            a[46] = employee();
            a[49] = 0;
            if (const qint64 code = c.call(10175, a).last().toLongLong(); code != 0)
                return code;
        }
        return 0;
    }

    // The maintenance plans of every car: its next four by the standard.
    qint64 maintenancePlans() { return c.call(10039, {kAdmin, kCompany, 0, 4, 1, 0, 0}).last().toLongLong(); }

    BillClient& c;
    const Options& o;
    std::mt19937 rng;
    // day is ISO text that the bill methods read as their date, so run sets it before the first
    // bill of each day.
    QString day, retailPartner;
    // Running numbers for repair orders, claims and insurance records, raised as each document is
    // built so that none of them is given twice.
    qint64 repairs = 0, claims = 0, insured = 0;
    // The list gives a random pick by index, and the set answers quickly whether the goods are
    // already in it.
    struct Received {
        QStringList goods;
        QSet<QString> seen;
    };
    QHash<QString, Received> received; // per warehouse, the goods receipts brought in
    // Kept oldest first. The lists mirror what was posted: receipts append and sales remove, each
    // after the server has accepted the bill.
    QHash<QString, QStringList> liveSerials; // per warehouse and goods, the serials in stock
    // line and lineAmount belong to the first goods line of the bill, while amount covers the
    // whole bill; moneyBill settles against one or the other.
    struct OpenSale {
        QString partner;
        qint64 bill = 0, line = 0;
        double lineAmount = 0, amount = 0;
    };
    QList<OpenSale> openSales; // sales on credit not yet settled by a receipt
    // Holds one pair for each posted line, so the same goods can appear more than once for an
    // agent and are settled separately.
    QHash<QString, QList<std::pair<QString, double>>> consigned; // per agent, the goods it holds
    // Runs across all goods and warehouses, so a serial number occurs once in the whole set.
    qint64 serialCount = 0;

public:
    // The handle and the two accounts below have to be set before run: repair orders look up cars
    // and dues through db, and expenses are booked on expenseAccount.
    sqlite3* db = nullptr;
    QString receivable; // the receivables' account, where a settlement puts the order's due
    QString expenseAccount; // the expenses' account of the cash expenses
};

bool Year::run(QString* error)
{
    // Drawn once and before the first bill, since each till sale of the year uses it.
    retailPartner = customer();
    // Quantity limits of the tills and of the sales bills on one goods in 200, for every customer.
    const int goodsCount = o.goodsClasses * o.goodsPerClass;
    // Takes the goods at indexes 0, 200, 400 and so on, each with both kinds. For 1,000 goods that
    // makes five goods and ten calls.
    for (int i = 0; i < goodsCount; i += 200)
        for (int kind : {0, 1})
            if (const qint64 code = c.call(30044, {kAdmin, kCompany, QStringLiteral("W"), kind, treeId(i, o.goodsPerClass), QString(), 50.0,
                                                   500.0, 0, 0.0, 0.0, 0, 0})
                                        .last()
                                        .toLongLong();
                code != 0) {
                *error = QStringLiteral("sale limit refused: %1").arg(code);
                return false;
            }
    const QDate first = yearStart(), last = QDate::currentDate();
    // Both ends count, so a set made on 1 January still has one day.
    const int days = int(first.daysTo(last)) + 1;
    // The mix of a shop: weights of bills, not of lines.
    struct Family {
        // The name appears in the error text. The weight is a share of the sum of all weights, and
        // send returns 0 when the bill went through.
        const char* name;
        int weight;
        std::function<qint64()> send;
    };
    // The weights add up to 955, so an ordinary sale comes up in about 31 of 100 draws. The till
    // family must stay second, because the day loop knows it by its index 1.
    const std::vector<Family> families = {
        {"sale", 300, [this] { return sale(115); }},
        {"till", 250, [this] { return tillSale(); }},
        {"purchase", 80, [this] { return purchase(112); }},
        {"sale return", 30, [this] { return sale(116); }},
        {"purchase return", 15, [this] { return purchase(113); }},
        {"transfer", 30, [this] { return transfer(); }},
        {"loss", 15, [this] { return send(133, QString(), warehouse(), goodsLines(between(1, 3), false)); }},
        {"production", 15, [this] { return production(); }},
        {"money", 60, [this] { return moneyBill(); }},
        {"card money", 30, [this] { return cardTopUp(); }},
        {"expense", 20, [this] { return expense(); }},
        {"consignment", 10, [this] { return consignment(); }},
        {"repair order", 100, [this] { return repairOrder(); }},
    };
    int weights = 0;
    for (const Family& f : families)
        weights += f.weight;
    QElapsedTimer clock;
    clock.start();
    int month = 0;
    for (int d = 0; d < days; ++d) {
        const QDate date = first.addDays(d);
        day = date.toString(Qt::ISODate);
        // The target is cumulative and multiplied before it is divided, so rounding does not add
        // up. For 1,000 lines over 300 days the first three targets are 3, 6 and 10, and the last
        // day's target is the full count.
        const qint64 dayEnd = o.lines * (d + 1) / days;
        bool tillToday = false;
        // The last bill of a day may overshoot the target. The next target counts from the start
        // of the year, so the surplus shortens the following day, which may even stay without
        // bills.
        while (lines < dayEnd) {
            int w = pick(weights);
            size_t f = 0;
            // Walks the table and takes off weights until the draw fits. A draw of 560 loses 300
            // for sale and 250 for till, and the remaining 10 is below 80, so a purchase is sent.
            // The draw is below the total, so the walk ends inside the table.
            while (w >= families[f].weight)
                w -= families[f++].weight;
            tillToday |= f == 1;
            // The first refusal ends the whole run, which is why the lists kept by the bill
            // methods need no undoing.
            const qint64 code = families[f].send();
            if (code != 0) {
                *error = QStringLiteral("%1 bill on %2 refused: %3").arg(QLatin1String(families[f].name), day).arg(code);
                return false;
            }
        }
        if (const qint64 code = insuranceRecords(); code != 0) {
            *error = QStringLiteral("insurance record on %1 refused: %2").arg(day).arg(code);
            return false;
        }
        // The two most recent days get 20 drafts each; a year of a single day gets one such lot.
        if (d >= days - 2)
            for (int i = 0; i < 20; ++i)
                if (const qint64 code = saleDraft(); code != 0) {
                    *error = QStringLiteral("draft on %1 refused: %2").arg(day).arg(code);
                    return false;
                }
        // The settlement runs after the day's bills, and only on a day that has till sales to
        // settle.
        if (tillToday) {
            if (const qint64 code = settleTill(); code != 0) {
                *error = QStringLiteral("till settlement on %1 refused: %2").arg(day).arg(code);
                return false;
            }
        }
        // Starts from month 0, so the first day reports as well; after that a line is printed once
        // for each new month.
        if (o.progress && date.month() != month) {
            month = date.month();
            fprintf(stderr, "%s: %lld bills, %lld lines, %.0f s\n", qPrintable(day), bills, lines, clock.elapsed() / 1000.0);
        }
    }
    // Made once at the end, when the repair orders of the whole year have been posted.
    if (const qint64 code = maintenancePlans(); code != 0) {
        *error = QStringLiteral("maintenance plans refused: %1").arg(code);
        return false;
    }
    return true;
}

void addFailures(sqlite3* db, QStringList& out, const char* what, const QString& sql)
{
    // The limit is added to the text, so a check must not bring its own LIMIT or end in a
    // semicolon. Each row found is one broken record, and five are enough to show the kind of
    // failure.
    store::Stmt q(db, sql + QStringLiteral(" LIMIT 5"));
    // A check whose SQL cannot be prepared is reported as a failure; otherwise it would give no
    // rows and look as if the books were in order.
    if (!q.ok()) {
        out << QStringLiteral("%1: %2").arg(QLatin1String(what), q.error());
        return;
    }
    while (q.step()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.value(i).toString();
        out << QStringLiteral("%1: %2").arg(QLatin1String(what), cells.join(QStringLiteral(", ")));
    }
    // An error while stepping ends the loop just as the last row does, so it has to be asked for
    // separately.
    if (!q.error().isEmpty())
        out << QStringLiteral("%1: %2").arg(QLatin1String(what), q.error());
}

} // namespace

QString setPath()
{
    // An unset or empty variable leads to the default path.
    const QString env = qEnvironmentVariable("YCB_BENCH_SET");
    return env.isEmpty() ? QStringLiteral("/work/bench-data/set1m.db") : env;
}

QString smallSetPath()
{
    const QString env = qEnvironmentVariable("YCB_BENCH_SET100K");
    return env.isEmpty() ? QStringLiteral("/work/bench-data/set100k.db") : env;
}

QStringList checkInvariants(sqlite3* db)
{
    // An empty list means that the set passed. The checks do not stop at the first failure, so one
    // call shows everything that is off.
    QStringList out;
    // Stock: the lots and the held stock equal the stock journal (openings included), per
    // company, goods and location, in quantity and in value; a journal without its cache shows too.
    const QString stock = QStringLiteral(
        "SELECT k, w, s, c, ROUND(SUM(q), 6) AS dq, ROUND(SUM(v), 2) AS dv FROM ("
        "SELECT 0 AS k, WareID w, StockID s, '' c, Quantity q, SumTo v FROM AAAAAEY "
        "UNION ALL SELECT 1, WareID, StockID, ClientID, Quantity, SumTo FROM AAAAAED "
        "UNION ALL SELECT 3, WareID, StockID, ClientID, Quantity, SumTo FROM AAAAAEK "
        "UNION ALL SELECT StockKind, WareID, StockID, CASE WHEN StockKind = 0 THEN '' ELSE ClientID END, -Quantity, -SumTo "
        "FROM SRV_StockMove WHERE StockKind IN (0, 1, 3)) GROUP BY k, w, s, c HAVING ABS(dq) > 1e-6 OR ABS(dv) >= 0.005");
    // The three stock tables go in as they are and the journal with its sign turned, so each group
    // must come to zero: 10 held against 10 journaled. A row missing on either side leaves a
    // remainder. Kind 0 has its client blanked on both sides, or its groups would not meet.
    addFailures(db, out, "stock differs from its journal", stock);
    // Accounts under 00001, 00004 and 00006 count as plus and the others as minus, so a bill with
    // 100 on an account under 00001 and 100 on one under 00002 comes to 0. Half a cent is allowed
    // for rounding.
    addFailures(db, out, "bill journal does not balance",
                QStringLiteral("SELECT BillID, ROUND(SUM(CASE WHEN substr(AccountID, 1, 5) IN ('00001', '00004', '00006') THEN SumTo "
                               "ELSE -SumTo END), 2) AS t FROM AAAAAAN GROUP BY BillID HAVING ABS(t) >= 0.005"));
    // The cached balance less its opening value SumTo00 must equal the sum of the journal rows.
    // Only leaf accounts are compared, and the outer join sets an account without rows against 0.
    addFailures(db, out, "account cache differs from its rows",
                QStringLiteral("SELECT c.SelfID, ROUND(IFNULL(c.SumTo, 0) - IFNULL(c.SumTo00, 0) - IFNULL(j.s, 0), 2) AS d FROM AAAAAAC c "
                               "LEFT JOIN (SELECT AccountID, SUM(SumTo) s FROM AAAAAAN GROUP BY AccountID) j ON j.AccountID = c.SelfID "
                               "WHERE IFNULL(c.NodeSum, 0) = 0 AND ABS(d) >= 0.005"));
    const struct {
        const char* column;
        const char* role;
    } partnerColumns[] = {{"ReceiveSumTo", "ACCOUNT_SHOULD_RECEIVE_ID"},
                          {"PayableSumTo", "ACCOUNT_PAYOUT_ARREAR_ID"},
                          {"PreReceiveSumTo", "ACCOUNT_PREPARE_RECEIVE_ID"},
                          {"PrePayableSumTo", "ACCOUNT_PREPARE_PAYOUT_ID"}};
    for (const auto& pc : partnerColumns) {
        // Each column has its own system account. The cached figure less its Init column, and the
        // same worked out from the sums in AAAAABW, must both equal the partner's journal rows on
        // that account and those below it.
        const QString account = server::bills::systemAccount(db, QLatin1String(pc.role));
        // With an empty account the pattern in the query would be a bare percent sign and match
        // the rows of every account, so this is reported and the column skipped.
        if (account.isEmpty()) {
            out << QStringLiteral("no system account %1").arg(QLatin1String(pc.role));
            continue;
        }
        // Per company and summed over companies, each the partner's rows of that account.
        addFailures(db, out, pc.column,
                    QStringLiteral("SELECT y.SelfID, ROUND(IFNULL(y.%1, 0) - IFNULL(y.Init%1, 0), 2) AS a, "
                                   "ROUND(IFNULL(w.s, 0) - IFNULL(y.Init%1, 0), 2) AS b, ROUND(IFNULL(j.s, 0), 2) AS r FROM AAAAABY y "
                                   "LEFT JOIN (SELECT ClientID, SUM(%1) s FROM AAAAABW GROUP BY ClientID) w ON w.ClientID = y.SelfID "
                                   "LEFT JOIN (SELECT ClientID, SUM(SumTo) s FROM AAAAAAN WHERE AccountID LIKE '%2%' GROUP BY ClientID) j "
                                   "ON j.ClientID = y.SelfID WHERE IFNULL(y.NodeSum, 0) = 0 AND (ABS(a - r) >= 0.005 OR ABS(b - r) >= 0.005)")
                        .arg(QLatin1String(pc.column), account));
    }
    // The balance must equal NextSaveSumTo of the card's newest log row among types 0 to 4. A card
    // without such a row drops out of the join and is not compared.
    addFailures(db, out, "card balance differs from its log",
                QStringLiteral("SELECT c.CardID, c.BalanceMoney, l.NextSaveSumTo FROM AAAAACW c JOIN AAAAABV l ON l.IndexID = "
                               "(SELECT MAX(IndexID) FROM AAAAABV x WHERE x.CardID = c.CardID AND x.Type IN (0, 1, 2, 3, 4)) "
                               "WHERE ABS(IFNULL(c.BalanceMoney, 0) - IFNULL(l.NextSaveSumTo, 0)) >= 0.005"));
    // Points must equal the first points plus the increases less the decreases: 50 + 30 - 20 = 60.
    addFailures(db, out, "card points differ from their parts",
                QStringLiteral("SELECT CardID FROM AAAAACW WHERE ABS(IFNULL(IntegralSumTo, 0) - IFNULL(IntegralFirst, 0) - "
                               "IFNULL(IntegralIncSumTo, 0) + IFNULL(IntegralDecSumTo, 0)) >= 0.005"));
    return out;
}

Counts counts(sqlite3* db)
{
    Counts n;
    const auto count = [db](const char* sql) { return store::scalar(db, QString::fromLatin1(sql)).toLongLong(); };
    // From AAAAABG only rows with Draft = 2 count, so other states there stay out of the figure;
    // AAAAABK is counted whole.
    n.bills = count("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2") + count("SELECT COUNT(*) FROM AAAAABK");
    n.lines = count("SELECT (SELECT COUNT(*) FROM AAAAABB) + (SELECT COUNT(*) FROM AAAAAAP) + (SELECT COUNT(*) FROM AAAAAAT) + "
                    "(SELECT COUNT(*) FROM AAAAAAZ) + (SELECT COUNT(*) FROM AAAABXQ)");
    n.stockMoves = count("SELECT COUNT(*) FROM SRV_StockMove");
    n.journalRows = count("SELECT COUNT(*) FROM AAAAAAN");
    // Rows with NodeSum 0 are the goods themselves; the root and the goods classes hold a count of
    // children there and are left out.
    n.goods = count("SELECT COUNT(*) FROM AAAAAFT WHERE NodeSum = 0");
    return n;
}

bool generate(const QString& path, const Options& options, QString* error)
{
    QElapsedTimer clock;
    clock.start();
    // The log stays off unless the variable is set; its value does not matter, only that it
    // exists.
    server::setLogEnabled(qEnvironmentVariableIsSet("YCB_BENCH_SET_LOG"));
    // A memory folder where there is one: the set's commits need not reach a disk.
    QTemporaryDir tmp(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/ycb-benchset-XXXXXX") : QString());
    // The server keeps a set as a file of the set's name in its data folder, which is how the same
    // database can be opened here directly.
    const QString dbFile = QDir(tmp.path()).filePath(kGenSet + QStringLiteral(".db"));
    {
        // The inner block ends the client, the direct connection and the server before the file is
        // opened again and copied, so none of them still has it open.
        server::Server srv(tmp.path());
        if (!srv.ok() || !srv.createAccountSet(kGenSet, QStringLiteral("连锁一年"), error))
            return false;
        auto db = store::Db::open(dbFile, error);
        // One transaction for the whole master data, so it goes in completely or not at all. It
        // has to be there before the books are opened and bills name its rows.
        if (!db || !db->exec(QStringLiteral("BEGIN;") + masterDataSql(options) + QStringLiteral("COMMIT;"), error))
            return false;
        BillClient c(std::make_unique<wire::InProcessChannel>(srv.openInProcessSession()));
        if (!c.login()) {
            *error = QStringLiteral("login failed");
            return false;
        }
        Year y(c, options);
        // The same connection that wrote the master data serves the lookups of the run, so it has
        // to stay open until run returns.
        y.db = db->handle();
        y.receivable = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        y.expenseAccount = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_CONVEY_CHARGE_ID"));
        // The calls to the server can throw; anything derived from std::exception is turned into
        // the error text, so callers need to look only at the result.
        try {
            if (const qint64 code = openBooks(c); code != 0) {
                *error = QStringLiteral("opening the books refused: %1").arg(code);
                return false;
            }
            if (!y.run(error))
                return false;
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
            return false;
        }
        if (options.progress)
            fprintf(stderr, "posted %lld bills, %lld lines in %.0f s\n", y.bills, y.lines, clock.elapsed() / 1000.0);
    }
    auto db = store::Db::open(dbFile, error);
    if (!db)
        return false;
    // The copy below takes the database file alone, so bills still in the write-ahead log have to
    // be moved into it first.
    db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); ANALYZE;"));
    // Written before the check, so that a broken set can be looked at; the benchmarks check it
    // again and refuse it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so an older set at the path has to go first.
    QFile::remove(path);
    if (!QFile::copy(dbFile, path)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    // The file is already at its path when this fails, so a false result does not mean that
    // nothing was written.
    const QStringList broken = checkInvariants(db->handle());
    if (!broken.isEmpty()) {
        *error = broken.join(u'\n');
        return false;
    }
    if (options.progress)
        fprintf(stderr, "set written to %s and checked in %.0f s\n", qPrintable(path), clock.elapsed() / 1000.0);
    return true;
}

bool installCopy(server::Server& srv, const QString& name, const QString& from, QString* error)
{
    if (!QFileInfo::exists(from)) {
        *error = QStringLiteral("no account set at %1: make it with bench_set (or set YCB_BENCH_SET)").arg(from);
        return false;
    }
    // The set has to exist under this name on the server, so it is created in the ordinary way
    // when missing; its database file is then replaced by the copy.
    if (!srv.accountSetExists(name) && !srv.createAccountSet(name, QStringLiteral("连锁一年"), error))
        return false;
    const QString to = QDir(srv.dataDir()).filePath(name + QStringLiteral(".db"));
    // The log and shared memory files go together with the database. SQLite could otherwise apply
    // a log left from the old file to the new one and damage it.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(suffix));
    if (!QFile::copy(from, to)) {
        *error = QStringLiteral("cannot copy %1").arg(from);
        return false;
    }
    // QFile::copy takes over the permissions of the source, so a read-only set would give a copy
    // that the server could not write to.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto db = store::Db::open(to, error);
    // The store took the set made under the name as its current schema: the copy, made under an
    // older one, is brought to it here.
    if (!db || !schema::upgradeAccountSet(*db, error))
        return false;
    // Runs after the upgrade, so it covers both the copied data and what the upgrade changed in
    // it.
    const QStringList broken = checkInvariants(db->handle());
    if (!broken.isEmpty()) {
        *error = QStringLiteral("the set breaks its invariants:\n") + broken.join(u'\n');
        return false;
    }
    // The copy and what its upgrade wrote reach the disk before any figure: their writeback and
    // the log's checkpoint would otherwise run under the timed part.
    if (sqlite3_exec(db->handle(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db->handle()));
        return false;
    }
    // Closes the connection first, so that anything SQLite writes on closing is in the file before
    // it is synced.
    db.reset();
    QFile file(to);
    // The file is opened anew just to have a descriptor for fsync, which flushes the file's data
    // whichever descriptor wrote it. A failed open ends the test before the handle is used.
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0) {
        *error = QStringLiteral("cannot write %1 to disk").arg(to);
        return false;
    }
    return true;
}

} // namespace benchset
