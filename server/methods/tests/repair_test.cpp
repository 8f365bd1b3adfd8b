// The auto-repair master-data methods over an in-process connection: the vehicle's six groups
// saved in one transaction and read back, a failure at a later group leaving nothing behind, the
// refusals of bad input and missing rights, the filter texts read into bound conditions, and the
// repair items, packages, faults, additional items, standards, plans and lookup lists.
#include "MethodsFixture.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QDate>

namespace {

// kClerk and kCompany hold the same text, so only the argument position tells them apart: a
// method's arguments start with the user and then the company. The text of kAdmin, "00000", is
// also the SelfID of the root row in the tree tables, where it stands for a parent and not for a
// user.
const QString kSet = QStringLiteral("rp");
const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");
const QString kCompany = QStringLiteral("00001");

// Each test runs on a new object of this class, so SetUp gives it its own server start, clerk,
// master rows and admin session. A test may count rows from a known start and need not tidy up
// after itself.
class RepairMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside startServer only leaves that function. The wrapper makes SetUp
        // stop as well, instead of going on to the inserts without a started server.
        ASSERT_NO_FATAL_FAILURE(startServer(kSet));
        // "Limit" is quoted because LIMIT is a keyword in SQLite and the bare word would not parse
        // as a column name.
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        // The password is stored as a hash, while login is later given the plain text. The single
        // right in the list is what the refusal tests build on: with it the clerk may list kind
        // "Y", but is refused kind "J" and the saves.
        ins.bindAll({kClerk, store::hashPassword(kPassword), methodtest::rightsText({{809, 1}})});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty());
        // The name and the telephone are read back through the vehicle list later, so these texts
        // are expected values there and must change together with those checks.
        owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("C001"), QStringLiteral("张三汽修客户"),
                           {{QStringLiteral("Telephone"), QStringLiteral("021-1")}});
        employee = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("E01"), QStringLiteral("李四"));
        account = addTreeRow(QStringLiteral("AAAAAAC"), QStringLiteral("6001"), QStringLiteral("维修收入"));
        goods = addTreeRow(QStringLiteral("AAAAAFT"), QStringLiteral("P01"), QStringLiteral("机油滤清器"));
        // The admin session is opened last, when the rows that the tests refer to are already
        // stored.
        admin = login(kAdmin, QString());
    }

    // Stores a row under the root "00000" and returns the SelfID that the insert gave it, which is
    // what other records use to refer to it. The map is taken by value, so adding the code and the
    // name leaves the caller's map alone. Both are inserted last and replace an entry of the same
    // key in it.
    QString addTreeRow(const QString& table, const QString& code, const QString& name, QVariantMap more = {})
    {
        more.insert(QStringLiteral("CodeName"), code);
        more.insert(QStringLiteral("LongName"), name);
        QString self, err;
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. After
        // a failed insert the test goes on with whatever self holds, and the failure shows here
        // with its error text.
        EXPECT_GT(schema::insertTreeRow(*db, table, QStringLiteral("00000"), more, &self, &err), 0) << err.toStdString();
        return self;
    }

    // Fetches the rows that an earlier call on the same channel left with a provider, so it
    // belongs directly after that call. The vehicle and kind lists are read from BasicProvider,
    // the detail lists such as 10064 to 10067 from QueryProvider. A reply without a packet becomes
    // an empty one, so a size check fails in place of a null being followed.
    wire::Packet pulled(wire::Channel& ch, const QString& provider = QStringLiteral("BasicProvider"))
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = provider;
        const wire::Reply r = ch.call(q);
        return r.packet ? *r.packet : wire::Packet{};
    }

    // Reads a cell by column name. An unknown column or a row past the end gives the text
    // "<missing>", so the comparison fails with a readable value and nothing is read out of
    // bounds. A negative row is not caught.
    static QVariant cell(const wire::Packet& p, int row, const char* field)
    {
        // The name is decoded as UTF-8 because some lists have Chinese captions as their column
        // names.
        const int i = p.fieldIndex(QString::fromUtf8(field));
        return i < 0 || row >= p.rows.size() ? QVariant(QStringLiteral("<missing>")) : p.rows[row][i];
    }

    // The six argument arrays of a vehicle: every text names its place ("b12" = basic argument 12),
    // numbers count up, so a value landing in the wrong column shows.
    struct CarArgs {
        QVariantList basic, owner, contact, service, sale, member;
    };
    // Builds arguments that the save accepts. id 0 adds a vehicle, another id changes that one.
    // The plate also goes into the file number, so two calls with different plates do not clash on
    // either of the two unique values.
    CarArgs carArgs(qint64 id, const QString& plate)
    {
        // count is the full length of the array: three leading values, the places 3 to count - 2,
        // and a closing 0. For the basic group that is 3 + 52 + 1 = 56. A place listed in numbers
        // gets its index plus a half, so place 30 holds 30.5, and another place gets its tag and
        // index, such as "b29".
        auto group = [](const char* tag, int count, const QSet<int>& numbers) {
            QVariantList a{kAdmin, kCompany, 0};
            for (int i = 3; i < count - 1; ++i)
                a << (numbers.contains(i) ? QVariant(double(i) + 0.5) : QVariant(QStringLiteral("%1%2").arg(QLatin1String(tag)).arg(i)));
            a << 0;
            return a;
        };
        CarArgs c;
        c.basic = group("b", 56, {30});
        // From here on the generated texts are replaced where the method expects an id, a
        // reference to a stored row, a picture or a flag. A text like "b51" would name no partner,
        // and the save would be refused.
        c.basic[2] = id;
        c.basic[3] = QStringLiteral("00000");
        c.basic[4] = QStringLiteral("b4-") + plate; // file numbers are unique like plates
        c.basic[5] = plate;
        c.basic[36] = employee; // AuditingManID
        c.basic[51] = owner;
        // The length is given because these are raw bytes and not text: 4 signature bytes and 11
        // characters make 15. FF D8 at the start marks a JPEG, which the picture check looks for.
        c.basic[52] = QByteArray("\xFF\xD8\xFF\xE0 jpeg bytes", 15);
        c.basic[53] = QString();
        c.basic[54] = 0;
        c.owner = group("o", 35, {21});
        c.contact = group("l", 32, {20});
        // The listed places are those of numeric columns. A place missing from this set would send
        // a text such as "s41" where a number is stored.
        c.service = group("s", 61, {3, 6, 7, 14, 16, 27, 28, 29, 30, 31, 39, 41, 45});
        c.service[4] = 1;  // IsWarnClient
        c.service[19] = 0; // IsAppoint
        c.service[56] = 1; // IsLose
        // The insurer and the agent may be left empty, but a value given for the insurer must name
        // a partner. The generated "s10" would be refused at the fourth group, as "55555" is in
        // the test of bad input.
        c.service[10] = QString(); // no insurer picked
        c.service[21] = QString(); // no agent
        c.service[22] = employee;  // receiver
        // This group shares the tag "s" with the service group. The sale texts that get checked,
        // "s3" and "s27", can still come from here only, because the places 3 and 27 hold numbers
        // in the service group.
        c.sale = group("s", 29, {9});
        c.sale[6] = 1;
        c.member = group("m", 15, {12, 13});
        c.member[7] = 3;
        // The flags at 9 and 10 differ on purpose of the check: IsSendWashCard is expected to be
        // 1, so a value read from the neighbouring place would show as 0.
        c.member[9] = 1;
        c.member[10] = 0;
        return c;
    }

    // Sends the six groups in one call. In the reply, args[8] is the number of the group that
    // failed, counted from 1, or 0 after success; args[9] is the vehicle's id, and the last
    // argument is the result. The user argument is kAdmin whichever channel sends the call.
    wire::Reply saveWhole(wire::Channel& ch, const CarArgs& a)
    {
        return named(ch, QStringLiteral("SrvSaveCarWhole"),
                     {kAdmin, kCompany, a.basic, a.owner, a.contact, a.service, a.sale, a.member, 0, 0, 0});
    }

    // The table holds a root row with SelfID '00000' besides the vehicles, so a plain count would
    // be one too high.
    qint64 liveCars() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZI WHERE SelfID <> '00000'")).toLongLong(); }

    // These are the SelfIDs of the rows made in SetUp, the form in which vehicles and items refer
    // to a partner, an employee, an account and goods.
    QString owner, employee, account, goods;
};

TEST_F(RepairMethods, VehicleSavedInOneCallReadsBackInEveryGroup)
{
    const wire::Reply r = saveWhole(*admin, carArgs(0, QStringLiteral("沪A12345")));
    ASSERT_EQ(code(r), 0);
    EXPECT_EQ(r.args[8].toInt(), 0);
    // The new id is taken from the reply, because the call went out with id 0.
    const qint64 car = r.args[9].toLongLong();
    ASSERT_GT(car, 0);

    ASSERT_EQ(code(call(*admin, 10000, {kAdmin, kCompany, QStringLiteral("Y"), car, 3, QString(), 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_EQ(p.rows.size(), 1);
    // A value is expected in the column its argument belongs to: "b29" is basic argument 29 and
    // 41.5 is service argument 41. pLongName, cCodeName, cLongName, Telephone and ReceiveManName
    // were not sent with the vehicle; they come from the employee and the owner that it refers to.
    const struct {
        const char* column;
        QVariant value;
    } cases[] = {
        {"CodeName", QStringLiteral("b4-沪A12345")}, {"LongName", QStringLiteral("沪A12345")},
        {"VINNumber", QStringLiteral("b6")},         {"CarColorName", QStringLiteral("b29")},
        {"ExhaustQty", 30.5},                        {"RadioCode", QStringLiteral("b31")},
        {"AuditingManID", employee},                 {"pLongName", QStringLiteral("李四")},
        {"CarcaseCode", QStringLiteral("b50")},      {"ClientID", owner},
        {"cCodeName", QStringLiteral("C001")},       {"cLongName", QStringLiteral("张三汽修客户")},
        {"Telephone", QStringLiteral("021-1")},      {"MasterManType", QStringLiteral("o3")},
        {"MasterManHomeRec", 21.5},                  {"DriverMovephone", QStringLiteral("o33")},
        {"LinkMan", QStringLiteral("l3")},           {"LinkManHomeRec", 20.5},
        {"LinkManLike", QStringLiteral("l30")},      {"MileagePerMonth", 3.5},
        {"IsWarnClient", 1},                         {"ReceiveManID", employee},
        {"ReceiveManName", QStringLiteral("李四")},  {"InsureID", QString()},
        {"ShouldReceiveSumTo", 41.5},                {"ShouldMaintMileage", 45.5},
        {"IsLose", 1},                               {"LoseDir", QStringLiteral("s59")},
        {"SaleCompany", QStringLiteral("s3")},       {"IsSelfSale", 1},
        {"MileageOnSale", 9.5},                      {"GetManCertNo", QStringLiteral("s27")},
        {"MemberID", QStringLiteral("m3")},          {"MemberYear", 3},
        {"MemberCent", 13.5},                        {"IsSendWashCard", 1},
    };
    // Both sides are compared as text, so it does not matter whether a column comes back as a
    // whole number, a double or a string: 1 and "1" are equal, as are 30.5 and "30.5".
    for (const auto& c : cases)
        EXPECT_EQ(cell(p, 0, c.column).toString(), c.value.toString()) << c.column;
    // The picture is compared as bytes, because turning FF D8 into text would not keep the bytes
    // as they are.
    EXPECT_EQ(cell(p, 0, "CarImage").toByteArray(), QByteArray("\xFF\xD8\xFF\xE0 jpeg bytes", 15));

    // Saved again as a change with other values: the same row takes them.
    CarArgs again = carArgs(car, QStringLiteral("沪A12345"));
    again.owner[3] = QStringLiteral("个人");
    // A null value, unlike bytes, clears the stored picture. The check below expects NULL in the
    // column and not the picture of the first save.
    again.basic[52] = QVariant();
    ASSERT_EQ(code(saveWhole(*admin, again)), 0);
    // Still one vehicle: the change carried the same plate and file number, so the check for
    // duplicates must leave out the vehicle being changed.
    EXPECT_EQ(liveCars(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MasterManType FROM AAAABZI WHERE IndexID = ?"), {car}).toString(),
              QStringLiteral("个人"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CarImage FROM AAAABZI WHERE IndexID = ?"), {car}).isNull());
}

TEST_F(RepairMethods, FailureAtTheFourthGroupLeavesNoHalfVehicle)
{
    QString err;
    // The trigger fires on an update of MileagePerMonth, a column of the service group. Basic,
    // owner and contact are therefore written first and the fourth step fails. RAISE(ABORT) undoes
    // just the failing statement in SQLite, so the rows of the earlier steps vanish only if the
    // method rolls back its whole transaction.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER service_fails BEFORE UPDATE OF MileagePerMonth ON AAAABZI "
                                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"),
                         &err))
        << err.toStdString();
    const wire::Reply r = saveWhole(*admin, carArgs(0, QStringLiteral("沪B1")));
    EXPECT_EQ(code(r), -1);
    EXPECT_EQ(r.args[8].toInt(), 4);
    // The first group had already created a row, but its id must not be handed out, since that row
    // is gone after the rollback.
    EXPECT_EQ(r.args[9].toLongLong(), 0);
    EXPECT_EQ(liveCars(), 0);
    // The root row is checked too. Its NodeSum must be 0 again when no vehicle is stored, so a
    // rollback that missed the parent would show.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NodeSum FROM AAAABZI WHERE SelfID = '00000'")).toLongLong(), 0);

    // A change of a stored vehicle failing there keeps the vehicle as it was.
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER service_fails"), &err));
    // The same plate is used as in the failed save. It would be refused as a duplicate if that
    // save had left its row behind.
    const qint64 car = saveWhole(*admin, carArgs(0, QStringLiteral("沪B1"))).args[9].toLongLong();
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER service_fails BEFORE UPDATE OF MileagePerMonth ON AAAABZI "
                                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"),
                         &err));
    // The new plate and the owner text belong to the groups 1 and 2, which are written before the
    // trigger stops group 4. Had they stayed, the query below would read 沪B2/单位 and not 沪B1/o3.
    CarArgs change = carArgs(car, QStringLiteral("沪B2"));
    change.owner[3] = QStringLiteral("单位");
    EXPECT_EQ(code(saveWhole(*admin, change)), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName || '/' || MasterManType FROM AAAABZI WHERE IndexID = ?"), {car})
                  .toString(),
              QStringLiteral("沪B1/o3"));
}

TEST_F(RepairMethods, BadVehicleInputIsRefusedAndStoresNothing)
{
    // This vehicle supplies the taken plate 沪C1 and the taken file number "b4-沪C1". It is also the
    // one vehicle that must still be counted after each refusal.
    ASSERT_EQ(code(saveWhole(*admin, carArgs(0, QStringLiteral("沪C1")))), 0);
    // Each case spoils one value of an otherwise accepted vehicle. Blank or taken plates and taken
    // file numbers give -4, the other faults -1. step names the group at which the save stopped:
    // the income text stops it at 2, and the unknown insurer at 4, after three groups had passed.
    const struct {
        const char* what;
        int group; // 0 basic, 1 owner, 3 service
        int pos;
        QVariant value;
        qint64 code;
        int step;
    } cases[] = {
        {"blank plate", 0, 5, QStringLiteral("  "), -4, 1},
        {"plate of another vehicle", 0, 5, QStringLiteral("沪C1"), -4, 1},
        {"file number of another vehicle", 0, 4, QStringLiteral("b4-沪C1"), -4, 1},
        {"no owner", 0, 51, QString(), -1, 1},
        {"owner that is no partner", 0, 51, QStringLiteral("99999"), -1, 1},
        {"creator that is no employee", 0, 36, QStringLiteral("77777"), -1, 1},
        {"over-long engine number", 0, 14, QString(101, QLatin1Char('9')), -1, 1},
        {"letters for the displacement", 0, 30, QStringLiteral("abc"), -1, 1},
        {"a picture that is neither JPEG nor bitmap", 0, 52, QByteArray("\x89PNG\r\n", 6), -1, 1},
        {"a text for the owner's income", 1, 21, QStringLiteral("很多"), -1, 2},
        {"an insurer that is no partner", 3, 10, QStringLiteral("55555"), -1, 4},
    };
    for (const auto& c : cases) {
        CarArgs a = carArgs(0, QStringLiteral("沪D9"));
        // The order follows the group numbers of the cases, so index 3 is the service group. The
        // pointers lead into a, a fresh copy for each case, and a fault does not carry over to the
        // next one.
        QVariantList* lists[] = {&a.basic, &a.owner, &a.contact, &a.service};
        (*lists[c.group])[c.pos] = c.value;
        const wire::Reply r = saveWhole(*admin, a);
        EXPECT_EQ(code(r), c.code) << c.what;
        EXPECT_EQ(r.args[8].toInt(), c.step) << c.what;
        EXPECT_EQ(liveCars(), 1) << c.what;
    }
    // A change of a vehicle that is not there.
    EXPECT_EQ(code(saveWhole(*admin, carArgs(4242, QStringLiteral("沪D9")))), -1);

    // Rights: the clerk may look at vehicles but not add them.
    auto clerk = login(kClerk, kPassword);
    // A missing right comes back as an error of the reply and not as a result code, so error is
    // looked at here and not code(r).
    EXPECT_FALSE(saveWhole(*clerk, carArgs(0, QStringLiteral("沪E1"))).error.isEmpty());
    // Listing the vehicles is allowed to the clerk, while kind "J" on the same method is not: the
    // right is checked by the kind asked for and not by the method number alone.
    EXPECT_EQ(code(call(*clerk, 10000, {kClerk, kCompany, QStringLiteral("Y"), 0, 1, QString(), 0})), 0);
    EXPECT_FALSE(call(*clerk, 10000, {kClerk, kCompany, QStringLiteral("J"), 0, 1, QString(), 0}).error.isEmpty());
    EXPECT_EQ(liveCars(), 1);
}

TEST_F(RepairMethods, FilterTextsBecomeBoundConditions)
{
    // The quote in the plate is there to test the filter's quoting. In a filter it is written
    // twice, '%F''1%', and must match the single quote stored here.
    ASSERT_EQ(code(saveWhole(*admin, carArgs(0, QStringLiteral("沪F'1")))), 0);
    ASSERT_EQ(code(saveWhole(*admin, carArgs(0, QStringLiteral("苏F2")))), 0);
    // rows is the number of vehicles found out of the two. A filter is read as conditions joined
    // by And over known columns, with the aliases A and C; the prefix N before a text is accepted.
    // An unknown column, the alias B, a comparison of two constants, an unclosed text, a second
    // statement and a comment are refused as a whole.
    const struct {
        QString filter;
        int rows; // -1: refused
    } cases[] = {
        {QString(), 2},
        {QStringLiteral(" And (A.CodeName like '%F''1%' or A.LongName like '%F''1%' or VinNumber like '%F''1%' or "
                        "C.LongName like '%F''1%')"),
         1},
        {QStringLiteral(" And C.LongName like '%张三%'"), 2},
        {QStringLiteral(" And A.LongName like '%%'"), 2},
        {QStringLiteral(" AND A.IndexID = 1 "), 0},
        {QStringLiteral(" And A.LongName like N'苏%'"), 1},
        {QStringLiteral(" And A.LongName = '沪F' OR 1 = 1"), -1},
        // An OR stays inside its condition: the root and deleted records stay out.
        {QStringLiteral(" And A.LongName = 'x' or A.LongName like '%'"), 2},
        {QStringLiteral(" And A.LongName like '%' ; DELETE FROM AAAABZI"), -1},
        {QStringLiteral(" And A.NoSuchColumn = 'x'"), -1},
        {QStringLiteral(" And B.LongName = 'x'"), -1},
        {QStringLiteral(" And A.LongName like '%x"), -1},
        {QStringLiteral(" And A.LongName like '%' -- comment"), -1},
    };
    for (const auto& c : cases) {
        const wire::Reply r = call(*admin, 10000, {kAdmin, kCompany, QStringLiteral("Y"), 0, 4, c.filter, 0});
        // A refused filter gives an error and no list, so there is nothing to pull and the loop
        // goes on to the next text.
        if (c.rows < 0) {
            EXPECT_FALSE(r.error.isEmpty()) << c.filter.toStdString();
            continue;
        }
        // A list without rows is reported as -109, not as 0. The pull that follows must then give
        // 0 rows, and not the rows of the case before.
        EXPECT_EQ(code(r), c.rows == 0 ? -109 : 0) << c.filter.toStdString();
        EXPECT_EQ(pulled(*admin).rows.size(), c.rows) << c.filter.toStdString();
    }
    // Both vehicles are still there, so the DELETE inside one of the filters was not run.
    EXPECT_EQ(liveCars(), 2);
}

TEST_F(RepairMethods, RepairItemKeepsItsHoursAndPartsAndASaveReplacesThem)
{
    // The two closing zeros are places for the reply: args[19] gets the item's id and args[20] the
    // result.
    auto item = [&](qint64 id, const QString& code, const QString& name) {
        return QVariantList{kAdmin, kCompany, id, QStringLiteral("00000"), code, name, account, QStringLiteral("Oil"),
                            QStringLiteral("S1"), QStringLiteral("01"), QStringLiteral("机修"), 1, QStringLiteral("HJY"),
                            QStringLiteral("-1"), QStringLiteral("A"), QStringLiteral("保养"), QStringLiteral("A1"),
                            QStringLiteral("换油"), QStringLiteral("备注"), 0, 0};
    };
    const wire::Reply saved = call(*admin, 10054, item(0, QStringLiteral("J01"), QStringLiteral("换机油")));
    ASSERT_EQ(code(saved), 0);
    const qint64 id = saved.args[19].toLongLong();
    // An hours row names its item at place 3 and the car series at place 5. The new row's id comes
    // back in args[21], ahead of the result.
    auto hours = [&](qint64 item, const QString& series, double price) {
        return QVariantList{kAdmin, kCompany, 0, item, QStringLiteral("01"), series, 1.0, 0.5, 0.0, 0.0, 1.0, price,
                            price, 1, 1.0, 1, QString(), QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"),
                            1.0, QString(), 0, 0};
    };
    // A part belongs to an item and also to one of its hours rows, so it needs both ids. That sets
    // the order of the calls: item, hours, part.
    auto part = [&](qint64 item, qint64 row) {
        return QVariantList{kAdmin, kCompany, 0, item, row, goods, 2.0, 35.0, QStringLiteral("两个"), 0};
    };
    const wire::Reply h = call(*admin, 10053, hours(id, QStringLiteral("大众"), 80));
    ASSERT_EQ(code(h), 0);
    EXPECT_EQ(code(call(*admin, 10055, part(id, h.args[21].toLongLong()))), 0);

    // The detail lists take the item's id as text, while the saves take it as a number.
    ASSERT_EQ(code(call(*admin, 10064, {kAdmin, kCompany, QString::number(id), 0})), 0);
    wire::Packet p = pulled(*admin, QStringLiteral("QueryProvider"));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, 0, "CarClassName").toString(), QStringLiteral("大众"));
    EXPECT_EQ(cell(p, 0, "DisEDate").toString(), QStringLiteral("2026-12-31"));
    ASSERT_EQ(code(call(*admin, 10065, {kAdmin, kCompany, QString::number(id), 0})), 0);
    p = pulled(*admin, QStringLiteral("QueryProvider"));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, 0, "PartName").toString(), QStringLiteral("机油滤清器"));
    // The part must point to the row made by the hours save, not just to the item.
    EXPECT_EQ(cell(p, 0, "RepairTimeID").toLongLong(), h.args[21].toLongLong());

    // The dialog saves the item and sends all rows again.
    ASSERT_EQ(code(call(*admin, 10054, item(id, QStringLiteral("J01"), QStringLiteral("换机油")))), 0);
    ASSERT_EQ(code(call(*admin, 10053, hours(id, QStringLiteral("丰田"), 90))), 0);
    // Count and series are joined into one text, "1丰田". Saving the item again removed the row for
    // 大众; had it stayed, the count would be 2. A caller that changes an item must therefore send
    // its rows again afterwards.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || CarClassName FROM AAAACAN WHERE RepairID = ?"), {id}).toString(),
              QStringLiteral("1丰田"));
    // The part was not sent again, so none is left. Parts go with the item's old rows and are not
    // carried over to the new hours row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAK WHERE RepairID = ?"), {id}).toLongLong(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountName FROM AAAACAI WHERE IndexID = ?"), {id}).toString(),
              QStringLiteral("维修收入"));

    // The item J01 with the name 换机油 is stored at this point. The first two cases clash with it in
    // one value each, so code and name are both shown to be unique by themselves. A row for an
    // item or an hours row that does not exist is refused with -1.
    const struct {
        const char* what;
        QVariantList args;
        int disp;
        qint64 code;
    } refusals[] = {
        {"code taken", item(0, QStringLiteral("J01"), QStringLiteral("另一个")), 10054, -4},
        {"name taken", item(0, QStringLiteral("J02"), QStringLiteral("换机油")), 10054, -4},
        {"empty code", item(0, QString(), QStringLiteral("空")), 10054, -4},
        {"over-long name", item(0, QStringLiteral("J03"), QString(41, QLatin1Char('x'))), 10054, -1},
        {"hours of no item", hours(9999, QStringLiteral("大众"), 1), 10053, -1},
        {"hours without a series", hours(id, QString(), 1), 10053, -1},
        {"part of a row of no item", part(id, 9999), 10055, -1},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(code(call(*admin, r.disp, r.args)), r.code) << r.what;
    // No refused item was stored. Unlike the vehicle table, this one is counted without leaving
    // out a root row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAI")).toLongLong(), 1);
}

TEST_F(RepairMethods, PackagesFaultsAdditionalItemsStandardsAndPlans)
{
    // Faults and additional items with their refusals.
    auto fault = [](qint64 id, const QString& code, const QString& name) {
        // Two faults are sent with the code Q1 but different names, so the -4 for the second comes
        // from the code alone.
        return QVariantList{kAdmin, kCompany, id, QStringLiteral("00000"), code, name, QStringLiteral("发动机"),
                            QStringLiteral("点火"), QString(), 0};
    };
    EXPECT_EQ(code(call(*admin, 10057, fault(0, QStringLiteral("Q1"), QStringLiteral("不着车")))), 0);
    EXPECT_EQ(code(call(*admin, 10057, fault(0, QStringLiteral("Q1"), QStringLiteral("异响")))), -4);
    // The two parameters are what the cases vary. The letter case of itemCode matters: "op" is
    // refused and "OP" accepted. An account is required as well.
    auto plus = [&](const QString& itemCode, const QString& acc) {
        return QVariantList{kAdmin, kCompany, 0, QStringLiteral("00000"), QStringLiteral("X1"), QStringLiteral("拖车"),
                            acc, itemCode, QString(), QStringLiteral("次"), 10.0, 0.2, 12.0, 1, 0, 1, QString(), 0};
    };
    EXPECT_EQ(code(call(*admin, 10058, plus(QStringLiteral("op"), account))), -1);
    EXPECT_EQ(code(call(*admin, 10058, plus(QStringLiteral("OP"), QString()))), -1);
    EXPECT_EQ(code(call(*admin, 10058, plus(QStringLiteral("OP"), account))), 0);
    // Only the account's id was sent; its name is looked up and stored with the row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PlusCode || AccountName FROM AAAACAE")).toString(), QStringLiteral("OP维修收入"));

    // An item for the package, standard and plan.
    const wire::Reply it = call(*admin, 10054,
                                {kAdmin, kCompany, 0, QStringLiteral("00000"), QStringLiteral("J9"), QStringLiteral("四轮定位"),
                                 account, QString(), QString(), QString(), QString(), 0, QString(), QStringLiteral("-1"),
                                 QString(), QString(), QString(), QString(), QString(), 0, 0});
    ASSERT_EQ(code(it), 0);
    // This id is used by the package, the standard and the plan below, which is why the item is
    // saved first and its result asserted.
    const qint64 item = it.args[19].toLongLong();

    const wire::Reply pk = call(*admin, 10059,
                                {kAdmin, kCompany, 0, QStringLiteral("00000"), QStringLiteral("T1"), QStringLiteral("保养套餐"),
                                 QStringLiteral("01"), QStringLiteral("大众"), 300.0, QStringLiteral("0.9"), 1.0, 1.0,
                                 QStringLiteral("C"), 100.0, 200.0, 0.0, 1.0, 1, QString(), 0, 0});
    ASSERT_EQ(code(pk), 0);
    // As with the items, the package's id is in args[19]. The item rows (10060) and the part rows
    // (10061) need it at place 3.
    const qint64 package = pk.args[19].toLongLong();
    EXPECT_EQ(code(call(*admin, 10060, {kAdmin, kCompany, 0, package, item, QStringLiteral("01"), QStringLiteral("机修"), 1.0,
                                        200.0, 200.0, QString(), 0})),
              0);
    EXPECT_EQ(code(call(*admin, 10061, {kAdmin, kCompany, 0, package, goods, 2.0, 50.0, 100.0, QString(), 0})), 0);
    // Goods that do not exist are refused, and the part list read below still has a single row.
    EXPECT_EQ(code(call(*admin, 10061, {kAdmin, kCompany, 0, package, QStringLiteral("nope"), 2.0, 50.0, 100.0, QString(), 0})),
              -1);
    ASSERT_EQ(code(call(*admin, 10066, {kAdmin, kCompany, QString::number(package), 0})), 0);
    wire::Packet p = pulled(*admin, QStringLiteral("QueryProvider"));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, 0, "LongName").toString(), QStringLiteral("四轮定位"));
    ASSERT_EQ(code(call(*admin, 10067, {kAdmin, kCompany, QString::number(package), 0})), 0);
    p = pulled(*admin, QStringLiteral("QueryProvider"));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, 0, "LongName").toString(), QStringLiteral("机油滤清器"));

    // Standards and plans.
    auto standard = [&](const QString& series, qint64 repair) {
        // 62 is the value that comes back as BreakTime and 2 the one for ExeStandard. Both differ
        // from the numbers around them, so a shifted argument would show.
        return QVariantList{kAdmin, kCompany, 0, series, repair, 5000.0, 62, 12, 0.0, 0.0, QStringLiteral("2026-01-01"), 1,
                            0.0, 1.0, QStringLiteral("机修"), 0, 2, QString(), 0};
    };
    EXPECT_EQ(code(call(*admin, 10037, standard(QStringLiteral("大众"), item))), 0);
    EXPECT_EQ(code(call(*admin, 10037, standard(QString(), item))), -1);
    EXPECT_EQ(code(call(*admin, 10037, standard(QStringLiteral("大众"), 999))), -1);
    // The item's name is part of the stored row as rLongName, though only its id was sent. One row
    // is read, because the calls without a series and with the unknown item 999 were refused.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BreakTime || '/' || rLongName || '/' || ExeStandard FROM AAAABZO")).toString(),
              QStringLiteral("62/四轮定位/2"));

    const qint64 car = saveWhole(*admin, carArgs(0, QStringLiteral("沪G7"))).args[9].toLongLong();
    auto plan = [&](qint64 carId, const QString& date, int type) {
        // The car's id goes in as text here, and the item's as a number.
        return QVariantList{kAdmin, kCompany, 0, QString::number(carId), item, date, 10000.0, 0.0, 0, QString(), QString(),
                            0.0, 0, 0.0, 0.0, QString(), type, 0};
    };
    // The refusals differ in their codes: a date that is not written year-month-day and a plan
    // type out of range give -103, a car that does not exist gives -102.
    EXPECT_EQ(code(call(*admin, 10034, plan(car, QStringLiteral("2030-05-01"), 0))), 0);
    EXPECT_EQ(code(call(*admin, 10034, plan(car, QStringLiteral("05/01/2030"), 0))), -103);
    EXPECT_EQ(code(call(*admin, 10034, plan(car, QStringLiteral("2030-05-01"), 7))), -103);
    EXPECT_EQ(code(call(*admin, 10034, plan(car + 100, QStringLiteral("2030-05-01"), 0))), -102);
    EXPECT_EQ(scalar(QStringLiteral("SELECT pLongName || '/' || rLongName FROM AAAABZQ")).toString(),
              QStringLiteral("沪G7/四轮定位"));

    // The lists of the kinds.
    for (const char* kind : {"J", "Q", "X", "4", "3", "N", "Y"}) {
        // For each of these kinds, one record was accepted above and the others were refused, so a
        // list of exactly one row also shows that no refusal left a record. "Z" is no kind and
        // gives -1.
        EXPECT_EQ(code(call(*admin, 10000, {kAdmin, kCompany, QLatin1String(kind), 0, 1, QString(), 0})), 0) << kind;
        EXPECT_EQ(pulled(*admin).rows.size(), 1) << kind;
    }
    EXPECT_EQ(code(call(*admin, 10000, {kAdmin, kCompany, QStringLiteral("Z"), 0, 1, QString(), 0})), -1);
}

TEST_F(RepairMethods, WholeSavesOfItemsAndPackagesRollBackAtAnyRefusedRow)
{
    auto itemArgs = [&](qint64 id, const QString& name) {
        return QVariantList{kAdmin, kCompany, id, QStringLiteral("00000"), QStringLiteral("J5"), name, account, QString(),
                            QString(), QString(), QString(), 0, QString(), QStringLiteral("-1"), QString(), QString(),
                            QString(), QString(), QString(), 0, 0};
    };
    // Each row is one element of its list: a QVariant holding the row's arguments.
    auto hoursArgs = [](const QString& series) {
        // The item's id at place 3 is 0, because a new item has none yet when the call is put
        // together. The method puts in the id of the item it has just saved.
        return QVariant(QVariantList{kAdmin, kCompany, 0, 0, QStringLiteral("S"), series, 1.0, 0.0, 0.0, 0.0, 0.0, 80.0, 80.0, 1,
                            1.0, 1, QString(), QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), 1.0, QString(),
                            0, 0});
    };
    // row is an index into the hours list of the same call, counted from 0, and not an id as it is
    // with method 10055. The hours rows have no ids yet when the list is built.
    auto partArgs = [](int row, const QString& goodsId) {
        return QVariant(QVariantList{kAdmin, kCompany, 0, 0, row, goodsId, 1.0, 20.0, QString(), 0});
    };
    // In the reply, args[5] is the step that failed, args[6] the item's id and args[7] the result.
    auto whole = [&](const QVariantList& item, const QVariantList& hours, const QVariantList& parts) {
        return named(*admin, QStringLiteral("SrvSaveRepairItemWhole"), {kAdmin, kCompany, item, hours, parts, 0, 0, 0});
    };
    wire::Reply r = whole(itemArgs(0, QStringLiteral("补胎")), {hoursArgs(QStringLiteral("大众")), hoursArgs(QStringLiteral("别克"))},
                          {partArgs(1, goods)});
    ASSERT_EQ(code(r), 0);
    const qint64 id = r.args[6].toLongLong();
    // The part was sent with row 1, which is the second hours row. The join must therefore lead to
    // 别克 and not to 大众.
    EXPECT_EQ(scalar(QStringLiteral("SELECT h.CarClassName FROM AAAACAK p JOIN AAAACAN h ON h.IndexID = p.RepairTimeID")).toString(),
              QStringLiteral("别克"));

    // Each case begins with a good row for 奥迪 and fails on a later one, so there is already
    // something to undo. Hours and parts both count as step 3.
    const struct {
        const char* what;
        QVariantList hours, parts;
        int step;
    } refusals[] = {
        {"a row without a series", {hoursArgs(QStringLiteral("奥迪")), hoursArgs(QString())}, {}, 3},
        {"a part that is no goods", {hoursArgs(QStringLiteral("奥迪"))}, {partArgs(0, QStringLiteral("nope"))}, 3},
    };
    for (const auto& c : refusals) {
        // The name is changed together with the rows. After the refusal the old name, both old
        // series and the one old part must be back, although a save of an item replaces its rows.
        r = whole(itemArgs(id, QStringLiteral("补胎二")), c.hours, c.parts);
        EXPECT_EQ(code(r), -1) << c.what;
        EXPECT_EQ(r.args[5].toInt(), c.step) << c.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAACAI WHERE IndexID = ?"), {id}).toString(), QStringLiteral("补胎"))
            << c.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(CarClassName) FROM AAAACAN WHERE RepairID = ?"), {id}).toString(),
                  QStringLiteral("大众,别克"))
            << c.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAK")).toLongLong(), 1) << c.what;
    }
    // Row 5 points past the single hours row of this call. That is answered with an error and not
    // with a result code.
    EXPECT_FALSE(whole(itemArgs(id, QStringLiteral("补胎")), {hoursArgs(QStringLiteral("奥迪"))}, {partArgs(5, goods)}).error.isEmpty());

    // A package whose changed part row is refused keeps its header and rows.
    const QVariantList package{kAdmin, kCompany, 0, QStringLiteral("00000"), QStringLiteral("T5"), QStringLiteral("换油套餐"),
                               QString(), QString(), 100.0, QStringLiteral("1"), 1.0, 1.0, QStringLiteral("C"), 0.0, 0.0,
                               0.0, 0.0, 0, QString(), 0, 0};
    // The item row is the same in each call and refers to the item saved above. Its package id is
    // 0 and gets filled in by the method, so just the header and the parts vary.
    auto pkgWhole = [&](QVariantList header, const QVariantList& parts) {
        return named(*admin, QStringLiteral("SrvSavePackageWhole"),
                     {kAdmin, kCompany, header,
                      QVariantList{QVariant(QVariantList{kAdmin, kCompany, 0, 0, id, QString(), QString(), 1.0, 50.0, 50.0,
                                                         QString(), 0})},
                      parts, 0, 0, 0});
    };
    r = pkgWhole(package, {QVariant(QVariantList{kAdmin, kCompany, 0, 0, goods, 1.0, 30.0, 30.0, QString(), 0})});
    ASSERT_EQ(code(r), 0);
    QVariantList changed = package;
    // The id is taken out of r before the next call overwrites it. With it the header becomes a
    // change of the stored package and not a second one.
    changed[2] = r.args[6];
    changed[8] = 120.0;
    r = pkgWhole(changed, {QVariant(QVariantList{kAdmin, kCompany, 0, 0, QStringLiteral("nope"), 1.0, 30.0, 30.0, QString(), 0})});
    EXPECT_EQ(code(r), -1);
    EXPECT_EQ(r.args[5].toInt(), 3);
    // The changed price of 120 had been sent in the header, ahead of the refused part. Reading 100
    // shows that the header was rolled back with the rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price FROM AAAABZW WHERE CodeName = 'T5'")).toDouble(), 100.0);
    // One item row and one part row make 2. A sum of 1 would mean that the old rows were removed
    // and not brought back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RepairPackageItem")).toLongLong()
                  + scalar(QStringLiteral("SELECT COUNT(*) FROM RepairPackagePart")).toLongLong(),
              2);
}

TEST_F(RepairMethods, LookupListsCarryTheirCaptions)
{
    // The columns of this list are named by Chinese captions, which the reader sees as they are.
    // SysRow is the exception and holds its flag as the text "True".
    ASSERT_EQ(code(call(*admin, 10004, {kAdmin, kCompany, QStringLiteral("C"), QStringLiteral("FuelTypeInfo"), 0})), 0);
    const wire::Packet p = pulled(*admin);
    ASSERT_GE(p.rows.size(), 2);
    EXPECT_EQ(cell(p, 0, "燃料代码").toString(), QStringLiteral("A"));
    EXPECT_EQ(cell(p, 0, "SysRow").toString(), QStringLiteral("True"));
    // The list is empty in a new set and gives -109, but its packet still carries the columns, so
    // the captions can be shown over an empty table.
    EXPECT_EQ(code(call(*admin, 10004, {kAdmin, kCompany, QStringLiteral("C"), QStringLiteral("CarClassInfo"), 0})), -109);
    EXPECT_GE(pulled(*admin).fieldIndex(QStringLiteral("车系名称")), 0);
    // AAAAACV is a real table, the one SetUp puts the clerk into. It must be refused because it is
    // not one of the lookup lists.
    EXPECT_EQ(code(call(*admin, 10004, {kAdmin, kCompany, QStringLiteral("C"), QStringLiteral("AAAAACV"), 0})), -1);
}

// The account kinds: a new set has one per payer letter; the save checks the letter, code and
// name, and the modify right; a kind in use is not deleted; the search finds by name.
TEST_F(RepairMethods, AccountKindsAreSavedCheckedDeletedAndSearched)
{
    // The inner query sorts by IndexID so that the letters are joined in the order the kinds were
    // made.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(AccountCode, '') FROM (SELECT AccountCode FROM AAAABXD ORDER BY IndexID)"))
                  .toString(),
              QStringLiteral("CIWP"));
    const auto reply = [&](wire::Channel& ch, const QString& codeName, const QString& name, const QString& letter) {
        return call(ch, 10062, {kAdmin, kCompany, 0, QStringLiteral("00000"), codeName, name, letter, QStringLiteral("公式"), 1,
                                QStringLiteral("备注"), 0});
    };
    // A new set already has the code 01 and the name 客户, and the two clashes are built on them. A
    // payer letter may be used again: the new kind takes C, which already has a kind. The letter
    // must be a single capital; "c" and "CI" give -1, while a bad code or name gives -4.
    const struct {
        const char* what;
        QString code, name, letter;
        int result;
    } cases[] = {
        {"a new kind", QStringLiteral("05"), QStringLiteral("外包"), QStringLiteral("C"), 0},
        {"a code kept", QStringLiteral("01"), QStringLiteral("另一个"), QStringLiteral("I"), -4},
        {"a name kept", QStringLiteral("06"), QStringLiteral("客户"), QStringLiteral("I"), -4},
        {"no code", QString(), QStringLiteral("无码"), QStringLiteral("I"), -4},
        {"a lower-case letter", QStringLiteral("07"), QStringLiteral("小写"), QStringLiteral("c"), -1},
        {"two letters", QStringLiteral("08"), QStringLiteral("两个"), QStringLiteral("CI"), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code(reply(*admin, c.code, c.name, c.letter)), c.result) << c.what;
    // Four kinds from the start and the one accepted case make five.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXD")).toLongLong(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsAvailToBP || Formula || Memo FROM AAAABXD WHERE CodeName = '05'")).toString(),
              QStringLiteral("1公式备注"));
    // The clerk may view cars only.
    auto clerk = login(kClerk, kPassword);
    EXPECT_FALSE(reply(*clerk, QStringLiteral("09"), QStringLiteral("无权"), QStringLiteral("C")).error.isEmpty());

    const qint64 used = scalar(QStringLiteral("SELECT IndexID FROM AAAABXD WHERE CodeName = '01'")).toLongLong();
    const qint64 unused = scalar(QStringLiteral("SELECT IndexID FROM AAAABXD WHERE CodeName = '05'")).toLongLong();
    // This row makes the kind 01 count as used. It is written directly into the table, since the
    // test needs the reference and not a whole bill.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABYC(BillID, AccountTypeID) VALUES(1, %1)").arg(used)));
    // The three deletes tell the cases apart: -2 for a kind that is in use, 0 for a free one, and
    // -1 for the same one again, since it is gone.
    EXPECT_EQ(code(call(*admin, 10001, {kAdmin, kCompany, QStringLiteral("V"), used, 0})), -2);
    EXPECT_EQ(code(call(*admin, 10001, {kAdmin, kCompany, QStringLiteral("V"), unused, 0})), 0);
    EXPECT_EQ(code(call(*admin, 10001, {kAdmin, kCompany, QStringLiteral("V"), unused, 0})), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXD")).toLongLong(), 4);

    // A search text with LIKE's marks is taken as it stands.
    ASSERT_EQ(code(call(*admin, 10063, {kAdmin, kCompany, QStringLiteral("V"), QString(), QStringLiteral("索"), QString(), QString(), 0})), 0);
    const wire::Packet found = pulled(*admin);
    ASSERT_EQ(found.rows.size(), 1);
    EXPECT_EQ(cell(found, 0, "AccountCode").toString(), QStringLiteral("W"));
    // Taken as a wildcard, "%" would match each of the four kinds and the call would give 0. As a
    // plain character it matches none.
    EXPECT_EQ(code(call(*admin, 10063, {kAdmin, kCompany, QStringLiteral("V"), QStringLiteral("%"), QString(), QString(), QString(), 0})),
              -109);
}

// The auxiliary data: the lists and their fields, a record saved into the columns its fields
// name and read back under their captions, a name twice refused, system rows kept.
TEST_F(RepairMethods, AuxiliaryDataIsSavedByItsFieldsAndKeepsItsSystemRows)
{
    ASSERT_EQ(code(call(*admin, 10003, {kAdmin, kCompany, 0})), 0);
    const wire::Packet tables = pulled(*admin, QStringLiteral("QueryProvider"));
    ASSERT_GE(tables.rows.size(), 20);
    EXPECT_EQ(cell(tables, 0, "TableName").toString(), QStringLiteral("CarClassInfo"));
    EXPECT_EQ(cell(tables, 0, "IsPrimary").toString(), QStringLiteral("True"));
    // The fields describe how a list uses the general columns. The last of the five here is
    // DoubleFieldA, so the rate of this list is sent as the first of the double arguments.
    ASSERT_EQ(code(call(*admin, 10005, {kAdmin, kCompany, QStringLiteral("ManageChargeInfo"), 0})), 0);
    const wire::Packet fields = pulled(*admin);
    ASSERT_EQ(fields.rows.size(), 5);
    EXPECT_EQ(cell(fields, 4, "FieldName").toString(), QStringLiteral("DoubleFieldA"));
    EXPECT_EQ(cell(fields, 4, "FieldType").toString(), QStringLiteral("1"));

    // The arguments have a fixed layout for any list: after the name come 12 texts, made of a, "1"
    // and ten empty ones, and then 6 doubles, the rate and five zeros. A list uses those its
    // fields name.
    const auto save = [&](qint64 id, const QString& table, const QString& name, const QString& a, double rate) {
        QVariantList args{kAdmin, kCompany, id, table, QString(), name, a, QStringLiteral("1")};
        for (int i = 2; i < 12; ++i)
            args << QString();
        args << rate;
        for (int i = 1; i < 6; ++i)
            args << 0.0;
        args << QString() << 0;
        return code(call(*admin, 10007, args));
    };
    EXPECT_EQ(save(0, QStringLiteral("ManageChargeInfo"), QStringLiteral("标准管理费"), QStringLiteral("1"), 5), 0);
    // The other values differ from the first record, so the name alone causes the -4.
    EXPECT_EQ(save(0, QStringLiteral("ManageChargeInfo"), QStringLiteral("标准管理费"), QStringLiteral("0"), 3), -4);
    EXPECT_EQ(save(0, QStringLiteral("AAAAACV"), QStringLiteral("不是列表"), QString(), 0), -1);
    ASSERT_EQ(code(call(*admin, 10004, {kAdmin, kCompany, QStringLiteral("C"), QStringLiteral("ManageChargeInfo"), 0})), 0);
    const wire::Packet charges = pulled(*admin);
    ASSERT_EQ(charges.rows.size(), 1);
    // The values are read under the captions and not under the column names they were saved in, so
    // this also checks that the save and the list agree on the fields.
    EXPECT_EQ(cell(charges, 0, "管理费名称").toString(), QStringLiteral("标准管理费"));
    EXPECT_EQ(cell(charges, 0, "计算配件费").toString(), QStringLiteral("1"));
    EXPECT_EQ(cell(charges, 0, "计算工时费").toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(cell(charges, 0, "管理费率").toDouble(), 5);

    // A row that a new set brings with it, marked by SysRow. Changing and deleting it are both
    // refused with -3.
    const qint64 fuel = scalar(QStringLiteral("SELECT IndexID FROM AAAAADX WHERE TableName = 'FuelTypeInfo' AND SysRow = 1 LIMIT 1"))
                            .toLongLong();
    EXPECT_EQ(save(fuel, QStringLiteral("FuelTypeInfo"), QStringLiteral("改名"), QString(), 0), -3);
    EXPECT_EQ(code(call(*admin, 10006, {kAdmin, kCompany, QStringLiteral("FuelTypeInfo"), fuel, 0})), -3);
    // A row of another list is not this list's.
    EXPECT_EQ(code(call(*admin, 10006, {kAdmin, kCompany, QStringLiteral("CarClassInfo"), fuel, 0})), -1);
    const qint64 charge = scalar(QStringLiteral("SELECT IndexID FROM AAAAADX WHERE TableName = 'ManageChargeInfo'")).toLongLong();
    // A record that was added by a user can be deleted, in contrast to the system row above.
    EXPECT_EQ(code(call(*admin, 10006, {kAdmin, kCompany, QStringLiteral("ManageChargeInfo"), charge, 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADX WHERE TableName = 'ManageChargeInfo'")).toLongLong(), 0);
}

// Job allotments: shares taken to 0..100, unknown workers and items refused, the same allotment
// twice refused.
TEST_F(RepairMethods, JobAllotmentsKeepTheirSharesInBoundsAndAreNotRepeated)
{
    // The item is inserted directly, as the test needs only its id and name and none of the checks
    // of the item save.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACAI(CodeName, LongName) VALUES('J01', '换机油')")));
    const qint64 item = scalar(QStringLiteral("SELECT IndexID FROM AAAACAI")).toLongLong();
    // The group name is sent with spaces around it, and the check below expects it without them.
    const auto save = [&](qint64 repair, const QString& worker, double settle, double assess) {
        return code(call(*admin, 10189, {kAdmin, kCompany, 0, QStringLiteral(" 一组 "), repair, worker, settle, assess,
                                          QStringLiteral("0"), 0.0, 0.0, QString(), 0.0, 0.0, QStringLiteral("0"), 0.0, 0.0, 0}));
    };
    // Shares out of range are brought to the nearest bound and not refused: 150 is stored as 100
    // and -5 as 0.
    EXPECT_EQ(save(item, employee, 150, -5), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GroupName || '/' || CheckOut1Per || '/' || Examine1Per || '/' || Work3ID FROM AAAACAG"))
                  .toString(),
              QStringLiteral("一组/100.0/0.0/0"));
    // The shares differ from those of the first call and the result is still -6, so they do not
    // make an allotment a different one. The same item and worker in the same group are enough for
    // a refusal.
    EXPECT_EQ(save(item, employee, 50, 50), -6);
    EXPECT_EQ(save(item, QStringLiteral("nobody"), 50, 50), -1);
    EXPECT_EQ(save(item + 99, employee, 50, 50), -1);
    ASSERT_EQ(code(call(*admin, 10000, {kAdmin, kCompany, QStringLiteral("A"), 0, 1, QString(), 0})), 0);
    const wire::Packet rows = pulled(*admin);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(cell(rows, 0, "RepairName").toString(), QStringLiteral("换机油"));
    EXPECT_EQ(cell(rows, 0, "Work1Name").toString(), QStringLiteral("李四"));
}

// The arguments of an insurance record's save (10175), by the form's numbering: 1-based
// positions, the result last.
QVariantList insureArgs(qint64 id, qint64 car, const QString& insured, const QString& insurer, const QString& servicer)
{
    // Round brackets make a list of 50 empty values. Writing a[n - 1] keeps the form's numbers
    // readable in the code.
    QVariantList a(50);
    a[0] = kAdmin;
    a[1] = kCompany;
    a[2] = id;
    a[3] = QStringLiteral("00000");
    // The places not set below stay empty texts and not nulls. For a date this is allowed: ToDate
    // is sent empty and stored as NULL.
    for (int i = 5; i <= 49; ++i)
        a[i - 1] = QString();
    a[5 - 1] = QStringLiteral("BX-1");
    a[6 - 1] = 0.1;
    a[11 - 1] = QStringLiteral("2026-03-01");
    a[16 - 1] = car;
    a[17 - 1] = QStringLiteral("商业险");
    a[18 - 1] = insured;
    // The twelve places get 100, 200 and so on up to 1200, so each has its own value. Their sum is
    // 7800, the amount at 35, and 7020 at 36 is that less the tenth at place 6. A change of one
    // number means changing the others.
    for (int i = 23; i <= 34; ++i)
        a[i - 1] = double(i - 22) * 100;
    a[35 - 1] = 7800.0;
    a[36 - 1] = 7020.0;
    a[38 - 1] = insurer;
    a[41 - 1] = QStringLiteral("2026-03-02");
    a[47 - 1] = servicer;
    a[48 - 1] = 50.5;
    a[49 - 1] = QStringLiteral("备注");
    a[49] = 0;
    return a;
}

// Insurance records: the car, the people and the insurer must exist, dates are dates and texts
// fit; the list reads the car and the names; a record keeps its car; the settlement stamps all
// marked records or none, with the modify right only.
TEST_F(RepairMethods, InsuranceRecordsAreCheckedListedAndSettledTogether)
{
    // %1 stands twice in the text and arg replaces both, so the two cars have the same owner.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABZI(SelfID, LongName, VINNumber, ClientID, CarTypeName) "
                                        "VALUES('c1', '沪A11111', 'VIN1', '%1', '轿车'), ('c2', '沪A22222', 'VIN2', '%1', '')")
                             .arg(owner)));
    const qint64 car = scalar(QStringLiteral("SELECT IndexID FROM AAAABZI WHERE SelfID = 'c1'")).toLongLong();
    const qint64 other = scalar(QStringLiteral("SELECT IndexID FROM AAAABZI WHERE SelfID = 'c2'")).toLongLong();
    // An insurer is a partner like the owner and is kept in the same table.
    const QString insurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("S01"), QStringLiteral("平安保险"));
    // Each case replaces one value of a record that is accepted otherwise. The unknown references
    // are of different sorts: a car id that does not exist, a name in place of an id, and the root
    // "00000", which is a class and no partner. 2026-13-40 has the form of a date but is none.
    const struct {
        const char* what;
        int pos; // 1-based, as the form numbers the values
        QVariant value;
    } refusals[] = {
        {"no insurance type", 17, QStringLiteral("  ")},
        {"no car", 16, 0},
        {"an unknown car", 16, car + 99},
        {"a car that is no number", 16, QStringLiteral("x")},
        {"an unknown insured person", 18, QStringLiteral("nobody")},
        {"a class as the insurer", 38, QStringLiteral("00000")},
        {"an unknown salesman", 47, QStringLiteral("0000199999")},
        {"a signing date that is no date", 11, QStringLiteral("2026-13-40")},
        {"a premium that is no number", 23, QStringLiteral("abc")},
        {"a memo too long", 49, QString(201, QLatin1Char('m'))},
    };
    for (const auto& r : refusals) {
        QVariantList a = insureArgs(0, car, owner, insurer, employee);
        a[r.pos - 1] = r.value;
        EXPECT_EQ(code(call(*admin, 10175, a)), -1) << r.what;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZM")).toLongLong(), 0);

    ASSERT_EQ(code(call(*admin, 10175, insureArgs(0, car, owner, insurer, employee))), 0);
    ASSERT_EQ(code(call(*admin, 10175, insureArgs(0, other, owner, insurer, employee))), 0);
    const qint64 first = scalar(QStringLiteral("SELECT MIN(IndexID) FROM AAAABZM")).toLongLong();
    // IFNULL is needed because joining a NULL with || makes the whole text NULL in SQLite. The
    // 200.0 is the amount at place 24: (24 - 22) * 100.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarID || '/' || TypeName || '/' || LoseInsureSumTo || '/' || SignDate || '/' || "
                                    "IFNULL(ToDate, 'null') FROM AAAABZM WHERE IndexID = ?"),
                     {first})
                  .toString(),
              QStringLiteral("%1/商业险/200.0/2026-03-01/null").arg(car));
    // Another car is another record.
    EXPECT_EQ(code(call(*admin, 10175, insureArgs(first, other, owner, insurer, employee))), -1);

    ASSERT_EQ(code(call(*admin, 10000, {kAdmin, kCompany, QStringLiteral("I"), 0, 1, QString(), 0})), 0);
    const wire::Packet rows = pulled(*admin);
    ASSERT_EQ(rows.rows.size(), 2);
    // The record stores ids. Plate, client, insurer and salesman are read from the rows they point
    // to.
    EXPECT_EQ(cell(rows, 0, "CarPlateNo").toString(), QStringLiteral("沪A11111"));
    EXPECT_EQ(cell(rows, 0, "ClientName").toString(), QStringLiteral("张三汽修客户"));
    EXPECT_EQ(cell(rows, 0, "InsureName").toString(), QStringLiteral("平安保险"));
    EXPECT_EQ(cell(rows, 0, "ServicerName").toString(), QStringLiteral("李四"));
    EXPECT_EQ(cell(rows, 0, "InsurePersonID").toString(), owner);

    // The ids are wrapped in a QVariant to stay one argument. The last two places are for the
    // reply. The stamp "C" puts today's date into CCheckOutDate and "CF" empties it again.
    const auto settle = [&](wire::Channel& ch, const QString& stamp, const QVariantList& ids) {
        return named(ch, QStringLiteral("SrvSettleInsureRecords"), {kAdmin, kCompany, stamp, QVariant(ids), 0, 0});
    };
    // The two records were saved one after the other, so the second id follows the first.
    const QVariantList both{first, first + 1};
    ASSERT_EQ(code(settle(*admin, QStringLiteral("C"), both)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZM WHERE CCheckOutDate = ?"),
                     {QDate::currentDate().toString(Qt::ISODate)})
                  .toLongLong(),
              2);
    // A record that is not there undoes the lot.
    EXPECT_EQ(code(settle(*admin, QStringLiteral("CF"), {first, first + 99})), -102);
    // The call before this named an existing record first and an unknown one second. Both dates
    // are still set, so emptying the first was undone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZM WHERE CCheckOutDate <> ''")).toLongLong(), 2);
    ASSERT_EQ(code(settle(*admin, QStringLiteral("CF"), both)), 0);
    // "CF" leaves an empty text and not NULL, which is why the comparison with '' finds both
    // records.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZM WHERE CCheckOutDate = ''")).toLongLong(), 2);
    EXPECT_EQ(code(settle(*admin, QStringLiteral("X"), both)), -1);
    EXPECT_EQ(code(settle(*admin, QStringLiteral("PX"), both)), -1);
    auto clerk = login(kClerk, kPassword);
    EXPECT_FALSE(settle(*clerk, QStringLiteral("P"), both).error.isEmpty());
    EXPECT_FALSE(call(*clerk, 10175, insureArgs(0, car, owner, insurer, employee)).error.isEmpty());
    // IFNULL covers records whose date was never set. Neither the refused stamp "PX" nor the
    // clerk's "P" may have left a date.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZM WHERE IFNULL(PCheckOutDate, '') <> ''")).toLongLong(), 0);
    EXPECT_EQ(code(call(*admin, 10001, {kAdmin, kCompany, QStringLiteral("I"), first, 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZM")).toLongLong(), 1);
}

// Return-visit rules: texts trimmed, days not below 0, a service type required.
TEST_F(RepairMethods, ReturnVisitRulesKeepTrimmedQuestionsAndAnswers)
{
    // days is a QVariant so that a case can send a text in place of a number. Fifteen questions
    // come before the service type and fifteen answers after it, each with its own number, so a
    // shifted column would show.
    const auto rule = [&](const QVariant& days, const QString& service) {
        QVariantList a{kAdmin, kCompany, 0, days};
        for (int i = 1; i <= 15; ++i)
            a << QStringLiteral(" 问%1 ").arg(i);
        a << service;
        for (int i = 1; i <= 15; ++i)
            a << QStringLiteral("答%1").arg(i);
        a << QStringLiteral(" 电话 ") << 0;
        return code(call(*admin, 10185, a));
    };
    // Below 0, not a number, and a service type of blanks only: the last shows that the text is
    // trimmed before it is checked for being empty.
    EXPECT_EQ(rule(-1, QStringLiteral("保养")), -1);
    EXPECT_EQ(rule(QStringLiteral("七"), QStringLiteral("保养")), -1);
    EXPECT_EQ(rule(7, QStringLiteral("  ")), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXG")).toLongLong(), 0);
    ASSERT_EQ(rule(7, QStringLiteral(" 保养 ")), 0);
    // The first and the last question are read, and the last answer, which covers both ends of the
    // numbered columns. The spaces sent around the questions, the service type and the contact
    // type must be gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RepairOverDays || '/' || VisitContent01 || '/' || VisitContent15 || '/' || ServiceType "
                                    "|| '/' || VisitFeedBack15 || '/' || Type FROM AAAABXG"))
                  .toString(),
              QStringLiteral("7/问1/问15/保养/答15/电话"));
    ASSERT_EQ(code(call(*admin, 10000, {kAdmin, kCompany, QStringLiteral("B"), 0, 1, QString(), 0})), 0);
    EXPECT_EQ(cell(pulled(*admin), 0, "VisitContent02").toString(), QStringLiteral("问2"));
}

// Plans for many cars: from each car's monthly mileage, at the standard's interval, once for
// the same car, item, type and date; cars without a monthly mileage get none.
TEST_F(RepairMethods, BatchPlansFollowTheMonthlyMileageAndAreNotRepeated)
{
    // Three kinds of car: c1 has a monthly mileage, c2 has 0 and nothing to work it out from, and
    // c3 has none but a sale and a last visit. c3 drove 18250 in the 365 days between them, which
    // is 50 a day.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAABZI(SelfID, LongName, MonthMileage, LastInDate, LastInMileage) VALUES('c1', '沪A1', 1000, "
        "'2026-01-01', 20000), ('c2', '沪A2', 0, '2026-01-01', 5000); "
        "INSERT INTO AAAABZI(SelfID, LongName, SaleDate, MileageOnSale, LastInDate, LastInMileage) VALUES('c3', '沪A3', "
        "'2025-01-01', 0, '2026-01-01', 18250); "
        "INSERT INTO AAAACAI(CodeName, LongName) VALUES('J01', '换机油'); "
        "INSERT INTO AAAABZO(CarClassName, RepairID, BreakMileage, BreakTime, ExeStandard) VALUES('大众', "
        "(SELECT IndexID FROM AAAACAI), 5000, 0, '0')")));
    const qint64 standard = scalar(QStringLiteral("SELECT IndexID FROM AAAABZO")).toLongLong();
    // car 0 means the cars together and times is the number of plans for each. The item argument
    // takes the id of a standard, as the calls below pass it, and not that of a repair item.
    const auto plan = [&](qint64 car, int times, qint64 item, int type) {
        return code(call(*admin, 10039, {kAdmin, kCompany, car, times, item, type, 0}));
    };
    ASSERT_EQ(plan(0, 2, standard, 0), 0);
    // c1 needs 5000 / 1000 = 5 months of 30 days, so its plans fall 150 and 300 days after
    // 2026-01-01, on 05-31 and 10-28, at 25000 and 30000. c3 needs 5000 / 50 = 100 days, which
    // gives 04-11 and 07-20, at 23250 and 28250. c2 gets none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(pLongName || ':' || PlanDate || ':' || PlanMileage, ' ') FROM "
                                    "(SELECT * FROM AAAABZQ ORDER BY IndexID)"))
                  .toString(),
              QStringLiteral("沪A1:2026-05-31:25000.0 沪A1:2026-10-28:30000.0 沪A3:2026-04-11:23250.0 "
                             "沪A3:2026-07-20:28250.0"));
    ASSERT_EQ(plan(0, 2, standard, 0), 0);
    // The second run is a success with nothing to add, not an error, so it can be repeated without
    // harm to the count.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZQ")).toLongLong(), 4);
    // 年审 needs no item; 全部 counts as 保养; 4 is no type to generate.
    const qint64 one = scalar(QStringLiteral("SELECT IndexID FROM AAAABZI WHERE SelfID = 'c1'")).toLongLong();
    // Type 3 takes neither an item nor the mileage: the plan falls one year after the last visit,
    // and RepairID is 0.
    ASSERT_EQ(plan(one, 1, 0, 3), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PlanDate || '/' || RepairID FROM AAAABZQ WHERE PlanType = 3")).toString(),
              QStringLiteral("2027-01-01/0"));
    // Type 5 is stored as type 0. The first two of the three plans for c1 exist already, so just
    // the third is added and the count goes from 4 to 5.
    EXPECT_EQ(plan(one, 3, standard, 5), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZQ WHERE PlanType = 0")).toLongLong(), 5);
    // Wrong arguments give -1 and references that do not exist give -102. "no item" uses type 0,
    // for which an item is required, unlike type 3 above.
    const struct {
        const char* what;
        qint64 car;
        int times;
        qint64 item;
        int type;
        int result;
    } refused[] = {{"no plans", 0, 0, standard, 0, -1},   {"type 4", 0, 1, standard, 4, -1},
                   {"no item", 0, 1, 0, 0, -1},           {"an unknown car", one + 99, 1, standard, 0, -102},
                   {"an unknown item", 0, 1, standard + 9, 0, -102}};
    for (const auto& r : refused)
        EXPECT_EQ(plan(r.car, r.times, r.item, r.type), r.result) << r.what;
    auto clerk = login(kClerk, kPassword);
    EXPECT_FALSE(call(*clerk, 10039, {kAdmin, kCompany, 0, 1, standard, 0, 0}).error.isEmpty());
    // Five plans of type 0 and one of type 3 make six; the refused calls and the clerk's call
    // added none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZQ")).toLongLong(), 6);
}

// An owner change: the car's new owner and plate, the owner before as its latest transfer; a
// plate of another car, an unknown owner or no date are refused and change nothing.
TEST_F(RepairMethods, OwnerChangeKeepsTheOwnerBeforeAsATransfer)
{
    // c1 already has an earlier transfer, from 赵一 in 2020, so that the test can follow where it
    // goes. c2 is there for its plate, which the first refusal tries to take.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABZI(SelfID, LongName, ClientID, cLongName, Telephone, Address, "
                                        "FSaleMasterName, FSaleDate) VALUES('c1', '沪A1', '%1', '张三汽修客户', '021-1', "
                                        "'上海', '赵一', '2020-01-01'), ('c2', '沪A2', '%1', '', '', '', '', NULL)")
                             .arg(owner)));
    const qint64 car = scalar(QStringLiteral("SELECT IndexID FROM AAAABZI WHERE SelfID = 'c1'")).toLongLong();
    const QString buyer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("C002"), QStringLiteral("王五"));
    // The car is the same in each call. Telephone and address are sent along for the new owner and
    // are not read from the partner's row.
    const auto change = [&](wire::Channel& ch, const QString& to, const QString& plate, const QString& date) {
        return call(ch, 10180, {kAdmin, kCompany, car, to, QStringLiteral("139"), QStringLiteral("北京"), plate, date, 0});
    };
    // The codes tell the reasons apart: -106 for a plate of another car, -102 for an owner that
    // does not exist, and -1 for a missing date or plate. None of these may touch the car, which
    // is checked below by its old plate.
    EXPECT_EQ(code(change(*admin, buyer, QStringLiteral("沪A2"), QStringLiteral("2026-05-01"))), -106);
    EXPECT_EQ(code(change(*admin, QStringLiteral("nobody"), QStringLiteral("京B1"), QStringLiteral("2026-05-01"))), -102);
    EXPECT_EQ(code(change(*admin, buyer, QStringLiteral("京B1"), QString())), -1);
    EXPECT_EQ(code(change(*admin, buyer, QString(), QStringLiteral("2026-05-01"))), -1);
    auto clerk = login(kClerk, kPassword);
    EXPECT_FALSE(change(*clerk, buyer, QStringLiteral("京B1"), QStringLiteral("2026-05-01")).error.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAABZI WHERE IndexID = ?"), {car}).toString(), QStringLiteral("沪A1"));

    ASSERT_EQ(code(change(*admin, buyer, QStringLiteral("京B1"), QStringLiteral("2026-05-01"))), 0);
    // Three parts are read, divided by bars: the car with its new owner, the latest transfer and
    // the one before. The owner before moves into the FSale columns with the telephone, the old
    // plate 沪A1 in FSaleMasterCert and the date of the change. What stood there, 赵一 and
    // 2020-01-01, moves on to the SSale columns and is not overwritten.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName || '/' || ClientID || '/' || cLongName || '/' || Telephone || '/' || Address "
                                    "|| '|' || FSaleMasterName || '/' || FSaleMasterTelephone || '/' || FSaleMasterCert || '/' "
                                    "|| FSaleDate || '|' || SSaleMasterName || '/' || SSaleDate FROM AAAABZI WHERE IndexID = ?"),
                     {car})
                  .toString(),
              QStringLiteral("京B1/%1/王五/139/北京|张三汽修客户/021-1/沪A1/2026-05-01|赵一/2020-01-01").arg(buyer));
}

} // namespace
