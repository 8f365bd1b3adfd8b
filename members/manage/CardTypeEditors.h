#pragma once
// The editors the card management list opens from its type and band views: the card type
// (编辑会员卡类型, with the repair edition's item discount and member preference) and one
// automatic discount band (编辑会员卡自动折扣). Each takes the list's record number, the mode
// 'A' or 'M' and the list's rows, and answers true when something was saved.
#include "forms/BaseForm.h"

#include <functional>

class QCheckBox;
class QLayout;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TClientDataSet;

namespace ycb::members {

// The editors' bottom row: OK and cancel buttons at the right, below `content` in `dialog`.
void AddEditorButtons(TfrmBaseForm* dialog, QWidget* content, QLayout* contentLayout, QPushButton*& ok, const QString& okText,
                      QPushButton*& cancel, const QString& cancelText);

class TfrmEditVIPAuto : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmEditVIPAuto(QChar mode, int recNo, TClientDataSet& rows, QWidget* parent = nullptr);
    ~TfrmEditVIPAuto() override;

    QComboBox* cbxCardType;
    QLineEdit* edtDiscountMoneyFrom;
    QLineEdit* edtDiscountMoneyTo;
    QLineEdit* edtAutoDiscount;
    QPlainTextEdit* mmSammary;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    bool Saved = false;

    // Loads the types (and the band in mode 'M'); false when the editor must not open.
    bool Prepare();
    // The OK action: true when the band was stored.
    bool SaveBand();
    void ProposeLowerBound();
    int ChosenTypeID() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QChar m_mode;
    int m_recNo;
    int m_autoId = 0;
    TClientDataSet& m_rows;
    TClientDataSet* m_types;
};

bool ShowAutoDiscountEditor(int recNo, QChar mode, TClientDataSet& rows);

class TfrmEditVIPCardType : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmEditVIPCardType(QChar mode, int recNo, TClientDataSet& rows, QWidget* parent = nullptr);
    ~TfrmEditVIPCardType() override;

    QTabWidget* Pages;
    QLineEdit *edtName, *edtDiscount, *edtMemo, *edtLimitSumTo, *edtLimitCount, *edtMinRecharge, *edtLargessSumTo,
        *edtMaxDiscountSum, *edtVipDays, *edtVipWeeks, *edtVipDayDiscount, *edtVipDayIntegral, *edtBirthDayDiscount,
        *edtBirthDayIntegral, *edtOssPicUrl, *edtItemDiscount;
    QRadioButton *rbAutoDiscount, *rbFixedDiscount;
    // 配件折扣 and ％ beside the fixed rate.
    QLabel *lblDiscount, *lblDiscountUnit;
    QCheckBox *chkCanIntegral, *chkIsSaveCard, *chkUseVipDay, *chkBirthDayIsVip, *chkBirthMonthIsVip, *chkDaySoleVipDiscount,
        *chkDaySoleVipIntegral, *chkDaySoleVipPrice, *chkExtend, *chkIsPicture;
    QComboBox *cbxPriceNameList, *cbxDiscountNameList, *cbxLimitPeriod, *cbxMemberTypeList;
    // 分类折扣: the category discount type, shown only for the catering profiles (CY, CL).
    QComboBox* cbxCyDiscountNameList;
    QDateEdit *dtpUserBegin, *dtpUserEnd;
    QPushButton *btnOK, *btnCancel;
    // 卡型图片: the card face in cloud object storage, uploaded for a stored type and viewed.
    QPushButton *btnUploadPicture, *btnViewPicture;
    void UploadPicture();
    void ViewPicture();
    bool Saved = false;

    // The level lists (and the type in mode 'M'); false when the editor must not open.
    bool Prepare();
    virtual bool LoadCardType();
    // The type's MemberTypeID, or -1 when nothing was saved.
    virtual int SaveCardType();
    void ApplyEnabling();
    void DiscountLeft();

    // The repair edition's scheme pages: member package (G), work-type (W) and item (M) discounts.
    QTableWidget *MemberGrid, *WorkTypeGrid, *RepairGrid;
    QLineEdit *edtFree, *edtWorkType, *edtRepair;
    QPushButton *FOKBt, *WOKBt, *ROKBt;
    QTableWidget* SchemeGrid(QChar kind) const;
    bool LoadSchemeGrid(QChar kind);
    // 保存 of a page: true when its rows were sent (the dialog then closes).
    bool SaveSchemePage(QChar kind);
    void DeleteSchemeRow(QChar kind);
    void AddSchemeRow(QChar kind);
    void PickRepairItem(QChar kind, int row);
    // The keys of a scheme grid: Esc closes, Down on the last row appends one, Enter picks the
    // item where a double click would and walks the columns, then the rows, then leaves the grid.
    bool SchemeGridKey(QChar kind, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter moves to the next control; Esc in the name, discount or memo asks whether to save.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSchemePages();
    QChar m_mode;
    int m_recNo;
    int m_typeId = 0;
    TClientDataSet& m_rows;
    QStringList m_priceCodes, m_discountCodes;
    QString m_loadedPicUrl;
};

bool ShowCardTypeEditor(int recNo, QChar mode, TClientDataSet& rows);
// The repair item picker of the scheme pages (the repair area installs it): the chosen item's
// IndexID and name; false when nothing was chosen. Unset, the item cells cannot be filled.
std::function<bool(int& repairId, QString& name)>& RepairItemPicker();
// The work-type names the work-type page's drop-down offers (the repair area installs it).
std::function<QStringList()>& WorkTypeNameLister();
// The member-day picker: the checked entries in list order joined by ","; true when confirmed.
bool SelectListBoxValues(const QString& caption, const QString& entries, QString& result);

} // namespace ycb::members
