/*
 * Checks whether a bill may be opened and then hands it to one of three places: a registered
 * repair-order window, a registered auto-parts form, or the standard opener. The two registries
 * map a bill type or a bill family to a function, and windows enter themselves there beforehand.
 * Rights, messages and screen redraw go through the hooks of the bill framework, so this code
 * needs no window of its own. InstallRepairBillOpener has to run before the framework's slots lead
 * here.
 */
#include "repair/order/RepairBillOpener.h"

#include "core/lookup/BillTypes.h"

#include <QtCore/QDebug>
#include <QtCore/QHash>

using namespace ycb::bills;

namespace repairopener {

QHash<int, RepairBillOpener>& repairOpeners()
{
    // Being local to the function, the map is created on first use, so a registration made during
    // static initialisation finds it ready.
    static QHash<int, RepairBillOpener> map;
    return map;
}

QHash<int, FamilyOpener>& variantOpeners()
{
    static QHash<int, FamilyOpener> map;
    return map;
}

void tell(const QString& text, const QString& caption)
{
    if (OpenerHooks().showMessage)
        OpenerHooks().showMessage(text, caption);
}

bool holds(int billType, int kind, bool showMessage)
{
    const auto& check = OpenerHooks().checkBillRight;
    // Without an installed check the right counts as missing, so no bill gets past this opener.
    // Kind 2 is asked for entering a bill, kind 1 for opening any.
    return check && check(billType, kind, showMessage);
}

void setRedraw(bool on)
{
    if (OpenerHooks().setClientRedraw)
        OpenerHooks().setClientRedraw(on);
}

// The families whose types also open in an auto-parts form; 300, 196 and 197 have one form only.
bool hasPartsVariant(int billType)
{
    if (billType == 300 || billType == 196 || billType == 197)
        return false;
    switch (GetBillFamily(billType)) {
    case BillFamily::Order:
    case BillFamily::Trade:
    case BillFamily::Retail:
    case BillFamily::Production:
    case BillFamily::StockChange:
    case BillFamily::Money:
        return true;
    default:
        return false;
    }
}

void openRepairWindow(const BillOpenRequest& request)
{
    const auto it = repairOpeners().constFind(request.billType);
    // An entry may hold an empty function, and calling one would throw, so it is treated like a
    // missing entry.
    if (it != repairOpeners().constEnd() && *it) {
        (*it)(request.billType, request.billId, request.mode, request.onChange);
        return;
    }
    qWarning().noquote() << "no repair-order window yet; bill type" << request.billType << "not opened";
    if (OpenerHooks().familyNotBuilt)
        OpenerHooks().familyNotBuilt(BillFamily::None, request);
}

} // namespace repairopener

bool IsQXBillType(int billType)
{
    return billType >= 251 && billType <= 255;
}

void RegisterRepairBillOpener(int billType, RepairBillOpener opener)
{
    if (opener)
        repairopener::repairOpeners().insert(billType, std::move(opener));
    else
        repairopener::repairOpeners().remove(billType);
}

bool HasRepairBillOpener(int billType)
{
    return repairopener::repairOpeners().contains(billType);
}

void RegisterPartsVariantOpener(BillFamily family, FamilyOpener opener)
{
    if (opener)
        repairopener::variantOpeners().insert(int(family), std::move(opener));
    else
        repairopener::variantOpeners().remove(int(family));
}

bool OpenBillByType_QX(QObject* owner, int billType, int billId, QChar modeLetter, QChar action, int variant,
                       const BillChangeCallback& onChange)
{
    using namespace repairopener;
    const BillOpenerHooks& h = OpenerHooks();
    // Without the hook this is a null character, which differs from 'm', so the store restriction
    // does not apply.
    const QChar deployment = h.deploymentMode ? h.deploymentMode() : QChar();
    const bool shop = h.isShopBillType ? h.isShopBillType(billType) : ycb::IsShopBillType(billType);
    if (deployment == QLatin1Char('m') && !shop && !IsQXBillType(billType)) {
        tell(QStringLiteral("门店版，不能使用该单据，请在总店中使用！"), QStringLiteral("提示"));
        return false;
    }
    if (action == QLatin1Char('E') && !holds(billType, 2, false)) {
        tell(QStringLiteral("你没有录入单据的权限，请与管理员联系！"), QStringLiteral("提示"));
        return false;
    }
    // Has to come before the mode letter is chosen, which depends on the reduced action: action
    // 'V' with a blank mode becomes 'I' and then gets mode 'D', while 'E' or 'T' would get 'B'.
    if (action != QLatin1Char('E') && action != QLatin1Char('T'))
        action = QLatin1Char('I');
    if (modeLetter == QLatin1Char(' '))
        modeLetter = action == QLatin1Char('I') ? QLatin1Char('D') : QLatin1Char('B');
    if (!holds(billType, 1, true))
        return false;
    const bool everyonesBill = billType == 117 || billType == 118 || billType == 179;
    // Entering with 'E' skips the ownership test. For 'T' and 'I' a missing isOwnBill hook counts
    // as someone else's bill and refuses it.
    if (!everyonesBill && action != QLatin1Char('E') && !(h.isOwnBill && h.isOwnBill(billId))) {
        tell(QStringLiteral("您没有权限查看别人的单据，请与管理员联系！"), QStringLiteral("错误"));
        return false;
    }
    // Only existing bills switch to the auto-parts form by themselves; a new bill with variant 0
    // keeps the standard form.
    if (billId != 0 && variant == 0)
        variant = 1;
    // Painting is off until the call near the end turns it on again, so a return added in between
    // would leave the client area without redraw.
    setRedraw(false);
    // The till runs modally: the desktop behind it keeps painting.
    if (billType == 117 || billType == 118)
        setRedraw(true);
    const BillOpenRequest request{billType, billId, modeLetter, action, onChange};
    if (IsQXBillType(billType)) {
        openRepairWindow(request);
    } else {
        const auto variantForm = variantOpeners().constFind(int(GetBillFamily(billType)));
        if (variant == 1 && hasPartsVariant(billType) && variantForm != variantOpeners().constEnd() && *variantForm)
            (*variantForm)(request);
        else // the checks have passed; the standard opener finds the family's window
            OpenBillByType(owner, billType, billId, modeLetter, action, 0, onChange);
    }
    setRedraw(true);
    return true;
}

bool OpenNewBill_QX(QObject* owner, int billType, int variant)
{
    if (billType <= 0)
        return false;
    return OpenBillByType_QX(owner, billType, 0, QLatin1Char('B'), QLatin1Char('E'), variant, {});
}

void InstallRepairBillOpener()
{
    NewBillProc = OpenNewBill_QX;
    OpenBillProc = OpenBillByType_QX;
}
