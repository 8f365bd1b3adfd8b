// The car-repair record platforms: the region table, the cost-list code, the bodies of both
// dialects against golden JSON, and the login and uploads against a fake platform on loopback
// through the in-process server.
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "online/pay/tests/FakeGateway.h"
#include "online/records/CarRecord.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace ycb::carrecord;
using paytest::FakeAnswer;
using paytest::FakeGateway;
using paytest::FakeRequest;

namespace {

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(CarRecordTable, AddressesDialectsAndCostCodes)
{
    testsupport::ScopedHome home;
    for (const int region : {7, 10, 17, 23, 25, 27})
        WriteClientIni(QStringLiteral("Host%1").arg(region), QStringLiteral("https://r%1.example/").arg(region),
                       QStringLiteral("CarRecord"));
    struct Case {
        int region, kind;
        QString url;
    } cases[] = {
        {25, crLogin, QStringLiteral("https://r25.example/repairinfo/gettoken")},
        {25, crRepairRecord, QStringLiteral("https://r25.example/repairinfo/add")},
        {25, crRegister, QString()},
        {27, crRepairRecord, QStringLiteral("https://r27.example/business-api/archive/save")},
        {17, 0, QStringLiteral("https://r17.example/archive/upload")},
        // Rows that share an address set share the host.
        {21, crRepairRecord, QStringLiteral("https://r10.example/restservices/lcipprodatarest/lcipprocarfixrecordadd/query")},
        {22, crRegister, QStringLiteral("https://r7.example/restservices/lcipprodatarest/lcipproaccountcompany/query")},
        {29, crLogin, QStringLiteral("https://r23.example/restservices/lcipprodatarest/lcipprogetaccesstoken/query")},
        // No part or vehicle address anywhere, nothing outside the table, nothing without a host.
        {17, crPart, QString()},
        {10, crVehicle, QString()},
        {30, crLogin, QString()},
        {-1, crLogin, QString()},
        {1, crLogin, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarRecordUrl(c.region, c.kind), c.url) << c.region << ' ' << c.kind;
    EXPECT_EQ(PostCarRecordJson(17, crPart, "{}"), QStringLiteral(R"J({"code":"-99","status":"该地区无需注册"})J"));
    for (int r = 0; r < kRegionCount; ++r)
        EXPECT_EQ(IsDialectA(r), r == 17 || r == 18 || r == 27 || r == 28) << r;
    EXPECT_EQ(RegionName(25), QStringLiteral("吉林"));
    EXPECT_EQ(MakeCarRecordCostCode(QStringLiteral("WX-20190725-0001")), QStringLiteral("WXD19072500010000"));
    EXPECT_EQ(MakeCarRecordCostCode(QStringLiteral("AB")), QStringLiteral("ABD0000"));
}

TRepairRecordData sampleOrder()
{
    TRepairRecordData d;
    d.master = json(R"J({"cLongName":"闽A12345","VinNumber":"LSV123","InDate":"2026-12-01 09:00:00","InMileage":12000.5,
        "CheckOutDate":"","Number":"WX-20261201-0007","BodyColor":"2","Fuel":"","UseFor":"非营运","mLongName":"张三",
        "SenderName":"李四","SenderMovePhone":"13900000000","BrandName":"","EngineNo":"  ","OutMileage":12001})J");
    d.checkIns = {QStringLiteral("异响"), QStringLiteral("漏油")};
    d.parts << json(R"J({"pCodeName":"P1","pLongName":"机油","Quantity":2,"DiscountSumTo":90,"DiscountPrice":45,
        "BrandName":"壳牌","WareType":"原厂"})J");
    d.items << json(R"J({"rLongName":"保养","Quantity":1.5,"DiscountSumTo":60,"DiscountPrice":40})J");
    return d;
}

TEST(CarRecordJson, RepairOrderBodyPerDialect)
{
    const QJsonObject b = BuildRepairRecordJson(1, QStringLiteral("T"), QStringLiteral("APP"), QStringLiteral("车宝汽修"), sampleOrder());
    EXPECT_EQ(b, json(R"J({"access_token":"T","applicationid":"APP","basicInfo":{
        "vehicleplatenumber":"闽A12345","companyname":"车宝汽修","vin":"LSV123","repairdate":"20261201",
        "repairmileage":"12000.5","settledate":"20261201","faultdescription":"异响|漏油","costlistcode":"WXD26120100070000",
        "platetype":"2","fueltype":"A","vehicleusecharacter":"非营运","usecharacter":"非营运","vehicleowner":"张三",
        "senduser":"李四","senduserphone":"13900000000","brandname":"无品牌","enginecode":"LSV123","settlemiles":"12001"},
        "vehiclepartslist":[{"partscode":"P1","partsname":"机油","partsquantity":2}],
        "repairprojectlist":[{"repairproject":"保养","workinghours":1.5}]})J"))
        << QJsonDocument(b).toJson(QJsonDocument::Compact).toStdString();
    TRepairRecordData bare = sampleOrder();
    bare.master.insert(QStringLiteral("VinNumber"), QString());
    bare.master.insert(QStringLiteral("CheckOutDate"), QStringLiteral("2026-12-03"));
    bare.checkIns.clear();
    bare.parts.clear();
    bare.items.clear();
    const QJsonObject a = BuildRepairRecordJson(27, QStringLiteral("T"), QStringLiteral("APP"), QStringLiteral("车宝汽修"), bare);
    EXPECT_EQ(a, json(R"J({"access_token":"T","applicationid":"APP","basicInfo":{
        "platenumber":"闽A12345","companyname":"车宝汽修","vin":"美容快修(无车架号)","repairdate":"2026-12-01",
        "miles":"12000.5","settledate":"2026-12-03","faultdescription":"美容快修","costcode":"WXD26120100070000",
        "platetype":"2","fueltype":"A","vehicleusecharacter":"非营运","usecharacter":"非营运","vehicleowner":"张三",
        "senduser":"李四","senduserphone":"13900000000","brandname":"无品牌","enginecode":"","settlemiles":"12001"},
        "stufflist":[{"code":"000","stuff":"无配件","quantity":0,"price":0,"priceunit":0,"brand":"品牌","isself":0,"attribute":"属性"}],
        "repairitemlist":[]})J"))
        << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
    // Dialect A's lines carry prices; dialect B without parts sends one empty object.
    const QJsonObject a2 = BuildRepairRecordJson(17, {}, {}, {}, sampleOrder());
    EXPECT_EQ(a2.value(QStringLiteral("stufflist")).toArray().first().toObject(),
              json(R"J({"code":"P1","stuff":"机油","quantity":2,"price":90,"priceunit":45,"brand":"壳牌","isself":1,"attribute":"原厂"})J"));
    EXPECT_EQ(a2.value(QStringLiteral("repairitemlist")).toArray().first().toObject(),
              json(R"J({"item":"保养","hours":1.5,"price":60,"priceunit":40})J"));
    bare.master = {};
    EXPECT_EQ(BuildRepairRecordJson(1, {}, {}, {}, bare).value(QStringLiteral("vehiclepartslist")).toArray(),
              QJsonArray{QJsonObject()});
    EXPECT_TRUE(BuildRepairRecordJson(1, {}, {}, {}, bare).value(QStringLiteral("basicInfo")).toObject().isEmpty());
}

TEST(CarRecordJson, PartAndVehicleBodies)
{
    const QJsonObject part = BuildPartJson(QStringLiteral("T"), QStringLiteral("A"),
                                           json(R"J({"LongName":"刹车片","CodeName":"B1","STANDARD":"前","IntoPrice":80})J"));
    EXPECT_EQ(part.value(QStringLiteral("stockList")).toArray().first().toObject().value(QStringLiteral("materialName")),
              QStringLiteral("刹车片"));
    EXPECT_EQ(part.value(QStringLiteral("stockList")).toArray().first().toObject().value(QStringLiteral("stockPrice")),
              QStringLiteral("80"));
    EXPECT_EQ(part.value(QStringLiteral("stockList")).toArray().first().toObject().size(), 13);
    const QJsonObject car = BuildVehicleJson(QStringLiteral("T"), QStringLiteral("A"),
                                             json(R"J({"cLongName":"张三","LongName":"闽A1","VINInsureNo":"V"})J"));
    const QJsonObject v = car.value(QStringLiteral("vehicleList")).toArray().first().toObject();
    EXPECT_EQ(v.value(QStringLiteral("customerNamee")), QStringLiteral("张三"));
    EXPECT_EQ(v.value(QStringLiteral("licensee")), QStringLiteral("闽A1"));
    EXPECT_EQ(v.value(QStringLiteral("vine")), QStringLiteral("V"));
    EXPECT_EQ(v.size(), 13);
}

// A repair order of the set, the fake platform behind region 25 (dialect B) or 27 (dialect A).
class CarRecordUploadTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0090"), QStringLiteral("电子档")));
        InstallMessageForms();
        for (const int region : {25, 27})
            WriteClientIni(QStringLiteral("Host%1").arg(region), gw.url(), QStringLiteral("CarRecord"));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAABY (SelfID, ParentID, LongName) VALUES ('00011', '00000', '张三');"
            "INSERT INTO AAAABZI (IndexID, LongName, VINNumber, EngineNo, BrandName, ClientID, UseFor) "
            "VALUES (7, '闽A12345', 'LSV123', 'E9', '大众', '00011', '非营运');"
            "INSERT INTO AAAAABG (BillID, BillType, Number, Date, Draft) VALUES (501, 251, 'WX-20261201-0007', '2026-12-01', 2);"
            "INSERT INTO AAAABYW (STBillID, CarID, InDate, InMileage, OutMileage, SenderName) "
            "VALUES (501, '7', '2026-12-01', 12000, 12001, '李四');"
            "INSERT INTO AAAABXM (BillID, CheckInName) VALUES (501, '异响');"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName) VALUES ('0000100001', '00000', 'P1', '机油');"
            "INSERT INTO AAAABYC (BillID, WareID, Quantity, DiscountPrice, DiscountSumTo) VALUES (501, '0000100001', 2, 45, 90);")));
        setParam(QStringLiteral("QX_CompanyUniqueCode"), QStringLiteral("C001"));
        setParam(QStringLiteral("QX_CompanyPassword"), QStringLiteral("pw"));
        setParam(QStringLiteral("QX_ApplicationID"), QStringLiteral("APP9"));
        setParam(QStringLiteral("QX_CompanyCity"), QStringLiteral("25"));
        // A silent platform is given up after a second.
        setParam(QStringLiteral("PAY_HttpTimeout"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        stopClient();
    }
    void setParam(const QString& name, const QString& value)
    {
        CallServer(1214, {name, value, QString(), 0});
        LoadSysParams();
    }
    QString uploaded() { return scalar(QStringLiteral("SELECT IsWWWUpload || '|' || WWWNumber FROM AAAABYW WHERE STBillID = 501")).toString(); }

    testsupport::ScopedHome home;
    FakeGateway gw;
};

TEST_F(CarRecordUploadTest, LoginThenAnAcceptedOrderIsMarked)
{
    gw.handler = [](const FakeRequest& r) {
        return std::optional<FakeAnswer>(FakeAnswer{200, r.path.endsWith("gettoken") ? R"J({"code":1,"access_token":"TK"})J"
                                                                                     : R"J({"code":"1"})J"});
    };
    ScopedMessageAnswers answers;
    ASSERT_TRUE(LoginCarRecordServer());
    EXPECT_EQ(CarRecordAccessToken(), QStringLiteral("TK"));
    EXPECT_TRUE(UploadRepairBillToCarRecord(501, 251, QStringLiteral("WX-20261201-0007"), true));
    EXPECT_TRUE(answers.texts().isEmpty());
    ASSERT_EQ(gw.requests.size(), 2);
    EXPECT_EQ(json(gw.requests[0].body), json(R"J({"companycode":"C001","companypassword":"pw","applicationid":"APP9"})J"));
    EXPECT_EQ(gw.requests[1].path, "/repairinfo/add");
    EXPECT_TRUE(gw.requests[1].headers.value("content-type").startsWith("application/json"));
    const QJsonObject body = json(gw.requests[1].body);
    EXPECT_EQ(body.value(QStringLiteral("access_token")), QStringLiteral("TK"));
    const QJsonObject basic = body.value(QStringLiteral("basicInfo")).toObject();
    EXPECT_EQ(basic.value(QStringLiteral("vehicleplatenumber")), QStringLiteral("闽A12345"));
    EXPECT_EQ(basic.value(QStringLiteral("vehicleowner")), QStringLiteral("张三"));
    EXPECT_EQ(basic.value(QStringLiteral("faultdescription")), QStringLiteral("异响"));
    EXPECT_EQ(basic.value(QStringLiteral("repairdate")), QStringLiteral("20261201"));
    EXPECT_EQ(body.value(QStringLiteral("vehiclepartslist")).toArray(),
              QJsonArray{json(R"J({"partscode":"P1","partsname":"机油","partsquantity":2})J")});
    EXPECT_EQ(uploaded(), QStringLiteral("1|WXD26120100070000"));
}

TEST_F(CarRecordUploadTest, RefusalsAndFailuresLeaveTheOrderUnmarked)
{
    struct Case {
        const char* name;
        std::optional<FakeAnswer> answer;
        bool show;
        QStringList messages;
    } cases[] = {
        {"refused", FakeAnswer{200, R"J({"code":0,"status":"VIN 不符"})J"}, true,
         {QStringLiteral("返回信息: 工单号为[WX-7]的单据 VIN 不符")}},
        {"no JSON", FakeAnswer{200, "<html>"}, true, {QStringLiteral("访问电子档服务器失败，请稍后重试！")}},
        {"no answer", std::nullopt, true, {QStringLiteral("访问电子档服务器失败，请稍后重试！")}},
        {"refused, silent", FakeAnswer{200, R"J({"code":0,"status":"x"})J"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gw.handler = [&](const FakeRequest&) { return c.answer; };
        ScopedMessageAnswers answers;
        EXPECT_FALSE(UploadRepairBillToCarRecord(501, 251, QStringLiteral("WX-7"), c.show));
        EXPECT_EQ(answers.texts(), c.messages);
        EXPECT_EQ(uploaded(), QStringLiteral("0|"));
    }
    // The server marks only repair orders, with a code.
    EXPECT_LT(ResultCode(CallServerByName(QStringLiteral("SrvMarkCarRecordUploaded"),
                                          {GetUserID(), GetCompanyID(), 999, QStringLiteral("X"), 0})),
              0);
    EXPECT_LT(ResultCode(CallServerByName(QStringLiteral("SrvMarkCarRecordUploaded"),
                                          {GetUserID(), GetCompanyID(), 501, QString(), 0})),
              0);
    EXPECT_EQ(uploaded(), QStringLiteral("0|"));
}

TEST_F(CarRecordUploadTest, LoginCases)
{
    struct Case {
        const char* name;
        QString city, company;
        std::optional<FakeAnswer> answer;
        bool ok;
        QStringList messages;
        QByteArray passwordMember;
    } cases[] = {
        {"no company code: silent", QStringLiteral("25"), QString(), FakeAnswer{}, false, {}, {}},
        {"refused", QStringLiteral("25"), QStringLiteral("C001"), FakeAnswer{200, R"J({"code":2,"status":"密码错误"})J"}, false,
         {QStringLiteral("返回信息: 密码错误")}, "companypassword"},
        {"unreachable", QStringLiteral("25"), QStringLiteral("C001"), std::nullopt, false,
         {QStringLiteral("访问电子档服务器失败，请连入互联网后重试！")}, "companypassword"},
        {"dialect A", QStringLiteral("27"), QStringLiteral("C001"), FakeAnswer{200, R"J({"code":1,"access_token":"A"})J"}, true, {},
         "password"},
        {"region without an address", QStringLiteral("甲"), QStringLiteral("C001"), FakeAnswer{}, false,
         {QStringLiteral("返回信息: 该地区无需注册")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setParam(QStringLiteral("QX_CompanyCity"), c.city);
        setParam(QStringLiteral("QX_CompanyUniqueCode"), c.company);
        gw.requests.clear();
        gw.handler = [&](const FakeRequest&) { return c.answer; };
        ScopedMessageAnswers answers;
        EXPECT_EQ(LoginCarRecordServer(), c.ok);
        EXPECT_EQ(answers.texts(), c.messages);
        EXPECT_EQ(gw.requests.size(), c.passwordMember.isEmpty() ? 0 : 1);
        if (!gw.requests.isEmpty()) {
            EXPECT_TRUE(json(gw.requests[0].body).contains(QString::fromLatin1(c.passwordMember)));
            EXPECT_EQ(gw.requests[0].path, c.city == QLatin1String("27") ? "/business-api/archive/login" : "/repairinfo/gettoken");
        }
    }
}

TEST_F(CarRecordUploadTest, PartsAndVehiclesMeetTheRegionsWithoutAnAddress)
{
    ScopedMessageAnswers answers;
    EXPECT_FALSE(UploadPartToCarRecord(QStringLiteral("0000100001")));
    EXPECT_FALSE(UploadVehicleToCarRecord(7));
    EXPECT_EQ(answers.texts().join('|').toStdString(),
              QStringLiteral("返回信息: 名称为[机油]的配件 该地区无需注册|返回信息: 车牌为[闽A12345]的车辆 该地区无需注册").toStdString());
    EXPECT_TRUE(gw.requests.isEmpty());
}

} // namespace
