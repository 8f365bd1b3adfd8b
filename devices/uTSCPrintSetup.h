#pragma once
// Goods labels of a bill on the TSC printer: PrintTSCLabels fills the label template of the bill
// window's style with the header and each line's cells and prints one label per unit of quantity;
// the dialog TSC打印机设置 keeps the style's settings file (".TSC.ini") and template (".TSC.txt")
// in the program folder's Report folder.
#include "forms/BaseForm.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

struct TTscBillHeader {
    QString LabelName; // the bill window's caption before "【"
    int BillID = 0;
    int BillType = 0;
    QString BillNumber, BillDate, PartnerID, PartnerName, WarehouseID, WarehouseName, HandlerID, HandlerName, Summary;
};

// The bill grid as labels read it: header captions by column, cell texts by row (row 0 is the
// header row, so grid row r is cells[r]), the goods-name and quantity columns, and each row's
// serial-number text (lines in pairs: serial, note).
struct TTscBillGrid {
    QStringList captions;
    QList<QStringList> cells;
    int goodsNameCol = 2;
    int quantityCol = 17;
    QStringList serials; // by grid row, like cells

    int rowCount() const { return int(cells.size()); }
    QString cell(int row, int col) const { return cells.value(row).value(col); }
};

// Labels of one grid row (row above 0) or of every row (row 0). With showText each filled label
// is shown in a message as well.
void PrintTSCLabels(const TTscBillHeader& header, const TTscBillGrid& grid, int row, bool showText);
void ShowTSCPrintSetup(const TTscBillHeader& header, const TTscBillGrid& grid, int row);

// The style a bill window prints with (client ini TSCPrintConfig), and its two files.
QString TscLabelStyle(const QString& labelName);
QString TscSettingsFile(const QString& labelName, const QString& style);
QString TscTemplateFile(const QString& labelName, const QString& style);

class TfrmTSCPrintSetup : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmTSCPrintSetup(QWidget* parent = nullptr);
    ~TfrmTSCPrintSetup() override;

    QComboBox* cbxPrintFileNum = nullptr;
    QLineEdit* edtPrinterName = nullptr;
    QPlainTextEdit* mmTemplate = nullptr;
    QPushButton *btnSetup = nullptr, *btnHome = nullptr, *btnPrint = nullptr, *bbYes = nullptr, *bbCancel = nullptr;

    // The control of a settings key (QLineEdit, QComboBox or QCheckBox).
    QWidget* control(const QString& key) const;

    void Prepare(const TTscBillHeader& header, const TTscBillGrid& grid, int row);
    void FormCreate() override;
    void btnSetupClick();
    void btnHomeClick();
    void btnPrintClick();
    void bbYesClick();
    void bbCancelClick();
    void cbxPrintFileNumChange();
    void edtPrinterNameChange();

private:
    void loadFiles();
    void saveFiles();
    struct Private;
    Private* d;
};
