// Saving bills: the master (1006) and its lines (1007), drafts and the stage of a bill sent
// for posting, clearing lines (1060) and removing a draft or a stage (1054).
#include "server/posting/Numbers.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDateTime>
#include <QHash>
#include <mutex>

namespace server::bills {

// In bills.cpp: a reversed posted bill removed with its red copy.
void deleteReversedBill(Call& c, qint64 billId);

namespace {

struct ColumnAt {
    int pos;
    const char* column;
};

// Master columns by the master call's positions.
const ColumnAt kMasterMap[] = {
    {2, "CompanyID"},  {4, "Date"},         {5, "Number"},          {7, "BillType"},
    {8, "summary"},    {9, "Memo"},         {10, "ClientID"},       {11, "PayeeID"},
    {12, "PersonID"},  {13, "StockID"},     {14, "StockID2"},       {15, "IfCheck"},
    {24, "ToDate"},    {26, "projectid"},   {27, "VipCardID"},      {29, "VipSaveFlag"},
    {32, "InvoiceType"}, {33, "InvoiceNo"}, {34, "InvoiceDate"},    {35, "InvoiceSumTo"},
    {36, "SumTo"},     {37, "FreightID"},   {39, "ServeTerm"},      {40, "ServeCount"},
    {41, "ServeDone"}, {44, "IsMobileBill"}, {49, "MemoOne"},       {50, "MemoTwo"},
    {51, "IsConveyBill"}, {52, "ShopID"},    {53, "BillNumberPrefix"}, {54, "MethodPay"}, {55, "NetPayNumber"},
    {56, "WXCouponNumber"}, {57, "WXCouponTotal"}, {59, "SizeGridMode"},
};

} // namespace

namespace {

struct MasterState {
    bool found = false;
    int draft = 0;
    bool staged = false;
    QString owner;
    int billType = 0;
};

MasterState masterState(sqlite3* db, qint64 billId)
{
    MasterState m;
    store::Stmt& q = cachedStmt(db, QStringLiteral("SELECT Draft, StageID IS NOT NULL, AuditingMan, BillType FROM AAAAABG WHERE BillID = ?"));
    q.bind(1, billId);
    if (q.step()) {
        m.found = true;
        m.draft = int(q.integer(0));
        m.staged = q.integer(1) != 0;
        m.owner = q.text(2);
        m.billType = int(q.integer(3));
    }
    q.reset(); // a statement left on its row would keep a read open
    return m;
}

// A new master row; a staged one stays invisible to lists and queries until its post commits.
qint64 insertMaster(store::Db& db, const QStringList& cols, const QVariantList& vals, bool staged)
{
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    store::Stmt& ins = cachedStmt(db.handle(), QStringLiteral("INSERT INTO AAAAABG(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')));
    ins.bindAll(vals);
    ins.step();
    if (!ins.error().isEmpty())
        throw MethodError(ins.error().toStdString());
    const qint64 billId = db.lastInsertRowId();
    if (staged) {
        store::Stmt& st = cachedStmt(db.handle(), QStringLiteral("UPDATE AAAAABG SET StageID = BillID WHERE BillID = ?"));
        st.bind(1, billId);
        st.step();
    }
    return billId;
}

// The transfer marks of the draft `draftId` of the same type and company, when it has them.
void carryTransferMarks(sqlite3* db, qint64 draftId, int billType, const QString& company, QStringList& cols, QVariantList& vals)
{
    store::Stmt q(db, QStringLiteral("SELECT AllotFlag, ToShopID FROM AAAAABG WHERE BillID = ? AND BillType = ? AND IFNULL(CompanyID, '') = ? "
                                     "AND Draft = 1 AND StageID IS NULL AND IFNULL(AllotFlag, 0) <> 0"));
    q.bindAll({draftId, billType, company});
    if (!q.step())
        return;
    cols << QStringLiteral("\"AllotFlag\"") << QStringLiteral("\"ToShopID\"");
    vals << q.value(0) << q.value(1);
}

// ---- a stored draft saved again ---------------------------------------------------------------
// A stored draft is saved again as several calls: its header (1006 naming it), the clearing of its
// lines (1060) and the new lines (1007), each stored at once. Before the header changes, the
// draft as it stands is copied here (its header, lines and the lines' rows beside them); a line
// the server refuses in that save puts the copy back whole in one transaction, so the version the
// user had stored survives a failed save. The copy belongs to the saving session and goes with its
// next header call; after it was put back, the rest of that save is refused and the window's
// removal of what it sent (1054) answers 1 and removes nothing.
const char* const kDraftLineTables[] = {"AAAAAAR", "AAAAAAS", "AAAAABN", "SRV_BillLineFields", "AAAACIC", "SRV_BillLineAccountTypes"};

struct StoredRows {
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

struct DraftCopy {
    const Session* session = nullptr;
    QString dbPath;
    qint64 billId = 0;
    StoredRows master;
    QList<StoredRows> lines;
    bool putBack = false; // the save was refused and the copy is in place again
};

std::mutex& draftCopiesMutex()
{
    static std::mutex m;
    return m;
}

// One copy a session: a session saves one bill at a time.
QHash<const Session*, DraftCopy>& draftCopies()
{
    static QHash<const Session*, DraftCopy> copies;
    return copies;
}

bool readRows(sqlite3* h, const QString& table, qint64 billId, StoredRows* out)
{
    out->table = table;
    store::Stmt q(h, QStringLiteral("SELECT * FROM %1 WHERE BillID = ? ORDER BY rowid").arg(table));
    q.bind(1, billId);
    for (int i = 0; i < q.columnCount(); ++i)
        out->columns << q.columnName(i);
    while (q.step()) {
        QVariantList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i);
        out->rows << row;
    }
    return q.error().isEmpty();
}

// The draft `billId` as it is stored, for the session's save of it.
bool copyStoredDraft(Call& c, store::Db& db, qint64 billId)
{
    DraftCopy copy;
    copy.session = &c.session();
    copy.dbPath = db.path();
    copy.billId = billId;
    sqlite3* h = db.handle();
    if (!readRows(h, QStringLiteral("AAAAABG"), billId, &copy.master) || copy.master.rows.size() != 1)
        return false;
    for (const char* t : kDraftLineTables) {
        StoredRows rows;
        if (!readRows(h, QLatin1String(t), billId, &rows))
            return false;
        copy.lines << rows;
    }
    std::lock_guard<std::mutex> lock(draftCopiesMutex());
    draftCopies().insert(copy.session, std::move(copy));
    return true;
}

void forgetDraftCopy(const Session& s)
{
    std::lock_guard<std::mutex> lock(draftCopiesMutex());
    draftCopies().remove(&s);
}

// Puts the copy of `billId` back in one transaction; false when the session holds none for it or
// the account set refused the writes (the save then stays as far as it got).
bool putBackStoredDraft(Call& c, store::Db& db, qint64 billId)
{
    DraftCopy copy;
    {
        std::lock_guard<std::mutex> lock(draftCopiesMutex());
        const auto it = draftCopies().constFind(&c.session());
        if (it == draftCopies().constEnd() || it->dbPath != db.path() || it->billId != billId || it->putBack)
            return false;
        copy = *it;
    }
    sqlite3* h = db.handle();
    store::Transaction tx(db);
    bool ok = tx.active();
    // The header first: the lines' own rules may read it.
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < copy.master.columns.size(); ++i)
        if (copy.master.columns[i].compare(QLatin1String("BillID"), Qt::CaseInsensitive) != 0) {
            sets << md::quoteIdent(copy.master.columns[i]) + QStringLiteral(" = ?");
            binds << copy.master.rows.first().value(i);
        }
    binds << billId;
    ok = ok && md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET %1 WHERE BillID = ?").arg(sets.join(u',')), binds);
    for (const StoredRows& t : copy.lines) {
        ok = ok && md::runQuiet(h, QStringLiteral("DELETE FROM %1 WHERE BillID = ?").arg(t.table), {billId});
        QStringList cols, marks;
        for (const QString& col : t.columns) {
            cols << md::quoteIdent(col);
            marks << QStringLiteral("?");
        }
        for (const QVariantList& row : t.rows)
            ok = ok && md::runQuiet(h, QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(t.table, cols.join(u','), marks.join(u',')), row);
    }
    if (!ok || !tx.commit()) {
        tx.rollback();
        return false;
    }
    std::lock_guard<std::mutex> lock(draftCopiesMutex());
    const auto it = draftCopies().find(&c.session());
    if (it != draftCopies().end() && it->billId == billId)
        it->putBack = true;
    return true;
}

// Whether the session's save of `billId` was refused and its stored version put back; `consume`
// ends that (the window's removal of what it sent).
bool storedDraftPutBack(Call& c, store::Db& db, qint64 billId, bool consume)
{
    std::lock_guard<std::mutex> lock(draftCopiesMutex());
    const auto it = draftCopies().find(&c.session());
    if (it == draftCopies().end() || it->dbPath != db.path() || it->billId != billId || !it->putBack)
        return false;
    if (consume)
        draftCopies().erase(it);
    return true;
}

// A refused line of a stored draft's save: its stored version comes back, and the reason says so.
void refuseDraftLine(Call& c, store::Db& db, qint64 billId, int code, const QString& why)
{
    c.set(70, 0);
    if (putBackStoredDraft(c, db, billId)) {
        const QString kept = QStringLiteral("已存的草稿没有改变");
        c.refuse(code, why.isEmpty() ? kept : why + QStringLiteral("；") + kept);
        return;
    }
    if (why.isEmpty())
        c.setResult(code);
    else
        c.refuse(code, why);
}

// (1006) 60 values: see the master positions above; position 3 the draft to replace or 0,
// position 20 the state (1 draft, 3 to be posted, 2 a card's money bill); the result is the bill ID.
// A bill to be posted may name at position 3 the draft it is posted from.
void saveBillMaster(Call& c)
{
    if (c.count() < 60)
        throw MethodError("malformed arguments: 60 master values expected");
    const QString user = c.requireOwnUser(0);
    const int billType = int(c.integer(6));
    int state = int(c.integer(19));
    int cardRight = 0;
    const qint64 replaceId = c.integer(2);
    store::Db& db = *c.db();
    // A member card's money bill (state 2, the card at position 27) is staged for its post like
    // any bill to be posted, under the card right of what it books: issue, top-up, withdrawal.
    if (state == 2 && c.integer(26) > 0 && replaceId == 0 && (billType == 171 || billType == 172 || billType == 175 || billType == 181)) {
        const QVariant issue = c.arg(28);
        const bool issuing = billType == 175 || (issue.typeId() == QMetaType::Bool ? issue.toBool() : issue.toInt() != 0);
        cardRight = issuing ? 320 : billType == 172 ? 330 : 329;
        md::requireRight(c, cardRight, 1);
        state = 3;
    } else if (state == 3) {
        md::requireBillRight(c, billType, 3);
        md::requireBillRight(c, 404, 1);
    } else if (state == 1) {
        md::requireBillRight(c, billType, 4);
        md::requireBillRight(c, 401, 1);
    } else {
        throw MethodError("unsupported bill state for this method");
    }

    // A new save: whatever the session kept of its last one goes.
    forgetDraftCopy(c.session());
    if (const QString refused = numbers::checkBillMaster(c.args(), Decimals::read(db.handle())); !refused.isEmpty()) {
        c.refuse(-1, refused);
        return;
    }
    QStringList cols;
    QVariantList vals;
    for (const ColumnAt& m : kMasterMap) {
        cols << QStringLiteral("\"%1\"").arg(QLatin1String(m.column));
        QVariant v = c.arg(m.pos - 1);
        if (v.typeId() == QMetaType::Bool)
            v = v.toBool() ? 1 : 0;
        vals << v;
    }
    cols << QStringLiteral("\"AuditingMan\"") << QStringLiteral("\"Draft\"") << QStringLiteral("\"DateTimes\"");
    vals << user << state << QDateTime::currentDateTime().toString(Qt::ISODate);

    qint64 billId = 0;
    if (state == 3) {
        // A bill posted from a draft (position 3) stays the transfer task the draft was: the head
        // office's deliveries made for a shop reach the shop once posted.
        if (replaceId > 0)
            carryTransferMarks(db.handle(), replaceId, billType, c.text(1), cols, vals);
        // A bill to be posted: its master goes in with the writes of the other workstations.
        const store::GroupWrite written = store::writeInGroup(db, [&](store::Db& writer) {
            StatementScope scope(writer);
            billId = insertMaster(writer, cols, vals, true);
            // Posted from a draft of its own type, it is that draft to a shop that took it.
            if (replaceId > 0
                && store::scalar(writer.handle(), QStringLiteral("SELECT 1 FROM AAAAABG WHERE BillID = ? AND BillType = ? AND Draft = 1"),
                                 {replaceId, billType})
                       .isValid()
                && !noteDraftOrigin(writer.handle(), billId, replaceId))
                return false;
            return true;
        });
        if (written == store::GroupWrite::Busy)
            throw MethodError("the account set is busy");
        if (written == store::GroupWrite::Failed)
            throw MethodError("commit failed");
        stages::openNew(db.path(), billId, user, billType, cardRight);
        c.setResult(billId);
        return;
    }
    StatementScope scope(db);
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    if (state == 1 && replaceId > 0) {
        const MasterState ms = masterState(db.handle(), replaceId);
        if (!ms.found || ms.staged) {
            c.setResult(-1);
            return;
        }
        if (ms.draft == 2) {
            c.setResult(-5);
            return;
        }
        if (ms.draft != 1) {
            c.setResult(-1);
            return;
        }
        if (!copyStoredDraft(c, db, replaceId))
            throw MethodError("the stored draft could not be read");
        QStringList sets;
        for (const QString& col : cols)
            sets << col + QStringLiteral(" = ?");
        store::Stmt up(db.handle(), QStringLiteral("UPDATE AAAAABG SET %1 WHERE BillID = ?").arg(sets.join(u',')));
        up.bindAll(vals);
        up.bind(vals.size() + 1, replaceId);
        up.step();
        if (!up.error().isEmpty())
            throw MethodError(up.error().toStdString());
        billId = replaceId;
    } else {
        billId = insertMaster(db, cols, vals, false);
    }
    if (!tx.commit())
        throw MethodError("commit failed");
    c.setResult(billId);
}

bool goodsUsable(sqlite3* db, const QString& wareId)
{
    store::Stmt& q = cachedStmt(db, QStringLiteral("SELECT NodeSum, deleted FROM AAAAAFT WHERE SelfID = ?"));
    q.bind(1, wareId);
    const bool usable = q.step() && q.integer(0) == 0 && q.integer(1) == 0;
    q.reset();
    return usable;
}

bool accountUsable(sqlite3* db, const QString& accountId)
{
    store::Stmt& q = cachedStmt(db, QStringLiteral("SELECT NodeSum, deleted FROM AAAAAAC WHERE SelfID = ?"));
    q.bind(1, accountId);
    const bool usable = q.step() && q.integer(0) == 0 && q.integer(1) == 0;
    q.reset();
    return usable;
}

// (1007) 70 values, var line ID, var result.
void saveBillLine(Call& c)
{
    if (c.count() < 72)
        throw MethodError("malformed arguments: 72 line values expected");
    const QString user = c.requireOwnUser(0);
    const qint64 billId = c.integer(2);
    store::Db& db = *c.db();
    StatementScope scope(db);
    Line line;
    const std::vector<int>& pos = linePositions();
    line.values.reserve(int(pos.size()));
    for (int p : pos) {
        QVariant v = c.arg(p - 1);
        if (v.typeId() == QMetaType::Bool)
            v = v.toBool() ? 1 : 0;
        line.values << v;
    }
    // The rest of a stored draft's save whose line was refused changes nothing: the draft is back.
    if (storedDraftPutBack(c, db, billId, false)) {
        c.set(70, 0);
        c.refuse(-1, QStringLiteral("这次保存已经失败，已存的草稿没有改变"));
        return;
    }
    // Every number is checked and rounded before anything is staged or stored; a refused line
    // fails its stage, which then never posts.
    {
        int billType = 0, lineNo = 0;
        bool cardBill = false;
        const bool staged = stages::with(db.path(), billId, [&](Stage& s) {
            billType = s.billType;
            // A card's top-up or withdrawal; its voucher's lines are signed as any voucher's.
            cardBill = s.cardRight > 0 && (s.billType == 171 || s.billType == 172);
            lineNo = int(s.lines.size()) + 1;
        });
        if (!staged) {
            const MasterState ms = masterState(db.handle(), billId);
            billType = ms.billType;
            lineNo = store::scalar(db.handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = ?"), {billId}).toInt() + 1;
        }
        const QString refused = numbers::checkBillLine(db.handle(), billType, cardBill, lineNo, line.values, Decimals::read(db.handle()));
        line.numbersChecked = refused.isEmpty();
        if (!refused.isEmpty()) {
            if (!staged)
                return refuseDraftLine(c, db, billId, -1, refused);
            stages::with(db.path(), billId, [](Stage& s) {
                s.failed = true;
                s.lines.clear();
                s.serials.clear();
                s.colorSizes.clear();
            });
            c.set(70, 0);
            c.refuse(-1, refused);
            return;
        }
    }
    const QString ware = line.text(QStringLiteral("WareID"));
    const bool goods = !ware.isEmpty();
    if (goods && !goodsUsable(db.handle(), ware)) {
        if (!stages::with(db.path(), billId, [](Stage& s) { s.failed = true; }))
            return refuseDraftLine(c, db, billId, -132, QString());
        c.set(70, 0);
        c.setResult(-132);
        return;
    }

    const QString account = line.text(QStringLiteral("AccountID"));
    const bool carriageWithoutAccount = account.isEmpty() && line.num(QStringLiteral("Orientation")) == 1014;
    if (!goods && !carriageWithoutAccount && !accountUsable(db.handle(), account)) {
        if (!stages::with(db.path(), billId, [](Stage& s) { s.failed = true; }))
            return refuseDraftLine(c, db, billId, -1, QString());
        c.set(70, 0);
        c.setResult(-1);
        return;
    }

    bool inStage = false;
    bool mine = false;
    stages::with(db.path(), billId, [&](Stage& s) {
        inStage = true;
        mine = s.owner == user;
    });
    if (inStage) {
        if (!mine) {
            c.setResult(-1);
            return;
        }
        line.detailId = nextLineId(db);
        if (line.detailId < 0) {
            c.setResult(-1);
            return;
        }
        const std::vector<SerialEntry> serials = parseSerialText(c.text(35));
        const bool added = stages::with(db.path(), billId, [&](Stage& s) {
            s.lines.push_back(line);
            for (const SerialEntry& e : serials)
                s.serials.push_back({line.detailId, e.serial, e.memo});
        });
        c.set(70, line.detailId);
        c.setResult(added ? 0 : -1);
        return;
    }

    // A draft's lines are stored at once in the draft-line table.
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    const MasterState ms = masterState(db.handle(), billId);
    if (!ms.found || ms.draft != 1 || ms.staged || (ms.owner != user && user != QLatin1String("00000"))) {
        c.setResult(-1);
        return;
    }
    QStringList cols{QStringLiteral("\"BillID\"")};
    QStringList marks{QStringLiteral("?")};
    for (const QString& col : lineColumns()) {
        cols << QStringLiteral("\"%1\"").arg(col);
        marks << QStringLiteral("?");
    }
    store::Stmt& ins = cachedStmt(db.handle(), QStringLiteral("INSERT INTO AAAAAAR(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')));
    ins.bind(1, billId);
    for (int i = 0; i < line.values.size(); ++i)
        ins.bind(i + 2, line.values[i]);
    ins.step();
    const qint64 lineId = db.lastInsertRowId();
    if (!ins.error().isEmpty() || storeDraftSerials(db.handle(), billId, lineId, c.text(35)) < 0 || !tx.commit()) {
        tx.rollback();
        return refuseDraftLine(c, db, billId, -1, QString());
    }
    c.set(70, lineId);
    c.setResult(0);
}

// (1060) user, company, line table, bill ID, var result (0 cleared; -2 not cleared and the stored
// draft put back as it was before its save; -1 otherwise).
void deleteBillLines(Call& c)
{
    if (c.count() < 5)
        throw MethodError("malformed arguments");
    const QString user = c.requireOwnUser(0);
    const QString table = c.text(2).trimmed().toUpper();
    const qint64 billId = c.integer(3);
    store::Db& db = *c.db();
    if (table != QLatin1String("AAAAAAR") && table != QLatin1String("AAAAAAX")) {
        c.setResult(-1);
        return;
    }
    bool mine = false;
    if (stages::with(db.path(), billId, [&](Stage& s) {
            mine = s.owner == user;
            if (mine) {
                s.lines.clear();
                s.serials.clear();
            }
        })) {
        c.setResult(mine ? 0 : -1);
        return;
    }
    store::Transaction tx(db);
    const MasterState ms = masterState(db.handle(), billId);
    if (ms.found && (ms.draft == 2 || ms.staged)) {
        c.setResult(-1);
        return;
    }
    // Clearing a stored draft's lines is a change of that draft: the type's draft right, and
    // right 558 for another operator's.
    if (ms.found) {
        md::requireBillRight(c, ms.billType, 4);
        if (ms.owner != user)
            md::requireBillRight(c, 558, 1);
    }
    // The lines' colour/size cells go with them.
    const QString cellTable = table == QLatin1String("AAAAAAX") ? QStringLiteral("AAAAAAY") : QStringLiteral("AAAAAAS");
    store::Stmt cells(db.handle(), QStringLiteral("DELETE FROM %1 WHERE BillID = ?").arg(cellTable));
    cells.bind(1, billId);
    cells.step();
    store::Stmt del(db.handle(), QStringLiteral("DELETE FROM AAAAAAR WHERE BillID = ?"));
    del.bind(1, billId);
    del.step();
    if (cells.error().isEmpty() && del.error().isEmpty() && deleteDraftSerials(db.handle(), billId) == 0 && tx.commit()) {
        c.setResult(0);
        return;
    }
    tx.rollback();
    // The save's new header stands over lines that stay: the stored version comes back whole
    // (-2), else the header stays as sent (-1).
    if (ms.found && putBackStoredDraft(c, db, billId)) {
        // The window stops its save here: nothing more of it comes for the copy to answer.
        forgetDraftCopy(c.session());
        c.setResult(-2);
        return;
    }
    c.setResult(-1);
}

// (1054) user, company, workstation tag, bill type, bill ID, var result: removes a draft or the
// caller's stage; a posted bill is cancelled by reversal, and then removed with its red copy.
void deleteDraft(Call& c)
{
    if (c.count() < 5)
        throw MethodError("malformed arguments");
    const QString user = c.requireOwnUser(0);
    const int billType = int(c.integer(3));
    const qint64 billId = c.integer(4);
    store::Db& db = *c.db();
    // The window removes what a refused save sent; a stored draft's save put its draft back.
    if (storedDraftPutBack(c, db, billId, true)) {
        c.setResult(1);
        return;
    }
    bool mine = false;
    const bool staged = stages::with(db.path(), billId, [&](Stage& s) { mine = s.owner == user; });
    if (staged && !mine) {
        c.setResult(-1);
        return;
    }
    // A posted bill goes only once reversed, together with its red copy.
    if (!staged && masterState(db.handle(), billId).draft == 2) {
        deleteReversedBill(c, billId);
        return;
    }
    if (!staged)
        md::requireBillRight(c, billType, 4);
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    const MasterState ms = masterState(db.handle(), billId);
    if (!ms.found) {
        stages::drop(db.path(), billId);
        c.setResult(staged ? 0 : -1);
        return;
    }
    if (ms.draft == 2 && !ms.staged) {
        c.setResult(-1);
        return;
    }
    if (ms.staged && ms.owner != user) {
        c.setResult(-1);
        return;
    }
    // Another operator's draft needs right 558, as opening it does.
    if (!ms.staged && ms.owner != user)
        md::requireBillRight(c, 558, 1);
    // The draft's line pictures go with it, and so do the bill's pictures, memo rows and the line
    // fields a stage keeps waiting for its post (before the master, which names the type).
    for (const char* sql : {"DELETE FROM SRV_BillPictures WHERE BillID = ?1 AND BillType = (SELECT BillType FROM AAAAABG WHERE BillID = ?1)",
                            "DELETE FROM SRV_BillMemoRows WHERE BillID = ?1 AND BillType = (SELECT BillType FROM AAAAABG WHERE BillID = ?1)",
                            "DELETE FROM SRV_BillLineFields WHERE BillID = ?",
                            "DELETE FROM AAAACIC WHERE BillID = ? AND BillDetailID IN (SELECT BillDetailID FROM AAAAAAR WHERE BillID = ?1)",
                            "DELETE FROM AAAAAAS WHERE BillID = ?", "DELETE FROM AAAAABN WHERE BillID = ?",
                            "DELETE FROM AAAAADT WHERE ServiceID = ?",
                            "DELETE FROM AAAAAAR WHERE BillID = ?",
                            "DELETE FROM AAAAABG WHERE BillID = ?"}) {
        store::Stmt del(db.handle(), QString::fromLatin1(sql));
        del.bind(1, billId);
        del.step();
        if (!del.error().isEmpty()) {
            c.setResult(-1);
            return;
        }
    }
    if (!tx.commit()) {
        c.setResult(-1);
        return;
    }
    stages::drop(db.path(), billId);
    c.setResult(0);
}

} // namespace

void registerSaveMethods()
{
    static std::once_flag hooks;
    std::call_once(hooks, [] { Session::onLeaveAccountSet(forgetDraftCopy); });
    Registry& r = Registry::instance();
    r.add({1006, QStringLiteral("SrvSaveBillMaster"), Access::Operator, Tx::None, saveBillMaster});
    r.add({1007, QStringLiteral("SrvSaveBillLine"), Access::Operator, Tx::None, saveBillLine});
    r.add({1054, QStringLiteral("SrvDeleteDraft"), Access::Operator, Tx::None, deleteDraft});
    r.add({1060, QStringLiteral("SrvDeleteBillLines"), Access::Operator, Tx::None, deleteBillLines});
}

} // namespace server::bills
