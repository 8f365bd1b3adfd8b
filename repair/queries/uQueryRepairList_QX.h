#pragma once
// The follow-up lists of the workshop's customers: the lost-client analysis (客户流失分析) and
// the reminder list of the cars whose maintenance or annual inspection falls due. Both carry
// their conditions on the title panel and load only when "分析" is pressed.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class QComboBox;
class QLabel;
class QRadioButton;
class TExComboBox;
class TExEdit;

class TfrmQueryRepairListNotInFact_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairListNotInFact_QX(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* ecbTermType;
    QLabel* lbFrt;
    TExComboBox* ecbBegin;
    QLabel* lbGoto;
    TExComboBox* ecbEnd;
    QLabel* lbUnits;
    QLabel* lbAddress;
    TExComboBox* ecbAddress;

    // The conditions of the last analysis.
    int TermType = 0;
    QString Address;
    int IntFrom = 0;
    int IntTo = 0;
    QString DateFrom;
    QString DateTo;
    QString Level;

    void DefineColumns() override;
    bool AskFilter() override { return true; }
    bool LoadData() override;
    // The range edits for the chosen analysis type; nothing without one.
    void SetupRangeEdits();
    void ecbTermTypeChange();
    bool GetPanelConditions();
    void tbAnalyseClick();
};

class TfrmQueryRepairListMaintain_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairListMaintain_QX(QWidget* parent = nullptr);

    QLabel* lbDate;
    QRadioButton* rbRandomDay;
    QRadioButton* rbAreaDay;
    TExEdit* edtAreaDay;
    QLabel* lbLicensePlate;
    TExComboBox* ExcbLicensePlate;

    // 5 maintenance, 3 annual inspection.
    int ReminderKind = 5;
    // The car last picked through the plate's button; typed text is not read.
    QString CarName;

    void DefineColumns() override;
    bool AskFilter() override { return true; }
    bool LoadData() override;
    void ExcbLicensePlateButtonClick();
    void tbAnalyseClick();
};

TfrmQueryRepairListNotInFact_QX* ShowRepairListNotInFact_QX(int rightNo);
TfrmQueryRepairListMaintain_QX* ShowRepairListMaintain_QX(int rightNo, int reminderKind);
