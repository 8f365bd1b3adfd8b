// The retail family's registration with the bill opener.
#include "retail/till/RetailTill.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/PostErrors.h"
#include "forms/MessageForm.h"
#include "core/login/Rights.h"
#include "retail/till/TillCalls.h"
#include "retail/till/uBill_PosRetail.h"

using namespace ycb::bills;

void InstallRetailTill()
{
    static bool wrapped = false;
    if (!wrapped) {
        wrapped = true;
        // Without an edition's own new-bill routine the auto-parts retail items open this till;
        // the auto-repair opener, installed after this, opens its own.
        NewBillProc = [previous = NewBillProc](QObject* client, int billType, int variant) {
            if (variant == 1 && GetBillFamily(billType) == BillFamily::Retail)
                variant = 0;
            return previous(client, billType, variant);
        };
        // A till bill refused while it is sent is discarded with 1059 before the report shows.
        ErrorReportHooks& h = ErrorHooks();
        h.discard = [previous = h.discard](SaveDiscard how, int billType, int billId) {
            if (how == SaveDiscard::Method1059 || !previous)
                return ycb::bills::frame::DiscardPartlySaved(how, billType, billId);
            return previous(how, billType, billId);
        };
        BillOpenerHooks& o = OpenerHooks();
        if (!o.checkBillRight)
            o.checkBillRight = [](int billType, int kind, bool showMessage) { return CheckRight(billType, kind, showMessage); };
        if (!h.showMessage)
            h.showMessage = [](const ErrorMessage& m) {
                QString answer;
                ShowMessageForm(m.caption, m.text, QStringLiteral("myok"), answer);
            };
    }
    RegisterFamilyOpener(BillFamily::Retail, [](const BillOpenRequest& r) {
        OpenRetailBill(r.billType, r.billId, r.mode, r.state, [cb = r.onChange](TfrmBillPosRetail*, int, int, int) {
            if (cb)
                cb();
        });
    });
}
