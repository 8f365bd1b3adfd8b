#pragma once
// What the stock query window tests read of the windows a menu item opened: the visible windows
// of a class, their removal, and a grid's cells and filled rows.
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

namespace querytest {

template <class W>
QList<QPointer<W>> windows()
{
    QList<QPointer<W>> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<W*>(w); x && x->isVisible())
            out << x;
    return out;
}

template <class W>
void closeAll()
{
    for (const auto& w : windows<W>())
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QString cell(TfrmBaseQueryForm& w, int col, int row) { return w.MainGrid->GetGridCell(col, row); }

// The rows up to the first one without a row number.
inline int filledRows(TfrmBaseQueryForm& w)
{
    int n = 0;
    while (n + 1 < w.MainGrid->RowCount() && !cell(w, 0, n + 1).isEmpty())
        ++n;
    return n;
}

} // namespace querytest
