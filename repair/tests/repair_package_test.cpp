// The package dialog from its list over an in-process server: the header's defaults, checks and
// discount limits, repair items and parts with their amounts, saved and reopened.
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/BasicInfoPackage_QX.h"
#include "repair/RepairPicker_QX.h"
#include "server/schema/Schema.h"
#include "repair/tests/RepairClientFixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace repairtest;

// Seeds one repair item, one account type and one part, so each picker the test opens has a row
// with the long name it asks for. The dialogs are driven by queued scripts, which the test fills
// before it triggers the toolbar action that opens them.
class PackageDialog : public RepairClientTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns from the helper alone; the macro also stops
        // SetUp here, before the inserts use db.
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("TovraQX0294")));
        QString err, self;
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACAI(CodeName, LongName) VALUES('J1', '更换机油')"), &err))
            << err.toStdString();
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAABXD(CodeName, LongName, AccountCode) VALUES('C', '客户账', 'C')"), &err))
            << err.toStdString();
        ASSERT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                        {{QStringLiteral("CodeName"), QStringLiteral("P9")},
                                         {QStringLiteral("LongName"), QStringLiteral("空气滤芯")}},
                                        &self, &err),
                  0)
            << err.toStdString();
    }
    static Script package(std::function<void(TfrmBasicInfoPackage_QX&)> body) { return formScript<TfrmBasicInfoPackage_QX>(std::move(body)); }
};

TEST_F(PackageDialog, PackageWithItemsAndPartsSavesAndReopens)
{
    // Declared before the scripts, which capture it by reference and run later, while the add and
    // edit actions are under way.
    ScopedMessageAnswers answers;
    scripts.push_back(package([&](TfrmBasicInfoPackage_QX& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("套餐信息维护"));
        const QStringList defaults{"0", "1", "1", "1"};
        // Rows 5 to 8 take defaults[0] to defaults[3]: the price in row 5 starts at 0, the three
        // rows after it at 1.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.Value(5 + i), defaults[i]) << 5 + i;
        for (int r : {10, 11, 12})
            EXPECT_EQ(f.Value(r), QStringLiteral("0")) << r;
        const struct {
            int row;
            QString value, message;
        } refusals[] = {
            {1, QString(""), QStringLiteral("请输入套餐代码！")},
            {2, QString(""), QStringLiteral("请输入套餐名称！")},
            {5, QString(""), QStringLiteral("请输入价格！")},
            {9, QString(""), QStringLiteral("请输入CIW代码！")},
        };
        // Code and name are filled first, so that blanking a later row leaves that row's own
        // message to be shown.
        f.SetValue(1, QStringLiteral("T1"));
        f.SetValue(2, QStringLiteral("保养套餐"));
        for (const auto& r : refusals) {
            const QString keep = f.Value(r.row);
            f.SetValue(r.row, r.value);
            // Starting from the third page makes the check for page 0 meaningful: the refusal
            // itself has to bring the first page back and select the offending row.
            f.pagegrid->setCurrentIndex(2);
            f.Ok_Button->click();
            // Guards last() against an empty list. Inside the lambda it leaves the script, not the
            // whole test.
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_EQ(answers.shown().last().text, r.message);
            EXPECT_EQ(f.pagegrid->currentIndex(), 0);
            EXPECT_EQ(f.MainGrid->Row(), r.row);
            // Puts the value back so the next case again has a single row blanked.
            f.SetValue(r.row, keep);
        }
        // Discounts: 0.8 stays, 2 and an emptied cell become 1.
        const struct {
            QString typed, kept;
        } rates[] = {{QStringLiteral("0.8"), QStringLiteral("0.8")}, {QStringLiteral("2"), QStringLiteral("1")}, {QString(), QStringLiteral("1")}};
        for (const auto& r : rates) {
            focusCell(f.MainGrid, 1, 7);
            f.SetValue(7, r.typed);
            // The rate is checked after the focus has left row 7, so every case enters the cell,
            // types and moves on. The last case leaves 1, the discount found in the database
            // below.
            focusCell(f.MainGrid, 1, 15);
            EXPECT_EQ(f.Value(7), r.kept) << r.typed.toStdString();
        }
        f.SetValue(5, QStringLiteral("300"));
        // The CIW code from the account-type picker.
        focusCell(f.MainGrid, 1, 9);
        // The reject script already waits in the queue, so the pick goes in front of it; at the
        // back it would come too late for the picker.
        scripts.push_front(pick(QStringLiteral("客户账")));
        f.MainGridButtonClick(false);
        EXPECT_EQ(f.Value(9), QStringLiteral("C"));
        // A repair item row and a part row; leaving the price computes the amount.
        f.pagegrid->setCurrentIndex(1);
        focusCell(f.GridRepair, 1, 1);
        scripts.push_front(pick(QStringLiteral("更换机油")));
        f.RowGridButtonClick(f.GridRepair, false);
        f.GridRepair->SetGridCell(4, 1, QStringLiteral("2"));
        focusCell(f.GridRepair, 5, 1);
        f.GridRepair->SetGridCell(5, 1, QStringLiteral("45"));
        // Leaving column 5 fills column 6: 2 times 45 gives 90.00.
        focusCell(f.GridRepair, 7, 1);
        EXPECT_EQ(f.GridRepair->GetGridCell(6, 1), QStringLiteral("90.00"));
        // A row typed without a pick is cleared when left.
        focusCell(f.GridRepair, 1, 2);
        f.GridRepair->SetGridCell(1, 2, QStringLiteral("手写"));
        focusCell(f.GridRepair, 4, 3);
        EXPECT_TRUE(f.GridRepair->GetGridCell(1, 2).isEmpty());
        f.pagegrid->setCurrentIndex(2);
        focusCell(f.GridPart, 1, 1);
        scripts.push_front(pick(QStringLiteral("空气滤芯")));
        f.RowGridButtonClick(f.GridPart, false);
        f.GridPart->SetGridCell(2, 1, QStringLiteral("1"));
        f.GridPart->SetGridCell(3, 1, QStringLiteral("60"));
        focusCell(f.GridPart, 3, 1);
        // The same for a part, one column earlier: 1 times 60 gives 60.00 in column 4.
        focusCell(f.GridPart, 5, 1);
        EXPECT_EQ(f.GridPart->GetGridCell(4, 1), QStringLiteral("60.00"));
        f.Ok_Button->click();
        // value() yields a default entry for index -1, so the failure text also works when no
        // message was shown.
        EXPECT_TRUE(f.Saved) << answers.shown().value(answers.shown().size() - 1).text.toStdString();
    }));
    scripts.push_back([](QDialog& d) { d.reject(); });
    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(807, QLatin1Char('4'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    list->tbAdd->trigger();
    // An empty queue proves that the picks and the closing reject were all used and none is left
    // to meet the edit dialog.
    ASSERT_TRUE(scripts.empty());
    ASSERT_EQ(list->RecordCount(), 1);
    // Joined as text, the real columns keep their decimal, so the price typed as 300 reads 300.0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RepairDiscount || '/' || CIWCode || '/' || Price FROM AAAABZW WHERE CodeName = 'T1'"))
                  .toString(),
              QStringLiteral("1.0/C/300.0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SumTo FROM RepairPackageItem")).toDouble(), 90.0);

    scripts.push_back(package([&](TfrmBasicInfoPackage_QX& f) {
        EXPECT_EQ(f.Value(2), QStringLiteral("保养套餐"));
        EXPECT_EQ(f.GridRepair->GetGridCell(1, 1), QStringLiteral("更换机油"));
        EXPECT_EQ(f.GridPart->GetGridCell(1, 1), QStringLiteral("空气滤芯"));
        f.Ok_Button->click();
        EXPECT_TRUE(f.Saved);
    }));
    list->MainGrid->SetRow(1);
    list->tbEdit->trigger();
    // Still one row each after the second save: saving a reopened package does not duplicate its
    // lines, and the handwritten row was never stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RepairPackageItem")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RepairPackagePart")).toInt(), 1);
    delete list;
}

} // namespace
