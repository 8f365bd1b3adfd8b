/*
 * Builds a fixed-size message box wholly in its constructor: the text is cut into lines, keywords
 * choose the icon, the buttons and the default, and the geometry follows from font metrics and the
 * button count. On show, the focus goes to the default button; a click ends the dialog with a
 * result code, which Answer() turns back into a keyword. ShowMessageForm runs one such box through
 * ExecModal. While a ScopedMessageAnswers lives, its hook presses the buttons there instead of a
 * user and records what was shown.
 */
#include "forms/MessageForm.h"

#include "forms/ModalHook.h"
#include "core/util/TextUtils.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <cmath>

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 22;
constexpr int kTextToButtons = 8;

// One row per buttons keyword. A caption is left empty where its button is hidden; Ignore has no
// caption field because the constructor gives it one fixed text.
struct ButtonSet {
    const char* keyword;
    bool ok, cancel, ignore;
    const char* okCaption;
    const char* cancelCaption;
};

// Keywords are compared with lower-cased input, so a new row must be written in lower case. Input
// that matches no row leaves all three buttons visible with the captions set at creation.
const ButtonSet kButtonSets[] = {
    {"myok", true, false, false, "确定(&O)", ""},
    {"myyes", true, false, false, "是(&Y)", ""},
    {"mycancel", false, true, false, "", "取消(&C)"},
    {"myno", false, true, false, "", "否(&N)"},
    {"myignore", false, false, true, "", ""},
    {"myokcancel", true, true, false, "确定(&O)", "取消(&C)"},
    {"myyesno", true, true, false, "是(&Y)", "否(&N)"},
    {"myokignore", true, false, true, "确定(&O)", ""},
    {"myyesignore", true, false, true, "是(&Y)", ""},
    {"mycancelignore", false, true, true, "", "取消(&C)"},
    {"myokcancelignore", true, true, true, "确定(&O)", "取消(&C)"},
    {"myyesnoignore", true, true, true, "是(&Y)", "否(&N)"},
};

QLabel* iconLabel(QWidget* parent, QStyle::StandardPixmap which)
{
    auto* l = new QLabel(parent);
    l->setGeometry(10, 8, 32, 35);
    l->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
    l->setVisible(false);
    return l;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->resize(kButtonWidth, kButtonHeight);
    return b;
}

// Returns one to four lines; empty text gives one empty line, which the layout counts as a line.
// The five lines a, b, c, d, e come back as a, b, c and "d e".
QStringList splitLines(QString text)
{
    // CRLF has to go first: turning its '\n' into '\r' beforehand would leave two breaks with an
    // empty line between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace('\n', '\r');
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        const qsizetype cr = text.indexOf('\r');
        if (cr < 0)
            break;
        lines << text.left(cr);
        text = text.mid(cr + 1);
    }
    // A fourth and later break do not split further.
    text.replace('\r', ' ');
    lines << text;
    return lines;
}

} // namespace

TfrmMessageForm::TfrmMessageForm(const QString& caption, const QString& text, const QString& buttons,
                                 const QString& icon, const QString& defaults, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint),
      m_text(text), m_buttons(buttons), m_icon(icon), m_defaults(defaults)
{
    setObjectName(QStringLiteral("frmMessageForm"));
    setWindowTitle(caption);

    Image1 = iconLabel(this, QStyle::SP_MessageBoxInformation);
    Image2 = iconLabel(this, QStyle::SP_MessageBoxCritical);
    Image3 = iconLabel(this, QStyle::SP_MessageBoxQuestion);
    Image4 = iconLabel(this, QStyle::SP_MessageBoxWarning);

    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    QLabel** labels[4] = {&Label1, &Label2, &Label3, &Label4};
    for (QLabel** l : labels) {
        *l = new QLabel(this);
        (*l)->setFont(font);
        QPalette p = (*l)->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        (*l)->setPalette(p);
    }

    OkBtn = button(this, QStringLiteral("确定"), "OkBtn");
    CancelBtn = button(this, QStringLiteral("取消"), "CancelBtn");
    IgnoreBtn = button(this, QStringLiteral("忽略"), "IgnoreBtn");
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(IgnoreBtn, &QPushButton::clicked, this, [this] { done(mrIgnore); });

    // 1. Lines.
    m_lines = splitLines(text);
    for (int i = 0; i < 4; ++i)
        (*labels[i])->setText(i < m_lines.size() ? m_lines[i] : QString());

    // 2. Icon: the keyword, else what the text asks.
    const QString iconKey = icon.toLower();
    if (iconKey == QLatin1String("stop"))
        m_iconIndex = 2;
    else if (iconKey == QLatin1String("info"))
        m_iconIndex = 1;
    else if (iconKey == QLatin1String("question"))
        m_iconIndex = 3;
    else if (iconKey == QLatin1String("j"))
        m_iconIndex = 4;
    else {
        const bool q = text.contains('?');
        const bool e = text.contains('!'); // the full-width "！" does not count
        // Both marks choose the critical icon, '?' alone the question, '!' alone the warning,
        // neither the information icon: "Delete it?" gives 3.
        m_iconIndex = q && e ? 2 : q ? 3 : e ? 4 : 1;
    }
    QLabel* images[4] = {Image1, Image2, Image3, Image4};
    for (int i = 0; i < 4; ++i)
        images[i]->setVisible(i + 1 == m_iconIndex);

    // Default keyword: a later match wins.
    const QString def = defaults.toLower();
    if (def.contains(QLatin1String("initiatok")))
        m_defaultMode = 1;
    if (def.contains(QLatin1String("initiatcancel")))
        m_defaultMode = 2;
    if (def.contains(QLatin1String("initiatignore")))
        m_defaultMode = 3;
    // Substring tests let one text carry several words: "initiatcancel center" sets mode 2 and
    // centres the lines.
    const bool centred = def.contains(QLatin1String("center"));

    // 3. Text width from the longest line in bytes.
    const QFontMetrics fm(font);
    int longest = 0;
    for (const QString& l : m_lines)
        longest = std::max(longest, ByteLength(l));
    // A byte counts as half the widest glyph, so 20 bytes at a maxWidth() of 12 reserve 120
    // pixels. Multiplying before halving keeps the half pixel of an odd maxWidth() until the end.
    const int textWidth = longest * fm.maxWidth() / 2;

    // 4. Buttons the keyword shows.
    const QString key = buttons.toLower();
    const ButtonSet* set = nullptr;
    for (const ButtonSet& s : kButtonSets)
        if (key == QLatin1String(s.keyword))
            set = &s;
    bool showOk = true, showCancel = true, showIgnore = true;
    if (set) {
        showOk = set->ok;
        showCancel = set->cancel;
        showIgnore = set->ignore;
        if (set->ok)
            OkBtn->setText(QString::fromUtf8(set->okCaption));
        if (set->cancel)
            CancelBtn->setText(QString::fromUtf8(set->cancelCaption));
        if (set->ignore)
            IgnoreBtn->setText(QStringLiteral("忽略(&I)"));
    }
    OkBtn->setVisible(showOk);
    CancelBtn->setVisible(showCancel);
    IgnoreBtn->setVisible(showIgnore);
    // Least form width for the button row: one button needs 80 + 60 = 140, two need 2 * 92 + 48 =
    // 232, three need 3 * 94 + 46 = 328.
    const int count = int(showOk) + int(showCancel) + int(showIgnore);
    int strip = 0, gap = 0;
    if (count <= 1) {
        strip = kButtonWidth + 60;
    } else if (count == 2) {
        strip = 2 * (kButtonWidth + 12) + 48;
        gap = 12;
    } else {
        strip = 3 * (kButtonWidth + 14) + 46;
        gap = 14;
    }

    // 5 to 7. Form size and button row.
    const int nLines = int(m_lines.size());
    double heightFactor = 5.5, topFactor = 0.45;
    if (nLines == 3) {
        heightFactor = 5.55;
        topFactor = 0.55;
    } else if (nLines >= 4) {
        heightFactor = 7.45;
        topFactor = 0.65;
    }
    int formHeight = int(std::lround(kButtonHeight * heightFactor));
    int buttonTop = int(std::lround(formHeight * topFactor)) - 3;
    const int formWidth = std::max(textWidth + 85, strip);
    // The form is at least 85 wider than the text, so this is at least 42 + 14 = 56 and the labels
    // start right of the icon, which ends at 42.
    const int labelLeft = (formWidth - textWidth) / 2 + 14;

    // 8. Labels.
    const int lineHeight = fm.height();
    int top = nLines == 1 ? int(std::lround(formHeight * 0.19)) : int(std::lround(formHeight * 0.1));
    // The buttons stand below the last line however tall the font draws, and the box holds them.
    const int textBottom = top + nLines * (lineHeight + 5) - 5;
    // With three lines of height 15 the text starts at 12 and ends at 67; the planned top of 64
    // moves to 75, and 75 + 22 + 16 = 113 still fits the height of 122.
    if (buttonTop < textBottom + kTextToButtons) {
        buttonTop = textBottom + kTextToButtons;
        formHeight = std::max(formHeight, buttonTop + kButtonHeight + 2 * kTextToButtons);
    }
    setFixedSize(formWidth, formHeight);
    for (int i = 0; i < 4; ++i) {
        QLabel* l = *labels[i];
        if (i >= nLines) {
            l->setEnabled(false);
            // Hidden explicitly, since a child that was not would appear together with the dialog.
            l->setVisible(false);
            continue;
        }
        if (centred) {
            l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            l->setGeometry(labelLeft, top, textWidth, lineHeight);
        } else {
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            l->move(labelLeft, top);
            // The byte estimate can be smaller than the drawn text, so a left-aligned label widens
            // to the real advance.
            l->resize(std::max(textWidth, fm.horizontalAdvance(l->text())), lineHeight);
        }
        top += lineHeight + 5;
    }

    // 10. Buttons.
    QPushButton* visible[3];
    // isHidden() is asked because isVisible() is false for the buttons until the dialog itself is
    // shown.
    int nv = 0;
    for (QPushButton* b : {OkBtn, CancelBtn, IgnoreBtn})
        if (!b->isHidden())
            visible[nv++] = b;
    if (nv == 1) {
        visible[0]->move((formWidth - kButtonWidth) / 2, buttonTop);
    } else if (nv == 2) {
        // At width 232 and gap 12 the two stand at 24 and 128; the gap counts once on either side
        // of the middle.
        visible[0]->move(formWidth / 2 - gap - kButtonWidth, buttonTop);
        visible[1]->move(formWidth / 2 + gap, buttonTop);
    } else if (nv == 3) {
        // At width 328 and gap 14 Cancel stands at 124, OK at 30 and Ignore at 218.
        const int cancelLeft = (formWidth - kButtonWidth) / 2;
        CancelBtn->move(cancelLeft, buttonTop);
        OkBtn->move(cancelLeft - gap - kButtonWidth, buttonTop);
        IgnoreBtn->move(cancelLeft + kButtonWidth + gap, buttonTop);
    }
}

// Falls back to a visible button when the wanted one is hidden: "initiatcancel" on a "myokignore"
// box focuses OK. Without a default keyword the order is OK, Cancel, Ignore.
void TfrmMessageForm::applyFocus()
{
    const bool ok = !OkBtn->isHidden(), cancel = !CancelBtn->isHidden(), ignore = !IgnoreBtn->isHidden();
    QPushButton* target = nullptr;
    switch (m_defaultMode) {
    case 2:
        target = cancel ? CancelBtn : ok ? OkBtn : IgnoreBtn;
        break;
    case 3:
        target = ignore ? IgnoreBtn : ok ? OkBtn : CancelBtn;
        break;
    default:
        target = ok ? OkBtn : !cancel ? IgnoreBtn : CancelBtn;
        break;
    }
    target->setFocus(Qt::OtherFocusReason);
    // Enter presses the focused button.
    for (QPushButton* b : {OkBtn, CancelBtn, IgnoreBtn})
        b->setDefault(b == target);
}

void TfrmMessageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyFocus();
}

QString TfrmMessageForm::Answer() const
{
    switch (result()) {
    case mrOk: return QStringLiteral("myok");
    case mrIgnore: return QStringLiteral("myignore");
    // Also covers 0, the result reject() leaves after Escape.
    default: return QStringLiteral("mycancel");
    }
}

void ShowMessageForm(const QString& caption, const QString& text, const QString& buttons, QString& answer,
                     const QString& icon, const QString& defaults)
{
    // The out value is emptied before the other texts are read, so it must not be the same
    // variable as one of them.
    answer.clear();
    TfrmMessageForm form(caption, text, buttons, icon, defaults, QApplication::activeWindow());
    form.raise();
    form.activateWindow();
    ExecModal(form);
    answer = form.Answer();
}

ScopedMessageAnswers::ScopedMessageAnswers(QStringList answers) : m_answers(std::move(answers))
{
    // The hook captures this, so the object has to stay at its address while the hook is
    // installed.
    m_scope = std::make_unique<ScopedModalHook>([this](QDialog& dialog) {
        auto* box = qobject_cast<TfrmMessageForm*>(&dialog);
        if (!box) {
            // m_scope is still null while the hook is being installed. With no earlier hook to
            // pass it to, the dialog stays open and ExecModal rejects it.
            if (m_scope && m_scope->previous())
                m_scope->previous()(dialog);
            return;
        }
        TShownMessage m{box->windowTitle(), box->Text(), box->ButtonsKeyword(), box->IconKeyword(),
                         box->DefaultKeyword(), {}};
        QPushButton* pressed = nullptr;
        if (!m_answers.isEmpty()) {
            // A queued text other than "myok" and "myignore" presses Cancel.
            const QString a = m_answers.takeFirst();
            if (a == QLatin1String("myok"))
                pressed = box->OkBtn;
            else if (a == QLatin1String("myignore"))
                pressed = box->IgnoreBtn;
            else
                pressed = box->CancelBtn;
        } else {
            pressed = qobject_cast<QPushButton*>(box->focusWidget());
            if (!pressed)
                pressed = box->OkBtn;
        }
        // A queued "myignore" for a "myokcancel" box is therefore recorded as "mycancel".
        if (pressed->isHidden())
            box->reject(); // a button the box does not show: as Escape
        else
            pressed->click();
        // click() and reject() set the result before they return, so the answer can be read here.
        m.answer = box->Answer();
        m_shown.append(m);
    });
}

// m_scope is declared last and so destroyed first: the hook is gone before the lists it writes to.
ScopedMessageAnswers::~ScopedMessageAnswers() = default;

QStringList ScopedMessageAnswers::texts() const
{
    QStringList out;
    for (const auto& m : m_shown)
        out << m.text;
    return out;
}
