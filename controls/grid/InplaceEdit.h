#pragma once
// The grid's in-place editor and its two pop-ups (a list and a month calendar).
#include "controls/grid/CurrencyEntry.h"
#include "controls/grid/GridTypes.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

class QTimer;
class QToolButton;
class TCustomExGrid;
class TGridCol;
class TInplaceEdit;

class TPopupListbox : public QListWidget {
    Q_OBJECT
public:
    explicit TPopupListbox(TInplaceEdit* editor, QWidget* parent);
    int ItemHeight() const;
    const QString& SearchText() const { return search_; }
    // The clock of the type-ahead; tests move it on instead of waiting.
    std::function<qint64()> Clock;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TInplaceEdit* editor_;
    QString search_;
    qint64 lastTick_ = 0;
};

class TPopupMonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TPopupMonthCalendar(TInplaceEdit* editor, QWidget* parent);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    TInplaceEdit* editor_;
};

class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TCustomExGrid* grid);
    // The pop-ups float in the window, not in the grid: they go with the editor.
    ~TInplaceEdit() override;

    void SetGrid(TCustomExGrid* grid) { grid_ = grid; }
    TCustomExGrid* Grid() const { return grid_; }
    void Move(const QRect& rect, bool redraw);
    void Hide();
    void UpdateContents();
    QWidget* PreparePopup(TControlType kind);
    void SetupButton();
    void DropDown();
    void CloseUp(bool accept);
    void ToggleCheck();
    void Deselect();
    // Puts back the text the editor held when it took the focus or was loaded for its cell.
    void RestoreFocusText();
    void SetTextSilently(const QString& text);
    bool PopupContains(const QWidget* w) const;
    bool PopupVisible() const;

    TControlType Kind() const { return kind_; }
    bool CheckMode() const { return checkMode_; }
    bool CurrencyMode() const { return currency_.DrawCurrency; }
    TCurrencyClass& Currency() { return currency_; }
    TPopupListbox* ListPopup() const { return list_; }
    TPopupMonthCalendar* CalendarPopup() const { return calendar_; }
    QToolButton* Button() const { return button_; }
    // Resource name of the glyph the button shows ("GRID_DETAIL", "GRID_SEARCH", "GRID_DOWN").
    QString ButtonGlyph() const { return glyph_; }

    QColor FocusColor;
    QString EditMask;
    int MaxLength = 0;
    qint64 ClickTime = 0; // the grid's last press (event time): a press soon after is a double click
    TImeMode ImeMode = imDisable;
    QString ImeName;
    bool LosingFocusToGrid = false;
    TNotifyEvent OnButtonClick;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void postUpdateText();
    void buttonAction();
    void applyModes();
    void placeButton();
    bool listKey(int key);
    TGridCol* column() const;

    TCustomExGrid* grid_;
    TControlType kind_ = ctDefault;
    bool checkMode_ = false;
    bool loading_ = false;
    // Editing in place (F2, a double click, typed into): a click places the caret. Until then
    // the cell is only selected and a click keeps its text selected.
    bool inPlace_ = false;
    QString focusText_;
    TCurrencyClass currency_;
    QPointer<TPopupListbox> list_;
    QPointer<TPopupMonthCalendar> calendar_;
    QWidget* active_ = nullptr;
    QToolButton* button_ = nullptr;
    QString glyph_;
    QTimer* blink_ = nullptr;
    bool blinkOn_ = false;
};

// Glyph of the editor's button by its resource name.
QPixmap gridGlyph(const QString& name);
