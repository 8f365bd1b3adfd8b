#pragma once
// TfrmEditCardAddMoney: VIP卡充值 (mode 1) and VIP卡取款 (mode 2) of a stored-value card: the
// card, the amount and gift, the account and handler; a save posts the card money bill, records
// the card transaction that names it, offers the notice SMS and remembers the amount pair.
#include "forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TPrintPopupMenu;

namespace ycb::members {

class TRestaurantMember;

// A card dialog's own card component: opened with the reader ready and the card and issue
// passwords set; closed again and false otherwise.
bool OpenMemberDialogCard(TRestaurantMember& card);

class TfrmEditCardAddMoney : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditCardAddMoney(int mode, QWidget* parent = nullptr);
    ~TfrmEditCardAddMoney() override;

    int Mode;
    QLineEdit *edtCardNo, *edtHolderName, *edtPhone, *edtIDNo, *edtSumCount, *edtSumMoney, *edtOverdraftLimit,
        *edtBalanceMoney, *edtOperatorName, *edtPayerName, *edtPayerIdentity, *edtPayerMemo, *edtCurMoney, *edtPreferential,
        *Account_edit, *edtPersonName;
    QComboBox* cbxCurMoney;
    QCheckBox *chkIcCard, *cbxAutoPrint;
    QPushButton *ReadCardNo, *BitBtn1, *bbBatchRecharge, *BitSave, *Cance_Botton, *PrintButton1;
    // The receipt: the dialog printed in information-form mode.
    TPrintPopupMenu* PrintPopupMenu;

    QString AccountID, EmployeeID;
    int LoadedCardID = 0;
    double MinRecharge = 0;
    int LastBillID = 0;

    // Loads the typed card; false with its message when it cannot take money.
    bool LoadCardByNumber();
    // Reads the card in the reader and loads it by its number.
    bool ReadCardInReader();
    // Writes `balance` onto the card in the reader; false with its message.
    bool WriteCardBalance(const QString& cardNo, double balance);
    // One top-up or withdrawal of `cardNo` with the dialog's amounts.
    bool SaveOneCard(const QString& cardNo);
    // The save button: the booking, the receipt, the SMS, the message, the amount list, the
    // cleared input.
    void SaveClick();
    // 批量充值: every number of a range topped up with the dialog's amounts, one after another.
    void BatchRecharge();
    void ChooseAccount();
    void ChooseHandler();
    void ClearEdits();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checksPass(const QString& cardNo, double newBalance);
    bool book(int cardId, const QString& cardNo, const QString& partnerId);
    TClientDataSet* m_card;
};

// Opens the dialog modally (after the opening and card-medium checks); always false.
bool ShowCardAddMoney(int mode);

} // namespace ycb::members
