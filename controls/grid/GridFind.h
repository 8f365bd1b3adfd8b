#pragma once
// The find dialog "查找表格": moves the grid's current row to the next row whose cell in the
// chosen column contains a text.
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class TStringExGrid;

class TfrmGridFind : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGridFind(TStringExGrid* grid);

    // The next row from r (exclusive) whose chosen cell contains the text; 0 when none (with
    // the message that says why).
    int FindRow(int r, bool upward);
    void bbFindClick();
    int Direction() const;
    void SetDirection(int d);

    QComboBox* cbxColName = nullptr;  // item data: the column's design index
    QLineEdit* edtValue = nullptr;
    QPushButton* bbFind = nullptr;
    QPushButton* bbCancel = nullptr;
    QButtonGroup* rgDirection = nullptr;

private:
    TStringExGrid* grid_;
};

// Without repeat: the dialog, modally, then the choices back into the memory. With repeat:
// no dialog, the remembered search from the current row.
void ShowGridFindDialog(TStringExGrid* grid, bool repeat, int& findCol, QString& findText, int& direction);
