// The journal of posted bills: its list (1114 for the posted state; drafts stay with the handler
// registered before), copying a posted bill into a new draft (1111) and correcting the header of
// a posted bill (1036); the draft list's copy of a draft, staged for its post (1021), and its
// hand-over to another operator (1022); the sales of chosen bills (30034) and the comparison of
// two bills' goods lines (3070); the transfer of posted bills into the accounting package 澄鉴账
// (1030 one bill, 1299 a bill type over a period). The supervision codes of one bill (1262 mode 6)
// are the serial methods' (stockserials.cpp).
//
// The accounting package is a service outside the system. Its place is the `Endpoint` of
// "accounting-package.ini" in the data folder, an http(s) address: POST <endpoint>/vouchers takes
// one bill as a voucher (JSON: account set, company, bill ID, type, number, date, summary and the
// bill's journal per account, each amount in the account's natural sign as the books keep it;
// the package places it on the debit or credit side by the account) and answers 2xx with an optional `message`, or
// another status with the `message` of its refusal; a `Token` of the ini goes as bearer
// authorisation. A transferred bill is marked (cwFlag) and is not sent again. Without an endpoint
// the methods fail as a call, which the journal reports as no package connected.
#include "server/posting/Posting.h"

#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"
#include "server/store/Store.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <sqlite3.h>

namespace server {

namespace journal {

// One row per posted bill (Draft 2) and per stored order or order template (Draft 0 / 8), with
// the columns the journal reads. The order rows carry Class 'Order'. The workshop's orders share
// their type numbers with the contracted-out issues and are named here as the workshop names
// them; the client names the other types.
const QString kJournalSelect = QStringLiteral(
    "SELECT g.BillID, g.BillType, SUBSTR(g.Date, 1, 10) AS Date, IFNULL(g.DateTimes, g.Date) AS DateTimes, "
    "IFNULL(p.LongName, '') AS ClientName, IFNULL(g.Number, '') AS number, "
    "CASE g.BillType WHEN 251 THEN '汽修接车单' WHEN 255 THEN '汽修快修单' ELSE '' END AS cdjtype, IFNULL(g.cwFlag, 0) AS cwFlag, "
    "IFNULL(g.SumTo, 0) AS SumTo, IFNULL(a1.LongName, '') AS AuditingName1, IFNULL(g.PrintCount, 0) AS PrintCount, "
    "IFNULL(f.LongName, '') AS fLongName, IFNULL(SUBSTR(g.ToDate, 1, 10), '') AS ToDate, %1 AS Class, "
    "IFNULL(g.OrderOver, 0) AS OrderOver, IFNULL(g.UserOver, 0) AS UserOver, IFNULL(g.InvoiceType, '') AS InvoiceType, "
    "IFNULL(g.InvoiceNo, '') AS InvoiceNo, IFNULL(g.InvoiceSumTo, 0) AS InvoiceSumTo, "
    "IFNULL(SUBSTR(g.InvoiceDate, 1, 10), '') AS InvoiceDate, IFNULL(g.ReceivingDate, '') AS ReceivingDate, IFNULL(g.IsUpload, 0) AS IsUpLoad, "
    "IFNULL(g.SaveTimes, 0) AS SaveTimes, IFNULL(g.summary, '') AS summary, IFNULL(g.Memo, '') AS Memo, "
    "IFNULL(g.MemoTwo, '') AS MemoTwo, IFNULL(s1.LongName, '') AS StockName1, IFNULL(s2.LongName, '') AS StockName2, "
    "IFNULL(e.LongName, '') AS PersonName, IFNULL(d.LongName, '') AS BranchName, IFNULL(g.PersonID, '') AS PersonID, "
    "IFNULL(g.BranchID, '') AS BranchID, "
    "CASE WHEN IFNULL(g.OldAbolish, 'F') IN ('T', '1') THEN 1 ELSE 0 END AS OldAbolish, "
    "CASE WHEN IFNULL(g.Abolish, 'F') IN ('T', '1') THEN 1 ELSE 0 END AS Abolish, IFNULL(g.ABillID, 0) AS ABillID, "
    "IFNULL(g.ShopID, '') AS ShopID, CASE WHEN IFNULL(g.BackBillID, 0) > 0 THEN 1 ELSE 0 END AS IsRetailBill, "
    "IFNULL(g.BackBillID, 0) AS BackBillID, IFNULL(g.FreightID, '') AS FreightID, IFNULL(g.ShopBgState, 0) AS ShopBgState, "
    "g.Draft AS Draft "
    "FROM %2 g LEFT JOIN AAAAABY p ON p.SelfID = g.ClientID LEFT JOIN AAAAAEO s1 ON s1.SelfID = g.StockID "
    "LEFT JOIN AAAAAEO s2 ON s2.SelfID = g.StockID2 LEFT JOIN AAAAADG e ON e.SelfID = g.PersonID "
    "LEFT JOIN AAAAABS d ON d.SelfID = g.BranchID LEFT JOIN AAAAADG a1 ON a1.SelfID = g.AuditingMan "
    "LEFT JOIN AAAAABY f ON f.SelfID = g.FreightID WHERE %3");

bool isReversedMark(const QString& v) { return v == QLatin1String("T") || v == QLatin1String("1"); }

// A select of the journal's (its class and table filled in) whose WHERE is `where`.
store::Sql journalSelect(const QString& select, const QString& cls, const QString& table, const store::Sql& where)
{
    return store::Sql(select.arg(cls, table, QString()), QVariantList{}) + where;
}

void queryPostedBills(Call& c)
{
    const QString user = c.requireOwnUser(0);
    // Each condition as " AND ..." with its values.
    store::Sql where;
    auto text = [&](int i, const QString& cond, int uses = 1) {
        const QString v = c.text(i).trimmed();
        if (v.isEmpty())
            return;
        QVariantList values;
        for (int k = 0; k < uses; ++k)
            values << v;
        where += store::Sql(QStringLiteral(" AND ") + cond, values);
    };
    const QString company = c.text(1).trimmed();
    if (!company.isEmpty() && company != md::kRoot)
        text(1, QStringLiteral("g.CompanyID = ?"));
    text(2, QStringLiteral("g.BranchID LIKE ? || '%'"));
    text(4, QStringLiteral("SUBSTR(g.Date, 1, 10) >= ?"));
    text(5, QStringLiteral("SUBSTR(g.Date, 1, 10) <= ?"));
    text(6, QStringLiteral("g.ClientID LIKE ? || '%'"));
    text(7, QStringLiteral("g.PersonID LIKE ? || '%'"));
    text(8, QStringLiteral("(g.StockID LIKE ? || '%' OR g.StockID2 LIKE ? || '%')"), 2);
    text(10, QStringLiteral("g.summary LIKE '%' || ? || '%'"));
    text(11, QStringLiteral("g.Memo LIKE '%' || ? || '%'"));
    text(12, QStringLiteral("g.MemoOne LIKE '%' || ? || '%'"));
    text(14, QStringLiteral("g.InvoiceType = ?"));
    text(15, QStringLiteral("g.Number LIKE '%' || ? || '%'"));
    if (const qint64 type = c.integer(17); type > 0)
        where += store::Sql(QStringLiteral(" AND g.BillType = ?"), type);
    const QString red = c.text(19).trimmed().toLower();
    if (red == QLatin1String("red"))
        where += QStringLiteral(" AND (IFNULL(g.OldAbolish, 'F') IN ('T', '1') OR IFNULL(g.Abolish, 'F') IN ('T', '1'))");
    else if (red == QLatin1String("nored"))
        where += QStringLiteral(" AND IFNULL(g.OldAbolish, 'F') NOT IN ('T', '1') AND IFNULL(g.Abolish, 'F') NOT IN ('T', '1')");
    // Every operator's bills only with right 558: the server decides, whatever the client sends.
    QString op = c.text(20).trimmed();
    if (op.isEmpty() || (op == md::kAdmin && user != md::kAdmin && !bills::holdsRight(user, c.rights(), 558, 1)))
        op = user;
    if (op != md::kAdmin)
        where += store::Sql(QStringLiteral(" AND g.AuditingMan = ?"), op);
    // The goods condition reads the lines of the bill's own kind: posted lines keep the tables
    // of their side, not the draft lines'.
    store::Sql posted = QStringLiteral("g.Draft = 2 AND g.StageID IS NULL") + where;
    store::Sql orders = QStringLiteral("g.Draft IN (0, 8) AND g.StageID IS NULL") + where;
    if (const QString ware = c.text(9).trimmed(); !ware.isEmpty()) {
        posted += store::Sql(QStringLiteral(" AND EXISTS (SELECT 1 FROM (SELECT BillID, WareID FROM AAAAABB UNION ALL SELECT BillID, "
                                            "WareID FROM AAAAAAP UNION ALL SELECT BillID, WareID FROM AAAAAAT) l WHERE l.BillID = "
                                            "g.BillID AND l.WareID = ?)"),
                             ware);
        orders += store::Sql(QStringLiteral(" AND EXISTS (SELECT 1 FROM AAAAAAX l WHERE l.BillID = g.BillID AND l.WareID = ?)"), ware);
    }
    // An account condition: the bills with a money line on it; orders carry none.
    if (const QString account = c.text(3).trimmed(); !account.isEmpty()) {
        posted += store::Sql(QStringLiteral(" AND EXISTS (SELECT 1 FROM AAAAAAN n WHERE n.BillID = g.BillID AND n.AccountID LIKE ? || '%')"),
                             account);
        orders += QStringLiteral(" AND 0");
    }
    // A posted bill and an order of the same day and ID come in one order, whichever list is read.
    const QString order = QStringLiteral(" ORDER BY Date, BillID, Class");
    if (c.count() < 25) {
        const store::Sql sql = journalSelect(kJournalSelect, QStringLiteral("''"), QStringLiteral("AAAAABG"), posted) +
                               QStringLiteral(" UNION ALL ") +
                               journalSelect(kJournalSelect, QStringLiteral("'Order'"), QStringLiteral("AAAAABJ"), orders) + order;
        const int n = md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql);
        return c.setResult(n > 0 ? 0 : -2);
    }
    // Asked for its first rows (three more arguments before the result: how many, var the rows of
    // the whole list, var their marks), only those rows are sent. The marks hold, per row of the
    // whole list in its order, what the journal shows of a row before it is read: its bill type
    // (4 bytes), 1 for a reversed bill (1 byte) and its amount (8 bytes), little-endian.
    const qint64 first = c.integer(21);
    if (first < 1)
        throw MethodError("malformed arguments: the first rows must be at least one");
    const QString marks = QStringLiteral(
        "SELECT g.BillID, g.BillType, SUBSTR(g.Date, 1, 10) AS Date, %1 AS Class, "
        "CASE WHEN IFNULL(g.OldAbolish, 'F') IN ('T', '1') THEN 1 ELSE 0 END, IFNULL(g.SumTo, 0) FROM %2 g WHERE %3");
    const store::Sql allMarks = journalSelect(marks, QStringLiteral("''"), QStringLiteral("AAAAABG"), posted) + QStringLiteral(" UNION ALL ") +
                                journalSelect(marks, QStringLiteral("'Order'"), QStringLiteral("AAAAABJ"), orders) + order;
    store::Stmt all(c.handle(), allMarks.text());
    all.bindAll(allMarks.values());
    QByteArray rows;
    qint64 listed = 0;
    // The bills of the first rows, per list, as the marks come in the journal's order.
    QStringList firstPosted, firstOrders;
    while (all.step()) {
        if (listed < first)
            (all.text(3).isEmpty() ? firstPosted : firstOrders) << QString::number(all.integer(0));
        char mark[13];
        qToLittleEndian(qint32(all.integer(1)), mark);
        mark[4] = char(all.integer(4));
        qToLittleEndian(std::bit_cast<quint64>(all.real(5)), mark + 5);
        rows.append(mark, sizeof mark);
        ++listed;
    }
    if (!all.error().isEmpty())
        throw MethodError(all.error().toStdString());
    // Only the first rows are joined with their names.
    const auto firstOf = [](const QStringList& ids) {
        return QStringLiteral("g.BillID IN (%1)").arg(ids.isEmpty() ? QStringLiteral("NULL") : ids.join(u','));
    };
    const QString sql = kJournalSelect.arg(QStringLiteral("''"), QStringLiteral("AAAAABG"), firstOf(firstPosted)) + QStringLiteral(" UNION ALL ")
                        + kJournalSelect.arg(QStringLiteral("'Order'"), QStringLiteral("AAAAABJ"), firstOf(firstOrders)) + order;
    md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, {});
    c.set(22, listed);
    c.set(23, rows);
    c.setResult(listed > 0 ? 0 : -2);
}

// (1111) user, company, bill ID, var result: a new draft of the user's holding the posted bill's
// header and lines; the draft's ID, or a negative code (-1 no such posted bill, -2 a reversal's
// negative copy, -3 the copy failed).
void copyBillToDraft(Call& c)
{
    md::requireArgs(c, 4, "SrvCopyBillToDraft");
    const QString user = c.requireOwnUser(0);
    const qint64 billId = c.integer(2);
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    store::Stmt q(h, QStringLiteral("SELECT BillType, IFNULL(Abolish, 'F') FROM AAAAABG WHERE BillID = ? AND Draft = 2 "
                                    "AND StageID IS NULL"));
    q.bind(1, billId);
    if (!q.step()) {
        c.setResult(-1);
        return;
    }
    const int type = int(q.integer(0));
    const bool negativeCopy = isReversedMark(q.text(1));
    q.reset();
    md::requireBillRight(c, type, 1);
    if (negativeCopy) {
        c.setResult(-2);
        return;
    }
    auto columnsBut = [&](const QString& table, const QStringList& skip) {
        QStringList cols;
        for (const QString& col : md::columnsOf(h, table))
            if (!skip.contains(col, Qt::CaseInsensitive))
                cols << md::quoteIdent(col);
        return cols;
    };
    // The draft starts afresh: the user's, not printed, not reversed, not transferred.
    const QStringList fresh{QStringLiteral("BillID"),    QStringLiteral("Draft"),      QStringLiteral("AuditingMan"),
                            QStringLiteral("AuditingMan2"), QStringLiteral("AuditingMan3"), QStringLiteral("AuditingMan4"),
                            QStringLiteral("AuditingMan5"), QStringLiteral("PrintCount"), QStringLiteral("OldAbolish"),
                            QStringLiteral("Abolish"),   QStringLiteral("ABillID"),    QStringLiteral("cwFlag"),
                            QStringLiteral("SaveTimes"), QStringLiteral("StageID"),    QStringLiteral("IsUpload")};
    const QStringList master = columnsBut(QStringLiteral("AAAAABG"), fresh);
    const QStringList lines = columnsBut(QStringLiteral("AAAAAAR"), {QStringLiteral("BillDetailID"), QStringLiteral("BillID")});
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    const QString m = master.join(u',');
    bool ok = md::runQuiet(h, QStringLiteral("INSERT INTO AAAAABG(%1, Draft, AuditingMan) SELECT %1, 1, ? FROM AAAAABG WHERE BillID = ?").arg(m),
                           {user, billId});
    const qint64 draftId = ok ? sqlite3_last_insert_rowid(h) : 0;
    const QString l = lines.join(u',');
    ok = ok && md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAAR(%1, BillID) SELECT %1, ? FROM AAAAAAR WHERE BillID = ? ORDER BY BillDetailID").arg(l),
                            {draftId, billId});
    if (!ok || !tx.commit()) {
        tx.rollback();
        c.setResult(-3);
        return;
    }
    c.setResult(draftId);
}

// (1036) user, company, bill ID, person, department, number, summary, "", invoice type, invoice
// number, invoice amount, first date, second date, carrier, state index, var result: corrects the
// header texts of a posted bill; no line, stock or money changes.
void editBillMaster(Call& c)
{
    md::requireArgs(c, 16, "SrvEditBillMaster");
    c.requireOwnUser(0);
    md::requireBillRight(c, 526, 1);
    const qint64 billId = c.integer(2);
    if (c.text(5).size() > 50 || c.text(6).size() > 255 || c.text(9).size() > 50) {
        c.setResult(-2);
        return;
    }
    sqlite3* h = c.handle();
    if (store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ? AND Draft = 2"), {billId}).toInt() == 0) {
        c.setResult(-1);
        return;
    }
    const QString date = c.text(11).trimmed();
    const QString received = c.text(12).trimmed();
    const bool ok = md::runQuiet(h,
                                 QStringLiteral("UPDATE AAAAABG SET PersonID = ?, BranchID = ?, Number = ?, summary = ?, InvoiceType = ?, "
                                                "InvoiceNo = ?, InvoiceSumTo = ?, InvoiceDate = ?, ReceivingDate = ?, FreightID = ?, ShopBgState = ? "
                                                "WHERE BillID = ?"),
                                 {c.text(3), c.text(4), c.text(5), c.text(6), c.text(8), c.text(9), c.real(10),
                                  date.isEmpty() ? QVariant() : QVariant(date), received.isEmpty() ? QVariant() : QVariant(received),
                                  c.text(13), c.integer(14), billId});
    c.setResult(ok ? 0 : -1);
}


// (1021) user, target company, draft ID, target bill type (-99: the draft's own, staged for its
// post), "", bill number, var result: the new bill's ID. The staged copy holds the draft's lines
// in memory and becomes visible only when 1033 posts it.
void copyDraft(Call& c)
{
    md::requireArgs(c, 7, "SrvCopyDraft");
    const QString user = c.requireOwnUser(0);
    const qint64 draftId = c.integer(2);
    const int target = int(c.integer(3));
    store::Db& db = *c.db();
    sqlite3* h = db.handle();
    store::Stmt q(h, QStringLiteral("SELECT BillType, IFNULL(AuditingMan, '') FROM AAAAABG WHERE BillID = ? AND Draft = 1 AND StageID IS NULL"));
    q.bind(1, draftId);
    if (!q.step()) {
        c.setResult(-1);
        return;
    }
    const int ownType = int(q.integer(0));
    const QString owner = q.text(1);
    q.reset();
    const bool forPost = target == -99;
    const int type = forPost ? ownType : target;
    md::requireBillRight(c, type, forPost ? 3 : 4);
    if (owner != user)
        md::requireBillRight(c, 558, 1);
    QString company = c.text(1).trimmed();
    QStringList skip{QStringLiteral("BillID"), QStringLiteral("Draft"), QStringLiteral("AuditingMan"), QStringLiteral("StageID"),
                     QStringLiteral("BillType"), QStringLiteral("CompanyID"), QStringLiteral("Number"), QStringLiteral("PrintCount")};
    QStringList cols;
    for (const QString& col : md::columnsOf(h, QStringLiteral("AAAAABG")))
        if (!skip.contains(col, Qt::CaseInsensitive))
            cols << md::quoteIdent(col);
    const QString number = c.text(5).trimmed();
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    const QString m = cols.join(u',');
    bool ok = md::runQuiet(h,
                           QStringLiteral("INSERT INTO AAAAABG(%1, Draft, AuditingMan, BillType, CompanyID, Number, PrintCount) "
                                          "SELECT %1, ?, ?, ?, CASE WHEN ? = '' THEN CompanyID ELSE ? END, "
                                          "CASE WHEN ? = '' THEN Number ELSE ? END, 0 FROM AAAAABG WHERE BillID = ?")
                               .arg(m),
                           {forPost ? 3 : 1, user, type, company, company, number, number, draftId});
    const qint64 newId = ok ? sqlite3_last_insert_rowid(h) : 0;
    bills::Stage stage;
    if (ok && forPost) {
        ok = md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET StageID = BillID WHERE BillID = ?"), {newId})
             && bills::noteDraftOrigin(h, newId, draftId);
        QStringList lineCols;
        for (const QString& col : bills::lineColumns())
            lineCols << md::quoteIdent(col);
        store::Stmt lines(h, QStringLiteral("SELECT BillDetailID, %1 FROM AAAAAAR WHERE BillID = ? ORDER BY BillDetailID")
                                 .arg(lineCols.join(u',')));
        lines.bind(1, draftId);
        // The draft's serial numbers and colour/size cells go with its lines into the stage, so
        // that the post moves them as a bill window's post does.
        store::Stmt serials(h, QStringLiteral("SELECT SerialNo, IFNULL(Memo, '') FROM AAAAABN WHERE BillID = ? AND LineNumber = ? "
                                              "AND IFNULL(Tag, 0) = 0 ORDER BY ID"));
        store::Stmt cells(h, QStringLiteral("SELECT ColorID, SizeID, Quantity FROM AAAAAAS WHERE BillID = ? AND DetailID = ? ORDER BY IndexID"));
        while (ok && lines.step()) {
            bills::Line line;
            for (int i = 0; i < lineCols.size(); ++i)
                line.values << lines.value(i + 1);
            line.detailId = bills::nextLineId(db);
            ok = line.detailId > 0;
            const qint64 draftLine = lines.integer(0);
            serials.reset();
            serials.bindAll({draftId, draftLine});
            while (ok && serials.step())
                stage.serials.push_back({line.detailId, serials.text(0), serials.text(1)});
            cells.reset();
            cells.bindAll({draftId, draftLine});
            while (ok && cells.step())
                stage.colorSizes.push_back({line.detailId, cells.text(0), cells.text(1), cells.real(2)});
            stage.lines.push_back(line);
        }
        stage.dbPath = db.path();
        stage.billId = newId;
        stage.owner = user;
        stage.billType = type;
    } else if (ok) {
        QStringList lineCols;
        for (const QString& col : md::columnsOf(h, QStringLiteral("AAAAAAR")))
            if (col.compare(QLatin1String("BillDetailID"), Qt::CaseInsensitive) && col.compare(QLatin1String("BillID"), Qt::CaseInsensitive)
                && col.compare(QLatin1String("BillType"), Qt::CaseInsensitive))
                lineCols << md::quoteIdent(col);
        const QString l = lineCols.join(u',');
        ok = md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAAR(%1, BillID, BillType) SELECT %1, ?, ? FROM AAAAAAR WHERE BillID = ? ORDER BY BillDetailID").arg(l),
                          {newId, type, draftId});
    }
    if (!ok || !tx.commit()) {
        tx.rollback();
        c.setResult(-1);
        return;
    }
    if (forPost)
        bills::stages::open(stage);
    c.setResult(newId);
}

// (1022) user, company, draft ID, operator, delete own copy, var result: the draft handed to
// another operator, as a copy of his (the user's own removed when asked).
void commitDraft(Call& c)
{
    md::requireArgs(c, 6, "SrvCommitDraft");
    const QString user = c.requireOwnUser(0);
    const qint64 draftId = c.integer(2);
    const QString to = c.text(3).trimmed();
    sqlite3* h = c.handle();
    if (to.isEmpty() || store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAADG WHERE SelfID = ?"), {to}).toInt() == 0) {
        c.setResult(-2);
        return;
    }
    if (store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ? AND Draft = 1 AND StageID IS NULL AND AuditingMan = ?"),
                      {draftId, user}).toInt() == 0) {
        c.setResult(-1);
        return;
    }
    store::Db& db = *c.db();
    store::Transaction tx(db);
    if (!tx.active())
        throw MethodError("the account set is busy");
    const bool move = c.arg(4).toBool();
    bool ok = true;
    if (move)
        ok = md::runQuiet(h, QStringLiteral("UPDATE AAAAABG SET AuditingMan = ? WHERE BillID = ?"), {to, draftId});
    else {
        QStringList cols;
        for (const QString& col : md::columnsOf(h, QStringLiteral("AAAAABG")))
            if (col.compare(QLatin1String("BillID"), Qt::CaseInsensitive) && col.compare(QLatin1String("AuditingMan"), Qt::CaseInsensitive))
                cols << md::quoteIdent(col);
        const QString m = cols.join(u',');
        ok = md::runQuiet(h, QStringLiteral("INSERT INTO AAAAABG(%1, AuditingMan) SELECT %1, ? FROM AAAAABG WHERE BillID = ?").arg(m), {to, draftId});
        const qint64 newId = ok ? sqlite3_last_insert_rowid(h) : 0;
        QStringList lineCols;
        for (const QString& col : md::columnsOf(h, QStringLiteral("AAAAAAR")))
            if (col.compare(QLatin1String("BillDetailID"), Qt::CaseInsensitive) && col.compare(QLatin1String("BillID"), Qt::CaseInsensitive))
                lineCols << md::quoteIdent(col);
        const QString l = lineCols.join(u',');
        ok = ok && md::runQuiet(h, QStringLiteral("INSERT INTO AAAAAAR(%1, BillID) SELECT %1, ? FROM AAAAAAR WHERE BillID = ? ORDER BY BillDetailID").arg(l),
                                {newId, draftId});
    }
    if (!ok || !tx.commit()) {
        tx.rollback();
        c.setResult(-1);
        return;
    }
    c.setResult(0);
}

// The bill IDs of a list "id,id,..." as bound marks "?,?" (NULL for none) with their values;
// false when an item is not a number.
bool billIdMarks(const QString& list, store::Sql* marks)
{
    QStringList marked;
    QVariantList ids;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        marked << QStringLiteral("?");
        ids << id;
    }
    if (marked.isEmpty())
        marked << QStringLiteral("NULL");
    *marks = store::Sql(marked.join(u','), ids);
    return true;
}

// The goods lines of a bill wherever it lives, quantities in base units (a line keeps its own
// unit's quantity with the unit's rate; posted lines keep the sign of the stock direction,
// drafts and orders their own): BillID, BillDetailID, BillType, WareID, StockID, Quantity,
// ReferQuantity, SumTo, TaxAtion, TaxSumTo, posted (1 or 0).
const QString& billGoodsLines()
{
    static const QString sql = [] {
        const QString cols = QStringLiteral("BillID, BillDetailID, WareID, StockID, Quantity * %1 AS Quantity, "
                                            "ReferQuantity, DiscountSumTo, TaxAtion, TaxSumTo")
                                 .arg(md::lineRate(""));
        return QStringLiteral(
                   "SELECT l.BillID, l.BillDetailID, g.BillType, l.WareID, l.StockID, l.Quantity, l.ReferQuantity, l.DiscountSumTo AS SumTo, "
                   "l.TaxAtion, l.TaxSumTo, 1 AS Posted FROM (SELECT %1 FROM AAAAABB UNION ALL SELECT %1"
                   " FROM AAAAAAP UNION ALL SELECT %1 FROM AAAAAAT) l "
                   "JOIN AAAAABG g ON g.BillID = l.BillID AND g.Draft = 2 AND g.StageID IS NULL "
                   "UNION ALL SELECT l.BillID, l.BillDetailID, g.BillType, l.WareID, l.StockID, l.Quantity * %2, l.ReferQuantity, l.DiscountSumTo, "
                   "l.TaxAtion, l.TaxSumTo, 0 FROM AAAAAAR l JOIN AAAAABG g ON g.BillID = l.BillID AND g.Draft <> 2 AND g.StageID IS NULL "
                   "UNION ALL SELECT l.BillID, l.BillDetailID, g.BillType, l.WareID, l.StockID, l.Quantity * %2, l.ReferQuantity, l.DiscountSumTo, "
                   "l.TaxAtion, l.TaxSumTo, 0 FROM AAAAAAX l JOIN AAAAABJ g ON g.BillID = l.BillID AND g.StageID IS NULL")
            .arg(cols, md::lineRate("l"));
    }();
    return sql;
}

// (30034) user, company, colour/size grid mode, source 'C' posted or 'D' drafts, bill IDs
// "id,id,...", var result: the sales lines of exactly those bills summed per warehouse and goods,
// a sale counting forward and a return back. -1 for a list item that is no number.
void chosenBillsSaleStat(Call& c)
{
    md::requireArgs(c, 6, "SrvChosenBillsSaleStat");
    const QString user = c.requireOwnUser(0);
    md::requireBillRight(c, 431, 1);
    const bool drafts = c.text(3).trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
    store::Sql marks;
    if (!billIdMarks(c.text(4), &marks)) {
        c.setResult(-1);
        return;
    }
    store::Where where;
    where.add(QStringLiteral("l.BillID IN (") + marks + QStringLiteral(")"));
    where.add(QStringLiteral("l.Posted = %1 AND l.WareID <> '' AND l.BillType IN (115, 116, 121, 226, 227)").arg(drafts ? 0 : 1));
    if (const QString company = c.text(1).trimmed(); !company.isEmpty() && company != md::kRoot)
        where.add(QStringLiteral("l.BillID IN (SELECT BillID FROM AAAAABG WHERE CompanyID = ?)"), company);
    // Another operator's drafts are counted with right 558 only, as the draft list shows them.
    if (drafts && user != md::kAdmin && !bills::holdsRight(user, c.rights(), 558, 1))
        where.add(QStringLiteral("l.BillID IN (SELECT BillID FROM AAAAABG WHERE AuditingMan = ?)"), user);
    // Posted lines carry the stock direction (a sale out is negative); a draft return reads back.
    const QString sign = drafts ? QStringLiteral("(CASE WHEN l.BillType IN (116, 227) THEN -1 ELSE 1 END)") : QStringLiteral("-1");
    const QString sql = QStringLiteral(
        "SELECT ROW_NUMBER() OVER (ORDER BY s.StockName, w.CodeName) AS RecNo, s.StockName, s.StockID, "
        "IFNULL(w.CodeName, '') AS CodeName, IFNULL(w.LongName, '') AS LongName, IFNULL(w.Standard, '') AS STANDARD, "
        "IFNULL(w.WareType, '') AS WareType, IFNULL(w.BarCode, '') AS BarCode, IFNULL(w.ProducingArea, '') AS ProducingArea, "
        "COALESCE(NULLIF(w.UnitName, ''), NULLIF(w.UnitName0, ''), '') AS UnitName, IFNULL(w.unit2, '') AS UNIT2, "
        "s.Quantity, s.ReferQuantity, CASE WHEN ABS(s.Quantity) > 0.0000001 THEN s.SumTo / s.Quantity ELSE 0 END AS Price, "
        "s.SumTo, s.TaxAtion, CASE WHEN ABS(s.Quantity) > 0.0000001 THEN s.TaxSumTo / s.Quantity ELSE 0 END AS TaxPrice, "
        "s.TaxSumTo, IFNULL(w.PriceRetail, 0) AS PriceRetail, IFNULL(w.PriceRetail, 0) * s.Quantity AS RetailSumTo, "
        "s.WareID AS SelfID, IFNULL(w.IndexID, 0) AS IndexID, "
        "COALESCE(NULLIF(w.UnitName, ''), NULLIF(w.UnitName0, ''), '') AS UnitName0, 1.0 AS UnitRate0, "
        "IFNULL(u1.UnitName, '') AS UnitName1, IFNULL(u1.UnitRate, 0) AS UnitRate1, IFNULL(u2.UnitName, '') AS UnitName2, "
        "IFNULL(u2.UnitRate, 0) AS UnitRate2, IFNULL(u3.UnitName, '') AS UnitName3, IFNULL(u3.UnitRate, 0) AS UnitRate3 "
        "FROM (SELECT l.StockID, IFNULL(k.LongName, '') AS StockName, l.WareID, SUM(%2 * l.Quantity) AS Quantity, "
        "SUM(%2 * l.ReferQuantity) AS ReferQuantity, SUM(%2 * l.SumTo) AS SumTo, SUM(%2 * l.TaxAtion) AS TaxAtion, "
        "SUM(%2 * l.TaxSumTo) AS TaxSumTo FROM (%1) l LEFT JOIN AAAAAEO k ON k.SelfID = l.StockID WHERE %3 "
        "GROUP BY l.StockID, l.WareID) s LEFT JOIN AAAAAFT w ON w.SelfID = s.WareID "
        "LEFT JOIN AAAAADK u1 ON u1.WareID = s.WareID AND u1.UnitRowNumber = 1 "
        "LEFT JOIN AAAAADK u2 ON u2.WareID = s.WareID AND u2.UnitRowNumber = 2 "
        "LEFT JOIN AAAAADK u3 ON u3.WareID = s.WareID AND u3.UnitRowNumber = 3 ORDER BY RecNo")
                            .arg(billGoodsLines(), sign, where.text());
    // The goods lines' statement binds nothing: the conditions' values are the only ones.
    md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, where.values());
    c.setResult(0);
}

// (3070) user, company, profile, kind letters of the two bills, first bill ID and type, second
// bill ID and type, var result: per goods, colour and size the quantity of the first bill, of the
// second and the difference (second less first), wherever each bill lives (posted, draft or
// order); a missing bill counts nothing. The letters name the callers' states and are not needed.
void compareBillLines(Call& c)
{
    md::requireArgs(c, 10, "SrvCompareBillLines");
    c.requireOwnUser(0);
    const qint64 first = c.integer(5), second = c.integer(7);
    for (int at : {6, 8})
        if (const int type = int(c.integer(at)); type > 0)
            md::requireBillRight(c, type, 1);
    // A line with colour/size cells counts by its cells, one without by its quantity.
    const QString sql = QStringLiteral(
        "WITH l AS (SELECT * FROM (%1) WHERE BillID IN (?1, ?2) AND WareID <> ''), "
        "c AS (SELECT BillID, DetailID, ColorID, SizeID, Quantity FROM AAAAAAS WHERE BillID IN (?1, ?2) UNION ALL "
        "SELECT BillID, DetailID, ColorID, SizeID, Quantity FROM AAAAAAQ WHERE BillID IN (?1, ?2) UNION ALL "
        "SELECT BillID, DetailID, ColorID, SizeID, Quantity FROM AAAAABC WHERE BillID IN (?1, ?2) UNION ALL "
        "SELECT BillID, DetailID, ColorID, SizeID, Quantity FROM AAAAAAU WHERE BillID IN (?1, ?2) UNION ALL "
        "SELECT BillID, DetailID, ColorID, SizeID, Quantity FROM AAAAAAY WHERE BillID IN (?1, ?2)), "
        "i AS (SELECT l.BillID, l.WareID, IFNULL(c.ColorID, '') AS ColorID, IFNULL(c.SizeID, '') AS SizeID, ABS(c.Quantity) AS q "
        "FROM l JOIN c ON c.BillID = l.BillID AND c.DetailID = l.BillDetailID UNION ALL "
        "SELECT l.BillID, l.WareID, '', '', ABS(l.Quantity) FROM l WHERE NOT EXISTS (SELECT 1 FROM c WHERE c.BillID = l.BillID "
        "AND c.DetailID = l.BillDetailID)) "
        "SELECT IFNULL(w.CodeName, '') AS CodeName, IFNULL(w.LongName, '') AS LongName, IFNULL(cc.LongName, '') AS ColorName, "
        "IFNULL(sz.LongName, '') AS SizeName, q.OriginalQty, q.Quantity, q.Quantity - q.OriginalQty AS DifferQty, q.WareID, "
        "q.ColorID, q.SizeID FROM (SELECT i.WareID, i.ColorID, i.SizeID, SUM(CASE WHEN i.BillID = ?1 THEN i.q ELSE 0 END) AS "
        "OriginalQty, SUM(CASE WHEN i.BillID = ?2 THEN i.q ELSE 0 END) AS Quantity FROM i GROUP BY i.WareID, i.ColorID, i.SizeID) q "
        "LEFT JOIN AAAAAFT w ON w.SelfID = q.WareID LEFT JOIN AAAAACC cc ON cc.SelfID = q.ColorID AND q.ColorID <> '' "
        "LEFT JOIN AAAAAEC sz ON sz.SelfID = q.SizeID AND q.SizeID <> '' ORDER BY w.CodeName, q.WareID, q.ColorID, q.SizeID")
                            .arg(billGoodsLines());
    md::prepareRowsOrThrow(c, md::kQueryProvider, c.handle(), sql, {first, second});
    c.setResult(0);
}

} // namespace journal

namespace journal {

// ---- transfer into the accounting package (1030, 1299) ----------------------------------------

constexpr int kExportRight = 6; // a bill type's right kind "export"

using md::AccountingPackage;
using md::accountingPackage;

struct Transfer {
    int code = 0;
    QString message;
};

// One posted bill of the company sent as a voucher and marked; the code and the text to show.
Transfer transferBill(Call& c, const AccountingPackage& p, qint64 billId)
{
    sqlite3* h = c.db()->handle();
    const QString company = c.text(1).trimmed();
    store::Stmt q(h, QStringLiteral("SELECT BillType, IFNULL(Number, ''), substr(IFNULL(Date, ''), 1, 10), IFNULL(summary, ''), "
                                    "IFNULL(cwFlag, 0), IFNULL(CompanyID, '') FROM AAAAABG WHERE BillID = ? AND Draft = 2 "
                                    "AND StageID IS NULL"));
    q.bind(1, billId);
    if (!q.step() || (!company.isEmpty() && company != md::kRoot && q.text(5) != company))
        return {-1, QStringLiteral("单据不存在或还没有过账，不能转澄鉴账！")};
    const int type = int(q.integer(0));
    const QString number = q.text(1), date = q.text(2), summary = q.text(3);
    if (q.integer(4) != 0)
        return {-2, QStringLiteral("单据%1已经转过澄鉴账！").arg(number)};
    q.reset();
    md::requireBillRight(c, type, kExportRight);
    store::Stmt lines(h, QStringLiteral("SELECT L.AccountID, IFNULL(A.CodeName, ''), IFNULL(A.LongName, ''), SUM(L.SumTo) FROM AAAAAAN L "
                                        "LEFT JOIN AAAAAAC A ON A.SelfID = L.AccountID WHERE L.BillID = ? GROUP BY L.AccountID "
                                        "ORDER BY L.AccountID"));
    lines.bind(1, billId);
    QJsonArray entries;
    while (lines.step()) {
        const double sum = lines.real(3);
        if (std::fabs(sum) < 0.005)
            continue;
        entries.append(QJsonObject{{QStringLiteral("account"), lines.text(0)}, {QStringLiteral("code"), lines.text(1)},
                                   {QStringLiteral("name"), lines.text(2)}, {QStringLiteral("amount"), sum}});
    }
    if (entries.isEmpty())
        return {-3, QStringLiteral("单据%1没有可以转入的分录！").arg(number)};
    const QJsonObject voucher{{QStringLiteral("accountSet"), c.session().accountSet()}, {QStringLiteral("company"), company},
                              {QStringLiteral("billId"), billId}, {QStringLiteral("billType"), type},
                              {QStringLiteral("number"), number}, {QStringLiteral("date"), date},
                              {QStringLiteral("summary"), summary}, {QStringLiteral("lines"), entries}};
    const md::AccountingAnswer answer =
        md::askAccountingPackage(p, "POST", QStringLiteral("/vouchers"), QJsonDocument(voucher).toJson(QJsonDocument::Compact));
    const int status = answer.status;
    const QString said = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("message")).toString();
    const QString error = answer.error;
    if (status == 0) {
        logLine(QStringLiteral("%1: the accounting package does not answer: %2").arg(c.session().peer(), error));
        return {-4, QStringLiteral("澄鉴账没有应答，单据%1没有转入！").arg(number)};
    }
    if (status < 200 || status >= 300)
        return {-5, said.isEmpty() ? QStringLiteral("澄鉴账没有接受单据%1（%2）！").arg(number).arg(status) : said};
    store::Stmt mark(h, QStringLiteral("UPDATE AAAAABG SET cwFlag = 1 WHERE BillID = ?"));
    mark.bind(1, billId);
    mark.step();
    if (!mark.error().isEmpty())
        throw MethodError("the transferred bill could not be marked");
    return {0, said};
}

// 1030 SrvTransferBillToAccounting: user, company, bill ID, var message, var result.
void transferBillToAccounting(Call& c)
{
    md::requireArgs(c, 5, "SrvTransferBillToAccounting");
    c.requireOwnUser(0);
    md::requireDb(c);
    const AccountingPackage p = accountingPackage(c);
    const Transfer t = transferBill(c, p, c.integer(2));
    c.set(3, t.message);
    c.setResult(t.code);
}

// 1299 SrvTransferPeriodToAccounting: user, company, bill type (0 every type), first date, last
// date, var message, var result: the posted bills of the period not transferred yet, in date
// order; the first refusal stops the run and names its bill.
void transferPeriodToAccounting(Call& c)
{
    md::requireArgs(c, 7, "SrvTransferPeriodToAccounting");
    c.requireOwnUser(0);
    md::requireDb(c);
    const AccountingPackage p = accountingPackage(c);
    const int type = int(c.integer(2));
    const QString first = c.text(3).trimmed().left(10), last = c.text(4).trimmed().left(10);
    const QString company = c.text(1).trimmed();
    store::Sql sql(QStringLiteral("SELECT BillID FROM AAAAABG WHERE Draft = 2 AND StageID IS NULL AND IFNULL(cwFlag, 0) = 0 "
                                  "AND substr(Date, 1, 10) BETWEEN ? AND ?"),
                   first, last);
    if (type > 0)
        sql += store::Sql(QStringLiteral(" AND BillType = ?"), type);
    if (!company.isEmpty() && company != md::kRoot)
        sql += store::Sql(QStringLiteral(" AND CompanyID = ?"), company);
    sql += QStringLiteral(" ORDER BY Date, BillID");
    store::Stmt q(c.db()->handle(), sql.text());
    q.bindAll(sql.values());
    QList<qint64> bills;
    while (q.step())
        bills << q.integer(0);
    q.reset();
    int done = 0;
    for (qint64 id : bills) {
        const Transfer t = transferBill(c, p, id);
        if (t.code != 0) {
            c.set(5, QStringLiteral("已转入%1张单据；%2").arg(done).arg(t.message));
            return c.setResult(t.code);
        }
        ++done;
    }
    c.set(5, QStringLiteral("共转入%1张单据。").arg(done));
    c.setResult(0);
}

} // namespace journal

void registerJournalMethods()
{
    Registry& r = Registry::instance();
    const MethodInfo* before = r.byDisp(1114);
    const Handler drafts = before ? before->handler : Handler();
    r.add({1114, QStringLiteral("SrvQueryBillList"), Access::Operator, Tx::None, [drafts](Call& c) {
               md::requireArgs(c, 22, "SrvQueryBillList");
               if (c.integer(18) != 0 && drafts)
                   drafts(c);
               else
                   journal::queryPostedBills(c);
           }});
    r.add({1111, QStringLiteral("SrvCopyBillToDraft"), Access::Operator, Tx::None, journal::copyBillToDraft});
    r.add({1036, QStringLiteral("SrvEditBillMaster"), Access::Operator, Tx::None, journal::editBillMaster});
    r.add({1021, QStringLiteral("SrvCopyDraft"), Access::Operator, Tx::None, journal::copyDraft});
    r.add({1022, QStringLiteral("SrvCommitDraft"), Access::Operator, Tx::None, journal::commitDraft});
    r.add({30034, QStringLiteral("SrvChosenBillsSaleStat"), Access::Operator, Tx::None, journal::chosenBillsSaleStat});
    r.add({3070, QStringLiteral("SrvCompareBillLines"), Access::Operator, Tx::None, journal::compareBillLines});
    r.add({1030, QStringLiteral("SrvTransferBillToAccounting"), Access::Operator, Tx::None, journal::transferBillToAccounting});
    r.add({1299, QStringLiteral("SrvTransferPeriodToAccounting"), Access::Operator, Tx::None, journal::transferPeriodToAccounting});
}

} // namespace server
