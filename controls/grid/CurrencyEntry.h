#pragma once
// TCurrencyClass: the currency entry mode of an edit. The text keeps an ordinary number text;
// the display shows one digit per narrow cell and the keys move a cell cursor and type digits
// like a calculator.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

class TCurrencyClass {
public:
    TCurrencyClass();

    bool DrawCurrency = false;
    QString CurrencySymbol;
    QColor BorderColor = Qt::black;
    QColor SpliterColor;
    QColor DecimalColor = Qt::red;
    QColor KiloBitColor = Qt::gray;
    QColor CursorColor = Qt::black;
    bool ReadOnly = false;

    int Digits() const { return digits_; }
    void SetDigits(int value);  // 1 to 4; the cursor returns to the units cell

    // Digit string (absolute value, point removed), its length, the sign and the cursor cell
    // counted from the right (1 = last decimal).
    const QString& S() const { return s_; }
    int L() const { return int(s_.size()); }
    bool Negative() const { return negative_; }
    int P() const { return p_; }
    void SetP(int p) { p_ = p; }
    int CellWidth() const { return cellWidth_; }
    void Measure(const QFont& font);

    void RebuildDigits(const QString& text);
    void FocusGained() { p_ = digits_ + 1; }
    // Keys of the mode; true when consumed. The text is rewritten where the key changes it.
    bool KeyDown(int key, QString& text);
    bool KeyPress(QChar ch, QString& text);
    // A press at client x moves the cursor to the clicked cell; true when it moved.
    bool MousePress(int x, int editWidth);
    void Paint(QPainter& p, const QRect& client, const QFont& font, const QColor& background,
               bool framed, bool cursorOn) const;

private:
    QString valueText(const QString& digits, bool negative) const;
    double currentValue(const QString& text) const;

    int digits_ = 2;
    QString s_ = QStringLiteral("000");
    bool negative_ = false;
    int p_ = 3;
    int cellWidth_ = 9;
};
