// A repair order typed into the repair window while working offline reaches the server's repair
// orders once the workstation is online again, with its lines and the steps it went through, and
// leaves the offline copy, where it could no longer go on unseen by the server.
#include "repair/tests/RepairBillFixture.h"

#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/server/Prompt.h"
#include "app/offline/OfflineWork.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/order/RepairReception_QX.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace offlinerepairtest {

// Runs the main window and the repair windows against a test server and a local offline copy, and
// compares the two databases at each switch between offline and online. The tests click the real
// download, offline and online buttons; orders are typed through the repair window, with modal
// dialogs answered by scripts queued beforehand. What the server holds is read through db, what
// the copy holds through localValue. A test must download before it goes offline, and the upload
// happens on the click back to online.
class OfflineRepairOrders : public repairtest::RepairBillWindowTest {
protected:
    void SetUp() override
    {
        // YCB_HOME has to point to the temporary folder before the client starts, so that this run
        // works on a workstation folder of its own.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("RepairQX0049")));
        // The car and the two employees are added before any test clicks the download, so the copy
        // can offer them when the order is typed offline.
        addCar(QStringLiteral("沪C777"));
        addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("接车员乙"));
        addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E02"), QStringLiteral("技师甲"));
        installBillWindows();
        dm->OfflineDBName = QStringLiteral("RepairQX0049Offline");
        savedMode = AppInfo().DeployMode;
        AppInfo().DeployMode = QLatin1Char('w');
        ycb::offline::InstallOfflineWork();
        // The main window is created after InstallOfflineWork, which supplies the offline actions
        // its buttons trigger.
        window = std::make_unique<TfrmMainWindow>();
        dm->SetMessageReceiver(window.get());
    }
    void TearDown() override
    {
        closeBillWindows();
        // The windows go first, while the server and offline work they use still exist; the local
        // server ends before the fixture's temporary folder is deleted.
        window.reset();
        RepairBillWindowTest::TearDown();
        ycb::offline::UninstallOfflineWork();
        AppInfo().DeployMode = savedMode;
        // An empty savedHome also stands for a variable that was not set; YCB_HOME then takes the
        // value of YCB_TEST_HOME instead of being left on the temporary folder.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    QStringList click(QAbstractButton* button)
    {
        ScopedMessageAnswers answers;
        button->click();
        // Events queued by the click are handled while answers is still in scope, so messages they
        // raise are collected too. An empty result means no message appeared; a disabled button
        // would give the same, so callers also check the state reached.
        QCoreApplication::processEvents();
        return answers.texts();
    }
    QVariant localValue(const QString& sql)
    {
        QString err;
        std::unique_ptr<store::Db> d =
            store::Db::open(QDir(ycb::offline::OfflineFolder()).filePath(dm->OfflineDBName + QStringLiteral(".db")), &err);
        // A failed open yields an invalid QVariant, whose toInt() is 0. This check keeps that from
        // passing as a real count of 0.
        EXPECT_TRUE(d) << err.toStdString();
        return d ? store::scalar(d->handle(), sql) : QVariant();
    }
    static TfrmRepairOrder_QX* repairWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmRepairOrder_QX*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    static void typeCell(TfrmBaseBillForm_QX* w, TStringExGrid* g, int col, int row, const QString& text)
    {
        // The current cell is moved before the enter handler runs, and the text is set between
        // enter and exit, the order in which a user's edit would reach the window.
        g->SetRow(row);
        g->SetColByColIndex(col);
        w->AllGridEnter(g);
        g->SetGridCell(col, row, text);
        w->AllGridExit(g);
    }
    // The server's repair orders: number, step and accessories.
    QStringList serverOrders()
    {
        QStringList out;
        // The inner join leaves out an order without a step row, while an order booked twice would
        // give two entries. One order at step 2 with one accessory reads "WX-OFF-1/2/备胎:完好".
        store::Stmt q(db->handle(), QStringLiteral("SELECT g.Number, y.BillStep, (SELECT group_concat(a.AdjunctName || ':' || a.Condition) FROM AAAABYK a "
                                                   "WHERE a.BillID = g.BillID) FROM AAAAABG g JOIN AAAABYW y ON y.STBillID = g.BillID "
                                                   "WHERE g.BillType = 251 ORDER BY g.BillID"));
        while (q.step())
            out << QStringLiteral("%1/%2/%3").arg(q.text(0)).arg(q.integer(1)).arg(q.text(2));
        return out;
    }

    // Offline: a new reception order with one accessory, typed and saved as a work order; its ID in the copy.
    qint64 saveOrderOffline(const QString& number)
    {
        if (!OpenNewBill_QX(nullptr, 251, 0))
            return 0;
        TfrmRepairOrder_QX* w = repairWindow();
        if (!w)
            return 0;
        receiveCar(w, QStringLiteral("沪C777"), QStringLiteral("接车员乙"));
        typeHeaderField(w, 1001, number);
        TStringExGrid* acc = w->Grid(rgAccessories);
        typeCell(w, acc, 1, 1, QStringLiteral("F01"));
        typeCell(w, acc, 2, 1, QStringLiteral("备胎"));
        typeCell(w, acc, 4, 1, QStringLiteral("1"));
        typeCell(w, acc, 5, 1, QStringLiteral("完好"));
        // Queued before the save is triggered, because the dialog blocks inside trigger() and only
        // a script can choose 工单 and confirm it.
        scripts.push_back([](QDialog& d) {
            for (QRadioButton* r : d.findChildren<QRadioButton*>())
                if (r->text() == QStringLiteral("工单(&R)"))
                    r->setChecked(true);
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("确定(&S)"))
                    b->click();
        });
        ScopedMessageAnswers answers;
        w->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        // The ID is read before closeBillWindows, after which w must not be used. The bill windows
        // are then installed again so the test can open another one.
        const qint64 id = w->BillID;
        closeBillWindows();
        installBillWindows();
        return id;
    }
    // A step dialog: each employee button picks 技师甲, then OK.
    repairtest::Script stepDialog(const QString& title)
    {
        return [this, title](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), title);
            for (QToolButton* b : d.findChildren<QToolButton*>()) {
                // The pick goes to the front because the click opens the picker at once. With the
                // exit script of the settlement already waiting, push_back would hand that script
                // to the picker and the pick to the exit dialog.
                scripts.push_front(repairtest::pick(QStringLiteral("技师甲")));
                b->click();
            }
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QChar savedMode;
    std::unique_ptr<TfrmMainWindow> window;
};

TEST_F(OfflineRepairOrders, AnOrderTypedOfflineIsSavedOnTheServerOnceWithItsLines)
{
    ASSERT_TRUE(click(window->sbDownOffline).isEmpty());
    ASSERT_TRUE(click(window->rbOffline).isEmpty());
    // Stops here if the switch failed; otherwise the order would be typed straight into the server
    // and the later checks would prove nothing.
    ASSERT_TRUE(dm->WorkingOffline);
    ASSERT_GT(saveOrderOffline(QStringLiteral("WX-OFF-1")), 0);
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251 AND IsUpload = 0")).toInt(), 1);
    EXPECT_TRUE(serverOrders().isEmpty()) << "made in the copy only";

    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    const QStringList expected{QStringLiteral("WX-OFF-1/2/备胎:完好")};
    EXPECT_EQ(serverOrders(), expected);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AuditingMan FROM AAAAABG WHERE BillType = 251")).toString(), QStringLiteral("00000"));
    // It goes on on the server: the copy has it no more, so no step taken offline later is lost.
    EXPECT_EQ(localValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAABG WHERE BillType = 251) + (SELECT COUNT(*) FROM AAAABYW) + "
                                        "(SELECT COUNT(*) FROM AAAABYK)"))
                  .toInt(),
              0);

    // Offline and online again: still the one order.
    EXPECT_TRUE(click(window->rbOffline).isEmpty());
    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    // Nothing is left to send after the second round trip, and the unchanged list below shows that
    // it added no second order.
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 0);
    EXPECT_EQ(serverOrders(), expected);
}

// Completed and settled offline through the step dialogs, the order stands settled on the server
// with the people of each step.
TEST_F(OfflineRepairOrders, AnOrderCompletedAndSettledOfflineStandsSettledOnTheServer)
{
    ASSERT_TRUE(click(window->sbDownOffline).isEmpty());
    ASSERT_TRUE(click(window->rbOffline).isEmpty());
    const qint64 id = saveOrderOffline(QStringLiteral("WX-OFF-2"));
    ASSERT_GT(id, 0);
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('E')));
    ASSERT_TRUE(w);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        scripts.push_back(stepDialog(QStringLiteral("完工资料")));
        w->tbOver->trigger();
    }
    // Settling starts from the completed state, 3, so the test stops if completion did not get
    // there; settlement then takes the order to 5.
    ASSERT_EQ(w->GetBillStatus(), 3);
    {
        ScopedMessageAnswers answers;
        // Two dialogs follow each other when settling, so their scripts are queued in that order:
        // first the employees, then the choice to leave.
        scripts.push_back(stepDialog(QStringLiteral("结算操作框")));
        scripts.push_back([](QDialog& d) {
            for (QRadioButton* r : d.findChildren<QRadioButton*>())
                r->setChecked(r->text() == QStringLiteral("(&3)退出"));
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        w->tbSettle->trigger();
    }
    ASSERT_EQ(w->GetBillStatus(), 5);
    closeBillWindows();
    installBillWindows();
    EXPECT_TRUE(serverOrders().isEmpty());

    EXPECT_TRUE(click(window->rbOnline).isEmpty());
    EXPECT_EQ(serverOrders(), QStringList{QStringLiteral("WX-OFF-2/5/备胎:完好")});
    // The ID comes from the server's employee row, though the technician was picked offline. The
    // comparison therefore also shows that the uploaded order refers to the right employee there.
    const QString tech = scalar(QStringLiteral("SELECT SelfID FROM AAAAADG WHERE CodeName = 'E02'")).toString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT y.CheckOverID || '/' || y.CheckOuterID || '/' || y.RepairStep FROM AAAABYW y JOIN AAAAABG g "
                                    "ON g.BillID = y.STBillID WHERE g.Number = 'WX-OFF-2'"))
                  .toString(),
              QStringList({tech, tech, QStringLiteral("已结算")}).join(u'/'));
    EXPECT_EQ(ycb::offline::UploadUnsentBills().sent, 0);
}

} // namespace offlinerepairtest
