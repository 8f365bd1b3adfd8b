#pragma once
// TfrmSelectGoodsSaleStat (商品销售统计条件): the month of the month report or the day of the day
// report, and whether days without sales are listed.
#include "forms/BaseForm.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmSelectGoodsSaleStat : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectGoodsSaleStat(QChar kind, QWidget* parent = nullptr);

    QChar Kind;
    QLabel* Label4;
    QLineEdit* edYear;
    QLineEdit* edMonth;
    QLineEdit* edDay;
    QDateEdit* DateTimePicker1;
    QCheckBox* cbx1;
    QPushButton* bbYes;
    QPushButton* bbExit;
    int Year = 0, Month = 0, Day = 0, ZeroRows = 1;

    void bbYesClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// 'Y' asks nothing and answers true; 'M' and 'D' show the dialog and answer true only when it
// was confirmed, with the four values updated.
bool SelectGoodsSaleStatCondition(QChar kind, int& year, int& month, int& day, int& zeroRows);
