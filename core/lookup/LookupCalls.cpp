#include "core/lookup/LookupCalls.h"

#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"

namespace ycb {

namespace {
enum : int {
    kSrvGetBasicName = 1076,
    kSrvFindBasicByCode = 1081,
    kSrvGetFilterNames = 1095,
    kSrvLoadBasicRow = 1103,
    kSrvGetClientReceivables = 1236,
    kSrvListClassValues = 1238,
    kSrvGetAccountID = 1300,
};

QString letter(QChar c)
{
    return QString(c);
}
} // namespace

int SrvGetBasicName(const QString& userId, const QString& companyId, QChar kind, const QString& flag,
                    const QString& selfId, QString& value)
{
    const QVariantList out = CallServer(kSrvGetBasicName, {userId, companyId, letter(kind), flag, selfId, value, 0});
    const int code = ResultCode(out);
    if (out.size() >= 7)
        value = out[5].toString();
    return code;
}

int SrvFindBasicByCode(const QString& userId, const QString& companyId, const QString& table, QChar kind,
                       const QString& code)
{
    return ResultCode(CallServer(kSrvFindBasicByCode, {userId, companyId, table, letter(kind), code, 0, QString(), 0}));
}

int SrvGetFilterNames(const QString& userId, const QString& companyId, const QString& accountId,
                      const QString& wareId, const QString& clientId, const QString& employeeId,
                      const QString& branchId, const QString& stockId)
{
    return ResultCode(CallServer(kSrvGetFilterNames,
                                 {userId, companyId, accountId, wareId, clientId, employeeId, branchId, stockId, 0}));
}

int SrvLoadBasicRow(const QString& userId, const QString& companyId, QChar kind, const QString& selfId,
                    TClientDataSet& dataSet)
{
    if (!dataSet.RemoteServer && DataModule1)
        dataSet.RemoteServer = &DataModule1->ComConnect;
    return PullPrepared(dataSet, QStringLiteral("BasicProvider"), [&] {
        return ResultCode(CallServer(kSrvLoadBasicRow, {userId, companyId, letter(kind), selfId, 0}));
    });
}

int SrvGetClientReceivables(const QString& userId, const QString& companyId, int billType, qint64 billId,
                            const QString& clientId, TClientReceivables& v)
{
    const QVariantList out = CallServer(kSrvGetClientReceivables,
                                        {userId, companyId, billType, billId, clientId, v.billReceivable,
                                         v.billBalance, v.before, v.total, v.expected, v.previousBill,
                                         v.previousReceived, v.previousReturned, 0});
    const int code = ResultCode(out);
    if (out.size() >= 14) {
        double* outputs[] = {&v.billReceivable, &v.billBalance, &v.before, &v.total, &v.expected,
                             &v.previousBill, &v.previousReceived, &v.previousReturned};
        for (int i = 0; i < 8; ++i)
            *outputs[i] = out[5 + i].toDouble();
    }
    return code;
}

int SrvListClassValues(const QString& userId, const QString& companyId, const QString& table)
{
    return ResultCode(CallServer(kSrvListClassValues, {userId, companyId, table, 0}));
}

int SrvGetAccountID(const QString& userId, const QString& companyId, const QString& roleKey, QString& accountId)
{
    const QVariantList out = CallServer(kSrvGetAccountID, {userId, companyId, roleKey, accountId, 0});
    const int code = ResultCode(out);
    if (out.size() >= 5)
        accountId = out[3].toString();
    return code;
}

} // namespace ycb
