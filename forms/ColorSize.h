#pragma once
// Colour/size columns shared by the query and bill windows of the colour/size trade profiles:
// the header names of the size (or colour) position columns, one header line per size (or
// colour) group of the goods. No widgets.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TClientDataSet;

enum TColorSizeMode { csmStandard = 1, csmMoreSize = 2, csmMoreColor = 3, csmDetail = 4 };

// "尺码" for the size columns (mode 2), "颜色" for the colour columns (mode 3).
QString ColorSizeWord(int mode);
// The server text listing every distinct size (mode 2) or colour (mode 3) group of the goods
// as rows (ID, ColOrder, LongName), groups in order of first appearance.
QString ColorSizeHeaderSql(int mode);

// Appends the group names to `captions`, whose entry k (1..count-1) is the caption of position
// k: group 1 directly, later groups after a ";" (the grid draws ";" as a line break), positions
// a later group lacks padded with ";". `rows` stands on its first record. Returns the number
// of groups, 0 when there are no rows.
int AppendColorSizeHeaderNames(TClientDataSet& rows, QStringList& captions);
// The header height that shows `groups` lines of names.
inline int ColorSizeHeaderHeight(int groups) { return groups * 12 + 18; }

// Runs the header query for `mode` on the data module's QueryDataSet2 and appends the names to
// `captions` as above. Returns the number of groups, or -1 when the query failed (the captions
// are left as they were).
int LoadColorSizeHeaderNames(int mode, QStringList& captions);
