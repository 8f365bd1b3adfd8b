// Caller ID on the server: call records keep the names of their client and answering person,
// list by period and company and count per client and day; the company's answer settings; the
// black list; bad values and missing rights store nothing.
#include "MethodsFixture.h"
#include "server/store/Password.h"

namespace {

const QString kCallSet = QStringLiteral("callerid");
const QString kCo = QStringLiteral("00001");
const QString kCallerClerk = QStringLiteral("00003"); // the call manager and the query only
const QString kClerkPassword = QStringLiteral("pw");

// The tests write through the numbered methods and check either the tables, through scalar and
// count, or the lists the methods prepare, through pulled. SetUp stores one employee, one partner
// and one CRM customer, whose names the lists are expected to show.
class CallerIdMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(kCallSet));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        // The clerk gets two rights and no others, so that the tests can show him storing a call
        // while the settings and the black list stay closed to him.
        ins.bindAll({kCallerClerk, store::hashPassword(kClerkPassword), methodtest::rightsText({{486, 1}, {487, 1}})});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        QString err;
        // The partner and the CRM customer deliberately share the id 00001. Only the client type
        // tells them apart, so a list that looked in the wrong table would show the wrong name.
        for (const char* sql :
             {"INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'E1', '张三')",
              "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, Telephone) VALUES('00001', '00000', 'C1', '华北汽配', '010-88886666')",
              "INSERT INTO AAAAACG(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '潜在客户乙')"})
            ASSERT_TRUE(db->exec(QString::fromUtf8(sql), &err)) << err.toStdString();
        admin = login(QStringLiteral("00000"), QString());
    }

    // The defaults make up a complete, valid call. A test changes just the fields it is about, and
    // a refusal can then be put down to that change.
    struct CallArgs {
        QString op = QStringLiteral("A");
        qint64 id = 0;
        QString when = QStringLiteral("2026-03-05 10:20:30");
        QString telephone = QStringLiteral("88886666");
        QString line = QStringLiteral("线路1");
        QString clientId = QStringLiteral("00001");
        QString linkMan = QStringLiteral("王经理"), intend = QStringLiteral("客户询价"), remark;
        QString personId = QStringLiteral("00001");
        qint64 clientType = 1;
        QString company = kCo;
    };
    // For "A" the result is the id of the new record, which is above 0; "M" and "D" give 0 on
    // success, and refusals are negative.
    qint64 saveCall(wire::Channel& ch, const CallArgs& a)
    {
        return code(call(ch, 1348, {QStringLiteral("00000"), a.company, a.op, a.id, a.when, a.telephone, a.line, a.clientId,
                                    a.linkMan, a.intend, a.remark, a.personId, a.clientType, 0}));
    }
    // The rows a method prepared on QueryProvider, each as "field=value" pairs of `fields`.
    QStringList pulled(wire::Channel& ch, const QStringList& fields)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        const wire::Reply p = ch.call(q);
        QStringList out;
        if (!p.packet)
            return out;
        for (const auto& row : p.packet->rows) {
            QStringList cells;
            for (const QString& f : fields)
                cells << row.value(p.packet->fieldIndex(f)).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // SQL does not allow a bound value in place of a table name, so the name is put into the text;
    // it should be a literal from the test.
    qint64 count(const char* table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong(); }

};

TEST_F(CallerIdMethods, CallRecordsKeepTheirNamesAndListByPeriod)
{
    const qint64 first = saveCall(*admin, {});
    ASSERT_GT(first, 0);
    CallArgs crm;
    crm.when = QStringLiteral("2026-03-06 08:00:00");
    crm.telephone = QStringLiteral("13900001111");
    crm.clientType = 2;
    // With no person given, the record takes the operator who is logged in, so the list shows
    // 系统管理员 with the id 00000.
    crm.personId.clear(); // the operator answered
    const qint64 second = saveCall(*admin, crm);
    ASSERT_GT(second, first);
    CallArgs unknown;
    // A date without a time is accepted. This call lies exactly on the end of the period queried
    // below, which is not included.
    unknown.when = QStringLiteral("2026-03-07");
    unknown.clientId.clear();
    unknown.clientType = 0;
    ASSERT_GT(saveCall(*admin, unknown), second);
    CallArgs otherCompany;
    // This call keeps the default time, well inside the period, so nothing but the company keeps
    // it out of the list.
    otherCompany.company = QStringLiteral("00002");
    ASSERT_GT(saveCall(*admin, otherCompany), 0);

    const QStringList fields = {QStringLiteral("DateTimes"), QStringLiteral("TelePhone"), QStringLiteral("Line"),
                                QStringLiteral("ClientName"), QStringLiteral("PersonName"), QStringLiteral("PersonID"),
                                QStringLiteral("ClientType")};
    // The period's end is the day after; newest first.
    ASSERT_EQ(code(call(*admin, 1349, {QStringLiteral("00000"), kCo, QStringLiteral("2026-03-05"), QStringLiteral("2026-03-07"), 0})), 0);
    const QStringList listedCalls = pulled(*admin, fields);
    // Two of the four records remain, the later one first although it was stored second. Both have
    // client id 00001, yet type 2 gives 潜在客户乙 and type 1 gives 华北汽配.
    EXPECT_EQ(listedCalls,
              (QStringList{QStringLiteral("2026-03-06 08:00:00|13900001111|线路1|潜在客户乙|系统管理员|00000|2"),
                           QStringLiteral("2026-03-05 10:20:30|88886666|线路1|华北汽配|张三|00001|1")}))
        << listedCalls.join(QLatin1Char('\n')).toStdString();

    // A modify completes the record and keeps its line; a delete removes it, a second is refused.
    CallArgs edit;
    // The line is sent blank and must stay 线路1, while the new remark is stored.
    edit.op = QStringLiteral("M");
    edit.id = first;
    edit.line.clear();
    edit.remark = QStringLiteral("要报价");
    EXPECT_EQ(saveCall(*admin, edit), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Line || '/' || Remark FROM AAAAACO WHERE IndexID = ?"), {first}).toString(),
              QStringLiteral("线路1/要报价"));
    CallArgs del;
    del.op = QStringLiteral("D");
    del.id = second;
    EXPECT_EQ(saveCall(*admin, del), 0);
    EXPECT_EQ(saveCall(*admin, del), -2);
    // Four records were stored and one was deleted; the second delete gave -2 and took nothing
    // more away.
    EXPECT_EQ(count("AAAAACO"), 3);
}

TEST_F(CallerIdMethods, BadCallValuesAndMissingRightsStoreNothing)
{
    struct Case {
        const char* name;
        std::function<void(CallArgs&)> change;
        qint64 expected;
    };
    // Each case starts again from the valid defaults and changes what its name says. A bad value
    // gives -1, a record that cannot be found gives -2. Type 2 with id 00009 fails because no CRM
    // customer has that id, and a client with type 0 fails because the type has to say which table
    // it is in.
    const Case cases[] = {
        {"no number", [](CallArgs& a) { a.telephone = QStringLiteral("  "); }, -1},
        {"no date", [](CallArgs& a) { a.when = QStringLiteral("05.03.2026"); }, -1},
        {"unknown partner", [](CallArgs& a) { a.clientId = QStringLiteral("99999"); }, -1},
        {"partner as CRM customer of another id", [](CallArgs& a) { a.clientType = 2, a.clientId = QStringLiteral("00009"); }, -1},
        {"no such type", [](CallArgs& a) { a.clientType = 3; }, -1},
        {"client without a type", [](CallArgs& a) { a.clientType = 0; }, -1},
        {"remark too long", [](CallArgs& a) { a.remark = QString(256, QLatin1Char('x')); }, -1},
        {"no such operation", [](CallArgs& a) { a.op = QStringLiteral("X"); }, -1},
        {"modify of a record that is gone", [](CallArgs& a) { a.op = QStringLiteral("M"), a.id = 77; }, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallArgs a;
        c.change(a);
        EXPECT_EQ(saveCall(*admin, a), c.expected);
    }
    EXPECT_EQ(count("AAAAACO"), 0);

    // The clerk may store calls but not change the black list or the settings.
    auto clerk = login(kCallerClerk, kClerkPassword);
    // This call succeeds, which shows that the clerk's login and rights work, so the refusals that
    // follow are due to the rights he lacks. It also shows that type 0 goes with a blank client.
    EXPECT_GT(code(call(*clerk, 1348, {kCallerClerk, kCo, QStringLiteral("A"), 0, QStringLiteral("2026-03-05 10:00:00"),
                                       QStringLiteral("12"), QString(), QString(), QString(), QString(), QString(), QString(), 0, 0})),
              0);
    // Both calls carry values that the admin stores without trouble in the other tests, so the
    // missing right is the only reason left for the error.
    for (const auto& [disp, args] :
         {std::pair{1354, QVariantList{kCallerClerk, kCo, 0, QStringLiteral("A"), 1, QStringLiteral("00001"), QString(), 0}},
          std::pair{1351, QVariantList{kCallerClerk, kCo, 0, 0, 1, 1, QString(), 0}}}) {
        const wire::Reply r = call(*clerk, disp, args);
        EXPECT_FALSE(r.error.isEmpty()) << disp;
    }
    EXPECT_EQ(count("AAAAABR"), 0);
    EXPECT_EQ(count("SRV_IncomingConfig"), 0);
}

TEST_F(CallerIdMethods, SettingsPerCompany)
{
    const QVariantList load{QStringLiteral("00000"), kCo, 0};
    // A company without stored settings gives -1, not a row of defaults.
    EXPECT_EQ(code(call(*admin, 1352, load)), -1);
    EXPECT_EQ(code(call(*admin, 1351, {QStringLiteral("00000"), kCo, 0, 0, 1, 1, QString(), 0})), 0);
    // Id 0 above created the settings; sending the id 1 changes that same row, and the list below
    // shows one row with the new values. The next call sends 2 where 0 and 1 are accepted, and is
    // refused without touching them.
    EXPECT_EQ(code(call(*admin, 1351, {QStringLiteral("00000"), kCo, 1, 1, 0, 1, QString(), 0})), 0);
    EXPECT_EQ(code(call(*admin, 1351, {QStringLiteral("00000"), kCo, 1, 2, 0, 1, QString(), 0})), -1);
    ASSERT_EQ(code(call(*admin, 1352, load)), 0);
    EXPECT_EQ(pulled(*admin, {QStringLiteral("IncomingConfigID"), QStringLiteral("AutoRecord"), QStringLiteral("AAAAABR")}),
              QStringList{QStringLiteral("1|0|1")});
    EXPECT_EQ(code(call(*admin, 1352, {QStringLiteral("00000"), QStringLiteral("00002"), 0})), -1);
}

TEST_F(CallerIdMethods, BlackListEntriesNameTheirClient)
{
    // Id 0 goes with adding, where the entry has no id yet; "M" and "D" need the id of a stored
    // entry.
    auto save = [&](qint64 id, const char* op, qint64 type, const char* client, const QString& remark = {}) {
        return code(call(*admin, 1354, {QStringLiteral("00000"), kCo, id, QLatin1String(op), type, QLatin1String(client), remark, 0}));
    };
    EXPECT_EQ(save(0, "A", 1, "00001", QStringLiteral("骚扰")), 0);
    // The same client id under type 2 is another client, so it is accepted, while repeating type 1
    // with 00001 gives -3 as a duplicate.
    EXPECT_EQ(save(0, "A", 2, "00001"), 0);
    EXPECT_EQ(save(0, "A", 1, "00001"), -3);
    EXPECT_EQ(save(0, "A", 1, "00009"), -1);
    EXPECT_EQ(save(0, "A", 0, ""), -1);
    EXPECT_EQ(save(0, "A", 2, "00001", QString(256, QLatin1Char('x'))), -1);
    const qint64 crmEntry = scalar(QStringLiteral("SELECT IndexID FROM AAAAABR WHERE ClientType = 2")).toLongLong();
    // Type 0 and a blank client are refused for a new entry but allowed here: the entry keeps its
    // client and type, and only the remark changes, as the list below shows.
    EXPECT_EQ(save(crmEntry, "M", 0, "", QStringLiteral("推销")), 0);
    ASSERT_EQ(code(call(*admin, 1353, {QStringLiteral("00000"), kCo, 0})), 0);
    EXPECT_EQ(pulled(*admin, {QStringLiteral("TypeName"), QStringLiteral("ClientType"), QStringLiteral("ClientName"),
                              QStringLiteral("ClientID"), QStringLiteral("Remark")}),
              (QStringList{QStringLiteral("正式客户|1|华北汽配|00001|骚扰"), QStringLiteral("分类客户|2|潜在客户乙|00001|推销")}));
    EXPECT_EQ(save(crmEntry, "D", 0, ""), 0);
    EXPECT_EQ(save(crmEntry, "D", 0, ""), -2);
    EXPECT_EQ(count("AAAAABR"), 1);
}

// Mode "C" counts per client: two calls of the partner make 2. The call without a client is listed
// under its telephone number instead of a name. Mode "D" counts per day, and with the end at
// 2026-03-06 the call of that day is left out, so one row with 2 remains.
TEST_F(CallerIdMethods, CountsPerClientAndPerDay)
{
    CallArgs a;
    ASSERT_GT(saveCall(*admin, a), 0);
    a.when = QStringLiteral("2026-03-05 11:00:00");
    ASSERT_GT(saveCall(*admin, a), 0);
    // The same CallArgs object is used again, so fields not set here keep their values from the
    // calls before.
    a.when = QStringLiteral("2026-03-06 09:00:00");
    a.clientType = 0;
    a.clientId.clear();
    a.telephone = QStringLiteral("13800000000");
    ASSERT_GT(saveCall(*admin, a), 0);
    ASSERT_EQ(code(call(*admin, 1350, {QStringLiteral("00000"), kCo, QStringLiteral("C"), QStringLiteral("2026-03-05"),
                                       QStringLiteral("2026-03-07"), 0})),
              0);
    EXPECT_EQ(pulled(*admin, {QStringLiteral("ClientType"), QStringLiteral("ClientName"), QStringLiteral("IncomingCount")}),
              (QStringList{QStringLiteral("正式单位|华北汽配|2"), QStringLiteral("未知单位|13800000000|1")}));
    ASSERT_EQ(code(call(*admin, 1350, {QStringLiteral("00000"), kCo, QStringLiteral("D"), QStringLiteral("2026-03-05"),
                                       QStringLiteral("2026-03-06"), 0})),
              0);
    EXPECT_EQ(pulled(*admin, {QStringLiteral("DateTimes"), QStringLiteral("IncomingCount")}), QStringList{QStringLiteral("2026-03-05|2")});
    EXPECT_EQ(code(call(*admin, 1350, {QStringLiteral("00000"), kCo, QStringLiteral("X"), QStringLiteral("2026-03-05"),
                                       QStringLiteral("2026-03-06"), 0})),
              -1);
}

} // namespace
