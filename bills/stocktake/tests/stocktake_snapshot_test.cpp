// The snapshot check as a user works it: 开始盘点准备 freezes the warehouse's stock, stock-taking
// bills are entered against it, 自动盘盈盘亏 lists them and 处理盘点单 makes the loss and overflow
// bills of their differences, which post in the stock adjustment window; the history lists the
// processed bill and 重盘 sets it back.
#include "bills/stock/tests/StockFixture.h"
#include "bills/stocktake/StocktakePick.h"
#include "bills/stocktake/uAutoCheckProfitLoss.h"
#include "bills/stocktake/uCreateProfitLossOption.h"
#include "bills/stocktake/uFilterAutoCheckProfitLoss.h"
#include "bills/stocktake/uFilterStockCheckPrepare.h"
#include "masterdata/select/uSelectBasic.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace stocktest;

namespace {

// Drives the real dialogs and list windows through modal hooks, comparing message texts, listed
// rows and resulting stock with literal values. SetUp receives the opening stock, prepare freezes
// it, enterCount stores a count through the server calls, openList shows the open or processed
// bills, and postDraft saves a generated bill. The order matters: a count is compared with the
// snapshot taken before it, and stock is read after both drafts are posted. The second test holds
// the two refusals, with no snapshot and with no difference.
class SnapshotCheckTest : public StockFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startStock(QStringLiteral("TovraSE0061")));
        InstallSelectBasic();
        ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    }
    void TearDown() override
    {
        // QPointer turns null when its window has already been destroyed, so the delete is then a
        // no-op. The windows go before the base TearDown, while what the fixture set up is still
        // there.
        for (QPointer<TfrmAutoCheckProfitLoss>& w : lists)
            delete w.data();
        StockFixture::TearDown();
    }

    // Pickers answer with their first row (the main warehouse).
    static bool answerPicker(QDialog& d)
    {
        // Returns false for any other dialog, so a hook can try this first and then handle its own
        // dialog type. Row 1 is the first data row, as row 0 holds the headings.
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            s->MainGrid->SetRow(1);
            QTest::keyClick(s->MainGrid, Qt::Key_Return);
            return true;
        }
        return false;
    }

    // The preparation dialog: the warehouse picked unless `pick` is false, then 确定 or 清空.
    QStringList prepare(bool take, bool pick = true)
    {
        // Filled inside the hook, which runs while ShowStockCheckPrepare is still on the stack, so
        // the texts are complete when that call returns.
        QStringList seen;
        ScopedModalHook hook([&](QDialog& d) {
            if (answerPicker(d))
                return;
            if (auto* p = qobject_cast<TfrmFilterStockCheckPrepare*>(&d)) {
                // The button opens the picker as a nested modal dialog, which re-enters this same
                // hook and is answered by answerPicker before click returns.
                if (pick)
                    p->stock_edit->Button->click();
                // Two answers cover the longest path, a confirmation followed by a result message.
                // A refusal for a missing warehouse uses just one.
                ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
                (take ? p->bbYes : p->bbClear)->click();
                seen = answers.texts();
                // A refused request leaves the dialog open, so it is cancelled here to let the
                // modal call end.
                if (p->isVisible())
                    p->bbCancel->click();
            }
        });
        ShowStockCheckPrepare();
        return seen;
    }

    // A stock-taking bill as its form stores it.
    void enterCount(const QList<std::pair<int, double>>& counted)
    {
        // Parameters are passed by position: unset slots stay 0, and slot 59 is left null because
        // the server returns the new bill's id there.
        QVariantList m(60, 0);
        m[0] = GetUserID();
        m[1] = GetCompanyID();
        m[3] = QDate::currentDate().toString(Qt::ISODate);
        m[6] = 300;
        m[12] = warehouse;
        m[20] = QStringLiteral("F");
        m[59] = QVariant();
        const qint64 id = CallServer(1006, m).value(59).toLongLong();
        ASSERT_GT(id, 0);
        // Each pair is an index into goods and the counted quantity, so {0, 7} stores a count of 7
        // for goods[0]. The lines hang on the bill through the id in slot 2.
        for (const auto& [g, q] : counted) {
            QVariantList a(72, 0);
            a[0] = GetUserID();
            a[1] = GetCompanyID();
            a[2] = id;
            a[3] = QStringLiteral("0000100001");
            a[4] = QString();
            a[6] = warehouse;
            a[8] = goods[g];
            a[9] = QString();
            a[11] = q;
            a[29] = QDate::currentDate().toString(Qt::ISODate);
            a[30] = 1001;
            a[35] = QString();
            a[36] = 7;
            a[37] = 300;
            a[41] = 1.0;
            a[70] = QVariant();
            a[71] = QVariant();
            // Slot 71 carries the line's result, where 0 is success. An ASSERT leaves just this
            // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
            ASSERT_EQ(CallServer(1007, a).value(71).toLongLong(), 0);
        }
    }

    // The list opened from its menu entry, the filter answered with the main warehouse.
    TfrmAutoCheckProfitLoss* openList(int mode)
    {
        ScopedModalHook hook([](QDialog& d) {
            if (answerPicker(d))
                return;
            if (auto* f = qobject_cast<TfrmFilterAutoCheckProfitLoss*>(&d)) {
                f->stock_edit->Button->click();
                f->bbYes->click();
            }
        });
        TfrmAutoCheckProfitLoss* w = ShowAutoCheckProfitLoss(mode == 0 ? 490 : 491, QString(), mode);
        // Registered for TearDown, since the list window outlives this call. The result may be
        // null, which callers must check.
        if (w)
            lists << QPointer<TfrmAutoCheckProfitLoss>(w);
        return w;
    }
    static int listed(TfrmAutoCheckProfitLoss& w)
    {
        int n = 0;
        // Data starts at row 1 and the first row without a BillID ends the count, so blank filler
        // rows are not counted. With BillIDs in rows 1 and 2 of a five-row grid the result is 2.
        while (n + 1 < w.MainGrid->RowCount() && !w.RowLinkAt(n + 1, QStringLiteral("BillID")).isEmpty())
            ++n;
        return n;
    }
    void postDraft(int billType)
    {
        // Takes the newest draft of the type. IFNULL turns an empty result into 0, which the next
        // assertion rejects.
        const int id = one(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG WHERE BillType = %1 AND Draft = 1").arg(billType)).toInt();
        ASSERT_GT(id, 0) << billType;
        TfrmBillStockChange* f = openStock(billType, id, QLatin1Char('B'), QLatin1Char('E'));
        ASSERT_TRUE(f);
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        // Saving must raise no message at all; an unexpected one is printed in the failure text.
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }

    QList<QPointer<TfrmAutoCheckProfitLoss>> lists;
};

TEST_F(SnapshotCheckTest, PreparedCountedProcessedAndPosted)
{
    EXPECT_EQ(prepare(true, false), QStringList{QStringLiteral("盘点仓库必须录入！")});
    EXPECT_EQ(prepare(true), (QStringList{QStringLiteral("确定从今天开始做盘点数据备份吗？"), QStringLiteral("盘点数据备份成功，可以开始录入盘点单据了！")}));
    ASSERT_NO_FATAL_FAILURE(enterCount({{0, 7}, {1, 23}}));
    // Once a count exists the snapshot can no longer be cleared, so the confirmation is followed
    // by a refusal and the snapshot stays for the steps below.
    EXPECT_EQ(prepare(false), (QStringList{QStringLiteral("确定清空当前仓库的盘点数据准备吗？"), QStringLiteral("此仓库已录入盘点单据，录入盘点单后不允许再重新准备！")}));

    TfrmAutoCheckProfitLoss* w = openList(0);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("自动盘盈盘亏查询"));
    EXPECT_EQ(w->StartDate, QStringLiteral("1900-01-01")) << "the open list asks only for the check date";
    ASSERT_EQ(listed(*w), 1);
    {
        QStringList seen;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* o = qobject_cast<TfrmCreateProfitLossOption*>(&d)) {
                EXPECT_EQ(o->stock_edit->text(), QStringLiteral("总仓"));
                ScopedMessageAnswers answers;
                o->bbCreateBill->click();
                seen = answers.texts();
            }
        });
        // The option dialog runs modally inside trigger, so the hook has filled seen before the
        // next line reads it.
        w->ToolItem(QStringLiteral("tbDraft"))->trigger();
        EXPECT_EQ(seen, QStringList{QStringLiteral("恭喜，盘点单生成报损报溢单成功，并清空了旧的盘点准备库存！")});
    }
    // Lets events still queued run first, so the grid is read after any pending update.
    QApplication::processEvents();
    EXPECT_EQ(listed(*w), 0) << "the processed bill leaves the open list";

    // Type 133 is the loss bill and 134 the overflow bill. Goods 0 falls to its count of 7 and
    // goods 1 rises to 23 through these postings.
    ASSERT_NO_FATAL_FAILURE(postDraft(133));
    ASSERT_NO_FATAL_FAILURE(postDraft(134));
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 7);
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, 23);
    EXPECT_DOUBLE_EQ(stockOf(2, warehouse).qty, 5) << "a partial check leaves what was not counted";

    // The history shows the bill with its tags; 重盘 sets it back to the open list.
    TfrmAutoCheckProfitLoss* history = openList(1);
    ASSERT_TRUE(history);
    ASSERT_EQ(listed(*history), 1);
    EXPECT_EQ(history->RowLinkAt(1, QStringLiteral("LoseBillTag")), QStringLiteral("1"));
    EXPECT_EQ(history->RowLinkAt(1, QStringLiteral("SpillBillTag")), QStringLiteral("1"));
    // The action works on the selected bill, so the row has to be set before it is triggered.
    history->MainGrid->SetRow(1);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        history->ToolItem(QStringLiteral("tbCommit"))->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("确定要把选中盘点单恢复到未处理状态吗？")});
    }
    EXPECT_EQ(listed(*history), 0);
}

TEST_F(SnapshotCheckTest, GeneratingRefusesWithoutSnapshotOrDifference)
{
    // The count of 10 equals the book stock of goods 0, so the second case finds no difference
    // once a snapshot exists.
    ASSERT_NO_FATAL_FAILURE(enterCount({{0, 10}}));
    struct Case {
        bool prepared;
        QString message;
    };
    // The cases run in this order on the same data: the first needs a warehouse without a
    // snapshot, and the second then creates one.
    for (const Case& k : QList<Case>{
             {false, QStringLiteral("仓库：[总仓]没有做盘点准备(库存备份)，不能生成报损报溢单，请先做盘点准备！")},
             {true, QStringLiteral("盘点数和库存数相同，没有生成报损报溢单，可选择全部盘点重新生成！")}}) {
        if (k.prepared) {
            // Marks the first pass's bill as abolished before preparing, because a warehouse with
            // a count entered refuses a new preparation. The count is then entered again, after
            // the snapshot.
            db->exec(QStringLiteral("UPDATE AAAAABJ SET Abolish = 'T' WHERE BillType = 300"));
            prepare(true);
            ASSERT_NO_FATAL_FAILURE(enterCount({{0, 10}}));
        }
        QStringList seen;
        bool stillOpen = false;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* o = qobject_cast<TfrmCreateProfitLossOption*>(&d)) {
                ScopedMessageAnswers answers;
                o->bbCreateBill->click();
                seen = answers.texts();
                // Visibility is read inside the hook, while the dialog is still running; a refusal
                // must leave it open so that the options can be changed.
                stillOpen = o->isVisible();
            }
        });
        EXPECT_FALSE(CreateProfitLossBillsDialog(warehouse, QDate::currentDate().toString(Qt::ISODate)));
        EXPECT_EQ(seen, QStringList{k.message});
        EXPECT_TRUE(stillOpen);
    }
    // The next number is still 1 after both refusals, so neither attempt used up a loss bill
    // number.
    EXPECT_EQ(GetNextBillTag(133), 1) << "no loss bill yet";
}

} // namespace
