#pragma once
// The chain window tests' answers to the dialogs a window opens: message boxes are recorded and
// answered in turn (OK when no answer is queued); other dialogs run the next script, or are
// cancelled.
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace chaintest {

using Script = std::function<void(QDialog&)>;

struct DialogScripts {
    std::deque<Script> scripts;
    std::deque<bool> answers;
    QStringList messages;

    template <typename Open>
    auto run(Open open)
    {
        ScopedModalHook hook([this](QDialog& d) { answer(d); });
        return open();
    }
    void answer(QDialog& d)
    {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            const bool ok = answers.empty() || answers.front();
            if (!answers.empty())
                answers.pop_front();
            (ok ? box->OkBtn : box->CancelBtn)->click();
        } else if (!scripts.empty()) {
            Script s = scripts.front();
            scripts.pop_front();
            s(d);
        } else {
            d.reject();
        }
    }
    // The basic picker returns the one record.
    static Script pick(const QString& id, const QString& name)
    {
        return [id, name](QDialog& d) {
            auto* p = dynamic_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(p) << d.metaObject()->className();
            ycb::TBaseRecord rec;
            rec.SelfID = id;
            rec.LongName = name;
            p->Picked = {rec};
            p->Chosen = true;
            p->accept();
        };
    }
};

} // namespace chaintest
