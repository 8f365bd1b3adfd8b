// The goods dialog's combo, enhanced-pictures and safety-stock parts against an in-process
// server: what the pages write is read back from the stored rows, a page never shown leaves its
// stored rows alone.
#include "controls/grid/StringExGrid.h"
#include "core/forms/FormsSetup.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "masterdata/RecordEdit.h"
#include "core/lookup/BaseRecord.h"
#include "masterdata/goods/GoodsEdit.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "masterdata/goods/tests/ScriptedDialogs.h"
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
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kSet = QStringLiteral("TovraQX0013");
constexpr int kComboPage = 4, kPicturePage = 5, kStockPage = 2;

class GoodsPages : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("商品")));
        InstallMessageForms();
        InstallGoodsEditor();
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
        dialogs.reset();
        stopClient();
    }

    void exec(const QString& sql)
    {
        QString err;
        ASSERT_TRUE(db->exec(sql, &err)) << err.toStdString();
    }

    template <class W>
    static W* field(QDialog& d, const char* name)
    {
        W* w = d.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static void type(QDialog& d, const char* name, const QString& text) { field<QLineEdit>(d, name)->setText(text); }
    static void ok(QDialog& d) { field<QPushButton>(d, "Ok_Button")->click(); }
    static void page(QDialog& d, int index) { field<QTabWidget>(d, "pgcWareInfo")->setCurrentIndex(index); }
    static TStringExGrid* combo(QDialog& d) { return field<TStringExGrid>(d, "ComboGrid"); }
    static void enter(QDialog& d, int col, int row) { combo(d)->FocusCell(combo(d)->GetColByColIndex(col), row, true); }
    static void typeCell(QDialog& d, int col, int row, const QString& text)
    {
        enter(d, col, row);
        combo(d)->SetEditText(combo(d)->GetColByColIndex(col), row, text);
    }
    // Picks the goods through the goods picker of the code cell of `row`.
    void pick(QDialog& d, int row, const QStringList& wareIds)
    {
        picked = wareIds;
        enter(d, 1, row);
        combo(d)->OnButtonClick(combo(d));
    }

    bool open(QChar op, const QString& selfId, const std::function<void(QDialog&)>& script, QString* newId = nullptr)
    {
        scripts.push_back(script);
        QString id;
        const bool saved = EditBasicInfoRecord(nullptr, selfId, 0, 'P', op, {}, 1, id);
        EXPECT_TRUE(scripts.empty());
        scripts.clear();
        if (newId)
            *newId = id;
        return saved;
    }

    QString addGoods(const QString& name, const std::function<void(QDialog&)>& more = {})
    {
        QString id;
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
        if (valid) {
            QImage image(8, 6, QImage::Format_RGB32);
            image.fill(Qt::red);
            EXPECT_TRUE(image.save(path, "JPEG"));
        } else {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("no picture here");
        }
        return path;
    }
    // The file dialog answers with `path`.
    void chooseFile(const QString& path)
    {
        scripts.push_front([path](QDialog& d) {
            auto* files = qobject_cast<QFileDialog*>(&d);
            ASSERT_TRUE(files);
            files->selectFile(path);
            d.accept();
        });
    }
    // The name box answers with `name`.
    void answerName(const QString& name)
    {
        scripts.push_front([name](QDialog& d) {
            auto* e = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
            ASSERT_TRUE(e);
            e->setText(name);
            d.findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
        });
    }

    std::unique_ptr<ScopedModalHook> dialogs;
    goodstest::DialogScripts scripts;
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
    const QString set = addGoods(QStringLiteral("早餐套装"), [&](QDialog& d) {
        page(d, kComboPage);
        field<QRadioButton>(d, "rgIsComboWare1")->setChecked(true);
        ok(d); // no components yet
        pick(d, 1, {egg});
        pick(d, 1, {milk}); // overwrites the row
        typeCell(d, 5, 1, QStringLiteral("3"));
        typeCell(d, 6, 1, QStringLiteral("2.5"));
        pick(d, 3, {bread});
        typeCell(d, 5, 3, QStringLiteral("2"));
        typeCell(d, 9, 3, QStringLiteral("切片"));
        enter(d, 5, 4);
        amount = combo(d)->GetGridCell(8, 1);
    });
    ASSERT_FALSE(set.isEmpty());
    ASSERT_EQ(messages, QStringList{QStringLiteral("设置为套餐商品必须录入套餐明细！")});
    EXPECT_EQ(amount, QStringLiteral("7.5"));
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
        loaded = combo(d)->GetGridCell(2, 1) + QLatin1Char('/') + combo(d)->GetGridCell(2, 2);
        EXPECT_TRUE(field<QRadioButton>(d, "rgIsComboWare1")->isChecked());
        typeCell(d, 2, 1, QString());
        enter(d, 5, 2);
        ok(d);
    }));
    EXPECT_EQ(loaded, QStringLiteral("牛奶/面包"));
    EXPECT_EQ(comboRows(set), QStringList{QStringLiteral("2|%1|1|2|0|0|切片").arg(bread)});
}

TEST_F(GoodsPages, ARefusedComponentIsReportedAndTheStoredComponentsStay)
{
    const QString tea = addGoods(QStringLiteral("茶叶"));
    const QString cup = addGoods(QStringLiteral("茶杯"));
    const QString inner = addGoods(QStringLiteral("小礼盒"));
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
    const QStringList stored = comboRows(gift);
    ASSERT_EQ(stored.size(), 1);
    ASSERT_TRUE(open('M', gift, [&](QDialog& d) {
        type(d, "LongNameEdit", QStringLiteral("大礼盒新"));
        page(d, kComboPage);
        pick(d, 2, {cup});
        typeCell(d, 5, 2, QStringLiteral("1"));
        pick(d, 3, {inner}); // a combo cannot be a component
        typeCell(d, 5, 3, QStringLiteral("1"));
        enter(d, 5, 4);
        ok(d);
    }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("数据库未能查询到符合条件的记录！"));
    EXPECT_EQ(comboRows(gift), stored);
    // The goods record itself is saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '%1'").arg(gift)).toString(),
              QStringLiteral("大礼盒新"));
}

TEST_F(GoodsPages, SeveralPickedGoodsFillTheFreeRowsBelowAndTheRestIsDropped)
{
    QStringList goods;
    for (const char* name : {"甲", "乙", "丙", "丁", "戊"})
        goods << addGoods(QString::fromUtf8(name));
    struct Case {
        const char* what;
        int heldRow;      // a row already holding goods[0], 0 for none
        int from;         // the current row
        QStringList rows; // row:goods index of every filled row
    };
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
        EXPECT_EQ(rowCount, 25);
    }
}

TEST_F(GoodsPages, EnterOnTheLastRowAddsOneAndEscapeCloses)
{
    int before = 0, after = 0, down = 0;
    bool open_ = true;
    ASSERT_FALSE(open('A', QStringLiteral("00000"), [&](QDialog& d) {
        page(d, kComboPage);
        TStringExGrid* g = combo(d);
        before = g->RowCount();
        enter(d, 5, before - 1);
        int key = Qt::Key_Return;
        g->OnKeyDown(g, key, Qt::NoModifier);
        after = g->RowCount();
        enter(d, 5, after - 1);
        key = Qt::Key_Down;
        g->OnKeyDown(g, key, Qt::NoModifier);
        down = g->RowCount();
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
        chooseFile(good);
        field<QPushButton>(d, "bbAddPic")->click();
        chooseFile(bad);
        field<QPushButton>(d, "bbAddPic")->click();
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
    for (const Case& c : {Case{"", QSize(600, 200)}, Case{"True", QSize(1200, 400)}}) {
        SCOPED_TRACE(c.compress);
        ClearSysParamCache();
        SetSysParamEntry(0, QStringLiteral("PictureCompress"), QLatin1String(c.compress));
        messages.clear();
        const QString id = addGoods(QStringLiteral("图%1").arg(QLatin1String(c.compress)), [&](QDialog& d) {
            auto* image = field<QLabel>(d, "Image1");
            chooseFile(bad);
            QTest::mousePress(image, Qt::RightButton);
            chooseFile(path);
            QTest::mousePress(image, Qt::RightButton);
        });
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(messages, QStringList{QStringLiteral("不支持这种格式的图片！")});
        const QByteArray bytes =
            scalar(QStringLiteral("SELECT UserImage FROM AAAAAFT WHERE SelfID = '%1'").arg(id)).toByteArray();
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
        EXPECT_EQ(QImage::fromData(bytes).size(), c.stored);
    }
    ClearSysParamCache();
}

TEST_F(GoodsPages, TheUnitPickerGivesTheRowItsUnitRateAndPrices)
{
    const QString milk = addGoods(QStringLiteral("牛奶"));
    exec(QStringLiteral("UPDATE AAAAAFT SET UnitID = 'U1', UnitName = '瓶', prepPrice1 = 3, PriceRetail = 4 "
                        "WHERE SelfID = '%1'").arg(milk));
    exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, PrepPrice1, PriceRetail) "
                        "VALUES('%1', 'U2', '箱', 1, 12, 30, 40)").arg(milk));
    auto choose = [this](int index, bool confirm) {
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
        auto row = [&] {
            QStringList cells;
            for (int c : {3, 4, 6, 7})
                cells << combo(d)->GetGridCell(c, 1);
            return cells.join(QLatin1Char('|'));
        };
        enter(d, 3, 1);
        choose(1, false);
        combo(d)->OnButtonClick(combo(d));
        cancelled = row();
        choose(1, true);
        combo(d)->OnButtonClick(combo(d));
        chosen = row();
        enter(d, 5, 2);
    });
    EXPECT_EQ(cancelled, QStringLiteral("|1||"));
    EXPECT_EQ(chosen, QStringLiteral("箱|12|30|40"));
    EXPECT_EQ(comboRows(set), QStringList{QStringLiteral("1|%1|12|2|30|60|").arg(milk)});
    EXPECT_EQ(scalar(QStringLiteral("SELECT UnitID FROM AAAACWC WHERE ParentWareID = '%1'").arg(set)).toString(),
              QStringLiteral("U2"));
}

} // namespace
