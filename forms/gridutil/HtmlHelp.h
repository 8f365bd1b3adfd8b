#pragma once
// The program's help opened at the page of the window in use. The help lies beside the program:
// the help file is the program file name with ".chm", its link file (an ini file, section
// "帮助连接") maps a window caption to a page. A page address is the help file, "::/", the page
// and ".htm". The engine that shows pages is loaded once per run; on this platform it opens the
// page, kept as an HTML file in the folder named like the help file without ".chm", in the
// desktop's browser, and answers 0 for a page that is not there.
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QWidget;

namespace ycb {

inline constexpr int HH_DISPLAY_TOPIC = 0x0000;
inline constexpr int HH_INITIALIZE = 0x001C;

struct EHelpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The help engine: Load once, then Call for every request (the engine's own result).
class THelpEngine {
public:
    virtual ~THelpEngine() = default;
    // False when the engine is not installed; `entryFound` false when it lacks its entry point.
    virtual bool Load(bool& entryFound) = 0;
    virtual int Call(QWidget* owner, const QString& address, int command, quintptr data) = 0;
};

// Installs the engine the next first use loads (tests install a fake); null restores the
// desktop browser. Forgets the loaded state.
void SetHelpEngine(std::unique_ptr<THelpEngine> engine);

// Opens the help at the topic's page, or at its home page for a blank topic; the engine's
// result, 0 when it showed nothing.
int ShowHelpTopic(const QString& topic);
// The value of the key in that section of the link file, or the default.
QString ReadHelpLink(const QString& key, const QString& def, const QString& section);
// Shows the page with the application's main window as owner; the engine's result.
int OpenHtmlHelp(const QString& address);
// Loads and initialises the engine on first use and forwards the call. Raises EHelpError with
// "HHCtrl.OCX 没有安装!\r 不能使用HTML帮助!" or "Function HTMLHELP cannot loaded!" when it cannot
// be loaded (nothing is kept after a failed load).
int CallHtmlHelp(QWidget* owner, const QString& address, int command, quintptr data);

// The help file and the link file of the running program.
QString HelpFileName();
QString HelpLinkFileName();

} // namespace ycb
