// The price editors driven as a user drives them, against an in-process server: what the
// sales-price editor hands back, what the formula editor stores and hands back, and what the
// batch change writes into the goods records.
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/goods/GoodsEdit.h"
#include "masterdata/goods/PriceEditors.h"
#include "masterdata/goods/tests/ScriptedDialogs.h"
#include "server/store/Db.h"
#include "tests/support/InProcessLogin.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace priceeditorstest {

const QString kSet = QStringLiteral("TovraQX0014");

// Shared fixture. A test first queues a script and then calls an editor: the call stays inside the
// modal dialog until it closes, so the clicks have to be waiting beforehand. The hook hands each
// opened dialog to a queued script, and message texts end up in `messages`. Scripts copy what they
// see into locals, which the test checks after the editor returns.
class PriceEditors : public testsupport::InProcessLogin {
protected:
    // The login comes first because a failure there leaves SetUp at once. googletest then skips
    // the test body but still runs TearDown, where resetting an empty `dialogs` does nothing. Two
    // decimals for prices and discounts are what the rounded values in the tests rest on, such as
    // 12.3456 becoming 12.35.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("价格")));
        InstallMessageForms();
        SetKindDecimals(dkPrice, 2);
        SetKindDecimals(dkDiscount, 2);
        dialogs = goodstest::AnswerDialogs(messages, scripts);
    }
    // Decimals, option 50 and the industry code outlive a single test, so they are put back here
    // for whichever test runs next. The hook goes first, while the client is still running and the
    // queues it works on still exist: `dialogs` is declared before `scripts` and `messages`, so
    // plain member destruction would remove it last.
    void TearDown() override
    {
        dialogs.reset();
        ResetKindDecimals();
        SetSysOption(50, false);
        AppInfo().IndustryCode = QStringLiteral("QX");
        stopClient();
    }

    // The ASSERT returns from this helper and not from its caller. A failing statement marks the
    // test as failed with the database's error text, and the caller goes on.
    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    // Looks a control up by object name and type, and reports a missing one by its name. It is
    // static, like the three helpers below, so that scripts without a capture can call it.
    template <class W>
    static W* field(QDialog& d, const QString& name)
    {
        W* w = d.findChild<W*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    // Sets the text from code, which Qt allows on hidden and disabled fields too. Some tests rely
    // on that to fill fields a user could not reach at that moment.
    static void type(QDialog& d, const QString& name, const QString& text) { field<QLineEdit>(d, name)->setText(text); }
    static void click(QDialog& d, const char* name) { field<QPushButton>(d, QLatin1String(name))->click(); }
    static void choose(QDialog& d, const QString& name, int index) { field<QComboBox>(d, name)->setCurrentIndex(index); }

    // Adds to the end of the queue. One script serves one dialog, so a queue that is empty after
    // the call proves that the dialog did open.
    void script(std::function<void(QDialog&)> s) { scripts.push_back(std::move(s)); }

    std::unique_ptr<ScopedModalHook> dialogs;
    goodstest::DialogScripts scripts;
    QStringList messages;
};

// ---- 售价编辑 -----------------------------------------------------------------------------------

TEST_F(PriceEditors, SalePricesComeBackAsShownWithThePriceDecimals)
{
    TWareSalePrices prices{};
    // Each slot gets a value that tells its index, so a field wired to the wrong slot shows up:
    // edtMemPrice5 has to read 18.5, which is slot 18.
    for (int i = 0; i < kSalePriceCount; ++i)
        prices[i] = i + 0.5;
    prices[0] = 12.3456;
    prices[9] = 7.777; // latest purchase price 2: hidden without option 50
    QStringList shown;
    bool hiddenPurchase = false;
    script([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("售价编辑"));
        for (const char* name : {"edtPriceRetail", "edtIntoPrice2", "edtMemPrice5"})
            shown << field<QLineEdit>(d, QLatin1String(name))->text();
        // isHidden() tells whether the field itself was hidden. Reading isVisible() instead would
        // also depend on whether the dialog is on screen.
        hiddenPurchase = field<QLineEdit>(d, QStringLiteral("edtIntoPrice1"))->isHidden()
            && field<QLineEdit>(d, QStringLiteral("edtIntoPrice3"))->isHidden();
        // Typed after the dialog has filled its fields, so the rounding for display no longer
        // touches it and slot 11 comes back as 3.14159.
        type(d, QStringLiteral("edtMinPrice"), QStringLiteral("3.14159"));
        click(d, "btnOK");
    });
    ASSERT_TRUE(EditWareSalePrices(prices));
    EXPECT_EQ(shown, QStringList({QStringLiteral("12.35"), QStringLiteral("7.78"), QStringLiteral("18.5")}));
    EXPECT_TRUE(hiddenPurchase);
    EXPECT_DOUBLE_EQ(prices[0], 12.35);  // as shown, not as passed
    EXPECT_DOUBLE_EQ(prices[9], 7.78);   // hidden, passed through rounded
    EXPECT_DOUBLE_EQ(prices[11], 3.14159); // typed with more decimals
    EXPECT_DOUBLE_EQ(prices[18], 18.5);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PriceEditors, SalePricesWithOption50ShowTheFurtherPurchasePrices)
{
    // Has to be set before the editor is called, since the script already finds the field shown.
    // Typing 4.5 into it must reach slot 9, the same slot that passes through hidden when the
    // option is off.
    SetSysOption(50, true);
    TWareSalePrices prices{};
    bool visible = false;
    script([&](QDialog& d) {
        visible = !field<QLineEdit>(d, QStringLiteral("edtIntoPrice2"))->isHidden();
        type(d, QStringLiteral("edtIntoPrice2"), QStringLiteral("4.5"));
        click(d, "btnOK");
    });
    ASSERT_TRUE(EditWareSalePrices(prices));
    EXPECT_TRUE(visible);
    EXPECT_DOUBLE_EQ(prices[9], 4.5);
}

TEST_F(PriceEditors, SalePriceEntryThatIsNotANumberKeepsTheDialogOpen)
{
    TWareSalePrices prices{};
    prices.fill(2.0);
    const TWareSalePrices before = prices;
    bool stillOpen = false;
    // OK is clicked three times. The first names the empty lowest price, the second the lone minus
    // sign in the shop price, and the third is accepted, which gives two messages in all. A click
    // reports one bad field, not all of them.
    script([&](QDialog& d) {
        type(d, QStringLiteral("edtPriceRetail"), QStringLiteral("9"));
        type(d, QStringLiteral("edtMinPrice"), QString());
        type(d, QStringLiteral("edtShopPrice"), QStringLiteral("-"));
        click(d, "btnOK");
        // A QDialog's result stays at Rejected until it is accepted, so this shows that the first
        // OK did not confirm.
        stillOpen = d.result() != QDialog::Accepted;
        // The first bad entry is named; once both are put right the dialog confirms.
        type(d, QStringLiteral("edtMinPrice"), QStringLiteral("1"));
        click(d, "btnOK");
        type(d, QStringLiteral("edtShopPrice"), QStringLiteral("5"));
        click(d, "btnOK");
    });
    ASSERT_TRUE(EditWareSalePrices(prices));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages, QStringList({QStringLiteral("[最低售价]输入错误"), QStringLiteral("[自营配送价]输入错误")}));
    EXPECT_DOUBLE_EQ(prices[0], 9);
    EXPECT_DOUBLE_EQ(prices[11], 1);
    EXPECT_DOUBLE_EQ(prices[12], 5);

    // Cancelling hands nothing back, even after a refused confirmation.
    prices = before;
    // The last text typed before Cancel is a valid 7, so an unchanged array shows that cancelling
    // discards the input and not that the number was bad.
    script([&](QDialog& d) {
        type(d, QStringLiteral("edtPriceRetail"), QStringLiteral("abc"));
        click(d, "btnOK");
        type(d, QStringLiteral("edtPriceRetail"), QStringLiteral("7"));
        click(d, "btnCancel");
    });
    EXPECT_FALSE(EditWareSalePrices(prices));
    EXPECT_EQ(prices, before);
}

// ---- 物价生成器 ---------------------------------------------------------------------------------

struct FormulaRow {
    int row, base, op;
    QString value;
};

// Works through the control names, and the setters take effect even where a row is disabled. That
// is how a case can give an operator and a value to a row whose base is 0.
void setFormulas(QDialog& d, const QList<FormulaRow>& rows)
{
    for (const FormulaRow& f : rows) {
        d.findChild<QComboBox*>(QStringLiteral("cbBase%1").arg(f.row))->setCurrentIndex(f.base);
        d.findChild<QComboBox*>(QStringLiteral("cbOperator%1").arg(f.row))->setCurrentIndex(f.op);
        d.findChild<QLineEdit*>(QStringLiteral("edtValue%1").arg(f.row))->setText(f.value);
    }
}

// Reads the server's table directly, past the client, so a test sees what was really written. With
// no such row the result is an empty string, which the tests take as nothing stored.
QString storedFormulas(store::Db& db)
{
    return store::scalar(db.handle(), QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'PriceCreatorConfig'"))
        .toString();
}

TEST_F(PriceEditors, FormulaRowsOpenOnlyWithABase)
{
    // Starts as true and is combined with every row, so one row with an open operator or value, or
    // with other than 15 bases, turns it false. The 15 entries are "no formula" at position 0 and
    // the bases 1 to 14.
    bool closedAtStart = true, openWithBase = false, closedAgain = false;
    script([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("物价生成器"));
        for (int k = 0; k < kPriceFormulaRows; ++k)
            closedAtStart = closedAtStart && !field<QComboBox>(d, QStringLiteral("cbOperator%1").arg(k))->isEnabled()
                && !field<QLineEdit>(d, QStringLiteral("edtValue%1").arg(k))->isEnabled()
                && field<QComboBox>(d, QStringLiteral("cbBase%1").arg(k))->count() == 15;
        choose(d, QStringLiteral("cbBase4"), 2);
        openWithBase = field<QComboBox>(d, QStringLiteral("cbOperator4"))->isEnabled()
            && field<QLineEdit>(d, QStringLiteral("edtValue4"))->isEnabled();
        choose(d, QStringLiteral("cbBase4"), 0);
        closedAgain = !field<QLineEdit>(d, QStringLiteral("edtValue4"))->isEnabled();
        click(d, "btnCancel");
    });
    TPriceCreatorRecord record;
    EXPECT_FALSE(EditPriceCreator(record));
    EXPECT_TRUE(closedAtStart);
    EXPECT_TRUE(openWithBase);
    EXPECT_TRUE(closedAgain);
    EXPECT_TRUE(storedFormulas(*db).isEmpty()); // cancelling stores nothing
}

TEST_F(PriceEditors, DivisionByZeroIsRefusedByTheFirstRowAndStoresNothing)
{
    // Besides plain zeros the table covers the edges of the rule: 0.001 becomes 0 at two price
    // decimals and counts as a zero divisor, while an empty value or a base of 0 means there is no
    // formula to refuse.
    const struct {
        const char* what;
        QList<FormulaRow> rows;
        QString message; // empty: accepted
    } cases[] = {
        {"retail from latest purchase divided by 0", {{0, 1, 3, QStringLiteral("0")}},
         QStringLiteral("零售价公式错误： 当操作符为除时，参数不能为0！")},
        {"the lower of two rows is named", {{11, 3, 3, QStringLiteral("0")}, {3, 2, 3, QStringLiteral("0")}},
         QStringLiteral("预设售价3公式错误： 当操作符为除时，参数不能为0！")},
        {"a divisor that rounds to 0", {{14, 5, 3, QStringLiteral("0.001")}},
         QStringLiteral("市场价公式错误： 当操作符为除时，参数不能为0！")},
        {"division without a value is no formula", {{7, 1, 3, QString()}}, QString()},
        {"division by 0 of a row without a base", {{8, 0, 3, QStringLiteral("0")}}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted case leaves its configuration behind. Without this the next dialog would
        // open with those rows filled in, and a refused case could find stored text that is not
        // its own.
        exec(QStringLiteral("DELETE FROM AAAAAFH WHERE SubName = 'PriceCreatorConfig'"));
        messages.clear();
        bool refusedOpen = false;
        QString focused;
        script([&](QDialog& d) {
            setFormulas(d, c.rows);
            click(d, "btnOK");
            refusedOpen = d.result() != QDialog::Accepted;
            // Read before Cancel is clicked, while the refusal still decides the focus. It should
            // be in the value field of the row that the message names.
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
            // A refused dialog is still open and has to be closed by the script, or
            // EditPriceCreator would not return.
            if (refusedOpen && !c.message.isEmpty())
                click(d, "btnCancel");
        });
        TPriceCreatorRecord record;
        const bool confirmed = EditPriceCreator(record);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(confirmed);
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_FALSE(storedFormulas(*db).isEmpty());
            // The caller still receives the chosen base with its empty value.
            const FormulaRow& f = c.rows.front();
            EXPECT_EQ(record.Bases[f.row], f.base);
            EXPECT_EQ(record.Operators[f.row], 3);
            EXPECT_EQ(record.Values[f.row], f.value);
        } else {
            EXPECT_FALSE(confirmed);
            EXPECT_EQ(messages, QStringList(c.message));
            EXPECT_TRUE(storedFormulas(*db).isEmpty());
            // The case with two rows lists the higher one first, 11 and then 3, so the last entry
            // is the one to be named. This tells "lowest row" apart from "first one filled in".
            const int named = c.rows.size() > 1 ? c.rows.back().row : c.rows.front().row;
            EXPECT_EQ(focused, QStringLiteral("edtValue%1").arg(named));
        }
    }
}

TEST_F(PriceEditors, FormulasAreStoredWholeAndShownAgain)
{
    const QList<FormulaRow> rows{{0, 1, 2, QStringLiteral("1.23456")}, {6, 9, 0, QStringLiteral("12")},
                                 {9, 2, 1, QString()},                 {13, 14, 3, QStringLiteral("2.5")},
                                 {14, 3, 2, QStringLiteral("0.9")}};
    script([&](QDialog& d) {
        setFormulas(d, rows);
        click(d, "btnOK");
    });
    TPriceCreatorRecord record;
    ASSERT_TRUE(EditPriceCreator(record));
    // Handed back as typed; stored with the price decimals, a row without a value with base 0.
    EXPECT_EQ(record.Values[0], QStringLiteral("1.23456"));
    EXPECT_EQ(record.Bases[9], 2);
    EXPECT_EQ(record.Operators[9], 1);
    EXPECT_EQ(record.Bases[1], 0);
    EXPECT_EQ(record.Values[1], QString());
    QStringList expected;
    // Four fields for each row: an empty one, base, operator, value. Row k therefore starts at k *
    // 4, row 6 at field 24, and the joined text opens with a comma: ",1,2,1.23" for row 0.
    for (int k = 0; k < kPriceFormulaRows; ++k)
        expected << QString() << QStringLiteral("0") << QStringLiteral("0") << QString();
    auto put = [&](int k, const char* base, const char* op, const char* value) {
        expected[k * 4 + 1] = QLatin1String(base);
        expected[k * 4 + 2] = QLatin1String(op);
        expected[k * 4 + 3] = QLatin1String(value);
    };
    put(0, "1", "2", "1.23");
    put(6, "9", "0", "12");
    put(9, "0", "1", "");
    put(13, "14", "3", "2.5");
    put(14, "3", "2", "0.9");
    const QString stored = storedFormulas(*db);
    EXPECT_EQ(stored, expected.join(QLatin1Char(',')));
    // Here the text has 102 characters: 59 commas, 31 digits of bases and operators and 12
    // characters of values. Shorter sample values could bring it down to the limit, and the check
    // would lose its point.
    EXPECT_GT(stored.size(), 100); // longer than the parameter cache keeps

    // Reopened, the dialog shows what was stored, row by row.
    QStringList shown;
    script([&](QDialog& d) {
        // Row 2 was left alone and serves as the control, showing 0/0 and no text. Row 9 comes
        // back with its operator 1 but with base 0, since it was stored without a value.
        for (int k : {0, 6, 9, 13, 14, 2})
            shown << QStringLiteral("%1:%2/%3/%4")
                         .arg(k)
                         .arg(field<QComboBox>(d, QStringLiteral("cbBase%1").arg(k))->currentIndex())
                         .arg(field<QComboBox>(d, QStringLiteral("cbOperator%1").arg(k))->currentIndex())
                         .arg(field<QLineEdit>(d, QStringLiteral("edtValue%1").arg(k))->text());
        click(d, "btnCancel");
    });
    TPriceCreatorRecord again;
    // A marker that no dialog would produce. Finding it afterwards shows that cancelling leaves
    // the caller's record untouched, although the dialog had loaded stored formulas.
    again.Values[0] = QStringLiteral("kept");
    EXPECT_FALSE(EditPriceCreator(again));
    EXPECT_EQ(again.Values[0], QStringLiteral("kept"));
    EXPECT_EQ(shown, QStringList({QStringLiteral("0:1/2/1.23"), QStringLiteral("6:9/0/12"), QStringLiteral("9:0/1/"),
                                  QStringLiteral("13:14/3/2.5"), QStringLiteral("14:3/2/0.9"),
                                  QStringLiteral("2:0/0/")}));
    EXPECT_EQ(storedFormulas(*db), stored);
}

// Without the cost right the formulas offer neither 最近进价 nor 商品成本: a stored formula on one
// of them shows as none, is not applied, and is stored again as it was beside the operator's own.
TEST_F(PriceEditors, FormulasOnTheCostNeedTheCostRight)
{
    // Row 0 uses base 2 and row 1 base 1, the two that need the right. The value is written 1.10
    // on purpose: if it were read and formatted again it would lose the last zero, and the check
    // at the end would notice.
    exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('PriceCreatorConfig', ',2,2,1.10,,1,0,5,')"));
    const TLoginContext before = LoginContext();
    QString rights(600, u'1');
    // Rights are counted from 1, so right 529 is the character at index 528. All the others stay
    // granted, which makes this one the sole cause of what the dialog leaves out.
    rights[529 - 1] = u'0';
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = rights;
    QStringList offered, shown;
    script([&](QDialog& d) {
        auto* base = field<QComboBox>(d, QStringLiteral("cbBase3"));
        for (int i = 0; i < base->count(); ++i)
            offered << base->itemText(i);
        for (int k : {0, 1})
            shown << field<QComboBox>(d, QStringLiteral("cbBase%1").arg(k))->currentText();
        // Chosen by caption because positions shift when two bases are missing: 零售价 is then at
        // position 1, while the record must still get its fixed number 3.
        base->setCurrentIndex(base->findText(QStringLiteral("零售价")));
        field<QComboBox>(d, QStringLiteral("cbOperator3"))->setCurrentIndex(2);
        type(d, QStringLiteral("edtValue3"), QStringLiteral("0.9"));
        click(d, "btnOK");
    });
    TPriceCreatorRecord record;
    const bool confirmed = EditPriceCreator(record);
    // Put back before the first ASSERT, which could otherwise leave the test with the reduced
    // rights still in force.
    LoginContext() = before;
    ASSERT_TRUE(confirmed);
    EXPECT_FALSE(offered.contains(QStringLiteral("最近进价")));
    EXPECT_FALSE(offered.contains(QStringLiteral("商品成本")));
    EXPECT_EQ(offered.value(1), QStringLiteral("零售价"));
    EXPECT_EQ(shown, QStringList({QStringLiteral("(无公式)"), QStringLiteral("(无公式)")}));
    EXPECT_EQ(record.Bases[0], 0);
    EXPECT_EQ(record.Bases[1], 0);
    EXPECT_EQ(record.Bases[3], 3);
    // Rows 0 and 1 are unchanged text, row 2 is the empty ",0,0," and row 3 is the operator's new
    // ",3,2,0.9". The three commas in a row are the end of row 2's empty value, the separator and
    // row 3's empty first field.
    EXPECT_TRUE(storedFormulas(*db).startsWith(QStringLiteral(",2,2,1.10,,1,0,5,,0,0,,,3,2,0.9,"))) << storedFormulas(*db).toStdString();
}

TEST_F(PriceEditors, AStoredConfigurationThatIsShortOrGarbledReadsAsNoFormula)
{
    // Row 0 has a bad operator, row 1 a base outside the list, row 2 is cut off after its base:
    // a field without a separator after it is missing, the last field takes what is left.
    exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('PriceCreatorConfig', ',3,x,5,,99,2,7,,2')"));
    QStringList shown;
    script([&](QDialog& d) {
        for (int k : {0, 1, 2, 3})
            shown << QStringLiteral("%1/%2/%3")
                         .arg(field<QComboBox>(d, QStringLiteral("cbBase%1").arg(k))->currentIndex())
                         .arg(field<QComboBox>(d, QStringLiteral("cbOperator%1").arg(k))->currentIndex())
                         .arg(field<QLineEdit>(d, QStringLiteral("edtValue%1").arg(k))->text());
        click(d, "btnCancel");
    });
    TPriceCreatorRecord record;
    EXPECT_FALSE(EditPriceCreator(record));
    // Bad parts fall back one by one. Row 0 keeps base 3 and value 5 and loses the operator x, row
    // 1 loses base 99 and keeps 2 and 7, and the unfinished 2 of row 2 counts as 0.
    EXPECT_EQ(shown, QStringList({QStringLiteral("3/0/5"), QStringLiteral("0/2/7"), QStringLiteral("0/0/"),
                                  QStringLiteral("0/0/")}));
}

TEST_F(PriceEditors, SplitAtSeparatorCases)
{
    const struct {
        const char *text, *head, *rest;
    } cases[] = {{"a,b,c", "a", "b,c"}, {",x", "", "x"}, {"abc", "", "abc"}, {"", "", ""}, {"a,", "a", ""}};
    for (const auto& c : cases) {
        // The question marks show that both outputs are overwritten, even where the result is
        // empty.
        QString head = QStringLiteral("?"), rest = QStringLiteral("?");
        SplitAtSeparator(QLatin1String(c.text), QStringLiteral(","), head, rest);
        EXPECT_EQ(head, QLatin1String(c.head)) << c.text;
        EXPECT_EQ(rest, QLatin1String(c.rest)) << c.text;
    }
}

// ---- 批量编辑价格折扣 -----------------------------------------------------------------------------

class BatchDiscount : public PriceEditors {
protected:
    // Needs the base SetUp first, which provides the database. An id is its parent's id plus five
    // digits, so everything below class 00001 starts with 00001. All six records begin with the
    // same values, which lets a single text describe any changed row.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PriceEditors::SetUp());
        // 00001 a class with a goods record and a sub-class with one; 00002 a goods record beside
        // it, 00003 one more that is not chosen.
        exec(QStringLiteral(
            "INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, PriceRetail, BuyDiscount, "
            "VipMemberDis1, IsWareIntegral, WareIntegralValue, UDIBarCodeID, RegNum, deleted) VALUES "
            "('00001', '00000', 'C1', '配件', 2, 1, 1, 100, 1, 0, 7, 'R0', 0), "
            "('0000100001', '00001', 'A', '机油', 0, 1, 1, 100, 1, 0, 7, 'R0', 0), "
            "('0000100002', '00001', 'C2', '滤芯', 1, 1, 1, 100, 1, 0, 7, 'R0', 0), "
            "('000010000200001', '0000100002', 'B', '空滤', 0, 1, 1, 100, 1, 0, 7, 'R0', 0), "
            "('00002', '00000', 'C', '轮胎', 0, 1, 1, 100, 1, 0, 7, 'R0', 0), "
            "('00003', '00000', 'D', '雨刮', 0, 1, 1, 100, 1, 0, 7, 'R0', 0)"));
        exec(QStringLiteral("INSERT INTO AAAACIL(IndexID, Name, Memo) VALUES (7, 'GS1', '国际'), (8, 'HIBC', '医疗')"));
        // Taken after the inserts, since the tests compare against it as the unchanged state.
        before = rows();
    }

    // The inserts leave IndexID to the database, so it has to be looked up. The batch change takes
    // classes by SelfID but single records by this number.
    QString indexOf(const QString& selfId)
    {
        return scalar(QStringLiteral("SELECT IndexID FROM AAAAAFT WHERE SelfID = '%1'").arg(selfId)).toString();
    }

    // SelfID: retail/buy discount/member discount 1/points switch/points/UDI/registration.
    QStringList rows()
    {
        QStringList out;
        // The order by SelfID makes two snapshots comparable as lists, and the root record 00000
        // is left out. Numbers print in their short form, so an untouched row reads
        // 1/1/100/1/0/7/R0.
        store::Stmt s(db->handle(), QStringLiteral("SELECT SelfID, PriceRetail, BuyDiscount, VipMemberDis1, IsWareIntegral, "
                                                   "WareIntegralValue, UDIBarCodeID, RegNum FROM AAAAAFT "
                                                   "WHERE SelfID <> '00000' ORDER BY SelfID"));
        while (s.step())
            out << QStringLiteral("%1:%2/%3/%4/%5/%6/%7/%8")
                       .arg(s.text(0))
                       .arg(s.real(1))
                       .arg(s.real(2))
                       .arg(s.real(3))
                       .arg(s.integer(4))
                       .arg(s.real(5))
                       .arg(s.integer(6))
                       .arg(s.text(7));
        return out;
    }

    // The rows after the change: the chosen ones read `changed`, the others as before.
    QStringList expect(const QStringList& chosen, const QString& changed)
    {
        QStringList out;
        for (const QString& row : before) {
            const QString id = row.section(QLatin1Char(':'), 0, 0);
            out << (chosen.contains(id) ? id + QLatin1Char(':') + changed : row);
        }
        return out;
    }

    // Fills the dialog, confirms it and checks that it really opened. Without the last check a
    // batch change that returned early would look like one that changed nothing.
    void runBatch(const QStringList& classes, const QStringList& ids, std::function<void(QDialog&)> fill)
    {
        script([fill](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("批量编辑价格折扣"));
            fill(d);
            click(d, "btnOK");
        });
        EditBatchDiscount(classes, ids);
        EXPECT_TRUE(scripts.empty());
    }

    QStringList before;
    const QString kDone = QStringLiteral("批量修改商品折扣成功，请进入商品分类查看或手动刷新！");
};

TEST_F(BatchDiscount, DefaultsChangeNothingAndStillReportSuccess)
{
    runBatch({QStringLiteral("00001")}, {indexOf(QStringLiteral("00002"))}, [](QDialog&) {});
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(messages, QStringList(kDone));
}

TEST_F(BatchDiscount, AClassTakesItsSubClassesAndACheckedRecordIsAdded)
{
    runBatch({QStringLiteral("00001")}, {indexOf(QStringLiteral("00002"))}, [](QDialog& d) {
        type(d, QStringLiteral("edtPriceRetail"), QStringLiteral("12.3456")); // discount decimals: 12.35
        type(d, QStringLiteral("edtBuyDiscount"), QStringLiteral("95"));      // a percentage: 0.95
        type(d, QStringLiteral("edtVipMemberDis1"), QStringLiteral("-5"));    // member discounts as typed
        choose(d, QStringLiteral("cbxIsWareIntegral"), 0);                    // 不变动
        type(d, QStringLiteral("edtWareIntegralValue"), QString());          // emptied: 0
        choose(d, QStringLiteral("cbxUDIBarCode"), 0);                       // the blank rule clears it
    });
    EXPECT_EQ(messages, QStringList(kDone));
    // The class brings in three records below it, and 00002 comes in through its IndexID. 00003
    // has to stay as it was. The points switch keeps its 1 because 不变动 was chosen, and R0 stays
    // because no registration number was typed.
    EXPECT_EQ(rows(), expect({QStringLiteral("00001"), QStringLiteral("0000100001"), QStringLiteral("0000100002"),
                              QStringLiteral("000010000200001"), QStringLiteral("00002")},
                             QStringLiteral("12.35/0.95/-5/1/0/0/R0")));
}

// The user's way from the goods list: a click on a class row, Ctrl+click on a goods record and
// 批量修改 change the class with everything below it and that record, and nothing else. Other
// kinds have no such command.
TEST_F(BatchDiscount, FromTheGoodsListTheSelectedClassAndRecordAreChanged)
{
    InstallGoodsEditor();
    TfrmBasicInfo goodsList(308, 'P', QStringLiteral("00000"), 0);
    ASSERT_TRUE(goodsList.ShowBasicInfoData());
    goodsList.resize(1000, 600);
    goodsList.show();
    // The click below goes to a position in the grid, so the window needs a size and has to be on
    // screen before cell rectangles mean anything.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&goodsList));
    EXPECT_TRUE(goodsList.tbBatchDiscount->isVisible());
    // Finds a grid row by the SelfID linked to column 1. The search starts at 1, so a result of 0
    // or less means not found, and the ASSERTs stop the test before a click goes astray.
    auto rowOf = [&](const QString& selfId) {
        for (int r = 1; r < goodsList.MainGrid->RowCount(); ++r)
            if (goodsList.LinkCell(1, r) == selfId)
                return r;
        return -1;
    };
    const int classRow = rowOf(QStringLiteral("00001")), recordRow = rowOf(QStringLiteral("00002"));
    ASSERT_GT(classRow, 0);
    ASSERT_GT(recordRow, 0);
    goodsList.SelectRow(classRow);
    QTest::mouseClick(goodsList.MainGrid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      goodsList.MainGrid->CellRect(1, recordRow).center());
    // Confirms that Ctrl+click added the record to the selection. If it had not, the failure would
    // appear later as a wrong set of changed rows.
    ASSERT_TRUE(goodsList.MainGrid->GetRowSelected(recordRow));

    script([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("批量编辑价格折扣"));
        type(d, QStringLiteral("edtPriceRetail"), QStringLiteral("7"));
        click(d, "btnOK");
    });
    goodsList.tbBatchDiscount->trigger();
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(messages, QStringList(kDone));
    EXPECT_EQ(rows(), expect({QStringLiteral("00001"), QStringLiteral("0000100001"), QStringLiteral("0000100002"),
                              QStringLiteral("000010000200001"), QStringLiteral("00002")},
                             QStringLiteral("7/1/100/1/0/7/R0")));

    TfrmBasicInfo partners(301, 'B', QStringLiteral("00000"), 0);
    EXPECT_FALSE(partners.tbBatchDiscount->isVisible());
}

TEST_F(BatchDiscount, FieldRulesTable)
{
    const QString ware = QStringLiteral("00002");
    const struct {
        const char* what;
        QString industry;
        std::function<void(QDialog&)> fill;
        QString changed; // the row of 00002 afterwards; empty: unchanged
    } cases[] = {
        {"purchase discount below 0 is left", QStringLiteral("QX"),
         [](QDialog& d) { type(d, QStringLiteral("edtBuyDiscount"), QStringLiteral("-5")); }, QString()},
        {"points switch off, a rule chosen", QStringLiteral("QX"),
         [](QDialog& d) {
             // Position 1 stores 0, switch off, while position 0 would leave the switch alone. In
             // the rule list the blank comes first, so position 2 is the second rule, IndexID 8.
             choose(d, QStringLiteral("cbxIsWareIntegral"), 1);
             choose(d, QStringLiteral("cbxUDIBarCode"), 2);
         },
         QStringLiteral("1/1/100/0/0/8/R0")},
        {"registration number outside the drug editions", QStringLiteral("QX"),
         [](QDialog& d) { type(d, QStringLiteral("edtRegNum"), QStringLiteral("国械注准2020")); }, QString()},
        {"registration number in edition YY", QStringLiteral("YY"),
         [](QDialog& d) { type(d, QStringLiteral("edtRegNum"), QStringLiteral("国械注准'2020")); },
         QStringLiteral("1/1/100/1/0/7/国械注准'2020")},
        {"an empty registration number is left", QStringLiteral("YX"),
         [](QDialog& d) { type(d, QStringLiteral("edtRegNum"), QString()); }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppInfo().IndustryCode = c.industry;
        messages.clear();
        bool regShown = false;
        runBatch({}, {indexOf(ware)}, [&](QDialog& d) {
            // Read before the case fills the dialog. Under QX the field is hidden, yet the script
            // still puts text in it, so the case also proves that a hidden registration number is
            // not saved.
            regShown = !field<QLineEdit>(d, QStringLiteral("edtRegNum"))->isHidden();
            c.fill(d);
        });
        EXPECT_EQ(regShown, c.industry != QLatin1String("QX"));
        EXPECT_EQ(messages, QStringList(kDone));
        EXPECT_EQ(rows(), c.changed.isEmpty() ? before : expect({ware}, c.changed));
        // Undoes the three columns that the cases can change, because each case compares with the
        // snapshot from SetUp. A new case that changes another column needs it added here.
        exec(QStringLiteral("UPDATE AAAAAFT SET IsWareIntegral = 1, UDIBarCodeID = 7, RegNum = 'R0'"));
    }
}

TEST_F(BatchDiscount, CommissionCaptionFollowsTheType)
{
    QStringList seen;
    runBatch({}, {}, [&](QDialog& d) {
        auto* label = field<QLabel>(d, QStringLiteral("lblSaleTC"));
        auto* bounty = field<QLineEdit>(d, QStringLiteral("edtSaleBounty"));
        // Type 0 hides the amount field and is noted as "-". Going from 2 to 3 makes the caption
        // change while the dialog is open, and ending on 1 shows that it shares its caption with
        // 3.
        for (int i : {0, 2, 3, 1})  {
            choose(d, QStringLiteral("cbPercentAgeType"), i);
            seen << QStringLiteral("%1:%2").arg(bounty->isHidden() ? QStringLiteral("-") : label->text()).arg(i);
        }
    });
    EXPECT_EQ(seen, QStringList({QStringLiteral("-:0"), QStringLiteral("提成金额:2"), QStringLiteral("提成比率:3"),
                                 QStringLiteral("提成比率:1")}));
    EXPECT_EQ(rows(), before); // nothing chosen: nothing written
}

TEST_F(BatchDiscount, ARefusedValueStoresNothingAndKeepsTheDialogOpen)
{
    bool stillOpen = false;
    script([&](QDialog& d) {
        // A valid change beside the bad one. The rows must stay as they were, so one refused price
        // holds back the whole batch, whereas a purchase discount below 0 is passed over and the
        // batch still reports success.
        type(d, QStringLiteral("edtBuyDiscount"), QStringLiteral("90"));
        type(d, QStringLiteral("edtPriceRetail"), QStringLiteral("-3")); // no price below 0
        click(d, "btnOK");
        stillOpen = d.result() != QDialog::Accepted;
        click(d, "btnCancel");
    });
    EditBatchDiscount({QStringLiteral("00001")}, {});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(rows(), before);
    // An ASSERT, since the next check reads messages[0]. That check compares just the beginning,
    // so the message may go on with details.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("批量修改商品折扣失败，没有修改任何商品！")))
        << messages[0].toStdString();
}

} // namespace priceeditorstest
