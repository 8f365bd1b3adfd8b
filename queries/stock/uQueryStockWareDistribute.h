#pragma once
// TfrmQueryStockWareDistribute: the goods distribution table (商品库存分布表): the goods tree with
// one quantity column per warehouse beside the totals, class rows carrying the sums of their
// goods; and its companion TfrmQueryStockWareDistributeList (商品库存分布列表), the goods of all
// classes or of one class as one flat list.
#include "forms/BaseQueryForm.h"
#include "queries/stock/StockCalls.h"

#include <memory>
#include <vector>

class QComboBox;

// The computed table both windows show: goods and classes in tree order with the values of
// the stock rows, each class holding the sums of the goods below it.
struct TDistributionTable {
    struct Row {
        QString SelfID, ParentID, CodeName, LongName, Standard, WareType, ProducingArea, BarCode;
        double PriceRetail = 0, IntoPrice = 0;
        int NodeSum = 0;
        std::vector<double> Values;
        // With a record, the texts and prices above are read from that record of GoodsRows when
        // shown instead: a class shows a hundred of the ten thousand goods.
        int Record = -1;
    };
    enum GoodsText { gtCode, gtName, gtStandard, gtType, gtArea, gtBarCode, gtRetail, gtInto, gtCount };
    QStringList ValueNames;
    std::vector<Row> Rows;
    int QtyCol = -1, AvgCol = -1, AmountCol = -1; // value indexes of 合计数量, 成本均价, 合计金额
    std::shared_ptr<const wire::RowSet> GoodsRows;
    int GoodsColumns[gtCount] = {-1, -1, -1, -1, -1, -1, -1, -1}; // per GoodsText; -1: no such field
    // A shown text of row `r`, from its record or its own fields.
    QString Text(const Row& r, GoodsText t) const;
    double Price(const Row& r, GoodsText t) const; // gtRetail or gtInto
};

class TfrmQueryStockWareDistribute : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryStockWareDistribute(QWidget* parent = nullptr);

    QComboBox* cbDisplayZero;
    QChar Kind = QLatin1Char('P');
    bool FocusMode = false;
    TStockSearch Search;
    std::shared_ptr<const TDistributionTable> Table;
    int Level = 0;

    void SetupQueryGrid() override;
    bool LoadData() override;
    void RefreshMessage() override;
    void ShowClass(const QString& classId);
    QString CurrentSelfID() const;
    bool CurrentIsClass() const;
    void openRow();
    void levelUp();
    void tbDetailClick();
    void tbListChoiceClick();
    void tbQueryClick();

private:
    struct Saved {
        int row = 1, top = 1;
    };
    std::vector<Saved> m_saved;
};

class TfrmQueryStockWareDistributeList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryStockWareDistributeList(QWidget* parent = nullptr);

    QComboBox* cbDisplayZero;
    QString ClassID = QStringLiteral("00000");
    QString CompanyID;
    std::shared_ptr<const TDistributionTable> Table;

    void ShowRows();
    void tbDetailClick();
};

// Writes the captions, kinds and masks of the value columns into `grid` (both windows).
void SetupDistributionColumns(TStringExGrid& grid, const TDistributionTable& table);
// Writes the rows of `table` that the zero filter and the class accept; returns the count
// written. `lazy`: each cell's text is made the first time it is read (the grid keeps the table).
int FillDistributionRows(TStringExGrid& grid, std::shared_ptr<const TDistributionTable> table, int zeroFilter,
                         bool classMode, const QString& classId, bool lazy = true);

// Opens the distribution (kind 'P' current, 'I' opening) for all goods (the search box first) or
// for one focus goods; null when cancelled or nothing could be read.
TfrmQueryStockWareDistribute* ShowStockWareDistribute(int rightNo, QChar kind, const QString& focusGoodsId);
TfrmQueryStockWareDistributeList* ShowStockDistributeList(int rightNo, std::shared_ptr<const TDistributionTable> table,
                                                          const QString& companyId, const QString& classId);
