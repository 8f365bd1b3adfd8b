// The retail till's bills: the header of a stored till bill as the till reads it (1139), the
// master of a till bill sent to be kept as a retail bill (1006 for 117 and 118), its completion
// (3052), the card step after it (1046), the pharmacy real-name check (1123, argument 3 = 1) and
// the pay-number clearing of a parked bill after a refund.
// A till bill is staged like any bill sent for posting: its lines wait in the stage and 3052
// writes them and books the money in one transaction. Stock moves when the retail bills are
// settled into sales bills, not at the till.
#include "server/posting/Numbers.h"
#include "server/posting/Ledger.h"
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <cmath>
#include <sqlite3.h>

namespace server::retailtill {

namespace {

using bills::Ledger;
using bills::Stage;

bool isTillType(int billType) { return billType == 117 || billType == 118; }

struct TillMasterColumn {
    int pos; // 1-based position of the master call
    const char* column;
};

// The till's master call by position (the till sends the department at 26).
const TillMasterColumn kTillMasterColumns[] = {
    {2, "CompanyID"},  {4, "Date"},       {5, "Number"},       {7, "BillType"},      {8, "summary"},
    {9, "Memo"},       {10, "ClientID"},  {11, "PayeeID"},     {12, "PersonID"},     {13, "StockID"},
    {14, "StockID2"},  {26, "BranchID"},  {27, "VipCardID"},   {29, "VipSaveFlag"},  {33, "InvoiceNo"},
    {36, "SumTo"},     {44, "IsMobileBill"}, {49, "MemoOne"},  {50, "MemoTwo"},      {52, "ShopID"},
    {53, "BillNumberPrefix"}, {54, "MethodPay"}, {55, "NetPayNumber"}, {59, "SizeGridMode"},
};

// Stored sizes of the till master's texts; a longer text is refused rather than cut.
struct TillTextLimit {
    int pos;
    int size;
};
const TillTextLimit kTillTextLimits[] = {{5, 50}, {8, 250}, {10, 25}, {12, 25}, {13, 25}, {26, 25}, {33, 50}};

Handler tillPreviousHandler(int disp)
{
    const MethodInfo* m = Registry::instance().byDisp(disp);
    return m ? m->handler : Handler{};
}

bool tillDateText(const QString& text)
{
    return QDate::fromString(text.trimmed().left(10), Qt::ISODate).isValid();
}

// (1006) for bill types 117 and 118 with state 3: the master of a till bill kept as a retail
// bill; with state -100 the retail copy of the sales bill given at position 6, posted from the
// till; with state 4 a parked bill. Staged until 3052. Result: the new bill ID, -1 for a master the till cannot keep.
void saveTillMaster(Call& c)
{
    const QString user = c.requireOwnUser(0);
    const int billType = int(c.integer(6));
    const int state = int(c.integer(19));
    const qint64 salesBillId = state == -100 ? c.integer(5) : 0;
    md::requireBillRight(c, billType, 2);
    if (state == 4)
        md::requireBillRight(c, 582, 1); // parking
    if (state == -100 && salesBillId <= 0) {
        c.setResult(-1);
        return;
    }
    if (!tillDateText(c.text(3))) {
        c.setResult(-1);
        return;
    }
    for (const TillTextLimit& l : kTillTextLimits)
        if (c.text(l.pos - 1).size() > l.size) {
            c.setResult(-1);
            return;
        }
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    if (const QString refused = numbers::checkBillMaster(c.args(), bills::Decimals::read(h)); !refused.isEmpty()) {
        c.refuse(-1, refused);
        return;
    }
    QStringList cols;
    QStringList marks;
    QVariantList vals;
    for (const TillMasterColumn& m : kTillMasterColumns) {
        cols << QStringLiteral("\"%1\"").arg(QLatin1String(m.column));
        marks << QStringLiteral("?");
        QVariant v = c.arg(m.pos - 1);
        if (v.typeId() == QMetaType::Bool)
            v = v.toBool() ? 1 : 0;
        vals << v;
    }
    cols << QStringLiteral("\"AuditingMan\"") << QStringLiteral("\"Draft\"") << QStringLiteral("\"DateTimes\"")
         << QStringLiteral("\"BakBillID\"");
    marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
    vals << user << state << QDateTime::currentDateTime().toString(Qt::ISODate) << salesBillId;
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    store::Stmt ins(h, QStringLiteral("INSERT INTO AAAAABK(%1) VALUES(%2)").arg(cols.join(u','), marks.join(u',')));
    ins.bindAll(vals);
    ins.step();
    if (!ins.error().isEmpty())
        throw MethodError(ins.error().toStdString());
    const qint64 billId = db.lastInsertRowId();
    // Nobody else sees the bill before its completion.
    store::Stmt st(h, QStringLiteral("UPDATE AAAAABK SET StageID = BillID WHERE BillID = ?"));
    st.bind(1, billId);
    st.step();
    if (!tx.commit())
        throw MethodError("commit failed");
    bills::stages::openNew(db.path(), billId, user, billType);
    c.setResult(billId);
}

struct TillMaster {
    bool found = false;
    bool staged = false;
    int draft = 0;
    int billType = 0;
    qint64 salesBillId = 0; // a retail copy's sales bill
    QString date, company, client, person, stock, owner;
};

TillMaster readTillMaster(sqlite3* h, qint64 billId)
{
    TillMaster m;
    store::Stmt q(h, QStringLiteral("SELECT Draft, StageID IS NOT NULL, BillType, Date, CompanyID, ClientID, PersonID, "
                                    "StockID, AuditingMan, IFNULL(BakBillID, 0) FROM AAAAABK WHERE BillID = ?"));
    q.bind(1, billId);
    if (q.step()) {
        m.found = true;
        m.draft = int(q.integer(0));
        m.staged = q.integer(1) != 0;
        m.billType = int(q.integer(2));
        m.date = q.text(3);
        m.company = q.text(4);
        m.client = q.text(5);
        m.person = q.text(6);
        m.stock = q.text(7);
        m.owner = q.text(8);
        m.salesBillId = q.integer(9);
    }
    return m;
}

// The staged master of a refused completion goes with its stage.
void discardTillStage(store::Db& db, qint64 billId)
{
    bills::stages::drop(db.path(), billId);
    store::Transaction tx(db);
    store::Stmt del(db.handle(), QStringLiteral("DELETE FROM AAAAABK WHERE BillID = ? AND StageID IS NOT NULL"));
    del.bind(1, billId);
    del.step();
    tx.commit();
}

// Columns of AAAAAAZ among the line call's columns, with their index in a staged line.
struct TillLineColumns {
    QStringList names;
    QList<int> indexes;
};

const TillLineColumns& tillLineColumns(sqlite3* h)
{
    static const TillLineColumns cols = [h] {
        TillLineColumns out;
        QSet<QString> present;
        store::Stmt q(h, QStringLiteral("PRAGMA table_info(AAAAAAZ)"));
        while (q.step())
            present.insert(q.text(1).toLower());
        const QStringList& all = bills::lineColumns();
        for (int i = 0; i < all.size(); ++i)
            if (present.contains(all[i].toLower()) && all[i].compare(QLatin1String("BillDetailID"), Qt::CaseInsensitive) != 0) {
                out.names << all[i];
                out.indexes << i;
            }
        return out;
    }();
    return cols;
}

// (3052) user, company, bill type, bill ID, var result: writes the staged till bill's lines
// and books its money: the paid accounts and the rounding against the buyer's advance receipt.
// 0 done (also for a bill already completed by the same operator); -1 no such staged bill, a
// bill without goods, or payments and rounding that do not make up its net total; -11, -12,
// -13 a date outside the open period; -133 no buyer, or one that is no partner leaf; -1099 a
// stored-value card that cannot pay. A refusal keeps nothing of the bill.
void completeRetailBill(Call& c)
{
    if (c.count() < 5)
        throw MethodError("malformed arguments");
    const QString user = c.requireOwnUser(0);
    const int billType = int(c.integer(2));
    const qint64 billId = c.integer(3);
    if (!isTillType(billType))
        throw MethodError("not a till bill type");
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    // A parked bill (state 4) keeps its lines and books nothing; parking has a right of its own.
    const bool parking = readTillMaster(h, billId).draft == 4;
    if (parking)
        md::requireBillRight(c, 582, 1);
    else
        md::requireBillRight(c, billType, 3);
    Stage stage;
    bool mine = false;
    bills::stages::with(db.path(), billId, [&](Stage& s) { mine = s.owner == user; });
    if (!mine || !bills::stages::take(db.path(), billId, &stage)) {
        const TillMaster done = readTillMaster(h, billId);
        c.setResult(done.found && !done.staged && (done.draft == 3 || done.draft == -100 || done.draft == 4) && done.owner == user ? 0 : -1);
        return;
    }
    const TillMaster m = readTillMaster(h, billId);
    const bool copy = m.draft == -100;
    if (stage.failed || !m.found || !m.staged || m.billType != billType) {
        discardTillStage(db, billId);
        c.setResult(-1);
        return;
    }
    // The money goes on the buyer's advance receipt and the settlement sells to the buyer: a bill
    // that books either needs one. A parked bill books nothing yet.
    if (!parking && !copy && (m.client.isEmpty() || !bills::leafExists(h, QStringLiteral("AAAAABY"), m.client))) {
        discardTillStage(db, billId);
        c.refuse(-133, m.client.isEmpty() ? QStringLiteral("零售单没有往来单位，不能保存！")
                                          : QStringLiteral("零售单的往来单位不存在，不能保存！"));
        return;
    }
    const bills::Decimals dec = bills::Decimals::read(h);
    double goodsTotal = 0, paid = 0;
    bool hasGoods = false;
    for (const bills::Line& l : stage.lines) {
        const int orientation = int(l.num(QStringLiteral("Orientation")));
        if (!l.text(QStringLiteral("WareID")).isEmpty()) {
            hasGoods = true;
            const double tax = l.num(QStringLiteral("TaxSumTo"));
            goodsTotal += std::abs(tax) > bills::kEps ? tax : l.num(QStringLiteral("DiscountSumTo"));
        } else if (orientation == 1010 || orientation == 1011) {
            paid += l.num(QStringLiteral("SumTo"));
        }
    }
    // A till bill whose money does not make up its goods would leave the books out of balance.
    if (!hasGoods || (!parking && std::abs(bills::roundTo(goodsTotal - paid, dec.sum)) > 0.005)) {
        discardTillStage(db, billId);
        c.setResult(-1);
        return;
    }
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    if (const int period = parking ? 0 : bills::checkPostingPeriod(h, m.date.left(10)); period < 0) {
        tx.rollback();
        discardTillStage(db, billId);
        c.setResult(period);
        return;
    }
    // A retail copy belongs to one posted sales bill of the operator, which has no copy yet.
    if (copy) {
        store::Stmt sb(h, QStringLiteral("SELECT BillType, IFNULL(BackBillID, 0) FROM AAAAABG WHERE BillID = ? AND Draft <> 1"));
        sb.bind(1, m.salesBillId);
        const bool linkable = sb.step() && int(sb.integer(0)) == (billType == 117 ? 115 : 116) && sb.integer(1) == 0;
        if (!linkable) {
            tx.rollback();
            discardTillStage(db, billId);
            c.setResult(-1);
            return;
        }
    }
    bills::StatementScope scope(h);
    const TillLineColumns& cols = tillLineColumns(h);
    QStringList names{QStringLiteral("\"BillID\""), QStringLiteral("\"BillDetailID\"")};
    for (const QString& n : cols.names)
        names << QStringLiteral("\"%1\"").arg(n);
    std::vector<QVariantList> rows;
    rows.reserve(stage.lines.size());
    const int sign = billType == 117 ? 1 : -1;
    const QString preReceive = bills::systemAccount(h, QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    std::vector<Ledger::Row> journal;
    for (const bills::Line& l : stage.lines) {
        QVariantList r{billId, l.detailId};
        for (int i : cols.indexes)
            r << l.get(i);
        rows.push_back(r);
        const int orientation = int(l.num(QStringLiteral("Orientation")));
        const QString account = l.text(QStringLiteral("AccountID"));
        // The sales bill of a retail copy has booked the money already; a parked bill books none.
        if (copy || parking || !l.text(QStringLiteral("WareID")).isEmpty() || (orientation != 1010 && orientation != 1011) || account.isEmpty())
            continue;
        Ledger::Row j;
        j.billId = billId;
        j.detailId = l.detailId;
        j.billType = billType;
        j.date = m.date;
        j.company = m.company;
        j.account = account;
        j.client = m.client;
        j.person = m.person;
        j.stock = m.stock;
        // The stored-value card pays out of the advance receipts the partner row puts back.
        j.sumTo = bills::roundTo((account == preReceive ? -sign : sign) * l.num(QStringLiteral("SumTo")), dec.sum);
        j.orientation = orientation;
        journal.push_back(j);
    }
    Ledger::Row partner;
    partner.billId = billId;
    partner.billType = billType;
    partner.date = m.date;
    partner.company = m.company;
    partner.account = preReceive;
    partner.client = m.client;
    partner.person = m.person;
    partner.stock = m.stock;
    partner.sumTo = bills::roundTo(sign * paid, dec.sum);
    partner.orientation = 1010;
    if (!copy && !parking)
        journal.push_back(partner);
    // The colour and size of each goods line, staged with it (1504).
    QSet<qint64> goodsLines;
    for (const bills::Line& l : stage.lines)
        if (!l.text(QStringLiteral("WareID")).isEmpty())
            goodsLines.insert(l.detailId);
    std::vector<QVariantList> cells;
    for (const Stage::ColorSizeRow& r : stage.colorSizes) {
        if (!goodsLines.contains(r.detailId)) {
            tx.rollback();
            discardTillStage(db, billId);
            c.setResult(-1);
            return;
        }
        cells.push_back({billId, r.detailId, r.colorId, r.sizeId, bills::roundTo(r.quantity, dec.qty), 0});
    }
    QString err;
    const QString head = QStringLiteral("INSERT INTO AAAAAAZ(%1) VALUES").arg(names.join(u','));
    Ledger ledger(h, dec);
    if (!bills::insertRows(h, head, int(names.size()), rows, 16, &err)
        || (!cells.empty()
            && !bills::insertRows(h, QStringLiteral("INSERT INTO AAAAABA(BillID, DetailID, ColorID, SizeID, Quantity, ToQuantity) VALUES"), 6, cells,
                                  32, &err))
        || !ledger.writeAll(journal, &err)
        || !Ledger::run(h, QStringLiteral("UPDATE AAAAABK SET StageID = NULL WHERE BillID = ?"), {billId}, &err)
        || (copy && !Ledger::run(h, QStringLiteral("UPDATE AAAAABG SET BackBillID = ? WHERE BillID = ?"), {billId, m.salesBillId}, &err))) {
        tx.rollback();
        discardTillStage(db, billId);
        throw MethodError(("the till bill cannot be stored: " + err).toStdString());
    }
    // The stored value paid by card and the card's figures move with the bill, once.
    if (!copy && !parking) {
        if (const bills::Outcome card = bills::applyCardEffects(db, stage, user); card.code != 0) {
            tx.rollback();
            discardTillStage(db, billId);
            c.setResult(card.code);
            return;
        }
    }
    if (!tx.commit(&err))
        throw MethodError(("commit failed: " + err).toStdString());
    c.setResult(0);
}

// (1046) user, company, bill ID, bill type, var result: the card effects of a completed till
// bill. A bill without a card has none; 0 for a completed bill of the caller, -1 otherwise.
void postRetailBill(Call& c)
{
    if (c.count() < 5)
        throw MethodError("malformed arguments");
    const QString user = c.requireOwnUser(0);
    const qint64 billId = c.integer(2);
    const int billType = int(c.integer(3));
    if (!isTillType(billType))
        throw MethodError("not a till bill type");
    md::requireBillRight(c, billType, 3);
    const TillMaster m = readTillMaster(c.handle(), billId);
    c.setResult(m.found && !m.staged && m.draft == 3 && (m.owner == user || c.isAdmin()) ? 0 : -1);
}

// (1139) user, company, bill ID, var result: the header of a stored till bill on VchProvider;
// no row (result -1) for a bill that is gone or staged by another operator.
void loadTillHeader(Call& c)
{
    if (c.count() < 4)
        throw MethodError("malformed arguments");
    const QString user = c.requireOwnUser(0);
    const qint64 billId = c.integer(2);
    static const QString sql = QStringLiteral(
        "SELECT m.Number AS NUMBER, m.summary AS SUMMARY, m.Date AS DATE, m.DateTimes, m.ClientID, "
        "IFNULL(b.LongName, '') AS ClientName, IFNULL(b.ApplyPriceMode, 0) AS ClientPriceMode, m.PersonID, "
        "IFNULL(e.LongName, '') AS ETYPE, m.StockID, IFNULL(k.LongName, '') AS KTYPE, m.StockID2, m.BranchID, "
        "m.ShopID, IFNULL(m.IsMobileBill, 0) AS IsMobileBill, IFNULL(m.MethodPay, 0) AS MethodPay, m.InvoiceNo, "
        "m.NetPayNumber, m.MemoOne, m.MemoTwo, IFNULL(m.VipCardID, 0) AS VIPCardID, IFNULL(v.CardNo, '') AS VIPCardNo, "
        "IFNULL(v.NowRate, 0) AS VIPDiscount, IFNULL(m.Abolish, 'F') AS Abolish, m.AuditingMan, m.BillType, m.Draft "
        "FROM AAAAABK m LEFT JOIN AAAAABY b ON b.SelfID = m.ClientID LEFT JOIN AAAAADG e ON e.SelfID = m.PersonID "
        "LEFT JOIN AAAAAEO k ON k.SelfID = m.StockID LEFT JOIN AAAAACW v ON v.CardID = m.VipCardID "
        "WHERE m.BillID = ? AND (m.StageID IS NULL OR m.AuditingMan = ?)");
    wire::Packet p;
    QString err;
    if (!store::queryPacket(c.handle(), sql, {billId, user}, &p, &err))
        throw MethodError(("the bill cannot be read: " + err).toStdString());
    const bool found = !p.rows.isEmpty();
    c.prepare(QStringLiteral("VchProvider"), std::move(p));
    c.setResult(found ? 0 : -1);
}

// ClearTillPayNumber (user, bill ID, bill type, summary, var result): after a union refund a
// parked till bill of the caller forgets its pay number and takes the till's summary. A kept
// retail bill keeps the payment it was completed with. 0 done, -2 no such parked bill of the
// caller, -3 a summary longer than the bill stores.
void clearTillPayNumber(Call& c)
{
    if (c.count() < 5)
        throw MethodError("malformed arguments: user, bill id, bill type, summary, var result expected");
    const QString user = c.requireOwnUser(0);
    const QString summary = c.text(3);
    if (summary.size() > 250) {
        c.setResult(-3);
        return;
    }
    if (!isTillType(int(c.integer(2)))) {
        c.setResult(-2);
        return;
    }
    store::Stmt s(c.handle(), QStringLiteral("UPDATE AAAAABK SET NetPayNumber = '', summary = ? WHERE BillID = ? AND BillType = ? "
                                             "AND Draft = 4 AND AuditingMan = ? AND StageID IS NULL"));
    s.bindAll({summary, c.integer(1), c.integer(2), user});
    s.step();
    if (!s.error().isEmpty())
        throw MethodError(("the pay number cannot be cleared: " + s.error()).toStdString());
    c.setResult(sqlite3_changes(c.handle()) > 0 ? 0 : -2);
}

} // namespace

void registerRetailTillMethods()
{
    Registry& r = Registry::instance();
    const Handler master = tillPreviousHandler(1006);
    r.add({1006, QStringLiteral("SrvSaveBillMaster"), Access::Operator, Tx::None, [master](Call& c) {
               if (c.count() >= 60 && isTillType(int(c.integer(6))) && (c.integer(19) == 3 || c.integer(19) == -100 || c.integer(19) == 4)
                   && c.integer(2) == -100)
                   saveTillMaster(c);
               else if (master)
                   master(c);
               else
                   throw MethodError("method not available");
           }});
    // A till bill's number is taken when a kept till bill (or its retail copy) carries it.
    const Handler numbers = tillPreviousHandler(1084);
    r.add({1084, QStringLiteral("SrvBillNumber"), Access::Operator, Tx::None, [numbers](Call& c) {
               if (c.count() >= 8 && c.integer(3) == 1 && isTillType(int(c.integer(4)))) {
                   c.requireOwnUser(0);
                   const QString number = c.text(6).trimmed();
                   const bool taken = !number.isEmpty()
                       && store::scalar(c.handle(), QStringLiteral("SELECT 1 FROM AAAAABK WHERE Number = ? AND BillType = ? "
                                                                   "AND Draft IN (3, -100) AND StageID IS NULL LIMIT 1"),
                                        {number, c.integer(4)})
                              .isValid();
                   c.set(c.count() - 1, taken ? QStringLiteral("yes") : QStringLiteral("no"));
               } else if (numbers) {
                   numbers(c);
               } else {
                   throw MethodError("method not available");
               }
           }});
    // (1123) user, company, 1, warehouse, goods, 0, business date, var result: 1 when the goods
    // is sold only with the buyer's real-name register, 0 when not, -1 for goods that are gone.
    const Handler shelfLife = tillPreviousHandler(1123);
    r.add({1123, QStringLiteral("SrvCheckRealNameWare"), Access::Operator, Tx::None, [shelfLife](Call& c) {
               // The shelf-life listing sends mode 1 too, but never a goods.
               if (c.count() >= 8 && c.integer(2) == 1 && !c.text(4).trimmed().isEmpty()) {
                   c.requireOwnUser(0);
                   const QVariant flag = store::scalar(c.handle(), QStringLiteral("SELECT IFNULL(IsRealName, 0) FROM AAAAAFT WHERE SelfID = ? AND deleted = 0"),
                                                       {c.text(4)});
                   c.setResult(!flag.isValid() ? -1 : flag.toInt() != 0 ? 1 : 0);
               } else if (shelfLife) {
                   shelfLife(c);
               } else {
                   throw MethodError("method not available");
               }
           }});
    r.add({3052, QStringLiteral("SrvCompleteRetailBill"), Access::Operator, Tx::None, completeRetailBill});
    r.add({1046, QStringLiteral("SrvPostRetailBill"), Access::Operator, Tx::None, postRetailBill});
    r.add({1139, QStringLiteral("SrvLoadRetailBillHeader"), Access::Operator, Tx::None, loadTillHeader});
    r.add({0, QStringLiteral("ClearTillPayNumber"), Access::Operator, Tx::Write, clearTillPayNumber});
}

} // namespace server::retailtill
