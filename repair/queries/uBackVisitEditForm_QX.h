#pragma once
// 维修回访信息录入框: the return visit of one repair order, with its fifteen questions (from the
// template of the order's service type when the order has no visit yet) and the answers, the
// date, mileage, visitor, account, measures and remark. Saved as an insert or an update.
#include "forms/BaseEditForm.h"

#include "core/server/ClientDataSet.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TExEdit;
class TStringExGrid;

class TfrmBackVisitEditForm_QX : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmBackVisitEditForm_QX(QWidget* parent = nullptr);

    TStringExGrid* ContentGrid;
    TStringExGrid* FeedBackGrid;
    QDateEdit* dtpVisiteDate;
    QLineEdit* edtMileage;
    TExEdit* edtVisitPerson;
    QPlainTextEdit* MemoContent;
    QPlainTextEdit* MemoMeasure;
    QPlainTextEdit* MemoMemo;
    QPushButton* btn_OK;
    QPushButton* btn_Cancel;
    TClientDataSet SQLDataSet; // QueryProvider2

    int OrderID = 0;
    bool RecordExists = false;
    QString PersonID;
    bool Saved = false;

    void InitBackVisitForm();
    void LoadBackVisitRecord();
    void PickVisitPerson();
    bool CheckVisitPerson();
    bool SaveBackVisit();
    void btn_OKClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Reads the visit of `orderId` into the two grids' column 1 and the row's other fields: the
// stored visit when there is one (true), else the template of the order's service type. The
// dataset stands on the row read; false and closed when neither query gave one.
bool ReadBackVisitRow(int orderId, TClientDataSet& dataSet, bool* exists);

// Shows the visit row read by ReadBackVisitRow (null: empties the fields): questions and answers
// in column 1 of the grids, the visitor's name, the mileage as a whole number and the three texts.
void ShowBackVisitRow(const TClientDataSet* row, TStringExGrid* content, TStringExGrid* feedBack, QLineEdit* person, QLineEdit* mileage,
                      QPlainTextEdit* detail, QPlainTextEdit* measure, QPlainTextEdit* memo);

bool ShowBackVisitEdit_QX(int orderId);
