// The column set-up dialog worked through its buttons.
#include "GridToolsFixture.h"
#include "controls/grid/GridCustom.h"
#include "core/util/IniFile.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// Each test starts from the same five columns, with column 2 pinned visible and column 4 marked as
// the identifier. run() then plays the user inside the dialog, and checks placed after run() see
// the grid once the dialog has finished.
class GridCustom : public GridToolsFixture {
protected:
    void SetUp() override
    {
        GridToolsFixture::SetUp();
        define({QStringLiteral("序号"), QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("数量"),
                QStringLiteral("ID")});
        grid->GridCol(2)->IsFixedVisible = true;
        grid->GridCol(4)->IsSystemID = true;
        grid->LoadColCustom();
    }
    // Runs the dialog from the "自定义" item; steps work it.
    void run(const std::function<void(TfrmGridCustom&)>& steps)
    {
        // The hook holds steps by reference, so it is valid only while this run() is on the stack;
        // another dialog needs another run().
        SetGridDialogHook([&](QDialog& d) {
            steps(static_cast<TfrmGridCustom&>(d));
            return d.result();
        });
        grid->HeaderMenu->findChild<QAction*>(QStringLiteral("HMenuItem10"))->trigger();
    }
    // Turns the list into one string of number:name=visible entries, so a single comparison checks
    // order, names and flags. Reading begins at row 1, leaving out row 0.
    static QString rows(TfrmGridCustom& f)
    {
        QStringList s;
        for (int r = 1; r < f.CustomGrid->RowCount(); ++r)
            s << f.CustomGrid->GetGridCell(TfrmGridCustom::colNo, r) + QLatin1Char(':') +
                     f.CustomGrid->GetGridCell(TfrmGridCustom::colUser, r) + QLatin1Char('=') +
                     f.CustomGrid->GetGridCell(TfrmGridCustom::colVisible, r);
        return s.join(QLatin1Char(' '));
    }
    // Takes row before column, while SetGridCell wants column before row. The value goes straight
    // into the cell, without passing through an editor.
    static void set(TfrmGridCustom& f, int row, int col, const QString& v) { f.CustomGrid->SetGridCell(col, row, v); }
};

TEST_F(GridCustom, ListsTheColumnsAndSavesRenamedAndHidden)
{
    run([&](TfrmGridCustom& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("自定义表格列"));
        // PrintFixCols 1 leaves the first column out; the identifier column is never listed.
        EXPECT_EQ(rows(f), QStringLiteral("1:编号=1 2:名称=1 3:数量=1"));
        set(f, 1, TfrmGridCustom::colUser, QStringLiteral("货号"));
        set(f, 3, TfrmGridCustom::colVisible, QStringLiteral("0"));
        QTest::mouseClick(f.sbSave, Qt::LeftButton);
    });
    // captionsInOrder() puts hidden columns in parentheses. The newly hidden 数量 comes after ID,
    // which was hidden already.
    EXPECT_EQ(captionsInOrder(), QStringLiteral("序号 货号 名称 (ID) (数量)"));
    EXPECT_FALSE(grid->LayoutReverted);
    EXPECT_TRUE(grid->LayoutChanged);
    // The file keeps the hidden 数量 in its caption list but leaves the identifier column out.
    const TIniFile ini(GridLayoutFileName());
    EXPECT_EQ(ini.ReadString(QStringLiteral("销售单_grdMain__0"), QStringLiteral("ColCaption")),
              QStringLiteral("序号,货号,名称,数量"));
}

TEST_F(GridCustom, AllHiddenIsRefusedAndMinimalKeepsFirstAndFixedVisible)
{
    run([&](TfrmGridCustom& f) {
        // 编号 survives as the first listed row and 名称 because of IsFixedVisible, so only 数量 drops
        // to 0.
        QTest::mouseClick(f.sbAllNoVisible, Qt::LeftButton);
        EXPECT_EQ(rows(f), QStringLiteral("1:编号=1 2:名称=1 3:数量=0"));
        for (int r = 1; r <= 3; ++r)
            set(f, r, TfrmGridCustom::colVisible, QStringLiteral("0"));
        QTest::mouseClick(f.sbSave, Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{"至少显示一列，不能所有列都隐藏！"});
        // A refused save must leave the dialog open, or at least not accepted.
        EXPECT_TRUE(f.isVisible() || f.result() == 0);
        QTest::mouseClick(f.sbClose, Qt::LeftButton);
    });
    EXPECT_EQ(captionsInOrder(), QStringLiteral("序号 编号 名称 数量 (ID)"));
}

TEST_F(GridCustom, RevertBringsBackTheDesignLayoutAndStopsWriting)
{
    // The move gives 序号 数量 编号 名称, so column 1 is now 数量, and hiding column 2 hides 编号.
    grid->MoveColumn(3, 1);
    grid->GridCol(1)->SetCaption(QStringLiteral("件数"));
    grid->HideCol(2);
    grid->SaveColCustom();
    // A new form with the design captions proves that the changed layout comes from the file and
    // not from the old grid.
    makeForm(QStringLiteral("销售单"));
    define({QStringLiteral("序号"), QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("数量"),
            QStringLiteral("ID")});
    grid->GridCol(4)->IsSystemID = true;
    grid->SetOptions(grid->Options() + goColMoving);
    grid->LoadColCustom();
    ASSERT_EQ(captionsInOrder(), QStringLiteral("序号 件数 名称 (编号) (ID)"));
    run([&](TfrmGridCustom& f) {
        // The dialog lists by design order, not by screen order: the renamed 件数 is third here
        // though it stands second in the grid.
        EXPECT_EQ(rows(f), QStringLiteral("1:编号=0 2:名称=1 3:件数=1"));
        QTest::mouseClick(f.sbRevert, Qt::LeftButton);
    });
    EXPECT_EQ(captionsInOrder(), QStringLiteral("序号 编号 名称 数量 (ID)"));
    EXPECT_TRUE(grid->LayoutReverted);
    const TIniFile ini(GridLayoutFileName());
    EXPECT_EQ(ini.ReadString(QStringLiteral("销售单_grdMain__0"), QStringLiteral("ColCaption")),
              QStringLiteral("序号,编号,名称,数量"));
    // A move after the revert, followed by destroying the form, must not write the moved order
    // over the reverted captions.
    grid->MoveColumn(3, 1);
    form.reset();
    EXPECT_EQ(TIniFile(GridLayoutFileName()).ReadString(QStringLiteral("销售单_grdMain__0"), QStringLiteral("ColCaption")),
              QStringLiteral("序号,编号,名称,数量"));
}

TEST_F(GridCustom, ChoosingALayoutShowsItsNamesOrTheDefaults)
{
    TIniFile ini(GridLayoutFileName());
    ini.WriteString(QStringLiteral("销售单_grdMain__1"), QStringLiteral("ColCount"), QStringLiteral("5"));
    // Entries go by screen position. Position 1 holds design column 3, captioned 乙 and hidden;
    // positions 2 and 3 hold design columns 1 and 2 as 丙 and 丁. Listed by design order that reads
    // 丙, 丁, 乙.
    ini.WriteString(QStringLiteral("销售单_grdMain__1"), QStringLiteral("ColIndex"), QStringLiteral("0,3,1,2"));
    ini.WriteString(QStringLiteral("销售单_grdMain__1"), QStringLiteral("ColCaption"), QStringLiteral("甲,乙,丙,丁"));
    ini.WriteString(QStringLiteral("销售单_grdMain__1"), QStringLiteral("ColVisibe"), QStringLiteral("1,0,1,1"));
    run([&](TfrmGridCustom& f) {
        set(f, 1, TfrmGridCustom::colUser, QStringLiteral("改过"));
        // The index is set by code and LayoutChosen called directly, standing in for a pick by the
        // user. The unsaved name 改过 is replaced by the names of layout 1.
        f.cbxColSetup->setCurrentIndex(1);
        f.LayoutChosen(1);
        EXPECT_EQ(rows(f), QStringLiteral("1:丙=1 2:丁=1 3:乙=0"));
        // Nothing was written for layout 2, so the design names come back, all visible.
        f.cbxColSetup->setCurrentIndex(2);
        f.LayoutChosen(2);
        EXPECT_EQ(rows(f), QStringLiteral("1:编号=1 2:名称=1 3:数量=1"));
        f.cbxColSetup->setCurrentIndex(1);
        f.LayoutChosen(1);
        QTest::mouseClick(f.sbSave, Qt::LeftButton);
    });
    // Saving with layout 1 chosen makes it the grid's current layout and records that number in
    // the file.
    EXPECT_EQ(grid->LayoutNo, 1);
    EXPECT_EQ(TIniFile(GridLayoutFileName()).ReadInteger(QStringLiteral("MasterSetup"), QStringLiteral("销售单_grdMain_"), 0), 1);
    EXPECT_EQ(captionsInOrder(), QStringLiteral("序号 丙 丁 (ID) (乙)"));
}
