#pragma once
// Answers to the colour/size quantity dialog in the bill windows' tests.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"

#include <gtest/gtest.h>
#include <map>

namespace billtest {

using ColorSizeCells = std::map<QString, double>; // "红/S" -> quantity

// Types each quantity into the dialog's cell of its colour row and size column.
inline void TypeColorSizeCells(TfrmBillColorSizeInput& dlg, const ColorSizeCells& cells)
{
    TStringExGrid* grid = dlg.InputGrid;
    for (const auto& [name, q] : cells) {
        const QStringList parts = name.split(QLatin1Char('/'));
        const int row = grid->FindRowByText(0, parts[0]);
        int col = -1;
        for (int c = 1; c < grid->ColCount(); ++c)
            if (grid->GridCol(c)->Caption() == parts[1])
                col = c;
        ASSERT_GT(row, 0) << name.toStdString();
        ASSERT_GT(col, 0) << name.toStdString();
        grid->SetCells(col, row, QString::number(q));
    }
}

} // namespace billtest
