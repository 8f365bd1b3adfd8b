// Salaries: an employee with a base salary, two salary items in 工资项目定义 (an allowance and a
// tax whose formula is typed with the editor's buttons, refused while it names itself), the
// month's sheet in 工资数据录入 (the allowance typed, the row computed when it is left, the month
// saved), 支付工资单 paying the month's net pay from cash; then the clerk's base salary changed in
// 基本工资设置, the month's 打印工资条 printed to a PDF that reads his pay, and 人员结构分析
// counting the staff on duty.
#include "ShopSteps.h"
#include "WeekStages.h"

#include "admin/salary/uEditSalaryProjectDefine.h"
#include "admin/salary/uQueryPersonalSalaryInput.h"
#include "admin/salary/uQueryBaseSalarySet.h"
#include "admin/salary/uQueryPersonalFrameAnalysis.h"
#include "admin/salary/uQuerySalaryPrint.h"
#include "bills/money/uBillMoneyExes.h"
#include "controls/grid/GridCol.h"
#include "forms/BillMessageBox.h"

#include <QGroupBox>
#include <QFile>
#include <QProcess>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace newcomer {

namespace {

const QString kClerk = QStringLiteral("王会计");
const QString kAllowance = QStringLiteral("岗位津贴");
const QString kTax = QStringLiteral("个税");

QPushButton* operatorButton(QWidget& d, const QString& caption)
{
    for (QPushButton* b : d.findChildren<QPushButton*>(QStringLiteral("btnOperator")))
        if (b->text() == caption)
            return b;
    return nullptr;
}

int gridRowWith(const TStringExGrid& g, int col, const QString& text)
{
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.GetGridCell(col, r).trimmed() == text)
            return r;
    return 0;
}

// 工资项目定义: the two items through 增加, then the tax made a formula item and its formula typed.
void defineItems(NewcomerDriver& d)
{
    d.scripts.push_back([&d](QDialog& dialog) {
        auto& f = static_cast<TfrmEditSalaryProjectDefine&>(dialog);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("工资项目定义"));
        // Keys go to the dialog on top, as on a desktop.
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // The server's own items are listed as fixed: no kind, no state.
        const int base = gridRowWith(*f.ProjietGrid, 1, QStringLiteral("基本工资"));
        ASSERT_GT(base, 0);
        EXPECT_EQ(f.ProjietGrid->GetGridCell(2, base), QString());
        d.scripts.push_front([](QDialog& e) {
            auto& item = static_cast<TfrmEditSalaryProject&>(e);
            EXPECT_EQ(item.btnOk->text(), QStringLiteral("增加"));
            fill(item.edtName, kAllowance);
            click(item.btnOk);
            EXPECT_EQ(item.edtName->text(), QString()) << "the dialog stays open for the next item";
            fill(item.edtName, kAllowance);
            click(item.btnOk);
            fill(item.edtName, kTax);
            // On its circle, where a click takes a radio button.
            QTest::mouseClick(item.rbDeduct, Qt::LeftButton, {}, QPoint(6, item.rbDeduct->height() / 2));
            ASSERT_TRUE(item.rbDeduct->isChecked());
            click(item.btnOk);
            click(item.btnClose);
        });
        click(f.btnAdd);
        EXPECT_TRUE(d.messages.contains(QStringLiteral("名称不允许重复!"))) << d.messages.join(u'|').toStdString();
        const int tax = gridRowWith(*f.ProjietGrid, 1, kTax);
        ASSERT_GT(tax, 0);
        EXPECT_EQ(f.ProjietGrid->GetGridCell(2, tax), QStringLiteral("减项"));
        EXPECT_EQ(f.ProjietGrid->GetGridCell(3, tax), QStringLiteral("未使用"));

        QTest::mouseClick(f.PageControl->tabBar(), Qt::LeftButton, {}, f.PageControl->tabBar()->tabRect(1).center());
        ASSERT_EQ(f.PageControl->currentIndex(), 1);
        d.scripts.push_front([](QDialog& e) {
            auto& add = static_cast<TfrmEditFormulaAdd&>(e);
            ASSERT_NO_FATAL_FAILURE(chooseByKeys(add.cbxItem, kTax));
            click(add.btnOk);
            EXPECT_EQ(add.cbxItem->findText(kTax), -1) << "taken off the list";
            click(add.btnExit);
        });
        click(f.btnFormulaAdd);
        ASSERT_EQ(f.FormulaGrid->GetGridCell(1, 1), kTax);
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*f.FormulaGrid, f.FormulaGrid->GetColByColIndex(1), 1));
        ASSERT_TRUE(f.memDefine->isEnabled());
        EXPECT_EQ(f.gbDefine->title(), QStringLiteral("公式定义：个税=..."));

        const auto reference = [&](const QString& item) {
            const int row = gridRowWith(*f.SalaryGrid, 1, item);
            ASSERT_GT(row, 0) << item.toStdString();
            ASSERT_NO_FATAL_FAILURE(d.clickCell(*f.SalaryGrid, f.SalaryGrid->GetColByColIndex(1), row, true));
        };
        const auto saidLast = [&d] { return d.messages.value(d.messages.size() - 1); };
        // A block left open is not checked.
        click(f.btnBegin);
        click(f.btnCheck);
        EXPECT_EQ(saidLast(), QStringLiteral("请结束判断！"));
        click(f.btnEnd);
        click(f.btnClear);
        // The tax may not name itself.
        ASSERT_NO_FATAL_FAILURE(reference(kTax));
        click(operatorButton(f, QStringLiteral("+")));
        typeKeys(f.memDefine, QStringLiteral("1"));
        click(f.btnCheck);
        EXPECT_EQ(saidLast(), QStringLiteral("公式之中不允许互相包含！"));
        click(f.btnClear);
        ASSERT_NO_FATAL_FAILURE(reference(kAllowance));
        click(operatorButton(f, QStringLiteral("X")));
        typeKeys(f.memDefine, QStringLiteral("0.1"));
        EXPECT_EQ(f.memDefine->toPlainText(), QStringLiteral("[岗位津贴]*0.1"));
        click(f.btnCheck);
        EXPECT_EQ(saidLast(), QStringLiteral("公式正确！"));
        click(f.btnSave);
        EXPECT_EQ(saidLast(), QStringLiteral("保存成功！"));
        click(f.btnExit);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_83"));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
}

// 工资数据录入 for the working month: the allowance typed into the clerk's row, the row computed
// when another is clicked, the month saved.
void enterTheMonth(NewcomerDriver& d, double* net)
{
    d.scripts.push_back([](QDialog& dialog) {
        auto& month = static_cast<TfrmFilterMonthGet&>(dialog);
        EXPECT_FALSE(month.SpinEditYear2->isVisibleTo(&month)) << "one month, no range";
        click(month.btnOk);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_288"));
    EXPECT_TRUE(d.scripts.empty()) << "a first month is not offered a copy";
    d.scripts.clear();
    auto* sheet = d.lastWindow<TfrmQueryPersonalSalaryInput>();
    ASSERT_TRUE(sheet);
    QApplication::setActiveWindow(d.main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.main));
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sheet->parentWidget()));
    TStringExGrid& g = *sheet->MainGrid;
    // 序号 … 基本工资, 岗位津贴, 应发合计, 个税, 应扣合计, 实发合计.
    ASSERT_EQ(g.ColCount(), 11);
    EXPECT_EQ(g.GridCol(g.GetColByColIndex(6))->Caption(), kAllowance);
    EXPECT_EQ(g.GridCol(g.GetColByColIndex(8))->Caption(), kTax);
    const int row = gridRowWith(g, 3, kClerk);
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(g.GetGridCell(5, row).toDouble(), 3000);
    const int other = row == 1 ? 2 : 1;
    ASSERT_FALSE(g.GetGridCell(3, other).isEmpty()) << "the workshop's mechanic is listed too";

    ASSERT_NO_FATAL_FAILURE(d.clickCell(g, g.GetColByColIndex(6), row));
    d.keys(QStringLiteral("800"));
    ASSERT_NO_FATAL_FAILURE(d.clickCell(g, g.GetColByColIndex(6), other));
    EXPECT_DOUBLE_EQ(g.GetGridCell(7, row).toDouble(), 3800);
    EXPECT_DOUBLE_EQ(g.GetGridCell(8, row).toDouble(), 80) << "the tax's formula, on the server";
    EXPECT_DOUBLE_EQ(g.GetGridCell(9, row).toDouble(), 80);
    EXPECT_DOUBLE_EQ(g.GetGridCell(10, row).toDouble(), 3720);
    *net = 0;
    for (int r = 1; r < g.RowCount(); ++r)
        *net += g.GetGridCell(10, r).toDouble();

    const int before = int(d.messages.size());
    click(sheet->TBToolbar1->widgetForAction(sheet->ToolItem(QStringLiteral("tbSave"))));
    EXPECT_EQ(d.messages.mid(before), QStringList{QStringLiteral("保存完毕！")});
    // Loaded again from what the server stored.
    const int again = gridRowWith(g, 3, kClerk);
    ASSERT_GT(again, 0);
    EXPECT_DOUBLE_EQ(g.GetGridCell(10, again).toDouble(), 3720);
    sheet->parentWidget()->close();
    EXPECT_EQ(d.messages.size(), before + 1) << "nothing left unsaved to ask about";
}

// 支付工资单: the month's net pay comes into the wages payable row; paid from cash, it posts.
void payTheMonth(NewcomerDriver& d, double net)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_294"));
    auto* bill = d.lastWindow<TfrmBillMoneyExes>();
    ASSERT_TRUE(bill);
    ASSERT_EQ(bill->BillType, 193);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(bill->parentWidget()));
    EXPECT_DOUBLE_EQ(bill->MonthSalaryTotal, net);
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(bill->account_edit, QStringLiteral("0000100003")));
    ASSERT_NO_FATAL_FAILURE(fill(bill->money_edit, QString::number(net)));
    const int before = int(d.messages.size());
    QWidget* button = nullptr;
    for (QObject* o : bill->tbSave->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != bill && !qobject_cast<QMenu*>(w))
            button = w;
    ASSERT_NO_FATAL_FAILURE(click(button));
    EXPECT_EQ(d.messages.mid(before), QStringList()) << d.messages.mid(before).join(u'|').toStdString();
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 193 AND Draft = 2")), QStringList{QStringLiteral("1")})
        << "posted";
    // The window starts the next payment with the month's total again; leaving, it is dropped.
    d.scripts.push_back([](QDialog& dialog) {
        auto& box = static_cast<TfrmBillMessageBox&>(dialog);
        click(box.bbExit);
    });
    bill->parentWidget()->close();
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
}

// A list window's toolbar command, clicked on its button.
void clickTool(TfrmBaseQueryForm& w, const char* name)
{
    QAction* a = w.ToolItem(QLatin1String(name));
    ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << name;
    QWidget* button = w.TBToolbar1->widgetForAction(a);
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// 基本工资设置: the clerk's base salary typed over, the next row clicked, saved.
void changeTheBaseSalary(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_256"));
    auto* w = d.lastWindow<TfrmQueryBaseSalarySet>();
    ASSERT_TRUE(w);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    TStringExGrid& g = *w->MainGrid;
    EXPECT_EQ(g.GridCol(g.GetColByColIndex(14))->Caption(), QStringLiteral("基本工资"));
    const int row = gridRowWith(g, 2, kClerk);
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(g.GetGridCell(14, row).toDouble(), 3000);
    EXPECT_EQ(g.GetGridCell(13, row), QStringLiteral("在职"));
    const int other = row == 1 ? 2 : 1;
    reveal(g, g.GetColByColIndex(14), row);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(g, g.GetColByColIndex(14), row));
    d.keys(QStringLiteral("3200"));
    reveal(g, g.GetColByColIndex(14), other);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(g, g.GetColByColIndex(14), other));
    const int before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(clickTool(*w, "tbSave"));
    EXPECT_EQ(d.messages.mid(before), QStringList{QStringLiteral("基本工资数据保存成功，您可以在工资数据录入中输入其它工资项！")});
    EXPECT_DOUBLE_EQ(readSet(d, QStringLiteral("SELECT BasicWage FROM AAAAADG WHERE LongName = '王会计'")).value(0).toDouble(), 3200);
    w->parentWidget()->close();
    EXPECT_EQ(int(d.messages.size()), before + 1) << "nothing left unsaved to ask about";
}

// 打印工资条 of the working month: the clerk's strip, printed at once into a PDF.
void printTheStrips(NewcomerDriver& d)
{
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmFilterMonthGet&>(dialog).btnOk); });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_289"));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    auto* w = d.lastWindow<TfrmQuerySalaryPrint>();
    ASSERT_TRUE(w);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("打印工资条"));
    TStringExGrid& g = *w->MainGrid;
    const int row = gridRowWith(g, 3, kClerk);
    ASSERT_GT(row, 0);
    EXPECT_EQ(g.GridCol(g.GetColByColIndex(g.ColCount() - 1))->Caption(), QStringLiteral("实发合计"));
    EXPECT_DOUBLE_EQ(g.GetGridCell(g.ColCount() - 1, row).toDouble(), 3720);
    const int pdfs = int(d.pdfs.size());
    ASSERT_NO_FATAL_FAILURE(clickTool(*w, "tbPrint"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(d.pdfs.size()) > pdfs && QFile::exists(d.pdfs.last()); }, 20000)) << "no PDF came";
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {d.pdfs.last(), QStringLiteral("-")});
    text.waitForFinished(30000);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& wanted : {QStringLiteral("打印工资条"), kClerk, QStringLiteral("3720")})
        EXPECT_TRUE(printed.contains(wanted)) << wanted.toStdString() << " not in:\n" << printed.toStdString();
    w->parentWidget()->close();
}

// 人员结构分析: every employee on duty counted under the one (blank) education level, and the
// chart in place of the table.
void staffStructure(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_292"));
    auto* w = d.lastWindow<TfrmQueryPersonalFrameAnalysis>();
    ASSERT_TRUE(w);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    const QStringList staff = readSet(d, QStringLiteral("SELECT COUNT(*) FROM AAAAADG WHERE IFNULL(NodeSum, 0) = 0 AND IFNULL(deleted, 0) = 0 AND IFNULL(Abdicate, 0) = 0 "
                                                         "AND SelfID <> '00000'"));
    ASSERT_EQ(staff.size(), 1);
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), staff[0]);
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(3, 1).toDouble(), 100);
    ASSERT_NO_FATAL_FAILURE(clickTool(*w, "tbGraph"));
    EXPECT_TRUE(w->MainGrid->isHidden());
    EXPECT_EQ(w->SliceValues(), QList<double>{staff[0].toDouble()});
    w->parentWidget()->close();
}

} // namespace

void WeekSalary(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_12"));
    TfrmBasicInfo* staff = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(staff);
    d.scripts.push_back(d.saveRecord({{"EditFull", kClerk}, {"EditCode", QStringLiteral("E09")}, {"edtBasicWage", QStringLiteral("3000")}}));
    d.scripts.push_back(d.cancel());
    d.clickTool(*staff, staff->tbAdd);
    d.scripts.clear();
    ASSERT_GT(rowWith(*staff, kClerk), 0);
    staff->parentWidget()->close();

    ASSERT_NO_FATAL_FAILURE(defineItems(d));
    double net = 0;
    ASSERT_NO_FATAL_FAILURE(enterTheMonth(d, &net));
    EXPECT_DOUBLE_EQ(net, 3720);
    ASSERT_NO_FATAL_FAILURE(payTheMonth(d, net));
    // The base salary's right is no right the rights editor grants: the administrator enters it.
    ASSERT_NO_FATAL_FAILURE(loginAs(d, QStringLiteral("系统管理员"), QString()));
    ASSERT_NO_FATAL_FAILURE(changeTheBaseSalary(d));
    ASSERT_NO_FATAL_FAILURE(loginAs(d, QStringLiteral("王收银"), QStringLiteral("8888")));
    ASSERT_NO_FATAL_FAILURE(printTheStrips(d));
    ASSERT_NO_FATAL_FAILURE(staffStructure(d));
}

} // namespace newcomer
