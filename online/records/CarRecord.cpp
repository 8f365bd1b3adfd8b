/*
 * Sends repair bills, parts and vehicles to the regional electronic vehicle record platforms as
 * JSON over HTTP. The region code from the system settings picks the host, the path and one of two
 * JSON dialects. LoginCarRecordServer stores the access token and application id in a session
 * shared by the whole process, and the uploads put both into their JSON, so a login or
 * SetCarRecordSession has to come first. An upload pulls its records from the application server
 * into a shared dataset, copies them to JSON objects, builds the body, posts it and reads the
 * reply's code and status.
 */
#include "online/records/CarRecord.h"

#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "online/pay/PayHttp.h"
#include "online/pay/PaySettings.h"

#include <QtCore/QDate>
#include <QtCore/QJsonDocument>

namespace ycb::carrecord {

namespace {

// The path families of the platforms: slots 0 register, 1 token, 2 repair record, 3 picture.
struct PathFamily {
    // An empty path means that the platforms of this family don't offer the request; CarRecordUrl
    // then returns no address.
    const char* slot[4];
};
const PathFamily kRest = {{"/restservices/lcipprodatarest/lcipproaccountcompany/query",
                           "/restservices/lcipprodatarest/lcipprogetaccesstoken/query",
                           "/restservices/lcipprodatarest/lcipprocarfixrecordadd/query", ""}};
const PathFamily kRestNoRegister = {{"", "/restservices/lcipprodatarest/lcipprogetaccesstoken/query",
                                     "/restservices/lcipprodatarest/lcipprocarfixrecordadd/query", ""}};
const PathFamily kHealth = {{"", "/car_health_archives/init/sync/getToken", "/car_health_archives/init/sync/saveWeixiuRecord", ""}};
const PathFamily kJilin = {{"", "/repairinfo/gettoken", "/repairinfo/add", ""}};
const PathFamily kArchive = {{"/archive/register", "/archive/login", "/archive/save", "/archive/upload"}};
const PathFamily kBusiness = {{"/business-api/archive/register", "/business-api/archive/login", "/business-api/archive/save",
                               "/business-api/archive/upload"}};

struct Region {
    const char* name;
    const PathFamily* paths;
    int hostOf; // the region whose host setting this one shares
};
// The position in this table is the region code held in QX_CompanyCity, so entries must not be
// moved or removed; new ones go at the end. Names may repeat: 21 is a second 湖南 that uses the host
// of 10, 22 a second 海南 that uses that of 7, and 29 uses that of 23.
const Region kRegions[kRegionCount] = {
    {"测试", &kRest, 0},       {"浙江", &kRest, 1},       {"甘肃", &kRest, 2},      {"河南", &kRest, 3},
    {"宁夏", &kRest, 4},       {"河北", &kRest, 5},       {"贵州", &kRest, 6},      {"海南", &kRest, 7},
    {"重庆", &kRest, 8},       {"福建", &kRest, 9},       {"湖南", &kRest, 10},     {"山西", &kRest, 11},
    {"内蒙古", &kRest, 12},    {"安徽", &kRest, 13},      {"厦门", &kRest, 14},     {"青海", &kHealth, 15},
    {"云南", &kHealth, 16},    {"四川", &kArchive, 17},   {"四川测试", &kArchive, 18}, {"广西", &kRest, 19},
    {"广东", &kRest, 20},      {"湖南", &kRest, 10},      {"海南", &kRest, 7},      {"新疆自治区", &kRest, 23},
    {"上海", &kRestNoRegister, 24}, {"吉林", &kJilin, 25}, {"山东", &kRestNoRegister, 26}, {"成都市", &kBusiness, 27},
    {"成都测试", &kBusiness, 28}, {"新疆生产建设兵团", &kRest, 23},
};

// Shaped like a platform reply so that callers need no special case: its code is not 1, so
// accepted() is false, and sayRefusal shows its status text.
const QByteArray kNoAddressReply = QStringLiteral(R"({"code":"-99","status":"该地区无需注册"})").toUtf8();

struct Session {
    QString token, applicationId;
};
// One session for the whole process, created empty on first use; a new login changes the token for
// each later upload.
Session& session()
{
    static Session s;
    return s;
}

QString param(const char* name)
{
    return GetSysParam(QString::fromLatin1(name), QString());
}

// A text that is no integer counts as region 0.
int regionCode()
{
    return param("QX_CompanyCity").trimmed().toInt();
}

// Turns a member into text, whether the dataset gave a number or a string. Fifteen significant
// digits keep 12 as "12" and 0.1 as "0.1" without binary rounding noise; a missing or null member
// gives an empty text.
QString text(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toVariant().toString();
}

// The counterpart of text() for members that must go out as JSON numbers: a text "12.5" becomes
// 12.5, and a missing or unreadable value becomes 0.
double number(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isDouble() ? v.toDouble() : v.toVariant().toString().toDouble();
}

// Reads only the first ten characters, so a time of day behind the date drops out. Dialect A keeps
// the dashes, the other dialect gets eight digits. Text that is no valid date, an empty one
// included, is passed on unchanged.
QString dialectDate(bool a, const QString& value)
{
    const QDate d = QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return value;
    return d.toString(a ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyyMMdd"));
}

// Text that is no JSON object, such as the empty text after a network failure, gives an empty
// object. accepted() then says no and sayRefusal shows the retry message.
QJsonObject replyObject(const QString& reply)
{
    return QJsonDocument::fromJson(reply.toUtf8()).object();
}

// Going through text accepts the code both as the number 1 and as the string "1".
bool accepted(const QJsonObject& reply)
{
    return reply.value(QLatin1String("code")).toVariant().toString() == QLatin1String("1");
}

// The message form needs a variable for the pressed button; with a single OK there is nothing to
// evaluate, so `answer` is dropped.
void sayCarRecord(const QString& message)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), message, QStringLiteral("myok"), answer);
}

// The platform's status after `head`, or the retry message when the reply has none.
void sayRefusal(const QString& head, const QJsonObject& reply)
{
    // A status that is present but null is not undefined: the message then shows only `head`, not
    // the retry text.
    const QJsonValue status = reply.value(QLatin1String("status"));
    sayCarRecord(status.isUndefined() ? QStringLiteral("访问电子档服务器失败，请稍后重试！")
                                      : QStringLiteral("返回信息: ") + head + status.toVariant().toString());
}

QString post(const QString& url, const QByteArray& contentType, const QByteArray& body)
{
    ycb::pay::THttpPost p;
    p.url = QUrl(url);
    p.body = body;
    p.contentType = contentType;
    p.headers = {{"Content-Encoding", "utf-8"}};
    p.timeoutMs = ycb::pay::PayTimeoutMs();
    const ycb::pay::THttpReply reply = ycb::pay::PostHttp(p);
    // Status 0 is treated as no answer and gives an empty text. The body of an HTTP error status
    // is still returned, so that a reason sent with it can reach the user.
    return reply.status == 0 ? QString() : QString::fromUtf8(reply.body);
}

QByteArray compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The current record of `ds` as a JSON object of texts and numbers.
QJsonObject recordObject(const TClientDataSet& ds)
{
    QJsonObject o;
    // Copies each field under its own name, so the result stays valid after the dataset is closed
    // or filled again.
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        o.insert(f.FieldName(), QJsonValue::fromVariant(f.Value()));
    }
    return o;
}

// Pulls what `call` prepares on the voucher provider; every record as an object.
QList<QJsonObject> pullRecords(const std::function<int()>& call)
{
    QList<QJsonObject> records;
    // This dataset is shared, and a bill upload fills it four times in a row. Records are
    // therefore copied out and the dataset closed before the next pull.
    TClientDataSet& ds = DataModule1->VchDataSet;
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(ds), QStringLiteral("VchProvider"), call);
    } catch (const std::exception&) {
        // An exception or a negative code gives an empty list, which callers can't tell from a
        // query without records.
        return records;
    }
    if (code < 0 || !ds.Active())
        return records;
    for (ds.First(); !ds.Eof(); ds.Next())
        records << recordObject(ds);
    ds.Close();
    return records;
}

using TMemberFields = std::initializer_list<std::pair<const char*, const char*>>;

// The upload of one record as the platforms take it: token, application id and a list holding
// the record's texts under the platform's member names (empty for no record).
QJsonObject recordListJson(const QString& token, const QString& applicationId, const QString& listName,
                           TMemberFields fields, const QJsonObject& record)
{
    QJsonArray list;
    if (!record.isEmpty()) {
        QJsonObject o;
        // Each pair is the platform's member name first, our dataset field second. All values go
        // out as text, so a quantity of 12 is sent as "12"; a field the record lacks is sent as an
        // empty text.
        for (const auto& [member, field] : fields)
            o.insert(QLatin1String(member), text(record, field));
        list.append(o);
    }
    return {{QStringLiteral("access_token"), token}, {QStringLiteral("applicationid"), applicationId}, {listName, list}};
}

// The first record that `call` prepares on the basic provider; empty when there is none.
QJsonObject pullBasicRecord(const std::function<int()>& call)
{
    TClientDataSet& ds = DataModule1->BasicDataSet;
    try {
        // The conditions run in this order because the dataset may only be examined once the pull
        // has succeeded. A failure, an exception and an empty result all end in the same empty
        // object.
        if (PullPrepared(AttachToServer(ds), QStringLiteral("BasicProvider"), call) >= 0 && ds.Active() && !ds.IsEmpty()) {
            ds.First();
            return recordObject(ds);
        }
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace

// Gives an empty name for a code outside the table, so a list of regions can be filled without
// checking the range first.
QString RegionName(int region)
{
    return region >= 0 && region < kRegionCount ? QString::fromUtf8(kRegions[region].name) : QString();
}

// These are exactly the regions on kArchive and kBusiness. The dialect decides member names, date
// format and the login's password key, so a new region on one of those two families has to be
// added here as well.
bool IsDialectA(int region)
{
    return region == 17 || region == 18 || region == 27 || region == 28;
}

// Joins the configured host and the path of the request. An empty result covers four cases:
// unknown region, a kind without a slot, a path the platform lacks, and a host that isn't
// configured. Kind 0 is the picture upload, although it sits in slot 3.
QString CarRecordUrl(int region, int kind)
{
    if (region < 0 || region >= kRegionCount)
        return {};
    // Slots 4 and 5 (parts and vehicles) are empty in every region.
    const int slot = kind == crRegister ? 0 : kind == crLogin ? 1 : kind == crRepairRecord ? 2 : kind == 0 ? 3 : -1;
    if (slot < 0 || !*kRegions[region].paths->slot[slot])
        return {};
    // The key is built from hostOf, not from the region itself: region 21 reads Host10, so both
    // entries for that province follow one setting.
    QString host = ReadClientIni(QStringLiteral("Host%1").arg(kRegions[region].hostOf), QString(), QStringLiteral("CarRecord"))
                       .trimmed();
    if (host.isEmpty())
        return {};
    // The paths begin with a slash, so trailing slashes of the setting are cut off to avoid a
    // double one.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QString::fromLatin1(kRegions[region].paths->slot[slot]);
}

// Keeps the first two characters, puts a D after them, skips the next three, takes up to twenty
// more, removes dashes and appends four zeros: "WX-24-000123" becomes "WXD0001230000". The upload
// and the later marking of the bill both call this, so the two codes agree.
QString MakeCarRecordCostCode(const QString& billNumber)
{
    QString code = billNumber.left(2) + QLatin1Char('D') + billNumber.mid(5, 20);
    code.remove(QLatin1Char('-'));
    return code + QStringLiteral("0000");
}

// Builds the upload in the region's dialect; `a` picks the member names and how much detail each
// part and item carries. It makes no calls itself, so the caller supplies the token and all
// records.
QJsonObject BuildRepairRecordJson(int region, const QString& token, const QString& applicationId,
                                  const QString& companyName, const TRepairRecordData& data)
{
    const bool a = IsDialectA(region);
    QJsonObject root{{QStringLiteral("access_token"), token}, {QStringLiteral("applicationid"), applicationId}};
    QJsonObject basic;
    const QJsonObject& m = data.master;
    // Without a master record basicInfo is still sent, as an empty object.
    if (!m.isEmpty()) {
        const QString vin = text(m, "VinNumber");
        const QString inDate = text(m, "InDate");
        const QString checkOut = text(m, "CheckOutDate");
        const QString fault = data.checkIns.join(QLatin1Char('|'));
        // A blank engine number is replaced by the VIN as read, which may itself be empty; the
        // placeholder text for a missing VIN is not used here.
        const QString engine = text(m, "EngineNo").trimmed().isEmpty() ? vin : text(m, "EngineNo");
        const QString brand = text(m, "BrandName");
        const QString fuel = text(m, "Fuel");
        basic.insert(a ? QStringLiteral("platenumber") : QStringLiteral("vehicleplatenumber"), text(m, "cLongName"));
        basic.insert(QStringLiteral("companyname"), companyName);
        // Empty values for the VIN, the fault, the fuel and the brand are replaced by fixed texts,
        // so these members don't go out empty.
        basic.insert(QStringLiteral("vin"), vin.isEmpty() ? QStringLiteral("美容快修(无车架号)") : vin);
        basic.insert(QStringLiteral("repairdate"), dialectDate(a, inDate));
        basic.insert(a ? QStringLiteral("miles") : QStringLiteral("repairmileage"), text(m, "InMileage"));
        // A bill without a check-out date is reported as settled on the day the car came in.
        basic.insert(QStringLiteral("settledate"), dialectDate(a, checkOut.isEmpty() ? inDate : checkOut));
        basic.insert(QStringLiteral("faultdescription"), fault.isEmpty() ? QStringLiteral("美容快修") : fault);
        basic.insert(a ? QStringLiteral("costcode") : QStringLiteral("costlistcode"), MakeCarRecordCostCode(text(m, "Number")));
        // BodyColor is sent as an integer in text form; an empty or non-numeric value becomes "0".
        basic.insert(QStringLiteral("platetype"), QString::number(text(m, "BodyColor").toInt()));
        basic.insert(QStringLiteral("fueltype"), fuel.isEmpty() ? QStringLiteral("A") : fuel);
        // The same value goes out under two member names in both dialects, so a change to one has
        // to be made to the other too.
        basic.insert(QStringLiteral("vehicleusecharacter"), text(m, "UseFor"));
        basic.insert(QStringLiteral("usecharacter"), text(m, "UseFor"));
        basic.insert(QStringLiteral("vehicleowner"), text(m, "mLongName"));
        basic.insert(QStringLiteral("senduser"), text(m, "SenderName"));
        basic.insert(QStringLiteral("senduserphone"), text(m, "SenderMovePhone"));
        basic.insert(QStringLiteral("brandname"), brand.isEmpty() ? QStringLiteral("无品牌") : brand);
        basic.insert(QStringLiteral("enginecode"), engine);
        basic.insert(QStringLiteral("settlemiles"), text(m, "OutMileage"));
    }
    root.insert(QStringLiteral("basicInfo"), basic);

    QJsonArray parts;
    for (const QJsonObject& p : data.parts) {
        // Dialect A wants prices, brand and attribute for each part, with DiscountSumTo as price
        // and DiscountPrice as priceunit. The other dialect takes only code, name and quantity.
        if (a)
            parts.append(QJsonObject{{QStringLiteral("code"), text(p, "pCodeName")},
                                     {QStringLiteral("stuff"), text(p, "pLongName")},
                                     {QStringLiteral("quantity"), number(p, "Quantity")},
                                     {QStringLiteral("price"), number(p, "DiscountSumTo")},
                                     {QStringLiteral("priceunit"), number(p, "DiscountPrice")},
                                     {QStringLiteral("brand"), text(p, "BrandName")},
                                     {QStringLiteral("isself"), 1},
                                     {QStringLiteral("attribute"), text(p, "WareType")}});
        else
            parts.append(QJsonObject{{QStringLiteral("partscode"), text(p, "pCodeName")},
                                     {QStringLiteral("partsname"), text(p, "pLongName")},
                                     {QStringLiteral("partsquantity"), number(p, "Quantity")}});
    }
    // The parts list is never sent empty. Dialect A gets a dummy entry that says there are no
    // parts, with isself 0 where real parts have 1; the other dialect gets one empty object.
    if (parts.isEmpty())
        parts.append(a ? QJsonObject{{QStringLiteral("code"), QStringLiteral("000")},
                                     {QStringLiteral("stuff"), QStringLiteral("无配件")},
                                     {QStringLiteral("quantity"), 0},
                                     {QStringLiteral("price"), 0},
                                     {QStringLiteral("priceunit"), 0},
                                     {QStringLiteral("brand"), QStringLiteral("品牌")},
                                     {QStringLiteral("isself"), 0},
                                     {QStringLiteral("attribute"), QStringLiteral("属性")}}
                       : QJsonObject());
    root.insert(a ? QStringLiteral("stufflist") : QStringLiteral("vehiclepartslist"), parts);

    QJsonArray items;
    for (const QJsonObject& r : data.items) {
        if (a)
            items.append(QJsonObject{{QStringLiteral("item"), text(r, "rLongName")},
                                     {QStringLiteral("hours"), number(r, "Quantity")},
                                     {QStringLiteral("price"), number(r, "DiscountSumTo")},
                                     {QStringLiteral("priceunit"), number(r, "DiscountPrice")}});
        else
            items.append(QJsonObject{{QStringLiteral("repairproject"), text(r, "rLongName")},
                                     {QStringLiteral("workinghours"), number(r, "Quantity")}});
    }
    root.insert(a ? QStringLiteral("repairitemlist") : QStringLiteral("repairprojectlist"), items);
    return root;
}

// The platform's key for a part's standard (its model and size); kept as the platform spells it.
constexpr char kPartStandardKey[] = "spec" "ification";

// All thirteen members go out as text, stock quantity and prices included. An empty `g` still
// gives a well-formed request, with an empty stockList.
QJsonObject BuildPartJson(const QString& token, const QString& applicationId, const QJsonObject& g)
{
    return recordListJson(token, applicationId, QStringLiteral("stockList"),
                          {{"materialName", "LongName"}, {"partNumber", "CodeName"}, {kPartStandardKey, "STANDARD"},
                           {"carType", "WareType"}, {"materialType", "Levels"}, {"brandType", "BrandName"},
                           {"supplier", "ClientName"}, {"origin", "ProducingArea"}, {"isorigin", "OCodeName"},
                           {"unit", "UnitName"}, {"amount", "StandStockQty"}, {"stockPrice", "IntoPrice"},
                           {"salePrice", "PrepPrice1"}},
                          g);
}

// The plate comes from LongName and the customer from cLongName, two fields that are easily
// swapped.
QJsonObject BuildVehicleJson(const QString& token, const QString& applicationId, const QJsonObject& car)
{
    // The member names end in an extra "e", as the platforms spell them.
    return recordListJson(token, applicationId, QStringLiteral("vehicleList"),
                          {{"customerNamee", "cLongName"}, {"birthdaye", "MasterManBirthday"},
                           {"phoneNume", "MasterManTelePhone"}, {"idCarde", "MasterManCertNo"},
                           {"addresse", "MasterManAddress"}, {"licensee", "LongName"}, {"care", "CarTypeName"},
                           {"vine", "VINInsureNo"}, {"engineNumbere", "EngineNo"}, {"tripDistancee", "LastInMileage"},
                           {"carColore", "BodyColor"}, {"interiorColore", "CarColorName"}, {"safeTimee", "ShouldMaintDate"}},
                          car);
}

// Returns the platform's raw reply, the fixed refusal when there is no address, or an empty text
// when there was no answer.
QString PostCarRecordJson(int region, int kind, const QByteArray& json)
{
    const QString url = CarRecordUrl(region, kind);
    if (url.isEmpty())
        return QString::fromUtf8(kNoAddressReply);
    return post(url, "application/json; charset=utf-8", json);
}

// Content type and body are passed through as given, so the caller has to make them match. Unlike
// PostCarRecordJson, a missing address gives an empty text here, the same as no answer.
QString UploadCarRecordFile(int region, const QByteArray& contentType, const QByteArray& body)
{
    const QString url = CarRecordUrl(region, 0);
    return url.isEmpty() ? QString() : post(url, contentType, body);
}

QString CarRecordAccessToken()
{
    return session().token;
}

// Replaces both values together, which lets a caller set a known token and application id without
// a login request.
void SetCarRecordSession(const QString& token, const QString& applicationId)
{
    session().token = token;
    session().applicationId = applicationId;
}

bool LoginCarRecordServer()
{
    const int region = regionCode();
    // The application id is taken from the settings before anything can fail; the token is
    // replaced only after the platform has accepted the login.
    session().applicationId = param("QX_ApplicationID");
    const QString company = param("QX_CompanyUniqueCode");
    // Without a company code it returns false without a message and without a request; a refusal
    // or a missing answer does show one.
    if (company.isEmpty())
        return false;
    const QJsonObject login{{QStringLiteral("companycode"), company},
                            {IsDialectA(region) ? QStringLiteral("password") : QStringLiteral("companypassword"),
                             param("QX_CompanyPassword")},
                            {QStringLiteral("applicationid"), session().applicationId}};
    const QJsonObject reply = replyObject(PostCarRecordJson(region, crLogin, compact(login)));
    if (accepted(reply)) {
        session().token = reply.value(QLatin1String("access_token")).toVariant().toString();
        return true;
    }
    const QJsonValue status = reply.value(QLatin1String("status"));
    sayCarRecord(status.isUndefined() ? QStringLiteral("访问电子档服务器失败，请连入互联网后重试！")
                                      : QStringLiteral("返回信息: ") + status.toVariant().toString());
    return false;
}

bool UploadRepairBillToCarRecord(int billId, int billType, const QString& billNumber, bool showMessages)
{
    const int region = regionCode();
    TRepairRecordData data;
    // `kind` selects the rows of the bill: 1 the check-in remarks, 2 the repair items, 4 the
    // parts. The lambdas capture by reference, which holds because pullRecords runs them before it
    // returns.
    const auto gridRows = [&](int kind) {
        return pullRecords([&] {
            return ResultCode(CallServer(10009, {GetUserID(), GetCompanyID(), billId, billType, kind, 0}));
        });
    };
    for (const QJsonObject& row : gridRows(1))
        data.checkIns << text(row, "CheckInName");
    const QList<QJsonObject> master = pullRecords([&] {
        return ResultCode(CallServer(10008, {GetUserID(), GetCompanyID(), billId, billType, 0}));
    });
    // A failed pull leaves data.master empty, and the upload still goes ahead with an empty
    // basicInfo.
    if (!master.isEmpty())
        data.master = master.first();
    data.parts = gridRows(4);
    data.items = gridRows(2);
    const QJsonObject json = BuildRepairRecordJson(region, session().token, session().applicationId,
                                                   GetCompanyParam(QStringLiteral("CO_LongName")).toString(), data);
    const QJsonObject reply = replyObject(PostCarRecordJson(region, crRepairRecord, compact(json)));
    if (accepted(reply)) {
        // Only after the platform has accepted the record is the bill marked on our server, under
        // the cost code that was sent in the upload.
        const QString costCode = MakeCarRecordCostCode(text(data.master, "Number"));
        try {
            return ResultCode(CallServerByName(QStringLiteral("SrvMarkCarRecordUploaded"),
                                               {GetUserID(), GetCompanyID(), billId, costCode, 0}))
                >= 0;
        } catch (const std::exception&) {
            // False here means that marking failed although the platform already has the record.
            // No message is shown for this, even with `showMessages` set.
            return false;
        }
    }
    if (showMessages)
        sayRefusal(QStringLiteral("工单号为[") + billNumber + QStringLiteral("]的单据 "), reply);
    return false;
}

// If the part can't be read, `g` is empty: the request carries an empty list, and a refusal
// message shows no name between its brackets.
bool UploadPartToCarRecord(const QString& goodsId)
{
    const QJsonObject g = pullBasicRecord([&] {
        return ResultCode(CallServer(1103, {GetUserID(), GetCompanyID(), QStringLiteral("P"), goodsId, 0}));
    });
    const QJsonObject reply = replyObject(
        PostCarRecordJson(regionCode(), crPart, compact(BuildPartJson(session().token, session().applicationId, g))));
    if (accepted(reply))
        return true;
    sayRefusal(QStringLiteral("名称为[") + text(g, "LongName") + QStringLiteral("]的配件 "), reply);
    return false;
}

// The vehicle is selected by a condition text built from the integer id, so only digits and a
// possible minus sign can be filled in for %1.
bool UploadVehicleToCarRecord(int carIndexId)
{
    const QJsonObject car = pullBasicRecord([&] {
        return ResultCode(CallServer(10000, {GetUserID(), GetCompanyID(), QStringLiteral("Y"), 0, 4,
                                             QStringLiteral(" AND A.IndexID = %1 ").arg(carIndexId), 0}));
    });
    const QJsonObject reply = replyObject(
        PostCarRecordJson(regionCode(), crVehicle, compact(BuildVehicleJson(session().token, session().applicationId, car))));
    if (accepted(reply))
        return true;
    sayRefusal(QStringLiteral("车牌为[") + text(car, "LongName") + QStringLiteral("]的车辆 "), reply);
    return false;
}

// Uploads only if the configured mode equals the one passed in: with the setting at 2, a call with
// mode 2 uploads and one with mode 1 does nothing. Mode 0, which an empty or non-numeric setting
// also counts as, switches it off.
void AutoUploadRepairBill(int mode, int billId, int billType, const QString& billNumber)
{
    // The login stands last in the condition because it sends a request and may show a message; it
    // must not run when the mode doesn't match.
    if (param("QX_AutoUpRepairBill").trimmed().toInt() == mode && mode != 0 && LoginCarRecordServer())
        UploadRepairBillToCarRecord(billId, billType, billNumber, true);
}

} // namespace ycb::carrecord
