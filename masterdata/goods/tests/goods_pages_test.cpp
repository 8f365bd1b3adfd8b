// The goods dialog's combo, enhanced-pictures and safety-stock parts against an in-process
// server: what the pages write is read back from the stored rows, a page never shown leaves its
// stored rows alone.
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/ObjectStorage.h"
#include "controls/print/PrintMenu.h"
#include "core/server/Calls.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/RecordEdit.h"
#include "core/lookup/BaseRecord.h"
#include "masterdata/goods/GoodsCalls.h"
#include "masterdata/goods/GoodsEdit.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "masterdata/goods/tests/ScriptedDialogs.h"
#include "online/pay/tests/FakeGateway.h"
#include "server/store/Db.h"
#include "tests/support/InProcessLogin.h"

#include <QBuffer>
#include <QDate>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSettings>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it stands in the global
// namespace beside QString and outside the unnamed one below. Without it a QString counts as a
// container and a failed check prints it character by character. It also serves the elements of a
// QStringList.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kSet = QStringLiteral("TovraQX0013");
// Positions of tabs in pgcWareInfo, counted from 0 as setCurrentIndex takes them. A tab inserted
// or moved in the dialog shifts them, and the tests would then work on the wrong page.
constexpr int kComboPage = 4, kPicturePage = 5, kStockPage = 2;

// Each test queues scripts, then opens the real dialog. The hook hands every dialog that appears
// to the next script, which works its controls, and collects message texts in `messages`. After
// the dialog has closed, the test compares the stored rows with what the script entered.
class GoodsPages : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper. The wrapper makes it end SetUp
        // too, so nothing below runs without a login.
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("商品")));
        InstallMessageForms();
        InstallGoodsEditor();
        // The hook works on the two members themselves: scripts queued later are still found, and
        // messages can be read at any time during a test.
        dialogs = goodstest::AnswerDialogs(messages, scripts);
        ASSERT_TRUE(dir.isValid());
        savedPicker = TfrmBasicInfoWare::ComboGoodsPicker();
        TfrmBasicInfoWare::ComboGoodsPicker() = [this](QChar, const QString&, ycb::TBaseArray& picks) {
            for (const QString& id : picked) {
                ycb::TBaseRecord r;
                r.SelfID = id;
                r.CodeName = scalar(QStringLiteral("SELECT CodeName FROM AAAAAFT WHERE SelfID = '%1'").arg(id)).toString();
                r.LongName = scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '%1'").arg(id)).toString();
                r.UnitRate = 1;
                picks << r;
            }
            return !picked.isEmpty();
        };
    }
    void TearDown() override
    {
        TfrmBasicInfoWare::ComboGoodsPicker() = savedPicker;
        // The hook is declared before `scripts` and `messages` and would be destroyed after them.
        // Resetting it here ends its use of both while they still exist.
        dialogs.reset();
        stopClient();
    }

    void exec(const QString& sql)
    {
        QString err;
        // ASSERT returns from exec only: a failed statement marks the test as failed, and the test
        // body goes on with its next line.
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    template <class W>
    static W* field(QDialog& d, const char* name)
    {
        // The lookup goes by type and object name together, so a control of another class with the
        // right name counts as missing. The failure text then gives the name asked for.
        W* w = d.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static void type(QDialog& d, const char* name, const QString& text) { field<QLineEdit>(d, name)->setText(text); }
    static void ok(QDialog& d) { field<QPushButton>(d, "Ok_Button")->click(); }
    static void page(QDialog& d, int index) { field<QTabWidget>(d, "pgcWareInfo")->setCurrentIndex(index); }
    static TStringExGrid* combo(QDialog& d) { return field<TStringExGrid>(d, "ComboGrid"); }
    // Column numbers in these tests are column indexes and are turned into grid positions here,
    // while GetGridCell takes the index directly. Moving to another row also makes the grid finish
    // the row that is left, which is why many scripts end by entering the next free row before
    // saving.
    static void enter(QDialog& d, int col, int row) { combo(d)->FocusCell(combo(d)->GetColByColIndex(col), row, true); }
    static void typeCell(QDialog& d, int col, int row, const QString& text)
    {
        // The cell gets the focus first, so that SetEditText meets it as the current cell, as it
        // would when a user types.
        enter(d, col, row);
        combo(d)->SetEditText(combo(d)->GetColByColIndex(col), row, text);
    }
    // Picks the goods through the goods picker of the code cell of `row`.
    void pick(QDialog& d, int row, const QStringList& wareIds)
    {
        // `picked` has to be filled before the click, because the picker runs inside
        // OnButtonClick. The button acts on the current cell, so the focus goes to column 1 first;
        // in column 3 the same call opens the unit list instead.
        picked = wareIds;
        enter(d, 1, row);
        combo(d)->OnButtonClick(combo(d));
    }

    bool open(QChar op, const QString& selfId, const std::function<void(QDialog&)>& script, QString* newId = nullptr)
    {
        // The script goes to the back of the queue before the call, as EditBasicInfoRecord returns
        // only when the dialog has closed. By then the script has run, with every nested dialog it
        // caused.
        scripts.push_back(script);
        QString id;
        const bool saved = EditBasicInfoRecord(nullptr, selfId, 0, 'P', op, {}, 1, id);
        // A script left over means an expected dialog never appeared. The queue is emptied after
        // the check so that the leftover cannot answer a dialog of the next call.
        EXPECT_TRUE(scripts.empty());
        scripts.clear();
        if (newId)
            *newId = id;
        return saved;
    }

    QString addGoods(const QString& name, const std::function<void(QDialog&)>& more = {})
    {
        QString id;
        // Name and code get the same text before `more` runs, so `more` may overwrite either. OK
        // is pressed last, which means `more` must leave the dialog open. An ASSERT that fails in
        // `more` leaves only `more`, and OK is still pressed.
        EXPECT_TRUE(open('F', QStringLiteral("00000"),
                         [&](QDialog& d) {
                             type(d, "LongNameEdit", name);
                             type(d, "CodeNameEdit", name);
                             if (more)
                                 more(d);
                             ok(d);
                         },
                         &id));
        return id;
    }

    QStringList comboRows(const QString& goods)
    {
        QStringList out;
        // One line per component, as RowNo|WareID|UnitRate|Quantity|Price|SumTo|Memo. Three pieces
        // at 2.5 in row 1 read "1|<id>|1|3|2.5|7.5|", where the closing bar is the empty memo.
        // Parameters count from 1, result columns from 0.
        store::Stmt s(db->handle(), QStringLiteral("SELECT RowNo, WareID, UnitRate, Quantity, Price, SumTo, Memo "
                                                   "FROM AAAACWC WHERE ParentWareID = ? ORDER BY RowNo"));
        s.bind(1, goods);
        while (s.step())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(s.integer(0))
                       .arg(s.text(1))
                       .arg(s.real(2))
                       .arg(s.real(3))
                       .arg(s.real(4))
                       .arg(s.real(5))
                       .arg(s.text(6));
        return out;
    }

    QString writePicture(const char* name, bool valid)
    {
        const QString path = dir.filePath(QLatin1String(name));
        // Both kinds get the file name the caller asks for, so a bad file named .jpg can be told
        // from a good one by its content alone. The good one is a plain 8 by 6 JPEG.
        if (valid) {
            QImage image(8, 6, QImage::Format_RGB32);
            image.fill(Qt::red);
            EXPECT_TRUE(image.save(path, "JPEG"));
        } else {
            // The file object ends with this block, which closes the file and writes it out before
            // the path is handed back.
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("no picture here");
        }
        return path;
    }
    // The file dialog answers with `path`.
    void chooseFile(const QString& path)
    {
        // The answer goes to the front, since the file dialog comes up next, ahead of anything
        // still queued. Two answers queued in a row would be used in reverse order, so each is
        // queued directly before the click that needs it.
        scripts.push_front([path](QDialog& d) {
            // The cast fails when some other dialog, such as a message, came up instead of the
            // file dialog.
            auto* files = qobject_cast<QFileDialog*>(&d);
            ASSERT_TRUE(files);
            files->selectFile(path);
            // QFileDialog keeps its own accept protected. Calling it through QDialog reaches the
            // same virtual function, which takes over the file selected above.
            d.accept();
        });
    }
    // The name box answers with `name`.
    void answerName(const QString& name)
    {
        scripts.push_front([name](QDialog& d) {
            // The name box has its own control names: its button is ok_button in lower case,
            // unlike Ok_Button of the goods dialog.
            auto* e = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
            ASSERT_TRUE(e);
            e->setText(name);
            d.findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
        });
    }

    std::unique_ptr<ScopedModalHook> dialogs;
    // Used from the front: open() adds at the back, answers to nested dialogs go to the front.
    goodstest::DialogScripts scripts;
    // Message texts in the order they appeared. They add up over the whole test, so a test with
    // several parts clears the list between them.
    QStringList messages;
    QStringList picked;
    TfrmBasicInfoWare::TComboGoodsPicker savedPicker;
    QTemporaryDir dir;
};

TEST_F(GoodsPages, ComboGoodsStoresItsComponentsAndKeepsThemWhenThePageIsNotShown)
{
    const QString milk = addGoods(QStringLiteral("牛奶"));
    const QString bread = addGoods(QStringLiteral("面包"));
    const QString egg = addGoods(QStringLiteral("鸡蛋"));
    QString amount;
    // Row 2 is left empty on purpose. The save must keep the grid's row numbers, so the stored
    // rows are 1 and 3.
    const QString set = addGoods(QStringLiteral("早餐套装"), [&](QDialog& d) {
        page(d, kComboPage);
        field<QRadioButton>(d, "rgIsComboWare1")->setChecked(true);
        // This press is refused with a message and the dialog stays open, so the script can go on
        // filling the same grid. The press that saves comes from addGoods.
        ok(d); // no components yet
        pick(d, 1, {egg});
        pick(d, 1, {milk}); // overwrites the row
        // Column 5 is the quantity, 6 the price, 8 the amount and 9 the memo. Quantity 3 at price
        // 2.5 has to give 7.5 in column 8.
        typeCell(d, 5, 1, QStringLiteral("3"));
        typeCell(d, 6, 1, QStringLiteral("2.5"));
        pick(d, 3, {bread});
        typeCell(d, 5, 3, QStringLiteral("2"));
        typeCell(d, 9, 3, QStringLiteral("切片"));
        // Leaving row 3 finishes its last edit before the grid is read and saved.
        enter(d, 5, 4);
        amount = combo(d)->GetGridCell(8, 1);
    });
    ASSERT_FALSE(set.isEmpty());
    ASSERT_EQ(messages, QStringList{QStringLiteral("设置为套餐商品必须录入套餐明细！")});
    EXPECT_EQ(amount, QStringLiteral("7.5"));
    // Egg must be gone without a trace, as milk took over its row. Bread never got a price, so its
    // price and amount are stored as 0.
    EXPECT_EQ(comboRows(set), (QStringList{QStringLiteral("1|%1|1|3|2.5|7.5|").arg(milk),
                                           QStringLiteral("3|%1|1|2|0|0|切片").arg(bread)}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsComboWare FROM AAAAAFT WHERE SelfID = '%1'").arg(set)).toInt(), 1);

    // Saved without showing the page: the components stay.
    ASSERT_TRUE(open('M', set, [](QDialog& d) {
        type(d, "LongNameEdit", QStringLiteral("早餐套装A"));
        ok(d);
    }));
    EXPECT_EQ(comboRows(set).size(), 2);

    // Shown: the rows come back one after the other; a row whose name is cleared goes when it is
    // left.
    QString loaded;
    ASSERT_TRUE(open('M', set, [&](QDialog& d) {
        page(d, kComboPage);
        // The stored row numbers 1 and 3 are shown as rows 1 and 2: loading closes the gap that
        // saving had kept.
        loaded = combo(d)->GetGridCell(2, 1) + QLatin1Char('/') + combo(d)->GetGridCell(2, 2);
        EXPECT_TRUE(field<QRadioButton>(d, "rgIsComboWare1")->isChecked());
        typeCell(d, 2, 1, QString());
        enter(d, 5, 2);
        ok(d);
    }));
    EXPECT_EQ(loaded, QStringLiteral("牛奶/面包"));
    // Bread keeps number 2, the row it was loaded into. Dropping row 1 does not move it up within
    // the same dialog.
    EXPECT_EQ(comboRows(set), QStringList{QStringLiteral("2|%1|1|2|0|0|切片").arg(bread)});
}

TEST_F(GoodsPages, ARefusedComponentIsReportedAndTheStoredComponentsStay)
{
    const QString tea = addGoods(QStringLiteral("茶叶"));
    const QString cup = addGoods(QStringLiteral("茶杯"));
    const QString inner = addGoods(QStringLiteral("小礼盒"));
    // The component row is written straight to the table and the combo flag of `inner` is not
    // touched. The refusal below therefore has to come from `inner` having components of its own.
    exec(QStringLiteral("INSERT INTO AAAACWC(ParentWareID, WareID, UnitRate, Quantity, RowNo) VALUES('%1', '%2', 1, 1, 1)")
             .arg(inner, tea));
    const QString gift = addGoods(QStringLiteral("大礼盒"), [&](QDialog& d) {
        page(d, kComboPage);
        field<QRadioButton>(d, "rgIsComboWare1")->setChecked(true);
        pick(d, 1, {tea});
        typeCell(d, 5, 1, QStringLiteral("2"));
        enter(d, 5, 2);
    });
    ASSERT_FALSE(gift.isEmpty());
    // The reference for the check after the refused save: one row, tea with quantity 2.
    const QStringList stored = comboRows(gift);
    ASSERT_EQ(stored.size(), 1);
    ASSERT_TRUE(open('M', gift, [&](QDialog& d) {
        type(d, "LongNameEdit", QStringLiteral("大礼盒新"));
        page(d, kComboPage);
        // The cup alone would be a valid component. It is added with the refused one to show that
        // the component list is stored as a whole or not at all.
        pick(d, 2, {cup});
        typeCell(d, 5, 2, QStringLiteral("1"));
        pick(d, 3, {inner}); // a combo cannot be a component
        typeCell(d, 5, 3, QStringLiteral("1"));
        enter(d, 5, 4);
        ok(d);
    }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("数据库未能查询到符合条件的记录！"));
    // Neither the cup nor the inner box was written, and tea was not lost. Had the old rows been
    // deleted before the refusal without being restored, this list would be empty.
    EXPECT_EQ(comboRows(gift), stored);
    // The goods record itself is saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '%1'").arg(gift)).toString(),
              QStringLiteral("大礼盒新"));
}

TEST_F(GoodsPages, SeveralPickedGoodsFillTheFreeRowsBelowAndTheRestIsDropped)
{
    // goods[0] serves as the goods already held in a row; the four others are picked together. The
    // expected rows name goods by their index in this list.
    QStringList goods;
    for (const char* name : {"甲", "乙", "丙", "丁", "戊"})
        goods << addGoods(QString::fromUtf8(name));
    struct Case {
        const char* what;
        int heldRow;      // a row already holding goods[0], 0 for none
        int from;         // the current row
        QStringList rows; // row:goods index of every filled row
    };
    // The grid has 25 rows with the heading as row 0, so the last usable one is 24. Four goods
    // picked from row 23 fill 23 and 24, and the other two are dropped. With row 3 held, the four
    // land in 2, 4, 5 and 6.
    const QList<Case> cases{
        {"free rows below", 0, 2, {QStringLiteral("2:1"), QStringLiteral("3:2"), QStringLiteral("4:3"), QStringLiteral("5:4")}},
        {"a held row is skipped", 3, 2,
         {QStringLiteral("2:1"), QStringLiteral("3:0"), QStringLiteral("4:2"), QStringLiteral("5:3"), QStringLiteral("6:4")}},
        {"two rows left", 0, 23, {QStringLiteral("23:1"), QStringLiteral("24:2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList rows;
        int rowCount = 0;
        // The dialog is rejected at the end of each case, so nothing is stored and the next case
        // starts with an empty grid.
        ASSERT_FALSE(open('A', QStringLiteral("00000"), [&](QDialog& d) {
            page(d, kComboPage);
            if (c.heldRow)
                pick(d, c.heldRow, {goods[0]});
            pick(d, c.from, goods.mid(1));
            TStringExGrid* g = combo(d);
            rowCount = g->RowCount();
            for (int r = 1; r < g->RowCount(); ++r)
                if (!g->LinkGrid()->GetCells(2, r).isEmpty())
                    rows << QStringLiteral("%1:%2").arg(r).arg(goods.indexOf(g->LinkGrid()->GetCells(2, r)));
            d.reject();
        }));
        EXPECT_EQ(rows, c.rows);
        // The count must stay as it was: picking fills existing rows and adds none, even when
        // goods are left over.
        EXPECT_EQ(rowCount, 25);
    }
}

TEST_F(GoodsPages, EnterOnTheLastRowAddsOneAndEscapeCloses)
{
    int before = 0, after = 0, down = 0;
    // Starts as true, so the check at the end can pass only if the script ran and found the dialog
    // closed.
    bool open_ = true;
    ASSERT_FALSE(open('A', QStringLiteral("00000"), [&](QDialog& d) {
        page(d, kComboPage);
        TStringExGrid* g = combo(d);
        before = g->RowCount();
        // With 25 rows the last one is row 24. Return there makes 26 rows, and Down on the new
        // last row 25 makes 27.
        enter(d, 5, before - 1);
        int key = Qt::Key_Return;
        g->OnKeyDown(g, key, Qt::NoModifier);
        after = g->RowCount();
        enter(d, 5, after - 1);
        key = Qt::Key_Down;
        g->OnKeyDown(g, key, Qt::NoModifier);
        down = g->RowCount();
        // Escape is sent to the grid's own key handler and has to close the whole dialog, without
        // saving and without a question.
        key = Qt::Key_Escape;
        g->OnKeyDown(g, key, Qt::NoModifier);
        open_ = d.isVisible();
    }));
    EXPECT_EQ(before, 25);
    EXPECT_EQ(after, 26);
    EXPECT_EQ(down, 27);
    EXPECT_FALSE(open_);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GoodsPages, EnhancedPicturesAreAddedNamedStoredAndCleared)
{
    const QString good = writePicture("a.jpg", true);
    const QString bad = writePicture("b.jpg", false);
    QStringList names;
    bool emptyTile = false;
    const QString vase = addGoods(QStringLiteral("花瓶"), [&](QDialog& d) {
        page(d, kPicturePage);
        // The good file becomes tile 0 with the name 图片1. The bad one is reported but still
        // becomes tile 1, named 图片2 and without a picture.
        chooseFile(good);
        field<QPushButton>(d, "bbAddPic")->click();
        chooseFile(bad);
        field<QPushButton>(d, "bbAddPic")->click();
        // The label has to exist and be empty; a missing tile must not pass as an empty one.
        auto* second = d.findChild<QLabel*>(QStringLiteral("imgPicture1"));
        emptyTile = second && second->pixmap().isNull();
        // A name any tile shows is refused, the tile's own included; an empty name removes it.
        answerName(QStringLiteral("图片1"));
        field<QPushButton>(d, "imgButton1")->click();
        answerName(QStringLiteral("图片2"));
        field<QPushButton>(d, "imgButton0")->click();
        answerName(QStringLiteral("正面"));
        field<QPushButton>(d, "imgButton0")->click();
        answerName(QString());
        field<QPushButton>(d, "imgButton1")->click();
        chooseFile(good);
        field<QPushButton>(d, "bbAddPic")->click();
        // findChildren returns hidden children too, so a removed tile that was merely hidden would
        // still show up in the names.
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->objectName().startsWith(QLatin1String("imgButton")))
                names << b->objectName() + QLatin1Char('=') + b->text();
    });
    ASSERT_FALSE(vase.isEmpty());
    EXPECT_EQ(messages, (QStringList{QStringLiteral("不支持这种格式的图片！"), QStringLiteral("图片名称不能重复！"),
                                     QStringLiteral("图片名称不能重复！")}));
    EXPECT_TRUE(emptyTile);
    names.sort();
    // The next tile number counts every tile added, also the removed one.
    EXPECT_EQ(names, (QStringList{QStringLiteral("imgButton0=正面"), QStringLiteral("imgButton2=图片3")}));
    // The first two bytes are read as hex: every JPEG starts with FFD8. That proves picture data
    // was stored without comparing the whole content.
    auto stored = [this, &vase] {
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT PictureName, hex(substr(PictureImg, 1, 2)) FROM AAAACIF "
                                                   "WHERE WareID = ? ORDER BY IndexID"));
        s.bind(1, vase);
        while (s.step())
            out << s.text(0) + QLatin1Char('|') + s.text(1);
        return out;
    };
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("正面|FFD8"), QStringLiteral("图片3|FFD8")}));

    // Not shown: kept. Shown: loaded as tiles; cleared: gone.
    ASSERT_TRUE(open('M', vase, [](QDialog& d) { ok(d); }));
    EXPECT_EQ(stored().size(), 2);
    QString first;
    bool shown = false;
    ASSERT_TRUE(open('M', vase, [&](QDialog& d) {
        page(d, kPicturePage);
        first = field<QPushButton>(d, "imgButton0")->text();
        // A click on a tile shows its picture.
        scripts.push_front([&](QDialog& viewer) {
            auto* picture = viewer.findChild<QLabel*>(QStringLiteral("Picture"));
            shown = viewer.windowTitle() == QStringLiteral("图片显示") && picture && !picture->pixmap().isNull();
            viewer.reject();
        });
        // The viewer opens during this click, so its script had to be queued before it. Once the
        // viewer is rejected the goods dialog continues with the next line.
        QTest::mouseClick(field<QLabel>(d, "imgPicture1"), Qt::LeftButton);
        field<QPushButton>(d, "bbDeletePic")->click();
        ok(d);
    }));
    EXPECT_EQ(first, QStringLiteral("正面"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(GoodsPages, SafetyStockIsTheCycleTimesDailySalesPlusTheLowerLimit)
{
    const QString rice = addGoods(QStringLiteral("大米"));
    const QString millet = addGoods(QStringLiteral("小米"));
    // The client brings the cycle of 7 days. Only rice is linked to it below; millet has neither a
    // client nor sales, so its result is the lower limit alone.
    exec(QStringLiteral("INSERT INTO AAAAABY(SelfID, ParentID, LongName, PeriodCount) VALUES('0000100099', '00000', "
                        "'粮油公司', 7)"));
    exec(QStringLiteral("UPDATE AAAAAFT SET ClientID = '0000100099' WHERE SelfID = '%1'").arg(rice));
    // 45 sold over the last 30 days: 1.5 a day.
    exec(QStringLiteral("INSERT INTO AAAAABG(BillID, BillType, Draft, Date, OldAbolish) VALUES(1, 115, 2, '%1', 'F')")
             .arg(QDate::currentDate().toString(Qt::ISODate)));
    exec(QStringLiteral("INSERT INTO AAAAABB(BillID, WareID, Quantity, UnitRate) VALUES(1, '%1', 45, 1)").arg(rice));
    struct Case {
        QString goods;
        QString lower, expected;
    };
    // For rice, 45 sold in 30 days is 1.5 a day; 7 days take 10.5, and the limit of 5 makes 15.5.
    // For millet the cycle part is 0, which leaves 4.
    const QList<Case> cases{{rice, QStringLiteral("5"), QStringLiteral("15.5")},
                            {millet, QStringLiteral("4"), QStringLiteral("4")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods.toStdString());
        QString result;
        ASSERT_FALSE(open('M', c.goods, [&](QDialog& d) {
            page(d, kStockPage);
            type(d, "EditMinstockQty", c.lower);
            field<QPushButton>(d, "Calculate_Button")->click();
            result = field<QLineEdit>(d, "EditStandStockQty")->text();
            // Rejected, so the typed limit and the calculated stock are not stored.
            d.reject();
        }));
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(GoodsPages, TheGoodsPictureComesFromAFileShrunkUnlessCompressionIsOff)
{
    const QString path = dir.filePath(QStringLiteral("wide.jpg"));
    QImage wide(1200, 400, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(path, "JPEG"));
    const QString bad = writePicture("bad.jpg", false);
    struct Case {
        const char* compress;
        QSize stored;
    };
    // With "True" the picture keeps its 1200 by 400. The other case expects both sides halved, so
    // the ratio of 3 to 1 survives the shrinking.
    for (const Case& c : {Case{"", QSize(600, 200)}, Case{"True", QSize(1200, 400)}}) {
        SCOPED_TRACE(c.compress);
        // Cached parameters are dropped before each case sets its own value and once more after
        // the loop, so neither the second case nor a later test sees an older entry.
        ClearSysParamCache();
        SetSysParamEntry(0, QStringLiteral("PictureCompress"), QLatin1String(c.compress));
        messages.clear();
        const QString id = addGoods(QStringLiteral("图%1").arg(QLatin1String(c.compress)), [&](QDialog& d) {
            auto* image = field<QLabel>(d, "Image1");
            // The bad file comes first: after its refusal the same dialog must still accept a good
            // one, and the stored bytes must be those of the second file.
            chooseFile(bad);
            QTest::mousePress(image, Qt::RightButton);
            chooseFile(path);
            QTest::mousePress(image, Qt::RightButton);
        });
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(messages, QStringList{QStringLiteral("不支持这种格式的图片！")});
        const QByteArray bytes =
            scalar(QStringLiteral("SELECT UserImage FROM AAAAAFT WHERE SelfID = '%1'").arg(id)).toByteArray();
        // The picture is stored as JPEG in both cases, whether it was shrunk or not.
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
        EXPECT_EQ(QImage::fromData(bytes).size(), c.stored);
    }
    ClearSysParamCache();
}

TEST_F(GoodsPages, TheUnitPickerGivesTheRowItsUnitRateAndPrices)
{
    const QString milk = addGoods(QStringLiteral("牛奶"));
    // The milk's own unit is the bottle with prices 3 and 4. The next statement adds the box of 12
    // with prices 30 and 40, so the picker has two units to offer.
    exec(QStringLiteral("UPDATE AAAAAFT SET UnitID = 'U1', UnitName = '瓶', prepPrice1 = 3, PriceRetail = 4 "
                        "WHERE SelfID = '%1'").arg(milk));
    exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, PrepPrice1, PriceRetail) "
                        "VALUES('%1', 'U2', '箱', 1, 12, 30, 40)").arg(milk));
    auto choose = [this](int index, bool confirm) {
        // The lambda copies index and confirm, as it runs only after choose has returned.
        scripts.push_front([=](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("UnitList"));
            ASSERT_TRUE(list);
            ASSERT_EQ(list->count(), 2);
            list->setCurrentRow(index);
            confirm ? d.accept() : d.reject();
        });
    };
    QString cancelled, chosen;
    const QString set = addGoods(QStringLiteral("牛奶整箱装"), [&](QDialog& d) {
        page(d, kComboPage);
        field<QRadioButton>(d, "rgIsComboWare1")->setChecked(true);
        pick(d, 1, {milk});
        typeCell(d, 5, 1, QStringLiteral("2"));
        // Reads unit name, unit rate and the two prices of row 1 as they stand at the call, so the
        // row can be compared before and after the choice.
        auto row = [&] {
            QStringList cells;
            for (int c : {3, 4, 6, 7})
                cells << combo(d)->GetGridCell(c, 1);
            return cells.join(QLatin1Char('|'));
        };
        // The focus in column 3 makes the cell button open the unit list. In column 1 it would
        // open the goods picker.
        enter(d, 3, 1);
        choose(1, false);
        combo(d)->OnButtonClick(combo(d));
        cancelled = row();
        choose(1, true);
        combo(d)->OnButtonClick(combo(d));
        chosen = row();
        enter(d, 5, 2);
    });
    // Cancelling leaves the row as the goods picker made it: no unit name, rate 1 and both prices
    // empty.
    EXPECT_EQ(cancelled, QStringLiteral("|1||"));
    EXPECT_EQ(chosen, QStringLiteral("箱|12|30|40"));
    // The quantity of 2 was typed before the unit was chosen. The amount has to follow the new
    // price all the same: 2 times 30 is 60.
    EXPECT_EQ(comboRows(set), QStringList{QStringLiteral("1|%1|12|2|30|60|").arg(milk)});
    EXPECT_EQ(scalar(QStringLiteral("SELECT UnitID FROM AAAACWC WHERE ParentWareID = '%1'").arg(set)).toString(),
              QStringLiteral("U2"));
}

// ---- pictures in cloud storage, the barcode library, the print data -----------------------------

constexpr int kCustomPage = 3;

// Adds a fake storage server to the goods dialog tests. An upload or delete in the dialog arrives
// in `oss` as a real HTTP request, so a test can compare three things: what the lists show, what
// the table holds and what was sent.
class GoodsCloud : public GoodsPages {
protected:
    void SetUp() override
    {
        // The client ini of this test only: the dialog keeps its check boxes there.
        savedHome = qgetenv("YCB_HOME");
        // Set before the base SetUp, so that the login and each later read or write of the client
        // ini already use the temporary folder.
        qputenv("YCB_HOME", home.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(GoodsPages::SetUp());
        for (const auto& [key, value] : {std::pair{"Endpoint", "oss.example.com"}, std::pair{"Bucket", "bkt"},
                                         std::pair{"AccessKeyID", "id"}, std::pair{"AccessKeySecret", "secret"}})
            WriteClientIni(QLatin1String(key), QLatin1String(value), QStringLiteral("OSS"));
        SetSysOption(180, true);
        // The storage client talks to the loopback fake instead of the bucket's own address.
        previousStorage = SetObjectStorageFactory([this](const TOssSettings& s) {
            return std::make_unique<TOssClient>(s, QUrl(oss.url()));
        });
        // GET answers from `objects` or with 404. Other methods, here PUT and DELETE, get whatever
        // `ossStatus` holds at that moment, so a script can make a single upload fail and then go
        // on.
        oss.handler = [this](const paytest::FakeRequest& r) -> std::optional<paytest::FakeAnswer> {
            if (r.method == "GET") {
                if (!objects.contains(r.path))
                    return paytest::FakeAnswer{404, "no such object", "text/plain"};
                return paytest::FakeAnswer{200, objects.value(r.path), "image/jpeg"};
            }
            return paytest::FakeAnswer{ossStatus, {}, "text/plain"};
        };
    }
    void TearDown() override
    {
        // The base part goes first and stops the client. The process-wide settings it used are put
        // back only after that.
        GoodsPages::TearDown();
        // One test switches to another industry code. Setting it back here covers that test even
        // when it stops early.
        AppInfo().IndustryCode = QStringLiteral("QX");
        SetObjectStorageFactory(previousStorage);
        SetSysOption(180, false);
        // qgetenv gives an empty result for an unset variable as well, and in both cases the home
        // folder of the test run is used.
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    static QString url(const char* key) { return QStringLiteral("http://bkt.oss.example.com/") + QLatin1String(key); }
    // Mode 0 is the banner list at the top, anything else the detail list below. The stored
    // GridMode uses the same numbers.
    static TStringExGrid* list(QDialog& d, int mode)
    {
        return field<TStringExGrid>(d, mode == 0 ? "MultiPicTopGrid" : "MultiPicDownGrid");
    }
    // Address cells of a list, up to its last picture.
    static QStringList shown(QDialog& d, int mode)
    {
        QStringList out;
        // Blank rows are passed over, and each entry carries its row number, so a gap in the list
        // shows up in a comparison.
        for (int r = 1; r < list(d, mode)->RowCount(); ++r)
            if (!list(d, mode)->GetGridCell(1, r).isEmpty())
                out << QStringLiteral("%1:%2").arg(r).arg(list(d, mode)->GetGridCell(1, r));
        return out;
    }
    void upload(QDialog& d, int mode, const QString& file)
    {
        // The answer is queued first because the click returns only after the file dialog has
        // closed.
        chooseFile(file);
        field<QPushButton>(d, mode == 0 ? "spUploadPicTop" : "spUploadPicDown")->click();
    }
    // Stored rows of the goods: mode:address, in mode and row order.
    QStringList stored(const QString& goods)
    {
        QStringList out;
        store::Stmt s(db->handle(), QStringLiteral("SELECT GridMode, ImgUrl FROM AAAACGY WHERE WareID = ? "
                                                   "ORDER BY GridMode, IndexID"));
        s.bind(1, goods);
        while (s.step())
            out << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.text(1));
        return out;
    }
    QStringList requests(const QByteArray& method) const
    {
        QStringList out;
        for (const paytest::FakeRequest& r : oss.requests)
            if (r.method == method)
                out << QString::fromUtf8(r.path);
        return out;
    }

    QTemporaryDir home;
    QByteArray savedHome;
    TObjectStorageFactory previousStorage;
    paytest::FakeGateway oss;
    // Keys are request paths with the leading slash, such as "/shown.jpg".
    QHash<QByteArray, QByteArray> objects; // what GET answers, by path
    int ossStatus = 200;
};

TEST_F(GoodsCloud, UploadedPicturesAreStoredWithTheSaveAndComeBackInTheirLists)
{
    const QString pic = writePicture("p.jpg", true);
    QByteArray bytes;
    {
        QFile f(pic);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    QStringList afterUpload, afterFailure;
    const QString goods = addGoods(QStringLiteral("机油"), [&](QDialog& d) {
        page(d, kCustomPage);
        EXPECT_TRUE(field<QWidget>(d, "gbMultiPictures")->isVisibleTo(&d));
        for (int i = 0; i < 3; ++i)
            upload(d, 0, pic);
        upload(d, 1, pic);
        afterUpload = shown(d, 0);
        ossStatus = 403; // a refused upload changes nothing
        upload(d, 0, pic);
        afterFailure = shown(d, 0);
        ossStatus = 200;
        // A picture uploaded in this dialog has no stored row yet, and its link cell shows that
        // with -1.
        EXPECT_EQ(list(d, 0)->LinkGrid()->GetCells(1, 1), QStringLiteral("-1"));
    });
    ASSERT_FALSE(goods.isEmpty());
    const QStringList puts = requests("PUT");
    // Three banner uploads, one detail upload and the refused one. The refused request did reach
    // the server, so it counts here although no list shows it.
    ASSERT_EQ(puts.size(), 5);
    // The loop covers every request, so it also shows that nothing but uploads was sent so far.
    // The bodies equal the file byte for byte: the picture is not encoded again on its way.
    for (const paytest::FakeRequest& r : oss.requests)
        EXPECT_EQ(r.body, bytes);
    ASSERT_EQ(afterUpload.size(), 3);
    EXPECT_EQ(afterFailure, afterUpload);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(afterUpload[i].startsWith(QStringLiteral("%1:http://bkt.oss.example.com/").arg(i + 1)));
        EXPECT_TRUE(afterUpload[i].endsWith(QStringLiteral(".jpg")));
    }
    QStringList expected;
    for (const QString& row : afterUpload)
        expected << QStringLiteral("0:") + row.section(QLatin1Char(':'), 1);
    const QStringList rows = stored(goods);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.mid(0, 3), expected);
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("1:http://bkt.oss.example.com/")));

    // Reopened, the lists show the stored rows; a save that never showed the page keeps them.
    QStringList reloaded;
    // This save did show the page, so the lists are written again from the loaded rows. The result
    // must equal the earlier rows, just as after the save that follows without the page.
    ASSERT_TRUE(open('M', goods, [&](QDialog& d) {
        page(d, kCustomPage);
        reloaded = shown(d, 0) + shown(d, 1);
        ok(d);
    }));
    EXPECT_EQ(reloaded.size(), 4);
    EXPECT_EQ(reloaded.mid(0, 3), afterUpload);
    ASSERT_TRUE(open('M', goods, [&](QDialog& d) { ok(d); }));
    EXPECT_EQ(stored(goods), rows);
}

TEST_F(GoodsCloud, DeletesAndMovesOfStoredPicturesHappenAtOnce)
{
    const QString goods = addGoods(QStringLiteral("轮胎"));
    // The rows are stored directly, without an upload. The only requests in this test are
    // therefore those the dialog sends itself.
    ASSERT_EQ(SrvSaveWarePictures(goods, {url("a"), url("b"), url("c")}, {url("d")}), 0);
    const QString pic = writePicture("n.jpg", true);
    QStringList top, down;
    ASSERT_FALSE(open('M', goods, [&](QDialog& d) {
        page(d, kCustomPage);
        // Row 2 of the banner list goes down to the detail list.
        list(d, 0)->FocusCell(1, 2, true);
        // The banner list a, b, c becomes a, c. The detail list becomes b, d, as the moved picture
        // goes in above the one already there.
        field<QPushButton>(d, "sbMoveOnePic1")->click();
        // Row 1 is deleted from storage and from the list; the rows below move up.
        list(d, 0)->setFocus();
        // The delete action does not say which list it means, so the banner list gets the focus
        // before its row is chosen and the action is triggered.
        list(d, 0)->FocusCell(1, 1, true);
        field<QAction>(d, "mnPicDelete")->trigger();
        // A picture uploaded in this dialog cannot move before it is saved.
        upload(d, 0, pic);
        list(d, 0)->FocusCell(1, 2, true);
        // Row 2 is the new upload, below c. The refusal gives the one message expected and leaves
        // both lists as they were.
        field<QPushButton>(d, "sbMoveOnePic1")->click();
        top = shown(d, 0);
        down = shown(d, 1);
        field<QPushButton>(d, "Cancel_Button")->click();
    }));
    EXPECT_EQ(messages, QStringList(QStringLiteral("请先保存后再使用此功能！")));
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0], QStringLiteral("1:") + url("c"));
    EXPECT_EQ(down, QStringList({QStringLiteral("1:") + url("b"), QStringLiteral("2:") + url("d")}));
    // Only the delete reaches the storage. A move changes the stored row and leaves the object
    // where it is.
    EXPECT_EQ(requests("DELETE"), QStringList(QStringLiteral("/") + QStringLiteral("a")));
    // Stored at once, though the dialog was cancelled; the unsaved upload has no row.
    EXPECT_EQ(stored(goods), QStringList({QStringLiteral("0:") + url("c"), QStringLiteral("1:") + url("b"),
                                          QStringLiteral("1:") + url("d")}));

    // All detail pictures go up, after the question.
    messages.clear();
    // The hook records the question and confirms it, so the move goes ahead: c, b and d all end in
    // the banner list, and the cancelled dialog does not undo it.
    ASSERT_FALSE(open('M', goods, [&](QDialog& d) {
        page(d, kCustomPage);
        field<QPushButton>(d, "sbMoveAllPic2")->click();
        top = shown(d, 0);
        down = shown(d, 1);
        field<QPushButton>(d, "Cancel_Button")->click();
    }));
    EXPECT_EQ(messages, QStringList(QStringLiteral("确定保存了再使用此功能，确定继续，取消退出！")));
    EXPECT_EQ(top.size(), 3);
    EXPECT_TRUE(down.isEmpty());
    EXPECT_EQ(stored(goods).filter(QStringLiteral("0:")).size(), 3);
}

TEST_F(GoodsCloud, AListPictureIsDownloadedAndShown)
{
    const QString goods = addGoods(QStringLiteral("雨刮"));
    QImage image(12, 9, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG"));
    // One path per outcome: a real JPEG, a path missing from the map, which gives 404, and a text
    // served as image/jpeg. The last one shows that the content decides, not the declared type.
    objects.insert("/shown.jpg", jpeg);
    objects.insert("/text.jpg", "not a picture");
    // The addresses point at the loopback server here, so that the download reaches the fake;
    // those from url() name the bucket's host.
    ASSERT_EQ(SrvSaveWarePictures(goods,
                                  {oss.url(QStringLiteral("/shown.jpg")), oss.url(QStringLiteral("/gone.jpg")),
                                   oss.url(QStringLiteral("/text.jpg"))},
                                  {}),
              0);
    QSize seen;
    ASSERT_FALSE(open('R', goods, [&](QDialog& d) {
        page(d, kCustomPage);
        // Only one viewer script is queued, for row 1. The other two rows must end in a message
        // and open no viewer.
        scripts.push_front([&](QDialog& viewer) {
            EXPECT_EQ(viewer.objectName(), QStringLiteral("frmShowPicture"));
            seen = viewer.findChild<QLabel*>(QStringLiteral("Picture"))->pixmap().size();
        });
        list(d, 0)->FocusCell(1, 1, true);
        list(d, 0)->OnDblClick(list(d, 0));
        // Neither a missing picture nor one that is not a JPEG opens the viewer.
        for (int row : {2, 3}) {
            list(d, 0)->FocusCell(1, row, true);
            list(d, 0)->OnDblClick(list(d, 0));
        }
        // View only: nothing is deleted.
        list(d, 0)->setFocus();
        field<QAction>(d, "mnPicDelete")->trigger();
        EXPECT_EQ(shown(d, 0).size(), 3);
    }));
    // The size of the served picture: the viewer shows it unscaled.
    EXPECT_EQ(seen, QSize(12, 9));
    // One message for the missing picture, one for the text. The delete that was ignored adds
    // none.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("不支持这种格式的图片！"));
    EXPECT_TRUE(requests("DELETE").isEmpty());
}

TEST_F(GoodsCloud, TheEnhancedPicturesPrintWithTheGoodsName)
{
    const QString good = writePicture("a.jpg", true);
    const QString bad = writePicture("b.jpg", false);
    QStringList records;
    QString title;
    bool canPrint = false;
    addGoods(QStringLiteral("花瓶"), [&](QDialog& d) {
        page(d, kPicturePage);
        chooseFile(good);
        field<QPushButton>(d, "bbAddPic")->click();
        chooseFile(bad);
        field<QPushButton>(d, "bbAddPic")->click();
        auto* menu = d.findChild<TPrintPopupMenu*>(QStringLiteral("PrintPopupMenu"));
        ASSERT_TRUE(menu);
        // The handler fills PrintDataSets and reports through canPrint whether printing may start.
        // It is called directly, so no print dialog opens. The goods are not saved at this point,
        // so the name in the records comes from the dialog's own fields.
        menu->OnBeforePrint(menu, canPrint);
        ASSERT_EQ(menu->PrintDataSets.size(), 1u);
        title = menu->PrintDataSets[0].Name;
        const TPrintTable& t = *menu->PrintDataSets[0].DataSet;
        ASSERT_EQ(t.FieldCount(), 3);
        // The three texts go into one arg call, which fills all places in a single pass. The third
        // is the start of the picture in hex, empty for a tile without a picture.
        for (int r = 0; r < t.RecordCount(); ++r)
            records << QStringLiteral("%1|%2|%3")
                           .arg(t.Value(r, QStringLiteral("商品名称")).toString(),
                                t.Value(r, QStringLiteral("图片名称")).toString(),
                                QString::fromLatin1(t.Value(r, QStringLiteral("批次图片")).toByteArray().left(2).toHex()));
    });
    EXPECT_TRUE(canPrint);
    EXPECT_EQ(title, QStringLiteral("增强图片"));
    // The tile without a picture is printed as well, with its name and an empty picture field.
    EXPECT_EQ(records, (QStringList{QStringLiteral("花瓶|图片1|ffd8"), QStringLiteral("花瓶|图片2|")}));
}

// Adds a barcode library with two known goods. The server finds it through an ini file in its data
// folder, while the test reads the same database over its own connection.
class GoodsBarcodeLibrary : public GoodsCloud {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GoodsCloud::SetUp());
        // The library is a database of its own beside the server's account sets.
        const QDir data(srv->dataDir());
        QSettings ini(data.filePath(QStringLiteral("barcode-library.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Endpoint"), QStringLiteral("library.db"));
        // Writes the ini file to disk at once, so it is there when the server looks for it.
        ini.sync();
        QString error;
        library = store::Db::open(data.filePath(QStringLiteral("library.db")), &error);
        ASSERT_TRUE(library) << error.toStdString();
        ASSERT_TRUE(library->exec(QStringLiteral(
            "CREATE TABLE BarCodeLibrary(BarCode TEXT NOT NULL, LongName TEXT DEFAULT '', Standard TEXT DEFAULT '', "
            "UnitName TEXT DEFAULT '', Address TEXT DEFAULT '', IsUserUpload INTEGER DEFAULT 0, DBName TEXT DEFAULT '');"
            "INSERT INTO BarCodeLibrary VALUES('6901234567892', '金龙鱼调和油', '5L', '桶', '江苏', 0, ''),"
            "('6901234567893', '矿泉水', '550ml', '瓶', '浙江', 0, '')"), &error))
            << error.toStdString();
    }
    void TearDown() override
    {
        // The test's own connection is closed before the base parts stop the client.
        library.reset();
        GoodsCloud::TearDown();
    }

    static void enterBarcode(QDialog& d, const QString& barcode)
    {
        auto* e = field<QLineEdit>(d, "BarCodeEdit");
        e->setFocus();
        e->setText(barcode);
        // Setting the text alone starts no lookup; the Return key does.
        QTest::keyClick(e, Qt::Key_Return);
    }
    QStringList libraryRows()
    {
        QStringList out;
        // In rowid order an added row comes last, so a test can expect the earlier rows plus the
        // new one.
        store::Stmt s(library->handle(), QStringLiteral("SELECT BarCode, LongName, Standard, UnitName, Address, "
                                                        "IsUserUpload, DBName FROM BarCodeLibrary ORDER BY rowid"));
        while (s.step()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i)
                cells << s.text(i);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QString unitNamed(const QString& name)
    {
        return scalar(QStringLiteral("SELECT SelfID FROM AAAAAFN WHERE LongName = '%1' AND NodeSum = 0").arg(name))
            .toString();
    }

    std::unique_ptr<store::Db> library;
};

TEST_F(GoodsBarcodeLibrary, ABarcodeFoundInTheLibraryFillsTheNewRecord)
{
    WriteClientIni(QStringLiteral("IsCloudBarCodeLibrary"), QStringLiteral("True"), QStringLiteral("ClientConfig"));
    const QStringList before = libraryRows();
    QString focused, unitAtOnce, unitCell, rateCell, unitLink;
    QStringList filled;
    // The name starts empty, so the one that gets saved can only come from the library. The code
    // is typed at the end, because the library has none to offer.
    const QString oil = addGoods(QString(), [&](QDialog& d) {
        auto* w = dynamic_cast<TfrmBasicInfoWare*>(&d);
        ASSERT_TRUE(w);
        focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        EXPECT_TRUE(field<QCheckBox>(d, "cbxCloudBarCodeLibrary")->isChecked());
        EXPECT_FALSE(field<QCheckBox>(d, "cbxUploadCloudLibrary")->isChecked());
        // The two failing lookups come first: each gives its message and the dialog stays usable
        // for the third.
        enterBarcode(d, QStringLiteral("690123456789"));  // 12 characters
        enterBarcode(d, QStringLiteral("6900000000000")); // not in the library
        enterBarcode(d, QStringLiteral("6901234567892"));
        // Read while the dialog is still open, which is what proves that the unit exists before
        // the save.
        unitAtOnce = unitNamed(QStringLiteral("桶"));
        for (const char* name : {"LongNameEdit", "StandardEdit", "AreaEdit"})
            filled << field<QLineEdit>(d, name)->text();
        unitCell = w->UnitCell(1, 1);
        rateCell = w->UnitCell(3, 1);
        unitLink = w->UnitLink(1, 1);
        type(d, "CodeNameEdit", QStringLiteral("JLY"));
    });
    EXPECT_EQ(focused, QStringLiteral("BarCodeEdit"));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("请扫描或者录入13位商品条码检索!"),
                                     QStringLiteral("云商品库中没有检索到该条码商品！")}));
    EXPECT_EQ(filled, (QStringList{QStringLiteral("金龙鱼调和油"), QStringLiteral("5L"), QStringLiteral("江苏")}));
    // A unit the set did not have is created at the lookup, before any save.
    ASSERT_FALSE(unitAtOnce.isEmpty());
    EXPECT_EQ(unitCell, QStringLiteral("桶"));
    EXPECT_EQ(rateCell, QStringLiteral("1"));
    EXPECT_EQ(unitLink, unitAtOnce);
    ASSERT_FALSE(oil.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName || '|' || BarCode || '|' || UnitID FROM AAAAAFT WHERE SelfID = '%1'")
                         .arg(oil))
                  .toString(),
              QStringLiteral("金龙鱼调和油|6901234567892|") + unitAtOnce);
    EXPECT_EQ(libraryRows(), before); // nothing uploaded without the box

    // A known unit is taken, not created again; the boxes' state is kept for the next dialog.
    const QString known = unitNamed(QStringLiteral("桶"));
    QString second;
    ASSERT_FALSE(open('A', oil, [&](QDialog& d) {
        // The first lookup sets the unit 瓶, the second has to replace it with 桶. The link is
        // compared with the id from the first part, and the count below shows no second 桶.
        enterBarcode(d, QStringLiteral("6901234567893"));
        enterBarcode(d, QStringLiteral("6901234567892"));
        second = dynamic_cast<TfrmBasicInfoWare&>(d).UnitLink(1, 1);
        field<QCheckBox>(d, "cbxCloudBarCodeLibrary")->setChecked(false);
        field<QCheckBox>(d, "cbxUploadCloudLibrary")->setChecked(true);
        field<QPushButton>(d, "Cancel_Button")->click();
    }));
    EXPECT_EQ(second, known);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFN WHERE LongName = '桶'")).toInt(), 1);
    // This dialog was cancelled, yet the unit its first lookup created is still there.
    EXPECT_FALSE(unitNamed(QStringLiteral("瓶")).isEmpty());
    EXPECT_EQ(ReadClientIni(QStringLiteral("IsCloudBarCodeLibrary"), QString(), QStringLiteral("ClientConfig")),
              QStringLiteral("False"));
    EXPECT_EQ(ReadClientIni(QStringLiteral("IsUploadCloudLibrary"), QString(), QStringLiteral("ClientConfig")),
              QStringLiteral("True"));
    // The pharmacy editions have neither box, whatever the ini says.
    AppInfo().IndustryCode = QStringLiteral("YY");
    bool hidden = false;
    ASSERT_FALSE(open('A', oil, [&](QDialog& d) {
        auto* upload = field<QCheckBox>(d, "cbxUploadCloudLibrary");
        hidden = upload->isHidden() && !upload->isChecked() && field<QCheckBox>(d, "cbxCloudBarCodeLibrary")->isHidden();
        field<QPushButton>(d, "Cancel_Button")->click();
    }));
    EXPECT_TRUE(hidden);
}

TEST_F(GoodsBarcodeLibrary, ASavedRecordIsAddedToTheLibraryOnce)
{
    WriteClientIni(QStringLiteral("IsUploadCloudLibrary"), QStringLiteral("True"), QStringLiteral("ClientConfig"));
    const QStringList before = libraryRows();
    // The box is on from the ini alone; the script only fills the fields that go to the library.
    // The unit is typed into the unit grid as a name.
    auto add = [&](const QString& name, const QString& barcode) {
        return addGoods(name, [&](QDialog& d) {
            EXPECT_TRUE(field<QCheckBox>(d, "cbxUploadCloudLibrary")->isChecked());
            type(d, "BarCodeEdit", barcode);
            type(d, "StandardEdit", QStringLiteral("1L"));
            type(d, "AreaEdit", QStringLiteral("山东"));
            auto& w = dynamic_cast<TfrmBasicInfoWare&>(d);
            w.SetUnitCell(1, 1, QStringLiteral("瓶"));
        });
    };
    ASSERT_FALSE(add(QStringLiteral("花生油"), QStringLiteral("6909999999999")).isEmpty());
    // A barcode the library holds already adds nothing.
    ASSERT_FALSE(add(QStringLiteral("调和油"), QStringLiteral("6901234567892")).isEmpty());
    // Recorded as the upload of the account set, by its display name.
    EXPECT_EQ(libraryRows(), before + QStringList{QStringLiteral("6909999999999|花生油|1L|瓶|山东|1|商品")});
}

// The user's way from the goods list: 增加 with a scanned barcode and an uploaded banner picture,
// then 修改 shows the stored picture.
TEST_F(GoodsBarcodeLibrary, FromTheGoodsListABarcodeAndAPictureMakeTheRecord)
{
    WriteClientIni(QStringLiteral("IsCloudBarCodeLibrary"), QStringLiteral("True"), QStringLiteral("ClientConfig"));
    const QString pic = writePicture("oil.jpg", true);
    TfrmBasicInfo goodsList(308, 'P', QStringLiteral("00000"), 0);
    ASSERT_TRUE(goodsList.ShowBasicInfoData());
    ASSERT_EQ(goodsList.FilledRows(), 0);
    QStringList banner;
    // The list opens the dialog itself here, so the script is queued by hand, and the check for
    // leftovers that open() makes is repeated after the click.
    scripts.push_back([&](QDialog& d) {
        enterBarcode(d, QStringLiteral("6901234567892"));
        type(d, "CodeNameEdit", QStringLiteral("Y01"));
        page(d, kCustomPage);
        upload(d, 0, pic);
        banner = shown(d, 0);
        ok(d);
    });
    goodsList.tbAddClick();
    EXPECT_TRUE(scripts.empty());
    scripts.clear();
    ASSERT_EQ(goodsList.FilledRows(), 1);
    // Columns 1, 2 and 15 are code, name and unit. Name and unit came from the library, and the
    // list shows them right after the add without being loaded again by the test.
    EXPECT_EQ(goodsList.Cell(1, 1) + QLatin1Char('/') + goodsList.Cell(2, 1) + QLatin1Char('/') + goodsList.Cell(15, 1),
              QStringLiteral("Y01/金龙鱼调和油/桶"));
    ASSERT_EQ(banner.size(), 1);
    EXPECT_EQ(requests("PUT").size(), 1);

    QStringList reopened;
    // The edit button works on the selected row, so the new record is selected first.
    goodsList.SelectRow(1);
    scripts.push_back([&](QDialog& d) {
        page(d, kCustomPage);
        reopened = shown(d, 0);
        field<QPushButton>(d, "Cancel_Button")->click();
    });
    goodsList.tbEditClick();
    EXPECT_TRUE(scripts.empty());
    // Row number and address both have to match what the first dialog showed after the upload.
    EXPECT_EQ(reopened, banner);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

} // namespace
