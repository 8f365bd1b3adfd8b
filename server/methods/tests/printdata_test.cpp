// The print run's lookups by name over an in-process connection: goods of the printed lines,
// one partner or employee, the company values; what a clerk's record rights hide stays hidden
// whatever user the call names.
#include "MethodsFixture.h"
#include "server/store/Password.h"

namespace {

// Checks the print lookups end to end: SetUp starts a server, seeds one small data set and logs in
// the administrator, and the tests then call the methods by name over a wire channel. A lookup
// takes two steps, since the named call returns only a result code and the rows are fetched by a
// separate Pull on the same channel. The helpers goods and single do the first step and pulled
// does the second, so pulled must follow the query whose rows are wanted. Company values skip the
// second step and come back in the call's own arguments.
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");

using Row = QHash<QString, QVariant>;

class PrintDataMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // Everything below works on the database that startServer opens, so a failed start has to
        // end SetUp here.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("printdata")));
        // Record ids grow by five digits a level: goods 000010000100001 lies in class 0000100001,
        // which lies in 00001. The oil sits directly under 00002, so it has one class level and,
        // with no row in AAAAADK, no second unit.
        exec(QStringLiteral(
            "INSERT INTO AAAAAFT (SelfID, ParentID, LongName, NodeSum) VALUES ('00001', '00000', '配件', 1), "
            "('0000100001', '00001', '滤芯', 1), ('00002', '00000', '油品', 1);"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, Standard, BarCode, UnitName, PriceRetail, "
            "prepPrice2, MemberPrice3, CustomField10, Levels) VALUES "
            "('000010000100001', '0000100001', 'P001', '空气滤芯', '大号', '690001', '个', 35, 30, 28, '自十', 2), "
            "('0000200001', '00002', 'P002', '机油', '4L', '690002', '桶', 120, 0, 0, '', 0);"
            "INSERT INTO AAAAADK (WareID, UnitID, UnitName, UnitRowNumber, UnitRate) VALUES "
            "('000010000100001', 'U2', '箱', 1, 12);"
            "INSERT INTO AAAAAAJ (SelfID, ParentID, LongName) VALUES ('00001', '00000', '华南');"
            "INSERT INTO AAAAABS (SelfID, ParentID, LongName) VALUES ('00001', '00000', '销售部');"
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, Linkman, Telephone, AreaID, AreaName, "
            "TaxNumber, Address, ReceiveSumTo, PayableSumTo) VALUES "
            "('00001', '00000', 'C01', '华南汽配商行', '王经理', '020-1234', '00001', '旧名', '9144', '广州', 300, 20);"
            "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, Sex, BranchID, SaleBounty, MovePhone, "
            "IdentityNumber) VALUES ('00002', '00000', 'E02', '李会计', '女', '00001', 0.05, '139', '4401');"
            "INSERT INTO AAAACHN (SUBNAME, SUBVALUE) VALUES ('CO_LongName', '易车宝汽车服务有限公司'), "
            "('CO_Telephone', '020-12345678'), ('QX_CompanyPassword', 'secret');"));
        // The clerk's login needs a stored password, kept as a hash, so the row is built through
        // hashPassword with bound values rather than in the SQL text above.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord) VALUES(?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(kPassword)});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty());
        admin = login(kAdmin, QString());
        // The goods query takes IndexID values, which the inserts above do not set, so they are
        // read back once the rows exist.
        filter = indexOf(QStringLiteral("000010000100001"));
        oil = indexOf(QStringLiteral("0000200001"));
    }

    // Returns void because ASSERT_TRUE can only be used in such a function. A failure ends this
    // helper alone; the caller goes on with the failure recorded.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    QString indexOf(const QString& selfId)
    {
        return scalar(QStringLiteral("SELECT IndexID FROM AAAAAFT WHERE SelfID = ?"), {selfId}).toString();
    }

    // The request names only the provider and no query, so what comes back depends on the call
    // made before it on this channel. Values are matched to field names by position.
    static QList<Row> pulled(wire::Channel& ch)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("BasicProvider");
        const wire::Reply r = ch.call(q);
        QList<Row> out;
        // A reply without a packet gives the same empty list as a packet without rows, so tests
        // check the result code separately.
        if (!r.packet)
            return out;
        for (const QVariantList& values : r.packet->rows) {
            Row row;
            for (int i = 0; i < r.packet->fields.size(); ++i)
                row.insert(r.packet->fields[i].name, values.value(i));
            out << row;
        }
        return out;
    }

    // Names the administrator as the user whichever channel is passed; the clerk test relies on
    // this to show that the session decides the rights.
    qint64 goods(wire::Channel& ch, const QString& ids)
    {
        return code(named(ch, QStringLiteral("PrintQueryBasicInfo"), {kAdmin, kAdmin, QStringLiteral("P"), ids, 0}));
    }

    qint64 single(wire::Channel& ch, const char* kind, const QString& id)
    {
        return code(named(ch, QStringLiteral("QuerySingleBasicInfo"), {kAdmin, QString(), QLatin1String(kind), id, 0}));
    }

    // The second argument is an output slot: it is sent empty and read back from the reply at
    // index 1.
    QString systemValue(wire::Channel& ch, const QString& name)
    {
        const wire::Reply r = named(ch, QStringLiteral("GetSystemValue5000"), {name, QString()});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return r.args.value(1).toString();
    }

    QString filter, oil;
};

TEST_F(PrintDataMethods, GoodsOfThePrintedLinesComeKeyedByIndexIdWithClassesAndUnits)
{
    // The list mixes two real ids with stray spaces, a word and an unknown number; the call must
    // still return 0 and yield just the two goods.
    ASSERT_EQ(goods(*admin, QStringLiteral(" %1, %2 ,x,99999").arg(oil, filter)), 0);
    const QList<Row> rows = pulled(*admin);
    ASSERT_EQ(rows.size(), 2);
    // The row order is not part of the contract, so the rows are told apart by IndexID. Both are
    // references into the constant list, which makes the address comparison on the next line
    // valid.
    const Row& f = rows[0].value(QStringLiteral("IndexID")).toString() == filter ? rows[0] : rows[1];
    const Row& o = &f == &rows[0] ? rows[1] : rows[0];
    const struct {
        const char* field;
        QVariant filter, oil;
    } cases[] = {
        {"LongName", "空气滤芯", "机油"}, {"CodeName", "P001", "P002"},   {"Standard", "大号", "4L"},
        {"BarCode", "690001", "690002"}, {"ClassName1", "配件", "油品"},  {"ClassName2", "滤芯", ""},
        {"Unit1", "个", "桶"},           {"Unit2", "箱", ""},             {"UnitRate1", 12.0, 0.0},
        {"PriceRetail", 35.0, 120.0},    {"prepPrice2", 30.0, 0.0},       {"MemberPrice3", 28.0, 0.0},
        {"CustomField10", "自十", ""},   {"Levels", 2, 0},
    };
    // Values are compared as text, so the numeric type on the wire does not matter: 35.0 and an
    // integer 35 both read "35".
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.field);
        ASSERT_TRUE(f.contains(name)) << c.field;
        EXPECT_EQ(f.value(name).toString(), c.filter.toString()) << c.field;
        EXPECT_EQ(o.value(name).toString(), c.oil.toString()) << c.field;
    }
    // The seed leaves these columns unset, so only their presence in the packet is checked.
    for (const char* field : {"ShortName", "EnglishName", "WareType", "TrueCode", "ProducingArea", "BrandName",
                              "UsefulLifeDay", "UserImage", "Manufacture", "OCodeName", "Memo", "prepPrice6",
                              "MemberPrice1", "CustomField1"})
        EXPECT_TRUE(f.contains(QLatin1String(field))) << field;
}

TEST_F(PrintDataMethods, GoodsListTextNeverBecomesSql)
{
    // The second text starts with a valid id but has no comma, so it counts as one malformed entry
    // and must not match the filter by its leading digits.
    const QString hostile[] = {QStringLiteral("0) OR (1=1"), QStringLiteral("%1; DELETE FROM AAAAAFT").arg(filter),
                               QString()};
    for (const QString& ids : hostile) {
        EXPECT_EQ(goods(*admin, ids), 0) << ids.toStdString();
        EXPECT_TRUE(pulled(*admin).isEmpty()) << ids.toStdString();
    }
    // Five rows come from SetUp and one was there before it, so 6 means that nothing was deleted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT")).toInt(), 6);
    // Partners are not served by this method: kind B is refused with -1, unlike an unusable list,
    // which gives 0 and no rows.
    EXPECT_EQ(code(named(*admin, QStringLiteral("PrintQueryBasicInfo"), {kAdmin, kAdmin, QStringLiteral("B"), filter, 0})), -1);
}

TEST_F(PrintDataMethods, PartnerAndEmployeeRecordsWithTheNamesOfAreaAndDepartment)
{
    ASSERT_EQ(single(*admin, "B", QStringLiteral("00001")), 0);
    QList<Row> rows = pulled(*admin);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("LongName")).toString(), QStringLiteral("华南汽配商行"));
    EXPECT_EQ(rows[0].value(QStringLiteral("Linkman")).toString(), QStringLiteral("王经理"));
    // The partner row carries an outdated copy of the area name; the expected one is looked up
    // through AreaID 00001 in AAAAAAJ.
    EXPECT_EQ(rows[0].value(QStringLiteral("AreaName")).toString(), QStringLiteral("华南"));
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("ReceiveSumTo")).toDouble(), 300);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("PayableSumTo")).toDouble(), 20);
    for (const char* field : {"CodeName", "ShortName", "Telephone", "MovePhone", "Faxes", "Postalcode", "TaxNumber",
                              "EMail", "HTTP", "BankACount", "Address", "Memo"})
        EXPECT_TRUE(rows[0].contains(QLatin1String(field))) << field;

    // The lower-case kind must work like the capital one.
    ASSERT_EQ(single(*admin, "e", QStringLiteral("00002")), 0);
    rows = pulled(*admin);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("Sex")).toString(), QStringLiteral("女"));
    EXPECT_EQ(rows[0].value(QStringLiteral("BranchName")).toString(), QStringLiteral("销售部"));
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("SaleBounty")).toDouble(), 0.05);
    EXPECT_EQ(rows[0].value(QStringLiteral("IdentityNumber")).toString(), QStringLiteral("4401"));

    // No such record, no such kind: a negative result and nothing left to pull.
    for (const auto& [kind, id] : {std::pair{"B", "09999"}, std::pair{"E", "00001"}, std::pair{"K", "00001"}}) {
        // Id 00001 exists as a partner and as a login but not as an employee, so E with 00001 must
        // fail.
        EXPECT_EQ(single(*admin, kind, QLatin1String(id)), -1) << kind << id;
        EXPECT_TRUE(pulled(*admin).isEmpty()) << kind << id;
    }
}

TEST_F(PrintDataMethods, ClerkSeesOnlyWhatHisRecordRightsShowWhateverUserTheCallNames)
{
    // The goods right is set on class 00001 only, yet it has to hide the filter two levels below.
    // The oil and the employee have no rights row and stay visible.
    exec(QStringLiteral("INSERT INTO AAAAAAM(PersonID, TableName, SelfID, CanQuery) VALUES "
                        "('00001', 'AAAAAFT', '00001', 0), ('00001', 'AAAAABY', '00001', 0)"));
    auto clerk = login(kClerk, kPassword);
    // A hidden item in a list is dropped silently and the call still returns 0, whereas a hidden
    // single record below gives -1, the same as a missing one.
    ASSERT_EQ(goods(*clerk, filter + QLatin1Char(',') + oil), 0);
    const QList<Row> rows = pulled(*clerk);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("LongName")).toString(), QStringLiteral("机油"));
    EXPECT_EQ(single(*clerk, "B", QStringLiteral("00001")), -1);
    EXPECT_EQ(single(*clerk, "E", QStringLiteral("00002")), 0);

    // Before the login nothing is served.
    auto anonymous = std::make_unique<wire::InProcessChannel>(server->openInProcessSession());
    // Without a login the reply carries an error text, not just a negative result code.
    EXPECT_FALSE(named(*anonymous, QStringLiteral("QuerySingleBasicInfo"),
                       {kAdmin, QString(), QStringLiteral("E"), QStringLiteral("00002"), 0})
                     .error.isEmpty());
}

TEST_F(PrintDataMethods, SystemValuesAreTheCompanyValuesOnly)
{
    EXPECT_EQ(systemValue(*admin, QStringLiteral("CO_LongName")), QStringLiteral("易车宝汽车服务有限公司"));
    // Names are matched without regard to case: the stored name is CO_Telephone.
    EXPECT_EQ(systemValue(*admin, QStringLiteral("co_telephone")), QStringLiteral("020-12345678"));
    EXPECT_EQ(systemValue(*admin, QStringLiteral("CO_Faxes")), QString());
    // This value is in the seeded table, yet the answer is as empty as for CO_Faxes, which has no
    // seeded row.
    EXPECT_EQ(systemValue(*admin, QStringLiteral("QX_CompanyPassword")), QString());
}

} // namespace
