/*
 * Runs modal dialogs either through exec() or, while a hook is installed, by showing the dialog
 * and letting the hook end it. One process-wide slot holds the hook; scoped owners swap theirs in
 * and put the former one back, so they must be destroyed in reverse order of creation.
 */
#include "forms/ModalHook.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

namespace {
TModalHook& hookSlot()
{
    static TModalHook hook;
    return hook;
}
} // namespace

TModalHook SetModalHook(TModalHook hook)
{
    TModalHook old = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return old;
}

TModalHook CurrentModalHook() { return hookSlot(); }

int ExecModal(QDialog& dialog)
{
    // A copy, so a hook that replaces the slot while it runs does not destroy itself.
    const TModalHook hook = hookSlot();
    if (!hook)
        return dialog.exec();
    // A reused dialog could otherwise return the result of its last run.
    dialog.setResult(0);
    dialog.show();
    QCoreApplication::sendPostedEvents(&dialog);
    hook(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

ScopedModalHook::ScopedModalHook(TModalHook hook) : m_previous(SetModalHook(std::move(hook))) {}
ScopedModalHook::~ScopedModalHook() { SetModalHook(std::move(m_previous)); }

int AskYesNoCancel(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消(&C)"));
    const int result = ExecModal(box);
    // A click names its button; a box ended by done() carries the button as its result.
    QAbstractButton* clicked = box.clickedButton();
    const int b = clicked ? int(box.standardButton(clicked)) : result;
    return b == QMessageBox::Yes ? 1 : b == QMessageBox::No ? 2 : 0;
}
