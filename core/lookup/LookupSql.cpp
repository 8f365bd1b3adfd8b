/*
 * Runs SQL text through the data module's one shared dataset and hands its rows to a callback.
 * queryFirstRow and queryRows fill the dataset, walk it and close it on leaving; firstText builds
 * on the former. Because the dataset is shared, a callback must not start another of these
 * queries: that would refill and close the rows being read.
 */
#include "core/lookup/LookupSql.h"

#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"

namespace ycb::lookup {

namespace {

// Closes the shared dataset however the reading ends, so the next user starts clean.
struct CloseOnExit {
    TClientDataSet& ds;
    ~CloseOnExit() { ds.Close(); }
};

TClientDataSet& sharedDataSet()
{
    if (!DataModule1)
        throw ServerConnectionError("the data module does not exist");
    return DataModule1->QueryDataSet2;
}

} // namespace

bool queryFirstRow(const QString& sql, const std::function<void(TClientDataSet&)>& read)
{
    TClientDataSet& ds = sharedDataSet();
    // Stands before the query, so a throw from it or from the callback closes the dataset too.
    CloseOnExit closer{ds};
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active())
        return false;
    ds.First();
    if (ds.Eof())
        return false;
    if (read)
        read(ds);
    return true;
}

bool queryRows(const QString& sql, const std::function<void(TClientDataSet&)>& read)
{
    TClientDataSet& ds = sharedDataSet();
    CloseOnExit closer{ds};
    if (PrepareSQLInto(ds, sql) < 0)
        return false;
    // A statement that succeeded without opening a result set counts as zero rows, not as a
    // failure.
    if (!ds.Active())
        return true;
    for (ds.First(); !ds.Eof(); ds.Next())
        read(ds);
    return true;
}

QString firstText(const QString& sql, const QString& column)
{
    QString text;
    queryFirstRow(sql, [&](TClientDataSet& ds) {
        if (column.isEmpty())
            text = ds.FieldCount() > 0 ? ds.Fields(0).AsString() : QString();
        else
            text = fieldText(ds, column);
    });
    return text;
}

QString fieldText(const TClientDataSet& ds, const QString& column)
{
    const TField* f = ds.FindField(column);
    return f ? f->AsString() : QString();
}

QString bracket(const QString& name)
{
    // For example, a]b becomes [a]]b].
    QString inner = name;
    inner.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

} // namespace ycb::lookup
