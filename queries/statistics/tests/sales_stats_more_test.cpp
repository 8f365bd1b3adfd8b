// The department and area sales statistics as a user drives them: opened from their menu items
// against an in-process server whose bills real postings wrote, the date dialog answered through
// the modal hook; the grids' sums, shares, filters, masks and drill-downs.
#include "app/MenuTargets.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/uQueryAreaSaleClientStat.h"
#include "queries/statistics/uQueryAreaSaleStat.h"
#include "queries/statistics/uQueryDepSaleStat.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace salestatwin {

QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the date dialog with today (or refuses it) and the message boxes with OK.
class SalesStatAnswers {
public:
    bool cancelDates = false;
    int dateAsks = 0;
    QStringList messages;

    SalesStatAnswers()
        : m_hook([this](QDialog& d) {
              if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                  ++dateAsks;
                  dates->dtpStartDate->setDate(QDate::currentDate());
                  dates->dtpEndDate->setDate(QDate::currentDate());
                  return (cancelDates ? dates->bthCancel : dates->btnOK)->click();
              }
              if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                  messages << msg->Text();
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

class SalesStatWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        savedRefer = SysOption(24);
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("统计")));
        md = posttest::seedAccountSet(*db, 2);
        const auto row = [this](const char* table, const char* name, const char* code, QString* id, const QString& area = QString()) {
            QVariantMap f{{QStringLiteral("LongName"), u(name)}, {QStringLiteral("CodeName"), u(code)}};
            if (!area.isEmpty())
                f.insert(QStringLiteral("AreaID"), area);
            schema::insertTreeRow(*db, QLatin1String(table), QStringLiteral("00000"), f, id);
        };
        row("AAAAABS", "销售一部", "D1", &dep1);
        row("AAAAABS", "销售二部", "D2", &dep2);
        row("AAAAAAJ", "华东", "A1", &east);
        row("AAAAAAJ", "华南", "A2", &south);
        row("AAAAABY", "东方客户", "C1", &eastern, east);
        row("AAAAABY", "东方二号", "C2", &eastern2, east);
        row("AAAAABY", "东方三号", "C3", &eastern3, east);
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        // Another workstation posts: bought at 5 and 2; the first department sells to the
        // eastern customers; a sale without a department to the customer without an area.
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}}).code, 0);
        other->department = dep1;
        ASSERT_EQ(other->sendBill(115, eastern, md.warehouse, {{md.goods[0], 4, 10, 40, 6.8}, {md.goods[1], 3, 4, 12}}).code, 0);
        ASSERT_EQ(other->sendBill(115, eastern2, md.warehouse, {{md.goods[1], 1, 4, 4}}).code, 0);
        // The third eastern customer returns what it bought: nothing sold on balance.
        ASSERT_EQ(other->sendBill(115, eastern3, md.warehouse, {{md.goods[1], 1, 4, 4}}).code, 0);
        ASSERT_EQ(other->sendBill(116, eastern3, md.warehouse, {{md.goods[1], 1, 4, 4}}).code, 0);
        other->department.clear();
        ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{md.goods[1], 2, 5, 10}}).code, 0);
        openMainWindow();
    }

    void TearDown() override
    {
        SetSysOption(24, savedRefer);
        for (const auto& w : windows<TfrmQueryDetailAccountBook>())
            delete w.data();
        other.reset();
        stopWorkstation();
    }

    static int filledRows(TfrmBaseQueryForm& w)
    {
        int n = 0;
        while (n + 1 < w.MainGrid->RowCount() && !cell(w, 0, n + 1).isEmpty())
            ++n;
        return n;
    }
    static void pick(QComboBox* box, int i)
    {
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    bool savedRefer = false;
    posttest::MasterData md;
    QString dep1, dep2, east, south, eastern, eastern2, eastern3;
    std::unique_ptr<posttest::BillClient> other;
};

// 部门销售统计 from its menu: every department with its sales, the second with zeros, the row
// "其他" for the sale without a department, the profit shares over all rows; the filter list
// works on the rows loaded.
TEST_F(SalesStatWindows, DepartmentSalesPerDepartmentWithTheOtherRow)
{
    SalesStatAnswers answers;
    QPointer<TfrmQueryDepSaleStat> w = openItem<TfrmQueryDepSaleStat>("menu_bz_474");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.dateAsks, 1);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(w->windowTitle(), u("部门销售统计【日期:") + today + u("至") + today + u("】"));
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    ASSERT_EQ(filledRows(*w), 3);
    const int one = rowWith(*w, 2, u("销售一部")), two = rowWith(*w, 2, u("销售二部")), rest = rowWith(*w, 2, u("其他"));
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0);
    ASSERT_GT(rest, 0);
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(0, one), dep1);
    EXPECT_EQ(cell(*w, 1, one), u("D1"));
    // Columns 3 to 10: the posted lines, costs at the purchase prices, shares of the profit 34.
    const struct {
        int row;
        const char* cells[8];
    } expected[] = {
        {one, {"8", "8", "56", "6.8", "62.8", "28", "28", "82.35%"}},
        {two, {"0", "0", "0", "0", "0", "0", "0", "0.00%"}},
        {rest, {"2", "2", "10", "0", "10", "4", "6", "17.65%"}},
    };
    for (const auto& e : expected)
        for (int c = 3; c <= 10; ++c) {
            if (c == 4)
                continue; // reference quantity: none posted
            EXPECT_EQ(cell(*w, c, e.row), u(e.cells[c - 3])) << e.row << " " << c;
        }
    EXPECT_EQ(cell(*w, 1, rest), u("000"));
    // The filters: sales <> 0 keeps two rows, = 0 the second department alone.
    pick(w->cbxFiltrate, 1);
    EXPECT_EQ(filledRows(*w), 2);
    EXPECT_EQ(rowWith(*w, 2, u("销售二部")), -1);
    pick(w->cbxFiltrate, 2);
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(cell(*w, 2, 1), u("销售二部"));
    EXPECT_EQ(cell(*w, 10, 1), QString()); // total profit 0: no share
    pick(w->cbxFiltrate, 0);
    EXPECT_EQ(filledRows(*w), 3);
}

// 明细账 (and a double click) opens the department's ledger, not for a row whose quantity is
// "0"; without the cost right cost, profit and share read "..." also after 刷新; a refused period
// closes the window; a focus department lists that department only.
TEST_F(SalesStatWindows, DepartmentSalesLedgerMasksRefusalAndFocus)
{
    SalesStatAnswers answers;
    QPointer<TfrmQueryDepSaleStat> w = openItem<TfrmQueryDepSaleStat>("menu_bz_474");
    ASSERT_TRUE(w);
    const auto ledgers = windows<TfrmQueryDetailAccountBook>().size();
    w->MainGrid->SetRow(rowWith(*w, 2, u("销售二部")));
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    EXPECT_EQ(windows<TfrmQueryDetailAccountBook>().size(), ledgers);
    w->MainGrid->SetRow(rowWith(*w, 2, u("销售一部")));
    w->MainGrid->OnDblClick(w->MainGrid);
    const auto opened = windows<TfrmQueryDetailAccountBook>();
    ASSERT_EQ(opened.size(), ledgers + 1);
    EXPECT_EQ(opened.last()->Request.Kind, QLatin1Char('D'));
    EXPECT_EQ(opened.last()->Request.DepartmentID, dep1);

    restrictRights({431, 496});
    SetSysOption(24, false);
    QPointer<TfrmQueryDepSaleStat> masked = ShowDepartmentSaleStat(431, QString());
    ASSERT_TRUE(masked);
    EXPECT_TRUE(masked->MainGrid->GridCol(masked->MainGrid->GetColByColIndex(4))->IsSystemID);
    const auto checkMasked = [&] {
        const int one = rowWith(*masked, 2, u("销售一部"));
        ASSERT_GT(one, 0);
        EXPECT_EQ(cell(*masked, 5, one), u("56"));
        for (int c : {8, 9, 10})
            for (int r : {one, 27})
                EXPECT_EQ(cell(*masked, c, r), u("...")) << c << " " << r;
    };
    checkMasked();
    masked->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    QCoreApplication::sendPostedEvents(masked, 0);
    checkMasked();

    QPointer<TfrmQueryDepSaleStat> focus = ShowDepartmentSaleStat(431, dep2);
    ASSERT_TRUE(focus);
    ASSERT_EQ(filledRows(*focus), 1);
    EXPECT_EQ(cell(*focus, 2, 1), u("销售二部"));

    answers.cancelDates = true;
    const auto before = windows<TfrmQueryDepSaleStat>().size();
    EXPECT_EQ(ShowDepartmentSaleStat(431, QString()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows<TfrmQueryDepSaleStat>().size(), before);
}

// 地区销售统计 from its menu: each area with its partners' sums, the area without sales with
// zeros, "其它地区" for the partner without an area, the shares; 详情 (Enter) lists the partners
// of an area from the loaded rows, also after the area window closed; nothing for a row without
// sales.
TEST_F(SalesStatWindows, AreaSalesPerAreaAndThePartnersOfAnArea)
{
    SalesStatAnswers answers;
    QPointer<TfrmQueryAreaSaleStat> w = openItem<TfrmQueryAreaSaleStat>("menu_bz_61");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.dateAsks, 1);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(w->windowTitle(), u("地区销售统计【日期:") + today + u("至") + today + u("】"));
    ASSERT_EQ(filledRows(*w), 3);
    const struct {
        int row;
        const char* cells[10];
    } expected[] = {
        {1, {"A1", "华东", "8", "0", "56", "6.8", "62.8", "28", "28", "82.35%"}},
        {2, {"A2", "华南", "0", "0", "0", "0", "0", "0", "0", "0.00%"}},
        {3, {"", "其它地区", "2", "0", "10", "0", "10", "4", "6", "17.65%"}},
    };
    for (const auto& e : expected)
        for (int c = 1; c <= 10; ++c)
            EXPECT_EQ(cell(*w, c, e.row), u(e.cells[c - 1])) << e.row << " " << c;
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(0, 1), east);

    const auto partnersOf = [&](int row) -> TfrmQueryAreaSaleClientStat* {
        const auto before = windows<TfrmQueryAreaSaleClientStat>();
        w->MainGrid->SetRow(row);
        int enter = Qt::Key_Return;
        w->MainGrid->OnKeyDown(w->MainGrid, enter, Qt::NoModifier);
        for (const auto& p : windows<TfrmQueryAreaSaleClientStat>())
            if (!before.contains(p))
                return p;
        return nullptr;
    };
    EXPECT_EQ(partnersOf(2), nullptr); // no sales in the south
    QPointer<TfrmQueryAreaSaleClientStat> eastWin = partnersOf(1);
    ASSERT_TRUE(eastWin);
    EXPECT_EQ(eastWin->Kind, QLatin1Char('B'));
    ASSERT_EQ(filledRows(*eastWin), 3);
    EXPECT_EQ(cell(*eastWin, 5, rowWith(*eastWin, 2, u("东方三号"))), u("0"));
    const int first = rowWith(*eastWin, 2, u("东方客户")), second = rowWith(*eastWin, 2, u("东方二号"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(cell(*eastWin, 1, first), u("C1"));
    EXPECT_EQ(cell(*eastWin, 3, first), u("7"));
    EXPECT_EQ(cell(*eastWin, 5, first), u("52"));
    EXPECT_EQ(cell(*eastWin, 7, first), u("58.8"));
    EXPECT_EQ(cell(*eastWin, 9, first), u("26"));
    EXPECT_EQ(cell(*eastWin, 10, first), u("92.86%"));
    EXPECT_EQ(cell(*eastWin, 10, second), u("7.14%"));
    QPointer<TfrmQueryAreaSaleClientStat> others = partnersOf(3);
    ASSERT_TRUE(others);
    EXPECT_EQ(others->Kind, QLatin1Char('O'));
    ASSERT_EQ(filledRows(*others), 1);
    EXPECT_EQ(cell(*others, 2, 1), u("客户甲"));
    // The partner window keeps its rows when the area window is gone.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w);
    pick(eastWin->cbxFiltrate, 1);
    EXPECT_EQ(filledRows(*eastWin), 2);
    EXPECT_EQ(rowWith(*eastWin, 2, u("东方三号")), -1);
    EXPECT_EQ(cell(*eastWin, 5, rowWith(*eastWin, 2, u("东方二号"))), u("4"));
    // Esc closes it.
    int esc = Qt::Key_Escape;
    eastWin->MainGrid->OnKeyDown(eastWin->MainGrid, esc, Qt::NoModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(eastWin);
}

// Without the cost right cost, profit and share read "..." in both windows, also after 刷新; a
// focus area lists that area and "其它地区"; a refused period leaves the window open and empty.
TEST_F(SalesStatWindows, AreaSalesMasksFocusAndRefusedPeriod)
{
    SalesStatAnswers answers;
    restrictRights({431});
    QPointer<TfrmQueryAreaSaleStat> w = ShowAreaSaleStat(431, QString());
    ASSERT_TRUE(w);
    const auto checkMasked = [](TfrmBaseQueryForm& f) {
        EXPECT_NE(cell(f, 5, 1), u("..."));
        for (int c : {8, 9, 10})
            for (int r : {1, 27})
                EXPECT_EQ(cell(f, c, r), u("...")) << c << " " << r;
    };
    checkMasked(*w);
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    QCoreApplication::sendPostedEvents(w, 0);
    ASSERT_EQ(filledRows(*w), 3);
    checkMasked(*w);
    w->MainGrid->SetRow(1);
    w->ToolItem(QStringLiteral("tbList"))->trigger();
    const auto partners = windows<TfrmQueryAreaSaleClientStat>();
    ASSERT_EQ(partners.size(), 1);
    checkMasked(*partners.front());

    QPointer<TfrmQueryAreaSaleStat> focus = ShowAreaSaleStat(431, south);
    ASSERT_TRUE(focus);
    ASSERT_EQ(filledRows(*focus), 2);
    EXPECT_EQ(cell(*focus, 2, 1), u("华南"));
    EXPECT_EQ(cell(*focus, 2, 2), u("其它地区"));

    answers.cancelDates = true;
    QPointer<TfrmQueryAreaSaleStat> empty = ShowAreaSaleStat(431, QString());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(filledRows(*empty), 0);
}

} // namespace salestatwin
