// The checks every handler shares: the client's rule of the rights text, and the refusal each
// area gives a short argument list or a missing right (the texts clients and logs see).
#include "MethodsFixture.h"
#include "server/methods/MasterDataCommon.h"
#include "server/store/Password.h"

namespace {

const QString kAdmin = QStringLiteral("00000");
const QString kClerk = QStringLiteral("00001");
const QString kPassword = QStringLiteral("pw");

// Builds a rights text of 5000 zeros with one character changed. Positions count from 1 and string
// indexes from 0, hence the - 1; the position must lie between 1 and 5000.
QString textWith(int position, QChar ch)
{
    QString text(5000, QLatin1Char('0'));
    text[position - 1] = ch;
    return text;
}

TEST(MethodsCommon, ClientRuleOfTheRightsText)
{
    // Right f of kind k stands at position f * 7 + k: 3/2 at 23, 594/1 at 4159, 500/1 at 3501.
    // Function 0 would read position 1, and is refused although a 1 stands there; -1 is granted
    // without looking at the text. A position outside the text, such as -13 for function -2,
    // refuses.
    const struct {
        const char* name;
        QString user;
        QString text;
        int function, kind;
        bool granted;
    } cases[] = {
        {"a 1 at f x 7 + k grants", kClerk, textWith(3 * 7 + 2, QLatin1Char('1')), 3, 2, true},
        {"a 0 refuses", kClerk, textWith(3 * 7 + 2, QLatin1Char('0')), 3, 2, false},
        {"the neighbouring kind is another right", kClerk, textWith(3 * 7 + 2, QLatin1Char('1')), 3, 1, false},
        {"a blank at 4159 grants", kClerk, textWith(4159, QLatin1Char(' ')), 594, 1, true},
        {"a blank elsewhere refuses", kClerk, textWith(3 * 7 + 2, QLatin1Char(' ')), 3, 2, false},
        {"-1 is always held", kClerk, QString(), -1, 1, true},
        {"0 is never held", kClerk, QString(7, QLatin1Char('1')), 0, 1, false},
        {"past the end of the text refuses", kClerk, QString(10, QLatin1Char('1')), 500, 1, false},
        {"before the start refuses", kClerk, QString(10, QLatin1Char('1')), -2, 1, false},
        {"the administrator holds every right", kAdmin, QString(), 500, 1, true},
        {"the administrator holds right 0 too", kAdmin, QString(), 0, 1, true},
    };
    for (const auto& t : cases)
        EXPECT_EQ(server::md::rightsTextGrants(t.user, t.text, t.function, t.kind), t.granted) << t.name;
}

// The clerk's rights text grants nothing, so any right a handler asks of this operator is missing.
class SharedChecks : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("common")));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({kClerk, store::hashPassword(kPassword), methodtest::rightsText({})});
        ins.step();
        ASSERT_TRUE(ins.error().isEmpty());
        admin = login(kAdmin, QString());
    }
};

TEST_F(SharedChecks, EachAreaKeepsItsRefusalOfAShortArgumentList)
{
    // A case with a name is called by that name, one without by its number in disp. The texts are
    // compared in full because the handlers word them differently, some with the expected count
    // and some without.
    const struct {
        int disp;
        const char* name;
        int count;
        const char* error;
    } cases[] = {
        {3086, nullptr, 1, "malformed arguments: 2 expected"},
        {1162, nullptr, 2, "malformed arguments: 5 expected"},
        {1076, nullptr, 3, "malformed arguments of SrvGetBasicName: 7 expected"},
        {0, "SrvSourceBillList", 3, "malformed arguments of SrvSourceBillList"},
        {0, "SrvTimePromotionPrice", 3, "malformed arguments: SrvTimePromotionPrice takes 15"},
        {1182, nullptr, 3, "SrvSelectClassList takes 12 arguments"},
        {1182, nullptr, 13, "SrvSelectClassList takes 12 arguments"}, // the selection wants the count exactly
    };
    for (const auto& t : cases) {
        // All arguments are empty strings, since only their count matters here.
        const QVariantList args(t.count, QVariant(QString()));
        const wire::Reply r = t.name ? named(*admin, QString::fromLatin1(t.name), args) : call(*admin, t.disp, args);
        EXPECT_EQ(r.error, QString::fromLatin1(t.error)) << (t.name ? t.name : std::to_string(t.disp));
    }
}

TEST_F(SharedChecks, TheOptionsRightRefusesByTheClientsRule)
{
    auto clerk = login(kClerk, kPassword);
    const wire::Reply refused = call(*clerk, 3087, {QStringLiteral("SomeOption"), 1, QString(), 0});
    // The text names the operator, the function and the kind; 576/1 is position 576 * 7 + 1 = 4033
    // of the rights text.
    EXPECT_EQ(refused.error, QStringLiteral("operator 00001 lacks right 576/1"));
    // The same arguments pass for the administrator, who holds every right whatever the text says.
    EXPECT_EQ(code(call(*admin, 3087, {QStringLiteral("SomeOption"), 1, QString(), 0})), 0);
}

} // namespace
