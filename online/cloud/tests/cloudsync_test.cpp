// The cloud synchronisation against a fake cloud service on loopback, through the in-process
// server: the row batches and their conversion, the login with the key kept on the server, the
// bill uploads and their marking, the download of master data and mobile bills (run twice, and
// with stamps lost on the way, nothing is created twice), the lock between workstations and the
// worker thread.
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "online/cloud/DataSynchroServer.h"
#include "online/cloud/uAppServerSynchro.h"
#include "online/pay/tests/FakeGateway.h"
#include "server/methods/tests/MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"
#include "wire/Packet.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringEncoder>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace cloudsynctest {

using paytest::FakeAnswer;
using paytest::FakeGateway;
using paytest::FakeRequest;
using ycb::cloud::TDataSynchroServer;

// The cloud service: tables of row objects, the stamps of KEY262/263 and the selections of the
// queries (unstamped rows only), every post kept with its form fields.
class FakeCloud {
public:
    // The handler captures this, so the object must stay where it was built as long as the gateway
    // can call it. Each request goes through the same three steps: read the form fields, record
    // the post, then answer from the tables. Tests change tables, failing and lostStamps directly
    // to steer the next answer.
    FakeCloud()
    {
        gw.handler = [this](const FakeRequest& r) -> std::optional<FakeAnswer> {
            const auto fields = paytest::formFields(r.body);
            // QHash::insert replaces, so a form field sent twice would keep its last value here.
            // The full body stays readable in Post::request.
            QHash<QString, QString> f;
            for (const auto& [name, value] : fields)
                f.insert(QString::fromUtf8(name), QString::fromUtf8(value));
            // Recorded before failing is looked at, so a request answered with 500 still counts in
            // posts. Its data is lost all the same, because answer() is not reached and the tables
            // stay as they were.
            posts.append({QString::fromLatin1(r.path), f, r});
            if (failing)
                return FakeAnswer{500, "down"};
            // The service answers in GBK.
            return FakeAnswer{200, QStringEncoder("GBK").encode(QString::fromUtf8(answer(QString::fromLatin1(r.path), f)))};
        };
    }

    // One received request. fields serves the usual checks by name; request keeps the headers,
    // which the login test needs for the cookie, the user agent and the content type.
    struct Post {
        QString path;
        QHash<QString, QString> fields;
        FakeRequest request;
    };

    // Returns copies in order of arrival, so the index tells the sequence of the calls and a list
    // already fetched does not grow with later posts. The path is compared whole, not by its
    // ending as in answer().
    QList<Post> postsTo(int key) const
    {
        QList<Post> out;
        for (const Post& p : posts)
            if (p.path == QStringLiteral("/business/KEY%1").arg(key))
                out << p;
        return out;
    }

    // Brings ids to one text form so that a seeded number and a posted string compare equal: 5 and
    // "5" both give "5". Numbers lose their fraction through qint64. A missing or null value gives
    // an empty text, which unstamped() reads as no stamp.
    static QString text(const QJsonValue& v) { return v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString(); }

    // Chooses by the end of the path. A key without a branch of its own, such as KEY261 or KEY270,
    // is acknowledged with code 0 and changes no table, so tests of those calls look at posts and
    // not at tables.
    QByteArray answer(const QString& path, const QHash<QString, QString>& f)
    {
        const QString table = f.value(QStringLiteral("tableName"));
        if (path.endsWith(QLatin1String("KEY268")))
            return loginAnswer;
        if (path.endsWith(QLatin1String("KEY260"))) {
            // Rows are appended, never merged by id: a row uploaded twice appears twice, which
            // lets a test see a double upload. Text that is not a JSON array adds nothing and is
            // still acknowledged.
            for (const QJsonValue v : QJsonDocument::fromJson(f.value(QStringLiteral("tableData")).toUtf8()).array())
                tables[table].append(v.toObject());
            return "{\"code\":0}";
        }
        if (path.endsWith(QLatin1String("KEY262")) || path.endsWith(QLatin1String("KEY263"))) {
            // A lost stamp is acknowledged like a kept one, so the caller cannot notice it. With
            // lostStamps at 3, the first three stamp calls leave the tables alone and the fourth
            // one is applied.
            if (lostStamps > 0) {
                --lostStamps;
                return "{\"code\":0}";
            }
            // The seeded rows spell their key "id", and QJsonObject names are case sensitive.
            // Without this mapping a condition on "ID" would read an empty value and match no row.
            QString ifName = f.value(QStringLiteral("IfName"));
            if (ifName == QLatin1String("ID"))
                ifName = QStringLiteral("id");
            // Each row that meets the condition is stamped, not just the first. The new value goes
            // in as a string, which is why the tests read BillID with toString().toLongLong() and
            // not as a number.
            for (QJsonObject& row : tables[table])
                if (text(row.value(ifName)) == f.value(QStringLiteral("IfValue")))
                    row.insert(f.value(QStringLiteral("ColName")), f.value(QStringLiteral("ColValue")));
            return "{\"code\":0}";
        }
        // Only the part before the first blank names the table, so a tableName with an alias, such
        // as "tb_goods_info A", still finds tb_goods_info. These two selections offer master rows
        // that have no SelfID yet.
        if (path.endsWith(QLatin1String("KEY266")) || path.endsWith(QLatin1String("KEY463")))
            return unstamped(table.section(QLatin1Char(' '), 0, 0), QStringLiteral("SelfID"), {});
        // Bills count as taken once they carry a BillID, whereas master rows are judged by SelfID.
        if (path.endsWith(QLatin1String("KEY267")))
            return unstamped(table, QStringLiteral("BillID"), {});
        if (path.endsWith(QLatin1String("KEY466"))) {
            // Takes one equality out of the SQL text: "A.orders_sn = 'XS-M-1'" gives the column
            // orders_sn and the value XS-M-1. If the pattern is not found, both captures are empty
            // and the whole table is returned. No stamp is tested here, so detail rows come back
            // even when they already have a BillID.
            static const QRegularExpression cond(QStringLiteral("A\\.(\\w+) = '(.*)'"));
            const auto m = cond.match(f.value(QStringLiteral("SQLAnd")));
            return unstamped(table, QString(), {m.captured(1), m.captured(2)});
        }
        return "{\"code\":0}";
    }

    // The two filters are independent, and an empty name switches the filter off. A stamp that is
    // missing, null, empty or 0 counts as not yet taken. An unknown table gives an empty array, so
    // a test only has to seed the tables it cares about.
    QByteArray unstamped(const QString& table, const QString& stamp, const QPair<QString, QString>& match)
    {
        QJsonArray out;
        for (const QJsonObject& row : tables.value(table)) {
            if (!stamp.isEmpty() && !text(row.value(stamp)).isEmpty() && text(row.value(stamp)) != QLatin1String("0"))
                continue;
            if (!match.first.isEmpty() && text(row.value(match.first)) != match.second)
                continue;
            out.append(row);
        }
        return QJsonDocument(out).toJson(QJsonDocument::Compact);
    }

    FakeGateway gw;
    QList<Post> posts;
    QHash<QString, QList<QJsonObject>> tables;
    // A numeric id and a blank SelfID, the ordinary successful login. The id returns as "77" from
    // AppPublicCID and as the number 77 in the cid of uploaded rows; the blank SelfID is what the
    // "00001" check relies on.
    QByteArray loginAnswer = R"J({"id":77,"SelfID":""})J";
    bool failing = false;
    int lostStamps = 0;
};

// Text that does not parse gives an empty object without any failure here, so a typing mistake in
// a seeded row shows up later as a row without members.
QJsonObject cloudRow(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(CloudRowsBatch, RowsGoInBatchesOf1002)
{
    wire::Packet p;
    p.fields = {{QStringLiteral("SelfID"), wire::FieldType::Text, 0}};
    for (int i = 1; i <= 2500; ++i)
        p.rows.append({QString::number(i)});
    // start is the 1-based number of the next row and is moved on by each call: 1, then 1 + 1002 =
    // 1003, then 2005. The same variable must be passed again, or the loop would fetch the first
    // batch for ever.
    int start = 1;
    QList<int> sizes;
    QStringList firsts;
    bool done = false;
    while (!done) {
        QByteArray json;
        // The result is true together with the last batch, not after it, so the JSON has to be
        // used before done is tested. Here the third call returns true and still brings 2500 -
        // 2004 = 496 rows.
        done = ycb::cloud::PacketToJsonBatch(p, start, json, {}, QStringLiteral("77"));
        const QJsonArray a = QJsonDocument::fromJson(json).array();
        sizes << int(a.size());
        firsts << a.first().toObject().value(QStringLiteral("SelfID")).toString();
        // The company id is handed over as the text "77" but arrives in each row as a number.
        EXPECT_EQ(a.first().toObject().value(QStringLiteral("cid")), QJsonValue(77));
    }
    EXPECT_EQ(sizes, (QList<int>{1002, 1002, 496}));
    EXPECT_EQ(firsts, (QStringList{QStringLiteral("1"), QStringLiteral("1003"), QStringLiteral("2005")}));

    wire::Packet none;
    // Fields without rows: the first call already reports the end and yields an empty array rather
    // than an empty text. The upload of a table without rows further down depends on this, since
    // it posts exactly "[]".
    none.fields = p.fields;
    start = 1;
    QByteArray json;
    EXPECT_TRUE(ycb::cloud::PacketToJsonBatch(none, start, json, {}, QString()));
    EXPECT_EQ(json, "[]");
}

TEST(CloudRowsBatch, ValuesByFieldType)
{
    wire::Packet p;
    p.fields = {{QStringLiteral("name"), wire::FieldType::Text, 0},    {QStringLiteral("remark"), wire::FieldType::Text, 0},
                {QStringLiteral("n"), wire::FieldType::Integer, 0},    {QStringLiteral("f"), wire::FieldType::Float, 0},
                {QStringLiteral("b"), wire::FieldType::Boolean, 0},    {QStringLiteral("t"), wire::FieldType::DateTime, 0},
                {QStringLiteral("img"), wire::FieldType::Blob, 0},     {QStringLiteral("gone"), wire::FieldType::Text, 0}};
    // A local time without a zone. The row must carry its milliseconds since the epoch, so the
    // expected value is computed from the same object and holds in whatever time zone the test
    // runs.
    const QDateTime local(QDate(2026, 12, 1), QTime(9, 30));
    // One value per field, in the order of p.fields. The 100 bytes of the blob become 136 base64
    // characters, enough to need a second line after the first 76; a blob of up to 57 bytes would
    // fit on one line and prove nothing about the break.
    p.rows.append({QStringLiteral("a\r\nb"), QStringLiteral("x\r\ny"), 7, 2.5, true, local, QByteArray(100, 'z'), QVariant()});
    int start = 1;
    QByteArray json;
    // The list in the fourth argument names the memo fields. name and remark have the same field
    // type and both contain a line break, so only this list can explain why one loses it and the
    // other does not.
    ASSERT_TRUE(ycb::cloud::PacketToJsonBatch(p, start, json, {QStringLiteral("remark")}, QString()));
    const QJsonObject o = QJsonDocument::fromJson(json).array().first().toObject();
    EXPECT_EQ(o.value(QStringLiteral("name")), QStringLiteral("ab")) << "a string loses its line breaks";
    EXPECT_EQ(o.value(QStringLiteral("remark")), QStringLiteral("x\r\ny")) << "a memo keeps them";
    EXPECT_EQ(o.value(QStringLiteral("n")), QJsonValue(7));
    EXPECT_EQ(o.value(QStringLiteral("f")), QJsonValue(2.5));
    EXPECT_EQ(o.value(QStringLiteral("b")), QJsonValue(true));
    EXPECT_EQ(o.value(QStringLiteral("t")).toDouble(), double(local.toMSecsSinceEpoch()));
    const QString b64 = o.value(QStringLiteral("img")).toString();
    EXPECT_EQ(b64.indexOf(QStringLiteral("\r\n")), 76) << "MIME lines of 76";
    // fromBase64 skips characters outside its alphabet by default, so the line breaks need not be
    // removed before the bytes are compared.
    EXPECT_EQ(QByteArray::fromBase64(b64.toLatin1()), QByteArray(100, 'z'));
    // A null value is null in the JSON whatever the field type. The empty company id, in contrast,
    // adds no cid member at all, which the next check tells apart from a cid that is null or 0.
    EXPECT_TRUE(o.value(QStringLiteral("gone")).isNull());
    EXPECT_FALSE(o.contains(QStringLiteral("cid")));

    // Three rules in one body: the pairs keep their order, a pair with an empty value is left out,
    // and text is percent-encoded as UTF-8 with a blank as %20 and not as a plus sign. Leaving out
    // SQLAnd is what makes a delete without condition possible.
    EXPECT_EQ(ycb::cloud::CloudFormBody({{QStringLiteral("CID"), QStringLiteral("77")},
                                         {QStringLiteral("SQLAnd"), QString()},
                                         {QStringLiteral("tableName"), QStringLiteral("客户 & co")}}),
              QByteArray("CID=77&tableName=%E5%AE%A2%E6%88%B7%20%26%20co"));
    EXPECT_EQ(ycb::cloud::AppTimeToDateText(0), QStringLiteral("1970-01-01"));
    // 20000 days of 86400000 ms after 1970-01-01 is 2024-10-04. The cast comes first because the
    // product, 1728000000000, does not fit into 32 bits.
    EXPECT_EQ(ycb::cloud::AppTimeToDateText(qint64(20000) * 86400000), QStringLiteral("2024-10-04"));
}

class CloudSyncClient : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // An ASSERT inside a helper leaves only that helper. The wrapper ends SetUp too, so
        // nothing below runs without a logged-in client. The login has to come first because
        // setParam and SetAccountSetCloud go to the server.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, QStringLiteral("云同步")));
        // Points the module at the loopback gateway. No company key is stored here: a test that
        // needs the cloud calls loggedIn() or SetCompanyKey itself, and the tests without a key
        // count on that.
        setParam(QStringLiteral("CloudServiceAddress"), cloud.gw.url());
        ASSERT_EQ(module.SetAccountSetCloud(QString(), true), 0);
    }
    // Runs after each test built on this fixture, so a change that lets the key through fails even
    // where the test looks at something else. The two patterns are the form field of the login and
    // the part of the cookie in which the key follows a dash, as in "MRGS-KEY-1".
    void TearDown() override
    {
        // The company key stays on the server, which logs in: neither the login form nor the
        // session cookie that hold it comes back to the workstation.
        EXPECT_FALSE(repliesSent.contains("AppCompanyKey=KEY-1") || repliesSent.contains("-KEY-1"))
            << "the company key reached the workstation";
        stopClient();
    }

    // Writes the parameter through the server and then loads the parameters again on the client. A
    // module that is already logged in may have read its settings earlier, which is why some tests
    // set parameters first and build a new module afterwards.
    void setParam(const QString& name, const QString& value)
    {
        CallServer(1214, {name, value, QString(), 0});
        LoadSysParams();
    }

    // Runs on the worker, as the program does.
    bool inBackground(const std::function<bool()>& job)
    {
        // RunAndWait returns after the job has run, so the references to result and job stay valid
        // for the worker and the value is complete when it is returned. Starting with false makes
        // a job that never ran look like a failure.
        bool result = false;
        module.RunAndWait([&] { result = job(); });
        return result;
    }

    // Asking for the company id is what performs the login: with a stored key it sends one KEY268
    // post. Tests that call this therefore begin with a post already recorded, and they either
    // filter by key or empty cloud.posts before counting.
    void loggedIn()
    {
        ASSERT_EQ(module.SetCompanyKey(QStringLiteral("KEY-1")), 0);
        ASSERT_EQ(inBackground([this] { return !module.AppPublicCID().isEmpty(); }), true);
    }

    // Opens a second session on the same in-process server, so bills are entered and posted beside
    // the synchronising client and not through it. A failed login is reported but the client is
    // still returned.
    std::unique_ptr<posttest::BillClient> billClient()
    {
        auto c = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        EXPECT_TRUE(c->login());
        return c;
    }

    // Members are destroyed in reverse order: the module goes first, then the fake cloud it posts
    // to, then the home directory. Moving module above cloud would let the service disappear while
    // the module still exists.
    testsupport::ScopedHome home;
    FakeCloud cloud;
    TDataSynchroServer module;
};

TEST_F(CloudSyncClient, LoginWithTheCompanyKeyKeptOnTheServer)
{
    // No key stored: nothing is sent, every wrapper stays silent.
    EXPECT_TRUE(inBackground([this] { return module.AppPublicCID().isEmpty(); }));
    // With no key the call must leave both traces empty: no error text, since having no cloud is a
    // normal state, and no post, not even a login attempt.
    QString error;
    module.RunAndWait([&] { module.DeleteAppRows(QStringLiteral("tb_unit_info"), QString(), error); });
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(cloud.posts.isEmpty());

    ASSERT_EQ(module.SetCompanyKey(QStringLiteral("KEY-1")), 0);
    ASSERT_EQ(module.SetAccountSetCloud(QStringLiteral("   "), true), 0);
    EXPECT_EQ(inBackground([this] { return module.AppPublicCID() == QLatin1String("77"); }), true);
    // Exactly one login, although the key and the name were stored in separate calls: storing them
    // does not contact the cloud.
    ASSERT_EQ(cloud.postsTo(268).size(), 1);
    const FakeCloud::Post login = cloud.postsTo(268).first();
    EXPECT_EQ(login.fields.value(QStringLiteral("AppCompanyCDB")), QStringLiteral("默认公司")) << "a blank name is the default";
    EXPECT_EQ(login.fields.value(QStringLiteral("AppCompanyKey")), QStringLiteral("KEY-1"));
    // The cookie starts with the fixed prefix and the key and ends with a date and time. It is
    // kept in a variable because the delete below must send the identical text, time included; a
    // cookie built anew for each request would differ as soon as the clock moved on.
    const QString cookie = QString::fromUtf8(login.request.headers.value("cookie"));
    EXPECT_TRUE(cookie.startsWith(QStringLiteral("JSESSIONID=MRGS-KEY-1"))) << cookie.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("-\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(cookie).hasMatch());
    EXPECT_EQ(login.request.headers.value("user-agent"), "Mozilla/5.0");
    EXPECT_EQ(module.AppLoginSelfID(), QStringLiteral("00001")) << "a blank SelfID";
    EXPECT_TRUE(module.AppSynchroTimer()->isActive()) << "no sync person: the timer runs";
    // Ten minutes in milliseconds. This test sets no interval of its own.
    EXPECT_EQ(module.AppSynchroTimer()->interval(), 10 * 60000);

    // Every request carries the session cookie; a delete without condition sends no SQLAnd.
    module.RunAndWait([&] { module.DeleteAppRows(QStringLiteral("tb_unit_info"), QString(), error); });
    // value(0) yields an empty Post if nothing arrived, so the checks below fail with a message
    // instead of reading beyond the list.
    const FakeCloud::Post del = cloud.postsTo(261).value(0);
    EXPECT_EQ(del.fields.value(QStringLiteral("CID")), QStringLiteral("77"));
    EXPECT_FALSE(del.fields.contains(QStringLiteral("SQLAnd")));
    EXPECT_EQ(QString::fromUtf8(del.request.headers.value("cookie")), cookie);
    EXPECT_EQ(del.request.headers.value("content-type"), "application/x-www-form-urlencoded");

    // A refused key: the message, and the module is logged out.
    struct Case {
        const char* name;
        QByteArray answer;
        bool failing;
    } cases[] = {{"no id", R"J({"SelfID":"00002"})J", false}, {"service down", "", true}};
    // The first answer is valid JSON without an id and gives the bare message. In the second the
    // service returns 500, and the text must be longer than the bare message, so something about
    // the cause is appended. The size comparison checks both directions with one line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud.loginAnswer = c.answer;
        cloud.failing = c.failing;
        EXPECT_FALSE(inBackground([&] { return module.CheckCompanyKey(QStringLiteral("车宝"), error); }));
        EXPECT_TRUE(error.startsWith(QStringLiteral("校检公司密匙失败，请录入正确的公司密匙!")));
        EXPECT_EQ(c.failing, error.size() > QStringLiteral("校检公司密匙失败，请录入正确的公司密匙!").size());
    }
    // A key of 300 characters is turned down with a negative code. Callers compare the result with
    // 0, as the successful calls above do.
    EXPECT_EQ(module.SetCompanyKey(QString(300, QLatin1Char('k'))), -103);
}

TEST_F(CloudSyncClient, TimerFollowsTheSyncPersonAndTheInterval)
{
    // Read together, the rows give the rule. In mode 1 the timer runs for anyone when no person is
    // set, even with the automatic switch off; with a person set it needs both the switch and that
    // person to be the current user, here 00000. In mode 2 it stays off. The interval has a floor
    // of 5 minutes: "2" and the unreadable "abc" both give 5, and it is set even when the timer is
    // not started.
    struct Case {
        const char* name;
        bool autoSynchro;
        QString mode, person, interval;
        bool active;
        int minutes;
    } cases[] = {
        {"another user syncs", true, QStringLiteral("1"), QStringLiteral("00009"), QStringLiteral("30"), false, 30},
        {"this user syncs", true, QStringLiteral("1"), QStringLiteral("00000"), QStringLiteral("abc"), true, 5},
        {"anyone", true, QStringLiteral("1"), QString(), QStringLiteral("2"), true, 5},
        {"automatic off, anyone", false, QStringLiteral("1"), QString(), QStringLiteral("60"), true, 60},
        {"automatic off, this user", false, QStringLiteral("1"), QStringLiteral("00000"), QStringLiteral("10"), false, 10},
        {"server mode, this user", true, QStringLiteral("2"), QStringLiteral("00000"), QStringLiteral("10"), false, 10},
    };
    ASSERT_EQ(module.SetCompanyKey(QStringLiteral("KEY-1")), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(module.SetAccountSetCloud(QString(), c.autoSynchro), 0);
        setParam(QStringLiteral("AppSynchroMode"), c.mode);
        setParam(QStringLiteral("AppSynchroPersonID"), c.person);
        setParam(QStringLiteral("AppDownInterval"), c.interval);
        // A new module for each case, built after the parameters are stored, so no login or
        // setting from the previous case is carried over. The line below triggers its login, and
        // only then do the timer and the switches have meaningful values.
        TDataSynchroServer m;
        ASSERT_FALSE(inBackground([&] { return m.AppPublicCID().isEmpty(); }));
        EXPECT_EQ(m.AppSynchroTimer()->isActive(), c.active);
        EXPECT_EQ(m.AppSynchroTimer()->interval(), c.minutes * 60000);
        EXPECT_EQ(m.AutoSynchro(), c.autoSynchro);
        EXPECT_EQ(m.SynchroMode(), c.mode.toInt());
    }
}

TEST_F(CloudSyncClient, ManyRowsGoInThreePosts)
{
    ASSERT_NO_FATAL_FAILURE(loggedIn());
    // Inserts customers 90001 to 92500, named C1 to C2500. The leading 9 and the IndexID starting
    // above 100000 set them apart from other rows. No master data is seeded in this test, so the
    // 2500 rows are the whole upload.
    ASSERT_TRUE(db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                                        "INSERT INTO AAAAABY(SelfID, ParentID, LongName, NodeSum, isClient, IndexID) "
                                        "SELECT printf('9%04d', i), '00000', 'C' || i, 0, 1, 100000 + i FROM n")));
    QString error;
    module.RunAndWait([&] { module.UploadMasterRows(QStringLiteral("tb_customer_info"), QString(), error); });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QList<FakeCloud::Post> posts = cloud.postsTo(260);
    ASSERT_EQ(posts.size(), 3);
    QList<int> sizes;
    for (const FakeCloud::Post& p : posts) {
        sizes << int(QJsonDocument::fromJson(p.fields.value(QStringLiteral("tableData")).toUtf8()).array().size());
        EXPECT_EQ(p.fields.value(QStringLiteral("tableName")), QStringLiteral("tb_customer_info"));
    }
    // The same split as in the batch test, now seen from the receiving side. The check after it,
    // that the last stored row is C2500, shows that the batches arrive in order and that the short
    // one is not dropped.
    EXPECT_EQ(sizes, (QList<int>{1002, 1002, 496}));
    EXPECT_EQ(cloud.tables.value(QStringLiteral("tb_customer_info")).last().value(QStringLiteral("Client_Name")),
              QStringLiteral("C2500"));

    // A table without rows still posts once, with an empty batch.
    module.RunAndWait([&] { module.UploadMasterRows(QStringLiteral("tb_shop_info"), QString(), error); });
    // Four in total, because the three posts of the customers are still in the list; the new one
    // is the last.
    ASSERT_EQ(cloud.postsTo(260).size(), 4);
    EXPECT_EQ(cloud.postsTo(260).last().fields.value(QStringLiteral("tableData")), QStringLiteral("[]"));
}

TEST_F(CloudSyncClient, PostedBillsGoUpAndAreMarked)
{
    ASSERT_NO_FATAL_FAILURE(loggedIn());
    const posttest::MasterData md = posttest::seedAccountSet(*db, 1);
    auto bills = billClient();
    // The two bills differ in type and in origin: a purchase of 10 pieces of type 112, later
    // flagged as mobile, and a sale of 2 pieces of type 115. Both are posted, so only the flag can
    // explain why the sweep takes one and leaves the other.
    const qint64 bought = bills->saveMaster(112, 3, md.supplier, md.warehouse, 100);
    ASSERT_GE(bills->saveGoodsLine(bought, 112, md.supplier, md.warehouse, posttest::GoodsLine{md.goods[0], 10, 10, 100}), 0);
    ASSERT_EQ(bills->post(bought, 112).code, 0);
    const qint64 sold = bills->saveMaster(115, 3, md.customer, md.warehouse, 40);
    ASSERT_GE(bills->saveGoodsLine(sold, 115, md.customer, md.warehouse, posttest::GoodsLine{md.goods[0], 2, 20, 40}), 0);
    ASSERT_EQ(bills->post(sold, 115).code, 0);
    // A bill that came from the mobile never goes back up.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABG SET IsMobileBill = 1 WHERE BillID = %1").arg(bought)));
    // Reads the mark from the database each time it is called, so it shows what the server stored
    // and not what the module believes.
    const auto marked = [this](qint64 id) { return scalar(QStringLiteral("SELECT IsUpAppData FROM AAAAABG WHERE BillID = %1").arg(id)).toInt(); };

    // The service is down: nothing is marked, the next sweep sends it again.
    cloud.failing = true;
    module.RunAndWait([this] { module.UploadPendingBills(); });
    EXPECT_EQ(marked(sold), 0);
    cloud.failing = false;
    // Removes the posts of the failed sweep, which were recorded too. Without this the list of
    // tables below would also contain the refused attempts.
    cloud.posts.clear();
    module.RunAndWait([this] { module.UploadPendingBills(); });
    EXPECT_EQ(marked(sold), 1);
    EXPECT_EQ(marked(bought), 0);
    QStringList tables;
    for (const FakeCloud::Post& p : cloud.postsTo(260))
        tables << p.fields.value(QStringLiteral("tableName"));
    // Three uploads in a fixed order: the head, its lines, then the payment records. One KEY270
    // notice with the bill id follows for the bill as a whole, marked S for a sale; the purchase
    // in a later test is announced with B.
    EXPECT_EQ(tables, (QStringList{QStringLiteral("tb_sale_info"), QStringLiteral("tb_sale_detail"), QStringLiteral("tb_pay_records")}));
    ASSERT_EQ(cloud.postsTo(270).size(), 1);
    EXPECT_EQ(cloud.postsTo(270).first().fields.value(QStringLiteral("Table")), QStringLiteral("S"));
    EXPECT_EQ(cloud.postsTo(270).first().fields.value(QStringLiteral("BillID")), QString::number(sold));
    const QJsonObject head = cloud.tables.value(QStringLiteral("tb_sale_info")).value(0);
    EXPECT_EQ(head.value(QStringLiteral("cid")), QJsonValue(77));
    EXPECT_EQ(head.value(QStringLiteral("BillID")).toInteger(), sold);
    EXPECT_EQ(cloud.tables.value(QStringLiteral("tb_sale_detail")).value(0).value(QStringLiteral("quantity")).toDouble(), 2);
    cloud.posts.clear();
    module.RunAndWait([this] { module.UploadPendingBills(); });
    EXPECT_TRUE(cloud.postsTo(260).isEmpty()) << "a marked bill is not sent again";

    // The full upload sends the range, marks every bill and takes the set off the upload queue;
    // clearing empties the 34 tables.
    QString openError;
    // The upload queue lies in the master database, not in the account set, so it is opened here
    // on its own. The second row, for another set, shows that the full upload removes only the
    // entry of the set it has sent.
    const auto master = store::Db::open(dir.filePath(QStringLiteral("master.db")), &openError);
    ASSERT_TRUE(master) << openError.toStdString();
    ASSERT_TRUE(master->exec(QStringLiteral("INSERT INTO UploadAppServer(DataBase, Vocation) VALUES('demo', 'QX'), ('other', 'QX')")));
    cloud.posts.clear();
    module.RunAndWait([this] {
        // The later date is passed first. The leading false leaves the users out, which is why no
        // KEY271 post is expected below.
        module.UploadAllData(false, QStringLiteral("2999-12-31"), QStringLiteral("2000-01-01"));
    });
    // The purchase flagged as mobile is marked now as well: the full upload does not make the
    // exception that the sweep made above.
    EXPECT_EQ(marked(bought), 1);
    EXPECT_EQ(store::scalar(master->handle(), QStringLiteral("SELECT GROUP_CONCAT(DataBase) FROM UploadAppServer")).toString(),
              QStringLiteral("other"));
    EXPECT_EQ(cloud.postsTo(272).value(0).fields.value(QStringLiteral("SelfID")), QStringLiteral("00001"));
    EXPECT_EQ(cloud.postsTo(270).value(0).fields.value(QStringLiteral("Table")), QStringLiteral("All"));
    EXPECT_TRUE(cloud.postsTo(271).isEmpty()) << "users stay when not asked for";
    cloud.posts.clear();
    QString error;
    module.RunAndWait([&] { module.ClearAllData(error); });
    // One delete post for each table. A table added to the clearing changes this number.
    EXPECT_EQ(cloud.postsTo(261).size(), 34);
}

TEST_F(CloudSyncClient, DownloadTwiceDuplicatesNothing)
{
    ASSERT_NO_FATAL_FAILURE(loggedIn());
    const posttest::MasterData md = posttest::seedAccountSet(*db, 1);
    // The cloud side of one complete run. Rows refer to each other in different ways: the goods
    // name their unit by its text, the colour points to its group by the cloud id 11, and bill
    // lines and heads share the order number. No row has a stamp, so all are offered for download.
    cloud.tables[QStringLiteral("tb_unit_info")] = {cloudRow(R"J({"id":1,"name":"箱"})J")};
    cloud.tables[QStringLiteral("tb_customer_info")] = {
        cloudRow(R"J({"id":5,"client_name":"手机客户一二三四五六七八九十","cellphone":"13900000000","remark":"r"})J")};
    // Byte 26 would begin a double-byte character: the code keeps 25 bytes.
    cloud.tables[QStringLiteral("tb_customer_info")].append(cloudRow(R"J({"id":7,"client_name":"A手机一二三四五六七八九十壹贰"})J"));
    cloud.tables[QStringLiteral("tb_supplier_info")] = {cloudRow(R"J({"id":6,"supplier_name":"手机供应商","Handler":"王"})J")};
    cloud.tables[QStringLiteral("tb_color_group")] = {cloudRow(R"J({"id":11,"name":"春色"})J")};
    cloud.tables[QStringLiteral("tb_color_info")] = {cloudRow(R"J({"id":12,"name":"桃红","WareID":"","color_group_id":11})J")};
    cloud.tables[QStringLiteral("tb_storehouse_info")] = {cloudRow(R"J({"id":8,"storehouse_name":"手机仓"})J")};
    cloud.tables[QStringLiteral("tb_goods_info")] = {
        cloudRow(R"J({"id":9,"name":"手机商品","goods_sn":"M9","bar_code":"690001","unit":"箱","retail_price_area":12.5,"trade_price":10})J")};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The first arg call fills %1 to %3 together and the second fills the lowest number left, %4.
    // It does not matter that %4 stands before %3 in the text. The ids come from the seeded
    // account set, as the mobile would send records it had received earlier.
    const QString sale = QStringLiteral(R"J({"id":31,"orders_sn":"XS-M-1","item_type":1,"ClientID":"%1","StockID":"%2",
        "PersonID":"00000","AuditingManID":"00000","total_amount":30,"discount":100,"state":2,"business_time":%4,
        "AccountID":"%3","already_paid":30})J").arg(md.customer, md.warehouse, posttest::kCash).arg(now);
    cloud.tables[QStringLiteral("tb_sale_info")] = {cloudRow(sale.toUtf8().constData())};
    const QString line = QStringLiteral(R"J({"id":41,"orders_sn":"XS-M-1","WareID":"%1","quantity":3,"price":10,"amount":30,
        "true_price":10,"true_amount":30,"discount":100,"UnitRate":1})J").arg(md.goods[0]);
    cloud.tables[QStringLiteral("tb_sale_detail")] = {cloudRow(line.toUtf8().constData())};
    const QString receipt = QStringLiteral(R"J({"id":51,"business_sn":"SK-M-1","BillType":171,"ClientID":"%1","AuditingManID":"00000",
        "AccountID":"%2","real_amount":8,"create_time":%3,"state":2})J").arg(md.customer, posttest::kCash).arg(now);
    cloud.tables[QStringLiteral("tb_pay_records")] = {cloudRow(receipt.toUtf8().constData())};

    // The stock the mobile sold from.
    auto bills = billClient();
    // Ten pieces posted through the ordinary client. The sale of three from the mobile then leaves
    // 10 - 3 = 7, which is checked at the end. This bill is not flagged as mobile and stays out of
    // the counts.
    const qint64 bought = bills->saveMaster(112, 3, md.supplier, md.warehouse, 100);
    ASSERT_GE(bills->saveGoodsLine(bought, 112, md.supplier, md.warehouse, posttest::GoodsLine{md.goods[0], 10, 10, 100}), 0);
    ASSERT_EQ(bills->post(bought, 112).code, 0);

    // One text with the number of units, partners, warehouses, goods and mobile bills. The
    // expected 1|2|1|1|2 has two partners, the customer and the supplier, since the name beginning
    // with A does not fit the pattern, and two bills, the sale and the receipt.
    const auto counts = [this] {
        return scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAAFN WHERE LongName = '箱') || '|' || "
                                     "(SELECT COUNT(*) FROM AAAAABY WHERE LongName LIKE '手机%') || '|' || "
                                     "(SELECT COUNT(*) FROM AAAAAEO WHERE LongName = '手机仓') || '|' || "
                                     "(SELECT COUNT(*) FROM AAAAAFT WHERE LongName = '手机商品') || '|' || "
                                     "(SELECT COUNT(*) FROM AAAAABG WHERE IsMobileBill = 1)"))
            .toString();
    };
    // The first stamps are lost on the way: the record of taken rows keeps the second run from
    // creating them again.
    cloud.lostStamps = 3;
    EXPECT_TRUE(inBackground([this] { return module.DownloadBills(); }));
    EXPECT_EQ(counts(), QStringLiteral("1|2|1|1|2"));
    // The fake offers the rows with lost stamps again, as they still look new. The second run must
    // recognise them as taken and only repeat the stamp; the loop below proves that the stamps
    // have arrived by now.
    EXPECT_TRUE(inBackground([this] { return module.DownloadBills(); }));
    EXPECT_EQ(counts(), QStringLiteral("1|2|1|1|2")) << "a second run duplicates nothing";
    for (const char* t : {"tb_unit_info", "tb_customer_info", "tb_supplier_info", "tb_storehouse_info", "tb_goods_info"})
        EXPECT_FALSE(cloud.tables.value(QString::fromLatin1(t)).first().value(QStringLiteral("SelfID")).toString().isEmpty()) << t;

    // The records as the mobile sent them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAABY WHERE LongName LIKE '手机客户%'")).toString(),
              QStringLiteral("手机客户一二三四五六七八九十").left(13))
        << "a code of the first 26 bytes";
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAABY WHERE LongName LIKE 'A手机%'")).toString(),
              QStringLiteral("A手机一二三四五六七八九十"));
    // Customers and suppliers share one table and are told apart by isClient: the uploaded
    // customers of an earlier test carry 1, the supplier taken here gets 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT isClient FROM AAAAABY WHERE LongName = '手机供应商'")).toInt(), 2);
    // A group taken in the same run: the cloud colours point at the local group; the colour
    // itself sits under the root, linked to its (here empty) goods.
    const QString group = scalar(QStringLiteral("SELECT SelfID FROM AAAAACB WHERE LongName = '春色'")).toString();
    ASSERT_FALSE(group.isEmpty());
    // The seeded colour row only had color_group_id, so a GroupID can only have come from a stamp
    // post. It holds the local SelfID of the group, not the cloud id 11.
    EXPECT_EQ(cloud.tables.value(QStringLiteral("tb_color_info")).first().value(QStringLiteral("GroupID")).toString(), group);
    const QString colour = scalar(QStringLiteral("SELECT SelfID FROM AAAAACC WHERE LongName = '桃红'")).toString();
    ASSERT_FALSE(colour.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIA WHERE WareID = '' AND ColorID = '%1'").arg(colour)).toInt(), 1);
    // The join proves that the unit text of the goods was turned into the id of the unit created
    // in the same run. If goods were taken before units, there would be no unit of that name to
    // link to.
    EXPECT_EQ(scalar(QStringLiteral("SELECT U.LongName || '|' || W.BarCode FROM AAAAAFT W JOIN AAAAAFN U ON U.SelfID = W.UnitID "
                             "WHERE W.LongName = '手机商品'")).toString(),
              QStringLiteral("箱|690001"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PriceRetail FROM AAAAAFT WHERE LongName = '手机商品'")).toDouble(), 12.5);

    // The sale posted with its lines, stock moved; the receipt posted; the cloud bills stamped.
    const qint64 saleId = cloud.tables.value(QStringLiteral("tb_sale_info")).first().value(QStringLiteral("BillID")).toString().toLongLong();
    ASSERT_GT(saleId, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft || '|' || BillType || '|' || Summary || '|' || Number FROM AAAAABG WHERE BillID = %1")
                         .arg(saleId))
                  .toString(),
              QStringLiteral("2|115|手机制单|XS-M-1"));
    // 10 bought less 3 sold. Together with Draft 2 this shows that the bill was really posted and
    // that the second run did not take the goods out again.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(md.goods[0])).toDouble(), 7);
    EXPECT_EQ(cloud.tables.value(QStringLiteral("tb_sale_detail")).first().value(QStringLiteral("BillID")).toString().toLongLong(), saleId);
    const qint64 receiptId =
        cloud.tables.value(QStringLiteral("tb_pay_records")).first().value(QStringLiteral("BillID")).toString().toLongLong();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft || '|' || BillType FROM AAAAABG WHERE BillID = %1").arg(receiptId)).toString(),
              QStringLiteral("2|171"));
}

TEST_F(CloudSyncClient, ColourSizeRowsOfOneGoodsMakeOneLine)
{
    ASSERT_NO_FATAL_FAILURE(loggedIn());
    // Set on the fixture's own module before the download. Each test gets a new fixture, so the
    // edition does not reach other tests.
    module.EditionCode = QStringLiteral("FZ");
    const posttest::MasterData md = posttest::seedAccountSet(*db, 2);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACC(SelfID, ParentID, LongName) VALUES('C1', '00000', '红'), ('C2', '00000', '蓝');"
                                        "INSERT INTO AAAAAEC(SelfID, ParentID, LongName) VALUES('S1', '00000', 'M'), ('S2', '00000', 'L');")));
    auto bills = billClient();
    for (const QString& goods : md.goods) {
        const qint64 bought = bills->saveMaster(112, 3, md.supplier, md.warehouse, 100);
        ASSERT_GE(bills->saveGoodsLine(bought, 112, md.supplier, md.warehouse, posttest::GoodsLine{goods, 10, 10, 100}), 0);
        ASSERT_EQ(bills->post(bought, 112).code, 0);
    }
    cloud.tables[QStringLiteral("tb_sale_info")] = {cloudRow(QStringLiteral(R"J({"id":1,"orders_sn":"XS-CS-1","item_type":1,
        "ClientID":"%1","StockID":"%2","PersonID":"00000","AuditingManID":"00000","total_amount":70,"discount":100,"state":2,
        "business_time":%3,"AccountID":"%4","already_paid":0})J")
                                                            .arg(md.customer, md.warehouse)
                                                            .arg(QDateTime::currentMSecsSinceEpoch())
                                                            .arg(posttest::kCash)
                                                            .toUtf8()
                                                            .constData())};
    // Three rows of the first goods, one of the second, one more of the first.
    const struct {
        int goods;
        const char *colour, *size;
        int quantity;
    } cells[] = {{0, "C1", "S1", 1}, {0, "C1", "S2", 2}, {0, "C2", "S1", 3}, {1, "C2", "S2", 4}, {0, "C2", "S2", 5}};
    int id = 10;
    for (const auto& c : cells)
        cloud.tables[QStringLiteral("tb_sale_detail")].append(cloudRow(
            QStringLiteral(R"J({"id":%1,"orders_sn":"XS-CS-1","WareID":"%2","ColorID":"%3","SizeID":"%4","quantity":%5,"price":5,
                "amount":%6,"true_price":5,"true_amount":%6,"discount":100,"UnitRate":1})J")
                .arg(id++)
                .arg(md.goods[c.goods], QString::fromLatin1(c.colour), QString::fromLatin1(c.size))
                .arg(c.quantity)
                .arg(c.quantity * 5)
                .toUtf8()
                .constData()));
    EXPECT_TRUE(inBackground([this] { return module.DownloadBills(); }));
    const qint64 bill = cloud.tables.value(QStringLiteral("tb_sale_info")).first().value(QStringLiteral("BillID")).toString().toLongLong();
    ASSERT_GT(bill, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = %1").arg(bill)).toInt(), 2);
    // Sorted by detail id, so the text also shows the order in which the lines were written.
    // Adding up all rows of one goods, wherever they stand, would give two lines with -11 and -4
    // instead of three.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(q, ',') FROM (SELECT Quantity || '/' || SumTo AS q FROM AAAAABB "
                                    "WHERE BillID = %1 AND Orientation = 1001 ORDER BY BillDetailID)")
                         .arg(bill))
                  .toString(),
              QStringLiteral("-6.0/-30.0,-4.0/-20.0,-5.0/-25.0"))
        << "a run of one goods is one line of the summed quantity (issued: negative); a goods met again starts a new line";
    // The single colour and size cells are kept beside the summed lines: five rows with 1 + 2 + 3
    // + 4 + 5 = 15 pieces. They are stored as positive quantities, although the lines of this
    // issue are negative.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || '/' || SUM(Quantity) FROM AAAAABC WHERE BillID = %1").arg(bill)).toString(),
              QStringLiteral("5/15.0"));
}

TEST_F(CloudSyncClient, TransferOrderFindsItsLinesByStoreOrderNumber)
{
    ASSERT_NO_FATAL_FAILURE(loggedIn());
    const posttest::MasterData md = posttest::seedAccountSet(*db, 1);
    QString branch;
    // Creates the receiving warehouse and puts its new id into branch. The seeded warehouse holds
    // the stock and is the issuing side.
    schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("分仓")}},
                          &branch);
    auto bills = billClient();
    const qint64 bought = bills->saveMaster(112, 3, md.supplier, md.warehouse, 100);
    ASSERT_GE(bills->saveGoodsLine(bought, 112, md.supplier, md.warehouse, posttest::GoodsLine{md.goods[0], 10, 10, 100}), 0);
    ASSERT_EQ(bills->post(bought, 112).code, 0);
    // The transfer heads filter on status: without a state member the summary says draft.
    cloud.tables[QStringLiteral("tb_transfer_order")] = {cloudRow(QStringLiteral(R"J({"id":61,"order_no":"DB-M-1","InStockID":"%1",
        "OutStockID":"%2","AuditingManID":"00000","total_amount":40,"status":2,"business_time":%3,"AccountID":"%4"})J")
                                                                 .arg(branch, md.warehouse)
                                                                 .arg(QDateTime::currentMSecsSinceEpoch())
                                                                 .arg(posttest::kCash)
                                                                 .toUtf8()
                                                                 .constData())};
    // The lines are tied to their head by store_order_no, which here equals the head's order_no.
    // The quantity of 99 is a decoy: if the wrong member were read, 99 pieces would move instead
    // of 4.
    cloud.tables[QStringLiteral("tb_transfer_order_detail")] = {
        cloudRow(QStringLiteral(R"J({"id":62,"store_order_no":"DB-M-1","WareID":"%1","transfer_number":4,"quantity":99,"price":10,
            "amount":40,"true_price":10,"true_amount":40,"discount":100,"UnitRate":1})J").arg(md.goods[0]).toUtf8().constData())};
    EXPECT_TRUE(inBackground([this] { return module.DownloadBills(); }));
    const qint64 bill =
        cloud.tables.value(QStringLiteral("tb_transfer_order")).first().value(QStringLiteral("BillID")).toString().toLongLong();
    ASSERT_GT(bill, 0);
    EXPECT_EQ(cloud.tables.value(QStringLiteral("tb_transfer_order_detail")).first().value(QStringLiteral("BillID")).toString().toLongLong(),
              bill);
    // The receiving warehouse is stored as StockID and the issuing one as StockID2. Exchanging the
    // two would turn the movement round, which the stock checks below would also show. The summary
    // says draft, yet the bill is posted, as Draft 2 proves: the summary text does not decide the
    // posting.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillType || '|' || Summary || '|' || StockID || '|' || StockID2 FROM AAAAABG WHERE BillID = %1")
                         .arg(bill))
                  .toString(),
              QStringLiteral("136|手机草稿|%1|%2").arg(branch, md.warehouse));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = %1").arg(bill)).toInt(), 2);
    // IFNULL lets a warehouse without stock rows read as 0 instead of null. Of the 10 pieces
    // bought, 4 now lie in the branch and 6 remain.
    const QString stockOf = QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1' AND StockID = '%2'");
    EXPECT_DOUBLE_EQ(scalar(stockOf.arg(md.goods[0], branch)).toDouble(), 4) << "the transfer_number moved, not the quantity";
    EXPECT_DOUBLE_EQ(scalar(stockOf.arg(md.goods[0], md.warehouse)).toDouble(), 6);
}

TEST_F(CloudSyncClient, GoodsWhosePricesFailIsNotCreatedTwice)
{
    ASSERT_NO_FATAL_FAILURE(loggedIn());
    // A clerk who may synchronise and add goods but not change prices runs the download.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00031', ?, ?)"));
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{308, 2}, {596, 1}})});
    // An INSERT yields no row, so the result of step() alone does not tell success from failure;
    // an empty error text is accepted as success too.
    ASSERT_TRUE(ins.step() || ins.error().isEmpty());
    ASSERT_EQ(LoginOperator(QStringLiteral("00031"), QStringLiteral("pw")), 0);
    // The login changes the user on the server side of the session; the client's own record of who
    // is working is set by hand to match.
    LoginContext().UserID = QStringLiteral("00031");
    cloud.tables[QStringLiteral("tb_goods_info")] = {cloudRow(R"J({"id":9,"name":"云商品","goods_sn":"Y9","retail_price_area":3})J")};
    // Both runs must fail, since the prices are refused each time, but the goods created by the
    // first run must be found again by the second. The count is therefore checked after each run,
    // not just at the end.
    for (int run = 0; run < 2; ++run) {
        EXPECT_FALSE(inBackground([this] { return module.DownloadBills(); })) << run;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE LongName = '云商品'")).toInt(), 1) << run;
    }
    EXPECT_TRUE(cloud.tables.value(QStringLiteral("tb_goods_info")).first().value(QStringLiteral("SelfID")).toString().isEmpty())
        << "not stamped while its prices are missing";
}

TEST_F(CloudSyncClient, RowThatCannotBeReadEndsTheDownloadQuietly)
{
    // Without a key the whole run sends nothing and ends well.
    EXPECT_TRUE(inBackground([this] { return module.DownloadBills(); }));
    EXPECT_TRUE(cloud.posts.isEmpty());

    ASSERT_NO_FATAL_FAILURE(loggedIn());
    // The unit id "x1" is not a number, which makes the row unreadable. The receipt seeded after
    // it is only there to show that bills are not asked for once master data has failed: the
    // KEY267 selection must not be sent at all.
    cloud.tables[QStringLiteral("tb_unit_info")] = {cloudRow(R"J({"id":"x1","name":"坏"})J")};
    cloud.tables[QStringLiteral("tb_pay_records")] = {cloudRow(R"J({"id":51,"business_sn":"SK-M-9","BillType":171})J")};
    EXPECT_FALSE(inBackground([this] { return module.DownloadBills(); }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFN WHERE LongName = '坏'")).toInt(), 0);
    EXPECT_TRUE(cloud.postsTo(267).isEmpty()) << "no bills after the master data failed";
}

TEST_F(CloudSyncClient, BillWithFailingLinesStaysOpenAndLeavesNoDraft)
{
    ASSERT_NO_FATAL_FAILURE(loggedIn());
    // The parameter is stored before the second module exists, and that module performs its own
    // login at its first use. The fixture's module has already logged in, so it is not used for
    // the download here.
    setParam(QStringLiteral("AutoBillTransfer"), QStringLiteral("False"));
    TDataSynchroServer m;
    const posttest::MasterData md = posttest::seedAccountSet(*db, 1);
    // Two purchase heads that differ only in id and number. The line of the first names goods that
    // do not exist, the line of the second is complete, so one run shows both the rejected and the
    // accepted bill.
    cloud.tables[QStringLiteral("tb_purchase_info")] = {cloudRow(QStringLiteral(R"J({"id":3,"purchase_sn":"CG-M-1","item_type":1,
        "ClientID":"%1","StockID":"%2","AuditingManID":"00000","total_amount":5,"state":1,"business_time":0})J")
                                                                  .arg(md.supplier, md.warehouse)
                                                                  .toUtf8()
                                                                  .constData()),
                                                         cloudRow(QStringLiteral(R"J({"id":4,"purchase_sn":"CG-M-2","item_type":1,
        "ClientID":"%1","StockID":"%2","AuditingManID":"00000","total_amount":5,"state":1,"business_time":0})J")
                                                                  .arg(md.supplier, md.warehouse)
                                                                  .toUtf8()
                                                                  .constData())};
    cloud.tables[QStringLiteral("tb_purchase_detail")] = {
        cloudRow(R"J({"id":1,"purchase_sn":"CG-M-1","WareID":"no-such-goods","quantity":1,"price":5,"amount":5,"UnitRate":1})J"),
        cloudRow(QStringLiteral(R"J({"id":2,"purchase_sn":"CG-M-2","WareID":"%1","quantity":1,"price":5,"amount":5,"true_price":5,
            "true_amount":5,"discount":100,"UnitRate":1})J").arg(md.goods[0]).toUtf8().constData())};
    // The run as a whole succeeds although one bill could not be taken. This differs from a
    // failure in the master data, which ends the download with false: a bill with bad lines is
    // left out and the next one is still processed.
    EXPECT_TRUE(inBackground([&] { return m.DownloadBills(); }));
    const QList<QJsonObject> heads = cloud.tables.value(QStringLiteral("tb_purchase_info"));
    EXPECT_TRUE(heads[0].value(QStringLiteral("BillID")).toString().isEmpty()) << "its lines failed: open for the next run";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Number = 'CG-M-1'")).toInt(), 0) << "the draft is gone";
    // The stamp is set even though the bill remains a draft: it records that the bill has been
    // taken, not that it has been posted.
    const qint64 draft = heads[1].value(QStringLiteral("BillID")).toString().toLongLong();
    ASSERT_GT(draft, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft || '|' || Summary FROM AAAAABG WHERE BillID = %1").arg(draft)).toString(),
              QStringLiteral("1|手机草稿"))
        << "AutoBillTransfer off: a draft";
}

TEST_F(CloudSyncClient, SecondWorkstationWaitsOnTheLock)
{
    ASSERT_NO_FATAL_FAILURE(loggedIn());
    cloud.tables[QStringLiteral("tb_unit_info")] = {cloudRow(R"J({"id":1,"name":"盒"})J")};
    // Another workstation is synchronising.
    wire::InProcessChannel holder(srv->openInProcessSession());
    // The last argument of each call is the place for the result, so the lambda returns the last
    // value of the reply. A reply with an error or without values gives -999, which the checks
    // against 0 reject.
    const auto named = [&holder](const QString& name, const QVariantList& args) {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = name;
        q.args = args;
        const wire::Reply r = holder.call(q);
        return r.error.isEmpty() && !r.args.isEmpty() ? r.args.last().toLongLong() : -999;
    };
    ASSERT_EQ(named(QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0}), 0);
    ASSERT_EQ(named(QStringLiteral("ChangeDataBase"), {posttest::kSet, QString(), QString(), 0}), 0);
    ASSERT_EQ(named(QStringLiteral("LoginOperator"), {QStringLiteral("00000"), QString(), 0}), 0);
    // The first argument takes the lock with 1 and gives it back with 0. While it is held here,
    // the cycle below must return false without a single post, not even a selection.
    ASSERT_EQ(named(QStringLiteral("SrvCloudSyncLock"), {1, 0}), 0);

    cloud.posts.clear();
    EXPECT_FALSE(inBackground([this] { return module.RunAutoCycle(); }));
    EXPECT_TRUE(cloud.posts.isEmpty()) << "this workstation waits: nothing is sent";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFN WHERE LongName = '盒'")).toInt(), 0);

    ASSERT_EQ(named(QStringLiteral("SrvCloudSyncLock"), {0, 0}), 0);
    EXPECT_TRUE(inBackground([this] { return module.RunAutoCycle(); }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFN WHERE LongName = '盒'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'AllowAutoSynchro'")).toString(), QStringLiteral("False"))
        << "given back after the cycle";

    // The timer's tick runs the same cycle on the worker while the window stays responsive.
    cloud.tables[QStringLiteral("tb_unit_info")].append(cloudRow(R"J({"id":2,"name":"袋"})J"));
    // A short interval makes the tick come at once. The timer belongs to the main thread, so the
    // loop has to process events both for the tick itself and for the calls that the worker hands
    // back; a plain sleep would leave the cycle waiting. The limit of ten seconds turns a hang
    // into a failed check.
    module.AppSynchroTimer()->setInterval(10);
    module.AppSynchroTimer()->start();
    QElapsedTimer waited;
    waited.start();
    while (scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFN WHERE LongName = '袋'")).toInt() == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Stopped first, so that no further tick queues another cycle. The empty job then waits for a
    // cycle still under way, and only after that is the count final.
    module.AppSynchroTimer()->stop();
    module.RunAndWait([] {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFN WHERE LongName = '袋'")).toInt(), 1);
}

TEST_F(CloudSyncClient, EntryPointsForPostedBillsAndAddedRecords)
{
    // Only the key is stored, without a login through the fixture's module: the functions below
    // use the shared module of the program, which fetches its own login from the server.
    ASSERT_EQ(module.SetCompanyKey(QStringLiteral("KEY-1")), 0);
    const posttest::MasterData md = posttest::seedAccountSet(*db, 1);
    auto bills = billClient();
    const qint64 bought = bills->saveMaster(112, 3, md.supplier, md.warehouse, 100);
    ASSERT_GE(bills->saveGoodsLine(bought, 112, md.supplier, md.warehouse, posttest::GoodsLine{md.goods[0], 10, 10, 100}), 0);
    ASSERT_EQ(bills->post(bought, 112).code, 0);
    ycb::cloud::UploadPostedBill(bought, 112, 0);
    ycb::cloud::UploadAddedRecord(QStringLiteral("tb_supplier_info"), md.supplier);
    // An empty job on the shared module comes after the work already queued there, so when it
    // returns both uploads are finished. Checking the tables without it would race against the
    // worker.
    ycb::cloud::DataSynchroServer().RunAndWait([] {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsUpAppData FROM AAAAABG WHERE BillID = %1").arg(bought)).toInt(), 1);
    ASSERT_EQ(cloud.postsTo(270).size(), 1);
    EXPECT_EQ(cloud.postsTo(270).first().fields.value(QStringLiteral("Table")), QStringLiteral("B"));
    const QList<QJsonObject> suppliers = cloud.tables.value(QStringLiteral("tb_supplier_info"));
    ASSERT_EQ(suppliers.size(), 1);
    EXPECT_EQ(suppliers.first().value(QStringLiteral("SelfID")).toString(), md.supplier);
    // The only bill of this supplier is the purchase of 100, so the whole amount is owed. This
    // needs the bill to be posted before the record is uploaded.
    EXPECT_DOUBLE_EQ(suppliers.first().value(QStringLiteral("balance")).toDouble(), 100) << "payables less receivables";
    EXPECT_EQ(cloud.postsTo(264).size(), 1) << "the refresh notice";
}

TEST_F(CloudSyncClient, JobsRunOneAtATimeOffTheMainThread)
{
    // Both lists are written on the worker without a lock. That works because the jobs run one
    // after another and the lists are read only after RunAndWait has returned.
    QList<int> order;
    QList<bool> offMain;
    QThread* const main = QThread::currentThread();
    for (int i = 0; i < 3; ++i)
        module.RunInBackground(
            [&, i] {
                // The pause makes the order meaningful: if the jobs ran side by side or the
                // waiting job overtook them, 99 would come before some of the numbers. i is
                // captured by value because the loop has moved on by the time a job runs.
                offMain << (QThread::currentThread() != main);
                QThread::msleep(20);
                order << i;
            });
    module.RunAndWait([&] { order << 99; });
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 99}));
    EXPECT_EQ(offMain, (QList<bool>{true, true, true}));
    EXPECT_FALSE(module.Busy());

    // An error raised by a call handed to the main thread comes back to the worker.
    QString raised;
    // The job runs on the worker while this thread waits in RunAndWait, so the wait has to go on
    // serving calls for the main thread. The exception is thrown there and must be caught here on
    // the worker, with its text intact.
    module.RunAndWait([&] {
        try {
            ycb::cloud::OnMainThread([] { throw std::runtime_error("the server went away"); });
        } catch (const std::exception& e) {
            raised = QString::fromLatin1(e.what());
        }
    });
    EXPECT_EQ(raised, QStringLiteral("the server went away"));
}

// ---- the settings dialog ------------------------------------------------------------------------

class SyncDialog : public CloudSyncClient {
protected:
    // The message forms are installed so that the texts and answers pass through
    // ScopedMessageAnswers. Option 82 is switched on because the dialog refuses the automatic
    // switch and the full run without it; the test about that refusal switches it off again.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CloudSyncClient::SetUp());
        InstallMessageForms();
        SetSysOption(82, true);
    }
    // The option is set back while the session still exists, before the base class stops the
    // client and checks the replies for the key.
    void TearDown() override
    {
        SetSysOption(82, false);
        CloudSyncClient::TearDown();
    }
    // A helper of its own because ASSERT needs a function without a return value; the error text
    // of the database is shown when a statement fails.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }
    // Looks into the server's table directly, as the client has no call that returns the key. MAX
    // always yields one row and IFNULL turns a missing key into an empty text, so a cleared key
    // and an absent one read the same.
    QString storedKey() { return scalar(QStringLiteral("SELECT IFNULL(MAX(Value), '') FROM SRV_Secret WHERE Name = 'CloudCompanyKey'")).toString(); }
};

// 校检保存: a typed key goes to the server, is checked and never shown; an empty key with Yes
// clears it; the interval floor is 5 minutes with the message that names 10; closing stores the
// settings.
TEST_F(SyncDialog, TheKeyIsStoredCheckedAndNeverShown)
{
    // The answers are used up in the order of the messages, and texts() keeps what was shown, so
    // the index in texts() follows the sequence of messages within the block.
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    {
        ycb::cloud::TfrmAppServerSynchro dialog(module);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("手机APP数据同步"));
        EXPECT_TRUE(dialog.edtCompanyKey->text().isEmpty());
        EXPECT_EQ(dialog.edtCompanyKey->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(dialog.cbxAutoSynchro->isChecked()); // stored on: no check at opening
        EXPECT_TRUE(cloud.postsTo(268).isEmpty());
        dialog.edtCompanyCDB->setCurrentText(QStringLiteral("车宝汽修"));
        dialog.edtCompanyKey->setText(QStringLiteral("KEY-1"));
        dialog.sbCheckCompanyKey->click();
        EXPECT_EQ(answers.texts().value(0), QStringLiteral("校检公司密匙成功!"));
        // The field is emptied after the check, so the typed key does not remain on the screen;
        // the following check proves that it did reach the server before it was removed.
        EXPECT_TRUE(dialog.edtCompanyKey->text().isEmpty());
        EXPECT_EQ(storedKey(), QStringLiteral("KEY-1"));
        EXPECT_EQ(cloud.postsTo(268).value(0).fields.value(QStringLiteral("AppCompanyCDB")), QStringLiteral("车宝汽修"));

        // Setting the text from code does not count as finished editing, so the signal is emitted
        // by hand. 3 lies below the floor and is raised to 5, and the stored parameter after
        // closing is 5 as well.
        dialog.edtInterval->setCurrentText(QStringLiteral("3"));
        emit dialog.edtInterval->lineEdit()->editingFinished();
        EXPECT_EQ(dialog.edtInterval->currentText(), QStringLiteral("5"));
        EXPECT_EQ(answers.texts().value(1), QStringLiteral("间隔时间会影响软件操作速度，系统最低允许为10分钟！"));
        // The click only changes the box. The parameter and the module are checked after the
        // block, because the settings are stored when the dialog closes.
        dialog.cbxAutoBillTransfer->click();
        dialog.close();
    }
    EXPECT_EQ(GetAccountSetField(QStringLiteral("CompanyCDB"), QString()).toString(), QStringLiteral("车宝汽修"));
    EXPECT_EQ(GetSysParam(QStringLiteral("AppDownInterval"), QString()), QStringLiteral("5"));
    EXPECT_EQ(GetSysParam(QStringLiteral("AutoBillTransfer"), QString()), QStringLiteral("False"));
    EXPECT_FALSE(module.AutoBillTransfer());

    // Emptied and confirmed: the key, name and company id go.
    ScopedMessageAnswers clear({QStringLiteral("myok"), QStringLiteral("myok")});
    {
        ycb::cloud::TfrmAppServerSynchro dialog(module);
        EXPECT_EQ(dialog.edtCompanyCDB->currentText(), QStringLiteral("车宝汽修"));
        // The key field starts empty in a new dialog even though a key is stored, so this click
        // with nothing typed is taken as a wish to clear. The first answer confirms the question,
        // the second closes the notice.
        dialog.sbCheckCompanyKey->click();
        dialog.close();
    }
    EXPECT_EQ(clear.texts(), (QStringList{QStringLiteral("确定是否要清空公司密匙？"), QStringLiteral("已清空公司密匙!")}));
    EXPECT_TRUE(storedKey().isEmpty());
    // Clearing also drops the company name given before; what remains is the default name, the
    // same one a blank name leads to at login.
    EXPECT_EQ(GetAccountSetField(QStringLiteral("CompanyCDB"), QString()).toString(), QStringLiteral("默认公司"));
}

// Without option 82 the automatic switch cannot be turned on and a full synchronisation is
// refused; in server mode the interval is hidden.
TEST_F(SyncDialog, OptionEightyTwoAndTheServerMode)
{
    // Undoes what SetUp switched on. The automatic switch is also stored as off, and the mode is
    // set before loggedIn(), so the module has its final settings when the dialog opens.
    SetSysOption(82, false);
    ASSERT_EQ(module.SetAccountSetCloud(QString(), false), 0);
    setParam(QStringLiteral("AppSynchroMode"), QStringLiteral("2"));
    loggedIn();
    ScopedMessageAnswers answers;
    ycb::cloud::TfrmAppServerSynchro dialog(module);
    EXPECT_FALSE(dialog.cbxAutoSynchro->isChecked());
    EXPECT_EQ(dialog.lblAutoMode->text(), QStringLiteral("服务端自动同步模式"));
    EXPECT_TRUE(dialog.edtInterval->isHidden());
    // The click would tick the box; after the refusal it must be off again, both on the screen and
    // in the module. The full run shows the same text, so last() is read after each click.
    dialog.cbxAutoSynchro->click();
    EXPECT_FALSE(dialog.cbxAutoSynchro->isChecked());
    EXPECT_EQ(answers.texts().last(), QStringLiteral("使用手机版必须启动不允许基本信息中编号相同选项!"));
    dialog.sbAllSynchro->click();
    EXPECT_EQ(answers.texts().last(), QStringLiteral("使用手机版必须启动不允许基本信息中编号相同选项!"));
    EXPECT_FALSE(module.AutoSynchro());
    dialog.close();
    // The second argument is the value used when the field is missing. It is 1 here, so only a
    // stored 0 passes the check.
    EXPECT_EQ(GetAccountSetField(QStringLiteral("AutoSynchro"), 1).toInt(), 0);
}

// A full synchronisation can be cancelled from the dialog while it runs: the posts stop at the
// next step, the dialog says so instead of the completion, and the lock is given back.
TEST_F(SyncDialog, AFullSynchronisationCanBeCancelled)
{
    loggedIn();
    // Thirty warehouses with the ids 00001 to 00030, padded to five digits by the inner arg call,
    // so that the full run has rows of its own to send.
    for (int i = 0; i < 30; ++i)
        exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('%1', '00000', 'K%2', '仓库%2')")
                 .arg(QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')))
                 .arg(i));
    ycb::cloud::TfrmAppServerSynchro dialog(module);
    // A copy of the original handler. The replacement calls it for the real answer, so posts and
    // tables go on working, and it is put back before the second run.
    const auto inner = cloud.gw.handler;
    int seen = 0, atCancel = -1;
    cloud.gw.handler = [&](const FakeRequest& r) {
        // On the sixth request the number of posts is noted before inner() records that request.
        // The click is queued and not called directly, so it is carried out by the dialog's event
        // loop while the run is still going on, as a user's click would be.
        if (++seen == 6) {
            atCancel = int(cloud.posts.size());
            QMetaObject::invokeMethod(dialog.btCancelRun, "click", Qt::QueuedConnection);
        }
        return inner(r);
    };
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
    dialog.sbAllSynchro->click();
    // Still -1 if the run ended before the sixth request; the comparison with the number of posts
    // would then mean nothing.
    ASSERT_GE(atCancel, 0);
    EXPECT_EQ(answers.texts().value(0), QStringLiteral("完整同步，根据数据量大小1分钟到1小时不等，建议1周或1月同步一次,确定开始同步？"));
    EXPECT_EQ(answers.texts().value(1), QStringLiteral("同步已取消！"));
    // The noted number leaves out the sixth request itself, and one more may already be under way
    // when the click is handled, which gives the allowance of 2.
    EXPECT_LE(cloud.posts.size(), atCancel + 2) << "the run went on after the cancel";
    EXPECT_FALSE(dialog.Running());
    EXPECT_TRUE(dialog.sbAllSynchro->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'AllowAutoSynchro'")).toString(),
              QStringLiteral("False"));

    // Run again, it completes.
    cloud.gw.handler = inner;
    ScopedMessageAnswers again({QStringLiteral("myok"), QStringLiteral("myok")});
    dialog.sbAllSynchro->click();
    // The text goes on with the time taken, which varies, so only its beginning is compared. The
    // completed run also shows that the cancel of the first one does not linger in the dialog or
    // the module.
    EXPECT_TRUE(again.texts().value(1).startsWith(QStringLiteral("数据同步完成，耗时["))) << again.texts().value(1).toStdString();
    EXPECT_FALSE(cloud.postsTo(262).isEmpty() && cloud.postsTo(260).isEmpty());
    dialog.close();
}

// 修正基本信息 runs its statements through the server: line breaks and tabs leave the names.
TEST_F(SyncDialog, RepairTakesLineBreaksOutOfTheNames)
{
    // char(13) and char(10) put a real line break into the stored name. The doubled backslash in
    // the source is a single one in the database. In the name the backslash must become "、", while
    // in Bopomofo it is removed: "JY\" turns into "JY".
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, Bopomofo) VALUES('00001', '00000', 'P1', "
                        "'机油' || char(13) || char(10) || '5W\\30', 'JY\\')"));
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'C1', '张' || char(13) || char(10) || '三')"));
    ScopedMessageAnswers answers;
    ycb::cloud::TfrmAppServerSynchro dialog(module);
    dialog.btRepairBasic->click();
    EXPECT_EQ(answers.texts().last(), QStringLiteral("修复完成，点同步后请检查数据是否上传成功！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName || '|' || Bopomofo FROM AAAAAFT WHERE SelfID = '00001'")).toString(),
              QStringLiteral("机油5W、30|JY"));
    // The line break is taken out without a blank in its place, so the two parts of the name join
    // up. The customer table is repaired by the same click as the goods table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAABY WHERE SelfID = '00001'")).toString(), QStringLiteral("张三"));
    dialog.close();
}

} // namespace cloudsynctest
