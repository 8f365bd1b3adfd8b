// The consignment windows driven from the main menu against an in-process server whose
// consignment stock was written by real postings (goods out to an agent, part settled, part back,
// a principal's goods in): the stock status with its class rows, filter and masks, the ledger
// with its running balances and red-bill filter, the partner query and its ledger, the check
// scope dialog and the check list, and the refusals and empty results.
#include "app/MenuTargets.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/uQueryConsignmentStock.h"
#include "queries/stock/uQueryConsignmentStockDetail.h"
#include "queries/stock/uQueryEntrustSelClient.h"
#include "queries/stock/uQueryOutAccountStockChecked.h"
#include "queries/stock/uSelectCheckedType.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"
#include "queries/stock/tests/QueryWindowTools.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace consignwindowstest {

QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the dialogs: the period (today), the check scope (whole, part or cancel), the partner
// picker (`partnerId`, empty cancels) and the message boxes, which it records.
class ConsignAnswers {
public:
    enum Scope { Whole, Part, Cancel };
    Scope scope = Whole;
    QString partnerId, partnerName;
    int scopeAsks = 0, dateAsks = 0, pickAsks = 0;
    QString scopeCaption;
    QStringList messages, captions;

    ConsignAnswers()
        : m_hook([this](QDialog& d) {
              if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                  ++dateAsks;
                  dates->dtpStartDate->setDate(QDate::currentDate());
                  dates->dtpEndDate->setDate(QDate::currentDate());
                  return dates->btnOK->click();
              }
              if (auto* s = dynamic_cast<TfrmSelectCheckedType*>(&d)) {
                  ++scopeAsks;
                  scopeCaption = s->rbSome->text();
                  if (scope == Part)
                      s->rbSome->setChecked(true);
                  return (scope == Cancel ? s->cmdCancel : s->cmdEnsure)->click();
              }
              if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
                  ++pickAsks;
                  if (partnerId.isEmpty())
                      return pick->reject();
                  ycb::TBaseRecord rec;
                  rec.SelfID = partnerId;
                  rec.LongName = partnerName;
                  pick->Picked = {rec};
                  pick->Chosen = true;
                  return pick->accept();
              }
              if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                  messages << msg->Text();
                  captions << msg->windowTitle();
                  return msg->OkBtn->click();
              }
              if (m_hook.previous())
                  return m_hook.previous()(d);
              d.reject();
          })
    {
    }

private:
    ScopedModalHook m_hook;
};

class ConsignmentWindows : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("委托")));
        InstallMessageForms();
        md = posttest::seedAccountSet(*db, 2);
        db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("配件类")}}, &parts);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), parts, {{QStringLiteral("LongName"), u("机油")}}, &oil);
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        // Out to the agent: 4 of goods 0 at 10.00 and 3 oil at 20.00 (cost 5.00 each); 1 of goods
        // 0 settled for 10.00 and 1 back for 10.00. In from the principal: 5 of goods 1 at 8.00.
        ASSERT_EQ(bills->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}, {oil, 10, 5, 50}}).code, 0);
        ASSERT_EQ(bills->sendBill(151, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}, {oil, 3, 20, 60}}).code, 0);
        ASSERT_EQ(bills->sendBill(152, md.customer, QString(), {{md.goods[0], 1, 10, 10}}).code, 0);
        ASSERT_EQ(bills->sendBill(153, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 0, &returnBill).code, 0);
        ASSERT_EQ(bills->sendBill(155, md.supplier, md.warehouse, {{md.goods[1], 5, 8, 40}}).code, 0);
        RegisterMenuTargets();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        window->Timer1->stop();
    }

    void TearDown() override
    {
        LoginContext().UserID = QStringLiteral("00000");
        closeAll<TfrmBaseQueryForm>();
        window.reset();
        bills.reset();
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    template <class W>
    static QList<QPointer<W>> windows()
    {
        return querytest::windows<W>();
    }
    template <class W>
    static void closeAll()
    {
        querytest::closeAll<W>();
    }
    // The window of class W that `act` opened; null when none.
    template <class W>
    static W* opened(const std::function<void()>& act)
    {
        const auto before = windows<W>();
        act();
        QCoreApplication::processEvents();
        for (const auto& w : windows<W>())
            if (!before.contains(w))
                return w;
        return nullptr;
    }
    template <class W>
    W* openItem(const char* item)
    {
        return opened<W>([&] {
            QAction* a = window->FindItem(QLatin1String(item));
            ASSERT_TRUE(a && a->isEnabled()) << item;
            a->trigger();
        });
    }

    static QString cell(TfrmBaseQueryForm& w, int col, int row) { return querytest::cell(w, col, row); }
    static double num(TfrmBaseQueryForm& w, int col, int row) { return ParseFloat(cell(w, col, row)); }
    static int rowOf(TfrmBaseQueryForm& w, const QString& selfId, int linkCol = 1)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (!cell(w, 0, r).isEmpty() && w.MainGrid->LinkGrid()->Cells(linkCol, r) == selfId)
                return r;
        return -1;
    }
    static int filledRows(TfrmBaseQueryForm& w) { return querytest::filledRows(w); }
    static void press(TfrmBaseQueryForm& w, int row, Qt::Key key)
    {
        w.MainGrid->SetRow(row);
        int k = key;
        w.MainGridKeyDown(k);
        QCoreApplication::processEvents();
    }
    // The client's rights text with only `rights` granted.
    static void restrictRights(std::initializer_list<int> rights)
    {
        QString text(8000, QLatin1Char('0'));
        for (int f : rights)
            text[f * 7] = QLatin1Char('1');
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = text;
    }

    QTemporaryDir home;
    QByteArray savedHome;
    posttest::MasterData md;
    QString parts, oil;
    qint64 returnBill = 0;
    std::unique_ptr<posttest::BillClient> bills;
    std::unique_ptr<TfrmMainWindow> window;
};

// 委托库存状况: per goods what the agent holds (4 out - 1 settled - 1 back), the class row " ↓"
// summing the oil, Enter into the class and Esc back, and the show-mode filter.
TEST_F(ConsignmentWindows, ConsignedOutStockFromTheMenu)
{
    ConsignAnswers answers;
    TfrmQueryConsignmentStock* w = openItem<TfrmQueryConsignmentStock>("menu_bz_224");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("委托代销库存状况"));
    // The edition's goods columns follow the window's own.
    EXPECT_EQ(w->Columns[csCost].ColCaption, u("成本金额"));
    const int goods = rowOf(*w, md.goods[0]), cls = rowOf(*w, parts);
    ASSERT_GT(goods, 0);
    ASSERT_GT(cls, 0);
    EXPECT_EQ(filledRows(*w), 2);
    EXPECT_DOUBLE_EQ(num(*w, csQuantity, goods), 2);
    EXPECT_DOUBLE_EQ(num(*w, csAmount, goods), 20);
    EXPECT_DOUBLE_EQ(num(*w, csCost, goods), 10);
    EXPECT_EQ(cell(*w, csClient, goods), u("客户甲"));
    EXPECT_TRUE(cell(*w, 0, cls).endsWith(u(" ↓")));
    EXPECT_DOUBLE_EQ(num(*w, csAmount, cls), 60);
    press(*w, cls, Qt::Key_Return);
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, 1), oil);
    EXPECT_DOUBLE_EQ(num(*w, csQuantity, 1), 3);
    press(*w, 1, Qt::Key_Escape);
    EXPECT_EQ(filledRows(*w), 2);
    // Settle the rest of goods 0: "库存 =0的商品" keeps it alone, "库存<>0的商品" drops it.
    ASSERT_EQ(bills->sendBill(152, md.customer, QString(), {{md.goods[0], 2, 10, 20}}).code, 0);
    w->tbRefreshClick();
    QCoreApplication::processEvents();
    w->cmbShowMode->setCurrentIndex(2);
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, 1), md.goods[0]);
    w->cmbShowMode->setCurrentIndex(1);
    EXPECT_EQ(rowOf(*w, md.goods[0]), -1);
    EXPECT_GT(rowOf(*w, parts), 0);
    EXPECT_TRUE(answers.messages.isEmpty());
}

// 受托库存状况 without the cost right: no cost column and 结算金额 masked; the partner filter reloads
// only when the partner changed.
TEST_F(ConsignmentWindows, ConsignedInStockMasksAndThePartnerFilter)
{
    restrictRights({450});
    ConsignAnswers answers;
    TfrmQueryConsignmentStock* w = openItem<TfrmQueryConsignmentStock>("menu_bz_216");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("受托收货库存状况"));
    for (int i = 0; i < w->DefColCount; ++i)
        EXPECT_NE(w->Columns[size_t(i)].ColCaption, u("成本金额"));
    EXPECT_EQ(w->lblClient->text(), u("供 货 商："));
    const int row = rowOf(*w, md.goods[1]);
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(num(*w, csQuantity, row), 5);
    EXPECT_EQ(cell(*w, csAmount, row), u("..."));
    // A partner with nothing consigned empties the list; nothing chosen keeps that partner.
    answers.partnerId = md.customer;
    answers.partnerName = u("客户甲");
    w->EditClientButtonClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->ClientID, md.customer);
    EXPECT_EQ(filledRows(*w), 0);
    answers.partnerId.clear();
    w->EditClient->clear();
    w->EditClientButtonClick();
    EXPECT_EQ(w->ClientID, md.customer);
}

// 明细账 of a goods: the moves of the period with the balance after each worked back from the
// period end; after the return's red copy, 不显示红冲 hides both bills and the red ones show red.
TEST_F(ConsignmentWindows, LedgerRunningBalancesAndRedBills)
{
    ASSERT_EQ(bills->reverse(returnBill).code, 0);
    ConsignAnswers answers;
    TfrmQueryConsignmentStock* w = openItem<TfrmQueryConsignmentStock>("menu_bz_224");
    ASSERT_TRUE(w);
    const int goods = rowOf(*w, md.goods[0]);
    ASSERT_GT(goods, 0);
    EXPECT_DOUBLE_EQ(num(*w, csQuantity, goods), 3);
    TfrmQueryConsignmentStockDetail* d = opened<TfrmQueryConsignmentStockDetail>([&] {
        w->MainGrid->SetRow(goods);
        w->tbDetail->trigger();
    });
    ASSERT_TRUE(d);
    EXPECT_EQ(answers.dateAsks, 1);
    EXPECT_EQ(d->windowTitle(), u("委托代销库存明细"));
    EXPECT_EQ(d->EditWareInfoName->text(), u("商品1"));
    // 151 +4, 152 -1, 153 -1, its red copy +1.
    ASSERT_EQ(filledRows(*d), 4);
    const double qty[] = {4, -1, -1, 1}, balance[] = {4, 3, 2, 3}, amountBalance[] = {40, 30, 20, 30}, costBalance[] = {20, 15, 10, 15};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_DOUBLE_EQ(num(*d, clQuantity, r), qty[r - 1]);
        EXPECT_DOUBLE_EQ(num(*d, clQtyBalance, r), balance[r - 1]);
        EXPECT_DOUBLE_EQ(num(*d, clAmountBalance, r), amountBalance[r - 1]);
        EXPECT_DOUBLE_EQ(num(*d, clCostBalance, r), costBalance[r - 1]);
    }
    EXPECT_DOUBLE_EQ(ParseFloat(d->EditLift->text()), 0);
    EXPECT_EQ(d->MainGrid->GetRowFontColor(3), QColor(Qt::red));
    EXPECT_EQ(d->MainGrid->GetRowFontColor(1), QColor(Qt::black));
    d->ComboBoxSet->setCurrentIndex(1);
    ASSERT_EQ(filledRows(*d), 2);
    EXPECT_DOUBLE_EQ(num(*d, clQtyBalance, 2), 3);
}

// The ledger of a class row covers all its goods with one balance.
TEST_F(ConsignmentWindows, LedgerOfAClass)
{
    ConsignAnswers answers;
    TfrmQueryConsignmentStock* w = openItem<TfrmQueryConsignmentStock>("menu_bz_224");
    ASSERT_TRUE(w);
    const int cls = rowOf(*w, parts);
    ASSERT_GT(cls, 0);
    TfrmQueryConsignmentStockDetail* d = opened<TfrmQueryConsignmentStockDetail>([&] {
        w->MainGrid->SetRow(cls);
        w->tbDetail->trigger();
    });
    ASSERT_TRUE(d);
    ASSERT_EQ(filledRows(*d), 1);
    EXPECT_EQ(d->MainGrid->LinkGrid()->Cells(1, 1), oil);
    EXPECT_DOUBLE_EQ(num(*d, clQtyBalance, 1), 3);
}

// 委托客户查询: opening + delivered - settled - returned = unsettled per partner; the filters on the
// unsettled amount; 明细账 opens the partner's consignment ledger.
TEST_F(ConsignmentWindows, PartnerQueryFiguresAndItsLedger)
{
    ConsignAnswers answers;
    TfrmQueryEntrustSelClient* w = openItem<TfrmQueryEntrustSelClient>("menu_bz_222");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("委托代销客户资料查询"));
    EXPECT_EQ(w->DefColCount, int(ecColCount));
    const int row = rowOf(*w, md.customer, 3);
    ASSERT_GT(row, 0);
    EXPECT_EQ(filledRows(*w), 1);
    const struct {
        int col;
        double value;
    } figures[] = {{ecInit, 0}, {ecSend, 100}, {ecCheck, 10}, {ecQuit, 10}, {ecNotCheck, 80},
                   {ecSendCost, 35}, {ecQuitCost, 5}, {ecCheckCost, 5}, {ecNotCheckCost, 25}};
    for (const auto& f : figures)
        EXPECT_DOUBLE_EQ(num(*w, f.col, row), f.value) << f.col;
    w->cmbShowMode->setCurrentIndex(2);
    EXPECT_EQ(filledRows(*w), 0);
    w->cmbShowMode->setCurrentIndex(1);
    EXPECT_EQ(filledRows(*w), 1);
    TfrmQueryDetailAccountBook* ledger = opened<TfrmQueryDetailAccountBook>([&] {
        w->MainGrid->SetRow(row);
        w->tbDetail->trigger();
    });
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->Request.Kind, QLatin1Char('W'));
    EXPECT_EQ(ledger->Request.PartnerID, md.customer);
    EXPECT_FALSE(w->tbAnalyse->isVisible());
}

// 受托单位查询: supplier captions, no cost columns even with the cost right, and 结算明细.
TEST_F(ConsignmentWindows, ConsignedInPartnerQuery)
{
    ConsignAnswers answers;
    TfrmQueryEntrustSelClient* w = openItem<TfrmQueryEntrustSelClient>("menu_bz_214");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("受托收货供应商资料查询"));
    EXPECT_EQ(w->DefColCount, int(ecInitCost));
    EXPECT_EQ(w->MainGrid->Cells(ecName, 0), u("供应商名称"));
    const int row = rowOf(*w, md.supplier, 3);
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(num(*w, ecNotCheck, row), 40);
    ASSERT_TRUE(w->tbAnalyse->isVisible());
    TfrmQueryDetailAccountBook* ledger = opened<TfrmQueryDetailAccountBook>([&] {
        w->MainGrid->SetRow(row);
        w->tbAnalyse->trigger();
    });
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->Request.Kind, QLatin1Char('N'));
}

// 库存列表: the scope dialog (whole stock checked at first), the whole list and one class's, a
// cancelled dialog opening nothing, a partner without stock getting the kind's message; Enter on a
// list row asks the period and opens the goods' ledger.
TEST_F(ConsignmentWindows, CheckListsFromTheStockStatus)
{
    ConsignAnswers answers;
    TfrmQueryConsignmentStock* w = openItem<TfrmQueryConsignmentStock>("menu_bz_224");
    ASSERT_TRUE(w);
    const int cls = rowOf(*w, parts);
    w->MainGrid->SetRow(cls);
    TfrmQueryOutAccountStockChecked* whole = opened<TfrmQueryOutAccountStockChecked>([&] { w->tbQuery->trigger(); });
    ASSERT_TRUE(whole);
    EXPECT_EQ(answers.scopeCaption, u("部分盘点（配件类）"));
    EXPECT_EQ(whole->windowTitle(), u("委托业务库存盘点表"));
    EXPECT_EQ(whole->DefColCount, int(ocColCount));
    EXPECT_FALSE(whole->Label1->isVisible());
    ASSERT_EQ(filledRows(*whole), 2);
    const int g = rowOf(*whole, md.goods[0]);
    EXPECT_DOUBLE_EQ(num(*whole, ocQuantity, g), 2);
    EXPECT_DOUBLE_EQ(num(*whole, ocAmount, g), 20);
    answers.scope = ConsignAnswers::Part;
    TfrmQueryOutAccountStockChecked* part = opened<TfrmQueryOutAccountStockChecked>([&] {
        w->MainGrid->SetRow(cls);
        w->tbQuery->trigger();
    });
    ASSERT_TRUE(part);
    EXPECT_EQ(part->windowTitle(), u("委托业务库存盘点表【配件类】"));
    ASSERT_EQ(filledRows(*part), 1);
    EXPECT_EQ(part->MainGrid->LinkGrid()->Cells(1, 1), oil);
    TfrmQueryConsignmentStockDetail* ledger = opened<TfrmQueryConsignmentStockDetail>([&] { press(*part, 1, Qt::Key_Return); });
    ASSERT_TRUE(ledger);
    EXPECT_EQ(filledRows(*ledger), 1);
    answers.scope = ConsignAnswers::Cancel;
    EXPECT_FALSE(opened<TfrmQueryOutAccountStockChecked>([&] { w->tbQuery->trigger(); }));
    EXPECT_TRUE(answers.messages.isEmpty());
    // The supplier holds none of our goods.
    answers.scope = ConsignAnswers::Whole;
    w->ClientID = md.supplier;
    EXPECT_FALSE(opened<TfrmQueryOutAccountStockChecked>([&] { w->tbQuery->trigger(); }));
    EXPECT_EQ(answers.messages, QStringList{u("委托业务库存无商品！")});
    EXPECT_EQ(answers.captions, QStringList{u("商品盘点")});
}

// Kinds 4 and 5 in the check list: no amount columns; a ledger period without moves.
TEST_F(ConsignmentWindows, CheckListKindsAndAnEmptyLedger)
{
    ConsignAnswers answers;
    TfrmQueryOutAccountStockChecked* in = opened<TfrmQueryOutAccountStockChecked>(
        [&] { ShowOffBookStockCheck(QString(), QString(), QString(), QString(), 5, posttest::kCompany); });
    ASSERT_TRUE(in);
    EXPECT_EQ(in->DefColCount, int(ocAmount));
    EXPECT_EQ(in->windowTitle(), u("受托业务库存盘点表"));
    EXPECT_FALSE(ShowOffBookStockCheck(QString(), QString(), QString(), QString(), 4, posttest::kCompany));
    const QString before = QDate::currentDate().addDays(-3).toString(Qt::ISODate);
    EXPECT_EQ(ShowConsignmentStockDetail(449, QStringLiteral("1"), md.goods[0], QString(), before, before, u("商品1"), posttest::kCompany), 0);
    EXPECT_EQ(answers.messages, QStringList{u("数据库未能查询到符合条件的记录！")});
    EXPECT_TRUE(windows<TfrmQueryConsignmentStockDetail>().isEmpty());
}

// Without right 449 the menu refuses before any window; the sales delivery kind, which nothing
// posts to here, answers with the empty message.
TEST_F(ConsignmentWindows, RefusedAndEmpty)
{
    ConsignAnswers answers;
    restrictRights({450});
    QAction* a = window->FindItem(QStringLiteral("menu_bz_224"));
    ASSERT_TRUE(a);
    const auto before = windows<TfrmQueryConsignmentStock>();
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(windows<TfrmQueryConsignmentStock>(), before);
    EXPECT_EQ(answers.messages.size(), 1);
    LoginContext().UserID = QStringLiteral("00000");
    answers.messages.clear();
    ShowConsignmentStock(449, 4, QString());
    EXPECT_EQ(answers.messages, QStringList{u("商品信息记录数为零，请先添加商品信息！")});
}

// The scope dialog alone: confirmed at once means the whole stock; cancelled gives false.
TEST_F(ConsignmentWindows, CheckScopeDialog)
{
    ConsignAnswers answers;
    bool whole = false;
    EXPECT_TRUE(SelectCheckScope(u("机油"), whole));
    EXPECT_TRUE(whole);
    EXPECT_EQ(answers.scopeCaption, u("部分盘点（机油）"));
    answers.scope = ConsignAnswers::Part;
    EXPECT_TRUE(SelectCheckScope(u("机油"), whole));
    EXPECT_FALSE(whole);
    answers.scope = ConsignAnswers::Cancel;
    EXPECT_FALSE(SelectCheckScope(u("机油"), whole));
    EXPECT_TRUE(whole);
}

} // namespace consignwindowstest
