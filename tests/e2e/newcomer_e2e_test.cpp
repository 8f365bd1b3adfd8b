// A newcomer's first day, from an empty workstation folder, on the program exactly as ./run starts
// it (embedded server, installed windows, main window and message loop): the login wizard creates
// an account set and logs in as 00000, the master-data lists take a warehouse, a supplier, a
// customer and two goods typed into their dialogs; a purchase typed into its bill (prices key by key
// into 单价) is refused until the books are opened from 期初建账开账, then it posts, and a sale
// after it; the stock status report shows what came in less what went out, and the wizard run
// again offers the same set and operator.
// Everything goes by key and mouse events into the windows the menus open; message boxes answer
// through the dialog hook. Nothing is set behind the windows.
// The week goes on in the same program and set: the workshop, the till, member cards, paper,
// salaries, the stock queries, a stock count, the chain's head office and its settings, the after-sale service
// switched on; then shelves in a set of their own. The after-sale service goes on in the first
// set after the program started again.
#include "NewcomerDriver.h"
#include "ShopSteps.h"
#include "WeekStages.h"

using namespace newcomer;

namespace {

// Each stage runs after the ones before; one that fails leaves the next to try its own work.
void stage(const char* name, void (*run)(NewcomerDriver&), NewcomerDriver& d)
{
    SCOPED_TRACE(name);
    if (!d.main)
        return;
    d.scripts.clear();
    run(d);
    for (QMdiSubWindow* sub : d.main->MdiArea()->subWindowList())
        sub->close();
}

TEST(NewcomerWeek, FromAnEmptyWorkstationFolderThroughTheFirstDayAndTheWeek)
{
    NewcomerDriver d;
    RunFromEmptyFolder(d, [&d] {
        d.day();
        if (::testing::Test::HasFatalFailure())
            return;
        stage("workshop", WeekRepair, d);
        stage("trading", WeekTrading, d);
        stage("till", WeekTill, d);
        stage("member cards", WeekCards, d);
        stage("prints and exports", WeekPrints, d);
        stage("salaries", WeekSalary, d);
        stage("stock queries", WeekStock, d);
        stage("stock count", WeekStockCount, d);
        stage("chain", WeekChain, d);
        stage("chain settings", WeekChainSettings, d);
        stage("after-sale service switched on", WeekServiceSwitchOn, d);
        stage("shelves", WeekShelves, d);
    });
    if (!d.main)
        return;
    // The program started again on the same folder: the first set and the administrator chosen.
    RunAgain(
        d,
        [](QDialog& dialog) {
            auto& w = static_cast<TfrmLogin&>(dialog);
            QTest::keyClick(&w, Qt::Key_Return);
            ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage) << w.lblErrMsg->text().toStdString();
            int row = -1;
            for (int r = 0; r < w.MainGrid->rowCount(); ++r)
                if (w.MainGrid->item(r, 2) && w.MainGrid->item(r, 2)->text() == QLatin1String("trialdb"))
                    row = r;
            ASSERT_GE(row, 0) << "the first set is listed";
            QTest::mouseClick(w.MainGrid->viewport(), Qt::LeftButton, {}, w.MainGrid->visualItemRect(w.MainGrid->item(row, 1)).center());
            click(w.btnNext);
            ASSERT_EQ(w.currentPage(), TfrmLogin::PasswordPage) << w.lblErrMsg->text().toStdString();
            ASSERT_NO_FATAL_FAILURE(chooseByKeys(w.cbxUserList, QStringLiteral("系统管理员")));
            QTest::keyClick(w.edtPassword, Qt::Key_Return);
        },
        [&d] {
            stage("after-sale service", WeekService, d);
            stage("month close", WeekMonthClose, d);
        });
}

} // namespace
