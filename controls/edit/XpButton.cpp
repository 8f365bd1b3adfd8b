/*
 * Paints push buttons entirely by hand and follows the mouse to choose how they look. Mouse events
 * keep hot_ and mouseDown_ up to date; paintEvent puts hot_ together with Qt's own enabled, down,
 * focus and default flags into a TFaceState, and the static DrawFace turns that into pixels
 * without needing a button. DrawFace works in layers whose order matters: background, face,
 * coloured frame, focus dots, outline, caption. resizeEvent cuts the widget to a matching rounded
 * shape. The menu button at the end reuses all this and only adds a popup on the clicked signal.
 */
#include "controls/edit/XpButton.h"

#include <QApplication>
#include <QBitmap>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <cmath>

namespace {
const QColor kTop(255, 255, 255);
const QColor kBottom(214, 208, 197);
const QColor kDisabledFace(245, 244, 234);
const QColor kDisabledText(161, 161, 146);
const QColor kOutline(0, 60, 116);
const QColor kDisabledOutline(201, 199, 186);
const QColor kPressedDark(209, 204, 193);
const QColor kPressedLight(242, 241, 238);
const QColor kPressedFace(227, 227, 219);

// a * b / c rounded half away from zero, as the platform's MulDiv.
int mulDiv(int a, int b, int c)
{
    // c must not be zero. With negative a or b the half still rounds away from zero: -20.5 gives
    // -21, not -20.
    return int(std::lround(double(a) * double(b) / double(c)));
}

// Lines as the platform draws them: from the start point up to, not including, the end point.
void hLine(QPainter& p, int x1, int x2, int y, const QColor& c)
{
    if (x1 == x2)
        return;
    // A line drawn backwards keeps its start pixel and drops its end: from 5 to 2 it covers 3, 4
    // and 5.
    const int from = x1 < x2 ? x1 : x2 + 1;
    const int to = x1 < x2 ? x2 - 1 : x1;
    p.fillRect(QRect(QPoint(from, y), QPoint(to, y)), c);
}
void vLine(QPainter& p, int x, int y1, int y2, const QColor& c)
{
    if (y1 == y2)
        return;
    const int from = y1 < y2 ? y1 : y2 + 1;
    const int to = y1 < y2 ? y2 - 1 : y1;
    p.fillRect(QRect(QPoint(x, from), QPoint(x, to)), c);
}

// The constants below fill this by position, so the field order must stay clockwise from the top.
struct EdgeColours {
    QColor top, right, bottom, left;
};
// A rectangle drawn edge by edge, each with its own colour: top, right, bottom, left.
void edgeRect(QPainter& p, int l, int t, int r, int b, const EdgeColours& c)
{
    // The four lines run clockwise and each leaves out its end point, so every corner is painted
    // once, by the edge that starts there: top-left by the top, top-right by the right edge. r and
    // b are therefore the last column and row painted, not one past them.
    hLine(p, l, r, t, c.top);
    vLine(p, r, t, b, c.right);
    hLine(p, r, l, b, c.bottom);
    vLine(p, l, b, t, c.left);
}

void frame(QPainter& p, int w, int h, const EdgeColours& outer, const EdgeColours& inner)
{
    // The outline drawn later covers columns 0 and w - 2, so the outer ring at 1 and w - 3 lies
    // just inside it and the inner ring one pixel further in.
    edgeRect(p, 1, 1, w - 3, h - 3, outer);
    edgeRect(p, 2, 2, w - 4, h - 4, inner);
}

const EdgeColours kHotOuter{{255, 240, 207}, {250, 197, 90}, {229, 151, 0}, {253, 219, 143}};
const EdgeColours kHotInner{{253, 216, 137}, {249, 185, 62}, {248, 179, 48}, {251, 202, 106}};
const EdgeColours kFocusOuter{{206, 231, 255}, {141, 175, 229}, {105, 130, 238}, {152, 184, 234}};
const EdgeColours kFocusInner{{188, 212, 246}, {139, 173, 228}, {137, 173, 228}, {139, 173, 228}};

// The dotted focus rectangle of the platform, right and bottom edges excluded.
void focusRect(QPainter& p, const QRect& r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QColor c(0, 0, 0);
    // One counter runs through all four sides, so the dots keep alternating round the corners. The
    // later loops start one pixel on, as the corner has already been visited.
    int i = 0;
    auto dot = [&](int x, int y) {
        if (i++ % 2 == 0)
            p.fillRect(x, y, 1, 1, c);
    };
    for (int x = r.left(); x <= r.right(); ++x)
        dot(x, r.top());
    for (int y = r.top() + 1; y <= r.bottom(); ++y)
        dot(r.right(), y);
    for (int x = r.right() - 1; x >= r.left(); --x)
        dot(x, r.bottom());
    for (int y = r.bottom() - 1; y > r.top(); --y)
        dot(r.left(), y);
}
} // namespace

TXpButton::TXpButton(QWidget* parent) : QPushButton(parent) { init(); }

TXpButton::TXpButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) { init(); }

void TXpButton::init()
{
    // Without tracking, move events come only while a button is held, and hot_ would never be set
    // by a plain pass of the mouse.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
}

void TXpButton::DrawFace(QPainter& p, int w, int h, const TFaceState& s, const QString& caption,
                         const QColor& textColor, const QColor& background)
{
    // Must come first and cover everything: paintEvent hands over a pixmap with undefined content,
    // and the layers below leave parts of it bare.
    p.fillRect(QRect(0, 0, w, h), background);
    QColor text = textColor;
    if (!s.enabled) {
        p.fillRect(QRect(0, 0, w, h), kDisabledFace);
        text = kDisabledText;
    } else if (!s.pressed) {
        if (kTop != kBottom) {
            const int dr = kBottom.red() - kTop.red(), dg = kBottom.green() - kTop.green(),
                      db = kBottom.blue() - kTop.blue();
            for (int y = 0; y <= h - 2; ++y) {
                // Position in the gradient on a scale of 0 to 255, then applied to each channel.
                // For h = 24 and y = 12, t is 127.5 rounded to 128, and red is 255 + mulDiv(128,
                // -41, 255) = 255 - 21 = 234. The loop runs only for h of 2 or more, so the
                // division by h is never by zero.
                const int t = mulDiv(255, y, h);
                p.fillRect(QRect(0, y, w, 1), QColor(kTop.red() + mulDiv(t, dr, 255), kTop.green() + mulDiv(t, dg, 255),
                                                     kTop.blue() + mulDiv(t, db, 255)));
            }
        }
        // The mouse wins over focus: a focused button under the mouse shows the orange frame, not
        // the blue one.
        if (s.hot)
            frame(p, w, h, kHotOuter, kHotInner);
        else if (s.isDefault || s.focused)
            frame(p, w, h, kFocusOuter, kFocusInner);
    } else {
        // Dark along the top and left, light along the bottom and right, makes the face look
        // sunken.
        vLine(p, 1, h - 1, 1, kPressedDark);
        hLine(p, 1, w - 3, 1, kPressedDark);
        vLine(p, w - 3, 1, h - 3, kPressedLight);
        hLine(p, w - 3, 1, h - 3, kPressedLight);
        if (w - 5 > 0 && h - 5 > 0)
            p.fillRect(QRect(2, 2, w - 5, h - 5), kPressedFace);
    }
    if (s.enabled && s.focused)
        focusRect(p, QRect(QPoint(3, 3), QPoint(w - 5, h - 5)));
    // Drawn after the fills, which reach under the outline. The saved state keeps the pen, brush
    // and hint from leaking into the rest of the drawing.
    if (w >= 2 && h >= 2) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(s.enabled ? kOutline : kDisabledOutline);
        p.drawRoundedRect(QRect(0, 0, w - 2, h - 2), 2.5, 2.5);
        p.restore();
    }
    p.setPen(text);
    // The text box runs from 4 to w - 6, which centres the caption on the outlined area of w - 1
    // columns, not on the full width.
    p.drawText(QRect(4, 0, w - 9, h), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
}

void TXpButton::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    // Drawn off screen and copied in one piece, so the face never flickers.
    QPixmap face(size() * devicePixelRatioF());
    // From here the painter counts in logical pixels, so DrawFace gets the widget's size on scaled
    // screens too.
    face.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter p(&face);
        // A painter on a pixmap does not pick up the widget's font by itself.
        p.setFont(font());
        TFaceState s;
        s.enabled = isEnabled();
        s.pressed = isDown();
        s.hot = hot_;
        s.focused = hasFocus();
        s.isDefault = isDefault();
        const QColor bg = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                         : palette().color(QPalette::Window);
        DrawFace(p, width(), height(), s, text(), palette().color(QPalette::ButtonText), bg);
    }
    QPainter(this).drawPixmap(0, 0, face);
}

void TXpButton::resizeEvent(QResizeEvent* e)
{
    QPushButton::resizeEvent(e);
    if (width() <= 0 || height() <= 0)
        return;
    // The rounded outline of the face is the button's shape too.
    QBitmap shape(size());
    // A new bitmap has undefined content. Pixels left at color0 are outside the shape: they are
    // neither shown nor clickable.
    shape.fill(Qt::color0);
    {
        QPainter p(&shape);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        p.drawRoundedRect(QRect(0, 0, width(), height()), 2, 2);
    }
    setMask(shape);
}

void TXpButton::setHot(bool on)
{
    // Move events arrive in streams; only a real change repaints.
    if (hot_ == on)
        return;
    hot_ = on;
    repaint();
}

void TXpButton::mousePressEvent(QMouseEvent* e)
{
    QPushButton::mousePressEvent(e);
    mouseDown_ = true;
}

void TXpButton::mouseReleaseEvent(QMouseEvent* e)
{
    // The base call emits clicked, so slots still see MouseIsDown() as true. The hot frame is
    // dropped afterwards and comes back with the next move over the button.
    QPushButton::mouseReleaseEvent(e);
    mouseDown_ = false;
    hot_ = false;
    repaint();
}

void TXpButton::mouseMoveEvent(QMouseEvent* e)
{
    QPushButton::mouseMoveEvent(e);
    // A window above the button (inside its rectangle or not) takes the hot frame away.
    if (!mouseDown_ && QApplication::widgetAt(e->globalPosition().toPoint()) != this) {
        setHot(false);
        return;
    }
    const QPoint at = e->position().toPoint();
    if (at.x() < 0 || at.x() >= width() || at.y() < 0 || at.y() > height()) {
        if (!mouseDown_ && hot_)
            setHot(false);
    } else if (!mouseDown_ && !hot_) {
        setHot(true);
    }
}

void TXpButton::leaveEvent(QEvent* e)
{
    QPushButton::leaveEvent(e);
    // While a button is held the hot state stays frozen; the release clears it, wherever the mouse
    // is by then.
    if (!mouseDown_)
        setHot(false);
}

void TXpButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Two quick clicks are two clicks.
    mousePressEvent(e);
}

void TXpButton::changeEvent(QEvent* e)
{
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange)
        update();
}

TPopMenuButton::TPopMenuButton(QWidget* parent) : TXpBitBtn(parent)
{
    connect(this, &QPushButton::clicked, this, &TPopMenuButton::dropDown);
}

void TPopMenuButton::SetDropDownMenu(QMenu* menu) { menu_ = menu; }

QMenu* TPopMenuButton::GetDropDownMenu() const { return menu_; }

void TPopMenuButton::dropDown()
{
    // popup returns at once, so the clicked signal finishes while the menu is still open. The menu
    // is not owned; menu_ turns null when it is destroyed.
    if (menu_)
        menu_->popup(mapToGlobal(QPoint(0, height())));
}
