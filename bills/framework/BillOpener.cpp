/*
 * Checks whether a bill may be opened, settles its mode and state letters, and passes a request to
 * the window registered for the bill's family. Rights, messages and desktop redraw come in through
 * OpenerHooks(), the windows through RegisterFamilyOpener, so both have to be filled before the
 * first bill is opened. A new bill takes the same path: OpenBillForEdit calls OpenBillByType with
 * id 0, state B and mode E.
 */
#include "bills/framework/BillOpener.h"

#include "core/lookup/BillTypes.h"

#include <QtCore/QDebug>
#include <QtCore/QHash>

namespace ycb::bills {

NewBillProcType NewBillProc = OpenBillForEdit;
OpenBillProcType OpenBillProc = OpenBillByType;

namespace {

// Built on the first call, so a window that registers during static initialisation of another file
// already finds the map.
QHash<int, FamilyOpener>& openers()
{
    static QHash<int, FamilyOpener> map;
    return map;
}

const QString kHint = QStringLiteral("提示");

void say(const QString& text, const QString& caption)
{
    if (OpenerHooks().showMessage)
        OpenerHooks().showMessage(text, caption);
}

void redraw(bool on)
{
    if (OpenerHooks().setClientRedraw)
        OpenerHooks().setClientRedraw(on);
}

bool right(int billType, int kind, bool showMessage)
{
    const auto& check = OpenerHooks().checkBillRight;
    return check && check(billType, kind, showMessage);
}

// Copy ('C') is a mode of the order window only (a template or an order entered again as a new
// bill); any other family views the bill.
QChar normaliseMode(QChar mode, int billType)
{
    switch (mode.unicode()) {
    case 'D': case 'E': case 'G': case 'P': case 'T':
        return mode;
    case 'C':
        return GetBillFamily(billType) == BillFamily::Order ? mode : QLatin1Char('I');
    default:
        return QLatin1Char('I');
    }
}

QChar normaliseState(QChar state, QChar mode)
{
    if (state != QLatin1Char(' '))
        return state;
    if (mode == QLatin1Char('E') || mode == QLatin1Char('T'))
        return QLatin1Char('B');
    if (mode == QLatin1Char('I'))
        return QLatin1Char('D');
    return state;
}

} // namespace

BillOpenerHooks& OpenerHooks()
{
    static BillOpenerHooks hooks;
    return hooks;
}

void RegisterFamilyOpener(BillFamily family, FamilyOpener opener)
{
    openers().insert(int(family), std::move(opener));
}

bool HasFamilyOpener(BillFamily family) { return openers().contains(int(family)); }

bool OpenBillByType(QObject*, int billType, int billId, QChar state, QChar mode, int variant,
                    const BillChangeCallback& onChange)
{
    const BillOpenerHooks& h = OpenerHooks();
    const QChar deployment = h.deploymentMode ? h.deploymentMode() : QChar();
    const bool shop = h.isShopBillType ? h.isShopBillType(billType) : IsShopBillType(billType);
    if (deployment == QLatin1Char('m') && !shop) {
        say(QStringLiteral("门店版，不能使用该单据，请在总店中使用！"), kHint);
        return false;
    }
    if (mode == QLatin1Char('E') && !right(billType, 2, false)) {
        say(QStringLiteral("你没有录入单据的权限，请与管理员联系！"), kHint);
        return false;
    }
    mode = normaliseMode(mode, billType);
    state = normaliseState(state, mode);
    if (!right(billType, 1, true))
        return false;
    const bool everyonesBill = billType == 117 || billType == 118 || billType == 179;
    // New bills arrive in mode E with id 0 and skip the ownership question; for the rest an unset
    // isOwnBill hook refuses.
    if (!everyonesBill && mode != QLatin1Char('E')) {
        if (!(h.isOwnBill && h.isOwnBill(billId))) {
            say(QStringLiteral("您没有权限查看别人的单据，请与管理员联系！"), QStringLiteral("错误"));
            return false;
        }
    }
    // The refusals return above this line, so redraw is switched off only on the path that reaches
    // redraw(true) at the end.
    redraw(false);
    // The till window runs modally: the desktop behind it must keep painting.
    if (billType == 117 || billType == 118)
        redraw(true);
    if (variant == 0) {
        const BillFamily family = GetBillFamily(billType);
        if (family != BillFamily::None) {
            const BillOpenRequest request{billType, billId, state, mode, onChange};
            const auto it = openers().constFind(int(family));
            // An empty function can be registered too, so the entry is tested as well as found.
            if (it != openers().constEnd() && *it) {
                (*it)(request);
            } else {
                qWarning().noquote() << "no bill window for" << BillFamilyFormClass(family)
                                     << "yet; bill type" << billType << "not opened";
                if (h.familyNotBuilt)
                    h.familyNotBuilt(family, request);
            }
        }
    }
    redraw(true);
    return true;
}

bool OpenBillForEdit(QObject* client, int billType, int variant)
{
    if (billType <= 0)
        return false;
    return OpenBillByType(client, billType, 0, QLatin1Char('B'), QLatin1Char('E'), variant, {});
}

} // namespace ycb::bills
