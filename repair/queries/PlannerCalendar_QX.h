#pragma once
// A group of month calendars whose dated items carry a colour, a circle or triangle mark and a
// hint: the reminders' calendars. The hint of the day under the mouse shows as its tooltip.
#include <QtCore/QDate>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QCalendarWidget;

struct TPlannerDateItem {
    QDate Date;
    QColor Color;
    bool Triangle = false; // else a circle
    QString Hint;
};

class TPlannerCalendarGroup_QX : public QWidget {
    Q_OBJECT
public:
    explicit TPlannerCalendarGroup_QX(QWidget* parent = nullptr);

    // `months` calendars from the month of `first`, `columns` to a row.
    void SetStart(const QDate& first, int months, int columns);
    QDate StartDate() const { return m_first; }
    int MonthCount() const { return int(m_months.size()); }

    QList<TPlannerDateItem> Items;
    // The item of a day; null when the day has none.
    TPlannerDateItem* FindItem(const QDate& day);
    void ClearItems();
    TPlannerDateItem& AddItem(const QDate& day, const QColor& color, bool triangle, const QString& hint);
    // Repaints after the items changed.
    void Refresh();

    QDate SelectedDate() const { return m_selected; }
    void SetSelectedDate(const QDate& day);

signals:
    void SelectedDateChanged(const QDate& day);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QCalendarWidget*> m_months;
    QDate m_first, m_selected;
};
