#pragma once
// Every modal dialog of the program runs through ExecModal, so that tests can answer it without
// a modal loop: an installed hook gets the shown dialog and closes it (clicks a button, sets
// its text), and the dialog's result is returned as exec() would have.
#include <functional>

class QDialog;
class QString;
class QWidget;

using TModalHook = std::function<void(QDialog& dialog)>;

// Installs `hook` (empty uninstalls) and returns the one it replaces.
TModalHook SetModalHook(TModalHook hook);
TModalHook CurrentModalHook();

// exec() without a hook. With one: shows the dialog, hands it to the hook, and rejects it when
// the hook left it open.
int ExecModal(QDialog& dialog);

// The standard Yes/No/Cancel question through the hook: 1 yes, 2 no, 0 cancel (also a box left
// open or closed without an answer).
int AskYesNoCancel(QWidget* parent, const QString& caption, const QString& text);

class ScopedModalHook {
public:
    explicit ScopedModalHook(TModalHook hook);
    ~ScopedModalHook();
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;
    // The hook that was installed before this one (to pass on dialogs it does not handle).
    const TModalHook& previous() const { return m_previous; }

private:
    TModalHook m_previous;
};
