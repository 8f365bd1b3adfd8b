// The after-sale service: the service texts of an on-site service bill (1258), its links to the
// sales bills it is booked against (1259), the service records' list (1281), save (1283) and
// delete (1282), the after-sale records' save (1280) and their repair count by serial (30700). The post of the bill and its effect on the sales bills' counters are in
// server/posting/ServicePost.cpp.
#include "server/posting/Posting.h"

#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"

#include <QDateTime>

#include <cmath>

namespace server {

namespace {

using md::requireBillRight;

// Used twice over: as the BillType a row must carry to count as a service bill, and as the right
// number asked for before a stored draft is touched.
constexpr int kServiceBillType = 179;

// What a service bill in the making is: staged by the caller for a post, a stored draft of the
// caller (or of another operator, with right 558), else nothing that may change.
enum class ServiceBillState { Missing, Staged, Draft, Closed };

// Looks for a stage in memory first, then reads the bill's row, and combines both into one state.
// The write methods act on Staged and Draft alone. `client` may be null; otherwise it receives the
// row's ClientID once the row proves to be a service bill, even when the state turns out Closed,
// and is left untouched for Missing.
ServiceBillState serviceBillState(Call& c, store::Db& db, qint64 billId, const QString& user, QString* client)
{
    // Both stay false unless a stage of this bill exists and the lambda runs, so "no stage" and "a
    // stage of someone else" can be told apart below.
    bool staged = false, mine = false;
    bills::stages::with(db.path(), billId, [&](bills::Stage& s) {
        staged = true;
        mine = s.owner == user && s.billType == kServiceBillType;
    });
    store::Stmt q(db.handle(), QStringLiteral("SELECT BillType, Draft, StageID IS NOT NULL, AuditingMan, ClientID FROM AAAAABG WHERE BillID = ?"));
    q.bind(1, billId);
    // Even a staged bill needs its row: with no row, or one of another BillType, the answer is
    // Missing whatever the stage says.
    if (!q.step() || q.integer(0) != kServiceBillType)
        return ServiceBillState::Missing;
    if (client)
        *client = q.text(4);
    // A stage wins over the Draft column. The caller's own stage gives Staged; another operator's
    // stage gives Closed, and so does a row with a StageID but no stage in memory, so a bill in
    // the middle of someone's post is never taken for a draft.
    if (staged || q.integer(2) != 0)
        return staged && mine ? ServiceBillState::Staged : ServiceBillState::Closed;
    // A draft is exactly Draft = 1. A posted bill (2, as the sales bill query in serviceLink has
    // it) and a row with any other value are Closed.
    if (q.integer(1) != 1)
        return ServiceBillState::Closed;
    // Rights are asked for on the draft path alone; a staged bill has already been matched to its
    // owner.
    requireBillRight(c, kServiceBillType, 4);
    if (q.text(3) != user)
        requireBillRight(c, 558, 1);
    return ServiceBillState::Draft;
}

// (1258) bill ID, ServeRequire, ServeMethod, CustomerIdea, ServeMemo, var result.
void saveServiceInfo(Call& c)
{
    // Five values are read, indexes 0 to 4; the sixth argument is the var result.
    md::requireArgs(c, 6, "SrvSaveServiceInfo");
    const QString user = c.userId();
    store::Db& db = md::requireDb(c);
    const qint64 billId = c.integer(0);
    const QString require = c.text(1), method = c.text(2), idea = c.text(3), memo = c.text(4);
    // The limits are inclusive and count UTF-16 units, as QString does: 256 units pass and 257 are
    // refused, and a character outside the basic plane counts as two. The last two texts stop at
    // 255.
    if (require.size() > 256 || method.size() > 256 || idea.size() > 255 || memo.size() > 255) {
        c.setResult(-1);
        return;
    }
    // The method is registered with Tx::None, so it opens its own transaction. It does so before
    // reading the bill's state, which keeps the check and the update together.
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    const ServiceBillState state = serviceBillState(c, db, billId, user, nullptr);
    if (state != ServiceBillState::Staged && state != ServiceBillState::Draft) {
        c.setResult(-1);
        return;
    }
    // The texts go straight to the bill's row for a staged bill as well as for a draft, unlike the
    // links of serviceLink, which a staged bill holds in memory.
    const bool ok = md::run("service info", db,
                            QStringLiteral("UPDATE AAAAABG SET ServeRequire = ?, ServeMethod = ?, CustomerIdea = ?, ServeMemo = ? WHERE BillID = ?"),
                            {require, method, idea, memo, billId});
    // The commit is tried only after a successful update, and a failure of either gives -1.
    c.setResult(ok && tx.commit() ? 0 : -1);
}

// (1259) 'D' or 'I', service bill ID, sales bill ID, ServiceCount, ServiceDone, SumServeCount,
// var result (the total of services may be left out: six arguments). A staged bill keeps its
// links until its post writes them with the counters; a draft's are stored at once.
void serviceLink(Call& c)
{
    md::requireArgs(c, 6, "SrvServiceLink");
    const QString user = c.userId();
    store::Db& db = md::requireDb(c);
    const QString op = c.text(0).trimmed().toUpper();
    const qint64 billId = c.integer(1);
    const qint64 sellId = c.integer(2);
    const int count = int(c.integer(3)), done = int(c.integer(4));
    // With seven arguments index 5 is the total and index 6 the result. With six, index 5 is
    // already the result slot, so it must not be read as a total and 0 is used.
    const int total = c.count() >= 7 ? int(c.integer(5)) : 0;
    // Tested before the transaction is opened, so an unknown letter never has to wait for the
    // database.
    if (op != QLatin1String("D") && op != QLatin1String("I")) {
        c.setResult(-1);
        return;
    }
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    QString client;
    // The client is fetched along with the state because an insert compares it with the client of
    // the sales bill.
    const ServiceBillState state = serviceBillState(c, db, billId, user, &client);
    if (state != ServiceBillState::Staged && state != ServiceBillState::Draft) {
        c.setResult(-1);
        return;
    }
    // D drops the whole set of links of the service bill and ignores the sales bill ID. Having no
    // links to drop is still a success.
    if (op == QLatin1String("D")) {
        if (state == ServiceBillState::Staged) {
            // Only memory changes here, so the method returns without a commit.
            bills::stages::with(db.path(), billId, [](bills::Stage& s) { s.serviceLinks.clear(); });
            c.setResult(0);
            return;
        }
        const bool ok = md::run("service links", db, QStringLiteral("DELETE FROM AAAAADT WHERE ServiceID = ?"), {billId});
        c.setResult(ok && tx.commit() ? 0 : -1);
        return;
    }
    // Only a posted sales bill of the same client may be served.
    store::Stmt q(db.handle(), QStringLiteral("SELECT 1 FROM AAAAABG WHERE BillID = ? AND BillType = 115 AND Draft = 2 AND StageID IS NULL "
                                              "AND ClientID = ?"));
    q.bindAll({sellId, client});
    // The empty client is refused first: bound as '' it would match a sales bill whose own
    // ClientID is empty, and two bills without a client would pass as bills of the same one.
    if (client.isEmpty() || !q.step()) {
        c.setResult(-1);
        return;
    }
    // Ends the SELECT, which stopped on its first row, so that no read cursor is open while the
    // insert and the commit run.
    q.reset();
    if (state == ServiceBillState::Staged) {
        const bool kept = bills::stages::with(db.path(), billId, [&](bills::Stage& s) {
            s.serviceLinks.push_back({sellId, count, done, total});
        });
        c.setResult(kept ? 0 : -1);
        return;
    }
    const bool ok = md::run("service links", db,
                            QStringLiteral("INSERT INTO AAAAADT(ServiceID, SellID, ServiceCount, ServiceDone, SumServeCount) VALUES(?,?,?,?,?)"),
                            {billId, sellId, count, done, total});
    c.setResult(ok && tx.commit() ? 0 : -1);
}

// The right of each record kind; 0 for an unknown letter.
int recordRight(const QString& kind)
{
    // The comparison is exact and case-sensitive; the methods that take the letter from the client
    // trim and upper-case it first.
    if (kind == QLatin1String("C"))
        return 465;
    if (kind == QLatin1String("B"))
        return 466;
    if (kind == QLatin1String("S"))
        return 467;
    // 0 is not a right to ask for: a caller with a letter from the client must refuse on 0 before
    // it goes on to requireBillRight.
    return 0;
}

// Builds a LIKE pattern that takes in a company and whatever is numbered below it: "00001" becomes
// "00001%", which also matches "0000100002". An empty company or the root lifts the restriction.
QString companyPattern(const QString& company)
{
    return company.isEmpty() || company == md::kRoot ? QStringLiteral("%") : company + QLatin1Char('%');
}

// (1281) user, company, kind letter, var result: the records of one kind on QueryProvider.
void queryServiceRecords(Call& c)
{
    md::requireArgs(c, 4, "SrvQueryServiceRecords");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString kind = c.text(2).trimmed().toUpper();
    const int right = recordRight(kind);
    if (right == 0) {
        c.setResult(-1);
        return;
    }
    requireBillRight(c, right, 1);
    // After-sale records live in a table of their own, so this kind has its own query, and the
    // company argument does not narrow it. The left joins keep a record whose references are empty
    // or no longer found; its names then come back as empty text.
    if (kind == QLatin1String("S")) {
        const int n = md::prepareRows(
            c, md::kQueryProvider, db.handle(),
            QStringLiteral("SELECT d.*, IFNULL(s.LongName, '') AS SenderName, IFNULL(o.LongName, '') AS OwnerName, "
                           "IFNULL(r.LongName, '') AS ReceiverName, IFNULL(p.LongName, '') AS RepairerName, "
                           "IFNULL(u3.LongName, '') AS User3Name, IFNULL(u4.LongName, '') AS User4Name, IFNULL(w.LongName, '') AS WareName "
                           "FROM AAAAADL d LEFT JOIN AAAAABY s ON s.SelfID = d.SenderID LEFT JOIN AAAAABY o ON o.SelfID = d.OwnerID "
                           "LEFT JOIN AAAAADG r ON r.SelfID = d.ReceiverID LEFT JOIN AAAAADG p ON p.SelfID = d.RepairerID "
                           "LEFT JOIN AAAAADG u3 ON u3.SelfID = d.User3ID LEFT JOIN AAAAADG u4 ON u4.SelfID = d.User4ID "
                           "LEFT JOIN AAAAAFT w ON w.SelfID = d.WareID ORDER BY d.IndexID"),
            {}, "after-sale records");
        // The result is a status and not the row count, so an empty list is a success with 0.
        c.setResult(n < 0 ? -1 : 0);
        return;
    }
    // Kinds C and B share one table and are told apart by the bound Kind. An operator without a
    // matching employee row is shown by the stored ID instead of a name, and the constant NodeSum
    // of 0 presents every row as a record rather than a class.
    const int n = md::prepareRows(
        c, md::kQueryProvider, db.handle(),
        QStringLiteral("SELECT r.IndexID, r.CodeName, r.ServerBillID, IFNULL(b.Number, '') AS ServerBillNumber, r.AnswerTime, r.OverTime, "
                       "r.ClientID, IFNULL(y.LongName, '') AS ClientName, IFNULL(y.Address, '') AS CAddress, "
                       "IFNULL(y.Linkman, '') AS CLinkMan, IFNULL(y.Telephone, '') AS CTelephone, r.WareID, "
                       "IFNULL(w.LongName, '') AS WareName, IFNULL(w.Standard, '') AS WStandard, IFNULL(w.WareType, '') AS WWareType, "
                       "r.WareQty, r.WareDate, r.WareSerial, r.Trouble, r.Resolvent, r.Approve, r.Opinion, r.Memo, r.ServiceRenID, "
                       "IFNULL(e.LongName, '') AS ServiceName, IFNULL(op.LongName, r.OperatorID) AS OperationName, 0 AS NodeSum "
                       "FROM SRV_ServiceRecord r LEFT JOIN AAAAABG b ON b.BillID = r.ServerBillID "
                       "LEFT JOIN AAAAABY y ON y.SelfID = r.ClientID LEFT JOIN AAAAAFT w ON w.SelfID = r.WareID "
                       "LEFT JOIN AAAAADG e ON e.SelfID = r.ServiceRenID LEFT JOIN AAAAADG op ON op.SelfID = r.OperatorID "
                       "WHERE r.Kind = ? AND r.CompanyID LIKE ? ORDER BY r.IndexID"),
        {kind, companyPattern(c.text(1))}, "service records");
    c.setResult(n < 0 ? -1 : 0);
}

// (1282) user, company, kind letter, IndexID, var result.
void deleteServiceRecord(Call& c)
{
    md::requireArgs(c, 5, "SrvDeleteServiceRecord");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString kind = c.text(2).trimmed().toUpper();
    const int right = recordRight(kind);
    if (right == 0) {
        c.setResult(-1);
        return;
    }
    requireBillRight(c, right, 1);
    const qint64 id = c.integer(3);
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    // The right was checked for the kind the client named, so the DELETE must match that kind too.
    // If record 7 is of kind B and the request says C, no row matches and the answer is -1;
    // without the Kind test, the right for C would be enough to delete it.
    const bool ok = kind == QLatin1String("S")
                        ? md::run("after-sale record", db, QStringLiteral("DELETE FROM AAAAADL WHERE IndexID = ?"), {id})
                        : md::run("service record", db, QStringLiteral("DELETE FROM SRV_ServiceRecord WHERE IndexID = ? AND Kind = ?"),
                                  {id, kind});
    // The order matters: changes() refers to the latest statement, so it is read right after the
    // DELETE and before the commit. An ID that is not there changes no row and gives -1.
    c.setResult(ok && db.changes() == 1 && tx.commit() ? 0 : -1);
}

// (1283) user, company, mode (1 new, 2 edit), service bill ID, IndexID, number, entry time,
// begin time, finish time, client, goods, quantity, purchase date, serial, problem, solution,
// opinion, satisfaction, memo, service person, operator, kind 'C' or 'B', var result.
void saveServiceRecord(Call& c)
{
    md::requireArgs(c, 23, "SrvSaveServiceRecord");
    const QString user = c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    const QString kind = c.text(21).trimmed().toUpper();
    // S is refused although recordRight knows it: its records have other columns and are saved by
    // saveAfterSaleRecord.
    if (kind != QLatin1String("C") && kind != QLatin1String("B")) {
        c.setResult(-1);
        return;
    }
    requireBillRight(c, recordRight(kind), 1);
    const int mode = int(c.integer(2));
    const qint64 id = c.integer(4);
    const QString number = c.text(5).trimmed();
    // The free texts: serial, problem, solution, opinion and memo. Index 17, the satisfaction,
    // lies between them but is not measured here.
    for (int i : {13, 14, 15, 16, 18})
        if (c.text(i).size() > 256) {
            c.setResult(-1);
            return;
        }
    // The number is measured after trimming. An edit needs a positive IndexID; a new record
    // ignores the one sent.
    if (number.size() > 40 || (mode != 1 && mode != 2) || (mode == 2 && id <= 0)) {
        c.setResult(-1);
        return;
    }
    // The root company is stored as no company. Only the insert uses this value; an edit leaves
    // the record's company as it was.
    const QString company = c.text(1) == md::kRoot ? QString() : c.text(1);
    // Seventeen values in the order of the column lists of both statements below; a column added
    // or moved there has to be added or moved here. Note that opinion (16) comes before
    // satisfaction (17), stored as Approve. An empty operator is replaced by the caller.
    const QVariantList values{number, c.integer(3), c.text(6), c.text(7), c.text(8), c.text(9), c.text(10), c.real(11),
                              c.text(12), c.text(13), c.text(14), c.text(15), c.text(16), c.text(17), c.text(18),
                              c.text(19), c.text(20).isEmpty() ? user : c.text(20)};
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    bool ok = false;
    if (mode == 1) {
        ok = md::run("service record", db,
                     QStringLiteral("INSERT INTO SRV_ServiceRecord(CodeName, ServerBillID, EntryTime, AnswerTime, OverTime, ClientID, WareID, "
                                    "WareQty, WareDate, WareSerial, Trouble, Resolvent, Opinion, Approve, Memo, ServiceRenID, OperatorID, "
                                    "Kind, CompanyID) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     values + QVariantList{kind, company});
    } else {
        // ID and kind are appended for the WHERE clause, so a record cannot be edited under the
        // right of the other kind. changes() is looked at only if the statement ran, and anything
        // but one row counts as a failure.
        ok = md::run("service record", db,
                     QStringLiteral("UPDATE SRV_ServiceRecord SET CodeName = ?, ServerBillID = ?, EntryTime = ?, AnswerTime = ?, OverTime = ?, "
                                    "ClientID = ?, WareID = ?, WareQty = ?, WareDate = ?, WareSerial = ?, Trouble = ?, Resolvent = ?, "
                                    "Opinion = ?, Approve = ?, Memo = ?, ServiceRenID = ?, OperatorID = ? WHERE IndexID = ? AND Kind = ?"),
                     values + QVariantList{id, kind}) &&
             db.changes() == 1;
    }
    c.setResult(ok && tx.commit() ? 0 : -1);
}

// A date of the after-sale record: empty, or a day as "YYYY-MM-DD".
bool dateOrEmpty(const QString& text)
{
    // The length test is needed because Qt's ISO parser also accepts a date followed by a time.
    // The parser in turn refuses ten characters that name no real day, such as a 30 February.
    return text.isEmpty() || (text.size() == 10 && QDate::fromString(text, Qt::ISODate).isValid());
}

// A master-data reference of the after-sale record: empty, or a record (not a class) of `table`.
bool recordOrEmpty(store::Db& db, const QString& table, const QString& selfId)
{
    if (selfId.isEmpty())
        return true;
    // An identifier cannot be bound, so the table name is put into the text; it comes from the
    // fixed list in saveAfterSaleRecord, while the ID from the client is bound. NULL in NodeSum or
    // deleted counts as 0, that is, a live record.
    store::Stmt q(db.handle(), QStringLiteral("SELECT 1 FROM %1 WHERE SelfID = ? AND IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0").arg(table));
    q.bind(1, selfId);
    // A query that fails also answers false, so the caller reports it as a missing reference.
    return q.step();
}

// The highest amount taken for a money field, itself included. Its twelve digits stay within the
// fifteen a double keeps.
constexpr double kMaxCharge = 99999999.9999;

// (1280) user, company, mode (1 new, 2 edit), IndexID, Number, MachineStatus, sender, SenderTel,
// SendDate, ClientName, ClientTel, BuyDate, goods, WareType, SerialNo, ServiceType1-4,
// TroubleDescribe, ReparieDevice, AddDescribe, owner, OwnerTel, receiver, CheckResult,
// NewSerialNo, RepaireList, repairer, ChangeDevice, RepairDate, MaterialMoney, ManuallyMoney,
// SumTo, handler 3, Memo1, GetMethod, GetDate, GetRemark, handler 4, Memo2, GetMoney, var result.
// -1 a value out of its bounds, -2 a record or reference that is not there.
void saveAfterSaleRecord(Call& c)
{
    // Index 42 is the var result; the record's own values are 4 to 41.
    md::requireArgs(c, 43, "SrvSaveAfterSaleRecord");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    requireBillRight(c, recordRight(QStringLiteral("S")), 1);
    const int mode = int(c.integer(2));
    const qint64 id = c.integer(3);
    if ((mode != 1 && mode != 2) || (mode == 2 && id <= 0)) {
        c.setResult(-1);
        return;
    }
    // The texts and their longest lengths, as the dialog's edits take them.
    struct Bound {
        // The index of an argument and the greatest length it may have, inclusive.
        int arg, max;
    };
    // Flags, dates, amounts and references are left out, as each has its own check or conversion
    // below. Lengths are taken of the text as sent: a number of 40 characters with a trailing
    // blank is refused, although it would fit once trimmed for storing.
    static constexpr Bound kTexts[] = {{4, 40},   {5, 50},   {7, 50},   {9, 50},   {10, 50},  {13, 120}, {14, 120}, {19, 120},
                                       {20, 120}, {21, 120}, {23, 50},  {25, 120}, {26, 120}, {27, 120}, {29, 120}, {35, 120},
                                       {36, 50},  {38, 120}, {40, 120}};
    for (const Bound& b : kTexts)
        if (c.text(b.arg).size() > b.max) {
            c.setResult(-1);
            return;
        }
    // SendDate, BuyDate, RepairDate and GetDate, trimmed here just as `day` trims them when they
    // are stored.
    for (int i : {8, 11, 30, 37})
        if (!dateOrEmpty(c.text(i).trimmed())) {
            c.setResult(-1);
            return;
        }
    QVariantList money;
    // The order fixes the places in `money`: 0 material, 1 manual work, 2 the sum, 3 GetMoney.
    for (int i : {31, 32, 33, 41}) {
        bool ok = false;
        // An empty field means 0 and skips the conversion, which leaves `ok` false; that is why
        // the next test asks for emptiness again.
        const double d = c.arg(i).toString().trimmed().isEmpty() ? 0 : c.arg(i).toDouble(&ok);
        // "abc" fails on `ok` and "-1" on the range. isfinite is needed for "nan", which converts
        // successfully and would slip through both range comparisons, since each is false for it.
        if ((!ok && !c.arg(i).toString().trimmed().isEmpty()) || !std::isfinite(d) || d < 0 || d > kMaxCharge) {
            c.setResult(-1);
            return;
        }
        money << d;
    }
    // Sender and owner are looked up in one table, goods in another, and receiver, repairer and
    // handlers 3 and 4 in a third. An empty reference passes.
    const struct {
        int arg;
        const char* table;
    } refs[] = {{6, "AAAAABY"}, {22, "AAAAABY"}, {12, "AAAAAFT"}, {24, "AAAAADG"}, {28, "AAAAADG"}, {34, "AAAAADG"}, {39, "AAAAADG"}};
    for (const auto& r : refs)
        if (!recordOrEmpty(db, QString::fromLatin1(r.table), c.text(r.arg).trimmed())) {
            c.setResult(-2);
            return;
        }
    // The four ServiceType flags are stored as the words TRUE and FALSE, not as numbers.
    const auto flag = [&](int i) { return c.arg(i).toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    // An empty date becomes a null value instead of an empty text.
    const auto day = [&](int i) { return c.text(i).trimmed().isEmpty() ? QVariant() : QVariant(c.text(i).trimmed()); };
    // The columns follow the arguments without a gap: column n, counted from 0, takes argument n +
    // 4. WareID is column 8 and argument 12; GetMoney is column 37 and argument 41. The spellings
    // are those of the table and must stay.
    const QStringList columns{QStringLiteral("Number"),       QStringLiteral("MachineStatus"),   QStringLiteral("SenderID"),
                              QStringLiteral("SenderTel"),    QStringLiteral("SendDate"),        QStringLiteral("ClientName"),
                              QStringLiteral("ClientTel"),    QStringLiteral("BuyDate"),         QStringLiteral("WareID"),
                              QStringLiteral("WareType"),     QStringLiteral("SerialNo"),        QStringLiteral("ServiceType1"),
                              QStringLiteral("ServiceType2"), QStringLiteral("ServiceType3"),    QStringLiteral("ServiceType4"),
                              QStringLiteral("TroubleDescribe"), QStringLiteral("ReparieDevice"), QStringLiteral("AddDescribe"),
                              QStringLiteral("OwnerID"),      QStringLiteral("OwnerTel"),        QStringLiteral("ReceiverID"),
                              QStringLiteral("CheckResult"),  QStringLiteral("NewSerialNo"),     QStringLiteral("RepaireList"),
                              QStringLiteral("RepairerID"),   QStringLiteral("ChangeDevice"),    QStringLiteral("RepairDate"),
                              QStringLiteral("MaterialMoney"), QStringLiteral("ManuallyMoney"),  QStringLiteral("SumTo"),
                              QStringLiteral("User3ID"),      QStringLiteral("Memo1"),           QStringLiteral("GetMethod"),
                              QStringLiteral("GetDate"),      QStringLiteral("GetRemark"),       QStringLiteral("User4ID"),
                              QStringLiteral("Memo2"),        QStringLiteral("GetMoney")};
    // One value for each of the 38 columns, in the same order. Both statements below bind by
    // position, so a value out of place would be stored silently in its neighbour's column.
    const QVariantList values{c.text(4).trimmed(), c.text(5), c.text(6).trimmed(), c.text(7), day(8), c.text(9), c.text(10), day(11),
                              c.text(12).trimmed(), c.text(13), c.text(14), flag(15), flag(16), flag(17), flag(18), c.text(19),
                              c.text(20), c.text(21), c.text(22).trimmed(), c.text(23), c.text(24).trimmed(), c.text(25), c.text(26),
                              c.text(27), c.text(28).trimmed(), c.text(29), day(30), money[0], money[1], money[2],
                              c.text(34).trimmed(), c.text(35), c.text(36), day(37), c.text(38), c.text(39).trimmed(), c.text(40),
                              money[3]};
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    bool ok = false;
    if (mode == 1) {
        // The column names and as many question marks are built from the one list, so the
        // statement always has 38 of each.
        ok = md::run("after-sale record", db,
                     QStringLiteral("INSERT INTO AAAAADL(%1) VALUES(%2)")
                         .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                     values);
    } else {
        QStringList sets;
        for (const QString& col : columns)
            sets << col + QStringLiteral(" = ?");
        // The ID is bound last, for the WHERE clause, after the values of the SET list.
        ok = md::run("after-sale record", db, QStringLiteral("UPDATE AAAAADL SET %1 WHERE IndexID = ?").arg(sets.join(u',')),
                     values + QVariantList{id}) &&
             db.changes() == 1;
        // An edit that fails or finds no such record gives -2, whereas a failed insert or commit
        // gives -1 below.
        if (!ok) {
            c.setResult(-2);
            return;
        }
    }
    c.setResult(ok && tx.commit() ? 0 : -1);
}

// (30700) user, company, serial number, var result: how many after-sale records name the
// machine's serial number (the dialog's repair count; the number is bound, never SQL text).
void countSerialRepairs(Call& c)
{
    md::requireArgs(c, 4, "SrvCountSerialRepairs");
    c.requireOwnUser(0);
    store::Db& db = md::requireDb(c);
    requireBillRight(c, recordRight(QStringLiteral("S")), 1);
    store::Stmt q(db.handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAADL WHERE SerialNo = ?"));
    // The serial is compared exactly as sent, without trimming, just as saveAfterSaleRecord stores
    // it. An empty serial counts the records whose serial is empty.
    q.bind(1, c.text(2));
    // COUNT gives one row even when nothing matches, so an unknown serial answers 0 and -1 means
    // that the query failed.
    c.setResult(q.step() ? int(q.integer(0)) : -1);
}

} // namespace

// Ties each number and name to its handler. All are registered with Tx::None: the four that write
// open their own transaction and the two that read need none, so a new writing method added in
// this way must open one too.
void registerServiceBillMethods()
{
    Registry& r = Registry::instance();
    r.add({1258, QStringLiteral("SrvSaveServiceInfo"), Access::Operator, Tx::None, saveServiceInfo});
    r.add({1259, QStringLiteral("SrvServiceLink"), Access::Operator, Tx::None, serviceLink});
    r.add({1281, QStringLiteral("SrvQueryServiceRecords"), Access::Operator, Tx::None, queryServiceRecords});
    r.add({1282, QStringLiteral("SrvDeleteServiceRecord"), Access::Operator, Tx::None, deleteServiceRecord});
    r.add({1283, QStringLiteral("SrvSaveServiceRecord"), Access::Operator, Tx::None, saveServiceRecord});
    r.add({1280, QStringLiteral("SrvSaveAfterSaleRecord"), Access::Operator, Tx::None, saveAfterSaleRecord});
    r.add({30700, QStringLiteral("SrvCountSerialRepairs"), Access::Operator, Tx::None, countSerialRepairs});
}

} // namespace server
