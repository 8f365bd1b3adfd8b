#pragma once
// TfrmQueryEditDraftBillPrice (批量草稿单价编辑): the goods of the draft sales bills (kind 1) or of
// the stored sales orders (kind 2) of a period per goods and unit, a new unit price typed per line
// and written into all those bills at once.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryEditDraftBillPrice : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryEditDraftBillPrice(QWidget* parent = nullptr);

    int Kind = 1;
    int BillType = 115;
    QString BeginDate, EndDate, ClientID, WareID, WareName;
    QLabel *Label_Client, *edt_ClientName, *lbl_BillType, *edt_BillType;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    // Column 8 of a goods row from its quantity and typed price.
    void UpdateRowAmount(int row);
    void tbQueryClick();
    // Writes every goods row's price; answers the rows written. A price that is no number from 0
    // up is not sent: the rows left are named in the closing message.
    int tbSaveClick();

private:
    QString op(bool read) const;
};

TfrmQueryEditDraftBillPrice* ShowDraftPriceEdit(int rightNo, int kind, const QString& focusId);
