#pragma once
// The stock-taking terminal's files: 导出商品信息到盘点机 writes the goods of a warehouse for the
// terminal to load, 导入盘点机的盘点数据 reads back what it counted into the stock-check rows.
#include "forms/BaseForm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ycb::stocktake {

// A field of the goods file cut or padded to `width` GBK bytes; a character is never split.
QByteArray TerminalFixedField(const QString& value, int width);

class TfrmExportWareToCheck : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmExportWareToCheck(QWidget* parent = nullptr);

    QComboBox* cbxStock = nullptr;
    QStringList StockIDs, StockCodes; // beside cbxStock
    QRadioButton *rbSeparator = nullptr, *rbFixed = nullptr; // rgSpacingType
    QLineEdit* edtSpacing = nullptr;
    QGroupBox* gbOptions = nullptr;
    // 商品条码 (always), 商品编号, 商品全名, 基本单位, 商品进价, 商品售价, 商品库存, 供应商, 商品规格.
    QList<QCheckBox*> FieldBoxes;
    QTableWidget* OptionGrid = nullptr;
    QPushButton *btnOK = nullptr, *btnExit = nullptr;

    void SpacingTypeClick();
    void PrepareOptionGrid();
    void OptionCellChanged(int col);
    void SetAllFields(bool on);
    bool Export();
    // The files the export writes.
    static QString GoodsFile();
    static QString NoBarcodeFile();

protected:
    void closeEvent(QCloseEvent* event) override;
};

class TfrmImportCheckToWare : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmImportCheckToWare(QWidget* parent = nullptr);

    QLineEdit* edtSpacing = nullptr;
    QPushButton *btnImport = nullptr, *btnCancel = nullptr;

    // The counted file chosen by the operator; empty when cancelled.
    static std::function<QString(QWidget* parent)>& FileChooser();

    void btnImportClick();
    // Reads the file into the stock-check rows; true when every line was stored.
    bool ImportFile(const QString& fileName);
};

void ShowCheckTerminalExport();
void ShowCheckTerminalImport();

} // namespace ycb::stocktake
