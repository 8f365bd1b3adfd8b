#pragma once
// The steps a user takes in the order window, shared by the order tests: opening an order type
// through the bill opener as the menus do, typing a goods code with Enter, then quantity and price.
#include "bills/framework/BillOpener.h"
#include "bills/order/uBill_OrderForm.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "controls/grid/StringExGrid.h"

#include <QPointer>
#include <QSet>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace ordersteps {

// The order window the opener showed for `type` (and `id`), kept in `windows` for tear-down.
inline TfrmBillOrderForm* openOrder(QList<QPointer<TfrmBillOrderForm>>& windows, int type, int id = 0,
                                    QChar state = QLatin1Char('B'), QChar mode = QLatin1Char('E'))
{
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        before.insert(w);
    EXPECT_TRUE(ycb::bills::OpenBillByType(nullptr, type, id, state, mode, 0, {}));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmBillOrderForm*>(w); f && !before.contains(w) && f->isVisible()) {
            windows << QPointer<TfrmBillOrderForm>(f);
            return f;
        }
    return nullptr;
}

// Enters a cell, types its text and leaves it for another column.
inline void typeCell(TfrmBillOrderForm& f, int row, int col, const QString& text)
{
    TStringExGrid* g = f.MainGrid;
    g->SetRow(row);
    g->SetColByColIndex(col);
    f.MainGridSelectCell(col, row);
    g->SetGridCell(col, row, text);
    const int away = col == ordcol::Memo ? ordcol::Name : ordcol::Memo;
    g->SetColByColIndex(away);
    f.MainGridSelectCell(away, row);
}

// The goods code typed and Enter (the picker takes the one goods of that code), then the
// quantity and the price.
// The goods code entered into a line's code cell and taken with Enter.
inline void codeIntoRow(TfrmBillOrderForm& f, int row, const QString& code)
{
    TStringExGrid* g = f.MainGrid;
    g->SetRow(row);
    g->SetColByColIndex(ordcol::Code);
    g->SetGridCell(ordcol::Code, row, code);
    int key = Qt::Key_Return;
    f.MainGridKeyDown(key, Qt::NoModifier);
}

inline void orderRow(TfrmBillOrderForm& f, int row, const QString& code, const QString& qty, const QString& price)
{
    codeIntoRow(f, row, code);
    typeCell(f, row, ordcol::Qty, qty);
    typeCell(f, row, ordcol::Price, price);
}

// Runs a 调单据 item of the line import: the picker's current bill is chosen, then every line of
// it. The texts of the messages shown.
inline QStringList takeAllOpenLines(QAction* item)
{
    ScopedModalHook picker([](QDialog& d) {
        auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d);
        if (!p)
            return;
        if (p->Mode == QLatin1String("SELECT_BILL")) {
            p->tbSelectClick();
        } else {
            p->tbAllClick();
            p->tbOpenClick();
        }
    });
    ScopedMessageAnswers answers;
    EXPECT_TRUE(item);
    if (item)
        item->trigger();
    return answers.texts();
}

// Closes the order windows a test opened, without the close question.
inline void closeOrders(QList<QPointer<TfrmBillOrderForm>>& windows)
{
    for (QPointer<TfrmBillOrderForm>& w : windows)
        if (w) {
            w->KeepOpen = false;
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w.data();
        }
    windows.clear();
}

} // namespace ordersteps
