// Chain operation at the head office: a self-operated shop added to the partners, its request
// for more oil filters than the head office has typed into 门店请货单 and saved; 门店请货分析
// from its menu lists the request with the stock set against it, and 直配 makes the delivery
// to the shop, marked as its transfer task; 读取门店业务到总公司 registers the shop through its
// picker and loads what it has waiting; 总部基础资料导出 writes the master data into a package
// that 门店基础资料导入 reads back.
#include "ShopSteps.h"
#include "WeekStages.h"

#include "chain/uFilterSelectShopAsk.h"
#include "chain/uQueryReadShopData.h"
#include "chain/uQueryShopAskAnaly.h"
#include "chain/uShopTransToAccess.h"
#include "controls/edit/ExEdit.h"
#include "core/util/FileUtils.h"

#include <QDir>
#include <QFile>

namespace newcomer {

namespace {

const QString kShop = QStringLiteral("东门店");

void addTheShop(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_470"));
    TfrmBasicInfo* partners = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(partners);
    d.scripts.push_back(d.saveRecord({{"LongNameEdit", kShop}, {"CodeNameEdit", QStringLiteral("MD1")}}, [](QDialog& dialog) {
        auto* type = child<QComboBox>(dialog, "cbxUnitType");
        ASSERT_TRUE(type);
        chooseByKeys(type, QStringLiteral("自营店"));
    }));
    d.scripts.push_back(d.cancel());
    d.clickTool(*partners, partners->tbAdd);
    d.scripts.clear();
    EXPECT_GT(rowWith(*partners, kShop), 0);
    partners->parentWidget()->close();
}

void typeTheRequest(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(typeShopRequest(d, QStringLiteral("MD1"), QStringLiteral("P01"), QStringLiteral("10")));
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT M.BillType || '|' || L.Quantity FROM AAAAABJ M JOIN AAAAAAX L ON L.BillID = M.BillID "
                                        "WHERE M.BillType = 221")),
              QStringList{QStringLiteral("221|10.0")});
}

} // namespace

void WeekChain(NewcomerDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(addTheShop(d));
    // Deliveries leave the head office's warehouse: the head office is a partner with its
    // warehouse, chosen as 总部单位 in 系统配置.
    ASSERT_NO_FATAL_FAILURE(addPartner(d, QStringLiteral("总部"), QStringLiteral("ZB"), QStringLiteral("自营店"), QStringLiteral("主仓库")));
    ASSERT_NO_FATAL_FAILURE(chooseTheHeadOffice(d, QStringLiteral("总部")));
    ASSERT_NO_FATAL_FAILURE(typeTheRequest(d));
    const QString shopId = readSet(d, QStringLiteral("SELECT SelfID FROM AAAAABY WHERE CodeName = 'MD1'")).value(0);
    ASSERT_FALSE(shopId.isEmpty());

    auto* w = openShopAskAnalysis(d);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Cell(shopask::ShopName, 1), kShop);
    EXPECT_EQ(w->Cell(shopask::WareName, 1), QStringLiteral("机油滤清器"));
    // What the week left in stock goes against the request; the rest is to be delivered.
    const double stock = readSet(d, QStringLiteral("SELECT SUM(Y.Quantity) FROM AAAAAEY Y JOIN AAAAAFT G ON G.SelfID = Y.WareID "
                                                   "WHERE G.CodeName = 'P01'"))
                             .value(0)
                             .toDouble();
    ASSERT_GT(stock, 0);
    ASSERT_LT(stock, 10);
    EXPECT_EQ(w->Cell(shopask::Stock, 1).toDouble(), stock);
    EXPECT_EQ(w->Cell(shopask::Allot, 1).toDouble(), 10 - stock);
    const int before = int(d.messages.size());
    QAction* direct = w->ToolItem(QStringLiteral("tbJob"));
    ASSERT_TRUE(direct->isVisible() && direct->isEnabled());
    ASSERT_NO_FATAL_FAILURE(click(w->TBToolbar1->widgetForAction(direct)));
    EXPECT_EQ(d.messages.mid(before), QStringList{QStringLiteral("生成成功，请到草稿或经营历程中查看！")});
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT M.BillType || '|' || M.Draft || '|' || M.AllotFlag || '|' || M.ToShopID || '|' || L.Quantity "
                                        "FROM AAAAABG M JOIN AAAAAAR L ON L.BillID = M.BillID WHERE M.BillType IN (223, 226)")),
              QStringList{QStringLiteral("223|1|1|") + shopId + u'|' + QString::number(10 - stock, 'f', 1)});
    w->parentWidget()->close();

    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_149"));
    auto* shops = d.lastWindow<TfrmQueryReadShopData>();
    ASSERT_TRUE(shops);
    d.scripts.push_back(pick(d, kShop));
    d.scripts.push_back([](QDialog& dialog) {
        auto& box = static_cast<TfrmEditInputBox&>(dialog);
        fill(box.Edit1, QStringLiteral("东门店"));
        click(box.ok_button);
    });
    ASSERT_NO_FATAL_FAILURE(click(shops->TBToolbar1->widgetForAction(shops->ToolItem(QStringLiteral("tbAdd")))));
    EXPECT_TRUE(d.scripts.empty());
    EXPECT_EQ(shops->MainGrid->GetGridCell(1, 1), kShop);
    EXPECT_EQ(shops->MainGrid->GetGridCell(2, 1), QStringLiteral("0"));
    const int loaded = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(click(shops->TBToolbar1->widgetForAction(shops->ToolItem(QStringLiteral("tbAll")))));
    EXPECT_EQ(d.messages.mid(loaded), QStringList{QStringLiteral("门店数据装入成功，请到草稿或者订单查询中查看！")});
    shops->parentWidget()->close();

    // The package of the head office's master data, typed into its file field, and read back.
    const QString zip = QDir(d.home.path()).filePath(QStringLiteral("基础资料.zip"));
    const auto transfer = [&d, &zip](const char* item, const QString& done) {
        const int at = int(d.messages.size());
        d.scripts.push_back([&zip](QDialog& dialog) {
            auto* f = qobject_cast<TfrmShopTransToAccess*>(&dialog);
            ASSERT_TRUE(f) << dialog.metaObject()->className();
            fill(f->EditZipFile, zip);
            click(f->bbYes);
            click(f->bbCancel);
        });
        ASSERT_NO_FATAL_FAILURE(d.menu(item));
        EXPECT_TRUE(d.scripts.empty());
        EXPECT_EQ(d.messages.mid(at), QStringList{done}) << item;
    };
    ASSERT_NO_FATAL_FAILURE(transfer("menu_bz_190", QStringLiteral("恭喜您，导出成功！")));
    ASSERT_TRUE(QFile::exists(zip));
    const QStringList goods = readSet(d, QStringLiteral("SELECT SelfID || '|' || LongName FROM AAAAAFT ORDER BY SelfID"));
    ASSERT_NO_FATAL_FAILURE(transfer("menu_bz_310", QStringLiteral("恭喜您，导入成功！")));
    EXPECT_EQ(readSet(d, QStringLiteral("SELECT SelfID || '|' || LongName FROM AAAAAFT ORDER BY SelfID")), goods);
}

} // namespace newcomer
