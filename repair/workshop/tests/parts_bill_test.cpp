// The auto-parts parts issue and return bills the user's way through the in-process server: the
// window opened for a repair order in the workshop with the order and its car in the header, the
// refusals without the order or the salesperson that store nothing, the post that moves the stock
// once, the return that brings part of it back, the parts the order holds by these bills, the
// bill opened again with its header, and the captions of the other types; the account class of
// each line, taken from the part, picked through the cell button, kept with the posted line and
// shown again, and the refusal of a line without one; the part's attributes on trade and order
// lines.
#include "bills/stock/tests/StockFixture.h"
#include "repair/tests/RepairOrderSeed.h"
#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "forms/BillMessageBox.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "repair/RepairPicker_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "core/login/Rights.h"
#include "repair/workshop/BillManage_QX.h"
#include "repair/workshop/Bill_QP_StockChange.h"
#include "repair/workshop/Bill_QP_Trade.h"
#include "repair/workshop/Bill_QP_Money.h"
#include "controls/grid/GridCol.h"
#include "core/login/AppInfo.h"
#include "wire/Packet.h"
#include "repair/workshop/QueryCommBuyAndSals_QX.h"
#include "controls/grid/StringExGrid.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/order/tests/OrderSteps.h"

#include "repair/workshop/Bill_QP_Retail.h"
#include "retail/till/RetailTill.h"

#include <QApplication>
#include <QScopeGuard>
#include <QDate>
#include <QLabel>
#include <QTest>

using namespace stocktest;

namespace {

class PartsBill : public StockFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startStock(QStringLiteral("qpbill")));
        savedHooks = ycb::bills::OpenerHooks();
        savedNewBill = ycb::bills::NewBillProc;
        InstallPartsBills();
        employee = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "业务员甲"}});
        // The shop's account classes, in place of a new set's: goods put into a line take class C.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAABXD")));
        classC = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QStringLiteral("C01")},
                                                                        {QStringLiteral("LongName"), QStringLiteral("客户付费")},
                                                                        {QStringLiteral("AccountCode"), QStringLiteral("C")}});
        classW = repairseed::insertRow(*db, QStringLiteral("AAAABXD"), {{QStringLiteral("CodeName"), QStringLiteral("W01")},
                                                                        {QStringLiteral("LongName"), QStringLiteral("厂家索赔")},
                                                                        {QStringLiteral("AccountCode"), QStringLiteral("W")}});
        const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                                 {{QStringLiteral("LongName"), QStringLiteral("沪A888")},
                                                  {QStringLiteral("VINNumber"), QStringLiteral("LVIN8")},
                                                  {QStringLiteral("CarTypeName"), QStringLiteral("轿车")},
                                                  {QStringLiteral("ClientID"), customer}});
        order = repairseed::addOrder(*db, 251,
                                     {{QStringLiteral("Number"), QStringLiteral("WX-8")},
                                      {QStringLiteral("Date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 08:00:00"))},
                                      {QStringLiteral("ClientID"), customer},
                                      {QStringLiteral("Draft"), 2}},
                                     {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 2},
                                      {QStringLiteral("OwnNumber"), QStringLiteral("Z8")},
                                      {QStringLiteral("ServiceType"), QStringLiteral("保养")}});
    }
    void TearDown() override
    {
        TfrmBillManage_QX::Hooks().openStockBill = {};
        ycb::bills::OpenerHooks() = savedHooks;
        ycb::bills::NewBillProc = savedNewBill;
        StockFixture::TearDown();
    }

    TfrmBill_QP_StockChange* openParts(int billType, int billId = 0, int repairOrder = 0, QChar state = QLatin1Char('B'),
                                       QChar action = QLatin1Char('E'))
    {
        auto* f = OpenStockChangeBill_QP(billType, billId, state, action, {}, repairOrder);
        keepWindow(f);
        return f;
    }
    QString headText(TfrmBill_QP_StockChange& f, const char* name) { return f.HeadValue(QString::fromLatin1(name))->text(); }
    QStringList post(TfrmBillStockChange& f)
    {
        ScopedMessageAnswers answers;
        f.tbSave->trigger();
        return answers.texts();
    }
    // The parts the order holds by its issue and return bills: code and quantity.
    QStringList issuedToOrder()
    {
        TClientDataSet& ds = DataModule1->QueryDataSet;
        PullPrepared(AttachToServer(ds), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(10199, {GetUserID(), GetCompanyID(), order, QStringLiteral("BXCD"), 0, 0}));
        });
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("CodeName")).AsString() + QLatin1Char('=') +
                       QString::number(ds.FieldByName(QStringLiteral("Quantity")).AsFloat());
        return out;
    }

    // The cell button of the line's account class code, answered in the class picker with `code`.
    static void pickLineClass(TfrmBill_QP_StockChange& f, int row, const QString& code)
    {
        TStringExGrid* g = f.MainGrid;
        g->SetRow(row);
        g->SetColByColIndex(ycb::bills::BillColumn(63));
        ScopedModalHook picker([code](QDialog& d) {
            auto* p = qobject_cast<TfrmSelectBasic_QX*>(&d);
            ASSERT_TRUE(p) << d.metaObject()->className();
            for (int r = 1; r < p->MainGrid->RowCount(); ++r)
                if (p->MainGrid->GetGridCell(1, r) == code || p->MainGrid->GetGridCell(0, r) == code) {
                    p->MainGrid->SetRow(r);
                    QTest::keyClick(p->MainGrid, Qt::Key_Return);
                    return;
                }
            ADD_FAILURE() << "no class " << code.toStdString();
            d.reject();
        });
        ASSERT_TRUE(g->OnButtonClick);
        g->OnButtonClick(g);
    }
    static QString partsCell(const TfrmBill_QP_StockChange& f, int logical, int row)
    {
        return f.MainGrid->GetGridCell(ycb::bills::BillColumn(logical), row);
    }
    static bool partsColumnShown(const TfrmBill_QP_StockChange& f, int logical)
    {
        return f.MainGrid->GetColWidths(f.MainGrid->GetColByColIndex(ycb::bills::BillColumn(logical))) > 0;
    }
    // 接　车　单 on a return: every line the order holds ticked in its parts-issue list and taken.
    static void takeBackAllIssued(TfrmBill_QP_StockChange& back)
    {
        ScopedModalHook list([](QDialog& d) {
            auto* l = qobject_cast<TfrmQueryCommBuyAndSals_QX*>(&d);
            ASSERT_TRUE(l) << d.metaObject()->className();
            l->tbAllClick();
            l->tbOpenClick();
        });
        back.tbInputRepairClick();
    }
    // 汽修领料 (the auto-parts menu item, variant 1) through the auto-repair opener.
    TfrmBill_QP_StockChange* issueFromTheMenu()
    {
        InstallRepairBillOpener();
        InstallPartsBills();
        ycb::bills::OpenerHooks().checkBillRight = [](int type, int kind, bool tell) { return CheckRight(type, kind, tell); };
        ycb::bills::OpenerHooks().isOwnBill = [](int) { return true; };
        if (!ycb::bills::NewBillProc(nullptr, 141, 1))
            return nullptr;
        TfrmBill_QP_StockChange* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmBill_QP_StockChange*>(w); f && f->BillType == 141)
                opened = f;
        keepWindow(opened);
        return opened;
    }
    // An issue for the order with its warehouse, salesperson and one line of four of goods 0.
    TfrmBill_QP_StockChange* issueOfFour()
    {
        TfrmBill_QP_StockChange* f = openParts(141, 0, int(order));
        if (!f)
            return nullptr;
        pick(f->stock_edit, QStringLiteral("K01"));
        pick(f->HeadValue(QStringLiteral("Person")), QStringLiteral("E01"));
        stockRow(*f, 1, goodsCode(0), QStringLiteral("4"));
        return f;
    }

    QString employee;
    qint64 order = 0, classC = 0, classW = 0;
    ycb::bills::BillOpenerHooks savedHooks;
    decltype(ycb::bills::NewBillProc) savedNewBill;
};

TEST_F(PartsBill, AnIssueForTheOrderPostsOnceWithItsOrderAndSalespersonAndAReturnTakesPartBack)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    // The workshop board's 领料 opens the issue for its order.
    ASSERT_TRUE(TfrmBillManage_QX::Hooks().openStockBill);
    TfrmBill_QP_StockChange* f = openParts(141, 0, int(order));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("汽配维修出库单"));
    EXPECT_EQ(headText(*f, "Bill"), QStringLiteral("WX-8"));
    EXPECT_EQ(headText(*f, "RegNO"), QStringLiteral("沪A888"));
    EXPECT_EQ(headText(*f, "VinNO"), QStringLiteral("LVIN8"));
    EXPECT_EQ(headText(*f, "OwnNO"), QStringLiteral("Z8"));
    EXPECT_TRUE(f->HeadValue(QStringLiteral("Person"))->isVisibleTo(f));
    EXPECT_FALSE(f->HeadValue(QStringLiteral("BackType"))->isVisibleTo(f));
    pick(f->stock_edit, QStringLiteral("K01"));
    stockRow(*f, 1, goodsCode(0), QStringLiteral("4"));
    const QString before = books();
    EXPECT_EQ(post(*f), QStringList{QStringLiteral("请输入业务员！")});
    EXPECT_EQ(books(), before);
    pick(f->HeadValue(QStringLiteral("Person")), QStringLiteral("E01"));
    EXPECT_EQ(f->Record().WorkerID, employee);
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 6);
    const int issue = lastPosted(141);
    ASSERT_GT(issue, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT QXBillID || '/' || WorkerID FROM PartsBillExtra WHERE BillID = %1").arg(issue)).toString(),
              QString::number(order) + QLatin1Char('/') + employee);
    EXPECT_EQ(issuedToOrder(), QStringList{goodsCode(0) + QStringLiteral("=4")});

    TfrmBill_QP_StockChange* back = openParts(142, 0, int(order));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->windowTitle(), QStringLiteral("汽配维修退货单"));
    EXPECT_TRUE(back->HeadValue(QStringLiteral("BackType"))->isVisibleTo(back));
    pick(back->stock_edit, QStringLiteral("K01"));
    // 接　车　单: the lines the order holds, all ticked, come in; one part of the four goes back.
    takeBackAllIssued(*back);
    EXPECT_EQ(back->Cell(stcol::Code, 1), goodsCode(0));
    EXPECT_DOUBLE_EQ(back->Cell(stcol::Qty, 1).toDouble(), 4);
    typeCell(*back, 1, stcol::Qty, QStringLiteral("1"));
    pick(back->HeadValue(QStringLiteral("Person")), QStringLiteral("E01"));
    back->HeaderEditEnter(back->HeadValue(QStringLiteral("BackType")));
    back->HeadValue(QStringLiteral("BackType"))->setText(QStringLiteral("质量问题"));
    back->HeaderEditExit(back->HeadValue(QStringLiteral("BackType")));
    EXPECT_EQ(post(*back), QStringList());
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 7);
    EXPECT_EQ(issuedToOrder(), QStringList{goodsCode(0) + QStringLiteral("=3")});

    // The issue's order label lists what the order holds; browsing ticks nothing.
    {
        TfrmQueryCommBuyAndSals_QX list(int(order), QStringLiteral("BXCD"), nullptr, GetCompanyID());
        ASSERT_TRUE(list.LoadData());
        EXPECT_EQ(list.windowTitle(), QStringLiteral("出库配件列表"));
        EXPECT_EQ(list.MainGrid->Cells(2, 1), goodsCode(0));
        EXPECT_DOUBLE_EQ(list.MainGrid->Cells(6, 1).toDouble(), 3);
        EXPECT_FALSE(list.tbOpen->isEnabled());
        list.MainGrid->SetRow(1);
        list.MainGridDblClick();
        EXPECT_TRUE(list.MainGrid->Cells(1, 1).isEmpty());
    }
    // Chosen for a return: the ticked lines go to the hand-over grid; none ticked is refused.
    {
        TStringExGrid target;
        TfrmQueryCommBuyAndSals_QX list(int(order), QStringLiteral("xcd"), &target, GetCompanyID());
        ASSERT_TRUE(list.LoadData());
        EXPECT_EQ(list.windowTitle(), QStringLiteral("选择出库配件列表"));
        ScopedMessageAnswers answers;
        list.tbOpenClick();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请你选择一条或多条商品！")});
        EXPECT_EQ(list.Result, 0);
        list.tbAllClick();
        list.tbOpenClick();
        EXPECT_EQ(list.Result, 1);
        EXPECT_EQ(target.Cells(1, 1), goods[0]);
        EXPECT_EQ(target.Cells(2, 1), warehouse);
        EXPECT_DOUBLE_EQ(target.Cells(3, 1).toDouble(), 3);
        EXPECT_EQ(target.RowCount(), 2);
    }
    // The issue reversed by its red copy: its four parts come back and the order no longer holds
    // them (the one returned had come back already).
    ASSERT_EQ(ResultCode(CallServer(1037, {GetUserID(), GetCompanyID(), issue, QString(), QString(), QString(), QString(), 0})), 0);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 11);
    EXPECT_EQ(issuedToOrder(), QStringList());
    // Opened again, the issue shows its order, car and salesperson.
    TfrmBill_QP_StockChange* view = openParts(141, issue, 0, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    EXPECT_EQ(headText(*view, "Bill"), QStringLiteral("WX-8"));
    EXPECT_EQ(headText(*view, "RegNO"), QStringLiteral("沪A888"));
    EXPECT_EQ(headText(*view, "Person"), QStringLiteral("业务员甲"));
    EXPECT_EQ(view->Record().QXBillID, int(order));
}

// What the order is charged for the parts its issue and return bills moved: an issue opened for
// the order starts with the required parts not yet taken; the posted lines join the order's
// issued parts at the required line's price and discount (a part the order did not ask for at its
// retail price), the required line's taken quantity follows, a return takes a part off at the
// price it was issued at, and completion sums them into the parts charge.
TEST_F(PartsBill, PartsMovedForTheOrderAreChargedAtItsPriceAndCountAsTaken)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    const double price = 30, discount = 0.9, retail = 15;
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = %1 WHERE SelfID = '%2'").arg(retail).arg(goods[1])));
    const qint64 required = repairseed::addLine(*db, 3, order,
                                                {{QStringLiteral("BillType"), 251}, {QStringLiteral("WareID"), goods[0]},
                                                 {QStringLiteral("RequestQuantity"), 3.0}, {QStringLiteral("Price"), price},
                                                 {QStringLiteral("Discount"), discount},
                                                 {QStringLiteral("DiscountPrice"), price * discount},
                                                 {QStringLiteral("AccountTypeID"), classC}});
    const auto taken = [&] { return one(QStringLiteral("SELECT TakeQuantity FROM AAAABXU WHERE BillDetailID = %1").arg(required)).toDouble(); };
    const auto charged = [&] {
        return one(QStringLiteral("SELECT IFNULL(ROUND(SUM(DiscountSumTo), 2), 0) FROM AAAABYC WHERE BillID = %1").arg(order)).toDouble();
    };

    TfrmBill_QP_StockChange* f = openParts(141, 0, int(order));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Cell(stcol::Code, 1), goodsCode(0));
    EXPECT_DOUBLE_EQ(f->Cell(stcol::Qty, 1).toDouble(), 3);
    EXPECT_EQ(partsCell(*f, 63, 1), QStringLiteral("C01"));
    EXPECT_TRUE(f->Cell(stcol::Code, 2).isEmpty());
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->HeadValue(QStringLiteral("Person")), QStringLiteral("E01"));
    typeCell(*f, 1, stcol::Qty, QStringLiteral("2"));
    stockRow(*f, 2, goodsCode(1), QStringLiteral("1"));
    EXPECT_EQ(post(*f), QStringList());
    const int issue = lastPosted(141);
    ASSERT_GT(issue, 0);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 8);
    EXPECT_DOUBLE_EQ(taken(), 2);
    EXPECT_DOUBLE_EQ(charged(), 2 * price * discount + 1 * retail);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT CostSumTo FROM AAAABYC WHERE BillID = %1 AND WareID = '%2'").arg(order).arg(goods[0]))
                         .toDouble(),
                     2 * 8);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAABYC WHERE BillID = %1 AND STBillID = %2").arg(order).arg(issue)).toInt(), 2);

    // The next issue starts with what is still to take; a return gives one back at its price.
    TfrmBill_QP_StockChange* next = openParts(141, 0, int(order));
    ASSERT_TRUE(next);
    EXPECT_DOUBLE_EQ(next->Cell(stcol::Qty, 1).toDouble(), 1);
    TfrmBill_QP_StockChange* back = openParts(142, 0, int(order));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Cell(stcol::Code, 1).isEmpty());
    pick(back->stock_edit, QStringLiteral("K01"));
    pick(back->HeadValue(QStringLiteral("Person")), QStringLiteral("E01"));
    stockRow(*back, 1, goodsCode(0), QStringLiteral("1"));
    EXPECT_EQ(post(*back), QStringList());
    const int returned = lastPosted(142);
    EXPECT_DOUBLE_EQ(taken(), 1);
    EXPECT_DOUBLE_EQ(charged(), 1 * price * discount + 1 * retail);
    // The return reversed: the part counts as taken again.
    ASSERT_EQ(ResultCode(CallServer(1037, {GetUserID(), GetCompanyID(), returned, QString(), QString(), QString(), QString(), 0})), 0);
    EXPECT_DOUBLE_EQ(taken(), 2);
    EXPECT_DOUBLE_EQ(charged(), 2 * price * discount + 1 * retail);

    // Completion charges the parts; the issue of a completed order stays.
    ASSERT_EQ(ResultCode(CallServer(10019, {GetUserID(), GetCompanyID(), int(order), QStringLiteral("2026-12-19 12:00:00"), employee,
                                            employee, 1, 0})),
              0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT CPartSumTo FROM AAAABYW WHERE STBillID = %1").arg(order)).toDouble(),
                     2 * price * discount + 1 * retail);
    EXPECT_EQ(ResultCode(CallServer(1037, {GetUserID(), GetCompanyID(), issue, QString(), QString(), QString(), QString(), 0})), -1099);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 8);
    EXPECT_DOUBLE_EQ(charged(), 2 * price * discount + 1 * retail);
}

TEST_F(PartsBill, AnIssueWithoutItsOrderIsRefusedAndATypedNumberGivesWayToThePick)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBill_QP_StockChange* f = openParts(141);
    ASSERT_TRUE(f);
    EXPECT_TRUE(headText(*f, "Bill").isEmpty());
    pick(f->stock_edit, QStringLiteral("K01"));
    stockRow(*f, 1, goodsCode(0), QStringLiteral("2"));
    pick(f->HeadValue(QStringLiteral("Person")), QStringLiteral("E01"));
    // A number typed without a pick does not stand.
    TExEdit* bill = f->HeadValue(QStringLiteral("Bill"));
    f->HeaderEditEnter(bill);
    bill->setText(QStringLiteral("WX-8"));
    f->HeaderEditExit(bill);
    EXPECT_TRUE(bill->text().isEmpty());
    const QString before = books();
    EXPECT_EQ(post(*f), QStringList{QStringLiteral("请选择修车单！")});
    EXPECT_EQ(books(), before);
    // Picked from the orders in the workshop, the order takes the header.
    ScopedModalHook picker([](QDialog& d) {
        auto* p = qobject_cast<TfrmSelectBasic_QX*>(&d);
        ASSERT_TRUE(p);
        p->MainGrid->SetRow(1);
        QTest::keyClick(p->MainGrid, Qt::Key_Return);
    });
    f->HeaderEditEnter(bill);
    f->HeaderEditDblClick(bill);
    EXPECT_EQ(f->Record().QXBillID, int(order));
    EXPECT_EQ(bill->text(), QStringLiteral("WX-8"));
    EXPECT_EQ(headText(*f, "ServiceType"), QStringLiteral("保养"));
}

// 汽修管理 ▸ 汽修领料: the issue opened from the menu takes the required parts of the order picked
// in its header, and the order is charged for them once it is posted.
TEST_F(PartsBill, AnIssueFromTheMenuTakesThePickedOrdersRequiredPartsAndChargesThem)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    const double price = 25;
    repairseed::addLine(*db, 3, order,
                        {{QStringLiteral("BillType"), 251}, {QStringLiteral("WareID"), goods[2]}, {QStringLiteral("RequestQuantity"), 2.0},
                         {QStringLiteral("Price"), price}, {QStringLiteral("Discount"), 1.0}, {QStringLiteral("AccountTypeID"), classC}});
    TfrmBill_QP_StockChange* f = issueFromTheMenu();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Cell(stcol::Code, 1).isEmpty());
    ScopedModalHook picker([](QDialog& d) {
        auto* p = qobject_cast<TfrmSelectBasic_QX*>(&d);
        ASSERT_TRUE(p);
        p->MainGrid->SetRow(1);
        QTest::keyClick(p->MainGrid, Qt::Key_Return);
    });
    TExEdit* bill = f->HeadValue(QStringLiteral("Bill"));
    f->HeaderEditEnter(bill);
    f->HeaderEditDblClick(bill);
    ASSERT_EQ(f->Record().QXBillID, int(order));
    EXPECT_EQ(f->Cell(stcol::Code, 1), goodsCode(2));
    EXPECT_DOUBLE_EQ(f->Cell(stcol::Qty, 1).toDouble(), 2);
    pick(f->stock_edit, QStringLiteral("K01"));
    pick(f->HeadValue(QStringLiteral("Person")), QStringLiteral("E01"));
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_DOUBLE_EQ(stockOf(2, warehouse).qty, 3);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(DiscountSumTo) FROM AAAABYC WHERE BillID = %1").arg(order)).toDouble(), 2 * price);
}

// The auto-parts menu items (variant 1) open the variant through the auto-repair opener.
TEST_F(PartsBill, TheAutoPartsMenuItemOpensTheVariant)
{
    TfrmBill_QP_StockChange* opened = issueFromTheMenu();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("汽配维修出库单"));
}

// The auto-parts retail items (variant 1) run the auto-parts till; the standard ones the till.
TEST_F(PartsBill, TheAutoPartsRetailItemRunsTheAutoPartsTill)
{
    InstallRetailTill();
    InstallRepairBillOpener();
    InstallPartsBills();
    ycb::bills::OpenerHooks().checkBillRight = [](int type, int kind, bool tell) { return CheckRight(type, kind, tell); };
    ycb::bills::OpenerHooks().isOwnBill = [](int) { return true; };
    for (const int variant : {1, 0}) {
        SCOPED_TRACE(variant);
        QStringList tills;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* till = qobject_cast<TfrmBillPosRetail*>(&d))
                tills << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(' ') + QString::number(till->OpenedBillType)
                             + QLatin1Char(' ') + till->EditPrice->text();
            d.reject();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")}); // the administrator is let in to try the till
        ASSERT_TRUE(ycb::bills::NewBillProc(nullptr, 117, variant));
        // Either till begins with its price box at "0".
        EXPECT_EQ(tills, QStringList{QString::fromLatin1(variant == 1 ? "TfrmBill_QP_Retail 117 0" : "TfrmBillPosRetail 117 0")})
            << answers.texts().join(u'|').toStdString();
    }
}

// A sales return in the auto-parts form: the caption with its prefix, the return type after the
// warehouse, kept beside the bill and shown again when it opens.
TEST_F(PartsBill, ASalesReturnKeepsItsReturnType)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBill_QP_SellBuy* sale = OpenSellBuyBill_QP(116, 0, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(sale);
    windows << QPointer<TfrmBillSellBuy>(sale);
    EXPECT_TRUE(sale->windowTitle().startsWith(QStringLiteral("汽配")));
    EXPECT_EQ(sale->PickerOptions, kPartsPickerOptions);
    TExEdit* back = sale->Head->Value(QStringLiteral("BackType"));
    ASSERT_TRUE(back->isVisibleTo(sale));
    header(*sale, QStringLiteral("C01"));
    goodsRow(*sale, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("20"));
    sale->HeaderEditEnter(back);
    back->setText(QStringLiteral("数量问题"));
    sale->HeaderEditExit(back);
    {
        ScopedMessageAnswers answers;
        sale->tbSave->trigger();
    }
    const int id = lastPosted(116);
    ASSERT_GT(id, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT BackType FROM PartsBillExtra WHERE BillID = %1").arg(id)).toString(), QStringLiteral("数量问题"));
    TfrmBill_QP_SellBuy* view = OpenSellBuyBill_QP(116, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    windows << QPointer<TfrmBillSellBuy>(view);
    EXPECT_EQ(view->Head->Value(QStringLiteral("BackType"))->text(), QStringLiteral("数量问题"));
    // A sale shows no auto-parts field.
    TfrmBill_QP_SellBuy* plain = OpenSellBuyBill_QP(115, 0, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(plain);
    windows << QPointer<TfrmBillSellBuy>(plain);
    EXPECT_FALSE(plain->Head->Value(QStringLiteral("BackType"))->isVisibleTo(plain));
}

// The production and money variants open without the colour and size grid mode: the columns a
// parts window laid out before are left as they are.
TEST_F(PartsBill, TheProductionAndMoneyVariantsRunNoGridModeHook)
{
    const struct {
        const char* what;
        std::function<TfrmBaseBillForm*()> open;
    } cases[] = {
        {"production", [] { return OpenProduceBill_QP(119, 0, QLatin1Char('B'), QLatin1Char('E')); }},
        {"money", [] { return OpenMoneyBill_QP(171, 0, QLatin1Char('B'), QLatin1Char('E')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ycb::bills::SetBillExtraColumnCount(11);
        const std::unique_ptr<TfrmBaseBillForm> form(c.open());
        ASSERT_TRUE(form);
        EXPECT_EQ(ycb::bills::BillExtraColumnCount(), 11);
    }
    ycb::bills::SetBillExtraColumnCount(0);
}

// A receipt settled by bill names each repair order's number, insured person and plate; an
// expense bill never has the columns.
TEST_F(PartsBill, AReceiptSettledByBillShowsTheRepairOrderOfEachBill)
{
    AppInfo().IndustryCode = QStringLiteral("QX");
    TfrmBill_QP_MoneyExes* receipt = OpenMoneyBill_QP(171, 0, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(receipt);
    const std::unique_ptr<TfrmBill_QP_MoneyExes> closing(receipt);
    TStringExGrid* grid = receipt->JieSuanGrid;
    receipt->SetupSettleGridColumns(0, 171, grid);
    ASSERT_EQ(grid->ColCount(), 17);
    EXPECT_EQ(grid->GridCol(14)->Caption(), QStringLiteral("维修单号"));
    EXPECT_EQ(grid->GridCol(16)->Caption(), QStringLiteral("车牌号"));
    EXPECT_TRUE(grid->GridCol(15)->ReadOnly());
    grid->SetRowCount(3);
    TClientDataSet open;
    wire::Packet packet;
    packet.fields = {{QStringLiteral("BillID"), wire::FieldType::Integer, 0}, {QStringLiteral("BillType"), wire::FieldType::Integer, 0}};
    packet.rows = {{qlonglong(order), 251}};
    open.SetData(packet);
    open.First();
    receipt->LoadSettleRowExtras(QStringLiteral("AAAAABY"), grid, open, 1);
    EXPECT_EQ(grid->GetGridCell(14, 1), QStringLiteral("WX-8"));
    EXPECT_EQ(grid->GetGridCell(16, 1), QStringLiteral("沪A888"));
    // Another source leaves the cells alone.
    receipt->LoadSettleRowExtras(QStringLiteral("AAAAAFT"), grid, open, 2);
    EXPECT_TRUE(grid->GetGridCell(14, 2).isEmpty());
    receipt->SetupSettleGridColumns(0, 173, grid);
    EXPECT_EQ(grid->ColCount(), 14);
}

TEST_F(PartsBill, OtherTypesTakeTheirAutoPartsCaptionWithoutHeaderFields)
{
    const struct {
        int type;
        const char* caption;
    } rows[] = {{145, "其他出库单"}, {164, "汽配借出单"}};
    for (const auto& r : rows) {
        TfrmBill_QP_StockChange* f = openParts(r.type);
        ASSERT_TRUE(f) << r.type;
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(r.caption));
        for (const char* name : {"Bill", "Person", "RegNO", "BackType"})
            EXPECT_FALSE(f->HeadValue(QString::fromLatin1(name))->isVisibleTo(f)) << r.type << name;
        EXPECT_FALSE(f->CheckHeadFields());
    }
}

TEST_F(PartsBill, AnIssuedLineKeepsTheAccountClassPickedThroughItsCellButton)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET OCodeName = 'OE-9', FactoryName = '博世', PartTypeID = '3', "
                                        "CurrencyCarType = '通用' WHERE SelfID = '%1'")
                             .arg(goods[0])));
    TfrmBill_QP_StockChange* f = issueOfFour();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(ycb::bills::BillColumn(63)))->Caption(), QStringLiteral("账类代码"));
    for (int k : {63, 64, 65, 69, 72})
        EXPECT_TRUE(partsColumnShown(*f, k)) << k;
    EXPECT_FALSE(partsColumnShown(*f, 62));
    // The part brings its attributes and the default class C.
    EXPECT_EQ(partsCell(*f, 63, 1), QStringLiteral("C01"));
    EXPECT_EQ(partsCell(*f, 64, 1), QStringLiteral("客户付费"));
    EXPECT_EQ(partsCell(*f, 65, 1), QStringLiteral("OE-9"));
    EXPECT_EQ(partsCell(*f, 67, 1), QStringLiteral("博世"));
    EXPECT_EQ(partsCell(*f, 69, 1), QStringLiteral("配套"));
    EXPECT_EQ(partsCell(*f, 72, 1), QStringLiteral("通用"));
    ASSERT_NO_FATAL_FAILURE(pickLineClass(*f, 1, QStringLiteral("W01")));
    EXPECT_EQ(partsCell(*f, 63, 1), QStringLiteral("W01"));
    EXPECT_EQ(partsCell(*f, 64, 1), QStringLiteral("厂家索赔"));
    EXPECT_EQ(post(*f), QStringList());
    const int issue = lastPosted(141);
    ASSERT_GT(issue, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_BillLineAccountTypes X JOIN AAAAAAT L ON L.BillDetailID = "
                                 "X.BillDetailID WHERE L.BillID = %1 AND X.AccountTypeID = %2")
                      .arg(issue)
                      .arg(classW))
                  .toInt(),
              1);

    // Opened again, the line shows its class and its part's attributes.
    TfrmBill_QP_StockChange* view = openParts(141, issue, 0, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    EXPECT_EQ(partsCell(*view, 63, 1), QStringLiteral("W01"));
    EXPECT_EQ(partsCell(*view, 64, 1), QStringLiteral("厂家索赔"));
    EXPECT_EQ(partsCell(*view, 65, 1), QStringLiteral("OE-9"));
    EXPECT_EQ(partsCell(*view, 69, 1), QStringLiteral("配套"));
    // The return taken from the order's list keeps the class the part was issued under.
    TfrmBill_QP_StockChange* back = openParts(142, 0, int(order));
    ASSERT_TRUE(back);
    pick(back->stock_edit, QStringLiteral("K01"));
    takeBackAllIssued(*back);
    EXPECT_EQ(partsCell(*back, 63, 1), QStringLiteral("W01"));
    EXPECT_EQ(partsCell(*back, 65, 1), QStringLiteral("OE-9"));
}

TEST_F(PartsBill, AnIssuedLineWithoutAnAccountClassIsRefusedAndStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    // A shop without class C: the part comes in without a class.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAABXD WHERE AccountCode = 'C'")));
    TfrmBill_QP_StockChange* f = issueOfFour();
    ASSERT_TRUE(f);
    stockRow(*f, 2, goodsCode(1), QStringLiteral("1"));
    EXPECT_TRUE(partsCell(*f, 63, 1).isEmpty());
    ASSERT_NO_FATAL_FAILURE(pickLineClass(*f, 1, QStringLiteral("W01")));
    const QString before = books();
    EXPECT_EQ(post(*f), QStringList{QStringLiteral("第2行没有录入账类代码！")});
    EXPECT_EQ(books(), before);
    EXPECT_EQ(lastPosted(141), 0);
    ASSERT_NO_FATAL_FAILURE(pickLineClass(*f, 2, QStringLiteral("W01")));
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_GT(lastPosted(141), 0);
}

TEST_F(PartsBill, AnIssueKeptAsDraftKeepsItsLinesClassUntilItIsPosted)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBill_QP_StockChange* f = issueOfFour();
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(pickLineClass(*f, 1, QStringLiteral("W01")));
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("草稿保存成功！")});
    }
    const int draft = lastDraft(141);
    ASSERT_GT(draft, 0);
    TfrmBill_QP_StockChange* again = openParts(141, draft, 0, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(again);
    EXPECT_EQ(partsCell(*again, 63, 1), QStringLiteral("W01"));
    EXPECT_EQ(post(*again), QStringList());
    const int issue = lastPosted(141);
    ASSERT_GT(issue, 0);
    // The posted line holds the class; the draft's line went and took its copy along.
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(AccountTypeID) FROM SRV_BillLineAccountTypes")).toString(),
              QString::number(classW));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_BillLineAccountTypes X JOIN AAAAAAT L ON L.BillDetailID = X.BillDetailID "
                                 "WHERE L.BillID = %1")
                      .arg(issue))
                  .toInt(),
              1);
}

TEST_F(PartsBill, OtherTypesShowThePartsAttributesButNoAccountClass)
{
    // Another bill window lays out the shared columns without the auto-parts ones; the auto-parts
    // window activated again has its own.
    TfrmBill_QP_StockChange* parts = openParts(141);
    ASSERT_TRUE(parts);
    EXPECT_EQ(ycb::bills::BillColumnCount(), ycb::bills::kBillLogicalColumns + kPartsExtraColumns_QP);
    ASSERT_TRUE(openStock(134));
    EXPECT_EQ(ycb::bills::BillColumnCount(), ycb::bills::kBillLogicalColumns);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(parts, &activate);
    EXPECT_EQ(ycb::bills::BillColumnCount(), ycb::bills::kBillLogicalColumns + kPartsExtraColumns_QP);

    for (int type : {145, 164}) {
        TfrmBill_QP_StockChange* f = openParts(type);
        ASSERT_TRUE(f) << type;
        EXPECT_FALSE(partsColumnShown(*f, 63)) << type;
        EXPECT_FALSE(partsColumnShown(*f, 64)) << type;
        for (int k = 65; k <= 72; ++k) {
            EXPECT_TRUE(partsColumnShown(*f, k)) << type << " " << k;
            EXPECT_TRUE(f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(ycb::bills::BillColumn(k)))->ReadOnly()) << k;
        }
    }
}

TEST_F(PartsBill, ASalesReturnLineShowsItsPartsAttributesAgainWhenOpened)
{
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET TrueCode = 'T-5', CarTypeName = '轿车', PartTypeID = '9', "
                                        "WareSourceCode = '进口' WHERE SelfID = '%1'")
                             .arg(goods[0])));
    TfrmBill_QP_SellBuy* sale = OpenSellBuyBill_QP(116, 0, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(sale);
    windows << QPointer<TfrmBillSellBuy>(sale);
    header(*sale, QStringLiteral("C01"));
    goodsRow(*sale, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("20"));
    const auto cellOf = [](const TfrmBill_QP_SellBuy& f, int k) { return f.MainGrid->GetGridCell(ycb::bills::BillColumn(k), 1); };
    EXPECT_EQ(cellOf(*sale, 66), QStringLiteral("T-5"));
    EXPECT_EQ(cellOf(*sale, 68), QStringLiteral("轿车"));
    EXPECT_EQ(cellOf(*sale, 70), QStringLiteral("进口"));
    EXPECT_TRUE(cellOf(*sale, 69).isEmpty()) << "a part type outside the five leaves the cell";
    EXPECT_TRUE(cellOf(*sale, 63).isEmpty()) << "a sale has no account class";
    {
        ScopedMessageAnswers answers;
        sale->tbSave->trigger();
    }
    const int id = lastPosted(116);
    ASSERT_GT(id, 0);
    TfrmBill_QP_SellBuy* view = OpenSellBuyBill_QP(116, id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    windows << QPointer<TfrmBillSellBuy>(view);
    EXPECT_EQ(cellOf(*view, 66), QStringLiteral("T-5"));
    EXPECT_EQ(cellOf(*view, 70), QStringLiteral("进口"));
}

TEST_F(PartsBill, AnOrderLineShowsItsPartsAttributesAgainWhenOpened)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET OCodeName = 'OE-3', PartTypeID = '1' WHERE SelfID = '%1'").arg(goods[0])));
    QList<QPointer<TfrmBillOrderForm>> orders;
    // An order window closed with goods asks whether to store them: the test leaves without.
    const auto closeOrders = qScopeGuard([&] {
        ScopedModalHook leave([](QDialog& d) {
            if (auto* box = qobject_cast<TfrmBillMessageBox*>(&d))
                box->bbExit->click();
        });
        for (const QPointer<TfrmBillOrderForm>& w : orders)
            if (w)
                w->close();
    });
    TfrmBill_QP_OrderForm* f = OpenOrderBill_QP(114, 0, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(f);
    orders << QPointer<TfrmBillOrderForm>(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    ordersteps::orderRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("10"));
    const auto cellOf = [](const TfrmBill_QP_OrderForm& w, int k) { return w.MainGrid->GetGridCell(ycb::bills::BillColumn(k), 1); };
    EXPECT_EQ(cellOf(*f, 65), QStringLiteral("OE-3"));
    EXPECT_EQ(cellOf(*f, 69), QStringLiteral("主厂"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_EQ(answers.texts(), QStringList());
    }
    const int id = one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABJ WHERE BillType = 114")).toInt();
    ASSERT_GT(id, 0);
    TfrmBill_QP_OrderForm* view = OpenOrderBill_QP(114, id, QLatin1Char('B'), QLatin1Char('I'));
    ASSERT_TRUE(view);
    orders << QPointer<TfrmBillOrderForm>(view);
    EXPECT_EQ(cellOf(*view, 65), QStringLiteral("OE-3"));
    EXPECT_EQ(cellOf(*view, 69), QStringLiteral("主厂"));
}

} // namespace
