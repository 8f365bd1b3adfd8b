/*
 * Opens the auto-parts windows for trade, order and production bills and registers them, with the
 * money and till windows, as the variants of their bill families. A registered handler unpacks the
 * request and calls the matching Open function, which builds the form, sets the callback and opens
 * the bill. Trade and order forms share showVariant, while production has a shorter path without
 * header fields. Callers must expect a null pointer when the form does not stay open.
 */
#include "repair/workshop/Bill_QP_Trade.h"
#include "repair/workshop/Bill_QP_Money.h"
#include "repair/workshop/Bill_QP_Retail.h"

#include "bills/framework/BillOpener.h"
#include "controls/edit/ExEdit.h"
#include "bills/trade/TradeCalls.h"
#include "repair/order/RepairBillOpener.h"

#include <QLabel>

namespace partstrade {

// "汽配" before the caption the standard form gave itself.
void prefixCaption(TfrmBaseBillForm& form)
{
    // The prefix is added to whatever title the window has now, so this must run after the
    // standard OpenBill has set it. A title of 销售单 becomes 汽配销售单; a second call on the same title
    // would put the prefix there twice.
    const QString caption = QStringLiteral("汽配") + form.windowTitle();
    form.setWindowTitle(caption);
    if (form.lblCaption)
        form.lblCaption->setText(caption);
    form.PickerOptions = kPartsPickerOptions;
}

// The trade and order variants open as their standard forms do, with the header fields of the
// type laid out first and the repair order's filled in last.
template <class Form>
Form* showVariant(Form* form, int billType, int billId, QChar state, QChar action, const std::function<void()>& onChanged,
                  int repairOrderId)
{
    ycb::bills::TradeSystemAccounts(true);
    // Set before OpenBill, so the callback is already in place while the bill opens. The lambda
    // drops the form and the three numbers, as callers here just need to know that something
    // changed.
    if (onChanged)
        form->OnBillChanged = [onChanged](TfrmBaseBillForm*, int, int, int) { onChanged(); };
    form->Head->Load(billType);
    form->Head->Layout();
    form->SetupBillGridMode(billType);
    // Runs after the header and the grid mode are set up. It also decides through KeepOpen whether
    // there is a window left to work with, which is why the repair order is filled in after the
    // check below.
    form->OpenBill(billType, billId, state, action);
    if (!form->KeepOpen)
        return nullptr;
    if (repairOrderId != 0)
        form->Head->FillFromRepairOrder(repairOrderId);
    form->ShowInMdiArea();
    return form;
}

} // namespace partstrade

using namespace partstrade;

// ---- trade -------------------------------------------------------------------------------------

TfrmBill_QP_SellBuy::TfrmBill_QP_SellBuy(QWidget* parent) : TPartsBillForm_QP<TfrmBillSellBuy>(parent)
{
    setObjectName(QStringLiteral("frmBill_QP_SellBuy"));
}

void TfrmBill_QP_SellBuy::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBillSellBuy::OpenBill(billType, billId, state, mode);
    prefixCaption(*this);
}

void TfrmBill_QP_SellBuy::GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next)
{
    TfrmBillSellBuy::GetNextHeaderEdit(control, previous, kind, next);
    // On the two return types the return type field follows the stock field; for other types and
    // fields the standard answer stands.
    if ((BillType == 113 || BillType == 116) && control == stock_edit)
        next = Head->Value(QStringLiteral("BackType"));
}

TfrmBill_QP_SellBuy* OpenSellBuyBill_QP(int billType, int billId, QChar state, QChar action,
                                        const std::function<void()>& onChanged, int repairOrderId)
{
    return showVariant(new TfrmBill_QP_SellBuy, billType, billId, state, action, onChanged, repairOrderId);
}

// ---- orders ------------------------------------------------------------------------------------

TfrmBill_QP_OrderForm::TfrmBill_QP_OrderForm(QWidget* parent) : TPartsBillForm_QP<TfrmBillOrderForm>(parent)
{
    setObjectName(QStringLiteral("frmBill_QP_OrderForm"));
}

void TfrmBill_QP_OrderForm::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBillOrderForm::OpenBill(billType, billId, state, mode);
    prefixCaption(*this);
}

TfrmBill_QP_OrderForm* OpenOrderBill_QP(int billType, int billId, QChar state, QChar action,
                                        const std::function<void()>& onChanged, int repairOrderId)
{
    return showVariant(new TfrmBill_QP_OrderForm, billType, billId, state, action, onChanged, repairOrderId);
}

// ---- production --------------------------------------------------------------------------------

void TfrmBill_QP_Produce::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    // PickerOptions is set after the standard OpenBill, so a value given during opening does not
    // replace it. The caption stays the standard one here, unlike on the trade and order forms.
    TfrmBillProduce::OpenBill(billType, billId, state, mode);
    PickerOptions = kPartsPickerOptions;
}

TfrmBill_QP_Produce* OpenProduceBill_QP(int billType, int billId, QChar state, QChar action,
                                        const std::function<void()>& onChanged)
{
    auto* form = new TfrmBill_QP_Produce;
    if (onChanged)
        form->FOnBillSaved = [onChanged](TfrmBaseBillForm*, int, int, int) { onChanged(); };
    // No colour and size grid mode here: the variant's columns are its own.
    form->OpenBill(billType, billId, state, action);
    if (!form->FKeepOpen)
        return nullptr;
    // The window style has to be set before ShowForm, which is the call that puts the window up.
    form->FormStyle = TfrmBaseForm::fsMDIChild;
    form->ShowForm();
    return form;
}

void InstallTradePartsBills()
{
    using namespace ycb::bills;
    // Money and production bills are opened with state 'D' or 'B': 'D' stays and any other letter
    // becomes 'B'. Trade and order bills get the letter of the request unchanged.
    const auto state = [](const BillOpenRequest& r) { return r.state == QLatin1Char('D') ? QLatin1Char('D') : QLatin1Char('B'); };
    const auto changed = [](const BillOpenRequest& r) { return r.onChange ? std::function<void()>(r.onChange) : std::function<void()>(); };
    // The handlers are kept after this function returns, so they capture the two helper lambdas by
    // value; a reference to these locals would dangle.
    RegisterPartsVariantOpener(BillFamily::Trade, [=](const BillOpenRequest& r) {
        OpenSellBuyBill_QP(r.billType, r.billId, r.state, r.mode, changed(r));
    });
    RegisterPartsVariantOpener(BillFamily::Order, [=](const BillOpenRequest& r) {
        OpenOrderBill_QP(r.billType, r.billId, r.state, r.mode, changed(r));
    });
    RegisterPartsVariantOpener(BillFamily::Money, [=](const BillOpenRequest& r) {
        OpenMoneyBill_QP(r.billType, r.billId, state(r), r.mode, changed(r));
    });
    RegisterPartsVariantOpener(BillFamily::Production, [=](const BillOpenRequest& r) {
        OpenProduceBill_QP(r.billType, r.billId, state(r), r.mode, changed(r));
    });
    RegisterPartsVariantOpener(BillFamily::Retail, [](const BillOpenRequest& r) {
        // The till takes mode before state, the reverse of the other openers. Both are QChar, so
        // the compiler would not notice a swap. The change callback is copied into the lambda
        // because the till calls it with four arguments, and it may be empty, hence the test.
        OpenRetailBill_QP(r.billType, r.billId, r.mode, r.state, [cb = r.onChange](TfrmBillPosRetail*, int, int, int) {
            if (cb)
                cb();
        });
    });
}
