#pragma once
// The bill opener: the one way menus, journals, queries and other bills open a bill window.
// Two process-wide procedure variables hold it so that an edition's main window can put its
// own opener in their place before its first menu command.
#include "bills/framework/BillTypeFamilies.h"

#include <QtCore/QString>
#include <functional>

class QObject;

namespace ycb::bills {

// Called by the family form when the bill changes or closes; empty when the caller needs no
// notice.
using BillChangeCallback = std::function<void()>;

// What a family opener receives, the letters already normalised.
struct BillOpenRequest {
    int billType = 0;
    int billId = 0;
    QChar state = QLatin1Char(' ');
    QChar mode = QLatin1Char('I');
    BillChangeCallback onChange;
};

using NewBillProcType = std::function<bool(QObject* client, int billType, int variant)>;
using OpenBillProcType = std::function<bool(QObject* client, int billType, int billId,
                                            QChar state, QChar mode, int variant,
                                            const BillChangeCallback& onChange)>;

// Set to OpenBillForEdit / OpenBillByType at start; replaced, never cleared, by a main window.
extern NewBillProcType NewBillProc;
extern OpenBillProcType OpenBillProc;

// The family windows register themselves; the last registration of a family wins.
using FamilyOpener = std::function<void(const BillOpenRequest&)>;
void RegisterFamilyOpener(BillFamily family, FamilyOpener opener);
bool HasFamilyOpener(BillFamily family);

// What the opener needs from the session and the desktop. Unset hooks take the safe side: no
// store mode, no right, not the user's own bill, no message shown.
struct BillOpenerHooks {
    std::function<QChar()> deploymentMode;
    std::function<bool(int billType)> isShopBillType;              // default: core/lookup
    std::function<bool(int billType, int kind, bool showMessage)> checkBillRight;
    std::function<bool(int billId)> isOwnBill;
    std::function<void(const QString& text, const QString& caption)> showMessage;
    std::function<void(bool on)> setClientRedraw;
    // A family whose window is not built in this program yet: told instead of opening.
    std::function<void(BillFamily family, const BillOpenRequest& request)> familyNotBuilt;
};
BillOpenerHooks& OpenerHooks();

// True when the checks passed (a type without a family opens nothing and still passes).
bool OpenBillByType(QObject* client, int billType, int billId, QChar state, QChar mode,
                    int variant, const BillChangeCallback& onChange);
// A new bill: false at once for a type of 0 or less.
bool OpenBillForEdit(QObject* client, int billType, int variant);

} // namespace ycb::bills
