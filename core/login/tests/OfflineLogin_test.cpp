// The offline copy's own password check: what the workstation keeps after an online login.
#include "core/login/OfflineLogin.h"
#include "core/util/IniFile.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace offlinelogintest {

// Points YCB_HOME at a temporary folder for each test, so the kept passwords of one test are not
// seen by the next and the real workstation file stays untouched.
class OfflineLoginCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
    }
    void TearDown() override
    {
        // An empty saved value also means the variable was not set; the test run's own home is put
        // back then, so later tests do not use the deleted temporary folder.
        if (saved.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", saved);
    }
    // Reads the raw text past CheckOfflinePassword, with the same file name, section and key as
    // the code under test.
    QString stored(const QString& set, const QString& person)
    {
        return TIniFile(GetWorkstationFolder() + QStringLiteral("OfflineLogin.dat")).ReadString(set, person);
    }
    QTemporaryDir home;
    QByteArray saved;
};

TEST_F(OfflineLoginCheck, OnlyThePasswordLastAcceptedForThatCopyAndOperatorPasses)
{
    const QString set = QStringLiteral("QXMainOffline");
    // An empty password must not match an absent entry. This has to run before the first Remember
    // call.
    EXPECT_FALSE(CheckOfflinePassword(set, QStringLiteral("00001"), QString())) << "nothing kept yet";
    ASSERT_TRUE(RememberOfflinePassword(set, QStringLiteral("00001"), QStringLiteral("秘密1")));
    // An empty password is a valid one to keep: it gets its own salt and hash, which the table
    // below tells apart from having no entry.
    ASSERT_TRUE(RememberOfflinePassword(set, QStringLiteral("00002"), QString()));
    // The file holds no password, only a salted hash.
    EXPECT_FALSE(stored(set, QStringLiteral("00001")).contains(QStringLiteral("秘密1")));
    struct Case {
        const char* what;
        QString set, person, password;
        bool passes;
    };
    // The cases only read, so they share the two entries stored above. Each differs from a passing
    // case in copy, operator or password; the blank operator is refused before the file is opened.
    const Case cases[] = {
        {"the right password", set, QStringLiteral("00001"), QStringLiteral("秘密1"), true},
        {"a wrong password", set, QStringLiteral("00001"), QStringLiteral("秘密2"), false},
        {"an empty password for one who has one", set, QStringLiteral("00001"), QString(), false},
        {"another operator's password", set, QStringLiteral("00002"), QStringLiteral("秘密1"), false},
        {"an empty password kept as such", set, QStringLiteral("00002"), QString(), true},
        {"another copy", QStringLiteral("QXOtherOffline"), QStringLiteral("00001"), QStringLiteral("秘密1"), false},
        {"no operator", set, QString(), QStringLiteral("秘密1"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckOfflinePassword(c.set, c.person, c.password), c.passes) << c.what;

    // A new password accepted online replaces the old one.
    ASSERT_TRUE(RememberOfflinePassword(set, QStringLiteral("00001"), QStringLiteral("新密码")));
    EXPECT_TRUE(CheckOfflinePassword(set, QStringLiteral("00001"), QStringLiteral("新密码")));
    // Both writes use the same section and key, so the old hash is gone rather than kept beside
    // the new one.
    EXPECT_FALSE(CheckOfflinePassword(set, QStringLiteral("00001"), QStringLiteral("秘密1")));
}

TEST_F(OfflineLoginCheck, AKeptValueChangedByHandIsRefused)
{
    const QString set = QStringLiteral("QXMainOffline"), person = QStringLiteral("00001");
    ASSERT_TRUE(RememberOfflinePassword(set, person, QStringLiteral("pw")));
    const QStringList parts = stored(set, person).split(u'$');
    // Stops the test here if the format differs, as the forged values index parts 0 to 3.
    ASSERT_EQ(parts.size(), 4);
    // Each value breaks one rule of the check. An iteration count of 1 falls below the floor,
    // provided the configured factor is above 1, and 999999999 exceeds the limit of 10000000
    // before any hashing starts. The missing salt has 0 bytes where 8 are required, and 10 hex
    // digits give 5 bytes of hash instead of 32.
    const QStringList forged{
        QString(),
        QStringLiteral("plain"),
        QStringList{parts[0], QStringLiteral("1"), parts[2], parts[3]}.join(u'$'),         // made cheap
        QStringList{parts[0], QStringLiteral("999999999"), parts[2], parts[3]}.join(u'$'), // made endless
        QStringList{parts[0], parts[1], QString(), parts[3]}.join(u'$'),                    // no salt
        QStringList{parts[0], parts[1], parts[2], parts[3].left(10)}.join(u'$'),            // short hash
        QStringList{QStringLiteral("md5"), parts[1], parts[2], parts[3]}.join(u'$'),
    };
    for (const QString& value : forged) {
        TIniFile(GetWorkstationFolder() + QStringLiteral("OfflineLogin.dat")).WriteString(set, person, value);
        // The password is the right one throughout, so only the changed value can cause the
        // refusal.
        EXPECT_FALSE(CheckOfflinePassword(set, person, QStringLiteral("pw"))) << value.toStdString();
    }
}

} // namespace offlinelogintest
