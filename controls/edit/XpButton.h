#pragma once
// Owner-drawn push buttons in a light, rounded style: a vertical gradient, an orange frame while
// the mouse is over the button, a blue frame while it is focused or default. The base form's
// bottom button bar is built from them; TPopMenuButton drops down any popup menu.
#include <QPointer>
#include <QPushButton>

class QMenu;

class TXpButton : public QPushButton {
    Q_OBJECT
public:
    explicit TXpButton(QWidget* parent = nullptr);
    explicit TXpButton(const QString& caption, QWidget* parent = nullptr);

    bool Hot() const { return hot_; }
    bool MouseIsDown() const { return mouseDown_; }

    // The face of a W x H button in the given state, as the button paints it.
    struct TFaceState {
        bool enabled = true, pressed = false, hot = false, focused = false, isDefault = false;
    };
    static void DrawFace(QPainter& p, int w, int h, const TFaceState& state, const QString& caption,
                         const QColor& textColor, const QColor& background);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void init();
    void setHot(bool on);
    bool hot_ = false;
    bool mouseDown_ = false;
};

// Keeps the icon of a bit button but draws, as TXpButton does, only its caption.
class TXpBitBtn : public TXpButton {
    Q_OBJECT
public:
    explicit TXpBitBtn(QWidget* parent = nullptr) : TXpButton(parent) {}
    explicit TXpBitBtn(const QString& caption, QWidget* parent = nullptr) : TXpButton(caption, parent) {}
};

// An XP button that drops down a popup menu of any kind at its bottom-left corner; without a
// menu (never set, or since freed) it is a plain button.
class TPopMenuButton : public TXpBitBtn {
    Q_OBJECT
public:
    explicit TPopMenuButton(QWidget* parent = nullptr);
    void SetDropDownMenu(QMenu* menu);
    QMenu* GetDropDownMenu() const;

private:
    void dropDown();
    QPointer<QMenu> menu_;
};
