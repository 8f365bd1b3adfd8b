/*
 * Decides whether the current operator may use a function and, on request, beeps and explains a
 * refusal. An ordinary user is judged by the rights text of the login context, the super user by
 * the industry code and a fixed list. The login and the industry code must therefore be set before
 * the first check. The beep goes through a replaceable handler and is silent while none is set.
 */
#include "core/login/Rights.h"

#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/Prompt.h"

namespace {
std::function<void()>& beepHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void SetBeepHandler(std::function<void()> handler) { beepHandler() = std::move(handler); }

void Beep()
{
    if (beepHandler())
        beepHandler()();
}

bool IsSuperUserFunction(int function)
{
    static const int list[] = {0,   302, 305, 321, 405, 524, 525, 530, 531, 533, 537, 538,
                               544, 545, 546, 558, 573, 574, 575, 576, 579, 588, 591};
    for (int f : list)
        if (f == function)
            return true;
    return false;
}

bool CheckRight(int function, int kind, bool showMessage)
{
    if (!IsSuperUser()) {
        if (function == -1)
            return true;
        if (function == 0) {
            if (showMessage) {
                Beep();
                PromptMessage(QStringLiteral("错误"), QStringLiteral("此项功能只有超级用户才能使用！"),
                              QStringLiteral("myok"), QStringLiteral("stop"));
            }
            return false;
        }
        // Right 308 in way 1 is looked up at position 308 * 7 + 1 = 2157.
        const bool granted = HasRightAt(function * 7 + kind);
        if (!granted && showMessage) {
            Beep();
            PromptMessage(QStringLiteral("提示"), QStringLiteral("您没有使用此项功能的权限！"),
                          QStringLiteral("myok"), QStringLiteral("info"));
        }
        return granted;
    }
    const QString& industry = AppInfo().IndustryCode;
    if (industry != QLatin1String("YY") && industry != QLatin1String("YX"))
        return true;
    // In these two profiles `kind` plays no part for the super user. The list contains 0 but not
    // -1, so -1 is refused here although it is granted to ordinary users.
    const bool granted = IsSuperUserFunction(function);
    if (!granted && showMessage) {
        Beep();
        PromptMessage(QStringLiteral("错误"), QStringLiteral("管理员没有此功能的权限，请正确设置好用户权限后再使用！"),
                      QStringLiteral("myok"), QStringLiteral("stop"));
    }
    return granted;
}
