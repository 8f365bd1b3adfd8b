#pragma once
// TfrmQuerySingleWareClient (单个商品查找 / 单个单位查找): one goods' stock and its history of sale
// and purchase prices ('P'), or one partner's balance and bills ('B'), with the record's master
// data, the goods' stock per warehouse, a bill and the detail ledgers.
#include "forms/BaseQueryForm.h"

class QAction;
class QLabel;
class TExEdit;

class TfrmQuerySingleWareClient : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySingleWareClient(QWidget* parent = nullptr);

    QChar Mode = QLatin1Char('P');
    QString RecordID, LastName;
    QLabel* lblWare;
    TExEdit* edtWare;
    QLabel* lblStockCount;
    QAction* tbEditBill;
    QAction* tbDetail1;
    QAction* tbDetail2;
    QAction* tbDetail3;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void edtWareButtonClick();
    void edtWareExit();
    void tbEditClick();
    void tbEditBillClick();
    void tbDistributionClick();
    // The detail ledger of 进货明细 (1), 销售明细 (2) or 库存明细 / 查看明细 (3).
    void tbDetailClick(int which);
};

TfrmQuerySingleWareClient* ShowSingleWareClient(int rightNo, QChar mode, const QString& focusId);
