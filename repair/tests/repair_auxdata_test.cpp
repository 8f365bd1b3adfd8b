// 辅助资料 over an in-process server: the pages and lists of a new set, a car series added through
// the record form and offered by the lookup lists, the checks of the form, the number and yes/no
// fields, and the system rows that stay.
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "repair/AuxData_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/tests/RepairClientFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace repairtest;

class AuxData : public RepairClientTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("auxqx"))); }

    static Script form(std::function<void(TfrmBasicInfoSimple_QX&)> body)
    {
        return formScript<TfrmBasicInfoSimple_QX>(std::move(body));
    }
    // The list of `page` whose name is `name` made current, its fields and rows loaded.
    static void choose(TfrmSimpleBasicInfo& w, int page, const QString& name)
    {
        w.PageButtons->button(page)->click();
        QApplication::processEvents();
        for (int r = 0; r < w.ClassGrid->RowCount(); ++r)
            if (w.ClassGrid->GetGridCell(0, r) == name) {
                w.ClassGrid->SetRow(r);
                w.LoadSelectedTable();
                return;
            }
        ADD_FAILURE() << "no list " << name.toStdString();
    }
    static QStringList captions(const TStringExGrid& g)
    {
        QStringList out;
        for (int c = 0; c < g.ColCount(); ++c)
            out << g.GetGridCell(c, 0);
        return out;
    }
};

TEST_F(AuxData, ACarSeriesAddedHereIsOfferedByTheLookupList)
{
    TfrmSimpleBasicInfo* w = ShowSimpleBasicInfo(336);
    ASSERT_TRUE(w);
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("辅助资料"));
    QStringList pages;
    for (QAbstractButton* b : w->PageButtons->buttons())
        pages << b->text();
    EXPECT_EQ(pages, (QStringList{"车辆资料", "维修资料", "其它资料"}));
    EXPECT_EQ(w->ClassGrid->GetGridCell(0, 0), QStringLiteral("车系"));
    EXPECT_EQ(w->CurrentTable(), QStringLiteral("CarClassInfo"));
    EXPECT_EQ(captions(*w->MainGrid), (QStringList{"行号", "车系代码", "车系名称"}));
    EXPECT_EQ(w->RecordCount(), 0);

    ScopedMessageAnswers answers;
    // The first entry of the empty list; an empty form is refused, then the series saves and the
    // next form comes empty; a name the list keeps is refused.
    scripts.push_back(form([&](TfrmBasicInfoSimple_QX& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("基本信息--综合资料"));
        EXPECT_EQ(f.EditMode, QLatin1Char('F'));
        ASSERT_EQ(f.MainGrid->RowCount(), 3);
        f.Ok_Button->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("不能插入空基本信息！"));
        f.SetValue(1, QStringLiteral("DZ"));
        f.SetValue(2, QStringLiteral("大众"));
        f.Ok_Button->click();
    }));
    scripts.push_back(form([&](TfrmBasicInfoSimple_QX& f) {
        EXPECT_TRUE(f.Value(1).isEmpty());
        f.SetValue(1, QStringLiteral("DZ2"));
        f.SetValue(2, QStringLiteral("大众"));
        f.Ok_Button->click();
        EXPECT_TRUE(f.isVisible());
        // The refusal names the field and the record that has the name.
        EXPECT_EQ(answers.shown().last().text, QStringLiteral("保存失败！\n名称“大众”已被“DZ 大众”使用，请换一个名称！"));
        f.Cancel_Button->click();
    }));
    w->tbAdd->trigger();
    ASSERT_TRUE(scripts.empty());
    ASSERT_EQ(w->RecordCount(), 1);
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), QStringLiteral("大众"));

    // The vehicle and repair-item drop-downs read the same list by its captions.
    TClientDataSet* series = LoadBasicInfo_QX(QStringLiteral("CarClassInfo"));
    ASSERT_TRUE(series && series->Active());
    ASSERT_EQ(series->RecordCount(), 1);
    EXPECT_EQ(series->FieldByName(QStringLiteral("车系代码")).AsString(), QStringLiteral("DZ"));

    // Changed, then deleted after the question.
    scripts.push_back(form([&](TfrmBasicInfoSimple_QX& f) {
        EXPECT_EQ(f.Value(2), QStringLiteral("大众"));
        f.SetValue(2, QStringLiteral("一汽大众"));
        f.Ok_Button->click();
    }));
    w->MainGrid->SetRow(1);
    w->tbEdit->trigger();
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), QStringLiteral("一汽大众"));
    {
        ScopedMessageAnswers yes({QStringLiteral("myok")});
        w->MainGrid->SetRow(1);
        w->tbDel->trigger();
        EXPECT_EQ(yes.texts(), QStringList{QStringLiteral("数据删除后不能恢复，请确认删除！")});
    }
    EXPECT_EQ(w->RecordCount(), 0);
    delete w;
}

TEST_F(AuxData, NumberAndYesNoFieldsAndSystemRows)
{
    TfrmSimpleBasicInfo* w = ShowSimpleBasicInfo(336);
    ASSERT_TRUE(w);
    QApplication::processEvents();

    // A system row opens read-only and is not deleted.
    choose(*w, 0, QStringLiteral("燃料类型"));
    ASSERT_GT(w->RecordCount(), 0);
    bool readOnly = false;
    scripts.push_back(form([&](TfrmBasicInfoSimple_QX& f) {
        readOnly = f.MainGrid->ReadOnly();
        f.Cancel_Button->click();
    }));
    w->MainGrid->SetRow(1);
    w->tbEdit->trigger();
    EXPECT_TRUE(readOnly);
    const int fuels = w->RecordCount();
    {
        ScopedMessageAnswers answers;
        w->tbDel->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("系统默认数据，不能删除！")});
    }
    EXPECT_EQ(w->RecordCount(), fuels);

    // The management charges: flags and a rate that takes digits only, read by the settlement's
    // list under their captions.
    choose(*w, 2, QStringLiteral("管理费"));
    EXPECT_EQ(captions(*w->MainGrid), (QStringList{"行号", "管理费名称", "计算配件费", "计算工时费", "计算附加费", "管理费率"}));
    scripts.push_back(form([&](TfrmBasicInfoSimple_QX& f) {
        ASSERT_EQ(f.MainGrid->RowCount(), 6);
        EXPECT_EQ(f.FieldType(5), 1);
        f.MainGrid->FocusCell(1, 5, true);
        QChar key = QLatin1Char('x');
        f.MainGrid->OnKeyPress(f.MainGrid, key);
        EXPECT_EQ(key, QChar(0));
        f.SetValue(1, QStringLiteral("标准管理费"));
        f.SetValue(2, QStringLiteral("1"));
        f.SetValue(3, QStringLiteral("1"));
        f.SetValue(4, QStringLiteral("0"));
        f.SetValue(5, QStringLiteral("5"));
        f.Ok_Button->click();
    }));
    scripts.push_back([](QDialog& d) { d.reject(); });
    w->tbAdd->trigger();
    TClientDataSet* charges = LoadBasicInfo_QX(QStringLiteral("ManageChargeInfo"));
    ASSERT_TRUE(charges && charges->Active());
    ASSERT_EQ(charges->RecordCount(), 1);
    EXPECT_EQ(charges->FieldByName(QStringLiteral("计算配件费")).AsString(), QStringLiteral("1"));
    EXPECT_EQ(charges->FieldByName(QStringLiteral("计算附加费")).AsString(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(charges->FieldByName(QStringLiteral("管理费率")).AsFloat(), 5);
    delete w;
}

} // namespace
