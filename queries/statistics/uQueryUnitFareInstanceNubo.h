#pragma once
// TfrmQueryUnitFareInstanceNubo (单位利润统计 / 职员销售统计 / 送货员提成统计表): the business results
// of a period per partner ('B') or employee ('E') by class with totals and drill-down, or per
// deliverer ('M', each bill's values shared evenly among the deliverers named on it); 列表 opens
// the same data without classes, for deliverers one row per bill that opens the bill.
#include "forms/BaseQueryForm.h"

#include <QtCore/QList>

class TStringExGrid;

class TfrmQueryUnitFareInstanceNubo : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryUnitFareInstanceNubo(QWidget* parent = nullptr);

    QChar Mode = QLatin1Char('B'); // 'N' in the deliverer list once loaded
    bool ListMode = false;
    bool CostRight = false;
    QString BeginDate, EndDate;
    QString ClassID = QStringLiteral("00000");
    struct Position {
        int row = 0, top = 0;
    };
    QList<Position> Stack; // at most six
    TStringExGrid* GridTemp;
    TClientDataSet BasicDataSet;

    bool Deliverers() const { return Mode == QLatin1Char('M') || Mode == QLatin1Char('N'); }
    void SetupQueryGrid() override;
    bool LoadData() override;
    void RefreshMessage() override;
    void ClassUp() override;
    void FillProfitGrid(const QString& classId);
    void FillDelivererRows(TClientDataSet& dataSet, TStringExGrid& grid);
    void MainGridDblClick();
    void tbListClick();
    void tbEditClick();
};

TfrmQueryUnitFareInstanceNubo* ShowClientProfitStat(int rightNo, QChar mode, const QString& focusId, const QString& classId, bool list);
