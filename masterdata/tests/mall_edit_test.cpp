// The mall notice's picture: an upload needs a saved notice; a picture replaced before the save
// is deleted at once unless it is the stored one; the stored one goes only when a save answers
// 0 without it, and a cancelled dialog leaves it in place.
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/util/ObjectStorage.h"
#include "masterdata/RecordEdit.h"
#include "tests/support/InProcessLogin.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace malledittest {
namespace {

// Object storage that keeps what was put and deleted.
struct Storage {
    QStringList puts, deletes;
};

class FakeStorage : public TObjectStorage {
public:
    explicit FakeStorage(Storage* s) : m_s(s) {}
    bool PutObject(const QString& key, const QByteArray&, const QString&) override
    {
        m_s->puts << key;
        return true;
    }
    bool DeleteObject(const QString& key) override
    {
        m_s->deletes << key;
        return true;
    }

private:
    Storage* m_s;
};

class MallPicture : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraMALL02"), QStringLiteral("商城图片")));
        InstallMessageForms();
        LoadSysParams();
        SetSysOption(180, true);
        previous = SetObjectStorageFactory([this](const TOssSettings&) { return std::make_unique<FakeStorage>(&storage); });
        picture = dir.filePath(QStringLiteral("notice.jpg"));
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8 not much of a picture");
    }
    void TearDown() override
    {
        SetObjectStorageFactory(previous);
        SetSysOption(180, false);
        stopClient();
    }
    // The dialog's upload with `file` chosen in the file dialog.
    void upload(QDialog& d)
    {
        const TModalHook outer = CurrentModalHook();
        ScopedModalHook files([this, outer](QDialog& f) {
            auto* dialog = qobject_cast<QFileDialog*>(&f);
            if (!dialog)
                return outer(f);
            dialog->selectFile(picture);
            f.accept();
        });
        d.findChild<QPushButton*>(QStringLiteral("spUploadPic1"))->click();
    }
    QString url(QDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("edtOssPicUrl"))->text(); }

    Storage storage;
    TObjectStorageFactory previous;
    QString picture;
};

TEST_F(MallPicture, TheStoredPictureGoesOnlyWithASaveThatDropsIt)
{
    ScopedMessageAnswers answers;
    const TModalHook base = CurrentModalHook(); // the message answers
    QString id, first;
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (d.windowTitle() != QStringLiteral("基本信息--通知公告"))
                return base(d);
            upload(d); // an empty SelfID: not saved yet
            d.findChild<QLineEdit*>(QStringLiteral("EditFull"))->setText(QStringLiteral("开业公告"));
            d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
        });
        ASSERT_TRUE(EditBasicInfoNotice(QString(), 0, 'F', {}, 0, id));
    }
    EXPECT_EQ(answers.texts().value(0), QStringLiteral("必须先保存后修改模式才能上传图片！"));
    EXPECT_TRUE(storage.puts.isEmpty());

    // Modify: upload twice; the first new picture goes at once, the stored one (none yet) stays.
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (d.windowTitle() != QStringLiteral("基本信息--通知公告"))
                return base(d);
            upload(d);
            first = url(d);
            upload(d);
            EXPECT_NE(url(d), first);
            d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
        });
        QString same;
        ASSERT_TRUE(EditBasicInfoNotice(id, 0, 'M', {}, 0, same));
    }
    ASSERT_EQ(storage.puts.size(), 2);
    EXPECT_TRUE(storage.puts[0].endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(storage.deletes, QStringList{storage.puts[0]});
    const QString stored = scalar(QStringLiteral("SELECT OssPicUrl FROM AAAACHG WHERE SelfID = '%1'").arg(id)).toString();
    EXPECT_TRUE(stored.endsWith(storage.puts[1]));

    // Replaced by an upload and cancelled: the stored picture stays, the new one is left behind.
    storage.deletes.clear();
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (d.windowTitle() != QStringLiteral("基本信息--通知公告"))
                return base(d);
            EXPECT_EQ(url(d), stored);
            upload(d);
            d.findChild<QPushButton*>(QStringLiteral("Cancel_Button"))->click();
        });
        QString same;
        EXPECT_FALSE(EditBasicInfoNotice(id, 0, 'M', {}, 0, same));
    }
    EXPECT_TRUE(storage.deletes.isEmpty());

    // Emptied with Delete and saved: the stored picture is deleted.
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (d.windowTitle() != QStringLiteral("基本信息--通知公告"))
                return base(d);
            QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("edtOssPicUrl")), Qt::Key_Delete);
            EXPECT_TRUE(url(d).isEmpty());
            d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click();
        });
        QString same;
        ASSERT_TRUE(EditBasicInfoNotice(id, 0, 'M', {}, 0, same));
    }
    EXPECT_EQ(storage.deletes, QStringList{storage.puts[1]});
    EXPECT_TRUE(scalar(QStringLiteral("SELECT OssPicUrl FROM AAAACHG WHERE SelfID = '%1'").arg(id)).toString().isEmpty());
}

} // namespace
} // namespace malledittest
