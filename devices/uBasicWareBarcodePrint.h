#pragma once
// One goods list for two jobs: 商品条码打印 (mode "P") prints barcode labels of the marked lines;
// 电子称商品下发 (any other mode) gives each goods a PLU number, writes the barcode scales' PLU
// file and uploads it to one scale or to all of them.
#include "forms/BaseQueryForm.h"

#include <memory>

class QComboBox;
class QLineEdit;
class TExEdit;
class TPrintTable;

class TfrmBasicWareBarcodePrint : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmBasicWareBarcodePrint(QChar mode, QWidget* parent = nullptr);
    ~TfrmBasicWareBarcodePrint() override;

    QChar Mode;
    QComboBox *cbxCreatePlu = nullptr, *cbxExportType = nullptr;
    TExEdit* edtExportFile = nullptr;
    QLineEdit* edtIPAddress = nullptr;
    TPrintPopupMenu* pmBarCode = nullptr;

    void DefineColumns() override;
    bool AskQueryCondition() override;
    bool LoadData() override;

    bool Printing() const { return Mode == QLatin1Char('P'); }
    // The label records of the selected lines (the current one when none is), `copies` each.
    std::unique_ptr<TPrintTable> BuildBarcodeRecords(int copies) const;
    void pmBarCodeBeforePrint(bool& canPrint);
    void MainGridDblClick();
    void tbAddClick();
    void tbDelClick();
    bool ExportScaleTxt();
    QByteArray BuildScalePluLine(int row) const;
    void tbBalanceClick();
    void tbConversionClick();
    void tbJobClick();
    void cbxCreatePluChange(bool byUser);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_chosenId;
    std::unique_ptr<TPrintTable> m_labels;
};

// 商品条码打印 / 电子称商品下发 (right 308): the window in the main window's frame; its result.
int ShowWareBarcodePrint(int rightNo, QChar mode, const QString& filterValue);
