#pragma once
// Every text a grid shows: each row (and the link grid's row beside it), then each column's
// footer total. Two fills that give equal lists show the same list.
#include "controls/grid/StringExGrid.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <string>

namespace gridalltexts {

// Each column's footer total, in column order.
inline QStringList footerTexts(const TStringExGrid& g)
{
    QStringList out;
    for (int c = 0; c < g.ColCount(); ++c)
        out << g.GetColSumText(c);
    return out;
}

inline QStringList allTexts(const TStringExGrid& g, bool withLink = false)
{
    QStringList out;
    TStringExGrid* link = withLink ? g.LinkGrid() : nullptr;
    for (int r = 0; r < g.RowCount(); ++r) {
        out << g.GetRows(r).join(QLatin1Char('|'));
        if (link)
            out << link->GetRows(r).join(QLatin1Char('|'));
    }
    return out + footerTexts(g);
}

// The font colours of rows 1 to `rows`: two fills that give equal lists mark the same rows.
inline QList<QColor> rowFontColors(const TStringExGrid& g, int rows)
{
    QList<QColor> out;
    for (int r = 1; r <= rows; ++r)
        out << g.GetRowFontColor(r);
    return out;
}

// The entries where two such lists differ, readable in a failure ("" when they are equal).
inline std::string differences(const QStringList& a, const QStringList& b)
{
    std::string out;
    if (a.size() != b.size())
        out += "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + "\n";
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out += std::to_string(i) + ": " + a[i].toStdString() + "\n   " + b[i].toStdString() + "\n";
    return out;
}

// Dark pixels (text, not the coloured digit-box lines) inside one cell of the painted grid: none
// for a cell that shows nothing, or a column that is not shown. A shown column scrolled out of
// sight is scrolled to first.
inline int inkPixels(TStringExGrid* grid, int col, int row)
{
    if (col >= grid->FixedCols() && col < grid->ColCount() && grid->GetColWidths(col) > 0
        && !grid->viewport()->rect().contains(grid->CellRect(col, row)))
        grid->SetLeftCol(col);
    QImage img(grid->viewport()->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        grid->PaintGrid(p, img.rect());
    }
    const QRect cell = grid->CellRect(col, row).adjusted(1, 1, -2, -2) & img.rect();
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (const QRgb c = img.pixel(x, y); qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 100)
                ++ink;
    return ink;
}

} // namespace gridalltexts
