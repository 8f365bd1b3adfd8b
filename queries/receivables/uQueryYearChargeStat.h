#pragma once
// TfrmQueryYearChargeStat (年度费用统计): the expense accounts of a fiscal year with one column per
// month and the year total worked out here; TDisp_Info holds the rows and their total over the
// accounts that have no accounts below them.
#include "forms/BaseQueryForm.h"

#include <array>
#include <memory>
#include <vector>

class QComboBox;

struct TBody_Content {
    int RowNo = 0;
    QString Code, Name;
    std::array<double, 12> Months{};
    double Year = 0;
    quint8 Leaf = 0;
};

class TDisp_Info {
public:
    std::vector<TBody_Content> Rows;
    TBody_Content Total;
    // The year totals of the rows and the total record over the leaf rows.
    void Sum();
};

class TfrmQueryYearChargeStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryYearChargeStat(QWidget* parent = nullptr);

    QComboBox* cbxFiscalYear;
    std::unique_ptr<TDisp_Info> Info;

    void SetupQueryGrid() override;
    bool LoadData() override;
    int FillGrid() override;
    void RefreshMessage() override;
};

TfrmQueryYearChargeStat* ShowYearChargeStat(int rightNo, const QString& focusId);
