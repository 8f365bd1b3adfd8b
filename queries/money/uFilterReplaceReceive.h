#pragma once
// TfrmFilterReplaceReceive (代收货款查询表条件选择): the period, the customer and the carrier of
// the collected payments; an empty edit means all.
#include "forms/BaseForm.h"

class QDateEdit;
class QLabel;
class QPushButton;
class TExEdit;

class TfrmFilterReplaceReceive : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterReplaceReceive(QWidget* parent = nullptr);

    QDateEdit *dtpDateFrom, *dtpDateTo;
    TExEdit *edtClient, *edtFreight;
    QPushButton *btnOK, *btnCancel;
    QString ClientID, FreightID;

    void edtClientButtonClick();
    void edtFreightButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// Empty dates propose the last seven days up to today. On 确认 the two dates ("YYYY-MM-DD") and
// the IDs are written; on 取消 nothing is.
bool AskReplaceReceiveTerm(QString& dateFrom, QString& dateTo, QString& customerId, QString& carrierId);
