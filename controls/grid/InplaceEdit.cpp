/*
 * Keeps a single line editor over the grid's current cell and lets it act as plain text, a check
 * box, an amount drawn in digit cells, or text with a button that opens a list or a calendar. Move
 * takes the kind from the column, prepares the pop-up and places the button, while UpdateContents
 * loads the cell's text. Edits reach the grid through textChanged at once and through a posted
 * update event, and loads set loading_ so they do not count as edits. The pop-ups report back
 * through CloseUp, and navigation keys go on to the grid.
 */
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/ExGrid.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/MoneyStyle.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int kButtonWidth = 16;

// A new event is built for each call because postEvent takes ownership and deletes it after
// delivery.
QEvent* updateTextEvent() { return new QEvent(QEvent::Type(QEvent::User + kMsgUpdateText)); }
} // namespace

// Any name other than the two tested gets three dots. They start at x = 0.5, 4 and 7.5 and are 2
// wide, so the last ends at 9.5 and fits the 11-pixel pixmap.
QPixmap gridGlyph(const QString& name)
{
    QPixmap pm(11, 11);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    if (name == QLatin1String("GRID_DOWN")) {
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(9, 4), QPointF(5.5, 8)}));
    } else if (name == QLatin1String("GRID_SEARCH")) {
        p.drawEllipse(QRectF(1, 1, 6, 6));
        p.drawLine(QPointF(6, 6), QPointF(10, 10));
    } else {
        p.setBrush(Qt::black);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(0.5 + i * 3.5, 7, 2, 2));
    }
    return pm;
}

// ============================================================================ list pop-up

TPopupListbox::TPopupListbox(TInplaceEdit* editor, QWidget* parent) : QListWidget(parent), editor_(editor)
{
    // The list never takes the focus, so a click on it does not run the editor's focusOutEvent,
    // and the arrows, Enter and Escape keep arriving in the editor's keyPressEvent.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setUniformItemSizes(true);
    Clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    hide();
}

int TPopupListbox::ItemHeight() const { return fontMetrics().height() + 2; }

// Type-ahead: characters typed at most 2000 ms apart build one prefix, and the first item that
// starts with it, in any case, becomes current. "b" at 1000 and "e" at 2500 search for "be"; with
// "e" at 3500 the gap is 2500, so the search starts again with "e". Without a match the current
// row stays.
void TPopupListbox::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Escape) {
        search_.clear();
        return;
    }
    if (!t.isEmpty() && t[0].unicode() >= 32) {
        const qint64 now = Clock();
        if (now - lastTick_ > 2000)
            search_.clear();
        lastTick_ = now;
        // Once the prefix holds 32 characters further typing adds nothing, but the search below
        // still runs.
        if (search_.size() < 32)
            search_ += t;
        for (int i = 0; i < count(); ++i) {
            if (item(i)->text().startsWith(search_, Qt::CaseInsensitive)) {
                setCurrentRow(i);
                break;
            }
        }
        return;
    }
    QListWidget::keyPressEvent(e);
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent* e)
{
    QListWidget::mouseReleaseEvent(e);
    // CloseUp reads the current item, so the row under the mouse has to be made current first. A
    // release below the last row keeps the row that was current.
    if (QListWidgetItem* it = itemAt(e->position().toPoint()))
        setCurrentItem(it);
    editor_->CloseUp(true);
}

// ============================================================================ calendar pop-up

TPopupMonthCalendar::TPopupMonthCalendar(TInplaceEdit* editor, QWidget* parent)
    : QCalendarWidget(parent), editor_(editor)
{
    setAutoFillBackground(true);
    setGridVisible(false);
    hide();
    // A click on a date (this or a neighbouring month) accepts; the navigation keeps it open.
    connect(this, &QCalendarWidget::clicked, this, [this] { editor_->CloseUp(true); });
    // The calendar's inner widgets, such as its day view, get the keys and the focus themselves,
    // so the filter has to sit on each of them as well as on the calendar.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TPopupMonthCalendar::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            editor_->CloseUp(true);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            editor_->CloseUp(false);
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && isVisible()) {
        QWidget* next = QApplication::focusWidget();
        // Focus that moves between the calendar's own widgets keeps it open. Otherwise the closing
        // is posted, not done here, so the focus change finishes before CloseUp hides widgets.
        if (!next || (next != this && !isAncestorOf(next)))
            QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + kMsgCloseCalendar)));
    }
    return QCalendarWidget::eventFilter(o, e);
}

bool TPopupMonthCalendar::event(QEvent* e)
{
    if (e->type() == QEvent::Type(QEvent::User + kMsgCloseCalendar)) {
        // The calendar may have been closed between the posting and the delivery; then there is
        // nothing left to cancel.
        if (isVisible())
            editor_->CloseUp(false);
        return true;
    }
    return QCalendarWidget::event(e);
}

// ============================================================================ editor

TInplaceEdit::TInplaceEdit(TCustomExGrid* grid) : QLineEdit(grid->viewport()), grid_(grid)
{
    setFrame(false);
    resize(110, 42);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    // Every change of text that is not a load marks the cell as being edited in place and passes
    // the text to the grid at once. setText calls made outside loading_ take this path too.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!loading_ && grid_) {
            inPlace_ = true;
            grid_->noteEditPending();
            grid_->UpdateText();
        }
    });
    button_ = new QToolButton(this);
    // A button that took the focus would send the editor through focusOutEvent on each click.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->hide();
    connect(button_, &QToolButton::clicked, this, [this] { buttonAction(); });
    blink_ = new QTimer(this);
    blink_->setInterval(220);
    // Each tick flips the caret that paintEvent draws in currency mode, so a full on and off cycle
    // takes 440 ms.
    connect(blink_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        update();
    });
}

TInplaceEdit::~TInplaceEdit()
{
    // The pop-ups are children of the window, which may have destroyed them already. The QPointers
    // are null in that case, and deleting null does nothing.
    delete list_.data();
    delete calendar_.data();
}

// Null when the grid's current column is out of range; callers then fall back to plain text, no
// items or a plain date.
TGridCol* TInplaceEdit::column() const
{
    const int c = grid_->Col();
    return c >= 0 && c < grid_->GridCols().Count() ? grid_->GridCol(c) : nullptr;
}

void TInplaceEdit::SetTextSilently(const QString& text)
{
    loading_ = true;
    setText(text);
    loading_ = false;
}

// Queues the grid's update for after the current event. Unlike the textChanged path it also runs
// when setText was given the text already there, which emits no signal.
void TInplaceEdit::postUpdateText()
{
    grid_->noteEditPending();
    QCoreApplication::postEvent(grid_, updateTextEvent());
}

// Each pop-up is built on first need and reused for later cells. For kinds without one active_
// becomes null, which turns DropDown and CloseUp into no-ops.
QWidget* TInplaceEdit::PreparePopup(TControlType kind)
{
    kind_ = kind;
    QWidget* host = grid_->window();
    if (kind == ctCombo) {
        if (!list_) {
            list_ = new TPopupListbox(this, host);
            list_->setFont(font());
        }
        active_ = list_;
    } else if (kind == ctDate) {
        if (!calendar_)
            calendar_ = new TPopupMonthCalendar(this, host);
        active_ = calendar_;
    } else {
        active_ = nullptr;
    }
    return active_;
}

// Copies the grid's money style into the editor's own currency object. It runs on every Move and
// every focus gain, so a changed style takes effect at the next of these.
void TInplaceEdit::applyModes()
{
    const TGridCol* c = column();
    const bool money = c && c->ControlType() == ctCurrency && grid_->CurrencyStyle()->DrawCurrency();
    currency_.DrawCurrency = money;
    checkMode_ = c && c->ControlType() == ctCheck;
    if (money) {
        const TMoneyStyle* ms = grid_->CurrencyStyle();
        currency_.CurrencySymbol = ms->CurrencySymbol();
        currency_.KiloBitColor = ms->KilobitColor();
        currency_.SpliterColor = ms->CompartColor();
        currency_.DecimalColor = ms->RadixColor();
        currency_.BorderColor = grid_->Color;
        currency_.SetDigits(ms->Digits());
        currency_.Measure(font());
    }
}

void TInplaceEdit::Move(const QRect& rect, bool redraw)
{
    // An empty rectangle means there is no place to show the editor, so it hides instead of
    // moving.
    if (rect.isEmpty()) {
        Hide();
        return;
    }
    const TGridCol* c = column();
    PreparePopup(c ? c->ControlType() : ctDefault);
    applyModes();
    // Visibility has to be read before show(), after which it no longer tells whether the editor
    // has just appeared.
    const bool mustRedraw = redraw || !isVisible();
    setGeometry(rect);
    show();
    if (kind_ == ctButton || kind_ == ctCombo || kind_ == ctDate) {
        if (kind_ == ctButton)
            glyph_ = grid_->ButtonGlyphMode == bmSEARCH ? QStringLiteral("GRID_SEARCH") : QStringLiteral("GRID_DETAIL");
        else
            glyph_ = QStringLiteral("GRID_DOWN");
        button_->setIcon(QIcon(gridGlyph(glyph_)));
        button_->setAutoRaise(grid_->ButtonGlyphMode == bmSEARCH);
        button_->setVisible(!currency_.DrawCurrency);
        SetupButton();
    } else {
        glyph_.clear();
        button_->hide();
    }
    // setGeometry may already have run placeButton through resizeEvent, but with the button state
    // of the previous cell. This call fits the margins to the state just set.
    placeButton();
    if (mustRedraw)
        update();
    // The editor takes the keyboard only if the grid already has it, so moving it by program does
    // not pull the focus from another control.
    if (grid_->hasFocus() || grid_->IsActiveControl())
        setFocus(Qt::OtherFocusReason);
}

void TInplaceEdit::placeButton()
{
    // The right text margin keeps the text out from under the button. At a width of 110 the button
    // starts at x = 94 and the text ends there.
    if (button_->isVisible()) {
        button_->setGeometry(width() - kButtonWidth, 0, kButtonWidth, height());
        setTextMargins(0, 0, kButtonWidth, 0);
    } else {
        setTextMargins(0, 0, 0, 0);
    }
}

void TInplaceEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    placeButton();
}

void TInplaceEdit::SetupButton()
{
    if (kind_ == ctButton) {
        OnButtonClick = grid_->OnButtonClick;
    } else if (kind_ == ctCombo && list_) {
        const TGridCol* c = column();
        list_->setPalette(palette());
        list_->setFont(font());
        list_->clear();
        if (c)
            list_->addItems(c->ComboItems);
        const int ih = list_->ItemHeight();
        const int n = list_->count();
        // The list shows at most six rows. With rows of 18 pixels, 3 items give 3 * 18 + 4 = 58
        // and 10 items give 6 * 18 + 4 = 112.
        list_->setFixedHeight((n < 6 ? n : 6) * ih + 4);
        // indexOf gives -1 for text that is not among the items, which leaves no row current, the
        // same as for empty text.
        list_->setCurrentRow(text().isEmpty() || !c ? -1 : int(c->ComboItems.indexOf(text())));
    }
}

void TInplaceEdit::buttonAction()
{
    if (kind_ == ctButton) {
        if (OnButtonClick)
            OnButtonClick(this);
    } else if (kind_ == ctCombo || kind_ == ctDate) {
        DropDown();
    }
}

// True for a pop-up itself and for any widget inside it. A null widget, or a pop-up not built yet,
// never matches.
bool TInplaceEdit::PopupContains(const QWidget* w) const
{
    for (const QWidget* p : {static_cast<const QWidget*>(list_.data()), static_cast<const QWidget*>(calendar_.data())})
        if (p && w && (w == p || p->isAncestorOf(w)))
            return true;
    return false;
}

bool TInplaceEdit::PopupVisible() const { return active_ && active_->isVisible(); }

void TInplaceEdit::DropDown()
{
    if (!active_)
        return;
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    QWidget* host = active_->parentWidget();
    // The pop-up is a child of the window, so the editor's lower left corner is mapped to the
    // window's coordinates.
    const QPoint below = mapTo(host, QPoint(0, height()));
    if (active_ == list_) {
        const TGridCol* c = column();
        list_->setCurrentRow(text().isEmpty() || !c ? -1 : int(c->ComboItems.indexOf(text())));
        list_->setFixedWidth(width());
    } else {
        QDate d;
        QDateTime dt;
        // A full date is tried first, then a year and month: "2024-05" becomes "2024-05-01" and
        // selects the first of May. Text that is neither, empty text included, opens on today.
        if (TCustomExGrid::ParseDateTimeText(text(), dt))
            d = dt.date();
        else if (QDate m = QDate::fromString(text() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd")); m.isValid())
            d = m;
        calendar_->setSelectedDate(d.isValid() ? d : QDate::currentDate());
        calendar_->adjustSize();
    }
    active_->move(below);
    // Widgets created later in the same window would otherwise cover the pop-up.
    active_->raise();
    active_->show();
}

// Closes the open pop-up and, if accept is set, takes over its choice. With no pop-up open it does
// nothing, so it may be called at any time.
void TInplaceEdit::CloseUp(bool accept)
{
    if (list_ && active_ == list_ && list_->isVisible()) {
        if (accept) {
            const QListWidgetItem* it = list_->currentItem();
            const QString t = it && list_->currentRow() >= 0 ? it->text() : QString();
            // With no current row, or an item without text, the cell keeps what it had.
            if (!t.isEmpty()) {
                setText(t);
                postUpdateText();
            }
        }
        list_->setCurrentRow(-1);
        list_->hide();
    } else if (calendar_ && active_ == calendar_ && calendar_->isVisible()) {
        // This has to be read before the calendar is hidden, because hiding moves the focus away
        // from its widgets.
        const bool hadFocus = calendar_->isAncestorOf(QApplication::focusWidget()) ||
                              QApplication::focusWidget() == calendar_;
        if (accept) {
            const TGridCol* c = column();
            const TDataTypePro t = c ? c->DataTypePro() : dpDate;
            const QDate d = calendar_->selectedDate();
            QString s;
            // The column's data type sets the format: "2024-05" for a month, "2024-05-17" for a
            // date. For a date with time the calendar gives only the day, so the current time of
            // day is added.
            if (t == dpDateMonth)
                s = d.toString(QStringLiteral("yyyy-MM"));
            else if (t == dpDateTime)
                s = d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                    QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
            else
                s = d.toString(QStringLiteral("yyyy-MM-dd"));
            setText(s);
            postUpdateText();
        }
        calendar_->hide();
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
    }
}

void TInplaceEdit::Hide()
{
    // An explicitly hidden button stays hidden when the editor is next shown, so this runs even if
    // the editor is hidden already.
    button_->hide();
    if (!isVisible())
        return;
    update();
    // An open pop-up is dropped without taking its choice, since it lives in the window and would
    // stay there without the editor.
    CloseUp(false);
    blink_->stop();
    if (hasFocus()) {
        // The grid takes the focus back before the editor goes, so it does not wander off.
        LosingFocusToGrid = true;
        grid_->setFocus(Qt::OtherFocusReason);
    }
    hide();
}

void TInplaceEdit::UpdateContents()
{
    loading_ = true;
    clear();
    currency_.RebuildDigits(QStringLiteral("0"));
    const QString t = grid_->GetEditText(grid_->Col(), grid_->Row());
    setText(t);
    MaxLength = grid_->GetEditLimit();
    // A limit of 0 or less means no limit of the grid's own, so QLineEdit's default of 32767
    // applies.
    setMaxLength(MaxLength > 0 ? MaxLength : 32767);
    loading_ = false;
    focusText_ = t;
    // A freshly loaded cell counts as selected only, so the first click selects its whole text
    // instead of placing the caret.
    inPlace_ = false;
}

// Starts editing in place: with inPlace_ set, the next click places the caret instead of selecting
// everything.
void TInplaceEdit::Deselect()
{
    inPlace_ = true;
    deselect();
    setCursorPosition(int(text().size()));
}

void TInplaceEdit::RestoreFocusText()
{
    // The text goes back through textChanged, not silently, so the grid receives the old value
    // too.
    if (text() != focusText_)
        setText(focusText_);
}

void TInplaceEdit::ToggleCheck()
{
    if (!checkMode_)
        return;
    const TGridCol* c = column();
    if (c && c->ReadOnly())
        return;
    // CheckValue chooses the pair of texts, and whatever is not the checked text becomes it. With
    // "T", an empty cell turns to "T", then "F", then "T" again.
    const QString cv = c ? c->CheckValue : QStringLiteral("1");
    QString t = text();
    if (cv == QLatin1String("True"))
        t = t == QLatin1String("True") ? QStringLiteral("False") : QStringLiteral("True");
    else if (cv == QLatin1String("T"))
        t = t == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T");
    else
        t = t == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    setText(t);
    grid_->SetEditText(grid_->Col(), grid_->Row(), t);
    update();
}

// Always returns true, even for an empty list, so Up and Down in a combo cell never move the
// grid's row.
bool TInplaceEdit::listKey(int key)
{
    if (!list_ || list_->count() == 0)
        return true;
    const TGridCol* c = column();
    if (!list_->isVisible())
        list_->setCurrentRow(text().isEmpty() || !c ? -1 : int(c->ComboItems.indexOf(text())));
    int i = list_->currentRow();
    if (key == Qt::Key_Up)
        i = i > 0 ? i - 1 : 0;
    else
        i = (i < 0 || i >= list_->count() - 1) ? (i < 0 ? 0 : 0) : i + 1;
    if (key == Qt::Key_Down && list_->currentRow() < 0)
        i = 0;
    list_->setCurrentRow(i);
    // With the list closed the arrows step the cell's text through the items directly. With it
    // open they move only the highlight, and CloseUp takes the choice.
    if (!list_->isVisible()) {
        setText(list_->item(i)->text());
        postUpdateText();
    }
    return true;
}

bool TInplaceEdit::event(QEvent* e)
{
    // F2 on a cell with a button runs the button, whatever window shortcut F2 has.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && button_->isVisible() &&
            (kind_ == ctButton || kind_ == ctCombo || kind_ == ctDate)) {
            // Accepting the override makes Qt deliver F2 as an ordinary key press, which
            // keyPressEvent turns into buttonAction.
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

// A key goes through two stages: first as a key, for the pop-ups, the grid, the button or the line
// edit, then as a character. Being consumed in the first stage does not stop the second: Enter,
// Tab and Escape go to the grid's KeyDown and then also to its KeyPress.
void TInplaceEdit::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const QString text = e->text();
    const QChar ch0 = text.isEmpty() ? QChar() : text[0];
    const ushort u = ch0.unicode();
    // Besides printable text this lets through Backspace, Enter, Escape, Tab and the codes of
    // Ctrl+C (3), Ctrl+V (22) and Ctrl+X (24). Delete may carry 127 and is handled as a key
    // instead.
    const bool isChar = !text.isEmpty() && u != 127 && (u >= 32 || u == 8 || u == 13 || u == 27 || u == 9 ||
                                                        u == 3 || u == 22 || u == 24);
    const bool ctrl = mods & Qt::ControlModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool modify = grid_->CanEditModify();
    bool consumed = false;

    // --- key down
    if (kind_ == ctCheck && key == Qt::Key_Space) {
        ToggleCheck();
        consumed = true;
    } else if (kind_ == ctCombo && list_) {
        // Enter and Escape close the list but are not marked consumed, so the grid still gets them
        // below.
        if (enter && list_->isVisible())
            CloseUp(true);
        else if (key == Qt::Key_Escape && list_->isVisible())
            CloseUp(false);
        else if (key == Qt::Key_Up || key == Qt::Key_Down)
            consumed = listKey(key);
    } else if (kind_ == ctDate && calendar_) {
        if (enter && calendar_->isVisible())
            CloseUp(true);
        else if (key == Qt::Key_Escape && calendar_->isVisible())
            CloseUp(false);
    }
    const bool always = grid_->Options().has(goAlwaysShowEditor);
    const int len = int(this->text().size());
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selEnd = hasSelectedText() ? selectionEnd() : cursorPosition();
    // At an edge of the text, Left or Right leaves the cell when the editor is always shown. For
    // "abc", a caret at 0 is at the left, one at 3 is at the right, a full selection is both, and
    // a caret at 1 is neither.
    const bool atLeft = selStart == 0 && (selEnd == 0 || selEnd == len);
    const bool atRight = (selStart == 0 || selStart == selEnd) && selEnd == len;
    if (!consumed) {
        const bool toGrid =
            ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(mods & Qt::AltModifier)) || enter ||
            key == Qt::Key_Escape || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up ||
            key == Qt::Key_Down || key == Qt::Key_F3 || (key == Qt::Key_Insert && mods == Qt::NoModifier) ||
            ((key == Qt::Key_Left || key == Qt::Key_Home) && always && (ctrl || atLeft)) ||
            ((key == Qt::Key_Right || key == Qt::Key_End) && always && (ctrl || atRight));
        if (toGrid) {
            // Qt reports Shift+Tab as a key of its own; the grid gets it as Tab with Shift.
            int k = key == Qt::Key_Backtab ? int(Qt::Key_Tab) : key;
            Qt::KeyboardModifiers m = mods;
            if (key == Qt::Key_Backtab)
                m |= Qt::ShiftModifier;
            grid_->KeyDown(k, m);
            consumed = true;
        } else if (key == Qt::Key_Insert && (mods & Qt::ShiftModifier) && !modify) {
            consumed = true;
        }
    }
    if (!consumed && key == Qt::Key_F2 && button_->isVisible() &&
        (kind_ == ctButton || kind_ == ctCombo || kind_ == ctDate)) {
        buttonAction();
        consumed = true;
    }
    if (!consumed && key == Qt::Key_Delete && !modify)
        consumed = true;
    if (!consumed && !isChar) {
        int k = key;
        if (grid_->OnKeyDown)
            grid_->OnKeyDown(grid_, k, mods);
        // A handler swallows the key by setting it to 0.
        if (k != 0) {
            if (currency_.DrawCurrency) {
                QString t = this->text();
                const bool used = currency_.KeyDown(k, t);
                if (t != this->text())
                    setText(t);
                // Home, End, Delete and Backspace act on digit cells in currency mode, so they are
                // kept from the line edit even if the currency object did not use them.
                if (!used && k != Qt::Key_Home && k != Qt::Key_End && k != Qt::Key_Delete && k != Qt::Key_Backspace)
                    QLineEdit::keyPressEvent(e);
                update();
            } else {
                QLineEdit::keyPressEvent(e);
            }
        }
    }
    if (currency_.DrawCurrency && !isChar)
        postUpdateText();

    // --- characters
    if (!isChar)
        return;
    if (grid_->OnKeyDown && !consumed && u >= 32 && !ctrl && key != 0) {
        // Character keys reach the key-down handler too, as every key press does; a character
        // the grid hands over (no key code) has been through it in the grid already.
        int k = key;
        grid_->OnKeyDown(grid_, k, mods);
        if (k == 0)
            return;
    }
    QChar ch = ch0;
    if (u == 8 && currency_.DrawCurrency) {
        QString t = this->text();
        currency_.KeyDown(Qt::Key_Backspace, t);
        if (t != this->text())
            setText(t);
        update();
        postUpdateText();
        return;
    }
    // The grid's handler may replace the character or clear it to null, which drops it.
    grid_->KeyPress(ch);
    if (ch.isNull())
        return;
    // Handling the character may have hidden the editor or put another one in its place; the
    // character is then no longer for this one.
    if (!isVisible() || grid_->InplaceEditor() != this)
        return;
    const ushort c = ch.unicode();
    if (c >= 32 && !grid_->CanEditAcceptKey(ch))
        return;
    // Backspace, paste, cut and printable characters change the text and need the grid's leave.
    // Copy (3) does not and passes.
    if ((c == 8 || c == 22 || c == 24 || c >= 32) && !grid_->CanEditModify())
        return;
    // Enter drops the selection and puts the caret at the end if nothing is selected or the whole
    // text is. A partial selection grows to the whole text.
    if (c == 13) {
        if (selectionStart() > 0 && hasSelectedText())
            selectAll();
        else if (!hasSelectedText() || selectionEnd() == int(this->text().size()))
            Deselect();
        else
            selectAll();
        return;
    }
    if (c == 9 || c == 27)
        return;
    if (checkMode_)
        return;
    if (currency_.DrawCurrency) {
        QString t = this->text();
        const bool used = currency_.KeyPress(ch, t);
        if (t != this->text())
            setText(t);
        if (!used && c >= 32 && !isReadOnly())
            insert(QString(ch));
        update();
        postUpdateText();
        return;
    }
    // A replaced character needs an event of its own, since the original still carries the typed
    // one.
    if (ch != ch0) {
        QKeyEvent changed(QEvent::KeyPress, key, mods, QString(ch));
        QLineEdit::keyPressEvent(&changed);
    } else {
        QLineEdit::keyPressEvent(e);
    }
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent* e)
{
    // Key releases belong to the grid.
    QCoreApplication::sendEvent(grid_, e);
}

void TInplaceEdit::mousePressEvent(QMouseEvent* e)
{
    if (checkMode_ && e->button() == Qt::LeftButton) {
        ToggleCheck();
        return;
    }
    if (e->button() == Qt::LeftButton && !currency_.DrawCurrency && ClickTime > 0 &&
        qint64(e->timestamp()) - ClickTime < QApplication::doubleClickInterval()) {
        // Clearing the time keeps a third quick press from counting as another double click.
        ClickTime = 0;
        if (grid_->OnDblClick)
            grid_->OnDblClick(grid_);
        return;
    }
    // A click on a cell that is selected, not being edited, keeps its whole text selected, as a
    // spreadsheet's cell: typing replaces it. F2, a double click or a first key edit in place.
    if (e->button() == Qt::LeftButton && !inPlace_ && !currency_.DrawCurrency) {
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        selectAll();
        e->accept();
        return;
    }
    if (currency_.DrawCurrency && e->button() == Qt::LeftButton) {
        // The digits are rebuilt from the current text first, so the click is matched against what
        // the cell holds now.
        currency_.RebuildDigits(text());
        if (currency_.MousePress(int(e->position().x()), width()))
            update();
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TInplaceEdit::mouseReleaseEvent(QMouseEvent* e)
{
    // The button receives its own mouse events, so the pop-up it opens is not closed here.
    CloseUp(false);
    QLineEdit::mouseReleaseEvent(e);
    if (checkMode_ || currency_.DrawCurrency)
        update();
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (checkMode_) {
        ToggleCheck();  // the second press of a quick double click still flips the box
        return;
    }
    if (currency_.DrawCurrency)
        return;
    const QString before = text();
    if (grid_->OnDblClick)
        grid_->OnDblClick(grid_);
    // Editing in place, as after F2: the caret at the end of the text.
    if (isVisible() && text() == before && grid_->InplaceEditor() == this)
        grid_->SetEditorMode(true);
    e->accept();
}

void TInplaceEdit::focusInEvent(QFocusEvent* e)
{
    applyModes();
    const TGridCol* c = column();
    setReadOnly(checkMode_ || (c && (c->ReadOnly() || c->EditReadOnly)));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, FocusColor.isValid() ? FocusColor : grid_->EditFocusColor);
    setPalette(pal);
    // The text at this moment is what RestoreFocusText puts back.
    focusText_ = text();
    LosingFocusToGrid = false;
    if (checkMode_) {
        setCursor(Qt::ArrowCursor);
        QLineEdit::focusInEvent(e);
        grid_->noteEnter();
        return;
    }
    if (currency_.DrawCurrency) {
        currency_.ReadOnly = isReadOnly();
        currency_.FocusGained();
        blink_->start();
    } else {
        blink_->stop();
    }
    QLineEdit::focusInEvent(e);
    grid_->noteEnter();
}

void TInplaceEdit::focusOutEvent(QFocusEvent* e)
{
    unsetCursor();
    blink_->stop();
    QWidget* next = QApplication::focusWidget();
    LosingFocusToGrid = next == grid_;
    QLineEdit::focusOutEvent(e);
    // Focus that goes to the grid, or to a widget the grid counts as its own, leaves the editor
    // open.
    if (next != grid_ && !grid_->OwnsWidget(next)) {
        const bool windowLeft = !next || next->window() != window();
        grid_->HideEdit();
        grid_->editorFocusLost(next);
        // The window lost the keyboard (a picker or a message over it): when it has it back, the
        // grid takes the keys and opens its current cell for them, wherever the picker moved it;
        // the hidden editor would pass them on to the next field (the window's tabs).
        if (windowLeft && grid_->isVisible() && grid_->isEnabled())
            grid_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TInplaceEdit::paintEvent(QPaintEvent* e)
{
    if (checkMode_) {
        QPainter p(this);
        p.fillRect(rect(), FocusColor.isValid() ? FocusColor : grid_->EditFocusColor);
        const QString t = text();
        // Any of the three checked texts shows a tick, whichever one the column's CheckValue uses.
        const bool on = t == QLatin1String("True") || t == QLatin1String("T") || t == QLatin1String("1");
        const TGridCol* c = column();
        TCustomExGrid::DrawCheckBox(p, rect(), on ? 1 : 0, !(c && c->ReadOnly()));
        return;
    }
    if (currency_.DrawCurrency) {
        // The digits are derived from the text on every paint, so a text set from elsewhere shows
        // correctly. The caret appears only with the focus and in the lit half of the blink.
        currency_.RebuildDigits(text());
        QPainter p(this);
        currency_.Paint(p, rect(), font(), palette().color(QPalette::Base), false, hasFocus() && blinkOn_);
        return;
    }
    QLineEdit::paintEvent(e);
}
