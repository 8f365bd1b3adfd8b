// The goods dialog driven as a user would against an in-process server: units typed into the
// units-and-prices grid with their rates and prices, the price page, extra codes and the stock
// page; every check reads what the server stored.
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/SelectHooks.h"
#include "masterdata/goods/GoodsEdit.h"
#include "queries/stock/uQueryStockWareInfoEquip.h"
#include "server/store/Db.h"
#include "server/store/Password.h"
#include "tests/support/InProcessLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include "controls/grid/GridCol.h"
#include <deque>
#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kSet = QStringLiteral("TovraQX0012");

// Fixture whose tests run real modal dialogs without a user. Opening a dialog blocks the test, so
// the modal hook runs inside that call: it takes the next entry of scripts for an ordinary dialog,
// or the next entry of answers for a message box, whose text it keeps in messages. A test
// therefore queues its script or answer first, opens the dialog second and checks the database
// last.
class GoodsUnits : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // Server and login come first because unit() below calls the server. A fatal failure in
        // the helper ends SetUp here, before anything depends on the connection.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("商品")));
        InstallMessageForms();
        InstallGoodsEditor();
        // Message boxes are told apart by type and never consume a script, so a question raised in
        // the middle of a script does not shift the queue.
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            if (auto* box = dynamic_cast<TfrmMessageForm*>(&d)) {
                messages << box->Lines().join(QLatin1Char(' '));
                // With no answer queued a box is declined, so a question the test did not foresee
                // cannot hang the run; it still shows up in messages.
                const QString answer = answers.empty() ? QStringLiteral("mycancel") : answers.front();
                if (!answers.empty())
                    answers.pop_front();
                (answer == QLatin1String("myok") ? box->OkBtn : box->CancelBtn)->click();
                // If the click left the box open, it is closed here with the result matching the
                // answer, otherwise its modal loop would keep waiting.
                if (d.isVisible())
                    d.done(answer == QLatin1String("myok") ? TfrmMessageForm::mrOk : TfrmMessageForm::mrCancel);
                return;
            }
            // A dialog nobody scripted fails the test and names its window title. The assertion
            // returns from this lambda, not from the test body.
            ASSERT_FALSE(scripts.empty()) << d.windowTitle().toStdString();
            // The script leaves the queue before it runs. A script that opens a second dialog can
            // then put that dialog's script at the front and have it picked next.
            auto script = scripts.front();
            scripts.pop_front();
            script(d);
        });
        // Having 箱 and 包 on record lets tests type these names without the question about creating
        // a unit, which the default answer would decline. 瓶 is left out on purpose in addBeer,
        // where that question is expected.
        box = unit(QStringLiteral("箱"));
        pack = unit(QStringLiteral("包"));
    }
    void TearDown() override
    {
        // The hook's lambda captures this fixture, so it is removed before the client is shut
        // down.
        dialogs.reset();
        stopClient();
    }

    // Adds a unit through the server call rather than by SQL and returns element 9 of the reply as
    // its id. A negative result code is reported but does not stop the caller, which then gets
    // whatever the reply holds, an empty string if it is too short.
    QString unit(const QString& name)
    {
        const QVariantList r = CallServer(1338, {QStringLiteral("00000"), QStringLiteral("00001"), 0,
                                                 QStringLiteral("00000"), name, name, QString(), QString(), 1,
                                                 QString(), 0});
        EXPECT_GE(ResultCode(r), 0);
        return r.value(9).toString();
    }

    // The assertion ends this helper alone; after a failed statement the calling test carries on
    // with its next line.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    static TStringExGrid* grid(QDialog& d) { return d.findChild<TStringExGrid*>(QStringLiteral("WarePriceGrid")); }
    template <class W>
    static W* field(QDialog& d, const char* name)
    {
        // Widgets are found by object name, so renaming one in the dialog breaks the tests here.
        // The name goes into the failure text because the caller's use of a null pointer would not
        // tell which widget was wanted.
        W* w = d.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // setText does not emit editingFinished, so checks that run on leaving an edit are not
    // triggered by this; a test that needs them emits the signal itself.
    static void type(QDialog& d, const char* name, const QString& text) { field<QLineEdit>(d, name)->setText(text); }
    // Enters the cell of design column `col`, types its text and stays there; the next cell
    // entered leaves it.
    static void typeCell(QDialog& d, int col, int row, const QString& text)
    {
        // Design columns used by the tests: 1 unit name, 2 bill default, 3 rate, 4 retail, 5
        // wholesale, 11 latest purchase price (IntoPrice), 16 barcode, 19 StandardPrice. They are
        // translated to the current grid column for every access, since a column's position can
        // differ from its design index.
        TStringExGrid* g = grid(d);
        // Entering comes before the text is set: it leaves the previous cell, so that cell's
        // checks and price calculations have run by the time the new text arrives.
        enter(d, col, row);
        g->SetEditText(g->GetColByColIndex(col), row, text);
    }
    static void enter(QDialog& d, int col, int row) { grid(d)->FocusCell(grid(d)->GetColByColIndex(col), row, true); }
    // Goes back to the base unit's name cell, which makes the last typed cell be left and its
    // value taken over. Row 1 exists in every state of the grid, so this target is there even
    // after deletions.
    static void leaveGrid(QDialog& d) { enter(d, 1, 1); }
    // A click on a disabled button has no effect in Qt, so this saves nothing in a dialog opened
    // for reading.
    static void ok(QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click(); }

    // Runs the goods dialog once with the given script and tells whether it saved. The tests use
    // op 'F' for a new record under the class selfId, 'A' for a new one beside selfId, 'M' to
    // modify and 'R' to read. A script that ends without a successful save gives false, which is
    // why look-only tests assert false.
    bool open(QChar op, const QString& selfId, const std::function<void(QDialog&)>& script, QString* newId = nullptr)
    {
        scripts.push_back(script);
        QString id;
        const bool saved = EditBasicInfoRecord(nullptr, selfId, 0, 'P', op, {}, 1, id);
        // An unused script means the dialog, or one nested in it, did not open. The queue is
        // emptied afterwards so that a leftover cannot run in the next dialog.
        EXPECT_TRUE(scripts.empty());
        scripts.clear();
        // The id is handed over whether or not the record was saved; check the return value before
        // relying on it.
        if (newId)
            *newId = id;
        return saved;
    }

    // Units of a goods record as stored: name/row number/rate/bill default/retail/wholesale/
    // market/barcode.
    QStringList storedUnits(const QString& goods)
    {
        // The list holds auxiliary units only, since the base unit lives in the goods record
        // itself. UnitRowNumber 1 is therefore grid row 2. A price of 2 reads "2" here, but "2.0"
        // in goodsField, where the number is turned into text by SQL.
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT UnitName, UnitRowNumber, UnitRate, BillDefault, PriceRetail, "
                                                   "PrepPrice1, MemberPrice5, BarCode FROM AAAAADK WHERE WareID = ? "
                                                   "ORDER BY UnitRowNumber"));
        s.bind(1, goods);
        while (s.step()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i)
                cells << s.value(i).toString();
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }

    QString goodsField(const QString& goods, const QString& expr)
    {
        // expr goes into the statement as written, so callers can join several columns with ||.
        // One NULL among them makes the whole result NULL and the returned string empty, so a
        // wholly empty result can come from a single column.
        return scalar(QStringLiteral("SELECT %1 FROM AAAAAFT WHERE SelfID = '%2'").arg(expr, goods)).toString();
    }

    // Adds goods 啤酒 with the base unit 箱 and the auxiliary units 瓶 (created on the way) and 包.
    QString addBeer()
    {
        answers = {QStringLiteral("myok")}; // create 瓶
        QString id;
        // The order of cells matters. The base prices stand before the rates, so the rate 12
        // prices 瓶 at 12 x 2.5 = 30 retail and 12 x 2 = 24 wholesale. For 包 the rate 6 gives 15
        // and 12 first, and the typed 16 then replaces the 15; typed before the rate it would be
        // overwritten.
        EXPECT_TRUE(open('F', QStringLiteral("00000"), [](QDialog& d) {
            type(d, "LongNameEdit", QStringLiteral("啤酒"));
            type(d, "CodeNameEdit", QStringLiteral("B01"));
            type(d, "BarCodeEdit", QStringLiteral("6900"));
            typeCell(d, 1, 1, QStringLiteral("箱"));
            typeCell(d, 4, 1, QStringLiteral("2.5"));
            typeCell(d, 5, 1, QStringLiteral("2"));
            typeCell(d, 1, 2, QStringLiteral("瓶"));
            typeCell(d, 3, 2, QStringLiteral("12"));
            typeCell(d, 16, 2, QStringLiteral("69001"));
            typeCell(d, 2, 2, QStringLiteral("销售"));
            typeCell(d, 1, 3, QStringLiteral("包"));
            typeCell(d, 3, 3, QStringLiteral("6"));
            typeCell(d, 4, 3, QStringLiteral("16"));
            typeCell(d, 2, 3, QStringLiteral("采购"));
            // The last cell typed is the bill default of 包; leaving it here has it checked and
            // taken over before OK.
            leaveGrid(d);
            ok(d);
        }, &id));
        return id;
    }

    // Held by pointer so that TearDown can end the hook at a chosen moment instead of at the
    // fixture's destruction.
    std::unique_ptr<ScopedModalHook> dialogs;
    // Scripts for the dialogs still to come, front first. open() appends; a script expecting a
    // nested dialog pushes to the front.
    std::deque<std::function<void(QDialog&)>> scripts;
    // Replies to message boxes in order: "myok" presses OK, any other text presses Cancel. Entries
    // not consumed stay queued for later boxes, so tests assign the whole queue anew.
    std::deque<QString> answers;
    // One entry per box, its lines joined by a space. It grows over the whole test and begins with
    // the unit question of addBeer, so tests either clear it, filter it or look at the last entry.
    QStringList messages;
    QString box, pack;
};

TEST_F(GoodsUnits, ABaseUnitAndTwoAuxiliaryUnitsAreStoredAsTyped)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    // Just the question about 瓶 may have appeared; 箱 and 包 were found by name, and nothing else in
    // addBeer raises a box.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("保存此单位"))) << messages[0].toStdString();
    // The market price was not typed in the base row either: it took the retail price 2.5.
    EXPECT_EQ(goodsField(id, QStringLiteral("UnitName || '/' || PriceRetail || '/' || PrepPrice1 || '/' || "
                                            "MemberPrice5 || '/' || BarCode")),
              QStringLiteral("箱/2.5/2.0/2.5/6900"));
    // 瓶 took its prices from its rate, 包 its own typed retail price and market price.
    EXPECT_EQ(storedUnits(id), (QStringList{QStringLiteral("瓶/1/12/2/30/24/30/69001"),
                                            QStringLiteral("包/2/6/3/16/12/16/")}));
    // The unit created from the cell is on record once, not again when the goods are saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFN WHERE LongName = '瓶'")).toInt(), 1);
}

// A changed base price must not recalculate units that are already stored. With retail raised from
// 2.5 to 3, a recalculation would turn 瓶 from 30 into 36 and also overwrite the 16 typed for 包.
TEST_F(GoodsUnits, ReopenedUnitsKeepTheirRowsWhenAPriceChanges)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    const QStringList before = storedUnits(id);
    QStringList shown;
    ASSERT_TRUE(open('M', id, [&](QDialog& d) {
        TStringExGrid* g = grid(d);
        // Rows are read before anything is typed, so they show what loading produced: the base row
        // with rate 1 and no bill default, then the auxiliary units in their stored order.
        for (int r = 1; r <= 3; ++r)
            shown << g->GetGridCell(1, r) + QLatin1Char('/') + g->GetGridCell(2, r).trimmed() + QLatin1Char('/')
                         + g->GetGridCell(3, r);
        typeCell(d, 4, 1, QStringLiteral("3"));
        typeCell(d, 5, 1, QStringLiteral("2.2"));
        leaveGrid(d);
        ok(d);
    }));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("箱//1"), QStringLiteral("瓶/销售/12"), QStringLiteral("包/采购/6")}));
    // The market price follows the retail price of the base row to 3.0, although no market price
    // was entered.
    EXPECT_EQ(goodsField(id, QStringLiteral("PriceRetail || '/' || PrepPrice1 || '/' || MemberPrice5")),
              QStringLiteral("3.0/2.2/3.0"));
    EXPECT_EQ(storedUnits(id), before);
}

TEST_F(GoodsUnits, RowRules)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    QStringList rows, bills;
    ASSERT_TRUE(open('M', id, [&](QDialog& d) {
        TStringExGrid* g = grid(d);
        // 全部 in row 3 clears the 销售 of row 2; the base row takes no bill default.
        typeCell(d, 2, 3, QStringLiteral("全部"));
        typeCell(d, 2, 1, QStringLiteral("销售"));
        // Row 1 stays empty because the base unit refuses the entry, row 2 was cleared by 全部 in
        // row 3, and row 3 keeps it.
        bills << g->GetGridCell(2, 1) << g->GetGridCell(2, 2).trimmed() << g->GetGridCell(2, 3);
        // The base rate is always 1.
        typeCell(d, 3, 1, QStringLiteral("5"));
        // The price is the one already stored; typing it serves to leave the rate cell, which puts
        // the 5 back to 1.
        typeCell(d, 4, 1, QStringLiteral("2.5"));
        // The same unit twice is refused and the cell is not left.
        typeCell(d, 1, 3, QStringLiteral("瓶"));
        enter(d, 3, 3);
        // The column is read after the attempt to move to column 3. The expected 1 shows that
        // focus stayed on the refused unit name.
        rows << QString::number(g->GridCol(g->Col())->ColIndex);
        // The original unit is typed back so that the cell can be left; the following steps need
        // to reach other rows.
        typeCell(d, 1, 3, QStringLiteral("包"));
        // Deleting row 2 moves row 3 up; Ins finds no free row.
        enter(d, 1, 2);
        QTest::keyClick(g, Qt::Key_Delete);
        QTest::keyClick(g, Qt::Key_Insert);
        // Captions belong to the positions and do not move with the data: after the deletion 包
        // stands under 辅助单位一, and the two rows below have neither unit nor rate.
        for (int r = 1; r < g->RowCount(); ++r)
            rows << g->GetGridCell(0, r) + QLatin1Char(':') + g->GetGridCell(1, r) + QLatin1Char('/')
                        + g->GetGridCell(3, r) + QLatin1Char('/') + g->LinkGrid()->GetCells(2, r);
        leaveGrid(d);
        ok(d);
    }));
    EXPECT_EQ(bills, (QStringList{QString(), QString(), QStringLiteral("全部")}));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1"), QStringLiteral("基本单位:箱/1/0"), QStringLiteral("辅助单位一:包/6/1"),
                                 QStringLiteral("辅助单位二://2"), QStringLiteral("辅助单位三://")}));
    EXPECT_TRUE(messages.filter(QStringLiteral("所有单据都默认为基本单位")).size() == 1);
    EXPECT_TRUE(messages.filter(QStringLiteral("同一商品不能选择相同的单位!")).size() == 1);
    EXPECT_TRUE(messages.filter(QStringLiteral("一个商品辅助单位不能超过3个!")).size() == 1);
    // 包 is renumbered from 2 to 1 and keeps its prices. Its bill default went from 3 (采购) to 1
    // (全部); 销售 is stored as 2.
    EXPECT_EQ(storedUnits(id), QStringList{QStringLiteral("包/1/6/1/16/12/16/")});
}

// Every case tries to add a second goods record that breaks one rule, then checks the message, the
// dialog's text and that the units of 啤酒 are as before.
TEST_F(GoodsUnits, RefusalsKeepTheDialogAndTheStoredUnits)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    const QStringList before = storedUnits(id);
    struct Case {
        const char* what;
        // Runs after the free code B09 has been set, so a case can overwrite the code or leave it
        // alone.
        std::function<void(QDialog&)> change;
        // Compared with the whole last message, not a part of it, so lines are given joined by
        // spaces as the hook stores them.
        const char* message;
    };
    const QList<Case> cases{
        {"a code other goods use",
         [](QDialog& d) {
             type(d, "CodeNameEdit", QStringLiteral("B01"));
             type(d, "LongNameEdit", QStringLiteral("黑啤"));
         },
         "保存失败！ 编号“B01”已被“B01 啤酒”使用，请换一个编号！"}, // the box's lines joined
        {"a barcode other goods use",
         [](QDialog& d) {
             type(d, "LongNameEdit", QStringLiteral("黑啤"));
             type(d, "BarCodeEdit", QStringLiteral("6900"));
         },
         "商品条码相同！"},
        {"a unit barcode other goods use",
         [](QDialog& d) {
             type(d, "LongNameEdit", QStringLiteral("黑啤"));
             typeCell(d, 1, 1, QStringLiteral("箱"));
             typeCell(d, 1, 2, QStringLiteral("包"));
             typeCell(d, 3, 2, QStringLiteral("4"));
             typeCell(d, 16, 2, QStringLiteral("69001"));
             leaveGrid(d);
         },
         "商品条码相同！"},
        {"an auxiliary unit without a rate",
         [](QDialog& d) {
             type(d, "LongNameEdit", QStringLiteral("黑啤"));
             typeCell(d, 1, 2, QStringLiteral("包"));
             // A rate of 0 is typed explicitly, which exercises the "not above zero" half of the
             // rule.
             typeCell(d, 3, 2, QStringLiteral("0"));
             leaveGrid(d);
         },
         "单位换算率不能为空或小于等于零！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        QString stillThere;
        EXPECT_FALSE(open('F', QStringLiteral("00000"), [&](QDialog& d) {
            // B09 is a code that addBeer does not use, so the refusal in the other cases comes
            // from the value under test and not from the code.
            type(d, "CodeNameEdit", QStringLiteral("B09"));
            c.change(d);
            ok(d);
            // Read after OK and still inside the script: the text can be fetched and is unchanged,
            // so a refused save neither clears nor resets the input.
            stillThere = field<QLineEdit>(d, "LongNameEdit")->text();
        }));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(stillThere, QStringLiteral("黑啤"));
        EXPECT_EQ(storedUnits(id), before);
    }
}

TEST_F(GoodsUnits, GoodsUsedByBillsKeepTheirStockSwitchesAndUnits)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    const QString bottle = scalar(QStringLiteral("SELECT SelfID FROM AAAAAFN WHERE LongName = '瓶'")).toString();
    // One bill line that uses the goods in 瓶. It marks the goods as used, which locks the
    // switches, and marks this one unit as used, which locks its row; 包 stays free.
    exec(QStringLiteral("INSERT INTO AAAAABB(BillID, WareID, UnitID) VALUES(5, '%1', '%2')").arg(id, bottle));
    QList<bool> enabled;
    QString unitAfterDelete;
    // OK is not pressed, so the deletion of 包 is made in the grid and is not stored.
    ASSERT_FALSE(open('M', id, [&](QDialog& d) {
        for (const char* name : {"CostModeBox", "cbxStrictSerial", "cbxStrictReferQty", "cbxIsServiceWare"})
            enabled << field<QWidget>(d, name)->isEnabled();
        // The name is the counter-check: use in bills locks the four switches, not the whole
        // dialog.
        enabled << field<QWidget>(d, "LongNameEdit")->isEnabled();
        TStringExGrid* g = grid(d);
        enter(d, 1, 2);
        QTest::keyClick(g, Qt::Key_Delete);
        enter(d, 1, 3);
        QTest::keyClick(g, Qt::Key_Delete);
        unitAfterDelete = g->GetGridCell(1, 2) + QLatin1Char('/') + g->GetGridCell(1, 3);
    }));
    EXPECT_EQ(enabled, (QList<bool>{false, false, false, false, true}));
    // A used unit row cannot be deleted (its cell is locked), an unused one can.
    EXPECT_EQ(unitAfterDelete, QStringLiteral("瓶/"));

    const QString fresh = scalar(QStringLiteral("SELECT SelfID FROM AAAAAFT WHERE CodeName = 'B01'")).toString();
    ASSERT_EQ(fresh, id);
    // With the bill line gone the same record opens with the switches enabled, so the lock is
    // worked out from the bills at opening and not kept in the goods record.
    exec(QStringLiteral("DELETE FROM AAAAABB"));
    enabled.clear();
    ASSERT_FALSE(open('M', id, [&](QDialog& d) {
        for (const char* name : {"CostModeBox", "cbxStrictSerial", "cbxStrictReferQty", "cbxIsServiceWare"})
            enabled << field<QWidget>(d, name)->isEnabled();
    }));
    EXPECT_EQ(enabled, (QList<bool>{true, true, true, true}));
}

// Covers the price page in two passes: what is stored after typing, then how the stored values are
// shown again.
TEST_F(GoodsUnits, PricePageFormulasDiscountsAndLevies)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(open('M', id, [&](QDialog& d) {
        field<QTabWidget>(d, "pgcWareInfo")->setCurrentIndex(1);
        field<QComboBox>(d, "cbBase4")->setCurrentIndex(1);   // 零售价 = 最近进价 乘 1.3
        field<QComboBox>(d, "cbOperator4")->setCurrentIndex(2);
        type(d, "edtValue4", QStringLiteral("1.3"));
        field<QComboBox>(d, "cbBase12")->setCurrentIndex(2);  // 市场价 = 零售价 加 0.5
        type(d, "edtValue12", QStringLiteral("0.5"));
        // The two discounts are stored differently: BuyDiscount 85 becomes the factor 0.85, while
        // VipMemberDis2 keeps 90 as typed.
        type(d, "edtBuyDiscount", QStringLiteral("85"));
        type(d, "EditVipMemberDis2", QStringLiteral("90"));
        field<QComboBox>(d, "cbPercentAgeType")->setCurrentIndex(2);
        type(d, "edtSaleBounty", QStringLiteral("3"));
        auto* levies = d.findChild<TStringExGrid*>(QStringLiteral("LevyDeductGrid"));
        // Row 2 of the levies changes to a fixed amount, stored as mode 1 with 1.5. Clearing the
        // name in row 3 drops that levy.
        levies->SetCells(2, 2, QStringLiteral("按固定金额"));
        levies->SetCells(4, 2, QStringLiteral("1.5"));
        levies->SetCells(1, 3, QString());
        ok(d);
    }));
    // Each group is base index, operator index and added value run together: 1, 2 and 1.3 give
    // "121.3"; 2, 0 and 0.5 give "200.5". The wholesale price got no formula and stays 0, 0 and
    // 0.0.
    EXPECT_EQ(goodsField(id, QStringLiteral("PriceRetailFormula || PriceRetailSymbol || PriceRetailAdd || '/' || "
                                            "MemberPrice5Formula || MemberPrice5Symbol || MemberPrice5Add || '/' || "
                                            "prepPrice1Formula || prepPrice1Symbol || prepPrice1Add")),
              QStringLiteral("121.3/200.5/000.0"));
    EXPECT_EQ(goodsField(id, QStringLiteral("BuyDiscount || '/' || VipMemberDis2 || '/' || PercentAgeType || '/' || "
                                            "SaleBounty")),
              QStringLiteral("0.85/90.0/2/3.0"));
    // The inner query sorts first so that the joined text has a fixed order. Index 3 is absent and
    // 4 keeps its number, so the levies are not renumbered.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(LevyIndex || ':' || LevyName || ':' || LevyMode || ':' || "
                                    "LevySumTo, ' ') FROM (SELECT * FROM AAAACDF ORDER BY LevyIndex)"))
                  .toString(),
              QStringLiteral("1:预设抽成率1:0:0.0 2:预设抽成率2:1:1.5 4:预设抽成率4:0:0.0"));

    // Reopened: the discount shows as a percentage, the commission label follows its type and
    // a formula row with a base takes input.
    QStringList shown;
    // Row 4 has a base, so its operator is enabled; row 1 has none, so its operator is not. The
    // script ends without saving.
    ASSERT_FALSE(open('M', id, [&](QDialog& d) {
        field<QTabWidget>(d, "pgcWareInfo")->setCurrentIndex(1);
        shown << field<QLineEdit>(d, "edtBuyDiscount")->text() << field<QLabel>(d, "lblSaleTC")->text()
              << QString::number(field<QComboBox>(d, "cbOperator4")->isEnabled())
              << QString::number(field<QComboBox>(d, "cbOperator1")->isEnabled());
    }));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("85"), QStringLiteral("提成比率"), QStringLiteral("1"),
                                  QStringLiteral("0")}));
}

TEST_F(GoodsUnits, ExtraCodesRefuseKnownBarcodes)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    // The option is set before the dialog opens, and the script then expects the extra-codes
    // action inside the code edit.
    SetSysOption(80, true);
    messages.clear();
    ASSERT_TRUE(open('M', id, [&](QDialog& d) {
        QAction* more = field<QLineEdit>(d, "CodeNameEdit")->findChild<QAction*>(QStringLiteral("MultiNumberButton"));
        ASSERT_TRUE(more);
        // The goods dialog's own script has already left the queue, so the front entry is the one
        // the extra-codes dialog gets when the action opens it.
        scripts.push_front([](QDialog& codes) {
            auto* g = codes.findChild<TStringExGrid*>(QStringLiteral("MainGrid"));
            // This grid is addressed by plain column numbers. The editor is shown and hidden for
            // each cell, so a value is taken over at once and the barcode check has run before the
            // next cell.
            auto enter = [g](int col, int row, const QString& text) {
                g->FocusCell(col, row, true);
                g->ShowEditor();
                g->SetEditText(col, row, text);
                g->HideEditor();
            };
            enter(1, 1, QStringLiteral("B01-A"));
            // The apostrophe is dropped on the way to the store: 69'77 is saved as 6977.
            enter(2, 1, QStringLiteral("69'77"));
            enter(2, 2, QStringLiteral("6900")); // the goods' own barcode
            enter(1, 3, QStringLiteral("B01-A")); // codes are not checked
            codes.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        // Returns after the nested dialog has closed, so OK below saves the goods together with
        // the codes entered there.
        more->trigger();
        ok(d);
    }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据库中已经有相同的条码！")});
    // Row 2 had nothing but the refused barcode and leaves no record. Rows 1 and 3 are both stored
    // although they share the code B01-A, the latter with an empty barcode.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(CodeName || '=' || BarCode, ' ') FROM AAAAAFV "
                                    "WHERE MultiMode = 2 AND WareID = '%1'")
                         .arg(id))
                  .toString(),
              QStringLiteral("B01-A=6977 B01-A="));
}

TEST_F(GoodsUnits, StockPageFigures)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    // The figures: 10 in stock, 15 open on the bill of type 114 and 2 open on that of type 111.
    // Can-sell is 10 - 15 = -5, the dynamic stock is 10 - 15 + 2 = -3, and the shortage is 3.
    exec(QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, Quantity) VALUES('%1', '00001', 10)").arg(id));
    exec(QStringLiteral("INSERT INTO AAAAABJ(BillID, BillType, Draft) VALUES(1, 114, 0), (2, 111, 0)"));
    // ToQuantity 0 leaves the full quantity of both lines open, and the rate 1 keeps the numbers
    // in the base unit.
    exec(QStringLiteral("INSERT INTO AAAAAAX(BillID, WareID, Quantity, ToQuantity, UnitRate) VALUES(1, '%1', 15, 0, 1), "
                        "(2, '%1', 2, 0, 1)")
             .arg(id));
    QStringList shown;
    ASSERT_FALSE(open('R', id, [&](QDialog& d) {
        // Read once before the stock page is shown: the edit is still empty, so the figures are
        // fetched when the page is opened and not with the dialog.
        shown << field<QLineEdit>(d, "EditCanSaleQty")->text();
        field<QTabWidget>(d, "pgcWareInfo")->setCurrentIndex(2);
        for (const char* name : {"EditStockQty", "EditCanSaleQty", "EditDynamic", "EditWanting"})
            shown << field<QLineEdit>(d, name)->text();
        // A dialog opened with 'R' has its OK button disabled, hence the closing "0".
        shown << QString::number(d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->isEnabled());
    }));
    EXPECT_EQ(shown, (QStringList{QString(), QStringLiteral("10"), QStringLiteral("-5"), QStringLiteral("-3"),
                                  QStringLiteral("3"), QStringLiteral("0")}));
}

// The stock page's table: per warehouse of the goods' company, the total first; the opening
// stock while the books are not opened, the current stock after.
TEST_F(GoodsUnits, StockPageListsTheStockOfEachWarehouseWithTheTotalFirst)
{
    // The table gets its rows through a loader that has to be registered; it is taken out again at
    // the end of the test so that others start without it.
    SetWareStockByWarehouseLoader(LoadWareStockByWarehouse);
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    exec(QStringLiteral("INSERT INTO AAAAAEO(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'K1', '总仓'), "
                        "('00002', '00000', 'K2', '分仓')"));
    // Two lots in the branch warehouse add up; another company's lot is not this one's.
    exec(QStringLiteral("INSERT INTO AAAAAEY(CompanyID, WareID, StockID, Quantity, SumTo) VALUES('%2', '%1', '00001', 10, 50), "
                        "('%2', '%1', '00002', 4, 16), ('%2', '%1', '00002', 1, 4.5), ('99999', '%1', '00001', 7, 70)")
             .arg(id, GetCompanyID()));
    // The opening stock has a row for the branch alone; the main warehouse must still be listed,
    // with 0 and 0.
    exec(QStringLiteral("INSERT INTO AAAAAFB(CompanyID, WareID, StockID, Quantity, SumTo) VALUES('%2', '%1', '00002', 3, 9)")
             .arg(id, GetCompanyID()));
    const struct {
        bool booksOpen;
        QStringList rows;
    } cases[] = {
        {true, {QStringLiteral("1 ☆|全部仓库|15|70.5"), QStringLiteral("2|总仓|10|50"), QStringLiteral("3|分仓|5|20.5")}},
        {false, {QStringLiteral("1 ☆|全部仓库|3|9"), QStringLiteral("2|总仓|0|0"), QStringLiteral("3|分仓|3|9")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.booksOpen);
        // INIOVER decides which of the two tables is read; it is set before the dialog opens
        // because the stock is loaded for that dialog.
        SetSysParamEntry(0, QStringLiteral("INIOVER"), c.booksOpen ? QStringLiteral("1") : QStringLiteral("0"));
        QStringList rows;
        ASSERT_FALSE(open('R', id, [&](QDialog& d) {
            field<QTabWidget>(d, "pgcWareInfo")->setCurrentIndex(2);
            auto* g = field<TStringExGrid>(d, "StockGrid");
            // The amount is read where its caption stands: a hidden column moves to the end.
            const int amount = g->GetColByCaption(QStringLiteral("库存金额"));
            // The grid may have more rows than data, so reading stops at the first row without a
            // number in column 0.
            for (int r = 1; r < g->RowCount() && !g->Cells(0, r).isEmpty(); ++r)
                rows << QStringLiteral("%1|%2|%3|%4")
                            .arg(g->Cells(0, r), g->Cells(1, r))
                            .arg(ParseFloat(g->Cells(2, r)))
                            .arg(ParseFloat(g->Cells(amount, r)));
        }));
        EXPECT_EQ(rows, c.rows);
    }
    // Drops the INIOVER value set above, which would otherwise still be in the cache for whatever
    // runs next in this process.
    ClearSysParamCache();
    SetWareStockByWarehouseLoader({});
}

TEST_F(GoodsUnits, FunctionKeysShowOnlyVisiblePages)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    QList<int> shown;
    ASSERT_FALSE(open('R', id, [&](QDialog& d) {
        auto* pages = field<QTabWidget>(d, "pgcWareInfo");
        // With page 1 hidden F5 has no page to show. It is pressed once from page 2 and once from
        // page 0, and both times the current page stays.
        pages->setTabVisible(1, false);
        for (Qt::Key key : {Qt::Key_F6, Qt::Key_F5, Qt::Key_F4, Qt::Key_F5}) {
            QTest::keyClick(&d, key);
            shown << pages->currentIndex();
        }
    }));
    EXPECT_EQ(shown, (QList<int>{2, 2, 0, 0}));
}

TEST_F(GoodsUnits, ASecondTryAfterARefusedUnitRowModifiesTheStoredGoods)
{
    const QString beer = addBeer();
    ASSERT_FALSE(beer.isEmpty());
    QString id;
    ASSERT_TRUE(open('F', QStringLiteral("00000"), [&](QDialog& d) {
        type(d, "LongNameEdit", QStringLiteral("黑啤"));
        type(d, "CodeNameEdit", QStringLiteral("B02"));
        typeCell(d, 1, 1, QStringLiteral("箱"));
        typeCell(d, 1, 2, QStringLiteral("包"));
        typeCell(d, 3, 2, QStringLiteral("4"));
        typeCell(d, 16, 2, QStringLiteral("69001")); // 瓶 of 啤酒 has it
        leaveGrid(d);
        ok(d);
        // The refused first OK leaves the dialog open; without that the second attempt below would
        // have nothing to work on.
        ASSERT_TRUE(d.isVisible());
        // Just the barcode is corrected. The second OK has to continue with the same goods; adding
        // them again would make two records named 黑啤, which the count below rules out.
        typeCell(d, 16, 2, QStringLiteral("69002"));
        leaveGrid(d);
        ok(d);
    }, &id));
    EXPECT_EQ(messages.filter(QStringLiteral("商品条码相同！")).size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE LongName = '黑啤'")).toInt(), 1);
    EXPECT_EQ(goodsField(id, QStringLiteral("LongName")), QStringLiteral("黑啤"));
    // No base price was entered, so the rate 4 yields prices of 0, and without a bill default 0 is
    // stored.
    EXPECT_EQ(storedUnits(id), QStringList{QStringLiteral("包/1/4/0/0/0/0/69002")});
}

TEST_F(GoodsUnits, ACopyStartsWithTheValuesAndUnitsButNoNamesOrBarcodesOfItsOwn)
{
    const QString beer = addBeer();
    ASSERT_FALSE(beer.isEmpty());
    QStringList shown;
    QString id;
    // The script is queued by hand because open() passes 0 as the third argument of
    // EditBasicInfoRecord, and a copy needs 1 there.
    scripts.push_back([&](QDialog& d) {
        TStringExGrid* g = grid(d);
        // Captured before typing: the copy begins with the full name and the units, while the
        // goods' barcode and the 69001 of 瓶 are blank, as barcodes may not be shared between
        // goods.
        shown << field<QLineEdit>(d, "LongNameEdit")->text() << field<QLineEdit>(d, "NameEdit")->text()
              << field<QLineEdit>(d, "BarCodeEdit")->text() << g->GetGridCell(1, 2) + QLatin1Char('/') + g->GetGridCell(16, 2)
              << g->GetGridCell(1, 3);
        type(d, "LongNameEdit", QStringLiteral("啤酒二号"));
        type(d, "CodeNameEdit", QStringLiteral("B03"));
        ok(d);
    });
    ASSERT_TRUE(EditBasicInfoRecord(nullptr, beer, 1, 'P', 'A', {}, 1, id));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("啤酒"), QString(), QString(), QStringLiteral("瓶/"), QStringLiteral("包")}));
    EXPECT_NE(id, beer);
    EXPECT_EQ(goodsField(id, QStringLiteral("UnitName || '/' || PriceRetail || '/' || BarCode")),
              QStringLiteral("箱/2.5/"));
    // Rates, bill defaults and prices equal those of the original, including the hand-typed 16 of
    // 包; the barcode of 瓶 is the one difference.
    EXPECT_EQ(storedUnits(id), (QStringList{QStringLiteral("瓶/1/12/2/30/24/30/"),
                                            QStringLiteral("包/2/6/3/16/12/16/")}));
}

TEST_F(GoodsUnits, ServiceGoodsTakeManyUnitsWithoutLookups)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    QList<int> rows;
    QString typed;
    ASSERT_FALSE(open('M', id, [&](QDialog& d) {
        auto* service = field<QCheckBox>(d, "cbxIsServiceWare");
        // click() is used instead of setChecked because it also emits clicked, as a user's action
        // would.
        service->click();
        rows << grid(d)->RowCount();
        // Typed names are neither looked up nor created, and a rate does not reprice the row.
        typeCell(d, 1, 6, QStringLiteral("次"));
        typeCell(d, 3, 6, QStringLiteral("3"));
        typeCell(d, 4, 6, QStringLiteral("9"));
        // Had the rate repriced the row, column 5 would show 3 x 2 = 6; it is empty. The empty
        // last part is the linked cell of the unit name: the typed text 次 was not tied to a unit
        // record.
        typed = grid(d)->GetGridCell(5, 6) + QLatin1Char('/') + grid(d)->GetGridCell(4, 6) + QLatin1Char('/')
                + grid(d)->LinkGrid()->GetCells(1, 6);
        service->click();
        // Switching the box off shrinks the grid from 100 rows to the usual 5, the heading row
        // included, so row 6 is gone again.
        rows << grid(d)->RowCount();
    }));
    EXPECT_EQ(rows, (QList<int>{100, 5}));
    EXPECT_EQ(typed, QStringLiteral("/9/"));
    EXPECT_EQ(messages.filter(QStringLiteral("保存此单位")).size(), 1); // only 瓶 of addBeer
}

// Logs the client in as a clerk who may keep goods and holds the given further rights.
void loginClerk(store::Db& db, const QList<QPair<int, int>>& more)
{
    // Pairs of function number and right number, the latter counted from 1. These three are the
    // goods rights that each clerk needs to open and save a record at all.
    QList<QPair<int, int>> grants{{308, 1}, {308, 2}, {308, 3}};
    grants.append(more);
    // The rights are one character per right, seven for each function: {521, 3} lands on 521 * 7 +
    // 3 - 1 = 3649. The text must be longer than the highest such position; 529 needs 3703.
    QString rights(8000, QLatin1Char('0'));
    for (const auto& g : grants)
        rights[g.first * 7 + g.second - 1] = QLatin1Char('1');
    store::Stmt ins(db.handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    // The table keeps the hash, whereas LoginOperator below is given the plain password.
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00001"), QStringLiteral("pw")), 0);
    // The client's context is filled in by hand to match the new login, so the dialog and the
    // server work with the same rights.
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = rights;
}

TEST_F(GoodsUnits, PricesFollowTheOperatorsPriceRights)
{
    QString id;
    answers = {QStringLiteral("myok")};
    ASSERT_TRUE(open('F', QStringLiteral("00000"), [](QDialog& d) {
        type(d, "LongNameEdit", QStringLiteral("毛巾"));
        type(d, "CodeNameEdit", QStringLiteral("J01"));
        typeCell(d, 1, 1, QStringLiteral("箱"));
        typeCell(d, 4, 1, QStringLiteral("5"));
        // Columns 11 and 19 are the two purchase prices. With the rate 10 typed later, the unit 条
        // gets 32 and 33 from them.
        typeCell(d, 11, 1, QStringLiteral("3.2"));
        typeCell(d, 19, 1, QStringLiteral("3.3"));
        typeCell(d, 1, 2, QStringLiteral("条"));
        typeCell(d, 3, 2, QStringLiteral("10"));
        leaveGrid(d);
        ok(d);
    }, &id));
    const QString purchase = QStringLiteral("IntoPrice || '/' || StandardPrice");
    ASSERT_EQ(goodsField(id, purchase), QStringLiteral("3.2/3.3"));
    ASSERT_EQ(scalar(QStringLiteral("SELECT IntoPrice || '/' || StandardPrice FROM AAAAADK")).toString(),
              QStringLiteral("32.0/33.0"));

    struct Case {
        const char* what;
        QList<QPair<int, int>> rights;
        // "..." stands in the cell when the clerk may not see purchase prices. The checks after
        // saving make sure that this text does not reach the store in place of 3.2.
        QString masked; // the base row's latest purchase price as shown
        QString typed;  // the retail price typed
        QString retail; // the retail price stored
    };
    // The first clerk lacks the pair of function 529, so purchase prices are masked, but may
    // change prices and stores 6. The second has it and sees 3.2, but lacks {521, 3}, so the typed
    // 7 is not stored and the 6 remains. The cases depend on this order.
    const QList<Case> cases{
        {"prices without purchase prices", {{521, 1}, {521, 3}}, QStringLiteral("..."), QStringLiteral("6"),
         QStringLiteral("6")},
        {"prices seen, not changed", {{521, 1}, {529, 1}}, QStringLiteral("3.2"), QStringLiteral("7"),
         QStringLiteral("6")},
    };
    // The second clerk sees what the first stored.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both clerks share one PersonID, so the earlier row is deleted before loginClerk inserts
        // the next.
        exec(QStringLiteral("DELETE FROM AAAAACV WHERE PersonID = '00001'"));
        ASSERT_NO_FATAL_FAILURE(loginClerk(*db, c.rights));
        QString shown;
        ASSERT_TRUE(open('M', id, [&](QDialog& d) {
            shown = grid(d)->GetGridCell(11, 1);
            typeCell(d, 4, 1, c.typed);
            leaveGrid(d);
            // The name changes in both cases, so there is something to save even when the price is
            // ignored. The last check of the test uses it to prove that the second save went
            // through.
            type(d, "LongNameEdit", first ? QStringLiteral("毛巾一") : QStringLiteral("毛巾二"));
            ok(d);
        }));
        EXPECT_EQ(shown, c.masked);
        EXPECT_EQ(goodsField(id, QStringLiteral("PriceRetail")), c.retail);
        EXPECT_EQ(goodsField(id, purchase), QStringLiteral("3.2/3.3"));
        // The only auxiliary unit in the table is 条, so no WHERE is needed. Its purchase prices
        // must survive both saves as well.
        EXPECT_EQ(scalar(QStringLiteral("SELECT UnitName || '/' || IntoPrice || '/' || StandardPrice FROM AAAAADK"))
                      .toString(),
                  QStringLiteral("条/32.0/33.0"));
        first = false;
    }
    EXPECT_EQ(goodsField(id, QStringLiteral("LongName")), QStringLiteral("毛巾二"));
}

TEST_F(GoodsUnits, ThePickersKeepTheChosenRecordsAndNoTextWithoutOne)
{
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName, NodeIndex) "
                        "VALUES('00001', '00000', 'S-01', '华丰供应', 1)"));
    QStringList asked;
    // Replaces the selection dialogs: kind 'B' is answered with the supplier as if chosen, any
    // other kind returns false, as if the user had backed out.
    SetSelectBasicHandler([&](QChar kind, QChar mode, const QString& text, int, QString& id, QString& name) {
        asked << QString(kind) + mode + text;
        if (kind != 'B')
            return false;
        id = QStringLiteral("00001");
        name = QStringLiteral("华丰供应");
        return true;
    });
    QString id, code;
    ASSERT_TRUE(open('F', QStringLiteral("00000"), [&](QDialog& d) {
        type(d, "LongNameEdit", QStringLiteral("肥皂"));
        type(d, "CodeNameEdit", QStringLiteral("F01"));
        auto* supplier = field<QLineEdit>(d, "ClientExEdit");
        supplier->setText(QStringLiteral("华丰"));
        // Return in the edit starts the picker with the typed text; the first entry of asked is
        // therefore kind B, mode 2 and 华丰.
        QTest::keyClick(supplier, Qt::Key_Return);
        // A position typed without choosing one is dropped when the edit is left.
        auto* position = field<QLineEdit>(d, "PositionExEdit");
        position->setText(QStringLiteral("A-01"));
        emit position->editingFinished();
        code = position->text();
        ok(d);
    }, &id));
    // The handler captures local variables of this test by reference, so it must be removed before
    // they go out of scope.
    SetSelectBasicHandler({});
    EXPECT_EQ(asked.value(0), QStringLiteral("B2华丰"));
    EXPECT_EQ(code, QString());
    EXPECT_EQ(goodsField(id, QStringLiteral("ClientID || '/' || PositionID")), QStringLiteral("00001/"));
}

// The first case declines and must leave 2.5 in the store, the second accepts and stores 4. In the
// reverse order the declined case would find 4 already stored.
TEST_F(GoodsUnits, EscInTheGridAsksTheSaveQuestion)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    messages.clear();
    struct Case {
        QString answer;
        bool saved;
        QString retail;
    };
    const QList<Case> cases{{QStringLiteral("mycancel"), false, QStringLiteral("2.5")},
                            {QStringLiteral("myok"), true, QStringLiteral("4")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        answers = {c.answer};
        EXPECT_EQ(open('M', id, [](QDialog& d) {
            typeCell(d, 4, 1, QStringLiteral("4"));
            // Takes the typed price over first, so that Esc meets a grid with a finished change
            // rather than a cell in editing.
            leaveGrid(d);
            QTest::keyClick(grid(d), Qt::Key_Escape);
        }), c.saved);
        EXPECT_TRUE(messages.last().contains(QStringLiteral("是：保存基本信息，继续录入。"))) << messages.last().toStdString();
        EXPECT_EQ(goodsField(id, QStringLiteral("PriceRetail")), c.retail);
    }
}

TEST_F(GoodsUnits, CostingMethodByEditionAndTheSameCostingParameter)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    // The stored method 1 differs from the defaults of new records, so a case shows whether the
    // record's own method or a default was used.
    exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 1 WHERE SelfID = '%1'").arg(id));
    struct Case {
        const char* edition;
        const char* same; // SameCostingMode, null for none
        bool existing;
        int index;
        bool enabled;
    };
    // Without the parameter, new goods start at 0, in YY at 3, and in FZ at 0 with the box locked.
    // A valid parameter such as "2" sets new goods to it and locks the box; existing goods keep 1
    // but are locked too. "7" and "abc" are no valid method and count as not set.
    const Case cases[] = {
        {"QX", nullptr, false, 0, true}, {"YY", nullptr, false, 3, true}, {"FZ", nullptr, false, 0, false},
        {"QX", "2", false, 2, false},    {"QX", "2", true, 1, false},     {"QX", "7", false, 0, true},
        {"QX", "abc", false, 0, true},   {"QX", nullptr, true, 1, true},
    };
    // The edition is shared by the whole process, so it is remembered here and put back after the
    // last dialog.
    const QString edition = AppInfo().IndustryCode;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + "/" + (c.same ? c.same : "-") + (c.existing ? "/existing" : "/new"));
        AppInfo().IndustryCode = QLatin1String(c.edition);
        // Removes the SameCostingMode of the previous case; otherwise a case without the parameter
        // would still see it.
        ClearSysParamCache();
        if (c.same)
            SetSysParamEntry(0, QStringLiteral("SameCostingMode"), QLatin1String(c.same));
        // -1 is no index the cases expect, so it shows up if the script did not run.
        int index = -1;
        bool enabled = false;
        // A new record is added beside the existing one.
        open(c.existing ? 'M' : 'A', id, [&](QDialog& d) {
            auto* box = field<QComboBox>(d, "CostModeBox");
            index = box->currentIndex();
            enabled = box->isEnabled();
        });
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(enabled, c.enabled);
    }
    ClearSysParamCache();

    // The mother-and-baby edition has no first-in-first-out; chosen by batch it keeps no
    // colours and sizes.
    AppInfo().IndustryCode = QStringLiteral("MY");
    QStringList seen;
    open('A', id, [&](QDialog& d) {
        auto* box = field<QComboBox>(d, "CostModeBox");
        for (int choice : {1, 3}) {
            box->setCurrentIndex(choice);
            // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so
            // the signal is sent by hand.
            emit box->activated(choice);
            seen << QStringLiteral("%1/%2/%3")
                        .arg(box->currentIndex())
                        .arg(field<QComboBox>(d, "cbxInputQtyMode")->currentIndex())
                        .arg(field<QComboBox>(d, "cbxBarCodeMode")->currentIndex());
        }
    });
    AppInfo().IndustryCode = edition;
    // Choice 1 is refused with a message and falls back to 0, leaving the other two boxes at 0.
    // Choice 3 is kept and moves them to 3 and 2.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0/0/0"), QStringLiteral("3/3/2")}));
    EXPECT_EQ(messages.last(), QStringLiteral("母婴版不能使用先进先出和后进先出法！!"));
}

TEST_F(GoodsUnits, ANewRecordIsOfferedTheNextNumberOfItsClassByOption)
{
    const QString id = addBeer(); // B01
    ASSERT_FALSE(id.isEmpty());
    QStringList shown;
    // With the option on, the new record beside B01 is offered B02; with it off, the code starts
    // empty. Neither dialog is saved, so the second pass finds the same records as the first.
    for (bool on : {true, false}) {
        SetSysOption(166, on);
        open('A', id, [&](QDialog& d) { shown << field<QLineEdit>(d, "CodeNameEdit")->text(); });
    }
    SetSysOption(166, false);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("B02"), QString()}));
}

TEST_F(GoodsUnits, FieldChecksOnLeavingAnEdit)
{
    struct Case {
        const char* edit;
        // What is typed, what the edit holds after being left, and the message expected; an empty
        // message means the value is accepted or corrected silently.
        QString typed, kept, message;
    };
    // The limits are tested from both sides: 100 passes and 100.01 is refused. Refused values fall
    // back to a default that depends on the field: empty for the deduction, 100 for discounts, 0
    // for tax rates. An empty discount becomes 100 without a message, and 13.456 is rounded to
    // 13.46.
    const QList<Case> cases{
        {"DeductEdit", QStringLiteral("100"), QStringLiteral("100"), QString()},
        {"DeductEdit", QStringLiteral("100.01"), QString(), QStringLiteral("倒扣率必须小于100%！")},
        {"edtBuyDiscount", QStringLiteral("85"), QStringLiteral("85"), QString()},
        {"edtBuyDiscount", QStringLiteral("-1"), QStringLiteral("100"), QStringLiteral("折扣率必须在0 到100之间!")},
        {"edtSaleDiscount", QStringLiteral("101"), QStringLiteral("100"), QStringLiteral("折扣率必须在0 到100之间!")},
        {"EditVipMemberDis3", QString(), QStringLiteral("100"), QString()},
        {"EditComeTaxRate", QStringLiteral("13.456"), QStringLiteral("13.46"), QString()},
        {"EditOutTaxRate", QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("税率必须在0 到100之间!")},
    };
    QStringList names;
    open('F', QStringLiteral("00000"), [&](QDialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.edit) + " " + c.typed.toStdString());
            messages.clear();
            auto* e = field<QLineEdit>(d, c.edit);
            e->setText(c.typed);
            emit e->editingFinished();
            EXPECT_EQ(e->text(), c.kept);
            // value(0) gives an empty string when no box appeared, so cases with and without a
            // message share one check.
            EXPECT_EQ(messages.value(0), c.message);
        }
        // A pasted full name leaves the pinyin and short name; a typed one sets both.
        auto* name = field<QLineEdit>(d, "LongNameEdit");
        // setText leaves the edit's modified flag unset, whereas key presses set it; this stands
        // for the pasted name here.
        name->setText(QStringLiteral("苏打饼干原味"));
        emit name->editingFinished();
        names << field<QLineEdit>(d, "EditBopomofo")->text() + QLatin1Char('/') + field<QLineEdit>(d, "NameEdit")->text();
        // Moves the cursor to the end without selecting, so the typed letter is appended to the
        // name instead of replacing it.
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("a"));
        emit name->editingFinished();
        names << field<QLineEdit>(d, "EditBopomofo")->text() + QLatin1Char('/') + field<QLineEdit>(d, "NameEdit")->text();
    });
    EXPECT_EQ(names.value(0), QStringLiteral("/"));
    // The short name is the first four characters of the full name. The pinyin is merely required
    // to be non-empty.
    EXPECT_EQ(names.value(1).section(QLatin1Char('/'), 1), QStringLiteral("苏打饼干"));
    EXPECT_FALSE(names.value(1).section(QLatin1Char('/'), 0, 0).isEmpty());
}

TEST_F(GoodsUnits, TheGoodsListWritesTheSavedRecordIntoItsRow)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    TfrmBasicInfo list(308, 'P', QStringLiteral("00000"), 0);
    ASSERT_TRUE(list.ShowBasicInfoData());
    // The linked cell of the row holds the record's id; this makes sure that the row edited below
    // is 啤酒.
    ASSERT_EQ(list.LinkCell(1, 1), id);
    list.SelectRow(1);
    // Queued directly because the list, not open(), starts the dialog; the check after tbEditClick
    // confirms that it did.
    scripts.push_back([](QDialog& d) {
        type(d, "LongNameEdit", QStringLiteral("精酿啤酒"));
        typeCell(d, 4, 1, QStringLiteral("3.5"));
        leaveGrid(d);
        ok(d);
    });
    list.tbEditClick();
    EXPECT_TRUE(scripts.empty());
    // Code, full name, base unit, retail and wholesale price as the dialog held them.
    QStringList row;
    // Read from the list as it stands, without loading it again, so the values come from the row
    // being updated after the save.
    for (int c : {1, 2, 15, 19, 20})
        row << list.Cell(c, 1);
    EXPECT_EQ(row, (QStringList{QStringLiteral("B01"), QStringLiteral("精酿啤酒"), QStringLiteral("箱"),
                                QStringLiteral("3.5"), QStringLiteral("2")}));
    EXPECT_EQ(goodsField(id, QStringLiteral("LongName || '/' || PriceRetail")), QStringLiteral("精酿啤酒/3.5"));
}

// The dialog is saved without touching the picture. The bytes are put in by SQL and compared as
// hex, and the changed Standard proves that a save really took place.
TEST_F(GoodsUnits, AModifyKeepsTheStoredPicture)
{
    const QString id = addBeer();
    ASSERT_FALSE(id.isEmpty());
    exec(QStringLiteral("UPDATE AAAAAFT SET UserImage = x'FFD8FFE000104A464946' WHERE SelfID = '%1'").arg(id));
    ASSERT_TRUE(open('M', id, [](QDialog& d) {
        type(d, "StandardEdit", QStringLiteral("500ml"));
        ok(d);
    }));
    EXPECT_EQ(goodsField(id, QStringLiteral("hex(UserImage) || '/' || Standard")),
              QStringLiteral("FFD8FFE000104A464946/500ml"));
}

TEST_F(GoodsUnits, AUnitTypedAndSavedInItsCellIsKept)
{
    QString id;
    ASSERT_TRUE(open('F', QStringLiteral("00000"), [](QDialog& d) {
        type(d, "LongNameEdit", QStringLiteral("香皂"));
        type(d, "CodeNameEdit", QStringLiteral("X01"));
        typeCell(d, 1, 1, QStringLiteral("箱"));
        typeCell(d, 1, 2, QStringLiteral("包"));
        typeCell(d, 3, 2, QStringLiteral("8"));
        // There is no leaveGrid before OK, so the duplicate check has to run on a cell that is
        // still being edited. If OK skipped it, 包 would be stored twice.
        typeCell(d, 1, 3, QStringLiteral("包")); // the same unit again, saved from its cell
        ok(d);
        ASSERT_TRUE(d.isVisible());
        // Emptying the name makes row 3 unused, and the next OK, again pressed from within the
        // cell, stores 包 once with its rate 8.
        typeCell(d, 1, 3, QString());
        ok(d);
    }, &id));
    EXPECT_EQ(messages.filter(QStringLiteral("同一商品不能选择相同的单位!")).size(), 1);
    EXPECT_EQ(goodsField(id, QStringLiteral("UnitName")), QStringLiteral("箱"));
    EXPECT_EQ(storedUnits(id), QStringList{QStringLiteral("包/1/8/0/0/0/0/")});
}

} // namespace
