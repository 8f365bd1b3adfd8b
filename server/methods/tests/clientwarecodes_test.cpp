// A partner's own goods codes (1157): the class levels and the whole list with the partner's
// code beside the goods' own, setting and clearing a code, the copy to another partner as one
// step, and what is refused without storing anything.
#include "MethodsFixture.h"

namespace {

// Every test gets a fresh server, an administrator's session and the same seeded rows. Goods class
// 00001 holds goods 0000100001 and 0000100002, and goods 00002 stands beside it at the top.
// Partners 00031 and 00032 can have codes, while 00033 is a partner class.
class ClientWareCodes : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside startServer returns only from that function. The macro ends SetUp
        // too, so the login and the inserts below don't run without a server.
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("cwc")));
        admin = login(QStringLiteral("00000"), QString());
        QString err;
        // NodeSum separates classes from single entries: 00001 has 2 and 00033 has 1, the rest 0.
        // MultiMode does the same for codes: the row with 2 is a barcode of no partner, the row
        // with 1 is 00032's code X-9 for goods 00002.
        ASSERT_TRUE(db->exec(QStringLiteral(
                                 "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, UnitName0, Standard) VALUES "
                                 "('00001', '00000', 'C1', '配件', 2, 1, '', ''), ('0000100001', '00001', 'P1', '机油', 0, 2, '桶', '4L'), "
                                 "('0000100002', '00001', 'P2', '滤芯', 0, 2, '个', ''), ('00002', '00000', 'P3', '轮胎', 0, 1, '条', '');"
                                 "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES "
                                 "('00031', '00000', 'K1', '福州车行', 0), ('00032', '00000', 'K2', '厦门车行', 0), "
                                 "('00033', '00000', 'KC', '客户类', 1);"
                                 "INSERT INTO AAAAAFV(MultiMode, WareID, CodeName, ClientID) VALUES (2, '0000100001', 'BAR1', ''), "
                                 "(1, '00002', 'X-9', '00032');"),
                             &err))
            << err.toStdString();
    }

    // The meaning of key depends on mode: the class to open for S, "%" for the SL and COPYS lists,
    // the goods for U, the receiving partner for COPY. The result is the method's code, 0 or a
    // negative refusal. An error text fails the test here, so a call expected to be refused for a
    // missing right can't go through this helper.
    qint64 codes(wire::Channel& ch, const QString& partner, const QString& key, const QString& code, const QString& mode,
                 QList<QVariantMap>* rows = nullptr)
    {
        const Rows r = withRows(ch, call(ch, 1157, {QStringLiteral("00000"), QStringLiteral("00001"), partner, key, code, mode, 0}),
                                QStringLiteral("QueryProvider"));
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        // The caller's list is replaced, not extended, so one list can serve several calls in a
        // test.
        if (rows)
            *rows = r.rows;
        return r.code;
    }

    // SelfID=shown code of each listed row.
    static QStringList shown(const QList<QVariantMap>& rows)
    {
        QStringList out;
        // The partner's code in CodeName1 wins, and an empty one falls back to the goods' own
        // CodeName. With K-OIL set for 0000100001 the entry is "0000100001=K-OIL"; 0000100002
        // without a partner's code gives "0000100002=P2".
        for (const QVariantMap& m : rows)
            out << m.value(QStringLiteral("SelfID")).toString() + QLatin1Char('=')
                       + (m.value(QStringLiteral("CodeName1")).toString().isEmpty() ? m.value(QStringLiteral("CodeName")).toString()
                                                                                     : m.value(QStringLiteral("CodeName1")).toString());
        return out;
    }

    // Reads the table directly, so a test compares what was written and not what the method
    // replied. After SetUp the result is the single entry "00032/00002=X-9"; the barcode is left
    // out by MultiMode, and the ORDER BY keeps the comparison stable.
    QStringList stored()
    {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT ClientID, WareID, CodeName FROM AAAAAFV WHERE MultiMode = 1 ORDER BY ClientID, WareID"));
        while (q.step())
            out << q.text(0) + QLatin1Char('/') + q.text(1) + QLatin1Char('=') + q.text(2);
        return out;
    }
};

TEST_F(ClientWareCodes, LevelsAndListShowThePartnersCodeBesideTheOwnOne)
{
    // The blanks around the code are dropped before storing: the list below shows K-OIL without
    // them.
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("0000100001"), QStringLiteral(" K-OIL "), QStringLiteral("U")), 0);
    QList<QVariantMap> rows;
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("00000"), QString(), QStringLiteral("S"), &rows), 0);
    // Classes first; a barcode row (MultiMode 2) and another partner's code are not this one's.
    EXPECT_EQ(shown(rows), (QStringList{"00001=C1", "00002=P3"}));
    EXPECT_EQ(rows[0].value(QStringLiteral("NodeSum")).toInt(), 2);
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("00001"), QString(), QStringLiteral("S"), &rows), 0);
    EXPECT_EQ(shown(rows), (QStringList{"0000100001=K-OIL", "0000100002=P2"}));
    EXPECT_EQ(rows[0].value(QStringLiteral("Unit1")).toString(), QStringLiteral("桶"));
    EXPECT_EQ(rows[0].value(QStringLiteral("Standard")).toString(), QStringLiteral("4L"));
    // The list: every goods without classes; "00000" and "" list no partner's codes.
    ASSERT_EQ(codes(*admin, QStringLiteral("00032"), QStringLiteral("%"), QString(), QStringLiteral("SL"), &rows), 0);
    // The order is that of SelfID as text, not as a number: "0000100001" comes before "00002"
    // because the fifth character 1 is less than 2.
    EXPECT_EQ(shown(rows), (QStringList{"0000100001=P1", "0000100002=P2", "00002=X-9"}));
    for (const QString& none : {QStringLiteral("00000"), QString()}) {
        ASSERT_EQ(codes(*admin, none, QStringLiteral("%"), QString(), QStringLiteral("SL"), &rows), 0);
        EXPECT_EQ(shown(rows), (QStringList{"0000100001=P1", "0000100002=P2", "00002=P3"}));
    }
    // A new code replaces the old one; a blank code gives the goods its own code back.
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("0000100001"), QStringLiteral("K2"), QStringLiteral("U")), 0);
    EXPECT_EQ(stored(), (QStringList{"00031/0000100001=K2", "00032/00002=X-9"}));
    // Two blanks trim to nothing, which removes the row instead of storing an empty code. 00032's
    // row must stay untouched.
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("0000100001"), QStringLiteral("  "), QStringLiteral("U")), 0);
    EXPECT_EQ(stored(), (QStringList{"00032/00002=X-9"}));
}

TEST_F(ClientWareCodes, BadUpdatesAndCopiesStoreNothing)
{
    // One snapshot serves all the cases, because a refused call must leave the table as it was.
    const QStringList before = stored();
    // The refusals are told apart by number: -2 for a partner that is unknown or a class, also as
    // the target of a copy, -3 for goods that are unknown or a class, -4 for a code of 51
    // characters, -5 for a copy from a partner to itself. In the COPY cases key holds the target
    // partner, not goods.
    struct Case {
        const char* name;
        QString partner, key, code, mode;
        qint64 code_;
    } cases[] = {
        {"unknown partner", "00099", "0000100001", "A", "U", -2},
        {"partner class", "00033", "0000100001", "A", "U", -2},
        {"unknown goods", "00031", "00099", "A", "U", -3},
        {"goods class", "00031", "00001", "A", "U", -3},
        {"code too long", "00031", "0000100001", QString(51, QLatin1Char('x')), "U", -4},
        {"copy onto itself", "00032", "00032", "", "COPY", -5},
        {"copy to nobody", "00032", "00099", "", "COPY", -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codes(*admin, c.partner, c.key, c.code, c.mode), c.code_) << c.name;
        EXPECT_EQ(stored(), before) << c.name;
    }
    // A code of exactly the width is taken.
    EXPECT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("0000100001"), QString(50, QLatin1Char('y')), QStringLiteral("U")), 0);
    // Without right 409 nothing is listed or changed.
    auto clerk = loginClerk({});
    // Called directly and not through codes(), since a missing right comes back as an error text,
    // which codes() reports as a failure.
    const wire::Reply r = call(*clerk, 1157, {QStringLiteral("00001"), QStringLiteral("00001"), QStringLiteral("00031"),
                                              QStringLiteral("0000100002"), QStringLiteral("Z"), QStringLiteral("U"), 0});
    EXPECT_FALSE(r.error.isEmpty());
    // Counts only the refused code, because the 50-character code stored just above has already
    // changed the table from the snapshot.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFV WHERE CodeName = 'Z'")).toInt(), 0);
    // The same request passes once the clerk holds right 409, so the refusal above came from the
    // right and not from the arguments.
    auto allowed = loginClerk({{409, 1}});
    EXPECT_EQ(code(call(*allowed, 1157, {QStringLiteral("00001"), QStringLiteral("00001"), QStringLiteral("00031"),
                                         QStringLiteral("0000100002"), QStringLiteral("Z"), QStringLiteral("U"), 0})),
              0);
}

TEST_F(ClientWareCodes, CopyReplacesTheTargetsCodes)
{
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("0000100001"), QStringLiteral("K-OIL"), QStringLiteral("U")), 0);
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("0000100002"), QStringLiteral("K-FLT"), QStringLiteral("U")), 0);
    QList<QVariantMap> rows;
    // COPYS lists the source's own codes, the two rows a copy would carry over, and changes
    // nothing.
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("%"), QString(), QStringLiteral("COPYS"), &rows), 0);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("WareId")).toString(), QStringLiteral("0000100001"));
    EXPECT_EQ(rows[0].value(QStringLiteral("CodeName")).toString(), QStringLiteral("K-OIL"));
    // 00032's code of 00002, which 00031 has none for, goes too.
    ASSERT_EQ(codes(*admin, QStringLiteral("00031"), QStringLiteral("00032"), QString(), QStringLiteral("COPY")), 0);
    // The source keeps its two codes and the target ends with exactly the same two; X-9 is gone
    // because a copy replaces and doesn't merge.
    EXPECT_EQ(stored(), (QStringList{"00031/0000100001=K-OIL", "00031/0000100002=K-FLT", "00032/0000100001=K-OIL",
                                     "00032/0000100002=K-FLT"}));
}

} // namespace
