// Pictures of records, bill lines and batches: the document camera's lists and photo, the
// picture dialog taking a photo, the goods dialog's picture through the picture dialog and its
// compression, against an in-process account set.
#include "bills/entry/EntryLinks.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/entry/pictures/uScanCtrl.h"
#include "bills/entry/tests/EntryFixture.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/goods/GoodsEdit.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "server/store/Db.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A camera that answers from a table and records what the dialog sent it.
class RecordingCamera : public TScanCtrlDevice {
public:
    QStringList devices{QStringLiteral("Cam A"), QStringLiteral("Cam B")};
    QList<QSize> resolutions{{640, 480}, {2048, 1536}};
    int capability = 8;
    bool delivers = true;
    QStringList* sent = nullptr;

    QVariant Invoke(int dispId, const QVariantList& args) override
    {
        if (sent && dispId != 5 && dispId != 6 && dispId != 7 && dispId != 8 && dispId != 40 && dispId != 41)
            *sent << QStringLiteral("%1(%2)").arg(dispId).arg(args.value(0).toString());
        const int i = args.value(0).toInt();
        switch (dispId) {
        case 5: return int(resolutions.size());
        case 6: return resolutions.value(i).width();
        case 7: return resolutions.value(i).height();
        case 8: return capability;
        case 40: return int(devices.size());
        case 41: return devices.value(i);
        case 9:
            if (delivers) {
                QImage photo(320, 200, QImage::Format_RGB32);
                photo.fill(Qt::darkCyan);
                return photo.save(args.value(0).toString(), "JPG");
            }
            return false;
        default: return true;
        }
    }
};

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class PicturesTest : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0053"), QStringLiteral("图片")));
        savedFactory = ScanCtrlFactory();
    }
    void TearDown() override
    {
        ScanCtrlFactory() = savedFactory;
        TfrmBasicInfoWare::PictureServices() = {};
        entrytest::EntryFixture::TearDown();
    }

    // The next camera the dialog opens.
    RecordingCamera& camera()
    {
        auto* cam = new RecordingCamera;
        ScanCtrlFactory() = [cam] { return std::unique_ptr<TScanCtrlDevice>(cam); };
        return *cam;
    }

    QString writeJpeg(const char* name, QSize size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(img.save(path, "JPG"));
        return path;
    }

    TScanCtrlFactory savedFactory;
};

TEST_F(PicturesTest, CameraListsFollowTheDeviceAndItsCapabilities)
{
    const QStringList all{"All", "A3", "A4", "A5", "A6", "A7", "名片", "身份证", "自定义"};
    struct Case {
        int capability;
        bool attached;
        QStringList sizes;
    } cases[] = {
        {8, true, all},
        {2, true, QStringList(all.mid(0, 1)) + all.mid(2)},
        {1, true, {"All", "自定义"}},
        {0, false, {"All", "自定义"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capability);
        RecordingCamera& cam = camera();
        QStringList sent;
        cam.sent = &sent;
        cam.capability = c.capability;
        if (!c.attached) {
            cam.devices.clear();
            cam.resolutions.clear();
        }
        QImage picture;
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmScanCtrl*>(&d);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("良田高拍仪"));
            EXPECT_EQ(items(f->ComboBox5), c.attached ? cam.devices : QStringList());
            EXPECT_EQ(items(f->ComboBox1), c.attached ? (QStringList{"640 * 480", "2048 * 1536"}) : QStringList());
            EXPECT_EQ(items(f->ComboBox2), c.sizes);
            EXPECT_EQ(items(f->ComboBox3), (QStringList{"0度", "90度", "180度", "270度"}));
            EXPECT_EQ(items(f->ComboBox4), (QStringList{"彩色", "灰度", "黑白"}));
            EXPECT_EQ(sent, QStringList()) << "filling the lists selects nothing on the camera";
            d.reject();
        });
        EXPECT_FALSE(CaptureScanCtrlPicture(picture));
        EXPECT_TRUE(picture.isNull());
    }

    // What the user changes goes to the camera; another device lists its own resolutions.
    RecordingCamera& cam = camera();
    QStringList sent;
    cam.sent = &sent;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmScanCtrl*>(&d);
        ASSERT_TRUE(f);
        f->Button1->click();
        cam.resolutions = {{1600, 1200}};
        f->ComboBox5->setCurrentIndex(1);
        EXPECT_EQ(items(f->ComboBox1), QStringList{"1600 * 1200"});
        f->ComboBox2->setCurrentIndex(2);
        f->ComboBox3->setCurrentIndex(3);
        f->ComboBox4->setCurrentIndex(1);
        f->CheckBox1->setChecked(true);
        f->CheckBox2->setChecked(true);
        f->Button3->click();
        f->Button6->click();
        f->Button2->click();
        d.reject();
    });
    QImage picture;
    EXPECT_FALSE(CaptureScanCtrlPicture(picture));
    EXPECT_EQ(sent, (QStringList{"3()", "42(1)", "11(2)", "12(3)", "13(1)", "101(true)", "102(true)", "92()", "93()", "4()"}));
}

TEST_F(PicturesTest, APhotoReplacesThePictureAndACameraWithoutOneKeepsTheDialogOpen)
{
    // No photo: the user is told and the dialog stays; closing it leaves the picture.
    camera().delivers = false;
    QImage picture(10, 10, QImage::Format_RGB32);
    {
        bool stillOpen = false;
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmScanCtrl*>(&d);
            ASSERT_TRUE(f);
            f->Button4->click();
            stillOpen = f->isVisible() && !f->Taken;
            d.reject();
        });
        ScopedMessageAnswers answers; // the message boxes, before the hook above
        EXPECT_FALSE(CaptureScanCtrlPicture(picture));
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(answers.texts().first().startsWith(QStringLiteral("没有取得拍摄的图片")));
        EXPECT_EQ(picture.size(), QSize(10, 10));
    }

    // The picture dialog's 高拍仪 takes the photo; saved, the image control holds it.
    camera();
    QLabel image;
    image.resize(50, 50);
    QByteArray kept;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* cam = qobject_cast<TfrmScanCtrl*>(&d)) {
            cam->Button4->click();
            return;
        }
        auto* f = qobject_cast<TfrmBasicPicture*>(&d);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->tbScanCtrl->isVisible() && f->tbScanCtrl->isEnabled());
        f->tbScanCtrl->trigger();
        EXPECT_EQ(f->Picture().size(), QSize(320, 200));
        kept = f->PictureBytes();
        f->tbSave->trigger();
    });
    EXPECT_TRUE(ShowBasicPicture(image, false));
    EXPECT_TRUE(kept.startsWith('\xFF')) << "the photo keeps its JPEG data";
    EXPECT_EQ(image.pixmap().size(), QSize(320, 200));
    EXPECT_EQ(image.size(), QSize(80, 50));
}

TEST_F(PicturesTest, TheSimulatedCameraTakesAPhotoOfItsResolution)
{
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmScanCtrl*>(&d);
        ASSERT_TRUE(f);
        EXPECT_EQ(items(f->ComboBox5), QStringList{"模拟高拍仪"});
        f->ComboBox1->setCurrentIndex(1);
        f->Button4->click();
    });
    QImage photo;
    QByteArray bytes;
    ASSERT_TRUE(CaptureScanCtrlPicture(photo, &bytes));
    EXPECT_EQ(photo.size(), QSize(1280, 960));
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
}

TEST_F(PicturesTest, TheGoodsPictureIsEditedInThePictureDialogAndCompressedHeightFirst)
{
    InstallGoodsEditor();
    InstallBillEntryLinks();
    const QString wide = writeJpeg("wide.jpg", QSize(2000, 500));
    auto goodsImage = [](QDialog& d) { return d.findChild<QLabel*>(QStringLiteral("Image1")); };
    // Each step: what the picture dialog does, and whether the goods dialog is saved.
    auto edit = [&](QChar op, const QString& selfId, const std::function<void(TfrmBasicPicture&)>& inPicture) {
        QString id;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* p = qobject_cast<TfrmBasicPicture*>(&d)) {
                inPicture(*p);
                return;
            }
            if (op == QLatin1Char('F')) {
                d.findChild<QLineEdit*>(QStringLiteral("LongNameEdit"))->setText(QStringLiteral("宽图"));
                d.findChild<QLineEdit*>(QStringLiteral("CodeNameEdit"))->setText(QStringLiteral("W1"));
            }
            QLabel* image = goodsImage(d);
            ASSERT_TRUE(image);
            QTest::mousePress(image, Qt::RightButton);
            if (op == QLatin1Char('R'))
                d.reject();
            else
                d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
        });
        EditBasicInfoRecord(nullptr, selfId, 0, QLatin1Char('P'), op, {}, 1, id);
        return id;
    };
    auto stored = [&](const QString& id) {
        return store::scalar(db->handle(), QStringLiteral("SELECT UserImage FROM AAAAAFT WHERE SelfID = ?"), {id}).toByteArray();
    };

    const QString id = edit(QLatin1Char('F'), QStringLiteral("00000"), [&](TfrmBasicPicture& p) {
        EXPECT_TRUE(p.Picture().isNull());
        EXPECT_TRUE(p.LoadPictureFile(wide));
        p.tbSave->trigger();
    });
    ASSERT_FALSE(id.isEmpty());
    const QByteArray first = stored(id);
    ASSERT_TRUE(first.startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(first).size(), QSize(1600, 400)) << "fitted by height, the width not tested again";

    // Opened again the dialog shows the stored picture whole; saving it unchanged does not
    // compress it once more.
    edit(QLatin1Char('M'), id, [&](TfrmBasicPicture& p) {
        EXPECT_EQ(p.Picture().size(), QSize(1600, 400));
        p.tbSave->trigger();
    });
    EXPECT_EQ(stored(id), first);

    // Viewing only: no saving, the picture stays.
    edit(QLatin1Char('R'), id, [&](TfrmBasicPicture& p) {
        EXPECT_FALSE(p.tbSave->isVisible());
        EXPECT_FALSE(p.tbClear->isVisible());
        p.tbExit->trigger();
    });
    EXPECT_EQ(stored(id), first);

    // Cleared and saved: the goods loses its picture.
    edit(QLatin1Char('M'), id, [&](TfrmBasicPicture& p) {
        p.tbClear->trigger();
        p.tbSave->trigger();
    });
    EXPECT_TRUE(stored(id).isEmpty());
}

} // namespace
