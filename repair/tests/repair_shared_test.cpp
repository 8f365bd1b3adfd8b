// The shared auto-repair pieces: the pickers' filters, the result-code messages, the step and
// type names, the date helpers, a grid copied for printing, and the lookup and car loads over an
// in-process server.
#include "bills/framework/PostErrors.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/server/ClientDataSet.h"
#include "repair/RepairFilters.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(RepairFilters, PresetsFillTheComboAndKindsBuildQuotedConditions)
{
    // One combo and one edit serve three filters in turn, so the counts 5, 3 and 0 also show that
    // each fill replaces the earlier entries instead of adding to them.
    QComboBox combo;
    QLineEdit edit;
    // Only the third argument is set. Its text lands in the edit while the combo still stands on
    // entry 0, so a preset does not choose the matching kind.
    TCarFilter plateOnly(QString(), QString(), QStringLiteral("沪A1"));
    plateOnly.FillFilterCombo(combo, edit);
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("快速查询"));
    EXPECT_EQ(edit.text(), QStringLiteral("沪A1"));

    // Two presets: the later one stays in the edit.
    TRepairFilter twoPresets(QString(), QStringLiteral("J01"), QStringLiteral("换机油"));
    twoPresets.FillFilterCombo(combo, edit);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("项目全名"));
    EXPECT_EQ(edit.text(), QStringLiteral("换机油"));
    EXPECT_EQ(combo.currentIndex(), 0);

    // The goods filter has no kinds: the combo and the edit end empty.
    edit.setText(QStringLiteral("x"));
    // The x put into the edit just before makes the clearing visible, and the preset 滤 given here
    // must not turn up in the edit either.
    TPartFilter part(QLatin1Char('1'), QStringLiteral("滤"), QStringLiteral("00001"), 0);
    part.FillFilterCombo(combo, edit);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(edit.text().isEmpty());

    // These filters carry no presets: the condition depends on the kind and text handed to
    // BuildFilterSQL. The table below keeps plain pointers to them, so they have to live as long
    // as the loop.
    TCarFilter car;
    TRepairFilter item;
    TTroubleFilter fault;
    TPlusFilter plus;
    TBillFilter bill;
    // The kind is the combo's index. For a car, 0 searches four columns joined with or, and 3
    // narrows that to VinNumber. An index outside the list, such as 5 or -1, gives an empty
    // condition. Quotes in the text are doubled, so O'Neil becomes O''Neil and cannot end the SQL
    // literal early. Empty text still builds a condition, with the pattern '%%'.
    const struct {
        const TBasicFilter* filter;
        int kind;
        QString text;
        QString condition;
    } cases[] = {
        {&car, 0, QStringLiteral("沪"),
         QStringLiteral(" And (A.CodeName like '%沪%' or A.LongName like '%沪%' or VinNumber like '%沪%' or C.LongName like '%沪%')")},
        {&car, 3, QStringLiteral("LSV"), QStringLiteral(" And VinNumber like '%LSV%'")},
        {&car, 4, QStringLiteral("O'Neil"), QStringLiteral(" And C.LongName like '%O''Neil%'")},
        {&car, 5, QStringLiteral("x"), QString()},
        {&item, 0, QString(), QStringLiteral(" And (A.CodeName like '%%' or A.LongName like '%%' or A.Bopomofo like '%%')")},
        {&item, 2, QStringLiteral("hjy"), QStringLiteral(" And (A.LongName like '%hjy%' or A.Bopomofo like '%hjy%')")},
        {&fault, 0, QStringLiteral("异响"), QStringLiteral(" And (A.CodeName like '%异响%' or A.LongName like '%异响%')")},
        {&plus, 1, QStringLiteral("X1"), QStringLiteral(" And A.CodeName like '%X1%'")},
        {&plus, -1, QStringLiteral("X1"), QString()},
        {&bill, 0, QStringLiteral("251"), QStringLiteral(" And A.Number like '%251%'")},
        {&bill, 2, QStringLiteral("沪"), QStringLiteral(" And c.LongName like '%沪%'")},
        {&part, 0, QStringLiteral("滤"), QString()},
    };
    for (const auto& c : cases) {
        // The old text proves that the output is overwritten even when the kind yields no
        // condition. A filter that merely returned early would leave "left over" in the caller's
        // query.
        QString condition = QStringLiteral("left over");
        c.filter->BuildFilterSQL(c.kind, c.text, condition);
        EXPECT_EQ(condition, c.condition) << c.kind << " " << c.text.toStdString();
    }

    // The factory returns an owning pointer, and the cast looks at the object before that
    // temporary is destroyed at the end of the statement.
    EXPECT_TRUE(dynamic_cast<TRepairFilter*>(CreateBasicFilter(QLatin1Char('J')).get()));
    EXPECT_TRUE(dynamic_cast<TCarFilter*>(CreateBasicFilter(QLatin1Char('Y')).get()));
    // For a letter without a filter the result is an empty pointer, so a caller has to test it
    // before use.
    EXPECT_FALSE(CreateBasicFilter(QLatin1Char('Q')));
    EXPECT_FALSE(CreateBasicFilter(QLatin1Char('X')));
}

TEST(RepairResultMessages, CodesShowTheirTextAndTellWhetherToGoOn)
{
    // The return value and the message are independent: 0 goes on silently, -109 stops silently,
    // -108 shows a hint and still goes on, and the others show a message and stop. Two pairs share
    // a text, -2 with -101 and -1 with -102.
    const struct {
        int code;
        bool goOn;
        int boxes;
        QString text;
        QString icon;
    } cases[] = {
        {0, true, 0, QString(), QString()},
        {-109, false, 0, QString(), QString()},
        {-108, true, 1, QStringLiteral("初次使用，请先添加数据!"), QString()},
        {-1001, false, 1, QStringLiteral("储值卡扣款出错！"), QStringLiteral("info")},
        {-14, false, 1, QStringLiteral("对不起，这张单据已经作了月结存，不能反冲！"), QStringLiteral("info")},
        {-305, false, 1, QStringLiteral("领料数量不等于零的单据，不可以删除！"), QString()},
        {-2, false, 1, QStringLiteral("数据库查询数据失败，请再试一次！"), QString()},
        {-101, false, 1, QStringLiteral("数据库查询数据失败，请再试一次！"), QString()},
        {-1, false, 1, QStringLiteral("数据库未能查询到符合条件的记录！"), QString()},
        {-102, false, 1, QStringLiteral("数据库未能查询到符合条件的记录！"), QString()},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each code keeps the box count from including the messages of
        // earlier rows.
        ScopedMessageAnswers answers;
        EXPECT_EQ(ShowBillResultMessageQX(c.code), c.goOn) << c.code;
        ASSERT_EQ(answers.shown().size(), c.boxes) << c.code;
        // The silent codes record no box, so shown()[0] may be read only when one is expected.
        if (c.boxes) {
            EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("提示信息"));
            EXPECT_EQ(answers.shown()[0].text, c.text);
            EXPECT_EQ(answers.shown()[0].buttons, QStringLiteral("myok"));
            EXPECT_EQ(answers.shown()[0].icon, c.icon) << c.code;
        }
    }
    // Codes outside the table (positive ones and the gaps) go to the posting messages.
    QStringList posting;
    auto& hooks = ycb::bills::ErrorHooks();
    // The previous hook is kept to be put back at the end, because the replacement refers to the
    // local list `posting`, which does not outlive this function.
    const auto keep = hooks.showMessage;
    hooks.showMessage = [&](const ycb::bills::ErrorMessage& m) { posting << m.text; };
    // Each of these must return false, open no repair message box and reach the posting hook
    // exactly once. -308 lies close to the listed -305, so a range test in place of exact codes
    // would show up here.
    for (int code : {5, -130, -7, -299, -308}) {
        ScopedMessageAnswers answers;
        posting.clear();
        EXPECT_FALSE(ShowBillResultMessageQX(code));
        EXPECT_TRUE(answers.shown().isEmpty()) << code;
        ASSERT_EQ(posting.size(), 1) << code;
        EXPECT_EQ(posting[0], ycb::bills::PostErrorMessage(code, {}).text) << code;
    }
    {
        // ShowPostError_QX splits codes the same way: -305 has a repair text and goes to the
        // message box, -308 goes to the posting hook. One entry in each list shows that neither
        // code is reported twice.
        ScopedMessageAnswers answers;
        posting.clear();
        ShowPostError_QX(-305, QString(), QString(), QString(), QString());
        ShowPostError_QX(-308, QString(), QString(), QString(), QString());
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("领料数量不等于零的单据，不可以删除！"));
        EXPECT_EQ(posting, QStringList{ycb::bills::PostErrorMessage(-308, {}).text});
    }
    hooks.showMessage = keep;
}

TEST(RepairShared, StepAndTypeNamesAndDates)
{
    // A step number means something only together with its bill type: 9 reads 已结算 for 255, 已确认 for
    // 254 and 已出厂 for 251. Pairs without a name give an empty string.
    const struct {
        int billType, step;
        QString name;
    } steps[] = {
        {255, 3, QStringLiteral("接车")}, {255, 9, QStringLiteral("已结算")}, {253, 0, QStringLiteral("未确认")},
        {254, 9, QStringLiteral("已确认")}, {251, 7, QStringLiteral("已收银")}, {251, 9, QStringLiteral("已出厂")},
        {251, 4, QString()},              {252, 2, QString()},                {251, 10, QString()},
        {253, 6, QString()},
    };
    for (const auto& s : steps)
        EXPECT_EQ(GetBillStepName_QX(s.billType, s.step), s.name) << s.billType << "/" << s.step;

    // Row 0 of the drop grid is the header, so seven rows hold six steps. The visible cell carries
    // the name, and the link grid carries the step number in the same row.
    TExComboBox combo;
    FillBillStepCombo_QX(combo, 255);
    TStringExGrid* grid = combo.GetDropGrid();
    ASSERT_EQ(grid->RowCount(), 7);
    QStringList names, values;
    for (int r = 1; r < 7; ++r) {
        names << grid->Cells(0, r);
        values << grid->LinkGrid()->Cells(0, r);
    }
    // Steps 2, 3, 5 and 7 all read 接车, so a chosen name cannot be turned back into a step. The
    // number has to come from the link grid.
    EXPECT_EQ(names, QStringList({"报价", "接车", "接车", "接车", "接车", "已结算"}));
    EXPECT_EQ(values, QStringList({"1", "2", "3", "5", "7", "9"}));
    EXPECT_EQ(grid->GridCol(0)->Caption(), QStringLiteral("工单状态"));

    EXPECT_EQ(GetBillAccountCode_QX(253), QStringLiteral("W"));
    EXPECT_EQ(GetBillAccountCode_QX(254), QStringLiteral("P"));
    EXPECT_EQ(GetBillAccountCode_QX(252), QStringLiteral("C"));
    // An unknown bill type gives an empty code, not a default letter.
    EXPECT_TRUE(GetBillAccountCode_QX(300).isEmpty());
    // AAAABZI is also the table the car is inserted into further down.
    EXPECT_EQ(GetBasicTableName_QX(QLatin1Char('Y')), QStringLiteral("AAAABZI"));
    EXPECT_EQ(GetBasicTableName_QX(QLatin1Char('3')), QStringLiteral("AAAABZO"));
    EXPECT_TRUE(GetBasicTableName_QX(QLatin1Char('5')).isEmpty());
    EXPECT_EQ(GetMaintainPlanTypeName(2), QStringLiteral("首保"));
    EXPECT_TRUE(GetMaintainPlanTypeName(5).isEmpty());
    EXPECT_EQ(GetFreeCountTypeName_QX(2), QStringLiteral("每月次"));
    EXPECT_TRUE(IsRepairBillType_QX(255));
    EXPECT_FALSE(IsRepairBillType_QX(250));

    const QDate day(2026, 3, 4);
    // The result is signed, the first time minus the second: 08:00 less 06:30 gives 1.5, and the
    // swapped call gives -1.5.
    EXPECT_DOUBLE_EQ(HoursBetween_QX(QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(6, 30))), 1.5);
    EXPECT_DOUBLE_EQ(HoursBetween_QX(QDateTime(day, QTime(6, 30)), QDateTime(day, QTime(8, 0))), -1.5);
    // Empty input stands for today, while text that cannot be read gives an empty string, so the
    // two must not be treated alike.
    EXPECT_EQ(ReformatDateTimeText(QString(), QStringLiteral("YYYY-MM-DD")),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(ReformatDateTimeText(QStringLiteral("no date"), QStringLiteral("YYYY-MM-DD")).isEmpty());
    // The format is written with YYYY, DD and nn for the minutes, not in Qt's own letters. The
    // seconds are dropped because the format does not ask for them.
    EXPECT_EQ(ReformatDateTimeText(QStringLiteral("2026-03-04 08:05:00"), QStringLiteral("YYYY-MM-DD hh:nn")),
              QStringLiteral("2026-03-04 08:05"));
    // A date without a time becomes midnight. Unreadable text falls back to the current time here,
    // unlike in ReformatDateTimeText. The five seconds allow for the clock moving between the two
    // readings.
    EXPECT_EQ(StrToDateTimeOrNow(QStringLiteral("2026-03-04")), QDateTime(day, QTime(0, 0)));
    EXPECT_LE(qAbs(StrToDateTimeOrNow(QStringLiteral("31/02")).secsTo(QDateTime::currentDateTime())), 5);
}

// The visible grid holds the texts and column 0 of its link grid holds the row ids. Row 1 has id
// 7, row 2 has none and row 3 has id 9, so the copy ends at row 2 and yields one record.
TEST(RepairShared, GridCopiedForPrintingStopsAtTheFirstRowWithoutId)
{
    TStringExGrid grid;
    grid.SetCreateLinkGrid(true);
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.GridCol(1)->SetCaption(QStringLiteral("项目名称"));
    grid.GridCol(2)->SetCaption(QStringLiteral("工时"));
    // The link grid is given the same size as the visible one, so that a row number means the same
    // line in both.
    grid.LinkGrid()->SetColCount(3);
    grid.LinkGrid()->SetRowCount(4);
    grid.SetGridCell(1, 1, QStringLiteral("换机油"));
    grid.SetGridCell(2, 1, QStringLiteral("0.5"));
    grid.LinkGrid()->SetGridCell(0, 1, QStringLiteral("7"));
    grid.SetGridCell(1, 3, QStringLiteral("not reached"));
    grid.LinkGrid()->SetGridCell(0, 3, QStringLiteral("9"));
    auto ds = CopyGridToDataSet_QX(grid);
    ASSERT_TRUE(ds->Active());
    // Three columns give two fields: column 0 is left out, and the captions of columns 1 and 2
    // become the field names.
    ASSERT_EQ(ds->FieldCount(), 2);
    ASSERT_EQ(ds->RecordCount(), 1);
    ds->First();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("项目名称")).AsString(), QStringLiteral("换机油"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("工时")).AsString(), QStringLiteral("0.5"));

    // Row 1 keeps its visible texts and loses only its id, which is enough to end the copy at
    // once. The fields are still created, so an empty result can be opened and printed like a
    // filled one.
    grid.LinkGrid()->SetGridCell(0, 1, QString());
    auto none = CopyGridToDataSet_QX(grid);
    EXPECT_EQ(none->FieldCount(), 2);
    EXPECT_EQ(none->RecordCount(), 0);
}

class RepairSharedServer : public testsupport::InProcessLogin {
protected:
    // A fatal failure inside a helper returns only from that helper. The wrapper makes SetUp fail
    // as well, so the test body does not run without a login.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0029"), QStringLiteral("汽修"))); }
    void TearDown() override { stopClient(); }
};

TEST_F(RepairSharedServer, LookupListsAndCarsLoadOrSayWhy)
{
    // This recorder covers the whole test, so the sizes checked below add up: 0 after the empty
    // list, 1 after the unknown one, and still 1 after each silent failure.
    ScopedMessageAnswers answers;
    TClientDataSet* fuel = LoadBasicInfo_QX(QStringLiteral("FuelTypeInfo"));
    ASSERT_TRUE(fuel);
    EXPECT_GE(fuel->RecordCount(), 2);
    // The wrapper decides which fields the drop-down shows. The loop goes over every field and
    // collects just the visible ones, so an extra visible column would fail the test too.
    TRepairDropDataSet drop(fuel);
    QStringList visible;
    for (int f = 0; f < drop.FieldCount(); ++f)
        if (drop.FieldVisible(f))
            visible << drop.FieldName(f);
    EXPECT_EQ(visible, QStringList({"燃料代码", "燃料名称"}));

    // An empty list is a list, without a message.
    TClientDataSet* series = LoadBasicInfo_QX(QStringLiteral("CarClassInfo"));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->RecordCount(), 0);
    EXPECT_TRUE(answers.shown().isEmpty());
    // A list the server does not know: its message, and no dataset.
    EXPECT_FALSE(LoadBasicInfo_QX(QStringLiteral("NoSuchInfo")));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("数据库未能查询到符合条件的记录！"));

    // A car that is not there: false without a message.
    TCarInfoRecord car;
    EXPECT_FALSE(LoadCarInfoRecord(4242, car));
    EXPECT_EQ(answers.shown().size(), 1);

    QString err;
    // An account class by its letter (a new set has one of each); an unknown letter is false,
    // silently.
    int id = 0;
    // id, code and name are outputs. For W the code is 03 and the name 索赔, compared as one joined
    // string.
    QString code, name;
    EXPECT_TRUE(GetAccountTypeByCode_QX(QStringLiteral("W"), id, code, name));
    EXPECT_GT(id, 0);
    EXPECT_EQ(code + name, QStringLiteral("03索赔"));
    EXPECT_FALSE(GetAccountTypeByCode_QX(QStringLiteral("Z"), id, code, name));
    EXPECT_EQ(answers.shown().size(), 1);

    // A stored car with its owner, as the repair forms read it.
    const QString owner = [&] {
        // insertTreeRow hands the new row's SelfID back through `self`, which the car then stores
        // as its ClientID.
        QString self, e;
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                              {{QStringLiteral("CodeName"), QStringLiteral("C9")}, {QStringLiteral("LongName"), QStringLiteral("车主九")}},
                              &self, &e);
        return self;
    }();
    // The car row holds the owner twice, as an id in ClientID and as a name in cLongName. Both are
    // read back below.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABZI(SelfID, ParentID, CodeName, LongName, VINNumber, ClientID, "
                                        "cLongName, LastInMileage) VALUES('0000100001', '00000', 'F9', '沪Q9', 'VIN9', '%1', "
                                        "'车主九', 1234.5)")
                             .arg(owner),
                         &err))
        << err.toStdString();
    // The load takes the IndexID, which the insert does not set, so it is looked up by the car's
    // code first.
    const int carId = scalar(QStringLiteral("SELECT IndexID FROM AAAABZI WHERE CodeName = 'F9'")).toInt();
    ASSERT_TRUE(LoadCarInfoRecord(carId, car));
    EXPECT_EQ(car.IndexID, carId);
    EXPECT_EQ(car.LongName + car.VinNumber + car.cLongName, QStringLiteral("沪Q9VIN9车主九"));
    EXPECT_EQ(car.ClientID, owner);
    EXPECT_DOUBLE_EQ(car.LastInMileage, 1234.5);
}

} // namespace
