#pragma once
// The golden-tax invoice export (航天金税): sales issue bills appended to a text file that the
// invoicing software reads, one block per bill — an empty line, the marker line, the head line
// and one line per goods line, fields each followed by "~~", GBK text, CR LF line ends. The
// settings dialog 航天金穗配置 keeps the checker, the payee and whether the bill's summary goes
// into the invoice memo.
#include "forms/BaseForm.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TfrmBillSellBuy;

struct TaxHeadRecord {
    QString BillNumber;  // 20 bytes
    int LineCount = 0;
    QString BuyerName;   // 50
    QString TaxNumber;   // 15
    QString Address;     // 50
    QString BankAccount; // 50
    QString Memo;        // 70
    QString CheckMan;    // 8
    QString MoneyMan;    // 8
};

struct TaxLineRecord {
    QString WareName;  // 30 bytes
    QString Unit;      // 6
    QString Standard;  // 16
    double Quantity = 0;
    double Amount = 0;
    double TaxRate = 0; // a fraction: 0.13 for 13%
};

class TfrmEditSpaceTaxSetup : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditSpaceTaxSetup(QWidget* parent = nullptr);
    QLineEdit *edtCheckMan = nullptr, *edtMoneyMan = nullptr;
    QCheckBox* cbxUseMemo = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    // Writes the settings; the dialog then closes as accepted.
    void btnOKClick();
};

// The settings dialog, modal; true when saved with 确定(&Y).
bool EditSpaceTaxSetup();

// A text field: quoted when blank or holding a space, cut to `width` GBK bytes (never inside a
// character), then "~~".
void AppendTaxTextField(QByteArray& line, int width, const QString& text);
// A number field: `decimals` places, then the shortest text at the amount decimals, cut to
// `width` bytes, then "~~".
void AppendTaxNumberField(QByteArray& line, int width, int decimals, double value);
// False (after its message) when a required field is blank or the tax rate is not 17%, 13%
// or 6%; the line is then left as it was.
bool FormatTaxHeadLine(QByteArray& line, const TaxHeadRecord& head);
bool FormatTaxLine(QByteArray& line, const TaxLineRecord& rec);

void FillTaxHeadFromBill(TaxHeadRecord& head, TfrmBillSellBuy& form, int lineCount);
void FillTaxLineFromBill(TaxLineRecord& rec, TfrmBillSellBuy& form, int row);
void FillTaxHeadFromStore(TaxHeadRecord& head, int billId);
void FillTaxLineFromStore(TaxLineRecord& rec, TClientDataSet& lines);
// "PP-YYYY-MM-DD-NNN" -> "YYYYMMDDNNN".
QString CompressTaxBillNumber(const QString& number);

// The export file: the file dialog proposes 航天金税.txt in the program folder; an empty
// answer cancels. The dialog runs through the modal hook.
QString ChooseTaxExportFile();

// The bill on the screen; false in every case, as the callers expect.
bool ExportSpaceTaxFromBill(TfrmBillSellBuy& form);
// A posted sales issue by its id; false in every case.
bool ExportSpaceTaxBill(int billId);
