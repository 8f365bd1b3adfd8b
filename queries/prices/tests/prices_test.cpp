// The price windows: the formulas and margins as tables, the server's price listing, writes and
// tracking rows, and both windows driven through the in-process server.
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/prices/PriceDialogs.h"
#include "queries/prices/PriceFormulas.h"
#include "queries/prices/uQueryWareCustomerPrice.h"
#include "queries/prices/uQueryWarePriceManage.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace {

// Each tuple is target slot, base code, operator code and operand text; slots left out keep the
// defaults of TExpParms. As the cases below use them, base 1 is the purchase price, 2 the cost, 3
// the retail price and 4 preset 1, while operators 0 to 3 add, subtract, multiply and divide.
TExpParms formulas(std::initializer_list<std::tuple<int, int, int, const char*>> list)
{
    TExpParms p;
    for (const auto& [pos, base, op, value] : list) {
        p.Bases[size_t(pos)] = quint8(base);
        p.Operators[size_t(pos)] = quint8(op);
        p.Values[size_t(pos)] = QString::fromUtf8(value);
    }
    return p;
}

// Fills the two source prices and the first two targets, retail in slot 0 and preset 1 in slot 1.
// The other texts stay as TPriceRowTexts creates them.
TPriceRowTexts rowOf(const char* into, const char* cost, const char* retail, const char* preset1)
{
    TPriceRowTexts t;
    t.intoPrice = QString::fromUtf8(into);
    t.costPrice = QString::fromUtf8(cost);
    t.targets[0] = QString::fromUtf8(retail);
    t.targets[1] = QString::fromUtf8(preset1);
    return t;
}

// Slots are worked out in ascending order, so a later formula can start from a result of the same
// run. A result that can't be computed or falls below zero makes the whole call return false.
TEST(PriceFormulas, TargetsInOrderWithTheNewBases)
{
    // First row traced: 10 * 1.3 = 13 for retail, then 13 * 0.9 = 11.7 for preset 1, and the
    // wholesale margin is (11.7 - 10) / 11.7 = 14.53 percent. In the second row retail is the old
    // preset 5 + 1 = 6, preset 1 is the cost 3 * 2 = 6, and the margin is (6 - 3) / 6 = 50.
    struct Case {
        const char* name;
        TExpParms parms;
        TPriceRowTexts row;
        bool valid;
        const char *retail, *preset1, *margin;
    } cases[] = {
        {"retail from purchase, preset 1 from the new retail", formulas({{0, 1, 2, "1.3"}, {1, 3, 2, "0.9"}}),
         rowOf("10", "10", "0", "0"), true, "13", "11.7", "14.53"},
        {"retail from the old preset 1", formulas({{0, 4, 0, "1"}, {1, 2, 2, "2"}}), rowOf("0", "3", "0", "5"), true, "6",
         "6", "50"},
        {"division by zero", formulas({{0, 1, 3, "0"}}), rowOf("10", "10", "1", "1"), false, "1", "1", ""},
        {"below zero", formulas({{7, 2, 1, "5"}}), rowOf("0", "3", "1", "1"), false, "1", "1", ""},
        {"no formula keeps the text", formulas({}), rowOf("0", "3", "7.50", "x"), true, "7.50", "x", ""},
        {"more decimals than the price's", formulas({{0, 1, 3, "3"}}), rowOf("10", "0", "0", "0"), true, "3.3333", "0", ""},
    };
    // The reference is not const because ApplyPriceFormulas writes the new texts and the margin
    // into the row itself.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<double, 15> written{};
        EXPECT_EQ(ApplyPriceFormulas(QStringLiteral("G1"), c.row, true, c.parms,
                                     [&](const QString&, const std::array<double, 15>& p) {
                                         written = p;
                                         return true;
                                     }),
                  c.valid);
        // For a rejected row the return value is the whole check; the texts are compared for
        // accepted rows.
        if (!c.valid)
            continue;
        EXPECT_EQ(c.row.targets[0].toStdString(), std::string(c.retail));
        EXPECT_EQ(c.row.targets[1].toStdString(), std::string(c.preset1));
        EXPECT_EQ(c.row.wholesaleMargin.toStdString(), std::string(c.margin));
    }
    // The unrounded value goes to the server and serves later formulas.
    std::array<double, 15> written{};
    TPriceRowTexts row = rowOf("10", "0", "0", "0");
    // Retail is 10 / 3 and preset 1 is that result times 3. Had the displayed 3.3333 been carried
    // on, preset 1 would be 9.9999 and miss the tolerance of 1e-9 below.
    ApplyPriceFormulas(QStringLiteral("G1"), row, true, formulas({{0, 1, 3, "3"}, {1, 3, 2, "3"}}),
                       [&](const QString&, const std::array<double, 15>& p) {
                           written = p;
                           return true;
                       });
    EXPECT_NEAR(written[0], 10.0 / 3, 1e-12);
    EXPECT_NEAR(written[1], 10.0, 1e-9);
    // The minimum from the cost: 8 - 5 = 3 is valid.
    TPriceRowTexts eight = rowOf("0", "8", "0", "0");
    // Slot 7 takes the cost less 5. The earlier case with cost 3 gave -2 and was refused. The
    // empty callback works here because the flag before the formulas is false.
    EXPECT_TRUE(ApplyPriceFormulas(QStringLiteral("G1"), eight, false, formulas({{7, 2, 1, "5"}}), {}));
    EXPECT_EQ(eight.targets[7], QStringLiteral("3"));
    // The margin is taken on the selling price, (12.5 - 10) / 12.5 = 20 percent. A selling price
    // of 0 would divide by zero, so it yields the fixed text 0.00.
    EXPECT_EQ(MarginPercent(0, 10), QStringLiteral("0.00"));
    EXPECT_EQ(MarginPercent(12.5, 10), QStringLiteral("20"));
}

// An account set with a goods class of two goods in stock, one of them with a changed purchase
// price, and a partner.
class PricesTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Login comes first because the seeding below uses the database that it opens. The macro
        // ends SetUp if a fatal check inside the helper fails.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0091"), QStringLiteral("物价")));
        InstallMessageForms();
        dm->IsOnline = true;
        // The stock rows give the unit costs the window tests rely on: 40 / 4 = 10 for P1 and 10 /
        // 2 = 5 for P2. P1 has a purchase price of 8 after 7, whereas P2 has 5 with a previous
        // price of 0, which counts as no previous price.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "UPDATE AAAAAFT SET NodeSum = 1 WHERE SelfID = '00000';"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) VALUES ('00001', '00000', 'C1', '机油类', 2, 1);"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, PriceRetail, prepPrice1, IntoPrice, IntoPriceHis, UnitName0) "
            "VALUES ('0000100001', '00001', 'P1', '机油', 0, 2, 12.5, 11, 8, 7, '桶'), "
            "('0000100002', '00001', 'P2', '滤芯', 0, 2, 0, 0, 5, 0, '个');"
            "INSERT INTO AAAAAEY (WareID, StockID, CompanyID, Quantity, SumTo) VALUES ('0000100001', '00001', '00001', 4, 40), "
            "('0000100002', '00001', '00001', 2, 10);"
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName) VALUES ('00031', '00000', 'K1', '福州车行');")));
    }
    void TearDown() override
    {
        stopClient();
    }
    // Builds the positional argument list of call 1120, so the order and the number of fillers
    // matter: 4 leading values, 6 empty texts, retail, 10 values of 1.5, 2 empty texts, 8 values
    // of 2.0 and a final 0, which makes 32. The different fillers let a test see which group a
    // stored column came from.
    QVariantList warePrices(const QString& mode, const QString& goods, double retail)
    {
        QVariantList a{QStringLiteral("00000"), QStringLiteral("00001"), mode, goods};
        for (int i = 0; i < 6; ++i)
            a << QString();
        a << retail;
        for (int i = 0; i < 10; ++i)
            a << 1.5; // preset 1-6, purchase prices
        a << QString() << QString();
        for (int i = 0; i < 8; ++i)
            a << 2.0;
        a << 0;
        return a;
    }
    // Opens the price management window on `choice` (a SelfID) with `act` answering dialogs.
    QPointer<TfrmQueryWarePriceManage> openManage(const QString& choice)
    {
        // The hook has to exist before ShowWarePriceManage runs, since the class selection is a
        // modal dialog opened inside that call and nobody is there to answer it.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
                ycb::TBaseRecord rec;
                rec.SelfID = choice;
                // The record is handed over directly instead of being clicked in the list. Picked
                // and Chosen are filled before accept() ends the dialog.
                pick->Picked = {rec};
                pick->Chosen = true;
                pick->accept();
            } else {
                // An unexpected dialog is cancelled, so the test goes on to a failed check instead
                // of waiting for input.
                d.reject();
            }
        });
        ScopedMessageAnswers answers;
        // The QPointer turns null when the window is destroyed, so a test can check it after
        // closing without touching a dead object.
        QPointer<TfrmQueryWarePriceManage> w = ShowWarePriceManage(521, QString());
        // The texts are copied out while the scoped recorder still exists; the first window test
        // prints them when the window did not open.
        messages = answers.texts();
        return w;
    }
    // As a fixture member it is constructed before SetUp and destroyed after TearDown, so it
    // covers both login and client shutdown.
    testsupport::ScopedHome home;
    QStringList messages;
};

TEST_F(PricesTest, ServerListsWritesAndRefuses)
{
    const auto call = [&](int id, const QVariantList& args) { return ResultCode(CallServer(id, args)); };
    // Mode W stores the purchase price as well. Writing 1.5 over 8 moves the 8 into IntoPriceHis,
    // where it replaces the seeded 7; MemberPrice5 shows the 2.0 of the second filler group.
    EXPECT_EQ(call(1120, warePrices(QStringLiteral("W"), QStringLiteral("0000100001"), 20)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail || '|' || prepPrice6 || '|' || IntoPrice || '|' || IntoPriceHis || '|' || "
                                    "MemberPrice5 FROM AAAAAFT WHERE SelfID = '0000100001'"))
                  .toString(),
              QStringLiteral("20.0|1.5|1.5|8.0|2.0"));
    // Formula results keep the purchase prices.
    EXPECT_EQ(call(1120, warePrices(QStringLiteral("B"), QStringLiteral("0000100002"), 9)), 0);
    // The list carried 1.5 for the purchase price too, yet mode B leaves the seeded 5 in place and
    // takes the retail price.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail || '|' || IntoPrice FROM AAAAAFT WHERE SelfID = '0000100002'")).toString(),
              QStringLiteral("9.0|5.0"));
    // A refused call returns a negative code. The rows cover a class in place of goods, an ID that
    // isn't in the table, and prices beyond either end of the accepted range.
    struct Refusal {
        const char* name;
        QVariantList args;
    } refusals[] = {
        {"a class", warePrices(QStringLiteral("W"), QStringLiteral("00001"), 1)},
        {"unknown goods", warePrices(QStringLiteral("W"), QStringLiteral("9999"), 1)},
        {"negative price", warePrices(QStringLiteral("W"), QStringLiteral("0000100001"), -1)},
        {"too large", warePrices(QStringLiteral("B"), QStringLiteral("0000100001"), 1e15)},
    };
    for (const Refusal& r : refusals)
        EXPECT_LT(call(1120, r.args), 0) << r.name;
    // The last two refusals aimed at this goods, so the 20 from the first write shows that neither
    // of them stored a price.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail FROM AAAAAFT WHERE SelfID = '0000100001'")).toDouble(), 20.0);
    // Marks on tracking rows, and tracking rows added for a class and a partner.
    const QVariantList add{QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("00001"), QStringLiteral("00031"),
                           QString(), 0};
    // The class ID stands for the two goods below it, and the result counts goods: 2 on the first
    // call and 0 on the second, because the rows for this partner exist by then.
    EXPECT_EQ(call(1031, add), 2);
    EXPECT_EQ(call(1031, add), 0);
    // Two goods have four rows, that is two rows per goods for one partner, and the repeated call
    // has not doubled them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_PriceTrack")).toInt(), 4);
}

TEST_F(PricesTest, ManagementWindowListsMarginsEditsAndGenerates)
{
    // Choosing the class opens its goods directly, with P1 in row 1 and P2 in row 2; row 0 is the
    // heading.
    QPointer<TfrmQueryWarePriceManage> w = openManage(QStringLiteral("00001"));
    ASSERT_TRUE(w) << messages.join('|').toStdString();
    TStringExGrid* g = w->MainGrid;
    ASSERT_EQ(g->GetGridCell(1, 1), QStringLiteral("P1"));
    EXPECT_EQ(g->GetGridCell(16, 1), QStringLiteral("10"));    // cost 40 / 4
    EXPECT_EQ(g->GetGridCell(27, 1), QStringLiteral("1"));     // 8 - 7
    EXPECT_EQ(g->GetGridCell(27, 2), QStringLiteral("0"));     // no previous purchase price
    EXPECT_EQ(g->GetGridCell(30, 1), QStringLiteral("20"));    // (12.5 - 10) / 12.5
    EXPECT_EQ(g->GetGridCell(30, 2), QStringLiteral("0.00"));  // retail 0
    EXPECT_EQ(g->GetGridCell(32, 1), QStringLiteral("桶"));
    // The purchase-price change filter keeps P1 only.
    w->cbxFiltrate->setCurrentIndex(1);
    // The combo box alone does not reload the grid here; the refresh applies the filter. P1
    // changed from 7 to 8, while P2 has nothing to compare with and drops out.
    w->RefreshMessage();
    EXPECT_EQ(g->GetGridCell(1, 1), QStringLiteral("P1"));
    EXPECT_TRUE(g->GetGridCell(1, 2).isEmpty());
    w->cbxFiltrate->setCurrentIndex(0);
    // The margin filter: retail margins strictly between 0 and 30 keep P1 (20) and drop P2 (0).
    w->MarginKind = QLatin1Char('R');
    w->MarginMin = 0;
    w->MarginMax = 30;
    w->RefreshMessage();
    EXPECT_EQ(g->GetGridCell(1, 1), QStringLiteral("P1"));
    EXPECT_TRUE(g->GetGridCell(1, 2).isEmpty());
    // A null kind switches the margin filter off whatever bounds remain, and the refresh brings
    // both goods back.
    w->MarginKind = QChar();
    w->RefreshMessage();

    // Import: rows found by barcode, code or name; unknown goods skipped.
    const QList<QStringList> sheet{{"商品编号", "商品名称", "零售价", "市场价"},
                                   {"P2", "", "6.6", ""},
                                   {"", "机油", "30", "31"},
                                   {"NOPE", "", "1", ""}};
    // P2 is matched by its code and 机油 by its name, since its code cell is empty. NOPE matches
    // nothing and is left out of the count, so three data rows give 2.
    EXPECT_EQ(w->ImportPriceRows(sheet), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceRetail FROM AAAAAFT WHERE SelfID = '0000100002'")).toDouble(), 6.6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemberPrice5 FROM AAAAAFT WHERE SelfID = '0000100001'")).toDouble(), 31.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemberPrice5 FROM AAAAAFT WHERE SelfID = '0000100002'")).toDouble(), 0.0);
    w->close();
}

TEST_F(PricesTest, ManagementWindowWalksClassesAndClosesWhenNothingIsChosen)
{
    QPointer<TfrmQueryWarePriceManage> w = openManage(QStringLiteral("00000"));
    ASSERT_TRUE(w);
    TStringExGrid* g = w->MainGrid;
    // From the root the grid lists classes, and the arrow after the row number marks a row that
    // can be opened.
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("1 ↓"));
    // OpenRow works on the current row, so the selection has to be set first.
    g->SetRow(1);
    w->OpenRow();
    w->RefreshMessage();
    EXPECT_EQ(w->ClassLevel, 2);
    EXPECT_EQ(g->GetGridCell(1, 2), QStringLiteral("P2"));
    w->ClassUp();
    w->RefreshMessage();
    EXPECT_EQ(w->ClassLevel, 1);
    EXPECT_EQ(g->GetGridCell(2, 1), QStringLiteral("机油类"));
    // Going up from the top level is harmless: the level stays at 1 instead of dropping to 0.
    w->ClassUp();
    EXPECT_EQ(w->ClassLevel, 1);
    w->close();

    // With the selection cancelled there is nothing to list, and the function returns null instead
    // of an empty window.
    ScopedModalHook cancel([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(ShowWarePriceManage(521, QString()));
}

TEST_F(PricesTest, TrackingWindowListsEditsMarksAndDeletes)
{
    // P1 has a row for each side, 1 for purchase and 2 for sale, while P2 has a sale row alone.
    // The window joins the sides of one goods and partner into one line, so three stored rows show
    // as two.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO SRV_PriceTrack (WareID, ClientID, UnitID, Side, Quantity, Price, Discount, Date) VALUES "
        "('0000100001', '00031', '', 1, 3, 8, 9.5, '2026-12-01'), ('0000100001', '00031', '', 2, 2, 12, 9, '2026-12-02'), "
        "('0000100002', '00031', '', 2, 1, 6, 10, '2026-12-03');")));
    QStringList titles;
    // One hook answers the whole test: the selection is accepted unchanged, the entry dialog gets
    // a new sale price and sale discount, and message boxes are confirmed. It must outlive the
    // later edit and delete steps, which open dialogs too.
    ScopedModalHook hook([&](QDialog& d) {
        titles << d.windowTitle();
        if (auto* s = qobject_cast<TfrmSelectCustomerPrice*>(&d)) {
            s->btnOK->click();
        } else if (auto* e = qobject_cast<TfrmEditIniStockWare*>(&d)) {
            e->MaskEdit2->setText(QStringLiteral("13.5"));
            e->MaskEdit4->setText(QStringLiteral("8.5"));
            e->btnOK->click();
        } else if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            box->OkBtn->click();
        } else {
            d.reject();
        }
    });
    QPointer<TfrmQueryWareCustomerPrice> w = ShowWareCustomerPrice(522, QString(), QString());
    ASSERT_TRUE(w);
    TStringExGrid* g = w->MainGrid;
    ASSERT_EQ(w->RowTotal(), 2);
    EXPECT_EQ(g->GetGridCell(3, 1), QStringLiteral("P1"));
    EXPECT_EQ(g->GetGridCell(10, 1), QStringLiteral("8"));
    EXPECT_EQ(g->GetGridCell(11, 1), QStringLiteral("12"));
    // Both sides of P1 have a date; the line shows the one of the purchase row, not 2026-12-02
    // from the sale row.
    EXPECT_EQ(g->GetGridCell(14, 1), QStringLiteral("2026-12-01"));
    // Edited: the sale price and discount are the server's now, the purchase side unchanged.
    g->SetRow(1);
    w->EditPriceTrackRow();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price || '|' || Discount FROM SRV_PriceTrack WHERE WareID = '0000100001' AND Side = 2")).toString(),
              QStringLiteral("13.5|8.5"));
    // The filter on Side matters: an edit that wrote both rows would also have put 13.5 here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price FROM SRV_PriceTrack WHERE WareID = '0000100001' AND Side = 1")).toDouble(), 8.0);
    EXPECT_EQ(g->GetGridCell(11, 1), QStringLiteral("13.5"));
    // Marked, cleared.
    w->TogglePriceTrackMark(2);
    EXPECT_EQ(g->GetGridCell(16, 2), QStringLiteral("是"));
    // MAX over the mark is 1 as soon as one row is marked. After the clearing below, the same
    // query over the whole table must give 0, which proves that no mark is left.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(IsPrint) FROM SRV_PriceTrack WHERE WareID = '0000100002'")).toInt(), 1);
    w->tbClearClick();
    EXPECT_TRUE(g->GetGridCell(16, 2).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(IsPrint) FROM SRV_PriceTrack")).toInt(), 0);
    // The goods of a class deleted: only what the grid shows.
    w->DeleteRowsOf(1, QStringLiteral("00001"));
    EXPECT_EQ(w->RowTotal(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SRV_PriceTrack")).toInt(), 0);
    // The grid keeps its heading and one blank row even when nothing is left to list.
    EXPECT_GE(g->RowCount(), 2);
    w->close();
}

TEST(PriceDialogs, ConditionAndMarginAnswers)
{
    // The wide range and the equal bounds 0 and 0 pass. 50 to 20 is refused for its order, and -10
    // to -5 is refused although its bounds are in order.
    struct Case {
        const char *min, *max;
        bool wholesale, confirmed;
    } cases[] = {{"-10000", "10000", false, true}, {"50", "20", false, false}, {"-10", "-5", true, false}, {"0", "0", true, true}};
    for (const Case& c : cases) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<TfrmFilterGainQueryFrom*>(&d);
            ASSERT_TRUE(f);
            f->edtMinProfit->setText(QString::fromLatin1(c.min));
            f->edtMaxProfit->setText(QString::fromLatin1(c.max));
            (c.wholesale ? f->rbWholesale : f->rbRetail)->setChecked(true);
            f->btnOK->click();
        });
        QChar kind;
        double lo = 0, hi = 0;
        EXPECT_EQ(FilterGainRange(kind, lo, hi), c.confirmed) << c.min << ' ' << c.max;
        // The chosen kind comes back even when the range is refused, so a caller has to go by the
        // return value and not by the kind.
        EXPECT_EQ(kind, c.wholesale ? QLatin1Char('P') : QLatin1Char('R'));
    }
    // Cancelled without typing: eight empty texts replace the conditions.
    ScopedModalHook cancel([](QDialog& d) { d.reject(); });
    // Starts with a text in the first slot, so that the check after the cancelled dialog can tell
    // replaced conditions from untouched ones.
    TWareConditions c{QStringLiteral("old")};
    EXPECT_FALSE(SelectWareCondition(QStringLiteral("商品选择条件"), c));
    EXPECT_TRUE(c[0].isEmpty());
}

TEST(PriceDialogs, TrackingEntryChecks)
{
    // Discounts of 9.99 and 0.01 lie just inside the open range from 0 to 10, and the exact ends
    // 10 and 0 are refused. The last two rows fail on the price, once for its sign and once for
    // its size.
    struct Case {
        const char *buy, *sell, *buyDiscount, *sellDiscount;
        bool accepted;
        QString message;
    } cases[] = {
        {"1.2345", "5", "9.99", "0.01", true, {}},
        {"1", "5", "10", "5", false, QStringLiteral("折扣应该为数字，并且在0—10之间(不包含0和10)！")},
        {"1", "5", "0", "5", false, QStringLiteral("折扣应该为数字，并且在0—10之间(不包含0和10)！")},
        {"1", "-5", "5", "5", false, QStringLiteral("[期初数量]和[成本单价]不能为负数!")},
        {"1", "999999999", "5", "5", false, QStringLiteral("输入的数据太大, 超出系统允许范围!")},
    };
    InstallMessageForms();
    // The two kinds get different decimals on purpose: 1.2345 becomes 1.23 with two places and
    // would stay 1.2345 with four, so the result shows which setting was used.
    SetKindDecimals(1, 2);
    SetKindDecimals(2, 4);
    for (const Case& c : cases) {
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            // The message box opens while btnOK->click() further down is still running, so this
            // hook is entered a second time from inside itself. The early return keeps the box
            // away from the entry dialog's branch.
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                shown << box->Text();
                box->OkBtn->click();
                return;
            }
            auto* e = qobject_cast<TfrmEditIniStockWare*>(&d);
            ASSERT_TRUE(e);
            e->MaskEdit1->setText(QString::fromLatin1(c.buy));
            e->MaskEdit2->setText(QString::fromLatin1(c.sell));
            e->MaskEdit3->setText(QString::fromLatin1(c.buyDiscount));
            e->MaskEdit4->setText(QString::fromLatin1(c.sellDiscount));
            e->btnOK->click();
            // A refused entry leaves the dialog open, and it must be rejected here or its modal
            // loop would go on waiting.
            if (e->isVisible())
                e->reject();
        });
        QString unit;
        double buy = 0, sell = 0, bd = 0, sd = 0;
        EXPECT_EQ(EditPriceTrackEntry(QLatin1Char('C'), unit, buy, sell, bd, sd), c.accepted) << c.buy << ' ' << c.sell;
        // value(0) gives an empty string when no box appeared, which matches the empty message of
        // the accepted row.
        EXPECT_EQ(shown.value(0), c.message);
        if (c.accepted)
            EXPECT_NEAR(buy, 1.23, 1e-9) << "the purchase price with the quantity decimals";
    }
    // The decimals are shared settings that outlive this test, so they are put back for the tests
    // that follow.
    ResetKindDecimals();
}

} // namespace
