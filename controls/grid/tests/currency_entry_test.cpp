// The money entry mode's digit string, cursor cell and keys.
#include "controls/grid/CurrencyEntry.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// One input of a test: an optional cursor placement first, then one key press or one typed
// character.
struct Step {
    int key;    // Qt key for a key press, 0 for a character
    char ch;    // character typed when key is 0
    int p;      // cursor cell before the step, 0 to keep the current one
};

// Feeds the steps to a fresh entry and returns the text they leave. The text is a copy that
// KeyDown and KeyPress edit in place, so the caller's string stays as it was.
QString run(QString text, std::initializer_list<Step> steps, int* finalP = nullptr)
{
    TCurrencyClass c;
    c.DrawCurrency = true;
    c.RebuildDigits(text);
    c.FocusGained();
    for (const Step& s : steps) {
        if (s.p)
            c.SetP(s.p);
        if (s.key)
            c.KeyDown(s.key, text);
        else
            c.KeyPress(QChar(s.ch), text);
    }
    if (finalP)
        *finalP = c.P();
    return text;
}

} // namespace

// Cells count from 1 at the right, so in 000, read as 0.00, the units digit is cell 3. The sign is
// kept apart from the digits: -12.3 gives 1230 plus Negative().
TEST(CurrencyEntry, ZeroShowsThreeDigitsAndTheCursorOnTheUnits)
{
    TCurrencyClass c;
    c.RebuildDigits(QStringLiteral("0"));
    c.FocusGained();
    EXPECT_EQ(c.S(), QStringLiteral("000"));
    EXPECT_EQ(c.P(), 3);
    c.RebuildDigits(QStringLiteral("-12.3"));
    EXPECT_TRUE(c.Negative());
    EXPECT_EQ(c.S(), QStringLiteral("1230"));
}

// Backspace removes the digit left of the cursor and Delete the one on it. Decimals then close up
// to the left and a zero fills the end: 5.78 without its 7 becomes 5.80. An edit rewrites the
// whole text with two decimals, so 12 turns into -12.00, while a refused digit leaves the text
// without them.
TEST(CurrencyEntry, KeysEditTheDigits)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<Step> steps;
        const char* result;
        int p;
    } cases[] = {
        {"calculator typing", "", {{0, '1', 0}, {0, '2', 0}, {0, '3', 0}, {0, '.', 0}, {0, '4', 0}, {0, '5', 0}}, "123.45", 1},
        {"backspace on first decimal", "5.78", {{Qt::Key_Backspace, 0, 2}}, "5.78", 2},
        {"backspace on last decimal", "5.78", {{Qt::Key_Backspace, 0, 1}}, "5.80", 2},
        {"delete a decimal", "5.78", {{Qt::Key_Delete, 0, 2}}, "5.80", 2},
        {"delete the single integer digit", "5.78", {{Qt::Key_Delete, 0, 3}}, "0.78", 3},
        {"delete an integer digit", "45.00", {{Qt::Key_Delete, 0, 4}}, "5.00", 3},
        {"backspace an integer digit", "45.00", {{Qt::Key_Backspace, 0, 3}}, "5.00", 3},
        {"minus", "12", {{0, '-', 0}}, "-12.00", 3},
        {"second minus turns positive", "-12", {{0, '-', 0}}, "12.00", 3},
        {"digit on last decimal replaces it", "1.23", {{0, '9', 1}}, "1.29", 1},
        {"point moves to first decimal", "1.23", {{0, '.', 0}, {0, '7', 0}}, "1.72", 1},
        {"too large refuses digits", "12345678901234", {{0, '5', 0}}, "12345678901234", 3},
        {"home then digit prepends", "45", {{Qt::Key_Home, 0, 0}, {0, '1', 0}}, "145.00", 5},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        TCurrencyClass cur;
        cur.DrawCurrency = true;
        cur.RebuildDigits(text);
        cur.FocusGained();
        for (const Step& s : c.steps) {
            if (s.p)
                cur.SetP(s.p);
            if (s.key)
                cur.KeyDown(s.key, text);
            else
                cur.KeyPress(QChar(s.ch), text);
        }
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.name;
        EXPECT_EQ(cur.P(), c.p) << c.name;
    }
    EXPECT_EQ(run(QString(), {{0, '7', 0}}), QStringLiteral("7.00"));
}

TEST(CurrencyEntry, ArrowsStayInsideTheDigitsAndClicksPickACell)
{
    TCurrencyClass c;
    QString t = QStringLiteral("12.34");
    c.RebuildDigits(t);
    c.FocusGained();
    c.SetP(3);
    EXPECT_TRUE(c.KeyDown(Qt::Key_Left, t));
    EXPECT_EQ(c.P(), 4);
    EXPECT_FALSE(c.KeyDown(Qt::Key_Left, t));  // already under the leftmost digit
    EXPECT_EQ(c.P(), 4);
    c.SetP(1);
    EXPECT_FALSE(c.KeyDown(Qt::Key_Right, t));
    EXPECT_EQ(c.P(), 1);
    const int w = c.CellWidth();
    // The second argument is the right edge of the cells. One pixel left of two whole cells is
    // inside the third.
    EXPECT_TRUE(c.MousePress(200 - 2 * w - 1, 200));  // the third cell from the right
    EXPECT_EQ(c.P(), 3);
    EXPECT_FALSE(c.MousePress(200 - 7 * w, 200));  // more than one cell left of the digits
    EXPECT_EQ(c.P(), 3);
    // With three decimals the units are on cell 4, and the cursor is there too. The 7 below is
    // refused and leaves 3.
    c.SetDigits(3);
    EXPECT_EQ(c.P(), 4);
    c.SetDigits(7);
    EXPECT_EQ(c.Digits(), 3);
}
