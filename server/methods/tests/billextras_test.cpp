// The extras kept with a bill over in-process connections: its five captioned pictures, the custom
// fields of its lines (stored at once on a draft, carried to the lines a post writes), and a
// draft's extras handed over to the bill saved from it.
#include "server/posting/tests/PostingFixture.h"
#include "server/store/Password.h"

#include "MethodsFixture.h"

namespace billextrastest {

using posttest::BillClient;
using posttest::kAdmin;
using posttest::kCompany;

// One operator id serves all restricted sessions; clerk() rewrites his rights before each login.
const QString kExtrasClerk = QStringLiteral("X0001");

// Works on real bills made through the posting client, in state 1 for a draft and state 3 for a
// bill staged for posting. The helpers build the long positional argument lists, and the tests
// then look at the result code and straight into the tables, so a refusal is checked both by its
// code and by the data it left alone. Missing rights surface as a thrown wire::Error, while a bill
// or line that does not fit gives a negative code.
class BillExtras : public posttest::PostingFixture {
protected:
    void SetUp() override { startServer(1); }

    // The closing 0 of an argument list is the slot where the result comes back. An empty reply
    // turns into -9999, which matches none of the expected codes and so cannot pass for success.
    qint64 result(const QVariantList& r) { return r.isEmpty() ? -9999 : r.last().toLongLong(); }
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return store::scalar(db->handle(), sql, binds); }

    // Always fifteen values: four keys, five captions, five pictures and the result slot. Captions
    // and pictures pair up by position, and missing ones go out empty. A picture may be given as
    // bytes or as an address string.
    QVariantList pictureArgs(qint64 billId, int billType, const QStringList& captions, const QVariantList& pictures)
    {
        QVariantList a{kAdmin, kCompany, billId, billType};
        for (int i = 0; i < 5; ++i)
            a << captions.value(i);
        for (int i = 0; i < 5; ++i)
            a << pictures.value(i, QByteArray());
        return a << 0;
    }

    // Always sixteen values: five keys, ten fields and the result slot. Fields left out are sent
    // as empty strings.
    QVariantList fieldArgs(qint64 billId, qint64 lineId, int billType, const QStringList& fields, const QString& user = kAdmin)
    {
        QVariantList a{user, kCompany, billId, lineId, billType};
        for (int i = 0; i < 10; ++i)
            a << fields.value(i);
        return a << 0;
    }

    // Call it right after the read that prepared the rows, on the same client. Without a packet it
    // gives an empty one, so the caller's row check fails instead of the access crashing.
    wire::Packet pulled(BillClient& who)
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        return who.channel().call(q).packet.value_or(wire::Packet{});
    }

    // Looks at the first row only. An absent column or row yields "<missing>" and not an empty
    // value, because several checks expect an empty cell and would otherwise pass by accident.
    static QVariant cell(const wire::Packet& p, const char* field)
    {
        const int i = p.fieldIndex(QLatin1String(field));
        return i < 0 || p.rows.isEmpty() ? QVariant(QStringLiteral("<missing>")) : p.rows[0][i];
    }

    // The line is 10 pieces at 5, which makes the 50 given as the bill's total. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    qint64 draftWithLine(qint64* lineId)
    {
        const qint64 id = client->saveMaster(112, 1, md.supplier, md.warehouse, 50);
        EXPECT_GT(id, 0);
        EXPECT_EQ(client->saveGoodsLine(id, 112, md.supplier, md.warehouse, {md.goods[0], 10, 5, 50}, lineId, 1), 0);
        return id;
    }

    // Each grant pairs a bill type with a right number. The operator's row is replaced, so a test
    // can call this several times with different grants, and each call opens a session of its own.
    // The row has to be written before the login that reads it.
    std::unique_ptr<BillClient> clerk(const QList<QPair<int, int>>& grants)
    {
        store::Stmt s(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        s.bindAll({kExtrasClerk, store::hashPassword(QStringLiteral("pw")), methodtest::rightsText(grants)});
        s.step();
        auto c = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(server->openInProcessSession()));
        EXPECT_TRUE(c->login(kExtrasClerk, QStringLiteral("pw")));
        return c;
    }
};

TEST_F(BillExtras, PicturesAreStoredWithTheBillAndRefusedWhenTheyCannotBe)
{
    qint64 line = 0;
    const qint64 draft = draftWithLine(&line);
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 picture");
    const QString address = QStringLiteral("http://bkt.oss.example.com/{SET}/p2.jpg");

    // A bill without pictures still answers its (empty) row, so the window goes on loading.
    ASSERT_EQ(result(client->call(3059, {kAdmin, kCompany, draft, 112, 0})), 0);
    wire::Packet p = pulled(*client);
    // The row itself must be there; only its cells are empty.
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(cell(p, "PicCaption1").toString(), QString());
    EXPECT_TRUE(cell(p, "BillPicture1").toByteArray().isEmpty());

    // The second picture is passed as text, not bytes, and must come back as the UTF-8 bytes of
    // that text. Slots three to five are sent empty.
    ASSERT_EQ(result(client->call(3058, pictureArgs(draft, 112, {QStringLiteral("发票"), QStringLiteral("签收")}, {jpeg, address}))), 0);
    ASSERT_EQ(result(client->call(3059, {kAdmin, kCompany, draft, 112, 0})), 0);
    p = pulled(*client);
    EXPECT_EQ(cell(p, "PicCaption1").toString(), QStringLiteral("发票"));
    EXPECT_EQ(cell(p, "PicCaption2").toString(), QStringLiteral("签收"));
    EXPECT_EQ(cell(p, "BillPicture1").toByteArray(), jpeg);
    EXPECT_EQ(cell(p, "BillPicture2").toByteArray(), address.toUtf8()) << "a cloud picture is kept as its address";
    EXPECT_TRUE(cell(p, "BillPicture3").toByteArray().isEmpty());

    // Refusals store nothing: the first save's row stays as it was.
    struct Case {
        // The last two cases use the real draft id, so a store that wrote before checking would
        // overwrite the first caption or add a row, and the two queries after the loop would show
        // it. The caption has 51 characters, one more than allowed.
        const char* what;
        qint64 billId;
        int billType;
        QStringList captions;
        qint64 code;
    } cases[] = {
        {"a bill that does not exist", draft + 1000, 112, {QStringLiteral("x")}, -1},
        {"the bill under another type", draft, 115, {QStringLiteral("x")}, -1},
        {"a caption over 50 characters", draft, 112, {QString(51, QLatin1Char('x'))}, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(result(client->call(3058, pictureArgs(c.billId, c.billType, c.captions, {}))), c.code) << c.what;
    EXPECT_EQ(scalar(QStringLiteral("SELECT PicCaption1 FROM SRV_BillPictures WHERE BillID = ?"), {draft}).toString(), QStringLiteral("发票"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_BillPictures")).toInt(), 1);
    // A bill that does not exist gives -1, unlike an existing bill without pictures, which gives 0
    // and an empty row.
    EXPECT_EQ(result(client->call(3059, {kAdmin, kCompany, draft + 1000, 112, 0})), -1);

    // Opening the type lets one look at them; storing them needs the right to store the bill.
    auto viewer = clerk({{112, 1}});
    // The viewer's read and the one from the operator without grants send the same arguments, both
    // naming kAdmin. Only the grants of the session differ, so those decide and not the user named
    // in the call.
    EXPECT_EQ(result(viewer->call(3059, {kAdmin, kCompany, draft, 112, 0})), 0);
    EXPECT_THROW(viewer->call(3058, pictureArgs(draft, 112, {QStringLiteral("改")}, {})), wire::Error);
    EXPECT_THROW(clerk({})->call(3059, {kAdmin, kCompany, draft, 112, 0}), wire::Error);

    // A posted bill keeps the pictures it was posted with.
    qint64 posted = 0;
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 1, 5, 5}}, 0, &posted).code, 0);
    // The caller has the right and the bill exists under this type, so -5 stands for the posted
    // state alone.
    EXPECT_EQ(result(client->call(3058, pictureArgs(posted, 112, {QStringLiteral("后补")}, {}))), -5);
}

TEST_F(BillExtras, LineFieldsGoOnADraftAtOnceAndOnAPostedLineWithItsPost)
{
    qint64 line = 0;
    const qint64 draft = draftWithLine(&line);
    // 130 characters that each take three bytes in UTF-8, so the check also shows that the cut at
    // 100 counts characters and not bytes. The text sits in the tenth field, the last one.
    const QString longText(130, QChar(0x5b57));
    ASSERT_EQ(result(client->call(30041, fieldArgs(draft, line, 112, {QStringLiteral("张三"), QStringLiteral("110101199003074514"),
                                                                        QString(), QString(), QString(), QString(), QString(),
                                                                        QString(), QString(), longText}))),
              0);
    // In SQL, joining with a NULL gives NULL, so a field that was not stored would make the whole
    // text come back empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemoField1 || '/' || MemoField2 FROM AAAAAAR WHERE BillDetailID = ?"), {line}).toString(),
              QStringLiteral("张三/110101199003074514"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemoField10 FROM AAAAAAR WHERE BillDetailID = ?"), {line}).toString(), longText.left(100))
        << "a field is cut to 100 characters";

    // A bill sent for posting: its lines wait in memory, the fields with them; the post writes both.
    const qint64 staged = client->saveMaster(112, 3, md.supplier, md.warehouse, 50);
    ASSERT_GT(staged, 0);
    qint64 stagedLine = 0;
    ASSERT_EQ(client->saveGoodsLine(staged, 112, md.supplier, md.warehouse, {md.goods[0], 10, 5, 50}, &stagedLine), 0);
    ASSERT_EQ(result(client->call(30041, fieldArgs(staged, stagedLine, 112, {QStringLiteral("李四")}))), 0);
    // Before the post the line is not in the table of posted lines yet; this makes the later check
    // prove that the post wrote it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAP WHERE BillID = ?"), {staged}).toInt(), 0);
    ASSERT_EQ(client->post(staged, 112).code, 0);
    // The posted line is found under the id handed out while it was staged, which is how the
    // waiting fields reach the right line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemoField1 FROM AAAAAAP WHERE BillDetailID = ?"), {stagedLine}).toString(), QStringLiteral("李四"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_BillLineFields")).toInt(), 0) << "nothing is left waiting";

    struct Case {
        // Bill, line and type must belong together: in the first case both ids exist, but the line
        // is part of the staged bill. The posted bill matches in all three and is refused for its
        // state, hence -5 and not -1.
        const char* what;
        qint64 billId, lineId;
        int billType;
        qint64 code;
    } cases[] = {
        {"the line of another bill", draft, stagedLine, 112, -1},
        {"a line that does not exist", draft, line + 1000, 112, -1},
        {"the bill under another type", draft, line, 115, -1},
        {"a posted bill", staged, stagedLine, 112, -5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(result(client->call(30041, fieldArgs(c.billId, c.lineId, c.billType, {QStringLiteral("改")}))), c.code) << c.what;
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemoField1 FROM AAAAAAP WHERE BillDetailID = ?"), {stagedLine}).toString(), QStringLiteral("李四"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemoField1 FROM AAAAAAR WHERE BillDetailID = ?"), {line}).toString(), QStringLiteral("张三"));

    // Another operator's stage is not his to write into, nor without the right to store the type.
    const qint64 other = client->saveMaster(112, 3, md.supplier, md.warehouse, 50);
    qint64 otherLine = 0;
    ASSERT_EQ(client->saveGoodsLine(other, 112, md.supplier, md.warehouse, {md.goods[0], 1, 5, 5}, &otherLine), 0);
    // This clerk names himself and may store the type, so what is left to refuse is that the stage
    // was made by the admin. That gives -1, while the next call lacks the right and throws.
    EXPECT_EQ(result(clerk({{112, 1}, {112, 3}})->call(30041, fieldArgs(other, otherLine, 112, {QStringLiteral("x")}, kExtrasClerk))), -1);
    EXPECT_THROW(clerk({{112, 1}})->call(30041, fieldArgs(draft, line, 112, {QStringLiteral("x")}, kExtrasClerk)), wire::Error);
}

TEST_F(BillExtras, TheDraftsExtrasGoWithTheBillSavedFromItUnlessItStoredItsOwn)
{
    qint64 line = 0;
    const qint64 draft = draftWithLine(&line);
    ASSERT_EQ(result(client->call(3058, pictureArgs(draft, 112, {QStringLiteral("草稿图")}, {QByteArray("\xFF\xD8 a", 4)}))), 0);
    // The ten columns of a memo row start at index 5 and end at index 14. Changing memo[5]
    // therefore alters the first column and leaves the tenth, and each call with "I" adds one more
    // row.
    QVariantList memo{kAdmin, kCompany, QStringLiteral("I"), draft, 112, QStringLiteral("送货"), QString(), QString(), QString(),
                      QString(), QString(), QString(), QString(), QString(), QStringLiteral("十"), 0};
    ASSERT_EQ(result(client->call(3080, memo)), 0);
    memo[5] = QStringLiteral("开票");
    ASSERT_EQ(result(client->call(3080, memo)), 0);

    const qint64 saved = client->saveMaster(112, 3, md.supplier, md.warehouse, 50);
    ASSERT_GT(saved, 0);
    // The arguments are the source bill, the target bill and the result slot.
    ASSERT_EQ(result(client->call(3089, {draft, saved, 0})), 0);
    // Shows a bill's memo rows as one text, first and tenth column joined, in IndexID order. Two
    // rows read "送货十/开票十", so a lost, doubled or reordered row changes the text.
    auto memoRows = [&](qint64 id) {
        return scalar(QStringLiteral("SELECT GROUP_CONCAT(Col1 || Col10, '/') FROM (SELECT Col1, Col10 FROM SRV_BillMemoRows "
                                     "WHERE BillID = ? ORDER BY IndexID)"),
                      {id})
            .toString();
    };
    EXPECT_EQ(memoRows(saved), QStringLiteral("送货十/开票十"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PicCaption1 FROM SRV_BillPictures WHERE BillID = ?"), {saved}).toString(), QStringLiteral("草稿图"));
    EXPECT_EQ(memoRows(draft), QStringLiteral("送货十/开票十")) << "the draft keeps its own until it is deleted";

    // A second call, or a bill that stored its own, takes nothing more.
    ASSERT_EQ(result(client->call(3089, {draft, saved, 0})), 0);
    // Copying again without a check would give four rows here.
    EXPECT_EQ(memoRows(saved), QStringLiteral("送货十/开票十"));
    // This bill stores a picture but no memo rows. Its own caption must survive and the memo rows
    // still arrive, so the test for "already has its own" is made for each kind of extra
    // separately.
    const qint64 own = client->saveMaster(112, 3, md.supplier, md.warehouse, 50);
    ASSERT_EQ(result(client->call(3058, pictureArgs(own, 112, {QStringLiteral("自己的")}, {}))), 0);
    ASSERT_EQ(result(client->call(3089, {draft, own, 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PicCaption1 FROM SRV_BillPictures WHERE BillID = ?"), {own}).toString(), QStringLiteral("自己的"));
    EXPECT_EQ(memoRows(own), QStringLiteral("送货十/开票十"));

    // The same id, a new bill (0) or a bill that is gone move nothing; a posted one refuses.
    EXPECT_EQ(result(client->call(3089, {saved, saved, 0})), 0);
    EXPECT_EQ(result(client->call(3089, {0, saved, 0})), 0);
    // A source of 0 counts as nothing to do and succeeds, but an id that should exist and does not
    // is answered with -1.
    EXPECT_EQ(result(client->call(3089, {draft + 1000, saved, 0})), -1);
    qint64 posted = 0;
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 1, 5, 5}}, 0, &posted).code, 0);
    EXPECT_EQ(result(client->call(3089, {draft, posted, 0})), -5);
    // The refusal must come before the copy: the draft does have a picture that could have been
    // taken over.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_BillPictures WHERE BillID = ?"), {posted}).toInt(), 0);
    EXPECT_THROW(clerk({{112, 1}})->call(3089, {draft, saved, 0}), wire::Error);
}

TEST_F(BillExtras, ADiscardedDraftOrStageTakesItsExtrasWithIt)
{
    // Gives the counts as pictures/memo rows/waiting line fields, so "1/1/0" means no line fields
    // are waiting. The numbered ?1 lets one bound id serve all three subqueries.
    auto extrasOf = [&](qint64 id) {
        return scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM SRV_BillPictures WHERE BillID = ?1) || '/' || "
                                     "(SELECT COUNT(*) FROM SRV_BillMemoRows WHERE BillID = ?1) || '/' || "
                                     "(SELECT COUNT(*) FROM SRV_BillLineFields WHERE BillID = ?1)"),
                      {id})
            .toString();
    };
    // A bill in the given state with a picture, a memo row and a line's fields.
    auto billWithExtras = [&](int state) {
        const qint64 id = client->saveMaster(112, state, md.supplier, md.warehouse, 50);
        EXPECT_GT(id, 0);
        qint64 line = 0;
        EXPECT_EQ(client->saveGoodsLine(id, 112, md.supplier, md.warehouse, {md.goods[0], 10, 5, 50}, &line, state), 0);
        // The space after \xD8 ends the hex escape, which would otherwise take in the letter a.
        // The four bytes are FF, D8, a space and a.
        EXPECT_EQ(result(client->call(3058, pictureArgs(id, 112, {QStringLiteral("图")}, {QByteArray("\xFF\xD8 a", 4)}))), 0);
        EXPECT_EQ(result(client->call(3080, {kAdmin, kCompany, QStringLiteral("I"), id, 112, QStringLiteral("送货"), QString(),
                                             QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                             QString(), 0})),
                  0);
        EXPECT_EQ(result(client->call(30041, fieldArgs(id, line, 112, {QStringLiteral("李四")}))), 0);
        return id;
    };
    // This bill stays in the same tables during both discards, to catch a delete that is not
    // limited to one bill.
    const qint64 kept = billWithExtras(1);
    ASSERT_EQ(extrasOf(kept), QStringLiteral("1/1/0")) << "a draft's line fields go straight onto its line";

    struct Case {
        const char* what;
        int state;
        QString expected;
    } cases[] = {
        {"a draft removed", 1, QStringLiteral("0/0/0")},
        {"a stage whose post failed", 3, QStringLiteral("0/0/0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = billWithExtras(c.state);
        // Without this check the loop could pass on a bill that never had extras.
        ASSERT_NE(extrasOf(id), QStringLiteral("0/0/0"));
        ASSERT_EQ(result(client->call(1054, {kAdmin, kCompany, QStringLiteral("T1"), 112, id, 0})), 0);
        EXPECT_EQ(extrasOf(id), c.expected);
    }
    EXPECT_EQ(extrasOf(kept), QStringLiteral("1/1/0")) << "another bill's extras stay";

    // A refused discard keeps everything.
    const qint64 other = billWithExtras(3);
    // The clerk holds grants for the type and names himself, yet the stage is the admin's. The
    // answer is a code and not an exception, and all three counts must be untouched, the waiting
    // line fields included.
    EXPECT_EQ(result(clerk({{112, 1}, {112, 3}, {112, 4}})->call(1054, {kExtrasClerk, kCompany, QStringLiteral("T1"), 112, other, 0})), -1);
    EXPECT_EQ(extrasOf(other), QStringLiteral("1/1/1"));
}

} // namespace billextrastest
