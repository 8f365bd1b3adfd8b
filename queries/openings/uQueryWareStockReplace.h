#pragma once
// TfrmQueryWareStockReplace (期初账外商品状况): the opening off-book stock held for partners per
// goods, stock type, production date and batch. While the opening is pending lines are added
// through the partner's opening bill window, one line is changed in the line editor and lines
// are deleted.
#include "forms/BaseQueryForm.h"

class QAction;

enum TReplaceCol : int { rcRowNo = 0, rcPartner, rcName, rcStandard, rcWareType, rcCode, rcProduced, rcBatch, rcType, rcQuantity,
                         rcReferQty, rcColCount };

class TfrmQueryWareStockReplace : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareStockReplace(QWidget* parent = nullptr);

    QAction *tbAdd = nullptr, *tbEdit = nullptr, *tbDel = nullptr;

    void DefineColumns() override;
    bool LoadData() override;
    bool CanOpenRow() override;
    void OpenRowDetail() override;

    void tbAddClick();
    void tbEditClick();
    void tbDelClick();

private:
    bool ownCompany(bool administratorToo);
    QString linkCell(int col) const;
};

TfrmQueryWareStockReplace* ShowOpeningOffBookStock(int rightNo, const QString& parentClassId);
