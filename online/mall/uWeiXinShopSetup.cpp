/*
 * Builds and runs a modal settings dialog whose values are kept in system parameters. The
 * constructor creates both tab pages, fills the card type list and then reads the parameters into
 * the controls; Save() goes the opposite way and ends by calling LoadSysParams(). Two orderings
 * hold the parts together: the rows of kIdParams match the picker arrays in the constructor and in
 * Save(), and the entries of cbxCardType match m_cardTypeIds. ShowWeiXinShopSetup() opens the
 * dialog for a given kind.
 */
#include "online/mall/uWeiXinShopSetup.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/PickerField.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace ycb::mall {

namespace {

// Suggestions only: the combo box they fill is editable, so another number such as 18 can be
// typed, and Save() stores the text as it stands.
const QStringList kValidMonths{"1", "3", "6", "12", "24", "36", "48", "60", "120"};

// One picker's parameter: `name` is the key, `caption` the description handed to SetSysParam,
// `table` the lookup that turns the stored ID into a display name. A new row needs a picker at the
// same position in both field arrays, or IDs end up under the wrong key.
struct ShopParam {
    const char* name;
    const char* caption;
    const char* table;
};

// The five kept IDs of the mall tab and the member class, in the order of `ids()` below.
const ShopParam kIdParams[] = {
    {"WEIXIN_ShopDefClientID", "微信商城默认客户", "AAAAABY"},  {"WEIXIN_ShopDefAccountID", "微信商城默认收款账户", "AAAAAMF()"},
    {"WEIXIN_ShopDefBranchID", "微信商城默认部门", "AAAAABS"},  {"WEIXIN_ShopDefStockID", "微信商城默认仓库", "AAAAAEO"},
    {"WEIXIN_ShopDefPersonID", "微信商城默认经手人", "AAAAADG"}, {"WXVIP_ClientClassID", "微信会员客户分类", "AAAAABY"},
};

QString param(const char* name, const QString& def = QString())
{
    return GetSysParam(QLatin1String(name), def);
}

// Reads a parameter that holds a position in a list. A missing or non-numeric value gives 0, the
// first entry: "2" yields 2, while "" and "abc" yield 0.
int indexParam(const char* name)
{
    bool ok = false;
    const int n = param(name).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// `kind` decides only the title and which tabs are added. The controls of both pages are created
// in any case, because the loading code below and Save() use all of them.
TfrmWeiXinShopSetup::TfrmWeiXinShopSetup(int kind, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWeiXinShopSetup"));
    setWindowTitle(kind == 1 ? QStringLiteral("商城单门店设置") : kind == 2 ? QStringLiteral("微信会员配置") : QStringLiteral("微信商城设置"));
    PageControl = new QTabWidget(this);
    tsShop = new QWidget;
    tsMember = new QWidget;
    auto edit = [](QWidget* page, const char* name, bool readOnly) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        return e;
    };
    auto* group = new QGroupBox(QStringLiteral("录单选项"), tsShop);
    auto* form = new QFormLayout(group);
    QLineEdit* client = edit(group, "edtClient", false);
    QLineEdit* account = edit(group, "edtAccount", true);
    QLineEdit* branch = edit(group, "edtBranch", true);
    QLineEdit* stock = edit(group, "edtStock", false);
    QLineEdit* person = edit(group, "edtPerson", false);
    edtClient = new TPickerField(client, BasicPick('B'), true);
    edtAccount = new TPickerField(account, BasicPick('A', SystemAccountID(QStringLiteral("ACCOUNT_CASH_BANK_ID"))), true);
    edtBranch = new TPickerField(branch, BasicPick('D'), true);
    edtStock = new TPickerField(stock, BasicPick('K'), false);
    edtPerson = new TPickerField(person, BasicPick('E'), true);
    // The default partner is kept in the window but not shown.
    client->hide();
    form->addRow(QStringLiteral("默认收款账户"), account);
    form->addRow(QStringLiteral("默认业务部门"), branch);
    form->addRow(QStringLiteral("默认出库仓库"), stock);
    form->addRow(QStringLiteral("默认经手人"), person);
    rgSaveOption = new QButtonGroup(this);
    auto* options = new QWidget(group);
    auto* oh = new QHBoxLayout(options);
    oh->setContentsMargins(0, 0, 0, 0);
    int id = 0;
    // The button ids are the stored values: 直接过账 gets 0 and 存为草稿 gets 1. Reordering the captions
    // would change the meaning of parameters already saved.
    for (const QString& caption : {QStringLiteral("直接过账"), QStringLiteral("存为草稿")}) {
        auto* b = new QRadioButton(caption, options);
        b->setObjectName(QStringLiteral("rgSaveOption%1").arg(id));
        rgSaveOption->addButton(b, id++);
        oh->addWidget(b);
    }
    form->addRow(QStringLiteral("单据过账选项"), options);
    (new QVBoxLayout(tsShop))->addWidget(group);

    auto* mform = new QFormLayout(tsMember);
    cbxCardType = new QComboBox(tsMember);
    cbxCardType->setObjectName(QStringLiteral("cbxCardType"));
    cbxValidMonth = new QComboBox(tsMember);
    cbxValidMonth->setObjectName(QStringLiteral("cbxValidMonth"));
    cbxValidMonth->setEditable(true);
    cbxValidMonth->addItems(kValidMonths);
    cbxCardStatus = new QComboBox(tsMember);
    cbxCardStatus->setObjectName(QStringLiteral("cbxCardStatus"));
    // The position is what gets saved (使用 0, 停用 1, 挂失 2), so a new state belongs at the end.
    cbxCardStatus->addItems({QStringLiteral("使用"), QStringLiteral("停用"), QStringLiteral("挂失")});
    QLineEdit* cls = edit(tsMember, "edtClientClass", true);
    edtClientClass = new TPickerField(cls, PartnerClassPick(), false);
    mform->addRow(QStringLiteral("会员类型"), cbxCardType);
    mform->addRow(QStringLiteral("有效期月"), cbxValidMonth);
    mform->addRow(QStringLiteral("卡状态"), cbxCardStatus);
    mform->addRow(QStringLiteral("微信会员分类"), cls);
    if (kind != 2)
        PageControl->addTab(tsShop, QStringLiteral("商城默认配置"));
    if (kind != 1)
        PageControl->addTab(tsMember, QStringLiteral("微信会员配置"));

    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without auto-default, pressing Enter in an edit triggers neither button.
    for (QPushButton* b : {btnOK, btnCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(PageControl);
    top->addLayout(buttons);
    // A failed save leaves the dialog open with its entries, so the user can try again.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must come before the next line, which looks up the stored ID in m_cardTypeIds. An ID that is
    // not in the list gives -1, which leaves no type selected.
    LoadCardTypes();
    cbxCardType->setCurrentIndex(m_cardTypeIds.indexOf(param("WXVIP_MemberTypeID").trimmed()));
    const QString months = param("WXVIP_ValidMonth");
    cbxValidMonth->setCurrentText(months.isEmpty() ? QStringLiteral("36") : months);
    cbxCardStatus->setCurrentIndex(indexParam("WXVIP_CardStatus"));
    TPickerField* const fields[] = {edtClient, edtAccount, edtBranch, edtStock, edtPerson, edtClientClass};
    for (size_t i = 0; i < std::size(kIdParams); ++i) {
        const QString selfId = param(kIdParams[i].name);
        if (!selfId.isEmpty())
            fields[i]->Set(selfId, GetLongNameByID(QLatin1String(kIdParams[i].table), selfId));
    }
    // button() returns null for an id without a button, for example a stored 5; then no option is
    // checked and Save() writes 0.
    if (QAbstractButton* b = rgSaveOption->button(indexParam("WEIXIN_ShopDefSaveType")))
        b->setChecked(true);
}

// Fills the combo box and m_cardTypeIds side by side. False means that no type was found; the
// constructor ignores the result, so the dialog still opens, with an empty list. Nothing is
// cleared first, so a second call would append the types again.
bool TfrmWeiXinShopSetup::LoadCardTypes()
{
    TClientDataSet types;
    types.ProviderName = QStringLiteral("BasicProvider");
    PullPrepared(AttachToServer(types), QStringLiteral("BasicProvider"),
                 [] { return ResultCode(CallServer(1196, {GetUserID(), GetCompanyID(), QStringLiteral("T"), 0, 0})); });
    if (!types.Active() || types.IsEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("没有录入会员卡的类型！"), QStringLiteral("myok"), answer);
        return false;
    }
    // Both lists grow by one entry per record, so the index of a combo entry is also the index of
    // its ID.
    for (types.First(); !types.Eof(); types.Next()) {
        cbxCardType->addItem(types.FieldByName(QStringLiteral("MemberTypeName")).AsString().trimmed());
        m_cardTypeIds << types.FieldByName(QStringLiteral("MemberTypeID")).AsString().trimmed();
    }
    return true;
}

// Writes the parameters of both tabs and returns true only if all writes succeeded. One failure
// does not stop the writes after it.
bool TfrmWeiXinShopSetup::Save()
{
    for (TPickerField* f : {edtClient, edtAccount, edtBranch, edtStock, edtPerson, edtClientClass})
        f->Leave();
    const TPickerField* const fields[] = {edtClient, edtAccount, edtBranch, edtStock, edtPerson, edtClientClass};
    bool ok = true;
    // SetSysParam stands to the left of && so that it runs even when an earlier write failed; with
    // `ok` first, one failure would skip all later writes.
    for (size_t i = 0; i < std::size(kIdParams); ++i)
        ok = SetSysParam(QLatin1String(kIdParams[i].name), fields[i]->ID, QString::fromUtf8(kIdParams[i].caption)) >= 0 && ok;
    const int type = cbxCardType->currentIndex();
    ok = SetSysParam(QStringLiteral("WXVIP_MemberTypeID"), type >= 0 ? m_cardTypeIds.value(type) : QString(),
                     QStringLiteral("微信会员卡类型")) >= 0 && ok;
    ok = SetSysParam(QStringLiteral("WXVIP_ValidMonth"), cbxValidMonth->currentText(), QStringLiteral("微信会员有效期")) >= 0 && ok;
    // currentIndex() is -1 when nothing is selected; max() stores that as 0, the first state. The
    // save option below is handled the same way.
    ok = SetSysParam(QStringLiteral("WXVIP_CardStatus"), QString::number(std::max(0, cbxCardStatus->currentIndex())),
                     QStringLiteral("微信会员卡状态")) >= 0 && ok;
    ok = SetSysParam(QStringLiteral("WEIXIN_ShopDefSaveType"), QString::number(std::max(0, rgSaveOption->checkedId())),
                     QString()) >= 0 && ok;
    // Runs after a failed write too, since other values may have been stored.
    LoadSysParams();
    if (!ok) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("保存失败！"), QStringLiteral("myok"), answer, QStringLiteral("stop"));
    }
    return ok;
}

void ShowWeiXinShopSetup(int kind)
{
    TfrmWeiXinShopSetup dialog(kind);
    ExecModal(dialog);
}

} // namespace ycb::mall
