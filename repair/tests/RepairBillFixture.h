#pragma once
// The order-window tests' fixture: the repair bill windows opened through the bill opener with
// the rights of the logged-in user, and every window the test left closed again at its end.
#include "RepairClientFixture.h"
#include "bills/framework/BillOpener.h"
#include "core/login/Rights.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairOrderWindow_QX.h"

#include <QApplication>
#include <QList>
#include <QPointer>

namespace repairtest {

class RepairBillWindowTest : public RepairClientTest {
protected:
    // Call from SetUp after startRepairClient.
    void installBillWindows()
    {
        saved = ycb::bills::OpenerHooks();
        auto& h = ycb::bills::OpenerHooks();
        h.checkBillRight = [](int type, int kind, bool tell) { return CheckRight(type, kind, tell); };
        h.isOwnBill = [](int) { return true; };
        InstallRepairOrderWindows();
    }
    // Safe to call twice: a fixture with more to undo calls it first, then this TearDown.
    void closeBillWindows()
    {
        QList<QPointer<TfrmBaseBillForm_QX>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmBaseBillForm_QX*>(w))
                forms << f;
        for (const auto& f : forms)
            delete f.data();
        ycb::bills::OpenerHooks() = saved;
        for (int t = 251; t <= 255; ++t)
            RegisterRepairBillOpener(t, {});
    }
    void TearDown() override
    {
        closeBillWindows();
        RepairClientTest::TearDown();
    }

    ycb::bills::BillOpenerHooks saved;
};

} // namespace repairtest
