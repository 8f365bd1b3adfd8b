// Master-data methods over an in-process connection: saves of each kind with their refusals,
// the class tree kept right, delete refused while records are used, move and merge re-pointing
// every reference, and the rights of the session's operator.
#include "MethodsFixture.h"
#include "server/store/Password.h"

namespace {

const QString kSet = QStringLiteral("md");
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");

using methodtest::rightsText;

class MasterData : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(kSet));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(kPassword), rightsText({{304, 1}, {304, 2}})});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty());
        admin = login(kAdmin, QString());
    }

    wire::Packet pulled(wire::Channel& ch)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("BasicProvider");
        const wire::Reply r = ch.call(q);
        return r.packet ? *r.packet : wire::Packet{};
    }

    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // The 50 values of the partner dialog; `set` overrides positions (0-based).
    static QVariantList partnerArgs(int modify, const QString& working, const QString& name, const QString& code,
                                    const QMap<int, QVariant>& set = {})
    {
        QVariantList a;
        a << kAdmin << QStringLiteral("00001") << QStringLiteral("QX") << modify << working << QStringLiteral("AAAAABY")
          << name << QString() << code;
        while (a.size() < 50)
            a << QVariant(QString());
        for (int i : {19, 20, 21, 22, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41})
            a[i] = 0;
        a[44] = -1;
        a[49] = 0;
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    // Saves a partner (or class, with 3399) and returns the new SelfID, empty on failure.
    QString addPartner(const QString& parent, const QString& name, const QString& codeText = QString(),
                       const QMap<int, QVariant>& set = {})
    {
        const wire::Reply r = call(*admin, 1001, partnerArgs(0, parent, name, codeText, set));
        return code(r) >= 0 ? r.args[48].toString() : QString();
    }

    QString addPartnerClass(const QString& parent, const QString& name)
    {
        const wire::Reply r = call(*admin, 3399, {kAdmin, QStringLiteral("00001"), 0, parent, name, QString(),
                                                  QString(), QString(), 0, QString(), 0});
        return code(r) >= 0 ? r.args[9].toString() : QString();
    }

    int nodeSum(const QString& table, const QString& selfId)
    {
        return scalar(QStringLiteral("SELECT NodeSum FROM %1 WHERE SelfID = ?").arg(table), {selfId}).toInt();
    }

    int livePartners()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE deleted = 0")).toInt();
    }

};

TEST_F(MasterData, PartnersUnderAClassKeepTheTreeAndListWithJoinedNames)
{
    const QString cls = addPartnerClass(QStringLiteral("00000"), QStringLiteral("华东客户"));
    ASSERT_EQ(cls, QStringLiteral("00001"));
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '一号库')"));
    const QString a = addPartner(cls, QStringLiteral("上海甲公司"), QStringLiteral("C01"),
                                 {{26, QStringLiteral("00001")}, {25, 1}, {30, 5000.0}});
    const QString b = addPartner(cls, QStringLiteral("上海乙公司"), QStringLiteral("C02"));
    EXPECT_EQ(a, QStringLiteral("0000100001"));
    EXPECT_EQ(b, QStringLiteral("0000100002"));
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), cls), 2);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), kAdmin), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NodeIndex FROM AAAAABY WHERE SelfID = ?"), {a}).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentID FROM AAAAABY WHERE SelfID = ?"), {a}).toString(), cls);

    ASSERT_EQ(code(call(*admin, 1088, {kAdmin, QStringLiteral("00001"), QStringLiteral("B"), cls, QString(), 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 2);
    int stockName = -1, limit = -1;
    for (int i = 0; i < p.fields.size(); ++i) {
        if (p.fields[i].name == QLatin1String("StockName"))
            stockName = i;
        if (p.fields[i].name == QLatin1String("ReceiveLimit"))
            limit = i;
    }
    ASSERT_GE(stockName, 0);
    EXPECT_EQ(p.rows[0][stockName].toString(), QStringLiteral("一号库"));
    EXPECT_DOUBLE_EQ(p.rows[0][limit].toDouble(), 5000.0);

    // The flat list holds the entries only, not the class.
    ASSERT_EQ(code(call(*admin, 1088, {kAdmin, QStringLiteral("00001"), QStringLiteral("B"), QString(), QString(), 0})), 0);
    EXPECT_EQ(pulled(*admin).rows.size(), 2);
}

TEST_F(MasterData, RefusedPartnerSavesWriteNothing)
{
    const QString existing = addPartner(kAdmin, QStringLiteral("已有单位"), QStringLiteral("A01"));
    ASSERT_FALSE(existing.isEmpty());
    struct Case {
        const char* what;
        QString working, name, code;
        QMap<int, QVariant> set;
        qint64 expected;
    };
    const QList<Case> cases{
        {"repeated code", kAdmin, QStringLiteral("新单位"), QStringLiteral("A01"), {}, -4},
        {"repeated full name", kAdmin, QStringLiteral("已有单位"), QStringLiteral("A02"), {}, -4},
        {"blank full name", kAdmin, QStringLiteral("   "), QStringLiteral("A03"), {}, -4},
        {"full name too long", kAdmin, QString(101, QLatin1Char('x')), QStringLiteral("A04"), {}, -4},
        {"address too long", kAdmin, QStringLiteral("长地址"), QStringLiteral("A05"), {{11, QString(201, QLatin1Char('a'))}}, -1},
        {"negative credit limit", kAdmin, QStringLiteral("负上限"), QStringLiteral("A06"), {{30, -1.0}}, -1},
        {"negative opening receivable", kAdmin, QStringLiteral("负期初"), QStringLiteral("A07"), {{19, -5.0}}, -1},
        {"unknown partner type", kAdmin, QStringLiteral("怪类型"), QStringLiteral("A08"), {{25, 9}}, -1},
        {"missing parent", QStringLiteral("09999"), QStringLiteral("无父"), QStringLiteral("A09"), {}, -3},
    };
    for (const Case& c : cases) {
        const int before = livePartners();
        const wire::Reply r = call(*admin, 1001, partnerArgs(0, c.working, c.name, c.code, c.set));
        EXPECT_EQ(code(r), c.expected) << c.what;
        EXPECT_EQ(r.args[48].toString(), QString()) << c.what;
        EXPECT_EQ(livePartners(), before) << c.what;
        EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), kAdmin), 1) << c.what;
    }
}

TEST_F(MasterData, ModifyChecksOthersOnlyAndANewRecordWithoutCodeGetsTheNextOne)
{
    const QString a = addPartner(kAdmin, QStringLiteral("甲"), QStringLiteral("P08"));
    const QString b = addPartner(kAdmin, QStringLiteral("乙"), QStringLiteral("P09"));
    // Same code and name as itself: fine.
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(1, a, QStringLiteral("甲"), QStringLiteral("P08"),
                                                  {{9, QStringLiteral("021-1")}}))),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Telephone FROM AAAAABY WHERE SelfID = ?"), {a}).toString(),
              QStringLiteral("021-1"));
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(1, a, QStringLiteral("甲"), QStringLiteral("P09")))), -4);
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(1, a, QStringLiteral("乙"), QStringLiteral("P08")))), -4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAABY WHERE SelfID = ?"), {a}).toString(), QStringLiteral("P08"));
    const QString c = addPartner(kAdmin, QStringLiteral("丙"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAABY WHERE SelfID = ?"), {c}).toString(), QStringLiteral("P10"));
    Q_UNUSED(b);
}

TEST_F(MasterData, AnEntryBecomesAClassOnlyWhileNothingUsesIt)
{
    const QString used = addPartner(kAdmin, QStringLiteral("有单据"), QStringLiteral("U1"));
    const QString owing = addPartner(kAdmin, QStringLiteral("有欠款"), QStringLiteral("U2"));
    const QString fresh = addPartner(kAdmin, QStringLiteral("新的"), QStringLiteral("U3"));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, ClientID) VALUES(11, '%1')").arg(used));
    exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 12.5 WHERE SelfID = '%1'").arg(owing));
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(0, used, QStringLiteral("子1"), QStringLiteral("S1")))), -8);
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(0, owing, QStringLiteral("子2"), QStringLiteral("S2")))), -2);
    EXPECT_EQ(code(call(*admin, 1068, {kAdmin, QString(), QStringLiteral("B"), used, 0})), -5);
    EXPECT_EQ(code(call(*admin, 1068, {kAdmin, QString(), QStringLiteral("B"), fresh, 0})), 0);
    const QString child = addPartner(fresh, QStringLiteral("子3"), QStringLiteral("S3"));
    EXPECT_EQ(child, fresh + QStringLiteral("00001"));
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), fresh), 1);
}

TEST_F(MasterData, EmployeeSaveStoresDatesPictureAndRefusesBadValues)
{
    auto args = [](const QString& name, const QString& birthday, const QVariant& bounty) {
        QVariantList a{kAdmin, QStringLiteral("00001"), QStringLiteral("QX"), 0, kAdmin, QStringLiteral("AAAAADG"),
                       name, QString()};
        while (a.size() < 44)
            a << QString();
        a[14] = birthday;
        a[23] = QByteArray("\xff\xd8jpeg", 6);
        a[24] = QStringLiteral("3000");
        a[26] = true;
        a[27] = bounty;
        for (int i : {28, 29, 41, 43})
            a[i] = 0;
        for (int i : {38, 39, 40})
            a[i] = false;
        return a;
    };
    const wire::Reply ok = call(*admin, 1004, args(QStringLiteral("张三"), QStringLiteral("1990-05-06"), QStringLiteral("12.5")));
    ASSERT_EQ(code(ok), 0);
    const QString id = ok.args[42].toString();
    EXPECT_EQ(id, QStringLiteral("00001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Birthday FROM AAAAADG WHERE SelfID = ?"), {id}).toString(),
              QStringLiteral("1990-05-06"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Abdicate FROM AAAAADG WHERE SelfID = ?"), {id}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserImage FROM AAAAADG WHERE SelfID = ?"), {id}).toByteArray().size(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAADG WHERE SelfID = ?"), {id}).toString(), QStringLiteral("01"));

    struct Case {
        const char* what;
        QString birthday;
        QVariant bounty;
    };
    for (const Case& c : {Case{"bad date", QStringLiteral("2001/05/06"), QStringLiteral("1")},
                          Case{"commission above 100", QString(), QStringLiteral("100.5")},
                          Case{"negative commission", QString(), QStringLiteral("-1")}}) {
        EXPECT_EQ(code(call(*admin, 1004, args(QStringLiteral("李四"), c.birthday, c.bounty))), -1) << c.what;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADG WHERE SelfID <> '00000'")).toInt(), 1);
    // The dialog reads the department name joined in.
    exec(QStringLiteral("INSERT INTO AAAAABS(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'D1', '销售部')"));
    exec(QStringLiteral("UPDATE AAAAADG SET BranchID = '00001' WHERE SelfID = '00001'"));
    ASSERT_EQ(code(call(*admin, 1344, {kAdmin, QString(), QStringLiteral("E"), id, QString(), QString(), 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 1);
    for (int i = 0; i < p.fields.size(); ++i)
        if (p.fields[i].name.compare(QLatin1String("BranchName"), Qt::CaseInsensitive) == 0)
            EXPECT_EQ(p.rows[0][i].toString(), QStringLiteral("销售部"));
}

TEST_F(MasterData, WarehouseSaveKeepsItsTypeAndRefusesAnUnknownOne)
{
    auto args = [](int type, const QString& name) {
        return QVariantList{kAdmin, QStringLiteral("00001"), QStringLiteral("QX"), 0, kAdmin, QStringLiteral("AAAAAEO"),
                            name, QStringLiteral("短名"), QStringLiteral("K01"), type, QString(), QString(), QString(),
                            QString(), QString(), 1, 0, QString(), 0};
    };
    const wire::Reply r = call(*admin, 1005, args(2, QStringLiteral("门店仓")));
    ASSERT_EQ(code(r), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockType FROM AAAAAEO WHERE SelfID = ?"), {r.args[17]}).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ForRetail FROM AAAAAEO WHERE SelfID = ?"), {r.args[17]}).toInt(), 1);
    EXPECT_EQ(code(call(*admin, 1005, args(3, QStringLiteral("怪仓")))), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEO WHERE SelfID <> '00000'")).toInt(), 1);
}

TEST_F(MasterData, EachSimpleKindSavesIntoItsTable)
{
    struct Case {
        int disp;
        const char* table;
        QVariantList extra; // after name and code, before row number
    };
    const QList<Case> cases{
        {1338, "AAAAAFN", {QString(), QString()}},          {30022, "AAAACDX", {QString(), QString()}},
        {1016, "AAAAABS", {QString(), QString()}},          {1500, "AAAAACC", {QString(), QString()}},
        {1501, "AAAAAEC", {QString(), QString()}},          {1235, "AAAAAFF", {QString(), QString()}},
        {1017, "AAAAAAJ", {QString(), QString()}},          {3397, "AAAACIK", {100.0, 20.0, QString(), QString()}},
        {1247, "AAAAADR", {8.5, QString(), QString()}},     {1018, "AAAAADM", {QString(), QString(), 1}},
        {3398, "AAAAAFT", {QString(), QString(), 2, 1}},
    };
    for (const Case& c : cases) {
        QVariantList a{kAdmin, QStringLiteral("00001"), 0, kAdmin, QStringLiteral("名称%1").arg(c.disp), QString()};
        a << c.extra << 0 << QString() << 0;
        const wire::Reply r = call(*admin, c.disp, a);
        ASSERT_EQ(code(r), 0) << c.disp;
        const QString id = r.args[r.args.size() - 2].toString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM %1 WHERE SelfID = ?").arg(QLatin1String(c.table)), {id})
                      .toString(),
                  QStringLiteral("名称%1").arg(c.disp))
            << c.disp;
        // A second record of the same name is refused.
        EXPECT_EQ(code(call(*admin, c.disp, a)), -4) << c.disp;
    }
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SvrCharge FROM AAAAADR WHERE SelfID = '00001'")).toDouble(), 8.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CostingMode FROM AAAAAFT WHERE SelfID = '00001'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEGATIVE FROM AAAAADM WHERE SelfID = '00001'")).toInt(), 1);
}

TEST_F(MasterData, DeleteIsRefusedWhileTheRecordIsUsedOrHoldsSomething)
{
    const QString cls = addPartnerClass(kAdmin, QStringLiteral("类"));
    const QString inClass = addPartner(cls, QStringLiteral("类中"), QStringLiteral("D0"));
    const QString billed = addPartner(kAdmin, QStringLiteral("开过单"), QStringLiteral("D1"));
    const QString owing = addPartner(kAdmin, QStringLiteral("有余额"), QStringLiteral("D2"));
    const QString plain = addPartner(kAdmin, QStringLiteral("空白"), QStringLiteral("D3"));
    exec(QStringLiteral("INSERT INTO AAAAABB(ClientID) VALUES('%1')").arg(billed));
    exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID, PayableSumTo) VALUES('%1', '00001', 3)").arg(owing));
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K', '有货仓')"));
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, Quantity) VALUES('00001', '00001', 4)"));
    struct Case {
        QString table, selfId;
        qint64 expected;
    };
    const QList<Case> cases{
        {QStringLiteral("AAAAABY"), kAdmin, -3},           {QStringLiteral("AAAAABY"), cls, -4},
        {QStringLiteral("AAAAABY"), billed, -8},           {QStringLiteral("AAAAABY"), owing, -2},
        {QStringLiteral("AAAAAEO"), QStringLiteral("00001"), -2}, {QStringLiteral("AAAAABY"), QStringLiteral("77777"), -1},
        {QStringLiteral("AAAAABY"), plain, 0},             {QStringLiteral("AAAAABY"), plain, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code(call(*admin, 1053, {kAdmin, QString(), c.selfId, c.table, 0})), c.expected)
            << c.table.toStdString() << " " << c.selfId.toStdString();
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), kAdmin), 3); // the class, the billed and the owing one
    ASSERT_EQ(code(call(*admin, 1088, {kAdmin, QString(), QStringLiteral("B"), kAdmin, QString(), 0})), 0);
    EXPECT_EQ(pulled(*admin).rows.size(), 3);
    // The class empties and can then go.
    EXPECT_EQ(code(call(*admin, 1053, {kAdmin, QString(), inClass, QStringLiteral("AAAAABY"), 0})), 0);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), cls), 0);
    EXPECT_EQ(code(call(*admin, 1053, {kAdmin, QString(), cls, QStringLiteral("AAAAABY"), 0})), 0);
    // A new partner never gets a deleted one's ID.
    EXPECT_NE(addPartner(kAdmin, QStringLiteral("后来者"), QStringLiteral("D9")), plain);
}

TEST_F(MasterData, MovingAnEntryRenumbersItAndItsReferencesFollow)
{
    const QString from = addPartnerClass(kAdmin, QStringLiteral("旧类"));
    const QString to = addPartnerClass(kAdmin, QStringLiteral("新类"));
    const QString p = addPartner(from, QStringLiteral("搬家户"), QStringLiteral("M1"));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, ClientID) VALUES(11, '%1')").arg(p));
    ASSERT_EQ(code(call(*admin, 1052, {kAdmin, QString(), QStringLiteral("AAAAABY"), to, from, p, 1, 0})), 0);
    const QString moved = scalar(QStringLiteral("SELECT SelfID FROM AAAAABY WHERE CodeName = 'M1'")).toString();
    EXPECT_EQ(moved, to + QStringLiteral("00001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentID FROM AAAAABY WHERE CodeName = 'M1'")).toString(), to);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM AAAAABG")).toString(), moved);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), from), 0);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), to), 1);
    // A class does not move; an unknown target changes nothing.
    EXPECT_LT(code(call(*admin, 1052, {kAdmin, QString(), QStringLiteral("AAAAABY"), from, kAdmin, to, 1, 0})), 0);
    EXPECT_LT(code(call(*admin, 1052, {kAdmin, QString(), QStringLiteral("AAAAABY"), QStringLiteral("09999"), to, moved, 1, 0})), 0);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), to), 1);
}

TEST_F(MasterData, MergingRepointsEveryReferenceAndAddsTheBalances)
{
    const QString src = addPartner(kAdmin, QStringLiteral("源单位"), QStringLiteral("G1"), {{19, 10.0}});
    const QString dst = addPartner(kAdmin, QStringLiteral("目标单位"), QStringLiteral("G2"), {{19, 5.0}});
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, ClientID, PayeeID) VALUES(11, '%1', '%1')").arg(src));
    exec(QStringLiteral("INSERT INTO AAAAABB(ClientID) VALUES('%1')").arg(src));
    exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, ClientID) VALUES('00001', '00000', 'E', '店员', '%1')")
             .arg(src));
    exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID, ReceiveSumTo) VALUES('%1', '00001', 7), ('%2', '00001', 3), "
                        "('%1', '00002', 1)")
             .arg(src, dst));
    exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 8 WHERE SelfID = '%1'").arg(src));
    exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 3 WHERE SelfID = '%1'").arg(dst));

    EXPECT_EQ(code(call(*admin, 1337, {kAdmin, QString(), src, src, QStringLiteral("AAAAABY"), 0})), -1);
    ASSERT_EQ(code(call(*admin, 1337, {kAdmin, QString(), src, dst, QStringLiteral("AAAAABY"), 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE ClientID = ?1 AND PayeeID = ?1"), {dst}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM AAAAABB")).toString(), dst);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM AAAAADG WHERE SelfID = '00001'")).toString(), dst);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABW WHERE ClientID = ? AND CompanyID = '00001'"), {dst})
                         .toDouble(),
                     10.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABW WHERE ClientID = ?"), {dst}).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABW WHERE ClientID = ?"), {src}).toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = ?"), {dst}).toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT InitReceiveSumTo FROM AAAAABY WHERE SelfID = ?"), {dst}).toDouble(), 15.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT deleted FROM AAAAABY WHERE SelfID = ?"), {src}).toInt(), 1);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), kAdmin), 1);
    // The source is gone: a second merge finds nothing.
    EXPECT_EQ(code(call(*admin, 1337, {kAdmin, QString(), src, dst, QStringLiteral("AAAAABY"), 0})), -1);
}

TEST_F(MasterData, TheSessionOperatorsRightsDecide)
{
    const QString cls = addPartnerClass(kAdmin, QStringLiteral("限制类"));
    const QString open = addPartnerClass(kAdmin, QStringLiteral("开放类"));
    const QString hidden = addPartner(cls, QStringLiteral("看不见"), QStringLiteral("R1"));
    const QString seen = addPartner(open, QStringLiteral("看得见"), QStringLiteral("R2"));
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete) "
                        "VALUES('%1', 'AAAAABY', '%2', 0, 0, 0, 0)")
             .arg(kClerk, cls));
    auto clerk = login(kClerk, kPassword);
    auto clerkPartner = [](int modify, const QString& working, const QString& name, const QString& code) {
        QVariantList a = partnerArgs(modify, working, name, code);
        a[0] = kClerk;
        return a;
    };
    // Adding: the module right (304, 2) is held; the record right of the class refuses.
    EXPECT_EQ(code(call(*clerk, 1001, clerkPartner(0, open, QStringLiteral("职员加"), QStringLiteral("R3")))), 0);
    EXPECT_FALSE(call(*clerk, 1001, clerkPartner(0, cls, QStringLiteral("职员加2"), QStringLiteral("R4"))).error.isEmpty());
    // Modify, delete and merge need (304, 3), which the clerk lacks.
    EXPECT_FALSE(call(*clerk, 1001, clerkPartner(1, seen, QStringLiteral("改名"), QStringLiteral("R2"))).error.isEmpty());
    EXPECT_FALSE(call(*clerk, 1053, {kClerk, QString(), seen, QStringLiteral("AAAAABY"), 0}).error.isEmpty());
    EXPECT_FALSE(call(*clerk, 1337, {kClerk, QString(), seen, hidden, QStringLiteral("AAAAABY"), 0}).error.isEmpty());
    // Acting as another operator is refused.
    EXPECT_FALSE(call(*clerk, 1001, partnerArgs(0, open, QStringLiteral("冒名"), QStringLiteral("R5"))).error.isEmpty());
    EXPECT_EQ(livePartners(), 1 + 2 + 2 + 1);

    EXPECT_EQ(code(call(*clerk, 1246, {kClerk, QString(), QStringLiteral("AAAAABY"), hidden, 2, -1})), 0);
    EXPECT_EQ(code(call(*clerk, 1246, {kClerk, QString(), QStringLiteral("AAAAABY"), seen, 3, -1})), 1);
    EXPECT_EQ(code(call(*admin, 1246, {kAdmin, QString(), QStringLiteral("AAAAABY"), hidden, 3, -1})), 1);

    ASSERT_EQ(code(call(*clerk, 1088, {kClerk, QString(), QStringLiteral("B"), QString(), kClerk, 0})), 0);
    const wire::Packet p = pulled(*clerk);
    int selfCol = 0;
    for (int i = 0; i < p.fields.size(); ++i)
        if (p.fields[i].name == QLatin1String("SelfID"))
            selfCol = i;
    QStringList ids;
    for (const auto& row : p.rows)
        ids << row[selfCol].toString();
    EXPECT_FALSE(ids.contains(hidden));
    EXPECT_TRUE(ids.contains(seen));
    EXPECT_EQ(code(call(*clerk, 1344, {kClerk, QString(), QStringLiteral("B"), hidden, QString(), QString(), 0})), -1);
}

TEST_F(MasterData, SearchNarrowsByEachCriterionAndThePathNamesTheClasses)
{
    const QString cls = addPartnerClass(kAdmin, QStringLiteral("北方"));
    const QString sub = addPartnerClass(cls, QStringLiteral("北京"));
    ASSERT_EQ(sub, QStringLiteral("0000100001"));
    addPartner(sub, QStringLiteral("北京百货"), QStringLiteral("B100"), {{23, QStringLiteral("老客户")}});
    addPartner(kAdmin, QStringLiteral("南京百货"), QStringLiteral("B200"));
    addPartner(kAdmin, QStringLiteral("50%折扣店"), QStringLiteral("B300"));
    struct Case {
        const char* what;
        int position; // 3 any field, 4 code, 5 name, 10 memo
        QString text;
        int rows;
    };
    for (const Case& c : {Case{"any field", 3, QStringLiteral("百货"), 2}, Case{"code", 4, QStringLiteral("B2"), 1},
                          Case{"name", 5, QStringLiteral("北京"), 1}, Case{"memo", 10, QStringLiteral("老客"), 1},
                          Case{"wildcards are text", 5, QStringLiteral("%"), 1},
                          Case{"nothing", 5, QStringLiteral("上海"), 0}}) {
        QVariantList a{kAdmin, QString(), QStringLiteral("B")};
        while (a.size() < 13)
            a << QString();
        a[12] = 0;
        a[c.position] = c.text;
        ASSERT_EQ(code(call(*admin, 1087, a)), 0) << c.what;
        EXPECT_EQ(pulled(*admin).rows.size(), c.rows) << c.what;
    }
    const wire::Reply path = call(*admin, 1086, {kAdmin, QString(), QStringLiteral("B"), sub + QStringLiteral("00001"),
                                                 QString(), 0});
    ASSERT_EQ(code(path), 0);
    EXPECT_EQ(path.args[4].toString(), QStringLiteral("\\北方\\北京"));
}

} // namespace
