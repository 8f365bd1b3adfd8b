#pragma once
// The mobile-app cloud synchronisation: the one module that logs in to the cloud service with the
// company key (kept on the server), wraps its endpoints in one request envelope, sends master
// data and posted bills up in batches and brings the mobile's records and bills down as local
// records and drafts.
//
// Every synchronisation runs on a worker thread (one at a time, queued); server calls and
// settings reads are handed to the main thread, the cloud posts stay on the worker, and no widget
// is touched there. Between workstations the server's lock lets one synchronise at a time.
//
// Settings: the system parameters CloudServiceAddress (scheme, host and port of the service) and
// SessionCookieName, besides the Part's own (AutoBillTransfer, AppDownInterval, ...); the company
// name and AutoSynchro in the account set's row; the company key on the server only.
#include <QtCore/QByteArray>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <deque>
#include <functional>

class QTimer;
namespace wire {
struct Packet;
}

namespace ycb::cloud {

inline constexpr int kCloudBatchRows = 1002;
inline const char* const kDefaultCloudAddress = "http://app.yichebao.cn";
inline const char* const kDefaultSessionCookieName = "JSESSIONID";
inline const char* const kDefaultCompanyName = "默认公司";

// Thrown on the worker at the next step of a run whose cancel was asked for.
struct TSyncCancelled {};

using TFormFields = QList<QPair<QString, QString>>;

// name=value pairs joined by "&", values UTF-8 and percent-encoded; empty values are left out.
QByteArray CloudFormBody(const TFormFields& fields);

// Rows `startRow` (1-based) onward as a JSON array of objects, at most kCloudBatchRows; `cid`
// first in every object when given. Date-times as epoch milliseconds, blobs as MIME Base64, texts
// without CR and LF except the memo columns, numbers and booleans as they are. True when the
// last row was taken; otherwise `startRow` is the first row of the next batch.
bool PacketToJsonBatch(const wire::Packet& rows, int& startRow, QByteArray& json, const QStringList& memoFields,
                       const QString& cid);

// 1970-01-01 08:00 plus the milliseconds.
QString AppTimeToDateText(qint64 ms);

struct TCloudReply {
    QJsonValue json;
    bool hasJson = false;
    QString error;
};

class TDataSynchroServer {
public:
    TDataSynchroServer();
    ~TDataSynchroServer();

    // The company id; when empty, logs in first with the stored key (nothing is sent without one).
    QString AppPublicCID();
    void SetAppPublicCID(const QString& cid);
    // Logs in with the company name and the key stored on the server; true with a company id.
    bool CheckCompanyKey(const QString& companyName, QString& error);
    // Stores the company key on the server (right 596): 0, or the server's code (-103 bad key).
    int SetCompanyKey(const QString& key);
    // Stores the company's name in the cloud and the automatic synchronisation switch in the
    // account set's row (right 596).
    int SetAccountSetCloud(const QString& companyName, bool autoSynchro);

    // The envelope: posts `fields` to the endpoint path; nothing without a company id.
    TCloudReply Send(const QString& path, const TFormFields& fields);

    // Endpoint wrappers; the error text of each (empty on success) through `error`.
    QJsonValue UploadAppRows(const QString& cloudTable, const QString& rowsCode, const QString& selfId, qint64 billId,
                             const QString& start, const QString& end, QString& error);
    void DeleteAppRows(const QString& table, const QString& condition, QString& error);
    void DeleteAppRecord(const QString& table, const QString& selfId, QString& error);
    void UpdateAppColumn(const QString& table, const QString& column, const QString& value, const QString& ifName,
                         const QString& ifValue, QString& error, bool billTable = false);
    void NotifyAppRefresh(QString& error);
    void PostKey265(QString& error);
    void PostKey465(QString& error);
    QJsonValue QueryAppRows(const QString& table, QString& error);
    QJsonValue QueryAppJoinedRows(const QString& columns, const QString& tableExpr, const QString& condition, QString& error);
    QJsonValue QueryAppBills(bool lines, const QString& table, const QString& condition, const QString& order, QString& error);
    void NotifyAppBill(const QString& tableCode, qint64 billId, QString& error);
    void SyncAppUserRole(const QString& selfId, QString& error);
    void SyncAppUserPassword(const QString& selfId, QString& error);

    // Master-data uploads: one record by its SelfID, or every row when empty.
    void UploadMasterRows(const QString& cloudTable, const QString& selfId, QString& error);
    // The per-bill upload after posting (and for each pending bill).
    void UploadBill(bool background, int isMobileBill, qint64 billId, int billType);
    void UploadPendingBills();
    void UploadAllData(bool updateUsers, const QString& end, const QString& start);
    void ClearAllData(QString& error);

    bool DownloadBills();
    bool DownloadMasterData();
    bool DownloadBillTable(const QString& headTable, const QString& lineTable, const QString& numberColumn,
                           const QString& stateCondition, const QString& order);

    // The automatic cycle of one timer tick: with the server's lock, download then the sweep.
    // False when it did not run (not logged in, another workstation synchronising, offline).
    bool RunAutoCycle();

    // Runs `job` on the worker thread after the jobs before it; `done` then on the main thread.
    void RunInBackground(std::function<void()> job, std::function<void()> done = {});
    // Runs `job` on the worker and waits, the main thread's events going on meanwhile.
    void RunAndWait(std::function<void()> job);
    bool Busy() const { return m_running.load(); }

    // The automatic cycle's timer (owned here; the main window's AppSynchroTimer).
    QTimer* AppSynchroTimer();
    // Progress: one step per table and major step (the settings dialog shows it).
    std::function<void()> progressStep;

    // The settings dialog's switches, in effect at once.
    void SetAutoSynchro(bool on) { m_autoSynchro = on; }
    void SetAutoBillTransfer(bool on) { m_autoBillTransfer = on; }
    QString AppSynchroPersonID() const;
    void SetAppSynchroPersonID(const QString& selfId);

    // A manual run asks the job on the worker to stop: the next step of an upload, download or
    // clearing ends it (the rows sent so far stay sent). A new run clears the request.
    void CancelRun() { m_cancel = true; }
    void ClearCancel() { m_cancel = false; }
    bool CancelRequested() const { return m_cancel.load(); }

    // State read by the Parts' callers.
    QString AppLoginSelfID() const;
    int SynchroMode() const { return m_synchroMode; }
    bool AutoSynchro() const { return m_autoSynchro; }
    bool AutoBillTransfer() const { return m_autoBillTransfer; }
    bool FullSynchro = false;
    bool SkipClientPriceTracker = false;
    QString EditionCode;
    QString AppSyncErrorText;

private:
    struct Session {
        QString cid, loginSelfId, companyCdb;
    };
    Session session() const;
    QJsonValue query(const QString& path, const TFormFields& fields, QString& error);
    void step();
    bool colorSize() const;
    void startNext();
    bool downloadBillLines(const QString& lineTable, qint64 billId, int billType, const QString& date, const QString& partner,
                           const QString& handler, const QString& stock, const QString& branch, const QString& condition,
                           const QString& order, int lineMode);

    mutable QMutex m_mutex;
    Session m_session;
    int m_synchroMode = 1;
    bool m_autoSynchro = false;
    bool m_autoBillTransfer = true;
    QString m_synchroPersonId;
    QTimer* m_timer = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancel{false};
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_queue;
};

// The program's one module (created by InstallCloudSync before the main window).
TDataSynchroServer& DataSynchroServer();
// Creates the module and starts its timer (AppDownInterval, 10 minutes until the first login
// says otherwise); each tick runs the automatic cycle in the background.
void InstallCloudSync();
// For the bill windows and the till after a bill was posted: its upload, queued in the background.
void UploadPostedBill(qint64 billId, int billType, int isMobileBill);
// For the master-data dialogs after a record was added (cloud table "tb_customer_info",
// "tb_supplier_info", "tb_storehouse_info", "tb_account_info" or "tb_goods_info"): the record's
// upload and the refresh notice, in the background, when automatic synchronisation is on.
void UploadAddedRecord(const QString& cloudTable, const QString& selfId);

// Runs `f` on the main thread and returns when it ran (at once when called there); an error it
// raises is raised again in the calling thread.
void OnMainThread(const std::function<void()>& f);

} // namespace ycb::cloud
