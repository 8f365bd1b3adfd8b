#pragma once
// TfrmQueryWareCustomerPrice (商品价格折扣跟踪): the last purchase and sale quantities, prices,
// discounts and dates per partner, goods and unit that posting keeps; rows added for a goods
// and partner, edited, marked, deleted and imported.
#include "forms/BaseQueryForm.h"

#include <functional>

class QMenu;

class TfrmQueryWareCustomerPrice : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareCustomerPrice(QWidget* parent = nullptr);

    QString WareID, ClientID, UnitID;
    QMenu* pmDelete;
    QAction *tbDeletePrice, *nSelectWare, *nSelectClient, *nSelectRow;

    void DefineColumns() override;
    // The opening: the condition dialog, then the listing; false when cancelled.
    bool AskQueryCondition() override;
    bool LoadData() override;
    int FillGrid() override;
    void OpenRow() override;

    void LoadPriceTrack();
    void EditPriceTrackRow();
    void TogglePriceTrackMark(int row);
    void tbAddClick();
    void tbClearClick();
    // Deleting: the selected rows, all rows of a goods (or class) or of a partner.
    void DeleteSelectedRows(bool ask = true);
    void DeleteRowsOf(int linkCol, const QString& idPrefix);
    void nSelectWareClick();
    void nSelectClientClick();
    void tbCommitClick();
    int ImportTrackRows(const QList<QStringList>& rows);
    int RowTotal() const;

private:
    QString linkCell(int col, int row) const;
    bool deletePriceTrackRow(int row);
    void removeGridRow(int row);
    void renumberRows();
    bool deleteRowsWhere(const std::function<bool(int row)>& marked);
    void writeRow(int row, const TClientDataSet& ds);
};

TfrmQueryWareCustomerPrice* ShowWareCustomerPrice(int rightNo, const QString& goodsId, const QString& partnerId);
