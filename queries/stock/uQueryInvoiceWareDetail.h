#pragma once
// TfrmQueryInvoiceWareDetail (账外库存业务商品明细账): the receipts, issues and running balance
// of one goods of the off-book stock in a period.
#include "forms/BaseQueryForm.h"

class QAction;
class QLabel;

class TfrmQueryInvoiceWareDetail : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryInvoiceWareDetail(QWidget* parent = nullptr);

    QString WareID, TypeID, ClientID, CompanyID;
    int Kind = 9;
    QLabel *EditWareInfoNum, *Label2, *EditType, *EditLift, *LabelLiftRefer, *EditLiftRefer;
    QAction* tbEdit;

    void DefineColumns() override;
    bool LoadData() override;
    int FillGrid() override;
    void RefreshMessage() override;
    void OpenRow() override;
    void tbEditClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The ledger title of a business kind (1, 4, 5, 9, 10).
QString OffBookLedgerTitle(int kind);
bool ShowOffBookWareDetail(const QString& goodsId, const QString& firstDate, const QString& lastDate, const QString& typeId,
                           const QString& clientId, int kind, const QString& companyId);
