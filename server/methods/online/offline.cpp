// Offline work: the rows a workstation's offline copy is filled with, and the upload of the bills
// it made offline, booked once whatever number of times they are sent.
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/methods/repair/repair_order.h"
#include "server/store/Db.h"

#include <QDateTime>

#include <cmath>
#include <sqlite3.h>

namespace server {

namespace offline {

namespace {

const QString kOperatorTable = QStringLiteral("AAAAACV");
constexpr int kMaxOfflineKey = 100;

// Tables of the copy: every table of the set but the server's own (SRV_*) and those holding bills
// or what posting them wrote (a BillID or VoucherID column): the copy starts with no bills.
bool holdsBills(store::Db& db, const QString& table)
{
    for (const QString& col : md::columnsOf(db, table))
        if (col.compare(QLatin1String("BillID"), Qt::CaseInsensitive) == 0
            || col.compare(QLatin1String("VoucherID"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The set's tables by the copy's rule; `one` names a single table (any case) to look at alone.
QStringList offlineTables(store::Db& db, const QString* one = nullptr)
{
    QStringList all;
    store::Stmt q(db.handle(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                              "AND name NOT LIKE 'SRV!_%' ESCAPE '!'%1 ORDER BY name")
                                   .arg(one ? QStringLiteral(" AND name = ? COLLATE NOCASE") : QString()));
    if (one)
        q.bind(1, *one);
    while (q.step())
        all << q.text(0);
    QStringList out;
    for (const QString& t : all)
        if (!holdsBills(db, t))
            out << t;
    return out;
}

// (named) user, var table list: the tables an offline copy takes.
void offlineTableList(Call& c)
{
    md::requireArgs(c, 2, "SrvOfflineTables");
    c.requireOwnUser(0);
    c.set(1, offlineTables(md::requireDb(c)));
}

// (named) user, table, var result: the table's rows prepared on QueryProvider2, the operators'
// table with the caller's own row alone; passwords never leave. The result is the row count,
// -1 for a table the copy does not take.
void offlineTableRows(Call& c)
{
    md::requireArgs(c, 3, "SrvOfflineTableRows");
    const QString user = c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString table = c.text(1);
    // One table asked at a time, so only that one is looked at: the copy asks for every table.
    const QStringList named = offlineTables(db, &table);
    const QString name = named.isEmpty() ? QString() : named.first();
    const QByteArray table8 = name.toUtf8();
    if (name.isEmpty() || md::readRule(c, table8.constData(), nullptr) == SQLITE_DENY) {
        c.clearPrepared(QStringLiteral("QueryProvider2"));
        c.setResult(-1);
        return;
    }
    const bool operators = name.compare(kOperatorTable, Qt::CaseInsensitive) == 0;
    wire::Packet packet;
    QString err;
    const QString sql = QStringLiteral("SELECT * FROM %1%2").arg(md::quoteIdent(name), operators ? QStringLiteral(" WHERE PersonID = ?") : QString());
    if (!store::queryPacket(db.handle(), sql, operators ? QVariantList{user} : QVariantList{}, &packet, &err))
        throw MethodError("reading " + name.toStdString() + " failed: " + err.toStdString());
    // Passwords leave empty, pay, prices and costs the operator may not read as null.
    for (int f = 0; f < packet.fields.size(); ++f) {
        const QByteArray column = packet.fields[f].name.toUtf8();
        const bool password = packet.fields[f].name.compare(QLatin1String("PassWord"), Qt::CaseInsensitive) == 0;
        if (!password && md::readRule(c, table8.constData(), column.constData()) == SQLITE_OK)
            continue;
        for (QVariantList& row : packet.rows)
            row[f] = password ? QVariant(QString()) : QVariant();
    }
    const int rows = int(packet.rows.size());
    c.prepare(QStringLiteral("QueryProvider2"), std::move(packet));
    c.setResult(rows);
}

// The master columns an uploaded bill brings; the server sets its ID, state and operator itself.
const QStringList& uploadMasterColumns()
{
    static const QStringList cols{
        QStringLiteral("CompanyID"),   QStringLiteral("Date"),         QStringLiteral("Number"),      QStringLiteral("BillType"),
        QStringLiteral("summary"),     QStringLiteral("Memo"),         QStringLiteral("ClientID"),    QStringLiteral("PayeeID"),
        QStringLiteral("PersonID"),    QStringLiteral("StockID"),      QStringLiteral("StockID2"),    QStringLiteral("IfCheck"),
        QStringLiteral("ToDate"),      QStringLiteral("projectid"),    QStringLiteral("InvoiceType"), QStringLiteral("InvoiceNo"),
        QStringLiteral("InvoiceDate"), QStringLiteral("InvoiceSumTo"), QStringLiteral("SumTo"),       QStringLiteral("FreightID"),
        QStringLiteral("MemoOne"),     QStringLiteral("MemoTwo"),      QStringLiteral("ShopID"),      QStringLiteral("BillNumberPrefix"),
        QStringLiteral("MethodPay"),   QStringLiteral("SizeGridMode"), QStringLiteral("IsPrepareBill"), QStringLiteral("BalanceGridMode"),
    };
    return cols;
}

// Values by the names the workstation sent, in our column order; names we do not know are dropped.
QVariantList alignByName(const QStringList& wanted, const QStringList& names, const QVariantList& values)
{
    QVariantList out;
    out.reserve(wanted.size());
    for (const QString& w : wanted) {
        int at = -1;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(w, Qt::CaseInsensitive) == 0)
                at = i;
        QVariant v = at >= 0 ? values.value(at) : QVariant();
        if (v.typeId() == QMetaType::Bool)
            v = v.toBool() ? 1 : 0;
        out << v;
    }
    return out;
}

// What goes with a bill beside its lines, within the limits the bill windows' own saves keep.
constexpr int kExtraPictures = 5;
constexpr int kExtraCaptionWidth = 50;
constexpr qsizetype kExtraPictureBytes = 16 * 1024 * 1024;
constexpr int kExtraMemoColumns = 10;
constexpr int kExtraMemoWidth = 200;
constexpr int kExtraLineFields = 10;
constexpr int kExtraFieldWidth = 100;

// A line's serials as the bill window sends them (serial, CR, memo, CR), its colour/size cells
// ([colour, size, quantity] lists), its ten custom fields (none when all are empty) and its
// pictures ([name, picture] lists).
struct LineExtras {
    QString serialText;
    QVariantList cells;
    QVariantList fields;
    QVariantList pictures;
};

// A bill's captioned pictures (captions 1-5, then pictures 1-5; empty for none) and its memo-grid
// rows (lists of ten texts).
struct BillExtras {
    QVariantList pictures;
    QVariantList memoRows;
};

const QStringList& lineFieldColumns()
{
    static const QStringList cols = [] {
        QStringList l;
        for (int i = 1; i <= kExtraLineFields; ++i)
            l << QStringLiteral("MemoField%1").arg(i);
        return l;
    }();
    return cols;
}

LineExtras readLineExtras(const QStringList& names, const QVariantList& row)
{
    const QVariantList v =
        alignByName({QStringLiteral("SerialText"), QStringLiteral("ColorSizeCells"), QStringLiteral("LinePictures")}, names, row);
    LineExtras e{v.value(0).toString(), v.value(1).toList(), {}, v.value(2).toList()};
    bool any = false;
    for (const QVariant& f : alignByName(lineFieldColumns(), names, row)) {
        e.fields << f.toString().left(kExtraFieldWidth);
        any = any || !e.fields.last().toString().isEmpty();
    }
    if (!any)
        e.fields.clear();
    return e;
}

BillExtras readBillExtras(const QStringList& names, const QVariantList& values)
{
    const QVariantList v = alignByName({QStringLiteral("BillPictures"), QStringLiteral("BillMemoRows")}, names, values);
    return {v.value(0).toList(), v.value(1).toList()};
}

QByteArray pictureBytes(const QVariant& v)
{
    const QByteArray bytes = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    if (bytes.size() > kExtraPictureBytes)
        throw MethodError("an uploaded picture is too large");
    return bytes;
}

void runExtra(store::Db& db, const QString& sql, const QVariantList& values)
{
    if (!md::runQuiet(db.handle(), sql, values))
        throw MethodError("storing what goes with an uploaded bill failed");
}

void storeBillExtras(store::Db& db, qint64 billId, int billType, const BillExtras& e)
{
    if (!e.pictures.isEmpty()) {
        QVariantList vals{billId, billType};
        for (int i = 0; i < kExtraPictures; ++i)
            vals << e.pictures.value(i).toString().left(kExtraCaptionWidth);
        for (int i = 0; i < kExtraPictures; ++i) {
            const QByteArray bytes = pictureBytes(e.pictures.value(kExtraPictures + i));
            vals << (bytes.isEmpty() ? QVariant() : QVariant(bytes));
        }
        runExtra(db,
                 QStringLiteral("INSERT OR REPLACE INTO SRV_BillPictures(BillID, BillType, PicCaption1, PicCaption2, PicCaption3, "
                                "PicCaption4, PicCaption5, BillPicture1, BillPicture2, BillPicture3, BillPicture4, BillPicture5) "
                                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 vals);
    }
    for (const QVariant& row : e.memoRows) {
        QVariantList vals{billId, billType};
        const QVariantList cols = row.toList();
        for (int i = 0; i < kExtraMemoColumns; ++i)
            vals << cols.value(i).toString().left(kExtraMemoWidth);
        runExtra(db,
                 QStringLiteral("INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, "
                                "Col10) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 vals);
    }
}

// A line's pictures and custom fields under its ID here. `fieldsTable` is the line table that
// takes the fields at once; a line sent for posting (none) keeps them until its post writes it.
void storeLineExtras(store::Db& db, qint64 billId, int billType, qint64 lineId, const LineExtras& e, const QString& fieldsTable)
{
    for (const QVariant& picture : e.pictures) {
        const QVariantList v = picture.toList();
        runExtra(db, QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID, PictureName, PictureImg) VALUES(?, ?, ?, ?, ?)"),
                 {billId, billType, lineId, v.value(0).toString().left(kExtraCaptionWidth), pictureBytes(v.value(1))});
    }
    if (e.fields.isEmpty())
        return;
    QStringList sets;
    for (const QString& f : lineFieldColumns())
        sets << f + QStringLiteral(" = ?");
    if (fieldsTable.isEmpty())
        runExtra(db,
                 QStringLiteral("INSERT OR REPLACE INTO SRV_BillLineFields(BillDetailID, BillID, %1) VALUES(?, ?%2)")
                     .arg(lineFieldColumns().join(u','), QStringLiteral(", ?").repeated(kExtraLineFields)),
                 QVariantList{lineId, billId} + e.fields);
    else
        runExtra(db, QStringLiteral("UPDATE %1 SET %2 WHERE BillDetailID = ?").arg(fieldsTable, sets.join(u',')),
                 QVariantList(e.fields) << lineId);
}

// What storeBillExtras and storeLineExtras wrote for a bill that is not kept after all.
bool dropBillExtras(store::Db& db, qint64 billId, int billType)
{
    for (const char* sql : {"DELETE FROM SRV_BillPictures WHERE BillID = ?1 AND BillType = ?2",
                            "DELETE FROM SRV_BillMemoRows WHERE BillID = ?1 AND BillType = ?2",
                            "DELETE FROM AAAACIC WHERE BillID = ?1 AND BillType = ?2"})
        if (!md::runQuiet(db.handle(), QString::fromLatin1(sql), {billId, billType}))
            return false;
    return md::runQuiet(db.handle(), QStringLiteral("DELETE FROM SRV_BillLineFields WHERE BillID = ?"), {billId});
}

struct UploadedBill {
    QVariantList master;               // aligned with uploadMasterColumns()
    std::vector<bills::Line> lines;    // values aligned with bills::lineColumns()
    std::vector<LineExtras> extras;    // each line's serials, cells, fields and pictures
    BillExtras billExtras;
    QVariantList settlementLinks; // [open bill's offline key, letter, settled, balance, memo] lists
    // [open bill's offline key, the goods line's place among that bill's lines, letter, settled,
    // quantity, balance, memo] lists
    QVariantList goodsLinks;
    int billType = 0;
};

// The direction money posting gives a type's detail and discount lines: the journal keeps them as
// direction × the amount the window sent (the header account's line as its size).
int moneyLineDirection(int billType)
{
    for (int t : {172, 228, 183, 184, 185, 177, 193})
        if (t == billType)
            return -1;
    return 1;
}

// A line posted offline as the bill window sent it: goods lines are stored signed by the stock
// direction, money lines as the journal books them, voucher lines as they are.
void unsignPostedLine(int billType, bills::Line& l)
{
    if (bills::isVoucherType(billType))
        return;
    const int sumTo = bills::lineColumnIndex(QStringLiteral("SumTo"));
    const int orientation = int(l.num(QStringLiteral("Orientation")));
    for (const auto& [i, isQty] : bills::lineCols().signedCols) {
        if (i == sumTo && bills::isMoneyPostType(billType) && orientation != 1010)
            l.values[i] = l.values[i].toDouble() * moneyLineDirection(billType);
        else
            l.values[i] = std::fabs(l.values[i].toDouble());
    }
    // The copy's cost is its own; the post here sets the server's.
    const int cost = bills::lineColumnIndex(QStringLiteral("CostSumTo"));
    l.values[cost] = std::fabs(l.values[cost].toDouble());
}

UploadedBill readUpload(Call& c, bool posted)
{
    UploadedBill b;
    b.master = alignByName(uploadMasterColumns(), c.stringList(3), c.list(4));
    b.billExtras = readBillExtras(c.stringList(3), c.list(4));
    const QVariantList links =
        alignByName({QStringLiteral("SettlementLinks"), QStringLiteral("GoodsSettlementLinks")}, c.stringList(3), c.list(4));
    b.settlementLinks = links.value(0).toList();
    b.goodsLinks = links.value(1).toList();
    b.billType = b.master.value(int(uploadMasterColumns().indexOf(QStringLiteral("BillType")))).toInt();
    const QStringList lineNames = c.stringList(5);
    // Links to orders and source bills name the workstation's own lines, which are not ours.
    static const QStringList localLinks{QStringLiteral("OrderBillType"),  QStringLiteral("OrderMasterID"),
                                        QStringLiteral("OrderDetailID"),  QStringLiteral("SourceBillType"),
                                        QStringLiteral("SourceMasterID"), QStringLiteral("SourceDetailID")};
    for (const QVariant& row : c.list(6)) {
        bills::Line l;
        l.values = alignByName(bills::lineColumns(), lineNames, row.toList());
        for (const QString& link : localLinks)
            l.values[bills::lineColumnIndex(link)] = 0;
        if (posted)
            unsignPostedLine(b.billType, l);
        b.lines.push_back(std::move(l));
        b.extras.push_back(readLineExtras(lineNames, row.toList()));
    }
    return b;
}

qint64 insertMaster(store::Db& db, const UploadedBill& b, const QString& user, int draft)
{
    QStringList cols, marks;
    for (const QString& col : uploadMasterColumns()) {
        cols << md::quoteIdent(col);
        marks << QStringLiteral("?");
    }
    cols << QStringLiteral("\"AuditingMan\"") << QStringLiteral("\"Draft\"") << QStringLiteral("\"DateTimes\"");
    marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
    QVariantList vals = b.master;
    vals << user << draft << QDateTime::currentDateTime().toString(Qt::ISODate);
    store::Stmt ins(db.handle(), QStringLiteral("INSERT INTO AAAAABG(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')));
    ins.bindAll(vals);
    ins.step();
    if (!ins.error().isEmpty())
        throw MethodError("storing the uploaded bill failed: " + ins.error().toStdString());
    const qint64 id = db.lastInsertRowId();
    if (draft == 3 && !md::runQuiet(db.handle(), QStringLiteral("UPDATE AAAAABG SET StageID = BillID WHERE BillID = ?"), {id}))
        throw MethodError("staging the uploaded bill failed");
    return id;
}

void insertDraftLines(store::Db& db, qint64 billId, const UploadedBill& b)
{
    QStringList cols{QStringLiteral("\"BillID\"")}, marks{QStringLiteral("?")};
    for (const QString& col : bills::lineColumns()) {
        cols << md::quoteIdent(col);
        marks << QStringLiteral("?");
    }
    store::Stmt ins(db.handle(), QStringLiteral("INSERT INTO AAAAAAR(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')));
    for (size_t n = 0; n < b.lines.size(); ++n) {
        const bills::Line& l = b.lines[n];
        ins.reset();
        ins.bind(1, billId);
        for (int i = 0; i < l.values.size(); ++i)
            ins.bind(i + 2, l.values[i]);
        ins.step();
        if (!ins.error().isEmpty())
            throw MethodError("storing an uploaded line failed: " + ins.error().toStdString());
        const qint64 lineId = db.lastInsertRowId();
        const LineExtras& e = b.extras[n];
        if (!e.serialText.isEmpty() && bills::storeDraftSerials(db.handle(), billId, lineId, e.serialText) < 0)
            throw MethodError("storing an uploaded line's serials failed");
        storeLineExtras(db, billId, b.billType, lineId, e, QStringLiteral("AAAAAAR"));
        for (const QVariant& cell : e.cells) {
            const QVariantList v = cell.toList();
            if (!md::runQuiet(db.handle(), QStringLiteral("INSERT INTO AAAAAAS(BillID, DetailID, ColorID, SizeID, Quantity) VALUES(?, ?, ?, ?, ?)"),
                              {billId, lineId, v.value(0).toString(), v.value(1).toString(), std::fabs(v.value(2).toDouble())}))
                throw MethodError("storing an uploaded line's colour/size cells failed");
        }
    }
}

void noteUpload(store::Db& db, const QString& key, qint64 billId, int code, const QString& user)
{
    if (!md::runQuiet(db.handle(),
                      QStringLiteral("INSERT INTO SRV_OfflineUpload(OfflineKey, BillID, Code, UserID, UploadedAt) VALUES(?, ?, ?, ?, ?)"),
                      {key, billId, code, user, QDateTime::currentDateTime().toString(Qt::ISODate)}))
        throw MethodError("noting the upload failed");
}

// A key that came before: the record it became at `idAt` and the result of that first upload.
bool answeredBefore(Call& c, store::Db& db, const QString& key, int idAt)
{
    store::Stmt seen(db.handle(), QStringLiteral("SELECT BillID, Code FROM SRV_OfflineUpload WHERE OfflineKey = ?"));
    seen.bind(1, key);
    if (!seen.step())
        return false;
    c.set(idAt, seen.integer(0));
    c.setResult(seen.integer(1));
    return true;
}

// The side a money bill settles from, as its links keep it: 2 for payments, 1 for receipts.
int settlementSide(int billType)
{
    return billType == 172 || billType == 196 || billType == 228 ? 2 : 1;
}

// The bill posted here that an offline key became; invalid when it did not post here.
QVariant postedUpload(store::Db& db, const QString& key)
{
    return key.size() > kMaxOfflineKey
               ? QVariant()
               : store::scalar(db.handle(), QStringLiteral("SELECT BillID FROM SRV_OfflineUpload WHERE OfflineKey = ? AND Code = 0"), {key});
}

// One of the server's own handlers run for the uploading call, in its transaction; its result.
qint64 runHandler(Call& c, int disp, QVariantList args)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    if (!m)
        throw MethodError("what the upload brings cannot be stored here");
    Call inner(c.session(), args);
    m->handler(inner);
    return inner.result();
}

// A money bill's settlement links made offline, each naming the bill it settles by that bill's
// offline key, saved as the money window saves them (1019 by bill, 30018 by goods line) once the
// bill is kept here. A link whose bill did not post here, or that the server refuses (more than
// that bill has open), is left out; the count of those is the result.
int applySettlementLinks(Call& c, store::Db& db, qint64 billId, int billType, bool posted, const UploadedBill& b)
{
    const int side = settlementSide(billType);
    // The window sends the paying side's amounts negated; the links keep them as typed.
    const double turn = side == 2 ? -1.0 : 1.0;
    int left = 0;
    for (const QVariant& link : b.settlementLinks) {
        const QVariantList v = link.toList();
        const QVariant settled = postedUpload(db, v.value(0).toString());
        if (!settled.isValid()
            || runHandler(c, 1019, {c.text(0), c.text(1), v.value(1).toString(), posted ? 2 : 1, QString(), settled.toLongLong(), billId,
                                           v.value(2).toDouble() * turn, v.value(3).toDouble() * turn, side, v.value(4).toString(), 0})
                   < 0)
            ++left;
    }
    // By goods lines (30018): the line is the one in the same place among that bill's lines here,
    // as the upload posted them in their order.
    for (const QVariant& link : b.goodsLinks) {
        const QVariantList v = link.toList();
        const QVariant settled = postedUpload(db, v.value(0).toString());
        const QVariant line = !settled.isValid() ? QVariant()
                              : store::scalar(db.handle(),
                                              QStringLiteral("SELECT BillDetailID FROM %1 WHERE BillID = ? ORDER BY BillDetailID LIMIT 1 OFFSET ?")
                                                  .arg(side == 2 ? QStringLiteral("AAAAAAP") : QStringLiteral("AAAAABB")),
                                              {settled, v.value(1).toLongLong()});
        if (!line.isValid()
            || runHandler(c, 30018, {c.text(0), c.text(1), v.value(2).toString(), posted ? 2 : 1, QString(), settled.toLongLong(),
                                            line.toLongLong(), 0, QString(), billId, v.value(4).toDouble(), v.value(3).toDouble(), 0,
                                            v.value(5).toDouble(), side, v.value(6).toString(), 0})
                   < 0)
            ++left;
    }
    return left;
}

// The bill stored as a draft of the caller's: a bill that failed to post waits there for a post by hand.
qint64 storeAsDraft(Call& c, store::Db& db, const UploadedBill& b, const QString& key, const QString& user, int code)
{
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    const qint64 id = insertMaster(db, b, user, 1);
    storeBillExtras(db, id, b.billType, b.billExtras);
    insertDraftLines(db, id, b);
    applySettlementLinks(c, db, id, b.billType, false, b);
    noteUpload(db, key, id, code, user);
    QString err;
    if (!tx.commit(&err))
        throw MethodError("commit failed: " + err.toStdString());
    return id;
}

// (named) user, company, offline key, master column names, master values, line column names
// (a line's serials in "SerialText", as the bill window sends them, and its colour/size cells in
// "ColorSizeCells", a list of [colour, size, quantity]), lines (a list of value lists), post (1 post, 0 keep as a draft), var bill ID, var goods,
// partner, account and warehouse of a failed post, var result.
// A key sent before answers what its first upload did and books nothing. A bill to post is
// staged and posted in one transaction; when the post fails the bill is kept as a draft and the
// result is the post's code. The result is 0 otherwise.
void uploadOfflineBill(Call& c)
{
    md::requireArgs(c, 14, "SrvUploadOfflineBill");
    const QString user = c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString key = c.text(2).trimmed();
    if (key.isEmpty() || key.size() > kMaxOfflineKey)
        throw MethodError("malformed offline bill key");
    const bool post = c.integer(7) == 1;
    UploadedBill b = readUpload(c, post);
    if (post) {
        md::requireBillRight(c, b.billType, 3);
        md::requireBillRight(c, 404, 1);
    } else {
        md::requireBillRight(c, b.billType, 4);
        md::requireBillRight(c, 401, 1);
    }
    // The numbers are checked as the bill window's lines are, before anything is kept.
    if (const QString refused = numbers::checkBill(db.handle(), b.billType, false, b.lines, bills::Decimals::read(db.handle()), uploadMasterColumns(), &b.master);
        !refused.isEmpty()) {
        c.set(8, 0);
        return c.refuse(-1, refused);
    }

    // Line IDs come from blocks reserved in transactions of their own, so before ours.
    std::vector<qint64> lineIds;
    if (post) {
        for (size_t n = 0; n < b.lines.size(); ++n) {
            lineIds.push_back(bills::nextLineId(db));
            if (lineIds.back() < 0)
                throw MethodError("no line ID could be reserved");
        }
    }
    bills::Outcome o;
    qint64 billId = 0;
    {
        store::Transaction tx(db);
        if (!tx.active())
            throw MethodError("the account set is busy");
        if (answeredBefore(c, db, key, 8))
            return;
        if (!post) {
            tx.rollback();
            billId = storeAsDraft(c, db, b, key, user, 0);
            c.set(8, billId);
            c.setResult(0);
            return;
        }
        bills::Stage stage;
        stage.dbPath = db.path();
        stage.owner = user;
        stage.billType = b.billType;
        stage.billId = billId = insertMaster(db, b, user, 3);
        storeBillExtras(db, billId, b.billType, b.billExtras);
        for (size_t n = 0; n < b.lines.size(); ++n) {
            bills::Line line = b.lines[n];
            line.detailId = lineIds[n];
            storeLineExtras(db, billId, b.billType, line.detailId, b.extras[n], QString());
            for (const bills::SerialEntry& e : bills::parseSerialText(b.extras[n].serialText))
                stage.serials.push_back({line.detailId, e.serial, e.memo});
            for (const QVariant& cell : b.extras[n].cells) {
                const QVariantList v = cell.toList();
                stage.colorSizes.push_back({line.detailId, v.value(0).toString(), v.value(1).toString(), std::fabs(v.value(2).toDouble())});
            }
            stage.lines.push_back(std::move(line));
        }
        bills::StatementScope scope(db);
        try {
            o = bills::postStaged(db, stage, user, bills::holdsRight(user, c.rights(), 590, 1));
        } catch (const std::exception&) {
            o = bills::Outcome::fail(-1090);
        }
        if (o.code >= 0) {
            applySettlementLinks(c, db, billId, b.billType, true, b);
            noteUpload(db, key, billId, 0, user);
            QString err;
            if (!tx.commit(&err))
                o = bills::Outcome::fail(-2);
        }
        if (o.code < 0)
            tx.rollback();
    }
    if (o.code < 0)
        billId = storeAsDraft(c, db, b, key, user, o.code);
    c.set(8, billId);
    c.set(9, o.goods);
    c.set(10, o.partner);
    c.set(11, o.account);
    c.set(12, o.warehouse);
    c.setResult(o.code < 0 ? o.code : 0);
}

// Columns of `table` among `wanted`, in the order of `wanted`.
QStringList presentColumns(store::Db& db, const QString& table, const QStringList& wanted)
{
    const QStringList have = md::columnsOf(db, table);
    QStringList out;
    for (const QString& w : wanted)
        for (const QString& h : have)
            if (h.compare(w, Qt::CaseInsensitive) == 0)
                out << h;
    return out;
}

void insertRow(store::Db& db, const QString& table, const QStringList& cols, const QVariantList& vals)
{
    QStringList quoted, marks;
    for (const QString& col : cols) {
        quoted << md::quoteIdent(col);
        marks << QStringLiteral("?");
    }
    store::Stmt ins(db.handle(), QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, quoted.join(u','), marks.join(u',')));
    ins.bindAll(vals);
    ins.step();
    if (!ins.error().isEmpty())
        throw MethodError("storing an uploaded order failed: " + ins.error().toStdString());
}

// (named) user, company, offline key, master column names, master values, line column names,
// lines, var order ID, var result. An order or template made offline, stored with its lines as
// the order window stores them, once per key; a key sent before answers the order it became.
void uploadOfflineOrder(Call& c)
{
    md::requireArgs(c, 9, "SrvUploadOfflineOrder");
    const QString user = c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString key = c.text(2).trimmed();
    if (key.isEmpty() || key.size() > kMaxOfflineKey)
        throw MethodError("malformed offline bill key");
    const QStringList masterNames = c.stringList(3);
    const QVariantList masterValues = c.list(4);
    const int type = alignByName({QStringLiteral("BillType")}, masterNames, masterValues).value(0).toInt();
    const int draft = alignByName({QStringLiteral("Draft")}, masterNames, masterValues).value(0).toInt();
    if (draft != 0 && draft != 8)
        throw MethodError("only stored orders and templates are uploaded");
    if (draft == 8) {
        md::requireBillRight(c, type, 4);
        md::requireBillRight(c, 401, 1);
    } else {
        md::requireBillRight(c, type, 2);
    }

    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    if (answeredBefore(c, db, key, 7))
        return;
    QStringList masterCols = presentColumns(db, QStringLiteral("AAAAABJ"), uploadMasterColumns());
    QVariantList vals = alignByName(masterCols, masterNames, masterValues);
    masterCols << QStringLiteral("Draft") << QStringLiteral("AuditingMan") << QStringLiteral("DateTimes");
    vals << draft << user << QDateTime::currentDateTime().toString(Qt::ISODate);
    insertRow(db, QStringLiteral("AAAAABJ"), masterCols, vals);
    const qint64 id = db.lastInsertRowId();
    storeBillExtras(db, id, type, readBillExtras(masterNames, masterValues));
    QStringList lineCols = presentColumns(db, QStringLiteral("AAAAAAX"), bills::lineColumns());
    const QStringList lineNames = c.stringList(5);
    lineCols.removeAll(QStringLiteral("BillID"));
    for (const QVariant& row : c.list(6)) {
        const QVariantList values = row.toList();
        QVariantList line = alignByName(lineCols, lineNames, values);
        // The workstation's line ID is kept beside ours, as the lines that point at it need.
        line << id << alignByName({QStringLiteral("BillDetailID")}, lineNames, values).value(0);
        insertRow(db, QStringLiteral("AAAAAAX"), QStringList(lineCols) << QStringLiteral("BillID") << QStringLiteral("CopyDetailID"), line);
        const qint64 lineId = db.lastInsertRowId();
        // The line's serial and colour/size rows point at it by our line ID, as the order window stores them.
        const LineExtras e = readLineExtras(lineNames, values);
        for (const bills::SerialEntry& serial : bills::parseSerialText(e.serialText))
            runExtra(db, QStringLiteral("INSERT INTO AAAAABO(BillID, LineNumber, SerialNo, Memo, Tag) VALUES(?, ?, ?, ?, 0)"),
                     {id, lineId, serial.serial, serial.memo});
        for (const QVariant& cell : e.cells) {
            const QVariantList v = cell.toList();
            runExtra(db, QStringLiteral("INSERT INTO AAAAAAY(BillID, DetailID, ColorID, SizeID, Quantity, ToQuantity) VALUES(?, ?, ?, ?, ?, 0)"),
                     {id, lineId, v.value(0).toString(), v.value(1).toString(), std::fabs(v.value(2).toDouble())});
        }
        storeLineExtras(db, id, type, lineId, e, QStringLiteral("AAAAAAX"));
    }
    noteUpload(db, key, id, 0, user);
    QString err;
    if (!tx.commit(&err))
        throw MethodError("commit failed: " + err.toStdString());
    c.set(7, id);
    c.setResult(0);
}

// The columns a till bill made offline brings: the bills' own and the till's extras.
const QStringList& uploadTillColumns()
{
    static const QStringList cols = QStringList(uploadMasterColumns())
                                    << QStringLiteral("BranchID") << QStringLiteral("VipCardID") << QStringLiteral("VipSaveFlag")
                                    << QStringLiteral("IsMobileBill") << QStringLiteral("NetPayNumber");
    return cols;
}

// A key whose till bill was begun but never finished (the server stopped between its steps):
// its staged remains go, so that the upload starts again. True when nothing is left of it.
bool forgetUnfinishedTill(store::Db& db, const QString& key, int billType)
{
    const QVariant bill = store::scalar(db.handle(), QStringLiteral("SELECT BillID FROM SRV_OfflineUpload WHERE OfflineKey = ? AND Code = 1"), {key});
    if (!bill.isValid())
        return false;
    bills::stages::drop(db.path(), bill.toLongLong());
    return md::runQuiet(db.handle(), QStringLiteral("DELETE FROM AAAAABK WHERE BillID = ? AND StageID IS NOT NULL"), {bill})
           && dropBillExtras(db, bill.toLongLong(), billType)
           && md::runQuiet(db.handle(), QStringLiteral("DELETE FROM SRV_OfflineUpload WHERE OfflineKey = ?"), {key});
}

// (named) user, company, offline key, master column names, master values, line column names
// (a goods line's colour/size cells in "ColorSizeCells"), lines (goods, payment and rounding
// lines as the till stores them), the offline key of its sales bill (a retail copy, else empty),
// var bill ID, var result.
// A till bill kept offline is kept and completed here as the till does it (1006 and 3052): its
// lines written and its money booked once per key; a key sent before answers its first result.
// A retail copy goes beside the uploaded sales bill it belongs to; a parked bill (Draft 4 in the
// master) is kept parked for the operator's tills, its lines kept and nothing booked. A
// completion the server refuses stores nothing and answers its code, so the bill can come again.
void uploadOfflineRetailBill(Call& c)
{
    md::requireArgs(c, 10, "SrvUploadOfflineRetailBill");
    const QString user = c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString key = c.text(2).trimmed();
    const QString salesKey = c.text(7).trimmed();
    if (key.isEmpty() || key.size() > kMaxOfflineKey || salesKey.size() > kMaxOfflineKey)
        throw MethodError("malformed offline bill key");
    const QStringList masterNames = c.stringList(3);
    QVariantList masterValues = c.list(4);
    const int type = alignByName({QStringLiteral("BillType")}, masterNames, masterValues).value(0).toInt();
    if (type != 117 && type != 118)
        throw MethodError("not a till bill type");
    const bool copy = !salesKey.isEmpty();
    // A parked bill (state 4) is kept for a till to take up again; parking has a right of its own.
    const bool parked = !copy && alignByName({QStringLiteral("Draft")}, masterNames, masterValues).value(0).toInt() == 4;
    md::requireBillRight(c, type, 2);
    if (parked)
        md::requireBillRight(c, 582, 1);
    else
        md::requireBillRight(c, type, 3);

    // Line IDs come from blocks reserved in transactions of their own, so before ours.
    const QStringList lineNames = c.stringList(5);
    const QVariantList rows = c.list(6);
    bills::Stage stage;
    stage.dbPath = db.path();
    stage.owner = user;
    stage.billType = type;
    std::vector<LineExtras> lineExtras;
    for (const QVariant& row : rows) {
        bills::Line l;
        l.values = alignByName(bills::lineColumns(), lineNames, row.toList());
        l.detailId = bills::nextLineId(db);
        if (l.detailId < 0)
            throw MethodError("no line ID could be reserved");
        lineExtras.push_back(readLineExtras(lineNames, row.toList()));
        for (const QVariant& cell : lineExtras.back().cells) {
            const QVariantList v = cell.toList();
            stage.colorSizes.push_back({l.detailId, v.value(0).toString(), v.value(1).toString(), v.value(2).toDouble()});
        }
        stage.lines.push_back(std::move(l));
    }
    if (const QString refused = numbers::checkBill(db.handle(), type, false, stage.lines, bills::Decimals::read(db.handle()), masterNames, &masterValues);
        !refused.isEmpty()) {
        c.set(8, 0);
        return c.refuse(-1, refused);
    }
    {
        store::Transaction tx(db);
        if (!tx.active())
            throw MethodError("the account set is busy");
        if (!forgetUnfinishedTill(db, key, type) && answeredBefore(c, db, key, 8))
            return;
        qint64 salesBill = 0;
        if (copy) {
            const QVariant sales =
                store::scalar(db.handle(), QStringLiteral("SELECT BillID FROM SRV_OfflineUpload WHERE OfflineKey = ? AND Code = 0"), {salesKey});
            // The sales bill did not post here: its copy has nothing to go beside.
            if (!sales.isValid()) {
                c.set(8, 0);
                c.setResult(-1);
                return;
            }
            salesBill = sales.toLongLong();
        }
        QStringList cols = presentColumns(db, QStringLiteral("AAAAABK"), uploadTillColumns());
        QVariantList vals = alignByName(cols, masterNames, masterValues);
        cols << QStringLiteral("AuditingMan") << QStringLiteral("Draft") << QStringLiteral("DateTimes") << QStringLiteral("BakBillID");
        vals << user << (copy ? -100 : parked ? 4 : 3) << QDateTime::currentDateTime().toString(Qt::ISODate) << salesBill;
        insertRow(db, QStringLiteral("AAAAABK"), cols, vals);
        stage.billId = db.lastInsertRowId();
        // Unseen until completed, as the till's own bills; the key is held while it is done.
        if (!md::runQuiet(db.handle(), QStringLiteral("UPDATE AAAAABK SET StageID = BillID WHERE BillID = ?"), {stage.billId}))
            throw MethodError("staging the uploaded till bill failed");
        storeBillExtras(db, stage.billId, type, readBillExtras(masterNames, masterValues));
        for (size_t n = 0; n < stage.lines.size(); ++n)
            storeLineExtras(db, stage.billId, type, stage.lines[n].detailId, lineExtras[n], QString());
        noteUpload(db, key, stage.billId, 1, user);
        QString err;
        if (!tx.commit(&err))
            throw MethodError("commit failed: " + err.toStdString());
    }
    bills::stages::open(stage);
    const MethodInfo* complete = Registry::instance().byDisp(3052);
    if (!complete)
        throw MethodError("till bills cannot be completed here");
    QVariantList args{user, c.text(1), type, stage.billId, 0};
    Call done(c.session(), args);
    complete->handler(done);
    const int code = int(done.result());
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    // A refused completion took its bill with it; the key is free for the next try.
    if ((code < 0 && !dropBillExtras(db, stage.billId, type)) || !md::runQuiet(db.handle(),
                      code < 0 ? QStringLiteral("DELETE FROM SRV_OfflineUpload WHERE OfflineKey = ?")
                               : QStringLiteral("UPDATE SRV_OfflineUpload SET Code = 0 WHERE OfflineKey = ?"),
                      {key}))
        throw MethodError("noting the upload failed");
    QString err;
    if (!tx.commit(&err))
        throw MethodError("commit failed: " + err.toStdString());
    c.set(8, code < 0 ? 0 : stage.billId);
    c.setResult(code < 0 ? code : 0);
}

// Values by the names the workstation sent; true/false as 1/0.
QVariantMap mapByName(const QStringList& names, const QVariantList& values)
{
    QVariantMap out;
    for (int i = 0; i < names.size(); ++i) {
        QVariant v = values.value(i);
        if (v.typeId() == QMetaType::Bool)
            v = v.toBool() ? 1 : 0;
        out.insert(names[i], v);
    }
    return out;
}

// The steps after the save, replayed by the server's own step methods as the repair window calls
// them, from what the order kept of each; the first refusal's code, else 0.
qint64 replayRepairSteps(Call& c, qint64 billId, int type, int step, const QVariantMap& bill, const QVariantMap& order,
                         const QVariantList& payLines)
{
    const QString user = c.text(0), company = c.text(1);
    const auto text = [&order](const char* column) { return order.value(QString::fromLatin1(column)).toString(); };
    const auto number = [&order](const char* column) { return order.value(QString::fromLatin1(column)).toDouble(); };
    qint64 code = 0;
    // The deposit taken at the counter, before anything else of the order (10027 with orientation 0, 10028).
    QVariantList waiting, deposit;
    for (const QVariant& line : payLines)
        (line.toList().value(6).toInt() == 0 ? deposit : waiting).append(line);
    // One payment line of `lines` as the deposit's or the cashier's dialog sends it (10027).
    const auto sendLine = [&](const QVariantList& lines, int i, int orientation) {
        const QVariantList l = lines[i].toList();
        return runHandler(c, 10027, {user, company, 0, billId, i == 0 ? 1 : 0, 0, l.value(0), l.value(1), l.value(2), l.value(3),
                                     l.value(4), l.value(5), type, orientation, 0});
    };
    const auto sendPayLine = [&](int i) { return sendLine(waiting, i, 9); };
    for (int i = 0; code >= 0 && i < deposit.size(); ++i)
        code = sendLine(deposit, i, 0);
    if (code >= 0 && !deposit.isEmpty())
        code = runHandler(c, 10028, {user, company, billId, type, 0});
    // A warranty or insurance claim confirmed (or an insurance claim rejected) there is so here.
    if ((type == 253 || type == 254) && step == 9 && !text("ConfirmerID").isEmpty())
        return code < 0 ? code
                        : std::min<qint64>(0, runHandler(c, 10042, {user, company, billId, type, text("ConfirmDate"), text("ConfirmerID"),
                                                                  text("InsureState") == QStringLiteral("拒赔") ? 1 : 0, 0}));
    // A quick order settled, paid and released in one (its settlement flag 2) is so again.
    if (type == 255 && step == 9 && order.value(QStringLiteral("CheckOutFlag")).toInt() == 2) {
        for (int i = 0; code >= 0 && i < waiting.size(); ++i)
            code = sendPayLine(i);
        if (code >= 0)
            code = runHandler(c, 10186, {user, company, billId, type, number("CPayPSumTo"), number("CPayPPer"), number("IncSumTo"),
                                         number("ManageSumTo"), number("DeductionSumTo"), QString(), text("CurrencyName"),
                                         number("CurrencySumTo"), text("AccounterID"), text("AccountDate"), QString(),
                                         bill.value(QStringLiteral("ClientID")), QString(), QString(), QString(), number("CPaySumTo"), 0, 0,
                                         number("IPaySumTo"), number("CVipPaySumTo"), bill.value(QStringLiteral("InvoiceType")),
                                         bill.value(QStringLiteral("InvoiceNo")), bill.value(QStringLiteral("VipCardID")), 0,
                                         bill.value(QStringLiteral("VipSaveFlag")), 0, number("OutMileage"), 0});
        return code < 0 ? code : 0;
    }
    if (code >= 0 && step >= 3)
        code = runHandler(c, 10019, {user, company, billId, text("CheckOverDate"), text("CheckOverID"), text("TesterID"), 1, 0});
    if (code >= 0 && step >= 5)
        code = runHandler(c, 10021, {user, company, billId, 0, 0, 0, 0, number("CPayPPer"), number("CPayPSumTo"), number("IncSumTo"),
                                     number("ManageSumTo"), number("DeductionSumTo"), text("CheckOuterID"), text("CheckOutDate"),
                                     bill.value(QStringLiteral("InvoiceType")).toString(), text("CInvoiceNo"), text("CheckOutMemo"), 0});
    // Paid: at the cashier's step, or released after it.
    const bool paid = step == 7 || (step == 9 && !text("AccounterID").isEmpty());
    for (int i = 0; code >= 0 && paid && i < waiting.size(); ++i)
        code = sendPayLine(i);
    if (code >= 0 && paid)
        code = runHandler(c, 10022, {user, company, billId, QString(), text("CurrencyName"), number("CurrencySumTo"), text("AccounterID"),
                                     text("AccountDate"), QString(), bill.value(QStringLiteral("ClientID")), QString(), QString(),
                                     QString(), number("CPaySumTo"), 0, 0, number("IPaySumTo"), number("CVipPaySumTo"),
                                     bill.value(QStringLiteral("InvoiceType")), bill.value(QStringLiteral("InvoiceNo")),
                                     bill.value(QStringLiteral("VipCardID")), 0, bill.value(QStringLiteral("VipSaveFlag")), 0, 0});
    if (code >= 0 && step == 9)
        code = runHandler(c, 10023, {user, company, billId, type, text("OutDate"), number("OutMileage"), text("OuterID"),
                                     text("TesterID"), text("AccountMemo"), 0});
    return code < 0 ? code : 0;
}

// (named) user, company, offline key, bill column names, bill values, extension column names,
// extension values, lines (each a list of grid kind, column names, values), the payment lines of
// its deposit and of its cashier (each [payer letter, date, account, client, cashier, amount,
// orientation: 0 the deposit, 9 the cashier]), var order ID, var result.
// A repair order made offline, stored as the repair window's save stores it (10018: its lines,
// the issued parts' stock moved at cost), then taken through the steps it went through there
// (its deposit, completion, settlement, the cashier's payment, release) by the server's step
// methods, so its receivables and money are booked here as they were there; all in one
// transaction, once per key,
// and a key sent before answers the order it became. Lines keep their links to the order's repair
// items, a claim to its source order. A quick order settled, paid and released in one (10186) and
// a confirmed claim (10042) are so here. A save or step the server refuses stores nothing and
// answers its code.
void uploadOfflineRepairBill(Call& c)
{
    md::requireArgs(c, 11, "SrvUploadOfflineRepairBill");
    const QString user = c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString key = c.text(2).trimmed();
    if (key.isEmpty() || key.size() > kMaxOfflineKey)
        throw MethodError("malformed offline bill key");
    const QVariantMap bill = mapByName(c.stringList(3), c.list(4));
    const QVariantMap orderSent = mapByName(c.stringList(5), c.list(6));
    const int type = bill.value(QStringLiteral("BillType")).toInt();
    const int step = orderSent.value(QStringLiteral("BillStep")).toInt();
    static const QList<int> steps{1, 2, 3, 5, 7, 9};
    if (type < 251 || type > 255 || !steps.contains(step))
        throw MethodError("a repair order in a step that is not taken");
    // The orders it names (a claim's source order, its master order) are the copy's, sent before it:
    // ours as they became; one that did not come from the copy names none.
    QVariantMap order = orderSent;
    for (const char* column : {"RepairBillID", "MasterBillID"}) {
        const qint64 named = order.value(QString::fromLatin1(column)).toLongLong();
        if (named > 0)
            order.insert(QString::fromLatin1(column),
                         store::scalar(db.handle(), QStringLiteral("SELECT IFNULL((SELECT BillID FROM SRV_OfflineUpload WHERE OfflineKey = ?), 0)"),
                                       {key.section(u':', 0, 0) + QStringLiteral(":Q") + QString::number(named)}));
    }
    QList<std::pair<int, QVariantMap>> lines;
    QList<qint64> localItems;
    for (const QVariant& row : c.list(7)) {
        const QVariantList v = row.toList();
        const int kind = v.value(0).toInt();
        QVariantMap values = mapByName(v.value(1).toStringList(), v.value(2).toList());
        if (kind == repairorder::kRepairItems)
            localItems << values.value(QStringLiteral("BillDetailID")).toLongLong();
        // A part issued by a stock bill of its own names that bill as it became here (it moved its stock itself).
        const qint64 stockBill = kind == repairorder::kIssuedParts ? values.value(QStringLiteral("STBillID")).toLongLong() : 0;
        if (stockBill > 0) {
            const QVariant here = store::scalar(db.handle(), QStringLiteral("SELECT BillID FROM SRV_OfflineUpload WHERE OfflineKey = ?"),
                                                {key.section(u':', 0, 0) + u':' + QString::number(stockBill)});
            if (here.isValid())
                values.insert(QStringLiteral("STBillID"), here);
        }
        lines.append({kind, values});
    }

    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    if (answeredBefore(c, db, key, 9))
        return;
    c.set(9, 0);
    const qint64 staged = repairsave::stageWholeOrder(c, type, bill, order, lines);
    if (staged < 0)
        return c.setResult(-1);
    const qint64 billId = runHandler(c, 10018, {user, c.text(1), staged, 0, bills::holdsRight(user, c.rights(), 590, 1) ? 1 : 0,
                                                QString(), QString(), QString(), QString(), 0});
    if (billId <= 0)
        return c.setResult(billId < 0 ? billId : -1);
    // The order's lines that name one of its repair items name it by the copy's line: ours now.
    QList<qint64> items;
    store::Stmt q(db.handle(), QStringLiteral("SELECT BillDetailID FROM AAAABXQ WHERE BillID = ? ORDER BY BillDetailID"));
    q.bind(1, billId);
    while (q.step())
        items << q.integer(0);
    q.reset();
    // Through negatives, so that a copy's ID that is also one of ours is not moved twice.
    for (const char* table : {"AAAABYC", "AAAABXU"}) {
        const QString t = QLatin1String(table);
        for (int i = 0; i < localItems.size() && i < items.size(); ++i)
            if (localItems[i] > 0)
                runExtra(db, QStringLiteral("UPDATE %1 SET RepairDetailID = ? WHERE BillID = ? AND RepairDetailID = ?").arg(t),
                         {-items[i], billId, localItems[i]});
        runExtra(db, QStringLiteral("UPDATE %1 SET RepairDetailID = -RepairDetailID WHERE BillID = ? AND RepairDetailID < 0").arg(t), {billId});
    }
    if (const qint64 code = replayRepairSteps(c, billId, type, step, bill, order, c.list(8)); code < 0)
        return c.setResult(code);
    noteUpload(db, key, billId, 0, user);
    QString err;
    if (!tx.commit(&err))
        throw MethodError("commit failed: " + err.toStdString());
    c.set(9, billId);
    c.setResult(0);
}

} // namespace

} // namespace offline

void registerOfflineMethods()
{
    Registry& r = Registry::instance();
    r.add({0, QStringLiteral("SrvOfflineTables"), Access::Operator, Tx::None, offline::offlineTableList});
    r.add({0, QStringLiteral("SrvOfflineTableRows"), Access::Operator, Tx::None, offline::offlineTableRows});
    r.add({0, QStringLiteral("SrvUploadOfflineBill"), Access::Operator, Tx::None, offline::uploadOfflineBill});
    r.add({0, QStringLiteral("SrvUploadOfflineOrder"), Access::Operator, Tx::None, offline::uploadOfflineOrder});
    r.add({0, QStringLiteral("SrvUploadOfflineRetailBill"), Access::Operator, Tx::None, offline::uploadOfflineRetailBill});
    r.add({0, QStringLiteral("SrvUploadOfflineRepairBill"), Access::Operator, Tx::None, offline::uploadOfflineRepairBill});
}

} // namespace server
