#pragma once
// TfrmQueryAnalyseSellAndBuy: the sales and purchase analysis "销售和进货分析", one window for 35
// reports chosen by a kind letter (AnalysisKinds.h): detail lists with subtotals, statistics
// with class rows, distributions over employees, warehouses or partners, and the replenishment
// and overstock lists. The server prepares the rows (1273); the window fills, navigates the
// class tree and drills down to the detail ledger, a second analysis or the bill.
#include "forms/BaseQueryForm.h"

#include <QtCore/QStringList>
#include <functional>
#include <vector>

class QAction;
class QLabel;
struct TAnalyseKind;
struct TAnalyseLayout;

class TfrmQueryAnalyseSellAndBuy : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAnalyseSellAndBuy(QWidget* parent = nullptr);

    // ---- state
    QChar Kind;
    bool ClassRows = false;   // the fill shows class rows
    QString ClassID;          // the class level ("00000" root, "ALL_LIST" the list view)
    QString BeginDate, EndDate;
    QString StockID, StockName, WareID, WareName, PersonID, PersonName, ClientID, ClientName;
    QString CardNo;
    int PlanNumber = 0;
    QString PlanBasis, PlanDate;
    QStringList DistributionObjects; // long names of the distribution's column objects
    bool KindColumnsBuilt = true;
    // A detail list that came in part (ListRows its lines): its groups, -1 otherwise.
    int DetailGroups = -1;

    QLabel* Label_dw;
    QLabel* lbClient;
    QLabel* Label_zy;
    QLabel* lbPerson;
    QLabel* Label_ck;
    QLabel* lbStock;
    QLabel* Label_sp;
    QLabel* lbWare;
    QAction* tbView;

    const TAnalyseKind* KindDef() const;

    // ---- set-up and request
    void SetupQueryGrid() override;
    void SetKindTitle();
    void ArrangeTitleLabels(QChar kind);
    // False only when a distribution has more than 200 objects.
    bool BuildKindColumns(bool rebuild);
    // True when the server has prepared the rows (and they are in QueryDataSet).
    bool RequestAnalyseData();
    bool RunAnalyseSQL(const QString& sql, TClientDataSet& dataSet, bool pull);
    bool ShowQueryData() override;
    void RefreshMessage() override;

    // ---- actions
    void tbQueryClick();
    void tbDateClick();
    void tbListSwitch();
    void TimerTreeFired();
    void MainGridDblClick();
    void MainGridKeys(int& key);
    void MainGridMouse(Qt::MouseButton button, int x, int y);
    void UpOneClass();
    void tbDetailClick();
    void tbViewClick();
    // 生成草稿 of the replenishment plan: one draft purchase receipt of every planned goods; the
    // draft's bill ID, or -1 when none was made.
    qint64 tbDraftClick();

    // Asks the conditions and shows the rows (opening and 查询); false when cancelled.
    bool AskConditions(bool opening);
    void ShowTitleLabels();
    void SetPeriodCaption();

private:
    void fillDetail();
    void fillDetailOnDemand();
    void detailRowCount(const std::function<QString()>& groupOf);
    void detailCloseGroup(const TAnalyseLayout& layout, int row, std::vector<double>& subtotal, std::vector<double>& grand);
    int detailGroupStart(const TAnalyseLayout& layout, int row, const QString& object, const QString& lastObject,
                         const std::function<QString()>& titleOf, std::vector<double>& subtotal, std::vector<double>& grand);
    void detailTotals(const TAnalyseLayout& layout, int row, std::vector<double>& subtotal, std::vector<double>& grand);
    void fillStatistics();
    void fillDistribution();
    void fillStock();
    void fillRows(const QString& idField, bool classes, const std::function<void(int row)>& cells);
    void writeLayoutCells(const TAnalyseLayout& layout, int row);
    void setDimensionID(const QString& id);
    void selectTreeNode(const QString& classId);
    bool rebuildDistributionUntilBuilt(const QString& oldStock, const QString& oldPartner, const QString& oldPerson);
};

// Opens a new analysis window of `kind` and asks its conditions; `focusId` is a goods, partner,
// employee or warehouse of the calling window (empty from the menu, which tests the right).
TfrmQueryAnalyseSellAndBuy* ShowSellAndBuyAnalyse(int rightNo, QChar kind, const QString& focusId);
// A further window with these conditions and no dialog (the drill-down of a row).
TfrmQueryAnalyseSellAndBuy* OpenSellAndBuyDrillDown(int rightNo, QChar kind, const QString& beginDate, const QString& endDate,
                                                    const QString& stockId, const QString& wareId, const QString& personId,
                                                    const QString& clientId, const QString& clientName,
                                                    const QString& personName, const QString& stockName,
                                                    const QString& wareName);
