#pragma once
// TfrmQueryStockReplace (账外库存业务库存状况): the off-book stock held for collection on
// behalf, per collection type and optionally one partner (or the low-value consumables), walked
// by goods class on the client, with the ledger of a goods and the stock-check list.
#include "forms/BaseQueryForm.h"
#include "wire/Packet.h"

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class TExEdit;

class TfrmQueryStockReplace : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryStockReplace(QWidget* parent = nullptr);

    // A fetched row: its class and kind at once, the rest read from the fetched rows when shown.
    struct Row {
        QString ParentID;
        int NodeSum = 0;
        int Record = -1;
    };
    QString ModeText = QStringLiteral("REPLACE");
    int Kind = 9;
    QString TypeID, ClientID;
    QStringList TypeIDs; // parallel to the items of cmClientInfos
    QList<Row> GridTemp; // every fetched row, goods and classes
    TExEdit* EditClient;
    QComboBox* cmClientInfos;
    QAction *tbSelect, *tbDetail, *tbQuery;

    void DefineColumns() override;
    bool LoadData() override;
    int FillGrid() override;
    void RefreshMessage() override;
    void OpenRow() override;
    void ClassUp() override;

    // Fetches the rows of the current type and partner into GridTemp.
    bool FetchRows();
    // Shows the rows of the class `parentId`.
    void ShowLevel(const QString& parentId);
    void tbDetailClick();
    void tbQueryClick();
    void EditClientButtonClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString linkCell(int col) const;
    // The rows GridTemp's records are of, and the fields the grid shows, in its columns' order
    // after the row number, then the goods ID (-1: a field the reply lacked).
    std::shared_ptr<const wire::RowSet> fetched_;
    std::vector<int> shownFields_;
    int filledLevelRows = 0;
};

bool ShowOffBookStock(int rightNo, const QString& modeText, const QString& focusId);
