/*
 * Runs the repair queries on the server and pulls the rows they prepare into a data set. The calls
 * go through runRepairCall, which frames the values with user, company and result slot and turns a
 * refusal into a code. A long list may arrive in part, and the window then gets a function that
 * pulls the whole list later.
 */
#include "repair/queries/RepairQueryCalls.h"

#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

namespace {

// Runs the call with the user, the company, `values` and the result; a refusal shows the server's
// text once. `out` takes the call's values back.
int runRepairCall(int dispId, const QVariantList& values, const QString& company, QVariantList* out = nullptr)
{
    // Only a null company is replaced by the current one; an empty but non-null string is sent as
    // it is.
    QVariantList args{GetUserID(), company.isNull() ? GetCompanyID() : company};
    args += values;
    args << 0;
    try {
        QVariantList back = CallServer(dispId, args);
        // The code must be read before `back` is moved into `out`.
        const int code = ResultCode(back);
        if (out)
            *out = std::move(back);
        return code;
    } catch (const ServerCallError& e) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QString::fromUtf8(e.what()), QStringLiteral("myok"), answer);
        return kRepairQueryRefused;
    }
}

} // namespace

int CallRepairQueryOnly(int dispId, const QVariantList& values, const QString& company)
{
    return runRepairCall(dispId, values, company);
}

int CallRepairQuery(int dispId, const QVariantList& values, TClientDataSet& dataSet, const QString& company)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"),
                        [&] { return CallRepairQueryOnly(dispId, values, company); });
}

int& RepairListFirstRows()
{
    static int rows = 1000;
    return rows;
}

int CallRepairListQuery(TfrmBaseSimpleQueryForm_QX& window, int dispId, const QVariantList& values)
{
    // Cleared first, so that a short or refused list does not keep the count and fetch function of
    // the query before.
    window.ListRows = -1;
    window.FetchWholeList = {};
    if (!window.CanListRowsNotFetched())
        return CallRepairQuery(dispId, values, window.QueryDataSet);
    QVariantList first = values;
    // With 3 values `first` holds 5 entries and the whole call 8: the count is at index 6, the
    // result at 7. A refused call leaves `out` empty and the count at -1.
    first << RepairListFirstRows() << 0;
    int whole = -1;
    const int code = PullPrepared(window.QueryDataSet, QStringLiteral("QueryProvider"), [&] {
        QVariantList out;
        const int r = runRepairCall(dispId, first, QString(), &out);
        // The count comes back before the result, after the user, the company and the values.
        whole = out.size() == first.size() + 3 ? out[first.size() + 1].toInt() : -1;
        return r;
    });
    if (code < 0 || !window.QueryDataSet.Active() || whole <= window.QueryDataSet.RecordCount())
        return code;
    window.ListRows = whole;
    // Captures copies because it runs after this function has returned, and fills its own data
    // set, leaving the window's rows alone.
    window.FetchWholeList = [dispId, values]() -> std::shared_ptr<const wire::RowSet> {
        try {
            TClientDataSet all;
            if (CallRepairQuery(dispId, values, all) < 0 || !all.Active())
                return nullptr;
            return all.Rows();
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    return code;
}
