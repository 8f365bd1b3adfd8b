/*
 * Moves pictures between QImage, blob fields and cloud object storage. An upload from memory is
 * first written to a staging file and then takes the same path as a file upload, which builds the
 * key, sends the bytes and returns the public address. Uploads and deletes do nothing while the
 * system option is off, and the storage settings are read afresh for each request.
 */
#include "forms/gridutil/Pictures.h"

#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "core/util/ObjectStorage.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>

namespace ycb {

namespace {

const QString kOssSection = QStringLiteral("OSS");
constexpr int kCloudPictures = 180;

QString databaseGuid()
{
    // The session's value wins; the system parameter is asked only while the session has none.
    const QString cached = SessionSettings().DatabaseGuid;
    return cached.isEmpty() ? GetSysParam(QStringLiteral("DATABASE_GUID"), QString()) : cached;
}

} // namespace

TOssSettings ReadOssSettings()
{
    TOssSettings s;
    s.Endpoint = ReadClientIni(QStringLiteral("Endpoint"), QString(), kOssSection).trimmed();
    s.Bucket = ReadClientIni(QStringLiteral("Bucket"), QString(), kOssSection).trimmed();
    s.AccessKeyId = ReadClientIni(QStringLiteral("AccessKeyID"), QString(), kOssSection).trimmed();
    s.AccessKeySecret = ReadClientIni(QStringLiteral("AccessKeySecret"), QString(), kOssSection).trimmed();
    return s;
}

QString OssObjectKey(const QString& fileName)
{
    return databaseGuid() + QLatin1Char('/') + fileName;
}

QString OssStagingFolder()
{
    const QString folder = GetTempFolder() + QStringLiteral("TovraOSSUPLoad/");
    QDir().mkpath(folder);
    return folder;
}

bool UploadPictureToOss(const QImage& picture, const QString& fileName, QString& address)
{
    if (!SysOption(kCloudPictures))
        return false;
    const QString staged = OssStagingFolder() + fileName;
    // QImage picks the format from the suffix of the file name, so a name without a known image
    // suffix fails here and nothing is uploaded.
    const bool saved = picture.save(staged);
    const bool ok = saved && UploadFileToOss(staged, fileName, address);
    // Runs after success and failure alike, so a partly written or rejected picture does not stay
    // in the staging folder.
    if (QFileInfo::exists(staged))
        QFile::remove(staged);
    return ok;
}

bool UploadFileToOss(const QString& localFile, const QString& fileName, QString& address)
{
    if (!SysOption(kCloudPictures))
        return false;
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const TOssSettings settings = ReadOssSettings();
    const std::unique_ptr<TObjectStorage> storage = CreateObjectStorage(settings);
    const QString key = OssObjectKey(fileName);
    // The type comes from the suffix alone; the content is not examined.
    const QString type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    if (!storage || !storage->PutObject(key, file.readAll(), type))
        return false;
    // Written only after a successful upload; on every earlier return the caller's address keeps
    // its old value. DeleteOssFile takes the public base off again to get back to the key.
    address = settings.PublicBase() + key;
    return true;
}

bool DeleteOssFile(const QString& address)
{
    if (address.trimmed().isEmpty() || !SysOption(kCloudPictures))
        return false;
    const TOssSettings settings = ReadOssSettings();
    const std::unique_ptr<TObjectStorage> storage = CreateObjectStorage(settings);
    QString key = address;
    key.remove(settings.PublicBase());
    if (storage)
        storage->DeleteObject(key);
    return true;
}

QVariant PictureToVariant(const QImage& picture, const char* format)
{
    // Both failure paths return a null variant that still has the byte-array type, not an untyped
    // one.
    if (picture.isNull())
        return QVariant(QMetaType(QMetaType::QByteArray));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format))
        return QVariant(QMetaType(QMetaType::QByteArray));
    return bytes;
}

void LoadImageFromField(QLabel& image, const TField& field)
{
    const QByteArray bytes = field.Value().toByteArray();
    // An empty field returns before the label is touched, so it keeps what it showed; only bytes
    // that fail to decode clear it.
    if (bytes.isEmpty())
        return;
    QImage picture;
    // The cast matters where char is signed: there the byte 0xFF reads as -1 and would never equal
    // 0xFF.
    const bool jpeg = static_cast<unsigned char>(bytes.at(0)) == 0xFF;
    if (!(jpeg ? picture.loadFromData(bytes, "JPG") : picture.loadFromData(bytes))) {
        image.clear();
        return;
    }
    image.setPixmap(QPixmap::fromImage(picture));
}

} // namespace ycb
