// The promotion scheme list and editor driven as a user drives them, against an in-process
// server: a scheme typed, saved and found by the lookups within its hours only, opened again
// with its lines in their unit, emptied, refused when incomplete, deleted, and a scheme made
// from a template.
#include "bills/framework/TimePromotions.h"
#include "retail/promotions/uEditTimePromotion.h"
#include "retail/promotions/uQueryTimePromotion.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/methods/retail/promotions.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>

using namespace promocol;

namespace {

// Supplies a logged-in client, a few master records whose ids the tests compare with stored rows,
// and helpers that drive the list and the editor through their dialogs.
class PromotionWindowsTest : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("PromoWin0001"), QStringLiteral("促销方案")));
        InstallMessageForms();
        stock = insert("AAAAAEO", "K01", "总仓");
        client = insert("AAAAABY", "C01", "客户甲");
        hand = insert("AAAAADG", "E01", "张经理");
        oil = insert("AAAAAFT", "P001", "机油");
        filter = insert("AAAAAFT", "P002", "滤芯");
        // These two prices are the ones expected in the Retail and Sale1 columns when the goods is
        // picked. The filter gets no such prices.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 50, PrepPrice1 = 45 WHERE SelfID = '%1'").arg(oil)));
    }
    void TearDown() override
    {
        // The list window goes while the client is still running. The pointer is null if no list
        // was opened or a test has deleted it, and deleting null does nothing.
        delete list.data();
        // The override set by a test captures that test's locals by reference, so it must not be
        // called once the test has ended.
        server::promotions::clockOverride() = {};
        stopClient();
        // With no earlier home to go back to, the variable takes the value of YCB_TEST_HOME
        // instead of being unset.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    // Adds a row below the root 00000 and returns its new id. It uses EXPECT because gtest's
    // ASSERT macros need a function returning void, so after a failure the caller goes on with
    // whatever id it got.
    QString insert(const char* table, const char* code, const char* name)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, QLatin1String(table), QStringLiteral("00000"),
                                        {{"CodeName", QString::fromUtf8(code)}, {"LongName", QString::fromUtf8(name)}}, &id, &error),
                  0)
            << error.toStdString();
        return id;
    }

    // The list from its menu command, the condition dialog answered with the dates around today.
    void openList(int mode)
    {
        // The hook must exist before the list is asked for, because the condition dialog opens
        // inside that call.
        ScopedModalHook hook([](QDialog& d) {
            auto* c = qobject_cast<TfrmQueryCondition*>(&d);
            ASSERT_TRUE(c) << d.metaObject()->className();
            // Moves the start date to yesterday and leaves the end date at the dialog's default,
            // so schemes recorded today fall into the range.
            c->StartDate->setDate(QDate::currentDate().addDays(-1));
            c->accept();
        });
        list = ShowTimePromotionList(521, mode);
        // A fatal failure leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_TRUE(list);
    }

    // Runs `command` with the editor it opens handed to `script`.
    void withEditor(const std::function<void()>& command, const std::function<void(TfrmEditTimePromotion&)>& script)
    {
        // Without this flag a command that opens no editor would skip all checks in the script and
        // still pass.
        bool seen = false;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* e = qobject_cast<TfrmEditTimePromotion*>(&d)) {
                seen = true;
                script(*e);
            }
        });
        command();
        EXPECT_TRUE(seen) << "the editor did not open";
    }

    // Types a code and presses Return, which makes the edit look the record up. Afterwards the
    // edit shows the name, and the id sits in the editor's own field, such as HandID.
    static void pick(TExEdit* edit, const QString& code)
    {
        edit->setText(code);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // A goods code typed into a row and Enter: the picker takes the goods of that code.
    static void goods(TfrmEditTimePromotion& e, int row, const QString& code)
    {
        // The key handler receives nothing but the key, so it works on the grid's current cell.
        // Row and column have to be set before it is called.
        e.MainGrid->SetRow(row);
        e.MainGrid->SetColByColIndex(Code);
        e.MainGrid->SetGridCell(Code, row, code);
        int key = Qt::Key_Return;
        e.MainGridKeyDown(key);
    }

    // LeaveCell is where the editor corrects a typed value, for example a discount of 1.5 to 0.
    // Writing the cell alone would leave the raw text in place.
    static void typeCell(TfrmEditTimePromotion& e, int row, int col, const QString& text)
    {
        e.MainGrid->SetGridCell(col, row, text);
        e.LeaveCell(col, row);
    }

    QVariant one(const QString& sql) { return scalar(sql); }
    // Counts templates too: they share the table with the schemes and differ in IsTemplate.
    int schemes() { return one(QStringLiteral("SELECT COUNT(*) FROM AAAAAFM")).toInt(); }
    // Counts the lines of all schemes and templates together, so tests with more than one scheme
    // have to add them up.
    int lines() { return one(QStringLiteral("SELECT COUNT(*) FROM AAAAAFL")).toInt(); }

    QByteArray savedHome;
    QString stock, client, hand, oil, filter;
    // A QPointer turns null when the window is deleted, so a test may delete the list itself
    // without TearDown deleting it again.
    QPointer<TfrmQueryTimePromotion> list;
};

// The user's way: a scheme typed in the editor opened from the list, stored with its lines,
// listed, found by the till's lookup inside its hours and never outside them.
TEST_F(PromotionWindowsTest, ASchemeTypedInTheEditorAppliesOnlyWithinItsHours)
{
    ASSERT_NO_FATAL_FAILURE(openList(0));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("商品促销方案管理"));
    // The button that makes a scheme from a template belongs to the template list, mode 1, and
    // stays hidden in mode 0.
    EXPECT_FALSE(list->tbMake->isVisible());
    EXPECT_EQ(list->MainGrid->RowCount(), 18);

    withEditor([&] { list->tbAdd->trigger(); }, [&](TfrmEditTimePromotion& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("商品促销方案"));
        // A new scheme starts out covering the whole day, so a user who leaves the times alone
        // gets no limit by the hour.
        EXPECT_EQ(e.StartTimeDTP->time(), QTime(0, 0, 0));
        EXPECT_EQ(e.EndTimeDTP->time(), QTime(23, 59, 59));
        EXPECT_EQ(e.MainGrid->RowCount(), 18);
        e.edtBillNumber->setText(QStringLiteral("午间特价"));
        pick(e.HandEdit, QStringLiteral("E01"));
        EXPECT_EQ(e.HandID, hand);
        e.StartTimeDTP->setTime(QTime(11, 0, 0));
        e.EndTimeDTP->setTime(QTime(13, 0, 0));
        // Entered before the goods is picked, so the new line takes 0.9 as its discount, as
        // checked below.
        e.edtDefDiscount->setText(QStringLiteral("0.9"));
        goods(e, 1, QStringLiteral("P001"));
        EXPECT_EQ(e.MainGrid->GetGridCell(Name, 1), QStringLiteral("机油"));
        // The expected text goes through the same rounding function as the price kind it belongs
        // to, so the check does not fix a number of decimals.
        EXPECT_EQ(e.MainGrid->GetGridCell(Retail, 1), RoundByKindText(dkPrice, 50));
        EXPECT_EQ(e.MainGrid->GetGridCell(Sale1, 1), RoundByKindText(dkPrice, 45));
        EXPECT_EQ(e.MainGrid->GetGridCell(Discount, 1), RoundByKindText(dkDiscount, 0.9));
        // After a goods is picked the cursor moves on to the promotion price, ready for typing.
        EXPECT_EQ(e.MainGrid->GetCurColIndex(), PromoSale);
        typeCell(e, 1, PromoRetail, QStringLiteral("39.9"));
        typeCell(e, 1, Buy, QStringLiteral("2"));
        typeCell(e, 1, Give, QStringLiteral("1"));
        e.tbSave->trigger();
    });
    ASSERT_EQ(schemes(), 1);
    // The expected text starts with two bars because warehouse and partner are empty strings. A
    // NULL in one of the columns would turn the whole concatenation into NULL.
    EXPECT_EQ(one(QStringLiteral("SELECT StockID || '|' || ClientID || '|' || HandID || '|' || BeginTime || '|' || EndTime FROM AAAAAFM")).toString(),
              QStringLiteral("||%1|11:00:00|13:00:00").arg(hand));
    EXPECT_EQ(one(QStringLiteral("SELECT WareID || '|' || RetailPrice || '|' || BuyQuantity || '|' || GiveQuantity FROM AAAAAFL")).toString(),
              QStringLiteral("%1|39.9|2.0|1.0").arg(oil));
    // The list shows the new scheme without a new query, so it has reloaded itself after the
    // editor's save.
    EXPECT_EQ(list->MainGrid->GetGridCell(1, 1), QStringLiteral("午间特价"));
    EXPECT_EQ(list->MainGrid->GetGridCell(2, 1), QStringLiteral("张经理"));
    EXPECT_EQ(list->MainGrid->GetGridCell(13, 1), QStringLiteral("否"));

    // A scheme without warehouse and partner applies to every bill, but only in its hours.
    struct Moment {
        QTime at;
        bool applies;
    } moments[] = {{QTime(10, 59, 59), false}, {QTime(11, 0, 0), true}, {QTime(13, 0, 0), true}, {QTime(13, 0, 1), false}};
    // Both ends of the period count: 11:00:00 and 13:00:00 apply, while one second before or after
    // does not. The date stays today, so the time alone decides the result.
    for (const Moment& m : moments) {
        server::promotions::clockOverride() = [&] { return QDateTime(QDate::currentDate(), m.at); };
        ycb::promotions::TimePromotionPrice price;
        EXPECT_EQ(ycb::promotions::GetTimePromotionPrice(stock, oil, client, price), m.applies) << m.at.toString().toStdString();
        // The price is checked just where a promotion was found; otherwise there is no value to
        // compare.
        if (m.applies)
            EXPECT_DOUBLE_EQ(price.RetailPrice, 39.9);
    }
}

// A stored line in a unit of 12 shows its quantities in that unit and is stored again in base
// units; a scheme saved with all its lines removed keeps no line.
TEST_F(PromotionWindowsTest, EditingShowsQuantitiesInTheLineUnitAndRemovesLines)
{
    ycb::promotions::TimePromotionScheme s;
    s.LongName = QStringLiteral("整箱促销");
    s.RecordDate = QDate::currentDate().toString(Qt::ISODate);
    s.HandID = hand;
    s.BeginDate = s.EndDate = s.RecordDate;
    s.BeginTime = QStringLiteral("00:00:00");
    s.EndTime = QStringLiteral("23:59:59");
    ycb::promotions::TimePromotionLine l;
    l.WareID = oil;
    // Quantities are saved in base units. With a rate of 12 the editor should show 24 as 2, 12 as
    // 1 and 120 as 10.
    l.BuyQuantity = 24;
    l.GiveQuantity = 12;
    l.FinityQuantity = 120;
    l.UnitRate = 12;
    s.Lines << l;
    // Appending copied the line, so the same variable can serve for the second one. It keeps the
    // quantities and changes the goods and the rate; with a rate of 1 its 24 is shown as 24.
    l.WareID = filter;
    l.UnitRate = 1;
    s.Lines << l;
    const int index = ycb::promotions::SaveTimePromotion(s);
    ASSERT_GE(index, 1);
    ASSERT_NO_FATAL_FAILURE(openList(0));
    // The only scheme is on the current row as soon as the list opens, so the edit command below
    // needs no row selection.
    ASSERT_EQ(list->CurrentIndex(), index);

    withEditor([&] { list->tbEdit->trigger(); }, [&](TfrmEditTimePromotion& e) {
        EXPECT_EQ(e.edtBillNumber->text(), QStringLiteral("整箱促销"));
        EXPECT_EQ(e.HandEdit->text(), QStringLiteral("张经理"));
        EXPECT_EQ(e.MainGrid->GetGridCell(Buy, 1), RoundByKindText(dkQuantity, 2));
        EXPECT_EQ(e.MainGrid->GetGridCell(Give, 1), RoundByKindText(dkQuantity, 1));
        EXPECT_EQ(e.MainGrid->GetGridCell(DailyLimit, 1), RoundByKindText(dkQuantity, 10));
        EXPECT_EQ(e.MainGrid->GetGridCell(Buy, 2), RoundByKindText(dkQuantity, 24));
        // The second line goes; the first is stored again unchanged.
        e.MainGrid->SetRow(2);
        // Deletes the grid's current row, which is why the row is set just before.
        e.nMenuDeleteRow->trigger();
        e.tbSave->trigger();
    });
    EXPECT_EQ(lines(), 1);
    // The cell showed 2 and was multiplied by 12 again on saving. A missing conversion would have
    // left 2 here, and a doubled one 288.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT BuyQuantity FROM AAAAAFL")).toDouble(), 24);

    withEditor([&] { list->tbEdit->trigger(); }, [&](TfrmEditTimePromotion& e) {
        e.MainGrid->SetRow(1);
        e.nMenuDeleteRow->trigger();
        e.tbSave->trigger();
    });
    // The scheme itself stays although its last line is gone; an empty scheme is allowed.
    EXPECT_EQ(schemes(), 1);
    EXPECT_EQ(lines(), 0);
}

// What the editor refuses or corrects before anything is stored.
TEST_F(PromotionWindowsTest, TheEditorRefusesIncompleteSchemesAndKeepsGoodsUnique)
{
    ASSERT_NO_FATAL_FAILURE(openList(0));
    // One refusal: a label for failure output, the input that leads to it, and the message the
    // editor must show.
    struct Case {
        const char* what;
        std::function<void(TfrmEditTimePromotion&)> type;
        QString message;
    };
    const Case cases[] = {
        {"no employee", [](TfrmEditTimePromotion&) {}, QStringLiteral("请选择经手人")},
        {"reversed dates",
         [](TfrmEditTimePromotion& e) {
             // The employee is filled in so that the save gets past the first check and reaches
             // the dates. The start moves to tomorrow while the end keeps its default.
             pick(e.HandEdit, QStringLiteral("E01"));
             e.StartDateDTP->setDate(QDate::currentDate().addDays(1));
         },
         QStringLiteral("开始日期不能大于结束日期")},
    };
    for (const Case& c : cases) {
        // Each case gets a new editor, so input from the case before cannot influence the next
        // message.
        withEditor([&] { list->tbAdd->trigger(); }, [&](TfrmEditTimePromotion& e) {
            c.type(e);
            ScopedMessageAnswers answers;
            // Called directly instead of through the action, because the return value tells
            // whether the save went through.
            EXPECT_FALSE(e.tbSaveClick());
            EXPECT_EQ(answers.texts(), QStringList{c.message}) << c.what;
            // A refused save leaves the editor open, so the user can complete the input.
            EXPECT_TRUE(e.isVisible()) << c.what;
        });
        EXPECT_EQ(schemes(), 0) << c.what;
    }

    withEditor([&] { list->tbAdd->trigger(); }, [&](TfrmEditTimePromotion& e) {
        goods(e, 1, QStringLiteral("P001"));
        {
            // The inner block ends the recording of messages, so the one text expected here
            // belongs to the repeated goods alone.
            ScopedMessageAnswers answers;
            goods(e, 2, QStringLiteral("P001"));
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("商品不能重复设置")});
        }
        // The refused goods leaves no trace in row 2, so the row does not count as a goods line.
        EXPECT_FALSE(e.IsGoodsRow(2));
        // A discount beyond 1 in size becomes 0 when its cell is left; 0.85 stays.
        typeCell(e, 1, Discount, QStringLiteral("1.5"));
        EXPECT_EQ(e.MainGrid->GetGridCell(Discount, 1), QStringLiteral("0"));
        typeCell(e, 1, Discount, QStringLiteral("0.85"));
        EXPECT_EQ(e.MainGrid->GetGridCell(Discount, 1), QStringLiteral("0.85"));
        // Typed text never replaces the picked goods.
        typeCell(e, 1, Name, QStringLiteral("别的"));
        EXPECT_EQ(e.MainGrid->GetGridCell(Name, 1), QStringLiteral("机油"));
        // Esc asks; No closes without saving.
        TfrmEditTimePromotion::SaveQuestion() = [](QWidget*) { return 2; };
        QTest::keyClick(&e, Qt::Key_Escape);
        EXPECT_FALSE(e.isVisible());
    });
    // The goods already picked in row 1 was discarded together with the editor.
    EXPECT_EQ(schemes(), 0);
}

// Deleting takes the scheme with its lines; a template makes a scheme without partner that the
// scheme list shows and the template list does not.
TEST_F(PromotionWindowsTest, DeleteAndASchemeMadeFromATemplate)
{
    ycb::promotions::TimePromotionScheme t;
    // Kind 1 makes this a template, which is listed in mode 1.
    t.Kind = 1;
    t.LongName = QStringLiteral("节日模板");
    t.RecordDate = QDate::currentDate().toString(Qt::ISODate);
    // The template has a partner on purpose: the empty ClientID checked further down then shows
    // that the partner is not copied to the new scheme.
    t.ClientID = client;
    t.HandID = hand;
    t.BeginDate = t.EndDate = t.RecordDate;
    t.BeginTime = QStringLiteral("00:00:00");
    t.EndTime = QStringLiteral("23:59:59");
    ycb::promotions::TimePromotionLine l;
    l.WareID = oil;
    l.RetailPrice = 30;
    t.Lines << l;
    const int index = ycb::promotions::SaveTimePromotion(t);
    ASSERT_GE(index, 1);
    ASSERT_NO_FATAL_FAILURE(openList(1));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("促销方案模板管理"));
    EXPECT_TRUE(list->tbMake->isVisible());
    ASSERT_EQ(list->CurrentIndex(), index);
    {
        // Making a scheme opens a selection dialog inside the trigger, so its hook has to be in
        // place before. It is answered through the dialog's tbAllClick.
        ScopedModalHook picker([](QDialog& d) {
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d))
                s->tbAllClick();
        });
        ScopedMessageAnswers answers;
        list->tbMake->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("生成成功！")});
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAFM WHERE IsTemplate = 0 AND ClientID = ''")).toInt(), 1);
    // One line belongs to the template and one to the scheme made from it, so the line was copied
    // and not moved.
    EXPECT_EQ(lines(), 2);
    EXPECT_TRUE(list->MainGrid->GetGridCell(1, 2).isEmpty()) << "the template list shows templates only";
    // openList assigns a new window to the pointer, so the template list would no longer be within
    // TearDown's reach if it were not deleted here.
    delete list.data();

    ASSERT_NO_FATAL_FAILURE(openList(0));
    // The new scheme has taken its name from the template.
    EXPECT_EQ(list->MainGrid->GetGridCell(1, 1), QStringLiteral("节日模板"));
    EXPECT_EQ(list->MainGrid->GetGridCell(9, 1), QString());
    {
        // Supplies the answer that confirms the deletion. The question itself is recorded too and
        // compared below.
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        list->tbDel->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("确认要删除吗？")});
    }
    // What remains is the template with its own line, so the deletion has touched nothing but the
    // selected scheme.
    EXPECT_EQ(schemes(), 1);
    EXPECT_EQ(lines(), 1);
    EXPECT_TRUE(list->MainGrid->GetGridCell(1, 1).isEmpty());
}

// Deleting the first of two schemes leaves the second one's row naming the second scheme.
TEST_F(PromotionWindowsTest, AfterADeleteTheRowsStillNameTheirSchemes)
{
    ycb::promotions::TimePromotionScheme s;
    s.RecordDate = QDate::currentDate().toString(Qt::ISODate);
    s.HandID = hand;
    s.BeginDate = s.EndDate = s.RecordDate;
    s.BeginTime = QStringLiteral("00:00:00");
    s.EndTime = QStringLiteral("23:59:59");
    QList<int> indexes;
    // Saves the same record three times under different names and keeps the index each save
    // returned, in the order of the rows.
    for (const char* name : {"甲", "乙", "丙"}) {
        s.LongName = QString::fromUtf8(name);
        indexes << ycb::promotions::SaveTimePromotion(s);
    }
    ASSERT_NO_FATAL_FAILURE(openList(0));
    list->MainGrid->SetRow(1);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        list->tbDel->trigger();
    }
    // After row 1 is deleted the others move up by one, so row r must carry indexes[r]: row 1
    // holds 乙 from indexes[1] and row 2 holds 丙 from indexes[2]. A stale mapping would let a later
    // edit or delete hit the wrong scheme.
    for (int r = 1; r <= 2; ++r) {
        list->MainGrid->SetRow(r);
        EXPECT_EQ(list->CurrentIndex(), indexes[r]) << r;
        EXPECT_EQ(list->MainGrid->GetGridCell(1, r), r == 1 ? QStringLiteral("乙") : QStringLiteral("丙"));
    }
}

} // namespace

namespace {

// The whole-bill discount goes into every goods line; a workbook's goods fill the grid from the
// first row with their promotion columns, an unknown or repeated goods skipped; a scheme opened
// for viewing is not saved.
TEST_F(PromotionWindowsTest, DefaultDiscountImportAndViewing)
{
    ASSERT_NO_FATAL_FAILURE(openList(0));
    withEditor([&] { list->tbAdd->trigger(); }, [&](TfrmEditTimePromotion& e) {
        goods(e, 1, QStringLiteral("P001"));
        goods(e, 2, QStringLiteral("P002"));
        e.edtDefDiscount->setText(QStringLiteral("0.8"));
        // Setting the text from code does not move the focus, so the exit handler that spreads the
        // discount is called by hand.
        e.edtDefDiscountExit();
        for (int r : {1, 2})
            EXPECT_EQ(e.MainGrid->GetGridCell(Discount, r), RoundByKindText(dkDiscount, 0.8)) << r;
        // Rows without goods stay untouched, so the discount does not create lines of its own.
        EXPECT_TRUE(e.MainGrid->GetGridCell(Discount, 3).isEmpty());

        QTemporaryDir tmp;
        TStringExGrid sheet;
        sheet.SetColCount(4);
        // One fixed heading row and four rows of goods.
        sheet.SetRowCount(5);
        sheet.SetFixedRows(1);
        const QStringList head{QStringLiteral("商品编号"), QStringLiteral("促销零售价"), QStringLiteral("购买数量"), QStringLiteral("只送一次")};
        for (int c = 0; c < head.size(); ++c) {
            sheet.GridCol(c)->SetCaption(head[c]);
            sheet.SetCells(c, 0, head[c]);
            sheet.SetColWidths(c, 80);
        }
        // Of these four rows two are usable: NOSUCH is not a known goods, and the third row
        // repeats P002 with different values, which shows which of the two is kept.
        const QStringList rows[] = {{QStringLiteral("P002"), QStringLiteral("6.5"), QStringLiteral("3"), QStringLiteral("1")},
                                    {QStringLiteral("NOSUCH"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")},
                                    {QStringLiteral("P002"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("0")},
                                    {QStringLiteral("P001"), QStringLiteral("40"), QStringLiteral("2"), QStringLiteral("0")}};
        // Data goes one row lower than its position in the array because row 0 holds the headings.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < head.size(); ++c)
                sheet.SetCells(c, r + 1, rows[r][c]);
        const QString book = tmp.filePath(QStringLiteral("promotion.xlsx"));
        ASSERT_TRUE(gridexport::WriteXlsx(sheet, book, QStringLiteral("Sheet1"), false));
        // The link grid keeps further values for each line, such as the unit rate. It is cleared
        // as well, so nothing of the removed lines remains next to the imported ones.
        e.MainGrid->ClearAllRows();
        if (TStringExGrid* link = e.MainGrid->LinkGrid())
            link->ClearAllRows();
        {
            ScopedMessageAnswers answers;
            // The result counts the goods taken over. The repeated row raises a message, while the
            // unknown one is passed over without any.
            EXPECT_EQ(e.ImportFromFile(book), 2);
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("商品不能重复设置")});
        }
        EXPECT_EQ(e.MainGrid->GetGridCell(Name, 1), QStringLiteral("滤芯"));
        // 6.5 comes from the first P002 row; the later 9 has not overwritten it.
        EXPECT_EQ(e.MainGrid->GetGridCell(PromoRetail, 1), QStringLiteral("6.5"));
        EXPECT_EQ(e.MainGrid->GetGridCell(Buy, 1), QStringLiteral("3"));
        EXPECT_EQ(e.MainGrid->GetGridCell(GiveOnce, 1), QStringLiteral("1"));
        // P001 was the fourth row of the workbook but lands in grid row 2, so skipped rows leave
        // no gaps.
        EXPECT_EQ(e.MainGrid->GetGridCell(Name, 2), QStringLiteral("机油"));
        EXPECT_EQ(e.MainGrid->GetGridCell(PromoRetail, 2), QStringLiteral("40"));
        // The save refuses a scheme without an employee, and the import does not supply one.
        pick(e.HandEdit, QStringLiteral("E01"));
        e.tbSave->trigger();
    });
    ASSERT_EQ(schemes(), 1);
    // The inner query sorts by IndexID before the values are joined, so the text also checks that
    // the lines were stored in grid order.
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(WareID || ':' || RetailPrice || ':' || IsGiveOne, ',') FROM (SELECT * FROM AAAAAFL ORDER BY IndexID)")).toString(),
              QStringLiteral("%1:6.5:1,%2:40.0:0").arg(filter, oil));

    const int index = list->CurrentIndex();
    ASSERT_GT(index, 0);
    // Starts as true so that the false expected below can come only from the call itself.
    bool saved = true;
    withEditor([&] { saved = ShowTimePromotionEditor(2, 0, index); }, [&](TfrmEditTimePromotion& e) {
        EXPECT_EQ(e.MainGrid->GetGridCell(Name, 2), QStringLiteral("机油"));
        e.edtBillNumber->setText(QStringLiteral("改名"));
        EXPECT_FALSE(e.tbSaveClick());
    });
    EXPECT_FALSE(saved);
    // The scheme was saved without a name, and the name typed while viewing has not reached the
    // table.
    EXPECT_EQ(one(QStringLiteral("SELECT LongName FROM AAAAAFM")).toString(), QString());
}

} // namespace

namespace {

// The unit picker gives the line its unit and the unit's prices; a buy quantity of 2 boxes of 12
// is stored as 24.
TEST_F(PromotionWindowsTest, TheUnitPickerSetsTheLineUnitAndQuantitiesGoInBaseUnits)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, PriceRetail, PrepPrice1) "
                                        "VALUES ('%1', 'U2', '箱', 1, 12, 560, 500)")
                             .arg(oil)));
    ASSERT_NO_FATAL_FAILURE(openList(0));
    withEditor([&] { list->tbAdd->trigger(); }, [&](TfrmEditTimePromotion& e) {
        pick(e.HandEdit, QStringLiteral("E01"));
        goods(e, 1, QStringLiteral("P001"));
        {
            // This hook is nested inside the one that runs the editor script, and the block limits
            // it to the unit picker.
            ScopedModalHook units([](QDialog& d) {
                if (auto* f = qobject_cast<TfrmSelectPrePrice*>(&d)) {
                    f->MainGrid->SetRow(2);
                    f->Btn_OK->click();
                }
            });
            // The same key handler that looks up a goods code opens the unit picker when the
            // current column is the unit.
            e.MainGrid->SetColByColIndex(Unit);
            int key = Qt::Key_Return;
            e.MainGridKeyDown(key);
        }
        EXPECT_EQ(e.MainGrid->GetGridCell(Unit, 1), QStringLiteral("箱"));
        EXPECT_EQ(ParseFloat(e.MainGrid->GetGridCell(Retail, 1)), 560);
        EXPECT_EQ(ParseFloat(e.MainGrid->GetGridCell(Sale1, 1)), 500);
        // The rate is kept in the linked columns, not in a visible cell, and the save uses it to
        // convert the quantities.
        EXPECT_EQ(e.Link(LinkRate, 1), RoundByKindText(dkQuantity, 12));
        typeCell(e, 1, Buy, QStringLiteral("2"));
        // A fraction of a unit is allowed: half a box of 12 is stored as 6.
        typeCell(e, 1, Give, QStringLiteral("0.5"));
        e.tbSave->trigger();
    });
    EXPECT_EQ(one(QStringLiteral("SELECT UnitID || '|' || UnitRate || '|' || BuyQuantity || '|' || GiveQuantity FROM AAAAAFL")).toString(),
              QStringLiteral("U2|12.0|24.0|6.0"));
}

} // namespace

namespace {

// Cancelling the condition shows the list empty; 查询 asks again, and a goods filter lists only
// the schemes with a line of that goods.
TEST_F(PromotionWindowsTest, TheConditionCanBeCancelledAndAskedAgain)
{
    ycb::promotions::TimePromotionScheme s;
    s.RecordDate = QDate::currentDate().toString(Qt::ISODate);
    s.HandID = hand;
    s.BeginDate = s.EndDate = s.RecordDate;
    s.BeginTime = QStringLiteral("00:00:00");
    s.EndTime = QStringLiteral("23:59:59");
    s.LongName = QStringLiteral("机油促销");
    ycb::promotions::TimePromotionLine l;
    l.WareID = oil;
    s.Lines << l;
    ASSERT_GE(ycb::promotions::SaveTimePromotion(s), 1);
    // The second scheme differs from the first in name and goods alone, so of all the conditions
    // only the goods filter can tell them apart.
    s.LongName = QStringLiteral("滤芯促销");
    s.Lines.first().WareID = filter;
    ASSERT_GE(ycb::promotions::SaveTimePromotion(s), 1);
    {
        // openList would accept the condition, so the list is opened directly here with a hook
        // that cancels it.
        ScopedModalHook cancel([](QDialog& d) { d.reject(); });
        list = ShowTimePromotionList(521, 0);
    }
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    // Two schemes dated today exist at this point, so the empty row comes from the cancelled
    // condition and not from a lack of data.
    EXPECT_TRUE(list->MainGrid->GetGridCell(1, 1).isEmpty());
    {
        ScopedModalHook condition([](QDialog& d) {
            auto* c = qobject_cast<TfrmQueryCondition*>(&d);
            ASSERT_TRUE(c);
            c->WareEdit->setText(QStringLiteral("P002"));
            // Return makes the field look up the goods behind the typed code, as in pick; the
            // filter works on the goods and not on the text.
            QTest::keyClick(c->WareEdit, Qt::Key_Return);
            c->accept();
        });
        list->tbQuery->trigger();
    }
    EXPECT_EQ(list->MainGrid->GetGridCell(1, 1), QStringLiteral("滤芯促销"));
    EXPECT_TRUE(list->MainGrid->GetGridCell(1, 2).isEmpty());
}

} // namespace
