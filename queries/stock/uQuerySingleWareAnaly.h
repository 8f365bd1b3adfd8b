#pragma once
// TfrmQuerySingleWareAnaly: the single goods analysis (单品分析): for one goods and one fiscal
// year the sold quantity, amount, profit and margin of the year and of each month, and the
// goods' shares of its class, of all goods and of its own year.
#include "forms/BaseQueryForm.h"

#include <array>

class QComboBox;
class QLabel;

class TfrmQuerySingleWareAnaly : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQuerySingleWareAnaly(QWidget* parent = nullptr);

    QLabel* lblWare;
    QComboBox* cbxFiscalYear;

    QString WareID;
    QString CompanyID;

    // One grid's figures: rows 1 to 13, columns 2 (the year) to 14 (December).
    using TFigures = std::array<std::array<double, 15>, 14>;

    // The goods' class: its ID without the last segment; "0" (all goods) when that is shorter
    // than a segment.
    static QString ClassOf(const QString& wareId);
    int FiscalYear() const;
    // Fetches the three scopes and fills the grid.
    void Compute();
    void RefreshMessage() override;
    void tbSelectClick();
    bool SetWareLabel();

private:
    void fetchScope(const QString& id, TFigures& f);
};

// Opens the analysis of `wareId` (empty: the goods picker first) for `companyId`.
TfrmQuerySingleWareAnaly* ShowSingleWareAnalyse(int rightNo, const QString& wareId, const QString& companyId);

// 1156: one period's sales of a goods, class or all goods ("0"), pulled from QueryProvider.
int SrvWareMonthlySales(const QString& userId, const QString& companyId, int gridMode, const QString& id, int fiscalYear,
                        int period, TClientDataSet& dataSet);
