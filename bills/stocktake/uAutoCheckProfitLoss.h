#pragma once
// TfrmAutoCheckProfitLoss: the stock-taking bills (300) of a warehouse. Mode 0 (自动盘盈盘亏
// 查询) lists the open ones, enters and deletes them and makes the loss and overflow bills of
// their differences; mode 1 (盘盈盘亏历史查询) lists the processed ones, sets them back and
// opens the bills made from them.
#include "forms/BaseQueryForm.h"

class TfrmAutoCheckProfitLoss : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmAutoCheckProfitLoss(QWidget* parent = nullptr);

    QLabel* lblStock;
    QLabel* edtStock;
    QLabel* lblStartDate;
    QLabel* edtStartDate;
    QLabel* lblEndDate;
    QLabel* edtEndDate;

    int Mode = 0;
    QString StockID, StartDate, EndDate;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    void OpenRowDetail() override;

    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    void tbDraftClick();
    void tbCommitClick();
    void tbNoCheckClick();
    void tbCheckClick();
    void tbQueryClick();
    void BillClosed();

    // The current row's link field, empty without a row.
    QString RowLink(const QString& field) const;
    QString RowLinkAt(int row, const QString& field) const;
};

TfrmAutoCheckProfitLoss* ShowAutoCheckProfitLoss(int rightNo, const QString& parentClassId, int mode);
