// The memo book over an in-process connection: a save stores the names of the linked records,
// bad values store nothing, the list filters by partner, goods and execution, private memos stay
// with their author and only the author (or the administrator) changes a memo.
#include "MethodsFixture.h"
#include "server/store/Password.h"

namespace {

const QString kMemoSet = QStringLiteral("memo");
// Signs in with an empty password and is the user MemoArgs starts with, so a case that names no
// user saves as the administrator.
const QString kMemoAdmin = QStringLiteral("00000");
const QString kWriter = QStringLiteral("00001");  // may add and change memos
const QString kReader = QStringLiteral("00002");  // may only read them
const QString kMemoPassword = QStringLiteral("pw");

// The defaults make a valid new memo, private and not executed, so a case sets just the values it
// is about. The two flags are variants so that a case can send text such as "yes" where a number
// belongs.
struct MemoArgs {
    QString user = kMemoAdmin;
    // 0 adds a memo below `position`; 1 changes the memo whose SelfID is `position`.
    int modify = 0;
    QString position = QStringLiteral("00000");
    QString inputDate = QStringLiteral("2026-03-01"), memoDate = QStringLiteral("2026-03-05");
    QString client, ware;
    QString content = QStringLiteral("回访客户");
    QVariant isPrivate = 1, executed = 0;
};

class MemoMethods : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(kMemoSet));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        for (const auto& [person, rights] :
             {std::pair{kWriter, methodtest::rightsText({{318, 1}, {318, 2}, {318, 3}})},
              std::pair{kReader, methodtest::rightsText({{318, 1}})}}) {
            // One prepared statement writes both rows; SQLite takes new bindings only after a
            // reset, so this comes before bindAll.
            ins.reset();
            ins.bindAll({person, store::hashPassword(kMemoPassword), rights});
            ins.step();
            ASSERT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        }
        QString err;
        // The two employees have the SelfIDs of the two operators, which is how a memo saved by
        // 00001 can be expected to carry the name 张三. The partner and the goods are the records
        // the memos link to.
        for (const char* sql :
             {"INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'E1', '张三')",
              "INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00002', '00000', 'E2', '李四')",
              "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'C1', '客户甲')",
              "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'P1', '机油')"})
            ASSERT_TRUE(db->exec(QString::fromUtf8(sql), &err)) << err.toStdString();
        admin = login(kMemoAdmin, QString());
    }

    // The arguments go by position, and the tests rely on three of them: index 4 names the table,
    // index 9 repeats the user as the memo's author, and index 14 is the slot in which the reply
    // brings the new SelfID.
    static QVariantList saveArgs(const MemoArgs& m)
    {
        return {m.user,      QStringLiteral("00001"), m.modify, m.position, QStringLiteral("AAAAADA"), m.inputDate,
                m.memoDate,  m.client,                m.ware,   m.user,     m.content,                 m.isPrivate,
                m.executed,  0,                       QString(), 0};
    }

    // The new SelfID, or the code as text when the save was refused.
    QString save(wire::Channel& ch, const MemoArgs& m)
    {
        const wire::Reply r = call(ch, 1233, saveArgs(m));
        const qint64 rc = code(r);
        // SelfIDs have at least five characters and the refusal codes two, such as "-4", so
        // callers can tell them apart by asking for a size of 5 or more.
        return rc >= 0 ? r.args[14].toString() : QString::number(rc);
    }

    // The contents listed for `user` by the filters, in list order.
    QStringList listed(wire::Channel& ch, const QString& user, const QString& client, const QString& ware,
                       int withExecuted)
    {
        // The call prepares the list and the Pull on the same channel fetches its rows, so no
        // other call may come between them. A negative code gives the single entry "failed", which
        // cannot pass for an empty list.
        const wire::Reply r = call(ch, 1234, {user, QStringLiteral("00001"), client, ware, QString(), withExecuted, 0, 0});
        if (code(r) < 0)
            return {QStringLiteral("failed")};
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        const wire::Reply p = ch.call(q);
        QStringList out;
        if (!p.packet)
            return out;
        const int col = p.packet->fieldIndex(QStringLiteral("Content"));
        for (const auto& row : p.packet->rows)
            out << row.value(col).toString();
        return out;
    }

    // Leaves out the row 00000, under which the new memos are placed.
    int memoCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADA WHERE SelfID <> '00000'")).toInt(); }
};

TEST_F(MemoMethods, SavedMemoCarriesTheNamesOfItsRecordsAndIsListedByItsFilters)
{
    MemoArgs m;
    m.client = QStringLiteral("00001");
    m.ware = QStringLiteral("00001");
    const QString id = save(*admin, m);
    ASSERT_GE(id.size(), 5) << id.toStdString();
    {
        // Scoped: an open statement would hold its snapshot over the later reads.
        store::Stmt q(db->handle(), QStringLiteral("SELECT ClientName, WareName, PersonID, InputDate, MemoDate, Private, "
                                                   "Execute, CodeName FROM AAAAADA WHERE SelfID = ?"));
        q.bindAll({id});
        ASSERT_TRUE(q.step());
        // The save was given only the ids 00001; the names must have been looked up in the partner
        // and goods tables and stored with the memo.
        EXPECT_EQ(q.text(0), QStringLiteral("客户甲"));
        EXPECT_EQ(q.text(1), QStringLiteral("机油"));
        EXPECT_EQ(q.text(2), kMemoAdmin);
        EXPECT_EQ(q.text(3).left(10), QStringLiteral("2026-03-01"));
        EXPECT_EQ(q.text(4).left(10), QStringLiteral("2026-03-05"));
        EXPECT_EQ(q.integer(5), 1);
        EXPECT_EQ(q.integer(6), 0);
        EXPECT_EQ(q.text(7), id);
    }

    // Has neither partner nor goods, so the cases below see it vanish by each of those filters as
    // well as by the executed flag.
    MemoArgs done;
    done.content = QStringLiteral("已办");
    done.executed = 1;
    ASSERT_GE(save(*admin, done).size(), 5);

    // An unknown partner such as 00009 is not an error for the list: the expected result is empty,
    // not "failed".
    struct Case {
        const char* name;
        QString client, ware;
        int withExecuted;
        QStringList contents;
    } cases[] = {
        {"no filter hides the executed", {}, {}, 0, {QStringLiteral("回访客户")}},
        {"with the executed", {}, {}, 1, {QStringLiteral("回访客户"), QStringLiteral("已办")}},
        {"the partner's", QStringLiteral("00001"), {}, 1, {QStringLiteral("回访客户")}},
        {"the goods'", {}, QStringLiteral("00001"), 1, {QStringLiteral("回访客户")}},
        {"another partner's", QStringLiteral("00009"), {}, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(*admin, kMemoAdmin, c.client, c.ware, c.withExecuted), c.contents) << c.name;

    // Changed by its author: the new text and the goods dropped.
    MemoArgs changed = m;
    changed.modify = 1;
    changed.position = id;
    // Clearing the goods id must also empty the stored name. In SQL a NULL operand makes the whole
    // concatenation NULL, so the check below also requires WareName to be empty text.
    changed.ware.clear();
    changed.content = QStringLiteral("改期回访");
    EXPECT_EQ(save(*admin, changed), id);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Content || '|' || WareName FROM AAAAADA WHERE SelfID = ?"), {id}).toString(),
              QStringLiteral("改期回访|"));
    // The change rewrote its row; a third memo here would mean it had been added as new.
    EXPECT_EQ(memoCount(), 2);
}

TEST_F(MemoMethods, BadValuesAreRefusedAndStoreNothing)
{
    // The codes differ by cause: -4 for blank content, -3 for a missing parent and -1 for the
    // other bad values. The length case sends 257 characters, one over the limit.
    struct Case {
        const char* name;
        void (*change)(MemoArgs&);
        QString code;
    } cases[] = {
        {"blank content", [](MemoArgs& m) { m.content = QStringLiteral("  "); }, QStringLiteral("-4")},
        {"content over 256", [](MemoArgs& m) { m.content = QString(257, QLatin1Char('x')); }, QStringLiteral("-1")},
        {"memo date not a date", [](MemoArgs& m) { m.memoDate = QStringLiteral("2026-13-01"); }, QStringLiteral("-1")},
        {"private flag 2", [](MemoArgs& m) { m.isPrivate = 2; }, QStringLiteral("-1")},
        {"executed not a number", [](MemoArgs& m) { m.executed = QStringLiteral("yes"); }, QStringLiteral("-1")},
        {"unknown partner", [](MemoArgs& m) { m.client = QStringLiteral("00077"); }, QStringLiteral("-1")},
        {"unknown goods", [](MemoArgs& m) { m.ware = QStringLiteral("00077"); }, QStringLiteral("-1")},
        {"missing parent", [](MemoArgs& m) { m.position = QStringLiteral("0000099999"); }, QStringLiteral("-3")},
        {"changing a memo that is gone",
         [](MemoArgs& m) {
             // The same position as in the case before, but read as the memo to change instead of
             // the parent, so the answer is -1 and not -3.
             m.modify = 1;
             m.position = QStringLiteral("0000099999");
         },
         QStringLiteral("-1")},
    };
    for (const Case& c : cases) {
        // Starts afresh for each case, so that one bad value alone decides the code.
        MemoArgs m;
        c.change(m);
        EXPECT_EQ(save(*admin, m), c.code) << c.name;
    }
    // Another table is never written through the memo save.
    QVariantList other = saveArgs(MemoArgs{});
    // This refusal comes as an error in the reply, not as a negative code like those above.
    other[4] = QStringLiteral("AAAAABY");
    EXPECT_FALSE(call(*admin, 1233, other).error.isEmpty());
    EXPECT_EQ(memoCount(), 0);
}

TEST_F(MemoMethods, PrivateMemosStayWithTheirAuthorWhoAloneChangesThem)
{
    auto writer = login(kWriter, kMemoPassword);
    auto reader = login(kReader, kMemoPassword);
    MemoArgs mine;
    // The memo's user has to match the operator signed in on the channel.
    mine.user = kWriter;
    mine.content = QStringLiteral("私事");
    const QString privateId = save(*writer, mine);
    ASSERT_GE(privateId.size(), 5);
    mine.content = QStringLiteral("公告");
    mine.isPrivate = 0;
    const QString publicId = save(*writer, mine);
    ASSERT_GE(publicId.size(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PersonName FROM AAAAADA WHERE SelfID = ?"), {publicId}).toString(),
              QStringLiteral("张三"));

    EXPECT_EQ(listed(*writer, kWriter, {}, {}, 1), (QStringList{QStringLiteral("私事"), QStringLiteral("公告")}));
    EXPECT_EQ(listed(*reader, kReader, {}, {}, 1), QStringList{QStringLiteral("公告")});
    // The administrator may change another's memo, as shown below, yet is not shown a private one.
    EXPECT_EQ(listed(*admin, kMemoAdmin, {}, {}, 1), QStringList{QStringLiteral("公告")});

    // The reader may not add; nobody but the author and the administrator changes a memo.
    MemoArgs readers;
    readers.user = kReader;
    EXPECT_FALSE(call(*reader, 1233, saveArgs(readers)).error.isEmpty());
    // Nor does the writer put a memo under another operator's name.
    QVariantList forged = saveArgs(mine);
    forged[9] = kReader;
    EXPECT_FALSE(call(*writer, 1233, forged).error.isEmpty());
    // Keeps the default user, so the first save is the administrator's; the reader then tries the
    // same memo under his own name.
    MemoArgs edit;
    edit.modify = 1;
    edit.position = publicId;
    edit.content = QStringLiteral("管理员改");
    EXPECT_EQ(save(*admin, edit), publicId);
    edit.user = kReader;
    edit.content = QStringLiteral("别人改");
    EXPECT_FALSE(call(*reader, 1233, saveArgs(edit)).error.isEmpty());
    // Listing in another operator's name is refused.
    EXPECT_FALSE(call(*reader, 1234, {kWriter, QStringLiteral("00001"), QString(), QString(), QString(), 1, 0, 0})
                     .error.isEmpty());
    // The text is still the administrator's, so the reader's refused change left no trace.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Content FROM AAAAADA WHERE SelfID = ?"), {publicId}).toString(),
              QStringLiteral("管理员改"));
    EXPECT_EQ(memoCount(), 2);
}

} // namespace
