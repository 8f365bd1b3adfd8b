// The till window through the in-process server, driven as a cashier drives it: the sale and
// return captions, goods by code, barcode, pinyin and name, weighed barcodes, repeated scans,
// the rounding, the save that keeps the bill and books its money, the refusals that store
// nothing, a stored bill loaded again and as the source of a return, and the menu's way in.
#include "controls/print/PrintFiles.h"
#include "controls/print/Report.h"
#include "controls/print/ReportRender.h"
#include "controls/print/PrintTypes.h"
#include "controls/print/PrintMenu.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/BillRelatedReports.h"
#include "bills/framework/BillLineFields.h"
#include "bills/entry/lines/uEditWareJobPrice.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/FormsSetup.h"
#include "forms/gridutil/HtmlHelp.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/select/uSelectBasic.h"
#include "masterdata/cards/CardComponent.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/SimulatedCard.h"
#include "members/cards/tests/SimulatedReader.h"
#include "masterdata/cards/MemberInputBox.h"
#include "online/pay/uEditKanLinPay.h"
#include "online/pay/uEditQingKaPay.h"
#include "devices/DevicePort.h"
#include "devices/PosDriver.h"
#include "devices/uPosPrinter.h"
#include "retail/till/uEditRetailConfigDlg.h"
#include "core/util/XlsxSheet.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "retail/till/RetailTill.h"
#include "retail/till/uAlterMemberCardPassword.h"
#include "retail/till/uMemoMessageDlg.h"
#include "retail/till/uQueryLoadRetailBill.h"
#include "forms/DateRangeDialog.h"
#include "retail/till/uBill_PosRetail.h"
#include "retail/till/uBill_RetailMoneyBox.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"
#include "tests/support/InProcessLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <poll.h>
#include <tuple>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal in place of the display's serial port: what the till sends arrives here.
class TillPty {
public:
    // Opens the pair, notes the path of the slave side for the device settings and closes that
    // side again, because the till opens it by its path. Raw mode keeps the terminal from echoing
    // or translating bytes, so the control sequences arrive as they were sent. If openpty fails,
    // m_master stays -1 and ok() reports it.
    TillPty()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&m_master, &slave, name, nullptr, nullptr) == 0) {
            m_path = QString::fromLocal8Bit(name);
            termios t{};
            tcgetattr(slave, &t);
            cfmakeraw(&t);
            tcsetattr(slave, TCSANOW, &t);
            ::close(slave);
        }
    }
    // The master is closed only if it was opened; -1 marks a pair that never came up.
    ~TillPty()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    bool ok() const { return m_master >= 0; }
    const QString& path() const { return m_path; }
    // Collects one burst of output. It waits up to ms for the first bytes and returns what came,
    // or an empty array when nothing did, so an empty result means silence and not an error.
    QByteArray read(int ms = 500)
    {
        QByteArray out;
        pollfd p{m_master, POLLIN, 0};
        // Once something has arrived, 50 ms of silence end the burst. The loop also stops when
        // poll reports a hang-up without data, since it would otherwise return at once again and
        // again.
        while (::poll(&p, 1, out.isEmpty() ? ms : 50) > 0 && (p.revents & POLLIN)) {
            char buf[1024];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, int(n));
        }
        return out;
    }

private:
    int m_master = -1;
    QString m_path;
};

// The operator the fixture signs in. The same number is used as the SelfID of his staff record,
// which is how the till finds him as the handler of a new bill.
const QString kCashier = QStringLiteral("00007");

// The rights are one long string of digits with seven places per function: kind k of function f
// stands at f * 7 + k - 1. Functions 117 and 118, the sale and the return, get kinds 1 to 5, which
// are places 819 to 823 and 826 to 830. The rest stays 0, so a test that needs another right has
// to add it.
QString tillRights()
{
    QString text(8000, QLatin1Char('0'));
    for (int f : {117, 118})
        for (int k = 1; k <= 5; ++k)
            text[f * 7 + k - 1] = QLatin1Char('1');
    return text;
}

// Gives each test a server in the same process, an account set with one warehouse, one buyer,
// three goods and three till accounts, and a signed-in cashier. Tests open tills through open(),
// enter goods through scan() and read the outcome from the window and from the database. A dialog
// that no test hook takes is noted and fails the test at the end.
class TillWindow : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // The home directory is switched before the login, so what the client keeps under it lands
        // in the fixture's own directory. The old value is put back in TearDown.
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("till"), QStringLiteral("零售")));
        InstallMessageForms();
        InstallSelectBasic();
        InstallRetailTill();
        // This is the outermost dialog hook and stays in place for the whole test. Tests put their
        // own hooks over it and pass on to it what they do not handle, above all the change-due
        // prompt.
        unexpected = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            // The change-due prompt follows every save.
            if (auto* box = qobject_cast<TfrmBillRetailMoneyBox*>(&d)) {
                prompts << box->Label1->text() + box->lblRealGather->text() + QLatin1Char('|') + box->Label_lblChange->text()
                               + box->lblGather->text() + QLatin1Char('|') + box->Label2->text() + box->lblChange->text();
                // The prompt is modal and would hold up the save; Escape closes it as the cashier
                // would.
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // Class and title are enough to tell from the failure text which dialog came up
            // unasked.
            unexpectedDialogs << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(':') + d.windowTitle();
        });
        const QString year = QString::number(QDate::currentDate().year());
        // INIOVER 1 marks the books as opened; with 0 a save is refused, as
        // ARefusedSaveStoresNothingAndKeepsTheBill shows. The fiscal year and its start follow the
        // current year, so that bills dated today fall into it whenever the tests run.
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER';"
                                "UPDATE AAAAAFH SET SubValue = '%1' WHERE SubName = 'FiscalYear';"
                                "UPDATE AAAAAFH SET SubValue = '%1-01-01' WHERE SubName = 'StartDate';")
                     .arg(year));
        // ForRetail must be 1, because the till turns down a warehouse that is not marked as
        // usable for retail.
        warehouse = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K01"}, {"LongName", "门店仓"}, {"ForRetail", 1}});
        buyer = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C01"}, {"LongName", "散客"}});
        // The water has a code, a barcode and a pinyin code, so that one goods serves every search
        // mode. Its price of 2.5 is behind most sums in the tests: two pieces make 5.
        water = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P001"}, {"LongName", "矿泉水"}, {"BarCode", "6901234567890"},
                                                   {"Bopomofo", "KQS"}, {"PriceRetail", 2.5}});
        // The codes 01234 and 05678 have five digits because that is the width of the code field
        // in a weighed barcode. The apple has a price and the sweets have none, which are the two
        // ways an amount barcode is read.
        apple = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "01234"}, {"LongName", "苹果"}, {"PriceRetail", 7}});
        sweets = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "05678"}, {"LongName", "散称糖"}, {"PriceRetail", 0}});
        // The cashier signs in; the till's defaults come from the workstation's retail section.
        store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        // The password is stored hashed, since the login below checks the typed one against the
        // stored hash.
        op.bindAll({kCashier, store::hashPassword(QStringLiteral("pw")), tillRights()});
        op.step();
        db->exec(QStringLiteral("INSERT INTO AAAAADG(SelfID, ParentID, CodeName, LongName, NodeSum) VALUES('%1', '00000', '%1', '收银员', 0)")
                     .arg(kCashier));
        // The login tells the server who is calling, while the context below is what the client
        // itself looks at. Both have to name the same operator and rights; tests that set only one
        // of them do so on purpose.
        ASSERT_EQ(LoginOperator(kCashier, QStringLiteral("pw")), 0);
        LoginContext().UserID = kCashier;
        LoginContext().RightsText = tillRights();
        LoginContext().UserName = QStringLiteral("收银员");
        // Cash, bank and the advance receipts (the stored-value card's account) are usable at the till.
        db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 1 WHERE SelfID IN ('0000100003', '0000200007')"));
        // The bank account is created below 0000100004 and marked for retail, so the pay grid gets
        // a third row besides cash and the stored-value card.
        bank = insert(QStringLiteral("AAAAAAC"), {{"CodeName", "B01"}, {"LongName", "工商银行"}, {"ForRetail", 1}}, QStringLiteral("0000100004"));
        // The till's defaults are kept per account set: the ini section is the word Retail
        // followed by the database name.
        const QString section = QStringLiteral("Retail") + GetAccountDBName();
        WriteClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), warehouse, section);
        WriteClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), buyer, section);
        // Search mode 2 finds goods by code and by barcode without opening the picker, which is
        // what a plain scan() in the tests relies on.
        param(QStringLiteral("RETAIL_SearchMode_ID"), QStringLiteral("2"));
    }

    void TearDown() override
    {
        // The windows go first, while the client, the options and the dialog hook are still there
        // for them. A window that a test has deleted itself reads as null through its QPointer,
        // and deleting null does nothing.
        for (QPointer<TfrmBillPosRetail>& w : windows)
            delete w.data();
        // Checked after the windows are gone, so that a dialog raised while they close is caught
        // as well.
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(QLatin1Char('|')).toStdString();
        unexpected.reset();
        // The options noted by option() are switched off again, and the parameter cache is
        // emptied, so that the next test starts from a plain account set.
        for (int n : options)
            SetSysOption(n, false);
        ClearSysParamCache();
        stopClient();
        // When no home was set before the test, the one for test runs takes its place instead of
        // an empty value.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // The cashier's rights with the sales bills too, for the save modes that post sales bills.
    void grantSalesRights(bool postRight = true)
    {
        // Functions 115 and 116 are the sales bill and the sales return that a till sale and a
        // till return become in the posting save mode. Like 117 and 118 they need kinds 1 to 5.
        QString rights = tillRights();
        for (int f : {115, 116})
            for (int k = 1; k <= 5; ++k)
                rights[f * 7 + k - 1] = QLatin1Char('1');
        // Place 404 * 7 holds kind 1 of function 404, the right to post. With postRight false the
        // rest is still granted, so a refusal in the test comes from this one right.
        rights[404 * 7] = postRight ? QLatin1Char('1') : QLatin1Char('0');
        rights[401 * 7] = QLatin1Char('1'); // drafts
        // The rights are written to the database and the cashier signs in again, so that the
        // server works with the new ones. RightsText then brings the client into line; without it
        // the two sides would judge by different rights.
        store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"));
        up.bindAll({rights, kCashier});
        up.step();
        ASSERT_EQ(LoginOperator(kCashier, QStringLiteral("pw")), 0);
        LoginContext().RightsText = rights;
    }

    // The cashier's rights with kind 1 of these functions on top.
    void grantFunctions(std::initializer_list<int> functions)
    {
        // Starts from tillRights() each time, so a second call replaces what an earlier one
        // granted. A test that needs a right of its fixture and one of its own has to name both,
        // as the one with {585, 521} does.
        QString rights = tillRights();
        for (int n : functions)
            rights[n * 7] = QLatin1Char('1');
        store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"));
        up.bindAll({rights, kCashier});
        up.step();
        ASSERT_EQ(LoginOperator(kCashier, QStringLiteral("pw")), 0);
        LoginContext().RightsText = rights;
    }

    // Reads what the pay grid holds for an account. An empty cell counts as 0, while an account
    // without a row gives -9999, so that a missing row cannot pass for an unpaid one. Row 0 is the
    // heading, hence the test for above 0.
    static double payCell(TfrmBillPosRetail& f, const QString& account)
    {
        const int row = f.FindPayRowByAccount(account);
        return row > 0 ? ParseFloat(f.MultiPayGrid->Cells(1, row)) : -9999;
    }

    // Puts an amount into the account's row and then runs the edit handler with that row. The
    // handler is what lowers the cash row by the amount; setting the cell alone would leave the
    // split as it was.
    static void typePay(TfrmBillPosRetail& f, const QString& account, const QString& amount)
    {
        const int row = f.FindPayRowByAccount(account);
        ASSERT_GT(row, 0) << account.toStdString();
        f.MultiPayGrid->SetCells(1, row, amount);
        f.MultiPayGridSetEditText(row);
    }

    // Adds a record below the given parent, by default the root 00000, and returns the SelfID it
    // was given. A failed insert is reported with the server's text and returns an empty ID, and
    // the test goes on.
    QString insert(const QString& table, const QVariantMap& values, const QString& parent = QStringLiteral("00000"))
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, parent, values, &id, &error), 0) << error.toStdString();
        return id;
    }

    // A timed promotion for every warehouse and buyer, active all day today, with one line.
    int promotion(const QString& ware, double retailPrice, double discount)
    {
        // Both dates are today and the times run from 00:00:00 to 23:59:59, so the promotion is in
        // force at whatever hour the test runs. The empty client and stock mean that it holds for
        // all of them.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // The result of the insert is the index of the new scheme, which the line below refers to.
        // It is returned as well, because the gift tests change the line afterwards by that index.
        const int index = SrvPrepareSQL(
            QStringLiteral("Insert Into AAAAAFM(LongName,RecordDate,ClientID,StockID,HandID,BeginDate,EndDate,BeginTime,EndTime,"
                           "Memo,RecordID,ConsumeSumTo,LargessSumTo,DefDiscount,IsTemplate,IsActivities,IsWebShop, IsExclusive,"
                           "IsNotSpecial,IsPresentAdd, OrderNo) Values ('周末特惠','%1','','','','%1','%1','00:00:00','23:59:59',"
                           "'','00000',0,0,1,0,0,0,0,0,0,0 )")
                .arg(today));
        EXPECT_GE(index, 1);
        // The price goes in twice, as sale price and as retail price. The buy and give quantities
        // stay 0; tests about gifts set them with an update.
        EXPECT_GE(SrvPrepareSQL(QStringLiteral("Insert Into AAAAAFL([Index],WareID,SalePrice,RetailPrice,Discount,BuyQuantity,"
                                               "GiveQuantity, IsGiveOne, FinityQuantity, UnitID, UnitRate) "
                                               "Values(%1,'%2',%3,%3,%4,0,0,0,0,'',1)")
                                    .arg(index)
                                    .arg(ware)
                                    .arg(retailPrice)
                                    .arg(discount)),
                  0);
        return index;
    }

    // Switches an option on and remembers it for TearDown. Options changed straight through
    // SetSysOption are not remembered, so a test that does that has to reset them itself.
    void option(int n)
    {
        SetSysOption(n, true);
        options << n;
    }

    // Parameters get entry numbers from 190 upwards in the order in which their names first come
    // up. A name that was set before keeps its number, so its value is replaced:
    // RETAIL_SearchMode_ID is the first one and stays at 190.
    void param(const QString& name, const QString& value)
    {
        SetSysParamEntry(190 + int(params.indexOf(name) >= 0 ? params.indexOf(name) : params.size()), name, value);
        if (!params.contains(name))
            params << name;
    }

    TfrmBillPosRetail* open(int billType, int billId = 0, QChar state = QLatin1Char('B'), QChar action = QLatin1Char('E'))
    {
        auto* f = new TfrmBillPosRetail;
        windows << QPointer<TfrmBillPosRetail>(f);
        f->EditPrice->setText(QStringLiteral("0"));
        f->EditDisPrice->setText(QStringLiteral("0"));
        EXPECT_TRUE(f->OpenBill(billType, billId, state, action, false)) << billType << " " << billId << " " << action.toLatin1();
        return f;
    }

    // Enters goods as a barcode scanner does: the text into the goods box, then Enter. Without
    // option 110 the goods goes onto the bill at once; with it the quantity still has to be
    // confirmed.
    static void scan(TfrmBillPosRetail& f, const QString& text)
    {
        f.EditName->setFocus();
        f.EditName->setText(text);
        QTest::keyClick(f.EditName, Qt::Key_Return);
    }

    // For queries that yield one number, in most places a COUNT(*) that shows whether a save
    // stored something.
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }
    // The balance of the cash account in the books; an account that has not moved yet reads as 0.
    // It adds up over all bills of a test, so tests with several saves compare against an earlier
    // value.
    double cash() { return scalar(QStringLiteral("SELECT IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = '0000100003'")).toDouble(); }

    QByteArray savedHome;
    std::unique_ptr<ScopedModalHook> unexpected;
    // The first list fails the test if it is not empty, the second gives the entry numbers for
    // param(), and the third collects the texts of the change-due prompt.
    QStringList unexpectedDialogs, params, prompts;
    // QPointer turns null when its window is deleted elsewhere, which keeps TearDown from deleting
    // it twice.
    QList<QPointer<TfrmBillPosRetail>> windows;
    QList<int> options;
    QString warehouse, buyer, water, apple, sweets, bank;
};

// The sale and the return are the same form opened as type 117 or 118. What differs on screen are
// the title, the caption of the partner and of the amount due, and the button that leads from a
// sale to a return.
TEST_F(TillWindow, SaleAndReturnShowTheirOwnCaptions)
{
    struct Case {
        int type;
        const char* caption;
        const char* partner;
        const char* due;
        bool returnButton;
    };
    const Case cases[] = {{117, "零售单", "购买单位", "应收金额", true}, {118, "零售退货单", "退货单位", "应付金额", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmBillPosRetail* f = open(c.type);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->Label10->text(), QString::fromUtf8(c.partner));
        EXPECT_EQ(f->Label3->text(), QString::fromUtf8(c.due));
        EXPECT_EQ(f->tbExitBill->isVisibleTo(f), c.returnButton);
        // The warehouse and the handler come from the workstation's defaults and from the
        // signed-in operator; nobody has typed anything yet. The picture for posted bills stays
        // hidden on a new one.
        EXPECT_EQ(f->stock_edit->text(), QStringLiteral("门店仓"));
        EXPECT_EQ(f->person_edit->text(), QStringLiteral("收银员"));
        EXPECT_FALSE(f->lblAuditingPic->isVisibleTo(f));
    }
}

// 帮助 opens the help page of the till's caption.
TEST_F(TillWindow, HelpOpensThePageOfTheTillsCaption)
{
    // Takes the place of the help viewer and writes down which topic was asked for. The list
    // belongs to the test and is reached through a pointer, so the engine must be gone before the
    // list is.
    struct Help : ycb::THelpEngine {
        QStringList* pages;
        explicit Help(QStringList* p) : pages(p) {}
        // Reports that the help was found, otherwise the till would have no page to open and Call
        // would not be reached.
        bool Load(bool& entryFound) override
        {
            entryFound = true;
            return true;
        }
        // An address ends in "::/" and the page name; only the page is kept. Commands other than
        // showing a topic are accepted and not noted.
        int Call(QWidget*, const QString& address, int command, quintptr) override
        {
            if (command == ycb::HH_DISPLAY_TOPIC)
                *pages << address.section(QStringLiteral("::/"), 1);
            return 1;
        }
    };
    QStringList pages;
    ycb::SetHelpEngine(std::make_unique<Help>(&pages));
    // The guard takes the engine out again even when an ASSERT leaves the test early. Without it
    // the engine would go on holding a pointer to a list that no longer exists.
    const auto restore = qScopeGuard([] { ycb::SetHelpEngine(nullptr); });
    for (int type : {117, 118}) {
        TfrmBillPosRetail* f = open(type);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->tbHelp->isEnabled());
        pages.clear();
        f->tbHelp->trigger();
        // The page is the window title up to a 【, if there is one, with .htm behind it: 零售单.htm
        // for the sale and 零售退货单.htm for the return.
        EXPECT_EQ(pages, QStringList{f->windowTitle().section(QStringLiteral("【"), 0, 0) + QStringLiteral(".htm")}) << type;
        EXPECT_TRUE(pages.value(0).startsWith(type == 117 ? QStringLiteral("零售单") : QStringLiteral("零售退货单"))) << type;
    }
}

TEST_F(TillWindow, HeaderPicksAndTheBillNumber)
{
    // Option 103 opens the warehouse box, which is otherwise closed once the workstation has a
    // default warehouse.
    option(103);
    insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K02"}, {"LongName", "批发仓"}, {"ForRetail", 0}});
    insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K03"}, {"LongName", "二号门店"}, {"ForRetail", 1}});
    TfrmBillPosRetail* f = open(117);
    EXPECT_TRUE(f->edtBillNumber->text().isEmpty()); // without option 13 the number comes with the save
    {
        // K02 exists but is not marked for retail. The refusal has to restore both the ID and the
        // name shown, or the box would name one warehouse while the bill goes to another.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->stock_edit->setFocus();
        f->stock_edit->setText(QStringLiteral("K02"));
        QTest::keyClick(f->stock_edit, Qt::Key_Return);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("必须选择仓库资料中设置为零售可用的仓库!"));
        EXPECT_EQ(f->StockID, warehouse);
        EXPECT_EQ(f->stock_edit->text(), QStringLiteral("门店仓"));
    }
    // K03 is marked for retail, so the same steps are accepted without a message and change the
    // ID.
    f->stock_edit->setText(QStringLiteral("K03"));
    QTest::keyClick(f->stock_edit, Qt::Key_Return);
    EXPECT_EQ(f->stock_edit->text(), QStringLiteral("二号门店"));
    EXPECT_NE(f->StockID, warehouse);

    option(13);
    // A second till is needed, because with option 13 the number is drawn when the new bill is
    // opened and not when the option changes.
    TfrmBillPosRetail* g = open(117);
    EXPECT_FALSE(g->edtBillNumber->text().isEmpty()); // drawn with the new bill
}

// A workstation whose till has no default buyer or warehouse yet, in a set with no customer and
// no warehouse usable at the till when the till opens: the cashier picks them in the header (the
// boxes are open although the options keep them fixed otherwise) and the sale posts.
TEST_F(TillWindow, WithoutDefaultsTheCashierPicksBuyerAndWarehouse)
{
    // The defaults are emptied rather than removed. The till then looks for a first customer and a
    // first retail warehouse, so both must be missing for the boxes to open empty.
    const QString section = QStringLiteral("Retail") + GetAccountDBName();
    WriteClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), QString(), section);
    WriteClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), QString(), section);
    db->exec(QStringLiteral("UPDATE AAAAAEO SET ForRetail = 0 WHERE SelfID = '%1'").arg(warehouse));
    // The warehouse is unusable for retail just while the till opens and is marked again right
    // after, so that the till finds none by itself but the cashier can still pick it.
    TfrmBillPosRetail* f = open(117);
    db->exec(QStringLiteral("UPDATE AAAAAEO SET ForRetail = 1 WHERE SelfID = '%1'").arg(warehouse));
    EXPECT_TRUE(f->Client_Edit->isEnabled());
    EXPECT_TRUE(f->stock_edit->isEnabled());
    // The buyer and the warehouse are picked the same way, by code and Enter. The boxes take
    // codes, while the till keeps the IDs.
    for (const auto& [box, code] : {std::pair{f->Client_Edit, "C01"}, {f->stock_edit, "K01"}}) {
        box->setFocus();
        box->setText(QLatin1String(code));
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_EQ(f->ClientID, buyer);
    EXPECT_EQ(f->StockID, warehouse);
    const QString warehouseShown = f->stock_edit->text();
    scan(*f, QStringLiteral("P001"));
    // A list without answers means that no message is expected; one that comes up is shown in the
    // failure text.
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(f->SavedBillID, 0);
    // The next sale keeps the buyer and warehouse picked; the prompt showed the money handed over.
    EXPECT_EQ(f->ClientID, buyer);
    EXPECT_EQ(f->StockID, warehouse);
    EXPECT_EQ(f->stock_edit->text(), warehouseShown);
    // The second sale is entered without picking anything again, to show that the picks outlive
    // the save.
    scan(*f, QStringLiteral("P001"));
    f->money_edit->setText(QStringLiteral("10"));
    // Setting the text from code does not recalculate the change, so the handler that follows the
    // typing is called here: 10 handed over for 2.5 leaves 7.5.
    f->UpdateReceivedAndChange();
    const qint64 first = f->SavedBillID;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    // A higher ID proves that a second bill was stored; SavedBillID still being above 0 could be
    // left over from the first sale.
    EXPECT_GT(f->SavedBillID, first);
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_EQ(prompts.last(), QStringLiteral("实　收：2.5|收　款：10|找　零：7.5"));
    // With the defaults written the options decide again.
    WriteClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), warehouse, section);
    WriteClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), buyer, section);
    // A new window reads the defaults again, while the one already open keeps its boxes as they
    // were.
    TfrmBillPosRetail* g = open(117);
    EXPECT_FALSE(g->Client_Edit->isEnabled());
    EXPECT_FALSE(g->stock_edit->isEnabled());
}

// A workstation whose 零售配置 names no default in a set with customers and warehouses: the till
// takes the first customer (not a general partner or a supplier before it) and the first
// warehouse usable at the till, keeps them as the defaults, and the first sale goes without a word.
TEST_F(TillWindow, WithoutDefaultsTheTillTakesTheFirstCustomerAndRetailWarehouse)
{
    // With both defaults empty the till has to choose for itself, and it chooses by the order of
    // the records.
    const QString section = QStringLiteral("Retail") + GetAccountDBName();
    WriteClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), QString(), section);
    WriteClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), QString(), section);
    // isClient 2 is a supplier and 1 a customer; the fixture's own buyer has no such mark. The
    // supplier and that buyer come before the customer C02, so the till must skip them and may not
    // simply take the first record.
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "S01"}, {"LongName", "供货商"}, {"isClient", 2}});
    const QString customer = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C02"}, {"LongName", "王先生"}, {"isClient", 1}});
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "C03"}, {"LongName", "李先生"}, {"isClient", 1}});
    // The fixture's warehouse comes first but is taken out of retail, which leaves K02 as the
    // first one that fits.
    db->exec(QStringLiteral("UPDATE AAAAAEO SET ForRetail = 0 WHERE SelfID = '%1'").arg(warehouse));
    const QString shop = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K02"}, {"LongName", "前台"}, {"ForRetail", 1}});
    TfrmBillPosRetail* f = open(117);
    EXPECT_EQ(f->ClientID, customer);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("王先生"));
    EXPECT_EQ(f->StockID, shop);
    EXPECT_EQ(f->stock_edit->text(), QStringLiteral("前台"));
    // The choice is written back to the ini, so later tills open with the same buyer and warehouse
    // even if other records are added in front.
    EXPECT_EQ(ReadClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), QString(), section), customer);
    EXPECT_EQ(ReadClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), QString(), section), shop);
    scan(*f, QStringLiteral("P001"));
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(f->SavedBillID, 0);
    // Buyer and warehouse are read from the stored bill, because the header boxes alone would not
    // show what was sent.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID || '/' || StockID FROM AAAAABK WHERE BillID = %1").arg(f->SavedBillID)).toString(),
              customer + QLatin1Char('/') + shop);
}

// A save refused for a missing field keeps the money handed over: once the field is filled the
// next save counts the change from it, not from the amount due.
TEST_F(TillWindow, ARefusedSaveKeepsTheAmountTendered)
{
    // Only the buyer's default is emptied. The fixture has no record marked as a customer, so the
    // till opens without a buyer and the save has something to refuse.
    const QString section = QStringLiteral("Retail") + GetAccountDBName();
    WriteClientIni(QStringLiteral("RETAIL_Clientinfo_ID"), QString(), section);
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    const double due = ParseFloat(f->lblFactSumTo->text());
    // For one water the due amount is 2.5, the money handed over 12.5 and the change 10. The texts
    // are formatted the way the till formats amounts, so they can be compared as they stand.
    const double tendered = due + 10;
    const QString tenderedText = RoundByKindText(3, tendered), changeText = RoundByKindText(3, tendered - due);
    f->money_edit->setText(tenderedText);
    f->UpdateReceivedAndChange();
    {
        // One answer for the one message. The save must stop there, with the received amount and
        // the change left untouched.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSaveClick();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("必须输入往来单位!")});
    }
    EXPECT_EQ(f->SavedBillID, 0);
    EXPECT_EQ(f->money_edit->text(), tenderedText);
    EXPECT_EQ(f->lblChange->text(), changeText);
    // The missing field is filled the way the cashier would do it, and the received amount is not
    // typed again.
    f->Client_Edit->setFocus();
    f->Client_Edit->setText(QStringLiteral("C01"));
    QTest::keyClick(f->Client_Edit, Qt::Key_Return);
    ASSERT_EQ(f->ClientID, buyer);
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(f->SavedBillID, 0);
    ASSERT_FALSE(prompts.isEmpty());
    // The prompt must show 12.5 received and 10 back. A save that had reset the received amount to
    // the amount due would show 2.5 and no change.
    EXPECT_EQ(prompts.last(), QStringLiteral("实　收：%1|收　款：%2|找　零：%3").arg(RoundByKindText(3, due), tenderedText, changeText));
}

TEST_F(TillWindow, TheCashierSellsInHisOwnDepartment)
{
    // With these options the handler's box is closed, and the department of the bill is the one
    // from the handler's staff record.
    option(41);
    option(89);
    option(105);
    const QString dept = insert(QStringLiteral("AAAAABS"), {{"CodeName", "B1"}, {"LongName", "一楼门店"}});
    // The department is set before the till opens, because it is taken over when the new bill is
    // prepared.
    db->exec(QStringLiteral("UPDATE AAAAADG SET BranchID = '%1' WHERE SelfID = '%2'").arg(dept, kCashier));
    TfrmBillPosRetail* f = open(117);
    EXPECT_FALSE(f->person_edit->isEnabled());
    EXPECT_EQ(f->BranchID, dept);
    EXPECT_EQ(f->Branch_Edit->text(), QStringLiteral("一楼门店"));
    {
        // An empty bill is refused with one message before anything is sent; the same click works
        // below once there is a line.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSaveClick(); // nothing to save yet
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("没有有效数据!"));
    }
    scan(*f, QStringLiteral("P001"));
    f->tbSaveClick();
    // Department and handler are checked on the stored bill as one text, joined by a slash.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BranchID || '/' || PersonID FROM AAAAABK WHERE BillID = %1").arg(f->SavedBillID)).toString(),
              dept + QLatin1Char('/') + kCashier);
}

TEST_F(TillWindow, LeavingABoxKeepsOnlyWhatWasConfirmed)
{
    // The options open the date box and the buyer box, so that the test can type into them.
    option(101);
    option(102);
    struct Case {
        const char* what;
        // A pointer to a member picks the box for the row, so one loop can run the same steps on
        // different boxes of each new till.
        TExEdit* TfrmBillPosRetail::*box;
        const char* typed;
        const char* shown;       // the box's text after leaving it
        bool keepsBuyer;
        const char* message;     // empty: none
    };
    // The business date is what a date that cannot be read is replaced by; the table cannot hold
    // it because it changes from day to day.
    const QString today = GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd"));
    const Case cases[] = {
        {"a date that is no date becomes the business date", &TfrmBillPosRetail::edtBillDate, "2026-13-99", "", true, ""},
        {"typed buyer text without a pick goes back", &TfrmBillPosRetail::Client_Edit, "无此客户", "散客", true, ""},
        {"a blank buyer box lets the buyer go", &TfrmBillPosRetail::Client_Edit, "", "", false, ""},
        {"a number beyond the system's range is refused", &TfrmBillPosRetail::EditQuantity, "123456789012", "", true,
         "输入的数据太大, 超出系统允许范围!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillPosRetail* f = open(117);
        ASSERT_EQ(f->ClientID, buyer);
        TExEdit* box = f->*c.box;
        box->setText(QString::fromUtf8(c.typed));
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // The boxes share one exit handler, which tells them apart by the box passed in. It is
        // called directly, so that the test does not depend on the focus moving.
        f->edtBillDateExit(box);
        // The date case compares with the business date instead of its table text. For the other
        // boxes the text shown is the last confirmed one, or empty where the box was cleared.
        EXPECT_EQ(box->text(), box == f->edtBillDate ? today : QString::fromUtf8(c.shown));
        EXPECT_EQ(f->ClientID == buyer, c.keepsBuyer);
        if (*c.message) {
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(answers.shown().isEmpty());
        }
    }
}

TEST_F(TillWindow, GoodsAreFoundByCodeBarcodePinyinOrName)
{
    // The search mode decides what a text is compared with: 0 takes the code, 1 the barcode and 2
    // either of them, and these put the goods on the bill directly. Pinyin in mode 3, a part of
    // the name behind a plus and the name in mode 4 open the picker. An exact code is still taken
    // at once in mode 3.
    struct Case {
        const char* mode;
        const char* text;
        bool picker; // the goods picker opens, filtered by the text, and the cashier takes the row
    };
    const Case cases[] = {{"0", "P001", false}, {"1", "6901234567890", false}, {"2", "P001", false},
                          {"2", "6901234567890", false}, {"3", "KQS", true}, {"3", "+矿泉", true},
                          {"4", "矿泉", true}, {"3", "P001", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.text);
        param(QStringLiteral("RETAIL_SearchMode_ID"), QString::fromLatin1(c.mode));
        TfrmBillPosRetail* f = open(117);
        ScopedMessageAnswers none;
        QStringList listed;
        ScopedModalHook hook([&](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            // The names are listed before a row is chosen, because choosing closes the picker.
            // Column 3 holds the name; blank rows of the grid are left out.
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                if (!s->MainGrid->GetGridCell(3, r).isEmpty())
                    listed << s->MainGrid->GetGridCell(3, r);
            for (int r = 1; r < s->MainGrid->RowCount(); ++r)
                if (s->MainGrid->GetGridCell(3, r) == QStringLiteral("矿泉水")) {
                    s->MainGrid->SetRow(r);
                    // Enter on the chosen row hands the goods back to the till, as it does for a
                    // cashier.
                    QTest::keyClick(s->MainGrid, Qt::Key_Return);
                    break;
                }
        });
        scan(*f, QString::fromUtf8(c.text));
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
        // Only the water may be listed, which proves that the picker was filtered. Where no picker
        // was expected the list stays empty.
        EXPECT_EQ(listed, c.picker ? QStringList{QStringLiteral("矿泉水")} : QStringList());
        EXPECT_EQ(f->cell(1, 1), QStringLiteral("P001"));
        EXPECT_EQ(f->cell(2, 1), QStringLiteral("矿泉水"));
        EXPECT_EQ(f->Rows[1].SelfID, water);
        // cell() and num() go by the till's own column numbers: 1 is the code, 2 the name, 17 the
        // quantity, 20 the price, 21 the amount and 22 the discount.
        EXPECT_DOUBLE_EQ(f->num(17, 1), 1);
        EXPECT_DOUBLE_EQ(f->num(20, 1), 2.5);
        EXPECT_TRUE(f->EditName->text().isEmpty());
        EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 2.5);
    }
}

// A line's goods name is read whole: its column widens to it once the line is there, and no
// column narrows below the caption it opened with.
TEST_F(TillWindow, ALinesLongNameWidensItsColumn)
{
    // The name is longer than the caption of its column, so the column has to grow once the line
    // is there.
    insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P009"}, {"LongName", "全合成机油五升装加强型号"}, {"PriceRetail", 9}});
    TfrmBillPosRetail* f = open(117);
    ScopedMessageAnswers none;
    TStringExGrid* g = f->MainGrid;
    // The widths are taken before the scan, so that a column which shrinks later can be found.
    std::vector<int> opened;
    for (int col = 0; col < g->ColCount(); ++col)
        opened.push_back(g->GetColWidths(col));
    scan(*f, QStringLiteral("P009"));
    ASSERT_EQ(f->cell(2, 1), QStringLiteral("全合成机油五升装加强型号"));
    // The column is looked up by its caption, because GetColWidths wants the position in the grid
    // and not the column number that cell() takes.
    int name = -1;
    for (int col = 0; col < g->ColCount() && col < g->GridCols().Count(); ++col)
        if (g->GridCol(col)->Caption() == QStringLiteral("商品名称"))
            name = col;
    ASSERT_GE(name, 0);
    // The widening happens some time after the scan, so the test waits for it for up to five
    // seconds instead of looking once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->GetColWidths(name) >= QFontMetrics(g->font()).horizontalAdvance(f->cell(2, 1)); }, 5000))
        << g->GetColWidths(name);
    // Making room for the name must not be paid for by other columns; each one is at least as wide
    // as when the till opened.
    for (int col = 0; col < g->ColCount(); ++col)
        EXPECT_GE(g->GetColWidths(col), opened[size_t(col)]) << col;
}

TEST_F(TillWindow, UnknownGoodsAreRefusedAndNothingIsAdded)
{
    TfrmBillPosRetail* f = open(117);
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    scan(*f, QStringLiteral("NOPE"));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("无此商品，请重新输入！"));
    // The box is emptied after the refusal, so that the next scan does not land behind the unknown
    // text.
    EXPECT_TRUE(f->EditName->text().isEmpty());
    EXPECT_TRUE(f->Rows[1].SelfID.isEmpty());
}

TEST_F(TillWindow, WeighedBarcodesGiveQuantityAndPrice)
{
    // Option 49 switches the scales on. The prefix is 2, with one check character, and type 0
    // carries an amount. The field widths are not written here; the codes below fit five digits
    // for the goods and five for the amount.
    option(49);
    WriteClientIni(QStringLiteral("POS_BAR_CODE_HEAD"), QStringLiteral("2"), QStringLiteral("RetailConfig"));
    WriteClientIni(QStringLiteral("POS_IDENT_CHECK"), QStringLiteral("1"), QStringLiteral("RetailConfig"));
    WriteClientIni(QStringLiteral("POS_WareinfoBarType"), QStringLiteral("0"), QStringLiteral("RetailConfig"));
    struct Case {
        const char* what;
        const char* barcode;
        bool found;
        const char* code;
        double quantity, price;
    };
    // 201234003507 is goods 01234 with an amount of 3.50, which at a price of 7 makes a quantity
    // of 0.5. For 05678, which has no price, the same 3.50 is the price of one piece.
    const Case cases[] = {
        {"amount of a priced goods", "201234003507", true, "01234", 0.5, 7},
        {"amount of a goods without price", "205678003507", true, "05678", 1, 3.5},
        {"wrong length", "2012340035071", false, "", 0, 0},
        {"code of no goods", "299999003507", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillPosRetail* f = open(117);
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        scan(*f, QString::fromLatin1(c.barcode));
        // A text of the wrong length and a code that belongs to no goods end in the same message,
        // and the bill stays empty.
        if (!c.found) {
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].text, QStringLiteral("无此商品，请重新输入！"));
            EXPECT_TRUE(f->Rows[1].SelfID.isEmpty());
            continue;
        }
        EXPECT_TRUE(answers.shown().isEmpty());
        EXPECT_EQ(f->cell(1, 1), QString::fromLatin1(c.code));
        EXPECT_DOUBLE_EQ(f->num(17, 1), c.quantity);
        EXPECT_DOUBLE_EQ(f->num(20, 1), c.price);
        EXPECT_EQ(f->Rows[1].WeighedLine, 1);
        // Both ways of reading lead to the printed amount: 0.5 × 7 and 1 × 3.5 are each 3.5.
        EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 3.5);
        // The weighed row keeps its quantity box closed when it is chosen again.
        f->LoadRowIntoEntryBoxes(1);
        EXPECT_FALSE(f->EditQuantity->isEnabled());
        EXPECT_DOUBLE_EQ(ParseFloat(f->EditQuantity->text()), c.quantity);
    }
}

// 电子秤商品库 writes the weighed goods (not the others, not classes) under a title row, once the
// account set uses scales; 读取直连电子称 without a scale says so and leaves the row.
TEST_F(TillWindow, ScaleGoodsWorkbookAndScaleReading)
{
    // The only goods marked as weighed; the water, the apple and the sweets must not appear in the
    // workbook.
    insert(QStringLiteral("AAAAAFT"), {{"CodeName", "W01"}, {"LongName", "五花肉"}, {"ShortName", "肉"}, {"PriceRetail", 26},
                                      {"BarCode", "2100001"}, {"UsefulLifeDay", 3}, {"IsWeighWare", 1}});
    TfrmBillPosRetail* f = open(117);
    {
        // Without option 49 the command stops at the message and produces no file.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbCreateElecBarFile->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("开启系统配置中的使用电子称，才能使用该功能!")});
    }
    option(49);
    // Three answers for the messages still to come: two while the workbook is made and one from
    // the scale that is not connected.
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
    f->tbCreateElecBarFile->trigger();
    const QString path = GetExePath() + QStringLiteral("Data/电子秤商品库.xlsx");
    ASSERT_EQ(answers.texts().size(), 2);
    // An xlsx workbook is a zip archive: the name says the format it holds.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), QByteArray("PK"));
    file.close();
    EXPECT_EQ(answers.texts()[1], QStringLiteral("文件产生成功，文件位置：") + QDir::toNativeSeparators(path));
    QList<QStringList> rows;
    ASSERT_TRUE(ReadXlsxSheet(path, QStringLiteral("Sheet1"), rows));
    // The title row and W01, and nothing else.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("CodeName"), QStringLiteral("LongName"), QStringLiteral("ShortName"),
                                    QStringLiteral("PriceRetail"), QStringLiteral("BarCode"), QStringLiteral("UsefulLifeDay")}));
    EXPECT_EQ(rows[1].mid(0, 3), (QStringList{QStringLiteral("W01"), QStringLiteral("五花肉"), QStringLiteral("肉")}));
    EXPECT_EQ(rows[1].value(4), QStringLiteral("2100001"));

    scan(*f, QStringLiteral("01234"));
    ASSERT_EQ(f->cell(1, 1), QStringLiteral("01234"));
    // The quantity is noted first, because a failed reading of the scale must not overwrite it
    // with 0.
    const double quantity = f->num(17, 1);
    f->tbElectronicScale->trigger();
    EXPECT_EQ(answers.texts().size(), 3);
    EXPECT_EQ(answers.texts().value(2), QStringLiteral("初始化电子称失败，请检查电子称是否正确连接!"));
    EXPECT_DOUBLE_EQ(f->num(17, 1), quantity);
}

// 零售配置 opens the retail configuration for the holder of right 410 and refuses the others.
TEST_F(TillWindow, RetailConfigurationButtonNeedsItsRight)
{
    // The button is enabled for everybody; the right is checked when it is clicked.
    TfrmBillPosRetail* f = open(117);
    ASSERT_TRUE(f->tbRetailSetup->isEnabled());
    int configs = 0;
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // Counts the configuration dialog and closes whatever opens, so that the test cannot hang
        // if the right were ignored.
        ScopedModalHook hook([&](QDialog& d) {
            if (qobject_cast<TfrmEditRetailConfigDlg*>(&d))
                ++configs;
            d.reject();
        });
        f->tbRetailSetup->click();
    }
    EXPECT_EQ(configs, 0);
    // The till that is already open is used again, which shows that the right is read at the click
    // and not when the window was made.
    grantFunctions({410});
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* c = qobject_cast<TfrmEditRetailConfigDlg*>(&d)) {
            ++configs;
            // Left with Cancel, so the workstation's settings stay as the fixture wrote them.
            c->CancelBtn->click();
        }
    });
    f->tbRetailSetup->click();
    EXPECT_EQ(configs, 1);
}

TEST_F(TillWindow, RepeatedScansMergeOnlyWithOption147)
{
    // The plain case runs first, because option() is not taken back within a test.
    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge);
        if (merge)
            option(147);
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        scan(*f, QStringLiteral("P001"));
        // Without the option two scans make two rows of 1; with it they make one row of 2. The
        // totals are 2 pieces and 5 either way.
        EXPECT_DOUBLE_EQ(f->num(17, 1), merge ? 2 : 1);
        EXPECT_EQ(f->Rows[2].SelfID.isEmpty(), merge);
        EXPECT_DOUBLE_EQ(ParseFloat(f->lblQuantity->text()), 2);
        EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 5);
    }
}

TEST_F(TillWindow, RoundingChangeAndWholeBillDiscount)
{
    // These options show the discount column and let the test use the rounding and the whole-bill
    // discount.
    option(111);
    option(11);
    option(114);
    // Mode 0 with one kept digit cuts the total to whole units, the same rule that the calculation
    // test checks as keep 1.
    param(QStringLiteral("RETAIL_RASURE_MODE"), QStringLiteral("0"));
    param(QStringLiteral("RETAIL_RASURE_CHiAO_DEC"), QStringLiteral("1"));
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    f->EditQuantity->setText(QStringLiteral("5"));
    QTest::keyClick(f->EditQuantity, Qt::Key_Return); // the current row takes the quantity
    // 5 × 2.5 is 12.5; cutting takes off 0.5, and the received amount is set to the remaining 12.
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 12.5);
    EXPECT_DOUBLE_EQ(ParseFloat(f->edtRasureChiao->text()), 0.5);
    EXPECT_DOUBLE_EQ(ParseFloat(f->money_edit->text()), 12);
    f->money_edit->setText(QStringLiteral("20"));
    f->UpdateReceivedAndChange();
    // The change is counted from the rounded amount: 20 less 12 is 8, not 7.5.
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblChange->text()), 8);
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblFactSumTo->text()), 12);
    // 90 % over the bill: 11.25 real, cut to whole units.
    ASSERT_TRUE(f->hasColumn(22));
    {
        // This box takes a factor, 0.9, whereas the discount box of a row takes a percentage such
        // as 80. 12.5 × 0.9 is 11.25, which is 1.25 off, and the cut then takes 0.25.
        f->edt_DefDiscount->setText(QStringLiteral("0.9"));
        QTest::keyClick(f->edt_DefDiscount, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 11.25);
        EXPECT_DOUBLE_EQ(ParseFloat(f->lblPreferential->text()), 1.25);
        EXPECT_DOUBLE_EQ(ParseFloat(f->edtRasureChiao->text()), 0.25);
    }
}

TEST_F(TillWindow, ARoundingAtTheLimitAsksFirst)
{
    // The rounding is typed by hand here; without the rounding options the till has not worked one
    // out.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    f->edtRasureChiao->setText(QStringLiteral("1.00"));
    ScopedMessageAnswers answers({QStringLiteral("mycancel")});
    // The handler is called directly, as leaving the box would do. Exactly 1.00 already counts as
    // too much, so the question comes.
    f->RasureBoxExit();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("抹零优惠大于或等于1，是否继续！"));
    // 0.50 is below the limit: the number of messages stays at one, and 2.5 less 0.5 leaves 2 to
    // pay.
    f->edtRasureChiao->setText(QStringLiteral("0.50"));
    f->RasureBoxExit();
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_DOUBLE_EQ(ParseFloat(f->money_edit->text()), 2);
}

TEST_F(TillWindow, SavingKeepsTheBillBooksTheMoneyAndPreparesTheNext)
{
    // Follows one sale through its whole life: saved, booked, opened again for viewing, and then
    // used as the source of a return that pays the money back.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    // The same goods by code and by barcode. Without option 147 that gives two rows, hence the two
    // goods lines further down.
    scan(*f, QStringLiteral("6901234567890"));
    f->money_edit->setText(QStringLiteral("10"));
    ScopedMessageAnswers none;
    QTest::keyClick(f->money_edit, Qt::Key_Return); // Enter in the received amount saves
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = f->SavedBillID;
    ASSERT_GT(id, 0);
    // A bill saved in the plain retail mode is kept with Draft 3. The condition on StageID is in
    // the other counts too, so that only finished bills are counted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM AAAAABK WHERE BillID = %1 AND StageID IS NULL").arg(id)).toInt(), 3);
    // Orientation 1001 marks the goods lines of a bill; money lines have other values in the same
    // table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1 AND Orientation = 1001").arg(id)), 2);
    // The books get the 5 the goods cost, not the 10 handed over.
    EXPECT_DOUBLE_EQ(cash(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABK WHERE BillID = %1").arg(id)).toString(), QStringLiteral("零售业务："));
    // The next bill is empty and keeps the header.
    EXPECT_TRUE(f->Rows[1].SelfID.isEmpty());
    EXPECT_EQ(f->stock_edit->text(), QStringLiteral("门店仓"));

    // The stored bill opens again for viewing, and as the source of a return.
    TfrmBillPosRetail* view = open(117, int(id), QLatin1Char('D'), QLatin1Char('I'));
    EXPECT_EQ(view->cell(2, 1), QStringLiteral("矿泉水"));
    // Row 2 is checked, so that a view which loaded just the first line would be noticed.
    EXPECT_DOUBLE_EQ(view->num(17, 2), 1);
    EXPECT_TRUE(view->lblAuditingPic->isVisibleTo(view));
    // A posted bill cannot be saved a second time from its view.
    EXPECT_FALSE(view->tbSave->isEnabled());
    TfrmBillPosRetail* back = open(118);
    // The last argument makes the stored sale the source of the return: its lines are copied and
    // the header stays that of a new return.
    back->InitBill(118, int(id), QLatin1Char('B'), true);
    EXPECT_EQ(back->SourceAwareBillID, 0);
    EXPECT_TRUE(back->comment_edit->text().startsWith(QStringLiteral("原零售单:")));
    // Each returned line keeps the bill and the line it came from, which ties the return to the
    // sale in the database.
    EXPECT_EQ(back->Rows[1].SourceMasterID, id);
    EXPECT_GT(back->Rows[1].SourceDetailID, 0);
    // InitBill was called directly, so the test switches Live on and works out the totals itself
    // before it saves.
    back->Live = true;
    back->RecalcRetailTotals();
    back->tbSaveClick();
    ASSERT_GT(back->SavedBillID, id);
    EXPECT_DOUBLE_EQ(cash(), 0); // the return paid the money back
    // The link has to reach the stored lines; both of them name the sale.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1 AND SourceMasterID = %2").arg(back->SavedBillID).arg(id)), 2);
}

// A sale beyond the stock asks while negative stock is allowed (option 83), as the sales bill
// does: Cancel keeps the bill on the till and stores nothing, OK saves it. (The stock itself moves
// when the retail bills are settled, where the server refuses it without the option.)
TEST_F(TillWindow, ASaleBeyondTheStockAsksFirst)
{
    // Nothing is in stock in this account set, so one water is already beyond it and the question
    // shows a stock of 0.
    option(83);
    struct Case {
        const char* answer;
        bool saved;
    };
    // Cancel runs first, so that the second case starts without a stored bill.
    for (const Case& c : {Case{"mycancel", false}, Case{"myok", true}}) {
        SCOPED_TRACE(c.answer);
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        // Counted anew for each answer and compared as a difference.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE StageID IS NULL"));
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        f->tbSaveClick();
        ASSERT_GE(answers.texts().size(), 1);
        // The text names the goods, so the cashier knows which line is short. Only its start and
        // its end are compared, since more details stand between them.
        EXPECT_TRUE(answers.texts()[0].startsWith(QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：P001\r")))
            << answers.texts()[0].toStdString();
        EXPECT_TRUE(answers.texts()[0].endsWith(QStringLiteral("当前库存：0"))) << answers.texts()[0].toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE StageID IS NULL")), before + (c.saved ? 1 : 0));
        // After OK the till has moved on to an empty bill; after Cancel the row has to be there
        // still.
        EXPECT_EQ(f->Rows[1].SelfID.isEmpty(), c.saved) << "a cancelled sale stays on the till";
    }
}

TEST_F(TillWindow, ARefusedSaveStoresNothingAndKeepsTheBill)
{
    // Each case spoils one thing that the server checks when the bill arrives. Whatever the
    // reason, no table may keep a trace and the bill must stay on the till, so that it can be
    // saved once the reason is gone.
    struct Case {
        const char* what;
        // Run after the goods is on the till, so the state changes between scanning and saving, as
        // it does when another user is at work.
        std::function<void(TfrmBillPosRetail&)> arrange;
        const char* caption;
        const char* text; // the start of the message
    };
    const Case cases[] = {
        {"books not opened",
         [this](TfrmBillPosRetail&) { db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")); },
         "保存错误", "在保存单据时发生下列错误，不能保存。"},
        {"goods deleted by another user meanwhile",
         [this](TfrmBillPosRetail&) { db->exec(QStringLiteral("UPDATE AAAAAFT SET deleted = 1 WHERE CodeName = 'P001'")); },
         "保存错误", "在保存单据时发生下列错误，不能保存。\r错误类型：商品[矿泉水]已经删除"},
        {"a bill number longer than its field", [](TfrmBillPosRetail& f) { f.edtBillNumber->setText(QString(51, QLatin1Char('9'))); },
         "提示信息", "保存数据失败，请稍候重试！"},
        {"no right to post retail sales",
         [this](TfrmBillPosRetail&) {
             // Place 117 * 7 + 3 - 1 is kind 3 of the sale, the right to post it. Only the stored
             // rights are changed and the cashier signs in again, so the client still believes it
             // may post and the server has to refuse.
             QString rights = tillRights();
             rights[117 * 7 + 3 - 1] = QLatin1Char('0');
             store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"));
             up.bindAll({rights, kCashier});
             up.step();
             ASSERT_EQ(LoginOperator(kCashier, QStringLiteral("pw")), 0);
         },
         "保存错误", "在保存单据时发生下列错误，不能保存。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        c.arrange(*f);
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSaveClick();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].caption, QString::fromUtf8(c.caption));
        EXPECT_TRUE(answers.shown()[0].text.startsWith(QString::fromUtf8(c.text))) << answers.shown()[0].text.toStdString();
        // The head, the lines and the booking are in three tables. A save that broke off halfway
        // would leave rows in one of them.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")), 0);
        EXPECT_EQ(f->Rows[1].SelfID, water);
        // A Saving flag left up would make the till look busy with a save that has ended.
        EXPECT_FALSE(f->Saving);
        // Put right again for the next case.
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'; UPDATE AAAAAFT SET deleted = 0"));
        store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = ?"));
        up.bindAll({tillRights(), kCashier});
        up.step();
        ASSERT_EQ(LoginOperator(kCashier, QStringLiteral("pw")), 0);
    }
}

// A save that a server call ends with an error (the program's event loop catches it and the
// cashier was told) leaves the till ready: the next save goes through.
TEST_F(TillWindow, ASaveEndedByAServerErrorLeavesTheTillReady)
{
    option(63); // the sale limits are asked of the server before the bill is sent
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    const QString cashier = LoginContext().UserID;
    LoginContext().UserID = QStringLiteral("99999"); // a call in another operator's name is refused
    // The error is not swallowed by the save: it passes through tbSaveClick, so the code that
    // cleans up has to run while the exception is on its way.
    EXPECT_THROW(f->tbSaveClick(), ServerError);
    LoginContext().UserID = cashier;
    // This is what the test is about: the flag must be down although the save was left by an
    // exception.
    EXPECT_FALSE(f->Saving);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 0);
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    f->tbSaveClick();
    // The same goods are still on the till, and with the right operator in the context they are
    // stored as one bill.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 1) << answers.texts().join(u'|').toStdString();
}

TEST_F(TillWindow, ClosingAnEmptyTill)
{
    // An empty till closes without a question unless something is still open: money taken online,
    // or bills the cashier has parked. A bill that is only viewed has neither to look after.
    struct Case {
        const char* what;
        QChar action;
        int parked;            // parked bills of the cashier
        bool onlinePayment;    // money taken online on the bill
        const char* answer;    // to the one question, if any
        const char* question;  // empty: closes without asking
        bool closes;
    };
    // OK and Cancel read the other way round from a save question: OK keeps the till open for the
    // parked bills, and Cancel forces the way out.
    const Case cases[] = {
        {"nothing to ask", QLatin1Char('E'), 0, false, "", "", true},
        {"view mode asks nothing", QLatin1Char('I'), 2, true, "", "", true},
        {"an online payment keeps the till open", QLatin1Char('E'), 0, true, "myok", "手机支付成功，请先保存单据或挂单再退出！", false},
        {"parked bills: OK stays for them", QLatin1Char('E'), 2, false, "myok",
         "您还有 2 张挂起的零售单未处理，选确定打开挂单查询,选取消强制退出?", false},
        {"parked bills: Cancel leaves them", QLatin1Char('E'), 2, false, "mycancel",
         "您还有 2 张挂起的零售单未处理，选确定打开挂单查询,选取消强制退出?", true},
    };
    qint64 stored = 0;
    {
        // A real stored bill is needed for the case that views one.
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        f->tbSaveClick();
        stored = f->SavedBillID;
    }
    ASSERT_GT(stored, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM AAAAABK WHERE Draft = 4"));
        // The parked bills are written straight into the table with Draft 4. The cashier stands in
        // AuditingMan, so they count as his own.
        for (int i = 0; i < c.parked; ++i)
            db->exec(QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, AuditingMan, CompanyID, Date) VALUES(117, 4, '%1', '00001', '2026-01-01')")
                         .arg(kCashier));
        TfrmBillPosRetail* f = c.action == QLatin1Char('I') ? open(117, int(stored), QLatin1Char('D'), QLatin1Char('I')) : open(117);
        // A pay number without a stored bill stands for money already taken, which would be lost
        // if the till closed.
        if (c.onlinePayment)
            f->NetPayNumber = QStringLiteral("WX0001");
        ScopedMessageAnswers answers(*c.answer ? QStringList{QString::fromLatin1(c.answer)} : QStringList());
        // close() returns whether the window agreed to close, so the result can be checked without
        // looking at its visibility.
        EXPECT_EQ(f->close(), c.closes);
        if (!*c.question) {
            EXPECT_TRUE(answers.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QString::fromUtf8(c.question));
    }
}

TEST_F(TillWindow, TheAdministratorMayOnlyTestTheTill)
{
    // Only the client's context is switched, which is what the till looks at when it opens.
    LoginContext().UserID = QStringLiteral("00000");
    for (const char* answer : {"mycancel", "myok"}) {
        SCOPED_TRACE(answer);
        auto* f = new TfrmBillPosRetail;
        windows << QPointer<TfrmBillPosRetail>(f);
        ScopedMessageAnswers answers({QString::fromLatin1(answer)});
        // OK lets the administrator look around in the till and Cancel does not open it. In both
        // cases saving stays disabled.
        EXPECT_EQ(f->OpenBill(117, 0, QLatin1Char('B'), QLatin1Char('E'), false), QByteArray(answer) == "myok");
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(answers.shown()[0].text.startsWith(QStringLiteral("管理员不能录入零售单")));
        EXPECT_FALSE(f->tbSave->isEnabled());
    }
    // The cashier is put back, because TearDown still works in this session.
    LoginContext().UserID = kCashier;
}

// The save keys reach past the disabled 保存: the administrator is told how a sale is made instead,
// and nothing is kept.
TEST_F(TillWindow, TheAdministratorsSaveKeysSayWhatToDoInstead)
{
    // The context and the server login are both switched here, since this test goes on to scan and
    // tries to save.
    LoginContext().UserID = QStringLiteral("00000");
    ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    auto* f = new TfrmBillPosRetail;
    windows << QPointer<TfrmBillPosRetail>(f);
    {
        ScopedMessageAnswers yes({QStringLiteral("myok")});
        // The question about testing the till is answered in a block of its own, so that the
        // messages of the keys can be counted by themselves.
        ASSERT_TRUE(f->OpenBill(117, 0, QLatin1Char('B'), QLatin1Char('E'), false));
    }
    EXPECT_FALSE(f->MultiPayGrid->isEnabled());
    scan(*f, QStringLiteral("P001"));
    // Ctrl+= goes through the key handling of the form and reaches the save although its button is
    // off. F10 belongs to the disabled button, so it does nothing and says nothing.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Equal, Qt::ControlModifier}, {Qt::Key_F10, Qt::NoModifier}}) {
        ScopedMessageAnswers told;
        QTest::keyClick(f, key, modifiers);
        const QStringList texts = told.texts();
        if (key == Qt::Key_F10) {
            EXPECT_TRUE(texts.isEmpty()) << "F10 is the disabled button's";
            continue;
        }
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("管理员不能保存零售单！"))) << texts[0].toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 0);
    LoginContext().UserID = kCashier;
}

// Loaded to be saved again at once ('T'): the till closes by itself and offers the save.
TEST_F(TillWindow, ALoadedBillToSaveAgainClosesAndAsks)
{
    // A bill is saved first, because T opens a stored one.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    f->tbSaveClick();
    const qint64 id = f->SavedBillID;
    ASSERT_GT(id, 0);
    QStringList asked;
    // The hook has to be in place before the till opens, since the till closes by itself and asks
    // as soon as events are handled. Rejecting the question leaves the bill as it is.
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* m = qobject_cast<QMessageBox*>(&d))
            asked << m->text();
        d.reject();
    });
    TfrmBillPosRetail* again = open(117, int(id), QLatin1Char('D'), QLatin1Char('T'));
    EXPECT_EQ(again->EditMode, QLatin1Char('T'));
    // The closing is not done within OpenBill, so the test has to let events run until the
    // question has come up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }, 20000));
    EXPECT_EQ(asked[0], QStringLiteral("是否保存录入的数据？按 ESC 取消。"));
}

TEST_F(TillWindow, AStoredBillThatIsGoneIsReported)
{
    // OpenBill is called directly, because open() expects success. Bill 999 does not exist: the
    // message comes once and the window reports that it did not open.
    auto* f = new TfrmBillPosRetail;
    windows << QPointer<TfrmBillPosRetail>(f);
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    EXPECT_FALSE(f->OpenBill(117, 999, QLatin1Char('D'), QLatin1Char('I'), false));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("这张单据不存在,可能已经被其他用户删除！"));
}

// Each button of the close question does what it says: 是 saves, 否 closes without saving,
// 取消 and Esc leave the bill on the till.
TEST_F(TillWindow, ClosingWithGoodsAsksToSave)
{
    // The four ways out of the question are tested on the same bill. Escape counts as Cancel, so
    // both leave the till open with its goods.
    struct Case {
        QMessageBox::StandardButton button; // clicked, or none for Esc
        const char* caption;
        bool closes;
        qint64 bills;
    };
    const Case cases[] = {{QMessageBox::Cancel, "取消(&C)", false, 0}, {QMessageBox::NoButton, "", false, 0},
                          {QMessageBox::No, "否(&N)", true, 0}, {QMessageBox::Yes, "是(&Y)", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Heads, lines and bookings are cleared before each case, so the table can state how many
        // bills there are afterwards and not just the difference.
        db->exec(QStringLiteral("DELETE FROM AAAAAAZ; DELETE FROM AAAAABK; DELETE FROM AAAAAAN"));
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        QStringList asked;
        ScopedModalHook hook([&](QDialog& d) {
            auto* m = qobject_cast<QMessageBox*>(&d);
            ASSERT_TRUE(m) << d.metaObject()->className();
            asked << m->windowTitle() + u'|' + m->text();
            // NoButton in the table stands for the key; the hook is then done, as there is no
            // button to click.
            if (c.button == QMessageBox::NoButton) {
                QTest::keyClick(m, Qt::Key_Escape);
                return;
            }
            QAbstractButton* b = m->button(c.button);
            ASSERT_TRUE(b);
            // The captions are checked too, because the buttons carry translated texts with their
            // own access keys.
            EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
            // Clicked with the mouse, so the path from the button to the result is part of the
            // test.
            QTest::mouseClick(b, Qt::LeftButton);
        });
        EXPECT_EQ(f->close(), c.closes);
        ASSERT_GE(asked.size(), 1);
        EXPECT_EQ(asked[0], QStringLiteral("单据处理|是否保存录入的数据？按 ESC 取消。"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), c.bills);
        if (!c.closes)
            EXPECT_EQ(f->Rows[1].SelfID, water) << "the bill stays on the till";
    }
}

TEST_F(TillWindow, PricesFollowTheBuyerPromotionsAndSpecialPrices)
{
    // Option 102 opens the buyer box, which one of the cases needs for picking another buyer.
    option(102);
    insert(QStringLiteral("AAAAABY"), {{"CodeName", "C02"}, {"LongName", "会员甲"}, {"ApplyPriceMode", 2}});
    // Price mode 2 reads the first price level. It is set to 2.2, so it can be told apart from the
    // retail price of 2.5.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET prepPrice1 = 2.2 WHERE CodeName = 'P001'"));
    const QString special = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P009"}, {"LongName", "特价酱油"}, {"PriceRetail", 3}, {"SpecialPrice", 1}});
    struct Case {
        const char* what;
        const char* buyer;    // picked in the header by code, or none
        double promoPrice;    // a timed promotion's retail price for the goods, or none
        const char* code;
        double price;
        bool promoted;
    };
    // Three other sources can replace the retail price: the price mode of the buyer, a timed
    // promotion and the last price of the same buyer. Only the promotion leaves a mark on the row,
    // and a special-price goods stays at 3 although the promotion offers 1.
    const Case cases[] = {
        {"the retail price", "", 0, "P001", 2.5, false},
        {"a buyer of price mode 2 takes the first price level", "C02", 0, "P001", 2.2, false},
        {"a timed promotion lowers the price and marks the row", "", 2.0, "P001", 2.0, true},
        {"a special-price goods keeps its price through a promotion", "", 1.0, "P009", 3, false},
        {"with price tracking the buyer's last price", "track", 0, "P001", 2.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Promotions and tracked prices are cleared before each case, as is option 116, so that
        // one case cannot price the next.
        db->exec(QStringLiteral("DELETE FROM AAAAAFL; DELETE FROM AAAAAFM; DELETE FROM SRV_PriceTrack;"));
        SetSysOption(116, false);
        if (QByteArray(c.buyer) == "track") {
            // The last sale to the till's default buyer, as posting keeps it.
            option(116);
            // The last price is 2.3 for the water and the default buyer. It is written directly,
            // so no earlier sale is needed in the test.
            db->exec(QStringLiteral("INSERT INTO SRV_PriceTrack(WareID, ClientID, UnitID, Side, Quantity, Price, Discount) "
                                    "VALUES('%1', '%2', '', 2, 1, 2.3, 1)").arg(water, buyer));
        }
        // The promotion is for the goods of the case, so the special-price goods gets one of its
        // own to ignore.
        if (c.promoPrice > 0)
            promotion(QString::fromLatin1(c.code) == QLatin1String("P009") ? special : water, c.promoPrice, 0);
        TfrmBillPosRetail* f = open(117);
        if (*c.buyer && QByteArray(c.buyer) != "track") {
            f->Client_Edit->setFocus();
            f->Client_Edit->setText(QString::fromLatin1(c.buyer));
            // The buyer is picked before the goods are scanned, because the price is chosen when
            // the row is added.
            QTest::keyClick(f->Client_Edit, Qt::Key_Return);
            EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("会员甲"));
            EXPECT_EQ(f->ClientPriceMode, 2);
        }
        scan(*f, QString::fromLatin1(c.code));
        EXPECT_DOUBLE_EQ(f->num(20, 1), c.price);
        // The index of the scheme is kept on the row; above 0 means that a promotion has priced
        // it.
        EXPECT_EQ(f->Rows[1].Extra.PromotionIndex > 0, c.promoted);
        EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), c.price);
    }
}

TEST_F(TillWindow, EntryBoxesRefuseWhatCannotBeAdded)
{
    // With 手动输入商品数量 the cashier confirms the quantity; 0 is refused and adds nothing.
    option(110);
    TfrmBillPosRetail* f = open(117);
    // With option 110 the scan fills the entry boxes and leaves the bill empty. The row is made
    // when the quantity is confirmed.
    scan(*f, QStringLiteral("P001"));
    EXPECT_TRUE(f->Rows[1].SelfID.isEmpty());
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->EditQuantity->setText(QStringLiteral("0"));
        QTest::keyClick(f->EditQuantity, Qt::Key_Return);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("商品数量不能为零，请输入数量。"));
        EXPECT_TRUE(f->Rows[1].SelfID.isEmpty());
    }
    f->EditQuantity->setText(QStringLiteral("3"));
    // Enter in the quantity box adds the waiting goods with the typed quantity: 3 × 2.5 is 7.5.
    QTest::keyClick(f->EditQuantity, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f->num(17, 1), 3);
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 7.5);

    // A special-price row refuses a new price from the price box.
    option(106);
    insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P009"}, {"LongName", "特价酱油"}, {"PriceRetail", 3}, {"SpecialPrice", 1}});
    // A new till, so that the special-price goods is alone on row 1.
    TfrmBillPosRetail* g = open(117);
    scan(*g, QStringLiteral("P009"));
    QTest::keyClick(g->EditQuantity, Qt::Key_Return); // confirms the goods with quantity 1
    ASSERT_FALSE(g->Rows[1].SelfID.isEmpty());
    g->MainGrid->SetRow(1);
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    // Option 106 has opened the price box, so the refusal comes from the goods and not from a
    // closed box.
    g->EditPrice->setFocus();
    g->EditPrice->setText(QStringLiteral("1"));
    QTest::keyClick(g->EditPrice, Qt::Key_Return);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("该商品是特价商品，特价商品不能修改单价！"));
    // The price of the row has to be the old one after the message.
    EXPECT_DOUBLE_EQ(g->num(20, 1), 3);
}

TEST_F(TillWindow, TheCurrentRowTakesDiscountsFromTheEntryBoxes)
{
    // These options show the discount column and open the boxes through which a row can be made
    // cheaper.
    for (int n : {11, 107, 121})
        option(n);
    struct Case {
        const char* what;
        TExEdit* TfrmBillPosRetail::*box;
        const char* text;
        double discount, real;
    };
    // The row is 2 × 2.5 = 5. A discount of 80 %, a discounted price of 2 and a line amount of 4
    // are three ways of saying the same and all lead to 0.8. A discounted price of 0 means that
    // there is none, so the discount goes back to 1.
    const Case cases[] = {
        {"a discount in percent", &TfrmBillPosRetail::EditDiscount, "80", 0.8, 4},
        {"a discounted price", &TfrmBillPosRetail::EditDisPrice, "2", 0.8, 4},
        {"a discounted price of 0 means none", &TfrmBillPosRetail::EditDisPrice, "0", 1, 5},
        {"a line amount", &TfrmBillPosRetail::pnlSumTo, "4", 0.8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Option 147 joins the two scans into one row of quantity 2.
        option(147);
        TfrmBillPosRetail* g = open(117); // the same goods twice on one row: 2 × 2.5
        scan(*g, QStringLiteral("P001"));
        scan(*g, QStringLiteral("P001"));
        g->MainGrid->SetRow(1);
        // Loading the row fills the entry boxes from it, so that the typed value is applied to
        // this row and not to a new goods.
        g->LoadRowIntoEntryBoxes(1);
        TExEdit* box = g->*c.box;
        box->setFocus();
        box->setText(QString::fromLatin1(c.text));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(g->num(22, 1), c.discount);
        EXPECT_DOUBLE_EQ(ParseFloat(g->lblRealSumTo->text()), c.real);
        // The sum before discounts stays at 5, whatever the discounted one becomes.
        EXPECT_DOUBLE_EQ(ParseFloat(g->lblSumTo->text()), 5);
    }
    // A discount of 0 for a new goods is refused.
    TfrmBillPosRetail* f = open(117);
    // The option is set after the till was opened and still works, because it is asked when the
    // goods is scanned.
    option(110);
    scan(*f, QStringLiteral("P001"));
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    f->EditDiscount->setText(QStringLiteral("0"));
    QTest::keyClick(f->EditDiscount, Qt::Key_Return);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("商品折扣不能为零，请配置折扣。"));
    EXPECT_TRUE(f->Rows[1].SelfID.isEmpty());
}

TEST_F(TillWindow, TheDiscountPasswordOpensTheDiscountBoxes)
{
    // The parameter holds the password that opens the discount boxes for a cashier who may not use
    // them otherwise.
    param(QStringLiteral("RightCardForDiscountPassWord"), QStringLiteral("8888"));
    struct Case {
        const char* typed;
        bool confirmed, opens;
    };
    // The right text counts only when it is confirmed. A wrong one and an empty one leave the
    // boxes closed, without a message.
    const Case cases[] = {{"1234", true, false}, {"8888", false, false}, {"", true, false}, {"8888", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << c.confirmed);
        TfrmBillPosRetail* f = open(117);
        ASSERT_FALSE(f->EditDiscount->isEnabled());
        QString caption;
        ScopedModalHook hook([&](QDialog& d) {
            auto* box = qobject_cast<TfrmEditInputBox*>(&d);
            ASSERT_TRUE(box) << d.metaObject()->className();
            caption = box->windowTitle();
            // The text is typed in each case, also in the one that is then left by Cancel.
            box->Edit1->setText(QString::fromLatin1(c.typed));
            if (c.confirmed)
                box->ok_button->click();
            else
                box->reject();
        });
        ScopedMessageAnswers none;
        f->DiscountPermission();
        EXPECT_EQ(caption, QStringLiteral("折扣权限密码"));
        EXPECT_TRUE(none.shown().isEmpty());
        EXPECT_EQ(f->EditDiscount->isEnabled(), c.opens);
        EXPECT_EQ(f->EditDisPrice->isEnabled(), c.opens);
        if (c.opens) {
            // Alt+W takes the permission back, so the next customer is served with closed boxes
            // again.
            QTest::keyClick(f, Qt::Key_W, Qt::AltModifier);
            EXPECT_FALSE(f->EditDiscount->isEnabled());
            EXPECT_FALSE(f->EditDisPrice->isEnabled());
        }
    }
}

TEST_F(TillWindow, ABatchCostedGoodsTakesTheChosenBatch)
{
    // Costing mode 3 is the one by batch: the till has to know which batch is sold, because each
    // has its own cost.
    const QString milk = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P005"}, {"LongName", "鲜奶"}, {"PriceRetail", 6}, {"CostingMode", 3}});
    // Two batches of five pieces each in the till's warehouse, costing 4.0 and 4.5. The sum is the
    // price times five, so that stock and value agree.
    for (const auto& [order, block, price] : {std::tuple{11, "L-1", 4.0}, std::tuple{12, "L-2", 4.5}})
        db->exec(QStringLiteral("INSERT INTO AAAAAEY(WareOrder, WareID, StockID, CompanyID, BlockNumber, Price, Quantity, SumTo, ProduceDate) "
                                "VALUES(%1, '%2', '%3', '00001', '%4', %5, 5, %6, '2026-01-02')")
                     .arg(order)
                     .arg(milk, warehouse, QString::fromLatin1(block))
                     .arg(price)
                     .arg(price * 5));
    TfrmBillPosRetail* f = open(117);
    QStringList listed;
    {
        ScopedModalHook hook([&listed](QDialog& d) {
            // Scanning such a goods opens the list of its batches before the row is made.
            auto* list = qobject_cast<TfrmQueryWareStockBlock*>(&d);
            ASSERT_TRUE(list) << d.metaObject()->className();
            for (int r = 1; r < list->MainGrid->RowCount(); ++r)
                if (!list->MainGrid->GetGridCell(7, r).isEmpty())
                    listed << list->MainGrid->GetGridCell(7, r);
            // Column 7 holds the batch number. GetColByColIndex turns the column number into the
            // position in the grid that the search works with.
            const int row = list->MainGrid->FindRowByText(list->MainGrid->GetColByColIndex(7), QStringLiteral("L-2"));
            ASSERT_GT(row, 0);
            list->MainGrid->SetRow(row);
            list->tbSelect->trigger();
        });
        scan(*f, QStringLiteral("P005"));
    }
    EXPECT_EQ(listed, (QStringList{"L-1", "L-2"}));
    // The row keeps the order number of the stock record, the batch number and its cost. The
    // selling price stays at the 6 of the goods and has nothing to do with the batch.
    EXPECT_EQ(f->Rows[1].WareNumber, 12);
    EXPECT_EQ(f->Rows[1].BlockNumber, QStringLiteral("L-2"));
    EXPECT_DOUBLE_EQ(f->Rows[1].CostPrice, 4.5);
    EXPECT_DOUBLE_EQ(f->num(20, 1), 6);
    f->tbSaveClick();
    ASSERT_GT(f->SavedBillID, 0);
    // Order number, batch and cost are read back from the stored line in one text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT WareNumber || '/' || BlockNumber || '/' || CostPrice FROM AAAAAAZ WHERE WareID = '%1'").arg(milk)).toString(),
              QStringLiteral("12/L-2/4.5"));
}

TEST_F(TillWindow, AFullGridTakesNoMoreGoods)
{
    // The parameter is set before the till opens, since the grid gets its size then: the heading
    // and one row.
    param(QStringLiteral("BillRowCount"), QStringLiteral("1"));
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    // Another goods, so it needs a row of its own. It is refused, and the first row stays as it
    // was.
    scan(*f, QStringLiteral("01234"));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("录入的商品数目超出允许的最大数目！可到系统配置中增加。"));
    EXPECT_EQ(f->MainGrid->RowCount(), 2);
    EXPECT_EQ(f->Rows[1].SelfID, water);
}

TEST_F(TillWindow, InClassOrderAGoodsJoinsItsClass)
{
    // Mode 1 keeps goods of the same class together on the bill instead of in the order of the
    // scans.
    param(QStringLiteral("RETAIL_SortGroupMode_ID"), QStringLiteral("1"));
    const QString drinks = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "D"}, {"LongName", "饮料"}});
    // The water is moved into the class and the juice is created in it. The apple stays outside,
    // so a scan of it comes between the two.
    db->exec(QStringLiteral("UPDATE AAAAAFT SET ParentID = '%1' WHERE CodeName = 'P001'").arg(drinks));
    insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P004"}, {"LongName", "橙汁"}, {"PriceRetail", 4}}, drinks);
    TfrmBillPosRetail* f = open(117);
    for (const char* code : {"P001", "01234", "P004"})
        scan(*f, QString::fromLatin1(code));
    // The juice was scanned last but goes behind the water, and the apple moves down to row 3.
    EXPECT_EQ((QStringList{f->cell(1, 1), f->cell(1, 2), f->cell(1, 3)}), (QStringList{"P001", "P004", "01234"}));
    // Column 0 holds the line numbers, which have to run on after a row was put in between.
    EXPECT_EQ((QStringList{f->cell(0, 1), f->cell(0, 2), f->cell(0, 3)}), (QStringList{"1", "2", "3"}));
    // Fifty goods rows and the heading: placing a row in the middle must not make the grid longer.
    EXPECT_EQ(f->MainGrid->RowCount(), 51);
    // 2.5, 7 and 4 add up to 13.5; a row lost or doubled while moving would show here.
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 13.5);
}

// The customer display shows the total as goods come, then what was received, then the change.
TEST_F(TillWindow, TheCustomerDisplayFollowsTheBill)
{
    // The display is replaced by a pseudo-terminal, so the bytes can be read back.
    TillPty pty;
    ASSERT_TRUE(pty.ok());
    // The port name Com1 is mapped to the path of the terminal, and the display is then set to use
    // Com1.
    WriteClientIni(QStringLiteral("Com1"), pty.path(), QStringLiteral("DevicePorts"));
    WriteClientIni(QStringLiteral("Type"), QStringLiteral("PDVFD220"), QStringLiteral("LineDisplay"));
    WriteClientIni(QStringLiteral("Port"), QStringLiteral("Com1"), QStringLiteral("LineDisplay"));
    WriteClientIni(QStringLiteral("Baud"), QStringLiteral("2400"), QStringLiteral("LineDisplay"));
    WriteClientIni(QStringLiteral("Parity"), QStringLiteral("0"), QStringLiteral("LineDisplay"));
    OpenPosDevices();
    ASSERT_TRUE(PosLineDisplay && PosLineDisplay->IsOpen());
    // A newly opened display gets a first screen. It is read and dropped here, so that it does not
    // mix with the totals.
    pty.read(200); // the blank screen of a new display
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    // Builds what the display gets for an amount: ESC Q A with the figure and a carriage return,
    // then ESC s with the indicator. The till uses 2 for the total, 3 for the money received and 4
    // for the change.
    const auto shown = [](double amount, int indicator) {
        return QByteArray("\x1bQA") + RoundByKindText(3, amount).toLatin1() + "\r\x1bs" + QByteArray::number(indicator);
    };
    const QByteArray total = pty.read();
    // More may be sent around the total while a goods is added, so its presence is enough. For the
    // received amount the bytes must match exactly.
    EXPECT_TRUE(total.contains(shown(2.5, 2))) << total.toHex().toStdString();
    f->money_edit->setText(QStringLiteral("10"));
    f->UpdateReceivedAndChange();
    EXPECT_EQ(pty.read(), shown(10, 3));
    f->tbSaveClick();
    // The display shows the change after the save: 10 less 2.5 is 7.5.
    EXPECT_TRUE(pty.read().contains(shown(7.5, 4)));
    // The devices are closed while the terminal still exists.
    ClosePosDevices();
}

// From the menu command's opener: the till runs modally; the cashier scans, saves and leaves.
TEST_F(TillWindow, TheMenuOpensTheTillAndASaleGoesThrough)
{
    InstallRetailTill();
    EXPECT_TRUE(ycb::bills::HasFamilyOpener(ycb::bills::BillFamily::Retail));
    bool driven = false;
    // The till runs as a modal dialog: the cashier drives it while it is shown.
    const TModalHook previous = CurrentModalHook();
    // The modal loop runs inside NewBillProc, so the hook has to do the whole sale before the call
    // returns.
    ScopedModalHook hook([&](QDialog& d) {
        auto* f = qobject_cast<TfrmBillPosRetail*>(&d);
        // The change-due prompt opens within the save and comes through this hook as well. It is
        // passed to the fixture's hook, which closes it.
        if (!f) {
            previous(d);
            return;
        }
        driven = true;
        scan(*f, QStringLiteral("P001"));
        QTest::keyClick(f, Qt::Key_F10);
        // The save has left an empty bill, so the till closes without asking.
        f->close();
    });
    EXPECT_TRUE(ycb::bills::NewBillProc(nullptr, 117, 1)); // the auto-parts menu item 零售单(POS)
    // Without this the test could pass although no till had opened, if the counts below happened
    // to fit.
    EXPECT_TRUE(driven);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE Draft = 3 AND StageID IS NULL")), 1);
    EXPECT_DOUBLE_EQ(cash(), 2.5);
}

// A new set: its cash and advance receipts are usable at the till as their dialogs show them
// (cash ticked and fixed, the advance receipts ticked), so there is nothing to tick, and the
// cashier's first sale pays in cash and posts.
TEST_F(TillWindow, ANewSetsCashAndAdvanceReceiptsTakeTheFirstSale)
{
    // Makes a second account set with the server's own routine, to see what a new one starts with.
    QString error;
    ASSERT_TRUE(srv->createAccountSet(QStringLiteral("fresh"), QStringLiteral("新账套"), &error)) << error.toStdString();
    {
        auto fresh = store::Db::open(dir.filePath(QStringLiteral("fresh.db")), &error);
        ASSERT_TRUE(fresh);
        // The set is read directly from its file, in a block that closes it again. Cash and the
        // advance receipts have to be the only accounts marked for retail.
        EXPECT_EQ(store::scalar(fresh->handle(),
                                QStringLiteral("SELECT group_concat(SelfID) FROM (SELECT SelfID FROM AAAAAAC WHERE ForRetail = 1 "
                                               "ORDER BY SelfID)"))
                      .toString(),
                  QStringLiteral("0000100003,0000200007"));
    }
    // Brings the fixture's set to the same state as a new one, by taking the bank out of the till.
    db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 0 WHERE SelfID NOT IN ('0000100003', '0000200007')"));
    // The account dialog is opened as the administrator; the cashier comes back below for the
    // sale.
    LoginContext().UserID = QStringLiteral("00000");
    ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    for (const char* subject : {"0000100003", "0000200007"}) {
        const bool cash = QLatin1String(subject) == QLatin1String("0000100003");
        bool shown = false;
        // The dialog is looked at and left by Cancel. For cash the tick is fixed, while for the
        // advance receipts it can be changed, and both are ticked.
        ScopedModalHook hook([&](QDialog& d) {
            auto* retail = d.findChild<QCheckBox*>(QStringLiteral("cbxForRetail"));
            ASSERT_TRUE(retail);
            shown = true;
            EXPECT_EQ(retail->isEnabled(), !cash);
            EXPECT_TRUE(retail->isChecked()) << subject;
            d.findChild<QPushButton*>(QStringLiteral("Cancel_Button"))->click();
        });
        QString newId;
        // False is the expected result, because nothing was changed in the dialog.
        EXPECT_FALSE(EditBasicInfoAccount(QLatin1String(subject), 0, QLatin1Char('M'), 1, {}, newId)) << subject;
        EXPECT_TRUE(shown);
    }
    // Looking at the accounts must not have changed their marks.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAC WHERE ForRetail = 1")), 2);
    ASSERT_EQ(LoginOperator(kCashier, QStringLiteral("pw")), 0);
    LoginContext().UserID = kCashier;
    TfrmBillPosRetail* f = open(117);
    // Both rows are found in the pay grid, above the heading in row 0. Without them the till would
    // refuse to save.
    EXPECT_GT(f->DefaultPayRow, 0);
    EXPECT_GT(f->StoredValuePayRow, 0);
    EXPECT_EQ(f->MultiPayGrid->Cells(0, f->DefaultPayRow), QStringLiteral("现金(X)"));
    scan(*f, QStringLiteral("P001"));
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(f->SavedBillID, 0);
    EXPECT_DOUBLE_EQ(cash(), 2.5);
}

TEST_F(TillWindow, ThePayGridSplitsTheBillOverItsAccounts)
{
    // The grid splits one bill over cash, bank and stored-value card. Cash is what balances: it
    // holds what the other rows leave over, and it is also the part to which the received money
    // and the change refer.
    TfrmBillPosRetail* f = open(117);
    // One row per till account; the stored-value card shows as 储值卡.
    ASSERT_EQ(f->MultiPayGrid->RowCount(), 4);
    EXPECT_EQ(f->MultiPayGrid->Cells(0, 0), QStringLiteral("账户名称"));
    EXPECT_EQ(f->MultiPayGrid->Cells(0, f->FindPayRowByAccount(QStringLiteral("0000100003"))), QStringLiteral("现金(X)"));
    EXPECT_EQ(f->MultiPayGrid->Cells(0, f->StoredValuePayRow), QStringLiteral("储值卡(C)"));
    // An account that is not marked for retail has no row, and the search gives -1.
    EXPECT_EQ(f->FindPayRowByAccount(QStringLiteral("000010000400501")), -1);
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("P001"));
    // With nothing typed, cash takes the whole bill.
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 5);
    // An amount typed into another row lowers the cash row by as much.
    typePay(*f, bank, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 3);
    // Moving money between rows leaves the sum at the amount due: 3 and 2 are still 5.
    EXPECT_DOUBLE_EQ(f->SumPayGrid(), 5);
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = f->SavedBillID;
    ASSERT_GT(id, 0);
    // One money line per paid row, none for the empty card row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1 AND Orientation = 1010").arg(id)), 2);
    // The bank's line holds the 2 typed into its row, and the balances below move by the same
    // parts.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAAAZ WHERE BillID = %1 AND AccountID = '%2'").arg(id).arg(bank)).toDouble(), 2);
    EXPECT_DOUBLE_EQ(cash(), 3);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = '%1'").arg(bank)).toDouble(), 2);
    // The next bill starts with empty rows.
    EXPECT_DOUBLE_EQ(payCell(*f, bank), 0);
    // Opened again, the bill shows what it paid into each account.
    TfrmBillPosRetail* view = open(117, int(id), QLatin1Char('D'), QLatin1Char('I'));
    EXPECT_DOUBLE_EQ(payCell(*view, bank), 2);
    // The view reads the amounts back from the money lines. An account without a line shows an
    // empty cell and not a 0.
    EXPECT_DOUBLE_EQ(payCell(*view, QStringLiteral("0000100003")), 3);
    EXPECT_TRUE(view->MultiPayGrid->Cells(1, view->StoredValuePayRow).isEmpty());
    // The change-due prompt showed the saved bill; a return has its own captions, texts go as passed.
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("实　收：5"))) << prompts[0].toStdString();
    EXPECT_TRUE(prompts[0].contains(QStringLiteral("|找　零：0"))) << prompts[0].toStdString();
    // The prompt is called directly with type 118, to see the captions of a return. An empty first
    // amount is shown as it is.
    ShowChangeDuePrompt(118, QString(), QStringLiteral("3"), QStringLiteral("0"));
    EXPECT_EQ(prompts.last(), QStringLiteral("实　付：|付　款：3|找　零：0"));

    // Split over two accounts, the money handed over pays the cash part: 收款 asks for it, and
    // 10 handed for it gives back 10 − (5 − 2), not 10 − 5.
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("P001"));
    typePay(*f, bank, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->money_edit->text()), 3);
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblChange->text()), 0);
    f->money_edit->setFocus();
    f->money_edit->selectAll();
    // The amount is typed key by key over the selected text, as the cashier does it.
    QTest::keyClicks(f->money_edit, QStringLiteral("10"));
    f->UpdateReceivedAndChange();
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblChange->text()), 7);
    // The balance is noted, because the first sale has already moved the account.
    const double cashBefore = cash();
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(f->SavedBillID, id);
    EXPECT_EQ(prompts.last(), QStringLiteral("实　收：5|收　款：10|找　零：7"));
    // Of the 10 handed over 3 belong to the bill, 7 go back and 2 are on the bank account, so cash
    // rises by 3.
    EXPECT_DOUBLE_EQ(cash() - cashBefore, 3);
    // Money typed, then the bank row takes the whole bill: no cash, no change left over.
    scan(*f, QStringLiteral("P001"));
    f->money_edit->setFocus();
    f->money_edit->selectAll();
    QTest::keyClicks(f->money_edit, QStringLiteral("50"));
    f->UpdateReceivedAndChange();
    // 50 less 2.5 gives 47.5 in change while cash is still to pay the bill.
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblChange->text()), 47.5);
    typePay(*f, bank, QStringLiteral("2.5"));
    // With the bank paying everything no cash is due. The 50 typed before have to go, or the
    // cashier would be told to hand out change for money that was not taken.
    EXPECT_DOUBLE_EQ(ParseFloat(f->money_edit->text()), 0);
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblChange->text()), 0);
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts.last(), QStringLiteral("实　收：2.5|收　款：0|找　零：0"));
    // Still 3 above the noted balance: the sale that the bank paid has not touched cash.
    EXPECT_DOUBLE_EQ(cash() - cashBefore, 3);

    // With option 120 the cash row stays as typed.
    option(120);
    scan(*f, QStringLiteral("P001"));
    // 1 in cash and 0.5 from the bank are less than the 2.5 due, and the till does not fill the
    // gap in the cash row by itself.
    typePay(*f, QStringLiteral("0000100003"), QStringLiteral("1"));
    typePay(*f, bank, QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 1);
}

// 多账户 puts the keys on the first account besides cash (the bank; the card's row needs a
// card): the amount typed there is paid apart and cash takes the rest. Without such an account
// the cashier is told where to make one.
TEST_F(TillWindow, MultiAccountTakesTheKeysOnTheBankRow)
{
    // The window is made active first, since hasFocus() is false in an inactive one.
    TfrmBillPosRetail* f = open(117);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("P001")); // 5 due
    // The button moves the cursor into the amount column of the bank's row, so that the cashier
    // can type at once.
    f->sbMultiPay->click();
    const int bankRow = f->FindPayRowByAccount(bank);
    ASSERT_GT(bankRow, 0);
    EXPECT_TRUE(f->MultiPayGrid->hasFocus());
    EXPECT_EQ(f->MultiPayGrid->Row(), bankRow);
    EXPECT_EQ(f->MultiPayGrid->Col(), 1);
    QTest::keyClicks(f->MultiPayGrid, QStringLiteral("2"));
    // The first key opens an editor in the cell and gives it the focus; Enter must go to that
    // editor, not to the grid.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != f->MultiPayGrid) << "typing opens the cell";
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(payCell(*f, bank), 2);
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 3);
    // 5 less the 2 from the bank leaves 3, in the cash row and in the received amount alike.
    EXPECT_DOUBLE_EQ(ParseFloat(f->money_edit->text()), 3);

    // With the bank taken out of retail and the grid built again, no account besides cash and the
    // card is left.
    db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 0 WHERE SelfID = '%1'").arg(bank));
    f->BuildPayGrid();
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    f->sbMultiPay->click();
    ASSERT_EQ(answers.shown().size(), 1);
    // Only the hint at bank accounts is looked for in the text, not the whole wording.
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("银行账户"))) << answers.shown()[0].text.toStdString();
}

TEST_F(TillWindow, MultiAccountAndTheDrawerNeedTheirSettings)
{
    // The accounts are taken away one after the other. With both gone the message is the one about
    // cash, so cash is checked before the advance receipts.
    TfrmBillPosRetail* f = open(117);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 0 WHERE SelfID = '0000200007'"));
        f->BuildPayGrid();
        f->sbMultiPayClickClick();
        db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 0 WHERE SelfID = '0000100003'"));
        f->BuildPayGrid();
        f->sbMultiPayClickClick();
        ASSERT_EQ(answers.shown().size(), 2);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("预收账款科目已分类或者未设置成零售可用，请检查科目表中的预收账款！"));
        EXPECT_EQ(answers.shown()[1].text, QStringLiteral("现金科目已分类或者未设置成零售可用，请检查科目表中的现金项！"));
    }
    QStringList boxes;
    // Standard message boxes go through the dialog hook, while the program's own message form is
    // answered by ScopedMessageAnswers.
    ScopedModalHook hook([&boxes](QDialog& d) {
        if (auto* m = qobject_cast<QMessageBox*>(&d))
            boxes << m->windowTitle() + QLatin1Char(':') + m->text();
        d.reject();
    });
    f->tbCashBox->click();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("系统提示:你没有手动开钱箱的权限")});
    // The option allows the drawer to be opened by hand.
    option(108);
    f->tbCashBox->click(); // no drawer on this workstation: nothing to say
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(TillWindow, ChecksBeforeSavingRefuseAndStoreNothing)
{
    // The checks that the till makes itself, before it sends the bill. For each case the bill is
    // prepared, one thing is spoilt, and the save must end with the given message, no stored bill
    // and the goods still on the till.
    struct Case {
        const char* what;
        int billType;
        std::function<void(TfrmBillPosRetail&)> arrange;
        const char* caption;
        const char* text; // empty: the bill saves
    };
    const QString bst = QStringLiteral("000010000400503");
    // Makes the 联盟支付 account usable, builds the grid again so that it gets a row, and types an
    // amount there without running the payment.
    const auto withBst = [this, bst](TfrmBillPosRetail& f, const char* amount) {
        db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 1 WHERE SelfID = '%1'").arg(bst));
        f.BuildPayGrid();
        typePay(f, bst, QString::fromLatin1(amount));
    };
    const Case cases[] = {
        {"the card accounts are not usable at the till", 117,
         [this](TfrmBillPosRetail& f) {
             // The pay grid has to be built again after the change, because its rows were made
             // when the till opened.
             db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 0 WHERE SelfID = '0000200007'"));
             f.BuildPayGrid();
         },
         "提示信息", "零售单据必须先配置\"现金和预收账款\"科目为 \"零售可用\"！"},
        {"the administrator as handler", 117, [](TfrmBillPosRetail& f) { f.PersonID = QStringLiteral("00000"); }, "提示信息",
         "管理员不能做经手人，请选择其他人！"},
        {"a sale with an unpaid 联盟支付 amount", 117, [&](TfrmBillPosRetail& f) { withBst(f, "1"); }, "提示信息",
         "联盟支付有金额，但未进行支付操作，本单不能保存！请双击金额进去做退款操作！"},
        {"a return with an unrefunded 联盟支付 amount", 118, [&](TfrmBillPosRetail& f) { withBst(f, "1"); }, "提示信息",
         "联盟支付有金额，但未进行退款操作，本单不能保存！请双击金额进去做退款操作！"},
        {"other accounts 0.011 over the amount due", 117,
         [this](TfrmBillPosRetail& f) { typePay(f, bank, QStringLiteral("2.511")); }, "提示信息",
         "现金之外的账户总额不能大于应收总额!"},
        {"other accounts 0.009 over the amount due pass the check", 117,
         [this](TfrmBillPosRetail& f) {
             // Option 120 keeps cash as typed, so the bank alone makes up the payment: 2.509 for
             // 2.5. Together with the case before it the limit lies between 0.009 and 0.011 over
             // the amount due.
             option(120);
             typePay(f, QStringLiteral("0000100003"), QStringLiteral("0"));
             typePay(f, bank, QStringLiteral("2.509"));
         },
         "", ""},
        {"a negative amount", 117, [this](TfrmBillPosRetail& f) { typePay(f, bank, QStringLiteral("-1")); },
         "提示信息", "输入金额不能为负数!"},
        {"less paid than due", 117,
         [this](TfrmBillPosRetail& f) {
             // Cash is typed as 1 and stays there; nothing brings it up to the 2.5 due.
             option(120);
             typePay(f, QStringLiteral("0000100003"), QStringLiteral("1"));
         },
         "提示信息", "收款不足,请收款!"},
        {"no buyer", 117, [](TfrmBillPosRetail& f) { f.ClientID.clear(); }, "错误", "必须输入往来单位!"},
        {"no warehouse", 117, [](TfrmBillPosRetail& f) { f.StockID.clear(); }, "错误", "必须输入仓库!"},
        {"no handler in the retail save mode", 117, [](TfrmBillPosRetail& f) { f.PersonID.clear(); }, "错误", "必须输入经手人!"},
        {"a bad bill date", 117, [](TfrmBillPosRetail& f) { f.edtBillDate->setText(QStringLiteral("2026-13-45")); }, "错误",
         "输入日期错误！"},
        {"paid more than the bill with option 119", 117,
         [this](TfrmBillPosRetail& f) {
             // Option 119 wants the payment to match the bill. 2.51 in cash for 2.5 would be fine
             // without it as money to give change from.
             option(119);
             option(120);
             typePay(f, QStringLiteral("0000100003"), QStringLiteral("2.51"));
         },
         "错误", "收款金额必须等于零售金额!"},
        {"a goods line with quantity 0", 117, [](TfrmBillPosRetail& f) { f.setCell(17, 1, QStringLiteral("0")); }, "错误",
         "第 1 行录入错误!"},
        {"a goods line without a price", 117, [](TfrmBillPosRetail& f) { f.setCell(20, 1, QStringLiteral("0")); }, "错误",
         "第 1 行单价录入错误,系统配置为不允许零单价!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before each case, and the difference must be 0.
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK"));
        TfrmBillPosRetail* f = open(c.billType);
        scan(*f, QStringLiteral("P001"));
        c.arrange(*f);
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        if (!*c.text) {
            // The case that passes calls the check alone, without saving. False means that nothing
            // was found wrong.
            EXPECT_FALSE(f->ValidateRetailBill(QLatin1Char('A')));
            EXPECT_TRUE(answers.shown().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        } else {
            f->tbSaveClick();
            ASSERT_FALSE(answers.shown().isEmpty());
            // Only the first message is compared; a second answer stands ready in case another one
            // follows.
            EXPECT_EQ(answers.shown()[0].caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(answers.shown()[0].text, QString::fromUtf8(c.text));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), before);
            EXPECT_EQ(f->Rows[1].SelfID, water);
            // The till has to stay in its editing mode, so that the cashier can correct the bill.
            EXPECT_EQ(f->EditMode, QLatin1Char('E'));
        }
        EXPECT_FALSE(f->Saving);
        // The options of one case would change the next, so they are switched off here and not
        // just in TearDown.
        for (int n : options)
            SetSysOption(n, false);
        // The accounts go back to what the fixture set up, including the one that withBst opened.
        db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 1 WHERE SelfID IN ('0000100003', '0000200007');"
                                "UPDATE AAAAAAC SET ForRetail = 0 WHERE SelfID = '000010000400503'"));
    }
}

TEST_F(TillWindow, SaveModesPostASalesBillOrKeepItsDraft)
{
    // Posting a sales bill needs rights that a plain cashier does not have.
    grantSalesRights();
    db->exec(QStringLiteral("UPDATE AAAAAFT SET IntoPrice = 1")); // issues take a cost
    // What is left of the water over all its stock records. Nothing is there at the start, so
    // sales take it below 0.
    const auto stock = [this] {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1'").arg(water)).toDouble();
    };
    // Mode 1: the sales bill is posted (stock and money move once) and the retail copy sits beside it.
    param(QStringLiteral("RETAIL_SAVE_OPTION"), QStringLiteral("1"));
    int changes = 0, kind = 0;
    TfrmBillPosRetail* f = open(117);
    // Notes how often and with which kind a save is reported to the window's owner.
    f->OnChange = [&](TfrmBillPosRetail*, int, int saveKind, int) {
        ++changes;
        kind = saveKind;
    };
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("P001"));
    {
        ScopedMessageAnswers none;
        f->tbSaveClick();
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    // The sales bill is in a table of its own, with type 115 for the sale. 0 stands for none.
    const qint64 sales = scalar(QStringLiteral("SELECT IFNULL(MAX(BillID), 0) FROM AAAAABG WHERE BillType = 115")).toLongLong();
    ASSERT_GT(sales, 0);
    // The two bills point at each other: BackBillID leads from the sales bill to the retail copy,
    // and BakBillID leads back.
    const qint64 copy = scalar(QStringLiteral("SELECT BackBillID FROM AAAAABG WHERE BillID = %1").arg(sales)).toLongLong();
    ASSERT_GT(copy, 0);
    EXPECT_EQ(f->SavedBillID, copy);
    // Draft -100 marks the retail copy beside a posted sales bill, in place of the 3 of a retail
    // bill that stands by itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft || '/' || BakBillID || '/' || BillType FROM AAAAABK WHERE BillID = %1 AND StageID IS NULL").arg(copy)).toString(),
              QStringLiteral("-100/%1/117").arg(sales));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1 AND Orientation = 1001").arg(copy)), 2);
    // Two pieces and 5 in cash, once each. If the copy were booked as well, the figures would be
    // doubled.
    EXPECT_DOUBLE_EQ(stock(), -2);
    EXPECT_DOUBLE_EQ(cash(), 5);
    EXPECT_EQ(changes, 1);
    // The kind reported is the number of the save mode.
    EXPECT_EQ(kind, 1);

    // Without the posting right nothing is stored.
    grantSalesRights(false);
    scan(*f, QStringLiteral("P001"));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSaveClick();
        EXPECT_FALSE(answers.shown().isEmpty());
    }
    // The sales bill from before is still the only one, and the refused goods stay on the till.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 115")), 1);
    EXPECT_EQ(f->Rows[1].SelfID, water);
    grantSalesRights();

    // Mode 2: a sales-bill draft; no stock moves, no retail bill, no change callback.
    param(QStringLiteral("RETAIL_SAVE_OPTION"), QStringLiteral("2"));
    option(97);
    // The save mode is changed before this window opens, and it gets the same callback, so the
    // counter goes on from 1.
    TfrmBillPosRetail* d = open(117);
    d->OnChange = f->OnChange;
    scan(*d, QStringLiteral("P001"));
    {
        ScopedMessageAnswers none;
        // SaveRetailBill is called directly, because its result names the way in which the bill
        // was kept: 2 is the draft.
        EXPECT_EQ(d->SaveRetailBill(), 2);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = %1 AND BillType = 115").arg(d->SavedBillID)).toInt(), 1);
    // Stock, cash, retail bills and the counter are all where mode 1 left them.
    EXPECT_DOUBLE_EQ(stock(), -2);
    EXPECT_DOUBLE_EQ(cash(), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(TillWindow, TheReceiptIsFilledFromTheTillAndPrintsAfterSaving)
{
    // Three decimals for amounts on the receipt, and a number of copies of 0, which the printer
    // has to turn into one.
    WriteClientIni(QStringLiteral("RETAIL_PosPrInter_SumTo_Zero"), QStringLiteral("3"), QStringLiteral("RetailConfig"));
    WriteClientIni(QStringLiteral("RETAIL_PosPrintDeal"), QStringLiteral("0"), QStringLiteral("RetailConfig"));
    // The template is looked for in the report directory under the home directory, and its name is
    // the caption of the bill.
    QDir(dir.path()).mkpath(QStringLiteral("report"));
    QFile tpl(QDir(dir.path()).filePath(QStringLiteral("report/零售单.txt")));
    ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
    // The first letters of a line tell where it goes: #H to the head, #D once per goods row and #F
    // to the foot. ToDeviceText gives the file the encoding that the printer code reads.
    tpl.write(ToDeviceText(QStringLiteral("#H单号:;[BillNumber]\n#D[LineNO];[LongName]  ;[Quantity];[PreferPrice]\n"
                                          "#F优惠:;[BillPreferential]\n#F现金:;[PAY_XJ]\n")));
    tpl.close();
    TfrmBillPosRetail* f = open(117);
    f->edtBillNumber->setText(QStringLiteral("LS-9"));
    scan(*f, QStringLiteral("P001"));
    // 0.5 is taken off by hand. Filling the cash row again makes it follow: 2.5 less 0.5 is 2.000
    // on the receipt.
    f->edtRasureChiao->setText(QStringLiteral("0.5"));
    f->FillDefaultPayRow(true);
    EXPECT_TRUE(f->ReceiptTemplatePath().endsWith(QStringLiteral("/report/零售单.txt")));
    {
        TClientDataSet rows;
        TPosPrinter printer;
        // Filling the printer's variables and building the lines are separate steps, so the text
        // can be checked without a printer.
        f->FillReceipt(printer, rows, 1);
        EXPECT_EQ(printer.Copies, 1); // 0 copies print one
        QStringList lines;
        ASSERT_TRUE(printer.BuildReceipt(f->ReceiptTemplatePath(), lines));
        const QString text = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("LS-9"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("矿泉水"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1.000"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("优惠:0.500"))) << text.toStdString(); // the rounding counts as discount
        EXPECT_TRUE(text.contains(QStringLiteral("现金:2.000"))) << text.toStdString();
    }
    // The return has a template name of its own, derived from its caption. The file need not exist
    // for that.
    TfrmBillPosRetail* back = open(118);
    EXPECT_TRUE(back->ReceiptTemplatePath().endsWith(QStringLiteral("/report/零售退货单.txt")));

    // F12 with driver printing chosen prints nothing and says so; Alt+Q switches printing after saving.
    QStringList boxes;
    {
        ScopedModalHook hook([&boxes](QDialog& d) {
            if (auto* m = qobject_cast<QMessageBox*>(&d))
                boxes << m->text();
            d.reject();
        });
        QTest::keyClick(f, Qt::Key_F12);
    }
    EXPECT_EQ(boxes, QStringList{QStringLiteral("当前选择的是驱动打印！")});
    // Alt+Q flips option 109, which the program keeps, and the panel shows the new state.
    QTest::keyClick(f, Qt::Key_Q, Qt::AltModifier);
    // The key changed the option without option(), so it is added to the list by hand; otherwise
    // it would stay on for later tests.
    options << 109;
    EXPECT_TRUE(SysOption(109));
    EXPECT_EQ(f->pnlPrintState->text(), QStringLiteral("打印"));

    // Saved with printing on, the receipt goes to the port printer.
    TillPty pty;
    ASSERT_TRUE(pty.ok());
    // The printer port is mapped to the pseudo-terminal, and printer type 1 is the one that writes
    // to the port.
    WriteClientIni(QStringLiteral("LPT1"), pty.path(), QStringLiteral("DevicePorts"));
    WriteClientIni(QStringLiteral("RETAIL_PrInterType"), QStringLiteral("1"), QStringLiteral("RetailConfig"));
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_GT(f->SavedBillID, 0);
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    // The print thread may take a while on a loaded machine; read until the receipt is whole.
    QByteArray job;
    QElapsedTimer waited;
    waited.start();
    QString printed;
    // The receipt may arrive in several pieces, so they are collected and decoded as a whole. A
    // character cut in two by one read is complete after the next.
    while (waited.elapsed() < 20000 && !(printed.contains(QStringLiteral("矿泉水")) && printed.contains(QStringLiteral("LS-9")))) {
        job += pty.read(500);
        printed = FromDeviceText(job);
    }
    EXPECT_TRUE(printed.contains(QStringLiteral("矿泉水"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("LS-9"))) << printed.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1 AND Orientation = 1011").arg(f->SavedBillID)), 1);
    // The terminal goes away at the end of the test, so a print job still running must be finished
    // first.
    EXPECT_TRUE(QTest::qWaitFor([] { return TPrintThread::RunningJobs() == 0; }, 20000));
}

// Driver printing (the default printer kind): the print command runs the print menu at once in
// its default style, handing it the bill head as the till shows it.
TEST_F(TillWindow, DriverPrintingHandsTheBillHeadToThePrintMenu)
{
    // Nothing is set up for the port printer, so the till takes the way through the print menu.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("P001"));
    // The blanks around the text are there to be trimmed; the data below must hold the summary
    // without them.
    f->comment_edit->setText(QStringLiteral("  门店自提 "));
    // A small style of the till's bill, so that the default style prints without a designer.
    QDir().mkpath(GetPrintExePath() + QStringLiteral("Report"));
    QFile style(GetPrintExePath() + QStringLiteral("Report/") + PrintBaseCaption(f->windowTitle()) + QStringLiteral("(1).APT"));
    ASSERT_TRUE(style.open(QIODevice::WriteOnly));
    // A list style with two lines that read from the data set of the bill head. The names in it
    // have to match the ones the till hands over.
    style.write(R"({"format": "ycb-report", "version": 1,
 "page": {"width": 80, "height": 120, "landscape": false, "marginLeft": 2, "marginTop": 2, "marginRight": 2, "marginBottom": 2},
 "style": {"kind": "list", "pageHead": 0, "detail": 1, "reportFoot": -1, "pageFoot": -1, "detailTable": "零售单头"},
 "lines": [
  {"height": 10, "cells": [{"text": "=\"应收 \" & 零售单头.应收金额", "size": 9}]},
  {"height": 10, "cells": [{"text": "=零售单头.摘要", "size": 9}]}
 ]})");
    style.close();
    int printed = 0;
    // The report is counted instead of being sent to a printer. The hook before it is kept and put
    // back right after the print.
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport&) { ++printed; });
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbPrintClick();
    }
    SetReportOutputHook(previous);
    ASSERT_TRUE(f->PrintPopupMenu);
    const std::vector<TPrintDataSet>& sets = f->PrintPopupMenu->PrintDataSets;
    ASSERT_FALSE(sets.empty());
    // The first data set is the head, and the styles address it by this name.
    EXPECT_EQ(sets[0].Name, QStringLiteral("零售单头"));
    const TPrintTable& head = *sets[0].DataSet;
    ASSERT_EQ(head.RecordCount(), 1);
    // The values are compared with the labels of the till, so the printout and the screen cannot
    // differ.
    EXPECT_DOUBLE_EQ(head.Value(0, head.FieldIndex(QStringLiteral("合计数量"))).toDouble(), ParseFloat(f->lblQuantity->text()));
    EXPECT_DOUBLE_EQ(head.Value(0, head.FieldIndex(QStringLiteral("应收金额"))).toDouble(), ParseFloat(f->lblSumTo->text()));
    EXPECT_GT(ParseFloat(f->lblSumTo->text()), 0);
    EXPECT_EQ(head.Value(0, head.FieldIndex(QStringLiteral("摘要"))).toString(), QStringLiteral("门店自提"));
    EXPECT_LT(head.FieldIndex(QStringLiteral("卡上期余额")), 0) << "no stored-value card on the bill";
    EXPECT_EQ(printed, 1);
    QFile::remove(style.fileName());
    // The menu under 打印 ends with the port printer's two entries.
    QStringList entries;
    for (QAction* a : f->PrintPopupMenu->actions())
        if (!a->isSeparator())
            entries << a->text();
    // The other entries come from the print framework; only the last two are the till's own.
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries.mid(entries.size() - 2), (QStringList{QStringLiteral("端口打印(F12)"), QStringLiteral("端口打印设计")}));
    EXPECT_EQ(f->tbPrint->menu(), f->PrintPopupMenu);
}

TEST_F(TillWindow, ANumberAlreadyKeptAsksForANewOne)
{
    // The number is typed and saved once, so that it is taken for the cases below.
    TfrmBillPosRetail* f = open(117);
    f->edtBillNumber->setText(QStringLiteral("LS-1"));
    scan(*f, QStringLiteral("P001"));
    f->tbSaveClick();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE Number = 'LS-1'")), 1);
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        qint64 kept; // bills with the number afterwards
        bool newNumber;
    };
    // No comes last, because it is the answer that stores a second bill under the number and so
    // changes the count.
    const Case cases[] = {
        {"Cancel stores nothing", QMessageBox::Cancel, 1, false},
        {"Yes draws a new number and stores nothing yet", QMessageBox::Yes, 1, true},
        {"No keeps the number", QMessageBox::No, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->edtBillNumber->setText(QStringLiteral("LS-1"));
        scan(*f, QStringLiteral("P001"));
        QStringList asked;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                asked << m->text();
                // The box is ended with the answer of the case, without searching for its button.
                m->done(c.answer);
            }
        });
        // The same till saves in each case. Cancel and Yes keep the goods on it, which is why a
        // new bill is begun at the end of the loop.
        f->tbSaveClick();
        EXPECT_EQ(asked, QStringList{QStringLiteral("在已过账的单据中已经有此单据编号，是否重新产生新编号？")});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE Number = 'LS-1'")), c.kept);
        if (c.newNumber)
            EXPECT_NE(f->edtBillNumber->text(), QStringLiteral("LS-1"));
        if (c.kept == 1)
            EXPECT_EQ(f->Rows[1].SelfID, water);
        f->InitBill(117, 0, QLatin1Char('B'), false);
    }
    // With option 37 a bill dated off the login date asks; Cancel takes the login date.
    option(37);
    f->edtBillNumber->setText(QStringLiteral("LS-2"));
    // Yesterday differs from the login date on any day the test runs.
    f->edtBillDate->setText(QDate::currentDate().addDays(-1).toString(Qt::ISODate));
    scan(*f, QStringLiteral("P001"));
    QStringList asked;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* m = qobject_cast<QMessageBox*>(&d)) {
            asked << m->text();
            m->done(QMessageBox::Cancel);
        }
    });
    f->tbSaveClick();
    EXPECT_EQ(asked, QStringList{QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？")});
    // After Cancel the date box holds the business date and nothing is stored, so the cashier can
    // look at the bill and save again.
    EXPECT_EQ(f->edtBillDate->text(), GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE Number = 'LS-2'")), 0);
}

TEST_F(TillWindow, PricesBelowTheMinimumOrThePurchasePriceAreCaught)
{
    // The goods sells for 2.5, and a minimum price or a purchase price of 3 puts that below the
    // limit. Options decide what follows: 87 refuses and 86 asks about the minimum, while 16
    // refuses and 61 asks about the purchase price.
    struct Case {
        const char* what;
        QList<int> options;
        const char* column; // of the goods (2.50 at the till), set to 3
        QMessageBox::StandardButton boxAnswer; // for the standard box, when one shows
        // The minimum price is asked in a standard box and the purchase price in the program's own
        // message form, so the two are expected separately.
        const char* boxText;                   // its start; empty: none
        const char* messageText;               // the message form's start; empty: none
        bool saved;
    };
    const Case cases[] = {
        {"below the minimum, refused with option 87", {87}, "MinPrice", QMessageBox::Ok, "商品售价低于设定的最低售价", "", false},
        {"below the minimum, confirmed with option 86", {86}, "MinPrice", QMessageBox::Ok, "商品售价低于设定的最低售价", "", true},
        {"below the minimum, cancelled with option 86", {86}, "MinPrice", QMessageBox::Cancel, "商品售价低于设定的最低售价", "", false},
        {"below the purchase price with option 16", {86, 16}, "IntoPrice", QMessageBox::Ok, "", "商品编号：P001；商品全名：矿泉水\r售价低于进价，不允许过账！", false},
        {"below the purchase price asked with option 61", {86, 61}, "IntoPrice", QMessageBox::Ok, "", "商品编号：P001；商品全名：矿泉水\r售价低于进价，是否继续过账?", true},
        {"a price above both passes", {87, 16}, "", QMessageBox::Ok, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n : c.options)
            option(n);
        // The column is part of the statement and comes from the table above. An empty one leaves
        // both limits at 0.
        if (*c.column)
            db->exec(QStringLiteral("UPDATE AAAAAFT SET %1 = 3 WHERE SelfID = '%2'").arg(QLatin1String(c.column), water));
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK"));
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        QStringList boxes;
        // The prompt after a successful save comes through this hook too and is accepted, so that
        // the save can end.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                boxes << m->text();
                m->done(c.boxAnswer);
            } else if (auto* p = qobject_cast<TfrmBillRetailMoneyBox*>(&d)) {
                p->accept();
            }
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSaveClick();
        // For a case without a box the list must be empty, so a question too many fails just as a
        // missing one does.
        if (*c.boxText) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8(c.boxText))) << boxes[0].toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        }
        if (*c.messageText) {
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_TRUE(answers.shown()[0].text.startsWith(QString::fromUtf8(c.messageText))) << answers.shown()[0].text.toStdString();
        } else {
            EXPECT_TRUE(answers.shown().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), before + (c.saved ? 1 : 0));
        // Options and limits are taken back after each case, since the next one sets up its own.
        for (int n : options)
            SetSysOption(n, false);
        db->exec(QStringLiteral("UPDATE AAAAAFT SET MinPrice = 0, IntoPrice = 0"));
    }
}

TEST_F(TillWindow, APharmacySellsPrescriptionGoodsOnlyFromAPrescription)
{
    // The industry code belongs to the whole program and is not reset by the fixture, so it is
    // kept and restored here.
    const QString saved = AppInfo().IndustryCode;
    db->exec(QStringLiteral("UPDATE AAAAAFT SET IsRecipeSale = 1 WHERE SelfID = '%1'").arg(water));
    // The other profile runs first and stores the single bill. The pharmacy must not add a second
    // one, so the expected count is 1 both times.
    for (const char* profile : {"QX", "YY"}) {
        AppInfo().IndustryCode = QLatin1String(profile);
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSaveClick();
        const bool pharmacy = AppInfo().IndustryCode == QLatin1String("YY");
        // The refusal names the row and says that the goods has to come from a prescription.
        EXPECT_EQ(answers.texts(), pharmacy ? QStringList{QStringLiteral("第 1 行录入错误,该商品配置为必须从处方单选入!")} : QStringList())
            << profile;
        // The other profiles sell it (the one bill); the pharmacy refuses it and stores nothing.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 1) << profile;
    }
    AppInfo().IndustryCode = saved;
}

TEST_F(TillWindow, APharmacySellsRealNameGoodsOnlyRegistered)
{
    // Two things come together for the register to be required: the pharmacy profile with option
    // 206, and goods marked as real-name.
    const QString saved = AppInfo().IndustryCode;
    AppInfo().IndustryCode = QStringLiteral("YY");
    option(206);
    db->exec(QStringLiteral("UPDATE AAAAAFT SET IsRealName = 1 WHERE SelfID = '%1'").arg(water));
    TfrmBillPosRetail* f = open(117);
    // The plain goods takes row 1, so the message about row 2 shows that the right line is named.
    scan(*f, QStringLiteral("01234")); // not a real-name goods
    {
        // Scanned, the real-name goods opens its register at once, as an added row does; the
        // cashier closes it empty here.
        QStringList opened;
        ScopedModalHook hook([&opened](QDialog& d) {
            opened << QString::fromLatin1(d.metaObject()->className());
            d.reject();
        });
        scan(*f, QStringLiteral("P001"));
        EXPECT_EQ(opened.size(), 1) << opened.join(QLatin1Char('|')).toStdString();
    }
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // The register was closed empty above, so the save has to refuse the bill.
        f->tbSaveClick();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("第 2 行录入错误,该商品配置为必须录入实名登记，购药人和证件号不能为空!"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 0);
    }
    // The register holds the buyer and the ID card number.
    f->Rows[2].LineFields[0] = QStringLiteral("张三");
    f->Rows[2].LineFields[1] = QStringLiteral("110101199001011234");
    ScopedMessageAnswers none;
    // With the fields filled the same bill goes through without another question.
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), 1);
    AppInfo().IndustryCode = saved;
}

TEST_F(TillWindow, AStoredValueCardTakesWhatItHoldsWithOption113)
{
    // The card is not read in this test. Its state is set on the till by hand, which leaves just
    // the split of the amount to be checked.
    TfrmBillPosRetail* f = open(117);
    f->edtBillNumber->clear();
    // 20 × 2.5 makes 50, more than the 30 available on the card.
    for (int i = 0; i < 20; ++i)
        scan(*f, QStringLiteral("P001")); // 50 due
    ASSERT_DOUBLE_EQ(ParseFloat(f->lblFactSumTo->text()), 50);
    f->StoredValueCard = true;
    // The card can give 30. With option 113 the till offers to take that and puts the remaining 20
    // on cash.
    f->AvailableStoredValue = 30;
    struct Case {
        const char* what;
        bool option113;
        const char* answer;
        double card, cash;
    };
    const Case cases[] = {
        {"without option 113 the card is asked for all", false, "myok", 50, 0},
        {"with option 113 the card gives what it holds, cash the rest", true, "myok", 30, 20},
        {"cancelled, the card is asked for all", true, "mycancel", 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly and not through option(), as it goes on and off between the cases. It is
        // switched off after the loop.
        SetSysOption(113, c.option113);
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        f->sbMultiPayClickClick();
        // The question belongs to option 113; without it the full 50 are put on the card and
        // nothing is asked.
        EXPECT_EQ(answers.shown().size(), c.option113 ? 1 : 0);
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000200007")), c.card);
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), c.cash);
    }
    SetSysOption(113, false);
    // Without a card on the bill the card row stays empty.
    f->StoredValueCard = false;
    f->sbMultiPayClickClick();
    // The button works without a card as well and gives the whole amount to cash.
    EXPECT_TRUE(f->MultiPayGrid->Cells(1, f->StoredValuePayRow).isEmpty());
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 50);
}

TEST_F(TillWindow, APostedReturnWithoutACostAsksForOne)
{
    // In save mode 1 a return is posted and brings goods back into stock, and the stock needs a
    // cost for them. The water has none, so the till asks.
    grantSalesRights();
    param(QStringLiteral("RETAIL_SAVE_OPTION"), QStringLiteral("1"));
    // The cancelled case comes first, so that no posted return exists when the second one is
    // counted.
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "a cost typed" : "cancelled");
        TfrmBillPosRetail* f = open(118);
        scan(*f, QStringLiteral("P001"));
        QString prompt;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* box = qobject_cast<TfrmEditInputBox*>(&d)) {
                prompt = box->windowTitle();
                // The 2 is typed in both cases; when the box is left by Cancel it must not be
                // used.
                box->Edit1->setText(QStringLiteral("2"));
                if (confirmed)
                    box->ok_button->click();
                else
                    box->reject();
            } else if (auto* p = qobject_cast<TfrmBillRetailMoneyBox*>(&d)) {
                p->accept();
            }
        });
        ScopedMessageAnswers none;
        f->tbSaveClick();
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompt, QStringLiteral("请输入成本价"));
        // Type 116 is the sales return behind the till's 118, and BackBillID above 0 means that
        // its retail copy exists.
        const qint64 posted = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 116 AND BackBillID > 0"));
        EXPECT_EQ(posted, confirmed ? 1 : 0);
        if (confirmed) {
            // The returned piece is in stock, once.
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1'").arg(water)).toDouble(), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE BillType = 118 AND Draft = -100")), 1);
        } else {
            EXPECT_EQ(f->Rows[1].SelfID, water);
        }
    }
}

TEST_F(TillWindow, SaleQuantityLimitsHoldPerBillAndPerDay)
{
    option(63);
    // At most 2 on one bill and 3 on one day for the water, whoever the buyer is.
    db->exec(QStringLiteral("INSERT INTO SRV_SaleQtyLimit(BillKind, WareID, ClientID, BillLimitQty, DayLimitQty) VALUES(0, '%1', '', 2, 3)").arg(water));
    struct Case {
        const char* what;
        int scans;
        const char* text; // empty: saved
    };
    // The cases build on each other. Three on one bill are refused, two are sold, two more would
    // make four that day and are refused, and one more makes exactly three and is allowed.
    const Case cases[] = {
        {"three on one bill", 3, "第 1 行错误,该商品使用了销售限量控制, 超过了每单限量!"},
        {"two on one bill", 2, ""},
        {"two more the same day", 2, "第 1 行错误,该商品使用了销售限量控制, 超过了每日限量!"},
        {"one more the same day", 1, ""},
    };
    TfrmBillPosRetail* f = open(117);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK"));
        for (int i = 0; i < c.scans; ++i)
            scan(*f, QStringLiteral("P001"));
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSaveClick();
        if (*c.text) {
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].text, QString::fromUtf8(c.text));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), before);
            // The refused goods are still on the till, so a new bill is begun before the next
            // case.
            f->InitBill(117, 0, QLatin1Char('B'), false);
        } else {
            EXPECT_TRUE(answers.shown().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK")), before + 1);
        }
    }
}

TEST_F(TillWindow, AnOnlinePaymentThatFailsLeavesThePayGrid)
{
    // Makes the two mobile-pay accounts usable before the till opens, so that they have rows in
    // the grid.
    db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 1 WHERE SelfID IN ('000010000400501', '000010000400502')"));
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    for (const char* account : {"000010000400501", "000010000400502"}) {
        SCOPED_TRACE(account);
        QStringList shown;
        // A payment dialog is closed without paying; the class is noted to show that it came up.
        ScopedModalHook hook([&shown](QDialog& d) {
            shown << QString::fromLatin1(d.metaObject()->className());
            d.reject();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        f->OnlinePayClick(QString::fromLatin1(account));
        // Either the dialog opens or a message explains why it cannot. Which one depends on the
        // service, and one of them has to come.
        EXPECT_FALSE(shown.isEmpty() && answers.shown().isEmpty()); // the payment dialog or its message came up
        EXPECT_DOUBLE_EQ(payCell(*f, QString::fromLatin1(account)), 0);
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 2.5);
        // The goods are not fixed, because no payment was made. A till locked at this point could
        // not be used any further.
        EXPECT_FALSE(f->LockGoodsAfterPayment());
    }
    // A pay number on the bill fixes the goods.
    f->NetPayNumber = QStringLiteral("P123");
    // The lock follows the pay number. It is set by hand here, so that no service is needed for a
    // payment that worked.
    EXPECT_TRUE(f->LockGoodsAfterPayment());
    EXPECT_FALSE(f->EditName->isEnabled());
}

// The union bar-code payment runs against the simulated pay library: it charges what its row
// holds, fixes the goods, and its refund gives the amount back to the cash row.
TEST_F(TillWindow, TheUnionPaymentAndItsRefund)
{
    // The simulated library answers payments and refunds by itself, so the test runs without a
    // network.
    ycb::SetBarcodePayLibrary(ycb::CreateSimulatedBarcodePayLibrary());
    // Takes the library out again when the test ends, also when an ASSERT leaves it early.
    struct Restore {
        ~Restore() { ycb::SetBarcodePayLibrary(nullptr); }
    } restore;
    const QString union_ = QStringLiteral("000010000400503");
    db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 1 WHERE SelfID = '000010000400503'"));
    TfrmBillPosRetail* f = open(117);
    f->edtBillNumber->setText(QStringLiteral("LS-88"));
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("P001"));
    // Paid with an amount already in its row, that amount is charged, not the whole bill.
    typePay(*f, union_, QStringLiteral("2"));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->MultiPayGrid->SetRow(f->FindPayRowByAccount(union_));
        // A double-click on the row of the service starts its payment; the handler is called as
        // the grid would call it.
        f->MultiPayGrid->OnDblClick(f->MultiPayGrid);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(answers.shown()[0].text.startsWith(QStringLiteral("订单支付成功:W")));
    }
    // Two are charged on the union account, and the other 3 stay in cash.
    EXPECT_DOUBLE_EQ(payCell(*f, union_), 2);
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 3);
    const QString payNumber = f->NetPayNumber;
    ASSERT_TRUE(payNumber.startsWith(QLatin1Char('W')));
    // The pay number is also written into the summary, where it can be read later without looking
    // into the field.
    EXPECT_EQ(f->comment_edit->text(), QStringLiteral("支付单号：") + payNumber);
    EXPECT_FALSE(f->EditName->isEnabled());
    EXPECT_TRUE(f->MainGrid->ReadOnly());
    // The paid amount can not be changed in its row; the cash row stays editable.
    const auto amountEditable = [f](const QString& account) {
        f->MultiPayGrid->SetRow(f->FindPayRowByAccount(account));
        return !f->MultiPayGrid->GridCol(1)->ReadOnly();
    };
    EXPECT_FALSE(amountEditable(union_));
    EXPECT_TRUE(amountEditable(QStringLiteral("0000100003")));
    EXPECT_FALSE(amountEditable(QStringLiteral("0000200007"))); // no card on the bill
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 3);

    // The refund returns the union amount to cash and frees the goods.
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // The refund is a command of its own and works with the pay number on the bill, not with
        // the selected row.
        f->tbBstRefund->trigger();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("支付单号:") + payNumber + QStringLiteral(" 退款成功！"));
    }
    EXPECT_TRUE(f->NetPayNumber.isEmpty());
    // The summary keeps the number and adds that it was refunded, while the field with the number
    // is cleared.
    EXPECT_EQ(f->comment_edit->text(), QStringLiteral("支付单号：") + payNumber + QStringLiteral(" 已退款"));
    EXPECT_DOUBLE_EQ(payCell(*f, union_), 0);
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 5);
    EXPECT_FALSE(f->MainGrid->ReadOnly());
    EXPECT_TRUE(f->EditName->isEnabled());
    EXPECT_TRUE(amountEditable(union_));
    // Without a pay number the refund does nothing; with one but no amount it says so.
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbBstRefund->trigger();
        EXPECT_TRUE(answers.shown().isEmpty());
        // The number is put back by hand while the row holds 0, which is a bill with nothing to
        // refund.
        f->NetPayNumber = payNumber;
        f->tbBstRefund->trigger();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("已支付金额为0，请检查后重试!"));
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 5);
        f->NetPayNumber.clear();
        // Run once more after the number is cleared, so that the goods can be changed again.
        f->LockGoodsAfterPayment();
    }

    // With an empty row the whole amount due is charged, and the saved bill keeps the pay number
    // and a money line on the union account.
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // The row of the account is empty now, so the command takes the whole amount of 5 and
        // leaves no cash.
        f->tbBstPay->trigger();
        ASSERT_EQ(answers.shown().size(), 1);
    }
    EXPECT_DOUBLE_EQ(payCell(*f, union_), 5);
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 0);
    const QString kept = f->NetPayNumber;
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = f->SavedBillID;
    ASSERT_GT(id, 0);
    // The number has to be on the stored bill, since a later refund starts from there.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NetPayNumber FROM AAAAABK WHERE BillID = %1").arg(id)).toString(), kept);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAAAZ WHERE BillID = %1 AND AccountID = '%2'").arg(id).arg(union_)).toDouble(), 5);

    // Refunded on a parked bill (the kept bill stands in for one), the stored bill forgets the
    // pay number, so opening it again offers no second refund.
    db->exec(QStringLiteral("UPDATE AAAAABK SET Draft = 4 WHERE BillID = %1").arg(id));
    // B and E open the bill for editing with its payment, as taking up a parked bill would.
    TfrmBillPosRetail* parked = open(117, int(id), QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_EQ(parked->NetPayNumber, kept);
    ASSERT_DOUBLE_EQ(payCell(*parked, union_), 5);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        parked->tbBstRefund->trigger();
        ASSERT_EQ(answers.shown().size(), 1);
    }
    // The refund also has to reach the database. If only the window forgot the number, opening the
    // bill again would bring it back.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NetPayNumber FROM AAAAABK WHERE BillID = %1").arg(id)).toString().isEmpty());
    // The stored summary is the one on the till with the fixed words for retail in front.
    EXPECT_EQ(scalar(QStringLiteral("SELECT summary FROM AAAAABK WHERE BillID = %1").arg(id)).toString(),
              QStringLiteral("零售业务：") + parked->comment_edit->text());
    EXPECT_TRUE(parked->comment_edit->text().endsWith(QStringLiteral(" 已退款")));
    TfrmBillPosRetail* again = open(117, int(id), QLatin1Char('B'), QLatin1Char('E'));
    EXPECT_TRUE(again->NetPayNumber.isEmpty());
}

// The KanLin and QingKa dialogs answer through the test hook as their service would have them
// answer: paid, refunded or nothing done. A return opens them for refunds only.
TEST_F(TillWindow, KanLinAndQingKaPaymentsFillTheirRows)
{
    db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 1 WHERE SelfID IN ('000010000400506', '000010000400507')"));
    // The two services need an address and an identification before their dialogs open; the test
    // after this one shows what happens without them. The hook answers before anything is sent.
    param(QStringLiteral("PAY_KanLinUrl0"), QStringLiteral("http://127.0.0.1:9/"));
    param(QStringLiteral("PAY_KanLinAppID0"), QStringLiteral("till"));
    param(QStringLiteral("PAY_QingKaPayUrl0"), QStringLiteral("http://127.0.0.1:9/"));
    param(QStringLiteral("PAY_QingKaAppCode"), QStringLiteral("till"));
    param(QStringLiteral("PAY_QingKaAppID"), QStringLiteral("till"));
    // The bill number must exist when the till opens, because it is handed to the service as the
    // order and compared afterwards.
    option(13);
    const QString kanLin = QStringLiteral("000010000400506"), qingKa = QStringLiteral("000010000400507");
    struct Case {
        const char* what;
        bool kanLinRow;
        int billType, result;
        double row;         // the service's row afterwards
        const char* number; // the pay number or card kept
        const char* comment;
        bool locked, newBillNumber;
    };
    // A result of 1 is paid, 2 is refunded and -1 is nothing done. On a sale a refund empties the
    // row, while on a return the refund is the payment itself, so the amount stays and the goods
    // are fixed.
    const Case cases[] = {
        {"KanLin paid", true, 117, 1, 2.5, "KL-9", "支付单号：KL-9 青卡卡号：", true, false},
        {"KanLin refunded on a sale owes nothing", true, 117, 2, 0, "", "支付单号： 青卡卡号：", false, false},
        {"KanLin with nothing done", true, 117, -1, 0, "", "", false, false},
        {"KanLin refund of a return keeps its amount", true, 118, 2, 2.5, "KL-9", "支付单号：KL-9 青卡卡号：", true, false},
        {"QingKa paid", false, 117, 1, 2.5, "QK-01", "支付单号： 青卡卡号：QK-01", true, false},
        {"QingKa refunded on a sale takes a new bill number", false, 117, 2, 0, "", "支付单号： 青卡卡号：", false, true},
        {"QingKa refund of a return", false, 118, 2, 2.5, "QK-01", "支付单号： 青卡卡号：QK-01", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillPosRetail* f = open(c.billType);
        scan(*f, QStringLiteral("P001"));
        const QString number = f->edtBillNumber->text();
        const QString account = c.kanLinRow ? kanLin : qingKa;
        bool refundOnly = false;
        double offered = -1;
        QString order;
        // Sets in the dialog what the service would have answered and notes what the till had
        // filled in: whether only refunds are offered, the amount and the order number.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* k = qobject_cast<ycb::pay::TfrmEditKanLinPay*>(&d)) {
                refundOnly = k->RefundOnly;
                offered = k->AmountDue;
                order = k->edtBillNumber->text();
                k->ResultCode = c.result;
                k->edtBillNumber->setText(QStringLiteral("KL-9"));
                k->ResNo = QStringLiteral("T-1");
            } else if (auto* q = qobject_cast<ycb::pay::TfrmEditQingKaPay*>(&d)) {
                refundOnly = q->RefundOnly;
                offered = q->AmountDue;
                order = q->edtBillNumber->text();
                q->ResultCode = c.result;
                q->CardNumber = QStringLiteral("QK-01");
            }
            d.accept();
        });
        // Enter on the service's empty row runs its payment as a double-click does.
        f->MultiPayGrid->SetRow(f->FindPayRowByAccount(account));
        // Enter goes through the key handling of the grid with the row of the service selected.
        QTest::keyClick(f->MultiPayGrid, Qt::Key_Return);
        EXPECT_EQ(refundOnly, c.billType == 118);
        EXPECT_DOUBLE_EQ(offered, 2.5);
        EXPECT_EQ(order, number);
        EXPECT_DOUBLE_EQ(payCell(*f, account), c.row);
        // Cash has what the service did not take: 0 after a payment and 2.5 when nothing was paid.
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 2.5 - c.row);
        // The number from KanLin is kept in MemoOne and the card from QingKa in MemoTwo. The
        // summary shows both places, even when one of them is empty.
        EXPECT_EQ(c.kanLinRow ? f->MemoOne : f->MemoTwo, QString::fromUtf8(c.number));
        EXPECT_EQ(f->comment_edit->text(), QString::fromUtf8(c.comment));
        EXPECT_EQ(f->MainGrid->ReadOnly(), c.locked);
        // A refunded QingKa sale gets a new bill number, so that paying again is not sent under an
        // order that was already refunded.
        EXPECT_EQ(f->edtBillNumber->text() != number, c.newBillNumber);
        if (c.kanLinRow && c.result > 0)
            EXPECT_EQ(f->InvoiceNo, QStringLiteral("T-1"));
        // Only a sale that was paid goes on to be saved; the other cases end here.
        if (c.billType != 117 || c.result != 1)
            continue;
        // A paid sale keeps what the service answered, and a money line on the service's account.
        ScopedMessageAnswers none;
        f->tbSaveClick();
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
        const qint64 id = f->SavedBillID;
        ASSERT_GT(id, 0);
        // The column depends on the service, in the same way as the field on the till.
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM AAAAABK WHERE BillID = %2").arg(c.kanLinRow ? "MemoOne" : "MemoTwo").arg(id)).toString(),
                  QString::fromUtf8(c.number));
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SumTo FROM AAAAAAZ WHERE BillID = %1 AND AccountID = '%2'").arg(id).arg(account)).toDouble(), 2.5);
    }
}

// A gateway without its address refuses before any dialog and leaves the grid as it was.
TEST_F(TillWindow, AnUnconfiguredKanLinOrQingKaSaysSo)
{
    // The accounts are usable but the services have no settings, so the rows exist and the
    // commands have nowhere to send to.
    db->exec(QStringLiteral("UPDATE AAAAAAC SET ForRetail = 1 WHERE SelfID IN ('000010000400506', '000010000400507')"));
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    for (QAction* a : {f->tbKanLinPay, f->tbQingKaPay}) {
        SCOPED_TRACE(a->text().toStdString());
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // The message is all that comes up. If a dialog did open, the fixture would note it and
        // fail the test.
        a->trigger();
        EXPECT_FALSE(answers.shown().isEmpty());
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), 2.5);
        EXPECT_FALSE(f->LockGoodsAfterPayment());
    }
    // The mobile-pay menu names all six commands.
    QStringList items;
    for (QAction* a : f->tbWebPay->menu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("联盟支付　　　(L)"), QStringLiteral("联盟退款　　　(R)"), QStringLiteral("支付宝支付　　(Z)"),
                                  QStringLiteral("微信支付　　　(W)"), QStringLiteral("康邻支付　　　(K)"), QStringLiteral("青卡支付　　　(Q)")}));
}

} // namespace

// ---- member cards at the till ----------------------------------------------------------------

namespace tillcardtest {

// A discount card (90), a stored-value card (30 with 10 overdraft, password "pw1"), an
// amount-band card, a card with free items of water, an expired card and one that runs out
// today; each held by its own customer.
class TillCards : public TillWindow {
protected:
    void SetUp() override
    {
        // Builds on the till's own setup. If that has failed, the cards are left out, because they
        // refer to its goods and database.
        TillWindow::SetUp();
        if (HasFatalFailure())
            return;
        // The holder is a customer of his own, so a change of the buyer on the till shows that a
        // card was read.
        holder = insert(QStringLiteral("AAAAABY"), {{"CodeName", "M01"}, {"LongName", "会员张三"}});
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Yesterday for the expired card and today for the one on its last day; both are worked
        // out, so the test does not age.
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        // Type 1 gives 90 %, type 2 stores money, type 3 takes its discount from bands (100 up to
        // 9.99 and 80 from 10), and type 4 gives two waters free. The stored-value card S001 holds
        // 30 and may be overdrawn by 10.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(1, '金卡', 90, 0);"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(2, '储值卡', 100, 1);"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, AutoDiscount) VALUES(3, '阶梯卡', 0, 1);"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount) VALUES(4, '次卡', 0);"
            "INSERT INTO AAAAACY(MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(3, 0, 9.99, 100);"
            "INSERT INTO AAAAACY(MemberTypeID, DiscountBegin, DiscountEnd, DiscountRate) VALUES(3, 10, 100000, 80);"
            "INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(4, '%1', 2);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, HolderName, HolderTel, ValidDate) "
            "VALUES(1, 1, 'D001', 0, '%2', '张三', '13800000000', '2099-12-31');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, LimitOverdrawMoney, PassWord) "
            "VALUES(2, 2, 'S001', 0, '%2', 30, 10, 'pw1');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID) VALUES(3, 3, 'B001', 0, '%2');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID) VALUES(4, 4, 'F001', 0, '%2');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, ValidDate) VALUES(5, 1, 'E001', 0, '%2', '%3');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, ValidDate) VALUES(6, 1, 'T001', 0, '%2', '%4');")
                                 .arg(water, holder, yesterday, today)));
        // With 2 the card number is typed into a box. The tests with a reader set 0 instead.
        setParam("MemberCardUseIC", QStringLiteral("2"));
        option(11); // the discount column
    }

    void setParam(const char* name, const QString& value)
    {
        // Writes the parameter into the database and loads the parameters again, so that the
        // server sees it too. param() sets just an entry on the client.
        store::Stmt s(db->handle(), QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES(?, ?) "
                                                   "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue"));
        s.bindAll({QString::fromLatin1(name), value});
        s.step();
        // The card code reads the loaded parameters, so a failed loading would make the tests run
        // with the old ones.
        ASSERT_TRUE(LoadSysParams());
    }

    // Answers the card dialogs the till opens: the card number box types `cardNo`, the password
    // box `password`; anything else goes to the fixture's hook.
    std::unique_ptr<ScopedModalHook> cardDialogs(const QString& cardNo, const QString& password = QString())
    {
        // The hook that was active is kept, so that dialogs which have nothing to do with cards go
        // on to it.
        const TModalHook previous = CurrentModalHook();
        // The hook lives as long as the returned pointer. Callers hold it in a variable for the
        // block in which cards are read.
        return std::make_unique<ScopedModalHook>([this, cardNo, password, previous](QDialog& d) {
            if (auto* box = qobject_cast<ycb::members::TfrmEditInputBox_Member*>(&d)) {
                asked << d.windowTitle();
                box->Edit1->setText(cardNo);
                // The box may refuse the number and stay open. It is then left by reject, since
                // the modal loop would not end otherwise.
                box->ok_button->click();
                if (box->isVisible())
                    box->reject();
                return;
            }
            if (auto* pw = qobject_cast<ycb::members::TfrmEditVIPCardPassWord*>(&d)) {
                asked << d.windowTitle();
                pw->edtPassword->setText(password);
                d.accept();
                return;
            }
            if (previous)
                previous(d);
        });
    }

    // What the books say the card holds; the chip of a card in the reader is checked separately.
    double balance(const char* cardNo)
    {
        return scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardNo = '%1'").arg(QString::fromLatin1(cardNo))).toDouble();
    }

    QString holder;
    // Titles of the card dialogs in the order they came, so a test can tell which questions were
    // asked.
    QStringList asked;
};

TEST_F(TillCards, ACardIsRefusedUnknownOrExpiredAndTakenUntilItsLastDay)
{
    TfrmBillPosRetail* f = open(117);
    struct Case {
        const char* card;
        bool taken;
        const char* message;
    };
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    // An expired card is refused from the day after its last one: yesterday is too late, today
    // still counts. The message takes the date through %1.
    const Case cases[] = {
        {"X999", false, "无此会员卡,请核实！"},
        {"E001", false, "会员已经过期,请核实！过期时间:%1..."},
        {"T001", true, ""},
        {"D001", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // The card is loaded directly, without its box. When it is refused the test clears the
        // card from the till itself.
        const bool taken = f->LoadMemberCardOnTill(QString::fromLatin1(c.card), false, true);
        if (!taken)
            f->ClearMemberCardOnTill();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(answers.texts().join(QLatin1Char('|')), QString::fromUtf8(c.message).replace(QStringLiteral("%1"), yesterday));
        // After a refusal there is no card on the till, the panel is hidden and the buyer is the
        // default one again.
        EXPECT_EQ(f->VIPCardID > 0, c.taken);
        EXPECT_EQ(f->pnlCardInfo->isVisibleTo(f), c.taken);
        EXPECT_EQ(f->ClientID, c.taken ? holder : buyer);
        EXPECT_EQ(f->Client_Edit->isEnabled(), !c.taken && SysOption(102));
    }
}

TEST_F(TillCards, ADiscountCardByF4SetsTheBuyerAndDiscountsEveryRow)
{
    // A row is there before the card is read and another comes after it, because the discount has
    // to reach both.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001")); // 2.5 before the card
    {
        auto dialogs = cardDialogs(QStringLiteral("D001"));
        ScopedMessageAnswers none;
        // F4 reads a card for its discount; F5 is the key for paying with one.
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(asked, QStringList{QStringLiteral("会员卡号录入")});
    EXPECT_EQ(f->edtCardNO->text(), QStringLiteral("D001"));
    EXPECT_EQ(f->edtCardDis->text(), QStringLiteral("90%"));
    EXPECT_EQ(f->edtCardType->text(), QStringLiteral("折扣卡"));
    EXPECT_EQ(f->edtHolderName->text(), QStringLiteral("张三"));
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("会员张三"));
    // The buyer is the card's holder now and cannot be changed while the card is on the bill.
    EXPECT_FALSE(f->Client_Edit->isEnabled());
    EXPECT_TRUE(f->MemberCard);
    EXPECT_FALSE(f->StoredValueCard);
    EXPECT_DOUBLE_EQ(f->num(22, 1), 0.9);
    scan(*f, QStringLiteral("01234")); // 7 after it
    EXPECT_DOUBLE_EQ(f->num(22, 2), 0.9);
    // 2.5 and 7 are 9.5, and 90 % of that is 8.55.
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 8.55);
    // The stored-value row stays empty: a discount card pays nothing.
    EXPECT_TRUE(f->MultiPayGrid->Cells(1, f->StoredValuePayRow).isEmpty());

    // The sale goes to the holder with the card on it; the next bill is without the card.
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = f->SavedBillID;
    ASSERT_GT(id, 0);
    // The stored bill names the holder as buyer and card 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID || '|' || VipCardID FROM AAAAABK WHERE BillID = %1").arg(id)).toString(),
              holder + QStringLiteral("|1"));
    // The card is taken off with the save, so the next customer does not get its discount, and the
    // default buyer is back.
    EXPECT_EQ(f->VIPCardID, 0);
    EXPECT_FALSE(f->pnlCardInfo->isVisibleTo(f));
    EXPECT_EQ(f->ClientID, buyer);
}

// A till that shows no discount column (a new set): the card type's discount still prices the
// lines, and the sale books the discounted amount.
TEST_F(TillCards, WithoutTheDiscountColumnTheCardTypesDiscountStillPricesTheLines)
{
    // Switched off again after the setup had put it on. It has to happen before the till opens,
    // since the columns are laid out then.
    SetSysOption(11, false);
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    {
        auto dialogs = cardDialogs(QStringLiteral("D001"));
        ScopedMessageAnswers none;
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    scan(*f, QStringLiteral("01234"));
    // 9.5 × 0.9 is the same 8.55 as with the column, so the discount does not depend on being
    // shown.
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), (2.5 + 7) * 0.9);
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(f->SavedBillID, 0);
    // The cash booked is the discounted amount, not the 9.5 of the price list.
    EXPECT_DOUBLE_EQ(cash(), (2.5 + 7) * 0.9);
}

TEST_F(TillCards, AStoredValueCardByF5PaysWithItsPasswordAndTheCardIsCharged)
{
    // Eight waters at 2.5 are 20, which the card can pay from its 30.
    TfrmBillPosRetail* f = open(117);
    for (int i = 0; i < 8; ++i)
        scan(*f, QStringLiteral("P001")); // 20 due
    struct Case {
        const char* what;
        const char* password;
        bool onBill;
        const char* message;
    };
    // The wrong password goes first, so the second case also shows that a failed try leaves the
    // till usable.
    const Case cases[] = {
        {"a wrong password leaves the bill without the card", "nope", false, "储值卡刷卡失败,请输入正确的密码！"},
        {"the right one puts it on the bill", "pw1", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        auto dialogs = cardDialogs(QStringLiteral("S001"), QString::fromLatin1(c.password));
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        QTest::keyClick(f, Qt::Key_F5);
        EXPECT_EQ(answers.texts().join(QLatin1Char('|')), QString::fromUtf8(c.message));
        // The number is asked first and the password second, in both cases.
        EXPECT_EQ(asked, (QStringList{QStringLiteral("储值卡号录入"), QStringLiteral("会员卡密码")}));
        EXPECT_EQ(f->StoredValueCard, c.onBill);
        // With the card on the bill its row takes the whole 20 and cash goes to 0; without it cash
        // keeps the 20.
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000200007")), c.onBill ? 20 : 0);
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000100003")), c.onBill ? 0 : 20);
        EXPECT_EQ(f->MainGrid->ReadOnly(), c.onBill); // the goods are fixed once the card pays
    }
    EXPECT_EQ(f->edtCardType->text(), QStringLiteral("储值卡"));
    // Shows the balance before the sale; the card is charged when the bill is saved.
    EXPECT_EQ(f->edtCardOdd->text(), RoundByKindText(3, 30));

    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(f->SavedBillID, 0);
    // 30 less 20 leaves 10, and cash has not moved.
    EXPECT_DOUBLE_EQ(balance("S001"), 10);
    EXPECT_DOUBLE_EQ(cash(), 0);
}

TEST_F(TillCards, CardKindAndCommandDecideWhatTheCardDoes)
{
    // Whether a card pays depends on its kind and on the key. Only a stored-value card read by F5
    // does, and the two mixed cases here both end as discount cards.
    struct Case {
        const char* what;
        const char* card;
        Qt::Key key;
        bool readBefore; // the number is on the till already, as F5 takes it
        const char* mode;
        double cardRow;
        double discount;
    };
    // The stored-value card has a discount of 100, so its row stays at 1. The discount card gives
    // 0.9 even when F5 was pressed.
    const Case cases[] = {
        {"a stored-value card read by F4 only discounts", "S001", Qt::Key_F4, false, "折扣卡", 0, 1},
        {"a discount card read by F5 discounts and pays nothing", "D001", Qt::Key_F5, true, "折扣卡", 0, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        auto dialogs = cardDialogs(QString::fromLatin1(c.card), QStringLiteral("pw1"));
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // For the F5 case the card is read by F4 first, so its number is on the till when F5 is
        // pressed.
        if (c.readBefore)
            QTest::keyClick(f, Qt::Key_F4);
        QTest::keyClick(f, c.key);
        EXPECT_TRUE(answers.shown().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_GT(f->VIPCardID, 0);
        EXPECT_EQ(f->edtCardType->text(), QString::fromUtf8(c.mode));
        EXPECT_FALSE(f->StoredValueCard);
        EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000200007")), c.cardRow);
        EXPECT_DOUBLE_EQ(f->num(22, 1), c.discount);
    }
}

TEST_F(TillCards, AnAmountBandCardFollowsTheBillAsGoodsAreAdded)
{
    // The discount of this card follows the amount of the bill, so it has to be found again with
    // each goods added.
    TfrmBillPosRetail* f = open(117);
    ScopedMessageAnswers none;
    ASSERT_TRUE(f->LoadMemberCardOnTill(QStringLiteral("B001"), false, true));
    EXPECT_EQ(f->edtCardDis->text(), QStringLiteral("100%")); // a discount of 0 shows as 100
    scan(*f, QStringLiteral("P001"));                          // 2.5: the first band
    EXPECT_DOUBLE_EQ(f->num(22, 1), 1);
    scan(*f, QStringLiteral("01234")); // 9.5 still
    EXPECT_DOUBLE_EQ(f->num(22, 2), 1);
    scan(*f, QStringLiteral("P001")); // 12: the second band re-prices every row
    EXPECT_EQ(f->edtCardDis->text(), QStringLiteral("80%"));
    for (int row = 1; row <= 3; ++row)
        EXPECT_DOUBLE_EQ(f->num(22, row), 0.8) << row;
    // 12 × 0.8 is 9.6. All three rows have the new discount, also the two that were added under
    // the first band.
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 9.6);
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(TillCards, FreeItemsOfTheCardComeFreeAndAreCountedDown)
{
    // The apple is scanned first, so the free waters go to rows 2 and 3 and the sum of 7 is the
    // apple alone.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("01234"));
    // Reading the card twice uses both free items. The card gives one per read.
    for (int read = 0; read < 2; ++read) {
        auto dialogs = cardDialogs(QStringLiteral("F001"));
        ScopedMessageAnswers none;
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    // Each read adds the free item once, never merged into an earlier row.
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(f->Rows[size_t(row)].SelfID, water);
        // The row counts one piece with an amount of 0, so it is on the bill without being
        // charged.
        EXPECT_DOUBLE_EQ(f->num(17, row), 1);
        EXPECT_DOUBLE_EQ(f->num(21, row), 0);
        EXPECT_EQ(f->Rows[size_t(row)].Extra.IsCardFreeWare, 10000002);
        if (f->hasColumn(45))
            EXPECT_EQ(f->cell(45, row), QStringLiteral("会员赠送"));
    }
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 7);
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(f->SavedBillID, 0);
    // The server keeps the remaining count per card and goods: 2 less the two rows of this bill is
    // 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FreeCount FROM AAAACFG WHERE VipCardID = 4 AND WareID = '%1'").arg(water)).toInt(), 0);

    // The card has none left: a new read adds nothing.
    scan(*f, QStringLiteral("01234"));
    // The card is loaded without F4, so the free items are asked for by a call of their own.
    ASSERT_TRUE(f->LoadMemberCardOnTill(QStringLiteral("F001"), false, true));
    f->AddMemberFreeItems();
    EXPECT_TRUE(f->Rows[2].SelfID.isEmpty());
}

TEST_F(TillCards, TheCardsSpendingLimitAsksBeforeSaving)
{
    // The discount is set to 100, so that only the limit matters: 10 for the card, with two apples
    // making 14.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACZ SET Discount = 100, Extend = 'T', LimitSumTo = 10, LimitPeriodTime = 4 "
                                        "WHERE MemberTypeID = 1")));
    struct Case {
        const char* answer;
        bool saved;
    };
    // Cancel first, so that the card has not spent anything when the second till asks again.
    const Case cases[] = {{"mycancel", false}, {"myok", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TfrmBillPosRetail* f = open(117);
        ASSERT_TRUE(f->LoadMemberCardOnTill(QStringLiteral("D001"), false, true));
        scan(*f, QStringLiteral("01234"));
        scan(*f, QStringLiteral("01234")); // 14 over a limit of 10
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        f->tbSaveClick();
        ASSERT_EQ(answers.shown().size(), 1);
        // The limit is part of the text in the till's own number format.
        EXPECT_TRUE(answers.shown()[0].text.startsWith(QStringLiteral("该会员卡已经超出其最高消费限额,确定继续！\r  最高限额：") + RoundByKindText(3, 10) + QLatin1Char('\r')))
            << answers.shown()[0].text.toStdString();
        EXPECT_EQ(f->SavedBillID > 0, c.saved);
        // Bills with this card are counted, and the cancelled save has stored none.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE VipCardID = 1 AND StageID IS NULL")), c.saved ? 1 : 0);
    }
}

TEST_F(TillCards, ADiscountOverTheCardsAllowanceIsRefused)
{
    // At most 0.5 may be taken off. One apple at 90 % is 0.7 cheaper, and the save is refused
    // without a choice.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACZ SET Extend = 'T', MaxDiscountSum = 0.5, LimitPeriodTime = 0 WHERE MemberTypeID = 1")));
    TfrmBillPosRetail* f = open(117);
    ASSERT_TRUE(f->LoadMemberCardOnTill(QStringLiteral("D001"), false, true));
    scan(*f, QStringLiteral("01234")); // 0.70 off, over 0.50
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    f->tbSaveClick();
    ASSERT_EQ(answers.shown().size(), 1);
    // Only the end of the message is compared, where it tells the cashier to change the discount
    // or have it worked out again.
    EXPECT_TRUE(answers.shown()[0].text.endsWith(QStringLiteral(",请手工修改折扣或点击重算优惠!"))) << answers.shown()[0].text.toStdString();
    EXPECT_EQ(f->SavedBillID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE StageID IS NULL")), 0);
    EXPECT_EQ(f->VIPCardID, 1); // the card stays on the bill
}

TEST_F(TillCards, TheCardPanelOpensTheCardOnlyWithItsRight)
{
    // The panel shows the holder on the till to everybody; opening the card's record by a click
    // needs a right that this cashier does not have.
    TfrmBillPosRetail* f = open(117);
    ASSERT_TRUE(f->LoadMemberCardOnTill(QStringLiteral("D001"), false, true));
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    QTest::mouseClick(f->edtHolderName, Qt::LeftButton);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("你没有查看会员卡资料的权限,请与管理员联系！")});
}

TEST_F(TillCards, AltSChangesTheCardPasswordOnTheServer)
{
    TfrmBillPosRetail* f = open(117);
    struct Case {
        const char* what;
        const char *card, *old, *fresh, *again;
        const char* message;
    };
    // The first three cases change nothing, so each can still use the old password. The last one
    // is the only one that succeeds.
    const Case cases[] = {
        {"unknown card", "X999", "pw1", "n1", "n1", "没有此会员卡,请重新输入！"},
        {"wrong old password", "S001", "bad", "n1", "n1", "会员卡密码不正确,请核实！"},
        {"repetition differs", "S001", "pw1", "n1", "n2", "两次输入新密码不相同,请核实！"},
        {"changed", "S001", "pw1", "n1", "n1", "恭喜您,修改密码成功！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool closed = false;
        ScopedModalHook hook([&](QDialog& d) {
            auto* p = qobject_cast<TfrmAlterMemberCardPassword*>(&d);
            ASSERT_TRUE(p);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("会员卡密码修改"));
            p->edtCardNO->setText(QString::fromLatin1(c.card));
            p->edtOldPassword->setText(QString::fromLatin1(c.old));
            p->edtPassword->setText(QString::fromLatin1(c.fresh));
            p->edtAginPassword->setText(QString::fromLatin1(c.again));
            p->btYes->click();
            // The dialog closes itself only after a change that worked. In the other cases it
            // stays open for another try, and the test has to close it.
            closed = d.result() == QDialog::Accepted;
            if (!closed)
                d.reject();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    // The new password is kept hashed and opens the card; the old one no longer does.
    const QString stored = scalar(QStringLiteral("SELECT PassWord FROM AAAAACW WHERE CardNo = 'S001'")).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // The server is asked itself: 0 means that the password fits and -1 that it does not.
    EXPECT_EQ(ResultCode(CallServerByName(QStringLiteral("SrvCheckMemberCardPassword"), {QStringLiteral("S001"), QStringLiteral("n1"), 0})), 0);
    EXPECT_EQ(ResultCode(CallServerByName(QStringLiteral("SrvCheckMemberCardPassword"), {QStringLiteral("S001"), QStringLiteral("pw1"), 0})), -1);
}

} // namespace tillcardtest

// ---- the till by keyboard ----------------------------------------------------------------------

namespace tillkeystest {

// Drives the till by its keys. Most tests send a key through press() and compare what opened and
// where the focus went.
class TillKeys : public TillWindow {
protected:
    void SetUp() override
    {
        TillWindow::SetUp();
        if (HasFatalFailure())
            return;
        grantFunctions({585}); // deleting rows
    }

    // Every dialog the key opens, as "class:title", closed unanswered; message boxes by text.
    QStringList press(TfrmBillPosRetail& f, int key, Qt::KeyboardModifiers mods, const QString& text = QString(),
                      const QString& answer = QStringLiteral("mycancel"))
    {
        QStringList seen;
        // The change-due prompt belongs to a save and goes to the fixture's hook. The rest is
        // noted and rejected, so a key can be tried without carrying out its command.
        const TModalHook previous = CurrentModalHook();
        ScopedModalHook hook([&](QDialog& d) {
            if (qobject_cast<TfrmBillRetailMoneyBox*>(&d)) {
                previous(d);
                return;
            }
            seen << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(':') + d.windowTitle();
            d.reject();
        });
        // Two answers of the same kind, since a command may show more than one message. The
        // default is to cancel, and tests that want the command to run pass myok.
        ScopedMessageAnswers answers({answer, answer});
        // The event is sent to the form itself, so the result does not depend on which box has the
        // focus or on the window being active.
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&f, &press);
        // Dialogs come first in the result and the message texts after them, whatever the order in
        // which they appeared.
        for (const TShownMessage& m : answers.shown())
            seen << m.text;
        return seen;
    }

    // The box the till's focus went to (the window need not be active).
    static QString focused(TfrmBillPosRetail& f)
    {
        // Asks the till for its own focus widget, which is also known when the window is not
        // active, and gives its object name.
        QWidget* w = f.focusWidget();
        return w ? w->objectName() : QString();
    }
};

TEST_F(TillKeys, EveryKeyOfTheFormRunsItsCommand)
{
    // The boxes that some keys lead to are closed without these options, and a closed box cannot
    // take the focus.
    for (int n : {102, 103, 105, 106, 11, 114, 115})
        option(n);
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        const char* dialog; // what opened, or "" for none
        const char* focus;  // the box that has the focus after, or "" not checked
    };
    // No card parameters are set in this fixture, so F4 and F5 end in the message that asks for
    // them. That is enough to show that the keys reach the card commands.
    const Case cases[] = {
        {"F1 the shortcut list", Qt::Key_F1, Qt::NoModifier, "TfrmMemoMessageDlg:零售快捷键一览", ""},
        {"Ctrl+F1 a return over the till", Qt::Key_F1, Qt::ControlModifier, "TfrmBillPosRetail:零售退货单", ""},
        {"F2 the goods box", Qt::Key_F2, Qt::NoModifier, "", "EditName"},
        {"F4 the member card", Qt::Key_F4, Qt::NoModifier, "请先进行会员卡初始化配置或者重新配置！", ""},
        {"F5 the stored-value card", Qt::Key_F5, Qt::NoModifier, "请先进行会员卡初始化配置或者重新配置！", ""},
        {"F9 a new bill asks first", Qt::Key_F9, Qt::NoModifier, "新建一单,本单数据将被删除，请确认删除！", ""},
        {"F11 the drawer", Qt::Key_F11, Qt::NoModifier, "QMessageBox:系统提示", ""},
        {"Ctrl+Delete deletes the row after asking", Qt::Key_Delete, Qt::ControlModifier, "本条商品将被删除，请确认删除！", ""},
        {"Alt+Z the salesperson", Qt::Key_Z, Qt::AltModifier, "", "person_edit"},
        {"Alt+A the buyer", Qt::Key_A, Qt::AltModifier, "", "Client_Edit"},
        {"Alt+K the warehouse", Qt::Key_K, Qt::AltModifier, "", "stock_edit"},
        {"Alt+S the card password", Qt::Key_S, Qt::AltModifier, "TfrmAlterMemberCardPassword:会员卡密码修改", ""},
        {"Alt+X asks before shutting down", Qt::Key_X, Qt::AltModifier, "是否真的关闭本计算机,请确认！", ""},
        {"Ctrl+Left the quantity", Qt::Key_Left, Qt::ControlModifier, "", "EditQuantity"},
        {"Ctrl+Right the price", Qt::Key_Right, Qt::ControlModifier, "", "EditPrice"},
        {"Ctrl+B doubles the quantities", Qt::Key_B, Qt::ControlModifier, "TfrmEditInputBox:提示", ""},
        {"Ctrl+D deletes the row", Qt::Key_D, Qt::ControlModifier, "本条商品将被删除，请确认删除！", ""},
        {"Ctrl+H the row memo", Qt::Key_H, Qt::ControlModifier, "TfrmEditInputBox:提示", ""},
        {"Ctrl+I the summary", Qt::Key_I, Qt::ControlModifier, "", "comment_edit"},
        {"Ctrl+K the whole-bill discount", Qt::Key_K, Qt::ControlModifier, "", "edt_DefDiscount"},
        {"Ctrl+M the rounding", Qt::Key_M, Qt::ControlModifier, "", "edtRasureChiao"},
        {"Ctrl+T a return", Qt::Key_T, Qt::ControlModifier, "TfrmBillPosRetail:零售退货单", ""},
        {"Ctrl+Y the discount password", Qt::Key_Y, Qt::ControlModifier, "TfrmEditInputBox:折扣权限密码", ""},
        {"Ctrl+X the cash row by its letter", Qt::Key_X, Qt::ControlModifier, "", "MultiPayGrid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        // The focus is put on the received amount first, so that a key which should move it has to
        // do so.
        f->money_edit->setFocus();
        const QStringList seen = press(*f, c.key, c.mods);
        EXPECT_EQ(seen.join(QLatin1Char('|')), QString::fromUtf8(c.dialog));
        if (*c.focus)
            EXPECT_EQ(focused(*f), QString::fromLatin1(c.focus));
        // The dialogs were cancelled, so the quantity of the row must still be 1.
        EXPECT_DOUBLE_EQ(f->num(17, 1), 1); // nothing confirmed, nothing changed
    }
}

TEST_F(TillKeys, ADiscountOf0IsRefusedWhereverItIsTyped)
{
    // Typed as a cashier types: the key that reaches the box, the text selected and 0 over it,
    // Enter. Each is refused as for a new goods and leaves the row at its full price.
    for (int n : {11, 107, 114, 121})
        option(n);
    // The same refusal has to come from each box through which a discount of 0 can be entered,
    // because a goods given away by mistake looks like a normal sale.
    struct Case {
        const char* what;
        int key;                        // the till's key to the box, or 0 to click into it
        TExEdit* TfrmBillPosRetail::*box;
        const char* typed;
    };
    // 0.001 % is not 0 as typed, but it is too small to be left over as a discount and is treated
    // alike.
    const Case cases[] = {
        {"the discount box by Ctrl+Y", Qt::Key_Y, &TfrmBillPosRetail::EditDiscount, "0"},
        {"the discount box, 0.001 %", 0, &TfrmBillPosRetail::EditDiscount, "0.001"},
        {"the line amount", 0, &TfrmBillPosRetail::pnlSumTo, "0"},
        {"the whole-bill discount by Ctrl+K", Qt::Key_K, &TfrmBillPosRetail::edt_DefDiscount, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillPosRetail* f = open(117);
        scan(*f, QStringLiteral("P001"));
        ASSERT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 2.5);
        f->MainGrid->SetRow(1);
        // The boxes are filled from row 1, so the typed value is meant for a row that is already
        // on the bill.
        f->LoadRowIntoEntryBoxes(1);
        TExEdit* box = f->*c.box;
        // Ctrl+Y goes straight to the box, because option 107 has opened it; without that the key
        // asks for the discount password.
        if (c.key) {
            f->money_edit->setFocus();
            EXPECT_TRUE(press(*f, c.key, Qt::ControlModifier).isEmpty());
            EXPECT_EQ(focused(*f), box->objectName());
        } else {
            QTest::mouseClick(box, Qt::LeftButton);
            box->setFocus();
        }
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        // Makes sure that the box took the text as typed, so that the refusal below is about the
        // value.
        ASSERT_EQ(box->text(), QString::fromLatin1(c.typed));
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("商品折扣不能为零，请配置折扣。"));
        // The discount in the grid, the sum and the record behind the row all have to be
        // unchanged.
        EXPECT_DOUBLE_EQ(f->num(22, 1), 1);
        EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 2.5);
        EXPECT_DOUBLE_EQ(f->Rows[1].Discount, 1);
        EXPECT_NE(ParseFloat(box->text()), 0) << "the box shows what the row holds again";
    }
}

// With the Ctrl letters as commands, a letter that names no command and no way of paying is the
// field's own: Ctrl+A selects the received amount (收款) to type over it, in either letter style.
TEST_F(TillKeys, CtrlASelectsTheReceivedAmountToTypeOverIt)
{
    // The form takes Ctrl and a letter as a command, so a letter it does not use has to be passed
    // on to the box with the focus.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    for (const int style : {1, 0}) {
        f->cbxIsShortLetter->setCurrentIndex(style);
        f->money_edit->setText(QStringLiteral("100"));
        f->money_edit->setFocus();
        // The selection is removed first; otherwise the text could still be selected from the
        // focus change.
        f->money_edit->deselect();
        QTest::keyClick(f->money_edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(f->money_edit->selectedText(), QStringLiteral("100")) << "style " << style;
        // A 5 typed over the selection leaves just 5. Without the selection it would have been
        // added to the 100.
        QTest::keyClick(f->money_edit, Qt::Key_5);
        EXPECT_EQ(f->money_edit->text(), QStringLiteral("5")) << "style " << style;
    }
}

TEST_F(TillKeys, RowAndQuantityKeysMoveAndCountAsTheySay)
{
    // Two goods are on the bill, and the row with the apple at 7 is the one whose quantity is
    // counted up and down.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("01234"));
    f->MainGrid->SetRow(2);
    // Up stops at row 1 and still loads the row into the entry boxes.
    for (int i = 0; i < 2; ++i)
        press(*f, Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(f->MainGrid->Row(), 1);
    EXPECT_DOUBLE_EQ(ParseFloat(f->EditPrice->text()), 2.5);
    // Down moves back to row 2, so the keys below work on the apple.
    press(*f, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(f->MainGrid->Row(), 2);
    struct Case {
        const char* what;
        int key;
        double before, after;
    };
    // Minus takes a piece off only if at least one remains: 3 becomes 2, 1 stays, and so does 1.5,
    // since 0.5 would be left.
    const Case cases[] = {
        {"Ctrl and keypad plus adds one", Qt::Key_Plus, 1, 2},
        {"Ctrl and keypad minus takes one", Qt::Key_Minus, 3, 2},
        {"but never below one", Qt::Key_Minus, 1, 1},
        {"1.5 stays 1.5", Qt::Key_Minus, 1.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cell is set directly, so the row has to be recalculated before the key works with
        // it.
        f->setCell(17, 2, QString::number(c.before));
        f->RecalcRetailRow(2, false);
        press(*f, c.key, Qt::ControlModifier | Qt::KeypadModifier);
        EXPECT_DOUBLE_EQ(f->num(17, 2), c.after);
        // The amount follows the quantity at the price of 7: 2 pieces are 14.
        EXPECT_DOUBLE_EQ(f->num(21, 2), 7 * c.after);
    }
    // F3 switches the letter style; with capitals a typed B is the command, not text.
    ASSERT_EQ(f->cbxIsShortLetter->currentIndex(), 1);
    press(*f, Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(f->cbxIsShortLetter->currentIndex(), 0);
    // With the capital-letter style Shift+B runs the command, while a small b stays plain text and
    // opens nothing.
    EXPECT_EQ(press(*f, Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B")), QStringList{QStringLiteral("TfrmEditInputBox:提示")});
    EXPECT_TRUE(press(*f, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")).isEmpty());
    EXPECT_TRUE(press(*f, Qt::Key_B, Qt::ControlModifier).isEmpty()); // Ctrl letters belong to the other style
    // The workstation keeps the style for the next till.
    delete f;
    // The new till starts with the style chosen in the last one, although that window is gone.
    TfrmBillPosRetail* next = open(117);
    EXPECT_EQ(next->cbxIsShortLetter->currentIndex(), 0);
}

TEST_F(TillKeys, TheLockAsksUntilThePasswordIsRight)
{
    int asked = 0;
    // The lock is replaced by a function that accepts each third try, so one locking has to ask
    // three times.
    InstallTillScreenLock([&asked] { return ++asked % 3 == 0; });
    TfrmBillPosRetail* f = open(117);
    press(*f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked, 3);
    // The button does the same as the key, hence three more questions.
    f->tbLockWorkStation->click();
    EXPECT_EQ(asked, 6);
    // The function refers to a variable of this test and has to be removed before the test ends.
    InstallTillScreenLock({});
}

TEST_F(TillKeys, NewBillDeleteGiftAndQuantityCommands)
{
    // Three rows: water, apple, water. The apple in the middle shows whether the rows below it
    // move up.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("01234"));
    scan(*f, QStringLiteral("P001"));
    // 删除当前行 asks nothing; 删除行 asks and a cancel keeps the row.
    f->MainGrid->SetRow(2);
    // press() cancels by default, so Ctrl+D asks and the row has to stay.
    press(*f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(f->Rows[2].SelfID, apple);
    // The menu command deletes without asking. The water from row 3 moves to row 2, and 5 remain.
    f->mDeleteRow->trigger();
    EXPECT_EQ(f->Rows[2].SelfID, water);
    EXPECT_TRUE(f->Rows[3].SelfID.isEmpty());
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 5);
    // N gives the current row away.
    press(*f, Qt::Key_N, Qt::ControlModifier);
    // A gift is a row with price 0 and the gift flag. The goods still leaves the shop, so the row
    // stays on the bill.
    EXPECT_DOUBLE_EQ(f->num(20, 2), 0);
    EXPECT_EQ(f->Rows[2].GiftFlag, 1);
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 2.5);
    // B with -2 halves every quantity, with 3 triples them.
    struct Case {
        const char* factor;
        double quantity;
    };
    // A positive factor multiplies and a negative one divides: 1 × 3 is 3, and -2 makes 1.5 of it.
    for (const Case& c : {Case{"3", 3}, Case{"-2", 1.5}}) {
        SCOPED_TRACE(c.factor);
        ScopedModalHook hook([&](QDialog& d) {
            auto* box = qobject_cast<TfrmEditInputBox*>(&d);
            ASSERT_TRUE(box);
            box->Edit1->setText(QString::fromLatin1(c.factor));
            box->ok_button->click();
        });
        f->tbBillQtyDouble->trigger();
        EXPECT_DOUBLE_EQ(f->num(17, 1), c.quantity);
    }
    // On a bill locked by a payment 删除行 refuses.
    f->NetPayNumber = QStringLiteral("P1");
    // The lock looks at the pay number, so it has to be worked out again after the number is set
    // by hand, and once more after it is cleared.
    f->LockGoodsAfterPayment();
    EXPECT_EQ(press(*f, Qt::Key_Delete, Qt::ControlModifier), QStringList{QStringLiteral("已经使用手机支付，不能再删除商品，可退款后再修改！")});
    f->NetPayNumber.clear();
    f->LockGoodsAfterPayment();
    // F9 with myok begins a new empty bill.
    press(*f, Qt::Key_F9, Qt::NoModifier, QString(), QStringLiteral("myok"));
    // With OK the goods are gone and the sum is 0; nothing was saved on the way.
    EXPECT_TRUE(f->Rows[1].SelfID.isEmpty());
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 0);
}

// The grid and the records behind it are two lists that are joined by the row number. When a row
// is dragged, both have to move in the same way, or amounts would belong to the wrong goods.
TEST_F(TillKeys, ARowTheGridMovesTakesItsRecordAlong)
{
    TfrmBillPosRetail* f = open(117);
    for (const char* code : {"P001", "01234", "P001"})
        scan(*f, QString::fromLatin1(code));
    // Quantities 1, 2 and 3 make the rows distinguishable, also the two with the same goods.
    for (int row = 1; row <= 3; ++row) {
        f->setCell(17, row, QString::number(row));
        f->RecalcRetailRow(row, false);
    }
    // The moves go down, up and to the neighbour. Starting from 1, 2, 3 the order becomes 2, 3, 1,
    // then 1, 2, 3 again and at last 1, 3, 2.
    for (const auto& [from, to] : {std::pair{1, 3}, std::pair{3, 1}, std::pair{2, 3}}) {
        SCOPED_TRACE(from);
        f->MainGrid->MoveRow(from, to);
        for (int row = 1; row <= 3; ++row)
            EXPECT_DOUBLE_EQ(f->Rows[size_t(row)].Quantity, f->num(17, row)) << row;
    }
    // The apple had quantity 2, which is in the last row after the three moves.
    EXPECT_EQ(f->Rows[3].SelfID, apple);
}

TEST_F(TillKeys, WithOption139TheRowMenuCarriesTheGoodsReports)
{
    // The report is opened by a function registered under this name. The test puts its own there
    // and writes down what it is given.
    const QString opener = ycb::bills::RelatedReportOpenerName(ycb::bills::RelatedMenu::Ware, 6, 117);
    QStringList called;
    ycb::bills::SetRelatedReportOpener(opener, [&called](const ycb::bills::RelatedReportCall& c) { called << c.args.join(u','); });
    TfrmBillPosRetail* plain = open(117);
    // The number of entries is taken from a till without the option, so the test does not depend
    // on how many commands the menu has.
    const int rowCommands = int(plain->GridPopupMenu->actions().size());
    option(139);
    // The right to delete rows is named again, because grantFunctions() begins from the plain
    // rights of the till.
    grantFunctions({585, 521});
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    f->MainGrid->SetRow(1);
    QAction* price = nullptr;
    for (QAction* a : f->GridPopupMenu->actions())
        if (a->text() == QStringLiteral("商品物价管理"))
            price = a;
    EXPECT_EQ(f->GridPopupMenu->actions().size(), rowCommands + 2); // a separator and the one report installed
    ASSERT_TRUE(price);
    price->trigger();
    // The report gets the goods of the current row as its argument.
    EXPECT_EQ(called, QStringList{water});
    // The opener writes into a list of this test and is taken out before the list is gone.
    ycb::bills::SetRelatedReportOpener(opener, {});
}

TEST_F(TillKeys, AReturnsBatchRowIsEditedInTheBatchDialog)
{
    // Costing by batch, and no stock: on a return the batch is typed in, not chosen from a list.
    const QString milk = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P005"}, {"LongName", "鲜奶"}, {"PriceRetail", 6}, {"CostingMode", 3}});
    TfrmBillPosRetail* sale = open(117);
    scan(*sale, QStringLiteral("P001"));
    sale->MainGrid->SetRow(1);
    sale->GridPopupMenuPopup();
    // The entry for the batch dialog is shown or hidden when the menu pops up. A sale does not
    // offer it, since its batch comes from the stock.
    EXPECT_FALSE(sale->mEditRowData->isVisible());
    TfrmBillPosRetail* f = open(118);
    scan(*f, QStringLiteral("P005"));
    ASSERT_EQ(f->Rows[1].SelfID, milk);
    f->MainGrid->SetRow(1);
    f->GridPopupMenuPopup();
    EXPECT_TRUE(f->mEditRowData->isVisible());
    // Quantity 3, price 5 and amount 15 fit together, and the dialog takes them with the batch
    // number.
    ScopedModalHook hook([](QDialog& d) {
        auto* job = qobject_cast<TfrmEditWareJobPrice*>(&d);
        ASSERT_TRUE(job);
        job->Edit1->setText(QStringLiteral("3"));
        job->Edit2->setText(QStringLiteral("5"));
        job->Edit3->setText(QStringLiteral("15"));
        job->edtJobNumber->setText(QStringLiteral("L-7"));
        job->Ok_Button->click();
    });
    f->mEditRowData->trigger();
    // All values have to arrive in the row, and the total follows with 15.
    EXPECT_DOUBLE_EQ(f->num(17, 1), 3);
    EXPECT_DOUBLE_EQ(f->num(20, 1), 5);
    EXPECT_EQ(f->Rows[1].BlockNumber, QStringLiteral("L-7"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 15);
}

TEST_F(TillKeys, TheRowMenuAndItsRefusals)
{
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    f->MainGrid->SetRow(1);
    f->GridPopupMenuPopup();
    EXPECT_FALSE(f->mEditRowData->isVisible()); // only on a return with a batch-costed row
    // An S without Ctrl is no command in this letter style, so nothing may open.
    EXPECT_EQ(press(*f, Qt::Key_S, Qt::NoModifier).size(), 0);
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    // Serials can be entered only where the save posts a sales bill or keeps its draft, and this
    // till saves plainly.
    f->mnOrderNo->trigger();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("使用强制序列号商品必须设置零售配置为过帐或草稿模式！")});
    {
        ScopedModalHook hook([](QDialog& d) {
            auto* box = qobject_cast<TfrmEditInputBox*>(&d);
            ASSERT_TRUE(box);
            box->Edit1->setText(QStringLiteral("送货上门"));
            box->ok_button->click();
        });
        f->mEditRowMemo->trigger();
    }
    // The memo column depends on the layout of the grid, so it is looked at only where it exists.
    if (f->hasColumn(45))
        EXPECT_EQ(f->cell(45, 1), QStringLiteral("送货上门"));
}

TEST_F(TillKeys, ThePromotionRunTwiceLeavesOneSetOfGifts)
{
    const int scheme = promotion(water, 0, 0);
    // Changes the promotion line to one free for each two bought. The prices in it stay 0, so it
    // does not touch the price of the goods.
    ASSERT_GE(SrvPrepareSQL(QStringLiteral("Update AAAAAFL Set BuyQuantity = 2, GiveQuantity = 1 Where [Index] = %1").arg(scheme)), 0);
    TfrmBillPosRetail* f = open(117);
    f->Live = true;
    scan(*f, QStringLiteral("01234"));
    scan(*f, QStringLiteral("P001"));
    // Four bought make two free. The row is recalculated, since the cell was set directly.
    f->setCell(17, 2, QStringLiteral("4"));
    f->RecalcRetailRow(2, false);
    // The second run has to replace the gifts of the first one. If it added to them, there would
    // be two gift rows.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ScopedMessageAnswers none;
        QTest::keyClick(f, Qt::Key_F6);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
        int gifts = 0;
        // The rows are searched from 1, because index 0 belongs to the heading. GiftFlag2 marks a
        // row that came from the promotion.
        for (size_t r = 1; r < f->Rows.size(); ++r)
            if (f->Rows[r].GiftFlag2 == 1) {
                ++gifts;
                EXPECT_EQ(f->Rows[r].SelfID, water);
                EXPECT_DOUBLE_EQ(f->num(17, int(r)), 2);
                EXPECT_DOUBLE_EQ(f->num(21, int(r)), 0);
            }
        EXPECT_EQ(gifts, 1);
    }
}

} // namespace tillkeystest

// ---- parked bills ------------------------------------------------------------------------------

namespace tillparktest {

// Parked bills are stored with Draft 4 and wait in a list that all tills share. F8 parks the bill
// on the till and F7 takes one up again.
class TillParked : public TillWindow {
protected:
    void SetUp() override
    {
        TillWindow::SetUp();
        if (HasFatalFailure())
            return;
        grantFunctions({582}); // parking
    }

    // Counts the waiting bills as the till's list would find them, leaving out those still being
    // sent.
    qint64 parkedCount() { return count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE Draft = 4 AND StageID IS NULL")); }

    // Takes up the parked bill on `row` of the till's list; `during` runs while the list is shown.
    QStringList takeUp(TfrmBillPosRetail& f, int row, const std::function<void()>& during = {}, int* listed = nullptr)
    {
        QStringList seen;
        // The list is handled here and other dialogs are passed on, so one call may run inside
        // another while two tills have their lists open.
        const TModalHook previous = CurrentModalHook();
        ScopedModalHook hook([&](QDialog& d) {
            auto* list = qobject_cast<TfrmQueryLoadRetailBill*>(&d);
            if (!list) {
                seen << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(':') + d.windowTitle();
                previous(d);
                return;
            }
            // The grid has blank rows below the bills. A row counts as a bill when its amount in
            // column 7 is filled.
            int rows = 0;
            for (int r = 1; r < list->MainGrid->RowCount(); ++r)
                rows += list->MainGrid->Cells(7, r).isEmpty() ? 0 : 1; // 金额
            if (listed)
                *listed = rows;
            // Runs after the list was read and before a row is taken, which is the moment when
            // another till can get there first.
            if (during)
                during();
            list->MainGrid->SetRow(row);
            list->tbSelect->click();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        QTest::keyClick(&f, Qt::Key_F7);
        // Both dialogs and messages are returned, so an empty list means that the bill was taken
        // up without a word.
        return seen + answers.texts();
    }
};

TEST_F(TillParked, AParkedBillIsStoredUnbookedAndComesBackWhole)
{
    TfrmBillPosRetail* f = open(117);
    // Two different goods and a summary, to see that the whole bill comes back and not just its
    // first line.
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("01234"));
    f->comment_edit->setText(QStringLiteral("稍后来取"));
    {
        ScopedMessageAnswers none;
        QTest::keyClick(f, Qt::Key_F8);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString()
                                            << unexpectedDialogs.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(parkedCount(), 1);
    const qint64 parked = scalar(QStringLiteral("SELECT BillID FROM AAAAABK WHERE Draft = 4")).toLongLong();
    // The cashier is kept as the owner of the parked bill and as its handler.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AuditingMan || '|' || PersonID FROM AAAAABK WHERE BillID = %1").arg(parked)).toString(),
              kCashier + QLatin1Char('|') + kCashier);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAZ WHERE BillID = %1 AND Orientation = 1001").arg(parked)), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")), 0); // nothing booked
    EXPECT_DOUBLE_EQ(cash(), 0);
    EXPECT_TRUE(f->Rows[1].SelfID.isEmpty()); // the till serves the next customer

    // Taken up, the bill is on the till as it was and no longer parked.
    int listed = 0;
    // The list holds the one bill, and taking it up raises no message.
    EXPECT_TRUE(takeUp(*f, 1, {}, &listed).isEmpty());
    EXPECT_EQ(listed, 1);
    // The bill is taken out of the list as soon as it is on the till.
    EXPECT_EQ(parkedCount(), 0);
    EXPECT_EQ(f->Rows[1].SelfID, water);
    EXPECT_EQ(f->Rows[2].SelfID, apple);
    EXPECT_TRUE(f->comment_edit->text().contains(QStringLiteral("稍后来取")));
    // 2.5 and 7 are 9.5, the same as before parking.
    EXPECT_DOUBLE_EQ(ParseFloat(f->lblRealSumTo->text()), 9.5);
    // Saved, it is a retail bill of its own that books the money.
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    // Saving makes a new bill with a higher ID and does not change the parked one into it.
    EXPECT_GT(f->SavedBillID, parked);
    EXPECT_DOUBLE_EQ(cash(), 9.5);
    // The parked bill must not be left beside the saved one, so there is one bill in all.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE StageID IS NULL")), 1);
}

TEST_F(TillParked, ABillTakenUpOnOneTillLeavesTheListsOfAllTills)
{
    // Two windows of the same cashier stand for two tills; they share the server but not their
    // bills.
    TfrmBillPosRetail* first = open(117);
    scan(*first, QStringLiteral("P001"));
    ScopedMessageAnswers quiet;
    QTest::keyClick(first, Qt::Key_F8);
    ASSERT_EQ(parkedCount(), 1);
    TfrmBillPosRetail* second = open(117);
    // The second till's list shows the bill; while it is open the first till takes it up.
    int listedSecond = 0, listedFirst = 0;
    // The calls are nested: the second till opens its list, the first takes the bill meanwhile,
    // and then the second tries the same row.
    const QStringList seen = takeUp(*second, 1, [&] { takeUp(*first, 1, {}, &listedFirst); }, &listedSecond);
    EXPECT_EQ(listedSecond, 1);
    EXPECT_EQ(listedFirst, 1);
    // The till that came first has the goods.
    EXPECT_EQ(first->Rows[1].SelfID, water);
    // The second till gets nothing and says so.
    EXPECT_TRUE(second->Rows[1].SelfID.isEmpty());
    EXPECT_TRUE(seen.contains(QStringLiteral("这张挂单已被其他收银台提取！"))) << seen.join(QLatin1Char('|')).toStdString();
    // Every list is empty now.
    for (TfrmBillPosRetail* f : {first, second}) {
        // The list is made directly, with a range from 1999 up to today, so that no bill is missed
        // because of its date.
        TfrmQueryLoadRetailBill list(QStringLiteral("G"), 117, QStringLiteral("1999-01-01"), QDate::currentDate().toString(Qt::ISODate));
        EXPECT_TRUE(list.MainGrid->Cells(7, 1).isEmpty());
        EXPECT_EQ(list.MainGrid->RowCount(), 18);
        // With nothing to choose there is nothing to delete either.
        EXPECT_FALSE(list.tbDel->isEnabled());
        (void)f;
    }
}

TEST_F(TillParked, ParkingAndTakingUpRefuseWhatTheyMust)
{
    TfrmBillPosRetail* f = open(117);
    struct Case {
        const char* what;
        bool goods;
        Qt::Key key;
        const char* message;
    };
    // The first case needs an empty till and comes before the second, which puts a goods on it.
    const Case cases[] = {
        {"an empty bill is not parked", false, Qt::Key_F8, "没有有效数据!"},
        {"a bill on the till is dealt with before taking one up", true, Qt::Key_F7, "QMessageBox:系统提示"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.goods)
            scan(*f, QStringLiteral("P001"));
        QStringList seen;
        const TModalHook previous = CurrentModalHook();
        ScopedModalHook hook([&](QDialog& d) {
            // The question about the bill on the till is a standard message box; rejecting it
            // leaves that bill where it is.
            seen << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(':') + d.windowTitle();
            d.reject();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        QTest::keyClick(f, c.key);
        // Dialogs and messages are joined into one text, so the table has one column for both
        // kinds.
        EXPECT_EQ((seen + answers.texts()).join(QLatin1Char('|')), QString::fromUtf8(c.message));
        EXPECT_EQ(parkedCount(), 0);
    }
    // Without right 582 neither runs.
    LoginContext().RightsText = tillRights();
    ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
    // The goods of the second case is still on the till, so the refusal is about the right and not
    // about an empty bill.
    QTest::keyClick(f, Qt::Key_F8);
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(parkedCount(), 0);
}

} // namespace tillparktest

// ---- goods from other bills ------------------------------------------------------------------

namespace tillimporttest {

// Adds nothing to the till's fixture; it gives the tests about taking over other bills a name of
// their own.
class TillImport : public TillWindow {};

TEST_F(TillImport, AReturnTakesAPostedSaleFromTheSalesList)
{
    // The sale has to be posted first, as the list for returns shows finished bills and not parked
    // ones.
    TfrmBillPosRetail* sale = open(117);
    scan(*sale, QStringLiteral("P001"));
    scan(*sale, QStringLiteral("01234"));
    {
        ScopedMessageAnswers none;
        sale->tbSaveClick();
    }
    const qint64 sold = sale->SavedBillID;
    ASSERT_GT(sold, 0);
    TfrmBillPosRetail* back = open(118);
    // Without right 414 the list does not open.
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        // Ctrl+V is tried once without the right. One message comes, and no dialog may open before
        // it.
        QTest::keyClick(back, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(back->Rows[1].SelfID.isEmpty());
    }
    grantFunctions({414});
    QStringList seen;
    int listed = 0;
    bool deleteShown = true;
    // The hook of the fixture is kept for dialogs that are neither the date range nor the list.
    const TModalHook previous = CurrentModalHook();
    ScopedModalHook hook([&](QDialog& d) {
        seen << d.windowTitle();
        if (auto* range = qobject_cast<TfrmSelectDateWindow*>(&d)) {
            // The range reaches from a week ago to today, so it covers the sale made above.
            range->dtpStartDate->setDate(QDate::currentDate().addDays(-7));
            range->dtpEndDate->setDate(QDate::currentDate());
            range->btnOK->click();
            return;
        }
        if (auto* list = qobject_cast<TfrmQueryLoadRetailBill*>(&d)) {
            for (int r = 1; r < list->MainGrid->RowCount(); ++r)
                listed += list->MainGrid->Cells(7, r).isEmpty() ? 0 : 1;
            // Whether the delete button is shown can be asked only while the list exists, so the
            // answer is kept for later.
            deleteShown = list->tbDel->isVisibleTo(list);
            list->MainGrid->SetRow(1);
            list->tbSelect->click();
            return;
        }
        previous(d);
    });
    ScopedMessageAnswers none;
    QTest::keyClick(back, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    // Exactly two dialogs: the date range and then the list.
    EXPECT_EQ(seen.size(), 2) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(listed, 1);      // the posted sale, of every operator
    EXPECT_FALSE(deleteShown); // posted bills are not deleted from here
    EXPECT_EQ(back->Rows[1].SelfID, water);
    EXPECT_EQ(back->Rows[2].SelfID, apple);
    // The returned line names the sale it came from, as it does when the return is started from a
    // known bill.
    EXPECT_EQ(back->Rows[1].SourceMasterID, sold);
    EXPECT_TRUE(back->comment_edit->text().startsWith(QStringLiteral("原零售单:")));
    // A bill locked by a payment takes nothing more.
    back->NetPayNumber = QStringLiteral("P9");
    back->LockGoodsAfterPayment();
    // The number and the lock are set by hand. The command for taking over a bill is then closed
    // as well, not just the goods box.
    EXPECT_FALSE(back->tbInputBill->isEnabled());
}

TEST_F(TillImport, PrescriptionsAreThePharmacysAndACancelledPickerTakesNothing)
{
    // Which commands a till offers is decided by the industry code when it opens. The code can be
    // set back directly afterwards, and the window keeps what it has.
    TfrmBillPosRetail* plain = open(117);
    EXPECT_FALSE(plain->tbInputOrderBill->isVisible());
    AppInfo().IndustryCode = QStringLiteral("YY");
    TfrmBillPosRetail* f = open(117);
    AppInfo().IndustryCode.clear();
    EXPECT_TRUE(f->tbInputOrderBill->isVisible());
    scan(*f, QStringLiteral("P001"));
    QStringList seen;
    // The picker for prescriptions is closed without a choice.
    ScopedModalHook hook([&](QDialog& d) {
        seen << QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    f->tbInputOrderBill->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("TfrmQueryCommBuyAndSals")});
    // The row that was there is untouched, no other has come and no source is noted on the bill.
    EXPECT_EQ(f->Rows[1].SelfID, water);
    EXPECT_TRUE(f->Rows[2].SelfID.isEmpty());
    EXPECT_TRUE(f->SourceKeyText.isEmpty());
}

} // namespace tillimporttest

namespace tillcardtest {

// The card is read again when the bill is saved; a card now held by someone else asks to make
// the holder the buyer, and only then is the bill saved.
TEST_F(TillCards, TheCardHolderBecomesTheBuyerWhenTheCardChangedHands)
{
    // The second customer is the one who gets the card while it is already on the till's bill.
    const QString other = insert(QStringLiteral("AAAAABY"), {{"CodeName", "M02"}, {"LongName", "会员李四"}});
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    {
        // The card is read with its old holder, who becomes the buyer of the bill.
        auto dialogs = cardDialogs(QStringLiteral("S001"), QStringLiteral("pw1"));
        ScopedMessageAnswers none;
        QTest::keyClick(f, Qt::Key_F5);
        ASSERT_TRUE(f->StoredValueCard) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    // Another counter hands the card to someone else meanwhile.
    store::Stmt up(db->handle(), QStringLiteral("UPDATE AAAAACW SET ClientID = ? WHERE CardNo = 'S001'"));
    // Changed directly in the database, so the till does not know about it until it reads the card
    // again.
    up.bindAll({other});
    up.step();
    struct Case {
        const char* answer;
        bool saved;
    };
    // Cancel stops the save and keeps the bill, so the same question comes again on the second
    // try.
    for (const Case& c : {Case{"mycancel", false}, Case{"myok", true}}) {
        SCOPED_TRACE(c.answer);
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        f->tbSaveClick();
        ASSERT_GE(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("储值卡持卡人和刷卡的往来单位不相同,是否改写为持卡人！"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAABK WHERE StageID IS NULL")), c.saved ? 1 : 0);
    }
    // The stored bill belongs to the new holder.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientID FROM AAAAABK WHERE StageID IS NULL")).toString(), other);
    // 30 less 2.5 is 27.5: the card was charged once, although the save was tried twice.
    EXPECT_DOUBLE_EQ(balance("S001"), 27.5);
}

} // namespace tillcardtest

namespace tillcardtest {

TEST_F(TillCards, TheReceiptCarriesTheCardAndWhatItPaid)
{
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    scan(*f, QStringLiteral("P001")); // 5 due
    // The hook is held to the end of the test, as filling the receipt happens with the card on the
    // bill.
    auto dialogs = cardDialogs(QStringLiteral("S001"), QStringLiteral("pw1"));
    ScopedMessageAnswers none;
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_TRUE(f->StoredValueCard) << none.texts().join(QLatin1Char('|')).toStdString();
    TClientDataSet rows;
    TPosPrinter printer;
    // The bill is not saved, so the figures come from the till and not from the database.
    f->FillReceipt(printer, rows, 1);
    // The header variables are texts of a name and a value with a semicolon between them. A
    // missing name gives -9999, which no card holds.
    const auto value = [&printer](const char* name) {
        for (const QString& v : printer.HeaderVariables)
            if (v.startsWith(QLatin1String(name) + QLatin1Char(';')))
                return ParseFloat(v.section(QLatin1Char(';'), 1));
        return -9999.0;
    };
    EXPECT_TRUE(printer.HeaderVariables.contains(QStringLiteral("[VIPCardNO];S001")));
    // 30 on the card before, 5 paid with it, 25 left: the receipt states the balance after a
    // charge that is still to come.
    EXPECT_DOUBLE_EQ(value("[VIPCardOdd]"), 30);
    EXPECT_DOUBLE_EQ(value("[VIPCardPay]"), 5);
    EXPECT_DOUBLE_EQ(value("[VIPCardTotal]"), 25);
}

} // namespace tillcardtest

namespace tillcardtest {

// The stored-value card in the workstation's reader (the simulated device of its kind).
class TillCardReader : public TillCards {
protected:
    // Adds a simulated reader to the cards. With MemberCardUseIC 0 the card is taken from the
    // device and the number is not typed.
    void SetUp() override
    {
        TillCards::SetUp();
        if (HasFatalFailure())
            return;
        setParam("MemberCardUseIC", QStringLiteral("0"));
        setParam("MemberCardPassword", QStringLiteral("123456"));
        setParam("FactoryCardPassword", QStringLiteral("FFFFFFFFFFFF"));
        setParam("MemberCardCompanyID", QStringLiteral("CORP01"));
        // Opened after the parameters are set, since the reader works with them.
        ASSERT_TRUE(cardreadertest::openSimulatedReader());
    }

    void TearDown() override
    {
        // The reader is closed and its cards are forgotten before the rest is taken down, so the
        // next test finds an empty device.
        ycb::members::CloseCardReader();
        ycb::members::ResetSimulatedCards();
        TillCards::TearDown();
    }

    // Puts the card S001 into the reader with the given balance on its chip. The books hold 30 for
    // the same card, so a test can make both agree or differ.
    void issue(const char* balance) { cardreadertest::issueStoredValueCard(QStringLiteral("S001"), QString::fromLatin1(balance)); }

    // The balance on the chip, in contrast to balance(), which reads the books.
    double onCard() { return cardreadertest::balanceOnCard(); }
};

TEST_F(TillCardReader, TheCardInTheReaderPaysAndIsWrittenWhenTheBillIsSaved)
{
    // The chip holds 30 like the books, so the card is accepted.
    ASSERT_NO_FATAL_FAILURE(issue("30"));
    TfrmBillPosRetail* f = open(117);
    for (int i = 0; i < 8; ++i)
        scan(*f, QStringLiteral("P001")); // 20 due
    {
        // The hook has no number to give. If the box for it came up, it would be noted in asked.
        auto dialogs = cardDialogs(QString(), QStringLiteral("pw1"));
        ScopedMessageAnswers none;
        QTest::keyClick(f, Qt::Key_F5);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(asked, QStringList{QStringLiteral("会员卡密码")}); // the number comes from the card
    ASSERT_TRUE(f->StoredValueCard);
    EXPECT_DOUBLE_EQ(payCell(*f, QStringLiteral("0000200007")), 20);
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(f->SavedBillID, 0);
    // The chip and the books both go from 30 to 10. If only one were changed, the next reading
    // would find a difference and could lock the card.
    EXPECT_DOUBLE_EQ(onCard(), 10);
    EXPECT_DOUBLE_EQ(balance("S001"), 10);
}

TEST_F(TillCardReader, ACardWhoseChipDiffersFromTheBooksIsLocked)
{
    // The parameter turns a difference between chip and books into a lock.
    setParam("MemberBalanceErrLockCard", QStringLiteral("1"));
    // 25 on the chip against 30 in the books.
    ASSERT_NO_FATAL_FAILURE(issue("25"));
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("P001"));
    auto dialogs = cardDialogs(QString(), QStringLiteral("pw1"));
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("此会员的储值卡金额和数据库中不符,将被锁卡！")});
    // The card is not put on the bill, neither for paying nor for its discount.
    EXPECT_FALSE(f->StoredValueCard);
    EXPECT_EQ(f->VIPCardID, 0);
    // The lock is stored with the card, as state 1, so other tills see it as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardNo = 'S001'")).toInt(), 1);
}

} // namespace tillcardtest

namespace tillcardtest {

// With option 159 a sale on a card brings up the card's text message, prefilled; without it
// nothing shows.
TEST_F(TillCards, ASaleOnACardSendsTheCardsNoticeWithOption159)
{
    for (bool notice : {false, true}) {
        SCOPED_TRACE(notice);
        // Set directly, as it changes between the two rounds; the last line of the test takes it
        // back.
        SetSysOption(159, notice);
        TfrmBillPosRetail* f = open(117);
        ASSERT_TRUE(f->LoadMemberCardOnTill(QStringLiteral("D001"), false, true));
        scan(*f, QStringLiteral("P001"));
        QStringList seen;
        const TModalHook previous = CurrentModalHook();
        ScopedModalHook hook([&](QDialog& d) {
            // The prompt of the save goes to the fixture, so that only the window for the text
            // message is left in the list.
            if (qobject_cast<TfrmBillRetailMoneyBox*>(&d)) {
                previous(d);
                return;
            }
            seen << QString::fromLatin1(d.metaObject()->className());
            d.reject();
        });
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSaveClick();
        // The bill is saved in both rounds. Closing the message window without sending does not
        // undo the sale.
        EXPECT_GT(f->SavedBillID, 0);
        EXPECT_EQ(seen, notice ? QStringList{QStringLiteral("ycb::sms::TfrmEditSMSSendSmall")} : QStringList{})
            << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    SetSysOption(159, false);
}

} // namespace tillcardtest

// ---- rows the till adds and rows it imports: serials, colour and size ----------------------

namespace tillgiftrowtest {

// Promotion gifts (F6) are the rows the till adds itself; prescriptions (107 orders) are what it
// imports. The apparel goods: a shirt in red only and a skirt in red and blue, both in size M.
class TillGiftRows : public TillWindow {
protected:
    // The industry code goes back after the base class is done, so the windows are closed under
    // the profile they were opened with.
    void TearDown() override
    {
        TillWindow::TearDown();
        AppInfo().IndustryCode = savedIndustry;
    }

    void apparel()
    {
        // FZ is the apparel profile, in which goods have colours and sizes. It has to be set
        // before a till opens.
        AppInfo().IndustryCode = QStringLiteral("FZ");
        red = insert(QStringLiteral("AAAAACC"), {{"CodeName", "01"}, {"LongName", "红"}});
        blue = insert(QStringLiteral("AAAAACC"), {{"CodeName", "02"}, {"LongName", "蓝"}});
        sizeM = insert(QStringLiteral("AAAAAEC"), {{"CodeName", "M"}, {"LongName", "M"}});
        shirt = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T01"}, {"LongName", "衬衫"}, {"PriceRetail", 50}});
        skirt = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T02"}, {"LongName", "裙子"}, {"PriceRetail", 80}});
        // The colours of a goods are stored with their order. The shirt has one, so there is
        // nothing to choose, while the skirt has two and needs a question.
        for (const auto& [ware, colour, order] : {std::tuple{shirt, red, 1}, std::tuple{skirt, red, 1}, std::tuple{skirt, blue, 2}})
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', %3)").arg(ware, colour).arg(order)));
        for (const QString& ware : {shirt, skirt})
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', 1)").arg(ware, sizeM)));
    }

    // For every two of `ware` bought, `give` more free.
    void giveWith(const QString& ware, int give)
    {
        // Two have to be bought before anything is given. The promotion is created without a price
        // and then changed into one that gives goods.
        const int scheme = promotion(ware, 0, 0);
        ASSERT_GE(SrvPrepareSQL(QStringLiteral("Update AAAAAFL Set BuyQuantity = 2, GiveQuantity = %1 Where [Index] = %2").arg(give).arg(scheme)), 0);
    }

    // Two of each code scanned, then the promotion (F6).
    TfrmBillPosRetail* saleWithGifts(const QStringList& codes, int billType = 117)
    {
        TfrmBillPosRetail* f = open(billType);
        // The tests work with the promotion right after opening, so the window is switched to live
        // by hand.
        f->Live = true;
        for (int i = 0; i < codes.size(); ++i) {
            scan(*f, codes[i]);
            // Each code is expected on a row of its own, in the order given, so code i is on row i
            // + 1. The gifts follow below.
            f->setCell(17, i + 1, QStringLiteral("2"));
            f->RecalcRetailRow(i + 1, false);
        }
        QTest::keyClick(f, Qt::Key_F6);
        return f;
    }

    // A prescription for the till's buyer with one line of `ware`; the line's ID.
    qint64 storePrescription(const QString& ware, const QString& number, qint64& billId)
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // A prescription is an order of type 107. It names the till's buyer and warehouse, so that
        // the picker finds it for this bill.
        store::Stmt m(db->handle(), QStringLiteral("INSERT INTO AAAAABJ (BillType, Draft, Number, Date, ToDate, CompanyID, ClientID, PayeeID, "
                                                   "StockID, summary) VALUES (107, 0, ?, ?, ?, '00001', ?, ?, ?, '处方')"));
        m.bindAll({number, today, today, buyer, buyer, warehouse});
        m.step();
        EXPECT_TRUE(m.error().isEmpty()) << m.error().toStdString();
        // Must be read before the line is inserted, because the next insert replaces the last row
        // ID.
        billId = db->lastInsertRowId();
        // One goods line of two pieces at 30, linked to the head by its bill ID.
        store::Stmt l(db->handle(), QStringLiteral("INSERT INTO AAAAAAX (BillID, BillType, Date, CompanyID, ClientID, StockID, WareID, Quantity, "
                                                   "UnitRate, Price, Discount, DiscountPrice, TaxPrice, Orientation) "
                                                   "VALUES (?, 107, ?, '00001', ?, ?, ?, 2, 1, 30, 1, 30, 30, 1001)"));
        l.bindAll({billId, today, buyer, warehouse, ware});
        l.step();
        EXPECT_TRUE(l.error().isEmpty()) << l.error().toStdString();
        return db->lastInsertRowId();
    }

    // The picker answered as the cashier does: the bill `number`, then all its lines.
    std::unique_ptr<ScopedModalHook> pickPrescription(const QString& number)
    {
        return std::make_unique<ScopedModalHook>([number](QDialog& d) {
            // The same window class is used twice: first in the mode that selects a bill and then
            // for its lines. The mode tells which of them is open.
            auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d);
            ASSERT_TRUE(p) << d.metaObject()->className();
            if (p->Mode == QLatin1String("SELECT_BILL")) {
                // The bill is found by its number in column 1; the rows below ListedRows() are
                // blank.
                for (int r = 1; r <= p->ListedRows(); ++r)
                    if (p->MainGrid->Cells(1, r) == number)
                        p->MainGrid->SetRow(r);
                p->tbSelectClick();
            } else {
                // All lines are marked and then taken over.
                p->tbAllClick();
                p->tbOpenClick();
            }
        });
    }

    // The colour and size rows the server keeps for a retail bill, line by line.
    QStringList storedColours(qint64 billId)
    {
        // Builds one entry per row as colour/size=quantity, in the order of the bill's lines. A
        // bill without such rows gives an empty list.
        return scalar(QStringLiteral("SELECT group_concat(c, ',') FROM (SELECT ColorID || '/' || SizeID || '=' || printf('%g', Quantity) AS c "
                                     "FROM AAAAABA WHERE BillID = %1 ORDER BY DetailID)")
                          .arg(billId))
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    // Taken when the fixture object is made, before a test can change the code.
    QString savedIndustry = AppInfo().IndustryCode;
    QString red, blue, sizeM, shirt, skirt;
};

// A gift of a goods sold by serial only asks for its serials, and their count is the row's
// quantity; a till that saves plainly refuses serials.
TEST_F(TillGiftRows, AGiftSoldBySerialAsksForItsSerials)
{
    // The mark says that this goods may be sold only with its serials.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(water)));
    giveWith(water, 2);
    // The scanned goods asks as well as its gift.
    const QString plainSave = QStringLiteral("使用强制序列号商品必须设置零售配置为过帐或草稿模式！");
    {
        // Two answers, for the scan and for the gift. Both are refused the same way, because this
        // till saves plainly.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        TfrmBillPosRetail* f = saleWithGifts({QStringLiteral("P001")});
        EXPECT_EQ(answers.texts(), (QStringList{plainSave, plainSave}));
        EXPECT_EQ(f->Rows[2].SelfID, water);
        EXPECT_TRUE(f->Rows[1].SerialText.isEmpty());
        EXPECT_TRUE(f->Rows[2].SerialText.isEmpty());
    }
    // Save mode 1 posts a sales bill, which can carry serials, so the entry dialog opens now.
    param(QStringLiteral("RETAIL_SAVE_OPTION"), QStringLiteral("1"));
    QStringList asked;
    // The numbers go on from 6, so the goods gets SN-6 and its gift SN-7 and the two cannot be
    // mixed up.
    int serial = 6;
    ScopedModalHook hook([&](QDialog& d) {
        auto* entry = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        asked << QString::fromLatin1(d.metaObject()->className());
        if (!entry) {
            d.reject();
            return;
        }
        entry->edtFrom->setText(QStringLiteral("SN-%1").arg(serial++));
        // Entering the serial adds it to the list in the dialog; the selection afterwards hands
        // the list to the row.
        entry->edtFromEnter();
        entry->tbSelect->trigger();
    });
    ScopedMessageAnswers none;
    TfrmBillPosRetail* f = saleWithGifts({QStringLiteral("P001")});
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("TfrmQuerySerialNoInput"), QStringLiteral("TfrmQuerySerialNoInput")}));
    // Serials are kept in one text, each followed by two carriage returns.
    EXPECT_EQ(f->Rows[1].SerialText, QStringLiteral("SN-6\r\r"));
    ASSERT_EQ(f->Rows[2].SelfID, water);
    EXPECT_EQ(f->Rows[2].GiftFlag2, 1);
    EXPECT_EQ(f->Rows[2].SerialText, QStringLiteral("SN-7\r\r"));
    EXPECT_DOUBLE_EQ(f->num(17, 2), 1); // one serial entered, of the two given
    EXPECT_DOUBLE_EQ(f->num(21, 2), 0);
    if (f->hasColumn(59))
        EXPECT_EQ(f->cell(59, 2), QStringLiteral("SN-7|"));
}

// A double-click on the quantity box takes the serials of a goods sold by serial only, and
// their count becomes the quantity; other goods open nothing.
TEST_F(TillGiftRows, ADoubleClickOnTheQuantityTakesASerialGoodsSerials)
{
    // The water needs serials and the apple on row 1 does not, so one till shows both behaviours.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(water)));
    param(QStringLiteral("RETAIL_SAVE_OPTION"), QStringLiteral("1"));
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("01234"));
    {
        // Scanned, it asks for its serials at once; left empty there, the double click takes them.
        QStringList scanned;
        ScopedModalHook atScan([&scanned](QDialog& d) {
            scanned << QString::fromLatin1(d.metaObject()->className());
            d.reject();
        });
        scan(*f, QStringLiteral("P001"));
        EXPECT_EQ(scanned, QStringList{QStringLiteral("TfrmQuerySerialNoInput")});
    }
    QStringList asked;
    // This hook is set after the scan, so it gets only what the double-clicks open.
    ScopedModalHook hook([&](QDialog& d) {
        asked << QString::fromLatin1(d.metaObject()->className());
        auto* entry = qobject_cast<TfrmQuerySerialNoInput*>(&d);
        if (!entry) {
            d.reject();
            return;
        }
        // Two serials are entered one after the other in the same dialog, and the quantity becomes
        // 2 without being typed.
        for (const char* sn : {"SN-1", "SN-2"}) {
            entry->edtFrom->setText(QString::fromLatin1(sn));
            entry->edtFromEnter();
        }
        entry->tbSelect->trigger();
    });
    // The row is loaded into the entry boxes first, since the double-click works on what they
    // show. For row 1 nothing opens, so only one dialog is noted.
    for (int row : {1, 2}) {
        f->MainGrid->SetRow(row);
        f->LoadRowIntoEntryBoxes(row);
        QTest::mouseDClick(f->EditQuantity, Qt::LeftButton);
    }
    EXPECT_EQ(asked, QStringList{QStringLiteral("TfrmQuerySerialNoInput")});
    EXPECT_TRUE(f->Rows[1].SerialText.isEmpty());
    EXPECT_EQ(f->Rows[2].SerialText, QStringLiteral("SN-1\r\rSN-2\r\r"));
    // The quantity in the row and in the box are both taken from the number of serials.
    EXPECT_DOUBLE_EQ(f->num(17, 2), 2);
    EXPECT_DOUBLE_EQ(ParseFloat(f->EditQuantity->text()), 2);
}

// In the apparel profile a gift takes the goods' only colour and size, or the colour the cashier
// picks; the bill keeps them and shows them again.
TEST_F(TillGiftRows, AnApparelGiftTakesItsColourAndSizeAndTheBillKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(apparel());
    // Both goods have one gift for two bought, so there is a gift with a single colour and one
    // with a choice.
    giveWith(shirt, 1);
    giveWith(skirt, 1);
    QStringList asked;
    const TModalHook previous = CurrentModalHook();
    ScopedModalHook hook([&](QDialog& d) {
        auto* pick = qobject_cast<TfrmSelectBasic*>(&d);
        if (!pick) {
            previous(d);
            return;
        }
        asked << d.windowTitle();
        // The colour is found by its name in whatever column it stands, and the row is then
        // confirmed with Enter.
        for (int r = 1; r < pick->MainGrid->RowCount(); ++r)
            for (int c = 0; c < pick->MainGrid->ColCount(); ++c)
                if (pick->MainGrid->Cells(c, r) == QStringLiteral("蓝"))
                    pick->MainGrid->SetRow(r);
        QTest::keyClick(pick->MainGrid, Qt::Key_Return);
    });
    ScopedMessageAnswers none;
    TfrmBillPosRetail* f = saleWithGifts({QStringLiteral("T01"), QStringLiteral("T02")});
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(asked, QStringList{QStringLiteral("颜色选择框")}); // the skirt's colour only
    // Rows 1 and 2 are the goods bought; the gifts come behind them in the same order.
    ASSERT_EQ(f->Rows[3].SelfID, shirt);
    ASSERT_EQ(f->Rows[4].SelfID, skirt);
    // The row keeps the IDs while the cells in columns 14 and 15 show the names, so both are
    // compared.
    const struct {
        int row;
        QString colour, size, colourName;
    } gifts[] = {{3, red, sizeM, QStringLiteral("红")}, {4, blue, sizeM, QStringLiteral("蓝")}};
    for (const auto& g : gifts) {
        SCOPED_TRACE(g.row);
        EXPECT_EQ(f->Rows[size_t(g.row)].ColorID, g.colour);
        EXPECT_EQ(f->Rows[size_t(g.row)].SizeID, g.size);
        EXPECT_EQ(f->cell(14, g.row), g.colourName);
        EXPECT_EQ(f->cell(15, g.row), QStringLiteral("M"));
    }
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    const qint64 saved = f->SavedBillID;
    ASSERT_GT(saved, 0);
    // One piece each for the two gifts. The scanned rows were entered without a colour and leave
    // no entry.
    EXPECT_EQ(storedColours(saved), (QStringList{red + QLatin1Char('/') + sizeM + QStringLiteral("=1"), blue + QLatin1Char('/') + sizeM + QStringLiteral("=1")}));
    // Opened again from the database, so colour and size have to come from the stored rows and not
    // from the window.
    TfrmBillPosRetail* view = open(117, int(saved), QLatin1Char('D'), QLatin1Char('I'));
    EXPECT_EQ(view->cell(14, 4), QStringLiteral("蓝"));
    EXPECT_EQ(view->Rows[4].ColorID, blue);
    EXPECT_EQ(view->cell(15, 3), QStringLiteral("M"));
}

// A pharmacy's prescription brings its line's serials into the till row that takes the line.
TEST_F(TillGiftRows, AnImportedPrescriptionLineBringsItsSerials)
{
    // The prescription is stored with the water, and its line ID is what the serials refer to.
    qint64 bill = 0;
    const qint64 line = storePrescription(water, QStringLiteral("RX-01"), bill);
    // Serials are tied to the bill and to the line, so they can follow that line into the till.
    for (const char* serial : {"RX-1", "RX-2"}) {
        store::Stmt s(db->handle(), QStringLiteral("INSERT INTO AAAAABO (BillID, LineNumber, SerialNo, Memo, Tag) VALUES (?, ?, ?, '', 0)"));
        s.bindAll({bill, line, QString::fromLatin1(serial)});
        s.step();
        ASSERT_TRUE(s.error().isEmpty()) << s.error().toStdString();
    }
    AppInfo().IndustryCode = QStringLiteral("YY");
    TfrmBillPosRetail* f = open(117);
    // A goods is on row 1 already, so the imported line has to go to row 2 and bring its serials
    // there.
    scan(*f, QStringLiteral("01234"));
    {
        auto picker = pickPrescription(QStringLiteral("RX-01"));
        ScopedMessageAnswers none;
        f->tbInputOrderBill->trigger();
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(f->Rows[1].SerialText.isEmpty()); // the row already there keeps what it had
    ASSERT_EQ(f->Rows[2].SelfID, water);
    // The till row names the prescription as its source.
    EXPECT_EQ(f->Rows[2].SourceMasterID, bill);
    EXPECT_EQ(f->Rows[2].SerialText, QStringLiteral("RX-1\r\rRX-2\r\r"));
    if (f->hasColumn(59))
        EXPECT_EQ(f->cell(59, 2), QStringLiteral("RX-1|RX-2|"));
}

// In the apparel profile an imported line brings the colour and size still open on its source,
// and the bill keeps them.
TEST_F(TillGiftRows, AnImportedApparelLineBringsItsColourAndSize)
{
    // In this profile the line of an order is divided further by colour and size in a table of its
    // own.
    ASSERT_NO_FATAL_FAILURE(apparel());
    qint64 bill = 0;
    const qint64 line = storePrescription(skirt, QStringLiteral("RX-02"), bill);
    // Two are ordered in blue and none has been delivered yet, so two are still open for the till
    // to take.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAAY (BillID, DetailID, ColorID, SizeID, Quantity, ToQuantity) VALUES (%1, %2, '%3', '%4', 2, 0)")
                             .arg(bill)
                             .arg(line)
                             .arg(blue, sizeM)));
    TfrmBillPosRetail* f = open(117);
    {
        auto picker = pickPrescription(QStringLiteral("RX-02"));
        ScopedMessageAnswers none;
        f->tbInputOrderBillClick(104); // the item a till built on this one carries
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    // The line comes in on row 1, with IDs in the record and names in the cells.
    ASSERT_EQ(f->Rows[1].SelfID, skirt);
    EXPECT_EQ(f->Rows[1].ColorID, blue);
    EXPECT_EQ(f->Rows[1].SizeID, sizeM);
    EXPECT_EQ(f->cell(14, 1), QStringLiteral("蓝"));
    EXPECT_EQ(f->cell(15, 1), QStringLiteral("M"));
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(f->SavedBillID, 0);
    // The bill keeps both pieces under the colour and size of the order.
    EXPECT_EQ(storedColours(f->SavedBillID), QStringList{blue + QLatin1Char('/') + sizeM + QStringLiteral("=2")});
}

// The register of a line's buyer as the cashier fills it in the custom-field dialog; the
// titles of the dialogs that opened.
struct TillRegisterAnswer {
    QStringList titles;
    // Whether the register could be changed: true while a bill is entered, false when a stored one
    // is only viewed.
    bool saveEnabled = false;
    // The hook lives in the answer, so the register is filled for as long as the caller holds it.
    std::unique_ptr<ScopedModalHook> hook;
};

std::unique_ptr<TillRegisterAnswer> tillRegister(const QString& name, const QString& idCard)
{
    // The answer is made on the heap, because the hook writes into it through a plain pointer.
    // Moving the unique_ptr to the caller leaves the object where it is.
    auto answer = std::make_unique<TillRegisterAnswer>();
    TillRegisterAnswer* a = answer.get();
    const TModalHook previous = CurrentModalHook();
    a->hook = std::make_unique<ScopedModalHook>([a, name, idCard, previous](QDialog& d) {
        auto* memo = qobject_cast<TfrmEditBillDetailMemo*>(&d);
        if (!memo) {
            previous(d);
            return;
        }
        a->titles << d.windowTitle();
        a->saveEnabled = memo->btnSave->isEnabled();
        // In a viewed bill the fields cannot be saved, so the dialog is left by Cancel and nothing
        // is typed.
        if (!a->saveEnabled) {
            memo->btnCancel->click();
            return;
        }
        // Field 0 is the buyer's name and field 1 the number of his ID card, the same places as in
        // LineFields.
        memo->edtMemoField[0]->setText(name);
        memo->edtMemoField[1]->setText(idCard);
        memo->btnSave->click();
    });
    return answer;
}

const QString kTillBuyerId = QStringLiteral("11010519491231002X");

// A gift of a real-name goods registers its buyer: on a sale always, on a return in a pharmacy
// that registers real-name sales (option 206); otherwise nothing is asked.
TEST_F(TillGiftRows, AGiftOfARealNameGoodsRegistersItsBuyer)
{
    AppInfo().IndustryCode = QStringLiteral("YY");
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET IsRealName = 1 WHERE SelfID = '%1'").arg(water)));
    // One gift for two bought; it is a real-name goods as well and needs a register of its own.
    giveWith(water, 1);
    const struct {
        int billType;
        bool option206, asked;
    } cases[] = {{117, false, true}, {118, true, true}, {118, false, false}};
    // On a sale the register is asked without the option, on a return only with it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.billType << " " << c.option206);
        // Changed from case to case, so it is set directly and switched off after the loop.
        SetSysOption(206, c.option206);
        auto answer = tillRegister(QStringLiteral("张三"), kTillBuyerId);
        ScopedMessageAnswers none;
        TfrmBillPosRetail* f = saleWithGifts({QStringLiteral("P001")}, c.billType);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
        // Row 2 is the gift of the promotion, otherwise the check of its register would say
        // nothing.
        ASSERT_EQ(f->Rows[2].GiftFlag2, 1);
        // The scanned goods registers its buyer as well as its gift.
        EXPECT_EQ(answer->titles, c.asked ? QStringList(2, QStringLiteral("商品销售实名登记表")) : QStringList());
        // The fields of both rows are filled, or both empty where nothing was asked.
        EXPECT_EQ(f->Rows[1].LineFields[0], c.asked ? QStringLiteral("张三") : QString());
        EXPECT_EQ(f->Rows[2].LineFields[0], c.asked ? QStringLiteral("张三") : QString());
        EXPECT_EQ(f->Rows[2].LineFields[1], c.asked ? kTillBuyerId : QString());
        if (c.billType != 117)
            continue;
        // The bill keeps the register with the gift's line.
        f->tbSaveClick();
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_GT(f->SavedBillID, 0);
        // The line of the gift is found by its flag; the register has to be stored with it and not
        // only with the goods that was paid.
        EXPECT_EQ(scalar(QStringLiteral("SELECT MemoField1 || '/' || MemoField2 FROM AAAAAAZ WHERE BillID = %1 AND GiftFlag = 1").arg(f->SavedBillID))
                      .toString(),
                  QStringLiteral("张三/") + kTillBuyerId);
    }
    SetSysOption(206, false);
}

// 自定义字段 registers the buyer of the current row, which then sells in a pharmacy that asks for
// it; the stored bill shows the register without letting it change.
TEST_F(TillGiftRows, TheCustomFieldsCommandRegistersTheRowsBuyer)
{
    AppInfo().IndustryCode = QStringLiteral("YY");
    option(206);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET IsRealName = 1 WHERE SelfID = '%1'").arg(water)));
    // Option 206 is on, so without a register the save would be refused; the command is the way to
    // fill it in later.
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("01234"));
    {
        // The register the scan opens is closed empty; the command fills it later.
        ScopedModalHook atScan([](QDialog& d) { d.reject(); });
        scan(*f, QStringLiteral("P001"));
    }
    // The command works on the current row, so row 2 is selected first.
    f->MainGrid->SetRow(2);
    {
        auto answer = tillRegister(QStringLiteral("李四"), kTillBuyerId);
        f->nBillMemoField->trigger();
        EXPECT_EQ(answer->titles.size(), 1);
    }
    // The register went to the selected row and the apple above has none.
    EXPECT_TRUE(f->Rows[1].LineFields[0].isEmpty());
    EXPECT_EQ(f->Rows[2].LineFields[0], QStringLiteral("李四"));
    ScopedMessageAnswers none;
    f->tbSaveClick();
    EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    const qint64 saved = f->SavedBillID;
    ASSERT_GT(saved, 0);
    TfrmBillPosRetail* view = open(117, int(saved), QLatin1Char('D'), QLatin1Char('I'));
    // The number of the ID card is read from the stored bill.
    EXPECT_EQ(view->Rows[2].LineFields[1], kTillBuyerId);
    view->MainGrid->SetRow(2);
    // This answer would put in another name if the dialog let it.
    auto answer = tillRegister(QStringLiteral("王五"), QString());
    view->nBillMemoField->trigger();
    EXPECT_EQ(answer->titles.size(), 1);
    EXPECT_FALSE(answer->saveEnabled);
    // The name is still the one from the sale.
    EXPECT_EQ(view->Rows[2].LineFields[0], QStringLiteral("李四"));
}

} // namespace tillgiftrowtest

namespace tillcardtest {

// With option 147 a batch-costed free item that comes again in the same batch joins its first
// row; the goods that are not batch-costed keep a row per card read.
TEST_F(TillCards, WithOption147AFreeItemOfTheSameBatchJoinsItsRow)
{
    option(147);
    // Costing by batch, so the free milk opens the list of batches like a sold one does.
    const QString milk = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "P005"}, {"LongName", "鲜奶"}, {"PriceRetail", 6}, {"CostingMode", 3}});
    // One batch in stock, and two milks free for cards of type 4, which already gives two waters.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEY(WareOrder, WareID, StockID, CompanyID, BlockNumber, Price, Quantity, SumTo, ProduceDate) "
                                        "VALUES(11, '%1', '%2', '00001', 'L-1', 4, 5, 20, '2026-01-02');"
                                        "INSERT INTO AAAACFF(CardTypeID, WareID, FreeCount) VALUES(4, '%1', 2);")
                             .arg(milk, warehouse)));
    TfrmBillPosRetail* f = open(117);
    scan(*f, QStringLiteral("01234"));
    int batchLists = 0;
    // Chooses the batch L-1 each time. The card dialogs are hooked on top of it and pass the list
    // on to it.
    ScopedModalHook batches([&](QDialog& d) {
        auto* list = qobject_cast<TfrmQueryWareStockBlock*>(&d);
        ASSERT_TRUE(list) << d.metaObject()->className();
        ++batchLists;
        list->MainGrid->SetRow(list->MainGrid->FindRowByText(list->MainGrid->GetColByColIndex(7), QStringLiteral("L-1")));
        list->tbSelect->trigger();
    });
    for (int read = 0; read < 2; ++read) {
        // Each read gives one water and one milk.
        auto dialogs = cardDialogs(QStringLiteral("F001"));
        ScopedMessageAnswers none;
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_TRUE(none.shown().isEmpty()) << none.texts().join(QLatin1Char('|')).toStdString();
    }
    // The batch is asked at each read; only afterwards can the till see that it is the same one
    // and join the rows.
    EXPECT_EQ(batchLists, 2);
    QStringList rows;
    // The first five rows as name and quantity. The fifth one has to be empty, so that a row too
    // many is noticed.
    for (int r = 1; r <= 5; ++r)
        rows << f->cell(2, r) + QLatin1Char('=') + f->cell(17, r);
    const QString one = RoundByKindText(1, 1), two = RoundByKindText(1, 2);
    // The second milk went into row 3 and made it 2, while the second water has a row of its own
    // below it.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("苹果=") + one, QStringLiteral("矿泉水=") + one, QStringLiteral("鲜奶=") + two,
                                 QStringLiteral("矿泉水=") + one, QStringLiteral("=")}));
    EXPECT_EQ(f->Rows[3].BlockNumber, QStringLiteral("L-1"));
    // Two milks, and the amount is still 0.
    EXPECT_DOUBLE_EQ(f->num(21, 3), 0);
}

} // namespace tillcardtest

namespace tillkeystest {

// 打印(F12) in the shortcut list prints the list at once in the default style of the print
// framework, whose data holds every line of it.
TEST_F(TillKeys, TheShortcutListPrintsWithF12)
{
    TfrmBillPosRetail* f = open(117);
    int printed = 0;
    QString printedText;
    // Counts the printout and collects every value of its data sets as text, one per line. The
    // report exists only during the call, so it is read here.
    const TReportOutputHook previousOutput = SetReportOutputHook([&](TReportOutput, TReport& report) {
        ++printed;
        for (const TPrintDataSet& set : report.DataSets())
            for (int r = 0; set.DataSet && r < set.DataSet->RecordCount(); ++r)
                for (int c = 0; c < set.DataSet->FieldCount(); ++c)
                    printedText += set.DataSet->Value(r, c).toString() + QLatin1Char('\n');
    });
    bool enabled = false;
    ScopedModalHook hook([&](QDialog& d) {
        auto* list = qobject_cast<TfrmMemoMessageDlg*>(&d);
        ASSERT_TRUE(list) << d.metaObject()->className();
        enabled = list->PrintButton1->isEnabled();
        // The hook runs in place of the modal loop, so the list is shown and laid out by hand
        // before it gets keys.
        list->show(); // laid out as the cashier sees it
        QApplication::processEvents();
        QTest::keyClick(list, Qt::Key_F12);
        // Printing leaves the list open, so Escape closes it.
        QTest::keyClick(list, Qt::Key_Escape);
    });
    QTest::keyClick(f, Qt::Key_F1);
    SetReportOutputHook(previousOutput);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(printed, 1);
    // The lines come from the same function that fills the list, so a shortcut added there is
    // covered without changing the test.
    for (const QString& line : TfrmBillPosRetail::PosShortcutLines())
        EXPECT_TRUE(printedText.contains(line)) << line.toStdString();
}

} // namespace tillkeystest
