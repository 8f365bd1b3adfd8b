#include "app/offline/OfflineWork.h"

#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "core/server/Prompt.h"
#include "core/util/IniFile.h"
#include "online/pay/PayHttp.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "server/store/Store.h"
#include "shell/MainWindow.h"
#include "wire/Channel.h"
#include "wire/Packet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUuid>

namespace ycb::offline {

namespace {

std::unique_ptr<server::Server>& offlineServerSlot()
{
    static std::unique_ptr<server::Server> s;
    return s;
}

std::function<void(qint64)>& afterUploadHook()
{
    static std::function<void(qint64)> hook;
    return hook;
}

server::Server* offlineServer()
{
    std::unique_ptr<server::Server>& s = offlineServerSlot();
    if (!s) {
        QDir().mkpath(OfflineFolder());
        auto created = std::make_unique<server::Server>(OfflineFolder());
        if (!created->ok())
            return nullptr;
        s = std::move(created);
    }
    return s.get();
}

QString offlineSetName()
{
    if (!DataModule1)
        return {};
    if (DataModule1->OfflineDBName.isEmpty() && !DataModule1->AccountDBName.isEmpty())
        DataModule1->OfflineDBName = DataModule1->AccountDBName + QStringLiteral("Offline");
    return DataModule1->OfflineDBName;
}

// The offline copy's database, opened beside the local server; null when there is none yet.
std::unique_ptr<store::Db> openOfflineSet(QString* error)
{
    const QString name = offlineSetName();
    server::Server* s = offlineServer();
    if (name.isEmpty() || !store::Store::isValidName(name) || !s || !s->accountSetExists(name)) {
        if (error)
            *error = QStringLiteral("there is no offline copy");
        return nullptr;
    }
    return store::Db::open(QDir(OfflineFolder()).filePath(name + QStringLiteral(".db")), error);
}

QString randomKey()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

QStringList columnsOf(store::Db& db, const QString& table)
{
    QStringList cols;
    store::Stmt q(db.handle(), QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    q.bind(1, table);
    while (q.step())
        cols << q.text(0);
    return cols;
}

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// Replaces the local table's rows by the packet's, by the columns both know.
bool replaceRows(store::Db& db, const QString& table, const wire::Packet& packet, QString* error)
{
    const QStringList local = columnsOf(db, table);
    if (local.isEmpty())
        return true; // a table this copy's schema does not have
    QList<int> from;
    QStringList cols, marks;
    for (int f = 0; f < packet.fields.size(); ++f) {
        for (const QString& c : local) {
            if (c.compare(packet.fields[f].name, Qt::CaseInsensitive) == 0) {
                from << f;
                cols << quoted(c);
                marks << QStringLiteral("?");
            }
        }
    }
    if (!db.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table)), error))
        return false;
    if (cols.isEmpty())
        return true;
    store::Stmt ins(db.handle(), QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(quoted(table), cols.join(u','), marks.join(u',')));
    for (const QVariantList& row : packet.rows) {
        ins.reset();
        for (int i = 0; i < from.size(); ++i)
            ins.bind(i + 1, row.value(from[i]));
        ins.step();
        if (!ins.error().isEmpty()) {
            if (error)
                *error = table + QStringLiteral(": ") + ins.error();
            return false;
        }
    }
    return true;
}

// The copy's own record: the key its bills carry and the key of its login.
struct CopyRecord {
    QString setKey, userId, loginKey;
};

CopyRecord readCopyRecord(store::Db& db)
{
    CopyRecord r;
    store::Stmt q(db.handle(), QStringLiteral("SELECT SetKey, UserID, LoginKey FROM SRV_OfflineCopy LIMIT 1"));
    if (q.step()) {
        r.setKey = q.text(0);
        r.userId = q.text(1);
        r.loginKey = q.text(2);
    }
    return r;
}

// The operator logs in on the local server with the key the copy was filled with.
bool loginOffline(TSocketConnection& connection)
{
    std::unique_ptr<store::Db> db = openOfflineSet(nullptr);
    if (!db)
        return false;
    const CopyRecord r = readCopyRecord(*db);
    db.reset();
    if (r.loginKey.isEmpty() || r.userId != GetUserID())
        return false;
    try {
        return LoginOperator(connection, r.userId, r.loginKey) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

QStringList rowColumns(store::Stmt& q)
{
    QStringList names;
    for (int i = 0; i < q.columnCount(); ++i)
        names << q.columnName(i);
    return names;
}

QVariantList rowValues(store::Stmt& q)
{
    QVariantList values;
    for (int i = 0; i < q.columnCount(); ++i)
        values << q.value(i);
    return values;
}

// The rows of `table` whose `key` column is `id`, in their stored order; *columns from the first.
void readRows(store::Db& db, const QString& table, const QString& key, qint64 id, QStringList* columns, QVariantList* rows,
              const QString& alsoWhere = QString())
{
    store::Stmt q(db.handle(), QStringLiteral("SELECT * FROM %1 WHERE %2 = ?%3 ORDER BY rowid").arg(table, key, alsoWhere));
    q.bind(1, id);
    while (q.step()) {
        if (columns->isEmpty())
            *columns = rowColumns(q);
        rows->append(QVariant(rowValues(q)));
    }
}

// A local bill's master row and its line rows; false when the master is gone.
bool readBill(store::Db& db, const QString& masterTable, const QString& lineTable, qint64 id, QStringList* masterCols,
              QVariantList* masters, QStringList* lineCols, QVariantList* lines)
{
    readRows(db, masterTable, QStringLiteral("BillID"), id, masterCols, masters);
    if (masters->isEmpty())
        return false;
    readRows(db, lineTable, QStringLiteral("BillID"), id, lineCols, lines);
    return true;
}

// Each line's serials from `serialTable` (none when empty) as the bill window sends them (serial,
// CR, memo, CR), its colour/size cells from `cellTable` and its pictures (AAAACIC); its custom
// fields are columns of its row already.
void addLineDetails(store::Db& db, qint64 billId, int billType, const QString& serialTable, const QString& cellTable, QStringList* columns,
                    QVariantList* rows)
{
    const int lineId = int(columns->indexOf(QStringLiteral("BillDetailID")));
    const bool withSerials = !serialTable.isEmpty();
    store::Stmt serials(db.handle(), QStringLiteral("SELECT SerialNo, Memo FROM %1 WHERE BillID = ? AND LineNumber = ? ORDER BY rowid")
                                         .arg(withSerials ? serialTable : QStringLiteral("AAAAABN")));
    store::Stmt cells(db.handle(), QStringLiteral("SELECT ColorID, SizeID, Quantity FROM %1 WHERE BillID = ? AND DetailID = ? ORDER BY rowid").arg(cellTable));
    store::Stmt pictures(db.handle(), QStringLiteral("SELECT PictureName, PictureImg FROM AAAACIC WHERE BillID = ? AND BillType = ? "
                                                     "AND BillDetailID = ? ORDER BY rowid"));
    if (withSerials)
        columns->append(QStringLiteral("SerialText"));
    columns->append(QStringLiteral("ColorSizeCells"));
    columns->append(QStringLiteral("LinePictures"));
    for (QVariant& row : *rows) {
        QVariantList values = row.toList();
        if (withSerials) {
            QString text;
            serials.reset();
            serials.bindAll({billId, values.value(lineId)});
            while (serials.step())
                text += serials.text(0) + u'\r' + serials.text(1) + u'\r';
            values.append(text);
        }
        QVariantList lineCells, linePictures;
        cells.reset();
        cells.bindAll({billId, values.value(lineId)});
        while (cells.step())
            lineCells.append(QVariant(QVariantList{cells.text(0), cells.text(1), cells.real(2)}));
        pictures.reset();
        pictures.bindAll({billId, billType, values.value(lineId)});
        while (pictures.step())
            linePictures.append(QVariant(QVariantList{pictures.text(0), pictures.value(1)}));
        values.append(QVariant(lineCells));
        values.append(QVariant(linePictures));
        row = values;
    }
}

// The bill's captioned pictures and memo-grid rows go with its master as "BillPictures" and
// "BillMemoRows".
void addBillExtras(store::Db& db, qint64 billId, int billType, QStringList* columns, QVariantList* values)
{
    QVariantList pictures, memoRows;
    store::Stmt pic(db.handle(), QStringLiteral("SELECT PicCaption1, PicCaption2, PicCaption3, PicCaption4, PicCaption5, BillPicture1, "
                                                "BillPicture2, BillPicture3, BillPicture4, BillPicture5 FROM SRV_BillPictures "
                                                "WHERE BillID = ? AND BillType = ?"));
    pic.bindAll({billId, billType});
    if (pic.step())
        pictures = rowValues(pic);
    store::Stmt memo(db.handle(), QStringLiteral("SELECT Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10 FROM SRV_BillMemoRows "
                                                 "WHERE BillID = ? AND BillType = ? ORDER BY IndexID"));
    memo.bindAll({billId, billType});
    while (memo.step())
        memoRows.append(QVariant(rowValues(memo)));
    *columns << QStringLiteral("BillPictures") << QStringLiteral("BillMemoRows");
    *values << QVariant(pictures) << QVariant(memoRows);
}

// A money bill's settlement links go with its master, each naming the bill it settles by that
// bill's offline key: by bill (AAAAADD) as "SettlementLinks", by goods line (AAAACDH) as
// "GoodsSettlementLinks".
void addSettlementLinks(store::Db& db, qint64 billId, const QString& setKey, QStringList* columns, QVariantList* values)
{
    QVariantList links;
    // A repair order (a claim) went by a key of its own.
    const auto keyOf = [&setKey](qint64 id, qint64 type) {
        return setKey + (type >= 251 && type <= 255 ? QStringLiteral(":Q") : QStringLiteral(":")) + QString::number(id);
    };
    store::Stmt q(db.handle(), QStringLiteral("SELECT BillID, InvMode, SumTo, NoSumTo, Memo, BillType FROM AAAAADD WHERE GatheringBillID = ? "
                                              "ORDER BY IndexID"));
    q.bind(1, billId);
    while (q.step())
        links.append(QVariant(QVariantList{keyOf(q.integer(0), q.integer(5)), q.text(1), q.real(2), q.real(3), q.text(4)}));
    // By goods lines: each line by its place among its bill's lines, as the upload posts them in order.
    QVariantList byGoods;
    store::Stmt g(db.handle(), QStringLiteral(
        "SELECT h.BillID, (SELECT COUNT(*) FROM AAAAABB x WHERE x.BillID = h.BillID AND x.BillDetailID < h.BillDetailID) + "
        "(SELECT COUNT(*) FROM AAAAAAP x WHERE x.BillID = h.BillID AND x.BillDetailID < h.BillDetailID), h.InvMode, h.SumTo, h.Quantity, "
        "h.NoSumTo, h.Memo FROM AAAACDH h WHERE h.GatheringBillID = ? ORDER BY h.IndexID"));
    g.bind(1, billId);
    while (g.step())
        byGoods.append(QVariant(QVariantList{setKey + u':' + QString::number(g.integer(0)), g.integer(1), g.text(2), g.real(3), g.real(4),
                                             g.real(5), g.text(6)}));
    if (!links.isEmpty()) {
        *columns << QStringLiteral("SettlementLinks");
        *values << QVariant(links);
    }
    if (!byGoods.isEmpty()) {
        *columns << QStringLiteral("GoodsSettlementLinks");
        *values << QVariant(byGoods);
    }
}

// The lines of a local bill: a posted bill's from the posted-line table that holds them, a
// draft's from the draft lines.
bool readLines(store::Db& db, qint64 billId, int billType, bool posted, QStringList* columns, QVariantList* rows)
{
    // Each line table with the table of its lines' colour/size cells.
    static const QList<std::pair<QString, QString>> postedTables{{QStringLiteral("AAAAABB"), QStringLiteral("AAAAABC")},
                                                                 {QStringLiteral("AAAAAAP"), QStringLiteral("AAAAAAQ")},
                                                                 {QStringLiteral("AAAAAAT"), QStringLiteral("AAAAAAU")}};
    static const QList<std::pair<QString, QString>> draftTables{{QStringLiteral("AAAAAAR"), QStringLiteral("AAAAAAS")}};
    QString cellTable;
    for (const auto& [t, cellsOf] : posted ? postedTables : draftTables) {
        readRows(db, t, QStringLiteral("BillID"), billId, columns, rows);
        cellTable = cellsOf;
        if (!rows->isEmpty())
            break;
    }
    if (rows->isEmpty() && posted) {
        // A money bill's lines are its own journal rows; the rows its post added (the counter
        // account) have no orientation and are booked again by the server's post.
        readRows(db, QStringLiteral("AAAAAAN"), QStringLiteral("BillID"), billId, columns, rows,
                 QStringLiteral(" AND IFNULL(Orientation, 0) <> 0"));
        return !rows->isEmpty();
    }
    if (rows->isEmpty())
        return !posted;
    addLineDetails(db, billId, billType, QStringLiteral("AAAAABN"), cellTable, columns, rows);
    return true;
}

struct LocalBill {
    qint64 id;
    int type, draft;
};

QList<LocalBill> unsentOf(store::Db& db, const QString& sql)
{
    QList<LocalBill> out;
    store::Stmt q(db.handle(), sql);
    while (q.step())
        out.append({q.integer(0), int(q.integer(1)), int(q.integer(2))});
    return out;
}

enum class SendOutcome { Booked, Refused, LinkLost };

// One upload call; Booked when the server names the record it became (at `idAt` of the reply).
SendOutcome sendUpload(const QString& method, const QVariantList& args, qint64 localId, int idAt, QVariantList* reply)
{
    try {
        *reply = DataModule1->ComConnect.AppServer().CallByName(method, args);
        if (afterUploadHook())
            afterUploadHook()(localId);
    } catch (const ServerCallError&) {
        return SendOutcome::Refused;
    } catch (const ServerError&) {
        // The link is gone: what is left goes next time, and the server answers again for what it booked.
        return SendOutcome::LinkLost;
    }
    return reply->value(idAt).toLongLong() > 0 ? SendOutcome::Booked : SendOutcome::Refused;
}

void markSent(store::Db& db, const QString& table, qint64 id)
{
    store::Stmt mark(db.handle(), QStringLiteral("UPDATE %1 SET IsUpload = 1 WHERE BillID = ?").arg(table));
    mark.bind(1, id);
    mark.step();
}

// A bill of the copy that now lives on the server leaves it whole, in one transaction: the rows
// of `tables` (each "table" keyed by BillID, "table.column" keyed by that column, or "table WHERE
// condition" with ?1 the bill's ID and ?2 its type) and the bill's extras. A table the copy does
// not have holds nothing of it.
void dropSentBill(store::Db& db, qint64 billId, int billType, const QStringList& tables)
{
    store::Transaction tx(db);
    if (!tx.active())
        return;
    const QStringList all = QStringList(tables) << QStringLiteral("SRV_BillPictures WHERE BillID = ?1 AND BillType = ?2")
                                                << QStringLiteral("SRV_BillMemoRows WHERE BillID = ?1 AND BillType = ?2")
                                                << QStringLiteral("AAAACIC WHERE BillID = ?1 AND BillType = ?2");
    for (const QString& t : all) {
        const QString table = t.section(u' ', 0, 0).section(u'.', 0, 0);
        if (columnsOf(db, table).isEmpty())
            continue;
        const QString where = t.contains(u' ') ? t.section(u' ', 2)
                                               : (t.contains(u'.') ? t.section(u'.', 1) : QStringLiteral("BillID")) + QStringLiteral(" = ?1");
        store::Stmt q(db.handle(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
        q.bindAll(where.contains(QLatin1String("?2")) ? QVariantList{billId, billType} : QVariantList{billId});
        q.step();
        if (!q.error().isEmpty())
            return;
    }
    tx.commit();
}

// What a draft keeps in the copy beside its extras: cells, serials, services, the line fields
// waiting for its post, a money draft's settlement links, lines and master.
const QStringList kSentDraftRows{QStringLiteral("AAAAAAS"), QStringLiteral("AAAAABN"), QStringLiteral("AAAAADT.ServiceID"),
                                 QStringLiteral("SRV_BillLineFields"), QStringLiteral("AAAAADD.GatheringBillID"),
                                 QStringLiteral("AAAACDH.GatheringBillID"), QStringLiteral("AAAAAAR"), QStringLiteral("AAAAABG")};
// An order's or template's: its lines' cells, serials and lines, what an unfinished store of it
// set aside (lines under the negated ID, extras under the negated type) and its record, and the
// master.
const QStringList kSentOrderRows{
    QStringLiteral("AAAAAAY"), QStringLiteral("AAAAABO"), QStringLiteral("AAAAAAX"),
    QStringLiteral("AAAAAAY WHERE BillID = -?1"), QStringLiteral("AAAAABO WHERE BillID = -?1"), QStringLiteral("AAAAAAX WHERE BillID = -?1"),
    QStringLiteral("SRV_BillPictures WHERE BillID = ?1 AND BillType = -?2"), QStringLiteral("SRV_BillMemoRows WHERE BillID = ?1 AND BillType = -?2"),
    QStringLiteral("AAAACIC WHERE BillID = ?1 AND BillType = -?2"), QStringLiteral("SRV_OrderStores"), QStringLiteral("AAAAABJ")};

// One table of the copy replaced by the server's rows; a table the server does not hand out is
// left as it is.
bool copyTableRows(store::Db& db, const QString& user, const QString& table, QString* err)
{
    const QVariantList r = CallServerByName(QStringLiteral("SrvOfflineTableRows"), {user, table, 0});
    if (r.value(2).toInt() < 0)
        return true;
    const std::optional<wire::Packet> packet = DataModule1->ComConnect.Pull(QStringLiteral("QueryProvider2"));
    return !packet || replaceRows(db, table, *packet, err);
}

// The copy's operator row takes the hash of the copy's own login key; the error, if any.
QString keyedLogin(store::Db& db, const QString& user, const QString& loginKey)
{
    store::Stmt pw(db.handle(), QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = ?"));
    pw.bindAll({store::hashPassword(loginKey), user});
    pw.step();
    return pw.error();
}

// Bill windows closing while online refresh the copy's bill types and the operator's rows.
class BillCloseWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType()
            && (watched->inherits("TfrmBaseBillForm") || watched->inherits("TfrmBillPosRetail"))) {
            // After the window's own close handling: a close it refused refreshes nothing.
            QPointer<QWidget> form(static_cast<QWidget*>(watched));
            QTimer::singleShot(0, this, [form] {
                if (!form || !form->isVisible())
                    RefreshOfflineBillTables();
            });
        }
        return false;
    }
};

std::unique_ptr<BillCloseWatch>& billCloseWatch()
{
    static std::unique_ptr<BillCloseWatch> w;
    return w;
}

// 1084 op 4 after an uploaded bill: the server's number counter of the type goes on from it.
void numberRenewed(const QString& prefix, int billType)
{
    try {
        DataModule1->ComConnect.AppServer().Call(1084, {GetUserID(), GetCompanyID(), prefix, 4, billType, QString(), QString(), 0});
    } catch (const ServerError&) {
        // The counter is rebuilt by the next number asked for as well.
    }
}

} // namespace

QString OfflineFolder()
{
    return GetWorkstationFolder() + QStringLiteral("offline");
}

void SetAfterUploadHook(std::function<void(qint64)> hook)
{
    afterUploadHook() = std::move(hook);
}

bool DownloadOfflineData(QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!DataModule1 || DataModule1->WorkingOffline || !DataModule1->ComConnect.Connected() || GetUserID().isEmpty())
        return fail(QStringLiteral("not online"));
    const QString name = offlineSetName();
    if (!store::Store::isValidName(name))
        return fail(QStringLiteral("no valid offline database name"));
    server::Server* local = offlineServer();
    if (!local)
        return fail(QStringLiteral("the local offline server cannot be started"));
    const QString user = GetUserID();
    try {
        const QStringList tables =
            CallServerByName(QStringLiteral("SrvOfflineTables"), {user, QStringList()}).value(1).toStringList();
        if (tables.isEmpty())
            return fail(QStringLiteral("the server named no tables"));
        QString err;
        if (!local->accountSetExists(name) && !local->createAccountSet(name, name, &err))
            return fail(err);
        std::unique_ptr<store::Db> db = openOfflineSet(&err);
        if (!db)
            return fail(err);
        store::Transaction tx(*db);
        if (!tx.active())
            return fail(QStringLiteral("the offline copy is busy"));
        for (const QString& t : tables)
            if (!copyTableRows(*db, user, t, &err))
                return fail(err);
        // The copy's login is its own: the operator's password never leaves the server.
        CopyRecord rec = readCopyRecord(*db);
        if (rec.setKey.isEmpty())
            rec.setKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
        rec.loginKey = randomKey();
        const QString pwError = keyedLogin(*db, user, rec.loginKey);
        if (!db->exec(QStringLiteral("DELETE FROM SRV_OfflineCopy"), &err))
            return fail(err);
        store::Stmt note(db->handle(),
                         QStringLiteral("INSERT INTO SRV_OfflineCopy(SetKey, SourceSet, UserID, LoginKey, FilledAt) VALUES(?, ?, ?, ?, ?)"));
        note.bindAll({rec.setKey, DataModule1->AccountDBName, user, rec.loginKey,
                      QDateTime::currentDateTime().toString(Qt::ISODate)});
        note.step();
        if (!pwError.isEmpty() || !note.error().isEmpty())
            return fail(pwError + note.error());
        if (!tx.commit(&err))
            return fail(err);
        return true;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

bool RefreshOfflineBillTables()
{
    if (!DataModule1 || DataModule1->WorkingOffline || !DataModule1->ComConnect.Connected() || GetUserID().isEmpty()
        || ReadClientIni(QStringLiteral("InitialOfflineData"), QStringLiteral("False"), QStringLiteral("ClientConfig")) != QLatin1String("True"))
        return false;
    std::unique_ptr<store::Db> db = openOfflineSet(nullptr);
    if (!db)
        return false;
    const CopyRecord rec = readCopyRecord(*db);
    const QString user = GetUserID();
    // A copy filled for another operator keeps its own login row.
    if (rec.setKey.isEmpty() || rec.userId != user)
        return false;
    try {
        store::Transaction tx(*db);
        if (!tx.active())
            return false;
        QString err;
        for (const char* t : {"AAAAABQ", "AAAACEH", "AAAAACV"})
            if (!copyTableRows(*db, user, QString::fromLatin1(t), &err))
                return false;
        return keyedLogin(*db, user, rec.loginKey).isEmpty() && tx.commit(&err);
    } catch (const std::exception&) {
        return false;
    }
}

TUploadOutcome UploadUnsentBills()
{
    TUploadOutcome out;
    if (!DataModule1 || DataModule1->WorkingOffline || !DataModule1->ComConnect.Connected())
        return out;
    std::unique_ptr<store::Db> db = openOfflineSet(nullptr);
    if (!db)
        return out;
    const CopyRecord rec = readCopyRecord(*db);
    if (rec.setKey.isEmpty())
        return out;
    const QString user = GetUserID();
    bool linkLost = false;
    // Posted bills and drafts.
    const auto sendBill = [&](const LocalBill& b) {
        QStringList masterCols, lineCols;
        QVariantList masters, lines;
        readRows(*db, QStringLiteral("AAAAABG"), QStringLiteral("BillID"), b.id, &masterCols, &masters);
        // A posted bill with neither goods lines nor journal lines of its own is not sent.
        if (masters.isEmpty() || !readLines(*db, b.id, b.type, b.draft == 2, &lineCols, &lines))
            return;
        QVariantList masterVals = masters.first().toList();
        addBillExtras(*db, b.id, b.type, &masterCols, &masterVals);
        addSettlementLinks(*db, b.id, rec.setKey, &masterCols, &masterVals);
        QVariantList r;
        const SendOutcome sent = sendUpload(QStringLiteral("SrvUploadOfflineBill"),
                                            {user, GetCompanyID(), rec.setKey + u':' + QString::number(b.id), masterCols, masterVals,
                                             lineCols, lines, b.draft == 2 ? 1 : 0, 0, QString(), QString(), QString(), QString(), 0},
                                            b.id, 8, &r);
        if (sent == SendOutcome::LinkLost) {
            linkLost = true;
            return;
        }
        if (sent == SendOutcome::Refused) {
            ++out.refused;
            return;
        }
        ++(r.value(13).toInt() < 0 ? out.failed : out.sent);
        // A draft goes on on the server: changed or posted here later, it would never get there.
        // A posted bill stays, marked: it is never changed, only reversed.
        if (b.draft == 2)
            markSent(*db, QStringLiteral("AAAAABG"), b.id);
        else
            dropSentBill(*db, b.id, b.type, kSentDraftRows);
        numberRenewed(masterVals.value(int(masterCols.indexOf(QStringLiteral("BillNumberPrefix")))).toString(), b.type);
        };
    // Repair orders, saved there and taken through the steps they went through here as the repair
    // window does (the local third value is the order's step).
    const auto sendRepairOrder = [&](const LocalBill& o) {
        QStringList billCols, orderCols;
        QVariantList bills, orders;
        readRows(*db, QStringLiteral("AAAAABG"), QStringLiteral("BillID"), o.id, &billCols, &bills);
        readRows(*db, QStringLiteral("AAAABYW"), QStringLiteral("STBillID"), o.id, &orderCols, &orders);
        if (bills.isEmpty() || orders.isEmpty())
            return;
        // Each grid kind of the order with the table of its lines.
        static const QList<std::pair<int, QString>> kinds{
            {1, QStringLiteral("AAAABXM")},  {2, QStringLiteral("AAAABXQ")},  {3, QStringLiteral("AAAABXU")},
            {4, QStringLiteral("AAAABYC")},  {5, QStringLiteral("AAAABYG")},  {6, QStringLiteral("AAAABYK")},
            {7, QStringLiteral("AAAABYO")},  {11, QStringLiteral("AAAABXY")}, {22, QStringLiteral("SRV_RepairCarMarks")}};
        QVariantList lines;
        QStringList orderTables;
        for (const auto& [kind, table] : kinds) {
            orderTables << table;
            QStringList cols;
            QVariantList rows;
            readRows(*db, table, QStringLiteral("BillID"), o.id, &cols, &rows);
            for (const QVariant& row : rows)
                lines.append(QVariant(QVariantList{kind, cols, row}));
        }
        // The payment lines its deposit and its cashier booked.
        QVariantList payLines;
        store::Stmt pay(db->handle(), QStringLiteral("SELECT Memo, Date, AccountID, ClientID, PersonID, SumTo, Orientation FROM AAAABXI "
                                                     "WHERE BillID = ? AND Orientation IN (0, 9) AND LineState = 1 "
                                                     "AND IFNULL(OldAbolish, 'F') = 'F' ORDER BY rowid"));
        pay.bind(1, o.id);
        while (pay.step())
            payLines.append(QVariant(rowValues(pay)));
        const QVariantList billVals = bills.first().toList();
        QVariantList r;
        const SendOutcome sent = sendUpload(QStringLiteral("SrvUploadOfflineRepairBill"),
                                            {user, GetCompanyID(), rec.setKey + QStringLiteral(":Q") + QString::number(o.id), billCols,
                                             billVals, orderCols, orders.first(), lines, payLines, 0, 0},
                                            o.id, 9, &r);
        linkLost = sent == SendOutcome::LinkLost;
        if (sent == SendOutcome::Refused)
            ++out.refused;
        if (sent != SendOutcome::Booked)
            return;
        ++out.sent;
        // It goes on on the server: steps taken here after it was sent would never get there.
        orderTables << QStringLiteral("AAAABXI") << QStringLiteral("AAAABYW.STBillID") << QStringLiteral("SRV_BillLineFields")
                    << QStringLiteral("AAAAABG");
        dropSentBill(*db, o.id, o.type, orderTables);
        numberRenewed(billVals.value(int(billCols.indexOf(QStringLiteral("BillNumberPrefix")))).toString(), o.type);
        };
    // In the order they were made: a settlement, a claim or a part issued by a stock bill comes
    // after the bill it names.
    const QList<LocalBill> bills = unsentOf(*db, QStringLiteral(
        "SELECT g.BillID, g.BillType, CASE WHEN g.BillType BETWEEN 251 AND 255 THEN y.BillStep ELSE g.Draft END FROM AAAAABG g "
        "LEFT JOIN AAAABYW y ON y.STBillID = g.BillID WHERE IFNULL(g.IsUpload, 0) = 0 AND IFNULL(g.OldAbolish, 'F') = 'F' AND "
        "((g.BillType NOT BETWEEN 251 AND 255 AND g.Draft IN (1, 2)) OR (g.BillType BETWEEN 251 AND 255 AND g.Draft = 2 AND "
        "g.StageID IS NULL AND y.BillStep IN (1, 2, 3, 5, 7, 9))) ORDER BY g.BillID"));
    for (const LocalBill& b : bills) {
        if (linkLost)
            break;
        if (b.type >= 251 && b.type <= 255)
            sendRepairOrder(b);
        else
            sendBill(b);
    }
    // Orders and templates: stored on the server as they are, nothing posts.
    const QList<LocalBill> orders = unsentOf(*db, QStringLiteral(
        "SELECT BillID, BillType, Draft FROM AAAAABJ WHERE IFNULL(IsUpload, 0) = 0 AND Draft IN (0, 8) ORDER BY BillID"));
    for (const LocalBill& o : orders) {
        if (linkLost)
            break;
        QStringList masterCols, lineCols;
        QVariantList masters, lines;
        if (!readBill(*db, QStringLiteral("AAAAABJ"), QStringLiteral("AAAAAAX"), o.id, &masterCols, &masters, &lineCols, &lines))
            continue;
        QVariantList masterVals = masters.first().toList();
        addBillExtras(*db, o.id, o.type, &masterCols, &masterVals);
        addLineDetails(*db, o.id, o.type, QStringLiteral("AAAAABO"), QStringLiteral("AAAAAAY"), &lineCols, &lines);
        QVariantList r;
        const SendOutcome sent = sendUpload(QStringLiteral("SrvUploadOfflineOrder"),
                                            {user, GetCompanyID(), rec.setKey + QStringLiteral(":O") + QString::number(o.id), masterCols,
                                             masterVals, lineCols, lines, 0, 0},
                                            o.id, 7, &r);
        linkLost = sent == SendOutcome::LinkLost;
        if (sent == SendOutcome::Refused)
            ++out.refused;
        if (sent != SendOutcome::Booked)
            continue;
        ++out.sent;
        // Stored over itself here later, it would never get there again.
        dropSentBill(*db, o.id, o.type, kSentOrderRows);
    }
    // Till bills kept as retail bills and the retail copies of sales bills posted at the till,
    // after those sales bills, and parked bills, which move to the server's parked bills.
    const QList<LocalBill> tills = unsentOf(*db, QStringLiteral(
        "SELECT BillID, BillType, Draft FROM AAAAABK WHERE IFNULL(IsUpload, 0) = 0 AND Draft IN (3, -100, 4) AND StageID IS NULL ORDER BY BillID"));
    for (const LocalBill& t : tills) {
        if (linkLost)
            break;
        QStringList masterCols, lineCols;
        QVariantList masters, lines;
        if (!readBill(*db, QStringLiteral("AAAAABK"), QStringLiteral("AAAAAAZ"), t.id, &masterCols, &masters, &lineCols, &lines)
            || lines.isEmpty())
            continue;
        addLineDetails(*db, t.id, t.type, QString(), QStringLiteral("AAAAABA"), &lineCols, &lines);
        QVariantList masterVals = masters.first().toList();
        addBillExtras(*db, t.id, t.type, &masterCols, &masterVals);
        const qint64 salesBill = masterVals.value(int(masterCols.indexOf(QStringLiteral("BakBillID")))).toLongLong();
        QVariantList r;
        const SendOutcome sent = sendUpload(QStringLiteral("SrvUploadOfflineRetailBill"),
                                            {user, GetCompanyID(), rec.setKey + QStringLiteral(":R") + QString::number(t.id), masterCols,
                                             masterVals, lineCols, lines,
                                             t.draft == -100 && salesBill > 0 ? rec.setKey + u':' + QString::number(salesBill) : QString(), 0, 0},
                                            t.id, 8, &r);
        linkLost = sent == SendOutcome::LinkLost;
        // A copy whose sales bill did not post on the server has nothing to go beside.
        const bool orphanCopy = t.draft == -100 && sent == SendOutcome::Refused && r.value(9).toInt() == -1;
        if (sent == SendOutcome::Refused && !orphanCopy)
            ++out.refused;
        if (sent != SendOutcome::Booked && !orphanCopy)
            continue;
        if (sent == SendOutcome::Booked)
            ++out.sent;
        // Taken up from the server now: a till working offline again must not find it here as well.
        if (t.draft == 4 && sent == SendOutcome::Booked)
            dropSentBill(*db, t.id, t.type, {QStringLiteral("AAAAABA"), QStringLiteral("AAAAAAZ"), QStringLiteral("SRV_BillLineFields"),
                                             QStringLiteral("AAAAABK")});
        else
            markSent(*db, QStringLiteral("AAAAABK"), t.id);
        numberRenewed(masterVals.value(int(masterCols.indexOf(QStringLiteral("BillNumberPrefix")))).toString(), t.type);
    }
    if (out.failed > 0)
        PromptMessage(QStringLiteral("提示"),
                      QStringLiteral("有[%1]张单据过帐失败,离线单据已经存入草稿中,请到草稿中手工过帐!").arg(out.failed),
                      QStringLiteral("myok"));
    return out;
}

void PushBillToWeChat(qint64 billId, int billType)
{
    static const QList<int> pushed{113, 115, 116, 117, 119, 120, 121, 171, 172, 187, 188, 189, 190};
    if (GetSysParam(QStringLiteral("IsWeiXinPublicMsg"), QString()) != QLatin1String("True") || !pushed.contains(billType))
        return;
    // A bill posted in the offline copy has no ID on the server yet.
    if (DataModule1 && DataModule1->WorkingOffline)
        return;
    QString address = GetSysParam(QStringLiteral("WeiXinBillPushHost"), QString()).trimmed();
    if (address.isEmpty())
        return;
    QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(QStringLiteral("/quvo-api/send-bill"));
    QJsonObject notice{{QStringLiteral("billId"), double(billId)},
                       {QStringLiteral("billType"), billType},
                       {QStringLiteral("customerId"), GetSysParam(QStringLiteral("WeiXinCompanyID"), QString())}};
    ycb::pay::THttpPost post;
    post.url = url;
    post.body = QJsonDocument(notice).toJson(QJsonDocument::Compact);
    post.contentType = "application/json; charset=utf-8";
    post.timeoutMs = 15000;
    const ycb::pay::THttpReply reply = ycb::pay::PostHttp(post);
    if (!reply.ok)
        return; // transport failures stay silent: the bill is posted either way
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject o = doc.object();
    if (!o.contains(QStringLiteral("code")))
        return;
    const int code = o.value(QStringLiteral("code")).toInt();
    if (code != 10000)
        PromptMessage(QStringLiteral("提示"),
                      QStringLiteral("微信公众号推送失败:%1,%2").arg(code).arg(o.value(QStringLiteral("message")).toString()),
                      QStringLiteral("myok"));
}

int DropOfflineData()
{
    const QString name = offlineSetName();
    if (name.isEmpty() || !QFileInfo::exists(QDir(OfflineFolder()).filePath(name + QStringLiteral(".db"))))
        return 0;
    offlineServerSlot().reset();
    const bool gone = QDir(OfflineFolder()).removeRecursively();
    WriteClientIni(QStringLiteral("InitialOfflineData"), QStringLiteral("False"), QStringLiteral("ClientConfig"));
    return gone ? 1 : -1;
}

void InstallOfflineWork()
{
    SetOfflineServerFactory([]() -> std::unique_ptr<wire::Endpoint> {
        server::Server* s = offlineServer();
        return s ? s->openInProcessSession() : nullptr;
    });
    SetOfflineLogin(loginOffline);
    TfrmMainWindow::OfflineWork() = {[] { return DownloadOfflineData(); }, [] { UploadUnsentBills(); }};
    if (!billCloseWatch() && qApp) {
        billCloseWatch() = std::make_unique<BillCloseWatch>();
        qApp->installEventFilter(billCloseWatch().get());
    }
}

void UninstallOfflineWork()
{
    TfrmMainWindow::OfflineWork() = {};
    if (billCloseWatch() && qApp)
        qApp->removeEventFilter(billCloseWatch().get());
    billCloseWatch().reset();
    SetOfflineLogin({});
    SetOfflineServerFactory({});
    offlineServerSlot().reset();
}

} // namespace ycb::offline
