// The movement table, the in/out class summary and the distributions driven as a user opens them,
// against an in-process server whose stock was written by purchases, sales, returns, transfers
// and a red reversal posted on different days: opening + in - out = closing for every goods and
// period, the opening and closing agree with the stock status at those days, the summary agrees
// with the table, the distribution splits the stock by warehouse and sums it into the classes,
// and the methods refuse an operator without their rights.
#include "tests/support/InProcessLogin.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/uSelectAccountType.h"
#include "queries/stock/StockCalls.h"
#include "bills/framework/StockLinks.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/StockStatus.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "queries/stock/uEditCommExpression.h"
#include "queries/stock/uFilterSelectType.h"
#include "queries/stock/uQueryOrderStockRep.h"
#include "queries/stock/uQueryOutInClassSummary.h"
#include "queries/stock/uQueryStockColorSizeDistribute.h"
#include "queries/stock/uQueryStockWareDistribute.h"
#include "queries/stock/uQueryWareSelAndBuyChangeList.h"
#include "server/methods/MasterDataCommon.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include "controls/edit/ExEdit.h"
#include <gtest/gtest.h>

#include <vector>

namespace {

using posttest::GoodsLine;
using Movement = TfrmQueryWareSelAndBuyChangeList;

// Decodes a UTF-8 literal. The Chinese names and captions below are stored and compared through
// it, so a text written into the database and the same text looked up in a grid are equal
// character for character.
QString moveText(const char* s) { return QString::fromUtf8(s); }

// Gives a date of the current year as ISO text, the form the bills, the dialogs and the report
// arguments below share. An impossible date gives an empty string, since an invalid QDate formats
// as empty: day(2, 30) is "", which is why February ends at 28 in the cases.
QString day(int month, int d) { return QDate(QDate::currentDate().year(), month, d).toString(Qt::ISODate); }

// Answers the report's opening dialogs: the warehouse picker, the period, the search box and
// the list choice (the first option) and the query filter (no conditions).
class AnswerDialogs {
public:
    // The hook runs for the dialogs opened while this object lives, so a test builds it before it
    // opens a report window. The three answers are captured by value, but the messages are reached
    // through this, so the object has to stay where it was built.
    AnswerDialogs(QString stockId, QString from, QString to)
        : m_hook([=](QDialog& d) {
              if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
                  ycb::TBaseRecord rec;
                  rec.SelfID = stockId;
                  rec.LongName = stockId;
                  pick->Picked = {rec};
                  pick->Chosen = true;
                  pick->accept();
              } else if (auto* dates = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
                  // The answers go into the dialog's own date edits and its own button is clicked,
                  // so the dialog's normal reading of the period is exercised as well.
                  dates->dtpStartDate->setDate(QDate::fromString(from, Qt::ISODate));
                  dates->dtpEndDate->setDate(QDate::fromString(to, Qt::ISODate));
                  dates->btnOK->click();
              } else if (auto* box = dynamic_cast<TfrmBasicInfoSearch*>(&d)) {
                  box->btnOK->click();
              } else if (auto* choice = dynamic_cast<TfrmSelectAccountType*>(&d)) {
                  choice->RadioButton[0]->click();
                  choice->BitBtn1->click();
              } else if (auto* filter = dynamic_cast<TfrmFilterSelectType*>(&d)) {
                  filter->Ok_Button->click();
              } else if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                  // The text is taken before the click, because the click ends the dialog.
                  messages << msg->Text();
                  msg->OkBtn->click();
              } else {
                  // A dialog that none of the branches knows is cancelled, so that it does not
                  // wait for a user.
                  d.reject();
              }
          })
    {
    }
    QStringList messages;

private:
    // Declared after messages, which the hook fills. Members are built in order of declaration and
    // destroyed in reverse, so the list exists for as long as the hook can be called.
    ScopedModalHook m_hook;
};

struct Flow {
    double qty = 0, amount = 0;
};

// One goods row of the movement table as shown (out blocks positive).
struct MoveRow {
    bool isClass = false;
    QMap<int, double> cells; // design column -> value
    // A column that was not read gives 0, and so does every column of a default MoveRow. The
    // comparisons below use this for a goods that has no row in one of the tables: it counts as
    // having no stock and no movements.
    double at(int col) const { return cells.value(col); }
};

// Fixture with one in-process server and two ways into it: the logged-in client, whose report
// windows are under test, and the separate session of bills, which writes the stock. What bills
// posts is what the windows then read, and db looks into the same tables directly for IDs and
// names.
class StockMovement : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Set before the login, so that whatever reads YCB_HOME from here on finds this test's
        // temporary directory.
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        // A fatal failure inside a helper ends only that helper. The macro passes it on, so SetUp
        // stops here and does not go on to use a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, moveText("测试")));
        md = posttest::seedAccountSet(*db, 2);
        QString err;
        // Adds the second warehouse beside the seeded one. The new row's ID comes back in second,
        // and a negative result means that the insert failed.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAEO"), QStringLiteral("00000"), {{QStringLiteral("LongName"), moveText("分仓")}},
                                        &second, &err),
                  0);
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), moveText("配件")}},
                                        &partsClass, &err),
                  0);
        // The oil hangs under partsClass, so that row has to be inserted first to have an ID. The
        // seeded goods stand at the root while the oil stands one level down, which is what tells
        // a tree from a flat list in the tests.
        ASSERT_GE(schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), partsClass, {{QStringLiteral("LongName"), moveText("机油")}}, &oil, &err),
                  0);
        // The bill client gets a session of its own on the same server, so its login and its calls
        // are separate from those of the client whose windows are tested.
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        // The links are shared by the whole process. They are put back to their defaults here and
        // again in TearDown, so that links set by one test do not reach the next.
        StockReportLinks() = TStockReportLinks();
    }
    void TearDown() override
    {
        StockReportLinks() = TStockReportLinks();
        // No event loop runs between the tests, so objects waiting for a deferred delete would
        // stay alive. They are destroyed here, while the client they may still use has not yet
        // been stopped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stopClient();
    }

    // A bill as its window sends it, on `date`; a transfer moves from `stock2` into `stock`.
    qint64 send(int type, const QString& partner, const QString& stock, const QString& stock2, const QList<GoodsLine>& lines,
                const QString& date)
    {
        // The call takes its arguments by position. All 60 places are filled with empty text
        // first, so a place that is not set below goes out as an empty string and not as a null
        // variant.
        QVariantList m(60);
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = posttest::kAdmin;
        m[1] = posttest::kCompany;
        m[2] = 0;
        m[3] = date;
        m[6] = type;
        m[9] = partner;
        m[10] = partner;
        m[12] = stock;
        m[13] = stock2;
        m[18] = posttest::kAdmin;
        m[19] = 3;
        m[20] = QStringLiteral("F");
        m[27] = false;
        m[28] = false;
        // Order matters here: the master call returns the bill's ID as its last value, the lines
        // refer to that ID, and the bill is posted only when its lines are saved. The checks are
        // EXPECT because the fatal gtest macros cannot be used in a function that returns a value.
        const qint64 id = bills->call(1006, m).last().toLongLong();
        EXPECT_GT(id, 0);
        for (const GoodsLine& g : lines) {
            QVariantList a = bills->goodsLineArgs(id, type, partner, stock, g);
            // goodsLineArgs is given neither the second warehouse nor the date, so both are
            // written into its result. The line then carries the same date as its master.
            a[7] = stock2;
            a[29] = date;
            EXPECT_GE(bills->call(1007, a).value(71).toLongLong(), 0) << type;
        }
        EXPECT_EQ(bills->post(id, type).code, 0) << type;
        return id;
    }

    // January: a purchase; February: a sale and its return; March: a transfer to the second
    // warehouse; later: a purchase return, a sale from the second warehouse and a red copy of
    // the February sale.
    void postBills()
    {
        // Net effect of the bills. Main warehouse: goods 0 is 10 - 3 + 1 - 2 + 3 = 9, goods 1 is 4
        // - 1 = 3, the oil is 6 - 1 = 5. Second warehouse: goods 0 is 2 - 1 = 1 and the oil is 1.
        // The closing figures expected by the tests come from this sum, so a changed bill changes
        // them too.
        const QString g0 = md.goods[0], g1 = md.goods[1];
        send(112, md.supplier, md.warehouse, {}, {{g0, 10, 5, 50}, {g1, 4, 2.5, 10}, {oil, 6, 3, 18}}, day(1, 2));
        // The ID is kept because the last step reverses this very bill. The reversal gives the 3
        // back, and the sale's quantity block ends at 0.
        const qint64 sale = send(115, md.customer, md.warehouse, {}, {{g0, 3, 10, 30}}, day(2, 1));
        send(116, md.customer, md.warehouse, {}, {{g0, 1, 10, 10, 0, 5}}, day(2, 3));
        send(136, {}, second, md.warehouse, {{g0, 2, 5, 10}, {oil, 1, 3, 3}}, day(3, 1)); // into second
        send(113, md.supplier, md.warehouse, {}, {{g1, 1, 2.5, 2.5}}, day(4, 1));
        send(115, md.customer, second, {}, {{g0, 1, 9, 9}}, day(4, 2));
        ASSERT_EQ(bills->reverse(sale).code, 0);
    }

    // The table's goods rows (all goods, listed) and class rows (the root level).
    QMap<QString, MoveRow> readMovement(const QString& stock, const QString& from, const QString& to, bool list = true)
    {
        // Keyed by the record's ID, and a QMap is sorted by key, so keys() gives the rows in ID
        // order whatever order the grid shows them in.
        QMap<QString, MoveRow> out;
        AnswerDialogs answers(stock, from, to);
        QPointer<Movement> w = ShowWareChangeList(435, QString());
        EXPECT_TRUE(w);
        if (!w)
            return out;
        // The list button turns the tree into the flat list of all goods. Without it the rows are
        // those of the root level, where the oil is hidden inside its class.
        if (list)
            w->ToolItem(QStringLiteral("tbList"))->trigger();
        const TStringExGrid* g = w->MainGrid;
        // Row 0 is the header. RowCount can be larger than the number of filled rows, so the first
        // row with an empty number column ends the reading.
        for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r) {
            MoveRow row;
            row.isClass = g->GetGridCell(0, r).contains(moveText("↓"));
            // The figures begin at column 10 and stand in blocks of three, so block b starts at 10
            // + 3 * b. The columns before 10 hold texts and are not read as numbers.
            for (int c = 10; c < Movement::kColCount; ++c)
                row.cells.insert(c, ParseFloat(g->GetGridCell(c, r)));
            // A row's texts are its own record's, read from the goods list when shown.
            const QString id = g->LinkGrid()->Cells(1, r);
            EXPECT_EQ(g->GetGridCell(1, r), store::scalar(db->handle(), QStringLiteral("SELECT CodeName FROM AAAAAFT WHERE SelfID = ?"), {id}).toString());
            EXPECT_EQ(g->GetGridCell(2, r), store::scalar(db->handle(), QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"), {id}).toString());
            out.insert(id, row);
        }
        // Everything needed has been copied into out by now, since g belongs to the window.
        // Sending the deferred deletes removes the closed window at once, so the next reading
        // starts without it.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return out;
    }

    // Asks the stock status report, which is a different report from the ones under test, for the
    // stock at the end of a day. A goods without a row there has a stock of 0.
    double stockAt(const QString& stock, const QString& goods, const QString& date)
    {
        TStockStatusRequest q;
        q.Mode = QLatin1Char('H');
        q.StockID = stock;
        q.HistoryDate = date;
        for (const TStockStatusRow& r : ReadStockStatus(q))
            if (r.GoodsID == goods)
                return r.Quantity();
        return 0;
    }

    void addOperator(const QString& id, const QList<QPair<int, int>>& grants)
    {
        // The rights are one character each: permission n of right r stands at index r * 7 + n -
        // 1. The grant {421, 1} therefore sets index 2947 and {432, 1} sets index 3024. A pair has
        // to stay below index 8000, the length of the text.
        QString text(8000, QLatin1Char('0'));
        for (const auto& g : grants)
            text[g.first * 7 + g.second - 1] = QLatin1Char('1');
        QString err;
        // The login row and the person row share one ID. The three values go into a single arg()
        // call, which replaces all the markers in one pass, so a percent sign inside a value is
        // not taken for another marker.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('%1', '%2', '%3');"
                                            "INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName) VALUES('%1', '00000', '%1', '%1');")
                                 .arg(id, store::hashPassword(QStringLiteral("pw")), text),
                             &err))
            << err.toStdString();
    }

    QTemporaryDir home;
    posttest::MasterData md;
    QString second, partsClass, oil;
    std::unique_ptr<posttest::BillClient> bills;
};

TEST_F(StockMovement, OpeningPlusInMinusOutIsClosingForEveryGoodsAndPeriod)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    struct Case {
        const char* what;
        bool main;
        QString from, to;
    };
    // The periods are chosen around the dates of the bills. "February" begins on the day of the
    // sale, which must count as a movement. "February to March" begins one day later, so the sale
    // is already in the opening: goods 0 opens at 7, takes in 1, gives out 2 and closes at 6. The
    // last case ends before the first bill, and its three goods are still listed with zeros.
    const QList<Case> cases{
        {"main, January", true, day(1, 1), day(1, 31)},   {"main, February", true, day(2, 1), day(2, 28)},
        {"main, February to March", true, day(2, 2), day(3, 31)}, {"main, the year", true, day(1, 1), today},
        {"main, April on", true, day(4, 1), today},        {"second, March", false, day(3, 1), day(3, 31)},
        {"second, the year", false, day(1, 1), today},     {"second, before any bill", false, day(1, 1), day(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString stock = c.main ? md.warehouse : second;
        const QMap<QString, MoveRow> rows = readMovement(stock, c.from, c.to);
        // The keys come in ID order and must be exactly the three goods, without the class. It is
        // fatal because the loops below go through these rows and would check nothing if there
        // were none.
        ASSERT_EQ(rows.keys(), (QList<QString>{md.goods[0], md.goods[1], oil})) << "goods only in the list";
        {
            // The journal read in ranges of its rows at once: the same table, cell for cell.
            const server::md::ScopedBillRangesFrom ranges(1);
            const QMap<QString, MoveRow> ranged = readMovement(stock, c.from, c.to);
            ASSERT_EQ(ranged.keys(), rows.keys());
            // Compared exactly and not within a tolerance: both sides were read back from
            // displayed text, so equal cells give equal numbers.
            for (auto it = rows.begin(); it != rows.end(); ++it)
                EXPECT_EQ(ranged.value(it.key()).cells, it->cells) << it.key().toStdString();
        }
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const MoveRow& r = *it;
            // k is the offset within a block of three: 0 is the quantity and 2 the amount. The
            // column between them is left out of the sums.
            for (int k : {0, 2}) { // quantity and amount
                EXPECT_NEAR(r.at(Movement::kOpening + k) + r.at(Movement::kInTotal + k) - r.at(Movement::kOutTotal + k),
                            r.at(Movement::kClosing + k), 1e-6);
                double in = 0, out = 0;
                // Blocks 1 to 26 must add up to the in total and blocks 29 to 54 to the out total.
                // Block 1 starts at column 13 and block 54 at column 172. The blocks between and
                // around these are not movement types and stay out of both sums.
                for (int b = 1; b <= 26; ++b)
                    in += r.at(10 + 3 * b + k);
                for (int b = 29; b <= 54; ++b)
                    out += r.at(10 + 3 * b + k);
                EXPECT_NEAR(in, r.at(Movement::kInTotal + k), 1e-6);
                EXPECT_NEAR(out, r.at(Movement::kOutTotal + k), 1e-6);
            }
            // The opening is the stock at the close of the day before the period. For a period
            // from 2 February that is the stock of 1 February, 10 - 3 = 7 of goods 0 in the main
            // warehouse. The closing includes the last day itself.
            const QString dayBefore = QDate::fromString(c.from, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
            EXPECT_DOUBLE_EQ(r.at(Movement::kOpening), stockAt(stock, it.key(), dayBefore));
            EXPECT_DOUBLE_EQ(r.at(Movement::kClosing), stockAt(stock, it.key(), c.to));
        }
    }
}

TEST_F(StockMovement, EachBillTypeLandsInItsBlock)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString g0 = md.goods[0], g1 = md.goods[1];
    // Design column of a block's quantity by its caption.
    TfrmQueryWareSelAndBuyChangeList probe;
    // This window is never shown. It only builds its columns, so that the blocks can be found by
    // caption and the cases need no column numbers.
    probe.SetupQueryGrid();
    // Compares the last part of the caption, after the final "|", with the first column of each
    // block. DesignCol looks a column up by its place in the design, which is also how MoveRow's
    // cells are numbered. A caption that does not occur gives -1.
    auto block = [&probe](const char* caption) {
        for (int b = 0; b < Movement::kBlocks; ++b)
            if (DesignCol(*probe.MainGrid, 10 + 3 * b)->Caption().section(QLatin1Char('|'), -1) == QString::fromUtf8(caption))
                return 10 + 3 * b;
        return -1;
    };
    const int bought = block("进货数量"), sold = block("销售数量"), returned = block("销售退货数量");
    const int boughtBack = block("进货退货数量"), transferIn = block("同价调拨入库数量"), transferOut = block("同价调拨出库数量");
    const QMap<QString, MoveRow> main = readMovement(md.warehouse, day(1, 1), today);
    const QMap<QString, MoveRow> other = readMovement(second, day(1, 1), today);
    struct Case {
        const char* what;
        // A reference, so main and other must live longer than the list of cases.
        const QMap<QString, MoveRow>& rows;
        QString goods;
        int col;
        double qty;
    };
    const QList<Case> cases{
        {"purchase", main, g0, bought, 10},
        // The sale of 3 and its red copy cancel; the second warehouse's sale stays.
        {"sale and its red copy", main, g0, sold, 0},
        {"sale from the second warehouse", other, g0, sold, 1},
        {"sales return", main, g0, returned, 1},
        {"purchase return", main, g1, boughtBack, 1},
        {"transfer out of the main warehouse", main, g0, transferOut, 2},
        {"transfer into the second warehouse", other, g0, transferIn, 2},
        {"nothing transferred into the main warehouse", main, g0, transferIn, 0},
        {"oil transferred", other, oil, transferIn, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.rows.value(c.goods).at(c.col), c.qty);
    }
    // The two closings follow from the bills: 10 - 3 + 1 - 2 + 3 = 9 in the main warehouse and 2 -
    // 1 = 1 in the second. The red copy counts on the out side as a negative sale, which is why
    // the sold quantity above is 0.
    EXPECT_DOUBLE_EQ(main.value(g0).at(Movement::kClosing), 9);
    EXPECT_DOUBLE_EQ(other.value(g0).at(Movement::kClosing), 1);

    // The tree: the class row carries the sums of its goods.
    const QMap<QString, MoveRow> tree = readMovement(md.warehouse, day(1, 1), today, false);
    // Read without the list, so the rows are those of the root. The oil is the only goods in the
    // class, so the class's sum must equal the oil's own row in every column, and the row of the
    // flat list can serve as the expected value.
    ASSERT_TRUE(tree.contains(partsClass));
    EXPECT_TRUE(tree.value(partsClass).isClass);
    for (int c = 10; c < Movement::kColCount; ++c)
        EXPECT_DOUBLE_EQ(tree.value(partsClass).at(c), main.value(oil).at(c)) << c;
}

TEST_F(StockMovement, TheDisplayFilterAndTheCostRight)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    struct Case {
        int filter;
        QList<QString> goods; // in the second warehouse during March
    };
    // In March the second warehouse received goods 0 and the oil and had nothing of goods 1.
    // Setting 0 lists all three, while settings 1 and 2 both drop goods 1.
    for (const Case& c : QList<Case>{{0, {md.goods[0], md.goods[1], oil}}, {1, {md.goods[0], oil}}, {2, {md.goods[0], oil}}}) {
        SCOPED_TRACE(c.filter);
        AnswerDialogs answers(second, day(3, 1), day(3, 31));
        QPointer<Movement> w = ShowWareChangeList(435, QString());
        ASSERT_TRUE(w);
        w->ToolItem(QStringLiteral("tbList"))->trigger();
        w->cbDisplayZero->setCurrentIndex(c.filter);
        // List mode is set and the root level shown again after the filter is chosen, so that the
        // rows read below are the flat list under that filter.
        w->TreeMode = false;
        w->ShowLevel(QStringLiteral("00000"));
        QList<QString> shown;
        for (int r = 1; r < w->MainGrid->RowCount() && !w->MainGrid->GetGridCell(0, r).isEmpty(); ++r)
            shown << w->MainGrid->LinkGrid()->Cells(1, r);
        EXPECT_EQ(shown, c.goods);
        w->close();
    }
    // Without right 529 every amount column shows "...", the quantities stay.
    LoginContext().UserID = QStringLiteral("00001");
    // Only the client's login context changes, while the session to the server stays as it was.
    // The text has the full length with every right off, so reading right 529 finds a character
    // there. The context is shared by the process, which is why the user ID is put back at the
    // end.
    LoginContext().RightsText = QString(8000, QLatin1Char('0'));
    AnswerDialogs answers(md.warehouse, day(1, 1), day(12, 31));
    QPointer<Movement> w = ShowWareChangeList(435, QString());
    ASSERT_TRUE(w);
    w->ToolItem(QStringLiteral("tbList"))->trigger();
    // Columns 12 and 183 are the amounts of blocks 0 and 57: 10 + 3 * 0 + 2 = 12 and 10 + 3 * 57 +
    // 2 = 183. Column 181 is the quantity of block 57 and must still show its figure.
    EXPECT_EQ(w->MainGrid->GetGridCell(12, 1), QStringLiteral("..."));
    EXPECT_EQ(w->MainGrid->GetGridCell(183, 1), QStringLiteral("..."));
    EXPECT_NE(w->MainGrid->GetGridCell(181, 1), QStringLiteral("..."));
    w->close();
    LoginContext().UserID = QStringLiteral("00000");
}

TEST_F(StockMovement, TheClassSummaryAgreesWithTheMovementTable)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    struct Case {
        const char* what;
        QString from, to;
    };
    const QList<Case> cases{{"February", day(2, 1), day(2, 28)}, {"February to March", day(2, 2), day(3, 31)},
                            {"the year", day(1, 1), QDate::currentDate().toString(Qt::ISODate)}};
    // The summary as one reply brings it, and as its first row first and the rest when read.
    for (const int firstRows : {QueryListFirstRows(), 1})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(firstRows);
        // Lives for one case and restores the setting when it ends. It is made before any window
        // opens, so the movement tables of the case are read under the same setting as the
        // summary.
        const ScopedQueryListFirstRows parts(firstRows);
        // The movement table covers a single warehouse and the summary covers both, so the table
        // is read once for each. The summary's rows are then looked up by warehouse first and
        // goods second.
        QMap<QString, QMap<QString, MoveRow>> tables{{md.warehouse, readMovement(md.warehouse, c.from, c.to)},
                                                     {second, readMovement(second, c.from, c.to)}};
        AnswerDialogs answers(QString(), c.from, c.to);
        QPointer<TfrmQueryOutInClassSummary> w = ShowOutInClassSummary(421, QStringLiteral("S1"), QString());
        ASSERT_TRUE(w);
        // Must be checked before a cell is read: at this point only the first row has arrived, and
        // reading the grid brings the rest.
        if (firstRows == 1)
            EXPECT_EQ(w->QueryDataSet.RecordCount(), 1);
        const TStringExGrid* g = w->MainGrid;
        int rows = 0;
        for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r, ++rows) {
            // The visible cells hold names. The IDs needed for the lookup stand in the link grid,
            // the warehouse in column 1 and the goods in column 2.
            const QString stock = g->LinkGrid()->Cells(1, r), goods = g->LinkGrid()->Cells(2, r);
            SCOPED_TRACE((stock + QLatin1Char(' ') + goods).toStdString());
            auto v = [&](int col) { return ParseFloat(g->GetGridCell(col, r)); };
            // The blocks here begin at 8 for the opening, 11 for in, 14 for out and 17 for the
            // closing. The amount stands two columns to the right of its quantity, which gives 10,
            // 13, 16 and 19.
            EXPECT_NEAR(v(8) + v(11) - v(14), v(17), 1e-6) << "quantities";
            EXPECT_NEAR(v(10) + v(13) - v(16), v(19), 1e-6) << "amounts";
            const MoveRow m = tables.value(stock).value(goods);
            EXPECT_DOUBLE_EQ(v(8), m.at(Movement::kOpening));
            EXPECT_DOUBLE_EQ(v(17), m.at(Movement::kClosing));
            // Only the difference of in and out is compared with the movement table, so the two
            // reports may split the same movements differently between the two sides.
            EXPECT_DOUBLE_EQ(v(11) - v(14), m.at(Movement::kInTotal) - m.at(Movement::kOutTotal));
        }
        // Without this an empty grid would pass, since the loop above would have checked nothing.
        EXPECT_GT(rows, 0);
        // 存货分类1 names the oil's class.
        bool classNamed = false;
        for (int r = 1; r < g->RowCount(); ++r)
            classNamed = classNamed || (g->LinkGrid()->Cells(2, r) == oil && g->GetGridCell(2, r) == moveText("配件"));
        EXPECT_TRUE(classNamed);
        // Taken as plain strings before the window closes, so they can still be compared with the
        // second window after the first one is gone.
        const QStringList texts = gridalltexts::allTexts(*g, true);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The journal read in ranges of its rows at once: the same rows, sums and names.
        const server::md::ScopedBillRangesFrom ranges(1);
        QPointer<TfrmQueryOutInClassSummary> ranged = ShowOutInClassSummary(421, QStringLiteral("S1"), QString());
        ASSERT_TRUE(ranged);
        EXPECT_EQ(gridalltexts::allTexts(*ranged->MainGrid, true), texts);
        ranged->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A period whose end lies before its start is refused with the report's message.
    AnswerDialogs answers(QString(), day(3, 1), day(3, 1));
    QPointer<TfrmQueryOutInClassSummary> w = ShowOutInClassSummary(421, QStringLiteral("S1"), QString());
    ASSERT_TRUE(w);
    // The dialog gets a valid period so that the window opens. The dates are then reversed
    // directly on the window and loaded again. LoadData returns false, and its message form goes
    // through the same hook, which is how the text ends up in answers.messages.
    w->StartDateText = day(3, 2);
    w->EndDateText = day(3, 1);
    EXPECT_FALSE(w->LoadData());
    EXPECT_EQ(answers.messages, QStringList{moveText("查询报表出错。请更新服务器或账套升级！")});
    w->close();
}

TEST_F(StockMovement, TheDistributionSplitsTheStockByWarehouseAndSumsTheClasses)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    // The three answers are empty because this report is not asked for one warehouse or a period
    // here. The dialogs it does open are confirmed by the hook.
    AnswerDialogs answers{QString(), QString(), QString()};
    QPointer<TfrmQueryStockWareDistribute> w = ShowStockWareDistribute(435, QLatin1Char('P'), QString());
    ASSERT_TRUE(w);
    const TStringExGrid* g = w->MainGrid;
    // The columns are found by caption because there is one for each warehouse, named after it, so
    // their positions depend on the data. The first is the seeded warehouse and the second is the
    // one added in SetUp.
    const int mainCol = ColumnOfCaption(*g, moveText("分仓库数据|总仓")), secondCol = ColumnOfCaption(*g, moveText("分仓库数据|分仓"));
    const int totalCol = ColumnOfCaption(*g, moveText("合计数量")), amountCol = ColumnOfCaption(*g, moveText("合计金额"));
    ASSERT_GT(mainCol, 0);
    ASSERT_GT(secondCol, 0);
    ASSERT_GT(totalCol, 0);
    // Finds a row by the record ID in the link grid and gives -1 if the goods is not on the
    // current level. The window fills the grid anew when the level or the filter changes, so a row
    // number must not be kept across such a step.
    auto rowOf = [&](const QString& id) {
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->LinkGrid()->Cells(1, r) == id)
                return r;
        return -1;
    };
    struct Case {
        QString id;
        double main, second, total;
    };
    // At the root: the two goods and the class holding the oil.
    for (const Case& c : QList<Case>{{md.goods[0], 9, 1, 10}, {md.goods[1], 3, 0, 3}, {partsClass, 5, 1, 6}}) {
        SCOPED_TRACE(c.id.toStdString());
        const int r = rowOf(c.id);
        ASSERT_GT(r, 0);
        EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(mainCol, r)), c.main);
        EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(secondCol, r)), c.second);
        EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(totalCol, r)), c.total);
    }
    EXPECT_TRUE(g->GetGridCell(0, rowOf(partsClass)).endsWith(moveText(" ↓")));
    // The class's amount is its oil's: 5 at 3 in the main warehouse and 1 at 3 in the second.
    EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(amountCol, rowOf(partsClass))), 18);
    {
        // The goods tree and the lots read in ranges of their rows at once: the same rows and sums.
        const server::md::ScopedBillRangesFrom ranges(1);
        QPointer<TfrmQueryStockWareDistribute> ranged = ShowStockWareDistribute(435, QLatin1Char('P'), QString());
        ASSERT_TRUE(ranged);
        EXPECT_EQ(gridalltexts::allTexts(*ranged->MainGrid, true), gridalltexts::allTexts(*g, true));
        ranged->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Enter on the class goes down to its goods, Esc back up.
    w->MainGrid->SetRow(rowOf(partsClass));
    w->openRow();
    EXPECT_EQ(g->LinkGrid()->Cells(1, 1), oil);
    EXPECT_TRUE(g->GetGridCell(0, 2).isEmpty());
    w->levelUp();
    EXPECT_GT(rowOf(md.goods[0]), 0);
    // The zero filter works on the first warehouse: every row holds stock there.
    w->cbDisplayZero->setCurrentIndex(1);
    EXPECT_EQ(rowOf(partsClass), -1);
    EXPECT_EQ(rowOf(md.goods[0]), -1);
    w->cbDisplayZero->setCurrentIndex(2);
    EXPECT_GT(rowOf(partsClass), 0);
    EXPECT_GT(rowOf(md.goods[1]), 0);
    w->close();
}

// 商品库存分布II: a goods of three colours and two sizes received into both warehouses gives six
// rows, each with the quantity of either warehouse and their sum; other goods, without cells, give
// none. A focus goods skips the search box.
TEST_F(StockMovement, TheColourSizeDistributionGivesARowPerColourAndSizeWithEachWarehouse)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    QStringList colours, sizes;
    // The order of creation matters: the rows of the report are expected in the order in which the
    // colours and the sizes were made here.
    for (const char* name : {"红", "黑", "白"}) {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAACC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), moveText(name)}}, &id);
        colours << id;
    }
    for (const char* name : {"M", "L"}) {
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAAEC"), QStringLiteral("00000"), {{QStringLiteral("LongName"), moveText(name)}}, &id);
        sizes << id;
    }
    QString shirt;
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), moveText("衬衫")}}, &shirt);
    // Main warehouse: 1 .. 6 by colour then size; second warehouse: 10 for each cell of the white.
    const auto mainQty = [](int c, int z) { return double(c * 2 + z + 1); };
    const auto secondQty = [](int c, int) { return c == 2 ? 10.0 : 0.0; };
    // One purchase for each warehouse. Cells with a quantity of 0 are not collected, so the second
    // bill carries only the two sizes of the white.
    for (const bool intoSecond : {false, true}) {
        QList<std::tuple<QString, QString, double>> cells;
        double qty = 0;
        for (int c = 0; c < 3; ++c)
            for (int z = 0; z < 2; ++z)
                if (const double q = intoSecond ? secondQty(c, z) : mainQty(c, z); q > 0) {
                    cells.append({colours[c], sizes[z], q});
                    qty += q;
                }
        const QString stock = intoSecond ? second : md.warehouse;
        // The line's quantity must be the sum of its cells, so they are added up first. The main
        // warehouse gets 1 + 2 + 3 + 4 + 5 + 6 = 21 for 210 and the second gets 10 + 10 = 20 for
        // 200.
        const qint64 id = bills->saveMaster(112, 3, md.supplier, stock, qty * 10);
        qint64 line = 0;
        // Returns the number of the saved line in line. The colour and size cells below name that
        // number, so they can only be saved after it, and they have to be saved before the bill is
        // posted.
        ASSERT_GE(bills->saveGoodsLine(id, 112, md.supplier, stock, {shirt, qty, 10, qty * 10}, &line), 0);
        for (const auto& [colour, size, q] : cells)
            ASSERT_EQ(bills->call(1504, {posttest::kAdmin, posttest::kCompany, id, line, colour, size, q, QString(), 0}).last().toLongLong(), 0);
        ASSERT_EQ(bills->post(id, 112).code, 0);
    }
    for (const bool focus : {true, false}) {
        SCOPED_TRACE(focus ? "focus goods" : "searched");
        int searches = 0;
        // A hook of its own instead of AnswerDialogs, because the number of search boxes is part
        // of what is tested: none with a focus goods, one without.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = dynamic_cast<TfrmBasicInfoSearch*>(&d)) {
                ++searches;
                box->btnOK->click();
            } else {
                d.reject();
            }
        });
        QPointer<TfrmQueryStockColorSizeDistribute> w = ShowStockColorSizeDistribute(435, QLatin1Char('P'), focus ? shirt : QString());
        ASSERT_TRUE(w);
        EXPECT_EQ(searches, focus ? 0 : 1);
        const TStringExGrid* g = w->MainGrid;
        const int mainCol = ColumnOfCaption(*g, moveText("各仓库数量|总仓数量"));
        const int secondCol = ColumnOfCaption(*g, moveText("各仓库数量|分仓数量"));
        ASSERT_EQ(mainCol, TfrmQueryStockColorSizeDistribute::cFirstStock);
        ASSERT_EQ(secondCol, TfrmQueryStockColorSizeDistribute::cFirstStock + 1);
        int rows = 0;
        // The rows are ended by the first empty ID in the link grid. Each of them must belong to
        // the shirt, since the other goods have no colour and size cells.
        for (int r = 1; r < g->RowCount() && !g->LinkGrid()->Cells(1, r).isEmpty(); ++r) {
            ++rows;
            EXPECT_EQ(g->LinkGrid()->Cells(1, r), shirt) << r;
        }
        ASSERT_EQ(rows, 6);
        for (int c = 0; c < 3; ++c)
            for (int z = 0; z < 2; ++z) {
                // Colours change slowest. For c = 2 and z = 1 this is row 6, the white in L: 6 in
                // the main warehouse, 10 in the second and 16 together.
                const int r = 1 + c * 2 + z; // colours and sizes in the order they were made
                SCOPED_TRACE(r);
                EXPECT_EQ(g->GetGridCell(TfrmQueryStockColorSizeDistribute::cName, r), moveText("衬衫"));
                EXPECT_EQ(g->GetGridCell(TfrmQueryStockColorSizeDistribute::cColor, r), moveText(c == 0 ? "红" : c == 1 ? "黑" : "白"));
                EXPECT_EQ(g->GetGridCell(TfrmQueryStockColorSizeDistribute::cSize, r), moveText(z == 0 ? "M" : "L"));
                EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(mainCol, r)), mainQty(c, z));
                EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(secondCol, r)), secondQty(c, z));
                EXPECT_DOUBLE_EQ(ParseFloat(g->GetGridCell(TfrmQueryStockColorSizeDistribute::cTotal, r)),
                                 mainQty(c, z) + secondQty(c, z));
            }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(StockMovement, TheMethodsRefuseAnOperatorWithoutTheirRights)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    struct Case {
        const char* what;
        QList<QPair<int, int>> grants;
        int disp;
        // The first argument is a placeholder. The loop puts in the ID of the operator it has just
        // created, so the operator named in the call is the one who is logged in.
        QVariantList args;
        bool refused;
    };
    const QString clerk = QStringLiteral("00009");
    const QString from = day(1, 1), to = day(12, 31);
    const QVariantList summary{clerk, QString(), from, to, 0};
    const QVariantList distribution{clerk, QString(), QStringLiteral("AAAAAEY"), QString(), 0};
    const QVariantList moves{clerk, QString(), 1, from, to, md.warehouse, 1};
    // This call takes its arguments by position as well: three values, empty texts up to a length
    // of 13, and a final 0, which makes 14.
    QVariantList colourSize{clerk, QString(), QStringLiteral("AAAAANR('00009',2)")};
    while (colourSize.size() < 13)
        colourSize << QString();
    colourSize << 0;
    const QVariantList virtualStock{clerk, QString(), 1, QString(), QString(), QStringLiteral("VirtualInventory"),
                                    QString(), QString(), QString(), QString(), 1, 0};
    // The same method serves both reports and tells them apart by the name in place 5. The
    // discount list therefore reuses the other list and changes only the period and the name.
    QVariantList discount = virtualStock;
    discount[3] = from;
    discount[4] = to;
    discount[5] = QStringLiteral("SalesDiscount");
    // Where a call stands both with and without its right, the arguments are the same, so the
    // refusal can only come from the right. The last four cases also show that 444 and 446 do not
    // stand in for each other, although they go through the same method.
    const QList<Case> cases{
        {"summary without 432", {{421, 1}, {431, 1}}, 3401, summary, true},
        {"summary with all three", {{421, 1}, {431, 1}, {432, 1}}, 3401, summary, false},
        {"distribution without 435", {{421, 1}}, 1102, distribution, true},
        {"distribution with 435", {{435, 1}}, 1102, distribution, false},
        {"colour/size distribution without 435", {{421, 1}}, 30033, colourSize, true},
        {"colour/size distribution with 435", {{435, 1}}, 30033, colourSize, false},
        {"movements without 435", {{421, 1}}, 1122, moves, true},
        {"virtual stock without 444", {{446, 1}}, 1155, virtualStock, true},
        {"virtual stock with 444", {{444, 1}}, 1155, virtualStock, false},
        {"sales discounts without 446", {{444, 1}}, 1155, discount, true},
        {"sales discounts with 446", {{446, 1}}, 1155, discount, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new operator for each case, "00090", "00091" and so on, so no case works with the
        // rights granted for another.
        const QString id = QStringLiteral("0009%1").arg(n++);
        ASSERT_NO_FATAL_FAILURE(addOperator(id, c.grants));
        // A session of its own, so that logging in as the new operator leaves the other two
        // sessions as they are.
        posttest::BillClient client(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(client.login(id, QStringLiteral("pw")));
        QVariantList args = c.args;
        args[0] = id;
        bool refused = false;
        // A refusal reaches the client as an exception. The result is kept in a flag and compared
        // after the block, so a call that should be refused and is not fails the test just like
        // the opposite.
        try {
            client.call(c.disp, args);
        } catch (const std::exception&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
    }
}

// The virtual stock per goods: the stock, what an unposted sale would take, and, without the
// "all goods" choice, only the goods a draft or an order moves.
TEST_F(StockMovement, TheVirtualStockListsStockAndDraftsOfTheGoodsADraftMoves)
{
    const QString g0 = md.goods[0], g1 = md.goods[1];
    send(112, md.supplier, md.warehouse, {}, {{g0, 10, 5, 50}, {g1, 4, 2.5, 10}, {oil, 6, 3, 18}}, day(1, 2));
    // Saved with 1 where the posted bills use 3, and never posted. The stock of goods 1 therefore
    // stays at 4, and the 2 of this sale appear only as draft quantity.
    const qint64 draft = bills->saveMaster(115, 1, md.customer, md.warehouse, 20); // kept as a draft
    ASSERT_GT(draft, 0);
    ASSERT_GE(bills->saveGoodsLine(draft, 115, md.customer, md.warehouse, {g1, 2, 10, 20}, nullptr, 1), 0);
    // Calls the report directly and not through the window. If the call fails the data set may not
    // be open, so the loop asks for Active() first and the result is then an empty map.
    const auto read = [](bool all) {
        TClientDataSet ds;
        TNamedReportArgs a;
        a.ReportName = QStringLiteral("VirtualInventory");
        a.ShowIndex = all ? 1 : 0;
        EXPECT_GE(SrvNamedReport(posttest::kAdmin, QString(), 1, a, AttachToServer(ds)), 0);
        QMap<QString, QPair<double, double>> rows; // goods -> stock, draft
        for (ds.First(); ds.Active() && !ds.Eof(); ds.Next())
            rows.insert(ds.FieldByName(QStringLiteral("SelfID")).AsString(),
                        {ds.FieldByName(QStringLiteral("Quantity")).AsFloat(), ds.FieldByName(QStringLiteral("DraftQuantity")).AsFloat()});
        return rows;
    };
    const QMap<QString, QPair<double, double>> moved = read(false);
    // Goods 1 is the only one on a draft, so it is the only row without the "all goods" choice. A
    // sale takes stock away, so its draft quantity is -2.
    EXPECT_EQ(moved.keys(), QStringList{g1});
    EXPECT_EQ(moved.value(g1), qMakePair(4.0, -2.0));
    const QMap<QString, QPair<double, double>> every = read(true);
    EXPECT_EQ(every.value(g0), qMakePair(10.0, 0.0));
    EXPECT_EQ(every.value(g1), qMakePair(4.0, -2.0));
    EXPECT_EQ(every.value(oil), qMakePair(6.0, 0.0));
    // The window as it opens: the one goods with its stock, its draft and what it can sell.
    QPointer<TfrmQueryOrderStockRep> w = ShowVirtualStock(444, QString());
    ASSERT_TRUE(w);
    const TStringExGrid* g = w->MainGrid;
    const auto cell = [g](const char* caption) {
        for (int c = 0; c < g->ColCount(); ++c)
            if (g->GridCol(c)->Caption() == QString::fromUtf8(caption))
                return g->Cells(c, 1);
        return QStringLiteral("no column");
    };
    EXPECT_EQ(g->LinkGrid()->Cells(2, 1).toLongLong() > 0, true);
    EXPECT_EQ(g->GetGridCell(0, 2), QString()) << "one goods only";
    // Stock 4 and draft -2 make 2 that can be sold, and the default formula reaches the same
    // result because there are no open orders.
    EXPECT_EQ(ParseFloat(cell("数量|当前库存")), 4);
    EXPECT_EQ(ParseFloat(cell("数量|草稿库存")), -2);
    EXPECT_EQ(ParseFloat(cell("数量|可售数量")), 2);
    EXPECT_EQ(ParseFloat(cell("数量|公式数量")), 2);
    // Every goods, first under the default formula and then under one of its own: each row's
    // formula result is the formula read with that row's four figures, though rows of the same
    // figures share one reading; each figure's footer is the sum of its column.
    w->cbxShowAll->setCurrentIndex(1);
    int found = -1, formula = -1;
    for (int c = 0; c < g->ColCount(); ++c)
        if (g->GridCol(c)->Caption() == moveText("数量|公式数量"))
            formula = c;
    // The order must match that of FormulaTerms(), because the loop below uses the same index for
    // a column and for the term it replaces.
    const char* terms[] = {"数量|当前库存", "数量|草稿库存", "数量|进货订货数量", "数量|销售订货未供数量"};
    int cols[4];
    for (int k = 0; k < 4; ++k) {
        cols[k] = -1;
        for (int c = 0; c < g->ColCount(); ++c)
            if (g->GridCol(c)->Caption() == moveText(terms[k]))
                cols[k] = c;
        ASSERT_GE(cols[k], 0) << terms[k];
    }
    ASSERT_GE(formula, 0);
    int rows = 0;
    for (const QString& own : {QString(), QStringLiteral("(当前库存 + 1) * 2 - 草稿库存 / 4 + 进货订货数量 - 销售订货数量")}) {
        // The empty text stands for the default formula, which the window has already computed.
        // One of its own is put into Formula first and the column is then computed again by hand.
        if (!own.isEmpty()) {
            w->Formula = own;
            w->ComputeFormulaColumn();
        }
        rows = 0;
        std::vector<double> sums(size_t(g->ColCount()), 0.0);
        for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r, ++rows) {
            // Builds the expected value independently: each term in the formula's text is replaced
            // by the figure shown in the row. For goods 1 the own formula becomes (4 + 1) * 2 - -2
            // / 4 + 0 - 0 = 10.5, so a negative figure has to be read correctly after a minus
            // sign.
            QString expr = own.isEmpty() ? TfrmQueryOrderStockRep::DefaultFormula() : own;
            for (int k = 0; k < 4; ++k)
                expr.replace(TfrmQueryOrderStockRep::FormulaTerms()[k], RoundByKindText(dkQuantity, ParseFloat(g->Cells(cols[k], r))));
            EXPECT_EQ(g->Cells(formula, r), RoundByKindText(dkQuantity, EvaluateFormula(expr))) << r;
            for (int c = 0; c < g->ColCount(); ++c)
                sums[size_t(c)] += ParseFloat(g->Cells(c, r));
            // Goods 1 is the only one with a draft of -2, so this marks its row. The value left
            // after the loop is used for the check of 10.5 below.
            if (ParseFloat(g->Cells(cols[1], r)) == -2)
                found = r;
        }
        for (int c : {cols[0], cols[1], formula})
            EXPECT_EQ(ParseFloat(g->GetColSumText(c)), sums[size_t(c)]) << own.toStdString() << " " << c;
    }
    EXPECT_GE(rows, 3);
    ASSERT_GT(found, 0);
    EXPECT_EQ(ParseFloat(g->Cells(formula, found)), 10.5) << "(4 + 1) * 2 + 2 / 4";
    w->close();
}

// Every goods of the whole list shows its server row: the texts trimmed, each figure rounded, the
// saleable quantity worked out from them, the footers the columns' sums; the goods asked for alone
// shows alone, and the warehouse columns find each goods' row.
TEST_F(StockMovement, TheVirtualStockShowsEveryGoodsRowItsFiguresAndTheirFooters)
{
    const QString g0 = md.goods[0], g1 = md.goods[1];
    send(112, md.supplier, md.warehouse, {}, {{g0, 10, 5, 50}, {g1, 4, 2.5, 10}, {oil, 6, 3, 18}}, day(1, 2));
    const qint64 draft = bills->saveMaster(115, 1, md.customer, md.warehouse, 20);
    ASSERT_GT(draft, 0);
    ASSERT_GE(bills->saveGoodsLine(draft, 115, md.customer, md.warehouse, {g1, 2, 10, 20}, nullptr, 1), 0);
    TClientDataSet ds;
    TNamedReportArgs a;
    a.ReportName = QStringLiteral("VirtualInventory");
    a.ShowIndex = 1;
    // The same report is read directly, so the grid can be compared with the server's own records.
    // Record number r must stand in grid row r, which needs both sides to ask for all goods.
    ASSERT_GE(SrvNamedReport(posttest::kAdmin, QString(), 1, a, AttachToServer(ds)), 0);
    QPointer<TfrmQueryOrderStockRep> w = ShowVirtualStock(444, QString());
    ASSERT_TRUE(w);
    w->cbxShowAll->setCurrentIndex(1);
    const TStringExGrid* g = w->MainGrid;
    const auto colIn = [](const TStringExGrid* grid, const char* caption) {
        for (int c = 0; c < grid->ColCount(); ++c)
            if (grid->GridCol(c)->Caption() == QString::fromUtf8(caption))
                return c;
        return -1;
    };
    const auto colOf = [&](const char* caption) { return colIn(g, caption); };
    const struct {
        const char* caption;
        const char* field;
    } texts[] = {{"商品编号", "CodeName"}, {"商品名称", "LongName"}, {"规格", "Standard"}, {"型号", "WareType"}, {"条码", "BarCode"}},
      figures[] = {{"数量|当前库存", "Quantity"}, {"数量|草稿库存", "DraftQuantity"}, {"数量|进货订货数量", "JExistQuantity"},
                   {"数量|销售订货未供数量", "XExistQuantity"}};
    const int saleable = colOf("数量|可售数量");
    ASSERT_GE(saleable, 0);
    std::vector<double> sums(4, 0.0);
    double saleableSum = 0;
    int r = 0, rowOfG0 = -1;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++r;
        SCOPED_TRACE(r);
        EXPECT_EQ(g->GetGridCell(0, r), QString::number(r));
        for (const auto& t : texts)
            EXPECT_EQ(g->Cells(colOf(t.caption), r), ds.FieldByName(QLatin1String(t.field)).AsString().trimmed()) << t.caption;
        double v[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = ds.FieldByName(QLatin1String(figures[k].field)).AsFloat();
            EXPECT_EQ(g->Cells(colOf(figures[k].caption), r), RoundByKindText(dkQuantity, v[k])) << figures[k].caption;
            // The footers add up what the rows show, so the rounded figures are summed here and
            // not the raw ones.
            sums[size_t(k)] += RoundByKind(dkQuantity, v[k]);
        }
        // Saleable is stock plus draft plus purchase orders less undelivered sales orders. It is
        // worked out from the unrounded figures and rounded once at the end. For goods 1 that is 4
        // - 2 + 0 - 0 = 2.
        EXPECT_EQ(g->Cells(saleable, r), RoundByKindText(dkQuantity, v[0] + v[1] + v[2] - v[3]));
        saleableSum += RoundByKind(dkQuantity, v[0] + v[1] + v[2] - v[3]);
        EXPECT_EQ(g->LinkGrid()->Cells(2, r), ds.FieldByName(QStringLiteral("IndexID")).AsString());
        if (ds.FieldByName(QStringLiteral("SelfID")).AsString() == g0)
            rowOfG0 = r;
    }
    EXPECT_GE(r, 3);
    EXPECT_EQ(g->GetGridCell(0, r + 1), QString()) << "no row past the list";
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(ParseFloat(g->GetColSumText(colOf(figures[k].caption))), sums[size_t(k)]) << figures[k].caption;
    EXPECT_DOUBLE_EQ(ParseFloat(g->GetColSumText(saleable)), saleableSum);
    // The warehouse columns: the stock of each goods in its warehouse on the goods' own row.
    w->tbDistributionClick();
    ASSERT_GT(rowOfG0, 0);
    bool tenInAWarehouse = false;
    for (int c = 0; c < g->ColCount(); ++c)
        if (g->GridCol(c)->Caption().startsWith(QStringLiteral("库存分布|")))
            tenInAWarehouse = tenInAWarehouse || ParseFloat(g->Cells(c, rowOfG0)) == 10;
    EXPECT_TRUE(tenInAWarehouse);
    w->close();
    // One goods asked for: its row alone.
    QPointer<TfrmQueryOrderStockRep> one = ShowVirtualStock(444, g1);
    ASSERT_TRUE(one);
    one->cbxShowAll->setCurrentIndex(1);
    EXPECT_EQ(ParseFloat(one->MainGrid->Cells(colIn(one->MainGrid, "数量|当前库存"), 1)), 4);
    EXPECT_EQ(ParseFloat(one->MainGrid->Cells(colIn(one->MainGrid, "数量|草稿库存"), 1)), -2);
    EXPECT_EQ(one->MainGrid->GetGridCell(0, 2), QString()) << "one goods only";
    one->close();
}

// The warehouse columns and the refresh rebuild the columns of a grid whose hidden reference
// columns stand moved to the end: every figure stays under its own caption, the reference columns
// hidden without their option and shown with it, and the refresh takes the warehouse columns away.
TEST_F(StockMovement, TheVirtualStockKeepsEachFigureUnderItsCaptionWhenItsColumnsAreRebuilt)
{
    const QString g0 = md.goods[0], g1 = md.goods[1];
    send(112, md.supplier, md.warehouse, {}, {{g0, 10, 5, 50}, {g1, 4, 2.5, 10}}, day(1, 2));
    // Moves 3 of goods 0 to the second warehouse. Its total stays 10, but the warehouse columns
    // then have two different figures, 7 and 3, so swapped columns would be noticed.
    send(136, {}, second, md.warehouse, {{g0, 3, 5, 15}}, day(1, 3));
    const qint64 draft = bills->saveMaster(115, 1, md.customer, md.warehouse, 20);
    ASSERT_GT(draft, 0);
    ASSERT_GE(bills->saveGoodsLine(draft, 115, md.customer, md.warehouse, {g1, 2, 10, 20}, nullptr, 1), 0);
    const char* const figures[] = {"数量|当前库存", "数量|草稿库存", "数量|可售数量", "数量|公式数量"};
    const char* const references[] = {"数量|当前参考库存", "数量|草稿参考库存", "数量|进货订货参考数量", "数量|销售订货未供参考数量"};
    // goods name -> stock, draft, saleable (stock + draft), the default formula (the same)
    const QMap<QString, QList<double>> expected{{moveText("商品1"), {10, 0, 10, 10}}, {moveText("商品2"), {4, -2, 2, 2}}};
    // The option belongs to the process and not to the window, so its value is remembered here and
    // put back after both runs.
    const bool referBefore = SysOption(24);
    for (const bool referOn : {false, true}) {
        SCOPED_TRACE(referOn ? "reference quantities on" : "reference quantities off");
        // Set before the window opens, so that the window builds its columns under the option
        // being tested.
        SetSysOption(24, referOn);
        QPointer<TfrmQueryOrderStockRep> w = ShowVirtualStock(444, QString());
        ASSERT_TRUE(w);
        w->cbxShowAll->setCurrentIndex(1);
        TStringExGrid* g = w->MainGrid;
        // What the user sees: the cell under the caption the header shows at that place.
        const auto shown = [g](const char* caption, int row) {
            const int pos = g->GetColByCaption(QString::fromUtf8(caption));
            return pos < 0 || g->GetColWidths(pos) <= 0 ? QStringLiteral("not shown") : g->Cells(pos, row);
        };
        // The same checks run after each step, so opening, adding the warehouse columns and
        // refreshing all have to leave the figures under their captions. The parameter is the
        // number of warehouse columns expected at that step.
        const auto check = [&](const char* step, int warehouseCols) {
            SCOPED_TRACE(step);
            // The oil's row selected: the rows looked at are painted dark on white.
            for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r)
                if (shown("商品名称", r) == moveText("机油"))
                    g->SetRow(r);
            int seen = 0;
            for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r) {
                const QString goods = shown("商品名称", r);
                if (!expected.contains(goods))
                    continue;
                ++seen;
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(shown(figures[k], r), RoundByKindText(dkQuantity, expected[goods][k])) << figures[k] << " " << r;
                    // and painted where the caption stands (a zero is painted blank)
                    if (expected[goods][k] != 0)
                        EXPECT_GT(gridalltexts::inkPixels(g, g->GetColByCaption(QString::fromUtf8(figures[k])), r), 0)
                            << figures[k] << " " << r;
                }
            }
            // Both goods with expected figures must have been met. Otherwise the loop could skip
            // every row and still pass.
            EXPECT_EQ(seen, 2);
            for (const char* c : references) {
                const int pos = g->GetColByCaption(QString::fromUtf8(c));
                ASSERT_GE(pos, 0) << c;
                EXPECT_EQ(g->GetColWidths(pos) > 0, referOn) << c;
            }
            int dist = 0;
            for (int c = 0; c < g->ColCount(); ++c)
                dist += g->GridCol(c)->Caption().startsWith(QStringLiteral("库存分布|")) ? 1 : 0;
            EXPECT_EQ(dist, warehouseCols);
            // The window has 16 columns of its own, counting the hidden reference columns. A
            // rebuild that drops or doubles one changes this number.
            EXPECT_EQ(g->ColCount(), 16 + warehouseCols);
        };
        check("as opened", 0);
        w->tbDistributionClick();
        ASSERT_GT(w->DistCount, 0);
        check("with the warehouse columns", w->DistCount);
        // The warehouse columns carry each goods' stock in its warehouse: 7 and 3 of the first.
        for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r)
            if (shown("商品名称", r) == moveText("商品1")) {
                QList<double> perWarehouse;
                for (const QString& name : {moveText("总仓"), moveText("分仓")})
                    perWarehouse << ParseFloat(g->Cells(g->GetColByCaption(QStringLiteral("库存分布|") + name), r));
                EXPECT_EQ(perWarehouse, (QList<double>{7, 3}));
            }
        w->RefreshMessage();
        check("refreshed", 0);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SetSysOption(24, referBefore);
}

// The sales discount window: a row per goods sold in the period with its figures, its share of
// all discounted sales and of the profit, and footers that add up the rows.
TEST_F(StockMovement, TheSalesDiscountShowsEachSoldGoodsWithItsSharesAndTotals)
{
    const QString g0 = md.goods[0], g1 = md.goods[1];
    const QMap<QString, double> costPrice{{g0, 5}, {g1, 2.5}};
    send(112, md.supplier, md.warehouse, {}, {{g0, 10, 5, 50}, {g1, 4, 2.5, 10}}, day(1, 2));
    // Goods 0 is sold on two bills, so its lines have to be merged into one row: quantity 4,
    // amount 30 + 9 = 39, price 39 / 4 = 9.75, tax 3.9 + 1.17 = 5.07, cost 4 * 5 = 20 and profit
    // 19.
    QList<GoodsLine> sold{{g0, 3, 10, 30, 3.9}, {g1, 2, 4, 8}, {g0, 1, 9, 9, 1.17}};
    for (GoodsLine& l : sold)
        l.costPrice = costPrice.value(l.ware);
    send(115, md.customer, md.warehouse, {}, {sold[0], sold[1]}, day(2, 1));
    send(115, md.customer, md.warehouse, {}, {sold[2]}, day(2, 2));
    struct Row {
        double qty = 0, amount = 0, tax = 0, cost = 0;
        double profit() const { return amount - cost; }
    };
    QMap<QString, Row> want; // by goods ID, the order of the rows
    Row total;
    // Adds each line to the row of its goods and to the total in one pass. The map creates a
    // zeroed row the first time a goods occurs.
    for (const GoodsLine& l : sold)
        for (Row* r : {&want[l.ware], &total}) {
            r->qty += l.qty;
            r->amount += l.amount;
            r->tax += l.tax;
            r->cost += l.qty * l.costPrice;
        }
    AnswerDialogs answers{md.warehouse, day(1, 1), QDate::currentDate().toString(Qt::ISODate)};
    QPointer<TfrmQueryOrderStockRep> w = ShowSaleDiscountStat(446, QString());
    ASSERT_TRUE(w);
    TStringExGrid* g = w->MainGrid;
    // A missing caption is reported as a failure here. Column 0 is returned only because the
    // lambda has to give a number.
    const auto col = [g](const char* caption) {
        for (int c = 0; c < g->ColCount(); ++c)
            if (g->GridCol(c)->Caption() == QString::fromUtf8(caption))
                return c;
        ADD_FAILURE() << caption;
        return 0;
    };
    const auto amount = [](double v) { return RoundByKindText(dkAmount, v); };
    // A share is the part of the whole in percent, formatted as an amount and followed by the
    // full-width percent sign. Of the sales of 39 + 8 = 47, goods 0 has 39 / 47, about 82.98; of
    // the profit of 19 + 3 = 22 it has 19 / 22, about 86.36.
    const auto share = [&](double part, double whole) { return amount(part / whole * 100) + moveText("％"); };
    int r = 0;
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        ++r;
        SCOPED_TRACE(r);
        const Row& x = *it;
        EXPECT_EQ(g->GetGridCell(0, r), QString::number(r));
        EXPECT_EQ(g->GetGridCell(1, r), store::scalar(db->handle(), QStringLiteral("SELECT CodeName FROM AAAAAFT WHERE SelfID = ?"), {it.key()}).toString());
        EXPECT_EQ(ParseFloat(g->Cells(col("销售数据|数量"), r)), x.qty);
        EXPECT_EQ(g->Cells(col("销售数据|金额"), r), amount(x.amount));
        EXPECT_EQ(g->Cells(col("销售数据|单价"), r), RoundByKindText(dkPrice, x.amount / x.qty));
        EXPECT_EQ(g->Cells(col("销售数据|折后金额"), r), amount(x.amount)) << "no discount given";
        EXPECT_EQ(ParseFloat(g->Cells(col("销售数据|折扣额"), r)), 0);
        EXPECT_EQ(g->Cells(col("销售数据|税额"), r), amount(x.tax));
        EXPECT_EQ(g->Cells(col("销售数据|价税合计"), r), amount(x.amount + x.tax));
        EXPECT_EQ(g->Cells(col("销售数据|成本"), r), amount(x.cost));
        EXPECT_EQ(g->Cells(col("销售数据|利润"), r), amount(x.profit()));
        EXPECT_EQ(g->Cells(col("销售数据|销售比重"), r), share(x.amount, total.amount));
        EXPECT_EQ(g->Cells(col("销售数据|利润比重"), r), share(x.profit(), total.profit()));
    }
    EXPECT_EQ(g->GetGridCell(0, r + 1), QString()) << "only the goods sold";
    const struct {
        const char* caption;
        double sum;
    } footers[] = {{"销售数据|数量", total.qty},
                   {"销售数据|金额", total.amount},
                   {"销售数据|折后金额", total.amount},
                   {"销售数据|价税合计", total.amount + total.tax}};
    // Compared within a small tolerance, because the expected sums are added up as doubles while
    // the footer is read back from text.
    for (const auto& f : footers)
        EXPECT_NEAR(ParseFloat(g->GetColSumText(col(f.caption))), f.sum, 1e-9) << f.caption;
    // Prices, tax, cost and profit are figures of a price kind: no total under them.
    for (const char* caption : {"销售数据|单价", "销售数据|税额", "销售数据|成本", "销售数据|利润"})
        EXPECT_EQ(g->GetColSumText(col(caption)), QString()) << caption;
    w->close();
}

} // namespace

namespace {

// The windows of the menu items, opened as the main window's commands open them.
TEST_F(StockMovement, MenuItemsOpenTheirWindows)
{
    ASSERT_NO_FATAL_FAILURE(postBills());
    QMap<QString, std::function<void()>> items;
    // The registration hands each menu item's name and its open function to this callback. They
    // are only collected here, so each case can run one item without the main window.
    RegisterStockQueryMenus([&](const QString& name, std::function<void()> open) { items.insert(name, std::move(open)); });
    struct Case {
        const char* item;
        const char* title; // the window's caption up to "【"
        int rows;          // grid rows with a row number
    };
    // The 5 rows of the summary are goods 0, goods 1 and the oil in the main warehouse and goods 0
    // and the oil in the second. The virtual stock has none because each bill of this test is
    // posted and no draft remains.
    const QList<Case> cases{
        {"menu_bz_64", "商品库存分布表", 3},      // two goods and the class at the root
        {"menu_bz_48", "商品进销存变动表", 3},
        {"menu_bz_724", "出入库分类汇总表", 5},   // per warehouse and goods with stock or movements
        {"menu_bz_240", "虚拟库存状况", 0},       // only goods with drafts or open orders
        {"menu_bz_59", "销售折扣统计", 1},        // the one goods sold and returned in the year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        AnswerDialogs answers{md.warehouse, day(1, 1), QDate::currentDate().toString(Qt::ISODate)};
        // A name that was not registered gives an empty function, and calling it throws, so a
        // missing menu item fails the test.
        items[QLatin1String(c.item)]();
        QList<TfrmBaseQueryForm*> shown;
        // The open function returns no window, so it is looked for among the visible top-level
        // widgets. Exactly one may be found, which is why each case closes its window and sends
        // the deferred deletes before the next one begins.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TfrmBaseQueryForm*>(top); w && w->isVisible())
                shown << w;
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->windowTitle().section(moveText("【"), 0, 0), moveText(c.title));
        int rows = 0;
        while (rows + 1 < shown[0]->MainGrid->RowCount() && !shown[0]->MainGrid->GetGridCell(0, rows + 1).isEmpty())
            ++rows;
        EXPECT_EQ(rows, c.rows);
        shown[0]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

namespace {

// The filter dialog's pages by mode, its hidden edits, and the department an operator without
// right 591 must give.
TEST_F(StockMovement, TheFilterDialogPagesAndTheDepartmentRule)
{
    struct PageCase {
        int mode;
        QList<int> visible;
        int current;
    };
    // Modes 2, 4 and 5 show the single page one place below their number in the cases of 2, and
    // pages 2 and 3 for 4 and 5. Modes 1 and 3 both show page 0 and differ only in EditK, while
    // mode 7 shows all four pages and starts on the first.
    for (const PageCase& c : QList<PageCase>{{1, {0}, 0}, {2, {1}, 1}, {3, {0}, 0}, {4, {2}, 2}, {5, {3}, 3}, {7, {0, 1, 2, 3}, 0}}) {
        SCOPED_TRACE(c.mode);
        TfrmFilterSelectType dlg;
        dlg.Setup(QLatin1Char('P'), QLatin1Char('B'), c.mode);
        QList<int> visible;
        for (int i = 0; i < dlg.PageControl1->count(); ++i)
            if (dlg.PageControl1->isTabVisible(i))
                visible << i;
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(dlg.PageControl1->currentIndex(), c.current);
        // isHidden() and not isVisible(): the dialog itself is never shown, so its edits would all
        // count as not visible. isHidden() tells whether the edit was hidden explicitly.
        EXPECT_TRUE(dlg.EditP->isHidden()) << "hidden kind P";
        EXPECT_FALSE(dlg.EditP1->isHidden());
        EXPECT_EQ(dlg.EditK->isHidden(), c.mode == 3);
    }
    struct RuleCase {
        bool right591;
        QString department;
        bool accepted;
    };
    for (const RuleCase& c : QList<RuleCase>{{true, {}, true}, {false, {}, false}, {false, moveText("销售部"), true}}) {
        SCOPED_TRACE(c.right591);
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = QString(8000, QLatin1Char('0'));
        // Index 591 * 7 = 4137 is permission 1 of right 591, by the same layout that addOperator
        // writes.
        if (c.right591)
            LoginContext().RightsText[591 * 7] = QLatin1Char('1');
        TfrmFilterSelectType dlg;
        dlg.Setup(QLatin1Char('P'), QLatin1Char('B'), 1);
        dlg.EditD->setText(c.department);
        // Set directly while the goods edit stays empty. An accepted OK must clear it, so a goods
        // chosen earlier does not go on filtering after the user has emptied the edit.
        dlg.Slots[TfrmFilterSelectType::sGoods] = md.goods[0];
        // Confirms the message shown when the department is missing, so the refused case can
        // finish. The dialog is not run modally, so the result is read from OKFlag.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        dlg.OkActionExecute();
        EXPECT_EQ(dlg.OKFlag, c.accepted);
        // An edit left empty clears its condition.
        if (c.accepted)
            EXPECT_TRUE(dlg.Slots[TfrmFilterSelectType::sGoods].isEmpty());
    }
    LoginContext().UserID = QStringLiteral("00000");
}

// The virtual stock formula: only numbers and the four operators pass, a division by zero fails.
TEST_F(StockMovement, FormulaCheck)
{
    struct Case {
        const char* text;
        bool valid;
        double value;
    };
    // A rejected formula evaluates to 0, the same value that " 0 / 1" gives correctly, so the two
    // can only be told apart by ComputeFormula's result. By the usual precedence (10 + 2) * 3 - 4
    // / 2 is 36 - 2 = 34.
    for (const Case& c : QList<Case>{{"10 + 2 * 3", true, 16}, {"(10 + 2) * 3 - 4 / 2", true, 34}, {" 0 / 1", true, 0},
                                     {"10 / 0", false, 0}, {"10 + abc", false, 0}, {"1; 2", false, 0}, {"(1 + 2", false, 0}}) {
        SCOPED_TRACE(c.text);
        double v = -1;
        EXPECT_EQ(ComputeFormula(QString::fromUtf8(c.text), v), c.valid);
        EXPECT_DOUBLE_EQ(EvaluateFormula(QString::fromUtf8(c.text)), c.value);
    }
}

// The distribution's rows made when first read show what the rows written at once show, over
// classes and goods, rounding halves, negatives, a zero quantity with an amount (no average),
// an infinite value, each zero filter, a class and the whole tree, with the link grid's IDs.
TEST(StockDistributionFill, CellsMadeWhenFirstReadReadAsTheRowsWrittenAtOnce)
{
    // Held by a shared pointer, which the fill takes as well: cells made only when they are read
    // need the table after the fill has returned.
    auto table = std::make_shared<TDistributionTable>();
    table->ValueNames = {moveText("总仓"), moveText("分仓"), moveText("合计数量"), moveText("成本均价"), moveText("合计金额"),
                         moveText("合计参考数量")};
    // Indexes into ValueNames, and so into each row's Values: total quantity, average cost and
    // total amount. The average's place is 0 in the rows below.
    table->QtyCol = 2;
    table->AvgCol = 3;
    table->AmountCol = 4;
    using Row = TDistributionTable::Row;
    auto row = [](const char* id, const char* parent, int nodeSum, std::vector<double> v) {
        Row r;
        r.SelfID = QString::fromLatin1(id);
        r.ParentID = QString::fromLatin1(parent);
        r.CodeName = QStringLiteral("C-") + r.SelfID.right(3);
        r.LongName = moveText("机油滤清器 ") + r.SelfID;
        r.Standard = QStringLiteral("5W-30");
        r.BarCode = QStringLiteral("6901234567892");
        r.PriceRetail = 2.675;
        r.IntoPrice = -0.125;
        r.NodeSum = nodeSum;
        r.Values = std::move(v);
        return r;
    };
    table->Rows = {
        row("00001", "00000", 2, {3.00005, -1, 2.00005, 0, 7.125, 0}),
        row("0000100001", "00001", 0, {1.23455, 0, 1.23455, 0, 2.675, 0.5}),
        row("0000100002", "00001", 0, {0, 0, 0, 0, 12.5, 0}), // an amount without a quantity
        row("0000100003", "00001", 0, {1.77, -1, 0.77, 0, -3.3, -0.00005}),
        row("00002", "00000", 1, {0, 0, 0, 0, 0, 0}),
        row("0000200001", "00002", 0, {qInf(), 0, qInf(), 0, 1, 0}),
    };
    struct Case {
        int zeroFilter;
        bool classMode;
        const char* classId;
    };
    // Covers the root and a class as a level, the whole tree and one class as a list, and the zero
    // filters 1 and 2, so both fills have to choose the same rows in the same order before their
    // cells are compared.
    for (const Case& c : {Case{0, true, "00000"}, Case{0, true, "00001"}, Case{0, false, "00000"}, Case{1, false, "00000"},
                          Case{2, false, "00000"}, Case{2, true, "00001"}, Case{0, false, "00002"}}) {
        SCOPED_TRACE(std::to_string(c.zeroFilter) + (c.classMode ? " class " : " list ") + c.classId);
        TStringExGrid grid;
        // Switched on before the columns and rows are set up, so that the IDs behind the rows are
        // filled in and compared too.
        grid.SetCreateLinkGrid(true);
        SetupDistributionColumns(grid, *table);
        // The final false writes all the cells at once, so none may be pending. This is the
        // reference for the second fill.
        const int eager = FillDistributionRows(grid, table, c.zeroFilter, c.classMode, QString::fromLatin1(c.classId), false);
        EXPECT_EQ(grid.Store().PendingCells(), 0);
        // Copied out before the same grid is filled again, because the second fill replaces the
        // rows.
        const QStringList written = gridalltexts::allTexts(grid, true);
        const int lazy = FillDistributionRows(grid, table, c.zeroFilter, c.classMode, QString::fromLatin1(c.classId));
        EXPECT_EQ(lazy, eager);
        // Checked before the texts are compared, since reading a cell makes it. A case that leaves
        // no rows has nothing pending, so it is left out.
        if (lazy > 0)
            EXPECT_GT(grid.Store().PendingCells(), 0);
        EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(grid, true), written), "");
    }
}

} // namespace
