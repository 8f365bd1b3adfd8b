#pragma once
// Goods, card and inspection pictures: kept as blobs in the account set or, with system option
// 180, uploaded to cloud object storage with only their public address kept. The storage
// settings (section "OSS" of the client ini: Endpoint, Bucket, AccessKeyID, AccessKeySecret)
// have no built-in values; without them nothing is uploaded.
#include <QtCore/QString>
#include <QtCore/QVariant>

class QImage;
class QLabel;
class TField;
struct TOssSettings;

namespace ycb {

TOssSettings ReadOssSettings();
// The account set's DATABASE_GUID + "/" + the file name.
QString OssObjectKey(const QString& fileName);
// Saves the picture in the staging folder, uploads it and removes the staged file; true with
// the public address when the upload succeeded.
bool UploadPictureToOss(const QImage& picture, const QString& fileName, QString& address);
bool UploadFileToOss(const QString& localFile, const QString& fileName, QString& address);
// True when a delete was sent. An address that does not start with the public base is sent
// whole as the key.
bool DeleteOssFile(const QString& address);
// The picture's bytes in `format` as a byte-array variant; null for an empty picture.
QVariant PictureToVariant(const QImage& picture, const char* format = "JPG");
// Shows the stored picture of a blob field: JPEG when its first byte is 0xFF, else any bitmap
// format; a picture that does not load leaves the image empty.
void LoadImageFromField(QLabel& image, const TField& field);
// "TovraOSSUPLoad/" in the temporary folder, created when missing.
QString OssStagingFolder();

} // namespace ycb
