// The base forms' methods over an in-process connection: the class tree of a kind below a
// root, and the oldest unread system message of a person, with the operator checks.
#include "MethodsFixture.h"
#include "server/store/Password.h"

namespace {

const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");

// Tests here share the seeded class tree and the clerk's account. A method call leaves its rows on
// the channel and pulledColumn then fetches them over that same channel, so the call has to come
// first.
class FormsMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside startServer returns from that function alone. The wrapper ends
        // SetUp too, before db is used.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("forms")));
        // Below the first level a SelfID is its parent's SelfID plus five digits, and a NodeSum
        // above 0 marks a class. 00003 has NodeSum 1 but is deleted, so a list that overlooked the
        // deletion would show it.
        exec(QStringLiteral(
            "UPDATE AAAAAFT SET NodeSum = 3 WHERE SelfID = '00000';"
            "INSERT INTO AAAAAFT (SelfID, ParentID, LongName, NodeSum, NodeIndex) VALUES "
            "('00001', '00000', '配件', 2, 1), ('0000100001', '00001', '滤芯', 1, 2), "
            "('000010000100001', '0000100001', '空气滤芯', 0, 3), ('0000100002', '00001', '机油', 0, 2), "
            "('00002', '00000', '轮胎', 1, 1), ('0000200001', '00002', '冬季胎', 1, 2), "
            "('00003', '00000', '旧类', 1, 1);"
            "UPDATE AAAAAFT SET deleted = 1 WHERE SelfID = '00003';"));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord) VALUES(?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(kPassword)});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty());
        admin = login(kAdmin, QString());
    }

    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // Values of one column of the rows waiting on the channel, in the order received. No packet
    // gives an empty list. An unknown column fails the expectation and still yields one empty
    // string per row, so row[at] is never read with -1.
    QStringList pulledColumn(wire::Channel& ch, const QString& column)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        const wire::Reply r = ch.call(q);
        QStringList out;
        if (!r.packet)
            return out;
        int at = -1;
        for (int i = 0; i < r.packet->fields.size(); ++i)
            if (r.packet->fields[i].name == column)
                at = i;
        EXPECT_GE(at, 0) << column.toStdString();
        for (const QVariantList& row : r.packet->rows)
            out << (at >= 0 ? row[at].toString() : QString());
        return out;
    }
};

TEST_F(FormsMethods, ClassTreeListsTheRootAndItsClassesParentsFirst)
{
    // Parents come first by depth, then by SelfID: 00002 stands before 0000100001, which a plain
    // text sort would reverse. An empty root means 00000, and the kind may be in either case. The
    // ids are compared just for code 0.
    const struct { const char* root; const char* kind; int code; QStringList ids; } cases[] = {
        {"00000", "P", 0, {"00000", "00001", "00002", "0000100001", "0000200001"}},
        {"", "p", 0, {"00000", "00001", "00002", "0000100001", "0000200001"}},
        {"00001", "P", 0, {"00001", "0000100001"}},
        {"0000100002", "P", 0, {"0000100002"}}, // a leaf: only itself
        {"09999", "P", -2, {}},
        {"00000", "W", -1, {}}, // no such kind
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code(call(*admin, 1205, {kAdmin, QString(), QLatin1String(c.root), QLatin1String(c.kind), 0})), c.code)
            << c.root << " " << c.kind;
        if (c.code == 0)
            EXPECT_EQ(pulledColumn(*admin, QStringLiteral("SelfID")), c.ids) << c.root;
    }
}

TEST_F(FormsMethods, ClassTreeOfAnotherOperatorIsRefusedToAClerk)
{
    auto clerk = login(kClerk, kPassword);
    EXPECT_EQ(code(call(*clerk, 1205, {kClerk, QString(), QStringLiteral("00000"), QStringLiteral("P"), 0})), 0);
    // A foreign operator ID is answered with an error in the reply, not with a negative result
    // code as a missing root is.
    EXPECT_FALSE(call(*clerk, 1205, {kAdmin, QString(), QStringLiteral("00000"), QStringLiteral("P"), 0}).error.isEmpty());
}

TEST_F(FormsMethods, SystemMessagesGiveTheOldestUnreadOfThePerson)
{
    // The messages are unread at 0 and at NULL, and the insertion order makes 'first' older than
    // 'second'. The read row before them and the other person's row after them must both be passed
    // over.
    exec(QStringLiteral(
        "INSERT INTO AAAACGE (ToPersonID, IsRead, SoPersonName, Label_1, TEXT_1) VALUES "
        "('00001', 1, '甲', '旧', 'read'), ('00001', 0, '乙', '新', 'first'), ('00001', NULL, '丙', '新', 'second'), "
        "('00002', 0, '丁', '别人', 'other');"));
    // The admin may ask for someone else's messages; -2 says that 00009 has none.
    EXPECT_EQ(code(call(*admin, 3062, {kAdmin, QString(), QStringLiteral("00009"), 0})), -2);
    auto clerk = login(kClerk, kPassword);
    EXPECT_EQ(code(call(*clerk, 3062, {kClerk, QString(), kClerk, 0})), 0);
    EXPECT_EQ(pulledColumn(*clerk, QStringLiteral("TEXT_1")), QStringList{QStringLiteral("first")});
    // Marking the first message read directly in the table makes the NULL row the oldest unread
    // one for the next call.
    exec(QStringLiteral("UPDATE AAAACGE SET IsRead = 1 WHERE TEXT_1 = 'first'"));
    EXPECT_EQ(code(call(*clerk, 3062, {kClerk, QString(), kClerk, 0})), 0);
    EXPECT_EQ(pulledColumn(*clerk, QStringLiteral("TEXT_1")), QStringList{QStringLiteral("second")}) << "a null IsRead is unread";
    EXPECT_FALSE(call(*clerk, 3062, {kAdmin, QString(), kClerk, 0}).error.isEmpty()) << "another operator's ID";
    EXPECT_FALSE(call(*clerk, 3062, {kClerk, QString(), QStringLiteral("00002"), 0}).error.isEmpty())
        << "another person's messages";
    // The same person's messages that were refused to the clerk are given to the admin.
    EXPECT_EQ(code(call(*admin, 3062, {kAdmin, QString(), QStringLiteral("00002"), 0})), 0);
    EXPECT_EQ(pulledColumn(*admin, QStringLiteral("TEXT_1")), QStringList{QStringLiteral("other")});
}

} // namespace
