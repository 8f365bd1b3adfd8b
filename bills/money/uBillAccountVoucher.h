#pragma once
// TfrmBillAccountVoucher: the accounting voucher (bill type 181). One line per account subject
// with a summary and either a debit or a credit; lines on receivable, payable and advance
// subjects name a partner. It posts only balanced, or is kept as a draft.
#include "bills/framework/BaseBillForm.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>

class QEvent;
class QToolButton;

// Design columns of the voucher grid.
namespace vchcol {
enum : int { No = 0, Summary = 1, Ledger = 2, Detail = 3, Debit = 4, Credit = 5 };
}

class TfrmBillAccountVoucher : public TfrmBaseBillForm {
    Q_OBJECT
public:
    explicit TfrmBillAccountVoucher(QWidget* parent = nullptr);
    ~TfrmBillAccountVoucher() override;

    QLabel *Panel4 = nullptr, *Panel5 = nullptr, *Panel6 = nullptr, *lbl_MemoOne = nullptr, *lbl_MemoTwo = nullptr;
    TExEdit *person_edit = nullptr, *base_edit = nullptr, *comment_edit = nullptr, *edt_MemoOne = nullptr, *edt_MemoTwo = nullptr,
            *edtCardOdd = nullptr;
    QToolButton* sbShowMemo = nullptr;
    QAction* tbMemo = nullptr;
    TBillChangedEvent FOnBillSaved;
    bool BillLoaded = false;
    bool Abolished = false;
    QWidget* LastEntered = nullptr;

    void OpenBill(int billType, int billId, QChar state, QChar mode) override;
    void InitBill(int billType, int billId, QChar state) override;
    void SetBillReadOnly(bool readOnly) override;
    void GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next) override;
    void SumBillTotals(TStringExGrid*, ycb::bills::BillRows&) override {}
    bool CheckBillBeforeSave(QChar saveKind) override;

    void StoreRowAmounts();
    bool IsVoucherBalanced() const;
    void SetAbolishedLook(bool abolished);
    void FocusFirstHeaderEdit();
    bool SaveBill(int request);
    bool PostVoucher();
    bool SaveVoucherDraft();
    QVariantList BuildMaster(bool post) const;
    QList<QVariantList> BuildLines(qint64 billId, bool post);

    void edtBillDateEnter(QWidget* sender);
    void edtBillDateExit(QWidget* sender);
    bool edtBillDateKeyDown(QWidget* sender, int key);
    void edtBillDateDblClick(QWidget* sender);
    void HeaderEditEnter(QWidget* edit) override { edtBillDateEnter(edit); }
    void HeaderEditExit(QWidget* edit) override { edtBillDateExit(edit); }
    void HeaderEditDblClick(QWidget* edit) override { edtBillDateDblClick(edit); }
    bool HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers) override { return edtBillDateKeyDown(edit, key); }
    void sbShowMemoClick(bool fromUser = true);
    void tbMemoClick();
    void MainGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void MainGridDblClick();
    void MainGridSelectCell(int col, int row);
    void MainGridExit();
    void tbDraftClick(int tag);
    void tbSaveClick() override { tbDraftClick(1); }
    void tbDraftClick() override { tbDraftClick(2); }
    void Timer1Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadStoredVoucher(int billId);
    bool refuse(const QString& text, QWidget* focus = nullptr);
    // Picks a subject for the row (`text` filters; `byEnterInLedger` chooses the barred message).
    void pickSubject(int row, const QString& text, bool byEnterInLedger);
    void pickPartner(int row, const QString& text);
    void clearLine(int row);
    bool ledgerShown() const;
    int usedLines() const;

    QHash<QWidget*, QString> m_enterText;
    int m_row = 1, m_col = vchcol::Summary;
    QString m_cellText;
    bool m_closing = false;
};

// Opens the accounting voucher window; null when it closed itself.
TfrmBillAccountVoucher* OpenAccountVoucher(int billType, int billId, QChar state, QChar action,
                                           const TBillChangedEvent& onBillSaved = {});
