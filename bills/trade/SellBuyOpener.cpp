// Opening a trading bill window, and its registration with the bill opener.
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/PostErrors.h"
#include "bills/trade/TradeCalls.h"
#include "core/lookup/RecordLookups.h"
#include "bills/trade/uBill_SellBuy.h"
#include "forms/MessageForm.h"
#include "core/login/Rights.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Calls.h"


using namespace ycb::bills;

TfrmBillSellBuy* OpenSellBuyBill(int billType, int billId, QChar billState, QChar openMode,
                                 const QString& presetClientId, const TBillChangedEvent& onBillChanged)
{
    // The system accounts of the account set logged into now.
    TradeSystemAccounts(true);
    auto* form = new TfrmBillSellBuy;
    form->OnBillChanged = onBillChanged;
    form->PresetClientID = presetClientId;
    form->SetupBillGridMode(billType);
    form->OpenBill(billType, billId, billState, openMode);
    if (!form->KeepOpen)
        return nullptr;
    form->ShowInMdiArea();
    return form;
}

namespace {

// Names of the ids a posting refusal returns, for its message.
void resolveNames(PostErrorNames& n, const QString& goods, const QString& partner, const QString& warehouse,
                  const QString& account)
{
    if (!goods.isEmpty()) {
        n.goodsName = ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), goods);
        n.goodsCode = ycb::GetFieldByID(QStringLiteral("AAAAAFT"), goods, QStringLiteral("CodeName"));
    }
    n.rawPartner = partner;
    if (!partner.isEmpty())
        n.partnerName = ycb::GetLongNameByID(QStringLiteral("AAAAABY"), partner);
    if (!warehouse.isEmpty())
        n.warehouseName = ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), warehouse);
    if (!account.isEmpty()) {
        n.accountName = ycb::GetLongNameByID(QStringLiteral("AAAAAMF()"), account);
        n.fifthText = account;
    }
}

} // namespace

void InstallSellBuyBills()
{
    static bool wrapped = false;
    if (!wrapped) {
        wrapped = true;
        // There is no auto-parts trading window: new auto-parts trading bills open in this one.
        // An edition's own new-bill routine, installed later, takes the place of this one.
        NewBillProc = [previous = NewBillProc](QObject* client, int billType, int variant) {
            if (variant == 1 && GetBillFamily(billType) == BillFamily::Trade)
                variant = 0;
            return previous(client, billType, variant);
        };
    }
    RegisterFamilyOpener(BillFamily::Trade, [](const BillOpenRequest& r) {
        OpenSellBuyBill(r.billType, r.billId, r.state, r.mode, QString(),
                        [cb = r.onChange](TfrmBaseBillForm*, int, int, int) {
                            if (cb)
                                cb();
                        });
    });
    // The framework's failure reports need the desktop; kept when another window set them.
    ErrorReportHooks& h = ErrorHooks();
    if (!h.resolveNames)
        h.resolveNames = resolveNames;
    if (!h.showMessage)
        h.showMessage = [](const ErrorMessage& m) {
            QString answer;
            ShowMessageForm(m.caption, m.text, QStringLiteral("myok"), answer);
        };
    if (!h.discard)
        h.discard = ycb::bills::frame::DiscardPartlySaved;
    BillOpenerHooks& o = OpenerHooks();
    if (!o.checkBillRight)
        o.checkBillRight = [](int billType, int kind, bool showMessage) { return CheckRight(billType, kind, showMessage); };
    if (!o.isOwnBill)
        o.isOwnBill = [](int) { return true; };
}
