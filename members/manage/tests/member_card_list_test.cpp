// The card management list through the in-process server, as a user drives it: card types and
// discount bands made with their editors from the list's type and band views, the editors'
// refusals, the card view's states, filter, reissue, spending clear and deletions, the
// birthday and stored-value views, and the rights and store mode that disable its actions.
#include "members/manage/CardTypeEditors.h"
#include "members/manage/uQueryVIPBaseInfo.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/login/SysParams.h"
#include "core/login/Settings.h"
#include "core/util/ObjectStorage.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "core/lookup/Lunar.h"
#include "server/store/Password.h"
#include "ManageFixture.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtWidgets/QFileDialog>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtTest/QTest>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>

using namespace ycb::members;

namespace {

// The texts in this file are UTF-8. QLatin1String would turn each byte into a character of its
// own, so it is kept for plain ASCII.
QString u(const char* text) { return QString::fromUtf8(text); }

// Each test gets a fresh set of price and discount levels with the books opened, adds the types or
// cards it needs, and then drives the list window and its editors. Results are checked twice where
// it matters: in the grid the user sees and in the tables behind it.
class CardList : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("cardlist"), u("会员卡管理")));
        // The member price and discount levels are kept by the goods settings.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAACBH(PriceCode, PriceName) VALUES('MemberPrice1', '会员价1');"
                                            "INSERT INTO AAAACBH(PriceCode, PriceName) VALUES('MemberPrice2', '会员价2');"
                                            "INSERT INTO AAAACBG(DiscountCode, DiscountName) VALUES('VipMemberDis1', '会员折扣1');"
                                            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('INIOVER', '1') "
                                            "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue;")));
        // INIOVER was written straight into the table, past the program, so the parameters have to
        // be loaded again before the editors see that the books are open.
        ASSERT_TRUE(LoadSysParams());
    }

    // Cards as the card editor leaves them: A001 with stored value, A002 stopped, A003 lost
    // and expired, A004 used (a spending in the log), all of type 金卡.
    void seedCards()
    {
        // The dates are relative to today, so A003 is expired by one day and the other cards are
        // valid for a year on whatever day the tests run.
        const QString next = QDate::currentDate().addYears(1).toString(Qt::ISODate);
        const QString past = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, Extend, LimitCount, LimitPeriodTime, LimitUserBegin) "
            "VALUES(1, '金卡', 90, 'T', 10, 1, '2026-01-01');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, ValidDate, CardState, BalanceMoney, DirectSell, UsedCount, NowSumTo) VALUES"
            "(1, 1, 'A001', '%1', 0, 80, '1', 2, 300), (2, 1, 'A002', '%1', 1, 0, '2', 0, 0), (3, 1, 'A003', '%2', 3, 0, '', 0, 0),"
            "(4, 1, 'A004', '%1', 0, 0, ' 1 ', 0, 0);"
            "INSERT INTO AAAAABV(CardID, MemberTypeID, Type, CardNo, SaveSumTo) VALUES(4, 1, 0, 'A004', -10);")
                                 .arg(next, past)));
    }

    // A fatal check needs a function that returns void, so this one can merely record a failure.
    // Callers must test the pointer themselves before using it.
    TfrmQueryVIPBaseInfo* open(int right, char view)
    {
        TfrmQueryVIPBaseInfo* w = ShowMemberCardList(right, QLatin1Char(view));
        EXPECT_TRUE(w);
        return w;
    }
    // The arguments are column first and then row, with row 0 as the header; cell(w, 5, 1) is the
    // sixth column of the first data row.
    static QString cell(TfrmQueryVIPBaseInfo* w, int col, int row) { return w->MainGrid->GetGridCell(col, row); }
    static QStringList column(TfrmQueryVIPBaseInfo* w, int col)
    {
        QStringList out;
        // The grid is padded with blank rows, so the list ends at the first row whose LinkCell is
        // empty. A view without data gives an empty list.
        for (int r = 1; r < w->MainGrid->RowCount() && !w->LinkCell(0, r).isEmpty(); ++r)
            out << cell(w, col, r);
        return out;
    }
    static void click(TfrmQueryVIPBaseInfo* w, const char* item) { w->item(QLatin1String(item))->trigger(); }
    static bool enabled(TfrmQueryVIPBaseInfo* w, const char* item) { return w->item(QLatin1String(item))->isEnabled(); }
    // Makes the card's row the current one, which the toolbar actions then work on. If no row has
    // the number, the current row stays where it was, so a misspelt number would act on another
    // card.
    static void selectCard(TfrmQueryVIPBaseInfo* w, const QString& cardNo)
    {
        for (int r = 1; r < w->MainGrid->RowCount(); ++r)
            if (cell(w, 1, r) == cardNo)
                w->MainGrid->SetRow(r);
    }
    // SQL NULL and text that is no number both come out as 0, so a 0 from here can also mean that
    // no row was found.
    qint64 number(const QString& sql) { return scalar(sql).toLongLong(); }

    // Fills the card type editor: name, discount text, stored value, extended limit text.
    static void fillType(TfrmEditVIPCardType& e, const QString& name, const QString& discount, bool stored = false,
                         const QString& limit = QString(), bool automatic = false)
    {
        // A limit that is not empty is what ticks 使用 of the extended options. With automatic left
        // false the radio buttons are not touched, so an edited type keeps the mode it was opened
        // with.
        e.edtName->setText(name);
        e.edtDiscount->setText(discount);
        e.chkIsSaveCard->setChecked(stored);
        e.chkExtend->setChecked(!limit.isEmpty());
        if (!limit.isEmpty())
            e.edtLimitSumTo->setText(limit);
        if (automatic)
            e.rbAutoDiscount->setChecked(true);
    }

};

// Follows one type through its life: it is added, changed, given two bands, loses one of them, and
// is deleted together with the other. Each block depends on what the block before it stored.
TEST_F(CardList, TypesAndBandsAreMadeWithTheirEditorsFromTheList)
{
    TfrmQueryVIPBaseInfo* types = open(323, 'T');
    ASSERT_TRUE(types);
    EXPECT_EQ(types->windowTitle(), u("会员卡类型设置"));
    EXPECT_EQ(types->MainGrid->RowCount(), 19); // an empty view
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            // The 90 is typed first and the automatic mode chosen afterwards, so the test shows
            // that the typed rate gives way to 100.
            fillType(*e, u("金卡"), u("90"), false, QString(), true);
            e->chkCanIntegral->setChecked(false);
            e->btnOK->click();
        });
        click(types, "tbAdd");
    }
    EXPECT_EQ(column(types, 1), QStringList{u("金卡")});
    EXPECT_EQ(cell(types, 5, 1), u("100")); // the automatic discount keeps the fixed rate at 100
    EXPECT_EQ(cell(types, 6, 1), u("√"));
    EXPECT_EQ(cell(types, 13, 1), u("否"));
    // The test picks no price level, so this is the editor's own default, which is the first of
    // the two levels from SetUp.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PriceFieldName FROM AAAAACZ")).toString(), QStringLiteral("MemberPrice1"));
    // 修改 (a double click) opens the stored type; the repair edition's fixed item discount goes with it.
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->edtName->text(), u("金卡"));
            EXPECT_TRUE(e->rbAutoDiscount->isChecked());
            e->edtName->setText(u("金卡VIP"));
            // The item discount field is locked until this entry is chosen, so the preference must
            // be set before the rate is typed.
            e->cbxMemberTypeList->setCurrentIndex(2);
            EXPECT_TRUE(e->edtItemDiscount->isEnabled());
            e->edtItemDiscount->setText(QStringLiteral("80"));
            e->btnOK->click();
        });
        types->MainGrid->SetRow(1);
        // Calls the handler that a user's double click reaches. The handler works on the current
        // row, hence the SetRow before it.
        types->MainGrid->OnDblClick(types->MainGrid);
    }
    EXPECT_EQ(column(types, 1), QStringList{u("金卡VIP")});
    // Checks two columns with one number: 80 * 10 + 2 = 802, that is, a rate of 80 and preference
    // 2.
    EXPECT_EQ(number(QStringLiteral("SELECT RepairDiscount * 10 + MemberPreferentialType FROM AAAAACZ")), 802);

    TfrmQueryVIPBaseInfo* bands = open(324, 'R');
    ASSERT_TRUE(bands);
    QStringList proposals;
    {
        // Two bands in one sitting: each new band starts where the last one ended.
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPAuto*>(&d);
            ASSERT_TRUE(e);
            for (const auto& [to, rate] : {std::pair{"1000", "95"}, {"3000", "90"}}) {
                // The lower bound is read before anything is typed. The editor stays open after
                // 确定, so the first pass reads 0, the second 1000, and the read after the loop
                // 3000.
                proposals << e->edtDiscountMoneyFrom->text();
                e->edtDiscountMoneyTo->setText(QLatin1String(to));
                e->edtAutoDiscount->setText(QLatin1String(rate));
                e->btnOK->click();
            }
            proposals << e->edtDiscountMoneyFrom->text();
            e->btnCancel->click();
        });
        click(bands, "tbAdd");
    }
    EXPECT_EQ(proposals, (QStringList{"0", "1000", "3000"}));
    EXPECT_EQ(column(bands, 2), (QStringList{"0", "1000"}));
    EXPECT_EQ(column(bands, 3), (QStringList{"1000", "3000"}));
    EXPECT_EQ(column(bands, 4), (QStringList{"95", "90"}));
    // Deleting: cancelled deletes nothing; confirmed removes the current band.
    bands->MainGrid->SetRow(2);
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        click(bands, "tbDel");
        EXPECT_EQ(answers.texts(), QStringList{u("数据删除后不能恢复，请确认删除！")});
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACY")), 2);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        click(bands, "tbDel");
    }
    // The cancelled delete left row 2 as the current one, so the second click removes the band
    // 1000 to 3000 and the band 0 to 1000 stays.
    EXPECT_EQ(column(bands, 3), QStringList{"1000"});
    // A type with bands and no cards can go.
    types->MainGrid->SetRow(1);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        click(types, "tbDel");
    }
    // Neither count can be negative, so a sum of 0 proves that the remaining band went along with
    // its type.
    EXPECT_EQ(number(QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAACZ) + (SELECT COUNT(*) FROM AAAAACY)")), 0);
}

// The scheme pages are saved with their own buttons, apart from the type itself, and need a stored
// type to hang on. That is why the type is inserted directly here, and why the last part tries the
// same on a new one.
TEST_F(CardList, SchemePagesStoreThePackageOfAnExistingType)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, PriceFieldName, DiscountFieldName) "
                                        "VALUES(1, '维修卡', 100, 'MemberPrice1', 'VipMemberDis1');"
                                        "INSERT INTO AAAACAI(IndexID, CodeName, LongName) VALUES(5, 'R5', '更换机油');")));
    // The picker is a global hook that stands for the item selection window. It gives item 5 for
    // whichever row asks, and it has to be emptied at the end so that other tests do not get it.
    RepairItemPicker() = [](int& id, QString& name) {
        id = 5;
        name = u("更换机油");
        return true;
    };
    TfrmQueryVIPBaseInfo* types = open(323, 'T');
    ASSERT_TRUE(types);
    types->MainGrid->SetRow(1);
    QStringList shown;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            ScopedMessageAnswers answers;
            e->edtFree->setText(u("保养套餐"));
            // A row without its item is refused with its number; then the row is completed.
            e->PickRepairItem(QLatin1Char('G'), 0);
            // The table widget takes ownership of the items. Row 0 is now complete with item,
            // quantity 3 and 有限次, while row 1 has nothing but its 无限次.
            e->MemberGrid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("3")));
            e->MemberGrid->setItem(0, 3, new QTableWidgetItem(u("有限次")));
            e->MemberGrid->setItem(1, 3, new QTableWidgetItem(u("无限次")));
            e->FOKBt->click();
            // Fills in the item that row index 1 lacked; the message had called it row 2 because
            // it counts from 1. The second save then takes both rows.
            e->PickRepairItem(QLatin1Char('G'), 1);
            e->FOKBt->click();
            shown = answers.texts();
        });
        click(types, "tbEdit");
    }
    EXPECT_EQ(shown, (QStringList{u("第2行数据录入有误！"), u("数据保存成功。")}));
    // 有限次 is stored as FreeType 0 with its quantity 3. 无限次 is stored as FreeType 1 with quantity
    // 0, as none was typed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(RepairID || '/' || FreeType || '/' || Quantity, ' ') FROM AAAABZS")).toString(),
              QStringLiteral("5/0/3.0 5/1/0.0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MemberPreferentialName FROM AAAAACZ")).toString(), u("保养套餐"));
    // The work-type cell offers the known work types and takes typed text.
    WorkTypeNameLister() = [] { return QStringList{u("机修"), u("钣金")}; };
    {
        TClientDataSet typeRows;
        TfrmEditVIPCardType e(QLatin1Char('A'), 0, typeRows);
        QStyleOptionViewItem option;
        const QModelIndex cell = e.WorkTypeGrid->model()->index(0, 1);
        // The delegate is called directly, without opening the cell in the view. The editor is a
        // child of the viewport but is declared after the dialog, so it is destroyed first and
        // removes itself from its parent; there is no double delete.
        std::unique_ptr<QWidget> editor(e.WorkTypeGrid->itemDelegateForColumn(1)->createEditor(e.WorkTypeGrid->viewport(), option, cell));
        auto* combo = qobject_cast<QComboBox*>(editor.get());
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->count(), 2);
        // 喷漆 is not among the two names offered, so this proves that the cell takes free text and
        // not just a choice from the list.
        combo->setEditText(u("喷漆"));
        e.WorkTypeGrid->itemDelegateForColumn(1)->setModelData(combo, e.WorkTypeGrid->model(), cell);
        EXPECT_EQ(e.WorkTypeGrid->model()->data(cell).toString(), u("喷漆"));
    }
    WorkTypeNameLister() = {};
    // A new type has no scheme pages to save yet.
    TClientDataSet rows;
    ScopedModalHook hook([&](QDialog& d) {
        auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
        ASSERT_TRUE(e);
        ScopedMessageAnswers answers;
        e->WOKBt->click();
        shown = answers.texts();
        e->btnCancel->click();
    });
    // Mode 'A' with id 0 opens the editor on a new type. The save of the scheme page is refused,
    // the dialog is cancelled, and the call reports that nothing was stored.
    EXPECT_FALSE(ShowCardTypeEditor(0, QLatin1Char('A'), rows));
    EXPECT_EQ(shown, QStringList{u("请先保存会员卡资料，再编辑会员套餐、工种优惠和项目优惠！")});
    RepairItemPicker() = {};
}

// The three grids share the walking keys but differ in where Enter opens the picker. The dialog is
// not shown at first; the keys are sent straight to the grids.
TEST_F(CardList, SchemeGridKeysPickWalkAppendAndClose)
{
    int picks = 0;
    RepairItemPicker() = [&picks](int& id, QString& name) {
        id = 5;
        name = u("更换机油");
        ++picks;
        return true;
    };
    TClientDataSet typeRows;
    TfrmEditVIPCardType e(QLatin1Char('A'), 0, typeRows);
    // Row and column are joined into one text, so a failed check prints the whole position, such
    // as "1,1".
    const auto at = [](QTableWidget* g) { return QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()); };
    // Items: Enter anywhere opens the picker, then walks to the next column, from the last one
    // to the next row's item.
    e.RepairGrid->setCurrentCell(0, 1);
    QTest::keyClick(e.RepairGrid, Qt::Key_Return);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(e.RepairGrid->item(0, 1)->text(), u("更换机油"));
    EXPECT_EQ(at(e.RepairGrid), QStringLiteral("0,2"));
    QTest::keyClick(e.RepairGrid, Qt::Key_Return);
    // Column 2 is the last one of this grid, so the walk wraps from 0,2 to the item column of the
    // next row. The picker opened here too, which makes it the second pick.
    EXPECT_EQ(at(e.RepairGrid), QStringLiteral("1,1"));
    EXPECT_EQ(picks, 2);
    // Packages pick only in the item column.
    e.MemberGrid->setCurrentCell(0, 2);
    QTest::keyClick(e.MemberGrid, Qt::Key_Return);
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(at(e.MemberGrid), QStringLiteral("0,3"));
    // Down on the last row appends one; elsewhere it only moves.
    const int rows = e.WorkTypeGrid->rowCount();
    // Down from row index rows - 1 makes row index rows, in the same column. The second Down
    // starts at row 0 and must leave the count at rows + 1.
    e.WorkTypeGrid->setCurrentCell(rows - 1, 2);
    QTest::keyClick(e.WorkTypeGrid, Qt::Key_Down);
    EXPECT_EQ(e.WorkTypeGrid->rowCount(), rows + 1);
    EXPECT_EQ(at(e.WorkTypeGrid), QStringLiteral("%1,2").arg(rows));
    e.WorkTypeGrid->setCurrentCell(0, 1);
    QTest::keyClick(e.WorkTypeGrid, Qt::Key_Down);
    EXPECT_EQ(e.WorkTypeGrid->rowCount(), rows + 1);
    // The dialog has to be visible before Esc is sent. A QDialog's result is Rejected from the
    // start, so it is the change of isVisible() that proves the close.
    e.show();
    QTest::keyClick(e.WorkTypeGrid, Qt::Key_Escape);
    EXPECT_EQ(e.result(), int(QDialog::Rejected));
    EXPECT_FALSE(e.isVisible());
    RepairItemPicker() = {};
}

TEST_F(CardList, CateringProfilesKeepTheCategoryDiscountOfAType)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAJY(BaseName) VALUES('酒水'), ('菜品');")));
    TfrmQueryVIPBaseInfo* types = open(323, 'T');
    ASSERT_TRUE(types);
    // Opens the editor through the toolbar, lets the body fill it in, and saves. Any message box
    // fails the test, so this helper suits input that is expected to pass.
    const auto editType = [&](const char* item, const std::function<void(TfrmEditVIPCardType&)>& body) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            ScopedMessageAnswers answers;
            body(*e);
            // A body may have cancelled the dialog itself; 确定 is pressed just for those that left
            // it open.
            if (e->isVisible())
                e->btnOK->click();
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        });
        types->MainGrid->SetRow(1);
        click(types, item);
    };
    // The repair edition has no category discount.
    editType("tbAdd", [](TfrmEditVIPCardType& e) {
        // isHidden() reports the widget's own flag, whatever the state of its parents, so it tells
        // a field that was taken away from one whose dialog is not on screen yet.
        EXPECT_TRUE(e.cbxCyDiscountNameList->isHidden());
        e.btnCancel->click();
    });
    const QString profile = AppInfo().IndustryCode;
    // A scope guard: the pointer is there merely to be non-null so that the deleter runs. It puts
    // the saved code back on any way out, including the early return of a failed ASSERT. The code
    // is captured by value.
    const std::unique_ptr<void, std::function<void(void*)>> restoreProfile(&AppInfo(), [profile](void*) { AppInfo().IndustryCode = profile; });
    // The code is changed between two openings of the editor, so the field follows the value found
    // when the dialog opens.
    AppInfo().IndustryCode = QStringLiteral("CY");
    editType("tbAdd", [](TfrmEditVIPCardType& e) {
        EXPECT_FALSE(e.cbxCyDiscountNameList->isHidden());
        // Two categories were inserted above, and the empty entry makes three.
        EXPECT_EQ(e.cbxCyDiscountNameList->count(), 3); // the empty entry first
        fillType(e, u("餐卡"), u("95"));
        e.cbxCyDiscountNameList->setCurrentText(u("菜品"));
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT CyDiscountName FROM AAAAACZ WHERE MemberTypeName = '餐卡'")).toString(), u("菜品"));
    editType("tbEdit", [](TfrmEditVIPCardType& e) {
        EXPECT_EQ(e.cbxCyDiscountNameList->currentText(), u("菜品"));
        e.btnCancel->click();
    });
    // The server takes only a known category of a known type.
    const int id = scalar(QStringLiteral("SELECT MemberTypeID FROM AAAAACZ WHERE MemberTypeName = '餐卡'")).toInt();
    // The first call has a valid type and an unknown category and gives -2. The second has an
    // unknown type and gives -1. The different codes tell the caller which of the two was wrong.
    EXPECT_EQ(ResultCode(CallServerByName(QStringLiteral("SrvSaveCardTypeCategory"), {GetUserID(), GetCompanyID(), id, u("甜点"), 0})), -2);
    EXPECT_EQ(ResultCode(CallServerByName(QStringLiteral("SrvSaveCardTypeCategory"), {GetUserID(), GetCompanyID(), 999, QString(), 0})), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CyDiscountName FROM AAAAACZ WHERE MemberTypeID = %1").arg(id)).toString(), u("菜品"));
}

TEST_F(CardList, CardTypeEditorRefusesBadInputAndStoresNothing)
{
    // A row with a message must be refused with exactly that text and store nothing. A row with a
    // null message must be stored, and then its last number is the discount expected in the table.
    // A rate of 0 is refused for an ordinary card but accepted for one with stored value.
    const struct {
        const char* what;
        const char* name;
        const char* discount;
        bool stored;
        const char* limit;
        const char* message; // null: stored
        int storedDiscount;
    } cases[] = {
        {"blank name", "  ", "90", false, "", "VIP卡类型全名不能为空!", 0},
        {"discount 0", "甲", "0", false, "", "VIP卡折扣比率只能为 1..100 !", 0},
        {"discount 101", "乙", "101", false, "", "VIP卡折扣比率只能为 1..100 !", 0},
        {"stored value at 0", "丙", "0", true, "", nullptr, 0},
        {"a fraction reads as 100", "丁", "9.5", false, "", nullptr, 100},
        {"limit with decimals", "戊", "90", false, "1200.5", "输入数字超过规定长度6位!", 0},
        {"whole limit", "己", "90", false, "1200", nullptr, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Accepted rows stay in the table for the rest of the loop, so the count is taken anew on
        // each pass.
        const qint64 before = number(QStringLiteral("SELECT COUNT(*) FROM AAAAACZ"));
        TClientDataSet rows;
        QStringList shown;
        bool saved = false;
        {
            ScopedModalHook hook([&](QDialog& d) {
                auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
                ASSERT_TRUE(e);
                fillType(*e, u(c.name), QLatin1String(c.discount), c.stored, QLatin1String(c.limit));
                ScopedMessageAnswers answers;
                e->btnOK->click();
                shown = answers.texts();
                // A refusal leaves the dialog open for correction. It has to be cancelled here, or
                // the modal call below would not return.
                if (e->isVisible())
                    e->btnCancel->click();
            });
            saved = ShowCardTypeEditor(0, QLatin1Char('A'), rows);
        }
        EXPECT_EQ(saved, c.message == nullptr);
        EXPECT_EQ(shown, c.message ? QStringList{u(c.message)} : QStringList{});
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACZ")), before + (c.message ? 0 : 1));
        // The row with the highest id is the one just added. For 丁 the text "9.5" is no whole
        // number, and the stored rate is 100.
        if (!c.message)
            EXPECT_EQ(number(QStringLiteral("SELECT Discount FROM AAAAACZ ORDER BY MemberTypeID DESC LIMIT 1")), c.storedDiscount);
    }
    // The whole number 1200 is kept as the limit, whereas 1200.5 was refused. 丁 was filled in
    // without a limit and has 0.
    EXPECT_EQ(number(QStringLiteral("SELECT LimitSumTo FROM AAAAACZ WHERE MemberTypeName = '己'")), 1200);
    EXPECT_EQ(number(QStringLiteral("SELECT LimitSumTo FROM AAAAACZ WHERE MemberTypeName = '丁'")), 0);
}

// Works with real clicks and keys, since the locking of the mode and the range check depend on
// focus and on the signals of user input. The same type is then reopened twice: once abandoned,
// once saved.
TEST_F(CardList, CardTypeEditorDiscountModeComesBackAndEveryStateSavesOrCloses)
{
    TfrmQueryVIPBaseInfo* types = open(323, 'T');
    ASSERT_TRUE(types);
    // A check box or radio button reacts just within its indicator and label. The centre of a wide
    // widget can lie outside both, so the click goes 4 pixels from the left edge, at half height.
    const auto clickOn = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); };
    // What the user sees of the fixed rate and whether the mode can be changed.
    const auto state = [](TfrmEditVIPCardType& e) {
        // Five digits of 0 or 1: rate, label and unit shown, then the automatic and fixed buttons
        // enabled. "000 11" is the automatic mode still open to change, and "111 00" is the fixed
        // mode locked.
        const bool rate = e.edtDiscount->isVisible(), label = e.lblDiscount->isVisible(), unit = e.lblDiscountUnit->isVisible();
        const bool modes = e.rbAutoDiscount->isEnabled(), fixed = e.rbFixedDiscount->isEnabled();
        return QStringLiteral("%1%2%3 %4%5").arg(rate).arg(label).arg(unit).arg(modes).arg(fixed);
    };
    // Keys and focus changes go by the active window, so the test waits for activation. The check
    // is fatal just within this lambda, so callers wrap it to stop as well.
    const auto activate = [](TfrmEditVIPCardType& e) {
        e.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    };
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            ASSERT_NO_FATAL_FAILURE(activate(*e));
            clickOn(e->edtName);
            e->edtName->insert(u("自动储值卡")); // as an input method puts it
            // The steps build on one another. Ticking 使用储值卡 locks both buttons, and unticking it
            // must bring back the mode chosen before: automatic in the first three steps, fixed in
            // the next three. The last two leave the dialog automatic and locked, which is the
            // state that gets saved.
            const struct {
                QWidget* clicked;
                const char* seen; // rate, its label, its unit shown; auto, fixed radio enabled
            } steps[] = {
                {e->rbAutoDiscount, "000 11"}, {e->chkIsSaveCard, "000 00"}, {e->chkIsSaveCard, "000 11"},
                {e->rbFixedDiscount, "111 11"}, {e->chkIsSaveCard, "111 00"}, {e->chkIsSaveCard, "111 11"},
                {e->rbAutoDiscount, "000 11"}, {e->chkIsSaveCard, "000 00"},
            };
            for (const auto& step : steps) {
                clickOn(step.clicked);
                EXPECT_EQ(state(*e), QLatin1String(step.seen)) << step.clicked->objectName().toStdString() << " to " << step.seen;
            }
            EXPECT_FALSE(e->rbFixedDiscount->toolTip().isEmpty()) << "a locked mode says how to unlock it";
            EXPECT_TRUE(e->rbAutoDiscount->isChecked());
            // The item discount keeps its range though the parts discount it is checked with is hidden.
            QTest::keyClick(e->cbxMemberTypeList, Qt::Key_End);
            ASSERT_TRUE(e->edtItemDiscount->isEnabled());
            // The typed 0 lies below the range 1..100. Moving the focus to the name is what
            // triggers the check, and the field then reads 1.
            clickOn(e->edtItemDiscount);
            e->edtItemDiscount->selectAll();
            QTest::keyClicks(e->edtItemDiscount, QStringLiteral("0"));
            clickOn(e->edtName);
            EXPECT_EQ(e->edtItemDiscount->text(), QStringLiteral("1"));
            // Enter walks on; Esc in the name asks, and 是 stores the type as it stands.
            QTest::keyClick(e->edtName, Qt::Key_Return);
            EXPECT_NE(e->focusWidget(), e->edtName);
            // Enter moved the focus away, so the name is clicked again before Esc is sent to it.
            clickOn(e->edtName);
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            QTest::keyClick(e->edtName, Qt::Key_Escape);
            // The size check is fatal because the next line reads the first entry.
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].caption, u("是否保存才编辑的基本信息？"));
            EXPECT_FALSE(e->isVisible());
        });
        click(types, "tbAdd");
    }
    const QString stored = QStringLiteral("SELECT printf('%s|%d|%d|%d|%d|%d', MemberTypeName, Discount, AutoDiscount, IsSaveCard, "
                                          "RepairDiscount, MemberPreferentialType) FROM AAAAACZ");
    // In order: the automatic mode stores a fixed rate of 100, AutoDiscount and IsSaveCard are 1,
    // the item discount is the corrected 1, and the preference is 2.
    EXPECT_EQ(scalar(stored).toString(), u("自动储值卡|100|1|1|1|2"));
    // Reopened, the locked mode comes back by unticking 使用储值卡; Esc and 否 leave the type as it was.
    const auto reopen = [&](const std::function<void(TfrmEditVIPCardType&)>& body) {
        // Both reopenings make the same change, from automatic and locked to a fixed rate of 95.
        // The body then decides whether it is kept, and must close the dialog itself.
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            ASSERT_NO_FATAL_FAILURE(activate(*e));
            EXPECT_EQ(state(*e), QStringLiteral("000 00"));
            clickOn(e->chkIsSaveCard);
            clickOn(e->rbFixedDiscount);
            EXPECT_EQ(state(*e), QStringLiteral("111 11"));
            clickOn(e->edtDiscount);
            e->edtDiscount->selectAll();
            QTest::keyClicks(e->edtDiscount, QStringLiteral("95"));
            body(*e);
            EXPECT_FALSE(e->isVisible());
        });
        types->MainGrid->SetRow(1);
        click(types, "tbEdit");
    };
    reopen([](TfrmEditVIPCardType& e) {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        // 否 to the question drops the edit, so the row must read exactly as before, with the 95
        // nowhere in it.
        QTest::keyClick(e.edtDiscount, Qt::Key_Escape);
        EXPECT_EQ(answers.shown().size(), 1);
    });
    EXPECT_EQ(scalar(stored).toString(), u("自动储值卡|100|1|1|1|2"));
    reopen([](TfrmEditVIPCardType& e) {
        ScopedMessageAnswers answers;
        QTest::mouseClick(e.btnOK, Qt::LeftButton);
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    });
    // Unticking 使用储值卡 and choosing the fixed mode sets both flags to 0 and stores the 95. The item
    // discount and preference were not touched and stay 1 and 2.
    EXPECT_EQ(scalar(stored).toString(), u("自动储值卡|95|0|0|1|2"));
}

// The item discount counts with one preference alone. The first part shows that an unused rate
// must not block a save, the second that a used one is checked before the type is written.
TEST_F(CardList, ItemDiscountIsCheckedBeforeTheTypeIsStoredAndAnUnusedOneGoesAsNone)
{
    // A type whose item discount was never stored (the column's 0), with another preference than 固定.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, PriceFieldName, DiscountFieldName) "
                                        "VALUES(1, '旧卡', 90, 'MemberPrice1', 'VipMemberDis1');")));
    TfrmQueryVIPBaseInfo* types = open(323, 'T');
    ASSERT_TRUE(types);
    const QString stored = QStringLiteral("SELECT GROUP_CONCAT(printf('%s|%d|%d', MemberTypeName, RepairDiscount, MemberPreferentialType), ' ') "
                                          "FROM AAAAACZ");
    // The body receives the message recorder so that it can check refusals itself. A dialog still
    // open afterwards is cancelled, so anything stored was stored by the body.
    const auto edit = [&](const char* item, const std::function<void(TfrmEditVIPCardType&, ScopedMessageAnswers&)>& body) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            ScopedMessageAnswers answers;
            body(*e, answers);
            if (e->isVisible())
                e->btnCancel->click();
        });
        types->MainGrid->SetRow(1);
        click(types, item);
    };
    edit("tbEdit", [](TfrmEditVIPCardType& e, ScopedMessageAnswers& answers) {
        // The field is locked, so the user could not correct the stored 0. Saving must therefore
        // pass without a message; the row then holds 100, which takes nothing off.
        EXPECT_FALSE(e.edtItemDiscount->isEnabled());
        e.btnOK->click();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    });
    EXPECT_EQ(scalar(stored).toString(), u("旧卡|100|0"));
    // With 固定 the rate counts: out of range it is refused before anything is stored (确定 by its
    // key leaves the field unchecked on the way), then corrected and stored.
    edit("tbAdd", [](TfrmEditVIPCardType& e, ScopedMessageAnswers& answers) {
        e.edtName->setText(u("固定卡"));
        e.cbxMemberTypeList->setCurrentIndex(2);
        for (const char* rate : {"0", "101"}) {
            e.edtItemDiscount->setText(QLatin1String(rate));
            e.btnOK->click();
        }
        // Two copies of the same text, one for the 0 and one for the 101. Setting the text and
        // calling click() moves no focus, so the bad values reach the check made by 确定.
        EXPECT_EQ(answers.texts(), QStringList(2, u("项目折扣比率只能为 1..100 !")));
        EXPECT_TRUE(e.isVisible());
        e.edtItemDiscount->setText(QStringLiteral("80"));
        e.btnOK->click();
        EXPECT_FALSE(e.isVisible());
    });
    // 旧卡 shows the neutral 100 with preference 0. 固定卡 appears once with 80, so neither refused
    // attempt left a row behind.
    EXPECT_EQ(scalar(stored).toString(), u("旧卡|100|0 固定卡|80|2"));
}

// The editor has two conditions to meet before it opens: the books must be open, and at least one
// type must use the automatic discount. No hook is set for these two parts, as the refusal comes
// without a dialog.
TEST_F(CardList, BandEditorRefusesBadBandsAndNeedsAnAutomaticType)
{
    TClientDataSet rows;
    {
        // Before the books are opened no band is edited.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
        ASSERT_TRUE(LoadSysParams());
        ScopedMessageAnswers answers;
        EXPECT_FALSE(ShowAutoDiscountEditor(0, QLatin1Char('A'), rows));
        EXPECT_EQ(answers.texts(), QStringList{u("尚在期初，开账前不能操作。")});
        // The parameters are loaded again after this change, or the next part would still be
        // refused for the closed books and not for the lack of a type.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'")));
        ASSERT_TRUE(LoadSysParams());
    }
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(ShowAutoDiscountEditor(0, QLatin1Char('A'), rows));
        EXPECT_EQ(answers.texts(), QStringList{u("没有录入会员卡的类型或您的会员卡类型没有使用自动折扣！")});
    }
    // 普卡 has AutoDiscount 0 and must not be offered in the editor; further down the list of types
    // is expected to hold 金卡 alone.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, AutoDiscount) VALUES(1, '普卡', 95, 0);"
                                        "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, AutoDiscount) VALUES(2, '金卡', 100, 1);")));
    // The order matters: 0 to 100 is stored by the sixth row, and the seventh, 50 to 200, overlaps
    // it between 50 and 100. Equal bounds are refused, a rate of 100 is allowed, and 99.5 is
    // treated like a missing amount.
    const struct {
        const char *from, *to, *rate, *message;
    } cases[] = {
        {"500", "500", "90", "折扣金额不能为负数，上限应大于下限金额!"},
        {"-1", "100", "90", "折扣金额不能为负数，上限应大于下限金额!"},
        {"0", "99.5", "90", "VIP卡折扣金额不能为空!"},
        {"0", "100", "0", "自动折扣比率只能为 1..100 !"},
        {"0", "100", "101", "自动折扣比率只能为 1..100 !"},
        {"0", "100", "100", nullptr},
        {"50", "200", "90", "overlap"}, // the server refuses a band over the stored one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to + "@" + c.rate);
        QStringList shown, types;
        const qint64 before = number(QStringLiteral("SELECT COUNT(*) FROM AAAAACY"));
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPAuto*>(&d);
            ASSERT_TRUE(e);
            for (int i = 0; i < e->cbxCardType->count(); ++i)
                types << e->cbxCardType->itemText(i);
            e->edtDiscountMoneyFrom->setText(QLatin1String(c.from));
            e->edtDiscountMoneyTo->setText(QLatin1String(c.to));
            e->edtAutoDiscount->setText(QLatin1String(c.rate));
            ScopedMessageAnswers answers;
            e->btnOK->click();
            shown = answers.texts();
            // The editor stays open after a successful save as well, ready for the next band.
            // Cancelling it then does not undo the save: the call still returns true for the
            // accepted row.
            e->btnCancel->click();
        });
        EXPECT_EQ(ShowAutoDiscountEditor(0, QLatin1Char('A'), rows), c.message == nullptr);
        EXPECT_EQ(types, QStringList{u("金卡")});
        // "overlap" is a marker and not a message text. For that row the test checks that one box
        // appeared, without tying itself to its wording.
        if (c.message && QByteArray(c.message) == "overlap")
            EXPECT_EQ(shown.size(), 1); // the server's refusal, in the result-code wording
        else
            EXPECT_EQ(shown, c.message ? QStringList{u(c.message)} : QStringList{});
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACY")), before + (c.message ? 0 : 1));
    }
}

TEST_F(CardList, CardViewShowsStatesAndFiltersThem)
{
    ASSERT_NO_FATAL_FAILURE(seedCards());
    TfrmQueryVIPBaseInfo* w = open(321, 'C');
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("会员卡管理"));
    EXPECT_EQ(column(w, 1), (QStringList{"A001", "A002", "A003", "A004"}));
    EXPECT_EQ(column(w, 5), (QStringList{u("使用"), u("停用"), u("挂失"), u("使用")})); // state 3 shows as lost
    // DirectSell '1' reads as sold, and so does ' 1 ' with blanks around it. Both '2' and an empty
    // value read as 预售.
    EXPECT_EQ(column(w, 20), (QStringList{u("已售"), u("预售"), u("预售"), u("已售")}));
    EXPECT_EQ(cell(w, 8, 1), u("80"));
    // A003 is shown as 挂失 but belongs to filter 4, while filter 3 finds nothing among these cards.
    // Index 0 comes last, as a real change back to the full list; setting a combo box to the index
    // it already has signals nothing.
    const struct {
        int index;
        QStringList cards;
    } filters[] = {
        {1, {"A001", "A004"}}, {2, {"A002"}}, {3, {}}, {4, {"A003"}}, {0, {"A001", "A002", "A003", "A004"}},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.index);
        w->cbxFiltrate->setCurrentIndex(f.index);
        // Delivers what is still queued for the window, so that the grid is read after the filter
        // has taken effect.
        QCoreApplication::sendPostedEvents(w);
        EXPECT_EQ(column(w, 1), f.cards);
    }
    // Spending statistics: the limits only for a type that extends.
    TfrmQueryVIPBaseInfo* s = open(322, 'S');
    ASSERT_TRUE(s);
    EXPECT_EQ(cell(s, 13, 1), u("√"));
    EXPECT_EQ(cell(s, 16, 1), u("每月"));
    EXPECT_EQ(cell(s, 17, 1), QString()); // no custom span for a monthly limit
    // The remaining uses: a limit of 10 less the 2 already used gives 8.
    EXPECT_EQ(cell(s, 20, 1), QStringLiteral("8"));
    EXPECT_EQ(cell(s, 25, 1), QStringLiteral("300"));
    EXPECT_FALSE(s->item(QStringLiteral("tbAdd"))->isVisible());
}

// Takes A002 from stopped to lost and back to use, clears the spending of A001, and then deletes
// three cards together. The clear has to come before the delete, because it decides which reason
// A001 is refused for.
TEST_F(CardList, CardActionsChangeStateReissueClearAndDelete)
{
    ASSERT_NO_FATAL_FAILURE(seedCards());
    bool reissued = false;
    // Stands for the card editor and notes whether it was opened for A002 in mode 'B', the
    // reissue. It returns false, as if the user had cancelled, so the card itself is not changed.
    CardListOpeners().cardEditor = [&](const QString& cardNo, int, QChar mode, TClientDataSet&) {
        reissued = cardNo == QLatin1String("A002") && mode == QLatin1Char('B');
        return false;
    };
    TfrmQueryVIPBaseInfo* w = open(321, 'C');
    ASSERT_TRUE(w);
    selectCard(w, QStringLiteral("A002"));
    {
        // A002 is stopped but not lost, so the reissue must end with the message, before the
        // editor is opened.
        ScopedMessageAnswers answers;
        click(w, "tbRenewCard");
        EXPECT_EQ(answers.texts(), QStringList{u("此卡还没有挂失,只有挂失的的数据才能补卡！")});
    }
    EXPECT_FALSE(reissued);
    click(w, "tbLoss");
    // The row is read again right after the action: the grid shows the new state without the list
    // being opened anew.
    EXPECT_EQ(cell(w, 5, w->MainGrid->Row()), u("挂失"));
    EXPECT_EQ(number(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardID = 2")), 2);
    click(w, "tbRenewCard"); // a card just reported lost is reissued at once
    EXPECT_TRUE(reissued);
    click(w, "tbStart");
    EXPECT_EQ(number(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardID = 2")), 0);

    selectCard(w, QStringLiteral("A001"));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        click(w, "tbClear");
        EXPECT_EQ(answers.texts(), QStringList{u("数据清空后不能恢复，请确认清空！")});
    }
    // Both counters, 2 and 300 before, must be 0. The balance of 80 is money the holder has paid
    // in, and the clear must leave it alone.
    EXPECT_EQ(number(QStringLiteral("SELECT UsedCount + NowSumTo FROM AAAAACW WHERE CardID = 1")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = 1")), 80);

    // Deleting A001 (stored value), A003 (clean) and A004 (used) together: one box per refusal,
    // the walk goes on, the list reloads.
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        w->MainGrid->SetRowSelected(r, cell(w, 1, r) == QLatin1String("A001") || cell(w, 1, r) == QLatin1String("A004"));
    // A003 is not marked in the loop but becomes the current row, and it is deleted along with the
    // marked ones.
    selectCard(w, QStringLiteral("A003"));
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        click(w, "tbDel");
        // The message about use belongs to A004, which has an entry in the spending log, and the
        // one about the balance to A001 with its 80. A004 comes first although it stands lower in
        // the list, so the rows are taken from the bottom up.
        EXPECT_EQ(answers.texts(), (QStringList{u("数据删除后不能恢复，请确认删除！"), u("此卡已经使用,不能删除！"), u("此卡还有储值余额,不能删除！")}));
    }
    EXPECT_EQ(column(w, 1), (QStringList{"A001", "A002", "A004"}));
}

// Opens the same view three times: with full rights, in store mode, and as a clerk with a single
// right. The mode and the rights are set before the window is opened, and the earlier windows are
// not looked at again.
TEST_F(CardList, RightsAndStoreModeDisableTheChangingActions)
{
    ASSERT_NO_FATAL_FAILURE(seedCards());
    CardListOpeners().cardEditor = [](const QString&, int, QChar, TClientDataSet&) { return false; };
    const char* const changing[] = {"tbAdd", "tbEdit", "tbDel", "tbLoss", "tbStop", "tbClear", "tbStart", "tbRenewCard"};
    TfrmQueryVIPBaseInfo* full = open(321, 'C');
    ASSERT_TRUE(full);
    for (const char* item : changing)
        EXPECT_TRUE(enabled(full, item)) << item;
    // Windows not in this program stay disabled.
    EXPECT_FALSE(enabled(full, "btSetMember"));
    EXPECT_TRUE(enabled(full, "tbConversion")) << "the import is the list's own";

    // The mode is switched back once the window has been checked, so that the clerk's part tests
    // the rights and not the store mode.
    AppInfo().DeployMode = QLatin1Char('m');
    TfrmQueryVIPBaseInfo* store = open(321, 'C');
    ASSERT_TRUE(store);
    for (const char* item : changing)
        EXPECT_FALSE(enabled(store, item)) << item;
    AppInfo().DeployMode = QLatin1Char('d');

    // A clerk who may only look at cards.
    const QString rights = [] {
        // The rights text has 7 characters for a right number. For 321 they start at 321 * 7 =
        // 2247, and the first of them lets the clerk see the list. The rest stay '0', including
        // those for 322.
        QString t(8000, QLatin1Char('0'));
        t[321 * 7 + 0] = QLatin1Char('1');
        return t;
    }();
    // "Limit" is quoted because LIMIT is an SQL keyword. The password goes in hashed, since the
    // login below compares it with what the user types.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00021', ?, ?)"));
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
    // The user and the rights in the login context are set by hand here; the window opened next
    // works with these.
    LoginContext().UserID = QStringLiteral("00021");
    LoginContext().RightsText = rights;
    TfrmQueryVIPBaseInfo* clerk = open(321, 'C');
    ASSERT_TRUE(clerk);
    EXPECT_EQ(column(clerk, 1).size(), 4);
    // tbRenewCard is passed over, so this loop makes no statement about it for the clerk.
    for (const char* item : changing)
        if (QByteArray(item) != "tbRenewCard")
            EXPECT_FALSE(enabled(clerk, item)) << item;
    {
        ScopedMessageAnswers answers;
        // Nothing in the rights text is set for 322, so the call shows a message and returns null
        // instead of a window.
        EXPECT_FALSE(ShowMemberCardList(322, QLatin1Char('S')));
        EXPECT_EQ(answers.shown().size(), 1); // the right's message
    }
}

TEST_F(CardList, BirthdayViewKeepsTheComingDaysAndRemembersThem)
{
    const QDate today = QDate::currentDate();
    // A solar birthday in two days, one in ten; a lunar birthday in two days.
    const QDate lunar = today.addDays(2);
    // Builds the lunar date from the month and day names of the day after tomorrow. The year 1990
    // is arbitrary; just the month and day decide whether a birthday is near.
    const QString lunarText = QStringLiteral("1990-%1-%2").arg(ycb::GetLunarMonthName(lunar), ycb::GetLunarDayName(lunar));
    // The two solar dates lie 20 years back, so they match by month and day and not by the full
    // date.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACW(CardID, CardNo, HolderBirth) VALUES(1, 'B001', '%1'), (2, 'B002', '%2');"
                                        "INSERT INTO AAAAACW(CardID, CardNo, IsBirthLunar, HolderLunar) VALUES(3, 'B003', 1, '%3');")
                             .arg(today.addDays(2).addYears(-20).toString(Qt::ISODate), today.addDays(10).addYears(-20).toString(Qt::ISODate),
                                  lunarText)));
    TfrmQueryVIPBaseInfo* w = open(321, 'B');
    ASSERT_TRUE(w);
    EXPECT_TRUE(column(w, 1).isEmpty()); // 0 days: nothing today
    // With 3 days the two birthdays in two days appear, and with 12 the one in ten days joins
    // them. Text that is no number empties the list, like 0. The last value, 12, is the one that
    // must be remembered.
    const struct {
        const char* days;
        QStringList cards;
    } cases[] = {{"3", {"B001", "B003"}}, {"abc", {}}, {"12", {"B001", "B002", "B003"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        w->cbxHolderBirth->setEditText(QLatin1String(c.days));
        QCoreApplication::sendPostedEvents(w);
        EXPECT_EQ(column(w, 1), c.cards);
    }
    w->close();
    // No event loop runs here, and deferred deletes are not handled until they are asked for. This
    // completes the closing of the window before the saved value is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'RemindBirthDate'")).toString(), QStringLiteral("12"));
}

TEST_F(CardList, StoredValueViewAsksItsPeriodAndClosesWhenCancelled)
{
    ASSERT_NO_FATAL_FAILURE(seedCards());
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Both entries belong to A001 but have different operators, which is what splits them into two
    // rows later. The amounts are +100 and -20; the view shows the second as 20 in a column of its
    // own.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABV(CardID, Type, CardNo, SaveSumTo, AccountName, AuditingMan, DateTimes) VALUES"
                                        "(1, 3, 'A001', 100, '0000100003', '00000', '%1'), (1, 4, 'A001', -20, '0000100003', '00021', '%1');")
                             .arg(now)));
    // The hook holds this by reference, so one hook first cancels the period and, once it is true,
    // fills it in.
    bool answer = false;
    ScopedModalHook hook([&](QDialog& d) {
        auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d);
        ASSERT_TRUE(period);
        if (!answer)
            return period->bthCancel->click();
        // The entries carry the current time, so a period that ends today has to include the whole
        // of today.
        period->dtpStartDate->setDate(QDate::currentDate().addDays(-1));
        period->dtpEndDate->setDate(QDate::currentDate());
        period->btnOK->click();
    });
    EXPECT_FALSE(ShowMemberCardList(322, QLatin1Char('O')));
    answer = true;
    TfrmQueryVIPBaseInfo* w = open(322, 'O');
    ASSERT_TRUE(w);
    // The seeded log row of A004 has no date, so it falls outside the period and A001 is the one
    // card listed.
    EXPECT_EQ(column(w, 1), QStringList{"A001"});
    EXPECT_EQ(cell(w, 7, 1), QStringLiteral("100"));
    EXPECT_EQ(cell(w, 9, 1), QStringLiteral("20"));
    EXPECT_TRUE(w->lblDate->text().contains(u(" 至 ")));
    // Operators listed apart: the period is asked again and each operator has a row.
    w->cbxQueryMode->setCurrentIndex(1);
    EXPECT_EQ(column(w, 1), (QStringList{"A001", "A001"}));
    // Sorted because the order of the two operators is not part of the check. The one who took in
    // the 100 has 0 in this column, the other has 20.
    QStringList out = column(w, 9);
    out.sort();
    EXPECT_EQ(out, (QStringList{"0", "20"}));
    // A double click opens the stored-value log of the row's card.
    QString logged;
    // Takes the place of the log window and keeps the card number it was asked for.
    CardListOpeners().storedValueLog = [&](int, const QString& cardNo) { logged = cardNo; };
    w->MainGrid->SetRow(1);
    w->MainGrid->OnDblClick(w->MainGrid);
    EXPECT_EQ(logged, QStringLiteral("A001"));
}

} // namespace

namespace {

// The object storage the card pictures go to, recording what it is asked.
struct CardPictureStorage : TObjectStorage {
    // The list belongs to the test and must outlive the storage. That lets the test read the calls
    // after the program has destroyed the storage object.
    explicit CardPictureStorage(QStringList* log) : calls(log) {}
    // Records the first part of the key alone, since the rest is made up during the upload and
    // cannot be known beforehand. The digit tells whether there was any content: "put {SET} 1".
    // Returning true makes the upload count as done.
    bool PutObject(const QString& key, const QByteArray& data, const QString&) override
    {
        *calls << QStringLiteral("put ") + key.section(QLatin1Char('/'), 0, 0) + QLatin1Char(' ') + QString::number(!data.isEmpty());
        return true;
    }
    // Here the whole key is recorded, because the test knows which picture must go.
    bool DeleteObject(const QString& key) override
    {
        *calls << QStringLiteral("delete ") + key;
        return true;
    }
    QStringList* calls;
};

} // namespace

// 卡型图片: a stored type's picture is uploaded from a file and viewed from its address; the
// picture it had goes from the storage only when the type is saved with the new one; a new type
// uploads nothing.
TEST_F(CardList, CardTypePictureIsUploadedViewedAndTheOldOneGoesOnSave)
{
    const QString old = QStringLiteral("http://bkt.oss.example.com/{SET}/old.jpg");
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, PriceFieldName, DiscountFieldName, "
                                        "OssPicUrl) VALUES(1, '金卡', 100, 'MemberPrice1', 'VipMemberDis1', '%1')")
                             .arg(old)));
    // The bucket and endpoint written here together form the host in the old picture's address.
    for (const auto& [key, value] : {std::pair{"Endpoint", "oss.example.com"}, std::pair{"Bucket", "bkt"}, std::pair{"AccessKeyID", "id"},
                                     std::pair{"AccessKeySecret", "secret"}})
        WriteClientIni(QLatin1String(key), QLatin1String(value), QStringLiteral("OSS"));
    // This becomes the first part of the storage keys, as seen in the expected "put {SET} 1", and
    // it matches the folder in the old address.
    SessionSettings().DatabaseGuid = QStringLiteral("{SET}");
    SetSysOption(180, true);
    QStringList storage;
    // The factory makes a new storage whenever one is asked for, and they write to the same list.
    // The previous factory is kept because this one refers to a local variable and must not stay
    // in place after the test.
    const TObjectStorageFactory previous =
        SetObjectStorageFactory([&storage](const TOssSettings&) { return std::make_unique<CardPictureStorage>(&storage); });
    QTemporaryDir dir;
    // The sides differ, so swapped width and height would be noticed. A new QImage holds undefined
    // pixels until it is filled.
    QImage face(8, 4, QImage::Format_RGB32);
    face.fill(Qt::blue);
    const QString file = dir.filePath(QStringLiteral("face.jpg"));
    ASSERT_TRUE(face.save(file, "JPEG"));
    const auto pickFile = [&file](QDialog& d) {
        auto* f = qobject_cast<QFileDialog*>(&d);
        ASSERT_TRUE(f);
        f->selectFile(file);
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        // The direct connection runs it before the hook returns.
        QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
    };

    TfrmQueryVIPBaseInfo* types = open(323, 'T');
    ASSERT_TRUE(types);
    types->MainGrid->SetRow(1);
    QString uploaded;
    QSize viewed;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->edtOssPicUrl->text(), old);
            {
                // A second hook inside the first: the file dialog opens while the type editor is
                // still running, and this one answers it. The block removes it before the picture
                // view needs another.
                ScopedModalHook files(pickFile);
                e->btnUploadPicture->click();
            }
            uploaded = e->edtOssPicUrl->text();
            EXPECT_EQ(storage, QStringList{QStringLiteral("put {SET} 1")}) << "the stored picture stays until the save";
            // The view fetches the address; a local one stands in for the storage here.
            e->edtOssPicUrl->setText(QUrl::fromLocalFile(file).toString());
            {
                ScopedModalHook view([&](QDialog& shown) {
                    if (auto* p = dynamic_cast<TfrmBasicPicture*>(&shown))
                        viewed = p->Picture().size();
                });
                e->btnViewPicture->click();
            }
            // The uploaded address goes back in before 确定, or the local path used for viewing
            // would be stored with the type.
            e->edtOssPicUrl->setText(uploaded);
            ScopedMessageAnswers answers;
            e->btnOK->click();
            EXPECT_EQ(answers.texts(), QStringList()) << answers.texts().join(QLatin1Char('|')).toStdString();
        });
        click(types, "tbEdit");
    }
    // The file name is made during the upload, so just the part before it can be compared.
    EXPECT_TRUE(uploaded.startsWith(QStringLiteral("http://bkt.oss.example.com/{SET}/"))) << uploaded.toStdString();
    EXPECT_EQ(viewed, face.size());
    // The delete comes after the upload and was not there before 确定. Had the user cancelled, the
    // type would still point to the old picture, so it must not go any earlier.
    EXPECT_EQ(storage, (QStringList{QStringLiteral("put {SET} 1"), QStringLiteral("delete {SET}/old.jpg")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OssPicUrl FROM AAAAACZ WHERE MemberTypeID = 1")).toString(), uploaded);

    // A type not stored yet has nothing to hang a picture on.
    storage.clear();
    TClientDataSet rows;
    QStringList shown;
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = dynamic_cast<TfrmEditVIPCardType*>(&d);
            ASSERT_TRUE(e);
            ScopedMessageAnswers answers;
            e->btnUploadPicture->click();
            shown = answers.texts();
            e->btnCancel->click();
        });
        EXPECT_FALSE(ShowCardTypeEditor(0, QLatin1Char('A'), rows));
    }
    // The new type has no stored row, so the button answers with a message. The empty list then
    // shows that the storage was not touched.
    EXPECT_EQ(shown, QStringList{u("必须先保存后修改模式才能上传图片！")});
    EXPECT_TRUE(storage.isEmpty());
    // These settings are global. The factory must be put back in any case, since it refers to the
    // list that ends with this test.
    SetObjectStorageFactory(previous);
    SetSysOption(180, false);
    SessionSettings().DatabaseGuid.clear();
}
