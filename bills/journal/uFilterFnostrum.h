#pragma once
// TfrmFilterFnostrum: the condition dialog of the bill lists ("请输入查询条件："). It shows a
// TFilterRecord, lets the user change it with the master-data pickers and writes it back when
// confirmed.
#include "bills/entry/drafts/uQueryDraftBill.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmFilterFnostrum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilterFnostrum(QWidget* parent = nullptr);
    ~TfrmFilterFnostrum() override;

    // The picker edits: partner, employee, goods, warehouse, department, account, bill type.
    enum Picker : int { pClient, pPerson, pWare, pStock, pDept, pAccount, pBillType, pCount };
    QLineEdit* Picks[pCount] = {};
    QLineEdit *Editzy = nullptr, *edtVchNumber = nullptr, *Editfjsm = nullptr, *edtMemoOne = nullptr,
              *edtDetailMemo = nullptr;
    QComboBox *cbxInvoiceType = nullptr, *cbxPresetDate = nullptr;
    QDateEdit *dtpStartDate = nullptr, *dtpEndDate = nullptr;
    QCheckBox* cbxSaveDate = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

    QString Ids[pCount];    // picked IDs (bill type as its number)
    QString Entered[pCount]; // the text an edit had when entered or last picked

    void Fill(TFilterRecord& f);
    void Take(TFilterRecord& f) const;
    // The seven shown names into the record.
    void TakeNames(TFilterRecord& f) const;
    // Opens the picker of an edit with a search text; a cancelled pick changes nothing.
    void Pick(int which, const QString& search);
    void PresetChosen(int index);
    void btnOkClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;
};

// The modal condition dialog on `filter`; true when confirmed (the record then holds its values).
bool AskBillFilter(TFilterRecord& filter);
