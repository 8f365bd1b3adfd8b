#pragma once
// The warehouse field of the stock-check dialogs: a read-only edit whose button, double-click
// or Enter picks a warehouse; it keeps the picked SelfID and shows the full name.
#include <QtWidgets/QLineEdit>

class QToolButton;

class TStockPickEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TStockPickEdit(QWidget* parent = nullptr);

    QToolButton* Button;
    QString StockID;

    // The picker; true when a warehouse was chosen.
    bool Pick();
    void SetStock(const QString& stockId, const QString& name);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
