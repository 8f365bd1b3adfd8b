// The audit set-up store: levels and names per bill type with the bill windows' level rows, the
// auditors per level, the refusals of bad input and the right.
#include "MethodsFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"

namespace {

using posttest::kAdmin;
using posttest::kCompany;

// Drives method 1151 over one admin session and checks it from two sides: what a read hands back
// and what the tables hold. Writes and reads share one argument list and are told apart by the
// operation text. A read takes two steps, a call that prepares the rows and a pull that fetches
// them, so both go over the same channel.
class AuditSetup : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal check inside startServer ends only that function; the wrapper also stops SetUp,
        // before the login and the inserts rely on a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startServer(posttest::kSet));
        admin = login(kAdmin, QString());
        // The auditor tests need employees on file, because an id that is not in this table is
        // refused.
        for (const char* id : {"0000100001", "0000100002"})
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum) "
                                                "VALUES('%1', '00000', '%1', '职员%1', 0)")
                                     .arg(QLatin1String(id))));
    }
    static QVariantList args(int billType, int level, const QStringList& texts, const char* op)
    {
        // Twelve values in a fixed order: user, company, bill type, level, six texts, operation
        // and a closing 0. Texts left out go as empty strings, so the positions never shift. The
        // user comes first, which lets a test swap in another operator through index 0.
        QVariantList a{kAdmin, kCompany, billType, level};
        for (int i = 0; i < 6; ++i)
            a << texts.value(i);
        a << QLatin1String(op) << 0;
        return a;
    }
    qint64 send(int billType, int level, const QStringList& texts, const char* op)
    {
        return code(call(*admin, 1151, args(billType, level, texts, op)));
    }
    // The rows a read prepared, each as its values joined by ",".
    QStringList read(int billType, const char* op)
    {
        // The text slots carry filler that the expected rows do not contain, so a read that echoed
        // its arguments would be noticed.
        const qint64 n = send(billType, 0, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                             QStringLiteral("5"), QStringLiteral("E")},
                              op);
        // The pull names no bill type; it gets what the call just before it prepared for this
        // session.
        wire::Request pull;
        pull.kind = wire::Request::Kind::Pull;
        pull.provider = QStringLiteral("QueryProvider");
        const wire::Reply p = admin->call(pull);
        QStringList rows;
        if (p.packet)
            for (const QVariantList& row : p.packet->rows) {
                QStringList cells;
                for (const QVariant& v : row)
                    cells << v.toString();
                rows << cells.join(u',');
            }
        // The result code of a read is its row count. With no packet the list stays empty and the
        // code must be 0.
        EXPECT_EQ(n, rows.size());
        return rows;
    }
    int levelRows(int billType)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAL WHERE BillType = ?"), {billType}).toInt();
    }
};

TEST_F(AuditSetup, LevelsNamesAndAuditorsAreStoredPerBillType)
{
    EXPECT_TRUE(read(112, "VS").isEmpty()) << "no audit set up";
    // Three used levels fill the first three slots. The read returns the level count and five
    // names, so the unused two show as the trailing commas in "3,制单,主管,经理,,", and the sixth text
    // is not part of the row.
    const QStringList names{QStringLiteral("制单"), QStringLiteral("主管"), QStringLiteral("经理"), QString(), QString(), QStringLiteral("E")};
    ASSERT_EQ(send(112, 3, names, "VU"), 1);
    EXPECT_EQ(read(112, "VS"), QStringList{QStringLiteral("3,制单,主管,经理,,")});
    EXPECT_EQ(levelRows(112), 3) << "the bill windows see three levels";
    EXPECT_TRUE(read(115, "VS").isEmpty()) << "other bill types keep theirs";

    send(112, 0, {}, "ID");
    // For auditors the sixth text holds the employee id, and the level says where he audits.
    EXPECT_EQ(send(112, 2, {QString(), QString(), QString(), QString(), QString(), QStringLiteral("0000100001")}, "II"), 0);
    EXPECT_EQ(send(112, 3, {QString(), QString(), QString(), QString(), QString(), QStringLiteral("0000100002")}, "II"), 0);
    EXPECT_EQ(send(112, 3, {QString(), QString(), QString(), QString(), QString(), QStringLiteral("0000100002")}, "II"), 0)
        << "a repeat adds nothing";
    EXPECT_EQ(read(112, "IS"), (QStringList{QStringLiteral("2,0000100001"), QStringLiteral("3,0000100002")}));
    // One delete clears both levels: the level argument is 0, yet the rows of level 2 and level 3
    // are gone.
    send(112, 0, {}, "ID");
    EXPECT_TRUE(read(112, "IS").isEmpty());

    ASSERT_EQ(send(112, 1, {QStringLiteral("制单"), QString(), QString(), QString(), QString(), QStringLiteral("E")}, "VU"), 1);
    EXPECT_EQ(levelRows(112), 1) << "fewer levels drop the level rows above";
}

TEST_F(AuditSetup, BadInputAndMissingRightsStoreNothing)
{
    const QString longName(51, QLatin1Char('x'));
    // Aside from the fault named in its first column, a row is kept plausible. The name " " shows
    // that blanks do not count as a name, and level 6 is refused for names and auditors alike.
    const struct {
        const char* what;
        int level;
        QStringList texts;
        const char* op;
    } refused[] = {
        {"no levels", 0, {QStringLiteral("a")}, "VU"},
        {"six levels", 6, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}, "VU"},
        {"a used level without a name", 2, {QStringLiteral("a"), QStringLiteral(" ")}, "VU"},
        {"an over-long name", 1, {longName}, "VU"},
        {"no employee", 2, {}, "II"},
        {"an unknown employee", 2, {QString(), QString(), QString(), QString(), QString(), QStringLiteral("0000199999")}, "II"},
        {"a level out of range", 6, {QString(), QString(), QString(), QString(), QString(), QStringLiteral("0000100001")}, "II"},
    };
    for (const auto& r : refused)
        EXPECT_LT(send(112, r.level, r.texts, r.op), 0) << r.what;
    // Counts cannot be negative, so a sum of 0 proves that all three tables are empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_AuditSetup")).toInt() + scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_Auditor")).toInt()
                  + levelRows(112),
              0);
    // These two come back as an error text in the reply, not as a negative code like the refusals
    // above.
    EXPECT_FALSE(call(*admin, 1151, args(112, 1, {}, "XX")).error.isEmpty()) << "an unknown operation";
    EXPECT_FALSE(call(*admin, 1151, args(0, 1, {}, "VS")).error.isEmpty()) << "no bill type";

    // The operator must exist before he logs in. His only grant is 407, so reading has to work
    // without 537.
    store::Stmt add(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00099', ?, ?)"));
    add.bindAll({store::hashPassword(QStringLiteral("pw")), methodtest::rightsText({{407, 1}})});
    add.step();
    auto clerk = login(QStringLiteral("00099"), QStringLiteral("pw"));
    QVariantList vs = args(112, 0, {}, "VS");
    vs[0] = QStringLiteral("00099");
    EXPECT_TRUE(call(*clerk, 1151, vs).error.isEmpty()) << "every operator reads the set-up";
    QVariantList vu = args(112, 1, {QStringLiteral("制单")}, "VU");
    vu[0] = QStringLiteral("00099");
    EXPECT_FALSE(call(*clerk, 1151, vu).error.isEmpty()) << "writing needs right 537";
    EXPECT_EQ(levelRows(112), 0);
}

} // namespace
