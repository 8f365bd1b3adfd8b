// A head office and a franchise shop, each its own workstation folder and server. The head office
// (after its first day) adds the shop, copies its prices to the shop and types the shop's delivery
// price, types the shop's request, and 直配 in 门店请货分析 makes the delivery, posted from 草稿单据;
// a second delivery, typed into 配送出库单 and posted, is allowed in 传送任务管理.
// Its program closed, its folder's sets are served on a loopback port. The shop's program starts
// on an empty folder: the shop adds itself as a partner, its manager belongs to it and logs in,
// 接收总公司的基本信息, put on the quick toolbar of the window the program opens (right click ▸
// 自定义...), reaches the head office at that address and port and receives the goods,
// prices and partners with the deliveries, each a shop receipt in the drafts that posts, once. The
// shop's stock report shows what was delivered, at the price the head office typed, and the shop
// owes it.
// A store (the program started with "-m") adds no master data of its own: the head office makes
// its manager, the store's administrator receives its staff (接收总公司操作员信息, with the key the
// head office's partner dialog shows) and gives the manager a password, who receives the rest.
#include "CardSteps.h"
#include "NewcomerDriver.h"
#include "ShopSteps.h"
#include "WeekStages.h"

#include "chain/uQueryAllotTask.h"
#include "chain/uQueryShopPriceManage.h"
#include "chain/uShopConveyInterface.h"
#include "shell/MainWindow_QX.h"
#include "shell/MenuCustomize.h"
#include "server/core/Server.h"
#include "queries/statistics/uQuerySellBillCondition.h"

#include <QCheckBox>
#include <QDir>
#include <QHostAddress>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace newcomer;

namespace {

const QString kShop = QStringLiteral("西门店");
const QString kManager = QStringLiteral("李店长");
const QString kManagerPassword = QStringLiteral("6666");
const QString kDeliveryPrice = QStringLiteral("9.5");
// The head office's first day buys 10 oil filters and sells 4, and 20 brake pads and sells 6.
constexpr double kHeadOfficeStock = 10 - 4;
constexpr double kRequested = 10;
constexpr double kPadsStock = 20 - 6;
// The brake pads typed into 配送出库单 to the shop.
constexpr double kPadsDelivered = 2;
constexpr double kPadsPrice = 22;

// 门店物价管理: every goods' prices copied to the shop, the oil filter's delivery price typed.
void shopPrices(NewcomerDriver& d)
{
    d.scripts.push_back(pick(d, kShop));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_3C0A"));
    TfrmQueryShopPriceManage* w = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (w = d.lastWindow<TfrmQueryShopPriceManage>()) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->BName_Label->text() == kShop; }));
    ASSERT_NO_FATAL_FAILURE(click(toolButton(*w, "tbCopy")));
    int row = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int r = 1; r < w->MainGrid->RowCount(); ++r)
            if (w->MainGrid->GetGridCell(2, r) == QStringLiteral("机油滤清器"))
                row = r;
        return row > 0;
    }));
    d.scripts.push_back([](QDialog& dialog) {
        ASSERT_EQ(dialog.windowTitle(), QStringLiteral("售价编辑"));
        fill(child<QLineEdit>(dialog, "edtAllotPrice"), kDeliveryPrice);
        click(child<QPushButton>(dialog, "btnOK"));
    });
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*w->MainGrid, w->MainGrid->GetColByColIndex(2), row, true));
    EXPECT_TRUE(d.scripts.empty());
    EXPECT_EQ(w->MainGrid->GetGridCell(16, row), kDeliveryPrice);
    w->parentWidget()->close();
}

// 门店请货分析 and its 直配: the quantity it delivers, as the analysis shows it.
double deliverTheRequest(NewcomerDriver& d)
{
    double delivered = -1;
    [&] {
        auto* w = openShopAskAnalysis(d);
        ASSERT_TRUE(w);
        ASSERT_EQ(w->Cell(shopask::ShopName, 1), kShop);
        delivered = w->Cell(shopask::Allot, 1).toDouble();
        const int before = int(d.messages.size());
        ASSERT_NO_FATAL_FAILURE(click(toolButton(*w, "tbJob")));
        EXPECT_EQ(d.messages.mid(before), QStringList{QStringLiteral("生成成功，请到草稿或经营历程中查看！")});
        w->parentWidget()->close();
    }();
    return delivered;
}

// 配送出库单 typed to the franchise shop and posted; 传送任务管理 lists it for the shop, not yet
// allowed, and 允许传送 allows it. The head office's pads leave its warehouse.
void typeTheDeliveryAndAllowIt(NewcomerDriver& d)
{
    TfrmBillSellBuy* f = d.typeBill("menu_qx_3C21", 226, QStringLiteral("MD2"),
                                    {{QStringLiteral("P02"), QString::number(kPadsDelivered), QString::number(kPadsPrice)}});
    ASSERT_TRUE(f);
    EXPECT_EQ(d.post(*f), QStringList());
    f->parentWidget()->close();
    EXPECT_EQ(reportedStock(d, QStringLiteral("刹车片")), kPadsStock - kPadsDelivered);

    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmSelectDateWindow&>(dialog).btnOK); });
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmQuerySellBillCondition&>(dialog).btnOk); });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_qx_3C0D"));
    TfrmQueryAllotTask* w = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (w = d.lastWindow<TfrmQueryAllotTask>()) != nullptr; }));
    EXPECT_TRUE(d.scripts.empty());
    int row = -1;
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        if (w->MainGrid->GetGridCell(4, r) == QStringLiteral("配送出库单") && w->MainGrid->GetGridCell(1, r) == QStringLiteral("否"))
            row = r;
    ASSERT_GT(row, 0) << "the typed delivery is listed, not yet allowed";
    EXPECT_EQ(w->MainGrid->GetGridCell(10, row), kShop) << "its shop is its partner";
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*w->MainGrid, w->MainGrid->GetColByColIndex(3), row));
    const int at = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(click(toolButton(*w, "tbAdd")));
    EXPECT_EQ(d.messages.mid(at), (QStringList{QStringLiteral("允许传送所有选择的单据行吗？"),
                                               QStringLiteral("批量修改允许传送完成,成功[1]张,失败[0]张,失败单据请查看失败原因！")}));
    EXPECT_EQ(w->MainGrid->GetGridCell(1, row), QStringLiteral("是"));
    w->parentWidget()->close();
}

// The shop's manager: an employee belonging to the shop, made an operator with every right.
void theManager(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_12"));
    TfrmBasicInfo* staff = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(staff);
    d.scripts.push_back(d.saveRecord({{"EditFull", kManager}, {"EditCode", QStringLiteral("E01")}},
                                     [&d](QDialog& dialog) { ASSERT_NO_FATAL_FAILURE(pickInField(d, dialog, "EditClient", kShop)); }));
    d.clickTool(*staff, staff->tbAdd);
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_GT(rowWith(*staff, kManager), 0);
    staff->parentWidget()->close();

    ASSERT_NO_FATAL_FAILURE(makeOperator(d, kManager, kManagerPassword));
}

// A command of the shop's window reached as a shop reaches it: its button on the quick toolbar,
// put there first when it is not yet (right click on the toolbar ▸ 自定义..., the command ticked).
void placeOnQuickToolbar(NewcomerDriver& d, const QString& caption, QWidget*& placed)
{
    placed = nullptr;
    QToolBar* bar = d.main->QuickToolBar();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->isVisible());
    const auto button = [bar, &caption]() -> QWidget* {
        for (QAction* a : bar->actions())
            if (a->text() == caption && a->isVisible())
                return bar->widgetForAction(a);
        return nullptr;
    };
    if (!button()) {
        d.scripts.push_back([caption](QDialog& dialog) {
            auto* f = qobject_cast<TfrmMenuCustomize*>(&dialog);
            ASSERT_TRUE(f) << dialog.metaObject()->className();
            QListWidgetItem* quick = nullptr;
            for (int i = 0; i < f->lstBars->count(); ++i)
                if (f->lstBars->item(i)->text() == QStringLiteral("快捷工具栏"))
                    quick = f->lstBars->item(i);
            ASSERT_TRUE(quick);
            QTest::mouseClick(f->lstBars->viewport(), Qt::LeftButton, {}, f->lstBars->visualItemRect(quick).center());
            QListWidgetItem* item = nullptr;
            for (int i = 0; i < f->lstCommands->count(); ++i)
                if (f->lstCommands->item(i)->text() == caption)
                    item = f->lstCommands->item(i);
            ASSERT_TRUE(item) << caption.toStdString() << " is offered";
            f->lstCommands->scrollToItem(item);
            QTest::mouseClick(f->lstCommands->viewport(), Qt::LeftButton, {}, f->lstCommands->visualItemRect(item).center());
            QTest::keyClick(f->lstCommands->viewport(), Qt::Key_Space);
            EXPECT_EQ(item->checkState(), Qt::Checked);
            click(f->btnClose);
        });
        // The context menu of the toolbar, where no button stands; its 自定义... opens the dialog.
        const QPoint empty(bar->width() - 4, bar->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, empty, bar->mapToGlobal(empty));
        QApplication::sendEvent(bar, &event);
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 5000));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* customize = menu->findChild<QAction*>(QStringLiteral("actCustomize"));
        ASSERT_TRUE(customize && menu->actions().contains(customize));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(customize).center());
        EXPECT_TRUE(d.scripts.empty()) << "the customising dialog opened";
        d.scripts.clear();
    }
    placed = button();
    ASSERT_TRUE(placed) << caption.toStdString() << " is on the quick toolbar";
}

// The head office's address typed into the link dialog (its administrator's login, its set) and
// the connection tested.
void connectToTheHeadOffice(TfrmShopConveyInterface& f, quint16 port)
{
    retype(f.edtHomeServer, QStringLiteral("127.0.0.1"));
    retype(f.edtHomePort, QString::number(port));
    retype(f.edtHomeUser, QStringLiteral("00000"));
    ASSERT_TRUE(f.cbxHomeAccount->lineEdit());
    retype(f.cbxHomeAccount->lineEdit(), QStringLiteral("trialdb"));
    retype(f.edtHomePass, QString());
    click(f.sbConnectSQLHome);
}

// 接收总公司的基本信息 from the head office at `port` on this machine: the connection tested,
// every choice but the opening stock (the shop's books are open) ticked, then received.
void receive(NewcomerDriver& d, quint16 port)
{
    QWidget* command = nullptr;
    ASSERT_NO_FATAL_FAILURE(placeOnQuickToolbar(d, QStringLiteral("接收总公司的基本信息"), command));
    QStringList offered;
    d.scripts.push_back([&d, port, &offered](QDialog& dialog) {
        auto* f = qobject_cast<TfrmShopConveyInterface*>(&dialog);
        ASSERT_TRUE(f) << dialog.metaObject()->className();
        ASSERT_NO_FATAL_FAILURE(connectToTheHeadOffice(*f, port));
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (!box->isVisible() || box == f->cbxAll || box == f->chkOnlyUnsent)
                continue;
            offered << box->text();
            if (box->isChecked() != (box != f->chkOpening))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        }
        click(f->bbYes);
        click(f->bbCancel);
    });
    const int before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(click(command));
    EXPECT_TRUE(d.scripts.empty());
    EXPECT_EQ(d.messages.mid(before), (QStringList{QStringLiteral("恭喜您，连接总部服务器成功！"), QStringLiteral("恭喜你，接收总部的数据成功！")}))
        << offered.join(u' ').toStdString();
}

// The manager's 所属门店 changed in 职员资料 to the shop the head office knows, as received.
void theManagerBelongsToTheReceivedShop(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_12"));
    TfrmBasicInfo* staff = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(staff);
    const int row = rowWith(*staff, kManager);
    ASSERT_GT(row, 0);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*staff->MainGrid, 2, row));
    d.scripts.push_back(d.saveRecord({}, [&d](QDialog& dialog) {
        fill(child<QLineEdit>(dialog, "EditClient"), QString());
        ASSERT_NO_FATAL_FAILURE(pickInField(d, dialog, "EditClient", kShop));
    }));
    d.clickTool(*staff, staff->tbEdit);
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    staff->parentWidget()->close();
}

void openTheBooks(NewcomerDriver& d)
{
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmEditInitOver&>(dialog).bbOpen); });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_164"));
    EXPECT_TRUE(d.messages.contains(QStringLiteral("系统期初建账已经结束，可以开始过账了！"))) << d.messages.join(u'|').toStdString();
}

// The head office's first day, then the franchise shop added, its prices and its request typed and
// the request delivered and posted; `more` runs after, in the same program. The quantity delivered.
double headOfficeDelivers(NewcomerDriver& hq, const std::function<void()>& more = {})
{
    double delivered = -1;
    RunFromEmptyFolder(hq, [&] {
        hq.day();
        if (::testing::Test::HasFatalFailure())
            return;
        // The head office as a partner of its own set, supplying from its warehouse.
        ASSERT_NO_FATAL_FAILURE(addPartner(hq, QStringLiteral("总部"), QStringLiteral("ZB"), QStringLiteral("自营店"), QStringLiteral("主仓库")));
        ASSERT_NO_FATAL_FAILURE(chooseTheHeadOffice(hq, QStringLiteral("总部")));
        ASSERT_NO_FATAL_FAILURE(addPartner(hq, kShop, QStringLiteral("MD2"), QStringLiteral("加盟店")));
        ASSERT_NO_FATAL_FAILURE(typeShopRequest(hq, QStringLiteral("MD2"), QStringLiteral("P01"), QString::number(kRequested)));
        ASSERT_NO_FATAL_FAILURE(shopPrices(hq));
        delivered = deliverTheRequest(hq);
        ASSERT_GT(delivered, 0);
        ASSERT_NO_FATAL_FAILURE(postTheDraft(hq));
        EXPECT_EQ(reportedStock(hq, QStringLiteral("机油滤清器")), kHeadOfficeStock - delivered);
        if (more)
            more();
    });
    return delivered;
}

// What the head office delivered and what the shop took in: the same quantity at the price the
// head office typed for the shop, which is the shop's delivery price; with `pads`, the pads typed
// into 配送出库单 too.
void expectTheDeliveryTakenIn(NewcomerDriver& hq, NewcomerDriver& shop, double delivered, bool pads)
{
    const double amount = delivered * kDeliveryPrice.toDouble();
    const auto moved = [](NewcomerDriver& d, int type, const char* goods) {
        return readSet(d, QStringLiteral("SELECT SUM(ABS(L.Quantity)) || '|' || SUM(ABS(L.SumTo)) FROM AAAAABG M JOIN SRV_BillAllLines L ON L.BillID = M.BillID "
                                         "JOIN AAAAAFT G ON G.SelfID = L.WareID WHERE M.BillType = %1 AND M.Draft = 2 AND G.CodeName = '%2'")
                              .arg(type)
                              .arg(QLatin1String(goods)));
    };
    const QString expected = QString::number(delivered, 'f', 1) + u'|' + QString::number(amount, 'f', 1);
    EXPECT_EQ(moved(hq, 226, "P01"), QStringList{expected});
    EXPECT_EQ(moved(shop, 224, "P01"), QStringList{expected});
    if (pads) {
        const QString typed = QString::number(kPadsDelivered, 'f', 1) + u'|' + QString::number(kPadsDelivered * kPadsPrice, 'f', 1);
        EXPECT_EQ(moved(hq, 226, "P02"), QStringList{typed});
        EXPECT_EQ(moved(shop, 224, "P02"), QStringList{typed});
    }
    EXPECT_EQ(readSet(shop, QStringLiteral("SELECT P.AllotPrice FROM AAAAAGB P JOIN AAAAAFT G ON G.SelfID = P.WareID WHERE G.CodeName = 'P01'")),
              QStringList{QString::number(kDeliveryPrice.toDouble(), 'f', 1)});
}

// The head office's folder served on its own server, as nubo-server serves it; its port, 0 when it
// does not listen.
quint16 serve(server::Server& head)
{
    EXPECT_TRUE(head.ok()) << head.errorString().toStdString();
    const bool listening = head.ok() && head.listen(QHostAddress::LocalHost, 0);
    EXPECT_TRUE(listening) << head.errorString().toStdString();
    return listening ? head.serverPort() : 0;
}

// The head office delivers (`atHeadOffice` runs after, in its program), its folder is then served,
// and the shop's program starts on an empty folder (in deployment `mode` when given) into the
// auto-repair window, where `atShop` works with the head office's port and the quantity
// delivered. The delivery must have been taken in whole.
void headOfficeThenShop(const std::function<void(NewcomerDriver&)>& atHeadOffice,
                        const std::function<void(NewcomerDriver&, quint16, double)>& atShop, const char* mode = nullptr, bool pads = false)
{
    NewcomerDriver hq;
    const double delivered = headOfficeDelivers(hq, [&] { atHeadOffice(hq); });
    ASSERT_FALSE(::testing::Test::HasFailure());
    server::Server head(QDir(hq.home.path()).filePath(QStringLiteral("data")));
    const quint16 port = serve(head);
    ASSERT_GT(port, 0);

    NewcomerDriver shop;
    RunFromEmptyFolder(shop, [&] {
        shop.main = shop.mainWindow();
        ASSERT_TRUE(shop.main);
        EXPECT_TRUE(qobject_cast<TfrmMainWindow_QX*>(shop.main)) << "the program opens the auto-repair window";
        atShop(shop, port, delivered);
    }, mode);
    head.stop();
    expectTheDeliveryTakenIn(hq, shop, delivered, pads);
}

TEST(HeadOfficeAndShop, TheShopReceivesTheHeadOfficesDataAndDeliveryFromItsServer)
{
    headOfficeThenShop([](NewcomerDriver& hq) { ASSERT_NO_FATAL_FAILURE(typeTheDeliveryAndAllowIt(hq)); },
                       [](NewcomerDriver& shop, quint16 port, double delivered) {
        // The shop's own record of itself, until the head office's comes.
        ASSERT_NO_FATAL_FAILURE(addPartner(shop, kShop, QStringLiteral("MD2"), QStringLiteral("加盟店")));
        ASSERT_NO_FATAL_FAILURE(theManager(shop));
        ASSERT_NO_FATAL_FAILURE(openTheBooks(shop));
        ASSERT_NO_FATAL_FAILURE(loginAs(shop, kManager, kManagerPassword));
        ASSERT_NO_FATAL_FAILURE(receive(shop, port));
        // The first receive brings the head office's records of itself and of the shop: the shop
        // takes them for its head office and for its manager's shop, and receives again.
        ASSERT_NO_FATAL_FAILURE(chooseTheHeadOffice(shop, QStringLiteral("总部")));
        ASSERT_NO_FATAL_FAILURE(theManagerBelongsToTheReceivedShop(shop));
        ASSERT_NO_FATAL_FAILURE(receive(shop, port));
        // Both deliveries are receipts in the drafts, each posted; receiving again brings neither
        // a second time.
        ASSERT_NO_FATAL_FAILURE(postTheDraft(shop));
        ASSERT_NO_FATAL_FAILURE(postTheDraft(shop));
        ASSERT_NO_FATAL_FAILURE(receive(shop, port));
        EXPECT_EQ(readSet(shop, QStringLiteral("SELECT Draft || '|' || COUNT(*) FROM AAAAABG WHERE BillType = 224 GROUP BY Draft")),
                  QStringList{QStringLiteral("2|2")});
        EXPECT_EQ(reportedStock(shop, QStringLiteral("机油滤清器")), delivered);
        EXPECT_EQ(reportedStock(shop, QStringLiteral("刹车片")), kPadsDelivered);
        // The shop owes its head office both deliveries.
        EXPECT_EQ(readSet(shop, QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE LongName = '总部'")).value(0).toDouble(),
                  delivered * kDeliveryPrice.toDouble() + kPadsDelivered * kPadsPrice);
        // The head office's supplier and customer are the shop's partners too.
        ASSERT_NO_FATAL_FAILURE(shop.menu("menu_bz_470"));
        TfrmBasicInfo* partners = shop.lastWindow<TfrmBasicInfo>();
        ASSERT_TRUE(partners);
        for (const QString& name : {QStringLiteral("恒通配件"), QStringLiteral("张先生"), QStringLiteral("总部"), kShop})
            EXPECT_GT(rowWith(*partners, name), 0) << name.toStdString();
        partners->parentWidget()->close();
    }, nullptr, true);
}

// The key the head office gave the shop, as its partner dialog shows it (UUID(配送)).
QString theShopsKey(NewcomerDriver& hq)
{
    QString key;
    [&] {
        ASSERT_NO_FATAL_FAILURE(hq.menu("menu_bz_470"));
        TfrmBasicInfo* partners = hq.lastWindow<TfrmBasicInfo>();
        ASSERT_TRUE(partners);
        const int row = rowWith(*partners, kShop);
        ASSERT_GT(row, 0);
        ASSERT_NO_FATAL_FAILURE(hq.clickCell(*partners->MainGrid, 2, row));
        hq.scripts.push_back([&key](QDialog& dialog) {
            auto* shown = child<QLineEdit>(dialog, "edtAppUUID");
            EXPECT_TRUE(shown->isVisible());
            key = shown->text();
            click(child<QPushButton>(dialog, "Cancel_Button"));
        });
        hq.clickTool(*partners, partners->tbEdit);
        EXPECT_TRUE(hq.scripts.empty());
        hq.scripts.clear();
        partners->parentWidget()->close();
    }();
    return key;
}

// 接收总公司操作员信息 by the shop's administrator: the head office reached, the shop named with
// the key the head office gave it; its staff, operators, rights and settings come.
void receiveTheStaff(NewcomerDriver& d, quint16 port, const QString& key)
{
    QWidget* command = nullptr;
    ASSERT_NO_FATAL_FAILURE(placeOnQuickToolbar(d, QStringLiteral("接收总公司操作员信息"), command));
    d.scripts.push_back([port, key](QDialog& dialog) {
        auto* f = qobject_cast<TfrmShopConveyInterface*>(&dialog);
        ASSERT_TRUE(f) << dialog.metaObject()->className();
        ASSERT_NO_FATAL_FAILURE(connectToTheHeadOffice(*f, port));
        retype(f->edtClientName, kShop);
        retype(f->edtAppUUID, key);
        click(f->bbYes);
        click(f->bbCancel);
    });
    const int before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(click(command));
    EXPECT_TRUE(d.scripts.empty());
    EXPECT_EQ(d.messages.mid(before), (QStringList{QStringLiteral("恭喜您，连接总部服务器成功！"), QStringLiteral("恭喜你，接收总部的操作员成功！")}));
}

// A shop started in 门店 mode keeps no master data of its own: its lists take no new record. The
// head office adds the shop and its manager; the shop's administrator receives its staff, the
// manager logs in (the password does not travel: the first login has none) and receives the
// master data with the delivery, which posts.
TEST(HeadOfficeAndShop, AStoreReceivesItsStaffThenItsDataAndDelivery)
{
    QString key;
    headOfficeThenShop(
        [&key](NewcomerDriver& hq) {
            ASSERT_NO_FATAL_FAILURE(theManager(hq));
            key = theShopsKey(hq);
            EXPECT_EQ(key.size(), 36) << key.toStdString();
            // A member card of the head office's customer, for the store to honour.
            ASSERT_NO_FATAL_FAILURE(chooseTheMedium(hq));
            ASSERT_NO_FATAL_FAILURE(addCardType(hq));
            ASSERT_NO_FATAL_FAILURE(issueCard(hq, kManager));
        },
        [&key](NewcomerDriver& shop, quint16 port, double delivered) {
            ASSERT_NO_FATAL_FAILURE(shop.menu("menu_bz_12"));
            TfrmBasicInfo* staff = shop.lastWindow<TfrmBasicInfo>();
            ASSERT_TRUE(staff);
            EXPECT_FALSE(staff->tbAdd->isEnabled()) << "a store's staff come from its head office";
            staff->parentWidget()->close();
            ASSERT_NO_FATAL_FAILURE(receiveTheStaff(shop, port, key));
            ASSERT_NO_FATAL_FAILURE(givePassword(shop, kManager, kManagerPassword));
            ASSERT_NO_FATAL_FAILURE(loginAs(shop, kManager, kManagerPassword));
            // A store takes the head office's member cards with option 99.
            ASSERT_NO_FATAL_FAILURE(switchOn(shop, QStringLiteral("系统选项99")));
            ASSERT_NO_FATAL_FAILURE(receive(shop, port));
            ASSERT_NO_FATAL_FAILURE(postTheDraft(shop));
            EXPECT_EQ(reportedStock(shop, QStringLiteral("机油滤清器")), delivered);
            // The head office's card, with its holder and type, is in the store's card list.
            const QStringList card = cardRow(shop);
            EXPECT_TRUE(card.contains(QStringLiteral("李车主")) && card.contains(QStringLiteral("储值卡"))) << card.join(u'|').toStdString();
        },
        "-m");
}

} // namespace
