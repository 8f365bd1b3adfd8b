#include "repair/queries/RepairQueryCalls.h"

#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"

int CallRepairQueryOnly(int dispId, const QVariantList& values, const QString& company)
{
    QVariantList args{GetUserID(), company.isNull() ? GetCompanyID() : company};
    args += values;
    args << 0;
    try {
        return ResultCode(CallServer(dispId, args));
    } catch (const ServerCallError& e) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QString::fromUtf8(e.what()), QStringLiteral("myok"), answer);
        return kRepairQueryRefused;
    }
}

int CallRepairQuery(int dispId, const QVariantList& values, TClientDataSet& dataSet, const QString& company)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"),
                        [&] { return CallRepairQueryOnly(dispId, values, company); });
}
