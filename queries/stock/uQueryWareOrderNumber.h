#pragma once
// TfrmQueryWareOrderNumber: the serial records of the goods with the bills that moved them in
// or out (mode 2), or the serials entered by hand before the books were opened, with their entry
// (mode 1).
#include "forms/BaseQueryForm.h"

class QAction;

class TfrmQueryWareOrderNumber : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareOrderNumber(QWidget* parent = nullptr);

    int Mode = 2;
    QString SerialText, ClientID, StockID, PersonID;
    int Direction = 0;
    QAction *tbQuery, *tbEdit, *tbCommit, *tbAdd, *tbDel;

    void DefineColumns() override;
    // Loads and writes the rows; false (after "数据库打开失败！") when the rows cannot be read.
    bool LoadRows();
    void OpenRow() override;
    void RefreshMessage() override;

    void tbQueryClick();
    void tbEditClick();
    void tbCommitClick();
    void tbAddClick();
    void tbDelClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString linkCell(int col) const;
};

void ShowWareSerialNo(int rightNo, int mode, const QString& focusGoodsId);
