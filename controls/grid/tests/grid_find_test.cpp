// The find dialog and F3, driven as a user would.
#include "GridToolsFixture.h"
#include "controls/grid/GridFind.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// Drives the find dialog and the F3 key over five rows and checks where the current row ends up
// and which messages appear. Each test starts on row 1 of the 名称 column, with another column
// hidden before it. The dialog is opened through the header menu, and a hook hands it to the steps
// of the test, which press its buttons while it is open. A search leaves its text and direction in
// the grid, and F3 works from these.
class GridFind : public GridToolsFixture {
protected:
    void SetUp() override
    {
        GridToolsFixture::SetUp();
        define({QStringLiteral("行"), QStringLiteral("隐藏"), QStringLiteral("名称")},
               {{"1", "x", "螺栓"}, {"2", "x", "垫圈"}, {"3", "x", "大螺栓"}, {"4", "x", " 螺母"}, {"5", "x", "螺栓 M8"}});
        // The name differs from the caption, so the check on the combo box proves that it lists
        // captions.
        grid->GridCol(2)->ColName = QStringLiteral("Name");
        grid->HideCol(1);  // a hidden column before the chosen one
        // Looked up by caption after the hiding, so the test does not rely on where the column
        // stands then.
        grid->SetCol(grid->GetColByCaption(QStringLiteral("名称")));
        grid->SetRow(1);
    }
    // Opens the dialog from the header menu; the steps press its buttons.
    void withDialog(const std::function<void(TfrmGridFind&)>& steps)
    {
        SetGridDialogHook([&](QDialog& d) {
            steps(static_cast<TfrmGridFind&>(d));
            return int(QDialog::Rejected);
        });
        grid->HeaderMenu->findChild<QAction*>(QStringLiteral("HMenuItem1"))->trigger();
    }
    // The direction is the id of a button in the group: 0 for the whole grid, 1 for up, 2 for
    // down.
    void search(TfrmGridFind& f, const QString& text, int direction)
    {
        f.edtValue->setText(text);
        f.rgDirection->button(direction)->click();
        QTest::mouseClick(f.bbFind, Qt::LeftButton);
    }
};

TEST_F(GridFind, DirectionsFromTheCurrentRow)
{
    struct Step {
        const char* text;
        int direction;
        int row;  // current row afterwards
    };
    // 螺栓 is in rows 1, 3 and 5. Going down from row 1 skips that row itself and gives 3, then 5.
    // The text " 螺" fits row 4 alone; without its space the search would stop at row 1.
    const std::vector<std::vector<Step>> scripts = {
        {{"螺栓", 0, 1}, {"螺栓", 0, 1}},             // 全局 always finds the first match
        {{"螺栓", 2, 3}, {"螺栓", 2, 5}},             // 向下 finds the next ones
        {{"螺栓", 2, 3}, {"螺栓", 1, 1}},             // 向上 goes back
        {{" 螺", 0, 4}},                               // a leading space is searched for
    };
    for (const auto& script : scripts) {
        // The scripts share one grid, so each has to be put back on row 1.
        grid->SetRow(1);
        std::vector<int> rows;
        withDialog([&](TfrmGridFind& f) {
            EXPECT_EQ(f.cbxColName->count(), 2);  // the hidden column is not offered
            EXPECT_EQ(f.cbxColName->currentText(), QStringLiteral("名称"));
            for (const Step& s : script) {
                search(f, QString::fromUtf8(s.text), s.direction);
                rows.push_back(grid->Row());
            }
        });
        for (size_t i = 0; i < script.size(); ++i)
            EXPECT_EQ(rows[i], script[i].row) << script[i].text << " step " << i;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GridFind, MessagesForBlankTextAndNoMatch)
{
    withDialog([&](TfrmGridFind& f) {
        search(f, QStringLiteral("   "), 0);
        // Row 1 matches, but the current row is not part of an upward search, so nothing is found.
        search(f, QStringLiteral("螺栓"), 1);  // upward from the first data row
        search(f, QStringLiteral("没有"), 0);
    });
    EXPECT_EQ(messages, (QStringList{"请输入正确的查找内容！", "没有找到符合条件的数据！", "没有找到符合条件的数据！"}));
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridFind, F3RepeatsTheRememberedSearchWithoutTheDialog)
{
    // KeyDown takes the key by reference and sets it to 0 once handled, so a variable is needed
    // and must be set again before each press.
    int key = Qt::Key_F3;
    grid->KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(messages, QStringList{"请输入正确的查找内容！"});
    withDialog([&](TfrmGridFind& f) { search(f, QStringLiteral("螺栓"), 2); });
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->LastFindText, QStringLiteral("螺栓"));
    EXPECT_EQ(grid->LastFindDirection, 2);
    // Replaces the hook of the search above, so a dialog opened by F3 fails the test.
    SetGridDialogHook([](QDialog&) -> int {
        ADD_FAILURE() << "F3 shows no dialog";
        return 0;
    });
    key = Qt::Key_F3;
    grid->KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(key, 0);
    grid->KeyDown(key = Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(grid->Row(), 5);  // no wrap-around
    EXPECT_EQ(messages.last(), QStringLiteral("没有找到符合条件的数据！"));
}
