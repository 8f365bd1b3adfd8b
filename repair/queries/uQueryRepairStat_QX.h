/*
 * Declares five statistics forms that share the period form's flow: each supplies its columns, its
 * server query number and the argument list for that query. The arguments are read from members at
 * the time of the call, so period, class and way must be up to date by then.
 */
#pragma once
// The period statistics that group their rows by a chosen way: labour (工时统计), cars out and in
// (出厂统计, 进厂统计), reception performance (业绩统计) and repair items (维修项目统计).
#include "repair/queries/uBaseSimpleQueryRepairStat_QX.h"

class QCheckBox;
class QComboBox;
class QToolButton;

class TfrmQueryRepairStatManHour_QX : public TfrmBaseSimpleQueryRepairStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairStatManHour_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    int StatMethod() const override { return 10161; }
    // No account class is sent, matching the constructor, which hides that choice.
    QVariantList StatArguments() const override { return {PeriodFrom, PeriodTo, StatWay}; }
};

// 出厂统计; 进厂统计 is the same window with its merge box.
class TfrmQueryRepairStatOutFactory_QX : public TfrmBaseSimpleQueryRepairStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairStatOutFactory_QX(QWidget* parent = nullptr);
    void DefineColumns() override;
    int StatMethod() const override { return 10160; }
    QVariantList StatArguments() const override { return {PeriodFrom, PeriodTo, AccountClass, StatWay}; }
    // Also switches the period kind, since grouping by month needs a monthly period.
    void SelectStatWay(QAction* item) override;

protected:
    // Texts read by DefineColumns; a derived form sets its own in its constructor and inherits the
    // layout.
    QString m_title = QStringLiteral("出厂统计");
    QString m_countCaption = QStringLiteral("出厂台数");
    QString m_shareCaption = QStringLiteral("出厂单数占总计百分比（％）");
};

class TfrmQueryRepairStatInFactory_QX : public TfrmQueryRepairStatOutFactory_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairStatInFactory_QX(QWidget* parent = nullptr);
    QCheckBox* cbUnite;
    // Replaces the parent's query number; the argument list must be replaced with it, as this
    // query takes one value more.
    int StatMethod() const override { return 10159; }
    QVariantList StatArguments() const override;
};

class TfrmQueryRepairStatExploit_QX : public TfrmBaseSimpleQueryRepairStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairStatExploit_QX(QWidget* parent = nullptr);
    // Resets period, class and way each time it runs.
    void SetupConditionPanel() override;
    void DefineColumns() override;
    // The layout follows the account class the analysis read.
    bool LoadData() override;
    int StatMethod() const override { return 10158; }
    QVariantList StatArguments() const override { return {PeriodFrom, PeriodTo, AccountClass, StatWay}; }
};

class TfrmStatRepairDetail_QX : public TfrmBaseSimpleQueryRepairStat_QX {
    Q_OBJECT
public:
    explicit TfrmStatRepairDetail_QX(QWidget* parent = nullptr);
    QComboBox* cbxFiltrate;
    // Starts the analysis from the title panel.
    QToolButton* sbTopQuery;
    void DefineColumns() override;
    int StatMethod() const override { return 10198; }
    QVariantList StatArguments() const override;
    // Its ways reload at once.
    void SelectStatWay(QAction* item) override;
};

TfrmQueryRepairStatManHour_QX* ShowRepairStatManHour_QX(int rightNo);
TfrmQueryRepairStatOutFactory_QX* ShowRepairStatOutFactory_QX(int rightNo);
TfrmQueryRepairStatInFactory_QX* ShowRepairStatInFactory_QX(int rightNo);
TfrmQueryRepairStatExploit_QX* ShowRepairStatExploit_QX(int rightNo);
TfrmStatRepairDetail_QX* ShowStatRepairDetail_QX(int rightNo);
