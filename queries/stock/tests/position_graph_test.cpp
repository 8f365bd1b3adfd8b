// The position stock graph against an in-process server whose stock on positions was written by
// real purchase and sale postings: a warehouse's grid with the goods in their cells (the first
// name, "..." for a second, nothing for a third, nothing outside the grid or for an emptied lot),
// the cell sizes, the class view with warehouses of different sizes, the goods list of a cell and
// of every position, the capacity list, the company and the rights.
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"

#include "app/MenuTargets.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "queries/stock/tests/QueryWindowTools.h"
#include "queries/stock/uQueryGraphPositionCapacity.h"
#include "queries/stock/uQueryPositionWareDetail.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "shell/MainWindow.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace positiongraphtest {

QString u(const char* s) { return QString::fromUtf8(s); }

struct Placed {
    QString ware;
    double qty;
    QString position;
};

class PositionGraph : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("货位")));
        InstallMessageForms();
        md = posttest::seedAccountSet(*db, 4);
        for (int i = 0; i < md.goods.size(); ++i)
            db->exec(QStringLiteral("UPDATE AAAAAFT SET CodeName = 'G%1' WHERE SelfID = '%2'").arg(i + 1).arg(md.goods[i]));
        db->exec(QStringLiteral("UPDATE AAAAAEO SET PositionHeight = 2, PositionWidth = 3 WHERE SelfID = '%1'").arg(md.warehouse));
        // A class of three warehouses of different sizes.
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分库")}}, &branch);
        const std::tuple<const char*, int, int> sizes[] = {{"甲库", 1, 2}, {"乙库", 2, 1}, {"丙库", 0, 4}};
        for (const auto& [name, h, w] : sizes) {
            QString id;
            schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), branch,
                                  {{QStringLiteral("LongName"), u(name)}, {QStringLiteral("PositionHeight"), h},
                                   {QStringLiteral("PositionWidth"), w}},
                                  &id);
            branchStocks << id;
        }
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
    }

    void TearDown() override
    {
        LoginContext().UserID = QStringLiteral("00000");
        querytest::closeAll<TfrmBaseQueryForm>();
        window.reset();
        bills.reset();
        stopClient();
    }

    QString position(const QString& stock, const char* code, int x, int y)
    {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAADI"), QStringLiteral("00000"),
                              {{QStringLiteral("CodeName"), u(code)}, {QStringLiteral("LongName"), u(code) + u("架")},
                               {QStringLiteral("StockID"), stock}, {QStringLiteral("CapacityX"), x}, {QStringLiteral("CapacityY"), y}},
                              &id);
        return id;
    }

    // A posted bill of `type` whose lines name their positions; the result code.
    qint64 post(int type, const QString& stock, const QList<Placed>& lines)
    {
        const QString partner = type == 112 ? md.supplier : md.customer;
        double total = 0;
        for (const Placed& p : lines)
            total += p.qty * 10;
        const qint64 id = bills->saveMaster(type, 3, partner, stock, total);
        if (id <= 0)
            return id;
        for (const Placed& p : lines) {
            QVariantList a = bills->goodsLineArgs(id, type, partner, stock, {p.ware, p.qty, 10, p.qty * 10});
            a[9] = p.position;
            const qint64 r = bills->call(1007, a).value(71).toLongLong();
            if (r < 0)
                return r;
        }
        return bills->post(id, type).code;
    }

    TfrmQueryGraphPositionCapacity* open()
    {
        auto* w = ShowPositionStockGraph(482, QString());
        QCoreApplication::processEvents();
        return w;
    }

    // Chooses a tree node by its text and waits for the drawing its timer starts.
    static void choose(TfrmQueryGraphPositionCapacity& w, const QString& text)
    {
        const auto found = w.TreeView->findItems(text, Qt::MatchRecursive | Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        w.CurrentStockID.clear();
        w.TreeView->setCurrentItem(found.first());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.TimerTree->isActive() && !w.CurrentStockID.isEmpty(); }, 5000));
    }

    static int cellAt(const TfrmQueryGraphPositionCapacity& w, const QString& stock, int x, int y)
    {
        for (int i = 0; i < w.Cells.size(); ++i)
            if (w.Cells[i].StockID == stock && w.Cells[i].X == x && w.Cells[i].Y == y)
                return i;
        return -1;
    }
    static QStringList labels(const TfrmQueryGraphPositionCapacity::TPositionCell& c)
    {
        QStringList out;
        for (const QLabel* l : c.Panel->findChildren<QLabel*>())
            out << l->text();
        return out;
    }

    // The goods list a double-click on the cell opened.
    TfrmQueryPositionWareDetail* openCell(TfrmQueryGraphPositionCapacity& w, int index, bool onLabel)
    {
        const auto before = querytest::windows<TfrmQueryPositionWareDetail>();
        QWidget* target = onLabel ? static_cast<QWidget*>(w.Cells[index].Goods) : w.Cells[index].Panel;
        QTest::mouseDClick(target, Qt::LeftButton);
        QCoreApplication::processEvents();
        for (const auto& d : querytest::windows<TfrmQueryPositionWareDetail>())
            if (!before.contains(d))
                return d;
        return nullptr;
    }

    static QStringList detailRows(TfrmQueryPositionWareDetail& d)
    {
        QStringList rows;
        for (int r = 1; r <= querytest::filledRows(d); ++r) {
            QStringList cells;
            for (int c = 1; c < TfrmQueryPositionWareDetail::cColCount; ++c)
                cells << querytest::cell(d, c, r);
            rows << cells.join(u'|');
        }
        rows.sort();
        return rows;
    }

    testsupport::ScopedHome home;
    posttest::MasterData md;
    QString branch;
    QStringList branchStocks;
    std::unique_ptr<posttest::BillClient> bills;
    std::unique_ptr<TfrmMainWindow> window;
};

// The warehouse's 2 x 3 grid: two goods at (3,2) show the first name and "..."; a third adds
// nothing; a goods at (0,1) or beyond the width is not drawn; a lot whose goods all went out is
// not drawn either. The goods list of a cell and 全部明细.
TEST_F(PositionGraph, AWarehouseShowsItsGoodsInTheirCells)
{
    const QString a = position(md.warehouse, "A1", 3, 2), b = position(md.warehouse, "B1", 1, 1),
                  zero = position(md.warehouse, "Z0", 0, 1), wide = position(md.warehouse, "W4", 4, 1);
    ASSERT_EQ(post(112, md.warehouse,
                   {{md.goods[0], 5, a}, {md.goods[1], 2, a}, {md.goods[2], 1, a}, {md.goods[3], 3, b}, {md.goods[3], 1, zero},
                    {md.goods[3], 1, wide}}),
              0);
    // All of goods 4 at B1 goes out again.
    ASSERT_EQ(post(115, md.warehouse, {{md.goods[3], 3, b}}), 0);

    auto* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("货位库存图形查询"));
    EXPECT_EQ(w->chkAllStock->text(), u("显示父类包含的所有仓库货位"));
    EXPECT_EQ(w->ScrollBox->toolTip(), u("双击查看货位商品明细"));
    EXPECT_TRUE(w->Cells.isEmpty()) << "nothing is drawn before a warehouse is chosen";
    EXPECT_TRUE(w->TreeView->isVisibleTo(w));
    EXPECT_TRUE(w->lbStock->text().isEmpty());
    ASSERT_NO_FATAL_FAILURE(choose(*w, u("总仓")));
    EXPECT_EQ(w->lbStock->text(), u("总仓"));
    ASSERT_EQ(w->Cells.size(), 6);
    EXPECT_EQ(w->Cells[5].Panel->geometry(), QRect(120, 60, 60, 60));
    EXPECT_EQ(w->Cells[5].Panel->toolTip(), u("(3,2)"));
    const int at = cellAt(*w, md.warehouse, 3, 2);
    ASSERT_EQ(at, 5);
    const QStringList shown = labels(w->Cells[at]);
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(QStringList({u("商品1"), u("商品2"), u("商品3")}).contains(shown[0])) << shown[0].toStdString();
    EXPECT_EQ(shown[1], u("..."));
    EXPECT_EQ(w->Cells[at].Goods->toolTip(), u("(3,2)") + shown[0]);
    EXPECT_EQ(w->Cells[at].More->toolTip(), u("(3,2)双击查看货位商品明细"));
    for (int i = 0; i < w->Cells.size(); ++i)
        if (i != at)
            EXPECT_TRUE(labels(w->Cells[i]).isEmpty()) << "cell " << i << ": " << labels(w->Cells[i]).join(u'|').toStdString();

    // A click selects a cell; the next click another.
    QTest::mouseClick(w->Cells[0].Panel, Qt::LeftButton);
    EXPECT_TRUE(w->Cells[0].Panel->styleSheet().contains(u("blue")));
    QTest::mouseClick(w->Cells[at].Goods, Qt::LeftButton);
    EXPECT_FALSE(w->Cells[0].Panel->styleSheet().contains(u("blue")));
    EXPECT_TRUE(w->Cells[at].Panel->styleSheet().contains(u("blue")));

    // The cell's goods, from a double-click on its label; an empty cell lists nothing.
    TfrmQueryPositionWareDetail* d = openCell(*w, at, true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), u("货位商品明细"));
    EXPECT_EQ(d->MainGrid->Cells(1, 0), u("货位编号"));
    EXPECT_EQ(d->MainGrid->Cells(7, 0), u("货位位置"));
    EXPECT_EQ(detailRows(*d), (QStringList{u("A1|A1架|G1|商品1|5|50|X3,Y2|总仓"), u("A1|A1架|G2|商品2|2|20|X3,Y2|总仓"),
                                           u("A1|A1架|G3|商品3|1|10|X3,Y2|总仓")}));
    EXPECT_EQ(d->MainGrid->RowCount(), 28);
    // 全部明细: every position of the company, also those off the grid, not the emptied lot.
    d->tbDetail->trigger();
    QStringList places;
    for (int r = 1; r <= querytest::filledRows(*d); ++r)
        places << querytest::cell(*d, 1, r);
    places.sort();
    EXPECT_EQ(places, (QStringList{u("A1"), u("A1"), u("A1"), u("W4"), u("Z0")}));
    EXPECT_FALSE(d->tbDetail->isEnabled());
    TfrmQueryPositionWareDetail* empty = openCell(*w, 0, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(querytest::filledRows(*empty), 0);
}

// 60-pixel cells up to 8 x 8, 40-pixel cells beyond; a warehouse without a grid draws nothing.
TEST_F(PositionGraph, CellSizeFollowsTheGrid)
{
    auto* w = open();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(choose(*w, u("总仓")));
    const struct {
        int height, width, size;
    } cases[] = {{8, 8, 60}, {8, 9, 40}, {9, 8, 40}, {1, 1, 60}, {0, 5, 0}, {2, 2, 60}, {5, 0, 0}};
    for (const auto& c : cases) {
        db->exec(QStringLiteral("UPDATE AAAAAEO SET PositionHeight = %1, PositionWidth = %2 WHERE SelfID = '%3'")
                     .arg(c.height)
                     .arg(c.width)
                     .arg(md.warehouse));
        w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
        const QRect last((c.width - 1) * c.size, (c.height - 1) * c.size, c.size, c.size);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w->Cells.size() == c.height * c.width && (!c.size || w->Cells.last().Panel->geometry() == last); }, 5000))
            << c.height << "x" << c.width;
    }
}

// A class with its check box on draws every warehouse of the class one below the other, each
// warehouse's goods in its own cells; a double-click opens the list of the clicked cell's
// warehouse, not the last one drawn. The check box off clears the drawing.
TEST_F(PositionGraph, TheClassViewDrawsEachWarehouseWithItsOwnGoods)
{
    const QString first = branchStocks[0], second = branchStocks[1];
    const QString p1 = position(first, "J2", 2, 1), p2 = position(second, "Y1", 1, 2);
    ASSERT_EQ(post(112, first, {{md.goods[0], 4, p1}}), 0);
    ASSERT_EQ(post(112, second, {{md.goods[1], 6, p2}}), 0);
    auto* w = open();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(choose(*w, u("分库")));
    EXPECT_TRUE(w->Cells.isEmpty()) << "a class without the check box draws nothing";
    EXPECT_EQ(w->lbStock->text(), u("分库"));
    w->chkAllStock->setChecked(true);
    EXPECT_TRUE(w->ClassView);
    ASSERT_EQ(w->Cells.size(), 4); // 1 x 2 and 2 x 1; the 0 x 4 warehouse has no grid
    EXPECT_EQ(w->Cells[2].Panel->geometry().top(), 60) << "the second warehouse below the first";
    EXPECT_EQ(w->Cells[3].Panel->geometry().top(), 120);
    const int a = cellAt(*w, first, 2, 1), b = cellAt(*w, second, 1, 2);
    ASSERT_EQ(a, 1);
    ASSERT_EQ(b, 3);
    EXPECT_EQ(labels(w->Cells[a]), QStringList{u("商品1")});
    EXPECT_EQ(labels(w->Cells[b]), QStringList{u("商品2")});
    EXPECT_TRUE(labels(w->Cells[0]).isEmpty());
    EXPECT_TRUE(labels(w->Cells[2]).isEmpty());

    TfrmQueryPositionWareDetail* d = openCell(*w, a, false);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->StockID, first);
    ASSERT_EQ(querytest::filledRows(*d), 1);
    EXPECT_EQ(querytest::cell(*d, 8, 1), u("甲库"));
    EXPECT_EQ(querytest::cell(*d, 5, 1), u("4"));

    // A refresh draws the class again.
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Cells.size() == 4 && cellAt(*w, second, 1, 2) == 3; }, 5000));
    w->chkAllStock->setChecked(false);
    EXPECT_TRUE(w->Cells.isEmpty());
}

// 容量明细 lists the grid of every warehouse and goes back to the graph; without right 529 the
// goods list masks the amounts; the menu opens the graph with right 482 only.
TEST_F(PositionGraph, CapacityListMasksAndRights)
{
    const QString a = position(md.warehouse, "A1", 1, 1);
    ASSERT_EQ(post(112, md.warehouse, {{md.goods[0], 2, a}}), 0);
    auto* w = open();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(choose(*w, u("总仓")));
    w->tbDetail->trigger();
    EXPECT_EQ(w->windowTitle(), u("仓库容量明细"));
    EXPECT_EQ(w->tbDetail->text(), u("图形"));
    EXPECT_FALSE(w->ScrollBox->isVisibleTo(w));
    EXPECT_TRUE(w->MainGrid->isVisibleTo(w));
    QStringList sizes;
    for (int r = 1; r <= querytest::filledRows(*w); ++r)
        sizes << querytest::cell(*w, 2, r) + u(":") + querytest::cell(*w, 5, r);
    sizes.sort();
    EXPECT_EQ(sizes, (QStringList{u("丙库:0"), u("乙库:2"), u("总仓:6"), u("甲库:2")}));
    w->tbDetail->trigger();
    EXPECT_EQ(w->windowTitle(), u("货位库存图形查询"));
    EXPECT_EQ(w->tbDetail->text(), u("容量明细"));
    EXPECT_TRUE(w->ScrollBox->isVisibleTo(w));
    EXPECT_EQ(w->Cells.size(), 6) << "the drawing is kept";

    // An operator without the cost right sees "..." for the amounts.
    QString rights(8000, QLatin1Char('0'));
    rights[482 * 7] = QLatin1Char('1');
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = rights;
    TfrmQueryPositionWareDetail* d = ShowPositionWareDetail(1, 1, md.warehouse, QString());
    ASSERT_EQ(querytest::filledRows(*d), 1);
    EXPECT_EQ(querytest::cell(*d, 5, 1), u("2"));
    EXPECT_EQ(querytest::cell(*d, 6, 1), u("..."));

    // The menu item: open with right 482, refused without it.
    RegisterMenuTargets();
    window = std::make_unique<TfrmMainWindow>();
    window->FormCreate();
    window->show();
    window->Timer1->stop();
    QStringList messages;
    ScopedModalHook hook([&](QDialog& box) {
        if (auto* m = qobject_cast<TfrmMessageForm*>(&box)) {
            messages << m->Text();
            m->OkBtn->click();
        } else {
            box.reject();
        }
    });
    for (const bool allowed : {true, false}) {
        LoginContext().RightsText = allowed ? rights : QString(8000, QLatin1Char('0'));
        querytest::closeAll<TfrmQueryGraphPositionCapacity>();
        messages.clear();
        window->FindItem(QStringLiteral("menu_bz_439"))->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(querytest::windows<TfrmQueryGraphPositionCapacity>().size(), allowed ? 1 : 0) << allowed;
        EXPECT_EQ(messages.isEmpty(), allowed) << messages.join(u'|').toStdString();
    }
}

} // namespace positiongraphtest
