// Payment from several accounts: the multi-account dialog against the accounts of an
// in-process server, the split shown in the trading bill's header, and a sale posted from two
// accounts that moves both balances.
#include "bills/trade/tests/TradeFixture.h"
#include "bills/trade/uBillMultiPayMode.h"
#include "controls/grid/InplaceEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace tradetest;

namespace {

// One data row of a pay grid as plain text: columns 1, 2 and 3 in that order. Comparison is
// textual, so an amount of "50" does not equal "50.0", and a default PayRow stands for a blank
// row.
struct PayRow {
    QString id, amount, name;
    bool operator==(const PayRow&) const = default;
};

// Lets GoogleTest print the rows of a failed list comparison as text instead of a dump of bytes.
std::ostream& operator<<(std::ostream& os, const PayRow& r)
{
    return os << '{' << r.id.toStdString() << ' ' << r.amount.toStdString() << ' ' << r.name.toStdString() << '}';
}

// Data rows of a pay grid; the link grid must hold the same SelfID.
QList<PayRow> payRows(const TStringExGrid& g)
{
    QList<PayRow> rows;
    // Row 0 is the heading, so a grid with RowCount 1 gives an empty list.
    for (int r = 1; r < g.RowCount(); ++r) {
        // The check is non-fatal on purpose of the return value: a mismatch fails the test, but
        // the whole list is still built and the caller's own comparison runs too.
        EXPECT_EQ(g.LinkGrid()->Cells(1, r), g.Cells(1, r)) << "row " << r;
        rows << PayRow{g.Cells(1, r), g.Cells(2, r), g.Cells(3, r)};
    }
    return rows;
}

// Some tests hand the fixture's own grid straight to EditBillMultiPay, others go through a trading
// bill that has its own. In the pay grid column 1 is the SelfID, 2 the amount and 3 the name; the
// dialog's grid has the amount in column 3, so the two must not be mixed up.
class MultiPayTest : public TradeFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside startTrade only returns from startTrade; this wrapper ends SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0032")));
        grid = std::make_unique<TStringExGrid>();
        grid->SetColCount(4);
        // Needed before any row is written: setPayRow and payRows both go through LinkGrid().
        grid->SetCreateLinkGrid(true);
    }
    void TearDown() override
    {
        // The grid goes first, before the base fixture takes down what startTrade set up.
        grid.reset();
        TradeFixture::TearDown();
    }

    // The leaf accounts under the given classes, in SelfID order, as the server holds them.
    QList<PayRow> leafAccounts(const QStringList& classes)
    {
        QStringList like;
        // A class code is a prefix of the codes below it: 0000100004% matches 000010000400501. It
        // also matches the class itself, which is how cash, a class without children, gets into
        // the list.
        for (const QString& c : classes)
            like << QStringLiteral("SelfID LIKE '%1%'").arg(c);
        QList<PayRow> rows;
        // NodeSum = 0 keeps accounts without children. The SelfID order matters: the tests take it
        // that element i of this list is row i + 1 of the dialog and of the filled pay grid.
        store::Stmt st(db->handle(), QStringLiteral("SELECT SelfID, LongName FROM AAAAAAC WHERE (%1) AND NodeSum = 0 "
                                                    "AND deleted = 0 ORDER BY SelfID")
                                         .arg(like.join(QStringLiteral(" OR "))));
        while (st.step())
            rows << PayRow{st.text(0), QString(), st.text(1)};
        return rows;
    }

    void setPayRow(int r, const QString& id, const QString& amount, const QString& name)
    {
        // The grid only grows here, so filling a low row never cuts off rows that are already
        // there.
        if (grid->RowCount() <= r)
            grid->SetRowCount(r + 1);
        // The SelfID goes into both grids, because payRows fails on any row where they differ.
        grid->SetCells(1, r, id);
        grid->LinkGrid()->SetCells(1, r, id);
        grid->SetCells(2, r, amount);
        grid->SetCells(3, r, name);
    }

    // Answers the dialog: amounts by listed row (1-based, empty text clears), then 确定.
    static TModalHook confirmWith(QMap<int, QString> amounts)
    {
        // The map is captured by value, since the hook runs later, when the dialog opens, and the
        // caller's temporary map may be gone by then.
        return [amounts](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillMultiPayMode*>(&d);
            ASSERT_TRUE(dlg);
            // Rows missing from the map are left as the dialog filled them, so a step can change
            // one account and rely on the amounts already held for the others.
            for (auto it = amounts.begin(); it != amounts.end(); ++it)
                dlg->MainGrid->SetCells(3, it.key(), it.value());
            dlg->bbYes->click();
        };
    }

    std::unique_ptr<TStringExGrid> grid;
    // Serves both as a class prefix for leafAccounts and as the SelfID of the cash account itself.
    const QString cash = QStringLiteral("0000100003");
};

TEST_F(MultiPayTest, AccountConditionNamesTheClassesOfEachKind)
{
    // Each condition is a prefix test: the first len(code) characters of SelfID must equal the
    // code, so accounts below the class match along with the class.
    const QString c = QStringLiteral("left(SelfID,len('0000100003'))='0000100003'");
    const QString b = QStringLiteral("left(SelfID,len('0000100004'))='0000100004'");
    const QString r = QStringLiteral("left(SelfID,len('0000200007'))='0000200007'");
    const QString p = QStringLiteral("left(SelfID,len('0000100011'))='0000100011'");
    const struct {
        int kind;
        QString filter;
    } cases[] = {
        {0, "(" + c + " or " + b + ")"},
        {1, "(" + r + ")"},
        {2, "(" + p + ")"},
        {3, "(" + c + " or " + b + " or " + r + ")"},
        {4, "(" + c + " or " + b + " or " + p + ")"},
        {5, QString()},
        {-1, QString()},
    };
    // Kinds 3 and 4 are kind 0 widened by one class each. Kinds outside 0 to 4, here 5 and -1,
    // give an empty condition.
    for (const auto& k : cases)
        EXPECT_EQ(GetPayAccountFilter(k.kind), k.filter) << k.kind;
}

TEST_F(MultiPayTest, NotShownListsEveryAllowedAccountKeepingTheAmountsHeld)
{
    // The expected list is read from the database rather than written out, so it follows the
    // seeded accounts; at least three are needed for the held one to have neighbours on both
    // sides.
    QList<PayRow> expected = leafAccounts({cash, QStringLiteral("0000100004")});
    ASSERT_GE(expected.size(), 3);
    // The pay grid holds the second listed account: its amount is kept, the rest listed empty.
    setPayRow(1, expected[1].id, QStringLiteral("50"), expected[1].name);
    expected[1].amount = QStringLiteral("50");
    // With the third argument false no dialog comes up, so no hook is installed, and the call
    // fills the grid by itself. The account held in row 1 must move to row 2, its place in SelfID
    // order.
    ASSERT_TRUE(EditBillMultiPay(0, true, false, *grid));
    // The heading, one row for each account and one blank row at the end: 5 accounts would give 7
    // rows.
    EXPECT_EQ(grid->RowCount(), expected.size() + 2);
    expected << PayRow{};
    EXPECT_EQ(payRows(*grid), expected);
}

TEST_F(MultiPayTest, ConfirmedAmountsDecideWhichAccountsStay)
{
    const QList<PayRow> accounts = leafAccounts({cash, QStringLiteral("0000100004")});
    const int n = int(accounts.size());
    ASSERT_GE(n, 3);
    // An amount on the first account alone cuts the grid to the heading and that row. An amount on
    // the second or third keeps the full listing with its blank last row, n + 2 in all, even where
    // other accounts are empty. With no amounts only the heading is left.
    const struct {
        const char* name;
        QMap<int, QString> amounts;
        int rowCount;
    } cases[] = {
        {"first only", {{1, "80"}, {2, ""}}, 2},
        {"third only", {{2, ""}, {3, "30"}}, n + 2},
        {"the held amount kept", {}, n + 2},
        {"first beside the held one", {{1, "80"}}, n + 2},
        {"none", {{2, ""}}, 1},
    };
    for (const auto& c : cases) {
        // The cases share one grid, so each starts from a cleared grid with a single data row.
        grid->ClearAllRows();
        grid->SetRowCount(2);
        // Held before: the second account with 15, shown in the dialog unless the case types over it.
        setPayRow(1, accounts[1].id, QStringLiteral("15"), accounts[1].name);
        QMap<int, QString> amounts = c.amounts;
        // The same map feeds the dialog and the expected rows, so the held 15 has to be in it;
        // otherwise amounts.value(2) would expect an empty amount for the second account.
        if (!amounts.contains(2))
            amounts[2] = QStringLiteral("15");
        {
            ScopedModalHook hook(confirmWith(amounts));
            ASSERT_TRUE(EditBillMultiPay(0, true, true, *grid)) << c.name;
        }
        ASSERT_EQ(grid->RowCount(), c.rowCount) << c.name;
        QList<PayRow> expected;
        // There are rowCount - 1 data rows, but at most n of them are accounts. For rowCount = n +
        // 2 the loop stops at n and the blank row is added after it; for 1 it does not run.
        for (int i = 0; i < c.rowCount - 1 && i < n; ++i) {
            PayRow row = accounts[i];
            row.amount = amounts.value(i + 1);
            expected << row;
        }
        if (c.rowCount == n + 2)
            expected << PayRow{};
        EXPECT_EQ(payRows(*grid), expected) << c.name;
        // Rows dropped from the split do not come back when the grid grows again.
        grid->SetRowCount(n + 2);
        // Only the shortened grids are checked here: when rowCount is n + 2 the loop has nothing
        // to do. The link grid is looked at too, as a stale SelfID there would attach an amount to
        // a dropped account.
        for (int r = c.rowCount; r <= n; ++r)
            EXPECT_TRUE(grid->Cells(1, r).isEmpty() && grid->LinkGrid()->Cells(1, r).isEmpty()) << c.name << r;
    }
}

TEST_F(MultiPayTest, AmountStillBeingTypedCountsOnConfirm)
{
    // Unlike confirmWith, which writes the cell, this leaves the text in the open cell editor
    // only. click() does not move the focus, so the dialog itself has to take over the pending 25
    // when it is confirmed.
    ScopedModalHook hook([](QDialog& d) {
        auto* dlg = qobject_cast<TfrmBillMultiPayMode*>(&d);
        ASSERT_TRUE(dlg);
        TStringExGrid* g = dlg->MainGrid;
        g->setFocus();
        // The cell is made current before the editor is opened, so that the text belongs to the
        // amount of the first listed account.
        g->SetRow(1);
        g->SetCol(3);
        g->ShowEditor();
        ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
        g->InplaceEditor()->setText(QStringLiteral("25"));
        dlg->bbYes->click();
    });
    ASSERT_TRUE(EditBillMultiPay(0, true, true, *grid));
    // An amount on the first account alone leaves the heading and one row.
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("25"));
}

TEST_F(MultiPayTest, CancelledOrViewOnlyDialogLeavesThePayGridAlone)
{
    setPayRow(1, cash, QStringLiteral("50"), QStringLiteral("现金"));
    const int rows = grid->RowCount();
    for (bool editable : {true, false}) {
        // Both are read inside the hook, because isVisible() on a button is true only while its
        // window is shown.
        bool yesShown = true, readOnly = false;
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillMultiPayMode*>(&d);
            ASSERT_TRUE(dlg);
            yesShown = dlg->bbYes->isVisible();
            readOnly = dlg->MainGrid->ReadOnly();
            // A value the pay grid does not hold, so anything copied back after the cancel would
            // show up in the comparison below.
            dlg->MainGrid->SetCells(3, 1, QStringLiteral("99"));
            dlg->bbCancel->click();
        });
        EXPECT_FALSE(EditBillMultiPay(3, editable, true, *grid)) << editable;
        EXPECT_EQ(yesShown, editable);
        EXPECT_EQ(readOnly, !editable);
        EXPECT_EQ(grid->RowCount(), rows);
        // value(0) gives a blank PayRow when the list is empty, so a wrongly emptied grid fails
        // the comparison instead of stopping on an index check.
        EXPECT_EQ(payRows(*grid).value(0), (PayRow{cash, "50", "现金"})) << editable;
    }
}

TEST_F(MultiPayTest, KindWithoutClassesListsNoAccounts)
{
    setPayRow(1, cash, QStringLiteral("50"), QStringLiteral("现金"));
    // Kind 7 selects no class, so the listing is empty and only the heading and the blank row
    // remain. The cash row held before is dropped with its 50, as it is not among the listed
    // accounts.
    ASSERT_TRUE(EditBillMultiPay(7, true, false, *grid));
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(payRows(*grid), (QList<PayRow>{PayRow{}}));
}

// The bill's header follows the split: several accounts show the pseudo account with the sum,
// one puts that account back into the single-account edits, none empties them.
TEST_F(MultiPayTest, BillHeaderFollowsTheNumberOfAccountsUsed)
{
    TfrmBillSellBuy* f = open(115);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->sbMultiPay);
    // isHidden() tells whether the button itself was hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(f->sbMultiPay->isHidden());
    f->Label_PayAccountClick(); // cash
    f->Money_edit->setText(QStringLiteral("70"));
    const QString alipay = QStringLiteral("000010000400501");
    // The rows are looked up by SelfID, since their place depends on the accounts seeded. 0 is the
    // heading row and so means not found.
    int cashRow = 0, alipayRow = 0;
    QStringList shown;
    {
        ScopedModalHook find([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillMultiPayMode*>(&d);
            ASSERT_TRUE(dlg);
            for (int r = 1; r <= dlg->AccountCount(); ++r) {
                const QString id = dlg->MainGrid->LinkGrid()->Cells(1, r);
                // Joins SelfID and amount so that one lookup checks both; an account listed
                // without an amount ends in the equals sign.
                shown << id + QLatin1Char('=') + dlg->MainGrid->Cells(3, r);
                cashRow = id == cash ? r : cashRow;
                alipayRow = id == alipay ? r : alipayRow;
            }
            dlg->bbCancel->click();
        });
        f->sbMultiPayClick();
    }
    ASSERT_GT(cashRow, 0);
    ASSERT_GT(alipayRow, 0);
    // The single account's amount is offered; the sales side includes advance receipts.
    EXPECT_TRUE(shown.contains(cash + QStringLiteral("=70"))) << shown.join(' ').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("0000200007="))) << shown.join(' ').toStdString();
    EXPECT_FALSE(f->MultiPay) << "a cancelled dialog changes nothing";
    EXPECT_EQ(f->AccountID, cash);

    // The steps run on one bill and build on each other. The first gives 60 + 40.5 = 100.5; the
    // second clears cash only, so 40.5 on the other account must have been kept from the first;
    // the third clears that one too.
    const struct {
        const char* name;
        QMap<int, QString> amounts;
        bool multi;
        QString account, accountText, money;
    } steps[] = {
        {"two accounts", {{cashRow, "60"}, {alipayRow, "40.5"}}, true, "00001Multi", "现金银行多账户", "100.5"},
        {"all but one removed", {{cashRow, ""}}, false, alipay, "支付宝", "40.5"},
        {"none left", {{alipayRow, ""}}, false, QString(), QString(), QString()},
    };
    for (const auto& s : steps) {
        ScopedModalHook hook(confirmWith(s.amounts));
        f->sbMultiPayClick();
        EXPECT_EQ(f->MultiPay, s.multi) << s.name;
        EXPECT_EQ(f->AccountID, s.account) << s.name;
        EXPECT_EQ(f->Account_edit->text(), s.accountText) << s.name;
        EXPECT_EQ(f->Money_edit->text(), s.money) << s.name;
        // While a split is in force the single-account edits only display it, so they are locked,
        // and they open again once one account or none is left.
        EXPECT_EQ(f->Account_edit->isEnabled(), !s.multi) << s.name;
        EXPECT_EQ(f->Money_edit->isEnabled(), !s.multi) << s.name;
    }
}

TEST_F(MultiPayTest, SalePaidFromTwoAccountsMovesBothBalancesAndLoadsBackSplit)
{
    db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, "
                            "WareOrder) VALUES ('00001', '%1', '%2', '', 100, 800, 8, 1)")
                 .arg(goods[0], warehouse));
    const QString alipay = QStringLiteral("000010000400501");
    auto balance = [&](const QString& account) {
        // IFNULL turns the sum over no rows into 0, so an account without a record counts as a
        // zero balance.
        return one(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAC WHERE SelfID = '%1'").arg(account)).toDouble();
    };
    auto companyBalance = [&](const QString& account) {
        return one(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAA WHERE CompanyID = '00001' AND AccountID = '%1'")
                       .arg(account))
            .toDouble();
    };
    // These balances are compared by difference, so seeded amounts do not matter. The company
    // balances are compared as they stand and rely on starting at zero.
    const double cashBefore = balance(cash), alipayBefore = balance(alipay);

    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    // 10 at 15 makes 150, which the split below covers exactly with 90 and 60; the stock of 100 is
    // ample.
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("15"));
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillMultiPayMode*>(&d);
            ASSERT_TRUE(dlg);
            for (int r = 1; r <= dlg->AccountCount(); ++r) {
                const QString id = dlg->MainGrid->LinkGrid()->Cells(1, r);
                if (id == cash)
                    dlg->MainGrid->SetCells(3, r, QStringLiteral("90"));
                if (id == alipay)
                    dlg->MainGrid->SetCells(3, r, QStringLiteral("60"));
            }
            dlg->bbYes->click();
        });
        f->sbMultiPayClick();
    }
    ASSERT_TRUE(f->MultiPay);
    EXPECT_DOUBLE_EQ(GetMultiPayAmount(*f, alipay), 60);
    // An account that was listed but given no amount counts as 0.
    EXPECT_DOUBLE_EQ(GetMultiPayAmount(*f, QStringLiteral("0000200007")), 0);
    // No replies are prepared, because this post is expected to go through without a single
    // message.
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    // MAX over no rows is NULL and converts to 0, so the assertion after it catches a sale that
    // was not posted.
    const int billId = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    ASSERT_GT(billId, 0);
    EXPECT_DOUBLE_EQ(balance(cash) - cashBefore, 90);
    EXPECT_DOUBLE_EQ(balance(alipay) - alipayBefore, 60);
    EXPECT_DOUBLE_EQ(companyBalance(cash), 90);
    EXPECT_DOUBLE_EQ(companyBalance(alipay), 60);
    // Nothing of the 150 is left owing.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT IFNULL(SUM(ReceiveSumTo), 0) FROM AAAAABW WHERE ClientID = '%1'").arg(customer))
                         .toDouble(),
                     0);

    // Opened again, the posted bill shows the split and keeps both accounts in its pay grid.
    TfrmBillSellBuy* g = OpenSellBuyBill(115, billId, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(g);
    // This window did not come from open(), so it is added to the fixture's list by hand; the
    // QPointer turns null if the window is deleted earlier.
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_TRUE(g->MultiPay);
    EXPECT_EQ(g->AccountID, QStringLiteral("00001Multi"));
    EXPECT_EQ(g->Account_edit->text(), QStringLiteral("现金银行多账户"));
    EXPECT_EQ(g->Money_edit->text(), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(GetMultiPayAmount(*g, cash), 90);
    EXPECT_DOUBLE_EQ(GetMultiPayAmount(*g, alipay), 60);
    EXPECT_GT(g->CashPayRow, 0);
}

} // namespace

namespace {

// Of a split, only the part taken from the customer's advance receipt is held against the
// advance the customer has.
TEST_F(MultiPayTest, OnlyTheAdvancePartOfASplitIsHeldAgainstTheCustomersAdvance)
{
    db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, "
                            "WareOrder) VALUES ('00001', '%1', '%2', '', 100, 800, 8, 1)")
                 .arg(goods[0], warehouse));
    db->exec(QStringLiteral("INSERT INTO AAAAABW (ClientID, CompanyID, PreReceiveSumTo) VALUES ('%1', '00001', 20)")
                 .arg(customer));
    const QString advance = QStringLiteral("0000200007");
    // The order counts, as both bills draw on the same advance of 20. The first split is 100 cash
    // and 10 advance: checking its whole 110 against 20 would refuse it, checking the 10 alone
    // lets it through. The second asks for 30 with 10 left.
    const struct {
        const char* advancePart;
        const char* refusal; // null: the bill is posted
    } cases[] = {
        {"10", nullptr},
        // The first bill took 10 of the 20.
        {"30", "单据的预收金额[30]大于单位的预收余额[10]！"},
    };
    int posted = 0;
    for (const auto& c : cases) {
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("15"));
        {
            ScopedModalHook hook([&](QDialog& d) {
                auto* dlg = qobject_cast<TfrmBillMultiPayMode*>(&d);
                ASSERT_TRUE(dlg);
                for (int r = 1; r <= dlg->AccountCount(); ++r) {
                    const QString id = dlg->MainGrid->LinkGrid()->Cells(1, r);
                    if (id == cash)
                        dlg->MainGrid->SetCells(3, r, QStringLiteral("100"));
                    if (id == advance)
                        dlg->MainGrid->SetCells(3, r, QString::fromUtf8(c.advancePart));
                }
                dlg->bbYes->click();
            });
            f->sbMultiPayClick();
        }
        ASSERT_TRUE(f->MultiPay) << c.advancePart;
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        if (c.refusal) {
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.refusal)}) << c.advancePart;
        } else {
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
            ++posted;
        }
        // Counted after each case, so a refused bill must leave the number of posted sales
        // unchanged.
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt(), posted)
            << c.advancePart;
    }
}

} // namespace
