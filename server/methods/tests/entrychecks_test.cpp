// The goods lookup by a scanned UDI code (1327 mode 6): the rule of each goods cuts the goods-code
// element out of the code, the code length picks the rules that apply. The rules themselves are
// saved and deleted with bound values; a rule that goods use stays.
#include "MethodsFixture.h"

namespace {

// Seeds three rules and five goods that point to them by UDIBarCodeID, so that lookups can hit one
// goods, several or none. A lookup leaves its rows on QueryProvider of the admin session, where
// foundWare pulls them; the rule tests call SaveUDICodeRule and DeleteUDICodeRule by name and
// check the table itself.
class UdiLookupTest : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("udi")));
        admin = login(QStringLiteral("00000"), QString());
        // Rule 1: GS1 layout of 40 characters, (01) 3+14, (17) 19+6, (10) 27+6.
        // Rule 2: any length, the goods code in the first five characters.
        for (const char* sql : {
                 "INSERT INTO AAAACIL(IndexID, Name, CodeLength, WareCodeB, WareCodeE, ValidityDateB, ValidityDateE, "
                 "BatchNumberB, BatchNumberE) VALUES(1, 'GS1', 40, 3, 14, 19, 6, 27, 6), (2, 'short', 0, 1, 5, 0, 0, 0, 0), "
                 "(3, 'no goods code', 0, 0, 0, 1, 6, 0, 0)",
                 "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, BarCode, UDIBarCodeID) VALUES "
                 "('0000100001', '00001', 'M1', '注射器', '06901234567892', 1), "
                 "('0000100002', '00001', 'AB123', '纱布', '', 2), "
                 "('0000100003', '00001', 'M3', '导管', '06901234567892', 0), "
                 "('0000100004', '00001', 'M4', '缝线', '06900000000001', 1), "
                 "('0000100005', '00001', 'M5', '缝线二', '06900000000001', 1)",
             }) {
            // Each text is one statement, with the rules inserted before the goods that refer to
            // them. The error is read after the step, since that is what runs the insert.
            store::Stmt s(db->handle(), QString::fromUtf8(sql));
            s.step();
            ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
        }
    }

    // A failed assertion leaves only this helper; the test that called it goes on with the failure
    // recorded.
    void exec(const QString& sql)
    {
        store::Stmt s(db->handle(), sql);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    }

    // Reads what the last lookup left behind, so it has to follow that call directly. A missing
    // packet, a missing field and an empty row set all give an empty string; of several rows only
    // the first is read.
    QString foundWare()
    {
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        const wire::Packet p = admin->call(q).packet.value_or(wire::Packet{});
        const int i = p.fieldIndex(QStringLiteral("SelfID"));
        return i < 0 || p.rows.isEmpty() ? QString() : p.rows[0][i].toString();
    }
};

// In the 40-character code, start 3 and length 14 cut out 06901234567892, the barcode of M1. Rule
// 2 takes any length, so it cuts "AB123" from "AB123XYZ" and finds the goods by its CodeName.
TEST_F(UdiLookupTest, TheGoodsRuleCutsItsCodeOutOfTheScan)
{
    const struct {
        const char* name;
        const char* code;
        qint64 result;
        const char* ware;
    } cases[] = {
        {"GS1 code of another length", "0106901234567892172812311024A0011", -2, nullptr}, // rule 1 wants 40
        // M3 has the same barcode but no rule, so only M1 answers.
        {"GS1 code, 40 characters", "010690123456789217281231102401A0B1C2D3E4", 1, "0000100001"},
        {"goods code by the goods' code name", "AB123XYZ", 1, "0000100002"},
        {"two goods of the rule share the code", "010690000000000117281231102401A0B1C2D3E4", -2, nullptr},
        {"unknown device identifier", "010699999999999917281231102401A0B1C2D3E4", -2, nullptr},
        {"too short for any goods code", "A", -2, nullptr},
    };
    for (const auto& c : cases) {
        const wire::Reply r = call(*admin, 1327, {QString(), QString(), QStringLiteral("YY"), 6, QString(),
                                                  QString::fromLatin1(c.code), 0});
        EXPECT_EQ(code(r), c.result) << c.name;
        // The cases share one session, so this also shows that a lookup without a hit leaves no
        // row of an earlier hit. A null and an empty QString compare equal.
        EXPECT_EQ(foundWare(), QString::fromLatin1(c.ware ? c.ware : "")) << c.name;
    }
}

TEST_F(UdiLookupTest, ABarcodeLookupDoesNotCutUdiCodes)
{
    // Mode 1 takes the whole text: the GS1 string is no goods' barcode.
    const wire::Reply r = call(*admin, 1327, {QString(), QString(), QStringLiteral("YY"), 1, QString(),
                                              QStringLiteral("010690123456789217281231102401A0B1C2D3E4"), 0});
    // Under mode 6 the same 40 characters find M1, so the miss is due to the mode alone.
    EXPECT_EQ(code(r), -2);
}

// An ID of 0 adds a rule, any other updates that one. The fifteen positions get the distinct
// values 1 to 15, so a value bound to the wrong column can be noticed; the closing 0 is the place
// of the result.
QVariantList ruleArgs(qint64 id, const QString& name, const QString& memo)
{
    QVariantList a{id, name, memo, 0, 40};
    for (int i = 0; i < 15; ++i)
        a << i + 1;
    a << 0;
    return a;
}

TEST_F(UdiLookupTest, RulesAreSavedWithTheirTextsAsTyped)
{
    // Pasted into the statement, the quote would end the literal and the rest would run as a
    // DELETE. The name read back unchanged and the count of 4 (three seeded, one new) show that it
    // was taken as plain text.
    const QString quoted = QStringLiteral("O'Brien'); DELETE FROM AAAACIL; --");
    const qint64 id = code(named(*admin, QStringLiteral("SaveUDICodeRule"), ruleArgs(0, quoted, QStringLiteral("备注"))));
    ASSERT_GT(id, 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM AAAACIL WHERE IndexID = ?"), {id}).toString(), quoted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIL")).toInt(), 4);
    // 15 is the last of the numbered positions, so the whole run before it has not slipped.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SerialNumberE FROM AAAACIL WHERE IndexID = ?"), {id}).toInt(), 15);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodeLength FROM AAAACIL WHERE IndexID = ?"), {id}).toInt(), 40);
    // An update changes the same row and clears CanEnable.
    exec(QStringLiteral("UPDATE AAAACIL SET CanEnable = 1 WHERE IndexID = %1").arg(id));
    EXPECT_EQ(code(named(*admin, QStringLiteral("SaveUDICodeRule"), ruleArgs(id, QStringLiteral("新名"), QString()))), id);
    // CanEnable was set to 1 beforehand, so the 0 comes from the update and not from a default.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name || '/' || CanEnable FROM AAAACIL WHERE IndexID = ?"), {id}).toString(),
              QStringLiteral("新名/0"));

    const struct {
        const char* name;
        QVariantList args;
        qint64 result;
    } refused[] = {
        {"name over 50", ruleArgs(0, QString(51, QLatin1Char('n')), QString()), -3},
        {"memo over 200", ruleArgs(id, QStringLiteral("x"), QString(201, QLatin1Char('m'))), -3},
        {"no such rule", ruleArgs(999, QStringLiteral("x"), QString()), -2},
    };
    for (const auto& c : refused)
        EXPECT_EQ(code(named(*admin, QStringLiteral("SaveUDICodeRule"), c.args)), c.result) << c.name;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIL")).toInt(), 4);
    // The refused update carried the name "x"; the old one shows that nothing of it was written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM AAAACIL WHERE IndexID = ?"), {id}).toString(), QStringLiteral("新名"));
}

TEST_F(UdiLookupTest, ARuleInUseIsNotDeleted)
{
    // M1, M4 and M5 use rule 1. The refusal hands back the code and name of one of them in the
    // second and third values, which were sent empty.
    wire::Reply r = named(*admin, QStringLiteral("DeleteUDICodeRule"), {1, QString(), QString(), 0});
    EXPECT_EQ(code(r), -4);
    ASSERT_GE(r.args.size(), 3);
    EXPECT_EQ(r.args[1].toString() + QLatin1Char('|') + r.args[2].toString(), QStringLiteral("M1|注射器"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIL WHERE IndexID = 1")).toInt(), 1);
    // No goods points to rule 3, so it goes; deleting it again gives -2, as for a rule that does
    // not exist.
    EXPECT_EQ(code(named(*admin, QStringLiteral("DeleteUDICodeRule"), {3, QString(), QString(), 0})), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIL WHERE IndexID = 3")).toInt(), 0);
    EXPECT_EQ(code(named(*admin, QStringLiteral("DeleteUDICodeRule"), {3, QString(), QString(), 0})), -2);
}

} // namespace
