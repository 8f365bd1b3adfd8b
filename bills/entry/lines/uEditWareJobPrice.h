#pragma once
// TfrmEditWareJobPrice (请输入信息): one batch of a goods item, its quantity, unit price and amount
// kept consistent with each other, production and expiry dates (a missing one derived from the
// other and the shelf life), batch numbers, supplier and serial numbers.
#include "forms/BaseForm.h"

class QDateEdit;
class QPushButton;
class TExEdit;

// The values the dialog edits; dates and numbers as texts, as the boxes show them.
struct TWareJobValues {
    double Quantity = 0, Price = 0, Amount = 0;
    QString ProduceDate, OverdueDate, GermNumber, InspectNO, JobNumber;
    QString SerialText;
    QString ClientID;
};

class TfrmEditWareJobPrice : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditWareJobPrice(QWidget* parent = nullptr);

    TExEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    TExEdit *edtProduceDate = nullptr, *edtOverdueDate = nullptr;
    QDateEdit *DTPick4 = nullptr, *dtpOverdueDate = nullptr;
    TExEdit *edtJobNumber = nullptr, *edtGermNumber = nullptr, *edtInspectNO = nullptr, *edtClient = nullptr;
    QPushButton *Ok_Button = nullptr, *Cancel_Button = nullptr, *bbUnitGrid = nullptr;

    QString WareID, StockID;
    int UsefulDays = 0;
    bool StrictSerial = false;
    QString SerialText, ClientID;
    bool Accepted = false;

    void Open(const TWareJobValues& values, bool modify);
    TWareJobValues Values() const;

    // Leaving the boxes.
    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();
    void ProduceDateExit();
    void OverdueDateExit();
    void InputSerials();
    void bbUnitGridClick();
    void PickClient(bool withText);
    void Ok_ButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool checkDate(TExEdit* box);
};

// Edits one batch; true when accepted with 确定. `values` holds the dialog's values on return
// whatever the result. `mode` "MOD" opens with the given values, anything else empty.
bool EditWareJobPrice(const QString& wareId, const QString& stockId, int usefulDays, TWareJobValues& values,
                      const QString& mode, bool strictSerial);
