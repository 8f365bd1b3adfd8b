#pragma once
// TfrmFilterQueryCondition (查询条件): the filter of the goods serial inquiry: serial text,
// partner, warehouse, employee and direction.
#include "forms/BaseForm.h"

class QPushButton;
class QRadioButton;
class TExEdit;
class TRecordPicker;

class TfrmFilterQueryCondition : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterQueryCondition(QWidget* parent = nullptr);

    TExEdit *Edt_Sno, *PEdt_DW, *PEdt_CK, *PEdt_ZY;
    TRecordPicker *ClientPick, *StockPick, *PersonPick;
    QRadioButton *RBAll, *RBbuy, *RBSale;
    QPushButton *B_OK, *B_Cancel;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Mode 1 takes the empty filter without asking; other modes show the dialog. The five values
// are written back in every case; true when 确定 closed it.
bool AskSerialNoFilter(int mode, QString& serialText, QString& clientId, QString& stockId, QString& personId, int& direction);
