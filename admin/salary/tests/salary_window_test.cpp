// The salary windows against an in-process server: the item dialogs refuse bad input with their
// messages and store nothing; the sheet computes a row in its order (gross pay first, formulas
// left to right, deductions after), keeps an item whose formula fails, saves every employee on
// duty (also under classes never opened) and offers the month before for copying.
#include "admin/salary/SalaryCalls.h"
#include "admin/salary/uEditSalaryProjectDefine.h"
#include "admin/salary/uQueryPersonalSalaryInput.h"
#include "admin/salary/uQueryBaseSalarySet.h"
#include "admin/salary/uQueryPersonalFrameAnalysis.h"
#include "admin/salary/uQuerySalaryPrint.h"
#include "forms/ModalHook.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/util/NumberUtils.h"
#include "tests/support/InProcessLogin.h"

#include <QApplication>
#include <QMessageBox>
#include <tuple>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SalaryWindows : public testsupport::InProcessLogin {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("salary"), QStringLiteral("工资"))); }
    void TearDown() override { stopClient(); }

    void exec(const QString& sql, const QVariantList& binds = {})
    {
        store::Stmt s(db->handle(), sql);
        s.bindAll(binds);
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    }
    // An employee (or a class) under `parent`; the class tree's counters as the master data keeps them.
    void employee(const QString& self, const QString& parent, const QString& name, double wage, int nodeSum = 0, int left = 0)
    {
        const int parentIndex = scalar(QStringLiteral("SELECT IFNULL((SELECT IndexID FROM AAAAADG WHERE SelfID = '%1'), 0)").arg(parent)).toInt();
        ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum, ParentIndexID, BasicWage, Abdicate) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                     {self, parent, name, name, nodeSum, parentIndex, wage, left}));
    }
    QStringList texts(const ScopedMessageAnswers& a) { return a.texts(); }

    std::unique_ptr<TfrmQueryPersonalSalaryInput> sheet(const QString& year, const QString& month)
    {
        auto w = std::make_unique<TfrmQueryPersonalSalaryInput>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->Year = year;
        w->Month = month;
        w->EndYear = year;
        w->EndMonth = month;
        w->DefineSalaryColumns();
        w->LoadSalarySheet();
        return w;
    }
    static int rowOf(const TStringExGrid& g, int col, const QString& text)
    {
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.GetGridCell(col, r).trimmed() == text)
                return r;
        return 0;
    }
};

// Every refusal of the item and formula dialogs, with the state it starts from; nothing of a
// refused entry is stored.
TEST_F(SalaryWindows, TheItemDialogsRefuseBadInputWithTheirMessages)
{
    ASSERT_EQ(SrvAddSalaryItem(QStringLiteral("岗位津贴"), 1), 0);
    ASSERT_EQ(SrvAddSalaryItem(QStringLiteral("个税"), 0), 0);
    ASSERT_EQ(SrvAddFormulaItem(QStringLiteral("个税")), 0);
    ASSERT_EQ(SrvSaveFormula(QStringLiteral("个税"), QStringLiteral("[岗位津贴]*0.1")), 0);
    TfrmEditSalaryProjectDefine f;
    f.LoadSalaryItems();
    f.LoadFormulaItems();
    TStringExGrid& items = *f.ProjietGrid;
    const int duty = rowOf(items, 1, QStringLiteral("岗位津贴")), tax = rowOf(items, 1, QStringLiteral("个税"));
    const int base = rowOf(items, 1, QStringLiteral("基本工资"));
    ASSERT_GT(duty, base);
    EXPECT_EQ(items.GetGridCell(3, duty), QStringLiteral("在使用")) << "named by the tax's formula";
    const QString stored = scalar(QStringLiteral("SELECT group_concat(ItemName || ComputeFlag || LabelID) FROM AAAAADP")).toString();

    const struct {
        const char* what;
        int mode; // 1 add, 2 edit the row, 0 a grid command
        int row;
        QString name;
        std::function<void()> command;
        const char* message;
    } cases[] = {
        {"an empty name", 1, 0, QString(), {}, "名称不能为空"},
        {"blanks for a name", 1, 0, QStringLiteral("  "), {}, "名称不能为空"},
        {"the name of another item", 1, 0, QStringLiteral("岗位津贴"), {}, "名称不允许重复!"},
        {"the name of a server item", 1, 0, QStringLiteral("基本工资"), {}, "名称不允许重复!"},
        {"a rename onto another item", 2, tax, QStringLiteral("基本工资"), {}, "名称不允许重复!"},
        {"editing a fixed item", 0, base, {}, [&] { ShowSalaryItemEdit(&items, 2); }, "固定项,不能修改!"},
        {"editing an item in use", 0, duty, {}, [&] { ShowSalaryItemEdit(&items, 2); }, "该项目正在使用，不能修改！"},
        {"deleting a fixed item", 0, base, {}, [&] { f.DeleteSalaryItem(); }, "固定项，不能删除！"},
        {"deleting an item in use", 0, duty, {}, [&] { f.DeleteSalaryItem(); }, "该项目正在使用，不能删除！"},
        {"moving a fixed item", 0, base, {}, [&] { f.MoveSalaryItem(1); }, "固定项，不能移动！"},
        {"moving before the fixed items", 0, duty, {}, [&] { f.MoveSalaryItem(-1); }, "不能移动到固定项之前！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.row > 0)
            items.SetRow(c.row);
        ScopedMessageAnswers answers;
        if (c.mode == 0) {
            c.command();
        } else {
            TfrmEditSalaryProject edit(&items, c.mode);
            edit.edtName->setText(c.name);
            edit.OkClick();
            if (c.mode == 2)
                EXPECT_EQ(edit.edtName->text(), QStringLiteral("个税")) << "the old name comes back";
        }
        EXPECT_EQ(texts(answers), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ItemName || ComputeFlag || LabelID) FROM AAAAADP")).toString(), stored) << "nothing stored";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADP WHERE DeleteFlag = 0")).toInt(), 6);

    // Moving the last item down does nothing; an unchanged name changes the kind alone.
    items.SetRow(items.RowCount() - 1);
    {
        ScopedMessageAnswers answers;
        f.MoveSalaryItem(1);
        EXPECT_TRUE(texts(answers).isEmpty());
    }

    // The 31st item.
    for (int i = 3; i <= 30; ++i)
        ASSERT_EQ(SrvAddSalaryItem(QStringLiteral("项目%1").arg(i), 1), 0);
    {
        TfrmEditSalaryProject edit(&items, 1);
        edit.edtName->setText(QStringLiteral("第31项"));
        ScopedMessageAnswers answers;
        const int rows = items.RowCount();
        edit.OkClick();
        EXPECT_EQ(texts(answers), QStringList{QStringLiteral("超过最大值30项，不能再增加！")});
        EXPECT_EQ(items.RowCount(), rows);
    }

    // The formula tab: an open block is not sent; a fixed formula item is neither edited nor removed.
    f.SelectFormulaRow(1);
    ASSERT_TRUE(f.memDefine->isEnabled());
    f.btnBegin->click();
    {
        ScopedMessageAnswers answers;
        f.btnCheck->click();
        EXPECT_EQ(texts(answers), QStringList{QStringLiteral("请结束判断！")});
    }
    f.btnEnd->click();
    ASSERT_NO_FATAL_FAILURE(exec(QStringLiteral("UPDATE AAAAADO SET CanModify = 0")));
    f.LoadFormulaItems();
    f.SelectFormulaRow(1);
    EXPECT_FALSE(f.memDefine->isEnabled());
    EXPECT_EQ(f.memDefine->toPlainText(), QStringLiteral("[岗位津贴]*0.1"));
    f.FormulaGrid->SetRow(1);
    ScopedMessageAnswers answers;
    f.DeleteFormulaItem();
    EXPECT_EQ(texts(answers), QStringList{QStringLiteral("这是固定项，不能删除！")});
}

// One row computed as the sheet computes it: gross pay first (a formula add item with its value
// from before), the formulas left to right (one naming 应发合计 sees this computation's, one
// naming 实发合计 the last one's), an item whose formula fails keeps its value, the totals after.
TEST_F(SalaryWindows, ARowIsComputedInTheSheetsOrder)
{
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100001"), QStringLiteral("00000"), QStringLiteral("张三"), 3000));
    for (const auto& [name, kind] : {std::pair{"岗位津贴", 1}, {"绩效", 1}, {"空项", 1}, {"社保", 0}, {"罚款", 0}})
        ASSERT_EQ(SrvAddSalaryItem(QString::fromUtf8(name), kind), 0);
    for (const auto& [name, formula] : {std::pair{"绩效", "[应发合计]*0.1"}, {"社保", "[实发合计]*0.5"}, {"罚款", "[岗位津贴]/[空项]"}}) {
        ASSERT_EQ(SrvAddFormulaItem(QString::fromUtf8(name)), 0);
        ASSERT_EQ(SrvSaveFormula(QString::fromUtf8(name), QString::fromUtf8(formula)), 0);
    }
    auto w = sheet(QStringLiteral("2026"), QStringLiteral("11"));
    TStringExGrid& g = *w->MainGrid;
    // 序号 .. 基本工资, 岗位津贴, 绩效, 空项, 应发合计, 社保, 罚款, 应扣合计, 实发合计.
    ASSERT_EQ(g.ColCount(), 14);
    EXPECT_EQ(w->GrossCol, 9);
    EXPECT_TRUE(w->SheetColumns[7].readOnly) << "a formula item is not typed";
    const int row = rowOf(g, 3, QStringLiteral("张三"));
    ASSERT_GT(row, 0);
    g.SetGridCell(6, row, QStringLiteral("1000"));
    g.SetGridCell(11, row, QStringLiteral("7"));
    const struct {
        double performance, gross, social, fine, net;
    } passes[] = {
        {400, 4000, 0, 7, 3993},
        {440, 4400, 1996.5, 7, 2396.5},
    };
    for (const auto& p : passes) {
        w->ComputeSalaryRow(row);
        EXPECT_DOUBLE_EQ(g.GetGridCell(7, row).toDouble(), p.performance);
        EXPECT_DOUBLE_EQ(g.GetGridCell(9, row).toDouble(), p.gross);
        EXPECT_DOUBLE_EQ(g.GetGridCell(10, row).toDouble(), p.social);
        EXPECT_DOUBLE_EQ(g.GetGridCell(11, row).toDouble(), p.fine) << "a divisor of 0 leaves the item";
        EXPECT_DOUBLE_EQ(g.GetGridCell(13, row).toDouble(), p.net);
    }
    // 清空 zeroes what is typed, not the formulas, and computes again.
    w->ClearItemValues();
    EXPECT_EQ(g.GetGridCell(6, row), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(g.GetGridCell(9, row).toDouble(), 3440);
    EXPECT_FALSE(w->Modified) << "clearing marks nothing to save";
}

// Saving stores every employee on duty of the pool, also those under a class never opened, each
// with its slot values; the salary payment's total is their net pay.
TEST_F(SalaryWindows, SavingStoresEveryEmployeeOnDutyAndTheMonthBeforeIsOffered)
{
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("00001"), QStringLiteral("00000"), QStringLiteral("车间"), 0, 2));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100001"), QStringLiteral("00001"), QStringLiteral("李师傅"), 2500));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100002"), QStringLiteral("00001"), QStringLiteral("离职工"), 9000, 0, 1));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000200001"), QStringLiteral("00000"), QStringLiteral("王会计"), 3000));
    ASSERT_EQ(SrvAddSalaryItem(QStringLiteral("岗位津贴"), 1), 0);
    auto w = sheet(QStringLiteral("2026"), QStringLiteral("12"));
    TStringExGrid& g = *w->MainGrid;
    EXPECT_EQ(rowOf(g, 3, QStringLiteral("李师傅")), 0) << "under its class";
    const int cls = rowOf(g, 3, QStringLiteral("车间"));
    ASSERT_GT(cls, 0);
    EXPECT_TRUE(g.Cells(0, cls).endsWith(QStringLiteral(" ↓")));
    EXPECT_DOUBLE_EQ(g.GetGridCell(5, cls).toDouble(), 0);
    EXPECT_FALSE(w->IsEmployeeRow(cls));
    const int clerk = rowOf(g, 3, QStringLiteral("王会计"));
    g.SetRow(clerk);
    g.SetColByColIndex(6);
    g.SetGridCell(6, clerk, QStringLiteral("500"));
    {
        ScopedMessageAnswers answers;
        ASSERT_TRUE(w->SaveSalarySheet(true));
        EXPECT_EQ(texts(answers), QStringList{QStringLiteral("保存完毕！")});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(EemployeeID || ':' || ActualSalary, ' ') FROM (SELECT * FROM AAAAADQ ORDER BY EemployeeID)"))
                  .toString(),
              QStringLiteral("0000100001:2500.0 0000200001:3500.0"));
    EXPECT_FALSE(w->Modified);
    // The class shows its employees' sums once loaded again.
    EXPECT_DOUBLE_EQ(g.GetGridCell(w->NetCol, rowOf(g, 3, QStringLiteral("车间"))).toDouble(), 2500);
    w.reset();

    // The month after has no rows: its month before is offered, January's being December's.
    const struct {
        const char* what;
        QString year, month;
        QStringList answers;
        QStringList asked;
        bool copied;
    } offers[] = {
        {"a month with rows", QStringLiteral("2026"), QStringLiteral("12"), {}, {}, false},
        {"no month before", QStringLiteral("2026"), QStringLiteral("10"), {}, {}, false},
        {"declined", QStringLiteral("2027"), QStringLiteral("01"), {QStringLiteral("mycancel")}, {QStringLiteral("是否复制上个月的数据？")}, false},
        {"January from December", QStringLiteral("2027"), QStringLiteral("01"), {QStringLiteral("myok")}, {QStringLiteral("是否复制上个月的数据？")}, true},
    };
    for (const auto& o : offers) {
        SCOPED_TRACE(o.what);
        const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADQ")).toInt();
        ScopedMessageAnswers answers(o.answers);
        EXPECT_TRUE(OfferCopyLastMonth(o.year, o.month));
        EXPECT_EQ(texts(answers), o.asked);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAADQ")).toInt(), before + (o.copied ? 2 : 0));
    }
    const QVariantList total = CallServer(1243, {GetUserID(), GetCompanyID(), 2027, 1, 0.0});
    EXPECT_DOUBLE_EQ(total.value(4).toDouble(), 6000);
}

// Base salaries: only employees on duty; a salary typed under one class is still saved after
// another class was opened; Enter goes down the column but not into the empty row; closing
// asks only while something is unsaved; a blank is stored as 0.
TEST_F(SalaryWindows, BaseSalariesAreTypedDownTheColumnAndSavedForEveryEmployee)
{
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100001"), QStringLiteral("00000"), QStringLiteral("维修部"), 0, 2));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("000010000100001"), QStringLiteral("0000100001"), QStringLiteral("张三"), 3000));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("000010000100002"), QStringLiteral("0000100001"), QStringLiteral("李四"), 2000));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100002"), QStringLiteral("00000"), QStringLiteral("王五"), 1000));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100003"), QStringLiteral("00000"), QStringLiteral("离职者"), 1500, 0, 1));
    auto w = std::make_unique<TfrmQueryBaseSalarySet>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->LoadBaseSalaries();
    TStringExGrid& g = *w->MainGrid;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("基本工资录入"));
    EXPECT_EQ(rowOf(g, 2, QStringLiteral("离职者")), 0) << "who left is not listed";
    const int cls = rowOf(g, 2, QStringLiteral("维修部")), wang = rowOf(g, 2, QStringLiteral("王五"));
    ASSERT_GT(cls, 0);
    ASSERT_GT(wang, 0);
    EXPECT_TRUE(g.GetGridCell(0, cls).endsWith(QStringLiteral(" ↓")));
    EXPECT_EQ(g.GetGridCell(13, wang), QStringLiteral("在职"));
    // 王五's salary typed, then the class opened and 李四's typed there.
    g.SetRow(wang);
    g.SetColByColIndex(14);
    g.SetGridCell(14, wang, QStringLiteral("1200"));
    w->LeaveCell(14, cls);
    EXPECT_TRUE(w->Modified);
    g.SetRow(cls);
    w->OpenRow();
    const int zhang = rowOf(g, 2, QStringLiteral("张三")), li = rowOf(g, 2, QStringLiteral("李四"));
    ASSERT_EQ(zhang, 1);
    ASSERT_EQ(li, 2);
    g.SetRow(zhang);
    g.SetColByColIndex(14);
    int key = Qt::Key_Return;
    g.OnKeyDown(&g, key, Qt::NoModifier);
    EXPECT_EQ(g.Row(), li) << "Enter goes down";
    g.SetGridCell(14, li, QString());
    key = Qt::Key_Return;
    g.OnKeyDown(&g, key, Qt::NoModifier);
    EXPECT_EQ(g.Row(), li) << "not into the empty row below";
    ScopedMessageAnswers answers;
    w->ToolItem(QStringLiteral("tbSave"))->trigger();
    EXPECT_EQ(texts(answers), QStringList{QStringLiteral("基本工资数据保存成功，您可以在工资数据录入中输入其它工资项！")});
    const auto wage = [&](const char* who) {
        return scalar(QStringLiteral("SELECT BasicWage FROM AAAAADG WHERE SelfID = '%1'").arg(QLatin1String(who))).toDouble();
    };
    EXPECT_DOUBLE_EQ(wage("0000100002"), 1200);
    EXPECT_DOUBLE_EQ(wage("000010000100001"), 3000);
    EXPECT_DOUBLE_EQ(wage("000010000100002"), 0) << "a blank is 0";
    EXPECT_DOUBLE_EQ(wage("0000100003"), 1500) << "who left is not touched";
    EXPECT_FALSE(w->Modified);
    w->close();
    EXPECT_EQ(texts(answers).size(), 1) << "nothing unsaved to ask about";
}

// A typed salary the server refuses (no number in range) stops the save with its message and
// keeps the window's edits unsaved; closing then asks, and 否 closes without saving.
TEST_F(SalaryWindows, ARefusedBaseSalaryIsSaidAndNothingLaterIsStored)
{
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100001"), QStringLiteral("00000"), QStringLiteral("张三"), 3000));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100002"), QStringLiteral("00000"), QStringLiteral("李四"), 2000));
    auto w = std::make_unique<TfrmQueryBaseSalarySet>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->LoadBaseSalaries();
    TStringExGrid& g = *w->MainGrid;
    const int zhang = rowOf(g, 2, QStringLiteral("张三")), li = rowOf(g, 2, QStringLiteral("李四"));
    g.SetRow(zhang);
    g.SetColByColIndex(14);
    g.SetGridCell(14, zhang, QStringLiteral("-100"));
    w->LeaveCell(14, li);
    g.SetRow(li);
    g.SetGridCell(14, li, QStringLiteral("2500"));
    {
        ScopedMessageAnswers answers;
        w->ToolItem(QStringLiteral("tbSave"))->trigger();
        EXPECT_EQ(texts(answers), QStringList{QStringLiteral("保存数据失败，请检查网络是否正常！")});
    }
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BasicWage FROM AAAAADG WHERE SelfID = '0000100001'")).toDouble(), 3000);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BasicWage FROM AAAAADG WHERE SelfID = '0000100002'")).toDouble(), 2000);
    EXPECT_TRUE(w->Modified);
    QStringList asked;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d))
            asked << box->text();
        d.done(QMessageBox::No);
    });
    w->close();
    EXPECT_EQ(asked, QStringList{QStringLiteral("你录入的数据还未保存，请确定是否保存数据？\r[是] 保存退出，[否] 不保存退出。")});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BasicWage FROM AAAAADG WHERE SelfID = '0000100002'")).toDouble(), 2000);
}

// The salary strips show the month's stored rows under the class tree with class sums; the show
// type keeps only who left; the summary fills its columns by position per department.
TEST_F(SalaryWindows, PrintedViewsShowTheStoredMonthsWithClassSums)
{
    ASSERT_EQ(SrvAddSalaryItem(QStringLiteral("岗位津贴"), 1), 0);
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100001"), QStringLiteral("00000"), QStringLiteral("维修部"), 0, 2));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("000010000100001"), QStringLiteral("0000100001"), QStringLiteral("张三"), 3000));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("000010000100002"), QStringLiteral("0000100001"), QStringLiteral("李四"), 2000, 0, 1));
    exec(QStringLiteral("UPDATE AAAAADG SET BranchName = '维修部' WHERE ParentID = '0000100001'"));
    for (const auto& [who, month, duty] : {std::tuple{"000010000100001", 11, 500}, std::tuple{"000010000100001", 12, 300},
                                          std::tuple{"000010000100002", 12, 100}})
        ASSERT_EQ(SrvSaveSalaryRow(2026, month, QString::fromLatin1(who), 0, 0, 0, {duty}), 0);
    const auto open = [&](int kind, int month, int endMonth) {
        auto w = std::make_unique<TfrmQuerySalaryPrint>(kind);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->Year = w->EndYear = QStringLiteral("2026");
        w->Month = QString::number(month);
        w->EndMonth = QString::number(endMonth);
        w->BuildColumns();
        w->LoadSalaries();
        return w;
    };
    // 序号 部门名称 职员编号 职员姓名 基本工资 岗位津贴 应发合计 应扣合计 实发合计.
    auto strips = open(1, 12, 12);
    TStringExGrid& g = *strips->MainGrid;
    ASSERT_EQ(g.ColCount(), 9);
    EXPECT_EQ(strips->windowTitle(), QStringLiteral("打印工资条"));
    const int cls = rowOf(g, 3, QStringLiteral("维修部"));
    ASSERT_GT(cls, 0);
    EXPECT_DOUBLE_EQ(ParseFloat(g.GetGridCell(5, cls)), 400) << "the class sums its employees";
    strips->cbxShowType->setCurrentIndex(2);
    const int left = rowOf(g, 3, QStringLiteral("维修部"));
    ASSERT_GT(left, 0);
    EXPECT_DOUBLE_EQ(ParseFloat(g.GetGridCell(5, left)), 100) << "only who left";
    // The payment sheet adds the months of the range.
    auto sheet = open(2, 11, 12);
    g.SetRow(1);
    TStringExGrid& p = *sheet->MainGrid;
    const int c2 = rowOf(p, 3, QStringLiteral("维修部"));
    ASSERT_GT(c2, 0);
    p.SetRow(c2);
    sheet->OpenRow();
    const int zhang = rowOf(p, 3, QStringLiteral("张三"));
    ASSERT_GT(zhang, 0);
    EXPECT_DOUBLE_EQ(ParseFloat(p.GetGridCell(5, zhang)), 800);
    EXPECT_DOUBLE_EQ(ParseFloat(p.GetGridCell(8, zhang)), 3000 + 500 + 3000 + 300);
    // The summary: one row per department, 部门名称 基本工资 岗位津贴 应发合计 应扣合计 实发合计.
    auto summary = open(3, 11, 12);
    TStringExGrid& s = *summary->MainGrid;
    ASSERT_EQ(s.ColCount(), 7);
    EXPECT_TRUE(summary->TreeView->isHidden());
    EXPECT_EQ(s.GetGridCell(1, 1), QStringLiteral("维修部"));
    EXPECT_DOUBLE_EQ(ParseFloat(s.GetGridCell(2, 1)), 8000);
    EXPECT_DOUBLE_EQ(ParseFloat(s.GetGridCell(3, 1)), 900);
    EXPECT_GE(s.RowCount(), 18);
    // Cancelling the month dialog opens no window.
    ScopedModalHook cancel([](QDialog& d) { d.reject(); });
    const int before = int(QApplication::topLevelWidgets().size());
    EXPECT_TRUE(ShowSalaryPrint(468, 2));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
}

// The staff per education level as a table and a chart; refreshing does not add slices twice.
TEST_F(SalaryWindows, TheStaffStructureShowsEachLevelOnceInTableAndChart)
{
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100001"), QStringLiteral("00000"), QStringLiteral("张三"), 0));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100002"), QStringLiteral("00000"), QStringLiteral("李四"), 0));
    ASSERT_NO_FATAL_FAILURE(employee(QStringLiteral("0000100003"), QStringLiteral("00000"), QStringLiteral("王五"), 0));
    exec(QStringLiteral("UPDATE AAAAADG SET Learning = CASE SelfID WHEN '0000100003' THEN '大专' ELSE '本科' END"));
    auto w = std::make_unique<TfrmQueryPersonalFrameAnalysis>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w->LoadData());
    TStringExGrid& g = *w->MainGrid;
    EXPECT_EQ(g.GetGridCell(1, 1), QStringLiteral("本科"));
    EXPECT_EQ(g.GetGridCell(2, 1), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(ParseFloat(g.GetGridCell(3, 1)), 66.67);
    EXPECT_EQ(g.RowCount(), 18);
    w->RefreshMessage();
    EXPECT_EQ(w->SliceLabels(), (QStringList{QStringLiteral("本科"), QStringLiteral("大专")}));
    EXPECT_EQ(w->SliceValues(), (QList<double>{2, 1}));
    w->show();
    w->tbGraphClick();
    EXPECT_TRUE(g.isHidden());
    EXPECT_EQ(w->tbGraph->text(), QStringLiteral("表格"));
    w->tbGraphClick();
    EXPECT_FALSE(g.isHidden());
    EXPECT_EQ(w->tbGraph->text(), QStringLiteral("图形"));
}

} // namespace
