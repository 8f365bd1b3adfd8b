// The stock-taking terminal and the check summary from the standard main window's menu: the
// goods file in both modes (a fixed-width cut never splits a character), the counted file read
// back into the stock-check rows or, on a refused line, not at all, and 盘点汇总统计 with its cost
// columns masked for who may not see costs.
#include "app/MenuTargets.h"
#include "StocktakeDialogs.h"
#include "bills/stock/tests/StockFixture.h"
#include "bills/stocktake/uCheckProfitLossStat.h"
#include "bills/stocktake/uCheckTerminal.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "bills/stocktake/uQueryToolStockMaintain.h"
#include "core/login/SysParams.h"
#include "core/util/TextUtils.h"
#include "server/store/Password.h"
#include "masterdata/select/uSelectBasic.h"
#include "shell/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace stocktest;
using namespace ycb::stocktake;

namespace {

// Each test runs on its own temporary home directory, with the books open and opening stock
// received. What the tests change outside the fixture object, the environment variable and the
// file chooser, is saved in SetUp and put back in TearDown, so the tests do not depend on the
// order they run in.
class StocktakeTerminalTest : public MenuWindowFixture<TfrmMainWindow> {
protected:
    // The home directory is redirected before startMenus, so code that reads YCB_HOME from then on
    // gets the temporary one. The goods are updated after receiveOpeningStock, and
    // ASSERT_NO_FATAL_FAILURE stops SetUp as soon as one of the helpers fails.
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startMenus(QStringLiteral("TovraSE0116")));
        ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
        // P001 gets a real barcode, P003 the text '0' and P002 is not touched. That gives the
        // goods file one line to write and two kinds of goods to leave out.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET BarCode = 'B1' WHERE CodeName = 'P001';"
                                            "UPDATE AAAAAFT SET BarCode = '0' WHERE CodeName = 'P003';")));
        // FileChooser() hands back a reference to one function shared by the import windows, so a
        // replacement made by a test would stay in force for the tests after it.
        previousChooser = TfrmImportCheckToWare::FileChooser();
    }
    void TearDown() override
    {
        TfrmImportCheckToWare::FileChooser() = previousChooser;
        MenuWindowFixture::TearDown();
        // qgetenv gives an empty array for an unset variable as well as for an empty one. In both
        // cases YCB_HOME falls back to the value of YCB_TEST_HOME, and never stays on the
        // directory that is about to be removed.
        savedHome.isEmpty() ? qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME")) : qputenv("YCB_HOME", savedHome);
    }
    // `action` run with `script` answering its dialog, the message boxes answered OK and the
    // pickers, options and filters the dialog opens taking the first row or the main warehouse;
    // the messages shown.
    static QStringList answering(const std::function<void()>& action, const std::function<void(QDialog&)>& script = {})
    {
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
        // The hook of the message answers is fetched before the next one is installed, because
        // that one passes message boxes on to it. Fetched afterwards, it would be the new hook
        // itself, calling itself without end. The two guards are also undone in reverse order, the
        // outer hook first.
        const TModalHook boxes = CurrentModalHook();
        // The order of the tests matters. Message boxes come first so that their texts are
        // recorded, then the pickers and filters get their standard answer, and only a dialog
        // known to neither reaches the script. Without a script such a dialog is treated like a
        // message box.
        ScopedModalHook hook([&](QDialog& d) {
            if (qobject_cast<TfrmMessageForm*>(&d))
                boxes(d);
            else if (AnswerStocktakeDialog(d))
                return;
            else if (script)
                script(d);
            else
                boxes(d);
        });
        action();
        return answers.texts();
    }
    QStringList click(const char* item, const std::function<void(QDialog&)>& script = {})
    {
        // A missing item is reported with EXPECT, because the ASSERT macros need a function that
        // returns void. The text "no item" then makes the caller's comparison fail, where a
        // trigger on the null pointer would crash.
        QAction* a = main->FindItem(QString::fromLatin1(item));
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (!a)
            return {QStringLiteral("no item")};
        return answering([a] { a->trigger(); }, script);
    }
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened reads as empty, so a missing export shows up as a failed
        // comparison with the expected bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString counted()
    {
        // Each stored count becomes goods code, quantity and tag, for example P001:7.0:0 for 7
        // pieces under tag 0. With no rows GROUP_CONCAT yields NULL, which IFNULL turns into the
        // empty text. The query sets no order, so a test that expects several rows has to sort
        // them.
        return one(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(g.CodeName || ':' || e.CheckedNumber || ':' || e.UpdateTag, ','), '') "
                                  "FROM AAAAAEH e JOIN AAAAAFT g ON g.SelfID = e.WareID"))
            .toString();
    }
    // The import window answered: the file imported, the window closed when it stays open.
    static void importing(QDialog& d)
    {
        // Other dialogs that reach this script are left alone. After a refusal the import window
        // is still visible and has to be cancelled, or its modal loop would never return to the
        // test; after a success it has closed itself.
        if (auto* i = dynamic_cast<TfrmImportCheckToWare*>(&d)) {
            i->btnImport->click();
            if (i->isVisible())
                i->btnCancel->click();
        }
    }
    // An ASSERT in here leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void countedFile(const QByteArray& text)
    {
        const QString file = home.filePath(QStringLiteral("counted.TXT"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing flushes the text to disk before the import opens the same path.
        f.close();
        // The lambda keeps its own copy of the path, since it runs long after this function has
        // returned.
        TfrmImportCheckToWare::FileChooser() = [file](QWidget*) { return file; };
    }

    // Deleted together with the fixture object, which is after TearDown has pointed YCB_HOME
    // elsewhere.
    QTemporaryDir home;
    QByteArray savedHome;
    std::function<QString(QWidget*)> previousChooser;
};

// Widths count GBK bytes: two for a Chinese character, one for an ASCII one. 矿泉水 is 6 bytes, so
// width 8 adds two spaces. At width 3 the third byte would be the first half of 泉, so 矿 is
// followed by one space. In A矿泉 the leading A shifts the pairs, and width 4 gives A, 矿 and a
// space.
TEST(TerminalFixedField, ACutNeverSplitsACharacter)
{
    const struct {
        const char* value;
        int width;
        const char* want;
    } cases[] = {
        {"矿泉水", 8, "矿泉水  "}, {"矿泉水", 4, "矿泉"}, {"矿泉水", 3, "矿 "}, {"A矿泉", 4, "A矿 "}, {"A矿泉", 2, "A "}, {"X12", 2, "X1"}, {"", 2, "  "},
    };
    for (const auto& k : cases) {
        const QByteArray got = TerminalFixedField(QString::fromUtf8(k.value), k.width);
        // The expected text is converted to GBK first, because the field is made of bytes; the
        // size check then holds the result to the exact width even where a character was dropped.
        EXPECT_EQ(got, GbkBytes(QString::fromUtf8(k.want))) << k.value << " " << k.width;
        EXPECT_EQ(got.size(), k.width);
    }
}

// The same menu item is run three times: with separators, with fixed widths and with refused
// input. The runs share one database and one home directory, so options stored by one run can be
// seen by the next.
TEST_F(StocktakeTerminalTest, TheGoodsFileInBothModes)
{
    const QStringList shown = click("menu_bz_380", [](QDialog& d) {
        auto& e = dynamic_cast<TfrmExportWareToCheck&>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("导出商品信息到盘点机"));
        e.cbxStock->setCurrentIndex(e.cbxStock->findText(QStringLiteral("总仓")));
        // click() toggles a box, so this relies on the state in which the dialog opens. A changed
        // default would switch these fields the other way and alter the expected line.
        for (const char* box : {"CBUserCode", "CBFullName"})
            e.findChild<QCheckBox*>(QLatin1String(box))->click();
        e.btnOK->click();
        e.btnExit->click();
    });
    // The size is asserted before shown[0] is read, as indexing an empty list is not allowed.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("盘点机用库存商品信息文件位置:\r\n")));
    // The first line marks the separated format, the second names the warehouse and its code, and
    // each goods line ends every field with the separator, the last one included.
    EXPECT_EQ(read(TfrmExportWareToCheck::GoodsFile()), GbkBytes(QStringLiteral("CHECK\r\n总仓~K01\r\nB1~机油滤清器~P001~\r\n")))
        << "the full name comes before the code; goods without a barcode are left out";
    // The barcode '0' of P003 counts as none, so it is listed here beside P002, which has no
    // barcode.
    EXPECT_EQ(read(TfrmExportWareToCheck::NoBarcodeFile()), GbkBytes(QStringLiteral("刹车片,P002\r\n火花塞,P003\r\n")));

    // Fixed widths: 4 bytes of barcode and 5 of full name, the other fields cleared; a width
    // that is no number is refused and the stored one comes back.
    const QStringList fixedShown = click("menu_bz_380", [](QDialog& d) {
        auto& e = dynamic_cast<TfrmExportWareToCheck&>(d);
        e.cbxStock->setCurrentIndex(e.cbxStock->findText(QStringLiteral("总仓")));
        // The mode is switched before the boxes are clicked, so the clicks act on the choice of
        // fields shown for fixed widths.
        e.rbFixed->click();
        EXPECT_TRUE(e.OptionGrid->isVisibleTo(&e));
        for (const char* box : {"CBUserCode", "CBUnit", "CBIntoPrice", "CBSellPrice", "CBStock", "CBClient", "CBStandard"})
            e.findChild<QCheckBox*>(QLatin1String(box))->click();
        ASSERT_TRUE(e.OptionGrid->item(0, 0) && e.OptionGrid->item(0, 2));
        e.OptionGrid->item(0, 0)->setText(QStringLiteral("4"));
        // The valid 5 is entered first so that there is a stored width to return to when the next
        // entry is refused.
        e.OptionGrid->item(0, 2)->setText(QStringLiteral("5"));
        e.OptionGrid->item(0, 2)->setText(QStringLiteral("五"));
        EXPECT_EQ(e.OptionGrid->item(0, 2)->text(), QStringLiteral("5"));
        e.btnOK->click();
        e.btnExit->click();
    });
    // The refusal appears while the cell is being edited, before the export is started, and so it
    // is the first message.
    EXPECT_EQ(fixedShown.value(0), QStringLiteral("请正确输入盘点机字符长度！"));
    // The barcode B1 is padded to 4 bytes. Of the full name 机油滤清器 two characters fill 4 of the 5
    // bytes; the fifth would split 滤 and becomes a space. Goods lines carry no separator here, but
    // the warehouse line keeps its own, and the first line differs from that of the other mode.
    EXPECT_EQ(read(TfrmExportWareToCheck::GoodsFile()), GbkBytes(QStringLiteral("CHECK_EMPTY\r\n总仓~K01\r\nB1  机油 \r\n")));
    EXPECT_EQ(one(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'Count_FullName_Empty'")).toString(), QStringLiteral("5"));

    // A blank separator and no warehouse are refused.
    EXPECT_EQ(click("menu_bz_380",
                    [](QDialog& d) {
                        // Both conditions are wrong on the first click and only the separator is
                        // reported, so that check comes before the one for the warehouse. Each
                        // refusal leaves the dialog open for the next try.
                        auto& e = dynamic_cast<TfrmExportWareToCheck&>(d);
                        e.edtSpacing->setText(QStringLiteral(" "));
                        e.btnOK->click();
                        e.edtSpacing->setText(QStringLiteral("~"));
                        e.btnOK->click();
                        e.btnExit->click();
                    }),
              (QStringList{QStringLiteral("接口分隔符不能为空格或空！"), QStringLiteral("请先选择仓库！")}));
}

TEST_F(StocktakeTerminalTest, TheCountedFileIsReadBackWholeOrNotAtAll)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET BarCode = 'B2' WHERE CodeName = 'P002'")));
    // A refused third line takes back the first two.
    ASSERT_NO_FATAL_FAILURE(countedFile(GbkBytes(QStringLiteral("CHECK\r\n总仓~K01\r\nB1~~7\r\nB2~~\r\nB2~3\r\nZZ~1\r\n"))));
    EXPECT_EQ(click("menu_bz_381", importing),
              QStringList{QStringLiteral("\"ZZ\"的条码，未在商品资料中查询到，\r请检查该条码是否存在再导入数据")});
    // B1 with 7 and B2 with 3 are both good lines ahead of the unknown ZZ, so nothing stored means
    // that one bad line voids the good ones too.
    EXPECT_EQ(counted(), QString());

    // Without the CHECK line the file is refused as foreign. The next file has that line, but a
    // space in place of the separator in its last row, and gets the message about the format
    // instead.
    ASSERT_NO_FATAL_FAILURE(countedFile(GbkBytes(QStringLiteral("总仓K01\r\n"))));
    EXPECT_EQ(click("menu_bz_381", importing), QStringList{QStringLiteral("对不起，不是盘点机导出数据，不能导入。")});
    ASSERT_NO_FATAL_FAILURE(countedFile(GbkBytes(QStringLiteral("CHECK\r\n总仓~K01\r\nB1~7\r\nB2 3\r\n"))));
    EXPECT_EQ(click("menu_bz_381", importing), QStringList{QStringLiteral("对不起，盘点机导出数据格式不对，不能导入。")});
    EXPECT_EQ(counted(), QString());

    // The whole file: the blank quantity skipped, then the stock-check sheet opens.
    ASSERT_NO_FATAL_FAILURE(countedFile(GbkBytes(QStringLiteral("CHECK\r\n总仓~K01\r\nB1~~7\r\nB2~\r\n"))));
    EXPECT_EQ(click("menu_bz_381", importing), QStringList{QStringLiteral("导入盘点机数据成功！")});
    // A finished import leaves its rows with tag 0. B2 has no quantity and gets no row, not a
    // count of zero.
    EXPECT_EQ(counted(), QStringLiteral("P001:7.0:0"));
    EXPECT_TRUE(topWindow<TfrmQueryStockCheckedBill>()) << "the stock-check sheet";
    // Counted once, the goods is refused a second time.
    EXPECT_EQ(click("menu_bz_381", importing),
              QStringList{QStringLiteral("条码是：\"B1\"的商品已有盘点数据，\r请删除该商品的盘点数据后再导入数据")});
    // The chooser still returns the same file. The count stays at 7 and is neither doubled nor
    // removed by the refusal.
    EXPECT_EQ(counted(), QStringLiteral("P001:7.0:0"));
}

// The import tags its rows from the server's sequence of save tags, past a tag a stored row of
// another count holds: a refused import takes back its own rows and leaves that count's, and
// the saves after it get tags of their own.
TEST_F(StocktakeTerminalTest, AnImportTagsItsRowsWithATagOfItsOwnFromTheServer)
{
    // The upsert sets the sequence to 41 whether or not its single row exists yet. The next number
    // would be 42, the very tag the row inserted below holds.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET BarCode = 'B2' WHERE CodeName = 'P002';"
                                        "INSERT INTO SRV_CheckSaveTag(ID, LastTag) VALUES(1, 41) "
                                        "ON CONFLICT(ID) DO UPDATE SET LastTag = excluded.LastTag;")));
    // Another counter's count of P003 under tag 42, not finished yet.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEH(WareID, StockID, CompanyID, PersonID, UpdateTag, \"Date\", CheckedNumber, Quantity) "
                                        "SELECT g.SelfID, k.SelfID, '%1', '00000', 42, '2026-01-01', 5, 0 FROM AAAAAFT g, AAAAAEO k "
                                        "WHERE g.CodeName = 'P003' AND k.LongName = '总仓'")
                             .arg(GetCompanyID())));
    // Confirms the starting point: without this row the checks further down would pass without
    // proving anything.
    ASSERT_EQ(counted(), QStringLiteral("P003:5.0:42"));
    const auto lastTag = [this] { return one(QStringLiteral("SELECT LastTag FROM SRV_CheckSaveTag WHERE ID = 1")).toLongLong(); };

    ASSERT_NO_FATAL_FAILURE(countedFile(GbkBytes(QStringLiteral("CHECK\r\n总仓~K01\r\nB1~~7\r\nZZ~1\r\n"))));
    EXPECT_EQ(click("menu_bz_381", importing),
              QStringList{QStringLiteral("\"ZZ\"的条码，未在商品资料中查询到，\r请检查该条码是否存在再导入数据")});
    // Had the import taken 42 as well, removing its rows by tag would have removed this one too.
    EXPECT_EQ(counted(), QStringLiteral("P003:5.0:42")) << "the refused import's row gone, the other count's kept";
    // 41 + 1 = 42 is in use by a stored row, so the import is given 43.
    EXPECT_EQ(lastTag(), 43) << "the import's tag, past the one the stored row holds";

    // This file counts B2, so its goods clashes neither with the stored row of P003 nor with the
    // refused B1.
    ASSERT_NO_FATAL_FAILURE(countedFile(GbkBytes(QStringLiteral("CHECK\r\n总仓~K01\r\nB2~~3\r\n"))));
    EXPECT_EQ(click("menu_bz_381", importing), QStringList{QStringLiteral("导入盘点机数据成功！")});
    QStringList rows = counted().split(QLatin1Char(','));
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("P002:3.0:0"), QStringLiteral("P003:5.0:42")}));
    // The tag spent on the refused import is not handed out again: 43 + 1 = 44.
    EXPECT_EQ(lastTag(), 44);
}

// Without a tag from the server the import stores nothing and says why.
TEST_F(StocktakeTerminalTest, AnImportTheServerGivesNoTagSaysWhyAndStoresNothing)
{
    // Both triggers are needed, as the tag may be written by an insert or by an update; either way
    // the statement now fails.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER no_tag_insert BEFORE INSERT ON SRV_CheckSaveTag BEGIN SELECT RAISE(FAIL, 'full'); END;"
                                        "CREATE TRIGGER no_tag_update BEFORE UPDATE ON SRV_CheckSaveTag BEGIN SELECT RAISE(FAIL, 'full'); END;")));
    ASSERT_NO_FATAL_FAILURE(countedFile(GbkBytes(QStringLiteral("CHECK\r\n总仓~K01\r\nB1~~7\r\n"))));
    EXPECT_EQ(click("menu_bz_381", importing),
              QStringList{QStringLiteral("服务器没有给出本次导入的标记，盘点机数据没有导入，请稍候再试。")});
    EXPECT_EQ(counted(), QString());
}

// The received stock of the first goods is 10 and the bill counts 7, so the difference column must
// show 7 - 10 = -3. The second half logs in as another operator and refills the same window.
TEST_F(StocktakeTerminalTest, TheSummaryShowsTheCountAgainstTheStockAndHidesCosts)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // A stock-taking bill of 7 of the first goods, as its form stores it.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABJ(BillID, BillType, Draft, Number, \"Date\", StockID, CompanyID) "
                                        "VALUES(9001, 300, 0, 'PD-1', '%1', '%2', '%3');"
                                        "INSERT INTO AAAAAAX(BillID, WareID, Quantity) VALUES(9001, '%4', 7);")
                             .arg(today, warehouse, one(QStringLiteral("SELECT CompanyID FROM AAAAABG LIMIT 1")).toString(), goods[0])));
    click("menu_bz_704");
    auto* w = topWindow<TfrmCheckProfitLossStat>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle().left(8), QStringLiteral("盘点汇总统计分析"));
    EXPECT_EQ(w->Condition.edtStock->text(), QStringLiteral("总仓"));
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 1), QStringLiteral("P001"));
    // GetGridCell takes the column first, then the row. Column 6 is the stock on the books, 8 the
    // counted quantity, 10 the difference and 5 the cost price.
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(6, 1).toDouble(), 10);
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(8, 1).toDouble(), 7);
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(10, 1).toDouble(), -3);
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(5, 1).toDouble(), 8);

    // An operator without right 529 sees "..." for the cost price and amount.
    QString rights(8000, QLatin1Char('1'));
    // Each right takes 7 characters in the text, so the entry for 529 starts at 529 * 7 = 3703.
    // Only its first character is cleared; every other right stays granted.
    rights[529 * 7] = QLatin1Char('0');
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00031', ?, ?)"));
    // The password is stored as a hash, the form that the login below has to match.
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00031"), QStringLiteral("pw")), 0);
    // The login context is changed before the reload, because the window decides about masking
    // from the current operator when it is filled again.
    LoginContext().UserID = QStringLiteral("00031");
    LoginContext().RightsText = rights;
    w->LoadData();
    w->FillGrid();
    EXPECT_EQ(w->MainGrid->GetGridCell(5, 1), QStringLiteral("..."));
    EXPECT_EQ(w->MainGrid->GetGridCell(7, 1), QStringLiteral("..."));
    // Only the cost columns are masked; the counted quantity stays readable.
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(8, 1).toDouble(), 7);
}

// 工具库维护 from the menu: a tool added through its dialog's pickers, part of it scrapped after the
// dialog's refusals, the line deleted; each change on the change record. Before the books are
// opened the changing commands are disabled.
TEST_F(StocktakeTerminalTest, ToolLinesAreAddedScrappedAndDeleted)
{
    // Every change adds an entry of kind and signed quantity. In this test kind 1 is the addition,
    // 3 the scrapping and 2 the deletion.
    const auto records = [this] {
        return one(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(Kind || ':' || Quantity, ','), '') FROM SRV_ToolStockLog")).toString();
    };
    ASSERT_TRUE(LoadSysParams()); // the fixture opened the books after the login
    const QString fitter = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "李师傅"}});
    click("menu_bz_521");
    auto* w = topWindow<TfrmQueryToolStockMaintain>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("工具库维护"));
    ASSERT_TRUE(w->ToolItem(QStringLiteral("tbAdd"))->isEnabled()) << "the books are open";
    // The first OK comes without a quantity and must leave the dialog open; the second one, with
    // 3, closes it.
    QStringList shown = answering([w] { w->ToolItem(QStringLiteral("tbAdd"))->trigger(); }, [](QDialog& d) {
        auto& a = dynamic_cast<TfrmInsertToolStockMaintain&>(d);
        a.PickField(2); // the goods, then the employee
        a.btnOK->click();
        EXPECT_TRUE(a.isVisible()) << "no quantity";
        a.edtQuantity->setText(QStringLiteral("3"));
        a.btnOK->click();
    });
    EXPECT_EQ(shown, QStringList{QStringLiteral("【工具数量】不能为零!")});
    ASSERT_EQ(w->Lines.size(), 1);
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), QStringLiteral("机油滤清器"));
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(8, 1).toDouble(), 3);
    EXPECT_EQ(records(), QStringLiteral("1:3.0"));

    // The scrap command works on the selected grid row, so the row is set first.
    w->MainGrid->SetRow(1);
    shown = answering([w] { w->tbUseless->trigger(); }, [](QDialog& d) {
        auto& s = dynamic_cast<TfrmToolStockUselessAndLose&>(d);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("工具报废"));
        // Three tries in one dialog: 1 piece with nobody answerable, 5 pieces where only 3 exist,
        // then 1 piece, which is accepted. The two messages must come in that order.
        s.Edit6->setText(QStringLiteral("1"));
        s.btnOK->click();
        s.PickPerson();
        s.Edit6->setText(QStringLiteral("5"));
        s.btnOK->click();
        s.Edit6->setText(QStringLiteral("1"));
        s.btnOK->click();
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("工具报废责任人不能为空!"), QStringLiteral("工具报废数量不能大于工具总数量!")}))
        << shown.join(u'|').toStdString();
    // 3 - 1 = 2 pieces remain on the line.
    EXPECT_DOUBLE_EQ(w->MainGrid->GetGridCell(8, 1).toDouble(), 2);
    EXPECT_EQ(records(), QStringLiteral("1:3.0,3:-1.0"));
    EXPECT_EQ(one(QStringLiteral("SELECT PersonID FROM SRV_ToolStockLog WHERE Kind = 3")).toString(), fitter) << "the one answerable";

    w->MainGrid->SetRow(1);
    // No script is passed, so a question asked before the deletion is answered OK.
    answering([w] { w->ToolItem(QStringLiteral("tbDel"))->trigger(); });
    EXPECT_TRUE(w->Lines.isEmpty());
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), QString());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAEU WHERE StockType = '00002'")).toInt(), 0);
    // The deletion records the 2 pieces still there, not the 3 first added, so the entries add up
    // to zero: 3 - 1 - 2.
    EXPECT_EQ(records(), QStringLiteral("1:3.0,3:-1.0,2:-2.0"));

    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
    // The parameter was changed directly in the database, so it has to be loaded again before a
    // new window can take notice of it.
    ASSERT_TRUE(LoadSysParams());
    click("menu_bz_521");
    auto* pending = topWindow<TfrmQueryToolStockMaintain>();
    // The menu must have opened a second window. Checking w again would test the state from before
    // the change.
    ASSERT_TRUE(pending && pending != w);
    for (QAction* a : {pending->ToolItem(QStringLiteral("tbAdd")), pending->ToolItem(QStringLiteral("tbDel")), pending->tbUseless, pending->tbLose})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

} // namespace

