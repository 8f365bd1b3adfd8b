// The attached documents of bills over an in-process connection (30043, listed by 1082): files
// are added, read, renamed, listed and removed in their bill's folder under "Annex", folders are
// renamed after a save and dropped for a bill never saved; a client path that tries to leave its
// folder writes nothing outside it, and another edition is refused before anything is touched.
#include "MethodsFixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

const QString kEdition = QStringLiteral("QX");

class Attachments : public methodtest::SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(QStringLiteral("TovraQX0053")));
        admin = login(QStringLiteral("00000"), QString());
    }

    // Result code and the bytes that came back.
    std::pair<qint64, QByteArray> annex(const QString& command, const QString& path1, const QString& path2 = {},
                                        const QVariant& bytes = {}, const QString& edition = kEdition)
    {
        const wire::Reply r = call(*admin, 30043, {edition, command, path1, path2, bytes, 0});
        return {code(r), r.args.size() > 4 ? r.args[4].toByteArray() : QByteArray()};
    }

    QString dataDir() const { return tmp.filePath(QStringLiteral("data")); }

    // The listing of a bill's folder as the client asks for it: the server's base folder (1226)
    // and "\Annex\" + the folder.
    QVariant listing(const QString& folder)
    {
        const wire::Reply base = call(*admin, 1226, {0, QString()});
        const QString path = base.args.value(1).toString() + QStringLiteral("\\Annex\\") + folder;
        return call(*admin, 1082, {kEdition, path, QVariant()}).args.value(2);
    }

    QStringList listedNames(const QString& folder)
    {
        QStringList names;
        for (const QString& line : QString::fromUtf8(listing(folder).toByteArray()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            names << line.section(QLatin1Char('|'), 0, 0);
        return names;
    }

    // Every file below the data folder other than the account-set databases, relative to it; the
    // account set's attachment folder is "Annex" here, and who made a new bill's folder is left out.
    QString filesOutsideDatabases()
    {
        QStringList files;
        QDirIterator it(dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        const QString own = QStringLiteral("Annex/tovraqx0053/");
        while (it.hasNext()) {
            QString f = QDir(dataDir()).relativeFilePath(it.next());
            const bool database = !f.contains(QLatin1Char('/')) && f.contains(QLatin1String(".db"));
            if (f.startsWith(own + QStringLiteral(".owners/")))
                continue;
            if (f.startsWith(own))
                f = QStringLiteral("Annex/") + f.mid(own.size());
            if (!database && !f.startsWith(QLatin1String("Backup/")))
                files << f;
        }
        files.sort();
        return files.join(QLatin1Char(','));
    }

    std::unique_ptr<wire::Channel> admin;
};

TEST_F(Attachments, FilesAreAddedReadRenamedListedAndRemovedInTheirBillsFolder)
{
    const QString folder = QStringLiteral("#WS01__12345678");
    EXPECT_FALSE(listing(folder).isValid() && !listing(folder).toByteArray().isEmpty()) << "a folder not made yet";

    const QByteArray pdf("%PDF-1.4 合同");
    EXPECT_EQ(annex("[ADD]", "Annex\\" + folder + "\\合同.pdf", {}, pdf).first, 0);
    EXPECT_EQ(annex("[ADD]", "Annex\\" + folder + "\\价目.xls", {}, QByteArray("xls")).first, 0);
    EXPECT_EQ(listedNames(folder), (QStringList{"价目.xls", "合同.pdf"}));
    const auto got = annex("[GET]", "Annex\\" + folder + "\\合同.pdf");
    EXPECT_EQ(got.first, 0);
    EXPECT_EQ(got.second, pdf);

    // A memo travels in the name.
    EXPECT_EQ(annex("[REN]", "Annex\\" + folder + "\\合同.pdf", "Annex\\" + folder + "\\合同{盖章}.pdf").first, 0);
    EXPECT_EQ(listedNames(folder), (QStringList{"价目.xls", "合同{盖章}.pdf"}));
    EXPECT_EQ(annex("[REN]", "Annex\\" + folder + "\\合同.pdf", "Annex\\" + folder + "\\x.pdf").first, -1)
        << "the old name is gone";
    EXPECT_EQ(annex("[REN]", "Annex\\" + folder + "\\价目.xls", "Annex\\" + folder + "\\合同{盖章}.pdf").first, -1)
        << "a rename never replaces another attachment";
    EXPECT_EQ(annex("[GET]", "Annex\\" + folder + "\\价目.xls").second, QByteArray("xls"));

    EXPECT_EQ(annex("[DEL]", "Annex\\" + folder + "\\价目.xls").first, 0);
    EXPECT_EQ(annex("[DEL]", "Annex\\" + folder + "\\价目.xls").first, -1);
    EXPECT_EQ(annex("[GET]", "Annex\\" + folder + "\\价目.xls").first, -1);

    // Saved: the folder takes the bill's name; never saved: it goes with its files.
    const QString saved = QStringLiteral("@销售单_41");
    EXPECT_EQ(annex("[REND]", "Annex\\" + folder, "Annex\\" + saved).first, 0);
    EXPECT_EQ(listedNames(saved), QStringList{"合同{盖章}.pdf"});
    EXPECT_TRUE(listedNames(folder).isEmpty());
    EXPECT_EQ(annex("[ADD]", "Annex\\#WS01__2\\a.txt", {}, QByteArray("a")).first, 0);
    EXPECT_EQ(annex("[REND]", "Annex\\#WS01__2", "Annex\\" + saved).first, -1) << "no merge into a saved bill's folder";
    EXPECT_EQ(annex("[DELD]", "Annex\\#WS01__2").first, 0);
    EXPECT_EQ(filesOutsideDatabases(), "Annex/" + saved + "/合同{盖章}.pdf");

    // Every stored file is listed, whatever its name, with its date.
    for (const char* name : {"备份.part", ".隐藏.txt", "日志-journal"})
        EXPECT_EQ(annex("[ADD]", "Annex\\" + saved + "\\" + QString::fromUtf8(name), {}, QByteArray("x")).first, 0);
    EXPECT_EQ(listedNames(saved), (QStringList{".隐藏.txt", "合同{盖章}.pdf", "备份.part", "日志-journal"}));
    const QString line = QString::fromUtf8(listing(saved).toByteArray()).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(QDateTime::fromString(line.section(QLatin1Char('|'), 1), QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid())
        << line.toStdString();
}

TEST_F(Attachments, APathThatLeavesItsFolderWritesNothingOutsideIt)
{
    struct Case {
        const char* path;
        qint64 result;
        const char* storedAs; // below Annex, when written
    } cases[] = {
        {"Annex\\#b\\../../master.db", 0, "#b/.._.._master.db"},
        {"Annex\\#b\\a/b.txt", 0, "#b/a_b.txt"},
        {"Annex\\#b\\..", -1, nullptr},
        {"Annex\\#b\\.", -1, nullptr},
        {"Annex\\#b\\", -1, nullptr},
        {"Annex\\..\\x.txt", -1, nullptr},
        {"Annex\\#b\\..\\..\\x.txt", -1, nullptr},
        {"Annex\\#b\\sub\\x.txt", -1, nullptr},
        {"Backup\\#b\\x.txt", -1, nullptr},
        {"x.txt", -1, nullptr},
        {"", -1, nullptr},
    };
    QStringList expected;
    for (const Case& c : cases) {
        EXPECT_EQ(annex("[ADD]", QString::fromUtf8(c.path), {}, QByteArray("data")).first, c.result) << c.path;
        if (c.storedAs)
            expected << QStringLiteral("Annex/") + QString::fromUtf8(c.storedAs);
    }
    expected.sort();
    EXPECT_EQ(filesOutsideDatabases(), expected.join(QLatin1Char(',')));
    // Reading, renaming and removing keep to the same rule.
    EXPECT_EQ(annex("[GET]", "Annex\\#b\\..\\..\\TovraQX0053.db").first, -1);
    EXPECT_EQ(annex("[REN]", "Annex\\#b\\a_b.txt", "Annex\\..\\a.txt").first, -1);
    EXPECT_EQ(annex("[DEL]", "Annex\\..\\TovraQX0053.db").first, -1);
    EXPECT_EQ(annex("[DELD]", "Annex\\..").first, -1);
    EXPECT_EQ(annex("[REND]", "Annex\\#b", "Annex\\#c\\..").first, -1);
    EXPECT_TRUE(QFile::exists(dataDir() + QStringLiteral("/TovraQX0053.db")));
    EXPECT_EQ(filesOutsideDatabases(), expected.join(QLatin1Char(',')));
}

TEST_F(Attachments, AnotherEditionOrAnUnknownCommandTouchesNothing)
{
    EXPECT_EQ(annex("[ADD]", "Annex\\#e\\a.txt", {}, QByteArray("a"), QStringLiteral("YY")).first, -201);
    EXPECT_EQ(annex("[COPY]", "Annex\\#e\\a.txt", {}, QByteArray("a")).first, -1);
    EXPECT_EQ(filesOutsideDatabases(), QString());
    EXPECT_EQ(call(*admin, 1082, {QStringLiteral("YY"), dataDir(), QVariant()}).args.value(2).toInt(), -201);
}

} // namespace
