#pragma once
// The expense-bill statistics, the repair receivables list and repair statistics, the car maker's
// car-type and monthly summary tables and its three daily reports, and the CIW statistics of one
// account class: lists of TfrmQueryWorkshopList_QX, each a table of columns, conditions and
// server call; the forms that serve several menu items keep the mode letter their menu gave.
#include "repair/queries/uQueryWorkshopLists_QX.h"

class TfrmQueryExpenseAccount_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryExpenseAccount_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

// 'R' the receivables with one amount column per payment account, 'S' the repair statistics.
class TfrmQueryMaintainStat_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryMaintainStat_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    bool LoadData() override;

protected:
    const TWorkshopListSpec* Spec() const override;
};

// 'T' the car types, 'A' the month's summary; neither asks conditions.
class TfrmQueryGBTotal_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryGBTotal_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

// 'H' delivered, 'I' arrived (one day each), 'N' not yet delivered (no conditions).
class TfrmQueryGBReport_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryGBReport_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

// The class's columns carry the account class last queried in their captions.
class TfrmQueryStatCIW_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryStatCIW_QX(QWidget* parent = nullptr);
    // The value of 账类 at the last query; empty before it.
    QString AccountClass;
    void DefineColumns() override;
    bool LoadData() override;

protected:
    const TWorkshopListSpec* Spec() const override;
};

TfrmQueryExpenseAccount_QX* ShowExpenseAccount_QX(int rightNo);
TfrmQueryMaintainStat_QX* ShowMaintainStat_QX(QChar mode, int rightNo);
TfrmQueryGBTotal_QX* ShowGBTotal_QX(QChar mode, int rightNo);
TfrmQueryGBReport_QX* ShowGBReport_QX(QChar mode, int rightNo);
TfrmQueryStatCIW_QX* ShowStatCIW_QX(int rightNo);
