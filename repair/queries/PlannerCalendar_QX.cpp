/*
 * Shows several months side by side as separate calendar widgets that share one list of marked
 * days and one selected day. SetStart builds the months. While painting, each month looks up its
 * days in the group's Items, and the group's event filter searches the same list to answer a
 * tooltip. AddItem and direct edits of Items repaint nothing, so a series of them ends with
 * Refresh. SetSelectedDate moves the selection to the month holding the day and signals a changed
 * day.
 */
#include "repair/queries/PlannerCalendar_QX.h"

#include <QtCore/QEvent>
#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolTip>

namespace plannercalendar {

// One month of the group: the days of other months are left blank of marks.
class MonthCalendar final : public QCalendarWidget {
public:
    MonthCalendar(TPlannerCalendarGroup_QX* group, QWidget* parent) : QCalendarWidget(parent), m_group(group)
    {
        setNavigationBarVisible(true);
        setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        setGridVisible(true);
    }

protected:
    void paintCell(QPainter* p, const QRect& rect, QDate date) const override
    {
        QCalendarWidget::paintCell(p, rect, date);
        // A month's grid also shows days of its neighbours; without this test a mark on 31 January
        // could appear in February's calendar too.
        if (date.month() != monthShown() || date.year() != yearShown())
            return;
        const TPlannerDateItem* item = m_group->FindItem(date);
        if (!item)
            return;
        // The painter goes on to other cells, so the brush, pen and antialiasing set here must not
        // outlast the mark.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setBrush(item->Color);
        p->setPen(Qt::NoPen);
        // A third of the cell's shorter side, but at least 6 pixels: a 40 by 30 cell gives 10, a
        // 15 by 12 cell gives 6 instead of 4.
        const int s = qMax(6, qMin(rect.width(), rect.height()) / 3);
        const QRect mark(rect.right() - s - 1, rect.top() + 1, s, s);
        if (item->Triangle)
            p->drawPolygon(QPolygon({QPoint(mark.left(), mark.bottom()), QPoint(mark.right(), mark.bottom()),
                                     QPoint(mark.center().x(), mark.top())}));
        else
            p->drawEllipse(mark);
        p->restore();
    }

private:
    TPlannerCalendarGroup_QX* m_group;
};

} // namespace plannercalendar

TPlannerCalendarGroup_QX::TPlannerCalendarGroup_QX(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlannerCalendarGroup"));
    new QGridLayout(this);
}

void TPlannerCalendarGroup_QX::SetStart(const QDate& first, int months, int columns)
{
    // Deleting a calendar also takes it out of the grid layout, so the new months start from an
    // empty grid.
    qDeleteAll(m_months);
    m_months.clear();
    m_first = QDate(first.year(), first.month(), 1);
    auto* grid = static_cast<QGridLayout*>(layout());
    for (int i = 0; i < months; ++i) {
        auto* m = new plannercalendar::MonthCalendar(this, this);
        const QDate month = m_first.addMonths(i);
        // The last day comes from the next month's first: 1 February 2024 gives 1 March, then 29
        // February. SetSelectedDate later reads this range to find the month holding a day.
        m->setDateRange(month, month.addMonths(1).addDays(-1));
        m->setCurrentPage(month.year(), month.month());
        // With 3 columns the month of index 4 lands in row 1, column 1; qMax keeps a column count
        // of 0 from dividing by zero.
        grid->addWidget(m, i / qMax(1, columns), i % qMax(1, columns));
        // Tooltip events reach the inner table's viewport, not the calendar, so the filter sits
        // there and the property tells eventFilter which month it is.
        if (auto* view = m->findChild<QTableView*>()) {
            view->viewport()->installEventFilter(this);
            view->viewport()->setProperty("plannerMonth", i);
        }
        connect(m, &QCalendarWidget::clicked, this, [this](QDate d) { SetSelectedDate(d); });
        m_months << m;
    }
    // The new calendars have no selection set yet, so the earlier day is applied again; the first
    // time it is today, which also emits the signal.
    SetSelectedDate(m_selected.isValid() ? m_selected : QDate::currentDate());
}

// The pointer leads into Items and holds only until the list changes; of two items on one day the
// first wins.
TPlannerDateItem* TPlannerCalendarGroup_QX::FindItem(const QDate& day)
{
    for (TPlannerDateItem& item : Items)
        if (item.Date == day)
            return &item;
    return nullptr;
}

void TPlannerCalendarGroup_QX::ClearItems()
{
    Items.clear();
    Refresh();
}

// The reference is good for adjusting the new item at once; the next append may move it.
TPlannerDateItem& TPlannerCalendarGroup_QX::AddItem(const QDate& day, const QColor& color, bool triangle, const QString& hint)
{
    Items.append({day, color, triangle, hint});
    return Items.last();
}

void TPlannerCalendarGroup_QX::Refresh()
{
    for (QCalendarWidget* m : m_months)
        m->update();
    // The day cells are drawn on the inner table's viewport, so that is asked to repaint as well.
    for (QCalendarWidget* m : m_months)
        if (auto* view = m->findChild<QTableView*>())
            view->viewport()->update();
}

void TPlannerCalendarGroup_QX::SetSelectedDate(const QDate& day)
{
    // Compared before the old day is overwritten. Setting the same day again still updates the
    // months but emits nothing.
    const bool changed = day != m_selected;
    m_selected = day;
    // Only the month of the day shows a chosen day.
    for (QCalendarWidget* m : m_months) {
        const bool holds = day >= m->minimumDate() && day <= m->maximumDate();
        m->setSelectionMode(holds ? QCalendarWidget::SingleSelection : QCalendarWidget::NoSelection);
        if (holds)
            m->setSelectedDate(day);
    }
    if (changed)
        emit SelectedDateChanged(day);
}

bool TPlannerCalendarGroup_QX::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const int i = watched->property("plannerMonth").toInt();
        auto* view = i >= 0 && i < m_months.size() ? m_months[i]->findChild<QTableView*>() : nullptr;
        auto* help = static_cast<QHelpEvent*>(e);
        if (view) {
            const QModelIndex index = view->indexAt(help->pos());
            // The view's cells hold the day numbers of the month shown.
            const QDate month = m_first.addMonths(i);
            // Stays false for a weekday heading, whose text is no number. A 30 in row 1 belongs to
            // the month before and a 4 in row 5 to the month after, so both are turned down below.
            bool ok = false;
            int dayNo = index.data().toInt(&ok);
            // The first and last rows also show days of the months around.
            if ((index.row() <= 1 && dayNo > 20) || (index.row() >= 5 && dayNo < 15))
                ok = false;
            const TPlannerDateItem* item = ok && index.isValid() && QDate(month.year(), month.month(), dayNo).isValid()
                                               ? FindItem(QDate(month.year(), month.month(), dayNo))
                                               : nullptr;
            if (item)
                QToolTip::showText(help->globalPos(), item->Hint, view->viewport());
            else
                QToolTip::hideText();
            // The event ends here, even without a hint, so the table does not handle the tooltip
            // itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
