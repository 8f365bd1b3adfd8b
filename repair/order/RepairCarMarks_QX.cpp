/*
 * Draws a car outline and lets the user place, drag and remove small marks on it. Each mark is a
 * child label whose events pass through the picture's event filter, which opens the mark's menu or
 * turns a press and release into a move. Changes made by the user end in modified(), while
 * AddCarMark by itself reports nothing. The edit state is asked through IsEditing at each step,
 * and an unset callback counts as read-only. A separate function reads the rows of one grid kind
 * into plain text maps.
 */
#include "repair/order/RepairCarMarks_QX.h"

#include "forms/MessageForm.h"
#include "core/server/ClientDataSet.h"
#include "repair/order/RepairGridLoad_QX.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace repaircarmarks {

constexpr int kMarkSize = 16;
constexpr const char* kKindNames[] = {"划痕", "脱漆", "凹凸", "损毁", "其它"};

// The mark images by kind: a coloured sign in a box of the image list's size.
QPixmap markImage(int kind)
{
    static const QColor colours[] = {QColor(220, 40, 40), QColor(230, 140, 20), QColor(40, 90, 220), QColor(130, 30, 160),
                                     QColor(40, 140, 60)};
    // Transparent around the sign, so that the car stays visible behind a mark.
    QPixmap p(kMarkSize, kMarkSize);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The kind is clamped for the colour because it indexes an array. A kind of 7, for example,
    // gets the last colour and, through the default case, the triangle.
    g.setPen(QPen(colours[qBound(0, kind, 4)], 2));
    switch (kind) {
    case 0: g.drawLine(2, 13, 13, 2); break;                              // scratch
    case 1: g.drawRect(3, 3, 9, 9); break;                                // paint off
    case 2: g.drawEllipse(2, 2, 11, 11); break;                           // dent
    case 3: g.drawLine(2, 2, 13, 13), g.drawLine(2, 13, 13, 2); break;    // damage
    default: g.drawPolygon(QPolygon({{8, 2}, {14, 13}, {2, 13}})); break; // other
    }
    return p;
}

// The car seen from above, for lack of a photo.
QPixmap carOutline()
{
    QPixmap p(360, 180);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::darkGray, 2));
    g.drawRoundedRect(30, 35, 300, 110, 40, 40);
    g.drawRoundedRect(110, 50, 130, 80, 12, 12);
    for (int x : {70, 260})
        for (int y : {25, 145})
            g.drawRoundedRect(x, y, 40, 12, 4, 4);
    return p;
}

} // namespace repaircarmarks

TOtherImage::TOtherImage(int tag, int kind, QWidget* parent) : QLabel(parent), Tag(tag), Kind(kind)
{
    setObjectName(QStringLiteral("CarMark"));
    setAttribute(Qt::WA_TranslucentBackground);
    setPixmap(repaircarmarks::markImage(kind));
    setFixedSize(repaircarmarks::kMarkSize, repaircarmarks::kMarkSize);
    setToolTip(QString::fromUtf8(repaircarmarks::kKindNames[qBound(0, kind, 4)]));
}

TCarMarkPicture::TCarMarkPicture(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("imgRepair"));
    setPixmap(repaircarmarks::carOutline());
    // The widget has exactly the size of the image, so a mark's position in the widget is also its
    // position on the car picture.
    setFixedSize(pixmap().size());
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setToolTip(QStringLiteral("请用鼠标右键设置车貌"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    KindMenu = new QMenu(this);
    KindMenu->setObjectName(QStringLiteral("mnCarMarkKind"));
    for (int k = 0; k < 5; ++k) {
        QAction* a = KindMenu->addAction(QString::fromUtf8(repaircarmarks::kKindNames[k]));
        a->setProperty("tag", k);
        // The edit state is tested again here because it may have changed while the menu was open.
        // modified() is called in this handler and not in AddCarMark, so marks can also be added
        // without reporting a change.
        connect(a, &QAction::triggered, this, [this, k] {
            if (!editing())
                return tellReadOnly();
            AddCarMark(0, m_menuPoint.x(), m_menuPoint.y(), k);
            modified();
        });
    }
    MarkMenu = new QMenu(this);
    MarkMenu->setObjectName(QStringLiteral("mnCarMark"));
    connect(MarkMenu->addAction(QStringLiteral("删除该图例")), &QAction::triggered, this, [this] {
        if (!editing())
            return tellReadOnly();
        // The mark may have been freed since its menu opened; ClearMarks resets the pointer, and
        // the list test confirms that the mark still exists.
        if (m_menuMark && m_marks.contains(m_menuMark))
            HideCarMark(m_menuMark);
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!editing())
            return;
        // The point is kept in picture coordinates for the later AddCarMark call, while the menu
        // itself needs screen coordinates.
        m_menuPoint = at;
        KindMenu->popup(mapToGlobal(at));
    });
}

// The picture is the mark's Qt parent, and m_marks lists it for the event filter and the clean-up.
// The filter has to be installed for the mark to react to the mouse, and show() is needed because
// a child added to a visible widget starts hidden.
TOtherImage* TCarMarkPicture::AddCarMark(int tag, int left, int top, int kind)
{
    auto* mark = new TOtherImage(tag, kind, this);
    mark->move(left, top);
    mark->installEventFilter(this);
    mark->show();
    m_marks << mark;
    return mark;
}

// The mark stays in m_marks, so code that walks Marks() still meets it and can tell it by its
// hidden state.
void TCarMarkPicture::HideCarMark(TOtherImage* mark)
{
    mark->hide();
    modified();
}

void TCarMarkPicture::MoveCarMark(TOtherImage* mark, const QPoint& at)
{
    mark->move(at);
    modified();
}

void TCarMarkPicture::ClearMarks()
{
    // Both pointers are dropped before the marks are deleted, so that neither the menu handler nor
    // a pending drag keeps a freed mark. Hidden marks are freed as well.
    m_menuMark = nullptr;
    m_dragged = nullptr;
    qDeleteAll(m_marks);
    m_marks.clear();
}

QByteArray TCarMarkPicture::PictureBytes()
{
    // grab() paints the widget with its visible children, which leaves hidden marks out.
    QPixmap shot = grab();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    shot.save(&buffer, "PNG");
    return bytes;
}

void TCarMarkPicture::tellReadOnly()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("只读状态不能编辑,请先设置为编辑状态！"), QStringLiteral("myok"), answer);
}

void TCarMarkPicture::modified()
{
    if (OnModified)
        OnModified();
}

bool TCarMarkPicture::eventFilter(QObject* watched, QEvent* event)
{
    auto* mark = qobject_cast<TOtherImage*>(watched);
    // Only events of marks in the list are handled; other objects go on to QLabel.
    if (!mark || !m_marks.contains(mark))
        return QLabel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ContextMenu:
        if (editing()) {
            m_menuMark = mark;
            MarkMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        }
        // Taken even in browse state, so that a right click on a mark does not reach the picture
        // and open the kind menu.
        return true;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && editing())
            m_dragged = mark;
        return true;
    case QEvent::MouseButtonRelease: {
        // The mark grabs the mouse while the button is down, so its release is the drop.
        if (m_dragged != mark)
            return true;
        m_dragged = nullptr;
        // Converts the release point from the mark's coordinates to the picture's. A mark at (100,
        // 50) released at its own point (20, 10) gives (120, 60), and its top left corner moves
        // there. A drop outside the picture is ignored.
        const QPoint at = mark->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
        if (editing() && rect().contains(at) && at != mark->pos())
            MoveCarMark(mark, at);
        return true;
    }
    default:
        return QLabel::eventFilter(watched, event);
    }
}

QList<QHash<QString, QString>> LoadRepairKindRows_QX(int billId, int billType, int kind, const QStringList& fields)
{
    QList<QHash<QString, QString>> rows;
    TClientDataSet& ds = PullRepairGridRows_QX(billId, billType, kind);
    if (!ds.Active())
        return rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QHash<QString, QString> row;
        // A field missing from the data set is left out of the row's map, so a lookup gives an
        // empty string; the row itself is still added.
        for (const QString& f : fields)
            if (const TField* field = ds.FindField(f))
                row.insert(f, field->AsString());
        rows << row;
    }
    return rows;
}
