#pragma once
// TfrmShopTransToAccess: the file exchange between the head office and a shop without a live
// link. Kind 1 writes the head office's master data and the deliveries prepared for the shop
// into a package, kind 2 reads such a package at the shop, kind 3 writes the shop's bills of a
// period, kind 4 reads them at the head office and loads them. A package is a ZIP holding one
// SQLite file named as the package (".db"), written and read by the server.
#include "forms/BaseEditForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TExEdit;

class TfrmShopTransToAccess : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmShopTransToAccess(int kind, QWidget* parent = nullptr);

    int Kind;
    QString ShopPartnerID, ShopStockID, DateFrom, DateTo;

    QLabel *lblTitle, *lblInfo1, *lblInfo2, *lblStatus;
    TExEdit* EditZipFile;
    QGroupBox *gbTables, *gbOptions;
    QCheckBox *chbWare, *chbClient, *chbEmployee, *chbStock, *chbPosition, *chbAccount, *chbDept, *chbArea, *chbStore, *chbColor,
        *chbSize, *chbCompany, *chbOnlyUnsent;
    QProgressBar* ProgressBar1;
    QPushButton *bbYes, *bbCancel;

    // The SQLite file beside the package, named as it.
    QString DatabasePath() const;
    void bbYesClick();
    void EditZipFileButtonClick();
    void LoadOperatorShopAndStock();
    bool ExportToPackage();
    bool ImportFromPackage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct TableStep {
        QCheckBox* box; // null: always
        QStringList tables;
    };
    QList<TableStep> exportSteps() const;
    QStringList importTables() const;
};

void ShowShopTransfer(int kind);
