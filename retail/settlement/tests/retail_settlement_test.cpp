// The retail back office against an in-process server, as its users drive it: the cashier sells
// at the till, which moves no stock; the back office settles the period from 零售业务结存, which
// posts numbered sales bills that move the stock once; the statistics before and after; the
// post options dialog and its refusals.
#include "retail/settlement/uFilterRetailCFG.h"
#include "retail/settlement/uQueryRetailAfterMergeInvoice.h"
#include "retail/settlement/uQueryRetailAfterStat.h"

#include "bills/framework/BillOpener.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "retail/till/RetailTill.h"
#include "retail/till/uBill_PosRetail.h"
#include "retail/till/uBill_RetailMoneyBox.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

const QString kSettleCashier = QStringLiteral("00007");

QString cashierRights()
{
    QString text(8000, QLatin1Char('0'));
    for (int f : {117, 118})
        for (int k = 1; k <= 5; ++k)
            text[f * 7 + k - 1] = QLatin1Char('1');
    return text;
}

class RetailSettlementTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("settle"), QStringLiteral("零售结存")));
        InstallMessageForms();
        InstallSelectBasic();
        InstallRetailTill();
        // The change-due prompt follows every sale.
        prompt = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            if (auto* box = qobject_cast<TfrmBillRetailMoneyBox*>(&d)) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            unexpectedDialogs << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(':') + d.windowTitle();
        });
        const QString year = QString::number(QDate::currentDate().year());
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER';"
                                "UPDATE AAAAAFH SET SubValue = '%1' WHERE SubName = 'FiscalYear';"
                                "UPDATE AAAAAFH SET SubValue = '%1-01-01' WHERE SubName = 'StartDate';")
                     .arg(year));
        warehouse = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K01"}, {"LongName", "门店仓"}, {"ForRetail", 1}});
        buyer = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C01"}, {"LongName", "散客"}});
        water = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P001"}, {"LongName", "矿泉水"}, {"PriceRetail", 2.5}, {"IntoPrice", 1}});
        apple = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P002"}, {"LongName", "苹果"}, {"PriceRetail", 7}, {"IntoPrice", 4}});
        store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        op.bindAll({kSettleCashier, store::hashPassword(QStringLiteral("pw")), cashierRights()});
        op.step();
        db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('%1', '00000', '%1', '收银员', 0)")
                     .arg(kSettleCashier));
        db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 1 WHERE SelfID IN ('0000100003', '0000200007')"));
        const QString section = QStringLiteral("Retail") + GetAccountDBName();
        WriteClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), warehouse, section);
        WriteClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), buyer, section);
        // The shop sells before its purchases are entered: stock may go below zero.
        db->exec(QStringLiteral("INSERT OR IGNORE INTO AAAAAFQ(\"Order\", STATS) VALUES(83, 1); UPDATE AAAAAFQ SET STATS = 1 WHERE \"Order\" = 83"));
    }

    void TearDown() override
    {
        for (QPointer<QWidget>& w : windows)
            delete w.data();
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(QLatin1Char('|')).toStdString();
        prompt.reset();
        for (int n : {13, 97})
            SetSysOption(n, false);
        AppInfo().IndustryCode = QStringLiteral("QX");
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    QString insert(const QString& table, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, QStringLiteral("00000"), values, &id, &error), 0) << error.toStdString();
        return id;
    }

    // The cashier signs in and sells each bill at the till: the codes scanned, the amount received
    // typed and Enter.
    void sellAtTheTill(const QList<QStringList>& bills)
    {
        ASSERT_EQ(LoginOperator(kSettleCashier, QStringLiteral("pw")), 0);
        LoginContext().UserID = kSettleCashier;
        LoginContext().RightsText = cashierRights();
        auto* f = new TfrmBillPosRetail;
        windows << QPointer<QWidget>(f);
        f->EditPrice->setText(QStringLiteral("0"));
        f->EditDisPrice->setText(QStringLiteral("0"));
        ASSERT_TRUE(f->OpenBill(117, 0, QLatin1Char('B'), QLatin1Char('E'), false));
        for (const QStringList& codes : bills) {
            for (const QString& code : codes) {
                f->EditName->setFocus();
                f->EditName->setText(code);
                QTest::keyClick(f->EditName, Qt::Key_Return);
            }
            f->money_edit->setText(QStringLiteral("100"));
            ScopedMessageAnswers none;
            QTest::keyClick(f->money_edit, Qt::Key_Return);
            ASSERT_TRUE(none.shown().isEmpty()) << none.texts().join(u'|').toStdString();
            ASSERT_GT(f->SavedBillID, 0);
        }
        delete f;
        // The back office signs in as the administrator.
        ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().RightsText.clear();
    }

    // The window from its menu command, the period dialog answered with today.
    template <class W>
    W* openWith(const std::function<W*()>& open)
    {
        ScopedModalHook period([](QDialog& d) {
            if (auto* w = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                w->dtpStartDate->setDate(GetBusinessDate());
                w->dtpEndDate->setDate(GetBusinessDate());
                w->btnOK->click();
            }
        });
        W* w = open();
        if (w)
            windows << QPointer<QWidget>(w);
        return w;
    }

    // 结存 with the options as they stand and Yes to the question; the messages shown.
    QStringList settleWithTheOptions(TfrmQueryRetailAfterMergeInvoice& w)
    {
        ScopedModalHook options([](QDialog& d) {
            if (auto* cfg = qobject_cast<TfrmFilterRetailCFG*>(&d))
                cfg->accept();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        w.tbCommit->trigger();
        return answers.texts();
    }

    double stockOf(const QString& ware) { return scalar(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1'").arg(ware)).toDouble(); }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

    QByteArray savedHome;
    std::unique_ptr<ScopedModalHook> prompt;
    QStringList unexpectedDialogs;
    QList<QPointer<QWidget>> windows;
    QString warehouse, buyer, water, apple;
};

// The user's way: two sales at the till, settled from 零售业务结存 with the default options into
// numbered sales bills that move the stock once; the settled bills then leave the list.
TEST_F(RetailSettlementTest, TillSalesSettleIntoNumberedSalesBillsThatMoveTheStockOnce)
{
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill({{QStringLiteral("P001"), QStringLiteral("P001"), QStringLiteral("P002")}, {QStringLiteral("P001")}}));
    EXPECT_DOUBLE_EQ(stockOf(water), 0) << "the till moves no stock";
    SetSysOption(13, true);

    auto* w = openWith<TfrmQueryRetailAfterMergeInvoice>([] { return ShowRetailSettlement(QLatin1Char('J')); });
    ASSERT_TRUE(w);
    const QString today = GetBusinessDateText();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("零售业务数据结存【%1】至【%1】").arg(today));
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 1), QStringLiteral("零售单"));
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 2), QStringLiteral("零售单"));
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), today);
    EXPECT_EQ(w->MainGrid->GetGridCell(4, 1), QStringLiteral("收银员"));
    EXPECT_EQ(w->MainGrid->GetGridCell(5, 1), QStringLiteral("门店仓"));
    EXPECT_TRUE(w->tbCommit->isEnabled());
    {
        // 查看单据 hands the second sale to the installed bill opener, for viewing.
        QString opened;
        const auto saved = ycb::bills::OpenBillProc;
        ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar state, QChar mode, int, const ycb::bills::BillChangeCallback&) {
            opened = QStringLiteral("%1|%2|%3%4").arg(type).arg(id).arg(state).arg(mode);
            return true;
        };
        w->MainGrid->SetRow(2);
        w->tbEdit->trigger();
        ycb::bills::OpenBillProc = saved;
        EXPECT_EQ(opened, QStringLiteral("117|%1|DI").arg(count(QStringLiteral("SELECT MAX(BillID) FROM AAAAABK"))));
    }
    {
        ScopedModalHook options([](QDialog& d) {
            if (auto* cfg = qobject_cast<TfrmFilterRetailCFG*>(&d))
                cfg->accept();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbCommit->trigger();
        EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("将当前的零售单合并成销售出库单或销售退货单。\n您确实要继续吗？"),
                                                QStringLiteral("结存成功，请到草稿或者经营历程中查看！")}));
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_DOUBLE_EQ(stockOf(water), -3);
    EXPECT_DOUBLE_EQ(stockOf(apple), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2 AND Number <> ''")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Number) FROM AAAAABG WHERE BillType = 115")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE IFNULL(BakBillID, 0) = 0")), 0);
    EXPECT_TRUE(w->MainGrid->GetGridCell(1, 1).isEmpty()) << "settled bills leave the list";
    EXPECT_FALSE(w->tbCommit->isEnabled());
    w->cbIncludeOld->setChecked(true);
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 1), QStringLiteral("零售单"));
    EXPECT_FALSE(w->tbCommit->isEnabled()) << "nothing is left to settle";

    // A second settlement is not offered, and the stock stays as it is.
    w->tbCommitClick();
    EXPECT_DOUBLE_EQ(stockOf(water), -3);
}

// A post the server refuses shows its posting error and settles nothing; Cancel in the options
// dialog and No to the question end before anything is sent.
TEST_F(RetailSettlementTest, ARefusedOrCancelledSettlementLeavesTheRetailBillsOpen)
{
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill({{QStringLiteral("P002")}}));
    auto* w = openWith<TfrmQueryRetailAfterMergeInvoice>([] { return ShowRetailSettlement(QLatin1Char('J')); });
    ASSERT_TRUE(w);
    {
        ScopedModalHook options([](QDialog& d) {
            if (auto* cfg = qobject_cast<TfrmFilterRetailCFG*>(&d))
                cfg->reject();
        });
        ScopedMessageAnswers answers;
        w->tbCommit->trigger();
        EXPECT_TRUE(answers.texts().isEmpty());
    }
    {
        ScopedModalHook options([](QDialog& d) {
            if (auto* cfg = qobject_cast<TfrmFilterRetailCFG*>(&d))
                cfg->accept();
        });
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        w->tbCommit->trigger();
        EXPECT_EQ(answers.texts().size(), 1);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);

    // Without negative stock the sale cannot leave the warehouse.
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
    {
        const QStringList shown = settleWithTheOptions(*w);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_NE(shown.last(), QStringLiteral("结存成功，请到草稿或者经营历程中查看！"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE IFNULL(BakBillID, 0) = 0")), 1);
    EXPECT_DOUBLE_EQ(stockOf(apple), 0);
    // The list, read again, says why.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w->MainGrid->GetGridCell(7, 1), QStringLiteral("商品库存不足：苹果"));
    EXPECT_TRUE(w->tbCommit->isEnabled());
}

// One sales bill refused, the others settled: the message names the retail bill left open and
// why, the settled one is numbered and leaves the list, the open one stays with its reason.
TEST_F(RetailSettlementTest, ARefusedSalesBillLeavesTheOthersSettledAndNamesItsRetailBill)
{
    // Apples have no purchase price and no stock to cost them from.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET IntoPrice = 0 WHERE SelfID = '%1'").arg(apple));
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill({{QStringLiteral("P001")}, {QStringLiteral("P002")}}));
    SetSysOption(13, true);
    // The apples' bill, by its number, else its ID.
    const qint64 appleBill = count(QStringLiteral("SELECT MAX(BillID) FROM AAAAABK"));
    QString open = scalar(QStringLiteral("SELECT Number FROM AAAAABK WHERE BillID = %1").arg(appleBill)).toString();
    if (open.isEmpty())
        open = QStringLiteral("ID %1").arg(appleBill);
    auto* w = openWith<TfrmQueryRetailAfterMergeInvoice>([] { return ShowRetailSettlement(QLatin1Char('J')); });
    ASSERT_TRUE(w);
    {
        const QStringList shown = settleWithTheOptions(*w);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown.last().endsWith(QStringLiteral("1张零售单已结存，1张未结存：%1（商品没有成本价：苹果）").arg(open)))
            << shown.last().toStdString();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_DOUBLE_EQ(stockOf(water), -1);
    EXPECT_DOUBLE_EQ(stockOf(apple), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2 AND Number <> ''")), 1)
        << "the settled bill is numbered";
    EXPECT_EQ(w->MainGrid->GetGridCell(7, 1), QStringLiteral("商品没有成本价：苹果"));
    EXPECT_TRUE(w->MainGrid->GetGridCell(1, 2).isEmpty()) << "only the open bill is listed";
}

// The post options: drafts only where the account set allows them, one warehouse under the
// clothing profile, and the choices kept however the dialog ends.
TEST_F(RetailSettlementTest, PostOptionsRefuseDraftsWhereNotAllowedAndKeepTheChoices)
{
    WriteClientIni(QStringLiteral("Retail_SaveMode"), QStringLiteral("1"), QStringLiteral("ClientConfig"));
    {
        TfrmFilterRetailCFG cfg;
        EXPECT_EQ(cfg.SaveMode(), 0) << "drafts are off: the dialog opens on 过账单据";
        ScopedMessageAnswers answers;
        cfg.rgSaveMode->button(1)->click();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("当前配置不允许零售单存为草稿！")});
        EXPECT_EQ(cfg.SaveMode(), 0);
        EXPECT_FALSE(cfg.dtpBillDate->isEnabled());
        cfg.rgDateMode->button(1)->click();
        EXPECT_TRUE(cfg.dtpBillDate->isEnabled());
        cfg.rgByOperator->button(2)->click();
        cfg.reject();
    }
    EXPECT_EQ(ReadClientIni(QStringLiteral("Retail_DateMode"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("1"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("Retail_ByOperator"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("2"));

    SetSysOption(97, true);
    WriteClientIni(QStringLiteral("Retail_SaveMode"), QStringLiteral("1"), QStringLiteral("ClientConfig"));
    WriteClientIni(QStringLiteral("Retail_StockMode"), QStringLiteral("1"), QStringLiteral("ClientConfig"));
    AppInfo().IndustryCode = QStringLiteral("FZ");
    TfrmFilterRetailCFG cfg;
    EXPECT_EQ(cfg.SaveMode(), 1);
    EXPECT_EQ(cfg.DateMode(), 1);
    EXPECT_EQ(cfg.MergeMode(), 2);
    EXPECT_EQ(cfg.StockMode(), 0) << "the clothing profile settles from one warehouse";
    EXPECT_FALSE(cfg.pnlStockMode->isVisibleTo(&cfg));
}

// The statistics of the period: goods, departments and days; before the settlement the shortage
// against the stock, with its filters; settled bills leave only that view.
TEST_F(RetailSettlementTest, StatisticsShowTheSalesAndTheShortageBeforeSettlement)
{
    // A goods class with a goods of its own: the goods view sums it and opens it.
    QString drinks, error;
    ASSERT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{"CodeName", "C9"}, {"LongName", "饮料"}}, &drinks, &error), 0);
    QString tea;
    ASSERT_GT(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), drinks, {{"CodeName", "P009"}, {"LongName", "绿茶"}, {"PriceRetail", 4}}, &tea, &error), 0)
        << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill({{QStringLiteral("P001"), QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P009")}}));
    {
        auto* p = openWith<TfrmQueryRetailAfterStat>([] { return ShowRetailStat(543, QLatin1Char('P'), QString(), QString(), QString()); });
        ASSERT_TRUE(p);
        int classRow = 0;
        for (int r = 1; r < p->MainGrid->RowCount(); ++r)
            if (p->MainGrid->GetGridCell(2, r) == QStringLiteral("饮料"))
                classRow = r;
        ASSERT_GT(classRow, 0);
        EXPECT_EQ(p->MainGrid->GetGridCell(0, classRow), QStringLiteral("%1 ↓").arg(classRow));
        EXPECT_EQ(ParseFloat(p->MainGrid->GetGridCell(7, classRow)), 1);
        p->MainGrid->SetRow(classRow);
        p->OpenRowDetail();
        EXPECT_EQ(p->MainGrid->GetGridCell(2, 1), QStringLiteral("绿茶"));
        EXPECT_TRUE(p->MainGrid->GetGridCell(2, 2).isEmpty());
        p->ClassUp();
        EXPECT_EQ(p->MainGrid->GetGridCell(2, classRow), QStringLiteral("饮料"));
        // 明细账 of a goods row asks the ledger's period (the ledger's own window then follows).
        int waterRow = 0;
        for (int r = 1; r < p->MainGrid->RowCount(); ++r)
            if (p->MainGrid->GetGridCell(2, r) == QStringLiteral("矿泉水"))
                waterRow = r;
        ASSERT_GT(waterRow, 0);
        p->MainGrid->SetRow(waterRow);
        QStringList asked;
        {
            ScopedModalHook period([&](QDialog& d) {
                asked << d.windowTitle();
                d.reject();
            });
            EXPECT_TRUE(p->tbDetail->isEnabled());
            p->tbDetail->trigger();
        }
        EXPECT_EQ(asked, QStringList{QStringLiteral("请输入统计时间段")});
        // The flat list shows the goods without their classes.
        p->tbList->trigger();
        EXPECT_EQ(p->tbList->text(), QStringLiteral("标准"));
        QStringList names;
        for (int r = 1; r < p->MainGrid->RowCount() && !p->MainGrid->GetGridCell(2, r).isEmpty(); ++r)
            names << p->MainGrid->GetGridCell(2, r);
        EXPECT_EQ(names, (QStringList{QStringLiteral("矿泉水"), QStringLiteral("苹果"), QStringLiteral("绿茶")}));
    }
    struct Case {
        QChar kind;
        QString caption;
        int quantityCol;
    };
    const Case cases[] = {{QLatin1Char('P'), QStringLiteral("零售商品统计"), 7},
                          {QLatin1Char('D'), QStringLiteral("零售部门统计"), 3},
                          {QLatin1Char('S'), QStringLiteral("零售时段统计"), 2}};
    for (const Case& c : cases) {
        auto* s = openWith<TfrmQueryRetailAfterStat>([&] { return ShowRetailStat(543, c.kind, QString(), QString(), QString()); });
        ASSERT_TRUE(s) << c.kind.toLatin1();
        EXPECT_EQ(s->windowTitle(), c.caption);
        EXPECT_EQ(s->MainGrid->RowCount(), 28);
        double sold = 0;
        for (int r = 1; r < s->MainGrid->RowCount(); ++r)
            sold += ParseFloat(s->MainGrid->GetGridCell(c.quantityCol, r));
        EXPECT_DOUBLE_EQ(sold, 4) << c.kind.toLatin1();
    }
    auto* y = openWith<TfrmQueryRetailAfterStat>([] { return ShowRetailStat(543, QLatin1Char('Y'), GetBusinessDateText(), QString(), GetBusinessDateText()); });
    ASSERT_TRUE(y);
    EXPECT_EQ(y->windowTitle(), QStringLiteral("预结存统计"));
    EXPECT_FALSE(y->tbDate->isVisible());
    EXPECT_EQ(y->MainGrid->GetGridCell(1, 1), QStringLiteral("P001"));
    EXPECT_EQ(y->MainGrid->GetGridCell(7, 1), QStringLiteral("门店仓"));
    EXPECT_EQ(ParseFloat(y->MainGrid->GetGridCell(14, 1)), 2) << "two short, nothing in stock";
    y->cbxQuantity->setCurrentIndex(1);
    EXPECT_TRUE(y->MainGrid->GetGridCell(1, 1).isEmpty()) << "every listed goods sold something";
    y->cbxQuantity->setCurrentIndex(0);
    EXPECT_TRUE(y->IsShortRow(1));
    // A click on the legend's 库存不足 shows the short goods only, 全部商品 all again.
    QTest::mouseClick(y->lblShort, Qt::LeftButton);
    EXPECT_EQ(y->cbxScarcity->currentIndex(), 1);
    EXPECT_EQ(y->MainGrid->GetGridCell(1, 2), QStringLiteral("P002"));
    QTest::mouseClick(y->lblAll, Qt::LeftButton);
    EXPECT_EQ(y->cbxScarcity->currentIndex(), 0);
}

} // namespace

namespace {

// 零售单据查询 is the same list without the settlement commands; an operator without right 558
// sees his own bills only.
TEST_F(RetailSettlementTest, TheRetailBillQueryListsWithoutSettling)
{
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill({{QStringLiteral("P001")}}));
    auto* q = openWith<TfrmQueryRetailAfterMergeInvoice>([] { return ShowRetailSettlement(QLatin1Char('Q')); });
    ASSERT_TRUE(q);
    EXPECT_EQ(q->windowTitle(), QStringLiteral("零售单据查询"));
    EXPECT_FALSE(q->tbCommit->isVisible());
    EXPECT_FALSE(q->tbQuery->isVisible());
    EXPECT_EQ(q->MainGrid->GetGridCell(1, 1), QStringLiteral("零售单"));

    // Another operator with the query right but not 558.
    QString rights(8000, QLatin1Char('0'));
    rights[414 * 7] = QLatin1Char('1');
    store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00008', ?, ?)"));
    op.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    op.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00008"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00008");
    LoginContext().RightsText = rights;
    auto* own = openWith<TfrmQueryRetailAfterMergeInvoice>([] { return ShowRetailSettlement(QLatin1Char('Q')); });
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->MainGrid->GetGridCell(1, 1).isEmpty()) << "the cashier's bill is not his";
}

} // namespace

namespace {

// Only the administrator settles for another company than his own; anyone else is told so and
// nothing is settled.
TEST_F(RetailSettlementTest, OnlyTheAdministratorSettlesAnotherCompany)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACD(SelfID, ParentID, CodeName, LongName, NodeSum, Deleted) "
                                        "VALUES('00002', '00000', '02', '分公司', 0, 0)")));
    // The branch's cashier sells for the branch.
    LoginContext().CompanyID = QStringLiteral("00002");
    ASSERT_NO_FATAL_FAILURE(sellAtTheTill({{QStringLiteral("P001")}}));
    LoginContext().CompanyID = QStringLiteral("00001");

    // A back-office clerk of the head company, with the settlement's rights.
    QString rights = cashierRights();
    for (int f : {543, 115, 116})
        for (int k = 1; k <= 5; ++k)
            rights[f * 7 + k - 1] = QLatin1Char('1');
    rights[404 * 7] = QLatin1Char('1');
    store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00009', ?, ?)"));
    op.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    op.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00009"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00009");
    LoginContext().RightsText = rights;

    auto* w = openWith<TfrmQueryRetailAfterMergeInvoice>([] { return ShowRetailSettlement(QLatin1Char('J')); });
    ASSERT_TRUE(w);
    const int branch = w->cbxCompany->findText(QStringLiteral("分公司"));
    ASSERT_GE(branch, 0);
    w->cbxCompany->setCurrentIndex(branch);
    ASSERT_EQ(w->MainGrid->GetGridCell(1, 1), QStringLiteral("零售单"));
    {
        ScopedMessageAnswers answers;
        w->tbCommit->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("不可以操作其他公司资料，请选择本公司再试！")});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);

    // The administrator may.
    ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    LoginContext().UserID = QStringLiteral("00000");
    LoginContext().RightsText.clear();
    {
        ScopedModalHook options([](QDialog& d) {
            if (auto* cfg = qobject_cast<TfrmFilterRetailCFG*>(&d))
                cfg->accept();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        w->tbCommit->trigger();
        EXPECT_EQ(answers.texts().value(1), QStringLiteral("结存成功，请到草稿或者经营历程中查看！"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND CompanyID = '00002' AND Draft = 2")), 1);
}

} // namespace
