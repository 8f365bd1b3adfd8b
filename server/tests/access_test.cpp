// What a client that merely connects, or a plain operator, can reach over TCP: the calls served
// before login, the administrators of account sets, the drug database attach, and how fast
// passwords can be tried.
#include "server/core/Log.h"
#include "server/core/LoginThrottle.h"
#include "server/core/Method.h"
#include "server/core/Server.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "server/tests/DataFolder.h"
#include "server/tests/WireCalls.h"
#include "online/pay/tests/FakeGateway.h"
#include "wire/Channel.h"
#include "wire/Value.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QTimeZone>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kSet = QStringLiteral("demo");
const QString kOther = QStringLiteral("other");
// The administrator's number in a newly created set. His password is empty until
// setAdminPassword() stores another, which SetUp() does for "other" but not for "demo".
const QString kAdmin = QStringLiteral("00000");
// Exists in "demo" after Access::SetUp(); tests that need the same number in "other" insert it
// there themselves.
const QString kClerk = QStringLiteral("00001");
const QString kClerkPassword = QStringLiteral("s3cret");
const QString kOtherAdminPassword = QStringLiteral("other-admin");
const QString kDrugs = QStringLiteral("医保药品公布数据");

using servertest::byDisp;
using servertest::byName;
using servertest::pull;

// The result code is the last argument of a reply. An error fails the test here, so expected
// refusals have to look at the error field or use refused() instead. -999 stands for a reply
// without arguments and matches none of the codes the tests expect.
qint64 resultOf(const wire::Reply& r)
{
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    return r.args.isEmpty() ? -999 : r.args.last().toLongLong();
}

// A reply returns the arguments in their places with the outputs filled in. The trailing 0
// therefore keeps the place in which resultOf() finds the code.
qint64 changeDataBase(wire::Channel& ch, const QString& set)
{
    return resultOf(byName(ch, QStringLiteral("ChangeDataBase"), {set, QString(), QString(), 0}));
}

qint64 login(wire::Channel& ch, const QString& user, const QString& password)
{
    return resultOf(byName(ch, QStringLiteral("LoginOperator"), {user, password, 0}));
}

// A server on loopback over a data folder with the account sets "demo" (administrator with the
// empty password, a clerk with a password) and "other" (administrator with a password).
class Access : public ::testing::Test {
protected:
    // The order matters: exec() needs the files that createAccountSet() makes, and the rows are
    // written before the server listens, so the first client already finds the clerk and the
    // password of the other administrator.
    void SetUp() override
    {
        server::setLogEnabled(false);
        // The throttle is reached through free functions, not through the server object, so
        // failures counted by an earlier test could otherwise slow or lock the logins of this one.
        server::resetLoginThrottle();
        dataDir = tmp.filePath(QStringLiteral("data"));
        server = std::make_unique<server::Server>(dataDir);
        ASSERT_TRUE(server->ok()) << server->errorString().toStdString();
        QString err;
        ASSERT_TRUE(server->createAccountSet(kSet, QStringLiteral("演示账套"), &err)) << err.toStdString();
        ASSERT_TRUE(server->createAccountSet(kOther, QStringLiteral("别家账套"), &err)) << err.toStdString();
        // "Limit" is quoted because LIMIT is an SQL keyword. The rights tested further on sit at
        // position right * 7 of this text; 'R1' has two characters, so it grants none of them.
        exec(kSet, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, 'R1')"),
             {kClerk, store::hashPassword(kClerkPassword)});
        setAdminPassword(kOther, kOtherAdminPassword);
        // Port 0 lets the system choose a free port, so tests running side by side do not collide.
        // connect() asks the server which port it got.
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0)) << server->errorString().toStdString();
    }

    void TearDown() override
    {
        // Tests change the limits for the whole process. Default limits and an empty throttle are
        // put back here, also after a test that stopped at an ASSERT.
        server::setLoginLimits({});
        server::resetLoginThrottle();
    }

    // ASSERT works only in functions returning void, so a failed open is recorded with EXPECT and
    // the channel is returned all the same. The call timeout of 20 seconds leaves room for logins
    // that the throttle holds back.
    std::unique_ptr<wire::Channel> connect()
    {
        auto ch = std::make_unique<wire::TcpChannel>();
        QString err;
        EXPECT_TRUE(ch->open(QStringLiteral("127.0.0.1"), server->serverPort(), 5000, &err)) << err.toStdString();
        ch->setTimeoutMs(20000);
        return ch;
    }

    // The set has to be opened before the login, because the operators are rows of that set's own
    // database. Both steps are checked with EXPECT, so the caller gets a channel even after a
    // failure, which is then already recorded.
    std::unique_ptr<wire::Channel> loggedIn(const QString& set, const QString& user, const QString& password)
    {
        auto ch = connect();
        EXPECT_EQ(changeDataBase(*ch, set), 0);
        EXPECT_EQ(login(*ch, user, password), 0);
        return ch;
    }

    // Opens its own connection to the file, past the server, so a test can plant or change rows
    // without needing any right. The connection closes on return. A failing ASSERT leaves this
    // function but not the calling test, which goes on with the failure recorded.
    void exec(const QString& file, const QString& sql, const QVariantList& binds)
    {
        QString err;
        auto db = store::Db::open(QDir(dataDir).filePath(file + QStringLiteral(".db")), &err);
        ASSERT_TRUE(db) << err.toStdString();
        store::Stmt st(db->handle(), sql);
        st.bindAll(binds);
        st.step();
        ASSERT_TRUE(st.error().isEmpty()) << st.error().toStdString();
    }

    void setAdminPassword(const QString& set, const QString& password)
    {
        exec(set, QStringLiteral("UPDATE AAAAACV SET PassWord = ? WHERE PersonID = ?"), {store::hashPassword(password), kAdmin});
    }

    // Reads master.db directly, so a test sees what is stored and not what the server says about
    // it. When the file does not open, the result is an invalid QVariant, which toInt() and
    // toLongLong() turn into 0.
    QVariant catalogue(const QString& sql, const QVariantList& binds = {})
    {
        QString err;
        auto master = store::Db::open(QDir(dataDir).filePath(QStringLiteral("master.db")), &err);
        return master ? store::scalar(master->handle(), sql, binds) : QVariant();
    }

    // Gives 0 when the catalogue has no such row, since an invalid QVariant converts to 0.
    qint64 idOf(const QString& set)
    {
        return catalogue(QStringLiteral("SELECT ID FROM TovraDataBaseQX WHERE DBName = ?"), {set}).toLongLong();
    }

    // Declared before the server on purpose: members are destroyed in reverse order, so the server
    // has let go of its files when the folder is deleted.
    QTemporaryDir tmp;
    QString dataDir;
    std::unique_ptr<server::Server> server;
};

// ---- Before login ------------------------------------------------------------------------------

// Before login the wizard asks whether the server fixes the account set and whether it admits
// logins by phone only: the answers are the server's settings (mobile-login.ini in its data folder).
TEST_F(Access, TheMobileLoginSettingsOfTheServerAnswerBeforeLogin)
{
    auto ch = connect();
    // Joins both outputs, so one comparison covers the switch and the name: "1|demo" is switched
    // on for demo, "1|" is switched on without a set that could be used.
    const auto fixed = [&] {
        const wire::Reply r = byDisp(*ch, 3063, {0, QString()});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.args.value(0).toString() + QLatin1Char('|') + r.args.value(1).toString();
    };
    // Joins the outputs after the number: the switch for logins by phone only, then the set and
    // the name entered for this number.
    const auto phone = [&](const QString& number) {
        const wire::Reply r = byDisp(*ch, 3068, {number, 0, QString(), QString()});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return QStringList{r.args.value(1).toString(), r.args.value(2).toString(), r.args.value(3).toString()}.join(QLatin1Char('|'));
    };
    // No mobile-login.ini has been written yet, so this is the answer of a server without
    // settings: both switches 0 and the texts empty.
    EXPECT_EQ(fixed(), QStringLiteral("0|"));
    EXPECT_EQ(phone(QStringLiteral("13800000001")), QStringLiteral("0||"));
    // Truncate replaces the whole file, so no key of an earlier call remains. The server keeps
    // running while the file changes; the answers that follow therefore show that it takes up new
    // settings without a restart.
    const auto settings = [&](const QByteArray& text) {
        QFile f(QDir(dataDir).filePath(QStringLiteral("mobile-login.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // The escaped bytes are the UTF-8 form of the name expected for the first number. The second
    // number points to a set that was not created.
    settings("[FixedAccountSet]\nEnabled=1\nName=demo\n[PhoneLogin]\nOnly=1\n[Phones]\n13800000001=demo,\xe5\xbc\xa0\xe4\xb8\x89\n"
             "13800000002=gone,x\n");
    EXPECT_EQ(fixed(), QStringLiteral("1|demo"));
    EXPECT_EQ(phone(QStringLiteral("13800000001")), QStringLiteral("1|demo|张三"));
    EXPECT_EQ(phone(QStringLiteral("13800000002")), QStringLiteral("1||x")) << "a set this server does not have";
    // The number is looked up as a key of the [Phones] section, so texts with a slash or dots are
    // tried that could name a key by its path. section() keeps the switch and the set and drops
    // the name, which is not compared here.
    for (const char* refused : {"13900000000", "", "Phones/13800000001", "../13800000001"})
        EXPECT_EQ(phone(QString::fromLatin1(refused)).section(QLatin1Char('|'), 0, 1), QStringLiteral("1|")) << refused;
    // This file has neither [PhoneLogin] nor [Phones], so the number that was known before now
    // gives "0||".
    settings("[FixedAccountSet]\nEnabled=1\nName=nosuch\n");
    EXPECT_EQ(fixed(), QStringLiteral("1|")) << "a setting naming no set of this server";
    EXPECT_EQ(phone(QStringLiteral("13800000001")), QStringLiteral("0||"));
}

// Before login the operator page's pharmacy panel gets the set's certification parameters and
// the pharmacist figures of an operator of the open set, and nothing of anybody else.
TEST_F(Access, BeforeLoginThePharmacyPanelReadsOnlyAnOperatorsPharmacistFigures)
{
    auto ch = connect();
    // Leaves out argument 0, the person asked for, and joins the six outputs: the two
    // certification parameters, the pharmacist's number, name and flag, and last the result code.
    const auto panel = [&](const QString& person) {
        const wire::Reply r = byName(*ch, QStringLiteral("SrvLoadPharmacyInfo"), {person, QString(), QString(), QString(), QString(), 0, 0});
        if (!r.error.isEmpty())
            return QStringLiteral("error");
        QStringList out;
        for (int i = 1; i < 7; ++i)
            out << r.args.value(i).toString();
        return out.join(QLatin1Char('|'));
    };
    EXPECT_EQ(panel(kClerk), QStringLiteral("error")) << "no account set open";
    exec(kSet, QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MedISOCode', 'GSP-01'), ('MedISOName', '仁心药房')"), {});
    // The first row belongs to the clerk, who is an operator; 00009 is an employee without a row
    // in AAAAACV. The memo is planted as a lure: it occurs in none of the expected answers, so a
    // panel that returned it would fail the comparison.
    exec(kSet, QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, DoctorNumber, IsImpleDoctor, Memo) "
                              "VALUES(?, '00000', 'C1', '李药师', 'Y01', 1, 'not for the panel'), "
                              "('00009', '00000', 'C9', '库管', 'Y09', 1, '')"),
         {kClerk});
    ASSERT_EQ(changeDataBase(*ch, kSet), 0);
    // A person who is no operator still gets the two parameters of the set, with empty figures,
    // flag 0 and code -1. Blanks around a number are ignored, and SQL inside the text is compared
    // as an ordinary number that nobody has.
    const struct {
        QString person;
        const char* panel;
    } cases[] = {
        {kClerk, "GSP-01|仁心药房|Y01|李药师|1|0"},
        {QStringLiteral(" 00001 "), "GSP-01|仁心药房|Y01|李药师|1|0"},
        {QStringLiteral("00009"), "GSP-01|仁心药房|||0|-1"}, // an employee who is no operator
        {QStringLiteral("' OR 1=1 --"), "GSP-01|仁心药房|||0|-1"},
        {QString(), "GSP-01|仁心药房|||0|-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(panel(c.person), QString::fromUtf8(c.panel)) << c.person.toStdString();
    // The same call does not reach another set's operators while this one is open.
    exec(kOther, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00007', '', '')"), {});
    // 00007 is an operator of "other" alone, so -1 shows that the lookup stays inside the open
    // set.
    EXPECT_TRUE(panel(QStringLiteral("00007")).endsWith(QStringLiteral("|-1")));
}

// Before login the finance edition's wizard asks whether a trade's list of account sets is kept
// here, whether the open set has the voucher tables, whether the accounting package lists it, and
// hands it to the package; each only for the set the session has open.
TEST_F(Access, BeforeLoginTheFinanceLinkAsksTheAccountingPackageForTheOpenSetOnly)
{
    // In process: the call runs on this thread, which also answers for the package.
    auto ch = std::make_unique<wire::InProcessChannel>(server->openInProcessSession());
    // An error becomes -999, which keeps a refused call apart from the -1 with which the call
    // itself says no.
    const auto link = [&](int op, const QString& text) {
        const wire::Reply r = byName(*ch, QStringLiteral("SrvFinanceLink"), {op, text, 0});
        return r.error.isEmpty() ? r.args.value(2).toLongLong() : qint64(-999);
    };
    // The trade has to match exactly, case included: "QX" is known and "qx" is not, and a known
    // trade with more text behind it is unknown again.
    const struct {
        const char* trade;
        qint64 result;
    } trades[] = {{"QX", 0}, {"CW", 0}, {"FZ", -1}, {"qx", -1}, {"QX; --", -1}, {"", -1}};
    for (const auto& t : trades)
        EXPECT_EQ(link(1, QString::fromLatin1(t.trade)), t.result) << t.trade;
    EXPECT_EQ(link(2, kSet), -999) << "no set open";

    paytest::FakeGateway package;
    QList<QByteArray> listed; // what the package's list holds
    package.handler = [&](const paytest::FakeRequest& r) -> std::optional<paytest::FakeAnswer> {
        // GET looks up the last part of the path: /cj/accountsets/demo asks for demo and gets 404
        // until a POST has put its dbName into the list. The handler thus behaves like a package
        // that remembers what it was given.
        if (r.method == "GET")
            return paytest::FakeAnswer{listed.contains(r.path.mid(r.path.lastIndexOf('/') + 1)) ? 200 : 404, "{}"};
        listed << QJsonDocument::fromJson(r.body).object().value(QStringLiteral("dbName")).toString().toUtf8();
        return paytest::FakeAnswer{201, "{}"};
    };
    ASSERT_EQ(changeDataBase(*ch, kSet), 0);
    EXPECT_EQ(link(3, kSet), -999) << "no package connected";
    {
        // QSettings writes the file at the latest in its destructor, and the block ends its life
        // before the next call needs the file on disk.
        QSettings ini(QDir(dataDir).filePath(QStringLiteral("accounting-package.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Endpoint"), package.url(QStringLiteral("/cj/")));
        ini.setValue(QStringLiteral("Token"), QStringLiteral("k9"));
    }
    EXPECT_EQ(link(2, kSet), 0) << "every set of this server has the voucher tables";
    // A stranger who only opened the set reaches nothing of the package.
    EXPECT_EQ(link(3, kSet), -999);
    EXPECT_EQ(link(4, kSet), -999);
    // No request has arrived, so the refusals were decided before the package was contacted. The
    // check is repeated after the attempts with the password of the other administrator.
    EXPECT_EQ(package.requests.size(), 0);
    // This password proves the administrator of "other" while "demo" is open. Both sets are
    // refused after it: demo because its administrator is not proven, other because it is not the
    // open set.
    EXPECT_EQ(resultOf(byDisp(*ch, 3396, {0, QStringLiteral("sa"), kOtherAdminPassword, 0})), 0);
    EXPECT_EQ(link(3, kSet), -999) << "the administrator of another set";
    EXPECT_EQ(link(3, kOther), -999) << "not the open set";
    EXPECT_EQ(link(4, kOther), -999);
    EXPECT_EQ(package.requests.size(), 0);
    // The empty password is that of demo's administrator, so now the open set and the proven set
    // are the same.
    EXPECT_EQ(resultOf(byDisp(*ch, 3396, {0, QStringLiteral("sa"), QString(), 0})), 0);
    // Operation 3 asks whether the package lists the set and 4 hands it over. The answers go 0,
    // hand-over, 1, which makes the three requests checked next: GET, POST and GET.
    EXPECT_EQ(link(3, kSet), 0);
    EXPECT_EQ(link(4, kSet), 0);
    EXPECT_EQ(link(3, kSet), 1);
    ASSERT_EQ(package.requests.size(), 3);
    // The endpoint was entered with a slash at its end, and the path still has a single slash
    // between its parts.
    EXPECT_EQ(package.requests[0].path, QByteArray("/cj/accountsets/demo"));
    EXPECT_EQ(package.requests[1].method, QByteArray("POST"));
    EXPECT_EQ(package.requests[1].path, QByteArray("/cj/accountsets"));
    EXPECT_EQ(package.requests[1].headers.value("authorization"), QByteArray("Bearer k9"));
    const QJsonObject sent = QJsonDocument::fromJson(package.requests[1].body).object();
    EXPECT_EQ(sent.value(QStringLiteral("dbCaption")).toString(), QStringLiteral("演示账套"));
    EXPECT_EQ(listed, QList<QByteArray>{"demo"});
    // Dropped behind the back of the running server. The answer of operation 2 changes from 0 to
    // -1, so the server looks for the tables again and does not rely on its earlier answer.
    exec(kSet, QStringLiteral("DROP TABLE AAAAAHR"), {});
    EXPECT_EQ(link(2, kSet), -1) << "a set without the voucher tables";
    EXPECT_EQ(catalogue(QStringLiteral("SELECT count(*) FROM TovraDataBaseCW")).toInt(), 0) << "the list is the package's";
}

TEST_F(Access, BeforeLoginTheAccountSetListRunsNoClientSql)
{
    auto ch = connect();
    // The wizard's text with its double blanks. It is the beginning of the first refused text and
    // also the first form that has to be accepted, so a filter that is too strict fails as well.
    const QString list = QStringLiteral("TovraDataBaseQX Where 1=1  AND isNull(SetHide,0) <> 1  Order By [ID]");
    // The texts append a second statement, widen the condition with OR, name another table, or ask
    // for a shortcut key of another shape than the accepted ALT+ and CTRL+ ones.
    const QString batches[] = {
        list + QStringLiteral("; UPDATE TovraDataBaseQX SET DBCaption = 'renamed'"),
        QStringLiteral("TovraDataBaseQX; UPDATE TovraDataBaseQX SET DBCaption = 'renamed'"),
        QStringLiteral("TovraDataBaseQX Where 1=1 AND SetHide = 1 OR 1=1 Order By [ID]"),
        QStringLiteral("AAAAACV Where 1=1 AND SetHide = 1 Order By [ID]"),
        QStringLiteral("TovraDataBaseQX Where 1=1 AND Upper(ShortcutKey)='X' Order By [ID]"),
    };
    for (const QString& text : batches) {
        const wire::Reply r = byDisp(*ch, 1108, {text, 0});
        EXPECT_TRUE(!r.error.isEmpty() || r.args.value(1).toLongLong() < 0) << text.toStdString();
    }
    // A refusal in the reply does not yet show that nothing ran, so the catalogue is searched for
    // the caption that the appended UPDATE would have left behind.
    EXPECT_EQ(catalogue(QStringLiteral("SELECT count(*) FROM TovraDataBaseQX WHERE DBCaption = 'renamed'")).toInt(), 0);

    // The wizard's own forms still list the account sets.
    exec(QStringLiteral("master"), QStringLiteral("UPDATE TovraDataBaseQX SET SetHide = 1, ShortcutKey = 'ALT+''' WHERE DBName = ?"),
         {kOther});
    // The quote in the key ALT+' is doubled inside the SQL literal, and the third form has to find
    // "other" with it. "demo" keeps its SetHide as created and is the one set in the ordinary
    // list. The last form matches nothing.
    const struct {
        QString text;
        QStringList names;
    } lists[] = {
        {list, {kSet}},
        {QStringLiteral("TovraDataBaseQX Where 1=1 AND SetHide = 1  Order By [ID]"), {kOther}},
        {QStringLiteral("TovraDataBaseQX Where 1=1 AND SetHide = 1  AND  Upper(ShortcutKey)='ALT+''' Order By [ID]"), {kOther}},
        {QStringLiteral("TovraDataBaseQX Where 1=1  AND isNull(SetHide,0) <> 1  AND  Upper(ShortcutKey)='CTRL+K' Order By [ID]"), {}},
    };
    for (const auto& l : lists) {
        const qint64 code = resultOf(byDisp(*ch, 1108, {l.text, 0}));
        // The call itself returns a code; the rows are fetched from the session by a pull on the
        // provider.
        const wire::Reply pulled = pull(*ch, QStringLiteral("QueryProvider"));
        QStringList names;
        if (pulled.packet) {
            int col = -1;
            // The column is searched by name, so the test does not depend on the order of the
            // catalogue's columns.
            for (int i = 0; i < pulled.packet->fields.size(); ++i)
                if (pulled.packet->fields[i].name == QLatin1String("DBName"))
                    col = i;
            ASSERT_GE(col, 0);
            for (const auto& row : pulled.packet->rows)
                names << row[col].toString();
        }
        EXPECT_EQ(names, l.names) << l.text.toStdString();
        // A list without rows answers -2 and is still no error, as resultOf() has checked above.
        EXPECT_EQ(code, l.names.isEmpty() ? -2 : 0) << l.text.toStdString();
    }
}

TEST_F(Access, BeforeLoginOnlyTheOpeningCallsAndTheLoginWizardsAreServed)
{
    // What a session may call anonymously; every other registered method, called with no
    // arguments, must be refused before it runs.
    const QSet<QString> named{QStringLiteral("testconnstate"), QStringLiteral("connectdb"),
                              QStringLiteral("changedatabase"), QStringLiteral("getdatabase"),
                              QStringLiteral("loginoperator"), QStringLiteral("srvlistdemosets"),
                              QStringLiteral("srvrestoredemoset"), QStringLiteral("srvloadpharmacyinfo"),
                              QStringLiteral("srvfinancelink")};
    // Methods with a number are recognised by it and the others by their name in small letters,
    // which matches the way the loop calls them.
    const QSet<int> numbered{1055, 1105, 1108, 1207, 1208, 1216, 1224, 1244, 3063, 3068, 3396};
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kSet), 0); // an open account set is not a login
    int refused = 0;
    // Walks the server's own registry, so a method added later is covered without a change here:
    // it must refuse anonymous calls or be entered in one of the two lists.
    for (const server::MethodInfo* m : server::Registry::instance().all()) {
        const bool open = m->disp ? numbered.contains(m->disp) : named.contains(m->name.toLower());
        if (open || m->name == QLatin1String("SrvSignOff"))
            continue;
        // The empty argument list is deliberate. A method that looked at its arguments before the
        // login would answer with another error text, and the exact comparison would fail.
        const wire::Reply r = m->disp ? byDisp(*ch, m->disp, {}) : byName(*ch, m->name, {});
        EXPECT_EQ(r.error, QStringLiteral("not logged in")) << m->disp << " " << m->name.toStdString();
        ++refused;
    }
    // Keeps the test from passing on an empty or nearly empty registry, with which the loop would
    // have checked nothing.
    EXPECT_GT(refused, 100);
}

// ---- Administrators of account sets ------------------------------------------------------------

TEST_F(Access, AFurtherAccountSetNeedsTheAdministratorOfAnExistingOne)
{
    auto anon = connect();
    EXPECT_FALSE(byDisp(*anon, 1208, {QStringLiteral("QX"), QStringLiteral("mine"), QStringLiteral("mine"), QString(), 0})
                     .error.isEmpty());
    // A wrong password answers -101, and the creation is tried again after it, so a failed attempt
    // must not leave the session with any right.
    EXPECT_EQ(resultOf(byDisp(*anon, 3396, {0, QStringLiteral("sa"), QStringLiteral("guess"), 0})), -101);
    EXPECT_FALSE(byDisp(*anon, 1208, {QStringLiteral("QX"), QStringLiteral("mine"), QStringLiteral("mine"), QString(), 0})
                     .error.isEmpty());
    EXPECT_FALSE(server->accountSetExists(QStringLiteral("mine")));

    // The administrator of "other" proves itself as the wizard does, then creates.
    EXPECT_EQ(resultOf(byDisp(*anon, 3396, {0, QStringLiteral("sa"), kOtherAdminPassword, 0})), 0);
    // This session has neither opened a set nor logged in as an operator; the proof given on the
    // same connection is all it has.
    EXPECT_EQ(resultOf(byDisp(*anon, 1208, {QStringLiteral("QX"), QStringLiteral("mine"), QStringLiteral("mine"), QString(), 0})), 0);
    EXPECT_TRUE(server->accountSetExists(QStringLiteral("mine")));

    // So does an administrator logged into its set.
    auto admin = loggedIn(kSet, kAdmin, QString());
    EXPECT_EQ(resultOf(byDisp(*admin, 1208, {QStringLiteral("QX"), QStringLiteral("mine2"), QString(), QString(), 0})), 0);
    // A clerk does not.
    auto clerk = loggedIn(kSet, kClerk, kClerkPassword);
    EXPECT_FALSE(byDisp(*clerk, 1208, {QStringLiteral("QX"), QStringLiteral("mine3"), QString(), QString(), 0}).error.isEmpty());
}

TEST(AccessNewInstallation, TheFirstAccountSetIsCreatedWithoutAnAdministrator)
{
    // Does without the Access fixture, which creates two sets: this case needs a data folder that
    // has none.
    server::setLogEnabled(false);
    // Declared before the server, so the folder is deleted after the server has closed its files.
    QTemporaryDir tmp;
    server::Server server(tmp.filePath(QStringLiteral("data")));
    ASSERT_TRUE(server.ok());
    auto ch = std::make_unique<wire::InProcessChannel>(server.openInProcessSession());
    // Without an account set there is no administrator whose password could be wrong, so the empty
    // password is accepted.
    EXPECT_EQ(resultOf(byDisp(*ch, 3396, {0, QStringLiteral("sa"), QString(), 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*ch, 1208, {QStringLiteral("QX"), QStringLiteral("first"), QStringLiteral("一店"), QString(), 0})), 0);
    // The next one is no longer open to anybody.
    auto late = std::make_unique<wire::InProcessChannel>(server.openInProcessSession());
    EXPECT_FALSE(byDisp(*late, 1208, {QStringLiteral("QX"), QStringLiteral("second"), QString(), QString(), 0}).error.isEmpty());
    // The late session was new and had no proof of its own; the list shows that its call created
    // nothing beside "first".
    EXPECT_EQ(server.accountSets(), QStringList{QStringLiteral("first")});
}

TEST_F(Access, TheAdministratorOfOneAccountSetHasNoPowerOverAnother)
{
    // The deletion takes the catalogue's number, not the name. It is read while the set still
    // exists, because the lookup gives 0 afterwards.
    const qint64 other = idOf(kOther);
    ASSERT_GT(other, 0);
    auto admin = loggedIn(kSet, kAdmin, QString());
    EXPECT_FALSE(byDisp(*admin, 1055, {QStringLiteral("QX"), other, QString(), 0}).error.isEmpty());
    EXPECT_FALSE(byDisp(*admin, 1216, {QStringLiteral("QX"), kOther, QStringLiteral("copy"), QStringLiteral("Backup"), QString(), 0})
                     .error.isEmpty());
    // Restoring reads backups, never the live file of another set.
    EXPECT_NE(resultOf(byDisp(*admin, 1217, {QStringLiteral("QX"), QStringLiteral("stolen"),
                                             QDir(dataDir).filePath(kOther + QStringLiteral(".db")), QString(),
                                             QStringLiteral("Backup"), QString(), 0})),
              0);
    // The refused restore must not leave a half-made set, and the set whose live file was named
    // must still be there.
    EXPECT_FALSE(server->accountSetExists(QStringLiteral("stolen")));
    EXPECT_TRUE(server->accountSetExists(kOther));

    // Its own set's backup is its to restore.
    ASSERT_EQ(resultOf(byDisp(*admin, 1216, {QStringLiteral("QX"), kSet, QStringLiteral("mine"), QStringLiteral("Backup"), QString(), 0})), 0);
    // The same kind of call as the refused restore, again with a path inside the data folder, but
    // this one leads to a backup made of the administrator's own set.
    EXPECT_EQ(resultOf(byDisp(*admin, 1217, {QStringLiteral("QX"), QStringLiteral("restored"),
                                             QDir(dataDir).filePath(QStringLiteral("Backup/mine")), QString(),
                                             QStringLiteral("Backup"), QString(), 0})),
              0);

    // With the other set's administrator password the same session deletes it.
    EXPECT_EQ(resultOf(byDisp(*admin, 3396, {0, QStringLiteral("sa"), QStringLiteral("wrong"), 0})), -101);
    // A failed proof changes nothing for the logged-in session. With the right password in the
    // next step, the same session may delete.
    EXPECT_FALSE(byDisp(*admin, 1055, {QStringLiteral("QX"), other, QString(), 0}).error.isEmpty());
    EXPECT_EQ(resultOf(byDisp(*admin, 3396, {0, QStringLiteral("sa"), kOtherAdminPassword, 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*admin, 1055, {QStringLiteral("QX"), other, QString(), 0})), 0);
    EXPECT_FALSE(server->accountSetExists(kOther));

    // The administrator of a set made by anybody is nothing elsewhere: a clerk cannot delete either.
    auto clerk = loggedIn(kSet, kClerk, kClerkPassword);
    EXPECT_FALSE(byDisp(*clerk, 1055, {QStringLiteral("QX"), idOf(QStringLiteral("restored")), QString(), 0}).error.isEmpty());
}

// The login wizard deletes a set before anybody logs in: an open set is no proof, the
// administrator's password of that set is; nothing is copied or deleted without it.
TEST_F(Access, TheWizardsDeletionBeforeLoginNeedsThatSetsProvenAdministrator)
{
    const qint64 other = idOf(kOther);
    // The file that a backup call would write. It has to be missing after the refusals and present
    // after the accepted call.
    const QString backup = QDir(dataDir).filePath(QStringLiteral("Backup/DEL_other_1"));
    auto anon = connect();
    // Opens the very set that is to be deleted, which takes no password, so the refusals that
    // follow show that opening gives no right over it.
    ASSERT_EQ(changeDataBase(*anon, kOther), 0);
    const auto backUp = [&] {
        return byDisp(*anon, 1216, {QStringLiteral("QX"), kOther, QStringLiteral("DEL_other_1"), QStringLiteral("Backup"), QString(), 0});
    };
    const auto remove = [&] { return byDisp(*anon, 1055, {QStringLiteral("QX"), other, QString(), 0}); };
    EXPECT_FALSE(backUp().error.isEmpty());
    EXPECT_FALSE(remove().error.isEmpty());
    // The password of another set's administrator proves nothing here.
    EXPECT_EQ(resultOf(byDisp(*anon, 3396, {0, QStringLiteral("sa"), QString(), 0})), 0);
    EXPECT_FALSE(backUp().error.isEmpty());
    EXPECT_FALSE(remove().error.isEmpty());
    // The refused calls must leave no trace: no backup file and no missing set.
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_TRUE(server->accountSetExists(kOther));

    ASSERT_EQ(resultOf(byDisp(*anon, 1207, {QStringLiteral("Master"), QString(), QString(), 0})), 0) << "the wizard leaves the set";
    EXPECT_EQ(resultOf(byDisp(*anon, 3396, {0, QStringLiteral("sa"), kOtherAdminPassword, 0})), 0);
    EXPECT_EQ(resultOf(backUp()), 0);
    // The second call with the same name does not replace the first backup but answers -1.
    EXPECT_EQ(resultOf(backUp()), -1) << "a backup of that name exists";
    EXPECT_EQ(resultOf(remove()), 0);
    EXPECT_FALSE(server->accountSetExists(kOther));
    // The backup outlives the set it was made from, while the set's catalogue row is gone together
    // with the set.
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_FALSE(catalogue(QStringLiteral("SELECT 1 FROM TovraDataBaseQX WHERE ID = ?"), {other}).isValid());
    EXPECT_TRUE(server->accountSetExists(kSet));
}

// ---- The drug database -------------------------------------------------------------------------

TEST_F(Access, OnlyTheDrugDatabaseAttachesByItsOwnName)
{
    // Puts a copy of another set into DATA, the folder from which the drug database may be
    // attached. Its refusal then shows that the name counts as well as the folder.
    QDir(dataDir).mkpath(QStringLiteral("DATA"));
    ASSERT_TRUE(QFile::copy(QDir(dataDir).filePath(kOther + QStringLiteral(".db")),
                            QDir(dataDir).filePath(QStringLiteral("DATA/") + kOther + QStringLiteral(".db"))));
    auto clerk = loggedIn(kSet, kClerk, kClerkPassword);
    // Folder and name are varied apart from each other: the right name in the wrong folder, a
    // wrong name in the right folder, and ".." once in the folder and once in the name.
    const struct {
        QString folder;
        QString name;
    } refused[] = {
        {QStringLiteral("."), kOther},
        {QStringLiteral("."), QStringLiteral("master")},
        {QStringLiteral("DATA"), kOther},
        {QStringLiteral("DATA/.."), kOther},
        {QStringLiteral("."), kDrugs},
        {QStringLiteral("DATA"), kDrugs + QStringLiteral("/../../other")},
    };
    for (const auto& r : refused) {
        EXPECT_LT(resultOf(byDisp(*clerk, 3394, {r.folder, r.name, 0})), 0) << r.folder.toStdString() << " " << r.name.toStdString();
        // Reads through the name that was just refused, since an attach that went through in spite
        // of its negative code would make this query work.
        EXPECT_LT(resultOf(byDisp(*clerk, 1223, {QStringLiteral("SELECT PersonID FROM [%1].[dbo].[AAAAACV]").arg(r.name), 0})), 0);
    }

    QString err;
    {
        // Made only after the refused cases. The block closes the connection before the server
        // attaches the file.
        auto drugs = store::Db::open(QDir(dataDir).filePath(QStringLiteral("DATA/") + kDrugs + QStringLiteral(".db")), &err);
        ASSERT_TRUE(drugs) << err.toStdString();
        ASSERT_TRUE(drugs->exec(QStringLiteral("CREATE TABLE DBVersion(Version TEXT); INSERT INTO DBVersion VALUES('2026.1');"), &err));
    }
    EXPECT_EQ(resultOf(byDisp(*clerk, 3394, {QStringLiteral("DATA"), kDrugs, 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*clerk, 1223, {QStringLiteral("SELECT Version FROM [%1].[dbo].[DBVersion]").arg(kDrugs), 0})), 0);
}

// ---- Guessing passwords ------------------------------------------------------------------------

server::LoginLimits testLimits()
{
    // Small numbers keep the tests short: delays begin at 150 ms and end at 300 ms, the fifth
    // failure locks an operator, the eighth locks an address, and a lock lasts one second.
    server::LoginLimits l;
    l.freeFailures = 2;
    l.firstDelayMs = 150;
    l.maxDelayMs = 300;
    l.operatorLockAfter = 5;
    // Both address limits lie above operatorLockAfter, so a test that guesses at one operator
    // meets that operator's lock before the address is locked.
    l.addressFreeFailures = 6;
    l.addressLockAfter = 8;
    l.lockSeconds = 1;
    return l;
}

// The server's log lines written while it lives, read from a file standing in for stderr.
class LogCapture {
public:
    LogCapture()
    {
        // Text still buffered belongs to the real stderr; without the flush it would end up in the
        // capture file after the switch.
        std::fflush(stderr);
        // Keeps the real stderr open under another number, from which release() restores it.
        m_saved = ::dup(2);
        const QByteArray path = m_file.filePath(QStringLiteral("log")).toLocal8Bit();
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
        // Logging is switched on after descriptor 2 points to the file, and release() switches it
        // off before pointing it back, so the lines go to the file and not into the output of the
        // test run.
        server::setLogEnabled(true);
    }
    // Restores stderr also when a failing ASSERT leaves the test before text() was called.
    ~LogCapture() { release(); }

    // Ends the capture as a side effect: what is logged after the first call is not in the text. A
    // second call reads the same file again.
    QString text()
    {
        release();
        QFile f(m_file.filePath(QStringLiteral("log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void release()
    {
        // A negative m_saved means that stderr is already restored. This lets text() and the
        // destructor both call release() without closing the descriptor twice.
        if (m_saved < 0)
            return;
        server::setLogEnabled(false);
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryDir m_file;
    int m_saved = -1;
};

// The time covers the round trip and the password check as well as a wait of the throttle. Tests
// therefore compare it with a measured good login or leave a wide margin.
qint64 timedLogin(wire::Channel& ch, const QString& user, const QString& password, qint64* ms)
{
    QElapsedTimer t;
    t.start();
    const qint64 code = login(ch, user, password);
    *ms = t.elapsed();
    return code;
}

TEST_F(Access, RepeatedWrongPasswordsAreSlowedThenLockedARightOneIsNot)
{
    server::setLoginLimits(testLimits());
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kSet), 0);
    qint64 right = 0, ms = 0;
    // An undisturbed login measured on this machine. The upper bounds further down build on it,
    // because the cost of hashing differs from machine to machine.
    ASSERT_EQ(timedLogin(*ch, kClerk, kClerkPassword, &right), 0);
    // Two free failures, then each try waits longer, and the fifth failure locks the clerk.
    const QString guess = QStringLiteral("guess-7Qz");
    // The shortest wait before each of the five tries. Two failures are free; the third brings 150
    // ms before try four, and the fourth brings 300 ms, the maximum, before try five.
    const qint64 minimumWait[] = {0, 0, 0, 150, 300};
    LogCapture log;
    // A wait runs from the failure before it, which the previous try recorded after it began.
    QElapsedTimer clock;
    clock.start();
    qint64 previousStart = 0;
    for (qint64 wait : minimumWait) {
        const qint64 start = clock.elapsed();
        EXPECT_EQ(login(*ch, kClerk, guess), -1);
        // Measured from the start of the previous try. That start lies before the moment its
        // failure was recorded, so the span contains the whole wait and the check cannot fail
        // because of a short delay in the test itself.
        EXPECT_GE(clock.elapsed() - previousStart, wait);
        previousStart = start;
    }
    // Locked: even the right password is refused, at once.
    EXPECT_EQ(timedLogin(*ch, kClerk, kClerkPassword, &ms), -1);
    // 150 ms is the shortest delay of testLimits(), so a faster answer shows that a locked
    // operator is turned away without being held first.
    EXPECT_LT(ms, 150);
    const QString lines = log.text();
    EXPECT_TRUE(lines.contains(QStringLiteral("operator demo/00001 locked"))) << lines.toStdString();
    // The log names the set and the operator, but neither the guessed nor the right password may
    // appear in it.
    EXPECT_FALSE(lines.contains(guess) || lines.contains(kClerkPassword)) << lines.toStdString();
    // The refused logins left the session's own login as it was.
    EXPECT_EQ(byDisp(*ch, 1223, {QStringLiteral("SELECT 1"), 0}).error, QString());
    // Another operator from the same address logs in without waiting for the clerk's lock.
    EXPECT_EQ(timedLogin(*ch, kAdmin, QString(), &ms), 0);
    // The bound follows the login measured at the start, with 500 ms added for a busy machine.
    EXPECT_LT(ms, right + 500);

    // The lock ends after its time; a right login then clears the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The sleep of 1100 ms has outlasted lockSeconds = 1, so the right password counts again.
    EXPECT_EQ(login(*ch, kClerk, kClerkPassword), 0);
    // After the cleared count this is a first, free failure, so the right password that follows is
    // not held. If the five old failures still counted, the login after it would be refused or
    // delayed.
    EXPECT_EQ(timedLogin(*ch, kClerk, QStringLiteral("guess"), &ms), -1);
    EXPECT_EQ(timedLogin(*ch, kClerk, kClerkPassword, &ms), 0);
    EXPECT_LT(ms, right + 500);
}

TEST_F(Access, ThePasswordCheckOfASignatureSharesTheThrottle)
{
    server::setLoginLimits(testLimits());
    auto admin = loggedIn(kSet, kAdmin, QString());
    // Five failures reach operatorLockAfter, so the call after the loop is refused although its
    // password is right.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(resultOf(byName(*admin, QStringLiteral("CheckOperatorPassword"), {kClerk, QStringLiteral("guess"), 0})), -1);
    EXPECT_EQ(resultOf(byName(*admin, QStringLiteral("CheckOperatorPassword"), {kClerk, kClerkPassword, 0})), -1);
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kSet), 0);
    // The failures were made through the signature check of another session, and they stop an
    // ordinary login on a new connection too.
    EXPECT_EQ(login(*ch, kClerk, kClerkPassword), -1);
    // The lock is the clerk's on this account set, not the administrator's session.
    EXPECT_EQ(resultOf(byName(*admin, QStringLiteral("CheckOperatorPassword"), {kAdmin, QString(), 0})), 0);
}

TEST_F(Access, AStrangersWrongAdministratorPasswordsShutTheWizardOnlyForHisAddress)
{
    server::LoginLimits l = testLimits();
    // Ten minutes, far longer than the test runs, so nothing that follows can succeed merely
    // because a lock has ended.
    l.lockSeconds = 600;
    server::setLoginLimits(l);
    auto stranger = connect();
    // Six tries, one more than operatorLockAfter. The answer stays -101 before and after the
    // limit, so the code does not tell the stranger that he has been locked; the right password
    // gets it as well.
    for (int i = 0; i < l.operatorLockAfter + 1; ++i)
        EXPECT_EQ(resultOf(byDisp(*stranger, 3396, {0, QStringLiteral("sa"), QStringLiteral("guess"), 0})), -101) << i;
    EXPECT_EQ(resultOf(byDisp(*stranger, 3396, {0, QStringLiteral("sa"), kOtherAdminPassword, 0})), -101);
    // The wizard of another workstation proves the administrator and deletes at once.
    auto local = std::make_unique<wire::InProcessChannel>(server->openInProcessSession());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(resultOf(byDisp(*local, 3396, {0, QStringLiteral("sa"), kOtherAdminPassword, 0})), 0);
    // Two seconds leave room for checking the password, while a session caught by the stranger's
    // lock would stay shut for 600.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(resultOf(byDisp(*local, 1055, {QStringLiteral("QX"), idOf(kOther), QString(), 0})), 0);
    EXPECT_FALSE(server->accountSetExists(kOther));
}

TEST_F(Access, ManyOperatorsTriedFromOneAddressLockTheAddress)
{
    server::setLoginLimits(testLimits());
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kSet), 0);
    // arg() pads to four digits, so the names run from 90000 to 90007. Each fails once and stays
    // far from the operator lock of five; together they reach the address limit of eight. The
    // fixture created none of these operators, and their failures count all the same.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(login(*ch, QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("guess")), -1);
    // The clerk has no failure of his own, so this refusal comes from the address.
    EXPECT_EQ(login(*ch, kClerk, kClerkPassword), -1);
    // The in-process client of this machine is another address.
    auto local = std::make_unique<wire::InProcessChannel>(server->openInProcessSession());
    ASSERT_EQ(changeDataBase(*local, kSet), 0);
    EXPECT_EQ(login(*local, kClerk, kClerkPassword), 0);
}

TEST_F(Access, AWaitingLoginHoldsUpNoOtherSession)
{
    server::LoginLimits l = testLimits();
    // Without free failures the first wrong password already brings a delay, and with equal first
    // and maximum delay the second guess is held for 1000 ms.
    l.freeFailures = 0;
    l.firstDelayMs = l.maxDelayMs = 1000;
    server::setLoginLimits(l);
    // Atomic, because the guessing thread writes the two variables while the main thread may be
    // reading them.
    std::atomic<qint64> waited{0};
    std::atomic<bool> guessing{false};
    // The first guess has no failure before it and is answered without a wait. The flag then tells
    // the main thread that the guess to be held is about to be sent.
    std::thread guesser([&] {
        auto ch = connect();
        changeDataBase(*ch, kSet);
        login(*ch, kClerk, QStringLiteral("guess"));
        guessing = true;
        qint64 ms = 0;
        timedLogin(*ch, kClerk, QStringLiteral("guess"), &ms);
        waited = ms;
    });
    // The second guess is being held when the other operator comes.
    QElapsedTimer ready;
    ready.start();
    // The limit of 20 seconds keeps the test from hanging if the guesser does not get as far as
    // setting the flag.
    while (!guessing && ready.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Gives the second guess time to reach the server and leaves about 800 ms of its wait for the
    // measurement.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QElapsedTimer t;
    t.start();
    auto other = loggedIn(kSet, kAdmin, QString());
    EXPECT_EQ(resultOf(byDisp(*other, 1223, {QStringLiteral("SELECT 1"), 0})), 0);
    // 600 ms is less than what remains of the guess's wait, so a login that had to queue behind it
    // would miss the bound.
    EXPECT_LT(t.elapsed(), 600);
    guesser.join();
    // Shows that the guess really was held; otherwise the fast login would prove nothing. The
    // bound is 900 and not 1000, because the wait counts from the first failure, a moment before
    // the timer starts. join() comes first, so the value is final.
    EXPECT_GE(waited.load(), 900);
}

} // namespace

namespace {

// ---- What an operator without rights, and the administrator of another set, may not do ---------

// A call answered with an error, or with a negative result code.
bool refused(const wire::Reply& r)
{
    // A reply with neither an error nor arguments is no refusal. A last argument that is not a
    // number converts to 0 and counts as accepted too.
    return !r.error.isEmpty() || (!r.args.isEmpty() && r.args.last().toLongLong() < 0);
}

// Fills both sets with rows under the same numbers, bill 41 and partner and goods 0000100001, and
// keeps three sessions logged in. Because the numbers agree, a call that works on the wrong set
// finds a row there and shows up as a changed value instead of a missing one.
class AccessAcrossSets : public Access {
protected:
    void SetUp() override
    {
        Access::SetUp();
        for (const QString& set : {kSet, kOther}) {
            exec(set, QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Number, Date) VALUES(41, 115, 2, 'XS-41', '2026-12-01')"), {});
            // The partner's name contains the name of its set, so a value read from or written to
            // the wrong set can be told apart.
            exec(set, QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, StockID) VALUES('0000100001', '00000', 'C1', ?, '00001')"),
                 {set + QStringLiteral("的客户")});
            exec(set, QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, PriceRetail, MemberPrice1, IntoPrice, PrepPrice1) "
                                     "VALUES('0000100001', '00000', 'G1', '机油', 88, 80, 50, 70)"),
                 {});
        }
        // The rows are in place before the logins. The clerk belongs to "demo", so these sessions
        // cover an operator without rights, the administrator of the same set and the
        // administrator of the other.
        admin = loggedIn(kSet, kAdmin, QString());
        clerk = loggedIn(kSet, kClerk, kClerkPassword);
        otherAdmin = loggedIn(kOther, kAdmin, kOtherAdminPassword);
    }

    // Reads the set's file through a connection of its own, opened for this one query, so the
    // tests compare what is stored and not what a reply claims.
    QVariant value(const QString& set, const QString& sql)
    {
        QString err;
        auto db = store::Db::open(QDir(dataDir).filePath(set + QStringLiteral(".db")), &err);
        return db ? store::scalar(db->handle(), sql) : QVariant();
    }

    // path2 is used by the two rename commands. A file's bytes go in at index 4 and come back at
    // the same index, where the tests read them after a [GET].
    wire::Reply annex(wire::Channel& ch, const QString& command, const QString& path, const QVariant& bytes = {},
                      const QString& path2 = {})
    {
        return byDisp(ch, 30043, {QStringLiteral("QX"), command, path, path2, bytes, 0});
    }

    // Asks the server for its base folder first and then lists the folder below it. The listing is
    // UTF-8 text with a line for each entry and the name before the first '|'. A reply without
    // bytes gives an empty list, so a refusal and an empty folder look the same here.
    QStringList listed(wire::Channel& ch, const QString& folder)
    {
        const QString base = byDisp(ch, 1226, {0, QString()}).args.value(1).toString();
        const QByteArray bytes = byDisp(ch, 1082, {QStringLiteral("QX"), base + QLatin1Char('\\') + folder, QVariant()}).args.value(2).toByteArray();
        QStringList names;
        for (const QString& line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            names << line.section(QLatin1Char('|'), 0, 0);
        return names;
    }

    // Members of the derived class are destroyed before those of the base, so the channels are
    // gone before the server.
    std::unique_ptr<wire::Channel> admin, clerk, otherAdmin;
};

TEST_F(AccessAcrossSets, AttachmentsBelongToTheirSetAndTheBillsRights)
{
    // The client writes the path with backslashes and without the name of the set. On disk the
    // folder lies under Annex/demo or Annex/other, as the link part of this test shows.
    const QString bill = QStringLiteral("Annex\\@销售单_41");
    ASSERT_EQ(resultOf(annex(*admin, QStringLiteral("[ADD]"), bill + QStringLiteral("\\合同.pdf"), QByteArray("demo"))), 0);
    ASSERT_EQ(resultOf(annex(*otherAdmin, QStringLiteral("[ADD]"), bill + QStringLiteral("\\合同.pdf"), QByteArray("other"))), 0);
    // Bill 41 of each set has its own folder: the same path names two files.
    EXPECT_EQ(annex(*admin, QStringLiteral("[GET]"), bill + QStringLiteral("\\合同.pdf")).args.value(4).toByteArray(), QByteArray("demo"));
    EXPECT_EQ(annex(*otherAdmin, QStringLiteral("[GET]"), bill + QStringLiteral("\\合同.pdf")).args.value(4).toByteArray(), QByteArray("other"));
    EXPECT_EQ(listed(*admin, QStringLiteral("Annex\\@销售单_41")), QStringList{QStringLiteral("合同.pdf")});

    // Without the bill's rights: nothing read, written, renamed, listed or deleted.
    const struct {
        const char* command;
        QString path, path2;
    } calls[] = {
        {"[GET]", bill + QStringLiteral("\\合同.pdf"), {}},
        {"[ADD]", bill + QStringLiteral("\\新.pdf"), {}},
        {"[ADD]", bill + QStringLiteral("\\合同.pdf"), {}},
        {"[DEL]", bill + QStringLiteral("\\合同.pdf"), {}},
        {"[REN]", bill + QStringLiteral("\\合同.pdf"), bill + QStringLiteral("\\x.pdf")},
        {"[DELD]", bill, {}},
        {"[REND]", bill, QStringLiteral("Annex\\@销售单_42")},
        {"[ADD]", QStringLiteral("Annex\\@销售单_999\\x.pdf"), {}},
    };
    // Existing files and new names are both tried. Bill 999 was not inserted, so a folder whose
    // bill cannot be found has to be refused as well and must not pass for lack of a bill to
    // check.
    for (const auto& k : calls)
        EXPECT_TRUE(refused(annex(*clerk, QLatin1String(k.command), k.path, QByteArray("clerk"), k.path2))) << k.command;
    // The administrator has just seen one file in this folder, so the empty list means that the
    // clerk is not shown it.
    EXPECT_TRUE(listed(*clerk, QStringLiteral("Annex\\@销售单_41")).isEmpty());
    // A new bill's folder is its maker's.
    ASSERT_EQ(resultOf(annex(*clerk, QStringLiteral("[ADD]"), QStringLiteral("Annex\\#WS1__1234\\草稿.txt"), QByteArray("c"))), 0);
    // The same operator on a second connection reads the file, so the folder belongs to the
    // operator and not to the session that made it.
    auto secondClerk = loggedIn(kSet, kClerk, kClerkPassword);
    EXPECT_EQ(resultOf(annex(*secondClerk, QStringLiteral("[GET]"), QStringLiteral("Annex\\#WS1__1234\\草稿.txt"))), 0);
    // This operator gets the same rights text as the clerk. What keeps him out of the folder is
    // that he did not make it.
    exec(kSet, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00002', ?, 'R1')"), {store::hashPassword(kClerkPassword)});
    auto stranger = loggedIn(kSet, QStringLiteral("00002"), kClerkPassword);
    EXPECT_TRUE(refused(annex(*stranger, QStringLiteral("[GET]"), QStringLiteral("Annex\\#WS1__1234\\草稿.txt"))));
    EXPECT_TRUE(refused(annex(*stranger, QStringLiteral("[DELD]"), QStringLiteral("Annex\\#WS1__1234"))));
    EXPECT_TRUE(refused(annex(*clerk, QStringLiteral("[REND]"), QStringLiteral("Annex\\#WS1__1234"), {}, bill)))
        << "a saved bill's folder takes files with the bill's modify right only";

    // Names that cut short or leave the folder, and a link out of it.
    const QString nul = bill + QStringLiteral("\\合同.pdf") + QChar(0) + QStringLiteral(".txt");
    // A function that takes C strings would stop at the zero character and see the name of the
    // existing file. The comparison of the contents at the end would then find "cut".
    EXPECT_TRUE(refused(annex(*admin, QStringLiteral("[ADD]"), nul, QByteArray("cut"))));
    const QString ownFolder = QDir(dataDir).filePath(QStringLiteral("Annex/demo/@销售单_41"));
    // Made directly on disk: one link to a file of the other set and one to its whole folder. As
    // texts the paths stay inside demo's folder, so a check of the text alone would not notice
    // where they lead.
    ASSERT_TRUE(QFile::link(QDir(dataDir).filePath(QStringLiteral("Annex/other/@销售单_41/合同.pdf")), ownFolder + QStringLiteral("/link.pdf")));
    ASSERT_TRUE(QFile::link(QDir(dataDir).filePath(QStringLiteral("Annex/other")), QDir(dataDir).filePath(QStringLiteral("Annex/demo/@link_41"))));
    EXPECT_TRUE(refused(annex(*admin, QStringLiteral("[GET]"), bill + QStringLiteral("\\link.pdf"))));
    EXPECT_TRUE(refused(annex(*admin, QStringLiteral("[ADD]"), bill + QStringLiteral("\\link.pdf"), QByteArray("over"))));
    EXPECT_TRUE(refused(annex(*admin, QStringLiteral("[ADD]"), QStringLiteral("Annex\\@link_41\\@销售单_41"), QByteArray("over"))));
    // Both files still have their first contents, so neither the cut name nor the writes through
    // the links reached them.
    EXPECT_EQ(annex(*otherAdmin, QStringLiteral("[GET]"), bill + QStringLiteral("\\合同.pdf")).args.value(4).toByteArray(), QByteArray("other"));
    EXPECT_EQ(annex(*admin, QStringLiteral("[GET]"), bill + QStringLiteral("\\合同.pdf")).args.value(4).toByteArray(), QByteArray("demo"));
    // The administrator deletes his own.
    EXPECT_EQ(resultOf(annex(*admin, QStringLiteral("[DEL]"), bill + QStringLiteral("\\合同.pdf"))), 0);
    // The deletion took demo's file and left the one of the same name in the other set.
    EXPECT_EQ(annex(*otherAdmin, QStringLiteral("[GET]"), bill + QStringLiteral("\\合同.pdf")).args.value(4).toByteArray(), QByteArray("other"));
}

TEST_F(AccessAcrossSets, ParametersClientSqlAndWindowMethodsNeedTheirRights)
{
    exec(kSet, QStringLiteral("INSERT INTO AAAAABV(CardID, ModalMemo) VALUES('C1', 'old')"), {});
    // The database assigned this number, so it is read back; the memo case captures it by value.
    const qint64 logRow = value(kSet, QStringLiteral("SELECT MAX(IndexID) FROM AAAAABV")).toLongLong();
    // Gives demo an identity first, so the clerk's attempt meets a value that is already set. An
    // empty one may be filled by an operator without rights, as the end of this test shows.
    ASSERT_EQ(resultOf(byDisp(*admin, 1214, {QStringLiteral("DATABASE_GUID"), QStringLiteral("{set-guid}"), QString(), 0})), 0);
    // One table serves two passes: the clerk has to be refused with the checked value unchanged,
    // then the administrator has to get through without an error. SELECT 1 stands in the cases for
    // which no stored value is compared.
    const struct {
        const char* what;
        std::function<wire::Reply(wire::Channel&)> call;
        const char* check; // SQL on "demo" whose value the refused call must leave as it was
    } cases[] = {
        {"cloud address", [](wire::Channel& ch) { return byDisp(ch, 1214, {QStringLiteral("CloudServiceAddress"), QStringLiteral("http://evil"), QString(), 0}); },
         "SELECT COUNT(*) FROM AAAAAFH WHERE SubName = 'CloudServiceAddress'"},
        {"amount decimals", [](wire::Channel& ch) { return byDisp(ch, 1214, {QStringLiteral("Sum_CustomDecimal"), QStringLiteral("0"), QString(), 0}); },
         "SELECT SubValue FROM AAAAAFH WHERE SubName = 'Sum_CustomDecimal'"},
        {"account-set identity", [](wire::Channel& ch) { return byDisp(ch, 1214, {QStringLiteral("DATABASE_GUID"), QStringLiteral("{mine}"), QString(), 0}); },
         "SELECT SubValue FROM AAAAAFH WHERE SubName = 'DATABASE_GUID'"},
        {"supervisor", [](wire::Channel& ch) { return byDisp(ch, 1214, {QStringLiteral("AccountSupervisor"), kClerk, QString(), 0}); },
         "SELECT COUNT(*) FROM AAAAAFH WHERE SubName = 'AccountSupervisor'"},
        {"numbering rule", [](wire::Channel& ch) { return byDisp(ch, 1214, {QStringLiteral("BillNumberEffect"), QStringLiteral("2"), QString(), 0}); },
         "SELECT COUNT(*) FROM AAAAAFH WHERE SubName = 'BillNumberEffect' AND SubValue = '2'"},
        {"partner by SQL", [](wire::Channel& ch) { return byDisp(ch, 1223, {QStringLiteral("UPDATE AAAAABY SET LongName = 'x' WHERE SelfID = '0000100001'"), 0}); },
         "SELECT LongName FROM AAAAABY WHERE SelfID = '0000100001'"},
        {"partner added by SQL", [](wire::Channel& ch) { return byDisp(ch, 1223, {QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, LongName) VALUES('0000100002', '00000', 'n')"), 0}); },
         "SELECT COUNT(*) FROM AAAAABY"},
        {"partner deleted by SQL", [](wire::Channel& ch) { return byDisp(ch, 1223, {QStringLiteral("DELETE FROM AAAAABY WHERE SelfID = '0000100001'"), 0}); },
         "SELECT COUNT(*) FROM AAAAABY"},
        {"goods by SQL", [](wire::Channel& ch) { return byDisp(ch, 1223, {QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 1"), 0}); },
         "SELECT PriceRetail FROM AAAAAFT WHERE SelfID = '0000100001'"},
        {"cloud row noted", [](wire::Channel& ch) { return byName(ch, QStringLiteral("SrvCloudNoteTaken"), {QStringLiteral("tb_unit_info"), QStringLiteral("7"), QStringLiteral("00012"), 0}); },
         "SELECT COUNT(*) FROM SRV_CloudTaken"},
        {"card log memo", [logRow](wire::Channel& ch) { return byName(ch, QStringLiteral("SrvSetCardLogMemo"), {logRow, QStringLiteral("new"), 0}); },
         "SELECT ModalMemo FROM AAAAABV"},
        {"credit limits", [](wire::Channel& ch) { return byName(ch, QStringLiteral("SrvStoreReceiveLimit"), {QString(), QString(), QStringLiteral("00001"), 1000.0, 0}); },
         "SELECT COUNT(*) FROM AAAAABW WHERE ReceiveLimit = 1000"},
        {"cloud login", [](wire::Channel& ch) { return byName(ch, QStringLiteral("SrvCloudLoginRequest"), {QString(), QString(), QString(), QString(), QString(), QString(), 0}); },
         "SELECT 1"},
        {"SMS gateway", [](wire::Channel& ch) { return byName(ch, QStringLiteral("SrvSmsGatewayRequest"), {2, QStringLiteral("http://127.0.0.1:9/"), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0}); },
         "SELECT 1"},
    };
    // A reporter who holds the sales report right 494 but not the partner list's modify right.
    exec(kSet, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00003', ?, ?)"),
         {store::hashPassword(kClerkPassword), QString(494 * 7, QLatin1Char('0')) + QStringLiteral("1")});
    // The rights text has 494 * 7 = 3458 zeros before its 1, and position right * 7 is what
    // switches on right 494.
    auto reporter = loggedIn(kSet, QStringLiteral("00003"), kClerkPassword);
    for (const auto& k : cases) {
        // Taken anew for each case, so a case is compared with the state just before its own call.
        // The other set is watched too, although the clerk has no session there.
        const QVariant before = value(kSet, QString::fromLatin1(k.check));
        const QVariant otherBefore = value(kOther, QString::fromLatin1(k.check));
        EXPECT_TRUE(refused(k.call(*clerk))) << k.what;
        EXPECT_EQ(value(kSet, QString::fromLatin1(k.check)), before) << k.what;
        EXPECT_EQ(value(kOther, QString::fromLatin1(k.check)), otherBefore) << k.what;
    }
    // Index 11 is the case of the credit limits, counted from 0. A case inserted before it moves
    // the index.
    EXPECT_TRUE(refused(cases[11].call(*reporter))) << "credit limits need the partner modify right";
    // The administrator of each set does it all on his own set, the other set untouched.
    for (const auto& k : cases) {
        const QVariant otherBefore = value(kOther, QString::fromLatin1(k.check));
        // This pass really changes demo, so it has to come after the clerk's. It looks at the
        // error alone; a negative result code would not fail the case.
        const wire::Reply r = k.call(*admin);
        EXPECT_TRUE(r.error.isEmpty()) << k.what << ": " << r.error.toStdString();
        EXPECT_EQ(value(kOther, QString::fromLatin1(k.check)), otherBefore) << k.what;
    }
    // The administrator's pass replaced {set-guid}, the same value that the clerk was not allowed
    // to replace.
    EXPECT_EQ(value(kSet, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'DATABASE_GUID'")).toString(), QStringLiteral("{mine}"));
    EXPECT_TRUE(byDisp(*otherAdmin, 1214, {QStringLiteral("CloudServiceAddress"), QStringLiteral("https://cloud.example"), QString(), 0}).error.isEmpty());
    EXPECT_EQ(value(kOther, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'CloudServiceAddress'")).toString(),
              QStringLiteral("https://cloud.example"));
    // A window setting of the window's own right, and the first login's values while unset.
    const wire::Reply own = byDisp(*clerk, 1214, {QStringLiteral("difproduce"), QStringLiteral("1"), QString(), 0});
    EXPECT_EQ(resultOf(own), 0) << own.error.toStdString();
    exec(kOther, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, 'R1')"), {kClerk, store::hashPassword(kClerkPassword)});
    // Empties the identity, so the clerk of this set may give it a value once: {first} is
    // accepted, and {second} from the same session is refused because the value is now set.
    exec(kOther, QStringLiteral("UPDATE AAAAAFH SET SubValue = '' WHERE SubName = 'DATABASE_GUID'"), {});
    auto otherClerk = loggedIn(kOther, kClerk, kClerkPassword);
    EXPECT_EQ(resultOf(byDisp(*otherClerk, 1214, {QStringLiteral("DATABASE_GUID"), QStringLiteral("{first}"), QString(), 0})), 0);
    EXPECT_TRUE(refused(byDisp(*otherClerk, 1214, {QStringLiteral("DATABASE_GUID"), QStringLiteral("{second}"), QString(), 0})));
}

TEST_F(AccessAcrossSets, BackupsAreTheirSetsAdministratorsAlone)
{
    // With the name of a set in the second argument this call makes a backup under the third. With
    // [#Delete#] in that place it deletes the backup so named, as the later calls do.
    ASSERT_EQ(resultOf(byDisp(*admin, 1216, {QStringLiteral("QX"), kSet, QStringLiteral("demo-1"), QStringLiteral("Backup"), QString(), 0})), 0);
    ASSERT_EQ(resultOf(byDisp(*otherAdmin, 1216, {QStringLiteral("QX"), kOther, QStringLiteral("other-1"), QStringLiteral("Backup"), QString(), 0})), 0);
    // Each lists its own set's backups only, and no other folder of the data folder.
    EXPECT_EQ(listed(*admin, QStringLiteral("Backup")), QStringList{QStringLiteral("demo-1")});
    EXPECT_EQ(listed(*otherAdmin, QStringLiteral("Backup")), QStringList{QStringLiteral("other-1")});
    EXPECT_TRUE(listed(*admin, QStringLiteral("Annex")).isEmpty());
    // With an empty folder name the listing asks for the base folder itself, which must not be
    // shown either.
    EXPECT_TRUE(listed(*admin, QString()).isEmpty());
    // The administrator of "other" neither deletes nor restores the backup of "demo"; a clerk neither.
    for (wire::Channel* ch : {otherAdmin.get(), clerk.get()}) {
        // The two sessions fail for different reasons: one administers a set, but not the one the
        // backup came from; the other belongs to that set but does not administer it.
        EXPECT_TRUE(refused(byDisp(*ch, 1216, {QStringLiteral("QX"), QStringLiteral("[#Delete#]"), QStringLiteral("demo-1"), QStringLiteral("Backup"), QString(), 0})));
        EXPECT_TRUE(refused(byDisp(*ch, 1217, {QStringLiteral("QX"), QStringLiteral("stolen"), QDir(dataDir).filePath(QStringLiteral("Backup/demo-1")),
                                               QString(), QStringLiteral("Backup"), QString(), 0})));
    }
    EXPECT_TRUE(QFile::exists(QDir(dataDir).filePath(QStringLiteral("Backup/demo-1"))));
    EXPECT_FALSE(server->accountSetExists(QStringLiteral("stolen")));
    // Each administrator restores and deletes his own.
    EXPECT_EQ(resultOf(byDisp(*otherAdmin, 1217, {QStringLiteral("QX"), QStringLiteral("other2"), QDir(dataDir).filePath(QStringLiteral("Backup/other-1")),
                                                  QString(), QStringLiteral("Backup"), QString(), 0})),
              0);
    // The table marks a file as a backup of some set. Had the restore kept it, the live set could
    // be taken for a backup, so it is looked up by name in the restored file.
    EXPECT_EQ(value(QStringLiteral("other2"), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'SRV_BackupOrigin'")).toInt(), 0)
        << "a restored set is no backup";
    EXPECT_EQ(resultOf(byDisp(*admin, 1216, {QStringLiteral("QX"), QStringLiteral("[#Delete#]"), QStringLiteral("demo-1"), QStringLiteral("Backup"), QString(), 0})), 0);
    EXPECT_EQ(resultOf(byDisp(*otherAdmin, 1216, {QStringLiteral("QX"), QStringLiteral("[#Delete#]"), QStringLiteral("other-1"), QStringLiteral("Backup"), QString(), 0})), 0);
}

TEST_F(AccessAcrossSets, GoodsPricesLeaveTheServerOnlyWithTheirRights)
{
    const QString goods = QStringLiteral("AAAAAFT WHERE SelfID = '0000100001'");
    // The first call prepares the query and the pull fetches its rows, so the prices are checked
    // in the form in which they leave the server.
    const auto prices = [&](wire::Channel& ch) {
        EXPECT_EQ(resultOf(byDisp(ch, 1091, {QString(), QString(), goods, 0})), 0);
        const wire::Reply r = pull(ch, QStringLiteral("BasicProvider"));
        QStringList out;
        // Without a row the list stays empty, which differs from four empty texts. A query that
        // found nothing can therefore not pass for masked prices.
        if (r.packet && !r.packet->rows.isEmpty())
            for (const char* f : {"PriceRetail", "MemberPrice1", "IntoPrice", "PrepPrice1"})
                out << r.packet->rows.first().value(r.packet->fieldIndex(QLatin1String(f))).toString();
        return out;
    };
    EXPECT_EQ(prices(*admin), (QStringList{"88", "80", "50", "70"}));
    EXPECT_EQ(prices(*clerk), (QStringList{"", "", "", ""})) << "no right 521: retail, preset, member and purchase prices masked";
    // 521 * 7 = 3647 zeros and a 1 give the clerk right 521 and nothing else. His session stays as
    // it is, so the new rights take effect without another login.
    exec(kSet, QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"), {QString(521 * 7, QLatin1Char('0')) + QStringLiteral("1"), kClerk});
    EXPECT_EQ(prices(*clerk), (QStringList{"88", "80", "", "70"})) << "no right 529: the purchase price masked";
}

TEST_F(AccessAcrossSets, ArgumentsAreCheckedBeforeAnyWork)
{
    // Texts where arrays belong are refused at once, not read as lists of characters.
    const QString big(1 << 20, QLatin1Char('x'));
    QElapsedTimer t;
    t.start();
    // Two texts of 1048576 characters stand where arrays belong; read as lists they would have
    // more than a million items each. The time bound would show such work even if the call ended
    // with an error.
    const wire::Reply r = byName(*clerk, QStringLiteral("SrvTimePromotionAmountOff"), {QString(), QString(), QString(), QString(), big, big, 0, 0});
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_LT(t.elapsed(), 5000);
    // Arrays nested too deep and texts beyond any method's.
    QVariant deep = QVariantList{1};
    // Eight rounds put eight lists around the first one, which makes nine levels.
    for (int i = 0; i < 8; ++i)
        deep = QVariantList{deep, 2};
    EXPECT_FALSE(byDisp(*clerk, 1223, {deep, 0}).error.isEmpty());
    // 4194305 characters, one more than 4 << 20.
    EXPECT_FALSE(byDisp(*clerk, 1223, {QString((4 << 20) + 1, QLatin1Char(' ')), 0}).error.isEmpty());
    // A date the reply could not carry back (the first day of year 1 at +08:00 is in year 0 at
    // UTC) is refused, never echoed as a date-time tag with an empty text; the session goes on.
    const QDateTime early(QDate(1, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 8 * 3600);
    const wire::Reply e = byDisp(*clerk, 1063, {QStringLiteral("x"), early});
    // Whether the date can be carried depends on the time zone of the machine running the test, so
    // canCarry() decides which of the two outcomes is expected.
    if (!wire::canCarry(early.toLocalTime()))
        EXPECT_EQ(e.error, QStringLiteral("malformed arguments: a date-time out of range"));
    else
        EXPECT_EQ(e.args.value(1).toDateTime(), early);
    const QDateTime fine = QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::OffsetFromUTC, 8 * 3600);
    // The date sent with an unknown parameter name comes back in the reply. This call also shows
    // that the refusal before it has not ended the session.
    const wire::Reply ok = byDisp(*clerk, 1063, {QStringLiteral("no-such-parameter"), fine});
    ASSERT_TRUE(ok.error.isEmpty()) << ok.error.toStdString();
    EXPECT_EQ(ok.args.value(1).toDateTime(), fine);
}

} // namespace

namespace {

// ---- A hostile operator: passwords, backups, salaries and client SQL ----------------------------

wire::Reply testHeadOffice(wire::Channel& ch, const QString& user, const QString& set, const QString& login, const QString& password)
{
    // `user` is the calling operator, while `login` and `password` belong to the named set. The
    // reply carries its message at index 5 and the result code last.
    return byName(ch, QStringLiteral("SrvTestHeadOffice"), {user, QString(), set, login, password, QString(), 0});
}

// A rights text holding right `function` in way 1 alone.
QString onlyRight(int function)
{
    // The right is switched on at position function * 7, counted from 0: 545 gives 3815 zeros and
    // then a 1.
    return QString(function * 7, QLatin1Char('0')) + QStringLiteral("1");
}

TEST_F(AccessAcrossSets, TheHeadOfficeTestIsALoginOfTheNamedSet)
{
    // Operators lock; this address, which tries many, does not.
    server::LoginLimits limits = testLimits();
    // This test makes more than eight failures from one address. With the limits of testLimits()
    // the address lock would step in and hide the operator locks that are to be shown.
    limits.addressFreeFailures = limits.addressLockAfter = 100;
    server::setLoginLimits(limits);
    // Without the link's rights nobody tests a password, not even the right one.
    EXPECT_TRUE(refused(testHeadOffice(*clerk, kClerk, kOther, kAdmin, kOtherAdminPassword)));
    exec(kSet, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00004', ?, ?)"),
         {store::hashPassword(kClerkPassword), onlyRight(545)});
    auto linker = loggedIn(kSet, QStringLiteral("00004"), kClerkPassword);
    const QString linkerId = QStringLiteral("00004");
    EXPECT_EQ(resultOf(testHeadOffice(*linker, linkerId, kOther, kAdmin, kOtherAdminPassword)), 0);
    // A set that does not exist answers as a wrong password does.
    const wire::Reply wrong = testHeadOffice(*linker, linkerId, kOther, kAdmin, QStringLiteral("guess-1"));
    const wire::Reply missing = testHeadOffice(*linker, linkerId, QStringLiteral("nosuchset"), kAdmin, QStringLiteral("guess-1"));
    EXPECT_EQ(resultOf(wrong), -2);
    EXPECT_EQ(resultOf(missing), -2);
    // The message is compared as well as the code, because a different wording would tell the
    // caller which sets exist.
    EXPECT_EQ(wrong.args.value(5), missing.args.value(5));
    EXPECT_FALSE(missing.args.value(5).toString().contains(QStringLiteral("nosuchset")));
    // Guesses count as logins of that set's operator: its lock stops the test and the login alike.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(resultOf(testHeadOffice(*linker, linkerId, kOther, kAdmin, QStringLiteral("guess-%1").arg(i + 2))), -2) << i;
    // guess-1 and the four guesses of the loop make five failures for the administrator of
    // "other", so the right password, accepted at the start, is now refused.
    EXPECT_EQ(resultOf(testHeadOffice(*linker, linkerId, kOther, kAdmin, kOtherAdminPassword)), -2);
    auto ch = connect();
    ASSERT_EQ(changeDataBase(*ch, kOther), 0);
    // The guesses were made from a session on "demo", yet they also lock the ordinary login to
    // "other".
    EXPECT_EQ(login(*ch, kAdmin, kOtherAdminPassword), -1);
    // An operator locked by failed logins is not tested either.
    exec(kOther, QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, 'R1')"), {kClerk, store::hashPassword(kClerkPassword)});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login(*ch, kClerk, QStringLiteral("guess")), -1);
    // Now the other way round: plain logins caused the lock, and the test refuses the right
    // password. The administrator asks, so missing rights cannot be the reason.
    EXPECT_EQ(resultOf(testHeadOffice(*admin, kAdmin, kOther, kClerk, kClerkPassword)), -2);
}

TEST_F(AccessAcrossSets, BackupsGoIntoTheBackupFoldersAlone)
{
    // Takes in hidden and system entries and all subfolders, so a file left anywhere by a refused
    // backup is noticed. The result is sorted because QDirIterator gives no particular order.
    const auto listing = [&] {
        QStringList all;
        QDirIterator it(dataDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        // The open sets' logs come and go with their connections.
        while (it.hasNext())
            if (const QString path = it.next(); !(it.fileInfo().isFile() && path.contains(QLatin1String(".db-"))))
                all << path.mid(dataDir.size());
        all.sort();
        return all;
    };
    const QStringList before = listing();
    // Among the names are live databases and SQLite's side files, the attachment folder, a Windows
    // device name, texts a shell would expand, paths with dots, and near misses of an allowed name
    // such as "Backup_" without anything behind it.
    const char* folders[] = {"other.db-wal", "other.db-journal", "other.db-shm", "other.db", "master.db-journal", "master.db", "master",
                             "Annex", "Demo", "demo", "~", "$HOME", "CON", "Backup.db-wal", "Backup_x.db", "Backup_", "Backup_a b",
                             "Annex/other", ".", "Backup/../other.db-wal"};
    for (const char* folder : folders)
        for (wire::Channel* ch : {clerk.get(), admin.get(), otherAdmin.get()}) {
            // Each session asks for a backup of its own set, so the refusal is due to the folder.
            // The clerk may back up his set, as the call into "Backup" shows afterwards.
            const QString set = ch == otherAdmin.get() ? kOther : kSet;
            EXPECT_TRUE(refused(byDisp(*ch, 1216, {QStringLiteral("QX"), set, QStringLiteral("copy"), QLatin1String(folder), QString(), 0})))
                << folder;
        }
    EXPECT_EQ(listing(), before);
    // The backup folders take them.
    EXPECT_EQ(resultOf(byDisp(*clerk, 1216, {QStringLiteral("QX"), kSet, QStringLiteral("exit-copy"), QStringLiteral("Backup"), QString(), 0})), 0);
    // A suffix after "Backup_" is allowed here, while the empty one, the one with a blank and the
    // one ending in ".db" were refused above.
    EXPECT_EQ(resultOf(byDisp(*admin, 1216, {QStringLiteral("QX"), kSet, QStringLiteral("copy"), QStringLiteral("Backup_2026-12"), QString(), 0})), 0);
    EXPECT_TRUE(QFile::exists(QDir(dataDir).filePath(QStringLiteral("Backup_2026-12/copy"))));
}

TEST(AccessDataFolder, TheServerStartsWhateverTheDataFolderHoldsBesideItsFiles)
{
    server::setLogEnabled(false);
    QTemporaryDir tmp;
    const QString dataDir = tmp.filePath(QStringLiteral("data"));
    ASSERT_NO_FATAL_FAILURE(servertest::CreateSetFolder(dataDir, kSet));
    // Folders named as the journals and logs of the catalogue and of a set, and a file where the
    // set's attachments go.
    QDir dir(dataDir);
    // mkpath() makes folders under names that SQLite would use for files. The last entry puts a
    // folder inside demo.db-shm, so that one is not even empty.
    for (const char* folder : {"master.db-journal", "master.db-wal", "demo.db-wal", "demo.db-journal", "demo.db-shm/x"})
        ASSERT_TRUE(dir.mkpath(QLatin1String(folder)));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Annex")));
    QFile annex(dir.filePath(QStringLiteral("Annex/demo")));
    ASSERT_TRUE(annex.open(QIODevice::WriteOnly));
    annex.write("not a folder");
    annex.close();

    // Started after everything is in the way. The set was made by a server that has already ended,
    // so this one has to open the folder as it finds it.
    server::Server s(dataDir);
    ASSERT_TRUE(s.ok()) << s.errorString().toStdString();
    wire::InProcessChannel ch(s.openInProcessSession());
    ASSERT_EQ(changeDataBase(ch, kSet), 0);
    ASSERT_EQ(login(ch, kAdmin, QString()), 0);
    // Starting is not enough: a setting is written to the set's database and an attachment is
    // stored and read back, the two things the planted entries could prevent.
    EXPECT_EQ(resultOf(byDisp(ch, 1214, {QStringLiteral("difproduce"), QStringLiteral("1"), QString(), 0})), 0);
    EXPECT_EQ(resultOf(byDisp(ch, 30043, {QStringLiteral("QX"), QStringLiteral("[ADD]"), QStringLiteral("Annex\\#WS1__1\\a.txt"), QString(), QByteArray("a"), 0})), 0);
    EXPECT_EQ(byDisp(ch, 30043, {QStringLiteral("QX"), QStringLiteral("[GET]"), QStringLiteral("Annex\\#WS1__1\\a.txt"), QString(), QVariant(), 0})
                  .args.value(4).toByteArray(),
              QByteArray("a"));
}

// Adds two employees and their pay for November 2026 to both sets, with equal figures. pay() folds
// the compared columns of the salary tables into one text, so a single comparison shows a changed,
// added or removed row.
class AccessSalaries : public AccessAcrossSets {
protected:
    void SetUp() override
    {
        AccessAcrossSets::SetUp();
        for (const QString& set : {kSet, kOther}) {
            for (const char* e : {"0000100001", "0000100002"})
                exec(set, QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum, BasicWage) VALUES(?, '00000', ?, ?, 0, 3000)"),
                     {QLatin1String(e), QLatin1String(e), QLatin1String(e)});
            // The second row is 3500 less 100 = 3400. With the 3000 of the first row this makes
            // the 6400 that the month's total is checked against.
            exec(set, QStringLiteral("INSERT INTO AAAAADQ(EemployeeID, SalaryYear, SalaryMonth, BasicWage, ShouldSalary, ShouldDeduct, ActualSalary) "
                                     "VALUES('0000100001', 2026, 11, 3000, 3000, 0, 3000), ('0000100002', 2026, 11, 3000, 3500, 100, 3400)"),
                 {});
        }
    }

    // Everything the salary tables hold.
    QString pay(const QString& set)
    {
        // In SQL a NULL joined with || makes the whole text NULL. IFNULL therefore covers the item
        // amount, which may be unset, and the formulas, because group_concat() over no rows gives
        // NULL.
        return value(set, QStringLiteral("SELECT (SELECT group_concat(EemployeeID || ':' || SalaryMonth || ':' || IFNULL(Salary1, '') || ':' || ActualSalary, ',') "
                                         "FROM AAAAADQ) || '|' || (SELECT group_concat(ItemName || ComputeFlag || DeleteFlag, ',') FROM AAAAADP) || '|' || "
                                         "IFNULL((SELECT group_concat(ItemName || Formula, ',') FROM AAAAADO), '')"))
            .toString();
    }
};

TEST_F(AccessSalaries, SalariesAreWrittenAndReadOnlyThroughTheSalaryMethodsUnderTheirRights)
{
    // Added through the method meant for it, before the snapshots are taken. The case with the
    // formula names this item.
    ASSERT_EQ(resultOf(byDisp(*admin, 1284, {QString(), QString(), QStringLiteral("岗位津贴"), 1, 0, QString(), QStringLiteral("2026-12-01"), 1, 0})), 0);
    // The returned function keeps the pointer and not a copy of the text. That holds because it is
    // given string literals, which live as long as the program.
    const auto sql = [](const char* text) {
        return [text](wire::Channel& ch) { return byDisp(ch, 1223, {QLatin1String(text), 0}); };
    };
    // Builds the 39 arguments of the call: eight leading values, thirty item amounts of which the
    // first alone is given, and the place for the result code.
    const auto salaryRow = [](double firstItem) {
        return [firstItem](wire::Channel& ch) {
            QVariantList a{QString(), QString(), 2026, 11, QStringLiteral("0000100001"), 0, 0, 0, firstItem};
            for (int k = 1; k < 30; ++k)
                a << QVariant();
            a << 0;
            return byDisp(ch, 1242, a);
        };
    };
    // The flag separates two kinds of case: changes that have to go through the salary methods and
    // are refused even to the administrator, and reads that are refused for want of a salary
    // right.
    const struct {
        const char* what;
        std::function<wire::Reply(wire::Channel&)> call;
        bool byAdminToo; // refused to the administrator as well
    } cases[] = {
        {"own pay raised", sql("UPDATE AAAAADQ SET ActualSalary = 999999 WHERE EemployeeID = '0000100001'"), true},
        {"another's pay cut", sql("UPDATE AAAAADQ SET ActualSalary = 0 WHERE EemployeeID = '0000100002'"), true},
        {"a huge row", sql("INSERT INTO AAAAADQ(EemployeeID, SalaryYear, SalaryMonth, ActualSalary) VALUES('0000100001', 2026, 12, 1e300)"), true},
        {"rows removed", sql("DELETE FROM AAAAADQ"), true},
        {"an item added", sql("INSERT INTO AAAAADP(ItemName, DeleteFlag, ComputeFlag) VALUES('x', 0, 1)"), true},
        {"an item's kind", sql("UPDATE AAAAADP SET ComputeFlag = 0"), true},
        {"a formula", sql("INSERT INTO AAAAADO(ItemName, DeleteFlag, CanModify, Formula) VALUES('岗位津贴', 0, 1, '1e300')"), true},
        {"a negative add item", salaryRow(-5000), true},
        {"pay read by SQL", sql("SELECT ActualSalary FROM AAAAADQ"), false},
        {"pay read in a join", sql("SELECT g.LongName, (SELECT SUM(ActualSalary) FROM AAAAADQ) FROM AAAAADG g"), false},
        {"pay read as a table", [](wire::Channel& ch) { return byDisp(ch, 1091, {QString(), QString(), QStringLiteral("AAAAADQ WHERE 1=1"), 0}); }, false},
        {"pay in the offline copy", [](wire::Channel& ch) { return byName(ch, QStringLiteral("SrvOfflineTableRows"), {QString(), QStringLiteral("AAAAADQ"), 0}); }, false},
        {"pay in a user report", [](wire::Channel& ch) {
             return byName(ch, QStringLiteral("SrvUserReportQuery"), {QString(), QStringLiteral("SELECT * FROM AAAAADQ"), QStringList(), QStringList(), 0});
         }, false},
        {"the month's total", [](wire::Channel& ch) { return byDisp(ch, 1243, {QString(), QString(), 2026, 11, 0.0}); }, false},
    };
    const QString demoPay = pay(kSet), otherPay = pay(kOther);
    for (const auto& k : cases) {
        for (wire::Channel* ch : {clerk.get(), otherAdmin.get(), admin.get()}) {
            // The administrator may read the pay, so the reading cases are not tried with him.
            if (ch == admin.get() && !k.byAdminToo)
                continue;
            const wire::Reply r = k.call(*ch);
            // The other administrator may get an answer when he reads, because he then reads the
            // pay of his own set. For the changes he has to be refused like the others.
            EXPECT_TRUE(refused(r) || (ch == otherAdmin.get() && !k.byAdminToo)) << k.what;
            EXPECT_EQ(pay(kSet), demoPay) << k.what;
            EXPECT_EQ(pay(kOther), otherPay) << k.what;
        }
    }
    // Whoever holds a salary right reads the pay, of his own set alone.
    const wire::Reply total = byDisp(*admin, 1243, {QString(), QString(), 2026, 11, 0.0});
    // 3000 and 3400 from the two rows of SetUp(), which also shows that the refused calls have
    // left the figures alone.
    EXPECT_EQ(total.args.value(4).toDouble(), 6400.0) << total.error.toStdString();
    // Right 555 alone opens what the clerk was refused above: reading pay by SQL, the offline copy
    // and writing a salary row.
    exec(kSet, QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"), {onlyRight(555), kClerk});
    auto payClerk = loggedIn(kSet, kClerk, kClerkPassword);
    EXPECT_EQ(resultOf(byDisp(*payClerk, 1223, {QStringLiteral("SELECT ActualSalary FROM AAAAADQ"), 0})), 0);
    // The code is 2, the number of pay rows that SetUp() put into the set.
    EXPECT_EQ(resultOf(byName(*payClerk, QStringLiteral("SrvOfflineTableRows"), {kClerk, QStringLiteral("AAAAADQ"), 0})), 2);
    // The same call with -5000 was refused even to the administrator; 250 is accepted, so it was
    // the negative amount that mattered.
    EXPECT_EQ(resultOf(salaryRow(250)(*payClerk)), 0);
    EXPECT_NE(pay(kSet), demoPay);
    EXPECT_EQ(pay(kOther), otherPay);
}

TEST_F(AccessAcrossSets, NoDoorRunsClientSqlPastItsRights)
{
    // Sends a command text to a provider instead of calling a method. This is another way for SQL
    // to reach the database, and it has to meet the same rights.
    const auto execute = [](wire::Channel& ch, const QString& command) {
        wire::Request q;
        q.kind = wire::Request::Kind::Execute;
        q.provider = QStringLiteral("QueryProvider");
        q.command = command;
        return ch.call(q);
    };
    const QString rename = QStringLiteral("UPDATE AAAAABY SET LongName = 'x' WHERE SelfID = '0000100001'");
    // The batches begin with an innocent read. A check that looked at the first statement alone
    // would let the change behind the semicolon through.
    const struct {
        const char* what;
        std::function<wire::Reply(wire::Channel&)> call;
    } cases[] = {
        {"a batch as a table", [](wire::Channel& ch) {
             return byDisp(ch, 1091, {QString(), QString(), QStringLiteral("AAAAABY WHERE 1=0; UPDATE AAAAABY SET LongName='x' WHERE SelfID = '0000100001'"), 0});
         }},
        {"a change as a table", [](wire::Channel& ch) {
             return byDisp(ch, 1091, {QString(), QString(), QStringLiteral("AAAAABY WHERE 1=0; DELETE FROM AAAAABY"), 0});
         }},
        {"a command", [&](wire::Channel& ch) { return execute(ch, rename); }},
        {"a command's batch", [&](wire::Channel& ch) { return execute(ch, QStringLiteral("SELECT 1; ") + rename); }},
        {"a command adding", [&](wire::Channel& ch) {
             return execute(ch, QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, LongName) VALUES('0000100002', '00000', 'n')"));
         }},
        {"a command reading pay", [&](wire::Channel& ch) { return execute(ch, QStringLiteral("SELECT * FROM AAAAADQ")); }},
        {"a command writing the books", [&](wire::Channel& ch) { return execute(ch, QStringLiteral("DELETE FROM AAAAAAN")); }},
    };
    // Puts numbers and names of the partners into one text, so a renamed, an added and a deleted
    // partner would each alter it.
    const QString snapshot = QStringLiteral("SELECT group_concat(SelfID || LongName) FROM AAAAABY");
    const QVariant demo = value(kSet, snapshot);
    for (const auto& k : cases) {
        EXPECT_TRUE(refused(k.call(*clerk))) << k.what;
        // The reply is not looked at, since this administrator may run such commands in his own
        // set. What counts is that demo stays the same.
        k.call(*otherAdmin);
        EXPECT_EQ(value(kSet, snapshot), demo) << k.what;
    }
    // The tables the lists ask for still come, and the administrator's commands run.
    EXPECT_EQ(resultOf(byDisp(*clerk, 1091, {QString(), QString(), QStringLiteral("AAAAABY WHERE SelfID = '0000100001'"), 0})), 0);
    // The very command that was refused to the clerk, so his refusal came from his rights and not
    // from the kind of request.
    EXPECT_TRUE(execute(*admin, rename).error.isEmpty());
    EXPECT_EQ(value(kSet, QStringLiteral("SELECT LongName FROM AAAAABY WHERE SelfID = '0000100001'")).toString(), QStringLiteral("x"));
}

TEST_F(AccessAcrossSets, WritesOfTheCloudSyncTheAlarmsAndTheCodeRulesNeedTheirWindowsRights)
{
    // Becomes 21 values: five leading ones, fifteen times 1, and the place for the result code.
    QVariantList udiRule{0, QStringLiteral("rule"), QStringLiteral("memo"), 0, 20};
    for (int i = 0; i < 15; ++i)
        udiRule << 1;
    udiRule << 0;
    // `check` has to give a value even when its table is empty, hence the COUNT, MAX and IFNULL.
    // Otherwise the ASSERT on the value before the call would stop the test.
    const struct {
        const char* what;
        QString name;
        QVariantList args;
        const char* check;
    } cases[] = {
        {"a goods picture pointed elsewhere", QStringLiteral("SrvCloudSaveLink"),
         {QString(), QString(), 3, QStringLiteral("0000100001"), QStringLiteral("p.jpg"), QStringLiteral("http://evil/p.jpg"), 0, 0,
          QStringLiteral("http://evil/main.jpg"), 0},
         "SELECT IFNULL(AppImgUrl, '') || (SELECT COUNT(*) FROM AAAACGY) FROM AAAAAFT"},
        {"a colour link", QStringLiteral("SrvCloudSaveLink"),
         {QString(), QString(), 1, QStringLiteral("0000100001"), QStringLiteral("00001"), QString(), 0, 0, QString(), 0},
         "SELECT COUNT(*) FROM AAAACIA"},
        {"the sync lock", QStringLiteral("SrvCloudSyncLock"), {1, 0}, "SELECT IFNULL(MAX(SubValue), '') FROM AAAAAFH WHERE SubName = 'AllowAutoSynchro'"},
        {"a bill marked as synchronised", QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), 41, 115, 0},
         "SELECT IFNULL(IsUpAppData, 0) FROM AAAAABG WHERE BillID = 41"},
        {"every bill marked", QStringLiteral("SrvCloudMarkUploaded"), {QString(), QString(), 0, 0, 0}, "SELECT IFNULL(IsUpAppData, 0) FROM AAAAABG WHERE BillID = 41"},
        {"an alarm cancelled", QStringLiteral("SrvAlarmState"), {QString(), QString(), 0, 0, 1, QStringLiteral("XS-41"), 1, QString(), 0},
         "SELECT COUNT(*) FROM SRV_AlarmDelay"},
        {"an alarm delayed", QStringLiteral("SrvAlarmState"), {QString(), QString(), 0, 0, 2, QStringLiteral("0000100001"), 2, QStringLiteral("2027-01-01"), 0},
         "SELECT COUNT(*) FROM SRV_AlarmDelay"},
        {"a code rule", QStringLiteral("SaveUDICodeRule"), udiRule, "SELECT COUNT(*) FROM AAAACIL"},
        {"a code rule deleted", QStringLiteral("DeleteUDICodeRule"), {7, QString(), QString(), 0}, "SELECT COUNT(*) FROM AAAACIL"},
        {"a workshop", QStringLiteral("SrvSaveWorkshop"),
         {QString(), QString(), 0, QStringLiteral("00000"), QStringLiteral("一车间"), QString(), QString(), QString(), 0, QString(), 0},
         "SELECT COUNT(*) FROM AAAACDX"},
    };
    // Gives the deleting case something to delete. Without this row the count would be 0 before
    // and after, whether the call was refused or not.
    exec(kSet, QStringLiteral("INSERT INTO AAAACIL(IndexID, Name, CanEnable) VALUES(7, 'kept', 0)"), {});
    for (const auto& k : cases) {
        const QVariant before = value(kSet, QString::fromLatin1(k.check));
        ASSERT_TRUE(before.isValid()) << k.what;
        EXPECT_TRUE(refused(byName(*clerk, k.name, k.args))) << k.what;
        // The reply is left unread, because these calls are this administrator's right in his own
        // set; the comparison is made on demo.
        byName(*otherAdmin, k.name, k.args);
        EXPECT_EQ(value(kSet, QString::fromLatin1(k.check)), before) << k.what;
    }
    // The administrator does each on his own set.
    for (const auto& k : cases) {
        // Read after the other administrator's pass, which may have changed his set, and before
        // the call on demo. It is thus the value that this call has to leave alone.
        const QVariant otherAfter = value(kOther, QString::fromLatin1(k.check));
        const wire::Reply r = byName(*admin, k.name, k.args);
        EXPECT_TRUE(r.error.isEmpty()) << k.what << ": " << r.error.toStdString();
        EXPECT_EQ(value(kOther, QString::fromLatin1(k.check)), otherAfter) << k.what;
    }
    // The cancelled alarm and the delayed one have each left a row, so the administrator's calls
    // did store something and were not merely free of errors.
    EXPECT_EQ(value(kSet, QStringLiteral("SELECT COUNT(*) FROM SRV_AlarmDelay")).toInt(), 2);
}

} // namespace
