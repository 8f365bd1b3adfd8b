#include "core/server/Prompt.h"

namespace {
TMessagePrompt& installedPrompt()
{
    static TMessagePrompt prompt;
    return prompt;
}
} // namespace

TMessagePrompt SetMessagePrompt(TMessagePrompt prompt)
{
    return std::exchange(installedPrompt(), std::move(prompt));
}

QString PromptMessage(const QString& caption, const QString& text, const QString& buttons,
                      const QString& icon, const QString& defaults)
{
    const TMessagePrompt& prompt = installedPrompt();
    if (!prompt)
        return QStringLiteral("mycancel");
    return prompt(caption, text, buttons, icon, defaults);
}

ScopedMessagePrompt::ScopedMessagePrompt(TMessagePrompt prompt)
    : m_previous(SetMessagePrompt(std::move(prompt)))
{
}

ScopedMessagePrompt::~ScopedMessagePrompt()
{
    SetMessagePrompt(std::move(m_previous));
}
