/*
 * Turns numbered server calls into typed functions. The wrappers send the session's user and
 * company first, then their arguments by fixed position, and read the answer either as a result
 * code or from the slot of the returned list that matches an output argument. Reordering an
 * argument list therefore changes both what is sent and where the answer is found. Datasets are
 * tied to the program's connection before they are filled, and the discard function at the end
 * picks the delete call that suits the bill.
 */
#include "bills/framework/BillFrameCalls.h"

#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/login/Settings.h"
#include "core/lookup/BillTypes.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkInterface>

namespace ycb::bills::frame {

namespace {
constexpr int kNewBillMarker = 99999999;

// A dataset of no connection of its own pulls over the program's.
TClientDataSet& onProgramConnection(TClientDataSet& dataSet)
{
    // A dataset that already has a server keeps it, and without a DataModule1 it stays
    // unconnected.
    if (!dataSet.RemoteServer && DataModule1)
        dataSet.RemoteServer = &DataModule1->ComConnect;
    return dataSet;
}
} // namespace

// A parameter that is not a number counts as 0. The network addresses are searched only for
// setting 2, and the octet stays 0 when no suitable one is found.
QString BillNumberPrefix()
{
    bool ok = false;
    const int front = GetSysParam(QStringLiteral("BillNumberFrontNum"), QString()).trimmed().toInt(&ok);
    const QString machine =
        ReadClientIni(QStringLiteral("MachineNumber"), QString(), QStringLiteral("ClientConfig"));
    int octet = 0;
    if (ok && front == 2) {
        // The first IPv4 address that is not loopback wins, so on a machine with several adapters
        // their order decides. The mask keeps the last octet: an address ending in 25 gives 25.
        for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                octet = int(a.toIPv4Address() & 0xff);
                break;
            }
        }
    }
    return ycb::MakeBillNumberPrefix(ok ? front : 0, machine, octet);
}

// Quotes set the prefix apart from the pattern: prefix 012 and a stored pattern 0000 give
// "012"0000. A failed query and a type without a row both give an empty string.
QString BillNumberFormat(int billType)
{
    TClientDataSet rows;
    const QString sql =
        QStringLiteral("SELECT SNFormat FROM AAAAABQ WHERE BillType=%1").arg(billType);
    if (PrepareSQLInto(onProgramConnection(rows), sql) < 0 || rows.RecordCount() == 0)
        return {};
    rows.First();
    return QLatin1Char('"') + BillNumberPrefix() + QLatin1Char('"') + rows.Fields(0).AsString();
}

// The empty last argument is the eighth, so its answer is read at index 7; a shorter list gives an
// invalid value, which LastBillCounter turns into 0.
QVariant SrvBillNumber(const QString& prefix, int operation, int billType, const QString& kind,
                       const QString& number)
{
    const QVariantList out = CallServer(
        1084, {GetUserID(), GetCompanyID(), prefix, operation, billType, kind, number, QVariant()});
    return out.size() >= 8 ? out.at(7) : QVariant();
}

int LastBillCounter(const QString& prefix, int billType)
{
    const QVariant v = SrvBillNumber(prefix, 2, billType, QString(), QString());
    bool ok = false;
    const int counter = v.toInt(&ok);
    return ok ? counter : 0;
}

void SrvBillAuditCarry(int previousBillId, int newBillId)
{
    const QVariant scratch;
    // Only ServerCallError is swallowed here, so any other exception still reaches the caller. The
    // scratch values fill positions this operation leaves empty, because 1067 takes the same
    // twelve arguments as in SrvBillAuditDraft.
    try {
        CallServer(1067, {GetUserID(), GetCompanyID(), 5, previousBillId, newBillId, scratch, scratch, scratch, scratch, scratch,
                          scratch, 0});
    } catch (const ServerCallError&) {
    }
}

void SrvBillAuditDraft(int billType, int draftId)
{
    try {
        CallServer(1067, {GetUserID(), GetCompanyID(), 4, billType, draftId, 1, GetUserID(), QString(), QString(), QString(),
                          QString(), 0});
    } catch (const ServerCallError&) {
    }
}

int SrvFindBill(int billType, FindDirection direction, int billId, const QString& operatorFilter,
                FindKind kind)
{
    const QVariantList out =
        CallServer(1075, {GetUserID(), GetCompanyID(), billType, int(direction),
                          billId == 0 ? kNewBillMarker : billId, operatorFilter, int(kind), 0, 0});
    // The last slot holds the status and the one before it the found ID. A short list and a
    // negative status both read as no such bill.
    if (out.size() < 9 || out.at(8).toInt() < 0)
        return 0;
    return out.at(7).toInt();
}

int TakeBillEditLock(int editLockId, int billType, int billId, QString& holderName)
{
    const QVariantList out =
        CallServer(3392, {GetUserID(), GetCompanyID(), QStringLiteral("L"), editLockId, billType,
                          billId, QString(), QString(), QVariant(), QString(), 0});
    const int code = ResultCode(out);
    // Emptied for every code but -2, so a name from an earlier attempt is never shown as the
    // holder.
    holderName = code == -2 && out.size() > 7 ? out.at(7).toString() : QString();
    return code;
}

void ReleaseBillEditLock(int editLockId, int billType)
{
    CallServer(3392, {GetUserID(), GetCompanyID(), QStringLiteral("B"), editLockId, billType, 0,
                      QString(), QString(), QVariant(), QString(), 0});
}

// The server call is handed over as a lambda, so PullPrepared controls when it runs in relation to
// the pull from VchProvider. LoadBillLines works the same way, with the table tag added.
int LoadBillMaster(int billId, TClientDataSet& into)
{
    return PullPrepared(onProgramConnection(into), QStringLiteral("VchProvider"), [&] {
        return ResultCode(CallServer(1092, {GetUserID(), GetCompanyID(), billId, 0}));
    });
}

int LoadBillLines(const QString& tableTag, int billId, TClientDataSet& into)
{
    return PullPrepared(onProgramConnection(into), QStringLiteral("VchProvider"), [&] {
        return ResultCode(CallServer(1093, {GetUserID(), GetCompanyID(), tableTag, billId, 0}));
    });
}

// The server wants the type before the ID, the reverse of this function's own parameters; both are
// int, so the compiler will not notice a swap.
int DeleteDraft(int billId, int billType)
{
    return ResultCode(
        CallServer(1054, {GetUserID(), GetCompanyID(), GetMachineTag(), billType, billId, 0}));
}

int DeleteOrderBill(int billId)
{
    return ResultCode(CallServer(1062, {GetUserID(), GetCompanyID(), billId, 0}));
}

int DeleteRetailBill(int billId)
{
    return ResultCode(CallServer(1059, {GetUserID(), GetCompanyID(), billId, 0}));
}

// Failed can only come from a draft. For the order and retail calls, and for None, the result is
// Removed, and an exception from those two calls goes on to the caller.
Discarded DiscardPartlySaved(SaveDiscard how, int billType, int billId)
{
    switch (how) {
    case SaveDiscard::DeleteDraft:
        // The draft's header was taken by this save: a refused or lost call leaves it, and the
        // lines before the refused one, in the books. A stored draft saved again the server put
        // back as it was when the line was refused (1054 answers 1: nothing to remove).
        try {
            const int code = DeleteDraft(billId, billType);
            // Code 1 means the earlier stored version is still there, 0 or above 1 means removed,
            // and a negative code means failed.
            return code == 1 ? Discarded::StoredVersionKept : code >= 0 ? Discarded::Removed : Discarded::Failed;
        } catch (const std::exception&) {
            return Discarded::Failed;
        }
    case SaveDiscard::Method1062: DeleteOrderBill(billId); break;
    case SaveDiscard::Method1059: DeleteRetailBill(billId); break;
    case SaveDiscard::None: break;
    }
    return Discarded::Removed;
}

} // namespace ycb::bills::frame
