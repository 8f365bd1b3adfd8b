// The chain windows through the in-process server: the shop request analysis with its
// conditions, its modes and its stock set against the first open line of a goods, the bills its
// four buttons make (with their marks and refusals), and the register of shops whose sent bills
// load into head-office drafts once.
#include "chain/uFilterSelectShopAsk.h"
#include "chain/uQueryReadShopData.h"
#include "chain/uQueryShopAskAnaly.h"
#include "chain/uShopConveyInterface.h"
#include "chain/uShopTransToAccess.h"
#include "core/util/FileUtils.h"
#include "queries/stock/StockReportCommon.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/store/Password.h"
#include "server/core/Server.h"
#include "chain/tests/ChainDialogScripts.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <deque>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to sit in the global
// namespace where QString lives. Moved into the unnamed namespace below, it would no longer be
// found, and failed comparisons would print the string as raw units instead of readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using chaintest::Script;
using namespace shopask;

// These IDs are repeated as literals in the SQL of SetUp and of several tests. Changing a constant
// here without those literals leaves rows that nothing refers to, and lookups such as rowOf then
// find no match.
const QString kOwnShop = QStringLiteral("0000400001");
const QString kFranchise = QStringLiteral("0000400002");
const QString kSupplier = QStringLiteral("0000200001");
const QString kSupplier2 = QStringLiteral("0000200002");
const QString kOil = QStringLiteral("0000100001");
const QString kFilter = QStringLiteral("0000100002");

// Two shops (one self-operated with its own warehouse, one franchise), two suppliers, the head
// office as a partner with its warehouse, two goods; oil 4 in the head office's stock.
class ChainWindowTest : public testsupport::InProcessLogin, public chaintest::DialogScripts {
protected:
    // The order matters. The login provides the database handle that the inserts go through, the
    // master data must exist before the requests refer to it, and setParam runs last of the
    // settings because it reloads the parameters. ASSERT_NO_FATAL_FAILURE is needed around the
    // login because a fatal failure inside a helper leaves only that helper, not its caller.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0098"), QStringLiteral("连锁")));
        InstallMessageForms();
        dm->IsOnline = true;
        // The prices are all different so that a test can tell which one was used. Oil costs 8 to
        // buy and 9 to allot, with a special 7.5 for the self-operated shop only; the filter costs
        // 3 and 4. Only oil has a stock row, 4 pieces in warehouse 00001, so the filter counts as
        // having none.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, StockID, NodeSum) VALUES "
            "('0000400001', '00000', 'MD1', '东门店', 4, '00002', 0), ('0000400002', '00000', 'MD2', '西门店', 5, '', 0), "
            "('0000200001', '00000', 'GY1', '恒通配件', 2, '', 0), ('0000200002', '00000', 'GY2', '顺达汽配', 2, '', 0), "
            "('0000900001', '00000', 'ZB', '总部', 0, '00001', 0);"
            "INSERT INTO AAAAAEO (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('00001', '00000', 'K1', '总仓', 0), "
            "('00002', '00000', 'K2', '东门店仓', 0);"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, ClientID, IntoPrice, AllotPrice) VALUES "
            "('0000100001', '00000', 'P1', '机油', 0, '0000200001', 8, 9), ('0000100002', '00000', 'P2', '滤芯', 0, '0000200002', 3, 4);"
            "INSERT INTO AAAAAGB (ShopID, WareID, AllotPrice) VALUES ('0000400001', '0000100001', 7.5);"
            "INSERT INTO AAAAAEY (WareID, StockID, CompanyID, Quantity, SumTo, Price) VALUES ('0000100001', '00001', '00001', 4, 32, 8);")));
        setParam(QStringLiteral("CenterID"), QStringLiteral("0000900001"));
        const QDate today = QDate::currentDate();
        // The self-operated shop asks first. Its oil line of 6 is the one the tests expect the
        // head office's 4 pieces to be set against, and the franchise shop's oil line of 3 then
        // gets nothing from the stock. Swapping the two calls puts those expectations at risk.
        ask(kOwnShop, today, {{kOil, 6}, {kFilter, 2}});
        ask(kFranchise, today, {{kOil, 3}});
    }
    // The windows are deleted before the client is stopped. QPointer turns null when a widget has
    // already been destroyed or was never opened, and deleting null does nothing, so closed and
    // cancelled windows need no special care. One test stops the client itself, so stopClient has
    // to bear a second call here.
    void TearDown() override
    {
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        stopClient();
    }

    // Writes one system parameter, replacing a row of the same name, and then reloads the
    // parameters so that the running client sees the new value. The values are pasted into the SQL
    // text, so they must not contain a single quote.
    void setParam(const QString& name, const QString& value)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT OR REPLACE INTO AAAAAFH(SubName, SubValue, Description) VALUES('%1', '%2', '')").arg(name, value)));
        LoadSysParams();
    }

    // A shop's request as a stored order of type 221.
    void ask(const QString& shop, const QDate& date, const QList<QPair<QString, double>>& lines)
    {
        // Each request goes to warehouse 00002, the franchise shop's as well, whatever shop is
        // given. The conditions test relies on this when it restricts the query to warehouse 00001
        // and expects no rows.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABJ (BillType, Draft, Number, Date, CompanyID, ClientID, StockID) "
                                            "VALUES (221, 0, 'QH-%1', '%2', '00001', '%1', '00002')")
                                 .arg(shop, date.toString(Qt::ISODate))));
        // The new header is found again as the highest BillID, which holds as long as IDs grow and
        // nothing else inserts an order between the two statements.
        const qint64 id = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABJ")).toLongLong();
        for (const auto& [ware, qty] : lines)
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAAX (BillID, BillType, WareID, StockID, Quantity, Price, UnitRate, Orientation) "
                                                "VALUES (%1, 221, '%2', '00002', %3, 5, 1, 1001)")
                                     .arg(id)
                                     .arg(ware)
                                     .arg(qty)));
    }

    // Replaces the administrator's session with that of an ordinary operator, because the order
    // buttons refuse the administrator. The operator row is stored first with a hashed password,
    // then the login is made against it, where 0 means success, and finally the user and the
    // rights are written into the login context directly. The rights are a string of 8000 ones.
    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, or a failed login would go on as the
    // administrator.
    void loginClerk()
    {
        // Limit is a keyword in SQLite, so the column name must stay in double quotes.
        store::Stmt op(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00001', ?, ?)"));
        op.bindAll({store::hashPassword(QStringLiteral("pw")), QString(8000, QLatin1Char('1'))});
        op.step();
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'E1', '采购员')")));
        ASSERT_EQ(LoginOperator(QStringLiteral("00001"), QStringLiteral("pw")), 0);
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = QString(8000, QLatin1Char('1'));
    }

    // Gives a script that accepts the conditions dialog with its defaults. ASSERT_TRUE can be used
    // here because the lambda returns void; if another dialog came up, the cast gives null and the
    // failure prints that dialog's title.
    static Script confirm()
    {
        return [](QDialog& d) {
            auto* f = qobject_cast<TfrmFilterSelectShopAsk*>(&d);
            ASSERT_TRUE(f) << d.windowTitle().toStdString();
            EXPECT_EQ(f->windowTitle(), QStringLiteral("询价单统计表条件选择"));
            f->cmdEnsure->click();
        };
    }

    // The script is queued before the call because the conditions dialog is modal: control comes
    // back only after it has been answered. The result may be null and is stored all the same,
    // which TearDown tolerates. The function returns a value and so cannot use ASSERT itself;
    // callers have to check the pointer.
    TfrmQueryShopAskAnaly* open(int right)
    {
        scripts.push_back(confirm());
        TfrmQueryShopAskAnaly* w = run([right] { return ShowShopAskAnalysis(right, QString()); });
        windows << w;
        return w;
    }
    // Data rows start at 1 and the count ends at the first row without a row number. The grid has
    // empty rows below its data, so its own row count would not tell how many lines were loaded.
    int filled(TfrmQueryShopAskAnaly& w)
    {
        int n = 0;
        while (!w.Cell(RowNo, n + 1).isEmpty())
            ++n;
        return n;
    }
    // Looks a line up by the shop and goods IDs linked to the row, not by the texts shown, so
    // changed captions or names do not disturb it. It gives -1 when the line is filtered out or
    // absent, and a test should check for that before reading cells.
    int rowOf(TfrmQueryShopAskAnaly& w, const QString& shop, const QString& ware)
    {
        for (int r = 1; r <= filled(w); ++r)
            if (w.Link(lShopID, r) == shop && w.Link(lWareID, r) == ware)
                return r;
        return -1;
    }
    // Insists that the button is visible and enabled, since triggering an action from code would
    // not prove that a user could reach it. The trigger goes through run so that dialogs and
    // messages get their answers. Work the handler posted is then delivered, so that the caller
    // reads the grid after a reload and not before it. A failed ASSERT here returns from this
    // helper only.
    void click(TfrmQueryShopAskAnaly& w, const char* item)
    {
        QAction* a = w.ToolItem(QLatin1String(item));
        ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << item;
        run([a] { a->trigger(); });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

    testsupport::ScopedHome home;
    QList<QPointer<QWidget>> windows;
};

TEST_F(ChainWindowTest, StockGoesAgainstTheFirstOpenLineOfEachGoods)
{
    TfrmQueryShopAskAnaly* w = open(565);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("门店请货分析【日期:"))) << w->windowTitle().toStdString();
    EXPECT_EQ(w->lblShop->text(), QStringLiteral("全部门店"));
    EXPECT_EQ(w->cbxFilter->currentIndex(), 1);
    // The combo starts at index 1, which keeps lines that need more than the stock. Own shop oil 6
    // against 4 and filter 2 against 0 stay; the franchise shop's oil 3 against 4 goes.
    EXPECT_EQ(filled(*w), 2) << "the franchise shop's oil needs less than the stock";
    w->cbxFilter->setCurrentIndex(0);
    w->cbxFilterChange();
    ASSERT_EQ(filled(*w), 3);
    const int first = rowOf(*w, kOwnShop, kOil), second = rowOf(*w, kFranchise, kOil), filter = rowOf(*w, kOwnShop, kFilter);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Oil stock 4 is set against the first line: 6 - 4 leaves 2 to supply. The second oil line
    // shows a blank stock, as the 4 pieces are already accounted for, and keeps its full 3. The
    // filter has no stock row and shows "0" with its full 2. Blank and "0" thus mean different
    // things, which is why the stock is compared as text and the other columns as numbers.
    struct Expect {
        int row;
        const char* stock;
        double balance, allot;
    } rows[] = {{first, "4", 2, 2}, {second, "", 3, 3}, {filter, "0", 2, 2}};
    for (const Expect& e : rows) {
        EXPECT_EQ(w->Cell(Stock, e.row), QLatin1String(e.stock)) << e.row;
        EXPECT_DOUBLE_EQ(w->Cell(Balance, e.row).toDouble(), e.balance) << e.row;
        EXPECT_DOUBLE_EQ(w->Cell(Allot, e.row).toDouble(), e.allot) << e.row;
        EXPECT_EQ(w->Cell(Chosen, e.row), QStringLiteral("1"));
    }
    // The 8 comes from the goods record. The request line holds 5 and the allot prices are 7.5 and
    // 9, so no other source would give this value.
    EXPECT_EQ(w->Cell(Price, first).toDouble(), 8) << "the goods' purchase price";

    // The filter combo re-filters the loaded rows; nothing is asked of the server.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM AAAAAAX")));
    // The request lines have just been deleted from the database. A fresh query would now come
    // back empty, so the counts of 2 and 3 below can only come from the rows already in memory.
    w->cbxFilter->setCurrentIndex(1);
    w->cbxFilterChange();
    EXPECT_EQ(filled(*w), 2);
    w->cbxFilter->setCurrentIndex(2);
    w->cbxFilterChange();
    EXPECT_EQ(filled(*w), 0) << "no assisted quantity exceeds the stock";
    w->cbxFilter->setCurrentIndex(0);
    w->cbxFilterChange();
    EXPECT_EQ(filled(*w), 3);

    // 全选择 chooses every row and becomes 全不选, which clears them; a double click on 选择
    // flips one row.
    click(*w, "tbAll");
    EXPECT_EQ(w->ToolItem(QStringLiteral("tbAll"))->text(), QStringLiteral("全不选"));
    EXPECT_EQ(w->Cell(Chosen, first), QStringLiteral("1"));
    click(*w, "tbAll");
    EXPECT_EQ(w->ToolItem(QStringLiteral("tbAll"))->text(), QStringLiteral("全选择"));
    EXPECT_EQ(w->Cell(Chosen, first), QStringLiteral("0"));
    // OpenRow acts on the current cell, so both row and column must be set first. The column is
    // chosen by its column number and not by its position, because hidden columns can make the two
    // differ.
    w->MainGrid->SetRow(first);
    w->MainGrid->SetColByColIndex(Chosen);
    w->OpenRow();
    EXPECT_EQ(w->Cell(Chosen, first), QStringLiteral("1"));
    // An empty row below the data does nothing.
    w->MainGrid->SetRow(10);
    w->OpenRow();
    // The script queued by open has been used up, and no further dialog was expected.
    EXPECT_TRUE(scripts.empty());
}

TEST_F(ChainWindowTest, ModesShowTheirButtonsAndColumns)
{
    // One row per opening mode of the same window, with the buttons and columns that differ. In
    // each row the shown and hidden buttons together name the same five, so a button that leaks
    // from one mode into another is caught.
    struct Mode {
        int right;
        const char* title;
        QStringList shown, hidden;
        QList<int> hiddenCols;
        const char* shopCaption;
    } modes[] = {
        {565, "门店请货分析", {"tbLog", "tbJob", "tbCheck", "tbSelect"}, {"tbAnalyse"}, {}, "往来单位编码"},
        {583, "采购需求分析", {"tbLog"}, {"tbJob", "tbCheck", "tbAnalyse", "tbSelect"}, {Assist}, "购买单位编码"},
        {578, "门店退货分析", {"tbAnalyse"}, {"tbLog", "tbJob", "tbCheck", "tbSelect"}, {OnRoad, Balance, TransQuantity, ToQuantity, Assist, BuyDate}, "门店编码"},
    };
    for (const Mode& m : modes) {
        TfrmQueryShopAskAnaly* w = open(m.right);
        ASSERT_TRUE(w) << m.title;
        EXPECT_TRUE(w->windowTitle().startsWith(QString::fromUtf8(m.title))) << m.title;
        for (const QString& n : m.shown)
            EXPECT_TRUE(w->ToolItem(n)->isVisible()) << m.title << " " << n.toStdString();
        for (const QString& n : m.hidden)
            EXPECT_FALSE(w->ToolItem(n)->isVisible()) << m.title << " " << n.toStdString();
        // IsSystemID is the mark a hidden column carries in the grid's design. The loop further
        // down checks the effect of it, the width that is really shown.
        for (int c : m.hiddenCols)
            EXPECT_TRUE(DesignCol(*w->MainGrid, c)->IsSystemID) << m.title << " column " << c;
        EXPECT_EQ(DesignCol(*w->MainGrid, ShopCode)->Caption(), QString::fromUtf8(m.shopCaption)) << m.title;
        // The header the user sees after the two set-ups of the opening (before and after the
        // dates): the columns not hidden in their order, each caption over its own column (the
        // row numbers' fixed column aside).
        QStringList captions;
        // The list is indexed by the column numbers of the shopask enumeration, so the captions
        // must stand in exactly that order, and each column below ColCount needs an entry. A new
        // column has to be added here at its own place. The wide space at the end of the two
        // supplier captions is part of the text.
        for (const char* c : {"行号", "选择", "协配", "单据编号", "往来单位编码", "往来单位名称", "仓库名称", "商品|编号", "商品|全名",
                              "商品|条码", "请货数量", "已配数量", "协配在配数量", "需配数量", "配货数量", "价格", "在途数量",
                              "库存数量", "进货时间", "商品供应商|编码　", "商品供应商|全名　"})
            captions << QString::fromUtf8(c);
        captions[ShopCode] = QString::fromUtf8(m.shopCaption);
        // The name caption follows from the code caption by swapping one word: 购买单位编码 gives
        // 购买单位名称, and 门店编码 gives 门店名称.
        captions[ShopName] = QString(captions[ShopCode]).replace(QString::fromUtf8("编码"), QString::fromUtf8("名称"));
        if (m.right == 578) {
            captions[Quantity] = QString::fromUtf8("退货数量");
            captions[Allot] = QString::fromUtf8("需退数量");
        }
        QStringList expected, seen;
        const TStringExGrid* g = w->MainGrid;
        // The expected list runs over column numbers, the seen list below over grid positions.
        // They agree only when hiding columns has not disturbed the order of the remaining ones.
        for (int c = g->FixedCols(); c < ColCount; ++c)
            if (!m.hiddenCols.contains(c))
                expected << captions[c];
        for (int p = g->FixedCols(); p < g->ColCount(); ++p)
            if (g->GetColWidths(p) > 0) {
                seen << g->GridCol(p)->Caption();
                // Looks the caption up by the column number stored with the column at this
                // position, so a caption that landed over a neighbouring column fails here even if
                // the set of captions is right. The comparison of the whole lists afterwards
                // catches missing, additional and reordered columns.
                EXPECT_EQ(seen.back(), captions.value(g->GridCol(p)->ColIndex)) << m.title << " " << p;
            }
        EXPECT_EQ(seen, expected) << m.title;
        // isHidden tells whether the combo itself was hidden, independent of whether its window is
        // on screen at that moment.
        EXPECT_EQ(w->cbxFilter->isHidden(), m.right == 578) << m.title;
    }
    // Cancelled conditions close the window without a message.
    scripts.push_back([](QDialog& d) { d.reject(); });
    EXPECT_EQ(run([] { return ShowShopAskAnalysis(565, QString()); }), nullptr);
    // The messages were not cleared in this test, so an empty list also shows that the three
    // openings before the cancelled one gave none.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(ChainWindowTest, ConditionsAreRememberedButTheWarehouseNameIsNot)
{
    scripts.push_back([](QDialog& d) {
        auto& f = static_cast<TfrmFilterSelectShopAsk&>(d);
        EXPECT_EQ(f.dtpFrom->date(), QDate::currentDate().addDays(-7));
        // The edit keeps an ID beside its text, and picking a record would fill both. Setting only
        // the text would leave the query without a warehouse to filter by.
        f.SetId(f.EditStockName, QStringLiteral("00001"));
        f.EditStockName->setText(QStringLiteral("总仓"));
        f.SetId(f.EditShopName, kOwnShop);
        f.EditShopName->setText(QStringLiteral("东门店"));
        f.cmdEnsure->click();
    });
    TfrmQueryShopAskAnaly* w = run([] { return ShowShopAskAnalysis(565, QString()); });
    windows << w;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblShop->text(), QStringLiteral("东门店"));
    EXPECT_EQ(filled(*w), 0) << "the requests go to the shop's warehouse, not the head office's";
    // The values are taken while the dialog is open and checked after run has returned. Capturing
    // by reference works because the dialog, and with it the script, ends before these variables
    // go out of scope.
    QString shownStock, shownShop, keptStock;
    scripts.push_back([&](QDialog& d) {
        auto& f = static_cast<TfrmFilterSelectShopAsk&>(d);
        shownStock = f.EditStockName->text();
        shownShop = f.EditShopName->text();
        // The name is no longer shown, yet the warehouse ID is still held. Confirming at once
        // would therefore keep the old restriction to 00001; the editingFinished signal on the
        // empty edit is what drops it.
        keptStock = f.IdOf(f.EditStockName);
        Q_EMIT f.EditStockName->editingFinished(); // leaving the empty warehouse edit clears its ID
        f.cmdEnsure->click();
    });
    run([w] { w->tbQueryClick(); });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shownShop, QStringLiteral("东门店"));
    EXPECT_EQ(shownStock, QString());
    EXPECT_EQ(keptStock, QStringLiteral("00001"));
    EXPECT_TRUE(w->StockID.isEmpty());
    // With the warehouse condition gone, the remembered shop still applies: oil and filter for the
    // self-operated shop appear, while the franchise shop's line stays out. The default filter of
    // the combo lets both through.
    EXPECT_EQ(filled(*w), 2) << "the shop's two lines";
}

TEST_F(ChainWindowTest, DirectDeliveriesGoPerShopWithTheShopPrice)
{
    TfrmQueryShopAskAnaly* w = open(565);
    ASSERT_TRUE(w);
    // Index 0 brings in the franchise shop's oil line, which the default filter leaves out.
    // Without it the grid would have no row for the franchise delivery.
    w->cbxFilter->setCurrentIndex(0);
    w->cbxFilterChange();
    click(*w, "tbJob");
    EXPECT_EQ(messages.value(0), QStringLiteral("生成成功，请到草稿或经营历程中查看！"));
    // One 223 into the self-operated shop's own warehouse, one 226 to the franchise shop.
    struct Bill {
        int type;
        QString shop, stock, stock2;
        int lines;
        double total;
    } bills[] = {{223, kOwnShop, QStringLiteral("00002"), QStringLiteral("00001"), 2, 2 * 7.5 + 2 * 4},
                 {226, kFranchise, QStringLiteral("00001"), QString(), 1, 3 * 9}};
    for (const Bill& b : bills) {
        const QString where = QStringLiteral("FROM AAAAABG WHERE BillType = %1 AND Draft = 1 AND ClientID = '%2'").arg(b.type).arg(b.shop);
        // Exactly one bill must match, since the texts built from this condition use it as a
        // single-row lookup and as a subquery for the bill's lines. ASSERT stops here because the
        // later checks would mean nothing otherwise.
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + where), 1) << b.type;
        EXPECT_EQ(scalar(QStringLiteral("SELECT StockID || '|' || StockID2 || '|' || AllotFlag || '|' || ToShopID ") + where).toString(),
                  b.stock + u'|' + b.stock2 + QStringLiteral("|1|") + b.shop)
            << b.type;
        const QString lines = QStringLiteral("FROM AAAAAAR WHERE BillID = (SELECT BillID %1)").arg(where);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + lines), b.lines) << b.type;
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(SumTo) ") + lines).toDouble(), b.total) << b.type;
        // The fragment already ends in a WHERE condition, so the added AND narrows the same lines.
        // A count equal to the number of lines means that no line lacks the link back to its
        // request.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) %1 AND OrderBillType = 221 AND OrderMasterID > 0 AND OrderDetailID > 0").arg(lines)), b.lines)
            << "each line names its request line";
    }
    // The same click again makes the same bills again: the requests stay open until delivered.
    messages.clear();
    w->cbxFilter->setCurrentIndex(0);
    w->cbxFilterChange();
    // With the mark taken off each row the button has nothing to bill: it answers with the
    // refusal, and the number of drafts stays at the 2 made before.
    for (int r = 1; r <= filled(*w); ++r)
        w->MainGrid->SetGridCell(Chosen, r, QStringLiteral("0"));
    click(*w, "tbJob");
    EXPECT_EQ(messages.value(0), QStringLiteral("生成失败，未选择供应商或没有可生成采购需求的数据！"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 2);
}

// A franchise shop's delivery leaves the head office's warehouse: without a head-office partner,
// or with one that has no warehouse, none is made and the message says what is missing.
TEST_F(ChainWindowTest, DirectDeliveriesNeedTheHeadOfficeWarehouse)
{
    // Each case spoils one setting and puts the other in order, so the message can only come from
    // the one at fault. The first has a warehouse but no head-office partner, the second the
    // partner without a warehouse. Both settings are written in every round, so the cases do not
    // depend on their order.
    const struct {
        QString centre, centreStock, message;
    } cases[] = {
        {QString(), QStringLiteral("00001"), QStringLiteral("请在系统设置里设置总部默认单位！")},
        {QStringLiteral("0000900001"), QString(), QStringLiteral("总部单位没有设置仓库，请在往来单位里设置总部单位的仓库！")},
    };
    for (const auto& c : cases) {
        setParam(QStringLiteral("CenterID"), c.centre);
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABY SET StockID = '%1' WHERE SelfID = '0000900001'").arg(c.centreStock)));
        TfrmQueryShopAskAnaly* w = open(565);
        ASSERT_TRUE(w);
        w->cbxFilter->setCurrentIndex(0);
        w->cbxFilterChange();
        messages.clear();
        click(*w, "tbJob");
        EXPECT_EQ(messages.value(0), c.message) << c.centre.toStdString();
        // Only type 226 is counted, the delivery that leaves the head office's warehouse. The test
        // makes no statement about the bill for the self-operated shop.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 226")), 0) << c.centre.toStdString();
    }
}

TEST_F(ChainWindowTest, PurchaseAndAssistedOrdersNeedAnOperatorAndGroupBySupplier)
{
    TfrmQueryShopAskAnaly* w = open(565);
    ASSERT_TRUE(w);
    // This must come before loginClerk, while the administrator is still logged in.
    click(*w, "tbLog");
    EXPECT_EQ(messages.value(0), QStringLiteral("管理员不能生成订货单！"));
    // The requests of type 221 are stored in the same table as the orders, so they have to be
    // excluded from the count.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType <> 221")), 0);

    ASSERT_NO_FATAL_FAILURE(loginClerk());
    w->cbxFilter->setCurrentIndex(0);
    w->cbxFilterChange();
    // The franchise shop's oil is assisted; the rest is bought from the goods' suppliers.
    const int assisted = rowOf(*w, kFranchise, kOil);
    w->MainGrid->SetGridCell(Assist, assisted, QStringLiteral("1"));
    messages.clear();
    w->chkOrder->setChecked(false);
    click(*w, "tbCheck");
    EXPECT_EQ(messages.value(0), QStringLiteral("生成成功，请到草稿或经营历程中查看！"));
    // The amount is 3 pieces at the purchase price, 3 * 8 = 24, not at the allot price, which
    // would give 27. It reads 24.0 because SQLite writes a real number that way when it joins it
    // to text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID || '|' || ShopID || '|' || AllotFlag || '|' || ToShopID || '|' || CanEditGrid || '|' || "
                                    "CanEditQty || '|' || SumTo FROM AAAAABJ WHERE BillType = 111"))
                  .toString(),
              kSupplier + u'|' + kFranchise + u'|' + QStringLiteral("1|") + kFranchise + QStringLiteral("|-1|-1|24.0"));
    // What the assisted order brings is in transit now: the line is no longer open.
    QCoreApplication::sendPostedEvents();
    w->cbxFilter->setCurrentIndex(0);
    w->cbxFilterChange();
    const int again = rowOf(*w, kFranchise, kOil);
    ASSERT_GT(again, 0);
    // The assisted order covers the request in full: 3 asked, 3 in transit, 0 left to supply. The
    // row remains in the unfiltered list, which is why rowOf still finds it.
    EXPECT_DOUBLE_EQ(w->Cell(TransQuantity, again).toDouble(), 3);
    EXPECT_DOUBLE_EQ(w->Cell(Allot, again).toDouble(), 0);

    messages.clear();
    // Index 1 makes the purchase button write bills of type 106, one for each supplier of the
    // chosen goods.
    w->cbxOrderBillType->setCurrentIndex(1);
    click(*w, "tbLog");
    EXPECT_EQ(messages.value(0), QStringLiteral("生成成功，请到草稿或经营历程中查看！"));
    // Plans per supplier: oil for the self-operated shop, the filter from the second supplier.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType = 106")), 2);
    // Only the self-operated shop's 2 pieces are planned, 2 * 8 = 16. If the franchise shop's 3
    // assisted pieces were bought again, the supplier's plan would come to 40.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAABJ WHERE BillType = 106 AND ClientID = '%1'").arg(kSupplier)).toDouble(), 2 * 8);
    // Planning writes the purchase date back to the request lines, here the two of the
    // self-operated shop. The assisted line stays without one; its quantity in transit is what
    // closes it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAX WHERE BillType = 221 AND BuyDate IS NOT NULL")), 2);
    // A line with its purchase date is not bought again.
    QCoreApplication::sendPostedEvents();
    messages.clear();
    w->cbxFilter->setCurrentIndex(0);
    w->cbxFilterChange();
    EXPECT_FALSE(w->Cell(BuyDate, rowOf(*w, kOwnShop, kOil)).isEmpty());
    click(*w, "tbLog");
    // Nothing is left to buy: two lines have their purchase date and the third is in transit, so
    // the button refuses although rows are still shown.
    EXPECT_EQ(messages.value(0), QStringLiteral("生成失败，未选择供应商或没有可生成采购需求的数据！"));
    // Ended stores: the orders outlive the session that made them.
    stopClient();
    // One assisted order of type 111 and two plans of type 106 make 3.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABJ WHERE BillType IN (106, 111)")), 3);
}

TEST_F(ChainWindowTest, ShopRegisterLoadsTheWaitingBillsOnce)
{
    TfrmQueryReadShopData* w = ShowReadShopData();
    windows << w;
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    // Adding a shop opens two dialogs, first the selection and then a box for the name, so the
    // scripts are queued in that order before the button is triggered. The name is captured by
    // value because the script runs later than the line that creates it.
    const auto registerShop = [&](const QString& id, const QString& name) {
        scripts.push_back(pick(id, name));
        scripts.push_back([name](QDialog& d) {
            auto& box = static_cast<TfrmEditInputBox&>(d);
            box.Edit1->setText(name);
            box.ok_button->click();
        });
        run([w] { w->ToolItem(QStringLiteral("tbAdd"))->trigger(); });
    };
    registerShop(kOwnShop, QStringLiteral("东门店"));
    // Column 1 holds the shop's name and column 2 the number of its bills waiting to be loaded;
    // column 0 is empty on rows without a shop.
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 1), QStringLiteral("东门店"));
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), QStringLiteral("0"));
    registerShop(kOwnShop, QStringLiteral("东门店"));
    EXPECT_EQ(messages.value(0), QStringLiteral("对不起，和仓库【东门店】对应的门店已经存在！"));
    EXPECT_TRUE(w->MainGrid->GetGridCell(0, 2).isEmpty());

    // Plays the part of a shop that has sent a bill: a header and one line, tied together by shop
    // and bill ID. The line is 2 * 8 = 16, and the draft's total is checked against it later.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABM (BillID, BillType, Number, Date, ClientID, StockID, ShopID) "
                                        "VALUES (5, 112, 'JH-5', '2026-12-11', '0000200001', '00002', '0000400001');"
                                        "INSERT INTO AAAAABF (ShopID, BillID, BillDetailID, WareID, Quantity, Price, SumTo) "
                                        "VALUES ('0000400001', 5, 1, '0000100001', 2, 8, 16);")));
    run([w] { w->ToolItem(QStringLiteral("tbRefresh"))->trigger(); });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), QStringLiteral("1"));
    // 装入数据 on an empty row does nothing; on the shop's row it loads.
    messages.clear();
    // Row 5 lies below the single registered shop, so there is nothing to load and no message may
    // appear.
    w->MainGrid->SetRow(5);
    run([w] { w->ToolItem(QStringLiteral("tbCommit"))->trigger(); });
    EXPECT_TRUE(messages.isEmpty());
    w->MainGrid->SetRow(1);
    run([w] { w->ToolItem(QStringLiteral("tbCommit"))->trigger(); });
    EXPECT_EQ(messages.value(0), QStringLiteral("门店数据装入成功，请到草稿或者订单查询中查看！"));
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 112 AND Draft = 1 AND SumTo = 16")), 1);
    // Loading for all shops after the bill was taken must not make a second draft. The waiting
    // count fell to 0 with the first load, and the number of bills stays at 1.
    run([w] { w->ToolItem(QStringLiteral("tbAll"))->trigger(); });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 112")), 1) << "received twice, loaded once";

    // Deleting asks first; no leaves the shop.
    messages.clear();
    // The two answers are used up in order, first the cancel and then the confirmation. They take
    // the place of the message boxes, so the delete button can be triggered here without run.
    ScopedMessageAnswers answers({QStringLiteral("mycancel"), QStringLiteral("myok")});
    w->ToolItem(QStringLiteral("tbDel"))->trigger();
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 1), QStringLiteral("东门店"));
    w->ToolItem(QStringLiteral("tbDel"))->trigger();
    EXPECT_TRUE(w->MainGrid->GetGridCell(0, 1).isEmpty());
    // The size is asserted first because the next line reads the first entry.
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("确实要删除分公司【东门店】吗？"));
}

TEST_F(ChainWindowTest, PackageHoldsOneDatabaseAndReadsBackWithoutChange)
{
    QTemporaryDir out;
    const QString zip = out.filePath(QStringLiteral("导出基础资料.zip"));
    // Lists ID and name of the goods, sorted so that two readings compare as text. Prices are left
    // out on purpose of the comparison: the import does change them, as the check on IntoPrice
    // shows.
    const auto goods = [this] {
        return scalar(QStringLiteral("SELECT group_concat(SelfID || ':' || LongName, ' ') FROM (SELECT * FROM AAAAAFT ORDER BY SelfID)")).toString();
    };
    const QString before = goods();
    {
        TfrmShopTransToAccess d(1);
        EXPECT_EQ(d.lblTitle->text(), QStringLiteral("总部导出基础资料"));
        EXPECT_FALSE(d.chbStore->isChecked());
        EXPECT_TRUE(d.chbWare->isChecked());
        d.EditZipFile->setText(zip);
        run([&d] { d.bbYes->click(); });
    }
    ASSERT_EQ(messages, QStringList{QStringLiteral("恭喜您，导出成功！")});
    ASSERT_TRUE(QFile::exists(zip));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("导出基础资料.db")))) << "only the package is left";
    QTemporaryDir unpacked;
    // Unpacking goes into a separate directory, so the database found there can only have come out
    // of the package. Its name is the package's base name with the ending db.
    ASSERT_TRUE(UnzipFiles(zip, unpacked.path()));
    EXPECT_EQ(QDir(unpacked.path()).entryList(QDir::Files), QStringList{QStringLiteral("导出基础资料.db")});

    // Read at a shop (here the same set): the head office's rows replace themselves, twice.
    for (int round = 0; round < 2; ++round) {
        messages.clear();
        TfrmShopTransToAccess d(2);
        d.EditZipFile->setText(zip);
        run([&d] { d.bbYes->click(); });
        EXPECT_EQ(messages, QStringList{QStringLiteral("恭喜您，导入成功！")}) << round;
        EXPECT_EQ(goods(), before) << round;
        // SetUp stored a purchase price of 8 for this goods. After the import it reads 0, so the
        // shop does not get to see what the head office pays.
        EXPECT_EQ(scalar(QStringLiteral("SELECT IntoPrice FROM AAAAAFT WHERE SelfID = '0000100001'")).toDouble(), 0) << "no head-office price";
    }

    struct Refusal {
        const char* name;
        int kind;
        QString file;
        QString message;
    } refusals[] = {{"no package", 2, out.filePath(QStringLiteral("无.zip")), QStringLiteral("不能打开导入文件，请确定是否选择了正确的导入文件？")},
                    {"a package renamed", 4, out.filePath(QStringLiteral("改名.zip")), QStringLiteral("不能打开导入文件，请确定是否选择了正确的导入文件？")}};
    // The copy has a new package name, while the database inside is still called 导出基础资料.db. The
    // other refusal names a file that is never created. Both must end in the same message.
    ASSERT_TRUE(QFile::copy(zip, out.filePath(QStringLiteral("改名.zip"))));
    for (const Refusal& r : refusals) {
        messages.clear();
        TfrmShopTransToAccess d(r.kind);
        d.EditZipFile->setText(r.file);
        run([&d] { d.bbYes->click(); });
        EXPECT_EQ(messages, QStringList{r.message}) << r.name;
    }
    // A leftover file of the package's name is not overwritten without a yes.
    QFile leftover(out.filePath(QStringLiteral("导出基础资料.db")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // The package is removed so that only the leftover database can raise the question. It also
    // makes the last check meaningful: if the file is absent at the end, the cancelled export
    // wrote nothing.
    QFile::remove(zip);
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        TfrmShopTransToAccess d(1);
        d.EditZipFile->setText(zip);
        d.bbYes->click();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(answers.shown()[0].text.endsWith(QStringLiteral("是否覆盖？")));
    }
    EXPECT_FALSE(QFile::exists(zip));
}

TEST_F(ChainWindowTest, ShopReceivesFromTheHeadOfficeSetOnceItsLoginAnswers)
{
    QString err;
    // The head office is a second account set on the same server. It is opened directly as a
    // database file to give its operator a password and to add a goods that the shop does not
    // have, so its arrival can be proved.
    ASSERT_TRUE(srv->createAccountSet(QStringLiteral("hq"), QStringLiteral("总部"), &err)) << err.toStdString();
    auto hq = store::Db::open(dir.filePath(QStringLiteral("hq.db")), &err);
    ASSERT_TRUE(hq);
    ASSERT_TRUE(hq->exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                                        "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES "
                                        "('0000100003', '00000', 'P3', '火花塞', 0);")
                             .arg(store::hashPassword(QStringLiteral("hq")))));

    // With this parameter at 0 kind 3 is refused, because the books have to be opened first. Kind
    // 1 gets past that point and is refused for another reason: the operator belongs to no shop
    // yet.
    setParam(QStringLiteral("iniover"), QStringLiteral("0"));
    run([] { ShowShopConvey(3); });
    EXPECT_EQ(messages, QStringList{QStringLiteral("请先开账，然后再装入总公司数据!")});
    messages.clear();
    run([] { ShowShopConvey(1); });
    EXPECT_EQ(messages, QStringList{QStringLiteral("请使用门店职员登录，再操作！")});

    // Ties the operator to the shop as a partner. LoadShopPartnerID depends on this link and must
    // succeed before the dialog can be used.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAADG SET ClientID = '0000400001' WHERE SelfID = '00000'")));
    TfrmShopConveyInterface d(1);
    ASSERT_TRUE(d.LoadShopPartnerID());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("接收总公司基础信息"));
    EXPECT_FALSE(d.chkWare->isChecked());
    d.edtHomeServer->setText(QStringLiteral("本地计算机"));
    d.edtHomeUser->setText(QStringLiteral("00000"));
    d.edtHomeExample->setText(QStringLiteral("SHOP"));
    d.edtHomePort->setText(QStringLiteral("1500"));
    // The three inputs are joined as server, backslash, instance, comma, port.
    EXPECT_EQ(d.BuildHomeServerName(), QStringLiteral("本地计算机\\SHOP,1500"));
    struct Try {
        const char* name;
        QString account, password, message;
    } tries[] = {{"a wrong password", QStringLiteral("hq"), QStringLiteral("xx"),
                  QStringLiteral("不能连接SQLServer服务器，请录入正确的服务器名称和账套名称！\r用户00000登录失败")},
                 {"the set worked in", QStringLiteral("TovraQX0098"), QString(), QStringLiteral("提示，账套名称不能选择当前登陆账套！")}};
    for (const Try& t : tries) {
        messages.clear();
        // The flag is reset so that each attempt has to connect anew with the account and password
        // just entered, and cannot rest on an earlier connection.
        d.Connected = false;
        d.cbxHomeAccount->setEditText(t.account);
        d.edtHomePass->setText(t.password);
        run([&d] { d.bbYes->click(); });
        EXPECT_EQ(messages, QStringList{t.message}) << t.name;
    }
    // Neither failed attempt may have brought over any of the head office's goods.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = '0000100003'")).toInt(), 0);

    messages.clear();
    d.cbxHomeAccount->setEditText(QStringLiteral("hq"));
    d.edtHomePass->setText(QStringLiteral("hq"));
    d.Connected = false;
    run([&d] { d.sbConnectSQLHome->click(); });
    // Ticking everything also shows that the delivery choice is fixed: it is ticked but disabled.
    // Everything is then cleared again and only the goods are chosen, so the receive below stays
    // small.
    d.cbxAll->setChecked(true);
    EXPECT_TRUE(d.chkWare->isChecked());
    EXPECT_TRUE(d.chkDelivery->isChecked() && !d.chkDelivery->isEnabled());
    d.cbxAll->setChecked(false);
    d.chkWare->setChecked(true);
    // The bar advances over the receive's steps: the preparation, each table, the last step.
    QList<int> bar;
    // Connected before the receive starts, or the first steps would be missed. Qt sends
    // valueChanged only when the value differs, so the loop below really checks that the bar never
    // moves backwards.
    QObject::connect(d.ProgressBar1, &QProgressBar::valueChanged, [&bar](int v) { bar << v; });
    run([&d] { d.bbYes->click(); });
    EXPECT_EQ(messages, (QStringList{QStringLiteral("恭喜您，连接总部服务器成功！"), QStringLiteral("恭喜你，接收总部的数据成功！")}));
    ASSERT_GE(bar.size(), 8) << "the five goods tables and what always comes";
    EXPECT_EQ(bar.last(), 100);
    for (int i = 1; i < bar.size(); ++i)
        EXPECT_GT(bar[i], bar[i - 1]) << i;
    EXPECT_EQ(d.lblStatus->text(), QStringLiteral("导出完毕，请点退出"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '0000100003'")).toString(), QStringLiteral("火花塞"));
    // The head office's set has no such goods, so its survival shows that a receive adds and
    // replaces rows but does not empty the shop's table first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID = '0000100001'")).toInt(), 1) << "the shop's goods stay";
    // The password is not kept plain.
    EXPECT_NE(ReadClientIni(QStringLiteral("SHOP_HomePass"), QString(), QStringLiteral("ClientConfig")), QStringLiteral("hq"));
    // A new dialog reads the remembered settings. The password comes back usable although the
    // stored text differs from it, so the stored form must remain one that can be turned back.
    TfrmShopConveyInterface again(1);
    EXPECT_EQ(again.edtHomePass->text(), QStringLiteral("hq"));
}

// Every row of a table as text, the generated keys aside: what a receive changed.
QString tableText(store::Db& db, const QString& table)
{
    // A table name cannot be bound as a parameter, so it is joined to the text. The query has no
    // ORDER BY; the rows are sorted as text afterwards, so that storage order does not count as a
    // change. A null and an empty text read the same here. The row count leads the result, which
    // makes a failure easier to understand.
    store::Stmt st(db.handle(), QStringLiteral("SELECT * FROM ") + table);
    QStringList rows;
    while (st.step()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i)
            if (st.columnName(i) != QLatin1String("IndexID") && st.columnName(i) != QLatin1String("CellID"))
                row << st.value(i).toString();
        rows << row.join(u'|');
    }
    rows.sort();
    return QString::number(rows.size()) + QLatin1Char('\n') + rows.join(u'\n');
}

// One row the shop does not have, in a table of the head office's set: a head-office record
// under the shop's warehouse class, for the shop where a row names one.
void seedHeadRow(store::Db& db, const QString& table)
{
    // Asks the database for the table's columns and fills only those that have a value below, so
    // one function serves tables of different shapes. A table with SelfID, ParentID and LongName
    // gets ('0000200077', '00002', '总部77').
    store::Stmt info(db.handle(), QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    info.bindAll({table});
    QStringList cols, values;
    const QHash<QString, QString> given{{QStringLiteral("SelfID"), QStringLiteral("0000200077")},
                                        {QStringLiteral("ParentID"), QStringLiteral("00002")},
                                        {QStringLiteral("WareID"), QStringLiteral("0000100077")},
                                        {QStringLiteral("StockID"), QStringLiteral("0000200077")},
                                        {QStringLiteral("ShopID"), kOwnShop},
                                        {QStringLiteral("AccountID"), QStringLiteral("0000200077")},
                                        {QStringLiteral("CompanyID"), QStringLiteral("00001")},
                                        {QStringLiteral("LongName"), QStringLiteral("总部77")},
                                        {QStringLiteral("Memo"), QStringLiteral("总部77")},
                                        {QStringLiteral("Type"), QStringLiteral("2")},
                                        {QStringLiteral("ClientID"), table == QLatin1String("AAAAAFZ") ? QString() : QStringLiteral("0000200077")}};
    while (info.step())
        if (given.contains(info.text(0))) {
            cols << info.text(0);
            values << QLatin1Char('\'') + given.value(info.text(0)) + QLatin1Char('\'');
        }
    // An INSERT with an empty column list is not valid SQL, so a table with none of the known
    // columns gets a row of defaults instead.
    const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), values.join(u','));
    ASSERT_TRUE(db.exec(sql)) << sql.toStdString();
}

// Kind 1 receives each choice ticked alone into exactly the tables the choice names, after one
// receive with none ticked has taken what always comes; a choice that could change nothing in
// this trade (colours, sizes, member cards) is not offered.
TEST_F(ChainWindowTest, EachReceiveChoiceAloneChangesExactlyItsTables)
{
    const QStringList always{QStringLiteral("AAAAACL"), QStringLiteral("AAAAADA"), QStringLiteral("AAAAAFF"), QStringLiteral("AAAAAFQ")};
    // Pairs each checkbox, by object name, with the tables it must change. Every table appears in
    // one case only, and this must stay so: the seeded row is new to the shop once, and a second
    // case would find it already there.
    struct Case {
        const char* box;
        QStringList tables;
    } cases[] = {
        {"chkWare", {QStringLiteral("AAAAAFT"), QStringLiteral("AAAAAFN"), QStringLiteral("AAAAAFX"), QStringLiteral("AAAAAFV"), QStringLiteral("AAAAAFZ")}},
        {"chkPrice", {QStringLiteral("AAAAAGB")}},
        {"chkAccount", {QStringLiteral("AAAAAAC"), QStringLiteral("AAAAAAA")}},
        {"chkClient", {QStringLiteral("AAAAABY"), QStringLiteral("AAAAABW")}},
        {"chkDept", {QStringLiteral("AAAAABS")}},
        {"chkEmployee", {QStringLiteral("AAAAADG"), QStringLiteral("AAAAAAM")}},
        {"chkArea", {QStringLiteral("AAAAAAJ")}},
        {"chkStock", {QStringLiteral("AAAAAEO")}},
        {"chkPosition", {QStringLiteral("AAAAADI")}},
        {"chkOpening", {QStringLiteral("AAAAAFB"), QStringLiteral("AAAAAEX")}},
        {"chkCompany", {QStringLiteral("AAAAACD")}},
        {"chkPromotion", {QStringLiteral("AAAAAFM"), QStringLiteral("AAAAAFL")}},
        {"chkGeneral", {QStringLiteral("AAAAADX"), QStringLiteral("AAAAADW"), QStringLiteral("AAAAADZ")}},
        {"chkCar", {QStringLiteral("AAAABZI")}},
        {"chkItem", {QStringLiteral("AAAACAI"), QStringLiteral("AAAACAN"), QStringLiteral("AAAACAK")}},
        {"chkFault", {QStringLiteral("AAAACAR")}},
        {"chkAccountKind", {QStringLiteral("AAAABXD")}},
        {"chkAnnex", {QStringLiteral("AAAACAE")}},
        {"chkInsure", {QStringLiteral("AAAABZM")}},
        {"chkDispatch", {QStringLiteral("AAAACAG")}},
    };
    // Besides the received tables, three more are watched that no choice may touch. They get no
    // head-office row, so a change in them would be a stray write.
    QStringList watched = always;
    watched << QStringLiteral("AAAAAFC") << QStringLiteral("AAAAAFH") << QStringLiteral("AAAAABG");
    for (const Case& k : cases)
        watched << k.tables;

    QString err;
    ASSERT_TRUE(srv->createAccountSet(QStringLiteral("hq"), QStringLiteral("总部"), &err)) << err.toStdString();
    auto hq = store::Db::open(dir.filePath(QStringLiteral("hq.db")), &err);
    ASSERT_TRUE(hq);
    // Warehouse 00002 is stored with one child because seedHeadRow puts its record below it.
    ASSERT_TRUE(hq->exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                                        "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, StockID, NodeSum) VALUES "
                                        "('0000400001', '00000', 'MD1', '东门店', 4, '00002', 0);"
                                        "INSERT INTO AAAAAEO (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('00002', '00000', 'K2', '东门店仓', 1);")
                             .arg(store::hashPassword(QStringLiteral("hq")))));
    for (const QString& t : watched)
        if (t != QLatin1String("AAAAAFC") && t != QLatin1String("AAAAAFH") && t != QLatin1String("AAAAABG"))
            ASSERT_NO_FATAL_FAILURE(seedHeadRow(*hq, t));
    setParam(QStringLiteral("INIOVER"), QStringLiteral("0"));
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAADG SET ClientID = '0000400001' WHERE SelfID = '00000'")));

    TfrmShopConveyInterface d(1);
    ASSERT_TRUE(d.LoadShopPartnerID());
    d.cbxHomeAccount->setEditText(QStringLiteral("hq"));
    d.edtHomeUser->setText(QStringLiteral("00000"));
    d.edtHomePass->setText(QStringLiteral("hq"));
    // The dialog is never shown, so isVisible would be false for every box. isHidden is true only
    // for the boxes hidden explicitly.
    for (const char* hidden : {"chkColor", "chkSize", "chkMember"})
        EXPECT_TRUE(d.findChild<QCheckBox*>(QLatin1String(hidden))->isHidden()) << hidden;
    const QString received = QStringLiteral("恭喜你，接收总部的数据成功！");
    // The first receive has no choice ticked and takes the tables that always come. From then on
    // they equal the head office's, so they no longer show up as changed and each case sees its
    // own tables alone.
    run([&d] { d.bbYes->click(); });
    ASSERT_EQ(messages, QStringList{received});
    // The receive also records in the shop's parameters which shop it is.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'ShopID'")).toString(), kOwnShop);
    for (const QString& t : always)
        EXPECT_EQ(tableText(*db, t), tableText(*hq, t)) << t.toStdString();

    QStringList offered;
    for (const auto& c : d.choices())
        if (!c.box->isHidden())
            offered << c.box->objectName();
    QStringList tested;
    for (const Case& k : cases) {
        tested << QLatin1String(k.box);
        QMap<QString, QString> before;
        // The state is taken anew for each case, because the rows of earlier cases stay in the
        // shop's set.
        for (const QString& t : watched)
            before.insert(t, tableText(*db, t));
        for (const auto& c : d.choices())
            c.box->setChecked(c.box->objectName() == QLatin1String(k.box));
        messages.clear();
        run([&d] { d.bbYes->click(); });
        EXPECT_EQ(messages, QStringList{received}) << k.box;
        QStringList changed;
        for (const QString& t : watched)
            if (tableText(*db, t) != before.value(t))
                changed << t;
        QStringList expected = k.tables;
        expected.removeDuplicates();
        std::sort(expected.begin(), expected.end());
        std::sort(changed.begin(), changed.end());
        changed.removeDuplicates();
        // Equality works both ways: a named table that did not change fails, and so does a change
        // in a table the choice does not name.
        EXPECT_EQ(changed, expected) << k.box;
    }
    offered.sort();
    tested.sort();
    // A choice added to the dialog fails here until it has a case of its own above, as does a case
    // for a box that is no longer offered.
    EXPECT_EQ(offered, tested) << "every choice offered is one of the cases";
}

// The dialog's server and port name a head office on another server: the test connection and the
// receive go there.
TEST_F(ChainWindowTest, TheDialogReachesAHeadOfficeOnAnotherServer)
{
    // Declared before the server so that it is destroyed after it; the directory must not vanish
    // while the server still has its files there.
    QTemporaryDir hqDir;
    server::Server hq(hqDir.path());
    ASSERT_TRUE(hq.ok());
    QString err;
    ASSERT_TRUE(hq.createAccountSet(QStringLiteral("zb"), QStringLiteral("总部"), &err)) << err.toStdString();
    {
        auto zb = store::Db::open(hqDir.filePath(QStringLiteral("zb.db")), &err);
        ASSERT_TRUE(zb) << err.toStdString();
        ASSERT_TRUE(zb->exec(QStringLiteral("UPDATE AAAAACV SET PassWord = '%1' WHERE PersonID = '00000';"
                                            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES "
                                            "('0000100009', '00000', 'P9', '刹车片', 0);")
                                 .arg(store::hashPassword(QStringLiteral("hq")))));
    }
    // Port 0 lets the system pick a free one, so the real number has to be read from the server
    // afterwards for the dialog and for the expected message.
    ASSERT_TRUE(hq.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAADG SET ClientID = '0000400001' WHERE SelfID = '00000'")));
    TfrmShopConveyInterface d(1);
    ASSERT_TRUE(d.LoadShopPartnerID());
    d.edtHomeServer->setText(QStringLiteral("127.0.0.1"));
    d.edtHomePort->setText(QString::number(hq.serverPort()));
    d.edtHomeUser->setText(QStringLiteral("00000"));
    d.cbxHomeAccount->setEditText(QStringLiteral("zb"));
    d.edtHomePass->setText(QStringLiteral("xx"));
    run([&d] { d.sbConnectSQLHome->click(); });
    // A refused login answers as a server not reached does: the link tells no open port.
    EXPECT_EQ(messages, QStringList{QStringLiteral("不能连接SQLServer服务器，请录入正确的服务器名称和账套名称！\r不能连接总部服务器127.0.0.1:%1，或用户00000登录失败")
                                        .arg(hq.serverPort())});
    messages.clear();
    // Only the password changes between the two attempts, so the success shows that the server,
    // port and account set were right the first time too.
    d.edtHomePass->setText(QStringLiteral("hq"));
    run([&d] { d.sbConnectSQLHome->click(); });
    d.chkWare->setChecked(true);
    run([&d] { d.bbYes->click(); });
    // The goods exist only on the second server, and the receive adds no second connection
    // message: it goes on with the connection that was just tested.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("恭喜您，连接总部服务器成功！"), QStringLiteral("恭喜你，接收总部的数据成功！")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '0000100009'")).toString(), QStringLiteral("刹车片"));
    hq.stop();
}

} // namespace

