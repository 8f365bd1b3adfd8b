// The SQLite text the translator writes, and the fragments server methods splice into queries.
#include "server/tsql/Program.h"
#include "server/tsql/Translate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct TextCase {
    const char* what;
    const char* tsql;
    const char* sqlite; // the first statement
};

TEST(TsqlTranslate, RulesHoldInsideNestedExpressionsStringsAndNames)
{
    const TextCase cases[] = {
        {"brackets, N'' and dbo. prefixes", "select Name from dbo.[My Table] where [Order] = N'x''y'",
         "SELECT Name FROM \"My Table\" WHERE \"Order\" = 'x''y'"},
        {"keywords of SQLite used as names are quoted", "SELECT Limit, do.x FROM T do", "SELECT \"Limit\", \"do\".x FROM T \"do\""},
        {"words that look like SQL inside a string stay", "SELECT 'SELECT TOP 1 a + b FROM [t]' AS s",
         "SELECT 'SELECT TOP 1 a + b FROM [t]' AS s"},
        {"ISNULL and TOP inside a subquery of a CASE", "SELECT CASE WHEN ISNULL((SELECT TOP 1 a FROM t ORDER BY a), 0) > 1 THEN 1 END",
         "SELECT CASE WHEN IFNULL((SELECT a FROM t ORDER BY a LIMIT 1), 0) > 1 THEN 1 END"},
        {"text + text inside function arguments", "SELECT LEFT('a' + 'b', 1)", "SELECT substr('a' || 'b', 1, 1)"},
        {"+ of unknown types", "SELECT a + b FROM t", "SELECT ycb_add(a, b) FROM t"},
        {"precedence survives", "SELECT (1 + 2) * 3, 1 - (2 - 3), NOT (a = 1 OR b = 2) FROM t",
         "SELECT (1 + 2) * 3, 1 - (2 - 3), NOT (a = 1 OR b = 2) FROM t"},
        {"LEN of a constant folds", "SELECT x FROM t WHERE LEFT(x, LEN('00001')) = '00001'",
         "SELECT x FROM t WHERE substr(x, 1, 5) = '00001'"},
        {"DELETE without FROM", "DELETE AAAACIL WHERE IndexID=3", "DELETE FROM AAAACIL WHERE IndexID = 3"},
        {"INSERT without INTO", "INSERT [t] ([a]) SELECT 1", "INSERT INTO t (a) SELECT 1"},
        {"temporary tables", "SELECT a INTO #T FROM t", "CREATE TEMP TABLE \"#T\" AS SELECT a FROM t"},
        {"alias = expression", "SElect li_count=count(*) from t", "SELECT count(*) AS li_count FROM t"},
        {"!< and !>", "SELECT 1 WHERE 1 !< 2 AND 2 !> 1", "SELECT 1 WHERE 1 >= 2 AND 2 <= 1"},
    };
    for (const TextCase& c : cases) {
        QStringList out;
        QString err;
        ASSERT_TRUE(tsql::translate(QString::fromUtf8(c.tsql), &out, &err)) << c.what << ": " << err.toStdString();
        ASSERT_FALSE(out.isEmpty()) << c.what;
        EXPECT_EQ(out.first().toStdString(), c.sqlite) << c.what;
    }
}

struct ConditionCase {
    const char* fragment;
    const char* condition; // nullptr: refused
};

TEST(TsqlTranslate, ConditionFragmentsAreOneCondition)
{
    const ConditionCase cases[] = {
        {" AND A.CarID = 56 AND ApplyBillID = 0 ", "(A.CarID = 56 AND ApplyBillID = 0)"},
        {"A.ParentID LIKE '1%' OR A.ParentID LIKE '2%'", "(A.ParentID LIKE '1%' OR A.ParentID LIKE '2%')"},
        {" And (A.CodeName Like '%老王''s%' or VinNumber Like '%x%')", "(A.CodeName LIKE '%老王''s%' OR VinNumber LIKE '%x%')"},
        {" AND BillID NOT IN (SELECT RepairBillID FROM T WHERE Code = 'W')", "(BillID NOT IN (SELECT RepairBillID FROM T WHERE Code = 'W'))"},
        {"1=1) OR (1=1", nullptr},
        {"1=1; DELETE FROM G", nullptr},
        {"1=1 -- and the rest", "(1 = 1)"},
        {"", nullptr},
    };
    for (const ConditionCase& c : cases) {
        QString cond, err;
        const bool ok = tsql::translateCondition(QString::fromUtf8(c.fragment), &cond, &err);
        if (!c.condition) {
            EXPECT_FALSE(ok) << c.fragment << " gave " << cond.toStdString();
            continue;
        }
        ASSERT_TRUE(ok) << c.fragment << ": " << err.toStdString();
        EXPECT_EQ(cond.toStdString(), c.condition);
    }
}

TEST(TsqlTranslate, IdListsAndTableTexts)
{
    QList<qint64> ids;
    EXPECT_TRUE(tsql::parseIdList(QStringLiteral("105,233, 4071"), &ids));
    EXPECT_EQ(ids, (QList<qint64>{105, 233, 4071}));
    EXPECT_TRUE(tsql::parseIdList(QString(), &ids));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_FALSE(tsql::parseIdList(QStringLiteral("1,2) OR (1=1"), &ids));
    EXPECT_EQ(tsql::tableTextQuery(QStringLiteral("[AAAAAFH]")), QStringLiteral("SELECT * FROM [AAAAAFH]"));
}

} // namespace

// The translation cache is keyed by the whole text: texts that differ in one code unit anywhere,
// in case only, or only in a character beyond the Latin range must each get their own.
TEST(TsqlTranslate, CachedTranslationsBelongToTheirOwnText)
{
    const char* texts[] = {
        "SELECT 1 AS a", "SELECT 1 AS b", "select 1 AS a", "SELECT 1 AS a ",
        "SELECT 'x' AS aaaaaaaa1", "SELECT 'x' AS aaaaaaaa2", // differ past the first word
        "SELECT N'甲' AS c", "SELECT N'乙' AS c",
        "SELECT 1 AS abcdefgh", "SELECT 1 AS abcdefgi", // differ in the last whole word
    };
    tsql::clearProgramCache();
    for (int round = 0; round < 2; ++round) {
        for (const char* t : texts) {
            const QString text = QString::fromUtf8(t);
            const auto cached = tsql::cachedProgram(text, nullptr, nullptr);
            const auto fresh = tsql::compile(text, nullptr, nullptr);
            ASSERT_EQ(cached->ops.size(), fresh->ops.size()) << t;
            ASSERT_FALSE(cached->ops.empty()) << t;
            EXPECT_EQ(cached->ops[0].sql, fresh->ops[0].sql) << t << " round " << round;
        }
    }
    // A repeated text is the same translation, not a new one.
    EXPECT_EQ(tsql::cachedProgram(QStringLiteral("SELECT 1 AS a"), nullptr, nullptr),
              tsql::cachedProgram(QStringLiteral("SELECT 1 AS a"), nullptr, nullptr));
}

// A client that sends ever new long texts, or one very large text, must not make the server keep
// them: both cache levels stay within their bytes, and what they still hold is served from them.
TEST(TsqlTranslate, TranslationCachesAreBoundedByBytes)
{
    tsql::clearProgramCache();
    auto longText = [](int i, qsizetype size) {
        const QString head = QStringLiteral("SELECT %1 AS n, '").arg(i);
        const QString tail = QStringLiteral("' AS pad");
        return head + QString(size - head.size() - tail.size(), u'x') + tail;
    };
    const size_t limit = tsql::kProgramCacheBytes;
    QString last;
    std::shared_ptr<const tsql::Program> lastProg;
    size_t most = 0;
    for (int i = 0; i < 600; ++i) {
        last = longText(i, tsql::kMaxCachedText);
        lastProg = tsql::cachedProgram(last, nullptr, nullptr);
        ASSERT_TRUE(lastProg->error.isEmpty()) << lastProg->error.toStdString();
        const tsql::ProgramCacheUse u = tsql::programCacheUse();
        ASSERT_LE(u.sharedBytes, limit) << "after text " << i;
        ASSERT_LE(u.threadBytes, limit) << "after text " << i;
        most = std::max(most, u.sharedBytes);
    }
    // the texts did fill the cache up to its bound (600 of them hold well over it) and were kept
    EXPECT_GT(most, limit / 2);
    EXPECT_EQ(tsql::cachedProgram(last, nullptr, nullptr), lastProg);
    EXPECT_TRUE(lastProg->ops.at(0).sql.endsWith(QStringLiteral("xxx' AS pad")));

    // A text past the cached length is translated each time and leaves nothing behind.
    for (const qsizetype size : {tsql::kMaxCachedText + 1, qsizetype(8) << 20}) {
        const tsql::ProgramCacheUse before = tsql::programCacheUse();
        const QString big = longText(-1, size);
        const auto first = tsql::cachedProgram(big, nullptr, nullptr);
        const auto again = tsql::cachedProgram(big, nullptr, nullptr);
        ASSERT_TRUE(first->error.isEmpty()) << first->error.toStdString();
        EXPECT_NE(first, again) << size;
        EXPECT_EQ(first->ops.at(0).sql, again->ops.at(0).sql);
        const tsql::ProgramCacheUse after = tsql::programCacheUse();
        EXPECT_EQ(after.sharedBytes, before.sharedBytes) << size;
        EXPECT_EQ(after.threadBytes, before.threadBytes) << size;
    }
    tsql::clearProgramCache();
    EXPECT_EQ(tsql::programCacheUse().sharedBytes, 0u);
    EXPECT_EQ(tsql::programCacheUse().threadBytes, 0u);
}
