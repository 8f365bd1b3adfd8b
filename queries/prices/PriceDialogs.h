#pragma once
// The small dialogs of the price windows: the goods conditions (商品选择条件), the margin
// filter (毛利查询), the tracked goods and partner (选择客户和对应商品) and the tracking entry
// (客户价格跟踪录入). Each runs modally for one call.
#include "forms/BaseForm.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

// Code, standard, full name, type, producing area, unit, supply information, user memo.
using TWareConditions = std::array<QString, 8>;

class TfrmSelecWareCondition : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelecWareCondition(QWidget* parent = nullptr);
    QLineEdit *Edit1, *Edit3, *Edit5, *Edit4, *Edit8, *Edit6, *Edit7, *Edit9;
    QPushButton *ok_btn, *cancel_btn;
    bool Confirmed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
// The eight texts are written back on every return, confirmed or not.
bool SelectWareCondition(const QString& caption, TWareConditions& conditions);

class TfrmFilterGainQueryFrom : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterGainQueryFrom(QWidget* parent = nullptr);
    QRadioButton *rbRetail, *rbWholesale;
    QLineEdit *edtMinProfit, *edtMaxProfit;
    QPushButton *btnOK, *btnCancel;
    bool Confirmed = false;
};
// Kind 'R' retail or 'P' wholesale margin and the range in percent, written back on every return;
// true only when confirmed with minimum <= maximum and maximum >= 0.
bool FilterGainRange(QChar& kind, double& minimum, double& maximum);

class TfrmSelectCustomerPrice : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmSelectCustomerPrice(int mode, QWidget* parent = nullptr);
    QGroupBox* group;
    QLineEdit *edtWareName, *edtClientName, *edtUnit;
    QPushButton *btnWare, *btnClient, *btnOK, *btnExit;
    QString WareID, ClientID, UnitID;
    int Mode; // 1 query (either may stay empty), 0 both must be chosen
    bool Confirmed = false;
    void PickWare();
    void PickClient();
    void OkClick();

protected:
    void FormShow() override;
};
bool SelectCustomerPrice(QString& wareId, QString& clientId, QString& unitId, QString& wareName, QString& clientName,
                         QString& unitName, int mode);

class TfrmEditIniStockWare : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditIniStockWare(QWidget* parent = nullptr);
    QLineEdit *edtUnit, *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4;
    QPushButton *btnUnit, *btnOK, *btnCancel;
    QString UnitID;
    bool Confirmed = false;
    void PickUnit(QChar searchMode);
    // The checks of a confirmed close; false keeps the dialog open.
    bool CheckEntries();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;
};
// Mode 'C': the tracking row's unit, last purchase and sale prices and discounts (0-10).
bool EditPriceTrackEntry(QChar mode, QString& unitId, double& buyPrice, double& sellPrice, double& buyDiscount,
                         double& sellDiscount);

// A workbook row's goods: by barcode, else by code, else by full name; empty when none matches.
QString FindImportGoods(const QString& barcode, const QString& code, const QString& name);
// Asks `question` (Yes/No), lets the user pick an .xlsx workbook and reads its Sheet1, the
// header row first; false when cancelled or unreadable (the latter after its message). `filter`
// names the file kinds offered (a legacy .xls workbook reads as well).
bool AskImportWorkbook(QWidget* owner, const QString& question, QList<QStringList>& rows,
                       const QString& filter = QStringLiteral("Microsof Excel 2013(*.xlsx)"));
// The cell of `row` under the header `name`; empty when the sheet has no such column.
QString ImportCell(const QStringList& header, const QStringList& row, const char* name);
