#pragma once
// TfrmQueryMakeInvoice (开票明细查询): the settlement ('M') or invoicing ('I') links of trade bills,
// by whole bill ('B') or by goods line ('W'), of the settling bills in a period or of one bill.
#include "forms/BaseQueryForm.h"

class TfrmQueryMakeInvoice : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryMakeInvoice(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('M');
    QChar Mode = QLatin1Char('B');
    int BillID = 0;
    int BillType = 0;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void RefreshMessage() override;
    // 开票单据 and a double click: the settling or invoicing bill of the row, read-only.
    void tbEditClick();
    void tbDateClick();
};

// Opens the details; a bill ID above 0 lists that bill's links without asking a period.
TfrmQueryMakeInvoice* ShowInvoiceDetail(int rightNo, QChar kind, QChar mode, const QString& focusID, int billID, int billType);
