#pragma once
// TfrmQueryAppointBillStat: the sales of the bills a user marked in the journal or the draft list
// ("采集单据销售统计"), summed per warehouse and goods by the server; the chosen bills' numbers in
// a drop-down list.
#include "forms/BaseQueryForm.h"

class TStringExGrid;

class TfrmQueryAppointBillStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryAppointBillStat(QWidget* parent = nullptr);

    QComboBox* cbx_NumberList = nullptr;
    TStringExGrid* NumberListGrid = nullptr; // hidden: the numbers, one row per bill
    QString SourceKind = QStringLiteral("C"); // "C" posted bills, "D" drafts
    QString BillIDs;                          // "id,id,..."

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;
    // The numbers of the chosen bills into the drop-down and the hidden grid.
    void FillBillNumbers();
};

// Opens the statistics of the bills `billIds` ("id,id,...") of the kind (`sourceKind` "C" or "D").
TfrmQueryAppointBillStat* ShowAppointBillStat(int rightNo, const QString& filterValue, const QString& sourceKind,
                                              const QString& billIds);

// 采集 of a bill list: the marked rows' bill IDs (link column `billLink`) to the statistics, or
// the request to mark some when no marked row is filled.
void OpenMarkedBillsStat(const TStringExGrid& grid, int billLink, const QString& sourceKind);
