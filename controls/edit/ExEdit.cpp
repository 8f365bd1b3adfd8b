#include "controls/edit/ExEdit.h"
#include "controls/grid/CurrencyEntry.h"
#include "core/util/NumberUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QValidator>
#include <cmath>

namespace {

const QDate kOrigin(1899, 12, 30);

double dayValue(const QDate& d, const QTime& t = QTime(0, 0))
{
    return double(kOrigin.daysTo(d)) + t.msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDayValue(double v)
{
    const double whole = std::floor(v);
    const int ms = int(std::llround((v - whole) * 86400000.0));
    return QDateTime(kOrigin.addDays(qint64(whole)), QTime(0, 0).addMSecs(qMin(ms, 86399999)));
}

// Runs of letters or of digits; anything else only separates them.
struct Token {
    QString text;
    bool number;
};
QList<Token> tokens(const QString& s)
{
    QList<Token> out;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isDigit() || c.isLetter()) {
            const bool digit = c.isDigit();
            int j = i;
            while (j < s.size() && (digit ? s[j].isDigit() : s[j].isLetter()))
                ++j;
            out.push_back({s.mid(i, j - i), digit});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

// Distinct letters of the upper-cased format among those wanted, in first appearance; quoted
// literals do not count.
QString orderLetters(const QString& format, const QString& wanted)
{
    QString out;
    bool quoted = false;
    for (QChar c : format.toUpper()) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && wanted.contains(c) && !out.contains(c))
            out += c;
    }
    return out;
}

int monthByName(const QString& upper)
{
    static const QList<QLocale> locales = {QLocale(), QLocale(QLocale::Chinese, QLocale::China),
                                           QLocale(QLocale::English, QLocale::UnitedStates)};
    for (int m = 1; m <= 12; ++m)
        for (const QLocale& l : locales)
            if (l.monthName(m, QLocale::ShortFormat).toUpper() == upper ||
                l.monthName(m, QLocale::LongFormat).toUpper() == upper)
                return m;
    return 0;
}

int windowYear(int y)
{
    const int window = TExEditLocale::Current().TwoDigitYearCenturyWindow;
    if (window <= 0)
        return 2000 + y;
    const int base = QDate::currentDate().year() - window;
    y += base / 100 * 100;
    if (y < base)
        y += 100;
    return y;
}

} // namespace

TExEditLocale& TExEditLocale::Current()
{
    static TExEditLocale l;
    return l;
}

// ============================================================================ TButtonClass

namespace {
// The style reads its standard pictures from PNG files again on every call, and a window's
// header fields each ask for one: kept per style, the pictures are decoded once.
QIcon exEditGlyph(const QStyle* style, QStyle::StandardPixmap which)
{
    static QHash<QPair<const QStyle*, int>, QIcon> kept;
    const auto key = qMakePair(style, int(which));
    auto it = kept.find(key);
    if (it == kept.end())
        it = kept.insert(key, style->standardIcon(which));
    return *it;
}
} // namespace

TButtonClass::TButtonClass(TCustomExEdit* edit) : edit_(edit), button_(new QToolButton(edit))
{
    button_->setObjectName(QStringLiteral("ExEditButton"));
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoRaise(false);
    // A new edit shows the search picture although its mode reads bmDETAIL.
    button_->setIcon(exEditGlyph(edit->style(), QStyle::SP_FileDialogContentsView));
    button_->hide();
    QObject::connect(button_, &QToolButton::clicked, edit, [edit] { edit->DoButtonClick(); });
}

void TButtonClass::SetGlyphMode(TButtonGlyphMode mode)
{
    if (mode == glyph_)
        return;
    glyph_ = mode;
    const QStyle::StandardPixmap pm = mode == bmDOWN     ? QStyle::SP_ArrowDown
                                      : mode == bmSEARCH ? QStyle::SP_FileDialogContentsView
                                                         : QStyle::SP_FileDialogDetailedView;
    button_->setIcon(exEditGlyph(edit_->style(), pm));
    button_->setText(QString());
    edit_->PlaceButton(!edit_->ShowDownLine() || edit_->hasFocus());
}

QString TButtonClass::Caption() const { return button_->text(); }
void TButtonClass::SetCaption(const QString& text)
{
    button_->setIcon(QIcon());
    button_->setText(text);
}

void TButtonClass::SetVisible(bool on)
{
    if (on == visible_)
        return;
    visible_ = on;
    edit_->UpdateTextRect();
    edit_->PlaceButton(!edit_->ShowDownLine() || edit_->hasFocus());
}

bool TButtonClass::Enabled() const { return button_->isEnabled(); }
void TButtonClass::SetEnabled(bool on) { button_->setEnabled(on); }
QString TButtonClass::Hint() const { return button_->toolTip(); }
void TButtonClass::SetHint(const QString& hint) { button_->setToolTip(hint); }
bool TButtonClass::Flat() const { return button_->autoRaise(); }
void TButtonClass::SetFlat(bool on) { button_->setAutoRaise(on); }

// ============================================================================ TCustomExEdit

TCustomExEdit::TCustomExEdit(QWidget* parent)
    : QLineEdit(parent), currency_(std::make_unique<TCurrencyClass>())
{
    buttonGroup_ = std::make_unique<TButtonClass>(this);
    setFocusPolicy(Qt::StrongFocus);
    savedColor_ = palette().color(QPalette::Base);
    UpdateTextRect();
    PlaceButton(true);
}

TCustomExEdit::~TCustomExEdit() = default;

void TCustomExEdit::SetAlignment(TAlignment a)
{
    alignment_ = a;
    setAlignment(a == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                 : a == taCenter     ? Qt::AlignHCenter | Qt::AlignVCenter
                                     : Qt::AlignLeft | Qt::AlignVCenter);
}

void TCustomExEdit::SetEditType(TEditType t)
{
    if (t == editType_)
        return;
    editType_ = t;
    ReformatValue();
}

void TCustomExEdit::SetFormat(const QString& f)
{
    if (f == format_)
        return;
    ReadValue();
    format_ = f;
    WriteValue();
}

void TCustomExEdit::SetAsString(const QString& s)
{
    clear();
    editType_ = etString;
    setText(s);
}

void TCustomExEdit::SetAsInteger(int v)
{
    clear();
    editType_ = etInteger;
    asInteger_ = v;
    WriteValue();
}

void TCustomExEdit::SetAsFloat(double v)
{
    clear();
    editType_ = etFloat;
    asFloat_ = v;
    WriteValue();
}

double TCustomExEdit::AsDate() const { return std::trunc(dateTime_); }
double TCustomExEdit::AsTime() const { return dateTime_ - std::trunc(dateTime_); }

void TCustomExEdit::SetAsDate(double v)
{
    clear();
    editType_ = etDate;
    dateTime_ = v;
    WriteValue();
}

void TCustomExEdit::SetAsTime(double v)
{
    clear();
    editType_ = etTime;
    dateTime_ = v;
    WriteValue();
}

void TCustomExEdit::ReadValue()
{
    if (!isModified() && !currency_->DrawCurrency)
        return;
    setModified(false);
    const QString t = text();
    switch (editType_) {
    case etInteger: {
        asInteger_ = 0;
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        if (ok) {
            asInteger_ = v;
            break;
        }
        double d = 0;
        const QString s = t.trimmed();
        d = s.toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) < 2147483647.0)
            asInteger_ = int(std::nearbyint(d));  // halves to even
        break;
    }
    case etFloat: asFloat_ = TextToFloatDef(t, 0); break;
    case etTime: dateTime_ = ParseTimeText(t); break;
    case etDate: dateTime_ = ParseDateText(t); break;
    case etString: break;
    }
}

void TCustomExEdit::WriteValue()
{
    if (editType_ != etString) {
        const bool deflt = format_.isEmpty() || hasFocus();
        QString out;
        switch (editType_) {
        case etInteger: out = FormatFloat(deflt ? QStringLiteral("0") : format_, asInteger_); break;
        case etFloat:
            out = FormatFloat(deflt ? BuildDecimalFormat(false, currency_->Digits()) : format_, asFloat_);
            break;
        case etTime: out = FormatDateTimeText(deflt ? QStringLiteral("t") : format_, dateTime_); break;
        case etDate:
            out = dateTime_ == 0 ? FormatDateTimeText(QStringLiteral("ddddd"), dayValue(QDate::currentDate()))
                                 : FormatDateTimeText(deflt ? QStringLiteral("ddddd") : format_, dateTime_);
            break;
        case etString: break;
        }
        setText(out);
    }
    setModified(false);
}

void TCustomExEdit::ReformatValue()
{
    if (editType_ == etString)
        return;
    ReadValue();
    WriteValue();
}

void TCustomExEdit::DoButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
}

void TCustomExEdit::PlaceButton(bool show)
{
    QToolButton* b = buttonGroup_->Button();
    const int w = width(), h = height();
    if (!show || !buttonGroup_->Visible()) {
        b->setGeometry(w + 1, 0, 0, 0);
        b->hide();
        UpdateTextRect();
        return;
    }
    QRect r;
    if (!hasBorder_)
        r = buttonGroup_->GlyphMode() == bmSEARCH ? QRect(w - 16, 1, 16, h - 2) : QRect(w - 14, 1, 13, h - 2);
    else if (!ctl3D_)
        r = QRect(w - 16, 2, 14, h - 4);
    else
        r = QRect(w - 19, 0, 15, h - 4);
    b->setGeometry(r);
    b->show();
    UpdateTextRect();
}

void TCustomExEdit::UpdateTextRect()
{
    // Text stops two pixels before the button, so that it never runs under it.
    const QToolButton* b = buttonGroup_->Button();
    const bool shown = buttonGroup_->Visible() && b->width() > 0;
    const int right = shown ? qMax(0, b->x() - 2) : width();
    textRect_ = QRect(0, 0, right, height() + 1);
    setTextMargins(0, 0, width() - right, 0);
}

void TCustomExEdit::SetShowDownLine(bool on)
{
    showDownLine_ = on;
    if (on && !fixNoDownLine_) {
        hasBorder_ = false;
        parentColor_ = true;
    } else {
        hasBorder_ = true;
        parentColor_ = false;
        savedColor_ = QApplication::palette().color(QPalette::Base);
    }
    applyLook();
    PlaceButton(!showDownLine_ || hasFocus());
}

void TCustomExEdit::SetFixNoDownLine(bool on)
{
    fixNoDownLine_ = on;
    update();
}

void TCustomExEdit::SetCtl3D(bool on)
{
    ctl3D_ = on;
    PlaceButton(!showDownLine_ || hasFocus());
}

void TCustomExEdit::applyLook()
{
    setFrame(hasBorder_);
    QPalette p = palette();
    QColor base = savedColor_;
    if (parentColor_ && parentWidget())
        base = parentWidget()->palette().color(QPalette::Window);
    if (hasFocus())
        base = (parentColor_ && parentWidget() &&
                parentWidget()->palette().color(QPalette::Window) != QApplication::palette().color(QPalette::Button))
                   ? base
                   : FocusColor;
    p.setColor(QPalette::Base, base);
    setPalette(p);
    update();
}

bool TCustomExEdit::AcceptChar(QChar ch) const
{
    if (ch.unicode() < 32 || ch.unicode() == 127)
        return true;
    switch (editType_) {
    case etInteger: return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-');
    case etFloat:
        return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-') || ch == QLatin1Char('+') ||
               ch == QLatin1Char('E') || ch == QLatin1Char('e') || ch == TExEditLocale::Current().DecimalSeparator;
    case etTime:
        return !ch.isLetter() || QStringLiteral("AaMmPp").contains(ch);
    default: return true;
    }
}

void TCustomExEdit::keyPressEvent(QKeyEvent* e)
{
    const int combined = e->keyCombination().toCombined();
    if (buttonGroup_->ShortCutKey != 0 && combined == buttonGroup_->ShortCutKey) {
        DoButtonClick();
        e->accept();
        return;
    }
    const QString t = e->text();
    // A key held with Ctrl is a command (Ctrl+A selects, Ctrl+C copies), never a typed character.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (t.size() == 1 && !command && !AcceptChar(t[0])) {
        e->accept();
        return;
    }
    if (editType_ != etString && e->matches(QKeySequence::Paste) && !isReadOnly()) {
        insert(acceptedPart(QApplication::clipboard()->text()));
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
    // Enter and Esc reach the form's default and cancel buttons.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)
        e->ignore();
}

QString TCustomExEdit::acceptedPart(const QString& text) const
{
    QString out;
    for (const QChar ch : text)
        if (ch.unicode() >= 32 && AcceptChar(ch))
            out += ch;
    return out;
}

void TCustomExEdit::inputMethodEvent(QInputMethodEvent* e)
{
    const QString part = acceptedPart(e->commitString());
    if (editType_ == etString || part == e->commitString()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // Composed text (an input method's letters or full-width signs) keeps only what the kind takes.
    QInputMethodEvent kept(QString(), {});
    kept.setCommitString(part);
    QLineEdit::inputMethodEvent(&kept);
    e->accept();
}

void TCustomExEdit::focusInEvent(QFocusEvent* e)
{
    savedColor_ = palette().color(QPalette::Base);
    QLineEdit::focusInEvent(e);
    applyLook();
    if (showDownLine_)
        PlaceButton(true);
    if (!(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
}

void TCustomExEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    ReformatValue();
    applyLook();
    if (showDownLine_)
        PlaceButton(false);
}

void TCustomExEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    PlaceButton(true);
    UpdateTextRect();
}

void TCustomExEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (showDownLine_ && !fixNoDownLine_) {
        QPainter p(this);
        p.setPen(Qt::black);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
}

void TCustomExEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        buttonGroup_->SetEnabled(isEnabled());
}

double TCustomExEdit::TextToFloatDef(const QString& text, double def)
{
    QString t = text.trimmed();
    if (TExEditLocale::Current().DecimalSeparator != QLatin1Char('.'))
        t.replace(TExEditLocale::Current().DecimalSeparator, QLatin1Char('.'));
    if (t.contains(QLatin1Char(',')))
        return def;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

QString TCustomExEdit::BuildDecimalFormat(bool zeroFill, int n)
{
    return QStringLiteral("0.") + QString(qMax(0, n), zeroFill ? QLatin1Char('0') : QLatin1Char('#'));
}

double TCustomExEdit::ParseTimeText(const QString& text)
{
    const TExEditLocale& loc = TExEditLocale::Current();
    const QString order = orderLetters(loc.LongTimeFormat, QStringLiteral("HMNSZ"));
    int h = 0, mi = 0, s = 0, ms = 0;
    int numbers = 0, used = 0;
    int half = 0;  // 1 AM, 2 PM
    for (const Token& t : tokens(text.toUpper())) {
        if (!t.number) {
            if (half == 0) {
                if (t.text == loc.TimeAMString.toUpper() || t.text == QLatin1String("AM") || t.text == QLatin1String("A"))
                    half = 1;
                else if (t.text == loc.TimePMString.toUpper() || t.text == QLatin1String("PM") || t.text == QLatin1String("P"))
                    half = 2;
            }
            continue;
        }
        if (numbers >= 4)
            continue;
        ++numbers;
        if (used >= order.size())
            continue;
        const int v = t.text.left(9).toInt();
        switch (order[used++].unicode()) {
        case 'H': h = v; break;
        case 'M':
        case 'N': mi = v; break;
        case 'S': s = v; break;
        case 'Z': ms = v; break;
        }
    }
    if (half == 2 && h < 12)
        h += 12;
    while (h >= 24)
        h -= 24;
    if (mi >= 60)
        mi = 0;
    if (s >= 60)
        s = 0;
    while (ms >= 1000)
        ms /= 10;
    const QTime tm(h, mi, s, ms);
    return tm.isValid() ? tm.msecsSinceStartOfDay() / 86400000.0 : 0;
}

double TCustomExEdit::ParseDateText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const TExEditLocale& loc = TExEditLocale::Current();
    const QString firstOrder = orderLetters(loc.LongDateFormat, QStringLiteral("DMY"));
    QString remaining = firstOrder;
    const QDate today = QDate::currentDate();
    int d = today.day(), m = today.month(), y = today.year();
    int numbers = 0;
    for (const Token& t : tokens(text.toUpper())) {
        if (!t.number) {
            if (numbers < 3) {
                if (const int month = monthByName(t.text)) {
                    m = month;
                    remaining.remove(QLatin1Char('M'));
                }
            }
            continue;
        }
        if (numbers >= 3)
            continue;
        ++numbers;
        if (remaining.isEmpty())
            continue;
        const int v = t.text.left(9).toInt();
        QChar field = v >= 1000 ? QLatin1Char('Y') : remaining[0];
        if (v < 1000 && v > 12 && field != QLatin1Char('Y'))
            field = QLatin1Char('D');
        if (field == QLatin1Char('Y'))
            y = v;
        else if (field == QLatin1Char('M'))
            m = v;
        else
            d = v;
        remaining.remove(field);
    }
    if (y >= 100) {
        const QDate date(y, m, d);
        return date.isValid() ? dayValue(date) : 0;
    }
    // A small year is read as the platform reads a short date: within the century window.
    const QDate date(windowYear(y), m, d);
    return date.isValid() ? dayValue(date) : 0;
}

QString TCustomExEdit::FormatDateTimeText(const QString& format, double value)
{
    const TExEditLocale& loc = TExEditLocale::Current();
    QString f = format;
    if (f == QLatin1String("ddddd"))
        f = loc.ShortDateFormat;
    else if (f == QLatin1String("t"))
        f = loc.ShortTimeFormat;
    else if (f == QLatin1String("tt"))
        f = loc.LongTimeFormat;
    // Delphi pictures: m is the month except right after an hour, n the minute.
    QString q;
    bool afterHour = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i].toLower();
        if (f[i] == QLatin1Char('\'') || f[i] == QLatin1Char('"')) {
            const int j = f.indexOf(f[i], i + 1);
            const int end = j < 0 ? int(f.size()) : j;
            q += QLatin1Char('\'') + f.mid(i + 1, end - i - 1) + QLatin1Char('\'');
            i = end;
            continue;
        }
        if (c == QLatin1Char('m'))
            q += afterHour ? QLatin1Char('m') : QLatin1Char('M');
        else if (c == QLatin1Char('n'))
            q += QLatin1Char('m');
        else if (QStringLiteral("ydhsz").contains(c))
            q += c;
        else if (f[i].isLetter())
            q += QLatin1Char('\'') + f[i] + QLatin1Char('\'');
        else
            q += f[i];
        if (c == QLatin1Char('h'))
            afterHour = true;
        else if (c != QLatin1Char('m') && f[i].isLetter())
            afterHour = false;
    }
    return fromDayValue(value).toString(q);
}

// ============================================================================ TExEdit

TExEdit::TExEdit(QWidget* parent) : TCustomExEdit(parent) {}

void TExEdit::SetBorderCtl3D(bool on)
{
    borderCtl3D_ = on;
    SetCtl3D(on);
}

// ============================================================================ number fields

namespace {

// Keeps of any edit (a key, a paste, a drop) only what a number being typed may hold: digits,
// a leading minus and, with decimals, one point; the other characters are dropped.
class TNumberEntryValidator : public QValidator {
public:
    TNumberEntryValidator(bool decimals, QObject* parent) : QValidator(parent), m_decimals(decimals) {}
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        bool point = false;
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar ch = input[i];
            const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
            const bool minus = ch == QLatin1Char('-') && kept.isEmpty();
            const bool dot = ch == QLatin1Char('.') && m_decimals && !point;
            if (!digit && !minus && !dot)
                continue;
            point = point || dot;
            kept += ch;
            if (i < pos)
                ++keptBeforeCursor;
        }
        if (kept != input) {
            input = kept;
            pos = keptBeforeCursor;
        }
        return Acceptable;
    }

private:
    bool m_decimals;
};

} // namespace

void SetNumberEntry(QLineEdit* edit, bool decimals)
{
    if (!edit)
        return;
    edit->setValidator(new TNumberEntryValidator(decimals, edit));
}
