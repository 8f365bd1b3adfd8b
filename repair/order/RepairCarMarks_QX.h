#pragma once
// The car picture of a repair order's 其它信息 page with its car-body marks. A mark is a small
// picture of its kind (0 划痕, 1 脱漆, 2 凹凸, 3 损毁, 4 其它) at a point of the car picture; in edit
// state a right click on the picture adds one there, a right click on a mark offers 删除该图例,
// and a mark dragged onto the picture moves to where it is dropped; in browse state the menus do
// not open. A removed mark is only hidden, so that the next save can tell the server; marks are
// freed when the order is cleared.
#include <QLabel>
#include <QList>
#include <functional>

class QMenu;

// One mark: its stored id (0 for a new one) and its kind.
class TOtherImage : public QLabel {
    Q_OBJECT
public:
    TOtherImage(int tag, int kind, QWidget* parent);
    int Tag = 0;
    int Kind = 0;
};

class TCarMarkPicture : public QLabel {
    Q_OBJECT
public:
    explicit TCarMarkPicture(QWidget* parent = nullptr);

    // True while the order is in edit state; the menus and drops do nothing otherwise.
    std::function<bool()> IsEditing;
    // Called whenever a mark is added, removed or moved by the user.
    std::function<void()> OnModified;

    TOtherImage* AddCarMark(int tag, int left, int top, int kind);
    void HideCarMark(TOtherImage* mark);
    void MoveCarMark(TOtherImage* mark, const QPoint& at);
    // Frees every mark.
    void ClearMarks();
    const QList<TOtherImage*>& Marks() const { return m_marks; }
    // The picture with its shown marks as PNG, for the print.
    QByteArray PictureBytes();

    // The kind menu (items tagged 0-4 by the property "tag") and the mark's menu.
    QMenu* KindMenu = nullptr;
    QMenu* MarkMenu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editing() const { return IsEditing && IsEditing(); }
    void modified();
    // A menu item chosen once the order left edit state.
    void tellReadOnly();
    QList<TOtherImage*> m_marks;
    QPoint m_menuPoint;
    TOtherImage* m_menuMark = nullptr;
    TOtherImage* m_dragged = nullptr;
};

// The rows of a repair order's grid kind from the server (10009), each as field name to text;
// empty when the order has none or the call fails.
QList<QHash<QString, QString>> LoadRepairKindRows_QX(int billId, int billType, int kind, const QStringList& fields);
