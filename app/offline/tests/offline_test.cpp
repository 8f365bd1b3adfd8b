// Offline work against an in-process server: the offline copy filled from the server, bills made
// on the local offline server and sent back once online, booked once however often they come;
// and the WeChat notice after a post, sent to a fake push service.
#include "bills/framework/BillLineFields.h"
#include "bills/money/tests/MoneyFixture.h"
#include "bills/order/OrderBills.h"
#include "bills/order/tests/OrderSteps.h"
#include "bills/trade/tests/TradeFixture.h"
#include "server/posting/Posting.h"
#include "server/posting/tests/BillClient.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/server/Prompt.h"
#include "core/server/WindowMessage.h"
#include "app/offline/OfflineWork.h"
#include "server/store/Password.h"
#include "shell/MainWindow.h"
#include "tests/support/NewSetCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <limits>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>

namespace offlinetest {

class OfflineWorkTest : public tradetest::TradeFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0049")));
        dm->OfflineDBName = QStringLiteral("TovraQX0049Offline");
        savedMode = AppInfo().DeployMode;
        AppInfo().DeployMode = QLatin1Char('w');
        ycb::offline::InstallOfflineWork();
        window = std::make_unique<TfrmMainWindow>();
        dm->SetMessageReceiver(window.get());
    }

    void TearDown() override
    {
        ycb::offline::SetAfterUploadHook({});
        for (QPointer<TfrmBillSellBuy>& w : windows)
            delete w.data();
        windows.clear();
        window.reset();
        TradeFixture::TearDown();
        ycb::offline::UninstallOfflineWork();
        AppInfo().DeployMode = savedMode;
    }

    // The user's clicks on the status bar, with the posted app/offline messages handled.
    QStringList click(QAbstractButton* button)
    {
        ScopedMessageAnswers answers;
        button->click();
        QCoreApplication::processEvents();
        return answers.texts();
    }

    void postBill(TfrmBillSellBuy& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }

    // A purchase receipt of goods 0, posted through the bill window.
    void receive(const QString& qty, const QString& price)
    {
        TfrmBillSellBuy* in = open(112);
        ASSERT_TRUE(in);
        header(*in, QStringLiteral("S01"));
        goodsRow(*in, 1, goodsCode(0), qty, price);
        ASSERT_NO_FATAL_FAILURE(postBill(*in));
    }

    void sell(const QString& partner, const QString& qty, const QString& price)
    {
        TfrmBillSellBuy* out = open(115);
        ASSERT_TRUE(out);
        header(*out, partner);
        goodsRow(*out, 1, goodsCode(0), qty, price);
        ASSERT_NO_FATAL_FAILURE(postBill(*out));
    }

    // A sale of 2 at 15 to C01 kept as a draft in the bill window.
    void keepDraftSale()
    {
        TfrmBillSellBuy* out = open(115);
        ASSERT_TRUE(out);
        header(*out, QStringLiteral("C01"));
        goodsRow(*out, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
        ScopedMessageAnswers answers;
        out->tbDraft->trigger();
    }

    std::unique_ptr<store::Db> local()
    {
        QString err;
        auto d = store::Db::open(QDir(ycb::offline::OfflineFolder()).filePath(dm->OfflineDBName + QStringLiteral(".db")), &err);
        EXPECT_TRUE(d) << err.toStdString();
        return d;
    }
    QVariant localValue(const QString& sql)
    {
        std::unique_ptr<store::Db> d = local();
        return d ? store::scalar(d->handle(), sql) : QVariant();
    }

    double serverStock() { return one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(); }
    int serverBills(int type, int draft)
    {
        return one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = %1 AND Draft = %2").arg(type).arg(draft)).toInt();
    }

    // Online receipt of 10, the copy filled, then offline.
    void goOfflineWithStock()
    {
        ASSERT_NO_FATAL_FAILURE(receive(QStringLiteral("10"), QStringLiteral("8")));
        ASSERT_TRUE(click(window->sbDownOffline).isEmpty());
        ASSERT_EQ(ReadClientIni(QStringLiteral("InitialOfflineData"), QString(), QStringLiteral("ClientConfig")),
                  QStringLiteral("True"));
        ASSERT_TRUE(click(window->rbOffline).isEmpty());
        ASSERT_TRUE(dm->WorkingOffline);
    }

    QChar savedMode;
    std::unique_ptr<TfrmMainWindow> window;
};

TEST_F(OfflineWorkTest, TheServerHandsOutMasterDataAndTheOperatorsOwnRowButNoBillsOrPasswords)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord) VALUES('00009', 'secret')")));
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACV SET PassWord = 'hash' WHERE PersonID = '00000'")));
    const QStringList tables =
        CallServerByName(QStringLiteral("SrvOfflineTables"), {GetUserID(), QStringList()}).value(1).toStringList();
    for (const char* t : {"AAAAAFT", "AAAAAEO", "AAAAABY", "AAAAAEY", "AAAAACV", "AAAAAFH"})
        EXPECT_TRUE(tables.contains(QLatin1String(t))) << t;
    for (const char* t : {"AAAAABG", "AAAAABB", "AAAAAAR", "AAAAABN", "SRV_OfflineUpload", "SRV_Secret", "SRV_WorkLog"})
        EXPECT_FALSE(tables.contains(QLatin1String(t))) << t;

    EXPECT_EQ(CallServerByName(QStringLiteral("SrvOfflineTableRows"), {GetUserID(), QStringLiteral("AAAAACV"), 0}).value(2).toInt(), 1);
    const std::optional<wire::Packet> p = dm->ComConnect.Pull(QStringLiteral("QueryProvider2"));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->rows.size(), 1);
    EXPECT_EQ(p->rows[0].value(p->fieldIndex(QStringLiteral("PersonID"))).toString(), QStringLiteral("00000"));
    EXPECT_EQ(p->rows[0].value(p->fieldIndex(QStringLiteral("PassWord"))).toString(), QString());
    EXPECT_EQ(CallServerByName(QStringLiteral("SrvOfflineTableRows"), {GetUserID(), QStringLiteral("aaaaacv"), 0}).value(2).toInt(), 1);
    for (const char* t : {"AAAAABG", "SRV_Secret", "sqlite_master", "AAAAAFT; DROP TABLE AAAAAFT", "", "%"})
        EXPECT_EQ(CallServerByName(QStringLiteral("SrvOfflineTableRows"), {GetUserID(), QString::fromLatin1(t), 0}).value(2).toInt(), -1)
            << t;
}

TEST_F(OfflineWorkTest, OfflineWithoutACopySaysToFillItAndStaysOnTheServer)
{
    EXPECT_EQ(click(window->rbOffline), QStringList{QStringLiteral("第一次使用请先点击左边的初始化离线数据！")});
    EXPECT_TRUE(window->rbOnline->isChecked());
    EXPECT_TRUE(window->OnlineMode);
    EXPECT_FALSE(dm->WorkingOffline);
    ASSERT_TRUE(dm->ComConnect.Connected());
    EXPECT_NO_THROW(CallServerByName(QStringLiteral("SrvOfflineTables"), {GetUserID(), QStringList()}));
    // Filling is for online work only.
    dm->WorkingOffline = true;
    QString error;
    EXPECT_FALSE(ycb::offline::DownloadOfflineData(&error));
    dm->WorkingOffline = false;

    // The server lost and [取消] chosen: with no copy the call fails, and the message says why.
    const QString host = dm->ServerHost;
    const int port = dm->ComConnect.Port;
    dm->ServerHost = QStringLiteral("127.0.0.1");
    dm->ComConnect.Port = testsupport::refusedPort();
    dm->ComConnect.Close();
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        EXPECT_THROW(CallServerByName(QStringLiteral("SrvOfflineTables"), {GetUserID(), QStringList()}), ServerConnectionError);
        ASSERT_EQ(answers.texts().size(), 2);
        EXPECT_EQ(answers.texts().value(1), QStringLiteral("第一次使用请先点击左边的初始化离线数据！"));
    }
    EXPECT_FALSE(dm->WorkingOffline);
    dm->ServerHost = host;
    dm->ComConnect.Port = port;
}

TEST_F(OfflineWorkTest, ABillMadeOfflineReachesTheServerOnceWithItsStockAndASecondSwitchSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    EXPECT_FALSE(window->OnlineMode);
    EXPECT_FALSE(window->sbDownOffline->isEnabled());
    EXPECT_TRUE(window->rbOffline->isChecked());
    // The copy has the master data and the stock, and none of the server's bills.
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE NodeSum = 0")).toInt(), 3);
    EXPECT_DOUBLE_EQ(localValue(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(), 10);
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), 0);

    ASSERT_NO_FATAL_FAILURE(sell(QStringLiteral("C01"), QStringLiteral("4"), QStringLiteral("15")));
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2 AND IsUpload = 0")).toInt(), 1);
    EXPECT_DOUBLE_EQ(localValue(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(), 6);
    EXPECT_EQ(serverBills(115, 2), 0) << "made on the local server only";
    EXPECT_DOUBLE_EQ(serverStock(), 10);

    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_TRUE(window->OnlineMode);
    EXPECT_TRUE(window->sbDownOffline->isEnabled());
    EXPECT_EQ(serverBills(115, 2), 1);
    EXPECT_DOUBLE_EQ(serverStock(), 6);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT -SUM(Quantity) FROM AAAAABB WHERE BillID = (SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115)"))
                         .toDouble(),
                     4);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT -SUM(CostSumTo) FROM AAAAABB WHERE BillID = (SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115)"))
                         .toDouble(),
                     32)
        << "costed on the server at its average";
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT IFNULL(SUM(ReceiveSumTo), 0) FROM AAAAABW WHERE ClientID = '%1'").arg(customer)).toDouble(), 60);
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE IsUpload = 1")).toInt(), 1);

    // Offline and online again, and online while online: nothing more arrives.
    EXPECT_TRUE(click(window->rbOffline).isEmpty());
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_EQ(serverBills(115, 2), 1);
    EXPECT_DOUBLE_EQ(serverStock(), 6);

    // Even a bill whose mark went missing here is booked once: the server knows its key.
    ASSERT_TRUE(local()->exec(QStringLiteral("UPDATE AAAAABG SET IsUpload = 0")));
    const ycb::offline::TUploadOutcome again = ycb::offline::UploadUnsentBills();
    EXPECT_EQ(again.sent, 1);
    EXPECT_EQ(serverBills(115, 2), 1);
    EXPECT_DOUBLE_EQ(serverStock(), 6);
}

TEST_F(OfflineWorkTest, ALinkLostAfterTheServerBookedLeavesTheBillUnmarkedAndTheNextUploadBooksNothingMore)
{
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    ASSERT_NO_FATAL_FAILURE(sell(QStringLiteral("C01"), QStringLiteral("3"), QStringLiteral("15")));
    int calls = 0;
    ycb::offline::SetAfterUploadHook([&](qint64) {
        if (++calls == 1)
            throw ServerConnectionError("the link broke before the answer arrived");
    });
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_EQ(serverBills(115, 2), 1) << "the server booked it";
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE IsUpload = 0")).toInt(), 1) << "not marked";

    const ycb::offline::TUploadOutcome next = ycb::offline::UploadUnsentBills();
    EXPECT_EQ(next.sent, 1);
    EXPECT_EQ(serverBills(115, 2), 1);
    EXPECT_EQ(serverBills(115, 1), 0);
    EXPECT_DOUBLE_EQ(serverStock(), 7);
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE IsUpload = 1")).toInt(), 1);
}

TEST_F(OfflineWorkTest, ABillTheServerCannotPostArrivesAsADraftAndIsReportedOnce)
{
    const QString second = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C02"}, {"LongName", "客户丙"}});
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    ASSERT_NO_FATAL_FAILURE(sell(QStringLiteral("C01"), QStringLiteral("2"), QStringLiteral("15")));
    ASSERT_NO_FATAL_FAILURE(sell(QStringLiteral("C02"), QStringLiteral("1"), QStringLiteral("15")));
    // Meanwhile the second customer was deleted on the server.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABY SET deleted = 1 WHERE SelfID = '%1'").arg(second)));

    EXPECT_EQ(click(window->rbOnline),
              QStringList{QStringLiteral("有[1]张单据过帐失败,离线单据已经存入草稿中,请到草稿中手工过帐!")});
    EXPECT_EQ(serverBills(115, 2), 1);
    EXPECT_EQ(serverBills(115, 1), 1) << "kept as a draft for a post by hand";
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR r JOIN AAAAABG g ON g.BillID = r.BillID WHERE g.Draft = 1")).toInt(), 1);
    EXPECT_DOUBLE_EQ(serverStock(), 8);
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE IsUpload = 1")).toInt(), 2);

    ASSERT_TRUE(local()->exec(QStringLiteral("UPDATE AAAAABG SET IsUpload = 0")));
    ScopedMessageAnswers answers;
    const ycb::offline::TUploadOutcome again = ycb::offline::UploadUnsentBills();
    EXPECT_EQ(again.sent, 1);
    EXPECT_EQ(again.failed, 1) << "the server answers as it did the first time";
    EXPECT_EQ(serverBills(115, 2), 1);
    EXPECT_EQ(serverBills(115, 1), 1);
}

// The money window's account row, as its own tests type it.
struct OfflineMoneyRows : moneytest::MoneyWindow {
    using MoneyWindow::accountRow;
};

// Money bills posted offline (their lines are journal rows only) are posted on the server once,
// booking what the copy booked: the same accounts and sums, the partner's balance moved.
TEST_F(OfflineWorkTest, MoneyBillsMadeOfflineArePostedOnTheServerOnceWithTheirJournal)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
    const int year = QDate::currentDate().year();
    ASSERT_EQ(CallServer(1035, {GetUserID(), GetCompanyID(), year, QStringLiteral("%1-01-01").arg(year), 1, -1}).value(5).toInt(), 0);
    InstallMoneyBills();
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "C02"}, {"LongName", "客户丙"}});
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "S02"}, {"LongName", "供应商丁"}});
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    struct Case {
        int type;
        const char* partner;       // none: a bill without a partner
        const char* partnerColumn; // the partner's balance the bill moves
        QString account, amount, discount;
        double moved; // what that balance moves by
    } cases[] = {
        {171, "C01", "ReceiveSumTo", moneytest::kCash, QStringLiteral("60"), QString(), -60},
        {172, "S01", "PayableSumTo", moneytest::kCash, QStringLiteral("25"), QStringLiteral("1.5"), -26.5},
        {173, nullptr, nullptr, moneytest::kExpense, QStringLiteral("12"), QString(), 0},
        {171, "C02", "ReceiveSumTo", moneytest::kCash, QStringLiteral("-20"), QString(), 20}, // money paid back
        {172, "S02", "PayableSumTo", moneytest::kCash, QStringLiteral("-10"), QString(), 10},  // money paid back to us
    };
    const auto balanceOf = [this](const char* partner, const char* column, bool copy) {
        if (!partner)
            return 0.0;
        const QString sql = QStringLiteral("SELECT IFNULL(%1, 0) FROM AAAAABY WHERE CodeName = '%2'").arg(QLatin1String(column), QLatin1String(partner));
        return copy ? localValue(sql).toDouble() : one(sql).toDouble();
    };
    std::vector<double> before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        before.push_back(balanceOf(c.partner, c.partnerColumn, false));
        const double copyBefore = balanceOf(c.partner, c.partnerColumn, true);
        std::unique_ptr<TfrmBillMoneyExes> f(OpenMoneyBill(c.type, 0, QLatin1Char('B'), QLatin1Char('E')));
        ASSERT_TRUE(f);
        if (c.partner)
            pick(f->Client_Edit, QString::fromLatin1(c.partner));
        OfflineMoneyRows::accountRow(*f, 1, c.account, c.amount);
        if (!c.discount.isEmpty())
            f->Preferential_Edit->setText(c.discount);
        {
            ScopedMessageAnswers answers;
            f->tbSave->trigger();
            ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_DOUBLE_EQ(balanceOf(c.partner, c.partnerColumn, true) - copyBefore, c.moved) << "posted in the copy";
        EXPECT_EQ(serverBills(c.type, 2), 0);
    }
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType IN (171, 172, 173) AND IsUpload = 0")).toInt(), 0);
    // Each journal row of a bill: account, orientation, sum.
    const auto journalOf = [](sqlite3* h, int type) {
        QStringList rows;
        store::Stmt q(h, QStringLiteral("SELECT n.AccountID, n.Orientation, ROUND(n.SumTo, 2) FROM AAAAAAN n JOIN AAAAABG g ON g.BillID = n.BillID "
                                        "WHERE g.BillType = ? AND g.Draft = 2 ORDER BY n.AccountID, n.Orientation, n.SumTo"));
        q.bind(1, type);
        while (q.step())
            rows << QStringLiteral("%1/%2/%3").arg(q.text(0)).arg(q.integer(1)).arg(q.real(2));
        return rows;
    };
    const auto ofType = [&cases](int type) {
        return int(std::count_if(std::begin(cases), std::end(cases), [type](const Case& c) { return c.type == type; }));
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(serverBills(c.type, 2), ofType(c.type));
        EXPECT_EQ(serverBills(c.type, 1), 0);
        const QStringList booked = journalOf(db->handle(), c.type);
        EXPECT_GE(booked.size(), 2);
        EXPECT_EQ(booked, journalOf(local()->handle(), c.type));
        EXPECT_DOUBLE_EQ(balanceOf(c.partner, c.partnerColumn, false) - before[n], c.moved);
    }

    // Offline and online again, and a lost mark: nothing more is booked.
    EXPECT_TRUE(click(window->rbOffline).isEmpty());
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    ASSERT_TRUE(local()->exec(QStringLiteral("UPDATE AAAAABG SET IsUpload = 0 WHERE BillType IN (171, 172, 173)")));
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, int(std::size(cases)));
    for (size_t n = 0; n < std::size(cases); ++n) {
        EXPECT_EQ(serverBills(cases[n].type, 2), ofType(cases[n].type));
        EXPECT_DOUBLE_EQ(balanceOf(cases[n].partner, cases[n].partnerColumn, false) - before[n], cases[n].moved);
    }
}

// A receipt and a payment made offline settle the sale and the purchase made offline before them,
// by bill and by goods line: on the server each link ties the uploaded money bill to the uploaded
// bill (and its line) it settles, once.
TEST_F(OfflineWorkTest, SettlementLinksMadeOfflineTieTheUploadedBillsOnce)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
    const int year = QDate::currentDate().year();
    ASSERT_EQ(CallServer(1035, {GetUserID(), GetCompanyID(), year, QStringLiteral("%1-01-01").arg(year), 1, -1}).value(5).toInt(), 0);
    InstallMoneyBills();
    option(136);
    // The period asked before the open bills are listed: this year up to today.
    ScopedModalHook period([](QDialog& d) {
        auto* w = qobject_cast<TfrmSelectDateWindow*>(&d);
        ASSERT_TRUE(w) << d.metaObject()->className();
        w->dtpStartDate->setDate(QDate(QDate::currentDate().year(), 1, 1));
        w->dtpEndDate->setDate(QDate::currentDate());
        w->btnOK->click();
    });
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    ASSERT_NO_FATAL_FAILURE(sell(QStringLiteral("C01"), QStringLiteral("2"), QStringLiteral("50")));
    ASSERT_NO_FATAL_FAILURE(receive(QStringLiteral("3"), QStringLiteral("8")));
    const struct {
        int type, settles;
        const char* partner;
        QString amount;
        double settled;
        bool byGoods;
    } cases[] = {
        {171, 115, "C01", QStringLiteral("60"), 60, false},
        {172, 112, "S01", QStringLiteral("20"), 20, false},
        {171, 115, "C01", QStringLiteral("30"), 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<TfrmBillMoneyExes> f(OpenMoneyBill(c.type, 0, QLatin1Char('B'), QLatin1Char('E')));
        ASSERT_TRUE(f);
        pick(f->Client_Edit, QString::fromLatin1(c.partner));
        if (c.byGoods)
            f->rbByGoods->click();
        // Offline only the bills made offline are open: the copy has none of the server's.
        EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Number, 1),
                  localValue(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillType = %1").arg(c.settles)).toString());
        EXPECT_TRUE(f->JieSuanGrid->GetGridCell(stlcol::Number, 2).isEmpty());
        OfflineMoneyRows::accountRow(*f, 1, moneytest::kCash, c.amount);
        f->tbAutoAssignClick();
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(localValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAADD) + (SELECT COUNT(*) FROM AAAACDH)")).toInt(), 3);
    EXPECT_TRUE(click(window->rbOnline).isEmpty());

    // Each link: the money bill's type, the settled bill's type and number, the sum; by goods
    // also the settled line's goods and quantity.
    const auto links = [this] {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral(
            "SELECT g.BillType, s.BillType, s.Number, d.SumTo, d.Extra FROM (SELECT BillID, GatheringBillID, SumTo, '' AS Extra FROM AAAAADD "
            "UNION ALL SELECT h.BillID, h.GatheringBillID, h.SumTo, ' ' || l.WareID || ' ' || h.Quantity FROM AAAACDH h JOIN AAAAABB l "
            "ON l.BillDetailID = h.BillDetailID AND l.BillID = h.BillID) d JOIN AAAAABG g ON g.BillID = d.GatheringBillID "
            "JOIN AAAAABG s ON s.BillID = d.BillID WHERE g.Draft = 2 AND s.Draft = 2 ORDER BY g.BillID"));
        while (q.step())
            out << QStringLiteral("%1>%2 %3 %4%5").arg(q.integer(0)).arg(q.integer(1)).arg(q.text(2)).arg(q.real(3)).arg(q.text(4));
        return out;
    };
    QStringList expected;
    for (const auto& c : cases)
        expected << QStringLiteral("%1>%2 %3 %4%5")
                        .arg(c.type)
                        .arg(c.settles)
                        .arg(localValue(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillType = %1").arg(c.settles)).toString())
                        .arg(c.settled)
                        .arg(c.byGoods ? QStringLiteral(" %1 0.6").arg(goods[0]) : QString());
    EXPECT_EQ(links(), expected);
    EXPECT_EQ(count(QStringLiteral("AAAAADD")) + count(QStringLiteral("AAAACDH")), 3);
    EXPECT_EQ(one(QStringLiteral("SELECT BalanceGridMode FROM AAAAABG WHERE BillID = (SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 171)")).toInt(),
              1)
        << "the receipt by goods is kept by goods";

    // Sent again (a lost mark): no link more.
    ASSERT_TRUE(local()->exec(QStringLiteral("UPDATE AAAAABG SET IsUpload = 0")));
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 5);
    EXPECT_EQ(links(), expected);
    EXPECT_EQ(count(QStringLiteral("AAAAADD")) + count(QStringLiteral("AAAACDH")), 3);
}

// The server lost during work: [取消] of the reconnect question goes on in the offline copy, and
// 在线 once the server is back sends what was made meanwhile.
TEST_F(OfflineWorkTest, CancellingTheReconnectQuestionGoesOnOfflineAndTheWayBackSendsTheBills)
{
    ASSERT_NO_FATAL_FAILURE(receive(QStringLiteral("10"), QStringLiteral("8")));
    ASSERT_TRUE(click(window->sbDownOffline).isEmpty());
    const QString host = dm->ServerHost;
    const int port = dm->ComConnect.Port;
    dm->ServerHost = QStringLiteral("127.0.0.1");
    dm->ComConnect.Port = testsupport::refusedPort();
    dm->ComConnect.Close();
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        ASSERT_NO_FATAL_FAILURE(sell(QStringLiteral("C01"), QStringLiteral("5"), QStringLiteral("15")));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(dm->WorkingOffline);
    EXPECT_TRUE(window->rbOffline->isChecked()) << "the reconnect told the window";
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND IsUpload = 0")).toInt(), 1);

    dm->ServerHost = host;
    dm->ComConnect.Port = port;
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_FALSE(dm->WorkingOffline);
    EXPECT_EQ(serverBills(115, 2), 1);
    EXPECT_DOUBLE_EQ(serverStock(), 5);
}

// A bill kept as a draft offline arrives as the operator's draft with its lines; nothing moves.
TEST_F(OfflineWorkTest, ADraftMadeOfflineArrivesAsADraft)
{
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    ASSERT_NO_FATAL_FAILURE(keepDraftSale());
    ASSERT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1 AND IsUpload = 0")).toInt(), 1);
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_EQ(serverBills(115, 1), 1);
    EXPECT_EQ(serverBills(115, 2), 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAR")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(serverStock(), 10);
    EXPECT_EQ(localValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABG) + (SELECT COUNT(*) FROM AAAAAAR)")).toInt(), 0)
        << "it goes on on the server";
}

// What the user keeps with a bill made offline goes with it: the captioned picture, the memo-grid
// row and the line's custom fields, once; for a posted bill and for a draft alike.
TEST_F(OfflineWorkTest, ABillsPicturesMemoRowsAndLineFieldsMadeOfflineGoWithIt)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemoGridRowCount', '2') "
                                        "ON CONFLICT(SubName) DO UPDATE SET SubValue = '2'")));
    ASSERT_TRUE(LoadSysParams());
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    QTemporaryDir files;
    const QString picture = files.filePath(QStringLiteral("receipt.jpg"));
    QImage image(QSize(6, 4), QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture, "JPEG"));

    const struct {
        const char* what;
        bool post;
        const char* caption;
        const char* field;
        const char* memo;
        const char* lineTable; // where the line's fields are kept on the server
    } cases[] = {
        {"posted", true, "签收单", "产地甲", "送货上门", "AAAAABB"},
        {"a draft", false, "发票", "产地乙", "开发票", "AAAAAAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillSellBuy* f = open(115);
        ASSERT_TRUE(f);
        header(*f, QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
        f->MainGrid->SetRow(1);
        {
            ScopedModalHook fields([&c](QDialog& d) {
                auto* dialog = dynamic_cast<TfrmEditBillDetailMemo*>(&d);
                ASSERT_TRUE(dialog) << d.metaObject()->className();
                dialog->edtMemoField[0]->setText(QString::fromUtf8(c.field));
                dialog->btnSave->click();
            });
            f->nBillMemoField->trigger();
        }
        // 单据图片 opens the panel; the workstation keeps it open for the next bill of the type.
        if (!f->tbBillPicture->isChecked())
            f->tbBillPicture->trigger();
        ASSERT_FALSE(f->pnlBillPicture->isHidden());
        f->edtPageName->setText(QString::fromUtf8(c.caption));
        {
            ScopedModalHook pick([&picture](QDialog& d) {
                auto* dialog = qobject_cast<QFileDialog*>(&d);
                ASSERT_TRUE(dialog);
                dialog->selectFile(picture);
                QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            });
            f->nBillImageItem1->trigger();
        }
        ASSERT_FALSE(f->MemoTextGrid->isHidden());
        f->MemoTextGrid->SetCells(1, 1, QString::fromUtf8(c.memo));
        ScopedMessageAnswers answers;
        (c.post ? f->tbSave : f->tbDraft)->trigger();
        ASSERT_EQ(answers.texts(), c.post ? QStringList() : QStringList{QStringLiteral("草稿保存成功！")}) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM SRV_BillPictures")).toInt(), 2) << "kept in the copy";
    EXPECT_TRUE(click(window->rbOnline).isEmpty());

    const auto extrasOf = [this](const auto& c) {
        const qint64 id = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 115 AND Draft = %1").arg(c.post ? 2 : 1)).toLongLong();
        return one(QStringLiteral("SELECT (SELECT group_concat(PicCaption1 || ':' || length(BillPicture1)) FROM SRV_BillPictures WHERE BillID = %1 "
                                  "AND BillType = 115) || '/' || (SELECT group_concat(Col1) FROM SRV_BillMemoRows WHERE BillID = %1) || '/' || "
                                  "(SELECT group_concat(MemoField1) FROM %2 WHERE BillID = %1)")
                       .arg(id)
                       .arg(QLatin1String(c.lineTable)))
            .toString();
    };
    const int bytes = int(QFile(picture).size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(extrasOf(c), QStringLiteral("%1:%2/%3/%4").arg(QString::fromUtf8(c.caption)).arg(bytes).arg(QString::fromUtf8(c.memo),
                                                                                                               QString::fromUtf8(c.field)));
    }
    EXPECT_EQ(count(QStringLiteral("SRV_BillLineFields")), 0) << "taken over by the posted line";

    // The draft left the copy with its extras; the posted bill stays there, marked.
    EXPECT_EQ(localValue(QStringLiteral("SELECT group_concat(Draft) FROM AAAAABG")).toString(), QStringLiteral("2"));
    EXPECT_EQ(localValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM SRV_BillPictures) || '/' || (SELECT COUNT(*) FROM SRV_BillMemoRows) || '/' || "
                                        "(SELECT COUNT(*) FROM AAAAAAR)"))
                  .toString(),
              QStringLiteral("1/1/0"));

    // Sent again (a lost mark): nothing more is kept.
    ASSERT_TRUE(local()->exec(QStringLiteral("UPDATE AAAAABG SET IsUpload = 0 WHERE BillType = 115")));
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 1);
    EXPECT_EQ(count(QStringLiteral("SRV_BillPictures")), 2);
    EXPECT_EQ(count(QStringLiteral("SRV_BillMemoRows")), 2);
    for (const auto& c : cases)
        EXPECT_EQ(extrasOf(c).count(u','), 0) << c.what;
}

// An order kept in the offline copy reaches the server's orders with its lines, once; nothing posts.
TEST_F(OfflineWorkTest, AnOrderMadeOfflineIsStoredOnTheServerOnceWithItsLines)
{
    ASSERT_TRUE(click(window->sbDownOffline).isEmpty());
    {
        std::unique_ptr<store::Db> d = local();
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO AAAAABJ(BillType, Draft, Number, ClientID, Date, IsUpload) "
                                           "VALUES(111, 0, 'DD-7', '%1', date('now'), 0)").arg(customer)));
        const qint64 order = d->lastInsertRowId();
        ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO AAAAAAX(BillID, BillType, WareID, Quantity, Price, SumTo, MemoField2) "
                                           "VALUES(%1, 111, '%2', 3, 15, 45, '加急')").arg(order).arg(goods[0])));
        // The line's serials and colour/size cells as the order window stores them, by the line's ID.
        const qint64 line = d->lastInsertRowId();
        ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO AAAAABO(BillID, LineNumber, SerialNo, Memo) VALUES(%1, %2, 'SN-7', '包装');"
                                           "INSERT INTO AAAAAAY(BillID, DetailID, ColorID, SizeID, Quantity) VALUES(%1, %2, 'C1', 'S1', 2);"
                                           "INSERT INTO AAAAAAY(BillID, DetailID, ColorID, SizeID, Quantity) VALUES(%1, %2, 'C2', 'S1', 1);"
                                           "INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1) VALUES(%1, 111, '月底前');"
                                           // What an unfinished store of it set aside: lines under -ID, extras under -type.
                                           "INSERT INTO AAAAAAX(BillID, BillType, WareID, Quantity) VALUES(-%1, 111, '%3', 9);"
                                           "INSERT INTO AAAAAAY(BillID, DetailID, ColorID, SizeID, Quantity) VALUES(-%1, %2, 'C1', 'S1', 9);"
                                           "INSERT INTO SRV_BillMemoRows(BillID, BillType, Col1) VALUES(%1, -111, '旧的')")
                                .arg(order)
                                .arg(line)
                                .arg(goods[0])));
    }
    const qint64 localLine = localValue(QStringLiteral("SELECT BillDetailID FROM AAAAAAX WHERE BillID > 0")).toLongLong();
    const ycb::offline::TUploadOutcome first = ycb::offline::UploadUnsentBills();
    EXPECT_EQ(first.sent, 1);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE Number = 'DD-7' AND Draft = 0 AND AuditingMan = '00000'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAX")).toDouble(), 3);
    EXPECT_EQ(one(QStringLiteral("SELECT CopyDetailID FROM AAAAAAX")).toLongLong(), localLine);
    const auto linesRows = [this] {
        return one(QStringLiteral("SELECT (SELECT group_concat(s.SerialNo || ':' || s.Memo) FROM AAAAABO s WHERE s.LineNumber = x.BillDetailID "
                                  "AND s.BillID = x.BillID) || '/' || (SELECT group_concat(c.ColorID || c.SizeID || ':' || c.Quantity) FROM "
                                  "(SELECT * FROM AAAAAAY ORDER BY IndexID) c WHERE c.DetailID = x.BillDetailID AND c.BillID = x.BillID) || '/' || "
                                  "x.MemoField2 || '/' || (SELECT group_concat(Col1) FROM SRV_BillMemoRows m WHERE m.BillID = x.BillID "
                                  "AND m.BillType = 111) FROM AAAAAAX x"))
            .toString();
    };
    EXPECT_EQ(linesRows(), QStringLiteral("SN-7:包装/C1S1:2.0,C2S1:1.0/加急/月底前")) << "pointing at the server's line";
    EXPECT_DOUBLE_EQ(serverStock(), 0) << "an order moves no stock";
    // It left the copy whole, with what a store of it had set aside.
    for (const char* t : {"AAAAABJ", "AAAAAAX", "AAAAABO", "AAAAAAY", "SRV_BillMemoRows"})
        EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;

    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 0);
    EXPECT_EQ(count(QStringLiteral("AAAAABJ")), 1);
    EXPECT_EQ(count(QStringLiteral("AAAAAAX")), 1);
    EXPECT_EQ(count(QStringLiteral("AAAAABO")), 1);
    EXPECT_EQ(count(QStringLiteral("AAAAAAY")), 2);
    EXPECT_EQ(linesRows(), QStringLiteral("SN-7:包装/C1S1:2.0,C2S1:1.0/加急/月底前"));
}

// A sales order typed into the order window offline reaches the server's orders with its line's
// custom fields, once.
TEST_F(OfflineWorkTest, AnOrderTypedOfflineGoesWithItsLineFields)
{
    InstallOrderBills();
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    QList<QPointer<TfrmBillOrderForm>> orders;
    TfrmBillOrderForm* f = ordersteps::openOrder(orders, 114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    ordersteps::orderRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("10"));
    f->MainGrid->SetRow(1);
    {
        ScopedModalHook fields([](QDialog& d) {
            auto* dialog = dynamic_cast<TfrmEditBillDetailMemo*>(&d);
            ASSERT_TRUE(dialog) << d.metaObject()->className();
            dialog->edtMemoField[1]->setText(QStringLiteral("加急"));
            dialog->btnSave->click();
        });
        f->nBillMemoField->trigger();
    }
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    ordersteps::closeOrders(orders);
    ASSERT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType = 114 AND IsUpload = 0")).toInt(), 1);

    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    const auto stored = [this] {
        return one(QStringLiteral("SELECT group_concat(x.Quantity || ':' || x.MemoField2) FROM AAAAABJ j JOIN AAAAAAX x ON x.BillID = j.BillID "
                                  "AND x.Orientation = 1001 WHERE j.BillType = 114"))
            .toString();
    };
    EXPECT_EQ(stored(), QStringLiteral("3.0:加急"));
    EXPECT_EQ(localValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABJ) + (SELECT COUNT(*) FROM AAAAAAX)")).toInt(), 0);
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 0);
    EXPECT_EQ(stored(), QStringLiteral("3.0:加急"));
    EXPECT_EQ(count(QStringLiteral("AAAAABJ")), 1);
}

// A draft and an order typed offline go on on the server once sent: they leave the copy, so no
// later change or store of them offline stays behind there. A link lost right after the server
// booked either one sends nothing twice.
TEST_F(OfflineWorkTest, ADraftAndAnOrderSentLeaveTheCopyAndALostLinkSendsThemOnce)
{
    InstallOrderBills();
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    ASSERT_NO_FATAL_FAILURE(keepDraftSale());
    QList<QPointer<TfrmBillOrderForm>> orders;
    TfrmBillOrderForm* f = ordersteps::openOrder(orders, 114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    ordersteps::orderRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("10"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    ordersteps::closeOrders(orders);
    ASSERT_EQ(localValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1) || '/' || (SELECT COUNT(*) FROM AAAAABJ)")).toString(),
              QStringLiteral("1/1"));

    // The link breaks after the server booked the draft, and again after it booked the order.
    int calls = 0;
    ycb::offline::SetAfterUploadHook([&](qint64) {
        if (++calls == 1 || calls == 3)
            throw ServerConnectionError("the link broke before the answer arrived");
    });
    const auto inCopy = [this] {
        return localValue(QStringLiteral("SELECT ((SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1) + (SELECT COUNT(*) FROM AAAAAAR)) || '/' || "
                                         "((SELECT COUNT(*) FROM AAAAABJ) + (SELECT COUNT(*) FROM AAAAAAX))"))
            .toString();
    };
    const auto onServer = [this] {
        return one(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 1) || ':' || "
                                  "(SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAAR) || '/' || (SELECT COUNT(*) FROM AAAAABJ WHERE BillType = 114) || "
                                  "':' || (SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAAX WHERE Orientation = 1001)"))
            .toString();
    };
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_EQ(onServer(), QStringLiteral("1:2.0/0:0")) << "the draft is booked, the rest waits";
    EXPECT_EQ(inCopy(), QStringLiteral("2/2")) << "nothing left the copy unanswered";
    const ycb::offline::TUploadOutcome second = ycb::offline::UploadUnsentBills();
    EXPECT_EQ(second.sent, 1);
    EXPECT_EQ(onServer(), QStringLiteral("1:2.0/1:3.0"));
    EXPECT_EQ(inCopy(), QStringLiteral("0/2"));
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 1);
    EXPECT_EQ(onServer(), QStringLiteral("1:2.0/1:3.0")) << "answered as first booked";
    EXPECT_EQ(inCopy(), QStringLiteral("0/0"));

    // Offline again neither is there to be changed; back online nothing more arrives.
    EXPECT_TRUE(click(window->rbOffline).isEmpty());
    EXPECT_EQ(inCopy(), QStringLiteral("0/0"));
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_EQ(onServer(), QStringLiteral("1:2.0/1:3.0"));
    EXPECT_DOUBLE_EQ(serverStock(), 10) << "neither moves stock";
}

// Till bills kept in the offline copy, as the till's completion stores them: a kept retail bill
// is completed on the server once with its money; a retail copy goes beside its uploaded sales
// bill; one whose payments do not make up its goods is refused, stores nothing and stays unsent.
TEST_F(OfflineWorkTest, TillBillsMadeOfflineAreCompletedOnTheServerOnce)
{
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    ASSERT_NO_FATAL_FAILURE(sell(QStringLiteral("C01"), QStringLiteral("2"), QStringLiteral("15")));
    const qint64 localSale = localValue(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 115")).toLongLong();
    const struct {
        const char* number;
        int draft;
        double goods, paid;
        bool copy;
    } tills[] = {
        {"LS-1", 3, 12, 12, false},
        {"LS-2", -100, 30, 30, true},
        {"LS-3", 3, 9, 5, false},
    };
    {
        std::unique_ptr<store::Db> d = local();
        ASSERT_TRUE(d);
        for (const auto& t : tills) {
            ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, Number, ClientID, Date, BakBillID, IsUpload) "
                                               "VALUES(117, %1, '%2', '%3', date('now'), %4, 0)")
                                    .arg(t.draft)
                                    .arg(QLatin1String(t.number), customer)
                                    .arg(t.copy ? localSale : 0)));
            const qint64 id = d->lastInsertRowId();
            ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO AAAAAAZ(BillID, BillType, WareID, Quantity, Price, SumTo, DiscountSumTo, Orientation) "
                                               "VALUES(%1, 117, '%2', 1, %3, %3, %3, 1001);"
                                               "INSERT INTO AAAAAAZ(BillID, BillType, AccountID, SumTo, Orientation) VALUES(%1, 117, '0000100003', %4, 1010)")
                                    .arg(id)
                                    .arg(goods[0])
                                    .arg(t.goods)
                                    .arg(t.paid)));
        }
    }
    const auto cash = [this] { return one(QStringLiteral("SELECT IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = '0000100003'")).toDouble(); };
    const double cashBefore = cash();
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    const auto kept = [this](const char* number) {
        return one(QStringLiteral("SELECT Draft || '/' || IFNULL(StageID, '') || '/' || (SELECT COUNT(*) FROM AAAAAAZ z WHERE z.BillID = k.BillID) "
                                  "FROM AAAAABK k WHERE Number = '%1'").arg(QLatin1String(number)))
            .toString();
    };
    EXPECT_EQ(kept("LS-1"), QStringLiteral("3//2"));
    EXPECT_EQ(kept("LS-2"), QStringLiteral("-100//2"));
    EXPECT_EQ(kept("LS-3"), QString()) << "refused, nothing stored";
    EXPECT_DOUBLE_EQ(cash() - cashBefore, 12) << "the kept bill's money; the copy's was booked by its sale";
    EXPECT_EQ(one(QStringLiteral("SELECT BackBillID FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toLongLong(),
              one(QStringLiteral("SELECT BillID FROM AAAAABK WHERE Number = 'LS-2'")).toLongLong())
        << "beside the server's sales bill";
    EXPECT_EQ(localValue(QStringLiteral("SELECT group_concat(Number || ':' || IsUpload) FROM (SELECT Number, IsUpload FROM AAAAABK ORDER BY BillID)")).toString(),
              QStringLiteral("LS-1:1,LS-2:1,LS-3:0"));

    // Sent again (a lost mark): answered as before, nothing more booked.
    ASSERT_TRUE(local()->exec(QStringLiteral("UPDATE AAAAABK SET IsUpload = 0")));
    const ycb::offline::TUploadOutcome again = ycb::offline::UploadUnsentBills();
    EXPECT_EQ(again.refused, 1);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")).toInt(), 2);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ")).toInt(), 4);
    EXPECT_DOUBLE_EQ(cash() - cashBefore, 12);
    EXPECT_EQ(serverBills(115, 2), 1);

    // The refused bill set right offline, after the server once stopped halfway through it (its
    // master staged, its key held): the remains go and the bill is completed once.
    const qint64 third = localValue(QStringLiteral("SELECT BillID FROM AAAAABK WHERE Number = 'LS-3'")).toLongLong();
    ASSERT_TRUE(local()->exec(QStringLiteral("UPDATE AAAAAAZ SET SumTo = 9 WHERE BillID = %1 AND Orientation = 1010").arg(third)));
    const QString key = localValue(QStringLiteral("SELECT SetKey FROM SRV_OfflineCopy")).toString() + QStringLiteral(":R") + QString::number(third);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, Number, Date) VALUES(117, 3, 'LS-3', date('now'));"
                                        "UPDATE AAAAABK SET StageID = BillID WHERE Number = 'LS-3';"
                                        "INSERT INTO SRV_OfflineUpload(OfflineKey, BillID, Code, UserID) "
                                        "SELECT '%1', BillID, 1, '00000' FROM AAAAABK WHERE Number = 'LS-3'")
                             .arg(key)));
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 1);
    EXPECT_EQ(kept("LS-3"), QStringLiteral("3//2"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE Number = 'LS-3'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(cash() - cashBefore, 21);
    EXPECT_EQ(localValue(QStringLiteral("SELECT IsUpload FROM AAAAABK WHERE BillID = %1").arg(third)).toInt(), 1);
}

// A bill parked at the till offline, as the till's 挂单 keeps it, moves to the server's parked bills:
// listed there for 提取挂单 online with its lines and cells, nothing booked, and gone from the copy,
// so that no till working offline takes it up as well. Sent again it is parked once.
TEST_F(OfflineWorkTest, ABillParkedOfflineIsParkedOnTheServerOnceAndLeavesTheCopy)
{
    ASSERT_NO_FATAL_FAILURE(goOfflineWithStock());
    const auto park = [this](qint64 id) {
        std::unique_ptr<store::Db> d = local();
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO AAAAABK(BillID, BillType, Draft, Number, ClientID, Date, summary, IsUpload) "
                                           "VALUES(%1, 117, 4, 'GD-1', '%2', date('now'), '等客人回来', 0);"
                                           "INSERT INTO AAAAAAZ(BillID, BillType, WareID, Quantity, Price, SumTo, TaxSumTo, Orientation) "
                                           "VALUES(%1, 117, '%3', 2, 6, 12, 12, 1001);"
                                           "INSERT INTO AAAAABA(BillID, DetailID, ColorID, SizeID, Quantity) "
                                           "SELECT %1, BillDetailID, 'C1', 'S1', 2 FROM AAAAAAZ WHERE BillID = %1")
                                .arg(id)
                                .arg(customer, goods[0])));
    };
    ASSERT_NO_FATAL_FAILURE(park(900));
    const auto cash = [this] { return one(QStringLiteral("SELECT IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = '0000100003'")).toDouble(); };
    const double cashBefore = cash();
    EXPECT_TRUE(click(window->rbOnline).isEmpty());

    const auto parkedList = [this] {
        QStringList numbers;
        if (CallServer(1199, {GetUserID(), GetCompanyID(), GetUserID(), 4, 117, QStringLiteral("1999-01-01"), GetBusinessDateText(), 0})
                .value(7)
                .toInt()
            < 0)
            return numbers;
        const std::optional<wire::Packet> p = dm->ComConnect.Pull(QStringLiteral("QueryProvider"));
        for (const QVariantList& row : p ? p->rows : QList<QVariantList>())
            numbers << row.value(p->fieldIndex(QStringLiteral("Number"))).toString() + u':' +
                           QString::number(row.value(p->fieldIndex(QStringLiteral("SumTo"))).toDouble());
        return numbers;
    };
    EXPECT_EQ(parkedList(), QStringList{QStringLiteral("GD-1:12")});
    EXPECT_EQ(one(QStringLiteral("SELECT k.summary || '/' || k.AuditingMan || '/' || (SELECT COUNT(*) FROM AAAAABA a JOIN AAAAAAZ z "
                                 "ON z.BillDetailID = a.DetailID WHERE z.BillID = k.BillID) FROM AAAAABK k WHERE k.Number = 'GD-1'"))
                  .toString(),
              QStringLiteral("等客人回来/00000/1"));
    EXPECT_DOUBLE_EQ(cash(), cashBefore) << "a parked bill books nothing";
    EXPECT_DOUBLE_EQ(serverStock(), 10);
    EXPECT_EQ(localValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABK) + (SELECT COUNT(*) FROM AAAAAAZ) + (SELECT COUNT(*) FROM AAAAABA)")).toInt(), 0);
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 0);

    // The copy's removal lost (the same bill there again): answered as before, parked once.
    ASSERT_NO_FATAL_FAILURE(park(900));
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 1);
    EXPECT_EQ(parkedList(), QStringList{QStringLiteral("GD-1:12")});
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")).toInt(), 0);

    // 提取挂单 online takes it off the parked bills.
    const qint64 onServer = one(QStringLiteral("SELECT BillID FROM AAAAABK WHERE Number = 'GD-1'")).toLongLong();
    EXPECT_EQ(CallServer(1059, {GetUserID(), GetCompanyID(), onServer, 0}).value(3).toInt(), 0);
    EXPECT_TRUE(parkedList().isEmpty());
}

// A bill window closing while online with a filled copy reads the bill types and the bill-number
// counters into the copy again; the copy's login still works. Offline, or with no copy, nothing is read.
TEST_F(OfflineWorkTest, ClosingABillWindowOnlineRefreshesTheCopysBillTypes)
{
    const auto closeSale = [this] {
        TfrmBillSellBuy* f = open(115);
        ASSERT_TRUE(f);
        f->close();
        QCoreApplication::processEvents();
    };
    const auto copied = [this] {
        return localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABQ WHERE LongName = '新单据类型'")).toInt()
               + 10 * localValue(QStringLiteral("SELECT COUNT(*) FROM AAAACEH WHERE MachineNum = 'M9'")).toInt();
    };
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABQ(BillType, SelfID, LongName) VALUES(901, '99999', '新单据类型')")));
    ASSERT_NO_FATAL_FAILURE(closeSale());
    EXPECT_FALSE(QDir(ycb::offline::OfflineFolder()).exists(dm->OfflineDBName + QStringLiteral(".db"))) << "no copy, nothing made";

    ASSERT_TRUE(click(window->sbDownOffline).isEmpty());
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAABQ WHERE SelfID = '99999'")));
    ASSERT_TRUE(local()->exec(QStringLiteral("DELETE FROM AAAAABQ WHERE SelfID = '99999'")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABQ(BillType, SelfID, LongName) VALUES(902, '99998', '新单据类型');"
                                        "INSERT INTO AAAACEH(MachineNum, BillType, CountMax) VALUES('M9', 115, 7)")));
    EXPECT_EQ(copied(), 0);
    ASSERT_NO_FATAL_FAILURE(closeSale());
    EXPECT_EQ(copied(), 11);
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAACV")).toInt(), 1);
    EXPECT_EQ(localValue(QStringLiteral("SELECT PassWord FROM AAAAACV")).toString().isEmpty(), false) << "the copy's own login stays";

    // Offline the copy is the books: nothing is read into it; the login on it still works.
    ASSERT_TRUE(click(window->rbOffline).isEmpty());
    ASSERT_TRUE(dm->WorkingOffline);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAACEH SET CountMax = 8 WHERE MachineNum = 'M9'")));
    ASSERT_NO_FATAL_FAILURE(closeSale());
    EXPECT_EQ(localValue(QStringLiteral("SELECT CountMax FROM AAAACEH WHERE MachineNum = 'M9'")).toInt(), 7);
    EXPECT_FALSE(ycb::offline::RefreshOfflineBillTables());
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_FALSE(dm->WorkingOffline);
    EXPECT_TRUE(ycb::offline::RefreshOfflineBillTables());
    EXPECT_EQ(localValue(QStringLiteral("SELECT CountMax FROM AAAACEH WHERE MachineNum = 'M9'")).toInt(), 8);
}

// What the server refuses stores nothing: a bill key missing or too long, an operator without the
// bill type's right to post (or to keep a draft) or without the posting right itself.
TEST_F(OfflineWorkTest, AnUploadTheServerRefusesStoresNothing)
{
    QString rights(8000, QLatin1Char('0'));
    auto grant = [&rights](int function, int kind) { rights[function * 7 + kind - 1] = QLatin1Char('1'); };
    grant(115, 4); // drafts of sales only
    grant(401, 1);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00007', '%1', '%2')")
                             .arg(store::hashPassword(QStringLiteral("pw")), rights)));
    wire::InProcessChannel clerk(srv->openInProcessSession());
    auto named = [&clerk](const QString& name, const QVariantList& args) {
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = name;
        q.args = args;
        return clerk.call(q);
    };
    ASSERT_EQ(named(QStringLiteral("ConnectDb"), {QStringLiteral("QX"), 0}).args.last().toInt(), 0);
    ASSERT_EQ(named(QStringLiteral("ChangeDataBase"), {QStringLiteral("TovraQX0049"), QString(), QString(), 0}).args.last().toInt(), 0);
    ASSERT_EQ(named(QStringLiteral("LoginOperator"), {QStringLiteral("00007"), QStringLiteral("pw"), 0}).args.last().toInt(), 0);

    const QStringList masterCols{QStringLiteral("BillType"), QStringLiteral("ClientID"), QStringLiteral("Date")};
    const QVariantList masterVals{115, customer, QDate::currentDate().toString(Qt::ISODate)};
    const QStringList lineCols{QStringLiteral("WareID"), QStringLiteral("Quantity"), QStringLiteral("Price")};
    const QVariantList lines{QVariant(QVariantList{goods[0], 1, 15})};
    const struct {
        const char* what;
        QString key;
        int post;
    } cases[] = {
        {"no key", QString(), 0},
        {"a key of 101 characters", QString(101, QLatin1Char('k')), 0},
        {"posting without the right to post sales", QStringLiteral("set:1"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wire::Reply r = named(QStringLiteral("SrvUploadOfflineBill"),
                                    {QStringLiteral("00007"), GetCompanyID(), c.key, masterCols, masterVals, lineCols, lines, c.post, 0,
                                     QString(), QString(), QString(), QString(), 0});
        EXPECT_FALSE(r.error.isEmpty());
    }
    // Nor a till bill without the till's rights, a bill of another type, or a copy key too long.
    const struct {
        const char* what;
        int type;
        QString salesKey;
    } tillCases[] = {
        {"a till bill without the till's rights", 117, QString()},
        {"a sales bill sent as a till bill", 115, QString()},
        {"a sales key of 101 characters", 117, QString(101, QLatin1Char('k'))},
    };
    for (const auto& c : tillCases) {
        SCOPED_TRACE(c.what);
        const wire::Reply r = named(QStringLiteral("SrvUploadOfflineRetailBill"),
                                    {QStringLiteral("00007"), GetCompanyID(), QStringLiteral("set:R1"), masterCols,
                                     QVariantList{c.type, customer, QDate::currentDate().toString(Qt::ISODate)}, lineCols, lines, c.salesKey, 0, 0});
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("AAAAABK")), 0);
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 0);
    EXPECT_EQ(count(QStringLiteral("SRV_OfflineUpload")), 0);
    // The right to keep drafts is enough for a draft, once.
    for (int i = 0; i < 2; ++i) {
        const wire::Reply r = named(QStringLiteral("SrvUploadOfflineBill"),
                                    {QStringLiteral("00007"), GetCompanyID(), QStringLiteral("set:2"), masterCols, masterVals, lineCols,
                                     lines, 0, 0, QString(), QString(), QString(), QString(), 0});
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_GT(r.args.value(8).toLongLong(), 0);
        EXPECT_EQ(r.args.value(13).toInt(), 0);
    }
    EXPECT_EQ(serverBills(115, 1), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT AuditingMan FROM AAAAABG")).toString(), QStringLiteral("00007"));
    EXPECT_EQ(count(QStringLiteral("AAAAAAR")), 1);
}

// The print-server picture of the status bar keeps the state the settings answered.
TEST(OfflineStatusPanel, ThePrintServerPictureShowsTheSettingsAnswerUnderRight592)
{
    QList<int> flags;
    int answer = 0;
    TfrmMainWindow::PrintServerSetup() = [&](int flag) {
        flags << flag;
        return answer;
    };
    TfrmMainWindow window;
    ASSERT_TRUE(window.sbPrintServer->isEnabled());
    const struct {
        const char* what;
        const char* user;
        int answer;
        bool asked;
        int tag;
        QStringList shown;
    } cases[] = {
        {"switched on", "00000", 0, true, 0, {}},
        {"not confirmed keeps it on", "00000", -1, true, 0, {}},
        {"switched off", "00000", 1, true, 1, {}},
        {"without the right nothing opens", "00007", 0, false, 1, {QStringLiteral("您没有使用此项功能的权限！")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoginContext().UserID = QLatin1String(c.user);
        answer = c.answer;
        flags.clear();
        QStringList shown;
        ScopedMessagePrompt prompt([&](const QString&, const QString& text, const QString&, const QString&, const QString&) {
            shown << text;
            return QStringLiteral("myok");
        });
        window.sbPrintServer->click();
        EXPECT_EQ(flags, c.asked ? QList<int>{1} : QList<int>{});
        EXPECT_EQ(window.PrintServerTag, c.tag);
        EXPECT_EQ(window.sbPrintServer->isChecked(), c.tag == 0);
        EXPECT_EQ(shown, c.shown);
    }
    LoginContext() = TLoginContext();
    TfrmMainWindow::PrintServerSetup() = {};
}

// The rows that hang on an uploaded line, through the upload method on a set of its own.
class OfflineUploadRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        server::setLogEnabled(false);
        QString err;
        db = testsupport::CopyNewSet(tmp.filePath(QStringLiteral("data")), posttest::kSet, posttest::kSet, &err);
        ASSERT_TRUE(db) << err.toStdString();
        srv = std::make_unique<server::Server>(tmp.filePath(QStringLiteral("data")));
        md = posttest::seedAccountSet(*db, 1);
        client = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(client->login());
    }

    // One goods line of `qty` as the offline copy holds it, with `extra` columns (and the line's
    // own columns of `set` replaced); the reply.
    wire::Reply upload(const QString& key, int type, int post, double qty, const QStringList& extraCols, const QVariantList& extra,
                       const QVariantMap& set = {})
    {
        const QString partner = type == 112 ? md.supplier : md.customer;
        const QVariantList args = client->goodsLineArgs(0, type, partner, md.warehouse, posttest::GoodsLine{md.goods[0], qty, 15, 15 * qty, 0, 0});
        QStringList cols = server::bills::lineColumns();
        QVariantList vals;
        for (int p : server::bills::linePositions())
            vals << args.value(p - 1);
        for (auto it = set.cbegin(); it != set.cend(); ++it)
            vals[cols.indexOf(it.key())] = it.value();
        cols << extraCols;
        vals << extra;
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = QStringLiteral("SrvUploadOfflineBill");
        q.args = {posttest::kAdmin, posttest::kCompany, key,
                  QStringList{QStringLiteral("BillType"), QStringLiteral("CompanyID"), QStringLiteral("ClientID"), QStringLiteral("StockID"),
                              QStringLiteral("Date")},
                  QVariantList{type, posttest::kCompany, partner, md.warehouse, QDate::currentDate().toString(Qt::ISODate)}, cols,
                  QVariantList{QVariant(vals)}, post, 0, QString(), QString(), QString(), QString(), 0};
        return client->channel().call(q);
    }
    int rows(const QString& sql, qint64 id) { return store::scalar(db->handle(), sql, {id}).toInt(); }

    QTemporaryDir tmp;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<store::Db> db;
    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> client;
};

// Impossible numbers in an uploaded bill, posted, kept as a draft or sent as a till bill, are
// refused as the bill window's lines are: no lot, stock, journal or bill changes.
TEST_F(OfflineUploadRows, ImpossibleNumbersOfAnUploadedBillAreRefusedBeforeAnythingIsKept)
{
    ASSERT_EQ(client->sendBill(112, md.supplier, md.warehouse, {posttest::GoodsLine{md.goods[0], 1000, 10, 10000, 0, 0}}).code, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const QString books = QStringLiteral("SELECT (SELECT group_concat(IFNULL(Quantity, 'null') || '/' || IFNULL(SumTo, 'null')) FROM AAAAAEY) || '|' || "
                                         "(SELECT COUNT(*) || '/' || IFNULL(SUM(SumTo), 0) FROM AAAAAAN) || '|' || (SELECT COUNT(*) FROM AAAAABG) || '|' || "
                                         "(SELECT COUNT(*) FROM AAAAAAR) || '|' || (SELECT COUNT(*) FROM SRV_OfflineUpload)");
    const QString before = store::scalar(db->handle(), books).toString();
    const struct {
        const char* what;
        int type, post;
        double qty;
        QVariantMap set;
    } cases[] = {
        {"quantity NaN", 115, 1, nan, {}},
        {"quantity inf", 115, 1, inf, {}},
        {"quantity -inf", 115, 1, -inf, {}},
        {"quantity 1e300", 115, 1, 1e300, {}},
        {"price NaN", 115, 1, 1, {{QStringLiteral("Price"), nan}}},
        {"amount 1e300", 115, 1, 1, {{QStringLiteral("SumTo"), 1e300}}},
        {"price as a text of NaN", 115, 1, 1, {{QStringLiteral("Price"), QStringLiteral("nan")}}},
        {"a draft's quantity NaN", 115, 0, nan, {}},
        {"a receipt's quantity inf", 112, 1, inf, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wire::Reply r = upload(QStringLiteral("copy:%1").arg(++n), c.type, c.post, c.qty, {}, {}, c.set);
        EXPECT_TRUE(!r.error.isEmpty() || r.args.last().toInt() < 0);
        EXPECT_EQ(store::scalar(db->handle(), books).toString(), before);
    }
    // The till's upload takes its lines' numbers through the same check.
    const QVariantList till = client->goodsLineArgs(0, 117, md.customer, md.warehouse, posttest::GoodsLine{md.goods[0], 1, 15, 15, 0, 0});
    QVariantList vals;
    for (int p : server::bills::linePositions())
        vals << till.value(p - 1);
    vals[server::bills::lineColumnIndex(QStringLiteral("Quantity"))] = nan;
    wire::Request q;
    q.kind = wire::Request::Kind::CallByName;
    q.name = QStringLiteral("SrvUploadOfflineRetailBill");
    q.args = {posttest::kAdmin, posttest::kCompany, QStringLiteral("copy:R1"),
              QStringList{QStringLiteral("BillType"), QStringLiteral("CompanyID"), QStringLiteral("ClientID"), QStringLiteral("StockID"),
                          QStringLiteral("Date")},
              QVariantList{117, posttest::kCompany, md.customer, md.warehouse, QDate::currentDate().toString(Qt::ISODate)},
              server::bills::lineColumns(), QVariantList{QVariant(vals)}, QString(), 0, 0};
    const wire::Reply r = client->channel().call(q);
    EXPECT_TRUE(!r.error.isEmpty() || r.args.last().toInt() < 0);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABK")).toInt(), 0);
    EXPECT_EQ(store::scalar(db->handle(), books).toString(), before);
}

// A sale of strict-serial goods posts on the server only with its serials and moves them there;
// one sent without them waits as a draft; a draft keeps the serials it brought.
TEST_F(OfflineUploadRows, TheSerialsOfAnUploadedLineArePostedOrKeptWithIt)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(md.goods[0])));
    const qint64 receipt = client->saveMaster(112, 3, md.supplier, md.warehouse, 20);
    QVariantList in = client->goodsLineArgs(receipt, 112, md.supplier, md.warehouse, posttest::GoodsLine{md.goods[0], 2, 10, 20, 0, 10});
    in[35] = QStringLiteral("SN-1\r\rSN-2\r\r");
    ASSERT_EQ(client->call(1007, in).value(71).toLongLong(), 0);
    ASSERT_EQ(client->post(receipt, 112).code, 0);

    auto live = [this] {
        QStringList out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT SerialNo FROM AAAAAEW WHERE WareID = ? ORDER BY SerialNo"));
        q.bind(1, md.goods[0]);
        while (q.step())
            out << q.text(0);
        return out;
    };
    const struct {
        const char* what;
        const char* key;
        int post;
        const char* serials;
        int code;
        int draft;
        QStringList live;
    } cases[] = {
        {"posted with its serial", "copy:1", 1, "SN-1\r\r", 0, 2, {QStringLiteral("SN-2")}},
        {"the same again books nothing", "copy:1", 1, "SN-1\r\r", 0, 2, {QStringLiteral("SN-2")}},
        {"without its serial it waits as a draft", "copy:2", 1, "", -53, 1, {QStringLiteral("SN-2")}},
        {"a draft keeps its serial", "copy:3", 0, "SN-2\r\r", 0, 1, {QStringLiteral("SN-2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wire::Reply r = upload(QLatin1String(c.key), 115, c.post, 1, {QStringLiteral("SerialText")}, {QString::fromLatin1(c.serials)});
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const qint64 id = r.args.value(8).toLongLong();
        ASSERT_GT(id, 0);
        EXPECT_EQ(r.args.value(13).toInt(), c.code);
        EXPECT_EQ(rows(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = ?"), id), c.draft);
        EXPECT_EQ(live(), c.live);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AAAAABN WHERE BillID = ?"), id), QString::fromLatin1(c.serials).isEmpty() ? 0 : 1);
    }
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115")).toInt(), 3);
}

// A receipt's colour/size cells are written with its post and must add up to the line; a draft keeps them.
TEST_F(OfflineUploadRows, TheColourSizeCellsOfAnUploadedLineArePostedOrKeptWithIt)
{
    auto cell = [](const char* color, const char* size, double qty) {
        return QVariant(QVariantList{QString::fromLatin1(color), QString::fromLatin1(size), qty});
    };
    const struct {
        const char* what;
        const char* key;
        int post;
        QVariantList cells;
        int code;
        int posted, drafted; // cell rows of the posted table and of the draft table
    } cases[] = {
        {"posted with cells that add up", "copy:1", 1, {cell("C1", "S1", 2), cell("C2", "S1", 1)}, 0, 2, 0},
        {"cells that do not add up keep it as a draft", "copy:2", 1, {cell("C1", "S1", 1)}, -140, 0, 1},
        {"a draft keeps its cells", "copy:3", 0, {cell("C1", "S2", 3)}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wire::Reply r = upload(QLatin1String(c.key), 112, c.post, 3, {QStringLiteral("ColorSizeCells")}, {QVariant(c.cells)});
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const qint64 id = r.args.value(8).toLongLong();
        ASSERT_GT(id, 0);
        EXPECT_EQ(r.args.value(13).toInt(), c.code);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AAAAAAQ WHERE BillID = ?"), id), c.posted);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AAAAAAS WHERE BillID = ?"), id), c.drafted);
    }
    EXPECT_DOUBLE_EQ(store::scalar(db->handle(), QStringLiteral("SELECT SUM(Quantity) FROM AAAAAFA")).toDouble(), 3)
        << "the lot's cells of the one post";
}

// A line's pictures and custom fields go with it under the server's line: posted, kept as a draft
// when its post fails, or as a draft; a picture too large for a bill window's save stores nothing.
TEST_F(OfflineUploadRows, ALinesPicturesAndFieldsGoWithItUnderTheServersLine)
{
    const QStringList cols{QStringLiteral("LinePictures"), QStringLiteral("MemoField1"), QStringLiteral("MemoField10"),
                           QStringLiteral("ColorSizeCells")};
    const auto pictures = [](const QByteArray& bytes) { return QVariant(QVariantList{QVariant(QVariantList{QStringLiteral("铭牌"), bytes})}); };
    const struct {
        const char* what;
        const char* key;
        int type, post;
        QVariantList cells; // cells that do not add up to the line: its post fails
        int draft;
        const char* lineTable;
    } cases[] = {
        {"posted", "copy:1", 112, 1, {}, 2, "AAAAAAP"},
        {"its post failed", "copy:2", 112, 1, {QVariant(QVariantList{QStringLiteral("C1"), QStringLiteral("S1"), 1})}, 1, "AAAAAAR"},
        {"a draft", "copy:3", 115, 0, {}, 1, "AAAAAAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wire::Reply r =
            upload(QLatin1String(c.key), c.type, c.post, 2, cols, {pictures("\xFF\xD8pic"), QStringLiteral("甲"), QStringLiteral("十"), QVariant(c.cells)});
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const qint64 id = r.args.value(8).toLongLong();
        ASSERT_GT(id, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = ?"), id), c.draft);
        EXPECT_EQ(store::scalar(db->handle(),
                                QStringLiteral("SELECT p.PictureName || ':' || length(p.PictureImg) || '/' || l.MemoField1 || l.MemoField10 FROM %1 l "
                                               "JOIN AAAACIC p ON p.BillID = l.BillID AND p.BillDetailID = l.BillDetailID AND p.BillType = ?2 "
                                               "WHERE l.BillID = ?1")
                                    .arg(QLatin1String(c.lineTable)),
                                {id, c.type})
                      .toString(),
                  QStringLiteral("铭牌:5/甲十"));
    }
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAACIC")).toInt(), 3);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM SRV_BillLineFields")).toInt(), 0);

    const wire::Reply big =
        upload(QStringLiteral("copy:4"), 115, 0, 1, cols, {pictures(QByteArray(16 * 1024 * 1024 + 1, 'x')), QString(), QString(), QVariantList()});
    EXPECT_FALSE(big.error.isEmpty());
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), 3);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAACIC")).toInt(), 3);
}

// A repair order made offline is saved here as the repair window saves it: its lines kept, the
// issued part's stock moved once at cost and the part still tied to its repair item; then it goes
// through the steps it went through there, so its completion charges, its receivable from the
// settlement and the cashier's money are booked here once, a quick order's settled, paid and
// released in one as there. Sent again it is the same order. An order in no step, or one with a
// number that is none, is not taken and stores nothing.
TEST_F(OfflineUploadRows, ARepairOrderIsSavedAndTakenThroughItsStepsOnce)
{
    const qint64 receipt = client->saveMaster(112, 3, md.supplier, md.warehouse, 50);
    ASSERT_EQ(client->call(1007, client->goodsLineArgs(receipt, 112, md.supplier, md.warehouse, posttest::GoodsLine{md.goods[0], 10, 10, 100, 0, 10}))
                  .value(71)
                  .toLongLong(),
              0);
    ASSERT_EQ(client->post(receipt, 112).code, 0);
    const auto value = [this](const QString& sql, const QVariantList& binds = {}) { return store::scalar(db->handle(), sql, binds); };
    const auto stock = [&] { return value(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = ?"), {md.goods[0]}).toDouble(); };
    const auto owed = [&] { return value(QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = ?"), {md.customer}).toDouble(); };
    const auto cash = [&] { return value(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = '0000100003'")).toDouble(); };
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const auto upload = [&](const QString& key, int type, int step, const QVariant& itemQty, double deposit = 0) {
        const QVariantList item{77, 1, QStringLiteral("换机油"), itemQty, 80, 80, 80, 1};
        const QVariantList part{78, md.goods[0], md.warehouse, 2, 20, 40, 1, 20, 40, 10, 1, 77};
        const bool paid = step >= 7;
        wire::Request q;
        q.kind = wire::Request::Kind::CallByName;
        q.name = QStringLiteral("SrvUploadOfflineRepairBill");
        q.args = {posttest::kAdmin, posttest::kCompany, key,
                  QStringList{QStringLiteral("BillType"), QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("ClientID")},
                  QVariantList{type, now, QStringLiteral("WX-1"), md.customer},
                  QStringList{QStringLiteral("BillStep"), QStringLiteral("CClientID"), QStringLiteral("CheckOverDate"), QStringLiteral("CheckOverID"),
                              QStringLiteral("TesterID"), QStringLiteral("CheckOuterID"), QStringLiteral("CheckOutDate"),
                              QStringLiteral("AccounterID"), QStringLiteral("AccountDate"), QStringLiteral("CPaySumTo"), QStringLiteral("OuterID"),
                              QStringLiteral("OutDate"), QStringLiteral("OutMileage"), QStringLiteral("CheckOutFlag")},
                  QVariantList{step, md.customer, now, QStringLiteral("E01"), QStringLiteral("E02"), QStringLiteral("E01"), now,
                               paid ? QStringLiteral("E01") : QString(), paid ? now : QString(), paid ? 120 : 0, QStringLiteral("E01"), now, 1200,
                               type == 255 ? 2 : 1},
                  QVariantList{QVariant(QVariantList{2,
                                                     QStringList{QStringLiteral("BillDetailID"), QStringLiteral("RepairID"), QStringLiteral("RepairName"),
                                                                 QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("SumTo"),
                                                                 QStringLiteral("DiscountSumTo"), QStringLiteral("Discount")},
                                                     item}),
                               QVariant(QVariantList{4,
                                                     QStringList{QStringLiteral("BillDetailID"), QStringLiteral("WareID"), QStringLiteral("StockID"),
                                                                 QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("SumTo"),
                                                                 QStringLiteral("Discount"), QStringLiteral("DiscountPrice"),
                                                                 QStringLiteral("DiscountSumTo"), QStringLiteral("CostPrice"),
                                                                 QStringLiteral("UnitRate"), QStringLiteral("RepairDetailID")},
                                                     part})},
                  QVariantList(),
                  0, 0};
        // The deposit's line (orientation 0) and the cashier's (9).
        QVariantList payLines;
        if (deposit > 0)
            payLines << QVariant(QVariantList{QStringLiteral("C"), now, QStringLiteral("0000100003"), md.customer, QStringLiteral("E01"), deposit, 0});
        if (paid)
            payLines << QVariant(QVariantList{QStringLiteral("C"), now, QStringLiteral("0000100003"), md.customer, QStringLiteral("E01"), 120, 9});
        q.args[8] = payLines;
        return client->channel().call(q);
    };
    const auto order = [&](qint64 id) {
        return value(QStringLiteral("SELECT y.BillStep || '/' || y.CheckOverID || '/' || y.CSumTo || '/' || (SELECT COUNT(*) FROM AAAABYC p "
                                    "JOIN AAAABXQ i ON i.BillDetailID = p.RepairDetailID AND i.BillID = p.BillID WHERE p.BillID = y.STBillID) "
                                    "FROM AAAABYW y WHERE y.STBillID = ?"),
                     {id})
            .toString();
    };
    const struct {
        const char* what;
        int type, step;
        double deposit;
        QString expected;
        double owes, paid; // what the customer's receivable and the cash account move by
    } cases[] = {
        {"checked in", 251, 2, 0, QStringLiteral("2//0.0/1"), 0, 0},
        {"completed", 251, 3, 0, QStringLiteral("3/E01/120.0/1"), 0, 0},
        {"settled", 251, 5, 0, QStringLiteral("5/E01/120.0/1"), 120, 0},
        {"settled after a deposit", 251, 5, 50, QStringLiteral("5/E01/70.0/1"), 70, 50},
        {"paid", 251, 7, 0, QStringLiteral("7/E01/120.0/1"), 0, 120},
        {"paid and released", 251, 9, 0, QStringLiteral("9/E01/120.0/1"), 0, 120},
        {"a quick order settled, paid and released in one", 255, 9, 0, QStringLiteral("9//120.0/1"), 0, 120},
    };
    double left = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QStringLiteral("copy:Q%1-%2-%3").arg(c.type).arg(c.step).arg(c.deposit);
        const double owedBefore = owed(), cashBefore = cash();
        for (int sent = 0; sent < 2; ++sent) {
            const wire::Reply r = upload(key, c.type, c.step, 1, c.deposit);
            ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            EXPECT_EQ(r.args.value(10).toInt(), 0);
            const qint64 id = r.args.value(9).toLongLong();
            ASSERT_GT(id, 0);
            EXPECT_EQ(order(id), c.expected);
            if (sent == 0)
                left -= 2;
            EXPECT_DOUBLE_EQ(stock(), left) << "issued once";
            EXPECT_DOUBLE_EQ(owed() - owedBefore, c.owes);
            EXPECT_DOUBLE_EQ(cash() - cashBefore, c.paid);
        }
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType IN (251, 255)")).toInt(), int(std::size(cases)));

    // A warranty claim on an order sent before it, confirmed offline: confirmed here on the
    // server's copy of that order.
    const qint64 source = upload(QStringLiteral("copy:Q5"), 251, 2, 1).args.value(9).toLongLong();
    ASSERT_GT(source, 0);
    wire::Request claim;
    claim.kind = wire::Request::Kind::CallByName;
    claim.name = QStringLiteral("SrvUploadOfflineRepairBill");
    claim.args = {posttest::kAdmin, posttest::kCompany, QStringLiteral("copy:Q7"),
                  QStringList{QStringLiteral("BillType"), QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("ClientID")},
                  QVariantList{253, now, QStringLiteral("SP-1"), md.customer},
                  QStringList{QStringLiteral("BillStep"), QStringLiteral("RepairBillID"), QStringLiteral("WClientID"), QStringLiteral("ConfirmSumTo"),
                              QStringLiteral("ConfirmerID"), QStringLiteral("ConfirmDate"), QStringLiteral("RepairStep")},
                  QVariantList{9, 5, md.supplier, 30, QStringLiteral("E01"), now, QStringLiteral("已确认")},
                  QVariantList(), QVariantList(), 0, 0};
    const wire::Reply confirmed = client->channel().call(claim);
    ASSERT_TRUE(confirmed.error.isEmpty()) << confirmed.error.toStdString();
    EXPECT_EQ(confirmed.args.value(10).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT y.BillStep || '/' || y.RepairStep || '/' || y.RepairBillID || '/' || s.WPaySumTo FROM AAAABYW y "
                                   "JOIN AAAABYW s ON s.STBillID = y.RepairBillID WHERE y.STBillID = ?"),
                    {confirmed.args.value(9)})
                  .toString(),
              QStringLiteral("9/已确认/%1/30.0").arg(source));
    left -= 2;

    const wire::Reply noStep = upload(QStringLiteral("copy:Q55"), 251, 4, 1);
    EXPECT_FALSE(noStep.error.isEmpty());
    const wire::Reply wrong = upload(QStringLiteral("copy:Q6"), 251, 2, QStringLiteral("一个"));
    ASSERT_TRUE(wrong.error.isEmpty()) << wrong.error.toStdString();
    EXPECT_LT(wrong.args.value(10).toInt(), 0);
    // Numbers the books cannot take are refused as the repair window's own lines are.
    for (const double qty : {1e300, -5.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const wire::Reply r = upload(QStringLiteral("copy:Q8"), 251, 2, qty);
        EXPECT_TRUE(!r.error.isEmpty() || r.args.value(10).toInt() < 0) << qty;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType IN (251, 255)")).toInt(), int(std::size(cases)) + 1) << "and the claim's source";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SRV_OfflineUpload WHERE OfflineKey IN ('copy:Q55', 'copy:Q6', 'copy:Q8')")).toInt(), 0);
    EXPECT_DOUBLE_EQ(stock(), left);
}

// A push service on a local port: answers each request with the body it is given.
class WeChatFake : public QObject {
public:
    WeChatFake()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end).toLower();
                    const int at = head.indexOf("content-length:");
                    const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
                    if (buffer->size() < end + 4 + length)
                        return;
                    requests << *buffer;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.size())
                             + "\r\nConnection: close\r\n\r\n" + reply);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    QJsonObject lastBody() const
    {
        const QByteArray r = requests.value(requests.size() - 1);
        return QJsonDocument::fromJson(r.mid(r.indexOf("\r\n\r\n") + 4)).object();
    }
    QTcpServer server;
    QByteArray reply;
    QList<QByteArray> requests;
};

TEST(OfflineWeChatPush, OnlyTheNamedBillTypesArePushedAndOnlyARefusalIsShown)
{
    WeChatFake fake;
    const struct {
        const char* what;
        const char* enabled;
        bool host;
        int type;
        const char* reply;
        bool sent;
        QStringList shown;
    } cases[] = {
        {"a sale is pushed and accepted", "True", true, 115, R"({"code":10000,"message":"ok"})", true, {}},
        {"a refusal is shown", "True", true, 171, R"({"code":40001,"message":"未绑定"})", true, {QStringLiteral("微信公众号推送失败:40001,未绑定")}},
        {"an answer that is no JSON stays silent", "True", true, 190, "<html>", true, {}},
        {"a purchase receipt is never pushed", "True", true, 112, R"({"code":1})", false, {}},
        {"the push switched off", "False", true, 115, R"({"code":1})", false, {}},
        {"no push service set", "True", false, 115, R"({"code":1})", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSysParamCache();
        SetSysParamEntry(0, QStringLiteral("IsWeiXinPublicMsg"), QLatin1String(c.enabled));
        SetSysParamEntry(1, QStringLiteral("WeiXinCompanyID"), QStringLiteral("GZH-7"));
        SetSysParamEntry(2, QStringLiteral("WeiXinBillPushHost"), c.host ? fake.address() : QString());
        fake.reply = QByteArray(c.reply);
        fake.requests.clear();
        QStringList shown;
        ScopedMessagePrompt prompt([&](const QString&, const QString& text, const QString&, const QString&, const QString&) {
            shown << text;
            return QStringLiteral("myok");
        });
        ycb::offline::PushBillToWeChat(4711, c.type);
        EXPECT_EQ(fake.requests.size(), c.sent ? 1 : 0);
        EXPECT_EQ(shown, c.shown);
        if (c.sent && !fake.requests.isEmpty()) {
            EXPECT_TRUE(fake.requests[0].startsWith("POST /quvo-api/send-bill "));
            EXPECT_TRUE(fake.requests[0].toLower().contains("content-type: application/json; charset=utf-8"));
            const QJsonObject body = fake.lastBody();
            EXPECT_EQ(body.value(QStringLiteral("billId")).toInt(), 4711);
            EXPECT_EQ(body.value(QStringLiteral("billType")).toInt(), c.type);
            EXPECT_EQ(body.value(QStringLiteral("customerId")).toString(), QStringLiteral("GZH-7"));
        }
    }
    // Working offline: the bill's ID is the copy's, so nothing is pushed.
    {
        TDataModule1 offlineModule;
        offlineModule.WorkingOffline = true;
        SetSysParamEntry(0, QStringLiteral("IsWeiXinPublicMsg"), QStringLiteral("True"));
        SetSysParamEntry(2, QStringLiteral("WeiXinBillPushHost"), fake.address());
        fake.requests.clear();
        ycb::offline::PushBillToWeChat(4711, 115);
        EXPECT_TRUE(fake.requests.isEmpty());
    }
    // A push service that is down: silent, and the call returns.
    SetSysParamEntry(2, QStringLiteral("WeiXinBillPushHost"), QStringLiteral("http://127.0.0.1:%1").arg(testsupport::refusedPort()));
    QStringList shown;
    ScopedMessagePrompt prompt([&](const QString&, const QString& text, const QString&, const QString&, const QString&) {
        shown << text;
        return QStringLiteral("myok");
    });
    ycb::offline::PushBillToWeChat(1, 115);
    EXPECT_TRUE(shown.isEmpty());
    ClearSysParamCache();
}

} // namespace offlinetest
