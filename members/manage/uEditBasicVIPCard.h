#pragma once
// TfrmEditBasicVIPCard (编辑会员卡资料): one member card issued (A), modified (M), reissued under
// a new number after a loss (B) or viewed (R). The card row is written only by the server's
// card save; the issue money moves through the issue bills and the card transaction.
#include "forms/BaseForm.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TClientDataSet;

namespace ycb::members {

class TfrmEditBasicVIPCard : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditBasicVIPCard(QWidget* parent = nullptr);
    ~TfrmEditBasicVIPCard() override;

    QLineEdit *edtCardNO, *edtHolderName, *VIPTel_Edit, *edtHolderID, *VIPAddress_Edit, *edtAddress, *edtPersonName,
        *edtCardFareSumTo, *edtCardDiscount, *edtInitMoney, *edtLargessSumTo, *edtLimitOverdrawMoney, *edtUserPassword,
        *edtPassWordAgin, *edtOperatorName;
    QComboBox *cbxCardType, *cbxHolderSex, *cbxHolderRank, *cbxNLYear, *cbxNLMonth, *cbxNLDay, *cbxCardStatus, *cbxAutoDiscount;
    QCheckBox *cbxIsBirthLunar, *chkPreSale, *chkIcCard;
    QDateEdit *dtpBirthday, *dtCardBegin, *dtCardEnd;
    QPlainTextEdit* mmSammary;
    QGroupBox *Main_GroupBox, *Main_GroupBox2, *GroupBox3;
    QLabel *lblInitMoney;
    // 会员照片: the holder's photo; its stored bytes are kept in the label's "ycbPictureBytes".
    QLabel* Image1;
    QToolButton *btnPartner, *btnPerson, *sbToNewDate;
    QPushButton *btnOK, *btnCancel, *btnLots, *sbGetIdentityCard;

    bool Result = false;
    QChar Mode = QLatin1Char('A');
    QString CardNoToSave, CheckCode, ClientID, PersonID, BranchID, CompanyMark, CardTypeName;
    int LoadedCardID = 0, SavedCardID = 0;
    bool StoredValueType = false;
    QStringList CardTypeIDs;

    // The mode's loading chain; false when the editor must not open.
    bool SetupEditorMode();
    bool LoadCardTypes();
    void SelectCardTypeByName(const QString& name);
    void ShowCardTypeDiscount();
    void ApplyCardTypeKind();
    virtual bool LoadCardByNumber(const QString& cardNo);
    // View mode from the caller's list, row `rowNumber` (1-based) of `rows`.
    bool LoadCardFromDataSet(TClientDataSet& rows, int rowNumber);
    TClientDataSet* CallerRows = nullptr;
    int CallerRow = 1;
    bool ValidateCard(bool checkNumber, bool checkPhone);
    int SaveCardRecord();
    virtual bool SaveCardBills(int& billType, int& billId);
    // The mode's enabled controls once the card is loaded.
    virtual void SetupModeControls() {}
    // The OK action of the mode; true when the dialog saved (and closes).
    bool OkAction();
    // The card medium (读写): the number to save with the stripe's check code; the whole card
    // written (IC) or its track (magnetic); a recycled IC card blanked. False after the message.
    bool PrepareCardNumber();
    bool WriteCardMedium();
    bool WriteIcCard();
    bool WriteMagCard();
    bool ClearIcCard();
    // 读卡 with 读写: the card in the reader, checked to be this company's and its holder's, is
    // loaded by the number it carries.
    bool ReadAndLoadCard();
    QString MagPassword;
    // 批量发卡: every card of a typed number range issued at once, or none.
    bool BatchIssue();
    void PickPartner();
    void PickPerson();
    // A click shows the photo (to change outside view mode); a right-button press outside view
    // mode loads one from a file.
    void Image1Click();
    void Image1MouseDown();
    // The photo from a picture file; false after the message when the file is not one.
    bool LoadPhotoFile(const QString& fileName);
    // The photo as the card row stores it: the bytes, or with cloud pictures their address.
    void ShowStoredPhoto(const QVariant& stored);
    // 身份证: the resident identity card on the reader gives the card number, name, sex and birthday.
    void ReadHolderIdentity();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TClientDataSet* m_types;
    // The photo value the loaded card holds, sent back unchanged while the photo is.
    QVariant m_storedPhoto;
    QByteArray m_shownPhoto;
    // The last upload of this editor, so that a second save (a batch) sends the same address.
    std::pair<QByteArray, QVariant> m_uploadedPhoto;
    QVariant photoValue();
    void dropReplacedPhoto(const QVariant& saved);
    void setViewOnly();
    void fillCardFields(const TClientDataSet& ds);
    void showStoredValueLayout(bool on);
    bool recycle();
    QVariantList cardValues(const QString& begin, const QString& end) const;
    void stampCounter(int billType);
};

// 批量销售会员卡: the first and last number of a card range.
class TfrmEditLotsMember : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditLotsMember(QWidget* parent = nullptr);
    QLineEdit *edtNoBegin, *edtNoEnd;
    QPushButton *btnLots, *btnCancel;
    bool Confirmed = false;
};

// The numbers from `first` to `last` (either order) sharing their common prefix, the rest
// zero-padded to the width of `last`'s; empty after a message when a rest is not a number.
QStringList ExpandCardNumberRange(const QString& first, const QString& last);
// Shows the range dialog; true with the numbers when it was confirmed and gave a list.
bool InputCardNumberRange(QStringList& numbers);

// The bytes of a picture kept in cloud storage, fetched from its address; empty when they do not
// come within 15 seconds.

// Opens the editor modally; true when it saved. `rows` (may be null) is the caller's list.
bool ShowMemberCardEditor(const QString& cardNo, int rowNumber, QChar mode, TClientDataSet* rows);

} // namespace ycb::members
