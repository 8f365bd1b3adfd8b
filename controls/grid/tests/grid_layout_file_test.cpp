// Saved column layouts in WinGrid.Dat: kept across a restart, tolerant of a damaged file.
#include "GridToolsFixture.h"
#include "core/util/IniFile.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace {
// The design order, positions 0 to 5. In the texts compared below, a caption in brackets is a
// hidden column.
const QStringList kCaps = {QStringLiteral("序号"), QStringLiteral("编号"), QStringLiteral("名称"),
                           QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")};
}

class LayoutFile : public GridToolsFixture {
protected:
    // Changes order, width, caption and visibility once each and saves them. The load comes first
    // because it sets LayoutKey, the name under which the layout is saved.
    void arrange(bool colMoving)
    {
        define(kCaps);
        grid->SetOptions(colMoving ? grid->Options() + goColMoving : grid->Options() - goColMoving);
        grid->LoadColCustom();
        grid->MoveColumn(4, 1);  // 单价 before 编号
        // Moving 单价 to position 1 pushed 名称 from 2 to 3, so from here on columns are found by
        // caption.
        grid->SetColWidths(grid->GetColByCaption(QStringLiteral("名称")), 133);
        grid->GridCol(grid->GetColByCaption(QStringLiteral("数量")))->SetCaption(QStringLiteral("件数"));
        grid->HideCol(grid->GetColByCaption(QStringLiteral("金额")));
        grid->SaveColCustom();
    }
    // Builds a new form and grid, so what they know of the earlier layout comes from the file. The
    // title has an extra 【修改】, which must not become part of the key.
    void restart(bool colMoving)
    {
        makeForm(QStringLiteral("销售单【修改】"));
        define(kCaps);
        grid->SetOptions(colMoving ? grid->Options() + goColMoving : grid->Options() - goColMoving);
        grid->LoadColCustom();
    }
};

TEST_F(LayoutFile, RestartGivesTheSavedOrderWidthsCaptionsAndHiddenColumns)
{
    arrange(true);
    const QString before = captionsInOrder();
    // The widths are copied now because restart replaces the grid.
    std::vector<int> widths;
    for (int i = 0; i < grid->ColCount(); ++i)
        widths.push_back(grid->GetColWidths(i));
    restart(true);
    EXPECT_EQ(captionsInOrder(), before);
    EXPECT_EQ(captionsInOrder(), QStringLiteral("序号 单价 编号 名称 件数 (金额)"));
    for (int i = 0; i < grid->ColCount(); ++i)
        EXPECT_EQ(grid->GetColWidths(i), widths[size_t(i)]) << i;
    EXPECT_EQ(grid->LayoutKey, QStringLiteral("销售单_grdMain_"));
}

TEST_F(LayoutFile, WithoutColumnMovingTheOrderIsNotRestored)
{
    arrange(false);
    restart(false);
    // Captions, widths and visibility still follow their own columns: 件数 stays on the former 数量,
    // although the file was saved with 单价 at position 1.
    EXPECT_EQ(captionsInOrder(), QStringLiteral("序号 编号 名称 件数 单价 (金额)"));
    EXPECT_EQ(grid->GetColWidths(grid->GetColByCaption(QStringLiteral("名称"))), 133);
}

TEST_F(LayoutFile, SectionNamesAndListFormat)
{
    define(kCaps);
    grid->GridCol(0)->IsSystemID = true;
    grid->LoadColCustom(QStringLiteral("S"));
    EXPECT_EQ(grid->LayoutKey, QStringLiteral("销售单_grdMain_S"));
    grid->SaveColCustom();
    // Changing the key by hand saves the same grid a second time, under another section.
    grid->LayoutKey = QStringLiteral("销售单_grdMain_");
    grid->SaveColCustom();
    TIniFile ini(GridLayoutFileName());
    // The default -1 tells a missing entry from a stored 0. That number ends the section name: the
    // key closes with "_" and "_0" is added, which gives the double underscore.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MasterSetup"), QStringLiteral("销售单_grdMain_"), -1), 0);
    const QString sec = QStringLiteral("销售单_grdMain__0");
    // The count covers all six columns, although the lists below describe five.
    EXPECT_EQ(ini.ReadString(sec, QStringLiteral("ColCount")), QStringLiteral("6"));
    // The identifier column at position 0 is left out, so the lists begin with ",".
    EXPECT_EQ(ini.ReadString(sec, QStringLiteral("ColIndex")), QStringLiteral(",1,2,3,4,5"));
    // The key is spelled this way in the file, so reading and writing must both keep the spelling.
    EXPECT_EQ(ini.ReadString(sec, QStringLiteral("ColVisibe")), QStringLiteral(",1,1,1,1,1"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("销售单_grdMain_S_0")));
}

TEST_F(LayoutFile, DamagedFileGivesTheDesignLayout)
{
    // Four kinds of damage: bytes that are no ini text, a count that is no number, lists with
    // unusable entries, and a number 9 that leads to no section. The first needs its length given,
    // because the text holds a zero byte at which a plain conversion would stop.
    const QList<QByteArray> damages = {
        QByteArray("\xff\xfe\x00garbage\n[[[\n=\n", 16),
        QByteArray("[销售单_grdMain__0]\nColCount=abc\nColIndex=1,2\n"),
        QByteArray("[销售单_grdMain__0]\nColCount=6\nColIndex=x,y,z\nColCaption=a,b,c\nColWidth=q,-5,\nColVisibe=0,0,0\n"),
        QByteArray("[MasterSetup]\n销售单_grdMain_=9\n"),
    };
    for (const QByteArray& bytes : damages) {
        QFile f(GridLayoutFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing writes out the buffered bytes before the grid reads the file.
        f.close();
        makeForm(QStringLiteral("销售单"));
        define(kCaps);
        // Automatic widths are switched off so that the design width of 52 can be checked.
        grid->AutoColWidth = false;
        grid->LoadColCustom();
        EXPECT_EQ(captionsInOrder(), QStringLiteral("序号 编号 名称 数量 单价 金额")) << bytes.constData();
        EXPECT_EQ(grid->GetColWidths(2), 52);
    }
}

TEST_F(LayoutFile, IdentifierColumnsAreHiddenAndPositionZeroCaptionIsKept)
{
    define(kCaps);
    grid->GridCol(5)->IsSystemID = true;
    TIniFile ini(GridLayoutFileName());
    ini.WriteString(QStringLiteral("销售单_grdMain__0"), QStringLiteral("ColCount"), QStringLiteral("6"));
    // The five entries line up across the lists. Entry 1 renames 编号 to Y with width 91; entry 2
    // has an empty caption and visibility 0, so 名称 keeps its caption and is hidden. Position 5 is
    // not listed, and 金额 is hidden as an identifier column. Hidden columns end up last.
    ini.WriteString(QStringLiteral("销售单_grdMain__0"), QStringLiteral("ColIndex"), QStringLiteral("0,1,2,3,4"));
    ini.WriteString(QStringLiteral("销售单_grdMain__0"), QStringLiteral("ColCaption"), QStringLiteral("X,Y,,Z,W"));
    ini.WriteString(QStringLiteral("销售单_grdMain__0"), QStringLiteral("ColWidth"), QStringLiteral("90,91,-1,93,94"));
    ini.WriteString(QStringLiteral("销售单_grdMain__0"), QStringLiteral("ColVisibe"), QStringLiteral("1,1,0,1,1"));
    grid->LoadColCustom();
    EXPECT_EQ(captionsInOrder(), QStringLiteral("序号 Y Z W (名称) (金额)"));
    EXPECT_EQ(grid->GetColWidths(0), 50);  // position 0 keeps its design width too
    // The design caption survives the renaming.
    EXPECT_EQ(grid->GridCol(grid->GetColByCaption(QStringLiteral("Y")))->DefaultCaption, QStringLiteral("编号"));
}

TEST_F(LayoutFile, LayoutChangedIsWrittenOnDestructionUnlessReverted)
{
    for (bool reverted : {false, true}) {
        // Without this the section written in the first pass would still be there in the second.
        QFile::remove(GridLayoutFileName());
        makeForm(QStringLiteral("销售单"));
        define(kCaps);
        grid->LoadColCustom();
        grid->LayoutChanged = true;
        grid->LayoutReverted = reverted;
        // Destroying the form destroys its grid, and that is when a changed layout is written, so
        // the file is opened afterwards.
        form.reset();
        EXPECT_EQ(TIniFile(GridLayoutFileName()).SectionExists(QStringLiteral("销售单_grdMain__0")), !reverted);
    }
}

TEST_F(LayoutFile, CustomMenuItemIsAddedOnceAndOnlyWithAHeaderMenu)
{
    define(kCaps);
    grid->LoadColCustom();
    grid->LoadColCustom();
    EXPECT_EQ(grid->HeaderMenu->findChildren<QAction*>(QStringLiteral("HMenuItem10")).size(), 1);
    // A new form starts with a menu that has not been given the item; the flag must be cleared
    // before the load that would add it.
    makeForm(QStringLiteral("销售单"));
    define(kCaps);
    grid->CanHeaderMenu = false;
    grid->LoadColCustom();
    EXPECT_EQ(grid->HeaderMenu->findChildren<QAction*>(QStringLiteral("HMenuItem10")).size(), 0);
}

TEST_F(LayoutFile, NoParentFormMeansNoLayout)
{
    TStringExGrid lone;
    // The key is built from the form's title, so without a form it stays empty, and saving then
    // creates no file.
    lone.LoadColCustom();
    EXPECT_TRUE(lone.LayoutKey.isEmpty());
    lone.SaveColCustom();
    EXPECT_FALSE(QFile::exists(GridLayoutFileName()));
}

// A list without a saved layout fits its columns when it opens, before it has rows or its
// window's width; once the rows come and the window is shown wide, the columns fit again: a
// date reads whole, and the text columns share the width, until the user sizes a column.
TEST_F(LayoutFile, AListWithoutASavedLayoutFitsItsColumnsToItsRowsAndItsWidth)
{
    form->resize(300, 300);
    grid->setGeometry(0, 0, 280, 280);
    define({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("往来单位"), QStringLiteral("摘要")});
    // Read-only with row selection makes this grid a list; the editable grid in the last test
    // keeps its widths instead.
    grid->SetReadOnly(true);
    grid->SetOptions(grid->Options() + goRowSelect);
    grid->LoadColCustom();
    ASSERT_TRUE(grid->FitsContents());
    // The count includes the header, so the data rows are 1 to 3.
    grid->SetRowCount(4);
    const QString date = QStringLiteral("2026-12-17");
    for (int r = 1; r < 4; ++r) {
        grid->SetCells(1, r, date);
        grid->SetCells(2, r, QStringLiteral("恒通汽车配件有限公司"));
    }
    form->resize(1200, 300);
    grid->setGeometry(0, 0, 1180, 280);
    form->show();
    const QFontMetrics fm(grid->font());
    const auto total = [this] {
        int sum = 0;
        // A width below zero counts as nothing, so it cannot lower the sum.
        for (int c = 0; c < grid->ColCount(); ++c)
            sum += qMax(0, grid->GetColWidths(c));
        return sum;
    };
    // The fit runs from the event loop once the load and the show are done.
    QTest::qWaitFor([&] { return total() >= 1000; }, 20000);
    // Measured with the grid's own font, so the check holds whatever font is in use.
    EXPECT_GE(grid->GetColWidths(1), fm.horizontalAdvance(date)) << "the date reads whole";
    EXPECT_GE(grid->GetColWidths(2), fm.horizontalAdvance(QStringLiteral("恒通汽车配件有限公司")));
    EXPECT_GT(total(), 1000) << "the columns take the list's width";

    // A column the user sized keeps its width through the next load.
    const QRect r = grid->CellRect(3, 0);
    // The press lands just past the right edge of the header cell, on the column border, and the
    // drag goes about 20 pixels to the left.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(r.right() + 1, r.center().y()));
    QTest::mouseMove(grid->viewport(), QPoint(r.right() - 20, r.center().y()));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 20, r.center().y()));
    // Read back instead of calculated, since what matters is that this width stays.
    const int sized = grid->GetColWidths(3);
    EXPECT_FALSE(grid->FitsContents());
    grid->SetRowCount(8);
    // Lets the event loop run, so a fit set off by the new rows would have happened before the
    // check.
    QTest::qWait(20);
    EXPECT_EQ(grid->GetColWidths(3), sized);
}

// A grid being typed into (a bill) keeps its columns still while rows come.
TEST_F(LayoutFile, AnEditedGridKeepsItsColumnsWhileRowsCome)
{
    define({QStringLiteral("行号"), QStringLiteral("商品名称"), QStringLiteral("数量")});
    grid->LoadColCustom();
    form->show();
    const int before = grid->GetColWidths(1);
    grid->SetRowCount(5);
    grid->SetCells(1, 3, QStringLiteral("一个很长很长很长很长很长的商品名称"));
    // The count changes again after the long name is in, so a fit to the contents would find it
    // and widen column 1.
    grid->SetRowCount(6);
    QTest::qWait(20);
    EXPECT_EQ(grid->GetColWidths(1), before);
}
