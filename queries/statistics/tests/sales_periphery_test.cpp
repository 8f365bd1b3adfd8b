// The preferential statistics, the sales and transfer analysis, the goods business day report,
// the unsalable and best-selling goods and the day's purchases, sales and stock, each opened from
// its menu item against an in-process server whose books another workstation's postings wrote;
// the dialogs answer through the modal hook.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/uEditUnSaleConfig.h"
#include "queries/statistics/uFilterSalePreferentialCon.h"
#include "queries/statistics/uFilterWeekSaleSelect.h"
#include "queries/statistics/uQueryBuyAndSaleDayStat.h"
#include "queries/statistics/uQuerySaleInquiryAnalyse.h"
#include "queries/statistics/uQuerySalePreferentialStat.h"
#include "queries/statistics/uQueryUnsaleList.h"
#include "queries/statistics/uQueryWareWorkingDayReport.h"
#include "queries/stock/uSelectAccountType.h"
#include "forms/uSelectOneDate.h"
#include "server/methods/MasterDataCommon.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace salesperipherywin {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kPreferential = QStringLiteral("000040000300006");

class SalesPeripheryWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        savedRefer = SysOption(24);
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("外围")));
        md = posttest::seedAccountSet(*db, 2);
        const auto row = [this](const char* table, const QString& parent, const char* name, const char* code, QString* id) {
            schema::insertTreeRow(*db, QLatin1String(table), parent, {{QStringLiteral("LongName"), u(name)}, {QStringLiteral("CodeName"), u(code)}},
                                  id);
        };
        row("AAAAAFT", QStringLiteral("00000"), "配件类", "P9", &parts);
        row("AAAAAFT", parts, "机油", "P91", &oil);
        row("AAAAAEO", QStringLiteral("00000"), "分仓", "K2", &stock2);
        row("AAAAABS", QStringLiteral("00000"), "销售一部", "D1", &dep1);
        row("AAAAADG", QStringLiteral("00000"), "张三", "E1", &clerk);
        db->exec(QStringLiteral("UPDATE AAAAAFT SET CodeName = 'G1' WHERE SelfID = '%1'; UPDATE AAAAAFT SET CodeName = 'G2' WHERE SelfID = '%2';"
                                "UPDATE AAAAABY SET CodeName = 'C1' WHERE SelfID = '%3'; UPDATE AAAAABY SET CodeName = 'C2' WHERE SelfID = '%4'")
                     .arg(md.goods[0], md.goods[1], md.customer, md.supplier));
        other = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(other->login());
        ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{md.goods[0], 20, 5, 100}, {md.goods[1], 20, 2, 40}, {oil, 10, 3, 30}}).code, 0);
        // The customer buys 4 of goods 1 at 10 with 6.8 tax, and is let off the 6.8 (department
        // one, the clerk); the supplier buys 3 of goods 2 at 4 without a department or discount.
        other->department = dep1;
        other->person = clerk;
        const posttest::GoodsLine sold{md.goods[0], 4, 10, 40, 6.8};
        const qint64 bill = other->saveMaster(115, 3, md.customer, md.warehouse, 46.8);
        ASSERT_GT(bill, 0);
        ASSERT_GE(other->saveGoodsLine(bill, 115, md.customer, md.warehouse, sold), 0);
        ASSERT_GE(other->saveMoneyLine(bill, 115, 1011, kPreferential, md.customer, 6.8), 0);
        ASSERT_EQ(other->post(bill, 115).code, 0);
        other->department.clear();
        other->person.clear();
        ASSERT_EQ(other->sendBill(115, md.supplier, md.warehouse, {{md.goods[1], 3, 4, 12}}).code, 0);
        // 2 of the oil go to the other warehouse by a same-price transfer.
        other->stock2 = md.warehouse;
        ASSERT_EQ(other->sendBill(136, QString(), stock2, {{oil, 2, 3, 6}}).code, 0);
        other->stock2.clear();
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

    static int filledRows(TfrmBaseQueryForm& w, int col = 0)
    {
        int n = 0;
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            n += !cell(w, col, r).isEmpty();
        return n;
    }
    static void pick(QComboBox* box, int i)
    {
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // An operator "00002" logged in on a workstation of its own, holding only `rights`.
    std::unique_ptr<posttest::BillClient> operatorWith(std::initializer_list<int> rights)
    {
        QString text(8000, QLatin1Char('0'));
        for (int f : rights)
            text[f * 7] = QLatin1Char('1'); // right kind 1 of function f
        store::Stmt ins(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00002', ?, ?)"));
        ins.bindAll({store::hashPassword(QStringLiteral("pw")), text});
        ins.step();
        auto c = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        EXPECT_TRUE(c->login(QStringLiteral("00002"), QStringLiteral("pw")));
        return c;
    }

    bool savedRefer = false;
    posttest::MasterData md;
    QString parts, oil, stock2, dep1, clerk;
    std::unique_ptr<posttest::BillClient> other;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
};

// Answers the date dialogs with today and the message boxes with OK, recording their texts;
// `extra` answers the window's own dialogs first.
class Answers {
public:
    QStringList messages;
    std::function<bool(QDialog&)> extra;

    Answers()
        : m_hook([this](QDialog& d) {
              if (extra && extra(d))
                  return;
              if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                  dates->dtpStartDate->setDate(QDate::currentDate());
                  dates->dtpEndDate->setDate(QDate::currentDate());
                  return dates->btnOK->click();
              }
              if (auto* one = qobject_cast<TfrmSelectOneDate*>(&d)) {
                  one->dtpDate->setDate(QDate::currentDate());
                  return one->btnOK->click();
              }
              if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                  messages << msg->Text();
                  return msg->OkBtn->click();
              }
              d.reject();
          })
    {
    }

private:
    ScopedModalHook m_hook;
};

// The condition dialog hides the row of the report's own kind; the department statistics keep
// all three.
TEST_F(SalesPeripheryWindows, PreferentialConditionRowsByKind)
{
    const struct {
        const char* kind;
        bool client, employee, stock;
    } cases[] = {{"B", false, true, true}, {"E", true, false, true}, {"K", true, true, false}, {"D", true, true, true}};
    for (const auto& c : cases) {
        TfrmFilterSalePreferentialCon dlg(QLatin1String(c.kind));
        EXPECT_EQ(dlg.windowTitle(), u("条件选择"));
        EXPECT_EQ(!dlg.edtClientInfo->isHidden(), c.client) << c.kind;
        EXPECT_EQ(!dlg.edtEType->isHidden(), c.employee) << c.kind;
        EXPECT_EQ(!dlg.edtKType->isHidden(), c.stock) << c.kind;
    }
}

// 单位销售优惠统计 from its menu: per partner the amount with tax, the discount granted on the bill
// and what was left to receive; the footer-totalled grid of 28 rows; 明细账 opens the partner's
// preferential ledger; a new query with the clerk as condition narrows the rows.
TEST_F(SalesPeripheryWindows, PreferentialPerPartnerAndItsLedger)
{
    Answers answers;
    answers.extra = [](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterSalePreferentialCon*>(&d)) {
            f->btnOK->click();
            return true;
        }
        return false;
    };
    QPointer<TfrmQuerySalePreferentialStat> w = openItem<TfrmQuerySalePreferentialStat>("menu_bz_191");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("单位销售优惠统计【日期:") + today + u("至") + today + u("】"));
    EXPECT_EQ(w->lblClientInfo->text(), u("单  位：(所有)"));
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    ASSERT_EQ(filledRows(*w), 2);
    const int cust = rowWith(*w, 2, u("客户甲")), supp = rowWith(*w, 2, u("供应商乙"));
    ASSERT_GT(cust, 0);
    ASSERT_GT(supp, 0);
    const struct {
        int row;
        const char* cells[4];
    } expected[] = {{cust, {"C1", "46.8", "6.8", "40"}}, {supp, {"C2", "12", "0", "12"}}};
    for (const auto& e : expected)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cell(*w, c == 0 ? 1 : c + 2, e.row), u(e.cells[c])) << e.row << "/" << c;
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, cust), md.customer);

    w->MainGrid->SetRow(cust);
    w->MainGrid->OnDblClick(w->MainGrid);
    const auto ledgers = windows<TfrmQueryDetailAccountBook>();
    ASSERT_EQ(ledgers.size(), 1);
    EXPECT_EQ(ledgers.last()->Request.Kind, QLatin1Char('F'));
    EXPECT_EQ(ledgers.last()->Request.PartnerID, md.customer);

    // 查询条件 with the clerk: only the customer's bill is the clerk's.
    answers.extra = [this](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterSalePreferentialCon*>(&d)) {
            f->edtEType->setText(u("张三"));
            QTest::keyClick(f->edtEType, Qt::Key_Return);
            f->btnOK->click();
            return true;
        }
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            chooseRow(*s, u("张三"));
            return true;
        }
        return false;
    };
    w->ToolItem(QStringLiteral("tbQuery"))->trigger();
    EXPECT_EQ(w->Conditions.ETypeID, clerk);
    EXPECT_EQ(w->lblEType->text(), u("职  员：张三"));
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(cell(*w, 2, 1), u("客户甲"));
}

// 部门销售优惠统计: the department's bill and a row "其他" for the bill without one; a refused
// condition dialog opens nothing; a focus department lists that department only.
TEST_F(SalesPeripheryWindows, PreferentialPerDepartmentRefusalAndFocus)
{
    Answers answers;
    bool refuse = false;
    answers.extra = [&refuse](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterSalePreferentialCon*>(&d)) {
            (refuse ? f->btnCancel : f->btnOK)->click();
            return true;
        }
        return false;
    };
    QPointer<TfrmQuerySalePreferentialStat> w = openItem<TfrmQuerySalePreferentialStat>("menu_bz_198");
    ASSERT_TRUE(w);
    const int dep = rowWith(*w, 2, u("销售一部")), rest = rowWith(*w, 2, u("其他"));
    ASSERT_GT(dep, 0);
    ASSERT_GT(rest, 0);
    EXPECT_EQ(cell(*w, 4, dep), u("6.8"));
    EXPECT_EQ(cell(*w, 5, rest), u("12"));
    w->MainGrid->SetRow(dep);
    w->tbDetailClick();
    ASSERT_EQ(windows<TfrmQueryDetailAccountBook>().size(), 1);
    EXPECT_EQ(windows<TfrmQueryDetailAccountBook>().last()->Request.Kind, QLatin1Char('J'));
    EXPECT_EQ(windows<TfrmQueryDetailAccountBook>().last()->Request.DepartmentID, dep1);

    QPointer<TfrmQuerySalePreferentialStat> focus = ShowSalePreferentialStat(462, QStringLiteral("D"), dep1);
    ASSERT_TRUE(focus);
    ASSERT_EQ(filledRows(*focus), 1);
    EXPECT_EQ(cell(*focus, 2, 1), u("销售一部"));

    refuse = true;
    EXPECT_EQ(ShowSalePreferentialStat(462, QStringLiteral("K"), QString()), nullptr);
}

// The server decides: without the report right, with an unknown kind or a date that is none.
TEST_F(SalesPeripheryWindows, ServerRefusesWhatItMustNot)
{
    auto clerkOnly = operatorWith({443});
    const QVariantList pref = {QStringLiteral("00002"), posttest::kCompany, QStringLiteral("B"), QString(), QString(), QString(), today, today, 0};
    EXPECT_THROW(clerkOnly->call(1197, pref), wire::Error);
    EXPECT_THROW(clerkOnly->call(1358, {QStringLiteral("00002"), posttest::kCompany, today, 0, 0}), wire::Error);
    // The clerk's right 443 is the business day report's: its list takes goods, not classes.
    EXPECT_EQ(clerkOnly->call(1181, {QStringLiteral("00002"), posttest::kCompany, QStringLiteral("A"), parts, 0, today, today, 0}).last().toInt(),
              -132);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM SRV_WatchedWare")).toInt(), 0);
    const struct {
        const char* what;
        int disp;
        QVariantList args;
    } bad[] = {
        {"kind X", 1197, {posttest::kAdmin, posttest::kCompany, QStringLiteral("X"), QString(), QString(), QString(), today, today, 0}},
        {"no date", 1197, {posttest::kAdmin, posttest::kCompany, QStringLiteral("B"), QString(), QString(), QString(), u("昨天"), today, 0}},
        {"filter 5", 1358, {posttest::kAdmin, posttest::kCompany, today, 5, 0}},
        {"basis X", 1099, {posttest::kAdmin, posttest::kCompany, 1, md.warehouse, QStringLiteral("X"), 0.0, today, today, QStringLiteral("U"), 0}},
        {"discount 2", 1099, {posttest::kAdmin, posttest::kCompany, 1, md.warehouse, QStringLiteral("E"), 2.0, today, today, QStringLiteral("U"), 0}},
        {"type 135", 1148, {posttest::kAdmin, posttest::kCompany, 1, QString(), 135, QString(), QString(), QString(), md.warehouse, today, today,
                            today.left(8) + QStringLiteral("01"), today.left(8) + QStringLiteral("31"), 0}},
        {"flag 2", 1181, {posttest::kAdmin, posttest::kCompany, QStringLiteral("A"), md.goods[0], 2, today, today, 0}},
    };
    for (const auto& b : bad)
        EXPECT_EQ(other->call(b.disp, b.args).last().toInt(), -1) << b.what;
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM SRV_WatchedWare")).toInt(), 0);
}

// The unsalable goods' sums of one warehouse are those of its own lines and moves (read lines
// first), the whole chain's those of every warehouse: the sales of the first warehouse, the
// oil's transfer into the second.
TEST_F(SalesPeripheryWindows, UnsaleStatOfAWarehouseSumsItsOwnLines)
{
    const auto sums = [&](const QString& stock) {
        const QVariantList r = other->call(1099, {posttest::kAdmin, posttest::kCompany, 1, stock, QStringLiteral("E"), 0.0, today, today,
                                                  QStringLiteral("U"), 0});
        EXPECT_EQ(r.last().toInt(), 0) << stock.toStdString();
        wire::Request q;
        q.kind = wire::Request::Kind::Pull;
        q.provider = QStringLiteral("QueryProvider");
        const wire::Reply p = other->channel().call(q);
        QMap<QString, QPair<double, double>> out; // goods: sold, other receipts
        if (p.packet)
            for (const QVariantList& row : p.packet->rows)
                out[row[p.packet->fieldIndex(QStringLiteral("SelfID"))].toString()] = {
                    row[p.packet->fieldIndex(QStringLiteral("OUTSTOCKQUANTITY"))].toDouble(),
                    row[p.packet->fieldIndex(QStringLiteral("OTHERSTOCKQUANTITY"))].toDouble()};
        return out;
    };
    const auto all = sums(QStringLiteral("00000")), first = sums(md.warehouse), second = sums(stock2);
    EXPECT_EQ(all.value(md.goods[0]).first, -4);
    EXPECT_EQ(all.value(md.goods[1]).first, -3);
    EXPECT_EQ(first.value(md.goods[0]).first, -4);
    EXPECT_EQ(first.value(md.goods[1]).first, -3);
    EXPECT_FALSE(second.contains(md.goods[0]));
    EXPECT_EQ(second.value(oil).second, 2);
    EXPECT_EQ(second.value(oil).first, 0);
}

// 进销存日统计表 from its menu: the day's purchases, sales with cost and profit and the stock per
// goods; the filter list asks the server again; without the cost right the purchase amounts,
// costs, profits and stock values read "...".
TEST_F(SalesPeripheryWindows, DayReportFiguresFilterAndMask)
{
    Answers answers;
    QPointer<TfrmQueryBuyAndSaleDayStat> w = openItem<TfrmQueryBuyAndSaleDayStat>("menu_bz_281");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("进销存日统计表"));
    EXPECT_EQ(w->DateText, today);
    EXPECT_FALSE(w->cbxCompany->isVisible());
    const int g1 = rowWith(*w, 2, u("商品1")), g2 = rowWith(*w, 2, u("商品2")), o = rowWith(*w, 2, u("机油"));
    ASSERT_GT(g1, 0);
    ASSERT_GT(g2, 0);
    ASSERT_GT(o, 0);
    EXPECT_EQ(rowWith(*w, 2, u("配件类")), -1); // classes have no row
    const struct {
        int row;
        const char* cells[11]; // columns 6 to 16
    } expected[] = {
        {g1, {"20", "100", "5", "4", "40", "20", "20", "10", "16", "80", "5"}},
        {g2, {"20", "40", "2", "3", "12", "6", "6", "4", "17", "34", "2"}},
        // The transfer stays in the company: all 10 in stock.
        {o, {"10", "30", "3", "0", "0", "0", "0", "0", "10", "30", "3"}},
    };
    for (const auto& e : expected)
        for (int c = 6; c <= 16; ++c)
            EXPECT_EQ(cell(*w, c, e.row).toDouble(), QString::fromUtf8(e.cells[c - 6]).toDouble()) << e.row << "/" << c;

    pick(w->cbFilter, 3); // sold goods only
    ASSERT_TRUE(QTest::qWaitFor([&] { return filledRows(*w) == 2; }));
    EXPECT_EQ(rowWith(*w, 2, u("机油")), -1);

    restrictRights({457});
    QPointer<TfrmQueryBuyAndSaleDayStat> masked = openItem<TfrmQueryBuyAndSaleDayStat>("menu_bz_281");
    ASSERT_TRUE(masked);
    const int m = rowWith(*masked, 2, u("商品1"));
    ASSERT_GT(m, 0);
    for (int c : {7, 8, 11, 12, 15, 16})
        EXPECT_EQ(cell(*masked, c, m), u("...")) << c;
    for (int c : {10, 13})
        EXPECT_EQ(cell(*masked, c, m).toDouble(), c == 10 ? 40.0 : 10.0) << c;
}

// 滞销商品统计 and 畅销商品统计 from their menus: a fresh account set takes "previous stock + the
// period's purchases" as the base (15 columns) and 100 %; the configuration writes the shared
// parameters, rebuilds the columns for the new base and filters by the new share.
TEST_F(SalesPeripheryWindows, UnsalableAndBestSellingByTheirConfiguration)
{
    Answers answers;
    int percent = -1;
    char basis = 0;
    answers.extra = [&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            chooseRow(*s, u("总仓"));
            return true;
        }
        if (auto* e = qobject_cast<TfrmEditUnSaleConfig*>(&d)) {
            EXPECT_TRUE(e->RadioButton3->isChecked());
            EXPECT_EQ(e->SpinEdit1->value(), 100);
            if (basis == 'B')
                e->RadioButton1->setChecked(true);
            e->SpinEdit1->setValue(percent);
            e->Ok_Button->click();
            return true;
        }
        return false;
    };
    SetSysOption(24, true);
    QPointer<TfrmQueryUnsaleList> w = openItem<TfrmQueryUnsaleList>("menu_bz_167");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("滞销商品统计表【") + today + u("-") + today + u("】"));
    EXPECT_EQ(w->Ktype_Label->text(), u("当前仓库：总仓"));
    EXPECT_EQ(w->MainGrid->ColCount(), 15);
    EXPECT_EQ(filledRows(*w), 3); // every share is at most 100 %
    const int g1 = rowWith(*w, 2, u("商品1"));
    ASSERT_GT(g1, 0);
    EXPECT_EQ(cell(*w, 6, g1), u("4"));
    EXPECT_EQ(cell(*w, 8, g1), u("20"));
    EXPECT_EQ(cell(*w, 10, g1), u("20"));
    EXPECT_EQ(cell(*w, 13, g1), u("0")); // nothing before today

    // At most 18 %: goods 1 sold 20 % of its base and drops out, goods 2 (15 %) and the oil stay.
    percent = 18;
    w->tbQueryClick();
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'UNSALEPERCENT'")).toDouble(), 0.18);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'UNSALENAME'")).toString(), QStringLiteral("E"));
    EXPECT_EQ(filledRows(*w), 2);
    EXPECT_EQ(rowWith(*w, 2, u("商品1")), -1);

    // The best sellers share nothing with the unsalable goods' parameters: 18 % and the base of
    // the period's purchases (13 columns) keep goods 1 alone.
    basis = 'B';
    percent = 100;
    QPointer<TfrmQueryUnsaleList> best = openItem<TfrmQueryUnsaleList>("menu_bz_478");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Percent, 1.0);
    percent = 18;
    best->tbQueryClick();
    EXPECT_EQ(best->MainGrid->ColCount(), 13);
    EXPECT_EQ(best->MainGrid->GridCol(11)->Caption(), u("进货"));
    ASSERT_EQ(filledRows(*best), 1);
    EXPECT_EQ(cell(*best, 2, 1), u("商品1"));
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'FULLSALENAME'")).toString(), QStringLiteral("B"));
}

// The spin edits show a stored fraction cut to 0..100 and to its integer part.
TEST(UnsaleSpinValue, CutsToTheRange)
{
    const struct {
        double stored;
        int shown;
    } cases[] = {{0.3, 30}, {0.29, 29}, {1.5, 100}, {-0.2, 0}, {0.999, 99}};
    for (const auto& c : cases)
        EXPECT_EQ(UnsaleSpinValue(c.stored), c.shown) << c.stored;
}

// 商品经营日统计 from its menu: the first use shows its message and the totals alone; goods go on
// the purchase and the sales list through 增加, the same goods on both; two selected rows go
// with 删除, on the server too, the subtotals staying until 刷新.
TEST_F(SalesPeripheryWindows, BusinessDayListsAddAndRemove)
{
    Answers answers;
    int option = 1;
    QString goods = u("商品1");
    answers.extra = [&](QDialog& d) {
        if (auto* o = qobject_cast<TfrmSelectAccountType*>(&d)) {
            EXPECT_EQ(o->RadioButton[0]->text(), u("添加商品的进货统计"));
            o->RadioButton[size_t(option - 1)]->click();
            o->BitBtn1->click();
            return true;
        }
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            chooseRow(*s, goods);
            return true;
        }
        return false;
    };
    QPointer<TfrmQueryWareWorkingDayReport> w = openItem<TfrmQueryWareWorkingDayReport>("menu_bz_280");
    ASSERT_TRUE(w);
    EXPECT_EQ(answers.messages, QStringList{u("初次使用，请先添加数据!")});
    EXPECT_EQ(w->Time_Label->text(), u("时间：") + today + u("至") + today);
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    const struct {
        int row;
        const char *no, *word, *goods, *qty, *sum;
    } totals[] = {{1, "1", "进货", "所有商品", "50", "170"}, {3, "3", "进货", "", "", ""}, {4, "4", "销售", "所有商品", "7", "52"},
                  {6, "6", "销售", "", "", ""},         {2, "", "", "", "", ""}};
    for (const auto& t : totals) {
        const QString got[5] = {cell(*w, 0, t.row), cell(*w, 1, t.row), cell(*w, 3, t.row), cell(*w, 6, t.row), cell(*w, 7, t.row)};
        const char* want[5] = {t.no, t.word, t.goods, t.qty, t.sum};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], u(want[i])) << t.row << "/" << i;
    }

    // Goods 1 on the purchase list, goods 1 and 2 on the sales list (Insert adds too).
    w->tbAddClick();
    option = 2;
    QTest::keyClick(w->MainGrid, Qt::Key_Insert);
    goods = u("商品2");
    w->tbAddClick();
    const int buy = rowWith(*w, 1, u("进货")), buySub = rowWith(*w, 1, u("进货小计")), sell = rowWith(*w, 1, u("销售")),
              sellSub = rowWith(*w, 1, u("销售小计"));
    ASSERT_EQ(buy, 1);
    ASSERT_EQ(buySub, 3);
    ASSERT_EQ(sell, 4);
    ASSERT_EQ(sellSub, 7);
    EXPECT_EQ(cell(*w, 3, 2), u("商品1"));
    EXPECT_EQ(cell(*w, 6, 2), u("20"));
    EXPECT_EQ(cell(*w, 0, buySub), QString());
    EXPECT_EQ(cell(*w, 7, buySub), u("100"));
    EXPECT_EQ(cell(*w, 3, 5), u("商品1"));
    EXPECT_EQ(cell(*w, 7, 5), u("40"));
    EXPECT_EQ(cell(*w, 3, 6), u("商品2"));
    EXPECT_EQ(cell(*w, 6, sellSub), u("7"));
    EXPECT_EQ(cell(*w, 7, sellSub), u("52"));

    // Both sales rows selected and deleted (the header row beside them is never sent).
    for (int r : {4, 5, 6})
        w->MainGrid->SetRowSelected(r, true);
    ScopedMessageAnswers ok({QStringLiteral("myok")});
    QTest::keyClick(w->MainGrid, Qt::Key_Delete);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM SRV_WatchedWare WHERE IsSell = 1")).toInt(), 0);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM SRV_WatchedWare WHERE IsSell = 0")).toInt(), 1);
    EXPECT_EQ(rowWith(*w, 3, u("商品2")), -1);
    EXPECT_EQ(cell(*w, 7, rowWith(*w, 1, u("销售小计"))), u("52"));
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(*w, 7, rowWith(*w, 1, u("销售小计"))) == u("0"); }));
}

// The week of a day runs from Sunday to Saturday; the month ends on the text day 31.
TEST(SaleInquiryPeriods, WeekAndMonthOfADay)
{
    const struct {
        const char *day, *weekFirst, *weekLast, *monthFirst, *monthLast;
    } cases[] = {{"2026-12-13", "2026-12-13", "2026-12-19", "2026-12-01", "2026-12-31"}, // a Sunday
                 {"2026-12-19", "2026-12-13", "2026-12-19", "2026-12-01", "2026-12-31"}, // a Saturday
                 {"2026-02-10", "2026-02-08", "2026-02-14", "2026-02-01", "2026-02-31"}};
    for (const auto& c : cases) {
        TfrmQuerySaleInquiryAnalyse w;
        w.DateText = QLatin1String(c.day);
        w.ComputePeriods();
        EXPECT_EQ(w.WeekFirst, QLatin1String(c.weekFirst)) << c.day;
        EXPECT_EQ(w.WeekLast, QLatin1String(c.weekLast)) << c.day;
        EXPECT_EQ(w.MonthFirst, QLatin1String(c.monthFirst)) << c.day;
        EXPECT_EQ(w.MonthLast, QLatin1String(c.monthLast)) << c.day;
    }
}

// The week, warehouse and transfer type dialog confirmed as it opens.
bool confirmWeekChoice(QDialog& d)
{
    if (auto* f = qobject_cast<TfrmFilterWeekSaleSelect*>(&d)) {
        f->btnOK->click();
        return true;
    }
    return false;
}

// 销售调拨分析 from its menu: the goods and the class on the top level, the class summing its oil
// with the transfer out of the warehouse; Enter goes down, Esc up and on the top level closes;
// the list shows every goods; without the cost right the latest prices read "...".
TEST_F(SalesPeripheryWindows, SaleTransferAnalysisByClass)
{
    Answers answers;
    answers.extra = confirmWeekChoice;
    QPointer<TfrmQuerySaleInquiryAnalyse> w = openItem<TfrmQuerySaleInquiryAnalyse>("menu_bz_480");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lab_ck->text(), u("仓库: 所有仓库"));
    EXPECT_EQ(w->lab_vt->text(), u("单据类型：同价调拔单"));
    ASSERT_EQ(filledRows(*w), 3);
    const int g1 = rowWith(*w, 2, u("商品1")), cls = rowWith(*w, 2, u("配件类"));
    ASSERT_GT(g1, 0);
    ASSERT_GT(cls, 0);
    EXPECT_TRUE(cell(*w, 0, cls).endsWith(u(" ↓")));
    for (int c : {5, 7, 9})
        EXPECT_EQ(cell(*w, c, g1).toDouble(), 4.0) << c;
    EXPECT_EQ(cell(*w, 6, g1).toDouble(), 40.0);
    EXPECT_EQ(cell(*w, 11, g1).toDouble(), 5.0); // bought at 5
    EXPECT_EQ(cell(*w, 13, g1).toDouble(), 16.0);
    // All warehouses: the oil left one and came into the other.
    EXPECT_EQ(cell(*w, 13, cls).toDouble(), 10.0);
    EXPECT_EQ(cell(*w, 14, cls).toDouble(), 2.0);
    EXPECT_EQ(cell(*w, 16, cls).toDouble(), 2.0);

    // Enter on a goods does nothing; on the class it shows the oil; Esc goes back up.
    w->MainGrid->SetRow(g1);
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    EXPECT_EQ(w->CurrentClass, QStringLiteral("00000"));
    w->MainGrid->SetRow(cls);
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    EXPECT_EQ(w->CurrentClass, parts);
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(cell(*w, 2, 1), u("机油"));
    QTest::keyClick(w->MainGrid, Qt::Key_Escape);
    EXPECT_EQ(w->CurrentClass, QStringLiteral("00000"));
    // The list: every goods, no class.
    w->tbListClick();
    EXPECT_EQ(w->ToolItem(QStringLiteral("tbList"))->text(), u("标准"));
    EXPECT_EQ(filledRows(*w), 3);
    EXPECT_EQ(rowWith(*w, 2, u("配件类")), -1);
    w->tbListClick();

    // Only the warehouse the oil left, another query with the warehouse chosen.
    answers.extra = [](QDialog& d) {
        if (auto* f = qobject_cast<TfrmFilterWeekSaleSelect*>(&d)) {
            f->KtypeEditButtonClick();
            f->ComboBox1->setCurrentIndex(0);
            f->btnOK->click();
            return true;
        }
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            chooseRow(*s, u("总仓"));
            return true;
        }
        return false;
    };
    w->tbQueryClick();
    EXPECT_EQ(w->StockID, md.warehouse);
    EXPECT_EQ(w->lab_ck->text(), u("仓库:总仓"));
    EXPECT_EQ(cell(*w, 13, rowWith(*w, 2, u("配件类"))).toDouble(), 8.0);

    QTest::keyClick(w->MainGrid, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));

    restrictRights({431});
    QPointer<TfrmQuerySaleInquiryAnalyse> masked = openItem<TfrmQuerySaleInquiryAnalyse>("menu_bz_480");
    ASSERT_TRUE(masked);
    EXPECT_EQ(cell(*masked, 11, 1), u("..."));
    EXPECT_EQ(cell(*masked, 12, 1), u("..."));
}

// Read in ranges of the bills at once, the year's sales show the same goods and classes with the
// same figures.
TEST_F(SalesPeripheryWindows, SaleTransferAnalysisInRangesOfTheBills)
{
    Answers answers;
    answers.extra = confirmWeekChoice;
    QPointer<TfrmQuerySaleInquiryAnalyse> whole = openItem<TfrmQuerySaleInquiryAnalyse>("menu_bz_480");
    ASSERT_TRUE(whole);
    ASSERT_EQ(filledRows(*whole), 3);
    const QStringList texts = gridalltexts::allTexts(*whole->MainGrid);
    whole->close();
    const server::md::ScopedBillRangesFrom ranges(1);
    QPointer<TfrmQuerySaleInquiryAnalyse> ranged = openItem<TfrmQuerySaleInquiryAnalyse>("menu_bz_480");
    ASSERT_TRUE(ranged);
    EXPECT_EQ(gridalltexts::allTexts(*ranged->MainGrid), texts);
    ranged->close();
}

// A class two levels up holds its goods' figures too, and a class of its own the sums of all
// below it, the goods' own stay with the goods.
TEST_F(SalesPeripheryWindows, SaleTransferAnalysisSumsEveryLevel)
{
    QString filters, filter;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), parts, {{QStringLiteral("LongName"), u("滤清器类")}, {QStringLiteral("CodeName"), u("P92")}},
                          &filters);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), filters, {{QStringLiteral("LongName"), u("机滤")}, {QStringLiteral("CodeName"), u("P921")}},
                          &filter);
    ASSERT_EQ(other->sendBill(112, md.supplier, md.warehouse, {{filter, 6, 2, 12}}).code, 0);
    ASSERT_EQ(other->sendBill(115, md.customer, md.warehouse, {{filter, 1.5, 8, 12}}).code, 0);
    Answers answers;
    answers.extra = confirmWeekChoice;
    QPointer<TfrmQuerySaleInquiryAnalyse> w = openItem<TfrmQuerySaleInquiryAnalyse>("menu_bz_480");
    ASSERT_TRUE(w);
    // Columns: 5 the week's quantity, 6 its amount, 9 the year's quantity, 13 the stock, 16 the
    // month's transfers out.
    const struct {
        const char* name;
        double weekQty, weekSum, yearQty, stock, monthOut;
    } top[] = {{"配件类", 1.5, 12, 1.5, 14.5, 2}, {"商品1", 4, 40, 4, 16, 0}};
    for (const auto& r : top) {
        const int row = rowWith(*w, 2, u(r.name));
        ASSERT_GT(row, 0) << r.name;
        EXPECT_EQ(cell(*w, 5, row).toDouble(), r.weekQty) << r.name;
        EXPECT_EQ(cell(*w, 6, row).toDouble(), r.weekSum) << r.name;
        EXPECT_EQ(cell(*w, 9, row).toDouble(), r.yearQty) << r.name;
        EXPECT_EQ(cell(*w, 13, row).toDouble(), r.stock) << r.name;
        EXPECT_EQ(cell(*w, 16, row).toDouble(), r.monthOut) << r.name;
    }
    w->MainGrid->SetRow(rowWith(*w, 2, u("配件类")));
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    ASSERT_EQ(filledRows(*w), 2);
    const int sub = rowWith(*w, 2, u("滤清器类"));
    ASSERT_GT(sub, 0);
    EXPECT_TRUE(cell(*w, 0, sub).endsWith(u(" ↓")));
    EXPECT_EQ(cell(*w, 5, sub).toDouble(), 1.5);
    EXPECT_EQ(cell(*w, 13, sub).toDouble(), 4.5);
    EXPECT_EQ(cell(*w, 13, rowWith(*w, 2, u("机油"))).toDouble(), 10.0);
    w->MainGrid->SetRow(sub);
    QTest::keyClick(w->MainGrid, Qt::Key_Return);
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(cell(*w, 2, 1), u("机滤"));
    EXPECT_EQ(cell(*w, 6, 1).toDouble(), 12.0);
    EXPECT_EQ(cell(*w, 13, 1).toDouble(), 4.5);
}

} // namespace salesperipherywin
