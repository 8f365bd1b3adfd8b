/*
 * Wraps numbered server methods in typed functions. Each one builds a positional argument list, so
 * the order and number of values must match what the method expects, and passes a callback that
 * makes the call and returns its result code. Most pull the rows into the caller's dataset through
 * PullPrepared; the in/out summary goes through the window's own PullQueryList instead.
 * SrvSerialList can also fetch a first part and leave the window a callback for the whole list.
 */
#include "queries/stock/StockCalls.h"

#include "forms/BaseQueryForm.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace {

enum : int { kSrvStockStatus = 1201, kSrvStockStatusHistory = 1309 };

// Adds nine values: the eight search texts and a closing 0. Nothing may follow that 0, so calls
// that need another value after the texts use searchArgs instead.
void appendSearch(QVariantList& a, const TStockSearch& s)
{
    a << s.All << s.Code << s.Name << s.Barcode << s.Standard << s.Model << s.Supplier << s.Memo << 0;
}

} // namespace

int SrvStockStatus(const QString& userId, const QString& companyId, int gridMode, const QString& classId,
                   const QString& stockId, const QString& positionId, int priceMode, const TStockSearch& search,
                   TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        // The seventh value stays empty here. The history call puts its date in that place and
        // sends no price mode after it.
        QVariantList a{userId, companyId, gridMode, classId, stockId, positionId, QString(), priceMode};
        appendSearch(a, search);
        return ResultCode(CallServer(kSrvStockStatus, a));
    });
}

int SrvStockStatusHistory(const QString& userId, const QString& companyId, int gridMode, const QString& classId,
                          const QString& stockId, const QString& positionId, const QString& date,
                          const TStockSearch& search, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        QVariantList a{userId, companyId, gridMode, classId, stockId, positionId, date};
        appendSearch(a, search);
        return ResultCode(CallServer(kSrvStockStatusHistory, a));
    });
}

namespace {
// The eight texts without a closing 0, so that the caller can add the focus id first and the 0
// after it.
QVariantList searchArgs(const TStockSearch& s)
{
    return {s.All, s.Code, s.Name, s.Barcode, s.Standard, s.Model, s.Supplier, s.Memo};
}
} // namespace

int SrvLoadBasicTreeList(const QString& userId, const QString& companyId, const QString& table, int flag,
                         const TStockSearch& search, const QString& focusId, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("BasicProvider"), [&] {
        QVariantList a{userId, companyId, QStringLiteral("00000"), table, flag};
        // Streaming a list into a QVariantList appends its elements rather than nesting it. The
        // call therefore carries 15 flat values: five above, eight texts, the focus id and the 0.
        a << searchArgs(search) << focusId << 0;
        return ResultCode(CallServer(1127, a));
    });
}

int SrvStockDistribution(const QString& owner, const QString& companyId, const QString& source, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"),
                        [&] { return ResultCode(CallServer(1102, {owner, companyId, source, QString(), 0})); });
}

int SrvStockColorSizeDistribution(const QString& owner, const QString& companyId, const QString& source,
                                  const TStockSearch& search, const QString& focusId, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        QVariantList a{owner, companyId, source, QString()};
        a << searchArgs(search) << focusId << 0;
        return ResultCode(CallServer(30033, a));
    });
}

int SrvOutInClassSummary(const QString& userId, const QString& companyId, const QString& firstDate,
                         const QString& lastDate, TfrmBaseQueryForm& window)
{
    // Captured by value below, so the callback holds its own arguments and doesn't refer to this
    // function's parameters.
    const QVariantList args{userId, companyId, firstDate, lastDate, 0};
    return window.PullQueryList(QStringLiteral("QueryProvider"), [args] { return ResultCode(CallServer(3401, args)); });
}

int SrvLoadWareMovements(const QString& userId, const QString& companyId, int gridMode, const QString& startDate,
                         const QString& endDate, const QString& stockId, TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1122, {userId, companyId, gridMode, startDate, endDate, stockId, 1}));
    });
}

int SrvLoadWareStockNow(const QString& userId, const QString& companyId, int gridMode, const QString& stockId,
                        TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"),
                        [&] { return ResultCode(CallServer(1128, {userId, companyId, gridMode, stockId, 1})); });
}

int SrvNamedReport(const QString& userId, const QString& companyId, int gridMode, const TNamedReportArgs& a,
                   TClientDataSet& dataSet)
{
    return PullPrepared(dataSet, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1155, {userId, companyId, gridMode, a.FromDate, a.ToDate, a.ReportName, a.PartnerID,
                                            a.EmployeeID, a.DepartmentID, a.StockID, a.ShowIndex, 0}));
    });
}

// Returns a reference to a single process-wide value: assigning to it changes the size of the
// first part for later parted calls in every window.
int& SerialListFirstRows()
{
    static int rows = 1000;
    return rows;
}

int SrvSerialList(TfrmBaseQueryForm& window, const QVariantList& args, bool parted, TClientDataSet& dataSet)
{
    constexpr int kSrvSerialNoQuery = 1262;
    const QString provider = QStringLiteral("QueryProvider");
    // Cleared before any call, so that a failed or unparted query doesn't leave the count and
    // callback of an earlier list on the window.
    window.ListRows = -1;
    window.FetchWholeList = {};
    if (!parted)
        return PullPrepared(dataSet, provider, [&] { return ResultCode(CallServer(kSrvSerialNoQuery, args)); });
    // The first rows and var the whole list's rows go before the result.
    QVariantList first = args;
    // Both inserts go before the last value, which stays last. With 17 values in args, the row
    // limit lands at index 16, the 0 for the count at 17 and the result at 18. The list must not
    // be empty.
    first.insert(first.size() - 1, SerialListFirstRows());
    first.insert(first.size() - 1, 0);
    int whole = -1;
    const int n = PullPrepared(dataSet, provider, [&] {
        const QVariantList out = CallServer(kSrvSerialNoQuery, first);
        // The count is read from the second-last place, and only if the reply is as long as the
        // request; otherwise it stays -1 and the list is treated as having no second part.
        whole = out.size() == first.size() ? out[first.size() - 2].toInt() : -1;
        return ResultCode(out);
    });
    // With n = 400 and a count of 400 everything is already here and the window keeps its cleared
    // state. With n = 1000 and a count of 2350 the window gets both the count and the callback.
    if (n < 0 || whole <= n)
        return n;
    window.ListRows = whole;
    // Holds copies of the arguments and provider and fills a dataset of its own, so it can run
    // after this function has returned. It sends the original args, without limit and count, which
    // asks for the whole list. A negative result or an exception gives a null pointer.
    window.FetchWholeList = [args, provider]() -> std::shared_ptr<const wire::RowSet> {
        try {
            TClientDataSet all;
            if (PullPrepared(all, provider, [&] { return ResultCode(CallServer(kSrvSerialNoQuery, args)); }) < 0)
                return nullptr;
            return all.Rows();
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    return n;
}
