#pragma once
// TfrmBasicInfoSearch: the search box "基础信息搜索框" of the stock reports, used when no other
// area installs its own in StockReportLinks().ShowBasicInfoSearch.
#include "forms/BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmBasicInfoSearch : public TfrmBaseForm {
    Q_OBJECT
public:
    // Barcode, standard and model are offered for goods ('P') only, the supplier with the flag.
    TfrmBasicInfoSearch(QChar kind, bool showSupplier, QWidget* parent = nullptr);

    QLineEdit* edtAll;
    QLineEdit* edtCode;
    QLineEdit* edtName;
    QLineEdit* edtBarcode;
    QLineEdit* edtStandard;
    QLineEdit* edtModel;
    QLineEdit* edtSupplier;
    QLineEdit* edtMemo;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// Presets the texts, and writes them back when the user confirms; true on 确定.
bool ShowStockSearchBox(QChar kind, QString& all, QString& code, QString& name, QString& barcode, QString& standard,
                        QString& model, QString& supplier, QString& memo, bool showSupplier);
