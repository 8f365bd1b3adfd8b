// The till by keyboard: the toolbar items and the "其它配置" menu, the form's keys (seen before
// the focused box), the two styles of letter commands, the shortcut list, the screen lock,
// the return opened over the till and the shutdown.
#include "retail/till/uBill_PosRetail.h"

#include "bills/framework/BillOpener.h"
#include "bills/framework/BillRelatedReports.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseForm.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/lookup/BillTypes.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/util/NumberUtils.h"
#include "masterdata/cards/MemberInputBox.h"
#include "devices/uPosPrinter.h"
#include "devices/uSetupElectronicScale.h"
#include "retail/till/uEditRetailConfigDlg.h"
#include "retail/till/RetailTill.h"
#include "retail/till/uMemoMessageDlg.h"
#include "controls/print/PrintMenu.h"

#include <QApplication>
#include <algorithm>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace tillkeys {

// The function lives in a local static, created on first use, so it can be installed at any point
// of start-up. It is returned by reference because InstallTillScreenLock assigns to it.
std::function<bool()>& screenLock()
{
    static std::function<bool()> confirm;
    return confirm;
}

bool ask(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myokcancel"), answer);
    return answer == QLatin1String("myok");
}

// The null test comes first, so callers may pass a box that was never created. isVisible is also
// false when a parent of the box is hidden.
bool canFocus(QWidget* w) { return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus; }

// Does nothing if the box cannot take the focus. The key commands that use it still count the key
// as handled, so it does not end up as text elsewhere.
void focusBox(QWidget* w)
{
    if (canFocus(w))
        w->setFocus();
}

} // namespace tillkeys

// Replaces whatever was installed before. Installing an empty function turns the lock command into
// a no-op, as tbLockWorkStationClick tests for it.
void InstallTillScreenLock(std::function<bool()> confirmPassword) { tillkeys::screenLock() = std::move(confirmPassword); }

// The widgets have the dialog as parent and go with it, so the dialog itself may live on the
// caller's stack, as in ShowPosShortcutKeys.
TfrmMemoMessageDlg::TfrmMemoMessageDlg(const QStringList& lines, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMemoMessageDlg"));
    setWindowTitle(QStringLiteral("零售快捷键一览"));
    auto* root = new QVBoxLayout(this);
    mMemo = new QPlainTextEdit(this);
    mMemo->setObjectName(QStringLiteral("mMemo"));
    mMemo->setReadOnly(true);
    mMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // The print framework names a box's field after the caption just left of it.
    auto* memoRow = new QHBoxLayout;
    memoRow->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("快捷键"), this);
    caption->setObjectName(QStringLiteral("lblMemo"));
    memoRow->addWidget(caption, 0, Qt::AlignVCenter);
    memoRow->addWidget(mMemo, 1);
    root->addLayout(memoRow);
    auto* buttons = new QHBoxLayout;
    PrintButton1 = new TPrintButton(this);
    PrintButton1->setText(QStringLiteral("打印(F12)"));
    PrintButton1->setObjectName(QStringLiteral("PrintButton1"));
    bbExit = new QPushButton(QStringLiteral("退出(ESC)"), this);
    bbExit->setObjectName(QStringLiteral("bbExit"));
    buttons->addStretch();
    buttons->addWidget(PrintButton1);
    buttons->addWidget(bbExit);
    root->addLayout(buttons);
    connect(bbExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Both keys go through click(), so they follow the same path as the mouse and do nothing while the
// button is disabled.
void TfrmMemoMessageDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        bbExit->click();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        PrintButton1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Display text only: the bindings are in HandleTillKey and HandleLetterShortcut, and a change
// there has to be repeated here. Letters such as W or Z have no command of their own; they work
// only if a caption in the payment grid begins with that letter in pinyin.
QStringList TfrmBillPosRetail::PosShortcutLines()
{
    return {QStringLiteral("退出零售单       ESC"),       QStringLiteral("快捷键一览表     F1"),     QStringLiteral("扫描条码         F2"),
            QStringLiteral("字母快捷键开关   F3"),        QStringLiteral("会员卡折扣       F4"),     QStringLiteral("储值卡消费       F5"),
            QStringLiteral("促销             F6"),        QStringLiteral("提取挂单         F7"),     QStringLiteral("挂单             F8"),
            QStringLiteral("新单             F9"),        QStringLiteral("结账             F10"),    QStringLiteral("钱箱             F11"),
            QStringLiteral("端口打印         F12"),       QStringLiteral("修改数量         ←"),      QStringLiteral("修改单价         →"),
            QStringLiteral("修改折扣         Y"),         QStringLiteral("结账             +"),      QStringLiteral("整单数量倍增     大写B"),
            QStringLiteral("储值卡           大写C"),     QStringLiteral("删除行           大写D"),  QStringLiteral("修改行备注       大写H"),
            QStringLiteral("摘要说明         大写I"),     QStringLiteral("建设银行         大写J"),  QStringLiteral("整单折扣         大写K"),
            QStringLiteral("联盟支付         大写L"),     QStringLiteral("抹零优惠         大写M"),  QStringLiteral("商品赠送         大写N"),
            QStringLiteral("读取直连电子称   大写O"),     QStringLiteral("零售单打印       大写P或Print"), QStringLiteral("调零售单         大写V"),
            QStringLiteral("联盟退款         大写R"),     QStringLiteral("锁屏             大写S"),  QStringLiteral("零售退货单       大写T"),
            QStringLiteral("商品多单位       大写U"),     QStringLiteral("微信支付         大写W"),  QStringLiteral("支付宝支付       大写Z"),
            QStringLiteral("修改购买单位     ALT+A"),     QStringLiteral("修改营业员       ALT+Z"),  QStringLiteral("切换自动打印     ALT+Q"),
            QStringLiteral("取消密码卡权限   ALT+W"),     QStringLiteral("修改会员卡密码   ALT+S"),  QStringLiteral("最小化零售窗口   WIN+D"),
            QStringLiteral("恢复最小化窗口   WIN+D"),     QStringLiteral("关机             ALT+X")};
}

// The settings are read again only when the dialog reports a change by returning true; without the
// right the dialog is not opened.
void TfrmBillPosRetail::tbRetailSetupClick()
{
    if (CheckRight(410, 1, true) && ShowRetailConfig())
        ReadRetailSettings();
}

// Creates the toolbar buttons and the menu items in the order in which they appear. tbNewBill,
// tbExitBill, tbPrint and MainGrid are used but not created here, so they have to exist before
// this runs or before their command is used.
void TfrmBillPosRetail::buildCommands(QBoxLayout* tools, QBoxLayout* root)
{
    const auto button = [this, tools](const char* name, const QString& text) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        // Without a focus policy, a click on a toolbar button leaves the cursor in the entry box
        // the cashier was using.
        b->setFocusPolicy(Qt::NoFocus);
        tools->addWidget(b);
        return b;
    };
    tbOpen = button("tbOpen", QStringLiteral("提单(F7)"));
    tbHangUp = button("tbHangUp", QStringLiteral("挂单(F8)"));
    tbGiveLargess = button("tbGiveLargess", QStringLiteral("促销(F6)"));
    tbRetailSetup = button("tbRetailSetup", QStringLiteral("零售配置"));
    TBSubmenuItem1 = button("TBSubmenuItem1", QStringLiteral("其它配置"));
    // The button has no action of its own: a press opens the menu at once.
    TBSubmenuItem1->setPopupMode(QToolButton::InstantPopup);
    OtherMenu = new QMenu(TBSubmenuItem1);
    // The till is the context object of each connection, so the connections end with it and the
    // captured pointer is not used afterwards.
    const auto item = [this](const char* name, const QString& text, auto run) {
        QAction* a = OtherMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    tbDel = item("tbDel", QStringLiteral("删除行　　　　 D"), [this] { ClearBillOrDeleteRow(false); });
    tbiCancelRightCardPassword =
        item("tbiCancelRightCardPassword", QStringLiteral("取消密码卡权限 ALT+W"), [this] { tbiCancelRightCardPasswordClick(); });
    // Tag 104 is looked up in kSourceKinds and stands there as an order source of kind "SHB".
    tbInputOrderBill = item("tbInputOrderBill", QStringLiteral("调处方单"), [this] { tbInputOrderBillClick(104); });
    tbInputBill = item("tbInputBill", QStringLiteral("调零售单(V)"), [this] { tbInputBillClick(); });
    // Prescriptions are the pharmacy profiles' own.
    const QString& profile = AppInfo().IndustryCode;
    // For other profiles the item is still created and only hidden, so code that reads its caption
    // or state needs no null test.
    tbInputOrderBill->setVisible(profile == QLatin1String("YY") || profile == QLatin1String("YX"));
    tbBillQtyDouble = item("tbBillQtyDouble", QStringLiteral("整单数量倍增(B)"), [this] { tbBillQtyDoubleClick(); });
    tbChangeAutoPrint = item("tbChangeAutoPrint", QStringLiteral("切换自动打印　 ALT+Q"), [this] { tbChangeAutoPrintClick(); });
    ClassGroupSort = item("ClassGroupSort", QStringLiteral("商品分组排序"), [this] { ClassGroupSortClick(); });
    tbCreateElecBarFile = item("tbCreateElecBarFile", QStringLiteral("电子秤商品库"), [this] { tbCreateElecBarFileClick(); });
    tbSetElectronicScale = item("tbSetElectronicScale", QStringLiteral("设置直连电子称"), [] { ShowScaleSetup(); });
    tbElectronicScale = item("tbElectronicScale", QStringLiteral("读取直连电子称(O)"), [this] { tbElectronicScaleClick(); });
    tbShortCutView = item("tbShortCutView", QStringLiteral("零售快捷键一览"), [this] { ShowPosShortcutKeys(); });
    tbSetup = item("tbSetup", QStringLiteral("自定义列配置"), [this] { MainGrid->ShowColCustom(); });
    tbiShotDown = item("tbiShotDown", QStringLiteral("关机　　　　ALT+X"), [this] { tbiShotDownClick(); });
    tbHelp = item("tbHelp", QStringLiteral("帮助"), [this] { ShowWindowHelp(windowTitle()); });
    TBSubmenuItem1->setMenu(OtherMenu);
    tbLockWorkStation = button("tbLockWorkStation", QStringLiteral("锁屏(S)"));
    tbExit = button("tbExit", QStringLiteral("退出(Esc)"));
    connect(tbOpen, &QToolButton::clicked, this, [this] { tbOpenClick(); });
    connect(tbHangUp, &QToolButton::clicked, this, [this] { tbHangUpClick(); });
    connect(tbGiveLargess, &QToolButton::clicked, this, [this] { ApplyTimePromotionGifts(); });
    connect(tbRetailSetup, &QToolButton::clicked, this, [this] { tbRetailSetupClick(); });
    connect(tbLockWorkStation, &QToolButton::clicked, this, [this] { tbLockWorkStationClick(); });
    connect(tbExit, &QToolButton::clicked, this, [this] { close(); });
    connect(tbExitBill, &QToolButton::clicked, this, [this] { tbExitBillClick(); });
    tbNewBill->setText(QStringLiteral("新单(F9)"));
    tbExitBill->setText(QStringLiteral("退货单(T)"));
    tbPrint->setText(QStringLiteral("打印(P)"));
}

// The goods grid's row menu and the shortcut bar under the grid.
void TfrmBillPosRetail::buildRowMenu(QBoxLayout* root)
{
    // SetupReportMenus appends to this menu, so it must not run before this method.
    GridPopupMenu = new QMenu(this);
    const auto rowItem = [this](const char* name, const QString& text, auto run) {
        QAction* a = GridPopupMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    mDeleteRow = rowItem("mDeleteRow", QStringLiteral("删除当前行"), [this] { mDeleteRowClick(); });
    mEditRowData = rowItem("mEditRowData", QStringLiteral("修改当前行"), [this] { mEditRowDataClick(); });
    nSetGiveWare = rowItem("nSetGiveWare", QStringLiteral("设置为赠品(N)"), [this] { nSetGiveWareClick(); });
    mnOrderNo = rowItem("mnOrderNo", QStringLiteral("商品序列号"), [this] { mnOrderNoClick(); });
    mnOrderNo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    nMenuWareInfo = rowItem("nMenuWareInfo", QStringLiteral("查商品信息"), [this] { nMenuWareInfoClick(); });
    mEditRowMemo = rowItem("mEditRowMemo", QStringLiteral("修改行备注(H)"), [this] { mEditRowMemoClick(); });
    nBillMemoField = rowItem("nBillMemoField", QStringLiteral("自定义字段"), [this] { nBillMemoFieldClick(); });
    // A row the grid moves takes its record along; the rows between shift as the grid's do.
    MainGrid->OnRowMoved = [this](QObject*, int from, int to) {
        // Row 0 is the heading and has no goods record to move. Both ends must lie within Rows, or
        // the rotation would run past the vector.
        if (from < 1 || to < 1 || size_t(std::max(from, to)) >= Rows.size() || from == to)
            return;
        // With A, B, C in rows 2 to 4, moving 2 to 4 gives B, C, A and moving 4 to 2 gives C, A,
        // B. Swapping the two ends instead would leave the records of the rows between them on the
        // wrong lines.
        if (from < to)
            std::rotate(Rows.begin() + from, Rows.begin() + from + 1, Rows.begin() + to + 1);
        else
            std::rotate(Rows.begin() + to, Rows.begin() + from, Rows.begin() + from + 1);
    };
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // GridPopupMenuPopup runs before the menu is shown, so its entries can be brought in line with
    // the current row. The position arrives in grid coordinates and exec wants screen coordinates.
    connect(MainGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        GridPopupMenuPopup();
        GridPopupMenu->exec(MainGrid->mapToGlobal(at));
    });

    auto* shortcut = new QHBoxLayout;
    lblShortPlus = new QLabel(QStringLiteral("快捷键一览表(F1)   零售单打印(P)  修改数量(←)   修改单价(→)  修改折扣(Y)  结账(F10或 +)  整单数量倍增(B)  "
                                             "读取直连电子称(O)  零售退货单(T)   快捷键开关(F3)   退出(ESC)  锁屏(S)"),
                              this);
    lblShortPlus->setObjectName(QStringLiteral("lblShortPlus"));
    lblShortPlus->setToolTip(QStringLiteral("单击查看所有快捷键详情"));
    // QLabel has no clicked signal, so the mouse press has to be caught in the till's event
    // filter; the property marks this label for it.
    lblShortPlus->setProperty("tillShortcutList", true);
    lblShortPlus->installEventFilter(this);
    cbxIsShortLetter = new QComboBox(this);
    cbxIsShortLetter->setObjectName(QStringLiteral("cbxIsShortLetter"));
    cbxIsShortLetter->addItems({QStringLiteral("启动大写字母快捷键"), QStringLiteral("启动Ctrl+小写字母键")});
    // Keeps the keyboard in the entry boxes; F3 switches the style without the box having the
    // focus.
    cbxIsShortLetter->setFocusPolicy(Qt::NoFocus);
    const int style = ReadClientIni(QStringLiteral("POS_IsShortLetter"), QStringLiteral("1"), QStringLiteral("RetailConfig")).toInt();
    // Only a stored 0 selects the capital-letter style, and text that is not a number also reads
    // as 0. Every other number, and a missing setting, gives the Ctrl style.
    cbxIsShortLetter->setCurrentIndex(style == 0 ? 0 : 1);
    shortcut->addWidget(lblShortPlus, 1);
    shortcut->addWidget(cbxIsShortLetter);
    root->addLayout(shortcut);
}

// With option 139 the goods grid's menu carries the reports about the current goods, once.
void TfrmBillPosRetail::SetupReportMenus()
{
    // While the option is off nothing is remembered, so a later call can still add the reports
    // once it is on.
    if (m_reportsAdded || !SysOption(139))
        return;
    // Set before the menu is built, so an empty report list also counts as done and is not built
    // again.
    m_reportsAdded = true;
    QMenu* reports = ycb::bills::BuildRelatedReportMenu(GridPopupMenu, ycb::bills::RelatedMenu::Ware, OpenedBillType, [this] {
        ycb::bills::RelatedReportTarget t;
        t.billType = BillType;
        const int row = MainGrid->Row();
        // The row is read when the target is asked for, not when the menu is built. On an empty
        // row the goods fields stay unset, while bill type, stock and client are still passed.
        if (row > 0 && size_t(row) < Rows.size() && !Rows[size_t(row)].SelfID.isEmpty()) {
            t.id = Rows[size_t(row)].SelfID;
            t.wareCode = cell(1, row);
            t.wareName = cell(2, row);
        }
        t.stockId = StockID;
        t.clientId = ClientID;
        return t;
    });
    // Leaves before the separator, so the menu does not end in a line with nothing under it.
    if (reports->isEmpty())
        return;
    GridPopupMenu->addSeparator();
    for (QAction* a : reports->actions()) {
        // 通用单据统计 names the bill's own statistics.
        if (a->text() == QStringLiteral("通用单据统计"))
            a->setText(ycb::GetBillTypeName(OpenedBillType) + QStringLiteral("统计"));
        // The entries go straight into the grid menu, not into a submenu. QMenu::addAction takes
        // no ownership of an existing action, so the reports menu has to live on alongside.
        GridPopupMenu->addAction(a);
    }
}

// Returns whether the key has been dealt with. True covers a box already open, the right password
// and a wrong one; false means no row with a quantity, or a cancelled or empty input, and lets the
// key go on to the focused box.
bool TfrmBillPosRetail::PricePermission()
{
    if (EditPrice->isEnabled()) {
        EditPrice->setFocus();
        return true;
    }
    const int row = MainGrid->Row();
    if (row <= 0 || cell(17, row).trimmed().isEmpty())
        return false;
    QString text;
    if (!ycb::members::ShowMemberInputBox(3, 3, QStringLiteral("单价权限密码"), QStringLiteral("请输："), text) || text.isEmpty())
        return false;
    // A wrong password says nothing and leaves the box shut.
    if (text == GetSysParam(QStringLiteral("RightCardForPricePassWord"), QString())) {
        // Nothing in this method closes the box again; while it stays enabled, further calls only
        // move the focus there.
        EditPrice->setEnabled(true);
        EditPrice->setFocus();
    }
    return true;
}

// Returns true when the key is used up and false when the focused box should get it. Fixed keys
// are tried first, then Alt combinations, then the letters in the selected style; a break in the
// switch passes the key on to the later stages.
bool TfrmBillPosRetail::HandleTillKey(const QKeyEvent& e)
{
    using tillkeys::focusBox;
    const int key = e.key();
    // The keypad flag is masked out, because ctrl, alt and plain are exact comparisons. Otherwise
    // Ctrl with the keypad plus would not count as Ctrl alone; the flag is read separately into
    // keypad.
    const Qt::KeyboardModifiers mods = e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = mods == Qt::ControlModifier, alt = mods == Qt::AltModifier, plain = mods == Qt::NoModifier;
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    QWidget* focus = QApplication::focusWidget();
    // While a cell is being edited the focus is on an editor inside the grid, not on the grid
    // itself, hence both tests.
    const bool inPay = focus && (focus == MultiPayGrid || MultiPayGrid->isAncestorOf(focus));
    const auto stepGoods = [this](int by) {
        // Stops at the first and last goods row: with 10 grid rows, down from row 9 stays on 9.
        // The inner max keeps the upper bound at 1 or more, as std::clamp requires it not to lie
        // below the lower one.
        const int row = std::clamp(MainGrid->Row() + by, 1, std::max(1, MainGrid->RowCount() - 1));
        MainGrid->SetRow(row);
        LoadRowIntoEntryBoxes(row);
    };
    const auto stepPay = [this](int by) {
        const int row = MultiPayGrid->Row() + by;
        // A step past either end keeps the current row, but the payment grid still receives the
        // focus below.
        if (row >= 1 && row < MultiPayGrid->RowCount()) {
            MultiPayGrid->SetRow(row);
            MultiPayGrid->SetCol(1);
        }
        MultiPayGrid->setFocus();
    };
    const auto stepQuantity = [this](double by) {
        const int row = MainGrid->Row();
        if (row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty() || MainGrid->ReadOnly())
            return;
        const double q = num(17, row) + by;
        // A step that would end below 1 is refused, not rounded up: 2.5 goes to 1.5, and the next
        // step down does nothing.
        if (q < 1)
            return;
        setCell(17, row, RoundByKindText(1, q));
        // The row is recalculated before it is loaded into the entry boxes, so they show the new
        // amounts and not the old ones.
        RecalcRetailRow(row, false);
        LoadRowIntoEntryBoxes(row);
    };
    switch (key) {
    case Qt::Key_Up:
        // Arrows with a modifier are left to the focused box, for instance to extend a selection.
        if (!plain)
            break;
        inPay ? stepPay(-1) : stepGoods(-1);
        return true;
    case Qt::Key_Down:
        if (!plain)
            break;
        inPay ? stepPay(1) : stepGoods(1);
        return true;
    case Qt::Key_F1:
        if (ctrl)
            tbExitBillClick();
        else
            ShowPosShortcutKeys();
        return true;
    case Qt::Key_F2:
        if (ctrl)
            return PricePermission();
        focusBox(EditName);
        return true;
    case Qt::Key_Right:
        // With option 112 on, this comes before the Ctrl test, so Right asks for the price
        // permission with or without Ctrl. When that returns false the key still moves the cursor
        // in the box.
        if (SysOption(112))
            return PricePermission();
        if (ctrl) {
            focusBox(EditPrice);
            return true;
        }
        break;
    case Qt::Key_Left:
        if (ctrl) {
            focusBox(EditQuantity);
            return true;
        }
        break;
    case Qt::Key_Plus:
        // The keypad test must come first: Ctrl with the keypad plus raises the quantity, Ctrl
        // with the other plus saves the bill.
        if (ctrl && keypad) {
            stepQuantity(1);
            return true;
        }
        if (ctrl) {
            tbSaveClick();
            return true;
        }
        break;
    // Many layouts type plus as Shift and the equals key. Ctrl with Shift does not count as ctrl
    // here, so the equals key is bound to saving as well.
    case Qt::Key_Equal:
        if (ctrl) {
            tbSaveClick();
            return true;
        }
        break;
    case Qt::Key_Minus:
        if (ctrl && keypad) {
            stepQuantity(-1);
            return true;
        }
        break;
    case Qt::Key_Delete:
        // Without Ctrl the key keeps its usual meaning and deletes text in the focused box.
        if (ctrl) {
            ClearBillOrDeleteRow(false);
            return true;
        }
        break;
    case Qt::Key_F3: cbxIsShortLetter->setCurrentIndex(cbxIsShortLetter->currentIndex() == 0 ? 1 : 0); return true;
    case Qt::Key_F4: tbDiscountCardClick(false); return true;
    case Qt::Key_F5: tbDiscountCardClick(true); return true;
    case Qt::Key_F6: ApplyTimePromotionGifts(); return true;
    // F7, F8 and F10 press the toolbar button, so they do nothing while it is disabled. The key is
    // used up either way.
    case Qt::Key_F7: tbOpen->click(); return true;
    case Qt::Key_F8: tbHangUp->click(); return true;
    case Qt::Key_F9: ClearBillOrDeleteRow(true); return true;
    case Qt::Key_F10: tbSave->click(); return true;
    case Qt::Key_F11: tbCashBoxClick(); return true;
    case Qt::Key_F12: nPostPrintClick(); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Print: tbPrintClick(); return true;
    default: break;
    }
    // Tested before the letter style, so these work in both styles. Alt must be the only modifier,
    // and an Alt letter not listed here returns false further down.
    if (alt) {
        switch (key) {
        case Qt::Key_Z: focusBox(person_edit); return true;
        case Qt::Key_A: focusBox(Client_Edit); return true;
        case Qt::Key_K: focusBox(stock_edit); return true;
        case Qt::Key_S: tbiAlterMemberPasswordClick(); return true;
        case Qt::Key_W: tbiCancelRightCardPasswordClick(); return true;
        case Qt::Key_X: tbiShotDownClick(); return true;
        case Qt::Key_Q: tbChangeAutoPrintClick(); return true;
        default: break;
        }
    }
    // In this style plain letters, capitals included, remain text. Ctrl with Shift is not taken
    // either, as ctrl means Ctrl alone.
    if (cbxIsShortLetter->currentIndex() == 1)
        return ctrl && HandleLetterShortcut(key, true);
    // The upper-case style: a typed capital is a command, never text.
    const QString typed = e.text();
    // Tests the typed text, because the key code is the same for d and D. A capital from Caps Lock
    // therefore works like one typed with Shift, while lower-case letters go to the box.
    if ((plain || mods == Qt::ShiftModifier) && typed.size() == 1 && typed[0] >= QLatin1Char('A') && typed[0] <= QLatin1Char('Z')) {
        // The result is ignored: a capital without a command is swallowed too. The character code
        // can stand in for the key, as Qt's key codes for A to Z equal the ASCII ones (D is 68 in
        // both).
        HandleLetterShortcut(typed[0].unicode(), true);
        return true;
    }
    return false;
}

// Looks for the letter among the payment captions first and then among the fixed commands. The
// ctrl argument only says that the shortcut style is active; both branches of HandleTillKey pass
// true.
bool TfrmBillPosRetail::HandleLetterShortcut(int key, bool ctrl)
{
    using tillkeys::focusBox;
    if (!ctrl || key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    const QChar letter = QChar(key);
    bool paid = false;
    // The loop does not stop at a match, so if several captions begin with the same letter the
    // selection ends on the last of them.
    for (int r = 1; r < MultiPayGrid->RowCount(); ++r) {
        const QString caption = MultiPayGrid->Cells(0, r).trimmed();
        if (caption.isEmpty() || ycb::GetPinYinCode(caption).left(1).toUpper() != letter)
            continue;
        paid = true;
        // L starts the payment itself, where other letters only put the cursor on the amount of
        // their row.
        if (key == Qt::Key_L) {
            tbBstPayClick();
        } else {
            MultiPayGrid->SetRow(r);
            MultiPayGrid->SetCol(1);
            MultiPayGrid->setFocus();
        }
    }
    // Runs even when a payment row matched. A new way of paying whose caption begins with one of
    // these letters would therefore trigger the command too, so check this list when adding one.
    switch (key) {
    case Qt::Key_B: tbBillQtyDoubleClick(); break;
    case Qt::Key_D: ClearBillOrDeleteRow(false); break;
    case Qt::Key_H: mEditRowMemoClick(); break;
    case Qt::Key_I: focusBox(comment_edit); break;
    case Qt::Key_K: focusBox(edt_DefDiscount); break;
    case Qt::Key_M: focusBox(edtRasureChiao); break;
    case Qt::Key_N: nSetGiveWareClick(); break;
    case Qt::Key_O:
        if (tbElectronicScale->isEnabled())
            tbElectronicScale->trigger();
        break;
    case Qt::Key_P: tbPrintClick(); break;
    case Qt::Key_R: tbBstRefundClick(); break;
    case Qt::Key_S: tbLockWorkStationClick(); break;
    case Qt::Key_T: tbExitBillClick(); break;
    case Qt::Key_U: SelectRowUnit(); break;
    case Qt::Key_V:
        if (tbInputBill->isEnabled())
            tbInputBill->trigger();
        break;
    case Qt::Key_Y: DiscountPermission(); break;
    // A letter of no command and no way of paying is the field's own (Ctrl+A selects its text).
    default: return paid;
    }
    return true;
}

void TfrmBillPosRetail::tbExitBillClick()
{
    // Ctrl+F1 and the letter T call this directly and not through the button, so visibility and
    // bill type are tested here. On a return till (118) nothing happens, so returns cannot be
    // stacked on returns.
    if (!tbExitBill->isVisible() || BillType != 117)
        return;
    // A second till on top of this one; this bill stays as it is underneath.
    ycb::bills::OpenBillForEdit(this, 118, 0);
}

void TfrmBillPosRetail::tbLockWorkStationClick()
{
    const std::function<bool()>& confirm = tillkeys::screenLock();
    // Calling an empty std::function would throw, so without an installed check the command does
    // nothing.
    if (!confirm)
        return;
    // Asks again until the check returns true, so cancelling does not get past the lock. The
    // installed function has to wait for the user itself, otherwise this loop would spin.
    while (!confirm()) {
    }
}

void TfrmBillPosRetail::tbiShotDownClick()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("是否真的关闭本计算机,请确认！"), QStringLiteral("myokcancel"), answer);
    // Any other answer, including one left empty by closing the message, keeps the computer
    // running.
    if (answer == QLatin1String("myok"))
        ShutdownWindows();
}

void TfrmBillPosRetail::ShowPosShortcutKeys()
{
    TfrmMemoMessageDlg dialog(PosShortcutLines(), this);
    ExecModal(dialog);
}
