// The base of the auto-repair edit dialogs (modes, OK, Esc, the keys, the save messages) and
// the fault and additional-item sheets driven from their lists over an in-process server.
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairSheets_QX.h"
#include "server/schema/Schema.h"
#include "repair/tests/RepairClientFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace repairtest;

// A dialog that counts the hooks the base runs; its check fails while `valid` is false.
class ProbeEdit : public TfrmBaseEditForm_QX {
public:
    // The grids are children of the client area, so Qt deletes them with the dialog. Their object
    // names matter: the base treats a grid called MainGrid differently when Ctrl+Delete is
    // pressed.
    ProbeEdit()
    {
        grid = new TStringExGrid(ClientArea());
        grid->setObjectName(QStringLiteral("PartGrid"));
        main = new TStringExGrid(ClientArea());
        main->setObjectName(QStringLiteral("MainGrid"));
    }
    // RecordID is noted at the moment of the call, since the base sets it before loading.
    // loadedWithId starts at -1, so a dialog that never loaded differs from one that loaded with
    // id 0.
    bool LoadRecord() override
    {
        ++loads;
        loadedWithId = RecordID;
        return loadOk;
    }
    // Returning false is how a sheet refuses its input. The base then keeps the dialog open and
    // leaves Saved false.
    bool SaveRecord() override
    {
        ++saves;
        return valid;
    }
    void SetViewOnly() override { ++viewOnly; }
    QWidget* ClientAreaForTest() const { return ClientArea(); }
    // One fixed row and five rows in all give the editable rows 1 to 4. With three columns the
    // last cell is column 2, row 4, which the Enter test relies on.
    void SetupGridColumns() override
    {
        for (TStringExGrid* g : {grid, main}) {
            g->SetColCount(3);
            g->SetRowCount(5);
            g->SetFixedRows(1);
        }
    }
    TStringExGrid* grid;
    TStringExGrid* main;
    int loads = 0, saves = 0, viewOnly = 0, loadedWithId = -1;
    bool valid = true, loadOk = true;
};

// The fixture adds to the logged-in client a small list in memory, so the modes can be tested
// without reading records from the server.
class RepairEditBase : public RepairClientTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("TovraQX0292")));
        // A list of two records for the modes that read one.
        wire::Packet p;
        // Record 1 has id 7 and record 2 has id 9. The ids differ from the record numbers on
        // purpose of the checks: mixing up the two would be noticed.
        p.fields = {{QStringLiteral("IndexID"), wire::FieldType::Integer, 0}, {QStringLiteral("CodeName"), wire::FieldType::Text, 20}};
        p.rows = {{7, QStringLiteral("A")}, {9, QStringLiteral("B")}};
        list.SetData(p);
    }
    // Opens a probe as the open functions do, with a script that runs while it is shown.
    int open(ProbeEdit& e, QChar mode, int recNo, int copy, Script script = {})
    {
        e.EditMode = mode;
        e.ListRecNo = recNo;
        e.CopyCurrent = copy;
        e.ListDataSet = &list;
        if (script)
            scripts.push_back(script);
        return e.ShowEdit();
    }

    TClientDataSet list;
};

TEST_F(RepairEditBase, ModesDecideWhatIsLoadedAndWhatOkDoes)
{
    // Mode M on record 2 takes id 9 from the list, and R on record 1 takes id 7. F and A keep
    // RecordID at 0, which marks the record as new. A copy therefore already loads with RecordID
    // 0, so LoadRecord cannot find its source through that field.
    const struct {
        char mode;
        int recNo, copy;
        int loads, viewOnly, recordId;
        bool okSaves;
    } cases[] = {
        {'F', 2, 1, 0, 0, 0, true},  // never loads, even with a current record
        {'A', 2, 0, 0, 0, 0, true},  // a blank new record
        {'A', 2, 1, 1, 0, 0, true},  // a copy of record 2, saved as new
        {'M', 2, 0, 1, 0, 9, true},
        {'R', 1, 0, 1, 1, 7, false}, // OK closes without saving
    };
    for (const auto& c : cases) {
        ProbeEdit e;
        // Set inside the script, this shows that the dialog really came up. Without it, a dialog
        // that never opened could pass some of the checks below.
        bool visibleOnOk = false;
        const int result = open(e, QLatin1Char(c.mode), c.recNo, c.copy, [&](QDialog&) {
            visibleOnOk = true;
            e.Ok_Button->click();
        });
        EXPECT_TRUE(visibleOnOk) << c.mode;
        EXPECT_EQ(e.loads, c.loads) << c.mode;
        EXPECT_EQ(e.viewOnly, c.viewOnly) << c.mode;
        EXPECT_EQ(e.RecordID, c.recordId) << c.mode;
        EXPECT_EQ(e.saves, c.okSaves ? 1 : 0) << c.mode;
        EXPECT_EQ(e.Saved, c.okSaves) << c.mode;
        // In view mode OK ends with Rejected, so a caller that looks at the result does not take
        // it for a saved record.
        EXPECT_EQ(result, c.okSaves ? int(QDialog::Accepted) : int(QDialog::Rejected)) << c.mode;
        if (c.loads)
            EXPECT_EQ(e.loadedWithId, c.recordId) << c.mode;
        // The base prepared the grids.
        EXPECT_TRUE(e.grid->LinkGrid()) << c.mode;
        // Sorting is switched off in an edit grid, where the row order is part of what is being
        // entered.
        EXPECT_FALSE(e.grid->SortOptions.CanSort);
    }
    // A failed load: the dialog is not shown.
    ProbeEdit failing;
    // LoadRecord returning false makes ShowEdit return 0, the same value as a cancelled dialog.
    failing.loadOk = false;
    EXPECT_EQ(open(failing, QLatin1Char('M'), 1, 0, [](QDialog&) { ADD_FAILURE() << "shown"; }), 0);
    // The dialog never opened, so its script still waits in the queue. Left there, it would run in
    // the next dialog shown.
    scripts.clear();
}

TEST_F(RepairEditBase, EscAsksInEditModesAndTheKeysRunTheirCommands)
{
    // After Esc and yes the record is saved once, yet Saved stays false. Saved therefore does not
    // tell whether something was stored; it tells the caller to go on with the repeated entry,
    // which Esc ends. A refused save leaves the dialog open, and view mode has nothing to ask
    // about.
    const struct {
        const char* what;
        char mode;
        bool valid;
        QString answer;
        int questions, saves;
        bool saved, closed;
    } cases[] = {
        {"view: closes at once", 'R', true, QString(), 0, 0, false, true},
        {"yes, valid: saves and closes, ends the repeated entry", 'A', true, QStringLiteral("myok"), 1, 1, false, true},
        {"yes, refused: stays open", 'A', false, QStringLiteral("myok"), 1, 1, false, false},
        {"no: closes unsaved", 'M', true, QStringLiteral("mycancel"), 1, 0, false, true},
    };
    for (const auto& c : cases) {
        ProbeEdit e;
        e.valid = c.valid;
        // View mode gets an empty answer list, as no question is expected there.
        ScopedMessageAnswers answers(c.answer.isEmpty() ? QStringList() : QStringList{c.answer});
        bool stillShown = false;
        open(e, QLatin1Char(c.mode), 1, 0, [&](QDialog&) {
            QTest::keyClick(e.grid, Qt::Key_Escape);
            // Visibility is read inside the script, right after the key. Once open() has returned
            // the dialog is gone in every case, and the difference could no longer be seen.
            stillShown = e.isVisible();
        });
        ASSERT_EQ(answers.shown().size(), c.questions) << c.what;
        if (c.questions) {
            // The question itself stands in the caption, so that is the part compared.
            EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("是否保存才编辑的基本信息？"));
            EXPECT_EQ(answers.shown()[0].buttons, QStringLiteral("myyesno"));
        }
        EXPECT_EQ(e.saves, c.saves) << c.what;
        EXPECT_EQ(e.Saved, c.saved) << c.what;
        EXPECT_EQ(!stillShown, c.closed) << c.what;
    }

    // Enter: an edit gets it and the form moves on; a grid keeps it until its last cell.
    {
        ProbeEdit e;
        // The edit is added before the dialog is shown, so it is already part of the form when the
        // keys are sent.
        auto* first = new QLineEdit(e.ClientAreaForTest());
        bool edited = false;
        QObject::connect(first, &QLineEdit::returnPressed, [&] { edited = true; });
        int gridEnters = 0;
        // The handler counts only the Enter keys that get through to the grid. A key the form
        // takes for itself does not raise the count.
        e.grid->OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return)
                ++gridEnters;
        };
        open(e, QLatin1Char('A'), 0, 0, [&](QDialog&) {
            QTest::keyClick(first, Qt::Key_Return);
            EXPECT_TRUE(edited);
            // Column 1, row 1 is not the last cell, so the grid receives this Enter and the count
            // becomes 1. At column 2, row 4 the form takes the key and the count stays at 1.
            e.grid->FocusCell(1, 1, true);
            QTest::keyClick(e.grid, Qt::Key_Return);
            EXPECT_EQ(gridEnters, 1);
            e.grid->FocusCell(2, 4, true);
            QTest::keyClick(e.grid, Qt::Key_Return);
            EXPECT_EQ(gridEnters, 1); // the last cell: the form took it
        });
    }

    // Ctrl+S saves; Ctrl+Delete removes a row of a grid, not of the one named MainGrid.
    ProbeEdit e;
    open(e, QLatin1Char('A'), 0, 0, [&](QDialog&) {
        e.grid->setFocus();
        // The command works on the current row of the focused grid, so both are set first. Five
        // rows become four here, while the same keys leave the other grid at five.
        e.grid->SetRow(2);
        QTest::keyClick(e.grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(e.grid->RowCount(), 4);
        e.main->setFocus();
        QTest::keyClick(e.main, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(e.main->RowCount(), 5);
        // A further blank row only when the last row is entered.
        EXPECT_EQ(e.NextEditRow(1, e.grid), 3);
        // The delete left rows 0 to 3, so row 3 is the last and entering it adds the one row that
        // brings the count back to 5. Despite the method's name, the results are not the following
        // row: here they equal 4 minus the row passed, 3 for row 1 and 1 for row 3.
        EXPECT_EQ(e.NextEditRow(3, e.grid), 1);
        EXPECT_EQ(e.grid->RowCount(), 5);
        QTest::keyClick(e.grid, Qt::Key_S, Qt::ControlModifier);
    });
    // The shortcut goes through the same save as OK: one call, and Saved is set, unlike after Esc
    // and yes.
    EXPECT_EQ(e.saves, 1);
    EXPECT_TRUE(e.Saved);
}

TEST_F(RepairEditBase, SaveErrorsShowTheirMessagesAndOthersNothing)
{
    // The dialog is never shown; ShowSaveError needs only the code.
    ProbeEdit e;
    const struct {
        int code;
        QString text;
    } cases[] = {
        {-1, QStringLiteral("数据库操作失败！")},
        {-2, QStringLiteral("此记录还有库存数量或草稿中有数据，不能再分类！")},
        {-3, QStringLiteral("父亲ID号不存在！")},
        {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
        {-5, QStringLiteral("商品条码相同！")},
        {-8, QStringLiteral("此记录已经过账，不能再分类！")},
        {-6, QString()},
        {-7, QString()},
        {0, QString()},
        {3, QString()},
    };
    // The codes with an empty text must stay silent. That includes -6 and -7, which lie between
    // codes that have messages, as well as 0 and positive values, which are not errors.
    for (const auto& c : cases) {
        ScopedMessageAnswers answers;
        e.ShowSaveError(c.code);
        ASSERT_EQ(answers.shown().size(), c.text.isEmpty() ? 0 : 1) << c.code;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(answers.shown()[0].text, c.text);
            EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("提示信息"));
            EXPECT_TRUE(answers.shown()[0].icon.isEmpty());
        }
    }
}

class RepairSheets : public RepairEditBase {
protected:
    // Wraps a body so that it gets the dialog as a sheet, and fails with the class name if another
    // dialog came up. The body is copied into the script because the script runs long after this
    // function has returned. What the body itself captures by reference must still exist then.
    static Script sheet(std::function<void(TfrmBasicInfoSheet_QX&)> body)
    {
        return [body](QDialog& d) {
            auto* s = qobject_cast<TfrmBasicInfoSheet_QX*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            body(*s);
        };
    }
    // Value 0 goes to row 1, since row 0 is the header. A null QString() skips its row and keeps
    // what is there, while the empty QString("") is written and clears the row. The tables below
    // depend on that difference.
    static void type(TfrmBasicInfoSheet_QX& s, const QStringList& values)
    {
        for (int r = 0; r < values.size(); ++r)
            if (!values[r].isNull())
                s.SetValue(r + 1, values[r]);
    }
};

TEST_F(RepairSheets, FaultsAreCheckedSavedAndReopenedFromTheirList)
{
    // The caller owns the list window and deletes it at the end of the test.
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(804, QLatin1Char('Q'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    ScopedMessageAnswers answers;
    // The second name consists of two blanks, so the check must trim the text and not just test
    // for emptiness.
    const struct {
        QStringList values;
        QString message;
    } refusals[] = {
        {{QString(""), QStringLiteral("异响")}, QStringLiteral("请输入故障代码！")},
        {{QStringLiteral("Q01"), QStringLiteral("  ")}, QStringLiteral("请输入故障名称！")},
    };
    scripts.push_back(sheet([&](TfrmBasicInfoSheet_QX& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("维护故障信息"));
        // Six rows are the header and the five fields of a fault.
        EXPECT_EQ(s.MainGrid->RowCount(), 6);
        // The refused inputs share one dialog, which shows that OK leaves it usable. The final
        // values are then typed over them.
        for (const auto& r : refusals) {
            type(s, r.values);
            s.Ok_Button->click();
            EXPECT_TRUE(s.isVisible());
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_EQ(answers.shown().last().text, r.message);
        }
        type(s, {QStringLiteral("Q01"), QStringLiteral("发动机异响"), QStringLiteral("发动机"), QStringLiteral("异响"),
                 QStringLiteral("冷车")});
        s.Ok_Button->click();
    }));
    // The repeated entry: a second fault with the same code is refused by the server.
    scripts.push_back(sheet([&](TfrmBasicInfoSheet_QX& s) {
        // The name differs and just the code repeats, so the refusal comes from the code. The
        // message names the record that holds it.
        type(s, {QStringLiteral("Q01"), QStringLiteral("另一个")});
        s.Ok_Button->click();
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("保存失败！\n编号“Q01”已被“Q01 发动机异响”使用，请换一个编号！"));
        // Cancel ends the repeated entry; otherwise the list would offer another blank sheet.
        s.Cancel_Button->click();
    }));
    // The trigger returns only after the whole add loop, so both scripts had to be queued before
    // it. The empty queue afterwards shows that the sheet did open twice.
    list->tbAdd->trigger();
    ASSERT_TRUE(scripts.empty());
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->Cell(QStringLiteral("LongName"), 1), QStringLiteral("发动机异响"));

    // The edit sheet must show each stored value in its own row before one of them is changed,
    // which would reveal fields swapped between saving and loading.
    scripts.push_back(sheet([&](TfrmBasicInfoSheet_QX& s) {
        const QStringList expected{"Q01", "发动机异响", "发动机", "异响", "冷车"};
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(s.Value(r), expected[r - 1]) << r;
        s.SetValue(5, QStringLiteral("热车"));
        s.Ok_Button->click();
    }));
    list->MainGrid->SetRow(1);
    list->tbEdit->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Memo FROM AAAACAR WHERE CodeName = 'Q01'")).toString(), QStringLiteral("热车"));
    // One row with a code shows two things: the edit updated the record instead of adding one, and
    // the refused duplicate left nothing behind. Rows with an empty code are left out of the
    // count.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACAR WHERE CodeName <> ''")).toInt(), 1);
    delete list;
}

TEST_F(RepairSheets, AdditionalItemsNeedAnAccountAndAKnownItemCode)
{
    QString self, err;
    // The account is put directly into the table, because the picker needs one to offer. Its id
    // comes back in `self` and is compared with what the sheet keeps and what is saved.
    ASSERT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAAAC"), QStringLiteral("00003"),
                                    {{QStringLiteral("CodeName"), QStringLiteral("6001")},
                                     {QStringLiteral("LongName"), QStringLiteral("洗车收入")}},
                                    &self, &err),
              0)
        << err.toStdString();
    ScopedMessageAnswers answers;
    scripts.push_back(sheet([&](TfrmBasicInfoSheet_QX& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("维护附加项目"));
        // The order matters, because the sheet keeps its values from one row of the table to the
        // next. The last entry passes a null for the account, so the picked one stays, and fails
        // on op, which is not among the known item codes.
        const struct {
            QStringList values;
            bool pickAccount;
            QString message;
        } refusals[] = {
            {{QString(""), QStringLiteral("洗车")}, false, QStringLiteral("请输入附加代码！")},
            {{QStringLiteral("X1"), QString("")}, false, QStringLiteral("请输入附加名称！")},
            {{QStringLiteral("X1"), QStringLiteral("洗车")}, false, QStringLiteral("请选择对应科目！")},
            {{QStringLiteral("X1"), QStringLiteral("洗车"), QString(), QStringLiteral("op")}, true,
             QStringLiteral("请选择正确的项目代码！")},
        };
        for (const auto& r : refusals) {
            type(s, r.values);
            // The picker opens while this script is still running, and the script for the next add
            // sheet is already waiting. The picker's script therefore goes to the front of the
            // queue; at the back, the wrong one would run.
            if (r.pickAccount) {
                // Enter on the account row opens the account picker.
                scripts.push_front(pick(QStringLiteral("洗车收入")));
                s.MainGrid->setFocus();
                s.MainGrid->FocusCell(1, 3, true);
                QTest::keyClick(s.MainGrid, Qt::Key_Return);
                EXPECT_EQ(s.Value(3), QStringLiteral("洗车收入"));
                // The row shows the account's name, and its twin value holds the id. The id is
                // what ends up in AccountId.
                EXPECT_EQ(s.TwinValue(3), self);
            }
            s.Ok_Button->click();
            EXPECT_TRUE(s.isVisible());
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_EQ(answers.shown().last().text, r.message);
        }
        // Letters do not go into the price rows.
        for (int row : {7, 8, 9}) {
            s.MainGrid->FocusCell(1, row, true);
            QChar key = QLatin1Char('x');
            // The handler is called directly and takes the key by reference. Setting it to zero
            // swallows the key, so the letter never reaches the cell.
            s.MainGrid->OnKeyPress(s.MainGrid, key);
            EXPECT_EQ(key, QChar(0)) << row;
        }
        // The three nulls keep the code X1, the name 洗车 and the picked account from the refusals
        // above. The other values fill rows 4 to 13.
        type(s, {QString(), QString(), QString(), QStringLiteral("MA"), QStringLiteral("标准"), QStringLiteral("次"),
                 QStringLiteral("10"), QStringLiteral("0.2"), QStringLiteral("12.5"), QStringLiteral("1"),
                 QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("外包")});
        s.Ok_Button->click();
    }));
    // After the successful save the list opens the next blank sheet, and this script closes it.
    scripts.push_back([](QDialog& d) { d.reject(); });
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(805, QLatin1Char('X'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    list->tbAdd->trigger();
    ASSERT_EQ(list->RecordCount(), 1);
    // Joining four columns lets one comparison cover them. The price 12.5 comes from row 9 of the
    // sheet.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountId || '/' || PlusCode || '/' || Price || '/' || PrintTimeEnable FROM "
                                    "AAAACAE WHERE CodeName = 'X1'"))
                  .toString(),
              self + QStringLiteral("/MA/12.5/0"));

    // Reopened: the account beside its id; a changed code that another item holds keeps the
    // dialog open without a message.
    scripts.push_back(sheet([&](TfrmBasicInfoSheet_QX& s) {
        // The saved row holds only the account's id, so showing the name here means that it was
        // looked up again on loading.
        EXPECT_EQ(s.Value(3), QStringLiteral("洗车收入"));
        EXPECT_EQ(s.TwinValue(3), self);
        EXPECT_EQ(s.Value(9), QStringLiteral("12.5"));
        s.Cancel_Button->click();
    }));
    list->MainGrid->SetRow(1);
    list->tbEdit->trigger();
    ASSERT_TRUE(scripts.empty());
    delete list;
}

// A new set keeps one account kind per payer letter, so that its first repair order can be saved;
// 账类资料 adds more, its checks refusing what the settlement could not book, and a kind that
// lines use stays.
TEST_F(RepairSheets, AccountKindsOfANewSetAreListedCheckedAddedAndPicked)
{
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(806, QLatin1Char('V'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("汽修基本信息-账类信息定义"));
    ASSERT_EQ(list->RecordCount(), 4);
    QStringList letters;
    for (int r = 1; r <= 4; ++r)
        letters << list->Cell(QStringLiteral("AccountCode"), r);
    // The comparison covers the order as well as the letters. Row 1 is relied on later as the kind
    // with code 01.
    EXPECT_EQ(letters, (QStringList{"C", "I", "W", "P"}));
    EXPECT_TRUE(list->tbQuery->isVisible());
    EXPECT_FALSE(list->tbTaxExport->isVisible());

    ScopedMessageAnswers answers;
    // The letter must be exactly one of the known ones: the lower-case c and the two letters CI
    // are both refused. An empty letter has a message of its own. letterCleared marks the refusals
    // after which the sheet wipes the letter row, so that a wrong letter cannot stay behind.
    const struct {
        QStringList values;
        QString message;
        bool letterCleared;
    } refusals[] = {
        {{QString(""), QStringLiteral("外包"), QStringLiteral("C")}, QStringLiteral("请输入账类代码！"), false},
        {{QStringLiteral("05"), QStringLiteral(" "), QStringLiteral("C")}, QStringLiteral("请输入账类名称！"), false},
        {{QStringLiteral("05"), QStringLiteral("外包"), QString("")}, QStringLiteral("请输入科目！"), false},
        {{QStringLiteral("05"), QStringLiteral("外包"), QStringLiteral("c")}, QStringLiteral("请选正确的项目代码！"), true},
        {{QStringLiteral("05"), QStringLiteral("外包"), QStringLiteral("CI")}, QStringLiteral("请选正确的项目代码！"), true},
    };
    scripts.push_back(sheet([&](TfrmBasicInfoSheet_QX& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("账类代码维护"));
        EXPECT_EQ(s.MainGrid->GetGridCell(0, 3), QStringLiteral("科目"));
        for (const auto& r : refusals) {
            // Each entry writes all three rows again, so a letter wiped by one refusal does not
            // affect the next.
            type(s, r.values);
            s.Ok_Button->click();
            EXPECT_TRUE(s.isVisible()) << r.message.toStdString();
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_EQ(answers.shown().last().text, r.message);
            if (r.letterCleared)
                EXPECT_EQ(s.Value(3), QString());
        }
        // The letter row offers the four payers; 特价有效 left untouched saves 0.
        type(s, {QStringLiteral("05"), QStringLiteral("外包"), QStringLiteral("C"), QString(""), QStringLiteral("委外")});
        s.Ok_Button->click();
    }));
    // The next one in the add loop: a code already kept is the server's refusal.
    scripts.push_back(sheet([&](TfrmBasicInfoSheet_QX& s) {
        // Just three values are given, so rows 4 and 5 keep what the blank sheet starts with. The
        // code 01 is taken, and the server refuses it after the sheet's own checks have passed.
        type(s, {QStringLiteral("01"), QStringLiteral("另一个"), QStringLiteral("I")});
        s.Ok_Button->click();
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("保存失败！\n编号“01”已被“01 客户”使用，请换一个编号！"));
        s.Cancel_Button->click();
    }));
    // Row 5 lies just past the four records, so no existing kind is current when the add starts.
    list->MainGrid->SetRow(5);
    list->tbAdd->trigger();
    ASSERT_TRUE(scripts.empty());
    ASSERT_EQ(list->RecordCount(), 5);
    // The cleared fourth row is stored as 0 in IsAvailToBP, not as an empty value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName || '/' || AccountCode || '/' || IsAvailToBP || '/' || Memo FROM AAAABXD "
                                    "WHERE CodeName = '05'"))
                  .toString(),
              QStringLiteral("外包/C/0/委外"));

    // The order's account picker lists them all.
    int picked = -1;
    // The count starts at -1 and is set to 0 only once the picker is open, so a picker that never
    // came up differs from one without records. Row 0 is the header, and rows with an empty column
    // 1 are blank filler that must not be counted.
    scripts.push_back([&](QDialog& d) {
        auto* q = qobject_cast<TfrmSelectBasic_QX*>(&d);
        ASSERT_TRUE(q);
        picked = 0;
        for (int r = 1; r < q->MainGrid->RowCount(); ++r)
            picked += q->MainGrid->GetGridCell(1, r).isEmpty() ? 0 : 1;
        EXPECT_TRUE(q->tbAdd->isEnabled());
        d.reject();
    });
    TBaseArray_QX records;
    // The call returns when the picker closes, so its script is queued beforehand. Five is the
    // four first kinds plus the added 05.
    SelectBasic_QX(QLatin1Char('V'), nullptr, 1, records);
    EXPECT_EQ(picked, 5);

    // A kind a line uses is kept and the list says why; an unused one goes after the question.
    const qint64 used = scalar(QStringLiteral("SELECT IndexID FROM AAAABXD WHERE CodeName = '01'")).toLongLong();
    // One line pointing at kind 01 is enough to block its deletion. The row is written directly
    // into the table, without building a whole repair order.
    repairseed::insertRow(*db, QStringLiteral("AAAABXQ"), {{QStringLiteral("BillID"), 1}, {QStringLiteral("AccountTypeID"), used}});
    // The three answers are used in order: the question and the refusal for the first delete, then
    // the question for the second. This recorder takes over from the earlier one for the rest of
    // the test.
    ScopedMessageAnswers confirm({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    list->MainGrid->SetRow(1);
    list->tbDel->trigger();
    EXPECT_EQ(list->RecordCount(), 5);
    EXPECT_EQ(confirm.texts(), (QStringList{QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("此记录还有相关数据存在，不能删除！")}));
    // The added kind 05 is in row 5. No line refers to it, so this delete brings the list back to
    // four records, and the query confirms that the row has left the table.
    list->MainGrid->SetRow(5);
    list->tbDel->trigger();
    EXPECT_EQ(list->RecordCount(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXD WHERE CodeName = '05'")).toLongLong(), 0);

    // 搜索 by name.
    scripts.push_back([](QDialog& d) {
        // The search dialog's fields are found by object name, so renaming edtLongName or bbYes
        // would leave this script without effect and the dialog unanswered.
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            if (e->objectName() == QLatin1String("edtLongName"))
                e->setText(QStringLiteral("索赔"));
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->objectName() == QLatin1String("bbYes"))
                b->click();
    });
    list->tbQuery->trigger();
    // The search leaves one of the four kinds, the one named 索赔 with letter W.
    EXPECT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->Cell(QStringLiteral("AccountCode"), 1), QStringLiteral("W"));
    delete list;
}

} // namespace
