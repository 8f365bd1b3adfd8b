#pragma once
// The choice of a row in either picker, as the user takes it.
#include "controls/grid/StringExGrid.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairPicker_QX.h"

#include <QDialog>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace repairtest {

// In either picker, the row that shows `name` in any column, taken by Enter.
inline std::function<void(QDialog&)> pickRow(const QString& name)
{
    return [name](QDialog& d) {
        TStringExGrid* grid = nullptr;
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d))
            grid = s->MainGrid;
        else if (auto* q = qobject_cast<TfrmSelectBasic_QX*>(&d))
            grid = q->MainGrid;
        ASSERT_TRUE(grid) << d.metaObject()->className() << " " << d.windowTitle().toStdString();
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (grid->GetGridCell(c, r) == name) {
                    grid->SetRow(r);
                    grid->setFocus();
                    QTest::keyClick(grid, Qt::Key_Return);
                    return;
                }
        ADD_FAILURE() << "no row " << name.toStdString() << " in " << d.windowTitle().toStdString();
        d.reject();
    };
}

} // namespace repairtest
