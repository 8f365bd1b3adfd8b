#pragma once
// The end-to-end flows of the repair windows: the auto-repair main window over the in-process
// server, its menu items clicked as the user clicks them, and the receiving clerk and the car the
// flows start from entered through their own windows from that menu.
#include "repair/tests/RepairBillFixture.h"
#include "repair/tests/RepairMenuSteps.h"

#include "app/MenuTargets.h"
#include "forms/BaseForm.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "shell/MainWindow_QX.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace repairtest {

class RepairFlowTest : public RepairBillWindowTest {
protected:
    // Call from SetUp with ASSERT_NO_FATAL_FAILURE: a new set with the clerk `clerk` (code E01)
    // and the car `plate` of the customer 王五 (C01), entered at the main window's menu.
    void startFlow(const QString& set, const QString& clerk, const QString& plate)
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startRepairClient(set));
        installBillWindows();
        RegisterMenuTargets();
        main = std::make_unique<TfrmMainWindow_QX>();
        main->FormCreate();
        SetMainMdiArea(main->MdiArea());
        main->show();
        main->Timer1->stop(); // the session is already logged in
        steps.main = main.get();
        // The message boxes on the way are answered as read and kept, the other dialogs go to the scripts.
        std::unique_ptr<ScopedModalHook> boxes;
        boxes = std::make_unique<ScopedModalHook>([this, &boxes](QDialog& d) {
            if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
                messages << box->Text();
                uisteps::click(box->OkBtn);
                return;
            }
            boxes->previous()(d);
        });
        ASSERT_NO_FATAL_FAILURE(steps.addRecords("menu_bz_12", {steps.saveRecord({{"EditFull", clerk}, {"EditCode", QStringLiteral("E01")}})}))
            << messages.join(u'|').toStdString();
        ASSERT_NO_FATAL_FAILURE(steps.addRecords("menu_bz_470", {steps.saveRecord({{"LongNameEdit", QStringLiteral("王五")},
                                                                                    {"CodeNameEdit", QStringLiteral("C01")}},
                                                                                   uisteps::unitType(1))}))
            << messages.join(u'|').toStdString();
        ASSERT_NO_FATAL_FAILURE(addVehicle(steps, plate, QStringLiteral("王五"))) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    }
    // The main window and what it holds go; the windows opened after stand on their own.
    void closeMainWindow()
    {
        if (!main)
            return;
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
            delete sub;
        SetMainMdiArea(nullptr);
        steps.main = nullptr;
        main.reset();
    }
    void TearDown() override
    {
        closeBillWindows();
        closeMainWindow();
        RepairBillWindowTest::TearDown();
    }
    void click(const char* item)
    {
        QAction* a = main->FindItem(QString::fromLatin1(item));
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
    }
    // The window last opened in the main window's work area.
    template <class W>
    W* topWindow()
    {
        const QList<QMdiSubWindow*> subs = main->MdiArea()->subWindowList();
        return subs.isEmpty() ? nullptr : qobject_cast<W*>(subs.last()->widget());
    }

    QTemporaryDir home;
    std::unique_ptr<TfrmMainWindow_QX> main;
    uisteps::MenuSteps steps{scripts};
    QStringList messages; // of the boxes shown while the clerk and the car were entered
};

} // namespace repairtest
