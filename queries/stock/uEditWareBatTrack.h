#pragma once
// TfrmEditWareBatTrack (商品批号跟踪): the goods and the batch codes the batch tracking follows.
#include "forms/BaseForm.h"

class QDateEdit;
class QLabel;
class QPushButton;
class TExEdit;
class TRecordPicker;

class TfrmEditWareBatTrack : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditWareBatTrack(QWidget* parent = nullptr);

    TExEdit *peProduct, *edtJobNumber, *edtGermNumber, *edtInspectNO;
    QLabel *lblGermNumber, *lblInspectNO;
    QDateEdit* dtpOutDate;
    TRecordPicker* WarePick;
    QPushButton *btnOk, *btnCancel;

    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The captions of the batch attributes: 0 OverdueDate, 1 GermNumber, 2 InspectNO.
QString BatchCodeCaption(int which);

bool ShowWareBatchFilter(QString& goodsId, QString& produceDate, QString& batchNumber, QString& secondCode, QString& thirdCode,
                         QString& goodsName);
