#pragma once
// TfrmWeiXinShopSetup (微信商城设置): the defaults of the bills made from WeChat mall orders
// (tab 商城默认配置) and of the members who register through WeChat (tab 微信会员配置), kept as
// system parameters. Kind 1 shows only the mall tab, kind 2 only the member tab; both tabs' values
// are saved whichever is shown.
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TPickerField;

namespace ycb::mall {

class TfrmWeiXinShopSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWeiXinShopSetup(int kind, QWidget* parent = nullptr);

    QTabWidget* PageControl;
    QWidget *tsShop, *tsMember;
    TPickerField *edtClient, *edtAccount, *edtBranch, *edtStock, *edtPerson, *edtClientClass;
    QButtonGroup* rgSaveOption;
    QComboBox *cbxCardType, *cbxValidMonth, *cbxCardStatus;
    QPushButton *btnOK, *btnCancel;

    bool LoadCardTypes();
    bool Save();

private:
    QStringList m_cardTypeIds;
};

// The main menu's 商城单门店设置 (1) and 微信会员配置 (2).
void ShowWeiXinShopSetup(int kind);

} // namespace ycb::mall
