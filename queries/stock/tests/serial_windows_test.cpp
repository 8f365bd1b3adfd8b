// The serial number, supervision code, batch tracking, off-book stock and user report windows
// opened from the main menu against an in-process server whose stock came from real postings of
// a strict-serial goods: the conditions and what the grids show, the deletion of tracking rows,
// the XML export and the simulated upload, the goods inquiry with the hand-entered serials and
// their checks, the batch lines of a goods, the off-book stock with its ledger and check list, and
// a user report from its file (read-only on the server).
#include "app/MenuTargets.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockCalls.h"
#include "queries/stock/StockPickers.h"
#include "queries/stock/uEditConditionInput.h"
#include "queries/stock/uEditLoadNumber.h"
#include "queries/stock/uEditWareBatTrack.h"
#include "queries/stock/uFilterQueryCondition.h"
#include "queries/stock/uQueryInvoiceWareDetail.h"
#include "queries/stock/uQueryOutAccountStockChecked.h"
#include "queries/stock/uQuerySerialNo.h"
#include "queries/stock/uQueryStockReplace.h"
#include "queries/stock/uQueryWareBlockTrackpas.h"
#include "queries/stock/uQueryWareOrderNumber.h"
#include "queries/stock/uSelectCheckedType.h"
#include "queries/userreports/uFilterUserDesign.h"
#include "queries/userreports/uQueryUserSelfDesign.h"
#include "server/posting/tests/BillClient.h"
#include "server/schema/Schema.h"
#include "shell/MainWindow.h"
#include "tests/support/InProcessLogin.h"
#include "queries/stock/tests/QueryWindowTools.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace serialwindowstest {

// Decodes the literal as UTF-8, so the Chinese texts compared with captions and cells do not
// depend on the platform's 8-bit encoding.
QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the dialogs by class: each script runs for the dialogs of its class, message boxes are
// recorded and confirmed, the pickers take `picks` in turn, the periods are today.
class Answers {
public:
    // Reached only by dialogs that are not a message box, a picker or a period window. Once a
    // script is set, nothing here closes the dialog for it: the script must click a button, accept
    // or reject. Without a script the dialog is rejected.
    std::function<void(QDialog&)> script;
    // Consumed from the front, one record per picker opened, so the order must match the order in
    // which a test opens its pickers.
    QList<ycb::TBaseRecord> picks;
    // Collects texts over the whole life of the object. A test that wants only the new ones clears
    // the list or remembers its size first.
    QStringList messages;
    int dialogs = 0;

    // The hook's lambda captures this object, so the object has to stay in place and alive while
    // dialogs can open. Create it before triggering a menu item that asks something.
    Answers()
        : m_hook([this](QDialog& d) {
              // Checked first, so a refusal or question raised while a script is working is
              // answered here and does not run the script again. Clicking OK also means that a
              // yes/no question such as the one before a deletion is answered with yes.
              if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
                  messages << msg->Text();
                  return msg->OkBtn->click();
              }
              if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
                  // With no record left the picker is cancelled, which leaves the field it serves
                  // without a new choice.
                  if (picks.isEmpty())
                      return pick->reject();
                  // The result is written straight into the picker before it closes; no row of its
                  // list is searched or clicked, so the record need not be complete.
                  pick->Picked = {picks.takeFirst()};
                  pick->Chosen = true;
                  return pick->accept();
              }
              if (auto* dates = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                  dates->dtpStartDate->setDate(QDate::currentDate());
                  dates->dtpEndDate->setDate(QDate::currentDate());
                  return dates->btnOK->click();
              }
              ++dialogs;
              if (script)
                  return script(d);
              d.reject();
          })
    {
    }

private:
    // Declared last, so it is built after the members its lambda uses and destroyed before them.
    ScopedModalHook m_hook;
};

// Fills only the id and the name; the other fields keep their defaults. That is enough for the
// pickers used here.
ycb::TBaseRecord record(const QString& id, const QString& name)
{
    ycb::TBaseRecord r;
    r.SelfID = id;
    r.LongName = name;
    return r;
}

// Every test starts from the same four serial movements: SN-1, SN-2 and SN-3 come in with one
// purchase, then SN-2 goes out with one sale. Stock is therefore SN-1 and SN-3, and the row counts
// 4, 3 and 1 in the tests follow from this. Changing the postings in SetUp changes those
// expectations.
class SerialWindows : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The old value is read before it is replaced and put back in TearDown. The temporary
        // folder is set before the login, so whatever reads the variable from then on finds this
        // test's own folder.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        // A fatal failure inside a helper leaves only that helper. The wrapper makes SetUp stop
        // too, before it uses a database that may not exist.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("序列号")));
        InstallMessageForms();
        // Uploads go to a simulation, so the tests need no outside library. TearDown takes it out
        // again because the setting outlives the fixture.
        ycb::SetSuperviseLibrary(ycb::CreateSimulatedSuperviseLibrary());
        // Two goods: the first carries the serials, the second is used for the off-book bills,
        // which give no serials.
        md = posttest::seedAccountSet(*db, 2);
        goods = md.goods[0];
        // Marked before the two postings below, so both bills are handled as bills of a
        // strict-serial goods.
        db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(goods));
        // The bills are sent over a session with its own login, apart from the one the windows
        // under test use.
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        // The purchase must be posted before the sale, since SN-2 has to be in stock before it can
        // go out.
        purchase = post(112, md.supplier, {u("SN-1"), u("SN-2"), u("SN-3")});
        sale = post(115, md.customer, {u("SN-2")});
    }

    // Called by each test and not by SetUp, because the user report test has to write its report
    // files before the menu is built.
    void openMainWindow()
    {
        RegisterMenuTargets();
        window = std::make_unique<TfrmMainWindow>();
        window->FormCreate();
        window->show();
        // Stops the window's timer, so its handler does not run in the middle of a test when
        // events are processed.
        window->Timer1->stop();
    }

    void TearDown() override
    {
        // The query windows go first, while the main window and the client connection still exist;
        // the connection is stopped after everything that could use it.
        closeAll<TfrmBaseQueryForm>();
        window.reset();
        bills.reset();
        stopClient();
        ycb::SetSuperviseLibrary(nullptr);
        // An unset variable and an empty one look the same here. In both cases the value falls
        // back to YCB_TEST_HOME, so later tests do not inherit the path of a deleted folder.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Posts one bill with a single goods line, one unit per serial at price 10: three serials give
    // quantity 3 and amount 30. It returns the bill id even when a check fails, because the checks
    // are EXPECTs; ASSERT cannot be used in a function that returns a value.
    qint64 post(int type, const QString& partner, const QStringList& serials)
    {
        const double qty = serials.size();
        const qint64 id = bills->saveMaster(type, 3, partner, md.warehouse, qty * 10);
        QVariantList a = bills->goodsLineArgs(id, type, partner, md.warehouse, posttest::GoodsLine{goods, qty, 10, qty * 10, 0, 8});
        QString text;
        // Each serial is followed by two carriage returns, the last one too: SN-1 and SN-2 become
        // "SN-1\r\rSN-2\r\r".
        for (const QString& s : serials)
            text += s + QStringLiteral("\r\r");
        a[35] = text;
        // The line must be stored before the bill is posted. A negative code in the reply means
        // that the line was refused.
        EXPECT_GE(bills->call(1007, a).value(71).toLongLong(), 0);
        EXPECT_EQ(bills->post(id, type).code, 0);
        return id;
    }

    // The pointers are guarded: when a window is deleted they turn null instead of dangling.
    template <class W>
    static QList<QPointer<W>> windows()
    {
        return querytest::windows<W>();
    }
    template <class W>
    static void closeAll()
    {
        querytest::closeAll<W>();
    }
    // Returns the window of class W that the menu item opened, found by comparing the open windows
    // before and after, so an older window of the same class is never returned. A missing or
    // disabled item is recorded as a failure. An item that opens nothing gives null without a
    // failure, which lets a test expect a refusal.
    template <class W>
    W* openItem(const char* item)
    {
        const auto before = windows<W>();
        QAction* a = window->FindItem(QLatin1String(item));
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (!a || !a->isEnabled())
            return nullptr;
        // Modal dialogs of the item are answered inside this call by the installed hook, so the
        // script must be set by now.
        a->trigger();
        QCoreApplication::processEvents();
        for (const auto& w : windows<W>())
            if (!before.contains(w))
                return w;
        return nullptr;
    }
    static QString cell(TfrmBaseQueryForm& w, int col, int row) { return querytest::cell(w, col, row); }
    static int filledRows(TfrmBaseQueryForm& w) { return querytest::filledRows(w); }
    // Starts at row 1 because row 0 holds the headings. Column 0, the row number, can be asked for
    // as well.
    static QStringList columnOf(TfrmBaseQueryForm& w, int col)
    {
        QStringList out;
        for (int r = 1; r <= filledRows(w); ++r)
            out << cell(w, col, r);
        return out;
    }
    // Returns nothing so that ASSERT can be used. A hidden or null action ends only this helper;
    // the calling test goes on with the failure recorded.
    static void trigger(QAction* a)
    {
        ASSERT_TRUE(a && a->isVisible()) << (a ? a->text().toStdString() : std::string("none"));
        a->trigger();
        QCoreApplication::processEvents();
    }

    QTemporaryDir home;
    QByteArray savedHome;
    posttest::MasterData md;
    QString goods;
    // Bill ids from SetUp; the export test looks up the sale's number with its id to build the
    // expected file name.
    qint64 purchase = 0, sale = 0;
    std::unique_ptr<posttest::BillClient> bills;
    std::unique_ptr<TfrmMainWindow> window;
};

// 库存序列号状况: the serials in stock after the purchase of three and the sale of one; its first
// dialog left with 退出 opens nothing.
TEST_F(SerialWindows, StockSerialsFromTheMenu)
{
    openMainWindow();
    Answers answers;
    // Leaves the condition dialog with its exit button, so no window may appear and openItem has
    // to return null.
    answers.script = [](QDialog& d) { qobject_cast<TfrmEditConditionInput*>(&d)->btnExit->click(); };
    EXPECT_EQ(openItem<TfrmQuerySerialNo>("menu_bz_373"), nullptr);
    answers.script = [](QDialog& d) {
        auto* c = qobject_cast<TfrmEditConditionInput*>(&d);
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->GB_Stock->isVisibleTo(c));
        EXPECT_FALSE(c->GB_Track->isVisibleTo(c));
        c->btnOK->click();
    };
    TfrmQuerySerialNo* w = openItem<TfrmQuerySerialNo>("menu_bz_373");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("库存序列号状况"));
    EXPECT_EQ(w->LblStock->text(), u("全部仓库"));
    // SN-2 was sold, so only the other two purchased serials are left.
    EXPECT_EQ(columnOf(*w, 6), (QStringList{u("SN-1"), u("SN-3")}));
    EXPECT_EQ(cell(*w, 1, 1), u("总仓"));
    // The grid is padded with blank rows, so its row count says nothing about the number of
    // serials; filledRows does.
    EXPECT_GE(w->MainGrid->RowCount(), 28);
    EXPECT_FALSE(w->tbEdit->isVisible());
}

// 序列号跟踪查询: the movements with their bills, the defaults of the dialog, the flags, and 删除
// refused for a row of this year.
TEST_F(SerialWindows, TrackingFromTheMenuWithFlagsAndDeletion)
{
    openMainWindow();
    Answers answers;
    // Lives outside the script because the dialog, and its date field with it, may be gone when
    // the value is checked.
    QDate start;
    answers.script = [&start](QDialog& d) {
        auto* c = qobject_cast<TfrmEditConditionInput*>(&d);
        ASSERT_TRUE(c);
        start = c->DT_Start->date();
        EXPECT_TRUE(c->cbRed->isVisibleTo(c));
        // With only the outgoing box ticked, the three purchase rows are left out and the single
        // sale row remains.
        c->cbOut->setChecked(true);
        c->btnOK->click();
    };
    TfrmQuerySerialNo* w = openItem<TfrmQuerySerialNo>("menu_bz_375");
    ASSERT_TRUE(w);
    EXPECT_EQ(start, QDate::currentDate().addDays(-31));
    EXPECT_EQ(w->windowTitle(), u("序列号跟踪查询"));
    EXPECT_EQ(columnOf(*w, 9), QStringList{u("出库")});
    EXPECT_EQ(cell(*w, 7, 1), u("SN-2"));
    EXPECT_EQ(cell(*w, 2, 1), u("客户甲"));
    // 查询 again: the dialog shows the last conditions; in and out now.
    answers.script = [](QDialog& d) {
        auto* c = qobject_cast<TfrmEditConditionInput*>(&d);
        EXPECT_TRUE(c->cbOut->isChecked());
        c->cbIn->setChecked(true);
        c->btnOK->click();
    };
    trigger(w->tbQuery);
    // Incoming and outgoing together: three purchase rows and one sale row.
    EXPECT_EQ(filledRows(*w), 4);
    w->MainGrid->SetRow(1);
    // Counted before the attempt, so the check after it proves that the refusal left the table
    // untouched, not only that a message appeared.
    const qint64 before = store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABP")).toLongLong();
    trigger(w->tbDel);
    EXPECT_EQ(answers.messages, QStringList{u("只能删除本年度以前的跟踪记录！")});
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABP")).toLongLong(), before);
}

// The supervision codes of a bill kind and the document's runs of bills.
TEST(SupervisionXml, CodesOfTheBillKindsAndOneEventPerRunOfABill)
{
    // The kind alone does not settle the code. For 115 the retail flag chooses between 321 and
    // 209; for 136 the direction chooses between 104 and 203. Kind 151 has no code and gives an
    // empty text.
    const struct {
        int type;
        bool retail;
        const char* status;
        const char* code;
    } codes[] = {{115, true, "出库", "321"}, {116, true, "入库", "322"}, {112, false, "入库", "102"}, {113, false, "出库", "103"},
                 {115, false, "出库", "209"}, {116, false, "入库", "210"}, {136, false, "入库", "104"}, {136, false, "出库", "203"},
                 {135, false, "入库", "101"}, {135, false, "出库", "208"}, {141, false, "出库", "323"}, {151, false, "出库", ""}};
    for (const auto& c : codes)
        EXPECT_EQ(SupervisionBillCode(c.type, c.retail, u(c.status)), QString::fromLatin1(c.code)) << c.type << c.status;
    const auto row = [](const char* number, const char* status, const char* code) {
        TSupervisionRow r;
        r.BillID = QStringLiteral("7");
        r.BillNumber = QString::fromLatin1(number);
        r.BillType = 136;
        r.Status = u(status);
        r.Code = QString::fromLatin1(code);
        r.CorpID = QStringLiteral("CORP");
        return r;
    };
    // The numbers run A, A, B, A. Rows share an event only while the same bill continues, so the
    // last A opens a new event: three events in all, though there are only two bill numbers. All
    // four codes still appear as data entries.
    const QString xml = BuildSupervisionXml({row("A", "入库", "1"), row("A", "入库", "2"), row("B", "出库", "3"), row("A", "入库", "4")});
    EXPECT_EQ(xml.count(QStringLiteral("<Event ")), 3);
    EXPECT_TRUE(xml.contains(QStringLiteral("Name=\"104\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("ToCorpID=\"CORP\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("\t<Event ID=\"StockIn\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Version=\"3.0\"")));
    EXPECT_EQ(xml.count(QStringLiteral("<Data ")), 4);
}

// 上传单据到监管网: every code row starts checked; 导出XML writes one file per bill and counts the
// export; 上传单据 marks the rows, and the default 未传单据 list drops them on the reload.
TEST_F(SerialWindows, SupervisionCodesExportedAndUploaded)
{
    openMainWindow();
    Answers answers;
    const QString folder = home.filePath(QStringLiteral("xml"));
    // The folder must exist before the file dialog is told to select it.
    QDir().mkpath(folder);
    answers.script = [&folder](QDialog& d) {
        if (auto* c = qobject_cast<TfrmEditConditionInput*>(&d)) {
            EXPECT_FALSE(c->cbRed->isVisibleTo(c));
            EXPECT_EQ(c->Label7->text(), u("监管码"));
            c->cbIn->setChecked(true);
            c->cbOut->setChecked(true);
            return c->btnOK->click();
        }
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            f->selectFile(folder);
            // accept is protected in QFileDialog but public in QDialog, so the call goes through
            // the base class; being virtual, it still runs the file dialog's own version.
            return static_cast<QDialog*>(f)->accept();
        }
        d.reject();
    };
    TfrmQuerySerialNo* w = openItem<TfrmQuerySerialNo>("menu_bz_716");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("电子监管码导出"));
    ASSERT_EQ(filledRows(*w), 4);
    EXPECT_EQ(columnOf(*w, 1), (QStringList{"1", "1", "1", "1"}));
    EXPECT_EQ(columnOf(*w, 2), (QStringList{u("未上传"), u("未上传"), u("未上传"), u("未上传")}));
    // Only the sale: uncheck the purchase's rows.
    trigger(w->tbClear);
    // Rows 1 to 3 are the purchase's serials and row 4 is the sale's. Column 1 holds the check
    // mark as the text "1".
    w->MainGrid->SetGridCell(1, 4, QStringLiteral("1"));
    trigger(w->tbConversion);
    // Delivers events queued by the export before files, table and label are read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QString number = store::scalar(db->handle(), QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = ?"), {sale}).toString();
    // The file name is the supervision code, an underscore and the bill number. The sale is kind
    // 115, outgoing and not retail, hence 209.
    QFile file(QDir(folder).filePath(QStringLiteral("209_") + number + QStringLiteral(".xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("Code=\"SN-2\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Event ID=\"StockOut\">")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    // A sum of 1 over the whole table means that the ticked row was counted once and the three
    // unticked rows not at all.
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT SUM(ExportCount) FROM AAAAABP")).toInt(), 1);
    EXPECT_EQ(w->lblStatus->text(), folder);
    // Upload the purchase's rows; they leave the list of codes not yet uploaded.
    ASSERT_EQ(filledRows(*w), 4);
    trigger(w->tbClear);
    // Ticks the three purchase rows and leaves the sale in row 4 alone.
    for (int r = 1; r <= 3; ++r)
        w->MainGrid->SetGridCell(1, r, QStringLiteral("1"));
    trigger(w->tbTaxExport);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.messages.contains(u("所有选择的单据已成功上传成功!"))) << answers.messages.join(u'|').toStdString();
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABP WHERE IsUpload = 1")).toInt(), 3);
    // Three uploaded rows disappear and SN-2 stays: having been exported does not make a code
    // count as uploaded.
    EXPECT_EQ(filledRows(*w), 1);
    EXPECT_EQ(cell(*w, 13, 1), u("SN-2"));
}

// A list longer than its first part: the window pulls that part alone and numbers the whole list,
// and the rest shows once it comes into view, as the whole list shows it, in each serial window;
// 全部 and 上传单据 then take every row of the list, the ones not yet pulled too.
TEST_F(SerialWindows, LongListsPullTheirFirstRowsAndShowTheRestInView)
{
    openMainWindow();
    Answers answers;
    answers.script = [](QDialog& d) {
        if (auto* c = qobject_cast<TfrmEditConditionInput*>(&d)) {
            c->cbIn->setChecked(true);
            c->cbOut->setChecked(true);
            return c->btnOK->click();
        }
        if (auto* f = qobject_cast<TfrmFilterQueryCondition*>(&d))
            return f->B_OK->click();
        d.reject();
    };
    // SerialListFirstRows returns a reference to a setting shared by all serial windows. The
    // destructor puts the old value back even when an ASSERT leaves the test early, so later tests
    // are not affected.
    struct FirstRows {
        int saved = SerialListFirstRows();
        ~FirstRows() { SerialListFirstRows() = saved; }
    } restore;
    // One of the four items opens a different window class, so the result is handed back as the
    // common base form.
    const auto open = [&](const char* item) -> TfrmBaseQueryForm* {
        if (QLatin1String(item) == QLatin1String("menu_bz_269"))
            return openItem<TfrmQueryWareOrderNumber>(item);
        return openItem<TfrmQuerySerialNo>(item);
    };
    // The serial number stands in a different column in each list.
    const struct {
        const char* item;
        int serialCol;
    } lists[] = {{"menu_bz_373", 6}, {"menu_bz_375", 7}, {"menu_bz_716", 13}, {"menu_bz_269", 3}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.item);
        // The previous pass left the limit at 1; the reference list has to be read with the normal
        // limit again.
        SerialListFirstRows() = restore.saved;
        TfrmBaseQueryForm* whole = open(l.item);
        ASSERT_TRUE(whole);
        // Kept as the reference before the window is deleted; the list loaded in parts must match
        // it in serials and in row numbers.
        const QStringList serials = columnOf(*whole, l.serialCol), numbers = columnOf(*whole, 0);
        // With a first part of one row, a list of one row would have no rest to load and the
        // checks below would prove nothing.
        ASSERT_GE(serials.size(), 2);
        // ListRows is -1 when the whole list came at once; otherwise it holds the length of the
        // full list.
        EXPECT_EQ(whole->ListRows, -1);
        delete whole;
        SerialListFirstRows() = 1;
        TfrmBaseQueryForm* parted = open(l.item);
        ASSERT_TRUE(parted);
        EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1);
        EXPECT_EQ(parted->ListRows, serials.size());
        // The grid is sized for the full list although one row was pulled: never under 28 rows,
        // otherwise two more than the list. Four serials give 28, and 27 serials would give 29.
        EXPECT_EQ(parted->MainGrid->RowCount(), qMax(28, int(serials.size()) + 2));
        parted->resize(1024, 693);
        // Repaints at once instead of waiting for the event loop. Drawing the rows in view is what
        // fetches the rest, so the columns can be compared right after it.
        parted->MainGrid->viewport()->repaint();
        EXPECT_EQ(columnOf(*parted, l.serialCol), serials);
        EXPECT_EQ(columnOf(*parted, 0), numbers);
        EXPECT_EQ(parted->QueryDataSet.RecordCount(), 1) << "the rest goes to the grid, not into the first part";
        delete parted;
    }
    // The limit is still 1 here, so this window has pulled one row of four. All four marked as
    // uploaded shows that ticking all and uploading work on the full list.
    auto* codes = openItem<TfrmQuerySerialNo>("menu_bz_716");
    ASSERT_TRUE(codes);
    trigger(codes->tbClear);
    trigger(codes->tbAll);
    trigger(codes->tbTaxExport);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT COUNT(*) FROM AAAAABP WHERE IsUpload = 1")).toInt(), 4);
}

// 商品序列号查询: every record of the company; the hand-entered serials before the opening with
// the entry's checks, its save and a second save in the same dialog, then 删除 with its question.
TEST_F(SerialWindows, GoodsSerialInquiryAndHandEnteredSerials)
{
    openMainWindow();
    Answers answers;
    answers.script = [](QDialog& d) {
        auto* f = qobject_cast<TfrmFilterQueryCondition*>(&d);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->RBAll->isChecked());
        f->B_OK->click();
    };
    TfrmQueryWareOrderNumber* w = openItem<TfrmQueryWareOrderNumber>("menu_bz_269");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("商品序列号查询"));
    EXPECT_EQ(filledRows(*w), 4);
    // The same four movements as in the tracking window: three in, then one out.
    EXPECT_EQ(columnOf(*w, 8), (QStringList{u("入库"), u("入库"), u("入库"), u("出库")}));
    EXPECT_EQ(cell(*w, 7, 1), u("进货入库单"));
    // Removed so that the count of windows below sees only the entry window.
    delete w;

    // The flag is changed straight in the database, and this must happen before the window opens;
    // the add button is expected to be visible there.
    db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
    ShowWareSerialNo(454, 1, QString());
    QCoreApplication::processEvents();
    ASSERT_EQ(windows<TfrmQueryWareOrderNumber>().size(), 1);
    TfrmQueryWareOrderNumber* entry = windows<TfrmQueryWareOrderNumber>().constFirst();
    EXPECT_EQ(entry->windowTitle(), u("期初序列号录入"));
    EXPECT_EQ(filledRows(*entry), 0);
    ASSERT_TRUE(entry->tbAdd->isVisible());
    // Each check names what is missing and saves nothing; then two serials in one dialog.
    QStringList said;
    answers.script = [&](QDialog& d) {
        auto* e = qobject_cast<TfrmEditLoadNumber*>(&d);
        ASSERT_TRUE(e);
        const struct {
            bool goods, stock;
            const char* serial;
            const char* message;
        } checks[] = {{false, true, "X", "请选择商品！"}, {true, false, "X", "请选择仓库！"}, {true, true, "  ", "请填写序列号！"}};
        // Each case leaves out one thing only, so each message can be tied to its check. The
        // serial made of blanks shows that blanks count as not filled in.
        for (const auto& c : checks) {
            e->WarePick->Set(c.goods ? goods : QString(), c.goods ? u("商品1") : QString());
            e->StockPick->Set(c.stock ? md.warehouse : QString(), c.stock ? u("总仓") : QString());
            e->tx_number->setText(u(c.serial));
            // Remembers how many messages there were, so that mid(n) takes only those caused by
            // this click.
            const int n = int(answers.messages.size());
            e->bt_save->click();
            said << answers.messages.mid(n);
        }
        for (const char* serial : {"H-1", "H-2"}) {
            // Filled anew for each serial because every picker uses up one record; the goods comes
            // first, since its picker is opened first.
            answers.picks = {record(goods, u("商品1")), record(md.warehouse, u("总仓"))};
            e->WarePick->Pick();
            e->StockPick->Pick();
            e->tx_number->setText(u(serial));
            e->Ck_IsStock->setChecked(true);
            e->bt_save->click();
            EXPECT_TRUE(e->tx_Ware->text().isEmpty()) << "cleared for the next serial";
        }
        // Saving leaves the dialog open for the next serial, so the script has to leave it
        // explicitly.
        e->bt_exit->click();
    };
    trigger(entry->tbAdd);
    EXPECT_EQ(said, (QStringList{u("请选择商品！"), u("请选择仓库！"), u("请填写序列号！")}));
    EXPECT_EQ(columnOf(*entry, 3), (QStringList{u("H-1"), u("H-2")}));
    EXPECT_EQ(columnOf(*entry, 8), (QStringList{u("入库"), u("入库")}));
    entry->MainGrid->SetRow(1);
    // Drops the messages of the entry dialog, so the list compared below holds the deletion
    // question alone.
    answers.messages.clear();
    trigger(entry->tbDel);
    EXPECT_EQ(answers.messages, QStringList{u("请确定要删除这条记录吗？")});
    EXPECT_EQ(columnOf(*entry, 3), QStringList{u("H-2")});
}

// 库存商品批次跟踪: the period and the goods, the purchase and the sale of the goods with their
// quantities, the stock in the first row's warehouse; the filter refuses no goods.
TEST_F(SerialWindows, BatchTrackingFromTheMenu)
{
    openMainWindow();
    Answers answers;
    int refusals = 0;
    answers.script = [&](QDialog& d) {
        auto* f = qobject_cast<TfrmEditWareBatTrack*>(&d);
        ASSERT_TRUE(f);
        const int n = int(answers.messages.size());
        // The first OK comes without a goods and must be refused with the dialog still open; the
        // script then picks one and confirms again. Only messages added by this click are counted.
        f->btnOk->click();
        refusals += answers.messages.mid(n).count(u("请选择一个商品！"));
        answers.picks = {record(goods, u("商品1"))};
        f->WarePick->Pick();
        f->btnOk->click();
    };
    TfrmQueryWareBlockTrack* w = openItem<TfrmQueryWareBlockTrack>("menu_bz_238");
    ASSERT_TRUE(w);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(w->lblWare->text(), u("商品1"));
    ASSERT_EQ(filledRows(*w), 2);
    // Compares the first five characters, the name of the bill kind; whatever follows in the cell
    // is left unchecked.
    EXPECT_EQ(cell(*w, 3, 2).left(5), u("销售出库单"));
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*w, 6, 1)), 3);
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*w, 6, 2)), 1);
    EXPECT_EQ(w->lblStock->text(), u("总仓"));
    // Three purchased less one sold leaves two in the warehouse.
    EXPECT_DOUBLE_EQ(ParseFloat(w->lblQuantity->text()), 2);
    // Only two rows are filled, so row 5 is blank and opening its bill must end in a message.
    w->MainGrid->SetRow(5);
    trigger(w->tbEdit);
    EXPECT_TRUE(answers.messages.contains(u("请选择一张单据！")));
}

// 账外库存状况: refused while no collection type exists; with one, the goods received less the
// goods issued, the ledger of a goods with its running balance, and the check list whose Enter
// opens the same ledger.
TEST_F(SerialWindows, OffBookStockWithLedgerAndCheckList)
{
    openMainWindow();
    Answers answers;
    EXPECT_EQ(openItem<TfrmQueryStockReplace>("menu_bz_199"), nullptr);
    EXPECT_EQ(answers.messages, QStringList{u("代收代付类型未建立，请先建立类型再查询！")});
    QString type;
    schema::insertTreeRow(*db, QStringLiteral("AAAAADM"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("代收货款")}}, &type);
    // The second goods is not marked as strict-serial, so its bills can go without serials.
    const QString other = md.goods[1];
    // Kind 139 brings in 10 and kind 140 takes out 3, so the window, the ledger's last balance and
    // the check list must all show 7.
    ASSERT_EQ(bills->sendBill(139, md.customer, type, {{other, 10, 0, 0}}).code, 0);
    ASSERT_EQ(bills->sendBill(140, md.customer, type, {{other, 3, 0, 0}}).code, 0);
    TfrmQueryStockReplace* w = openItem<TfrmQueryStockReplace>("menu_bz_199");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cmClientInfos->currentText(), u("代收货款"));
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*w, 7, 1)), 7);
    w->MainGrid->SetRow(1);
    trigger(w->tbDetail);
    auto ledgers = windows<TfrmQueryInvoiceWareDetail>();
    ASSERT_EQ(ledgers.size(), 1);
    TfrmQueryInvoiceWareDetail* ledger = ledgers[0];
    EXPECT_EQ(ledger->windowTitle(), u("账外库存业务商品明细账"));
    EXPECT_EQ(ledger->EditType->text(), u("代收货款"));
    EXPECT_EQ(ledger->EditWareInfoNum->text(), u("商品2"));
    // Received stands in column 5, issued in column 7 and the running balance in column 9: 10 in
    // on the first row, 3 out on the second, 7 left.
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*ledger, 5, 1)), 10);
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*ledger, 7, 2)), 3);
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*ledger, 9, 2)), 7);
    // Without this the count of one ledger at the end would be met by the old window, or spoiled
    // by it.
    delete ledger;
    answers.script = [](QDialog& d) {
        auto* s = dynamic_cast<TfrmSelectCheckedType*>(&d);
        ASSERT_TRUE(s);
        s->cmdEnsure->click();
    };
    trigger(w->tbQuery);
    auto checks = windows<TfrmQueryOutAccountStockChecked>();
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0]->windowTitle(), u("账外库存业务库存盘点表"));
    EXPECT_TRUE(checks[0]->EditType->isVisibleTo(checks[0]));
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*checks[0], 7, 1)), 7);
    checks[0]->MainGrid->SetRow(1);
    checks[0]->tbDetailClick();
    EXPECT_EQ(windows<TfrmQueryInvoiceWareDetail>().size(), 1);
}

// The off-book stock walked by class: the root level shows the class with the sum below it, the
// class opened shows each goods' code, name, unit and quantity, and going up shows the root again.
TEST_F(SerialWindows, OffBookStockWalksItsClasses)
{
    openMainWindow();
    Answers answers;
    QString type, top, first, second;
    schema::insertTreeRow(*db, QStringLiteral("AAAAADM"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("代收货款")}}, &type);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("寄存类")}}, &top);
    // Putting goods below the entry is what turns it into a class that the window can open.
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), top, {{QStringLiteral("LongName"), u("寄存甲")}, {QStringLiteral("UnitName"), u("箱")}},
                          &first);
    schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), top, {{QStringLiteral("LongName"), u("寄存乙")}}, &second);
    ASSERT_EQ(bills->sendBill(139, md.customer, type, {{first, 4, 0, 0}, {second, 6, 0, 0}}).code, 0);
    TfrmQueryStockReplace* w = openItem<TfrmQueryStockReplace>("menu_bz_199");
    ASSERT_TRUE(w);
    // The row is looked up by name, because the root level may list other rows as well.
    int classRow = -1;
    for (int r = 1; r <= filledRows(*w); ++r)
        if (cell(*w, 2, r) == u("寄存类"))
            classRow = r;
    ASSERT_GT(classRow, 0);
    // The arrow at the end of the first cell marks a row that has a level below it.
    EXPECT_TRUE(cell(*w, 0, classRow).endsWith(u("↓")));
    // The class row sums its goods: 4 and 6 give 10.
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*w, 7, classRow)), 10);
    w->MainGrid->SetRow(classRow);
    w->OpenRow();
    ASSERT_EQ(filledRows(*w), 2);
    EXPECT_EQ(cell(*w, 2, 1), u("寄存甲"));
    EXPECT_EQ(cell(*w, 6, 1), u("箱"));
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*w, 7, 1)), 4);
    EXPECT_EQ(cell(*w, 2, 2), u("寄存乙"));
    EXPECT_DOUBLE_EQ(ParseFloat(cell(*w, 7, 2)), 6);
    // The linked grid holds the record id behind each visible row, here that of the second goods.
    EXPECT_EQ(w->MainGrid->LinkGrid()->Cells(1, 2), second);
    w->ClassUp();
    // The root comes back in the same order, so the row number found earlier is still valid.
    EXPECT_EQ(cell(*w, 2, classRow), u("寄存类"));
}

// A report of the Design folder: its entry in 自定义报表, the partner filter and the columns the
// text returns; a report that writes shows nothing and changes nothing; one without SQL does not open.
TEST_F(SerialWindows, UserReportFromItsFile)
{
    const QString design = home.filePath(QStringLiteral("Design/库存"));
    QDir().mkpath(design);
    // Writes one report file; its base name becomes the text of the menu entry. An ASSERT that
    // fails here leaves only the lambda.
    const auto writeReport = [&](const QString& name, const QByteArray& body) {
        QFile f(QDir(design).filePath(name + QStringLiteral(".ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    };
    // The statement is spread over SQL0 and SQL1, and @ClientID stands for the partner picked in
    // the filter. Only that partner's row may come back.
    writeReport(u("单位列表"), "[算法]\nSQL0=SELECT CodeName AS 编号, LongName AS 单位名称, 0 AS 成本金额 FROM AAAAABY\nSQL1=WHERE SelfID = @ClientID\n"
                            "[条件]\n单位过滤=1\n");
    writeReport(u("改名"), "[算法]\nSQL0=UPDATE AAAAAFT SET LongName = 'x'\n");
    writeReport(u("空"), "[条件]\n日期过滤=1\n");
    openMainWindow();
    QMenu* reports = window->FindSubMenu(QStringLiteral("menu_bz_UserDesign"));
    ASSERT_TRUE(reports);
    QHash<QString, QAction*> entries;
    // The reports sit one level down, in a submenu for their folder. The map is keyed by text, so
    // two reports of the same name would count as one and fail the size check.
    for (QAction* group : reports->actions())
        if (group->menu())
            for (QAction* a : group->menu()->actions())
                entries.insert(a->text(), a);
    ASSERT_EQ(entries.size(), 3) << QStringList(entries.keys()).join(u',').toStdString();
    Answers answers;
    answers.script = [&](QDialog& d) {
        auto* f = qobject_cast<TfrmFilterUserDesign*>(&d);
        ASSERT_TRUE(f);
        // The report asks only for the partner filter, so the partner field shows and the other
        // one stays hidden.
        EXPECT_TRUE(f->EditB->isVisibleTo(f));
        EXPECT_FALSE(f->EditP->isVisibleTo(f));
        answers.picks = {record(md.customer, u("客户甲"))};
        f->PickB->Pick();
        f->btnOK->click();
    };
    entries.value(u("单位列表"))->trigger();
    QCoreApplication::processEvents();
    auto opened = windows<TfrmQueryUserSelfDesign>();
    ASSERT_EQ(opened.size(), 1);
    TfrmQueryUserSelfDesign* w = opened[0];
    EXPECT_EQ(w->windowTitle(), u("单位列表"));
    EXPECT_EQ(w->lab_dw->text(), u("客户甲"));
    // Column 0 is the row number, so the second column of the statement has index 2.
    EXPECT_EQ(w->Columns[2].ColCaption, u("单位名称"));
    ASSERT_EQ(filledRows(*w), 1);
    EXPECT_EQ(cell(*w, 2, 1), u("客户甲"));
    delete w;
    // Read before the writing report runs; the same query afterwards must give the same name.
    const QString name = store::scalar(db->handle(), QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"), {goods}).toString();
    entries.value(u("改名"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = ?"), {goods}).toString(), name);
    // A window may or may not have opened; if one did, it has to be empty.
    for (const auto& x : windows<TfrmQueryUserSelfDesign>())
        EXPECT_EQ(filledRows(*x), 0);
    // Cleared so that the last check sees only what the report without a statement opens.
    closeAll<TfrmQueryUserSelfDesign>();
    entries.value(u("空"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(windows<TfrmQueryUserSelfDesign>().isEmpty());
}

} // namespace serialwindowstest
