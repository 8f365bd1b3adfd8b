#pragma once
// The grid columns of each kind of the master-data list and how a loaded record fills them.
#include <QtCore/QList>
#include <QtCore/QString>

class TClientDataSet;

struct TKindColumn {
    QString header;
    QString field;  // empty: the column stays empty
    int convert = 0; // how the value becomes text (see KindColumns.cpp)
};

struct TKindLayout {
    QString caption;
    QList<TKindColumn> columns; // design index 1 on (0 is the row number)
};

TKindLayout DefineKindColumns(QChar kind, const QString& edition);
// The cell text of one column for the current record; `fieldIndex` is the dataset column (-1 none).
QString KindCellText(const TKindColumn& column, const QVariant& value, const QVariant& extra);
