/*
 * Lets the user edit the till's settings in a tabbed dialog and stores them in two places: the
 * workstation's own settings and the system options and parameters. ShowRetailConfig drives it in
 * a fixed order: the constructor builds the widgets and connects them, LoadConfig fills them, and
 * SaveConfig runs only after the dialog was accepted. The default client, stock, account and
 * branch are kept as IDs in members, while the edits show just their names, so code that changes
 * an edit has to keep its ID in step. Radio buttons and most combo boxes are stored by index,
 * which makes the order of their items part of the stored data.
 */
#include "retail/till/uEditRetailConfigDlg.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "masterdata/select/uSelectBasic.h"
#include "devices/PosDriver.h"
#include "devices/uEditPosParamSet.h"

#include <QtGui/QDoubleValidator>
#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <exception>

namespace retailconfig {

const QString kConfig = QStringLiteral("RetailConfig");
const QString kLineDisplay = QStringLiteral("LineDisplay");
const QString kCashBox = QStringLiteral("CashBox");
// Fallback when the workstation has no account stored, so that a first opening already passes the
// empty-account check in OKBtnClick.
const QString kDefaultAccount = QStringLiteral("0000100003");
// What an authorization card opens with until the account set sets its own passwords: the
// workstation's setting, "000000" unless the installation names another.
QString defaultCardPassword()
{
    return ReadClientIni(QStringLiteral("DefaultCardPassword"), QStringLiteral("000000"), kConfig);
}
// Tick i in the list stands for option 101 + i, so the 21 ticks cover 101 to 121. The save call
// sends 30 flags, 101 to 130, of which the last nine have no tick in this dialog.
constexpr int kFirstOption = 101;
constexpr int kTickedOptions = 21;
constexpr int kSentOptions = 30;
constexpr int kOptionRetailDrafts = 97;

// The database name is part of the section, so the defaults are kept apart for each account set
// used on one workstation: a database named X1 reads and writes section RetailX1. The IDs of one
// database would mean nothing in another.
QString defaultsSection() { return QStringLiteral("Retail") + GetAccountDBName(); }

// A value stored as empty counts as missing, so an edit that was saved blank comes back with its
// default at the next opening.
QString iniText(const char* key, const QString& def)
{
    const QString v = ReadClientIni(QLatin1String(key), QString(), kConfig);
    return v.isEmpty() ? def : v;
}

// Falls back to def when the text is missing, blank or not a whole number. A number that parses is
// returned whatever its range, so callers that use it as a combo index check the bounds
// themselves.
int iniInt(const QString& key, int def, const QString& section)
{
    bool ok = false;
    const int v = ReadClientIni(key, QString(), section).trimmed().toInt(&ok);
    return ok ? v : def;
}

// Same rule as iniInt, but reading the system parameters instead of the workstation's settings.
int paramInt(const char* name, int def)
{
    bool ok = false;
    const int v = GetSysParam(QLatin1String(name), QString()).trimmed().toInt(&ok);
    return ok ? v : def;
}

// An id without a button leaves the group as it was, so a stored number outside the range selects
// nothing instead of failing.
void checkButton(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

// Button ids are the positions in items, starting at 0, and these ids are what gets stored.
// Inserting or reordering items would therefore change the meaning of saved settings. No button is
// checked at first, so checkedId() is -1 until one is chosen.
QButtonGroup* radioGroup(QWidget* parent, QLayout* into, const char* name, const QString& caption, const QStringList& items)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    auto* lay = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QLatin1String(name));
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        group->addButton(r, i);
        lay->addWidget(r);
    }
    into->addWidget(box);
    return group;
}

QComboBox* list(QWidget* parent, const char* name, const QStringList& items, bool editable = false)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    box->addItems(items);
    // QComboBox selects the first item by itself when items are added to an empty box. Clearing
    // that keeps a setting that was never stored from looking like a choice of the first item.
    box->setCurrentIndex(-1);
    return box;
}

QLineEdit* edit(QWidget* parent, const char* name, QValidator* validator = nullptr)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (validator) {
        // The callers pass a validator without a parent; setValidator does not take ownership, so
        // the edit is made its parent and deletes it.
        validator->setParent(e);
        e->setValidator(validator);
    }
    return e;
}

void tell(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

} // namespace retailconfig

using namespace retailconfig;

// Only builds and connects; no stored value is read here. LoadConfig has to be called before the
// dialog is shown.
TfrmEditRetailConfigDlg::TfrmEditRetailConfigDlg(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditRetailConfigDlg"));
    setWindowTitle(QStringLiteral("零售单配置"));
    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1);

    // 录单选项: options 101 to 121 in order.
    auto* pageOptions = new QWidget;
    auto* optLay = new QVBoxLayout(pageOptions);
    // The position of a caption decides its option number: the sixth caption is item 5 and so
    // option 106. A caption inserted in the middle would shift the later ticks onto other options,
    // and the number of captions has to agree with kTickedOptions, because LoadConfig and
    // SaveConfig index the list up to it.
    clbCFG = new QListWidget(pageOptions);
    clbCFG->setObjectName(QStringLiteral("clbCFG"));
    for (const char* caption : {"允许修改录单日期", "允许修改购买单位", "允许修改发货仓库", "允许修改收款账户", "允许修改经手人",
                                "允许修改单价", "允许修改折扣", "允许手动开钱箱", "保存后立即打印", "手动输入商品数量",
                                "自动生成抹零优惠", "增强小键盘快捷键", "储值不足时取余额", "允许修改整单折扣", "允许修改抹零优惠",
                                "零售单使用价格跟踪", "零售单使用折扣跟踪", "经手人默认为空值", "收款金额必须等于零售金额",
                                "不自动计算收款表格现金行", "允许手工修改金额"}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(caption), clbCFG);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    optLay->addWidget(clbCFG);
    PageControl1->addTab(pageOptions, QStringLiteral("录单选项"));

    // 默认选项: the defaults of a new bill, the save option and the rounding.
    auto* pageDefaults = new QWidget;
    auto* defLay = new QVBoxLayout(pageDefaults);
    auto* defForm = new QFormLayout;
    defLay->addLayout(defForm);
    // Builds an edit whose button opens the selection, with the same tag stored as a property so
    // that eventFilter can start the same selection from a double click or Enter. The label is
    // returned too, because the account row has to hide both.
    const auto picker = [&](const char* name, int tag, const QString& caption) {
        auto* e = new TExEdit(pageDefaults);
        e->setObjectName(QLatin1String(name));
        e->setProperty("ycbTag", tag);
        e->installEventFilter(this);
        e->OnButtonClick = [this, tag](QObject*) { PickDefault(tag); };
        auto* label = new QLabel(caption, pageDefaults);
        defForm->addRow(label, e);
        return std::make_pair(e, label);
    };
    edtClient = picker("edtClient", 1, QStringLiteral("默认往来单位")).first;
    edtStock = picker("edtStock", 2, QStringLiteral("默认出库仓库")).first;
    // The account row is created but hidden together with its label. AccountID is still loaded,
    // checked and written back, so the stored account survives a save although it cannot be
    // changed here.
    auto account = picker("EditA", 3, QStringLiteral("默认收款账户"));
    EditA = account.first;
    EditA->setReadOnly(true);
    EditA->hide();
    account.second->hide();
    edtBranch = picker("edtBranch", 4, QStringLiteral("默认业务部门")).first;
    edtBranch->setReadOnly(true);
    // Emptying the edit also drops the ID behind it; otherwise SaveConfig would go on storing a
    // client that the user has removed. The stock and branch edits follow the same rule.
    connect(edtClient, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty())
            ClientID.clear();
    });
    connect(edtStock, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            StockID.clear();
    });
    connect(edtBranch, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty())
            BranchID.clear();
    });
    auto* row = new QHBoxLayout;
    defLay->addLayout(row);
    rgSaveoption = radioGroup(pageDefaults, row, "rgSaveoption", QStringLiteral("单据过账选项"),
                              {QStringLiteral("保存单据"), QStringLiteral("直接过账"), QStringLiteral("存为草稿")});
    // Id 1 is rounding and id 0 is cutting off the tail; the caption of the decimals box below
    // changes with it.
    rgpRasureMode = radioGroup(pageDefaults, row, "rgpRasureMode", QStringLiteral("小数处理方式"),
                               {QStringLiteral("末尾抹零法"), QStringLiteral("四舍五入法")});
    auto* rasure = new QFormLayout;
    defLay->addLayout(rasure);
    cbxRasureDec = list(pageDefaults, "cbxRasureDec", {QStringLiteral("元"), QStringLiteral("角"), QStringLiteral("分")});
    lblRasureDec = new QLabel(QStringLiteral("抹零优惠小数"), pageDefaults);
    rasure->addRow(lblRasureDec, cbxRasureDec);
    edtRasureHint = edit(pageDefaults, "edtRasureHint", new QDoubleValidator);
    // Leaving this edit goes through the same focus-out branch of eventFilter as the barcode
    // edits, so it also starts CheckBarLayout.
    edtRasureHint->installEventFilter(this);
    rasure->addRow(QStringLiteral("优惠超出提示"), edtRasureHint);
    auto* sorts = new QHBoxLayout;
    defLay->addLayout(sorts);
    rgpSearchMode = radioGroup(pageDefaults, sorts, "rgpSearchMode", QStringLiteral("商品查询模式"),
                               {QStringLiteral("编号查询"), QStringLiteral("条码查询"), QStringLiteral("编号条码"), QStringLiteral("模糊查询")});
    rgSortGroupMode = radioGroup(pageDefaults, sorts, "rgSortGroupMode", QStringLiteral("商品排序模式"),
                                 {QStringLiteral("录入顺序模式"), QStringLiteral("分类顺序模式")});
    PageControl1->addTab(pageDefaults, QStringLiteral("默认选项"));

    // 电子秤: the weighed-goods barcode layout.
    auto* pageScale = new QWidget;
    auto* scale = new QFormLayout(pageScale);
    edtBarEle = edit(pageScale, "edtBarEle", new QIntValidator(0, 99999));
    edtBarLength = edit(pageScale, "edtBarLength", new QIntValidator(0, 99999));
    edtWeightLength = edit(pageScale, "edtWeightLength", new QIntValidator(0, 99999));
    edtTotalLength = edit(pageScale, "edtTotalLength", new QIntValidator(0, 99999));
    edtCheck = edit(pageScale, "edtCheck", new QIntValidator(0, 99999));
    edtDecimals = edit(pageScale, "edtDecimals", new QIntValidator(0, 99999));
    cbxDataStandard = list(pageScale, "cbxDataStandard", {QStringLiteral("取得金额"), QStringLiteral("取得数量")});
    scale->addRow(QStringLiteral("识别码"), edtBarEle);
    scale->addRow(QStringLiteral("条码长度"), edtBarLength);
    scale->addRow(QStringLiteral("数量长度"), edtWeightLength);
    scale->addRow(QStringLiteral("金额长度"), edtTotalLength);
    scale->addRow(QStringLiteral("校验长度"), edtCheck);
    scale->addRow(QStringLiteral("取小数位"), edtDecimals);
    scale->addRow(QStringLiteral("数据标准"), cbxDataStandard);
    // The filter is what starts CheckBarLayout when one of these edits loses the focus. The
    // validators alone would still accept a length such as 12, which has one character too many.
    for (QLineEdit* e : {edtBarEle, edtBarLength, edtWeightLength, edtTotalLength, edtCheck, edtDecimals})
        e->installEventFilter(this);
    PageControl1->addTab(pageScale, QStringLiteral("电子秤"));

    // POS外设: receipt printer, customer display, cash drawer.
    auto* pagePos = new QWidget;
    auto* posLay = new QVBoxLayout(pagePos);
    rdgPrinterType = radioGroup(pagePos, posLay, "rdgPrinterType", QStringLiteral("打印方式"),
                                {QStringLiteral("驱动打印"), QStringLiteral("端口打印"), QStringLiteral("万能打印")});
    auto* printer = new QFormLayout;
    posLay->addLayout(printer);
    QStringList ports{QStringLiteral("LPT1"), QStringLiteral("LPT2")};
    for (int i = 1; i <= 8; ++i)
        ports << QStringLiteral("COM%1").arg(i);
    // Editable, because with the third printing mode the box holds a printer name, which is not in
    // the list. It is therefore loaded and saved by text and not by index.
    cbxPosPrinterPort = list(pagePos, "cbxPosPrinterPort", ports << QStringLiteral("C:\\Print.txt"), true);
    cbxPosPrinterPort->setToolTip(QStringLiteral("使用万能模式时,请填写打印机名称"));
    lblPrinterPort = new QLabel(QStringLiteral("打印端口"), pagePos);
    printer->addRow(lblPrinterPort, cbxPosPrinterPort);
    edtSumFullZero = edit(pagePos, "edtSumFullZero");
    printer->addRow(QStringLiteral("小数长度"), edtSumFullZero);
    edtPrintDeal = edit(pagePos, "edtPrintDeal", new QIntValidator(0, 99999));
    printer->addRow(QStringLiteral("份数"), edtPrintDeal);
    chkNoLed = new QCheckBox(QStringLiteral("不接客显"), pagePos);
    chkNoLed->setObjectName(QStringLiteral("chkNoLed"));
    printer->addRow(chkNoLed);
    cbxLedType = list(pagePos, "cbxLedType",
                      {QStringLiteral("PDLED12N"), QStringLiteral("PDLED8"), QStringLiteral("PDLED8N"), QStringLiteral("PDVFD215C"),
                       QStringLiteral("PDVFD215CV"), QStringLiteral("PDVFD220"), QStringLiteral("PDVFD8C"), QStringLiteral("PDVFD8CV")});
    QStringList ledPorts;
    for (int i = 1; i <= 8; ++i)
        ledPorts << QStringLiteral("Com%1").arg(i);
    cbxLedPort = list(pagePos, "cbxLedPort", ledPorts << QStringLiteral("LPT1") << QStringLiteral("LPT2"));
    edtLedBaud = edit(pagePos, "edtLedBaud");
    cbxLineParity = list(pagePos, "cbxLineParity",
                         {QStringLiteral("无"), QStringLiteral("奇"), QStringLiteral("偶"), QStringLiteral("标志"), QStringLiteral("空格")});
    printer->addRow(QStringLiteral("客显型号"), cbxLedType);
    printer->addRow(QStringLiteral("客显端口"), cbxLedPort);
    printer->addRow(QStringLiteral("波特率"), edtLedBaud);
    printer->addRow(QStringLiteral("校验位"), cbxLineParity);
    // The texts come from the device driver's constants and are themselves the stored value, so
    // the dialog and the driver have to share them. LoadConfig finds the entry again by exact
    // match.
    cbxCashBoxPort = list(pagePos, "cbxCashBoxPort",
                          {QString::fromUtf16(kCashBoxByPortPrinter), QString::fromUtf16(kCashBoxByLineDisplay),
                           QString::fromUtf16(kCashBoxByHostCard), QString::fromUtf16(kCashBoxByWindowsPrinter)});
    printer->addRow(QStringLiteral("钱箱连接"), cbxCashBoxPort);
    PageControl1->addTab(pagePos, QStringLiteral("POS外设"));

    // 其他: the authorization card's passwords.
    auto* pageOther = new QWidget;
    auto* other = new QFormLayout(pageOther);
    edtPrice = edit(pageOther, "edtPrice");
    edtDiscount = edit(pageOther, "edtDiscount");
    for (QLineEdit* e : {edtPrice, edtDiscount}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(6);
    }
    other->addRow(QStringLiteral("单价权限"), edtPrice);
    other->addRow(QStringLiteral("折扣权限"), edtDiscount);
    PageControl1->addTab(pageOther, QStringLiteral("其他"));
    // Opens on the second tab, the defaults of a new bill.
    PageControl1->setCurrentIndex(1);

    auto* buttons = new QHBoxLayout;
    bbPosSetup = new QPushButton(QStringLiteral("高级"), this);
    bbPosSetup->setObjectName(QStringLiteral("bbPosSetup"));
    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(bbPosSetup);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    root->addLayout(buttons);

    connect(chkNoLed, &QCheckBox::toggled, this, [this] { NoLedClick(); });
    // activated fires only when the user picks an entry, not on setCurrentIndex. With
    // currentIndexChanged, LoadConfig would set off DataStandardChange and overwrite the lengths
    // it has just read.
    connect(cbxDataStandard, &QComboBox::activated, this, [this](int i) { DataStandardChange(i); });
    // idClicked is likewise limited to user clicks, so putting the old button back in
    // SaveOptionClick does not call it again.
    connect(rgSaveoption, &QButtonGroup::idClicked, this, [this](int id) { SaveOptionClick(id); });
    // idToggled also fires when code checks a button, which is wanted here: the caption then
    // matches the mode that LoadConfig selects. The printer port caption below relies on the same
    // thing.
    connect(rgpRasureMode, &QButtonGroup::idToggled, this, [this](int, bool) {
        lblRasureDec->setText(rgpRasureMode->checkedId() == 1 ? QStringLiteral("四舍五入小数") : QStringLiteral("抹零优惠小数"));
    });
    connect(rdgPrinterType, &QButtonGroup::idToggled, this, [this](int, bool) {
        lblPrinterPort->setText(rdgPrinterType->checkedId() == 2 ? QStringLiteral("打印机名称") : QStringLiteral("打印端口"));
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbPosSetup, &QPushButton::clicked, this, [this] { bbPosSetupClick(); });
    FormCreate();
}

// Fills the widgets from the workstation's settings and the system parameters. An exception ends
// the loading at that point, and the widgets after it keep the state the constructor gave them.
void TfrmEditRetailConfigDlg::LoadConfig()
{
    try {
        for (int i = 0; i < kTickedOptions; ++i)
            clbCFG->item(i)->setCheckState(SysOption(kFirstOption + i) ? Qt::Checked : Qt::Unchecked);

        // findText gives -1 for a text that is not in the list, which leaves the box without a
        // selection.
        cbxLedType->setCurrentIndex(cbxLedType->findText(ReadClientIni(QStringLiteral("Type"), QString(), kLineDisplay), Qt::MatchExactly));
        cbxLedPort->setCurrentIndex(cbxLedPort->findText(ReadClientIni(QStringLiteral("Port"), QString(), kLineDisplay), Qt::MatchExactly));
        edtLedBaud->setText(ReadClientIni(QStringLiteral("Baud"), QString(), kLineDisplay));
        const int parity = iniInt(QStringLiteral("Parity"), 0, kLineDisplay);
        // SaveConfig stores -1 when there is no customer display; that and other values outside
        // the list show as no selection. A missing setting counts as 0, the first entry.
        cbxLineParity->setCurrentIndex(parity >= 0 && parity < cbxLineParity->count() ? parity : -1);
        // A workstation without this setting starts as having no customer display.
        chkNoLed->setChecked(iniInt(QStringLiteral("NoLed"), 1, kLineDisplay) == 1);
        // Called directly because toggled is only emitted on a change: the box starts unticked, so
        // loading 0 would emit nothing. It has to follow the reads above, since with the box
        // ticked it clears what they filled in.
        NoLedClick();
        cbxCashBoxPort->setCurrentIndex(cbxCashBoxPort->findText(ReadClientIni(QStringLiteral("Port"), QString(), kCashBox), Qt::MatchExactly));

        edtCheck->setText(iniText("POS_IDENT_CHECK", QStringLiteral("1")));
        edtBarEle->setText(iniText("POS_BAR_CODE_HEAD", QStringLiteral("27")));
        edtBarLength->setText(iniText("POS_WareinfoBAR", QStringLiteral("5")));
        edtWeightLength->setText(iniText("POS_WareinfoWeight", QStringLiteral("0")));
        edtTotalLength->setText(iniText("POS_WareinfoTotal", QStringLiteral("5")));
        edtDecimals->setText(iniText("POS_TotalDecimals", QStringLiteral("2")));
        const int standard = iniInt(QStringLiteral("POS_WareinfoBarType"), 0, kConfig);
        cbxDataStandard->setCurrentIndex(standard >= 0 && standard < 2 ? standard : -1);

        const QString section = defaultsSection();
        ClientID = ReadClientIni(QStringLiteral("RETAIL_CLIENTINFO_ID"), QString(), section).trimmed();
        StockID = ReadClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), QString(), section).trimmed();
        AccountID = ReadClientIni(QStringLiteral("RETAIL_ACCOUNTINFO_ID"), kDefaultAccount, section).trimmed();
        BranchID = ReadClientIni(QStringLiteral("RETAIL_Branchinfo_ID"), QString(), section).trimmed();
        // Filling the edits must not clear the IDs they show.
        const QString client = ClientID, stock = StockID, account = AccountID, branch = BranchID;
        // Names are looked up only for IDs that are set. The edits get the names, and the IDs
        // themselves are not shown.
        if (!client.isEmpty())
            edtClient->setText(GetLongNameByID(QStringLiteral("AAAAABY"), client));
        if (!stock.isEmpty())
            edtStock->setText(GetLongNameByID(QStringLiteral("AAAAAEO"), stock));
        if (!account.isEmpty())
            EditA->setText(GetLongNameByID(QStringLiteral("AAAAAMF()"), account));
        if (!branch.isEmpty())
            edtBranch->setText(GetLongNameByID(QStringLiteral("AAAAABS"), branch));
        // Puts the IDs back as they were read, whatever the textChanged handlers did while the
        // names were set.
        ClientID = client, StockID = stock, AccountID = account, BranchID = branch;

        cbxPosPrinterPort->setCurrentText(iniText("RETAIL_PosPrInterPort_ID", QStringLiteral("LPT1")));
        edtSumFullZero->setText(iniText("RETAIL_PosPrInter_SumTo_Zero", QStringLiteral("2")));
        edtPrintDeal->setText(iniText("RETAIL_PosPrintDeal", QStringLiteral("1")));
        checkButton(rdgPrinterType, iniInt(QStringLiteral("RETAIL_PrInterType"), 0, kConfig));

        checkButton(rgpSearchMode, paramInt("RETAIL_SearchMode_ID", 3));
        checkButton(rgSortGroupMode, paramInt("RETAIL_SortGroupMode_ID", 0));
        // Remembered before the button is checked, so that SaveOptionClick has a choice to return
        // to when it refuses the first click.
        m_lastSaveOption = paramInt("RETAIL_SAVE_OPTION", 0);
        checkButton(rgSaveoption, m_lastSaveOption);
        checkButton(rgpRasureMode, paramInt("RETAIL_RASURE_MODE", 0));
        // The stored number is the index of the unit in the list, 0 to 2; a missing value gives 2,
        // the smallest unit.
        const int unit = paramInt("RETAIL_RASURE_CHIAO_DEC", 2);
        cbxRasureDec->setCurrentIndex(unit >= 0 && unit < 3 ? unit : -1);
        edtRasureHint->setText(GetSysParam(QStringLiteral("RETAIL_RASURE_MAX_HINT"), QStringLiteral("1")));

        const QString price = GetSysParam(QStringLiteral("RightCardForPricePassWord"), QString());
        const QString discount = GetSysParam(QStringLiteral("RightCardForDiscountPassWord"), QString());
        edtPrice->setText(price.isEmpty() ? defaultCardPassword() : price);
        edtDiscount->setText(discount.isEmpty() ? defaultCardPassword() : discount);
    } catch (const std::exception&) {
        // The dialog opens with what was loaded.
    }
}

// Writes the workstation's settings, sends the option flags to the server in one call, sets the
// system parameters and finally reloads both the devices and the parameters. Expects the widgets
// to have been filled by LoadConfig, since it stores them without asking what has changed.
void TfrmEditRetailConfigDlg::SaveConfig()
{
    const QString section = defaultsSection();
    WriteClientIni(QStringLiteral("RETAIL_CLIENTINFO_ID"), ClientID, section);
    WriteClientIni(QStringLiteral("RETAIL_Stockinfo_ID"), StockID, section);
    WriteClientIni(QStringLiteral("RETAIL_ACCOUNTINFO_ID"), AccountID, section);
    WriteClientIni(QStringLiteral("RETAIL_Branchinfo_ID"), BranchID, section);
    const bool noLed = chkNoLed->isChecked();
    WriteClientIni(QStringLiteral("NoLed"), noLed ? QStringLiteral("1") : QStringLiteral("0"), kLineDisplay);

    const auto put = [](const char* key, const QString& value) { WriteClientIni(QLatin1String(key), value, kConfig); };
    put("POS_BAR_CODE_HEAD", edtBarEle->text().trimmed());
    put("POS_IDENT_CHECK", edtCheck->text().trimmed());
    put("POS_WareinfoBAR", edtBarLength->text().trimmed());
    put("POS_WareinfoWeight", edtWeightLength->text().trimmed());
    put("POS_WareinfoTotal", edtTotalLength->text().trimmed());
    put("POS_TotalDecimals", edtDecimals->text().trimmed());
    // With nothing selected this stores -1, which the range check in LoadConfig turns back into no
    // selection.
    put("POS_WareinfoBarType", QString::number(cbxDataStandard->currentIndex()));
    put("RETAIL_PrInterType", QString::number(rdgPrinterType->checkedId()));
    put("RETAIL_PosPrInter_SumTo_Zero", edtSumFullZero->text().trimmed());
    put("RETAIL_PosPrInterPort_ID", cbxPosPrinterPort->currentText().trimmed());
    put("RETAIL_PosPrintDeal", edtPrintDeal->text().trimmed());

    // The server call takes its arguments by position: four leading values, 30 flags and a closing
    // 0, 35 in all. The flag of option 101 is at index 4 and that of option 130 at index 33.
    QVariantList args{GetUserID(), GetCompanyID(), QString(), QStringLiteral("USEROPTION10")};
    for (int i = 0; i < kSentOptions; ++i) {
        const int option = kFirstOption + i;
        // The tick is put into the option first and the flag is then read back from it, so ticked
        // and unticked options go through the same line. Options 122 to 130 are sent with the
        // value they already have.
        if (i < kTickedOptions)
            SetSysOption(option, clbCFG->item(i)->checkState() == Qt::Checked);
        args << (SysOption(option) ? 1 : 0);
    }
    args << 0;
    int result = 0;
    try {
        result = ResultCode(CallServer(1008, args));
    } catch (const std::exception&) {
        // An exception is reported in the same way as a result of -1. Either way the method
        // carries on, and the parameters and device settings below are still written.
        result = -1;
    }
    if (result == -1)
        tell(QStringLiteral("错误"), QStringLiteral("保存配置数据失败(2)。"), QStringLiteral("error"));

    SetSysParam(QStringLiteral("RightCardForPricePassWord"), edtPrice->text().trimmed(), QString());
    SetSysParam(QStringLiteral("RightCardForDiscountPassWord"), edtDiscount->text().trimmed(), QString());
    // checkedId() is -1 when no button is checked; qMax stores the first choice, 0, in that case.
    SetSysParam(QStringLiteral("RETAIL_SAVE_OPTION"), QString::number(qMax(0, rgSaveoption->checkedId())), QString());
    SetSysParam(QStringLiteral("RETAIL_RASURE_MODE"), QString::number(qMax(0, rgpRasureMode->checkedId())), QString());
    SetSysParam(QStringLiteral("RETAIL_RASURE_CHIAO_DEC"), QString::number(cbxRasureDec->currentIndex()), QString());
    SetSysParam(QStringLiteral("RETAIL_RASURE_MAX_HINT"), edtRasureHint->text(), QString());

    WriteClientIni(QStringLiteral("Port"), cbxCashBoxPort->currentText(), kCashBox);
    // The printer port is stored twice, here under Printer and above under RetailConfig.
    // LoadConfig reads back the RetailConfig one, so a change to how it is written belongs in both
    // places.
    WriteClientIni(QStringLiteral("Port"), cbxPosPrinterPort->currentText().trimmed(), QStringLiteral("Printer"));
    // Without a customer display the type, port and baud rate are stored empty and the parity as
    // -1, so no old device stays configured beside NoLed = 1.
    WriteClientIni(QStringLiteral("Type"), noLed ? QString() : cbxLedType->currentText(), kLineDisplay);
    WriteClientIni(QStringLiteral("Port"), noLed ? QString() : cbxLedPort->currentText(), kLineDisplay);
    WriteClientIni(QStringLiteral("Baud"), noLed ? QString() : edtLedBaud->text(), kLineDisplay);
    WriteClientIni(QStringLiteral("Parity"), noLed ? QStringLiteral("-1") : QString::number(cbxLineParity->currentIndex()), kLineDisplay);

    SetSysParam(QStringLiteral("RETAIL_SearchMode_ID"), QString::number(qMax(0, rgpSearchMode->checkedId())), QStringLiteral("零售搜索模式"));
    SetSysParam(QStringLiteral("RETAIL_SortGroupMode_ID"), QString::number(qMax(0, rgSortGroupMode->checkedId())),
                QStringLiteral("分组排序模式"));
    // Has to stay behind the writes above, so that the devices are reloaded from the new settings.
    ReloadPosDevices();
    LoadSysParams();
}

// Opens the selection for one default and takes over the first record picked. The tag minus 1
// indexes kinds, so 1 asks for B, 2 for K and 4 for D. A cancelled or empty selection leaves both
// the edit and its ID untouched.
void TfrmEditRetailConfigDlg::PickDefault(int tag)
{
    static const char kinds[] = {'B', 'K', 'A', 'D'};
    if (tag < 1 || tag > 4 || tag == 3)
        return; // the account edit is hidden: its value stays as stored
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char(kinds[tag - 1]), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks)
        || picks.isEmpty())
        return;
    const ycb::TBaseRecord& pick = picks.front();
    const QString id = pick.SelfID.trimmed();
    // A stock that is not marked for retail is refused before anything is assigned, so the
    // previous default stays in place.
    if (tag == 2 && !IsRetailStock(id)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("必须选择仓库资料中设置为零售可用的仓库!"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    TExEdit* target = tag == 1 ? edtClient : tag == 2 ? edtStock : edtBranch;
    // The text goes in before the ID. If the name were empty, the textChanged handler would clear
    // the ID, and assigning it afterwards makes the picked one stand.
    target->setText(pick.LongName);
    (tag == 1 ? ClientID : tag == 2 ? StockID : BranchID) = id;
}

// Ignores which edit was left and tests four of them in turn. The && chain stops at the first one
// that is too long, so a single check shows at most one message. Returns false if an edit was
// reset.
bool TfrmEditRetailConfigDlg::CheckBarLayout(QLineEdit*)
{
    // Counts characters and not the value: 271 in edtBarEle has three characters where two are
    // allowed, so it is replaced by 27. The focus is set after the message box has closed, because
    // the box takes it while it is open.
    const auto reset = [](QLineEdit* e, int maxChars, const QString& to) {
        if (e->text().size() <= maxChars)
            return true;
        e->setText(to);
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("数量过大，请重新输入!"), QStringLiteral("myok"), answer);
        e->setFocus();
        return false;
    };
    return reset(edtBarEle, 2, QStringLiteral("27")) && reset(edtBarLength, 1, QStringLiteral("5"))
        && reset(edtWeightLength, 1, QStringLiteral("5")) && reset(edtTotalLength, 1, QStringLiteral("5"));
}

// Clears and disables the display's controls when the box is ticked. Unticking only enables them
// again; the cleared values do not come back and have to be chosen anew.
void TfrmEditRetailConfigDlg::NoLedClick()
{
    const bool none = chkNoLed->isChecked();
    if (none) {
        cbxLedType->setCurrentIndex(-1);
        cbxLedPort->setCurrentIndex(-1);
        cbxLineParity->setCurrentIndex(-1);
        edtLedBaud->clear();
    }
    for (QWidget* w : {static_cast<QWidget*>(cbxLedType), static_cast<QWidget*>(cbxLedPort), static_cast<QWidget*>(cbxLineParity),
                       static_cast<QWidget*>(edtLedBaud)})
        w->setEnabled(!none);
}

// Presets the lengths for the chosen standard and replaces what was typed. Index 1 gives a weight
// length of 5, a total length of 0 and 3 decimals; the other entry gives 0, 5 and 2. One of the
// two lengths is thus 0 after each change.
void TfrmEditRetailConfigDlg::DataStandardChange(int index)
{
    const bool weight = index == 1;
    edtBarLength->setText(QStringLiteral("5"));
    edtWeightLength->setText(weight ? QStringLiteral("5") : QStringLiteral("0"));
    edtTotalLength->setText(weight ? QStringLiteral("0") : QStringLiteral("5"));
    edtDecimals->setText(weight ? QStringLiteral("3") : QStringLiteral("2"));
}

// Choice 2 saves bills as drafts and needs option 97. Without it the click has already moved the
// button, so the last accepted choice is checked again; m_lastSaveOption changes only on an
// accepted click.
void TfrmEditRetailConfigDlg::SaveOptionClick(int index)
{
    if (index == 2 && !SysOption(kOptionRetailDrafts)) {
        tell(QStringLiteral("提示信息"), QStringLiteral("不允许零售单保存为草稿，请修改系统配置！"));
        checkButton(rgSaveoption, m_lastSaveOption);
        return;
    }
    m_lastSaveOption = index;
}

// Only decides whether the dialog may close. The saving is done by ShowRetailConfig once the modal
// call returns Accepted.
void TfrmEditRetailConfigDlg::OKBtnClick()
{
    if (AccountID.trimmed().isEmpty()) {
        tell(QStringLiteral("警告！"), QStringLiteral("默认收款账户不能为空！"));
        return;
    }
    accept();
}

// Ends in reject whatever the device dialog returns, so changes made in this dialog are dropped
// and SaveConfig does not run. The devices are reloaded only when the device dialog returns 1.
void TfrmEditRetailConfigDlg::bbPosSetupClick()
{
    if (ShowPosParamSetDialog() == 1)
        ReloadPosDevices();
    reject();
}

// Handles two groups of edits. The pickers open their selection on a double click or Enter, and
// the plain line edits have the barcode lengths checked when they lose the focus. A picker is
// caught by the first branch, so leaving one does not start that check.
bool TfrmEditRetailConfigDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* e = qobject_cast<TExEdit*>(watched)) {
        const int tag = e->property("ycbTag").toInt();
        if (event->type() == QEvent::MouseButtonDblClick) {
            PickDefault(tag);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                PickDefault(tag);
                // The key is consumed here; a Return that reached the dialog could press its
                // default button and close it.
                return true;
            }
            // One key press empties the whole name, since part of a name would no longer match the
            // ID. clear() emits textChanged, and that handler drops the ID. The stock edit is left
            // out and handles these keys itself.
            if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && (e == edtClient || e == edtBranch)) {
                e->clear();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && !m_checking) {
        // The message box takes the focus too: one check at a time.
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            m_checking = true;
            // The message inside can cause another FocusOut before this call returns; m_checking
            // makes the filter skip it, so no second message opens on top of the first.
            CheckBarLayout(line);
            m_checking = false;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Returns true only if the user confirmed and SaveConfig has run, which includes the case where
// the server call in it failed and was reported.
bool ShowRetailConfig()
{
    TfrmEditRetailConfigDlg dialog;
    dialog.LoadConfig();
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    dialog.SaveConfig();
    return true;
}
