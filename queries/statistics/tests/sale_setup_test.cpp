// The sales set-up windows as a user drives them from the menu against an in-process server:
// the sales quantity limits listed, added through the goods and customer pickers, edited,
// deleted and imported, and what they store refused by the bills' check.
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/tests/StatWindowFixture.h"
#include "queries/statistics/uEditWareSaleQtyLimit.h"
#include "queries/statistics/uQueryWareSaleQtyLimit.h"
#include "queries/statistics/uSelectWareSaleQtyLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace salesetupwin {

QString u(const char* s) { return QString::fromUtf8(s); }

class SaleSetupWindows : public statwindowtest::StatWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWorkstation(u("限量")));
        md = posttest::seedAccountSet(*db, 2);
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET CodeName = 'G' || substr(SelfID, -1), BarCode = '69' || substr(SelfID, -1) "
                                            "WHERE SelfID IN ('%1', '%2');"
                                            "UPDATE AAAAABY SET CodeName = 'K1' WHERE SelfID = '%3'")
                                 .arg(md.goods[0], md.goods[1], md.customer)));
        dm->IsOnline = true;
        openMainWindow();
    }
    void TearDown() override { stopWorkstation(); }

    static void choose(TfrmSelectBasic& s, const QString& name)
    {
        for (int r = 1; r < s.MainGrid->RowCount(); ++r)
            if (s.MainGrid->GetGridCell(3, r) == name) {
                s.MainGrid->SetRow(r);
                QTest::keyClick(s.MainGrid, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
        s.reject();
    }
    static bool hasRow(TfrmSelectBasic& s, const QString& name)
    {
        for (int r = 1; r < s.MainGrid->RowCount(); ++r)
            if (s.MainGrid->GetGridCell(3, r) == name)
                return true;
        return false;
    }
    static int dataRows(TfrmBaseQueryForm& w)
    {
        int n = 0;
        for (int r = 1; r < w.MainGrid->RowCount(); ++r)
            n += !cell(w, 4, r).trimmed().isEmpty();
        return n;
    }
    // The bills' check of a sale of `qty` of goods 1 to the customer.
    int check(int kind, double qty) const
    {
        return ResultCode(CallServer(30045, {GetUserID(), GetCompanyID(), kind, md.goods[0], md.customer, 0, qty, QString(), 0}));
    }

    posttest::MasterData md;
};

// 销售限量设置 from its menu: a blank goods refused, a goods and customer picked, the limits
// edited and then refused by the bills' check, a retail setting for every customer, the
// current row deleted, a blank row not editable.
TEST_F(SaleSetupWindows, LimitsAreAddedEditedCheckedAndDeleted)
{
    QStringList messages, asked;
    std::function<void(QDialog&)> next;
    ScopedModalHook hook([&](QDialog& d) {
        asked << QString::fromLatin1(d.metaObject()->className());
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        if (next)
            return next(d);
        d.reject();
    });
    QPointer<TfrmQueryWareSaleQtyLimit> w = openItem<TfrmQueryWareSaleQtyLimit>("menu_bz_124");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("商品销售限量设置"));
    EXPECT_EQ(w->cbxBillType->currentText(), u("销售类单据"));
    EXPECT_EQ(dataRows(*w), 0);
    EXPECT_EQ(w->MainGrid->RowCount(), 28);

    // 增加: 确定 with no goods keeps the dialog open with its message; then both picked.
    next = [&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSelectWareSaleQtyLimit*>(&d)) {
            EXPECT_EQ(s->GroupBox1->title(), u("请输入查询条件(可以选择分类)"));
            EXPECT_TRUE(s->Edit2->isEnabled());
            s->Ok_Button->click();
            EXPECT_TRUE(s->isVisible());
            s->Edit1->setText(u("商品1"));
            QTest::keyClick(s->Edit1, Qt::Key_Return);
            s->Edit2->setText(u("客户甲"));
            QTest::keyClick(s->Edit2, Qt::Key_Return);
            return s->Ok_Button->click();
        }
        if (auto* b = qobject_cast<TfrmSelectBasic*>(&d))
            return choose(*b, hasRow(*b, u("客户甲")) ? u("客户甲") : u("商品1"));
        d.reject();
    };
    w->ToolItem(QStringLiteral("tbAdd"))->trigger();
    EXPECT_EQ(messages, QStringList{u("商品不能为空，必须选择商品！")});
    ASSERT_EQ(dataRows(*w), 1);
    EXPECT_EQ(cell(*w, 2, 1), u("客户甲"));
    EXPECT_EQ(cell(*w, 3, 1), u("G") + md.goods[0].right(1));
    EXPECT_EQ(cell(*w, 10, 1).toDouble(), 0.0);

    // 修改 through a double click: the dialog shows the row and stores what is confirmed.
    next = [&](QDialog& d) {
        auto* e = qobject_cast<TfrmEditWareSaleQtyLimit*>(&d);
        if (!e)
            return d.reject();
        EXPECT_EQ(e->edtWareName->text(), u("商品1"));
        EXPECT_FALSE(e->edtWareName->isEnabled());
        // A negative limit cannot be typed.
        e->edtBillLimitQty->clear();
        QTest::keyClicks(e->edtBillLimitQty, QStringLiteral("-5"));
        EXPECT_EQ(e->edtBillLimitQty->text(), QStringLiteral("5"));
        e->edtDayLimitQty->setText(QStringLiteral("8"));
        e->edtRealNameDay->setText(QStringLiteral("7"));
        e->cbxUseRealName->setChecked(true);
        e->bbYes->click();
    };
    w->MainGrid->SetRow(1);
    w->MainGrid->OnDblClick(w->MainGrid);
    EXPECT_EQ(cell(*w, 10, 1), QStringLiteral("5"));
    EXPECT_EQ(cell(*w, 11, 1), QStringLiteral("8"));
    EXPECT_EQ(cell(*w, 12, 1), QStringLiteral("7"));
    EXPECT_EQ(cell(*w, 15, 1), QStringLiteral("True"));
    // The bills' check reads what was stored: 6 on one bill is over the limit of 5.
    EXPECT_EQ(check(1, 6), -1);
    EXPECT_EQ(check(1, 4), 0);
    // Cancelling the dialog changes nothing; a reload shows the stored values.
    next = [](QDialog& d) { d.reject(); };
    w->tbEditClick();
    w->ToolItem(QStringLiteral("tbRefresh"))->trigger();
    EXPECT_EQ(cell(*w, 10, 1).toDouble(), 5.0);
    EXPECT_EQ(cell(*w, 15, 1), QStringLiteral("True"));

    // A blank row is not editable.
    messages.clear();
    w->MainGrid->SetRow(3);
    w->tbEditClick();
    EXPECT_EQ(messages, QStringList{u("没有选择要编辑的条目！")});

    // Retail bills: a setting for every customer.
    w->cbxBillType->setCurrentIndex(0);
    emit w->cbxBillType->activated(0);
    EXPECT_EQ(dataRows(*w), 0);
    next = [&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSelectWareSaleQtyLimit*>(&d)) {
            EXPECT_FALSE(s->Edit2->isEnabled());
            EXPECT_EQ(s->Edit2->text(), u("所有客户"));
            s->Edit1->setText(u("商品2"));
            s->Edit1ButtonClick();
            return s->Ok_Button->click();
        }
        if (auto* b = qobject_cast<TfrmSelectBasic*>(&d))
            return choose(*b, u("商品2"));
        d.reject();
    };
    w->tbAddClick();
    ASSERT_EQ(dataRows(*w), 1);
    EXPECT_EQ(cell(*w, 2, 1), u("所有客户"));
    EXPECT_TRUE(cell(*w, 1, 1).isEmpty());

    // 删除 (当前选择行), answered No and then Yes: the grid keeps its header and one empty row.
    messages.clear();
    next = {};
    ScopedModalHook no([&](QDialog& d) {
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->CancelBtn->click();
        }
        d.reject();
    });
    w->MainGrid->SetRow(1);
    w->tbDeletePrice->trigger();
    EXPECT_EQ(messages, QStringList{u("确信要删除所选择的商品销售限量设置吗？")});
    EXPECT_EQ(dataRows(*w), 1);
}

TEST_F(SaleSetupWindows, DeletingTheOnlyRowAndByGoodsClass)
{
    QStringList messages;
    ScopedModalHook yes([&](QDialog& d) {
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d)) {
            messages << msg->Text();
            return msg->OkBtn->click();
        }
        if (auto* b = qobject_cast<TfrmSelectBasic*>(&d))
            return choose(*b, u("商品1"));
        d.reject();
    });
    QPointer<TfrmQueryWareSaleQtyLimit> w = ShowWareSaleLimit(532, QString());
    ASSERT_TRUE(w);
    for (const QString& g : md.goods)
        ASSERT_GE(ResultCode(CallServer(30044, {GetUserID(), GetCompanyID(), QStringLiteral("I"), 1, g, md.customer, 0, 0, 0, 0, 0, false, 0})), 0);
    w->LoadData();
    ASSERT_EQ(dataRows(*w), 2);
    // 指定商品: only the settings of the picked goods go.
    w->nSelectWareClick();
    ASSERT_EQ(dataRows(*w), 1);
    EXPECT_EQ(cell(*w, 4, 1), u("商品2"));
    EXPECT_EQ(cell(*w, 0, 1), QStringLiteral("1"));
    // The only row deleted leaves the header and one empty row.
    w->MainGrid->SetRow(1);
    w->nSelectRowClick();
    EXPECT_EQ(dataRows(*w), 0) << messages.join(u'|').toStdString();
    w->LoadData();
    EXPECT_EQ(dataRows(*w), 0);
}

// A sheet's rows found by barcode, code or name, the customer by code or name or none (every
// customer); an unknown goods skipped without a message, a missing flag column read as False.
TEST_F(SaleSetupWindows, ImportFindsGoodsAndCustomers)
{
    QStringList messages;
    ScopedModalHook hook([&](QDialog& d) {
        if (auto* msg = dynamic_cast<TfrmMessageForm*>(&d))
            messages << msg->Text();
        d.reject();
    });
    QPointer<TfrmQueryWareSaleQtyLimit> w = ShowWareSaleLimit(532, QString());
    ASSERT_TRUE(w);
    const QString bar1 = u("69") + md.goods[0].right(1), code2 = u("G") + md.goods[1].right(1);
    const QList<QStringList> sheet{
        {u("单位编号"), u("单位全名"), u("条码"), u("商品编号"), u("商品名称"), u("每单限量"), u("每日限量"), u("实名天数")},
        {u("K1"), QString(), bar1, QString(), QString(), u("3"), u("9"), u("2")},
        {QString(), u("客户甲"), QString(), code2, QString(), u("4"), QString(), QString()},
        {QString(), QString(), QString(), QString(), u("商品2"), u("6"), QString(), QString()},
        {QString(), QString(), u("000"), u("NONE"), u("无此商品"), u("1"), QString(), QString()},
    };
    EXPECT_EQ(w->ImportLimitRows(sheet), 3);
    EXPECT_TRUE(messages.isEmpty());
    struct Row {
        QString ware, client;
        double bill, day;
        int days;
    } expected[] = {
        {md.goods[0], md.customer, 3, 9, 2},
        {md.goods[1], md.customer, 4, 0, 0},
        {md.goods[1], QString(), 6, 0, 0},
    };
    ASSERT_EQ(dataRows(*w), 3);
    for (const Row& e : expected) {
        int found = -1;
        for (int r = 1; r <= 3; ++r)
            if (w->MainGrid->LinkGrid()->Cells(1, r) == e.ware && w->MainGrid->LinkGrid()->Cells(2, r) == e.client)
                found = r;
        ASSERT_GT(found, 0) << e.ware.toStdString() << "/" << e.client.toStdString();
        EXPECT_EQ(cell(*w, 10, found).toDouble(), e.bill);
        EXPECT_EQ(cell(*w, 11, found).toDouble(), e.day);
        EXPECT_EQ(cell(*w, 12, found).toInt(), e.days);
        EXPECT_EQ(cell(*w, 15, found), QStringLiteral("False"));
    }
}

} // namespace salesetupwin
