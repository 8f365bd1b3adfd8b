/*
 * Fetches the size or colour names as rows in group order and folds them into one caption per
 * position, with ";" between the groups. The rows carry no group number: a ColOrder of 1 marks the
 * start of the next group, so the query's order must be kept.
 */
#include "forms/ColorSize.h"

#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"

QString ColorSizeWord(int mode)
{
    return mode == csmMoreColor ? QStringLiteral("颜色") : QStringLiteral("尺码");
}

QString ColorSizeHeaderSql(int mode)
{
    // The temporary table numbers the names by goods and position. Grouping then drops repeated
    // pairs, and Min(id) places each pair at its lowest number.
    const QString first = mode == csmMoreColor
        ? QStringLiteral(" SELECT Identity(Int,1,1) ID, A.ColOrder, B.LongName into #TempGroup FROM AAAACIA A "
                         "INNER JOIN AAAAACC B ON A.ColorID = B.SelfID ORDER BY  A.WareID, A.ColOrder ")
        : QStringLiteral(" SELECT Identity(Int,1,1) ID, A.ColOrder, B.LongName into #TempGroup FROM AAAACHZ A "
                         "INNER JOIN AAAAAEC B ON A.SizeID = B.SelfID ORDER BY  A.WareID, A.ColOrder ");
    return first + QStringLiteral("\r\n")
           + QStringLiteral(" select  Min(id)ID, ColOrder, LongName from  #TempGroup group by ColOrder, LongName "
                            "ORDER BY  Min(id), ColOrder ");
}

namespace {

void padAfter(QStringList& captions, int order)
{
    // Entry 0 is no position and stays untouched, even for an order below 1.
    for (int k = qMax(order + 1, 1); k < captions.size(); ++k)
        captions[k] += QLatin1Char(';');
}

} // namespace

int AppendColorSizeHeaderNames(TClientDataSet& rows, QStringList& captions)
{
    if (!rows.Active() || rows.Eof())
        return 0;
    TField& orderField = rows.FieldByName(QStringLiteral("ColOrder"));
    TField& nameField = rows.FieldByName(QStringLiteral("LongName"));
    int group = 1;
    int order = 0;
    // Rows (1,S) (2,M) (3,L) (1,36) (2,38) on empty captions give "S;36", "M;38" and "L;", and the
    // result is 2.
    while (!rows.Eof()) {
        order = int(orderField.AsInteger());
        // A position without a column is skipped, not an error.
        if (order >= 1 && order < captions.size()) {
            if (group > 1)
                captions[order] += QLatin1Char(';');
            captions[order] += nameField.AsString();
        }
        rows.Next();
        if (!rows.Eof() && orderField.AsInteger() == 1) {
            if (group > 1)
                padAfter(captions, order);
            ++group;
        }
    }
    padAfter(captions, order);
    return group;
}

int LoadColorSizeHeaderNames(int mode, QStringList& captions)
{
    if (!DataModule1)
        return -1;
    TClientDataSet& ds = DataModule1->QueryDataSet2;
    int r = -1;
    try {
        r = PrepareSQLInto(ds, ColorSizeHeaderSql(mode));
    } catch (const std::exception&) {
        return -1;
    }
    // -2 counts as no groups; other negative results are failures.
    if (r < 0)
        return r == -2 ? 0 : -1;
    ds.First();
    const int groups = AppendColorSizeHeaderNames(ds, captions);
    ds.Close();
    return groups;
}
