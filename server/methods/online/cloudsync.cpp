// The mobile-app cloud synchronisation on the server side: the synchronisation mode, the lock
// that lets one workstation synchronise at a time, the company key (a secret: kept apart from
// the parameters and never sent to a workstation: the server makes the cloud's requests), the rows each cloud table
// is built from, the marking of uploaded bills, the links and pictures that a download writes,
// and the record of which cloud rows were already taken into the account set.
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/store/Store.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/tsql/Execute.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <mutex>
#include <QRegularExpression>
#include <QUrl>

namespace server {

namespace cloudsync {

using md::requireDb;

// The client right that the cloud methods which change something or reach the service demand.
// cloudRows also asks for it, but just for the operators' table.
constexpr int kRightAppSynchro = 596;
// In characters, counted after trimming. It bounds the company key and, in setAccountSet, the
// company's cloud name as well, so a change here moves both limits.
constexpr int kLongestKey = 100;
// The row name in SRV_Secret. setCompanyKey writes and deletes under it and companyKey reads under
// it, so both sides must keep the same constant.
const QString kKeyName = QStringLiteral("CloudCompanyKey");
// The lock is an ordinary parameter row holding the text True or False. It therefore lives in the
// database and outlasts the session that took it.
const QString kLockParam = QStringLiteral("AllowAutoSynchro");

// The name is matched without regard to case. The default stands in both for a missing row and for
// a NULL value, so a caller can't tell the two apart.
QString param(store::Db& db, const QString& name, const QString& def)
{
    const QVariant v = store::scalar(db.handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = ? COLLATE NOCASE"),
                                     {name});
    return v.isValid() && !v.isNull() ? v.toString() : def;
}

// Updates first and inserts when no row had that name, so an existing parameter keeps its
// Description and its own spelling of the name. Returns false when either statement fails.
bool writeParam(store::Db& db, const QString& name, const QString& value)
{
    store::Stmt up(db.handle(), QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = ? COLLATE NOCASE"));
    up.bindAll({value, name});
    up.step();
    // The error is tested before the change count. Otherwise a failed update could pass for one
    // that found no row, and the code would go on to insert a second row of that name.
    if (!up.error().isEmpty())
        return false;
    // SQLite counts a matched row as changed even when the new value equals the old one, so a
    // count of 0 here means that the name is absent.
    if (db.changes() > 0)
        return true;
    store::Stmt ins(db.handle(), QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue, Description) VALUES(?, ?, ?)"));
    ins.bindAll({name, value, QStringLiteral("APP同步")});
    ins.step();
    return ins.error().isEmpty();
}

// Gives an empty string when no key is stored, and loginRequest takes that as its "no key" case.
// The value goes into requests to the service and is not put into an output argument.
QString companyKey(store::Db& db)
{
    return store::scalar(db.handle(), QStringLiteral("SELECT Value FROM main.SRV_Secret WHERE Name = ?"), {kKeyName})
        .toString()
        .trimmed();
}

// 3071: var mode. 1 = the client runs the automatic cycle, anything else = the server does.
void appSynchroMode(Call& c)
{
    md::requireExactArgs(c, 1, "SrvGetAppSynchroMode");
    // Without the parameter the mode is 1, the client's cycle. Text that is no number becomes 0
    // through toInt and so falls to the server's side.
    c.set(0, param(requireDb(c), QStringLiteral("AppSynchroMode"), QStringLiteral("1")).trimmed().toInt());
}

// SrvCloudSyncLock: operation (1 take, 0 give back), var result. Taking answers -1 while another
// workstation holds the lock; the test and the write are one transaction, so two workstations
// never both get it. Right 596.
void syncLock(Call& c)
{
    md::requireExactArgs(c, 2, "SrvCloudSyncLock");
    md::requireClientRight(c, kRightAppSynchro, 1);
    // Both directions need the same right, and the database is the open account set's, so each
    // account set has a lock of its own.
    store::Db& db = requireDb(c);
    if (c.integer(0) == 1) {
        // Just the text True, in any case, counts as held. A missing parameter, an empty one or
        // False all leave the lock free, so the first use needs no row prepared beforehand.
        if (param(db, kLockParam, QString()).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return c.setResult(-1);
        // Answers -2 when the parameter could not be written, which keeps a failed write apart
        // from the -1 of a lock that is held.
        return c.setResult(writeParam(db, kLockParam, QStringLiteral("True")) ? 0 : -2);
    }
    // Any operation other than 1 lands here and gives the lock back. Giving back a lock that is
    // already free simply writes False again.
    c.setResult(writeParam(db, kLockParam, QStringLiteral("False")) ? 0 : -2);
}

// SrvCloudSetCompanyKey: user, company, key, var result. Right 596. An empty key removes the
// stored one; -103 for a key over 100 characters or with a line break (nothing stored).
void setCompanyKey(Call& c)
{
    md::requireExactArgs(c, 4, "SrvCloudSetCompanyKey");
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightAppSynchro, 1);
    store::Db& db = requireDb(c);
    // Trimming comes first, so a key of blanks counts as empty and removes the stored one, and
    // spaces around a pasted key do not count towards its length.
    const QString key = c.text(2).trimmed();
    // loginRequest builds the Cookie header from this key, and a line break inside it would end
    // the header line early. Breaks at either end are already gone through the trimming.
    if (key.size() > kLongestKey || key.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('\r')))
        return c.setResult(-103);
    if (key.isEmpty())
        return c.setResult(md::run("cloud", db, QStringLiteral("DELETE FROM main.SRV_Secret WHERE Name = ?"), {kKeyName}) ? 0 : -1);
    // OR REPLACE overwrites the former key through the uniqueness of Name. Sessions already logged
    // in keep the cookie made from the former key until they log in again.
    c.setResult(md::run("cloud", db, QStringLiteral("INSERT OR REPLACE INTO main.SRV_Secret(Name, Value) VALUES(?, ?)"),
                        {kKeyName, key})
                    ? 0
                    : -1);
}

// SrvCloudSetAccountSet: user, company, company name in the cloud, automatic synchronisation
// (1/0), var result. Right 596. The open account set's row in the account-set list; -103 for a
// name over 100 characters (nothing stored).
void setAccountSet(Call& c)
{
    md::requireExactArgs(c, 5, "SrvCloudSetAccountSet");
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightAppSynchro, 1);
    const QString name = c.text(2).trimmed();
    if (name.size() > kLongestKey)
        return c.setResult(-103);
    QString error;
    // The account-set list is in master.db in the data directory, not in the open account set, so
    // a connection of its own is opened here and closed when master goes out of scope.
    auto master = store::Db::open(QDir(c.session().store().dataDir()).filePath(QStringLiteral("master.db")), &error);
    if (!master)
        return c.setResult(-1);
    store::Stmt up(master->handle(),
                   QStringLiteral("UPDATE TovraDataBaseQX SET CompanyCDB = ?, AutoSynchro = ? WHERE DBName = ? COLLATE NOCASE"));
    // Exactly 1 switches the automatic synchronisation on; other numbers are stored as 0. The row
    // is found by the session's account set, so a caller can't name a different one.
    up.bindAll({name, c.integer(3) == 1 ? 1 : 0, c.session().accountSet()});
    up.step();
    // The result reports whether the statement ran. An account set with no row in the list is no
    // SQL error and also gives 0.
    c.setResult(up.error().isEmpty() ? 0 : -1);
}

// ---- the cloud service, reached by the server ----------------------------------------------
//
// The company key is in the login form and in the session cookie of every request, so the server
// makes the requests itself and keeps the cookie per session; a workstation sees the cloud's
// answers only.

constexpr int kCloudTimeoutMs = 30000;
// Used when the parameter CloudServiceAddress is missing. It passes through the same checks in
// cloudAddress as a configured address.
const QString kDefaultAddress = QStringLiteral("http://app.yichebao.cn");
// The name part of the login cookie, unless the parameter SessionCookieName gives another.
const QString kDefaultCookieName = QStringLiteral("JSESSIONID");

// One table for the whole process, shared by the sessions. The mutex guards cookies and is held
// for the single insert, lookup or removal, not while a request is running.
struct CloudLogins {
    QMutex mutex;
    // The pointer serves as a key and is not followed. An entry left behind could be found by a
    // later session created at the same memory address, which is why forgetCloudLogin must run
    // when a session leaves its account set.
    QHash<const Session*, QString> cookies; // the session cookie of each logged-in session
};

// Created at the first call, which C++ makes thread-safe for a local static, and not deleted. The
// table thus stays usable while other static objects are being destroyed at the end of the
// process.
CloudLogins& cloudLogins()
{
    static CloudLogins* l = new CloudLogins;
    return *l;
}

// Called at the start of each login request and by the hook that registerCloudSyncMethods
// installs. Removing a session that has no entry does nothing, so it may be called at any time.
void forgetCloudLogin(Session& s)
{
    CloudLogins& l = cloudLogins();
    QMutexLocker lock(&l.mutex);
    l.cookies.remove(&s);
}

// The service's address from the parameters: http or https, a host, no path of its own beyond
// what the parameter holds; empty when it is none.
QString cloudAddress(store::Db& db)
{
    // Trailing slashes go because the endpoint that is appended begins with one. With "/" kept,
    // the request path would start with "//business".
    QString a = param(db, QStringLiteral("CloudServiceAddress"), kDefaultAddress).trimmed();
    while (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    const QUrl u(a);
    const QString scheme = u.scheme().toLower();
    // A host without a scheme is refused, as is any scheme other than the two named. Callers turn
    // the empty answer into their -2.
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty() ? a
                                                                                                                       : QString();
}

// An endpoint of the service: "/business/KEY<n>" and nothing else.
bool cloudEndpoint(const QString& path)
{
    // "/business/KEY7" and "/business/KEY1234" pass; "/business/KEY12345", a further path part or
    // a query string does not. The caller's text is appended directly to the service address, so
    // this form keeps it from changing the host or adding parameters. The pattern is compiled
    // once.
    static const QRegularExpression form(QStringLiteral("^/business/KEY\\d{1,4}$"));
    return form.match(path).hasMatch();
}

// Posts a form; true with the answer's bytes for a 2xx answer, else false with why.
bool postCloud(const QString& url, const QByteArray& body, const QString& cookie, QByteArray* answer, QString* why)
{
    // A manager for this one request: its cookie jar starts empty, so nothing from another
    // session's answers mixes with the Cookie header set below. It also owns the reply and must
    // outlive the use of it.
    QNetworkAccessManager net;
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    req.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/5.0"));
    req.setRawHeader("Cookie", cookie.toUtf8());
    // Qt aborts the reply when no data moves for this long. An aborted reply still emits finished,
    // so the wait below ends and the caller gets an error instead of hanging.
    req.setTransferTimeout(kCloudTimeoutMs);
    QNetworkReply* reply = net.post(req, body);
    // Turns the asynchronous request into a blocking call. The local loop keeps handling network
    // and timer events of this thread, without which the reply could not make progress.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Were the reply already finished, its signal would have gone by and the loop would have
    // nothing left to end it, so the state is tested before waiting.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Stays 0 when no HTTP answer came at all, for example after a timeout or a refused
    // connection, and so fails the range test below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    *answer = reply->readAll();
    // Both tests must hold: the transfer without an error and a status from 200 to 299. The bytes
    // read are in answer even on failure, but the two callers pass them on just after true.
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!ok)
        *why = reply->errorString();
    reply->deleteLater();
    return ok;
}

// SrvCloudLoginRequest: company name, the name's pinyin initials, machine code, time text, var
// login endpoint in / the service's answer out, var error text, var result. Right 596. With an
// endpoint the server logs in with the stored key and keeps the session cookie for SrvCloudPost;
// without one it only says whether a key is stored. 0 done; -1 no key is stored; -2 no valid
// service address; -3 the service did not answer (the error text says why).
void loginRequest(Call& c)
{
    md::requireExactArgs(c, 7, "SrvCloudLoginRequest");
    md::requireClientRight(c, kRightAppSynchro, 1);
    store::Db& db = requireDb(c);
    const QString key = companyKey(db);
    // Argument 4 is input and output in one. The endpoint must be read before the next statement
    // clears it.
    const QString endpoint = c.text(4).trimmed();
    c.set(4, QByteArray());
    c.set(5, QString());
    // The former login is dropped before any check, so after a failed attempt cloudPost answers -1
    // and does not go on with an old cookie. A call without an endpoint, which merely asks whether
    // a key is stored, ends the login as well.
    forgetCloudLogin(c.session());
    if (key.isEmpty())
        return c.setResult(-1);
    if (endpoint.isEmpty())
        return c.setResult(0);
    // A wrong endpoint is treated as a malformed call and raises an error, unlike a missing key or
    // address, which are states of the installation and get result codes.
    if (!cloudEndpoint(endpoint))
        throw MethodError("malformed arguments: no endpoint of the cloud service");
    const QString address = cloudAddress(db);
    if (address.isEmpty())
        return c.setResult(-2);
    // The values are percent-encoded because & and = separate the fields of a form. A value "a&b"
    // goes out as "a%26b" and remains one field.
    const auto field = [](const char* name, const QString& value) {
        return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
    };
    QList<QByteArray> parts;
    // Without a company name the field is left out altogether and is not sent empty.
    if (!c.text(0).isEmpty())
        parts << field("AppCompanyCDB", c.text(0));
    parts << field("AppCompanyKey", key);
    const QString cookieName = param(db, QStringLiteral("SessionCookieName"), kDefaultCookieName).trimmed();
    // The cookie reads name=initials-KEYmachine-time, with no separator between key and machine
    // code. With initials "ab", key "K1", machine code "M2" and time "9", the value is
    // "ab-K1M2-9". It contains the key, so it stays on the server.
    const QString cookie = cookieName + QLatin1Char('=') + c.text(1) + QLatin1Char('-') + key + c.text(2) + QLatin1Char('-') + c.text(3);
    QByteArray answer;
    QString why;
    // cloudAddress has no trailing slash and the endpoint starts with one, so the two join
    // directly. On failure the caller gets the error text and the cookie is not kept.
    if (!postCloud(address + endpoint, parts.join('&'), cookie, &answer, &why)) {
        c.set(5, why);
        return c.setResult(-3);
    }
    {
        // The cookie is stored after the service has accepted the login, and the lock is taken
        // just now, so other sessions do not wait for the network behind this one.
        CloudLogins& l = cloudLogins();
        QMutexLocker lock(&l.mutex);
        l.cookies.insert(&c.session(), cookie);
    }
    c.set(4, answer);
    c.setResult(0);
}

// SrvCloudPost: endpoint, form body, var answer, var error text, var result. Right 596. A request
// of the session logged in by SrvCloudLoginRequest. 0 the answer's bytes; -1 not logged in;
// -2 no valid service address; -3 the service did not answer.
void cloudPost(Call& c)
{
    md::requireExactArgs(c, 5, "SrvCloudPost");
    md::requireClientRight(c, kRightAppSynchro, 1);
    const QString endpoint = c.text(0).trimmed();
    if (!cloudEndpoint(endpoint))
        throw MethodError("malformed arguments: no endpoint of the cloud service");
    store::Db& db = requireDb(c);
    // Both outputs are emptied before the first early return, so a failed call leaves neither an
    // old answer nor an old error text in them.
    c.set(2, QByteArray());
    c.set(3, QString());
    QString cookie;
    {
        // The cookie is copied out under the lock and the lock released before the request. QHash
        // gives an empty string for a session without an entry, which is the "not logged in" case.
        CloudLogins& l = cloudLogins();
        QMutexLocker lock(&l.mutex);
        cookie = l.cookies.value(&c.session());
    }
    if (cookie.isEmpty())
        return c.setResult(-1);
    // Read anew for each request, so a changed address parameter takes effect without a new login.
    const QString address = cloudAddress(db);
    if (address.isEmpty())
        return c.setResult(-2);
    // A body given as bytes is sent unchanged; any other type is taken as text and encoded as
    // UTF-8. The form encoding of its fields must already have been done by the caller.
    const QVariant body = c.arg(1);
    QByteArray answer;
    QString why;
    if (!postCloud(address + endpoint, body.typeId() == QMetaType::QByteArray ? body.toByteArray() : body.toString().toUtf8(), cookie,
                   &answer, &why)) {
        c.set(3, why);
        return c.setResult(-3);
    }
    c.set(2, answer);
    c.setResult(0);
}

// ---- the rows of the cloud tables ------------------------------------------------------------

// Epoch milliseconds of a local time taken as UTC+8.
QString ms(const QString& x)
{
    // The time's distance from 1970 in seconds, less 8 x 3600 = 28800. The local time 1970-01-02
    // 08:00:00 gives 115200 - 28800 = 86400, hence 86400000. The cast comes before the
    // multiplication because present-day seconds times 1000 exceed a 32-bit integer. Fractions of
    // a second are lost.
    return QStringLiteral("CAST((DATEDIFF(s, '1970-01-01', %1) - 28800) AS BIGINT) * 1000").arg(x);
}

// What the caller may narrow the rows by. cloudRows fills and checks it before any query is built,
// since the text fields are placed into the SQL as they are and not bound.
struct RowsFilter {
    // Used through recordFilter by the queries of single records; bill queries and several
    // whole-table queries do not look at it.
    QString selfId;  // one record, or empty
    // Above 0 it selects one bill and start and end are ignored. At 0 the period applies.
    qint64 billId = 0;
    QString start, end; // YYYY-MM-DD
    // Chooses the quantity column and the mode argument of the line functions together, see qty
    // and mode, and the form of the goods' bar codes.
    bool colorSize = false;
    bool fullSynchro = false;
};

// Begins with And and is put in front of the closing conditions, so a query using it must already
// have a WHERE and must name its main table A.
QString recordFilter(const RowsFilter& f)
{
    return f.selfId.isEmpty() ? QString() : QStringLiteral(" And A.SelfID='%1'").arg(f.selfId);
}

// What every head, line and pay-record query adds after its own conditions.
QString billFilter(const RowsFilter& f)
{
    // Outside a full synchronisation the bills marked IsMobileBill = 1 are left out. A NULL mark
    // counts as 0, so such bills are included.
    QString s = f.fullSynchro ? QString() : QStringLiteral(" AND (ISNULL(m.IsMobileBill, 0) <> 1)");
    // Abolished bills are left out in both cases, also when a single bill is asked for by its ID.
    s += QStringLiteral(" AND (m.OldAbolish = 'F') ");
    if (f.billId > 0)
        return s + QStringLiteral(" AND M.BillID=%1").arg(f.billId);
    // Both ends belong to the period. The comparison is between texts in the form YYYY-MM-DD,
    // whose alphabetical order is the order of the dates.
    return s + QStringLiteral(" AND (m.[Date] >= '%1') AND (m.[Date] <= '%2') ").arg(f.start, f.end);
}

// A join that adds, under the given alias, the sum of a bill's journal lines of one orientation.
// Grouping by BillID inside it gives at most one row per bill, so several such joins do not
// multiply the heads. Bills without such lines get NULL, which callers turn into 0.
QString moneySum(const QString& alias, int orientation)
{
    return QStringLiteral(" LEFT JOIN (SELECT N.BillID, SUM(N.SumTo) AS SumTo FROM AAAAAAN N INNER JOIN AAAAAAC AC ON "
                          "AC.SelfID = N.AccountID WHERE N.Orientation = %2 GROUP BY N.BillID) %1 ON %1.BillID = m.BillID")
        .arg(alias)
        .arg(orientation);
}

// Must agree with mode: the colour-size column goes with the function's mode 2, the plain quantity
// with mode 0. Both read the same flag, so change them together.
QString qty(const RowsFilter& f)
{
    return f.colorSize ? QStringLiteral("D.CS_Quantity") : QStringLiteral("D.Quantity");
}

QString mode(const RowsFilter& f)
{
    return f.colorSize ? QStringLiteral("2") : QStringLiteral("0");
}

// Every row below goes up as a new cloud record, so its optimistic_lock_version starts at 0.
QString tradeLines(const QString& function, const QString& types, const QString& numberAlias, const RowsFilter& f,
                   const QString& extra)
{
    const QString q = qty(f);
    // Quantities and amounts go up without their sign, so a return of -3 at 20 appears as 3 and
    // 60; the kind of bill is told by the head's item_type. A discount of 0.95 goes up as 95. The
    // inner joins leave out a line whose bill or goods record is not found.
    return QStringLiteral("SELECT D.BillID, M.Number AS %1, W.BarCode AS Bar_Code, Abs(%2) AS quantity, D.price, "
                          "Abs(%2 * D.price) AS amount, D.discount * 100 AS discount, D.UnitNo, D.UnitRate, "
                          "D.DiscountPrice AS true_price, Abs(%2 * D.DiscountPrice) AS true_amount, D.WareID, "
                          "W.CodeName AS goods_sn, W.LongName AS good_name, D.CS_ColorID AS ColorID, %3 AS update_time, "
                          "D.CS_ColorName AS color_name, D.CS_SizeID AS SizeID, D.CS_SizeName AS size_name, D.UnitID, "
                          "W.UnitName0 AS unit%4, 0 AS optimistic_lock_version FROM %5(%6) D INNER JOIN AAAAABG M ON "
                          "M.BillID = D.BillID INNER JOIN AAAAAFT W ON W.SelfID = D.WareID WHERE D.Orientation = 1001 "
                          "AND M.Draft = 2 AND M.BillType IN (%7)")
               .arg(numberAlias, q, ms(QStringLiteral("D.DateTimes")), extra, function, mode(f), types)
        + billFilter(f) + QStringLiteral(" ORDER BY D.BillID, D.BillDetailID");
}

QString tradeHeads(bool sale, const RowsFilter& f)
{
    // The types must be the same as those given to tradeLines in cloudRowsSql, or heads would go
    // up without their lines or lines without their heads.
    const QString types = sale ? QStringLiteral("115, 116, 117, 118") : QStringLiteral("112, 113");
    const QString number = sale ? QStringLiteral("orders_sn") : QStringLiteral("purchase_sn");
    const QString partner = sale ? QStringLiteral("client_name") : QStringLiteral("supplier_name");
    // Sales 115 become 1 and 116 become 2, while 117 and 118 become 0. Of the purchases 112
    // becomes 1 and 113 becomes 2.
    const QString itemType = sale ? QStringLiteral("CASE m.BillType WHEN 115 THEN 1 WHEN 116 THEN 2 ELSE 0 END")
                                  : QStringLiteral("CASE m.BillType WHEN 112 THEN 1 ELSE 2 END");
    // Starts with a comma because it is inserted directly after item_type. PersonID and its name
    // need the join P2, which is likewise added for sales alone.
    const QString saleColumns = sale ? QStringLiteral(", m.PersonID, IsNull(P2.LongName,'') AS saler_name, "
                                                      "ISNULL(ABS(DS.SumTo), 0) AS wipe_zero, ISNULL(ABS(FS.SumTo), 0) AS other_cost")
                                     : QString();
    // The texts go in by one arg() call that replaces the markers in a single pass, with %10 and
    // %11 read as two-digit numbers. A stock or partner missing from its table drops the bill. A
    // bill type missing from AAAAABQ drops a purchase, while a sale remains with an empty
    // business_type.
    return QStringLiteral("SELECT m.BillID, m.Number AS %1, m.ClientID, C.LongName AS %2, m.StockID, K.LongName AS depot_name, "
                          "2 AS state, %3 AS create_time, %3 AS business_time, %3 AS update_time, m.SumTo AS total_amount, "
                          "m.SumTo AS true_total_amount, m.AuditingMan AS AuditingManID, IsNull(P.LongName,'') AS handler_name, "
                          "m.Memo AS remark, T.LongName AS business_type, '0000100003' AS AccountID, '现金' AS account_name, "
                          "ISNULL(ABS(CS.SumTo), 0) AS already_paid, %4 AS item_type%5, 0 AS optimistic_lock_version "
                          "FROM AAAAABG m INNER JOIN AAAAAEO K ON K.SelfID = m.StockID INNER JOIN AAAAABY C ON C.SelfID = m.ClientID "
                          "LEFT JOIN AAAAADG P ON P.SelfID = m.AuditingMan %6 JOIN AAAAABQ T ON T.BillType = m.BillType%7%8%9%10 "
                          "WHERE m.Draft = 2 AND m.BillType IN (%11)")
               .arg(number, partner, ms(QStringLiteral("m.DateTimes")), itemType, saleColumns,
                    sale ? QStringLiteral("LEFT") : QStringLiteral("INNER"),
                    sale ? QStringLiteral(" LEFT JOIN AAAAADG P2 ON P2.SelfID = m.PersonID") : QString(),
                    moneySum(QStringLiteral("CS"), 1010), moneySum(QStringLiteral("DS"), 1011), moneySum(QStringLiteral("FS"), 1014),
                    types)
        + billFilter(f) + QStringLiteral(" ORDER BY m.BillID");
}

// Pay records: kind 0 purchases, 1 sales, 2 receipts and payments.
QString payRecords(int kind, const RowsFilter& f)
{
    // The account prefix that tells the open-balance line of a bill from its money lines: one for
    // purchases, another for sales. Kind 2 does not use it.
    const QString open = kind == 0 ? QStringLiteral("0000200001") : QStringLiteral("0000100005");
    const QString types = kind == 0 ? QStringLiteral("112, 113") : kind == 1 ? QStringLiteral("115, 116, 117, 118") : QStringLiteral("171, 172");
    const QString red = kind == 0 ? QStringLiteral("113") : QStringLiteral("116");
    QString need, real, balance;
    // Receipts and payments need nothing themselves. Their whole sum is the real amount, and the
    // balance is the part not yet assigned: 1000 with 600 assigned leaves 400.
    if (kind == 2) {
        need = QStringLiteral("0");
        real = QStringLiteral("M.SumTo");
        balance = QStringLiteral("M.SumTo - ABS(IsNull(d.SumTo,0))");
    } else if (kind == 0) {
        // For a bill of type 112 over 500 with d.SumTo = -200, the open-account row needs 500 and
        // a money row 200. Type 113 reverses both signs.
        need = QStringLiteral("CASE WHEN DA.AccountID LIKE '%1%' THEN (CASE WHEN M.BillType = 113 THEN -M.SumTo ELSE M.SumTo END) "
                              "ELSE (CASE WHEN M.BillType = 113 THEN d.SumTo ELSE -d.SumTo END) END").arg(open);
        // A purchase's assigned sum is turned round: -200 on type 112 becomes 200. With nothing
        // assigned it is 0.
        real = QStringLiteral("CASE WHEN M.BillType = 113 THEN IsNull(d.SumTo,0) ELSE -IsNull(d.SumTo,0) END");
    } else {
        // For type 115 over 500 with 200 assigned, the open-account row needs 500 and a money row
        // 200. Type 116 gives -500 and -200. The signs of the assigned sum are opposite to those
        // of purchases.
        need = QStringLiteral("CASE WHEN DA.AccountID LIKE '%1%' THEN (CASE WHEN M.BillType = 116 THEN -M.SumTo ELSE M.SumTo END) "
                              "ELSE (CASE WHEN M.BillType = 116 THEN -d.SumTo ELSE d.SumTo END) END").arg(open);
        real = QStringLiteral("CASE WHEN M.BillType = 116 THEN -IsNull(d.SumTo,0) ELSE IsNull(d.SumTo,0) END");
    }
    // The unpaid rest stands on the open-account row alone: 500 with 200 assigned gives 300,
    // whichever sign the assigned sum has. The money rows carry 0, so the rest is not counted
    // twice.
    if (kind != 2)
        balance = QStringLiteral("CASE WHEN DA.AccountID LIKE '%1%' THEN M.SumTo - ABS(IsNull(d.SumTo,0)) ELSE 0 END").arg(open);
    Q_UNUSED(red);
    // Picks the journal lines that become pay records, by account prefix, so accounts below the
    // named ones are taken too. Receipts and payments have no open-account row here.
    const QString accounts = kind == 2 ? QStringLiteral("(DA.AccountID LIKE '0000100003%' OR DA.AccountID LIKE '0000100004%')")
                                       : QStringLiteral("(DA.AccountID LIKE '%1%' OR DA.AccountID LIKE '0000100003%' OR "
                                                        "DA.AccountID LIKE '0000100004%')")
                                             .arg(open);
    // One row comes out per matching journal line, so a bill can give several. The assigned
    // amounts are summed per GatheringBillID before the join; joined singly, a bill settled in
    // three parts would appear three times as often. The partner's name is sent under both the
    // customer's and the supplier's column name.
    return QStringLiteral("SELECT M.BillID, A.SelfID AS AccountID, A.LongName AS account_name, M.BillType, M.Number AS business_sn, "
                          "M.ClientID, C.LongName AS Client_Name, C.LongName AS Supplier_Name, M.AuditingMan AS AuditingManID, "
                          "IsNull(P.LongName,'') AS Handler_Name, %1 AS need_amount, %2 AS real_amount, %3 AS opposite_side_balance, "
                          "%4 AS update_time, %4 AS create_time, 0 AS optimistic_lock_version FROM AAAAABG M "
                          "INNER JOIN AAAAABY C ON C.SelfID = M.ClientID LEFT JOIN AAAAADG P ON P.SelfID = M.AuditingMan "
                          "%5 JOIN AAAAAAN DA ON DA.BillID = M.BillID AND %6 INNER JOIN AAAAAAC A ON A.SelfID = DA.AccountID "
                          "LEFT JOIN (SELECT GatheringBillID, SUM(SumTo) AS SumTo FROM AAAAADD GROUP BY GatheringBillID) d ON "
                          "d.GatheringBillID = M.BillID WHERE M.Draft = 2 AND M.BillType IN (%7)")
               .arg(need, real, balance, ms(QStringLiteral("M.DateTimes")), kind == 0 ? QStringLiteral("LEFT") : QStringLiteral("INNER"),
                    accounts, types)
        + billFilter(f).replace(QLatin1String("m."), QLatin1String("M.")) + QStringLiteral(" ORDER BY M.BillID");
}

QString transferHeads(const RowsFilter& f)
{
    // StockID is the receiving stock and StockID2 the giving one. Both are inner joins, so a bill
    // appears once both stocks are found; a missing auditor merely leaves the name empty.
    return QStringLiteral("SELECT m.BillID, m.Number AS order_no, m.StockID AS InStockID, K1.LongName AS in_storehouse_name, "
                          "m.StockID2 AS OutStockID, K2.LongName AS out_storehouse_name, 2 AS status, %1 AS create_time, "
                          "%1 AS business_time, %1 AS update_time, m.AuditingMan AS AuditingManID, P.LongName AS submit_user_name, "
                          "m.Memo AS remark, 0 AS optimistic_lock_version FROM AAAAABG m INNER JOIN AAAAAEO K1 ON K1.SelfID = "
                          "m.StockID INNER JOIN AAAAAEO K2 ON K2.SelfID = m.StockID2 LEFT JOIN AAAAADG P ON P.SelfID = "
                          "m.AuditingMan WHERE m.Draft = 2 AND m.BillType IN (136, 137)")
               .arg(ms(QStringLiteral("m.DateTimes")))
        + billFilter(f) + QStringLiteral(" ORDER BY m.BillID");
}

QString transferLines(const RowsFilter& f)
{
    // Takes the same bill types and draft state as transferHeads, so that heads and lines belong
    // together. Orientation 1001 selects one side of the lines, and the quantity goes up without
    // its sign.
    return QStringLiteral("SELECT D.BillID, M.Number AS store_order_no, W.BarCode AS Bar_Code, Abs(%1) AS transfer_number, "
                          "%2 AS update_time, D.WareID, W.CodeName AS goods_sn, W.LongName AS good_name, D.CS_ColorID AS ColorID, "
                          "D.CS_ColorName AS color_name, D.CS_SizeID AS SizeID, D.CS_SizeName AS size_name, D.UnitID, "
                          "W.UnitName0 AS unit, 0 AS optimistic_lock_version FROM AAAAAMM(%3) D INNER JOIN AAAAABG M ON "
                          "M.BillID = D.BillID INNER JOIN AAAAAFT W ON W.SelfID = D.WareID WHERE D.Orientation = 1001 "
                          "AND M.Draft = 2 AND M.BillType IN (136, 137)")
               .arg(qty(f), ms(QStringLiteral("D.DateTimes")), mode(f))
        + billFilter(f) + QStringLiteral(" ORDER BY D.BillID, D.BillDetailID");
}

QString storeOrderHeads(const RowsFilter& f)
{
    // These bills are in AAAAABJ, not in AAAAABG, and are taken with Draft = 0 where the other
    // bill queries want 2. The condition admits type 300 alone, so order_type comes out as 2.
    return QStringLiteral("SELECT m.BillID, m.Number AS order_no, m.StockID, K.LongName AS storehouse_name, 2 AS status, "
                          "%1 AS create_time, %1 AS business_time, %1 AS update_time, m.AuditingMan AS AuditingManID, "
                          "P.LongName AS submit_user_name, m.Memo AS remark, 0 AS all_store, CASE WHEN m.BillType = 300 THEN 2 "
                          "ELSE 0 END AS order_type, 0 AS optimistic_lock_version FROM AAAAABJ m INNER JOIN AAAAAEO K ON "
                          "K.SelfID = m.StockID LEFT JOIN AAAAADG P ON P.SelfID = m.AuditingMan WHERE m.Draft = 0 AND "
                          "m.BillType = 300")
               .arg(ms(QStringLiteral("m.DateTimes")))
        + billFilter(f) + QStringLiteral(" ORDER BY m.BillID");
}

QString storeOrderLines(const RowsFilter& f)
{
    // The stock is summed per goods and stock before the join, so several stock rows do not repeat
    // the order line. With 10 in stock and 3 ordered, before_number is 10 and sku_store_num 7;
    // with no stock row they are 0 and -3.
    return QStringLiteral("SELECT D.BillID, M.Number AS store_order_no, D.StockID, %1 AS number, %2 AS update_time, D.WareID, "
                          "W.CodeName AS goods_sn, W.LongName AS good_name, D.CS_ColorID AS ColorID, D.CS_ColorName AS "
                          "color_name, D.CS_SizeID AS SizeID, D.CS_SizeName AS size_name, IsNull(S.Quantity,0) AS before_number, "
                          "IsNull(S.Quantity,0) - %1 AS sku_store_num, 0 AS optimistic_lock_version FROM AAAAAMN(%3) D "
                          "INNER JOIN AAAAABJ M ON M.BillID = D.BillID INNER JOIN AAAAAFT W ON W.SelfID = D.WareID LEFT JOIN "
                          "(SELECT WareID, StockID, SUM(Quantity) AS Quantity FROM AAAAAEY GROUP BY WareID, StockID) S ON "
                          "S.WareID = D.WareID AND S.StockID = D.StockID WHERE M.Draft = 0 AND M.BillType = 300")
               .arg(qty(f), ms(QStringLiteral("D.DateTimes")), mode(f))
        + billFilter(f) + QStringLiteral(" ORDER BY D.BillID, D.BillDetailID");
}

QString partnerRows(bool customers, const RowsFilter& f)
{
    // Kind 0 is in both lists, so such a partner goes up as a customer and as a supplier.
    // partnerTypes repeats the lists for the classes and must be kept in step.
    const QString kinds = customers ? QStringLiteral("0, 1, 3, 4, 5") : QStringLiteral("0, 2");
    // Seen from the side of the table: with 300 receivable and 100 payable the customer row shows
    // 200 and the supplier row -200. A partner without a balance row shows 0.
    const QString balance = customers ? QStringLiteral("isNull(B.ReceiveSumTo,0)-isNull(B.PayableSumTo,0)")
                                      : QStringLiteral("isNull(B.PayableSumTo,0)-isNull(B.ReceiveSumTo,0)");
    // NodeSum = 0 takes the partners themselves; the classes above them, with NodeSum > 0, go up
    // through partnerTypes. ParentID links the two.
    return QStringLiteral("SELECT A.SelfID, A.ParentID, A.LongName AS %1, 1 As Status, 100 As Discount, A.Telephone as phone, "
                          "A.MovePhone As cellphone, A.EMail AS EMail, A.Faxes AS Fax, A.Address AS address, A.OrderNo As "
                          "show_order, A.Bopomofo As %2, A.Linkman AS %3, A.Memo AS remark, 0 AS optimistic_lock_version, "
                          "%4 As balance FROM AAAAAMR('') A LEFT JOIN AAAAABW B On A.SelfID=B.ClientID WHERE A.SelfID <> '00000' ")
               .arg(customers ? QStringLiteral("Client_Name") : QStringLiteral("supplier_name"),
                    customers ? QStringLiteral("client_name_py") : QStringLiteral("supplier_name_py"),
                    customers ? QStringLiteral("contacts") : QStringLiteral("Handler"), balance)
        + recordFilter(f) + QStringLiteral(" And A.NodeSum = 0 And A.isClient IN (%1) Order By A.IndexID").arg(kinds);
}

QString partnerTypes(bool customers)
{
    return QStringLiteral("SELECT SelfID, LongName AS Name, Memo AS description, 0 AS %1, OrderNo AS show_order FROM AAAAAMR('') "
                          "WHERE NodeSum > 0 AND SelfID <> '00000' AND isClient IN (%2)")
        .arg(customers ? QStringLiteral("price_status") : QStringLiteral("status"),
             customers ? QStringLiteral("0, 1, 3, 4, 5") : QStringLiteral("0, 2"));
}

// The T-SQL of a cloud table's rows; empty for a table this server does not build.
QString cloudRowsSql(const QString& table, const RowsFilter& f)
{
    // Compared in lower case, so the caller's spelling does not matter and "tb_pay_records:PAY" is
    // found as ":pay". New names must be added here in lower case.
    const QString t = table.toLower();
    if (t == QLatin1String("tb_user_info"))
        // The password stays out: the server keeps salted hashes only.
        return QStringLiteral("SELECT A.SelfID, A.MovePhone AS user_name, A.LongName AS real_name, A.MovePhone AS cellphone, "
                              "1 AS status, 0 AS store_id, B.SysID AS is_super, A.EMail AS eMail, A.Memo AS remark, A.BranchID, "
                              "ISNULL(C.LongName, '') AS store_name, 0 AS optimistic_lock_version, ISNULL(B.[Limit], '') AS pc_Limit "
                              "FROM AAAAAND('') A INNER JOIN AAAAACV B ON A.SelfID = B.PersonID LEFT JOIN AAAAABS C ON "
                              "A.BranchID = C.SelfID WHERE A.NodeSum = 0")
            + recordFilter(f) + QStringLiteral(" ORDER BY A.IndexID");
    // The two conditions differ: an account beginning with 0000100003 is taken itself, while for
    // 0000100004 the parent is tested, which takes the accounts below it. The balance is the sum
    // of both stored figures, NULL counting as 0.
    if (t == QLatin1String("tb_account_info"))
        return QStringLiteral("SELECT A.SelfID, A.LongName AS Name, A.LongName AS text, A.CodeName AS Account, 1 AS Store_ID, "
                              "'公共' AS Store_Name, (IsNull(B.SumTo00,0)+IsNull(B.SumTo,0)) AS Balance, 1 AS Account_Type, "
                              "A.Memo AS Remark, 0 AS optimistic_lock_version, A.OrderNo AS show_order FROM AAAACEW('') A LEFT OUTER "
                              "JOIN AAAAAAA B ON A.SelfID = B.AccountID WHERE (A.SelfID LIKE '0000100003%' OR A.ParentID LIKE "
                              "'0000100004%')")
            + recordFilter(f);
    if (t == QLatin1String("tb_customer_type"))
        return partnerTypes(true);
    if (t == QLatin1String("tb_customer_info"))
        return partnerRows(true, f);
    if (t == QLatin1String("tb_supplier_type"))
        return partnerTypes(false);
    if (t == QLatin1String("tb_supplier_info"))
        return partnerRows(false, f);
    // Leaf records alone: the root 00000 and the nodes with children are left out.
    if (t == QLatin1String("tb_storehouse_info"))
        return QStringLiteral("SELECT A.SelfID, A.CodeName AS storehouse_no, A.LongName AS storehouse_name, A.Memo AS remark, 1 AS "
                              "status, A.OrderNo AS show_order, 0 AS store_id, A.BranchID, 0 AS optimistic_lock_version, '公共' AS "
                              "store_name, A.LongName AS Text FROM AAAAANN('') A WHERE A.SelfID <> '00000'")
            + recordFilter(f) + QStringLiteral(" AND A.NodeSum = 0 ORDER BY A.IndexID");
    if (t == QLatin1String("tb_shop_info"))
        return QStringLiteral("SELECT SelfID, LongName AS store_name, OrderNo AS show_order, 0 AS optimistic_lock_version FROM "
                              "AAAAAMQ('') WHERE SelfID <> '00000' AND NodeSum = 0 ORDER BY IndexID");
    if (t == QLatin1String("tb_unit_info"))
        return QStringLiteral("SELECT SelfID, LongName AS name, 1 AS enable, OrderNo AS show_order, 0 AS optimistic_lock_version "
                              "FROM AAAAAFN WHERE SelfID <> '00000' AND NodeSum = 0 ORDER BY IndexID");
    if (t == QLatin1String("tb_goods_unit_price"))
        return QStringLiteral("SELECT WareID, WareID AS SelfID, UnitID, UnitRate AS unit_rate, PriceRetail AS price_retail, "
                              "prepPrice1 AS prep_price1, PrepPrice2 AS prep_price2, PrepPrice3 AS prep_price3, PrepPrice4 AS "
                              "prep_price4, PrepPrice5 AS prep_price5, PrepPrice6 AS prep_price6, IntoPrice AS into_price, "
                              "IntoPrice1 AS into_price1, IntoPrice2 AS into_price2, IntoPrice3 AS into_price3, OutPrice AS "
                              "out_price, InLimitPrice AS in_limit_price, minPrice AS min_price, StandardPrice AS standard_price, "
                              "UnitRowNumber AS unit_row_number, MemberPrice1 AS member_price1, MemberPrice2 AS member_price2, "
                              "MemberPrice3 AS member_price3, MemberPrice4 AS member_price4, MemberPrice5 AS member_price5, "
                              "ShopPrice AS shop_price, AllotPrice AS allot_price FROM AAAAAFX");
    if (t == QLatin1String("tb_goods_unit_other"))
        return QStringLiteral("SELECT WareID, ClientID, UnitID, MultiMode AS multi_mode, CodeName AS code_name, BarCode AS bar_code "
                              "FROM AAAAAFV");
    // The link table is joined from the left, so a colour linked to three goods gives three rows,
    // each with its goods in GroupID, and an unlinked colour gives one row with an empty GroupID.
    // The colour_value text carries its own comma, so for sizes the column disappears cleanly.
    if (t == QLatin1String("tb_color_info") || t == QLatin1String("tb_size_info")) {
        const bool color = t == QLatin1String("tb_color_info");
        return QStringLiteral("SELECT A.SelfID, A.LongName AS name, %1A.OrderNo AS show_order, IsNull(B.WareID,'') AS GroupID FROM "
                              "%2 A LEFT JOIN %3 B ON A.SelfID = B.%4 WHERE A.SelfID <> '00000' AND A.NodeSum = 0 ORDER BY A.IndexID")
            .arg(color ? QStringLiteral("A.Bopomofo AS color_value, ") : QString(),
                 color ? QStringLiteral("AAAAACC") : QStringLiteral("AAAAAEC"), color ? QStringLiteral("AAAACIA") : QStringLiteral("AAAACHZ"),
                 color ? QStringLiteral("ColorID") : QStringLiteral("SizeID"));
    }
    if (t == QLatin1String("tb_color_group") || t == QLatin1String("tb_size_group"))
        return QStringLiteral("SELECT A.SelfID, A.LongName AS name, 0 AS optimistic_lock_version FROM %1 A WHERE A.SelfID <> '00000' "
                              "AND A.NodeSum = 0 ORDER BY A.IndexID")
            .arg(t == QLatin1String("tb_color_group") ? QStringLiteral("AAAAACB") : QStringLiteral("AAAAAEB"));
    // The classes of the goods tree. Their members go up through tb_goods_info, which takes
    // NodeSum = 0 and names its class in ParentID.
    if (t == QLatin1String("tb_category_info"))
        return QStringLiteral("SELECT SelfID, ParentID, 0 AS pid, LongName AS Name, Memo AS description, 1 AS if_show, 1 AS is_leaf, "
                              "1 AS laoded, OrderNo AS show_order FROM AAAAANV('') WHERE NodeSum > 0 AND SelfID <> '00000'");
    // The cost price is the average over all stocks: 10 pieces worth 50 and 5 worth 100 give 150 /
    // 15 = 10. The CASE avoids a division by zero when the quantities cancel out. Goods without
    // stock rows show 0 for both. A stopped article gets is_on_sale 2, others 1.
    if (t == QLatin1String("tb_goods_info"))
        return QStringLiteral("SELECT A.SelfID, A.ParentID, A.LongName AS name, A.CodeName AS goods_sn, A.IntoPrice AS factory_price, "
                              "A.prepPrice1 AS trade_price, A.PriceRetail AS retail_price_area, A.unitName0 AS unit, 1 AS bland_id, "
                              "A.Standard, A.WareType, A.BarCode AS bar_code, 0 AS optimistic_lock_version, A.OrderNo AS show_order, "
                              "A.Bopomofo AS goods_name_py, A.CostingMode AS costing_mode, CASE WHEN A.isStop = 1 THEN 2 ELSE 1 END "
                              "AS is_on_sale, 3 AS operator, IsNull(G.Quantity,0) AS number, IsNull(G.CostPrice,0) AS Cost_Price, "
                              "A.AppImgUrl AS imagine FROM AAAAANV('') A LEFT OUTER JOIN (SELECT WareID, SUM(Quantity) AS Quantity, "
                              "CASE WHEN SUM(Quantity) <> 0 THEN SUM(SumTo) / SUM(Quantity) ELSE 0 END AS CostPrice FROM AAAAAEY "
                              "GROUP BY WareID) G ON G.WareID = A.SelfID WHERE A.SelfID <> '00000'")
            + recordFilter(f) + QStringLiteral(" AND A.NodeSum = 0 ORDER BY A.IndexID");
    // Rows without a picture name are skipped. The name is also what saveLink uses, with the
    // goods, to replace a picture.
    if (t == QLatin1String("tb_goods_img"))
        return QStringLiteral("SELECT WareID AS SelfID, Type, ImgName AS name, ImgUrl AS url, State AS state, %1 AS update_time "
                              "FROM AAAACGY WHERE IsNull(ImgName,'') <> ''")
            .arg(ms(QStringLiteral("UpdateTimes")));
    // Just the prices that differ from the goods' prepPrice1 go up. A NULL on either side makes
    // the comparison fail and leaves the row out too.
    if (t == QLatin1String("tb_goods_customer_price"))
        return QStringLiteral("SELECT A.WareID, A.ClientID, 0 AS client_item_id, '价格跟踪' AS name, A.SellPrice AS client_price, "
                              "A.SellPrice AS client_true_price FROM AAAAADK A INNER JOIN AAAAAFT B ON A.WareID = B.SelfID "
                              "WHERE A.SellPrice <> B.prepPrice1");
    if (t == QLatin1String("tb_goods_sku")) {
        // One row per pair of colour and size, so 2 colours and 3 sizes give 6; goods lacking
        // either give none. With bar code 690, colour code 01 and size code L, BarCodeMode 0 gives
        // 69001L, mode 1 gives 690L01 and mode 2 gives 690. Other modes give NULL.
        if (f.colorSize)
            return QStringLiteral("SELECT W.SelfID AS WareID, C.SelfID AS ColorID, S.SelfID AS SizeID, CASE W.BarCodeMode WHEN 0 "
                                  "THEN W.BarCode + C.CodeName + S.CodeName WHEN 1 THEN W.BarCode + S.CodeName + C.CodeName WHEN 2 "
                                  "THEN W.BarCode ELSE NULL END AS sku_bar_code, 0 AS optimistic_lock_version FROM AAAAAFT W "
                                  "INNER JOIN AAAACIA CG ON W.SelfID = CG.WareID INNER JOIN AAAACHZ SG ON W.SelfID = SG.WareID "
                                  "INNER JOIN AAAAACC C ON CG.ColorID = C.SelfID INNER JOIN AAAAAEC S ON SG.SizeID = S.SelfID "
                                  "WHERE IsNull(W.BarCode,'') <> '' AND W.SelfID <> '00000'");
        // Without colour and size each article has one row. The two IDs are sent as empty texts so
        // that the columns stay the same as above.
        return QStringLiteral("SELECT W.SelfID AS WareID, '' AS ColorID, '' AS SizeID, W.BarCode AS sku_bar_code, 0 AS "
                              "optimistic_lock_version FROM AAAAAFT W WHERE IsNull(W.BarCode,'') <> '' AND W.SelfID <> '00000' "
                              "AND W.NodeSum = 0");
    }
    // The rows are per colour and size in either case; the flag merely chooses which quantity
    // column is sent as number.
    if (t == QLatin1String("tb_goods_store_detail"))
        return QStringLiteral("SELECT G.WareID, W.CodeName AS goods_sn, W.LongName AS goods_name, G.StockID, K.LongName AS "
                              "storehouse_name, G.CS_ColorID AS ColorID, G.CS_ColorName AS Color_Name, G.CS_SizeID AS SizeID, "
                              "G.CS_SizeName AS size_name, G.%1 AS number, G.Price AS Cost_Price, G.SumTo AS Cost_SumTo FROM "
                              "AAAAANR('', 2) G INNER JOIN AAAAANN('') K ON G.StockID = K.SelfID INNER JOIN AAAAANV('') W ON "
                              "G.WareID = W.SelfID")
            .arg(f.colorSize ? QStringLiteral("CS_Quantity") : QStringLiteral("Quantity"));
    if (t == QLatin1String("tb_purchase_info"))
        return tradeHeads(false, f);
    if (t == QLatin1String("tb_purchase_detail"))
        return tradeLines(QStringLiteral("AAAAAMK"), QStringLiteral("112, 113"), QStringLiteral("purchase_sn"), f, QString());
    if (t == QLatin1String("tb_sale_info"))
        return tradeHeads(true, f);
    if (t == QLatin1String("tb_sale_detail"))
        return tradeLines(QStringLiteral("AAAAAMP"), QStringLiteral("115, 116, 117, 118"), QStringLiteral("orders_sn"), f,
                          QStringLiteral(", D.CostPrice AS trade_price"));
    // The suffix after the colon exists on this side alone: it splits one cloud table into three
    // queries with different sign rules, see payRecords.
    if (t == QLatin1String("tb_pay_records:b"))
        return payRecords(0, f);
    if (t == QLatin1String("tb_pay_records:s"))
        return payRecords(1, f);
    if (t == QLatin1String("tb_pay_records:pay"))
        return payRecords(2, f);
    if (t == QLatin1String("tb_transfer_order"))
        return transferHeads(f);
    if (t == QLatin1String("tb_transfer_order_detail"))
        return transferLines(f);
    if (t == QLatin1String("tb_store_order"))
        return storeOrderHeads(f);
    if (t == QLatin1String("tb_store_order_detail"))
        return storeOrderLines(f);
    // The empty text is the sign for an unknown table, which cloudRows turns into -104. A table's
    // query must therefore not be empty.
    return {};
}

// SrvCloudRows: user, company, cloud table (pay records as "tb_pay_records:B", ":S" or ":PAY"),
// record SelfID or empty, BillID or 0, start date, end date, colour-size flag, full-synchronisation
// flag, var result. Prepares the rows on QueryProvider2 (0 rows, -2 none); -103 for a SelfID of
// other characters than letters and digits, -104 for a table it does not know. The operators'
// table needs right 596.
void cloudRows(Call& c)
{
    md::requireExactArgs(c, 10, "SrvCloudRows");
    c.requireOwnUser(0);
    store::Db& db = requireDb(c);
    RowsFilter f;
    f.selfId = c.text(3).trimmed();
    f.billId = c.integer(4);
    f.colorSize = c.arg(7).toBool();
    f.fullSynchro = c.arg(8).toBool();
    // The SelfID is placed between quotes in the SQL text, so other characters, above all a quote,
    // must not get through. An empty text passes and means no filter.
    static const QRegularExpression selfIdShape(QStringLiteral("^[0-9A-Za-z]{0,40}$"));
    if (!selfIdShape.match(f.selfId).hasMatch())
        return c.setResult(-103);
    // The dates are parsed and written out again, so what enters the SQL is a date and not the
    // caller's text. An unreadable or empty one opens the period on that side, as far as
    // 1900-01-01 or 9999-12-31. With a BillID they stay empty and unused.
    if (f.billId <= 0) {
        const QDate s = QDate::fromString(c.text(5).left(10), QStringLiteral("yyyy-MM-dd"));
        const QDate e = QDate::fromString(c.text(6).left(10), QStringLiteral("yyyy-MM-dd"));
        f.start = s.isValid() ? s.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("1900-01-01");
        f.end = e.isValid() ? e.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("9999-12-31");
    }
    // Built before the right is checked, but nothing has been read yet; the query runs further
    // below.
    const QString sql = cloudRowsSql(c.text(2).trimmed(), f);
    if (sql.isEmpty())
        return c.setResult(-104);
    // The operators' rows carry their rights: only for the synchronisation right.
    if (c.text(2).trimmed().compare(QLatin1String("tb_user_info"), Qt::CaseInsensitive) == 0)
        md::requireClientRight(c, kRightAppSynchro, 1);
    // These queries are written in T-SQL with its functions and bracketed names, so they go
    // through the translator's execute, unlike the plain SQLite statements in the rest of this
    // code.
    tsql::Context ctx;
    ctx.userId = c.userId();
    tsql::ExecResult r = tsql::execute(db, sql, ctx);
    // Cleared even when no new rows follow. Otherwise the caller could read the rows of the table
    // asked for before as if they belonged to this one.
    c.clearPrepared(md::kQueryProvider2);
    // -2 means no rows and is an ordinary answer. Other negative codes become an error with the
    // table's name, so a failed query is not mistaken for an empty table.
    if (r.code < 0 && r.code != -2)
        throw MethodError(("cloud rows of " + c.text(2) + " failed: " + r.error).toStdString());
    if (r.hasRows)
        c.prepare(md::kQueryProvider2, std::move(r.rows));
    c.setResult(r.code);
}

// SrvCloudMarkUploaded: user, company, BillID, bill type, var result. Right 596. BillID 0 marks
// every bill (the end of a full upload).
void markUploaded(Call& c)
{
    md::requireExactArgs(c, 5, "SrvCloudMarkUploaded");
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightAppSynchro, 1);
    store::Db& db = requireDb(c);
    // Zero and negative IDs both mark all bills, so a caller must have a real BillID before asking
    // for a single one. For a single bill the type must match as well, or no row is marked.
    const qint64 id = c.integer(2);
    const bool ok = id > 0 ? md::run("cloud", db, QStringLiteral("UPDATE AAAAABG SET IsUpAppData = 1 WHERE BillID = ? AND BillType = ?"),
                                     {id, c.integer(3)})
                           : md::run("cloud", db, QStringLiteral("UPDATE AAAAABG SET IsUpAppData = 1"));
    c.setResult(ok ? 0 : -1);
}

// SrvCloudPendingBills: var result (the number of rows). The posted, unreversed bills not yet in
// the cloud (BillID, BillType, IsMobileBill) on QueryProvider2.
void pendingBills(Call& c)
{
    md::requireExactArgs(c, 1, "SrvCloudPendingBills");
    // A NULL mark counts as not uploaded, so bills that were never marked are listed. markUploaded
    // sets the flag that takes a bill off this list.
    c.setResult(md::prepareRows(c, md::kQueryProvider2, c.handle(),
                                QStringLiteral("SELECT BillID, BillType, IsMobileBill FROM AAAAABG WHERE Draft = 2 AND "
                                               "OldAbolish = 'F' AND IFNULL(IsUpAppData, 0) <> 1 ORDER BY BillID"),
                                {}, "cloud pending bills"));
}

// SrvCloudSaveLink: user, company, kind (1 goods colour, 2 goods size, 3 goods picture), WareID,
// colour or size SelfID / picture name, picture url, picture type, picture state, main picture
// address, var result. What a download writes beside the saved records; a picture replaces the
// goods' picture of the same name. Right 596.
void saveLink(Call& c)
{
    md::requireExactArgs(c, 10, "SrvCloudSaveLink");
    c.requireOwnUser(0);
    md::requireClientRight(c, kRightAppSynchro, 1);
    store::Db& db = requireDb(c);
    const qint64 kind = c.integer(2);
    const QString ware = c.text(3);
    bool ok = false;
    // The kind decides what argument 4 means: a colour, a size or a picture's name. For a picture
    // the goods' main address, the removal of the old row and the new row follow in that order,
    // and && stops at the first failure. The deletion must precede the insertion, or it would
    // remove the new row as well.
    if (kind == 1)
        ok = md::run("cloud", db, QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID) VALUES(?, ?)"), {ware, c.text(4)});
    else if (kind == 2)
        ok = md::run("cloud", db, QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID) VALUES(?, ?)"), {ware, c.text(4)});
    else if (kind == 3)
        ok = md::run("cloud", db, QStringLiteral("UPDATE AAAAAFT SET AppImgUrl = ? WHERE SelfID = ?"), {c.text(8), ware})
            && md::run("cloud", db, QStringLiteral("DELETE FROM AAAACGY WHERE WareID = ? AND ImgName = ?"), {ware, c.text(4)})
            && md::run("cloud", db,
                       QStringLiteral("INSERT INTO AAAACGY(WareID, Type, ImgName, ImgUrl, State) VALUES(?, ?, ?, ?, ?)"),
                       {ware, c.integer(6), c.text(4), c.text(5), c.integer(7)});
    else
        return c.setResult(-103);
    c.setResult(ok ? 0 : -1);
}

// SrvCloudUnitByName: unit name, var result. The SelfID of the unit of measure of that full name
// on QueryProvider2; the result is the number of rows.
void unitByName(Call& c)
{
    md::requireExactArgs(c, 2, "SrvCloudUnitByName");
    // An empty name is answered at once with -2 and not looked up, so a unit with an empty name
    // can't be matched.
    if (c.text(0).isEmpty())
        return c.setResult(-2);
    // Should several units share the name, the one with the lowest IndexID is taken, so the answer
    // stays the same from call to call. At most one row results.
    c.setResult(md::prepareRows(c, md::kQueryProvider2, c.handle(),
                                QStringLiteral("SELECT SelfID FROM AAAAAFN WHERE LongName = ? ORDER BY IndexID LIMIT 1"), {c.text(0)},
                                "cloud unit by name"));
}

// SrvCloudTaken: cloud table, cloud row id, var local id, var result. 0 when the row was taken
// into this account set before (its local id given), -2 when not.
void cloudTaken(Call& c)
{
    md::requireExactArgs(c, 4, "SrvCloudTaken");
    // The table name is lowered here and in noteTaken, so the spelling does not matter. The row id
    // is compared as it stands and must be given in the same form both times.
    const QVariant v = store::scalar(requireDb(c).handle(),
                                     QStringLiteral("SELECT LocalID FROM main.SRV_CloudTaken WHERE CloudTable = ? AND CloudID = ?"),
                                     {c.text(0).toLower(), c.text(1)});
    // The local id is emptied when nothing is found, so the caller does not keep the one it passed
    // in.
    c.set(2, v.isValid() ? v.toString() : QString());
    c.setResult(v.isValid() ? 0 : -2);
}

// SrvCloudNoteTaken: cloud table, cloud row id, local id, var result.
void noteTaken(Call& c)
{
    md::requireExactArgs(c, 4, "SrvCloudNoteTaken");
    md::requireClientRight(c, kRightAppSynchro, 1);
    // An empty table or id could not identify a cloud row, and all such notes would fall together
    // on one key. They are refused before anything is written.
    if (c.text(0).isEmpty() || c.text(1).isEmpty())
        return c.setResult(-103);
    // Noting the same cloud row again replaces its local id, given that table and id are unique
    // together. cloudTaken then answers with the newer one.
    c.setResult(md::run("cloud", requireDb(c),
                        QStringLiteral("INSERT OR REPLACE INTO main.SRV_CloudTaken(CloudTable, CloudID, LocalID) VALUES(?, ?, ?)"),
                        {c.text(0).toLower(), c.text(1), c.text(2)})
                    ? 0
                    : -1);
}

} // namespace cloudsync

void registerCloudSyncMethods()
{
    using namespace cloudsync;
    Registry& r = Registry::instance();
    r.add({3071, QStringLiteral("SrvGetAppSynchroMode"), Access::Operator, Tx::None, appSynchroMode});
    // Tx::Write is what makes the test and the write in syncLock one step. Without it two
    // workstations could both read the lock as free.
    r.add({0, QStringLiteral("SrvCloudSyncLock"), Access::Operator, Tx::Write, syncLock});
    r.add({0, QStringLiteral("SrvCloudSetCompanyKey"), Access::Operator, Tx::Write, setCompanyKey});
    // No transaction of the account set is needed, since the one update goes to master.db over a
    // separate connection.
    r.add({0, QStringLiteral("SrvCloudSetAccountSet"), Access::Operator, Tx::None, setAccountSet});
    // Tx::None matters here and for SrvCloudPost: both wait for the service, and a write
    // transaction would stay open through that wait.
    r.add({0, QStringLiteral("SrvCloudLoginRequest"), Access::Operator, Tx::None, loginRequest});
    r.add({0, QStringLiteral("SrvCloudRows"), Access::Operator, Tx::None, cloudRows});
    r.add({0, QStringLiteral("SrvCloudMarkUploaded"), Access::Operator, Tx::Write, markUploaded});
    r.add({0, QStringLiteral("SrvCloudPendingBills"), Access::Operator, Tx::None, pendingBills});
    r.add({0, QStringLiteral("SrvCloudSaveLink"), Access::Operator, Tx::Write, saveLink});
    r.add({0, QStringLiteral("SrvCloudUnitByName"), Access::Operator, Tx::None, unitByName});
    r.add({0, QStringLiteral("SrvCloudTaken"), Access::Operator, Tx::None, cloudTaken});
    r.add({0, QStringLiteral("SrvCloudNoteTaken"), Access::Operator, Tx::Write, noteTaken});
    r.add({0, QStringLiteral("SrvCloudPost"), Access::Operator, Tx::None, cloudPost});
    // Registering the methods a second time must not install the hook again, and the flag sees to
    // that. The hook drops a session's cookie when it leaves its account set, so that it is not
    // used with another account set's data.
    static std::once_flag hooks;
    std::call_once(hooks, [] { Session::onLeaveAccountSet(forgetCloudLogin); });
}

} // namespace server
