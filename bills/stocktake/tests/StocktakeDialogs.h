#pragma once
// What the tests that open the stock-check windows from the menu share: the main window over the
// opened books, and the dialogs answered as a user answers them (a picker takes its first row,
// the options and the filter the warehouse picked there).
#include "app/MenuTargets.h"
#include "bills/stock/tests/StockFixture.h"
#include "bills/stocktake/uEditCheckOptions.h"
#include "bills/stocktake/uFilterAutoCheckProfitLoss.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "controls/edit/ExEdit.h"
#include "masterdata/select/uSelectBasic.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <memory>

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

// The opened books under the main window `Main` (the standard one or an edition's).
template <class Main>
class MenuWindowFixture : public StockFixture {
protected:
    void startMenus(const QString& set)
    {
        ASSERT_NO_FATAL_FAILURE(startStock(set));
        InstallSelectBasic();
        RegisterMenuTargets();
        main = std::make_unique<Main>();
        main->FormCreate();
        SetMainMdiArea(main->MdiArea());
        main->show();
        main->Timer1->stop(); // the session is already logged in
    }
    void TearDown() override
    {
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
            if (auto* s = qobject_cast<TfrmQueryStockCheckedBill*>(sub->widget()))
                s->PendingSave = false;
            delete sub;
        }
        SetMainMdiArea(nullptr);
        main.reset();
        StockFixture::TearDown();
    }
    template <class W>
    W* topWindow()
    {
        const QList<QMdiSubWindow*> subs = main->MdiArea()->subWindowList();
        return subs.isEmpty() ? nullptr : qobject_cast<W*>(subs.last()->widget());
    }

    std::unique_ptr<Main> main;
};

} // namespace stocktest
