// The detail ledger window driven as a user would, against an in-process server whose journal
// real postings wrote: the period is asked, the lines come in date order with the balance worked
// back from the server's closing one, the red-reversal filter and 显示全部 refill, a line opens
// its bill read-only, and a refusal or a cancelled period opens nothing.
#include "tests/support/InProcessLogin.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/DateRangeDialog.h"
#include "core/forms/FormsSetup.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/StockLinks.h"
#include "server/posting/tests/BillClient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

using posttest::GoodsLine;
using ycb::LoadSystemAccountIDs;
using ycb::SystemAccountID;

QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the period dialog with [from, to]; a null `from` cancels it.
class AnswerPeriod {
public:
    AnswerPeriod(QDate from, QDate to)
        : m_hook([this, from, to](QDialog& d) {
              auto* w = dynamic_cast<TfrmSelectDateWindow*>(&d);
              if (!w) {
                  if (m_hook.previous())
                      m_hook.previous()(d);
                  return;
              }
              ++asked;
              caption = w->windowTitle();
              if (!from.isValid())
                  return w->bthCancel->click();
              w->dtpStartDate->setDate(from);
              w->dtpEndDate->setDate(to);
              w->btnOK->click();
          })
    {
    }
    int asked = 0;
    QString caption;

private:
    ScopedModalHook m_hook;
};

class LedgerWindow : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("测试")));
        md = posttest::seedAccountSet(*db, 2);
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        LoadSystemAccountIDs();
        receive = SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        payable = SystemAccountID(QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
        ASSERT_FALSE(receive.isEmpty());
        savedOpener = ycb::bills::OpenBillProc;
    }
    void TearDown() override
    {
        ycb::bills::OpenBillProc = savedOpener;
        StockReportLinks() = TStockReportLinks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stopClient();
    }

    static QDate day(int month, int d) { return QDate(QDate::currentDate().year(), month, d); }

    qint64 postOn(QDate date, int type, const QString& partner, double amount, double paid = 0)
    {
        const qint64 id = bills->saveMaster(type, 3, partner, md.warehouse, amount, 0, date.toString(Qt::ISODate));
        EXPECT_GT(id, 0);
        EXPECT_GE(bills->saveGoodsLine(id, type, partner, md.warehouse, GoodsLine{md.goods[0], 1, amount, amount}), 0);
        if (paid > 0)
            EXPECT_GE(bills->saveMoneyLine(id, type, 1010, posttest::kCash, partner, paid), 0);
        EXPECT_EQ(bills->post(id, type).code, 0);
        return id;
    }

    // Purchase of 300 from the customer in January, sales of 100 (January), 40 paid 15 and 70
    // (February), 25 (March).
    void postBills()
    {
        postOn(day(1, 5), 112, md.customer, 300);
        postOn(day(1, 20), 115, md.customer, 100);
        febPaid = postOn(day(2, 10), 115, md.customer, 40, 15);
        postOn(day(2, 25), 115, md.customer, 70);
        postOn(day(3, 3), 115, md.customer, 25);
    }

    TLedgerRequest partnerLedger(const QString& account) const
    {
        TLedgerRequest q;
        q.RightNo = 300;
        q.Kind = QLatin1Char('B');
        q.AccountID = account;
        q.PartnerID = md.customer;
        return q;
    }

    static QStringList column(const TfrmQueryDetailAccountBook& w, int col, int rows)
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out << w.MainGrid->GetGridCell(col, r);
        return out;
    }

    static int lineCount(const TfrmQueryDetailAccountBook& w)
    {
        int n = 0;
        while (n + 1 < w.MainGrid->RowCount() && !w.MainGrid->Cells(0, n + 1).isEmpty())
            ++n;
        return n;
    }

    QTemporaryDir home;
    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> bills;
    QString receive, payable;
    qint64 febPaid = 0;
    ycb::bills::OpenBillProcType savedOpener;
};

TEST_F(LedgerWindow, ReceivablesWalkBackFromTheClosingBalanceOfThePeriodEnd)
{
    postBills();
    AnswerPeriod period(day(2, 1), day(2, 28));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(receive));
    ASSERT_TRUE(w);
    EXPECT_EQ(period.caption, u("请输入统计时间段"));
    EXPECT_EQ(w->windowTitle(), u("应收明细账本"));
    EXPECT_EQ(w->lblCaption->text(), u("应收明细账本"));
    ASSERT_EQ(lineCount(*w), 2);
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    EXPECT_EQ(w->MainGrid->GridCol(8)->Caption(), u("金额|应收余额"));
    EXPECT_EQ(column(*w, 1, 2), (QStringList{day(2, 10).toString(Qt::ISODate), day(2, 25).toString(Qt::ISODate)}));
    EXPECT_EQ(column(*w, 4, 2), (QStringList{RoundByKindText(3, 25), RoundByKindText(3, 70)}));
    // Net receivable at the end of February: 100 + 25 + 70 − 300 = −105; before the period −200.
    EXPECT_EQ(column(*w, 8, 2), (QStringList{RoundByKindText(3, -175), RoundByKindText(3, -105)}));
    EXPECT_EQ(w->Bname_Label->text(), u("客户甲"));
    EXPECT_EQ(w->SumTo_Label->text(), u("此前余额："));
    EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, -200));
    EXPECT_TRUE(w->chkAll->isVisibleTo(w));
    EXPECT_FALSE(w->cbxFiltrate->isVisibleTo(w));
    w->close();
}

TEST_F(LedgerWindow, PayablesNegateTheNetReceivableAndTheAccountLedgerHasItsOwnBalance)
{
    postBills();
    struct Case {
        const char* name;
        TLedgerRequest request;
        QString title;
        int lines, balanceCol;
        double last, before;
    };
    TLedgerRequest cash;
    cash.Kind = QLatin1Char('A');
    cash.AccountID = posttest::kCash;
    const QList<Case> cases{
        // The partner's net receivable at the year's end is −80; seen as a payable it is 80.
        {"payables", partnerLedger(payable), u("应付明细账本"), 5, 8, 80, 0},
        {"cash account", cash, u("记账科目明细账"), 1, 6, 15, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnswerPeriod period(day(1, 1), day(12, 31));
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(k.request);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), k.title);
        ASSERT_EQ(lineCount(*w), k.lines);
        EXPECT_EQ(w->MainGrid->Cells(k.balanceCol, k.lines), RoundByKindText(3, k.last));
        EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, k.before));
        w->close();
    }
}

TEST_F(LedgerWindow, ALineOpensItsBillReadOnlyAndTheFiltersRefill)
{
    postBills();
    QList<QVariantList> opened;
    ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar state, QChar mode, int, const ycb::bills::BillChangeCallback&) {
        opened << QVariantList{type, id, QString(state), QString(mode)};
        return true;
    };
    AnswerPeriod period(day(2, 1), day(2, 28));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(receive));
    ASSERT_TRUE(w);
    w->MainGrid->SetRow(1);
    w->OpenRow();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], (QVariantList{115, int(febPaid), QStringLiteral(" "), QStringLiteral("I")}));
    // An empty row opens nothing.
    w->MainGrid->SetRow(5);
    w->OpenRow();
    EXPECT_EQ(opened.size(), 1);
    // No bill here is red-reversed: the filter keeps every line and the same balances.
    w->ComboBoxSet->setCurrentIndex(1);
    w->ApplyLineFilter();
    EXPECT_EQ(lineCount(*w), 2);
    EXPECT_EQ(w->MainGrid->Cells(8, 2), RoundByKindText(3, -105));
    w->close();
}

// The stock reports hand their goods row to the ledger: the stock ledger of the goods in the
// warehouse, its stock worked back from the stock at the period end.
TEST_F(LedgerWindow, StockReportsOpenTheGoodsLedgerOfTheirRow)
{
    postBills();
    InstallDetailLedgers();
    ASSERT_TRUE(StockReportLinks().ShowDetailAccountBook);
    AnswerPeriod period(day(2, 1), day(2, 28));
    StockReportLinks().ShowDetailAccountBook(300, QLatin1Char('P'), SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")), md.goods[0],
                                             md.warehouse, QString(), QString(), QString());
    EXPECT_EQ(period.asked, 1);
    TfrmQueryDetailAccountBook* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfrmQueryDetailAccountBook*>(top); l && l->isVisible())
            w = l;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("库存商品明细账"));
    ASSERT_EQ(lineCount(*w), 2);
    // In January one in (the purchase) and one out: 0 left; February's two sales take it to −2.
    EXPECT_EQ(column(*w, 15, 2), (QStringList{RoundByKindText(1, 1), RoundByKindText(1, 1)}));
    EXPECT_EQ(column(*w, 17, 2), (QStringList{RoundByKindText(1, -1), RoundByKindText(1, -2)}));
    EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, 0));
    EXPECT_EQ(w->Bname_Label->text(), u("商品1"));
    // Reference quantities are off in this set: none of their columns shows.
    for (int col = 0; col < w->MainGrid->ColCount(); ++col)
        if (w->MainGrid->GridCol(col)->Caption().contains(u("参考")))
            EXPECT_TRUE(w->MainGrid->GridCol(col)->IsSystemID) << w->MainGrid->GridCol(col)->Caption().toStdString();
    w->close();
}

// The goods movement ledgers: the sales of the goods go out under 销售出库, its purchase in under
// 进货入库, each with its amount and unit price; 多单位模式 rebuilds the grid without asking again.
TEST_F(LedgerWindow, SalesAndPurchaseLedgersSplitTheGoodsLinesByDirection)
{
    postBills();
    struct Case {
        const char* name;
        char kind;
        QString title;
        int lines, qtyCol, amountCol;
        QStringList amounts;
    };
    const QList<Case> cases{
        {"sales", 'S', u("商品销售明细账"), 4, 15, 19,
         {RoundByKindText(1, 100), RoundByKindText(1, 40), RoundByKindText(1, 70), RoundByKindText(1, 25)}},
        {"purchases", 'I', u("商品进货明细账"), 1, 15, 19, {RoundByKindText(1, 300)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnswerPeriod period(day(1, 1), day(12, 31));
        TLedgerRequest q;
        q.Kind = QLatin1Char(k.kind);
        q.GoodsID = md.goods[0];
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(q);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), k.title);
        ASSERT_EQ(lineCount(*w), k.lines);
        EXPECT_EQ(column(*w, k.qtyCol, k.lines), QStringList(k.lines, RoundByKindText(1, 1)));
        EXPECT_EQ(column(*w, k.amountCol, k.lines), k.amounts);
        EXPECT_EQ(column(*w, 17, 1), QStringList{RoundByKindText(2, k.kind == 'S' ? 100 : 300)});
        EXPECT_EQ(w->Bname_Label->text(), u("商品1"));
        EXPECT_EQ(w->MainGrid->GridCol(8)->Caption(), u("基本单位"));
        w->cbxManyUnits->click();
        EXPECT_EQ(w->MainGrid->GridCol(8)->Caption(), u("多单位"));
        EXPECT_EQ(lineCount(*w), k.lines);
        w->close();
    }
}

// A receipt of 30 in cash in March: the receivables ledger takes it off the balance, and the
// partner's collections ledger (any account other than the four) lists its cash line.
TEST_F(LedgerWindow, AReceiptLowersTheReceivablesAndShowsAmongTheCollections)
{
    postBills();
    const qint64 id = bills->saveMaster(171, 3, md.customer, QString(), 30, 0, day(3, 10).toString(Qt::ISODate));
    ASSERT_GT(id, 0);
    ASSERT_GE(bills->saveMoneyLine(id, 171, 1001, posttest::kCash, md.customer, 30), 0);
    ASSERT_EQ(bills->post(id, 171).code, 0);
    {
        AnswerPeriod period(day(3, 1), day(3, 31));
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(receive));
        ASSERT_TRUE(w);
        ASSERT_EQ(lineCount(*w), 2);
        EXPECT_EQ(column(*w, 5, 2), (QStringList{RoundByKindText(3, 0), RoundByKindText(3, 30)}));
        // Before March −105; the sale of 25 and the receipt of 30 leave −110.
        EXPECT_EQ(column(*w, 8, 2), (QStringList{RoundByKindText(3, -80), RoundByKindText(3, -110)}));
        EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, -105));
        w->close();
    }
    AnswerPeriod period(day(1, 1), day(12, 31));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(QString()));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("往来单位回款明细账"));
    ASSERT_EQ(lineCount(*w), 1);
    EXPECT_EQ(w->MainGrid->Cells(6, 1), RoundByKindText(3, 30));
    EXPECT_EQ(w->MainGrid->Cells(7, 1), u("收款单"));
    EXPECT_FALSE(w->MainGrid->Cells(5, 1).isEmpty()) << "the cash account's name";
    w->close();
}

TEST_F(LedgerWindow, RefusedOrCancelledOpensNoWindow)
{
    postBills();
    {
        AnswerPeriod cancel{QDate(), QDate()};
        EXPECT_FALSE(ShowDetailAccountBook(partnerLedger(receive)));
        EXPECT_EQ(cancel.asked, 1);
    }
    {
        // A ledger kind the server keeps nothing for: its message and no window.
        AnswerPeriod period(day(1, 1), day(12, 31));
        TLedgerRequest q = partnerLedger(receive);
        q.Kind = QLatin1Char('K');
        EXPECT_FALSE(ShowDetailAccountBook(q));
    }
    {
        // Without right 496 the period is not even asked.
        AnswerPeriod period(day(1, 1), day(12, 31));
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = QString(8000, QLatin1Char('0'));
        EXPECT_FALSE(ShowDetailAccountBook(partnerLedger(receive)));
        EXPECT_EQ(period.asked, 0);
    }
}

} // namespace
