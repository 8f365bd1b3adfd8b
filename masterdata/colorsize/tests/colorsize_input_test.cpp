// The colour x size dialog against an in-process account set in the apparel profile "FZ": a shirt
// in two of three colours and three sizes, entered, viewed and shown with its stock.
#include "masterdata/colorsize/uBillColorSizeInput.h"

#include "bills/framework/BillColorSize.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using ycb::bills::ColorSizeMatrix;

namespace {

class ColorSizeInputTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        savedIndustry = AppInfo().IndustryCode;
        AppInfo().IndustryCode = QStringLiteral("FZ");
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraCS0001"), QStringLiteral("服装")));
        for (const char* n : {"红", "蓝", "白"})
            colors << insert(QStringLiteral("AAAAACC"), {{"CodeName", n}, {"LongName", QString::fromUtf8(n)}});
        for (const char* n : {"S", "M", "L"})
            sizes << insert(QStringLiteral("AAAAAEC"), {{"CodeName", n}, {"LongName", n}});
        warehouse = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K01"}, {"LongName", "总仓"}});
        shirt = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T01"}, {"LongName", "衬衫"}});
        plain = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T02"}, {"LongName", "背心"}});
        // The shirt's own colours: white first, then red; the vest has none of its own.
        exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', 1), ('%1', '%3', 2)")
                 .arg(shirt, colors[2], colors[0]));
        for (const QString& ware : {shirt, plain})
            for (int i = 0; i < sizes.size(); ++i)
                exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', %3)")
                         .arg(ware, sizes[i])
                         .arg(i + 1));
    }
    void TearDown() override
    {
        stopClient();
        AppInfo().IndustryCode = savedIndustry;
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
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }

    // A stock lot of the shirt in the warehouse with cells (colour index, size index, quantity).
    void stockLot(const QString& stock, std::initializer_list<std::tuple<int, int, double>> cells)
    {
        double total = 0;
        for (const auto& [c, s, q] : cells)
            total += q;
        exec(QStringLiteral("INSERT INTO AAAAAEY(CompanyID, WareID, StockID, PositionID, Quantity, SumTo, WareOrder) "
                            "VALUES('00001', '%1', '%2', '', %3, 0, 1)")
                 .arg(shirt, stock)
                 .arg(total));
        const qint64 lot = scalar(QStringLiteral("SELECT MAX(IndexID) FROM AAAAAEY")).toLongLong();
        for (const auto& [c, s, q] : cells)
            exec(QStringLiteral("INSERT INTO AAAAAFA(IndexID, ColorID, SizeID, Quantity) VALUES(%1, '%2', '%3', %4)")
                     .arg(lot)
                     .arg(colors[c], sizes[s])
                     .arg(q));
    }

    static QStringList rowTexts(TStringExGrid* g, int row)
    {
        QStringList out;
        for (int c = 0; c < g->ColCount(); ++c)
            out << g->Cells(c, row);
        return out;
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QString savedIndustry;
    QStringList colors, sizes;
    QString warehouse, shirt, plain;
};

// Runs the dialog with `answer` acting in it; returns what the entry function returned.
struct DialogRun {
    bool result = false;
    int shown = 0;
};

DialogRun runDialog(QChar kind, int mode, const QString& ware, const QString& stock, std::shared_ptr<ColorSizeMatrix>& cells,
        double& total, const std::function<void(TfrmBillColorSizeInput&)>& answer)
{
    DialogRun r;
    ScopedModalHook hook([&](QDialog& d) {
        ++r.shown;
        auto* f = qobject_cast<TfrmBillColorSizeInput*>(&d);
        ASSERT_TRUE(f);
        answer(*f);
    });
    r.result = InputColorSizeQuantity(kind, mode, ware, stock, QString(), 0, cells, total);
    return r;
}

TEST_F(ColorSizeInputTest, AxesAreTheGoodsOwnColoursInTheirOrderElseEveryLeafColour)
{
    struct Case {
        const char* name;
        QString ware;
        QStringList colourNames;
    } cases[] = {
        {"own colours", shirt, {QStringLiteral("白"), QStringLiteral("红")}},
        {"no own colours", plain, {QStringLiteral("红"), QStringLiteral("蓝"), QStringLiteral("白")}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<ColorSizeMatrix> cells;
        double total = -1;
        QStringList seen, header;
        const DialogRun r = runDialog(QLatin1Char('W'), 1, c.ware, warehouse, cells, total, [&](TfrmBillColorSizeInput& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("颜色尺码录入二维表"));
            for (int row = 1; row < f.InputGrid->RowCount(); ++row)
                seen << f.InputGrid->Cells(0, row);
            for (int col = 0; col < f.InputGrid->ColCount(); ++col)
                header << f.InputGrid->GridCol(col)->Caption();
        });
        EXPECT_EQ(r.shown, 1) << c.name;
        EXPECT_FALSE(r.result) << c.name; // left without saving
        EXPECT_EQ(total, -1) << c.name;
        EXPECT_EQ(seen, c.colourNames) << c.name;
        EXPECT_EQ(header, (QStringList{QStringLiteral("颜色\\尺码"), "S", "M", "L", QStringLiteral("合计")})) << c.name;
    }
}

TEST_F(ColorSizeInputTest, SavingReplacesTheLineWithEveryCellAndTotalsOnlyWhatWasEntered)
{
    // The line had 2 white M, and 9 of blue, a colour the shirt no longer has.
    auto old = std::make_shared<ColorSizeMatrix>(2, 1);
    old->at(0, 0) = {colors[2], sizes[1], QStringLiteral("白"), QStringLiteral("M"), 2};
    old->at(1, 0) = {colors[1], sizes[0], QStringLiteral("蓝"), QStringLiteral("S"), 9};
    std::shared_ptr<ColorSizeMatrix> cells = old;
    double total = 0;
    QStringList white;
    const DialogRun r = runDialog(QLatin1Char('W'), 1, shirt, warehouse, cells, total, [&](TfrmBillColorSizeInput& f) {
        EXPECT_TRUE(f.bbYes->isVisibleTo(&f));
        EXPECT_TRUE(f.sbTest->isVisibleTo(&f));
        EXPECT_FALSE(f.InputGrid->ReadOnly());
        white = rowTexts(f.InputGrid, 1);
        // Red S 3 and red L 1.5: the row total follows when the cell is left.
        f.InputGrid->SetRow(2);
        f.InputGrid->SetCol(1);
        f.InputGrid->SetCells(1, 2, QStringLiteral("3"));
        f.InputGrid->SetCells(3, 2, QStringLiteral("1.5"));
        f.InputGrid->SetCol(2);
        EXPECT_EQ(f.InputGrid->Cells(4, 2), QStringLiteral("4.5"));
        // The minus key never reaches a cell.
        QChar minus(u'-');
        f.InputGrid->KeyPress(minus);
        EXPECT_TRUE(minus.isNull());
        f.bbYes->click();
    });
    ASSERT_TRUE(r.result);
    EXPECT_EQ(white, (QStringList{QStringLiteral("白"), "", "2", "", "2"}));
    EXPECT_DOUBLE_EQ(total, 6.5);
    ASSERT_TRUE(cells);
    EXPECT_NE(cells, old);
    ASSERT_EQ(cells->colors, 2);
    ASSERT_EQ(cells->sizes, 3);
    struct Want {
        int j, k;
        double q;
    } wants[] = {{0, 0, 0}, {0, 1, 2}, {0, 2, 0}, {1, 0, 3}, {1, 1, 0}, {1, 2, 1.5}};
    const QStringList colourOrder{colors[2], colors[0]};
    for (const Want& w : wants) {
        const auto& c = cells->at(w.j, w.k);
        EXPECT_EQ(c.ColorID, colourOrder[w.j]);
        EXPECT_EQ(c.SizeID, sizes[w.k]);
        EXPECT_EQ(c.SizeName, (QStringList{"S", "M", "L"})[w.k]);
        EXPECT_DOUBLE_EQ(c.Quantity, w.q) << w.j << "," << w.k;
    }
    EXPECT_EQ(cells->at(1, 0).ColorName, QStringLiteral("红"));
}

TEST_F(ColorSizeInputTest, LeavingOrViewingKeepsTheLineAndReturnsFalse)
{
    stockLot(warehouse, {{0, 1, 7}});
    auto line = std::make_shared<ColorSizeMatrix>(1, 1);
    line->at(0, 0) = {colors[0], sizes[0], QStringLiteral("红"), QStringLiteral("S"), 4};
    struct Case {
        const char* name;
        int mode;
        bool clickSave; // a hidden button clicked anyway stands for any way of saving
        bool yesShown, stockSwitchShown;
        QString redS, redM; // what the entry grid shows
    } cases[] = {
        {"entry left with 退出", 1, false, true, true, "4", ""},
        {"view of the line", 2, true, false, true, "4", ""},
        {"view of the stock", 3, true, false, false, "", "7"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<ColorSizeMatrix> cells = line;
        double total = 11;
        const DialogRun r = runDialog(QLatin1Char('W'), c.mode, shirt, warehouse, cells, total, [&](TfrmBillColorSizeInput& f) {
            EXPECT_EQ(f.bbYes->isVisibleTo(&f), c.yesShown) << c.name;
            EXPECT_EQ(f.cbxShowStock->isVisibleTo(&f), c.stockSwitchShown) << c.name;
            EXPECT_EQ(f.InputGrid->ReadOnly(), c.mode != 1) << c.name;
            EXPECT_EQ(f.InputGrid->Cells(1, 2), c.redS) << c.name;
            EXPECT_EQ(f.InputGrid->Cells(2, 2), c.redM) << c.name;
            if (c.clickSave)
                f.bbYesClick();
            else
                f.bbExit->click();
        });
        EXPECT_EQ(r.shown, 1) << c.name;
        EXPECT_FALSE(r.result) << c.name;
        EXPECT_EQ(cells, line) << c.name;
        EXPECT_DOUBLE_EQ(line->at(0, 0).Quantity, 4) << c.name;
        EXPECT_EQ(total, 11) << c.name;
    }
}

TEST_F(ColorSizeInputTest, NoGoodsNoWindow)
{
    std::shared_ptr<ColorSizeMatrix> cells;
    double total = 3;
    const DialogRun r = runDialog(QLatin1Char('W'), 1, QString(), warehouse, cells, total, [](TfrmBillColorSizeInput&) {});
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.shown, 0);
    EXPECT_FALSE(cells);
    EXPECT_EQ(total, 3);
}

TEST_F(ColorSizeInputTest, StockGridSumsTheLotsOfTheWarehouseAndFollowsTheStoredSwitch)
{
    const QString other = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K02"}, {"LongName", "分仓"}});
    stockLot(warehouse, {{0, 0, 2}, {2, 2, 1}});
    stockLot(warehouse, {{0, 0, 3}});
    stockLot(other, {{0, 0, 50}});
    std::shared_ptr<ColorSizeMatrix> cells;
    double total = 0;
    // Nothing stored: the stock grid is hidden; ticking the box shows it, filled.
    QStringList red, white;
    runDialog(QLatin1Char('W'), 1, shirt, warehouse, cells, total, [&](TfrmBillColorSizeInput& f) {
        EXPECT_FALSE(f.cbxShowStock->isChecked());
        EXPECT_FALSE(f.StockGrid->isVisibleTo(&f));
        EXPECT_EQ(f.StockGrid->Cells(1, 2), QString());
        f.cbxShowStock->setChecked(true);
        EXPECT_TRUE(f.StockGrid->isVisibleTo(&f));
        white = rowTexts(f.StockGrid, 1);
        red = rowTexts(f.StockGrid, 2);
    });
    EXPECT_EQ(white, (QStringList{QStringLiteral("白"), "", "", "1", "1"}));
    EXPECT_EQ(red, (QStringList{QStringLiteral("红"), "5", "", "", "5"}));
    EXPECT_EQ(ReadClientIni(QStringLiteral("ColorSizeInputShowStock"), QString(), QStringLiteral("ClientConfig")),
              QStringLiteral("True"));
    // Stored as shown: the next dialog opens with its stock.
    runDialog(QLatin1Char('W'), 2, shirt, warehouse, cells, total, [&](TfrmBillColorSizeInput& f) {
        EXPECT_TRUE(f.cbxShowStock->isChecked());
        EXPECT_TRUE(f.StockGrid->isVisibleTo(&f));
        EXPECT_EQ(f.StockGrid->Cells(3, 1), QStringLiteral("1"));
        f.cbxShowStock->setChecked(false);
    });
    EXPECT_EQ(ReadClientIni(QStringLiteral("ColorSizeInputShowStock"), QString(), QStringLiteral("ClientConfig")),
              QStringLiteral("False"));
}

TEST_F(ColorSizeInputTest, StockQueryByKindNamesItsTablesAndQuotesTheValues)
{
    TfrmBillColorSizeInput f;
    f.WareID = QStringLiteral("0000100001");
    f.StockID = QStringLiteral("O'K");
    f.ClientID = QStringLiteral("00002");
    struct Case {
        char kind;
        const char *master, *cells;
        bool stock, type, partner;
    } cases[] = {
        {'W', "AAAAAEY", "AAAAAFA", true, false, false}, {'B', "AAAAAED", "AAAAAEE", true, false, true},
        {'C', "AAAAAEH", "AAAAAEI", true, false, false}, {'E', "AAAAAEK", "AAAAAEL", false, false, true},
        {'R', "AAAAAEQ", "AAAAAET", false, true, true},
    };
    for (const Case& c : cases) {
        f.Kind = QLatin1Char(c.kind);
        const QString sql = f.StockSql();
        EXPECT_TRUE(sql.contains(QStringLiteral("FROM %1 A INNER JOIN %2 B ON A.IndexID = B.IndexID").arg(c.master, c.cells)))
            << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("A.WareID='0000100001'"))) << c.kind;
        EXPECT_EQ(sql.contains(QStringLiteral("A.StockID='O''K'")), c.stock) << c.kind;
        EXPECT_EQ(sql.contains(QStringLiteral("ReplaceType='O''K'")), c.type) << c.kind;
        EXPECT_EQ(sql.contains(QStringLiteral("A.ClientID='00002'")), c.partner) << c.kind;
        EXPECT_TRUE(sql.endsWith(QStringLiteral(" Group By B.ColorID, B.SizeID "))) << c.kind;
    }
    f.Kind = QLatin1Char('X');
    EXPECT_TRUE(f.StockSql().isEmpty());
}

TEST_F(ColorSizeInputTest, TestButtonFillsEachCellWithItsRowPlusColumn)
{
    std::shared_ptr<ColorSizeMatrix> cells;
    double total = 0;
    const DialogRun r = runDialog(QLatin1Char('W'), 1, shirt, warehouse, cells, total, [](TfrmBillColorSizeInput& f) {
        f.sbTest->click();
        EXPECT_EQ(rowTexts(f.InputGrid, 2), (QStringList{QStringLiteral("红"), "3", "4", "5", "12"}));
        f.bbYes->click();
    });
    ASSERT_TRUE(r.result);
    EXPECT_DOUBLE_EQ(total, 2 + 3 + 4 + 3 + 4 + 5);
}

} // namespace
