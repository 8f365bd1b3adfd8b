#pragma once
// "零售提单": the operator's parked till bills to take up (mode "G"), or the posted retail sales
// of every operator to return from (mode "D").
#include <QDialog>
#include <QVector>

class QComboBox;
class QToolButton;
class TStringExGrid;

class TfrmQueryLoadRetailBill : public QDialog {
    Q_OBJECT
public:
    TfrmQueryLoadRetailBill(const QString& mode, int billType, const QString& dateFrom, const QString& dateTo, QWidget* parent = nullptr);

    void LoadList();
    void tbSelectClick();
    void tbDelClick();
    void cbxBillTypeChange();
    // The chosen bill, 0 when none.
    qint64 ChosenBillID() const;

    TStringExGrid* MainGrid = nullptr;
    QToolButton *tbSelect = nullptr, *tbDel = nullptr, *tbExit = nullptr;
    QComboBox* cbxBillType = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    qint64 currentId() const;
    QString m_mode, m_from, m_to;
    int m_billType = 117;
    bool m_chosen = false;
    QVector<qint64> m_ids; // by grid row
};

// Shows the list modally; the chosen bill's ID, or 0.
qint64 ShowSuspendedRetailBills(const QString& mode, int billType);
