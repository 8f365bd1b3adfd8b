#pragma once
// TfrmShopConveyInterface: a shop's live link to the head office. Kind 1 receives the chosen
// master data and the deliveries waiting for the shop, kind 2 the operators with their rights
// and the system settings, kind 3 sends the shop's bills of a period, where the head office
// loads them. The head office is an account set on the same server or on the head office's own
// server, reached with one of its operators; the shop's server moves the rows between the sets.
#include "forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TfrmShopConveyInterface : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmShopConveyInterface(int kind, QWidget* parent = nullptr);

    int Kind;
    bool Connected = false;
    QString DateFrom, DateTo, ShopPartnerID;

    QRadioButton *rbSqlServer, *rbDataSource;
    QGroupBox *gbHomeServer, *gbHomeSource, *gpShopBasic, *gbChoices, *gbOptions;
    QLineEdit *edtHomeServer, *edtHomeExample, *edtHomePort, *edtHomeUser, *edtHomePass;
    QComboBox* cbxHomeAccount;
    QLineEdit *edtHomeCustomerID, *edtHomeAuthSecret, *edtClientName, *edtAppUUID;
    QPushButton *sbConnectSQLHome, *sbConnHomeDataSource, *bbYes, *bbCancel;
    QCheckBox *cbxAll, *chkWare, *chkPrice, *chkAccount, *chkClient, *chkDept, *chkEmployee, *chkArea, *chkStock, *chkPosition,
        *chkOpening, *chkCompany, *chkColor, *chkSize, *chkPromotion, *chkGeneral, *chkMember, *chkCar, *chkItem, *chkFault,
        *chkAccountKind, *chkAnnex, *chkInsure, *chkDispatch, *chkDelivery, *chkOnlyUnsent;
    QLabel *lblInfo1, *lblInfo2, *lblNote, *lblStatus;
    QProgressBar* ProgressBar1;

    // A receive choice of kind 1 and the head office's tables it brings.
    struct Choice {
        QCheckBox* box;
        QStringList tables;
    };
    QList<Choice> choices() const;

    // Kinds 1 and 3 need the operator's shop; false after the message when there is none.
    bool LoadShopPartnerID();
    QString BuildHomeServerName() const;
    void cbxConnModeClick();
    void cbxAllClick();
    // The head office's login tried; `byClick` shows the success too.
    bool sbConnectSQLHomeClick(bool byClick);
    bool sbConnHomeDataSourceClick(bool byClick);
    void bbYesClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QStringList chosenTables() const;
    // The link's arguments for `kind`, without the failed table and the result.
    QVariantList conveyArgs(int kind) const;
    int convey(int kind, QString* failed);
    // Kind 1 a step at a time, the bar advancing over the steps: as convey.
    int receiveBySteps(QString* failed);
};

void ShowShopConvey(int kind);
