// Claims and reimbursements extracted from a repair order the user's way: the source-order button
// of the claim window, the picker of the orders not yet extracted for that payer, the new bill
// opened for editing; the refusal of a second extraction; the car's print record and the small
// predicates of the order windows.
#include "repair/tests/RepairBillFixture.h"
#include "repair/tests/RepairOrderSeed.h"
#include "forms/MessageForm.h"
#include "core/server/ClientDataSet.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/workshop/RepairExtract_QX.h"
#include "repair/workshop/RepairRowOps_QX.h"
#include "server/store/Db.h"

#include <QAction>
#include <QDate>
#include <QToolButton>

namespace {

using namespace repairtest;

class RepairExtract : public RepairBillWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("ext")));
        installBillWindows();
        InstallRepairRowCommands();
        owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
        car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                    {{QStringLiteral("CodeName"), QStringLiteral("D-9")},
                                     {QStringLiteral("LongName"), QStringLiteral("沪A777")},
                                     {QStringLiteral("EngineNo"), QStringLiteral("EN1")},
                                     {QStringLiteral("ClientID"), owner}});
        const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00"));
        source = repairseed::addOrder(*db, 251,
                                      {{QStringLiteral("Number"), QStringLiteral("WX-1")}, {QStringLiteral("Date"), date},
                                       {QStringLiteral("ClientID"), owner}, {QStringLiteral("Draft"), 2}},
                                      {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 3}});
    }
    void TearDown() override
    {
        RepairRowCommands() = {};
        RepairBillWindowTest::TearDown();
    }
    QVariant value(const QString& sql, const QVariantList& binds = {}) { return store::scalar(db->handle(), sql, binds); }
    // Clicks the source-order button of the window, answering the picker with `script`.
    void clickSource(TfrmBaseBillForm_QX* w, Script script)
    {
        auto* edit = qobject_cast<TExEdit*>(w->HeaderControl(1069));
        ASSERT_TRUE(edit);
        scripts.push_back(std::move(script));
        edit->OnButtonClick(edit);
    }

    QString owner;
    qint64 car = 0, source = 0;
};

TEST_F(RepairExtract, AWarrantyClaimIsExtractedFromThePickedOrderAndOpened)
{
    auto* w = OpenRepairBill(253, 0, QLatin1Char('E'));
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(clickSource(w, pick(QStringLiteral("WX-1"))));
    EXPECT_TRUE(scripts.empty()) << "the picker did not open";
    const qint64 claim = value(QStringLiteral("SELECT STBillID FROM AAAABYW WHERE RepairBillID = ? AND RepairAccountCode = 'W'"),
                               {source})
                             .toLongLong();
    ASSERT_GT(claim, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = ?"), {claim}).toInt(), 253);
    EXPECT_EQ(w->BillID, int(claim));
    EXPECT_EQ(w->EditState, 1);
    // The same order is no longer offered for a warranty claim: the picker lists nothing to pick.
    auto* second = OpenRepairBill(253, 0, QLatin1Char('E'));
    ASSERT_TRUE(second);
    bool listed = true;
    ASSERT_NO_FATAL_FAILURE(clickSource(second, [&listed](QDialog& d) {
        auto* p = qobject_cast<TfrmSelectBasic_QX*>(&d);
        listed = p && p->MainGrid->GetGridCell(1, 1) == QStringLiteral("WX-1");
        d.reject();
    }));
    EXPECT_FALSE(listed);
    EXPECT_EQ(second->BillID, 0);
}

TEST_F(RepairExtract, ARefusedExtractionShowsItsMessageOnceAndCommitsNoNumber)
{
    ASSERT_GT(repairseed::addOrder(*db, 254, {{QStringLiteral("Number"), QStringLiteral("BX-0")}, {QStringLiteral("Draft"), 2}},
                                   {{QStringLiteral("RepairBillID"), source}, {QStringLiteral("RepairAccountCode"), QStringLiteral("P")}}),
              0);
    const qint64 bills = value(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toLongLong();
    ScopedMessageAnswers answers;
    // A typed number lists the orders already extracted too; the one match is taken at once.
    EXPECT_EQ(ExtractRepairBill_QX(1069, QStringLiteral("WX-1")), 0);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("单据提取发生错误，可能因为此单已经提取过！")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toLongLong(), bills);
    // A number no order has: nothing is picked, nothing is created or said.
    EXPECT_EQ(ExtractRepairBill_QX(1086, QStringLiteral("NOPE")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toLongLong(), bills);
    EXPECT_EQ(answers.texts().size(), 1);
}

TEST_F(RepairExtract, TheCarPrintRecordAndTheSmallPredicates)
{
    const auto known = LoadCarPrintData_QX(int(car));
    ASSERT_EQ(known->RecordCount(), 1);
    known->First();
    EXPECT_EQ(known->FieldByName(QStringLiteral("档案号")).AsString(), QStringLiteral("D-9"));
    EXPECT_EQ(known->FieldByName(QStringLiteral("车牌号")).AsString(), QStringLiteral("沪A777"));
    EXPECT_EQ(known->FieldByName(QStringLiteral("发动机号")).AsString(), QStringLiteral("EN1"));
    EXPECT_EQ(known->FieldCount(), 10);
    const auto unknown = LoadCarPrintData_QX(99999);
    ASSERT_EQ(unknown->RecordCount(), 1);
    unknown->First();
    EXPECT_TRUE(unknown->FieldByName(QStringLiteral("车牌号")).AsString().isEmpty());
    EXPECT_EQ(GetBillStep_QX(int(source), 251), 3);
    EXPECT_EQ(GetBillStep_QX(int(source), 255), 0);
    EXPECT_EQ(GetHeaderLabelTag_QX(1035), 11035);
    EXPECT_TRUE(IsRepairBillWareKind(251, QLatin1Char('P')));
    EXPECT_FALSE(IsRepairBillWareKind(256, QLatin1Char('P')));
    EXPECT_FALSE(IsRepairBillWareKind(251, QLatin1Char('W')));
}

} // namespace
