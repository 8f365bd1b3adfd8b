#include "core/util/FileUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList zipNames(const QString& archive)
{
    QStringList names;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!z)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    names.sort();
    return names;
}

struct FilesFixture : ::testing::Test {
    QTemporaryDir tmp;
    QString p(const QString& rel) const { return tmp.filePath(rel); }
};

TEST_F(FilesFixture, DeleteFolderFilesKeepsSubFolders)
{
    put(p("f/a.txt"), "a");
    put(p("f/b"), "b");
    put(p("f/sub/c.txt"), "c");
    QFile::setPermissions(p("f/sub"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    DeleteFolderFiles(p("f"));
    EXPECT_FALSE(QFile::exists(p("f/a.txt")));
    EXPECT_FALSE(QFile::exists(p("f/b")));
    EXPECT_TRUE(QFile::exists(p("f/sub/c.txt")));
}

TEST_F(FilesFixture, ListFilesInTreeSubFoldersFirstThenTheFolder)
{
    put(p("t/z.apt"), "1");
    put(p("t/a/x.apt"), "2");
    put(p("t/a/deep/y.apt"), "3");
    put(p("t/b/w.txt"), "4");
    QStringList all;
    EXPECT_TRUE(ListFilesInTree(p("t"), "*.*", all));
    const QString root = QDir(p("t")).path() + '/';
    EXPECT_EQ(all, (QStringList{root + "a/x.apt", root + "a/deep/y.apt", root + "b/w.txt", root + "z.apt"}));
    QStringList apt;
    ListFilesInTree(p("t"), "*.apt", apt);
    EXPECT_EQ(apt.size(), 3);
}

TEST_F(FilesFixture, ZipSingleFileHasNoPathEvenWithStorePaths)
{
    put(p("src/deep/one.txt"), "one");
    bool done = false;
    EXPECT_TRUE(ZipFiles(p("src/deep/one.txt"), p("one.zip"), true, [&] { done = true; }));
    EXPECT_TRUE(done);
    EXPECT_EQ(zipNames(p("one.zip")), QStringList{"one.txt"});
}

TEST_F(FilesFixture, ZipFolderRoundTripWithPathsAndPassword)
{
    put(p("src/a.txt"), "alpha");
    put(p("src/sub/b.txt"), QByteArray(100000, 'b'));
    ASSERT_TRUE(ZipFiles(p("src/"), p("pack.zip"), true, {}, "secret"));
    EXPECT_EQ(zipNames(p("pack.zip")), (QStringList{"a.txt", "sub/b.txt"}));
    EXPECT_FALSE(UnzipFiles(p("pack.zip"), p("bad"), "wrong"));
    put(p("out/a.txt"), "old");
    ASSERT_TRUE(UnzipFiles(p("pack.zip"), p("out"), "secret"));
    EXPECT_EQ(get(p("out/a.txt")), QByteArray("alpha")) << "existing files are overwritten";
    EXPECT_EQ(get(p("out/sub/b.txt")), QByteArray(100000, 'b'));

    ASSERT_TRUE(ZipFiles(p("src/"), p("flat.zip"), false));
    EXPECT_EQ(zipNames(p("flat.zip")), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(FilesFixture, UnzipRefusesEntriesOutsideTheDestination)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(p("evil.zip")).constData(), ZIP_CREATE, &err);
    ASSERT_NE(z, nullptr);
    static const char data[] = "x";
    zip_file_add(z, "../escaped.txt", zip_source_buffer(z, data, 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    EXPECT_FALSE(UnzipFiles(p("evil.zip"), p("dest")));
    EXPECT_FALSE(QFile::exists(p("escaped.txt")));
    EXPECT_FALSE(UnzipFiles(p("missing.zip"), p("dest")));
}

TEST_F(FilesFixture, DeletePathRemovesFilesAndTrees)
{
    put(p("d/x/y.txt"), "y");
    put(p("file.txt"), "f");
    EXPECT_TRUE(DeletePath(p("d")));
    EXPECT_FALSE(QFileInfo::exists(p("d")));
    EXPECT_TRUE(DeletePath(p("file.txt")));
    EXPECT_FALSE(DeletePath(p("nothing")));
    EXPECT_FALSE(GetFileDateTime(p("nothing")).isValid());
}

// A one-file HTTP server on loopback that honours If-Modified-Since (or ignores it).
class FakeHttp {
public:
    QByteArray body = "new contents";
    QDateTime modified = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
    bool honourConditional = true;
    QList<QByteArray> requests;

    FakeHttp()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                buffer[s] += s->readAll();
                if (!buffer[s].contains("\r\n\r\n"))
                    return;
                answer(s, buffer.take(s));
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/files/pack.zip").arg(server.serverPort()); }

private:
    static QByteArray httpDate(const QDateTime& t)
    {
        return QLocale::c().toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
    }
    void answer(QTcpSocket* s, const QByteArray& request)
    {
        requests << request;
        static const QRegularExpression ims(QStringLiteral("If-Modified-Since: ([^\r]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
        const auto m = ims.match(QString::fromLatin1(request));
        QByteArray out;
        if (honourConditional && m.hasMatch()) {
            const QDateTime since = QLocale::c().toDateTime(m.captured(1).trimmed(),
                                                            QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
            QDateTime sinceUtc = since;
            sinceUtc.setTimeSpec(Qt::UTC);
            if (sinceUtc.isValid() && modified <= sinceUtc)
                out = "HTTP/1.1 304 Not Modified\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        if (out.isEmpty())
            out = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nLast-Modified: " + httpDate(modified) + "\r\nConnection: close\r\n\r\n" + body;
        s->write(out);
        s->disconnectFromHost();
    }
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffer;
};

TEST_F(FilesFixture, DownloadFetchesOnlyWhenTheServerFileIsNewer)
{
    FakeHttp http;
    DownloadResult r{};
    ASSERT_TRUE(DownloadFile(http.url(), p("dl"), "pack.zip", {}, &r));
    EXPECT_EQ(r, DownloadResult::Downloaded);
    EXPECT_EQ(get(p("dl/pack.zip")), http.body);
    EXPECT_FALSE(http.requests.last().contains("If-Modified-Since"));

    // The local copy now carries the server's time: as new as the server's, not fetched again.
    http.body = "changed but same time";
    EXPECT_TRUE(DownloadFile(http.url(), p("dl"), "pack.zip", {}, &r));
    EXPECT_EQ(r, DownloadResult::NotModified);
    EXPECT_TRUE(http.requests.last().contains("If-Modified-Since"));
    EXPECT_EQ(get(p("dl/pack.zip")), QByteArray("new contents"));

    // A server that ignores the condition: its Last-Modified still decides.
    http.honourConditional = false;
    EXPECT_TRUE(DownloadFile(http.url(), p("dl"), "pack.zip", {}, &r));
    EXPECT_EQ(r, DownloadResult::NotModified);
    EXPECT_EQ(get(p("dl/pack.zip")), QByteArray("new contents"));

    http.modified = http.modified.addDays(1);
    EXPECT_TRUE(DownloadFile(http.url(), p("dl"), "pack.zip", {}, &r));
    EXPECT_EQ(r, DownloadResult::Downloaded);
    EXPECT_EQ(get(p("dl/pack.zip")), QByteArray("changed but same time"));
}

TEST_F(FilesFixture, DownloadFailuresLeaveTheLocalFile)
{
    put(p("dl/pack.zip"), "local");
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    DownloadResult r{};
    EXPECT_FALSE(DownloadFile(QStringLiteral("http://127.0.0.1:%1/x").arg(port), p("dl"), "pack.zip", {}, &r));
    EXPECT_EQ(r, DownloadResult::Failed);
    EXPECT_EQ(get(p("dl/pack.zip")), QByteArray("local"));

    FakeHttp http;
    http.modified = QDateTime::currentDateTimeUtc().addDays(1);
    EXPECT_FALSE(DownloadFile(http.url(), p("dl"), "pack.zip", [](qint64, qint64) { return false; }, &r));
    EXPECT_EQ(r, DownloadResult::Failed) << "cancelled from the progress callback";
    EXPECT_EQ(get(p("dl/pack.zip")), QByteArray("local"));
}

TEST(Workstation, IdentityIsStableAndWellFormed)
{
    const QString code = GetWorkstationIdCode();
    EXPECT_EQ(code, GetWorkstationIdCode());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{20}$").match(code).hasMatch()) << code.toStdString();
    const QString ip = GetLocalIP();
    if (!ip.isEmpty())
        EXPECT_FALSE(QHostAddress(ip).isNull()) << ip.toStdString();
    EXPECT_FALSE(GetLocalComputerName().isEmpty());
}

} // namespace
