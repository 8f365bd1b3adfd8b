#pragma once
// What the auto-repair window tests share: a new account set on an in-process server with the
// administrator logged in, the dialogs answered by scripts queued in the order they come, and
// the choice of a row in either picker.
#include "RepairOrderSeed.h"
#include "RepairPick.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/order/BaseBillForm_QX.h"
#include "repair/RepairPicker_QX.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QDialog>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace repairtest {

using Script = std::function<void(QDialog&)>;

// Chooses, in the general or the auto-repair picker, the row that shows `name` in any column.
inline Script pick(const QString& name) { return pickRow(name); }

// The script of a dialog of class `Form`: `body` runs on it, and a dialog left open is cancelled.
template <class Form>
Script formScript(std::function<void(Form&)> body)
{
    return [body](QDialog& d) {
        auto* f = qobject_cast<Form*>(&d);
        ASSERT_TRUE(f) << d.metaObject()->className();
        body(*f);
        if (f->isVisible())
            f->reject();
    };
}

// Puts the focus on a grid's cell as a click does.
inline void focusCell(TStringExGrid* g, int col, int row)
{
    g->setFocus();
    g->FocusCell(col, row, true);
}

class RepairClientTest : public testsupport::InProcessLogin {
protected:
    // Call from SetUp with ASSERT_NO_FATAL_FAILURE.
    void startRepairClient(const QString& set)
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(set, QStringLiteral("汽修")));
        InstallMessageForms();
        hook = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            if (scripts.empty()) {
                d.reject();
                return;
            }
            Script s = scripts.front();
            scripts.pop_front();
            s(d);
            // A dialog its script left open is cancelled; a picker closes itself.
            if (d.isVisible() && !qobject_cast<TfrmSelectBasic*>(&d) && !qobject_cast<TfrmSelectBasic_QX*>(&d))
                d.reject();
        });
    }
    void TearDown() override
    {
        hook.reset();
        stopClient();
    }
    QString addTreeRow(const QString& table, const QString& parent, const QString& code, const QString& name,
                       QVariantMap more = {})
    {
        more.insert(QStringLiteral("CodeName"), code);
        more.insert(QStringLiteral("LongName"), name);
        QString self, err;
        EXPECT_GT(schema::insertTreeRow(*db, table, parent, more, &self, &err), 0) << err.toStdString();
        return self;
    }

    // A car row with its plate; its IndexID.
    qint64 addCar(const QString& plate)
    {
        return repairseed::insertRow(*db, QStringLiteral("AAAABZI"), {{QStringLiteral("SelfID"), QStringLiteral("car-") + plate}, {QStringLiteral("LongName"), plate}});
    }

    // Types a header field as the user does: enter and type; with `enter` press Enter, which
    // runs its picker for new text (a dialog is answered by the queued `answer`, which must be
    // taken); then leave the field.
    void typeHeaderField(TfrmBaseBillForm_QX* w, int tag, const QString& text, bool enter = false, Script answer = {})
    {
        auto* edit = qobject_cast<TExEdit*>(w->HeaderControl(tag));
        ASSERT_TRUE(edit) << tag;
        w->AllEditEnter(edit);
        edit->setText(text);
        if (enter) {
            const size_t queued = scripts.size();
            if (answer)
                scripts.push_front(std::move(answer));
            w->AllEditKeyDown(edit, Qt::Key_Return);
            ASSERT_EQ(scripts.size(), queued) << "the picker of " << tag << " did not open";
        }
        w->AllEditExit(edit);
    }

    // What a reception order needs before its save: the car by its typed plate (one match is
    // taken without the list), the in-mileage and the reception clerk picked by name.
    void receiveCar(TfrmBaseBillForm_QX* w, const QString& plate, const QString& clerk,
                    const QString& mileage = QStringLiteral("1000"))
    {
        ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1002, plate, true));
        ASSERT_GT(w->Master.CarID, 0) << plate.toStdString();
        ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1013, mileage));
        ASSERT_NO_FATAL_FAILURE(typeHeaderField(w, 1018, clerk, true, pick(clerk)));
        ASSERT_FALSE(w->Master.PersonID.isEmpty()) << clerk.toStdString();
    }

    std::unique_ptr<ScopedModalHook> hook;
    std::deque<Script> scripts;
};

} // namespace repairtest
