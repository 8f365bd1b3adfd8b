#include "core/util/IniFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct IniFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(IniFixture, SectionsAndKeysIgnoreLetterCase)
{
    writeFile(path("c.dat"), "[ClientConfig]\r\nSERVERNAME=host:212\r\nWidth = 640 \r\n");
    TIniFile ini(path("c.dat"));
    EXPECT_EQ(ini.ReadString(u("clientconfig"), u("servername"), u("x")), u("host:212"));
    EXPECT_EQ(ini.ReadInteger(u("CLIENTCONFIG"), u("width"), 0), 640);
    ini.WriteString(u("CLIENTconfig"), u("ServerName"), u("other"));
    EXPECT_EQ(ini.ReadSections(), QStringList{u("ClientConfig")}) << "no second section";
    EXPECT_EQ(ini.ReadSection(u("ClientConfig")), (QStringList{u("SERVERNAME"), u("Width")}));
}

TEST_F(IniFixture, TypedReadsFallBackToDefaults)
{
    writeFile(path("t.ini"), "[S]\nint=12\nneg=-3\nhex=$1F\nbad=12a\nempty=\n"
                             "yes=True\nlower=true\none=1\nno=False\nf=2.5\n");
    TIniFile ini(path("t.ini"));
    const struct { const char* key; int def; int out; } ints[] = {
        {"int", 0, 12}, {"neg", 0, -3}, {"hex", 0, 31}, {"bad", 7, 7}, {"empty", 5, 5}, {"missing", 9, 9},
    };
    for (const auto& c : ints)
        EXPECT_EQ(ini.ReadInteger(u("S"), u(c.key), c.def), c.out) << c.key;
    const struct { const char* key; bool def; bool out; } bools[] = {
        {"yes", false, true}, {"lower", true, false}, {"one", true, false}, {"no", true, false},
        {"missing", true, true}, {"missing", false, false}, {"empty", true, false},
    };
    for (const auto& c : bools)
        EXPECT_EQ(ini.ReadBool(u("S"), u(c.key), c.def), c.out) << c.key;
    EXPECT_EQ(ini.ReadFloat(u("S"), u("f"), 0), 2.5);
    EXPECT_EQ(ini.ReadFloat(u("S"), u("bad"), 1.5), 1.5);
    EXPECT_EQ(ini.ReadString(u("S"), u("empty"), u("def")), u("")) << "an empty value is not missing";
}

TEST_F(IniFixture, RoundTripKeepsUnknownKeysAndComments)
{
    writeFile(path("WinGrid.Dat"), u("; kept comment\n[销售单]\nCol1=80\nOther=保留\n\n[Second]\nx=1\n").toUtf8());
    {
        TIniFile ini(path("WinGrid.Dat"));
        EXPECT_TRUE(ini.WriteString(u("销售单"), u("Col1"), u("120")));
        EXPECT_TRUE(ini.WriteBool(u("销售单"), u("Fixed"), true));
        EXPECT_TRUE(ini.WriteInteger(u("New"), u("n"), 3));
    }
    const QString text = QString::fromUtf8(readFile(path("WinGrid.Dat")));
    EXPECT_TRUE(text.startsWith(u("; kept comment\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("Other=保留"))) << "stored as UTF-8, unknown key kept";
    EXPECT_TRUE(text.contains(u("Fixed=True\n\n[Second]"))) << "new key before the blank line";
    TIniFile again(path("WinGrid.Dat"));
    EXPECT_EQ(again.ReadString(u("销售单"), u("Col1")), u("120"));
    EXPECT_TRUE(again.ReadBool(u("销售单"), u("fixed"), false));
    EXPECT_EQ(again.ReadInteger(u("new"), u("N"), 0), 3);
    EXPECT_EQ(again.ReadString(u("second"), u("x")), u("1"));
}

TEST_F(IniFixture, EraseSectionAndDeleteKey)
{
    TIniFile ini(path("m.dat"));
    ini.WriteString(u("A"), u("k1"), u("1"));
    ini.WriteString(u("A"), u("k2"), u("2"));
    ini.WriteString(u("B"), u("k"), u("b"));
    ini.DeleteKey(u("a"), u("K1"));
    EXPECT_EQ(ini.ReadSection(u("A")), QStringList{u("k2")});
    ini.EraseSection(u("a"));
    TIniFile again(path("m.dat"));
    EXPECT_FALSE(again.SectionExists(u("A")));
    EXPECT_EQ(again.ReadString(u("B"), u("k")), u("b"));
    EXPECT_TRUE(again.ReadSection(u("A")).isEmpty());
}

TEST_F(IniFixture, BatchedWritesNeedUpdateFile)
{
    TIniFile ini(path("p.dat"), false);
    ini.WriteString(u("S"), u("k"), u("v"));
    EXPECT_FALSE(QFile::exists(path("p.dat")));
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(TIniFile(path("p.dat")).ReadString(u("S"), u("k")), u("v"));
}

TEST_F(IniFixture, MissingOrUnreadableFilesGiveDefaults)
{
    TIniFile missing(path("none.dat"));
    EXPECT_EQ(missing.ReadString(u("S"), u("k"), u("def")), u("def"));
    EXPECT_EQ(missing.ReadInteger(u("S"), u("k"), 4), 4);
    EXPECT_TRUE(missing.ReadSections().isEmpty());

    writeFile(path("locked.dat"), "[S]\nk=v\n");
    QFile::setPermissions(path("locked.dat"), QFileDevice::Permissions());
    TIniFile locked(path("locked.dat"));
    if (!QFile(path("locked.dat")).open(QIODevice::ReadOnly)) // root reads anything
        EXPECT_EQ(locked.ReadString(u("S"), u("k"), u("def")), u("def"));

    // A folder in place of the file: nothing to read, nothing written, no crash.
    QDir(dir.path()).mkdir(u("adir"));
    TIniFile folder(path("adir"));
    EXPECT_EQ(folder.ReadString(u("S"), u("k"), u("d")), u("d"));
    EXPECT_FALSE(folder.WriteString(u("S"), u("k"), u("v")));
}

TEST_F(IniFixture, ValuesWithLineBreaksStayOneEntry)
{
    TIniFile ini(path("n.dat"));
    ini.WriteString(u("S"), u("k"), u("a\nb=c"));
    TIniFile again(path("n.dat"));
    EXPECT_EQ(again.ReadSection(u("S")), QStringList{u("k")});
    EXPECT_EQ(again.ReadString(u("S"), u("k")), u("a b=c"));
}

TEST(WorkstationFolder, FromEnvironmentOrHome)
{
    const QByteArray saved = qgetenv("YCB_HOME");
    qputenv("YCB_HOME", "/tmp/ycb-home-x");
    EXPECT_EQ(GetWorkstationFolder(), u("/tmp/ycb-home-x/"));
    qunsetenv("YCB_HOME");
    EXPECT_EQ(GetWorkstationFolder(), QDir::homePath() + u("/.local/share/yichebao/"));
    if (!saved.isEmpty())
        qputenv("YCB_HOME", saved);
}

} // namespace
