// The look settings dialog: the skin list, loading and storing the look, the previews, the
// defaults button and the small-screen rule of window maximising.
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditSkinSetup.h"
#include "forms/LookSettings.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kSection = QStringLiteral("ClientConfig");

// Each test runs against its own empty home folder and look settings reset to their defaults, so
// what one test stores can't reach the next.
class SkinSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        // Copied before the reset on the next line, because TearDown puts this copy back into the
        // settings that the whole process shares.
        saved = LookSettings();
        LookSettings() = TLookSettings();
    }
    void TearDown() override
    {
        LookSettings() = saved;
        // The style sheet belongs to the application, so a skin applied by a preview would
        // otherwise stay on for later tests.
        qApp->setStyleSheet(QString());
    }
    // A failed ASSERT leaves only this helper, not the calling test. Repeated calls are fine,
    // since mkpath also succeeds on an existing folder.
    void addSkin(const QString& name, const QByteArray& sheet = "QWidget { color: navy; }")
    {
        QDir().mkpath(home.filePath(QStringLiteral("Skin")));
        QFile f(home.filePath(QStringLiteral("Skin/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sheet);
    }
    QString stored(const char* key) { return ReadClientIni(QLatin1String(key), u("<none>"), kSection); }
    QTemporaryDir home;
    TLookSettings saved;
};

TEST_F(SkinSetup, SkinListRowsAndStoredSelection)
{
    // Row 0 and the default entry come before the files, and the grid keeps at least 13 rows: 3
    // files need 5 and still give 13, while 20 files give 22.
    const struct { int files; int rows; } cases[] = {{0, 13}, {3, 13}, {20, 22}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        qputenv("YCB_HOME", folder.path().toUtf8());
        // With no files the Skin folder isn't created either, so that case covers a missing
        // folder. The subfolder has a dot in its name, like a file with an extension.
        if (c.files > 0)
            QDir().mkpath(folder.filePath(QStringLiteral("Skin/sub.folder")));
        for (int i = 0; i < c.files; ++i) {
            // Even numbers give "askin00.qss", odd ones "Bskin01.qss". A case-sensitive sort would
            // put the B names first, so the mix shows which order is used.
            QFile f(folder.filePath(QStringLiteral("Skin/%1skin%2.qss").arg(i % 2 ? "B" : "a").arg(i, 2, 10, QLatin1Char('0'))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        TfrmEditSkinSetup dialog;
        dialog.LoadSkinList();
        EXPECT_EQ(dialog.MainGrid->RowCount(), c.rows) << c.files;
        EXPECT_EQ(dialog.MainGrid->Cells(0, 1), u("（Windows默认界面）"));
        // The cell after the last file must be empty: row 5 for 3 files. For 20 files that is row
        // 22, one past the last row, which has to read as empty too.
        EXPECT_EQ(dialog.MainGrid->Cells(0, 2 + c.files), QString()) << "folders are left out";
        if (c.files >= 3) {
            // Case-insensitive order: every a... before the B...s.
            EXPECT_EQ(dialog.MainGrid->Cells(0, 2), u("askin00.qss"));
            EXPECT_EQ(dialog.MainGrid->Cells(0, 3), u("askin02.qss"));
            EXPECT_TRUE(dialog.MainGrid->Cells(0, 1 + c.files).startsWith(QLatin1Char('B')));
        }
    }
    // The folders of the loop are deleted by now, and addSkin writes below the fixture's home, so
    // the dialog must look there again.
    qputenv("YCB_HOME", home.path().toUtf8());

    addSkin(QStringLiteral("blue.qss"));
    addSkin(QStringLiteral("green.qss"));
    // Sorted, blue.qss takes row 2 and green.qss row 3. A stored skin whose file is gone, or an
    // empty name, selects the default entry in row 1.
    const struct { const char* skin; int row; } selections[] = {{"green.qss", 3}, {"gone.qss", 1}, {"", 1}};
    for (const auto& s : selections) {
        WriteClientIni(QStringLiteral("SkinFile"), u(s.skin), kSection);
        TfrmEditSkinSetup dialog;
        dialog.LoadSkinList();
        dialog.LoadLookDialog();
        EXPECT_EQ(dialog.MainGrid->Row(), s.row) << s.skin;
    }
}

TEST_F(SkinSetup, StoresTheControlsInClientConfigAndTheLookSettings)
{
    // No control for these two is touched below, so they must pass from the settings through the
    // dialog into the store unchanged.
    LookSettings().ToolShowMode = 2;
    LookSettings().NoBaseTree = true;
    // Text that is no number gives 20 for the height and 12 for the size, and blanks around a
    // number are ignored. The first case leaves a size of 15 behind, so the 12 of the second is a
    // fixed fallback and not the last stored value.
    const struct { const char* height; int wantHeight; const char* size; int wantSize; } cases[] = {
        {"abc", 20, "15", 15}, {"22", 22, "x", 12}, {" 25 ", 25, "9", 9},
    };
    for (const auto& c : cases) {
        TfrmEditSkinSetup dialog;
        dialog.LoadSkinList();
        dialog.LoadLookDialog();
        EXPECT_EQ(dialog.rgpToolsMode.ItemIndex(), 2);
        EXPECT_TRUE(dialog.cbxBaseTree->isChecked());
        dialog.cbxGridRowHeight->setCurrentText(QLatin1String(c.height));
        dialog.cbxRowFontSize->setCurrentText(QLatin1String(c.size));
        // The button with id 1 is the choice that ends up as UseWebNavigate "False" below.
        dialog.rgpNavigate.Buttons->button(1)->click();
        dialog.rgpEditFlat3D.Buttons->button(1)->click();
        EXPECT_TRUE(dialog.edtEditDemo->ShowDownLine()) << "the preview follows the style";
        dialog.bbYes->click();
        EXPECT_EQ(LookSettings().GridRowHeight, c.wantHeight) << c.height;
        EXPECT_EQ(LookSettings().GridRowFontSize, c.wantSize) << c.size;
        EXPECT_EQ(stored("GridRowHeight"), QString::number(c.wantHeight));
    }
    // No skin file exists here, so the default entry is selected and its caption itself is what
    // gets stored.
    EXPECT_EQ(stored("SkinFile"), u("（Windows默认界面）"));
    EXPECT_EQ(stored("UseWebNavigate"), u("False"));
    EXPECT_EQ(stored("BackPicture"), QString());
    EXPECT_EQ(stored("EditFlatStyle"), u("1"));
    EXPECT_EQ(stored("ToolShowMode"), u("2"));
    EXPECT_EQ(stored("NoBaseTree"), u("True"));
    EXPECT_EQ(LookSettings().EditFlatStyle, 1);
}

TEST_F(SkinSetup, DefaultsButtonStoresNothingUntilConfirmed)
{
    {
        // The inner scope destroys this dialog before the second one opens, so the second run
        // can't inherit its controls.
        TfrmEditSkinSetup dialog;
        dialog.LoadSkinList();
        dialog.LoadLookDialog();
        dialog.BitBtn1->click();
        EXPECT_TRUE(dialog.cbxUseCurrency->isChecked());
        // The preview takes the default at once, before anything is stored. The low byte is red,
        // so 0xEEEED9 means red D9, green EE, blue EE.
        EXPECT_EQ(dialog.GridDemo->FooterColor, ToQColor(0xEEEED9));
        dialog.BitBtn2->click();
    }
    EXPECT_EQ(stored("GridUseCurrency"), u("<none>"));
    EXPECT_EQ(stored("GridFooterColor"), u("<none>"));
    // The settings in memory must stay untouched as well, not only the stored file.
    EXPECT_FALSE(LookSettings().GridUseCurrency);

    TfrmEditSkinSetup dialog;
    dialog.LoadSkinList();
    dialog.LoadLookDialog();
    dialog.BitBtn1->click();
    dialog.bbYes->click();
    EXPECT_EQ(stored("GridUseCurrency"), u("True"));
    EXPECT_EQ(stored("GridFooterColor"), ColorToText(0xEEEED9));
    EXPECT_EQ(stored("GridZebraColor"), ColorToText(0xECFFE8));
    // The body colour is stored by its name, unlike a plain number such as the footer's.
    EXPECT_EQ(stored("GridBodyColor"), u("clWindow"));
    EXPECT_EQ(stored("UseWebNavigate"), u("True"));
    EXPECT_EQ(LookSettings().GridFooterColor, 0xEEEED9u);
}

TEST_F(SkinSetup, ColourChoiceAndCancelledChoice)
{
    // QColor takes red first while the stored value keeps red in the low byte, so 11, 22, 33
    // becomes 0x00332211. A cancelled choice keeps the starting colour.
    const struct { bool accept; TColorValue want; } cases[] = {{true, 0x00332211}, {false, 0xFFFBFB}};
    for (const auto& c : cases) {
        // The accepted pass stores its colour in the settings. Without this reset the second pass
        // would start from 0x00332211 and fail the check of the starting colour.
        LookSettings() = TLookSettings();
        TfrmEditSkinSetup dialog;
        dialog.LoadSkinList();
        dialog.LoadLookDialog();
        // Must be installed before the click, which blocks inside the modal colour dialog until
        // the hook closes it.
        ScopedModalHook hook([&](QDialog& d) {
            auto* colors = dynamic_cast<QColorDialog*>(&d);
            if (!colors)
                return;
            EXPECT_EQ(colors->currentColor(), ToQColor(0xFFFBFB)) << "starts at the current colour";
            colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
            c.accept ? colors->accept() : colors->reject();
        });
        dialog.sbGridZebraColor->click();
        EXPECT_EQ(dialog.ZebraColor, c.want);
        dialog.bbYes->click();
        EXPECT_EQ(LookSettings().GridZebraColor, c.want);
    }
}

TEST_F(SkinSetup, MaximisingCannotBeUntickedAwayOnSmallScreens)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // One short side is enough: 1280x720 counts as small, 1024x768 does not. Which branch below
    // runs depends on the machine's screen.
    const bool small = screen.width() < 1024 || screen.height() < 768;
    LookSettings().AutoMaxWindows = false;
    TfrmEditSkinSetup dialog;
    dialog.LoadSkinList();
    dialog.LoadLookDialog();
    // Has to exist before the click, since the message it answers is modal.
    ScopedMessageAnswers answers;
    dialog.cbxMaxWindows->click();
    if (small) {
        EXPECT_EQ(answers.texts(), QStringList{u("分辩率设为1024X768以下时只能最大化窗口，不能修改该选项！")});
        EXPECT_FALSE(dialog.cbxMaxWindows->isChecked());
    } else {
        EXPECT_TRUE(answers.texts().isEmpty());
        EXPECT_TRUE(dialog.cbxMaxWindows->isChecked());
    }
    // Setting the state from code emits no clicked signal, so the box is ticked here without a
    // user's click and the next line can untick it.
    dialog.cbxMaxWindows->setChecked(true);
    dialog.cbxMaxWindows->click(); // unticking is always allowed
    EXPECT_FALSE(dialog.cbxMaxWindows->isChecked());
}

TEST_F(SkinSetup, PreviewAppliesTheSkinAndShowSkinSetupRunsModally)
{
    addSkin(QStringLiteral("navy.qss"));
    int reloads = 0;
    SetNavigateBackgroundReload([&] { ++reloads; });
    // ShowSkinSetup creates its own dialog and returns only after it closes, so the steps and
    // checks inside the dialog have to run from this hook.
    ScopedModalHook hook([](QDialog& d) {
        auto* dialog = dynamic_cast<TfrmEditSkinSetup*>(&d);
        if (!dialog)
            return;
        // Row 2 is the first file after the default entry, here navy.qss.
        dialog->MainGrid->SetRow(2);
        dialog->bbView->click();
        EXPECT_EQ(qApp->styleSheet(), u("QWidget { color: navy; }"));
        dialog->cbxGridRowHeight->setCurrentText(QStringLiteral("30"));
        dialog->bbYes->click();
    });
    ShowSkinSetup();
    // The callback holds a reference to the local counter, so it is removed before the test ends.
    SetNavigateBackgroundReload({});
    EXPECT_EQ(LookSettings().GridRowHeight, 30);
    EXPECT_EQ(stored("SkinFile"), u("navy.qss"));
    // Previewing and confirming together must reload the navigation background exactly once.
    EXPECT_EQ(reloads, 1);
}

} // namespace
