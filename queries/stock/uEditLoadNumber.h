#pragma once
// TfrmEditLoadNumber: a serial number entered by hand before the books are opened, with its
// goods, partner, warehouse, note and whether it is in stock.
#include "forms/BaseEditForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TExEdit;
class TRecordPicker;

class TfrmEditLoadNumber : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditLoadNumber(QWidget* parent = nullptr);

    int Mode = 1; // 1 new, 2 edit
    QString RecordID;
    TExEdit *tx_Ware, *tx_Client, *tx_Stock, *tx_number, *tx_memo;
    TRecordPicker *WarePick, *ClientPick, *StockPick;
    QCheckBox* Ck_IsStock;
    QPushButton *bt_save, *bt_exit;

    // Mode 2: the record into the edits; false (after "资料不存在！") when it cannot be read.
    bool LoadRecord();
    void bt_saveClick();
};

void ShowSerialNoEntry(int mode, const QString& recordId);
