#pragma once
// The stock-check windows' dialogs answered as a user answers them in the tests that open the
// windows from the menu: a picker takes its first row, the options and the filter the warehouse
// picked there.
#include "bills/stocktake/uEditCheckOptions.h"
#include "bills/stocktake/uFilterAutoCheckProfitLoss.h"
#include "controls/edit/ExEdit.h"
#include "masterdata/select/uSelectBasic.h"

#include <QPushButton>
#include <QTest>

namespace stocktest {

// True when `d` was one of them.
inline bool AnswerStocktakeDialog(QDialog& d)
{
    if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
        s->MainGrid->SetRow(1);
        QTest::keyClick(s->MainGrid, Qt::Key_Return);
    } else if (auto* o = qobject_cast<TfrmEditCheckOptions*>(&d)) {
        o->btnPickStock->click();
        o->bbYes->click();
    } else if (auto* f = qobject_cast<TfrmFilterAutoCheckProfitLoss*>(&d)) {
        f->stock_edit->Button->click();
        f->bbYes->click();
    } else {
        return false;
    }
    return true;
}

} // namespace stocktest
