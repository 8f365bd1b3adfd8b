#include "core/util/FileUtils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QSysInfo>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <zip.h>

#include <algorithm>

void DeleteFolderFiles(const QString& folder)
{
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : files)
        QFile::remove(dir.filePath(f));
}

QString FileNamePart(const QString& name, const QString& fallback)
{
    QString out = name;
    for (QChar& ch : out)
        if (ch.unicode() < 0x20 || ch == QChar(0x7F) || QStringView(u"/\\:*?\"<>|").contains(ch))
            ch = QLatin1Char('_');
    out.replace(QStringLiteral(".."), QStringLiteral("_"));
    qsizetype first = 0;
    qsizetype last = out.size();
    while (first < last && (out[first].isSpace() || out[first] == QLatin1Char('.')))
        ++first;
    while (last > first && (out[last - 1].isSpace() || out[last - 1] == QLatin1Char('.')))
        --last;
    out = out.mid(first, last - first);
    return out.isEmpty() ? fallback : out;
}

QDateTime GetFileDateTime(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    return info.lastModified().toLocalTime();
}

namespace {

void collectFolders(const QString& folder, QStringList& out)
{
    QDir dir(folder);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& s : subs) {
        const QString path = dir.filePath(s);
        out << path + '/';
        collectFolders(path, out);
    }
}

} // namespace

bool ListFilesInTree(const QString& folder, const QString& mask, QStringList& list)
{
    QStringList folders;
    collectFolders(folder, folders);
    folders << QDir(folder).path() + '/';
    // "*.*" means every file, also those without an extension.
    const QStringList filters = (mask == QLatin1String("*.*") || mask.isEmpty()) ? QStringList{"*"} : QStringList{mask};
    for (const QString& f : folders) {
        const QStringList files = QDir(f).entryList(filters, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : files)
            list << f + name;
    }
    return true;
}

namespace {

struct ZipCloser {
    zip_t* z = nullptr;
    ~ZipCloser()
    {
        if (z)
            zip_discard(z);
    }
};

bool addFile(zip_t* z, const QString& path, const QString& entryName, const QByteArray& password)
{
    zip_source_t* src = zip_source_file(z, QFile::encodeName(path).constData(), 0, -1);
    if (!src)
        return false;
    const zip_int64_t index = zip_file_add(z, entryName.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(src);
        return false;
    }
    if (!password.isEmpty()
        && zip_file_set_encryption(z, zip_uint64_t(index), ZIP_EM_AES_256, password.constData()) != 0)
        return false;
    return true;
}

} // namespace

bool ZipFiles(const QString& source, const QString& archive, bool storePaths,
              const std::function<void()>& done, const QString& password)
{
    const QByteArray pw = password.toUtf8();
    int err = 0;
    ZipCloser zc;
    zc.z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &err);
    if (!zc.z)
        return false;
    if (!source.endsWith('/')) {
        if (!QFileInfo(source).isFile() || !addFile(zc.z, source, QFileInfo(source).fileName(), pw))
            return false;
    } else {
        QStringList files;
        ListFilesInTree(source.chopped(1), QStringLiteral("*.*"), files);
        const QDir root(source);
        for (const QString& f : files) {
            const QString name = storePaths ? root.relativeFilePath(f) : QFileInfo(f).fileName();
            if (QFileInfo(f).absoluteFilePath() == QFileInfo(archive).absoluteFilePath())
                continue; // never pack the archive into itself
            if (!addFile(zc.z, f, name, pw))
                return false;
        }
    }
    if (zip_close(zc.z) != 0)
        return false;
    zc.z = nullptr;
    if (done)
        done();
    return true;
}

bool UnzipFiles(const QString& archive, const QString& destination, const QString& password)
{
    int err = 0;
    ZipCloser zc;
    zc.z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!zc.z)
        return false;
    if (!password.isEmpty())
        zip_set_default_password(zc.z, password.toUtf8().constData());
    const QDir dest(destination);
    const QString destRoot = QDir::cleanPath(dest.absolutePath()) + '/';
    const zip_int64_t count = zip_get_num_entries(zc.z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(zc.z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return false;
        QString name = QString::fromUtf8(raw);
        name.replace('\\', '/');
        const QString target = QDir::cleanPath(dest.absoluteFilePath(name));
        if (QDir::isAbsolutePath(name) || !(target + '/').startsWith(destRoot))
            return false;
        if (name.endsWith('/')) {
            QDir().mkpath(target);
            continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        zip_file_t* zf = zip_fopen_index(zc.z, zip_uint64_t(i), 0);
        if (!zf)
            return false;
        QSaveFile out(target);
        bool ok = out.open(QIODevice::WriteOnly);
        char buf[65536];
        zip_int64_t n = 0;
        while (ok && (n = zip_fread(zf, buf, sizeof buf)) > 0)
            ok = out.write(buf, n) == n;
        zip_fclose(zf);
        if (!ok || n < 0 || !out.commit())
            return false;
    }
    return true;
}

bool DeletePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    if (info.exists() || info.isSymLink())
        return QFile::remove(path);
    return false;
}

bool DownloadFile(const QString& url, const QString& folder, const QString& fileName,
                  const DownloadProgress& progress, DownloadResult* result, int timeoutMs)
{
    auto finish = [result](DownloadResult r) {
        if (result)
            *result = r;
        return r != DownloadResult::Failed;
    };
    const QString target = QDir(folder).filePath(fileName);
    const QDateTime localTime = QFileInfo::exists(target) ? QFileInfo(target).lastModified().toUTC() : QDateTime();

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (localTime.isValid())
        request.setHeader(QNetworkRequest::IfModifiedSinceHeader, localTime);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool cancelled = false;
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 got, qint64 total) {
        if (progress && !progress(got, total)) {
            cancelled = true;
            reply->abort();
        }
    });
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cancelled || reply->error() != QNetworkReply::NoError) {
        if (status == 304)
            return finish(DownloadResult::NotModified);
        return finish(DownloadResult::Failed);
    }
    if (status == 304)
        return finish(DownloadResult::NotModified);
    if (status != 200)
        return finish(DownloadResult::Failed);
    // A server that ignores If-Modified-Since still tells its file's time.
    const QDateTime serverTime = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime().toUTC();
    if (localTime.isValid() && serverTime.isValid() && serverTime <= localTime)
        return finish(DownloadResult::NotModified);
    QDir().mkpath(folder);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return finish(DownloadResult::Failed);
    out.write(reply->readAll());
    if (!out.commit())
        return finish(DownloadResult::Failed);
    if (serverTime.isValid()) {
        QFile f(target);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(serverTime, QFileDevice::FileModificationTime);
    }
    return finish(DownloadResult::Downloaded);
}

QString GetLocalIP()
{
    QString last;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& ni : interfaces) {
        const auto flags = ni.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : ni.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                last = e.ip().toString();
    }
    return last;
}

QString GetLocalComputerName() { return QSysInfo::machineHostName(); }

namespace {

QByteArray readSmallFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(4096).trimmed() : QByteArray();
}

QByteArray processorIdentity()
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray vendor, model;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.startsWith("vendor_id") && vendor.isEmpty())
            vendor = line.mid(line.indexOf(':') + 1).trimmed();
        else if (line.startsWith("model name") && model.isEmpty())
            model = line.mid(line.indexOf(':') + 1).trimmed();
        if (!vendor.isEmpty() && !model.isEmpty())
            break;
    }
    return vendor + '|' + model;
}

// The first physical adapter by name: virtual ones (bridges, containers) come and go.
QByteArray adapterAddress()
{
    auto interfaces = QNetworkInterface::allInterfaces();
    std::sort(interfaces.begin(), interfaces.end(),
              [](const QNetworkInterface& a, const QNetworkInterface& b) { return a.name() < b.name(); });
    for (const QNetworkInterface& ni : interfaces) {
        if (ni.flags() & QNetworkInterface::IsLoopBack)
            continue;
        const QString mac = ni.hardwareAddress();
        if (mac.isEmpty() || mac == QLatin1String("00:00:00:00:00:00"))
            continue;
        if (!QFileInfo::exists("/sys/class/net/" + ni.name() + "/device"))
            continue;
        return mac.toLatin1();
    }
    return {};
}

} // namespace

QString GetWorkstationIdCode()
{
    static const QString code = [] {
        QByteArray machine = readSmallFile(QStringLiteral("/etc/machine-id"));
        if (machine.isEmpty())
            machine = readSmallFile(QStringLiteral("/var/lib/dbus/machine-id"));
        QByteArray seed = machine + '|' + processorIdentity() + '|' + adapterAddress();
        if (machine.isEmpty())
            seed += '|' + QSysInfo::machineUniqueId() + '|' + QSysInfo::machineHostName().toUtf8();
        const QByteArray hash = QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
        return QString::fromLatin1(hash.toHex().left(20)).toUpper();
    }();
    return code;
}
