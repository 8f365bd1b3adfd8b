#pragma once
// 大华条码电子称设置: the shop's barcode scales (AAAACGU) with their upload files and the batch
// upload; 电子称商品设置: the goods one scale sells (AAAACGV), its PLU file and its upload.
#include "forms/BaseForm.h"

#include <functional>

namespace ycb {
struct TBaseRecord;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmSetupElectronicText : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSetupElectronicText(QWidget* parent = nullptr);

    // Columns: 行号, 电子称类型, IP地址, PLU模式, 备注, then the hidden IndexID, ScaleType, ScalePluMode.
    QTableWidget* ScaleGrid = nullptr;
    QComboBox *cbxFixAndType = nullptr, *cbxExportType = nullptr, *cbxPluMode = nullptr;
    QLineEdit *edtIPAddress = nullptr, *edtMemo = nullptr;
    QPushButton *bbAdd = nullptr, *bbDel = nullptr, *bbSetScaleWare = nullptr, *btBatchUp = nullptr, *bbSave = nullptr,
                *bbClose = nullptr;

    void LoadScales();
    void bbAddClick();
    void bbDelClick();
    void bbSaveClick();
    void bbSetScaleWareClick();
    void btBatchUpClick();
};

class TfrmSetElectronicScaleWare : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmSetElectronicScaleWare(int scaleId, int scaleType, int pluMode, QWidget* parent = nullptr);

    // Columns 0 行号 ... 13 备注、配料 as the scale's PLU list, then the hidden WareID and ScaleID.
    QTableWidget* MainGrid = nullptr;
    QPushButton *bbAllDel = nullptr, *bbSave = nullptr, *bbExit = nullptr, *bbUpScale = nullptr, *bbExportTxt = nullptr;

    void SetupGrid();
    void LoadGoods();
    // False when a line does not fit the scale (its message shown) or the server refused.
    bool SaveGoods();
    // Goods picked from the selection dialog into the current row and the free rows below it.
    void MainGridButtonClick(int row, int col, const QString& search);
    void bbAllDelClick();
    void bbSaveClick();
    void bbExportTxtClick();
    void bbUpScaleClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRow(int row, const ycb::TBaseRecord& pick, const QString& networkId);
    void addRow();
    int m_scaleId, m_scaleType, m_pluMode;
};

void ShowScaleList();
void ShowScaleGoods(int scaleId, int scaleType, int pluMode);
// Opens a written PLU file for the user to look at (the desktop's text viewer; tests replace it).
std::function<void(const QString& path)>& TextFileViewer();
