#pragma once
// The regional car-repair electronic record platforms: the address table per region, the login
// that obtains an access token, and the uploads of a repair order, a part and a vehicle. The
// platforms speak JSON in two dialects, chosen by the region. After an accepted repair order the
// server marks the order as uploaded with its cost-list code.
//
// The scheme, host and port of each region's platform are the workstation's settings: section
// [CarRecord] of the client ini, key "Host<region code>" (e.g. Host17=https://archive.example:8443).
// Regions that share an address set share the key of the first of them.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace ycb::carrecord {

constexpr int kRegionCount = 30;

// Call kinds and the address slot each uses.
enum TCarRecordCall { crLogin = 1, crRegister = 2, crRepairRecord = 3, crPart = 4, crVehicle = 5 };

QString RegionName(int region);
// The full address of a call kind (slot 3 for the picture upload: kind 0); empty when the
// region has no address for it or no host is set.
QString CarRecordUrl(int region, int kind);
// Dialect A: the regions 17, 18, 27 and 28.
bool IsDialectA(int region);
// WX-20190725-0001 gives WXD19072500010000.
QString MakeCarRecordCostCode(const QString& billNumber);

// A repair order as the upload reads it: the master row's fields by name, the check-in names,
// and the parts' and repair items' rows by field name.
struct TRepairRecordData {
    QJsonObject master; // empty when the order was not found
    QStringList checkIns;
    QList<QJsonObject> parts, items;
};
// The upload's JSON for a region's dialect.
QJsonObject BuildRepairRecordJson(int region, const QString& token, const QString& applicationId,
                                  const QString& companyName, const TRepairRecordData& data);
QJsonObject BuildPartJson(const QString& token, const QString& applicationId, const QJsonObject& goods);
QJsonObject BuildVehicleJson(const QString& token, const QString& applicationId, const QJsonObject& car);

// Posts `json` to the region's address of the call kind; the reply text, or the local reply
// {"code":"-99","status":"该地区无需注册"} when there is no address; empty on a transport error.
QString PostCarRecordJson(int region, int kind, const QByteArray& json);
// Posts a multipart body (with its boundary in `contentType`) to the region's picture address.
QString UploadCarRecordFile(int region, const QByteArray& contentType, const QByteArray& body);

// Logs in with the system parameters and keeps the token; false silently without a company code.
bool LoginCarRecordServer();
// Uploads one repair order; true when the platform accepted it (the order is then marked).
bool UploadRepairBillToCarRecord(int billId, int billType, const QString& billNumber, bool showMessages);
bool UploadPartToCarRecord(const QString& goodsId);
bool UploadVehicleToCarRecord(int carIndexId);
// The token of the last successful login (for tests and the settings' picture upload).
QString CarRecordAccessToken();
// Keeps the token and application ID of a log-in made elsewhere (the settings' log-in test).
void SetCarRecordSession(const QString& token, const QString& applicationId);

// The repair-order windows' upload: when QX_AutoUpRepairBill is `mode` and the login succeeds,
// the order is uploaded with messages. The result does not change the caller's work.
void AutoUploadRepairBill(int mode, int billId, int billType, const QString& billNumber);

} // namespace ycb::carrecord
