#include "online/cloud/DataSynchroServer.h"

#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/Pinyin.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"
#include "wire/Packet.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QEventLoop>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ycb::cloud {

namespace synchro {

const QString kLoginFailed = QStringLiteral("校检公司密匙失败，请录入正确的公司密匙!");
const QString kGoodsAccount = QStringLiteral("0000100001");
const QString kDiscountAccount = QStringLiteral("000040000300006");
const QString kFreightAccount = QStringLiteral("000040000300005");
const QString kRoot = QStringLiteral("00000");
constexpr int kShortestIntervalMinutes = 5;

QString path(int key)
{
    return QStringLiteral("/business/KEY%1").arg(key);
}

// ---- server calls from any thread ------------------------------------------------------------

QVariantList byName(const QString& name, const QVariantList& args)
{
    QVariantList out;
    OnMainThread([&] { out = CallServerByName(name, args); });
    return out;
}

QVariantList byDisp(int disp, const QVariantList& args)
{
    QVariantList out;
    OnMainThread([&] { out = CallServer(disp, args); });
    return out;
}

// A named call and the rows it prepared on QueryProvider2, in one turn of the main thread so
// that no other call there replaces the rows in between.
qint64 rowsOf(const QString& name, const QVariantList& args, wire::Packet& rows)
{
    qint64 code = -1;
    OnMainThread([&] {
        const QVariantList r = CallServerByName(name, args);
        code = r.isEmpty() ? -1 : r.last().toLongLong();
        rows = wire::Packet();
        if (code >= 0) {
            if (std::optional<wire::Packet> p = GetAppServer().connection()->Pull(QStringLiteral("QueryProvider2")))
                rows = std::move(*p);
        }
    });
    return code;
}

qint64 resultOf(const QVariantList& r)
{
    return r.isEmpty() ? -1 : r.last().toLongLong();
}

// ---- the cloud post --------------------------------------------------------------------------

// The service's answer as it comes: GBK text holding JSON.
TCloudReply cloudReply(const QByteArray& bytes)
{
    TCloudReply out;
    QStringDecoder gbk("GBK");
    const QString text = gbk.isValid() ? gbk.decode(bytes) : QString::fromUtf8(bytes);
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &pe);
    if (pe.error != QJsonParseError::NoError) {
        out.error = QStringLiteral("云服务的应答无法解析：") + pe.errorString();
        return out;
    }
    out.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    out.hasJson = true;
    return out;
}

// What the server answered for a cloud request it made (the company key stays on the server):
// the answer's bytes in `answerAt`, why it failed in the next argument, the result last.
TCloudReply serverCloudReply(const QVariantList& r, int answerAt)
{
    TCloudReply out;
    switch (resultOf(r)) {
    case 0: return cloudReply(r.value(answerAt).toByteArray());
    case -1: out.error = kLoginFailed; break;
    case -2: {
        QString address;
        OnMainThread([&] { address = GetSysParam(QStringLiteral("CloudServiceAddress"), QString::fromLatin1(kDefaultCloudAddress)); });
        out.error = QStringLiteral("云服务地址无效：") + address;
        break;
    }
    default: out.error = r.value(answerAt + 1).toString(); break;
    }
    return out;
}

// ---- reading cloud rows ----------------------------------------------------------------------

QString jText(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isNull() || v.isUndefined())
        return {};
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == std::floor(d) && std::fabs(d) < 9.0e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    const QJsonDocument doc = v.isObject() ? QJsonDocument(v.toObject()) : QJsonDocument(v.toArray());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

double jFloat(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isDouble())
        return v.toDouble();
    if (v.isNull() || v.isUndefined())
        return 0;
    bool ok = false;
    const double d = jText(o, name).trimmed().toDouble(&ok);
    if (!ok && !jText(o, name).trimmed().isEmpty())
        throw std::runtime_error(std::string("not a number: ") + name);
    return d;
}

qint64 jInt(const QJsonObject& o, const char* name)
{
    return qint64(std::llround(jFloat(o, name)));
}

QList<QJsonObject> rowsIn(const QJsonValue& v)
{
    QList<QJsonObject> out;
    for (const QJsonValue& e : v.toArray())
        if (e.isObject())
            out << e.toObject();
    return out;
}

// The first `limit` bytes of the text in GBK, never half a double-byte character.
QString leftBytes(const QString& text, int limit)
{
    QStringEncoder gbk("GBK");
    int used = 0;
    QString out;
    for (const QChar ch : text) {
        const int size = gbk.isValid() ? int(QByteArray(gbk.encode(QString(ch))).size()) : (ch.unicode() < 0x80 ? 1 : 2);
        if (used + size > limit)
            break;
        used += size;
        out += ch;
    }
    return out;
}

// A positional argument list: `n` values of `fill`, then set by their 1-based positions.
struct Args {
    explicit Args(int n, const QVariant& fill = 0) : v(n, fill) {}
    Args& at(int pos, const QVariant& value)
    {
        v[pos - 1] = value;
        return *this;
    }
    Args& range(int from, int to, const QVariant& value)
    {
        for (int i = from; i <= to; ++i)
            v[i - 1] = value;
        return *this;
    }
    QVariantList v;
};

QString quoted(const QString& s)
{
    QString q = s;
    return q.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace synchro

using namespace synchro;

// ---- helpers of the header -------------------------------------------------------------------

void OnMainThread(const std::function<void()>& f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    // An error raised on the main thread goes back to the caller's thread, never into the
    // main thread's event loop.
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        app,
        [&f, &failure] {
            try {
                f();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

QByteArray CloudFormBody(const TFormFields& fields)
{
    QList<QByteArray> parts;
    for (const auto& [name, value] : fields)
        if (!value.isEmpty())
            parts << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return parts.join('&');
}

bool PacketToJsonBatch(const wire::Packet& rows, int& startRow, QByteArray& json, const QStringList& memoFields,
                       const QString& cid)
{
    QJsonArray batch;
    bool cidIsNumber = false;
    const qint64 cidNumber = cid.toLongLong(&cidIsNumber);
    int row = std::max(startRow, 1) - 1;
    int taken = 0;
    bool last = true;
    for (; row < rows.rows.size(); ++row) {
        if (taken == kCloudBatchRows) {
            last = false;
            break;
        }
        const QVariantList& values = rows.rows[row];
        QJsonObject o;
        if (!cid.isEmpty())
            o.insert(QStringLiteral("cid"), cidIsNumber ? QJsonValue(cidNumber) : QJsonValue(cid));
        for (int i = 0; i < rows.fields.size(); ++i) {
            const wire::Field& f = rows.fields[i];
            const QVariant& v = values.value(i);
            QJsonValue j;
            if (v.isNull() || !v.isValid()) {
                j = QJsonValue::Null;
            } else if (f.type == wire::FieldType::DateTime) {
                j = QJsonValue(v.toDateTime().toMSecsSinceEpoch());
            } else if (f.type == wire::FieldType::Blob) {
                const QByteArray b64 = v.toByteArray().toBase64();
                QByteArray mime;
                for (int p = 0; p < b64.size(); p += 76)
                    mime += b64.mid(p, 76) + (p + 76 < b64.size() ? QByteArrayLiteral("\r\n") : QByteArray());
                j = QString::fromLatin1(mime);
            } else if (f.type == wire::FieldType::Integer) {
                j = QJsonValue(v.toLongLong());
            } else if (f.type == wire::FieldType::Float) {
                j = v.toDouble();
            } else if (f.type == wire::FieldType::Boolean) {
                j = v.toBool();
            } else if (memoFields.contains(f.name)) {
                j = v.toString();
            } else {
                QString s = v.toString();
                s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
                j = s;
            }
            o.insert(f.name, j);
        }
        batch.append(o);
        ++taken;
    }
    startRow = row + 1;
    json = QJsonDocument(batch).toJson(QJsonDocument::Compact);
    return last;
}

QString AppTimeToDateText(qint64 ms)
{
    const QDateTime base(QDate(1970, 1, 1), QTime(8, 0));
    return base.addMSecs(ms).toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- the module ------------------------------------------------------------------------------

TDataSynchroServer::TDataSynchroServer() : EditionCode(AppInfo().IndustryCode) {}

TDataSynchroServer::~TDataSynchroServer()
{
    delete m_timer;
}

TDataSynchroServer::Session TDataSynchroServer::session() const
{
    QMutexLocker lock(&m_mutex);
    return m_session;
}

QString TDataSynchroServer::AppLoginSelfID() const
{
    return session().loginSelfId;
}

void TDataSynchroServer::SetAppPublicCID(const QString& cid)
{
    QMutexLocker lock(&m_mutex);
    m_session.cid = cid;
}

bool TDataSynchroServer::colorSize() const
{
    return EditionCode == QLatin1String("FZ") || EditionCode == QLatin1String("MY");
}

QString TDataSynchroServer::AppSynchroPersonID() const
{
    QMutexLocker lock(&m_mutex);
    return m_synchroPersonId;
}

void TDataSynchroServer::SetAppSynchroPersonID(const QString& selfId)
{
    QMutexLocker lock(&m_mutex);
    m_synchroPersonId = selfId;
}

void TDataSynchroServer::step()
{
    if (m_cancel.load())
        throw TSyncCancelled{};
    if (progressStep)
        OnMainThread(progressStep);
}

QTimer* TDataSynchroServer::AppSynchroTimer()
{
    if (!m_timer) {
        OnMainThread([this] {
            m_timer = new QTimer;
            m_timer->setInterval(10 * 60000);
            QObject::connect(m_timer, &QTimer::timeout, [this] {
                if (!Busy())
                    RunInBackground([this] { RunAutoCycle(); });
            });
        });
    }
    return m_timer;
}

int TDataSynchroServer::SetCompanyKey(const QString& key)
{
    return int(resultOf(byName(QStringLiteral("SrvCloudSetCompanyKey"), {GetUserID(), GetCompanyID(), key, 0})));
}

int TDataSynchroServer::SetAccountSetCloud(const QString& companyName, bool autoSynchro)
{
    return int(resultOf(byName(QStringLiteral("SrvCloudSetAccountSet"),
                               {GetUserID(), GetCompanyID(), companyName, autoSynchro ? 1 : 0, 0})));
}

bool TDataSynchroServer::CheckCompanyKey(const QString& companyName, QString& error)
{
    {
        QMutexLocker lock(&m_mutex);
        m_session.cid.clear();
    }
    error.clear();
    QString pinyin, machine;
    OnMainThread([&] {
        pinyin = GetPinYinCode(companyName);
        machine = GetMachineCode();
    });
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The server logs in with the company key it keeps and holds the session for this connection.
    const QVariantList r =
        byName(QStringLiteral("SrvCloudLoginRequest"), {companyName, pinyin, machine, now, path(268), QString(), 0});
    if (resultOf(r) == -1) {
        error = kLoginFailed;
        return false;
    }
    const TCloudReply reply = serverCloudReply(r, 4);
    if (!reply.error.isEmpty()) {
        error = kLoginFailed + reply.error;
        return false;
    }
    const QJsonObject o = reply.json.toObject();
    const QString cid = jText(o, "id").trimmed();
    QString selfId = jText(o, "SelfID").trimmed();
    if (selfId.isEmpty())
        selfId = QStringLiteral("00001");
    {
        QMutexLocker lock(&m_mutex);
        m_session.companyCdb = companyName;
        m_session.loginSelfId = selfId;
        m_session.cid = cid;
    }
    if (cid.isEmpty())
        error = kLoginFailed;
    return !cid.isEmpty();
}

QString TDataSynchroServer::AppPublicCID()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_session.cid.isEmpty())
            return m_session.cid;
    }
    QString companyName;
    bool hasKey = false;
    int interval = 0;
    OnMainThread([&] {
        companyName = GetAccountSetField(QStringLiteral("CompanyCDB"), QString()).toString().trimmed();
        if (companyName.isEmpty())
            companyName = QString::fromUtf8(kDefaultCompanyName);
        // An operator without the synchronisation right has no cloud session.
        try {
            const QVariantList probe = CallServerByName(QStringLiteral("SrvCloudLoginRequest"),
                                                        {companyName, QString(), QString(), QString(), QString(), QString(), 0});
            hasKey = resultOf(probe) >= 0;
        } catch (const std::exception&) {
            hasKey = false;
        }
        if (!hasKey)
            return;
        m_autoSynchro = GetAccountSetField(QStringLiteral("AutoSynchro"), 0).toInt() == 1;
        m_synchroMode = CallServer(3071, {0}).value(0).toInt();
        m_autoBillTransfer = GetSysParam(QStringLiteral("AutoBillTransfer"), QStringLiteral("True")) == QLatin1String("True");
        m_synchroPersonId = GetSysParam(QStringLiteral("AppSynchroPersonID"), QString()).trimmed();
        interval = GetSysParam(QStringLiteral("AppDownInterval"), QStringLiteral("10")).trimmed().toInt();
    });
    if (!hasKey)
        return {};
    QString error;
    const bool ok = CheckCompanyKey(companyName, error);
    OnMainThread([&] {
        // A zero or missing interval would tick without pause: the dialog's floor applies.
        AppSynchroTimer()->setInterval(std::max(interval, kShortestIntervalMinutes) * 60000);
        if (!ok)
            return;
        const bool runs = m_synchroPersonId.isEmpty()
            || (m_autoSynchro && m_synchroMode == 1 && m_synchroPersonId == GetUserID());
        if (runs)
            m_timer->start();
        else
            m_timer->stop();
    });
    return session().cid;
}

TCloudReply TDataSynchroServer::Send(const QString& endpoint, const TFormFields& fields)
{
    if (m_cancel.load() || AppPublicCID().isEmpty())
        return {};
    return serverCloudReply(byName(QStringLiteral("SrvCloudPost"), {endpoint, CloudFormBody(fields), QByteArray(), QString(), 0}), 2);
}

QJsonValue TDataSynchroServer::query(const QString& endpoint, const TFormFields& fields, QString& error)
{
    const TCloudReply r = Send(endpoint, fields);
    error = r.error;
    return r.json;
}

QJsonValue TDataSynchroServer::UploadAppRows(const QString& cloudTable, const QString& rowsCode, const QString& selfId,
                                             qint64 billId, const QString& start, const QString& end, QString& error)
{
    error.clear();
    const QString cid = AppPublicCID();
    if (cid.isEmpty())
        return {};
    wire::Packet rows;
    const qint64 code = rowsOf(QStringLiteral("SrvCloudRows"), {QString(), QString(), rowsCode, selfId, billId, start, end,
                                                                colorSize(), FullSynchro, 0},
                               rows);
    if (code < 0 && code != -2)
        return {};
    static const QStringList memo{QStringLiteral("remark"), QStringLiteral("Remark"), QStringLiteral("description")};
    const Session s = session();
    QJsonValue last;
    int startRow = 1;
    bool done = false;
    while (!done) {
        QByteArray json;
        done = PacketToJsonBatch(rows, startRow, json, memo, cid);
        const TCloudReply r = Send(path(260), {{QStringLiteral("CID"), cid},
                                               {QStringLiteral("CompanyCDB"), s.companyCdb},
                                               {QStringLiteral("tableName"), cloudTable},
                                               {QStringLiteral("tableData"), QString::fromUtf8(json)}});
        if (!r.error.isEmpty()) {
            error = r.error;
            break;
        }
        last = r.json;
    }
    step();
    return last;
}

void TDataSynchroServer::DeleteAppRows(const QString& table, const QString& condition, QString& error)
{
    query(path(261), {{QStringLiteral("CID"), AppPublicCID()}, {QStringLiteral("CompanyCDB"), session().companyCdb},
                      {QStringLiteral("tableName"), table}, {QStringLiteral("SQLAnd"), condition}},
          error);
}

void TDataSynchroServer::DeleteAppRecord(const QString& table, const QString& selfId, QString& error)
{
    query(path(269), {{QStringLiteral("CID"), AppPublicCID()}, {QStringLiteral("CompanyCDB"), session().companyCdb},
                      {QStringLiteral("tableName"), table}, {QStringLiteral("SelfID"), selfId}},
          error);
}

void TDataSynchroServer::UpdateAppColumn(const QString& table, const QString& column, const QString& value, const QString& ifName,
                                         const QString& ifValue, QString& error, bool billTable)
{
    AppPublicCID();
    query(path(billTable ? 263 : 262),
          {{QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("tableName"), table}, {QStringLiteral("ColName"), column},
           {QStringLiteral("ColValue"), value}, {QStringLiteral("IfName"), ifName}, {QStringLiteral("IfValue"), ifValue}},
          error);
}

void TDataSynchroServer::NotifyAppRefresh(QString& error)
{
    const QString cid = AppPublicCID();
    query(path(264), {{QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("CID"), cid}}, error);
}

void TDataSynchroServer::PostKey265(QString& error)
{
    const QString cid = AppPublicCID();
    query(path(265), {{QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("CID"), cid}}, error);
}

void TDataSynchroServer::PostKey465(QString& error)
{
    const QString cid = AppPublicCID();
    query(path(465), {{QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("CID"), cid}}, error);
}

QJsonValue TDataSynchroServer::QueryAppRows(const QString& table, QString& error)
{
    const QString cid = AppPublicCID();
    return query(path(266), {{QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("tableName"), table},
                             {QStringLiteral("CID"), cid}, {QStringLiteral("SelfID"), QString()}},
                 error);
}

QJsonValue TDataSynchroServer::QueryAppJoinedRows(const QString& columns, const QString& tableExpr, const QString& condition,
                                                  QString& error)
{
    const QString cid = AppPublicCID();
    return query(path(463), {{QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("tableName"), tableExpr},
                             {QStringLiteral("CID"), cid}, {QStringLiteral("SelfID"), QString()}, {QStringLiteral("Column"), columns},
                             {QStringLiteral("SQLAnd"), condition}},
                 error);
}

QJsonValue TDataSynchroServer::QueryAppBills(bool lines, const QString& table, const QString& condition, const QString& order,
                                             QString& error)
{
    const QString cid = AppPublicCID();
    return query(path(lines ? 466 : 267), {{QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("tableName"), table},
                                           {QStringLiteral("CID"), cid}, {QStringLiteral("BillID"), QStringLiteral("0")},
                                           {QStringLiteral("SQLAnd"), condition}, {QStringLiteral("SQLOrder"), order}},
                 error);
}

void TDataSynchroServer::NotifyAppBill(const QString& tableCode, qint64 billId, QString& error)
{
    const QString cid = AppPublicCID();
    query(path(270), {{QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("CID"), cid},
                      {QStringLiteral("Table"), tableCode}, {QStringLiteral("BillID"), QString::number(billId)}},
          error);
}

void TDataSynchroServer::SyncAppUserRole(const QString& selfId, QString& error)
{
    const QString cid = AppPublicCID();
    query(path(271), {{QStringLiteral("CID"), cid}, {QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("SelfID"), selfId}},
          error);
}

void TDataSynchroServer::SyncAppUserPassword(const QString& selfId, QString& error)
{
    const QString cid = AppPublicCID();
    query(path(272), {{QStringLiteral("CID"), cid}, {QStringLiteral("CompanyCDB"), session().companyCdb}, {QStringLiteral("SelfID"), selfId}},
          error);
}

// ---- uploads ---------------------------------------------------------------------------------

void TDataSynchroServer::UploadMasterRows(const QString& cloudTable, const QString& selfId, QString& error)
{
    UploadAppRows(cloudTable, cloudTable, selfId, 0, QString(), QString(), error);
}

void TDataSynchroServer::UploadBill(bool background, int isMobileBill, qint64 billId, int billType)
{
    try {
        if (isMobileBill != 0 || AppPublicCID().isEmpty() || !m_autoSynchro || m_synchroMode != 1)
            return;
        struct Upload {
            QList<QPair<QString, QString>> tables; // cloud table, rows code
            QString notice;
        };
        Upload u;
        if (billType == 112 || billType == 113)
            u = {{{QStringLiteral("tb_purchase_info"), QStringLiteral("tb_purchase_info")},
                  {QStringLiteral("tb_purchase_detail"), QStringLiteral("tb_purchase_detail")},
                  {QStringLiteral("tb_pay_records"), QStringLiteral("tb_pay_records:B")}},
                 QStringLiteral("B")};
        else if (billType >= 115 && billType <= 118)
            u = {{{QStringLiteral("tb_sale_info"), QStringLiteral("tb_sale_info")},
                  {QStringLiteral("tb_sale_detail"), QStringLiteral("tb_sale_detail")},
                  {QStringLiteral("tb_pay_records"), QStringLiteral("tb_pay_records:S")}},
                 QStringLiteral("S")};
        else if (billType == 171 || billType == 172)
            u = {{{QStringLiteral("tb_pay_records"), QStringLiteral("tb_pay_records:PAY")}}, QStringLiteral("PAY")};
        else if (billType == 136 || billType == 137)
            u = {{{QStringLiteral("tb_transfer_order"), QStringLiteral("tb_transfer_order")},
                  {QStringLiteral("tb_transfer_order_detail"), QStringLiteral("tb_transfer_order_detail")}},
                 QStringLiteral("E")};
        else if (billType == 300)
            u = {{{QStringLiteral("tb_store_order"), QStringLiteral("tb_store_order")},
                  {QStringLiteral("tb_store_order_detail"), QStringLiteral("tb_store_order_detail")}},
                 QString()};
        else
            return;
        for (const auto& [table, code] : u.tables)
            UploadAppRows(table, code, QString(), billId, QString(), QString(), AppSyncErrorText);
        if (!u.notice.isEmpty()) {
            // In the background the notice's own error is not waited for: the rows decide.
            QString noticeError;
            NotifyAppBill(u.notice, billId, background ? noticeError : AppSyncErrorText);
        }
        if (AppSyncErrorText.trimmed().isEmpty() && billId > 0)
            byName(QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), billId, billType, 0});
    } catch (...) {
    }
}

void TDataSynchroServer::UploadPendingBills()
{
    wire::Packet rows;
    if (rowsOf(QStringLiteral("SrvCloudPendingBills"), {0}, rows) < 0)
        return;
    const int id = rows.fieldIndex(QStringLiteral("BillID"));
    const int type = rows.fieldIndex(QStringLiteral("BillType"));
    const int mobile = rows.fieldIndex(QStringLiteral("IsMobileBill"));
    for (const QVariantList& r : rows.rows)
        UploadBill(true, r.value(mobile).toInt(), r.value(id).toLongLong(), r.value(type).toInt());
}

void TDataSynchroServer::UploadAllData(bool updateUsers, const QString& end, const QString& start)
{
    QString error;
    PostKey265(error);
    step();
    const QString cid = AppPublicCID();
    const bool users = updateUsers || AppLoginSelfID().isEmpty();
    if (users)
        for (const char* t : {"tb_user_info", "tb_role_info", "tb_rel_user_role", "tb_rel_role_res"})
            DeleteAppRows(QString::fromLatin1(t), QString(), error);
    for (const char* t : {"tb_account_info", "tb_customer_type", "tb_customer_info", "tb_supplier_type", "tb_supplier_info",
                          "tb_storehouse_info", "tb_shop_info", "tb_unit_info", "tb_goods_unit_price", "tb_goods_unit_other",
                          "tb_color_info", "tb_color_group", "tb_size_info", "tb_size_group", "tb_category_info", "tb_goods_info",
                          "tb_goods_img", "tb_goods_sku", "tb_goods_customer_price", "tb_goods_store_detail"})
        DeleteAppRows(QString::fromLatin1(t), QString(), error);
    // The mobile's own bills (state or status 1) stay.
    const QList<QPair<const char*, QString>> bills{
        {"tb_purchase_info", QStringLiteral(" And State=2 ")},
        {"tb_purchase_detail", QStringLiteral(" And purchase_sn Not In (SELECT purchase_sn FROM tb_purchase_info WHERE CID=%1 AND State=1)").arg(cid)},
        {"tb_sale_info", QStringLiteral(" And State=2 ")},
        {"tb_sale_detail", QStringLiteral(" And orders_sn Not In (SELECT orders_sn FROM tb_sale_info WHERE CID=%1 AND State=1)").arg(cid)},
        {"tb_pay_records", QString()},
        {"tb_transfer_order", QStringLiteral(" And status=2 ")},
        {"tb_transfer_order_detail",
         QStringLiteral(" And store_order_no Not In (SELECT order_no FROM tb_transfer_order WHERE CID=%1 AND status=1)").arg(cid)},
        {"tb_store_order", QStringLiteral(" And status=2 ")},
        {"tb_store_order_detail",
         QStringLiteral(" And store_order_no Not In (SELECT order_no FROM tb_store_order WHERE CID=%1 AND status=1)").arg(cid)},
    };
    for (const auto& [t, cond] : bills)
        DeleteAppRows(QString::fromLatin1(t), cond, error);
    step();
    if (users) {
        UploadMasterRows(QStringLiteral("tb_user_info"), QString(), error);
        SyncAppUserRole(QString(), error);
    }
    for (const char* t : {"tb_account_info", "tb_customer_type", "tb_customer_info", "tb_supplier_type", "tb_supplier_info",
                          "tb_storehouse_info", "tb_shop_info"})
        UploadMasterRows(QString::fromLatin1(t), QString(), error);
    step();
    for (const char* t : {"tb_unit_info", "tb_goods_unit_price", "tb_goods_unit_other", "tb_color_info", "tb_color_group",
                          "tb_Size_info", "tb_size_group", "tb_category_info", "tb_goods_info", "tb_goods_img"})
        UploadMasterRows(QString::fromLatin1(t), QString(), error);
    if (!SkipClientPriceTracker)
        UploadMasterRows(QStringLiteral("tb_goods_customer_price"), QString(), error);
    UploadMasterRows(QStringLiteral("tb_goods_sku"), QString(), error);
    UploadMasterRows(QStringLiteral("tb_goods_store_detail"), QString(), error);
    step();
    const QList<QPair<const char*, const char*>> billTables{
        {"tb_purchase_info", "tb_purchase_info"},     {"tb_purchase_detail", "tb_purchase_detail"},
        {"tb_pay_records", "tb_pay_records:B"},       {"tb_sale_info", "tb_sale_info"},
        {"tb_sale_detail", "tb_sale_detail"},         {"tb_pay_records", "tb_pay_records:S"},
        {"tb_transfer_order", "tb_transfer_order"},   {"tb_transfer_order_detail", "tb_transfer_order_detail"},
        {"tb_store_order", "tb_store_order"},         {"tb_store_order_detail", "tb_store_order_detail"},
        {"tb_pay_records", "tb_pay_records:PAY"},
    };
    for (const auto& [table, code] : billTables)
        UploadAppRows(QString::fromLatin1(table), QString::fromLatin1(code), QString(), 0, start, end, error);
    step();
    NotifyAppRefresh(error);
    NotifyAppBill(QStringLiteral("All"), 0, error);
    step();
    SyncAppUserPassword(AppLoginSelfID(), error);
    step();
    // The account set leaves the master database's upload queue; every bill counts as uploaded.
    OnMainThread([this] {
        SrvPrepareSQL(QStringLiteral("DELETE FROM Master.dbo.UploadAppServer WHERE [DataBase] = %1 AND Vocation = %2")
                          .arg(QuotedSql(GetAccountDBName()), QuotedSql(EditionCode)));
    });
    byName(QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), 0, 0, 0});
}

void TDataSynchroServer::ClearAllData(QString& error)
{
    for (const char* t :
         {"tb_user_info", "tb_user_config", "tb_role_info", "tb_rel_user_role", "tb_rel_role_res", "tb_account_info", "tb_customer_type",
          "tb_customer_info", "tb_supplier_type", "tb_supplier_info", "tb_storehouse_info", "tb_shop_info", "tb_unit_info",
          "tb_goods_unit_price", "tb_goods_unit_other", "tb_color_info", "tb_color_group", "tb_size_info", "tb_size_group",
          "tb_category_info", "tb_goods_info", "tb_goods_img", "tb_goods_sku", "tb_goods_customer_price", "tb_goods_store_detail",
          "tb_purchase_info", "tb_purchase_detail", "tb_sale_info", "tb_sale_detail", "tb_pay_records", "tb_transfer_order",
          "tb_transfer_order_detail", "tb_store_order", "tb_store_order_detail"}) {
        error.clear();
        DeleteAppRows(QString::fromLatin1(t), QString(), error);
    }
}

// ---- downloads -------------------------------------------------------------------------------

bool TDataSynchroServer::DownloadBills()
{
    bool result = false;
    try {
        if (!DownloadMasterData())
            return false;
        QString error;
        PostKey265(error);
        step();
        struct Table {
            const char *head, *lines, *number, *state, *order;
        };
        const Table tables[] = {
            {"tb_purchase_info", "tb_purchase_detail", "purchase_sn", " And State=2 ", "order by A.id, A.WareID "},
            {"tb_sale_info", "tb_sale_detail", "orders_sn", " And State=2 ", "order by A.id, A.WareID "},
            {"tb_transfer_order", "tb_transfer_order_detail", "order_no", " And status=2 ", "order by A.id, A.WareID "},
            {"tb_store_order", "tb_store_order_detail", "order_no", " And status=2 ", "order by A.id, A.WareID "},
            {"tb_pay_records", "", "business_sn", " And BillType In (171,172) ", "order by A.id"},
        };
        for (const Table& t : tables)
            result = DownloadBillTable(QString::fromLatin1(t.head), QString::fromLatin1(t.lines), QString::fromLatin1(t.number),
                                       QString::fromLatin1(t.state), QString::fromLatin1(t.order));
    } catch (...) {
        return false;
    }
    return result;
}

bool TDataSynchroServer::DownloadMasterData()
{
    const QString company = AppLoginSelfID();
    QPair<QString, QString> login;
    OnMainThread([&login] { login = {GetUserID(), GetCompanyID()}; });
    const QString edition = EditionCode;
    QString error;

    // Saves one cloud row unless it was taken before, then stamps it with the local SelfID.
    const auto take = [&](const QString& table, const QJsonObject& row, const std::function<QString()>& save) -> QString {
        const QString id = QString::number(jInt(row, "id"));
        const QVariantList known = byName(QStringLiteral("SrvCloudTaken"), {table, id, QString(), 0});
        QString local = resultOf(known) >= 0 ? known.value(2).toString() : QString();
        if (local.isEmpty()) {
            local = save();
            if (local.isEmpty())
                return {};
            byName(QStringLiteral("SrvCloudNoteTaken"), {table, id, local, 0});
        }
        QString stampError;
        UpdateAppColumn(table, QStringLiteral("SelfID"), local, QStringLiteral("ID"), id, stampError);
        return local;
    };
    const auto saved = [](const QVariantList& r, int selfIdPos) -> QString {
        return resultOf(r) >= 0 ? r.value(selfIdPos).toString() : QString();
    };
    // The nine-value saves of units, groups, colours and sizes.
    const auto simpleSave = [&](int disp, const QString& name, const QString& code) {
        const QVariantList r = byDisp(disp, {QString(), company, 0, kRoot, name, code, QString(), GetPinYinCode(name), 1, QString(), 0});
        return saved(r, 9);
    };

    for (const QJsonObject& row : rowsIn(QueryAppRows(QStringLiteral("tb_unit_info"), error))) {
        const QString name = jText(row, "name");
        take(QStringLiteral("tb_unit_info"), row, [&] { return simpleSave(1338, name, QString()); });
    }
    step();
    for (const QJsonObject& row : rowsIn(QueryAppRows(QStringLiteral("tb_user_info"), error))) {
        take(QStringLiteral("tb_user_info"), row, [&] {
            const QString name = jText(row, "real_name");
            Args a(44, QString());
            a.at(1, QString()).at(2, company).at(3, edition).at(4, 0).at(5, kRoot).at(6, QStringLiteral("AAAAADG")).at(7, name);
            a.at(8, jText(row, "user_name")).at(18, jText(row, "cellphone")).at(20, jText(row, "email")).at(22, jText(row, "remark"));
            a.at(23, GetPinYinCode(name)).at(24, QVariant()).at(25, 0).at(27, false).range(28, 30, 0).range(39, 41, false).at(42, 0);
            a.at(44, 0);
            return saved(byDisp(1004, a.v), 42);
        });
    }
    step();
    for (const bool customers : {true, false}) {
        const QString table = customers ? QStringLiteral("tb_customer_info") : QStringLiteral("tb_supplier_info");
        for (const QJsonObject& row : rowsIn(QueryAppRows(table, error))) {
            take(table, row, [&] {
                const QString name = jText(row, customers ? "client_name" : "supplier_name");
                Args a(50, QString());
                a.at(2, company).at(3, edition).at(4, 0).at(5, kRoot).at(6, QStringLiteral("AAAAABY")).at(7, name).at(8, name);
                a.at(9, leftBytes(name, 26)).at(10, jText(row, "phone")).at(11, jText(row, "cellphone")).at(12, jText(row, "address"));
                a.at(14, jText(row, customers ? "contacts" : "Handler")).at(18, jText(row, "email")).range(20, 23, 0);
                a.at(24, jText(row, "remark")).at(25, jText(row, customers ? "client_name_py" : "supplier_name_py"));
                a.at(26, customers ? 1 : 2).at(30, jText(row, customers ? "fax" : "Fax")).range(31, 39, 0).at(42, 0).at(45, -1);
                a.at(50, 0);
                return saved(byDisp(1001, a.v), 48);
            });
        }
        step();
    }
    for (const QJsonObject& row : rowsIn(QueryAppRows(QStringLiteral("tb_storehouse_info"), error))) {
        take(QStringLiteral("tb_storehouse_info"), row, [&] {
            const QString name = jText(row, "storehouse_name");
            Args a(19, QString());
            a.at(2, company).at(3, edition).at(4, 0).at(5, kRoot).at(6, QStringLiteral("AAAAAEO")).at(7, name).at(8, name);
            a.at(9, leftBytes(name, 26)).at(10, 1).at(13, jText(row, "remark")).at(14, GetPinYinCode(name));
            a.at(15, jText(row, "BranchID")).range(16, 17, 0).at(19, 0);
            return saved(byDisp(1005, a.v), 17);
        });
    }
    step();
    // Groups, then their members: a group's cloud members learn its local SelfID.
    const struct {
        const char* table;
        int disp;
        const char* memberTable;
        const char* memberColumn;
    } groups[] = {{"tb_color_group", 1502, "tb_color_info", "color_group_id"}, {"tb_size_group", 1503, "tb_size_info", "size_group_id"}};
    for (const auto& g : groups) {
        for (const QJsonObject& row : rowsIn(QueryAppRows(QString::fromLatin1(g.table), error))) {
            const QString name = jText(row, "name");
            const QString local = take(QString::fromLatin1(g.table), row, [&] { return simpleSave(g.disp, name, name); });
            if (!local.isEmpty()) {
                QString e;
                UpdateAppColumn(QString::fromLatin1(g.memberTable), QStringLiteral("GroupID"), local, QString::fromLatin1(g.memberColumn),
                                QString::number(jInt(row, "id")), e);
            }
        }
        step();
    }
    for (const bool colours : {true, false}) {
        const QString table = colours ? QStringLiteral("tb_color_info") : QStringLiteral("tb_size_info");
        for (const QJsonObject& row : rowsIn(QueryAppRows(table, error))) {
            const QString name = jText(row, "name");
            take(table, row, [&] {
                const QString local = simpleSave(colours ? 1500 : 1501, name, name);
                if (!local.isEmpty())
                    byName(QStringLiteral("SrvCloudSaveLink"), {QString(), company, colours ? 1 : 2, jText(row, "WareID"), local, QString(), 0,
                                                                0, QString(), 0});
                return local;
            });
        }
        step();
    }
    PostKey465(error);
    step();
    for (const QJsonObject& row : rowsIn(QueryAppRows(QStringLiteral("tb_goods_info"), error))) {
        take(QStringLiteral("tb_goods_info"), row, [&] {
            // The goods is recorded as soon as it is saved: when its prices fail, the next run
            // saves the prices alone instead of creating the goods again.
            const QString id = QString::number(jInt(row, "id"));
            const QVariantList known = byName(QStringLiteral("SrvCloudTaken"), {QStringLiteral("tb_goods_info/ware"), id, QString(), 0});
            QString local = resultOf(known) >= 0 ? known.value(2).toString() : QString();
            if (local.isEmpty()) {
                const QString name = jText(row, "name");
                const QString unitName = jText(row, "unit");
                QString unit;
                if (!unitName.isEmpty()) {
                    wire::Packet units;
                    if (rowsOf(QStringLiteral("SrvCloudUnitByName"), {unitName, 0}, units) >= 0 && !units.rows.isEmpty())
                        unit = units.rows.first().value(0).toString();
                }
                Args a(44, 0);
                a.at(1, QString()).at(2, company).at(3, edition).at(4, 0).at(5, kRoot).at(6, QStringLiteral("AAAAAFT")).at(7, name);
                a.at(8, name).at(9, jText(row, "goods_sn")).at(10, jText(row, "Standard")).at(11, jText(row, "WareType"));
                a.range(12, 15, QString()).at(16, unit).at(17, 1).at(18, QStringLiteral("0")).at(24, QString());
                a.at(25, GetPinYinCode(name)).at(26, jText(row, "bar_code")).at(32, QVariant()).range(37, 38, QString());
                a.at(40, QString()).at(43, QString());
                local = saved(byDisp(1002, a.v), 42);
                if (local.isEmpty())
                    return QString();
                byName(QStringLiteral("SrvCloudNoteTaken"), {QStringLiteral("tb_goods_info/ware"), id, local, 0});
            }
            Args p(64, 0);
            p.at(1, QString()).at(2, company).at(3, local).at(4, 0).at(5, jFloat(row, "retail_price_area")).at(6, jFloat(row, "trade_price"));
            p.at(16, jFloat(row, "factory_price")).at(63, jText(row, "imagine"));
            return resultOf(byDisp(1334, p.v)) >= 0 ? local : QString();
        });
    }
    step();
    for (const QJsonObject& row :
         rowsIn(QueryAppJoinedRows(QStringLiteral("A.*,B.code_name,B.bar_code"),
                                   QStringLiteral("tb_goods_unit_price A LEFT JOIN tb_goods_unit_other B ON A.WareID=B.WareID AND A.UnitID=B.UnitID"),
                                   QString(), error))) {
        take(QStringLiteral("tb_goods_unit_price"), row, [&] {
            Args a(32, 0);
            a.at(1, login.first).at(2, login.second).at(3, QStringLiteral("I")).at(4, jText(row, "WareID")).at(5, jText(row, "UnitID"));
            a.at(6, jInt(row, "UnitRowNumber")).at(8, jFloat(row, "UnitRate")).at(9, jFloat(row, "PriceRetail")).at(10, jFloat(row, "prepPrice1"));
            const char* prep[] = {"PrepPrice2", "PrepPrice3", "PrepPrice4", "PrepPrice5", "PrepPrice6"};
            for (int i = 0; i < 5; ++i)
                a.at(11 + i, jFloat(row, prep[i]));
            a.at(16, jFloat(row, "IntoPrice")).at(17, jFloat(row, "IntoPrice1")).at(18, jFloat(row, "IntoPrice2")).at(19, jFloat(row, "IntoPrice3"));
            a.at(20, jText(row, "Barcode")).at(21, jFloat(row, "InLimitPrice")).at(22, jFloat(row, "minPrice")).at(23, jFloat(row, "StandardPrice"));
            const char* member[] = {"MemberPrice1", "MemberPrice2", "MemberPrice3", "MemberPrice4", "MemberPrice5"};
            for (int i = 0; i < 5; ++i)
                a.at(24 + i, jFloat(row, member[i]));
            a.at(29, jFloat(row, "ShopPrice")).at(30, jFloat(row, "AllotPrice")).at(31, QString());
            // Unit-price rows carry their goods' SelfID as their own.
            return resultOf(byDisp(1343, a.v)) >= 0 ? jText(row, "WareID") : QString();
        });
    }
    step();
    for (const QJsonObject& row : rowsIn(QueryAppJoinedRows(QStringLiteral("A.*, B.SelfID AS WareID, B.imagine"),
                                                            QStringLiteral("tb_goods_img A LEFT JOIN tb_goods_info B ON A.goods_id=B.id"),
                                                            QString(), error))) {
        const QString ware = jText(row, "WareID");
        byName(QStringLiteral("SrvCloudSaveLink"), {QString(), company, 3, ware, jText(row, "name"), jText(row, "url"), jInt(row, "type"),
                                                    jInt(row, "state"), jText(row, "imagine"), 0});
        QString e;
        UpdateAppColumn(QStringLiteral("tb_goods_img"), QStringLiteral("SelfID"), ware, QStringLiteral("ID"),
                        QString::number(jInt(row, "id")), e);
    }
    return true;
}

bool TDataSynchroServer::DownloadBillTable(const QString& headTable, const QString& lineTable, const QString& numberColumn,
                                           const QString& stateCondition, const QString& order)
{
    QString error;
    const QJsonValue heads = QueryAppBills(false, headTable, stateCondition, QString(), error);
    if (!heads.isArray())
        return true;
    const QString company = AppLoginSelfID();
    const bool pay = headTable == QLatin1String("tb_pay_records");
    const bool sale = headTable == QLatin1String("tb_sale_info");
    const bool transfer = headTable == QLatin1String("tb_transfer_order");
    const bool storeOrder = headTable == QLatin1String("tb_store_order");
    for (const QJsonObject& row : rowsIn(heads)) {
        const QString number = jText(row, numberColumn.toLatin1().constData());
        const int itemType = int(jInt(row, "item_type"));
        QString partner = jText(row, "ClientID");
        const QString auditor = jText(row, "AuditingManID");
        const QString handler = sale ? jText(row, "PersonID") : auditor;
        const QString stock = transfer ? jText(row, "InStockID") : jText(row, "StockID");
        const QString outStock = transfer ? jText(row, "OutStockID") : QString();
        const double wipe = jFloat(row, "wipe_zero");
        const double freight = jFloat(row, "other_cost");
        int type = 0;
        if (headTable == QLatin1String("tb_purchase_info"))
            type = itemType == 1 ? 112 : itemType == 2 ? 113 : int(jInt(row, "BillType"));
        else if (sale)
            type = itemType == 1 ? 115 : itemType == 2 ? 116 : 117;
        else if (transfer)
            type = 136;
        else if (storeOrder)
            type = 300;
        else
            type = int(jInt(row, "BillType"));
        const bool retail = type == 117 || type == 118;
        const QString date = AppTimeToDateText(jInt(row, pay ? "create_time" : "business_time"));
        const QString summary = row.value(QLatin1String("state")).toVariant().toInt() == 2 ? QStringLiteral("手机制单")
            : QStringLiteral("手机草稿");
        QString branch;
        if (retail) {
            OnMainThread([&] {
                const QString section = QStringLiteral("Retail") + GetAccountDBName();
                partner = ReadClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), QString(), section);
                branch = ReadClientIni(QStringLiteral("RETAIL_Branchinfo_ID"), QString(), section);
            });
        }
        double paid = pay ? jFloat(row, "real_amount") : jFloat(row, "already_paid");
        if (type == 117)
            paid -= wipe;

        // A bill taken before whose stamp was lost is stamped again, not created twice.
        const QVariantList known = byName(QStringLiteral("SrvCloudTaken"), {headTable, number, QString(), 0});
        qint64 billId = resultOf(known) >= 0 ? known.value(2).toLongLong() : 0;
        // Writes the bill, to post (staged, then posted at once) or as a draft; 0 when it failed
        // and nothing of it was kept.
        const auto writeBill = [&](bool post) -> qint64 {
            const int headMode = retail ? 3 : type == 300 ? 0 : post ? 3 : 1;
            const int lineMode = type == 300 ? 7 : post ? 3 : 1;
            Args h(60, 0);
            h.at(1, QString()).at(2, company).at(3, retail ? -100 : 0).at(4, date).at(5, number).at(7, type).at(8, summary);
            h.at(9, jText(row, "remark")).at(10, partner).at(11, partner).at(12, handler).at(13, stock).at(14, outStock);
            h.range(15, 16, QString()).at(18, QString()).at(19, auditor).at(20, headMode).at(21, QStringLiteral("F")).at(24, QString());
            h.at(26, branch).range(32, 34, QString()).at(36, jFloat(row, "total_amount")).at(37, QString()).at(39, QString()).at(44, 1);
            h.at(47, jFloat(row, "discount") / 100.0).range(49, 50, QString()).range(52, 53, QString()).range(55, 56, QString());
            const qint64 id = resultOf(byDisp(1006, h.v));
            if (id <= 0)
                return 0;
            const auto dropIt = [&] { byDisp(1054, {QString(), company, EditionCode + AppPublicCID(), type, id, 0}); };
            const auto moneyLine = [&](const QString& account, double amount, int orientation) {
                Args l(72, 0);
                l.at(1, QString()).at(2, company).at(3, id).at(4, account).at(5, partner).at(6, handler).at(7, stock);
                l.at(8, QString()).at(9, QString()).range(10, 11, QString()).at(19, QString()).at(22, amount).range(23, 26, QString());
                l.at(29, QString()).at(30, date).at(31, orientation).at(35, amount).at(36, QString()).at(37, headMode).at(38, type);
                l.at(41, QString()).at(42, 1).range(56, 58, QString()).at(59, branch).at(67, QString()).range(69, 70, QString());
                l.at(71, 0);
                byDisp(1007, l.v);
            };
            moneyLine(jText(row, "AccountID"), paid, pay ? 1001 : 1010);
            if (std::fabs(wipe) > 0.00001)
                moneyLine(kDiscountAccount, wipe, 1011);
            if (std::fabs(freight) > 0.00001)
                moneyLine(kFreightAccount, freight, 1014);
            if (!pay) {
                const QString key = transfer || storeOrder ? QStringLiteral("store_order_no") : numberColumn;
                const QString condition = QStringLiteral(" And A.%1 = '%2'").arg(key, quoted(number));
                bool linesOk = false;
                try {
                    linesOk = downloadBillLines(lineTable, id, type, date, partner, handler, stock, branch, condition, order, lineMode);
                } catch (...) {
                    // The line query failed: the half-written bill goes before the download stops.
                    dropIt();
                    throw;
                }
                if (!linesOk) {
                    dropIt();
                    return 0;
                }
            }
            if (post && resultOf(byDisp(1033, {QString(), company, EditionCode, id, type, 0, 1, 0, QString(), QString(), QString(),
                                               QString()}).mid(0, 8)) < 0) {
                dropIt();
                return 0;
            }
            return id;
        };
        if (billId <= 0) {
            const bool post = m_autoBillTransfer && type != 300;
            billId = writeBill(post);
            // A bill that cannot be posted stays a draft.
            if (billId <= 0 && post)
                billId = writeBill(false);
            if (billId <= 0) {
                step();
                continue; // the cloud bill stays open for the next run
            }
            byName(QStringLiteral("SrvCloudNoteTaken"), {headTable, number, QString::number(billId), 0});
        }
        QString e;
        UpdateAppColumn(headTable, QStringLiteral("BillID"), QString::number(billId), numberColumn, number, e, true);
        if (!pay)
            UpdateAppColumn(lineTable, QStringLiteral("BillID"), QString::number(billId),
                            transfer || storeOrder ? QStringLiteral("store_order_no") : numberColumn, number, e, true);
        step();
    }
    return true;
}

bool TDataSynchroServer::downloadBillLines(const QString& lineTable, qint64 billId, int billType, const QString& date,
                                           const QString& partner, const QString& handler, const QString& stock,
                                           const QString& branch, const QString& condition, const QString& order,
                                           int lineMode)
{
    QString error;
    const QJsonValue lines = QueryAppBills(true, lineTable, condition, order, error);
    if (!lines.isArray())
        throw std::runtime_error("the lines of a cloud bill could not be read");
    const QString company = AppLoginSelfID();
    const bool transfer = lineTable == QLatin1String("tb_transfer_order_detail");
    const bool count = lineTable == QLatin1String("tb_store_order_detail");
    const QString letter = billType == 117 || billType == 118 ? QStringLiteral("R") : billType == 300 ? QStringLiteral("O") : QStringLiteral("D");
    const auto quantityOf = [&](const QJsonObject& row) { return jFloat(row, transfer ? "transfer_number" : count ? "number" : "quantity"); };
    // In the colour-size profiles the cloud holds one row per colour and size: consecutive rows
    // of one goods make one line whose quantity is their sum, with one cell per row. The line is
    // saved with that sum at once, so a bill staged for posting needs no recount afterwards.
    const QList<QJsonObject> rows = rowsIn(lines);
    qint64 lastResult = 0;
    for (int first = 0; first < rows.size();) {
        int past = first + 1;
        if (colorSize())
            while (past < rows.size() && jText(rows[past], "WareID") == jText(rows[first], "WareID"))
                ++past;
        const QJsonObject& row = rows[first];
        double quantity = 0;
        for (int i = first; i < past; ++i)
            quantity += quantityOf(rows[i]);
        const bool summed = past - first > 1;
        const double amount = summed ? quantity * jFloat(row, "price") : jFloat(row, "amount");
        const double trueAmount = summed ? quantity * jFloat(row, "true_price") : jFloat(row, "true_amount");
        Args l(72, 0);
        l.at(1, QString()).at(2, company).at(3, billId).at(4, kGoodsAccount).at(5, partner).at(6, handler).at(7, stock);
        l.at(8, QString()).at(9, jText(row, "WareID")).range(10, 11, QString()).at(12, quantity).at(15, jFloat(row, "discount") / 100.0);
        l.at(16, jFloat(row, "true_price")).at(19, QString()).at(20, -9999).at(21, jFloat(row, "price")).at(22, amount);
        l.range(23, 26, QString()).at(27, jFloat(row, "price")).at(29, QString()).at(30, date).at(31, 1001);
        l.at(33, trueAmount).at(35, trueAmount).at(36, QString());
        l.at(37, lineMode).at(38, billType).at(39, jInt(row, "costing_mode")).at(40, jInt(row, "UnitNo"));
        l.at(41, jText(row, "UnitID")).at(42, jFloat(row, "UnitRate")).range(56, 58, QString()).at(59, branch);
        l.at(60, jFloat(row, "retail_price_area")).at(61, jText(row, "SizeID") == QLatin1String("00002") ? 1 : 0).at(66, 1);
        l.at(67, QString()).range(69, 70, QString()).at(71, 0);
        const QVariantList r = byDisp(1007, l.v);
        lastResult = resultOf(r);
        const qint64 lineId = r.value(70).toLongLong();
        for (int i = first; colorSize() && lineId > 0 && i < past; ++i) {
            const QString colour = jText(rows[i], "ColorID"), size = jText(rows[i], "SizeID");
            if (!colour.isEmpty() && !size.isEmpty())
                lastResult = resultOf(byDisp(1504, {QString(), company, billId, lineId, colour, size, quantityOf(rows[i]), letter, 0}));
        }
        first = past;
    }
    return lastResult >= 0;
}

bool TDataSynchroServer::RunAutoCycle()
{
    bool connected = false;
    OnMainThread([&] { connected = DataModule1 && DataModule1->ComConnect.Connected(); });
    if (!connected || AppPublicCID().isEmpty())
        return false;
    // Another workstation synchronising holds the lock: this one waits for its next tick.
    if (resultOf(byName(QStringLiteral("SrvCloudSyncLock"), {1, 0})) < 0)
        return false;
    try {
        DownloadBills();
        UploadPendingBills();
    } catch (...) {
    }
    byName(QStringLiteral("SrvCloudSyncLock"), {0, 0});
    return true;
}

// ---- the worker ------------------------------------------------------------------------------

void TDataSynchroServer::RunInBackground(std::function<void()> job, std::function<void()> done)
{
    OnMainThread([&] {
        m_queue.emplace_back(std::move(job), std::move(done));
        if (!m_running.load())
            startNext();
    });
}

void TDataSynchroServer::startNext()
{
    if (m_queue.empty()) {
        m_running = false;
        return;
    }
    auto [job, done] = std::move(m_queue.front());
    m_queue.pop_front();
    m_running = true;
    QThread* worker = QThread::create([job = std::move(job)] {
        try {
            job();
        } catch (...) {
        }
    });
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(), [this, worker, done = std::move(done)] {
        worker->deleteLater();
        if (done)
            done();
        startNext();
    });
    worker->start();
}

void TDataSynchroServer::RunAndWait(std::function<void()> job)
{
    QEventLoop loop;
    bool finished = false;
    RunInBackground(std::move(job), [&] {
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
}

TDataSynchroServer& DataSynchroServer()
{
    static TDataSynchroServer module;
    return module;
}

void InstallCloudSync()
{
    DataSynchroServer().AppSynchroTimer()->start();
}

void UploadPostedBill(qint64 billId, int billType, int isMobileBill)
{
    TDataSynchroServer& m = DataSynchroServer();
    m.RunInBackground([&m, billId, billType, isMobileBill] { m.UploadBill(true, isMobileBill, billId, billType); });
}

void UploadAddedRecord(const QString& cloudTable, const QString& selfId)
{
    TDataSynchroServer& m = DataSynchroServer();
    m.RunInBackground([&m, cloudTable, selfId] {
        if (m.AppPublicCID().isEmpty() || !m.AutoSynchro() || m.SynchroMode() != 1)
            return;
        m.UploadMasterRows(cloudTable, selfId, m.AppSyncErrorText);
        QString error;
        m.NotifyAppRefresh(error);
    });
}

} // namespace ycb::cloud
