#pragma once
// The change-due prompt `TfrmBillRetailMoneyBox` ("零售收款提示") shown after a till bill is saved:
// the amount due, the amount received and the change, closed by any key or a click.
#include <QDialog>

class QLabel;

class TfrmBillRetailMoneyBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBillRetailMoneyBox(QWidget* parent = nullptr);

    QLabel *Label1 = nullptr, *Label_lblChange = nullptr, *Label2 = nullptr;
    QLabel *lblRealGather = nullptr, *lblGather = nullptr, *lblChange = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Shows the three texts as the till formatted them; a return (118) has its own captions.
void ShowChangeDuePrompt(int billType, const QString& due, const QString& received, const QString& change);
