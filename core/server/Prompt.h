#pragma once
// The process-wide message prompt. Code without widgets (the reconnect prompt above all) asks
// the user through it; forms installs the real message box, tests install an answerer.
#include <QString>
#include <functional>

// Arguments as the message box takes them: caption, text, button keyword ("myokcancel", ...),
// icon keyword and default keyword (both may be empty). Answers "myok", "myignore" or "mycancel".
using TMessagePrompt = std::function<QString(const QString& caption, const QString& text,
                                             const QString& buttons, const QString& icon,
                                             const QString& defaults)>;

// Installs `prompt` (an empty function uninstalls it) and returns the one it replaces.
TMessagePrompt SetMessagePrompt(TMessagePrompt prompt);

// Asks through the installed prompt; "mycancel" when none is installed.
QString PromptMessage(const QString& caption, const QString& text, const QString& buttons,
                      const QString& icon = {}, const QString& defaults = {});

// Installs a prompt for the lifetime of the object (tests), restoring the previous one after.
class ScopedMessagePrompt {
public:
    explicit ScopedMessagePrompt(TMessagePrompt prompt);
    ~ScopedMessagePrompt();
    ScopedMessagePrompt(const ScopedMessagePrompt&) = delete;
    ScopedMessagePrompt& operator=(const ScopedMessagePrompt&) = delete;

private:
    TMessagePrompt m_previous;
};
