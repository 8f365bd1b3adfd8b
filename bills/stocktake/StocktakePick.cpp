/*
 * Routes the button, a double-click and Enter into Pick, which hands a chosen warehouse to
 * SetStock, where id and shown name change together; a cancelled choice changes neither.
 */
#include "bills/stocktake/StocktakePick.h"

#include "bills/stocktake/StocktakeCalls.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QToolButton>

TStockPickEdit::TStockPickEdit(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("stock_edit"));
    setReadOnly(true);
    // The button is a child of the edit's parent, not of the edit, so the form has to place it
    // separately.
    Button = new QToolButton(parent);
    Button->setText(QStringLiteral("..."));
    connect(Button, &QToolButton::clicked, this, [this] { Pick(); });
}

bool TStockPickEdit::Pick()
{
    QString id, name;
    if (!ycb::stocktake::PickWarehouse(id, name))
        return false;
    SetStock(id, name);
    return true;
}

void TStockPickEdit::SetStock(const QString& stockId, const QString& name)
{
    StockID = stockId;
    setText(name);
}

void TStockPickEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    Pick();
    event->accept();
}

void TStockPickEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Pick();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
