/*
 * Holds the modal dialogs that ask for goods conditions, a margin range, a customer with goods,
 * and a tracked price, plus helpers for reading an import workbook. Each dialog has a free
 * function that builds it on the stack, fills it, runs it through ExecModal and reads the controls
 * back. The dialog's Confirmed flag, set only by its OK path, becomes the result. For an import,
 * AskImportWorkbook delivers the rows, ImportCell takes a cell by its heading and FindImportGoods
 * turns the goods' codes or name into an ID.
 */
#include "queries/prices/PriceDialogs.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/XlsxSheet.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QLineEdit* priceDialogEdit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // A maxLength of 0 keeps Qt's own default limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QPushButton* priceDialogButton(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so Enter in an edit could press one. Turning
    // that off leaves Enter to the focus handling of these dialogs.
    b->setAutoDefault(false);
    return b;
}

void priceDialogSay(const QString& caption, const QString& text, const QString& icon = QString())
{
    // The form has one button, so the answer is not looked at.
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// One pick of `kind` into `edit`; the chosen SelfID, or empty when nothing was chosen.
QString pickInto(QLineEdit* edit, QChar kind, QChar mode, const QString& text, quint16 flags, int filter = 0)
{
    // The list is limited to the login company. When the pick is cancelled or empty, the edit
    // keeps its text and the caller gets an empty ID, which callers take as "keep the ID you
    // have".
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, mode, text, QStringLiteral("00000"), QString(), 0, flags, picks, filter, QString(), QString(),
                     QString(), GetCompanyID())
        || picks.isEmpty())
        return {};
    edit->setText(picks.first().LongName);
    return picks.first().SelfID;
}

// Enter or Down to the next control, Up to the previous one along `order`.
bool moveAlong(const QList<QWidget*>& order, QObject* watched, QKeyEvent* key)
{
    // A watched object that is not in the list, or is no widget at all, gives -1; the key is then
    // left to the caller. Past this test the list has at least one entry, so the modulo below
    // never divides by zero.
    const int at = int(order.indexOf(qobject_cast<QWidget*>(watched)));
    if (at < 0)
        return false;
    if (key->key() == Qt::Key_Up) {
        // Both directions wrap round. With ten controls, Up from index 0 goes to 9, and Down from
        // 9 goes to (9 + 1) % 10 = 0.
        order.value(at > 0 ? at - 1 : int(order.size()) - 1)->setFocus();
        return true;
    }
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        order.value((at + 1) % int(order.size()))->setFocus();
        return true;
    }
    return false;
}

} // namespace

// ---- 商品选择条件 ---------------------------------------------------------------------------------

TfrmSelecWareCondition::TfrmSelecWareCondition(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSelecWareCondition"));
    Edit1 = priceDialogEdit(this, "Edit1", 26);
    Edit3 = priceDialogEdit(this, "Edit3", 38);
    Edit5 = priceDialogEdit(this, "Edit5", 12);
    Edit4 = priceDialogEdit(this, "Edit4", 12);
    Edit8 = priceDialogEdit(this, "Edit8", 8);
    Edit6 = priceDialogEdit(this, "Edit6", 8);
    Edit7 = priceDialogEdit(this, "Edit7", 66);
    Edit9 = priceDialogEdit(this, "Edit9", 66);
    ok_btn = priceDialogButton(this, QStringLiteral("确定"), "ok_btn");
    cancel_btn = priceDialogButton(this, QStringLiteral("取消"), "cancel_btn");
    auto* form = new QFormLayout;
    const std::pair<const char*, QLineEdit*> rows[] = {{"商品编号：", Edit1}, {"商品全名：", Edit3}, {"规格：", Edit5},
                                                       {"型号：", Edit4},    {"单位：", Edit8},    {"产地：", Edit6},
                                                       {"供货信息：", Edit7}, {"用户备注：", Edit9}};
    for (const auto& [label, edit] : rows)
        form->addRow(QString::fromUtf8(label), edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_btn);
    buttons->addWidget(cancel_btn);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("请输入查询条件：（默认全部）"), this));
    top->addLayout(form);
    top->addLayout(buttons);
    // Every control that takes part in the key handling needs the filter, the two buttons
    // included; a new edit must be added here and to the list in eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit6), static_cast<QWidget*>(Edit8),
                       static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Edit9), static_cast<QWidget*>(ok_btn),
                       static_cast<QWidget*>(cancel_btn)})
        w->installEventFilter(this);
    // The choice is confirmed by a second question. Any answer but myok leaves the dialog open
    // with its entries, and Confirmed stays false.
    connect(ok_btn, &QPushButton::clicked, this, [this] {
        QString answer;
        ShowMessageForm(QStringLiteral("确定"), QStringLiteral("按此条件进行吗？"), QStringLiteral("myokcancel"), answer);
        if (answer == QLatin1String("myok")) {
            Confirmed = true;
            accept();
        }
    });
    connect(cancel_btn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmSelecWareCondition::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is handled before the focus keys and works from any filtered control; it closes
        // without setting Confirmed.
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // On the buttons Enter presses them; Down and Up walk on.
        const bool onButton = watched == ok_btn || watched == cancel_btn;
        // Enter on a button is kept from moveAlong, which would otherwise consume it and only move
        // the focus. The key then goes on to the base filter.
        if (!(onButton && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            && moveAlong({Edit1, Edit5, Edit3, Edit4, Edit6, Edit8, Edit7, Edit9, ok_btn, cancel_btn}, watched, key))
            return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool SelectWareCondition(const QString& caption, TWareConditions& c)
{
    TfrmSelecWareCondition dlg;
    dlg.setWindowTitle(caption);
    // Centres the dialog vertically, 10 pixels low, and leaves its x alone. On a screen 1080 high
    // with a size hint of 400 the top is (1080 - 400) / 2 + 10 = 350.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dlg.move(dlg.x(), (screen->geometry().height() - dlg.sizeHint().height()) / 2 + 10);
    dlg.Edit1->setFocus();
    ExecModal(dlg);
    // The values go in by position: code, specification, name, model, origin, unit, supply
    // information, remark. The order must match TWareConditions and is not that of the rows on
    // screen. c is overwritten after a cancel too, so callers must go by the result.
    c = {dlg.Edit1->text(), dlg.Edit5->text(), dlg.Edit3->text(), dlg.Edit4->text(),
         dlg.Edit6->text(), dlg.Edit8->text(), dlg.Edit7->text(), dlg.Edit9->text()};
    return dlg.Confirmed;
}

// ---- 毛利查询 -------------------------------------------------------------------------------------

TfrmFilterGainQueryFrom::TfrmFilterGainQueryFrom(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterGainQueryFrom"));
    setWindowTitle(QStringLiteral("毛利查询"));
    auto* kinds = new QGroupBox(QStringLiteral("毛利种类"), this);
    rbRetail = new QRadioButton(QStringLiteral("零售毛利率"), kinds);
    rbRetail->setChecked(true);
    rbWholesale = new QRadioButton(QStringLiteral("批发毛利率"), kinds);
    auto* kl = new QHBoxLayout(kinds);
    kl->addWidget(rbRetail);
    kl->addWidget(rbWholesale);
    auto* range = new QGroupBox(QStringLiteral("毛利范围"), this);
    edtMinProfit = priceDialogEdit(range, "edtMinProfit");
    // The preset range of -10000 to 10000 is wide enough that confirming it unchanged is accepted.
    edtMinProfit->setText(QStringLiteral("-10000"));
    edtMaxProfit = priceDialogEdit(range, "edtMaxProfit");
    edtMaxProfit->setText(QStringLiteral("10000"));
    auto* rl = new QFormLayout(range);
    for (const auto& [label, edit] : {std::pair{QStringLiteral("最小毛利率"), edtMinProfit},
                                      std::pair{QStringLiteral("最大毛利率"), edtMaxProfit}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(QStringLiteral("％"), range));
        rl->addRow(label, row);
    }
    btnOK = priceDialogButton(this, QStringLiteral("确 定&O"), "btnOK");
    btnCancel = priceDialogButton(this, QStringLiteral("取 消&C"), "btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(kinds);
    top->addWidget(range);
    top->addLayout(buttons);
    // Enter walks from the minimum to the maximum and then to the OK button, without pressing it.
    connect(edtMinProfit, &QLineEdit::returnPressed, edtMaxProfit, qOverload<>(&QWidget::setFocus));
    connect(edtMaxProfit, &QLineEdit::returnPressed, btnOK, qOverload<>(&QWidget::setFocus));
    connect(btnOK, &QPushButton::clicked, this, [this] {
        const double lo = ParseFloat(edtMinProfit->text()), hi = ParseFloat(edtMaxProfit->text());
        // A range counts only if it is not reversed and its upper end is not negative. -10 to 20
        // is accepted; 30 to 20 and -20 to -5 close the dialog just like a cancel.
        Confirmed = lo <= hi && hi >= 0;
        Confirmed ? accept() : reject();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool FilterGainRange(QChar& kind, double& minimum, double& maximum)
{
    TfrmFilterGainQueryFrom dlg;
    dlg.edtMinProfit->setFocus();
    ExecModal(dlg);
    // P stands for the wholesale margin and R for the retail margin. All three outputs are set
    // whether or not the dialog was confirmed; only the result tells.
    kind = dlg.rbWholesale->isChecked() ? QLatin1Char('P') : QLatin1Char('R');
    minimum = ParseFloat(dlg.edtMinProfit->text());
    maximum = ParseFloat(dlg.edtMaxProfit->text());
    return dlg.Confirmed;
}

// ---- 选择客户和对应商品 -----------------------------------------------------------------------------

TfrmSelectCustomerPrice::TfrmSelectCustomerPrice(int mode, QWidget* parent) : TfrmBaseForm(parent), Mode(mode)
{
    setObjectName(QStringLiteral("frmSelectCustomerPrice"));
    setWindowTitle(QStringLiteral("选择客户和对应商品"));
    // Mode 0 requires both goods and customer, and OkClick enforces it; in other modes a blank
    // means all of them, as the title says.
    group = new QGroupBox(mode == 0 ? QStringLiteral("请输入查询条件(必须选择商品和客户)")
                                    : QStringLiteral("请输入查询条件(默认为全部商品和客户)"),
                          this);
    edtWareName = priceDialogEdit(group, "edtWareName");
    edtClientName = priceDialogEdit(group, "edtClientName");
    edtUnit = priceDialogEdit(group, "edtUnit");
    btnWare = priceDialogButton(group, QStringLiteral("..."), "btnWare");
    btnClient = priceDialogButton(group, QStringLiteral("..."), "btnClient");
    auto* form = new QFormLayout(group);
    for (const auto& [label, edit, button] : {std::tuple{QStringLiteral("商品全名："), edtWareName, btnWare},
                                              std::tuple{QStringLiteral("客户全名："), edtClientName, btnClient}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(button);
        form->addRow(label, row);
    }
    auto* unitLabel = new QLabel(QStringLiteral("单　　位："), group);
    form->addRow(unitLabel, edtUnit);
    // The unit row is built but hidden. Its edit still carries the unit name through the dialog,
    // so SelectCustomerPrice can hand it back.
    unitLabel->hide();
    edtUnit->hide();
    btnOK = priceDialogButton(this, QStringLiteral("确定"), "btnOK");
    btnExit = priceDialogButton(this, QStringLiteral("退出"), "btnExit");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto* top = new QVBoxLayout(this);
    top->addWidget(group);
    top->addLayout(buttons);
    connect(btnWare, &QPushButton::clicked, this, [this] { PickWare(); });
    connect(btnClient, &QPushButton::clicked, this, [this] { PickClient(); });
    // Enter opens the selection with the typed text and then moves on, whether or not anything was
    // picked.
    connect(edtWareName, &QLineEdit::returnPressed, this, [this] {
        PickWare();
        edtClientName->setFocus();
    });
    connect(edtClientName, &QLineEdit::returnPressed, this, [this] {
        PickClient();
        btnOK->setFocus();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSelectCustomerPrice::FormShow()
{
    // The focus depends on WareID, so the IDs must be set before the dialog is shown. When the
    // goods are already known the cursor starts at the customer.
    TfrmBaseForm::FormShow();
    (WareID.isEmpty() ? edtWareName : edtClientName)->setFocus();
}

void TfrmSelectCustomerPrice::PickWare()
{
    // The typed text is passed on as the search text. WareID changes only on a real pick, so
    // cancelling keeps the earlier goods; PickClient works the same way for ClientID.
    const QString id = pickInto(edtWareName, QLatin1Char('P'), QLatin1Char('2'), edtWareName->text(), 9);
    if (!id.isEmpty())
        WareID = id;
}

void TfrmSelectCustomerPrice::PickClient()
{
    const QString id = pickInto(edtClientName, QLatin1Char('B'), QLatin1Char('2'), edtClientName->text(), 9);
    if (!id.isEmpty())
        ClientID = id;
}

void TfrmSelectCustomerPrice::OkClick()
{
    // Names are trimmed first, so one made of spaces counts as empty. On failure the dialog stays
    // open for another try.
    if (Mode == 0 && (edtWareName->text().trimmed().isEmpty() || edtClientName->text().trimmed().isEmpty())) {
        priceDialogSay(QStringLiteral("提示"), QStringLiteral("商品和客户不能为空，请重新输入！"));
        return;
    }
    Confirmed = true;
    accept();
}

bool SelectCustomerPrice(QString& wareId, QString& clientId, QString& unitId, QString& wareName, QString& clientName,
                         QString& unitName, int mode)
{
    TfrmSelectCustomerPrice dlg(mode);
    dlg.WareID = wareId;
    dlg.ClientID = clientId;
    dlg.UnitID = unitId;
    dlg.edtWareName->setText(wareName);
    dlg.edtClientName->setText(clientName);
    dlg.edtUnit->setText(unitName);
    ExecModal(dlg);
    wareName = dlg.edtWareName->text();
    clientName = dlg.edtClientName->text();
    unitName = dlg.edtUnit->text();
    // Clearing a name is how the user drops a preset choice. The dialog still holds the old ID
    // then, so the ID is emptied here whenever the name is blank. These outputs are written after
    // a cancel as well.
    wareId = wareName.trimmed().isEmpty() ? QString() : dlg.WareID;
    clientId = clientName.trimmed().isEmpty() ? QString() : dlg.ClientID;
    unitId = dlg.UnitID;
    return dlg.Confirmed;
}

// ---- 客户价格跟踪录入 -------------------------------------------------------------------------------

TfrmEditIniStockWare::TfrmEditIniStockWare(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditIniStockWare"));
    setWindowTitle(QStringLiteral("客户价格跟踪录入"));
    auto* group = new QGroupBox(QStringLiteral("请录入下列信息："), this);
    edtUnit = priceDialogEdit(group, "edtUnit");
    btnUnit = priceDialogButton(group, QStringLiteral("..."), "btnUnit");
    MaskEdit1 = priceDialogEdit(group, "MaskEdit1");
    MaskEdit2 = priceDialogEdit(group, "MaskEdit2");
    MaskEdit3 = priceDialogEdit(group, "MaskEdit3");
    MaskEdit4 = priceDialogEdit(group, "MaskEdit4");
    auto* form = new QFormLayout(group);
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(edtUnit);
    unitRow->addWidget(btnUnit);
    unitRow->addWidget(new QLabel(QStringLiteral("(可为空)"), group));
    form->addRow(QStringLiteral("单　　位："), unitRow);
    form->addRow(QStringLiteral("最近进价："), MaskEdit1);
    form->addRow(QStringLiteral("最近售价："), MaskEdit2);
    form->addRow(QStringLiteral("最近进货折扣："), MaskEdit3);
    form->addRow(QStringLiteral("最近销售折扣："), MaskEdit4);
    btnOK = priceDialogButton(this, QStringLiteral("确定"), "btnOK");
    btnCancel = priceDialogButton(this, QStringLiteral("取消"), "btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(group);
    top->addLayout(buttons);
    for (QLineEdit* e : {edtUnit, MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4})
        e->installEventFilter(this);
    // The button opens the selection in mode 0, without search text, while Enter in the edit
    // searches for what was typed.
    connect(btnUnit, &QPushButton::clicked, this, [this] { PickUnit(QLatin1Char('0')); });
    // The dialog closes only when the entries pass; otherwise it stays open with them.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (CheckEntries()) {
            Confirmed = true;
            accept();
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditIniStockWare::FormShow()
{
    TfrmBaseForm::FormShow();
    // The unit may stay empty, so entry starts at the first price.
    MaskEdit1->setFocus();
}

void TfrmEditIniStockWare::PickUnit(QChar searchMode)
{
    // Only search mode 2 uses the typed text; in mode 0 an empty text is passed. A cancelled pick
    // leaves both the edit and UnitID as they were.
    const QString id = pickInto(edtUnit, QLatin1Char('3'), searchMode,
                                searchMode == QLatin1Char('2') ? edtUnit->text() : QString(), 1, 2);
    if (!id.isEmpty())
        UnitID = id;
}

bool TfrmEditIniStockWare::eventFilter(QObject* watched, QEvent* event)
{
    // A double click in the unit edit does the same as its button.
    if (event->type() == QEvent::MouseButtonDblClick && watched == edtUnit) {
        PickUnit(QLatin1Char('0'));
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return TfrmBaseForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool forward = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down;
    // Must come before moveAlong, which would take Enter as a plain step forward. Down is not
    // caught here, so it leaves the unit without opening a selection.
    if (watched == edtUnit && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        PickUnit(QLatin1Char('2'));
        MaskEdit1->setFocus();
        return true;
    }
    // Enter or Down in the last edit confirms like 确定.
    if (watched == MaskEdit4 && forward) {
        // Going through the button runs CheckEntries as a mouse click would. This too has to
        // precede moveAlong, which would wrap from the last edit back to the unit.
        btnOK->click();
        return true;
    }
    if (moveAlong({edtUnit, MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4}, watched, key))
        return true;
    return TfrmBaseForm::eventFilter(watched, event);
}

bool TfrmEditIniStockWare::CheckEntries()
{
    // The discounts are rounded and written back before they are tested, so the range test and the
    // later reading in EditPriceTrackEntry see the same figures.
    MaskEdit3->setText(RoundByKindText(1, ParseFloat(MaskEdit3->text())));
    MaskEdit4->setText(RoundByKindText(2, ParseFloat(MaskEdit4->text())));
    const double buy = ParseFloat(MaskEdit1->text()), sell = ParseFloat(MaskEdit2->text());
    if (ycb::IsInputOutOfRange(buy, sell))
        return false;
    for (QLineEdit* d : {MaskEdit3, MaskEdit4}) {
        const double v = ParseFloat(d->text());
        // Both limits are excluded: 0.5 and 9.5 pass, while 0 and 10 are refused. The loop stops
        // at the first bad discount, so only one message appears.
        if (v <= 0 || v >= 10) {
            priceDialogSay(QStringLiteral("错误"), QStringLiteral("折扣应该为数字，并且在0—10之间(不包含0和10)！"), QStringLiteral("stop"));
            return false;
        }
    }
    // Each price may be in range while their product is not, so the product gets a test of its
    // own.
    if (ycb::IsResultOutOfRange(buy * sell))
        return false;
    // Zero is allowed for either price; only negative values are refused.
    if (buy < 0 || sell < 0) {
        priceDialogSay(QStringLiteral("错误"), QStringLiteral("[期初数量]和[成本单价]不能为负数!"), QStringLiteral("stop"));
        return false;
    }
    return true;
}

bool EditPriceTrackEntry(QChar mode, QString& unitId, double& buyPrice, double& sellPrice, double& buyDiscount,
                         double& sellDiscount)
{
    Q_UNUSED(mode); // 'C' is the one mode of this entry
    TfrmEditIniStockWare dlg;
    dlg.UnitID = unitId;
    // The name is looked up only for a known unit; without an ID the edit starts empty.
    dlg.edtUnit->setText(unitId.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAFN"), unitId));
    dlg.MaskEdit1->setText(RoundByKindText(1, buyPrice));
    dlg.MaskEdit2->setText(RoundByKindText(3, sellPrice));
    dlg.MaskEdit3->setText(RoundByKindText(4, buyDiscount));
    dlg.MaskEdit4->setText(RoundByKindText(4, sellDiscount));
    ExecModal(dlg);
    // Unlike the other dialogs here, this one leaves all arguments untouched when it is not
    // confirmed.
    if (!dlg.Confirmed)
        return false;
    // CheckEntries does not rewrite the price edits, so the prices are rounded here, with the same
    // kinds used to show them. The discounts were already rounded there and are only parsed.
    buyPrice = RoundByKind(1, ParseFloat(dlg.MaskEdit1->text()));
    unitId = dlg.UnitID;
    sellPrice = RoundByKind(3, ParseFloat(dlg.MaskEdit2->text()));
    buyDiscount = ParseFloat(dlg.MaskEdit3->text());
    sellDiscount = ParseFloat(dlg.MaskEdit4->text());
    return true;
}

QString FindImportGoods(const QString& barcode, const QString& code, const QString& name)
{
    QString goods;
    // Barcode goes first, then code, and the first hit wins; blank values are skipped. With no
    // barcode and a code that is found, the name is not looked at. It is the last resort when
    // neither leads to goods.
    if ((!barcode.isEmpty() && ycb::FindSelfIDByCode(QStringLiteral("AAAAAFT"), barcode, QLatin1Char('1'), goods))
        || (!code.isEmpty() && ycb::FindSelfIDByCode(QStringLiteral("AAAAAFT"), code, QLatin1Char('1'), goods)))
        return goods;
    return name.isEmpty() ? QString() : ycb::GetIDByLongName(QStringLiteral("AAAAAFT"), name);
}

bool AskImportWorkbook(QWidget* owner, const QString& question, QList<QStringList>& rows, const QString& filter)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), question, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    // Agreement is reported as myok by this yes/no form too, so the test is the same as for the
    // OK/cancel forms.
    if (answer != QLatin1String("myok"))
        return false;
    const QString file = QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
    // Closing the file dialog without a choice counts as a cancel and gives no message.
    if (file.isEmpty())
        return false;
    // Only a sheet named Sheet1 is read. On failure the user has already been told when false
    // comes back, so the caller need not report it again.
    if (!ReadXlsxSheet(file, QStringLiteral("Sheet1"), rows)) {
        priceDialogSay(QStringLiteral("错误"), QStringLiteral("不能读取该文件，请选择含有Sheet1的Excel 2013(*.xlsx)文件！"), QStringLiteral("error"));
        return false;
    }
    return true;
}

QString ImportCell(const QStringList& header, const QStringList& row, const char* name)
{
    // Columns are found by their exact heading, so their order in the sheet does not matter; with
    // a repeated heading the first counts.
    const int at = int(header.indexOf(QString::fromUtf8(name)));
    // A missing column and a row shorter than the header both give an empty string. With headings
    // 编号 and 名称 and a row holding just " A1 ", 编号 gives "A1" and 名称 gives "".
    return at < 0 ? QString() : row.value(at).trimmed();
}
