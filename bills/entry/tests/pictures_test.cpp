// Pictures of records, bill lines and batches, and the attachments of bills, against an
// in-process account set: the document camera's lists and photo, the picture dialog taking a
// photo, the goods dialog's picture through the picture dialog and its compression; through the
// trading window the attachments of a new bill moving to its saved folder, the inspection
// pictures of a line under its key, and the read-only report of a stock batch.
#include "bills/entry/EntryLinks.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/entry/pictures/uBillAnnexDocFile.h"
#include "bills/entry/pictures/uEditStockBatchPicture.h"
#include "bills/entry/pictures/uScanCtrl.h"
#include "bills/entry/tests/EntryFixture.h"
#include "bills/trade/tests/TradeFixture.h"
#include "forms/EditInputBox.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/login/Settings.h"
#include "core/lookup/BillTypes.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/goods/GoodsEdit.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "server/store/Db.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace {

// A camera that answers from a table and records what the dialog sent it.
class RecordingCamera : public TScanCtrlDevice {
public:
    QStringList devices{QStringLiteral("Cam A"), QStringLiteral("Cam B")};
    QList<QSize> resolutions{{640, 480}, {2048, 1536}};
    // Decides which paper sizes the dialog offers; the first camera test goes through the values
    // 8, 2, 1 and 0.
    int capability = 8;
    // False makes call 9 report failure and write no file, which is how a camera that gives no
    // photo is played.
    bool delivers = true;
    // Not owned and null by default, when nothing is recorded. The list must live as long as the
    // camera, since calls may arrive until the dialog is gone.
    QStringList* sent = nullptr;

    // Stands in for the device by answering the numbered calls. List queries read the tables above
    // at the time of the call, so a test can change a table while the dialog is open and see the
    // new values on the next query.
    QVariant Invoke(int dispId, const QVariantList& args) override
    {
        // The calls that only ask for lists or capabilities are left out, so the record holds just
        // settings and actions. An entry is the number with its first argument, as 42(1), or 3()
        // when there is none.
        if (sent && dispId != 5 && dispId != 6 && dispId != 7 && dispId != 8 && dispId != 40 && dispId != 41)
            *sent << QStringLiteral("%1(%2)").arg(dispId).arg(args.value(0).toString());
        // QVariantList::value gives an invalid variant for a missing argument, so this is 0 then.
        // It is also 0 for the file path of call 9, where it is not used.
        const int i = args.value(0).toInt();
        switch (dispId) {
        case 5: return int(resolutions.size());
        case 6: return resolutions.value(i).width();
        case 7: return resolutions.value(i).height();
        case 8: return capability;
        case 40: return int(devices.size());
        case 41: return devices.value(i);
        case 9:
            // Writes a real JPEG of 320 x 200 to the path the dialog chose. That odd size lets a
            // test tell this photo from the picture that was there before.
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

QStringList comboItems(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Runs the camera and picture dialogs without a device. The camera factory is shared by the whole
// process, so it is saved in SetUp and put back in TearDown, and the picture services are emptied
// for the next test.
class PicturesTest : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0053"), QStringLiteral("图片")));
        savedFactory = ScanCtrlFactory();
        // The workstation asks for the simulated camera; the test of the real one says otherwise.
        WriteClientIni(QStringLiteral("ScanCtrl"), QStringLiteral("simulated"), QStringLiteral("Library"));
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
        // The factory wraps this raw pointer in a unique_ptr, so whoever calls the factory owns
        // the camera. It may be called once per camera(), as a second call would give the same
        // object two owners. The returned reference is valid only while that owner lives.
        auto* cam = new RecordingCamera;
        ScanCtrlFactory() = [cam] { return std::unique_ptr<TScanCtrlDevice>(cam); };
        return *cam;
    }

    // Saves a plain picture of the given size in the test's own folder. A failed save is reported
    // here but does not stop the test.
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
    // The full list of sizes. The cases below are cut from it by position: mid(0, 1) plus mid(2)
    // leaves out the A3 at index 1.
    const QStringList all{"All", "A3", "A4", "A5", "A6", "A7", "名片", "身份证", "自定义"};
    // Capability 8 offers the full list, 2 drops A3, and 1 and 0 leave just All and the custom
    // size. The last case also has no device, so its device and resolution lists must be empty.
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
        // A new camera for each pass, because the one before belonged to a dialog that has closed.
        RecordingCamera& cam = camera();
        QStringList sent;
        cam.sent = &sent;
        cam.capability = c.capability;
        if (!c.attached) {
            cam.devices.clear();
            cam.resolutions.clear();
        }
        QImage picture;
        // The dialog is modal, so its checks run inside the hook, which must exist before
        // CaptureScanCtrlPicture is called. The reject at the end lets that call return.
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmScanCtrl*>(&d);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("良田高拍仪"));
            EXPECT_EQ(comboItems(f->ComboBox5), c.attached ? cam.devices : QStringList());
            EXPECT_EQ(comboItems(f->ComboBox1), c.attached ? (QStringList{"640 * 480", "2048 * 1536"}) : QStringList());
            EXPECT_EQ(comboItems(f->ComboBox2), c.sizes);
            EXPECT_EQ(comboItems(f->ComboBox3), (QStringList{"0度", "90度", "180度", "270度"}));
            EXPECT_EQ(comboItems(f->ComboBox4), (QStringList{"彩色", "灰度", "黑白"}));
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
        // Changed after the dialog filled its lists, so the single resolution checked below can
        // only come from asking the camera again when the device changes.
        cam.resolutions = {{1600, 1200}};
        f->ComboBox5->setCurrentIndex(1);
        EXPECT_EQ(comboItems(f->ComboBox1), QStringList{"1600 * 1200"});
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
    // The order is that of the actions above: preview button 3(), device 42(1), size 11(2),
    // rotation 12(3), colour 13(1), the two boxes, then the three buttons. Nothing stands between
    // 42(1) and 11(2), so refilling the resolutions sends no selection, and closing adds nothing
    // either.
    EXPECT_EQ(sent, (QStringList{"3()", "42(1)", "11(2)", "12(3)", "13(1)", "101(true)", "102(true)", "92()", "93()", "4()"}));
}

TEST_F(PicturesTest, APhotoReplacesThePictureAndACameraWithoutOneKeepsTheDialogOpen)
{
    // No photo: the user is told and the dialog stays; closing it leaves the picture.
    camera().delivers = false;
    // The 10 x 10 size marks the old picture; it must still be found after the failed photo.
    QImage picture(10, 10, QImage::Format_RGB32);
    {
        bool stillOpen = false;
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmScanCtrl*>(&d);
            ASSERT_TRUE(f);
            f->Button4->click();
            // Noted before the reject, since the dialog would be hidden afterwards whatever the
            // photo did.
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
    // The starting size matters: the label keeps its height of 50 and takes the width from the
    // photo, checked at the end.
    image.resize(50, 50);
    QByteArray kept;
    // Serves two nested dialogs. The trigger of tbScanCtrl opens the camera dialog, which
    // re-enters the hook; there the photo button alone is enough, because a successful photo
    // closes that dialog itself.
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
        // Copied while the dialog exists, for the check after it has closed.
        kept = f->PictureBytes();
        f->tbSave->trigger();
    });
    EXPECT_TRUE(ShowBasicPicture(image, false));
    // JPEG data begins with the byte FF, so the bytes are the file's own and not the picture
    // encoded again in another format.
    EXPECT_TRUE(kept.startsWith('\xFF')) << "the photo keeps its JPEG data";
    EXPECT_EQ(image.pixmap().size(), QSize(320, 200));
    // 320 / 200 is 1.6, so at height 50 the label becomes 50 x 1.6 = 80 wide.
    EXPECT_EQ(image.size(), QSize(80, 50));
}

TEST_F(PicturesTest, TheSimulatedCameraTakesAPhotoOfItsResolution)
{
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmScanCtrl*>(&d);
        ASSERT_TRUE(f);
        EXPECT_EQ(comboItems(f->ComboBox5), QStringList{"模拟高拍仪"});
        // The second resolution of the simulated device is 1280 x 960, and the photo must come out
        // in exactly that size.
        f->ComboBox1->setCurrentIndex(1);
        f->Button4->click();
    });
    // Counts the photo files in the temp folder. The comparison is with the count from before, not
    // with zero, so files left there by something else do not disturb it.
    const auto photosLeft = [] {
        return QDir(GetTempFolder()).entryList({QStringLiteral("Scan*.jpg")}, QDir::Files).size();
    };
    const qsizetype before = photosLeft();
    QImage photo;
    QByteArray bytes;
    ASSERT_TRUE(CaptureScanCtrlPicture(photo, &bytes));
    EXPECT_EQ(photo.size(), QSize(1280, 960));
    // FF D8 is the start marker of a JPEG file, so the second argument receives the encoded photo
    // next to the decoded image.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    EXPECT_EQ(photosLeft(), before) << "the photo's file is removed once read";
}

// Without the ini's choice the dialog opens the workstation's camera; with none attached (as on a
// build machine) it says so, offers no device or resolution, and a photo is refused as one that
// did not come.
TEST_F(PicturesTest, TheWorkstationCameraWithoutADeviceSaysSo)
{
    // Asks the real camera object how many devices it sees. The expectations below hold just for
    // none, so with a device attached the test is skipped and not failed.
    if (NewCameraScanCtrl()->Invoke(40, {}).toInt() > 0)
        GTEST_SKIP() << "this machine has a camera";
    // Empties the choice that SetUp wrote, so the dialog no longer takes the simulated camera.
    WriteClientIni(QStringLiteral("ScanCtrl"), QString(), QStringLiteral("Library"));
    // The values are collected inside the hook and compared after it, so the dialog is closed by
    // the reject before a comparison can fail.
    QStringList devices, resolutions, sizes;
    QString view;
    bool stillOpen = false;
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmScanCtrl*>(&d);
        ASSERT_TRUE(f);
        devices = comboItems(f->ComboBox5);
        resolutions = comboItems(f->ComboBox1);
        sizes = comboItems(f->ComboBox2);
        view = f->ScanCtrl1->text();
        // Starting the preview without a device must stay silent: after both clicks there is
        // exactly one message, and it is the one about the photo.
        f->Button1->click();
        f->Button4->click();
        stillOpen = f->isVisible() && !f->Taken;
        d.reject();
    });
    ScopedMessageAnswers answers;
    QImage picture(10, 10, QImage::Format_RGB32);
    EXPECT_FALSE(CaptureScanCtrlPicture(picture));
    EXPECT_EQ(devices, QStringList());
    EXPECT_EQ(resolutions, QStringList());
    EXPECT_EQ(sizes, (QStringList{"All", "自定义"}));
    EXPECT_EQ(view, QStringLiteral("没有找到摄像头，请接好高拍仪后再打开。"));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().first().startsWith(QStringLiteral("没有取得拍摄的图片"))) << answers.texts().first().toStdString();
    EXPECT_EQ(picture.size(), QSize(10, 10));
}

TEST_F(PicturesTest, TheGoodsPictureIsEditedInThePictureDialogAndCompressedHeightFirst)
{
    // Both are needed: the goods dialog is opened through EditBasicInfoRecord, and a press on its
    // picture has to reach the picture dialog.
    InstallGoodsEditor();
    InstallBillEntryLinks();
    // 2000 x 500 is wide on purpose, so that fitting by height and fitting by width give different
    // results.
    const QString wide = writeJpeg("wide.jpg", QSize(2000, 500));
    auto goodsImage = [](QDialog& d) { return d.findChild<QLabel*>(QStringLiteral("Image1")); };
    // Each step: what the picture dialog does, and whether the goods dialog is saved.
    auto edit = [&](QChar op, const QString& selfId, const std::function<void(TfrmBasicPicture&)>& inPicture) {
        // Receives the record's id from the edit. A refused or cancelled new record would leave it
        // empty, which is checked after the first step.
        QString id;
        // Handles the goods dialog and, nested in it, the picture dialog. The press on the image
        // returns only after the picture dialog has closed, so the goods dialog is saved or
        // rejected with the picture already changed.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* p = qobject_cast<TfrmBasicPicture*>(&d)) {
                inPicture(*p);
                return;
            }
            // F adds a record, so name and code must be filled before OK; M and R open an existing
            // one and leave them alone.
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
    // Reads the picture straight from the table and not through a dialog, so the checks see the
    // stored bytes.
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
    // The height 500 is brought to 400, a factor of 0.8, which makes the width 2000 x 0.8 = 1600.
    EXPECT_EQ(QImage::fromData(first).size(), QSize(1600, 400)) << "fitted by height, the width not tested again";

    // Opened again the dialog shows the stored picture whole; saving it unchanged does not
    // compress it once more.
    edit(QLatin1Char('M'), id, [&](TfrmBasicPicture& p) {
        EXPECT_EQ(p.Picture().size(), QSize(1600, 400));
        p.tbSave->trigger();
    });
    // Compared byte by byte: compressing the JPEG again would usually give other bytes even at the
    // same size.
    EXPECT_EQ(stored(id), first);

    // Viewing only: the dialog shows the picture without saving; even a forced save changes
    // nothing.
    int shown = 0;
    edit(QLatin1Char('R'), id, [&](TfrmBasicPicture& p) {
        ++shown;
        EXPECT_FALSE(p.tbSave->isVisible());
        EXPECT_FALSE(p.tbClear->isVisible());
        // The handler is called directly because the clear action is hidden in this mode; together
        // with the save trigger it tries to empty the picture in spite of that.
        p.tbClearClick();
        p.tbSave->trigger();
    });
    // Passes whether or not the press opens the picture dialog in viewing mode. The firm rule is
    // the next check, that the stored bytes stay the same.
    EXPECT_LE(shown, 1);
    EXPECT_EQ(stored(id), first);

    // The enhanced pictures' 扫描(&S) adds the camera's photo as the next tile.
    QStringList tiles;
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* cam = qobject_cast<TfrmScanCtrl*>(&d)) {
                cam->Button4->click();
                return;
            }
            auto* w = dynamic_cast<TfrmBasicInfoWare*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            // The picture page is made current first, since the scan button belongs to it.
            w->pgcWareInfo->setCurrentIndex(TfrmBasicInfoWare::pgPicture);
            auto* scan = d.findChild<QPushButton*>(QStringLiteral("bbScanPicture"));
            ASSERT_TRUE(scan && scan->isEnabled());
            scan->click();
            // Read before the reject, while the tiles still exist.
            tiles = w->PictureNames();
            d.reject();
        });
        QString none;
        EditBasicInfoRecord(nullptr, id, 0, QLatin1Char('P'), QLatin1Char('M'), {}, 1, none);
    }
    EXPECT_EQ(tiles, QStringList{"图片1"});

    // Cleared and saved: the goods loses its picture.
    edit(QLatin1Char('M'), id, [&](TfrmBasicPicture& p) {
        p.tbClear->trigger();
        p.tbSave->trigger();
    });
    // The clearing takes effect through two saves: the picture dialog hands back no picture, then
    // the goods dialog's OK writes it to the record.
    EXPECT_TRUE(stored(id).isEmpty());
}

// ---- through the trading window

// The dialogs a test answers in turn: each shown dialog takes the next queued step (the dialogs
// that a step opens), and `main` any other.
using DialogSteps = std::deque<std::function<void(QDialog&)>>;
// Keeps a reference to the queue, so the queue must be declared before the hook and outlive it.
// Steps are queued just before the action that opens their dialog.
ScopedModalHook scriptedDialogs(DialogSteps& steps, std::function<void(QDialog&)> main)
{
    return ScopedModalHook([&steps, main = std::move(main)](QDialog& d) {
        if (steps.empty())
            return main(d);
        // Taken out of the queue before it runs. A step that opens a dialog of its own then meets
        // the next step, not itself again.
        auto step = std::move(steps.front());
        steps.pop_front();
        step(d);
    });
}


// Runs the attachment and inspection dialogs from real bill windows. The file opener, the
// attachment services and the report editor are static members of their forms, so TearDown resets
// them before the trade fixture goes.
class BillPicturesTest : public tradetest::TradeFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0055")));
        InstallBillEntryLinks();
        WriteClientIni(QStringLiteral("ScanCtrl"), QStringLiteral("simulated"), QStringLiteral("Library"));
        // Saved because a test may replace the opener with one that reads the file and does not
        // start a program.
        savedOpener = TfrmBillAnnexDocFile::FileOpener();
    }
    void TearDown() override
    {
        TfrmBillAnnexDocFile::FileOpener() = savedOpener;
        TfrmBaseBillForm::AnnexServices() = {};
        TfrmBaseBillForm::InspectionReportEditor() = nullptr;
        tradetest::TradeFixture::TearDown();
    }

    // Writes into an in subfolder, apart from the server's Annex folder and the Temp copies under
    // the same root. The bytes are flushed when the QFile goes out of scope at the return.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("in/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Like writeFile but with a real picture; the format can be chosen so that types other than
    // JPEG are covered too.
    QString writePicture(const char* name, QSize size, const char* format = "JPG")
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = dir.filePath(QStringLiteral("in/") + QLatin1String(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(img.save(path, format));
        return path;
    }

    // The files of a bill's folder on the server, sorted.
    // A bill's attachment folder on the server: under the account set's own folder.
    QString annexFolder(const QString& folder) const
    {
        // The server's folder name is the account set's name in lower case, so the same conversion
        // is needed here to find the files.
        return dir.filePath(QStringLiteral("Annex/") + dm->AccountDBName.toLower() + QLatin1Char('/') + folder);
    }
    QStringList serverFiles(const QString& folder)
    {
        // A folder that does not exist also gives an empty list. Where it matters that the folder
        // itself is gone, the tests ask exists() as well.
        return QDir(annexFolder(folder)).entryList(QDir::Files, QDir::Name);
    }
    // "name|shown|memo" of the listed rows.
    static QStringList rows(TfrmBillAnnexDocFile& f)
    {
        // Row 0 is the heading, so counting starts at 1. The grid has blank rows even with no
        // files, and a row counts as listed only when it has a stored name.
        QStringList out;
        for (int r = 1; r < f.MainGrid->RowCount(); ++r)
            if (!f.StoredName(r).isEmpty())
                out << f.StoredName(r) + QLatin1Char('|') + f.MainGrid->Cells(0, r) + QLatin1Char('|') + f.MainGrid->Cells(2, r);
        return out;
    }
    // Answers the next input box with `text`.
    static void answerInput(QDialog& d, const QString& text)
    {
        auto* box = qobject_cast<TfrmEditInputBox*>(&d);
        ASSERT_TRUE(box) << d.metaObject()->className();
        box->Edit1->setText(text);
        box->ok_button->click();
    }

    std::function<bool(const QString&)> savedOpener;
};

TEST_F(BillPicturesTest, AttachmentsOfANewBillMoveToTheSavedBillsFolder)
{
    TfrmBillSellBuy* f = open(115);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("C01"));
    // One complete goods line, so that the bill can be saved as a draft later on.
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
    const QString contract = writeFile(QStringLiteral("合同.pdf"), QByteArray("%PDF 合同"));
    QStringList opened;
    // Takes the place of opening the file on the desktop. It records the content, or an empty
    // string when the file cannot be read, so the check covers the copy fetched from the server.
    TfrmBillAnnexDocFile::FileOpener() = [&](const QString& file) {
        QFile in(file);
        opened << (in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString());
        return true;
    };
    QString firstFolder;
    ASSERT_TRUE(f->tbAnnexFile->isEnabled());
    // Confirms that the attachment service was installed before it is used through the window.
    ASSERT_TRUE(bool(TfrmBaseBillForm::AnnexServices().show));
    {
        DialogSteps inner;
        ScopedModalHook hook = scriptedDialogs(inner, [&](QDialog& d) {
            auto* a = qobject_cast<TfrmBillAnnexDocFile*>(&d);
            ASSERT_TRUE(a) << d.metaObject()->className();
            EXPECT_EQ(a->windowTitle(), QStringLiteral("单据附件管理"));
            EXPECT_EQ(a->MainGrid->RowCount(), 18) << "an empty list";
            EXPECT_TRUE(rows(*a).isEmpty());
            // Queued before the click, because the button does not return until the file chooser
            // has been answered.
            inner.push_back([&](QDialog& chooser) {
                auto* files = qobject_cast<QFileDialog*>(&chooser);
                ASSERT_TRUE(files);
                files->selectFile(contract);
                chooser.accept();
            });
            a->btnAdd->click();
            EXPECT_EQ(rows(*a), QStringList{"合同.pdf|合同.pdf|"});
            a->MainGrid->SetRow(1);
            inner.push_back([](QDialog& box) { answerInput(box, QStringLiteral("盖章")); });
            a->btnMemo->click();
            // The memo is kept in the stored file name, in braces before the extension; the list
            // splits it again into the plain name and the memo.
            EXPECT_EQ(rows(*a), QStringList{"合同{盖章}.pdf|合同.pdf|盖章"});
            {
                ScopedMessageAnswers answers;
                // A slash and a colon are among the characters refused. Each attempt shows one
                // message, and the stored name must stay as it was.
                for (const char* bad : {"a/b", "x:y"}) {
                    inner.push_back([bad](QDialog& box) { answerInput(box, QString::fromUtf8(bad)); });
                    EXPECT_FALSE(a->EditMemo());
                }
                EXPECT_EQ(answers.texts(), QStringList(2, QStringLiteral("备注不能包含 {}<>\\/|*?\": 等特殊符号！")));
            }
            EXPECT_EQ(rows(*a), QStringList{"合同{盖章}.pdf|合同.pdf|盖章"});
            // Opened twice: the local copy in Temp is written again.
            EXPECT_TRUE(a->OpenFile());
            EXPECT_TRUE(a->OpenFile());
            EXPECT_EQ(opened, QStringList(2, QStringLiteral("%PDF 合同")));
            // The local copy has the stored name including the memo, not the name shown in the
            // list.
            EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Temp/合同{盖章}.pdf"))));
            const QString copy = dir.filePath(QStringLiteral("out/copy.pdf"));
            QDir().mkpath(QFileInfo(copy).absolutePath());
            EXPECT_TRUE(a->SaveFileAs(copy));
            QFile c(copy);
            ASSERT_TRUE(c.open(QIODevice::ReadOnly));
            EXPECT_EQ(c.readAll(), QByteArray("%PDF 合同"));
            a->btnExit->click();
        });
        f->tbAnnexFile->trigger();
        // Read after the dialog has closed. The key names the temporary folder, which must be
        // compared with the one in use after saving.
        firstFolder = f->AnnexKey;
    }
    ASSERT_TRUE(firstFolder.startsWith(QStringLiteral("#") + GetMachineTag() + QLatin1Char('_'))) << firstFolder.toStdString();
    // One for the #, the machine tag, one for the underscore and 8 more characters.
    EXPECT_EQ(firstFolder.size(), 1 + GetMachineTag().size() + 1 + 8);
    EXPECT_EQ(serverFiles(firstFolder), QStringList{"合同{盖章}.pdf"});

    // Saved as a draft: the folder becomes the bill's own.
    {
        ScopedMessageAnswers answers;
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int saleId = f->BillID;
    ASSERT_GT(saleId, 0);
    // Saving replaces the temporary key that starts with # by @, the bill type's name, an
    // underscore and the bill's id. The file must then be in that folder and the temporary folder
    // gone.
    EXPECT_EQ(f->AnnexKey, QStringLiteral("@") + ycb::GetBillTypeName(115) + QLatin1Char('_') + QString::number(saleId));
    const QString saved = QStringLiteral("@") + ycb::GetBillTypeName(115) + QLatin1Char('_') + QString::number(saleId);
    EXPECT_EQ(serverFiles(saved), QStringList{"合同{盖章}.pdf"});
    EXPECT_FALSE(QDir(annexFolder(firstFolder)).exists());

    // The memo cleared renames it back; deleted, the list is empty again.
    {
        DialogSteps inner;
        ScopedModalHook hook = scriptedDialogs(inner, [&](QDialog& d) {
            auto* a = qobject_cast<TfrmBillAnnexDocFile*>(&d);
            ASSERT_TRUE(a);
            a->MainGrid->SetRow(1);
            // A double click on the memo column edits the memo.
            inner.push_back([](QDialog& box) { answerInput(box, QString()); });
            // Plays a double click in the middle of a cell, so the column decides what happens: 2
            // edits the memo, 0 opens the file or, on an empty row, adds one.
            auto dblClick = [&](int col, int row) {
                a->MainGrid->SetRow(row); // the press before the double click selects the row
                QTest::mouseDClick(a->MainGrid->viewport(), Qt::LeftButton, {}, a->MainGrid->CellRect(col, row).center());
            };
            dblClick(2, 1);
            EXPECT_EQ(rows(*a), QStringList{"合同.pdf|合同.pdf|"});
            // On the name column it opens the file; on an empty row it adds one.
            opened.clear();
            dblClick(0, 1);
            EXPECT_EQ(opened, QStringList{"%PDF 合同"});
            inner.push_back([&](QDialog& chooser) {
                auto* files = qobject_cast<QFileDialog*>(&chooser);
                ASSERT_TRUE(files);
                chooser.reject();
            });
            dblClick(0, 2);
            // Rejecting the chooser changes nothing in the list, so the used up step is the proof
            // that it was opened.
            EXPECT_TRUE(inner.empty()) << "the file dialog was shown";
            // The double click on the empty row left row 2 selected; deleting works on the
            // selected row, so the file's row is chosen again.
            a->MainGrid->SetRow(1);
            ASSERT_TRUE(a->DeleteFile());
            EXPECT_TRUE(rows(*a).isEmpty());
            a->btnExit->click();
        });
        // Opens the dialog by its folder key, without the bill window.
        ShowBillAnnexFiles(saved);
    }
    EXPECT_TRUE(serverFiles(saved).isEmpty());

    // A new bill left without saving drops what it attached.
    TfrmBillSellBuy* g = open(115);
    ASSERT_TRUE(g);
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* a = qobject_cast<TfrmBillAnnexDocFile*>(&d);
            ASSERT_TRUE(a);
            // Adds the file by path, which needs no chooser and therefore no queued step.
            ASSERT_TRUE(a->AddFile(contract));
            a->btnExit->click();
        });
        g->tbAnnexFile->trigger();
    }
    const QString unsaved = g->AnnexKey;
    ASSERT_TRUE(unsaved.startsWith(QLatin1Char('#')));
    // A second unsaved bill has to get a key of its own, or two open windows would share one
    // folder.
    EXPECT_NE(unsaved, firstFolder);
    EXPECT_EQ(serverFiles(unsaved), QStringList{"合同.pdf"});
    // Closing the window without a save must remove the folder on the server, not just its files.
    g->close();
    EXPECT_FALSE(QDir(annexFolder(unsaved)).exists());
}

TEST_F(BillPicturesTest, RefusedAttachmentChangesTellWhyAndKeepTheList)
{
    const QString file = writeFile(QStringLiteral("报价.xls"), QByteArray("xls"));
    DialogSteps inner;
    // Any dialog that was not queued is a failure here, so a refusal may show a message and
    // nothing else.
    ScopedModalHook hook = scriptedDialogs(inner, [](QDialog& d) { ADD_FAILURE() << d.metaObject()->className(); });
    // The dialog is never shown; its methods are called directly on a folder key made up for the
    // test.
    TfrmBillAnnexDocFile a(QStringLiteral("#WS_1"));
    // The list is loaded first and a row selected after the add, since renaming and deleting act
    // on the selected row.
    ASSERT_TRUE(a.LoadFileList());
    ASSERT_TRUE(a.AddFile(file));
    a.MainGrid->SetRow(1);
    // The file gone behind the list: renaming and deleting fail with their texts.
    ASSERT_TRUE(QFile::remove(annexFolder(QStringLiteral("#WS_1/报价.xls"))));
    // A case sets the client's edition, does one action and expects exactly one message. QX agrees
    // with the server, so there the missing file is the cause; YY makes the editions differ.
    struct Case {
        const char* name;
        QString edition;
        std::function<bool()> act;
        const char* message;
        // Whether the file's row is still listed afterwards. Just the last case, the listing, says
        // false, so it has to stay last: the others need the row.
        bool listed = true;
    } cases[] = {
        {"memo of a missing file", QStringLiteral("QX"),
         [&] {
             // Queued inside the action, so the step is there only for the case that opens an
             // input box.
             inner.push_back([](QDialog& box) { answerInput(box, QStringLiteral("新")); });
             return a.EditMemo();
         },
         "备注修改失败！"},
        {"delete of a missing file", QStringLiteral("QX"), [&] { return a.DeleteFile(); }, "文件删除失败！"},
        {"add on another edition's server", QStringLiteral("YY"), [&] { return a.AddFile(file); },
         "你当前连接的服务端和客户端不对应！"},
        {"memo on another edition's server", QStringLiteral("YY"),
         [&] {
             inner.push_back([](QDialog& box) { answerInput(box, QStringLiteral("新")); });
             return a.EditMemo();
         },
         "你当前连接的服务端和客户端不对应，不能修改备注！"},
        {"delete on another edition's server", QStringLiteral("YY"), [&] { return a.DeleteFile(); },
         "你当前连接的服务端和客户端不对应，不能删除！"},
        {"listing on another edition's server", QStringLiteral("YY"), [&] { return a.LoadFileList(); },
         "你当前连接的服务端和客户端不对应！", false},
    };
    // Saved to be put back after the loop and again after the last part, because the code applies
    // to the whole process.
    const QString edition = AppInfo().IndustryCode;
    for (const Case& c : cases) {
        AppInfo().IndustryCode = c.edition;
        ScopedMessageAnswers answers;
        EXPECT_FALSE(c.act()) << c.name;
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        // A refused change keeps the list; a listing begins with an empty grid.
        EXPECT_EQ(a.StoredName(1), c.listed ? QStringLiteral("报价.xls") : QString()) << c.name;
    }
    AppInfo().IndustryCode = edition;
    // A failed fetch is silent.
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(a.OpenFile());
        EXPECT_FALSE(a.SaveFileAs(dir.filePath(QStringLiteral("x.xls"))));
        EXPECT_TRUE(answers.texts().isEmpty());
    }
    // Another edition's server shows no attachment dialog at all.
    AppInfo().IndustryCode = QStringLiteral("YY");
    {
        ScopedMessageAnswers answers;
        // One message is expected; if the attachment dialog opened after all, the hook would
        // report it as a failure.
        ShowBillAnnexFiles(QStringLiteral("#WS_1"));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("你当前连接的服务端和客户端不对应！")});
    }
    AppInfo().IndustryCode = edition;
    // A step left over would mean that an input box did not appear where it was expected.
    EXPECT_TRUE(inner.empty());
}

TEST_F(BillPicturesTest, InspectionPicturesOfALineAreKeptUnderItsKeyAndNamedOnce)
{
    option(25);
    // A receipt of goods whose batches are assigned by hand: the lines that have a report.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 3 WHERE SelfID = '%1'").arg(goods[0])));
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
    ASSERT_TRUE(SysOption(25));
    ASSERT_TRUE(bool(TfrmBaseBillForm::InspectionReportEditor()));
    ASSERT_TRUE(f->nMenuInspectReport->isVisible());
    // An unsaved bill has a negative lock id, and its pictures are kept under that id until the
    // bill is saved.
    ASSERT_LT(f->EditLockID, 0);
    const QString page1 = writePicture("page1.jpg", QSize(60, 40));
    const QString page2 = writePicture("page2.bmp", QSize(30, 30), "BMP");
    const QString notAPicture = writeFile(QStringLiteral("bad.jpg"), QByteArray("no picture"));

    DialogSteps inner;
    auto run = [&](const std::function<void(TfrmEditStockBatchPicture&)>& script) {
        ScopedModalHook hook = scriptedDialogs(inner, [&](QDialog& d) {
            auto* p = qobject_cast<TfrmEditStockBatchPicture*>(&d);
            ASSERT_TRUE(p) << d.metaObject()->className();
            script(*p);
        });
        f->MainGrid->SetRow(1);
        f->nMenuInspectReport->trigger();
    };
    run([&](TfrmEditStockBatchPicture& p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("检验报告"));
        EXPECT_EQ(p.edtWareName->text(), f->Cell(2, 1));
        EXPECT_EQ(p.dtSamplingDate->date(), QDate::currentDate()) << "an empty date cell shows today";
        inner.push_back([&](QDialog& chooser) {
            auto* files = qobject_cast<QFileDialog*>(&chooser);
            ASSERT_TRUE(files);
            files->selectFile(page1);
            chooser.accept();
        });
        p.btnAddPicture->click();
        // Goes past the chooser, which the click above has already covered, and brings in a BMP
        // next to the JPEG.
        EXPECT_TRUE(p.AddPictureFile(page2));
        {
            ScopedMessageAnswers answers;
            EXPECT_FALSE(p.AddPictureFile(notAPicture));
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("不支持这种格式的图片！")});
        }
        // Three names for two good pictures: the refused file also has a tile, with number 3. That
        // tile is the one removed below by an empty name.
        EXPECT_EQ(p.PictureNames(), (QStringList{"图片1", "图片2", "图片3"}));
        // Its own name again is refused; an empty name removes the tile, numbers go on.
        {
            ScopedMessageAnswers answers;
            // The tile already has this name. Entering it again is treated as a duplicate and
            // answered with a message.
            inner.push_back([](QDialog& box) { answerInput(box, QStringLiteral("图片2")); });
            p.Tiles()[1].Button->click();
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("图片名称不能重复！")});
        }
        inner.push_back([](QDialog& box) { answerInput(box, QString()); });
        // From here index 2 is free, while 0 and 1 keep their places for the steps that follow.
        p.Tiles()[2].Button->click();
        inner.push_back([](QDialog& box) { answerInput(box, QStringLiteral("封面")); });
        p.Tiles()[0].Button->click();
        inner.push_back([](QDialog& cam) {
            auto* c = qobject_cast<TfrmScanCtrl*>(&cam);
            ASSERT_TRUE(c);
            c->Button4->click();
        });
        EXPECT_TRUE(p.ScanPicture());
        // The scanned photo is number 4 although only two tiles were left: the number of a removed
        // tile is not given out again.
        EXPECT_EQ(p.PictureNames(), (QStringList{"封面", "图片2", "图片4"}));
        // A tile's picture replaced in the picture dialog: the tile keeps its height and takes
        // the new picture's aspect.
        const QString wide = writePicture("wide.jpg", QSize(90, 30));
        // Kept with its height before the edit, because the check is that the same label changes
        // its shape in place.
        QLabel* second = p.Tiles()[1].Image;
        const int height = second->height();
        inner.push_back([&](QDialog& d) {
            auto* pic = qobject_cast<TfrmBasicPicture*>(&d);
            ASSERT_TRUE(pic);
            EXPECT_EQ(pic->Picture().size(), QSize(30, 30));
            EXPECT_TRUE(pic->LoadPictureFile(wide));
            pic->tbSave->trigger();
        });
        QTest::mouseClick(second, Qt::LeftButton);
        EXPECT_EQ(second->height(), height);
        // The new picture is 90 x 30, three times as wide as high, so the width must be three
        // times the unchanged height.
        EXPECT_EQ(second->width(), height * 3);
        EXPECT_EQ(PictureFromBytes(p.Tiles()[1].Bytes).size(), QSize(90, 30));
        p.edtInspectNO->setText(QStringLiteral("JC-2026-01"));
        p.edtBlockNumber->setText(QStringLiteral("B7"));
        p.dtSamplingDate->setDate(QDate(2026, 3, 5));
        p.btnSave->click();
    });
    EXPECT_TRUE(inner.empty());
    // Saving the report writes its fields back into the line: the report number to column 53, the
    // batch to 13 and the sampling date to 54 as text.
    EXPECT_EQ(f->Cell(53, 1), QStringLiteral("JC-2026-01"));
    EXPECT_EQ(f->Cell(13, 1), QStringLiteral("B7"));
    EXPECT_EQ(f->Cell(54, 1), QStringLiteral("2026-03-05"));
    // Lists a line's stored pictures as name and width in the order they were inserted. The width
    // shows that the right image belongs to the name: 60 for page1, 90 for the replaced one.
    auto stored = [&](qint64 billId, int detail) {
        QStringList names;
        store::Stmt s(db->handle(), QStringLiteral("SELECT PictureName, PictureImg FROM AAAACIC WHERE BillID = ? AND "
                                                   "BillType = 112 AND BillDetailID = ? ORDER BY rowid"));
        s.bindAll({billId, detail});
        while (s.step())
            names << s.value(0).toString() + QLatin1Char(':') + QString::number(PictureFromBytes(s.value(1).toByteArray()).width());
        return names;
    };
    // The simulated camera's photo is 640 wide.
    EXPECT_EQ(stored(f->EditLockID, 1), (QStringList{"封面:60", "图片2:90", "图片4:640"}));

    // Opened again on the unsaved line: the pictures come back from the server.
    run([&](TfrmEditStockBatchPicture& p) {
        EXPECT_EQ(p.PictureNames(), (QStringList{"封面", "图片2", "图片4"}));
        EXPECT_EQ(p.edtInspectNO->text(), QStringLiteral("JC-2026-01"));
        EXPECT_EQ(p.dtSamplingDate->date(), QDate(2026, 3, 5));
        p.ClearPictures();
        EXPECT_TRUE(p.AddPictureFile(page2));
        // Clearing the pictures starts the numbering again at 1, unlike removing a single tile.
        EXPECT_EQ(p.PictureNames(), QStringList{"图片1"});
        p.btnCancel->click();
    });
    EXPECT_EQ(stored(f->EditLockID, 1).size(), 3) << "cancel stores nothing";

    // Saved, the pictures follow the line to its stored key and open from there.
    {
        ScopedMessageAnswers answers;
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    // Once saved the line has an id of its own, and it takes the place of the row number in the
    // pictures' key.
    const int lineId = f->BillRows[1].BillDetailID;
    ASSERT_GT(f->BillID, 0);
    ASSERT_GT(lineId, 0);
    // The pictures are moved and not copied, so nothing may remain under the temporary key.
    EXPECT_TRUE(stored(f->EditLockID, 1).isEmpty());
    EXPECT_EQ(stored(f->BillID, lineId), (QStringList{"封面:60", "图片2:90", "图片4:640"}));
    // Saved again, the draft's lines take new IDs and the pictures go with them.
    {
        ScopedMessageAnswers answers;
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    // The id has to be read again after the second save; the old one no longer names the line or
    // its pictures.
    const int againId = f->BillRows[1].BillDetailID;
    ASSERT_NE(againId, lineId);
    EXPECT_TRUE(stored(f->BillID, lineId).isEmpty());
    EXPECT_EQ(stored(f->BillID, againId), (QStringList{"封面:60", "图片2:90", "图片4:640"}));
    run([&](TfrmEditStockBatchPicture& p) {
        EXPECT_EQ(p.BillID, f->BillID);
        EXPECT_EQ(p.BillDetailID, againId);
        EXPECT_EQ(p.PictureNames(), (QStringList{"封面", "图片2", "图片4"}));
        // Clearing takes effect with the save: the stored pictures of the line are then removed.
        p.btnClearPicture->click();
        p.btnSave->click();
    });
    EXPECT_TRUE(stored(f->BillID, againId).isEmpty());
}

TEST_F(BillPicturesTest, PicturesTheServerRefusesKeepTheDialogOpen)
{
    // A stored draft that another workstation's window holds open.
    TfrmBillSellBuy* f = open(115);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
    {
        ScopedMessageAnswers answers;
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    // A second session on the same server plays the other workstation, so the lock comes from
    // somewhere other than this test's window.
    wire::InProcessChannel other(srv->openInProcessSession());
    // Sends a call by name and returns its last argument, where the reply carries the result code.
    // The args therefore end with a 0 as a place for it.
    auto named = [&](const char* name, const QVariantList& args) {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = QLatin1String(name);
        q.args = args;
        return other.call(q).args.value(args.size() - 1).toInt();
    };
    // The order matters: the session connects, then chooses the account set, then logs in, and a
    // failure ends the test before the lock is tried.
    ASSERT_EQ(named("ConnectDb", {QStringLiteral("QX"), 0}), 0);
    ASSERT_EQ(named("ChangeDataBase", {QStringLiteral("TovraQX0055"), QString(), QString(), 0}), 0);
    ASSERT_EQ(named("LoginOperator", {QStringLiteral("00000"), QString(), 0}), 0);
    wire::Request lock;
    lock.kind = wire::Request::Kind::Call;
    lock.disp = 3392;
    // Eleven arguments, the last at index 10 for the result. The bill id and type are those of the
    // saved draft, and the negative id is not the one of the window f.
    lock.args = {QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("L"), -100777, 115, f->BillID,
                 QString(), QString(), QVariant(), QString(), 0};
    ASSERT_EQ(other.call(lock).args.value(10).toInt(), 0);

    // Saving is refused, nothing is stored, the dialog stays with its pictures and the line
    // keeps its values: a line of a bill that is no longer there, or of one held elsewhere.
    const struct {
        const char* name;
        int billId;
        const char* message;
    } cases[] = {
        {"a deleted bill", 987654, "图片保存失败，该单据可能已经删除！"},
        {"a bill open in another window", f->BillID, "该单据正在被其他人编辑，图片没有保存！"},
    };
    const QString page = writePicture("p.jpg", QSize(20, 20));
    for (const auto& c : cases) {
        // The line is built by hand so that its bill id can be one that does not exist. OLD marks
        // the caller's value, which a refused save must leave alone.
        TBillInspectionLine line;
        line.BillID = c.billId;
        line.BillType = 115;
        line.BillDetailID = f->BillRows[1].BillDetailID;
        line.InspectNO = QStringLiteral("OLD");
        bool stayed = false;
        QStringList texts;
        ScopedModalHook hook([&](QDialog& d) {
            auto* p = qobject_cast<TfrmEditStockBatchPicture*>(&d);
            ASSERT_TRUE(p) << c.name;
            EXPECT_TRUE(p->AddPictureFile(page));
            p->edtInspectNO->setText(QStringLiteral("NEW"));
            // Wraps the save alone and lies inside the hook, so the texts belong to that click.
            ScopedMessageAnswers answers;
            p->btnSave->click();
            texts = answers.texts();
            // Taken before the cancel, which is needed to end the modal call because the refused
            // save leaves the dialog open.
            stayed = p->isVisible() && !p->Saved && p->Tiles().size() == 1;
            p->btnCancel->click();
        });
        EXPECT_FALSE(ShowStockBatchPicture(line)) << c.name;
        EXPECT_TRUE(stayed) << c.name;
        EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.message)}) << c.name;
        // The dialog held NEW when it was cancelled, so OLD shows that the fields are written back
        // only after a successful save.
        EXPECT_EQ(line.InspectNO, QStringLiteral("OLD")) << c.name;
        EXPECT_EQ(count(QStringLiteral("AAAACIC")), 0) << c.name;
    }
}

TEST_F(BillPicturesTest, TheInspectionReportOfAStockBatchIsShownReadOnly)
{
    // A receipt line with its report values, the stock row it brought in and two pictures.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAAAP(BillID, BillType, BillDetailID, WareID, InspectNO, BlockNumber, Memo, ProduceDate, "
        "SamplingDate, IssuingDate) VALUES (71, 111, 3, '%1', 'JC-9', 'B9', '合格', '2026-01-02', '2026-01-05', '2026-01-09');"
        "INSERT INTO AAAAAEY(CompanyID, WareID, StockID, PositionID, WareOrder, BlockNumber, InspectNO, Quantity, SumTo, "
        "Price, InBillID, InBillType, InBillDetailID, ProduceDate) VALUES ('00001', '%1', '%2', '', 1, 'B9', 'JC-9', 5, 50, 10, "
        "71, 111, 3, '2026-01-02')")
                             .arg(goods[0], warehouse)));
    for (const char* name : {"第1页", "第2页"}) {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QByteArray bytes;
        // Encodes the picture in memory, since the table holds the bytes of an image file.
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPG");
        store::Stmt s(db->handle(), QStringLiteral("INSERT INTO AAAACIC(BillID, BillType, BillDetailID, PictureName, PictureImg) "
                                                   "VALUES (71, 111, 3, ?, ?)"));
        s.bindAll({QString::fromUtf8(name), bytes});
        s.step();
    }
    // Confirms that the stock row was really inserted; without it the list would have no batch to
    // open.
    const int indexId = one(QStringLiteral("SELECT IndexID FROM AAAAAEY WHERE InBillID = 71")).toInt();
    ASSERT_GT(indexId, 0);
    bool shown = false;
    ScopedModalHook hook([&](QDialog& d) {
        // The list of batches comes first, and its report button opens the report nested within
        // this hook, so both dialogs are handled here.
        if (auto* list = qobject_cast<TfrmQueryWareStockBlock*>(&d)) {
            ASSERT_TRUE(list->tbGraph->isEnabled());
            list->MainGrid->SetRow(1);
            list->tbGraph->trigger();
            list->MainGrid->SetRow(2); // the empty row below: no report
            list->tbGraph->trigger();
            d.reject();
            return;
        }
        auto* p = qobject_cast<TfrmEditStockBatchPicture*>(&d);
        ASSERT_TRUE(p) << d.metaObject()->className();
        // The report's checks run only if it opens. This flag, checked at the end, keeps the test
        // from passing without them.
        shown = true;
        EXPECT_EQ(p->edtWareName->text(), QStringLiteral("机油滤清器"));
        EXPECT_EQ(p->edtInspectNO->text(), QStringLiteral("JC-9"));
        EXPECT_EQ(p->edtBlockNumber->text(), QStringLiteral("B9"));
        // The memo and the issuing date are on the receipt line only, not on the stock row, so
        // they show that the report was read through the link to the receipt.
        EXPECT_EQ(p->edtMemo->text(), QStringLiteral("合格"));
        EXPECT_EQ(p->dtIssuingDate->date(), QDate(2026, 1, 9));
        EXPECT_EQ(p->PictureNames(), (QStringList{"第1页", "第2页"}));
        // Read-only means that both toolbars and the save button are disabled; cancel still works
        // and closes the report.
        EXPECT_FALSE(p->tsBasic->isEnabled());
        EXPECT_FALSE(p->tsPicture->isEnabled());
        EXPECT_FALSE(p->btnSave->isEnabled());
        p->btnCancel->click();
    });
    TStockBlockRecord block;
    SelectWareStockBlock(goods[0], warehouse, QString(), QString(), 3, QLatin1Char('R'), QLatin1Char('G'),
                         QStringLiteral("00001"), block);
    EXPECT_TRUE(shown);
}

} // namespace
