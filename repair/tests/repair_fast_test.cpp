// The quick-service order the user's way through the in-process server: its two-item toolbar by
// step, the deposit, 结算 with cashier dialog II settling, paying and releasing the order in one
// and 反结算 giving it all back, the dialog's recalculation of the customer's due, 洗车 and the
// stacked item panel kept in the client ini.
#include "RepairBillFixture.h"
#include "RepairOrderSeed.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "repair/order/RepairFast_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairStepDialogs_QX.h"
#include "server/methods/repair/repair_order.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace repairfasttest {

using namespace repairtest;

class RepairFast : public RepairBillWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("fast")));
        installBillWindows();
    }

    static QString today(const char* time)
    {
        return QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(time);
    }

    qint64 accountClass(const char* code, const char* payer)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                     {{QStringLiteral("CodeName"), QString::fromLatin1(code)},
                                      {QStringLiteral("AccountCode"), QString::fromLatin1(payer)}});
    }

    double owed(const QString& client)
    {
        return scalar(QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = '%1'").arg(client)).toDouble();
    }
    double orderValue(qint64 id, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM AAAABYW WHERE STBillID = %2").arg(QLatin1String(column)).arg(id)).toDouble();
    }

    // A checked-in quick order of the customer: labour 100 his, labour 200 the insurer's.
    qint64 checkedInOrder(int billType = 255)
    {
        addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("技师甲"));
        customer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
        insurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C03"), QStringLiteral("平安保险"));
        const qint64 cClass = accountClass("01", "C"), pClass = accountClass("04", "P");
        const qint64 id = repairseed::addOrder(*db, billType,
                                               {{QStringLiteral("Date"), today("00:00:01")},
                                                {QStringLiteral("Number"), QStringLiteral("KX-1")},
                                                {QStringLiteral("ClientID"), customer},
                                                {QStringLiteral("Draft"), 2}},
                                               {{QStringLiteral("BillStep"), 2},
                                                {QStringLiteral("CClientID"), customer},
                                                {QStringLiteral("PClientID"), insurer}});
        using namespace server::repairorder;
        repairseed::addLine(*db, kRepairItems, id, {{QStringLiteral("AccountTypeID"), cClass}, {QStringLiteral("DiscountSumTo"), 100.0}});
        repairseed::addLine(*db, kRepairItems, id, {{QStringLiteral("AccountTypeID"), pClass}, {QStringLiteral("DiscountSumTo"), 200.0}});
        return id;
    }

    // 定金录入: `sum` into the cash account, then OK.
    Script depositDialog(const QString& sum)
    {
        return [this, sum](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("订金录入"));
            scripts.push_front(pick(QStringLiteral("现金")));
            d.findChild<QToolButton*>(QStringLiteral("btnPickBook"))->click();
            auto* e = d.findChild<QLineEdit*>(QStringLiteral("edtBookSumTo"));
            e->setText(sum);
            emit e->editingFinished();
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    }
    // A step dialog with its people picked, then OK.
    Script peopleDialog(const QString& title)
    {
        return [this, title](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), title);
            for (QToolButton* b : d.findChildren<QToolButton*>()) {
                scripts.push_front(pick(QStringLiteral("技师甲")));
                b->click();
            }
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    }

    // Cashier dialog II: the edits typed and left, the cashier picked, then OK.
    Script cashierII(std::vector<std::pair<const char*, QString>> typed, std::function<void(QDialog&)> check = {})
    {
        return [this, typed, check](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("收银操作框II"));
            for (const auto& [name, text] : typed) {
                auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(name));
                ASSERT_TRUE(e) << name;
                e->setText(text);
                emit e->editingFinished();
            }
            if (check)
                check(d);
            for (QToolButton* b : d.findChildren<QToolButton*>()) {
                scripts.push_front(pick(QStringLiteral("技师甲")));
                b->click();
            }
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    }

    static QString text(QDialog& d, const char* name)
    {
        auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(name));
        return e ? e->text() : QStringLiteral("<missing>");
    }
    static double amount(QDialog& d, const char* name) { return text(d, name).toDouble(); }

    QString customer, insurer;
};

TEST_F(RepairFast, OnlyCheckInAndSettleAreOfferedAndTheReleaseItemReadsSettle)
{
    TfrmBill_QX_Fast w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("美容快修"));
    EXPECT_TRUE(w.tbAdd->isVisible());
    EXPECT_TRUE(w.tbOut->isVisible());
    EXPECT_TRUE(w.tbWash->isVisible());
    for (QAction* hidden : {w.tbOver, w.tbSettle, w.tbPay, w.tbBook, w.tbMaster, w.tbPartsOfItems})
        EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
    const struct {
        int step;
        const char* caption;
        bool on;
    } rows[] = {{0, "结算", false}, {1, "结算", true}, {2, "结算", true}, {3, "结算", false},
                {5, "结算", false}, {7, "结算", true}, {9, "反结算", true}};
    for (const auto& r : rows) {
        w.ShowBillStatus(r.step);
        EXPECT_EQ(w.tbOut->text(), QString::fromUtf8(r.caption)) << r.step;
        EXPECT_EQ(w.tbOut->isEnabled(), r.on) << r.step;
    }
    // The other detail grids stay in the hidden page control, loaded and printed all the same.
    for (int kind : {int(rgCheckIn), int(rgRequiredParts), int(rgAccessories), int(rgCompletion), 8, 9, 10}) {
        w.AssignGrids();
        EXPECT_TRUE(w.Grid(kind)) << kind;
    }
    EXPECT_FALSE(w.PageDetail->isVisibleTo(&w));
    EXPECT_EQ(w.tbOut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_5));
    EXPECT_EQ(w.tbWash->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_6));
}

// Customer labour 100, his 30 % of the insurer's 200 (60), a deposit of 40 paid before: 120 is
// due at 结算 and paid in cash; the insurer owes 140. 反结算 puts everything back but the deposit.
TEST_F(RepairFast, SettleTakesTheDepositAndTheInsuranceShareAndTheUndoGivesItBack)
{
    const qint64 id = checkedInOrder();
    auto* w = qobject_cast<TfrmBill_QX_Fast*>(OpenRepairBill(255, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->GetBillStatus(), 2);
    const QString cash = QStringLiteral("0000100003");

    // 定金录入 (hidden on the toolbar, still triggered): 40 into cash.
    scripts.push_back(depositDialog(QStringLiteral("40")));
    {
        ScopedMessageAnswers answers;
        w->tbBook->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_DOUBLE_EQ(w->Master.BookSumTo, 40);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PreReceiveSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(customer)).toDouble(), 40);

    // Opened again, the dialog shows the recorded deposit.
    scripts.push_back([](QDialog& d) {
        EXPECT_DOUBLE_EQ(amount(d, "edtBookSumTo"), 40);
        EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("edtBook"))->text().isEmpty());
        d.reject();
    });
    w->tbBook->trigger();

    // The amount preset at opening stays until the cashier types the new due.
    scripts.push_back(cashierII({{"edtPPercent", QStringLiteral("30")}, {"edtAccount", cash}, {"edtPaySumTo", QStringLiteral("120")}},
                                [](QDialog& d) {
        EXPECT_DOUBLE_EQ(amount(d, "edtRepairSumTo"), 100.00);
        EXPECT_DOUBLE_EQ(amount(d, "edtPSumTo"), 200.00);
        EXPECT_DOUBLE_EQ(amount(d, "edtPShouldSumTo"), 60.00);
        EXPECT_DOUBLE_EQ(amount(d, "edtBookSumTo"), 40.00);
        // The deposit lowers what is due, not the total.
        EXPECT_DOUBLE_EQ(amount(d, "edtTotalSumTo"), 160.00);
        EXPECT_DOUBLE_EQ(amount(d, "edtShouldSumTo"), 120.00);
        EXPECT_DOUBLE_EQ(amount(d, "edtPaySumTo"), 120.00);
    }));
    {
        ScopedMessageAnswers answers;
        w->tbOut->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("结算操作完成！")});
    }
    EXPECT_EQ(w->GetBillStatus(), 9);
    EXPECT_EQ(w->tbOut->text(), QStringLiteral("反结算"));
    EXPECT_NEAR(owed(customer), 0, 1e-9);
    EXPECT_DOUBLE_EQ(owed(insurer), 140);
    EXPECT_DOUBLE_EQ(orderValue(id, "CPaySumTo"), 120);

    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbOut->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("是否确认反结算？")});
    }
    EXPECT_EQ(w->GetBillStatus(), 2);
    EXPECT_NEAR(owed(customer), 0, 1e-9);
    EXPECT_NEAR(owed(insurer), 0, 1e-9);
    EXPECT_DOUBLE_EQ(orderValue(id, "BookSumTo"), 40);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = '%1'").arg(cash)).toDouble(), 40);
}

// On the reception order the deposit lowers the amount due at settlement by exactly itself.
TEST_F(RepairFast, TheReceptionOrdersDepositLowersItsDueByItself)
{
    const qint64 id = checkedInOrder(251);
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    // Not shown on the reception order, the item still runs.
    EXPECT_FALSE(w->tbBook->isVisible());
    scripts.push_back(depositDialog(QStringLiteral("30")));
    w->tbBook->trigger();
    EXPECT_DOUBLE_EQ(w->Master.BookSumTo, 30);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        scripts.push_back(peopleDialog(QStringLiteral("完工资料")));
        w->tbOver->trigger();
    }
    ASSERT_EQ(w->GetBillStatus(), 3);
    const double dueBefore = w->Master.CSumTo;
    {
        ScopedMessageAnswers answers;
        scripts.push_back(peopleDialog(QStringLiteral("结算操作框")));
        scripts.push_back([](QDialog& d) { d.reject(); }); // the choice after settlement: exit
        w->tbSettle->trigger();
    }
    ASSERT_EQ(w->GetBillStatus(), 5);
    EXPECT_DOUBLE_EQ(w->Master.CSumTo, dueBefore - 30);
    EXPECT_DOUBLE_EQ(owed(customer), 70);
    // The deposit dialog is for an order at check-in only.
    ScopedMessageAnswers answers;
    w->tbBook->trigger();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("当前状态无法进行此操作！")});
}

// The reception order's header: a car picked by its plate brings its record in; a member card on
// the order keeps plate and VIN from being picked again, and the car record's fields stay fixed.
TEST_F(RepairFast, TheReceptionHeaderTakesTheCarRecordAndKeepsTheCarOfAMemberCard)
{
    const QString owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
    repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                          {{QStringLiteral("LongName"), QStringLiteral("沪B66666")}, {QStringLiteral("ClientID"), owner},
                           {QStringLiteral("BrandName"), QStringLiteral("大众")}, {QStringLiteral("EngineNo"), QStringLiteral("EN-1")},
                           {QStringLiteral("LinkMan"), QStringLiteral("李四")},
                           {QStringLiteral("LinkManTelephone"), QStringLiteral("021-555")}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, 0, QLatin1Char('E')));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->EditState, 1);
    ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1002, QStringLiteral("沪B66666"), true));
    const struct {
        int tag;
        const char* text;
    } shown[] = {{1005, "大众"}, {1070, "EN-1"}, {1039, "李四"}, {1041, "021-555"}};
    for (const auto& s : shown)
        EXPECT_EQ(w->HeaderText(s.tag), QString::fromUtf8(s.text)) << s.tag;
    EXPECT_EQ(w->Master.SenderName, QStringLiteral("李四"));
    EXPECT_EQ(w->Master.CClientID, owner);
    for (int fixed : {1004, 1005, 1035, 1038, 1070, 1090})
        EXPECT_FALSE(w->HeaderControl(fixed)->isEnabled()) << fixed;
    EXPECT_TRUE(w->HeaderControl(1002)->isEnabled());
    EXPECT_TRUE(w->HeaderControl(1003)->isEnabled());
    // A double click on 车牌号 opens the car's record.
    bool opened = false;
    scripts.push_back([&](QDialog& d) {
        opened = true;
        d.reject();
    });
    QTest::mouseDClick(w->findChild<QLabel*>(QStringLiteral("lbl1002")), Qt::LeftButton);
    EXPECT_TRUE(opened);
    scripts.clear();
    w->Master.VipCardID = 7;
    w->SetBillReadOnly(false);
    EXPECT_FALSE(w->HeaderControl(1002)->isEnabled());
    EXPECT_FALSE(w->HeaderControl(1003)->isEnabled());
    w->Master.VipCardID = 0;
    w->SetEditState(0);
}

// 全选 and 全清 on the reception order's accessories: only in edit state, only listed rows; and
// the other-information page shows the settler of a settled order.
TEST_F(RepairFast, TheReceptionPagesTakeAccessoriesAndShowTheLaterSteps)
{
    const qint64 id = checkedInOrder(251);
    db->exec(QStringLiteral("UPDATE AAAABYW SET CheckOuterID = (SELECT SelfID FROM AAAAADG WHERE CodeName = 'E01'), "
                            "InsureNo = 'BD-1' WHERE STBillID = %1").arg(id));
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->OtherGrid);
    EXPECT_EQ(w->OtherGrid->Cells(1, 0), QStringLiteral("技师甲"));
    EXPECT_EQ(w->OtherGrid->Cells(1, 9), QStringLiteral("BD-1"));
    EXPECT_EQ(w->OtherGrid->Cells(1, 8), QStringLiteral("平安保险"));
    TStringExGrid* g = w->Grid(rgAccessories);
    ASSERT_TRUE(g && g->LinkGrid());
    g->LinkGrid()->SetGridCell(0, 1, QStringLiteral("0"));
    g->LinkGrid()->SetGridCell(0, 2, QStringLiteral("5"));
    auto* all = w->findChild<QPushButton*>(QStringLiteral("btnAdjunctAll"));
    auto* none = w->findChild<QPushButton*>(QStringLiteral("btnAdjunctNone"));
    ASSERT_TRUE(all && none);
    {
        ScopedMessageAnswers answers;
        all->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("当前为查看状态，请先进入修改，再进行此操作！")});
        EXPECT_TRUE(g->GetGridCell(3, 1).isEmpty());
    }
    w->SetEditState(1);
    all->click();
    EXPECT_EQ(g->GetGridCell(3, 1), QStringLiteral("1"));
    EXPECT_EQ(g->GetGridCell(3, 2), QStringLiteral("1"));
    EXPECT_TRUE(g->GetGridCell(3, 3).isEmpty());
    none->click();
    EXPECT_EQ(g->GetGridCell(3, 2), QStringLiteral("0"));
    w->SetEditState(0);
}

// 转维修项目: a check-in finding that names a repair item shows as a repair item after the reload.
TEST_F(RepairFast, ACheckInFindingIsConvertedIntoARepairItem)
{
    const qint64 id = checkedInOrder(251);
    const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                              {{QStringLiteral("CodeName"), QStringLiteral("J07")},
                                               {QStringLiteral("LongName"), QStringLiteral("四轮定位")}});
    repairseed::addLine(*db, server::repairorder::kCheckIn, id, {{QStringLiteral("RepairID"), item}});
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    auto* convert = w->findChild<QPushButton*>(QStringLiteral("btCheckInConvert"));
    ASSERT_TRUE(convert);
    {
        ScopedMessageAnswers answers;
        convert->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("转换成功！")});
    }
    TStringExGrid* items = w->Grid(rgRepairItems);
    bool shown = false;
    for (int r = 1; r < items->RowCount(); ++r)
        shown = shown || items->GetGridCell(2, r) == QStringLiteral("四轮定位");
    EXPECT_TRUE(shown);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABXQ WHERE BillID = %1").arg(id)).toInt(), 3);
}

// 刷新 shows the issued parts as stored now (here one issued meanwhile elsewhere); 屏蔽退货记录
// nets issues and returns and keeps the grid read-only.
TEST_F(RepairFast, ThePartsRefreshAndTheReturnsBox)
{
    const qint64 id = checkedInOrder(251);
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    TStringExGrid* parts = w->Grid(rgIssuedParts);
    const auto rows = [parts] {
        int n = 0;
        for (int r = 1; r < parts->RowCount(); ++r)
            n += parts->LinkGrid()->GetGridCell(0, r).trimmed().isEmpty() ? 0 : 1;
        return n;
    };
    EXPECT_EQ(rows(), 0);
    repairseed::addLine(*db, server::repairorder::kIssuedParts, id, {{QStringLiteral("Quantity"), 1.0}});
    w->btnPartRefresh->click();
    EXPECT_EQ(rows(), 1);
    w->cbxUnite->setChecked(true);
    EXPECT_EQ(parts->GradingTag, 1);
    EXPECT_TRUE(parts->ReadOnly());
    EXPECT_EQ(rows(), 1);
    w->cbxUnite->setChecked(false);
    EXPECT_EQ(parts->GradingTag, 0);
    // 更新会员单价: refused in browse state; without a member card no row changes.
    {
        ScopedMessageAnswers answers;
        w->btnUpdatePartPrice->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("当前为查看状态，请先进入修改，再进行此操作！")});
    }
    w->SetEditState(1);
    parts->LinkGrid()->SetGridCell(6, 1, QStringLiteral("P1"));
    parts->SetGridCell(15, 1, QStringLiteral("12"));
    const QString discountBefore = parts->GetGridCell(17, 1);
    w->btnUpdatePartPrice->click();
    EXPECT_EQ(parts->GetGridCell(15, 1), QStringLiteral("12"));
    EXPECT_EQ(parts->GetGridCell(17, 1), discountBefore);
    // With a discount card of a type at 85 %: the part takes the type's discount, its price stays.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) "
                                        "VALUES(31, '金卡', 85, 0)")));
    const qint64 card = repairseed::insertRow(*db, QStringLiteral("AAAAACW"),
                                              {{QStringLiteral("CardNo"), QStringLiteral("G001")},
                                               {QStringLiteral("MemberTypeID"), 31}, {QStringLiteral("CardState"), 0}});
    w->Master.VipCardID = int(card);
    w->Master.VipDiscFlag = true;
    parts->SetGridCell(17, 1, QStringLiteral("1"));
    w->btnUpdatePartPrice->click();
    EXPECT_DOUBLE_EQ(parts->GetGridCell(17, 1).toDouble(), 0.85);
    EXPECT_DOUBLE_EQ(parts->GetGridCell(15, 1).toDouble(), 12);
    w->Master.VipCardID = 0;
    w->Master.VipDiscFlag = false;
    w->SetEditState(0);
}

TEST_F(RepairFast, CashierIIRecomputesTheCustomersDue)
{
    const qint64 id = checkedInOrder();
    TBillMasterRecord m;
    ASSERT_TRUE(LoadBillMasterRecord_QX(m, int(id)));
    // What each edit gives: the share is kept within 0 and 100, sundry and management add, the
    // deduction takes off; with no currency chosen the converted amount is 0.
    const struct {
        const char* what;
        const char* share;
        const char* inc;
        const char* deduction;
        double shareShown;
        double due;
    } cases[] = {
        {"share 30", "30", "0", "0", 30, 160},
        {"share beyond 100", "150", "0", "0", 0, 100},
        {"share below 0", "-5", "0", "0", 0, 100},
        {"sundry and deduction", "0", "15", "5", 0, 110},
    };
    for (const auto& c : cases) {
        TBillMasterRecord copy = m;
        scripts.push_back([&](QDialog& d) {
            for (const auto& [name, value] : {std::pair{"edtPPercent", c.share}, std::pair{"edtIncSumTo", c.inc},
                                              std::pair{"edtDeductionSumTo", c.deduction}}) {
                auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(name));
                e->setText(QString::fromLatin1(value));
                emit e->editingFinished();
            }
            EXPECT_DOUBLE_EQ(amount(d, "edtPPercent"), c.shareShown) << c.what;
            EXPECT_DOUBLE_EQ(amount(d, "edtShouldSumTo"), c.due) << c.what;
            EXPECT_DOUBLE_EQ(amount(d, "edtCurrencySumTo"), 0.00) << c.what;
            d.reject();
        });
        EXPECT_FALSE(ShowFreeBillOut(int(id), 255, copy)) << c.what;
        // The master keeps what the dialog recomputed, also when it was cancelled.
        EXPECT_DOUBLE_EQ(copy.CSumTo, c.due) << c.what;
    }
    EXPECT_EQ(int(orderValue(id, "BillStep")), 2);
}

// The payment page: C fully paid and nothing due from the others reads 已核销 once the order is
// paid, 未核销 before; an internal share still open makes it 部分核销.
TEST_F(RepairFast, ThePaymentPageTellsHowFarTheOrderIsWrittenOff)
{
    const qint64 id = checkedInOrder();
    auto* w = qobject_cast<TfrmBill_QX_Fast*>(OpenRepairBill(255, int(id), QLatin1Char('I')));
    ASSERT_TRUE(w);
    const struct {
        int step;
        double iDue;
        const char* label;
    } cases[] = {{7, 0, "已核销"}, {5, 0, "未核销"}, {9, 0, "已核销"}, {9, 30, "部分核销"}};
    for (const auto& c : cases) {
        w->Master.BillStep = c.step;
        w->Master.CSumTo = 100;
        w->Master.CPaySumTo = 60;
        w->Master.CBillPaySumTo = 40;
        w->Master.ISumTo = c.iDue;
        w->Master.WSumTo = w->Master.PSumTo = 0;
        w->ShowPayAndCharges();
        EXPECT_EQ(w->SettleLabel->text(), QString::fromUtf8(c.label)) << c.step << " " << c.iDue;
        EXPECT_EQ(w->PayGrid->Cells(4, 1), QStringLiteral("完成"));
        EXPECT_DOUBLE_EQ(w->PayGrid->Cells(3, 5).toDouble(), c.iDue);
    }
    // The charge page by payer: the order's labour 100 for the customer, 200 for the insurer.
    w->Master.CRepairSumTo = 100;
    w->Master.PRepairSumTo = 200;
    w->ShowPayAndCharges();
    EXPECT_DOUBLE_EQ(w->ChargeGrid->Cells(7, 1).toDouble(), 100);
    EXPECT_DOUBLE_EQ(w->ChargeGrid->Cells(7, 4).toDouble(), 200);
    EXPECT_DOUBLE_EQ(w->ChargeGrid->Cells(7, 5).toDouble(), 300);
}

TEST_F(RepairFast, WashNeedsACarAnEditStateAndTheConfiguredItem)
{
    const qint64 id = checkedInOrder();
    auto* w = qobject_cast<TfrmBill_QX_Fast*>(OpenRepairBill(255, int(id), QLatin1Char('I')));
    ASSERT_TRUE(w);
    {
        ScopedMessageAnswers answers;
        w->WashClick();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请先选车，再进行此操作！")});
    }
    w->Master.CarID = 1;
    {
        ScopedMessageAnswers answers;
        w->WashClick();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("当前为查看状态，请先进入修改，再进行此操作！")});
    }
    w->SetEditState(1);
    {
        ScopedMessageAnswers answers;
        w->WashClick();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请在系统配置里选择默认洗车项目,再试！")});
    }
    w->SetEditState(0);
}

TEST_F(RepairFast, TheItemPanelKeepsItsBoxesInTheClientIni)
{
    // The workstation's ini turns the repair items off and the additional items on.
    const QString section = QStringLiteral("QX_ClientConfig");
    for (const auto& [key, value] : {std::pair{"QX_Fast_Repair_Visible", "False"}, std::pair{"QX_Fast_Part_Visible", "True"},
                                     std::pair{"QX_Fast_Plus_Visible", "True"}, std::pair{"QX_Fast_Free_Visible", "False"}})
        WriteClientIni(QString::fromLatin1(key), QString::fromLatin1(value), section);
    const qint64 id = checkedInOrder();
    auto* w = qobject_cast<TfrmBill_QX_Fast*>(OpenRepairBill(255, int(id), QLatin1Char('I')));
    ASSERT_TRUE(w);
    w->resize(900, 700);
    const bool expected[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->ShowItems[size_t(i)]->isChecked(), expected[i]) << i;
        EXPECT_EQ(w->ItemBoxes[size_t(i)]->isVisible(), expected[i]) << i;
    }
    // Nothing ticked: no box shows; one ticked again takes the whole panel.
    for (QAction* a : w->ShowItems)
        if (a->isChecked())
            a->trigger();
    EXPECT_FALSE(w->ItemPanel->isVisible());
    w->ShowItems[3]->trigger();
    EXPECT_TRUE(w->ItemPanel->isVisible());
    EXPECT_TRUE(w->ItemBoxes[3]->isVisible());
    EXPECT_GE(w->ItemBoxes[3]->height(), w->ItemPanel->height() - 10);
    w->close();
    EXPECT_EQ(ReadClientIni(QStringLiteral("QX_Fast_Free_Visible"), QString(), QStringLiteral("QX_ClientConfig")), QStringLiteral("True"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("QX_Fast_Part_Visible"), QString(), QStringLiteral("QX_ClientConfig")), QStringLiteral("False"));
}

} // namespace repairfasttest
