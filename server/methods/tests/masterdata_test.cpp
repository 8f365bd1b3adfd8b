// Master-data methods over an in-process connection: saves of each kind with their refusals,
// the class tree kept right, delete refused while records are used, move and merge re-pointing
// every reference, and the rights of the session's operator.
#include "MethodsFixture.h"
#include "server/store/Password.h"

namespace {

// Name handed to startServer, which has to succeed before any test body runs.
const QString kSet = QStringLiteral("md");
// Serves two purposes: it is the operator in argument 0, and, as the class trees' root row is also
// numbered 00000, it is passed as the parent of top-level records.
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");

using methodtest::rightsText;

// Fixture for the tests below. Each test gets a started server, a clerk with two rights and a
// logged-in admin channel. Saves go through the admin channel by method number, while checks read
// the tables directly through scalar, so a wrong reply and a wrong row show up separately.
class MasterData : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper leaves only that helper, so the wrapper is needed to
        // stop SetUp before db is used on a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(kSet));
        // The clerk holds (304, 1) and (304, 2) but not (304, 3). The rights test depends on
        // exactly this gap, and the later tests rely on the clerk having nothing for subjects or
        // companies. The password is stored hashed, as login expects it.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(kPassword), rightsText({{304, 1}, {304, 2}})});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty());
        admin = login(kAdmin, QString());
    }

    // Fetches the rows of the list method called just before on the same channel, so the order is
    // call first, then pulled. A reply without a packet becomes an empty one, which reads as zero
    // rows and no fields instead of dereferencing nothing.
    wire::Packet pulled(wire::Channel& ch)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("BasicProvider");
        const wire::Reply r = ch.call(q);
        return r.packet ? *r.packet : wire::Packet{};
    }

    // Plants rows behind the methods' backs, for states that a save would not produce. It must
    // return void because ASSERT_TRUE returns from it; a failure marks the test failed but does
    // not end the calling test.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // The 50 values of the partner dialog; `set` overrides positions (0-based).
    static QVariantList partnerArgs(int modify, const QString& working, const QString& name, const QString& code,
                                    const QMap<int, QVariant>& set = {})
    {
        // Positions 0 to 8 are given by name. `working` is the parent's SelfID when modify is 0
        // and the record's own SelfID when modify is 1.
        QVariantList a;
        a << kAdmin << QStringLiteral("00001") << QStringLiteral("QX") << modify << working << QStringLiteral("AAAAABY")
          << name << QString() << code;
        // Everything not named starts as empty text, then the numeric positions are set to 0.
        // Position 48 stays empty because the new SelfID comes back there.
        while (a.size() < 50)
            a << QVariant(QString());
        for (int i : {19, 20, 21, 22, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41})
            a[i] = 0;
        a[44] = -1;
        a[49] = 0;
        // Overrides go in last so that they win over the defaults. Keys must lie in 0 to 49, since
        // the list is indexed, not extended. Those used below include 9 telephone, 11 address, 19
        // opening receivable, 23 memo, 25 type, 26 warehouse and 30 credit limit.
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    // Saves a partner (or class, with 3399) and returns the new SelfID, empty on failure.
    QString addPartner(const QString& parent, const QString& name, const QString& codeText = QString(),
                       const QMap<int, QVariant>& set = {})
    {
        // Always an add (modify 0) by the admin, so `parent` goes in as the working record.
        const wire::Reply r = call(*admin, 1001, partnerArgs(0, parent, name, codeText, set));
        return code(r) >= 0 ? r.args[48].toString() : QString();
    }

    // Adds a class instead of an entry. This call has its own short list of 11 values, with the
    // new SelfID coming back at position 9 instead of 48. Like addPartner it returns empty text on
    // refusal, so callers that need the class should check the result.
    QString addPartnerClass(const QString& parent, const QString& name)
    {
        const wire::Reply r = call(*admin, 3399, {kAdmin, QStringLiteral("00001"), 0, parent, name, QString(),
                                                  QString(), QString(), 0, QString(), 0});
        return code(r) >= 0 ? r.args[9].toString() : QString();
    }

    // Reads the stored child count of a node. It covers direct children only: a root with one
    // class that holds two partners has 1, and the class has 2. The table name is put in with arg
    // because SQL cannot bind an identifier.
    int nodeSum(const QString& table, const QString& selfId)
    {
        return scalar(QStringLiteral("SELECT NodeSum FROM %1 WHERE SelfID = ?").arg(table), {selfId}).toInt();
    }

    // Counts every row not marked deleted, so the root row and the classes are included. Compare
    // it with an earlier value, or allow for them in the sum.
    int livePartners()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABY WHERE deleted = 0")).toInt();
    }

};

// A SelfID is the parent's SelfID plus five digits, except directly under the root, where it is
// the five digits alone. Class 00001 therefore gives its partners 0000100001 and 0000100002.
TEST_F(MasterData, PartnersUnderAClassKeepTheTreeAndListWithJoinedNames)
{
    const QString cls = addPartnerClass(QStringLiteral("00000"), QStringLiteral("华东客户"));
    ASSERT_EQ(cls, QStringLiteral("00001"));
    // The warehouse exists only so that the partner's reference at position 26 has a name to join;
    // the list must show that name, not the number.
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '一号库')"));
    const QString a = addPartner(cls, QStringLiteral("上海甲公司"), QStringLiteral("C01"),
                                 {{26, QStringLiteral("00001")}, {25, 1}, {30, 5000.0}});
    const QString b = addPartner(cls, QStringLiteral("上海乙公司"), QStringLiteral("C02"));
    EXPECT_EQ(a, QStringLiteral("0000100001"));
    EXPECT_EQ(b, QStringLiteral("0000100002"));
    // Two partners went under the class, yet the root counts 1, because a save raises only the
    // direct parent's count.
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), cls), 2);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), kAdmin), 1);
    // The depth below the root: the class is at 1, so its partner is at 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NodeIndex FROM AAAAABY WHERE SelfID = ?"), {a}).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentID FROM AAAAABY WHERE SelfID = ?"), {a}).toString(), cls);

    // With a class at position 3 the list holds that class's children. The reply carries just the
    // result code; the rows are fetched separately by pulled.
    ASSERT_EQ(code(call(*admin, 1088, {kAdmin, QStringLiteral("00001"), QStringLiteral("B"), cls, QString(), 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 2);
    // Columns are looked up by name so the test does not depend on their order. The -1 marks a
    // column not found, and the assertion below stops the test before it could be used as an
    // index.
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
    // The one stored partner is what the repeated code and name collide with. It is also why the
    // root's count must read 1 after every refusal.
    const QString existing = addPartner(kAdmin, QStringLiteral("已有单位"), QStringLiteral("A01"));
    ASSERT_FALSE(existing.isEmpty());
    // One refused save. An empty `said` means the message is not compared, which is how the rows
    // that leave it out are handled.
    struct Case {
        const char* what;
        QString working, name, code;
        QMap<int, QVariant> set;
        qint64 expected;
        QString said; // what the refusal tells the dialog: the field and who holds the text
    };
    // The codes tell the dialog what went wrong: -4 for a bad code or full name, -1 for another
    // field's value, -3 for a parent that does not exist. Each row breaks a single rule and uses a
    // fresh code and name otherwise, so no other check can answer first.
    const QList<Case> cases{
        {"repeated code", kAdmin, QStringLiteral("新单位"), QStringLiteral("A01"), {}, -4,
         QStringLiteral("编号“A01”已被“A01 已有单位”使用，请换一个编号！")},
        {"repeated full name", kAdmin, QStringLiteral("已有单位"), QStringLiteral("A02"), {}, -4,
         QStringLiteral("全名“已有单位”已被“A01 已有单位”使用，请换一个全名！")},
        {"blank full name", kAdmin, QStringLiteral("   "), QStringLiteral("A03"), {}, -4, QStringLiteral("全名不能为空！")},
        {"full name too long", kAdmin, QString(101, QLatin1Char('x')), QStringLiteral("A04"), {}, -4},
        {"address too long", kAdmin, QStringLiteral("长地址"), QStringLiteral("A05"), {{11, QString(201, QLatin1Char('a'))}}, -1},
        {"negative credit limit", kAdmin, QStringLiteral("负上限"), QStringLiteral("A06"), {{30, -1.0}}, -1},
        {"negative opening receivable", kAdmin, QStringLiteral("负期初"), QStringLiteral("A07"), {{19, -5.0}}, -1},
        {"unknown partner type", kAdmin, QStringLiteral("怪类型"), QStringLiteral("A08"), {{25, 9}}, -1},
        {"missing parent", QStringLiteral("09999"), QStringLiteral("无父"), QStringLiteral("A09"), {}, -3},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so one case that wrongly writes a row does not make the
        // following ones fail too.
        const int before = livePartners();
        const wire::Reply r = call(*admin, 1001, partnerArgs(0, c.working, c.name, c.code, c.set));
        EXPECT_EQ(code(r), c.expected) << c.what;
        if (!c.said.isEmpty())
            EXPECT_EQ(r.message, c.said) << c.what;
        // A refusal must not hand back a SelfID, as the caller would take it for a saved record.
        EXPECT_EQ(r.args[48].toString(), QString()) << c.what;
        EXPECT_EQ(livePartners(), before) << c.what;
        // The parent's count is a separate write from the row itself, so it is checked separately:
        // a refusal that raised it would leave the tree wrong with no row to show for it.
        EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), kAdmin), 1) << c.what;
    }
}

TEST_F(MasterData, ModifyChecksOthersOnlyAndANewRecordWithoutCodeGetsTheNextOne)
{
    // Two neighbours with consecutive codes: each is the other's collision partner, and P09 is the
    // highest code when the third record is added without one.
    const QString a = addPartner(kAdmin, QStringLiteral("甲"), QStringLiteral("P08"));
    const QString b = addPartner(kAdmin, QStringLiteral("乙"), QStringLiteral("P09"));
    // Same code and name as itself: fine.
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(1, a, QStringLiteral("甲"), QStringLiteral("P08"),
                                                  {{9, QStringLiteral("021-1")}}))),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Telephone FROM AAAAABY WHERE SelfID = ?"), {a}).toString(),
              QStringLiteral("021-1"));
    // First the code and then the name of the other record is taken, each with the rest unchanged,
    // so both checks are proved to leave out the record itself but not its neighbour.
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(1, a, QStringLiteral("甲"), QStringLiteral("P09")))), -4);
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(1, a, QStringLiteral("乙"), QStringLiteral("P08")))), -4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAABY WHERE SelfID = ?"), {a}).toString(), QStringLiteral("P08"));
    // No code is sent, so the save proposes one. The step from P09 to P10 shows that the letter is
    // kept and the digits carry over.
    const QString c = addPartner(kAdmin, QStringLiteral("丙"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAABY WHERE SelfID = ?"), {c}).toString(), QStringLiteral("P10"));
    Q_UNUSED(b);
}

// Adding a child under an entry turns that entry into a class. Documents and balances belong to
// entries, so a used one has to refuse.
TEST_F(MasterData, AnEntryBecomesAClassOnlyWhileNothingUsesIt)
{
    const QString used = addPartner(kAdmin, QStringLiteral("有单据"), QStringLiteral("U1"));
    const QString owing = addPartner(kAdmin, QStringLiteral("有欠款"), QStringLiteral("U2"));
    const QString fresh = addPartner(kAdmin, QStringLiteral("新的"), QStringLiteral("U3"));
    // One partner gets a bill and another a balance, each planted directly, so the two reasons for
    // refusal are tested apart. The third stays untouched as the permitted case.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, ClientID) VALUES(11, '%1')").arg(used));
    exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 12.5 WHERE SelfID = '%1'").arg(owing));
    // The parent's state decides, not the new child's values: -8 when a document names the parent,
    // -2 when it still carries a balance.
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(0, used, QStringLiteral("子1"), QStringLiteral("S1")))), -8);
    EXPECT_EQ(code(call(*admin, 1001, partnerArgs(0, owing, QStringLiteral("子2"), QStringLiteral("S2")))), -2);
    // Method 1068 puts the question for a partner on its own and has its own numbers: the partner
    // with a bill gives -5 here, where the save above gave -8.
    EXPECT_EQ(code(call(*admin, 1068, {kAdmin, QString(), QStringLiteral("B"), used, 0})), -5);
    EXPECT_EQ(code(call(*admin, 1068, {kAdmin, QString(), QStringLiteral("B"), fresh, 0})), 0);
    const QString child = addPartner(fresh, QStringLiteral("子3"), QStringLiteral("S3"));
    EXPECT_EQ(child, fresh + QStringLiteral("00001"));
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), fresh), 1);
}

TEST_F(MasterData, EmployeeSaveStoresDatesPictureAndRefusesBadValues)
{
    // Builds the 44 values of the employee dialog with only the tested ones as parameters: 14
    // birthday, 23 picture, 26 the flag stored in Abdicate and 27 the commission. The new SelfID
    // comes back at position 42.
    auto args = [](const QString& name, const QString& birthday, const QVariant& bounty) {
        QVariantList a{kAdmin, QStringLiteral("00001"), QStringLiteral("QX"), 0, kAdmin, QStringLiteral("AAAAADG"),
                       name, QString()};
        while (a.size() < 44)
            a << QString();
        a[14] = birthday;
        // The length is given explicitly because these are raw bytes, not text: two hex bytes and
        // four letters make the 6 that are checked after storing. The first two are no valid
        // UTF-8, so a detour through text would change them.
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
    // No code was sent and no employee besides the root exists yet, so the proposed code is the
    // first one, 01.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAADG WHERE SelfID = ?"), {id}).toString(), QStringLiteral("01"));

    struct Case {
        const char* what;
        QString birthday;
        QVariant bounty;
    };
    // One value is wrong per case: a date with slashes instead of dashes, then a commission just
    // above 100 and one below 0. An empty birthday is no error in itself, so the last two cases
    // fail on the commission alone.
    for (const Case& c : {Case{"bad date", QStringLiteral("2001/05/06"), QStringLiteral("1")},
                          Case{"commission above 100", QString(), QStringLiteral("100.5")},
                          Case{"negative commission", QString(), QStringLiteral("-1")}}) {
        EXPECT_EQ(code(call(*admin, 1004, args(QStringLiteral("李四"), c.birthday, c.bounty))), -1) << c.what;
    }
    // The root row is left out, so 1 means that only the first employee was stored and none of the
    // three refusals wrote a row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADG WHERE SelfID <> '00000'")).toInt(), 1);
    // The dialog reads the department name joined in.
    exec(QStringLiteral("INSERT INTO AAAAABS(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'D1', '销售部')"));
    // The department is set directly in the table because the save above sent none.
    exec(QStringLiteral("UPDATE AAAAADG SET BranchID = '00001' WHERE SelfID = '00001'"));
    // Method 1344 reads one record by its SelfID, so exactly one row is expected. As with the
    // lists, it has to be pulled on the same channel.
    ASSERT_EQ(code(call(*admin, 1344, {kAdmin, QString(), QStringLiteral("E"), id, QString(), QString(), 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 1);
    for (int i = 0; i < p.fields.size(); ++i)
        if (p.fields[i].name.compare(QLatin1String("BranchName"), Qt::CaseInsensitive) == 0)
            EXPECT_EQ(p.rows[0][i].toString(), QStringLiteral("销售部"));
}

TEST_F(MasterData, WarehouseSaveKeepsItsTypeAndRefusesAnUnknownOne)
{
    // Position 9 is the warehouse type, 15 the retail flag, and the new SelfID comes back at 17.
    // Both saves below use the same code, K01.
    auto args = [](int type, const QString& name) {
        return QVariantList{kAdmin, QStringLiteral("00001"), QStringLiteral("QX"), 0, kAdmin, QStringLiteral("AAAAAEO"),
                            name, QStringLiteral("短名"), QStringLiteral("K01"), type, QString(), QString(), QString(),
                            QString(), QString(), 1, 0, QString(), 0};
    };
    const wire::Reply r = call(*admin, 1005, args(2, QStringLiteral("门店仓")));
    ASSERT_EQ(code(r), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockType FROM AAAAAEO WHERE SelfID = ?"), {r.args[17]}).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ForRetail FROM AAAAAEO WHERE SelfID = ?"), {r.args[17]}).toInt(), 1);
    // This save also repeats code K01, but the answer expected is -1, not the -4 that a repeated
    // code gives elsewhere. The unknown type is therefore what must be reported.
    EXPECT_EQ(code(call(*admin, 1005, args(3, QStringLiteral("怪仓")))), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAEO WHERE SelfID <> '00000'")).toInt(), 1);
}

// These kinds share one argument layout: six leading values, the kind's own extras, then three
// closing values. That lets a single loop cover them all.
TEST_F(MasterData, EachSimpleKindSavesIntoItsTable)
{
    // Links a method number to the table it must write to; a method wired to the wrong table fails
    // at the name lookup below.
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
        // The name contains the method number, so a row found in a table can only come from that
        // method. The code stays empty and is left to the server.
        QVariantList a{kAdmin, QStringLiteral("00001"), 0, kAdmin, QStringLiteral("名称%1").arg(c.disp), QString()};
        a << c.extra << 0 << QString() << 0;
        const wire::Reply r = call(*admin, c.disp, a);
        ASSERT_EQ(code(r), 0) << c.disp;
        // The new SelfID is second from the end whatever the number of extras: index 9 for a kind
        // with two extras (11 values), index 11 for one with four (13 values).
        const QString id = r.args[r.args.size() - 2].toString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM %1 WHERE SelfID = ?").arg(QLatin1String(c.table)), {id})
                      .toString(),
                  QStringLiteral("名称%1").arg(c.disp))
            << c.disp;
        // A second record of the same name is refused.
        EXPECT_EQ(code(call(*admin, c.disp, a)), -4) << c.disp;
    }
    // The extras must land in their own columns: 8.5 from method 1247, the 2 from 3398 and the 1
    // from 1018. Each is the first record of its table, hence 00001.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SvrCharge FROM AAAAADR WHERE SelfID = '00001'")).toDouble(), 8.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CostingMode FROM AAAAAFT WHERE SelfID = '00001'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEGATIVE FROM AAAAADM WHERE SelfID = '00001'")).toInt(), 1);
}

TEST_F(MasterData, DeleteIsRefusedWhileTheRecordIsUsedOrHoldsSomething)
{
    // Each record stands for one reason to refuse: a class with a child, a partner on a bill, a
    // partner with a balance. One partner has nothing attached and must go.
    const QString cls = addPartnerClass(kAdmin, QStringLiteral("类"));
    const QString inClass = addPartner(cls, QStringLiteral("类中"), QStringLiteral("D0"));
    const QString billed = addPartner(kAdmin, QStringLiteral("开过单"), QStringLiteral("D1"));
    const QString owing = addPartner(kAdmin, QStringLiteral("有余额"), QStringLiteral("D2"));
    const QString plain = addPartner(kAdmin, QStringLiteral("空白"), QStringLiteral("D3"));
    exec(QStringLiteral("INSERT INTO AAAAABB(ClientID) VALUES('%1')").arg(billed));
    exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID, PayableSumTo) VALUES('%1', '00001', 3)").arg(owing));
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K', '有货仓')"));
    // Stock on hand is to a warehouse what a balance is to a partner: the quantity of 4 must give
    // the same -2.
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, Quantity) VALUES('00001', '00001', 4)"));
    struct Case {
        QString table, selfId;
        qint64 expected;
    };
    // The rows run in order against the same data, and the last two depend on it: `plain` is
    // deleted with 0, and the same call again gives -1 because the record is gone. The others are
    // -3 for the root, -4 for a class with children, -8 for a document and -2 for a balance or
    // stock.
    const QList<Case> cases{
        {QStringLiteral("AAAAABY"), kAdmin, -3},           {QStringLiteral("AAAAABY"), cls, -4},
        {QStringLiteral("AAAAABY"), billed, -8},           {QStringLiteral("AAAAABY"), owing, -2},
        {QStringLiteral("AAAAAEO"), QStringLiteral("00001"), -2}, {QStringLiteral("AAAAABY"), QStringLiteral("77777"), -1},
        {QStringLiteral("AAAAABY"), plain, 0},             {QStringLiteral("AAAAABY"), plain, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code(call(*admin, 1053, {kAdmin, QString(), c.selfId, c.table, 0})), c.expected)
            << c.table.toStdString() << " " << c.selfId.toStdString();
    // Four records went under the root and only `plain` was deleted. Had a refusal lowered the
    // count as well, this would read less than 3.
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), kAdmin), 3); // the class, the billed and the owing one
    // The list must agree with the stored count, so the deleted partner may not appear in it.
    ASSERT_EQ(code(call(*admin, 1088, {kAdmin, QString(), QStringLiteral("B"), kAdmin, QString(), 0})), 0);
    EXPECT_EQ(pulled(*admin).rows.size(), 3);
    // The class empties and can then go.
    EXPECT_EQ(code(call(*admin, 1053, {kAdmin, QString(), inClass, QStringLiteral("AAAAABY"), 0})), 0);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), cls), 0);
    EXPECT_EQ(code(call(*admin, 1053, {kAdmin, QString(), cls, QStringLiteral("AAAAABY"), 0})), 0);
    // A new partner never gets a deleted one's ID.
    EXPECT_NE(addPartner(kAdmin, QStringLiteral("后来者"), QStringLiteral("D9")), plain);
}

// A SelfID contains the path of its classes, so a move cannot keep it: the partner goes from the
// old class's number plus 00001 to the new class's number plus 00001. Whatever stored the old
// number must be rewritten with it.
TEST_F(MasterData, MovingAnEntryRenumbersItAndItsReferencesFollow)
{
    const QString from = addPartnerClass(kAdmin, QStringLiteral("旧类"));
    const QString to = addPartnerClass(kAdmin, QStringLiteral("新类"));
    const QString p = addPartner(from, QStringLiteral("搬家户"), QStringLiteral("M1"));
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, ClientID) VALUES(11, '%1')").arg(p));
    // The order of the arguments matters: table, target class, present class, then the record to
    // move.
    ASSERT_EQ(code(call(*admin, 1052, {kAdmin, QString(), QStringLiteral("AAAAABY"), to, from, p, 1, 0})), 0);
    // Found by its code, because the SelfID held in `p` no longer exists after the move.
    const QString moved = scalar(QStringLiteral("SELECT SelfID FROM AAAAABY WHERE CodeName = 'M1'")).toString();
    EXPECT_EQ(moved, to + QStringLiteral("00001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentID FROM AAAAABY WHERE CodeName = 'M1'")).toString(), to);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM AAAAABG")).toString(), moved);
    // Both parents must be corrected, the old class down to 0 and the new one up to 1.
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), from), 0);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), to), 1);
    // A class does not move; an unknown target changes nothing.
    EXPECT_LT(code(call(*admin, 1052, {kAdmin, QString(), QStringLiteral("AAAAABY"), from, kAdmin, to, 1, 0})), 0);
    // The record is named by its new SelfID here. The old one could be refused as unknown, and the
    // missing target would then not be what is tested.
    EXPECT_LT(code(call(*admin, 1052, {kAdmin, QString(), QStringLiteral("AAAAABY"), QStringLiteral("09999"), to, moved, 1, 0})), 0);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), to), 1);
}

TEST_F(MasterData, MergingRepointsEveryReferenceAndAddsTheBalances)
{
    // Position 19 is the opening receivable. The 10 and 5 must add up to 15 on the target after
    // the merge.
    const QString src = addPartner(kAdmin, QStringLiteral("源单位"), QStringLiteral("G1"), {{19, 10.0}});
    const QString dst = addPartner(kAdmin, QStringLiteral("目标单位"), QStringLiteral("G2"), {{19, 5.0}});
    // The source fills two columns of the same bill, so a merge that re-points only ClientID is
    // caught by the PayeeID check.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, ClientID, PayeeID) VALUES(11, '%1', '%1')").arg(src));
    exec(QStringLiteral("INSERT INTO AAAAABB(ClientID) VALUES('%1')").arg(src));
    exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, ClientID) VALUES('00001', '00000', 'E', '店员', '%1')")
             .arg(src));
    // Balances per company, chosen for both paths: for company 00001 both partners have a row, so
    // 7 and 3 must be added into one; for 00002 only the source has one, which must pass to the
    // target.
    exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID, ReceiveSumTo) VALUES('%1', '00001', 7), ('%2', '00001', 3), "
                        "('%1', '00002', 1)")
             .arg(src, dst));
    // The partners' own totals match their company rows: 7 + 1 = 8 for the source and 3 for the
    // target.
    exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 8 WHERE SelfID = '%1'").arg(src));
    exec(QStringLiteral("UPDATE AAAAABY SET ReceiveSumTo = 3 WHERE SelfID = '%1'").arg(dst));

    // Merging a record into itself would add its balances to themselves and then delete it, so it
    // is refused. This runs first, while the source is still live, so that -1 cannot mean a
    // missing record.
    EXPECT_EQ(code(call(*admin, 1337, {kAdmin, QString(), src, src, QStringLiteral("AAAAABY"), 0})), -1);
    ASSERT_EQ(code(call(*admin, 1337, {kAdmin, QString(), src, dst, QStringLiteral("AAAAABY"), 0})), 0);
    // ?1 appears twice but is bound once, so both columns are compared with the same SelfID.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE ClientID = ?1 AND PayeeID = ?1"), {dst}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM AAAAABB")).toString(), dst);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM AAAAADG WHERE SelfID = '00001'")).toString(), dst);
    // 7 + 3 for company 00001. The next two counts show that the target ends up with one row for
    // each of the two companies and the source with none.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABW WHERE ClientID = ? AND CompanyID = '00001'"), {dst})
                         .toDouble(),
                     10.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABW WHERE ClientID = ?"), {dst}).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABW WHERE ClientID = ?"), {src}).toInt(), 0);
    // 8 + 3 from the totals set above, which equals the sum of the target's company rows, 10 + 1.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = ?"), {dst}).toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT InitReceiveSumTo FROM AAAAABY WHERE SelfID = ?"), {dst}).toDouble(), 15.0);
    // The source row stays in the table and is only marked deleted, while the root's count drops
    // from 2 to 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT deleted FROM AAAAABY WHERE SelfID = ?"), {src}).toInt(), 1);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAABY"), kAdmin), 1);
    // The source is gone: a second merge finds nothing.
    EXPECT_EQ(code(call(*admin, 1337, {kAdmin, QString(), src, dst, QStringLiteral("AAAAABY"), 0})), -1);
}

TEST_F(MasterData, TheSessionOperatorsRightsDecide)
{
    // Two classes with one partner each. The clerk is shut out of the first class alone, so every
    // difference between `hidden` and `seen` comes from that record right.
    const QString cls = addPartnerClass(kAdmin, QStringLiteral("限制类"));
    const QString open = addPartnerClass(kAdmin, QStringLiteral("开放类"));
    const QString hidden = addPartner(cls, QStringLiteral("看不见"), QStringLiteral("R1"));
    const QString seen = addPartner(open, QStringLiteral("看得见"), QStringLiteral("R2"));
    // The row names the class, not the partner in it. The checks on `hidden` below therefore also
    // prove that a class's rights reach down to its entries. No row is planted for the second
    // class, which stays open.
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery, CanAdd, CanModify, CanDelete) "
                        "VALUES('%1', 'AAAAABY', '%2', 0, 0, 0, 0)")
             .arg(kClerk, cls));
    auto clerk = login(kClerk, kPassword);
    // The operator in argument 0 must be the one who logged in, so the admin's number from
    // partnerArgs is replaced.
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
    // The root, two classes, two partners and the single one the clerk was allowed to add. Any
    // refused call that wrote or deleted a partner would change the sum.
    EXPECT_EQ(livePartners(), 1 + 2 + 2 + 1);

    // Method 1246 answers for the record rights: 0 is no, 1 is yes. The clerk gets 1 for `seen`
    // with 3 even though the module right (304, 3) is missing, so a yes here does not mean that a
    // save will pass.
    EXPECT_EQ(code(call(*clerk, 1246, {kClerk, QString(), QStringLiteral("AAAAABY"), hidden, 2, -1})), 0);
    EXPECT_EQ(code(call(*clerk, 1246, {kClerk, QString(), QStringLiteral("AAAAABY"), seen, 3, -1})), 1);
    EXPECT_EQ(code(call(*admin, 1246, {kAdmin, QString(), QStringLiteral("AAAAABY"), hidden, 3, -1})), 1);

    // No class is given, so this is the flat list over all partners, where the hidden one would
    // turn up if rights were checked only when a class is opened.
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
    // Reading the record directly by its SelfID must not get round the list's filter; the answer
    // is -1.
    EXPECT_EQ(code(call(*clerk, 1344, {kClerk, QString(), QStringLiteral("B"), hidden, QString(), QString(), 0})), -1);
}

TEST_F(MasterData, SearchNarrowsByEachCriterionAndThePathNamesTheClasses)
{
    const QString cls = addPartnerClass(kAdmin, QStringLiteral("北方"));
    // A class inside a class, so that the path checked at the end has two names to join.
    const QString sub = addPartnerClass(cls, QStringLiteral("北京"));
    ASSERT_EQ(sub, QStringLiteral("0000100001"));
    // Three partners, chosen so that each search has a known count: two share a word in the name,
    // one has a memo and one has a percent sign in its name.
    addPartner(sub, QStringLiteral("北京百货"), QStringLiteral("B100"), {{23, QStringLiteral("老客户")}});
    addPartner(kAdmin, QStringLiteral("南京百货"), QStringLiteral("B200"));
    addPartner(kAdmin, QStringLiteral("50%折扣店"), QStringLiteral("B300"));
    struct Case {
        const char* what;
        int position; // 3 any field, 4 code, 5 name, 10 memo
        QString text;
        int rows;
    };
    // The search for 北京 gives 1, although the class bears that name too, so classes are not found.
    // A percent sign taken as a wildcard would match all three partners; taken as text it matches
    // one.
    for (const Case& c : {Case{"any field", 3, QStringLiteral("百货"), 2}, Case{"code", 4, QStringLiteral("B2"), 1},
                          Case{"name", 5, QStringLiteral("北京"), 1}, Case{"memo", 10, QStringLiteral("老客"), 1},
                          Case{"wildcards are text", 5, QStringLiteral("%"), 1},
                          Case{"nothing", 5, QStringLiteral("上海"), 0}}) {
        // The search dialog sends 13 values. One criterion is filled per case and the rest stay
        // empty, which must mean no restriction.
        QVariantList a{kAdmin, QString(), QStringLiteral("B")};
        while (a.size() < 13)
            a << QString();
        a[12] = 0;
        a[c.position] = c.text;
        ASSERT_EQ(code(call(*admin, 1087, a)), 0) << c.what;
        EXPECT_EQ(pulled(*admin).rows.size(), c.rows) << c.what;
    }
    // Asks for the path of the first partner in the inner class. The answer has a backslash before
    // each class name, from the top down, and names neither the root nor the partner itself.
    const wire::Reply path = call(*admin, 1086, {kAdmin, QString(), QStringLiteral("B"), sub + QStringLiteral("00001"),
                                                 QString(), 0});
    ASSERT_EQ(code(path), 0);
    EXPECT_EQ(path.args[4].toString(), QStringLiteral("\\北方\\北京"));
}

// ---- accounting subjects, branch companies, positions, colour and size groups ------------------

class MasterData2 : public MasterData {
protected:
    // The 18 values of the subject dialog; `opening` the opening balance.
    static QVariantList subjectArgs(int modify, const QString& working, const QString& name, const QString& codeText,
                                    double opening = 0, const QString& who = kAdmin)
    {
        // Position 10 is the opening balance and 16 returns the new SelfID. Position 5 names the
        // table, which one test overwrites on purpose. `who` lets the clerk send the same list
        // under his own number.
        return {who, QStringLiteral("00001"), QStringLiteral("QX"), modify, working, QStringLiteral("AAAAAAC"), name,
                QString(), codeText, QString(), opening, QString(), 0, 0, 0, 0, QString(), 0};
    }
    // Saves a subject; the new SelfID, or the refusing code as text.
    QString saveSubject(int modify, const QString& working, const QString& name, const QString& codeText, double opening = 0)
    {
        // SelfIDs consist of digits and refusals are negative, so the two kinds of result cannot
        // be confused in one text. Tests can compare with an expected SelfID or with "-6" alike.
        const wire::Reply r = call(*admin, 1003, subjectArgs(modify, working, name, codeText, opening));
        const qint64 c = code(r);
        return c >= 0 ? r.args[16].toString() : QString::number(c);
    }
    // Includes the subjects the system starts with, so it is only useful for comparing before and
    // after.
    int subjects() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAC WHERE deleted = 0")).toInt(); }
    double opening(const QString& selfId)
    {
        // The opening balance may be NULL for a subject that never had one; it is read as 0.
        return scalar(QStringLiteral("SELECT IFNULL(SumTo00, 0) FROM AAAAAAC WHERE SelfID = ?"), {selfId}).toDouble();
    }

    static QVariantList companyArgs(int modify, const QString& working, const QString& name, const QString& codeText,
                                    const QMap<int, QVariant>& set = {})
    {
        // Text fills the list up to position 20, then come a number, the place for the new SelfID
        // at 22 and the closing number. Overrides are applied last and win, as in partnerArgs.
        QVariantList a{kAdmin, QStringLiteral("00001"), modify, working, QStringLiteral("AAAAACD"), name, QString(), codeText};
        while (a.size() < 21)
            a << QString();
        a << 0 << QString() << 0;
        for (auto it = set.begin(); it != set.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }

    static QVariantList positionArgs(int modify, const QString& working, const QString& name, const QString& stock,
                                     int x = 0, int y = 0)
    {
        // The name is sent as the code too, so one text in a test tries both rules at once. The
        // warehouse is at 11, the cell at 12 and 13, and the new SelfID comes back at 14.
        return {kAdmin, QStringLiteral("00001"), modify, working, QStringLiteral("AAAAADI"), name, QString(), name,
                QString(), QString(), 0, stock, x, y, QString(), 0};
    }

    static QVariantList groupArgs(int modify, const QString& working, const QString& name, const QString& codeText)
    {
        // The same layout as the simple kinds with two extras, so the new SelfID is at 9.
        return {kAdmin, QStringLiteral("00001"), modify, working, name, codeText, QString(), QString(), 0, QString(), 0};
    }
};

// SelfID and code are the same text here, but they grow differently below it: a child's SelfID
// gains five digits (15 in all), its code only two (12 in all).
const QString kBank = QStringLiteral("0000100004"); // 银行存款, code 0000100004

// A child's code is its parent's code and two digits; the system's subjects keep their place.
TEST_F(MasterData2, SubjectCodesExtendTheParentsByTwoDigitsAndSystemSubjectsStayLeaves)
{
    const QString bankA = saveSubject(0, kBank, QStringLiteral("工商银行"), QStringLiteral("000010000401"));
    ASSERT_EQ(bankA.size(), 15) << bankA.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentID FROM AAAAAAC WHERE SelfID = ?"), {bankA}).toString(), kBank);
    // A child of the new subject extends its code in turn; without a code the next free one is given.
    const QString branch = saveSubject(0, bankA, QStringLiteral("工行城东支行"), QStringLiteral("00001000040107"));
    ASSERT_EQ(branch.size(), 20) << branch.toStdString();
    // 01 is taken under this parent, so the proposed code ends in 02.
    const QString proposed = saveSubject(0, kBank, QStringLiteral("建设银行"), QString());
    ASSERT_EQ(proposed.size(), 15) << proposed.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAAAC WHERE SelfID = ?"), {proposed}).toString(),
              QStringLiteral("000010000402"));

    // Gives the new subject a balance, which is the only thing that stops it from becoming a class
    // in the table of cases below.
    exec(QStringLiteral("UPDATE AAAAAAC SET SumTo = 5 WHERE SelfID = '%1'").arg(proposed));
    const int before = subjects();
    struct Case {
        const char* what;
        QString working, name, code;
        qint64 expected;
    };
    // -6 means the code does not fit the parent: not exactly two more digits, or another parent's
    // beginning. The parent's own code has the wrong form too, yet gives -4, as it already exists
    // and the repeat is what gets reported. -5 is the top level, -7 a system subject as parent, -2
    // a parent with a balance, -3 a missing one.
    const QList<Case> cases{
        {"three digits", kBank, QStringLiteral("甲"), QStringLiteral("0000100004011"), -6},
        {"one digit", kBank, QStringLiteral("乙"), QStringLiteral("00001000041"), -6},
        {"letters", kBank, QStringLiteral("丙"), QStringLiteral("0000100004AB"), -6},
        {"another parent's code", kBank, QStringLiteral("丁"), QStringLiteral("000010000501"), -6},
        {"parent's code itself", kBank, QStringLiteral("戊"), QStringLiteral("0000100004"), -4},
        {"repeated code", kBank, QStringLiteral("己"), QStringLiteral("000010000401"), -4},
        {"repeated name", kBank, QStringLiteral("工商银行"), QStringLiteral("000010000409"), -4},
        {"blank name", kBank, QStringLiteral("  "), QStringLiteral("000010000409"), -4},
        {"top level is the system's", QStringLiteral("00000"), QStringLiteral("新大类"), QStringLiteral("07"), -5},
        {"a system subject becomes no class", QStringLiteral("0000100005"), QStringLiteral("应收甲"),
         QStringLiteral("000010000501"), -7},
        {"a subject with a balance becomes no class", proposed, QStringLiteral("建行甲"), QStringLiteral("00001000040201"), -2},
        {"missing parent", QStringLiteral("0000199999"), QStringLiteral("无父"), QStringLiteral("000019999901"), -3},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(saveSubject(0, k.working, k.name, k.code), QString::number(k.expected)) << k.what;
        EXPECT_EQ(subjects(), before) << k.what;
    }
    // A modify keeps a stored code of another form; a changed code follows the rule.
    EXPECT_EQ(saveSubject(1, QStringLiteral("000010000400501"), QStringLiteral("支付宝收款"), QStringLiteral("000010000400501")),
              QStringLiteral("000010000400501"));
    // A subject whose code does follow the rule gets three digits instead: the code has changed,
    // so it is checked and refused, and the stored one stays.
    EXPECT_EQ(saveSubject(1, bankA, QStringLiteral("工商银行"), QStringLiteral("0000100004015")), QStringLiteral("-6"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeName FROM AAAAAAC WHERE SelfID = ?"), {bankA}).toString(),
              QStringLiteral("000010000401"));
    // Another table named in the call is refused outright.
    QVariantList wrong = subjectArgs(0, kBank, QStringLiteral("错表"), QStringLiteral("000010000409"));
    // The table name is an argument, so the method must compare it with its own. The refusal comes
    // as error text, not as a code.
    wrong[5] = QStringLiteral("AAAAABY");
    EXPECT_FALSE(call(*admin, 1003, wrong).error.isEmpty());
    EXPECT_EQ(subjects(), before);
}

// The opening balance moves the subject and its classes while the books are not open, never
// under the income and expense roots; the operator needs the subjects' right.
TEST_F(MasterData2, SubjectOpeningBalancesMoveUpTheTreeOnlyWhileTheBooksAreNotOpen)
{
    // The books may start with amounts on these subjects, so the checks work with the difference
    // from here and not with fixed totals.
    const double bankBefore = opening(kBank), assetsBefore = opening(QStringLiteral("00001"));
    // An opening of 100 on a new leaf must show on the leaf, on its parent and on the root of the
    // assets.
    const QString icbc = saveSubject(0, kBank, QStringLiteral("工商银行"), QStringLiteral("000010000401"), 100);
    ASSERT_EQ(icbc.size(), 15) << icbc.toStdString();
    EXPECT_DOUBLE_EQ(opening(icbc), 100);
    EXPECT_DOUBLE_EQ(opening(kBank), bankBefore + 100);
    EXPECT_DOUBLE_EQ(opening(QStringLiteral("00001")), assetsBefore + 100);
    // The same amount is kept per company in a second table, which has to move together with the
    // subject's own column.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo00 FROM AAAAAAA WHERE AccountID = ? AND CompanyID = '00001'"), {icbc})
                         .toDouble(),
                     100);
    // Down to 40: every level moves by the difference.
    EXPECT_EQ(saveSubject(1, icbc, QStringLiteral("工商银行"), QStringLiteral("000010000401"), 40), icbc);
    EXPECT_DOUBLE_EQ(opening(icbc), 40);
    EXPECT_DOUBLE_EQ(opening(kBank), bankBefore + 40);

    // Under the income root, on a class, and after the books opened: refused, nothing moves.
    EXPECT_EQ(saveSubject(0, QStringLiteral("0000300003"), QStringLiteral("租金收入"), QStringLiteral("000030000301"), 10),
              QStringLiteral("-1"));
    // The bank subject has a child by now, so it is a class and its balance is the sum of what
    // lies below; setting it directly would break that sum.
    EXPECT_EQ(saveSubject(1, kBank, QStringLiteral("银行存款"), QStringLiteral("0000100004"), bankBefore + 90), QStringLiteral("-1"));
    // Setting INIOVER to 1 marks the books as open. From here on the opening balances are fixed,
    // so changing 40 to 70 is refused.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'"));
    EXPECT_EQ(saveSubject(1, icbc, QStringLiteral("工商银行"), QStringLiteral("000010000401"), 70), QStringLiteral("-1"));
    EXPECT_DOUBLE_EQ(opening(icbc), 40);
    EXPECT_DOUBLE_EQ(opening(kBank), bankBefore + 40);
    // A rename without a balance change still saves.
    EXPECT_EQ(saveSubject(1, icbc, QStringLiteral("工商银行基本户"), QStringLiteral("000010000401"), 40), icbc);

    // The clerk holds the partners' rights only.
    auto clerk = login(kClerk, kPassword);
    EXPECT_FALSE(call(*clerk, 1003, subjectArgs(0, kBank, QStringLiteral("农业银行"), QStringLiteral("000010000403"), 0, kClerk))
                     .error.isEmpty());
    // Counts rows whether deleted or not, so a row written and then withdrawn would show as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAC WHERE LongName = '农业银行'")).toInt(), 0);
}

// Branch companies keep their contacts; the head office's name and over-long values are refused
// and store nothing; the clerk without the companies' right is refused.
TEST_F(MasterData2, BranchCompaniesSaveTheirContactsAndRefuseTheHeadOfficeName)
{
    // Positions 8, 9, 14, 16 and 18 are read back below. Position 15 is filled with a text of its
    // own so that a shift by one column would show up in its neighbours.
    const QMap<int, QVariant> contacts{{8, QStringLiteral("王经理")}, {9, QStringLiteral("021-1234")},
                                       {14, QStringLiteral("91310000X")}, {15, QStringLiteral("不编辑的列")},
                                       {16, QStringLiteral("工行 6222")}, {18, QStringLiteral("上海市浦东新区")}};
    const wire::Reply added = call(*admin, 1276, companyArgs(0, kAdmin, QStringLiteral("华东第一分公司"), QStringLiteral("02"), contacts));
    ASSERT_EQ(code(added), 0);
    const QString east = added.args[22].toString();
    ASSERT_EQ(east.size(), 5);
    // One text checks five columns at once. In SQL joining with NULL gives NULL, so a single
    // column left unset makes the whole comparison fail.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Linkman || '|' || Telephone || '|' || TAXNUMBER || '|' || BankAcount || '|' || "
                                    "Address FROM AAAAACD WHERE SelfID = ?"),
                     {east})
                  .toString(),
              QStringLiteral("王经理|021-1234|91310000X|工行 6222|上海市浦东新区"));
    // Modify keeps the record; a child makes it a class.
    ASSERT_EQ(code(call(*admin, 1276, companyArgs(1, east, QStringLiteral("华东分公司"), QStringLiteral("02")))), 0);
    // Adding under the branch needs no separate step: the branch becomes a class by getting its
    // first child, which its count of 1 shows.
    ASSERT_EQ(code(call(*admin, 1276, companyArgs(0, east, QStringLiteral("杭州分部"), QStringLiteral("0201")))), 0);
    EXPECT_EQ(nodeSum(QStringLiteral("AAAAACD"), east), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAACD WHERE SelfID = ?"), {east}).toString(), QStringLiteral("华东分公司"));

    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACD")).toInt();
    struct Case {
        const char* what;
        QString name, code;
        QMap<int, QVariant> set;
        qint64 expected;
    };
    // Blanks around the head office's name do not disguise it, and a lone blank counts as no name.
    // The lengths 39, 51 and 201 are each one above what the row allows. Code 03 stays free
    // throughout, as no row using it may be stored.
    const QList<Case> cases{
        {"head office name with blanks", QStringLiteral("  总公司 "), QStringLiteral("03"), {}, -4},
        {"blank name", QStringLiteral(" "), QStringLiteral("03"), {}, -4},
        {"repeated code", QStringLiteral("华南分公司"), QStringLiteral("02"), {}, -4},
        {"short name over 38", QStringLiteral("华南分公司"), QStringLiteral("03"), {{6, QString(39, QLatin1Char('s'))}}, -1},
        {"tax number over 50", QStringLiteral("华南分公司"), QStringLiteral("03"), {{14, QString(51, QLatin1Char('1'))}}, -1},
        {"address over 200", QStringLiteral("华南分公司"), QStringLiteral("03"), {{18, QString(201, QLatin1Char('a'))}}, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(code(call(*admin, 1276, companyArgs(0, kAdmin, k.name, k.code, k.set))), k.expected) << k.what;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACD")).toInt(), before);

    auto clerk = login(kClerk, kPassword);
    // The same name and code with no wrong value, so the only thing left to refuse is the clerk's
    // missing right.
    QVariantList asClerk = companyArgs(0, kAdmin, QStringLiteral("华南分公司"), QStringLiteral("03"));
    asClerk[0] = kClerk;
    EXPECT_FALSE(call(*clerk, 1276, asClerk).error.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACD")).toInt(), before);
}

// Positions belong to a live warehouse while they are kept per warehouse (PosMode 0); the cell
// is carried as sent and never negative; the reserved name is refused only as the whole name.
TEST_F(MasterData2, PositionsNeedALiveWarehouseUnderPosModeZeroAndKeepTheirCell)
{
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '一号库')"));
    // A warehouse marked deleted still has its row, so a check that merely looks for the SelfID
    // would accept it.
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName, deleted) VALUES('00002', '00000', 'K2', '旧库', 1)"));
    const wire::Reply first = call(*admin, 1275, positionArgs(0, kAdmin, QStringLiteral("A-A-1-1"), QStringLiteral("00001"), 3, 4));
    ASSERT_EQ(code(first), 0);
    const QString pos = first.args[14].toString();
    // The casts make the cell read 3/4 even if the columns hold real numbers, which would
    // otherwise print as 3.0/4.0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockID || '/' || CAST(CapacityX AS INTEGER) || '/' || CAST(CapacityY AS INTEGER) "
                                    "FROM AAAAADI WHERE SelfID = ?"), {pos})
                  .toString(),
              QStringLiteral("00001/3/4"));
    // The name begins with the reserved one but goes on after it, so it must pass. The warehouse
    // is the root row 00000, which is accepted here, unlike the unknown 00009 below.
    EXPECT_EQ(code(call(*admin, 1275, positionArgs(0, kAdmin, QStringLiteral("全部货位区"), QStringLiteral("00000")))), 0);

    const auto positions = [this] { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADI")).toInt(); };
    const int before = positions();
    struct Case {
        const char* what;
        QString name, stock;
        int x, y;
        qint64 expected;
    };
    // The warehouse must exist and be live, otherwise -1; a negative cell gives -1 as well. Name
    // and code faults give -4: the reserved name despite its blanks, a repeat of the first
    // position, and a code of 27 characters.
    const QList<Case> cases{
        {"no warehouse", QStringLiteral("B-1"), QString(), 0, 0, -1},
        {"unknown warehouse", QStringLiteral("B-2"), QStringLiteral("00009"), 0, 0, -1},
        {"deleted warehouse", QStringLiteral("B-3"), QStringLiteral("00002"), 0, 0, -1},
        {"reserved name", QStringLiteral(" 全部货位 "), QStringLiteral("00001"), 0, 0, -4},
        {"repeated code and name", QStringLiteral("A-A-1-1"), QStringLiteral("00001"), 0, 0, -4},
        {"negative column", QStringLiteral("B-4"), QStringLiteral("00001"), -1, 0, -1},
        {"code over 26", QString(27, QLatin1Char('C')), QStringLiteral("00001"), 0, 0, -4},
    };
    for (const Case& k : cases)
        EXPECT_EQ(code(call(*admin, 1275, positionArgs(0, kAdmin, k.name, k.stock, k.x, k.y))), k.expected) << k.what;
    EXPECT_EQ(positions(), before);

    // Kept for all warehouses, a position needs none.
    exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'PosMode'"));
    const wire::Reply free = call(*admin, 1275, positionArgs(0, kAdmin, QStringLiteral("B-1"), QStringLiteral("  ")));
    ASSERT_EQ(code(free), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockID FROM AAAAADI WHERE SelfID = ?"), {free.args[14]}).toString(), QString());
}

// A group's members are exactly the list sent, in its order; a refused list leaves the stored
// members as they were. Both kinds, each with its own tables.
TEST_F(MasterData2, ColourAndSizeGroupsKeepTheirMembersInTheOrderSent)
{
    // Everything that differs between the two kinds: the method that saves the group, the kind
    // sent to the shared member method, and the tables and column in which the result is found.
    const struct {
        int disp;
        const char* kind;
        const char* groupTable;
        const char* memberTable;
        const char* itemTable;
        const char* itemColumn;
    } kinds[] = {{1502, "1", "AAAAACB", "AAAAACA", "AAAAACC", "ColorID"}, {1503, "2", "AAAAAEB", "AAAAAEA", "AAAAAEC", "SizeID"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.groupTable);
        for (const char* id : {"00001", "00002", "00003"})
            exec(QStringLiteral("INSERT INTO %1(SelfID, ParentID, CodeName, LongName) VALUES('%2', '00000', 'C%2', '项%2')")
                     .arg(QLatin1String(k.itemTable), QLatin1String(id)));
        // An item with a child count of 1, that is, a class. It exists, but it must not become a
        // member of a group.
        exec(QStringLiteral("INSERT INTO %1(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('00004', '00000', 'C4', '一类', 1)")
                 .arg(QLatin1String(k.itemTable)));
        const wire::Reply g = call(*admin, k.disp, groupArgs(0, kAdmin, QStringLiteral("基本组"), QStringLiteral("G1")));
        ASSERT_EQ(code(g), 0);
        const QString group = g.args[9].toString();
        // The code is new, so it is the repeated name that is refused.
        EXPECT_EQ(code(call(*admin, k.disp, groupArgs(0, kAdmin, QStringLiteral("基本组"), QStringLiteral("G2")))), -4);

        // Reads the stored members as SelfID and place, sorted by place, so that one comparison
        // covers membership, order and numbering.
        const auto members = [&] {
            QStringList m;
            store::Stmt q(db->handle(), QStringLiteral("SELECT %1, ColOrder FROM %2 WHERE GroupID = ? ORDER BY ColOrder")
                                            .arg(QLatin1String(k.itemColumn), QLatin1String(k.memberTable)));
            q.bind(1, group);
            while (q.step())
                m << q.text(0) + QLatin1Char(':') + q.text(1);
            return m;
        };
        // Members are saved by a method called by name instead of by number. One method serves
        // both kinds and chooses the tables by the kind passed to it.
        const auto save = [&](const QString& list) {
            return code(named(*admin, QStringLiteral("SrvSaveGroupMembers"),
                              {kAdmin, QStringLiteral("00001"), QLatin1String(k.kind), group, list, 0}));
        };
        // The places follow the list and not the SelfIDs: 00003 comes first with 1, then 00001
        // with 2.
        EXPECT_EQ(save(QStringLiteral("00003,00001")), 0);
        EXPECT_EQ(members(), (QStringList{"00003:1", "00001:2"}));
        // The second list replaces the first. All three places are numbered anew, with 00003 going
        // from 1 to 2, and no row of the old list is left over.
        EXPECT_EQ(save(QStringLiteral("00002,00003,00001")), 0);
        const QStringList kept{"00002:1", "00003:2", "00001:3"};
        EXPECT_EQ(members(), kept);
        // A member given twice, a class, an unknown item, the root and an empty list. The second
        // list starts with a valid member, so the check must cover the whole list before the old
        // members are removed.
        for (const QString& bad : {QStringLiteral("00001,00001"), QStringLiteral("00001,00004"), QStringLiteral("00009"),
                                   QStringLiteral("00000"), QString()}) {
            EXPECT_EQ(save(bad), -1) << bad.toStdString();
            EXPECT_EQ(members(), kept) << bad.toStdString();
        }
    }
}

} // namespace
