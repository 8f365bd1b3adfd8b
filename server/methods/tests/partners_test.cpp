// The master data around the partners over an in-process connection: CRM customers and
// carriers with their refusals, the partners' documents and lists, handing customers over, the
// pinyin rebuild and the shelf grid; every refusal stores nothing.
#include "MethodsFixture.h"

namespace md3test {

// The same text "00000" also appears as the root record's SelfID and as the target when a record
// is added. Here it names the administrator, sent as operator and as owner.
const QString kAdmin = QStringLiteral("00000");
const QString kCompany = QStringLiteral("00001");

// Fixture shared by the tests below: SetUp seeds one small set of master data, and the argument
// builders produce complete calls that a test changes at a few positions. The tests count on the
// seeded SelfIDs, so a changed seed row changes their expected values too.
class Periphery : public methodtest::SessionTest {
protected:
    // The server has to be up before the login and the inserts. The ASSERT wrapper leaves SetUp
    // when the start fails, so nothing goes on with a server that is not there.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("md3")));
        admin = login(kAdmin, QString());
        // Each table gets a usable record 00001. The goods and the warehouses also get 00002 with
        // NodeSum 1, a class rather than a record, which the goods list and the shelf grid must
        // refuse.
        exec(QStringLiteral("INSERT INTO AAAAAAJ(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'Z1', '华东');"
                            "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'B1', '甲供应商');"
                            "INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'E1', '张三');"
                            "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES"
                            " ('00001', '00000', 'P1', '机油', 0), ('00002', '00000', 'PC', '配件类', 1);"
                            "INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES"
                            " ('00001', '00000', 'K1', '一号库', 0), ('00002', '00000', 'KC', '库类', 1);"
                            "INSERT INTO AAAACCC(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'Y1', '中成药')"));
    }

    // It returns void because the ASSERT macros need that. A failing statement marks the test
    // failed with the database's own message, but leaves only this helper; the caller carries on.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // The 28 values of the customer dialog; `set` overrides positions (0-based).
    static QVariantList crmArgs(int modify, const QString& target, const QString& name, const QMap<int, QVariant>& set = {})
    {
        // The first six values are positional: operator, company, add (0) or modify (1), target
        // record, table, name. Further on, 7 is the code, 8 the telephone, 18 and 19 the off-book
        // amounts, 22 the area and 25 the owner; the reply brings the record's id back in 26.
        QVariantList a{kAdmin, kCompany, modify, target, QStringLiteral("AAAAACG"), name};
        // The list has to reach full length before the indexed writes below, because writing by
        // index does not grow a QVariantList.
        while (a.size() < 28)
            a << QString();
        a[18] = 0.0;
        a[19] = 0.0;
        a[24] = 1;
        a[25] = kAdmin;
        a[27] = 0;
        // The overrides come last so that they win over every default, even over the name
        // parameter: {5, "x"} replaces `name`. Keys must stay within 0 to 27.
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    // Same scheme as crmArgs with 24 positions: 8 is the carrier type, 17 the area, and the reply
    // carries the record's id in 22. The positions after the name differ from the customers', so
    // an override map fits one builder only.
    static QVariantList carrierArgs(int modify, const QString& target, const QString& name, const QMap<int, QVariant>& set = {})
    {
        QVariantList a{kAdmin, kCompany, modify, target, QStringLiteral("AAAAACL"), name};
        while (a.size() < 24)
            a << QString();
        a[21] = 1;
        a[23] = 0;
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    // Leaves the root record 00000 out, so a table with nothing but its root counts 0. The table
    // name is pasted into the text because SQL cannot bind a table name as a parameter.
    int count(const QString& table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SelfID <> '00000'").arg(table)).toInt(); }
};

TEST_F(Periphery, CustomersAndCarriersAreSavedWithTheirAreaAndRefusedBadValuesStoreNothing)
{
    wire::Reply r = call(*admin, 1241, crmArgs(0, QStringLiteral("00000"), QStringLiteral("上海客户"),
                                               {{7, QStringLiteral("C01")}, {22, QStringLiteral("00001")}, {18, 50.0}}));
    ASSERT_EQ(code(r), 0);
    // The new id comes back inside the reply's arguments. The table held no customer before, hence
    // 00001.
    const QString crm = r.args[26].toString();
    EXPECT_EQ(crm, QStringLiteral("00001"));
    // The area was sent as the id 00001 but is read back as 华东, the LongName seeded for it.
    // Joining the three columns lets one comparison check area name, owner and amount.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AreaName || '|' || UserID || '|' || ReceiveSumTo FROM AAAAACG WHERE SelfID = ?"), {crm})
                  .toString(),
              QStringLiteral("华东|00000|50.0"));
    // A modify keeps the owner whatever the dialog sends.
    ASSERT_EQ(code(call(*admin, 1241, crmArgs(1, crm, QStringLiteral("上海客户二"), {{7, QStringLiteral("C01")}, {25, QStringLiteral("00009")}}))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM AAAAACG WHERE SelfID = ?"), {crm}).toString(), kAdmin);

    // The area is again sent as an id and stored as its name, so the type 快递 and the area 华东 join
    // to 快递华东.
    r = call(*admin, 1239, carrierArgs(0, QStringLiteral("00000"), QStringLiteral("顺风物流"),
                                       {{7, QStringLiteral("F01")}, {8, QStringLiteral("快递")}, {17, QStringLiteral("00001")}}));
    ASSERT_EQ(code(r), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BaseType || AreaName FROM AAAAACL WHERE SelfID = ?"), {r.args[22]}).toString(),
              QStringLiteral("快递华东"));

    // Each case overrides one or two positions of an otherwise acceptable call, so the expected
    // code can be pinned on that change. `what` names the case when a check fails.
    struct Case {
        const char* what;
        int method;
        QMap<int, QVariant> set;
        qint64 expected;
    };
    // Names are refused with -4, other values with -1. The first case has blanks around the root's
    // name, so the comparison must ignore them. The lengths count characters: 101 times one
    // Chinese character is too long for a name. The repeated name exists only because the modify
    // above renamed the customer to it.
    const Case cases[] = {
        {"the customers' root name", 1241, {{5, QStringLiteral(" 往来单位 ")}}, -4},
        {"both off-book amounts", 1241, {{18, 10.0}, {19, 5.0}}, -1},
        {"a negative amount", 1241, {{19, -1.0}}, -1},
        {"an amount out of range", 1241, {{18, 1e12}}, -1},
        {"an over-long telephone", 1241, {{8, QString(51, QLatin1Char('1'))}}, -1},
        {"an over-long name", 1241, {{5, QString(101, QChar(0x7532))}}, -4},
        {"an unknown area", 1241, {{22, QStringLiteral("00077")}}, -1},
        {"a repeated name", 1241, {{5, QStringLiteral("上海客户二")}}, -4},
        {"the carriers' root name", 1239, {{5, QStringLiteral("运输单位")}}, -4},
        {"a blank carrier name", 1239, {{5, QStringLiteral("  ")}}, -4},
        {"an over-long carrier type", 1239, {{8, QString(31, QLatin1Char('x'))}}, -1},
        {"an unknown carrier area", 1239, {{17, QStringLiteral("99999")}}, -1},
    };
    for (const Case& k : cases) {
        // The count is taken anew for each case and compared after the call, so a call that
        // answers the right refusal but still inserts a row fails as well.
        const int before = count(k.method == 1241 ? QStringLiteral("AAAAACG") : QStringLiteral("AAAAACL"));
        const QVariantList a = k.method == 1241 ? crmArgs(0, QStringLiteral("00000"), QStringLiteral("新客户"), k.set)
                                                : carrierArgs(0, QStringLiteral("00000"), QStringLiteral("新物流"), k.set);
        EXPECT_EQ(code(call(*admin, k.method, a)), k.expected) << k.what;
        EXPECT_EQ(count(k.method == 1241 ? QStringLiteral("AAAAACG") : QStringLiteral("AAAAACL")), before) << k.what;
    }
    // A name that goes on after the root's name is a name like any other.
    EXPECT_EQ(code(call(*admin, 1239, carrierArgs(0, QStringLiteral("00000"), QStringLiteral("运输单位甲")))), 0);

    // After the opening the off-book amounts stay as they are.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
    // The earlier modify left position 18 at its default 0.0, so 60.0 is a change and answers -5.
    // The next call sends 0.0 again and changes the name, which still goes through.
    EXPECT_EQ(code(call(*admin, 1241, crmArgs(1, crm, QStringLiteral("上海客户二"), {{7, QStringLiteral("C01")}, {18, 60.0}}))), -5);
    EXPECT_EQ(code(call(*admin, 1241, crmArgs(1, crm, QStringLiteral("上海客户三"), {{7, QStringLiteral("C01")}}))), 0);

    // Rights: an operator with the view right of the customers only adds nothing.
    auto clerk = loginClerk({{464, 1}});
    // A lacking right is reported through the reply's error text, whereas a bad value comes back
    // as a negative code. That is why these two lines look at `error` and not at `code`.
    EXPECT_FALSE(call(*clerk, 1241, crmArgs(0, QStringLiteral("00000"), QStringLiteral("职员客户"))).error.isEmpty());
    EXPECT_FALSE(call(*clerk, 1239, carrierArgs(0, QStringLiteral("00000"), QStringLiteral("职员物流"))).error.isEmpty());
}

TEST_F(Periphery, CustomersPassToAnEmployeeWithTheRightOnly)
{
    // Both customers start with the administrator as owner, the builder's default at position 25.
    // Their ids are taken from the replies rather than assumed.
    const QString a = call(*admin, 1241, crmArgs(0, QStringLiteral("00000"), QStringLiteral("客户一"))).args[26].toString();
    const QString b = call(*admin, 1241, crmArgs(0, QStringLiteral("00000"), QStringLiteral("客户二"))).args[26].toString();
    // The seed holds employee 00001 alone, so 00077 is no employee and the call is refused before
    // anything is handed over.
    EXPECT_EQ(code(call(*admin, 30635, {kAdmin, kCompany, QStringLiteral("00077"), QStringList{a}, 0})), -1);
    // The answer is the number of customers handed over. Of the three ids two exist, so the result
    // is 2: an unknown customer is passed over and does not refuse the rest, unlike an unknown
    // employee.
    EXPECT_EQ(code(call(*admin, 30635, {kAdmin, kCompany, QStringLiteral("00001"), QStringList{a, b, QStringLiteral("00099")}, 0})), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACG WHERE UserID = '00001'")).toInt(), 2);
    auto clerk = loginClerk({{464, 1}, {464, 2}});
    // The clerk works as 00001, who already owns this customer after the handover above, and names
    // himself as the receiver. The two rights he holds still do not let him pass customers on.
    EXPECT_FALSE(call(*clerk, 30635, {QStringLiteral("00001"), kCompany, QStringLiteral("00001"), QStringList{a}, 0}).error.isEmpty());
}

TEST_F(Periphery, EachDocumentOfAPartnerIsARecordOfItsOwnAndBadValuesAreRefused)
{
    const QString partner = QStringLiteral("00001");
    // Before any licence the load answers the partner's own name.
    Rows load = withRows(*admin, call(*admin, 30002, {kAdmin, kCompany, 1, partner, QString(), QString(), QString(), QString(), 0,
                                                      QString(), QString(), QString(), QString(), QString(), QString(), QByteArray(), 0}),
                         QStringLiteral("BasicProvider"));
    // These two are ASSERTs because the next line reads rows[0], which must not be touched when
    // the load failed or came back empty.
    ASSERT_EQ(load.code, 0);
    ASSERT_EQ(load.rows.size(), 1);
    EXPECT_EQ(load.rows[0].value(QStringLiteral("LongName")).toString(), QStringLiteral("甲供应商"));

    // A ten-byte header and twenty filler bytes are enough to be accepted as a picture, so the
    // check cannot depend on decoding the whole image.
    const QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(20, 'x');
    // The third argument 0 saves and 1 loads. Everything but capital, valid date and picture is
    // fixed, so each refusal below comes from one of those three.
    auto licence = [&](const QVariant& capital, const QString& valid, const QVariant& picture) {
        return call(*admin, 30002, {kAdmin, kCompany, 0, partner, QStringLiteral("甲供应商有限公司"), QStringLiteral("YY-1"),
                                    QStringLiteral("李四"), QStringLiteral("私营"), capital, valid, QStringLiteral("批发"),
                                    QStringLiteral("批发企业"), QStringLiteral("上海"), QStringLiteral("工商局"),
                                    QStringLiteral("2020-01-02"), picture, 0});
    };
    ASSERT_EQ(code(licence(QStringLiteral("50.5"), QStringLiteral("2030-12-31"), jpeg)), 0);
    load = withRows(*admin, call(*admin, 30002, {kAdmin, kCompany, 1, partner, QString(), QString(), QString(), QString(), 0, QString(),
                                                 QString(), QString(), QString(), QString(), QString(), QByteArray(), 0}),
                    QStringLiteral("BasicProvider"));
    ASSERT_EQ(load.rows.size(), 1);
    EXPECT_EQ(load.rows[0].value(QStringLiteral("RegisterCapital")).toString(), QStringLiteral("50.5"));
    EXPECT_EQ(load.rows[0].value(QStringLiteral("BusinessImage")).toByteArray(), jpeg);
    // Once a licence is stored, the load answers the name written on it and no longer the
    // partner's own name 甲供应商.
    EXPECT_EQ(load.rows[0].value(QStringLiteral("LongName")).toString(), QStringLiteral("甲供应商有限公司"));

    struct Case {
        const char* what;
        QVariant capital;
        QString valid;
        QVariant picture;
    };
    // Each case spoils one value and keeps the other two acceptable. 2030-02-30 is well formed but
    // not in the calendar, so checking the pattern alone would let it through.
    const Case bad[] = {
        {"capital not a number", QStringLiteral("五十"), QStringLiteral("2030-12-31"), QByteArray()},
        {"negative capital", QStringLiteral("-1"), QStringLiteral("2030-12-31"), QByteArray()},
        {"a date that is none", QStringLiteral("1"), QStringLiteral("2030-02-30"), QByteArray()},
        {"bytes that are no picture", QStringLiteral("1"), QStringLiteral("2030-12-31"), QByteArray("GIF89a....")},
    };
    for (const Case& k : bad) {
        EXPECT_EQ(code(licence(k.capital, k.valid, k.picture)), -1) << k.what;
        // The licence saved before has to survive each refusal, so its capital must still read
        // 50.5. A refused save may neither overwrite nor clear the stored document.
        EXPECT_EQ(scalar(QStringLiteral("SELECT RegisterCapital FROM SRV_PartnerDocument WHERE Kind = 'B'")).toString(),
                  QStringLiteral("50.5"))
            << k.what;
    }

    // The two permits are separate records.
    auto permit = [&](int kind, const QString& no) {
        // The permit kind sits in position 3 and pushes the partner to 4, one place later than in
        // the licence call.
        return call(*admin, 30003, {kAdmin, kCompany, 0, kind, partner, QStringLiteral("甲"), QStringLiteral("许可证"), no, QString(),
                                    QString(), QStringLiteral("2031-01-01"), QString(), QString(), QString(), QByteArray(), 0});
    };
    EXPECT_EQ(code(permit(0, QStringLiteral("JY-1"))), 0);
    EXPECT_EQ(code(permit(1, QStringLiteral("SC-1"))), 0);
    EXPECT_EQ(code(permit(2, QStringLiteral("XX"))), -1);
    // Kinds 0 and 1 are stored as P0 and P1, so P0 with JY-1 reads P0JY-1. The inner ORDER BY
    // fixes the order in which group_concat sees the rows. The LIKE 'P%' would also bring up a
    // third permit, had the refused kind 2 been stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Kind || PermitNo, ',') FROM (SELECT * FROM SRV_PartnerDocument "
                                    "WHERE Kind LIKE 'P%' ORDER BY Kind)"))
                  .toString(),
              QStringLiteral("P0JY-1,P1SC-1"));

    // The contract: four pictures, the amount as typed; a blank name is refused.
    const QByteArray bmp = QByteArray("BM") + QByteArray(40, '\0');
    // The picture goes into the third of the four picture positions and the others stay empty,
    // which lets the checks below notice pictures stored in the wrong column.
    auto contract = [&](const QString& name, const QString& sum) {
        return call(*admin, 3076, {kAdmin, kCompany, 0, partner, name, QStringLiteral("采购合同"), QStringLiteral("HT-9"), QString(),
                                   QString(), QStringLiteral("2032-06-30"), QString(), QStringLiteral("2024-06-30"), QString(), sum,
                                   QByteArray(), QByteArray(), bmp, QByteArray(), 0});
    };
    EXPECT_EQ(code(contract(QStringLiteral("  "), QStringLiteral("100"))), -1);
    // The amount travels as text and exponent notation counts as a number: "1e3" is read back as
    // 1000.
    EXPECT_EQ(code(contract(QStringLiteral("甲"), QStringLiteral("1e3"))), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ContractSumTo FROM SRV_PartnerDocument WHERE Kind = 'H'")).toDouble(), 1000.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ContractImage3 FROM SRV_PartnerDocument WHERE Kind = 'H'")).toByteArray(), bmp);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ContractImage1 FROM SRV_PartnerDocument WHERE Kind = 'H'")).toString().isEmpty());

    // A partner that is none, and an operator who may only look.
    EXPECT_EQ(code(call(*admin, 3056, {kAdmin, kCompany, 0, QStringLiteral("00099"), QStringLiteral("W-1"), QString(), QString(),
                                       QString(), QString(), QString(), QString(), QByteArray(), 0})),
              -1);
    auto clerk = loginClerk({{304, 1}});
    // No such document was saved for this partner, so the load falls back to 甲供应商. The name on the
    // licence saved above must not show up here. rows.value(0) gives an empty row when there is
    // none, so a failed load ends in a failed comparison and not in a crash.
    EXPECT_EQ(withRows(*clerk, call(*clerk, 3056, {QStringLiteral("00001"), kCompany, 1, partner, QString(), QString(), QString(),
                                                   QString(), QString(), QString(), QString(), QByteArray(), 0}),
                       QStringLiteral("BasicProvider"))
                  .rows.value(0)
                  .value(QStringLiteral("LongName"))
                  .toString(),
              QStringLiteral("甲供应商"));
    // The same clerk and the same method, now with 0 for save: the right that allowed the load
    // does not cover writing.
    EXPECT_FALSE(call(*clerk, 3056, {QStringLiteral("00001"), kCompany, 0, partner, QStringLiteral("W-1"), QString(), QString(),
                                     QString(), QString(), QString(), QString(), QByteArray(), 0})
                     .error.isEmpty());
}

TEST_F(Periphery, TheLettersGoodsAndTheBusinessScopeAreReplacedWholeByLiveRecordsOnly)
{
    const QString partner = QStringLiteral("00001");
    // Joins one column of the partner's rows with commas; no rows give an empty string. Table and
    // column are pasted in as text, the partner is bound as a parameter.
    const auto ids = [&](const char* table, const char* column) {
        return scalar(QStringLiteral("SELECT group_concat(%2, ',') FROM %1 WHERE ClientID = ?").arg(QLatin1String(table), QLatin1String(column)),
                      {partner})
            .toString();
    };
    // The answer counts the stored records, and a repeated id counts once: two times 00001 gives 1
    // and a single row.
    EXPECT_EQ(code(call(*admin, 30633, {kAdmin, kCompany, partner, QStringList{QStringLiteral("00001"), QStringLiteral("00001")}, 0})), 1);
    EXPECT_EQ(ids("AAAACFV", "WareID"), QStringLiteral("00001"));
    // A goods class or a missing goods record leaves the list as it was.
    EXPECT_EQ(code(call(*admin, 30633, {kAdmin, kCompany, partner, QStringList{QStringLiteral("00002")}, 0})), -1);
    EXPECT_EQ(code(call(*admin, 30633, {kAdmin, kCompany, partner, QStringList{QStringLiteral("00042")}, 0})), -1);
    EXPECT_EQ(ids("AAAACFV", "WareID"), QStringLiteral("00001"));
    // An empty list is a valid replacement that clears the partner's goods and answers 0, as
    // opposed to -1 for a list that is refused.
    EXPECT_EQ(code(call(*admin, 30633, {kAdmin, kCompany, partner, QStringList{}, 0})), 0);
    EXPECT_TRUE(ids("AAAACFV", "WareID").isEmpty());

    EXPECT_EQ(code(call(*admin, 30634, {kAdmin, kCompany, partner, QStringList{QStringLiteral("00001")}, 0})), 1);
    EXPECT_EQ(code(call(*admin, 30634, {kAdmin, kCompany, partner, QStringList{QStringLiteral("00009")}, 0})), -1);
    EXPECT_EQ(ids("AAAACHY", "DrugClassID"), QStringLiteral("00001"));
    // The partner is checked even when there is nothing to store: an empty list for an unknown
    // partner answers -1, not 0.
    EXPECT_EQ(code(call(*admin, 30634, {kAdmin, kCompany, QStringLiteral("00099"), QStringList{}, 0})), -1);
}

TEST_F(Periphery, ThePinyinRebuildIsTheAdministratorsAndWritesOneKindAtOnce)
{
    exec(QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, Bopomofo) VALUES('00003', '00000', 'P3', '刹车片', '')"));
    // Records and codes are paired by position: 00001 gets JY and 00003 gets SCP. The answer is
    // the number of records written.
    EXPECT_EQ(code(call(*admin, 30631, {kAdmin, kCompany, QStringLiteral("AAAAAFT"),
                                        QStringList{QStringLiteral("00001"), QStringLiteral("00003")},
                                        QStringList{QStringLiteral("JY"), QStringLiteral("SCP")}, 0})),
              2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Bopomofo, ',') FROM (SELECT Bopomofo FROM AAAAAFT WHERE SelfID IN "
                                    "('00001', '00003') ORDER BY SelfID)"))
                  .toString(),
              QStringLiteral("JY,SCP"));
    // Codes and records that do not pair up, or an over-long code, write nothing.
    EXPECT_EQ(code(call(*admin, 30631, {kAdmin, kCompany, QStringLiteral("AAAAAFT"), QStringList{QStringLiteral("00001")},
                                        QStringList{}, 0})),
              -1);
    // The first pair is acceptable, the second code has 31 characters. The whole call is refused,
    // and the next check finds JY still in 00001 instead of X, so no part of the batch was
    // written.
    EXPECT_EQ(code(call(*admin, 30631, {kAdmin, kCompany, QStringLiteral("AAAAAFT"),
                                        QStringList{QStringLiteral("00001"), QStringLiteral("00003")},
                                        QStringList{QStringLiteral("X"), QString(31, QLatin1Char('Y'))}, 0})),
              -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Bopomofo FROM AAAAAFT WHERE SelfID = '00001'")).toString(), QStringLiteral("JY"));
    // A table that the rebuild does not serve is answered with an error, not with -1, even though
    // both lists are empty and there is nothing to write.
    EXPECT_FALSE(call(*admin, 30631, {kAdmin, kCompany, QStringLiteral("AAAAACV"), QStringList{}, QStringList{}, 0}).error.isEmpty());
    auto clerk = loginClerk({{308, 1}, {308, 2}, {308, 3}});
    // Three rights on 308 are not enough for a clerk, although the record and the code would be
    // acceptable from the administrator.
    EXPECT_FALSE(call(*clerk, 30631, {QStringLiteral("00001"), kCompany, QStringLiteral("AAAAAFT"), QStringList{QStringLiteral("00001")},
                                      QStringList{QStringLiteral("Q")}, 0})
                     .error.isEmpty());
}

TEST_F(Periphery, TheShelfGridTakesTwoSizesWithinBoundsForAWarehouseOnly)
{
    // Height and width are QVariants so that a case can send either a number or text, as both
    // forms are accepted.
    struct Case {
        const char* what;
        QString stock;
        QVariant h, w;
        qint64 expected;
    };
    // The order matters: the two accepted sizes come first and the refused ones after them, so the
    // check behind the loop can tell whether a refusal changed the warehouse.
    const Case cases[] = {
        {"eight by eight", QStringLiteral("00001"), 8, 8, 0},
        {"\"00\" is zero", QStringLiteral("00001"), QStringLiteral("00"), 3, 0},
        {"over the bound", QStringLiteral("00001"), 100, 1, -1},
        {"negative", QStringLiteral("00001"), 2, -1, -1},
        {"not a number", QStringLiteral("00001"), QStringLiteral("2a"), 1, -1},
        {"a class", QStringLiteral("00002"), 2, 2, -1},
        {"all warehouses", QStringLiteral("00000"), 2, 2, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(code(call(*admin, 30632, {kAdmin, kCompany, k.stock, k.h, k.w, 0})), k.expected) << k.what;
    // The second case replaced 8 by 8 with "00" by 3, which is stored as 0x3. The refused sizes
    // for the same warehouse, such as 100 by 1, must have left that in place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PositionHeight || 'x' || PositionWidth FROM AAAAAEO WHERE SelfID = '00001'")).toString(),
              QStringLiteral("0x3"));
    auto clerk = loginClerk({{307, 1}});
    // One by one is within bounds and 00001 is a real warehouse, so the refusal can only come from
    // the clerk's rights.
    EXPECT_FALSE(call(*clerk, 30632, {QStringLiteral("00001"), kCompany, QStringLiteral("00001"), 1, 1, 0}).error.isEmpty());
}

} // namespace md3test
