// The order bill window against an in-process server, driven as a user drives it: the header of
// each order type, an order typed from the menu's opener, stored and opened again, the checks
// with their messages, templates and copies, and an order whose goods a purchase receipt
// delivered, which is no longer stored again.
#include "bills/order/OrderBills.h"
#include "bills/framework/tests/StoredDraftFaults.h"
#include "bills/order/tests/OrderSteps.h"
#include "bills/order/uBill_OrderForm.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "controls/grid/GridCol.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "controls/print/PrintTypes.h"
#include "controls/print/ReportRender.h"
#include "masterdata/select/uSelectBasic.h"
#include "bills/trade/tests/TradeFixture.h"
#include "core/server/DataModule.h"
#include "forms/BillMessageBox.h"
#include "forms/EditInputBox.h"
#include "bills/entry/checks/uEditBillDefaultConfig.h"
#include "core/login/Settings.h"
#include "core/login/AppInfo.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "core/util/DateUtils.h"
#include "forms/BaseForm.h"
#include "forms/LookSettings.h"
#include "wire/Channel.h"
#include "wire/Message.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QCheckBox>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace tradetest;

namespace {

// A session of the in-process server whose connection breaks once a chosen call has been
// carried out, before its reply comes back, as a link that drops in the middle of a save.
class OrderWindowDropEndpoint : public wire::Endpoint {
public:
    // Takes ownership of the real session. The predicate is asked with the dispatch number of a
    // call and may count as it goes: the save test hands in one that lowers a counter on a match,
    // so how often it is asked matters as much as what it returns.
    OrderWindowDropEndpoint(std::unique_ptr<wire::Endpoint> inner, std::function<bool(int disp)> dropAfter)
        : m_inner(std::move(inner)), m_dropAfter(std::move(dropAfter))
    {
    }
    // Reads the same bytes twice: first through its own frame reader to see which calls are in
    // them, then unchanged into the wrapped session. One receive may carry several frames or part
    // of one. A frame still incomplete stays in m_reader and is looked at when its remaining bytes
    // arrive, so a call split over two receives is still recognised once.
    QByteArray receive(const QByteArray& bytes, bool* closed) override
    {
        // After the break there is no inner session left. Later bytes get an empty reply with
        // closed set, so the client sees a dead link and has to connect again to get a new
        // session.
        if (!m_inner) {
            *closed = true;
            return {};
        }
        // The reader must be fed before the inner session runs, because the decision to drop is
        // taken from the request and not from the reply.
        m_reader.append(bytes);
        bool drop = false;
        QByteArray payload;
        while (m_reader.next(&payload) == wire::FrameReader::Status::Frame) {
            const wire::Request r = wire::Request::decode(payload);
            // The short circuits keep a counting predicate exact. Requests of another kind than
            // Call do not reach it, and once a frame of this batch has asked for the drop, the
            // frames after it are not counted.
            drop = drop || (r.kind == wire::Request::Kind::Call && m_dropAfter(r.disp));
        }
        // The inner session gets the bytes even when the drop is already decided. The server has
        // therefore carried out the call and only its reply is lost. Returning before this line
        // would test a request that was never received.
        QByteArray reply = m_inner->receive(bytes, closed);
        if (!drop)
            return reply;
        m_inner.reset(); // the session ends here, as the server sees a lost connection
        *closed = true;
        return {};
    }

private:
    std::unique_ptr<wire::Endpoint> m_inner;
    std::function<bool(int)> m_dropAfter;
    // Holds the tail of an unfinished frame between receives, so it has to live as long as the
    // endpoint and cannot be a local of receive().
    wire::FrameReader m_reader;
};

// The fixture notes two things a test changes, the windows it opens and the system parameters it
// sets, and undoes both in TearDown. Tests in the later namespaces of the document use the same
// fixture, so a new way of opening a window or setting a parameter has to go through these lists
// as well.
class OrderWindowTest : public TradeFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside startTrade only leaves that function; the macro passes it on so
        // SetUp stops here too. GoogleTest then skips the test body but still runs TearDown, which
        // therefore has to work with both lists empty.
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraDD0051")));
        InstallOrderBills();
    }

    void TearDown() override
    {
        // The windows go first, while the account set and the server session behind them still
        // exist. The base TearDown comes last for the same reason: the parameter rows below are
        // deleted through its database.
        ordersteps::closeOrders(orderWindows);
        // The session's parameter cache outlives the account set: the next test starts without them.
        if (!params.isEmpty()) {
            // A parameter set twice in a test is listed twice. Its second DELETE finds no row and
            // does no harm.
            for (const QString& name : params)
                db->exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = '%1'").arg(name));
            LoadSysParams();
        }
        TradeFixture::TearDown();
    }

    // Through the bill opener, as the menu items and the lists open a bill.
    TfrmBillOrderForm* openOrder(int type, int id = 0, QChar state = QLatin1Char('B'), QChar mode = QLatin1Char('E'))
    {
        // The defaults open a new order: id 0, state 'B', mode 'E'. A stored order is asked for
        // with the same mode, and the window itself may fall back to 'I' when it may not be
        // changed. The window list is handed along for TearDown; tests that call OpenOrderBill
        // directly add their window themselves.
        return ordersteps::openOrder(orderWindows, type, id, state, mode);
    }

    static void typeCell(TfrmBillOrderForm& f, int row, int col, const QString& text) { ordersteps::typeCell(f, row, col, text); }

    static void orderRow(TfrmBillOrderForm& f, int row, const QString& code, const QString& qty, const QString& price)
    {
        ordersteps::orderRow(f, row, code, qty, price);
    }

    // 保存 or 存模版; the texts of the messages shown.
    static QStringList press(QAction* item, QStringList answers = {})
    {
        // The answers must be in place before the trigger, since a message comes up while the
        // command is still running. The collected texts are returned after it; an empty list means
        // that no message was shown, which is how the tests recognise a save that went through.
        ScopedMessageAnswers shown(std::move(answers));
        item->trigger();
        return shown.texts();
    }

    void setParam(const QString& name, const QString& value)
    {
        // Writes the row straight into the database and then reloads the client's cache, because
        // the windows read the cached values. REPLACE lets a test set the same parameter again
        // without an error.
        db->exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFH(SubName, SubValue, Description) VALUES('%1', '%2', '')").arg(name, value));
        LoadSysParams();
        params << name;
    }

    qint64 lastOrder(int type, int draft = 0)
    {
        // Takes the highest BillID as the latest order, or 0 when the type has none, so "greater
        // than 0" reads as "something was stored". Draft 0 finds orders and 8 finds templates. An
        // order stored over itself gives the same number again.
        return one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABJ WHERE BillType = %1 AND Draft = %2").arg(type).arg(draft))
            .toLongLong();
    }

    // What an order must never touch.
    QString books()
    {
        // Joins three row counts and one quantity sum into a text such as 0|0|0|0.0, so a test can
        // take it before and after a save and compare it in one step. A posting that adds a row to
        // the first three tables or changes the stock total changes the text.
        return QStringList{one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toString(),
                           one(QStringLiteral("SELECT COUNT(*) FROM SRV_StockMove")).toString(),
                           one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")).toString(),
                           one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY")).toString()}
            .join(QLatin1Char('|'));
    }

    // The administrator keeps few rights in the pharmacy profiles: an operator holding them all.
    void loginClerkWithEveryRight()
    {
        // insert() gives back the new row's id, which is used below as the person of the operator
        // row, as the login name and as the user of the session.
        const QString clerk = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E09"}, {"LongName", "录单员"}});
        // The statement is bound rather than put together as text, so neither the password hash
        // nor the long rights text needs quoting.
        store::Stmt op(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        // Rights are one character each, seven in a row for a bill type. For the highest type used
        // here, 300, the last index is 300 * 7 + 6 = 2106, so 8000 characters cover the types of
        // these tests.
        op.bindAll({clerk, store::hashPassword(QStringLiteral("pw")), QString(8000, QLatin1Char('1'))});
        op.step();
        ASSERT_TRUE(op.error().isEmpty()) << op.error().toStdString();
        ASSERT_EQ(LoginOperator(clerk, QStringLiteral("pw")), 0);
        // The session context is filled by hand after the login call succeeded. The client checks
        // its rights in LoginContext(), so the same rights text goes there as into the operator
        // row. Callers wrap this function in ASSERT_NO_FATAL_FAILURE, since its own ASSERTs only
        // leave the function.
        LoginContext().UserID = clerk;
        LoginContext().RightsText = QString(8000, QLatin1Char('1'));
    }

    // QPointer becomes null when a window is destroyed, so a window that closed during the test
    // leaves an empty entry and no dangling pointer for TearDown.
    QList<QPointer<TfrmBillOrderForm>> orderWindows;
    // Names of the parameters written by setParam, which TearDown deletes again.
    QStringList params;
};

TEST_F(OrderWindowTest, HeaderFollowsTheBillType)
{
    // The two rates differ on purpose, so the table below can tell which one a type takes: 13 for
    // the sales side (107, 114, 220), 9 for the purchase side (105, 106, 111). The shop request
    // and the stock-taking sheet take neither and show 0.
    setParam(QStringLiteral("SaleDefaultTaxRate"), QStringLiteral("13"));
    setParam(QStringLiteral("BuyDefaultTaxRate"), QStringLiteral("9"));
    const struct {
        int type;
        const char* caption;
        const char* partner; // empty: no partner edit
        bool stock;
        bool prepaid;
        const char* carriage; // empty: no freight edit
        const char* dateLabel;
        const char* taxRate;
    } cases[] = {
        {105, "进货询价单", "供货单位", true, false, "", "交货日期", "9"},
        {106, "进货计划单", "供货单位", true, false, "", "交货日期", "9"},
        {107, "销售报价单", "购买单位", true, false, "", "交货日期", "13"},
        {111, "进货订货单", "供货单位", true, true, "运输费用", "交货日期", "9"},
        {114, "销售订货单", "购买单位", true, true, "代垫运费", "交货日期", "13"},
        {220, "配送计划单", "购买单位", true, false, "", "交货日期", "13"},
        {221, "门店请货单", "请货门店", false, false, "", "交货日期", "0"},
        {300, "库存盘点单", "", true, false, "", "盘点日期", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmBillOrderForm* f = openOrder(c.type);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        // isHidden() asks for the widget's own hidden state. isVisible() would also be false when
        // merely a parent is not shown, and the check would then depend on how the window is
        // displayed.
        EXPECT_EQ(!f->Client_Edit->isHidden(), *c.partner != 0);
        if (*c.partner)
            EXPECT_EQ(f->Label_Supplier->text(), QString::fromUtf8(c.partner));
        EXPECT_EQ(!f->stock_edit->isHidden(), c.stock);
        EXPECT_EQ(!f->money_edit->isHidden(), c.prepaid);
        EXPECT_EQ(!f->cbxCheckOver->isHidden(), c.prepaid);
        EXPECT_EQ(!f->edtCarriage->isHidden(), *c.carriage != 0);
        if (*c.carriage)
            EXPECT_EQ(f->lblCarriage->text(), QString::fromUtf8(c.carriage));
        EXPECT_EQ(f->Label7->text(), QString::fromUtf8(c.dateLabel));
        EXPECT_EQ(f->edt_DefTaxRate->text(), QString::fromUtf8(c.taxRate));
        EXPECT_EQ(f->OpenMode, QLatin1Char('E'));
        EXPECT_EQ(f->BillID, 0);
        // A new bill is to be delivered after the parameter's days.
        EXPECT_EQ(f->Edit_ToDate->text(), f->edtBillDate->text());
    }
    // Set after the loop, since the loop expects both dates to be equal. The window is opened
    // afterwards so that it starts with the new value.
    setParam(QStringLiteral("OrderAddDate"), QStringLiteral("3"));
    TfrmBillOrderForm* later = openOrder(114);
    ASSERT_TRUE(later);
    // The expected date is worked out from the bill date the window shows: a bill of 2030-01-30
    // would be due on 2030-02-02. Going through the date type takes care of the end of the month.
    EXPECT_EQ(later->Edit_ToDate->text(), DateToText(ParseDateText(later->edtBillDate->text()).addDays(3)));
}

// With 价格跟踪 ticked by hand (the set leaves it unticked as the order opens) a new line takes the
// customer's last price of the goods; unticked, the line keeps the price its goods give it.
TEST_F(OrderWindowTest, TickedPriceTrackingTakesTheCustomersLastPrice)
{
    // The tracked price below is kept per goods, customer and unit, so its row is written with the
    // unit of the goods; IFNULL gives an empty text for goods without one.
    const QString unit = one(QStringLiteral("SELECT IFNULL(UnitID, '') FROM AAAAAFT WHERE SelfID = '%1'").arg(goods[0])).toString();
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO SRV_PriceTrack(WareID, ClientID, UnitID, Side, Price) VALUES('%1', '%2', '%3', 2, 7.25)")
                             .arg(goods[0], customer, unit)));
    // Keeps the price of the unticked pass until after the loop. There it shows that the goods'
    // own price is not 7.25 anyway, without which the ticked pass would prove nothing.
    QString untracked;
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        TfrmBillOrderForm* f = openOrder(114);
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->cbxPricePursue->isChecked());
        // The customer is picked before the goods code is entered, because the price is looked up
        // for that customer while the row is being filled.
        pick(f->Client_Edit, QStringLiteral("C01"));
        f->cbxPricePursue->setChecked(ticked);
        ordersteps::codeIntoRow(*f, 1, goodsCode(0));
        if (!ticked)
            untracked = f->Cell(ordcol::Price, 1);
        else
            EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::Price, 1)), 7.25);
    }
    EXPECT_NE(ParseFloat(untracked), 7.25);
}

TEST_F(OrderWindowTest, SalesOrderIsStoredWithoutMovingStockAndOpensAgainAsStored)
{
    // Taken before the window is even opened, so the comparison after the save covers opening,
    // typing and storing.
    const QString before = books();
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    EXPECT_EQ(f->ClientID, customer);
    EXPECT_EQ(f->StockID, warehouse);
    orderRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("10"));
    orderRow(*f, 2, goodsCode(1), QStringLiteral("2"), QStringLiteral("5"));
    // The amount follows from the typed cells before anything is saved: 3 * 10 = 30.
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::Amount, 1)), 30);
    f->Preferential_Edit->setText(QStringLiteral("1.5"));
    f->comment_edit->setText(QStringLiteral("月底前送到"));
    f->Edit_ToDate->setText(QStringLiteral("2030-01-31"));
    EXPECT_EQ(press(f->tbSave), QStringList());
    // A stored order stands even when the connection drops right after the save.
    DataModule1->ComConnect.Close();
    // Closing ends the session that did the save. Had the order been left in an unfinished
    // transaction there, it would be gone now and the reads below would find nothing.
    ASSERT_TRUE(DataModule1->Reconnect(false));

    const qint64 id = lastOrder(114);
    ASSERT_GT(id, 0);
    // One text of partner, warehouse, memo and delivery date checks four header fields at once. In
    // SQL a NULL in one of them makes the whole text NULL, so a missing field fails the comparison
    // as well.
    EXPECT_EQ(one(QStringLiteral("SELECT ClientID || '|' || StockID || '|' || Memo || '|' || ToDate FROM AAAAABJ WHERE BillID = %1").arg(id))
                  .toString(),
              QStringLiteral("%1|%2|月底前送到|2030-01-31").arg(customer, warehouse));
    // The inner SELECT sorts by BillDetailID so the joined text has the rows in the order they
    // were stored. Orientation 1001 picks the goods lines. The columns hold real numbers, which is
    // why 3 appears as 3.0.
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(WareID || ':' || Quantity || ':' || Price, ',') FROM (SELECT * FROM AAAAAAX "
                                 "WHERE BillID = %1 AND Orientation = 1001 ORDER BY BillDetailID)")
                      .arg(id))
                  .toString(),
              QStringLiteral("%1:3.0:10.0,%2:2.0:5.0").arg(goods[0], goods[1]));
    // The preferential amount is not a header column here but a detail row of its own with
    // Orientation 1011, which is why the query above has to filter the goods lines.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAAAX WHERE BillID = %1 AND Orientation = 1011").arg(id)).toDouble(), 1.5);
    EXPECT_EQ(books(), before) << "an order moves no stock and no money";
    // The window begins a new order of the same type.
    EXPECT_EQ(f->BillID, 0);
    EXPECT_EQ(f->BillType, 114);
    EXPECT_FALSE(f->RowHasWare(1));
    EXPECT_TRUE(f->Client_Edit->text().isEmpty());

    // Opened again: a stored sales order stands as agreed (option 94 off).
    TfrmBillOrderForm* view = openOrder(114, int(id));
    ASSERT_TRUE(view);
    // The window was asked for in mode 'E' and went to 'I' by itself, so the caller's mode is a
    // request and OpenMode tells what was granted.
    EXPECT_EQ(view->OpenMode, QLatin1Char('I'));
    EXPECT_EQ(view->Client_Edit->text(), QStringLiteral("客户甲"));
    EXPECT_EQ(view->Cell(ordcol::Code, 2), goodsCode(1));
    EXPECT_EQ(view->Cell(ordcol::Qty, 1), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(ParseFloat(view->Cell(ordcol::Delivered, 1)), 0);
    EXPECT_DOUBLE_EQ(ParseFloat(view->Preferential_Edit->text()), 1.5);
    EXPECT_EQ(view->Edit_ToDate->text(), QStringLiteral("2030-01-31"));
    EXPECT_FALSE(view->cbxCheckOver->isChecked());

    // With option 94 it can be changed and is stored over itself.
    option(94);
    // Opened anew after the option is set, since the earlier window has already settled on
    // viewing. Both windows now show the same order.
    TfrmBillOrderForm* edit = openOrder(114, int(id));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->OpenMode, QLatin1Char('E'));
    typeCell(*edit, 1, ordcol::Qty, QStringLiteral("4"));
    EXPECT_EQ(press(edit->tbSave), QStringList());
    EXPECT_EQ(lastOrder(114), id);
    // Together with the unchanged id this shows that the save replaced the order. A second header
    // row would mean it had been stored as a new one.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(Quantity, ',') FROM (SELECT Quantity FROM AAAAAAX WHERE BillID = %1 "
                                 "AND Orientation = 1001 ORDER BY BillDetailID)")
                      .arg(id))
                  .toString(),
              QStringLiteral("4.0,2.0"));
}

TEST_F(OrderWindowTest, ASaveWhoseConnectionDropsMidwayLeavesTheStoredOrderWhole)
{
    // Without this option a stored sales order opens in mode 'I', and the saves below could not be
    // tried on it.
    option(94);
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    orderRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("10"));
    orderRow(*f, 2, goodsCode(1), QStringLiteral("2"), QStringLiteral("5"));
    f->comment_edit->setText(QStringLiteral("原来的"));
    EXPECT_EQ(press(f->tbSave), QStringList());
    const qint64 id = lastOrder(114);
    ASSERT_GT(id, 0);
    // The text holds the memo and, for every detail row, its id with its quantity. Including
    // BillDetailID makes the check strict: rows deleted and written again with equal content would
    // have new ids and show up as a change. One arg() call fills both places of %1.
    const QString stored = QStringLiteral("SELECT (SELECT Memo FROM AAAAABJ WHERE BillID = %1) || '|' || (SELECT GROUP_CONCAT(BillDetailID || "
                                          "':' || Quantity, ',') FROM (SELECT * FROM AAAAAAX WHERE BillID = %1 ORDER BY BillDetailID))")
                               .arg(id);
    const QString before = one(stored).toString();
    // Row counts of both tables, for the new order further down, which has no id that could be
    // looked up after its failed save.
    const QString everything = QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABJ) || '|' || (SELECT COUNT(*) FROM AAAAAAX)");

    // From here the connection breaks after the chosen call of a save; the program connects again.
    int linesToGo = -1;
    // Each session opened from now on is wrapped, so the program's own reconnect after a drop gets
    // a counting endpoint too. The factory refers to a local variable of this test and has to be
    // replaced before the test ends.
    SetEmbeddedServerFactory([this, &linesToGo] {
        return std::make_unique<OrderWindowDropEndpoint>(srv->openInProcessSession(),
                                                         [&linesToGo](int disp) { return disp == 1007 && linesToGo-- == 0; });
    });
    // The connection already open was made without the wrapper; closing it and connecting again
    // puts the new factory to use.
    DataModule1->ComConnect.Close();
    ASSERT_TRUE(DataModule1->Reconnect(false));

    struct Case {
        const char* what;
        int linesBeforeTheDrop;
    };
    for (const Case& t : {Case{"after its first line", 0}, Case{"after its second line", 1}}) {
        SCOPED_TRACE(t.what);
        TfrmBillOrderForm* edit = openOrder(114, int(id));
        ASSERT_TRUE(edit);
        typeCell(*edit, 1, ordcol::Qty, QStringLiteral("7"));
        edit->comment_edit->setText(QStringLiteral("改了一半"));
        // Armed only now, after the order has been opened and changed, so the count begins with
        // the calls of this save.
        linesToGo = t.linesBeforeTheDrop;
        EXPECT_FALSE(press(edit->tbSave).isEmpty()) << "the failed save says so";
        EXPECT_EQ(one(stored).toString(), before);
        // No detail row may be left behind under a negative BillID, where the comparison above,
        // which looks at the order's own number, would not see it.
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID < 0")).toInt(), 0);
        // The window still holds unsaved changes. It is closed here so the next case starts from
        // the stored order and not from this edit.
        ordersteps::closeOrders(orderWindows);
    }

    // A new order whose connection drops after its first line leaves nothing behind.
    const QString all = one(everything).toString();
    TfrmBillOrderForm* fresh = openOrder(114);
    ASSERT_TRUE(fresh);
    pick(fresh->Client_Edit, QStringLiteral("C01"));
    orderRow(*fresh, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("10"));
    orderRow(*fresh, 2, goodsCode(1), QStringLiteral("1"), QStringLiteral("5"));
    // Two goods rows are entered and the drop comes after the first line call, so the save breaks
    // with one line sent and another still to come.
    linesToGo = 0;
    EXPECT_FALSE(press(fresh->tbSave).isEmpty());
    EXPECT_EQ(one(everything).toString(), all);

    // Saved again with the connection whole, and dropped right after: the new version stands.
    EXPECT_EQ(press(fresh->tbSave), QStringList());
    const qint64 made = lastOrder(114);
    // A different number shows that the order was stored as a new one and did not land on the
    // order of the earlier cases.
    EXPECT_NE(made, id);
    DataModule1->ComConnect.Close();
    ASSERT_TRUE(DataModule1->Reconnect(false));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = %1").arg(made)).toInt(), 2);
    // Puts back a plain factory, because the wrapped one refers to linesToGo, which ends with this
    // function.
    SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
}

// An activated order window is maximised again by the workstation's rule (windows kept
// maximised, or a screen narrower than 1024 pixels); otherwise it keeps the size it was given.
TEST_F(OrderWindowTest, AnActivatedWindowIsMaximisedByTheWorkstationsRule)
{
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    SetMainMdiArea(&area);
    // The look settings are shared by the whole program, so the value is kept here and written
    // back at the end.
    const bool saved = LookSettings().AutoMaxWindows;
    ASSERT_TRUE(ycb::bills::OpenBillByType(nullptr, 114, 0, QLatin1Char('B'), QLatin1Char('E'), 0, {}));
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow* sub = area.subWindowList().first();
    auto* f = qobject_cast<TfrmBillOrderForm*>(sub->widget());
    ASSERT_TRUE(f);
    // Opened through the general opener and not through the fixture's, so the window has to be
    // listed for closing by hand.
    orderWindows << QPointer<TfrmBillOrderForm>(f);
    // On a narrow screen the window is maximised whatever the setting says. The expectation below
    // includes this, so the test gives the same verdict on a small test display.
    const bool narrow = QGuiApplication::primaryScreen()->geometry().width() < 1024;
    for (bool keepMaximised : {true, false}) {
        SCOPED_TRACE(keepMaximised);
        LookSettings().AutoMaxWindows = keepMaximised;
        // Back to normal size before each pass. Otherwise the window maximised in the first pass
        // would still be so in the second, where the setting is off.
        sub->showNormal();
        ASSERT_FALSE(sub->isMaximized());
        QEvent activate(QEvent::WindowActivate);
        // The event is sent straight to the form and handled before the call returns, so the test
        // does not depend on a window manager activating anything.
        QCoreApplication::sendEvent(f, &activate);
        EXPECT_EQ(sub->isMaximized(), keepMaximised || narrow);
    }
    LookSettings().AutoMaxWindows = saved;
    // The order window sits inside the local area. It is closed and the program's pointer to the
    // area is cleared before the area itself is destroyed at the end of the test.
    ordersteps::closeOrders(orderWindows);
    SetMainMdiArea(nullptr);
}

TEST_F(OrderWindowTest, AnOrderDeliveredByAReceiptIsNotStoredAgain)
{
    option(94);
    TfrmBillOrderForm* f = openOrder(111);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    orderRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("8"));
    EXPECT_EQ(press(f->tbSave), QStringList());
    const qint64 order = lastOrder(111);
    ASSERT_GT(order, 0);
    // Ordering 10 pieces leaves the stock total at 0; the goods arrive only with the receipt
    // below.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY")).toDouble(), 0);

    // The receipt takes the order's open lines and delivers 6 of the 10.
    TfrmBillSellBuy* in = open(112);
    ASSERT_TRUE(in);
    header(*in, QStringLiteral("S01"));
    {
        const QStringList shown = ordersteps::takeAllOpenLines(in->SourceBillItem(103));
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    }
    // The receipt's first row must know the order it came from. Without this link the delivered
    // quantity could not be written back, and the rest of the test would fail for a less obvious
    // reason.
    ASSERT_EQ(in->BillRows[1].SourceMasterID, order);
    type(*in, 1, sbcol::Qty, QStringLiteral("6"));
    {
        ScopedMessageAnswers answers;
        in->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    // Posting the receipt wrote its 6 pieces onto the order's line, although the order itself was
    // not opened or saved.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ToQuantity FROM AAAAAAX WHERE BillID = %1").arg(order)).toDouble(), 6);

    // The order shows what arrived and refuses to be stored again; the server keeps its lines.
    TfrmBillOrderForm* again = openOrder(111, int(order));
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(ParseFloat(again->Cell(ordcol::Delivered, 1)), 6);
    typeCell(*again, 1, ordcol::Qty, QStringLiteral("20"));
    // Option 94 is on, so the order may in principle be changed. The refusal therefore comes from
    // the delivered quantity and not from the rule for stored orders.
    EXPECT_EQ(press(again->tbSave), QStringList{QStringLiteral("已经被引用过，有到货数量，不能修改!")});
    // The typed 20 stayed in the window; the table still has the ordered 10.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Quantity FROM AAAAAAX WHERE BillID = %1").arg(order)).toDouble(), 10);
    EXPECT_EQ(again->BillID, int(order));
}

// An order stored before and saved again that the server cannot finish (a line it refuses, old
// lines it will not set aside) stays as it was stored, in every order family (orders, quotations,
// plans, the stock-taking sheet): the message says the save failed and the stored order is
// unchanged, and the order stores the change once the fault is gone.
TEST_F(OrderWindowTest, AStoredOrderWhoseSaveTheServerCannotFinishStaysAsStored)
{
    using billtest::StoredSaveFault;
    option(94);
    // The row ids are part of the text, so a save that removed the old lines and wrote equal ones
    // would count as a change.
    const QString lines = QStringLiteral("SELECT GROUP_CONCAT(BillDetailID || ':' || WareID || ':' || Quantity, ',') FROM (SELECT * FROM AAAAAAX "
                                         "WHERE BillID = %1 AND Orientation = 1001 ORDER BY BillDetailID)");
    const struct {
        int type;
        const char* partner;
    } families[] = {{114, "C01"}, {107, "C01"}, {111, "S01"}, {106, "S01"}, {300, "C01"}};
    for (const auto& t : families)
        for (const StoredSaveFault fault : {StoredSaveFault::RefusedLine, StoredSaveFault::LinesStay}) {
            SCOPED_TRACE(std::to_string(t.type) + " " + billtest::faultName(fault));
            TfrmBillOrderForm* f = openOrder(t.type);
            ASSERT_TRUE(f);
            // Hidden edits are passed over. The stock-taking sheet shows no partner, so the
            // partner given for type 300 in the table is not used.
            if (!f->Client_Edit->isHidden())
                pick(f->Client_Edit, QString::fromLatin1(t.partner));
            if (!f->stock_edit->isHidden())
                pick(f->stock_edit, QStringLiteral("K01"));
            orderRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("10"));
            ASSERT_EQ(press(f->tbSave), QStringList());
            const qint64 id = lastOrder(t.type);
            ASSERT_GT(id, 0);
            const QString stored = one(lines.arg(id)).toString();
            // The fault is tried on a second window that loaded the stored order, because only a
            // bill with a number of its own is stored over old lines.
            TfrmBillOrderForm* edit = openOrder(t.type, int(id));
            ASSERT_TRUE(edit);
            typeCell(*edit, 1, ordcol::Qty, QStringLiteral("4"));
            // The save is passed in as a function so the helper can run it while the fault is in
            // force. SaveOrderBill is called directly here; the later save, with the fault gone,
            // goes through the button.
            const QStringList said = billtest::failedStoredSave(*db, fault, int(id), goods[0], [edit] { return edit->SaveOrderBill(0); }, true);
            billtest::expectSaysTheStoredBillStands(fault, said, QStringLiteral("已存的单据没有改变"));
            EXPECT_EQ(one(lines.arg(id)).toString(), stored);
            // After the failure the window must still be tied to the stored order. If it had lost
            // the number, the next save would make a second order.
            EXPECT_EQ(edit->BillID, int(id));
            // The same window stores its change of 3 to 4 without retyping, so the failed save
            // kept what the user had entered.
            EXPECT_EQ(press(edit->tbSave), QStringList());
            EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Quantity FROM AAAAAAX WHERE BillID = %1 AND Orientation = 1001").arg(id)).toDouble(), 4);
            ordersteps::closeOrders(orderWindows);
        }
}

TEST_F(OrderWindowTest, ChecksRefuseWithTheirMessagesAndStoreNothing)
{
    struct Case {
        const char* what;
        int type;
        std::function<void(TfrmBillOrderForm&)> fill;
        bool templateSave;
        QString message;
    };
    // Builds a fill step for a given quantity. The inner function keeps its own copy of the text,
    // since it is called long after this one has returned. The cases start from an order that is
    // complete and spoil one thing, so the message can only come from that.
    auto partnerAndRow = [this](const QString& qty) {
        return [this, qty](TfrmBillOrderForm& f) {
            pick(f.Client_Edit, QStringLiteral("C01"));
            pick(f.stock_edit, QStringLiteral("K01"));
            orderRow(f, 1, goodsCode(0), qty, QStringLiteral("5"));
        };
    };
    const QList<Case> cases{
        {"no partner", 114, [this](TfrmBillOrderForm& f) { orderRow(f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("5")); },
         false, QStringLiteral("必须输入往来单位!")},
        {"quantity 0", 114, partnerAndRow(QStringLiteral("0")), false, QStringLiteral("第 1 行录入错误!")},
        {"no rows", 114, [this](TfrmBillOrderForm& f) { pick(f.Client_Edit, QStringLiteral("C01")); }, false,
         QStringLiteral("没有有效数据!")},
        {"bad delivery date", 114,
         [&](TfrmBillOrderForm& f) {
             // The filler is built and called at once, then the date is overwritten with a day
             // that does not exist, 2030-02-30.
             partnerAndRow(QStringLiteral("1"))(f);
             f.Edit_ToDate->setText(QStringLiteral("2030-02-30"));
         },
         false, QStringLiteral("输入日期错误！")},
        {"stock-taking without warehouse", 300,
         [this](TfrmBillOrderForm& f) { orderRow(f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("5")); }, false,
         QStringLiteral("必须输入盘点仓库!")},
        {"tax rate of 100", 107,
         [&](TfrmBillOrderForm& f) {
             // The order is complete except for the rate. 100 is the first value refused, as the
             // message asks for less than 100.
             partnerAndRow(QStringLiteral("1"))(f);
             typeCell(f, 1, ordcol::TaxRate, QStringLiteral("100"));
         },
         false, QStringLiteral("第 1 行录入错误,税率必须小于100!")},
        {"completed order", 114,
         [&](TfrmBillOrderForm& f) {
             // The order is filled correctly before it is ticked as completed, so no earlier check
             // can answer in place of this one.
             partnerAndRow(QStringLiteral("1"))(f);
             f.cbxCheckOver->setChecked(true);
         },
         false, QStringLiteral("这张订单已经完成，不能修改！")},
        {"template without goods", 106, [](TfrmBillOrderForm&) {}, true, QStringLiteral("表格无有效数据!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillOrderForm* f = openOrder(c.type);
        ASSERT_TRUE(f);
        c.fill(*f);
        const QStringList shown = press(c.templateSave ? f->tbDraft : f->tbSave);
        // value(0) gives an empty text when no message came, so a missing refusal is reported as a
        // difference and does not read past the end of the list.
        EXPECT_EQ(shown.value(0), c.message);
        // The whole tables must be empty, not just this type. This is why the stock-taking order
        // that does get stored comes after the loop.
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")).toInt(), 0);
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX")).toInt(), 0);
    }
    // A stock-taking list takes rows of quantity 0.
    TfrmBillOrderForm* count = openOrder(300);
    ASSERT_TRUE(count);
    pick(count->stock_edit, QStringLiteral("K01"));
    // The same quantity 0 is refused on a sales order in the table above. On a stock-taking sheet
    // it is a valid count, and the row here has no price either.
    orderRow(*count, 1, goodsCode(0), QStringLiteral("0"), QString());
    EXPECT_EQ(press(count->tbSave), QStringList());
    EXPECT_GT(lastOrder(300), 0);
}

TEST_F(OrderWindowTest, TemplateIsKeptWhenAnOrderIsMadeFromItsCopy)
{
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    // A template needs goods, nothing more.
    orderRow(*f, 1, goodsCode(2), QStringLiteral("5"), QStringLiteral("12"));
    EXPECT_EQ(press(f->tbDraft), QStringList{QStringLiteral("草稿保存成功！")});
    // Templates lie in the same table as orders and differ by Draft 8, so the plain lastOrder(114)
    // does not find this one.
    const qint64 tpl = lastOrder(114, 8);
    ASSERT_GT(tpl, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT LineState FROM AAAAAAX WHERE BillID = %1").arg(tpl)).toInt(), 8);

    TfrmBillOrderForm* stored = openOrder(114, int(tpl));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lblAuditingPic->text(), QStringLiteral("模版"));

    // 模版开单: the copy loads the template, shows no stamp and is stored as a new order.
    TfrmBillOrderForm* copy = OpenOrderBill(114, int(tpl), QLatin1Char(' '), QLatin1Char('C'));
    ASSERT_TRUE(copy);
    orderWindows << QPointer<TfrmBillOrderForm>(copy);
    // With the number 0 the next save creates an order; with the template's number it would
    // overwrite the template.
    EXPECT_EQ(copy->BillID, 0);
    EXPECT_EQ(copy->OpenMode, QLatin1Char('E'));
    EXPECT_FALSE(copy->lblAuditingPic->isVisible());
    EXPECT_EQ(copy->Cell(ordcol::Code, 1), goodsCode(2));
    // The template was stored without a partner. An order is refused without one, so it is chosen
    // now.
    pick(copy->Client_Edit, QStringLiteral("C01"));
    EXPECT_EQ(press(copy->tbSave), QStringList());
    const qint64 order = lastOrder(114);
    ASSERT_GT(order, 0);
    EXPECT_NE(order, tpl);
    // The template still has its one line, so the lines were copied and not moved to the order.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillID = %1").arg(tpl)).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT Quantity FROM AAAAAAX WHERE BillID = %1").arg(order)).toDouble(), 5);
}

TEST_F(OrderWindowTest, ClosingWithGoodsAsksAndCancelKeepsTheWindow)
{
    TfrmBillOrderForm* f = openOrder(107);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    orderRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("3"));
    int asked = 0;
    // Makes a hook that clicks the given button, passed as a pointer to member. It comes back in a
    // unique_ptr so the block that asked for it decides how long it works: one block cancels, the
    // next one saves.
    auto answer = [&](QPushButton* TfrmBillMessageBox::*button) {
        return std::make_unique<ScopedModalHook>([&asked, button](QDialog& d) {
            if (auto* box = qobject_cast<TfrmBillMessageBox*>(&d)) {
                ++asked;
                (box->*button)->click();
            }
        });
    };
    {
        auto hook = answer(&TfrmBillMessageBox::bbCancel);
        // The question runs inside close(), which returns false when it is cancelled. The hook
        // must therefore exist before the call.
        EXPECT_FALSE(f->close());
    }
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f->isVisible());
    {
        auto hook = answer(&TfrmBillMessageBox::bbSaveBill);
        ScopedMessageAnswers none;
        // With the save button the order is stored first and the window closes then. The answer
        // object collects messages the save might show.
        EXPECT_TRUE(f->close());
    }
    // Counted over both attempts: one question per close, and no second one after the save.
    EXPECT_EQ(asked, 2);
    EXPECT_GT(lastOrder(107), 0);
}

} // namespace

namespace {

TEST_F(OrderWindowTest, AnOrderMadeFromAPlanCompletesThePlan)
{
    // The plan, typed and stored.
    TfrmBillOrderForm* plan = openOrder(106);
    ASSERT_TRUE(plan);
    pick(plan->Client_Edit, QStringLiteral("S01"));
    pick(plan->stock_edit, QStringLiteral("K01"));
    orderRow(*plan, 1, goodsCode(1), QStringLiteral("7"), QStringLiteral("3"));
    ASSERT_EQ(press(plan->tbSave), QStringList());
    const qint64 planId = lastOrder(106);
    ASSERT_GT(planId, 0);

    // The purchase order takes the plan's lines through 调单据 > 进货计划单.
    TfrmBillOrderForm* f = openOrder(111);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    QAction* item = f->SourceBillItem(102);
    ASSERT_TRUE(item && item->isVisible());
    // On a purchase order the item for source type 104 is there but hidden, so the test looks at
    // visibility and not at whether the item exists.
    EXPECT_FALSE(f->SourceBillItem(104)->isVisible());
    {
        const QStringList shown = ordersteps::takeAllOpenLines(item);
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    }
    ASSERT_EQ(f->BillRows[1].SelfID, goods[1]);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::Qty, 1)), 7);
    // The window remembers the numbers of the bills it took lines from.
    EXPECT_EQ(f->SourceBillIDs, QStringList{QString::number(planId)});
    // Taking the lines over does not complete the plan yet. An order given up at this point would
    // leave the plan open; the same field is 1 after the save below.
    EXPECT_EQ(one(QStringLiteral("SELECT UserOver FROM AAAAABJ WHERE BillID = %1").arg(planId)).toInt(), 0);
    EXPECT_EQ(press(f->tbSave), QStringList());
    const qint64 order = lastOrder(111);
    ASSERT_GT(order, 0);
    // The order's line points to the very line of the plan, not just to the plan. Both bills have
    // a single line, so the queries need no further condition.
    EXPECT_EQ(one(QStringLiteral("SELECT SourceDetailID FROM AAAAAAX WHERE BillID = %1").arg(order)).toLongLong(),
              one(QStringLiteral("SELECT BillDetailID FROM AAAAAAX WHERE BillID = %1").arg(planId)).toLongLong());
    // Storing the order completes the plan it was made from.
    EXPECT_EQ(one(QStringLiteral("SELECT UserOver FROM AAAAABJ WHERE BillID = %1").arg(planId)).toInt(), 1);
}

TEST_F(OrderWindowTest, StockWarningAsksBeforeAGoodsIsEntered)
{
    // 12 in stock through a purchase receipt.
    TfrmBillSellBuy* in = open(112);
    ASSERT_TRUE(in);
    header(*in, QStringLiteral("S01"));
    goodsRow(*in, 1, goodsCode(0), QStringLiteral("12"), QStringLiteral("8"));
    {
        ScopedMessageAnswers answers;
        in->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    // Switched on after the receipt is posted, so the receipt that brings the 12 pieces is entered
    // without warnings.
    option(34);
    struct Case {
        int type;
        // The cases are measured against the 12 in stock. An upper limit of 10 warns since 12 >
        // 10, a lower limit of 20 warns since 12 < 20, and a lower limit of exactly 12 does not,
        // so reaching the limit is still allowed.
        double up, down;
        QStringList answers; // empty: no warning expected
        bool entered;
    };
    const QList<Case> cases{
        {111, 10, 0, {QStringLiteral("mycancel")}, false}, // above the upper limit, not ignored
        {111, 10, 0, {QStringLiteral("myok")}, true},      // ignored
        {111, 0, 0, {}, true},                             // a limit of 0 never warns
        {114, 0, 20, {QStringLiteral("mycancel")}, false}, // below the lower limit
        {114, 0, 12, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(c.type).arg(c.up).arg(c.down).toStdString());
        // The old limits are deleted first, so each case finds exactly one row for the goods and
        // no limit of the case before it.
        db->exec(QStringLiteral("DELETE FROM AAAAAFE; INSERT INTO AAAAAFE(StockID, WareId, WarningUp, WarningDown) VALUES('%1', '%2', %3, %4)")
                     .arg(warehouse, goods[0])
                     .arg(c.up)
                     .arg(c.down));
        TfrmBillOrderForm* f = openOrder(c.type);
        ASSERT_TRUE(f);
        pick(f->stock_edit, QStringLiteral("K01"));
        f->MainGrid->SetRow(1);
        f->MainGrid->SetColByColIndex(ordcol::Code);
        // The code is put into the cell without leaving it. The Enter sent below is what looks up
        // the goods and raises the warning, before a quantity has been typed.
        f->MainGrid->SetGridCell(ordcol::Code, 1, goodsCode(0));
        ScopedMessageAnswers answers(c.answers);
        int key = Qt::Key_Return;
        f->MainGridKeyDown(key, Qt::NoModifier);
        EXPECT_EQ(answers.shown().size(), c.answers.size());
        if (!answers.shown().isEmpty())
            EXPECT_EQ(answers.shown().first().caption, QStringLiteral("库存报警"));
        // A cancelled warning must leave the row without goods; the code alone does not count as
        // an entry.
        EXPECT_EQ(f->RowHasWare(1), c.entered);
    }
}

TEST_F(OrderWindowTest, PreferentialAmountAndRatioFollowEachOther)
{
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    orderRow(*f, 1, goodsCode(0), QStringLiteral("4"), QStringLiteral("25"));
    // The ratio is worked out from the bill's total, so the totals are brought up to date before
    // the exit handlers are called: 4 * 25 = 100.
    f->SumBillTotals(f->MainGrid, f->BillRows);
    ASSERT_DOUBLE_EQ(f->TotalWithTax, 100);
    // The sign is dropped on leaving the edit: -20 becomes 20, and 20 of 100 gives the ratio 0.2.
    f->Preferential_Edit->setText(QStringLiteral("-20"));
    f->Preferential_EditExit();
    EXPECT_EQ(f->Preferential_Edit->text(), RoundByKindText(dkAmount, 20));
    EXPECT_DOUBLE_EQ(ParseFloat(f->edtPreferentialRate->text()), 0.2);
    // The other direction: 0.05 of 100 sets the amount to 5, replacing the 20. This 5 is what gets
    // stored.
    f->edtPreferentialRate->setText(QStringLiteral("0.05"));
    f->edtPreferentialRateExit();
    EXPECT_DOUBLE_EQ(ParseFloat(f->Preferential_Edit->text()), 5);
    EXPECT_EQ(press(f->tbSave), QStringList());
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAAAX WHERE Orientation = 1011")).toDouble(), 5);
    // A bill without total gets the ratio 0.
    f->Preferential_Edit->setText(QStringLiteral("3"));
    // The save above emptied the window, so the total is 0 here. The handler has to give 0 for the
    // ratio and not divide 3 by it.
    f->Preferential_EditExit();
    EXPECT_EQ(f->edtPreferentialRate->text(), QStringLiteral("0"));
}

} // namespace

namespace {

TEST_F(OrderWindowTest, OpenModesOfAStoredQuotation)
{
    TfrmBillOrderForm* f = openOrder(107);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    orderRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("6"));
    ASSERT_EQ(press(f->tbSave), QStringList());
    const int id = int(lastOrder(107));
    ASSERT_GT(id, 0);

    struct Case {
        char mode;
        bool stays;
        char openMode;
    };
    // The third field is the mode the window ends up in: 'D' is shown like 'I'. For 'G' no window
    // comes back, and its last value is not looked at because the loop goes on before that.
    for (const Case& c : {Case{'E', true, 'E'}, Case{'I', true, 'I'}, Case{'D', true, 'I'}, Case{'G', false, 0}}) {
        SCOPED_TRACE(c.mode);
        TfrmBillOrderForm* w = OpenOrderBill(107, id, QLatin1Char('B'), QLatin1Char(c.mode));
        EXPECT_EQ(w != nullptr, c.stays);
        if (!w)
            continue;
        orderWindows << QPointer<TfrmBillOrderForm>(w);
        EXPECT_EQ(w->OpenMode, QLatin1Char(c.openMode));
        EXPECT_EQ(w->Cell(ordcol::Qty, 1), QStringLiteral("2"));
        // A stored quotation stays editable without option 94; only orders stand as agreed.
        EXPECT_EQ(w->MainGrid->ReadOnly(), c.openMode == 'I');
    }

    // 'T' loads, then stores without asking when its timer closes the window.
    QPointer<TfrmBillOrderForm> timed = OpenOrderBill(107, id, QLatin1Char('B'), QLatin1Char('T'));
    ASSERT_TRUE(timed);
    EXPECT_EQ(timed->OpenMode, QLatin1Char('T'));
    {
        ScopedMessageAnswers none;
        // Waiting keeps the event loop running, which the window's timer needs. The wait ends as
        // soon as the window is hidden or gone, and at the latest after 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return timed.isNull() || !timed->isVisible(); }, 20000));
        EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join(u'|').toStdString();
    }
    // The quotation was stored once by hand and once by the timer. The field stands at 1, so it
    // counts the saves after the first.
    EXPECT_EQ(one(QStringLiteral("SELECT SaveTimes FROM AAAAABJ WHERE BillID = %1").arg(id)).toInt(), 1);

    // A bill deleted meanwhile: the message, and no window.
    ASSERT_EQ(ResultCode(CallServer(1062, {GetUserID(), GetCompanyID(), id, 0})), 0);
    ScopedMessageAnswers answers;
    EXPECT_EQ(OpenOrderBill(107, id, QLatin1Char('B'), QLatin1Char('E')), nullptr);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("这张单据不存在,可能已经被其他用户删除！")});
}

} // namespace

namespace {

// A memo written in the memo book's edit dialog, its partner and goods picked by typing their
// codes and Enter.
void writeOrderMemo(const QString& content, const QString& partnerCode, const QString& wareCode)
{
    InstallSelectBasic();
    // The hook is set up before the dialog opens, since EditBasicInfoMemo returns only after the
    // dialog has closed. Whatever modal dialog appears must be the memo; an unexpected one fails
    // with its class name.
    ScopedModalHook hook([&](QDialog& d) {
        auto* m = qobject_cast<TfrmBasicInfoMemo*>(&d);
        ASSERT_TRUE(m) << d.metaObject()->className();
        m->Edit_Content->setPlainText(content);
        for (const auto& [edit, code] : {std::pair{m->Edit_Client, partnerCode}, std::pair{m->Edit_Ware, wareCode}}) {
            // Focus first, then text, then Enter: the key goes to the edit that resolves the code
            // to a partner or a goods.
            edit->setFocus();
            edit->setText(code);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        ScopedMessageAnswers answers;
        m->bbYes->click();
    });
    QString id;
    EXPECT_TRUE(EditBasicInfoMemo(QStringLiteral("00000"), 0, QLatin1Char('A'), 1, {}, id));
    SetSelectBasicHandler({});
}

TEST_F(OrderWindowTest, MemoFillsAnEmptyOrderAndKeepsAPartnerAlreadyChosen)
{
    writeOrderMemo(QStringLiteral("客户甲要火花塞"), QStringLiteral("C01"), goodsCode(2));
    // The memo picker lists the memo and takes it; the goods picker then takes its only goods.
    auto answerPickers = [] {
        return std::make_unique<ScopedModalHook>([](QDialog& d) {
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
                s->MainGrid->SetRow(1);
                QTest::keyClick(s->MainGrid, Qt::Key_Return);
            } else if (auto* m = qobject_cast<TfrmBasicInfoMemo*>(&d)) {
                m->MainGrid->SetRow(1);
                m->bbYes->click();
            }
        });
    };
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->tbMemo->isEnabled());
    {
        auto hook = answerPickers();
        f->tbMemo->trigger();
    }
    EXPECT_EQ(f->ClientID, customer);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户甲"));
    ASSERT_TRUE(f->RowHasWare(1));
    EXPECT_EQ(f->BillRows[1].SelfID, goods[2]);
    // The memo's text goes into the order as well, besides its partner and goods.
    EXPECT_EQ(f->base_edit->text(), QStringLiteral("客户甲要火花塞"));

    // A partner chosen before stays.
    TfrmBillOrderForm* other = openOrder(114);
    ASSERT_TRUE(other);
    // A partner different from the memo's is needed here. With C01 the check below could not tell
    // a kept partner from one taken from the memo.
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "C02"}, {"LongName", "客户丙"}});
    pick(other->Client_Edit, QStringLiteral("C02"));
    const QString chosen = other->ClientID;
    {
        auto hook = answerPickers();
        other->tbMemo->trigger();
    }
    EXPECT_EQ(other->ClientID, chosen);
}

} // namespace

namespace {

TEST_F(OrderWindowTest, PrintingWithOption48StoresTheOrderFirst)
{
    option(48);
    int printed = 0;
    // Reports are counted here and do not reach a printer. The earlier hook is kept to be put
    // back, which has to happen before the test ends because the lambda refers to a local counter.
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport&) { ++printed; });
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    {
        // The checks refuse first: nothing printed or stored, the bill stays.
        orderRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("9"));
        ScopedMessageAnswers answers;
        f->tbPrint->trigger();
        EXPECT_EQ(answers.texts().value(0), QStringLiteral("必须输入往来单位!"));
        EXPECT_EQ(printed, 0);
        EXPECT_EQ(lastOrder(114), 0);
        EXPECT_TRUE(f->RowHasWare(1));
    }
    pick(f->Client_Edit, QStringLiteral("C01"));
    {
        ScopedMessageAnswers answers;
        f->tbPrint->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    // One report from two presses; the refused press printed nothing.
    EXPECT_EQ(printed, 1);
    const qint64 id = lastOrder(114);
    EXPECT_GT(id, 0);
    EXPECT_EQ(f->BillID, 0) << "a new bill follows the print";
    // A bill opened for viewing prints as it is.
    TfrmBillOrderForm* v = openOrder(114, int(id), QLatin1Char('B'), QLatin1Char('I'));
    ASSERT_TRUE(v);
    v->tbPrint->trigger();
    SetReportOutputHook(previous);
    // The second report is the one from the viewing window. The order count below stays at 1, so
    // printing from there did not store again.
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ")).toInt(), 1);
}

} // namespace

namespace {

TEST_F(OrderWindowTest, PartnerBringsItsCarrierSettlementPartnerAndSalesman)
{
    const QString carrier = insert(QStringLiteral("AAAAACL"), {{"CodeName", "F01"}, {"LongName", "顺路物流"}});
    const QString salesman = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "业务员丁"}});
    const QString payer = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C09"}, {"LongName", "总公司"}});
    // The partner's row refers to a carrier, a settlement partner and a salesman by id, so those
    // three have to be inserted first.
    const QString buyer = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C05"},
                                                             {"LongName", "客户戊"},
                                                             {"FreightID", carrier},
                                                             {"PayeeSetID", payer},
                                                             {"EmployeeID", salesman}});
    db->exec(QStringLiteral("INSERT INTO AAAAABW(ClientID, CompanyID) VALUES('%1', '%2')").arg(buyer, GetCompanyID()));
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C05"));
    EXPECT_EQ(f->ClientID, buyer);
    EXPECT_EQ(f->FreightID, carrier);
    EXPECT_EQ(f->Freight_Edit->text(), QStringLiteral("顺路物流"));
    EXPECT_EQ(f->PayeeID, payer);
    EXPECT_EQ(f->PersonID, salesman);
    EXPECT_EQ(f->person_edit->text(), QStringLiteral("业务员丁"));

    // A partner's name typed over and left unpicked goes back; an emptied one is cleared.
    f->Client_Edit->setFocus();
    // Despite its name this handler serves the header edits in general and is told which one it is
    // for. Enter and exit belong together: without the enter call the edit's former text would not
    // be known on leaving.
    f->edtBillDateEnter(f->Client_Edit);
    f->Client_Edit->setText(QStringLiteral("随便"));
    f->edtBillDateExit(f->Client_Edit);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户戊"));
    EXPECT_EQ(f->ClientID, buyer);
    // An empty text means the partner is removed, so the id has to go too. This differs from the
    // unknown text above, which brings the old name back.
    f->Client_Edit->clear();
    f->edtBillDateExit(f->Client_Edit);
    EXPECT_TRUE(f->ClientID.isEmpty());

    // Dates are written year-month-day; a text that names no day becomes today.
    struct Case {
        const char* typed;
        QString shown;
    };
    // The first text names a day and loses its time; the second is no date, so today is shown in
    // its place.
    for (const Case& c : {Case{"2030-02-03 10:00", QStringLiteral("2030-02-03")}, Case{"明天", DateToText(QDate::currentDate())}}) {
        f->Edit_ToDate->setText(QString::fromUtf8(c.typed));
        f->edtBillDateExit(f->Edit_ToDate);
        EXPECT_EQ(f->Edit_ToDate->text(), c.shown) << c.typed;
    }
}

} // namespace

namespace {

TEST_F(OrderWindowTest, GridCellsAreCheckedWhenLeft)
{
    // The test types into the tax rate column, so the tax columns are switched on before the
    // window is opened.
    option(12); // the tax columns
    TfrmBillOrderForm* f = openOrder(111);
    ASSERT_TRUE(f);
    orderRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("4"));
    {
        ScopedMessageAnswers answers;
        // typeCell also leaves the cell, and the check runs at that moment. The wrong date is
        // removed from the cell, so the next entry starts from an empty one.
        typeCell(*f, 1, ordcol::ProduceDate, QStringLiteral("2030-02-30"));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("日期输入错误，正确格式应该是：2000-01-01")});
    }
    EXPECT_TRUE(f->Cell(ordcol::ProduceDate, 1).isEmpty());
    {
        ScopedMessageAnswers none;
        typeCell(*f, 1, ordcol::ProduceDate, QStringLiteral("2030-02-28"));
        EXPECT_TRUE(none.texts().isEmpty());
    }
    EXPECT_EQ(f->Cell(ordcol::ProduceDate, 1), QStringLiteral("2030-02-28"));
    // The discount and the tax rate carry through the row's amounts.
    typeCell(*f, 1, ordcol::Discount, QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::DiscAmount, 1)), 4);
    typeCell(*f, 1, ordcol::TaxRate, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::TaxAmount, 1)), 4.4);
}

} // namespace

namespace {

TEST_F(OrderWindowTest, TheMenusNewBillRoutineOpensEveryOrderTypeInBothEditions)
{
    // Variant 0 is the standard menu's, 1 the auto-repair window's.
    for (int variant : {0, 1})
        for (int type : {105, 106, 107, 111, 114, 220, 221, 300}) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(type).arg(variant).toStdString());
            // NewBillProc only reports success and does not hand out the window. The windows
            // present beforehand are noted so the new one can be told from those of earlier
            // passes, which stay open until TearDown.
            QSet<QWidget*> before;
            for (QWidget* w : QApplication::topLevelWidgets())
                before.insert(w);
            ScopedMessageAnswers none;
            EXPECT_TRUE(ycb::bills::NewBillProc(nullptr, type, variant));
            TfrmBillOrderForm* opened = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TfrmBillOrderForm*>(w); f && !before.contains(w) && f->isVisible())
                    opened = f;
            ASSERT_TRUE(opened);
            // Listed by hand, as the menu routine knows nothing of the fixture.
            orderWindows << QPointer<TfrmBillOrderForm>(opened);
            EXPECT_EQ(opened->BillType, type);
            EXPECT_EQ(opened->BillID, 0);
            EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join(u'|').toStdString();
        }
}

} // namespace

namespace {

TEST_F(OrderWindowTest, WholeBillDiscountRepricesTheRowsAndNewRowsTakeIt)
{
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    orderRow(*f, 1, goodsCode(0), QStringLiteral("4"), QStringLiteral("25"));
    orderRow(*f, 2, goodsCode(1), QStringLiteral("2"), QStringLiteral("10"));
    // The change is applied when the edit is left, so the test goes through enter, text and exit
    // and does not just set the text.
    f->edtBillDateEnter(f->edt_DefDiscount);
    f->edt_DefDiscount->setText(QStringLiteral("0.9"));
    f->edtBillDateExit(f->edt_DefDiscount);
    // 4 * 25 = 100 becomes 90 and 2 * 10 = 20 becomes 18, together 108.
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::DiscAmount, 1)), 90);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::DiscAmount, 2)), 18);
    EXPECT_DOUBLE_EQ(f->DiscountedTotal, 108);
    // A row filled afterwards takes the whole-bill discount.
    orderRow(*f, 3, goodsCode(2), QStringLiteral("1"), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::Discount, 3)), 0.9);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::DiscAmount, 3)), 9);
    // Stored, the lines carry the discount the bill's total took, though the grid shows no
    // discount column.
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    ASSERT_EQ(press(f->tbSave), QStringList());
    const qint64 id = lastOrder(114);
    ASSERT_GT(id, 0);
    // Discount, discounted amount and amount with tax of each line. There is no tax here, so the
    // last two are equal. Absolute values are compared, so the check does not depend on the sign a
    // sale is stored with.
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(Discount || ':' || ABS(DiscountSumTo) || ':' || ABS(TaxSumTo), ',') FROM "
                                 "(SELECT * FROM AAAAAAX WHERE BillID = %1 ORDER BY BillDetailID)")
                      .arg(id))
                  .toString()
                  .toStdString(),
              "0.9:90.0:90.0,0.9:18.0:18.0,0.9:9.0:9.0");
    // The header total must be the sum of the three stored lines, 117.
    EXPECT_DOUBLE_EQ(std::abs(one(QStringLiteral("SELECT SumTo FROM AAAAABJ WHERE BillID = %1").arg(id)).toDouble()), 90 + 18 + 9);
}

// A goods with a sales tax rate on a sales order: the stored line and the order's total carry
// the tax where the set shows the tax columns, and neither does where it hides them.
TEST_F(OrderWindowTest, GoodsTaxRateReachesLineAndTotalOnlyWhenTheTaxColumnsShow)
{
    // The expected figures come from these constants: net 5 * 20 = 100, tax 13, total 113. The row
    // below is typed with the literal texts 5 and 20, so both places have to be changed together.
    const double qty = 5, price = 20, rate = 13, net = qty * price;
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET OutTaxRate = %1 WHERE SelfID = '%2'").arg(rate).arg(goods[0])));
    // Hidden comes first because the option, once switched on, stays on for the rest of the test.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown)
            option(12); // the tax columns
        const double tax = shown ? net * rate / 100 : 0;
        TfrmBillOrderForm* f = openOrder(114);
        ASSERT_TRUE(f);
        orderRow(*f, 1, goodsCode(0), QStringLiteral("5"), QStringLiteral("20"));
        // The total is checked in the window before saving and again in the tables after it, so a
        // difference shows on which side the tax went in or got lost.
        EXPECT_DOUBLE_EQ(f->TotalWithTax, net + tax);
        pick(f->Client_Edit, QStringLiteral("C01"));
        pick(f->stock_edit, QStringLiteral("K01"));
        ASSERT_EQ(press(f->tbSave), QStringList());
        const qint64 id = lastOrder(114);
        ASSERT_GT(id, 0);
        // The detail table has one row for this bill, as no preferential amount was entered, so no
        // Orientation is asked for.
        const QString line = QStringLiteral(" FROM AAAAAAX WHERE BillID = %1").arg(id);
        EXPECT_DOUBLE_EQ(std::abs(one(QStringLiteral("SELECT TaxAtion") + line).toDouble()), tax);
        EXPECT_DOUBLE_EQ(std::abs(one(QStringLiteral("SELECT TaxSumTo") + line).toDouble()), net + tax);
        EXPECT_DOUBLE_EQ(std::abs(one(QStringLiteral("SELECT SumTo FROM AAAAABJ WHERE BillID = %1").arg(id)).toDouble()), net + tax);
    }
}

} // namespace

namespace {

// The pharmacy profiles refuse, with their messages, a partner whose licence, certificate or
// (purchase orders) quality agreement has run out when it is picked by double click, and a
// prescription's handler or auditor who is no licensed physician: by double click with option
// 201, by Enter always. A refused pick keeps the edit's earlier value.
TEST_F(OrderWindowTest, PharmacyRefusesExpiredPartnersAndHandlersWhoAreNoPhysicians)
{
    const QString savedIndustry = AppInfo().IndustryCode;
    // The industry code belongs to the whole program. The destructor puts it back on every way
    // out, including an ASSERT that leaves the test early.
    struct Restore {
        QString industry;
        ~Restore() { AppInfo().IndustryCode = industry; }
    } restore{savedIndustry};
    // One day in the past is enough for a date to have run out, and it stays so on whatever day
    // the test is run.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString licence = insert(QStringLiteral("AAAAABY"), {{"CodeName", "X01"}, {"LongName", "执照过期"}});
    db->exec(QStringLiteral("INSERT INTO AAAAACK(ClientID, ValidDate) VALUES('%1', '%2')").arg(licence, yesterday));
    // The three partners fail for one reason each: X01 by licence, X02 by quality agreement, X03
    // by certificate. A message can therefore be traced to one check.
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "X02"}, {"LongName", "协议过期"}, {"ProtocolDate", yesterday}});
    insert(QStringLiteral("AAAAABY"),
           {{"CodeName", "X03"}, {"LongName", "证书过期"}, {"GSPBookNumber", "GSP-7"}, {"GSPBookDate", yesterday}});
    insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "李医师"}, {"IsImpleDoctor", 1}});
    insert(QStringLiteral("AAAAADG"), {{"CodeName", "E02"}, {"LongName", "王店员"}, {"IsImpleDoctor", 0}});
    // The cases switch this option with SetSysOption and not through option(), so its number is
    // put on the fixture's list by hand.
    options << 201;
    ASSERT_NO_FATAL_FAILURE(loginClerkWithEveryRight());

    const char* kLicenceBuy = "供应商的营业执照已过期，不能对他进行采购，请及时更改营业执照！";
    const char* kLicenceSell = "客户的营业执照已过期，不能对他进行销售，请及时更改营业执照！";
    const char* kProtocol = "供应商的质量保证协议已过期，不能进行采购，请及时更新质量保证协议！";
    // This message is put together from the partner's name and the certificate number in the row
    // of X03, so the two have to be kept in step.
    const char* kCertificate = "证书过期的编号为[GSP证书:GSP-7]的证书已过期，请进单位基本资料中检查!";
    const char* kHandler = "处方单经手人必须为执业医师，请重新选择！";
    const char* kAuditor = "处方单审核人必须为执业医师，请重新选择！";
    enum Edit { Partner, Handler, Auditor };
    // Many cases come in pairs that differ in one point. X02 is refused on a purchase order but
    // taken on a sales order, X01 is refused by double click but taken by Enter, and under
    // industry QX the same picks go through.
    const struct {
        const char* industry;
        int type;
        Edit edit;
        const char* code;
        bool byEnter;
        bool option201;
        const char* message; // empty: the pick is taken
    } cases[] = {
        {"YY", 111, Partner, "X01", false, false, kLicenceBuy},
        {"YX", 105, Partner, "X01", false, false, kLicenceBuy},
        {"YY", 114, Partner, "X01", false, false, kLicenceSell},
        {"YY", 107, Partner, "X01", false, false, kLicenceSell},
        {"YY", 111, Partner, "X02", false, false, kProtocol},
        {"YY", 114, Partner, "X02", false, false, ""},
        {"YY", 107, Partner, "X03", false, false, kCertificate},
        {"YY", 111, Partner, "X01", true, false, ""},
        {"QX", 111, Partner, "X01", false, false, ""},
        {"YY", 107, Handler, "E02", false, false, ""},
        {"YY", 107, Handler, "E02", false, true, kHandler},
        {"YY", 107, Handler, "E01", false, true, ""},
        {"YY", 107, Handler, "E02", true, false, kHandler},
        {"YY", 107, Auditor, "E02", true, false, kAuditor},
        {"YY", 107, Auditor, "E01", true, false, ""},
        {"YY", 114, Handler, "E02", true, true, ""},
        {"QX", 107, Handler, "E02", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.industry << ' ' << c.type << ' ' << c.code << (c.byEnter ? " Enter" : " double click"));
        AppInfo().IndustryCode = QString::fromLatin1(c.industry);
        SetSysOption(201, c.option201);
        TfrmBillOrderForm* f = openOrder(c.type);
        ASSERT_TRUE(f);
        TExEdit* edit = c.edit == Partner ? f->Client_Edit : c.edit == Handler ? f->person_edit : f->edtAuditorMan;
        // A pointer to the window's own field, chosen in step with the edit above, so *id gives
        // the current value after the pick. The earlier value has to be copied for comparison.
        const QString* id = c.edit == Partner ? &f->ClientID : c.edit == Handler ? &f->PersonID : &f->AuditingMan1;
        const QString before = *id;
        QStringList shown;
        {
            // The typed code narrows the list, and the hook takes its first row. For a pick that
            // opens no list the hook simply stays idle.
            ScopedModalHook picker([](QDialog& d) {
                if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
                    s->MainGrid->SetRow(1);
                    QTest::keyClick(s->MainGrid, Qt::Key_Return);
                }
            });
            ScopedMessageAnswers answers;
            edit->setText(QString::fromLatin1(c.code));
            if (c.byEnter)
                QTest::keyClick(edit, Qt::Key_Return);
            else
                f->edtBillDateDblClick(edit);
            // Copied out before the block ends, because the answers object and its texts go with
            // it.
            shown = answers.texts();
        }
        if (*c.message) {
            EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(*id, before);
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
            EXPECT_FALSE(id->isEmpty());
            // The id must have changed. Checking only that it is not empty would pass for a field
            // that was filled before the pick.
            EXPECT_NE(*id, before);
        }
    }
}

} // namespace

namespace {

// A batch-costed goods picked on an order that leaves stock takes a stock lot from the lot list
// (on a stock-taking list every batch-costed goods does); on a purchase order, and for goods
// costed otherwise, no list opens.
TEST_F(OrderWindowTest, BatchCostedGoodsTakeTheirLotWhereTheOrderLeavesStock)
{
    // The two goods differ just in their costing mode, so a list that opens for one and not for
    // the other can be put down to it.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 3 WHERE SelfID = '%1'").arg(goods[0]));
    db->exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 1 WHERE SelfID = '%1'").arg(goods[1]));
    // Lot B-7 of both goods, received and posted.
    TfrmBillSellBuy* r = open(112);
    ASSERT_TRUE(r);
    header(*r, QStringLiteral("S01"));
    // Both goods get the same lot number. A missing lot list for the second goods is then not due
    // to a missing lot.
    for (int row : {1, 2}) {
        goodsRow(*r, row, goodsCode(row - 1), QStringLiteral("8"), QStringLiteral("4"));
        type(*r, row, sbcol::Block, QStringLiteral("B-7"));
    }
    {
        ScopedMessageAnswers answers;
        r->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    const struct {
        int type;
        int goodsIndex;
        // Goods 0 opens the list on sales types and not on a purchase order. Goods 1, costed
        // otherwise, opens it on the stock-taking sheet but not on a sales order or a purchase
        // plan.
        bool lotList;
    } cases[] = {{114, 0, true}, {107, 0, true}, {111, 0, false}, {114, 1, false}, {300, 1, true}, {106, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " goods " << c.goodsIndex);
        TfrmBillOrderForm* f = openOrder(c.type);
        ASSERT_TRUE(f);
        if (!f->Client_Edit->isHidden())
            pick(f->Client_Edit, c.type == 111 || c.type == 106 ? QStringLiteral("S01") : QStringLiteral("C01"));
        pick(f->stock_edit, QStringLiteral("K01"));
        int lists = 0;
        {
            // Dialogs of another class are left alone and not counted, so the counter shows lot
            // lists and nothing else.
            ScopedModalHook lot([&](QDialog& d) {
                auto* b = qobject_cast<TfrmQueryWareStockBlock*>(&d);
                if (!b)
                    return;
                ++lists;
                b->MainGrid->SetRow(1);
                b->tbSelect->trigger();
            });
            // The list opens while the goods code is being entered, so the whole row is typed
            // while the hook is in force.
            ordersteps::orderRow(*f, 1, goodsCode(c.goodsIndex), QStringLiteral("2"), QStringLiteral("6"));
        }
        EXPECT_EQ(lists, c.lotList ? 1 : 0);
        const ycb::bills::BillRow& row = f->BillRows[1];
        ASSERT_EQ(row.SelfID, goods[c.goodsIndex]);
        // The lot must be in the row's data as well as in the cell below. Without a list both stay
        // empty.
        EXPECT_EQ(row.BlockNumber, c.lotList ? QStringLiteral("B-7") : QString());
        EXPECT_EQ(f->Cell(ordcol::Block, 1), c.lotList ? QStringLiteral("B-7") : QString());
        if (c.lotList)
            EXPECT_GT(row.WareNumber, 0);
    }
}

// 货位 is picked among the positions of the row's warehouse and stored with the line; the
// auxiliary quantity cell opens the entry in the goods' units.
TEST_F(OrderWindowTest, PositionAndAuxiliaryQuantityCellsOpenTheirPickers)
{
    // The position belongs to the warehouse K01 that is picked below; the picker offers positions
    // of the row's warehouse.
    const QString shelf = insert(QStringLiteral("AAAAADI"), {{"CodeName", "H01"}, {"LongName", "A区1架"}, {"StockID", warehouse}});
    // Positions are kept (UsePos) and picked per line (simple position mode 1).
    setParam(QStringLiteral("UsePos"), QStringLiteral("True"));
    // The member takes the present mode when the object is made, so the object must stand before
    // the line that changes the mode. Its destructor writes the old value back.
    struct KeepPosMode {
        int mode = SessionSettings().PosSimpleMode;
        ~KeepPosMode() { SessionSettings().PosSimpleMode = mode; }
    } keepPosMode;
    SessionSettings().PosSimpleMode = 1;
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    ordersteps::orderRow(*f, 1, goodsCode(2), QStringLiteral("3"), QStringLiteral("5"));
    QStringList opened;
    // Notes the class of each dialog in order of appearance. The position picker is answered with
    // its first row, another dialog is cancelled, which leaves the quantity untouched.
    ScopedModalHook dialogs([&](QDialog& d) {
        opened << QString::fromLatin1(d.metaObject()->className());
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            s->MainGrid->SetRow(1);
            QTest::keyClick(s->MainGrid, Qt::Key_Return);
        } else {
            d.reject();
        }
    });
    f->MainGrid->SetRow(1);
    f->MainGrid->SetColByColIndex(ordcol::Pos);
    f->MainGridDblClick();
    EXPECT_EQ(f->BillRows[1].PositionID, shelf);
    EXPECT_EQ(f->Cell(ordcol::Pos, 1), QStringLiteral("A区1架"));
    // The user shows the hidden 辅助数量 column.
    f->MainGrid->SetColWidths(f->MainGrid->GetColByColIndex(ordcol::AuxQty), 80);
    f->MainGrid->SetColByColIndex(ordcol::AuxQty);
    f->MainGridDblClick();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TfrmSelectBasic"), QStringLiteral("TfrmMoreUnitQtyInput")}));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::Qty, 1)), 3) << "a cancelled entry keeps the quantity";
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT PositionID FROM AAAAAAX WHERE BillID = %1").arg(lastOrder(114))).toString(), shelf);
}

} // namespace

namespace {

// With option 161 a goods already on the order asks first: 是 goes to its row, 忽略 drops the
// pick, 否 enters it again.
TEST_F(OrderWindowTest, GoodsAlreadyOnTheOrderAsksWhereToGo)
{
    option(161);
    // The last column is the row the cursor ends in: "myok" moves it to row 1, where the goods
    // already is, while the other two answers leave it in row 2.
    const struct {
        const char* answer;
        bool enteredAgain;
        int rowAfter;
    } cases[] = {{"myok", false, 1}, {"myignore", false, 2}, {"myno", true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TfrmBillOrderForm* f = openOrder(114);
        ASSERT_TRUE(f);
        ordersteps::orderRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("5"));
        TStringExGrid* g = f->MainGrid;
        g->SetRow(2);
        g->SetColByColIndex(ordcol::Code);
        // The same code as in row 1, typed one row further down. The question comes with the Enter
        // below.
        g->SetGridCell(ordcol::Code, 2, goodsCode(0));
        QStringList shown;
        {
            ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
            int key = Qt::Key_Return;
            f->MainGridKeyDown(key, Qt::NoModifier);
            shown = answers.texts();
        }
        EXPECT_EQ(shown, QStringList{QStringLiteral("录入的商品已经存在，是否转到该商品行！")});
        // Row 2 takes the goods only on "myno". In the other cases it must be free again, although
        // the code had been typed there.
        EXPECT_EQ(f->BillRows[2].SelfID, c.enteredAgain ? goods[0] : QString());
        EXPECT_EQ(g->Row(), c.rowAfter);
    }
}

} // namespace

namespace {

// The pharmacy profiles: a purchase-side order is refused when its supplier lacks the
// first-operation approval for a drug (any GSP attribute but 00006; option 203) or the goods
// lacks its own (option 204); a refused order stores nothing, sales orders are not asked.
TEST_F(OrderWindowTest, PharmacyPurchaseOrdersNeedTheFirstOperationApprovals)
{
    const QString savedIndustry = AppInfo().IndustryCode;
    struct Restore {
        QString industry;
        ~Restore() { AppInfo().IndustryCode = industry; }
    } restore{savedIndustry};
    AppInfo().IndustryCode = QStringLiteral("YY");
    ASSERT_NO_FATAL_FAILURE(loginClerkWithEveryRight());
    // S02 has the approval and the fixture's S01 is used as the supplier without it, so each can
    // be paired with goods of either kind.
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "S02"}, {"LongName", "已审供应商"}, {"FirstCheck", 1}});
    // Goods 0 is an approved drug, goods 1 a drug without approval, goods 2 without approval but
    // with attribute 00006, which the check leaves out.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET GspAttribID = '00001', FirstCheck = 1 WHERE SelfID = '%1'").arg(goods[0]));
    db->exec(QStringLiteral("UPDATE AAAAAFT SET GspAttribID = '00001', FirstCheck = 0 WHERE SelfID = '%1'").arg(goods[1]));
    db->exec(QStringLiteral("UPDATE AAAAAFT SET GspAttribID = '00006', FirstCheck = 0 WHERE SelfID = '%1'").arg(goods[2]));
    options << 203 << 204;

    const char* kSupplier = "该供应商没有通过首营审批, 不能采购第 1 行GSP属性为药品的商品!";
    const char* kWare = "该商品没有通过首营审批, 不能采购第 1 行GSP属性为药品的商品!";
    // Each refusal has a case next to it that passes with one thing changed: S01 with goods 0 is
    // refused under option 203 and stored without it, S02 with goods 1 is refused with option 204
    // on and stored with it off. The last case is a sales order with both options on.
    const struct {
        int type;
        const char* partner;
        int goodsIndex;
        bool option203, option204;
        const char* message; // empty: stored
    } cases[] = {
        {111, "S01", 0, true, true, kSupplier},   {105, "S01", 0, true, false, kSupplier},
        {111, "S01", 2, true, false, ""},         {111, "S02", 0, true, true, ""},
        {106, "S02", 1, true, true, kWare},       {111, "S02", 1, false, false, ""},
        {111, "S01", 0, false, true, ""},         {114, "C01", 1, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ' ' << c.partner << " goods " << c.goodsIndex);
        SetSysOption(203, c.option203);
        SetSysOption(204, c.option204);
        TfrmBillOrderForm* f = openOrder(c.type);
        ASSERT_TRUE(f);
        pick(f->Client_Edit, QString::fromLatin1(c.partner));
        pick(f->stock_edit, QStringLiteral("K01"));
        ordersteps::orderRow(*f, 1, goodsCode(c.goodsIndex), QStringLiteral("2"), QStringLiteral("6"));
        // Read for every case, because orders stored by earlier cases of the same type remain. A
        // refusal is shown by an unchanged number, not by an empty table.
        const qint64 before = lastOrder(c.type);
        const QStringList shown = press(f->tbSave);
        if (*c.message) {
            EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(lastOrder(c.type), before);
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
            EXPECT_GT(lastOrder(c.type), before);
        }
    }
}

} // namespace

namespace {

// The button of 交货日期 drops down a calendar on the date shown; the day picked there is the
// new delivery date, and a bill opened for viewing drops nothing.
TEST_F(OrderWindowTest, DeliveryDateIsPickedFromTheDropDownCalendar)
{
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    f->Edit_ToDate->setText(QStringLiteral("2030-03-15"));
    // Setting the text may already count as a change, so the mark is cleared. When it is set again
    // below, the picked day did it.
    f->BillChanged = false;
    f->Edit_ToDate->Button().Button()->click();
    QCalendarWidget* calendar = f->DateTodate->calendarWidget();
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2030, 3, 15));
    calendar->setSelectedDate(QDate(2030, 4, 2));
    // Selecting a day in code does not emit activated() in Qt; that signal comes from a click or
    // Enter. It is sent here to act as the user's pick.
    emit calendar->activated(QDate(2030, 4, 2));
    EXPECT_EQ(f->Edit_ToDate->text(), QStringLiteral("2030-04-02"));
    EXPECT_TRUE(f->BillChanged);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_FALSE(f->DateTodate->isVisible());
    // The calendar hands the focus back to the edit.
    f->DateTodate->show();
    f->DateTodate->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->DateTodate->hasFocus());

    // A viewing window without a stored order is enough, since the mode alone has to keep the
    // calendar shut.
    TfrmBillOrderForm* view = openOrder(114, 0, QLatin1Char('B'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    view->Edit_ToDate->Button().Button()->click();
    EXPECT_FALSE(view->DateTodate->calendarWidget()->isVisible());
}

} // namespace

namespace {

// The order's auditor, whole-bill discount and default tax rate are stored with it and come back
// when it is opened.
TEST_F(OrderWindowTest, AuditorDiscountAndTaxRateAreStoredWithTheOrder)
{
    const QString auditor = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E05"}, {"LongName", "赵审核"}});
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->edtAuditorMan, QStringLiteral("E05"));
    ASSERT_EQ(f->AuditingMan1, auditor);
    // Both edits take effect on leaving, so they are given the full enter, text, exit sequence.
    for (const auto& [edit, text] : {std::pair{f->edt_DefDiscount, QStringLiteral("0.9")}, std::pair{f->edt_DefTaxRate, QStringLiteral("13")}}) {
        f->edtBillDateEnter(edit);
        edit->setText(text);
        f->edtBillDateExit(edit);
    }
    ordersteps::orderRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("10"));
    ASSERT_EQ(press(f->tbSave), QStringList());
    const qint64 id = lastOrder(114);
    ASSERT_GT(id, 0);
    // The columns hold real numbers, so 13 comes back as 13.0 and the expected text is written
    // that way.
    EXPECT_EQ(one(QStringLiteral("SELECT AuditingMan1 || '|' || DefDiscount || '|' || DefTaxRate FROM AAAAABJ WHERE BillID = %1").arg(id))
                  .toString(),
              QStringLiteral("%1|0.9|13.0").arg(auditor));

    TfrmBillOrderForm* again = openOrder(114, int(id));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->AuditingMan1, auditor);
    // The header row stores the auditor's id; the name has to be looked up when the order is
    // opened.
    EXPECT_EQ(again->edtAuditorMan->text(), QStringLiteral("赵审核"));
    EXPECT_DOUBLE_EQ(ParseFloat(again->edt_DefDiscount->text()), 0.9);
    EXPECT_DOUBLE_EQ(ParseFloat(again->edt_DefTaxRate->text()), 13);
}

} // namespace

namespace orderwindowmultipick {

// Ctrl+Insert picks several goods at once; rows already holding goods are passed and each free
// row from the current one down takes the next goods picked.
TEST_F(OrderWindowTest, SeveralGoodsPickedFillOnlyTheFreeRowsFromTheCurrentOneDown)
{
    // Names of the five goods to be ticked: one that the account set already has and four added
    // here.
    QStringList names{QStringLiteral("火花塞")};
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("轮胎%1").arg(i);
        insert(QStringLiteral("AAAAAFT"), {{"CodeName", QStringLiteral("Q00%1").arg(i)}, {"LongName", name}});
        names << name;
    }
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    // Rows 2 and 4 are filled and row 1 is left free, so the free rows are not next to each other.
    orderRow(*f, 2, goodsCode(0), QStringLiteral("1"), QStringLiteral("10"));
    orderRow(*f, 4, goodsCode(1), QStringLiteral("1"), QStringLiteral("10"));

    bool ticked = false;
    ScopedModalHook picker([&](QDialog& d) {
        auto* s = qobject_cast<TfrmSelectBasic*>(&d);
        ASSERT_TRUE(s) << d.metaObject()->className();
        int found = 0;
        for (int r = 1; r < s->MainGrid->RowCount(); ++r)
            for (int c = 0; c < s->MainGrid->ColCount(); ++c)
                if (names.contains(s->MainGrid->Cells(c, r))) {
                    // ToggleTick turns a tick round, so a row must be handled once. The break
                    // after the first matching cell keeps a second match in the same row from
                    // taking the tick away again.
                    s->ToggleTick(r);
                    ++found;
                    break;
                }
        // Remembered for the test body. If a goods is not listed, the test stops there with a
        // clear reason and not at the rows further down.
        ticked = found == names.size();
        s->tbSelectClick();
    });
    f->MainGrid->SetRow(1);
    f->MainGrid->SetColByColIndex(ordcol::Code);
    f->MainGridSelectCell(ordcol::Code, 1);
    int key = Qt::Key_Insert;
    f->MainGridKeyDown(key, Qt::ControlModifier);
    ASSERT_TRUE(ticked);
    ASSERT_EQ(f->SelectedRecords.size(), 5);
    // Five goods from row 1 down: 1, then 3 since 2 is taken, then 5 since 4 is taken, then 6 and
    // 7. They arrive in the order of SelectedRecords, and row 8 stays empty.
    const int freeRows[] = {1, 3, 5, 6, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f->BillRows[size_t(freeRows[i])].SelfID, f->SelectedRecords[i].SelfID) << freeRows[i];
    EXPECT_EQ(f->BillRows[2].SelfID, goods[0]);
    EXPECT_EQ(f->BillRows[4].SelfID, goods[1]);
    EXPECT_FALSE(f->RowHasWare(8));
}

} // namespace orderwindowmultipick

namespace orderwindowaudit {

// With three audit levels (option 40) a stored order shows the strip: level 3 waits for level 2,
// a signed order is locked and refuses to be stored again, unless option 62 lets it change.
TEST_F(OrderWindowTest, AuditStripSignsAStoredOrderInTurnAndASignedOrderStandsAsSigned)
{
    option(40);
    option(94); // a stored sales order stays editable
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO SRV_AuditSetup(BillType, LevelCount, Name1, Name2, Name3) "
                                        "VALUES(114, 3, '制单', '主管', '财务')")));
    // The user who is logged in is made auditor of level 2, so the click on that level below can
    // succeed.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO SRV_Auditor(BillType, Level, PersonID) VALUES(114, 2, '%1')").arg(GetUserID())));
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->pnlCheckBottom->isHidden()) << "a new order has no signatures yet";
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    orderRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("10"));
    ASSERT_EQ(press(f->tbSave), QStringList());
    const qint64 id = lastOrder(114);
    ASSERT_GT(id, 0);

    TfrmBillOrderForm* g = openOrder(114, int(id));
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->pnlCheckBottom->isHidden());
    // The strip has five places and the setup names three levels, so the last two are hidden.
    // Levels count from 1 and the arrays from 0.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(g->btnInput[k - 1]->isHidden(), k > 3) << k;
    EXPECT_EQ(g->LabelInput[2]->text(), QStringLiteral("财务:"));
    EXPECT_EQ(g->AuditLock, 0);
    EXPECT_EQ(g->OpenMode, QLatin1Char('E'));
    ScopedMessageAnswers answers;
    // The answers object gathers messages over the rest of the test. The helper returns just those
    // that came with its own click, so an empty list means that click raised none.
    const auto click = [&](int level) {
        const qsizetype before = answers.texts().size();
        g->btnInput[level - 1]->click();
        return answers.texts().mid(before);
    };
    EXPECT_EQ(click(3), QStringList{QStringLiteral("请先通过前一级审核才能点击该级审核！")});
    EXPECT_EQ(click(2), QStringList());
    // Signing locks the window that is already open, without loading the order again.
    EXPECT_EQ(g->AuditLock, 999);
    EXPECT_FALSE(g->IsUnaudited());
    // The 5 stays in the grid after the refusal. It is not typed again later, so the final check
    // depends on this line.
    typeCell(*g, 1, ordcol::Qty, QStringLiteral("5"));
    g->tbSave->trigger();
    EXPECT_EQ(answers.texts().value(answers.texts().size() - 1), QStringLiteral("这张单据已经审核过，不能修改！"));
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAX WHERE BillID = %1 AND Orientation = 1001").arg(id)).toDouble(), 2);

    // Opened again, the signed order is locked and its template command disabled.
    TfrmBillOrderForm* h = openOrder(114, int(id));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->AuditLock, 999);
    EXPECT_EQ(h->OpenMode, QLatin1Char('I'));
    EXPECT_FALSE(h->tbDraft->isEnabled());
    EXPECT_FALSE(h->edtCheckInput[1]->text().isEmpty());

    // Option 62 lets a signed order change.
    option(62);
    // The option acts at once on the window opened before it was set. It is asked again when
    // saving, unlike the mode, which the window settled when it opened.
    EXPECT_TRUE(g->IsUnaudited());
    const qsizetype before = answers.texts().size();
    g->tbSave->trigger();
    EXPECT_EQ(answers.texts().mid(before), QStringList());
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAX WHERE BillID = %1 AND Orientation = 1001").arg(id)).toDouble(), 5);
}

} // namespace orderwindowaudit

namespace orderwindowgridevents {

// A header label renamed by a double click shows the text as typed; the next window of the type
// shows it trimmed. Cancel keeps the caption.
TEST_F(OrderWindowTest, HeaderLabelRenamedByDoubleClickComesBackTrimmed)
{
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    const QString before = f->Label_Supplier->text();
    const struct {
        bool confirm;
        // The cancelled case comes first, while the label still has its original caption to be
        // compared with.
        QString typed, shown;
    } cases[] = {{false, QStringLiteral("不要"), before}, {true, QStringLiteral("  订货客户"), QStringLiteral("  订货客户")}};
    for (const auto& c : cases) {
        QString caption;
        ScopedModalHook box([&](QDialog& d) {
            auto* b = qobject_cast<TfrmEditInputBox*>(&d);
            ASSERT_TRUE(b) << d.metaObject()->className();
            caption = b->windowTitle();
            b->Edit1->setText(c.typed);
            c.confirm ? b->accept() : b->reject();
        });
        QTest::mouseDClick(f->Label_Supplier, Qt::LeftButton);
        EXPECT_TRUE(caption.startsWith(QStringLiteral("标签_"))) << caption.toStdString();
        EXPECT_EQ(f->Label_Supplier->text(), c.shown);
    }
    // The account label keeps its own double click (现金), no renaming.
    {
        // A dialog appearing in this block is a failure, so the hook reports it by class and does
        // not answer it.
        ScopedModalHook none([](QDialog& d) { ADD_FAILURE() << d.metaObject()->className(); });
        const QString caption = f->Label_PayAccount->text();
        QTest::mouseDClick(f->Label_PayAccount, Qt::LeftButton);
        EXPECT_EQ(f->account_edit->text(), QStringLiteral("现金"));
        EXPECT_EQ(f->Label_PayAccount->text(), caption);
    }
    TfrmBillOrderForm* g = openOrder(114);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Label_Supplier->text(), QStringLiteral("订货客户"));
    TfrmBillOrderForm* other = openOrder(111);
    ASSERT_TRUE(other);
    EXPECT_NE(other->Label_Supplier->text(), QStringLiteral("订货客户")) << "kept per bill type";
    // The caption is kept in the label settings under form, bill type and label name, outside this
    // window. An empty text is written so the changed caption does not reach later tests.
    WriteLabelIni(QStringLiteral("TfrmBillOrderForm_114_Label_Supplier"), QString(), QStringLiteral("BillLabelConfig"));
}

// 库存数量 asks for the stock column first; then a line without warehouse takes the header's
// before its stock and available quantity are filled in.
TEST_F(OrderWindowTest, StockColumnsFillAnEmptyLineWarehouseFromTheHeaderFirst)
{
    option(172);
    // Stock is put directly into the table without a receipt: 40 pieces at 8 make the sum of 320.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, WareOrder) "
                                        "VALUES ('00001', '%1', '%2', '', 40, 320, 8, 1)")
                             .arg(goods[0], warehouse)));
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    orderRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("10"));
    // Entering the row had given it a warehouse. It is taken out of the row's data and of both
    // cells, to get the empty line the command is meant to fill.
    f->BillRows[1].StockID.clear();
    f->SetCell(ordcol::Stock, 1, QString());
    f->SetCell(ordcol::StockQty, 1, QString());
    const int pos = f->MainGrid->GetColByColIndex(ordcol::StockQty);
    ASSERT_GE(pos, 0);
    // A width of 0 hides the column. The command must then stop with its message before it touches
    // the line, which the empty warehouse below confirms.
    f->MainGrid->SetColWidths(pos, 0);
    {
        ScopedMessageAnswers answers;
        f->tbQuantityCol->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("表格中没有配置显示库存数量列，请先点配置按扭显示此列!")});
        EXPECT_TRUE(f->BillRows[1].StockID.isEmpty());
    }
    f->MainGrid->SetColWidths(pos, 60);
    ScopedMessageAnswers answers;
    f->tbQuantityCol->trigger();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    EXPECT_EQ(f->BillRows[1].StockID, warehouse);
    EXPECT_EQ(f->Cell(ordcol::Stock, 1), QStringLiteral("总仓"));
    // The 40 can only be found once the line has its warehouse, so the order of the two steps
    // shows in the result.
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::StockQty, 1)), 40);
}

} // namespace orderwindowgridevents

namespace orderwindowheadermenu {

// The grid's header menu: 导出到EXCEL/Word/HTML need right kind 6 of the bill type, 自定义
// kind 7; a refused item says so and does nothing, the other items need no right.
TEST_F(OrderWindowTest, HeaderMenuItemsOfTheGridNeedTheirRights)
{
    ASSERT_NO_FATAL_FAILURE(loginClerkWithEveryRight());
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    const struct {
        const char* item;
        int deniedKind; // 0: none denied
        bool allowed;
    } cases[] = {
        {"HMenuItem3", 0, true}, {"HMenuItem3", 6, false}, {"HMenuItem4", 6, false}, {"HMenuItem5", 6, false},
        {"HMenuItem10", 6, true}, {"HMenuItem10", 7, false}, {"HMenuItem3", 7, true}, {"HMenuItem1", 6, true},
    };
    const QString all = LoginContext().RightsText;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.deniedKind));
        QString rights = all;
        // The place of a right in the text: seven characters per bill type, kinds counted from 1.
        // For type 114, kind 6 is at 114 * 7 + 5 = 803 and kind 7 at 804.
        if (c.deniedKind > 0)
            rights[114 * 7 + c.deniedKind - 1] = QLatin1Char('0');
        LoginContext().RightsText = rights;
        // The handler tells the menu items apart by object name, so a bare object with the right
        // name is enough to ask it.
        QObject item;
        item.setObjectName(QLatin1String(c.item));
        // Starts as true, so a false afterwards was set by the handler.
        bool allowed = true;
        ScopedMessageAnswers answers;
        ASSERT_TRUE(f->MainGrid->OnClickMenuEvent);
        f->MainGrid->OnClickMenuEvent(&item, allowed);
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(answers.texts(), c.allowed ? QStringList() : QStringList{QStringLiteral("您没有使用此项功能的权限！")});
    }
    // The rights belong to the login and not to the window, so the full text is put back after the
    // last case.
    LoginContext().RightsText = all;
}

} // namespace orderwindowheadermenu

namespace orderwindowdefaults {

// 默认单头 of the order window: the defaults saved in the dialog fill the open order at once and
// every new order of its type.
TEST_F(OrderWindowTest, DefaultHeaderFillsTheOpenOrderAndEveryNewOrderOfItsType)
{
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->tbDefaultBill);
    QString wanted;
    bool opened = false;
    // One hook answers the defaults dialog and the pickers that it opens in turn. While the
    // dialog's branch is still running in PickField, the hook is called again for the picker.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            // Searches the list for the name wherever it stands and takes that row. A name that is
            // not found cancels the picker, so the test fails on the result and does not hang in
            // an open dialog.
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                for (int c = 0; c < s->MainGrid->ColCount(); ++c)
                    if (s->MainGrid->Cells(c, r) == wanted) {
                        s->MainGrid->SetRow(r);
                        s->tbSelectClick();
                        return;
                    }
            d.reject();
            return;
        }
        auto* e = qobject_cast<TfrmEditBillDefaultConfig*>(&d);
        ASSERT_TRUE(e) << d.metaObject()->className();
        opened = true;
        for (const auto& [field, name] : {std::pair{bdClient, QStringLiteral("客户甲")}, std::pair{bdStock1, QStringLiteral("总仓")}}) {
            // Must be set before PickField, because the picker is answered inside that call and
            // reads this variable.
            wanted = name;
            e->PickField(field);
        }
        e->bbYes->click();
    });
    f->tbDefaultBill->trigger();
    EXPECT_TRUE(opened);
    const QString filled = QStringLiteral("客户甲=%1 总仓=%2").arg(customer, warehouse);
    // Shows name and id together, so a header that displays the right name over a wrong or empty
    // id does not pass.
    const auto head = [](const TfrmBillOrderForm& w) {
        return w.Client_Edit->text() + QLatin1Char('=') + w.ClientID + QLatin1Char(' ') + w.stock_edit->text() + QLatin1Char('=')
               + w.StockID;
    };
    // The window that was open already takes the defaults as soon as the dialog is confirmed.
    EXPECT_EQ(head(*f), filled);
    TfrmBillOrderForm* again = openOrder(114);
    ASSERT_TRUE(again);
    EXPECT_EQ(head(*again), filled);
    TfrmBillOrderForm* purchase = openOrder(111);
    ASSERT_TRUE(purchase);
    EXPECT_TRUE(purchase->ClientID.isEmpty()) << "another type keeps its own";
}

} // namespace orderwindowdefaults

namespace orderwindowgridenter {

// Focus coming into the grid from a header edit takes the current cell as the one being edited:
// a typed change is then seen when the cell is left, and the row follows it.
TEST_F(OrderWindowTest, GridTakingTheFocusRemembersTheCellTheRowIsRecalculatedFrom)
{
    TfrmBillOrderForm* f = openOrder(114);
    ASSERT_TRUE(f);
    f->show();
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    orderRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("10"));
    f->MainGrid->SetRow(1);
    f->MainGrid->SetColByColIndex(ordcol::Price);
    // Both fields are set to wrong values on purpose: recalculation held back and the current
    // column on the memo. If taking the focus did not correct them, the checks below would fail.
    f->SuspendRecalc = true;
    f->CurCol = ordcol::Memo;
    QApplication::setActiveWindow(f->window());
    // The focus is put on a header edit first, so that the grid really receives it afterwards. The
    // window has to be active for this, and the events are processed before the focus is checked.
    f->Client_Edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->Client_Edit);
    f->MainGrid->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(f->SuspendRecalc);
    EXPECT_EQ(f->CurCol, int(ordcol::Price));
    // The text of the cell as it was on entry. It is what a later change is compared with when the
    // cell is left.
    EXPECT_EQ(f->CellText, QStringLiteral("10"));
    f->MainGrid->SetGridCell(ordcol::Price, 1, QStringLiteral("12"));
    f->MainGrid->SetColByColIndex(ordcol::Memo);
    f->MainGridSelectCell(ordcol::Memo, 1);
    // 2 * 12 = 24. A change that went unnoticed would have left the old amount of 20.
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(ordcol::Amount, 1)), 24);
}

} // namespace orderwindowgridenter
