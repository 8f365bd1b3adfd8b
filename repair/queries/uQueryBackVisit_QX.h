#pragma once
// 维修回访: the released repair orders by return-visit status and conditions, with the selected
// order's visit shown beside the list (read-only) and 回访 to enter or change it.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TfrmQueryBackVisit_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryBackVisit_QX(QWidget* parent = nullptr);

    QComboBox* cboVisitStatus;
    TStringExGrid* ContentGrid;
    TStringExGrid* FeedBackGrid;
    QLineEdit* edtVisitDate;
    QLineEdit* edtVisitPerson;
    QLineEdit* edtMileage;
    QPlainTextEdit* MemoContent;
    QPlainTextEdit* MemoMeasure;
    QPlainTextEdit* MemoMemo;
    QAction* tbOpen;
    QAction* tbGraph;
    TClientDataSet VisitDataSet; // the selected order's visit

    void SetupBackVisitList();
    void DefineColumns() override;
    void ResetFilter() override;
    // The sixteen conditions; the query runs whether the dialog was confirmed or closed.
    bool AskFilter() override;
    bool LoadData() override;
    void AfterFillGrid() override;
    void RunBackVisitQuery();
    bool LoadBackVisits(int status);
    void cboVisitStatusChange();
    void MainGridClick();
    void tbGraphClick();
    void tbOpenClick();
    void ShowRowVisit(int row);
};

TfrmQueryBackVisit_QX* ShowBackVisitList_QX(int rightNo);
