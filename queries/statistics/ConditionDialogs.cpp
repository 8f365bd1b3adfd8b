/*
 * Supplies the pieces from which condition dialogs are assembled. A dialog creates its fields,
 * LayOutConditionRows places them and creates the buttons, and the pick helpers keep a field's
 * text and its stored id in step.
 */
#include "queries/statistics/ConditionDialogs.h"

#include "forms/BaseForm.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

QDateEdit* NewLongDateEdit(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    return d;
}

// Installs the dialog's top layout, so call it once on a dialog without one. Only `cancel` is
// connected; `ensure` is handed back for the caller to connect.
void LayOutConditionRows(TfrmBaseForm& dialog, std::initializer_list<std::pair<QLabel*, QWidget*>> rows, QPushButton*& ensure,
                         QPushButton*& cancel)
{
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r++, 1);
        field->installEventFilter(&dialog);
    }
    ensure = new QPushButton(QStringLiteral("确认"), &dialog);
    ensure->setObjectName(QStringLiteral("cmdEnsure"));
    ensure->setToolTip(QStringLiteral("Ctrl_Enter"));
    cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setToolTip(QStringLiteral("Esc"));
    // Otherwise Qt would let Enter in a field press one of these buttons.
    for (QPushButton* b : {ensure, cancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ensure);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(&dialog);
    top->addLayout(grid);
    top->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

// `id` is captured by reference and must outlive the edit's connection.
void ForgetPickWhenEmptied(QLineEdit* edit, QString& id)
{
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, &id] {
        if (edit->text().trimmed().isEmpty())
            id.clear();
    });
}

// Only the first pick is used. On false both the edit and `id` keep their earlier contents.
bool PickIntoEdit(QLineEdit* edit, QString& id, QChar kind, QChar searchMode, quint16 flags, int filterMode, const QString& rootClass)
{
    ycb::TBaseArray picks;
    // Other search modes start with no search text, even if the edit is filled.
    const QString text = searchMode == QLatin1Char('2') ? edit->text().trimmed() : QString();
    if (!SelectBasic(kind, searchMode, text, rootClass, QString(), 0, flags, picks, filterMode) || picks.isEmpty())
        return false;
    id = picks.first().SelfID;
    edit->setText(picks.first().LongName);
    return true;
}
