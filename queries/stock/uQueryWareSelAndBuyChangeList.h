#pragma once
// TfrmQueryWareSelAndBuyChangeList: the goods purchase-sales-stock movement table
// (商品进销存变动表): for one warehouse and period every goods and class with its opening stock,
// its inflows and outflows by kind of business and its closing stock, as quantity, reference
// quantity and amount. The table is computed once per load from the goods tree, the movements
// of the period, those after it and the stock now; the opening is derived backwards.
#include "forms/BaseQueryForm.h"
#include "queries/stock/StockCalls.h"

#include <vector>

class QComboBox;
class QLabel;

class TfrmQueryWareSelAndBuyChangeList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareSelAndBuyChangeList(QWidget* parent = nullptr);

    static constexpr int kBlocks = 58;
    static constexpr int kColCount = 10 + 3 * kBlocks; // 184
    // Design columns of the first cell of some blocks.
    enum : int { kOpening = 10, kInTotal = 94, kOutFirst = 97, kOutTotal = 178, kClosing = 181 };

    QLabel* Label2;
    QComboBox* cbDisplayZero;

    QString StockID;
    QString StartDate, EndDate;
    TStockSearch Search;
    bool TreeMode = true;
    int Level = 1;

    // One goods or class of the computed table; values by design column (10 to 183).
    struct TRow {
        int Record = -1; // in the goods list, whose texts fill columns 1 to 9 when the row is shown
        QString SelfID, ParentID;
        int NodeSum = 0;
        qint64 IndexID = 0;
        int ParentRow = -1; // index of the parent class row, -1 at the top level
        double Values[3 * kBlocks] = {};
        double value(int col) const { return Values[col - 10]; }
    };
    const std::vector<TRow>& Table() const { return m_rows; }

    void SetupQueryGrid() override;
    bool LoadData() override;
    void RefreshMessage() override;
    // Shows the members of `classId` (tree mode) or the goods under it (list mode).
    void ShowLevel(const QString& classId);
    void tbDateClick();
    void tbStockClick();
    void tbQueryClick();
    void tbListModeClick();
    void tbDetailClick();
    void openRow();
    void levelUp();
    QString CurrentSelfID() const;
    void updateCaption();

private:
    void addToTree(int row, int firstCol, double qty, double refer, double sum, double sign);
    QString cellText(const TRow& r, int col) const;
    std::vector<TRow> m_rows;
    // The goods list the rows' texts are read from: a level shows a hundred of ten thousand goods.
    std::shared_ptr<const wire::RowSet> m_goodsRows;
    int m_cellColumns[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // per grid column 1 to 9; -1: no field
    QString m_shownClass = QStringLiteral("00000");
    struct Saved {
        int row = 1, top = 1;
    };
    std::vector<Saved> m_stack;
};

// Opens the table (warehouse, period and search asked first); null when a dialog was cancelled.
TfrmQueryWareSelAndBuyChangeList* ShowWareChangeList(int rightNo, const QString& focusGoodsId);
