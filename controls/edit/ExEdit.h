#pragma once
// TExEdit: the single-line edit of every form. It knows the kind of value it holds, converts
// between text and value when the focus leaves, filters keys by kind, carries an optional
// button at its right edge, and can take an underline-only look.
#include "controls/grid/GridTypes.h"

#include <QLineEdit>
#include <QStringList>
#include <memory>

class QToolButton;
class TCurrencyClass;
class TCustomExEdit;

enum TEditType { etString, etInteger, etFloat, etTime, etDate };

// The date and time words the edit reads: the program's formats and the locale's words.
struct TExEditLocale {
    QString LongDateFormat = QStringLiteral("yyyy'年'M'月'd'日'");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString TimeAMString = QStringLiteral("上午");
    QString TimePMString = QStringLiteral("下午");
    QChar DateSeparator = QLatin1Char('-');
    QChar DecimalSeparator = QLatin1Char('.');
    // Years below 100 fall within this many years of the current year, as the platform reads them.
    int TwoDigitYearCenturyWindow = 50;
    static TExEditLocale& Current();
};

// Property group over the embedded button.
class TButtonClass {
public:
    explicit TButtonClass(TCustomExEdit* edit);
    QToolButton* Button() const { return button_; }
    int ShortCutKey = 0;  // key | modifiers, as QKeyCombination::toCombined(); 0: none
    TButtonGlyphMode GlyphMode() const { return glyph_; }
    void SetGlyphMode(TButtonGlyphMode mode);
    QString Caption() const;
    void SetCaption(const QString& text);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const;
    void SetEnabled(bool on);
    QString Hint() const;
    void SetHint(const QString& hint);
    bool Flat() const;
    void SetFlat(bool on);

private:
    TCustomExEdit* edit_;
    QToolButton* button_;
    TButtonGlyphMode glyph_ = bmDETAIL;
    bool visible_ = false;
};

class TCustomExEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomExEdit(QWidget* parent = nullptr);
    ~TCustomExEdit() override;

    TButtonClass& Button() { return *buttonGroup_; }
    TCurrencyClass& Currency() { return *currency_; }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    TEditType EditType() const { return editType_; }
    void SetEditType(TEditType t);
    const QString& Format() const { return format_; }
    void SetFormat(const QString& f);

    QString AsString() const { return text(); }
    void SetAsString(const QString& s);
    int AsInteger() const { return asInteger_; }
    void SetAsInteger(int v);
    double AsFloat() const { return asFloat_; }
    void SetAsFloat(double v);
    // Days since 1899-12-30: the whole days and the fraction of the stored value.
    double AsDate() const;
    void SetAsDate(double v);
    double AsTime() const;
    void SetAsTime(double v);
    double DateTimeValue() const { return dateTime_; }

    QColor FocusColor = QColor(0xE6, 0xF2, 0xFF);  // $00FFF2E6
    bool ShowDownLine() const { return showDownLine_; }
    void SetShowDownLine(bool on);
    bool FixNoDownLine() const { return fixNoDownLine_; }
    void SetFixNoDownLine(bool on);
    bool HasBorder() const { return hasBorder_; }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);

    TNotifyEvent OnButtonClick;

    void ReadValue();
    void WriteValue();
    void ReformatValue();
    virtual void DoButtonClick();
    void PlaceButton(bool show);
    void UpdateTextRect();
    // The area right of which text never runs (client coordinates).
    QRect TextRect() const { return textRect_; }

    static double TextToFloatDef(const QString& text, double def);
    static QString BuildDecimalFormat(bool zeroFill, int n);
    // Time of day as a fraction of a day, 0 when it cannot be built.
    static double ParseTimeText(const QString& text);
    // Days since 1899-12-30, 0 for blank or invalid text.
    static double ParseDateText(const QString& text);
    // A day value through a Delphi-style picture ("yyyy-mm-dd", "hh:nn:ss", "ddddd", "t").
    static QString FormatDateTimeText(const QString& format, double value);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    // Accepts or rejects a typed character by the edit type; control characters (Ctrl+A,
    // Ctrl+C) always pass.
    bool AcceptChar(QChar ch) const;

private:
    void applyLook();
    // The characters of `text` this edit's kind takes.
    QString acceptedPart(const QString& text) const;

    std::unique_ptr<TButtonClass> buttonGroup_;
    std::unique_ptr<TCurrencyClass> currency_;
    TAlignment alignment_ = taLeftJustify;
    TEditType editType_ = etString;
    QString format_;
    int asInteger_ = 0;
    double asFloat_ = 0;
    double dateTime_ = 0;
    bool showDownLine_ = false;
    bool fixNoDownLine_ = false;
    bool hasBorder_ = true;
    bool ctl3D_ = false;
    bool parentColor_ = false;
    QColor savedColor_;
    QRect textRect_;
};

// Makes a plain line edit a number field: letters and other characters never get in, neither
// typed nor pasted, so that a number is never read as 0 from text the user took for stored.
void SetNumberEntry(QLineEdit* edit, bool decimals);

class TExEdit : public TCustomExEdit {
    Q_OBJECT
public:
    explicit TExEdit(QWidget* parent = nullptr);
    bool BorderCtl3D() const { return borderCtl3D_; }
    void SetBorderCtl3D(bool on);

private:
    bool borderCtl3D_ = false;
};
