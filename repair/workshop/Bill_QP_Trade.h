#pragma once
// The auto-parts forms of the trade, order and production families: the standard windows with
// "汽配" before their captions, the goods picker that edits goods in the auto-repair goods form,
// the extra row stored beside every bill, and on purchase and sales returns (113, 116) the
// return type in the header.
#include "bills/order/uBill_OrderForm.h"
#include "bills/production/uBill_Produce.h"
#include "bills/trade/uBill_SellBuy.h"
#include "repair/workshop/BillPublic_QP.h"

#include <functional>

// The goods-picker option word of the auto-parts bills.
inline constexpr int kPartsPickerOptions = 1024;

class TfrmBill_QP_SellBuy : public TPartsBillForm_QP<TfrmBillSellBuy> {
    Q_OBJECT
public:
    explicit TfrmBill_QP_SellBuy(QWidget* parent = nullptr);
    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next) override;
};

class TfrmBill_QP_OrderForm : public TPartsBillForm_QP<TfrmBillOrderForm> {
    Q_OBJECT
public:
    explicit TfrmBill_QP_OrderForm(QWidget* parent = nullptr);
    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
};

class TfrmBill_QP_Produce : public TfrmBillProduce {
    Q_OBJECT
public:
    using TfrmBillProduce::TfrmBillProduce;
    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
};

TfrmBill_QP_SellBuy* OpenSellBuyBill_QP(int billType, int billId, QChar state, QChar action,
                                        const std::function<void()>& onChanged = {}, int repairOrderId = 0);
TfrmBill_QP_OrderForm* OpenOrderBill_QP(int billType, int billId, QChar state, QChar action,
                                        const std::function<void()>& onChanged = {}, int repairOrderId = 0);
TfrmBill_QP_Produce* OpenProduceBill_QP(int billType, int billId, QChar state, QChar action,
                                        const std::function<void()>& onChanged = {});
// Registers the forms and the till as their families' auto-parts variants.
void InstallTradePartsBills();
