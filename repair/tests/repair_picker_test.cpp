// The auto-repair picker over an in-process server: paging, the automatic picks, marking several
// rows, the car it offers to create for an unknown plate, the add command by kind and mode, the
// kinds' columns and the window position it keeps per kind.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "repair/RepairFilters.h"
#include "repair/RepairPicker_QX.h"
#include "repair/tests/RepairClientFixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace repairtest;

// Base for the picker tests: the server is started with its own "picker" name, and the helpers
// seed rows straight into its database through db. Windows opened by a test are driven by the
// handlers queued in scripts, so a test must queue its handler before it makes the call that opens
// the window.
class RepairPicker : public RepairClientTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("picker"))); }

    // `n` classes in place of the ones a new set starts with.
    void addAccountClasses(int n)
    {
        // Clearing the table's row in sqlite_sequence restarts the automatic numbering at 1, so
        // the new rows get the ids 1 to n. The paging test reads those ids back as FirstIndexID
        // and LastIndexID and would fail without the reset. All inserts share one transaction,
        // which spares SQLite a commit per row.
        QString err;
        ASSERT_TRUE(db->exec(QStringLiteral("BEGIN"), &err));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAABXD; DELETE FROM sqlite_sequence WHERE name = 'AAAABXD'"), &err));
        // Each %1 in the text takes the same three-digit number, so i = 3 gives the code 003 and
        // the name 账类003. The letter cycles with i % 3: 1 gives B, 2 gives C, 3 gives A and 4
        // gives B again.
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABXD(CodeName, LongName, AccountCode) VALUES('%1', '账类%1', '%2')")
                                     .arg(i, 3, 10, QLatin1Char('0'))
                                     .arg(QChar(QLatin1Char('A' + i % 3))),
                                 &err))
                << err.toStdString();
        // A failed ASSERT only leaves this helper, not the test that called it, which is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(db->exec(QStringLiteral("COMMIT"), &err));
    }
    // The values are pasted into the SQL text as they are, so neither may hold a single quote.
    void addRepairItem(const QString& code, const QString& name)
    {
        QString err;
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACAI(CodeName, LongName) VALUES('%1', '%2')").arg(code, name), &err))
            << err.toStdString();
    }
    // Row 00000 is left out, so the count is 0 until a car is created and can be compared directly
    // with the number a test has made.
    int cars() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZI WHERE SelfID <> '00000'")).toInt(); }

    // Counts the windows shown; each is handed to the script, if any, else cancelled.
    int shown = 0;
    void countShown(Script s = {})
    {
        // The handler runs long after countShown has returned, so the script is captured by copy.
        // One call queues one handler; a test that expects several windows calls it again before
        // each.
        scripts.push_back([this, s](QDialog& d) {
            ++shown;
            if (s)
                s(d);
        });
    }
};

// With 205 rows the first page takes 200 and the second the remaining 5. Paging is checked by the
// ids of the first and last row shown, not by a page number, so ids and codes must run in step
// from 1.
TEST_F(RepairPicker, PagesForwardAndBackFromTheShownRows)
{
    ASSERT_NO_FATAL_FAILURE(addAccountClasses(205));
    TfrmSelectBasic_QX picker(QLatin1Char('V'), nullptr, 1, QString());
    EXPECT_FALSE(picker.Prepare());
    ASSERT_EQ(picker.RecordCount(), 200);
    EXPECT_EQ(picker.FirstIndexID(), 1);
    EXPECT_EQ(picker.LastIndexID(), 200);
    EXPECT_EQ(picker.MainGrid->Cells(1, 1), QStringLiteral("001"));
    // Row 0 holds the captions and record n stands in row n, so 200 records need 201 rows; the
    // grid keeps one more below them.
    EXPECT_EQ(picker.MainGrid->RowCount(), 202);

    picker.tbNext->trigger();
    ASSERT_EQ(picker.RecordCount(), 5);
    EXPECT_EQ(picker.FirstIndexID(), 201);
    EXPECT_EQ(picker.MainGrid->Cells(1, 1), QStringLiteral("201"));
    // Column 0 numbers the rows within the page and starts again on each one: the record with id
    // 205 shows 5 here.
    EXPECT_EQ(picker.MainGrid->Cells(0, 5), QStringLiteral("5"));
    EXPECT_EQ(picker.MainGrid->RowCount(), 28) << "a short page keeps the grid's least height";

    // Despite its name, tbLast steps one page back, not to the last page.
    picker.tbLast->trigger();
    ASSERT_EQ(picker.RecordCount(), 200);
    EXPECT_EQ(picker.FirstIndexID(), 1);
    EXPECT_EQ(picker.MainGrid->Cells(1, 200), QStringLiteral("200"));

    // Before the first page there is nothing: the server's silent "nothing found" and an empty grid.
    ScopedMessageAnswers answers;
    // The page shown begins at id 1, so a further step back asks for rows before it and finds
    // none.
    picker.tbLast->trigger();
    EXPECT_EQ(picker.RecordCount(), 0);
    EXPECT_TRUE(picker.MainGrid->Cells(1, 1).isEmpty());
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Option bit 0x1000 takes the first row without a window even when several match, as with J01 and
// J02. Without it a window is skipped only if a search text was given and left exactly one row.
// When nothing is found the window opens in either mode.
TEST_F(RepairPicker, TakesTheRowAtOnceOnlyWhenTheSearchOrTheOptionSaysSo)
{
    addRepairItem(QStringLiteral("J01"), QStringLiteral("更换机油"));
    addRepairItem(QStringLiteral("J02"), QStringLiteral("四轮定位"));
    struct Case {
        const char* what;
        QString code; // preset search text
        int options;
        bool windowShown;
        const char* picked; // empty: nothing
    } cases[] = {
        {"a search leaving one row", QStringLiteral("J02"), 1, false, "四轮定位"},
        {"a search leaving two rows", QStringLiteral("J0"), 1, true, ""},
        {"no search, two rows", QString(), 1, true, ""},
        {"the first row at once", QString(), 0x1001, false, "更换机油"},
        {"the first row at once, nothing found", QStringLiteral("J99"), 0x1001, true, ""},
    };
    for (const Case& c : cases) {
        shown = 0;
        // No script is passed, so a window that opens is cancelled and the call returns false.
        // That is why every case with windowShown true has an empty picked.
        countShown();
        TRepairFilter filter(QString(), c.code);
        TBaseArray_QX picks;
        const bool ok = SelectBasic_QX(QLatin1Char('J'), &filter, c.options, picks);
        EXPECT_EQ(shown > 0, c.windowShown) << c.what;
        EXPECT_EQ(ok, *c.picked != 0) << c.what;
        if (ok) {
            ASSERT_EQ(picks.size(), 1) << c.what;
            EXPECT_EQ(picks[0].LongName, QString::fromUtf8(c.picked)) << c.what;
            EXPECT_GT(picks[0].IndexID, 0) << c.what;
        }
        // A case that opened no window still has its handler in the queue; left there, it would be
        // used up by a later window and upset the count.
        scripts.clear();
    }
    // With one row and an empty search the window opens and the row is taken from it.
    QString err;
    // Only J02 is left now. No filter is passed either, so this differs from the first case in
    // just one point: there is no search text, and the single row must not be taken unasked.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAACAI WHERE CodeName = 'J01'"), &err));
    shown = 0;
    countShown(pick(QStringLiteral("四轮定位")));
    TBaseArray_QX picks;
    ASSERT_TRUE(SelectBasic_QX(QLatin1Char('J'), nullptr, 1, picks));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(picks.value(0).CodeName, QStringLiteral("J02"));
}

// Option 0x0020 lets several rows be marked. The four classes carry the letters B, C, A and B, so
// a pick that took its fields from the wrong row would show in ExtraCode as well as in the code.
TEST_F(RepairPicker, MarkedRowsComeInRowOrderEachWithItsOwnFields)
{
    ASSERT_NO_FATAL_FAILURE(addAccountClasses(4));
    countShown([](QDialog& d) {
        auto& p = static_cast<TfrmSelectBasic_QX&>(d);
        EXPECT_EQ(p.MainGrid->FixedCols(), 0);
        // The rows are marked out of order, 3 then 1 then 4, so the result 001, 003 proves that
        // picks follow the grid's rows and not the order of marking. Space acts on the current
        // row, so SetRow must come before each key.
        for (int row : {3, 1, 4}) {
            p.MainGrid->SetRow(row);
            QTest::keyClick(p.MainGrid, Qt::Key_Space);
        }
        // A second Space unmarks.
        p.MainGrid->SetRow(4);
        QTest::keyClick(p.MainGrid, Qt::Key_Space);
        // The mark is appended to the row number in column 0, and unmarking has to restore the
        // bare number, as row 4 shows.
        EXPECT_EQ(p.MainGrid->Cells(0, 3), QStringLiteral("3√"));
        EXPECT_EQ(p.MainGrid->Cells(0, 4), QStringLiteral("4"));
        EXPECT_FALSE(p.IsMarked(4));
        // Rows below the records cannot be marked.
        p.ToggleMark(9);
        EXPECT_FALSE(p.IsMarked(9));
        p.tbSelect->trigger();
    });
    TBaseArray_QX picks;
    ASSERT_TRUE(SelectBasic_QX(QLatin1Char('V'), nullptr, 0x0020, picks));
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[0].CodeName, QStringLiteral("001"));
    // ExtraCode carries the class's AccountCode: 1 % 3 is 1, hence B, and for the third row 3 % 3
    // is 0, hence A.
    EXPECT_EQ(picks[0].ExtraCode, QStringLiteral("B"));
    EXPECT_EQ(picks[1].CodeName, QStringLiteral("003"));
    EXPECT_EQ(picks[1].LongName, QStringLiteral("账类003"));
    EXPECT_EQ(picks[1].ExtraCode, QStringLiteral("A"));

    // Without marks the current row is the pick; Esc picks nothing.
    countShown([](QDialog& d) {
        auto& p = static_cast<TfrmSelectBasic_QX&>(d);
        p.MainGrid->SetRow(2);
        QTest::keyClick(p.MainGrid, Qt::Key_Return);
    });
    // The same array still holds the two earlier picks. A successful call replaces them, so one
    // entry is left, and the marks of the earlier window do not carry over.
    ASSERT_TRUE(SelectBasic_QX(QLatin1Char('V'), nullptr, 0x0020, picks));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].CodeName, QStringLiteral("002"));
    countShown([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(SelectBasic_QX(QLatin1Char('V'), nullptr, 1, picks));
    EXPECT_EQ(picks.size(), 1) << "a cancelled pick leaves the array alone";
}

// Option bit 0x2000 turns on the offer. A car is created only after the answer myok, and it needs
// an owner: the default one if set, otherwise one picked in a further window.
TEST_F(RepairPicker, OffersToCreateACarForAnUnknownPlate)
{
    const QString owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"),
                                     QStringLiteral("默认车主"));
    struct Case {
        const char* what;
        int options;
        QString defaultOwner;
        QStringList answers;  // to the question
        bool pickOwner;       // the partner picker comes and picks the owner
        bool created;
    } cases[] = {
        {"without the option nothing is offered", 1, owner, {}, false, false},
        {"the user says no", 0x2001, owner, {QStringLiteral("mycancel")}, false, false},
        {"the default owner takes the car", 0x2001, owner, {QStringLiteral("myok")}, false, true},
        {"without a default owner the user picks one", 0x2001, QString(), {QStringLiteral("myok")}, true, true},
    };
    int made = 0;
    for (const Case& c : cases) {
        // The accessor returns a reference to shared state, so each case sets it anew, to an empty
        // string where no default owner is wanted.
        DefaultCarMasterID() = c.defaultOwner;
        // The number moves on only after a car was created, so the plate is unknown in each case:
        // the first three search for 粤B10000, which the third creates, and the fourth searches for
        // 粤B10001.
        const QString plate = QStringLiteral("粤B%1").arg(10000 + made);
        if (c.pickOwner)
            scripts.push_back(pick(QStringLiteral("默认车主")));
        TBaseArray_QX picks;
        bool ok = false;
        QList<TShownMessage> asked;
        {
            ScopedMessageAnswers answers(c.answers);
            TCarFilter filter(QString(), QString(), plate);
            ok = SelectBasic_QX(QLatin1Char('Y'), &filter, c.options, picks);
            // The messages are copied out because answers ends with this block, while the checks
            // on them come after it.
            asked = answers.shown();
        }
        if (c.created)
            ++made;
        EXPECT_EQ(cars(), made) << c.what;
        EXPECT_EQ(ok, c.created) << c.what;
        const bool offered = c.options & 0x2000;
        // The question must come exactly once with the option, even when the user declines, and
        // not at all without it.
        ASSERT_EQ(asked.size(), offered ? 1 : 0) << c.what;
        if (offered) {
            EXPECT_EQ(asked[0].text, QStringLiteral("系统未找到符合条件的车辆，是否自动创建车辆[") + plate + QStringLiteral("]？"));
            EXPECT_EQ(asked[0].caption, QStringLiteral("提示"));
            EXPECT_EQ(asked[0].buttons, QStringLiteral("myyesno"));
        }
        if (ok) {
            ASSERT_EQ(picks.size(), 1) << c.what;
            EXPECT_EQ(picks[0].LongName, plate) << c.what;
            // For a car the pick's SelfID is that of the owner, while LongName is the plate.
            EXPECT_EQ(picks[0].SelfID, owner) << c.what;
        }
        scripts.clear();
    }
}

// Kind J shows the command with option 1 and 0 alike in mode d and loses it in mode m; kinds F and
// 5 do not have it even in mode d.
TEST_F(RepairPicker, ShowsTheAddCommandByOptionKindAndMode)
{
    struct Case {
        char kind;
        int options;
        char mode;
        bool visible;
    } cases[] = {
        {'J', 1, 'd', true}, {'J', 0, 'd', true}, {'J', 1, 'm', false}, {'F', 1, 'd', false}, {'5', 1, 'd', false},
    };
    // DeployMode is shared by the whole process, so it is put back after the loop. The checks
    // inside are EXPECTs, which do not leave the test early and so cannot skip that step.
    const QChar saved = AppInfo().DeployMode;
    for (const Case& c : cases) {
        AppInfo().DeployMode = QLatin1Char(c.mode);
        ScopedMessageAnswers answers; // kinds the server does not list report their failure
        TfrmSelectBasic_QX picker(QLatin1Char(c.kind), nullptr, quint16(c.options), QString());
        picker.Prepare();
        EXPECT_EQ(picker.tbAdd->isVisible(), c.visible) << c.kind << ' ' << c.mode;
    }
    AppInfo().DeployMode = saved;
}

// The rights are one long text of 0 and 1, with seven places per right number. Kind 2 of right 803
// enables adding and kind 3 enables tbEdit; kind 1 alone enables neither.
TEST_F(RepairPicker, TheKindsRightsEnableAddingAndViewing)
{
    // The login context is changed in place below, so a full copy is kept to restore it for the
    // tests that follow.
    const TLoginContext saved = LoginContext();
    struct Case {
        const char* what;
        std::vector<int> kinds; // right kinds of 803 held
        bool add, view;
    } cases[] = {
        {"the view right only", {1}, false, false},
        {"adding", {1, 2}, true, false},
        {"changing", {1, 3}, false, true},
        {"all", {1, 2, 3}, true, true},
    };
    for (const Case& c : cases) {
        LoginContext().UserID = QStringLiteral("00007");
        LoginContext().RightsText = QString(8000, QLatin1Char('0'));
        // Kinds count from 1 and places from 0, hence the - 1: 803 * 7 is 5621, so kinds 1, 2 and
        // 3 sit at 5621, 5622 and 5623, well inside the 8000 characters.
        for (int k : c.kinds)
            LoginContext().RightsText[803 * 7 + k - 1] = QLatin1Char('1');
        TfrmSelectBasic_QX picker(QLatin1Char('J'), nullptr, 1, QString());
        picker.Prepare();
        EXPECT_EQ(picker.tbAdd->isEnabled(), c.add) << c.what;
        EXPECT_EQ(picker.tbEdit->isEnabled(), c.view) << c.what;
    }
    LoginContext() = saved;
}

TEST_F(RepairPicker, KindsShowTheirColumnsAndCaption)
{
    QString err;
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABZO(CarClassName, AllFit, rCodeName, rLongName, ExeStandard) "
                                        "VALUES('轿车', '是', 'J07', '换刹车片', 2)"),
                         &err))
        << err.toStdString();
    TfrmSelectBasic_QX picker(QLatin1Char('3'), nullptr, 1, QString());
    picker.Prepare();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("保养标准选择框"));
    ASSERT_EQ(picker.MainGrid->ColCount(), 14);
    EXPECT_EQ(picker.MainGrid->GridCol(2)->Caption(), QStringLiteral("全适用标志"));
    EXPECT_EQ(picker.MainGrid->GridCol(3)->Caption(), QStringLiteral("项目代码"));
    ASSERT_EQ(picker.RecordCount(), 1);
    EXPECT_EQ(picker.MainGrid->Cells(2, 1), QStringLiteral("是"));
    EXPECT_EQ(picker.MainGrid->Cells(3, 1), QStringLiteral("J07"));
    // The last of the 14 columns does not show the stored number: ExeStandard 2 appears as its
    // wording.
    EXPECT_EQ(picker.MainGrid->Cells(13, 1), QStringLiteral("按先到为准"));
}

// F3 selects entry 2 of the search kinds, under which 四 finds 四轮定位 by its name; the codes J01 and
// J02 do not contain it.
TEST_F(RepairPicker, TypedKeysGoToTheSearchAndFunctionKeysChooseTheSearchKind)
{
    addRepairItem(QStringLiteral("J01"), QStringLiteral("更换机油"));
    addRepairItem(QStringLiteral("J02"), QStringLiteral("四轮定位"));
    countShown([](QDialog& d) {
        auto& p = static_cast<TfrmSelectBasic_QX&>(d);
        QTest::keyClick(&d, Qt::Key_F3);
        EXPECT_EQ(p.cbxFilter->currentIndex(), 2);
        // The character belongs to no Qt key, so the event carries key 0 and only the text. It is
        // sent to the grid, and the grid has to pass it on to the search field.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("四"));
        QCoreApplication::sendEvent(p.MainGrid, &typed);
        EXPECT_EQ(p.edtValue->text(), QStringLiteral("四"));
        // Return means two things here: in the search field it runs the search, in the grid it
        // takes the current row.
        QTest::keyClick(p.edtValue, Qt::Key_Return);
        ASSERT_EQ(p.RecordCount(), 1);
        QTest::keyClick(p.MainGrid, Qt::Key_Return);
    });
    TBaseArray_QX picks;
    ASSERT_TRUE(SelectBasic_QX(QLatin1Char('J'), nullptr, 1, picks));
    EXPECT_EQ(picks.value(0).CodeName, QStringLiteral("J02"));
}

// The size is stored under a key ending in the kind's letter, and it is stored even when the
// window is cancelled. Kind X was not opened, so its key must still be empty.
TEST_F(RepairPicker, KeepsItsWindowPlacePerKind)
{
    countShown([](QDialog& d) {
        d.setGeometry(40, 50, 610, 430);
        d.reject();
    });
    TBaseArray_QX picks;
    EXPECT_FALSE(SelectBasic_QX(QLatin1Char('Q'), nullptr, 1, picks));
    const QString section = QStringLiteral("ClientConfig");
    EXPECT_EQ(ReadClientIni(QStringLiteral("SELECT_QX_WIDTH_Q"), {}, section), QStringLiteral("610"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("SELECT_QX_HEIGHT_Q"), {}, section), QStringLiteral("430"));
    EXPECT_TRUE(ReadClientIni(QStringLiteral("SELECT_QX_WIDTH_X"), {}, section).isEmpty());
    // The second window of the same kind has to open with the stored width of 610.
    countShown([](QDialog& d) { EXPECT_EQ(d.width(), 610); });
    SelectBasic_QX(QLatin1Char('Q'), nullptr, 1, picks);
}

// Only kind V together with bill type 253 or 254 gets a condition; another type or another kind
// gives an empty string. The text starts with And, so it can only follow an existing condition. No
// server is needed, hence a plain TEST.
TEST(RepairPickerFilter, AccountClassesOfClaimAndInsuranceBills)
{
    EXPECT_EQ(GetSelectBasicFilter_QX(253, QLatin1Char('V')), QStringLiteral(" And AccountCode = 'W' "));
    EXPECT_EQ(GetSelectBasicFilter_QX(254, QLatin1Char('V')), QStringLiteral(" And AccountCode = 'P' "));
    EXPECT_TRUE(GetSelectBasicFilter_QX(251, QLatin1Char('V')).isEmpty());
    EXPECT_TRUE(GetSelectBasicFilter_QX(253, QLatin1Char('J')).isEmpty());
}

} // namespace
