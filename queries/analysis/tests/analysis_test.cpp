// The sales and purchase analysis as a user drives it: opened from its menu items against an
// in-process server whose bills real postings wrote, the date and condition dialogs answered
// through the modal hook; the detail list with its subtotals and total, the statistics with
// class rows and their navigation, the distribution over the warehouses, the drill-down to the
// bill, the ledger and a second analysis, and the condition and plan set-up dialogs. The kinds
// table's column layouts are checked where they differ from one another.
#include "app/MenuTargets.h"
#include "bills/framework/BillOpener.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/print/PrintTypes.h"
#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/analysis/AnalysisKinds.h"
#include "queries/analysis/uQueryAnalyseSellAndBuy.h"
#include "queries/analysis/uQueryAnalyseSellAndBuySelect.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using posttest::BillClient;

QString u(const char* s) { return QString::fromUtf8(s); }

// ---------------------------------------------------------------------------- the kinds table

TEST(AnalyseKinds, LayoutsTypeTheirColumnsAsTheirReportsRead)
{
    const auto layout = [](char k) { return AnalyseLayout(QLatin1Char(k)); };
    // 'S' has 36 columns: the last is an amount, the one before a quantity.
    TAnalyseLayout s = layout('S');
    ASSERT_EQ(s.columns.size() + 1, 36);
    EXPECT_EQ(s.columns[34].caption, u("配送出库退货金额"));
    EXPECT_TRUE(s.columns[34].currency);
    EXPECT_EQ(s.columns[33].dataType, dpQuantity);
    EXPECT_EQ(s.columns[5].caption, u("销售数量合计"));
    // The exchange groups put the measure before "合计".
    EXPECT_EQ(layout('G').columns[19].caption, u("换入数量合计"));
    EXPECT_EQ(layout('R').columns.size() + 1, 21);
    struct Case {
        char kind;
        int col;
        int type;
        bool currency;
    } cases[] = {{'0', 14, dpQuantity, false}, {'M', 12, dpString, true},   {'6', 14, dpPrice, false}, {'6', 16, dpDiscount, false},
                 {'K', 21, dpString, true},    {'E', 11, dpQuantity, false}, {'E', 12, dpString, true}, {'D', 8, dpQuantity, false},
                 {'W', 13, dpString, true},    {'B', 13, dpQuantity, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " " + std::to_string(c.col));
        const TAnalyseLayout l = layout(c.kind);
        ASSERT_LE(c.col, l.columns.size());
        EXPECT_EQ(l.columns[c.col - 1].dataType, c.type);
        EXPECT_EQ(l.columns[c.col - 1].currency, c.currency);
    }
    // A distribution of two objects has 15 columns; amounts at 5, 8, 11 and 14.
    const QStringList d = DistributionCaptions({u("甲"), u("乙")});
    EXPECT_EQ(d.size() + 1, 15);
    EXPECT_EQ(d[7], u("乙|金额"));
    QList<int> amounts;
    for (int i = 3; i < 15; ++i)
        if (DistributionIsAmount(i))
            amounts << i;
    EXPECT_EQ(amounts, QList<int>({5, 8, 11, 14}));
    // Masking: from the reference quantity on for '4', the prices on for '0'; sales stay.
    EXPECT_EQ(MaskedColumns(QLatin1Char('4'), 24).first(), 13);
    EXPECT_EQ(MaskedColumns(QLatin1Char('0'), 19).first(), 12);
    EXPECT_TRUE(MaskedColumns(QLatin1Char('M'), 19).isEmpty());
    EXPECT_EQ(MaskedColumns(QLatin1Char('H'), 15), QList<int>({5, 8, 11, 14}));
    EXPECT_EQ(ParentClassID(QStringLiteral("000010000200003")), QStringLiteral("0000100002"));
    EXPECT_EQ(ParentClassID(QStringLiteral("00001")), QStringLiteral("00000"));
    EXPECT_EQ(AnalyseKinds().size(), 35);
    EXPECT_EQ(FindAnalyseKind(QLatin1Char('O')), nullptr);
}

// ---------------------------------------------------------------------------- the window

// Answers the period dialog with yesterday to today, the condition dialog with `conditions`
// (null: confirms as it comes, a cancel flag: cancels it) and the selection dialogs with `pick`.
class Answers {
public:
    std::function<void(TfrmQueryAnalyseSellAndBuySelect&)> conditions;
    bool cancelConditions = false, cancelDates = false;
    QString pickId, pickName;
    QDate from = QDate::currentDate().addDays(-1), to = QDate::currentDate();
    int conditionAsks = 0;

    Answers()
        : m_hook([this](QDialog& d) {
              if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                  dates->dtpStartDate->setDate(from);
                  dates->dtpEndDate->setDate(to);
                  return (cancelDates ? dates->bthCancel : dates->btnOK)->click();
              }
              if (auto* c = qobject_cast<TfrmQueryAnalyseSellAndBuySelect*>(&d)) {
                  ++conditionAsks;
                  if (conditions)
                      conditions(*c);
                  return (cancelConditions ? c->Bit_Cancel : c->Bit_OK)->click();
              }
              if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
                  if (pickId.isEmpty())
                      return pick->reject();
                  ycb::TBaseRecord rec;
                  rec.SelfID = pickId;
                  rec.LongName = pickName;
                  pick->Picked = {rec};
                  pick->Chosen = true;
                  return pick->accept();
              }
              if (m_hook.previous())
                  m_hook.previous()(d);
          })
    {
    }

private:
    ScopedModalHook m_hook;
};

class AnalyseWindow : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("分析")));
        InstallMessageForms();
        md = posttest::seedAccountSet(*db, 1);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("饮料")}}, &drinks);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), drinks, {{QStringLiteral("LongName"), u("可乐")}}, &cola);
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("分仓")}}, &second);
        other = std::make_unique<BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // Another workstation posts: purchases, sales out of both warehouses and a sales return.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 10, 5, 50}, {cola, 20, 2, 40}}).code, 0);
        ASSERT_EQ(other->sendBill(112, md.supplier, second, {{cola, 6, 2, 12}}).code, 0);
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[0], 4, 10, 40}, {cola, 8, 3, 24}}, 0, &saleId).code, 0);
        ASSERT_EQ(other->sendBill(115, md.customer, second, {{cola, 3, 3, 9}}).code, 0);
        ASSERT_EQ(other->sendBill(116, md.customer, md.warehouse, {{md.goods[0], 1, 10, 10}}, 0, &returnId).code, 0);
        RegisterMenuTargets();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        window->Timer1->stop();
        savedOpener = ycb::bills::OpenBillProc;
        ycb::bills::OpenBillProc = [this](QObject*, int type, int id, QChar, QChar mode, int, const ycb::bills::BillChangeCallback&) {
            opened << QStringLiteral("%1:%2:%3").arg(type).arg(id).arg(mode);
            return true;
        };
    }

    void TearDown() override
    {
        ycb::bills::OpenBillProc = savedOpener;
        closeAll<TfrmQueryDetailAccountBook>();
        closeAll<TfrmQueryAnalyseSellAndBuy>();
        window.reset();
        other.reset();
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    template <class W>
    static QList<QPointer<W>> windows()
    {
        QList<QPointer<W>> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* x = qobject_cast<W*>(w))
                out << x;
        return out;
    }
    template <class W>
    static void closeAll()
    {
        for (const auto& w : windows<W>())
            delete w.data();
    }

    // The menu item, its dialogs answered by `answers`; the analysis window it opened.
    TfrmQueryAnalyseSellAndBuy* openItem(const char* item)
    {
        const auto before = windows<TfrmQueryAnalyseSellAndBuy>();
        QAction* a = window->FindItem(QLatin1String(item));
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (!a)
            return nullptr;
        a->trigger();
        QCoreApplication::processEvents();
        for (const auto& w : windows<TfrmQueryAnalyseSellAndBuy>())
            if (!before.contains(w))
                return w;
        return nullptr;
    }

    static QString cell(TfrmQueryAnalyseSellAndBuy& w, int col, int row) { return w.MainGrid->GetGridCell(col, row); }
    static int rowOf(TfrmQueryAnalyseSellAndBuy& w, const QString& linkId)
    {
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            if (w.MainGrid->LinkGrid()->Cells(0, r) == linkId)
                return r;
        return -1;
    }
    static void key(TfrmQueryAnalyseSellAndBuy& w, int k)
    {
        int code = k;
        w.MainGrid->OnKeyDown(w.MainGrid, code, Qt::NoModifier);
    }

    QTemporaryDir home;
    QByteArray savedHome;
    posttest::MasterData md;
    QString drinks, cola, second;
    qint64 saleId = 0, returnId = 0;
    std::unique_ptr<BillClient> other;
    std::unique_ptr<TfrmMainWindow> window;
    ycb::bills::OpenBillProcType savedOpener;
    QStringList opened;
};

// 商品销售明细汇总表: a title row per goods, its lines, a subtotal, and the total of every posted
// sales line; a line opens its bill, the subtotal and total rows open nothing.
TEST_F(AnalyseWindow, DetailListGroupsTheLinesWithSubtotalsAndATotalAndOpensTheirBills)
{
    Answers answers;
    TfrmQueryAnalyseSellAndBuy* w = openItem("menu_bz_409");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.conditionAsks, 1);
    EXPECT_EQ(w->windowTitle(), u("商品销售明细汇总表【日期:") + QDate::currentDate().addDays(-1).toString(Qt::ISODate) + u("至") +
                                    QDate::currentDate().toString(Qt::ISODate) + u("】"));
    EXPECT_EQ(w->lbWare->text(), u("全部商品"));
    EXPECT_TRUE(w->tbView->isVisible());
    // Rows: title, two lines, 小计, title, two lines, 小计, 总计 (goods order by SelfID).
    QStringList col2;
    for (int r = 1; r <= 9; ++r)
        col2 << cell(*w, 2, r);
    EXPECT_EQ(col2[0], u("商品1"));
    EXPECT_EQ(col2[3], u("小计"));
    EXPECT_EQ(col2[4], u("可乐"));
    EXPECT_EQ(col2[7], u("小计"));
    EXPECT_EQ(col2[8], u("总计"));
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(cell(*w, 0, r), QString::number(r));
    EXPECT_DOUBLE_EQ(cell(*w, 10, 4).toDouble(), 3);   // 4 sold, 1 back
    EXPECT_DOUBLE_EQ(cell(*w, 18, 4).toDouble(), 30);
    EXPECT_DOUBLE_EQ(cell(*w, 10, 8).toDouble(), 11);
    EXPECT_DOUBLE_EQ(cell(*w, 10, 9).toDouble(), 14);
    EXPECT_DOUBLE_EQ(cell(*w, 18, 9).toDouble(), 63); // every posted sales line
    // The return line: its type name and its negative quantity.
    int back = -1;
    for (int r = 2; r <= 3; ++r)
        if (cell(*w, 3, r) == u("销售退货单"))
            back = r;
    ASSERT_GT(back, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 10, back).toDouble(), -1);
    w->MainGrid->SetRow(back);
    w->MainGrid->OnDblClick(w->MainGrid);
    EXPECT_EQ(opened, QStringList({QStringLiteral("116:%1:I").arg(returnId)}));
    opened.clear();
    for (int r : {4, 9}) {
        w->MainGrid->SetRow(r);
        w->tbView->trigger();
    }
    EXPECT_TRUE(opened.isEmpty());
    // 日期: a period without the bills leaves the title and total rows, the caption its dates.
    answers.from = QDate::currentDate().addDays(-30);
    answers.to = QDate::currentDate().addDays(-20);
    w->ToolItem(QStringLiteral("tbDate"))->trigger();
    EXPECT_EQ(w->windowTitle(), u("商品销售明细汇总表【日期:") + answers.from.toString(Qt::ISODate) + u("至") +
                                    answers.to.toString(Qt::ISODate) + u("】"));
    EXPECT_EQ(cell(*w, 2, 1), u("小计"));
    EXPECT_EQ(cell(*w, 2, 2), u("总计"));
    EXPECT_DOUBLE_EQ(cell(*w, 18, 2).toDouble(), 0);
}

TEST_F(AnalyseWindow, DetailLinesMadeWhenFirstReadReadAsTheListWrittenAtOnce)
{
    Answers answers;
    TfrmQueryAnalyseSellAndBuy* w = openItem("menu_bz_409");
    ASSERT_TRUE(w);
    TStringExGrid* g = w->MainGrid;
    const auto texts = [g] { return gridalltexts::allTexts(*g, true); };
    w->LazyCells = false;
    w->ShowQueryData();
    EXPECT_EQ(g->Store().PendingCells(), 0);
    const QStringList eager = texts();
    w->LazyCells = true;
    w->ShowQueryData();
    EXPECT_GT(g->Store().PendingCells(), 3);
    EXPECT_EQ(texts(), eager);
    EXPECT_TRUE(eager.join(QString()).contains(u("可乐")));
}

// Every detail kind made when first read shows what the list written at once shows, on lines
// with the awkward values: a consignment settlement (negated), a retail number, a red copy with
// negative amounts, halves to round, a null price, a member card without its record and lines
// of both warehouses.
TEST_F(AnalyseWindow, EveryDetailKindMadeWhenFirstReadReadsAsTheListWrittenAtOnceOnAwkwardLines)
{
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const auto bill = [&](int id, int type, const char* number, const QString& stock, int card, const char* lines) {
        QString error;
        const QString partner = type == 115 ? md.customer : md.supplier;
        const QString table = type == 115 ? QStringLiteral("AAAAABB") : QStringLiteral("AAAAAAP");
        const QString sql =
            QStringLiteral("INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, ClientID, PersonID, VipCardID, CompanyID) "
                           "SELECT %1, %2, 2, '%3', '%4', '%5', '00001', %6, CompanyID FROM AAAAABG WHERE BillID = %7;")
                .arg(id).arg(type).arg(QLatin1String(number), day, partner).arg(card).arg(saleId) +
            QStringLiteral("INSERT INTO %1 (BillID, BillType, Date, WareID, StockID, Orientation, Quantity, ReferQuantity, Price, SumTo, "
                           "Discount, DiscountPrice, DiscountSumTo, TaxPrice, TaxSumTo, Memo) VALUES ")
                .arg(table) +
            QString::fromUtf8(lines).replace(QStringLiteral("$B"), QString::number(id)).replace(QStringLiteral("$T"), QString::number(type))
                .replace(QStringLiteral("$D"), day).replace(QStringLiteral("$S"), stock)
                .replace(QStringLiteral("$G"), md.goods[0]).replace(QStringLiteral("$C"), cola) + QLatin1Char(';');
        ASSERT_TRUE(db->exec(sql, &error)) << error.toStdString();
    };
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABQ SET LongName = '%1' WHERE BillType = 156").arg(u("受托结算单"))));
    bill(9001, 156, "ST-1", second, 0,
         "($B, $T, '$D', '$C', '$S', 1001, 2.5, 2.5, NULL, 10.005, 0.95, 3.8, 9.995, 4.445, 11.115, 'x'), "
         "($B, $T, '$D', '$G', '$S', 1001, 1, NULL, 0.125, 0.125, 1, 0.125, 0.125, 0.135, 0.145, NULL)");
    bill(9002, 112, "RED-1", md.warehouse, 0, "($B, $T, '$D', '$G', '$S', 1001, -3, -3, 2.375, -7.125, 1, 2.375, -7.125, 2.665, -7.995, '')");
    bill(9003, 115, "LS-7", second, 7,
         "($B, $T, '$D', '$C', '$S', 1001, -1.5, -1.5, 3.335, -5.0025, 0.9, 3.0015, -4.50225, 3.5, -5.25, 'r'), "
         "($B, $T, '$D', '$G', '$S', 1001, -0.005, 0, 10, -0.05, 1, 10, -0.05, 11.7, -0.0585, '')");
    Answers answers;
    const struct {
        int right;
        char kind;
    } kinds[] = {{477, '0'}, {477, '4'}, {477, '9'}, {477, 'V'}, {478, 'M'}, {478, 'N'}, {478, '6'}, {478, '7'}, {478, 'K'}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        QPointer<TfrmQueryAnalyseSellAndBuy> w = ShowSellAndBuyAnalyse(k.right, QLatin1Char(k.kind), QString());
        ASSERT_TRUE(w);
        TStringExGrid* g = w->MainGrid;
        w->LazyCells = false;
        w->ShowQueryData();
        EXPECT_EQ(g->Store().PendingCells(), 0);
        const QStringList eager = gridalltexts::allTexts(*g, true);
        w->LazyCells = true;
        w->ShowQueryData();
        EXPECT_GT(g->Store().PendingCells(), 10);
        const QStringList lazy = gridalltexts::allTexts(*g, true);
        EXPECT_EQ(gridalltexts::differences(eager, lazy), "");
        // The lines written behind the windows are in the lists.
        EXPECT_TRUE(eager.join(QString()).contains(k.right == 478 ? u("零售") : u("RED-1"))) << eager.join(u("\n")).toStdString();
        delete w.data();
    }
}

// 商品进货明细汇总表 of more lines than its first part: the first screen comes alone, and what the
// user reads past it (a line after scrolling, each goods' subtotal, the total, a line's bill, the
// printed and the exported list) is the whole list's, computed here from the posted bills.
TEST_F(AnalyseWindow, ADetailListInPartShowsTheWholeListPastItsFirstScreen)
{
    QString sprite;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), drinks, {{QStringLiteral("LongName"), u("雪碧")}}, &sprite);
    qint64 last = 0;
    ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 3, 2.5, 7.5}, {sprite, 4, 1.25, 5}}).code, 0);
    ASSERT_EQ(other->sendBill(113, md.supplier, md.warehouse, {{md.goods[0], 2, 5, 10}}).code, 0);
    ASSERT_EQ(other->sendBill(112, md.supplier, second, {{sprite, 2, 1.5, 3}, {cola, 1, 2.25, 2.25}}, 0, &last).code, 0);
    // Every purchase line of the fixture and of this test, a return counted negative.
    struct Line {
        QString goods;
        double qty, amount;
    };
    const QList<Line> posted{{md.goods[0], 10, 50}, {cola, 20, 40}, {cola, 6, 12},    {md.goods[0], 3, 7.5},
                             {sprite, 4, 5},        {md.goods[0], -2, -10}, {sprite, 2, 3}, {cola, 1, 2.25}};
    QStringList goods{md.goods[0], cola, sprite};
    std::sort(goods.begin(), goods.end());
    Answers answers;
    std::unique_ptr<TfrmQueryAnalyseSellAndBuy> whole(ShowSellAndBuyAnalyse(477, QLatin1Char('0'), QString()));
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->ListRows, -1);
    const ScopedQueryListFirstRows firstRows(2);
    std::unique_ptr<TfrmQueryAnalyseSellAndBuy> parted(ShowSellAndBuyAnalyse(477, QLatin1Char('0'), QString()));
    ASSERT_TRUE(parted);
    EXPECT_EQ(parted->QueryDataSet.RecordCount(), 2);
    EXPECT_EQ(parted->ListRows, 8);
    EXPECT_EQ(parted->DetailGroups, 3);
    TfrmQueryAnalyseSellAndBuy& w = *parted;
    // title, lines and 小计 of each goods, then 总计.
    const int rows = 8 + 2 * 3 + 1;
    EXPECT_EQ(w.MainGrid->RowCount(), whole->MainGrid->RowCount());
    EXPECT_EQ(cell(w, 2, 1), cell(*whole, 2, 1));
    // Scrolled to the end: the last line, each subtotal and the total.
    w.MainGrid->SetRow(rows);
    w.MainGrid->viewport()->repaint();
    EXPECT_EQ(cell(w, 2, rows), u("总计"));
    int row = 1;
    double qty = 0, amount = 0;
    for (const QString& g : goods) {
        SCOPED_TRACE(g.toStdString());
        EXPECT_EQ(w.MainGrid->LinkGrid()->Cells(0, row + 1), g);
        double q = 0, a = 0;
        int count = 0;
        for (const Line& l : posted)
            if (l.goods == g) {
                q += l.qty;
                a += l.amount;
                ++count;
            }
        row += 1 + count;
        EXPECT_EQ(cell(w, 2, row), u("小计"));
        EXPECT_DOUBLE_EQ(cell(w, 10, row).toDouble(), q);
        EXPECT_DOUBLE_EQ(cell(w, 13, row).toDouble(), a);
        EXPECT_EQ(cell(w, 0, row), QString::number(row));
        qty += q;
        amount += a;
        ++row;
    }
    EXPECT_EQ(row, rows);
    EXPECT_DOUBLE_EQ(cell(w, 10, rows).toDouble(), qty);
    EXPECT_DOUBLE_EQ(cell(w, 13, rows).toDouble(), amount);
    // The last line of the last goods is the last bill's; it opens that bill.
    w.MainGrid->SetRow(rows - 2);
    w.MainGrid->OnDblClick(w.MainGrid);
    EXPECT_EQ(opened, QStringList({QStringLiteral("112:%1:I").arg(last)}));
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*w.MainGrid, true), gridalltexts::allTexts(*whole->MainGrid, true)), "");

    // Printed and exported from a fresh window in part: every row, as the whole list prints them.
    const auto printed = [](TfrmQueryAnalyseSellAndBuy& window) {
        QStringList out;
        TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
            for (const TPrintDataSet& set : r.DataSets())
                for (int i = 0; i < set.DataSet->RecordCount(); ++i) {
                    QStringList values;
                    for (int f = 0; f < set.DataSet->FieldCount(); ++f)
                        values << set.DataSet->Value(i, f).toString();
                    out << set.Name + u(":") + values.join(u'|');
                }
        });
        window.ToolItem(QStringLiteral("tbPrint"))->trigger();
        SetReportOutputHook(previous);
        return out;
    };
    const auto exported = [&](TfrmQueryAnalyseSellAndBuy& window, const QString& name) {
        const QString file = home.filePath(name);
        TGridSaveNameHook previous = SetGridSaveNameHook([&](const QString&, const QString&) { return file; });
        const TGridMessageHook previousMessage = SetGridMessageHook([](const QString&, const QString&, TGridMsgKind, bool) { return false; });
        window.mSaveToHTMLClick();
        SetGridSaveNameHook(previous);
        SetGridMessageHook(previousMessage);
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QStringList wholePrint = printed(*whole);
    EXPECT_GT(wholePrint.size(), rows);
    const QString wholeExport = exported(*whole, u("whole.htm"));
    EXPECT_TRUE(wholeExport.contains(u("总计")) && wholeExport.contains(u("雪碧")));
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print);
        std::unique_ptr<TfrmQueryAnalyseSellAndBuy> fresh(ShowSellAndBuyAnalyse(477, QLatin1Char('0'), QString()));
        ASSERT_TRUE(fresh);
        ASSERT_EQ(fresh->ListRows, 8);
        if (print)
            EXPECT_EQ(gridalltexts::differences(printed(*fresh), wholePrint), "");
        else
            EXPECT_EQ(gridalltexts::differences(exported(*fresh, u("parted.htm")).split(u'\n'), wholeExport.split(u'\n')), "");
    }
}

// 商品销售退货统计: the root level shows the goods and the class row marked " ↓"; down into the
// class, Esc back up, Esc at the root closes; a goods row opens its sales ledger.
TEST_F(AnalyseWindow, StatisticsMoveThroughTheClassesAndOpenTheLedgerOfAGoods)
{
    Answers answers;
    QPointer<TfrmQueryAnalyseSellAndBuy> w = openItem("menu_bz_395");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ClassID, QStringLiteral("00000"));
    const int cls = rowOf(*w, drinks), own = rowOf(*w, md.goods[0]);
    ASSERT_GT(cls, 0);
    ASSERT_GT(own, 0);
    EXPECT_EQ(cell(*w, 0, cls), QString::number(cls) + u(" ↓"));
    EXPECT_DOUBLE_EQ(cell(*w, 9, own).toDouble(), 40);  // 销售出库金额
    EXPECT_DOUBLE_EQ(cell(*w, 12, own).toDouble(), 10); // 销售退货金额
    EXPECT_DOUBLE_EQ(cell(*w, 9, cls).toDouble(), 33);
    w->MainGrid->SetRow(cls);
    w->MainGrid->OnDblClick(w->MainGrid);
    EXPECT_EQ(w->ClassID, drinks);
    EXPECT_EQ(w->WareID, drinks);
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(0, 1), cola);
    EXPECT_EQ(cell(*w, 0, 1), QStringLiteral("1"));
    // The cola sold in both warehouses: 8 and 3 at 3.
    EXPECT_DOUBLE_EQ(cell(*w, 9, 1).toDouble(), (8 + 3) * 3);
    key(*w, Qt::Key_Escape);
    EXPECT_EQ(w->ClassID, QStringLiteral("00000"));
    EXPECT_GT(rowOf(*w, drinks), 0);
    // The list view: goods only, Esc does nothing there.
    w->ToolItem(QStringLiteral("tbList"))->trigger();
    EXPECT_EQ(w->ToolItem(QStringLiteral("tbList"))->text(), u("标准"));
    EXPECT_EQ(rowOf(*w, drinks), -1);
    EXPECT_GT(rowOf(*w, cola), 0);
    key(*w, Qt::Key_Escape);
    EXPECT_TRUE(w);
    w->ToolItem(QStringLiteral("tbList"))->trigger();
    EXPECT_EQ(w->ClassID, QStringLiteral("00000"));
    // A goods row: its sales ledger, the warehouse "00000" for all.
    w->MainGrid->SetRow(rowOf(*w, md.goods[0]));
    w->MainGrid->OnDblClick(w->MainGrid);
    const auto ledgers = windows<TfrmQueryDetailAccountBook>();
    ASSERT_EQ(ledgers.size(), 1);
    EXPECT_EQ(ledgers[0]->Request.Kind, QLatin1Char('S'));
    EXPECT_EQ(ledgers[0]->Request.GoodsID, md.goods[0]);
    EXPECT_EQ(ledgers[0]->Request.StockID, QStringLiteral("00000"));
    key(*w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w) << "Esc at the root closes the window";
}

// 仓库销售分布: three columns per warehouse, "合计" over the warehouses shown, "总计" the server's.
TEST_F(AnalyseWindow, DistributionHasThreeColumnsPerWarehouseAndTheirSums)
{
    Answers answers;
    TfrmQueryAnalyseSellAndBuy* w = openItem("menu_bz_397");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->MainGrid->ColCount(), 15);
    EXPECT_EQ(w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(3))->Caption(), u("总仓|数量"));
    const int cls = rowOf(*w, drinks);
    ASSERT_GT(cls, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 3, cls).toDouble(), 8);
    EXPECT_DOUBLE_EQ(cell(*w, 6, cls).toDouble(), 3);
    EXPECT_DOUBLE_EQ(cell(*w, 11, cls).toDouble(), cell(*w, 5, cls).toDouble() + cell(*w, 8, cls).toDouble());
    EXPECT_DOUBLE_EQ(cell(*w, 14, cls).toDouble(), 33);
    // One warehouse chosen: its columns only, the total still over both.
    answers.pickId = second;
    answers.pickName = u("分仓");
    answers.conditions = [](TfrmQueryAnalyseSellAndBuySelect& d) { d.Stock.button->click(); };
    w->ToolItem(QStringLiteral("tbQuery"))->trigger();
    ASSERT_EQ(w->MainGrid->ColCount(), 12);
    EXPECT_EQ(w->lbStock->text(), u("分仓"));
    const int row = rowOf(*w, drinks);
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 3, row).toDouble(), 3);
    EXPECT_DOUBLE_EQ(cell(*w, 6, row).toDouble(), 3);
    EXPECT_DOUBLE_EQ(cell(*w, 9, row).toDouble(), 11);
    EXPECT_DOUBLE_EQ(cell(*w, 11, row).toDouble(), 33);
}

// 职员换货统计's employee row opens 职员进货明细汇总表 of that employee with the same period.
TEST_F(AnalyseWindow, DrillDownOpensASecondAnalysisWithTheSameConditions)
{
    TfrmQueryAnalyseSellAndBuy* w =
        OpenSellAndBuyDrillDown(477, QLatin1Char('9'), QDate::currentDate().addDays(-1).toString(Qt::ISODate),
                                QDate::currentDate().toString(Qt::ISODate), QString(), QString(), QString(), QString(), QString(),
                                QString(), QString(), QString());
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbQuery"))->isEnabled());
    EXPECT_EQ(w->FilterField, QStringLiteral("PersonID"));
    // Every purchase line of the period, under one employee (none named on these bills).
    int total = -1;
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        if (cell(*w, 2, r) == u("总计"))
            total = r;
    ASSERT_GT(total, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 12, total).toDouble(), 36);
    EXPECT_DOUBLE_EQ(cell(*w, 20, total).toDouble(), 102);
}

// Cancelling: the period dialog leaves the window open and empty, the condition dialog closes it.
TEST_F(AnalyseWindow, CancelledDialogsLeaveTheWindowEmptyOrCloseIt)
{
    {
        Answers answers;
        answers.cancelDates = true;
        QPointer<TfrmQueryAnalyseSellAndBuy> w = openItem("menu_bz_409");
        ASSERT_TRUE(w);
        EXPECT_EQ(answers.conditionAsks, 0);
        EXPECT_TRUE(cell(*w, 2, 1).isEmpty());
    }
    Answers answers;
    answers.cancelConditions = true;
    QPointer<TfrmQueryAnalyseSellAndBuy> w = openItem("menu_bz_395");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

// The condition dialog: the rows of the kind, the text for all and the root class mean no
// condition, an emptied edit clears its row, typed text without a pick gives way to the name.
TEST_F(AnalyseWindow, ConditionDialogRowsAndTheirValues)
{
    struct Case {
        char kind;
        bool goods, partner, employee, warehouse, card;
    } cases[] = {{'F', false, true, false, false, false}, {'5', false, false, true, false, false},
                 {'M', true, false, true, true, false},   {'K', true, true, true, true, true},
                 {'2', true, true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind));
        TfrmQueryAnalyseSellAndBuySelect d;
        d.ArrangeConditionRows(QLatin1Char(c.kind));
        EXPECT_EQ(!d.Ware.edit->isHidden(), c.goods);
        EXPECT_EQ(!d.Client.edit->isHidden(), c.partner);
        EXPECT_EQ(!d.Person.edit->isHidden(), c.employee);
        EXPECT_EQ(!d.Stock.edit->isHidden(), c.warehouse);
        EXPECT_EQ(!d.edtCardNo->isHidden(), c.card);
    }
    Answers answers;
    answers.pickId = QStringLiteral("00000");
    answers.pickName = u("往来单位");
    answers.conditions = [](TfrmQueryAnalyseSellAndBuySelect& d) {
        d.Client.button->click(); // the whole kind
        EXPECT_EQ(d.Client.edit->text(), u("全部单位"));
        d.Ware.edit->clear();
        d.LeaveRow(d.Ware);
        d.Person.edit->setText(u("随便打的"));
        d.LeaveRow(d.Person);
        EXPECT_EQ(d.Person.edit->text(), u("张三"));
    };
    QString stock, ware = md.goods[0], person = QStringLiteral("00001"), client = md.customer, clientName = u("客户甲"),
                   personName = u("张三"), stockName, wareName = u("商品1"), card;
    EXPECT_TRUE(SelectSellBuyCondition(QLatin1Char('K'), stock, ware, person, client, clientName, personName, stockName, wareName, card));
    EXPECT_TRUE(client.isEmpty());
    EXPECT_TRUE(clientName.isEmpty());
    EXPECT_TRUE(ware.isEmpty());
    EXPECT_EQ(person, QStringLiteral("00001"));
    EXPECT_EQ(personName, u("张三"));
}

// The plan set-up: the lists and inputs of 'D' and 'E', digits only, and the values handed back.
TEST_F(AnalyseWindow, PlanSetupListsAndValues)
{
    {
        TfrmEditWareSupplyPlanSetup d;
        d.PrepareSupplyPlanSetup(QLatin1Char('E'), u("自定义"), 12);
        EXPECT_EQ(d.windowTitle(), u("库存积压统计条件设置"));
        EXPECT_EQ(d.ComboBox1->count(), 5);
        EXPECT_FALSE(d.edtBaseValue->isHidden());
        EXPECT_EQ(d.edtBaseValue->text(), QStringLiteral("12"));
        EXPECT_TRUE(d.edtSupplyWarePlan->isHidden());
        d.ComboBox1->setCurrentIndex(0);
        EXPECT_TRUE(d.edtBaseValue->isHidden());
    }
    {
        TfrmEditWareSupplyPlanSetup d;
        d.PrepareSupplyPlanSetup(QLatin1Char('D'), QString(), 0);
        EXPECT_EQ(d.ComboBox1->currentText(), u("当日销量"));
        EXPECT_EQ(d.edtSupplyWarePlan->text(), QStringLiteral("1"));
        d.ComboBox1->setCurrentIndex(1);
        EXPECT_TRUE(d.edtSupplyWarePlan->isHidden());
        ScopedMessageAnswers box({QStringLiteral("myok")});
        d.edtSupplyWarePlan->setText(QStringLiteral("3"));
        QTest::keyClick(d.edtSupplyWarePlan, Qt::Key_A);
        EXPECT_EQ(d.edtSupplyWarePlan->text(), QStringLiteral("3"));
        EXPECT_EQ(box.texts(), QStringList({u("此处只能输入数字")}));
    }
    ScopedModalHook hook([](QDialog& dlg) {
        if (auto* d = qobject_cast<TfrmEditWareSupplyPlanSetup*>(&dlg)) {
            d->edtSupplyWarePlan->clear();
            d->Bit_OK->click();
        }
    });
    QString stock, stockName, basis, date = QStringLiteral("2001-01-01");
    int number = 9;
    EXPECT_TRUE(SelectSupplyPlanSetup(QLatin1Char('D'), stock, stockName, number, basis, date));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(basis, u("当日销量"));
    EXPECT_EQ(date, GetBusinessDate().toString(Qt::ISODate)) << "the plan runs from the business date";
}

// 商品智能补货计划 from the menu: the plan set-up instead of a period, the caption with its days.
TEST_F(AnalyseWindow, ReplenishmentPlanOpensThroughItsSetUp)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFE(StockID, WareId, WarningUp, WarningDown) VALUES('%1', '%2', 20, 3)")
                             .arg(md.warehouse, md.goods[0])));
    ScopedModalHook hook([](QDialog& dlg) {
        if (auto* d = qobject_cast<TfrmEditWareSupplyPlanSetup*>(&dlg)) {
            d->ComboBox1->setCurrentText(u("库存上限"));
            d->edtSupplyWarePlan->setText(QStringLiteral("7"));
            d->Bit_OK->click();
        }
    });
    TfrmQueryAnalyseSellAndBuy* w = openItem("menu_bz_407");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("商品智能补货计划【未来7天需求情况】"));
    EXPECT_EQ(w->lbStock->text(), u("全部仓库"));
    const int row = rowOf(*w, md.goods[0]);
    ASSERT_GT(row, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 8, row).toDouble(), 7);
    EXPECT_DOUBLE_EQ(cell(*w, 11, row).toDouble(), 13);
    EXPECT_DOUBLE_EQ(cell(*w, 12, row).toDouble(), 65);
}

// 生成草稿 on the plan: one draft purchase receipt whose lines are the planned goods with their
// quantities and amounts, its total the planned amounts, its number drawn from the type's series;
// the rows below the plan add nothing.
TEST_F(AnalyseWindow, ReplenishmentPlanBecomesOneDraftPurchaseReceipt)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFE(StockID, WareId, WarningUp, WarningDown) VALUES('%1', '%2', 20, 3), ('%1', '%3', 30, 3)")
                             .arg(md.warehouse, md.goods[0], cola)));
    QStringList messages;
    ScopedModalHook hook([&](QDialog& dlg) {
        if (auto* d = qobject_cast<TfrmEditWareSupplyPlanSetup*>(&dlg)) {
            d->ComboBox1->setCurrentText(u("库存上限"));
            d->edtSupplyWarePlan->setText(QStringLiteral("7"));
            return d->Bit_OK->click();
        }
        if (auto* m = dynamic_cast<TfrmMessageForm*>(&dlg)) {
            messages << m->Text();
            return m->OkBtn->click();
        }
        dlg.reject();
    });
    TfrmQueryAnalyseSellAndBuy* w = openItem("menu_bz_407");
    ASSERT_TRUE(w);
    QAction* draft = w->ToolItem(QStringLiteral("tbDraft"));
    ASSERT_TRUE(draft->isVisible() && draft->isEnabled());
    double planned = 0;
    int goodsRows = 0;
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        if (!w->MainGrid->LinkGrid()->Cells(0, r).isEmpty()) {
            planned += cell(*w, 12, r).toDouble();
            ++goodsRows;
        }
    ASSERT_GE(goodsRows, 2);
    draft->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u("生成进货入库单草稿成功！\r\r单据编号："))) << messages[0].toStdString();
    const qint64 bill = scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 112 AND Draft = 1")).toLongLong();
    ASSERT_GT(bill, 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAABG WHERE BillID = %1").arg(bill)).toDouble(), planned);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StockID FROM AAAAABG WHERE BillID = %1").arg(bill)).toString(), w->StockID);
    EXPECT_EQ(messages[0].mid(messages[0].indexOf(u("：")) + 1),
              scalar(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = %1").arg(bill)).toString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(bill)).toInt(), goodsRows);
    const int row = rowOf(*w, md.goods[0]);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Quantity FROM AAAAAAR WHERE BillID = %1 AND WareID = '%2'").arg(bill).arg(md.goods[0])).toDouble(),
                     cell(*w, 11, row).toDouble());
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(DiscountSumTo) FROM AAAAAAR WHERE BillID = %1").arg(bill)).toDouble(), planned);
}

// Without the cost right, a purchase list shows "..." from its prices on, subtotal and total rows
// included, and keeps its quantities; a sales list shows everything.
TEST_F(AnalyseWindow, PurchaseMoneyIsMaskedWithoutTheCostRight)
{
    QString rights(8000, QLatin1Char('0'));
    for (int f : {477, 478})
        rights[f * 7] = QLatin1Char('1');
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = rights;
    ASSERT_FALSE(CheckRight(529, 1, false));
    Answers answers;
    TfrmQueryAnalyseSellAndBuy* w = ShowSellAndBuyAnalyse(477, QLatin1Char('0'), QString());
    ASSERT_TRUE(w);
    int total = -1;
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        if (cell(*w, 2, r) == u("总计"))
            total = r;
    ASSERT_GT(total, 0);
    for (int r : {2, total}) {
        for (int c = 12; c <= 18; ++c)
            EXPECT_EQ(cell(*w, c, r), QStringLiteral("...")) << r << " " << c;
    }
    EXPECT_DOUBLE_EQ(cell(*w, 10, total).toDouble(), 36);
    TfrmQueryAnalyseSellAndBuy* sales = ShowSellAndBuyAnalyse(478, QLatin1Char('M'), QString());
    ASSERT_TRUE(sales);
    EXPECT_NE(cell(*sales, 18, 2), QStringLiteral("..."));
    LoginContext().UserID = QStringLiteral("00000");
}

// Opened from another window with a goods: the goods list presets its condition and shows 图片,
// the goods statistics keep the rows of that goods.
TEST_F(AnalyseWindow, AFocusIDPresetsTheConditionOrFiltersTheRows)
{
    Answers answers;
    QString shownWare;
    answers.conditions = [&](TfrmQueryAnalyseSellAndBuySelect& d) { shownWare = d.Ware.edit->text(); };
    TfrmQueryAnalyseSellAndBuy* list = ShowSellAndBuyAnalyse(478, QLatin1Char('M'), md.goods[0]);
    ASSERT_TRUE(list);
    EXPECT_EQ(shownWare, u("商品1"));
    EXPECT_TRUE(list->ToolItem(QStringLiteral("tbPicture"))->isVisible());
    EXPECT_EQ(cell(*list, 2, 1), u("商品1"));
    EXPECT_EQ(cell(*list, 2, 4), u("小计"));
    EXPECT_EQ(cell(*list, 2, 5), u("总计"));
    answers.conditions = nullptr;
    TfrmQueryAnalyseSellAndBuy* stat = ShowSellAndBuyAnalyse(474, QLatin1Char('W'), md.goods[0]);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->FilterField, QStringLiteral("SelfID"));
    EXPECT_GT(rowOf(*stat, md.goods[0]), 0);
    EXPECT_EQ(rowOf(*stat, drinks), -1);
}

// The class tree refreshes 200 ms after a node is chosen; the right mouse button below the header
// goes up one class like Esc.
TEST_F(AnalyseWindow, TreeNodesAndTheRightButtonMoveTheClassLevel)
{
    Answers answers;
    QPointer<TfrmQueryAnalyseSellAndBuy> w = openItem("menu_bz_395");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->TreeView->isVisible());
    const auto nodes = w->TreeView->findItems(u("饮料"), Qt::MatchRecursive | Qt::MatchExactly);
    ASSERT_EQ(nodes.size(), 1);
    w->TreeView->setCurrentItem(nodes[0]);
    EXPECT_TRUE(w->TimerTree->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->TimerTree->isActive(); }, 20000));
    EXPECT_EQ(w->ClassID, drinks);
    EXPECT_EQ(w->WareID, drinks);
    ASSERT_GT(rowOf(*w, cola), 0);
    EXPECT_DOUBLE_EQ(cell(*w, 9, rowOf(*w, cola)).toDouble(), (8 + 3) * 3);
    EXPECT_FALSE(w->ClassRows) << "a later refresh lists without class rows until the next navigation";
    w->MainGrid->OnMouseDown(w->MainGrid, Qt::RightButton, Qt::NoModifier, 5, w->MainGrid->GetRowHeights(0) + 5);
    EXPECT_EQ(w->ClassID, QStringLiteral("00000"));
    EXPECT_GT(rowOf(*w, drinks), 0);
    // The header row is not below the header.
    w->MainGrid->OnMouseDown(w->MainGrid, Qt::RightButton, Qt::NoModifier, 5, 2);
    EXPECT_TRUE(w);
    // Enter with a class in the first row goes into it from the current row's double click.
    w->MainGrid->SetRow(rowOf(*w, drinks));
    key(*w, Qt::Key_Return);
    EXPECT_EQ(w->ClassID, drinks);
    // The tree still answers a click after the grid moved it.
    w->TreeView->setCurrentItem(w->TreeView->topLevelItem(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->TimerTree->isActive(); }, 20000));
    EXPECT_EQ(w->ClassID, QStringLiteral("00000"));
}

// A distribution over more than 200 warehouses asks for a class again; given up, the window stays
// with the fixed and total columns only.
TEST_F(AnalyseWindow, DistributionOfTooManyObjectsAsksAgain)
{
    for (int i = 0; i < 200; ++i) {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), QStringLiteral("W%1").arg(i)}}, &id);
    }
    Answers answers;
    answers.conditions = [&answers](TfrmQueryAnalyseSellAndBuySelect&) { answers.cancelConditions = answers.conditionAsks == 2; };
    ScopedMessageAnswers box({QStringLiteral("myok")});
    QPointer<TfrmQueryAnalyseSellAndBuy> w = openItem("menu_bz_397");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.conditionAsks, 2);
    EXPECT_EQ(box.texts(), QStringList({u("你的数据数量超过了最多限制，请选择某个类来查询，谢谢！")}));
    EXPECT_EQ(w->MainGrid->ColCount(), 9);
}

// 商品换货统计 from its menu item: a sales exchange's goods taken back and given out in their
// groups of three columns and the totals of all exchanges.
TEST_F(AnalyseWindow, ExchangeStatisticsShowTheGoodsTakenBackAndGivenOut)
{
    const qint64 id = other->saveMaster(120, 3, md.customer, md.warehouse, 0);
    ASSERT_GT(id, 0);
    ASSERT_GE(other->saveGoodsLine(id, 120, md.customer, md.warehouse, posttest::GoodsLine{md.goods[0], 2, 10, 20}), 0);
    QVariantList out = other->goodsLineArgs(id, 120, md.customer, md.warehouse, posttest::GoodsLine{cola, 1, 3, 3});
    out[30] = 1002; // the second grid
    ASSERT_GE(other->call(1007, out).value(71).toLongLong(), 0);
    ASSERT_EQ(other->post(id, 120).code, 0);
    Answers answers;
    TfrmQueryAnalyseSellAndBuy* w = openItem("menu_bz_401");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->MainGrid->ColCount(), 26);
    const int own = rowOf(*w, md.goods[0]), cls = rowOf(*w, drinks);
    ASSERT_GT(own, 0);
    ASSERT_GT(cls, 0);
    EXPECT_DOUBLE_EQ(cell(*w, 8, own).toDouble(), 2);   // 销售换入数量
    EXPECT_DOUBLE_EQ(cell(*w, 10, own).toDouble(), 20); // 销售换入金额
    EXPECT_DOUBLE_EQ(cell(*w, 20, own).toDouble(), 2);  // 换入数量合计
    EXPECT_DOUBLE_EQ(cell(*w, 11, cls).toDouble(), 1);  // 销售换出数量
    EXPECT_DOUBLE_EQ(cell(*w, 25, cls).toDouble(), 3);  // 换出金额合计
}

} // namespace
