// Goods, second part: the batch change of discounts and prices over checked classes and goods
// (30561), the banner and detail picture lists kept as cloud-storage addresses (30562-30564)
// and the shared barcode library (30565, 30566).
//
// The barcode library is shared by many firms; the server reaches it for its clients. Its place
// is the `Endpoint` of "barcode-library.ini" in the data folder: an http(s) address of the
// library service (GET <endpoint>/barcodes?code=<barcode> answers the row as JSON, 404 when
// there is none; POST <endpoint>/barcodes adds one, 409 when the barcode is there already; a
// `Token` of the ini goes as bearer authorisation), or an SQLite file (a relative path is taken
// from the data folder). Without one the library is unavailable (-1).
#include "server/core/Log.h"
#include "server/core/Method.h"
#include "server/core/Session.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Db.h"
#include "server/store/Sql.h"
#include "server/store/Store.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>
#include <cmath>

namespace server {
namespace goods2 {

using md::kQueryProvider;
using md::requireArgs;
using md::requireDb;
using md::requireRight;
using md::value;

const QString kGoodsTable = QStringLiteral("AAAAAFT");
constexpr int kGoodsRights = 308;    // kinds 2 add and copy, 3 modify and delete
constexpr int kPriceRights = 521;    // kind 1 see prices, kind 3 change them
constexpr double kLargestValue = 99999999.9999;
constexpr int kPicturesPerList = 20; // a list shows 20 pictures
constexpr int kLongestUrl = 500;

// A goods record or class that is neither the root nor deleted.
bool liveGoodsRecord(store::Db& db, const QString& selfId)
{
    return selfId != md::kRoot
        && value(db, QStringLiteral("SELECT 1 FROM AAAAAFT WHERE SelfID = ? AND IFNULL(deleted, 0) = 0"), {selfId})
               .isValid();
}

void requireGoodsChange(Call& c)
{
    if (!md::holdsRight(c, kGoodsRights, 2))
        requireRight(c, kGoodsRights, 3);
}

// ---- batch change (30561) -----------------------------------------------------------------------

enum class BatchKind { Number, Discount, Price, Switch, Commission, Rule, Text };

struct BatchColumn {
    const char* name;
    BatchKind kind;
};

// The columns a batch change may set, and how their values are checked.
const QList<BatchColumn>& batchColumns()
{
    static const QList<BatchColumn> columns{
        {"VipMemberDis1", BatchKind::Number}, {"VipMemberDis2", BatchKind::Number},
        {"VipMemberDis3", BatchKind::Number}, {"VipMemberDis4", BatchKind::Number},
        {"VipMemberDis5", BatchKind::Number}, {"BuyDiscount", BatchKind::Discount},
        {"SaleDiscount", BatchKind::Discount}, {"PriceRetail", BatchKind::Price},
        {"PrepPrice1", BatchKind::Price},     {"PrepPrice2", BatchKind::Price},
        {"PrepPrice3", BatchKind::Price},     {"PrepPrice4", BatchKind::Price},
        {"PrepPrice5", BatchKind::Price},     {"PrepPrice6", BatchKind::Price},
        {"IsWareIntegral", BatchKind::Switch}, {"WareIntegralValue", BatchKind::Number},
        {"PercentAgeType", BatchKind::Commission}, {"SaleBounty", BatchKind::Number},
        {"UDIBarCodeID", BatchKind::Rule},    {"RegNum", BatchKind::Text}};
    return columns;
}

const BatchColumn* batchColumn(const QString& name)
{
    for (const BatchColumn& col : batchColumns())
        if (name.compare(QLatin1String(col.name), Qt::CaseInsensitive) == 0)
            return &col;
    return nullptr;
}

// The value to store, or an invalid variant when the value does not fit the column.
QVariant batchValue(store::Db& db, const BatchColumn& col, const QVariant& v)
{
    if (col.kind == BatchKind::Text) {
        const QString s = v.toString();
        return s.trimmed().isEmpty() || s.size() > 100 ? QVariant() : QVariant(s);
    }
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > kLargestValue)
        return QVariant();
    switch (col.kind) {
    case BatchKind::Discount:
    case BatchKind::Price:
        return d < 0 ? QVariant() : QVariant(d);
    case BatchKind::Switch:
        return d == 0 || d == 1 ? QVariant(qint64(d)) : QVariant();
    case BatchKind::Commission:
        return d == 0 || d == 1 || d == 2 ? QVariant(qint64(d)) : QVariant();
    case BatchKind::Rule:
        if (d != std::floor(d) || d < 0)
            return QVariant();
        if (d > 0 && !value(db, QStringLiteral("SELECT 1 FROM AAAACIL WHERE IndexID = ?"), {qint64(d)}).isValid())
            return QVariant();
        return qint64(d);
    default:
        return d;
    }
}

// Class SelfIDs: digits in groups of five.
bool isClassId(const QString& id)
{
    static const QRegularExpression re(QStringLiteral("^(?:[0-9]{5})+$"));
    return re.match(id).hasMatch();
}

QStringList listOf(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out.append(part.trimmed());
    return out;
}

// 30561: user, company, class SelfIDs (","), goods IndexIDs (","), then column name and value in
// pairs, var result. Sets the columns of every goods record of the checked classes (a class and
// all its sub-classes, the class rows included) and of the checked goods, in one transaction;
// the result is the number of records changed, -1 when a value, a class or an ID is refused
// (nothing is stored). Prices need the price rights; every record needs its modify right.
void batchChangeWares(Call& c)
{
    requireArgs(c, 5, "SrvBatchChangeWares");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    requireGoodsChange(c);
    if ((c.count() - 5) % 2 != 0)
        throw MethodError("SrvBatchChangeWares: column names and values go in pairs");
    const QStringList classes = listOf(c.text(2));
    QVariantList ids;
    for (const QString& id : listOf(c.text(3))) {
        bool ok = false;
        const qint64 n = id.toLongLong(&ok);
        if (!ok || n <= 0)
            return c.setResult(-1);
        ids.append(n);
    }
    for (const QString& cls : classes)
        if (!isClassId(cls) || cls == md::kRoot || !liveGoodsRecord(db, cls))
            return c.setResult(-1);

    QStringList sets;
    QVariantList binds;
    bool prices = false;
    for (int i = 4; i + 1 < c.count(); i += 2) {
        const BatchColumn* col = batchColumn(c.text(i).trimmed());
        if (!col)
            throw MethodError("SrvBatchChangeWares: no such column " + c.text(i).left(40).toStdString());
        const QVariant v = batchValue(db, *col, c.arg(i + 1));
        if (!v.isValid())
            return c.setResult(-1);
        const QString set = md::quoteIdent(QLatin1String(col->name)) + QStringLiteral(" = ?");
        if (sets.contains(set))
            return c.setResult(-1);
        sets.append(set);
        binds.append(v);
        prices = prices || col->kind == BatchKind::Price;
    }
    if (prices) {
        requireRight(c, kPriceRights, 1);
        requireRight(c, kPriceRights, 3);
    }
    if (sets.isEmpty() || (classes.isEmpty() && ids.isEmpty()))
        return c.setResult(0);

    // The chosen records: by class prefix, or by IndexID.
    store::Where any = store::Where::any();
    for (const QString& cls : classes)
        any.add(QStringLiteral("substr(SelfID, 1, %1) = ?").arg(cls.size()), cls);
    if (!ids.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < ids.size(); ++i)
            marks.append(QStringLiteral("?"));
        any.add(QStringLiteral("IndexID IN (%1)").arg(marks.join(QLatin1Char(','))), ids);
    }
    store::Where chosenWhere;
    chosenWhere.add(QStringLiteral("SelfID <> '00000' AND IFNULL(deleted, 0) = 0")).add(any);
    const store::Sql chosen = chosenWhere;
    const store::Sql picked = QStringLiteral("SELECT SelfID FROM AAAAAFT WHERE ") + chosen;
    store::Stmt pick(db.handle(), picked.text());
    pick.bindAll(picked.values());
    while (pick.step())
        md::requireRecordRight(c, db, kGoodsTable, pick.text(0), 2);

    QString error;
    // The assignments' values in their order, then the chosen records'.
    const store::Sql update = store::Sql(QStringLiteral("UPDATE AAAAAFT SET %1 WHERE ").arg(sets.join(QStringLiteral(", "))), binds) + chosen;
    if (!md::run("goods", db, update.text(), update.values(), &error))
        return c.setResult(-1);
    c.setResult(db.changes());
}

// ---- picture lists (30562-30564) ----------------------------------------------------------------

// The list modes: 0 banner, 1 detail.
bool listMode(const QVariant& v, int* mode)
{
    bool ok = false;
    const int m = v.toString().trimmed().toInt(&ok);
    if (!ok || (m != 0 && m != 1))
        return false;
    *mode = m;
    return true;
}

// 30562: user, company, goods, list mode, var result. The list's rows (IndexID, WareID, ImgUrl)
// in the order they were stored on QueryProvider: 0, -2 for an empty list.
void loadWarePictures(Call& c)
{
    requireArgs(c, 5, "SrvLoadWarePictures");
    store::Db& db = requireDb(c);
    c.requireOwnUser(0);
    c.clearPrepared(kQueryProvider);
    int mode = 0;
    const QString goods = c.text(2).trimmed();
    if (!listMode(c.arg(3), &mode) || !md::recordAllowed(c, db, kGoodsTable, goods, 2))
        return c.setResult(-1);
    const int rows = md::prepareRows(c, kQueryProvider, db.handle(),
                                     QStringLiteral("SELECT IndexID, WareID, ImgUrl FROM AAAACGY WHERE WareID = ? "
                                                    "AND GridMode = ? ORDER BY IndexID"),
                                     {goods, mode}, "picture list load");
    c.setResult(rows < 0 ? -1 : rows == 0 ? -2 : 0);
}

void requirePictureChange(Call& c, store::Db& db, const QString& goods)
{
    c.requireOwnUser(0);
    requireGoodsChange(c);
    md::requireRecordRight(c, db, kGoodsTable, goods, 2);
}

// 30563: user, company, op, goods, list mode, IndexID, var result. 'X' deletes the picture row,
// 'M' moves it to the other list, 'A' moves every picture of the list to the other one. -2 when
// no row was there; -1 when the other list has no room.
void changeWarePicture(Call& c)
{
    requireArgs(c, 7, "SrvChangeWarePicture");
    store::Db& db = requireDb(c);
    const QString op = c.text(2).trimmed().toUpper();
    const QString goods = c.text(3).trimmed();
    requirePictureChange(c, db, goods);
    int mode = 0;
    if (!listMode(c.arg(4), &mode) || !liveGoodsRecord(db, goods))
        return c.setResult(-1);
    const qint64 index = c.integer(5);
    const int other = 1 - mode;
    auto count = [&db, &goods](int m) {
        return value(db, QStringLiteral("SELECT COUNT(*) FROM AAAACGY WHERE WareID = ? AND GridMode = ?"), {goods, m})
            .toLongLong();
    };
    bool ok = false;
    if (op == QLatin1String("X")) {
        ok = md::run("goods", db, QStringLiteral("DELETE FROM AAAACGY WHERE WareID = ? AND GridMode = ? AND IndexID = ?"),
                     {goods, mode, index});
    } else if (op == QLatin1String("M")) {
        if (count(other) >= kPicturesPerList)
            return c.setResult(-1);
        ok = md::run("goods", db,
                     QStringLiteral("UPDATE AAAACGY SET GridMode = ? WHERE WareID = ? AND GridMode = ? AND IndexID = ?"),
                     {other, goods, mode, index});
    } else if (op == QLatin1String("A")) {
        if (count(other) + count(mode) > kPicturesPerList)
            return c.setResult(-1);
        ok = md::run("goods", db, QStringLiteral("UPDATE AAAACGY SET GridMode = ? WHERE WareID = ? AND GridMode = ?"),
                     {other, goods, mode});
    } else {
        throw MethodError("SrvChangeWarePicture: unknown operation " + op.left(8).toStdString());
    }
    c.setResult(!ok ? -1 : db.changes() == 0 ? -2 : 0);
}

// Addresses one a line; false on an empty or over-long address or too many of them.
bool pictureAddresses(const QString& text, QStringList* out)
{
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString url = line.trimmed();
        if (url.isEmpty())
            continue;
        if (url.size() > kLongestUrl)
            return false;
        out->append(url);
    }
    return out->size() <= kPicturesPerList;
}

// 30564: user, company, goods, banner addresses, detail addresses (one a line), var result.
// Replaces every picture row of the goods in one transaction: the rows are numbered afresh.
void saveWarePictures(Call& c)
{
    requireArgs(c, 6, "SrvSaveWarePictures");
    store::Db& db = requireDb(c);
    const QString goods = c.text(2).trimmed();
    requirePictureChange(c, db, goods);
    QStringList lists[2];
    if (!liveGoodsRecord(db, goods) || !pictureAddresses(c.text(3), &lists[0]) || !pictureAddresses(c.text(4), &lists[1]))
        return c.setResult(-1);
    if (!md::run("goods", db, QStringLiteral("DELETE FROM AAAACGY WHERE WareID = ?"), {goods}))
        return c.setResult(-1);
    for (int mode = 0; mode < 2; ++mode)
        for (const QString& url : lists[mode])
            if (!md::run("goods", db, QStringLiteral("INSERT INTO AAAACGY(WareID, ImgUrl, GridMode) VALUES(?, ?, ?)"),
                         {goods, url, mode}))
                return c.setResult(-1);
    c.setResult(0);
}

// ---- barcode library (30565, 30566) -------------------------------------------------------------

struct LibrarySettings {
    QString endpoint, token;
    bool remote() const
    {
        return endpoint.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            || endpoint.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    }
};

LibrarySettings librarySettings(Call& c)
{
    const QDir data(c.session().store().dataDir());
    const QSettings ini(data.filePath(QStringLiteral("barcode-library.ini")), QSettings::IniFormat);
    LibrarySettings s{ini.value(QStringLiteral("Endpoint")).toString().trimmed(),
                      ini.value(QStringLiteral("Token")).toString().trimmed()};
    if (s.endpoint.isEmpty())
        logLine(QStringLiteral("%1: no barcode library is configured").arg(c.session().peer()));
    return s;
}

constexpr int kLibraryTimeoutMs = 15000;

// One request to the library service: the HTTP status (0 when no answer came) and the body.
int libraryRequest(Call& c, const LibrarySettings& s, const QUrl& url, const QByteArray* post, QByteArray* body)
{
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    request.setTransferTimeout(kLibraryTimeoutMs);
    if (!s.token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + s.token.toUtf8());
    if (post)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = post ? net.post(request, *post) : net.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    *body = reply->readAll();
    if (status == 0)
        logLine(QStringLiteral("%1: the barcode library does not answer: %2").arg(c.session().peer(), reply->errorString()));
    reply->deleteLater();
    return status;
}

QUrl libraryUrl(const LibrarySettings& s)
{
    QString base = s.endpoint;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/barcodes"));
}

// The library database, opened for this call; null (logged) when it cannot be opened.
std::unique_ptr<store::Db> openBarcodeLibrary(Call& c, const QString& endpoint)
{
    const QDir data(c.session().store().dataDir());
    QString error;
    auto lib = store::Db::open(QFileInfo(endpoint).isAbsolute() ? endpoint : data.filePath(endpoint), &error);
    if (lib && !lib->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS BarCodeLibrary(BarCode TEXT NOT NULL, "
                                         "LongName TEXT DEFAULT '', Standard TEXT DEFAULT '', UnitName TEXT DEFAULT '', "
                                         "Address TEXT DEFAULT '', IsUserUpload INTEGER DEFAULT 0, DBName TEXT DEFAULT '')"),
                          &error))
        lib.reset();
    if (!lib)
        logLine(QStringLiteral("%1: the barcode library cannot be opened: %2").arg(c.session().peer(), error));
    return lib;
}

// 30565: user, company, barcode, var result. The library's row of the barcode (LongName,
// Standard, UnitName, Address) on QueryProvider: 0, -2 when the library has none, -1 when the
// library cannot be reached.
void lookupBarcodeLibrary(Call& c)
{
    requireArgs(c, 4, "SrvLookupBarcodeLibrary");
    c.requireOwnUser(0);
    c.clearPrepared(kQueryProvider);
    const QString barcode = c.text(2).trimmed();
    if (barcode.isEmpty() || barcode.size() > 50)
        return c.setResult(-2);
    const LibrarySettings s = librarySettings(c);
    if (s.endpoint.isEmpty())
        return c.setResult(-1);
    if (s.remote()) {
        QUrl url = libraryUrl(s);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(barcode)));
        url.setQuery(query);
        QByteArray body;
        const int status = libraryRequest(c, s, url, nullptr, &body);
        if (status == 404)
            return c.setResult(-2);
        const QJsonObject row = QJsonDocument::fromJson(body).object();
        if (status != 200 || row.isEmpty())
            return c.setResult(-1);
        wire::Packet packet;
        QVariantList values;
        for (const char* name : {"LongName", "Standard", "UnitName", "Address"}) {
            packet.fields.append({QLatin1String(name), wire::FieldType::Text, 0});
            values.append(row.value(QLatin1String(name)).toString());
        }
        packet.rows.append(values);
        c.prepare(kQueryProvider, packet);
        return c.setResult(0);
    }
    const std::unique_ptr<store::Db> lib = openBarcodeLibrary(c, s.endpoint);
    if (!lib)
        return c.setResult(-1);
    const int rows = md::prepareRows(c, kQueryProvider, lib->handle(),
                                     QStringLiteral("SELECT LongName, Standard, UnitName, Address FROM BarCodeLibrary "
                                                    "WHERE BarCode = ? LIMIT 1"),
                                     {barcode}, "barcode library lookup");
    c.setResult(rows < 0 ? -1 : rows == 0 ? -2 : 0);
}

// 30566: user, company, barcode, full name, standard, unit name, origin, var result. Adds the
// goods to the library as the account set's upload: 0, -2 when the library has the barcode
// already, -1 when a value is refused or the library cannot be reached.
void uploadBarcodeLibrary(Call& c)
{
    requireArgs(c, 8, "SrvUploadBarcodeLibrary");
    c.requireOwnUser(0);
    requireGoodsChange(c);
    const QString barcode = c.text(2).trimmed();
    const QString name = c.text(3).trimmed();
    const QVariantList texts{c.text(4).trimmed(), c.text(5).trimmed(), c.text(6).trimmed()};
    if (barcode.isEmpty() || barcode.size() > 50 || name.isEmpty() || name.size() > 200)
        return c.setResult(-1);
    for (const QVariant& t : texts)
        if (t.toString().size() > 100)
            return c.setResult(-1);
    const LibrarySettings s = librarySettings(c);
    if (s.endpoint.isEmpty())
        return c.setResult(-1);
    // The account set's display name, as the catalogue keeps it.
    QString caption = c.session().accountSet();
    QString error;
    if (auto master = store::Db::open(QDir(c.session().store().dataDir()).filePath(QStringLiteral("master.db")), &error)) {
        const QVariant v = store::scalar(master->handle(),
                                         QStringLiteral("SELECT DBCaption FROM TovraDataBaseQX WHERE DBName = ? COLLATE NOCASE"),
                                         {c.session().accountSet()});
        if (v.isValid() && !v.toString().isEmpty())
            caption = v.toString();
    }
    if (s.remote()) {
        const QJsonObject row{{QStringLiteral("BarCode"), barcode},
                              {QStringLiteral("LongName"), name},
                              {QStringLiteral("Standard"), texts[0].toString()},
                              {QStringLiteral("UnitName"), texts[1].toString()},
                              {QStringLiteral("Address"), texts[2].toString()},
                              {QStringLiteral("IsUserUpload"), 1},
                              {QStringLiteral("DBName"), caption}};
        const QByteArray post = QJsonDocument(row).toJson(QJsonDocument::Compact);
        QByteArray body;
        const int status = libraryRequest(c, s, libraryUrl(s), &post, &body);
        return c.setResult(status == 200 || status == 201 ? 0 : status == 409 ? -2 : -1);
    }
    const std::unique_ptr<store::Db> lib = openBarcodeLibrary(c, s.endpoint);
    if (!lib)
        return c.setResult(-1);
    store::Transaction t(*lib);
    if (!t.active())
        return c.setResult(-1);
    if (store::scalar(lib->handle(), QStringLiteral("SELECT 1 FROM BarCodeLibrary WHERE BarCode = ?"), {barcode}).isValid())
        return c.setResult(-2);
    const bool ok = md::runQuiet(lib->handle(),
                                 QStringLiteral("INSERT INTO BarCodeLibrary(BarCode, LongName, Standard, UnitName, Address, "
                                                "IsUserUpload, DBName) VALUES(?, ?, ?, ?, ?, 1, ?)"),
                                 QVariantList{barcode, name} + texts + QVariantList{caption})
        && t.commit();
    c.setResult(ok ? 0 : -1);
}

} // namespace goods2

void registerGoodsBatchCloudMethods()
{
    Registry& r = Registry::instance();
    r.add({30561, QStringLiteral("SrvBatchChangeWares"), Access::Operator, Tx::Write, goods2::batchChangeWares});
    r.add({30562, QStringLiteral("SrvLoadWarePictures"), Access::Operator, Tx::None, goods2::loadWarePictures});
    r.add({30563, QStringLiteral("SrvChangeWarePicture"), Access::Operator, Tx::Write, goods2::changeWarePicture});
    r.add({30564, QStringLiteral("SrvSaveWarePictures"), Access::Operator, Tx::Write, goods2::saveWarePictures});
    r.add({30565, QStringLiteral("SrvLookupBarcodeLibrary"), Access::Operator, Tx::None, goods2::lookupBarcodeLibrary});
    r.add({30566, QStringLiteral("SrvUploadBarcodeLibrary"), Access::Operator, Tx::None, goods2::uploadBarcodeLibrary});
}

} // namespace server
