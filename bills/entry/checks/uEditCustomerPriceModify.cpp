/*
 * Edits one set of opening values in a dialog that shows either the stock panel (mode 'P') or the
 * balance panel. The constructor spreads the values over the edits, the event filter recalculates
 * quantity, cost and amount as focus leaves them, btnOKClick checks the input and Result reads the
 * edits back. The meaning of V1 to V5 depends on the mode, so the constructor and Result must keep
 * the same mapping. EditOpeningBalance runs the whole cycle and changes the caller's numbers only
 * on acceptance.
 */
#include "bills/entry/checks/uEditCustomerPriceModify.h"

#include "bills/entry/lines/uMoreUnitQtyInput.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace openingvalue {

constexpr int kEditWidth = 20;

// Amounts at or below a tenth of the finest decimal step count as zero.
double zeroThreshold()
{
    // With 2 decimals for quantity, 4 for price and 2 for amount, finest is 4 and the threshold
    // 0.00001. The extra 0 in the list keeps finest from going negative, so the threshold is at
    // most 0.1.
    const int finest = std::max({GetKindDecimals(dkQuantity), GetKindDecimals(dkPrice), GetKindDecimals(dkAmount), 0});
    return std::pow(10.0, -(finest + 1));
}

// Returns nothing so that btnOKClick can report and leave in one statement, with the dialog still
// open.
void refuse(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

// The label is handed out only on request; the reference quantity needs it, because its label has
// to be hidden together with its edit.
TExEdit* edit(QWidget* parent, const char* name, QGridLayout* grid, int row, const QString& caption, QLabel** label = nullptr)
{
    auto* l = new QLabel(caption, parent);
    auto* e = new TExEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(kEditWidth);
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    if (label)
        *label = l;
    return e;
}

} // namespace openingvalue

TfrmEditCustomerPriceModify::TfrmEditCustomerPriceModify(QChar mode, const QString& wareId, const QString& stockId,
                                                         const TOpeningValues& values, bool pickerOnly,
                                                         const QString& serialText,
                                                         std::shared_ptr<ycb::bills::ColorSizeMatrix> cells, QWidget* parent)
    : QDialog(parent), SerialText(serialText), Cells(std::move(cells)), mode_(mode.toUpper()), wareId_(wareId),
      stockId_(stockId), pickerOnly_(pickerOnly)
{
    using namespace openingvalue;
    setObjectName(QStringLiteral("frmEditCustomerPriceModify"));
    // mode_ was upper-cased in the initialiser list, so a lower-case 'p' opens the stock panel
    // too.
    const bool stock = mode_ == QLatin1Char('P');
    setWindowTitle(stock ? QStringLiteral("期初库存商品录入") : QStringLiteral("期初应收应付录入"));
    auto* v = new QVBoxLayout(this);

    pnlStock = new QGroupBox(this);
    pnlStock->setObjectName(QStringLiteral("pnlStock"));
    auto* sg = new QGridLayout(pnlStock);
    Edit3 = edit(pnlStock, "Edit3", sg, 0, QStringLiteral("期初数量："));
    Edit3->PlaceButton(true);
    Edit6 = edit(pnlStock, "Edit6", sg, 1, QStringLiteral("参考数量："), &lblReferQty);
    Edit6->SetEditType(etFloat);
    Edit4 = edit(pnlStock, "Edit4", sg, 2, QStringLiteral("成本单价："));
    Edit5 = edit(pnlStock, "Edit5", sg, 3, QStringLiteral("库存金额："));
    v->addWidget(pnlStock);

    pnlBalance = new QGroupBox(QStringLiteral("请录入期初应收款和应付款: "), this);
    pnlBalance->setObjectName(QStringLiteral("pnlBalance"));
    auto* bg = new QGridLayout(pnlBalance);
    Edit7 = edit(pnlBalance, "Edit7", bg, 0, QStringLiteral("  应收款: "));
    Edit8 = edit(pnlBalance, "Edit8", bg, 1, QStringLiteral("  应付款: "));
    Edit9 = edit(pnlBalance, "Edit9", bg, 2, QStringLiteral("  预收款: "));
    Edit10 = edit(pnlBalance, "Edit10", bg, 3, QStringLiteral("  预付款: "));
    v->addWidget(pnlBalance);

    auto* buttons = new QHBoxLayout;
    bbUnitGrid = new QPushButton(QStringLiteral("辅助数量"), this);
    bbUnitGrid->setObjectName(QStringLiteral("bbUnitGrid"));
    // Without this, Enter in a dialog could press a button; here the event filter uses Enter to
    // move between the edits.
    bbUnitGrid->setAutoDefault(false);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setAutoDefault(false);
    buttons->addWidget(bbUnitGrid);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    v->addLayout(buttons);

    // Both panels are built in either mode and one is merely hidden, so every edit pointer stays
    // valid for the handlers below.
    pnlStock->setVisible(stock);
    pnlBalance->setVisible(!stock);
    if (stock) {
        Edit3->setText(RoundByKindText(dkQuantity, values.V1));
        Edit6->setText(RoundByKindText(dkQuantity, values.V2));
        Edit4->setText(RoundByKindText(dkPrice, values.V5));
        Edit5->setText(RoundByKindText(dkAmount, values.V4));
    } else {
        // The order is crossed here: V4 is the advance received in Edit9 and V3 the advance paid
        // in Edit10. Result crosses them back the same way.
        Edit7->setText(RoundByKindText(dkAmount, values.V1));
        Edit8->setText(RoundByKindText(dkAmount, values.V2));
        Edit9->setText(RoundByKindText(dkAmount, values.V4));
        Edit10->setText(RoundByKindText(dkAmount, values.V3));
    }
    // Where serials or colour/size cells make up the quantity, it can't be typed, or the number
    // could disagree with them. The unit button is hidden for the same reason, as it writes the
    // quantity directly.
    const bool quantityByPicker = pickerOnly_ || apparel();
    Edit3->setReadOnly(quantityByPicker);
    bbUnitGrid->setVisible(stock && !quantityByPicker);
    // Hiding does not empty Edit6: Result still reads it, so a reference quantity passed in is
    // returned even with option 24 off.
    if (!SysOption(24)) {
        lblReferQty->hide();
        Edit6->hide();
    }
    Edit3->OnButtonClick = [this](QObject*) { PickQuantity(); };
    for (TExEdit* e : {Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10})
        e->installEventFilter(this);
    connect(bbUnitGrid, &QPushButton::clicked, this, [this] { bbUnitGridClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmEditCustomerPriceModify::apparel() const
{
    const QString industry = AppInfo().IndustryCode.trimmed().toUpper();
    return industry == QLatin1String("FZ") || industry == QLatin1String("MY");
}

void TfrmEditCustomerPriceModify::QuantityOrCostExit()
{
    // Both factors are rounded to their own decimals before multiplying, so the amount matches the
    // figures shown: 3 at 2.50 gives 7.50.
    const double qty = RoundByKind(dkQuantity, ParseFloat(Edit3->text()));
    const double cost = RoundByKind(dkPrice, ParseFloat(Edit4->text()));
    Edit3->setText(RoundByKindText(dkQuantity, qty));
    Edit4->setText(RoundByKindText(dkPrice, cost));
    Edit5->setText(RoundByKindText(dkAmount, cost * qty));
}

void TfrmEditCustomerPriceModify::AmountExit()
{
    const double amount = RoundByKind(dkAmount, ParseFloat(Edit5->text()));
    Edit5->setText(RoundByKindText(dkAmount, amount));
    // The quantity is kept and the cost follows: amount 100 with quantity 8 gives cost 12.5. A
    // zero quantity cannot divide, so the cost takes the amount itself.
    const double qty = ParseFloat(Edit3->text());
    Edit4->setText(RoundByKindText(dkPrice, qty == 0 ? amount : amount / qty));
}

void TfrmEditCustomerPriceModify::PickQuantity()
{
    if (mode_ != QLatin1Char('P'))
        return;
    // In these industries the quantity is the total of the colour/size cells; elsewhere it is the
    // count from the serial number dialog. Neither branch recalculates the amount; that happens
    // when focus next leaves the quantity, reference quantity or cost.
    if (apparel()) {
        double total = 0;
        if (InputColorSizeQuantity(QLatin1Char('W'), 1, wareId_, stockId_, QString(), 0, Cells, total))
            Edit3->setText(RoundByKindText(dkQuantity, total));
        return;
    }
    // The picker works on copies, so cancelling it leaves SerialText and the quantity alone.
    QString serials = SerialText;
    double count = ParseFloat(Edit3->text());
    if (InputBillSerialNo(QStringLiteral("StockWare"), -1, -1, serials, count, QString(), QString(), QString(), 0, 0, false, 0)) {
        SerialText = serials;
        Edit3->setText(RoundByKindText(dkQuantity, count));
    }
}

void TfrmEditCustomerPriceModify::bbUnitGridClick()
{
    double qty = ParseFloat(Edit3->text()), cost = ParseFloat(Edit4->text());
    if (!InputMoreUnitQty(0, wareId_, QString(), QString(), qty, cost))
        return;
    Edit3->setText(RoundByKindText(dkQuantity, qty));
    Edit4->setText(RoundByKindText(dkPrice, cost));
    // Setting text from code raises no focus-out, so the amount has to be recalculated explicitly.
    QuantityOrCostExit();
}

void TfrmEditCustomerPriceModify::btnOKClick()
{
    using namespace openingvalue;
    if (mode_ == QLatin1Char('B')) {
        const double zero = zeroThreshold();
        const double receive = ParseFloat(Edit7->text()), pay = ParseFloat(Edit8->text());
        const double preReceive = ParseFloat(Edit9->text()), prePay = ParseFloat(Edit10->text());
        // Negatives are refused before the pair test, which looks only for values above the
        // threshold and would let them through. Receivable and payable exclude each other, as do
        // the two advances, but a receivable may stand beside an advance.
        if (receive < 0 || pay < 0)
            return refuse(QStringLiteral("[应收款]和[应付款]不能为负数!"));
        if (receive > zero && pay > zero)
            return refuse(QStringLiteral("[应收款]和[应付款]不能同时为非零值!"));
        if (preReceive < 0 || prePay < 0)
            return refuse(QStringLiteral("[预收款]和[预付款]不能为负数!"));
        if (preReceive > zero && prePay > zero)
            return refuse(QStringLiteral("[预收款]和[预付款]不能同时为非零值!"));
    } else {
        const double cost = ParseFloat(Edit4->text());
        // A zero cost passes only with option 18 on. A negative amount is caught here as well once
        // AmountExit has run: -50 for quantity 10 makes the cost -5.
        if (cost < 0 || (!SysOption(18) && cost == 0))
            return refuse(QStringLiteral("[成本单价][库存金额]必须大于或等于零!"));
    }
    accept();
}

TOpeningValues TfrmEditCustomerPriceModify::Result() const
{
    TOpeningValues r;
    if (mode_ == QLatin1Char('P')) {
        r.V1 = ParseFloat(Edit3->text());
        r.V5 = ParseFloat(Edit4->text());
        r.V2 = ParseFloat(Edit6->text());
        // An emptied amount is replaced by cost times quantity, not by zero. V3 has no edit in
        // this mode and stays 0.
        r.V4 = Edit5->text().trimmed().isEmpty() ? r.V5 * r.V1 : ParseFloat(Edit5->text());
    } else {
        r.V1 = ParseFloat(Edit7->text());
        r.V2 = ParseFloat(Edit8->text());
        r.V4 = ParseFloat(Edit9->text());
        r.V3 = ParseFloat(Edit10->text());
    }
    return r;
}

bool TfrmEditCustomerPriceModify::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // The reference quantity takes no part in the product; leaving it just refreshes the other
        // three. The focus event is not consumed, so the edit still gets it.
        if (watched == Edit3 || watched == Edit4 || watched == Edit6)
            QuantityOrCostExit();
        else if (watched == Edit5)
            AmountExit();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Edit3) {
        PickQuantity();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves on like Tab, except on a picker-only quantity, where it opens the picker.
        // Returning true keeps the key from the edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit3 && (pickerOnly_ || apparel()))
                PickQuantity();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEditCustomerPriceModify::showEvent(QShowEvent* event)
{
    // Focus goes to the first edit of the visible panel, since a hidden edit could not take it.
    QDialog::showEvent(event);
    (mode_ == QLatin1Char('P') ? Edit3 : Edit7)->setFocus();
}

bool EditOpeningBalance(QChar mode, const QString& wareId, const QString& stockId, double& v1, double& v2, double& v3,
                        double& v4, double& v5, bool pickerOnly, QString& serialText,
                        std::shared_ptr<ycb::bills::ColorSizeMatrix>& cells)
{
    // The braces fill V1 to V5 in declaration order, so reordering the struct's fields would
    // silently swap the values.
    TfrmEditCustomerPriceModify dlg(mode, wareId, stockId, TOpeningValues{v1, v2, v3, v4, v5}, pickerOnly, serialText, cells);
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // Serials and colour/size quantities entered go back even after a cancel.
    serialText = dlg.SerialText;
    cells = dlg.Cells;
    // After a cancel the five numbers keep the caller's values. After acceptance all five are
    // overwritten, including those the mode does not use, which come back as 0.
    if (ok) {
        const TOpeningValues r = dlg.Result();
        v1 = r.V1;
        v2 = r.V2;
        v3 = r.V3;
        v4 = r.V4;
        v5 = r.V5;
    }
    return ok;
}
