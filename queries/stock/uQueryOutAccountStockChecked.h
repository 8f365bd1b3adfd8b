#pragma once
// TfrmQueryOutAccountStockChecked: the stock-check list (盘点表) of the stock held outside the own
// books, consigned (kinds 1, 4, 5) or off-book (9, 10), for the whole stock or one goods class,
// optionally for one partner; a row opens the goods' ledger of its kind.
#include "forms/BaseQueryForm.h"

class QAction;
class QLabel;

enum TOutStockCheckCol : int { ocRowNo = 0, ocCode, ocName, ocStandard, ocWareType, ocArea, ocUnit, ocQuantity, ocReferQty, ocAmount,
                               ocCost, ocColCount };

class TfrmQueryOutAccountStockChecked : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryOutAccountStockChecked(QWidget* parent = nullptr);

    int Kind = 1;
    QString ClassID, TypeID, ClientID, CompanyID;
    QLabel* Label1 = nullptr; // 账外业务类型：
    QLabel* EditType = nullptr;
    QAction *tbDetail = nullptr, *tbSerialNo = nullptr;

    void DefineColumns() override;
    bool LoadData() override;
    void RefreshMessage() override;
    void OpenRow() override;

    // 明细账: the ledger of the current goods after the period dialog.
    void tbDetailClick();
    void tbSerialNoClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The name of the off-book type last chosen in the off-book stock status (program-wide).
QString& OffBookTypeName();

// Opens the check list; true when rows came and the window shows, else it is closed.
bool ShowOffBookStockCheck(const QString& classId, const QString& className, const QString& typeId, const QString& clientId,
                           int kind, const QString& companyId);
