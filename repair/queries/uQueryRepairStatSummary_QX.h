#pragma once
// The period summaries of settled orders: profit, charges by class and payment methods per year,
// month or day, and the settlement summaries per month and day with each charge in total, settled
// and their ratio. The grouping is the period itself.
#include "repair/queries/uBaseSimpleQueryRepairStat_QX.h"

// Profit (kind 'P'), charges ('E') or payments ('M') of a period kind; the layout follows the
// account class of the last analysis.
class TfrmQueryRepairStatPeriodSum_QX : public TfrmBaseSimpleQueryRepairStat_QX {
    Q_OBJECT
public:
    TfrmQueryRepairStatPeriodSum_QX(char kind, int periodKind, QWidget* parent = nullptr);
    char Kind;
    void SetupConditionPanel() override;
    void DefineColumns() override;
    int StatMethod() const override;
    QVariantList StatArguments() const override { return {PeriodFrom, PeriodTo, AccountClass}; }
    bool LoadData() override;

private:
    int m_periodKind;
};

// 结算月统计 and 结算日统计.
class TfrmQueryRepairStatCheckOut_QX : public TfrmBaseSimpleQueryRepairStat_QX {
    Q_OBJECT
public:
    TfrmQueryRepairStatCheckOut_QX(bool monthly, QWidget* parent = nullptr);
    bool Monthly;
    QString AccountLetter;
    void SetupConditionPanel() override;
    void DefineColumns() override;
    int StatMethod() const override { return 10193; }
    QVariantList StatArguments() const override;
    bool LoadData() override;
};

TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatProfitYear_QX(int rightNo);
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatProfitMonth_QX(int rightNo);
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatProfitDay_QX(int rightNo);
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatExesYear_QX(int rightNo);
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatExesMonth_QX(int rightNo);
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatExesDay_QX(int rightNo);
TfrmQueryRepairStatPeriodSum_QX* ShowRepairStatPaymentDay_QX(int rightNo);
TfrmQueryRepairStatCheckOut_QX* ShowRepairStatCheckOutMonth_QX(int rightNo);
TfrmQueryRepairStatCheckOut_QX* ShowRepairStatCheckOutDay_QX(int rightNo);
