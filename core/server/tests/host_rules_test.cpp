/*
 * Checks how the text typed for a server becomes connection settings, and which defaults a new
 * TDataModule1 has. IsDottedAddress tells addresses from names, ApplyHostText uses that difference
 * to fill Host or Address, and ApplyServerText first splits off a port. No connection is opened.
 */
#include "core/server/DataModule.h"

#include <gtest/gtest.h>

// This is a test of shape and not of validity: exactly three dots, and otherwise digits or commas.
// The ranges of the numbers play no part in it.
TEST(HostRules, DottedAddressNeedsOnlyDigitsCommasAndThreeDots)
{
    const struct {
        const char16_t* text;
        bool dotted;
    } cases[] = {
        {u"192.168.1.10", true},
        {u"10.0.0.1", true},
        {u"1,2.3.4.5", true},     // commas are allowed characters
        {u"192.168.1", false},    // two dots
        {u"1.2.3.4.5", false},    // four dots
        {u"192.168.1.a", false},
        {u"my-server", false},
        {u" 1.2.3.4", false},     // a blank is another character
        {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDottedAddress(QString::fromUtf16(c.text)), c.dotted) << QString::fromUtf16(c.text).toStdString();
}

TEST(HostRules, HostTextGoesToHostNameOrAddress)
{
    // Only the Chinese text for the local computer allows the embedded server; "localhost" typed
    // by hand is an ordinary host name. "192.168.1" has too few dots for an address and so ends up
    // as a name.
    const struct {
        const char16_t* text;
        const char* host;
        const char* address;
        bool embedded;
    } cases[] = {
        {u"本地计算机", "Localhost", "", true},
        {u"192.168.1.10", "", "192.168.1.10", false},
        {u"nubo-server", "nubo-server", "", false},
        {u"srv01.example", "srv01.example", "", false},
        {u"192.168.1", "192.168.1", "", false},
        {u"localhost", "localhost", "", false},
    };
    for (const auto& c : cases) {
        TSocketConnection conn;
        // An address left from earlier must be cleared when a name is applied, or the connection
        // would hold both.
        conn.SetAddress(QStringLiteral("9.9.9.9"));
        // Starts as the opposite of the expected value, so the check fails if ApplyHostText leaves
        // the flag alone.
        conn.AllowEmbedded = !c.embedded;
        ApplyHostText(conn, QString::fromUtf16(c.text));
        const std::string what = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(conn.Host(), QLatin1String(c.host)) << what;
        EXPECT_EQ(conn.Address(), QLatin1String(c.address)) << what;
        EXPECT_EQ(conn.AllowEmbedded, c.embedded) << what;
    }
}

TEST(HostRules, ServerTextSplitsAtTheColon)
{
    // Blanks around both parts are dropped. The port text is kept as typed even when it is no
    // usable port: "99999" is above 65535, so Port falls back to 211 while ServerPortText still
    // says "99999".
    const struct {
        const char16_t* text;
        const char16_t* host;
        const char* portText;
        int port;
    } cases[] = {
        {u"srv:3000", u"srv", "3000", 3000},
        {u"srv:abc", u"srv", "abc", 211},
        {u" srv : 212 ", u"srv", "212", 212},
        {u"本地计算机:8211", u"本地计算机", "8211", 8211},
        {u"srv:", u"srv", "", 211},
        {u"srv:99999", u"srv", "99999", 211},
        {u"srv", u"srv", "7", 5000},          // no colon: the port is left as it was
        {u"10.1.2.3", u"10.1.2.3", "7", 5000},
    };
    for (const auto& c : cases) {
        TDataModule1 dm;
        // 7 and 5000 differ from the default 211, so a port that was left alone can be told from
        // one that was reset.
        dm.ServerPortText = QStringLiteral("7");
        dm.ComConnect.Port = 5000;
        dm.ApplyServerText(QString::fromUtf16(c.text));
        const std::string what = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(dm.ServerHost, QString::fromUtf16(c.host)) << what;
        EXPECT_EQ(dm.ServerPortText, QLatin1String(c.portText)) << what;
        EXPECT_EQ(dm.ComConnect.Port, c.port) << what;
    }
}

TEST(HostRules, DataModuleStartsWithTheDefaults)
{
    TDataModule1 dm;
    // The global pointer refers to the new module as soon as its constructor has returned.
    EXPECT_EQ(DataModule1, &dm);
    EXPECT_EQ(dm.ComConnect.Host(), QLatin1String("localhost"));
    EXPECT_EQ(dm.ComConnect.Port, 211);
    EXPECT_EQ(dm.ComConnect.Tag, 3);
    EXPECT_EQ(dm.TradeCode, QLatin1String("QX"));
    EXPECT_EQ(dm.ServerPortText, QLatin1String("211"));
    EXPECT_EQ(dm.ReconnectFailures, 0);
    EXPECT_TRUE(dm.QueryDataSet.Filtered());
    EXPECT_EQ(dm.QueryDataSet2.ProviderName, QLatin1String("QueryProvider2"));
    // The local dataset is wired to the module's own local connection, not to ComConnect.
    EXPECT_EQ(dm.LocalDataSet.RemoteServer, &dm.LocalConnect);
    SetAccountDBName(QStringLiteral("TovraQX0001"));
    EXPECT_EQ(GetAccountDBName(), QLatin1String("TovraQX0001"));
}
