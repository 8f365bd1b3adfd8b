// The production template editor against an in-process server: a template typed, kept and
// opened again, its draft for a number of sets, which the production window then posts; the
// refusals of saving and of the draft; components imported from a workbook.
#include "ProduceFixture.h"

#include "bills/production/ProductionCalls.h"
#include "bills/production/uBill_ProdTemplet.h"
#include "bills/production/uQueryWareProdureTemplateList.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridExport.h"
#include "forms/EditInputBox.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "server/store/Password.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace producetest;

namespace {

// The windows are held as guarded pointers because TfrmBillProdTemplet deletes itself on close, so
// a test may already have lost one by the time TearDown runs. The callback given to openTemplate
// captures the fixture, which must therefore outlive the windows.
class TemplateWindowTest : public ProduceFixture {
protected:
    // A failed ASSERT inside startProduce returns from that helper alone. The wrapper turns it
    // into a failure of SetUp, so the test body does not run against a server that did not start.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startProduce(QStringLiteral("TovraPT0142"))); }

    void TearDown() override
    {
        // The windows go before the base class takes its parts down. They are deleted rather than
        // closed, so closeEvent does not run and a changed template asks no question here. A
        // window that has already closed leaves a null pointer, and deleting null does nothing.
        for (QPointer<TfrmBillProdTemplet>& w : templates)
            delete w.data();
        templates.clear();
        ProduceFixture::TearDown();
    }

    // The defaults give an empty new template; mode W with an ID loads a stored one. The result is
    // null when the template could not be loaded, so callers assert on it before use.
    TfrmBillProdTemplet* openTemplate(const QString& mode = QStringLiteral("A"), const QString& id = QString())
    {
        // The callback runs after a save that went through, so the counter tells how often the
        // window reported a stored template.
        TfrmBillProdTemplet* t = ShowProductionTemplate(mode, id, [this] { ++changes; });
        if (t)
            templates << QPointer<TfrmBillProdTemplet>(t);
        return t;
    }

    // The code typed into a component row and Enter (the picker takes the one goods of that
    // code), then the quantity per set.
    static void component(TfrmBillProdTemplet& t, int row, const QString& code, const QString& perSet)
    {
        // The steps follow the order of real typing. Selecting the Code cell first lets the form
        // remember its old text, Enter turns the new text into a pick and drops that memory, and
        // leaving for the Memo column then restores nothing. Had the pick failed, leaving would
        // put the old code back.
        TStringExGrid* g = t.MainGrid;
        g->SetRow(row);
        g->SetColByColIndex(tplcol::Code);
        t.MainGridSelectCell(tplcol::Code, row);
        g->SetGridCell(tplcol::Code, row, code);
        int key = Qt::Key_Return;
        t.MainGridKeyDown(key);
        g->SetGridCell(tplcol::PerSet, row, perSet);
        g->SetColByColIndex(tplcol::Memo);
        t.MainGridSelectCell(tplcol::Memo, row);
    }

    // 滤清器套装: 2 of goods 0 and 1.5 of goods 1 out of K01 make goods 2 into K02.
    void typeTemplate(TfrmBillProdTemplet& t)
    {
        t.edtBillName->setText(QStringLiteral("滤清器套装"));
        pick(t.edtWareName, goodsCode(2));
        // The out warehouse has to be picked before the components: a component's stock cell is
        // read for OutStockID at the moment of the pick, and without a warehouse it would be 0.
        pick(t.edtOutputStock, QStringLiteral("K01"));
        pick(t.edtinputStock, QStringLiteral("K02"));
        component(t, 1, goodsCode(0), QStringLiteral("2"));
        component(t, 2, goodsCode(1), QStringLiteral("1.5"));
    }

    // The count is taken as text before and after an action, so two equal strings mean that no
    // draft was added or lost.
    QString drafts() { return one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")).toString(); }

    QList<QPointer<TfrmBillProdTemplet>> templates;
    int changes = 0;
};

// The user's way: a template typed and saved, opened again, three sets of it drafted, and the
// draft posted from the production window moves stock and cost.
TEST_F(TemplateWindowTest, ThreeSetsOfASavedTemplateDraftAndPost)
{
    // Stock has to exist before the components are picked, because the pick copies it into the
    // grid. The later checks imply 10 of goods 0 at 8 each and 20 of goods 1 at 3.5 each.
    ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    TfrmBillProdTemplet* t = openTemplate();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("生产模板--配料单"));
    // A new template counts as changed before anything is typed; that is what enables the save
    // command triggered below.
    EXPECT_TRUE(t->Modified);
    typeTemplate(*t);
    EXPECT_EQ(t->WareID, goods[2]);
    EXPECT_EQ(t->OutStockID, warehouse);
    EXPECT_EQ(t->InStockID, second);
    EXPECT_EQ(t->MainGrid->GetGridCell(tplcol::Name, 1), QStringLiteral("机油滤清器"));
    EXPECT_EQ(t->MainGrid->GetGridCell(tplcol::Stock, 1), QStringLiteral("10"));
    t->bbMaxQuantityClick();
    // Goods 0 allows 10 / 2 = 5 sets and goods 1 allows 20 / 1.5 = 13.33, so the scarcer component
    // decides.
    EXPECT_EQ(t->edtQuantity->text(), QStringLiteral("5"));

    // Triggering the action runs tbSaveClick, which empties the window after a successful save.
    // Tests that call SaveTemplate directly keep their cells filled.
    t->tbSave->trigger();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(t->edtBillName->text().isEmpty()) << "a saved template leaves an empty window";
    EXPECT_FALSE(t->RowUsed(1));
    const QString id = one(QStringLiteral("SELECT ID FROM SRV_ProdTemplate WHERE Name = '滤清器套装'")).toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplateRow WHERE TemplateID = %1").arg(id)).toInt(), 2);
    // The 5 comes from the set count that the maximum button wrote into the quantity box; the
    // header is stored with it.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT MakeQuantity FROM SRV_ProdTemplate WHERE ID = %1").arg(id)).toDouble(), 5);

    // Mode W reads everything back from the server, so the checks below prove what was stored, not
    // what the first window still held.
    TfrmBillProdTemplet* w = openTemplate(QStringLiteral("W"), id);
    ASSERT_TRUE(w);
    // Filling the boxes during the load does not mark the template as changed, because the change
    // signals are connected after it.
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(w->edtBillName->text(), QStringLiteral("滤清器套装"));
    EXPECT_EQ(w->edtWareName->text(), QStringLiteral("火花塞"));
    EXPECT_EQ(w->edtOutputStock->text(), QStringLiteral("总仓"));
    EXPECT_EQ(w->edtinputStock->text(), QStringLiteral("分仓"));
    EXPECT_EQ(w->MainGrid->GetGridCell(tplcol::Code, 2), goodsCode(1));
    EXPECT_EQ(w->MainGrid->GetGridCell(tplcol::PerSet, 2), QStringLiteral("1.5"));

    w->edtQuantity->setText(QStringLiteral("3"));
    {
        ScopedMessageAnswers answers;
        w->tbDraft->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("生成草稿成功！")});
    }
    const int draft = w->LastDraftID;
    ASSERT_GT(draft, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT BillType FROM AAAAABG WHERE BillID = %1 AND Draft = 1").arg(draft)).toInt(), 135);
    // Orientation 1001 marks the component lines and 1002 the product line. With 3 sets the
    // components come to 2 x 3 = 6 and 1.5 x 3 = 4.5, and the product to 3.
    const QString lineSql = QStringLiteral("SELECT Quantity FROM AAAAAAR WHERE BillID = %1 AND Orientation = %2 AND WareID = '%3'");
    EXPECT_DOUBLE_EQ(one(lineSql.arg(draft).arg(1001).arg(goods[0])).toDouble(), 6) << "3 sets take 3 x each component";
    EXPECT_DOUBLE_EQ(one(lineSql.arg(draft).arg(1001).arg(goods[1])).toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(one(lineSql.arg(draft).arg(1002).arg(goods[2])).toDouble(), 3);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 10) << "a draft moves no stock";

    // The draft is an ordinary production draft: completed and posted in its window.
    TfrmBillProduce* f = openProduce(135, draft, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->StockID, warehouse);
    EXPECT_EQ(f->StockID2, second);
    EXPECT_EQ(f->GridCell(1, prdcol::Qty, 1), QStringLiteral("6"));
    // The component line carries the cost found when the draft was made: 6 pieces at 8 give 48.
    EXPECT_DOUBLE_EQ(f->GridCell(1, prdcol::Amount, 1).toDouble(), 48);
    EXPECT_EQ(f->GridCell(2, prdcol::Code, 1), goodsCode(2));
    // The draft stores its product line with price 0, so the allotment runs before posting. The
    // material total is 48 + 4.5 x 3.5 = 63.75, which is the value expected on the products below.
    f->tbStuffAllot->trigger();
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_EQ(answers.texts(), QStringList());
    // Posting takes the components from the out warehouse, 10 - 6 = 4 and 20 - 4.5 = 15.5, and
    // puts the 3 products into the in warehouse.
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, 4);
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, 15.5);
    EXPECT_DOUBLE_EQ(stockOf(2, second).qty, 3);
    EXPECT_DOUBLE_EQ(stockOf(2, second).value, 63.75);
}

// Each case starts from a complete template and spoils one thing, so the message expected belongs
// to that one check. GenerateDraft makes these checks before it stores the bill header, which is
// why the draft count cannot move.
TEST_F(TemplateWindowTest, DraftRefusalsStoreNothing)
{
    const QString before = drafts();
    const struct {
        const char* name;
        std::function<void(TfrmBillProdTemplet&)> change;
        const char* message;
    } cases[] = {
        {"gap in row 1",
         [](TfrmBillProdTemplet& t) {
             // Row 2 still holds a component here. The refusal comes from row 1 alone being empty,
             // since the draft requires its first row to be used.
             t.MainGrid->SetRow(1);
             t.tbDelClick();
         },
         "没有指定配料信息！"},
        {"no out warehouse",
         [](TfrmBillProdTemplet& t) {
             // Clearing the text from code does not touch the ID, and the ID is what the draft
             // checks. In the window both go together when the emptied box loses the focus.
             t.edtOutputStock->clear();
             t.OutStockID.clear();
         },
         "请先选择出库仓库！"},
        {"no in warehouse",
         [](TfrmBillProdTemplet& t) {
             t.edtinputStock->clear();
             t.InStockID.clear();
         },
         "请先选择入库仓库！"},
        {"no sets", [](TfrmBillProdTemplet& t) { t.edtQuantity->setText(QStringLiteral("0")); }, "生产数量错误！"},
        {"negative sets", [](TfrmBillProdTemplet& t) { t.edtQuantity->setText(QStringLiteral("-1")); }, "生产数量错误！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBillProdTemplet* t = openTemplate();
        ASSERT_TRUE(t);
        typeTemplate(*t);
        // Two sets pass the quantity check, so the other cases do not fail on it; the quantity
        // cases overwrite this value.
        t->edtQuantity->setText(QStringLiteral("2"));
        c.change(*t);
        ScopedMessageAnswers answers;
        EXPECT_FALSE(t->GenerateDraft());
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(drafts(), before);
    }
}

TEST_F(TemplateWindowTest, SaveRefusalsAndADuplicateNameStoreNothing)
{
    // This template serves twice: it is the stored state that must not change, and its name is the
    // one the last case collides with, as typeTemplate enters the same name each time.
    TfrmBillProdTemplet* first = openTemplate();
    ASSERT_TRUE(first);
    typeTemplate(*first);
    ASSERT_TRUE(first->SaveTemplate());
    // Both counts go into one text, here 1/2 for one template with two rows, so a header or a row
    // left behind by a refused save would show.
    const QString stored = one(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM SRV_ProdTemplateRow) FROM SRV_ProdTemplate")).toString();
    const struct {
        const char* name;
        std::function<void(TfrmBillProdTemplet&)> change;
        const char* message;
    } cases[] = {
        {"no name", [](TfrmBillProdTemplet& t) { t.edtBillName->clear(); }, "没有指定模板名称！"},
        {"no product", [](TfrmBillProdTemplet& t) { t.edtWareName->clear(); }, "没有指定生产商品！"},
        {"no components",
         [](TfrmBillProdTemplet& t) {
             // tbDelClick works on the current row, so the row is set before each call. With both
             // rows cleared the window counts no used row and refuses before asking the server.
             for (int r = 1; r <= 2; ++r) {
                 t.MainGrid->SetRow(r);
                 t.tbDelClick();
             }
         },
         "没有指定配料信息！"},
        {"name in use", [](TfrmBillProdTemplet&) {}, "模板名称重复，请重新指定！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBillProdTemplet* t = openTemplate();
        ASSERT_TRUE(t);
        typeTemplate(*t);
        // The product case empties the text and leaves WareID set, which is enough because
        // SaveTemplate checks the text. The last case changes nothing and is refused by the server
        // with -1001.
        c.change(*t);
        ScopedMessageAnswers answers;
        EXPECT_FALSE(t->SaveTemplate());
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM SRV_ProdTemplateRow) FROM SRV_ProdTemplate")).toString(),
                  stored);
    }
}

// Rows deleted with 删除 leave a gap; 删除当前行 closes it; the workbook's components go into
// the free rows only, an unknown goods skipped.
TEST_F(TemplateWindowTest, RowCommandsAndTheWorkbookImport)
{
    TfrmBillProdTemplet* t = openTemplate();
    ASSERT_TRUE(t);
    typeTemplate(*t);
    // A third component gives the grid something to move up when the gap in row 2 is closed.
    component(*t, 3, goodsCode(2), QStringLiteral("1"));
    t->MainGrid->SetRow(2);
    // This command clears the row where it stands, so row 3 keeps its place and row 2 becomes a
    // gap.
    t->tbDelClick();
    EXPECT_FALSE(t->RowUsed(2));
    EXPECT_TRUE(t->RowUsed(3));
    t->MainGrid->SetRow(2);
    // Run on the empty row 2, the menu command pulls row 3 up into it and leaves row 3 free for
    // the import below.
    t->nMenuDeleteRowClick();
    EXPECT_EQ(t->MainGrid->GetGridCell(tplcol::Code, 2), goodsCode(2));
    EXPECT_FALSE(t->RowUsed(3));

    QTemporaryDir dir;
    // The columns stand in an order of their own, with the quantity before the name, because the
    // import finds them by the headings in the first row and not by position.
    TStringExGrid sheet;
    sheet.SetColCount(3);
    sheet.SetRowCount(4);
    sheet.SetFixedRows(1);
    const QStringList head{QStringLiteral("商品编号"), QStringLiteral("配套数量"), QStringLiteral("商品名称")};
    for (int c = 0; c < 3; ++c) {
        sheet.GridCol(c)->SetCaption(head[c]);
        sheet.SetCells(c, 0, head[c]);
        sheet.SetColWidths(c, 80);
    }
    // The three rows cover a goods found by its code, a code the server does not know, and a code
    // with a name beside it. In the last the code decides and the name is not used.
    sheet.SetCells(0, 1, goodsCode(1));
    sheet.SetCells(1, 1, QStringLiteral("4"));
    sheet.SetCells(0, 2, QStringLiteral("NOSUCH"));
    sheet.SetCells(1, 2, QStringLiteral("9"));
    sheet.SetCells(0, 3, goodsCode(2));
    sheet.SetCells(2, 3, QStringLiteral("火花塞"));
    sheet.SetCells(1, 3, QStringLiteral("0.5"));
    const QString book = dir.filePath(QStringLiteral("components.xlsx"));
    // The sheet name must be Sheet1, the one the import reads.
    ASSERT_TRUE(gridexport::WriteXlsx(sheet, book, QStringLiteral("Sheet1"), false));
    // Two of the three rows are placed. The unknown goods uses up no grid row, so the next one
    // follows directly in row 4.
    EXPECT_EQ(t->ImportComponentsFromFile(book), 2);
    EXPECT_EQ(t->MainGrid->GetGridCell(tplcol::Code, 1), goodsCode(0)) << "used rows keep their components";
    EXPECT_EQ(t->MainGrid->GetGridCell(tplcol::Code, 3), goodsCode(1));
    EXPECT_EQ(t->MainGrid->GetGridCell(tplcol::PerSet, 3), QStringLiteral("4"));
    EXPECT_EQ(t->MainGrid->GetGridCell(tplcol::Code, 4), goodsCode(2));
    EXPECT_EQ(t->MainGrid->GetGridCell(tplcol::PerSet, 4), QStringLiteral("0.5"));
}

// A draft whose component cannot be stored is not kept with the components before it.
TEST_F(TemplateWindowTest, ADraftWithARefusedComponentLeavesNoDraft)
{
    TfrmBillProdTemplet* t = openTemplate();
    ASSERT_TRUE(t);
    typeTemplate(*t);
    t->edtQuantity->setText(QStringLiteral("1"));
    // The hidden goods ID is replaced while the visible cells stay as they are. Row 1 is still
    // valid, so its line is stored before row 2 is refused, and the draft then has something to
    // take back.
    t->MainGrid->LinkGrid()->SetCells(tplcol::LinkWare, 2, QStringLiteral("NOSUCHWARE"));
    const QString before = drafts();
    const int lines = count(QStringLiteral("AAAAAAR"));
    ScopedMessageAnswers answers;
    EXPECT_FALSE(t->GenerateDraft());
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("数据库操作失败！")});
    // Both counts are needed: the first shows that the bill header is gone, the second that the
    // line of row 1 went with it.
    EXPECT_EQ(drafts(), before);
    EXPECT_EQ(count(QStringLiteral("AAAAAAR")), lines);
}

// Leaving a changed template asks first: Cancel stays, No closes without saving, Yes saves.
TEST_F(TemplateWindowTest, ClosingAChangedTemplateAsksToSave)
{
    // The answers are those closeEvent understands: 1 saves, 2 closes without saving, and another
    // value such as 0 keeps the window open.
    int answer = 0;
    // The question is a function-wide static shared by all template windows, so the old one is put
    // back at the end for the tests that follow.
    const auto saved = TfrmBillProdTemplet::SaveQuestion();
    TfrmBillProdTemplet::SaveQuestion() = [&answer](QWidget*) { return answer; };
    TfrmBillProdTemplet* t = openTemplate();
    ASSERT_TRUE(t);
    typeTemplate(*t);
    QPointer<TfrmBillProdTemplet> alive(t);
    t->tbExit->trigger();
    EXPECT_TRUE(t->isVisible()) << "Cancel keeps the window";
    answer = 1;
    t->tbExit->trigger();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplate")).toInt(), 1);
    // Closing merely schedules the deletion. With no event loop running, the deferred delete has
    // to be delivered by hand before the guarded pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    answer = 2;
    TfrmBillProdTemplet* other = openTemplate();
    ASSERT_TRUE(other);
    typeTemplate(*other);
    // A name of its own means that a save would succeed and raise the count to 2. The count
    // staying at 1 therefore proves that nothing was saved, not that a duplicate was refused.
    other->edtBillName->setText(QStringLiteral("另一个"));
    QPointer<TfrmBillProdTemplet> second(other);
    other->tbExit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplate")).toInt(), 1);
    TfrmBillProdTemplet::SaveQuestion() = saved;
}

// The server keeps a template only with a name of at most 100 characters, a goods as product
// and goods as components in quantities that are not negative.
TEST_F(TemplateWindowTest, TheServerRefusesBadTemplatesAndStoresNothing)
{
    using ycb::production::TemplateCallArgs;
    // The call goes straight to the server method and so bypasses the window's own checks and the
    // 100-character limit of its name box.
    auto master = [this](const QString& name, const QString& ware) {
        TemplateCallArgs a;
        a.op = QStringLiteral("A");
        a.part = QStringLiteral("Master");
        a.name = name;
        a.wareId = ware;
        a.stockId = warehouse;
        a.stockId2 = second;
        return ycb::production::SrvProductionTemplate(a);
    };
    // 101 characters is one more than allowed; a name of blanks alone gets the same result.
    EXPECT_EQ(master(QString(101, QLatin1Char('x')), goods[2]), -1);
    EXPECT_EQ(master(QStringLiteral("   "), goods[2]), -1);
    EXPECT_EQ(master(QStringLiteral("无此商品"), QStringLiteral("NOSUCH")), -132);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplate")).toInt(), 0);
    ASSERT_GT(master(QStringLiteral("套装"), goods[2]), 0);
    // The second add names another product and is still refused, so the name alone decides what
    // counts as a duplicate.
    EXPECT_EQ(master(QStringLiteral("套装"), goods[1]), -1001);
    TemplateCallArgs row;
    row.op = QStringLiteral("A");
    row.part = QStringLiteral("Detail");
    row.wareId = goods[0];
    // The goods is valid here, so -3 can only stem from the quantity. The next call turns this
    // round, with a valid quantity and an unknown goods, to reach the other refusal.
    row.number = -1.0;
    EXPECT_EQ(ycb::production::SrvProductionTemplate(row), -3);
    row.wareId = QStringLiteral("NOSUCH");
    row.number = 1.0;
    EXPECT_EQ(ycb::production::SrvProductionTemplate(row), -132);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplateRow")).toInt(), 0);
}

// 另存为 keeps the template on the screen as a new one under the name typed and closes; an
// empty name is refused.
TEST_F(TemplateWindowTest, SaveAsStoresACopyUnderTheNameTyped)
{
    TfrmBillProdTemplet* t = openTemplate();
    ASSERT_TRUE(t);
    typeTemplate(*t);
    ASSERT_TRUE(t->SaveTemplate());
    const QString id = one(QStringLiteral("SELECT ID FROM SRV_ProdTemplate")).toString();
    TfrmBillProdTemplet* w = openTemplate(QStringLiteral("W"), id);
    ASSERT_TRUE(w);
    QString typed;
    // The hook captures the text by reference. It answers the first input box with an empty name
    // and, once the variable is set below, the second with a real one.
    ScopedModalHook input([&](QDialog& d) {
        auto* box = qobject_cast<TfrmEditInputBox*>(&d);
        ASSERT_TRUE(box) << d.metaObject()->className();
        box->Edit1->setText(typed);
        box->ok_button->click();
    });
    {
        ScopedMessageAnswers answers;
        w->TBItem1->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("保存模板失败！\r\n必须指定模板名称，且不能与当前已有的模板名称重复！")});
    }
    typed = QStringLiteral("滤清器套装二");
    QPointer<TfrmBillProdTemplet> alive(w);
    // On success the command clears the changed flag and closes the window itself, so the save
    // question does not appear.
    w->TBItem1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    const QString copy = one(QStringLiteral("SELECT ID FROM SRV_ProdTemplate WHERE Name = '滤清器套装二'")).toString();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_NE(copy, id);
    // The copy is sent with the row IDs of the opened template still attached. Two rows under each
    // ID show that the copy got rows of its own and the original lost none.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplateRow WHERE TemplateID = %1").arg(copy)).toInt(), 2);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplateRow WHERE TemplateID = %1").arg(id)).toInt(), 2);
}

} // namespace

namespace {

// A save is one server call: a component refused midway leaves a stored template exactly as it
// was and adds no new one; a save that goes through rewrites the rows kept in place and drops
// the rows removed.
TEST_F(TemplateWindowTest, ASaveWithARefusedRowLeavesTheTemplateAsItWas)
{
    TfrmBillProdTemplet* t = openTemplate();
    ASSERT_TRUE(t);
    typeTemplate(*t);
    component(*t, 3, goodsCode(2), QStringLiteral("4"));
    ASSERT_TRUE(t->SaveTemplate());
    const QString id = one(QStringLiteral("SELECT ID FROM SRV_ProdTemplate")).toString();
    // IDs, goods and quantities are joined into one text in ID order, so a single comparison
    // catches a row that was changed, added, dropped or replaced by one with a new ID.
    const QString rowsSql = QStringLiteral("SELECT group_concat(ID || ':' || WareID || ':' || Quantity, '|') FROM "
                                           "(SELECT * FROM SRV_ProdTemplateRow ORDER BY ID)");
    const QString headSql = QStringLiteral("SELECT group_concat(ID || ':' || Name || ':' || WareID || ':' || MakeQuantity, '|') "
                                           "FROM SRV_ProdTemplate");
    const QString rowsBefore = one(rowsSql).toString();
    const QString headBefore = one(headSql).toString();

    // Rewriting shows a second message when the server names the refused row; adding shows the
    // first one alone.
    const struct {
        const char* name;
        const char* mode;
        QStringList messages;
    } cases[] = {
        {"rewriting the template", "W", {QStringLiteral("商品已经删除或分类！"), QStringLiteral("Wrong")}},
        {"adding a new one", "A", {QStringLiteral("商品已经删除或分类！")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBillProdTemplet* w = openTemplate(QStringLiteral("W"), id);
        ASSERT_TRUE(w);
        // The mode is switched after loading, so the adding case starts from the same filled
        // window, stored row IDs included, as the rewriting case.
        w->Mode = QString::fromLatin1(c.mode);
        // The name and row 1 hold valid changes and the fault sits in row 2. If the save were not
        // one unit, the new name or the quantity 7 would remain in the tables.
        w->edtBillName->setText(QStringLiteral("改名套装"));
        w->MainGrid->SetGridCell(tplcol::PerSet, 1, QStringLiteral("7"));
        w->MainGrid->LinkGrid()->SetCells(tplcol::LinkWare, 2, QStringLiteral("NOSUCHWARE"));
        ScopedMessageAnswers answers;
        EXPECT_FALSE(w->SaveTemplate());
        EXPECT_EQ(answers.texts(), c.messages);
        EXPECT_EQ(one(headSql).toString(), headBefore);
        EXPECT_EQ(one(rowsSql).toString(), rowsBefore);
    }

    // A freshly loaded window is used because the ones above hold the unknown goods ID in their
    // link grid.
    TfrmBillProdTemplet* w = openTemplate(QStringLiteral("W"), id);
    ASSERT_TRUE(w);
    // The row IDs are read before row 2 is deleted, since the deletion moves the third row and its
    // ID up to row 2.
    const QString firstRow = w->MainGrid->LinkGrid()->GetGridCell(tplcol::LinkRowId, 1);
    const QString thirdRow = w->MainGrid->LinkGrid()->GetGridCell(tplcol::LinkRowId, 3);
    w->MainGrid->SetGridCell(tplcol::PerSet, 1, QStringLiteral("7"));
    w->MainGrid->SetRow(2);
    w->nMenuDeleteRowClick();
    ScopedMessageAnswers answers;
    ASSERT_TRUE(w->SaveTemplate());
    EXPECT_EQ(answers.texts(), QStringList());
    // The rows keep the IDs they had, so they were rewritten and not stored anew: the first with 7
    // in place of 2, the third with its 4. The second is gone. SQLite prints the real numbers with
    // a decimal, hence 7.0.
    EXPECT_EQ(one(rowsSql).toString(), QStringLiteral("%1:%2:7.0|%3:%4:4.0").arg(firstRow, goods[0], thirdRow, goods[2]));
}

} // namespace

namespace {

// The server decides the template rights: without 580 and 523 nothing is read or written, 523
// reads the templates, and only 580 adds, rewrites or deletes one, by either way of saving.
TEST_F(TemplateWindowTest, TheServerKeepsTemplatesByTheTemplateRights)
{
    TfrmBillProdTemplet* t = openTemplate();
    ASSERT_TRUE(t);
    typeTemplate(*t);
    ASSERT_TRUE(t->SaveTemplate());
    const QString id = one(QStringLiteral("SELECT ID FROM SRV_ProdTemplate")).toString();
    const QString stored = QStringLiteral("SELECT (SELECT group_concat(ID || Name) FROM SRV_ProdTemplate) || '/' || "
                                          "(SELECT COUNT(*) FROM SRV_ProdTemplateRow)");
    const QString before = one(stored).toString();

    using ycb::production::TemplateCallArgs;
    auto call = [](const QString& op, const QString& part, const QVariant& rowOrTemplate, const QString& name) {
        TemplateCallArgs a;
        a.op = op;
        a.part = part;
        a.rowOrTemplate = rowOrTemplate;
        a.name = name;
        return a;
    };
    // The order matters: the case that may write comes last because it deletes the template the
    // earlier cases compare against.
    const struct {
        const char* name;
        QList<int> held; // of 580 and 523
        bool reads, writes;
    } cases[] = {
        {"neither right", {}, false, false},
        {"the list right", {523}, true, false},
        {"the template right", {580}, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every other right is granted, so a refusal can come only from the two under test. A
        // right's flag sits at seven times its number, 580 at 4060 and 523 at 3661, both within
        // the 8000 characters.
        QString rights(8000, QLatin1Char('1'));
        for (int right : {580, 523})
            if (!c.held.contains(right))
                rights[right * 7] = QLatin1Char('0');
        // The counter gives each case an operator of its own, from 00041 to 00043.
        const QString person = QStringLiteral("0004%1").arg(++n);
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        ins.bindAll({person, store::hashPassword(QStringLiteral("pw")), rights});
        ins.step();
        ASSERT_EQ(LoginOperator(person, QStringLiteral("pw")), 0);
        LoginContext().UserID = person;
        LoginContext().RightsText = rights;

        // Only a thrown ServerCallError counts as refused. A negative result code does not,
        // because then the call got past the rights check; any other exception still fails the
        // test.
        auto refused = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const ServerCallError&) {
                return true;
            }
            return false;
        };
        TClientDataSet rows;
        AttachToServer(rows);
        int read = -1;
        EXPECT_EQ(refused([&] { read = ycb::production::SrvProductionTemplate(call("R", "Master", 0, {}), &rows); }), !c.reads);
        if (c.reads)
            EXPECT_EQ(read, 1);
        TemplateCallArgs rename = call("W", "Master", id.toInt(), QStringLiteral("改名"));
        rename.wareId = goods[2];
        // The first add names no product: with the right held it does not throw, yet the final
        // check finds no template of that name. The delete comes next, and the whole-template save
        // then adds the one that remains.
        const std::function<void()> writes[] = {
            [&] { ycb::production::SrvProductionTemplate(call("A", "Master", 0, QStringLiteral("新模板"))); },
            [&] { ycb::production::SrvProductionTemplate(call("D", "Master", id, {})); },
            [&] {
                ycb::production::TemplateSaveArgs s;
                s.op = QStringLiteral("A");
                s.name = QStringLiteral("另一个");
                s.wareId = goods[2];
                s.rows = {{0, goods[0], 1}};
                ycb::production::SrvProductionTemplateSave(s);
            },
        };
        for (const auto& w : writes)
            EXPECT_EQ(refused(w), !c.writes);
        if (!c.writes)
            EXPECT_EQ(one(stored).toString(), before);
    }
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(Name) FROM SRV_ProdTemplate")).toString(), QStringLiteral("另一个"))
        << "the template right deleted the template and added the other";
}

// 生产模板列表: a saved template is listed with its product; Enter opens it, a save in its editor
// reloads the list, Delete asks and removes it.
TEST_F(TemplateWindowTest, TheTemplateListOpensAndDeletesTemplates)
{
    TfrmBillProdTemplet* t = openTemplate();
    ASSERT_TRUE(t);
    typeTemplate(*t);
    ASSERT_TRUE(t->SaveTemplate());
    QPointer<TfrmQueryWareProdureTemplateList> list = ShowProductionTemplateList(523, QString());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("生产模板列表"));
    EXPECT_EQ(list->MainGrid->GetGridCell(2, 1), QStringLiteral("火花塞"));
    EXPECT_EQ(list->MainGrid->GetGridCell(7, 1), QStringLiteral("滤清器套装"));
    const QString id = one(QStringLiteral("SELECT ID FROM SRV_ProdTemplate")).toString();
    EXPECT_EQ(list->MainGrid->LinkGrid()->Cells(19, 1), id);

    // Enter on an empty row does nothing; on the template's row it opens the editor.
    const int opened = int(QApplication::topLevelWidgets().size());
    list->MainGrid->SetRow(2);
    int key = Qt::Key_Return;
    list->ListKeyDown(key);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), opened);
    list->MainGrid->SetRow(1);
    // The handler takes the key by reference and may change it, so it is set again before each
    // call.
    key = Qt::Key_Return;
    list->ListKeyDown(key);
    // The first window still shows the same template name, because a direct SaveTemplate does not
    // clear it; it has to be left out of the search.
    TfrmBillProdTemplet* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfrmBillProdTemplet*>(w); e && e != t && e->edtBillName->text() == QStringLiteral("滤清器套装"))
            editor = e;
    ASSERT_TRUE(editor);
    // This editor was not opened through openTemplate, so it is added here for TearDown to delete.
    templates << QPointer<TfrmBillProdTemplet>(editor);
    editor->edtBillName->setText(QStringLiteral("新套装"));
    ASSERT_TRUE(editor->SaveTemplate());
    // The reload is waited for up to ten seconds instead of being expected at once; the save
    // reaches the list through the editor's change callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->MainGrid->GetGridCell(7, 1) == QStringLiteral("新套装"); }, 10000))
        << "the editor's save reloads the list";

    {
        // The first answer declines, so the question must appear and the template must stay. The
        // second, given to the Delete key, confirms.
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        EXPECT_FALSE(list->DeleteTemplate());
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("您确信要删除所选择的模板吗？")});
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplate")).toInt(), 1);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        key = Qt::Key_Delete;
        list->ListKeyDown(key);
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ProdTemplate")).toInt(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->MainGrid->GetGridCell(7, 1).isEmpty(); }, 10000));
    list->close();
}

} // namespace
