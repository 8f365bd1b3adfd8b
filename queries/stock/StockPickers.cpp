/*
 * Builds the small controls of condition dialogs and title rows, and ties an edit to a record
 * chosen from master data. In TRecordPicker the button, a double-click and Enter all lead to Pick,
 * which stores the choice through Set and then reports it through OnPicked. Leaving the edit can
 * clear the record or put its name back.
 */
#include "queries/stock/StockPickers.h"

#include "controls/edit/ExEdit.h"
#include "core/login/Settings.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

QString StockSerialTerm() { return GetSysParam(QStringLiteral("SerialNoTerm"), QStringLiteral("序列号")); }

// The buttons come back in the order given, so the caller can address them by index; connecting
// them is left to the caller.
QList<QPushButton*> AddDialogButtons(QBoxLayout* root, QWidget* parent, const QList<std::pair<const char*, QString>>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    QList<QPushButton*> out;
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        out << b;
    }
    root->addLayout(row);
    return out;
}

TExEdit* NewConditionEdit(QWidget* parent, const char* name, bool button)
{
    auto* e = new TExEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->Button().SetVisible(button);
    return e;
}

QLabel* AddTitleLabel(QHBoxLayout* row, QWidget* parent, const QString& caption, const char* name)
{
    auto* value = new QLabel(parent);
    value->setObjectName(QString::fromLatin1(name));
    row->addWidget(new QLabel(caption, parent));
    row->addWidget(value);
    return value;
}

// The picker is a child of its edit and is deleted with it. It takes over the edit's
// OnButtonClick, so an edit should have only one picker.
TRecordPicker::TRecordPicker(TExEdit* edit, QChar kind, QChar searchMode, Leave leave)
    : QObject(edit), Edit(edit), Kind(kind), SearchMode(searchMode), OnLeave(leave)
{
    Edit->OnButtonClick = [this](QObject*) { Pick(); };
    Edit->installEventFilter(this);
}

bool TRecordPicker::Pick()
{
    ycb::TBaseArray picks;
    // Read before the dialog opens, because losing the focus can rewrite the edit's text.
    const QString search = TrimSearch ? Edit->text().trimmed() : Edit->text();
    if (!SelectBasic(Kind, SearchMode, search, QString(), QString(), 0, 1, picks, 0, QString(), QString(), QString(),
                     CompanyID ? CompanyID() : QString())
        || picks.isEmpty())
        return false;
    // Only the first pick counts. A cancelled or empty selection returned above and leaves the
    // previous record as it was.
    Set(picks[0].SelfID.trimmed(), picks[0].LongName);
    // Called after Set, so the callback sees the new ID and Name. Calling Set or Clear directly
    // doesn't trigger it.
    if (OnPicked)
        OnPicked();
    return true;
}

void TRecordPicker::Set(const QString& id, const QString& name)
{
    ID = id;
    Name = name;
    Edit->setText(name);
}

bool TRecordPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Pick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Pick();
                // Enter goes on to the next control, never to the dialog's default button.
                if (QWidget* next = Edit->nextInFocusChain())
                    next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        // With Name "A" and "B" typed, RestoreName puts "A" back, while ClearWhenEmpty leaves "B"
        // standing and ID unchanged. The event isn't consumed, so the edit still handles its own
        // loss of focus.
        if (event->type() == QEvent::FocusOut) {
            if (Edit->text().trimmed().isEmpty())
                Clear();
            else if (OnLeave == RestoreName && Edit->text() != Name)
                Edit->setText(Name);
        }
    }
    return QObject::eventFilter(watched, event);
}
