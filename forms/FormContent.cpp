/*
 * Flattens a form's widgets into one string, so that comparing two snapshots shows whether
 * something was entered between them. EnteredContent walks the descendants once, takes grids cell
 * by cell, and uses insideGrid to pass over the widgets a grid holds.
 */
#include "forms/FormContent.h"

#include "controls/grid/StringExGrid.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace {

bool insideGrid(const QWidget* w, const QWidget* form)
{
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const TCustomExGrid*>(p))
            return true;
    return false;
}

} // namespace

QString EnteredContent(const QWidget* form)
{
    QStringList parts;
    if (!form)
        return {};
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* g = qobject_cast<const TStringExGrid*>(w)) {
            // Fixed rows and columns are left out; the newline part closes each grid, even one
            // with no body cells.
            for (int r = g->FixedRows(); r < g->RowCount(); ++r)
                for (int c = g->FixedCols(); c < g->ColCount(); ++c)
                    parts << g->CellView(c, r).toString();
            parts << QStringLiteral("\n");
            continue;
        }
        if (insideGrid(w, form))
            continue;
        // The line edit inside a combo box or date edit is a child widget too; it is skipped
        // because its parent already gives the text.
        if (auto* d = qobject_cast<const QDateTimeEdit*>(w))
            parts << d->dateTime().toString(Qt::ISODate);
        else if (auto* e = qobject_cast<const QLineEdit*>(w); e && !qobject_cast<const QComboBox*>(w->parentWidget())
                 && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
            parts << e->text();
        else if (auto* b = qobject_cast<const QComboBox*>(w))
            parts << b->currentText();
        else if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
            parts << t->toPlainText();
        else if (auto* x = qobject_cast<const QTextEdit*>(w))
            parts << x->toPlainText();
        else if (auto* k = qobject_cast<const QAbstractButton*>(w); k && k->isCheckable())
            parts << (k->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The separator keeps neighbours apart: "ab", "c" and "a", "bc" would otherwise both read
    // "abc".
    return parts.join(QChar(0x1f));
}
