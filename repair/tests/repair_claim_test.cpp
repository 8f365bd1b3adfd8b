// The claim and reimbursement orders the user's way through the in-process server: an insurance
// claim extracted from a released order, its amount computed, confirmed through the confirmation
// dialog and un-confirmed, with the source order as it was; the claim windows' refusals; and the
// reimbursement order's charges page by payer and its settlement data saved with the order.
#include "RepairBillFixture.h"
#include "RepairOrderSeed.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "repair/order/RepairClaim_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "controls/print/PrintTypes.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace repairclaimtest {

using namespace repairtest;

// Shared ground for the claim tests: SetUp seeds one released order and the people on it, and each
// test extracts its own claim from that order through extract(), so the tests depend on the seeded
// amounts. Dialogs that a command opens are driven by functions queued in `scripts`, which have to
// be queued before the command is triggered.
class RepairClaim : public RepairBillWindowTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only returns from that helper; the wrapper ends SetUp as
        // well, so nothing below seeds rows for a client that did not start.
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("claim")));
        installBillWindows();
        // The name matters: confirmDialog() picks the operator by it, so changing it here means
        // changing the tests that pass 技师甲.
        clerk = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
        const QString owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
        insurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C03"), QStringLiteral("平安保险"));
        const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                                 {{QStringLiteral("LongName"), QStringLiteral("沪A12345")},
                                                  {QStringLiteral("ClientID"), owner}});
        // A released order of which the insurer takes 1000 and the customer pays 20 % of it.
        source = repairseed::addOrder(*db, 251,
                                      {{QStringLiteral("Number"), QStringLiteral("WX-9")},
                                       {QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 08:00:00")},
                                       {QStringLiteral("ClientID"), owner},
                                       {QStringLiteral("PersonID"), clerk},
                                       {QStringLiteral("Draft"), 2}},
                                      {{QStringLiteral("BillStep"), 9},
                                       {QStringLiteral("CarID"), QString::number(car)},
                                       {QStringLiteral("InMileage"), 1000.0},
                                       {QStringLiteral("PClientID"), insurer},
                                       {QStringLiteral("WClientID"), insurer},
                                       {QStringLiteral("CRepairSumTo"), 100.0},
                                       {QStringLiteral("CPartSumTo"), 50.0},
                                       {QStringLiteral("PRepairSumTo"), 30.0},
                                       {QStringLiteral("CSumTo"), 200.0},
                                       {QStringLiteral("PSumTo"), 1000.0},
                                       {QStringLiteral("CPayPPer"), 20.0}});
    }

    // The result code doubles as the new order's STBillID when it is positive, which is why
    // callers assert it to be above 0 before opening a window. The letter decides which kind is
    // made: the tests open "P" as bill type 254, "W" as 253 and an empty one as 252.
    int extract(const char* letter, const char* number)
    {
        return ResultCode(CallServer(10041, {GetUserID(), GetCompanyID(), int(source), QString::fromLatin1(letter),
                                             QString::fromLatin1(number), 0}));
    }
    // Reads the step and the amounts in a fixed column order, so two snapshots can be compared as
    // whole lists. It goes to the database rather than to a window, so it shows what was really
    // stored.
    QVariantList sourceRow()
    {
        QVariantList row;
        for (const char* col : {"BillStep", "PPaySumTo", "WPaySumTo", "CPaySumTo", "PSumTo", "CSumTo", "ConfirmSumTo"})
            row << scalar(QStringLiteral("SELECT %1 FROM AAAABYW WHERE STBillID = %2").arg(QLatin1String(col)).arg(source));
        return row;
    }
    // The confirmation dialog: the operator picked by name unless `operatorName` is empty, then OK.
    Script confirmDialog(const QString& title, const QString& operatorName)
    {
        // The script runs later, when the dialog opens, so title and operator name are captured by
        // value; references to the parameters would dangle by then.
        return [this, title, operatorName](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), title);
            EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("edtOuter"))->text().isEmpty());
            if (!operatorName.isEmpty()) {
                // The picker opens from inside this dialog, so its script goes to the front of the
                // queue, before anything already waiting, and has to be there before the click.
                scripts.push_front(pick(operatorName));
                d.findChild<QToolButton*>()->click();
            }
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    }

    // SelfIDs of the seeded rows, filled by SetUp; `insurer` stands on the source order as both
    // PClientID and WClientID.
    QString clerk, insurer;
    qint64 source = 0;
};

TEST_F(RepairClaim, AnInsuranceClaimIsComputedConfirmedAndUnconfirmedLeavingTheSourceAsItWas)
{
    const int claim = extract("P", "BX-1");
    ASSERT_GT(claim, 0);
    // The cast gives null when another window class was opened for this bill type, so the
    // assertion after it checks the type as well as the opening.
    auto* w = qobject_cast<TfrmBill_QX_Claim*>(OpenRepairBill(254, claim, QLatin1Char('E')));
    ASSERT_TRUE(w);
    // Only the part before the bracket is compared, since what follows it may vary.
    EXPECT_EQ(w->windowTitle().section(QStringLiteral("【"), 0, 0), QStringLiteral("保险理赔"));
    EXPECT_EQ(w->tbOut->text(), QStringLiteral("理赔确认"));
    EXPECT_TRUE(w->tbPay->isVisible());
    // Taken after the extraction, so the comparison at the end covers computing, confirming and
    // un-confirming, but not what the extraction itself did to the source order.
    const QVariantList before = sourceRow();

    // 计算应赔: (100 - 20) % of the insurance account's 1000.
    w->tbEdit->trigger();
    // Computing is refused in browse state, so the amount below depends on having reached edit
    // state here.
    ASSERT_EQ(w->EditState, 1);
    {
        // Messages are collected per block; an empty list shows that the command ran without
        // refusing or asking anything, and a failure prints the texts it did show.
        ScopedMessageAnswers answers;
        w->tbOver->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_DOUBLE_EQ(w->Master.ConfirmSumTo, 800);
    EXPECT_EQ(w->HeaderText(1082), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(w->HeaderText(1051).toDouble(), 800);
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    // Confirming is refused while the claim is being edited, so the save has to have left edit
    // state before the next step.
    ASSERT_EQ(w->EditState, 0);

    // The administrator begins without an operator: OK is refused until one is picked.
    scripts.push_back(confirmDialog(QStringLiteral("理赔操作框"), QString()));
    {
        ScopedMessageAnswers answers;
        w->tbOut->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请选择操作员！")});
    }
    EXPECT_EQ(w->GetBillStatus(), 2);
    scripts.push_back(confirmDialog(QStringLiteral("理赔操作框"), QStringLiteral("技师甲")));
    {
        ScopedMessageAnswers answers;
        w->tbOut->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("操作完成！")});
    }
    // One action serves both directions: at status 9 its caption turns to 反确认 and the next trigger
    // takes the confirmation back instead of making it.
    EXPECT_EQ(w->GetBillStatus(), 9);
    EXPECT_EQ(w->tbOut->text(), QStringLiteral("反确认"));
    EXPECT_FALSE(w->tbPay->isVisible());
    // Confirming writes through to the source order: the claim's 800 arrives there as the
    // insurer's paid amount.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PPaySumTo FROM AAAABYW WHERE STBillID = %1").arg(source)).toDouble(), 800);
    {
        ScopedMessageAnswers answers;
        w->tbEdit->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("已经确认的理赔单不能修改！")});
    }

    // 反确认 answered No changes nothing; Yes takes the confirmation back.
    {
        ScopedMessageAnswers no({QStringLiteral("mycancel")});
        w->tbOut->trigger();
        EXPECT_EQ(no.texts(), QStringList{QStringLiteral("是否反确认？")});
    }
    EXPECT_EQ(w->GetBillStatus(), 9);
    {
        ScopedMessageAnswers yes({QStringLiteral("myok")});
        w->tbOut->trigger();
    }
    EXPECT_EQ(w->GetBillStatus(), 2);
    EXPECT_EQ(w->tbOut->text(), QStringLiteral("理赔确认"));
    // PPaySumTo was 800 while confirmed, so equal snapshots prove that the amount was taken back
    // and that the other six columns did not drift.
    EXPECT_EQ(sourceRow(), before);
}

// A confirmed insurance claim that a posted receipt settles: 反确认 answered Yes says so and the
// claim stays confirmed with the source order's insured amount paid.
TEST_F(RepairClaim, AClaimSettledByAReceiptStaysConfirmed)
{
    const int claim = extract("P", "BX-3");
    ASSERT_GT(claim, 0);
    auto* w = qobject_cast<TfrmBill_QX_Claim*>(OpenRepairBill(254, claim, QLatin1Char('E')));
    ASSERT_TRUE(w);
    w->tbEdit->trigger();
    {
        ScopedMessageAnswers answers;
        w->tbOver->trigger();
        w->tbSave->trigger();
    }
    // The messages of computing and saving are not checked above; a refused save would show up
    // here as edit state 1.
    ASSERT_EQ(w->EditState, 0);
    scripts.push_back(confirmDialog(QStringLiteral("理赔操作框"), QStringLiteral("技师甲")));
    {
        ScopedMessageAnswers answers;
        w->tbOut->trigger();
    }
    ASSERT_EQ(w->GetBillStatus(), 9);
    const qint64 receipt = repairseed::addOrder(*db, 171, {{QStringLiteral("Draft"), 2}}, {});
    // Ties the receipt to the claim: BillID with BillType 254 names the claim, GatheringBillID the
    // receipt, and 800 equals the whole claimed amount.
    repairseed::insertRow(*db, QStringLiteral("AAAAADD"),
                          {{QStringLiteral("BillID"), claim}, {QStringLiteral("BillType"), 254},
                           {QStringLiteral("GatheringBillID"), receipt}, {QStringLiteral("InvMode"), QStringLiteral("M")},
                           {QStringLiteral("SumTo"), 800.0}});
    {
        // Two answers are supplied because the question whether to un-confirm can be followed by
        // the refusal. The list may therefore hold more than one text, so the check looks for the
        // refusal among them instead of comparing the whole list.
        ScopedMessageAnswers yes({QStringLiteral("myok"), QStringLiteral("myok")});
        w->tbOut->trigger();
        EXPECT_TRUE(yes.texts().contains(QStringLiteral("此单据已做收款单，不能反确认！"))) << yes.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(w->GetBillStatus(), 9);
    // The stored step is read besides the window's status, so a change made only in the database
    // would not go unnoticed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillStep FROM AAAABYW WHERE STBillID = %1").arg(claim)).toInt(), 9);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PPaySumTo FROM AAAABYW WHERE STBillID = %1").arg(source)).toDouble(), 800);
}

TEST_F(RepairClaim, TheClaimCommandsRefuseOutOfTurn)
{
    const int claim = extract("W", "SP-1");
    ASSERT_GT(claim, 0);
    auto* w = qobject_cast<TfrmBill_QX_Claim*>(OpenRepairBill(253, claim, QLatin1Char('E')));
    ASSERT_TRUE(w);
    // Unlike the insurance claim of type 254, this type does not show the payment item even before
    // confirmation.
    EXPECT_FALSE(w->tbPay->isVisible());
    // The rows hold the window's own actions, so the table can be built only once the window is
    // open.
    const struct {
        const char* what;
        bool edit;
        QAction* item;
        const char* message;
    } cases[] = {
        {"compute in browse state", false, w->tbOver, "当前为查看状态，请先进入修改，再进行此操作！"},
        {"confirm without an amount", false, w->tbOut, "请录入索赔确认金额！"},
        {"confirm in edit state", true, w->tbOut, "当前为修改状态，请先保存，再进行此操作！"},
        {"extract in edit state", true, w->tbRecast, "当前为修改状态，请先保存，再进行此操作！"},
        {"new in edit state", true, w->tbAdd, "当前为修改状态，请先保存，再进行此操作！"},
    };
    for (const auto& c : cases) {
        // The state is set before the message collector exists, so each row's list holds only what
        // the command itself said. The refusals leave the status at 2, so no row disturbs the
        // next.
        w->SetEditState(c.edit ? 1 : 0);
        ScopedMessageAnswers answers;
        c.item->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(w->GetBillStatus(), 2) << c.what;
    }
    // The last row of the table leaves the window in edit state; going back to browse lets the
    // edit command below enter it in the ordinary way.
    w->SetEditState(0);
    // A claim without its claim unit is not saved.
    w->tbEdit->trigger();
    // Cleared in the record itself, as the extracted claim arrives with the insurer as its claim
    // unit and would otherwise be saved.
    w->Master.WClientID.clear();
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请选择索赔单位！")});
    }
    // A refused save keeps edit state, so the user can fill in what is missing.
    EXPECT_EQ(w->EditState, 1);
    w->SetEditState(0);
}

TEST_F(RepairClaim, TheReimbursementShowsTheChargesByPayerAndSavesItsSettlementData)
{
    const int repay = extract("", "BX-2");
    ASSERT_GT(repay, 0);
    // Written before the window opens, because the totals expected below are worked out from the
    // values it loads.
    db->exec(QStringLiteral("UPDATE AAAABYW SET IncSumTo = 10, ManageSumTo = 5, DeductionSumTo = 8, BookSumTo = 20 "
                            "WHERE STBillID = %1").arg(repay));
    auto* w = qobject_cast<TfrmBill_QX_Repay*>(OpenRepairBill(252, repay, QLatin1Char('E')));
    ASSERT_TRUE(w);
    // C 100 + 50, P 30: the row totals, the column totals and the whole sum agree.
    const struct {
        // Cells are addressed column first. Column 1 is labour, 2 parts and 7 the row total; row 1
        // is the customer, 4 the insurer and 5 the column totals. So {1, 5} is 100 + 30 = 130, and
        // {7, 5} is 150 + 30 = 180.
        int col, row;
        double value;
    } cells[] = {{7, 1, 150}, {7, 4, 30}, {1, 5, 130}, {2, 5, 50}, {7, 5, 180}, {7, 2, 0}};
    for (const auto& c : cells)
        EXPECT_DOUBLE_EQ(w->ChargeGrid->Cells(c.col, c.row).toDouble(), c.value) << c.col << "," << c.row;
    double rows = 0;
    for (int r = 1; r <= 4; ++r)
        rows += w->ChargeGrid->Cells(7, r).toDouble();
    EXPECT_DOUBLE_EQ(rows, w->ChargeGrid->Cells(7, 5).toDouble());
    // The detailed view lists the same charges downwards, caption in column 0 and amount in column
    // 1; row 35 repeats the grand total of 180.
    EXPECT_EQ(w->ChargeGrid1->Cells(0, 7), QStringLiteral("保险账工时金额"));
    EXPECT_DOUBLE_EQ(w->ChargeGrid1->Cells(1, 7).toDouble(), 30);
    EXPECT_EQ(w->ChargeGrid1->Cells(0, 19), QStringLiteral("内部账工时金额"));
    EXPECT_DOUBLE_EQ(w->ChargeGrid1->Cells(1, 19).toDouble(), 0);
    EXPECT_DOUBLE_EQ(w->ChargeGrid1->Cells(1, 35).toDouble(), 180);
    // CSumTo 200, sundry 10, management 5, deduction 8, deposit 20.
    EXPECT_DOUBLE_EQ(w->label("lblSumTo")->text().toDouble(), 213);
    // The labels work back from the net CSumTo: 200 plus the deposit of 20 gives the total of 220.
    // Taking off sundry 10 and management 5 and adding back the deduction of 8 gives 213 for
    // lblSumTo.
    EXPECT_DOUBLE_EQ(w->label("lblTotal")->text().toDouble(), 220);
    EXPECT_DOUBLE_EQ(w->label("lblShouldSumTo")->text().toDouble(), 200);

    // Outside edit state a selected row writes nothing; in edit state the row left is taken.
    w->ChargeGrid2->SetCells(1, 3, QStringLiteral("7"));
    // Row 3 holds the management fee. Moving on to row 5 is what would take its value over, so
    // both calls are needed to show that browse state ignores it.
    w->ChargeGridSelectCell(3);
    w->ChargeGridSelectCell(5);
    EXPECT_DOUBLE_EQ(w->Master.ManageSumTo, 5);
    w->tbEdit->trigger();
    ASSERT_EQ(w->EditState, 1);
    // Row 3 has to be the current row before its cell is changed, because the value is taken from
    // the row being left.
    w->ChargeGridSelectCell(3);
    w->ChargeGrid2->SetCells(1, 3, QStringLiteral("7"));
    w->ChargeGridSelectCell(5);
    EXPECT_DOUBLE_EQ(w->Master.ManageSumTo, 7);
    {
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(w->EditState, 0);
    // The record already held 7 before the save; only this query shows that it reached the
    // database.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ManageSumTo FROM AAAABYW WHERE STBillID = %1").arg(repay)).toDouble(), 7);
    EXPECT_DOUBLE_EQ(w->label("lblManageSumTo")->text().toDouble(), 7);

    // Its print data: one record of "费用信息" from the charge grid and the labels.
    const std::unique_ptr<TPrintTable> print = BuildRepayPrintSet_QX(*w->ChargeGrid, *w);
    // Fatal on purpose, as the lines below read record 0.
    ASSERT_EQ(print->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(print->Value(0, QStringLiteral("保险工时费")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(print->Value(0, QStringLiteral("客账零件费")).toDouble(), 50);
    EXPECT_DOUBLE_EQ(print->Value(0, QStringLiteral("内部工时费")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(print->Value(0, QStringLiteral("管理费")).toDouble(), 7);
    EXPECT_TRUE(print->Value(0, QStringLiteral("支付方式")).toString().isEmpty());
    EXPECT_TRUE(w->tbPrint->isEnabled());

    // 详细信息 and 表格信息 switch the two views.
    EXPECT_EQ(w->btCharge->text(), QStringLiteral("详细信息"));
    w->btCharge->click();
    EXPECT_EQ(w->btCharge->text(), QStringLiteral("表格信息"));
    // isVisibleTo() asks whether the panel would show if its parent did, so the check holds even
    // when the page containing it is not the current one.
    EXPECT_TRUE(w->pnCharge2->isVisibleTo(w->pnCharge2->parentWidget()));
    w->btCharge->click();
    EXPECT_FALSE(w->pnCharge2->isVisibleTo(w->pnCharge2->parentWidget()));
}

} // namespace repairclaimtest
