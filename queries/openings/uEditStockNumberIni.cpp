/*
 * Edits one consignment line and keeps quantity, prices and amounts in step as the user moves
 * between fields. The constructor copies the caller's figures into Values and fills the edits. The
 * event filter then notes in entered_ the number a field holds on entry and calls FieldExit when
 * focus leaves, which compares the two and recomputes the partner fields. The text of the edits is
 * the working state until btnOKClick checks it and writes it to Values, and
 * EditOpeningConsignmentLine hands Values to the caller once the dialog is accepted.
 */
#include "queries/openings/uEditStockNumberIni.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "queries/openings/OpeningFrame.h"
#include "queries/openings/OpeningShared.h"
#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

// The row is the field's position in the order array of FieldExit, quantity first and cost amount
// last, so the two lists must change together. There is no range check here; FieldExit turns back
// at 7 before it asks.
int decimalsOfConsignmentField(int row)
{
    static const int kinds[] = {dkQuantity, dkQuantity, dkPrice, dkAmount, dkTaxRate, dkPrice, dkAmount};
    return kinds[row];
}

} // namespace

TfrmEditStockNumberIni::TfrmEditStockNumberIni(int kind, const QString& wareId, const QString& clientId, bool strictSerial,
                                               const TConsignmentValues& v, QWidget* parent)
    : TfrmBaseForm(parent), Values(v), kind_(kind), wareId_(wareId), clientId_(clientId)
{
    setObjectName(QStringLiteral("frmEditStockNumberIni"));
    setWindowTitle(QStringLiteral("录入期初库存"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Kind 5 gets the receiving captions and no cost fields, since btnOKClick works its cost out
    // from the amount and the tax rate.
    const bool in = kind == 5;
    const struct {
        QLabel** label;
        TExEdit** edit;
        const char* name;
        QString caption;
    } fields[] = {
        {&labQuantity, &edtQuantity, "edtQuantity", QStringLiteral("期初数量：")},
        {&labReferQuantity, &edtReferQuantity, "edtReferQuantity", QStringLiteral("参考数量：")},
        {&labTaxPrice, &edtTaxPrice, "edtTaxPrice", in ? QStringLiteral("收货单价") : QStringLiteral("发货单价")},
        {&labTaxSumTo, &edtTaxSumTo, "edtTaxSumTo", in ? QStringLiteral("收货金额") : QStringLiteral("发货金额")},
        {&labTax, &edtTax, "edtTax", QStringLiteral("税    率：")},
        {&labCostPrice, &edtCostPrice, "edtCostPrice", QStringLiteral("成本单价：")},
        {&labCostSumTo, &edtCostSumTo, "edtCostSumTo", QStringLiteral("成本金额：")},
    };
    int row = 0;
    for (const auto& f : fields) {
        *f.label = new QLabel(f.caption, this);
        *f.edit = new TExEdit(this);
        (*f.edit)->setObjectName(QLatin1String(f.name));
        (*f.edit)->installEventFilter(this);
        grid->addWidget(*f.label, row, 0);
        grid->addWidget(*f.edit, row, 1);
        ++row;
    }
    // Setting the text raises no focus event, so filling the fields starts no recomputation.
    const auto put = [](TExEdit* e, int kindOfValue, double value) { e->setText(RoundByKindText(kindOfValue, value)); };
    put(edtQuantity, dkQuantity, v.Quantity);
    put(edtReferQuantity, dkQuantity, v.ReferQuantity);
    put(edtTaxSumTo, dkAmount, v.TaxSumTo);
    put(edtCostSumTo, dkAmount, v.CostSumTo);
    put(edtTax, dkTaxRate, v.TaxRate);
    // Without a quantity the price fields show the amounts themselves.
    put(edtTaxPrice, dkPrice, v.Quantity != 0 ? v.TaxSumTo / v.Quantity : v.TaxSumTo);
    // A line of 4 pieces with a cost amount of 50 opens with a cost price of 12.5.
    put(edtCostPrice, dkPrice, v.Quantity != 0 ? v.CostSumTo / v.Quantity : v.CostSumTo);
    if (!SysOption(24)) {
        labReferQuantity->hide();
        edtReferQuantity->hide();
    }
    if (in)
        for (QWidget* w : {static_cast<QWidget*>(labCostPrice), static_cast<QWidget*>(labCostSumTo),
                           static_cast<QWidget*>(edtCostPrice), static_cast<QWidget*>(edtCostSumTo)})
            w->hide();
    // With strict serials the count must come from the serial numbers, so typing is blocked and
    // PickQuantity supplies it.
    edtQuantity->setReadOnly(strictSerial || ycb::openings::ColourSizeProfile());
    ycb::openings::AddDialogButtons(this, layout, QStringLiteral("确定"), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditStockNumberIni::btnOKClick);
}

// Rounds the field, then carries a change to its partners: the quantity drives both amounts, a
// price drives its amount and an amount drives its price. With quantity 2, typing price 3.5 gives
// amount 7, and typing amount 9 gives price 4.5. The reference quantity and the tax rate are
// rounded and nothing follows from them.
void TfrmEditStockNumberIni::FieldExit(TExEdit* field)
{
    const TExEdit* order[] = {edtQuantity, edtReferQuantity, edtTaxPrice, edtTaxSumTo, edtTax, edtCostPrice, edtCostSumTo};
    int index = 0;
    while (index < 7 && order[index] != field)
        ++index;
    if (index == 7)
        return;
    const double value = RoundByKind(decimalsOfConsignmentField(index), ParseFloat(field->text()));
    field->setText(RoundByKindText(decimalsOfConsignmentField(index), value));
    // The fallback is the value itself, so a field that was never entered counts as unchanged.
    // Opening a line and pressing OK therefore leaves untouched amounts alone instead of
    // rebuilding them from a rounded price.
    if (entered_.value(field, value) == value)
        return;
    const double qty = ParseFloat(edtQuantity->text());
    const auto set = [](TExEdit* e, int k, double v) { e->setText(RoundByKindText(k, v)); };
    if (field == edtQuantity) {
        if (qty != 0) {
            set(edtTaxSumTo, dkAmount, qty * ParseFloat(edtTaxPrice->text()));
            set(edtCostSumTo, dkAmount, qty * ParseFloat(edtCostPrice->text()));
        } else {
            // Clearing prices and amounts together keeps an emptied line acceptable to the
            // both-zero test in btnOKClick.
            for (TExEdit* e : {edtTaxPrice, edtTaxSumTo, edtCostPrice, edtCostSumTo})
                set(e, dkAmount, 0);
        }
    } else if (field == edtTaxPrice || field == edtCostPrice) {
        TExEdit* amount = field == edtTaxPrice ? edtTaxSumTo : edtCostSumTo;
        if (qty != 0)
            set(amount, dkAmount, qty * value);
        else
            set(field, dkPrice, 0), set(amount, dkAmount, 0);
    } else if (field == edtTaxSumTo || field == edtCostSumTo) {
        TExEdit* price = field == edtTaxSumTo ? edtTaxPrice : edtCostPrice;
        if (qty != 0)
            set(price, dkPrice, value / qty);
        else
            set(field, dkAmount, 0), set(price, dkPrice, 0);
    }
}

void TfrmEditStockNumberIni::PickQuantity()
{
    if (ycb::openings::ColourSizeProfile())
        return;
    double count = ParseFloat(edtQuantity->text());
    if (!InputBillSerialNo(QStringLiteral("StockEntrust"), 0, 0, Values.SerialText, count, wareId_, QString(), clientId_, 0, kind_, true,
                           0))
        return;
    // Notes the old quantity before the new text replaces it, so FieldExit sees the difference and
    // recomputes the amounts.
    entered_[edtQuantity] = ParseFloat(edtQuantity->text());
    edtQuantity->setText(RoundByKindText(dkQuantity, count));
    FieldExit(edtQuantity);
}

void TfrmEditStockNumberIni::btnOKClick()
{
    // A field that still has focus may not have been through FieldExit, so its rounding and its
    // partners are settled before the figures are read.
    for (TExEdit* e : {edtQuantity, edtReferQuantity, edtTaxPrice, edtTaxSumTo, edtTax, edtCostPrice, edtCostSumTo})
        FieldExit(e);
    const double qty = ParseFloat(edtQuantity->text()), gross = ParseFloat(edtTaxSumTo->text());
    const double cost = ParseFloat(edtCostSumTo->text()), rate = ParseFloat(edtTax->text());
    // Amounts within 0.00001 of zero count as zero. Quantity 5 with amount 0 passes neither test
    // and is refused, as is a clearly negative figure on either side.
    const bool bothZero = std::abs(qty) < 0.00001 && std::abs(gross) < 0.00001;
    const bool bothSet = qty > 0.00001 && gross > 0.00001;
    if (!bothZero && !bothSet)
        return ycb::openings::TellError(QStringLiteral("[期初数量]和[库存金额]必须都为零或者都大于零！"));
    // The test is relative to the dialog, so the cost fields hidden for kind 5 skip this check.
    if (edtCostSumTo->isVisibleTo(this) && std::abs(gross) > 0.00001 && std::abs(cost) < 0.00001)
        return ycb::openings::TellError(QStringLiteral("必须输入成本单价或金额！"));
    Values.Quantity = qty;
    Values.ReferQuantity = ParseFloat(edtReferQuantity->text());
    Values.TaxRate = rate;
    Values.TaxSumTo = gross;
    // For kind 5, an amount of 113 at a tax rate of 13 gives a cost of 100.
    Values.CostSumTo = kind_ == 5 ? gross / (rate / 100 + 1) : cost;
    accept();
}

bool TfrmEditStockNumberIni::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<TExEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn)
        entered_[edit] = ParseFloat(edit->text());
    else if (edit && event->type() == QEvent::FocusOut)
        FieldExit(edit);
    else if (edit == edtQuantity && event->type() == QEvent::MouseButtonDblClick)
        PickQuantity();
    else if (edit && event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                                                          || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
        if (edit == edtQuantity && edtQuantity->isReadOnly())
            PickQuantity();
        else
            focusNextChild();
        // Enter is consumed here so that it moves through the fields and does not travel on to the
        // dialog.
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// A cancelled dialog leaves the caller's figures and serial text untouched, because the edits work
// on the dialog's own copy.
bool EditOpeningConsignmentLine(const QString& wareId, const QString& clientId, int kind, bool strictSerial, TConsignmentValues& values)
{
    TfrmEditStockNumberIni dlg(kind, wareId, clientId, strictSerial, values);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    values = dlg.Values;
    return true;
}
