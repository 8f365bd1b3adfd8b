#pragma once
// TfrmQueryConsultBillStat (询价单比价): per goods the latest supplier and purchase price beside
// each supplier's quote on the inquiry bills of a period, the lowest price chosen; the ticked
// goods become stored purchase plans (106) or purchase orders (111), one per chosen supplier.
#include "forms/BaseQueryForm.h"

class QLabel;

class TfrmQueryConsultBillStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryConsultBillStat(QWidget* parent = nullptr);

    QString BeginDate, EndDate, ClientID, WareID, BillNumber;
    int SupplierCount = 0; // N: the supplier groups of the rows shown
    QLabel *ClientInfo_Label, *BName_Label, *Ware_Label, *Pname_Label;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;

    // The offer with the lowest non-zero price (0 the latest purchase); ties keep the earlier.
    int LowestOffer(int row) const;
    void ChooseOffer(int row, int offer);
    int ChosenOffer(int row) const;
    // A double click, Enter or Space on a cell: an offer chosen or the tick toggled.
    void ActOnCell(int col, int row);
    void tbQueryClick();
    // 生成计划单 (106) or 生成订货单 (111); answers the drafts written.
    int GenerateDrafts(int billType);

private:
    QString link(int col, int row) const;
    void setLink(int col, int row, const QString& text);
    bool m_drawing = false;
};

// A refused condition or nothing found closes the window and answers null.
TfrmQueryConsultBillStat* ShowInquiryPriceCompare(int rightNo, const QString& focusId);
