#include "controls/print/PrintSource.h"

#include "controls/print/GridPrintAdapter.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QVariant>

QString TPrintGridData::Cell(int position, int row) const
{
    if (row < 0 || row >= RowCount() || position < 0)
        return {};
    const QStringList& r = Cells[size_t(row)];
    return position < r.size() ? r[position] : QString();
}

int WidgetTag(const QWidget* w)
{
    return w ? w->property("Tag").toInt() : 0;
}

namespace {
bool tagOutside(int tag) { return tag < 99 || tag > 999; }
bool forcedIn(int tag) { return tag == 102 || tag == 112 || tag == 113; }

TPrintGridReader& gridReader()
{
    static TPrintGridReader reader;
    return reader;
}

// Editors inside composite widgets (a combo's line edit, a grid's in-place editor) are parts
// of their owner, not header controls of their own.
bool insideComposite(const QWidget* w, const QWidget* form)
{
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || (qobject_cast<const QAbstractScrollArea*>(p) && !qobject_cast<const QScrollArea*>(p)))
            return true;
    return false;
}
}

bool IsPrintableWidget(const QWidget* control, const QWidget* form)
{
    const int tag = WidgetTag(control);
    if (forcedIn(tag))
        return true;
    if (control->isHidden() || !tagOutside(tag))
        return false;
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        // The window itself may not be on screen yet; only its Tag counts.
        if ((p != form && p->isHidden()) || !tagOutside(WidgetTag(p)))
            return false;
        if (p == form)
            break;
    }
    return true;
}

TPrintGridReader SetPrintGridReader(TPrintGridReader reader)
{
    TPrintGridReader old = std::move(gridReader());
    gridReader() = std::move(reader);
    return old;
}

TPrintFormData CollectPrintForm(QWidget* form)
{
    TPrintFormData data;
    data.Caption = form->windowTitle();
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (insideComposite(w, form))
            continue;
        TPrintControl c;
        TPrintGridData grid;
        const bool isGrid = gridReader() ? gridReader()(w, grid) : ReadStringExGridForPrint(w, grid);
        if (isGrid) {
            c.Kind = TPrintControlKind::Grid;
            data.Grids.push_back(std::move(grid));
            c.Grid = int(data.Grids.size()) - 1;
        } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
            c.Kind = TPrintControlKind::CheckBox;
            c.Text = cb->text();
            c.Checked = cb->isChecked();
        } else if (auto* de = qobject_cast<QDateTimeEdit*>(w)) {
            c.Kind = TPrintControlKind::DatePicker;
            c.Text = de->date().toString(QStringLiteral("yyyy-MM-dd"));
        } else if (auto* co = qobject_cast<QComboBox*>(w)) {
            c.Kind = TPrintControlKind::Combo;
            c.Text = co->currentText();
        } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
            c.Kind = TPrintControlKind::Edit;
            c.Text = le->text();
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            c.Kind = TPrintControlKind::Edit;
            c.Text = te->toPlainText();
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            c.Kind = TPrintControlKind::Edit;
            c.Text = pe->toPlainText();
        } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) {
            c.Kind = TPrintControlKind::Edit;
            c.Text = sb->text();
        } else if (auto* lb = qobject_cast<QLabel*>(w)) {
            c.Kind = TPrintControlKind::Label;
            c.Text = lb->text();
        } else {
            continue;
        }
        c.Name = w->objectName();
        c.ParentName = w->parentWidget() ? w->parentWidget()->objectName() : QString();
        c.ParentKey = quintptr(w->parentWidget());
        c.ClassName = QString::fromLatin1(w->metaObject()->className());
        c.Left = w->x();
        c.Top = w->y();
        c.Width = w->width();
        c.Height = w->height();
        const QPoint at = w->mapTo(form, QPoint(0, 0));
        c.X = at.x();
        c.Y = at.y() + w->height() / 2;
        c.Tag = WidgetTag(w);
        c.Font = w->font();
        c.Printable = IsPrintableWidget(w, form);
        data.Controls.push_back(std::move(c));
    }
    return data;
}
