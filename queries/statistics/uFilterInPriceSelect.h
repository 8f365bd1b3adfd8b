#pragma once
// TfrmFilterInPriceSelect (条件选择): the goods or goods class and the partner or partner class of
// the price fluctuation table; none chosen means all.
#include "forms/BaseForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TExEdit;

class TfrmFilterInPriceSelect : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterInPriceSelect(QChar kind, QWidget* parent = nullptr);

    QLabel *lblWareInfo, *lblClientInfo;
    TExEdit *peWareInfo, *peClientInfo;
    QPlainTextEdit* MemoShowStr;
    QPushButton *btnOK, *btnCancel;
    QString WareID, ClientID;

    void peWareInfoButtonClick();
    void peClientInfoButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// 'B' purchase or 'S' sale prices; the IDs are written only when confirmed.
bool SelectPriceWaveCondition(QChar kind, QString& goodsId, QString& partnerId);
