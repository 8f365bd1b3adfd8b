// Steps the stages share: finding a list row by what it shows, choosing a row in a picker, making
// an employee an operator and logging in again as him through 更换账套, 系统配置, 门店请货单 and
// 门店请货分析, a sale typed into the till and the till's day settled.
#pragma once

#include "NewcomerDriver.h"

#include "admin/options/SystemConfig.h"
#include "admin/rights/UserLimitQuery.h"
#include "admin/rights/UserMightLimit.h"
#include "bills/journal/uFilterFnostrum.h"
#include "bills/journal/uQueryFareCourse.h"
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "bills/order/uBill_OrderForm.h"
#include "chain/uFilterSelectShopAsk.h"
#include "chain/uQueryShopAskAnaly.h"
#include "forms/DateRangeDialog.h"
#include "forms/EditInputBox.h"
#include "masterdata/select/uSelectBasic.h"
#include "retail/settlement/uQueryRetailAfterMergeInvoice.h"
#include "retail/till/uBill_PosRetail.h"
#include "retail/till/uBill_RetailMoneyBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QToolButton>

namespace newcomer {

// The row of a master-data list that shows `text` in one of its columns; 0 when none.
inline int rowWith(TfrmBasicInfo& list, const QString& text)
{
    for (int r = 1; r < list.MainGrid->RowCount(); ++r)
        for (int c = 0; c < list.MainGrid->ColCount(); ++c)
            if (list.Cell(c, r).trimmed() == text)
                return r;
    return 0;
}

// A class row of a list opened by its double click.
inline void openClass(NewcomerDriver& d, TfrmBasicInfo& list, const QString& text)
{
    const int row = rowWith(list, text);
    ASSERT_GT(row, 0) << text.toStdString();
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*list.MainGrid, 2, row, true));
}

// A picker: the row showing `text` clicked, then 选择.
inline Script pick(NewcomerDriver& d, const QString& text)
{
    return [&d, text](QDialog& dialog) {
        auto& picker = static_cast<TfrmSelectBasic&>(dialog);
        int row = 0, col = 0;
        for (int r = 1; r < picker.MainGrid->RowCount() && !row; ++r)
            for (int c = 0; c < picker.MainGrid->ColCount() && !row; ++c)
                if (picker.MainGrid->Cells(c, r).trimmed() == text) {
                    row = r;
                    col = c;
                }
        ASSERT_GT(row, 0) << text.toStdString();
        ASSERT_NO_FATAL_FAILURE(d.clickCell(*picker.MainGrid, col, row));
        QToolBar* bar = picker.findChild<QToolBar*>();
        ASSERT_TRUE(bar);
        click(bar->widgetForAction(picker.tbSelect));
    };
}

// The row of operator `name` in 用户权限设置, 0 when not listed.
inline int operatorRow(TfrmUserLimitQuery& users, const QString& name)
{
    for (int r = 1; r < users.MainGrid->RowCount(); ++r)
        for (int c = 0; c < users.MainGrid->ColCount(); ++c)
            if (users.MainGrid->Cells(c, r).trimmed() == name)
                return r;
    return 0;
}

// The operator standing on `row` of 用户权限设置 given `password` by its 密码 button.
inline void givePassword(NewcomerDriver& d, TfrmUserLimitQuery& users, int row, const QString& password)
{
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*users.MainGrid, 3, row));
    d.scripts.push_back([password](QDialog& dialog) {
        auto& pw = static_cast<TfrmUserPassWord&>(dialog);
        fill(pw.edtPassword, password);
        click(pw.btnOK);
    });
    click(users.TBToolbar1->widgetForAction(users.tbPassword));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
}

// 用户权限设置: the employee `name` made an operator with every right and `password`.
inline void makeOperator(NewcomerDriver& d, const QString& name, const QString& password)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_89"));
    auto* users = d.lastWindow<TfrmUserLimitQuery>();
    ASSERT_TRUE(users);
    const auto button = [users](QAction* a) { return users->TBToolbar1->widgetForAction(a); };
    d.scripts.push_back(pick(d, name));
    click(button(users->ToolItem(QStringLiteral("tbAdd"))));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    const int row = operatorRow(*users, name);
    ASSERT_GT(row, 0) << "the operator is listed";
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*users->MainGrid, 3, row));
    d.scripts.push_back([](QDialog& dialog) {
        auto& rights = static_cast<TfrmUserMightLimit&>(dialog);
        click(rights.bbAllSelect);
        click(rights.OK_Button);
    });
    click(button(users->ToolItem(QStringLiteral("tbEdit"))));
    ASSERT_NO_FATAL_FAILURE(givePassword(d, *users, row, password));
    users->parentWidget()->close();
}

// An operator received from the head office, listed in 用户权限设置 with the rights it came with,
// given its password at the shop.
inline void givePassword(NewcomerDriver& d, const QString& name, const QString& password)
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_89"));
    auto* users = d.lastWindow<TfrmUserLimitQuery>();
    ASSERT_TRUE(users);
    const int row = operatorRow(*users, name);
    ASSERT_GT(row, 0) << "the operator is listed";
    ASSERT_NO_FATAL_FAILURE(givePassword(d, *users, row, password));
    users->parentWidget()->close();
}

// 系统配置 from its menu item; null when it did not open.
inline TfrmSystemConfig* openSystemConfig(NewcomerDriver& d)
{
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_90")); }();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TfrmSystemConfig*>(w); c && c->isVisible())
            return c;
    return d.lastWindow<TfrmSystemConfig>();
}

// 门店请货分析 from its menu item, its conditions taken as they come; null when it did not open.
inline TfrmQueryShopAskAnaly* openShopAskAnalysis(NewcomerDriver& d)
{
    d.scripts.push_back([](QDialog& dialog) {
        auto* conditions = qobject_cast<TfrmFilterSelectShopAsk*>(&dialog);
        ASSERT_TRUE(conditions) << dialog.metaObject()->className();
        click(conditions->cmdEnsure);
    });
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_545")); }();
    EXPECT_TRUE(d.scripts.empty());
    return d.lastWindow<TfrmQueryShopAskAnaly>();
}

// A shop's request typed into 门店请货单 (the header names the shop and has no warehouse): one
// goods by its code and the quantity asked, saved, the bill closed.
inline void typeShopRequest(NewcomerDriver& d, const QString& shop, const QString& goods, const QString& quantity)
{
    d.main->activateWindow();
    QApplication::setActiveWindow(d.main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.main));
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_449"));
    auto* f = d.lastWindow<TfrmBillOrderForm>();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->BillType, 221);
    d.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    EXPECT_TRUE(f->stock_edit->isHidden());
    ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->Client_Edit, shop));
    TStringExGrid* g = f->MainGrid;
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(ordcol::Code), 1));
    d.keys(goods);
    d.key(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*g, g->GetColByColIndex(ordcol::Qty), 1));
    d.keys(quantity);
    d.key(Qt::Key_Tab);
    QWidget* save = nullptr;
    for (QObject* o : f->tbSave->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != f && !qobject_cast<QMenu*>(w))
            save = w;
    ASSERT_NO_FATAL_FAILURE(click(save));
    f->parentWidget()->close();
}

// A combo box moved by the arrow keys to the entry `text`.
inline void chooseByKeys(QComboBox* box, const QString& text)
{
    ASSERT_TRUE(box);
    const int index = box->findText(text, Qt::MatchContains);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setFocus();
    for (int guard = 0; box->currentIndex() != index && guard < 100; ++guard)
        QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentIndex(), index);
}

// 更换账套 with the windows closed: the set offered, the operator chosen on the password page by
// the arrow keys and his password typed.
inline void loginAs(NewcomerDriver& d, const QString& name, const QString& password)
{
    for (QMdiSubWindow* sub : d.main->MdiArea()->subWindowList())
        sub->close();
    d.scripts.push_back([name, password](QDialog& dialog) {
        auto& w = static_cast<TfrmLogin&>(dialog);
        QTest::keyClick(&w, Qt::Key_Return);
        ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage) << w.lblErrMsg->text().toStdString();
        click(w.btnNext);
        ASSERT_EQ(w.currentPage(), TfrmLogin::PasswordPage) << w.lblErrMsg->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(w.cbxUserList, name));
        fill(w.edtPassword, password);
        QTest::keyClick(w.edtPassword, Qt::Key_Return);
    });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_177"));
    // The wizard comes on the main window's timer, as at start-up.
    QTest::qWaitFor([&d] { return d.scripts.empty(); }, 20000);
    EXPECT_TRUE(d.scripts.empty()) << "the wizard did not come";
    d.scripts.clear();
}

// A field's text taken out by Backspace and the new text typed.
inline void retype(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    for (int guard = 0; !edit->text().isEmpty() && guard < 50; ++guard)
        QTest::keyClick(edit, Qt::Key_Backspace);
    typeKeys(edit, text);
}

// A sale at the till the menu item opens, in the set's defaults: the till shows the first
// customer and the warehouse that serves the till with nothing set up; one goods typed by its
// code with the price the till asks for it, `pay` between the goods and the money (a card, a
// split of the pay grid), then the money handed over typed into 收款 and Enter. What the till
// showed goes into the sale: the change of the change-due prompt and the saved bill.
struct TillSale {
    QString goods, price, received;
    std::function<void(TfrmBillPosRetail&)> pay;
    QString change;
    qint64 savedBill = 0;
};

inline void sellAtTheTill(NewcomerDriver& d, const char* item, TillSale& sale)
{
    d.scripts.push_back([&d, &sale](QDialog& dialog) {
        auto* f = qobject_cast<TfrmBillPosRetail*>(&dialog);
        ASSERT_TRUE(f) << dialog.metaObject()->className();
        QApplication::setActiveWindow(f);
        EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("张先生"));
        EXPECT_EQ(f->stock_edit->text(), QStringLiteral("主仓库"));
        // The goods has no retail price: the till asks for one.
        d.scripts.push_front([&sale](QDialog& box) {
            auto& in = static_cast<TfrmEditInputBox&>(box);
            fill(in.Edit1, sale.price);
            click(in.ok_button);
        });
        ASSERT_NO_FATAL_FAILURE(d.pickByCode(f->EditName, sale.goods));
        EXPECT_DOUBLE_EQ(f->lblFactSumTo->text().toDouble(), sale.price.toDouble());
        if (sale.pay)
            ASSERT_NO_FATAL_FAILURE(sale.pay(*f));
        d.scripts.push_front([&sale](QDialog& box) {
            auto& prompt = static_cast<TfrmBillRetailMoneyBox&>(box);
            sale.change = prompt.lblChange->text();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        retype(f->money_edit, sale.received);
        QTest::keyClick(f->money_edit, Qt::Key_Return);
        sale.savedBill = f->SavedBillID;
        f->close();
    });
    ASSERT_NO_FATAL_FAILURE(d.menu(item));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
}

// A query window's toolbar button of `item`, while it is shown.
inline QWidget* toolButton(TfrmBaseQueryForm& w, const char* item)
{
    QAction* a = w.ToolItem(QLatin1String(item));
    return a && a->isVisible() ? w.TBToolbar1->widgetForAction(a) : nullptr;
}

// 草稿单据: the draft of bill name `name` (the first listed when empty) posted by 批量过账 (its
// questions answered OK: the draft goes).
inline void postTheDraft(NewcomerDriver& d, const QString& name = QString())
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_24"));
    TfrmQueryDraftBill* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = d.lastWindow<TfrmQueryDraftBill>()) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->MainGrid->GetGridCell(1, 1).trimmed().isEmpty(); }));
    int row = name.isEmpty() ? 1 : 0;
    for (int r = 1; r < list->MainGrid->RowCount() && row == 0; ++r)
        if (list->MainGrid->GetGridCell(2, r) == name)
            row = r;
    ASSERT_GT(row, 0) << name.toStdString() << " is not among the drafts";
    ASSERT_NO_FATAL_FAILURE(d.clickCell(*list->MainGrid, 1, row));
    const int before = int(d.messages.size());
    ASSERT_NO_FATAL_FAILURE(click(toolButton(*list, "tbJob")));
    EXPECT_EQ(d.messages.mid(before).value(d.messages.size() - before - 1), QStringLiteral("批量过账成功,请再检查一下相关数据！"))
        << d.messages.mid(before).join(u'|').toStdString();
    list->parentWidget()->close();
}

// The stock the status report shows of a goods by its name; -1 when it is not listed.
inline double reportedStock(NewcomerDriver& d, const QString& name)
{
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_50")); }();
    TfrmQueryStockWare* report = d.lastWindow<TfrmQueryStockWare>();
    if (!report)
        return -1;
    double quantity = -1;
    for (const TStockStatusRow& r : StockStatusRows(*report))
        if (!r.IsClass && r.Cell(swName) == name)
            quantity = r.Quantity();
    report->parentWidget()->close();
    return quantity;
}

// 经营历程 opened from its menu item, its condition taken as offered; null (a failure recorded)
// when no journal opened.
inline TfrmQueryFareCourse* openTheJournal(NewcomerDriver& d)
{
    d.scripts.push_back([](QDialog& dlg) {
        auto* filter = qobject_cast<TfrmFilterFnostrum*>(&dlg);
        ASSERT_TRUE(filter) << dlg.metaObject()->className();
        click(filter->btnOk);
    });
    [&] { ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_27")); }();
    d.scripts.clear();
    return d.lastWindow<TfrmQueryFareCourse>();
}

// 零售业务结存 for today: the till's bills become a sales bill.
inline void settleTheTill(NewcomerDriver& d)
{
    d.scripts.push_back([](QDialog& dialog) { click(static_cast<TfrmSelectDateWindow&>(dialog).btnOK); });
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_170"));
    auto* settle = d.lastWindow<TfrmQueryRetailAfterMergeInvoice>();
    ASSERT_TRUE(settle);
    d.scripts.push_back([](QDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        click(buttons->button(QDialogButtonBox::Ok));
    });
    QToolBar* bar = settle->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    click(bar->widgetForAction(settle->tbCommit));
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_TRUE(d.messages.contains(QStringLiteral("结存成功，请到草稿或者经营历程中查看！"))) << d.messages.join(u'|').toStdString();
    settle->parentWidget()->close();
}

// A record dialog's picker field: its button clicked and the row showing `text` chosen.
inline void pickInField(NewcomerDriver& d, QDialog& dialog, const char* field, const QString& text)
{
    auto* edit = child<QLineEdit>(dialog, field);
    ASSERT_TRUE(edit) << field;
    QToolButton* button = edit->findChild<QToolButton*>();
    ASSERT_TRUE(button) << field;
    d.scripts.push_front(pick(d, text));
    click(button);
    EXPECT_EQ(edit->text(), text) << field;
}

// A partner added in 往来单位 by its name, code and kind; `stock` is its warehouse when not empty.
inline void addPartner(NewcomerDriver& d, const QString& name, const QString& code, const QString& kind, const QString& stock = QString())
{
    ASSERT_NO_FATAL_FAILURE(d.menu("menu_bz_470"));
    TfrmBasicInfo* partners = d.lastWindow<TfrmBasicInfo>();
    ASSERT_TRUE(partners);
    d.scripts.push_back(d.saveRecord({{"LongNameEdit", name}, {"CodeNameEdit", code}}, [&d, kind, stock](QDialog& dialog) {
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(child<QComboBox>(dialog, "cbxUnitType"), kind));
        if (!stock.isEmpty())
            ASSERT_NO_FATAL_FAILURE(pickInField(d, dialog, "StockEdit", stock));
    }));
    if (partners->FilledRows() > 0)
        d.scripts.push_back(d.cancel());
    d.clickTool(*partners, partners->tbAdd);
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_GT(rowWith(*partners, name), 0);
    partners->parentWidget()->close();
}

// 系统配置's 总部单位 chosen by its button.
inline void chooseTheHeadOffice(NewcomerDriver& d, const QString& name)
{
    TfrmSystemConfig* config = openSystemConfig(d);
    ASSERT_TRUE(config);
    for (int i = 0; i < config->ConBook->count(); ++i)
        if (config->ConBook->widget(i)->isAncestorOf(config->edtCenter))
            config->ConBook->setCurrentIndex(i);
    ASSERT_TRUE(config->edtCenter->isVisible());
    QPushButton* button = nullptr;
    const QRect field = config->edtCenter->geometry();
    for (QPushButton* b : config->edtCenter->parentWidget()->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("…") && b->geometry().top() < field.bottom() && b->geometry().bottom() > field.top())
            button = b;
    ASSERT_TRUE(button);
    d.scripts.push_back(pick(d, name));
    click(button);
    EXPECT_TRUE(d.scripts.empty());
    d.scripts.clear();
    EXPECT_EQ(config->edtCenter->text(), name);
    click(config->OK_Button);
}

} // namespace newcomer
