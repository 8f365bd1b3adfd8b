#pragma once
// TfrmQueryBillMasterEdit: the header values of a posted bill that may still be corrected
// ("修改单据"): number, summary, person, department and the invoice (or shipping) fields.
#include <QtWidgets/QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The values exchanged with the caller, in and out.
struct TPostedBillHeader {
    QString PersonID, PersonName, BranchID, BranchName, Number, Summary, InvoiceType, InvoiceNo, InvoiceSumTo,
        FirstDate, SecondDate, FreightID, FreightName;
    int InvoiceTypeIndex = -2;
};

class TfrmQueryBillMasterEdit : public QDialog {
    Q_OBJECT
public:
    TfrmQueryBillMasterEdit(int billType, QWidget* parent = nullptr);
    ~TfrmQueryBillMasterEdit() override;

    bool Shipping = false; // BillMasterInvoice = 1
    QLineEdit *meSN = nullptr, *meMemo = nullptr, *edtEType = nullptr, *edtDType = nullptr, *edtInvoiceNo = nullptr,
              *edtInvoiceSumTo = nullptr, *edtSendGoodsDate = nullptr, *edtReceivingDate = nullptr, *edtFreightName = nullptr;
    QComboBox* cbxInvoiceType = nullptr;
    QDateEdit* dtpInvoiceDate = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QString PersonID, BranchID, FreightID;

    void Fill(const TPostedBillHeader& h);
    void Take(TPostedBillHeader& h) const;
    void Pick(QChar kind, QLineEdit* edit, QString& id);
};

// The modal dialog on `header`; true when confirmed. `header` holds the dialog's values either way.
bool EditPostedBillHeader(int billType, TPostedBillHeader& header);
