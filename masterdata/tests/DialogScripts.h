#pragma once
// Tests answer the modal dialogs of a flow with scripts queued in the order the dialogs come.
#include <QDialog>
#include <deque>
#include <functional>

using DialogScriptQueue = std::deque<std::function<void(QDialog&)>>;

// Runs the next script on `d`; a dialog nobody expected is cancelled.
inline void RunNextScript(DialogScriptQueue& scripts, QDialog& d)
{
    if (scripts.empty()) {
        d.reject();
        return;
    }
    auto script = scripts.front();
    scripts.pop_front();
    script(d);
}
