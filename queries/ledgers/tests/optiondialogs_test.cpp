// The query option dialog and the opening amount box as a user answers them: the option a click
// or Enter gives, the texts and sizes of the preset kinds, the level rule, cancelling; the
// amount rounded on 确定, a number too large kept open with its message, text that is no number.
#include "controls/edit/ExEdit.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uEditAccountIniQuantity.h"
#include "queries/stock/uSelectAccountType.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString optText(const char* s) { return QString::fromUtf8(s); }

// Runs `act` on the option dialog when it is shown and records what it showed.
struct OptionSeen {
    QString title;
    QStringList shown;  // texts of the visible options
    int height = 0;
};

// The hook's lambda fills `seen` by reference while open() runs, so the hook has to be in place
// before open() is called. A dialog of another class fails the ASSERT_TRUE, which leaves only the
// lambda: `act` is then not run and `seen` stays empty with height 0.
OptionSeen answerOptions(const std::function<void(TfrmSelectAccountType&)>& act, const std::function<int()>& open, int* result)
{
    OptionSeen seen;
    ScopedModalHook hook([&](QDialog& d) {
        auto* w = dynamic_cast<TfrmSelectAccountType*>(&d);
        ASSERT_TRUE(w);
        seen.title = w->RadioGroup1->title();
        // isVisibleTo asks whether a button would show if the dialog did, so explicitly hidden
        // options are left out even when the window itself is not on screen.
        for (QRadioButton* b : w->RadioButton)
            if (b->isVisibleTo(w))
                seen.shown << b->text();
        seen.height = w->height();
        // Runs last because most acts close the dialog; title, options and height are those from
        // before the answer.
        act(*w);
    });
    *result = open();
    return seen;
}

TEST(OptionDialog, TheChosenOptionOrZeroWhenCancelled)
{
    struct Case {
        const char* name;
        std::function<void(TfrmSelectAccountType&)> act;
        int expected;
    };
    // The index in RadioButton is not the option's number: the third and fourth options of this
    // kind sit at indexes 6 and 7, yet give 3 and 4. The 放弃 case first picks index 7, to show that
    // cancelling drops a choice already made and still gives 0. In the Enter case the focus can
    // only be checked when the window is active, hence the second half of that condition.
    const QList<Case> cases{
        {"Enter on the focused 确定", [](TfrmSelectAccountType& w) { EXPECT_TRUE(w.BitBtn1->hasFocus() || !w.isActiveWindow()); QTest::keyClick(&w, Qt::Key_Return); EXPECT_EQ(w.result(), int(QDialog::Accepted)); }, 1},
        {"应付款明细账", [](TfrmSelectAccountType& w) { w.RadioButton[1]->click(); w.BitBtn1->click(); }, 2},
        {"预收款明细账", [](TfrmSelectAccountType& w) { w.RadioButton[6]->click(); w.BitBtn1->click(); }, 3},
        {"预付款明细账", [](TfrmSelectAccountType& w) { w.RadioButton[7]->click(); w.BitBtn1->click(); }, 4},
        {"放弃 after a choice", [](TfrmSelectAccountType& w) { w.RadioButton[7]->click(); w.BitBtn2->click(); }, 0},
        {"Esc", [](TfrmSelectAccountType& w) { QTest::keyClick(&w, Qt::Key_Escape); }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int result = -1;
        const OptionSeen seen = answerOptions(k.act, [] { return SelectQueryOptionByKind(1, QString()); }, &result);
        EXPECT_EQ(result, k.expected);
        EXPECT_EQ(seen.title, optText("请选择明细账本: "));
        EXPECT_EQ(seen.shown, (QStringList{optText("应收款明细账"), optText("应付款明细账"), optText("预收款明细账"), optText("预付款明细账")}));
        EXPECT_EQ(seen.height, 161);
    }
}

TEST(OptionDialog, CallerTextsAndPresetKinds)
{
    // Confirms without touching the options, for the cases where only what the dialog shows
    // matters.
    const auto confirm = [](TfrmSelectAccountType& w) { w.BitBtn1->click(); };
    int result = 0;
    OptionSeen seen = answerOptions(confirm, [] { return SelectQueryOptionByKind(5, optText("客户甲")); }, &result);
    EXPECT_EQ(seen.shown, (QStringList{optText("全部列表"), optText("部分列表（客户甲）")}));
    // Three options grow the dialog; two leave the third hidden even with its text given.
    const OptionSeen three =
        answerOptions(confirm, [] { return SelectQueryOption(3, optText("请选择列表方式"), optText("全部列表"), optText("本单位"), optText("本类")); }, &result);
    EXPECT_EQ(three.title, optText("请选择列表方式"));
    EXPECT_EQ(three.shown, (QStringList{optText("全部列表"), optText("本单位"), optText("本类")}));
    // Integer arithmetic from left to right: 133 * 183 is 24339, and divided by 153 gives 159.
    // Dividing 183 by 153 first would give 1 and leave the height at 133.
    EXPECT_EQ(three.height, 133 * 183 / 153);
    const OptionSeen two =
        answerOptions(confirm, [] { return SelectQueryOption(2, optText("请选择列表方式"), optText("全部列表"), optText("本单位"), optText("本类")); }, &result);
    EXPECT_EQ(two.shown, (QStringList{optText("全部列表"), optText("本单位")}));
    EXPECT_EQ(two.height, 133);
    // The option 3 of the caller's texts returns 3.
    answerOptions([](TfrmSelectAccountType& w) { w.RadioButton[2]->click(); w.BitBtn1->click(); },
                  [] { return SelectQueryOption(3, optText("t"), optText("a"), optText("b"), optText("c")); }, &result);
    EXPECT_EQ(result, 3);
    seen = answerOptions(confirm, [] { return SelectQueryOptionByKind(20, optText("5")); }, &result);
    // value(1) gives an empty string when fewer than two options are shown, so the comparison
    // fails instead of reading past the list.
    EXPECT_EQ(seen.shown.value(1), optText("部分删除第\"5\"记录"));
}

TEST(OptionDialog, LevelKindsOpenAtLevelFiveAndKeepTheLevelInRange)
{
    struct Case {
        const char* name;
        int typed;
        bool second;
        int expected;
    };
    // On the first option the expected results are the level plus 3: 5 gives 8 and 1 gives 4.
    // Level 2 on the second option gives 10 and not 5, so the result tells both the option and the
    // level. A level above the range falls back to 1, not to the nearest allowed one: 7 gives 4,
    // where a cut to 5 would give 8.
    for (const Case& k : QList<Case>{{"as opened", 5, false, 8}, {"level 7 becomes 1", 7, false, 4}, {"level 0 becomes 1", 0, false, 4},
                                     {"level 2 on the second option", 2, true, 10}}) {
        SCOPED_TRACE(k.name);
        int result = 0;
        answerOptions(
            [&](TfrmSelectAccountType& w) {
                EXPECT_TRUE(w.SpinEdit1->isVisibleTo(&w));
                EXPECT_EQ(w.SpinEdit1->value(), 5);
                if (k.second)
                    w.RadioButton[1]->setChecked(true);
                w.SpinEdit1->setValue(k.typed);
                w.BitBtn1->click();
            },
            [] { return SelectQueryOptionByKind(9, optText("配件")); }, &result);
        EXPECT_EQ(result, k.expected);
    }
}

// Answers the amount box: types `text`, confirms, and cancels when it stays open.
struct AmountAnswer {
    QString prompt, shownFirst;
    // Set when the click on 确定 left OkFlag false.
    bool stayedOpen = false;
};

TEST(OpeningAmount, ConfirmedNumbersAreRoundedAndBadInputIsHandled)
{
    InstallMessageForms();
    struct Case {
        const char* name;
        QChar kind;
        QString typed;
        bool ok;
        double value;
        bool message;
    };
    // The first expected value goes through the same rounding as the dialog, so the case does not
    // fix a number of decimals. Text that is no number is confirmed as 0. The number too large
    // comes back in `value` although the call returns false, since the text is read back on
    // cancelling too.
    const QList<Case> cases{
        {"a number", QLatin1Char('B'), QStringLiteral("12.345678"), true, ParseFloat(RoundByKindText(1, 12.345678)), false},
        {"no number", QLatin1Char('B'), QStringLiteral("abc"), true, 0, false},
        {"too large", QLatin1Char('T'), QStringLiteral("123456789"), false, 123456789, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AmountAnswer seen;
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = dynamic_cast<TfrmEditAccountIniQuantity*>(&d);
            ASSERT_TRUE(w);
            seen.prompt = w->GroupBox1->title();
            seen.shownFirst = w->SumTo_Edit->text();
            w->SumTo_Edit->setText(k.typed);
            w->Ok_Button->click();
            // An accepted dialog is hidden with result 1 and skips this block. One that refused
            // the amount still has result 0, so it is recognised even where the window is not
            // visible.
            if (w->isVisible() || w->result() == 0) {
                seen.stayedOpen = !w->OkFlag;
                if (!w->OkFlag)
                    w->Cancel_Button->click();
            }
        });
        ScopedMessageAnswers messages;
        // Differs from the expected value of each case, so a call that left it unchanged would
        // fail; it is also the number the box must show first.
        double value = 2;
        EXPECT_EQ(InputOpeningValue(k.kind, value), k.ok);
        EXPECT_DOUBLE_EQ(value, k.value);
        EXPECT_EQ(seen.shownFirst, RoundByKindText(1, 2));
        EXPECT_EQ(seen.prompt, k.kind == QLatin1Char('T') ? optText("请输入配套数量：") : optText("请输入期初金额："));
        // The message and the dialog staying open go together: an amount that is accepted must
        // give no message.
        EXPECT_EQ(seen.stayedOpen, k.message);
        EXPECT_EQ(messages.texts(), k.message ? QStringList{optText("输入的数据太大, 超出系统允许范围!")} : QStringList{});
    }
}

} // namespace
