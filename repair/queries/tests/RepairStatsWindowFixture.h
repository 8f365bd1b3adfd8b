#pragma once
// What the tests of the repair lists and statistics windows share: an auto-repair client on a
// new set whose order opener records each order a row opens, the menu targets by name, the
// newest window of a class, and the condition dialog as the user fills and confirms it.
#include "repair/tests/RepairClientFixture.h"

#include "bills/framework/BillOpener.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/queries/RepairStatsMoreMenus.h"
#include "repair/queries/uSimpleSelectForm_QX.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace repairtest {

class RepairStatsWindowTest : public RepairClientTest {
protected:
    // Call from SetUp with ASSERT_NO_FATAL_FAILURE.
    void startStatsClient(const QString& set)
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startRepairClient(set));
        savedHooks = ycb::bills::OpenerHooks();
        ycb::bills::OpenerHooks().checkBillRight = [](int, int, bool) { return true; };
        ycb::bills::OpenerHooks().isOwnBill = [](int) { return true; };
        RegisterRepairBillOpener(251, [this](int type, int id, QChar action, const ycb::bills::BillChangeCallback&) {
            opened << QStringLiteral("%1 %2 %3").arg(type).arg(id).arg(action);
        });
    }
    void TearDown() override
    {
        ycb::bills::OpenerHooks() = savedHooks;
        RegisterRepairBillOpener(251, {});
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmBaseQueryForm*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        RepairClientTest::TearDown();
    }

    void runMenu(const char* target, const QStringList& args)
    {
        for (const auto& [name, open] : RepairStatsMoreMenuTargets())
            if (QByteArray(name) == target)
                return open(args);
        ADD_FAILURE() << "no target " << target;
    }
    template <class W>
    W* newest()
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<W*>(w); f && f->isVisible())
                found = f;
        return found;
    }
    // Confirms the condition dialog after `fill`.
    void queueConditions(std::function<void(TfrmSimpleSelect_QX&)> fill = {})
    {
        scripts.push_back(formScript<TfrmSimpleSelect_QX>([fill](TfrmSimpleSelect_QX& d) {
            if (fill)
                fill(d);
            d.btnOk->click();
        }));
    }

    // The dialog's row of `caption`, chosen as a click chooses it; -1 when there is none.
    static int conditionRow(TfrmSimpleSelect_QX& d, const QString& caption)
    {
        for (int r = 1; r < d.MainGrid->RowCount(); ++r)
            if (d.MainGrid->GetGridCell(0, r) == caption) {
                d.MainGrid->SetRow(r);
                d.MainGridSelectCell(r);
                return r;
            }
        ADD_FAILURE() << "no condition " << caption.toStdString();
        return -1;
    }
    // A condition typed and left.
    static void typeCondition(TfrmSimpleSelect_QX& d, const QString& caption, const QString& text)
    {
        const int r = conditionRow(d, caption);
        if (r < 0)
            return;
        d.MainGrid->SetGridCell(1, r, text);
        d.MainGridEdited();
    }
    // A picker condition opened by a double-click; the queued script answers the picker.
    static void pickCondition(TfrmSimpleSelect_QX& d, const QString& caption)
    {
        if (conditionRow(d, caption) > 0)
            d.AllGridDblClick();
    }
    // The texts of a grid's column down to its first row without a number.
    static QStringList gridColumn(TStringExGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->RowCount() && !g->GetGridCell(0, r).isEmpty(); ++r)
            out << g->GetGridCell(col, r);
        return out;
    }

    QTemporaryDir home;
    QStringList opened;
    ycb::bills::BillOpenerHooks savedHooks;
};

} // namespace repairtest
