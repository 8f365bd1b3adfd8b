#pragma once
// TfrmQuerySalsDistrbutStat (销售分布统计): the sold quantity of every goods class and goods of a
// period by way out (lent goods turned into sales, consignment sales, each warehouse), one class
// level at a time, with the flat list of all goods or of one class and the sales ledger.
#include "forms/BaseQueryForm.h"

#include <QtCore/QList>
#include <memory>
#include <vector>

class TStringExGrid;

class TfrmQuerySalsDistrbutStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySalsDistrbutStat(QWidget* parent = nullptr);
    ~TfrmQuerySalsDistrbutStat() override;

    QString BeginDate, EndDate;
    QString AllField, CodeName, LongName, BarCode, Standard, WareType, SupplierID, Memo;
    int ValueColCount = 0;
    TStringExGrid* GridTemp; // the goods tree of the last load with its sums
    std::vector<int> LevelParents; // each GridTemp row's parent row (0: none listed), from the load
    TClientDataSet BasicDataSet;
    int CurrentClass = 0;
    QList<int> ClassStack;
    bool ListWindow = false;

    void SetupQueryGrid() override;
    bool LoadData() override;
    void FillLevel();
    void ResetDrill();
    void OpenClass();
    void ClassUp() override;
    bool AskPeriod();
    void tbDetailClick();
    void tbListClick();
    void tbQueryClick();
    void tbDateClick();
    void Reload();
    // A list window: every goods of `classId` ("00000" all) of the level grid, flat.
    void FillList(const TStringExGrid& level, const QString& classId, const TStringExGrid& source);
};

TfrmQuerySalsDistrbutStat* ShowSaleDistributeStat(int rightNo, const QString& focusId);
TfrmQuerySalsDistrbutStat* ShowSaleDistributeList(const TStringExGrid& level, const QString& classId, const TStringExGrid& source);
