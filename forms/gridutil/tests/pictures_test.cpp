// Pictures: uploads and deletes go to the object storage only with option 180 and use the
// account set's GUID in the key; pictures become blob values and come back from blob fields.
#include "forms/gridutil/Pictures.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "core/util/ObjectStorage.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ycb;

namespace {

// Kept apart from the storage object, so the record can still be read after a storage made by the
// factory is gone.
struct Recorded {
    int created = 0;
    QStringList puts, deletes;
    bool accept = true;
};

struct FakeStorage : TObjectStorage {
    explicit FakeStorage(Recorded* r) : rec(r) {}
    bool PutObject(const QString& key, const QByteArray& data, const QString&) override
    {
        // Notes the key and then 1 if data came with it or 0 if it was empty, so an upload of an
        // empty file would show.
        rec->puts << key + QStringLiteral(" ") + QString::number(data.size() > 0);
        return rec->accept;
    }
    bool DeleteObject(const QString& key) override
    {
        rec->deletes << key;
        return true;
    }
    Recorded* rec;
};

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old home is saved and the temporary one set before the settings are written;
        // TearDown puts the old one back.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        WriteClientIni(QStringLiteral("Endpoint"), QStringLiteral("oss.example.com"), QStringLiteral("OSS"));
        WriteClientIni(QStringLiteral("Bucket"), QStringLiteral("bkt"), QStringLiteral("OSS"));
        WriteClientIni(QStringLiteral("AccessKeyID"), QStringLiteral("id"), QStringLiteral("OSS"));
        WriteClientIni(QStringLiteral("AccessKeySecret"), QStringLiteral("secret"), QStringLiteral("OSS"));
        SessionSettings().DatabaseGuid = QStringLiteral("{GUID-1}");
        // The factory captures this fixture, so it must not outlive the test; TearDown installs
        // the previous one again. The count shows whether a storage was asked for at all.
        previous = SetObjectStorageFactory([this](const TOssSettings& s) {
            ++rec.created;
            EXPECT_EQ(s.Bucket, QStringLiteral("bkt"));
            return std::make_unique<FakeStorage>(&rec);
        });
        picture = QImage(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
    }
    void TearDown() override
    {
        SetObjectStorageFactory(previous);
        // The option and the GUID are shared by the whole process, so one left set would change
        // the tests that follow.
        SetSysOption(180, false);
        SessionSettings().DatabaseGuid.clear();
        // An empty saved value means that no home was set, and the home from YCB_TEST_HOME is used
        // in its place.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    QTemporaryDir home;
    QByteArray savedHome;
    TObjectStorageFactory previous;
    Recorded rec;
    QImage picture;
};

TEST_F(Pictures, NothingGoesOutWithoutTheOption)
{
    // A preset value shows that a refused upload leaves the caller's address as it was. The count
    // of 0 below shows that the option is tested before a storage is created.
    QString address = QStringLiteral("kept");
    EXPECT_FALSE(UploadPictureToOss(picture, QStringLiteral("a.png"), address));
    EXPECT_FALSE(UploadFileToOss(QStringLiteral("/etc/hostname"), QStringLiteral("a.png"), address));
    EXPECT_FALSE(DeleteOssFile(QStringLiteral("http://bkt.oss.example.com/x")));
    EXPECT_EQ(address, QStringLiteral("kept"));
    EXPECT_EQ(rec.created, 0);
}

TEST_F(Pictures, UploadAndDeleteByAddress)
{
    SetSysOption(180, true);
    EXPECT_EQ(OssObjectKey(QStringLiteral("{F}.png")), QStringLiteral("{GUID-1}/{F}.png"));
    QString address;
    ASSERT_TRUE(UploadPictureToOss(picture, QStringLiteral("{F}.png"), address));
    // The address is made of the bucket, the endpoint and the key: bkt, oss.example.com and
    // {GUID-1}/{F}.png.
    EXPECT_EQ(address, QStringLiteral("http://bkt.oss.example.com/{GUID-1}/{F}.png"));
    EXPECT_EQ(rec.puts, QStringList({QStringLiteral("{GUID-1}/{F}.png 1")}));
    EXPECT_FALSE(QFileInfo::exists(OssStagingFolder() + QStringLiteral("{F}.png"))); // the staged file is gone

    rec.accept = false;
    // Emptied first, so the address of the earlier upload cannot be mistaken for a result of the
    // refused one.
    address.clear();
    EXPECT_FALSE(UploadPictureToOss(picture, QStringLiteral("{G}.png"), address));
    EXPECT_EQ(address, QString());

    // An address in the own bucket is cut down to its key. A foreign one is passed on whole as the
    // key, and a blank one is refused without a call, so two deletes are recorded.
    EXPECT_TRUE(DeleteOssFile(QStringLiteral("http://bkt.oss.example.com/{GUID-1}/{F}.png")));
    EXPECT_TRUE(DeleteOssFile(QStringLiteral("https://elsewhere/p.png")));
    EXPECT_FALSE(DeleteOssFile(QStringLiteral("   ")));
    EXPECT_EQ(rec.deletes, QStringList({QStringLiteral("{GUID-1}/{F}.png"), QStringLiteral("https://elsewhere/p.png")}));
}

TEST_F(Pictures, BlobsBothWays)
{
    EXPECT_TRUE(PictureToVariant(QImage()).isNull());
    const QByteArray jpeg = PictureToVariant(picture).toByteArray();
    ASSERT_GE(jpeg.size(), 2);
    // JPEG data begins with the byte FF. The cast is needed because a signed char would give -1,
    // which is not equal to 255.
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    wire::Packet p;
    p.fields.append({QStringLiteral("UserImage"), wire::FieldType::Blob, 0});
    // One record for each case: a JPEG, a PNG, data that starts like a JPEG but is no picture, and
    // an empty value.
    p.rows = {{jpeg}, {png}, {QByteArray("\xFFnot a picture")}, {QByteArray()}};
    TClientDataSet ds;
    ds.SetData(p);
    QLabel label;
    ds.First();
    LoadImageFromField(label, ds.FieldByName(QStringLiteral("UserImage")));
    EXPECT_EQ(label.pixmap().size(), QSize(4, 3));
    // Without this the size check after the next load could pass on the picture left from the
    // first record.
    label.clear();
    ds.Next();
    LoadImageFromField(label, ds.FieldByName(QStringLiteral("UserImage"))); // the bitmap path
    EXPECT_EQ(label.pixmap().size(), QSize(4, 3));
    ds.Next();
    LoadImageFromField(label, ds.FieldByName(QStringLiteral("UserImage")));
    EXPECT_TRUE(label.pixmap().isNull()); // cleared
    // Text replaces the picture in a QLabel, so the text still being there shows that the label
    // was not touched, not even cleared.
    label.setText(QStringLiteral("kept"));
    ds.Next();
    LoadImageFromField(label, ds.FieldByName(QStringLiteral("UserImage")));
    EXPECT_EQ(label.text(), QStringLiteral("kept")); // an empty field does nothing
}

} // namespace
