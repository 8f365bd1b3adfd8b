#pragma once
// Modal dialogs of the goods tests answered in turn: a message box is recorded and confirmed,
// every other dialog is handed to the next script.
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace goodstest {

using DialogScripts = std::deque<std::function<void(QDialog&)>>;

inline std::unique_ptr<ScopedModalHook> AnswerDialogs(QStringList& messages, DialogScripts& scripts)
{
    return std::make_unique<ScopedModalHook>([&messages, &scripts](QDialog& d) {
        if (auto* box = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << box->Lines().join(QLatin1Char(' '));
            box->OkBtn->click();
            if (d.isVisible())
                d.done(TfrmMessageForm::mrOk);
            return;
        }
        ASSERT_FALSE(scripts.empty()) << d.objectName().toStdString();
        auto script = scripts.front();
        scripts.pop_front();
        script(d);
    });
}

} // namespace goodstest
